#include "support/commands.h"

#include <cstdio>
#include <sys/wait.h>

namespace testsupport {

std::string CommandOutput(const std::string& command, int* exitStatus) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (exitStatus) *exitStatus = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (exitStatus) *exitStatus = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace testsupport
