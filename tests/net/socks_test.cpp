// The SOCKS layer against a scripted proxy on the loopback: the bytes each level sends, the
// answers it accepts, and the errors of the table. (The real proxy, microsocks, is driven by
// the HTTP client's interop tests.)
#include <gtest/gtest.h>

#include "net/async_socket.h"
#include "net/net_test_util.h"

namespace socks_test {

using namespace net;
using nettest::LoopbackServer;
using nettest::RunUntil;

namespace {

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

// A proxy that answers each request with the next scripted reply once it has received the
// expected number of bytes in all; replies may be split into pieces sent on separate turns.
struct ScriptedProxy {
    LoopbackServer Server;
    // (bytes received in all before answering, reply pieces)
    std::vector<std::pair<size_t, std::vector<std::string>>> Script;
    size_t step = 0;
    ScriptedProxy() {
        Server.OnAccepted = [this](TAsyncSocket& peer) {
            peer.OnDataAvailable = [this](TCustomAsyncSocket* p, uint16_t) {
                char buf[4096];
                int n = p->Receive(buf, sizeof buf);
                if (n > 0) Server.Received.append(buf, static_cast<size_t>(n));
                while (step < Script.size() && Server.Received.size() >= Script[step].first) {
                    // Taken before sending, since the turns below may bring the next request.
                    std::vector<std::string> pieces = Script[step++].second;
                    for (const std::string& piece : pieces) {
                        p->SendText(piece);
                        // Let the client see each piece separately.
                        nettest::RunUntil([] { return false; }, 2);
                    }
                }
            };
        };
    }
};

struct Client {
    TAsyncSocket S;
    std::vector<std::string> Events;
    std::string Data;
    explicit Client(const std::string& proxyPort) {
        S.OnSessionConnected = [this](TCustomAsyncSocket*, uint16_t e) { Events.push_back("connected " + std::to_string(e)); };
        S.OnSessionClosed = [this](TCustomAsyncSocket*, uint16_t e) { Events.push_back("closed " + std::to_string(e)); };
        S.OnSocksError = [this](TCustomAsyncSocket*, int e, const std::string& m) {
            Events.push_back("socks error " + std::to_string(e) + " " + m);
        };
        S.OnSocksAuthState = [this](TCustomAsyncSocket*, int st) { Events.push_back("auth " + std::to_string(st)); };
        S.OnDataAvailable = [this](TCustomAsyncSocket* s, uint16_t) { Data += s->ReceiveText(); };
        S.SetAddr("127.0.0.1");
        S.SetPort("8080");
        S.SetSocksServer("127.0.0.1");
        S.SetSocksPort(proxyPort);
    }
};

}  // namespace

TEST(Socks, LevelValues) {
    TAsyncSocket s;
    EXPECT_EQ(s.SocksLevel(), "5");
    s.SetSocksLevel("4a");
    EXPECT_EQ(s.SocksLevel(), "4A");
    try {
        s.SetSocksLevel("6");
        FAIL();
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message, "Invalid socks level. Must be 4, 4A or 5.");
    }
    s.SetSocksServer("127.0.0.1");
    s.SetProto("udp");
    s.SetAddr("x");
    s.SetPort("1");
    try {
        s.Connect();
        FAIL();
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message, "tcp is the only protocol supported thru socks server");
    }
    s.SetProto("tcp");
    try {
        s.Listen();
        FAIL();
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message, "listening is not supported thru socks server");
    }
}

TEST(Socks, SettingsAreFixedWhileOpenAndGoneAfterTheClose) {
    ScriptedProxy proxy;
    proxy.Script = {{3, {Bytes({5, 0})}}, {3 + 16, {Bytes({5, 0, 0, 1, 1, 2, 3, 4, 0, 80})}}};
    Client c(proxy.Server.Port);
    // Offered a password, the proxy asks for none: the application hears that none is needed.
    c.S.SocksAuthentication = TSocksAuthentication::socksAuthenticateUsercode;
    c.S.Connect();
    ASSERT_TRUE(RunUntil([&] { return c.Events.size() >= 2; }));
    EXPECT_EQ(c.Events, (std::vector<std::string>{"auth 3", "connected 0"}));
    for (auto [set, message] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { c.S.SetSocksLevel("4"); }, "Can't change socks level if not closed"},
             {[&] { c.S.SetSocksServer("x"); }, "Can't change socks server if not closed"},
             {[&] { c.S.SetSocksPort("1"); }, "Can't change socks port if not closed"}}) {
        try {
            set();
            ADD_FAILURE() << message;
        } catch (const ESocketException& e) {
            EXPECT_EQ(e.Message, message);
        }
    }
    // The proxy must be named again before the next connection.
    c.S.Close();
    EXPECT_EQ(c.S.SocksServer(), "");
    EXPECT_EQ(c.S.SocksPort(), "");
    EXPECT_EQ(c.S.SocksLevel(), "5");
}

TEST(Socks, Socks5WithPasswordAndAnswersInPieces) {
    ScriptedProxy proxy;
    proxy.Script = {
        {3, {Bytes({5, 2})}},
        // The user/password answer one byte at a time.
        {3 + 11, {Bytes({1}), Bytes({0})}},
        // The connect answer with a bound address, followed by the first application bytes.
        {3 + 11 + 16, {Bytes({5, 0, 0, 1, 10, 0, 0, 7, 0x1F, 0x90}) + "early"}},
    };
    Client c(proxy.Server.Port);
    c.S.SocksUsercode = "user";
    c.S.SocksPassword = "pass";
    c.S.SocksAuthentication = TSocksAuthentication::socksAuthenticateUsercode;
    c.S.Connect();
    ASSERT_TRUE(RunUntil([&] { return c.Data == "early"; }));
    EXPECT_EQ(proxy.Server.Received, Bytes({5, 1, 2}) + Bytes({1, 4}) + "user" + Bytes({4}) + "pass" +
                                         Bytes({5, 1, 0, 3, 9}) + "127.0.0.1" + Bytes({0x1F, 0x90}));
    EXPECT_EQ(c.Events, (std::vector<std::string>{"auth 0", "auth 1", "connected 0"}));
    EXPECT_EQ(c.S.BoundAddr(), "10.0.0.7");
    EXPECT_EQ(c.S.BoundPort(), "8080");
    // After the handshake the socket carries the application's bytes both ways.
    c.S.SendText("ping");
    ASSERT_TRUE(RunUntil([&] { return proxy.Server.Received.size() == 30 + 4; }));
    EXPECT_EQ(proxy.Server.Received.substr(30), "ping");
    proxy.Server.Peers[0]->SendText("pong");
    ASSERT_TRUE(RunUntil([&] { return c.Data == "earlypong"; }));
}

TEST(Socks, Socks5LongDomainReplyCompletes) {
    ScriptedProxy proxy;
    std::string name(200, 'n');
    proxy.Script = {
        {3, {Bytes({5, 0})}},
        {3 + 16, {Bytes({5, 0, 0, 3, 200}) + name + Bytes({0, 80})}},
    };
    Client c(proxy.Server.Port);
    c.S.Connect();
    ASSERT_TRUE(RunUntil([&] { return !c.Events.empty(); }));
    EXPECT_EQ(c.Events, (std::vector<std::string>{"connected 0"}));
    EXPECT_EQ(c.S.BoundAddr(), name);
    EXPECT_EQ(c.S.BoundPort(), "80");
}

TEST(Socks, ErrorsEndTheConnection) {
    struct Case {
        std::string level;
        bool auth;
        std::vector<std::pair<size_t, std::vector<std::string>>> script;
        std::vector<std::string> events;
        std::string addr = "127.0.0.1";
    };
    const std::vector<Case> cases = {
        // A wrong password.
        {"5", true, {{3, {Bytes({5, 2})}}, {3 + 11, {Bytes({1, 1})}}},
         {"auth 0", "auth 2", "socks error 20015 socks authentication failed", "connected 20015", "closed 20015"}},
        // A user/password answer longer than its two bytes: the handshake ends there.
        {"5", true, {{3, {Bytes({5, 2})}}, {3 + 11, {Bytes({1, 0, 0})}}},
         {"auth 0", "auth 2", "socks error 20001 too much data availaible", "connected 20001", "closed 20001"}},
        // A method the client did not offer.
        {"5", false, {{3, {Bytes({5, 1})}}},
         {"socks error 20003 authentification method not acceptable", "connected 20003", "closed 20003"}},
        // Connect answers with error codes.
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 5, 0, 1})}}},
         {"socks error 20008 connection refused", "connected 20008", "closed 20008"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 42, 0, 1})}}},
         {"socks error 20012 unassigned error #42", "connected 20012", "closed 20012"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 1, 0, 1})}}},
         {"socks error 20004 general SOCKS server failure", "connected 20004", "closed 20004"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 2, 0, 1})}}},
         {"socks error 20005 connection not allowed by ruleset", "connected 20005", "closed 20005"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 3, 0, 1})}}},
         {"socks error 20006 network unreachable", "connected 20006", "closed 20006"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 4, 0, 1})}}},
         {"socks error 20007 host unreachable", "connected 20007", "closed 20007"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 6, 0, 1})}}},
         {"socks error 20009 time to live expired", "connected 20009", "closed 20009"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 7, 0, 1})}}},
         {"socks error 20010 command not supported", "connected 20010", "closed 20010"}},
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 8, 0, 1})}}},
         {"socks error 20011 address type not supported", "connected 20011", "closed 20011"}},
        // A password answer of the wrong version.
        {"5", true, {{3, {Bytes({5, 2})}}, {3 + 11, {Bytes({5, 0})}}},
         {"auth 0", "auth 2", "socks error 20002 socks version error", "connected 20002", "closed 20002"}},
        {"5", false, {{3, {Bytes({4, 0})}}}, {"socks error 20002 socks version error", "connected 20002", "closed 20002"}},
        // SOCKS 4 answers.
        {"4", false, {{9, {Bytes({0, 91, 0, 0, 0, 0, 0, 0})}}},
         {"socks error 20016 request rejected or failed", "connected 20016", "closed 20016"}},
        {"4", false, {{9, {Bytes({0, 93, 0, 0, 0, 0, 0, 0})}}},
         {"socks error 20015 authentification failed", "connected 20015", "closed 20015"}},
        {"4", false, {{9, {Bytes({0, 92, 0, 0, 0, 0, 0, 0})}}},
         {"socks error 20008 connection refused", "connected 20008", "closed 20008"}},
        // A SOCKS 4 destination that cannot be resolved fails like any other handshake: the
        // application hears of the failed connection before the close.
        {"4", false, {}, {"socks error 20017 ESocketException SocketResolveHost: Cannot convert host address "
                          "'no-such-host.invalid'", "connected 20017", "closed 20017"}, "no-such-host.invalid"},
        // A bound address of a type the client does not know ends the handshake at its fifth byte.
        {"5", false, {{3, {Bytes({5, 0})}}, {19, {Bytes({5, 0, 0, 2, 1})}}},
         {"socks error 20011 address type not supported", "connected 20011", "closed 20011"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.events.front());
        ScriptedProxy proxy;
        proxy.Script = k.script;
        Client c(proxy.Server.Port);
        c.S.SetAddr(k.addr);
        c.S.SetSocksLevel(k.level);
        c.S.SocksUsercode = "user";
        c.S.SocksPassword = "pass";
        if (k.auth) c.S.SocksAuthentication = TSocksAuthentication::socksAuthenticateUsercode;
        c.S.Connect();
        ASSERT_TRUE(RunUntil([&] { return c.Events.size() >= k.events.size(); }));
        EXPECT_EQ(c.Events, k.events);
        EXPECT_EQ(c.S.State(), TSocketState::wsClosed);
    }
}

TEST(Socks, Socks4And4ARequests) {
    for (std::string level : {"4", "4A"}) {
        ScriptedProxy proxy;
        proxy.Script = {{1, {}}};
        Client c(proxy.Server.Port);
        c.S.SetSocksLevel(level);
        c.S.SocksUsercode = "me";
        size_t want = level == "4" ? 11 : 21;
        c.S.Connect();
        ASSERT_TRUE(RunUntil([&] { return proxy.Server.Received.size() >= want; }));
        std::string expected = Bytes({4, 1, 0x1F, 0x90});
        expected += level == "4" ? Bytes({127, 0, 0, 1}) : Bytes({0, 0, 0, 1});
        expected += "me" + Bytes({0});
        if (level == "4A") expected += "127.0.0.1" + Bytes({0});
        EXPECT_EQ(proxy.Server.Received, expected);
        // Granted: the application is told only now.
        EXPECT_TRUE(c.Events.empty());
        proxy.Server.Peers[0]->SendText(Bytes({0, 90, 0, 0, 0, 0, 0, 0}) + "data");
        ASSERT_TRUE(RunUntil([&] { return c.Data == "data"; }));
        EXPECT_EQ(c.Events, (std::vector<std::string>{"connected 0"}));
    }
}

TEST(Socks, OverlongNamesAreRefused) {
    ScriptedProxy proxy;
    proxy.Script = {{3, {Bytes({5, 2})}}};
    Client c(proxy.Server.Port);
    c.S.SocksUsercode = std::string(256, 'u');
    c.S.SocksPassword = "p";
    c.S.SocksAuthentication = TSocksAuthentication::socksAuthenticateUsercode;
    c.S.Connect();
    ASSERT_TRUE(RunUntil([&] { return c.Events.size() >= 5; }));
    EXPECT_EQ(c.Events[2], "socks error 20014 user code or password longer than 255 bytes");
    EXPECT_EQ(proxy.Server.Received.size(), 3u);  // nothing but the method offer left
}
}  // namespace socks_test
