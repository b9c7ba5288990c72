// Main dictionary files, the user dictionary and the exclusion list.
#include "spell/dictionary.h"

#include <algorithm>
#include <cstring>

#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/program_folder.h"
#include "framework/core/streams.h"
#include "framework/core/text_codec.h"
#include "spell/oem_text.h"

namespace spell {

const char DctMagic[] = "Lettergraph dictionary file, revision 1996.";

namespace {

// Blocks kept in memory: up to 512 KB, enough for a whole English dictionary; larger files
// are read block by block as before.
constexpr size_t MaxCacheSlots = 1024;
// A sibling group holds at most one node per letter byte.
constexpr uint32_t MaxGroupLength = 256;

bool dictionaryExists = false;
std::string windowsDirectory;

// The lines of a text file as they are written, empty lines left out. A word list another
// program saved as UTF-8 comes in as the dictionary's letters; one holding a letter they have
// no place for gives no word, and refusal says which line holds it.
bool ReadWordFile(const std::string& path, fw::TStringList& into, std::string& refusal) {
    if (!fw::FileExists(path)) return false;
    std::string bytes;
    if (!fw::ReadFileBytes(path, bytes)) throw fw::EFOpenError("Cannot open file \"" + path + "\"");
    const fw::TOutsideText text = fw::ReadOutsideText(bytes, fw::TTextCodePage::tcpCp437);
    if (!text.Taken) {
        refusal = fw::OutsideTextRefusal(text, path);
        return false;
    }
    fw::TStringList lines;
    lines.SetText(text.Text);
    into.BeginUpdate();
    for (int i = 0; i < lines.Count(); ++i)
        if (!lines[i].empty()) into.Add(lines[i]);
    into.EndUpdate();
    return true;
}

}  // namespace

std::string FindWordListFile(const std::string& name, const std::string& dictionaryFolder) {
    const std::string own = fw::ProgramFolder() + name;
    if (fw::FileExists(own)) return own;
    if (!dictionaryFolder.empty()) {
        const std::string beside = fw::IncludeTrailingPathDelimiter(dictionaryFolder) + name;
        if (fw::FileExists(beside)) return beside;
    }
    return {};
}

void MakeWordList(fw::TStringList& list) {
    list.SetCaseSensitive(false);
    list.SetDuplicates(fw::TDuplicates::dupIgnore);
    list.SetSorted(true);
}

TWordList::TWordList() { MakeWordList(*this); }

int TWordList::CompareStrings(const std::string& s1, const std::string& s2) const {
    return fw::AnsiCompareText(TDictionary::LookupForm(s1), TDictionary::LookupForm(s2));
}

// ---------------------------------------------------------------- TDCTFile

TDCTFile::TDCTFile(const std::string& path) : fileName_(path) {
    if (!fw::FileExists(path)) throw fw::EFOpenError("Dictionary not found : " + path);
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw fw::EFOpenError("Dictionary not found : " + path);
    fileSize_ = fw::FileSize(path);
    const size_t got = std::fread(header_.data(), 1, header_.size(), file_);
    char magic[DctMagicSize] = {};
    std::memcpy(magic, DctMagic, std::strlen(DctMagic));
    if (got != header_.size() || std::memcmp(header_.data() + DctMagicOffset, magic, DctMagicSize) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        throw TEDictionaryCorrupt("Dictionary Corrupt.");
    }
    const int64_t nodes = fileSize_ > DctHeaderSize ? (fileSize_ - DctHeaderSize) / 4 : 0;
    nodeCount_ = static_cast<uint32_t>(nodes > DctMaxNodes ? DctMaxNodes : nodes);
    const size_t blocks = (size_t(nodeCount_) + DctNodesPerBlock - 1) / DctNodesPerBlock;
    cache_.resize(blocks == 0 ? 1 : blocks < MaxCacheSlots ? blocks : MaxCacheSlots);
    if (nodeCount_ > 0) ReadDictionaryBlock(0);
}

TDCTFile::~TDCTFile() {
    if (file_) std::fclose(file_);
}

void TDCTFile::Damaged(const std::string& what) const {
    throw TEDictionaryCorrupt("Damaged dictionary " + fileName_ + ": " + what + ".");
}

const uint8_t* TDCTFile::BlockData(int32_t b) {
    Slot& slot = cache_[static_cast<size_t>(b) % cache_.size()];
    if (slot.block != b) {
        slot.bytes.fill(0);
        const long offset = DctHeaderSize + long(DctBlockSize) * b;
        if (std::fseek(file_, offset, SEEK_SET) != 0)
            throw fw::EInOutError("I/O error reading " + fileName_);
        std::fread(slot.bytes.data(), 1, DctBlockSize, file_);
        if (std::ferror(file_)) {
            std::clearerr(file_);
            slot.block = -1;
            throw fw::EInOutError("I/O error reading " + fileName_);
        }
        slot.block = b;
        ++blockReads_;
    }
    return slot.bytes.data();
}

void TDCTFile::ReadDictionaryBlock(int32_t b) {
    current_ = BlockData(b);
    currentBlock_ = b;
}

uint32_t TDCTFile::DictionaryNode(uint32_t n) {
    if (n == 0 || n > nodeCount_) Damaged("node " + std::to_string(n) + " lies past the end of the file");
    const int32_t block = static_cast<int32_t>((n - 1) / DctNodesPerBlock);
    const uint32_t index = (n - 1) % DctNodesPerBlock;
    if (block != currentBlock_) ReadDictionaryBlock(block);
    const uint8_t* p = current_ + index * 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t TDCTFile::FindSiblingIndex(uint32_t n, uint8_t letter) {
    for (uint32_t steps = 0;; ++steps) {
        if (steps >= MaxGroupLength) Damaged("a sibling group does not end");
        const uint32_t node = DictionaryNode(n);
        if (NodeLetter(node) == letter || IsLastSibling(node)) return n;
        ++n;
    }
}

uint32_t TDCTFile::FindSibling(uint32_t n, uint8_t letter) { return DictionaryNode(FindSiblingIndex(n, letter)); }

bool TDCTFile::ContainsWord(const std::string& word) {
    const size_t len = word.size() < MaxWordLength ? word.size() : MaxWordLength;
    if (len == 0) return false;
    uint32_t n = 1;
    size_t i = 0;
    while (n != 0 && i < len) {
        const uint8_t letter = fw::Byte(word[i]);
        const uint32_t node = FindSibling(n, letter);
        if (NodeLetter(node) != letter) return false;
        if (++i == len) return IsEndOfWord(node);
        n = ChildIndex(node);
    }
    return false;
}

// ---------------------------------------------------------------- TDictionary

TDictionary::TDictionary() {
    if (dictionaryExists) {
        fw::MessageBox("Programmer Error. Only one dictionary\robject can be initialized at once.", "Error",
                       fw::MB_OK | fw::MB_ICONERROR);
        throw TEDictionaryInUse("Multiple Dictionaries not supported.");
    }
    dictionaryExists = true;
}

TDictionary::~TDictionary() {
    try {
        CloseDictionaries();
    } catch (const fw::Exception&) {
        // A user dictionary that cannot be written keeps its old file; nothing to add here.
    }
    dictionaryExists = false;
}

bool TDictionary::Exists() { return dictionaryExists; }

void TDictionary::SetWindowsDirectory(const std::string& dir) { windowsDirectory = dir; }
std::string TDictionary::WindowsDirectory() { return windowsDirectory; }

std::string TDictionary::LookupForm(const std::string& word) {
    return OemLowerCase(std::string_view(word).substr(0, MaxWordLength));
}

bool TDictionary::AddDictionaryFile(const std::string& path) {
    const std::string name = fw::UpperCase(fw::ExtractFileName(path));
    for (auto* n = files_.Head(); n; n = n->next)
        if (fw::UpperCase(fw::ExtractFileName(static_cast<TDCTFile*>(n)->FileName())) == name) return true;
    if (!fw::FileExists(path)) return false;
    files_.Append(new TDCTFile(path));
    open_ = true;
    return true;
}

std::string TDictionary::DictionaryFolder() const {
    return FirstFile() ? fw::ExtractFilePath(FirstFile()->FileName()) : std::string();
}

bool TDictionary::OpenUserDictionary(const std::string& name) {
    // A refusal belongs to the file it was read from: whatever this name holds is judged anew.
    userFileRefusal_.clear();
    std::string path, source;
    if (name == "CUSTOM.DIC" && !windowsDirectory.empty()) {
        const std::string proof = fw::IncludeTrailingPathDelimiter(windowsDirectory) + "MSAPPS/PROOF/" + name;
        if (fw::FileExists(proof)) path = source = proof;
    }
    if (path.empty() && !fw::ExtractFilePath(name).empty()) path = source = name;
    if (path.empty()) {
        // The teacher's own words are kept in the program folder. A list that an older run
        // kept beside the main dictionary is read while the program folder has none; the next
        // save writes the program folder's.
        path = fw::ProgramFolder() + name;
        source = FindWordListFile(name, DictionaryFolder());
    }
    userFileName_ = path;
    if (source.empty() || !fw::FileExists(source)) {
        userFileSize_ = 0;
        return false;
    }
    // The size of the file the next save writes, as it was when read (none yet when the words
    // came from beside the dictionary), so the save merges what someone else wrote there since.
    userFileSize_ = source == path ? fw::FileSize(path) : 0;
    userWords_.Clear();
    return ReadWordFile(source, userWords_, userFileRefusal_);
}

int64_t TDictionary::CurrentUserFileSize() const {
    const int64_t size = userFileName_.empty() ? -1 : fw::FileSize(userFileName_);
    return size < 0 ? 0 : size;
}

void TDictionary::SaveUserDictionary() {
    if (userFileName_.empty()) return;
    // Nothing to keep and no file yet: no empty file is created.
    if (userWords_.Count() == 0 && !fw::FileExists(userFileName_)) {
        changed_ = false;
        return;
    }
    // A file that could not be read is the teacher's: it is not written over.
    if (!userFileRefusal_.empty()) {
        changed_ = false;
        return;
    }
    if (CurrentUserFileSize() != userFileSize_) {
        std::string refusal;
        if (!ReadWordFile(userFileName_, userWords_, refusal) && !refusal.empty()) {
            changed_ = false;
            return;
        }
    }
    // TStringList writes through the atomic writer with CR LF after every line.
    userWords_.SaveToFile(userFileName_);
    changed_ = false;
}

bool TDictionary::LoadExclusionList(const std::string& name) {
    exclusions_.reset();
    // A refusal belongs to the list it was read from.
    exclusionRefusal_.clear();
    if (name.empty()) return false;
    std::string path = name;
    if (!fw::FileExists(path)) path = FindWordListFile(fw::ExtractFileName(name), DictionaryFolder());
    if (path.empty()) return false;
    auto list = std::make_unique<TWordList>();
    if (!ReadWordFile(path, *list, exclusionRefusal_)) return false;
    exclusions_ = std::move(list);
    return true;
}

bool TDictionary::CheckWord(const std::string& word) {
    const std::string whole = LookupForm(word);
    std::string w = whole;
    if (w.size() >= 2 && w.compare(w.size() - 2, 2, "'s") == 0) w.resize(w.size() - 2);
    if (exclusions_ && exclusions_->IndexOf(w) >= 0) return false;
    // A word the teacher added is kept as it was typed, a trailing "'s" included, so it is
    // looked for whole as well as without its "'s".
    if (userWords_.IndexOf(w) >= 0 || (whole != w && userWords_.IndexOf(whole) >= 0)) return true;
    for (auto* n = files_.Head(); n; n = n->next)
        if (static_cast<TDCTFile*>(n)->ContainsWord(w)) return true;
    return false;
}

bool TDictionary::AddUserWord(const std::string& word) {
    if (CheckWord(word)) return false;
    // Only the letters A-Z are lower-cased in the stored word.
    const std::string w = fw::LowerCase(word.substr(0, MaxWordLength));
    if (w.empty()) return false;
    userWords_.Add(w);
    changed_ = true;
    return true;
}

void TDictionary::CloseDictionaries() {
    if (changed_) SaveUserDictionary();
    files_.Clear();
    open_ = false;
}

// ---------------------------------------------------------------- the shared dictionary

namespace {
std::unique_ptr<TDictionary> shared;
std::vector<const void*> holders;
}  // namespace

TDictionary* SharedDictionary() { return shared.get(); }

TDictionary& AcquireSharedDictionary(const void* holder) {
    if (!shared) shared = std::make_unique<TDictionary>();
    if (!HoldsSharedDictionary(holder)) holders.push_back(holder);
    return *shared;
}

void ReleaseSharedDictionary(const void* holder) {
    std::erase(holders, holder);
    if (holders.empty()) shared.reset();
}

bool HoldsSharedDictionary(const void* holder) {
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
}

}  // namespace spell
