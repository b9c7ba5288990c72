// Loading and saving the gradebook's class: a never-saved class gets GBOOKS/NAME.CSF and its
// index entry, a taken class name loops on the rename question, the unique name keeps
// counting past NAME400.CSF, the auto-save file, and the server copy (GETGBOOK) fetched from
// the product-server stand-in through the program's HTTP client.
#include "app/http_client_binding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/common_helpers.h"
#include "data/damaged_class.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "framework/core/files.h"
#include "gradebook/class_session.h"
#include "gradebook_fixture.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"

namespace class_session_test {

using namespace gradebook;
using testsupport::ReadFile;

namespace {

std::string ClassKey(const std::string& file, const std::string& section, const std::string& key) {
    data::TMemIniFile store(file);
    return store.ReadString(section, key, "?");
}

// A new class named name, modified as a teacher's typing leaves it.
void NewNamedClass(TClassSession& session, const std::string& name) {
    session.MakeNew();
    session.Class()->CLASSNAME = name;
    data::MarkClassModified(*session.Class());
}

}  // namespace

TEST(ClassSession, LoadsTheLastClassFileOrMakesANewClass) {
    gradebooktest::GradebookHome home;
    const std::string file = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    TClassSession session;
    EXPECT_TRUE(session.Load(file));
    EXPECT_EQ(data::CurrentClassFile, file);
    EXPECT_EQ(session.ClassIndexEntry, 1);
    EXPECT_EQ(session.Class()->CLASSNAME, "Algebra");
    EXPECT_FALSE(session.Class()->Modified);
    // The file is read, not rewritten.
    EXPECT_EQ(ReadFile(file), ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));

    for (const std::string& missing : {std::string(), home.Gbooks("GONE.CSF")}) {
        EXPECT_FALSE(session.Load(missing));
        EXPECT_EQ(data::CurrentClassFile, "UNNAMED_GBOOK");
        EXPECT_EQ(session.ClassIndexEntry, -1);
        const data::gradebooktype& c = *session.Class();
        EXPECT_EQ(c.CLASSNAME, "Put Class Name Here");
        ASSERT_EQ(c.NE, 1);
        EXPECT_EQ(c.AssignmentNames[0], "Assignment");
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Max Points"), "100");
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Test Style"), "Normal");
    }
}

TEST(ClassSession, NeverSavedClassSavesAsNameCsfUnderItsClassName) {
    gradebooktest::GradebookHome home;
    TClassSession session;
    NewNamedClass(session, "Chemistry");
    const TSaveResult r = session.Save();
    EXPECT_TRUE(r.Written);
    EXPECT_TRUE(r.Registered);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(data::CurrentClassFile, home.Gbooks("NAME.CSF"));
    EXPECT_EQ(ClassKey(home.Gbooks("NAME.CSF"), "ClassH", "CLASSNAME"), "Chemistry");
    EXPECT_FALSE(session.Class()->Modified);
    ASSERT_EQ(data::IndexEntryCount(data::GbooksIndex), 1);
    std::string file, comment, name;
    data::GetIndexEntry(data::GbooksIndex, 1, file, comment, name);
    EXPECT_EQ(file, home.Gbooks("NAME.CSF"));
    EXPECT_EQ(name, "Chemistry");
    EXPECT_EQ(session.ClassIndexEntry, 1);
    EXPECT_FALSE(fw::FileExists("UNNAMED_GBOOK"));

    // Renamed and saved again: the same file, the entry follows the name.
    session.Class()->CLASSNAME = "Chemistry II";
    session.Save();
    data::GetIndexEntry(data::GbooksIndex, 1, file, comment, name);
    EXPECT_EQ(name, "Chemistry II");
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 1);

    // The next new class takes the next number.
    NewNamedClass(session, "Physics");
    session.Save();
    EXPECT_EQ(data::CurrentClassFile, home.Gbooks("NAME1.CSF"));
    EXPECT_EQ(session.ClassIndexEntry, 2);
}

TEST(ClassSession, TakenClassNameLoopsOnTheRenameQuestion) {
    gradebooktest::GradebookHome home;
    home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    TClassSession session;
    NewNamedClass(session, "algebra ");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerText("Algebra").AnswerText("Algebra II");
    const TSaveResult r = session.Save();
    EXPECT_TRUE(r.Registered);
    ASSERT_EQ(dialogs.Count(), 2u);
    for (const auto& box : dialogs.Records()) {
        EXPECT_EQ(box.Kind, testsupport::DialogKind::InputQuery);
        EXPECT_EQ(box.Caption, "Class Name");
        EXPECT_EQ(box.Text, "The current class already exists, please rename.");
    }
    EXPECT_EQ(dialogs.At(0).DefaultValue, "algebra ");
    EXPECT_EQ(ClassKey(data::CurrentClassFile, "ClassH", "CLASSNAME"), "Algebra II");
    EXPECT_EQ(data::FindIndexEntryByName(data::GbooksIndex, "Algebra II"), 2);
}

TEST(ClassSession, GivingUpTheRenameLeavesTheFileWrittenButUnregistered) {
    gradebooktest::GradebookHome home;
    home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    TClassSession session;
    NewNamedClass(session, "Algebra");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Cancel().Answer(fw::IDNO).Cancel().Answer(fw::IDYES);
    const TSaveResult r = session.Save();
    EXPECT_TRUE(r.Written);
    EXPECT_FALSE(r.Registered);
    EXPECT_EQ(dialogs.At(1).Text, "Are you sure you want to cancel saving this class?");
    EXPECT_TRUE(fw::FileExists(home.Gbooks("NAME.CSF")));
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 1);
    EXPECT_EQ(session.ClassIndexEntry, -1);
    EXPECT_TRUE(session.Class()->Modified);
}

TEST(ClassSession, UniqueNameKeepsCountingPastName400) {
    gradebooktest::GradebookHome home;
    testsupport::WriteFile(home.Gbooks("NAME.CSF"), "");
    for (int i = 1; i <= 400; ++i) testsupport::WriteFile(home.Gbooks("NAME" + std::to_string(i) + ".CSF"), "");
    TClassSession session;
    NewNamedClass(session, "Crowded");
    EXPECT_TRUE(session.Save().Registered);
    EXPECT_EQ(data::CurrentClassFile, home.Gbooks("NAME401.CSF"));
    EXPECT_EQ(ClassKey(home.Gbooks("NAME401.CSF"), "ClassH", "CLASSNAME"), "Crowded");
    EXPECT_EQ(ReadFile(home.Gbooks("NAME400.CSF")), "");
}

TEST(ClassSession, AutoSaveWritesClassLayoutOnlyForAModifiedClass) {
    gradebooktest::GradebookHome home;
    const std::string file = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    TClassSession session;
    session.Load(file);
    EXPECT_FALSE(session.AutoSave());
    EXPECT_FALSE(fw::FileExists(TClassSession::AutoSavePath()));

    data::StudentAt(*session.Class(), 1)->RawScores[0] = "49";
    data::MarkClassModified(*session.Class());
    EXPECT_TRUE(session.AutoSave());
    EXPECT_EQ(TClassSession::AutoSavePath(), home.home.File("ASAVEGBK.GBK"));
    EXPECT_EQ(ClassKey(TClassSession::AutoSavePath(), "ClassH", "CLASSNAME"), "Algebra");
    EXPECT_EQ(ClassKey(TClassSession::AutoSavePath(), "STUD1", "ES1"), "49");
    EXPECT_EQ(data::CurrentClassFile, file);
    EXPECT_TRUE(session.Class()->Modified);
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 1);
    EXPECT_EQ(ReadFile(file), ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
}

TEST(ClassSession, RetrieveTempNameChangesDotsOnlyInTheFileName) {
    gradebooktest::GradebookHome home;
    const std::string dotted = home.home.File("my.classes/");
    fw::ForceDirectories(dotted);
    const struct {
        std::string file, temp;
    } cases[] = {
        {home.Gbooks("NAME.CSF"), home.Gbooks("NAMEACSFNF")},
        {dotted + "ALG.2.CSF", dotted + "ALGA2ACSFNF"},
        {dotted + "PLAIN", dotted + "PLAINNF"},
    };
    for (const auto& c : cases) EXPECT_EQ(TClassSession::RetrieveTempName(c.file), c.temp) << c.file;
    // A name that is taken gets "N" appended until it is free.
    testsupport::WriteFile(home.Gbooks("NAMEACSFNF"), "x");
    testsupport::WriteFile(home.Gbooks("NAMEACSFNFN"), "x");
    EXPECT_EQ(TClassSession::RetrieveTempName(home.Gbooks("NAME.CSF")), home.Gbooks("NAMEACSFNFNN"));
}

namespace {

// The stand-in on the loopback with the program's HTTP client and a registered account.
struct ServerScope {
    gradebooktest::GradebookHome home;
    testsupport::ProductServer server;
    std::string classFile;
    std::string oldClass;
    std::string oldSetup;
    ServerScope() {
        EXPECT_TRUE(server.Start());
        app::InstallHttpClient();
        data::ServerUrl = server.BaseUrl() + "/cgibin/zo2.cgi";
        data::GlobalSetup.WR = true;
        data::GlobalSetup.WN = "teacher";
        data::FlushGlobalSettings();
        classFile = home.PlaceFixture("algebra.csf", "NAME.CSF", "Algebra");
        oldClass = ReadFile(classFile);
        oldSetup = ReadFile(data::SetupFilePath());
    }
    ~ServerScope() {
        data::SetHttpRequestFactory(nullptr);
        data::UiPorts() = data::TUiPorts{};
        data::SelectServer();
    }
};

// The class as the server keeps it: as the program posted it (ClassToText, which repeats ClassH
// and ClassHeaderFields), with Ann's test raised to 50, a seating chart, and two grade scales.
std::string ServerCopy() {
    auto cls = data::NewClassObject();
    {
        data::TMemIniFile store("");
        store.LoadFromText(ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
        data::LoadClassFile(*cls, store);
    }
    data::StudentAt(*cls, 1)->RawScores[0] = "50";
    data::SChartType chart;
    chart.ChartName = "Room 12";
    chart.StudentsPerSeat = 1;
    chart.ChartSeats.resize(2);
    chart.ChartSeats[0].x = 40;
    chart.ChartSeats[0].SeatSlots = {2};
    chart.ChartSeats[1].x = 120;
    chart.ChartSeats[1].SeatSlots = {1};
    cls->SeatingCharts = {chart};
    data::ScaleSetType server = data::NewGradeScaleSet();
    data::AddGradeScale(server, "Default GradeScale");
    data::AddGradeDescription(server, 1, "P", 50, 0, 0, "", 100, 0);
    data::AddGradeDescription(server, 1, "N", 0, 0, 0, "", 0, 0);
    data::AddGradeScale(server, "Honors GradeScale");
    data::AddGradeDescription(server, 2, "H", 0, 0, 0, "", 100, 0);
    std::swap(server, data::GlobalScales);
    const std::string text = data::ClassToText(*cls);
    std::swap(server, data::GlobalScales);
    return text;
}

// The text form of a class with its second student's section written twice.
std::string TwiceTheSecondStudent(const std::string& text) {
    const size_t from = text.find("[STUD2]"), to = text.find("[GSH]");
    return text.substr(0, to) + text.substr(from, to - from) + text.substr(to);
}

int ScaleNumber(const std::string& name) {
    for (size_t i = 0; i < data::GlobalScales.ScaleNames.size(); ++i)
        if (data::GlobalScales.ScaleNames[i] == name) return static_cast<int>(i) + 1;
    return -1;
}

}  // namespace

TEST(ClassSession, ServerCopyReplacesTheClassKeepingTheOldFileAndMergesScales) {
    ServerScope s;
    s.server.QueueReply("\t" + ServerCopy() + "\t");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    EXPECT_TRUE(TClassSession::RetrieveGradebook(s.classFile, "Algebra"));

    ASSERT_EQ(s.server.RequestCount(), 1u);
    const testsupport::RecordedRequest r = s.server.LastRequest();
    EXPECT_EQ(r.Mode, "GETGBOOK");
    EXPECT_EQ(r.Field("GNUM"), "41");
    EXPECT_EQ(r.Field("WWWNAME"), "teacher");

    EXPECT_EQ(ReadFile(s.classFile + "BAK"), s.oldClass);
    // The class the server handed back in the text form it was posted in is the class file now,
    // in the class file's own form, sound, with its students, scores and seating chart.
    {
        data::TMemIniFile store(s.classFile);
        EXPECT_EQ(store.RepeatedSections(), std::vector<std::string>{});
        const data::TDocumentCheck check = data::CheckDocument(data::TDocumentKind::dkClass, store);
        EXPECT_FALSE(check.Damaged()) << check.Why;
        auto fetched = data::NewClassObject();
        data::LoadClassFile(*fetched, store);
        ASSERT_EQ(data::StudentCount(*fetched), 2);
        EXPECT_EQ(data::StudentAt(*fetched, 1)->RawScores[0], "50");
        EXPECT_EQ(data::GetStudentField(*fetched, 1, 2), "Bo Chan");
        ASSERT_EQ(fetched->SeatingCharts.size(), 1u);
        EXPECT_EQ(fetched->SeatingCharts[0].ChartName, "Room 12");
        ASSERT_EQ(fetched->SeatingCharts[0].ChartSeats.size(), 2u);
        EXPECT_EQ(fetched->SeatingCharts[0].ChartSeats[1].x, 120);
        EXPECT_EQ(fetched->SeatingCharts[0].ChartSeats[1].SeatSlots, std::vector<int32_t>{1});
    }
    EXPECT_FALSE(fw::FileExists(TClassSession::RetrieveTempName(s.classFile)));
    EXPECT_FALSE(fw::FileExists(s.home.Gbooks("NAMEACSFNF")));
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text,
              "The new gradebook data for Algebra has been retrieved.  In case you run into problems, the old data  can "
              "be retrieved in the filename: " + s.classFile + "BAK (just use the Browse button to retrieve this file)");

    // Merged by name: the default scale replaced, the pass/fail scale kept, the new one added,
    // and the setup file holds them.
    const int def = ScaleNumber("Default GradeScale");
    ASSERT_GT(def, 0);
    ASSERT_EQ(data::GlobalScales.Scales[size_t(def - 1)].Steps.size(), 2u);
    EXPECT_EQ(data::GlobalScales.Scales[size_t(def - 1)].Steps[0].Symbol, "P");
    EXPECT_GT(ScaleNumber("Pass/Fail GradeScale"), 0);
    EXPECT_GT(ScaleNumber("Honors GradeScale"), 0);
    EXPECT_NE(ReadFile(data::SetupFilePath()).find("NAM=Honors GradeScale"), std::string::npos);
}

// A class whose file is missing is fetched with no old data to keep: a backup left by an
// earlier retrieval is deleted first and is not named as this class's old data.
TEST(ClassSession, ServerCopyOfAMissingClassFileDeletesAnOlderBackup) {
    ServerScope s;
    s.server.QueueReply("\t" + ServerCopy() + "\t");
    testsupport::WriteFile(s.classFile + "BAK", "[ClassH]\r\nCLASSNAME=Algebra last year\r\n");
    fw::DeleteFile(s.classFile);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    EXPECT_TRUE(TClassSession::RetrieveGradebook(s.classFile, "Algebra"));
    EXPECT_TRUE(fw::FileExists(s.classFile));
    EXPECT_FALSE(fw::FileExists(s.classFile + "BAK"));
    for (size_t i = 0; i < dialogs.Count(); ++i)
        EXPECT_EQ(dialogs.At(i).Text.find("BAK"), std::string::npos) << dialogs.At(i).Text;
}

TEST(ClassSession, FailedServerCopyChangesNoFileAndNoScale) {
    const struct {
        const char* what;
        testsupport::ScriptedReply reply;
    } cases[] = {
        {"cut reply", {"\tCLASSNAME=Half", 200, -1, false}},
        {"no data", {"NOTGOOD", 200, -1, false}},
        {"dropped connection", {"", 200, -1, true}},
        {"cut transfer", {"\t" + ServerCopy() + "\t", 200, 40, false}},
        {"server error", {"", 500, -1, false}},
        {"not a class", {"\tSorry, no gradebook with that number is stored on the server.\t", 200, -1, false}},
        {"other settings text", {"\t[GSH]\r\nNGS=1\r\n[GSH1]\r\nNAM=Stray\r\n\t", 200, -1, false}},
        {"class head without student fields", {"\t[ClassH]\r\nCLASSNAME=X\r\nIDNOC=41\r\nNE=0\r\n\t", 200, -1, false}},
    };
    for (const auto& c : cases) {
        ServerScope s;
        const data::ScaleSetType scalesBefore = data::GlobalScales;
        s.server.QueueReply(c.reply);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_FALSE(TClassSession::RetrieveGradebook(s.classFile, "Algebra")) << c.what;
        EXPECT_EQ(s.server.RequestCount(), 1u) << c.what;
        EXPECT_EQ(ReadFile(s.classFile), s.oldClass) << c.what;
        EXPECT_EQ(ReadFile(data::SetupFilePath()), s.oldSetup) << c.what;
        EXPECT_FALSE(fw::FileExists(s.classFile + "BAK")) << c.what;
        EXPECT_EQ(data::GlobalScales.ScaleNames, scalesBefore.ScaleNames) << c.what;
        EXPECT_FALSE(fw::FileExists(s.home.Gbooks("NAMEACSFNF"))) << c.what;
    }
}

TEST(ClassSession, ServerMessageInPlaceOfTheClassIsToldAndChangesNothing) {
    ServerScope s;
    s.server.QueueReply("\tSorry, no gradebook with that number is stored on the server.\t");
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    EXPECT_FALSE(TClassSession::RetrieveGradebook(s.classFile, "Algebra"));
    EXPECT_EQ(ReadFile(s.classFile), s.oldClass);
    ASSERT_GE(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text,
              "The server did not send a gradebook for Algebra.  Your gradebook on this computer was not changed.");
    for (size_t i = 0; i < dialogs.Count(); ++i)
        EXPECT_EQ(dialogs.At(i).Text.find("has been retrieved"), std::string::npos);
}

// A reply that reads as a class but not as the class it states (fewer students, or more)
// replaces nothing and says so; one holding a NUL is refused as no reply of the server's
// before it is read as a class.
TEST(ClassSession, DamagedServerCopyChangesNothingAndSaysSo) {
    const std::string damaged = "The gradebook the server sent for Algebra is damaged: ",
                      unchanged = ".  Your gradebook on this computer was not changed.";
    std::string fewer = datatest::FourStudentClass(), more = fewer;
    fewer.erase(fewer.find("[STUD4]"));
    more.replace(more.find("NUMST=4\n"), 8, "NUMST=3\n");
    const struct {
        const char* what;
        std::string copy, told;
    } cases[] = {
        {"fewer students than stated", fewer,
         damaged + "it holds fewer students than it says (what could be read: 3 of 4 students)" + unchanged},
        {"more students than stated", more,
         damaged + "it holds more students than it says (what could be read: 4 students (the file says 3))" + unchanged},
        {"a NUL in the third student", datatest::WithNulInThirdStudent(datatest::FourStudentClass()),
         data::kUnreadableReplyText},
        // The text form repeats ClassH and ClassHeaderFields by design; a student twice is damage.
        {"a student's section twice", TwiceTheSecondStudent(ServerCopy()),
         damaged + "it holds the section [STUD2] more than once (what could be read: 2 of 2 students)" + unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerScope s;
        const data::ScaleSetType scalesBefore = data::GlobalScales;
        s.server.QueueReply("\t" + c.copy + "\t");
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_FALSE(TClassSession::RetrieveGradebook(s.classFile, "Algebra"));
        EXPECT_TRUE(ReadFile(s.classFile) == s.oldClass);
        EXPECT_EQ(ReadFile(data::SetupFilePath()), s.oldSetup);
        EXPECT_FALSE(fw::FileExists(s.classFile + "BAK"));
        EXPECT_FALSE(fw::FileExists(TClassSession::RetrieveTempName(s.classFile)));
        EXPECT_EQ(data::GlobalScales.ScaleNames, scalesBefore.ScaleNames);
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.Last().Text, c.told);
    }
}

// The class the gradebook holds is not replaced by the server's copy behind it: the gradebook's
// next save would write its own copy over it. Nothing is asked of the server.
TEST(ClassSession, TheClassOpenInTheGradebookIsNotReplacedByTheServersCopy) {
    ServerScope s;
    data::CurrentClassFile = s.classFile;
    data::UiPorts().GradebookHoldsClass = [] { return true; };
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    EXPECT_FALSE(TClassSession::RetrieveGradebook(s.classFile, "Algebra"));
    data::UiPorts().GradebookHoldsClass = nullptr;
    EXPECT_EQ(s.server.RequestCount(), 0u);
    EXPECT_EQ(ReadFile(s.classFile), s.oldClass);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Could not get the class from the Internet; the class Algebra is open in the "
                                   "gradebook.  Close the gradebook and get it again.");
}

TEST(ClassSession, NoAccountNoRequest) {
    ServerScope s;
    data::GlobalSetup.WR = false;
    testsupport::ScriptedDialogs dialogs;
    EXPECT_FALSE(TClassSession::RetrieveGradebook(s.classFile, "Algebra"));
    EXPECT_EQ(s.server.RequestCount(), 0u);
    EXPECT_EQ(ReadFile(s.classFile), s.oldClass);
}
// A class file that is a symbolic link is saved through the link; a read-only one is left as it
// is, with its mode, and the teacher is told it is read-only.
TEST(ClassSession, SavesThroughALinkAndLeavesAReadOnlyClassAlone) {
    gradebooktest::GradebookHome home;
    const std::string file = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    const std::string elsewhere = home.Gbooks("shared/ALGEBRA.CSF");
    std::filesystem::create_directories(home.Gbooks("shared"));
    std::filesystem::rename(file, elsewhere);
    std::filesystem::create_symlink(elsewhere, file);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    TClassSession session;
    ASSERT_TRUE(session.Load(file));
    session.Class()->CLASSNAME = "Algebra II";
    data::MarkClassModified(*session.Class());
    EXPECT_TRUE(session.Save().Written);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ClassKey(elsewhere, "ClassH", "CLASSNAME"), "Algebra II");

    const std::string before = ReadFile(elsewhere);
    ::chmod(elsewhere.c_str(), 0444);
    session.Class()->CLASSNAME = "Algebra III";
    data::MarkClassModified(*session.Class());
    dialogs.ClearRecords();
    EXPECT_FALSE(session.Save().Written);
    EXPECT_EQ(ReadFile(elsewhere), before);
    struct stat st;
    ASSERT_EQ(::stat(elsewhere.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_NE(dialogs.Last().Text.find("read-only"), std::string::npos) << dialogs.Last().Text;
    EXPECT_TRUE(session.Class()->Modified);  // the change is still there to save elsewhere
    ::chmod(elsewhere.c_str(), 0644);
}

}  // namespace class_session_test
