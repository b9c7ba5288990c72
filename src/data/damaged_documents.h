#pragma once
// Documents that read short. A class, test or planner file whose bytes are not all text (a NUL
// or another control byte), that is empty, that ends inside a line or that holds fewer
// records than its own counts say opens with what could be read and a message saying so; the
// damaged original is kept byte for byte beside the file before the first save replaces it,
// so whatever a repair could still get from it is not lost. Opening writes nothing.
#include <string>

namespace data {

// What is wrong with a document's bytes as text, in the teacher's words ("it is empty", "it
// holds bytes that are not text", "it ends in the middle of a line"); empty when nothing is.
std::string TextDamageOf(const std::string& bytes);

// "n of m <plural>" ("1 of 4 students").
std::string CountOfText(long long read, long long stated, const std::string& plural);

// The name the damaged original of path is kept under: path + ".DAMAGED", numbered from 2
// while such a file exists.
std::string DamagedCopyPath(const std::string& path);

// The original bytes of a document that opened damaged, until a save has kept them beside it.
class TDamagedOriginal {
public:
    // Holds the bytes read from path, and the name they will be kept under.
    void Hold(const std::string& path, std::string bytes);
    void Forget();
    bool Held() const { return held_; }
    const std::string& Path() const { return path_; }
    const std::string& CopyPath() const { return copyPath_; }
    // Before a save replaces target: when target is the damaged file, its original bytes are
    // written beside it (once). False, after telling the teacher, when they cannot be: the
    // save must then not go on.
    bool KeepBeforeReplacing(const std::string& target);

private:
    bool held_ = false;
    std::string path_, copyPath_, bytes_;
};

// A save's failure message followed by why the write failed, when the file layer knows
// (no space left on the disk; the folder cannot be written to).
std::string SaveFailureText(const std::string& message);

// Tells the teacher that a document opened damaged: kind ("class file"), the file, why it is
// damaged, what was read and where the original will be kept.
void ShowDamagedDocument(const std::string& kind, const std::string& path, const std::string& why,
                         const std::string& whatWasRead, const std::string& copyPath);

}  // namespace data
