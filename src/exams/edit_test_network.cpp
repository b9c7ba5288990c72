// The hidden test editor's part in the program's start-up and network: the two start-up
// timers with their once-flags, the silent STARTUP request, the three HTTP components and
// their proxy settings. The event handlers every request's client is bound to live with the
// data layer's server link (ConfigureHttpClient binds them), so they serve all windows.
#include "exams/edit_test.h"

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"

namespace exams {

void TEditTest::CreateNetworkComponents() {
    Timer1 = new fw::TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](fw::TObject* s) { Timer1Timer(s); };
    Timer1->SetEnabled(true);
    Timer2 = new fw::TTimer(this);
    Timer2->SetName("Timer2");
    Timer2->SetEnabled(false);
    Timer2->SetInterval(1000);
    Timer2->OnTimer = [this](fw::TObject* s) { Timer2Timer(s); };

    // The start-up request stays silent: only its connection-failed event is bound, and that
    // handler does nothing.
    InitialTalk = data::NewHttpRequest();
    InitialTalk->ReportLevel = 0;
    InitialTalk->OnConnectionFailed = [this] { InitialTalkConnectionFailed(this); };

    TalkToWWW_A = data::NewHttpRequest();
    data::ConfigureHttpClient(*TalkToWWW_A);
    TalkToWWW_A->ReportLevel = 0;

    TalkToWWW2_A = data::NewHttpRequest();
}

void TEditTest::SetTransferFileNames() {
    const std::string folder = data::ProgramFolder();
    InitialTalkHeaderFile = folder + "T1.DAT";
    InitialTalkBodyFile = folder + "T2.DAT";
    TalkHeaderFile = folder + "T3.DAT";
    TalkBodyFile = folder + "T4.DAT";
}

void TEditTest::ApplyProxySettings() {
    data::globalsetuptype& g = data::GlobalSetup;
    data::TrimTrailingBlanks(g.PROXYIP);
    data::TrimTrailingBlanks(g.PROXYPORT);
    if (g.PROXYIP.empty() || g.PROXYPORT.empty()) return;
    const int32_t port = data::SafeStrToInt(g.PROXYPORT);
    for (data::IHttpRequest* c : {TalkToWWW_A.get(), TalkToWWW2_A.get(), InitialTalk.get()}) {
        if (!c) continue;
        c->ProxyHost = g.PROXYIP;
        c->ProxyPort = port;
    }
}

void TEditTest::OfferProxySetup() {
    if (data::UiPorts().OfferProxySetup) data::UiPorts().OfferProxySetup();
}

void TEditTest::InitialTalkConnectionFailed(fw::TObject*) {
    // The start-up request fails silently.
}

void TEditTest::Timer1Timer(fw::TObject*) {
    if (!data::AllFormsCreated) return;
    Timer1->SetEnabled(false);
    if (data::StartupRan) return;
    data::StartupRan = true;

    ApplyProxySettings();
    SetTransferFileNames();

    data::TShellPorts& ports = data::ShellPorts();
    data::globalsetuptype& g = data::GlobalSetup;
    if (!g.WR) {
        g.FS = data::DefaultServerChoice;
        data::FlushGlobalSettings();
        data::SelectServer();
        if (ports.ShowAccountForm) ports.ShowAccountForm();
        if (ports.UpdateLogonInfoPage) ports.UpdateLogonInfoPage(true);
    }
    if (ports.SetSaveOnlyToServer) ports.SetSaveOnlyToServer(g.SOTOS);

    // Keeping all data on the server: log on and restore, until it works or the teacher
    // gives up (then the account must be registered again at the next start).
    if (g.SOTOS && ports.LogonAndRetrieveData) {
        for (;;) {
            if (ports.LogonAndRetrieveData()) {
                g.WR = true;
                data::FlushGlobalSettings();
                break;
            }
            if (!data::AskYesNo("Would you like to try again to retrieve data from server?")) {
                g.WR = false;
                g.WP.clear();
                data::FlushGlobalSettings();
                break;
            }
        }
    }

    if (ExtraInstance()) return;
    if (!data::StartupPostStarted) {
        data::StartupPostStarted = true;
        Timer2->SetEnabled(true);
    }
    UpdateCaption();
}

void TEditTest::Timer2Timer(fw::TObject*) {
    Timer2->SetEnabled(false);
    bool replyShown = false;
    try {
        data::SelectServer();
        const std::string body = "FORMMODE=STARTUP&LELNUM=" + fw::IntToStr(data::SafeStrToInt(data::GlobalSetup.LEL)) +
                                 "&" + data::ServerAuthFields();
        InitialTalk->OutputFileMode = false;
        InitialTalk->InputFileMode = false;
        InitialTalk->Post(data::ServerUrl, body);
        if (!data::RegistrationQuiet) {
            const std::string reply = InitialTalk->Body();
            data::ShowServerReply(reply);
            if (!reply.empty()) replyShown = true;
        }
    } catch (...) {
        // No network at start-up is not worth a message.
    }
    // Now and then a registered teacher is shown the account's menu page.
    if (!replyShown && data::GlobalSetup.WR && fw::Random(5) == 1) data::OpenInBrowser(data::ServerPageUrl("TMENU"));
}

}  // namespace exams
