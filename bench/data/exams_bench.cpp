// Handed-in exams and maths formulas: merging a download of 2,000 exams of 40 answers each
// into a results file that already holds 2,000 (every record checked against every listed
// one for duplicates), reading that results file back, and evaluating answer formulas as the
// maths questions do for every version.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/graded_exams.h"
#include "data/html_export.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace {

constexpr int kExams = 2000;
constexpr int kAnswers = 40;

std::string Download(int firstId) {
    std::string out = "1\r\nsome reply line\r\n";
    for (int r = 0; r < kExams; ++r) {
        out += "-------------\r\n4\r\nUnit 7 Quiz\r\nStudent " + fw::IntToStr(r) + "\r\npw\r\n0\r\n" +
               fw::IntToStr(firstId + r) + "\r\n12-01-2026\r\n10:00:00\r\n";
        for (int a = 1; a <= kAnswers; ++a) out += "QNAME_QN" + fw::IntToStr(a) + "\r\n " + fw::IntToStr(a % 4 + 1) + "\r\n";
    }
    return out;
}

struct ExamsFolder {
    ExamsFolder() {
        folder = (std::filesystem::temp_directory_path() / "tallibar-exams-bench").string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        data::SetProgramFolder(folder);
        data::OpenSetupFile();
        // The listed half: 2,000 exams already in EXAMS.DFF.
        data::TestData exams;
        fw::WriteFileAtomic(data::ProgramFolder() + "TempAns.ANS", Download(1));
        exams.MergeHandedInExams(data::ProgramFolder() + "TempAns.ANS");
        fw::ReadFileBytes(data::ExamsFilePath(), listed);
        fresh = Download(kExams + 1);
    }
    std::string folder, listed, fresh;
};

ExamsFolder& Folder() {
    static ExamsFolder f;
    return f;
}

void BM_MergeHandedInExams(benchmark::State& state) {
    ExamsFolder& f = Folder();
    const std::string results = data::ExamsFilePath();
    const std::string download = data::ProgramFolder() + "TempAns.ANS";
    const std::string noExamYet = data::GlobalSetup.LEL;
    for (auto _ : state) {
        state.PauseTiming();
        fw::WriteFileAtomic(results, f.listed);
        fw::WriteFileAtomic(download, f.fresh);
        data::GlobalSetup.LEL = noExamYet;
        state.ResumeTiming();
        data::TestData exams;
        benchmark::DoNotOptimize(exams.MergeHandedInExams(download));
    }
    state.SetItemsProcessed(state.iterations() * kExams);
}
BENCHMARK(BM_MergeHandedInExams)->Unit(benchmark::kMillisecond);

void BM_ReadResultsFile(benchmark::State& state) {
    ExamsFolder& f = Folder();
    fw::WriteFileAtomic(data::ExamsFilePath(), f.listed);
    for (auto _ : state) {
        data::TestData exams;
        exams.ReadResultsFile(data::ExamsFilePath());
        benchmark::DoNotOptimize(exams.ExamCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.listed.size()));
}
BENCHMARK(BM_ReadResultsFile)->Unit(benchmark::kMillisecond);

void BM_EvaluateAnswerFormula(benchmark::State& state) {
    const std::string formula = "(3.25 * 17 + sqrt(144)) ^ 2 / 7 - round(2.5) * abs(-4.75) + sin(pi / 6)";
    for (auto _ : state) benchmark::DoNotOptimize(data::EvaluateExpressionText(formula));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateAnswerFormula);

}  // namespace
