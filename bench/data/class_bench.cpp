// A class of 1,000 students and 500 assignments: whole-class grade computation, the
// single-student recompute that runs on every cell edit, and loading and saving its file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/program_paths.h"
#include "data/setup_file.h"

namespace {

constexpr int kStudents = 1000;
constexpr int kAssignments = 500;

struct BigClass {
    BigClass() {
        folder = (std::filesystem::temp_directory_path() / "tallibar-class-bench").string();
        std::filesystem::create_directories(folder);
        data::SetProgramFolder(folder);
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::OpenSetupFile();
        data::CreateFileIndexes();
        cls = data::NewClassObject();
        data::InitNewClass(*cls);
        cls->RANDID = false;
        cls->Students.clear();
        cls->CategoryNames = {"Tests", "Quizzes", "Homework", "Labs"};
        cls->CategoryWeights = {"40", "20", "25", "15"};
        cls->CategoryScales.assign(4, "Default GradeScale");
        cls->CategoryDrops = {0, 1, 2, 0};
        cls->CN = 4;
        cls->TermStartDates = {"09-01-2026", "11-01-2026", "01-10-2027", "03-15-2027"};
        cls->TermEndDates = {"10-31-2026", "01-09-2027", "03-14-2027", "06-01-2027"};
        cls->TermNames = {"Q1", "Q2", "Q3", "Q4"};
        cls->TI = 4;
        cls->Holidays.assign(270, 0);
        for (int j = 0; j < kAssignments; ++j) {
            cls->AssignmentNames.push_back("Assignment " + std::to_string(j + 1));
            data::ExamValues v(cls->HeaderFieldNames.size());
            cls->HeaderValues.push_back(v);
        }
        cls->NE = kAssignments;
        for (int j = 1; j <= kAssignments; ++j) {
            data::SetAssignmentField(*cls, j, "Category", cls->CategoryNames[size_t(j % 4)]);
            data::SetAssignmentField(*cls, j, "Term", cls->TermStartDates[size_t(j % 4)]);
            data::SetAssignmentField(*cls, j, "Max Points", std::to_string(10 + j % 5 * 10));
            data::SetAssignmentField(*cls, j, "Test Style", "Normal");
        }
        for (int n = 0; n < kStudents; ++n) {
            data::AddStudent(*cls, true);
            data::studenttype& s = *cls->Students.back();
            s.FieldValues[0] = "Student " + std::to_string(n);
            s.DayCodes.assign(270, static_cast<uint8_t>(n % 3 == 0 ? 1 : 0));
            for (int j = 0; j < kAssignments; ++j) {
                const int v = (n * 31 + j * 17) % 60;
                s.RawScores[size_t(j)] = v == 0 ? "" : v == 1 ? "B" : std::to_string(v % (10 + j % 5 * 10));
            }
        }
        data::ComputeClassGrades(*cls);
        path = folder + "/GBOOKS/BIG.CSF";
        data::SaveClassFile(*cls, path);
    }
    ~BigClass() {
        data::SetupFile.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        data::SetProgramFolder("");
    }
    std::string folder, path;
    std::unique_ptr<data::gradebooktype> cls;
};

BigClass& Big() {
    static BigClass big;
    return big;
}

void BM_ComputeClassGrades(benchmark::State& state) {
    BigClass& big = Big();
    for (auto _ : state) data::ComputeClassGrades(*big.cls);
}
BENCHMARK(BM_ComputeClassGrades)->Unit(benchmark::kMillisecond);

void BM_ComputeOneStudent(benchmark::State& state) {
    BigClass& big = Big();
    data::studenttype* s = data::StudentAt(*big.cls, 500);
    int j = 0;
    for (auto _ : state) {
        s->RawScores[size_t(j)] = std::to_string(j % 10);
        j = (j + 1) % kAssignments;
        data::ComputeStudentGrade(*big.cls, s);
    }
}
BENCHMARK(BM_ComputeOneStudent)->Unit(benchmark::kMicrosecond);

void BM_LoadClassFile(benchmark::State& state) {
    BigClass& big = Big();
    for (auto _ : state) {
        data::TMemIniFile store(big.path);
        auto c = data::NewClassObject();
        data::LoadClassFile(*c, store);
        benchmark::DoNotOptimize(c->NE);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(big.path)) / (1 << 20);
}
BENCHMARK(BM_LoadClassFile)->Unit(benchmark::kMillisecond);

void BM_SaveClassFile(benchmark::State& state) {
    BigClass& big = Big();
    for (auto _ : state) data::SaveClassFile(*big.cls, big.path);
}
BENCHMARK(BM_SaveClassFile)->Unit(benchmark::kMillisecond);

// A class of 30 students and 20 assignments in file form; damaged, every count the file
// states reads 999999999 while the items stay those of the 30 x 20 class. Loading the damaged
// file should cost about what loading the sound one does.
std::string SmallClassText(bool damaged) {
    Big();  // the program folder and grade scales
    auto c = data::NewClassObject();
    data::InitNewClass(*c);
    c->Students.clear();
    c->Holidays.assign(180, 0);
    data::SChartType chart;
    chart.StudentsPerSeat = 2;
    for (int k = 0; k < 15; ++k) chart.ChartSeats.push_back(data::Seats{{2 * k + 1, 2 * k + 2}, k % 5 * 60, k / 5 * 60, 50, 50});
    c->SeatingCharts = {chart};
    for (int j = 1; j <= 20; ++j) data::AddAssignment(*c, "A" + std::to_string(j), 20, 0, "Default");
    for (int n = 0; n < 30; ++n) {
        data::AddStudent(*c, true);
        data::studenttype& s = *c->Students.back();
        s.FieldValues[0] = "Student " + std::to_string(n);
        s.DayCodes.assign(180, static_cast<uint8_t>(n % 4));
        for (int j = 0; j < 20; ++j) s.RawScores[size_t(j)] = std::to_string((n * 7 + j * 3) % 21);
    }
    data::ComputeClassGrades(*c);
    data::TMemIniFile store("");
    data::SaveClassToIni(*c, store);
    if (damaged) {
        const char* const big = "999999999";
        for (const char* key : {"NE", "NEF", "ATTNDVD", "ATTNDCN", "CN", "TI", "NUMSCHA", "SCHART0_NS", "SCHART0_NPS"})
            store.WriteString("ClassH", key, big);
        store.WriteString("ClassHeaderFields", "NUMST", big);
        store.WriteString("ClassHeaderFields", "NF", big);
        for (int n = 1; n <= 30; ++n) {
            store.WriteString("STUD" + std::to_string(n), "NF", big);
            store.WriteString("STUD" + std::to_string(n), "NNOT", big);
        }
    }
    return store.FileText();
}

void BM_LoadSmallClass(benchmark::State& state) {
    const std::string text = SmallClassText(state.range(0) != 0);
    for (auto _ : state) {
        data::TMemIniFile store("");
        store.LoadFromText(text);
        auto c = data::NewClassObject();
        data::LoadClassFile(*c, store);
        benchmark::DoNotOptimize(c->NE);
    }
}
BENCHMARK(BM_LoadSmallClass)->ArgName("damaged")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
