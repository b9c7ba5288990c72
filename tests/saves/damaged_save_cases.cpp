// The saves over a document that was read damaged: the first save writes the damaged original
// beside it (".DAMAGED") and then the document. A fault in the copy refuses the save, leaving
// the damaged file whole; a fault after it leaves the copy, which a failed save keeps on
// purpose.
#include "data/data_startup.h"
#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/core/exception.h"
#include "lessons/lesson_database.h"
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

// A program folder with the settings and indexes, reset afterwards.
struct DamagedRun : DataRun {
    explicit DamagedRun(const std::string& home) : DataRun(home) {}
    ~DamagedRun() override {
        data::CurrentDriverFile = data::kUnnamedDriver;
        lessons::LessonDatabase() = {};
    }
};

// A report whose count lost two of its objects, opened and changed.
struct DamagedReportRun : DamagedRun {
    explicit DamagedReportRun(const std::string& home) : DamagedRun(home) {
        fw::ForceDirectories(Home + "REPORTS");
        reports::CreateReport(report);
        for (int i = 0; i < 4; ++i) reports::AddTextObject(report, "Line " + std::to_string(i));
        reports::SaveReportToFile(report, File());
        std::string bytes = ReadFile(File());
        bytes.replace(bytes.find("NumO=4"), 6, "NumO=2");
        WriteFile(File(), bytes);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        reports::LoadReportFromFile(report, File());
        reports::AddTextObject(report, std::string(4500, 'r'));
    }
    std::string File() const override { return Home + "REPORTS/PROGRESS.RPT"; }
    std::string Folder() const override { return Home + "REPORTS/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !reports::SaveReportToFile(report, File());
    }
    reports::ReportType report;
};

// A lesson database with a NUL in its second plan, read and a plan added.
struct DamagedLessonDatabaseRun : DamagedRun {
    explicit DamagedLessonDatabaseRun(const std::string& home) : DamagedRun(home) {
        std::string bytes = "[L]\r\nN=3\r\n";
        for (int i = 0; i < 3; ++i)
            bytes += "[L" + std::to_string(i) + "]\r\nA=Plan " + std::to_string(i) + "\r\nNF=1\r\nFDA0=Steps:\r\nFDB0=Look\r\n";
        bytes[bytes.find("Plan 1") + 2] = '\0';
        WriteFile(File(), bytes);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        lessons::LessonDatabase() = {};
        lessons::LoadLessonDatabase();
        lessons::EventData e;
        e.description = "Plan 3";
        e.fieldTexts = {std::string(4500, 'p')};
        lessons::AddLessonToDatabase(e, {{"Lab", {"Steps:"}}});
    }
    std::string File() const override { return Home + "LESSONS.DB"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        bool refused = false;
        try {
            refused = !lessons::WriteLessonDatabase();
        } catch (const fw::Exception&) {
            return true;
        }
        return refused;
    }
};

// A graded exams file saved as Unicode, read; a retrieve merged into it.
struct DamagedExamsRun : DamagedRun {
    explicit DamagedExamsRun(const std::string& home) : DamagedRun(home) {
        const std::string exam = "-------------\r\nv5\r\nJane Doe\r\npw\r\nF\r\nF\r\nF\r\nF\r\n0\r\nQuiz 1\r\n12-01-2026\r\n"
                                 "10:15:00\r\nF\r\n0\r\n1\r\n1\r\n0\r\n2\r\n 0.00000000000000E+0000\r\n\r\nF\r\n17\r\n";
        std::string unicode = "\xff\xfe";
        for (char c : "1.0\r\n" + exam) {
            unicode += c;
            unicode += '\0';
        }
        WriteFile(File(), unicode);
        WriteFile(Download(), "-------------\r\n6\r\nQuiz 1\r\nSam Roe\r\npw\r\n1\r\nSam Roe\r\nskipped\r\n18\r\n12-01-2026\r\n"
                              "11:00:00\r\nQNAME_QN1\r\n " + std::string(4500, 'a') + "\r\n");
    }
    std::string Download() const { return Home + "TempAns.ANS"; }
    std::string File() const override { return data::ExamsFilePath(); }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        data::TestData merged;
        return !merged.MergeHandedInExams(Download());
    }
};

// A driver file cut in half, opened in the editor and saved again.
struct DamagedDriverRun : DamagedRun {
    explicit DamagedDriverRun(const std::string& home) : DamagedRun(home) {
        fw::ForceDirectories(Home + "DRIVERS");
        std::string bytes = "[Driver]\r\nTUSER=0\r\nFTYPE=EXPORT\r\nNF=4\r\nDN=Names\r\n";
        for (int i = 1; i <= 4; ++i) bytes += "[Driver" + std::to_string(i) + "]\r\nFN=Misc:Item " + std::to_string(i) + "\r\n";
        WriteFile(File(), bytes.substr(0, bytes.size() - 20));
        data::AddIndexEntry(data::DriversIndex, File(), "Names", "EXPORT");
        data::CurrentDriverFile = File();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        form.LoadDriver();
        form.NewDriver = false;
        form.IndexEntry = 1;
        form.DriverName = "Names";
        reports::FieldR wide;
        wide.FN = "Misc:" + std::string(4500, 'w');
        form.Fields.push_back(wide);
    }
    std::string File() const override { return Home + "DRIVERS/NAMES.IO"; }
    std::string Folder() const override { return Home + "DRIVERS/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !form.SaveDriver();
    }
    reports::TDriverSetup form{nullptr};
};

// A test the installer left (ending without a line break, and with a NUL in a line when
// damaged), marked as not posted by the start's merge of the installer's list.
template <bool Damaged>
struct InstalledTestRun : DamagedRun {
    explicit InstalledTestRun(const std::string& home) : DamagedRun(home) {
        fw::ForceDirectories(Home + "TEST");
        std::string bytes = "[Main]\r\nTestHeader=" + std::string(4500, 'h') + "\r\nPTOI=1\r\n";
        if (Damaged) bytes += std::string("TestCategory=Sc") + '\0' + "ence\r\n";
        WriteFile(File(), bytes + "TestName=Chemistry");
        WriteFile(Home + "TINSTALL.TST", "[Tests]\r\nNT=1\r\n\r\n[TEST1]\r\nFN=CHEM.TST\r\nN=Chemistry");
    }
    std::string File() const override { return Home + "TEST/CHEM.TST"; }
    std::string Folder() const override { return Home + "TEST/"; }
    bool Save() override {
        // Each run merges the list anew: the test is not listed yet.
        data::SetupFile->EraseSection("Tests");
        data::SetupFile->EraseSection("TEST1");
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        data::MergeInstallIndex();
        for (const auto& r : dialogs.Records())
            if (r.Text.find("Could not save the test file") == 0 || r.Text.find("could not be kept") != std::string::npos)
                return true;
        return false;
    }
};

template <class Run>
SaveCase DamagedCase(const std::string& name, const std::string& kept) {
    return {name, [](const std::string& home) -> std::unique_ptr<SaveRun> { return std::make_unique<Run>(home); },
            {kept}};
}

}  // namespace

std::vector<SaveCase> DamagedSaveCases() {
    return {DamagedCase<DamagedReportRun>("DamagedReport", "PROGRESS.RPT.DAMAGED"),
            DamagedCase<DamagedLessonDatabaseRun>("DamagedLessonDatabase", "LESSONS.DB.DAMAGED"),
            DamagedCase<DamagedExamsRun>("DamagedGradedExams", "EXAMS.DFF.DAMAGED"),
            DamagedCase<DamagedDriverRun>("DamagedDriver", "NAMES.IO.DAMAGED"),
            DamagedCase<InstalledTestRun<true>>("DamagedInstalledTest", "CHEM.TST.DAMAGED"),
            {"InstalledTest",
             [](const std::string& home) -> std::unique_ptr<SaveRun> {
                 return std::make_unique<InstalledTestRun<false>>(home);
             }}};
}

}  // namespace saves
