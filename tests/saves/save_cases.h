#pragma once
// One case per save of the program, for the failure and kill harnesses. A case prepares a
// fresh program folder in which the file already holds an older save ("the old file"), with
// the program's state changed so the next save writes something else; Save then saves the
// way the program does and answers whether the failure reached the caller (an exception,
// a false result or an I/O result the caller sees).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace saves {

struct SaveRun {
    virtual ~SaveRun() = default;
    // The file the save replaces, and the folder that must hold no temporary file after it.
    virtual std::string File() const = 0;
    virtual std::string Folder() const = 0;
    // Saves; true when the save reported a failure to its caller.
    virtual bool Save() = 0;
};

struct SaveCase {
    std::string Name;
    // Makes the program folder (home, ending in "/") with the old file and the changed state.
    std::function<std::unique_ptr<SaveRun>(const std::string& home)> Prepare;
    // Files a failed save leaves in the folder on purpose.
    std::vector<std::string> KeptAfterFailure = {};
};

// The data layer as the program's start leaves it in the program folder (TALLIBAR_HOME):
// settings, indexes and grade scales; reset again at the end.
struct DataProgram {
    DataProgram();
    virtual ~DataProgram();
};

// A save in a fresh program folder whose data layer state is reset afterwards.
struct DataRun : SaveRun, DataProgram {
    explicit DataRun(std::string home) : Home(std::move(home)) {}
    std::string Folder() const override { return Home; }
    std::string Home;
};

std::vector<SaveCase> AllSaveCases();
// The saves of backup and restore (backup_save_cases.cpp).
std::vector<SaveCase> BackupSaveCases();
// The saves of the import/export drivers (driver_save_cases.cpp).
std::vector<SaveCase> DriverSaveCases();
// The class files commands write behind the gradebook (class_command_save_cases.cpp).
std::vector<SaveCase> ClassCommandSaveCases();
// The first saves over documents read damaged, which keep the original first
// (damaged_save_cases.cpp).
std::vector<SaveCase> DamagedSaveCases();

// A document a window opened and saves, in a program folder of its own; another program may
// change its file in between (changed_save_cases.cpp).
struct WindowDocumentRun : DataRun {
    using DataRun::DataRun;
    // Another program adds to the file (what it then holds: Elsewhere).
    void ChangeOnDisk();
    // Another program changes a value of two digits in the file to two others: the file keeps
    // its length.
    void ChangeValueOnDisk();
    // Saves as the window does (the teacher's answers OK); true when the save went through.
    virtual bool SaveAsTheWindowDoes() = 0;
    // The window's save; true when it failed. What the teacher was told is kept in Told.
    bool Save() override;
    std::string Elsewhere;
    // A line only the window's own version holds.
    std::string WindowMark;
    std::vector<std::string> Told;
};
using WindowDocumentMaker = std::function<std::unique_ptr<WindowDocumentRun>(const std::string& home, bool changed)>;
// The documents the windows open and save, opened; with changed, another program has changed
// the file since.
std::vector<std::pair<std::string, WindowDocumentMaker>> WindowDocuments();
// The saves over a document changed on disk since its window read it.
std::vector<SaveCase> ChangedSaveCases();

}  // namespace saves
