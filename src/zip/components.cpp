#include "zip/components.h"

#include "zip/compress.h"
#include "zip/extract.h"

namespace zip {

// ---------------------------------------------------------------- meter

void TArMeter::SetPosition(int value) {
    if (value >= 100) value = 0;
    if (value < 0) value = 0;
    if (value == position_) return;
    position_ = value;
    if (OnRepaint) OnRepaint(this);
}

void TArMeter::SetOrientation(TArMeterOrientation o) {
    if (o == orientation_) return;
    orientation_ = o;
    std::swap(Width, Height);
    if (OnRepaint) OnRepaint(this);
}

std::vector<TArMeter::TRect> TArMeter::BlockRects() const {
    std::vector<TRect> r;
    int blocks = position_ / 10;
    if (orientation_ == TArMeterOrientation::moHorizontal) {
        int len = (Width - 20) / 10 + 1;
        for (int i = 0; i < blocks; ++i) {
            int left = i * (len + 2) + 1;
            r.push_back({left, 1, left + len, Height - 1});
        }
    } else {
        int len = (Height - 11) / 10 + 1;
        for (int i = 0; i < blocks; ++i) {
            int bottom = Height - i - i * len - 1;
            r.push_back({2, bottom - len, Width - 2, bottom});
        }
    }
    return r;
}

// ---------------------------------------------------------------- routines

void InstallZipperRoutines(TArZipArchive& archive) {
    archive.InsertProc = [](TArZipArchive& a, TArZipItem& item, fw::TStream& out) { CompressFileMember(a, item, out); };
    archive.InsertFromStreamProc = [](TArZipArchive& a, TArZipItem& item, fw::TStream* in, fw::TStream& out) {
        CompressStreamMember(a, item, in, out);
    };
}

void InstallUnzipperRoutines(TArZipArchive& archive) {
    archive.TestProc = [](TArZipArchive& a, TArZipItem& item) { TestMember(a, item); };
    archive.ExtractProc = [](TArZipArchive& a, TArZipItem& item, const std::string& name) { ExtractMemberToFile(a, item, name); };
    archive.ExtractToStreamProc = [](TArZipArchive& a, TArZipItem& item, fw::TStream& s) { ExtractMemberToStream(a, item, s); };
}

// ---------------------------------------------------------------- browser base

TArBaseBrowser::TArBaseBrowser(fw::TComponent* owner) : fw::TComponent(owner) {}

TArBaseBrowser::~TArBaseBrowser() = default;  // frees the archive without saving it

void TArBaseBrowser::Notification(fw::TComponent* component, fw::TOperation operation) {
    fw::TComponent::Notification(component, operation);
    if (operation == fw::TOperation::opRemove) {
        if (component == ItemProgressMeter) ItemProgressMeter = nullptr;
        if (component == ArchiveProgressMeter) ArchiveProgressMeter = nullptr;
    }
}

TArZipItem* TArBaseBrowser::Items(int index) const { return RequireArchive().ZipItems(index); }

TArZipArchive& TArBaseBrowser::RequireArchive() const {
    if (!archive_ || archive_->State == TArArchiveState::stInvalid) throw EArNoArchive();
    return *archive_;
}

void TArBaseBrowser::NotifyChange() {
    if (OnChange) OnChange(this);
}

void TArBaseBrowser::CloseArchive() {
    if (!fileName_.empty()) SetFileName("");
}

void TArBaseBrowser::SetBaseDirectory(const std::string& value) {
    if (archive_) {
        archive_->SetBaseDirectory(value);
        baseDirectory_ = archive_->BaseDirectory();
    } else {
        baseDirectory_ = value;
    }
}

void TArBaseBrowser::SetSpanningThreshold(int32_t v) {
    spanningThreshold_ = v;
    if (archive_) archive_->SetSpanningThreshold(v);
}
void TArBaseBrowser::SetTempDirectory(const std::string& v) {
    tempDirectory_ = v;
    if (archive_) archive_->TempDirectory = v;
}
void TArBaseBrowser::SetLogFile(const std::string& v) {
    logFile_ = v;
    if (archive_) archive_->SetLogFile(v);
    SetLogging(!v.empty());
}
void TArBaseBrowser::SetLogging(bool v) {
    logging_ = v;
    if (archive_) archive_->SetLogging(v);
}
void TArBaseBrowser::SetPassword(const std::string& v) {
    password_ = v;
    if (archive_) archive_->Password = v;
}

void TArBaseBrowser::OpenArchive(const std::string& path, uint32_t mode) {
    archive_ = std::make_unique<TArZipArchive>(path, mode);
    failures_ = 0;
    BindArchive();
}

void TArBaseBrowser::BindArchive() {
    if (ItemProgressMeter) ItemProgressMeter->Reset();
    if (ArchiveProgressMeter) ArchiveProgressMeter->Reset();
    TArZipArchive& a = *archive_;
    a.SetSpanningThreshold(spanningThreshold_);
    a.SetLogFile(logFile_);
    a.SetLogging(logging_);
    a.TempDirectory = tempDirectory_;
    a.SetBaseDirectory(baseDirectory_);
    a.OnArchiveItemProgress = [this](void*, TArArchiveItem* item, int progress, bool& abort) {
        abort = false;
        if (ItemProgressMeter) ItemProgressMeter->SetPosition(progress);
        if (OnArchiveItemProgress) OnArchiveItemProgress(this, item, progress, abort);
    };
    a.OnArchiveProgress = [this](void*, int progress, bool& abort) {
        abort = false;
        if (ArchiveProgressMeter) ArchiveProgressMeter->SetPosition(progress);
        if (OnArchiveProgress) OnArchiveProgress(this, progress, abort);
    };
    a.OnConfirmProcessItem = [this](void*, TArArchiveItem* item, TArProcessType pt, bool& confirm) {
        confirm = true;
        if (ItemProgressMeter) ItemProgressMeter->Reset();
        if (OnConfirmProcessItem) OnConfirmProcessItem(this, item, pt, confirm);
    };
    a.OnLoad = [this](void*) {
        if (OnLoad) OnLoad(this);
    };
    a.OnProcessItemFailure = [this](void*, TArArchiveItem* item, TArProcessType pt, TArErrorClass ec, int32_t code) {
        ++failures_;
        if (OnProcessItemFailure) OnProcessItemFailure(this, item, pt, ec, code);
    };
    a.OnRequestImage = OnRequestImage;
    a.Password = password_;
    a.OnRequestLastDisk = OnRequestLastDisk;
    a.OnRequestNthDisk = OnRequestNthDisk;
}

// ---------------------------------------------------------------- zipper

TArZipper::TArZipper(fw::TComponent* owner) : TArBaseBrowser(owner) {}

void TArZipper::SetFileName(const std::string& value) {
    // Not while the open archive is working (an event handler of that work cannot close it).
    if (archive_ && archive_->InOperation()) throw EArBusy();
    if (archive_) {
        try {
            if (archive_->IsDirty) archive_->Save();
        } catch (const std::exception&) {
            // Closing never fails; the archive file keeps its last complete state.
        }
        archive_.reset();
    }
    fileName_ = value;
    if (!value.empty()) {
        if (fw::FileExists(value)) {
            OpenArchive(value, fw::fmOpenReadWrite);
            archive_->Load();
        } else {
            OpenArchive(value, fw::fmCreate);
        }
    }
    NotifyChange();
}

void TArZipper::BindArchive() {
    TArBaseBrowser::BindArchive();
    TArZipArchive& a = *archive_;
    a.AutoSave = autoSave_;
    a.CompressionMethodToUse = method_;
    a.DeflationOption = deflation_;
    a.DOSMode = dosMode_;
    a.StoreOptions = storeOptions_;
    a.OnConfirmSave = [this](void*, bool& confirm) {
        confirm = true;
        if (OnConfirmSave) OnConfirmSave(this, confirm);
    };
    a.OnSave = [this](void*) {
        if (OnSave) OnSave(this);
    };
    a.OnRequestBlankDisk = OnRequestBlankDisk;
    InstallZipperRoutines(a);
}

void TArZipper::AddFiles(const std::string& fileMask, uint32_t searchAttr) {
    if (!archive_) throw EArNoArchive();
    archive_->AddFiles(fileMask, searchAttr);
    NotifyChange();
}

void TArZipper::AddFromStream(const std::string& name, fw::TStream& stream) {
    TArZipArchive& a = RequireArchive();
    auto item = a.NewItem(name);
    item->DiskFileName.clear();
    a.InStream = &stream;
    bool wasAuto = a.AutoSave;
    a.AutoSave = false;
    TArArchiveItem* raw = item.get();
    std::string stored = raw->FileName();
    try {
        a.AddItem(std::move(item));
    } catch (...) {
        a.AutoSave = wasAuto;
        throw;
    }
    a.AutoSave = wasAuto;
    int i = a.ItemList.IndexOfName(stored);
    if (i >= 0 && a.Items(i) == raw && a.Items(i)->Action == TArItemAction::iaAdd) {
        a.Items(i)->Action = TArItemAction::iaAddFromStream;
        // Saved now: the stream belongs to the caller and may not outlive this call. A member
        // that could not be saved leaves the archive with it, so a later save does not reach
        // for the stream and the caller may add it again.
        try {
            a.Save();
        } catch (...) {
            a.InStream = nullptr;
            a.DropItem(raw);
            throw;
        }
        if (raw->Action == TArItemAction::iaFailed) a.DropItem(raw);
    }
    a.InStream = nullptr;
    NotifyChange();
}

void TArZipper::Save() { RequireArchive().Save(); }

void TArZipper::DeleteFiles(const std::string& fileMask) {
    TArZipArchive& a = RequireArchive();
    for (int i = 0; i < a.Count(); ++i)
        if (a.Items(i)->MatchesMask(fileMask)) a.DeleteItemAt(i);
    NotifyChange();
}

void TArZipper::SetArchiveComment(const std::string& text) {
    RequireArchive().SetArchiveComment(text);
    if (archive_->AutoSave) archive_->Save();
}

void TArZipper::SetAutoSave(bool v) {
    autoSave_ = v;
    if (archive_) archive_->AutoSave = v;
}
void TArZipper::SetCompressionMethodToUse(TArZipSupportedMethod v) {
    method_ = v;
    if (archive_) archive_->CompressionMethodToUse = v;
}
void TArZipper::SetDeflationOption(TArZipDeflationOption v) {
    deflation_ = v;
    if (archive_) archive_->DeflationOption = v;
}
void TArZipper::SetDOSMode(bool v) {
    dosMode_ = v;
    if (archive_) archive_->DOSMode = v;
}
void TArZipper::SetStoreOptions(TArStoreOptions v) {
    storeOptions_ = v;
    if (archive_) archive_->StoreOptions = v;
}

// ---------------------------------------------------------------- unzipper

TArUnZipper::TArUnZipper(fw::TComponent* owner) : TArBaseBrowser(owner) {}

void TArUnZipper::SetFileName(const std::string& value) {
    if (archive_ && archive_->InOperation()) throw EArBusy();
    archive_.reset();
    fileName_ = value;
    if (!value.empty() && fw::FileExists(value)) {
        OpenArchive(value, fw::fmOpenRead);
        archive_->Load();
    }
    NotifyChange();
}

void TArUnZipper::BindArchive() {
    TArBaseBrowser::BindArchive();
    TArZipArchive& a = *archive_;
    a.ExtractOptions = extractOptions_;
    a.PasswordRetries = passwordRetries_;
    BindOverwriteQuestion();
    BindPasswordQuestion();
    InstallUnzipperRoutines(a);
}

void TArUnZipper::BindPasswordQuestion() {
    if (OnNeedPassword)
        archive_->OnNeedPassword = [this](void*, std::string& pw) {
            if (OnNeedPassword) {
                OnNeedPassword(this, pw);
                SetPassword(pw);
            }
        };
    else
        archive_->OnNeedPassword = nullptr;
}

void TArUnZipper::BindOverwriteQuestion() {
    // Without a handler every overwrite is confirmed, so the archive need not look for the
    // file first (a file system call per member).
    if (OnConfirmOverwrite)
        archive_->OnConfirmOverwrite = [this](std::string& name, bool& confirm) {
            confirm = true;
            if (OnConfirmOverwrite) OnConfirmOverwrite(name, confirm);
        };
    else
        archive_->OnConfirmOverwrite = nullptr;
}

void TArUnZipper::ExtractFiles(const std::string& fileMask) {
    if (!archive_) throw EArNoArchive();
    // The handlers may have been set since the archive was opened.
    BindOverwriteQuestion();
    BindPasswordQuestion();
    archive_->ExtractFiles(fileMask);
}

void TArUnZipper::ExtractToStream(const std::string& memberName, fw::TStream& stream) {
    TArZipArchive& a = RequireArchive();
    BindPasswordQuestion();
    int i = a.ItemList.IndexOfName(memberName);
    if (i < 0) throw EArFileNotFound();
    a.ExtractToStream(i, stream);
}

int TArUnZipper::TestFiles(const std::string& fileMask) {
    TArZipArchive& a = RequireArchive();
    BindPasswordQuestion();
    int failed = 0;
    for (int i = 0; i < a.Count(); ++i) {
        if (!a.Items(i)->MatchesMask(fileMask)) continue;
        try {
            a.TestItem(i);
        } catch (const EArBusy&) {
            throw;
        } catch (const EArUserAbort&) {
            throw;
        } catch (const std::exception& e) {
            ++failed;
            TArErrorClass ec;
            int32_t code;
            ClassifyException(e, ec, code);
            a.NotifyItemFailure(a.Items(i), TArProcessType::ptExtract, ec, code);
        }
    }
    return failed;
}

void TArUnZipper::SetExtractOptions(TArExtractOptions v) {
    extractOptions_ = v;
    if (archive_) archive_->ExtractOptions = v;
}
void TArUnZipper::SetPasswordRetries(uint8_t v) {
    passwordRetries_ = v;
    if (archive_) archive_->PasswordRetries = v;
}

}  // namespace zip
