// Printing lesson plans and charts end to end. The teacher makes a planner on the main
// window's Lessons/Calendar page, adds a lesson for today and presses "Print Month": the
// "Lesson Plan" report opens on the month in place of the planner, and "Print This" gives a
// PDF that holds the lesson under its day's heading; closing the report, only printed, asks
// nothing and gives the planner back, and "Print Day" does the same for today. A second road opens a report with a "Class Exam"/"Mean" chart: the chart control
// stands on the preview, a click on it selects its object, and the printed PDF carries its
// picture, title and names; a line chart of the best scores stands below it.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/date_routines.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/chart.h"
#include "lessons/event_editor.h"
#include "lessons/lessons_window.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "richtext/editor/component/rich_text.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace lesson_plan_chart_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class LessonPlanChartRoad : public AppRoad {
protected:
    // Closes the reports window, saying No when it asks to save the report.
    void CloseReports(reports::TReportsForm& form) {
        if (reports::IsReportModified(form.State.Report)) Dialogs.Answer(fw::mrNo);
        form.Close();
        Advance(0);
    }
};

// Room 5: three quizzes of 10 points, two students.
const char* const kRoom5 =
    "[ClassH]\r\nCLASSNAME=Room 5\r\nFGRADMETH=Default GradeScale\r\nIDNOC=71\r\nHDNOC=0\r\nNE=3\r\n"
    "NE1=Quiz 1\r\nNE2=Quiz 2\r\nNE3=Quiz 3\r\nNEF=7\r\nNEF1=Category\r\nNEFV1_1=Quizzes\r\nNEFV1_2=Quizzes\r\n"
    "NEFV1_3=Quizzes\r\nNEF2=Term\r\nNEFV2_1=09-01-2026\r\nNEFV2_2=09-01-2026\r\nNEFV2_3=09-01-2026\r\n"
    "NEF3=Weight\r\nNEF4=Max Points\r\nNEFV4_1=10\r\nNEFV4_2=10\r\nNEFV4_3=10\r\nNEF5=Grade Method\r\nNEF6=Date\r\n"
    "NEF7=Test Style\r\nNEFV7_1=Normal\r\nNEFV7_2=Normal\r\nNEFV7_3=Normal\r\nATTNDS=09-01-2026\r\nCN=1\r\n"
    "CNN1=Quizzes\r\nCNW1=100\r\nCGS1=Default GradeScale\r\nCND1=0\r\nTI=1\r\nTIND1=Fall\r\nTISD1=09-01-2026\r\n"
    "TIED1=12-20-2026\r\n\r\n[ClassHeaderFields]\r\nF1=Name\r\nF2=Student Email Address\r\nF3=ID Number\r\n"
    "F4=Parent Email Address\r\nF5=General Notes\r\nNF=5\r\nNUMST=2\r\n\r\n[STUD1]\r\nNF=5\r\nNF1=Ann\r\nES1=8\r\n"
    "ES2=6\r\nES3=10\r\n\r\n[STUD2]\r\nNF=5\r\nNF1=Bo\r\nES1=6\r\nES2=4\r\nES3=8\r\n";

}  // namespace

TEST_F(LessonPlanChartRoad, PrintMonthPrintsThePlannersLessonsThroughTheLessonPlanReport) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        // The teacher keeps a gradebook: reports are drawn for a class.
        const std::string room5 = Folder.File("GBOOKS/ROOM5.CSF");
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(room5, kRoom5);
        data::AddIndexEntry(data::GbooksIndex, room5, "Room 5", "");
        data::GlobalSetup.LCLL = room5;
        int day = 0, month = 0, year = 0;
        data::TodayDMY(day, month, year);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageLessons);
        const std::string pdf = Folder.File("month.pdf");

        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            approad::NamePlanAndAddEvent(p, "Science Plans");
            Advance(0);
            ASSERT_EQ(planner.Planner().Events.size(), 1u);

            // "Print Month": the planner gives way to the "Lesson Plan" report on its month.
            p.Click("PrintMonth");
            Advance(0);
            reports::TReportsForm& form = *reports::ReportsForm;
            ASSERT_TRUE(form.Visible());
            EXPECT_FALSE(planner.Visible());
            EXPECT_EQ(form.Caption(), "Report - Lesson Plan");
            ASSERT_EQ(form.State.Report.Objects.size(), 1u);
            const reports::ReportObject& plan = form.State.Report.Objects[0];
            EXPECT_EQ(plan.StartDay, data::DMYToDateString(data::kStoredDatePicture, 1, month, year, 0, false));
            EXPECT_EQ(plan.EndDay, data::DMYToDateString(data::kStoredDatePicture, data::DaysInMonthOf(month, year, 0),
                                                         month, year, 0, false));
            EXPECT_EQ(plan.PlannerFile.substr(0, 13), "Science Plans");
            Screenshot(form, "lesson-plan-report");

            testsupport::FormDriver d = Drive(form);
            fw::Printer().SetFileName(pdf);
            Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
            d.Click("PrintCurrent");
            Advance(0);
            ASSERT_TRUE(fw::FileExists(pdf));
            if (PdfToolsPresent()) {
                PdfSnapshot(pdf, "printed-month");
                const std::string text = PdfText(pdf);
                EXPECT_NE(text.find("Planets at night"), std::string::npos) << text;
                EXPECT_NE(text.find("Find Jupiter"), std::string::npos) << text;
                const std::string monthName = fw::FormatSettings().LongMonthNames[static_cast<size_t>(month - 1)];
                EXPECT_NE(text.find(monthName + " " + std::to_string(day)), std::string::npos) << text;
                EXPECT_EQ(text.find("No Lesson Plan"), std::string::npos) << text;
            }

            // The teacher only printed: closing the report asks nothing and gives the planner
            // back (a question would fail the road, none being scripted).
            EXPECT_FALSE(reports::IsReportModified(form.State.Report));
            const int loads = form.Renderer.PlannerLoads();
            const size_t shown = Dialogs.Count();
            form.Close();
            Advance(0);
            EXPECT_FALSE(form.Visible());
            EXPECT_EQ(Dialogs.Count(), shown) << "closing asked " << (Dialogs.Count() > shown ? Dialogs.Last().Text : "");
            EXPECT_TRUE(planner.Visible());

            // "Print Day" likewise: the report on today alone, printed and closed without a
            // question.
            const std::string dayPdf = Folder.File("day.pdf");
            p.Click("PrintDay");
            Advance(0);
            ASSERT_TRUE(form.Visible());
            EXPECT_GT(form.Renderer.PlannerLoads(), loads) << "the planner is read afresh after the report was closed";
            const std::string today = data::DMYToDateString(data::kStoredDatePicture, day, month, year, 0, false);
            EXPECT_EQ(form.State.Report.Objects[0].StartDay, today);
            EXPECT_EQ(form.State.Report.Objects[0].EndDay, today);
            fw::Printer().SetFileName(dayPdf);
            Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
            d.Click("PrintCurrent");
            Advance(0);
            ASSERT_TRUE(fw::FileExists(dayPdf));
            if (PdfToolsPresent()) {
                EXPECT_NE(PdfText(dayPdf).find("Planets at night"), std::string::npos);
            }
            EXPECT_FALSE(reports::IsReportModified(form.State.Report));
            const size_t before = Dialogs.Count();
            form.Close();
            Advance(0);
            EXPECT_FALSE(form.Visible());
            EXPECT_EQ(Dialogs.Count(), before) << "closing asked " << (Dialogs.Count() > before ? Dialogs.Last().Text : "");
            EXPECT_TRUE(planner.Visible());
            p.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& e) {
            lessons::TLessonsObj& editor = *lessons::LessonsObj;
            e.Focus("Descr");
            e.TypeKeys("Planets at night");
            ASSERT_FALSE(editor.FieldEditors().empty());
            e.Focus(*editor.FieldEditors()[0]);
            e.TypeKeys("Find Jupiter");
            Advance(0);
            e.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

TEST_F(LessonPlanChartRoad, ClassExamMeanChartShowsOnThePreviewAndPrints) {
    Seed("charts");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    fw::ForceDirectories(Folder.File("REPORTS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ROOM5.CSF"), kRoom5);
    {
        reports::ReportType report;
        reports::CreateReport(report);
        report.LoopMode = reports::lmNone;
        reports::AddTextObject(report, "Quiz results for <MISC:ClassName>");
        reports::AddChartObject(report);
        reports::ReportObject& chart = report.Objects.back();
        chart.HorizontalData = "Class Exam";
        chart.VerticalData = "Mean";
        chart.Content = "Quiz Means";
        chart.ThreeD = true;
        chart.Marks = true;
        chart.Names = true;
        // A line of the highest scores below it.
        reports::AddChartObject(report);
        reports::ReportObject& line = report.Objects.back();
        line.HorizontalData = "Class Exam";
        line.VerticalData = "High Grade";
        line.ChartType = 1;
        line.ThreeD = true;
        line.Content = "Best Scores";
        line.Marks = true;
        line.Names = true;
        ASSERT_TRUE(reports::SaveReportToFile(report, Folder.File("REPORTS/MEANS.RPT")));
    }
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        main.ChooseItem("SelectReportLB", 0);
        main.Click("BitBtn12");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        EXPECT_EQ(form.Caption(), "Report - Quiz Means");
        testsupport::FormDriver d = Drive(form);
        fw::TChart& chart = d.Find<fw::TChart>("Chart1");
        EXPECT_TRUE(chart.Visible());
        fw::TChart& lineChart = d.Find<fw::TChart>("Chart2");
        EXPECT_TRUE(lineChart.Visible());
        EXPECT_FALSE(d.Find<fw::TChart>("Chart3").Visible());
        EXPECT_FALSE(lineChart.Series(0).Active());
        ASSERT_EQ(lineChart.Series(1).Count(), 3);
        EXPECT_GE(lineChart.Top(), chart.Top() + chart.Height());
        ASSERT_EQ(chart.Series(0).Count(), 3);
        EXPECT_EQ(chart.Series(0).ValueAt(2).Label, "Quiz 3");
        EXPECT_GT(chart.Series(0).ValueAt(2).Value, chart.Series(0).ValueAt(1).Value);
        // The chart stands on the page below the text.
        EXPECT_GT(chart.Top(), form.State.Report.Objects[0].Top);
        Screenshot(form, "chart-preview");
        form.ScrollBox1->VertScrollBar().SetPosition(lineChart.Top());
        Advance(0);
        Screenshot(form, "line-chart-preview");

        // A click on the line chart, scrolled into view, selects its object.
        d.ClickAt(lineChart, 5, 5);
        Advance(0);
        EXPECT_TRUE(form.State.Report.Objects[2].Selected);
        EXPECT_FALSE(form.State.Report.Objects[1].Selected);

        const std::string pdf = Folder.File("chart.pdf");
        fw::Printer().SetFileName(pdf);
        Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        d.Click("PrintCurrent");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(pdf));
        if (PdfToolsPresent()) {
            PdfSnapshot(pdf, "printed-chart");
            const std::string text = PdfText(pdf);
            for (const char* s : {"Quiz results for Room 5", "Quiz Means", "Best Scores", "Quiz 1", "Quiz 3"})
                EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        }
        CloseReports(form);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}
}  // namespace lesson_plan_chart_road_test
