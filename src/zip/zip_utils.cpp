#include "zip/zip_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framework/core/random.h"
#include "framework/core/text_codec.h"
#include "zip/zip_exceptions.h"
#include "framework/core/pascal.h"

namespace zip {

// ---------------------------------------------------------------- bits

uint8_t ReverseByte(uint8_t b) {
    static const auto table = [] {
        std::array<uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            uint8_t r = 0;
            for (int k = 0; k < 8; ++k)
                if (i & (1 << k)) r |= static_cast<uint8_t>(0x80 >> k);
            t[static_cast<size_t>(i)] = r;
        }
        return t;
    }();
    return table[b];
}

uint16_t ReverseLowBits(uint16_t value, int count) {
    if (count <= 8) return static_cast<uint16_t>(ReverseByte(static_cast<uint8_t>(value)) >> (8 - count));
    uint32_t r = (uint32_t(ReverseByte(static_cast<uint8_t>(value))) << 8) | ReverseByte(static_cast<uint8_t>(value >> 8));
    return static_cast<uint16_t>(r >> (16 - count));
}

void Reverse16(uint32_t& value) {
    value = (value & 0xFFFF0000u) | ReverseLowBits(static_cast<uint16_t>(value), 16);
}

// ---------------------------------------------------------------- names

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

void SlashesToBackslashes(std::string& name) { std::replace(name.begin(), name.end(), '/', '\\'); }
void BackslashesToSlashes(std::string& name) { std::replace(name.begin(), name.end(), '\\', '/'); }

int ClassifyPath(const std::string& name) {
    if (name.find(':') != std::string::npos || name.find("\\\\") != std::string::npos ||
        name.find("//") != std::string::npos || (!name.empty() && name[0] == '/'))
        return 2;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return 1;
    return 0;
}

void SplitFileSpec(const std::string& specIn, std::string& drive, std::string& path, std::string& file) {
    std::string spec = specIn;
    BackslashesToSlashes(spec);
    size_t cut = spec.find_last_of("/:");
    if (cut == std::string::npos) {
        path.clear();
        file = spec;
    } else {
        path = spec.substr(0, cut + 1);
        file = spec.substr(cut + 1);
    }
    if (path.rfind("//", 0) == 0) {
        // "//server/share/rest": the drive is the server and share.
        size_t n = 0, pos = 0;
        for (; pos < path.size(); ++pos)
            if (path[pos] == '/' && ++n == 4) break;
        drive = path.substr(0, pos);
        path = pos < path.size() ? path.substr(pos + 1) : std::string();
    } else if (size_t colon = path.find(':'); colon != std::string::npos) {
        drive = path.substr(0, colon + 1);
        path.erase(0, colon + 1);
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
    }
}

void SplitPathParts(const std::string& pathIn, std::vector<std::string>& list) {
    std::string path = pathIn;
    if (!path.empty() && IsSeparator(path.back())) path.pop_back();
    if (path.empty()) return;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            list.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
}

void StripDriveSpec(std::string& name) {
    std::string drive, path, file;
    SplitFileSpec(name, drive, path, file);
    name = path + file;
}

void StripLeadingDotDirs(std::string& name) {
    while (name.rfind("../", 0) == 0 || name.rfind("..\\", 0) == 0) name.erase(0, 3);
}

std::string EnsureTrailingSlash(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.back() == ':') return path;
    return path + "/";
}

std::string ToShortPath(const std::string& path) {
    std::string name = path;
    BackslashesToSlashes(name);
    const std::string folder = ExtractDosFilePath(name);
    // Each folder level from the top down, then the file itself.
    for (size_t i = 1; i < folder.size(); ++i)
        if (folder[i] == '/' && !fw::DirectoryExists(folder.substr(0, i))) throw EArException("Path not found", 0);
    if (!fw::FileExists(name)) throw EArFileNotFound();
    return path;
}

std::string ExtractDosFileName(const std::string& path) {
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ExtractDosFilePath(const std::string& path) {
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void SpanPartName(std::string& name, int n) {
    char digits[3] = {char('0' + (n % 100) / 10), char('0' + n % 10), 0};
    size_t sep = name.find_last_of("/\\:");
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) {
        name += ".";
        name += digits;
        return;
    }
    std::string ext = name.substr(dot + 1);
    name.erase(dot + 1);
    if (!ext.empty()) name += ext[0];
    name += digits;
}

bool WildcardMatch(const std::string& s, const std::string& mask) {
    if (s.empty()) return mask.empty();
    if (mask == "*.*" || mask == "*") return true;
    // Iterative glob with backtracking to the last '*'.
    size_t si = 0, mi = 0, starM = std::string::npos, starS = 0;
    while (si < s.size()) {
        if (mi < mask.size() && mask[mi] == '*') {
            starM = mi++;
            starS = si;
        } else if (mi < mask.size() && (mask[mi] == '?' || mask[mi] == s[si])) {
            ++si;
            ++mi;
        } else if (starM != std::string::npos) {
            mi = starM + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (mi < mask.size() && mask[mi] == '*') ++mi;
    return mi == mask.size();
}

bool MatchFileMask(const std::string& nameIn, const std::string& maskIn) {
    std::string name = fw::UpperCase(nameIn), mask = fw::UpperCase(maskIn);
    BackslashesToSlashes(name);
    BackslashesToSlashes(mask);
    std::string maskPath = ExtractDosFilePath(mask), maskFile = ExtractDosFileName(mask);
    std::string namePath = ExtractDosFilePath(name), nameFile = ExtractDosFileName(name);
    if (!maskPath.empty() && !WildcardMatch(namePath, maskPath)) return false;
    return WildcardMatch(nameFile, maskFile);
}

std::string SafeRelativeName(const std::string& nameIn) {
    std::string name = nameIn;
    BackslashesToSlashes(name);
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    std::vector<std::string> parts;
    SplitPathParts(name, parts);
    std::string out;
    for (const auto& p : parts) {
        if (p.empty() || p == ".") continue;
        if (p == "..") return {};
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

// ---------------------------------------------------------------- code page 437



// ---------------------------------------------------------------- files

void ForceDirectoryPath(const std::string& pathIn) {
    std::string path = pathIn;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || fw::DirectoryExists(path)) return;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string level = path.substr(0, i);
            if (fw::DirectoryExists(level)) continue;
            if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) {
                int err = errno;
                throw EArInOutError("Cannot create directory \"" + level + "\". " + std::strerror(err), err);
            }
        }
    }
}

void RequireEnterableDirectory(const std::string& path) {
    struct stat st {};
    int err = 0;
    if (::stat(path.c_str(), &st) != 0) err = errno;
    else if (!S_ISDIR(st.st_mode)) err = ENOTDIR;
    else if (::access(path.c_str(), X_OK) != 0) err = errno;
    if (err) throw EArInOutError("Cannot change to directory \"" + path + "\". " + std::strerror(err), err);
}

void CollectFiles(const std::string& mask, std::vector<std::string>& list, bool recurse, uint32_t attr) {
    std::string path = ExtractDosFilePath(mask);
    std::string fileMask = fw::UpperCase(ExtractDosFileName(mask));
    std::string dir = path.empty() ? "." : path;
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    } else {
        return;
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> subdirs;
    for (const auto& n : names) {
        if (n == "." || n == "..") continue;
        if (n[0] == '.' && !(attr & faHidden)) continue;
        struct stat st {};
        if (::stat((path.empty() ? n : path + n).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            subdirs.push_back(n);
        } else if (S_ISREG(st.st_mode) && WildcardMatch(fw::UpperCase(n), fileMask)) {
            list.push_back(path + n);
        }
    }
    if (recurse)
        for (const auto& s : subdirs) CollectFiles(path + s + "/" + ExtractDosFileName(mask), list, true, attr);
}

bool IsRemovableDrive(const std::string&) { return false; }

int64_t DriveFreeBytes(const std::string& path) {
    std::string dir = ExtractDosFilePath(fw::ExpandFileName(path));
    struct statvfs v {};
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &v) != 0) return 0;
    return static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
}

std::string SystemTempDirectory() {
    const char* t = std::getenv("TMPDIR");
    if (t && *t && fw::DirectoryExists(t)) return t;
    return "/tmp";
}

std::string MakeTempFileName(const std::string& dir) {
    std::string base = fw::DirectoryExists(dir) ? dir : SystemTempDirectory();
    std::string tmpl = EnsureTrailingSlash(base) + "VMSXXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) return {};
    ::close(fd);
    return buf.data();
}

TDosStamp DosStampFromUnix(int64_t unixSeconds) {
    time_t t = static_cast<time_t>(unixSeconds);
    struct tm tmv {};
    ::localtime_r(&t, &tmv);
    int year = tmv.tm_year + 1900;
    if (year < 1980) return {static_cast<uint16_t>((0 << 9) | (1 << 5) | 1), 0};
    if (year > 2107) year = 2107;
    TDosStamp s;
    s.Date = static_cast<uint16_t>(((year - 1980) << 9) | ((tmv.tm_mon + 1) << 5) | tmv.tm_mday);
    s.Time = static_cast<uint16_t>((tmv.tm_hour << 11) | (tmv.tm_min << 5) | (tmv.tm_sec / 2));
    return s;
}

int64_t UnixFromDosStamp(uint16_t date, uint16_t time) {
    struct tm tmv {};
    tmv.tm_year = ((date >> 9) & 0x7F) + 80;
    tmv.tm_mon = ((date >> 5) & 0x0F) - 1;
    tmv.tm_mday = date & 0x1F;
    tmv.tm_hour = (time >> 11) & 0x1F;
    tmv.tm_min = (time >> 5) & 0x3F;
    tmv.tm_sec = (time & 0x1F) * 2;
    tmv.tm_isdst = -1;
    if (tmv.tm_mon < 0) tmv.tm_mon = 0;
    if (tmv.tm_mday == 0) tmv.tm_mday = 1;
    // mktime looks the time zone file up again on every call (a file system call per
    // extracted member). Away from a change of the zone's offset the answer is the fields read
    // as UTC less that offset, which localtime_r gives without the look-up; within two days of
    // a change (summer time), mktime decides as before.
    struct tm utc = tmv;
    const time_t asUtc = ::timegm(&utc);
    if (asUtc != static_cast<time_t>(-1)) {
        const time_t probes[3] = {asUtc - 2 * 86400, asUtc, asUtc + 2 * 86400};
        struct tm local[3] {};
        if (::localtime_r(&probes[0], &local[0]) && ::localtime_r(&probes[1], &local[1]) &&
            ::localtime_r(&probes[2], &local[2]) && local[0].tm_gmtoff == local[1].tm_gmtoff &&
            local[1].tm_gmtoff == local[2].tm_gmtoff)
            return static_cast<int64_t>(asUtc) - local[1].tm_gmtoff;
    }
    return static_cast<int64_t>(::mktime(&tmv));
}

TDosStamp DosStampNow() {
    return DosStampFromUnix(static_cast<int64_t>(std::time(nullptr)));
}

bool FileDosInfo(const std::string& path, TDosStamp& stamp, uint32_t& attributes, int64_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    DosInfoFromStat(path, static_cast<int64_t>(st.st_mtime), static_cast<uint32_t>(st.st_mode), stamp, attributes);
    size = static_cast<int64_t>(st.st_size);
    return true;
}

void DosInfoFromStat(const std::string& path, int64_t modifiedSeconds, uint32_t mode, TDosStamp& stamp, uint32_t& attributes) {
    stamp = DosStampFromUnix(modifiedSeconds);
    attributes = S_ISDIR(mode) ? faDirectory : faArchive;
    if (!(mode & S_IWUSR)) attributes |= faReadOnly;
    const size_t slash = path.find_last_of("/\\:");
    const size_t first = slash == std::string::npos ? 0 : slash + 1;
    if (first < path.size() && path[first] == '.') attributes |= faHidden;
}

void SetFileDosInfo(const std::string& path, uint16_t date, uint16_t time, uint32_t attributes) {
    if (date != 0) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(UnixFromDosStamp(date, time));
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    if (attributes & faReadOnly) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) ::chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    }
}

int PercentOf(int64_t part, int64_t whole) {
    if (whole > 0xFA0000) {
        part = (part + 128) >> 8;
        whole = (whole + 128) >> 8;
    }
    if (whole <= 0) return 0;
    if (part < whole) return static_cast<int>(part * 100 / whole);
    return 100;
}

void TArPadLock::SetLocked(bool value) {
    if (value) {
        mutex_.lock();
        ++count_;
    } else if (count_ > 0) {
        --count_;
        mutex_.unlock();
    }
}

uint8_t RandomByte() { return static_cast<uint8_t>(fw::Random(256)); }

}  // namespace zip
