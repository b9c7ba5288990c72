#include "framework/system/http_client.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "data/http_client_binding.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

using fw::THttpClient;
using testsupport::ProductServer;
using testsupport::ScriptedReply;

namespace {

// A running stand-in; fails the test when it cannot listen.
class Server : public ProductServer {
public:
    explicit Server(const std::string& folder = "") : ProductServer(folder) { EXPECT_TRUE(Start()); }
    std::string Url(const std::string& path = "/cgibin/zo2.cgi") const { return BaseUrl() + path; }
};

// A loopback port on which nothing listens.
int ClosedPort() {
    ProductServer s;
    EXPECT_TRUE(s.Start());
    int port = s.Port();
    s.Stop();
    return port;
}

// Deterministic bytes of every value.
std::string Bytes(size_t n) {
    std::string out(n, '\0');
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 134775813u + 1;
        out[i] = static_cast<char>(x >> 24);
    }
    return out;
}

std::string HeaderValue(const std::string& header, const std::string& name) {
    size_t p = header.find("\r\n" + name + ": ");
    if (p == std::string::npos) return "?";
    p += name.size() + 4;
    return header.substr(p, header.find("\r\n", p) - p);
}

// The data layer's requests go to the stand-in through the real client.
class DataScope {
public:
    explicit DataScope(const Server& server) {
        data::InstallFrameworkHttpClient();
        data::ServerUrl = server.Url();
        data::GlobalSetup = data::globalsetuptype{};
    }
    ~DataScope() {
        data::SetHttpRequestFactory(nullptr);
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::UiPorts() = data::TUiPorts{};
        data::MainWindowLabels = data::TMainWindowLabels{};
        data::SelectServer();
    }
    testsupport::TempProgramFolder home;
};

}  // namespace

TEST(HttpClient, ParsesAddresses) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"http://www.example.test/cgibin/zo2.cgi", true, "www.example.test", 80, "/cgibin/zo2.cgi"},
        {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, "/"},
        {"HTTP://Host:81?FORMMODE=TMENU", true, "Host", 81, "/?FORMMODE=TMENU"},
        {"http://user:pw@host/x", true, "host", 80, "/x"},
        {"http://[::1]:9000/a", true, "::1", 9000, "/a"},
        {"https://secure.test/", true, "secure.test", 443, "/"},
        {"http://host:0/", false, "", 0, ""},
        {"http://host:99999/", false, "", 0, ""},
        {"http:///path", false, "", 0, ""},
        {"no scheme", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        fw::THttpUrl u;
        EXPECT_EQ(fw::ParseHttpUrl(c.url, u), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(u.Host, c.host) << c.url;
        EXPECT_EQ(u.Port, c.port) << c.url;
        EXPECT_EQ(u.Path, c.path) << c.url;
    }
}

TEST(HttpClient, RequestCarriesExactlyTheEscapedAccountFields) {
    Server server;
    DataScope scope(server);
    data::GlobalSetup.WN = "JO=E";
    data::GlobalSetup.WP = "P&SS";
    data::GlobalSetup.CLASSID = 42;
    data::PostToServer("X", "YES");
    ASSERT_EQ(server.RequestCount(), 1u);
    testsupport::RecordedRequest r = server.LastRequest();
    EXPECT_EQ(r.Method, "POST");
    EXPECT_EQ(r.Target, "/cgibin/zo2.cgi");
    EXPECT_EQ(r.Body, "FORMMODE=X&VER=1.72&WWWNAME=JO%05E&WWWPASSWORD=P%04SS&CLASSI=42&ToSend=YES");
    EXPECT_EQ(HeaderValue(r.Header, "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.Mode, "X");
    // The stand-in decodes the escapes back to the masked bytes.
    EXPECT_EQ(r.Field("WWWNAME"), "JO\x05" "E");
    EXPECT_EQ(r.Field("WWWPASSWORD"), "P\x04SS");
}

TEST(HttpClient, ServerRepliesAreCarriedOut) {
    Server server;
    DataScope scope(server);
    server.QueueReply(testsupport::ReplyCommand("SMSG", "Hi") + testsupport::ReplyCommand("LTQV", "183") +
                      testsupport::ReplyStatus("SUCCESS"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    std::string reply = data::PostRequest("FORMMODE=STARTUP&LELNUM=-1&" + data::ServerAuthFields(), "", false);
    EXPECT_TRUE(data::ReplySucceeded(reply));
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Hi");
    EXPECT_EQ(data::MainWindowLabels.LatestVer, "Latest version available is v1.83");
    EXPECT_TRUE(data::MainWindowLabels.OldVersionVisible);
}

TEST(HttpClient, RefusedConnectionIsToldToTheTeacher) {
    int port = ClosedPort();
    Server unused;
    DataScope scope(unused);
    data::ServerUrl = "http://127.0.0.1:" + std::to_string(port) + "/cgibin/zo2.cgi";
    int proxyOffers = 0;
    data::UiPorts().OfferProxySetup = [&] { ++proxyOffers; };
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    data::PostToServer("X", "YES");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text,
              "Sorry, connection failed to the internet.  Be sure you are connected to the Internet first.");
    EXPECT_EQ(proxyOffers, 1);
    EXPECT_EQ(unused.RequestCount(), 0u);

    THttpClient client;
    int failed = 0;
    client.OnConnectionFailed = [&](THttpClient*) { ++failed; };
    EXPECT_THROW(client.Post("http://127.0.0.1:" + std::to_string(port) + "/", "x"), fw::EHttpConnectionFailed);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(client.Busy());
}

TEST(HttpClient, LargeFilePostArrivesByteForByte) {
    testsupport::TempProgramFolder home;
    const std::string path = home.File("big.bin");
    const std::string bytes = Bytes(20 * 1024 * 1024);
    testsupport::WriteFile(path, bytes);
    Server server;
    THttpClient client;
    client.OutputFileMode = true;
    int packets = 0;
    client.OnPacketSent = [&](THttpClient*) { ++packets; };
    server.QueueReply("\tSUCCESS\r\n\t");
    client.Post(server.Url(), path);
    EXPECT_EQ(client.Body(), "\tSUCCESS\r\n\t");
    EXPECT_EQ(client.BytesSent(), static_cast<int64_t>(bytes.size()));
    EXPECT_GT(packets, 1);
    ASSERT_EQ(server.RequestCount(), 1u);
    testsupport::RecordedRequest mine = server.LastRequest();
    EXPECT_TRUE(mine.Body == bytes);
    EXPECT_EQ(HeaderValue(mine.Header, "Content-Length"), std::to_string(bytes.size()));

    // curl's --data-binary sends the same body with the same form content type.
    if (std::system("command -v curl >/dev/null 2>&1") != 0) GTEST_SKIP() << "curl is not installed";
    std::string command = "curl -s -o /dev/null --data-binary @" + path + " " + server.Url();
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(server.RequestCount(), 2u);
    testsupport::RecordedRequest curl = server.LastRequest();
    EXPECT_TRUE(curl.Body == mine.Body);
    EXPECT_EQ(HeaderValue(curl.Header, "Content-Type"), HeaderValue(mine.Header, "Content-Type"));
    EXPECT_EQ(HeaderValue(curl.Header, "Content-Length"), HeaderValue(mine.Header, "Content-Length"));
}

TEST(HttpClient, FileThatCannotBeReadIsNotPosted) {
    Server server;
    THttpClient client;
    client.OutputFileMode = true;
    std::string failure;
    client.OnFailure = [&](THttpClient*, const std::string& command) { failure = command; };
    EXPECT_THROW(client.Post(server.Url(), "/nonexistent/SDATA1"), fw::EHttpError);
    EXPECT_EQ(failure, "POST");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(HttpClient, InvalidHostIsReportedBeforeAnyLookup) {
    THttpClient client;
    int calls = 0;
    client.OnInvalidHost = [&](THttpClient*, bool& handled) { ++calls; handled = false; };
    EXPECT_THROW(client.Post("http://bad host!/x", "a=b"), fw::EHttpInvalidHost);
    EXPECT_EQ(calls, 1);
    client.OnInvalidHost = [&](THttpClient*, bool& handled) { ++calls; handled = true; };
    EXPECT_NO_THROW(client.Post("http://bad host!/x", "a=b"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(client.Body(), "");
}

TEST(HttpClient, ProxyGetsTheFullAddress) {
    Server proxy;
    THttpClient client;
    client.ProxyHost = "127.0.0.1 ";
    client.ProxyPort = proxy.Port();
    client.Post("http://exam.example.test:8081/cgi-bin/zo2.cgi", "FORMMODE=GETEXAMS");
    ASSERT_EQ(proxy.RequestCount(), 1u);
    testsupport::RecordedRequest r = proxy.LastRequest();
    EXPECT_EQ(r.Target, "http://exam.example.test:8081/cgi-bin/zo2.cgi");
    EXPECT_EQ(HeaderValue(r.Header, "Host"), "exam.example.test:8081");
    EXPECT_EQ(r.Body, "FORMMODE=GETEXAMS");
}

TEST(HttpClient, FailedRepliesLeaveNoBody) {
    struct Case {
        const char* what;
        ScriptedReply reply;
    };
    ScriptedReply error;
    error.Status = 500;
    error.Body = "\tSUCCESS\r\n\t";
    ScriptedReply dropped;
    dropped.Drop = true;
    ScriptedReply cut;
    cut.Body = "\tline 1\r\nline 2\r\n\t";
    cut.CutAfter = 6;
    for (const Case& c : {Case{"server error", error}, Case{"no answer", dropped}, Case{"cut reply", cut}}) {
        SCOPED_TRACE(c.what);
        Server server;
        server.QueueReply(c.reply);
        THttpClient client;
        int failures = 0;
        client.OnFailure = [&](THttpClient*, const std::string&) { ++failures; };
        EXPECT_THROW(client.Post(server.Url(), "x"), fw::EHttpError);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(client.Body(), "");
    }
}

TEST(HttpClient, AbortEndsThePost) {
    Server server;
    THttpClient client;
    client.OnPacketSent = [&](THttpClient* sender) { sender->Abort(); };
    EXPECT_THROW(client.Post(server.Url(), std::string(100000, 'a')), fw::EHttpAborted);
    EXPECT_FALSE(client.Busy());
    client.OnPacketSent = nullptr;
    server.SetModeReply("AGAIN", "again");
    client.Post(server.Url(), "FORMMODE=AGAIN");
    EXPECT_EQ(client.Body(), "again");
}

TEST(HttpClient, MessagesRunWhileThePostWaits) {
    Server server;
    // The stand-in takes its time, so the client has to wait for the reply.
    server.SetHandler([](const testsupport::RecordedRequest& r) {
        if (r.Mode == "SLOW") std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ScriptedReply reply;
        reply.Body = "reply to " + r.Mode;
        return reply;
    });
    bool timerRan = false;
    std::string nestedReply;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        // Another post may start from a message handled meanwhile.
        THttpClient nested;
        nested.Post(server.Url(), "FORMMODE=NESTED");
        nestedReply = nested.Body();
    });
    THttpClient client;
    client.Post(server.Url(), "FORMMODE=SLOW");
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(nestedReply, "reply to NESTED");
    EXPECT_EQ(client.Body(), "reply to SLOW");
}

TEST(HttpClient, StatusEventsFollowTheReportLevel) {
    Server server;
    THttpClient client;
    std::vector<std::string> texts;
    client.OnStatus = [&](THttpClient*, const std::string& t) { texts.push_back(t); };
    client.Post(server.Url(), "x");
    EXPECT_TRUE(texts.empty());
    client.ReportLevel = 2;
    client.Post(server.Url(), "x");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Done");
    EXPECT_EQ(client.StatusCode(), 200);
}

TEST(HttpClient, InputFileModeKeepsTheReplyInFiles) {
    testsupport::TempProgramFolder home;
    Server server;
    server.QueueReply("\tDATA\r\n\t");
    THttpClient client;
    client.InputFileMode = true;
    client.HeaderFileName = home.File("T3.DAT");
    client.BodyFileName = home.File("T4.DAT");
    client.Post(server.Url(), "x");
    EXPECT_EQ(testsupport::ReadFile(home.File("T4.DAT")), "\tDATA\r\n\t");
    EXPECT_EQ(testsupport::ReadFile(home.File("T3.DAT")).rfind("HTTP/1.0 200", 0), 0u);
    EXPECT_EQ(client.BytesTotal(), 8);
    EXPECT_EQ(client.BytesRecvd(), 8);
}

TEST(ProductServer, KeepsPostsAndAnswersByMode) {
    testsupport::TempProgramFolder home;
    Server server(home.File("posts"));
    server.SetModeReply("GETEXAMS", testsupport::ReplyData({"EXAM", "1"}));
    THttpClient client;
    client.Post(server.Url(), "FORMMODE=GETEXAMS&LASTTESTID=4");
    EXPECT_EQ(client.Body(), "\tEXAM\r\n1\r\n\t");
    client.Post(server.Url(), "FORMMODE=OTHER");
    EXPECT_EQ(client.Body(), "\tSUCCESS\r\n\t");
    std::vector<testsupport::RecordedRequest> all = server.Requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Field("LASTTESTID"), "4");
    EXPECT_EQ(testsupport::ReadFile(all[0].SavedFile), "FORMMODE=GETEXAMS&LASTTESTID=4");
    EXPECT_EQ(all[1].SavedFile, home.File("posts/2-OTHER.txt"));
    EXPECT_EQ(server.RequestAt(1).Mode, "OTHER");
    EXPECT_EQ(server.RequestAt(0).Body, "FORMMODE=GETEXAMS&LASTTESTID=4");
    EXPECT_EQ(server.RequestAt(2).Method, "");
}

TEST(HttpClient, CancelWhileWaitingAndSilentServers) {
    Server server;
    server.SetHandler([](const testsupport::RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return ScriptedReply{};
    });
    {
        // The status box's Cancel runs from the message loop while the post waits.
        THttpClient client;
        QTimer::singleShot(20, [&] { client.Abort(); });
        EXPECT_THROW(client.Post(server.Url(), "FORMMODE=SLOW"), fw::EHttpAborted);
        EXPECT_EQ(client.Body(), "");
    }
    {
        THttpClient client;
        client.TimeoutMs = 50;
        int failures = 0;
        client.OnFailure = [&](THttpClient*, const std::string&) { ++failures; };
        EXPECT_THROW(client.Post(server.Url(), "FORMMODE=SLOW"), fw::EHttpTimeout);
        EXPECT_EQ(failures, 1);
    }
}

TEST(HttpClient, InstalledMessagePumpRunsWhileWaiting) {
    Server server;
    server.SetHandler([](const testsupport::RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return ScriptedReply{};
    });
    int pumped = 0;
    THttpClient::SetMessagePump([&] { ++pumped; });
    THttpClient client;
    client.Post(server.Url(), "FORMMODE=SLOW");
    THttpClient::SetMessagePump(nullptr);
    EXPECT_GT(pumped, 0);
}
