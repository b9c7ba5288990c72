// The setup file TSETUP.TST as found on disk (restored from backups, copied from another
// machine): opened and looked at as the start does (a damaged one kept aside and its records
// renumbered, after which every index's entries read are 1..NT), its global settings and
// grade scales loaded, every document index listed, then the settings and scales written back
// into the store, whose scales then read back 1..NGS.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    fuzzsupport::ClearHome();
    fuzzsupport::WriteWhole(fuzzsupport::ProgramHome() + "TSETUP.TST", std::string(reinterpret_cast<const char*>(bytes), size));
    try {
        OpenSetupFile();
        CheckSetupFileAtStart(true);
        CreateFileIndexes();
        for (const char* prefix : {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS"}) {
            const std::vector<int64_t> entries = CountedSections(*SetupFile, std::string(prefix) + "s", "NT", prefix, 1);
            const int count = SafeStrToInt(SetupFile->ReadString(std::string(prefix) + "s", "NT", "0"));
            if (static_cast<int64_t>(entries.size()) != std::max(count, 0) ||
                (!entries.empty() && entries.back() != static_cast<int64_t>(entries.size())))
                std::abort();
        }
        LoadGlobalSettings();
        LoadGradeScales(GlobalScales, *SetupFile);
        for (FileIoObj* index : {&TestIndex, &GbooksIndex, &ReportsIndex, &DriversIndex, &LessonsIndex}) {
            int n = IndexEntryCount(*index);
            for (int i = 1; i <= n && i <= 64; ++i) {
                std::string file, comment, name;
                GetIndexEntry(*index, i, file, comment, name);
            }
        }
        SaveGlobalSettings(*SetupFile);
        SaveGradeScales(GlobalScales, *SetupFile);
        const std::vector<int64_t> scales = CountedSections(*SetupFile, "GSH", "NGS", "GSH", 1);
        if (scales.size() != GlobalScales.Scales.size() ||
            (!scales.empty() && scales.back() != static_cast<int64_t>(scales.size())))
            std::abort();
        (void)SetupFile->FileText();
    } catch (const fw::Exception&) {
    }
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    GlobalScales = ScaleSetType{};
    return 0;
}
