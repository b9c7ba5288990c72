#include "data/ini_store.h"

#include <cmath>
#include <filesystem>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/program_paths.h"
#include "framework/core/dialogs.h"
#include "data/text_utils.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/core/pascal.h"

namespace data {

namespace {

std::string KeyOf(const std::string& line) {
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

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

bool ParseTimeText(const std::string& text, double& value) {
    uint8_t h, m, s;
    if (!ParseTimeString("hh:mm:ss", text, h, m, s)) return false;
    value = (h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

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

void TMemIniFile::LoadFromText(const std::string& bytes) {
    // A section of the same name opened twice stays two sections, so a write selection keeps
    // its place by position, not by name, and does not survive when that place is gone.
    long selectedOrdinal = -1;
    if (writeSection_) {
        selectedOrdinal = 0;
        for (const auto& sec : sections_) {
            if (sec.get() == writeSection_) break;
            if (sec) ++selectedOrdinal;
        }
    }
    sections_.clear();
    sectionIndex_.clear();
    liveSections_ = 0;
    size_t end = bytes.find('\0');
    if (end == std::string::npos) end = bytes.size();
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < end) {
        size_t eol = pos;
        while (eol < end && bytes[eol] != '\r' && bytes[eol] != '\n') ++eol;
        std::string line = bytes.substr(pos, eol - pos);
        if (eol < end && bytes[eol] == '\r' && eol + 1 < end && bytes[eol + 1] == '\n')
            pos = eol + 2;
        else
            pos = eol + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
            current = &AppendSection(line.substr(1, line.size() - 2));
            continue;
        }
        if (current) current->lines.push_back(std::move(line));
    }
    if (writeSection_)
        writeSection_ = selectedOrdinal < static_cast<long>(sections_.size()) ? sections_[static_cast<size_t>(selectedOrdinal)].get() : nullptr;
}

TMemIniFile::Section* TMemIniFile::FindSection(const std::string& name) const {
    auto it = sectionIndex_.find(fw::UpperCase(name));
    return it == sectionIndex_.end() ? nullptr : it->second;
}

TMemIniFile::Section& TMemIniFile::AppendSection(const std::string& name) {
    auto sec = std::make_unique<Section>();
    sec->name = name;
    sec->slot = sections_.size();
    auto [it, inserted] = sectionIndex_.emplace(fw::UpperCase(name), sec.get());
    if (!inserted) {
        Section* last = it->second;
        while (last->nextSame) last = last->nextSame;
        last->nextSame = sec.get();
    }
    sections_.push_back(std::move(sec));
    ++liveSections_;
    return *sections_.back();
}

void TMemIniFile::CompactSections() {
    size_t to = 0;
    for (auto& sec : sections_) {
        if (!sec) continue;
        sec->slot = to;
        if (&sections_[to] != &sec) sections_[to] = std::move(sec);
        ++to;
    }
    sections_.resize(to);
}

int TMemIniFile::FindKey(Section& sec, const std::string& key) {
    // Small sections are searched directly; an index pays from a few dozen keys.
    constexpr size_t kIndexFrom = 32;
    if (sec.lines.size() < kIndexFrom && !sec.keysIndexed) {
        for (size_t i = 0; i < sec.lines.size(); ++i) {
            const std::string& line = sec.lines[i];
            if (line.size() <= key.size() || line[key.size()] != '=' || line.find('=') != key.size()) continue;
            if (fw::SameText(line.substr(0, key.size()), key)) return static_cast<int>(i);
        }
        return -1;
    }
    if (!sec.keysIndexed) {
        sec.keyIndex.clear();
        sec.keyIndex.reserve(sec.lines.size());
        for (size_t i = 0; i < sec.lines.size(); ++i) {
            size_t eq = sec.lines[i].find('=');
            if (eq != std::string::npos) sec.keyIndex.emplace(fw::UpperCase(sec.lines[i].substr(0, eq)), static_cast<int>(i));
        }
        sec.keysIndexed = true;
    }
    auto it = sec.keyIndex.find(fw::UpperCase(key));
    return it == sec.keyIndex.end() ? -1 : it->second;
}

// Called after a line was appended to the section.
void TMemIniFile::KeyAdded(Section& sec) {
    if (!sec.keysIndexed) return;
    const std::string& line = sec.lines.back();
    size_t eq = line.find('=');
    if (eq != std::string::npos) sec.keyIndex.emplace(fw::UpperCase(line.substr(0, eq)), static_cast<int>(sec.lines.size()) - 1);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) {
    if (readPresent_ && section == readName_) {
        auto it = readFirst_.find(key);
        return it == readFirst_.end() ? def : readValues_[static_cast<size_t>(it->second)];
    }
    Section* sec = FindSection(section);
    if (!sec) return def;
    int i = FindKey(*sec, key);
    return i < 0 ? def : sec->lines[static_cast<size_t>(i)].substr(key.size() + 1);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    std::string line = key + "=" + value;
    if (writeSection_ && section == writeName_) {
        auto it = writeFirst_.find(key);
        if (it != writeFirst_.end()) {
            writeSection_->lines[static_cast<size_t>(it->second)] = std::move(line);
        } else {
            writeSection_->lines.push_back(std::move(line));
            KeyAdded(*writeSection_);
            writeKeys_.push_back(key);
            writeFirst_.emplace(key, writeCount_);
            ++writeCount_;
        }
        return;
    }
    Section* sec = FindSection(section);
    if (!sec) sec = &AppendSection(section);
    int i = FindKey(*sec, key);
    if (i >= 0) {
        sec->lines[static_cast<size_t>(i)] = std::move(line);
        return;
    }
    sec->lines.push_back(std::move(line));
    KeyAdded(*sec);
}

void TMemIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) {
    list.clear();
    Section* sec = FindSection(section);
    if (!sec) return;
    list.reserve(sec->lines.size());
    for (const std::string& line : sec->lines) list.push_back(KeyOf(line));
}

void TMemIniFile::ReadSections(std::vector<std::string>& list) {
    list.clear();
    list.reserve(liveSections_);
    for (const auto& s : sections_)
        if (s) list.push_back(s->name);
}

void TMemIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& list) {
    list.clear();
    Section* sec = FindSection(section);
    if (sec) list = sec->lines;
}

void TMemIniFile::DropWriteSelection() {
    writeName_.clear();
    writeSection_ = nullptr;
    writeKeys_.clear();
    writeFirst_.clear();
    writeCount_ = 0;
}

void TMemIniFile::EraseSection(const std::string& section) {
    Section* sec = FindSection(section);
    if (!sec) return;
    // The selected section is gone: drop the write selection rather than write into nothing.
    if (writeSection_ == sec) DropWriteSelection();
    auto it = sectionIndex_.find(fw::UpperCase(sec->name));
    if (sec->nextSame)
        it->second = sec->nextSame;
    else
        sectionIndex_.erase(it);
    sections_[sec->slot].reset();
    --liveSections_;
    if (sections_.size() > 64 && sections_.size() - liveSections_ > liveSections_) CompactSections();
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
    Section* sec = FindSection(section);
    if (!sec) return;
    int i = FindKey(*sec, key);
    if (i < 0) return;
    sec->lines.erase(sec->lines.begin() + i);
    sec->keysIndexed = false;
    sec->keyIndex.clear();
    if (writeSection_ == sec) SelectWriteSection(writeName_);
}

int64_t TMemIniFile::LineCount() const {
    int64_t n = 0;
    for (const auto& s : sections_)
        if (s) n += static_cast<int64_t>(s->lines.size());
    return n;
}

std::string TMemIniFile::FileText() const {
    size_t total = 0;
    for (const auto& s : sections_) {
        if (!s) continue;
        total += s->name.size() + 6;
        for (const auto& l : s->lines) total += l.size() + 2;
    }
    std::string out;
    out.reserve(total);
    for (const auto& s : sections_) {
        if (!s) continue;
        out += '[';
        out += s->name;
        out += "]\r\n";
        for (const auto& l : s->lines) {
            out += l;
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
    readName_ = name;
    readPresent_ = false;
    readCount_ = 0;
    readKeys_.clear();
    readValues_.clear();
    readFirst_.clear();
    if (name.empty()) return;
    Section* sec = FindSection(name);
    if (!sec) return;
    readPresent_ = true;
    const auto& lines = sec->lines;
    readKeys_.reserve(lines.size());
    readValues_.reserve(lines.size());
    readFirst_.reserve(lines.size());
    for (const std::string& line : lines) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            readKeys_.emplace_back();
            readValues_.emplace_back();
        } else {
            readKeys_.push_back(line.substr(0, eq));
            readValues_.push_back(line.substr(eq + 1));
        }
        readFirst_.emplace(readKeys_.back(), static_cast<int>(readKeys_.size()) - 1);
    }
    readCount_ = static_cast<int32_t>(readKeys_.size());
}

void TMemIniFile::SelectWriteSection(const std::string& name) {
    writeKeys_.clear();
    writeFirst_.clear();
    writeCount_ = 0;
    if (name.empty()) {
        DropWriteSelection();
        return;
    }
    Section* sec = FindSection(name);
    if (!sec) sec = &AppendSection(name);
    writeSection_ = sec;
    writeName_ = name;
    writeCount_ = static_cast<int32_t>(sec->lines.size());
    writeKeys_.reserve(sec->lines.size());
    writeFirst_.reserve(sec->lines.size());
    for (const std::string& line : sec->lines) {
        writeKeys_.push_back(KeyOf(line));
        writeFirst_.emplace(writeKeys_.back(), static_cast<int>(writeKeys_.size()) - 1);
    }
}

void TMemIniFile::ClearSelections() {
    SelectReadSection("");
    SelectWriteSection("");
}

// ---- TMemIniFile2 ----

std::unique_ptr<TMemIniFile2> TMemIniFile2::Create(const std::string& name) {
    std::string path = name;
    std::string folder = ProgramFolder();
    if (name.find('\\') == std::string::npos && name.find('/') == std::string::npos && !folder.empty()) {
        path = folder;
        if (path.back() != '/') path += '/';
        path += name;
    }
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
        bool protectedSave = true;
        if (std::filesystem::exists(setup, ec)) {
            protectedSave = CopyFileChecked(setup, bak1);
            if (protectedSave) protectedSave = CopyFileChecked(setup, bak2);
        }
        if (protectedSave) {
            store->UpdateFile();
        }
        // Without both backup copies the old file is kept as it is rather than overwritten
        // without protection.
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
