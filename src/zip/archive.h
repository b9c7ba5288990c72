#pragma once
// The format-independent archive: members (TArArchiveItem), the member list with its name hash
// (TArArchiveList) and the archive (TArArchive) with its operations. Operations that change
// members only record a pending action on them; the next save carries the actions out.
// Reading and writing the file and moving member data are left to the zip archive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "zip/zip_exceptions.h"
#include "zip/zip_utils.h"

namespace zip {

enum class TArItemAction : uint8_t {
    iaFailed = 0, iaNone = 1, iaAdd = 2, iaDelete = 3, iaFreshen = 4, iaMove = 5, iaReplace = 6, iaAddFromStream = 7,
};
enum class TArArchiveState : uint8_t { stInvalid = 0, stIdle = 1, stBusy = 2 };
enum class TArProcessType : uint8_t { ptAdd = 0, ptDelete = 1, ptExtract = 2, ptFreshen = 3, ptMove = 4, ptReplace = 5 };

// Store options (bit i is option i).
enum : uint8_t { soStripDrive = 1 << 0, soStripPath = 1 << 1, soRemoveDots = 1 << 2, soRecurse = 1 << 3, soFreshen = 1 << 4, soReplace = 1 << 5 };
// Extract options.
enum : uint8_t { eoCreateDirs = 1 << 0, eoRestorePath = 1 << 1 };
using TArStoreOptions = uint8_t;
using TArExtractOptions = uint8_t;

class TArArchiveItem {
public:
    virtual ~TArArchiveItem() = default;
    virtual uint32_t CompressedSize() const { return compressedSize_; }
    virtual uint32_t CRC32() const { return crc32_; }
    virtual uint32_t ExternalFileAttributes() const { return externalAttributes_; }
    // The member's name as the program sees it (UTF-8, '/' between folders).
    virtual std::string FileName() const { return fileName_; }
    virtual bool IsEncrypted() const { return isEncrypted_; }
    virtual uint16_t LastModFileDate() const { return lastModDate_; }
    virtual uint16_t LastModFileTime() const { return lastModTime_; }
    virtual uint32_t UncompressedSize() const { return uncompressedSize_; }
    virtual void SetCompressedSize(uint32_t v) { compressedSize_ = v; }
    virtual void SetCRC32(uint32_t v) { crc32_ = v; }
    virtual void SetExternalFileAttributes(uint32_t v) { externalAttributes_ = v; }
    virtual void SetFileName(const std::string& v) { fileName_ = v; }
    virtual void SetIsEncrypted(bool v) { isEncrypted_ = v; }
    virtual void SetLastModFileDate(uint16_t v) { lastModDate_ = v; }
    virtual void SetLastModFileTime(uint16_t v) { lastModTime_ = v; }
    virtual void SetUncompressedSize(uint32_t v) { uncompressedSize_ = v; }

    // Mask matching: '\' counts as '/', the mask's drive is dropped, letters fold (ASCII).
    bool MatchesMask(const std::string& mask) const;

    TArArchiveItem* NextInBucket = nullptr;
    TArItemAction Action = TArItemAction::iaNone;
    std::string DiskFileName;
    bool Tagged = false;

protected:
    uint32_t compressedSize_ = 0;
    uint32_t crc32_ = 0;
    uint32_t externalAttributes_ = 0;
    std::string fileName_;
    bool isEncrypted_ = false;
    uint16_t lastModDate_ = 0;
    uint16_t lastModTime_ = 0;
    uint32_t uncompressedSize_ = 0;
};

// The ELF hash of the upper-cased name, in 0..1020.
uint32_t HashName(const std::string& name);

class TArArchiveList {
public:
    static constexpr int kBuckets = 1021;
    TArArchiveList();
    int Add(TArArchiveItem* item);
    void Clear();
    // Unlinks and removes the item at index; returns it so the archive can free it.
    TArArchiveItem* Delete(int index);
    int IndexOfName(const std::string& name) const;
    bool HasActiveName(const std::string& name) const;
    // Moves an item to the bucket of its current name (after a rename).
    void Rehash(TArArchiveItem* item, const std::string& oldName);
    TArArchiveItem* Items(int index) const { return list_.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(list_.size()); }

private:
    void Unlink(TArArchiveItem* item, uint32_t bucket);
    std::vector<TArArchiveItem*> list_;
    std::vector<TArArchiveItem*> buckets_;
};

class TArArchive;
using TArArchiveItemFailureEvent = std::function<void(void* Sender, TArArchiveItem* Item, TArProcessType ProcessType, TArErrorClass ErrorClass, int32_t ErrorCode)>;
using TArArchiveProgressEvent = std::function<void(void* Sender, int Progress, bool& Abort)>;
using TArArchiveItemProgressEvent = std::function<void(void* Sender, TArArchiveItem* Item, int Progress, bool& Abort)>;
using TArArchiveItemConfirmEvent = std::function<void(void* Sender, TArArchiveItem* Item, TArProcessType ProcessType, bool& Confirm)>;
using TArConfirmOverwriteEvent = std::function<void(std::string& Name, bool& Confirm)>;
using TArArchiveConfirmEvent = std::function<void(void* Sender, bool& Confirm)>;
using TArArchiveEvent = std::function<void(void* Sender)>;
using TArRequestImageEvent = std::function<void(void* Sender, int ImageNumber, std::string& ImageName, bool& Abort)>;
using TArProgressCallback = std::function<void(int Progress, bool& Abort)>;

class TArArchive {
public:
    // Opens (mode fw::fmOpenRead / fmOpenReadWrite) or creates (fw::fmCreate) the archive file.
    TArArchive(const std::string& fileName, uint32_t mode);
    // An archive over a stream the caller supplies (a memory archive, for example).
    TArArchive(fw::TStream* stream, bool ownsStream, const std::string& name);
    virtual ~TArArchive();
    TArArchive(const TArArchive&) = delete;
    TArArchive& operator=(const TArArchive&) = delete;

    // ---- operations (each raises EArBusy when another operation of this archive is running,
    // for example one started from an event handler while the archive works) ----
    void AddFiles(const std::string& fileMask, uint32_t searchAttr = 0);
    void AddFilesMatching(const std::string& fileMask, const std::string& exclusionMask, uint32_t searchAttr = 0);
    void AddItem(std::unique_ptr<TArArchiveItem> item);
    void ExtractFiles(const std::string& fileMask);
    void ExtractFilesMatching(const std::string& fileMask, const std::string& exclusionMask);
    void ExtractItem(int index, const std::string& newName);
    void ExtractToStream(int index, fw::TStream& stream);
    // Checks one member's local header and data; raises on the first problem.
    void TestItem(int index);
    void FreshenItem(TArArchiveItem& item);
    void FreshenItemAt(int index);
    void ReplaceItem(TArArchiveItem& item);
    void ReplaceItemAt(int index);
    void RenameItem(TArArchiveItem& item, const std::string& newName);
    // Marks a member to be left out by the next save.
    void DeleteItemAt(int index);
    // Takes a member out of the list at once and frees it (one that can never be saved, such
    // as a member whose data came from a stream that is gone).
    void DropItem(TArArchiveItem* item);
    void Load();
    void Save();

    // True while an operation runs (events fire from inside it).
    bool InOperation() const { return operationDepth_ > 0; }
    int IndexOfItem(const TArArchiveItem& item) const { return ItemList.IndexOfName(item.FileName()); }
    int Count() const { return ItemList.Count(); }
    TArArchiveItem* Items(int index) const { return ItemList.Items(index); }

    void SetBaseDirectory(const std::string& value);
    const std::string& BaseDirectory() const { return baseDirectory_; }
    void SetLogFile(const std::string& value) { LogFile = value; }
    void SetLogging(bool value);
    bool Logging() const { return logging_; }
    virtual int32_t GetSpanningThreshold() const { return SpanningThreshold; }
    virtual void SetSpanningThreshold(int32_t v) { SpanningThreshold = v; }

    virtual std::string MakeStoredName(const std::string& fileSpec) const;
    virtual std::unique_ptr<TArArchiveItem> NewItem(const std::string& fileSpec) = 0;

    std::string ArchiveName;
    bool AutoSave = false;
    TArArchiveItem* CurrentItem = nullptr;
    bool DOSMode = false;
    TArExtractOptions ExtractOptions = 0;
    fw::TStream* InStream = nullptr;
    bool IsDirty = false;
    int32_t SpanningThreshold = 0;
    TArArchiveList ItemList;
    std::string LogFile;
    uint32_t OpenMode = 0;
    bool OwnsStream = true;
    bool IsSpanned = false;
    TArArchiveState State = TArArchiveState::stInvalid;
    TArStoreOptions StoreOptions = 0;
    std::unique_ptr<fw::TStream> OwnedStream;
    fw::TStream* ArchiveStream = nullptr;
    std::string TempDirectory;

    TArArchiveItemFailureEvent OnProcessItemFailure;
    TArArchiveProgressEvent OnArchiveProgress;
    TArArchiveItemProgressEvent OnArchiveItemProgress;
    TArArchiveItemConfirmEvent OnConfirmProcessItem;
    TArConfirmOverwriteEvent OnConfirmOverwrite;
    TArArchiveConfirmEvent OnConfirmSave;
    TArArchiveEvent OnLoad;
    TArRequestImageEvent OnRequestImage;
    TArArchiveEvent OnSave;

    // Events as the codecs and the zip archive fire them.
    virtual void NotifyItemFailure(TArArchiveItem* item, TArProcessType pt, TArErrorClass ec, int32_t code);
    virtual void NotifyArchiveProgress(int progress, bool& abort);
    virtual void NotifyItemProgress(TArArchiveItem* item, int progress, bool& abort);
    virtual void ConfirmItem(TArArchiveItem* item, TArProcessType pt, bool& confirm);
    virtual void ConfirmSave(bool& confirm);
    virtual void NotifyLoad();
    virtual void NotifyCodecProgress(int progress, bool& abort);
    virtual void NotifySave();
    // The progress callback handed to the codecs.
    TArProgressCallback CodecProgress();

    // The path on disk for a stored or relative name: taken in BaseDirectory unless absolute.
    std::string DiskPathFor(const std::string& name) const;

protected:
    virtual void WriteItemToFile(int index, const std::string& newName) = 0;
    virtual void WriteItemToStream(int index, fw::TStream& stream) = 0;
    virtual void ReadDirectory() = 0;
    virtual void WriteArchive() = 0;
    virtual void VerifyItem(int index) = 0;
    // Called when an extraction operation ends, also when it ends by an exception: files the
    // archive holds back to make durable together are put in place.
    virtual void FinishExtraction() {}

    // Internal forms of the operations (no busy check): they may nest.
    void DoAddFilesMatching(const std::string& fileMask, const std::string& exclusionMask, uint32_t searchAttr);
    virtual void DoAddItem(std::unique_ptr<TArArchiveItem> item);
    void DoExtractItem(int index, const std::string& newName);
    void DoFreshenItemAt(int index);
    void DoReplaceItemAt(int index);
    virtual void DoRenameItem(TArArchiveItem& item, const std::string& newName);
    virtual void DoLoad();
    virtual void DoSave();
    void SaveIfPending(TArArchiveItem& item);
    void ResolveDiskFileName(TArArchiveItem& item);
    bool DiskFileChanged(TArArchiveItem& item);
    void RequireUsable() const;
    void BeginBusy();
    void EndBusy();
    void WriteLogLine(const std::string& name, int action);
    void FreeItem(TArArchiveItem* item);

    // Held while a public operation runs; a second one raises EArBusy.
    class OperationScope {
    public:
        explicit OperationScope(TArArchive& a);
        ~OperationScope();

    private:
        TArArchive& a_;
    };

    std::vector<std::unique_ptr<TArArchiveItem>> owned_;
    std::string baseDirectory_;
    bool logging_ = false;
    std::unique_ptr<fw::TFileStream> logStream_;
    TArPadLock busyLock_;
    int operationDepth_ = 0;

private:
    void Init();
};

}  // namespace zip
