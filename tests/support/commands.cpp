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

bool HaveProgram(const std::string& name) {
    int status = -1;
    CommandOutput("command -v '" + name + "' >/dev/null 2>&1", &status);
    return status == 0;
}

std::string MissingPrograms(std::initializer_list<std::string> names) {
    std::string missing;
    for (const std::string& name : names)
        if (!HaveProgram(name)) missing += (missing.empty() ? "" : ", ") + name;
    return missing;
}

}  // namespace testsupport
