#include "framework/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace fw {

namespace {

bool StatPath(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

size_t LastDelimiter(const std::string& path) { return path.find_last_of("/\\"); }

// Local-time conversions of the DOS packed date-time.
int32_t PackDos(const std::tm& t) {
    if (t.tm_year + 1900 < 1980) return (1 << 21) | (1 << 16);  // 1980-01-01 00:00:00
    uint32_t date = static_cast<uint32_t>(((t.tm_year + 1900 - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    uint32_t time = static_cast<uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    return static_cast<int32_t>((date << 16) | time);
}

}  // namespace

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

bool FileExists(const std::string& fileName) {
    struct stat st;
    return StatPath(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& dir) {
    struct stat st;
    return StatPath(dir, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& dir) { return !dir.empty() && ::mkdir(dir.c_str(), 0777) == 0; }

bool ForceDirectories(const std::string& dir) {
    std::string d = ExcludeTrailingPathDelimiter(NormalizePath(dir));
    if (d.empty()) return false;
    if (DirectoryExists(d)) return true;
    std::string parent = ExtractFileDir(d);
    if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
    return CreateDir(d) || DirectoryExists(d);
}

bool RemoveDir(const std::string& dir) { return !dir.empty() && ::rmdir(dir.c_str()) == 0; }

bool DeleteFile(const std::string& fileName) {
    if (!FileExists(fileName)) return false;
    return ::unlink(fileName.c_str()) == 0;
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
    struct stat st;
    if (oldName.empty() || newName.empty() || StatPath(newName, st)) return false;
    return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

bool CopyFile(const std::string& source, const std::string& dest, bool failIfExists, bool keepTimeStamp) {
    if (!FileExists(source)) return false;
    if (failIfExists && FileExists(dest)) return false;
    try {
        TFileStream in(source, fmOpenRead | fmShareDenyNone);
        TAtomicFileWriter out(dest);
        out.CopyFrom(in, 0);
        out.Commit();
    } catch (const Exception&) {
        return false;
    }
    if (keepTimeStamp) {
        struct stat st;
        if (StatPath(source, st)) {
            struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, dest.c_str(), times, 0);
        }
    }
    return true;
}

int64_t FileSize(const std::string& fileName) {
    struct stat st;
    if (!StatPath(fileName, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

int32_t UnixToFileDate(int64_t unixSeconds) {
    time_t t = static_cast<time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return -1;
    if (local.tm_year + 1900 > 2107) return -1;
    return PackDos(local);
}

int64_t FileDateToUnix(int32_t dosDateTime) {
    auto v = static_cast<uint32_t>(dosDateTime);
    uint32_t date = v >> 16, time = v & 0xFFFF;
    std::tm t{};
    t.tm_year = static_cast<int>((date >> 9) & 0x7F) + 1980 - 1900;
    t.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    t.tm_mday = static_cast<int>(date & 0x1F);
    t.tm_hour = static_cast<int>((time >> 11) & 0x1F);
    t.tm_min = static_cast<int>((time >> 5) & 0x3F);
    t.tm_sec = static_cast<int>(time & 0x1F) * 2;
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 59)
        return -1;
    t.tm_isdst = -1;
    time_t r = mktime(&t);
    return r == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(r);
}

int64_t FileTimeUnix(const std::string& fileName) {
    struct stat st;
    if (!StatPath(fileName, st)) return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec);
}

bool FileSetTimeUnix(const std::string& fileName, int64_t unixSeconds) {
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(unixSeconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return !fileName.empty() && ::utimensat(AT_FDCWD, fileName.c_str(), times, 0) == 0;
}

int32_t FileAge(const std::string& fileName) {
    if (!FileExists(fileName)) return -1;
    return UnixToFileDate(FileTimeUnix(fileName));
}

bool FileSetDate(const std::string& fileName, int32_t dosDateTime) {
    int64_t t = FileDateToUnix(dosDateTime);
    return t >= 0 && FileSetTimeUnix(fileName, t);
}

std::string ExtractFileName(const std::string& path) {
    size_t p = LastDelimiter(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFilePath(const std::string& path) {
    size_t p = LastDelimiter(path);
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string OwnProgramPath() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    return n > 0 && static_cast<size_t>(n) < sizeof buf ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ExtractFileDir(const std::string& path) {
    size_t p = LastDelimiter(path);
    if (p == std::string::npos) return {};
    if (p == 0) return path.substr(0, 1);  // the root keeps its separator
    return path.substr(0, p);
}

std::string ExtractFileExt(const std::string& path) {
    size_t sep = LastDelimiter(path);
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    return path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t sep = LastDelimiter(path);
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path + ext;
    return path.substr(0, dot) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    if (!path.empty() && IsPathDelimiter(path.back())) return path;
    return path + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
    std::string r = path;
    while (r.size() > 1 && IsPathDelimiter(r.back())) r.pop_back();
    return r;
}

std::string NormalizePath(const std::string& path) {
    std::string r = path;
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (IsPathDelimiter(c)) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool IsAbsolutePath(const std::string& path) {
    if (path.empty()) return false;
    if (IsPathDelimiter(path[0])) return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || IsAbsolutePath(path)) return false;
    if (path.find(':') != std::string::npos) return false;
    for (const std::string& part : SplitPath(path))
        if (part == "..") return false;
    return true;
}

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
    std::string dir = folder.empty() ? std::string("./") : IncludeTrailingPathDelimiter(folder);
    std::string exact = dir + name;
    struct stat st;
    if (StatPath(exact, st)) return folder.empty() ? name : exact;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return folder.empty() ? name : exact;
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (SameText(e->d_name, name)) {
            // Several spellings: take the first in byte order, so the choice is stable.
            if (found.empty() || std::string(e->d_name) < found) found = e->d_name;
        }
    }
    ::closedir(d);
    if (found.empty()) return folder.empty() ? name : exact;
    return folder.empty() ? found : dir + found;
}

std::string ResolvePathNoCase(const std::string& path) {
    std::string normalized = NormalizePath(path);
    struct stat st;
    if (StatPath(normalized, st)) return normalized;
    bool absolute = !normalized.empty() && normalized[0] == '/';
    std::vector<std::string> parts = SplitPath(normalized);
    std::string cur = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string next = FindFileNoCase(cur, parts[i]);
        cur = next;
        if (i + 1 < parts.size()) cur += '/';
    }
    if (!normalized.empty() && normalized.back() == '/' && !cur.empty() && cur.back() != '/') cur += '/';
    return cur;
}

namespace {

bool Glob(const char* n, const char* m) {
    // Iterative wildcard match with one backtrack point for the last '*'.
    const char* starM = nullptr;
    const char* starN = nullptr;
    while (*n) {
        if (*m == '*') {
            starM = m++;
            starN = n;
        } else if (*m == '?' || (*m && UpCase(*m) == UpCase(*n))) {
            ++m;
            ++n;
        } else if (starM) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    return *m == '\0';
}

}  // namespace

bool MatchesMask(const std::string& name, const std::string& mask) {
    if (mask.empty()) return false;
    if (mask == "*" || mask == "*.*") return true;
    if (Glob(name.c_str(), mask.c_str())) return true;
    // "NAME.*" also matches "NAME" without an extension.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return Glob(name.c_str(), mask.substr(0, mask.size() - 2).c_str());
    return false;
}

std::vector<TSearchRec> FindFiles(const std::string& pathMask, int32_t attr) {
    std::vector<TSearchRec> result;
    std::string folder = ExtractFilePath(pathMask);
    std::string mask = ExtractFileName(pathMask);
    std::string dir = folder.empty() ? std::string("./") : NormalizePath(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return result;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesMask(name, mask)) continue;
        struct stat st;
        if (!StatPath(dir + name, st)) continue;
        int32_t a = 0;
        if (S_ISDIR(st.st_mode)) a |= faDirectory;
        if (name[0] == '.') a |= faHidden;
        if (!S_ISDIR(st.st_mode) && ::access((dir + name).c_str(), W_OK) != 0) a |= faReadOnly;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) a |= faSysFile;
        if (!S_ISDIR(st.st_mode)) a |= faArchive;
        if ((a & faDirectory) && !(attr & faDirectory)) continue;
        if ((a & faHidden) && !(attr & faHidden)) continue;
        if ((a & faSysFile) && !(attr & faSysFile)) continue;
        TSearchRec rec;
        rec.Name = name;
        rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
        rec.Time = UnixToFileDate(static_cast<int64_t>(st.st_mtim.tv_sec));
        rec.Attr = a;
        result.push_back(std::move(rec));
    }
    ::closedir(d);
    std::sort(result.begin(), result.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    return result;
}

int FindFirst(const std::string& pathMask, int32_t attr, TSearchRec& rec) {
    auto found = std::make_shared<std::vector<TSearchRec>>(FindFiles(pathMask, attr));
    rec.pending_ = found;
    rec.next_ = 0;
    return FindNext(rec);
}

int FindNext(TSearchRec& rec) {
    if (!rec.pending_ || rec.next_ >= rec.pending_->size()) return ENOENT;
    auto pending = rec.pending_;
    size_t next = rec.next_ + 1;
    rec = (*pending)[rec.next_];
    rec.pending_ = pending;
    rec.next_ = next;
    return 0;
}

void FindClose(TSearchRec& rec) {
    rec.pending_.reset();
    rec.next_ = 0;
}

int64_t DiskFree(const std::string& path) {
    struct statvfs s;
    std::string p = path.empty() ? std::string(".") : path;
    while (::statvfs(p.c_str(), &s) != 0) {
        std::string parent = ExtractFileDir(ExcludeTrailingPathDelimiter(p));
        if (parent.empty() || parent == p) return -1;
        p = parent;
    }
    return static_cast<int64_t>(s.f_bavail) * static_cast<int64_t>(s.f_frsize);
}

std::string TempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string dir = (t && *t) ? t : "/tmp";
    return IncludeTrailingPathDelimiter(dir);
}

std::string CreateTempFile(const std::string& folder, const std::string& prefix) {
    std::string dir = folder.empty() ? TempFolder() : IncludeTrailingPathDelimiter(folder);
    std::string tmpl = dir + (prefix.empty() ? std::string("tmp") : prefix) + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) throw EFCreateError("Cannot create a temporary file in \"" + dir + "\"");
    ::close(fd);
    return std::string(buf.data());
}

std::string ExpandFileName(const std::string& path) {
    std::string p = NormalizePath(path);
    if (p.empty() || p[0] != '/') {
        char buf[4096];
        std::string cwd = ::getcwd(buf, sizeof buf) ? buf : "/";
        p = IncludeTrailingPathDelimiter(cwd) + p;
    }
    std::vector<std::string> out;
    for (const std::string& part : SplitPath(p)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(part);
    }
    std::string r;
    for (const std::string& part : out) r += "/" + part;
    if (r.empty()) r = "/";
    if (p.size() > 1 && p.back() == '/' && r != "/") r += '/';
    return r;
}

}  // namespace fw
