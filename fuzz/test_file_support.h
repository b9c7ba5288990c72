#pragma once
// What the targets that read a test file share: the bytes written as the open test's file in a
// fresh program folder and loaded, and the test model emptied again afterwards. Header only,
// so each target stays one source file.
#include <cstdint>
#include <string>

#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "fuzz_support.h"

namespace fuzzsupport {

// True when the bytes loaded as CurrentTest.
inline bool LoadTestFileFrom(const uint8_t* bytes, size_t size) {
    using namespace data;
    ClearHome();
    OpenSetupFile();
    CreateFileIndexes();
    CurrentTestFile = ProgramHome() + "TEST/FUZZ.TST";
    WriteWhole(CurrentTestFile, std::string(reinterpret_cast<const char*>(bytes), size));
    return LoadTestFile(false);
}

inline void ResetTestFileState() {
    using namespace data;
    FreeTest(CurrentTest);
    FreeTest(SavedTestCopy);
    FreeTest(UndoTestCopy);
    UndoPosition = -1;
    ForceTestModified = 0;
    CurrentTestFile.clear();
    CurrentTestIndex = -1;
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
}

}  // namespace fuzzsupport
