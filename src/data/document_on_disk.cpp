#include "data/document_on_disk.h"

#include "data/damaged_documents.h"
#include "framework/core/crc32.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

namespace {

uint32_t Crc(const std::string& bytes) { return fw::Crc32(bytes.data(), bytes.size()); }

}  // namespace

void TDocumentOnDisk::Read(TDocumentKind kind, const std::string& path, const std::string& bytes) {
    known_ = true;
    kind_ = kind;
    path_ = path;
    size_ = static_cast<int64_t>(bytes.size());
    crc_ = Crc(bytes);
}

void TDocumentOnDisk::Written(TDocumentKind kind, const std::string& path) {
    std::string bytes;
    if (!fw::ReadFileBytes(path, bytes)) {
        Forget();
        return;
    }
    Read(kind, path, bytes);
}

void TDocumentOnDisk::Forget() {
    known_ = false;
    path_.clear();
    size_ = 0;
    crc_ = 0;
}

bool TDocumentOnDisk::KeepIfChanged(const std::string& target) {
    if (!known_ || !fw::SameText(target, path_)) return true;
    std::string now;
    // A file removed or emptied since has nothing to keep (a save that makes its file anew
    // starts with an empty one).
    if (!fw::FileExists(target) || !fw::ReadFileBytes(target, now) || now.empty()) return true;
    if (static_cast<int64_t>(now.size()) == size_ && Crc(now) == crc_) return true;
    bool keptAlready = false;
    const std::string copy = KeptCopyPath(target, kChangedCopy, &now, &keptAlready);
    const std::string what = "The " + DocumentKindName(kind_) + " " + target +
                             " was changed by another program after Tallibar read it";
    if (copy.empty()) {
        fw::ShowMessage(SaveFailureText(what + ", and that version could not be kept: " +
                                        EveryCopyNameTaken(target, kChangedCopy) +
                                        ", so it was not replaced and your changes were not saved."));
        return false;
    }
    if (!keptAlready && !fw::WriteFileAtomic(copy, now)) {
        fw::ShowMessage(SaveFailureText(what + ", and that version could not be kept as " + copy +
                                        ", so it was not replaced and your changes were not saved."));
        return false;
    }
    fw::ShowMessage(what + ".  That version was kept as " + copy + " before your changes replace it.");
    // The version kept is the one this save replaces: a save that fails and is tried again
    // keeps it only once.
    Read(kind_, target, now);
    return true;
}

std::string KeptCopyPath(const std::string& path, const std::string& suffix, const std::string* bytes,
                         bool* keptAlready) {
    if (keptAlready) *keptAlready = false;
    for (int n = 1; n <= kLastKeptCopy; ++n) {
        const std::string copy = path + suffix + (n == 1 ? std::string() : fw::IntToStr(n));
        if (!fw::FileExists(copy)) return copy;
        std::string there;
        if (bytes && fw::ReadFileBytes(copy, there) && there == *bytes) {
            if (keptAlready) *keptAlready = true;
            return copy;
        }
    }
    return {};
}

std::string EveryCopyNameTaken(const std::string& path, const std::string& suffix) {
    return "every name from " + path + suffix + " to " + path + suffix + fw::IntToStr(kLastKeptCopy) + " is taken";
}

}  // namespace data
