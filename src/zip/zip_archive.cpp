#include "zip/zip_archive.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "zip/virtual_memory_stream.h"

namespace zip {

namespace {

void Put16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint16_t Get16(const std::string& b, size_t p) {
    return static_cast<uint16_t>(uint8_t(b[p]) | uint8_t(b[p + 1]) << 8);
}
uint32_t Get32(const std::string& b, size_t p) {
    return uint32_t(uint8_t(b[p])) | uint32_t(uint8_t(b[p + 1])) << 8 | uint32_t(uint8_t(b[p + 2])) << 16 |
           uint32_t(uint8_t(b[p + 3])) << 24;
}

// Reads exactly n bytes or raises EArReadError.
std::string ReadExact(fw::TStream& s, int64_t n) {
    std::string b(static_cast<size_t>(n), '\0');
    int64_t got = 0;
    while (got < n) {
        int64_t r = s.Read(b.data() + got, n - got);
        if (r <= 0) throw EArReadError();
        got += r;
    }
    return b;
}

}  // namespace

// ---------------------------------------------------------------- header records

void TArZipLocalFileHeader::Read(fw::TStream& s) {
    std::string b = ReadExact(s, kFixedSize);
    if (Get32(b, 0) != kLocalHeaderSignature) throw EArZipInvalid();
    VersionNeededToExtract = Get16(b, 4);
    GeneralPurposeBitFlag = Get16(b, 6);
    CompressionMethod = Get16(b, 8);
    LastModFileTime = Get16(b, 10);
    LastModFileDate = Get16(b, 12);
    CRC32 = Get32(b, 14);
    CompressedSize = Get32(b, 18);
    UncompressedSize = Get32(b, 22);
    uint16_t nameLen = Get16(b, 26), extraLen = Get16(b, 28);
    FileName = ReadExact(s, nameLen);
    ExtraField = ReadExact(s, extraLen);
}

void TArZipLocalFileHeader::Write(fw::TStream& s) const {
    std::string b;
    b.reserve(kFixedSize + FileName.size() + ExtraField.size());
    Put32(b, kLocalHeaderSignature);
    Put16(b, VersionNeededToExtract);
    Put16(b, GeneralPurposeBitFlag);
    Put16(b, CompressionMethod);
    Put16(b, LastModFileTime);
    Put16(b, LastModFileDate);
    Put32(b, CRC32);
    Put32(b, CompressedSize);
    Put32(b, UncompressedSize);
    Put16(b, static_cast<uint16_t>(FileName.size()));
    Put16(b, static_cast<uint16_t>(ExtraField.size()));
    b += FileName;
    b += ExtraField;
    s.WriteString(b);
}

bool TArZipDirectoryFileHeader::Parse(const std::string& buf, size_t& pos) {
    if (pos + kFixedSize > buf.size() || Get32(buf, pos) != kCentralHeaderSignature) return false;
    size_t p = pos;
    VersionMadeBy = Get16(buf, p + 4);
    VersionNeededToExtract = Get16(buf, p + 6);
    GeneralPurposeBitFlag = Get16(buf, p + 8);
    CompressionMethod = Get16(buf, p + 10);
    LastModFileTime = Get16(buf, p + 12);
    LastModFileDate = Get16(buf, p + 14);
    CRC32 = Get32(buf, p + 16);
    CompressedSize = Get32(buf, p + 20);
    UncompressedSize = Get32(buf, p + 24);
    size_t nameLen = Get16(buf, p + 28), extraLen = Get16(buf, p + 30), commentLen = Get16(buf, p + 32);
    DiskNumberStart = Get16(buf, p + 34);
    InternalFileAttributes = Get16(buf, p + 36);
    ExternalFileAttributes = Get32(buf, p + 38);
    RelativeOffset = Get32(buf, p + 42);
    p += kFixedSize;
    if (p + nameLen + extraLen + commentLen > buf.size()) return false;
    FileName = buf.substr(p, nameLen);
    ExtraField = buf.substr(p + nameLen, extraLen);
    FileComment = buf.substr(p + nameLen + extraLen, commentLen);
    pos = p + nameLen + extraLen + commentLen;
    return true;
}

void TArZipDirectoryFileHeader::Write(fw::TStream& s) const {
    std::string b;
    Put32(b, kCentralHeaderSignature);
    Put16(b, VersionMadeBy);
    Put16(b, VersionNeededToExtract);
    Put16(b, GeneralPurposeBitFlag);
    Put16(b, CompressionMethod);
    Put16(b, LastModFileTime);
    Put16(b, LastModFileDate);
    Put32(b, CRC32);
    Put32(b, CompressedSize);
    Put32(b, UncompressedSize);
    Put16(b, static_cast<uint16_t>(FileName.size()));
    Put16(b, static_cast<uint16_t>(ExtraField.size()));
    Put16(b, static_cast<uint16_t>(FileComment.size()));
    Put16(b, DiskNumberStart);
    Put16(b, InternalFileAttributes);
    Put32(b, ExternalFileAttributes);
    Put32(b, RelativeOffset);
    b += FileName;
    b += ExtraField;
    b += FileComment;
    s.WriteString(b);
}

void TArZipDirectoryFileFooter::Read(fw::TStream& s) {
    std::string b = ReadExact(s, kFixedSize);
    if (Get32(b, 0) != kEndRecordSignature) throw EArZipInvalid();
    NumberOfThisDisk = Get16(b, 4);
    DiskWithDirectory = Get16(b, 6);
    EntriesOnThisDisk = Get16(b, 8);
    TotalEntries = Get16(b, 10);
    DirectorySize = Get32(b, 12);
    DirectoryOffset = Get32(b, 16);
    uint16_t commentLen = Get16(b, 20);
    // A comment cut short by the end of the file keeps what is there.
    Comment.assign(static_cast<size_t>(commentLen), '\0');
    int64_t got = 0;
    while (got < commentLen) {
        int64_t r = s.Read(Comment.data() + got, commentLen - got);
        if (r <= 0) break;
        got += r;
    }
    Comment.resize(static_cast<size_t>(got));
}

void TArZipDirectoryFileFooter::Write(fw::TStream& s) const {
    std::string b;
    Put32(b, kEndRecordSignature);
    Put16(b, NumberOfThisDisk);
    Put16(b, DiskWithDirectory);
    Put16(b, EntriesOnThisDisk);
    Put16(b, TotalEntries);
    Put32(b, DirectorySize);
    Put32(b, DirectoryOffset);
    Put16(b, static_cast<uint16_t>(Comment.size()));
    b += Comment;
    s.WriteString(b);
}

// ---------------------------------------------------------------- items

bool TArZipDirectoryFileHeader::IsZip64() const {
    if ((VersionNeededToExtract & 0xFF) == 45) return true;
    // Extra fields are a chain of (id, length, data); id 1 is the zip64 field.
    for (size_t p = 0; p + 4 <= ExtraField.size();) {
        if (Get16(ExtraField, p) == 1) return true;
        p += 4 + Get16(ExtraField, p + 2);
    }
    return false;
}

std::string TArZipItem::FileName() const {
    if (Header.GeneralPurposeBitFlag & kFlagUtf8) return Header.FileName;
    return fw::Cp437ToUtf8(Header.FileName);
}

void TArZipItem::SetFileName(const std::string& v) {
    TArArchiveItem::SetFileName(v);
    std::string bytes;
    if (fw::TryUtf8ToCp437(v, bytes)) {
        Header.FileName = bytes;
        Header.GeneralPurposeBitFlag &= static_cast<uint16_t>(~kFlagUtf8);
    } else {
        Header.FileName = v;
        Header.GeneralPurposeBitFlag |= kFlagUtf8;
    }
}

// ---------------------------------------------------------------- archive

TArZipArchive::TArZipArchive(const std::string& fileName, uint32_t mode) : TArArchive(fileName, mode) { InitZip(); }

TArZipArchive::TArZipArchive(fw::TStream* stream, bool ownsStream, const std::string& name)
    : TArArchive(stream, ownsStream, name) {
    InitZip();
}

void TArZipArchive::InitZip() {
    CompressionMethodToUse = TArZipSupportedMethod::smBestMethod;
    StoreOptions |= soStripDrive;
    DeflationOption = TArZipDeflationOption::doNormal;
    PasswordRetries = 3;
    SpanningThreshold = 0;
}

std::string TArZipArchive::MakeStoredName(const std::string& fileSpec) const {
    TArZipArchive* self = const_cast<TArZipArchive*>(this);
    TArStoreOptions keep = StoreOptions;
    self->StoreOptions |= soStripDrive;
    std::string name = TArArchive::MakeStoredName(fileSpec);
    self->StoreOptions = keep;
    BackslashesToSlashes(name);
    return name;
}

std::unique_ptr<TArArchiveItem> TArZipArchive::NewItem(const std::string& fileSpec) {
    auto item = std::make_unique<TArZipItem>();
    item->Header.CompressionMethod = 8;
    item->DiskFileName = DiskPathFor(fileSpec);
    item->SetFileName(MakeStoredName(fileSpec));
    return item;
}

void TArZipArchive::SetArchiveComment(const std::string& text) {
    EndRecord.Comment = text.substr(0, 65535);
    if (!text.empty()) IsDirty = true;
}

void TArZipArchive::WriteItemToFile(int index, const std::string& newName) {
    if (!ExtractProc) throw EArZipNoExtraction();
    ExtractProc(*this, *ZipItems(index), newName);
}

void TArZipArchive::WriteItemToStream(int index, fw::TStream& stream) {
    if (!ExtractToStreamProc) throw EArZipNoExtraction();
    ExtractToStreamProc(*this, *ZipItems(index), stream);
}

void TArZipArchive::VerifyItem(int index) {
    if (!TestProc) throw EArZipNoExtraction();
    TestProc(*this, *ZipItems(index));
}

void TArZipArchive::FinishExtraction() {
    StaleTemporaries.Clear();
    KnownFolder.clear();
    CommitPendingFiles();
}

namespace {

// Renames every file of a batch over its target (syncing each itself unless the batch was
// synced as a whole) and gives it the member's date and attributes; a file that cannot be put
// in place is reported and its old file kept.
void PlaceBatch(TArZipArchive& archive, std::vector<TArZipArchive::TPendingFile>& batch, bool synced) {
    for (auto& p : batch) {
        archive.PendingTargets.erase(p.Target);
        try {
            p.Writer->Commit(!synced);
            SetFileDosInfo(p.Target, p.Item->Header.LastModFileDate, p.Item->Header.LastModFileTime,
                           p.Item->Header.ExternalFileAttributes);
        } catch (const std::exception& e) {
            TArErrorClass ec;
            int32_t code;
            ClassifyException(e, ec, code);
            archive.NotifyItemFailure(p.Item, TArProcessType::ptExtract, ec, code);
        }
    }
}

// Waits for the background sync and puts its batch in place.
void PlaceSyncingFiles(TArZipArchive& archive) {
    if (archive.SyncingFiles.empty()) return;
    const bool synced = archive.SyncingDone.get();
    std::vector<TArZipArchive::TPendingFile> batch = std::move(archive.SyncingFiles);
    archive.SyncingFiles.clear();
    PlaceBatch(archive, batch, synced);
}

}  // namespace

void TArZipArchive::CommitPendingFiles() {
    PlaceSyncingFiles(*this);
    if (PendingFiles.empty()) return;
    std::vector<TPendingFile> batch = std::move(PendingFiles);
    PendingFiles.clear();
    PendingBytes = 0;
    // Data first, then the renames: a crash leaves every file either old or new and whole.
    const bool synced = fw::SyncFileSystem(batch.front().Writer->TempName());
    PlaceBatch(*this, batch, synced);
}

void TArZipArchive::SyncPendingFilesInBackground() {
    // While the previous batch is still syncing (a busy disk), this one grows rather than
    // waits, up to eight batches' worth.
    if (!SyncingFiles.empty() && SyncingDone.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
        PendingFiles.size() < 8 * BatchFiles && PendingBytes < 8 * BatchBytes)
        return;
    PlaceSyncingFiles(*this);
    if (PendingFiles.empty()) return;
    const std::string path = PendingFiles.front().Writer->TempName();
    try {
        SyncingDone = std::async(std::launch::async, [path] { return fw::SyncFileSystem(path); });
    } catch (const std::system_error&) {
        CommitPendingFiles();  // no thread to be had: sync here
        return;
    }
    SyncingFiles = std::move(PendingFiles);
    PendingFiles.clear();
    PendingBytes = 0;
}

void TArZipArchive::RequestLastDisk(bool& abort) {
    abort = false;
    if (OnRequestLastDisk) OnRequestLastDisk(this, abort);
}
void TArZipArchive::RequestDisk(int diskNumber, bool& abort) {
    abort = false;
    if (OnRequestNthDisk) OnRequestNthDisk(this, diskNumber, abort);
}
void TArZipArchive::RequestBlankDisk(bool& abort) {
    abort = false;
    IsSpanned = true;
    if (OnRequestBlankDisk) OnRequestBlankDisk(this, abort);
}

// The end record's signature is searched backwards from the end over the whole window the
// format allows (the 22-byte record and up to 65,535 bytes of comment), so any comment the
// library writes leaves the archive readable. The record whose comment ends exactly at the end
// of the file wins; failing that (bytes after the archive, a comment cut short) the last
// signature with room for the fixed record.
int64_t TArZipArchive::FindEndRecord() {
    constexpr int64_t kFixed = TArZipDirectoryFileFooter::kFixedSize;
    int64_t size = ArchiveStream->Size();
    if (size < 4) return -1;
    int64_t tailLen = std::min<int64_t>(size, kFixed + 65535);
    int64_t tailStart = size - tailLen;
    ArchiveStream->Seek(tailStart, fw::TSeekOrigin::soBeginning);
    std::string tail = ReadExact(*ArchiveStream, tailLen);
    int64_t fallback = -1;
    for (int64_t i = std::max<int64_t>(tailLen - kFixed, 0); i >= 0; --i) {
        size_t at = static_cast<size_t>(i);
        if (tail[at] != 'P' || Get32(tail, at) != kEndRecordSignature) continue;
        int64_t p = tailStart + i;
        if (p + kFixed > size) continue;
        if (p + kFixed + Get16(tail, at + 20) == size) {
            fallback = p;
            break;
        }
        if (fallback < 0) fallback = p;
    }
    if (fallback >= 0) ArchiveStream->Seek(fallback, fw::TSeekOrigin::soBeginning);
    return fallback;
}

std::string TArZipArchive::SpanPartFileName(int diskNumber) const {
    if (diskNumber == 0) return ArchiveName;
    std::string name = ArchiveName;
    SpanPartName(name, diskNumber);
    return name;
}

void TArZipArchive::OpenSpanPart(int diskNumber) {
    if (!dynamic_cast<fw::TFileStream*>(ArchiveStream)) throw EArZipBadSpanStream();
    std::string name;
    if (OnRequestImage) {
        name = ArchiveName;
        bool abort = false;
        OnRequestImage(this, diskNumber, name, abort);
        if (abort) throw EArUserAbort();
    } else if (diskNumber < 0) {
        for (int n = 1;; ++n) {
            if (n > 99) throw EArFileNotFound();
            std::string part = SpanPartFileName(n);
            if (!fw::FileExists(part)) throw EArFileNotFound();
            OwnedStream = std::make_unique<fw::TFileStream>(part, fw::fmOpenRead);
            ArchiveStream = OwnedStream.get();
            if (FindEndRecord() >= 0) return;
        }
    } else {
        name = SpanPartFileName(diskNumber);
    }
    if (!fw::FileExists(name)) throw EArFileNotFound();
    OwnedStream.reset();
    OwnedStream = std::make_unique<fw::TFileStream>(name, fw::fmOpenRead);
    ArchiveStream = OwnedStream.get();
    OwnsStream = true;
}

bool TArZipArchive::SignatureAt(int64_t pos, uint32_t signature) {
    if (pos < 0 || pos + 4 > ArchiveStream->Size()) return false;
    uint8_t b[4];
    ArchiveStream->Seek(pos, fw::TSeekOrigin::soBeginning);
    if (ArchiveStream->Read(b, 4) != 4) return false;
    return (uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24) == signature;
}

// A zip64 archive marks itself with a locator just before the end record, or with the end
// record's fields at their "see the zip64 record" values.
bool TArZipArchive::IsZip64EndRecord(int64_t endPos) {
    const auto& e = EndRecord;
    if (e.TotalEntries == 0xFFFF || e.EntriesOnThisDisk == 0xFFFF || e.DirectorySize == 0xFFFFFFFFu ||
        e.DirectoryOffset == 0xFFFFFFFFu)
        return true;
    return endPos >= 20 && SignatureAt(endPos - 20, kZip64LocatorSignature);
}

void TArZipArchive::ReadLocalHeader(const TArZipItem& item, TArZipLocalFileHeader& header) {
    int64_t pos = item.Header.RelativeOffset;
    if (ExtraBytes != 0 && !IsSpanned && SignatureAt(pos + ExtraBytes, kLocalHeaderSignature)) pos += ExtraBytes;
    // A header at or past the end fails its read with EArReadError (no size query per member).
    ArchiveStream->Seek(pos, fw::TSeekOrigin::soBeginning);
    header.Read(*ArchiveStream);
}

void TArZipArchive::ReadDirectory() {
    ItemList.Clear();
    owned_.clear();
    IsExecutable = false;
    IsSpanned = false;
    StubSize = 0;
    ExtraBytes = 0;
    EndRecord = TArZipDirectoryFileFooter();
    int64_t size = ArchiveStream->Size();
    if (size == 0) {
        IsDirty = false;
        return;
    }
    ArchiveStream->Seek(0, fw::TSeekOrigin::soBeginning);
    std::string head = ReadExact(*ArchiveStream, std::min<int64_t>(size, 4));
    bool startsPK = head.size() >= 2 && head[0] == 'P' && head[1] == 'K';
    IsExecutable = head.size() >= 2 && head[0] == 'M' && head[1] == 'Z';
    bool spannedCandidate = false;
    if (startsPK && head.size() == 4) {
        uint32_t sig = Get32(head, 0);
        spannedCandidate = sig == kSpannedSignature || sig == kCentralHeaderSignature || sig == kEndRecordSignature;
    }
    int64_t endPos = FindEndRecord();
    if (spannedCandidate) {
        // A file holding only the end record of disk 0 is a valid empty archive, and one whose
        // own end record says disk 0 is complete in itself; only the others are spanned sets.
        bool selfContained = false;
        if (endPos >= 0) {
            TArZipDirectoryFileFooter probe;
            probe.Read(*ArchiveStream);
            selfContained = probe.NumberOfThisDisk == 0 && probe.DiskWithDirectory == 0;
        }
        IsSpanned = !selfContained;
    } else if (!startsPK && !IsExecutable && endPos >= 0) {
        TArZipDirectoryFileFooter probe;
        ArchiveStream->Seek(endPos, fw::TSeekOrigin::soBeginning);
        probe.Read(*ArchiveStream);
        IsSpanned = probe.NumberOfThisDisk != 0;
    }
    if (IsSpanned) {
        OpenSpanPart(-1);
        endPos = FindEndRecord();
    }
    if (endPos < 0) {
        State = TArArchiveState::stInvalid;
        throw EArZipInvalid();
    }
    ArchiveStream->Seek(endPos, fw::TSeekOrigin::soBeginning);
    EndRecord.Read(*ArchiveStream);
    CurrentDisk = EndRecord.NumberOfThisDisk;
    if (IsZip64EndRecord(endPos)) {
        State = TArArchiveState::stInvalid;
        throw EArZipZip64();
    }

    // Gather the directory's bytes, checked against what the file(s) hold before reading.
    std::string dir;
    uint64_t want = EndRecord.DirectorySize;
    if (!IsSpanned) {
        // Bytes put before the archive or between its parts (a self-extractor stub, a prefix
        // another program added, stray bytes) move the end record away from where the
        // directory's offsets place it; the difference is applied to every offset, falling back
        // to the offset as written where no header is found at the shifted place.
        uint64_t expectedEnd = uint64_t(EndRecord.DirectoryOffset) + want;
        if (expectedEnd > uint64_t(endPos)) throw EArZipInvalid();
        ExtraBytes = endPos - static_cast<int64_t>(expectedEnd);
        int64_t dirPos = EndRecord.DirectoryOffset + ExtraBytes;
        if (ExtraBytes > 0 && want >= 4 && !SignatureAt(dirPos, kCentralHeaderSignature) &&
            SignatureAt(EndRecord.DirectoryOffset, kCentralHeaderSignature))
            dirPos = EndRecord.DirectoryOffset;
        ArchiveStream->Seek(dirPos, fw::TSeekOrigin::soBeginning);
        dir = ReadExact(*ArchiveStream, static_cast<int64_t>(want));
    } else {
        int lastDisk = EndRecord.NumberOfThisDisk;
        int disk = EndRecord.DiskWithDirectory;
        if (disk > lastDisk) throw EArZipInvalid();
        if (disk != CurrentDisk) {
            OpenSpanPart(disk);
            CurrentDisk = disk;
        }
        int64_t from = EndRecord.DirectoryOffset;
        while (dir.size() < want) {
            int64_t partEnd = CurrentDisk == lastDisk ? endPos : ArchiveStream->Size();
            if (from > partEnd) throw EArZipInvalid();
            int64_t n = std::min<int64_t>(partEnd - from, static_cast<int64_t>(want - dir.size()));
            ArchiveStream->Seek(from, fw::TSeekOrigin::soBeginning);
            dir += ReadExact(*ArchiveStream, n);
            if (dir.size() < want) {
                if (CurrentDisk >= lastDisk) throw EArZipInvalid();
                OpenSpanPart(++CurrentDisk);
                from = 0;
            }
        }
    }
    if (uint64_t(EndRecord.TotalEntries) * TArZipDirectoryFileHeader::kFixedSize > dir.size()) throw EArZipInvalid();

    size_t pos = 0;
    int read = 0;
    uint32_t smallestOffset = UINT32_MAX;
    while (pos < dir.size()) {
        auto item = std::make_unique<TArZipItem>();
        if (!item->Header.Parse(dir, pos)) throw EArZipInvalid();
        if (item->Header.IsZip64()) {
            State = TArArchiveState::stInvalid;
            throw EArZipZip64();
        }
        item->DiskFileName = item->FileName();
        item->Action = TArItemAction::iaNone;
        item->Tagged = false;
        smallestOffset = std::min(smallestOffset, item->Header.RelativeOffset);
        ItemList.Add(item.get());
        owned_.push_back(std::move(item));
        ++read;
        bool abort = false;
        NotifyArchiveProgress(PercentOf(read, std::max<int>(EndRecord.TotalEntries, read)), abort);
        if (abort) {
            State = TArArchiveState::stInvalid;
            throw EArUserAbort();
        }
    }
    if (IsExecutable && read > 0) StubSize = static_cast<uint32_t>(std::min<int64_t>(smallestOffset + ExtraBytes, UINT32_MAX));
    bool abort = false;
    NotifyArchiveProgress(100, abort);
    IsDirty = false;
}

namespace {

struct SavedHeader {
    TArZipItem* item;
    TArZipDirectoryFileHeader header;
    TArItemAction action;
};

void CopyBytes(fw::TStream& from, fw::TStream& to, int64_t count) {
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 1), 65536)));
    while (count > 0) {
        int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buf.size()));
        int64_t r = from.Read(buf.data(), n);
        if (r <= 0) throw EArReadError();
        to.WriteBuffer(buf.data(), r);
        count -= r;
    }
}

void WriteDataDescriptor(fw::TStream& s, const TArZipDirectoryFileHeader& h) {
    std::string b;
    Put32(b, h.CRC32);
    Put32(b, h.CompressedSize);
    Put32(b, h.UncompressedSize);
    s.WriteString(b);
}

}  // namespace

void TArZipArchive::WriteArchive() {
    if (Count() == 0 && EndRecord.Comment.empty() && ArchiveStream->Size() == 0) return;
    if (IsSpanned) {
        for (int i = 0; i < Count(); ++i)
            if (Items(i)->Action != TArItemAction::iaFailed) Items(i)->Action = TArItemAction::iaNone;
        IsDirty = false;
        throw EArZipSpanOverwrite();
    }
    OnRemovableDrive = false;
    bool spanning = SpanningThreshold > 0;
    int64_t partSize = spanning ? SpanningThreshold : 0;

    // Everything the save changes on the members is kept so a failure can put it back.
    std::vector<SavedHeader> saved;
    for (int i = 0; i < Count(); ++i) saved.push_back({ZipItems(i), ZipItems(i)->Header, ZipItems(i)->Action});
    auto restore = [&] {
        for (auto& s : saved) {
            s.item->Header = s.header;
            s.item->Action = s.action;
        }
    };

    try {
        TArVirtualMemoryStream work;
        work.SetSwapFileDirectory(fw::DirectoryExists(TempDirectory) ? TempDirectory : std::string());
        work.SetMemoryBudget(TArVirtualMemoryStream::kArchiveBudget);
        if (IsExecutable && StubSize > 0) {
            ArchiveStream->Seek(0, fw::TSeekOrigin::soBeginning);
            CopyBytes(*ArchiveStream, work, StubSize);
        } else if (spanning) {
            work.WriteString("PK00");
        }
        fw::TMemoryStream directory;
        uint32_t written = 0;
        int disk = 0;
        int64_t offsetInDisk = work.Position();
        // Every member counts for the progress, also one that is left out (its Abort is not
        // acted on).
        auto itemProgress = [&](int k) {
            bool abort = false;
            NotifyArchiveProgress(PercentOf(9 * (k + 1), 10 * Count()), abort);
        };
        for (int k = 0; k < Count(); ++k) {
            TArZipItem* item = ZipItems(k);
            CurrentItem = item;
            TArItemAction act = item->Action;
            if (act == TArItemAction::iaDelete || act == TArItemAction::iaFailed) {
                itemProgress(k);
                continue;
            }
            bool copyOld = act == TArItemAction::iaNone || act == TArItemAction::iaMove;
            TArZipDirectoryFileHeader oldHeader = item->Header;
            if (!copyOld) {
                TArVirtualMemoryStream data;
                data.SetSwapFileDirectory(fw::DirectoryExists(TempDirectory) ? TempDirectory : std::string());
                data.SetMemoryBudget(TArVirtualMemoryStream::kArchiveBudget);
                try {
                    if (act == TArItemAction::iaAddFromStream) {
                        if (!InsertFromStreamProc) throw EArZipNoInsertion();
                        InsertFromStreamProc(*this, *item, InStream, data);
                    } else {
                        if (!InsertProc) throw EArZipNoInsertion();
                        InsertProc(*this, *item, data);
                    }
                } catch (const EArUserAbort&) {
                    throw;
                } catch (const EArVMSErrorOpenSwap&) {
                    throw;
                } catch (const std::exception& e) {
                    // A file that cannot be read is reported and left out (a new member) or
                    // kept as it was (a member being freshened or replaced); the save goes on.
                    TArErrorClass ec;
                    int32_t code;
                    ClassifyException(e, ec, code);
                    item->Header = oldHeader;
                    TArProcessType pt = act == TArItemAction::iaFreshen ? TArProcessType::ptFreshen
                                        : act == TArItemAction::iaReplace ? TArProcessType::ptReplace
                                                                           : TArProcessType::ptAdd;
                    NotifyItemFailure(item, pt, ec, code);
                    if (act == TArItemAction::iaAdd || act == TArItemAction::iaAddFromStream) {
                        item->Action = TArItemAction::iaFailed;
                        itemProgress(k);
                        continue;
                    }
                    copyOld = true;
                }
                if (!copyOld) {
                    if (data.Size() > 0xFFFFFFFFll) throw EArZipTooLarge();
                    item->Header.DiskNumberStart = static_cast<uint16_t>(disk);
                    item->Header.RelativeOffset = static_cast<uint32_t>(offsetInDisk);
                    TArZipLocalFileHeader lh;
                    static_cast<TArZipFileHeader&>(lh) = item->Header;
                    lh.Write(work);
                    data.SetPosition(0);
                    CopyBytes(data, work, data.Size());
                }
            }
            if (copyOld) {
                TArZipLocalFileHeader old;
                ReadLocalHeader(*item, old);
                item->Header.DiskNumberStart = static_cast<uint16_t>(disk);
                item->Header.RelativeOffset = static_cast<uint32_t>(offsetInDisk);
                TArZipLocalFileHeader lh;
                static_cast<TArZipFileHeader&>(lh) = item->Header;
                lh.Write(work);
                CopyBytes(*ArchiveStream, work, item->Header.CompressedSize);
            }
            if (item->Header.GeneralPurposeBitFlag & kFlagDataDescriptor) WriteDataDescriptor(work, item->Header);
            item->Header.Write(directory);
            ++written;
            if (written > 0xFFFF) throw EArZipTooLarge();
            itemProgress(k);
            int64_t pos = work.Position();
            if (partSize > 0) {
                disk = static_cast<int>(pos / partSize);
                offsetInDisk = pos - disk * partSize;
            } else {
                offsetInDisk = pos;
            }
            if (offsetInDisk > 0xFFFFFFFFll) throw EArZipTooLarge();
        }
        EndRecord.DiskWithDirectory = static_cast<uint16_t>(disk);
        EndRecord.DirectoryOffset = static_cast<uint32_t>(offsetInDisk);
        EndRecord.DirectorySize = static_cast<uint32_t>(directory.Size());
        directory.SetPosition(0);
        CopyBytes(directory, work, directory.Size());
        int64_t endPos = work.Position();
        int lastDisk = partSize > 0 ? static_cast<int>(endPos / partSize) : 0;
        EndRecord.NumberOfThisDisk = static_cast<uint16_t>(lastDisk);
        EndRecord.EntriesOnThisDisk = static_cast<uint16_t>(written);
        EndRecord.TotalEntries = static_cast<uint16_t>(written);
        EndRecord.Write(work);
        if (partSize == 0 && work.Size() > 0xFFFFFFFFll) throw EArZipTooLarge();
        bool spanned = spanning && lastDisk > 0;
        if (spanned) {
            work.SetPosition(0);
            std::string sig;
            Put32(sig, kSpannedSignature);
            work.WriteString(sig);
        }
        ReplaceArchiveFile(work, spanned, partSize);
        IsSpanned = spanned;
    } catch (...) {
        restore();
        CurrentItem = nullptr;
        throw;
    }
    CurrentItem = nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
        TArArchiveItem* item = Items(i);
        if (item->Action == TArItemAction::iaDelete) {
            ItemList.Delete(i);
            FreeItem(item);
        } else if (item->Action != TArItemAction::iaFailed) {
            item->Action = TArItemAction::iaNone;
        }
    }
    bool abort = false;
    NotifyArchiveProgress(100, abort);
}

// Writes the finished image in place of the old archive. Each file is written to a temporary
// file beside it and renamed over the old one only when complete, so an abort, a full disk or
// a write error leaves the old archive whole.
void TArZipArchive::ReplaceArchiveFile(fw::TStream& work, bool spanned, int64_t partSize) {
    int64_t total = work.Size();
    auto* file = OwnsStream ? dynamic_cast<fw::TFileStream*>(OwnedStream.get()) : nullptr;
    if (!file) {
        ArchiveStream->SetSize(0);
        ArchiveStream->SetPosition(0);
        work.SetPosition(0);
        CopyBytes(work, *ArchiveStream, total);
        return;
    }
    int parts = spanned ? static_cast<int>((total + partSize - 1) / partSize) : 1;
    std::vector<std::unique_ptr<fw::TAtomicFileWriter>> writers;
    std::vector<uint8_t> buf(32768);
    int64_t copied = 0;
    work.SetPosition(0);
    for (int part = 0; part < parts; ++part) {
        std::string name = part == 0 ? ArchiveName : SpanPartFileName(part);
        if (part > 0 && OnRequestImage) {
            bool abort = false;
            OnRequestImage(this, part, name, abort);
            if (abort) throw EArUserAbort();
        }
        writers.push_back(std::make_unique<fw::TAtomicFileWriter>(name));
        int64_t left = spanned ? std::min<int64_t>(partSize, total - copied) : total;
        while (left > 0) {
            int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
            work.ReadBuffer(buf.data(), n);
            if (writers.back()->Write(buf.data(), n) != n) throw EArZipStreamFull();
            left -= n;
            copied += n;
            bool abort = false;
            NotifyArchiveProgress(PercentOf(copied, total), abort);
            if (abort) throw EArUserAbort();
        }
    }
    // Close our handle on the old file before it is replaced.
    OwnedStream.reset();
    ArchiveStream = nullptr;
    try {
        for (auto& w : writers) w->Commit();
    } catch (...) {
        ReopenArchiveStream();
        throw;
    }
    ReopenArchiveStream();
}

void TArZipArchive::ReopenArchiveStream() {
    uint32_t mode = (OpenMode & 3) == fw::fmOpenRead && OpenMode != fw::fmCreate ? fw::fmOpenRead : fw::fmOpenReadWrite;
    OwnedStream = std::make_unique<fw::TFileStream>(ArchiveName, mode);
    ArchiveStream = OwnedStream.get();
    OwnsStream = true;
    CurrentDisk = 0;
}

}  // namespace zip
