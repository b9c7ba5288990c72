#include "data/server_replies.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "fake_http.h"
#include "framework/core/url_opener.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace server_replies_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

class ReplyScope {
public:
    ReplyScope() {
        OpenSetupFile();
        CreateFileIndexes();
        UiPorts().ShowServerMessage = [this](const THTMLMessage& m) { Windows.push_back(m); };
    }
    ~ReplyScope() {
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        UiPorts() = TUiPorts{};
        MainWindowLabels = TMainWindowLabels{};
        LatestVersionNumber = 0;
        DefaultServerChoice = 0;
        LastCallSucceeded = false;
        SelectServer();
    }
    std::vector<THTMLMessage> Windows;
    TempProgramFolder home;
};

struct RecordingOpener : fw::IUrlOpener {
    RecordingOpener() { previous = fw::SetUrlOpener(this); }
    ~RecordingOpener() override { fw::SetUrlOpener(previous); }
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;
    fw::IUrlOpener* previous = nullptr;
};

// A GETENR reply saved over a stored enrolment file holding waiting: one that is taken returns
// its stamp, leaves stored in the file and says nothing; one that is refused keeps the file
// and says only that it could not be read.
void ExpectEnrolmentReply(const std::string& waiting, const std::string& reply, bool accepted,
                          const std::string& stored) {
    ReplyScope scope;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    WriteFile(TempEnrolmentPath(), waiting);
    bool written = !accepted;
    EXPECT_EQ(SaveEnrolmentReply(reply, &written), accepted ? "20261214000100" : "");
    EXPECT_EQ(written, accepted);
    EXPECT_EQ(ReadFile(TempEnrolmentPath()), stored);
    if (accepted) {
        EXPECT_EQ(dialogs.Records().size(), 0u);
    } else {
        ASSERT_EQ(dialogs.Records().size(), 1u);
        EXPECT_EQ(dialogs.Records()[0].Text, kEnrolmentReplyUnreadableText);
    }
}

}  // namespace

TEST(ServerReplies, StatusWordsCountOnlyInsideDataWithALineBreak) {
    ReplyScope scope;
    struct Case {
        std::string reply;
        bool ok;
    };
    const Case cases[] = {
        {"\tSUCCESS\r\n\t", true},
        {"\tSUCCESS\t", false},
        {"SUCCESS\r\n", false},
        {"\tSUCCESS2\n\t", true},
        {"\tdata\rSUCCESS\r\t", true},
        {"\tNOTGOOD\r\nSUCCESS\r\n\t", false},
        {"\tBADACCESS\n\t", false},
        {"\tSUCC\t\tESS\r\n\t", true},  // a line goes on across a closing and an opening TAB
        {"\t SUCCESS\r\n\t", false},
        {"\tSUCCESS\t\r\n", false},  // the break must stand inside the data
        {"\tX\n\rSUCCESS\n\t", true},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplySucceeded(c.reply), c.ok) << testing::PrintToString(c.reply);
        EXPECT_EQ(LastCallSucceeded, c.ok);
    }
}

TEST(ServerReplies, ReadersSayWhatTheStatusWordMeans) {
    ReplyScope scope;
    struct Case {
        void (*reader)(const std::string&);
        std::string reply;
        std::string message;  // "" for none
    };
    const Case cases[] = {
        {HandleActionReply, "\tSUCCESS\r\n\t", "Action with the server was a success."},
        {HandleActionReply, "\tSUCCESS2\r\n\t", ""},
        {HandleActionReply, "\tBADACCESS\r\n\t", "Password is Invalid."},
        {HandleActionReply, "\tNOTGOOD\r\n\t", "Error: Could not process action with server."},
        {HandleActionReply, "", "Error: Could not process action with server."},
        {HandleActionReply, "\tBADACCESS\r\nSUCCESS\r\n\t", "Password is Invalid."},  // the first word decides
        {HandlePostExamReply, "\tSUCCESS2\r\n\t", "Error: Could not post exam."},       // not a word of its own
        {HandlePostExamReply, "\tNOTGOOD\r\nSUCCESS\r\n\t", "Exam has been posted."},
        {HandlePostExamReply, "\tx\r\nSUCCESS\r\n\t", "Exam has been posted."},
        {HandlePostExamReply, "\tBADACCESS\r\n\t", "Password is Invalid."},
        {HandlePostExamReply, "\tNOEXAM\r\n\t", "Error: Could not post exam."},
        {HandlePostExamReply, "", "Error: Could not post exam."},
        {[](const std::string& r) { HandleRegisterReply(r); }, "", "Error trying to register.  Server may be down."},
        {[](const std::string& r) { HandleRegisterReply(r); }, std::string(60, 'x'), ""},
        {[](const std::string& r) { HandleRegisterReply(r); }, "\tSUCCESS2\r\n\t",
         "Error trying to register.  Server may be down."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        testsupport::ScriptedDialogs dialogs;
        if (!c.message.empty()) dialogs.AnswerOk();
        c.reader(c.reply);
        if (c.message.empty()) {
            EXPECT_EQ(dialogs.Count(), 0u);
        } else {
            ASSERT_EQ(dialogs.Count(), 1u);
            EXPECT_EQ(dialogs.Last().Text, c.message);
        }
    }
}

TEST(ServerReplies, RegistrationSetsTheAccountFlags) {
    ReplyScope scope;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    GlobalSetup.WRNI = true;
    EXPECT_TRUE(HandleRegisterReply("\tSUCCESS\r\n\t"));
    EXPECT_TRUE(GlobalSetup.WR);
    EXPECT_FALSE(GlobalSetup.WRNI);
    EXPECT_EQ(dialogs.Last().Text, "You are now registered on-line.");
    EXPECT_FALSE(HandleRegisterReply("\tBADACCESS\r\n\t"));
    EXPECT_FALSE(GlobalSetup.WR);
    // Both were written to the setup file.
    EXPECT_EQ(SetupFile->ReadString("GLOBALSETUP", "WR", "?"), "0");
}

TEST(ServerReplies, MessagesAndCommands) {
    ReplyScope scope;
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        ShowServerReply("\x06SMSG\x07Hi\x07");
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.Last().Text, "Hi");
        EXPECT_TRUE(scope.Windows.empty());
    }
    ShowServerReply("\x07http://example.test/news\r\nNew lessons are ready\x07");
    ASSERT_EQ(scope.Windows.size(), 1u);
    EXPECT_TRUE(scope.Windows[0].LinkVisible);
    EXPECT_EQ(scope.Windows[0].LinkCaption, "http://example.test/news");
    EXPECT_EQ(scope.Windows[0].LinkURL, "http://example.test/news");
    EXPECT_EQ(scope.Windows[0].Text(), "http://example.test/news\r\nNew lessons are ready");

    // Two blocks: the window shows twice, the second time with the lines of both.
    scope.Windows.clear();
    ShowServerReply("\x07Link\nOne\x07 ignored \x07Two\x07");
    ASSERT_EQ(scope.Windows.size(), 2u);
    EXPECT_EQ(scope.Windows[1].Text(), "Link\r\nOne\r\nTwo");
    // A link that is no web address opens nothing.
    EXPECT_EQ(scope.Windows[0].LinkURL, "");

    // An unfinished block still shows.
    scope.Windows.clear();
    ShowServerReply("\x07" "first\r\n\r\nthird");
    ASSERT_EQ(scope.Windows.size(), 1u);
    EXPECT_EQ(scope.Windows[0].Lines, (std::vector<std::string>{"", "", "third"}));

    scope.Windows.clear();
    ShowServerReply("");
    ShowServerReply("\tSUCCESS\r\n\t");
    EXPECT_TRUE(scope.Windows.empty());
}

TEST(ServerReplies, NewVersionNotice) {
    struct Case {
        const char* value;
        bool oldLink;
        const char* label;
    };
    const Case cases[] = {
        {"183", true, "Latest version available is v1.83"},
        {"175", false, "Latest version available is v1.75"},
        {"172", false, ""},
        {"90", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ReplyScope scope;
        ShowServerReply(std::string("\x06LTQV\x07") + c.value + "\x07");
        EXPECT_EQ(LatestVersionNumber, SafeStrToInt(c.value));
        EXPECT_EQ(MainWindowLabels.OldVersionVisible, c.oldLink);
        EXPECT_EQ(MainWindowLabels.LatestVer, c.label);
        EXPECT_EQ(MainWindowLabels.LatestVerVisible, std::string(c.label) != "");
    }
}

TEST(ServerReplies, AccountCommandsStoreTheSettings) {
    ReplyScope scope;
    ShowServerReply("\x06SETLEL\x07 17x\x07\x06" "CLASSID\x07" "99\x07\x06REGMODE\x07YES\x07\x06TURNO\x07\x07");
    EXPECT_EQ(GlobalSetup.LEL, "17");
    EXPECT_EQ(GlobalSetup.CLASSID, 99);
    EXPECT_TRUE(GlobalSetup.WR);
    EXPECT_FALSE(GlobalSetup.Connected);
    EXPECT_EQ(SetupFile->ReadString("GLOBALSETUP", "CLASSID", "?"), "99");
    ShowServerReply("\x06SETDEFSOPT\x07" "5\x07");
    EXPECT_EQ(DefaultServerChoice, 0);  // registered: left alone
    ShowServerReply("\x06REGMODE\x07no\x07\x06SETDEFSOPT\x07" "5\x07");
    EXPECT_EQ(DefaultServerChoice, 5);
}

TEST(ServerReplies, ServerAddressCommandsLastForTheRun) {
    ReplyScope scope;
    ShowServerReply("\x06TEMPHOST\x07http://backup.test\x07\x06SERVERHTTP2\x07/cgi/other.cgi\x07");
    EXPECT_EQ(ServerUrl, "http://backup.test/cgi/other.cgi");
    // Anything but a web address and a script path is ignored.
    ShowServerReply("\x06TEMPHOST\x07" "file:///etc\x07\x06SERVERHTTP2\x07" "evil\x07");
    EXPECT_EQ(ServerUrl, "http://backup.test/cgi/other.cgi");
    EXPECT_EQ(SetupFile->ReadString("GLOBALSETUP", "TEMPHOST", "none"), "none");
}

TEST(ServerReplies, QuestionsArePostedBack) {
    ReplyScope scope;
    datatest::FakeHttp http;
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES);
    dialogs.AnswerText("Room 12");
    dialogs.Cancel();
    ShowServerReply("\x06" "ASKYNQUEST\x07SURV/Do you like it?\x07"
                    "\x06" "ASKQUEST\x07ROOM/Which room?\x07"
                    "\x06" "ASKQUEST\x07ROOM/Which room?\x07"
                    "\x06" "ASKQUEST\x07no slash\x07");
    ASSERT_EQ(http.Posts.size(), 3u);
    EXPECT_NE(http.Posts[0].Data.find("FORMMODE=SURV&"), std::string::npos);
    EXPECT_NE(http.Posts[0].Data.find("&ToSend=YES"), std::string::npos);
    EXPECT_NE(http.Posts[1].Data.find("&ToSend=Room%2012"), std::string::npos);
    EXPECT_NE(http.Posts[2].Data.find("&ToSend=ABORT"), std::string::npos);
    EXPECT_EQ(dialogs.At(0).Text, "Do you like it?");
    EXPECT_EQ(dialogs.At(1).Caption, "?");
    EXPECT_EQ(dialogs.At(1).Text, "Which room?");
}

TEST(ServerReplies, BrowserCommandOpensOnlyWebAddresses) {
    ReplyScope scope;
    RecordingOpener opener;
    ShowServerReply("\x06LOADBROWS\x07https://example.test/a\x07\x06LOADBROWS\x07" "file:///etc/passwd\x07"
                    "\x06LOADBROWS\x07/home/x\x07\x06LOADBROWS\x07mailto:a@b.c\x07");
    EXPECT_EQ(opener.Opened, (std::vector<std::string>{"https://example.test/a"}));
}

TEST(ServerReplies, WindowCommandsWaitForClosedEditors) {
    ReplyScope scope;
    int shared = 0, enrol = 0, exams = 0;
    bool editorOpen = true;
    UiPorts().TestEditorVisible = [&] { return editorOpen; };
    UiPorts().MainWindowVisible = [] { return true; };
    UiPorts().RetrieveSharedFiles = [&] { ++shared; };
    UiPorts().CheckEnrolments = [&] { ++enrol; };
    UiPorts().RetrieveHandedInExams = [&] { ++exams; };
    ShowServerReply("\x06SHAREF\x07\x07\x06" "ENR\x07\x07\x06GEX\x07\x07");
    EXPECT_EQ(shared + enrol + exams, 0);
    editorOpen = false;
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES).Answer(fw::IDYES);
    ShowServerReply("\x06SHAREF\x07\x07\x06" "ENR\x07\x07\x06GEX\x07\x07");
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(enrol, 1);
    EXPECT_EQ(exams, 1);
    EXPECT_EQ(MainWindowLabels.NotebookPage, 1);
    EXPECT_EQ(dialogs.At(1).Text, "Would you like to receive new exams posted by students?");
}

// The reports window holds back the commands that open windows; EDCLASS waits for the gradebook
// editor alone; the backup runs whatever is open; a page is shown only on a visible main window.
TEST(ServerReplies, WhichWindowsHoldACommandBack) {
    ReplyScope scope;
    datatest::FakeHttp http;
    bool testEditor = false, reports = true;
    UiPorts().TestEditorVisible = [&] { return testEditor; };
    UiPorts().ReportsVisible = [&] { return reports; };
    int shared = 0, enrol = 0, exams = 0, backups = 0;
    UiPorts().RetrieveSharedFiles = [&] { ++shared; };
    UiPorts().CheckEnrolments = [&] { ++enrol; };
    UiPorts().RetrieveHandedInExams = [&] { ++exams; };
    UiPorts().StartBackup = [&] { ++backups; };
    testsupport::ScriptedDialogs dialogs;
    ShowServerReply("\x06SHAREF\x07\x07\x06" "ENR\x07\x07\x06GEX\x07\x07\x06RUN1\x07\x07");
    EXPECT_EQ(shared + enrol + exams, 0);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(dialogs.Count(), 0u);

    reports = false;
    testEditor = true;
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    ShowServerReply("\x06" "EDCLASS\x07" "5\x07");
    EXPECT_EQ(dialogs.Count(), 2u);
    EXPECT_EQ(http.Posts.size(), 1u);
    testEditor = false;
    dialogs.Answer(fw::IDYES);
    ShowServerReply("\x06GEX\x07\x07");
    EXPECT_EQ(exams, 1);
    EXPECT_EQ(MainWindowLabels.NotebookPage, 0);  // the main window is hidden
}

TEST(ServerReplies, EditClassUpdatesMatchingClassesAndAnswers) {
    ReplyScope scope;
    datatest::FakeHttp http;
    const std::string classFile = scope.home.File("GBOOKS/MATH.GBK");
    WriteFile(classFile, "[ClassH]\r\nIDNOC=77\r\n\r\n");
    AddIndexEntry(GbooksIndex, scope.home.File("GBOOKS/GONE.GBK"), "Gone", "");
    AddIndexEntry(GbooksIndex, classFile, "Math", "period 2");
    std::vector<std::string> retrieved;
    UiPorts().RetrieveGradebook = [&](const std::string& f, const std::string& n) { retrieved.push_back(f + "|" + n); };
    GlobalSetup.WR = true;

    std::string f, c, n;
    EXPECT_EQ(FindClassByOnlineId(77, f, c, n), 2);
    EXPECT_EQ(c, "period 2");
    EXPECT_EQ(FindClassByOnlineId(78, f, c, n), -1);

    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES).Answer(fw::IDYES);
    ShowServerReply("\x06" "EDCLASS\x07" "5,77,\x07");
    EXPECT_EQ(retrieved, (std::vector<std::string>{classFile + "|Math"}));
    ASSERT_EQ(http.Posts.size(), 1u);
    EXPECT_NE(http.Posts[0].Data.find("FORMMODE=EDCLASS&"), std::string::npos);

    // No to the overwrite question: nothing retrieved, the answer is still posted.
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    ShowServerReply("\x06" "EDCLASS\x07" "77\x07");
    EXPECT_EQ(retrieved.size(), 1u);
    EXPECT_EQ(http.Posts.size(), 2u);

    // No to the first question: nothing at all.
    dialogs.Answer(fw::IDNO);
    ShowServerReply("\x06" "EDCLASS\x07" "77\x07");
    EXPECT_EQ(http.Posts.size(), 2u);
}

TEST(ServerReplies, PayloadReplacesTheFileOnlyWhenWhole) {
    ReplyScope scope;
    const std::string path = scope.home.File("payload.txt");
    EXPECT_TRUE(SaveReplyPayload("\tline 1\r\nline 2\nrest\t", path));
    EXPECT_EQ(ReadFile(path), "line 1\r\nline 2\r\nrest\r\n");
    // Two equal breaks in a row hold an empty line; CR LF and LF CR are one break.
    const std::string breaks = scope.home.File("breaks.txt");
    EXPECT_TRUE(SaveReplyPayload("\tA\r\rB\n\rC\t", breaks));
    EXPECT_EQ(ReadFile(breaks), "A\r\n\r\nB\r\nC\r\n");

    testsupport::ScriptedDialogs dialogs;
    // One opening TAB and no closing one: a cut reply, the old file stays.
    EXPECT_FALSE(SaveReplyPayload("\tnew data\r\nmore", path));
    EXPECT_EQ(ReadFile(path), "line 1\r\nline 2\r\nrest\r\n");
    EXPECT_EQ(dialogs.Count(), 0u);
    // Nothing at all: the old file stays and the teacher is told.
    dialogs.AnswerOk();
    EXPECT_FALSE(SaveReplyPayload("", path));
    EXPECT_EQ(dialogs.Last().Text, "data not retrieved...");
    EXPECT_TRUE(std::filesystem::exists(path));
    // Cut in the middle of the transfer: the client hands over an empty reply.
    const std::string fresh = scope.home.File("fresh.txt");
    dialogs.AnswerOk();
    EXPECT_FALSE(SaveReplyPayload("", fresh));
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST(ServerReplies, AdminDataIsListedOnce) {
    ReplyScope scope;
    SaveAdminDataReply("\tStudent A\r\n\t");
    SaveAdminDataReply("\tStudent B\r\n\t");
    EXPECT_EQ(IndexEntryCount(GbooksIndex), 1);
    std::string f, c, n;
    GetIndexEntry(GbooksIndex, 1, f, c, n);
    EXPECT_EQ(f, AdminDataPath());
    EXPECT_EQ(n, "Administrative Data");
    EXPECT_EQ(ReadFile(AdminDataPath()), "Student B\r\n\r\n");
}

TEST(ServerReplies, HandedInExamsAreAppended) {
    ReplyScope scope;
    SaveHandedInExamsReply("\tEXAM 1\r\nA\r\n\t");
    SaveHandedInExamsReply("\tEXAM 2\r\n\t");
    EXPECT_EQ(ReadFile(TempAnswersPath()), "EXAM 1\r\nA\r\n\r\nEXAM 2\r\n\r\n");
}

TEST(ServerReplies, EnrolmentStampComesFromTheSecondRegion) {
    ReplyScope scope;
    bool stored = false;
    EXPECT_EQ(SaveEnrolmentReply("\t-------------\r\n41\r\nCy Dee\r\ncy@home\r\n\t\t-------------\r\n12-01-2026 10:00\r\n"
                                 "--\r\n\t\t-------------\r\n42\r\nDi Eve\r\ndi@home\r\n2002\r\n\t",
                                 &stored),
              "12-01-2026 10:00");
    EXPECT_TRUE(stored);
    EXPECT_EQ(ReadFile(TempEnrolmentPath()),
              "-------------\r\n41\r\nCy Dee\r\ncy@home\r\n-------------\r\n42\r\nDi Eve\r\ndi@home\r\n2002\r\n\r\n");
    WriteFile(TempEnrolmentPath(), "");
    // No one new: exactly two regions, no closing rest line.
    EXPECT_EQ(SaveEnrolmentReply("\t\t\t20261214000100\r\n\t", &stored), "20261214000100");
    EXPECT_TRUE(stored);
    EXPECT_EQ(ReadFile(TempEnrolmentPath()), "");
}

// Anything but enrolments and their stamp is refused whole: the waiting record and the file
// stay as they were and no stamp comes back. The server's own notice in the reply is shown
// before the refusal.
TEST(ServerReplies, AReplyThatIsNoEnrolmentReplyIsRefused) {
    const std::string waiting = "-------------\r\n41\r\nCy Dee\r\ncy@home\r\n";
    const std::string stamp = "\t\t20261214000100\r\n\t";
    const struct {
        const char* what;
        std::string reply;
        std::string notice;  // the server's message shown first, when the reply holds one
    } replies[] = {
        // Its 0x07 pair makes a message block: the line up to its break is the window's link.
        {"garbage", std::string("\x8f\x07Z\x01\xff\t\x00q\tR\r\n\x06\x07\t\xfe\t", 17),
         std::string("Z\x01\xff\t\x00q\tR", 8)},
        {"text lines outside a record", "\tS1\r\nS2\r\n" + stamp, ""},
        {"a class number that is no number", "\t-------------\r\nxx\r\nCy\r\ncy\r\n" + stamp, ""},
        {"a record cut short", "\t-------------\r\n41\r\n" + stamp, ""},
        {"a stamp of no text", "\t\t\t2026\x01\r\n\t", ""},
        {"a region never closed", "\t-------------\r\n41\r\nCy\r\ncy\r\n\t\t2026121400", ""},
        {"a page of the web server", "<html><body>Internal error</body></html>", ""},
        {"nothing", "", ""},
        {"a notice with a page of the web server",
         "\x07The enrolment list is being rebuilt.\x07<html><body>Internal error</body></html>",
         "The enrolment list is being rebuilt."},
        {"a notice with text outside a record", "\x07Please try again after 6 pm.\x07\tS1\r\n" + stamp,
         "Please try again after 6 pm."},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(r.what);
        ReplyScope scope;
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        // When each message window opens, how many boxes were shown before it.
        std::vector<std::pair<std::string, size_t>> windows;
        UiPorts().ShowServerMessage = [&](const THTMLMessage& m) { windows.emplace_back(m.Text(), dialogs.Count()); };
        WriteFile(TempEnrolmentPath(), waiting);
        bool stored = true;
        EXPECT_EQ(SaveEnrolmentReply(r.reply, &stored), "");
        EXPECT_FALSE(stored);
        EXPECT_EQ(ReadFile(TempEnrolmentPath()), waiting);
        ASSERT_EQ(dialogs.Records().size(), 1u);
        EXPECT_EQ(dialogs.Records()[0].Text, kEnrolmentReplyUnreadableText);
        for (const auto& [text, boxesBefore] : windows) EXPECT_EQ(boxesBefore, 0u) << text;
        // The server's notice opens the one message window; a reply without one opens none.
        ASSERT_EQ(windows.size(), r.notice.empty() ? 0u : 1u);
        if (!r.notice.empty()) {
            EXPECT_EQ(windows[0].first, r.notice);
        }
    }
}

// The time stamp is taken as the server writes it, whatever its form.
TEST(ServerReplies, EnrolmentStampIsTakenWhateverItHolds) {
    const std::string record = "-------------\r\n42\r\nDi Eve\r\ndi@home\r\n2002\r\n";
    for (const std::string& stamp : std::vector<std::string>{"2026-12-14T10:00:00+01:00", "20261214_100000",
                                                              "12/14/2026 10:00 AM", std::string(100, '7'),
                                                              "Mon, 14 Dec 2026 10:00:00 GMT; #3"}) {
        SCOPED_TRACE(stamp);
        ReplyScope scope;
        testsupport::ScriptedDialogs dialogs;
        bool stored = false;
        EXPECT_EQ(SaveEnrolmentReply("\t" + record + "\t\t" + stamp + "\r\n\t", &stored), stamp);
        EXPECT_TRUE(stored);
        EXPECT_EQ(ReadFile(TempEnrolmentPath()), record);
        EXPECT_EQ(dialogs.Count(), 0u);
    }
}

// The data before a reply's first record: empty lines (however they end) are taken, as the
// stored file skips them, and are not stored after the waiting record, whose values they would
// become; a reply of only empty lines brings no one new and keeps the file. Text there, or data
// that holds no enrolment records at all, is refused whole.
TEST(ServerReplies, EnrolmentRepliesWithLinesBeforeTheFirstRecord) {
    const std::string waiting = "-------------\r\n41\r\nCy Dee\r\ncy@home\r\n";
    const std::string record = "-------------\r\n42\r\nDi Eve\r\ndi@home\r\n2002\r\n";
    const std::string stamp = "\t\t20261214000100\r\n\t";
    struct Row {
        const char* what;
        std::string reply;
        bool accepted;
        std::string stored;  // the file afterwards
    } rows[] = {
        {"the record alone", "\t" + record + stamp, true, waiting + record},
        {"an empty line before it", "\t\r\n" + record + stamp, true, waiting + record},
        {"empty lines ended by LF, CR and CR LF", "\t\n\r\r\n" + record + stamp, true, waiting + record},
        {"empty lines and a record in a third region", "\t\r\n\r\n\t\t20261214000100\r\n\t\t" + record + "\t", true,
         waiting + record + "\r\n"},
        {"only empty lines: no one new", "\t\r\n\r\n" + stamp, true, waiting},
        {"a text line before the record", "\tS1\r\n" + record + stamp, false, waiting},
        {"a text line after an empty one", "\t\r\nnotice\r\n" + record + stamp, false, waiting},
        {"an error page as the data", "\t\r\n<html><body>Internal error</body></html>\r\n" + stamp, false, waiting},
        {"an error page with no marks", "<html><body>Internal error</body></html>", false, waiting},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ExpectEnrolmentReply(waiting, r.reply, r.accepted, r.stored);
    }
}

// What a student typed into the on-line enrolment page may hold any control byte but NUL (a
// pasted manual line break, a bell): the reply is taken and the value stored byte for byte,
// beside every other enrollee of the reply. A NUL there, or a class number that is no number,
// still refuses the reply whole.
TEST(ServerReplies, AnEnrolleesValuesMayHoldControlBytes) {
    const std::string waiting = "-------------\r\n41\r\nCy Dee\r\ncy@home\r\n";
    const std::string stamp = "\t\t20261214000100\r\n\t";
    const auto record = [](const std::string& number, const std::string& name, const std::string& mail) {
        return "-------------\r\n" + number + "\r\n" + name + "\r\n" + mail + "\r\n" + name + "\r\n" + mail + "\r\n";
    };
    const std::string bo = record("41", "Bo Chan", "bo@home");
    struct Row {
        std::string what;
        std::string records;
        bool accepted;
    };
    std::vector<Row> rows = {
        {"a name with a pasted manual line break", record("41", "Ann\x0bLee", "ann@home") + bo, true},
        {"a name of a vertical tab alone", record("41", "\x0b", "ann@home") + bo, true},
        {"a NUL in a name", record("41", std::string("Ann\0Lee", 7), "ann@home") + bo, false},
        {"a NUL in the second enrollee's address", bo + record("41", "Ann Lee", std::string("ann@\0home", 9)), false},
        {"a vertical tab in the class number", record("4\x0b" "1", "Ann Lee", "ann@home") + bo, false},
    };
    // Every control byte that is no mark of the reply (TAB) and no line break, in an address.
    for (int c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\r' && c != '\n')
            rows.push_back(
                {"byte " + std::to_string(c), record("41", "Ann Lee", "ann" + std::string(1, char(c)) + "@home") + bo, true});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ExpectEnrolmentReply(waiting, "\t" + r.records + stamp, r.accepted, r.accepted ? waiting + r.records : waiting);
    }
}

// A reply is the server's when it carries at least one of its marks (a data, message or
// command mark) and no byte that is not text. Any other control byte is data a field may hold:
// a student's answer with a pasted manual line break (a vertical tab), a bell or an escape.
TEST(ServerReplies, OnlyTextWithTheServersMarksIsAReply) {
    const std::string handIn = "\t-------------\r\n5\r\nQuiz\r\nAnn Lee\r\nS12\r\n1\r\nAnn Lee\r\n31\r\n"
                               "12-02-2026\r\n14:05:00\r\nQNAME_QN1\r\n ";
    const struct {
        const char* what;
        std::string reply;
        bool accepted;
    } rows[] = {
        {"nothing (a failed post)", "", true},
        {"a status word", "\tSUCCESS\r\n\t", true},
        {"a message", "\x07" "Caf\xe9 closed\r\n\x07", true},
        {"a command", "\x06RUN1\x07\x07", true},
        {"an answer with a pasted manual line break", handIn + "one\x0btwo\r\n\t", true},
        {"an answer of a vertical tab alone", handIn + "\x0b\r\n\t", true},
        {"an escape in a field", "\t\x1b[2J\t", true},
        {"a word without any mark", "SUCCESS", false},
        {"a NUL in a field", std::string("\tSUCC\0ESS\t", 10), false},
        {"a NUL in an answer", handIn + std::string("one\0two\r\n\t", 10), false},
        {"a page of the web server", "<html><body>Internal error</body></html>", false},
        {"a page of the web server with a form feed", "<html>\r\n<body>\x0cInternal error</body>\r\n</html>", false},
    };
    for (const auto& r : rows) EXPECT_EQ(IsServerReplyText(r.reply), r.accepted) << r.what;
    // Every control byte but NUL, as one field's byte.
    for (int c = 1; c < 0x20; ++c)
        EXPECT_TRUE(IsServerReplyText(handIn + std::string(1, static_cast<char>(c)) + "\r\n\t")) << c;
}
}  // namespace server_replies_test
