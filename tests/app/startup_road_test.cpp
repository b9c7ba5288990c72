// The program's start-up end to end: the start-up windows in their order, the on-line
// start-up on the hidden test editor, the silent STARTUP request and what its reply does, and
// the network failure messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "app/app_road.h"
#include "controls/notebook.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "exams/edit_test.h"
#include "exams/import_rtf.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/random.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "lessons/lessons_import.h"
#include "net/net_test_util.h"
#include "shell/main_window.h"
#include "support/commands.h"

namespace startup_road_test {

using approad::AppRoad;
using testsupport::ReplyMessage;

namespace {

const char* const kBackupNever = "You have never created a backup file.  Would you like to backup your data?";

// What Random(n) gives for a seed: the generator steps once, then takes the high word of the
// product.
int32_t RandomFromSeed(uint32_t seed, int32_t n) {
    const uint32_t next = seed * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(next) * static_cast<uint32_t>(n)) >> 32);
}

// The first seed from start whose Random(n) is (or is not) value.
uint32_t SeedWhere(int32_t n, int32_t value, bool equal) {
    for (uint32_t s = 1;; ++s)
        if ((RandomFromSeed(s, n) == value) == equal) return s;
}

class StartupRoad : public AppRoad {
protected:
    // A registered teacher: the account of the examples, a backup made today.
    void Registered() {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "P=W");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(0));
    }
};

}  // namespace

TEST_F(StartupRoad, CreatesTheStartupWindowsInTheirOrder) {
    Run([&] {
        CancelAccountForm();
        // Each window with its caption (none where the window sets its own or has none).
        const std::vector<std::pair<std::string, const char*>> expected = {
            {"TTheMainForm", "Tallibar (October 2000)"}, {"TEditTest", nullptr}, {"TSelectTest", "Open Test"},
            {"TEditQuestion", "Question"}, {"TEditSection", "Edit Section Information"},
            {"TTestConfig", "Test Options"}, {"TOnlineOptions", "Registration"},
            {"TImportSections", "Import Sections"}, {"TSelectExam", "Select EXAM To Review Grades"},
            {"TEditExam", "Grade Exam Question"}, {"TRandomizeForm", "Randomize Questions"},
            {"TStudentEditor", "Grade Book"}, {"TPostExams", "Post Exams"}, {"TReportsForm", "Reports"},
            {"TSelectReport", "Select File"}, {"TSendEmailForm", nullptr}, {"TConfirm", nullptr},
            {"TSelectClasses", "Select Classes"}, {"TPostExamsResults", "Result of Posting Exam"},
            {"TStatusDialog", nullptr}, {"TEnroll", "Select Students to Enroll"}, {"TLessons", "Lesson Planner"},
            {"TLessonsObj", "Lesson Planner: Edit Event"}, {"TLessonForms", "Edit Lesson Forms"},
            {"TRestoreForm", "Transfer Files From Server"},
            {"TDriverSetup", "Import/Export Class Data Driver Setup"}, {"TPassForm", "Encryption Password"},
            {"TImportRTF", "Import a Word Document"}, {"TTeamMgm", "Team Management"},
            {"TQuestionsNotGraded", "Questions Not Graded Yet"}, {"TEditMemos", nullptr},
            {"TGenNotesForm", "General Comments"}, {"TDupeStudForm", "Add Student?"},
            {"TSendFileForm", "Send File to Another Teacher!!!!"}, {"TShareFilesForm", "Retrieve Sent Files!!"},
            {"TSChartForm", "Seating Chart"}, {"TSChartLayout", "Seating Chart Layout"},
            {"TSChartReseat", "Change Seating Positions"}, {"TSChartOptions", "Chart Options"},
            {"TSChartQuery", "Seating Chart"}, {"TWordEdit", "Word Edit"}, {"TLessonsImport", nullptr}};
        std::vector<fw::TCustomForm*> created;
        // The windows the application owns (a control's own drop-down windows are not among them).
        for (int i = 0; i < fw::Screen->FormCount(); ++i)
            if (fw::Screen->Forms(i)->Owner() == fw::Application) created.push_back(fw::Screen->Forms(i));
        ASSERT_EQ(created.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(created[i]->ClassName(), expected[i].first) << i;
            if (expected[i].second) EXPECT_EQ(created[i]->Caption(), expected[i].second) << expected[i].first;
        }
        EXPECT_FALSE(exams::EditTest->Visible());
        // The main window's own texts and its pages.
        shell::TTheMainForm& main = *shell::TheMainForm;
        EXPECT_EQ(main.ProgramCaption->Caption(), "Tallibar (v1.72 released on 10-09-2000)");
        EXPECT_EQ(main.SchoolNameC->Caption(), "Free Public Release");
        EXPECT_EQ(main.BackupName->Text(), "Backup " + fw::DateToStr(fw::Date()));
        std::vector<std::string> pages;
        for (int i = 0; i < main.UiNotebook1->GetPageCount(); ++i) pages.push_back(main.UiNotebook1->GetPage(i)->Caption());
        EXPECT_EQ(pages, (std::vector<std::string>{"Exams", "Graded Exams", "Class/Gradebook", "Reports", "Support",
                                                   "Lessons/Calendar", "Server/Backup", "Custom", "E-Gift",
                                                   "Logon Info"}));
        FinishStartup();
        CloseMainWindow();
    });
}

TEST_F(StartupRoad, PostsOneStartupRequestAfterEveryWindowExists) {
    Registered();
    Setting("LEL", "-1");
    Run([&] {
        // The loop runs with every start-up window made, and nothing has been posted yet.
        EXPECT_NE(lessons::LessonsImport, nullptr);
        EXPECT_EQ(Server.RequestCount(), 0u);
        Advance(1000);
        EXPECT_TRUE(exams::EditTest->Timer2->Enabled());
        EXPECT_EQ(Server.RequestCount(), 0u);
        Advance(1000);
        EXPECT_FALSE(exams::EditTest->Timer2->Enabled());
        // However long the program runs, the request goes once.
        for (int i = 0; i < 10; ++i) Advance(1000);
        ASSERT_EQ(Server.RequestCount(), 1u);
        const testsupport::RecordedRequest r = Server.RequestAt(0);
        EXPECT_EQ(r.Target, "/cgibin/zo2.cgi");
        EXPECT_EQ(data::ServerAuthFields(), "VER=1.72&WWWNAME=JOHN%20DOE&WWWPASSWORD=P%05W&CLASSI=17");
        EXPECT_EQ(r.Body, "FORMMODE=STARTUP&LELNUM=-1&VER=1.72&WWWNAME=JOHN%20DOE&WWWPASSWORD=P%05W&CLASSI=17");
        EXPECT_EQ(exams::EditTest->Caption(), "Edit Test - No Name");
        EXPECT_TRUE(Urls.Opened.empty());
        CloseMainWindow();
    });
    EXPECT_EQ(Dialogs.Count(), 0u);
}

// The last retrieved exam record goes as a whole number; text that is none goes as 0.
class StartupLel : public StartupRoad, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(StartupLel, SendsLelAsWholeNumber) {
    Registered();
    Setting("LEL", GetParam().first);
    Run([&] {
        FinishStartup();
        ASSERT_EQ(Server.RequestCount(), 1u);
        EXPECT_EQ(Server.RequestAt(0).Body,
                  std::string("FORMMODE=STARTUP&LELNUM=") + GetParam().second + "&" + data::ServerAuthFields());
        CloseMainWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Values, StartupLel,
                         ::testing::Values(std::make_pair("-1", "-1"), std::make_pair("abc", "0"),
                                           std::make_pair("42", "42")));

// A reply with message lines opens the message window; its link (the first line) opens only
// a web address.
class StartupMessage : public StartupRoad,
                       public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(StartupMessage, ReplyWithMessageLinesOpensTheMessageWindow) {
    const std::string link = GetParam().first;
    const bool opens = GetParam().second;
    Registered();
    Server.SetModeReply("STARTUP", ReplyMessage({link, "Welcome back", "Your exams are waiting."}));
    Run([&] {
        Modals.Then([&](testsupport::FormDriver& form) {
            EXPECT_EQ(form.Form().ClassName(), "THTMLMessage");
            const std::string text = form.TextOf("Memo1");
            EXPECT_NE(text.find("Welcome back"), std::string::npos) << text;
            EXPECT_NE(text.find("Your exams are waiting."), std::string::npos) << text;
            Screenshot(form.Form(), "server-message");
            form.Click("UiURL1");
            form.Click("Button1");
        });
        FinishStartup();
        EXPECT_EQ(Modals.FormsShown(), (std::vector<std::string>{"THTMLMessage"}));
        CloseMainWindow();
    });
    // The link is followed only when it is a web address; a shown reply opens no account page.
    if (opens) EXPECT_EQ(Urls.Opened, (std::vector<std::string>{link}));
    else EXPECT_TRUE(Urls.Opened.empty());
    EXPECT_EQ(Dialogs.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Links, StartupMessage,
                         ::testing::Values(std::make_pair("https://example.org/news", true),
                                           std::make_pair("http://example.org/news", true),
                                           std::make_pair("javascript:alert(1)", false),
                                           std::make_pair("file:///etc/passwd", false),
                                           std::make_pair("mailto:someone@example.org", false)));

// With an empty reply the account menu opens exactly when the generator's Random(5) gives 1.
class StartupAccountMenu : public StartupRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupAccountMenu, EmptyReplyOpensTheAccountMenuOnceInFive) {
    const bool gives1 = GetParam();
    const uint32_t seed = SeedWhere(5, 1, gives1);
    Registered();
    Server.SetModeReply("STARTUP", "");
    Run([&] {
        Advance(1000);  // the start-up sequence; the request waits for the next tick
        fw::SetRandSeed(seed);
        Advance(1000);
        ASSERT_EQ(Server.RequestCount(), 1u);
        if (gives1) {
            ASSERT_EQ(Urls.Opened.size(), 1u);
            EXPECT_EQ(Urls.Opened[0], data::ServerUrl + "?FORMMODE=TMENU&" + data::ServerAuthFields());
        } else {
            EXPECT_TRUE(Urls.Opened.empty());
        }
        CloseMainWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Draws, StartupAccountMenu, ::testing::Bool());

TEST_F(StartupRoad, UnregisteredTeacherNeverGetsTheAccountMenu) {
    Server.SetModeReply("STARTUP", "");
    Run([&] {
        // The account form comes first, at every start until the account is registered.
        CancelAccountForm();
        Advance(1000);
        EXPECT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TOnlineOptions"}));
        fw::SetRandSeed(SeedWhere(5, 1, true));
        Advance(1000);
        EXPECT_EQ(Server.RequestCount(), 1u);
        EXPECT_TRUE(Urls.Opened.empty());
        // The Logon Info page stays hidden without an account.
        EXPECT_FALSE(shell::TheMainForm->UiNotebook1->GetPage(shell::kPageLogonInfo)->PageVisible());
        CloseMainWindow();
    });
}

// Keeping the data on the server: the log-on dialog waits on the password of the stored name;
// cancelled, the teacher is asked to try again, and No leaves the account unregistered while
// the rest of the start-up runs: the STARTUP reply is carried out, and no account page opens
// for the now unregistered teacher whatever the draw.
TEST_F(StartupRoad, CancelledLogOnAndNoUnregistersTheTeacher) {
    Registered();
    Setting("SOTOS", "1");
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("CLASSID", "55"));
    Run([&] {
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TLogonForm");
            ASSERT_NE(f.Form().ActiveControl(), nullptr);
            EXPECT_EQ(f.Form().ActiveControl()->Name(), "Password");
            Screenshot(f.Form(), "logon");
            f.Click("Button2");
        });
        Dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
        Advance(1000);
        fw::SetRandSeed(SeedWhere(5, 1, true));
        Advance(1000);
        // The box shows the mode without turning it on again.
        EXPECT_TRUE(shell::TheMainForm->SaveOnlyToServer->Checked());
        EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/WR", "GLOBALSETUP/WP", "GLOBALSETUP/SOTOS"}),
                  "0,,1");
        ASSERT_EQ(Server.RequestCount(), 1u);
        EXPECT_EQ(Server.RequestAt(0).Mode, "STARTUP");
        EXPECT_EQ(data::GlobalSetup.CLASSID, 55);
        EXPECT_TRUE(Urls.Opened.empty());
        CloseMainWindow();
    });
    ASSERT_EQ(Dialogs.Count(), 2u);
    EXPECT_EQ(Dialogs.At(0).Text, "Are you sure you want to cancel?  Your data files will not be loaded.");
    EXPECT_EQ(Dialogs.At(1).Text, "Would you like to try again to retrieve data from server?");
}

TEST_F(StartupRoad, NoConnectionAtStartupIsSilentButARequestSaysSo) {
    Registered();
    SetServerAddress("http://127.0.0.1:1");
    Run([&] {
        FinishStartup();
        // The start-up request failed without a word.
        EXPECT_EQ(Dialogs.Count(), 0u);
        // Any other request says why it failed, then offers the proxy settings.
        Dialogs.AnswerOk().Answer(fw::IDNO);
        data::PostToServer("SENDTOSUPPORT", "Hello");
        ASSERT_EQ(Dialogs.Count(), 2u);
        EXPECT_EQ(Dialogs.At(0).Text,
                  "Sorry, connection failed to the internet.  Be sure you are connected to the Internet first.");
        EXPECT_EQ(Dialogs.At(1).Text,
                  "Sorry, could not connect to the Internet.  Make sure you are connected. If you are connected, are "
                  "you using a proxy server (ie: you are using a firewall software)?");
        CloseMainWindow();
    });
    EXPECT_EQ(Server.RequestCount(), 0u);
}

TEST_F(StartupRoad, StartupRequestGoesThroughTheProxy) {
    SKIP_WITHOUT_PROGRAMS("tinyproxy");
    const int proxyPort = nettest::FreeLoopbackPort();
    const std::string log = Folder.Path() + "proxy.log";
    testsupport::WriteFile(Folder.Path() + "tinyproxy.conf",
                           "Port " + std::to_string(proxyPort) +
                               "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nMaxClients 4\nLogLevel Info\nLogFile \"" +
                               log + "\"\n");
    nettest::ChildProcess proxy({"tinyproxy", "-d", "-c", Folder.Path() + "tinyproxy.conf"});
    ASSERT_TRUE(nettest::WaitForPort(proxyPort));
    Registered();
    Setting("PROXYIP", "127.0.0.1 ");
    Setting("PROXYPORT", std::to_string(proxyPort));
    Run([&] {
        FinishStartup();
        EXPECT_EQ(exams::EditTest->InitialTalk->ProxyHost, "127.0.0.1");
        EXPECT_EQ(exams::EditTest->TalkToWWW2_A->ProxyPort, proxyPort);
        CloseMainWindow();
    });
    ASSERT_EQ(Server.RequestCount(), 1u);
    EXPECT_EQ(Server.RequestAt(0).Mode, "STARTUP");
    const std::string logged = testsupport::ReadFile(log);
    EXPECT_NE(logged.find("POST " + Server.BaseUrl() + "/cgibin/zo2.cgi"), std::string::npos) << logged;
}
}  // namespace startup_road_test
