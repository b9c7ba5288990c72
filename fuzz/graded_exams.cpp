// Graded exams from outside: the first byte chooses between the results file EXAMS.DFF as
// found on disk and a download of handed-in exams from the product server being merged into
// it; the rest is the file. The exams read are then listed and written back, and what is
// written must read back sound with every exam; a download that is not merged is kept whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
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
            if (exams.MergeHandedInExams(download)) {
                std::string merged;
                fw::ReadFileBytes(ExamsFilePath(), merged);
                if (CheckGradedExamsText(merged).Damaged()) std::abort();
            } else {
                // Nothing merged: the download's bytes are kept, in its place or set aside.
                std::string kept, aside;
                if (!fw::ReadFileBytes(download, kept) &&
                    !(fw::ReadFileBytes(download + ".DAMAGED", aside) && aside == file))
                    std::abort();
            }
        } else {
            fuzzsupport::WriteWhole(ExamsFilePath(), file);
            (void)CheckGradedExamsText(file);
            const std::string back = fuzzsupport::ProgramHome() + "BACK.DFF";
            if (exams.ReadResultsFile(ExamsFilePath()) && exams.WriteResultsFile(back)) {
                std::string written;
                fw::ReadFileBytes(back, written);
                TestData again;
                if (CheckGradedExamsText(written).Damaged() || !again.ReadResultsFile(back) ||
                    again.ExamCount() != exams.ExamCount())
                    std::abort();
            }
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
