// Test chooser and test options rules over the TEST index of the setup file.
#include "exams/test_chooser.h"

#include <algorithm>
#include <cctype>

#include "data/common_helpers.h"
#include "data/setup_file.h"
#include "framework/core/pascal.h"

namespace exams {

namespace {
constexpr const char* kAllCategories = "All";
constexpr const char* kStandardTypes[] = {"Final Exam", "Homework", "Lab", "Midterm Exam", "Papers", "Quiz", "Test"};
constexpr int kMarginSteps = 80;
constexpr int kMarginStepHundredths = 5;

void AddUnlisted(std::vector<std::string>& items, const std::string& item) {
    const std::string key = CategoryKey(item);
    for (const std::string& have : items)
        if (CategoryKey(have) == key) return;
    items.push_back(item);
}
}  // namespace

std::string CategoryKey(const std::string& text) {
    std::string key = fw::UpperCase(text);
    data::TrimTrailingBlanks(key);
    return key;
}

std::vector<TListedTest> ListTests(const std::string& filter) {
    std::vector<TListedTest> listed;
    const std::string want = fw::UpperCase(filter);
    const int count = data::IndexEntryCount(data::TestIndex);
    for (int n = 1; n <= count; ++n) {
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, n, file, comment, name);
        if (file.empty()) continue;
        if (!want.empty() && want != "ALL" && want != fw::UpperCase(comment)) continue;
        if (static_cast<int>(listed.size()) >= kMaxListedTests) continue;
        listed.push_back({name, n});
    }
    return listed;
}

std::vector<std::string> IndexCategories() {
    std::vector<std::string> items{kAllCategories};
    const int count = data::IndexEntryCount(data::TestIndex);
    for (int n = 1; n <= count; ++n) {
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, n, file, comment, name);
        AddUnlisted(items, comment);
    }
    return items;
}

std::vector<std::string> TestTypeItems() {
    std::vector<std::string> items = IndexCategories();
    if (!items.empty() && items.front() == kAllCategories) items.erase(items.begin());
    for (const char* type : kStandardTypes) AddUnlisted(items, type);
    return items;
}

std::vector<std::string> MarginItems() {
    std::vector<std::string> items;
    for (int i = 0; i < kMarginSteps; ++i) {
        const int hundredths = i * kMarginStepHundredths;
        const int whole = hundredths / 100, part = hundredths % 100;
        items.push_back(fw::IntToStr(whole) + "." + (part < 10 ? "0" : "") + fw::IntToStr(part) + "\"");
    }
    return items;
}

std::string MarginText(double inches) { return data::FormatFixedDecimals(2, inches) + "\""; }

double MarginInches(const std::string& textIn) {
    std::string text = textIn;
    data::TrimLeadingBlanks(text);
    size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                 (end == 0 && (text[end] == '-' || text[end] == '+'))))
        ++end;
    return data::SafeStrToFloat(text.substr(0, end));
}

std::string FreeTestName(const std::string& name) {
    std::string tried = name;
    for (int k = 1; k <= kMaxNameVersion; ++k) {
        tried = name + " version " + fw::IntToStr(k);
        if (data::FindIndexEntryByName(data::TestIndex, tried) < 1) break;
    }
    return tried;
}

}  // namespace exams
