#pragma once
// Reading and writing the planner's INI values (the ".LSN" files, FDATA.TST and LESSONS.DB):
// integers and "1"/"0" flags, counts bounded by what a file can hold, and the erasing of a
// file's own numbered sections before it is written again.
#include <cstdint>
#include <string>

#include "data/ini_store.h"

namespace lessons {

// Missing integers read as 0, as do values that are no number.
int32_t ReadIniInt(data::TCustomIniFile& store, const std::string& section, const std::string& key,
                   const std::string& def);
bool ReadIniFlag(data::TCustomIniFile& store, const std::string& section, const std::string& key);
void WriteIniInt(data::TCustomIniFile& store, const std::string& section, const std::string& key, int32_t value);
void WriteIniFlag(data::TCustomIniFile& store, const std::string& section, const std::string& key, bool value);

// Removes the section prefix and every section named prefix + digits ("Lesson", "Lesson12"),
// so keys of lessons, plans or captions that no longer exist never come back; other sections
// stay as they were.
void EraseNumberedSections(data::TCustomIniFile& store, const std::string& prefix);

// A count read from a file, bounded by what the file can hold (a damaged count cannot make
// the reader allocate or loop without end).
int BoundedCount(int32_t count, int64_t limit);

}  // namespace lessons
