#pragma once
// What a document's file held when a window read it, or last wrote it. Another program may
// change the file while the window has it open (a second copy of the program, a synchronising
// tool, an editor): before the window's save replaces it, the version found there is kept
// beside it byte for byte ("<file>.CHANGED") and the teacher is told where, so nothing written
// there is overwritten unseen.
#include <cstdint>
#include <string>

namespace data {

enum class TDocumentKind;

class TDocumentOnDisk {
public:
    // The window read bytes from path.
    void Read(TDocumentKind kind, const std::string& path, const std::string& bytes);
    // A save wrote path: the document is what the file holds now.
    void Written(TDocumentKind kind, const std::string& path);
    void Forget();

    // Before a save replaces target: when target is the document's file and holds other bytes
    // than the window read or wrote there, they are kept beside it under KeptCopyPath's name
    // (target + ".CHANGED", numbered from 2) and the teacher is told. False, after
    // telling the teacher, when they cannot be kept: the save must then not go on.
    bool KeepIfChanged(const std::string& target);

private:
    bool known_ = false;
    TDocumentKind kind_{};
    std::string path_;
    int64_t size_ = 0;
    uint32_t crc_ = 0;
};

// Copies kept beside a document: its damaged original and a version another program wrote.
inline constexpr const char* kDamagedCopy = ".DAMAGED";
inline constexpr const char* kChangedCopy = ".CHANGED";
// The last number a kept copy's name is given.
inline constexpr int kLastKeptCopy = 999;

// The name bytes of path are kept under: path + suffix, then path + suffix numbered from 2 to
// kLastKeptCopy, the first name no file holds, or an earlier one that holds these very bytes
// already (keptAlready; with bytes nil no file matches). Empty when every name is taken: the
// copy cannot be kept, so nothing may replace path.
std::string KeptCopyPath(const std::string& path, const std::string& suffix, const std::string* bytes = nullptr,
                         bool* keptAlready = nullptr);
// "every name from <path><suffix> to <path><suffix>999 is taken": why a copy has no name.
std::string EveryCopyNameTaken(const std::string& path, const std::string& suffix);

}  // namespace data
