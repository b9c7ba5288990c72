// The hidden test editor's start-up sequence on its own, with the window services faked: it
// waits for the word editor's flag however many ticks pass, runs once, enables the request
// timer once, shows the account form to a teacher without an account, and keeps asking to
// retrieve the data kept on the server until the log-on works or the teacher gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/http_client_binding.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "exams/edit_test.h"
#include "framework/core/clock.h"
#include "framework/core/random.h"
#include "framework/widgets/application.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace edit_test_startup_test {

namespace {

// A program folder with its setup file, the start-up flags lowered and a fake clock; the
// shell's services record what they are asked.
class EditTestStartup : public ::testing::Test {
protected:
    EditTestStartup() {
        fw::SetClock(&clock);
        data::ResetStartupState();
        data::SetupFile = data::TMemIniFile2::Create("TSETUP.TST");
        data::GlobalSetup = data::globalsetuptype{};
        data::ShellPorts() = data::TShellPorts{};
        data::TShellPorts& p = data::ShellPorts();
        p.ShowAccountForm = [this] { calls.push_back("account form"); };
        p.UpdateLogonInfoPage = [this](bool select) { calls.push_back(select ? "logon page selected" : "logon page"); };
        p.SetSaveOnlyToServer = [this](bool on) { calls.push_back(on ? "save on server on" : "save on server off"); };
        data::SetHttpRequestFactory(nullptr);  // no network: the start-up request fails silently
        // Without a reply the request timer shows a registered teacher the account's menu page
        // when Random(5) gives 1; from seed 0 it gives 0, whatever earlier tests drew.
        savedSeed = fw::RandSeed();
        fw::SetRandSeed(0);
    }
    ~EditTestStartup() override {
        data::ShellPorts() = data::TShellPorts{};
        data::ResetStartupState();
        data::SetupFile.reset();
        fw::SetClock(nullptr);
        fw::SetRandSeed(savedSeed);
    }
    void Tick(exams::TEditTest& e, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1000);
            fw::EnsureApplication()->ProcessMessages();
        }
        (void)e;
    }

    testsupport::TempProgramFolder folder;
    fw::TFakeClock clock{46000.5, 1000};
    testsupport::ScriptedDialogs dialogs;
    std::vector<std::string> calls;
    uint32_t savedSeed = 0;
};

TEST_F(EditTestStartup, WaitsForTheWordEditorThenRunsOnce) {
    data::GlobalSetup.WR = true;
    exams::TEditTest editor(nullptr);
    EXPECT_EQ(exams::EditTest, &editor);
    EXPECT_TRUE(editor.Timer1->Enabled());
    EXPECT_FALSE(editor.Timer2->Enabled());
    Tick(editor, 30);
    EXPECT_FALSE(data::StartupRan);
    EXPECT_TRUE(editor.Timer1->Enabled());
    EXPECT_TRUE(calls.empty());

    data::AllFormsCreated = true;
    Tick(editor, 1);
    EXPECT_TRUE(data::StartupRan);
    EXPECT_FALSE(editor.Timer1->Enabled());
    EXPECT_TRUE(editor.Timer2->Enabled());
    EXPECT_TRUE(data::StartupPostStarted);
    EXPECT_EQ(calls, (std::vector<std::string>{"save on server off"}));
    EXPECT_EQ(editor.InitialTalkBodyFile, data::ProgramFolder() + "T2.DAT");
    EXPECT_EQ(editor.TalkHeaderFile, data::ProgramFolder() + "T3.DAT");

    // The request timer fires once; neither timer runs again.
    Tick(editor, 1);
    EXPECT_FALSE(editor.Timer2->Enabled());
    editor.Timer1->SetEnabled(true);
    Tick(editor, 3);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(editor.Timer2->Enabled());
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST_F(EditTestStartup, TeacherWithoutAccountSeesTheAccountForm) {
    data::GlobalSetup.FS = 1;
    data::DefaultServerChoice = 0;
    exams::TEditTest editor(nullptr);
    data::AllFormsCreated = true;
    Tick(editor, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"account form", "logon page selected", "save on server off"}));
    // The default server choice is taken and kept in the setup file.
    EXPECT_EQ(data::GlobalSetup.FS, 0);
    EXPECT_EQ(data::SetupFile->ReadString("GLOBALSETUP", "FS", ""), "0");
    data::DefaultServerChoice = 0;
}

// Keeping the data on the server: the log-on is retried while the teacher says Yes; No
// unregisters the account so that the next start shows the account form.
struct RetryCase {
    std::vector<bool> logons;   // what each log-on gives
    std::vector<int> answers;   // the answers to "try again"
    bool registered;            // WR afterwards
    const char* password;       // WP afterwards
};

class EditTestLogonRetry : public EditTestStartup, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(EditTestLogonRetry, RetriesUntilTheLogonWorksOrTheTeacherStops) {
    const RetryCase c = GetParam();
    data::GlobalSetup.WR = true;
    data::GlobalSetup.SOTOS = true;
    data::GlobalSetup.WP = "SECRET";
    size_t logon = 0;
    data::ShellPorts().LogonAndRetrieveData = [&] { return logon < c.logons.size() && c.logons[logon++]; };
    for (int a : c.answers) dialogs.Answer(a);
    exams::TEditTest editor(nullptr);
    data::AllFormsCreated = true;
    Tick(editor, 1);
    EXPECT_EQ(logon, c.logons.size());
    EXPECT_EQ(data::GlobalSetup.WR, c.registered);
    EXPECT_EQ(data::GlobalSetup.WP, c.password);
    for (size_t i = 0; i < dialogs.Count(); ++i)
        EXPECT_EQ(dialogs.At(i).Text, "Would you like to try again to retrieve data from server?");
    EXPECT_EQ(calls.front(), "save on server on");
    // The rest of the start-up runs either way.
    EXPECT_TRUE(editor.Timer2->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, EditTestLogonRetry,
                         ::testing::Values(RetryCase{{true}, {}, true, "SECRET"},
                                           RetryCase{{false, false, true}, {fw::IDYES, fw::IDYES}, true, "SECRET"},
                                           RetryCase{{false, false}, {fw::IDYES, fw::IDNO}, false, ""}));

// A registration during the start-up (the quiet mark) keeps the start-up reply from being shown.
class EditTestQuietReply : public EditTestStartup, public ::testing::WithParamInterface<bool> {};

TEST_P(EditTestQuietReply, QuietMarkHidesTheStartupReply) {
    const bool quiet = GetParam();
    testsupport::ProductServer server;
    ASSERT_TRUE(server.Start());
    server.SetModeReply("STARTUP", testsupport::ReplyMessage({"News", "A message for the teacher"}));
    data::ServerUrl = server.BaseUrl() + "/cgibin/zo2.cgi";
    setenv("TALLIBAR_SERVER", server.BaseUrl().c_str(), 1);
    std::vector<std::string> shown;
    data::UiPorts().ShowServerMessage = [&](const data::THTMLMessage& m) { shown.push_back(m.Text()); };
    app::InstallHttpClient();
    data::GlobalSetup.WR = true;
    data::GlobalSetup.CLASSID = 5;
    data::RegistrationQuiet = quiet;
    {
        exams::TEditTest editor(nullptr);
        data::AllFormsCreated = true;
        Tick(editor, 2);
    }
    EXPECT_EQ(server.RequestCount(), 1u);
    if (quiet) EXPECT_TRUE(shown.empty());
    else EXPECT_EQ(shown, (std::vector<std::string>{"News\r\nA message for the teacher"}));
    data::UiPorts().ShowServerMessage = nullptr;
    data::SetHttpRequestFactory(nullptr);
    unsetenv("TALLIBAR_SERVER");
}

INSTANTIATE_TEST_SUITE_P(Quiet, EditTestQuietReply, ::testing::Bool());

}  // namespace
}  // namespace edit_test_startup_test
