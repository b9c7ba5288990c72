// Test files (".TST") from outside (other teachers, backups, the data bank): read into the
// open test as the editor opens them, then exported in the one-text form posted to the server.
#include <cstdint>
#include <string>

#include "data/test_export.h"
#include "data/test_file.h"
#include "framework/core/exception.h"
#include "test_file_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    try {
        if (fuzzsupport::LoadTestFileFrom(bytes, size)) {
            (void)data::IsTestModified();
            std::string posted;
            data::ExportTestForPosting(posted);
        }
    } catch (const fw::Exception&) {
    }
    fuzzsupport::ResetTestFileState();
    return 0;
}
