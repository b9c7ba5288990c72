// What a web server or a SOCKS proxy sends back to the HTTP client: the SOCKS 4, 4A and 5
// answers (method choice, password check, connect reply with its bound address), then the
// status line, header lines (length, range, type, location, cookies) and the document. A
// server on the loopback sends the input as its whole answer and ends its side; the client
// makes one request. The first byte chooses the request (GET, HEAD or POST) and the proxy
// level (none, 4, 4A, 5, 5 with a password); the rest is the answer. A redirect is not
// followed (the client is aborted when it would go there), so nothing leaves the machine.
#include <QApplication>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/widgets/application.h"
#include "net/http_client.h"

namespace {

// Accepts one connection at a time: sends the current answer, ends its sending side and
// reads what the client sends until the client closes, so the client never meets a reset.
class AnswerServer {
public:
    AnswerServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
            ::listen(listener_, 8) != 0)
            std::abort();
        socklen_t len = sizeof sa;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    int Port() const { return port_; }
    void SetAnswer(std::string answer) {
        std::lock_guard<std::mutex> g(lock_);
        answer_ = std::move(answer);
    }

private:
    void Serve() {
        for (;;) {
            int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) continue;
            std::string answer;
            {
                std::lock_guard<std::mutex> g(lock_);
                answer = answer_;
            }
            // A client that stops reading must not hold the server for ever.
            timeval limit{5, 0};
            ::setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            size_t sent = 0;
            while (sent < answer.size()) {
                ssize_t n = ::send(peer, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(peer, SHUT_WR);
            char buf[4096];
            while (::recv(peer, buf, sizeof buf, 0) > 0) {
            }
            ::close(peer);
        }
    }
    int listener_ = -1;
    int port_ = 0;
    std::mutex lock_;
    std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The client's sockets are watched by the application's message loop.
    static int argc = 1;
    static char name[] = "fuzz_net_replies";
    static char* argv[] = {name, nullptr};
    static QApplication* qt = new QApplication(argc, argv);
    static fw::TApplication* application = fw::EnsureApplication();
    (void)qt;
    (void)application;
    static AnswerServer* server = new AnswerServer;  // lives as long as the process
    if (size < 1) return 0;
    server->SetAnswer(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string port = std::to_string(server->Port());
    net::THttpClient client;
    client.RequestTimeout = 10000;
    const int socks = (data[0] >> 2) % 6;
    if (socks == 0 || socks == 5) {
        client.URL = "http://127.0.0.1:" + port + "/doc.htm";
    } else {
        // The proxy is the server; the address it is asked to reach is never contacted.
        client.URL = "http://127.0.0.1:9/doc.htm";
        client.SocksServer = "127.0.0.1";
        client.SocksPort = port;
        client.SocksLevel = socks == 1 ? "4" : socks == 2 ? "4A" : "5";
        if (socks == 4) {
            client.SocksUsercode = "user";
            client.SocksPassword = "pass";
        }
    }
    client.OnLocationChange = [](net::THttpClient* c) { c->Abort(); };
    fw::TMemoryStream received;
    fw::TMemoryStream posted(std::string("FORMMODE=X&A=1"));
    client.ReceiveStream = &received;
    client.PostStream = &posted;
    try {
        switch (data[0] & 3) {
            case 1: client.Head(); break;
            case 2: client.Post(); break;
            default: client.Get(); break;
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
