#pragma once
// The data start-up: run once before any window exists. It seeds the random generator, fixes
// the program folder, restores the setup file from its backups after an interrupted save,
// opens it, merges a one-time installation file into the document indexes, loads the settings
// and grade scales, creates the document folders and indexes, offers to recover an auto-saved
// test or class, and starts the lesson database.
#include <string>
#include <vector>

#include "data/ini_store.h"

namespace data {

extern std::vector<std::string> LongDatePictures;
extern std::vector<std::string> DefaultCategories;
extern bool PrinterInstalled;
// The release date of the running build ("mm-dd-yyyy"), which the out-of-date notice counts
// from. It is the build's own date, so a current build never calls itself out of date.
extern std::string ReleaseDateText;
// Whether the last start-up merged an installation file.
extern bool InstallFileMerged;

void DataUnitStartup();
void CheckVersionAge();
bool MergeInstallIndex();
void MergeIndexSection(const std::string& section, const std::string& prefix, const std::string& folder,
                       bool markTests, TCustomIniFile& install);
void EnsureGpaScale();
void RecoverAutoSavedTest();
void RecoverAutoSavedClass();
std::vector<std::string> MakeDefaultCategoryList();
int DefaultCategoryCount(const std::vector<std::string>& list);
std::string DefaultCategoryName(const std::vector<std::string>& list, int n);

}  // namespace data
