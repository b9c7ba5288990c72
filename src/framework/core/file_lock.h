#pragma once
// A hold on a file that lasts exactly as long as its holder: an exclusive advisory lock on an
// open descriptor of the file. The kernel ends it when the descriptor closes, and a process
// that ends in any way (a kill among them) closes its descriptors, so a hold never outlives
// the program that took it and never needs clearing by hand. A second hold on the same file,
// from another process or through another descriptor of this one, is refused while the first
// lasts.
#include <string>

namespace fw {

class TFileLock {
public:
    enum class TResult {
        Held,           // this lock holds the file now
        HeldElsewhere,  // another holder has it
        NotPossible     // the file cannot be made or opened, or its file system keeps no locks
    };

    TFileLock() = default;
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Takes the hold on path (made, empty, when missing) without waiting for it. A lock that
    // holds a file already lets it go first.
    TResult Take(const std::string& path);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace fw
