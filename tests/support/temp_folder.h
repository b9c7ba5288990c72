#pragma once
// A fresh program folder for one test: a new temporary folder, set as TALLIBAR_HOME while the
// object lives and removed with everything in it afterwards.
#include <cstdlib>
#include <string>

namespace testsupport {

// A new empty folder under the system's temporary folder (TMPDIR or /tmp), named stem and a
// unique ending, with its path ending in "/"; "" when it cannot be made.
std::string NewTempFolder(const std::string& stem);

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;
    // The folder, ending in "/".
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
    std::string oldHome_;
    bool hadHome_ = false;
};

// Writes / reads a whole file byte for byte (test convenience; fails the test on error).
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Runs a shell command (an outside program) and returns its standard output.
std::string RunCapture(const std::string& command);
bool FileExists(const std::string& path);
// The folder of the hand-made fixtures (tests/fixtures/), ending in "/".
std::string FixturePath(const std::string& relative);

// Sets an environment variable while it lives; the old value comes back after.
class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace testsupport
