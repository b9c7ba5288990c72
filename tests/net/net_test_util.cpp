#include "net/net_test_util.h"

#include "support/temp_folder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "framework/widgets/socket_notifier.h"

namespace nettest {

bool RunUntil(const std::function<bool()>& cond, int turns) {
    for (int i = 0; i < turns; ++i) {
        if (cond()) return true;
        fw::WaitAndProcessMessages(50);
    }
    return cond();
}

LoopbackServer::LoopbackServer(const std::string& address)
    : Address(address), Listener(std::make_unique<net::TAsyncSocket>()) {
    Listener->SetAddr(address);
    Listener->SetPort("0");
    Listener->SetProto("tcp");
    Listener->OnSessionAvailable = [this](net::TCustomAsyncSocket* s, uint16_t) {
        net::TSocket h = s->Accept();
        if (h < 0) return;
        auto peer = std::make_unique<net::TAsyncSocket>();
        peer->Dup(h);
        peer->OnDataAvailable = [this](net::TCustomAsyncSocket* p, uint16_t) {
            char buf[4096];
            int n = p->Receive(buf, sizeof buf);
            if (n > 0) Received.append(buf, static_cast<size_t>(n));
        };
        Peers.push_back(std::move(peer));
        if (OnAccepted) OnAccepted(*Peers.back());
    };
    Listener->Listen();
    Port = Listener->GetBoundPort();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& workDir) {
    pid_ = fork();
    if (pid_ == 0) {
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    close(fd);
    return ntohs(sa.sin_port);
}

bool WaitForPort(int port) {
    // Each turn is one connection attempt; a refused one waits on an empty poll for a moment
    // so that the program starting up gets the processor. A busy machine can take many seconds
    // to start an interpreter, so the wait gives up only after a minute.
    for (int i = 0; i < 6000; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(static_cast<uint16_t>(port));
        int r = connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        close(fd);
        if (r == 0) return true;
        poll(nullptr, 0, 10);
    }
    return false;
}

}  // namespace nettest
