#include "data/server_requests.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "fake_http.h"
#include "recording_dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace server_requests_test {

using namespace data;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;

namespace {

class RequestScope {
public:
    RequestScope() {
        OpenSetupFile();
        ResetTempPostNumbering();
    }
    ~RequestScope() {
        SetupFile.reset();
        GlobalSetup = globalsetuptype{};
        UiPorts() = TUiPorts{};
        MainWindowLabels = TMainWindowLabels{};
        RegisterStatusClient(nullptr);
        GlobalSetup.FS = 1;
        SelectServer();
    }
    TempProgramFolder home;
};

}  // namespace

TEST(ServerRequests, EncodeFormText) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"a b&c=d%e+f", "a%20b%04c%05d%02e%03f"},
        {std::string("\x02\x03\x04\x05", 4), "%02%03%04%05"},
        {"AZaz09", "AZaz09"},
        {"\r\n", "%0D%0A"},
        {"\xE9\xFF\x80", "%E9%FF%80"},
        {"-._~/?", "%2D%2E%5F%7E%2F%3F"},
        {std::string("\0", 1), "%00"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeFormText(c.in), c.out) << c.in;
    EXPECT_EQ(EscapeFormValue("a b"), "a%20b");
    EXPECT_EQ(HexEscapeByte(0), "%00");
    EXPECT_EQ(HexEscapeByte(171), "%AB");
    EXPECT_EQ(MaskCredentialChars("a=b&c"), "a\x05" "b\x04" "c");
}

TEST(ServerRequests, EncodeFileForPostEveryByteClass) {
    RequestScope scope;
    const std::string path = scope.home.File("bytes.bin");
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    testsupport::WriteFile(path, std::string("\r\n=A\xFF", 5));
    bool ok = false;
    EXPECT_EQ(EncodeFileForPost(path, &ok), "\\m\\j\\5A%FF");
    EXPECT_TRUE(ok);

    testsupport::WriteFile(path, all);
    std::string encoded = EncodeFileForPost(path);
    std::string expected = "\\0";
    for (int b = 1; b <= 25; ++b) expected += std::string("\\") + static_cast<char>(b + 96);
    expected += "\\6\\A\\B\\C\\D\\E";
    for (int b = 32; b < 256; ++b) {
        char c = static_cast<char>(b);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) expected += c;
        else if (c == '%') expected += "\\2";
        else if (c == '+') expected += "\\3";
        else if (c == '&') expected += "\\4";
        else if (c == '=') expected += "\\5";
        else if (c == '\\') expected += "\\\\";
        else expected += HexEscapeByte(static_cast<uint8_t>(b));
    }
    EXPECT_EQ(encoded, expected);

    // Blocks of 1,024 bytes join without seams.
    testsupport::WriteFile(path, std::string(3000, 'x') + "=");
    EXPECT_EQ(EncodeFileForPost(path), std::string(3000, 'x') + "\\5");

    EXPECT_EQ(EncodeFileForPost(scope.home.File("missing.bin"), &ok), "");
    EXPECT_FALSE(ok);
}

TEST(ServerRequests, DecodePercentText) {
    const std::string in = "%41%4a%";
    EXPECT_EQ(DecodePercentText(in.data(), in.size()), "A@");
    const std::string two = "x%4";
    EXPECT_EQ(DecodePercentText(two.data(), two.size()), "x");
    const std::string other = "%zz%2B+";
    EXPECT_EQ(DecodePercentText(other.data(), other.size()), std::string("\0+", 2) + "+");
    // Only the bytes given are read.
    const std::string longer = "%41%42";
    EXPECT_EQ(DecodePercentText(longer.data(), 4), "A");
}

TEST(ServerRequests, AuthFieldsEscapeTheAccount) {
    RequestScope scope;
    GlobalSetup.WN = "JO=E";
    GlobalSetup.WP = "P&SS";
    GlobalSetup.CLASSID = 42;
    EXPECT_EQ(ServerAuthFields(), "VER=1.72&WWWNAME=JO%05E&WWWPASSWORD=P%04SS&CLASSI=42");
    GlobalSetup.CLASSID = -1;
    EXPECT_EQ(ServerAuthFields(), "VER=1.72&WWWNAME=JO%05E&WWWPASSWORD=P%04SS&CLASSI=%2D1");
}

TEST(ServerRequests, ServerChoice) {
    RequestScope scope;
    GlobalSetup.FS = 1;
    SelectServer();
    EXPECT_EQ(ServerUrl, ProductServerBase() + "/cgibin/zo2.cgi");
    EXPECT_EQ(MainWindowLabels.HomePageURL, ProductServerBase());
    EXPECT_EQ(MainWindowLabels.OnlineAccess, "Access on-line at " + ProductServerBase());
    EXPECT_EQ(MainWindowLabels.Label12, "Student/Teacher Logon Server At " + ProductServerBase());
    GlobalSetup.FS = 0;
    SelectServer();
    EXPECT_EQ(ServerUrl, AlternateServerBase() + "/cgi-bin/zo2.cgi");
    EXPECT_EQ(ServerBase, AlternateServerBase());
    EXPECT_EQ(ServerPageUrl("TMENU"), ServerUrl + "?FORMMODE=TMENU&" + ServerAuthFields());
    // Help pages stay on the product server whatever the choice.
    {
        datatest::RecordingOpener opener;
        ShowOnlineHelp(7);
        EXPECT_EQ(opener.Opened, (std::vector<std::string>{ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=7"}));
    }
    // Any choice but 1 is the alternate server.
    GlobalSetup.FS = 7;
    SelectServer();
    EXPECT_EQ(ServerUrl, AlternateServerBase() + "/cgi-bin/zo2.cgi");
}

TEST(ServerRequests, SelectServerDoesNotRunInsideItself) {
    RequestScope scope;
    int calls = 0;
    UiPorts().MainLabelsChanged = [&] {
        ++calls;
        GlobalSetup.FS = 0;
        SelectServer();  // ignored while the outer call runs
    };
    GlobalSetup.FS = 1;
    SelectServer();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ServerScriptPath, "/cgibin/zo2.cgi");
}

TEST(ServerRequests, ProxyNeedsHostAndPort) {
    RequestScope scope;
    datatest::FakeHttp http;
    struct Case {
        const char* host;
        const char* port;
        const char* expectHost;
        int expectPort;
    };
    const Case cases[] = {
        {"proxy.school  ", "8080 ", "proxy.school", 8080},
        {"proxy.school", "", "", 0},
        {"", "8080", "", 0},
        {"proxy.school", "80x", "proxy.school", 80},
    };
    for (const Case& c : cases) {
        GlobalSetup.PROXYIP = c.host;
        GlobalSetup.PROXYPORT = c.port;
        std::unique_ptr<IHttpRequest> client = NewHttpRequest();
        ConfigureHttpClient(*client);
        EXPECT_EQ(client->ProxyHost, c.expectHost) << c.host;
        EXPECT_EQ(client->ProxyPort, c.expectPort) << c.host;
        EXPECT_EQ(client->ReportLevel, 2);
    }
    EXPECT_EQ(GlobalSetup.PROXYIP, "proxy.school");  // trailing blanks trimmed in the settings
}

TEST(ServerRequests, TemporaryFilesCycleThroughTwenty) {
    RequestScope scope;
    std::string body;
    for (int i = 1; i <= 21; ++i) {
        body = "post " + std::to_string(i);
        ASSERT_TRUE(WriteTempPostFile(body));
    }
    EXPECT_EQ(body, ProgramFolder() + "SDATA1");
    EXPECT_EQ(ReadFile(body), "post 21\r\n");
    EXPECT_EQ(ReadFile(ProgramFolder() + "SDATA20"), "post 20\r\n");
    EXPECT_EQ(NextTempPostNumber(), 2);
}

TEST(ServerRequests, UnwritableTemporaryFileStopsThePost) {
    RequestScope scope;
    datatest::FakeHttp http;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    // Folders where the files should be: they cannot be replaced.
    for (int i = 1; i <= 20; ++i)
        std::filesystem::create_directories(ProgramFolder() + "SDATA" + std::to_string(i) + "/inside");
    std::string body = "FORMMODE=X";
    EXPECT_FALSE(WriteTempPostFile(body));
    EXPECT_EQ(body, "FORMMODE=X");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Warning: Could not create [" + ProgramFolder() + "SDATA1]");

    EXPECT_EQ(PostRequest("FORMMODE=X", "Sending", true), "");
    EXPECT_TRUE(http.Posts.empty());
}

TEST(ServerRequests, PostToServerSendsModeAuthAndText) {
    RequestScope scope;
    datatest::FakeHttp http;
    GlobalSetup.WN = "JO=E";
    GlobalSetup.WP = "P&SS";
    GlobalSetup.CLASSID = 42;
    std::vector<std::string> statusLog;
    UiPorts().BeginTransfer = [&](const std::string& m) { statusLog.push_back("begin " + m); };
    UiPorts().SetTransfer = [&](IHttpRequest* c) { statusLog.push_back(c ? "client" : "none"); };
    UiPorts().HideStatus = [&] { statusLog.push_back("hide"); };
    http.Reply("\x06SMSG\x07" "Thanks\x07");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    PostToServer("X", "YES");
    ASSERT_EQ(http.Posts.size(), 1u);
    EXPECT_EQ(http.Posts[0].Url, ServerUrl);
    EXPECT_EQ(http.Posts[0].Data, "FORMMODE=X&VER=1.72&WWWNAME=JO%05E&WWWPASSWORD=P%04SS&CLASSI=42&ToSend=YES");
    EXPECT_FALSE(http.Posts[0].OutputFileMode);
    EXPECT_EQ(dialogs.Last().Text, "Thanks");
    EXPECT_EQ(statusLog, (std::vector<std::string>{"none", "begin Sending to Server", "client", "none", "hide"}));
    EXPECT_EQ(StatusTransferClient(), nullptr);
}

TEST(ServerRequests, FilePostGoesThroughTheTemporaryFile) {
    RequestScope scope;
    datatest::FakeHttp http;
    http.Reply("\tSUCCESS\r\n\t");
    std::string reply = PostRequest("FORMMODE=PBACK&DATA=x", "Sending", true);
    EXPECT_EQ(reply, "\tSUCCESS\r\n\t");
    ASSERT_EQ(http.Posts.size(), 1u);
    EXPECT_TRUE(http.Posts[0].OutputFileMode);
    EXPECT_EQ(http.Posts[0].Data, ProgramFolder() + "SDATA1");
    EXPECT_EQ(http.Posts[0].FileBytes, "FORMMODE=PBACK&DATA=x\r\n");
}

TEST(ServerRequests, FailedConnectionIsToldOnceAndGivesAnEmptyReply) {
    RequestScope scope;
    datatest::FakeHttp http;
    int proxyOffers = 0;
    UiPorts().OfferProxySetup = [&] { ++proxyOffers; };
    http.FailConnection();
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    EXPECT_EQ(PostRequest("FORMMODE=X", "Sending", false), "");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text,
              "Sorry, connection failed to the internet.  Be sure you are connected to the Internet first.");
    EXPECT_EQ(proxyOffers, 1);

    http.FailCommand();
    dialogs.AnswerOk();
    EXPECT_EQ(PostRequest("FORMMODE=X", "Sending", false), "");
    EXPECT_EQ(dialogs.Count(), 2u);
    EXPECT_EQ(proxyOffers, 2);
}

TEST(ServerRequests, WithoutANetworkServiceThePostFailsPolitely) {
    RequestScope scope;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    EXPECT_EQ(PostRequest("FORMMODE=X", "Sending", false), "");
    EXPECT_EQ(dialogs.Last().Text, kConnectionFailedText);
}

TEST(ServerRequests, TransferProgressLine) {
    RequestScope scope;
    struct Counts : IHttpRequest {
        int64_t s = 0, r = 0, t = 0;
        void Post(const std::string&, const std::string&) override {}
        void Abort() override {}
        std::string Body() const override { return {}; }
        int64_t BytesSent() const override { return s; }
        int64_t BytesRecvd() const override { return r; }
        int64_t BytesTotal() const override { return t; }
    } client;
    std::string line = "-";
    bool visible = true;
    UiPorts().StatusVisible = [&] { return visible; };
    UiPorts().SetStatusProgress = [&](const std::string& t) { line = t; };
    struct Case {
        int64_t s, r, t;
        const char* line;
    };
    const Case cases[] = {
        {100, 0, 500, "100 bytes sent of 500 total"},
        {100, 0, 0, "100 bytes sent"},
        {100, 50, 0, "100 bytes sent"},
        {100, 150, 0, "150 bytes received"},
        {0, 20, 40, "20 bytes received of 40 total"},
        {1234567, 0, 0, "1234567 bytes sent"},
    };
    RegisterStatusClient(&client);
    for (const Case& c : cases) {
        client.s = c.s;
        client.r = c.r;
        client.t = c.t;
        ShowTransferProgress();
        EXPECT_EQ(line, c.line);
    }
    line = "-";
    client.s = client.r = 0;
    ShowTransferProgress();
    EXPECT_EQ(line, "-");  // nothing to show
    visible = false;
    client.s = 5;
    ShowTransferProgress();
    EXPECT_EQ(line, "-");
    RegisterStatusClient(nullptr);
}
}  // namespace server_requests_test
