// The document kinds of the damaged-documents table and the paths of their own windows: the
// gradebook's save of a class, the test editor's save of a test, the planner's save of a
// planner, the reports window's save of a report, the driver editor's save of a driver and the
// lesson database's save.
#include "damaged_document_paths.h"

#include <gtest/gtest.h>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/random.h"
#include "gradebook/planner_link.h"
#include "lessons/lesson_database.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"
#include "support/temp_folder.h"

namespace damaged {

using testsupport::WriteFile;

reports::TDriverSetup& PathContext::Drivers() {
    if (!drivers_) drivers_ = std::make_unique<reports::TDriverSetup>(nullptr);
    return *drivers_;
}

ProgramState::ProgramState() { data::SetupFile->UpdateFile(); }

ProgramState::~ProgramState() {
    data::CurrentClassFile = data::kUnnamedClass;
    data::CurrentDriverFile = data::kUnnamedDriver;
    data::FreeTest(data::CurrentTest);
    data::FreeTest(data::SavedTestCopy);
    data::FreeTest(data::UndoTestCopy);
    data::DamagedTestOriginal().Forget();
    data::CurrentTestFile.clear();
    lessons::LessonDatabase() = {};
}

void ProgramState::Settle() {
    if (data::SetupFile) data::SetupFile->UpdateFile();
}

namespace {

constexpr int kStudents = 10;

// A class of ten students, each with a name, an e-mail, two nonzero scores and a note, listed
// in the gradebooks' index. The students take most of the file, so a cut in half or a byte in
// the middle of it falls among them.
std::string MakeClass(const std::string& home, const std::string& fileName, const std::string& className) {
    auto cls = data::NewClassObject();
    data::InitNewClass(*cls);
    cls->CLASSNAME = className;
    data::AddAssignment(*cls, "Quiz", 10, 0, "");
    data::AddAssignment(*cls, "Test", 100, 0, "");
    const int email = data::StudentFieldIndex(*cls, "Student Email Address");
    fw::SetRandSeed(2026);
    for (int n = 1; n <= kStudents; ++n) {
        if (n > 1) data::AddStudent(*cls, true);
        const std::string k = std::to_string(n);
        data::SetStudentField(*cls, 1, n, className + " Student " + k);
        if (email > 0) data::SetStudentField(*cls, email, n, "student" + k + "@school.test");
        data::StudentAt(*cls, n)->RawScores = {std::to_string(n + 5), std::to_string(n * 20 + 1)};
        data::StudentAt(*cls, n)->Notes = {className + " note " + k};
    }
    const std::string path = home + "GBOOKS/" + fileName;
    data::SaveClassFile(*cls, path);
    data::AddIndexEntry(data::GbooksIndex, path, className, "");
    return path;
}

std::vector<std::string> ClassMarkers(const std::string& className) {
    std::vector<std::string> m;
    for (int n = 1; n <= kStudents; ++n) {
        const std::string k = std::to_string(n);
        m.push_back("NF1=" + className + " Student " + k);
        m.push_back("=student" + k + "@school.test");
        m.push_back("=" + className + " note " + k);
    }
    return m;
}

// Every score line of a written class holds a score of the intact class or none: a score the
// file lost is never written as 0.
void NoScoreBecameZero(const std::string& written) {
    data::TMemIniFile store("");
    store.LoadFromText(written);
    for (int64_t n : data::SectionNumbers(store, "STUD", 1)) {
        const std::string S = "STUD" + std::to_string(n);
        for (const char* key : {"ES1", "ES2"}) {
            const std::string v = store.ReadString(S, key, "");
            EXPECT_TRUE(v != "0" && v != "0.0") << S << " " << key << " came back as " << v;
        }
    }
}

}  // namespace

KindInfo ClassKind() {
    KindInfo kind{"Class", data::TDocumentKind::dkClass,
                  [](const std::string& home, PathContext&) { return MakeClass(home, "ALGEBRA.CSF", "Algebra"); },
                  "NUMST=10", ClassMarkers("Algebra"), NoScoreBecameZero};
    // The second student's section twice, as a file joined by hand or by a synchronising tool
    // may hold it.
    kind.OwnDamages.push_back({"SectionWrittenTwice", [](const std::string& b) {
                                   const size_t from = b.find("[STUD2]");
                                   const size_t to = b.find("[STUD3]");
                                   if (from == std::string::npos || to == std::string::npos) return b;
                                   return b + b.substr(from, to - from);
                               }});
    return kind;
}

namespace {

KindInfo TestKind() {
    return {"Test", data::TDocumentKind::dkTest,
            [](const std::string& home, PathContext&) {
                std::string text = "[Main]\r\nNumberSections=2\r\nTestName=Chapter 4\r\n";
                for (int s = 1; s <= 2; ++s) {
                    text += "[Section" + std::to_string(s) + "]\r\nN=Part " + std::to_string(s) + "\r\nNQ=2\r\n";
                    for (int q = 1; q <= 2; ++q)
                        text += "[" + std::to_string(s) + "Quest" + std::to_string(q) + "]\r\nQT=0\r\nQS=Question " +
                                std::to_string(s) + "." + std::to_string(q) + "\r\nQC=2\r\nQP=1\r\n";
                }
                const std::string path = home + "TEST/CH4.TST";
                WriteFile(path, text);
                data::AddIndexEntry(data::TestIndex, path, "Chapter 4", "");
                return path;
            },
            "NumberSections=2",
            {"QS=Question 1.1", "QS=Question 1.2", "QS=Question 2.1", "QS=Question 2.2", "N=Part 1", "N=Part 2"},
            nullptr};
}

KindInfo PlannerKind() {
    return {"Planner", data::TDocumentKind::dkPlanner,
            [](const std::string& home, PathContext& context) {
                // The planner of the class "Algebra".
                data::AddIndexEntry(data::GbooksIndex, home + "GBOOKS/ALGEBRA.CSF", "Algebra", "");
                lessons::TPlannerData& planner = context.planner;
                planner.NewPlanner();
                planner.SetClassIndex(1);
                planner.LessonName = "Spring";
                for (int i = 1; i <= 4; ++i) {
                    lessons::EventData e;
                    e.date = "04-0" + std::to_string(i) + "-2027";
                    e.description = "Lesson about topic " + std::to_string(i);
                    planner.Events.push_back(e);
                }
                planner.SavePlanner();
                return home + "LESSONS/SPRING.LSN";
            },
            "NumL=4",
            {"Desc=Lesson about topic 1", "Desc=Lesson about topic 2", "Desc=Lesson about topic 3",
             "Desc=Lesson about topic 4"},
            nullptr};
}

// "Progress": a letter, a grid of three columns, attendance codes and a closing text, listed in
// the reports' index.
KindInfo ReportKind() {
    return {"Report", data::TDocumentKind::dkReport,
            [](const std::string& home, PathContext&) {
                reports::ReportType report;
                reports::CreateReport(report);
                reports::AddTextObject(report, "Dear parents of <STUDF:Name>,");
                reports::SetGridObject(report, -1, reports::glmStudents, false, false, false, false,
                                       {"<STUDF:Name>", "<STUDTF:Raw Score>", "x"}, {"Student", "Score", "Remark"});
                reports::SetAttendanceObject(report, -1, {"Absent", "Tardy"}, {true, true});
                reports::AddTextObject(report, "With kind regards, Mr. Doe");
                const std::string path = home + "REPORTS/PROGRESS.RPT";
                EXPECT_TRUE(reports::SaveReportToFile(report, path));
                data::AddIndexEntry(data::ReportsIndex, path, "Progress", "");
                return path;
            },
            "NumO=4",
            {"ROC=Dear parents of <STUDF:Name>,", "GCH1=Student", "GCH3=Remark", "NUMAC1=Absent", "NUMAC2=Tardy",
             "ROC=With kind regards, Mr. Doe"},
            nullptr};
}

// "Names": an export driver of six items, listed in the drivers' index.
KindInfo DriverKind() {
    return {"Driver", data::TDocumentKind::dkDriver,
            [](const std::string& home, PathContext&) {
                reports::TDriverFile d;
                d.DN = "Names";
                d.FTYPE = "EXPORT";
                d.TUSERM = "Pick the class first.";
                d.Fields = {reports::DefaultDriverItem()};
                for (const char* item : {"Misc:Loop", "Student Fields:Name", "Student Fields:ID Number",
                                         "Misc:Next Student", "Misc:End Loop"}) {
                    reports::FieldR f;
                    f.FN = item;
                    d.Fields.push_back(f);
                }
                data::TMemIniFile store("");
                reports::WriteDriverFile(store, d);
                const std::string path = home + "DRIVERS/NAMES.IO";
                WriteFile(path, store.FileText());
                data::AddIndexEntry(data::DriversIndex, path, "Names", "EXPORT");
                return path;
            },
            "NF=6",
            {"FN=Default Setting", "FN=Misc:Loop", "FN=Student Fields:Name", "FN=Student Fields:ID Number",
             "FN=Misc:Next Student", "FN=Misc:End Loop", "DN=Names", "TUSERM=Pick the class first."},
            nullptr};
}

// Three stored plans of two fields each.
KindInfo LessonDatabaseKind() {
    return {"Lesson database", data::TDocumentKind::dkLessonDatabase,
            [](const std::string&, PathContext&) {
                const std::vector<lessons::FieldData> forms = {{"Lab Form", {"Materials:", "Steps:"}}};
                lessons::LessonDatabase() = {};
                lessons::LoadLessonDatabase();
                for (const auto& [title, texts] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                         {"Volcanoes", {"Lava lamp", "Watch it rise"}},
                         {"Tides", {"A bucket of water", "Tilt it slowly"}},
                         {"Magnets", {"Two bar magnets", "Bring them together"}}}) {
                    lessons::EventData e;
                    e.description = title;
                    e.fieldTexts = texts;
                    lessons::AddLessonToDatabase(e, forms);
                }
                EXPECT_TRUE(lessons::WriteLessonDatabase());
                lessons::LessonDatabase() = {};
                return lessons::LessonDatabasePath();
            },
            "N=3",
            {"A=Volcanoes", "A=Tides", "A=Magnets", "FDB0=Lava lamp", "FDB1=Watch it rise", "FDB0=A bucket of water",
             "FDB1=Tilt it slowly", "FDB0=Two bar magnets", "FDB1=Bring them together", "FDA1=Steps:"},
            nullptr};
}

}  // namespace

std::vector<WritePath> OtherWritePaths() {
    std::vector<WritePath> paths;
    {
        WritePath p{TestKind(), "the test editor's save"};
        p.Open = [](const std::string& file, PathContext&) {
            data::CurrentTestFile = file;
            data::LoadTestFile(false);
        };
        p.ExpectReaderDefaults = [](const std::string&, PathContext&) {
            EXPECT_EQ(data::CurrentTest.TestName, "");
            EXPECT_EQ(data::CurrentTest.TestCategory, "");
            EXPECT_EQ(data::CurrentTest.TestHeader, "");
            EXPECT_TRUE(data::SectionList(data::CurrentTest).empty());
        };
        p.Write = [](const std::string&, PathContext&) {
            data::CurrentTest.TestName = "Chapter 4";
            data::SaveTestFile();
        };
        paths.push_back(p);
    }
    {
        WritePath p{PlannerKind(), "the planner's save"};
        p.Open = [](const std::string& file, PathContext& context) { context.planner.LoadPlanner(file, 1, false, false); };
        p.ExpectReaderDefaults = [](const std::string& file, PathContext& context) {
            EXPECT_FALSE(context.planner.LoadFailed);
            EXPECT_EQ(context.planner.FilePath, file);
            EXPECT_TRUE(context.planner.Events.empty());
        };
        p.Write = [](const std::string&, PathContext& context) {
            context.planner.LessonName = "Spring";
            try {
                context.planner.SavePlanner();
            } catch (const fw::Exception&) {
            }
        };
        paths.push_back(p);
    }
    {
        // The class "Algebra" is renamed in the gradebook: its planner follows the new name.
        WritePath p{PlannerKind(), "renaming the planner's class"};
        p.Write = [](const std::string&, PathContext&) { gradebook::RenamePlannerFile("Algebra", "Algebra II"); };
        p.MayPassBy = true;
        paths.push_back(p);
    }
    {
        WritePath p{ReportKind(), "the reports window's save"};
        p.Open = [](const std::string& file, PathContext& context) {
            context.reportOpened = reports::LoadReportFromFile(context.report, file);
        };
        p.ExpectReaderDefaults = [](const std::string&, PathContext& context) {
            EXPECT_TRUE(context.reportOpened);
            // An empty report file opens as a new report.
            reports::ReportType fresh;
            reports::CreateReport(fresh);
            data::TMemIniFile held(""), given("");
            reports::SaveReportFile(context.report, held);
            reports::SaveReportFile(fresh, given);
            EXPECT_EQ(held.FileText(), given.FileText());
        };
        // A report the window refused to open is not the window's: nothing saves over it.
        p.Write = [](const std::string& file, PathContext& context) {
            if (!context.reportOpened) return;
            reports::AddLineObject(context.report);
            reports::SaveReportToFile(context.report, file);
        };
        paths.push_back(p);
    }
    {
        WritePath p{DriverKind(), "the driver editor's save"};
        p.Open = [](const std::string& file, PathContext& context) {
            data::CurrentDriverFile = file;
            context.Drivers().LoadDriver();
        };
        p.ExpectReaderDefaults = [](const std::string&, PathContext& context) {
            reports::TDriverFile fresh;
            data::TMemIniFile none("");
            reports::ReadDriverFile(none, fresh);
            EXPECT_EQ(context.Drivers().DriverName, fresh.DN);
            EXPECT_EQ(context.Drivers().Fields.size(), fresh.Fields.size());
        };
        p.Write = [](const std::string&, PathContext& context) {
            reports::TDriverSetup& form = context.Drivers();
            form.NewDriver = false;
            form.IndexEntry = 1;
            form.DriverName = "Names";
            form.SaveDriver();
        };
        paths.push_back(p);
    }
    {
        // The start reads the database; a plan added in the event editor is written at exit.
        WritePath p{LessonDatabaseKind(), "the lesson database's save"};
        p.Open = [](const std::string&, PathContext&) {
            lessons::LessonDatabase() = {};
            lessons::LoadLessonDatabase();
        };
        p.ExpectReaderDefaults = [](const std::string&, PathContext&) {
            EXPECT_TRUE(lessons::LessonDatabase().Plans.empty());
        };
        p.Write = [](const std::string&, PathContext&) {
            lessons::EventData e;
            e.description = "Rainbows";
            e.fieldTexts = {"A prism"};
            lessons::AddLessonToDatabase(e, {{"Lab Form", {"Materials:", "Steps:"}}});
            try {
                lessons::SaveLessonDatabase();
            } catch (const fw::Exception&) {
            }
        };
        p.AlsoChanged = {};
        paths.push_back(p);
    }
    return paths;
}

std::vector<WritePath> ClassWritePaths() {
    std::vector<WritePath> paths;
    WritePath p{ClassKind(), "the gradebook's save"};
    p.Open = [](const std::string& file, PathContext& context) { context.session.Load(file); };
    p.ExpectReaderDefaults = [](const std::string&, PathContext& context) {
        ASSERT_NE(context.session.Class(), nullptr);
        auto fresh = data::NewClassObject();
        data::TMemIniFile none("");
        data::LoadClassFile(*fresh, none);
        // The class's one student is new each time: its ID counter and web passwords are drawn
        // afresh, and are left out of the comparison.
        auto written = [](data::gradebooktype& c) {
            data::TMemIniFile store("");
            data::SaveClassToIni(c, store);
            std::string text, line;
            for (const char ch : store.FileText()) {
                line += ch;
                if (ch != '\n') continue;
                bool drawn = false;
                for (const char* key : {"IDNOC=", "STWP=", "PRWP=", "SQURL="}) drawn = drawn || line.rfind(key, 0) == 0;
                if (!drawn) text += line;
                line.clear();
            }
            return text + line;
        };
        EXPECT_EQ(written(*context.session.Class()), written(*fresh));
    };
    p.Write = [](const std::string&, PathContext& context) {
        context.session.Class()->CLASSNAME = "Algebra";
        data::MarkClassModified(*context.session.Class());
        context.session.Save();
    };
    paths.push_back(p);
    return paths;
}

std::vector<WritePath> AllWritePaths() {
    std::vector<WritePath> all = ClassWritePaths();
    for (WritePath& p : OtherWritePaths()) all.push_back(std::move(p));
    return all;
}

}  // namespace damaged
