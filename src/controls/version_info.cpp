#include "controls/version_info.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "controls/version_record.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"

namespace controls {

namespace {

const char* const kStringNames[10] = {"Comments",       "CompanyName",     "FileDescription", "FileVersion",
                                      "InternalName",   "LegalCopyright",  "LegalTrademarks", "OriginalFilename",
                                      "ProductName",    "ProductVersion"};
enum { kFileVersionIndex = 3, kProductVersionIndex = 9 };

bool TryDecimalToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool IsOwnProgram(const std::string& fileName) {
    std::error_code ec;
    const std::string own = fw::OwnProgramPath();
    if (own.empty()) return false;
    return std::filesystem::equivalent(fileName, own, ec) && !ec;
}

double& ShellVersionSetting() {
    static double v = 6.0;
    return v;
}

}  // namespace

double VersionTextToNumber(const std::string& text) {
    double v = 0;
    if (TryDecimalToDouble(text, v)) return v;
    const size_t first = text.find('.');
    if (first == std::string::npos) return 0;
    const size_t second = text.find('.', first + 1);
    if (second == std::string::npos) return 0;
    std::string head = text.substr(0, second);
    if (head.size() > 6) head.resize(6);
    if (TryDecimalToDouble(head, v)) return v;
    return 0;
}

// --- version information ---

TUtCustomVersionInfo::TUtCustomVersionInfo(fw::TComponent* AOwner) : TUtComponent(AOwner) { SetFileName(""); }

void TUtCustomVersionInfo::SetFileName(const std::string& value) {
    if (!value.empty() && !fw::FileExists(value)) fw::RaiseUtError<EUtVersionInfoError>(utErrOpeningFile);
    if (value != fileName_) read_ = false;
    fileName_ = value.empty() ? fw::OwnProgramPath() : value;
}

void TUtCustomVersionInfo::EnsureRead() {
    if (!read_) ReadVersionInfo();
}

std::string TUtCustomVersionInfo::ReadVersionInfo(const std::string& key) {
    // Only this program carries a version record; any other file has none.
    if (fileName_.empty() || !IsOwnProgram(fileName_)) {
        if (!fileName_.empty() && !fw::FileExists(fileName_)) fw::RaiseUtError<EUtVersionInfoError>(utErrReadingVersionInfo);
        fw::RaiseUtError<EUtVersionInfoError>(utErrNoVersionInfo);
    }
    const std::string values[10] = {"",
                                    build::kCompanyName,
                                    build::kFileDescription,
                                    build::kFileVersion,
                                    build::kInternalName,
                                    build::kLegalCopyright,
                                    "",
                                    build::kOriginalFilename,
                                    build::kProductName,
                                    build::kProductVersion};
    translation_ = 0x04E40409u;  // US English, code page 1252
    translationCount_ = 1;
    languageName_ = "English (United States)";
    read_ = true;
    if (!key.empty()) {
        for (int i = 0; i < 10; ++i)
            if (key == kStringNames[i] && !values[i].empty()) return values[i];
        fw::RaiseUtError<EUtVersionInfoError>(utErrVersionKeyNotFound);
    }
    fileVersionMS_ = productVersionMS_ = (build::kVersionMajor << 16) | build::kVersionMinor;
    fileVersionLS_ = productVersionLS_ = 0;
    fileFlagsMask_ = 0x3F;
    fileFlags_ = 0;
    fileOS_ = 0x00040004;  // the 32-bit Windows value programs of this kind carry
    fileType_ = 1;         // an application
    fileSubtype_ = 0;
    fileDate_ = 0;
    for (int i = 0; i < 10; ++i) strings_[i] = values[i];
    fileVersionNumber_ = VersionTextToNumber(strings_[kFileVersionIndex]);
    productVersionNumber_ = VersionTextToNumber(strings_[kProductVersionIndex]);
    return {};
}

double TUtCustomVersionInfo::FileVersionNumber() { EnsureRead(); return fileVersionNumber_; }
double TUtCustomVersionInfo::ProductVersionNumber() { EnsureRead(); return productVersionNumber_; }
std::string TUtCustomVersionInfo::FileVersion() { EnsureRead(); return strings_[kFileVersionIndex]; }
std::string TUtCustomVersionInfo::ProductVersion() { EnsureRead(); return strings_[kProductVersionIndex]; }
std::string TUtCustomVersionInfo::ProductName() { EnsureRead(); return strings_[8]; }
std::string TUtCustomVersionInfo::CompanyName() { EnsureRead(); return strings_[1]; }
std::string TUtCustomVersionInfo::FileDescription() { EnsureRead(); return strings_[2]; }
std::string TUtCustomVersionInfo::LanguageName() { EnsureRead(); return languageName_; }
uint32_t TUtCustomVersionInfo::FileVersionMS() { EnsureRead(); return fileVersionMS_; }
uint32_t TUtCustomVersionInfo::FileVersionLS() { EnsureRead(); return fileVersionLS_; }
uint32_t TUtCustomVersionInfo::FileType() { EnsureRead(); return fileType_; }
int TUtCustomVersionInfo::TranslationCount() { EnsureRead(); return translationCount_; }
uint32_t TUtCustomVersionInfo::Translation() { EnsureRead(); return translation_; }

// --- shell components ---

double ShellLibraryVersion() { return ShellVersionSetting(); }
void SetShellLibraryVersion(double version) { ShellVersionSetting() = version; }

TUtShellComponent::TUtShellComponent(fw::TComponent* AOwner) : TUtComponent(AOwner) {
    shellVersion_ = ShellLibraryVersion();
}

int SpecialFolderID(TUtSpecialRootFolder f) {
    static const int ids[] = {29, 26, 10, 30, 25, 31, 23, 22, 24, 3, 33, 0, 16, 17, 6, 20,
                              34, 1, 32, 19, 18, 0, 5, 4, 27, 2, 8, 9, 11, 7, 21};
    return ids[static_cast<size_t>(f)];
}

TUtCustomBrowser::TUtCustomBrowser(fw::TComponent* AOwner) : TUtShellComponent(AOwner) {
    shellVersion_ = ShellLibraryVersion();
}

void TUtCustomBrowser::SetSelectedFolder(const std::string& value) {
    std::string v = value;
    if (v.size() > 1 && (v.back() == '\\' || v.back() == '/')) v.pop_back();
    if (v.size() == 2 && v[1] == ':') v += '\\';
    selectedFolder_ = v;
}

void TUtCustomBrowser::SetSpecialRootFolder(TUtSpecialRootFolder f) {
    const int id = SpecialFolderID(f);
    if ((id == 1 || (id >= 29 && id <= 34)) && shellVersion_ < 4.7)
        fw::RaiseUtError<EUtShellError>(utErrShellVersion);
    specialRootFolder_ = f;
    specialRootFolderID_ = id;
}

uint32_t TUtCustomBrowser::BrowseFlags() const {
    using O = TUtBrowseOption;
    uint32_t flags = 0;
    if (options_.Contains(O::boBrowseForComputer)) flags |= 0x1000;
    if (options_.Contains(O::boBrowseForPrinter)) flags |= 0x2000;
    if (options_.Contains(O::boDontGoBelowDomain)) flags |= 0x0002;
    if (options_.Contains(O::boReturnOnlyAncestors)) flags |= 0x0008;
    if (options_.Contains(O::boReturnOnlyDirs)) flags |= 0x0001;
    if (options_.Contains(O::boShowFiles)) flags |= 0x4000;
    if (options_.Contains(O::boEditBox)) flags |= 0x0010;
    if (!statusText_.empty()) flags |= 0x0004;
    return flags;
}

bool TUtCustomBrowser::Execute() {
    using O = TUtBrowseOption;
    if ((options_.Contains(O::boShowFiles) || options_.Contains(O::boEditBox)) && shellVersion_ < 4.7)
        fw::RaiseUtError<EUtShellError>(utErrShellVersion);
    fw::TFolderDialogRequest request;
    request.Title = !caption_.empty() ? caption_ : additionalText_;
    request.InitialFolder = selectedFolder_;
    if (request.InitialFolder.empty() && specialRootFolder_ == TUtSpecialRootFolder::sfNone)
        request.InitialFolder = rootFolder_;
    request.AllowNewFolder = true;
    if (OnShow) OnShow(this);
    const bool accepted = fw::BrowseFolderDialog(request);
    // Only an existing folder counts as a choice: a vanished or typed-in path that is not a
    // folder would make the caller write into nowhere.
    if (!accepted || request.Folder.empty() || !fw::DirectoryExists(request.Folder)) {
        displayName_.clear();
        imageIndex_ = 0;
        return false;
    }
    const std::string before = selectedFolder_;
    SetSelectedFolder(request.Folder);
    if (selectedFolder_ != before && OnSelChanged) OnSelChanged(this);
    folder_ = request.Folder;
    std::filesystem::path p(selectedFolder_);
    displayName_ = p.filename().string();
    if (displayName_.empty()) displayName_ = selectedFolder_;
    imageIndex_ = 0;
    return true;
}

}  // namespace controls
