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
    // than the window read or wrote there, they are kept as target + ".CHANGED" (numbered
    // from 2 while such a file holds other bytes) and the teacher is told. False, after
    // telling the teacher, when they cannot be kept: the save must then not go on.
    bool KeepIfChanged(const std::string& target);

private:
    bool known_ = false;
    TDocumentKind kind_{};
    std::string path_;
    int64_t size_ = 0;
    uint32_t crc_ = 0;
};

// The name a changed version of path is kept under (path + ".CHANGED", numbered from 2 while
// such a file exists with other bytes), and whether the same bytes are there already; empty
// when every name is taken.
std::string ChangedCopyPath(const std::string& path, const std::string& bytes, bool& keptAlready);

}  // namespace data
