#include "data/damaged_documents.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/class_file.h"
#include "data/common_helpers.h"
#include "data/test_file.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/core/text_codec.h"

namespace data {

// ---- text ----

TTextForm TextFormOf(std::string_view bytes) {
    auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return TTextForm::tfUtf16LE;
    if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return TTextForm::tfUtf16BE;
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return TTextForm::tfUtf8Marked;
    // Without a mark: the program's files are text, where a zero byte has no place, while the
    // Western letters of UTF-16 have one in every other byte.
    const size_t sample = std::min<size_t>(bytes.size(), 512) & ~size_t(1);
    if (sample < 4) return TTextForm::tfCodePage;
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < sample; i += 2) {
        evenZeros += at(i) == 0;
        oddZeros += at(i + 1) == 0;
    }
    const size_t pairs = sample / 2;
    if (oddZeros * 10 >= pairs * 7 && evenZeros * 10 <= pairs) return TTextForm::tfUtf16LE;
    if (evenZeros * 10 >= pairs * 7 && oddZeros * 10 <= pairs) return TTextForm::tfUtf16BE;
    return TTextForm::tfCodePage;
}

std::string TextInCodePage(const std::string& bytes, TTextForm form) {
    switch (form) {
    case TTextForm::tfCodePage: return bytes;
    case TTextForm::tfUtf8Marked: return fw::Utf8ToCp1252(std::string_view(bytes).substr(3));
    case TTextForm::tfUtf16LE:
    case TTextForm::tfUtf16BE: {
        const bool little = form == TTextForm::tfUtf16LE;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const uint16_t lo = static_cast<uint8_t>(bytes[little ? i : i + 1]);
            const uint16_t hi = static_cast<uint8_t>(bytes[little ? i + 1 : i]);
            units.push_back(static_cast<char16_t>(lo | hi << 8));
        }
        if (!units.empty() && units[0] == 0xFEFF) units.erase(0, 1);
        // A character cut in half at the end is a byte no text holds.
        std::string text = fw::Utf16ToCp1252(units);
        if (bytes.size() % 2) text.push_back('\0');
        return text;
    }
    }
    return bytes;
}

namespace {

constexpr const char* kNotText = "it holds bytes that are not text";

}  // namespace

std::string TextDamageWords(const std::string& bytes, TTextForm form, bool notText, TLastLine lastLine) {
    if (bytes.empty()) return {};
    if (form == TTextForm::tfUtf16LE || form == TTextForm::tfUtf16BE)
        return "it was saved as Unicode (UTF-16) text, which was read as far as this program's characters go";
    if (form == TTextForm::tfUtf8Marked)
        return "it was saved as Unicode (UTF-8) text, which was read as far as this program's characters go";
    if (notText) return kNotText;
    // Every line the program writes ends with a line break: a file that does not was cut.
    if (lastLine == TLastLine::llCut && bytes.back() != '\n' && bytes.back() != '\r')
        return "it ends in the middle of a line";
    return {};
}

bool HoldsNotText(std::string_view text) { return std::any_of(text.begin(), text.end(), IsNotTextByte); }

std::string WithoutNotText(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), IsNotTextByte), text.end());
    return text;
}

std::string TextDamageOf(const std::string& bytes) {
    return TextDamageWords(bytes, TextFormOf(bytes), HoldsNotText(bytes));
}

// ---- counts ----

std::string CountOfText(long long read, long long stated, const std::string& plural) {
    return fw::IntToStr(read) + " of " + fw::IntToStr(stated) + " " + plural;
}

TStatedCount ReadStatedCount(TCustomIniFile& store, const std::string& section, const std::string& key) {
    TStatedCount count;
    const std::string text = fw::Trim(store.ReadString(section, key, ""));
    count.Present = !text.empty();
    int32_t v = 0;
    count.Readable = TryParseInt32(text, v);
    count.Value = count.Readable ? v : 0;
    return count;
}

std::vector<int64_t> RecordsToRead(const TStatedCount& count, const std::vector<int64_t>& present, int64_t first) {
    if (!count.Bounds()) return present;
    std::vector<int64_t> read;
    for (const int64_t n : present)
        if (n >= first && n - first < count.Value) read.push_back(n);
    return read;
}

std::string CountFault(const std::string& plural, const TStatedCount& count, int64_t read) {
    if (!count.Present) return read > 0 ? "it does not say how many " + plural + " it holds" : std::string();
    if (!count.Readable) return "its count of " + plural + " cannot be read";
    if (count.Value < 0) return read > 0 ? "it states a negative number of " + plural : std::string();
    if (read < count.Value) return "it holds fewer " + plural + " than it says";
    return {};
}

std::string CountReadText(const std::string& plural, const TStatedCount& count, int64_t read) {
    if (count.Bounds()) return CountOfText(read, count.Value, plural);
    const std::string said = fw::IntToStr(read) + " " + plural;
    if (count.Readable) return said + " (the file says " + fw::IntToStr(count.Value) + ")";
    return said + " (the file does not say how many)";
}

void TDocumentCheck::Found(const std::string& why) {
    if (Why.empty()) Why = why;
}

void TDocumentCheck::NotOfKind(const std::string& why, const std::string& whatWasRead) {
    Found(why);
    WhatWasRead = whatWasRead;
    Unrecognised = true;
}

void TDocumentCheck::Said(const std::string& said, bool main) {
    if (said.empty()) return;
    if (main)
        WhatWasRead = WhatWasRead.empty() ? said : said + ", " + WhatWasRead;
    else
        WhatWasRead = WhatWasRead.empty() ? said : WhatWasRead + ", " + said;
}

void TDocumentCheck::Counted(const std::string& plural, bool stated, int64_t count, int64_t read, int64_t highest,
                             bool main) {
    std::string said;
    if (!stated && highest > 0) {
        Found("it does not say how many " + plural + " it holds");
        said = fw::IntToStr(read) + " " + plural + " (the file does not say how many)";
    } else if (stated && count < 0 && highest > 0) {
        Found("it states a negative number of " + plural);
        said = fw::IntToStr(read) + " " + plural + " (the file says " + fw::IntToStr(count) + ")";
    } else if (stated && highest > std::max<int64_t>(count, 0)) {
        Found("it holds more " + plural + " than it says");
        said = fw::IntToStr(read) + " " + plural + " (the file says " + fw::IntToStr(count) + ")";
    } else if (stated && read < count) {
        Found("it holds fewer " + plural + " than it says");
        said = CountOfText(read, count, plural);
    } else if (main) {
        said = stated ? CountOfText(read, std::max<int64_t>(count, 0), plural) : fw::IntToStr(read) + " " + plural;
    }
    Said(said, main);
}

void TDocumentCheck::CountedUpTo(const std::string& plural, const TStatedCount& count, int64_t read, bool main) {
    const std::string fault = CountFault(plural, count, read);
    Found(fault);
    if (!fault.empty() || main) Said(CountReadText(plural, count, read), main);
}

size_t NumberAt(std::string_view text, size_t pos, int64_t& value) {
    size_t end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const size_t digits = end - pos;
    if (digits == 0 || digits > 10 || (digits > 1 && text[pos] == '0')) return 0;
    value = 0;
    for (size_t i = pos; i < end; ++i) value = value * 10 + (text[i] - '0');
    return digits;
}

int64_t NumberAfterPrefix(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || fw::CompareText(name.substr(0, prefix.size()), prefix) != 0) return -1;
    int64_t n = 0;
    return NumberAt(name, prefix.size(), n) == name.size() - prefix.size() ? n : -1;
}

std::vector<int64_t> SectionNumbers(TCustomIniFile& store, const std::string& prefix, int64_t first, int64_t limit) {
    std::vector<std::string> names;
    store.ReadSections(names);
    std::vector<int64_t> numbers;
    for (const std::string& name : names) {
        const int64_t n = NumberAfterPrefix(name, prefix);
        if (n >= first && n <= limit) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::vector<int64_t> CountedSections(TCustomIniFile& store, const std::string& countSection, const std::string& countKey,
                                     const std::string& prefix, int64_t first, int64_t limit) {
    return RecordsToRead(ReadStatedCount(store, countSection, countKey), SectionNumbers(store, prefix, first, limit), first);
}

void RenumberRecords(TMemIniFile& store, const std::string& countSection, const std::string& countKey,
                     const std::string& prefix, size_t cap) {
    const TStatedCount count = ReadStatedCount(store, countSection, countKey);
    const std::vector<int64_t> numbers = CountedSections(store, countSection, countKey, prefix, 1);
    const size_t kept = std::min<size_t>(numbers.size(), cap);
    bool agree = count.Bounds() && count.Value == static_cast<int64_t>(kept) && numbers.size() == kept;
    for (size_t i = 0; agree && i < kept; ++i) agree = numbers[i] == static_cast<int64_t>(i) + 1;
    // Neither a count nor a record: nothing to number.
    if (agree || (numbers.empty() && !count.Present)) return;
    // Each record's keyed lines; a section left with none holds nothing to keep.
    std::vector<std::vector<std::pair<std::string, std::string>>> records;
    for (size_t i = 0; i < kept; ++i) {
        std::vector<std::string> lines;
        store.ReadSectionValues(prefix + fw::IntToStr(numbers[i]), lines);
        std::vector<std::pair<std::string, std::string>> keyed;
        for (const std::string& line : lines) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) keyed.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
        if (!keyed.empty()) records.push_back(std::move(keyed));
    }
    // The records read go, every copy of a name held twice with them; those past a count that
    // bounds them stay.
    for (const int64_t n : numbers) {
        const std::string name = prefix + fw::IntToStr(n);
        while (store.HasSection(name)) store.EraseSection(name);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string section = prefix + fw::IntToStr(static_cast<int64_t>(i) + 1);
        for (const auto& [key, value] : records[i]) store.WriteString(section, key, value);
    }
    store.WriteString(countSection, countKey, fw::IntToStr(static_cast<int64_t>(records.size())));
}

// ---- kinds ----

std::string DocumentKindName(TDocumentKind kind) {
    switch (kind) {
    case TDocumentKind::dkClass: return "class file";
    case TDocumentKind::dkTest: return "test file";
    case TDocumentKind::dkPlanner: return "lesson planner file";
    case TDocumentKind::dkReport: return "report file";
    case TDocumentKind::dkDriver: return "driver file";
    case TDocumentKind::dkLessonDatabase: return "lesson database";
    case TDocumentKind::dkSettings: return "settings file";
    case TDocumentKind::dkGradedExams: return "graded exams file";
    }
    return "file";
}

namespace {

bool HasRecords(TMemIniFile& store, const std::string& prefix, int64_t first) {
    return !SectionNumbers(store, prefix, first).empty();
}

// A document of numbered sections prefix<first..> counted by countSection/key: what was read
// is what its count bounds (every section present when it bounds nothing).
void CheckNumberedSections(TDocumentCheck& check, TMemIniFile& store, const std::string& countSection,
                           const std::string& key, const std::string& prefix, int64_t first, const std::string& plural) {
    const TStatedCount count = ReadStatedCount(store, countSection, key);
    const int64_t read = static_cast<int64_t>(RecordsToRead(count, SectionNumbers(store, prefix, first), first).size());
    check.CountedUpTo(plural, count, read, true);
}

void CheckPlanner(TDocumentCheck& check, TMemIniFile& store) {
    if (!store.HasSection("Lesson")) {
        check.NotOfKind("it is not a lesson planner file", "nothing that belongs to a planner");
        return;
    }
    CheckNumberedSections(check, store, "Lesson", "NumL", "Lesson", 1, "lessons");
}

// A report or driver whose head section was lost is still one while its numbered sections
// are there: they are read, and the missing count is the damage found. A report without its
// options section reads them as an object of kind 0, as every missing section.
void CheckReport(TDocumentCheck& check, TMemIniFile& store) {
    if (!store.HasSection("RHEAD") && !HasRecords(store, "RHEAD", 0)) {
        check.NotOfKind("it is not a report file", "nothing that belongs to a report");
        return;
    }
    CheckNumberedSections(check, store, "RHEAD", "NumO", "RHEAD", 1, "report objects");
}

void CheckDriver(TDocumentCheck& check, TMemIniFile& store) {
    if (!store.HasSection("Driver") && !HasRecords(store, "Driver", 1)) {
        check.NotOfKind("it is not a driver file", "nothing that belongs to a driver");
        return;
    }
    CheckNumberedSections(check, store, "Driver", "NF", "Driver", 1, "fields");
}

void CheckLessonDatabase(TDocumentCheck& check, TMemIniFile& store) {
    if (!store.HasSection("L")) {
        check.NotOfKind("it is not a lesson database", "no lessons");
        return;
    }
    CheckNumberedSections(check, store, "L", "N", "L", 0, "lessons");
}

void CheckSettings(TDocumentCheck& check, TMemIniFile& store) {
    static const char* const kIndexes[][2] = {{"TEST", "tests"},      {"GBOOKS", "classes"},  {"REPORTS", "reports"},
                                              {"DRIVERS", "drivers"}, {"LESSONS", "planners"}};
    // A run that ended before the settings were first written leaves a file of document lists
    // only: any section a settings file holds makes it one.
    bool settings = store.HasSection("GLOBALSETUP") || store.HasSection("GSH") || HasRecords(store, "GSH", 1);
    for (const auto& index : kIndexes)
        settings = settings || store.HasSection(std::string(index[0]) + "s") || HasRecords(store, index[0], 1);
    if (!settings) {
        check.NotOfKind("it holds no settings", "no settings");
        return;
    }
    if (store.HasSection("GSH") || HasRecords(store, "GSH", 1))
        CheckNumberedSections(check, store, "GSH", "NGS", "GSH", 1, "grade scales");
    else
        check.WhatWasRead = "the settings";
    // Each document list: its count against its entries.
    for (const auto& index : kIndexes) {
        const std::string prefix = index[0];
        const TStatedCount count = ReadStatedCount(store, prefix + "s", "NT");
        const std::vector<int64_t> present = SectionNumbers(store, prefix, 1);
        if (!count.Present && present.empty()) continue;
        check.CountedUpTo(std::string("entries in the list of ") + index[1], count,
                          static_cast<int64_t>(RecordsToRead(count, present, 1).size()));
    }
}

}  // namespace

bool HoldsNothing(const TMemIniFile& store) {
    return store.LoadedBlank() && store.SectionCount() == 0 && store.LineCount() == 0;
}

TDocumentCheck CheckDocument(TDocumentKind kind, TMemIniFile& store) {
    TDocumentCheck check;
    // An empty file holds nothing to lose: it reads with its reader's defaults.
    if (HoldsNothing(store)) return check;
    // Damage in the text comes first: it says most about what happened to the file.
    check.Found(store.TextDamage());
    switch (kind) {
    case TDocumentKind::dkClass: CheckClassFile(store, check); break;
    case TDocumentKind::dkTest: CheckTestFile(store, check); break;
    case TDocumentKind::dkPlanner: CheckPlanner(check, store); break;
    case TDocumentKind::dkReport: CheckReport(check, store); break;
    case TDocumentKind::dkDriver: CheckDriver(check, store); break;
    case TDocumentKind::dkLessonDatabase: CheckLessonDatabase(check, store); break;
    case TDocumentKind::dkSettings: CheckSettings(check, store); break;
    case TDocumentKind::dkGradedExams: check.Found("it is not a graded exams file"); break;
    }
    return check;
}

// ---- keeping the original ----

namespace {

// Refuses a read-only file before anything (a kept copy among it) is written for it.
bool RefuseReadOnly(const std::string& path) {
    if (!fw::FileIsReadOnly(path)) return false;
    fw::ShowMessage("The file " + path + " is read-only, so it was left as it is and nothing was saved to it.");
    return true;
}

// Writes the original beside path (copyPath: the name it is kept under); false (said so) when
// it cannot be. An original a save already kept before it was cut off (or an earlier run
// kept) is not kept twice, and a file of that name made since the document was read is never
// replaced.
bool KeepCopy(const std::string& path, std::string& copyPath, const std::string& bytes) {
    bool keptAlready = false;
    copyPath = KeptCopyPath(path, kDamagedCopy, &bytes, &keptAlready);
    if (copyPath.empty()) {
        fw::ShowMessage(SaveFailureText("The damaged file " + path + " could not be kept: " +
                                        EveryCopyNameTaken(path, kDamagedCopy) +
                                        ", so it was not replaced and your changes were not saved."));
        return false;
    }
    if (keptAlready || fw::WriteFileAtomic(copyPath, bytes)) return true;
    fw::ShowMessage(SaveFailureText("The damaged file " + path + " could not be kept as " + copyPath +
                                    ", so it was not replaced and your changes were not saved."));
    return false;
}

}  // namespace

void TDamagedOriginal::Hold(const std::string& path, std::string bytes) {
    held_ = true;
    path_ = path;
    bytes_ = std::move(bytes);
    copyPath_ = KeptCopyPath(path, kDamagedCopy, &bytes_);
}

void TDamagedOriginal::Forget() {
    onDisk_.Forget();
    held_ = false;
    path_.clear();
    copyPath_.clear();
    bytes_.clear();
}

bool TDamagedOriginal::HoldWhenDamaged(TDocumentKind kind, const std::string& path, std::string bytes,
                                       const TDocumentCheck& check, bool quiet) {
    onDisk_.Read(kind, path, bytes);
    if (!check.Damaged()) return false;
    Hold(path, std::move(bytes));
    if (!quiet) ShowDamagedDocument(kind, path, check, copyPath_);
    return true;
}

bool TDamagedOriginal::KeepBeforeReplacing(const std::string& target) {
    if (!onDisk_.KeepIfChanged(target)) return false;
    if (!held_ || !fw::SameText(target, path_)) return true;
    if (RefuseReadOnly(target)) return false;
    if (!KeepCopy(path_, copyPath_, bytes_)) return false;
    // The damaged original is kept; what the file holds stays known until the save writes it.
    const TDocumentOnDisk onDisk = onDisk_;
    Forget();
    onDisk_ = onDisk;
    return true;
}

bool LoadDocumentFile(TDocumentKind kind, const std::string& path, TDocumentFile& doc, TLastLine lastLine) {
    doc.Kind = kind;
    doc.Path = path;
    doc.Bytes.clear();
    doc.Check = TDocumentCheck();
    doc.Store = std::make_unique<TMemIniFile>("");
    if (!fw::FileExists(path) || !fw::ReadFileBytes(path, doc.Bytes)) return false;
    doc.Store->LoadFromText(doc.Bytes, lastLine);
    return true;
}

bool ReadDocumentFile(TDocumentKind kind, const std::string& path, TDocumentFile& doc, TLastLine lastLine) {
    if (!LoadDocumentFile(kind, path, doc, lastLine)) return false;
    doc.Check = CheckDocument(kind, *doc.Store);
    return true;
}

bool RefusesChange(const TDocumentFile& doc) { return RefuseReadOnly(doc.Path); }

namespace {

// "The class file X is damaged: why."
std::string DamagedText(const TDocumentFile& doc) {
    return "The " + DocumentKindName(doc.Kind) + " " + doc.Path + " is damaged: " + doc.Check.Why + ".";
}

}  // namespace

void TellDamaged(TDocumentFile& doc) {
    if (!doc.Check.Damaged() || doc.Told) return;
    fw::ShowMessage(DamagedText(doc) + "  What could be read is used: " + doc.Check.WhatWasRead + ".");
    doc.Told = true;
}

bool KeepBeforeChanging(const TDocumentFile& doc) {
    if (RefusesChange(doc)) return false;
    if (!doc.Check.Damaged()) return true;
    std::string copy;
    if (!KeepCopy(doc.Path, copy, doc.Bytes)) return false;
    if (doc.Told)
        fw::ShowMessage("The damaged " + DocumentKindName(doc.Kind) + " " + doc.Path + " was kept as " + copy +
                        " before it was changed.");
    else
        fw::ShowMessage(DamagedText(doc) + "  What could be read was kept: " + doc.Check.WhatWasRead +
                        ".  The damaged file was kept as " + copy + " before it was changed.");
    return true;
}

bool WriteDocumentFile(TDocumentFile& doc) {
    // A command does not make a file of which nothing could be read over into a new document.
    if (doc.Check.Unrecognised && !RefusesChange(doc)) {
        fw::ShowMessage(DamagedText(doc) +
                        "  Nothing of it could be read, so it was left as it is and nothing was changed in it.");
        return false;
    }
    if (!KeepBeforeChanging(doc)) return false;
    std::string text = doc.Store->FileText();
    if (fw::WriteFileAtomic(doc.Path, text)) {
        // A second change of the same document keeps no second copy of the original.
        doc.Bytes = std::move(text);
        doc.Check = TDocumentCheck();
        return true;
    }
    fw::ShowMessage(SaveFailureText("Could not save the " + DocumentKindName(doc.Kind) + " " + doc.Path + "."));
    return false;
}

bool TDocumentsLeftAlone::LeaveAlone(const std::string& name, const TDocumentFile& doc) {
    std::string why;
    if (doc.Check.Damaged()) {
        why = "the " + DocumentKindName(doc.Kind) + " is damaged: " + doc.Check.Why + " (what could be read: " +
              doc.Check.WhatWasRead + ")";
        damaged_ = true;
    } else if (fw::FileIsReadOnly(doc.Path)) {
        why = "the file is read-only";
    } else {
        return false;
    }
    notes_.push_back(name + " (" + doc.Path + "): " + why + ".");
    return true;
}

void TDocumentsLeftAlone::Tell(const std::string& what) const {
    if (notes_.empty()) return;
    std::string text = what + ", which were left as they are:";
    for (const std::string& note : notes_) text += "\r\n" + note;
    if (damaged_)
        text += "\r\n\r\nOpen a damaged one to see what could be read: its first save keeps the damaged original "
                "beside it.";
    fw::ShowMessage(text);
}

std::string SaveFailureText(const std::string& message) {
    const std::string why = fw::WriteFailureReason();
    return why.empty() ? message : message + "  " + why;
}

void ShowDamagedDocument(const std::string& kind, const std::string& path, const std::string& why,
                         const std::string& whatWasRead, const std::string& copyPath) {
    fw::ShowMessage("The " + kind + " " + path + " is damaged: " + why + ".  What could be read was opened: " +
                    whatWasRead + ".  " +
                    (copyPath.empty() ? "It cannot be saved until a name is free to keep the damaged file under: " +
                                            EveryCopyNameTaken(path, kDamagedCopy) + "."
                                      : "When you save, the damaged file is first kept as " + copyPath + "."));
}

void ShowDamagedDocument(TDocumentKind kind, const std::string& path, const TDocumentCheck& check,
                         const std::string& copyPath) {
    ShowDamagedDocument(DocumentKindName(kind), path, check.Why, check.WhatWasRead, copyPath);
}

}  // namespace data
