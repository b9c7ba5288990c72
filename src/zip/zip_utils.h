#pragma once
// Routines the zip library shares: CRC steps, bit reversal, names and paths, wildcard masks,
// file search, DOS time stamps and attributes, temporary files, names of spanned parts,
// progress percentages, the busy lock, and the code-page conversion of member names.
//
// Paths on disk are UTF-8 with '/' as the separator. Stored member names use '/' too; when
// names are split, '\' counts as a separator as well, since archives made on other systems
// may carry it.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/crc32.h"
#include "framework/core/files.h"
#include "framework/core/text_codec.h"

namespace zip {

// ---- CRC and bits ----
// Runs the CRC over count bytes (no inversion; callers start at 0xFFFFFFFF and invert).
uint8_t ReverseByte(uint8_t b);
// The low count bits (1..16) of value in reverse order.
uint16_t ReverseLowBits(uint16_t value, int count);
// Keeps the upper 16 bits of value and reverses the order of the lower 16.
void Reverse16(uint32_t& value);

// ---- names and paths ----
bool IsSeparator(char c);
void SlashesToBackslashes(std::string& name);
void BackslashesToSlashes(std::string& name);
// 0 bare name or mask, 1 relative path, 2 absolute (leading '/', drive letter or UNC prefix).
int ClassifyPath(const std::string& name);
// Splits into drive ("C:" or "//server/share"), path (with its trailing separator) and file.
void SplitFileSpec(const std::string& spec, std::string& drive, std::string& path, std::string& file);
void SplitPathParts(const std::string& path, std::vector<std::string>& list);
void StripDriveSpec(std::string& name);
void StripLeadingDotDirs(std::string& name);
std::string EnsureTrailingSlash(const std::string& path);
// The path with each part in its short (8.3) form where the file system has one; this one
// keeps no short names, so the path comes back as given once every part is found. A missing
// folder raises EArException "Path not found" (code 0), a missing file EArFileNotFound.
std::string ToShortPath(const std::string& path);
// Path pieces split at '/', '\\' and a drive's ':' too ("C:NAME" is "NAME" in "C:").
std::string ExtractDosFileName(const std::string& path);
std::string ExtractDosFilePath(const std::string& path);  // with the trailing separator
// Replaces the extension by its first letter and the two digits of n mod 100
// ("BACKUP.ZIP", 1 -> "BACKUP.Z01"; "BACKUP", 3 -> "BACKUP.03").
void SpanPartName(std::string& name, int n);
// Exact character wildcard match ('*', '?'); callers upper-case.
bool WildcardMatch(const std::string& s, const std::string& mask);
// Path and file parts matched separately, ASCII letters folded.
bool MatchFileMask(const std::string& name, const std::string& mask);
// The relative path a member name may be extracted to: separators become '/', a drive and
// leading separators are dropped, "." parts vanish. Empty when the name has a ".." part or
// nothing is left, so nothing can land outside the target folder.
std::string SafeRelativeName(const std::string& name);

// Member names travel as code page 437 bytes unless flag bit 11 marks them as UTF-8: the
// core's fw::Cp437ToUtf8 and fw::TryUtf8ToCp437 convert them.

// ---- files and disks ----
// Creates every missing level; raises EArInOutError when one cannot be made.
void ForceDirectoryPath(const std::string& path);
// Raises the run time's input/output error (with the system's error number) when the process
// could not change to the directory: it is gone, is no directory or may not be entered.
void RequireEnterableDirectory(const std::string& path);
// Appends every regular file matching mask (path part + wildcard file part) as the mask's
// path plus the found name; sub-directories follow depth first with recurse. Names sorted
// within a directory so the order does not depend on the file system. Hidden files (names
// starting with '.') only with faHidden in attr.
void CollectFiles(const std::string& mask, std::vector<std::string>& list, bool recurse, uint32_t attr = 0x27);
bool IsRemovableDrive(const std::string& path);
// Free bytes on the file system of path (0 when unknown).
int64_t DriveFreeBytes(const std::string& path);
// A new unique, empty file "VMS*" in dir (or the system's temporary folder).
std::string MakeTempFileName(const std::string& dir);
std::string SystemTempDirectory();

// DOS date/time: date = (year-1980)*512 + month*32 + day, time = hour*2048 + min*32 + sec/2.
struct TDosStamp {
    uint16_t Date = 0;
    uint16_t Time = 0;
};
TDosStamp DosStampFromUnix(int64_t unixSeconds);
int64_t UnixFromDosStamp(uint16_t date, uint16_t time);
TDosStamp DosStampNow();
// Time stamp, DOS attribute bits and size of a file; false when it cannot be examined.
bool FileDosInfo(const std::string& path, TDosStamp& stamp, uint32_t& attributes, int64_t& size);
// The same from a modification time and mode bits already looked up (of the file at path).
void DosInfoFromStat(const std::string& path, int64_t modifiedSeconds, uint32_t mode, TDosStamp& stamp, uint32_t& attributes);
// Sets a file's modification time from a DOS stamp and its write permission from the
// read-only attribute bit (errors ignored).
void SetFileDosInfo(const std::string& path, uint16_t date, uint16_t time, uint32_t attributes);

enum : uint32_t { faReadOnly = 0x01, faHidden = 0x02, faSysFile = 0x04, faVolumeID = 0x08, faDirectory = 0x10, faArchive = 0x20 };

// ---- progress ----
int PercentOf(int64_t part, int64_t whole);

// ---- busy lock ----
// A recursive lock with a nesting count; the library runs on one thread, so it is never
// contended, but it keeps archive operations serialised should a caller use threads.
class TArPadLock {
public:
    void SetLocked(bool value);
    int Count() const { return count_; }

private:
    std::recursive_mutex mutex_;
    int count_ = 0;
};

// ---- random bytes of encryption headers ----
// From the process-wide generator, which the program seeds from the clock at start-up.
uint8_t RandomByte();

}  // namespace zip
