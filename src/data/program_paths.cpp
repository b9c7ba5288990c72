#include "data/program_paths.h"

#include <filesystem>

#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/file_lock.h"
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

namespace {
fw::TFileLock& FolderLock() {
    static fw::TFileLock lock;
    return lock;
}
}  // namespace

bool HoldProgramFolder() {
    std::string folder;
    try {
        folder = ProgramFolder();
    } catch (const fw::Exception&) {
        return true;  // the start says why the folder cannot be used
    }
    if (FolderLock().Take(folder + kProgramFolderLock) != fw::TFileLock::TResult::HeldElsewhere) return true;
    fw::ShowMessage("Tallibar is already running with its data in " + folder +
                    ".  Only one copy at a time may use that folder (also from another computer that shares it), "
                    "so this copy ends now without changing anything.  Please use the copy that is running.");
    return false;
}

void ReleaseProgramFolder() { FolderLock().Release(); }

std::string SetupFilePath() { return ProgramFolder() + "TSETUP.TST"; }

std::string NewTestPath() { return ProgramFolder() + "NEWTEST.TST"; }

}  // namespace data
