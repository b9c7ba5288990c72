// INI text from outside (every data file of the program is one): parsed into the store, then
// each section and key read back as text, number, truth value and date, the selected-section
// reads the class and test files use, and the store written back to text; each input both as
// the program's own file and as one another program wrote.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ini_store.h"
#include "framework/core/exception.h"

namespace {

void ReadEverything(const std::string& bytes, data::TLastLine lastLine) {
    data::TMemIniFile store("");
    try {
        store.LoadFromText(bytes, lastLine);
        std::vector<std::string> sections;
        store.ReadSections(sections);
        if (sections.size() > 64) sections.resize(64);
        for (const auto& section : sections) {
            std::vector<std::string> keys, values;
            store.ReadSection(section, keys);
            store.ReadSectionValues(section, values);
            if (keys.size() > 64) keys.resize(64);
            store.SelectReadSection(section);
            for (const auto& key : keys) {
                (void)store.ReadString(section, key, "");
                (void)store.ReadInteger(section, key, -1);
                (void)store.ReadBool(section, key, false);
                (void)store.ReadFloat(section, key, 0);
                (void)store.ReadDate(section, key, 0);
                (void)store.ReadTime(section, key, 0);
                (void)store.ReadDateTime(section, key, 0);
            }
            if (!keys.empty()) store.DeleteKey(section, keys.front());
        }
        store.ClearSelections();
        if (!sections.empty()) store.EraseSection(sections.back());
        (void)store.FileText();
    } catch (const fw::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // As the program's own file, and as a file another program wrote (a last line without its
    // line break read whole).
    ReadEverything(bytes, data::TLastLine::llCut);
    ReadEverything(bytes, data::TLastLine::llWhole);
    return 0;
}
