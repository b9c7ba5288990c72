// The interposed write, fsync and rename of the save harnesses (see file_faults.h).
#include "file_faults.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace saves {
namespace {

// Plain globals: the harness drives one save at a time on one thread.
std::string gFolder;
FaultPlan gPlan;
int64_t gWritten = 0;
bool gStruck = false;
std::vector<WriteCall> gWrites;
std::vector<std::string> gUnsyncedFolders;  // folders of renames not yet flushed
int gFlushes = 0, gRenames = 0;

// The path an open file descriptor refers to; empty when unknown.
std::string PathOfFd(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return {};
    return std::string(target, static_cast<size_t>(n));
}

std::string FolderOfPath(const char* path) {
    std::string p = path;
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash);
}

bool InFolder(const char* path) {
    return !gFolder.empty() && path && std::strncmp(path, gFolder.c_str(), gFolder.size()) == 0;
}

bool WatchedFd(int fd) {
    if (gFolder.empty() || fd < 0) return false;
    const std::string path = PathOfFd(fd);
    return !path.empty() && InFolder(path.c_str());
}

bool IsFolderFd(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// The kernel's flush is left out: the harnesses check that the file layer asks for each flush
// at the right moment (recorded here), and a disk made to wait at each of thousands of fault
// points only adds minutes. A closed or unknown descriptor still fails as the kernel's would.
int FlushRecorded(int fd) { return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0; }

[[noreturn]] void KillSelf() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

}  // namespace

void WatchFolder(const std::string& folder) { gFolder = folder; }
void Arm(const FaultPlan& plan) {
    gPlan = plan;
    gWritten = 0;
    gStruck = false;
    gWrites.clear();
    gUnsyncedFolders.clear();
    gFlushes = gRenames = 0;
}
void Disarm() { gPlan = FaultPlan{}; }
int64_t BytesWritten() { return gWritten; }
const std::vector<WriteCall>& WritesMade() { return gWrites; }
bool FaultStruck() { return gStruck; }
int RenamesNotSynced() { return static_cast<int>(gUnsyncedFolders.size()); }
int FlushesMade() { return gFlushes; }
int RenamesMade() { return gRenames; }

}  // namespace saves

using namespace saves;

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    if (gPlan.Kind != FaultKind::None && WatchedFd(fd)) {
        const bool atByte = gPlan.Kind == FaultKind::FailAtByte || gPlan.Kind == FaultKind::KillAtByte;
        if (atByte && gWritten + static_cast<int64_t>(count) > gPlan.Byte) {
            // The bytes before the fault still reach the disk, as on a disk that fills up.
            const size_t room = static_cast<size_t>(gPlan.Byte - gWritten);
            if (room > 0) {
                ssize_t n = ::syscall(SYS_write, fd, buffer, room);
                if (n > 0) {
                    gWrites.push_back({gWritten, n});
                    gWritten += n;
                }
                if (n != static_cast<ssize_t>(room) || gPlan.Kind == FaultKind::FailAtByte) return n;
            }
            gStruck = true;
            if (gPlan.Kind == FaultKind::KillAtByte) KillSelf();
            errno = ENOSPC;
            return -1;
        }
    }
    ssize_t n = ::syscall(SYS_write, fd, buffer, count);
    if (n > 0 && WatchedFd(fd)) {
        gWrites.push_back({gWritten, n});
        gWritten += n;
    }
    return n;
}

extern "C" int fsync(int fd) {
    // A flushed folder makes the renames into it durable; folders are never made to fail.
    if (!gFolder.empty() && fd >= 0 && IsFolderFd(fd)) {
        const std::string folder = PathOfFd(fd);
        std::erase(gUnsyncedFolders, folder);
        return FlushRecorded(fd);
    }
    if (!WatchedFd(fd)) return FlushRecorded(fd);
    const int n = gFlushes++;
    if ((gPlan.Kind == FaultKind::FailSync || gPlan.Kind == FaultKind::KillAtSync) && n >= gPlan.Nth) {
        gStruck = true;
        if (gPlan.Kind == FaultKind::KillAtSync) KillSelf();
        errno = EIO;
        return -1;
    }
    return FlushRecorded(fd);
}

extern "C" int rename(const char* oldName, const char* newName) {
    const int n = InFolder(newName) ? gRenames++ : -1;
    if ((gPlan.Kind == FaultKind::FailRename || gPlan.Kind == FaultKind::KillAtRename) && n >= gPlan.Nth) {
        gStruck = true;
        if (gPlan.Kind == FaultKind::KillAtRename) KillSelf();
        errno = EIO;
        return -1;
    }
    const int r = static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, oldName, AT_FDCWD, newName, 0));
    if (r == 0 && InFolder(newName)) gUnsyncedFolders.push_back(FolderOfPath(newName));
    return r;
}
