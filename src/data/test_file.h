#pragma once
// The test file: CurrentTest written to and read from its ".TST" INI file, the auto-save copy
// ASAVETST.TST, the start of a new test and the change check that decides whether the editor
// must ask to save.
#include <string>

namespace data {

std::string AutoSaveTestPath();   // ProgramFolder() + "ASAVETST.TST"
std::string DataBankTestPath();   // ProgramFolder() + "DATABANK.TST"

// The test file that the auto-save copy stands for ([Main] AUTOSAVEOF of ASAVETST.TST).
extern std::string AutoSaveOfFile;

class TDamagedOriginal;
class TMemIniFile;
struct TDocumentCheck;
// The test file's damage check (see damaged_documents.h): its sections and questions against
// the counts that state them.
void CheckTestFile(TMemIniFile& store, TDocumentCheck& check);
// The original of a test file that opened damaged (LoadTestFile says so), kept beside it by
// the first save that replaces it.
TDamagedOriginal& DamagedTestOriginal();

// Writes CurrentTest to CurrentTestFile; false (after saying why) when the file could not be
// written, in which case the change check still sees the unsaved changes.
bool SaveTestFile();
// Reads CurrentTestFile into CurrentTest. With askSave the editor's save question runs first;
// Cancel there leaves everything as it was (false). A missing file is reported and nothing is
// created or changed (false). A file that reads short opens with what was read and a
// message saying it is damaged.
bool LoadTestFile(bool askSave);
// Writes the open test to ASAVETST.TST with AUTOSAVEOF naming CurrentTestFile, leaving the
// TEST index and the change check alone.
bool AutoSaveTest();
void StartNewTest();
bool IsTestModified();

// The editor's save question (used when the window installs none): asks to save a modified
// test, warns about a test already posted, saves, and deletes the auto-save file.
void AskSaveTestChanges(bool& cancel);
// When set, the next save question is answered Yes without asking (the section import's
// pending save request).
extern bool PendingSaveRequest;

}  // namespace data
