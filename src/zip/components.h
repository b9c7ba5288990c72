#pragma once
// The zip components the program places on its windows: TArZipper creates archives and adds
// files, TArUnZipper opens archives and extracts members. Each owns at most one open archive,
// configured from the component's properties when FileName is set, with the compression or
// extraction routines installed. TArMeter is the progress bar's model: the window draws it
// from BlockRects() whenever OnRepaint fires (this library has no window code).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "zip/zip_archive.h"

namespace zip {

enum class TArMeterOrientation : uint8_t { moHorizontal = 0, moVertical = 1 };

class TArMeter : public fw::TComponent {
public:
    struct TRect {
        int Left, Top, Right, Bottom;
        bool operator==(const TRect&) const = default;
    };
    explicit TArMeter(fw::TComponent* owner = nullptr) : fw::TComponent(owner) {}
    std::string ClassName() const override { return "TArMeter"; }

    int Position() const { return position_; }
    // 0..99; 100 or more shows an empty bar. Fires OnRepaint when the value changes, so the
    // window can paint at once and process pending messages.
    void SetPosition(int value);
    void Reset() { SetPosition(0); }
    TArMeterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TArMeterOrientation o);  // swaps Width and Height
    // The filled blocks inside a client rectangle of Width x Height.
    std::vector<TRect> BlockRects() const;

    int Width = 150;
    int Height = 16;
    bool Ctl3D = true;
    int32_t UsedColor = 0x800000;       // navy
    int32_t UnusedColor = int32_t(0x8000000F);  // button face
    std::function<void(TArMeter*)> OnRepaint;

private:
    int position_ = 0;
    TArMeterOrientation orientation_ = TArMeterOrientation::moHorizontal;
};

using TArNotifyEvent = std::function<void(void* Sender)>;

// What zipper and unzipper share: the open archive, its events and the meters.
class TArBaseBrowser : public fw::TComponent {
public:
    explicit TArBaseBrowser(fw::TComponent* owner = nullptr);
    ~TArBaseBrowser() override;

    const std::string& FileName() const { return fileName_; }
    virtual void SetFileName(const std::string& value) = 0;
    void CloseArchive();
    TArZipArchive* Archive() const { return archive_.get(); }
    int Count() const { return archive_ ? archive_->Count() : 0; }
    TArZipItem* Items(int index) const;

    const std::string& BaseDirectory() const { return baseDirectory_; }
    void SetBaseDirectory(const std::string& value);
    void SetSpanningThreshold(int32_t v);
    void SetTempDirectory(const std::string& v);
    void SetLogFile(const std::string& v);
    void SetLogging(bool v);
    void SetPassword(const std::string& v);
    const std::string& Password() const { return password_; }
    std::string Version() const { return "1.00"; }
    // Members that failed (failure events) since the archive was opened.
    int FailureCount() const { return failures_; }

    TArMeter* ItemProgressMeter = nullptr;
    TArMeter* ArchiveProgressMeter = nullptr;
    TArArchiveProgressEvent OnArchiveProgress;
    TArArchiveItemProgressEvent OnArchiveItemProgress;
    TArNotifyEvent OnChange;
    TArArchiveItemConfirmEvent OnConfirmProcessItem;
    TArNotifyEvent OnLoad;
    TArArchiveItemFailureEvent OnProcessItemFailure;
    TArRequestImageEvent OnRequestImage;
    TArRequestDiskEvent OnRequestLastDisk;
    TArRequestNthDiskEvent OnRequestNthDisk;

protected:
    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    virtual void BindArchive();
    void NotifyChange();
    // Opens (or creates) the archive file and binds it; errors propagate, the archive then
    // stays in the unusable state.
    void OpenArchive(const std::string& path, uint32_t mode);
    TArZipArchive& RequireArchive() const;

    std::unique_ptr<TArZipArchive> archive_;
    std::string fileName_;
    std::string baseDirectory_;
    int32_t spanningThreshold_ = 0;
    std::string tempDirectory_;
    std::string logFile_;
    bool logging_ = false;
    std::string password_;
    int failures_ = 0;
};

class TArZipper : public TArBaseBrowser {
public:
    explicit TArZipper(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TArZipper"; }

    // Closes the open archive (saving pending changes), then opens the named file for
    // writing, creating it empty when it does not exist.
    void SetFileName(const std::string& value) override;
    void AddFiles(const std::string& fileMask, uint32_t searchAttr = 0);
    // Adds a member from a stream (stored under name).
    void AddFromStream(const std::string& name, fw::TStream& stream);
    void Save();
    void DeleteFiles(const std::string& fileMask);
    void SetArchiveComment(const std::string& text);

    bool AutoSave() const { return autoSave_; }
    void SetAutoSave(bool v);
    void SetCompressionMethodToUse(TArZipSupportedMethod v);
    void SetDeflationOption(TArZipDeflationOption v);
    void SetDOSMode(bool v);
    void SetStoreOptions(TArStoreOptions v);
    TArStoreOptions StoreOptions() const { return storeOptions_; }

    TArArchiveConfirmEvent OnConfirmSave;
    TArNotifyEvent OnSave;
    TArRequestDiskEvent OnRequestBlankDisk;

protected:
    void BindArchive() override;

private:
    bool autoSave_ = false;
    TArZipSupportedMethod method_ = TArZipSupportedMethod::smBestMethod;
    TArZipDeflationOption deflation_ = TArZipDeflationOption::doNormal;
    bool dosMode_ = false;
    TArStoreOptions storeOptions_ = soStripDrive | soRemoveDots;
};

class TArUnZipper : public TArBaseBrowser {
public:
    explicit TArUnZipper(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TArUnZipper"; }

    // Closes the open archive, then opens an existing file read-only; a missing file leaves
    // the component without an archive.
    void SetFileName(const std::string& value) override;
    void ExtractFiles(const std::string& fileMask);
    void ExtractToStream(const std::string& memberName, fw::TStream& stream);
    // Tests every member matching the mask; failures go to OnProcessItemFailure. Returns the
    // number of members that failed.
    int TestFiles(const std::string& fileMask);

    void SetExtractOptions(TArExtractOptions v);
    TArExtractOptions ExtractOptions() const { return extractOptions_; }
    void SetPasswordRetries(uint8_t v);

    TArConfirmOverwriteEvent OnConfirmOverwrite;
    TArNeedPasswordEvent OnNeedPassword;

protected:
    void BindArchive() override;

private:
    // Hands OnConfirmOverwrite to the archive (nothing when it is not assigned).
    void BindOverwriteQuestion();
    // Hands OnNeedPassword to the archive (nothing when it is not assigned, so that the
    // decoder knows nobody can be asked and tries the password in hand, an empty one too).
    void BindPasswordQuestion();
    TArExtractOptions extractOptions_ = eoCreateDirs;
    uint8_t passwordRetries_ = 3;
};

// The routines a zipper or unzipper installs, for callers that work on a TArZipArchive
// directly.
void InstallZipperRoutines(TArZipArchive& archive);
void InstallUnzipperRoutines(TArZipArchive& archive);

}  // namespace zip
