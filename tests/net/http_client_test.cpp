// The HTTP client against scripted servers on the loopback: the exact request bytes, the
// answers it accepts and the failures it raises. Outside programs are in the interop tests.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/widgets/application.h"
#include "framework/widgets/socket_notifier.h"
#include "net/http_client.h"
#include "net/net_test_util.h"

namespace http_client_test {

using namespace net;
using nettest::LoopbackServer;

namespace {

// A server that answers each complete request with Reply(request); how it ends the
// connection is chosen per test.
struct ScriptedHttpServer {
    enum class End { Close, KeepOpen };
    explicit ScriptedHttpServer(const std::string& address = "127.0.0.1") {
        server.reset(new LoopbackServer(address));
        server->OnAccepted = [this](TAsyncSocket& peer) {
            auto request = std::make_shared<std::string>();
            peer.OnDataAvailable = [this, request](TCustomAsyncSocket* p, uint16_t) {
                *request += p->ReceiveText();
                size_t end = request->find("\r\n\r\n");
                if (end == std::string::npos) return;
                size_t length = 0;
                size_t cl = request->find("Content-Length: ");
                if (cl != std::string::npos) length = std::stoul(request->substr(cl + 16));
                if (request->size() < end + 4 + length) return;
                Requests.push_back(*request);
                request->clear();
                p->SendText(Reply(Requests.back()));
                if (Ending == End::Close) p->Close();
            };
        };
    }
    std::string Url(const std::string& path = "/") const { return "http://" + server->Address + ":" + server->Port + path; }
    std::unique_ptr<LoopbackServer> server;
    std::function<std::string(const std::string&)> Reply = [](const std::string&) {
        return std::string("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhello");
    };
    End Ending = End::Close;
    std::vector<std::string> Requests;
};

struct Result {
    std::string body;
    std::string error;
    int code = 0;
};

Result Fetch(THttpClient& c, const std::string& url) {
    Result r;
    fw::TMemoryStream body;
    c.URL = url;
    c.ReceiveStream = &body;
    try {
        c.Get();
    } catch (const EHttpException& e) {
        r.error = e.Message;
        r.code = e.ErrorCode;
    }
    r.body = body.DataString();
    c.ReceiveStream = nullptr;
    return r;
}

const std::string kAccept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const std::string kAgent = "User-Agent: Mozilla/3.0 (compatible)\r\n";

}  // namespace

TEST(HttpText, SplitUrl) {
    struct Row {
        std::string url, proto, user, pass, host, port, path;
    };
    const std::vector<Row> rows = {
        {"http://www.example.com", "http", "", "", "www.example.com", "", ""},
        {"http://user:pass@host:8080/a/b.cgi?x=1", "http", "user", "pass", "host", "8080", "/a/b.cgi?x=1"},
        {"https://host/doc", "https", "", "", "host", "", "/doc"},
        {"/local/path", "http", "", "", "", "", "/local/path"},
        {"host.com:81/x", "", "", "", "host.com", "81", "/x"},
        {"http:relative", "http", "", "", "", "", "relative"},
        {"mailto:someone@example.com", "mailto", "someone", "", "example.com", "", ""},
        {"http://h?q=1", "http", "", "", "h", "", "/?q=1"},
        {"", "", "", "", "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        TUrlParts u = SplitUrl(r.url);
        EXPECT_EQ(u.Proto, r.proto);
        EXPECT_EQ(u.User, r.user);
        EXPECT_EQ(u.Pass, r.pass);
        EXPECT_EQ(u.Host, r.host);
        EXPECT_EQ(u.Port, r.port);
        EXPECT_EQ(u.Path, r.path);
    }
}

TEST(HttpText, DatesAndBase64) {
    double dt = fw::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(FormatHttpDate(dt), "Tue, 05 Mar 2024 14:07:09");
    EXPECT_EQ(FormatHttpDate(fw::EncodeDateTime(1999, 12, 31, 23, 59, 59, 0)), "Fri, 31 Dec 1999 23:59:59");
    EXPECT_EQ(EncodeBase64("user:pass"), "dXNlcjpwYXNz");
    EXPECT_EQ(EncodeBase64("a"), "YQ==");
    EXPECT_EQ(EncodeBase64("ab"), "YWI=");
    EXPECT_EQ(EncodeBase64(""), "");
    EXPECT_EQ(EncodeBase64("\xff\xfe\xfd"), "//79");
}

TEST(HttpClient, RequestBytesAndDocument) {
    ScriptedHttpServer s;
    THttpClient c;
    Result r = Fetch(c, s.Url());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "hello");
    ASSERT_EQ(s.Requests.size(), 1u);
    EXPECT_EQ(s.Requests[0], "GET / HTTP/1.0\r\n" + kAccept + kAgent + "Host: 127.0.0.1:" + s.server->Port + "\r\n\r\n");
    EXPECT_EQ(c.ResponseStatus(), 0);
    EXPECT_EQ(c.StatusCode(), 200);
    EXPECT_EQ(c.DocumentType(), "text/plain");
    EXPECT_EQ(c.DocumentName(), "document.htm");
    EXPECT_EQ(c.ReceivedBytes(), 5);
    EXPECT_EQ(c.ReceivedHeader().Count(), 2);

    // Credentials in the URL, a document name from the path, the optional lines.
    c.NoCache = true;
    c.Reference = "http://ref/";
    c.Sender = "me@example.com";
    c.Cookie = "a=b";
    c.ContentRangeBegin = "10";
    r = Fetch(c, "http://user:pass@127.0.0.1:" + s.server->Port + "/a/b.cgi?x=1");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(c.DocumentName(), "b.cgi");
    EXPECT_EQ(s.Requests[1], "GET /a/b.cgi?x=1 HTTP/1.0\r\nFrom: me@example.com\r\n" + kAccept +
                                 "Referer: http://ref/\r\n" + kAgent + "Host: 127.0.0.1:" + s.server->Port +
                                 "\r\nPragma: no-cache\r\nAuthorization: Basic dXNlcjpwYXNz\r\nCookie: a=b\r\n"
                                 "Range: bytes=10-\r\n\r\n");
    EXPECT_EQ(c.ContentRangeBegin, "");
}

TEST(HttpClient, HeaderLinesTheirEventsAndAServerError) {
    ScriptedHttpServer s;
    s.Reply = [](const std::string& r) {
        if (r.rfind("GET /err ", 0) == 0) return std::string("HTTP/1.1 500 Internal Server Error\r\nX: y\r\n\r\nbody");
        return std::string("HTTP/1.0 206 Partial\r\nContent-Range: bytes 10-19/100\r\nWWW-Authenticate: Basic realm=\"a\"\r\n"
                           "Set-Cookie: k=v\r\nContent-Type: text/html\r\n\r\n0123456789");
    };
    THttpClient c;
    std::vector<std::string> ev;
    c.OnHeaderBegin = [&](THttpClient*) { ev.push_back("header begin"); };
    c.OnHeaderData = [&](THttpClient*) { ev.push_back("line"); };
    c.OnHeaderEnd = [&](THttpClient*) { ev.push_back("header end"); };
    c.OnDocBegin = [&](THttpClient*) { ev.push_back("doc begin"); };
    c.OnDocData = [&](THttpClient*, const char*, int len) { ev.push_back("data " + std::to_string(len)); };
    c.OnDocEnd = [&](THttpClient*) { ev.push_back("doc end"); };
    c.OnRequestDone = [&](THttpClient*, THttpRequest, uint16_t e) { ev.push_back("done " + std::to_string(e)); };
    c.OnCookie = [&](THttpClient*, const std::string& d, bool&) { ev.push_back("cookie " + d); };
    std::vector<int> states;
    c.OnStateChange = [&](THttpClient* h) { states.push_back(static_cast<int>(h->State())); };
    Result r = Fetch(c, s.Url("/run/setup.exe"));
    // Starting, looking the host up, connecting, connected, waiting for the header, reading
    // the document, ready.
    EXPECT_EQ(states, (std::vector<int>{1, 3, 4, 2, 5, 6, 0}));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "0123456789");
    EXPECT_EQ(c.ContentRangeBegin, "10");
    EXPECT_EQ(c.ContentRangeEnd, "19");
    ASSERT_EQ(c.AuthenticateHeaders().Count(), 1);
    EXPECT_EQ(c.AuthenticateHeaders()[0], "Basic realm=\"a\"");
    EXPECT_EQ(c.DocumentName(), "setup.htm");  // a page served for a program is named as a page
    EXPECT_EQ(ev, (std::vector<std::string>{"header begin", "line", "line", "line", "cookie k=v", "line", "line",
                                            "header end", "doc begin", "data 10", "doc end", "done 0"}));
    c.ContentRangeBegin = c.ContentRangeEnd = "";
    r = Fetch(c, s.Url("/dir/sub/"));
    EXPECT_EQ(c.DocumentName(), "sub");
    // A status of 400 or more ends the request at its header: no body is read.
    r = Fetch(c, s.Url("/err"));
    EXPECT_EQ(r.error, "RA:R9: Internal Server Error");
    EXPECT_EQ(r.code, 500);
    EXPECT_EQ(r.body, "");
}

TEST(HttpClient, IfModifiedSinceIsWrittenInUtc) {
    ScriptedHttpServer s;
    s.Reply = [](const std::string&) { return std::string("HTTP/1.0 304 Not Modified\r\n\r\n"); };
    const char* oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    for (auto [tz, expected] : {std::pair<const char*, const char*>{"UTC0", "Tue, 05 Mar 2024 14:07:09 GMT"},
                                {"EST5", "Tue, 05 Mar 2024 19:07:09 GMT"}}) {
        setenv("TZ", tz, 1);
        tzset();
        THttpClient c;
        c.ModifiedSince = fw::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
        Result r = Fetch(c, s.Url());
        EXPECT_EQ(r.error, "");
        EXPECT_NE(s.Requests.back().find(std::string("\r\nIf-Modified-Since: ") + expected + "\r\n"), std::string::npos)
            << s.Requests.back();
    }
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(HttpClient, PostSendsTheStream) {
    ScriptedHttpServer s;
    s.Reply = [](const std::string& req) {
        std::string body = req.substr(req.find("\r\n\r\n") + 4);
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    THttpClient c;
    std::string payload(20000, 'p');
    payload += "end";
    fw::TMemoryStream post(payload);
    c.PostStream = &post;
    fw::TMemoryStream got;
    c.ReceiveStream = &got;
    c.URL = s.Url("/form");
    int sendEnd = 0;
    c.OnSendEnd = [&](THttpClient*) { ++sendEnd; };
    c.Post();
    EXPECT_EQ(got.DataString(), payload);
    EXPECT_EQ(c.SentBytes(), static_cast<int64_t>(payload.size()));
    EXPECT_EQ(sendEnd, 1);
    EXPECT_EQ(s.Requests[0].substr(0, s.Requests[0].find("\r\n\r\n") + 4),
              "POST /form HTTP/1.0\r\n" + kAccept + "Content-Type: application/x-www-form-urlencoded\r\n" + kAgent +
                  "Host: 127.0.0.1:" + s.server->Port + "\r\nContent-Length: 20003\r\n\r\n");
    c.PostStream = nullptr;
    try {
        c.Post();
        FAIL();
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.Message, "HTTP component has nothing to post");
        EXPECT_EQ(e.ErrorCode, 2);
    }
}

TEST(HttpClient, AnswersThatFail) {
    struct Row {
        std::string name;
        std::string reply;
        ScriptedHttpServer::End ending;
        std::string error;
        int code;
    };
    const std::vector<Row> rows = {
        {"not found", "HTTP/1.0 404 File not found\r\nContent-Type: text/html\r\n\r\n<p>gone</p>",
         ScriptedHttpServer::End::Close, "RA:R9: File not found", 404},
        {"line too long", std::string(8192, 'x'), ScriptedHttpServer::End::KeepOpen, "HTTP line too long", 4},
        {"bad length", "HTTP/1.0 200 OK\r\nContent-Length: 12x\r\n\r\nabc", ScriptedHttpServer::End::Close,
         "HTTP bad Content-Length: 12x", 8},
        {"short body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", ScriptedHttpServer::End::Close,
         "HTTP document shorter than its length (3 of 10 bytes)", 7},
        {"no answer", "", ScriptedHttpServer::End::Close, "The server closed the connection without an answer", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedHttpServer s;
        s.Reply = [&](const std::string&) { return row.reply; };
        s.Ending = row.ending;
        THttpClient c;
        Result r = Fetch(c, s.Url());
        EXPECT_EQ(r.error.substr(0, row.error.size()), row.error);
        EXPECT_EQ(r.code, row.code);
        EXPECT_EQ(c.State(), THttpState::httpReady);
    }
}

// Servers answer chunked even to an HTTP/1.0 request: the framing never reaches the document,
// and a damaged frame is an error.
TEST(HttpClient, ChunkedRepliesAreDecoded) {
    struct Row {
        std::string name, reply, body, error;
        int code;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::vector<Row> rows = {
        {"plain", head + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", "", 0},
        {"extensions, upper-case hex and a trailer",
         head + "5;name=x\r\nhello\r\nA\r\n, world.. \r\n0\r\nExpires: never\r\n\r\n", "hello, world.. ", "", 0},
        {"a length beside the framing does not count",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "hello", "", 0},
        {"bad size", head + "zz\r\nhello\r\n0\r\n\r\n", "", "HTTP bad chunk size: zz", 7},
        // Fifteen hex digits are the most a size may have; more are refused before any is
        // taken in (sixteen would pass the largest 64-bit number).
        {"fifteen digits", head + "000000000000005\r\nhello\r\n0\r\n\r\n", "hello", "", 0},
        {"sixteen digits", head + "ffffffffffffffff\r\nhello\r\n0\r\n\r\n", "",
         "HTTP bad chunk size: ffffffffffffffff", 7},
        {"seventeen digits", head + "10000000000000000\r\nhello\r\n0\r\n\r\n", "",
         "HTTP bad chunk size: 10000000000000000", 7},
        {"chunk longer than its size", head + "3\r\nhello\r\n0\r\n\r\n", "hel", "HTTP chunk longer than its size", 7},
        {"closed before the last chunk", head + "5\r\nhello\r\n", "hello",
         "HTTP connection closed before the last chunk of the document", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedHttpServer s;
        s.Reply = [&](const std::string&) { return row.reply; };
        THttpClient c;
        Result r = Fetch(c, s.Url());
        EXPECT_EQ(r.error, row.error);
        EXPECT_EQ(r.code, row.code);
        if (row.error.empty()) {
            EXPECT_EQ(r.body, row.body);
        }
        ASSERT_EQ(s.Requests.size(), 1u);
        EXPECT_EQ(s.Requests[0].substr(0, 16), "GET / HTTP/1.0\r\n");
    }
}

TEST(HttpClient, ResetInTheMiddleOfTheDocumentRaises) {
    // A bare server that answers part of a document and then resets the connection.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof sa;
    getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
    int peer = -1;
    std::string request;
    std::unique_ptr<fw::TSocketNotifier> peerNotifier;
    fw::TSocketNotifier accepting(listener, fw::TSocketNotifier::TKind::snRead, [&] {
        peer = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
        if (peer < 0) return;
        peerNotifier = std::make_unique<fw::TSocketNotifier>(peer, fw::TSocketNotifier::TKind::snRead, [&] {
            char buf[4096];
            ssize_t n = recv(peer, buf, sizeof buf, 0);
            if (n > 0) request.append(buf, static_cast<size_t>(n));
            if (request.find("\r\n\r\n") == std::string::npos) return;
            peerNotifier->SetEnabled(false);
            std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\nabc";
            ASSERT_EQ(send(peer, answer.data(), answer.size(), 0), static_cast<ssize_t>(answer.size()));
            linger l{1, 0};
            setsockopt(peer, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            close(peer);
        });
    });
    THttpClient c;
    Result r = Fetch(c, "http://127.0.0.1:" + std::to_string(ntohs(sa.sin_port)) + "/");
    close(listener);
    EXPECT_EQ(r.error.substr(0, 20), "HTTP connection lost");
    EXPECT_EQ(r.code, httperrBrokenDocument);
    EXPECT_EQ(c.RequestError(), WSAECONNRESET);
}

TEST(HttpClient, DocumentWithoutHeaderAndHeaderValueBlanks) {
    ScriptedHttpServer s;
    THttpClient c;
    Result r;
    // A page sent without a header arrives byte for byte, its first line's end included.
    for (std::string page : {"<html><body>x</body></html>\r\n", "<Html><p>a</p>\nmore\r\n", "<HTML>\n"}) {
        SCOPED_TRACE(page);
        s.Reply = [&](const std::string&) { return page; };
        r = Fetch(c, s.Url());
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.body, page);
        EXPECT_EQ(c.DocumentType(), "text/html");
    }

    s.Reply = [](const std::string&) { return std::string("HTTP/1.0 200 OK\r\nContent-Type:\t  Text/HTML\r\nContent-Length:5\r\n\r\nabcdeIGNORED"); };
    r = Fetch(c, s.Url());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(c.DocumentType(), "text/html");
    EXPECT_EQ(r.body, "abcde");
}

TEST(HttpClient, ThroughAnHttpProxy) {
    ScriptedHttpServer proxy;
    proxy.Reply = [](const std::string& req) {
        if (req.rfind("GET http://example.invalid/a ", 0) == 0)
            return std::string("HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n");
        if (req.rfind("GET http://example.invalid/x ", 0) == 0)
            return std::string("HTTP/1.0 302 Found\r\nLocation: http://other.invalid/y\r\n\r\n");
        return std::string("HTTP/1.0 200 OK\r\n\r\nok");
    };
    THttpClient c;
    c.Proxy = "127.0.0.1:" + proxy.server->Port;
    c.ProxyUsername = "pu";
    c.ProxyPassword = "pp";
    // The proxy is asked for the absolute URL, with its own credentials; redirects stay with it.
    Result r = Fetch(c, "http://example.invalid/a");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "ok");
    ASSERT_EQ(proxy.Requests.size(), 3u);
    EXPECT_EQ(proxy.Requests[0], "GET http://example.invalid/a HTTP/1.0\r\n" + kAccept + kAgent +
                                     "Host: example.invalid\r\nProxy-Authorization: Basic cHU6cHA=\r\n\r\n");
    EXPECT_EQ(proxy.Requests[1].substr(0, proxy.Requests[1].find("\r\n")), "GET http://example.invalid/x HTTP/1.0");
    EXPECT_EQ(proxy.Requests[2].substr(0, proxy.Requests[2].find("\r\n")), "GET http://other.invalid/y HTTP/1.0");
    // A proxy named without a port is reached on ProxyPort; the URL's port stays in the URL.
    c.Proxy = "127.0.0.1";
    c.ProxyPort = proxy.server->Port;
    c.ProxyUsername = "";
    r = Fetch(c, "http://example.invalid:8080/z");
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(proxy.Requests.size(), 4u);
    EXPECT_EQ(proxy.Requests[3], "GET http://example.invalid:8080/z HTTP/1.0\r\n" + kAccept + kAgent +
                                     "Host: example.invalid:8080\r\n\r\n");
}

TEST(HttpClient, UnknownHostAndRefusedConnection) {
    THttpClient c;
    Result r = Fetch(c, "http://no-such-host.invalid/");
    EXPECT_EQ(r.error, "RA:R3: can't resolve hostname to IP address");
    EXPECT_EQ(r.code, 404);
    r = Fetch(c, "http://127.0.0.1:" + std::to_string(nettest::FreeLoopbackPort()) + "/");
    EXPECT_EQ(r.error, "RA:R5: Connection refused (Error #10061)");
    EXPECT_EQ(r.code, 404);
    EXPECT_EQ(c.RequestError(), 10061);
}

TEST(HttpClient, Redirects) {
    ScriptedHttpServer other("127.0.0.2");
    ScriptedHttpServer s;
    s.Reply = [&](const std::string& req) {
        if (req.rfind("GET /old ", 0) == 0) return std::string("HTTP/1.0 302 Found\r\nLocation: /new\r\n\r\n");
        if (req.rfind("GET /new ", 0) == 0)
            return "HTTP/1.0 301 Moved\r\nLocation:  " + other.Url("/there") + "\r\n\r\n";
        return std::string("HTTP/1.0 302 Found\r\nLocation: /loop\r\n\r\n");
    };
    THttpClient c;
    int changes = 0;
    c.OnLocationChange = [&](THttpClient*) { ++changes; };
    Result r = Fetch(c, "http://user:pass@127.0.0.1:" + s.server->Port + "/old");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(s.Requests.size(), 2u);
    EXPECT_NE(s.Requests[1].find("GET /new HTTP/1.0\r\n"), std::string::npos);
    EXPECT_NE(s.Requests[1].find("Authorization: Basic dXNlcjpwYXNz"), std::string::npos);
    // The other host gets its own Host line and port, and no credentials.
    ASSERT_EQ(other.Requests.size(), 1u);
    EXPECT_EQ(other.Requests[0], "GET /there HTTP/1.0\r\n" + kAccept + kAgent + "Host: 127.0.0.2:" +
                                     other.server->Port + "\r\n\r\n");
    EXPECT_EQ(c.CurrentLocation(), other.Url("/there"));

    r = Fetch(c, s.Url("/loop"));
    EXPECT_EQ(r.error, "HTTP too many redirects (more than 10)");
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(s.Requests.size(), 2u + 11u);

    // Aborted when the redirect is announced: the request ends there and does not start
    // again behind the caller's back once the pending messages run.
    c.OnLocationChange = [](THttpClient* sender) { sender->Abort(); };
    r = Fetch(c, s.Url("/old"));
    EXPECT_EQ(r.error, "HTTP request aborted");
    EXPECT_EQ(r.code, httperrAborted);
    fw::EnsureApplication()->ProcessMessages();
    EXPECT_EQ(c.State(), THttpState::httpReady);
    EXPECT_EQ(c.CtrlSocket().State(), TSocketState::wsClosed);
    EXPECT_EQ(s.Requests.size(), 2u + 11u + 1u);
}

TEST(HttpClient, TimeoutAbortsAndRaises) {
    ScriptedHttpServer s;
    s.Reply = [](const std::string&) { return std::string(); };
    s.Ending = ScriptedHttpServer::End::KeepOpen;
    fw::TFakeClock clock(45000.0, 1000);
    fw::SetClock(&clock);
    THttpClient c;
    // The clock moves past the limit once the request is on its way.
    c.OnRequestHeaderEnd = [&](THttpClient*) { clock.Advance(35001); };
    Result r = Fetch(c, s.Url());
    fw::SetClock(nullptr);
    EXPECT_EQ(r.error, "HTTP request timed out");
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(c.State(), THttpState::httpReady);
    EXPECT_EQ(c.CtrlSocket().State(), TSocketState::wsClosed);
}

TEST(HttpClient, BusyClientRefusesASecondRequest) {
    ScriptedHttpServer s;
    THttpClient c;
    std::string inner;
    c.OnSessionConnected = [&](THttpClient* sender) {
        try {
            sender->Get();
        } catch (const EHttpException& e) {
            inner = e.Message + " " + std::to_string(e.ErrorCode);
        }
    };
    Result r = Fetch(c, s.Url());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(inner, "HTTP component is busy 1");
}
}  // namespace http_client_test
