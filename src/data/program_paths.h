#pragma once
// The program folder and the paths of the documents open in the editors, shared by the
// data routines and the windows.
#include <string>

namespace data {

// The program's folder, ending in "/": the folder set by SetProgramFolder when one was set,
// else the framework's program folder (TALLIBAR_HOME, else $XDG_DATA_HOME/tallibar).
std::string ProgramFolder();
// Fixes the program folder for the run (empty: back to the environment).
void SetProgramFolder(const std::string& folder);
// Creates the program folder when it is missing; false when that fails.
bool EnsureProgramFolder();

// A running program holds its program folder (a lock on the file "TALLIBAR.LCK" there), so
// that a second copy started on the same folder, on this computer or on another that shares
// it, neither reads nor writes the documents the first one has open. The kernel ends the hold
// with the program, also when it is killed.
// Takes the hold before anything of the folder is read or written: true when this run may use
// the folder (it holds it, or the folder keeps no locks); false, once the teacher has been
// told, when a running copy holds it.
bool HoldProgramFolder();
// Lets the hold go (at the end of the run).
void ReleaseProgramFolder();
inline constexpr const char* kProgramFolderLock = "TALLIBAR.LCK";

// ProgramFolder() + "TSETUP.TST".
std::string SetupFilePath();

// The files of the documents open now, which the "current" index operations record.
extern std::string CurrentTestFile;
extern int CurrentTestIndex;
extern std::string CurrentClassFile;
extern std::string CurrentReportFile;
extern std::string CurrentDriverFile;
extern std::string LastClassFile;

// Placeholders under which a never-saved document is held.
inline constexpr const char* kUnnamedClass = "UNNAMED_GBOOK";
inline constexpr const char* kUnnamedReport = "REPORTNONAME";
inline constexpr const char* kUnnamedDriver = "UNNAMEDDATAFILE";
inline constexpr const char* kUnnamedLesson = "LESSONNONAME";
std::string NewTestPath();  // ProgramFolder() + "NEWTEST.TST"

}  // namespace data
