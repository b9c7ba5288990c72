#include "data/program_paths.h"

#include <cstdlib>
#include <filesystem>

namespace data {

std::string CurrentTestFile;
int CurrentTestIndex = -1;
std::string CurrentClassFile = kUnnamedClass;
std::string CurrentReportFile = kUnnamedReport;
std::string CurrentDriverFile = kUnnamedDriver;
std::string LastClassFile;

namespace {
std::string fixedFolder;
}

std::string ProgramFolder() {
    std::string f = fixedFolder;
    if (f.empty()) {
        const char* home = std::getenv("TALLIBAR_HOME");
        if (home && *home) {
            f = home;
        } else {
            const char* xdg = std::getenv("XDG_DATA_HOME");
            if (xdg && *xdg) {
                f = std::string(xdg) + "/tallibar";
            } else {
                const char* h = std::getenv("HOME");
                f = std::string(h ? h : "") + "/.local/share/tallibar";
            }
        }
    }
    if (!f.empty() && f.back() != '/') f += '/';
    return f;
}

void SetProgramFolder(const std::string& folder) { fixedFolder = folder; }

bool EnsureProgramFolder() {
    std::error_code ec;
    std::filesystem::create_directories(ProgramFolder(), ec);
    return std::filesystem::is_directory(ProgramFolder(), ec);
}

std::string SetupFilePath() { return ProgramFolder() + "TSETUP.TST"; }

std::string NewTestPath() { return ProgramFolder() + "NEWTEST.TST"; }

}  // namespace data
