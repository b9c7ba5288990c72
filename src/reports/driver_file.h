#pragma once
// The driver file (".IO", INI form: section Driver with the note, type, item count and name,
// then one section Driver<n> per item) and the rules of the driver editor that need no window:
// the items each category offers and the tag each gets, the separator and fill choices as
// shown and as stored, and which drivers a run lists.
#include <string>
#include <vector>

#include "reports/driver_engine.h"

namespace data {
class TCustomIniFile;
struct gradebooktype;
}

namespace reports {

struct TDriverFile {
    bool TUSER = false;   // show the note before a run
    std::string TUSERM;   // the note
    std::string FTYPE;    // "IMPORT", "EXPORT" or "IMPORTEXPORT" (written, not read back)
    std::string DN;       // driver name
    std::vector<FieldR> Fields;  // item 0 is the default item
};

// The most items a driver file is read with.
inline constexpr int kMaxDriverItems = 10000;

// Reads every item section present (Driver<n>, in order), whatever NF says.
void ReadDriverFile(data::TCustomIniFile& store, TDriverFile& driver);
void WriteDriverFile(data::TCustomIniFile& store, const TDriverFile& driver);

// Item 0 of a new driver: every field cleared, fill " ", named "Default Setting".
FieldR DefaultDriverItem();
inline constexpr const char* kDefaultItemName = "Default Setting";

// The editor's four categories, in list order.
inline constexpr int kDriverCategoryCount = 4;
extern const char* const kDriverCategories[kDriverCategoryCount];
// The items a category offers for the class (none: its student fields and header fields are
// left out) and the tag the item on that line gets.
std::vector<std::string> DriverCategoryItems(int category, const data::gradebooktype* c);
std::string DriverItemTag(int category, int line, const data::gradebooktype* c);
// An item's line in the file structure list (its name after the first ":") and its category
// (the name up to the first ":"); a name without ":" is both.
std::string DriverItemLine(const std::string& name);
std::string DriverItemCategory(const std::string& name);
// Items that hide the field setup: loops and next-record items.
bool DriverItemHidesSetup(const std::string& name);

// Stored separator, enclose and fill values as the combo boxes show them ("#9" is "Tab").
std::string ShowSeparatorChoice(const std::string& stored);
// A separator choice as stored: "CR/LF" "#13#10", "CR" "#13", "LF" "#10", "Tab" "#9", any
// other text as it is (trailing blanks dropped).
std::string StoreSeparatorChoice(const std::string& shown);
// A fill choice as stored: "Space" " ", "Null" "#0", any other text as it is.
std::string StoreFillChoice(const std::string& shown);

// The type words of the three driver types (Import, Export, Import/Export).
std::string DriverTypeWord(int typeIndex);
// The type choice a DRIVERS entry's comment selects.
int DriverTypeIndex(const std::string& comment);
// Whether a driver of that type is offered for an export (or an import).
bool DriverListedFor(const std::string& comment, bool exportRun);

}  // namespace reports
