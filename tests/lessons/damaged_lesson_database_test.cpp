// The lesson database LESSONS.DB damaged in each of the ways a file gets damaged: reading it
// writes nothing and says so once; every plan name and field text the damaged bytes still hold
// readably is read (stated here, found in the bytes as text), and a count that cannot bound the
// plans takes every one present; the next plan saved keeps the damaged original byte for byte
// beside it first, and the file then written holds every plan read and the new one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "lessons/lesson_database.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_lesson_database_test {

using lessons::LessonDatabase;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

struct DatabaseScope {
    TempProgramFolder home;
    DatabaseScope() { LessonDatabase() = {}; }
    ~DatabaseScope() { LessonDatabase() = {}; }
};

const std::vector<lessons::FieldData> kForms = {{"Lab Form", {"Materials:", "Steps:"}}};

lessons::EventData Plan(const std::string& title, std::vector<std::string> texts) {
    lessons::EventData e;
    e.description = title;
    e.formIndex = 0;
    e.fieldTexts = std::move(texts);
    return e;
}

// Three plans of two fields each, as the program writes them.
std::string SoundDatabase() {
    LessonDatabase() = {};
    lessons::LoadLessonDatabase();
    lessons::AddLessonToDatabase(Plan("Volcanoes", {"Lava lamp", "Watch it rise"}), kForms);
    lessons::AddLessonToDatabase(Plan("Tides", {"A bucket of water", "Tilt it slowly"}), kForms);
    lessons::AddLessonToDatabase(Plan("Magnets", {"Two bar magnets", "Bring them together"}), kForms);
    EXPECT_TRUE(lessons::WriteLessonDatabase());
    LessonDatabase() = {};
    return ReadFile(lessons::LessonDatabasePath());
}

std::vector<std::string> PlanNames() {
    std::vector<std::string> names;
    for (const lessons::LessonDBData& plan : LessonDatabase().Plans) names.push_back(plan.name);
    return names;
}

// The database's plan names and field texts, each on a line of its own in the file: what must
// survive a damage that leaves its line whole.
const std::vector<std::string> kValues = {"A=Volcanoes",      "FDB0=Lava lamp",     "FDB1=Watch it rise",
                                          "A=Tides",          "FDB0=A bucket of water", "FDB1=Tilt it slowly",
                                          "A=Magnets",        "FDB0=Two bar magnets", "FDB1=Bring them together"};

// The same lines from the plans as read.
std::vector<std::string> ValuesRead() {
    std::vector<std::string> values;
    for (const lessons::LessonDBData& plan : LessonDatabase().Plans) {
        values.push_back("A=" + plan.name);
        for (size_t j = 0; j < plan.fieldTexts.size(); ++j)
            values.push_back("FDB" + std::to_string(j) + "=" + plan.fieldTexts[j]);
    }
    return values;
}

int SaidDamaged(const testsupport::ScriptedDialogs& dialogs) {
    int n = 0;
    for (const auto& r : dialogs.Records())
        if (r.Text.rfind("The lesson database " + lessons::LessonDatabasePath() + " is damaged: ", 0) == 0) ++n;
    return n;
}

std::vector<testsupport::DamageForm> Damages(const std::string& sound) {
    std::vector<testsupport::DamageForm> all = testsupport::TextDamageForms();
    const size_t inSecond = sound.find("Tilt it");
    all.push_back({"NulInsideTheSecondOfThreePlans", [inSecond](std::string b) {
                       b[inSecond + 2] = '\0';
                       return b;
                   }});
    all.push_back({"CountKeyByteChanged", [](const std::string& b) { return testsupport::ReplacedOnce(b, "[L]\r\nN=3", "[L]\r\nM=3"); }});
    all.push_back({"NegativeCount", [](const std::string& b) { return testsupport::ReplacedOnce(b, "[L]\r\nN=3", "[L]\r\nN=-3"); }});
    all.push_back({"RecordsMissingBelowTheCount", [](const std::string& b) { return testsupport::ReplacedOnce(b, "[L]\r\nN=3", "[L]\r\nN=5"); }});
    return all;
}

}  // namespace

TEST(DamagedLessonDatabase, ReadingSaysSoOnceAndTheNextSaveKeepsTheOriginalAndEveryPlan) {
    DatabaseScope scope;
    const std::string sound = SoundDatabase();
    const std::string path = lessons::LessonDatabasePath();
    for (const testsupport::DamageForm& damage : Damages(sound)) {
        SCOPED_TRACE(damage.Name);
        std::filesystem::remove(path + ".DAMAGED");
        const std::string damaged = damage.Apply(sound);
        ASSERT_NE(damaged, sound);
        WriteFile(path, damaged);

        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        LessonDatabase() = {};
        lessons::LoadLessonDatabase();
        lessons::LoadLessonDatabase();  // read once: a second call neither reads nor tells again
        EXPECT_EQ(SaidDamaged(dialogs), 1);
        EXPECT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(ReadFile(path), damaged) << "written by reading";
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));

        // Every plan and field text still readable in the damaged bytes; every one of them when
        // only the count was damaged.
        const std::vector<std::string> read = ValuesRead();
        for (const std::string& value : testsupport::ReadableMarkers(damaged, kValues))
            EXPECT_NE(std::find(read.begin(), read.end(), value), read.end()) << "lost: " << value;
        if (damage.Name == "Utf16" || damage.Name == "StrayByteBeforeASection" || damage.Name == "CountKeyByteChanged" || damage.Name == "NegativeCount" ||
            damage.Name == "RecordsMissingBelowTheCount") {
            EXPECT_EQ(read, kValues);
        }
        const std::vector<std::string> before = PlanNames();

        // The next plan saved, as the event editor saves it.
        dialogs.ClearRecords();
        lessons::AddLessonToDatabase(Plan("Rainbows", {"A prism", "Find the sun"}), kForms);
        ASSERT_TRUE(lessons::WriteLessonDatabase());
        EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged) << "the original was not kept whole";
        EXPECT_EQ(SaidDamaged(dialogs), 0);
        lessons::AddLessonToDatabase(Plan("Clouds", {}), kForms);
        ASSERT_TRUE(lessons::WriteLessonDatabase());
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED2")) << "kept twice";

        // The file written holds every plan read and the new ones, and reads sound.
        std::vector<std::string> expected = before;
        expected.push_back("Rainbows");
        expected.push_back("Clouds");
        LessonDatabase() = {};
        testsupport::ScriptedDialogs quiet;
        lessons::LoadLessonDatabase();
        EXPECT_EQ(quiet.Count(), 0u);
        EXPECT_EQ(PlanNames(), expected);
    }
}

// A NUL inside the second of three plans leaves the first and the
// third whole and the second with everything but the spoiled text.
TEST(DamagedLessonDatabase, ANulInTheSecondPlanLosesOnlyItsOwnLine) {
    DatabaseScope scope;
    std::string bytes = SoundDatabase();
    bytes[bytes.find("Tilt it") + 2] = '\0';
    WriteFile(lessons::LessonDatabasePath(), bytes);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    lessons::LoadLessonDatabase();
    ASSERT_EQ(PlanNames(), (std::vector<std::string>{"Volcanoes", "Tides", "Magnets"}));
    EXPECT_EQ(LessonDatabase().Plans[1].fieldTexts, (std::vector<std::string>{"A bucket of water", ""}));
    EXPECT_EQ(LessonDatabase().Plans[1].captions, (std::vector<std::string>{"Materials:", "Steps:"}));
    EXPECT_EQ(LessonDatabase().Plans[2].fieldTexts, (std::vector<std::string>{"Two bar magnets", "Bring them together"}));
    EXPECT_EQ(dialogs.Last().Text, "The lesson database " + lessons::LessonDatabasePath() +
                                       " is damaged: it holds bytes that are not text.  What could be read was opened: "
                                       "3 of 3 lessons.  When you save, the damaged file is first kept as " +
                                       lessons::LessonDatabasePath() + ".DAMAGED.");
}

// A damaged database whose original cannot be kept (the file is read-only) is not written.
TEST(DamagedLessonDatabase, WhatCannotBeKeptIsNotWritten) {
    DatabaseScope scope;
    const std::string path = lessons::LessonDatabasePath();
    const std::string damaged = SoundDatabase().substr(0, 120);
    WriteFile(path, damaged);
    ::chmod(path.c_str(), 0444);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    lessons::LoadLessonDatabase();
    lessons::AddLessonToDatabase(Plan("Rainbows", {}), kForms);
    EXPECT_FALSE(lessons::WriteLessonDatabase());
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));
    EXPECT_NE(dialogs.Last().Text.find("read-only"), std::string::npos) << dialogs.Last().Text;
}

}  // namespace damaged_lesson_database_test
