// "Print Month" of the year benchmark, through the planner window and the reports window.
#include "year_month.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "data/date_routines.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/graphics/printer.h"
#include "lessons/lessons_ports.h"
#include "lessons/lessons_window.h"
#include "lessons/planner_data.h"
#include "lessons/report_planner.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "reports/reports_ports.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"
#include "year_steps.h"

namespace appbench {

namespace {

constexpr const char* kPlannerName = "Fall Term";

std::string LessonTitle(int n) { return "Lesson " + std::to_string(n) + " of the month"; }

// Boxes other than the printer set-up the step answers: the first one's text, or "".
std::string UnexpectedBox(const testsupport::ScriptedDialogs& dialogs) {
    for (const testsupport::DialogRecord& r : dialogs.Records())
        if (r.Kind != testsupport::DialogKind::PrinterSetup) return r.Text.empty() ? "(a dialog)" : r.Text;
    return {};
}

}  // namespace

TMonthBench::TMonthBench(shell::TTheMainForm& main, reports::TReportsForm& reports,
                         testsupport::ScriptedDialogs& dialogs)
    : reports_(reports), dialogs_(dialogs) {
    // A lesson at nine on every school day (Monday to Friday) of this month.
    int today = 0, month = 0, year = 0;
    data::TodayDMY(today, month, year);
    lessons::TPlannerData plan;
    plan.NewPlanner();
    plan.LessonName = kPlannerName;
    for (int d = 1; d <= data::DaysInMonthOf(month, year, 0); ++d) {
        const int weekday = fw::DayOfWeek(fw::EncodeDate(uint16_t(year), uint16_t(month), uint16_t(d)));
        if (weekday == 1 || weekday == 7) continue;
        lessons::EventData e;
        e.day = d;
        e.month = month;
        e.year = year;
        e.date = data::DMYToDateString(data::kStoredDatePicture, d, month, year, 0, false);
        e.description = LessonTitle(++lessons_);
        e.hasTime = true;
        e.hour = 9;
        e.hasDuration = true;
        e.duration = 50;
        e.fieldTexts.assign(plan.Forms[0].captions.size(), "");
        e.fieldTexts[0] = "The class reads section " + std::to_string(lessons_) + " and answers its questions.";
        e.fieldTexts[1] = "How light, water and air make a plant's food.";
        plan.Events.push_back(e);
    }
    plan.SavePlanner();
    file_ = plan.FilePath;
    entry_ = plan.IndexEntry;

    planner_ = std::make_unique<lessons::TLessons>(nullptr);
    planner_->SetBounds(0, 0, 1024, 768);
    lessons::Lessons = planner_.get();
    reports::ReportsForm = &reports_;
    // The bindings the program's start-up makes between the planner and the reports window.
    lessons::LessonPorts().PrintLessonPlan = [&main](const lessons::TPlannerPrintRequest& request) {
        main.PrintLessonPlan(request);
    };
    reports::TReportsPorts& rp = reports::ReportsPorts();
    rp.CreatePlanner = []() -> std::unique_ptr<reports::IReportPlanner> {
        return std::make_unique<lessons::TReportPlanner>();
    };
    rp.ShowOpener = [](reports::TReportsOpener opener) {
        if (opener == reports::TReportsOpener::Planner && lessons::Lessons) lessons::Lessons->Show();
    };
}

TMonthBench::~TMonthBench() {
    lessons::LessonPorts() = lessons::TLessonPorts{};
    reports::ReportsPorts().CreatePlanner = nullptr;
    reports::ReportsPorts().ShowOpener = nullptr;
    reports::ReportsForm = nullptr;
    lessons::Lessons = nullptr;
    planner_.reset();
}

void TMonthBench::PrintMonth(benchmark::State& state, const std::string& lastClass) {
    lessons::TLessons& planner = *planner_;
    const std::string wasLast = data::GlobalSetup.LCLL;
    data::GlobalSetup.LCLL = lastClass;
    const std::string pdf = data::ProgramFolder() + "month.pdf";
    const std::string printerFile = fw::Printer().FileName();
    fw::Printer().SetFileName(pdf);
    testsupport::FormDriver p(planner), r(reports_);
    for (auto _ : state) {
        // The saved planner opened as the main window's Lessons page opens it.
        planner.NewPlanner();
        if (!planner.LoadPlanner(file_, entry_, true, false)) {
            state.SkipWithError("print month: the planner did not load");
            break;
        }
        planner.Show();
        p.ProcessMessages();
        fw::DeleteFile(pdf);
        fw::Printer().SetFileName(pdf);  // a file name serves one job
        dialogs_.ClearRecords();
        dialogs_.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        state.SetIterationTime(Timed([&] {
            p.Click("PrintMonth");
            r.Click("PrintCurrent");
        }));
        const std::string box = UnexpectedBox(dialogs_);
        const bool printed = reports_.Visible() && !planner.Visible() &&
                             reports_.Caption() == "Report - Lesson Plan" && fw::FileExists(pdf);
        // The report closed without saving gives the planner back, which is put away.
        if (reports::IsReportModified(reports_.State.Report)) dialogs_.Answer(fw::mrNo);
        reports_.Close();
        r.ProcessMessages();
        const bool plannerBack = planner.Visible();
        planner.Hide();
        p.ProcessMessages();
        dialogs_.ClearRecords();
        if (!box.empty() || !printed || !plannerBack) {
            state.SkipWithError(("print month: " + (box.empty() ? std::string("the month was not printed") : box))
                                    .c_str());
            break;
        }
    }
    // The last month printed holds every lesson (read back by the poppler tools when present).
    if (testsupport::FileExists("/usr/bin/pdftotext") && fw::FileExists(pdf)) {
        const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
        for (int n = 1; n <= lessons_; ++n)
            if (text.find(LessonTitle(n)) == std::string::npos) {
                state.SkipWithError(("print month: " + LessonTitle(n) + " is not on the printed month").c_str());
                break;
            }
    }
    fw::Printer().SetFileName(printerFile);
    data::GlobalSetup.LCLL = wasLast;
}

}  // namespace appbench
