#pragma once
// Running outside programs from tests (interop peers, the project's own tools).
#include <string>

namespace testsupport {

// Runs a shell command and answers what it wrote to standard output; the exit status goes to
// exitStatus when given (-1 when the command could not run or was ended by a signal).
std::string CommandOutput(const std::string& command, int* exitStatus = nullptr);

}  // namespace testsupport
