// The teacher's year timed through the real windows, offscreen: the gradebook window opening a
// class with its grade sheet painted, one typed score with the recomputation and the repaint,
// the save, the attendance sheet, the seating chart shown and printed, and the year's report
// printed by the reports window on the PDF printer, the year's exam printed by seating chart
// with answer keys and the handed-in exams merged into the gradebook with their e-mails, a
// message to every parent, and the backup to disk with its restore; for the three classes of a
// school (12, 35 and 28 students with 40 assignments) and for 50, 200 and 800 students with 150
// assignments, the scaling check (the backup and the restore at those three sizes only, each
// over a program folder of its own), and "Print Month" of the lesson planner, whose reports
// window reads the class the teacher viewed last, with a last class of those sizes. Beside
// them: the attendance sheet of a school year (about 215 day columns) at 200 and 800 students,
// shown first and shown again with nothing changed; a letter with a 40-row table printed for
// every student of classes of 200, 800 and 1,600; the program's start on a fresh program
// folder until its main window shows, and its memory with the class of 800 open, each in a
// process of its own. The windows are the program's own
// forms, driven with the tests' form driver and answered by the scripted dialog service; the
// classes are made by the data layer.
//
// No other program keeps a gradebook of this kind, so there is no peer to run beside ours:
// the table printed at the end sets our figures against the limits the program holds itself
// to (see Steps() and the lines below the table), and gives the ratio of every step at four
// times the students (50 to 200, 200 to 800), which linear work keeps within 5. The figures
// before a change are measured beside ours in one run by bench/app/compare, which builds this
// same benchmark on the program as it was and runs the two in turn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QtGlobal>

#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/data_startup.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/extctrls.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/keys.h"
#include "gradebook/attendance_page.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/schart_form.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "reports/reports_form.h"
#include "reports/reports_ports.h"
#include "reports/shipped_reports.h"
#include "shell/main_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"
#include "year_backup.h"
#include "year_classes.h"
#include "year_month.h"
#include "year_process.h"
#include "year_steps.h"

namespace appbench {

namespace {


const TClassSize kSizes[] = {
    {"Algebra 1", 12, 40}, {"Biology", 35, 40}, {"Chemistry", 28, 40},
    {"Class of 50", 50, 150}, {"Class of 200", 200, 150}, {"Class of 800", 800, 150},
};
constexpr int kSizeCount = static_cast<int>(std::size(kSizes));
// The classes with a school year of attendance, and the class the report's growth is
// measured to beyond 800 students.
const TClassSize kYearSizes[] = {{"Year of 200", 200, 150, true}, {"Year of 800", 800, 150, true}};
constexpr int kYearSizeCount = static_cast<int>(std::size(kYearSizes));
// The classes the letter (a paragraph and a 40-row table for each student) is printed for.
const TClassSize kLetterSizes[] = {{"Letters to 200", 200, 40}, {"Letters to 800", 800, 40}, {"Letters to 1600", 1600, 40}};
constexpr int kLetterSizeCount = static_cast<int>(std::size(kLetterSizes));
// Index of the first letter class in YearHome::files.
constexpr int kFirstLetterClass = kSizeCount + kYearSizeCount;
// The first three are the school's classes: "all classes" prints the report for them.
constexpr int kSchoolClasses = 3;
// Each step runs this many times over; the table takes the median.
constexpr int kRepetitions = 3;

// One program folder for the whole run, with the program's windows as the start-up makes
// them: the main window, the gradebook, the seating chart, the reports window and the planner.
struct YearHome {
    testsupport::TempProgramFolder folder;
    fw::TFakeClock clock;
    testsupport::ScriptedDialogs dialogs;
    std::vector<std::string> files;  // class file by size index
    std::string report;
    int reportEntry = -1;
    std::string letter;
    int letterEntry = -1;
    std::unique_ptr<gradebook::TStudentEditor> editor;
    std::unique_ptr<testsupport::FormDriver> driver;
    std::unique_ptr<gradebook::TSChartForm> chart;
    std::unique_ptr<reports::TReportsForm> reportsForm;
    std::vector<int> printEntries;  // what the class selection answers
    std::unique_ptr<shell::TTheMainForm> mainForm;
    std::unique_ptr<TBackupBench> backup;
    std::unique_ptr<TMonthBench> month;

    YearHome() : clock(fw::EncodeDate(kYear, 12, 15) + 0.4) {
        fw::SetClock(&clock);
        dialogs.SetAutoOk(true);
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::SortGradeDescriptions(data::GlobalScales);
        // The first start in an empty program folder: the shipped reports installed and listed.
        reports::InstallShippedReports();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::MergeInstallIndex();
        data::CurrentClassFile = data::kUnnamedClass;
        for (int k = 0; k < kSizeCount; ++k) files.push_back(MakeClassFile(kSizes[k], "CLASS" + std::to_string(k + 1) + ".CSF"));
        for (int k = 0; k < kYearSizeCount; ++k) files.push_back(MakeClassFile(kYearSizes[k], "YEAR" + std::to_string(k + 1) + ".CSF"));
        for (int k = 0; k < kLetterSizeCount; ++k) files.push_back(MakeClassFile(kLetterSizes[k], "LETTER" + std::to_string(k + 1) + ".CSF"));
        letter = MakeLetterReport("LETTER.RPT");
        letterEntry = data::FindIndexEntryByFile(data::ReportsIndex, letter);
        report = MakeYearReport("YEAR.RPT");
        reportEntry = data::FindIndexEntryByFile(data::ReportsIndex, report);
        MakeYearExam();
        fw::Printer().SetFileName(folder.File("printed.pdf"));
        gradebook::GradebookPorts().ShowMainWindow = [] {};
        reports::ReportsPorts().SelectClasses = [this](std::vector<int>& entries) {
            entries = printEntries;
            return !entries.empty();
        };
        editor = std::make_unique<gradebook::TStudentEditor>(nullptr);
        editor->SetBounds(0, 0, 1280, 800);
        driver = std::make_unique<testsupport::FormDriver>(*editor);
        chart = std::make_unique<gradebook::TSChartForm>(nullptr);
        chart->SetBounds(0, 0, 1280, 800);
        reportsForm = std::make_unique<reports::TReportsForm>(nullptr);
        reportsForm->SetBounds(0, 0, 1280, 800);
        mainForm = std::make_unique<shell::TTheMainForm>(nullptr);
        backup = std::make_unique<TBackupBench>(*mainForm, dialogs);
        month = std::make_unique<TMonthBench>(*mainForm, *reportsForm, dialogs);
    }
    ~YearHome() {
        month.reset();
        backup.reset();
        mainForm.reset();
        reportsForm.reset();
        chart.reset();
        driver.reset();
        editor.reset();
        reports::ReportsPorts() = reports::TReportsPorts{};
        gradebook::GradebookPorts() = gradebook::TGradebookPorts{};
        data::SetupFile.reset();
        fw::SetClock(nullptr);
    }

    // The gradebook window shows the class of that size on its grade sheet, painted.
    void OpenClass(int size) {
        editor->OpenClass(files[size_t(size)]);
        driver->ProcessMessages();
        editor->AllGrid->PaintBuffer();
    }
    void CloseClass() {
        editor->Hide();
        driver->ProcessMessages();
    }
    // GBOOKS entry (from 1) of the class file of that size.
    int Entry(int size) const {
        for (int k = 1; k <= data::IndexEntryCount(data::GbooksIndex); ++k) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
            if (file == files[size_t(size)]) return k;
        }
        return -1;
    }
    // What the steps beyond the gradebook need of the class of that size.
    TStepClass StepClass(int size) { return {&kSizes[size], files[size_t(size)], Entry(size), &dialogs}; }
    // Boxes shown by a step that the step did not expect: an error for the benchmark.
    // (The print dialogs a step answers are recorded too and are not counted.)
    bool Quiet(benchmark::State& state, const char* step) {
        std::string shown;
        for (const testsupport::DialogRecord& r : dialogs.Records())
            if (r.Kind != testsupport::DialogKind::Print && r.Kind != testsupport::DialogKind::PrinterSetup)
                shown = r.Text;
        dialogs.ClearRecords();
        if (shown.empty()) return true;
        state.SkipWithError((std::string(step) + ": unexpected box \"" + shown + "\"").c_str());
        return false;
    }
};

YearHome* Home = nullptr;

void OpenGradebook(benchmark::State& state, int size) {
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] { Home->OpenClass(size); }));
        if (!Home->editor->AllGrid->BufferValid()) state.SkipWithError("the grade sheet was not painted");
        Home->CloseClass();
    }
    Home->Quiet(state, "open");
}

// The teacher types a score into a student's first assignment and presses Enter: the score is
// stored, the student's grades recomputed and the grade sheet repainted.
void TypedScore(benchmark::State& state, int size) {
    Home->OpenClass(size);
    grid::TgdGrid& g = *Home->editor->AllGrid;
    const int student = kSizes[size].Students / 2 + 1;
    const int row = g.FixedRowCount() + student;
    const int col = g.FixedColCount() + 1;
    int typed = 0;
    for (auto _ : state) {
        const std::string score = std::to_string(5 + typed++ % 4);
        Home->driver->Focus(g);
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(row);
        Home->driver->ProcessMessages();
        state.SetIterationTime(Timed([&] {
            Home->driver->TypeKeys(score);
            Home->driver->PressKey(fw::VK_RETURN);
            Home->driver->ProcessMessages();
            g.PaintBuffer();
        }));
        if (data::StudentAt(*Home->editor->Class(), student)->RawScores[0] != score) {
            state.SkipWithError("the typed score did not reach the class");
            break;
        }
    }
    Home->Quiet(state, "typed score");
    Home->CloseClass();
}

void SaveClass(benchmark::State& state, int size) {
    Home->OpenClass(size);
    for (auto _ : state) {
        data::MarkClassModified(*Home->editor->Class());
        bool saved = false;
        state.SetIterationTime(Timed([&] { saved = Home->editor->SaveClass(false); }));
        if (!saved) {
            state.SkipWithError("the class was not saved");
            break;
        }
    }
    Home->Quiet(state, "save");
    Home->CloseClass();
}

// The attendance page shows the sheet of the term with its 60 school days, painted (the page
// was shown before and nothing changed since, but for the first iteration).
void AttendanceSheet(benchmark::State& state, int size) {
    Home->OpenClass(size);
    gradebook::TStudentEditor& e = *Home->editor;
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] {
            e.NBControl->SetPageIndex(gradebook::kPageAttendance);
            Home->driver->ProcessMessages();
            e.AttendancePage().AttndGrid->PaintBuffer();
        }));
        e.NBControl->SetPageIndex(gradebook::kPageGradeSheet);
        Home->driver->ProcessMessages();
    }
    Home->Quiet(state, "attendance");
    Home->CloseClass();
}

// The attendance sheet of a school year shown, painted: the first time after the class opened
// (again is false), or once more after the grade sheet with nothing changed (again is true).
void YearAttendance(benchmark::State& state, int yearSize, bool again) {
    const int file = kSizeCount + yearSize;
    gradebook::TStudentEditor& e = *Home->editor;
    auto show = [&] {
        e.NBControl->SetPageIndex(gradebook::kPageAttendance);
        Home->driver->ProcessMessages();
        e.AttendancePage().AttndGrid->PaintBuffer();
    };
    Home->OpenClass(file);
    for (auto _ : state) {
        if (again) {
            show();
        } else {
            Home->CloseClass();
            Home->OpenClass(file);
        }
        e.NBControl->SetPageIndex(gradebook::kPageGradeSheet);
        Home->driver->ProcessMessages();
        state.SetIterationTime(Timed(show));
        if (e.AttendancePage().AttndGrid->Cols() < 200) {
            state.SkipWithError("the sheet does not show the school year");
            break;
        }
        e.NBControl->SetPageIndex(gradebook::kPageGradeSheet);
        Home->driver->ProcessMessages();
    }
    Home->Quiet(state, "year attendance");
    Home->CloseClass();
}

// The class's seating chart opened in the seating chart window, drawn, and printed.
void SeatingChart(benchmark::State& state, int size) {
    Home->OpenClass(size);
    gradebook::TSChartForm& chart = *Home->chart;
    bool drawn = false;
    for (auto _ : state) {
        fw::Printer().SetFileName(Home->folder.File("chart.pdf"));
        Home->dialogs.AnswerPrint(fw::TPrintDialogRequest{});
        state.SetIterationTime(Timed([&] {
            chart.BindClass(*Home->editor->Class());
            chart.OpenChart(1);
            chart.Show();
            Home->driver->ProcessMessages();
            chart.PaintBox1->PaintBuffer();
            drawn = chart.PaintBox1->BufferValid();
            chart.Print1Click();
        }));
        if (!drawn) state.SkipWithError("the seating chart was not drawn");
        chart.SaveWorkingChart();
        chart.Hide();
        Home->driver->ProcessMessages();
    }
    Home->Quiet(state, "seating chart");
    Home->CloseClass();
}

// The year's report (or the letter) printed by the reports window ("Print Classes") for the
// given classes.
void PrintReport(benchmark::State& state, std::vector<int> sizes, bool letter = false) {
    reports::TReportsForm& form = *Home->reportsForm;
    if (!form.OpenReport(letter ? Home->letter : Home->report, letter ? Home->letterEntry : Home->reportEntry)) {
        state.SkipWithError("the report did not open");
        return;
    }
    Home->printEntries.clear();
    for (int s : sizes) Home->printEntries.push_back(Home->Entry(s));
    const std::string pdf = Home->folder.File("printed.pdf");
    for (auto _ : state) {
        fw::DeleteFile(pdf);
        // The printer's file name serves one job.
        fw::Printer().SetFileName(pdf);
        Home->dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        state.SetIterationTime(Timed([&] { form.Print1Click(nullptr); }));
        if (!fw::FileExists(pdf)) {
            state.SkipWithError("nothing was printed");
            break;
        }
    }
    Home->Quiet(state, "report print");
}

// ---- the table ----

struct TStep {
    const char* Name;
    std::function<void(benchmark::State&, int)> Run;
    double Limit200;  // ms at 200 x 150; 0 when the step has no limit of its own
    bool ScalingOnly = false;  // timed at the three sizes of the scaling check only
    double Limit800 = 0;  // ms at 800 x 150; 0 when the step has no limit there
};

const std::vector<TStep>& Steps() {
    static const std::vector<TStep> steps = {
        {"open gradebook", OpenGradebook, 300},
        {"typed score", TypedScore, 8, false, 8},
        {"save class", SaveClass, 0},
        {"attendance sheet", AttendanceSheet, 0},
        {"seating chart", SeatingChart, 0},
        {"report print", [](benchmark::State& s, int size) { PrintReport(s, {size}); }, 0},
        {"exam print", [](benchmark::State& s, int size) { ExamPrint(s, Home->StepClass(size)); Home->Quiet(s, "exam print"); }, 0},
        {"exam merge", [](benchmark::State& s, int size) { ExamMerge(s, Home->StepClass(size)); Home->Quiet(s, "exam merge"); }, 0},
        {"parent messages", [](benchmark::State& s, int size) { ParentMessages(s, Home->StepClass(size)); Home->Quiet(s, "parent messages"); }, 0},
        {"backup to disk", [](benchmark::State& s, int size) { Home->backup->Backup(s, kSizes[size]); Home->Quiet(s, "backup to disk"); }, 0, true},
        {"restore from disk", [](benchmark::State& s, int size) { Home->backup->Restore(s, kSizes[size]); Home->Quiet(s, "restore from disk"); }, 0, true},
        {"print month", [](benchmark::State& s, int size) { Home->month->PrintMonth(s, Home->files[size_t(size)]); Home->Quiet(s, "print month"); }, 0, true},
    };
    return steps;
}

// Collects the median of every step's repetitions (ms) beside the console's own lines; the
// first repetition also pays for what runs once (fonts, buffers), which the median leaves out.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                Millis[r.run_name.function_name] = r.GetAdjustedRealTime() * Scale(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Millis;

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kSecond: return 1e3;
            default: return 1.0;
        }
    }
};

std::string RunName(const std::string& step, const std::string& size) { return step + "/" + size; }

void PrintTable(const TableReporter& table) {
    auto ms = [&](const std::string& step, int size) {
        const auto it = table.Millis.find(RunName(step, kSizes[size].Name));
        return it == table.Millis.end() ? -1.0 : it->second;
    };
    std::printf("\nThe year through the windows, median ms of processor time per step (no peer program: our figures only)\n");
    std::printf("%-18s", "step");
    for (const TClassSize& s : kSizes) std::printf(" %13s", s.Name);
    std::printf(" %9s %9s  %s\n", "x4 50>200", "x4 200>800", "limit at 200 x 150");
    bool allLinear = true, allLimits = true;
    for (const TStep& step : Steps()) {
        std::printf("%-18s", step.Name);
        for (int k = 0; k < kSizeCount; ++k) {
            if (ms(step.Name, k) < 0) std::printf(" %13s", "-");
            else std::printf(" %13.2f", ms(step.Name, k));
        }
        const bool measured = ms(step.Name, 3) > 0 && ms(step.Name, 4) > 0 && ms(step.Name, 5) > 0;
        const double r1 = ms(step.Name, 4) / ms(step.Name, 3), r2 = ms(step.Name, 5) / ms(step.Name, 4);
        // A step that failed or was left out of the run is not counted as linear.
        const bool linear = measured && r1 <= 5.0 && r2 <= 5.0;
        allLinear = allLinear && linear;
        if (measured) std::printf(" %9.2f %9.2f", r1, r2);
        else std::printf(" %9s %9s", "-", "-");
        if (step.Limit200 > 0) {
            const bool met = ms(step.Name, 4) >= 0 && ms(step.Name, 4) < step.Limit200;
            allLimits = allLimits && met;
            std::printf("  under %.0f ms: %s", step.Limit200, met ? "met" : "MISSED");
        }
        if (step.Limit800 > 0) {
            const bool met = ms(step.Name, 5) >= 0 && ms(step.Name, 5) < step.Limit800;
            allLimits = allLimits && met;
            std::printf("; at 800 under %.0f ms: %s", step.Limit800, met ? "met" : "MISSED");
        }
        std::printf("%s\n", linear ? "" : measured ? "  (not linear)" : "  (not measured)");
    }
    const auto all = table.Millis.find("report print/all classes");
    std::printf("%-18s %13.2f  (the report for the school's three classes in one job)\n", "print all classes",
                all == table.Millis.end() ? -1.0 : all->second);
    auto figure = [&](const std::string& name) {
        const auto it = table.Millis.find(name);
        return it == table.Millis.end() ? -1.0 : it->second;
    };
    // The school year's attendance, the report beyond 800 students, the start and the memory.
    auto limited = [&](const char* label, double value, double limit, const char* unit) {
        const bool met = value >= 0 && value < limit;
        allLimits = allLimits && met;
        std::printf("%-34s %10.2f %s  under %.0f %s: %s\n", label, value, unit, limit, unit, met ? "met" : "MISSED");
    };
    const double year200 = figure("year attendance/Year of 200"), year800 = figure("year attendance/Year of 800");
    std::printf("\n%-34s %10.2f ms\n", "year attendance at 200", year200);
    limited("year attendance at 800", year800, 150, "ms");
    const double again800 = figure("year attendance again/Year of 800");
    std::printf("%-34s %10.2f ms\n", "year attendance again at 200", figure("year attendance again/Year of 200"));
    std::printf("%-34s %10.2f ms  (%s)\n", "year attendance again at 800", again800,
                again800 >= 0 && year800 > 0 && again800 * 4 < year800 ? "not built again" : "BUILT AGAIN");
    const double print200 = figure("letter print/Letters to 200"), print800 = figure("letter print/Letters to 800");
    const double print1600 = figure("letter print/Letters to 1600");
    std::printf("%-34s %10.2f ms\n", "letter print to 200", print200);
    limited("letter print to 800", print800, 1200, "ms");
    std::printf("%-34s %10.2f ms\n", "letter print to 1600", print1600);
    // Linear within a tenth: the fixed cost of a job makes small runs dearer per student.
    const bool printLinear = print200 > 0 && print800 > 0 && print1600 > 0 && print800 / print200 <= 4.4 &&
                             print1600 / print800 <= 2.2;
    allLinear = allLinear && printLinear;
    std::printf("%-34s %10.2f x4  %.2f x2  (%s)\n", "letter print growth 200>800>1600", print800 / print200,
                print1600 / print800, printLinear ? "at most linear" : "MORE THAN LINEAR");
    limited("program start (process cpu)", figure("program start/fresh folder"), 500, "ms");
    std::printf("%-34s %10.2f ms\n", "program start (wall)", figure("program start wall/fresh folder"));
    limited("memory with the class of 800 open", figure("program memory/Class of 800"), 120, "MB");
    std::printf("limits %s; every step %s\n", allLimits ? "met" : "MISSED",
                allLinear ? "within 5x at 4x the students" : "NOT within 5x at 4x the students, or not measured");
}

// Every figure of the table, one "name<TAB>value" a line, for bench/app/compare.
void WriteFigures(const TableReporter& table, const char* path) {
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "w")) {
        for (const auto& [name, value] : table.Millis) std::fprintf(f, "%s\t%.3f\n", name.c_str(), value);
        std::fclose(f);
    }
}

// The program started in a process of its own (see year_process.h), a few times; the
// medians of its processor time, wall time and peak memory become figures of the table.
void ProgramProcess(TableReporter& table, const std::string& self, const std::string& classFile,
                    const std::string& name) {
    std::vector<double> cpu, wall, peak;
    std::string error;
    for (int k = 0; k < kRepetitions; ++k) {
        const TProcessFigures f = RunProgramChild(self, classFile);
        if (!f.Ok) {
            error = f.Error;
            break;
        }
        cpu.push_back(f.CpuMs);
        wall.push_back(f.WallMs);
        peak.push_back(f.PeakMB);
    }
    if (!error.empty() || cpu.empty()) {
        std::printf("%s: %s\n", name.c_str(), error.c_str());
        return;
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (classFile.empty()) {
        table.Millis["program start/fresh folder"] = median(cpu);
        table.Millis["program start wall/fresh folder"] = median(wall);
    } else {
        table.Millis["program memory/Class of 800"] = median(peak);
    }
    std::printf("%-40s cpu %8.2f ms  wall %8.2f ms  peak %7.1f MB\n", name.c_str(), median(cpu), median(wall), median(peak));
}

}  // namespace

}  // namespace appbench

int main(int argc, char** argv) {
    using namespace appbench;
    if (const int child = ProgramChildMain(argc, argv); child >= 0) return child;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    YearHome home;
    Home = &home;
    for (const TStep& step : Steps())
        for (int k = step.ScalingOnly ? kSchoolClasses : 0; k < kSizeCount; ++k) {
            const auto run = step.Run;
            benchmark::RegisterBenchmark((std::string(step.Name) + "/" + kSizes[k].Name).c_str(),
                                         [run, k](benchmark::State& s) { run(s, k); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true);
        }
    auto timed = [](const std::string& name, std::function<void(benchmark::State&)> run) {
        benchmark::RegisterBenchmark(name.c_str(), std::move(run))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    };
    for (int k = 0; k < kYearSizeCount; ++k) {
        timed(std::string("year attendance/") + kYearSizes[k].Name, [k](benchmark::State& s) { YearAttendance(s, k, false); });
        timed(std::string("year attendance again/") + kYearSizes[k].Name,
              [k](benchmark::State& s) { YearAttendance(s, k, true); });
    }
    for (int k = 0; k < kLetterSizeCount; ++k)
        timed(std::string("letter print/") + kLetterSizes[k].Name,
              [k](benchmark::State& s) { PrintReport(s, {kFirstLetterClass + k}, true); });
    std::vector<int> school;
    for (int k = 0; k < kSchoolClasses; ++k) school.push_back(k);
    benchmark::RegisterBenchmark("report print/all classes", [school](benchmark::State& s) { PrintReport(s, school); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    // The program's own processes: its start, and its memory with the class of 800 open.
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0 && !std::getenv("TALLIBAR_BENCH_NO_PROCESS")) {
        ProgramProcess(table, std::string(self, size_t(length)), "", "program start on a fresh folder");
        ProgramProcess(table, std::string(self, size_t(length)), Home->files[5], "program with the class of 800 open");
    }
    PrintTable(table);
    WriteFigures(table, std::getenv("TALLIBAR_BENCH_FIGURES"));
    benchmark::Shutdown();
    Home = nullptr;
    return 0;
}
