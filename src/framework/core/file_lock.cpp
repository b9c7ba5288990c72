#include "framework/core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace fw {

TFileLock::~TFileLock() { Release(); }

TFileLock::TResult TFileLock::Take(const std::string& path) {
    Release();
    // Close-on-exec: a program this one starts must not keep the hold after it ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return TResult::NotPossible;
    // flock holds per open file description, so a second open of the file in this process
    // is refused as another program's would be; file systems shared between computers map it
    // to their own locks.
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        fd_ = fd;
        return TResult::Held;
    }
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? TResult::HeldElsewhere : TResult::NotPossible;
}

void TFileLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace fw
