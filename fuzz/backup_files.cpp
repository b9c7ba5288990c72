// What backup, restore and file sharing read from outside: a backup's manifest (from an
// archive made anywhere), the server's backup download, its list of backups and its list of
// files sent by other teachers. The first byte chooses the reader; the rest is the input. A
// manifest is read into the restore lists against a program folder with its indexes.
#include <cstdint>
#include <string>

#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"
#include "shell/backup_engine.h"
#include "shell/file_sharing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    fuzzsupport::ClearHome();
    data::OpenSetupFile();
    data::CreateFileIndexes();
    data::LoadGlobalSettings();
    const std::string input(reinterpret_cast<const char*>(bytes + 1), size - 1);
    try {
        switch (bytes[0] % 4) {
            case 0: {
                data::TMemIniFile manifest("");
                manifest.LoadFromText(input);
                shell::LoadRestoreListsFrom(manifest, (bytes[0] & 4) != 0);
                for (int c = 1; c <= shell::kRestoreCategories; ++c)
                    for (const shell::TRestoreItem& item : shell::RestoreLists.Of(c))
                        if (c < shell::kScaleCategory && !shell::IsSafeMemberName(item.Member)) std::abort();
                shell::RestoreGradeScales(manifest, true);
                break;
            }
            case 1: (void)shell::ParseBackupReply(input); break;
            case 2: (void)shell::ParseBackupList(input); break;
            default: (void)shell::ParseSharedFileList(input); break;
        }
    } catch (const fw::Exception&) {
    }
    shell::RestoreLists = shell::TRestoreLists{};
    data::SetupFile.reset();
    data::GlobalSetup = data::globalsetuptype{};
    data::GlobalScales = data::ScaleSetType{};
    return 0;
}
