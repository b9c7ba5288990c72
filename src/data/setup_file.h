#pragma once
// The setup file TSETUP.TST: global settings (section GLOBALSETUP), grade scales and the five
// document indexes (TEST, GBOOKS, REPORTS, DRIVERS, LESSONS), kept open in memory for the
// whole run as SetupFile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ini_store.h"

namespace data {

// The setup file's store, open from the data start-up to the main window's close.
extern std::unique_ptr<TMemIniFile2> SetupFile;

// Opens TSETUP.TST into SetupFile (after restoring it from its backup when a save was cut
// off); closes it by saving the settings and writing it between its backups.
void OpenSetupFile();
void CloseSetupFile();
// Writes SetupFile to its file (raising fw::EWriteError when it cannot be written); nothing is
// written while the original of a damaged setup file could not be kept beside it.
void UpdateSetupFile();
// The start's look at TSETUP.TST once SetupFile holds it (existed: the file was there before
// this start). An empty file is no damage: the start creates it empty, and a run that ended
// before the settings were first written leaves it so. A damaged file is said so
// and its original kept byte for byte as TSETUP.TST.DAMAGED before anything writes the file;
// what was read of it is renumbered (RenumberSetupRecords). True when it was damaged.
bool CheckSetupFileAtStart(bool existed);
// Numbers the grade scales and the entries of the five document indexes a store's reader takes
// 1..n in the order they stand, each count stating n, wherever a damaged file left them out of
// its count's reach (the count missing, unreadable or negative) or with gaps below it: the
// index code walks entries 1..NT, so every entry kept stays in reach. Records past a count
// that bounds them are left as they are.
void RenumberSetupRecords(TMemIniFile& store);
// Restores TSETUP.TST from TSETUP1.BAK when both backups remain from an interrupted save
// (saying "Detected a corrupted file, reverting to backup automatically...."). The backups are
// deleted only once the restored file reads back equal to TSETUP1.BAK: until then they are the
// only good copy. True when nothing is left to do.
bool RecoverSetupFileFromBackups();

struct globalsetuptype {
    bool SOTOS = false;
    bool SOTOSL = false;
    bool SLOCF = false;
    std::string PROXYIP;
    std::string PROXYPORT;
    std::string LNRF;
    std::string LCLL;
    std::string LEL = "-1";
    bool Connected = false;
    int32_t CLASSID = -1;
    int32_t LPI = 0;
    int32_t GBID = 0;
    bool WRNI = false;
    bool WR = false;
    std::string WN;
    std::string WP;
    std::string LBAKUD;
    std::string DFFN = "Times New Roman";
    int32_t DFSI = 10;
    int32_t FS = 1;
    std::string FN;
    std::string EM;
    std::string A1, A2, A3, A4;
    std::string SCHN = "School Name";
    std::string SCHL = "School Location";
    std::string VERQ = "Where were you born?";
    std::string VERA;
    std::vector<std::string> StudentFields;
    int32_t REPV = 0;
    std::vector<std::string> ShareNames;    // TINF_N<i>
    std::vector<std::string> ShareServers;  // TINF_D<i>
};
extern globalsetuptype GlobalSetup;

void LoadGlobalSettings();
void SaveGlobalSettings(TCustomIniFile& store);
void FlushGlobalSettings();
bool FontInstalled(const std::string& name);

// One document index; its entries live in the setup file (section prefix + "s" with NT,
// sections prefix + n with FN, N and C).
struct FileIoObj {
    std::string Prefix;
};
extern FileIoObj TestIndex, GbooksIndex, ReportsIndex, DriversIndex, LessonsIndex;
// Creates the five indexes and their folders (TEST, GBOOKS, REPORTS, DRIVERS, LESSONS).
void CreateFileIndexes();

void CreateFileIndex(FileIoObj& index, const std::string& prefix);
int IndexEntryCount(const FileIoObj& index);
void GetIndexEntry(const FileIoObj& index, int n, std::string& file, std::string& comment, std::string& name);
int FindIndexEntryByName(const FileIoObj& index, const std::string& name);
int FindIndexEntryByFile(const FileIoObj& index, const std::string& path);
void AddIndexEntry(FileIoObj& index, const std::string& file, const std::string& name, const std::string& comment);
void AddCurrentToIndex(FileIoObj& index, const std::string& name, const std::string& comment);
void SetIndexEntry(FileIoObj& index, int n, const std::string& file, const std::string& comment,
                   const std::string& name);
void SetIndexEntryFromCurrent(FileIoObj& index, int n, const std::string& name, const std::string& comment);
void DeleteIndexEntry(FileIoObj& index, int n);
// Makes an index agree with its folder after a run that ended between writing a document and
// its entry: entries whose file is gone are dropped, and every file of the index's folder
// with the extension that no entry names gets one, under the name nameOf reads from it (the
// file's name when that is empty).
void ReconcileIndexWithFolder(FileIoObj& index, const std::string& extension,
                              const std::function<std::string(const std::string& path)>& nameOf);
// The highest number suffix MakeUniqueFileName tries.
inline constexpr int kMaxUniqueFileNumber = 99999;
void MakeUniqueFileName(const FileIoObj& index, std::string& path, const std::string& displayName,
                        const std::string& placeholder, const std::string& extension);
void RefreshCurrentTestIndex(const FileIoObj& index);
void FileIndexNotify(const FileIoObj& index, bool flag);

}  // namespace data
