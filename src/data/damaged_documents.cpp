#include "data/damaged_documents.h"

#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

std::string TextDamageOf(const std::string& bytes) {
    if (bytes.empty()) return "it is empty";
    for (char ch : bytes) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return "it holds bytes that are not text";
    }
    // Every line the program writes ends with a line break: a file that does not was cut.
    if (bytes.back() != '\n' && bytes.back() != '\r') return "it ends in the middle of a line";
    return {};
}

std::string CountOfText(long long read, long long stated, const std::string& plural) {
    return fw::IntToStr(read) + " of " + fw::IntToStr(stated) + " " + plural;
}

std::string DamagedCopyPath(const std::string& path) {
    std::string copy = path + ".DAMAGED";
    for (int n = 2; fw::FileExists(copy) && n < 1000; ++n) copy = path + ".DAMAGED" + fw::IntToStr(n);
    return copy;
}

void TDamagedOriginal::Hold(const std::string& path, std::string bytes) {
    held_ = true;
    path_ = path;
    copyPath_ = DamagedCopyPath(path);
    bytes_ = std::move(bytes);
}

void TDamagedOriginal::Forget() {
    held_ = false;
    path_.clear();
    copyPath_.clear();
    bytes_.clear();
}

bool TDamagedOriginal::KeepBeforeReplacing(const std::string& target) {
    if (!held_ || !fw::SameText(target, path_)) return true;
    // A file of that name made since the document was opened is never replaced.
    if (fw::FileExists(copyPath_)) copyPath_ = DamagedCopyPath(path_);
    if (!fw::WriteFileAtomic(copyPath_, bytes_)) {
        fw::ShowMessage(SaveFailureText("The damaged file " + path_ + " could not be kept as " + copyPath_ +
                                        ", so it was not replaced and your changes were not saved."));
        return false;
    }
    Forget();
    return true;
}

std::string SaveFailureText(const std::string& message) {
    const std::string why = fw::WriteFailureReason();
    return why.empty() ? message : message + "  " + why;
}

void ShowDamagedDocument(const std::string& kind, const std::string& path, const std::string& why,
                         const std::string& whatWasRead, const std::string& copyPath) {
    fw::ShowMessage("The " + kind + " " + path + " is damaged: " + why + ".  What could be read was opened: " +
                    whatWasRead + ".  When you save, the damaged file is first kept as " + copyPath + ".");
}

}  // namespace data
