#include "zip/archive.h"

#include <algorithm>
#include <string>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"

namespace zip {

// ---------------------------------------------------------------- items

bool TArArchiveItem::MatchesMask(const std::string& maskIn) const {
    if (maskIn.empty()) return false;
    std::string drive, path, file;
    SplitFileSpec(maskIn, drive, path, file);
    std::string name = FileName();
    BackslashesToSlashes(name);
    return MatchFileMask(name, path + file);
}

uint32_t HashName(const std::string& name) {
    uint32_t h = 0;
    for (char ch : fw::UpperCase(name)) {
        h = (h << 4) + static_cast<uint8_t>(ch);
        uint32_t g = h & 0xF0000000u;
        if (g) h ^= g >> 24;
        h &= ~g;
    }
    return h % TArArchiveList::kBuckets;
}

TArArchiveList::TArArchiveList() : buckets_(kBuckets, nullptr) {}

int TArArchiveList::Add(TArArchiveItem* item) {
    uint32_t b = HashName(item->FileName());
    item->NextInBucket = buckets_[b];
    buckets_[b] = item;
    list_.push_back(item);
    return Count() - 1;
}

void TArArchiveList::Clear() {
    list_.clear();
    std::fill(buckets_.begin(), buckets_.end(), nullptr);
}

void TArArchiveList::Unlink(TArArchiveItem* item, uint32_t bucket) {
    TArArchiveItem** link = &buckets_[bucket];
    while (*link) {
        if (*link == item) {
            *link = item->NextInBucket;
            item->NextInBucket = nullptr;
            return;
        }
        link = &(*link)->NextInBucket;
    }
}

TArArchiveItem* TArArchiveList::Delete(int index) {
    TArArchiveItem* item = Items(index);
    Unlink(item, HashName(item->FileName()));
    list_.erase(list_.begin() + index);
    return item;
}

void TArArchiveList::Rehash(TArArchiveItem* item, const std::string& oldName) {
    Unlink(item, HashName(oldName));
    uint32_t b = HashName(item->FileName());
    item->NextInBucket = buckets_[b];
    buckets_[b] = item;
}

int TArArchiveList::IndexOfName(const std::string& name) const {
    for (TArArchiveItem* p = buckets_[HashName(name)]; p; p = p->NextInBucket) {
        if (fw::SameText(p->FileName(), name)) {
            auto it = std::find(list_.begin(), list_.end(), p);
            if (it != list_.end()) return static_cast<int>(it - list_.begin());
        }
    }
    return -1;
}

bool TArArchiveList::HasActiveName(const std::string& name) const {
    for (TArArchiveItem* p = buckets_[HashName(name)]; p; p = p->NextInBucket)
        if (p->Action != TArItemAction::iaDelete && fw::SameText(p->FileName(), name)) return true;
    return false;
}

// ---------------------------------------------------------------- archive

namespace {
// The folder of the running program's own executable ("" when the system does not say): the
// base that a new archive's relative disk names refer to until a component or the caller sets
// another.
std::string OwnProgramFolder() {
    const std::string exe = fw::OwnProgramPath();
    return exe.empty() ? std::string() : fw::ExtractFileDir(exe);
}
}  // namespace

TArArchive::TArArchive(const std::string& fileName, uint32_t mode) {
    OwnedStream = std::make_unique<fw::TFileStream>(fileName, mode);
    ArchiveStream = OwnedStream.get();
    OwnsStream = true;
    ArchiveName = fileName;
    OpenMode = mode;
    SetBaseDirectory(OwnProgramFolder());
    Init();
}

TArArchive::TArArchive(fw::TStream* stream, bool ownsStream, const std::string& name) {
    ArchiveStream = stream;
    if (ownsStream) OwnedStream.reset(stream);
    OwnsStream = ownsStream;
    ArchiveName = name;
    SetBaseDirectory(OwnProgramFolder());
    Init();
}

void TArArchive::Init() {
    IsDirty = false;
    AutoSave = false;
    StoreOptions = 0;
    ExtractOptions = 0;
    State = TArArchiveState::stIdle;
}

TArArchive::~TArArchive() {
    ItemList.Clear();
    while (!owned_.empty()) owned_.pop_back();
}

void TArArchive::FreeItem(TArArchiveItem* item) {
    if (CurrentItem == item) CurrentItem = nullptr;
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == item; });
    if (it != owned_.end()) owned_.erase(it);
}

void TArArchive::DropItem(TArArchiveItem* item) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == item) {
            ItemList.Delete(i);
            FreeItem(item);
            return;
        }
}

TArArchive::OperationScope::OperationScope(TArArchive& a) : a_(a) {
    if (a_.operationDepth_ > 0) throw EArBusy();
    ++a_.operationDepth_;
}

TArArchive::OperationScope::~OperationScope() { --a_.operationDepth_; }

void TArArchive::RequireUsable() const {
    if (State == TArArchiveState::stInvalid) throw EArNoArchive();
}

void TArArchive::BeginBusy() {
    busyLock_.SetLocked(true);
    if (State != TArArchiveState::stInvalid) State = TArArchiveState::stBusy;
}

void TArArchive::EndBusy() {
    if (State == TArArchiveState::stBusy) State = TArArchiveState::stIdle;
    busyLock_.SetLocked(false);
}

namespace {
// Runs EndBusy when the scope ends, also on failure.
struct BusyScope {
    explicit BusyScope(TArArchive* a, void (TArArchive::*end)()) : a_(a), end_(end) {}
    ~BusyScope() { (a_->*end_)(); }
    TArArchive* a_;
    void (TArArchive::*end_)();
};
}  // namespace

std::string TArArchive::DiskPathFor(const std::string& nameIn) const {
    std::string name = nameIn;
    BackslashesToSlashes(name);
    if (!name.empty() && name[0] == '/') return name;
    if (baseDirectory_.empty()) return fw::ExpandFileName(name);
    return EnsureTrailingSlash(baseDirectory_) + name;
}

void TArArchive::SetBaseDirectory(const std::string& valueIn) {
    std::string value = valueIn;
    BackslashesToSlashes(value);
    if (value.size() > 1 && value.back() == '/') value.pop_back();
    if (!value.empty() && !fw::DirectoryExists(value)) throw EArNoSuchDirectory();
    baseDirectory_ = value;
}

void TArArchive::SetLogging(bool value) {
    logging_ = value;
    logStream_.reset();
    if (value && !LogFile.empty()) {
        try {
            logStream_ = std::make_unique<fw::TFileStream>(LogFile, fw::fmCreate);
        } catch (const std::exception&) {
            throw EArBadStream();
        }
        WriteLogLine(ArchiveName, 6);
    }
}

void TArArchive::WriteLogLine(const std::string& name, int action) {
    if (!logStream_) return;
    const fw::TFormatSettings& fs = fw::FormatSettings();
    const std::string stamp = fw::FormatDateTime(fs.ShortDateFormat + " " + fs.LongTimeFormat, fw::Clock().Now());
    std::string line = name + ArStrings().GetString(arMsgLogBase + action) + stamp + "\r\n";
    logStream_->Seek(0, fw::TSeekOrigin::soEnd);
    logStream_->WriteString(line);
}

// ---- events

void TArArchive::NotifyItemFailure(TArArchiveItem* item, TArProcessType pt, TArErrorClass ec, int32_t code) {
    if (OnProcessItemFailure) OnProcessItemFailure(this, item, pt, ec, code);
}
void TArArchive::NotifyArchiveProgress(int progress, bool& abort) {
    abort = false;
    if (OnArchiveProgress) OnArchiveProgress(this, progress, abort);
}
void TArArchive::NotifyItemProgress(TArArchiveItem* item, int progress, bool& abort) {
    abort = false;
    if (OnArchiveItemProgress) OnArchiveItemProgress(this, item, progress, abort);
}
void TArArchive::ConfirmItem(TArArchiveItem* item, TArProcessType pt, bool& confirm) {
    confirm = true;
    if (OnConfirmProcessItem) OnConfirmProcessItem(this, item, pt, confirm);
    if (confirm && logging_) WriteLogLine(item->FileName(), static_cast<int>(pt));
}
void TArArchive::ConfirmSave(bool& confirm) {
    confirm = true;
    if (OnConfirmSave) OnConfirmSave(this, confirm);
}
void TArArchive::NotifyLoad() {
    if (OnLoad) OnLoad(this);
}
void TArArchive::NotifySave() {
    if (OnSave) OnSave(this);
}
void TArArchive::NotifyCodecProgress(int progress, bool& abort) {
    abort = false;
    NotifyItemProgress(CurrentItem, progress, abort);
}
TArProgressCallback TArArchive::CodecProgress() {
    return [this](int progress, bool& abort) { NotifyCodecProgress(progress, abort); };
}

// ---- stored names

std::string TArArchive::MakeStoredName(const std::string& fileSpec) const {
    std::string name = fileSpec;
    BackslashesToSlashes(name);
    if (DOSMode) {
        if (!baseDirectory_.empty() && !(name.size() > 1 && name[1] == ':') && !(!name.empty() && name[0] == '/'))
            name = EnsureTrailingSlash(baseDirectory_) + name;
        name = ToShortPath(name);
    }
    if (StoreOptions & soStripDrive) StripDriveSpec(name);
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    if (StoreOptions & soStripPath) name = ExtractDosFileName(name);
    if (StoreOptions & soRemoveDots) StripLeadingDotDirs(name);
    return name;
}

// ---- adding

void TArArchive::AddFiles(const std::string& fileMask, uint32_t searchAttr) {
    AddFilesMatching(fileMask, "", searchAttr);
}

void TArArchive::AddFilesMatching(const std::string& fileMask, const std::string& exclusionMask, uint32_t searchAttr) {
    OperationScope op(*this);
    RequireUsable();
    DoAddFilesMatching(fileMask, exclusionMask, searchAttr);
}

void TArArchive::DoAddFilesMatching(const std::string& fileMaskIn, const std::string& exclusionMaskIn, uint32_t searchAttr) {
    std::string fileMask = fileMaskIn, exclusionMask = exclusionMaskIn;
    BackslashesToSlashes(fileMask);
    BackslashesToSlashes(exclusionMask);
    bool wild = fileMask.find_first_of("*?") != std::string::npos;
    int pathType = ClassifyPath(fileMask);
    bool recurse = pathType == 0 && (StoreOptions & soRecurse);
    // A mask without a path or with a relative one is taken in the base directory: one that is
    // gone (or cannot be entered) is an input/output error now, not an empty search or a
    // failure at the save.
    if (pathType != 2 && !baseDirectory_.empty()) RequireEnterableDirectory(baseDirectory_);
    // Relative masks are searched in the base directory; collected names stay relative to it.
    auto inBase = [&](const std::string& m) { return pathType == 2 || baseDirectory_.empty() ? m : EnsureTrailingSlash(baseDirectory_) + m; };
    auto relative = [&](const std::string& found) {
        if (pathType == 2 || baseDirectory_.empty()) return found;
        return found.substr(EnsureTrailingSlash(baseDirectory_).size());
    };
    std::vector<std::string> exclusions;
    if (!exclusionMask.empty()) {
        std::vector<std::string> found;
        CollectFiles(inBase(exclusionMask), found, recurse, searchAttr & ~faDirectory);
        for (auto& f : found) exclusions.push_back(relative(f));
    }
    auto excluded = [&](const std::string& n) {
        return std::any_of(exclusions.begin(), exclusions.end(), [&](const std::string& e) { return fw::SameText(e, n); });
    };
    std::string self = fw::ExpandFileName(ArchiveName);
    std::vector<std::string> names;
    if (wild || recurse) {
        std::vector<std::string> found;
        CollectFiles(inBase(fileMask), found, recurse, searchAttr & ~faDirectory);
        for (auto& f : found) names.push_back(relative(f));
    } else {
        names.push_back(fileMask);
    }
    for (const auto& n : names) {
        if (excluded(n)) continue;
        if (fw::ExpandFileName(DiskPathFor(n)) == self) continue;
        DoAddItem(NewItem(n));
    }
}

void TArArchive::AddItem(std::unique_ptr<TArArchiveItem> item) {
    OperationScope op(*this);
    RequireUsable();
    DoAddItem(std::move(item));
}

void TArArchive::DoAddItem(std::unique_ptr<TArArchiveItem> item) {
    if (ItemList.HasActiveName(item->FileName())) {
        if (StoreOptions & soFreshen) {
            int i = IndexOfItem(*item);
            if (i >= 0) DoFreshenItemAt(i);
        } else if (StoreOptions & soReplace) {
            int i = IndexOfItem(*item);
            if (i >= 0) DoReplaceItemAt(i);
        } else {
            NotifyItemFailure(item.get(), TArProcessType::ptAdd, TArErrorClass::ecLibraryError, arMsgDuplicateName);
        }
        return;
    }
    bool confirm = true;
    ConfirmItem(item.get(), TArProcessType::ptAdd, confirm);
    if (!confirm) return;
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    item->Action = TArItemAction::iaAdd;
    ItemList.Add(item.get());
    owned_.push_back(std::move(item));
    IsDirty = true;
    if (AutoSave) DoSave();
}

// ---- extracting

void TArArchive::ExtractFiles(const std::string& fileMask) { ExtractFilesMatching(fileMask, ""); }

void TArArchive::ExtractFilesMatching(const std::string& fileMask, const std::string& exclusionMask) {
    OperationScope op(*this);
    RequireUsable();
    SetBaseDirectory(baseDirectory_);
    if (Count() == 0) return;
    try {
        for (int i = 0; i < Count(); ++i) {
            TArArchiveItem* item = Items(i);
            if (item->MatchesMask(fileMask) && !item->MatchesMask(exclusionMask)) DoExtractItem(i, "");
            bool abort = false;
            NotifyArchiveProgress(PercentOf(i + 1, Count()), abort);
            if (abort) throw EArUserAbort();
        }
    } catch (...) {
        // Members extracted and checked before the failure still go in place.
        try {
            FinishExtraction();
        } catch (...) {
        }
        throw;
    }
    FinishExtraction();
    bool abort = false;
    NotifyArchiveProgress(100, abort);
}

void TArArchive::ExtractItem(int index, const std::string& newName) {
    OperationScope op(*this);
    RequireUsable();
    DoExtractItem(index, newName);
    FinishExtraction();
}

void TArArchive::DoExtractItem(int index, const std::string& newName) {
    TArArchiveItem* item = Items(index);
    SaveIfPending(*item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    bool confirm = true;
    ConfirmItem(item, TArProcessType::ptExtract, confirm);
    if (!confirm) return;
    std::string name = newName.empty() ? item->FileName() : newName;
    CurrentItem = item;
    try {
        WriteItemToFile(index, name);
    } catch (const std::exception& e) {
        TArErrorClass ec;
        int32_t code;
        ClassifyException(e, ec, code);
        NotifyItemFailure(item, TArProcessType::ptExtract, ec, code);
    }
}

void TArArchive::ExtractToStream(int index, fw::TStream& stream) {
    OperationScope op(*this);
    RequireUsable();
    TArArchiveItem* item = Items(index);
    SaveIfPending(*item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    CurrentItem = item;
    WriteItemToStream(index, stream);
}

void TArArchive::TestItem(int index) {
    OperationScope op(*this);
    RequireUsable();
    TArArchiveItem* item = Items(index);
    SaveIfPending(*item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    CurrentItem = item;
    VerifyItem(index);
}

// ---- freshen, replace, rename, delete

void TArArchive::SaveIfPending(TArArchiveItem& item) {
    if (item.Action != TArItemAction::iaNone) DoSave();
}

void TArArchive::ResolveDiskFileName(TArArchiveItem& item) {
    std::string name = item.FileName();
    if ((StoreOptions & soRecurse) && ClassifyPath(name) == 0) {
        std::vector<std::string> found;
        CollectFiles(EnsureTrailingSlash(baseDirectory_.empty() ? fw::ExpandFileName(".") : baseDirectory_) + name, found, true, 47);
        // The search matches case-insensitively; the first hit in search order wins.
        item.DiskFileName = found.empty() ? std::string() : found.front();
    } else {
        item.DiskFileName = DiskPathFor(name);
    }
}

bool TArArchive::DiskFileChanged(TArArchiveItem& item) {
    try {
        TDosStamp stamp;
        uint32_t attr;
        int64_t size;
        if (!FileDosInfo(item.DiskFileName, stamp, attr, size)) {
            fw::TFileStream probe(item.DiskFileName, fw::fmOpenRead);  // raises the open error
        }
        return stamp.Date != item.LastModFileDate() || stamp.Time != item.LastModFileTime();
    } catch (const std::exception& e) {
        TArErrorClass ec;
        int32_t code;
        ClassifyException(e, ec, code);
        NotifyItemFailure(&item, TArProcessType::ptFreshen, ec, code);
        return false;
    }
}

void TArArchive::FreshenItem(TArArchiveItem& item) {
    int i = IndexOfItem(item);
    if (i >= 0) FreshenItemAt(i);
}

void TArArchive::FreshenItemAt(int index) {
    OperationScope op(*this);
    RequireUsable();
    DoFreshenItemAt(index);
}

void TArArchive::DoFreshenItemAt(int index) {
    TArArchiveItem* item = Items(index);
    SaveIfPending(*item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    ResolveDiskFileName(*item);
    if (!DiskFileChanged(*item)) return;
    bool confirm = true;
    ConfirmItem(item, TArProcessType::ptFreshen, confirm);
    if (!confirm) return;
    item->Action = TArItemAction::iaFreshen;
    IsDirty = true;
    if (AutoSave) DoSave();
}

void TArArchive::ReplaceItem(TArArchiveItem& item) {
    int i = IndexOfItem(item);
    if (i >= 0) ReplaceItemAt(i);
}

void TArArchive::ReplaceItemAt(int index) {
    OperationScope op(*this);
    RequireUsable();
    DoReplaceItemAt(index);
}

void TArArchive::DoReplaceItemAt(int index) {
    TArArchiveItem* item = Items(index);
    SaveIfPending(*item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    ResolveDiskFileName(*item);
    bool confirm = true;
    ConfirmItem(item, TArProcessType::ptReplace, confirm);
    if (!confirm) return;
    item->Action = TArItemAction::iaReplace;
    IsDirty = true;
    if (AutoSave) DoSave();
}

void TArArchive::RenameItem(TArArchiveItem& item, const std::string& newName) {
    OperationScope op(*this);
    RequireUsable();
    DoRenameItem(item, newName);
}

void TArArchive::DoRenameItem(TArArchiveItem& item, const std::string& newName) {
    std::string stored = MakeStoredName(newName);
    if (ItemList.HasActiveName(stored)) {
        NotifyItemFailure(&item, TArProcessType::ptMove, TArErrorClass::ecLibraryError, arMsgDuplicateName);
        return;
    }
    SaveIfPending(item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    bool confirm = true;
    ConfirmItem(&item, TArProcessType::ptMove, confirm);
    if (!confirm) return;
    std::string old = item.FileName();
    item.SetFileName(stored);
    ItemList.Rehash(&item, old);
    item.Action = TArItemAction::iaMove;
    IsDirty = true;
    if (AutoSave) DoSave();
}

void TArArchive::DeleteItemAt(int index) {
    OperationScope op(*this);
    RequireUsable();
    TArArchiveItem* item = Items(index);
    SaveIfPending(*item);
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    bool confirm = true;
    ConfirmItem(item, TArProcessType::ptDelete, confirm);
    if (!confirm) return;
    item->Action = TArItemAction::iaDelete;
    IsDirty = true;
    if (AutoSave) DoSave();
}

// ---- load and save

void TArArchive::Load() {
    OperationScope op(*this);
    DoLoad();
}

void TArArchive::DoLoad() {
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    // OnLoad fires whether the directory could be read or not, and sees the state it left.
    try {
        ReadDirectory();
    } catch (...) {
        State = TArArchiveState::stInvalid;
        NotifyLoad();
        throw;
    }
    State = TArArchiveState::stIdle;
    NotifyLoad();
}

void TArArchive::Save() {
    OperationScope op(*this);
    DoSave();
}

void TArArchive::DoSave() {
    if (State == TArArchiveState::stInvalid || !IsDirty) return;
    BeginBusy();
    BusyScope end(this, &TArArchive::EndBusy);
    bool confirm = true;
    ConfirmSave(confirm);
    if (!confirm) return;
    WriteArchive();
    IsDirty = false;
    NotifySave();
}

}  // namespace zip
