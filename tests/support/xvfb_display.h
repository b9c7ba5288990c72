#pragma once
// An Xvfb server a test process starts for itself. The server picks a free display number
// and reports it through a pipe (-displayfd), so any number of test processes can start
// their servers at the same moment without racing for one number.
#include <string>

#include <sys/types.h>

namespace testsupport {

class XvfbDisplay {
public:
    // Starts Xvfb and waits until it reports its display number; false when it cannot run.
    bool Start();
    void Stop();
    ~XvfbDisplay() { Stop(); }
    // ":N", once started.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testsupport
