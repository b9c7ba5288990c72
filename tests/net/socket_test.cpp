// The socket component on the loopback: resolution, buffering, connect and close events,
// look-ups, and line mode. Both ends are sockets of the component, driven by the one loop.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "net/async_socket.h"
#include "net/net_test_util.h"

namespace socket_test {

using namespace net;
using nettest::LoopbackServer;
using nettest::RunUntil;

namespace {

std::string Raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const ESocketException& e) {
        return e.Message;
    }
    return "(nothing raised)";
}

// Exposes the send buffer for the block-size checks.
class BufferProbe : public TAsyncSocket {
public:
    using TCustomAsyncSocket::AppendToSendBuffer;
};

// A client connected to a loopback server; the server's peer is Server.Peers[0].
struct Connected {
    LoopbackServer Server;
    TAsyncSocket Client;
    bool connected = false;
    Connected() {
        Client.OnSessionConnected = [this](TCustomAsyncSocket*, uint16_t e) { connected = e == 0; };
        Client.SetAddr("127.0.0.1");
        Client.SetPort(Server.Port);
        Client.Connect();
        EXPECT_TRUE(RunUntil([&] { return connected && !Server.Peers.empty(); }));
    }
    TAsyncSocket& Peer() { return *Server.Peers.at(0); }
};

}  // namespace

TEST(Resolve, HostsPortsAndProtocols) {
    EXPECT_EQ(SocketResolveHost("127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(SocketResolveHost(" 127.0.0.1 "), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(SocketResolveHost("255.255.255.255"), INADDR_NONE);
    EXPECT_EQ(Raised([] { SocketResolveHost("10.0.0.300"); }), "SocketResolveHost: '10.0.0.300' Invalid IP address.");
    EXPECT_EQ(Raised([] { SocketResolveHost(""); }), "SocketResolveHost: '' Invalid Hostname.");
    EXPECT_EQ(Raised([] { SocketResolveHost(std::string(257, 'a')); }),
              "SocketResolveHost: '" + std::string(257, 'a') + "' Invalid Hostname.");
    // A name that starts with a digit is a name, looked up as such.
    EXPECT_EQ(Raised([] { SocketResolveHost("3com.invalid"); }),
              "SocketResolveHost: Cannot convert host address '3com.invalid'");
    EXPECT_EQ(SocketResolveHost("localhost"), htonl(INADDR_LOOPBACK));

    EXPECT_EQ(SocketResolvePort("8080abc", "tcp"), 8080);
    EXPECT_EQ(SocketResolvePort("http", "tcp"), 80);
    EXPECT_EQ(Raised([] { SocketResolvePort("", "tcp"); }), "SocketResolvePort: Invalid Port.");
    EXPECT_EQ(Raised([] { SocketResolvePort(std::string(32, '1'), "tcp"); }), "SocketResolvePort: Invalid Port.");
    EXPECT_EQ(Raised([] { SocketResolvePort("nosuchservice", "tcp"); }),
              "SocketResolvePort: Cannot convert port 'nosuchservice'");
    EXPECT_EQ(Raised([] { SocketResolvePort("70000", "tcp"); }), "SocketResolvePort: Cannot convert port '70000'");

    EXPECT_EQ(SocketResolveProto("tcp"), 6);
    EXPECT_EQ(SocketResolveProto("udp"), 17);
    EXPECT_EQ(SocketResolveProto("17"), 17);
    EXPECT_EQ(Raised([] { SocketResolveProto(""); }), "SocketResolveProto: Invalid Protocol.");
    EXPECT_EQ(Raised([] { SocketResolveProto("nosuchproto"); }), "SocketResolveProto: Cannot convert protocol 'nosuchproto'");

    EXPECT_EQ(WinsockErrorText(10061), "Connection refused");
    EXPECT_EQ(WinsockErrorText(11001), "Host not found");
    EXPECT_EQ(WinsockErrorText(12345), "Not a WinSock error");
}

TEST(SendBuffer, BlocksOfTheBlockSize) {
    BufferProbe s;
    std::string data(3000, 'x');
    s.AppendToSendBuffer(reinterpret_cast<const uint8_t*>(data.data()), 3000);
    ASSERT_EQ(s.SendBufferBlockCount(), 2);
    EXPECT_EQ(s.SendBufferBlock(0).WriteCount(), 1514);
    EXPECT_EQ(s.SendBufferBlock(1).WriteCount(), 1486);
    // Appending fills the last block before a new one is started.
    s.AppendToSendBuffer(reinterpret_cast<const uint8_t*>(data.data()), 100);
    ASSERT_EQ(s.SendBufferBlockCount(), 3);
    EXPECT_EQ(s.SendBufferBlock(1).WriteCount(), 1514);
    EXPECT_EQ(s.SendBufferBlock(2).WriteCount(), 72);

    TBuffer b(0);
    EXPECT_EQ(b.BufSize(), 1514);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(b.Write(bytes, 4), 4);
    b.Remove(3);
    int len = 0;
    const uint8_t* p = b.Peek(len);
    ASSERT_EQ(len, 1);
    EXPECT_EQ(p[0], 4);
    b.Remove(10);
    b.Peek(len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(b.WriteCount(), 0);
}

const char* StateName(TSocketState s) {
    static const char* names[] = {"invalid", "opened", "bound", "connecting", "connected", "accepting", "listening", "closed"};
    return names[static_cast<int>(s)];
}

TEST(Socket, StatesInOrderAndSettingsFixedWhileOpen) {
    // Declared before the sockets: their destructors still report the closing state change.
    std::vector<std::string> client, listener, datagram, sender;
    auto record = [](std::vector<std::string>& into) {
        return [&into](TCustomAsyncSocket*, TSocketState o, TSocketState n) {
            into.push_back(std::string(StateName(o)) + ">" + StateName(n));
        };
    };
    LoopbackServer server;
    TAsyncSocket c;
    c.OnChangeState = record(client);
    c.OnSessionConnected = [&](TCustomAsyncSocket*, uint16_t e) { client.push_back("connected " + std::to_string(e)); };
    c.OnSessionClosed = [&](TCustomAsyncSocket*, uint16_t e) { client.push_back("closed " + std::to_string(e)); };
    c.SetAddr("127.0.0.1");
    c.SetPort(server.Port);
    c.Connect();
    ASSERT_TRUE(RunUntil([&] { return c.State() == TSocketState::wsConnected; }));
    for (auto [set, message] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { c.SetAddr("x"); }, "Cannot change Addr if not closed"},
             {[&] { c.SetPort("1"); }, "Cannot change Port if not closed"},
             {[&] { c.SetProto("udp"); }, "Cannot change Proto if not closed"},
             {[&] { c.SetLocalPort("1"); }, "Cannot change LocalPort if not closed"},
             {[&] { c.Connect(); }, "Connect: Socket already in use"}})
        EXPECT_EQ(Raised(set), message);
    c.Close();
    EXPECT_EQ(client, (std::vector<std::string>{"closed>opened", "opened>connecting", "connecting>connected",
                                                "connected 0", "connected>closed", "closed 0"}));
    EXPECT_EQ(c.Proto(), "tcp");
    EXPECT_EQ(c.LocalPort(), "0");
    EXPECT_EQ(c.GetBoundPort(), "error");
    EXPECT_EQ(c.PeerAddr(), "error");

    TAsyncSocket l;
    l.OnChangeState = record(listener);
    EXPECT_EQ(Raised([&] { l.Listen(); }), "listen: port not assigned");
    l.SetPort("0");
    EXPECT_EQ(Raised([&] { l.Listen(); }), "listen: address not assigned");
    l.SetAddr("127.0.0.1");
    l.Listen();
    EXPECT_EQ(listener, (std::vector<std::string>{"closed>opened", "opened>bound", "bound>listening"}));
    EXPECT_NE(l.GetBoundPort(), "error");

    // A datagram socket listens and is connected at once; a sending one binds a local port.
    TAsyncSocket u;
    u.OnChangeState = record(datagram);
    u.SetProto("udp");
    u.SetAddr("127.0.0.1");
    u.SetPort("0");
    u.Listen();
    EXPECT_EQ(datagram, (std::vector<std::string>{"closed>opened", "opened>bound", "bound>listening", "listening>connected"}));
    TAsyncSocket d;
    d.OnChangeState = record(sender);
    d.SetProto("udp");
    d.SetAddr("127.0.0.1");
    d.SetPort(u.GetBoundPort());
    d.Connect();
    EXPECT_EQ(sender, (std::vector<std::string>{"closed>opened", "opened>connected"}));
    EXPECT_NE(d.LocalPort(), "0");
}

TEST(Socket, WrongStateCallsReportTheirErrors) {
    TAsyncSocket s;
    EXPECT_EQ(Raised([&] { s.Send("ab", 2); }), "Error 10057 in function Send\r\nSocket is not connected");
    EXPECT_EQ(Raised([&] { s.Dup(INVALID_SOCKET); }), "Error 10022 in function Dup\r\nInvalid argument");
    EXPECT_EQ(Raised([&] { s.SetSendFlags(static_cast<TSocketSendFlags>(5)); }), "Invalid SendFlags");
    EXPECT_EQ(Raised([&] { s.LookupHost(""); }), "DNS lookup: invalid host name.");
    EXPECT_EQ(Raised([&] { s.Accept(); }), "not a listening socket");
    // A socket without a handle has nothing waiting: 0, and no error to report.
    EXPECT_EQ(Raised([&] { EXPECT_EQ(s.RcvdCount(), 0); }), "(nothing raised)");
    EXPECT_EQ(Raised([&] { EXPECT_EQ(s.ReceiveText(), ""); }), "(nothing raised)");
    // With an error handler the calls give their results and the look-up its event.
    int errors = 0, lookup = -1;
    s.OnError = [&](TCustomAsyncSocket*) { ++errors; };
    s.OnDnsLookupDone = [&](TCustomAsyncSocket*, uint16_t e) { lookup = e; };
    EXPECT_EQ(s.Send("ab", 2), -1);
    EXPECT_EQ(s.LastError(), WSAENOTCONN);
    EXPECT_EQ(s.Accept(), -1);
    EXPECT_EQ(s.LastError(), WSAEINVAL);
    s.LookupAddress("");
    EXPECT_EQ(lookup, WSAEINVAL);
    EXPECT_EQ(s.RcvdCount(), 0);
    EXPECT_EQ(errors, 3);
}

TEST(Socket, RefusedConnectionReportsErrorThenClosed) {
    int port = nettest::FreeLoopbackPort();
    TAsyncSocket s;
    std::vector<std::string> events;
    s.OnSessionConnected = [&](TCustomAsyncSocket*, uint16_t e) { events.push_back("connected " + std::to_string(e)); };
    s.OnSessionClosed = [&](TCustomAsyncSocket*, uint16_t e) { events.push_back("closed " + std::to_string(e)); };
    s.SetAddr("127.0.0.1");
    s.SetPort(std::to_string(port));
    s.Connect();
    EXPECT_EQ(s.State(), TSocketState::wsConnecting);
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"connected 10061", "closed 0"}));
    EXPECT_EQ(s.State(), TSocketState::wsClosed);
    // After a close the port must be given again.
    EXPECT_EQ(Raised([&] { s.Connect(); }), "Connect: No Port Specified");
    s.SetPort("1");
    EXPECT_EQ(Raised([&] { s.Connect(); }), "Connect: No IP Address Specified");
}

TEST(Socket, RefusalsGoToOnErrorWhenSet) {
    TAsyncSocket s;
    int errors = 0;
    s.OnError = [&](TCustomAsyncSocket*) { ++errors; };
    s.SetAddr("10.0.0.300");
    s.SetPort("80");
    s.Connect();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(s.State(), TSocketState::wsClosed);
    s.OnError = nullptr;
    EXPECT_EQ(Raised([&] { s.Connect(); }), "connect: SocketResolveHost: '10.0.0.300' Invalid IP address.");
}

TEST(Socket, ExchangeAndGracefulClose) {
    Connected c;
    EXPECT_EQ(c.Client.State(), TSocketState::wsConnected);
    EXPECT_EQ(c.Client.PeerAddr(), "127.0.0.1");
    EXPECT_EQ(c.Client.PeerPort(), c.Server.Port);
    std::string big(200000, 'q');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    int sentEvents = 0;
    c.Client.OnDataSent = [&](TCustomAsyncSocket*, uint16_t) { ++sentEvents; };
    EXPECT_EQ(c.Client.SendText(big), 200000);
    ASSERT_TRUE(RunUntil([&] { return c.Server.Received.size() == big.size() && sentEvents > 0; }));
    EXPECT_EQ(c.Server.Received, big);

    std::string got;
    bool clientClosed = false;
    c.Client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) { got += s->ReceiveText(); };
    c.Client.OnSessionClosed = [&](TCustomAsyncSocket*, uint16_t) { clientClosed = true; };
    c.Peer().SendText("reply bytes");
    uint16_t serverCloseError = 99;
    c.Peer().OnSessionClosed = [&](TCustomAsyncSocket*, uint16_t e) { serverCloseError = e; };
    ASSERT_TRUE(RunUntil([&] { return got == "reply bytes"; }));
    // Closing sends the rest and ends with a normal close, never a reset.
    c.Client.SendText("last words");
    c.Client.Close();
    EXPECT_TRUE(clientClosed);
    ASSERT_TRUE(RunUntil([&] { return serverCloseError != 99; }));
    EXPECT_EQ(serverCloseError, 0);
    EXPECT_EQ(c.Server.Received.substr(big.size()), "last words");
}

TEST(Socket, LookupOfDottedAddressIsImmediateAndNamesAreAsynchronous) {
    TAsyncSocket s;
    int done = -1;
    s.OnDnsLookupDone = [&](TCustomAsyncSocket*, uint16_t e) { done = e; };
    s.LookupHost("127.0.0.1");
    EXPECT_EQ(done, 0);
    EXPECT_EQ(s.DnsResult(), "127.0.0.1");
    EXPECT_EQ(s.DnsResultList().Count(), 0);  // only a name's look-up lists addresses
    done = -1;
    s.LookupHost("localhost");
    ASSERT_TRUE(RunUntil([&] { return done >= 0; }));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(s.DnsResult(), "127.0.0.1");
    done = -1;
    s.LookupHost("no-such-host.invalid");
    ASSERT_TRUE(RunUntil([&] { return done >= 0; }));
    EXPECT_NE(done, 0);
    EXPECT_EQ(s.DnsResult(), "");
    // A cancelled look-up reports WSAEINTR at once and nothing later.
    done = -1;
    s.LookupHost("localhost");
    s.CancelLookup();
    EXPECT_EQ(done, WSAEINTR);
}

TEST(LineMode, LinesSplitOverReadsAndEditing) {
    Connected c;
    std::vector<std::string> lines;
    c.Client.SetLineMode(true);
    c.Client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) { lines.push_back(s->ReceiveText()); };
    c.Peer().SendText("ab\r");
    ASSERT_TRUE(RunUntil([&] { return c.Client.ReadCount() == 3; }));
    EXPECT_TRUE(lines.empty());
    c.Peer().SendText("\ncd\r\n");
    ASSERT_TRUE(RunUntil([&] { return lines.size() == 2; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"ab\r\n", "cd\r\n"}));

    // Editing with echo: backspace takes back a character, tab fills to the next column of 8.
    lines.clear();
    c.Client.LineEdit = true;
    c.Client.LineEcho = true;
    c.Server.Received.clear();
    c.Peer().SendText(std::string("abc\b\tx\r\n"));
    ASSERT_TRUE(RunUntil([&] { return lines.size() == 1; }));
    EXPECT_EQ(lines[0], "ab      x\r\n");
    ASSERT_TRUE(RunUntil([&] { return c.Server.Received.size() >= 15; }));
    EXPECT_EQ(c.Server.Received, std::string("abc\b \b      x\r\n"));
}

TEST(LineMode, AHandlerIsCalledUntilItsLineIsReadAndAnyLineEndServes) {
    Connected c;
    std::vector<std::string> pieces;
    std::vector<int> waiting;
    c.Client.SetLineMode(true);
    c.Client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) {
        waiting.push_back(s->RcvdCount());
        char b[2];
        int n = s->Receive(b, 2);
        pieces.emplace_back(b, static_cast<size_t>(n > 0 ? n : 0));
    };
    c.Peer().SendText("abc\r\nd");
    ASSERT_TRUE(RunUntil([&] { return pieces.size() >= 3; }));
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "c\r", "\n"}));
    EXPECT_EQ(waiting, (std::vector<int>{5, 3, 1}));  // what is left of the waiting line

    std::vector<std::string> lines;
    c.Client.LineEnd = "|";
    c.Client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) { lines.push_back(s->ReceiveText()); };
    c.Peer().SendText("e|f|g");
    ASSERT_TRUE(RunUntil([&] { return lines.size() >= 2; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"de|", "f|"}));
}

TEST(LineMode, PartialLineIsDeliveredOnClose) {
    Connected c;
    std::vector<std::string> lines;
    bool closed = false;
    c.Client.SetLineMode(true);
    c.Client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) { lines.push_back(s->ReceiveText()); };
    c.Client.OnSessionClosed = [&](TCustomAsyncSocket*, uint16_t) { closed = true; };
    c.Peer().SendText("one\r\ntwo");
    c.Peer().Close();
    ASSERT_TRUE(RunUntil([&] { return closed; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r\n", "two"}));
}

TEST(LineMode, SwitchingOffHandsTheRestOverUnchanged) {
    Connected c;
    std::string raw;
    std::vector<std::string> lines;
    c.Client.SetLineMode(true);
    c.Client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) {
        if (s == &c.Client && c.Client.LineMode()) {
            char buf[2];
            int n = s->Receive(buf, 2);  // reads "he" of "hello\r\n", then leaves line mode
            lines.emplace_back(buf, static_cast<size_t>(n));
            c.Client.SetLineMode(false);
        } else {
            raw += s->ReceiveText();
        }
    };
    c.Peer().SendText("hello\r\nworld\r\n");
    ASSERT_TRUE(RunUntil([&] { return raw.size() >= 12; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"he"}));
    EXPECT_EQ(raw, "llo\r\nworld\r\n");
}

TEST(Socket, DatagramsBothWays) {
    TAsyncSocket server;
    server.SetProto("udp");
    server.SetAddr("127.0.0.1");
    server.SetPort("0");
    bool serverUp = false;
    server.OnSessionConnected = [&](TCustomAsyncSocket*, uint16_t e) { serverUp = e == 0; };
    server.Listen();
    EXPECT_TRUE(serverUp);
    EXPECT_EQ(server.State(), TSocketState::wsConnected);
    std::string port = server.GetBoundPort();
    std::string got;
    sockaddr_in from{};
    server.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) {
        char buf[512];
        int len = sizeof from;
        int n = s->ReceiveFrom(buf, sizeof buf, from, len);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    };
    TAsyncSocket client;
    client.SetProto("udp");
    client.SetAddr("127.0.0.1");
    client.SetPort(port);
    bool clientUp = false;
    client.OnSessionConnected = [&](TCustomAsyncSocket*, uint16_t e) { clientUp = e == 0; };
    client.Connect();
    EXPECT_TRUE(clientUp);  // a datagram socket is connected at once
    std::string answer;
    client.OnDataAvailable = [&](TCustomAsyncSocket* s, uint16_t) { answer += s->ReceiveText(); };
    client.SendText("datagram");
    ASSERT_TRUE(RunUntil([&] { return got == "datagram"; }));
    server.SendTo(from, "back", 4, 0);
    ASSERT_TRUE(RunUntil([&] { return answer == "back"; }));
}
}  // namespace socket_test
