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
#include <unordered_map>
#include <vector>

namespace data {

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

    // The whole store in file form (what UpdateFile writes).
    std::string FileText() const;
    // Replaces the contents with the parsed text (the loading rules of the file format).
    void LoadFromText(const std::string& bytes);
    int SectionCount() const { return static_cast<int>(liveSections_); }
    // The number of lines held in all sections (what a reader may trust a file to contain).
    int64_t LineCount() const;
    // Drops the selections' arrays (SaveAndFree does so before freeing).
    void ClearSelections();

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
        size_t slot = 0;              // place in sections_
        Section* nextSame = nullptr;  // the next section of the same name, in file order
        // Upper-cased key -> first line holding it, built on the first keyed lookup of a large
        // section and kept up to date as keys are added, so reading or writing every key of a
        // section is linear whether or not a section is selected.
        std::unordered_map<std::string, int> keyIndex;
        bool keysIndexed = false;
    };
    Section* FindSection(const std::string& name) const;
    Section& AppendSection(const std::string& name);
    // The first line whose key equals key (case-insensitively), or -1.
    int FindKey(Section& section, const std::string& key);
    void KeyAdded(Section& section);
    void CompactSections();
    void DropWriteSelection();

    // Erased sections leave empty entries here until enough of them are collected to compact.
    std::vector<std::unique_ptr<Section>> sections_;
    size_t liveSections_ = 0;
    // First section of each upper-cased name, so finding a section is not a linear search.
    std::unordered_map<std::string, Section*> sectionIndex_;

    std::string readName_;
    bool readPresent_ = false;
    int32_t readCount_ = 0;
    std::vector<std::string> readKeys_;
    std::vector<std::string> readValues_;
    std::unordered_map<std::string, int> readFirst_;  // exact key -> first position

    std::string writeName_;
    Section* writeSection_ = nullptr;
    int32_t writeCount_ = 0;
    std::vector<std::string> writeKeys_;
    std::unordered_map<std::string, int> writeFirst_;  // exact key -> first position
};

class TMemIniFile2 : public TMemIniFile {
public:
    using TMemIniFile::TMemIniFile;
    // Resolves a bare name into the program folder, creates a missing file empty (saying
    // "Could not access file: [name]" when it still cannot be had) and loads it.
    static std::unique_ptr<TMemIniFile2> Create(const std::string& name);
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
