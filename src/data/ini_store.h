#pragma once
// The INI store every settings and document file goes through: the whole file is read into
// memory, changed there and written back as a whole (atomically) on request. TMemIniFile keeps
// one read selection (a snapshot of one section's keys and values, searched by exact key) and
// one write selection (one section's key list beside its lines) for long runs of reads or
// writes inside one section. TMemIniFile2 adds the program's rules: bare names live in the
// program folder, missing files are created empty, and SaveAndFree keeps two backup copies
// while it writes the setup file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/ini_index.h"

namespace data {

// How a last line that no line break ends is read. The program ends every line it writes, so
// in its own files such a line was cut (llCut: its value is lost, and the text is damaged); a
// file another program wrote (an installer's lists, the tests it installs) often just ends
// without one (llWhole: the line is read as it stands).
enum class TLastLine { llCut, llWhole };

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) = 0;
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
    virtual void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    virtual bool ReadBool(const std::string& section, const std::string& key, bool def);
    virtual void WriteBool(const std::string& section, const std::string& key, bool value);
    // Dates and times are TDateTime values (days since 1899-12-30, time as the fraction),
    // written in the United States forms "M/d/yyyy" and "hh:mm:ss".
    virtual double ReadDate(const std::string& section, const std::string& key, double def);
    virtual double ReadDateTime(const std::string& section, const std::string& key, double def);
    virtual double ReadFloat(const std::string& section, const std::string& key, double def);
    virtual double ReadTime(const std::string& section, const std::string& key, double def);
    virtual void WriteDate(const std::string& section, const std::string& key, double value);
    virtual void WriteDateTime(const std::string& section, const std::string& key, double value);
    virtual void WriteFloat(const std::string& section, const std::string& key, double value);
    virtual void WriteTime(const std::string& section, const std::string& key, double value);
    virtual void ReadSection(const std::string& section, std::vector<std::string>& list) = 0;
    virtual void ReadSections(std::vector<std::string>& list) = 0;
    virtual void ReadSectionValues(const std::string& section, std::vector<std::string>& list) = 0;
    virtual void EraseSection(const std::string& section) = 0;
    virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
    // Writes the whole store to its file; raises fw::EWriteError (the old file kept) on failure.
    virtual void UpdateFile() = 0;

private:
    std::string fileName_;
};

class TMemIniFile : public TCustomIniFile {
public:
    // Loads the file when the name is not empty and the file exists; raises fw::EFOpenError
    // when it exists but cannot be read.
    explicit TMemIniFile(const std::string& fileName);
    ~TMemIniFile() override;

    // Section names, keys and values are taken without NUL bytes, written and looked up alike:
    // a NUL is the one byte a file cannot hold.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    void ReadSection(const std::string& section, std::vector<std::string>& list) override;
    void ReadSections(std::vector<std::string>& list) override;
    void ReadSectionValues(const std::string& section, std::vector<std::string>& list) override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& key) override;
    void UpdateFile() override;

    void SelectReadSection(const std::string& name);
    void SelectWriteSection(const std::string& name);

    bool HasSection(std::string_view name) const;
    // The names of the sections the store holds more than once (a file joined by hand, or a
    // text that repeats a section by design), each once, as its first section spells it.
    std::vector<std::string> RepeatedSections() const;
    // Makes the sections of that name one, in the place of the first: each key the first does
    // not hold is added to it with its value in the first later section that holds it.
    void JoinRepeatedSection(std::string_view name);

    // The whole store in file form (what UpdateFile writes).
    std::string FileText() const;
    // Replaces the contents with the parsed text (the loading rules of the file format). Text
    // saved as Unicode is read in its characters. Every control byte but NUL is text and read
    // byte for byte; a line holding a NUL is read without its value (or left out when the NUL
    // spoils its key or section name), and the lines after it are read as usual. Stray control
    // bytes around a section line's brackets do not keep its section from opening.
    void LoadFromText(const std::string& raw, TLastLine lastLine = TLastLine::llCut);
    // What was wrong with the text last loaded, in the teacher's words (TextDamageWords: saved
    // as Unicode, a NUL or stray bytes around a section line, cut inside its last line); empty
    // when it was sound or nothing was loaded.
    const std::string& TextDamage() const { return textDamage_; }
    // The text last loaded held nothing but blanks and line breaks (an empty file); true when
    // nothing was loaded.
    bool LoadedBlank() const { return blank_; }
    int SectionCount() const { return static_cast<int>(liveSections_); }
    // The number of lines held in all sections (what a reader may trust a file to contain).
    int64_t LineCount() const;
    // Drops the selections' arrays (SaveAndFree does so before freeing).
    void ClearSelections();

private:
    static constexpr uint32_t kNoSection = UINT32_MAX;
    static constexpr uint32_t kNoKey = 0x7FFFFFFF;
    // One line of a section: where its bytes lie in the section's text, the length of its key
    // (the text before the first "="; kNoKey for a line without "=") and, while the section's
    // keys are indexed, whether it is the first line of its key.
    struct Line {
        uint32_t off;
        uint32_t len;
        uint32_t keyLen : 31;
        uint32_t first : 1;
    };
    // Case-free key -> first line holding it, built on the first keyed lookup of a large
    // section and kept up to date as lines are added, so reading or writing every key of a
    // section is linear whether or not a section is selected. The line after the last one
    // found is tried first: a run of reads in file order then walks the lines in order.
    struct KeyIndex {
        ItemIndex table;
        uint32_t next = 0;
    };
    // A section keeps its name and all its lines in one text, so a section of one short line
    // costs no allocation beyond its line list. A replaced or deleted line leaves its old bytes
    // behind until they are half the text, when the text is packed again.
    struct Section {
        std::string text;
        std::vector<Line> lines;
        std::unique_ptr<KeyIndex> keys;
        uint32_t garbage = 0;  // bytes of text no line refers to
        uint32_t nameLen = 0;
        uint32_t nameHash = 0;
        uint32_t nextSame = kNoSection;  // the next section of the same name, in file order
        uint32_t lastSame = kNoSection;  // in the first of a name: the last of that name
        bool live = true;

        std::string_view Name() const { return {text.data(), nameLen}; }
        std::string_view LineText(size_t i) const { return {text.data() + lines[i].off, lines[i].len}; }
        // The key of a line; empty for a line without "=".
        std::string_view Key(size_t i) const {
            return lines[i].keyLen == kNoKey ? std::string_view() : std::string_view(text.data() + lines[i].off, lines[i].keyLen);
        }
    };
    uint32_t FindSection(std::string_view name) const;
    // The slot of the section's name in sectionIndex_, kNoSection when it is not there.
    uint32_t FindSectionSlot(std::string_view name, uint32_t hash) const;
    uint32_t AppendSection(std::string_view name);
    // The first line whose key equals key (case-insensitively), or -1.
    int FindKey(Section& section, std::string_view key);
    void BuildKeyIndex(Section& section);
    void DropKeyIndex(Section& section);
    // Appends key "=" value to the section and indexes it; selected when it comes through the
    // write selection (which then records the key as the caller spells it).
    // knownNew when the line's key was just looked up and not found.
    void AppendLine(uint32_t sectionNo, std::string_view key, std::string_view value, bool selected, bool knownNew);
    // Records a line's key in the write selection when the line is in the selected section.
    void NoteWriteKey(uint32_t sectionNo, uint32_t line, std::string_view key);
    void ReplaceLine(Section& section, size_t line, std::string_view key, std::string_view value);
    // Empties a section and counts it erased (the index and chains are the caller's).
    void DropSection(uint32_t no);
    // Room for more bytes in the section's text; packs it or refuses what no offset can hold.
    void MakeRoom(Section& section, uint64_t bytes);
    void PackText(Section& section);
    void CompactSections();
    void DropWriteSelection();
    // The write selection's keys from the lines of its section.
    void RebuildWriteKeys();

    // Erased sections stay here, emptied, until enough of them are collected to compact.
    std::vector<Section> sections_;
    size_t liveSections_ = 0;
    // The first section of each name, so finding a section is not a linear search.
    ItemIndex sectionIndex_;

    std::string textDamage_;
    bool blank_ = true;

    std::string readName_;
    bool readPresent_ = false;
    std::vector<std::string> readValues_;
    std::unordered_map<std::string, int> readFirst_;  // exact key -> first position

    std::string writeName_;
    uint32_t writeSection_ = kNoSection;
    std::unordered_map<std::string, int> writeFirst_;  // exact key -> first line
};

class TMemIniFile2 : public TMemIniFile {
public:
    using TMemIniFile::TMemIniFile;
    // Resolves a bare name into the program folder, creates a missing file empty (saying
    // "Could not access file: [name]" when it still cannot be had) and loads it.
    static std::unique_ptr<TMemIniFile2> Create(const std::string& name);
    // Resolves a bare name as Create does and loads the file for reading only: a missing file
    // reads as empty and nothing is created or written.
    static std::unique_ptr<TMemIniFile2> OpenForReading(const std::string& name);
    // Writes the store back to its file (the setup file between its two backup copies) and
    // frees it. When the write fails the exception passes on and the store is kept.
    static void SaveAndFree(std::unique_ptr<TMemIniFile2>& store);
};

// The marker that stands for CR LF inside a stored value.
inline constexpr const char* kLineBreakMarker = "~!~@!a1~";

// CR LF becomes the marker; a lone CR or LF is first made a CR LF pair so no value can break
// a line of the file.
std::string EscapeLineBreaks(const std::string& text);
std::string UnescapeLineBreaks(const std::string& text);
std::string ReadEscapedString(TCustomIniFile& store, const std::string& section, const std::string& key,
                              const std::string& def);
void WriteEscapedString(TCustomIniFile& store, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace data
