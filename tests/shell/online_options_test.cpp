// The on-line account form against the product-server stand-in on the loopback, through the
// program's own HTTP client: registration with a cleaned log-on name, the checks that keep
// the form open, password and name changes, resending changed details, another server, a
// refused connection with the proxy question, closing, the account check of internet
// commands, and the proxy dialog on the test editor's three HTTP components.
#include "shell/online_options.h"

#include <gtest/gtest.h>

#include "app/http_client_binding.h"
#include "data/server_replies.h"
#include "exams/edit_test.h"
#include "framework/core/dialogs.h"
#include "shell/proxy_dialog.h"
#include "shell/status_dialog.h"
#include "shell_fixture.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace online_options_test {

using shelltest::RecordingClient;
using shelltest::RecordingFactory;
using shelltest::ShellScope;
using testsupport::ProductServer;
using testsupport::ReplyStatus;
using shelltest::ServerAddress;

namespace {

constexpr int kYes = fw::IDYES, kNo = fw::IDNO;

// A loopback port on which nothing listens.
int ClosedPort() {
    ProductServer s;
    EXPECT_TRUE(s.Start());
    const int port = s.Port();
    s.Stop();
    return port;
}

// The account form on screen with the stand-in behind the program's HTTP client, the status
// box and the proxy offer bound as the program binds them.
struct AccountScope : ShellScope {
    explicit AccountScope(const std::string& base = "") {
        server.SetModeReply("REGUSER", ReplyStatus("SUCCESS"));
        server.SetModeReply("NEWPWORD", ReplyStatus("SUCCESS"));
        EXPECT_TRUE(server.Start());
        address = std::make_unique<ServerAddress>(base.empty() ? server.BaseUrl() : base);
        app::InstallHttpClient();
        status.BindUiPorts();
        shell::BindProxyPorts();
        data::ShellPorts().UpdateLogonInfoPage = [this](bool select) { logonPageUpdates.push_back(select); };
        dialogs.SetAutoOk(true);
        data::GlobalSetup.EM = "teacher@school.example";
    }
    ~AccountScope() {
        form.Hide();
        data::SetHttpRequestFactory(nullptr);
    }
    void Open() {
        form.LoadAccountFields();
        driver.Show();
    }
    // The questions asked (boxes with Yes and No), in order.
    std::vector<std::string> Questions() const {
        std::vector<std::string> out;
        for (const auto& r : dialogs.Records())
            if (r.Kind == testsupport::DialogKind::MessageBox && (r.Flags & 0xF) == fw::MB_YESNO) out.push_back(r.Text);
        return out;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : dialogs.Records())
            if (r.Kind == testsupport::DialogKind::ShowMessage) out.push_back(r.Text);
        return out;
    }
    void Registered(const std::string& name, const std::string& password) {
        data::globalsetuptype& g = data::GlobalSetup;
        g.WR = true;
        g.WN = name;
        g.WP = password;
        g.CLASSID = 17;
    }

    ProductServer server;
    std::unique_ptr<ServerAddress> address;
    testsupport::ScriptedDialogs dialogs;
    shell::TStatusDialog status{nullptr};
    shell::TOnlineOptions form{nullptr};
    testsupport::FormDriver driver{form};
    std::vector<bool> logonPageUpdates;
};

}  // namespace

TEST(OnlineOptions, RegistersACleanedNameWithThreeYesAnswers) {
    AccountScope s;
    s.Open();
    EXPECT_EQ(s.form.RegCaption->Caption(), "You are not yet registered on-line!");
    s.form.WWWName->SetText(" john  doe ");
    s.form.WWWPassword->SetText("p=w");
    s.form.WWWPassword2->SetText("p=w");
    s.form.SchoolName->SetText("Hill School");
    s.dialogs.Answer(kYes).Answer(kYes).Answer(kYes);
    s.driver.Click("OkButton");

    EXPECT_EQ(s.Questions(), (std::vector<std::string>{
                                 "You have a blank space after your name.  Is it okay if this is removed?",
                                 "You have a blank space at the start of your name.  Is it okay if this is removed?",
                                 "You have a double space in your name.  Is it okay if this is removed?",
                             }));
    EXPECT_EQ(s.form.WWWName->Text(), "john doe");
    ASSERT_EQ(s.server.RequestCount(), 1u);
    const testsupport::RecordedRequest r = s.server.LastRequest();
    EXPECT_EQ(r.Mode, "REGUSER");
    EXPECT_EQ(r.Target, "/cgibin/zo2.cgi");
    EXPECT_EQ(r.Body.rfind("FORMMODE=REGUSER&VER=", 0), 0u) << r.Body;
    EXPECT_NE(r.Body.find("&WWWNAME=JOHN%20DOE&"), std::string::npos) << r.Body;
    EXPECT_NE(r.Body.find("&WWWPASSWORD=P%05W&"), std::string::npos) << r.Body;
    EXPECT_NE(r.Body.find("&SCHN=Hill%20School&"), std::string::npos) << r.Body;
    EXPECT_NE(r.Body.find("&VERQ=Where%20were%20you%20born%3F&VERA="), std::string::npos) << r.Body;
    EXPECT_TRUE(data::GlobalSetup.WR);
    EXPECT_FALSE(data::GlobalSetup.WRNI);
    EXPECT_EQ(data::GlobalSetup.WN, "JOHN DOE");
    EXPECT_EQ(data::GlobalSetup.WP, "P=W");
    EXPECT_EQ(data::SetupFile->ReadString("GLOBALSETUP", "WR", "?"), "1");
    EXPECT_TRUE(data::RegistrationQuiet);
    EXPECT_EQ(s.logonPageUpdates, std::vector<bool>{true});
    EXPECT_FALSE(s.form.Visible()) << "the form closes";
    EXPECT_FALSE(s.status.Visible());
}

TEST(OnlineOptions, ChecksKeepTheFormOpenWithItsEntries) {
    struct Case {
        std::string name, password, repeat, message;
    };
    const Case cases[] = {
        {"JANE", "ONE", "TWO",
         "Your two password entries do not match.  Please make sure you enter your password twice before saving."},
        {"", "ONE", "one", "Please fill in your name."},
        {"JANE", "", "", "Please fill in your password."},
        {"JANE", "   ", "", "Please fill in your password."},
    };
    for (const Case& c : cases) {
        AccountScope s;
        s.Open();
        s.form.WWWName->SetText(c.name);
        s.form.WWWPassword->SetText(c.password);
        s.form.WWWPassword2->SetText(c.repeat);
        s.form.FullName->SetText("Jane Roe");
        s.driver.Click("OkButton");
        EXPECT_EQ(s.Messages(), std::vector<std::string>{c.message}) << c.name << "/" << c.password;
        EXPECT_TRUE(s.form.Visible());
        EXPECT_EQ(s.form.FullName->Text(), "Jane Roe");
        EXPECT_EQ(s.server.RequestCount(), 0u);
        EXPECT_EQ(data::GlobalSetup.FN, "");
        EXPECT_FALSE(data::GlobalSetup.WR);
    }
}

TEST(OnlineOptions, UnchangedRegisteredAccountSendsNothing) {
    AccountScope s;
    s.Registered("JANE", "SECRET");
    s.Open();
    EXPECT_EQ(s.form.RegCaption->Caption(), "Welcome, you are registered as class id # 17");
    EXPECT_EQ(s.form.ServerGroup->ItemIndex(), 1);
    s.driver.Click("OkButton");
    EXPECT_EQ(s.server.RequestCount(), 0u);
    EXPECT_TRUE(s.Questions().empty());
    EXPECT_TRUE(data::GlobalSetup.WR);
    EXPECT_FALSE(s.form.Visible());
}

TEST(OnlineOptions, NewPasswordIsAdoptedOnlyWhenTheServerSaysSuccess) {
    enum class Outcome { Success, Refused, NoConnection };
    struct Case {
        Outcome outcome;
        std::string wp;
        bool wr;
    };
    const Case cases[] = {
        {Outcome::Success, "NEWPW", true},
        {Outcome::Refused, "OLDPW", false},
        {Outcome::NoConnection, "OLDPW", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        const std::string dead = "http://127.0.0.1:" + std::to_string(ClosedPort());
        AccountScope s(c.outcome == Outcome::NoConnection ? dead : "");
        if (c.outcome == Outcome::Refused) {
            // The name is another teacher's: the registration offered afterwards is refused too.
            s.server.SetModeReply("NEWPWORD", ReplyStatus("BADACCESS"));
            s.server.SetModeReply("REGUSER", ReplyStatus("BADACCESS"));
        }
        s.Registered("JANE", "OLDPW");
        data::GlobalSetup.WRNI = false;
        data::FlushGlobalSettings();
        s.Open();
        s.form.WWWPassword->SetText("newpw");
        s.form.WWWPassword2->SetText("newpw");
        s.dialogs.Answer(kYes);
        if (c.outcome == Outcome::NoConnection) s.dialogs.AnswerOk().Answer(kNo);  // the failure, the proxy question
        s.driver.Click("OkButton");

        EXPECT_EQ(s.Questions().front(), "Are you sure you want to change your password?");
        EXPECT_EQ(data::GlobalSetup.WP, c.wp);
        EXPECT_EQ(data::GlobalSetup.WR, c.wr);
        EXPECT_FALSE(data::GlobalSetup.WRNI);
        EXPECT_EQ(data::GlobalSetup.WN, "JANE");
        EXPECT_EQ(data::SetupFile->ReadString("GLOBALSETUP", "WP", "?"), c.wp);
        if (c.outcome == Outcome::NoConnection) {
            EXPECT_EQ(s.server.RequestCount(), 0u);
            EXPECT_EQ(s.Messages().front(), data::kConnectionFailedText);
            continue;
        }
        ASSERT_EQ(s.server.RequestCount(), c.outcome == Outcome::Refused ? 2u : 1u);
        const testsupport::RecordedRequest r = s.server.RequestAt(0);
        EXPECT_EQ(r.Mode, "NEWPWORD");
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(s.server.RequestAt(1).Field("WWWPASSWORD"), "OLDPW");
        }
        // The old password opens the account, the new one rides along.
        EXPECT_NE(r.Body.find("&WWWPASSWORD=OLDPW&"), std::string::npos) << r.Body;
        EXPECT_NE(r.Body.find("&NEWPWORD=NEWPW&FULLNAME="), std::string::npos) << r.Body;
    }
}

TEST(OnlineOptions, RefusedChangesPutEverySettingBack) {
    struct Case {
        std::string name, password, question;
    };
    const Case cases[] = {
        {"JANE", "OTHER", "Are you sure you want to change your password?"},
        {"JOAN", "SECRET", "Are you sure you want to change your logon-name?  By doing so will create a new account."},
    };
    for (const Case& c : cases) {
        AccountScope s;
        s.Registered("JANE", "SECRET");
        data::GlobalSetup.FN = "Jane Roe";
        s.Open();
        s.form.WWWName->SetText(c.name);
        s.form.WWWPassword->SetText(c.password);
        s.form.WWWPassword2->SetText(c.password);
        s.form.FullName->SetText("Joan Roe");
        s.dialogs.Answer(kNo);
        s.driver.Click("OkButton");
        EXPECT_EQ(s.Questions(), std::vector<std::string>{c.question});
        EXPECT_TRUE(s.form.Visible());
        EXPECT_EQ(data::GlobalSetup.FN, "Jane Roe");
        EXPECT_EQ(data::GlobalSetup.WN, "JANE");
        EXPECT_EQ(data::GlobalSetup.WP, "SECRET");
        EXPECT_TRUE(data::GlobalSetup.WR);
        EXPECT_FALSE(data::GlobalSetup.WRNI);
        EXPECT_EQ(s.server.RequestCount(), 0u);
    }
}

TEST(OnlineOptions, NameChangeRegistersANewAccount) {
    AccountScope s;
    s.Registered("JANE", "SECRET");
    s.Open();
    s.form.WWWName->SetText("joan");
    s.dialogs.Answer(kYes);
    s.driver.Click("OkButton");
    ASSERT_EQ(s.server.RequestCount(), 1u);
    EXPECT_EQ(s.server.LastRequest().Mode, "REGUSER");
    EXPECT_EQ(s.server.LastRequest().Field("WWWNAME"), "JOAN");
    EXPECT_TRUE(data::GlobalSetup.WR);
    EXPECT_EQ(data::GlobalSetup.WN, "JOAN");
}

TEST(OnlineOptions, ChangedDetailsAreOfferedForSending) {
    for (int answer : {kYes, kNo}) {
        AccountScope s;
        s.Registered("JANE", "SECRET");
        s.Open();
        s.form.SchoolName->SetText("Valley High");
        s.dialogs.Answer(answer);
        s.driver.Click("OkButton");
        EXPECT_EQ(s.Questions(), std::vector<std::string>{"Your registration information is newer than the "
                                                          "information on the server.  Would you like to send the "
                                                          "updated information?"});
        EXPECT_EQ(data::GlobalSetup.SCHN, "Valley High");
        EXPECT_TRUE(data::GlobalSetup.WR);
        EXPECT_EQ(data::GlobalSetup.WRNI, answer == kNo) << "details not sent stay marked";
        ASSERT_EQ(s.server.RequestCount(), answer == kYes ? 1u : 0u);
        if (answer == kYes) {
            EXPECT_EQ(s.server.LastRequest().Field("SCHN"), "Valley High");
        }
    }
}

TEST(OnlineOptions, AnotherServerNeedsItsOwnRegistration) {
    AccountScope s;
    s.Registered("JANE", "SECRET");
    s.Open();
    s.form.ServerGroup->SetItemIndex(0);
    s.driver.Click("OkButton");
    EXPECT_EQ(data::GlobalSetup.FS, 0);
    ASSERT_EQ(s.server.RequestCount(), 1u);
    EXPECT_EQ(s.server.LastRequest().Mode, "REGUSER");
    EXPECT_EQ(s.server.LastRequest().Target, "/cgi-bin/zo2.cgi") << "the alternate server's script";
    EXPECT_TRUE(data::GlobalSetup.WR);
}

TEST(OnlineOptions, RefusedConnectionOffersTheProxyAndTheOtherServer) {
    AccountScope s("http://127.0.0.1:1");
    data::GlobalSetup.PROXYIP = "127.0.0.1";
    data::GlobalSetup.PROXYPORT = std::to_string(ClosedPort());
    s.Open();
    s.form.WWWName->SetText("jane");
    s.form.WWWPassword->SetText("pw");
    s.form.WWWPassword2->SetText("pw");
    // The failure, the proxy question (No), the other server (Yes), its failure, the proxy again (No).
    s.dialogs.AnswerOk().Answer(kNo).Answer(kYes).AnswerOk().Answer(kNo);
    s.driver.Click("OkButton");
    const std::vector<std::string> questions = s.Questions();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0],
              "Sorry, could not connect to the Internet.  You have a proxy port setup.  Would you like to edit your "
              "proxy settings?");
    EXPECT_EQ(questions[1], "Since you could not connect to the server, would you like to try to register with " +
                                s.form.ServerGroup->Items().Strings(0) + "?");
    EXPECT_EQ(s.Messages().front(), data::kConnectionFailedText);
    EXPECT_EQ(data::RegistrationState, data::TRegistrationState::rsConnectionFailed);
    EXPECT_EQ(data::GlobalSetup.FS, 0) << "the other server was tried";
    EXPECT_FALSE(data::GlobalSetup.WR);
    EXPECT_EQ(data::GlobalSetup.WN, "JANE") << "the entries are kept";
}

TEST(OnlineOptions, ProxyQuestionAfterARefusedConnectionWithoutProxy) {
    AccountScope s("http://127.0.0.1:1");
    data::GlobalSetup.WN = "JANE";
    data::GlobalSetup.WP = "PW";
    s.dialogs.AnswerOk().Answer(kNo);
    s.form.SendRegistration();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{data::kConnectionFailedText});
    EXPECT_EQ(s.Questions(), std::vector<std::string>{"Sorry, could not connect to the Internet.  Make sure you are "
                                                      "connected. If you are connected, are you using a proxy server "
                                                      "(ie: you are using a firewall software)?"});
    EXPECT_FALSE(data::GlobalSetup.WR);
}

TEST(OnlineOptions, CancelAndClosing) {
    AccountScope s;
    s.Open();
    s.driver.Click("CancelButton");
    EXPECT_FALSE(s.form.Visible());
    EXPECT_TRUE(s.dialogs.Records().empty());

    s.Open();
    s.dialogs.Answer(kNo);
    s.form.Close();
    EXPECT_TRUE(s.form.Visible());
    EXPECT_EQ(s.Questions(), std::vector<std::string>{"Are you sure you want to cancel?"});
    s.dialogs.Answer(kYes);
    s.form.Close();
    EXPECT_FALSE(s.form.Visible());
    EXPECT_EQ(s.server.RequestCount(), 0u);
}

TEST(OnlineOptions, EnsureRegisteredShowsTheFormToTheUnregistered) {
    AccountScope s;
    s.form.BindUiPorts();
    data::GlobalSetup.WR = true;
    EXPECT_TRUE(data::UiPorts().EnsureRegistered());
    EXPECT_TRUE(s.dialogs.Records().empty());

    data::GlobalSetup.WR = false;
    data::GlobalSetup.WN = "JANE";
    testsupport::ModalScript modal;
    std::string nameShown;
    modal.Then([&](testsupport::FormDriver& d) {
        nameShown = d.TextOf("WWWName");
        d.Click("CancelButton");
    });
    EXPECT_FALSE(s.form.EnsureRegistered());
    EXPECT_EQ(nameShown, "JANE");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{"Before you can use this internet command, you need to send "
                                                     "your registration information to the server."});

    modal.Then([&](testsupport::FormDriver& d) {
        d.Form().FindComponent("WWWPassword");
        dynamic_cast<fw::TEdit&>(d.Control("WWWPassword")).SetText("pw");
        dynamic_cast<fw::TEdit&>(d.Control("WWWPassword2")).SetText("pw");
        d.Click("OkButton");
    });
    EXPECT_TRUE(s.form.EnsureRegistered());
    EXPECT_EQ(s.server.LastRequest().Mode, "REGUSER");
}

TEST(OnlineOptions, ThePictureShowsTheAccountWithThePasswordsMasked) {
    AccountScope s;
    data::GlobalSetup.FN = "Jane Roe";
    data::GlobalSetup.WN = "JANE";
    data::GlobalSetup.WP = "secret";
    s.Open();
    s.driver.ProcessMessages();
    EXPECT_TRUE(testsupport::SaveSnapshot(s.form, testsupport::SnapshotFolder() + "shell_online_options.png"));
    auto ink = [&](fw::TControl& c) {
        s.driver.ProcessMessages();
        return testsupport::InkPixels(*testsupport::Snapshot(s.form), testsupport::RectOnSnapshot(s.form, c));
    };
    // The settings show in their fields, under the line that says the teacher is not
    // registered; the fields without a setting stay empty.
    shell::TOnlineOptions& f = s.form;
    for (fw::TControl* c : std::vector<fw::TControl*>{f.RegCaption, f.WWWName, f.WWWPassword, f.WWWPassword2,
                                                      f.FullName, f.EmailAddr, f.SchoolName, f.QuestionEdit})
        EXPECT_GT(ink(*c), 0) << c->Name();
    for (fw::TControl* c : std::vector<fw::TControl*>{f.Addr1, f.Addr2, f.Addr3, f.Addr4, f.AnswerEdit})
        EXPECT_EQ(ink(*c), 0) << c->Name();
    // The passwords show as stars: another password of as many letters draws the same.
    const int masked = ink(*f.WWWPassword2);
    f.WWWPassword2->SetText("QWERTY");
    EXPECT_EQ(ink(*f.WWWPassword2), masked);
    // A field's text leaves the picture with it.
    f.FullName->SetText("");
    EXPECT_EQ(ink(*f.FullName), 0);
}

// ---- the proxy dialog ----

namespace {

struct ProxyScope : ShellScope {
    ProxyScope() {
        carrier = std::make_unique<exams::TEditTest>(nullptr);
        for (data::IHttpRequest* c : Clients()) {
            c->ProxyHost = "old.proxy";
            c->ProxyPort = 3128;
        }
        data::GlobalSetup.PROXYIP = "old.proxy";
        data::GlobalSetup.PROXYPORT = "3128";
    }
    std::vector<data::IHttpRequest*> Clients() const {
        return {carrier->TalkToWWW_A.get(), carrier->TalkToWWW2_A.get(), carrier->InitialTalk.get()};
    }
    RecordingFactory factory;
    std::unique_ptr<exams::TEditTest> carrier;
};

}  // namespace

TEST(ProxyDialog, OkStoresTheEntriesOnAllThreeClients) {
    struct Case {
        std::string ip, port;
        std::string host;
        int number;
    };
    const Case cases[] = {
        {"", "", "", 0},
        {"  ", "", "", 0},
        {"10.0.0.5  ", "8080 ", "10.0.0.5", 8080},
        {"proxy.school.example", "eighty", "proxy.school.example", 0},
    };
    for (const Case& c : cases) {
        ProxyScope s;
        testsupport::ModalScript modal;
        std::string shownIp, shownPort, caption;
        modal.Then([&](testsupport::FormDriver& d) {
            caption = d.Form().Caption();
            shownIp = d.TextOf("ProxyIP");
            shownPort = d.TextOf("ProxyPort");
            dynamic_cast<fw::TEdit&>(d.Control("ProxyIP")).SetText(c.ip);
            dynamic_cast<fw::TEdit&>(d.Control("ProxyPort")).SetText(c.port);
            d.Click("OkButton");
        });
        shell::EditProxySettings();
        EXPECT_EQ(caption, "Proxy Configuration");
        EXPECT_EQ(shownIp, "old.proxy");
        EXPECT_EQ(shownPort, "3128");
        for (data::IHttpRequest* client : s.Clients()) {
            EXPECT_EQ(client->ProxyHost, c.host) << "[" << c.ip << "]";
            EXPECT_EQ(client->ProxyPort, c.number) << "[" << c.ip << "]";
        }
        EXPECT_EQ(data::SetupFile->ReadString("GLOBALSETUP", "PROXYIP", "?"), c.host);
    }
}

// At start-up the stored proxy reaches the three clients only when host and port are both
// set; the port is read leniently.
TEST(ProxyDialog, StoredProxyIsAppliedOnlyWithHostAndPort) {
    struct Case {
        const char *ip, *port, *host;
        int number;
    };
    const Case cases[] = {
        {"proxy.local  ", "80x", "proxy.local", 80},
        {"proxy.local", "  ", "old.proxy", 3128},
        {"", "8080", "old.proxy", 3128},
        {"proxy.local", "-1", "proxy.local", -1},
    };
    for (const Case& c : cases) {
        ProxyScope s;
        data::GlobalSetup.PROXYIP = c.ip;
        data::GlobalSetup.PROXYPORT = c.port;
        s.carrier->ApplyProxySettings();
        for (data::IHttpRequest* client : s.Clients()) {
            EXPECT_EQ(client->ProxyHost, c.host) << "[" << c.ip << "/" << c.port << "]";
            EXPECT_EQ(client->ProxyPort, c.number) << "[" << c.ip << "/" << c.port << "]";
        }
    }
}

TEST(ProxyDialog, CancelChangesNothing) {
    ProxyScope s;
    testsupport::ModalScript modal;
    modal.Then([](testsupport::FormDriver& d) {
        dynamic_cast<fw::TEdit&>(d.Control("ProxyIP")).SetText("");
        d.Click("CancelButton");
    });
    shell::EditProxySettings();
    EXPECT_EQ(data::GlobalSetup.PROXYIP, "old.proxy");
    for (data::IHttpRequest* client : s.Clients()) EXPECT_EQ(client->ProxyHost, "old.proxy");
}

TEST(ProxyDialog, TheAccountFormsButtonAndTheOfferOpenIt) {
    ProxyScope s;
    shell::TOnlineOptions form(nullptr);
    testsupport::ModalScript modal;
    modal.Then([](testsupport::FormDriver& d) {
        EXPECT_TRUE(testsupport::SaveSnapshot(d.Form(), testsupport::SnapshotFolder() + "shell_proxy_dialog.png"));
        // The stored proxy shows in its two fields, and goes from the picture when cleared.
        auto ink = [&](const std::string& field) {
            return testsupport::InkPixels(*testsupport::Snapshot(d.Form()),
                                          testsupport::RectOnSnapshot(d.Form(), d.Control(field)), 3);
        };
        EXPECT_EQ(d.TextOf("ProxyIP"), "old.proxy");
        EXPECT_EQ(d.TextOf("ProxyPort"), "3128");
        EXPECT_GT(ink("ProxyIP"), 0);
        const int port = ink("ProxyPort");
        EXPECT_GT(port, 0);
        d.Control("ProxyPort").SetText("");
        d.ProcessMessages();
        EXPECT_EQ(ink("ProxyPort"), 0);
        d.Click("CancelButton");
    });
    form.Button1->Click();
    EXPECT_EQ(modal.FormsShown(), std::vector<std::string>{"TProxyForm"});

    struct Case {
        std::string ip, port;
        int answer;
        std::string question;
        bool opens;
    };
    const std::string withProxy =
        "Sorry, could not connect to the Internet.  You have a proxy port setup.  Would you like to edit your proxy "
        "settings?";
    const std::string withoutProxy =
        "Sorry, could not connect to the Internet.  Make sure you are connected. If you are connected, are you using "
        "a proxy server (ie: you are using a firewall software)?";
    const Case cases[] = {
        {"old.proxy", "3128", kYes, withProxy, true},
        {"old.proxy", "", kYes, withoutProxy, true},
        {"", "", kNo, withoutProxy, false},
    };
    for (const Case& c : cases) {
        data::GlobalSetup.PROXYIP = c.ip;
        data::GlobalSetup.PROXYPORT = c.port;
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        testsupport::ModalScript offer;
        if (c.opens) offer.Then([](testsupport::FormDriver& d) { d.Click("CancelButton"); });
        shell::BindProxyPorts();
        data::UiPorts().OfferProxySetup();
        EXPECT_EQ(dialogs.Last().Text, c.question);
        EXPECT_EQ(offer.FormsShown().size(), c.opens ? 1u : 0u);
    }
}
}  // namespace online_options_test
