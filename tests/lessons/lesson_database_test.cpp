// The lesson database file LESSONS.DB in a fresh program folder: loading once, saving only
// after a load, escaped texts, erased stale plans, and the form matching of an import.
#include <gtest/gtest.h>

#include "data/ini_store.h"
#include "lessons/lesson_database.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lesson_database_test {

using lessons::LessonDatabase;
using lessons::LessonDBData;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

struct DatabaseScope {
    TempProgramFolder home;
    DatabaseScope() { LessonDatabase() = {}; }
    ~DatabaseScope() { LessonDatabase() = {}; }
};

lessons::EventData Plan(const std::string& title, std::vector<std::string> texts) {
    lessons::EventData e;
    e.description = title;
    e.hasTime = true;
    e.hour = 9;
    e.minute = 15;
    e.hasDuration = true;
    e.duration = 50;
    e.formIndex = 1;
    e.fieldTexts = std::move(texts);
    return e;
}

const std::vector<lessons::FieldData> kForms = {
    {"Default Lesson Form", {"Lesson Overview:"}},
    {"Lab Form", {"Materials:", "Steps:"}},
};

}  // namespace

TEST(LessonDatabase, NoFileOrNoPlansLoadEmptyAndSavingBeforeLoadingWritesNothing) {
    DatabaseScope scope;
    lessons::SaveLessonDatabase();
    EXPECT_FALSE(testsupport::FileExists(lessons::LessonDatabasePath()));

    lessons::LoadLessonDatabase();
    EXPECT_TRUE(LessonDatabase().Loaded);
    EXPECT_TRUE(LessonDatabase().Plans.empty());
    // Neither the load nor a save with nothing changed creates the file.
    lessons::SaveLessonDatabase();
    EXPECT_FALSE(testsupport::FileExists(lessons::LessonDatabasePath()));
    EXPECT_FALSE(LessonDatabase().Loaded);
    WriteFile(lessons::LessonDatabasePath(), "[L]\r\nN=0\r\n");
    lessons::LoadLessonDatabase();
    EXPECT_TRUE(LessonDatabase().Plans.empty());
}

TEST(LessonDatabase, PlansWithLineBreaksReloadEqualAndLoadRunsOnce) {
    DatabaseScope scope;
    lessons::LoadLessonDatabase();
    lessons::AddLessonToDatabase(Plan("Volcanoes", {"{\\rtf1 lava\\par\r\nash}", "plain\r\ntext = & more"}), kForms);
    lessons::AddLessonToDatabase(Plan("Tides", {}), kForms);
    const std::vector<LessonDBData> written = LessonDatabase().Plans;
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].captions, (std::vector<std::string>{"Materials:", "Steps:"}));
    lessons::SaveLessonDatabase();
    EXPECT_TRUE(LessonDatabase().Plans.empty());

    // Every value stays on its own line of the file.
    const std::string bytes = ReadFile(lessons::LessonDatabasePath());
    EXPECT_NE(bytes.find("FDB1=plain~!~@!a1~text = & more\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("[L0]\r\nA=Volcanoes\r\nB=1\r\nC=9\r\nD=15\r\nE=1\r\nF=50\r\nG=1\r\nNF=2\r\nFDA0=Materials:\r\n"),
              std::string::npos)
        << bytes;

    lessons::LoadLessonDatabase();
    EXPECT_EQ(LessonDatabase().Plans, written);
    // A second load keeps what is in memory.
    lessons::DeleteLessonFromDatabase(0);
    lessons::LoadLessonDatabase();
    EXPECT_EQ(LessonDatabase().Plans.size(), 1u);
}

// The file is updated in place: a deleted plan, and a field of a plan that now has fewer,
// stay past their counts (N, NF), which alone bound the reading.
TEST(LessonDatabase, DeletedPlansStayPastTheCountAndOtherSectionsStay) {
    DatabaseScope scope;
    WriteFile(lessons::LessonDatabasePath(),
              "[Notes]\r\nkeep=1\r\n[L]\r\nN=2\r\n[L0]\r\nA=One\r\nNF=1\r\nFDA0=Cap\r\nFDB0=Text\r\n"
              "[L1]\r\nA=Two\r\nNF=0\r\n");
    lessons::LoadLessonDatabase();
    ASSERT_EQ(LessonDatabase().Plans.size(), 2u);
    EXPECT_EQ(LessonDatabase().Plans[0].fieldTexts, std::vector<std::string>{"Text"});
    lessons::DeleteLessonFromDatabase(0);
    lessons::DeleteLessonFromDatabase(5);   // outside the list: nothing
    lessons::DeleteLessonFromDatabase(-1);
    lessons::SaveLessonDatabase();
    data::TMemIniFile store(lessons::LessonDatabasePath());
    std::vector<std::string> sections;
    store.ReadSections(sections);
    EXPECT_EQ(sections, (std::vector<std::string>{"Notes", "L", "L0", "L1"}));
    EXPECT_EQ(store.ReadString("L", "N", ""), "1");
    EXPECT_EQ(store.ReadString("L0", "A", ""), "Two");
    EXPECT_EQ(store.ReadString("L0", "NF", ""), "0");
    EXPECT_EQ(store.ReadString("L0", "FDB0", "gone"), "Text");
    testsupport::ScriptedDialogs dialogs;
    lessons::LoadLessonDatabase();
    ASSERT_EQ(LessonDatabase().Plans.size(), 1u);
    EXPECT_EQ(LessonDatabase().Plans[0].name, "Two");
    EXPECT_TRUE(LessonDatabase().Plans[0].fieldTexts.empty());
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST(LessonDatabase, DamagedCountsReadSafely) {
    DatabaseScope scope;
    WriteFile(lessons::LessonDatabasePath(), "[L]\r\nN=999999999\r\n[L0]\r\nA=Only\r\nNF=2147483647\r\nC=x\r\n");
    lessons::LoadLessonDatabase();
    ASSERT_LE(LessonDatabase().Plans.size(), 2u);
    EXPECT_EQ(LessonDatabase().Plans[0].name, "Only");
    EXPECT_EQ(LessonDatabase().Plans[0].hour, 0);
    EXPECT_LE(LessonDatabase().Plans[0].fieldTexts.size(), 8u);
}

TEST(LessonDatabase, FormsMatchOnTheirExactCaptionList) {
    EXPECT_EQ(lessons::FindFormWithCaptions(kForms, {"Lesson Overview:"}), 0);
    EXPECT_EQ(lessons::FindFormWithCaptions(kForms, {"Materials:", "Steps:"}), 1);
    EXPECT_EQ(lessons::FindFormWithCaptions(kForms, {"materials:", "Steps:"}), -1);
    EXPECT_EQ(lessons::FindFormWithCaptions(kForms, {"Materials:"}), -1);
}
}  // namespace lesson_database_test
