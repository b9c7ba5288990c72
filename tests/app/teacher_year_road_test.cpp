// A teacher's school year through the windows, from an empty program folder: the stages of
// year_road.h in order, what the first three left on disk read back by Python's configparser
// with the requests the product-server stand-in took, then the exam, the reports, messages and
// lessons, and the backup, loss, restore and next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace

TEST_F(TeacherYear, EveryRoadOfTheYearInOneRun) {
    SKIP_WITHOUT_PROGRAMS("python3");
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
        std::vector<std::string> typed;
        for (int n = 1; n <= kTypedStudents; ++n) typed.push_back("STUD" + std::to_string(n) + "/ES1");
        EXPECT_EQ(IniValues(Folder.File(ClassFiles[kTypedClass]), typed), Joined(TypedScores));
        // The enrollees keep their ID numbers and parents' addresses.
        EXPECT_EQ(IniValues(Folder.File(ClassFiles[kEnrolledClass]), {"STUD1/NF3", "STUD28/NF3"}), "7001,7028");
        // Each post went once, in order: the registration, the start-up, the enrolment fetch.
        std::vector<std::string> modes;
        for (const auto& r : Server.Requests())
            if (r.Mode == "REGUSER" || r.Mode == "STARTUP" || r.Mode == "GETENR") modes.push_back(r.Mode);
        EXPECT_EQ(modes, (std::vector<std::string>{"REGUSER", "STARTUP", "GETENR"}));
    };
    Run([&] {
        FirstStart();
        if (HasFatalFailure()) return;
        ThreeClasses();
        if (HasFatalFailure()) return;
        TheTerms();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(shell::TheMainForm->Visible());
        checkTheTerms();
        TheExam();
        if (HasFatalFailure()) return;
        ReportsMessagesAndLessons();
        if (HasFatalFailure()) return;
        // No backup yet: the closing question offers one, and the teacher makes it next time.
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    if (HasFatalFailure()) return;
    // The backups, the loss, the restore and the next start run the program themselves.
    BackupAndRestore();
}

}  // namespace teacher_year_road_test
