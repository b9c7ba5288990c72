#pragma once
// Running outside programs from tests (interop peers, the project's own tools).
#include <initializer_list>
#include <string>

namespace testsupport {

// Runs a shell command and answers what it wrote to standard output; the exit status goes to
// exitStatus when given (-1 when the command could not run or was ended by a signal).
std::string CommandOutput(const std::string& command, int* exitStatus = nullptr);

// Whether a program of that name is found on the PATH.
bool HaveProgram(const std::string& name);

// The programs of the list that are not on the PATH, joined by ", " for a skip's reason;
// empty when every one is there.
std::string MissingPrograms(std::initializer_list<std::string> names);

}  // namespace testsupport

// Ends the running test as skipped, naming what is missing, when one of the programs is not
// installed: a test that needs an outside peer never passes without having run it.
#define SKIP_WITHOUT_PROGRAMS(...)                                                           \
    if (const std::string missingPrograms_ = ::testsupport::MissingPrograms({__VA_ARGS__}); \
        !missingPrograms_.empty())                                                          \
    GTEST_SKIP() << missingPrograms_ << " not installed (`scripts/install-deps test` installs it)"
