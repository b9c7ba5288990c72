// The documents the windows open and save, each opened as its window opens it and, before the
// window saves it, changed on disk by another program (another copy of the program, a
// synchronising tool): the save keeps that version beside the file (".CHANGED") and then
// writes the window's own. A fault in the copy refuses the save, leaving the file as the other
// program wrote it; a fault after the copy leaves the copy, which a failed save keeps on purpose.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "gradebook/class_session.h"
#include "lessons/lesson_database.h"
#include "lessons/planner_data.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"
#include "reports/report_document.h"
#include "save_cases.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace saves {

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// What another program writes into the file: the file as the window read it, and more.
const char* const kElsewhere = "[FromElsewhere]\r\nWHO=another program\r\n";

template <class Run>
std::unique_ptr<WindowDocumentRun> Make(const std::string& home, bool changed) {
    auto run = std::make_unique<Run>(home);
    if (changed) run->ChangeOnDisk();
    return run;
}

// The class in the gradebook: a registered class with students, opened and edited.
struct ClassRun : WindowDocumentRun {
    explicit ClassRun(const std::string& home) : WindowDocumentRun(home) {
        auto old = data::NewClassObject();
        data::InitNewClass(*old);
        old->CLASSNAME = "Chemistry 3";
        fw::SetRandSeed(2026);
        for (int i = 0; i < 12; ++i) data::AddStudent(*old, true);
        data::SaveClassFile(*old, File());
        data::AddIndexEntry(data::GbooksIndex, File(), "Chemistry 3", "");
        session.Load(File());
        for (int i = 0; i < 12; ++i) data::AddStudent(*session.Class(), true);
        session.Class()->CLASSNAME = "Chemistry 4";
        data::MarkClassModified(*session.Class());
        WindowMark = "CLASSNAME=Chemistry 4";
    }
    ~ClassRun() override { data::CurrentClassFile = data::kUnnamedClass; }
    std::string File() const override { return Home + "GBOOKS/CHEM.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    bool SaveAsTheWindowDoes() override {
        data::MarkClassModified(*session.Class());
        return session.Save().Written;
    }
    gradebook::TClassSession session;
};

// The test in the test editor.
struct TestRun : WindowDocumentRun {
    explicit TestRun(const std::string& home) : WindowDocumentRun(home) {
        data::FreeTest(data::CurrentTest);
        data::CurrentTest.TestName = "Quiz 9";
        data::AppendSection(data::sectionfields{});
        for (int q = 0; q < 6; ++q) {
            data::questionfields f;
            f.QT = data::qtEssay;
            // Longer than 4 KB in all, so the harness cuts it at points spread over it.
            f.QS = "Question " + std::to_string(q) + " " + std::string(800, 'q');
            f.QP = 12;
            data::AppendQuestion(f, 1);
        }
        data::CurrentTestFile = File();
        data::SaveTestFile();
        data::LoadTestFile(false);
        data::CurrentTest.TestName = "Quiz 10";
        WindowMark = "TestName=Quiz 10";
    }
    ~TestRun() override {
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::DamagedTestOriginal().Forget();
        data::CurrentTestFile.clear();
    }
    std::string File() const override { return Home + "TEST/QUIZ9.TST"; }
    std::string Folder() const override { return Home + "TEST/"; }
    bool SaveAsTheWindowDoes() override { return data::SaveTestFile(); }
};

// The planner in the planner window.
struct PlannerRun : WindowDocumentRun {
    explicit PlannerRun(const std::string& home) : WindowDocumentRun(home) {
        lessons::TPlannerData first;
        first.NewPlanner();
        first.LessonName = "Spring";
        for (int i = 1; i <= 4; ++i) {
            lessons::EventData e;
            e.date = "04-0" + std::to_string(i) + "-2027";
            e.description = "Lesson " + std::to_string(i);
            e.hasTime = true;
            e.hour = 10;
            first.Events.push_back(e);
        }
        first.SavePlanner();
        planner.LoadPlanner(File(), 1, false, false);
        planner.Events.back().description = "Lesson 4, changed";
        WindowMark = "Desc=Lesson 4, changed";
    }
    std::string File() const override { return Home + "LESSONS/SPRING.LSN"; }
    std::string Folder() const override { return Home + "LESSONS/"; }
    bool SaveAsTheWindowDoes() override {
        try {
            planner.SavePlanner();
            return true;
        } catch (const fw::Exception&) {
            return false;
        }
    }
    lessons::TPlannerData planner;
};

// The report in the reports window.
struct ReportRun : WindowDocumentRun {
    explicit ReportRun(const std::string& home) : WindowDocumentRun(home) {
        fw::ForceDirectories(Home + "REPORTS");
        reports::CreateReport(report);
        for (int i = 0; i < 3; ++i) {
            reports::AddTextObject(report, "Line " + std::to_string(i));
            report.Objects.back().Font.SetSize(12);
        }
        reports::SaveReportToFile(report, File());
        reports::LoadReportFromFile(report, File());
        reports::AddTextObject(report, "Line 3");
        WindowMark = "NumO=4";
    }
    std::string File() const override { return Home + "REPORTS/PROGRESS.RPT"; }
    std::string Folder() const override { return Home + "REPORTS/"; }
    bool SaveAsTheWindowDoes() override { return reports::SaveReportToFile(report, File()); }
    reports::ReportType report;
};

// The driver in the driver editor.
struct ChangedDriverRun : WindowDocumentRun {
    explicit ChangedDriverRun(const std::string& home) : WindowDocumentRun(home) {
        fw::ForceDirectories(Home + "DRIVERS");
        std::string bytes = "[Driver]\r\nTUSER=0\r\nFTYPE=EXPORT\r\nNF=2\r\nDN=Names\r\n";
        for (int i = 1; i <= 2; ++i) bytes += "[Driver" + std::to_string(i) + "]\r\nFN=Misc:Item " + std::to_string(i) + "\r\nUMS=1\r\nMS=12\r\n";
        WriteFile(File(), bytes);
        data::AddIndexEntry(data::DriversIndex, File(), "Names", "EXPORT");
        data::CurrentDriverFile = File();
        form.LoadDriver();
        form.NewDriver = false;
        form.IndexEntry = 1;
        form.DriverName = "Names";
        reports::FieldR more;
        more.FN = "Misc:Item 3";
        form.Fields.push_back(more);
        WindowMark = "FN=Misc:Item 3";
    }
    ~ChangedDriverRun() override { data::CurrentDriverFile = data::kUnnamedDriver; }
    std::string File() const override { return Home + "DRIVERS/NAMES.IO"; }
    std::string Folder() const override { return Home + "DRIVERS/"; }
    bool SaveAsTheWindowDoes() override { return form.SaveDriver(); }
    reports::TDriverSetup form{nullptr};
};

// The lesson database, read at the start and written with a plan added.
struct ChangedLessonDatabaseRun : WindowDocumentRun {
    explicit ChangedLessonDatabaseRun(const std::string& home) : WindowDocumentRun(home) {
        WriteFile(File(), "[L]\r\nN=1\r\n[L0]\r\nA=Old plan\r\nB=1\r\nC=10\r\nD=30\r\nNF=1\r\nFDA0=Overview:\r\nFDB0=Old text\r\n");
        lessons::LessonDatabase() = {};
        lessons::LoadLessonDatabase();
        lessons::EventData e;
        e.description = "New plan";
        e.fieldTexts = {"Look"};
        lessons::AddLessonToDatabase(e, {{"Lab", {"Steps:"}}});
        WindowMark = "A=New plan";
    }
    ~ChangedLessonDatabaseRun() override { lessons::LessonDatabase() = {}; }
    std::string File() const override { return lessons::LessonDatabasePath(); }
    bool SaveAsTheWindowDoes() override {
        lessons::LessonDatabase().Modified = true;
        return lessons::WriteLessonDatabase();
    }
};

template <class Run>
SaveCase ChangedCase(const std::string& name, const std::string& kept) {
    return {name, [](const std::string& home) -> std::unique_ptr<SaveRun> { return Make<Run>(home, true); }, {kept}};
}

}  // namespace

void WindowDocumentRun::ChangeOnDisk() {
    Elsewhere = ReadFile(File()) + kElsewhere;
    WriteFile(File(), Elsewhere);
}

void WindowDocumentRun::ChangeValueOnDisk() {
    Elsewhere = ReadFile(File());
    for (size_t at = Elsewhere.find('='); at != std::string::npos; at = Elsewhere.find('=', at + 1)) {
        auto digit = [&](size_t i) { return i < Elsewhere.size() && Elsewhere[i] >= '0' && Elsewhere[i] <= '9'; };
        if (!digit(at + 1) || !digit(at + 2) || Elsewhere.compare(at + 3, 2, "\r\n") != 0) continue;
        // Each digit moved on by one, the last one wrapping: two other digits, no leading 0.
        for (size_t i = at + 1; i <= at + 2; ++i) Elsewhere[i] = Elsewhere[i] == '9' ? '1' : char(Elsewhere[i] + 1);
        WriteFile(File(), Elsewhere);
        return;
    }
    ADD_FAILURE() << File() << " holds no value of two digits";
}

bool WindowDocumentRun::Save() {
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    const bool saved = SaveAsTheWindowDoes();
    bool failed = !saved;
    for (const auto& r : dialogs.Records()) {
        Told.push_back(r.Text);
        // The notice that the other version was kept is no failure; any other message is.
        failed = failed || r.Text.find("after Tallibar read it.  That version was kept as ") == std::string::npos;
    }
    return failed;
}

std::vector<std::pair<std::string, WindowDocumentMaker>> WindowDocuments() {
    return {{"class", Make<ClassRun>},      {"test", Make<TestRun>},     {"planner", Make<PlannerRun>},
            {"report", Make<ReportRun>},    {"driver", Make<ChangedDriverRun>}, {"lesson database", Make<ChangedLessonDatabaseRun>}};
}

std::vector<SaveCase> ChangedSaveCases() {
    return {ChangedCase<ClassRun>("ChangedClass", "CHEM.CSF.CHANGED"),
            ChangedCase<TestRun>("ChangedTest", "QUIZ9.TST.CHANGED")};
}

}  // namespace saves
