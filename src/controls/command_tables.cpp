#include "controls/command_tables.h"

#include <charconv>
#include <cstdio>

#include "controls/ui_support.h"
#include "framework/core/component_stream.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace controls {

namespace {

constexpr uint8_t kBack = 0x08, kTab = 0x09, kEnter = 0x0D, kPgUp = 0x21, kPgDn = 0x22, kEnd = 0x23,
                  kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kIns = 0x2D,
                  kDel = 0x2E, kF2 = 0x71;
constexpr uint8_t C = ssfCtrl, S = ssfShift, A = ssfAlt, CS = ssfCtrl | ssfShift;

TUiCommandEntry K(uint8_t key, uint8_t shift, uint16_t cmd) { return {key, shift, 0, 0, cmd}; }
TUiCommandEntry K2(uint8_t key2, uint16_t cmd, uint8_t key1) { return {key1, C, key2, ssfAnyOrCtrl, cmd}; }

const std::vector<TUiCommandEntry>& DefaultEntries() {
    static const std::vector<TUiCommandEntry> t = [] {
        std::vector<TUiCommandEntry> v = {
            K(kLeft, 0, ccLeft), K(kRight, 0, ccRight), K(kLeft, C, ccWordLeft), K(kRight, C, ccWordRight),
            K(kHome, 0, ccHome), K(kEnd, 0, ccEnd), K(kDel, 0, ccDel), K(kBack, 0, ccBack), K(kBack, S, ccBack),
            K(kPgUp, C, ccTopOfPage), K(kPgDn, C, ccBotOfPage), K(kIns, 0, ccIns), K('Z', C, ccUndo),
            K(kBack, A, ccRestore), K(kUp, 0, ccUp), K(kDown, 0, ccDown), K(kEnter, C, ccNewLine),
            K(kLeft, S, ccExtendLeft), K(kRight, S, ccExtendRight), K(kHome, S, ccExtendHome),
            K(kEnd, S, ccExtendEnd), K(kLeft, CS, ccExtWordLeft), K(kRight, CS, ccExtWordRight),
            K(kPgUp, S, ccExtendPgUp), K(kPgDn, S, ccExtendPgDn), K(kUp, S, ccExtendUp),
            K(kDown, S, ccExtendDown), K(kHome, CS, ccExtFirstPage), K(kEnd, CS, ccExtLastPage),
            K(kPgUp, CS, ccExtTopOfPage), K(kPgDn, CS, ccExtBotOfPage), K(kDel, S, ccCut), K('X', C, ccCut),
            K(kIns, C, ccCopy), K('C', C, ccCopy), K(kIns, S, ccPaste), K('V', C, ccPaste),
            K(kPgUp, 0, ccPrevPage), K(kPgDn, 0, ccNextPage), K(kHome, C, ccFirstPage),
            K(kEnd, C, ccLastPage), K(kTab, 0, ccTab), K(kTab, C, ccTab), K('Z', CS, ccRedo)};
        for (int d = 0; d < 10; ++d) v.push_back(K(static_cast<uint8_t>('0' + d), C, static_cast<uint16_t>(ccGotoMarker0 + d)));
        for (int d = 0; d < 10; ++d) v.push_back(K(static_cast<uint8_t>('0' + d), CS, static_cast<uint16_t>(ccSetMarker0 + d)));
        return v;
    }();
    return t;
}

const std::vector<TUiCommandEntry>& WordStarEntries() {
    static const std::vector<TUiCommandEntry> t = [] {
        std::vector<TUiCommandEntry> v = {
            K('S', C, ccLeft), K('D', C, ccRight), K('E', C, ccUp), K('X', C, ccDown), K('R', C, ccPrevPage),
            K('C', C, ccNextPage), K('W', C, ccScrollUp), K('Z', C, ccScrollDown), K('A', C, ccWordLeft),
            K('F', C, ccWordRight), K2('S', ccHome, 'Q'), K2('D', ccEnd, 'Q'), K('G', C, ccDel),
            K('H', C, ccBack), K('Y', C, ccDelLine), K2('Y', ccDelEol, 'Q'), K('V', C, ccIns),
            K('T', C, ccDelWord), K('P', C, ccCtrlChar), K2('L', ccRestore, 'Q')};
        for (int d = 0; d < 10; ++d) v.push_back(K2(static_cast<uint8_t>('0' + d), static_cast<uint16_t>(ccGotoMarker0 + d), 'Q'));
        for (int d = 0; d < 10; ++d) v.push_back(K2(static_cast<uint8_t>('0' + d), static_cast<uint16_t>(ccSetMarker0 + d), 'K'));
        return v;
    }();
    return t;
}

const std::vector<TUiCommandEntry>& GridEntries() {
    static const std::vector<TUiCommandEntry> t = {
        K(kLeft, 0, ccLeft), K(kRight, 0, ccRight), K(kLeft, C, ccPageLeft), K(kRight, C, ccPageRight),
        K(kHome, 0, ccHome), K(kEnd, 0, ccEnd), K(kDel, 0, ccDel), K(kBack, 0, ccBack), K(kPgDn, C, ccBotOfPage),
        K(kPgUp, C, ccTopOfPage), K(kIns, 0, ccIns), K('Z', C, ccRestore), K(kUp, 0, ccUp), K(kDown, 0, ccDown),
        K(kLeft, S, ccExtendLeft), K(kRight, S, ccExtendRight), K(kHome, S, ccExtendHome), K(kEnd, S, ccExtendEnd),
        K(kLeft, CS, ccExtWordLeft), K(kRight, CS, ccExtWordRight), K(kPgUp, S, ccExtendPgUp),
        K(kPgDn, S, ccExtendPgDn), K(kUp, S, ccExtendUp), K(kDown, S, ccExtendDown), K(kHome, CS, ccExtFirstPage),
        K(kEnd, CS, ccExtLastPage), K(kPgUp, CS, ccExtTopOfPage), K(kPgDn, CS, ccExtBotOfPage), K('X', C, ccCut),
        K('C', C, ccCopy), K('V', C, ccPaste), K(kPgUp, 0, ccPrevPage), K(kHome, C, ccFirstPage),
        K(kPgDn, 0, ccNextPage), K(kEnd, C, ccLastPage), K(kUp, C, ccTopLeftCell), K(kDown, C, ccBotRightCell),
        K(kF2, 0, ccTableEdit)};
    return t;
}

std::string PadNumber(int value, int width) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

bool IsModifierKey(uint8_t key) {
    return key == 0x10 || key == 0x11 || key == 0x12 || key == 0x14 || key == 0x90 || key == 0x91;
}

}  // namespace

std::string CommandName(uint16_t code) {
    if (code > ccLastNamed) return "Unknown";
    return GetLibraryString(static_cast<uint16_t>(uiCommandNameBase + code));
}

// --- table ---

TUiCommandTable::TUiCommandTable() : name_(GetLibraryString(uiUnknownTableName)) {}

void TUiCommandTable::CheckIndex(int index, bool allowEnd) const {
    const int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit) throw fw::EListError(fw::Format("List index out of bounds (%d)", {index}));
}

TUiCommandEntry TUiCommandTable::GetEntry(int index) const {
    CheckIndex(index, false);
    return entries_[static_cast<size_t>(index)];
}

int TUiCommandTable::AppendEntry(const TUiCommandEntry& e) {
    entries_.push_back(e);
    return Count() - 1;
}

void TUiCommandTable::InsertEntry(int index, const TUiCommandEntry& e) {
    CheckIndex(index, true);
    entries_.insert(entries_.begin() + index, e);
}

void TUiCommandTable::ReplaceEntry(int index, const TUiCommandEntry& e) {
    CheckIndex(index, false);
    entries_[static_cast<size_t>(index)] = e;
}

void TUiCommandTable::DeleteEntry(int index) {
    CheckIndex(index, false);
    entries_.erase(entries_.begin() + index);
}

int TUiCommandTable::FindKeys(const TUiCommandEntry& e) const {
    const uint32_t keys = e.KeyValue();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].KeyValue() == keys) return static_cast<int>(i);
    return -1;
}

void TUiCommandTable::LoadFromTextFile(const std::string& fileName) {
    std::string bytes;
    if (!fw::ReadFileBytes(fileName, bytes)) throw fw::EInOutError("Cannot open file \"" + fileName + "\"");
    size_t pos = 0;
    auto nextLine = [&](std::string& line) {
        if (pos >= bytes.size()) return false;
        size_t e = bytes.find('\n', pos);
        if (e == std::string::npos) e = bytes.size();
        line = bytes.substr(pos, e - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = e + 1;
        return true;
    };
    std::string name;
    nextLine(name);
    std::vector<TUiCommandEntry> loaded;
    std::string line;
    int lineNo = 1;
    while (nextLine(line)) {
        ++lineNo;
        std::vector<long long> nums;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
            if (i >= line.size()) break;
            size_t b = i;
            while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ') ++i;
            long long v = 0;
            auto r = std::from_chars(line.data() + b, line.data() + i, v);
            if (r.ec != std::errc() || r.ptr != line.data() + i)
                throw fw::EInOutError(fw::Format("Invalid numeric input in line %d of \"%s\"", {lineNo, fileName}));
            nums.push_back(v);
        }
        if (nums.empty()) continue;
        if (nums.size() != 5)
            throw fw::EInOutError(fw::Format("Line %d of \"%s\" does not hold five numbers", {lineNo, fileName}));
        for (int k = 0; k < 4; ++k)
            if (nums[static_cast<size_t>(k)] < 0 || nums[static_cast<size_t>(k)] > 255)
                throw fw::EInOutError(fw::Format("Key value out of range in line %d of \"%s\"", {lineNo, fileName}));
        if (nums[4] < 0 || nums[4] > 65535)
            throw fw::EInOutError(fw::Format("Command out of range in line %d of \"%s\"", {lineNo, fileName}));
        loaded.push_back({static_cast<uint8_t>(nums[0]), static_cast<uint8_t>(nums[1]), static_cast<uint8_t>(nums[2]),
                          static_cast<uint8_t>(nums[3]), static_cast<uint16_t>(nums[4])});
    }
    name_ = name;
    entries_ = std::move(loaded);
}

void TUiCommandTable::SaveToTextFile(const std::string& fileName) const {
    std::string out = name_ + "\r\n";
    for (const TUiCommandEntry& e : entries_)
        out += PadNumber(e.Key1, 4) + PadNumber(e.Shift1, 4) + PadNumber(e.Key2, 4) + PadNumber(e.Shift2, 4) +
               PadNumber(e.Command, 6) + "\r\n";
    if (!fw::WriteFileAtomic(fileName, out)) throw fw::EInOutError("Cannot write file \"" + fileName + "\"");
}

// --- processor ---

TUiCommandProcessor::TUiCommandProcessor() {
    struct Builtin {
        uint16_t nameId;
        bool active;
        const std::vector<TUiCommandEntry>& entries;
    };
    const Builtin builtins[3] = {{uiDefaultTableName, true, DefaultEntries()},
                                 {uiWordStarTableName, false, WordStarEntries()},
                                 {uiGridTableName, false, GridEntries()}};
    for (const Builtin& b : builtins) {
        const std::string name = GetLibraryString(b.nameId);
        CreateTable(name, b.active);
        for (const TUiCommandEntry& e : b.entries) AddEntryToTable(name, e);
    }
    ResetState();
}

TUiCommandProcessor::~TUiCommandProcessor() = default;

const std::vector<TUiCommandEntry>* TUiCommandProcessor::BuiltInEntries(const std::string& name) {
    const std::string up = fw::UpperCase(name);
    if (up == "DEFAULT") return &DefaultEntries();
    if (up == "WORDSTAR") return &WordStarEntries();
    if (up == "GRID") return &GridEntries();
    return nullptr;
}

TUiCommandTable* TUiCommandProcessor::Table(int index) const {
    if (index < 0 || index >= TableCount()) throw ETableNotFound();
    return tables_[static_cast<size_t>(index)].get();
}

int TUiCommandProcessor::AddTable(std::unique_ptr<TUiCommandTable> table) {
    std::string base = table->Name();
    while (base.size() > 1 && base.back() >= '0' && base.back() <= '9') base.pop_back();
    std::string candidate = base;
    int n = 0;
    while (FindTable(candidate) != nullptr) {
        ++n;
        candidate = base + fw::IntToStr(n);
    }
    if (n > 0) table->SetName(candidate);
    tables_.push_back(std::move(table));
    return TableCount() - 1;
}

int TUiCommandProcessor::CreateTable(const std::string& name, bool active) {
    auto t = std::make_unique<TUiCommandTable>();
    t->SetName(name);
    t->SetActive(active);
    return AddTable(std::move(t));
}

TUiCommandTable* TUiCommandProcessor::FindTable(const std::string& name) const {
    const std::string up = fw::UpperCase(name);
    for (const auto& t : tables_)
        if (fw::UpperCase(t->Name()) == up) return t.get();
    return nullptr;
}

void TUiCommandProcessor::AddEntryToTable(const std::string& tableName, const TUiCommandEntry& entry) {
    TUiCommandTable* t = FindTable(tableName);
    if (!t) throw ETableNotFound();
    if (t->FindKeys(entry) >= 0) throw EDuplicateCommand();
    t->AppendEntry(entry);
}

void TUiCommandProcessor::ClearTables() { tables_.clear(); }

void TUiCommandProcessor::ResetState() {
    state_ = 0;
    savedKey_ = 0;
    savedShift_ = 0;
}

uint16_t TUiCommandProcessor::Translate(const fw::TMessage& message) {
    return TranslateKey(static_cast<uint8_t>(message.WParam & 0xFF), ShiftFlagsNow());
}

uint16_t TUiCommandProcessor::TranslateKey(uint8_t key, uint8_t flags) {
    if (IsModifierKey(key)) return state_ == 1 ? ccPending : ccPassKey;
    if (state_ == 2) {
        state_ = 0;
        return ccPassKey;
    }
    for (const auto& t : tables_) {
        if (!t->Active()) continue;
        uint16_t code = TranslateUsing(*t, key, flags);
        if (code != 0) return code;
    }
    uint16_t result = state_ == 1 ? ccBrokenSequence : ccPassKey;
    state_ = 0;
    return result;
}

uint16_t TUiCommandProcessor::TranslateUsing(const TUiCommandTable& table, uint8_t key, uint8_t flags) {
    for (const TUiCommandEntry& e : table.Entries()) {
        if (state_ == 1) {
            if (e.Key1 == savedKey_ && e.Shift1 == savedShift_ && e.Key2 == key &&
                (e.Shift2 == flags || (e.Shift2 == ssfAnyOrCtrl && (flags == 0 || flags == ssfCtrl)))) {
                state_ = e.Command == ccCtrlChar ? 2 : 0;
                return e.Command;
            }
        } else if (e.Key1 == key && e.Shift1 == flags) {
            if (e.Key2 == 0) {
                if (e.Command == ccCtrlChar) state_ = 2;
                return e.Command;
            }
            state_ = 1;
            savedKey_ = key;
            savedShift_ = flags;
            return ccPending;
        }
    }
    return 0;
}

int TUiCommandProcessor::LoadTable(const std::string& fileName) {
    auto t = std::make_unique<TUiCommandTable>();
    t->LoadFromTextFile(fileName);  // a failure frees the new table with the pointer
    return AddTable(std::move(t));
}

void TUiCommandProcessor::SaveTable(const std::string& tableName, const std::string& fileName) {
    if (TUiCommandTable* t = FindTable(tableName)) t->SaveToTextFile(fileName);
}

void TUiCommandProcessor::DefineProperties(fw::TFiler& filer) {
    filer.DefineProperty(
        "TableList", [this](fw::TReader& r) { ReadTableList(r); }, [this](fw::TWriter& w) { WriteTableList(w); },
        TableCount() > 0);
}

void TUiCommandProcessor::WriteTableList(fw::TWriter& writer) {
    writer.WriteListBegin();
    for (const auto& t : tables_) {
        writer.WriteString(t->Name());
        writer.WriteBoolean(t->Active());
        writer.WriteListBegin();
        auto pair = [&](uint32_t keys, uint16_t cmd) {
            writer.WriteInteger(static_cast<int32_t>(keys));
            writer.WriteInteger(cmd);
        };
        if (const auto* builtin = BuiltInEntries(t->Name())) {
            for (const TUiCommandEntry& b : *builtin)
                if (t->FindKeys(b) < 0) pair(b.KeyValue(), 0);
            for (const TUiCommandEntry& e : t->Entries()) {
                bool same = false;
                for (const TUiCommandEntry& b : *builtin)
                    if (b.KeyValue() == e.KeyValue() && b.Command == e.Command) same = true;
                if (!same) pair(e.KeyValue(), e.Command);
            }
        } else {
            for (const TUiCommandEntry& e : t->Entries()) pair(e.KeyValue(), e.Command);
        }
        writer.WriteListEnd();
    }
    writer.WriteListEnd();
}

void TUiCommandProcessor::ReadTableList(fw::TReader& reader) {
    ClearTables();
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        auto t = std::make_unique<TUiCommandTable>();
        t->SetName(reader.ReadString());
        t->SetActive(reader.ReadBoolean());
        const auto* builtin = BuiltInEntries(t->Name());
        if (builtin)
            for (const TUiCommandEntry& b : *builtin) t->AppendEntry(b);
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
            const uint32_t keys = static_cast<uint32_t>(reader.ReadInteger());
            const int32_t cmd = reader.ReadInteger();
            if (cmd < 0 || cmd > 65535) throw fw::EReadError("Invalid command code in command table");
            const TUiCommandEntry e = TUiCommandEntry::FromKeyValue(keys, static_cast<uint16_t>(cmd));
            const int at = builtin ? t->FindKeys(e) : -1;
            if (at < 0)
                t->AppendEntry(e);
            else if (cmd != 0)
                t->ReplaceEntry(at, e);
            else
                t->DeleteEntry(at);
        }
        reader.ReadListEnd();
        AddTable(std::move(t));
    }
    reader.ReadListEnd();
}

namespace {
// The processor's stored form goes through its define-properties step.
const bool kRegistered = [] {
    fw::RegisterPropertyTable<TUiCommandProcessor>(
        {}, [](fw::TPersistent& p, fw::TFiler& f) { static_cast<TUiCommandProcessor&>(p).DefineProperties(f); });
    return true;
}();
}  // namespace

}  // namespace controls
