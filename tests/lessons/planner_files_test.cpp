// The planner file, the forms file FDATA.TST and the LESSONS index, read and written in a
// fresh program folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/ini_store.h"
#include "data/setup_file.h"
#include "lessons/planner_data.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace planner_files_test {

using lessons::EventData;
using lessons::TPlannerData;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

// A program folder with the setup file and the document indexes open.
class PlannerFiles : public ::testing::Test {
protected:
    PlannerFiles() {
        data::OpenSetupFile();
        data::CreateFileIndexes();
    }
    ~PlannerFiles() override { data::SetupFile.reset(); }

    std::vector<std::string> Sections(const std::string& path) {
        data::TMemIniFile store(path);
        std::vector<std::string> names;
        store.ReadSections(names);
        return names;
    }
    std::vector<std::string> Keys(const std::string& path, const std::string& section) {
        data::TMemIniFile store(path);
        std::vector<std::string> keys;
        store.ReadSection(section, keys);
        return keys;
    }

    TempProgramFolder home;
};

EventData Lesson(const std::string& date, const std::string& title, int texts) {
    EventData e;
    e.date = date;
    e.month = std::stoi(date.substr(0, 2));
    e.day = std::stoi(date.substr(3, 2));
    e.year = std::stoi(date.substr(6));
    e.description = title;
    for (int i = 1; i <= texts; ++i) e.fieldTexts.push_back("{\\rtf1 field " + std::to_string(i) + "\\par\r\nnext}");
    return e;
}

EventData TimedLesson(const std::string& date, const std::string& title, int hour) {
    EventData e = Lesson(date, title, 11);
    e.hasTime = true;
    e.hour = hour;
    return e;
}

}  // namespace

TEST_F(PlannerFiles, EmptyPlannerSavesThreeKeysAndReloadsEmpty) {
    TPlannerData p;
    p.NewPlanner();
    p.LessonName = "Spring Term";
    p.SavePlanner();
    EXPECT_EQ(p.FilePath, home.File("LESSONS/SPRINGTERM.LSN"));
    EXPECT_EQ(ReadFile(p.FilePath), "[Lesson]\r\nNumL=0\r\nCNAME=\r\nLNAME=Spring Term\r\n\r\n");
    EXPECT_FALSE(p.IsModified());

    TPlannerData q;
    q.NewPlanner();
    ASSERT_TRUE(q.LoadPlanner(p.FilePath, 1, true, false));
    EXPECT_TRUE(q.Events.empty());
    EXPECT_EQ(q.LessonName, "Spring Term");
    EXPECT_FALSE(q.IsModified());
}

TEST_F(PlannerFiles, SavingANewPlannerTwiceRegistersItOnce) {
    data::AddIndexEntry(data::LessonsIndex, home.File("LESSONS/OTHER.LSN"), "Other", "");
    TPlannerData p;
    p.NewPlanner();
    p.LessonName = "Biology";
    p.SavePlanner();
    p.LessonName = "Biology Labs";
    p.Events.push_back(Lesson("04-02-2027", "Cells", 11));
    p.SavePlanner();
    ASSERT_EQ(data::IndexEntryCount(data::LessonsIndex), 2);
    EXPECT_EQ(p.IndexEntry, 2);
    std::string file, comment, name;
    data::GetIndexEntry(data::LessonsIndex, 2, file, comment, name);
    EXPECT_EQ(file, home.File("LESSONS/BIOLOGY.LSN"));
    EXPECT_EQ(name, "Biology Labs");
    EXPECT_EQ(comment, "");
    EXPECT_EQ(file, p.FilePath);
}

TEST_F(PlannerFiles, LessonsAndFormsReloadEqual) {
    TPlannerData p;
    p.NewPlanner();
    p.LessonName = "History";
    p.Forms.push_back({"Lab Form", {"Materials:", "Steps:\r\n(in order)"}});
    EventData a = Lesson("05-20-2027", "Timed = & lab", 2);
    a.description += "\r\nsecond line";
    a.hasTime = true;
    a.hour = 23;
    a.minute = 30;
    a.hasDuration = true;
    a.duration = 60;
    a.shared = true;
    a.formIndex = 1;
    p.Events = {Lesson("05-20-2027", "Untimed", 11), a, Lesson("01-02-2028", "Caf\xE9 \x80", 11)};
    p.SavePlanner();

    TPlannerData q;
    q.NewPlanner();
    ASSERT_TRUE(q.LoadPlanner(p.FilePath, p.IndexEntry, false, false));
    EXPECT_EQ(q.Forms, p.Forms);
    EXPECT_EQ(q.Events, p.Events);
    const auto lines = ReadFile(p.FilePath);
    EXPECT_NE(lines.find("[Lesson2]\r\nDate=05-20-2027\r\nDesc=Timed = & lab~!~@!a1~second line\r\nHasT=1\r\nHasTH=23\r\nHasTM=30\r\nHasD=1\r\n"
                         "HasDM=60\r\nSHARELP=1\r\nFRECN=1\r\nFREC1={\\rtf1 field 1\\par~!~@!a1~next}\r\n"),
              std::string::npos)
        << lines;
}

// Every write starts from the file without its planner or forms sections.
// A planner saved with fewer lessons leaves the old ones past NumL, which alone bounds the
// reading; the forms file is written whole.
TEST_F(PlannerFiles, RewritesLeaveOldLessonsPastTheCountAndNoStaleForms) {
    TPlannerData p;
    p.NewPlanner();
    p.LessonName = "Chemistry";
    p.Forms.push_back({"Lab", {"A", "B", "C"}});
    p.Forms.push_back({"Quiz", {"Q"}});
    p.Events = {Lesson("02-01-2027", "one", 11), Lesson("02-02-2027", "two", 11), Lesson("02-03-2027", "three", 11)};
    p.SavePlanner();
    p.Events.resize(1);
    p.Events[0].formIndex = 2;
    p.Events[0].fieldTexts.resize(1);
    p.Forms.pop_back();
    p.Forms[1].captions.resize(1);
    // The new forms list no longer has form 2, so the lesson reads back as form 0.
    p.SavePlanner();
    EXPECT_EQ(Sections(p.FilePath), (std::vector<std::string>{"Lesson", "Lesson1", "Lesson2", "Lesson3"}));
    EXPECT_NE(ReadFile(p.FilePath).find("NumL=1\r\n"), std::string::npos);
    TPlannerData back;
    back.NewPlanner();
    ASSERT_TRUE(back.LoadPlanner(p.FilePath, -1, false, true));
    ASSERT_EQ(back.Events.size(), 1u);
    EXPECT_EQ(back.Events[0].description, "one");
    const std::string forms = home.File("FDATA.TST");
    EXPECT_EQ(Sections(forms), (std::vector<std::string>{"Forms", "Forms1", "Forms2"}));
    EXPECT_EQ(Keys(forms, "Forms2"), (std::vector<std::string>{"FNAME", "NITEMS", "CAP1"}));
}

TEST_F(PlannerFiles, ClassNameFollowsTheClassListAndAnUnknownOneIsKept) {
    data::AddIndexEntry(data::GbooksIndex, home.File("GBOOKS/P1.CSF"), "Period 1", "");
    data::AddIndexEntry(data::GbooksIndex, home.File("GBOOKS/P2.CSF"), "Period 2", "");
    WriteFile(home.File("LESSONS/A.LSN"), "[Lesson]\r\nNumL=0\r\nCNAME=Period 2\r\nLNAME=A\r\n");
    WriteFile(home.File("LESSONS/B.LSN"), "[Lesson]\r\nNumL=0\r\nCNAME=Old Class\r\nLNAME=B\r\n");
    std::vector<std::string> attached;

    TPlannerData a;
    a.NewPlanner();
    a.OnLoadClass = [&](const std::string& f) { attached.push_back(f); };
    WriteFile(home.File("GBOOKS/P2.CSF"), "[Class]\r\n");
    ASSERT_TRUE(a.LoadPlanner(home.File("LESSONS/A.LSN"), -1, true, false));
    EXPECT_EQ(a.ClassIndex(), 2);
    EXPECT_EQ(attached, (std::vector<std::string>{home.File("GBOOKS/P2.CSF")}));
    a.SetClassIndex(1);
    EXPECT_TRUE(a.IsModified());
    a.SavePlanner();
    EXPECT_NE(ReadFile(home.File("LESSONS/A.LSN")).find("CNAME=Period 1\r\n"), std::string::npos);

    TPlannerData b;
    b.NewPlanner();
    ASSERT_TRUE(b.LoadPlanner(home.File("LESSONS/B.LSN"), -1, true, false));
    EXPECT_EQ(b.ClassIndex(), 0);
    EXPECT_FALSE(b.IsModified());
    b.SavePlanner();
    EXPECT_NE(ReadFile(home.File("LESSONS/B.LSN")).find("CNAME=Old Class\r\n"), std::string::npos);
    // Once the teacher picks "No Class" the planner belongs to none.
    b.SetClassIndex(0);
    EXPECT_TRUE(b.IsModified());
    b.SavePlanner();
    EXPECT_NE(ReadFile(home.File("LESSONS/B.LSN")).find("CNAME=\r\n"), std::string::npos);
}

TEST_F(PlannerFiles, FormsFileWithOnlyTheDefaultFormLoadsTheBuiltInForm) {
    WriteFile(home.File("FDATA.TST"), "[Forms]\r\nNumF=1\r\n[Forms1]\r\nFNAME=Edited\r\nNITEMS=1\r\nCAP1=Mine\r\n"
                                      "[Forms2]\r\nFNAME=Left over\r\nNITEMS=1\r\nCAP1=x\r\n");
    TPlannerData p;
    p.LoadForms();
    TPlannerData builtIn;
    builtIn.MakeDefaultForm();
    ASSERT_EQ(p.Forms.size(), 1u);
    EXPECT_EQ(p.Forms, builtIn.Forms);
    EXPECT_EQ(p.Forms[0].name, "Default Lesson Form");
    ASSERT_EQ(p.Forms[0].captions.size(), 11u);
    EXPECT_EQ(p.Forms[0].captions[0], "Lesson Overview:");
    EXPECT_EQ(p.Forms[0].captions[10], "Evaluation Methods:");

    WriteFile(home.File("FDATA.TST"), "[Forms]\r\nNumF=3\r\n[Forms2]\r\nNITEMS=2\r\nCAP1=One\r\n[Forms3]\r\nFNAME=Lab\r\n");
    p.LoadForms();
    ASSERT_EQ(p.Forms.size(), 3u);
    EXPECT_EQ(p.Forms[1], (lessons::FieldData{"No Name", {"One", ""}}));
    EXPECT_EQ(p.Forms[2], (lessons::FieldData{"Lab", {}}));
}

TEST_F(PlannerFiles, DamagedValuesReadSafely) {
    WriteFile(home.File("LESSONS/D.LSN"),
              "[Lesson]\r\nNumL=3\r\n[Lesson1]\r\nDate=not a date\r\nDesc=Bad\r\nFRECN=9\r\nFREC1=kept\r\n"
              "[Lesson2]\r\nDate=02-30-2027\r\nFRECN=-1\r\nHasT=x\r\n[Lesson3]\r\nDate=03-01-2027\r\n");
    TPlannerData p;
    p.NewPlanner();
    ASSERT_TRUE(p.LoadPlanner(home.File("LESSONS/D.LSN"), -1, false, false));
    ASSERT_EQ(p.Events.size(), 3u);
    EXPECT_EQ(p.LessonName, "LESSONNONAME");
    EXPECT_EQ(p.Events[0].formIndex, 0);
    EXPECT_EQ(p.Events[0].fieldTexts.size(), 11u);
    EXPECT_EQ(p.Events[0].fieldTexts[0], "kept");
    EXPECT_EQ(p.Events[0].month, 0);
    EXPECT_EQ(p.Events[0].date, "not a date");
    EXPECT_EQ(p.Events[1].day, 0);
    EXPECT_FALSE(p.Events[1].hasTime);
    EXPECT_EQ(p.Events[2].month, 3);

    WriteFile(home.File("LESSONS/HUGE.LSN"), "[Lesson]\r\nNumL=2000000000\r\n[Lesson1]\r\nDesc=only\r\n");
    ASSERT_TRUE(p.LoadPlanner(home.File("LESSONS/HUGE.LSN"), -1, false, false));
    EXPECT_LE(p.Events.size(), 2u);
}

TEST_F(PlannerFiles, MissingFileIsReportedAndMarksTheLoadFailed) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    TPlannerData p;
    p.NewPlanner();
    EXPECT_FALSE(p.LoadPlanner(home.File("LESSONS/GONE.LSN"), 3, true, false));
    EXPECT_TRUE(p.LoadFailed);
    EXPECT_EQ(dialogs.Last().Text, "Could not find file on disk [" + home.File("LESSONS/GONE.LSN") + "]");
}

TEST_F(PlannerFiles, AppendAddsAnotherPlannersLessonsInDayOrder) {
    WriteFile(home.File("LESSONS/X.LSN"), "[Lesson]\r\nNumL=1\r\nLNAME=X\r\nCNAME=Other\r\n[Lesson1]\r\nDate=03-01-2027\r\n"
                                          "Desc=Morning\r\nHasT=1\r\nHasTH=8\r\n");
    TPlannerData p;
    p.NewPlanner();
    p.LessonName = "Mine";
    p.Events = {TimedLesson("03-01-2027", "Noon", 12)};
    p.AppendPlannerFile(home.File("LESSONS/X.LSN"));
    p.AppendPlannerFile(home.File("LESSONS/MISSING.LSN"));
    ASSERT_EQ(p.Events.size(), 2u);
    EXPECT_EQ(p.Events[0].description, "Morning");
    EXPECT_EQ(p.Events[1].description, "Noon");
    EXPECT_EQ(p.LessonName, "Mine");
    EXPECT_EQ(p.SelectedClassName(), "");
}

TEST_F(PlannerFiles, ChangeCheckSeesEveryKindOfEdit) {
    TPlannerData p;
    p.NewPlanner();
    p.Events = {Lesson("06-01-2027", "Plan", 11)};
    p.TakeSnapshot();
    EXPECT_FALSE(p.IsModified());
    struct Edit {
        const char* what;
        std::function<void(TPlannerData&)> apply;
    };
    const std::vector<Edit> edits = {
        {"name", [](TPlannerData& d) { d.LessonName = "Renamed"; }},
        {"lesson added", [](TPlannerData& d) { d.Events.push_back(d.Events[0]); }},
        {"field text", [](TPlannerData& d) { d.Events[0].fieldTexts[3] += "x"; }},
        {"minute", [](TPlannerData& d) { d.Events[0].minute = 1; }},
        {"form caption", [](TPlannerData& d) { d.AddFormCaption(0, "Extra"); }},
        {"form added", [](TPlannerData& d) { d.Forms.push_back({"New", {"Description"}}); }},
    };
    for (const Edit& e : edits) {
        TPlannerData copy = p;
        e.apply(copy);
        EXPECT_TRUE(copy.IsModified()) << e.what;
    }
    TPlannerData copy = p;
    copy.AddFormCaption(5, "nowhere");
    EXPECT_FALSE(copy.IsModified());
}

// Python's configparser (cp1252, interpolation off) as another program reading and writing
// planner files.
class PlannerFilesInterop : public PlannerFiles {};

TEST_F(PlannerFilesInterop, ConfigparserReadsAndWritesPlannerFiles) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TPlannerData p;
    p.NewPlanner();
    p.LessonName = "Caf\xE9 plans";
    p.Events = {TimedLesson("09-07-2027", "50% = half & more", 14)};
    p.SavePlanner();

    // Python reads what we write (cp1252, interpolation off) and writes it back changed.
    const std::string script = home.File("planner.py");
    WriteFile(script,
              "import configparser, sys\n"
              "c = configparser.ConfigParser(interpolation=None)\n"
              "c.optionxform = str\n"
              "c.read(sys.argv[1], encoding='cp1252')\n"
              "l = c['Lesson1']\n"
              "out = [c['Lesson']['LNAME'], c['Lesson']['NumL'], l['Desc'], l['HasTH'], l['FREC11']]\n"
              "sys.stdout.buffer.write('|'.join(out).encode('cp1252'))\n"
              "c['Lesson']['NumL'] = '2'\n"
              "c['Lesson2'] = {'Date': '09-08-2027', 'Desc': 'Added by Python \\u20ac', 'HasT': '1', 'HasTH': '7',\n"
              "                'HasTM': '45', 'FRECN': '0', 'FREC2': 'two~!~@!a1~lines'}\n"
              "with open(sys.argv[1], 'w', encoding='cp1252') as f:\n"
              "    c.write(f, space_around_delimiters=False)\n");
    EXPECT_EQ(testsupport::RunCapture("python3 '" + script + "' '" + p.FilePath + "'"),
              "Caf\xE9 plans|1|50% = half & more|14|{\\rtf1 field 11\\par~!~@!a1~next}");

    TPlannerData q;
    q.NewPlanner();
    ASSERT_TRUE(q.LoadPlanner(p.FilePath, p.IndexEntry, false, false));
    ASSERT_EQ(q.Events.size(), 2u);
    EXPECT_EQ(q.Events[0], p.Events[0]);
    EXPECT_EQ(q.Events[1].description, "Added by Python \x80");
    EXPECT_EQ(q.Events[1].hour, 7);
    EXPECT_EQ(q.Events[1].minute, 45);
    EXPECT_EQ(q.Events[1].day, 8);
    EXPECT_EQ(q.Events[1].fieldTexts[1], "two\r\nlines");
    EXPECT_EQ(q.LessonName, "Caf\xE9 plans");
}
}  // namespace planner_files_test
