// The data layer's posts through the program's HTTP client, against the product-server
// stand-in on the loopback. The stand-in runs on its own thread; a slow server is held by
// the test until released, never by a sleep.
#include "app/http_client_binding.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <future>

#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/widgets/application.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace http_client_binding_test {

using app::TNetHttpRequest;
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

// A gate a server handler waits at until the test opens it.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    void Open() {
        try {
            open.set_value();
        } catch (const std::future_error&) {
        }
    }
};

// The data layer's requests go to the stand-in through the real client.
class DataScope {
public:
    explicit DataScope(const Server& server) {
        app::InstallHttpClient();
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

TEST(HttpBinding, RequestCarriesExactlyTheEscapedAccountFields) {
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
    EXPECT_EQ(HeaderValue(r.Header, "Content-Length"), std::to_string(r.Body.size()));
    EXPECT_EQ(HeaderValue(r.Header, "Host"), "127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(r.Mode, "X");
    // The stand-in decodes the escapes back to the masked bytes.
    EXPECT_EQ(r.Field("WWWNAME"), "JO\x05" "E");
    EXPECT_EQ(r.Field("WWWPASSWORD"), "P\x04SS");
}

TEST(HttpBinding, ServerRepliesAreCarriedOut) {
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

TEST(HttpBinding, RefusedConnectionIsToldToTheTeacher) {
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

    TNetHttpRequest client;
    int failed = 0;
    client.OnConnectionFailed = [&] { ++failed; };
    EXPECT_THROW(client.Post("http://127.0.0.1:" + std::to_string(port) + "/", "x"), net::EHttpException);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(client.Client().State(), net::THttpState::httpReady);
}

TEST(HttpBinding, PlainHttpOnlyToThisMachine) {
    TNetHttpRequest client;
    std::string failure;
    client.OnFailure = [&](const std::string& command) { failure = command; };
    try {
        client.Post("http://www.example.com/cgibin/zo2.cgi", "FORMMODE=X&PASSWORD=secret");
        FAIL();
    } catch (const net::EHttpException& e) {
        EXPECT_EQ(e.Message, "Only secure (https) server addresses can be used: http://www.example.com/cgibin/zo2.cgi");
    }
    EXPECT_EQ(failure, "POST");
    EXPECT_TRUE(app::IsLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(app::IsLoopbackHost("LocalHost"));
    EXPECT_FALSE(app::IsLoopbackHost("128.0.0.1"));
    // The built-in addresses are secure ones.
    data::SelectServer();
    if (!std::getenv("TALLIBAR_SERVER")) {
        EXPECT_EQ(data::ServerUrl.rfind("https://", 0), 0u) << data::ServerUrl;
    }
}

TEST(HttpBinding, LargeFilePostArrivesByteForByte) {
    testsupport::TempProgramFolder home;
    const std::string path = home.File("big.bin");
    const std::string bytes = Bytes(20 * 1024 * 1024);
    testsupport::WriteFile(path, bytes);
    Server server;
    TNetHttpRequest client;
    client.OutputFileMode = true;
    int packets = 0;
    client.OnPacketSent = [&] { ++packets; };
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
    SKIP_WITHOUT_PROGRAMS("curl");
    std::string command = "curl -s -o /dev/null --data-binary @" + path + " " + server.Url();
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(server.RequestCount(), 2u);
    testsupport::RecordedRequest curl = server.LastRequest();
    EXPECT_TRUE(curl.Body == mine.Body);
    EXPECT_EQ(HeaderValue(curl.Header, "Content-Type"), HeaderValue(mine.Header, "Content-Type"));
    EXPECT_EQ(HeaderValue(curl.Header, "Content-Length"), HeaderValue(mine.Header, "Content-Length"));
}

TEST(HttpBinding, FileThatCannotBeReadIsNotPosted) {
    Server server;
    TNetHttpRequest client;
    client.OutputFileMode = true;
    std::string failure;
    client.OnFailure = [&](const std::string& command) { failure = command; };
    EXPECT_THROW(client.Post(server.Url(), "/nonexistent/SDATA1"), net::EHttpException);
    EXPECT_EQ(failure, "POST");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(HttpBinding, InvalidHostIsReported) {
    TNetHttpRequest client;
    int calls = 0;
    client.OnInvalidHost = [&](bool& handled) {
        ++calls;
        handled = false;
    };
    EXPECT_THROW(client.Post("https://bad host!/x", "a=b"), net::EHttpException);
    EXPECT_EQ(calls, 1);
    client.OnInvalidHost = [&](bool& handled) {
        ++calls;
        handled = true;
    };
    EXPECT_NO_THROW(client.Post("https://no-such-host.invalid/x", "a=b"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(client.Body(), "");
}

TEST(HttpBinding, ProxyGetsTheFullAddress) {
    Server proxy;
    TNetHttpRequest client;
    client.ProxyHost = "127.0.0.1 ";
    client.ProxyPort = proxy.Port();
    client.Post("http://127.0.0.5:8081/cgi-bin/zo2.cgi", "FORMMODE=GETEXAMS");
    ASSERT_EQ(proxy.RequestCount(), 1u);
    testsupport::RecordedRequest r = proxy.LastRequest();
    EXPECT_EQ(r.Target, "http://127.0.0.5:8081/cgi-bin/zo2.cgi");
    EXPECT_EQ(HeaderValue(r.Header, "Host"), "127.0.0.5:8081");
    EXPECT_EQ(r.Body, "FORMMODE=GETEXAMS");
}

TEST(HttpBinding, FailedRepliesLeaveNoBody) {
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
        TNetHttpRequest client;
        int failures = 0;
        client.OnFailure = [&](const std::string&) { ++failures; };
        EXPECT_THROW(client.Post(server.Url(), "x"), net::EHttpException);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(client.Body(), "");
    }
}

TEST(HttpBinding, AbortEndsThePost) {
    Server server;
    TNetHttpRequest client;
    client.OnPacketSent = [&] { client.Abort(); };
    try {
        client.Post(server.Url(), std::string(100000, 'a'));
        FAIL();
    } catch (const net::EHttpException& e) {
        EXPECT_EQ(e.ErrorCode, net::httperrAborted);
    }
    EXPECT_EQ(client.Client().State(), net::THttpState::httpReady);
    client.OnPacketSent = nullptr;
    server.SetModeReply("AGAIN", "again");
    client.Post(server.Url(), "FORMMODE=AGAIN");
    EXPECT_EQ(client.Body(), "again");
}

TEST(HttpBinding, MessagesRunWhileThePostWaits) {
    Server server;
    Gate gate;
    // The stand-in serves one request at a time and holds the slow one until a message
    // handled while the client waits opens the gate.
    server.SetHandler([&](const testsupport::RecordedRequest& r) {
        if (r.Mode == "SLOW") gate.opened.wait();
        ScriptedReply reply;
        reply.Body = "reply to " + r.Mode;
        return reply;
    });
    bool timerRan = false;
    std::string nestedReply;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        gate.Open();
        // Another post may start from a message handled meanwhile.
        TNetHttpRequest nested;
        nested.Post(server.Url(), "FORMMODE=NESTED");
        nestedReply = nested.Body();
    });
    TNetHttpRequest client;
    client.Post(server.Url(), "FORMMODE=SLOW");
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(nestedReply, "reply to NESTED");
    EXPECT_EQ(client.Body(), "reply to SLOW");
}

TEST(HttpBinding, StatusEventsFollowTheReportLevel) {
    Server server;
    TNetHttpRequest client;
    std::vector<std::string> texts;
    client.OnStatus = [&](const std::string& t) { texts.push_back(t); };
    client.Post(server.Url(), "x");
    EXPECT_TRUE(texts.empty());
    client.ReportLevel = 2;
    client.Post(server.Url(), "x");
    EXPECT_EQ(texts, (std::vector<std::string>{"Resolving 127.0.0.1", "Connecting to 127.0.0.1", "Connected",
                                               "Sending request", "Request sent", "Done"}));
    EXPECT_EQ(client.BytesTotal(), static_cast<int64_t>(client.Body().size()));
}

TEST(HttpBinding, CancelWhileWaitingAndSilentServers) {
    Server server;
    Gate gate;
    server.SetHandler([&](const testsupport::RecordedRequest&) {
        gate.opened.wait();
        return ScriptedReply{};
    });
    {
        // The status box's Cancel runs from the message loop while the post waits.
        TNetHttpRequest client;
        client.Client().OnSendEnd = [&](net::THttpClient*) { QTimer::singleShot(0, [&] { client.Abort(); }); };
        try {
            client.Post(server.Url(), "FORMMODE=SLOW");
            FAIL();
        } catch (const net::EHttpException& e) {
            EXPECT_EQ(e.Message, "HTTP request aborted");
        }
        EXPECT_EQ(client.Body(), "");
    }
    {
        // A server that says nothing for a minute is given up (the clock is the test's).
        fw::TFakeClock clock(45000.0, 1000);
        fw::SetClock(&clock);
        TNetHttpRequest client;
        client.Client().OnSendEnd = [&](net::THttpClient*) { clock.Advance(60001); };
        int failures = 0;
        client.OnFailure = [&](const std::string&) { ++failures; };
        try {
            client.Post(server.Url(), "FORMMODE=SLOW");
            ADD_FAILURE();
        } catch (const net::EHttpException& e) {
            EXPECT_EQ(e.ErrorCode, net::httperrTimeout);
        }
        fw::SetClock(nullptr);
        EXPECT_EQ(failures, 1);
    }
    gate.Open();
}

TEST(ProductServer, KeepsPostsAndAnswersByMode) {
    testsupport::TempProgramFolder home;
    Server server(home.File("posts"));
    server.SetModeReply("GETEXAMS", testsupport::ReplyData({"EXAM", "1"}));
    TNetHttpRequest client;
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
}  // namespace http_client_binding_test
