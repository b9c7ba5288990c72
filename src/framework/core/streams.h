#pragma once
// Byte streams of the class library: an abstract TStream with position and size, a growable
// memory stream, a file stream, and the atomic file writer that every document save uses.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/exception.h"

namespace fw {

enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes count bytes; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t newSize);

    // Read or write exactly count bytes, raising EReadError / EWriteError otherwise.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source (all of it from its start when count is 0).
    int64_t CopyFrom(TStream& source, int64_t count);

    // Conveniences for the byte-oriented formats.
    void WriteString(const std::string& s) { WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }
    std::string ReadAll();  // from the current position to the end
    uint8_t ReadByte();
    void WriteByte(uint8_t b) { WriteBuffer(&b, 1); }
};

// A stream over a growable block of memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // Takes the bytes over (moved in, not copied, when the caller passes an rvalue).
    explicit TMemoryStream(std::string bytes);
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    void SetSize(int64_t newSize) override;
    void Clear();
    const uint8_t* Memory() const { return reinterpret_cast<const uint8_t*>(data_.data()); }
    uint8_t* Memory() { return reinterpret_cast<uint8_t*>(data_.data()); }
    std::string DataString() const { return data_; }
    void LoadFromStream(TStream& source);
    void LoadFromFile(const std::string& path);
    void SaveToStream(TStream& dest) const;
    // Written atomically (temporary file and rename).
    void SaveToFile(const std::string& path) const;

private:
    std::string data_;
    int64_t pos_ = 0;
};

enum : uint32_t {
    fmCreate = 0xFFFF,
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareDenyNone = 0x0040,
};

// A stream over a file on disk. fmCreate creates or truncates; the open modes keep the
// contents. Raises EFOpenError / EFCreateError with the file name when it cannot.
// Small reads and writes go through a buffer (readers of block formats take a few bytes at a
// time); Seek inside the buffered range costs no system call. Buffered writes reach the file
// at the latest when the stream reads, changes size, is flushed or is destroyed; a write that
// fails there raises EWriteError (from the destructor it cannot be reported).
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, uint32_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t newSize) override;
    const std::string& FileName() const { return fileName_; }
    // Writes what is buffered and syncs the file to disk.
    void Flush();
    // What the file was when this stream opened it (an existing file; for fmCreate Size is 0
    // and the rest unknown): callers that need the date or size of the file they read take it
    // here rather than looking the name up a second time.
    struct TOpenedInfo {
        int64_t Size = 0;
        int64_t ModifiedSeconds = 0;  // Unix time
        uint32_t Mode = 0;            // the file's mode bits (type and permissions)
    };
    const TOpenedInfo& OpenedInfo() const { return opened_; }

private:
    static constexpr int64_t kBufferSize = 65536;
    void FlushWrites();
    int64_t FileSize();
    std::string fileName_;
    int fd_ = -1;
    bool writable_ = true;
    // A regular file answers a read short only at its end, so no second read is needed to
    // learn that (pipes and devices may answer short at any time).
    bool regular_ = true;
    TOpenedInfo opened_;
    int64_t pos_ = 0;
    std::unique_ptr<uint8_t[]> buf_;  // kBufferSize bytes, made (not cleared) at first use
    int64_t readStart_ = 0, readLen_ = 0;    // file bytes held for reading
    int64_t writeStart_ = 0, writeLen_ = 0;  // bytes waiting to be written
};

// Writes a file so that readers see either the old file whole or the new one whole: the
// bytes go to a temporary file in the same folder, which is flushed to disk and renamed over
// the target by Commit(). Destroying an uncommitted writer removes the temporary file.
// The temporary files that killed writers left in folders, listed once per folder: saving
// many files into one folder scans it once instead of once per file. Only temporaries present
// at the first scan are known, so the live temporaries of writers started later are never
// touched. Safe to use from several threads.
class TStaleTemporaries {
public:
    // Removes the known leftovers of fileName (scanning its folder the first time).
    void RemoveFor(const std::string& fileName);
    // Forgets every scan: the next file of each folder scans it again.
    void Clear();

private:
    std::mutex mutex_;
    // folder -> target name -> its leftover temporary files
    std::map<std::string, std::map<std::string, std::vector<std::string>>> folders_;
};

// The list every save uses unless given its own: each folder is scanned once per run of the
// program, so what a crash of an earlier run left is cleared at the first save into the folder.
TStaleTemporaries& ProcessStaleTemporaries();

class TAtomicFileWriter : public TStream {
public:
    // Removes the temporaries a killed writer of the same file left (through known when
    // given, else through the process's list), then creates its own beside the file.
    explicit TAtomicFileWriter(const std::string& fileName, TStaleTemporaries* known = nullptr);
    ~TAtomicFileWriter() override;
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Flushes, syncs (unless sync is false: the caller makes the data durable another way)
    // and renames; raises EWriteError when any step fails (the old file stays).
    void Commit(bool sync = true);
    // Finishes writing and releases the file handle, keeping the temporary file for a later
    // Commit; a write that failed makes that Commit fail.
    void Close();
    void Abandon();
    const std::string& TempName() const { return tempName_; }

private:
    std::string fileName_;
    std::string tempName_;
    int fd_ = -1;
    bool failed_ = false;
    int writeErr_ = 0;  // errno of the first failed write
};

// Flushes every file of the file system that holds path to disk in one step (for callers that
// make many new files durable together); false when it cannot.
bool SyncFileSystem(const std::string& path);
// Replaces fileName with bytes atomically; false (old file untouched) on any failure. A
// symbolic link is written through (the file it points at is replaced), and the new file keeps
// the old one's permissions.
bool WriteFileAtomic(const std::string& fileName, const std::string& bytes);
// Reads a whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& fileName, std::string& bytes);

// Why the last file write of this thread that failed did fail, for the teacher: the disk is
// full, the folder (or file) cannot be written, or the file itself is marked read-only; other
// causes have no words of their own.
enum class TWriteFailure { wfNone, wfNoSpace, wfNotWritable, wfOther, wfReadOnly };
TWriteFailure LastWriteFailure();
// Records a failed write's errno (the file layer calls it; 0 forgets the last one).
void NoteWriteFailure(int err);
// Records that a write was refused because its file is marked read-only.
void NoteReadOnlyFailure();
// True when fileName is a regular file no one may write to (no write permission bit set). A
// save refuses such a file and leaves it as it is.
bool FileIsReadOnly(const std::string& fileName);
// The reason as a sentence: "There is no space left on the disk." or "The folder cannot be
// written to (it is read-only or you may not change it)."; empty for other causes.
std::string WriteFailureReason();

}  // namespace fw
