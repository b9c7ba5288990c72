// The report renderer's hidden planner over real planner files: lessons ordered by date with
// their form's captions as labels and their time texts, and a Lesson Plan object drawn from
// a planner file that is read once however often the page is drawn.
#include <gtest/gtest.h>

#include "data/setup_file.h"
#include "lessons/planner_data.h"
#include "lessons/report_planner.h"
#include "reports/page_margins.h"
#include "reports/report_document.h"
#include "reports/report_renderer.h"
#include "support/temp_folder.h"

namespace report_planner_test {

namespace {

lessons::EventData Lesson(int month, int day, const std::string& title, std::vector<std::string> texts) {
    lessons::EventData e;
    e.month = month;
    e.day = day;
    e.year = 2026;
    e.date = (month < 10 ? "0" : "") + std::to_string(month) + "-" + (day < 10 ? "0" : "") + std::to_string(day) +
             "-2026";
    e.description = title;
    e.fieldTexts = std::move(texts);
    return e;
}

class ReportPlanner : public ::testing::Test {
protected:
    ReportPlanner() {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        lessons::TPlannerData p;
        p.NewPlanner();
        p.LessonName = "Science Plans";
        p.Events.push_back(Lesson(10, 2, "Comets", {"Tails"}));
        lessons::EventData late = Lesson(9, 22, "Planets at night", {"Find Jupiter", "Telescope"});
        late.hasTime = late.hasDuration = true;
        late.hour = 23;
        late.minute = 30;
        late.duration = 60;
        p.Events.push_back(late);
        lessons::EventData lost = Lesson(9, 25, "Old form", {"Kept text"});
        lost.formIndex = 40;  // a form deleted since
        p.Events.push_back(lost);
        p.SavePlanner();
        file = p.FilePath;
        captions = p.Forms[0].captions;
    }
    ~ReportPlanner() override {
        reports::ReportsPorts() = reports::TReportsPorts{};
        data::SetupFile.reset();
    }

    testsupport::TempProgramFolder home;
    std::string file;
    std::vector<std::string> captions;
};

TEST_F(ReportPlanner, LessonsComeByDateWithLabelsAndTimes) {
    lessons::TReportPlanner planner;
    ASSERT_TRUE(planner.LoadPlanner(file));
    ASSERT_EQ(planner.LessonCount(), 3);
    EXPECT_EQ(planner.Lesson(0).Title, "Planets at night");
    EXPECT_EQ(planner.Lesson(1).Title, "Old form");
    EXPECT_EQ(planner.Lesson(2).Title, "Comets");
    const reports::TReportLesson first = planner.Lesson(0);
    EXPECT_EQ(first.Day, 22);
    EXPECT_EQ(first.Month, 9);
    EXPECT_EQ(first.Year, 2026);
    // One field per caption of the lesson's form, the texts it has in the first ones.
    ASSERT_GE(captions.size(), 2u);
    ASSERT_EQ(first.Fields.size(), captions.size());
    EXPECT_EQ(first.Fields[0], std::make_pair(captions[0], std::string("Find Jupiter")));
    EXPECT_EQ(first.Fields[1], std::make_pair(captions[1], std::string("Telescope")));
    EXPECT_EQ(planner.LessonTimeText(0), "11:30 pm to 12:30 am");
    EXPECT_EQ(planner.LessonTimeText(2), "");
    // A lesson whose form is gone comes back on the default form, its text kept.
    const reports::TReportLesson lost = planner.Lesson(1);
    ASSERT_EQ(lost.Fields.size(), captions.size());
    EXPECT_EQ(lost.Fields[0], std::make_pair(captions[0], std::string("Kept text")));
    EXPECT_FALSE(planner.LoadPlanner(home.File("LESSONS/NONE.LSN")));
}

TEST_F(ReportPlanner, LessonPlanObjectReadsItsPlannerOnce) {
    reports::ReportsPorts().CreatePlanner = [] { return std::make_unique<lessons::TReportPlanner>(); };
    reports::TReportsState state;
    reports::TReportRenderer renderer(state);
    reports::TScreenSurface screen(500, 300);
    std::vector<reports::TReportText> texts;
    renderer.Screen = &screen;
    renderer.Trace = &texts;
    reports::PageMargins = reports::kScreenPageMargins;
    reports::AddLessonPlanObject(state.Report);
    reports::ReportObject& o = state.Report.Objects.back();
    o.PlannerFile = std::string("Science Plans") + reports::kPlanMarker + file;
    o.StartDay = o.EndDay = "09-22-2026";
    renderer.RenderReport();
    renderer.RenderReport();
    EXPECT_EQ(renderer.PlannerLoads(), 1);
    std::vector<std::string> lines;
    for (const auto& t : texts)
        if (!t.Text.empty() && t.Text != "{rich text}") lines.push_back(t.Text);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Tuesday, September 22nd");
    EXPECT_EQ(lines[1], "11:30 pm to 12:30 am");
    EXPECT_EQ(lines[2], "Planets at night");
    EXPECT_EQ(lines[3], captions[0]);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Tuesday, September 22nd"), 1);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Old form"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Comets"), lines.end());
}

}  // namespace
}  // namespace report_planner_test
