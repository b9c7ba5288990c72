// Graded exams from outside: the first byte chooses between the results file EXAMS.DFF as
// found on disk and a download of handed-in exams from the product server being merged into
// it; the rest is the file. The exams read are then listed and written back.
#include <cstdint>
#include <string>

#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    if (size < 1) return 0;
    fuzzsupport::ClearHome();
    OpenSetupFile();
    CreateFileIndexes();
    LoadGlobalSettings();
    const std::string file(reinterpret_cast<const char*>(bytes + 1), size - 1);
    try {
        TestData exams;
        if (bytes[0] & 1) {
            const std::string download = fuzzsupport::ProgramHome() + "TempAns.ANS";
            fuzzsupport::WriteWhole(download, file);
            exams.MergeHandedInExams(download);
        } else {
            fuzzsupport::WriteWhole(ExamsFilePath(), file);
            if (exams.ReadResultsFile(ExamsFilePath())) exams.WriteResultsFile(fuzzsupport::ProgramHome() + "BACK.DFF");
        }
        for (const auto& name : exams.ListTestNames()) (void)name;
        for (int k = 1; k <= exams.ExamCount() && k <= 16; ++k) (void)exams.ExamAt(k);
    } catch (const fw::Exception&) {
    }
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    GlobalScales = ScaleSetType{};
    return 0;
}
