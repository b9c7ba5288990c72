#pragma once
// Helpers of the network tests: running the message loop until a condition holds (bounded by
// a count of loop turns, not by the clock), a listening socket on a free loopback port, and
// outside programs started and stopped by the test.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/async_socket.h"

namespace nettest {

// Runs the loop until cond holds; false when it still does not after many turns.
bool RunUntil(const std::function<bool()>& cond, int turns = 600);

// A server socket on 127.0.0.1 and a free port; accepted connections are kept in Peers.
struct LoopbackServer {
    explicit LoopbackServer(const std::string& address = "127.0.0.1");
    std::string Address;
    std::unique_ptr<net::TAsyncSocket> Listener;
    std::vector<std::unique_ptr<net::TAsyncSocket>> Peers;
    std::string Received;  // everything the peers received, in order
    std::string Port;
    // Called for every accepted peer after it is set up.
    std::function<void(net::TAsyncSocket& peer)> OnAccepted;
};

// An outside program running for one test; killed and reaped when destroyed.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& workDir = "");
    ~ChildProcess();
    int Pid() const { return pid_; }
    bool Running();

private:
    int pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on now.
int FreeLoopbackPort();
// Waits (loop turns, each a short blocking connect attempt) until something accepts on port.
bool WaitForPort(int port);

}  // namespace nettest
