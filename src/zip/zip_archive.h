#pragma once
// The zip archive: the header records of the zip format, the zip member (TArZipItem) and
// TArZipArchive, which reads an archive's central directory into members and, when pending
// actions are saved, builds the complete new archive in a paged stream and puts it in place
// of the old file in one step (temporary file and rename). Parts of spanned sets are named
// after the archive (BACKUP.ZIP, BACKUP.Z01, ...).
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "zip/archive.h"

namespace zip {

enum : uint32_t {
    kLocalHeaderSignature = 0x04034B50,
    kCentralHeaderSignature = 0x02014B50,
    kEndRecordSignature = 0x06054B50,
    kSpannedSignature = 0x08074B50,
    kSpannedOnePartSignature = 0x30304B50,
    kZip64LocatorSignature = 0x07064B50,
};
enum : uint16_t { kFlagEncrypted = 1 << 0, kFlagDataDescriptor = 1 << 3, kFlagUtf8 = 1 << 11 };

enum class TArZipSupportedMethod : uint8_t { smStored = 0, smDeflated = 1, smBestMethod = 2 };
enum class TArZipDeflationOption : uint8_t { doNormal = 0, doMaximum = 1, doFast = 2, doSuperFast = 3 };

// Fields common to the local and the central header.
struct TArZipFileHeader {
    uint16_t VersionNeededToExtract = 0;
    uint16_t GeneralPurposeBitFlag = 0;
    uint16_t CompressionMethod = 0;
    uint16_t LastModFileTime = 0;
    uint16_t LastModFileDate = 0;
    uint32_t CRC32 = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    std::string FileName;    // bytes as stored (code page 437, or UTF-8 with flag bit 11)
    std::string ExtraField;  // bytes as stored

    bool IsEncrypted() const { return GeneralPurposeBitFlag & kFlagEncrypted; }
    // Imploded members: 2 = 8 KB dictionary, 1 = 4 KB; tree count 3 or 2 (0 for other methods).
    int DictionarySize() const { return CompressionMethod == 6 ? ((GeneralPurposeBitFlag & 2) ? 2 : 1) : 0; }
    int ShannonFanoTreeCount() const { return CompressionMethod == 6 ? ((GeneralPurposeBitFlag & 4) ? 3 : 2) : 0; }
};

struct TArZipLocalFileHeader : TArZipFileHeader {
    static constexpr int kFixedSize = 30;
    // Reads at the stream's position; raises EArZipInvalid on a wrong signature and
    // EArReadError when the header is cut short.
    void Read(fw::TStream& s);
    void Write(fw::TStream& s) const;
};

struct TArZipDirectoryFileHeader : TArZipFileHeader {
    static constexpr int kFixedSize = 46;
    uint16_t VersionMadeBy = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalFileAttributes = 0;
    uint32_t ExternalFileAttributes = 0;
    uint32_t RelativeOffset = 0;
    std::string FileComment;
    // Version needed 4.5 or a zip64 extra field: the member belongs to a zip64 archive.
    bool IsZip64() const;
    // Parses from a buffer at pos (advancing it); false when the record does not fit or its
    // signature is wrong.
    bool Parse(const std::string& buf, size_t& pos);
    void Write(fw::TStream& s) const;
};

struct TArZipDirectoryFileFooter {
    static constexpr int kFixedSize = 22;
    uint16_t NumberOfThisDisk = 0;
    uint16_t DiskWithDirectory = 0;
    uint16_t EntriesOnThisDisk = 0;
    uint16_t TotalEntries = 0;
    uint32_t DirectorySize = 0;
    uint32_t DirectoryOffset = 0;
    std::string Comment;
    void Read(fw::TStream& s);
    void Write(fw::TStream& s) const;
};

class TArZDecoder;

class TArZipItem : public TArArchiveItem {
public:
    TArZipDirectoryFileHeader Header;
    TArZDecoder* Decoder = nullptr;  // the decoder of the member being processed (not owned)

    uint32_t CompressedSize() const override { return Header.CompressedSize; }
    uint32_t CRC32() const override { return Header.CRC32; }
    uint32_t ExternalFileAttributes() const override { return Header.ExternalFileAttributes; }
    std::string FileName() const override;
    uint16_t LastModFileDate() const override { return Header.LastModFileDate; }
    uint16_t LastModFileTime() const override { return Header.LastModFileTime; }
    uint32_t UncompressedSize() const override { return Header.UncompressedSize; }
    bool IsEncrypted() const override { return Header.IsEncrypted(); }
    void SetCompressedSize(uint32_t v) override { Header.CompressedSize = v; }
    void SetCRC32(uint32_t v) override { Header.CRC32 = v; }
    void SetExternalFileAttributes(uint32_t v) override { Header.ExternalFileAttributes = v; }
    // Stores the name as code page 437 when it can, else as UTF-8 with flag bit 11.
    void SetFileName(const std::string& v) override;
    void SetLastModFileDate(uint16_t v) override { Header.LastModFileDate = v; }
    void SetLastModFileTime(uint16_t v) override { Header.LastModFileTime = v; }
    void SetUncompressedSize(uint32_t v) override {
        TArArchiveItem::SetUncompressedSize(v);
        Header.UncompressedSize = v;
    }
};

class TArZipArchive;
using TArZipExtractProc = std::function<void(TArZipArchive& Archive, TArZipItem& Item, const std::string& FileName)>;
using TArZipExtractToStreamProc = std::function<void(TArZipArchive& Archive, TArZipItem& Item, fw::TStream& Stream)>;
using TArZipTestProc = std::function<void(TArZipArchive& Archive, TArZipItem& Item)>;
using TArZipInsertProc = std::function<void(TArZipArchive& Archive, TArZipItem& Item, fw::TStream& OutStream)>;
using TArZipInsertFromStreamProc = std::function<void(TArZipArchive& Archive, TArZipItem& Item, fw::TStream* InStream, fw::TStream& OutStream)>;
using TArNeedPasswordEvent = std::function<void(void* Sender, std::string& NewPassword)>;
using TArRequestDiskEvent = std::function<void(void* Sender, bool& Abort)>;
using TArRequestNthDiskEvent = std::function<void(void* Sender, int DiskNumber, bool& Abort)>;

class TArZipArchive : public TArArchive {
public:
    TArZipArchive(const std::string& fileName, uint32_t mode);
    TArZipArchive(fw::TStream* stream, bool ownsStream, const std::string& name);

    std::unique_ptr<TArArchiveItem> NewItem(const std::string& fileSpec) override;
    std::string MakeStoredName(const std::string& fileSpec) const override;
    TArZipItem* ZipItems(int index) const { return static_cast<TArZipItem*>(Items(index)); }
    void SetArchiveComment(const std::string& text);
    const std::string& ArchiveComment() const { return EndRecord.Comment; }

    // Opens part diskNumber of a spanned set into ArchiveStream (-1 = the last part).
    void OpenSpanPart(int diskNumber);
    std::string SpanPartFileName(int diskNumber) const;
    // Reads a member's local header from ArchiveStream, at its offset moved by ExtraBytes when
    // a header is there, else at its offset as written; the stream is left at the member's data.
    void ReadLocalHeader(const TArZipItem& item, TArZipLocalFileHeader& header);

    virtual void RequestLastDisk(bool& abort);
    virtual void RequestDisk(int diskNumber, bool& abort);
    virtual void RequestBlankDisk(bool& abort);

    TArZipSupportedMethod CompressionMethodToUse = TArZipSupportedMethod::smBestMethod;
    int CurrentDisk = 0;
    TArZipDeflationOption DeflationOption = TArZipDeflationOption::doNormal;
    // A deflate level 1-9 that overrides DeflationOption (0 = use the option).
    int DeflateLevel = 0;
    bool OnRemovableDrive = false;
    TArZipDirectoryFileFooter EndRecord;
    bool IsExecutable = false;
    std::string Password;
    uint8_t PasswordRetries = 3;
    uint32_t StubSize = 0;
    // Bytes before the archive or between its parts that the directory's offsets do not count
    // (measured when the directory is read; 0 for a well-formed archive).
    int64_t ExtraBytes = 0;

    // Extracted members waiting to replace their files: each is complete and checked; they
    // are made durable with one sync of the file system per batch rather than one per file.
    // A full batch is synced in the background while the next one is extracted, and its
    // files go in place (in order, on the caller's thread) once that sync is done; while a
    // sync is still running, the next batch grows instead of waiting for it.
    struct TPendingFile {
        std::unique_ptr<fw::TAtomicFileWriter> Writer;
        TArZipItem* Item = nullptr;
        std::string Target;
    };
    std::vector<TPendingFile> PendingFiles;
    std::vector<TPendingFile> SyncingFiles;          // the batch being synced in the background
    std::future<bool> SyncingDone;                   // its sync's result
    std::unordered_set<std::string> PendingTargets;  // the Target of every pending or syncing file
    int64_t PendingBytes = 0;
    // A batch is full at this many files or bytes (tests make it small).
    size_t BatchFiles = 2048;
    int64_t BatchBytes = 16 << 20;
    // The folder the last member went to, known to exist (members of one folder follow each
    // other, so most need no look-up); cleared when the extraction ends.
    std::string KnownFolder;
    // Leftover temporaries of killed writers in the folders this extraction writes to, each
    // folder listed once per extraction operation.
    fw::TStaleTemporaries StaleTemporaries;
    // Syncs and puts every pending and syncing file in place; a file that cannot be put in
    // place is reported through the failure event and its old file kept.
    void CommitPendingFiles();
    // Puts the syncing batch in place, then starts the background sync of the pending one.
    void SyncPendingFilesInBackground();

    TArZipExtractProc ExtractProc;
    TArZipExtractToStreamProc ExtractToStreamProc;
    TArZipTestProc TestProc;
    TArZipInsertProc InsertProc;
    TArZipInsertFromStreamProc InsertFromStreamProc;
    TArNeedPasswordEvent OnNeedPassword;
    TArRequestDiskEvent OnRequestLastDisk;
    TArRequestNthDiskEvent OnRequestNthDisk;
    TArRequestDiskEvent OnRequestBlankDisk;

protected:
    void WriteItemToFile(int index, const std::string& newName) override;
    void WriteItemToStream(int index, fw::TStream& stream) override;
    void ReadDirectory() override;
    void WriteArchive() override;
    void VerifyItem(int index) override;
    void FinishExtraction() override;

private:
    void InitZip();
    int64_t FindEndRecord();
    bool SignatureAt(int64_t pos, uint32_t signature);
    bool IsZip64EndRecord(int64_t endPos);
    void ReplaceArchiveFile(fw::TStream& work, bool spanned, int64_t partSize);
    void ReopenArchiveStream();
};

}  // namespace zip
