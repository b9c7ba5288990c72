// A teacher's school year through the windows, from an empty program folder: the stages of
// year_road.h in order, what the first three left on disk read back by Python's configparser
// with the requests the product-server stand-in took; then, each on the folder the stages before
// left, the exam, the reports, messages and lessons, and the backup, loss, restore and next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/year_gradebook_steps.h"
#include "app/year_road.h"
#include "framework/core/dialogs.h"
#include "shell/main_window.h"
#include "support/commands.h"

namespace teacher_year_road_test {

using namespace yearroad;

namespace {

std::string Joined(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i];
    return out;
}

std::vector<std::string> Split(const std::string& joined) {
    std::vector<std::string> out(1);
    for (char c : joined) {
        if (c == ',') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The posts of the first start and of the classes, in the order the stand-in took them.
std::vector<std::string> AccountAndClassPosts(testsupport::ProductServer& server) {
    std::vector<std::string> modes;
    for (const auto& r : server.Requests())
        if (r.Mode == "REGUSER" || r.Mode == "STARTUP" || r.Mode == "GETENR") modes.push_back(r.Mode);
    return modes;
}

}  // namespace

TEST_F(TeacherYear, FirstStartAndThreeClasses) {
    SKIP_WITHOUT_PROGRAMS("python3");
    ForgetStage(kAfterClasses);
    Run([&] {
        if (!RunStages(0, 2)) return;
        EXPECT_TRUE(shell::TheMainForm->Visible());
        // Each post went once, in order: the registration, the start-up, the enrolment fetch.
        EXPECT_EQ(AccountAndClassPosts(Server), (std::vector<std::string>{"REGUSER", "STARTUP", "GETENR"}));
        // No backup yet: the closing question offers one, and the teacher makes it later.
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    // Only a folder the stages made without fault is one to go on from.
    if (!HasFailure()) KeepStage(kAfterClasses);
}

TEST_F(TeacherYear, TheTermsAfterTheClasses) {
    SKIP_WITHOUT_PROGRAMS("python3");
    ForgetStage(kAfterTerms);
    const int done = StartFromKept(2);
    // Each assignment's category, term and maximum points, the curve of "Test 1", and the
    // scores typed, pasted and imported.
    auto checkAssignmentsAndScores = [&](const std::string& name) {
        const std::string file = Folder.File(ClassFiles[name]);
        std::vector<std::string> keys = {"ClassH/TISD1", "ClassH/TISD2"};
        for (int f = 1; f <= 5; ++f) keys.push_back("ClassH/NEF" + std::to_string(f));
        const std::vector<std::string> head = Split(IniValues(file, keys));
        ASSERT_EQ(std::vector<std::string>(head.begin() + 2, head.end()),
                  (std::vector<std::string>{"Category", "Term", "Weight", "Max Points", "Grade Method"}));
        const std::vector<TAssignment> year = YearAssignments();
        keys.clear();
        std::vector<std::string> expected;
        for (size_t i = 0; i < year.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            for (const char* f : {"ClassH/NE", "ClassH/NEFV1_", "ClassH/NEFV2_", "ClassH/NEFV4_", "ClassH/NEFV5_"})
                keys.push_back(f + n);
            expected.insert(expected.end(), {year[i].Name, kCategories[year[i].Category].Name,
                                             head[static_cast<size_t>(year[i].Term)], std::to_string(year[i].Max),
                                             year[i].Name == "Test 1" ? Curves[name] : "Default GradeScale"});
        }
        EXPECT_EQ(IniValues(file, keys), Joined(expected));
        // The scores, assignment by assignment.
        ASSERT_EQ(Scores[name].size(), 4u);
        keys.clear();
        expected.clear();
        for (const auto& [assignment, scores] : Scores[name]) {
            size_t at = 0;
            while (at < year.size() && year[at].Name != assignment) ++at;
            ASSERT_LT(at, year.size()) << assignment;
            for (size_t s = 0; s < scores.size(); ++s)
                keys.push_back("STUD" + std::to_string(s + 1) + "/ES" + std::to_string(at + 1));
            expected.insert(expected.end(), scores.begin(), scores.end());
        }
        EXPECT_EQ(IniValues(file, keys), Joined(expected));
    };
    // The holidays, each student's day codes ("A" present, "B" absent) and the queued notices.
    auto checkAttendance = [&](const std::string& name) {
        const std::string file = Folder.File(ClassFiles[name]);
        const int days = std::stoi(IniValues(file, {"ClassH/ATTNDVD"}));
        ASSERT_GE(days, kSchoolDays);
        std::vector<std::string> keys = {"ClassH/AAEMPN"};
        std::vector<std::string> expected = {std::to_string(Notices[name].size())};
        for (int d : HolidayDays[name]) {
            keys.push_back("ClassH/ATTNDVD" + std::to_string(d));
            expected.push_back("1");
        }
        std::vector<std::string> codes(Students[name].size(), std::string(static_cast<size_t>(days), 'A'));
        ASSERT_EQ(Absences[name].size(), static_cast<size_t>(kSchoolDays));
        for (const auto& [student, day] : Absences[name]) codes[static_cast<size_t>(student - 1)][static_cast<size_t>(day - 1)] = 'B';
        for (size_t s = 0; s < codes.size(); ++s)
            for (int from = 0, line = 1; from < days; from += 50, ++line) {
                keys.push_back("STUD" + std::to_string(s + 1) + "/PSDIN_" + std::to_string(line));
                expected.push_back(codes[s].substr(static_cast<size_t>(from), 50));
            }
        for (size_t i = 0; i < Notices[name].size(); ++i) {
            for (const char* k : {"ClassH/AAEMPSN", "ClassH/AAEMPSD", "ClassH/AAEMPSNP"}) keys.push_back(k + std::to_string(i + 1));
            expected.insert(expected.end(), {Notices[name][i].Name, Notices[name][i].Date, Notices[name][i].Parent});
        }
        EXPECT_EQ(IniValues(file, keys), Joined(expected));
    };
    // What stages 1 to 3 left: the setup file, the three class files and the stand-in's log.
    auto checkTheTerms = [&] {
        EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/WR", "GLOBALSETUP/WN", "GLOBALSETUP/EM",
                                                         "GLOBALSETUP/FN", "GBOOKS1/N", "GBOOKS2/N", "GBOOKS3/N"}),
                  std::string("1,JOHN DOE,john@school.example,John Doe,") + kTypedClass + "," + kImportedClass + "," +
                      kEnrolledClass);
        const struct {
            const char* Name;
            int Students;
        } classes[] = {{kTypedClass, kTypedStudents}, {kImportedClass, kImportedStudents}, {kEnrolledClass, kEnrolledStudents}};
        for (const auto& c : classes) {
            SCOPED_TRACE(c.Name);
            ASSERT_EQ(ClassFiles.count(c.Name), 1u);
            const std::string file = Folder.File(ClassFiles[c.Name]);
            ASSERT_EQ(Students[c.Name].size(), static_cast<size_t>(c.Students));
            EXPECT_EQ(IniValues(file, {"ClassH/CLASSNAME", "ClassHeaderFields/NUMST", "ClassH/NE", "ClassH/TI",
                                       "ClassH/TIND1", "ClassH/TIND2", "ClassH/NUMSCHA", "ClassH/SCHART0_N",
                                       "ClassH/TEM", "ClassH/TEMN1"}),
                      std::string(c.Name) + "," + std::to_string(c.Students) + "," +
                          std::to_string(kAssignmentsPerClass) + ",2,Fall,Spring,1,Exam Seats,1,Team Project 1");
            EXPECT_EQ(IniValues(file, {"ClassH/CNN1", "ClassH/CNW1", "ClassH/CNN2", "ClassH/CNW2", "ClassH/CNN3",
                                       "ClassH/CNW3"}),
                      "Homework,30 %,Quizzes,30 %,Tests,40 %");
            std::vector<std::string> names;
            for (int n = 1; n <= c.Students; ++n) names.push_back("STUD" + std::to_string(n) + "/NF1");
            EXPECT_EQ(IniValues(file, names), Joined(Students[c.Name]));
        }
        for (const auto& c : classes) {
            SCOPED_TRACE(c.Name);
            checkAssignmentsAndScores(c.Name);
            checkAttendance(c.Name);
        }
        // Only the enrolled class has parents' addresses: its absences wait as notices.
        EXPECT_FALSE(Notices[kEnrolledClass].empty());
        EXPECT_TRUE(Notices[kTypedClass].empty());
        // The enrollees keep their ID numbers and parents' addresses.
        EXPECT_EQ(IniValues(Folder.File(ClassFiles[kEnrolledClass]), {"STUD1/NF3", "STUD28/NF3"}), "7001,7028");
        // Each post went once, in order: the registration, the start-up, the enrolment fetch
        // (or, on the folder the classes left, only this run's start-up).
        const std::vector<std::string> posts = done >= 2 ? std::vector<std::string>{"STARTUP"}
                                                         : std::vector<std::string>{"REGUSER", "STARTUP", "GETENR"};
        EXPECT_EQ(AccountAndClassPosts(Server), posts);
    };
    Run([&] {
        if (!RunStages(done, 3)) return;
        EXPECT_TRUE(shell::TheMainForm->Visible());
        checkTheTerms();
        // No backup yet: the closing question offers one, and the teacher makes it later.
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    // Only a folder the stages made without fault is one to go on from.
    if (!HasFailure()) KeepStage(kAfterTerms);
}

TEST_F(TeacherYear, TheExamReportsAndBackupAfterTheTerms) {
    SKIP_WITHOUT_PROGRAMS("python3");
    const int done = StartFromKept(3);
    Run([&] {
        if (!RunStages(done, 3)) return;
        EXPECT_TRUE(shell::TheMainForm->Visible());
        TheExam();
        if (HasFatalFailure()) return;
        ReportsMessagesAndLessons();
        if (HasFatalFailure()) return;
        // Still no backup: the closing question offers one, and the teacher makes it next time.
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    if (HasFatalFailure()) return;
    // The backups, the loss, the restore and the next start run the program themselves.
    BackupAndRestore();
}

}  // namespace teacher_year_road_test
