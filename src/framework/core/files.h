#pragma once
// Files and paths. Paths from stored data may use "\" or "/" as separators; both split here.
// We write "/". A path starting with "/" is absolute.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/exception.h"

namespace fw {

constexpr char PathDelim = '/';

bool IsPathDelimiter(char c);  // '/' or '\'
bool FileExists(const std::string& fileName);        // a file (not a folder)
bool DirectoryExists(const std::string& dir);
// Creates dir and every missing parent; true when the folder exists afterwards.
bool ForceDirectories(const std::string& dir);
bool CreateDir(const std::string& dir);
bool RemoveDir(const std::string& dir);               // an empty folder
bool DeleteFile(const std::string& fileName);
// Renames; false when newName exists or the rename fails.
bool RenameFile(const std::string& oldName, const std::string& newName);
// Copies atomically (temporary file and rename). failIfExists keeps an existing target.
// keepTimeStamp gives the copy the source's modification time.
bool CopyFile(const std::string& source, const std::string& dest, bool failIfExists,
              bool keepTimeStamp = true);
// -1 when the file does not exist.
int64_t FileSize(const std::string& fileName);

// Time stamps as DOS packed date-times (local time; date in the high word: bits 9-15 year
// since 1980, 5-8 month, 0-4 day; time in the low word: 11-15 hours, 5-10 minutes, 0-4
// seconds / 2). -1 when the file does not exist.
int32_t FileAge(const std::string& fileName);
// Sets the modification time from a DOS date-time; false on failure.
bool FileSetDate(const std::string& fileName, int32_t dosDateTime);
// Seconds since 1970 (UTC) of the modification time; -1 when the file does not exist.
int64_t FileTimeUnix(const std::string& fileName);
bool FileSetTimeUnix(const std::string& fileName, int64_t unixSeconds);
int32_t UnixToFileDate(int64_t unixSeconds);   // local time
int64_t FileDateToUnix(int32_t dosDateTime);   // local time; -1 for an invalid value

// The running program's own executable file; "" when the system does not say.
std::string OwnProgramPath();

// Path pieces (both separators split).
std::string ExtractFileName(const std::string& path);   // after the last separator
std::string ExtractFilePath(const std::string& path);   // up to and with the last separator
std::string ExtractFileDir(const std::string& path);    // without the last separator
std::string ExtractFileExt(const std::string& path);    // ".txt"; "" when none
std::string ChangeFileExt(const std::string& path, const std::string& ext);  // ext with its dot
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// Every "\" becomes "/".
std::string NormalizePath(const std::string& path);
// The components between separators, empty ones dropped.
std::vector<std::string> SplitPath(const std::string& path);
bool IsAbsolutePath(const std::string& path);  // starts with a separator or "X:"
// True for a relative member name without "..", drive or leading separator (names read from
// archives and server data).
bool IsSafeRelativePath(const std::string& path);

// The existing entry of folder whose name equals name without regard to letter case (the exact
// name when present); returns the full path, or folder + name when none matches.
std::string FindFileNoCase(const std::string& folder, const std::string& name);
// Same, for a whole path: each component after the first existing folder is looked up.
std::string ResolvePathNoCase(const std::string& path);

// Wildcard match of the DOS kind: '*' any run, '?' one character, letter case ignored,
// and a mask ending in ".*" also matches names without a dot ("*.*" matches every name).
bool MatchesMask(const std::string& name, const std::string& mask);

enum : int32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

struct TSearchRec {
    std::string Name;   // the bare name
    int64_t Size = 0;
    int32_t Time = 0;   // DOS date-time
    int32_t Attr = 0;
    // internal state of FindFirst/FindNext
    std::shared_ptr<std::vector<TSearchRec>> pending_;
    size_t next_ = 0;
};

// Lists the entries of the folder of pathMask matching its name part (sorted by name, "."
// and ".." left out). Folders are listed only when attr has faDirectory; files whose name
// starts with "." count as hidden and are listed only with faHidden.
std::vector<TSearchRec> FindFiles(const std::string& pathMask, int32_t attr);
// The classic loop: 0 when an entry was found, else non-zero. FindClose frees the state.
int FindFirst(const std::string& pathMask, int32_t attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// Free bytes on the disk holding path; -1 when it cannot be determined.
int64_t DiskFree(const std::string& path);
// The system's temporary folder, ending in "/".
std::string TempFolder();
// Creates a new empty file with a unique name in folder (TempFolder when empty) and returns
// its path; EFCreateError when it cannot.
std::string CreateTempFile(const std::string& folder, const std::string& prefix);
// The absolute form of a relative path (against the current folder), "." and ".." resolved.
std::string ExpandFileName(const std::string& path);

}  // namespace fw
