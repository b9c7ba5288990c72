// Documents whose count bounds what is read, holding old records past their count as their
// writers leave them after a deletion: every kind opens with no message and no file made,
// showing the stated number of records, and its save keeps the old records where they stand
// while the records below the count are written as the teacher left them. (The class file is
// written anew on every save: a student past its count is damage, see the damaged-documents
// table.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/data_startup.h"
#include "data/grade_scales.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/files.h"
#include "lessons/lesson_database.h"
#include "lessons/planner_data.h"
#include "reports/driver_setup.h"
#include "reports/report_document.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace records_past_count_test {

using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

// The program's state a row uses, reset at the end.
struct Program {
    lessons::TPlannerData planner;
    reports::ReportType report;
    std::unique_ptr<reports::TDriverSetup> drivers;

    Program() {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::LoadGlobalSettings();
    }
    ~Program() {
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::GlobalScales = data::ScaleSetType{};
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::CurrentTestFile.clear();
        data::CurrentDriverFile = data::kUnnamedDriver;
        data::UiPorts() = data::TUiPorts{};
        lessons::LessonDatabase() = {};
    }
    // The program's start over the settings file as it lies in the folder.
    void Start() {
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::DataUnitStartup();
    }
    reports::TDriverSetup& Drivers() {
        if (!drivers) drivers = std::make_unique<reports::TDriverSetup>(nullptr);
        return *drivers;
    }
};

struct Row {
    std::string Name;
    // Writes the document as its writer leaves it after the teacher deleted its last record,
    // and answers its path.
    std::function<std::string(const std::string& home)> Make;
    // Opens it as the program does and answers how many records the program shows.
    std::function<int(const std::string& file, Program&)> Open;
    int Stated;
    // The teacher changes the first record; the program saves.
    std::function<void(const std::string& file, Program&)> ChangeAndSave;
    // Lines of the old records past the count: they stay in the file.
    std::vector<std::string> Left;
    // Lines the save writes for the records below the count, as the teacher left them.
    std::vector<std::string> Written;
};

// The settings file with one index or the grade scales as the writer leaves them; the
// documents the listed entries name lie in their folders, the deleted one's file is gone.
std::string SettingsWith(const std::string& home, const std::string& sections) {
    WriteFile(home + "TSETUP.TST", "[GLOBALSETUP]\r\nSCHN=Lincoln High\r\n" + sections);
    return home + "TSETUP.TST";
}

Row IndexRow(const std::string& prefix, const std::string& extension) {
    return {"index " + prefix,
            [=](const std::string& home) {
                std::string sections = "[" + prefix + "s]\r\nNT=2\r\n";
                int n = 1;
                for (const char* name : {"ONE", "TWO", "GONE"}) {
                    const std::string file = home + prefix + "/" + name + extension;
                    if (std::string(name) != "GONE") {
                        fw::ForceDirectories(home + prefix);
                        WriteFile(file, "");
                    }
                    sections += "[" + prefix + std::to_string(n++) + "]\r\nFN=" + file + "\r\nN=" +
                                (std::string(name) == "GONE" ? "Deleted entry" : std::string(name)) + "\r\nC=\r\n";
                }
                return SettingsWith(home, sections);
            },
            [=](const std::string&, Program& program) {
                program.Start();
                for (data::FileIoObj* index : {&data::TestIndex, &data::GbooksIndex, &data::ReportsIndex,
                                               &data::DriversIndex, &data::LessonsIndex})
                    if (index->Prefix == prefix) return data::IndexEntryCount(*index);
                return -1;
            },
            2,
            [=](const std::string&, Program&) {
                for (data::FileIoObj* index : {&data::TestIndex, &data::GbooksIndex, &data::ReportsIndex,
                                               &data::DriversIndex, &data::LessonsIndex}) {
                    if (index->Prefix != prefix) continue;
                    std::string file, comment, name;
                    data::GetIndexEntry(*index, 1, file, comment, name);
                    data::SetIndexEntry(*index, 1, file, comment, "One, renamed");
                }
                data::FlushGlobalSettings();
            },
            {"N=Deleted entry"},
            {"N=One, renamed", "N=TWO", "NT=2"}};
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    rows.push_back(
        {"test sections",
         [](const std::string& home) {
             const std::string file = home + "TEST/CH4.TST";
             WriteFile(file,
                       "[Main]\r\nNumberSections=1\r\nTestName=Chapter 4\r\n"
                       "[Section1]\r\nN=Part 1\r\nNQ=1\r\n[1Quest1]\r\nQT=0\r\nQS=Question 1.1\r\nQC=0\r\n"
                       "[Section2]\r\nN=Deleted part\r\nNQ=1\r\n[2Quest1]\r\nQT=0\r\nQS=Deleted question 2.1\r\nQC=0\r\n");
             data::AddIndexEntry(data::TestIndex, file, "Chapter 4", "");
             return file;
         },
         [](const std::string& file, Program&) {
             data::CurrentTestFile = file;
             data::LoadTestFile(false);
             return static_cast<int>(data::SectionList(data::CurrentTest).size());
         },
         1,
         [](const std::string&, Program&) {
             data::CurrentTest.Sections->N = "Part 1, revised";
             data::SaveTestFile();
         },
         {"N=Deleted part", "QS=Deleted question 2.1"},
         {"NumberSections=1", "N=Part 1, revised", "QS=Question 1.1"}});
    rows.push_back(
        {"test questions",
         [](const std::string& home) {
             const std::string file = home + "TEST/CH5.TST";
             WriteFile(file,
                       "[Main]\r\nNumberSections=1\r\nTestName=Chapter 5\r\n"
                       "[Section1]\r\nN=Part 1\r\nNQ=1\r\n[1Quest1]\r\nQT=0\r\nQS=Question 1.1\r\nQC=0\r\n"
                       "[1Quest2]\r\nQT=0\r\nQS=Deleted question 1.2\r\nQC=0\r\n");
             data::AddIndexEntry(data::TestIndex, file, "Chapter 5", "");
             return file;
         },
         [](const std::string& file, Program&) {
             data::CurrentTestFile = file;
             data::LoadTestFile(false);
             return static_cast<int>(data::QuestionList(*data::CurrentTest.Sections).size());
         },
         1,
         [](const std::string&, Program&) {
             data::CurrentTest.Sections->Questions->QS = "Question 1.1, revised";
             data::SaveTestFile();
         },
         {"QS=Deleted question 1.2"},
         {"NQ=1", "QS=Question 1.1, revised"}});
    rows.push_back(
        {"grade scales",
         [](const std::string& home) {
             return SettingsWith(home,
                                 "[GSH]\r\nNGS=2\r\n"
                                 "[GSH1]\r\nNAM=Letters\r\nCUSTS=-1\r\nNS=1\r\nNS1GD=A\r\nNS1GM=90\r\nNS1GTA=95\r\n"
                                 "[GSH2]\r\nNAM=Pass/Fail\r\nCUSTS=-1\r\nNS=1\r\nNS1GD=P\r\nNS1GM=60\r\nNS1GTA=80\r\n"
                                 "[GSH3]\r\nNAM=Deleted scale\r\nCUSTS=-1\r\nNS=1\r\nNS1GD=D\r\nNS1GM=0\r\nNS1GTA=0\r\n");
         },
         [](const std::string&, Program& program) {
             program.Start();
             return data::GradeScaleCount(data::GlobalScales);
         },
         2,
         [](const std::string&, Program&) {
             data::GlobalScales.ScaleNames[0] = "Letters, revised";
             data::FlushGlobalSettings();
         },
         {"NAM=Deleted scale", "NS1GD=D"},
         {"NGS=2", "NAM=Letters, revised", "NAM=Pass/Fail"}});
    rows.push_back(IndexRow("TEST", ".TST"));
    rows.push_back(IndexRow("GBOOKS", ".CSF"));
    rows.push_back(IndexRow("REPORTS", ".RPT"));
    rows.push_back(IndexRow("DRIVERS", ".IO"));
    rows.push_back(IndexRow("LESSONS", ".LSN"));
    rows.push_back(
        {"report objects",
         [](const std::string& home) {
             const std::string file = home + "REPORTS/PROGRESS.RPT";
             WriteFile(file,
                       "[RHEAD]\r\nNumO=2\r\nLMode=1\r\nSTerm=0\r\n[RHEAD0]\r\nROT=0\r\n"
                       "[RHEAD1]\r\nROT=1\r\nROC=Dear parents\r\n[RHEAD2]\r\nROT=1\r\nROC=Regards\r\n"
                       "[RHEAD3]\r\nROT=1\r\nROC=Deleted paragraph\r\n");
             data::AddIndexEntry(data::ReportsIndex, file, "Progress", "");
             return file;
         },
         [](const std::string& file, Program& program) {
             reports::LoadReportFromFile(program.report, file);
             return reports::ReportObjectCount(program.report);
         },
         2,
         [](const std::string& file, Program& program) {
             program.report.Objects[0].Content = "Dear parents, revised";
             reports::SaveReportToFile(program.report, file);
         },
         {"ROC=Deleted paragraph"},
         {"NumO=2", "ROC=Dear parents, revised", "ROC=Regards"}});
    rows.push_back(
        {"planner lessons",
         [](const std::string& home) {
             const std::string file = home + "LESSONS/SPRING.LSN";
             WriteFile(file,
                       "[Lesson]\r\nNumL=2\r\nCNAME=\r\nLNAME=Spring\r\n"
                       "[Lesson1]\r\nDate=04-01-2027\r\nDesc=Lesson one\r\nFRECN=0\r\n"
                       "[Lesson2]\r\nDate=04-02-2027\r\nDesc=Lesson two\r\nFRECN=0\r\n"
                       "[Lesson3]\r\nDate=04-03-2027\r\nDesc=Deleted lesson\r\nFRECN=0\r\n");
             data::AddIndexEntry(data::LessonsIndex, file, "Spring", "");
             // The description forms, which every planner save writes beside it.
             WriteFile(home + "FDATA.TST", "[Forms]\r\nNumF=1\r\n");
             return file;
         },
         [](const std::string& file, Program& program) {
             program.planner.LoadPlanner(file, 1, false, false);
             return static_cast<int>(program.planner.Events.size());
         },
         2,
         [](const std::string&, Program& program) {
             for (lessons::EventData& e : program.planner.Events)
                 if (e.description == "Lesson one") e.description = "Lesson one, revised";
             program.planner.SavePlanner();
         },
         {"Desc=Deleted lesson"},
         {"NumL=2", "Desc=Lesson one, revised", "Desc=Lesson two"}});
    rows.push_back(
        {"driver items",
         [](const std::string& home) {
             const std::string file = home + "DRIVERS/NAMES.IO";
             WriteFile(file,
                       "[Driver]\r\nTUSER=0\r\nTUSERM=\r\nFTYPE=EXPORT\r\nNF=2\r\nDN=Names\r\n"
                       "[Driver1]\r\nFN=Default Setting\r\nKEY=\r\nTFC= \r\n"
                       "[Driver2]\r\nFN=Student Fields:Name\r\nKEY=<STUDF:Name>\r\nMS=0\r\n"
                       "[Driver3]\r\nFN=Misc:Next Student\r\nKEY=\r\nMS=0\r\n");
             data::AddIndexEntry(data::DriversIndex, file, "Names", "EXPORT");
             return file;
         },
         [](const std::string& file, Program& program) {
             data::CurrentDriverFile = file;
             program.Drivers().LoadDriver();
             return static_cast<int>(program.Drivers().Fields.size());
         },
         2,
         [](const std::string&, Program& program) {
             reports::TDriverSetup& form = program.Drivers();
             form.Fields[1].MS = 12;
             form.NewDriver = false;
             form.IndexEntry = 1;
             form.DriverName = "Names";
             form.SaveDriver();
         },
         {"FN=Misc:Next Student"},
         {"NF=2", "FN=Student Fields:Name", "MS=12"}});
    rows.push_back(
        {"lesson database",
         [](const std::string&) {
             const std::string file = lessons::LessonDatabasePath();
             WriteFile(file,
                       "[L]\r\nN=2\r\n[L0]\r\nA=Volcanoes\r\nNF=1\r\nFDA0=Materials:\r\nFDB0=Lava lamp\r\n"
                       "[L1]\r\nA=Tides\r\nNF=0\r\n[L2]\r\nA=Deleted plan\r\nNF=1\r\nFDA0=Steps:\r\nFDB0=Old steps\r\n");
             return file;
         },
         [](const std::string&, Program&) {
             lessons::LessonDatabase() = {};
             lessons::LoadLessonDatabase();
             return static_cast<int>(lessons::LessonDatabase().Plans.size());
         },
         2,
         [](const std::string&, Program&) {
             lessons::LessonDatabase().Plans[0].name = "Volcanoes, revised";
             lessons::LessonDatabase().Modified = true;
             lessons::SaveLessonDatabase();
         },
         {"A=Deleted plan", "FDB0=Old steps"},
         {"N=2", "A=Volcanoes, revised", "A=Tides", "FDB0=Lava lamp"}});
    return rows;
}

// Every file under the program folder with its bytes.
std::map<std::string, std::string> BytesUnder(const std::string& home) {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home))
        if (e.is_regular_file()) all[e.path().string().substr(home.size())] = ReadFile(e.path().string());
    return all;
}

// What the teacher was told, but for the notices every start gives (an old version, no printer).
std::vector<std::string> Told(const testsupport::ScriptedDialogs& dialogs) {
    std::vector<std::string> told;
    for (const auto& r : dialogs.Records())
        if (r.Text.rfind("Did you know there is a new version", 0) != 0 && r.Text.rfind("Warning: You do not have", 0) != 0)
            told.push_back(r.Text);
    return told;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

}  // namespace

TEST(RecordsPastTheCount, AreNeitherDamageNorReadAndTheSaveLeavesThem) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.Name);
        TempProgramFolder home;
        Program program;
        const std::string file = row.Make(home.Path());
        const bool settings = file == home.File("TSETUP.TST");
        // The entry a document is listed under goes to the settings file beside it.
        if (!settings) data::SetupFile->UpdateFile();
        const std::string made = ReadFile(file);
        const auto before = BytesUnder(home.Path());

        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_EQ(row.Open(file, program), row.Stated);
        EXPECT_EQ(Told(dialogs), std::vector<std::string>{});
        EXPECT_EQ(Names(BytesUnder(home.Path())), Names(before)) << "a file was made or removed by opening";
        // Reading leaves a document as it is; the start writes the settings file, which keeps
        // what it holds.
        if (!settings) {
            EXPECT_EQ(ReadFile(file), made) << "the file changed by opening";
        }
        for (const std::string& line : row.Left) EXPECT_NE(ReadFile(file).find(line + "\r\n"), std::string::npos) << "erased: " << line;

        row.ChangeAndSave(file, program);
        EXPECT_EQ(Told(dialogs), std::vector<std::string>{});
        EXPECT_EQ(Names(BytesUnder(home.Path())), Names(before)) << "a file was made or removed by the save";
        const std::string written = ReadFile(file);
        EXPECT_NE(written, made) << "not saved";
        for (const std::string& line : row.Left) EXPECT_NE(written.find(line + "\r\n"), std::string::npos) << "erased: " << line;
        for (const std::string& line : row.Written) EXPECT_NE(written.find(line + "\r\n"), std::string::npos) << "not written: " << line;

        // Opened again, the same records show and nothing is said.
        EXPECT_EQ(row.Open(file, program), row.Stated);
        EXPECT_EQ(Told(dialogs), std::vector<std::string>{});
    }
}

}  // namespace records_past_count_test
