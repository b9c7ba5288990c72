#pragma once
// Command tables: keys (one key, or a two-key chord) translated into command codes through a
// list of named tables searched in order. The processor comes with three built-in tables
// ("Default", "WordStar", "Grid"), stores only the differences from them in a form, and loads
// and saves single tables as text files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/widgets/messages.h"

namespace fw {
class TFiler;
class TReader;
class TWriter;
}  // namespace fw

namespace controls {

// Command codes.
enum : uint16_t {
    ccNone = 0, ccBack = 1, ccBotOfPage = 2, ccBotRightCell = 3, ccCompleteDate = 4, ccCompleteTime = 5,
    ccCopy = 6, ccCtrlChar = 7, ccCut = 8, ccDec = 9, ccDel = 10, ccDelBol = 11, ccDelEol = 12, ccDelLine = 13,
    ccDelWord = 14, ccDown = 15, ccEnd = 16, ccExtendDown = 17, ccExtendEnd = 18, ccExtendHome = 19,
    ccExtendLeft = 20, ccExtendPgDn = 21, ccExtendPgUp = 22, ccExtendRight = 23, ccExtendUp = 24,
    ccExtBotOfPage = 25, ccExtFirstPage = 26, ccExtLastPage = 27, ccExtTopOfPage = 28, ccExtWordLeft = 29,
    ccExtWordRight = 30, ccFirstPage = 31, ccGotoMarker0 = 32, ccGotoMarker9 = 41, ccHome = 42, ccInc = 43,
    ccIns = 44, ccLastPage = 45, ccLeft = 46, ccNewLine = 47, ccNextPage = 48, ccPageLeft = 49,
    ccPageRight = 50, ccPaste = 51, ccPrevPage = 52, ccRedo = 53, ccRestore = 54, ccRight = 55,
    ccScrollDown = 56, ccScrollUp = 57, ccSetMarker0 = 58, ccSetMarker9 = 67, ccTab = 68, ccTableEdit = 69,
    ccTopLeftCell = 70, ccTopOfPage = 71, ccUndo = 72, ccUp = 73, ccWordLeft = 74, ccWordRight = 75,
    ccLastNamed = 75,
    ccPassKey = 252, ccBrokenSequence = 254, ccPending = 255, ccUserFirst = 256,
};

// Shift flags of an entry.
enum : uint8_t { ssfShift = 2, ssfCtrl = 4, ssfAlt = 8, ssfAnyOrCtrl = 0x80 };

// The name of command code n (0..75), e.g. "ccLeft"; "Unknown" for other codes.
std::string CommandName(uint16_t code);

struct TUiCommandEntry {
    uint8_t Key1 = 0;
    uint8_t Shift1 = 0;
    uint8_t Key2 = 0;
    uint8_t Shift2 = 0;
    uint16_t Command = 0;
    // The four key bytes read as one little-endian number (key 1 in the low byte).
    uint32_t KeyValue() const {
        return static_cast<uint32_t>(Key1) | (static_cast<uint32_t>(Shift1) << 8) |
               (static_cast<uint32_t>(Key2) << 16) | (static_cast<uint32_t>(Shift2) << 24);
    }
    static TUiCommandEntry FromKeyValue(uint32_t keys, uint16_t command) {
        return {static_cast<uint8_t>(keys), static_cast<uint8_t>(keys >> 8), static_cast<uint8_t>(keys >> 16),
                static_cast<uint8_t>(keys >> 24), command};
    }
    friend bool operator==(const TUiCommandEntry&, const TUiCommandEntry&) = default;
};

class TUiCommandTable : public fw::TPersistent {
public:
    TUiCommandTable();
    std::string ClassName() const override { return "TUiCommandTable"; }

    bool Active() const { return active_; }
    void SetActive(bool v) { active_ = v; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }

    int Count() const { return static_cast<int>(entries_.size()); }
    // Index errors raise fw::EListError.
    TUiCommandEntry GetEntry(int index) const;
    int AppendEntry(const TUiCommandEntry& e);
    void InsertEntry(int index, const TUiCommandEntry& e);
    void ReplaceEntry(int index, const TUiCommandEntry& e);
    void DeleteEntry(int index);
    void ClearEntries() { entries_.clear(); }
    // Index of the first entry with the same key value, or -1; the command is not compared.
    int FindKeys(const TUiCommandEntry& e) const;

    // One table per text file: the name line, then per entry five right-aligned numbers
    // (widths 4, 4, 4, 4, 6). Loading rejects numbers that do not fit their field with
    // fw::EInOutError and leaves the table as it was.
    void LoadFromTextFile(const std::string& fileName);
    void SaveToTextFile(const std::string& fileName) const;

    const std::vector<TUiCommandEntry>& Entries() const { return entries_; }

private:
    void CheckIndex(int index, bool allowEnd) const;
    bool active_ = true;
    std::vector<TUiCommandEntry> entries_;
    std::string name_;
};

class TUiCommandProcessor : public fw::TPersistent {
public:
    TUiCommandProcessor();
    ~TUiCommandProcessor() override;
    std::string ClassName() const override { return "TUiCommandProcessor"; }

    int TableCount() const { return static_cast<int>(tables_.size()); }
    TUiCommandTable* Table(int index) const;

    // Names the table uniquely and takes it over; returns its index.
    int AddTable(std::unique_ptr<TUiCommandTable> table);
    int CreateTable(const std::string& name, bool active);
    TUiCommandTable* FindTable(const std::string& name) const;
    // ETableNotFound for an unknown table, EDuplicateCommand for a key value it holds.
    void AddEntryToTable(const std::string& tableName, const TUiCommandEntry& entry);
    void ClearTables();

    // The command for a key-down message, with the shift state of this moment.
    uint16_t Translate(const fw::TMessage& message);
    // The same with the key and shift flags (Ctrl 4, Shift 2, Alt 8) given.
    uint16_t TranslateKey(uint8_t key, uint8_t flags);
    void ResetState();

    // Creates a table from the text file and adds it; returns its index.
    virtual int LoadTable(const std::string& fileName);
    // Writes the named table to the text file; nothing when no table has that name.
    virtual void SaveTable(const std::string& tableName, const std::string& fileName);

    // The stored form: "TableList".
    void DefineProperties(fw::TFiler& filer);
    void WriteTableList(fw::TWriter& writer);
    void ReadTableList(fw::TReader& reader);

    // The built-in entries of a table name ("Default", "WordStar", "Grid", case ignored);
    // nullptr for any other name.
    static const std::vector<TUiCommandEntry>* BuiltInEntries(const std::string& name);

private:
    uint16_t TranslateUsing(const TUiCommandTable& table, uint8_t key, uint8_t flags);
    std::vector<std::unique_ptr<TUiCommandTable>> tables_;
    uint8_t state_ = 0;
    uint8_t savedKey_ = 0;
    uint8_t savedShift_ = 0;
};

}  // namespace controls
