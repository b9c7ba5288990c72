// Every document kind opened damaged in each of the ways a file gets damaged (cut in half, one
// NUL, NUL and 0xFF sprinkled, garbage, empty): opening writes nothing in the program folder;
// a class, test or planner says it is damaged (an intact one does not), and its first save
// keeps the damaged original byte for byte beside it and changes nothing else; a driver and
// the lesson database read damaged are never written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "gradebook/class_session.h"
#include "lessons/lesson_database.h"
#include "lessons/planner_data.h"
#include "reports/driver_setup.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_documents_test {

using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

// Every file under the program folder with its bytes.
using FolderBytes = std::map<std::string, std::string>;

FolderBytes BytesUnder(const std::string& home) {
    FolderBytes all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home))
        if (e.is_regular_file()) all[e.path().string().substr(home.size())] = ReadFile(e.path().string());
    return all;
}

// The names of the files that differ between two looks at a folder (made, removed or changed).
std::vector<std::string> Changed(const FolderBytes& before, const FolderBytes& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) names.push_back(name);
    return names;
}

// The program folder as the program's start leaves it: settings, indexes and scales.
struct ProgramState {
    ProgramState() {
        data::GlobalScales = data::ScaleSetType{};
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::LoadGlobalSettings();
        data::SetupFile->UpdateFile();
    }
    ~ProgramState() {
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::GlobalScales = data::ScaleSetType{};
        data::CurrentClassFile = data::kUnnamedClass;
        data::CurrentDriverFile = data::kUnnamedDriver;
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::DamagedTestOriginal().Forget();
        data::CurrentTestFile.clear();
        lessons::LessonDatabase() = {};
    }
};

// One kind of document: writes its intact file and answers its path; opens it as the teacher
// does; saves it after a change (kinds that are only read have no save).
struct DocumentKind {
    std::string Name;
    std::function<std::string(const std::string& home)> Make;
    std::function<void(const std::string& path)> Open;
    std::function<void()> Save;
};

struct Documents {
    gradebook::TClassSession session;
    lessons::TPlannerData planner;
    reports::TDriverSetup driver{nullptr};

    std::vector<DocumentKind> Kinds() {
        return {
            {"Class",
             [](const std::string& home) {
                 auto cls = data::NewClassObject();
                 data::InitNewClass(*cls);
                 cls->CLASSNAME = "Algebra";
                 fw::SetRandSeed(2026);
                 for (int i = 0; i < 4; ++i) data::AddStudent(*cls, true);
                 const std::string path = home + "GBOOKS/ALGEBRA.CSF";
                 data::SaveClassFile(*cls, path);
                 data::AddIndexEntry(data::GbooksIndex, path, "Algebra", "");
                 return path;
             },
             [this](const std::string& path) { session.Load(path); },
             [this] {
                 session.Class()->CLASSNAME = "Algebra";
                 data::MarkClassModified(*session.Class());
                 session.Save();
             }},
            {"Test",
             [](const std::string& home) {
                 std::string text = "[Main]\r\nNumberSections=2\r\nTestName=Chapter 4\r\n";
                 for (int s = 1; s <= 2; ++s) {
                     text += "[Section" + std::to_string(s) + "]\r\nN=Part " + std::to_string(s) + "\r\nNQ=2\r\n";
                     for (int q = 1; q <= 2; ++q)
                         text += "[" + std::to_string(s) + "Quest" + std::to_string(q) + "]\r\nQT=0\r\nQS=Question " +
                                 std::to_string(q) + "\r\nQC=2\r\nQP=1\r\n";
                 }
                 const std::string path = home + "TEST/CH4.TST";
                 WriteFile(path, text);
                 data::AddIndexEntry(data::TestIndex, path, "Chapter 4", "");
                 return path;
             },
             [](const std::string& path) {
                 data::CurrentTestFile = path;
                 data::LoadTestFile(false);
             },
             [] {
                 data::CurrentTest.TestName = "Chapter 4";
                 data::SaveTestFile();
             }},
            {"Planner",
             [this](const std::string& home) {
                 planner.NewPlanner();
                 planner.LessonName = "Spring";
                 for (int i = 1; i <= 4; ++i) {
                     lessons::EventData e;
                     e.date = "04-0" + std::to_string(i) + "-2027";
                     e.description = "Lesson " + std::to_string(i);
                     planner.Events.push_back(e);
                 }
                 planner.SavePlanner();
                 planner.NewPlanner();
                 return home + "LESSONS/SPRING.LSN";
             },
             [this](const std::string& path) { planner.LoadPlanner(path, 1, false, false); },
             [this] {
                 planner.LessonName = "Spring";
                 planner.SavePlanner();
             }},
            {"Driver",
             [](const std::string& home) {
                 const std::string path = home + "DRIVERS/NAMES.IO";
                 std::string text = "[Driver]\r\nTUSER=0\r\nFTYPE=EXPORT\r\nNF=6\r\nDN=Names\r\n";
                 for (int i = 1; i <= 6; ++i) text += "[Driver" + std::to_string(i) + "]\r\nFN=Misc:Item " + std::to_string(i) + "\r\n";
                 WriteFile(path, text);
                 data::AddIndexEntry(data::DriversIndex, path, "Names", "EXPORT");
                 return path;
             },
             [this](const std::string& path) {
                 data::CurrentDriverFile = path;
                 driver.LoadDriver();
             },
             nullptr},
            {"LessonDatabase",
             [](const std::string& home) {
                 const std::string path = home + "LESSONS.DB";
                 WriteFile(path, "[L]\r\nN=2\r\n[L0]\r\nA=Volcanoes\r\nNF=1\r\nFDA0=Overview:\r\nFDB0=Lava\r\n"
                                 "[L1]\r\nA=Tides\r\nNF=0\r\n");
                 return path;
             },
             [](const std::string&) {
                 lessons::LessonDatabase() = {};
                 lessons::LoadLessonDatabase();
                 // The program's exit: nothing was changed, so nothing is written.
                 lessons::SaveLessonDatabase();
             },
             nullptr},
        };
    }
};

struct Damage {
    std::string Name;
    std::function<std::string(const std::string& intact)> Apply;
};

const std::vector<Damage> kDamages = {
    {"intact", [](const std::string& b) { return b; }},
    {"CutInHalf", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"OneNul",
     [](std::string b) {
         b[b.size() / 2] = '\0';
         return b;
     }},
    {"NulAndFFSprinkled",
     [](std::string b) {
         for (size_t i = 5; i < b.size(); i += 23) b[i] = (i / 23) % 2 ? '\xff' : '\0';
         return b;
     }},
    {"Garbage",
     [](const std::string& b) {
         std::string g(b.size(), '\0');
         uint32_t seed = 78;
         for (char& c : g) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
         return g;
     }},
    {"Empty", [](const std::string&) { return std::string(); }},
};

bool SaidDamaged(const testsupport::ScriptedDialogs& dialogs) {
    for (const auto& r : dialogs.Records())
        if (r.Text.find(" is damaged: ") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(DamagedDocuments, OpenWithoutWritingSaySoAndKeepTheOriginalAtTheFirstSave) {
    const size_t kinds = Documents().Kinds().size();
    for (size_t k = 0; k < kinds; ++k) {
        for (const Damage& damage : kDamages) {
            TempProgramFolder home;
            ProgramState state;
            Documents docs;
            const DocumentKind kind = docs.Kinds()[k];
            SCOPED_TRACE(kind.Name + " " + damage.Name);
            const std::string path = kind.Make(home.Path());
            const std::string damaged = damage.Apply(ReadFile(path));
            WriteFile(path, damaged);
            data::SetupFile->UpdateFile();
            const FolderBytes before = BytesUnder(home.Path());

            testsupport::ScriptedDialogs dialogs;
            dialogs.SetAutoOk(true);
            kind.Open(path);
            EXPECT_EQ(Changed(before, BytesUnder(home.Path())), std::vector<std::string>{}) << "written by opening";
            if (!kind.Save) continue;
            EXPECT_EQ(SaidDamaged(dialogs), damage.Name != "intact");

            dialogs.ClearRecords();
            kind.Save();
            EXPECT_FALSE(SaidDamaged(dialogs));
            const FolderBytes after = BytesUnder(home.Path());
            const std::string file = path.substr(home.Path().size()), copy = file + ".DAMAGED";
            std::vector<std::string> expected = {file};
            if (damage.Name != "intact") {
                expected.push_back(copy);
                EXPECT_TRUE(after.count(copy) && after.at(copy) == damaged) << "the original was not kept whole";
            }
            // The settings file takes the document's index entry and counters; nothing else
            // but the document and its kept original changes.
            std::vector<std::string> changed = Changed(before, after);
            std::erase(changed, "TSETUP.TST");
            std::sort(changed.begin(), changed.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(changed, expected);
        }
    }
}

// A second save of a document that opened damaged keeps nothing more: the copy is made once.
TEST(DamagedDocuments, TheOriginalIsKeptOnce) {
    TempProgramFolder home;
    ProgramState state;
    Documents docs;
    const DocumentKind kind = docs.Kinds()[0];
    const std::string path = kind.Make(home.Path());
    const std::string damaged = ReadFile(path).substr(0, 300);
    WriteFile(path, damaged);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    kind.Open(path);
    kind.Save();
    kind.Save();
    EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged);
    EXPECT_FALSE(fw::FileExists(path + ".DAMAGED2"));
}

}  // namespace damaged_documents_test
