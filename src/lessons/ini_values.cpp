// The planner's INI value helpers.
#include "lessons/ini_values.h"

#include <algorithm>
#include <vector>

#include "data/damaged_documents.h"
#include "framework/core/pascal.h"

namespace lessons {

namespace {

// True for prefix itself and prefix followed by a number ("Forms", "Forms12").
bool IsNumberedSection(const std::string& name, const std::string& prefix) {
    return fw::SameText(name, prefix) || data::NumberAfterPrefix(name, prefix) >= 0;
}

}  // namespace

int32_t ReadIniInt(data::TCustomIniFile& store, const std::string& section, const std::string& key,
                   const std::string& def) {
    return fw::StrToIntDef(store.ReadString(section, key, def), 0);
}

bool ReadIniFlag(data::TCustomIniFile& store, const std::string& section, const std::string& key) {
    return ReadIniInt(store, section, key, "0") != 0;
}

void WriteIniInt(data::TCustomIniFile& store, const std::string& section, const std::string& key, int32_t value) {
    store.WriteString(section, key, fw::IntToStr(value));
}

void WriteIniFlag(data::TCustomIniFile& store, const std::string& section, const std::string& key, bool value) {
    store.WriteString(section, key, value ? "1" : "0");
}

void EraseNumberedSections(data::TCustomIniFile& store, const std::string& prefix) {
    std::vector<std::string> sections;
    store.ReadSections(sections);
    for (const auto& s : sections)
        if (IsNumberedSection(s, prefix)) store.EraseSection(s);
}

int BoundedCount(int32_t count, int64_t limit) { return static_cast<int>(std::clamp<int64_t>(count, 0, limit)); }

}  // namespace lessons
