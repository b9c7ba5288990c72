// The driver file and the driver editor's rules that need no window.
#include "reports/driver_file.h"

#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "framework/core/pascal.h"
#include "reports/merge_fields.h"

namespace reports {

namespace {

const char* const kMiscItems[] = {"Skip Line", "Ignore Field", "Loop", "End Loop", "Next Student", "Next Exam",
                                  "Select Exam at run"};

std::string ItemSection(int i) { return "Driver" + fw::IntToStr(i + 1); }

int32_t LenientInt(data::TCustomIniFile& store, const std::string& section, const std::string& key) {
    return data::SafeStrToInt(store.ReadString(section, key, "0"));
}

bool ReadFlag(data::TCustomIniFile& store, const std::string& section, const std::string& key) {
    return LenientInt(store, section, key) != 0;
}

}  // namespace

const char* const kDriverCategories[kDriverCategoryCount] = {"Student Fields", "Misc", "Current Stud/Current Test",
                                                             "Test Fields"};

void ReadDriverFile(data::TCustomIniFile& store, TDriverFile& driver) {
    driver = TDriverFile{};
    driver.DN = store.ReadString("Driver", "DN", "");
    driver.TUSER = ReadFlag(store, "Driver", "TUSER");
    driver.TUSERM = data::ReadEscapedString(store, "Driver", "TUSERM", "");
    // NF bounds the items read: one deleted since stays past it in the file. A count a damaged
    // file spoiled takes every item present; none is made up from a count.
    std::vector<int64_t> items = data::CountedSections(store, "Driver", "NF", "Driver", 1);
    if (items.size() > static_cast<size_t>(kMaxDriverItems)) items.resize(kMaxDriverItems);
    for (const int64_t i : items) {
        const std::string s = "Driver" + fw::IntToStr(i);
        FieldR f;
        f.FN = store.ReadString(s, "FN", "");
        f.KEY = store.ReadString(s, "KEY", "");
        f.FFF = ReadFlag(store, s, "FFF");
        f.UMS = ReadFlag(store, s, "UMS");
        f.MS = LenientInt(store, s, "MS");
        f.J = LenientInt(store, s, "J");
        f.UEC = ReadFlag(store, s, "UEC");
        f.EC = store.ReadString(s, "EC", "");
        f.UFF = ReadFlag(store, s, "UFF");
        f.FF = store.ReadString(s, "FF", "");
        f.TFC = store.ReadString(s, "TFC", "");
        f.SL = LenientInt(store, s, "SL");
        driver.Fields.push_back(std::move(f));
    }
}

void WriteDriverFile(data::TCustomIniFile& store, const TDriverFile& driver) {
    store.WriteBool("Driver", "TUSER", driver.TUSER);
    data::WriteEscapedString(store, "Driver", "TUSERM", driver.TUSERM);
    store.WriteString("Driver", "FTYPE", driver.FTYPE);
    store.WriteInteger("Driver", "NF", static_cast<int32_t>(driver.Fields.size()));
    store.WriteString("Driver", "DN", driver.DN);
    for (size_t i = 0; i < driver.Fields.size(); ++i) {
        const FieldR& f = driver.Fields[i];
        const std::string s = ItemSection(static_cast<int>(i));
        store.WriteString(s, "FN", f.FN);
        store.WriteString(s, "KEY", f.KEY);
        store.WriteBool(s, "FFF", f.FFF);
        store.WriteBool(s, "UMS", f.UMS);
        store.WriteInteger(s, "MS", f.MS);
        store.WriteInteger(s, "J", f.J);
        store.WriteBool(s, "UEC", f.UEC);
        store.WriteString(s, "EC", f.EC);
        store.WriteBool(s, "UFF", f.UFF);
        store.WriteString(s, "FF", f.FF);
        store.WriteString(s, "TFC", f.TFC);
        store.WriteInteger(s, "SL", f.SL);
    }
}

FieldR DefaultDriverItem() {
    FieldR f;
    f.FN = kDefaultItemName;
    f.TFC = " ";
    return f;
}

std::vector<std::string> DriverCategoryItems(int category, const data::gradebooktype* c) {
    std::vector<std::string> items;
    switch (category) {
        case 0:
            if (c) items = c->StudentFieldNames;
            items.emplace_back("All Scores");
            break;
        case 1:
            items.assign(std::begin(kMiscItems), std::end(kMiscItems));
            break;
        case 2:
            items.assign(std::begin(kStudentStatisticNames), std::end(kStudentStatisticNames));
            break;
        case 3:
            items.emplace_back("Name");
            if (c) items.insert(items.end(), c->HeaderFieldNames.begin(), c->HeaderFieldNames.end());
            items.insert(items.end(), std::begin(kClassStatisticNames), std::end(kClassStatisticNames));
            break;
        default:
            break;
    }
    return items;
}

std::string DriverItemTag(int category, int line, const data::gradebooktype* c) {
    const std::vector<std::string> items = DriverCategoryItems(category, c);
    if (line < 0 || line >= static_cast<int>(items.size())) return {};
    const std::string& item = items[static_cast<size_t>(line)];
    switch (category) {
        case 0: return "<STUDF:" + item + ">";
        case 2: return "<STUDTF:" + item + ">";
        case 3: return (line <= HeaderCount(c) ? "<EXAMF:" : "<EXAMSF:") + item + ">";
        default: return {};
    }
}

std::string DriverItemLine(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string DriverItemCategory(const std::string& name) { return name.substr(0, name.find(':')); }

bool DriverItemHidesSetup(const std::string& name) {
    return name == kItemLoop || name == kItemEndLoop || name == kItemNextStudent || name == kItemNextExam;
}

namespace {
struct TChoice {
    const char* Stored;
    const char* Shown;
};
// The stored values the combo boxes show by name; the first four are the separators.
constexpr TChoice kChoices[] = {{"#13#10", "CR/LF"}, {"#13", "CR"},     {"#10", "LF"},
                                {"#9", "Tab"},       {"#32", "Space"}, {"#0", "Null"}};
constexpr size_t kSeparatorChoices = 4;
}  // namespace

std::string ShowSeparatorChoice(const std::string& stored) {
    for (const TChoice& c : kChoices)
        if (stored == c.Stored) return c.Shown;
    return stored;
}

std::string StoreSeparatorChoice(const std::string& shown) {
    std::string text = shown;
    data::TrimTrailingBlanks(text);
    for (size_t i = 0; i < kSeparatorChoices; ++i)
        if (text == kChoices[i].Shown) return kChoices[i].Stored;
    return text;
}

std::string StoreFillChoice(const std::string& shown) {
    std::string text = shown;
    data::TrimTrailingBlanks(text);
    if (text == "Space") return " ";
    if (text == "Null") return "#0";
    return text;
}

std::string DriverTypeWord(int typeIndex) {
    switch (typeIndex) {
        case 0: return "IMPORT";
        case 1: return "EXPORT";
        default: return "IMPORTEXPORT";
    }
}

int DriverTypeIndex(const std::string& comment) {
    if (comment == "IMPORT") return 0;
    if (comment == "EXPORT") return 1;
    return 2;
}

bool DriverListedFor(const std::string& comment, bool exportRun) {
    return comment == "IMPORTEXPORT" || comment.empty() || comment == (exportRun ? "EXPORT" : "IMPORT");
}

}  // namespace reports
