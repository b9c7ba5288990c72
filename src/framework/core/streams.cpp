#include "framework/core/streams.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fw {

namespace {
constexpr int64_t kMaxChunk = 1 << 20;

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

int64_t TStream::Size() {
    int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return end;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream cannot change its size"); }

void TStream::ReadBuffer(void* buffer, int64_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        int64_t n = Read(p, count);
        if (n <= 0) throw EReadError("Stream read error");
        p += n;
        count -= n;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        int64_t n = Write(p, count);
        if (n <= 0) throw EWriteError("Stream write error");
        p += n;
        count -= n;
    }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    int64_t total = count;
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 1), kMaxChunk)));
    while (count > 0) {
        int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buf.size()));
        source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        count -= n;
    }
    return total;
}

std::string TStream::ReadAll() {
    std::string out;
    // The known rest is read in one piece; whatever follows (a stream that grew, or one that
    // cannot tell its size) in blocks.
    int64_t pos = Position(), size = Size();
    if (pos >= 0 && size > pos && size - pos < (int64_t(1) << 40)) {
        out.resize(static_cast<size_t>(size - pos));
        size_t got = 0;
        while (got < out.size()) {
            int64_t n = Read(out.data() + got, static_cast<int64_t>(out.size() - got));
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        out.resize(got);
        if (static_cast<int64_t>(got) < size - pos) return out;
    }
    char buf[65536];
    for (;;) {
        int64_t n = Read(buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

uint8_t TStream::ReadByte() {
    uint8_t b;
    ReadBuffer(&b, 1);
    return b;
}

// ---- TMemoryStream ----

TMemoryStream::TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || pos_ >= Size()) return 0;
    int64_t n = std::min<int64_t>(count, Size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    int64_t end = pos_ + count;
    if (end > Size()) data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? pos_ : Size();
    int64_t p = base + offset;
    if (p < 0) p = 0;
    pos_ = p;
    return pos_;
}

void TMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0) newSize = 0;
    data_.resize(static_cast<size_t>(newSize));
    if (pos_ > newSize) pos_ = newSize;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    int64_t n = source.Size();
    data_.resize(static_cast<size_t>(n));
    if (n) source.ReadBuffer(data_.data(), n);
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    TFileStream f(path, fmOpenRead | fmShareDenyNone);
    LoadFromStream(f);
}

void TMemoryStream::SaveToStream(TStream& dest) const {
    if (!data_.empty()) dest.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::SaveToFile(const std::string& path) const {
    TAtomicFileWriter w(path);
    SaveToStream(w);
    w.Commit();
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& fileName, uint32_t mode) : fileName_(fileName) {
    if (mode == fmCreate || (mode & 0xFFFF) == fmCreate) {
        fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            const int err = errno;
            NoteWriteFailure(err);
            throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(err));
        }
        return;
    }
    int flags = O_CLOEXEC;
    switch (mode & 3) {
        case fmOpenWrite: flags |= O_WRONLY; break;
        case fmOpenReadWrite: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
    }
    writable_ = (mode & 3) != fmOpenRead;
    fd_ = ::open(fileName.c_str(), flags);
    if (fd_ < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw EFOpenError("Cannot open file \"" + fileName + "\". Is a directory");
        }
        regular_ = S_ISREG(st.st_mode);
        opened_.Size = static_cast<int64_t>(st.st_size);
        opened_.ModifiedSeconds = static_cast<int64_t>(st.st_mtime);
        opened_.Mode = static_cast<uint32_t>(st.st_mode);
    } else {
        regular_ = false;
    }
}

TFileStream::~TFileStream() {
    try {
        FlushWrites();
    } catch (const Exception&) {
    }
    if (fd_ >= 0) ::close(fd_);
}

namespace {
// pread / pwrite of the whole count unless the file ends or fails; returns the bytes moved.
// With `endAtShort` (a regular file) a short read is the end.
int64_t PreadAll(int fd, uint8_t* p, int64_t count, int64_t at, bool endAtShort) {
    int64_t done = 0;
    while (done < count) {
        const int64_t want = std::min<int64_t>(count - done, kMaxChunk * 64);
        ssize_t n = ::pread(fd, p + done, static_cast<size_t>(want), at + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
        if (endAtShort && n < want) break;
    }
    return done;
}
int64_t PwriteAll(int fd, const uint8_t* p, int64_t count, int64_t at) {
    int64_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(fd, p + done, static_cast<size_t>(std::min<int64_t>(count - done, kMaxChunk * 64)), at + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}
}  // namespace

void TFileStream::FlushWrites() {
    if (writeLen_ == 0) return;
    int64_t n = PwriteAll(fd_, buf_.get(), writeLen_, writeStart_);
    int64_t len = writeLen_;
    writeLen_ = 0;
    if (n != len) {
        const int err = errno;
        NoteWriteFailure(err ? err : EIO);
        throw EWriteError("Cannot write file \"" + fileName_ + "\". " + std::strerror(err));
    }
}

int64_t TFileStream::FileSize() {
    struct stat st {};
    int64_t onDisk = ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    return writeLen_ > 0 ? std::max(onDisk, writeStart_ + writeLen_) : onDisk;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    FlushWrites();
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    // What the buffer holds first.
    if (pos_ >= readStart_ && pos_ < readStart_ + readLen_) {
        int64_t n = std::min(count, readStart_ + readLen_ - pos_);
        std::memcpy(out, buf_.get() + (pos_ - readStart_), static_cast<size_t>(n));
        pos_ += n;
        done = n;
    }
    if (done == count) return done;
    // A large rest goes straight to the caller; a small one refills the buffer.
    if (count - done >= kBufferSize) {
        int64_t n = PreadAll(fd_, out + done, count - done, pos_, regular_);
        pos_ += n;
        return done + n;
    }
    if (!buf_) buf_.reset(new uint8_t[kBufferSize]);
    readStart_ = pos_;
    readLen_ = PreadAll(fd_, buf_.get(), kBufferSize, pos_, regular_);
    int64_t n = std::min(count - done, readLen_);
    std::memcpy(out + done, buf_.get(), static_cast<size_t>(n));
    pos_ += n;
    return done + n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0 || !writable_) return 0;
    readLen_ = 0;  // the buffer now serves writing
    const auto* p = static_cast<const uint8_t*>(buffer);
    if (writeLen_ > 0 && (pos_ != writeStart_ + writeLen_ || writeLen_ + count > kBufferSize)) FlushWrites();
    if (count >= kBufferSize) {
        int64_t n = PwriteAll(fd_, p, count, pos_);
        pos_ += n;
        return n;
    }
    if (!buf_) buf_.reset(new uint8_t[kBufferSize]);
    if (writeLen_ == 0) writeStart_ = pos_;
    std::memcpy(buf_.get() + writeLen_, p, static_cast<size_t>(count));
    writeLen_ += count;
    pos_ += count;
    return count;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? pos_ : FileSize();
    int64_t p = base + offset;
    if (p < 0) return -1;
    pos_ = p;
    return pos_;
}

int64_t TFileStream::Size() { return FileSize(); }

void TFileStream::SetSize(int64_t newSize) {
    FlushWrites();
    readLen_ = 0;
    if (::ftruncate(fd_, newSize) != 0) throw EWriteError("Cannot set the size of \"" + fileName_ + "\"");
    if (pos_ > newSize) pos_ = newSize;
}

void TFileStream::Flush() {
    FlushWrites();
    ::fsync(fd_);
}

// ---- TAtomicFileWriter ----

// The temporary files a writer killed before its rename left behind (".NAME.tmp" and six
// characters) hold nothing anyone can use; the next save of the same file removes them.
// The target a temporary file name stands for (".NAME.tmp" and six characters), or "".
static std::string TemporaryTarget(const std::string& name) {
    if (name.size() < 1 + 4 + 6 + 1 || name[0] != '.' || name.compare(name.size() - 10, 4, ".tmp") != 0) return {};
    return name.substr(1, name.size() - 11);
}

static std::string BaseNameOf(const std::string& fileName) {
    return fileName.substr(fileName.find_last_of('/') == std::string::npos ? 0 : fileName.find_last_of('/') + 1);
}

void TStaleTemporaries::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.clear();
}

TStaleTemporaries& ProcessStaleTemporaries() {
    static TStaleTemporaries list;
    return list;
}

void TStaleTemporaries::RemoveFor(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string folder = FolderOf(fileName);
    auto f = folders_.find(folder);
    if (f == folders_.end()) {
        f = folders_.emplace(folder, std::map<std::string, std::vector<std::string>>()).first;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                std::string target = TemporaryTarget(name);
                if (!target.empty()) f->second[target].push_back(name);
            }
            ::closedir(d);
        }
    }
    auto t = f->second.find(BaseNameOf(fileName));
    if (t == f->second.end()) return;
    for (const auto& name : t->second) ::unlink((folder + "/" + name).c_str());
    f->second.erase(t);
}

namespace {

// The file a name stands for: a symbolic link is followed (through a chain of links, and to
// a target that does not exist yet), so a save replaces the file the link points at and the
// link stays a link.
std::string LinkTarget(const std::string& fileName) {
    std::string path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return path;
        std::string target(buf.data(), static_cast<size_t>(n));
        if (target[0] != '/') {
            const size_t slash = path.find_last_of('/');
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = target;
    }
    return path;
}

}  // namespace

bool FileIsReadOnly(const std::string& fileName) {
    struct stat st;
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

TAtomicFileWriter::TAtomicFileWriter(const std::string& fileName, TStaleTemporaries* known)
    : fileName_(LinkTarget(fileName)) {
    // Each write starts with no reason of an earlier one.
    NoteWriteFailure(0);
    // A file without any write permission is the teacher's (or an administrator's) way of
    // saying it must not change: it is refused rather than replaced, whoever runs the program.
    struct stat old;
    const bool exists = ::stat(fileName_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists && (old.st_mode & 0222) == 0) {
        NoteReadOnlyFailure();
        throw EFCreateError("Cannot create file \"" + fileName + "\". The file is read-only.");
    }
    std::string folder = FolderOf(fileName_);
    std::string base = BaseNameOf(fileName_);
    (known ? *known : ProcessStaleTemporaries()).RemoveFor(fileName_);
    std::string tmpl = folder + "/." + base + ".tmpXXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) {
        const int err = errno;
        NoteWriteFailure(err);
        throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(err));
    }
    tempName_ = buf.data();
    // The new file keeps the permissions of the one it replaces.
    ::fchmod(fd_, exists ? (old.st_mode & 07777) : 0644);
}

TAtomicFileWriter::~TAtomicFileWriter() { Abandon(); }

int64_t TAtomicFileWriter::Read(void*, int64_t) { return 0; }

int64_t TAtomicFileWriter::Write(const void* buffer, int64_t count) {
    if (fd_ < 0 || count <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    int64_t left = count;
    while (left > 0) {
        ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!failed_) {
                writeErr_ = n < 0 ? errno : ENOSPC;
                NoteWriteFailure(writeErr_);
            }
            failed_ = true;
            return count - left;
        }
        p += n;
        left -= n;
    }
    return count;
}

int64_t TAtomicFileWriter::Seek(int64_t offset, TSeekOrigin origin) {
    if (fd_ < 0) return -1;
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, offset, whence);
    return r < 0 ? -1 : r;
}

void TAtomicFileWriter::Close() {
    if (fd_ < 0) return;
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
}

void TAtomicFileWriter::Commit(bool sync) {
    if (tempName_.empty()) throw EWriteError("Cannot write file \"" + fileName_ + "\"");
    bool ok = !failed_;
    int err = EIO;
    if (fd_ >= 0) {
        if (ok && sync && ::fsync(fd_) != 0) ok = false;
        ok = (::close(fd_) == 0) && ok;
        fd_ = -1;
    } else if (ok && sync) {
        // Closed earlier without a sync: sync it now through a fresh handle.
        int fd = ::open(tempName_.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!ok) err = writeErr_ ? writeErr_ : errno ? errno : EIO;
    if (ok && ::rename(tempName_.c_str(), fileName_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempName_.c_str());
        tempName_.clear();
        NoteWriteFailure(err);
        throw EWriteError("Cannot write file \"" + fileName_ + "\". " + std::strerror(err));
    }
    tempName_.clear();
    // The rename lives in the folder: until the folder itself is flushed a power cut can
    // still bring back the old name. The file is already whole under either name, so a
    // folder that cannot be flushed does not fail the save.
    if (sync) {
        int dir = ::open(FolderOf(fileName_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

void TAtomicFileWriter::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty()) {
        ::unlink(tempName_.c_str());
        tempName_.clear();
    }
}

bool SyncFileSystem(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

bool WriteFileAtomic(const std::string& fileName, const std::string& bytes) {
    try {
        TAtomicFileWriter w(fileName);
        w.WriteString(bytes);
        w.Commit();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

namespace {
thread_local TWriteFailure lastWriteFailure = TWriteFailure::wfNone;
}  // namespace

void NoteWriteFailure(int err) {
    switch (err) {
    case 0: lastWriteFailure = TWriteFailure::wfNone; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: lastWriteFailure = TWriteFailure::wfNoSpace; break;
    case EACCES:
    case EPERM:
    case EROFS: lastWriteFailure = TWriteFailure::wfNotWritable; break;
    default: lastWriteFailure = TWriteFailure::wfOther; break;
    }
}

void NoteReadOnlyFailure() { lastWriteFailure = TWriteFailure::wfReadOnly; }

TWriteFailure LastWriteFailure() { return lastWriteFailure; }

std::string WriteFailureReason() {
    switch (lastWriteFailure) {
    case TWriteFailure::wfNoSpace: return "There is no space left on the disk.";
    case TWriteFailure::wfNotWritable: return "The folder cannot be written to (it is read-only or you may not change it).";
    case TWriteFailure::wfReadOnly: return "The file is read-only, so it was left as it is.";
    default: return {};
    }
}

bool ReadFileBytes(const std::string& fileName, std::string& bytes) {
    try {
        TFileStream f(fileName, fmOpenRead);
        bytes = f.ReadAll();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace fw
