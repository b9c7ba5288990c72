#pragma once
// The rules of the test chooser and the test options dialog that need no window: which TEST
// index entries the chooser lists for a category, the category lists, the margin texts in
// inches, and the free name offered when a test is renamed to a name already in use.
#include <string>
#include <vector>

namespace exams {

// The chooser lists at most this many tests.
inline constexpr int kMaxListedTests = 999;
// Renaming tries " version 1" up to this number.
inline constexpr int kMaxNameVersion = 1000;

struct TListedTest {
    std::string Name;
    int Entry = 0;  // TEST index entry number
};
// The TEST index entries that have a file and, unless the filter is empty or "All" (any
// case), whose comment equals the filter in any letter case; the first 999 that pass.
std::vector<TListedTest> ListTests(const std::string& filter);

// Upper-cased without trailing blanks: how category items are compared.
std::string CategoryKey(const std::string& text);
// "All" and every TEST entry's category not already listed.
std::vector<std::string> IndexCategories();
// The test options' list: the index categories without a leading "All", then the seven
// standard types, each only when not already listed.
std::vector<std::string> TestTypeItems();

// The 80 margin texts 0.00" .. 3.95" in steps of 0.05.
std::vector<std::string> MarginItems();
// Inches with two decimals (further digits cut off) and the inch sign.
std::string MarginText(double inches);
// The number at the start of a margin text (0 when there is none).
double MarginInches(const std::string& text);

// The first of name + " version " + k (k = 1 .. 1000) that names no TEST entry; the last one
// tried when all are taken.
std::string FreeTestName(const std::string& name);

}  // namespace exams
