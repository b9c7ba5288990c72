// The setup file TSETUP.TST as found on disk (restored from backups, copied from another
// machine): opened, its global settings and grade scales loaded, every document index listed,
// then the settings and scales written back into the store.
#include <cstdint>
#include <string>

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
        CreateFileIndexes();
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
        (void)SetupFile->FileText();
    } catch (const fw::Exception&) {
    }
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    GlobalScales = ScaleSetType{};
    return 0;
}
