// Test files (".TST") from outside (other teachers, backups, the data bank): read into the
// open test as the editor opens them, then exported in the one-text form posted to the server.
#include <cstdint>
#include <string>

#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_export.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    fuzzsupport::ClearHome();
    OpenSetupFile();
    CreateFileIndexes();
    CurrentTestFile = fuzzsupport::ProgramHome() + "TEST/FUZZ.TST";
    fuzzsupport::WriteWhole(CurrentTestFile, std::string(reinterpret_cast<const char*>(bytes), size));
    try {
        if (LoadTestFile(false)) {
            (void)IsTestModified();
            std::string posted;
            ExportTestForPosting(posted);
        }
    } catch (const fw::Exception&) {
    }
    FreeTest(CurrentTest);
    FreeTest(SavedTestCopy);
    FreeTest(UndoTestCopy);
    UndoPosition = -1;
    ForceTestModified = 0;
    CurrentTestFile.clear();
    CurrentTestIndex = -1;
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    return 0;
}
