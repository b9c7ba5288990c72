#pragma once
// Main dictionary files (".DCT": a letter graph of 32-bit node words in 512-byte blocks, read
// block by block on demand), the user dictionary (CUSTOM.DIC, one word per line) and the
// exclusion list, gathered by TDictionary, which answers whether a word is spelled correctly.
// Words here are cp437 bytes of at most 50 characters.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/string_list.h"
#include "spell/linked_list.h"

namespace spell {

class TEDictionaryInUse : public fw::Exception {
public:
    using Exception::Exception;
};
// A wrong magic ("Dictionary Corrupt.") or a damaged letter graph ("Damaged dictionary ...").
class TEDictionaryCorrupt : public fw::Exception {
public:
    using Exception::Exception;
};

// The file layout.
constexpr int DctHeaderSize = 83;
constexpr int DctBlockSize = 512;
constexpr int DctNodesPerBlock = 128;
constexpr int DctMagicOffset = 1;
constexpr int DctMagicSize = 50;
// The 43 characters of the magic; the 7 bytes after them are NUL.
extern const char DctMagic[];
constexpr uint32_t DctMaxNodes = 0x3FFFFF;

// The three parts of a node word.
inline uint8_t NodeLetter(uint32_t node) { return static_cast<uint8_t>(node >> 24); }
inline bool IsLastSibling(uint32_t node) { return (node & 0x00800000u) != 0; }
inline bool IsEndOfWord(uint32_t node) { return (node & 0x00400000u) != 0; }
inline uint32_t ChildIndex(uint32_t node) { return node & 0x003FFFFFu; }
inline uint32_t MakeNode(uint8_t letter, bool lastSibling, bool endOfWord, uint32_t child) {
    return (uint32_t(letter) << 24) | (lastSibling ? 0x00800000u : 0) | (endOfWord ? 0x00400000u : 0) |
           (child & 0x003FFFFFu);
}

// One open main dictionary.
class TDCTFile : public TLinkedListNode {
public:
    // Opens the file and reads block 0: EFOpenError "Dictionary not found : " + path when it
    // does not exist, TEDictionaryCorrupt "Dictionary Corrupt." when the magic differs.
    explicit TDCTFile(const std::string& path);
    ~TDCTFile() override;
    TDCTFile(const TDCTFile&) = delete;
    TDCTFile& operator=(const TDCTFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    int64_t FileSize() const { return fileSize_; }
    // Node words the file holds (node numbers 1..NodeCount exist).
    uint32_t NodeCount() const { return nodeCount_; }
    int32_t CurrentBlock() const { return currentBlock_; }
    // Block reads from the file so far (a look-up within cached blocks costs none).
    uint64_t BlockReads() const { return blockReads_; }

    void ReadDictionaryBlock(int32_t b);
    // Node word n (1-based). A node number the file does not hold means the graph is
    // damaged: TEDictionaryCorrupt.
    uint32_t DictionaryNode(uint32_t n);
    // Scans the sibling group from node n for letter; returns the matching node word or the
    // group's last. A group that runs past the end of the file or longer than one node per
    // byte value is damaged.
    uint32_t FindSibling(uint32_t n, uint8_t letter);
    // The node number FindSibling stopped at (for walks that go on to the next sibling).
    uint32_t FindSiblingIndex(uint32_t n, uint8_t letter);
    bool ContainsWord(const std::string& word);

    // Raises the "damaged dictionary" error of this file.
    [[noreturn]] void Damaged(const std::string& what) const;

private:
    const uint8_t* BlockData(int32_t b);
    std::string fileName_;
    std::FILE* file_ = nullptr;
    int64_t fileSize_ = 0;
    uint32_t nodeCount_ = 0;
    std::array<uint8_t, DctHeaderSize> header_{};
    int32_t currentBlock_ = -1;
    uint64_t blockReads_ = 0;
    // Recently read blocks, by block number modulo the slot count, so that look-ups that
    // wander between the top of the graph and its leaves do not reread the same blocks.
    struct Slot {
        int32_t block = -1;
        std::array<uint8_t, DctBlockSize> bytes{};
    };
    std::vector<Slot> cache_;
    const uint8_t* current_ = nullptr;
};

// A word list as the user dictionary and the exclusion list keep it: the lines as written,
// sorted and compared in their look-up form (so "Kiwi" and "kiwi", accented capitals and
// their small letters, are one word), duplicates ignored.
class TWordList : public fw::TStringList {
public:
    TWordList();
    int CompareStrings(const std::string& s1, const std::string& s2) const override;
};

// The process's dictionary: main files, user words, exclusions.
class TDictionary {
public:
    // At most one exists at a time: a second shows "Programmer Error. Only one dictionary"
    // CR "object can be initialized at once." and raises TEDictionaryInUse.
    TDictionary();
    ~TDictionary();
    TDictionary(const TDictionary&) = delete;
    TDictionary& operator=(const TDictionary&) = delete;
    static bool Exists();

    bool Open() const { return open_; }
    // True when a file of that name is already open or the file opens; false when it does
    // not exist; a damaged file raises.
    bool AddDictionaryFile(const std::string& path);
    // Reads the user's words. A name without a folder is the program folder's file of that
    // name (read from beside the main dictionary while the program folder has none; saves go
    // to the program folder). False when the file is not there, or when it holds a letter the
    // dictionary's letters have no place for (UserFileRefusal says which line, until the next
    // open): its words are then not taken, and saves write nothing while the refusal stands.
    bool OpenUserDictionary(const std::string& name);
    const std::string& UserFileRefusal() const { return userFileRefusal_; }
    // Writes the user's words back (merging a file changed meanwhile) atomically; raises
    // EFCreateError when the file cannot be written (the old file stays).
    void SaveUserDictionary();
    // The list as named, or else the file of its name found by FindWordListFile. False when
    // the list is not there or is refused as the user's words are (ExclusionRefusal, until the
    // next load).
    bool LoadExclusionList(const std::string& name);
    const std::string& ExclusionRefusal() const { return exclusionRefusal_; }
    bool CheckWord(const std::string& word);
    bool AddUserWord(const std::string& word);
    void CloseDictionaries();
    int64_t CurrentUserFileSize() const;

    const std::string& UserFileName() const { return userFileName_; }
    fw::TStringList& UserWords() { return userWords_; }
    const fw::TStringList* Exclusions() const { return exclusions_.get(); }
    bool Changed() const { return changed_; }
    TLinkedList& Files() { return files_; }
    TDCTFile* FirstFile() const { return static_cast<TDCTFile*>(files_.Head()); }
    // The folder of the first main dictionary, ending in "/"; empty while none is open.
    std::string DictionaryFolder() const;

    // The folder the system reports as the Windows folder, for "CUSTOM.DIC" below
    // "MSAPPS/PROOF/"; empty (none) unless set.
    static void SetWindowsDirectory(const std::string& dir);
    static std::string WindowsDirectory();

    // The form words take for look-up: letters folded to lower case, cut to 50 characters.
    static std::string LookupForm(const std::string& word);

private:
    bool open_ = false;
    TLinkedList files_;
    std::string userFileName_;
    TWordList userWords_;
    std::unique_ptr<TWordList> exclusions_;
    int64_t userFileSize_ = 0;
    std::string userFileRefusal_, exclusionRefusal_;
    bool changed_ = false;
};

// Where a word list of the teacher's named without a folder (the user dictionary, the exclusion
// and auto-correct lists) is read: the program folder's file of that name, where the teacher's
// settings and documents live, or, while it has none, the one in dictionaryFolder beside the
// main dictionary, where older runs kept the lists and where lists shipped with the program
// lie. Empty when neither exists.
std::string FindWordListFile(const std::string& name, const std::string& dictionaryFolder);

// Makes list a sorted word list that ignores duplicates and letter case (user words,
// exclusions, skipped words).
void MakeWordList(fw::TStringList& list);

// The one dictionary of the process, shared by the check components: each component that
// opened it holds a reference, and it is freed (saving the user's words) when the last
// holder lets go, so one component going away never pulls it from under another.
TDictionary* SharedDictionary();
TDictionary& AcquireSharedDictionary(const void* holder);
void ReleaseSharedDictionary(const void* holder);
bool HoldsSharedDictionary(const void* holder);

}  // namespace spell
