#pragma once
// Free routines the grid library shares: check-box value texts, the text form of an
// image-list picture, accelerator markers, numbers inside text (spin buttons), date parsing
// from the locale, variant comparison, registry paths and small helpers. The date-picture
// routines live in grid/common, where the data layer reaches them too. Text positions here are
// 0-based byte offsets.
#include <cstdint>
#include <functional>
#include <string>

#include "grid/base/grid_variant.h"
#include "grid/common/date_pictures.h"

namespace grid {

// ---- check-box value texts: "checked|unchecked|grayed" ----

// Check states.
enum : int32_t { csUnchecked = 0, csChecked = 1, csGrayed = 2 };

struct TgdCheckValues {
    std::string First, Second, Third;
    bool Valid = true;
};
TgdCheckValues SplitCheckValues(const std::string& text);
bool IsValidCheckValues(const std::string& text);
int32_t CheckStateOfText(const std::string& valueText, const std::string& checkValues);
TgdVariant CheckValueOfState(int32_t state, const std::string& checkValues);
int32_t CheckStateOfValue(const TgdVariant& value, const std::string& checkValues);

// ---- picture references: name, #1, list number, #1, picture number ----

std::string PictureRefText(const std::string& name, int32_t listNumber, int32_t pictureNumber);
struct TgdPictureRef {
    std::string Name;
    int32_t ListNumber = -1;
    int32_t PictureNumber = -1;
};
TgdPictureRef ParsePictureRef(const std::string& text);
// Head before the first separator and the rest after it (all head, empty rest without one).
void SplitAt(const std::string& text, char separator, std::string& head, std::string& rest);

// ---- accelerator markers ----

// Removes every "&" ("&&" leaves one); underline is the 1-based position in the result of the
// character after the first single "&", 0 when none.
std::string StripAccelerator(const std::string& text, int32_t& underline);

// ---- numbers inside text ----

// From index, step over characters until a digit (a double-byte character is one step).
int32_t SkipToDigit(const std::string& text, int32_t index);
// While index is inside the text on a digit, index += step; the first index that is not one.
int32_t SkipDigits(const std::string& text, int32_t index, int32_t step);
// As SkipDigits over the number characters: + - 0..9 and both separators.
int32_t SkipNumberChars(const std::string& text, int32_t index, int32_t step);
// Removes thousand separators when every group after the first has three digits; badly
// grouped text stays. When the thousand separator is the decimal one, nothing is removed.
std::string RemoveThousandSeparators(const std::string& text, bool& hadSeparators);
std::string InsertThousandSeparators(const std::string& text);
bool IsNumberText(const std::string& text);
bool FindNumberAt(const std::string& text, int32_t caret, int32_t& start, int32_t& length);
std::string AddToNumberText(const std::string& text, double amount);
std::string PadDecimals(const std::string& model, const std::string& text);
std::string PadToModelWidth(const std::string& model, const std::string& text);
// Steps the number at the caret; start and length give the number's place afterwards.
std::string IncrementNumberAt(const std::string& text, int32_t caret, double amount, int32_t& start,
                              int32_t& length);

// ---- dates typed into cells ----

std::string YearDigits(const std::string& text);
std::string ReplaceMonthName(const std::string& text);
std::string RemoveDayName(const std::string& text);
// Raises fw::EConvertError for a text that reads as no date or time.
double TextToDateTime(const std::string& text);
// Never raises: what cannot be read gives the current date and time.
double VariantToDateTime(const TgdVariant& value);

// ---- variants ----

bool IsNumericVariant(const TgdVariant& v);
bool VariantsSame(const TgdVariant& a, const TgdVariant& b);
bool VariantsEqual(const TgdVariant& a, const TgdVariant& b);
// An integer is the number of one of the program's string resources, whose text it gives (empty
// when there is none); any other value is its text.
std::string VariantToText(const TgdVariant& v);
// Where VariantToText finds the program's strings; returns the loader before.
using TgdStringLoader = std::function<std::string(int32_t id)>;
TgdStringLoader SetProgramStringLoader(TgdStringLoader loader);

// ---- registry paths: "\\HKEY_CURRENT_USER\Software\Grid" ----

struct TgdRegistryPath {
    std::string RootName;  // upper-cased; empty for the default root
    std::string SubPath;
    bool Valid = true;
};
TgdRegistryPath ParseRegistryPath(const std::string& path);

// ---- property copying over the classes' registered published properties ----

}  // namespace grid
namespace fw {
class TPersistent;
struct TPropInfo;
}  // namespace fw
namespace grid {

// One published property from source to target, by its kind: ordinals, reals, strings and
// wide strings by value, a nested object through its Assign; collections are not copied.
void CopyProperty(const fw::TPropInfo& property, fw::TPersistent& target, const fw::TPersistent& source);
// The property of that name (letter case ignored); false when the source's class has none.
bool CopyNamedProperty(const std::string& name, fw::TPersistent& target, const fw::TPersistent& source);
// Every published property of the source's class but the excluded ones: names separated by
// ";", blanks around them dropped, compared without regard to letter case.
void CopyProperties(fw::TPersistent& target, const fw::TPersistent& source, const std::string& excluded = {});

// ---- small helpers ----

// A cell by column and row (-1 marks no cell), and an inclusive range of cells.
struct TCellCoord_gd {
    int32_t Col = 0;
    int32_t Row = 0;
    friend bool operator==(const TCellCoord_gd&, const TCellCoord_gd&) = default;
};
struct TCellRange_gd {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TCellRange_gd&, const TCellRange_gd&) = default;
};
inline bool CoordInRange(const TCellCoord_gd& c, const TCellRange_gd& r) {
    return c.Col >= r.Left && c.Col <= r.Right && c.Row >= r.Top && c.Row <= r.Bottom;
}

// TgdHorzAlignment: htaLeft, htaRight, htaCenter, htaDefault (not set at this level).
enum class TgdHorzAlignment : uint8_t { htaLeft, htaRight, htaCenter, htaDefault };
// TgdVertAlignment: vtaTop, vtaBottom, vtaCenter, vtaDefault (treated as top).
enum class TgdVertAlignment : uint8_t { vtaTop, vtaBottom, vtaCenter, vtaDefault };

}  // namespace grid
