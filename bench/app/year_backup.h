#pragma once
// The year's backup to disk and its restore, through the main window's Server/Backup page, the
// password dialog and the restore window. Each class size has a program folder of its own,
// made on first use: the three classes of the teacher's year at that size beside the year's
// exam, report and planner, so the backup and the restore carry classes of that size only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "year_classes.h"

namespace benchmark {
class State;
}
namespace shell {
class TTheMainForm;
class TPassForm;
class TRestoreForm;
}  // namespace shell
namespace testsupport {
class ScriptedDialogs;
}

namespace appbench {

class TBackupBench {
public:
    // The main window is the program's own, shown on its Server/Backup page for each step.
    TBackupBench(shell::TTheMainForm& main, testsupport::ScriptedDialogs& dialogs);
    ~TBackupBench();
    TBackupBench(const TBackupBench&) = delete;
    TBackupBench& operator=(const TBackupBench&) = delete;

    // "Backup to Disk" with a password into a folder outside the program folder.
    void Backup(benchmark::State& state, const TClassSize& size);
    // Every document folder lost, then "Restore from Disk" of that backup through the restore
    // window; afterwards every document is the one backed up, byte for byte.
    void Restore(benchmark::State& state, const TClassSize& size);

private:
    struct TSizeFolder {
        std::string Path;   // the program folder, ending in "/"
        std::string Stick;  // where the backups go, ending in "/"
        std::vector<std::string> ClassNames;
        std::map<std::string, std::string> Documents;  // relative name to bytes, as made
    };
    TSizeFolder& FolderOf(const TClassSize& size);
    // Clicks "Backup to Disk" and answers its questions, the processor time it took in
    // seconds when asked; false (with the step marked failed) when no backup was made.
    bool BackUp(benchmark::State& state, const TSizeFolder& folder, double* seconds);

    shell::TTheMainForm& main_;
    testsupport::ScriptedDialogs& dialogs_;
    std::unique_ptr<shell::TPassForm> passForm_;
    std::unique_ptr<shell::TRestoreForm> restoreForm_;
    std::map<int, TSizeFolder> folders_;  // by number of students
};

}  // namespace appbench
