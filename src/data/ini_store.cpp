#include "data/ini_store.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/date_routines.h"
#include "data/program_paths.h"
#include "framework/core/dialogs.h"
#include "data/text_utils.h"
#include "framework/core/exception.h"
#include "framework/core/datetime.h"
#include "framework/core/streams.h"
#include "framework/core/pascal.h"

namespace data {

namespace {

// TDateTime day 0 (1899-12-30) as a day number of the calendar routines.
int32_t DateTimeEpoch() { return DMYToDayNumber(30, 12, 1899, 0); }

std::string DateText(double value) {
    int32_t n = static_cast<int32_t>(std::floor(value)) + DateTimeEpoch();
    int d, m, y;
    DayNumberToDMY(n, d, m, y);
    return fw::IntToStr(m) + "/" + fw::IntToStr(d) + "/" + fw::IntToStr(y);
}

std::string TimeText(double value) {
    double frac = value - std::floor(value);
    int32_t secs = static_cast<int32_t>(std::llround(frac * 86400.0)) % 86400;
    return DaySecondsToTimeString("hh:mm:ss", secs, false);
}

bool ParseDateText(const std::string& text, double& value) {
    // M/d/yyyy: three numbers separated by "/".
    int parts[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? text.find('/', pos) : text.size();
        if (end == std::string::npos) return false;
        int32_t v;
        std::string piece = text.substr(pos, end - pos);
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos) return false;
        if (!TryParseInt32(piece, v)) return false;
        parts[i] = v;
        pos = end + 1;
    }
    int32_t n = DMYToDayNumber(parts[1], parts[0], parts[2], 0);
    if (n < 0) return false;
    value = n - DateTimeEpoch();
    return true;
}

// The locale's time (minutes and seconds may be left out; on the 12-hour clock with its mark,
// the hour alone will do); anything else is no time.
bool ParseTimeText(const std::string& text, double& value) { return fw::TryStrToTime(fw::Trim(text), value); }

}  // namespace

// ---- typed operations, all through ReadString / WriteString ----

int32_t TCustomIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) {
    std::string s = ReadString(section, key, "");
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = std::string("$").append(s, 2, std::string::npos);
    int32_t v;
    return TryParseInt32(s, v) ? v : def;
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, fw::IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

double TCustomIniFile::ReadDate(const std::string& section, const std::string& key, double def) {
    std::string s = ReadString(section, key, "");
    double v;
    return !s.empty() && ParseDateText(fw::Trim(s), v) ? v : def;
}

double TCustomIniFile::ReadDateTime(const std::string& section, const std::string& key, double def) {
    std::string s = fw::Trim(ReadString(section, key, ""));
    if (s.empty()) return def;
    size_t sp = s.find(' ');
    double d, t = 0;
    if (sp == std::string::npos) {
        if (ParseDateText(s, d)) return d;
        if (ParseTimeText(s, t)) return t;
        return def;
    }
    if (!ParseDateText(s.substr(0, sp), d) || !ParseTimeText(fw::Trim(s.substr(sp + 1)), t)) return def;
    return d + t;
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& key, double def) {
    std::string s = fw::Trim(ReadString(section, key, ""));
    double v;
    return !s.empty() && TryParseFloat(s, v) ? v : def;
}

double TCustomIniFile::ReadTime(const std::string& section, const std::string& key, double def) {
    std::string s = fw::Trim(ReadString(section, key, ""));
    double v;
    return !s.empty() && ParseTimeText(s, v) ? v : def;
}

void TCustomIniFile::WriteDate(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, DateText(value));
}

void TCustomIniFile::WriteDateTime(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, DateText(value) + " " + TimeText(value));
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, fw::FloatToStr(value));
}

void TCustomIniFile::WriteTime(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, TimeText(value));
}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(const std::string& fileName) : TCustomIniFile(fileName) {
    if (fileName.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return;
    std::string bytes;
    if (!fw::ReadFileBytes(fileName, bytes)) throw fw::EFOpenError("Cannot open file \"" + fileName + "\"");
    LoadFromText(bytes);
}

TMemIniFile::~TMemIniFile() = default;

namespace {

// Packing a section's text pays once the bytes left behind by replaced lines outweigh the
// bytes in use.
constexpr uint64_t kPackFrom = 1024;
constexpr uint64_t kMaxText = 0x7FFFFFFF;

// The length of a line's key (its text before the first "="), or noKey.
uint32_t KeyLengthOf(std::string_view line, uint32_t noKey) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? noKey : static_cast<uint32_t>(eq);
}

[[noreturn]] void SectionTooLarge(std::string_view name) {
    throw fw::EOutOfMemory("The section [" + std::string(name) + "] is too large to be kept in memory");
}

}  // namespace

void TMemIniFile::LoadFromText(const std::string& raw, TLastLine lastLine) {
    // A section of the same name opened twice stays two sections, so a write selection keeps
    // its place by position; it survives only while a section of its name is at that place,
    // and its key list is read again from that section's lines.
    size_t selectedOrdinal = SIZE_MAX;
    if (writeSection_ != kNoSection) {
        selectedOrdinal = 0;
        for (uint32_t i = 0; i < writeSection_; ++i)
            if (sections_[i].live) ++selectedOrdinal;
    }
    sections_.clear();
    sectionIndex_.Clear();
    liveSections_ = 0;
    // A file saved as Unicode text is read in its characters; anything else byte for byte.
    const TTextForm form = TextFormOf(raw);
    std::string decoded;
    if (form != TTextForm::tfCodePage) decoded = TextInCodePage(raw, form);
    const std::string& bytes = form == TTextForm::tfCodePage ? raw : decoded;
    const size_t end = bytes.size();
    const char* data = bytes.data();
    // A control byte left around a section line's brackets (a crash leaves one between lines)
    // is no text; any other control byte is.
    const auto control = [](char c) { return static_cast<uint8_t>(c) < 0x20 && c != '\t'; };
    bool notText = false;
    uint32_t current = kNoSection;
    size_t pos = 0;
    while (pos < end) {
        const size_t from = pos;
        size_t eol = pos;
        // A byte that is not text spoils the line it stands in and nothing more, and the reading
        // goes on with the next line. Every other byte is part of the line, kept byte for byte as
        // the writer stored it.
        size_t bad = std::string::npos;
        for (; eol < end && data[eol] != '\r' && data[eol] != '\n'; ++eol)
            if (IsNotTextByte(data[eol]) && bad == std::string::npos) bad = eol - from;
        std::string_view line(data + from, eol - from);
        if (bad != std::string::npos) notText = true;
        // A file cut inside its last line: that value's end is lost, so it reads as spoiled (a
        // whole section name is still a section name). A file from outside is not cut there.
        if (lastLine == TLastLine::llCut && eol == end && !line.empty() && bad == std::string::npos &&
            !(line[0] == '[' && line.back() == ']'))
            bad = line.size();
        if (eol < end && data[eol] == '\r' && eol + 1 < end && data[eol + 1] == '\n')
            pos = eol + 2;
        else
            pos = eol + 1;
        // Stray control bytes just before a section's bracket or just after its closing bracket
        // spoil no name: the section opens, so its lines are not read into the one before. A
        // stray byte inside such a name, or a NUL inside any name, spoils it: its lines belong
        // to no section anyone can name, so they are left out rather than added to the section
        // before it. Any other line is an ordinary line whatever its first character.
        size_t first = 0;
        size_t last = line.size();
        while (first < last && control(line[first])) ++first;
        while (last > first && control(line[last - 1])) --last;
        const bool stray = first > 0 || last < line.size();
        if ((stray || bad != std::string::npos) && last - first >= 2 && line[first] == '[' && line[last - 1] == ']') {
            const std::string_view name = line.substr(first + 1, last - first - 2);
            const bool spoiled = stray ? std::any_of(name.begin(), name.end(), control)
                                       : HoldsNotText(name);
            notText = notText || stray;
            current = spoiled ? kNoSection : AppendSection(name);
            continue;
        }
        if (bad != std::string::npos) {
            // A spoiled key cannot be looked up; a spoiled value reads as empty (a score that
            // could not be read is no score, never a zero).
            const size_t eq = line.find('=');
            if (eq == std::string_view::npos || bad <= eq) continue;
            line = line.substr(0, eq + 1);
        }
        if (line.empty() || line[0] == ';') continue;
        if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
            current = AppendSection(line.substr(1, line.size() - 2));
            continue;
        }
        if (current == kNoSection) continue;
        Section& sec = sections_[current];
        if (sec.lines.size() >= ItemIndex::kMaxItems) SectionTooLarge(sec.Name());
        MakeRoom(sec, line.size());
        sec.lines.push_back({static_cast<uint32_t>(sec.text.size()), static_cast<uint32_t>(line.size()), KeyLengthOf(line, kNoKey), 0});
        sec.text.append(line);
    }
    textDamage_ = TextDamageWords(raw, form, notText, lastLine);
    blank_ = raw.find_first_not_of(" \t\r\n") == std::string::npos;
    if (writeSection_ != kNoSection) {
        if (selectedOrdinal < sections_.size() && FoldedEqual(sections_[selectedOrdinal].Name(), writeName_)) {
            writeSection_ = static_cast<uint32_t>(selectedOrdinal);
            RebuildWriteKeys();
        } else {
            DropWriteSelection();
        }
    }
}

uint32_t TMemIniFile::FindSectionSlot(std::string_view name, uint32_t hash) const {
    return sectionIndex_.Find(hash, [&](uint32_t no) { return FoldedEqual(sections_[no].Name(), name); });
}

uint32_t TMemIniFile::FindSection(std::string_view name) const {
    uint32_t slot = FindSectionSlot(name, FoldedHash(name));
    return slot == ItemIndex::kNone ? kNoSection : sectionIndex_.ItemAt(slot);
}

uint32_t TMemIniFile::AppendSection(std::string_view name) {
    // The places of erased sections are given back here rather than on every erase, so a run of
    // erases moves nothing; the list stays within four times the sections in it.
    if (sections_.size() > 64 && sections_.size() - liveSections_ > 3 * liveSections_) CompactSections();
    if (sections_.size() >= ItemIndex::kMaxItems || name.size() >= kMaxText) SectionTooLarge(name);
    const uint32_t no = static_cast<uint32_t>(sections_.size());
    const uint32_t hash = FoldedHash(name);
    const uint32_t slot = FindSectionSlot(name, hash);
    sections_.emplace_back();
    Section& sec = sections_.back();
    sec.text.assign(name);
    sec.nameLen = static_cast<uint32_t>(name.size());
    sec.nameHash = hash;
    if (slot == ItemIndex::kNone) {
        sectionIndex_.Add(hash, no, [this](uint32_t i) { return sections_[i].nameHash; });
    } else {
        Section& first = sections_[sectionIndex_.ItemAt(slot)];
        const uint32_t last = first.lastSame == kNoSection ? sectionIndex_.ItemAt(slot) : first.lastSame;
        sections_[last].nextSame = no;
        first.lastSame = no;
    }
    ++liveSections_;
    return no;
}

void TMemIniFile::CompactSections() {
    std::vector<uint32_t> newNo(sections_.size(), kNoSection);
    uint32_t to = 0;
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].live) newNo[i] = to++;
    auto renumber = [&](uint32_t& no) {
        if (no != kNoSection) no = newNo[no];
    };
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (!sections_[i].live) continue;
        Section& sec = sections_[newNo[i]];
        if (newNo[i] != i) sec = std::move(sections_[i]);
        renumber(sec.nextSame);
        renumber(sec.lastSame);
    }
    sections_.resize(to);
    renumber(writeSection_);
    // The first sections of their names are those the index names; index them anew.
    std::vector<uint32_t> firsts;
    firsts.reserve(to);
    sectionIndex_.ForEach([&](uint32_t no) { firsts.push_back(newNo[no]); });
    sectionIndex_.Clear();
    auto hashOf = [this](uint32_t i) { return sections_[i].nameHash; };
    if (to > 0) sectionIndex_.Fit(to - 1, hashOf);
    for (uint32_t no : firsts) sectionIndex_.Add(sections_[no].nameHash, no, hashOf);
}

void TMemIniFile::BuildKeyIndex(Section& sec) {
    sec.keys = std::make_unique<KeyIndex>();
    ItemIndex& table = sec.keys->table;
    auto hashOf = [&sec](uint32_t i) { return FoldedHash(sec.Key(i)); };
    if (!sec.lines.empty()) table.Fit(static_cast<uint32_t>(sec.lines.size() - 1), hashOf);
    for (uint32_t i = 0; i < sec.lines.size(); ++i) {
        Line& line = sec.lines[i];
        line.first = 0;
        if (line.keyLen == kNoKey) continue;
        const std::string_view key = sec.Key(i);
        const uint32_t hash = FoldedHash(key);
        if (table.Find(hash, [&](uint32_t j) { return FoldedEqual(sec.Key(j), key); }) == ItemIndex::kNone) {
            table.Add(hash, i, hashOf);
            line.first = 1;
        }
    }
}

void TMemIniFile::DropKeyIndex(Section& sec) {
    sec.keys.reset();
}

int TMemIniFile::FindKey(Section& sec, std::string_view key) {
    // Small sections are searched directly; an index pays from a few dozen keys.
    constexpr size_t kIndexFrom = 32;
    if (!sec.keys) {
        if (sec.lines.size() < kIndexFrom) {
            for (size_t i = 0; i < sec.lines.size(); ++i)
                if (sec.lines[i].keyLen == key.size() && FoldedEqual(sec.Key(i), key)) return static_cast<int>(i);
            return -1;
        }
        BuildKeyIndex(sec);
    }
    KeyIndex& keys = *sec.keys;
    const uint32_t next = keys.next;
    if (next < sec.lines.size() && sec.lines[next].first && sec.lines[next].keyLen == key.size() &&
        FoldedEqual(sec.Key(next), key)) {
        keys.next = next + 1;
        return static_cast<int>(next);
    }
    const uint32_t slot = keys.table.Find(FoldedHash(key), [&](uint32_t j) {
        return sec.lines[j].keyLen == key.size() && FoldedEqual(sec.Key(j), key);
    });
    if (slot == ItemIndex::kNone) return -1;
    const uint32_t found = keys.table.ItemAt(slot);
    keys.next = found + 1;
    return static_cast<int>(found);
}

void TMemIniFile::PackText(Section& sec) {
    std::string text;
    text.reserve(sec.text.size() - sec.garbage);
    text.append(sec.Name());
    for (size_t i = 0; i < sec.lines.size(); ++i) {
        const uint32_t off = static_cast<uint32_t>(text.size());
        text.append(sec.LineText(i));
        sec.lines[i].off = off;
    }
    sec.text.swap(text);
    sec.garbage = 0;
}

void TMemIniFile::MakeRoom(Section& sec, uint64_t bytes) {
    // Offsets and lengths are 31-bit: a section holds up to 2 GB of text.
    if (sec.text.size() + bytes < kMaxText) return;
    if (sec.garbage > 0) PackText(sec);
    if (sec.text.size() + bytes >= kMaxText) SectionTooLarge(sec.Name());
}

void TMemIniFile::AppendLine(uint32_t sectionNo, std::string_view key, std::string_view value, bool selected,
                             bool knownNew) {
    Section& sec = sections_[sectionNo];
    if (sec.lines.size() >= ItemIndex::kMaxItems) SectionTooLarge(sec.Name());
    const uint64_t len = static_cast<uint64_t>(key.size()) + 1 + value.size();
    MakeRoom(sec, len);
    const size_t eq = key.find('=');
    sec.lines.push_back({static_cast<uint32_t>(sec.text.size()), static_cast<uint32_t>(len),
                         static_cast<uint32_t>(eq == std::string_view::npos ? key.size() : eq), 0});
    sec.text.append(key);
    sec.text.push_back('=');
    sec.text.append(value);
    const uint32_t line = static_cast<uint32_t>(sec.lines.size() - 1);
    if (sec.keys) {
        ItemIndex& table = sec.keys->table;
        const std::string_view lineKey = sec.Key(line);
        const uint32_t hash = FoldedHash(lineKey);
        if (!knownNew && table.Find(hash, [&](uint32_t j) { return FoldedEqual(sec.Key(j), lineKey); }) != ItemIndex::kNone)
            return NoteWriteKey(sectionNo, line, selected ? key : lineKey);
        if (table.WouldGrow(line)) {
            // Grown by reading the lines in order (the first line of each key is marked).
            table.Reset(line + 1);
            for (uint32_t j = 0; j < line; ++j)
                if (sec.lines[j].first) table.AddNew(FoldedHash(sec.Key(j)), j);
        }
        table.AddNew(hash, line);
        sec.lines[line].first = 1;
    }
    NoteWriteKey(sectionNo, line, selected ? key : sec.Key(line));
}

void TMemIniFile::NoteWriteKey(uint32_t sectionNo, uint32_t line, std::string_view key) {
    // The write selection's key list stays parallel to its section's lines, also when a line
    // reaches the section by another spelling of its name.
    if (sectionNo == writeSection_) writeFirst_.emplace(std::string(key), static_cast<int>(line));
}

void TMemIniFile::ReplaceLine(Section& sec, size_t i, std::string_view key, std::string_view value) {
    const uint64_t len = static_cast<uint64_t>(key.size()) + 1 + value.size();
    MakeRoom(sec, len);
    const size_t eq = key.find('=');
    const uint32_t keyLen = static_cast<uint32_t>(eq == std::string_view::npos ? key.size() : eq);
    // A selection may replace a line without "=" (its key was empty): the case-free index
    // must then learn the line's new key.
    if (sec.keys && (sec.lines[i].keyLen != keyLen || !FoldedEqual(sec.Key(i), key.substr(0, keyLen)))) DropKeyIndex(sec);
    sec.garbage += sec.lines[i].len;
    sec.lines[i].off = static_cast<uint32_t>(sec.text.size());
    sec.lines[i].len = static_cast<uint32_t>(len);
    sec.lines[i].keyLen = keyLen;
    sec.text.append(key);
    sec.text.push_back('=');
    sec.text.append(value);
    if (sec.garbage > kPackFrom && static_cast<uint64_t>(sec.garbage) * 2 > sec.text.size()) PackText(sec);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) {
    if (HoldsNotText(section) || HoldsNotText(key)) return ReadString(WithoutNotText(section), WithoutNotText(key), def);
    if (readPresent_ && section == readName_) {
        auto it = readFirst_.find(key);
        return it == readFirst_.end() ? def : readValues_[static_cast<size_t>(it->second)];
    }
    const uint32_t no = FindSection(section);
    if (no == kNoSection) return def;
    Section& sec = sections_[no];
    const int i = FindKey(sec, key);
    if (i < 0) return def;
    const std::string_view line = sec.LineText(static_cast<size_t>(i));
    return std::string(line.substr(key.size() + 1));
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // A byte that is not text cannot stand in a file (the loader drops the line it stands in):
    // names, keys and values are taken without it, when written and when looked up alike, so
    // what is written reads back whole.
    if (HoldsNotText(section) || HoldsNotText(key) || HoldsNotText(value))
        return WriteString(WithoutNotText(section), WithoutNotText(key), WithoutNotText(value));
    if (writeSection_ != kNoSection && section == writeName_) {
        auto it = writeFirst_.find(key);
        if (it != writeFirst_.end())
            ReplaceLine(sections_[writeSection_], static_cast<size_t>(it->second), key, value);
        else
            AppendLine(writeSection_, key, value, true, false);
        return;
    }
    uint32_t no = FindSection(section);
    if (no == kNoSection) no = AppendSection(section);
    Section& sec = sections_[no];
    const int i = FindKey(sec, key);
    if (i >= 0)
        ReplaceLine(sec, static_cast<size_t>(i), key, value);
    else
        AppendLine(no, key, value, false, key.find('=') == std::string::npos);  // FindKey just missed it
}

void TMemIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) {
    if (HoldsNotText(section)) return ReadSection(WithoutNotText(section), list);
    list.clear();
    const uint32_t no = FindSection(section);
    if (no == kNoSection) return;
    const Section& sec = sections_[no];
    list.reserve(sec.lines.size());
    for (size_t i = 0; i < sec.lines.size(); ++i) list.emplace_back(sec.Key(i));
}

void TMemIniFile::ReadSections(std::vector<std::string>& list) {
    list.clear();
    list.reserve(liveSections_);
    for (const Section& s : sections_)
        if (s.live) list.emplace_back(s.Name());
}

void TMemIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& list) {
    if (HoldsNotText(section)) return ReadSectionValues(WithoutNotText(section), list);
    list.clear();
    const uint32_t no = FindSection(section);
    if (no == kNoSection) return;
    const Section& sec = sections_[no];
    list.reserve(sec.lines.size());
    for (size_t i = 0; i < sec.lines.size(); ++i) list.emplace_back(sec.LineText(i));
}

void TMemIniFile::DropWriteSelection() {
    writeName_.clear();
    writeSection_ = kNoSection;
    writeFirst_.clear();
}

void TMemIniFile::EraseSection(const std::string& section) {
    if (HoldsNotText(section)) return EraseSection(WithoutNotText(section));
    const uint32_t hash = FoldedHash(section);
    const uint32_t slot = FindSectionSlot(section, hash);
    if (slot == ItemIndex::kNone) return;
    const uint32_t no = sectionIndex_.ItemAt(slot);
    // The selected section is gone: drop the write selection rather than write into nothing.
    if (writeSection_ == no) DropWriteSelection();
    Section& sec = sections_[no];
    if (sec.nextSame != kNoSection) {
        Section& next = sections_[sec.nextSame];
        next.lastSame = sec.lastSame == sec.nextSame ? kNoSection : sec.lastSame;
        sectionIndex_.SetItem(slot, hash, sec.nextSame, [this](uint32_t i) { return sections_[i].nameHash; });
    } else {
        sectionIndex_.Remove(slot);
    }
    DropSection(no);
}

void TMemIniFile::DropSection(uint32_t no) {
    Section& sec = sections_[no];
    std::string().swap(sec.text);
    std::vector<Line>().swap(sec.lines);
    sec.keys.reset();
    sec.nameLen = 0;
    sec.garbage = 0;
    sec.nextSame = sec.lastSame = kNoSection;
    sec.live = false;
    --liveSections_;
}

bool TMemIniFile::HasSection(std::string_view name) const { return FindSection(name) != kNoSection; }

std::vector<std::string> TMemIniFile::RepeatedSections() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& sec = sections_[i];
        if (sec.live && sec.nextSame != kNoSection && FindSection(sec.Name()) == i) names.emplace_back(sec.Name());
    }
    return names;
}

void TMemIniFile::JoinRepeatedSection(std::string_view name) {
    const uint32_t first = FindSection(name);
    if (first == kNoSection) return;
    for (uint32_t later = sections_[first].nextSame; later != kNoSection;) {
        for (size_t i = 0; i < sections_[later].lines.size(); ++i) {
            const Line& l = sections_[later].lines[i];
            if (l.keyLen == kNoKey) continue;
            // Copied out: appending may move the first section's text, never the later one's,
            // but the key is looked up in the first.
            const std::string line(sections_[later].LineText(i));
            const std::string_view key = std::string_view(line).substr(0, l.keyLen);
            if (FindKey(sections_[first], key) >= 0) continue;
            AppendLine(first, key, std::string_view(line).substr(l.keyLen + 1), false, true);
        }
        const uint32_t next = sections_[later].nextSame;
        if (writeSection_ == later) DropWriteSelection();
        DropSection(later);
        later = next;
    }
    sections_[first].nextSame = sections_[first].lastSame = kNoSection;
    // A read selection of the section takes its joined keys.
    if (readPresent_ && FoldedEqual(readName_, name)) SelectReadSection(std::string(readName_));
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (HoldsNotText(section) || HoldsNotText(key)) return DeleteKey(WithoutNotText(section), WithoutNotText(key));
    const uint32_t no = FindSection(section);
    if (no == kNoSection) return;
    Section& sec = sections_[no];
    const int i = FindKey(sec, key);
    if (i < 0) return;
    sec.garbage += sec.lines[static_cast<size_t>(i)].len;
    sec.lines.erase(sec.lines.begin() + i);
    DropKeyIndex(sec);
    if (sec.garbage > kPackFrom && static_cast<uint64_t>(sec.garbage) * 2 > sec.text.size()) PackText(sec);
    if (writeSection_ == no) RebuildWriteKeys();
}

int64_t TMemIniFile::LineCount() const {
    int64_t n = 0;
    for (const Section& s : sections_) n += static_cast<int64_t>(s.lines.size());
    return n;
}

std::string TMemIniFile::FileText() const {
    size_t total = 0;
    for (const Section& s : sections_) {
        if (!s.live) continue;
        total += s.text.size() - s.garbage + 6 + 2 * s.lines.size();
    }
    std::string out;
    out.reserve(total);
    for (const Section& s : sections_) {
        if (!s.live) continue;
        out += '[';
        out += s.Name();
        out += "]\r\n";
        for (size_t i = 0; i < s.lines.size(); ++i) {
            out += s.LineText(i);
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

void TMemIniFile::UpdateFile() {
    if (!fw::WriteFileAtomic(FileName(), FileText()))
        throw fw::EWriteError("Cannot write file \"" + FileName() + "\"");
}

void TMemIniFile::SelectReadSection(const std::string& name) {
    if (HoldsNotText(name)) return SelectReadSection(WithoutNotText(name));
    readName_ = name;
    readPresent_ = false;
    readValues_.clear();
    readFirst_.clear();
    if (name.empty()) return;
    const uint32_t no = FindSection(name);
    if (no == kNoSection) return;
    readPresent_ = true;
    const Section& sec = sections_[no];
    readValues_.reserve(sec.lines.size());
    readFirst_.reserve(sec.lines.size());
    for (size_t i = 0; i < sec.lines.size(); ++i) {
        const Line& l = sec.lines[i];
        if (l.keyLen == kNoKey)
            readValues_.emplace_back();
        else
            readValues_.emplace_back(sec.LineText(i).substr(l.keyLen + 1));
        readFirst_.emplace(std::string(sec.Key(i)), static_cast<int>(i));
    }
}

void TMemIniFile::RebuildWriteKeys() {
    writeFirst_.clear();
    const Section& sec = sections_[writeSection_];
    writeFirst_.reserve(sec.lines.size());
    for (size_t i = 0; i < sec.lines.size(); ++i) writeFirst_.emplace(std::string(sec.Key(i)), static_cast<int>(i));
}

void TMemIniFile::SelectWriteSection(const std::string& name) {
    if (HoldsNotText(name)) return SelectWriteSection(WithoutNotText(name));
    if (name.empty()) {
        DropWriteSelection();
        return;
    }
    uint32_t no = FindSection(name);
    if (no == kNoSection) no = AppendSection(name);
    writeSection_ = no;
    writeName_ = name;
    RebuildWriteKeys();
}

void TMemIniFile::ClearSelections() {
    SelectReadSection("");
    SelectWriteSection("");
}

// ---- TMemIniFile2 ----

namespace {

// A bare name lives in the program folder.
std::string ResolveStoreName(const std::string& name) {
    std::string path = name;
    std::string folder = ProgramFolder();
    if (name.find('\\') == std::string::npos && name.find('/') == std::string::npos && !folder.empty()) {
        path = folder;
        if (path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

}  // namespace

std::unique_ptr<TMemIniFile2> TMemIniFile2::OpenForReading(const std::string& name) {
    return std::make_unique<TMemIniFile2>(ResolveStoreName(name));
}

std::unique_ptr<TMemIniFile2> TMemIniFile2::Create(const std::string& name) {
    const std::string path = ResolveStoreName(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) fw::WriteFileAtomic(path, "");
    if (!std::filesystem::exists(path, ec)) fw::ShowMessage("Could not access file: [" + path + "]");
    return std::make_unique<TMemIniFile2>(path);
}

void TMemIniFile2::SaveAndFree(std::unique_ptr<TMemIniFile2>& store) {
    if (!store) return;
    const std::string folder = ProgramFolder();
    if (store->FileName() == folder + "TSETUP.TST") {
        const std::string setup = folder + "TSETUP.TST";
        const std::string bak1 = folder + "TSETUP1.BAK";
        const std::string bak2 = folder + "TSETUP2.BAK";
        std::error_code ec;
        std::filesystem::remove(bak1, ec);
        std::filesystem::remove(bak2, ec);
        // A copy that fails says so and the save goes on: the file is written whole or not at
        // all, and the teacher's settings are not to be lost for want of a backup.
        if (std::filesystem::exists(setup, ec)) {
            CopyFileChecked(setup, bak1);
            CopyFileChecked(setup, bak2);
        }
        store->UpdateFile();
        std::filesystem::remove(bak1, ec);
        std::filesystem::remove(bak2, ec);
    } else {
        store->UpdateFile();
    }
    store->ClearSelections();
    store.reset();
}

// ---- line-break escaping ----

std::string EscapeLineBreaks(const std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += kLineBreakMarker;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += kLineBreakMarker;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeLineBreaks(const std::string& text) {
    size_t p = text.find(kLineBreakMarker);
    if (p == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    const size_t len = 8;
    while (p != std::string::npos) {
        out.append(text, from, p - from);
        out += "\r\n";
        from = p + len;
        p = text.find(kLineBreakMarker, from);
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string ReadEscapedString(TCustomIniFile& store, const std::string& section, const std::string& key,
                              const std::string& def) {
    return UnescapeLineBreaks(store.ReadString(section, key, def));
}

void WriteEscapedString(TCustomIniFile& store, const std::string& section, const std::string& key,
                        const std::string& value) {
    store.WriteString(section, key, EscapeLineBreaks(value));
}

}  // namespace data
