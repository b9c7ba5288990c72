#include "data/program_paths.h"

#include <filesystem>

#include "framework/core/program_folder.h"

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
    if (fixedFolder.empty()) return fw::ProgramFolder();
    return fixedFolder.back() == '/' ? fixedFolder : fixedFolder + "/";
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
