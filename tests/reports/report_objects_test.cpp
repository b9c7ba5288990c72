// Chart, Student Notes and Lesson Plan objects on the page: four chart controls serve the
// first four Chart objects, the chart type picks bars or a line, statistics fill the points,
// a printed chart is the control's picture stretched; notes are numbered without the blank
// ones; lesson plans print their days' lessons under date headings, read their planner once,
// and say so when there is nothing to print.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/class_object.h"
#include "framework/widgets/chart.h"
#include "render_fixture.h"
#include "reports/report_document.h"
#include "reports/reports_ports.h"
#include "support/temp_folder.h"

namespace report_objects_test {

namespace {

using namespace reports;
using reportstest::FakePrinterSurface;
using reportstest::RenderFixture;

// A planner whose lessons the test gives; it counts the files it reads.
class FakePlanner : public IReportPlanner {
public:
    explicit FakePlanner(std::vector<TReportLesson> lessons, int* loads) : lessons_(std::move(lessons)), loads_(loads) {}
    bool LoadPlanner(const std::string&) override {
        ++*loads_;
        return true;
    }
    int LessonCount() const override { return static_cast<int>(lessons_.size()); }
    TReportLesson Lesson(int index) const override { return lessons_.at(static_cast<size_t>(index)); }
    // Only the lesson named "Fractions" has a time.
    std::string LessonTimeText(int index) const override { return Lesson(index).Title == "Fractions" ? "9:00 am" : ""; }

private:
    std::vector<TReportLesson> lessons_;
    int* loads_;
};

struct ReportObjects : ::testing::Test, RenderFixture {
    fw::TComponent owner;
    std::vector<TReportChart> charts;
    int loads = 0;
    std::vector<TReportLesson> lessons;

    ReportObjects() {
        for (int k = 1; k <= 4; ++k) renderer.Charts[static_cast<size_t>(k - 1)] = MakeReportChart(&owner, nullptr, k);
        renderer.ChartTrace = &charts;
        ReportsPorts().CreatePlanner = [this] { return std::make_unique<FakePlanner>(lessons, &loads); };
        fx.Assignment("Quiz 1", "Default", 100);
        fx.Assignment("Quiz 2", "Default", 100);
        fx.Assignment("Quiz 3", "Default", 100);
        fx.Student("Ann", {"80", "90", "70"});
        fx.Student("Bo", {"60", "70", "50"});
        data::ComputeClassGrades(*fx.cls);
    }
    ~ReportObjects() override { ReportsPorts() = TReportsPorts{}; }

    ReportObject& AddChart(const std::string& horizontal, const std::string& vertical, int type) {
        ReportObject o;
        o.Kind = rkChart;
        o.HorizontalData = horizontal;
        o.VerticalData = vertical;
        o.ChartType = type;
        o.Font = InitObjectFont();
        Report().Objects.push_back(o);
        return Report().Objects.back();
    }
    fw::TChart& Chart(int k) { return *renderer.Charts[static_cast<size_t>(k - 1)]; }
    // A planner file on disk and a Lesson Plan object for the given days.
    std::string PlanFile() {
        const std::string path = fx.home.File("PLAN1.LSN");
        if (!testsupport::FileExists(path)) testsupport::WriteFile(path, "[LESSON]\r\nNumL=0\r\n");
        return path;
    }
    void AddPlan(const std::string& start, const std::string& end) {
        AddLessonPlanObject(Report());
        ReportObject& o = Report().Objects.back();
        o.PlannerFile = std::string("Algebra") + kPlanMarker + PlanFile();
        o.StartDay = start;
        o.EndDay = end;
    }
    bool Drawn(const std::string& text) const {
        for (const auto& t : texts)
            if (t.Text == text) return true;
        return false;
    }
};

TEST_F(ReportObjects, FiveChartObjectsDrawFour) {
    for (int i = 0; i < 5; ++i) AddChart("Class Exam", "Mean", 0);
    renderer.RenderReport();
    ASSERT_EQ(charts.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(charts[static_cast<size_t>(k - 1)].Number, k);
        EXPECT_EQ(charts[static_cast<size_t>(k - 1)].Points, 3);
        EXPECT_TRUE(Chart(k).Visible()) << k;
    }
    // Charts follow each other down the page, each below the one before.
    for (size_t i = 1; i < charts.size(); ++i) EXPECT_GE(charts[i].Top, charts[i - 1].Top + charts[i - 1].Height);
    // The fifth object still takes its line; a report with two charts hides the other two.
    EXPECT_GT(Object(4).Height, 0);
    Report().Objects.resize(2);
    renderer.RenderReport();
    EXPECT_TRUE(Chart(2).Visible());
    EXPECT_FALSE(Chart(3).Visible());
    EXPECT_FALSE(Chart(4).Visible());
}

TEST_F(ReportObjects, ChartTypeOneDrawsTheLineAndZeroTheBars) {
    struct Case {
        int type;
        bool lines;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const Case& c : cases) {
        CreateReport(Report());
        ReportObject& o = AddChart("Class Exam", "Mean", c.type);
        o.Marks = true;
        o.ThreeD = true;
        o.Names = true;
        o.Content = "Class Mean   ";
        renderer.RenderReport();
        ASSERT_EQ(charts.size(), 1u);
        EXPECT_EQ(charts[0].Lines, c.lines) << c.type;
        fw::TChart& chart = Chart(1);
        EXPECT_EQ(chart.Series(0).Name(), "Series1");
        EXPECT_EQ(chart.Series(1).Name(), "Series2");
        fw::TChartSeries& active = chart.Series(c.lines ? 1 : 0);
        EXPECT_TRUE(active.Active()) << c.type;
        EXPECT_FALSE(chart.Series(c.lines ? 0 : 1).Active()) << c.type;
        EXPECT_TRUE(active.MarksVisible());
        EXPECT_TRUE(chart.View3D());
        EXPECT_TRUE(chart.BottomAxisVisible());
        EXPECT_FALSE(chart.LegendVisible());
        EXPECT_EQ(chart.Title(), "Class Mean");
        // The class means of the three quizzes, in order, named after them, in red.
        ASSERT_EQ(active.Count(), 3);
        const double means[] = {70, 80, 60};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(active.ValueAt(i).Value, means[i], 0.01) << i;
            EXPECT_EQ(active.ValueAt(i).Color, fw::clRed);
        }
        EXPECT_EQ(active.ValueAt(1).Label, "Quiz 2");
    }
    // Later charts use their own series names.
    EXPECT_EQ(Chart(2).Series(0).Name(), "BarSeries1");
    EXPECT_EQ(Chart(2).Series(1).Name(), "Series3");
    EXPECT_EQ(Chart(4).Series(0).Name(), "BarSeries3");
    EXPECT_EQ(Chart(4).Series(1).Name(), "Series5");
}

TEST_F(ReportObjects, StudentChartsNeedAStudentLoop) {
    struct Case {
        std::string horizontal, vertical;
        int loop;
        std::string line;
        int points;
    } cases[] = {
        {"Stud Exam", "Raw Score", lmExams, "Stud Exam HorzData Only Works On Student Looping Report", 0},
        {"Stud Categories", "Percent Correct", lmNone, "Stud Categories HorzData Only Works On Student Looping Report", 0},
        {"Stud Exam", "Raw Score", lmStudents, "", 3},
        {"Stud Categories", "Mean", lmStudents, "", 1},
        {"Something Else", "Mean", lmStudents, "", 0},
    };
    for (const Case& c : cases) {
        CreateReport(Report());
        Report().LoopMode = c.loop;
        AddChart(c.horizontal, c.vertical, 0);
        renderer.Page = 2;
        renderer.RenderReport();
        if (!c.line.empty()) {
            EXPECT_EQ(Texts(), std::vector<std::string>{c.line}) << c.horizontal;
            EXPECT_TRUE(charts.empty());
            EXPECT_FALSE(Chart(1).Visible());
        } else {
            ASSERT_EQ(charts.size(), 1u) << c.horizontal;
            EXPECT_EQ(charts[0].Points, c.points) << c.horizontal;
        }
    }
    // Bo's raw scores, page 2.
    EXPECT_EQ(Chart(1).Series(0).Count(), 0);
    CreateReport(Report());
    AddChart("Stud Exam", "Raw Score", 0);
    renderer.RenderReport();
    EXPECT_NEAR(Chart(1).Series(0).ValueAt(0).Value, 60, 0.01);
    EXPECT_NEAR(Chart(1).Series(0).ValueAt(2).Value, 50, 0.01);
}

// With a report term a chart runs over that term's assignments only; an empty content
// leaves the chart without a title, and the names option shows or hides the bottom axis.
TEST_F(ReportObjects, ChartsRunOverTheReportsTermWithTitleAndNamesAsSet) {
    data::gradebooktype& c = *fx.cls;
    c.TermNames = {"Fall", "Spring"};
    c.TermStartDates = {"08-31-2026", "01-11-2027"};
    c.TermEndDates = {"01-08-2027", "06-04-2027"};
    c.TI = 2;
    for (int j = 1; j <= 3; ++j) data::SetAssignmentField(c, j, "Term", j < 3 ? "08-31-2026" : "01-11-2027");
    data::ComputeClassGrades(c);
    ReportObject& o = AddChart("Class Exam", "Mean", 0);
    o.Content = "Means  ";
    Report().Term = 2;
    renderer.RenderReport();
    ASSERT_EQ(Chart(1).Series(0).Count(), 1);
    EXPECT_EQ(Chart(1).Series(0).ValueAt(0).Label, "Quiz 3");
    EXPECT_EQ(Chart(1).Title(), "Means");
    EXPECT_FALSE(Chart(1).BottomAxisVisible());
    Object(0).Content.clear();
    Object(0).Names = true;
    Object(0).HorizontalData = "Stud Exam";
    Object(0).VerticalData = "Raw Score";
    Report().Term = 1;
    renderer.Page = 1;
    renderer.RenderReport();
    EXPECT_EQ(Chart(1).Title(), "");
    EXPECT_TRUE(Chart(1).BottomAxisVisible());
    ASSERT_EQ(Chart(1).Series(0).Count(), 2);
    EXPECT_NEAR(Chart(1).Series(0).ValueAt(1).Value, 90, 0.01);
}

TEST_F(ReportObjects, PrintedChartIsThePictureStretchedToThePrinter) {
    AddChart("Class Exam", "Mean", 0);
    FakePrinterSurface printer(1600, 2000);
    Print(printer);
    ASSERT_EQ(charts.size(), 1u);
    const TReportChart& c = charts[0];
    EXPECT_EQ(c.Width, Chart(1).Width());  // the fake printer has the screen's resolution
    EXPECT_EQ(c.Left, renderer.LineHeight);
    // The picture's bars are on the page: red inside the chart's rectangle.
    int red = 0;
    for (int y = c.Top; y < c.Top + c.Height; y += 2)
        for (int x = c.Left; x < c.Left + c.Width; x += 2)
            if (printer.Canvas().Pixels(x, y) == fw::clRed) ++red;
    EXPECT_GT(red, 100);
    // Nothing of a chart goes into a web page.
    CreateReport(Report());
    AddChart("Class Exam", "Mean", 0);
    renderer.HtmlMode = true;
    renderer.Html.Buffer.clear();
    renderer.RenderReport();
    renderer.HtmlMode = false;
    EXPECT_TRUE(charts.empty());
}

TEST_F(ReportObjects, BlankNotesTakeNoNumber) {
    data::studenttype& ann = *fx.cls->Students[0];
    ann.Notes = {"First note", "   ", "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 Second note\\par}", "\r\n  \r\n"};
    fx.cls->GeneralComments = {"General one", "General two"};
    data::EnsureGeneralNotesField(*fx.cls);
    data::SetStudentField(*fx.cls, data::StudentFieldIndex(*fx.cls, "General Notes"), 1, "2,7,1");
    AddStudentNotesObject(Report());
    renderer.Page = 1;
    renderer.RenderReport();
    std::vector<std::string> numbers;
    int blocks = 0;
    for (const auto& t : texts) {
        if (t.Text == "{rich text}") ++blocks;
        else numbers.push_back(t.Text);
    }
    // Two notes of text, then comments 2 and 1 (7 names no comment).
    EXPECT_EQ(numbers, (std::vector<std::string>{"1.", "2.", "3.", "4."}));
    EXPECT_EQ(blocks, 4);
    // Each rich text stands right of its number, on its line, and each note below the one
    // before.
    ASSERT_EQ(texts.size(), 8u);
    for (size_t i = 0; i < texts.size(); i += 2) {
        EXPECT_EQ(texts[i].Text, "{rich text}");
        EXPECT_GT(texts[i].X, texts[i + 1].X);
        EXPECT_EQ(texts[i].Y, texts[i + 1].Y);
        if (i > 0) {
            EXPECT_GT(texts[i].Y, texts[i - 2].Y);
        }
    }

    CreateReport(Report());
    Report().LoopMode = lmExams;
    AddStudentNotesObject(Report());
    renderer.RenderReport();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Student Notes Only Works On Student Looping Report"});
}

TEST_F(ReportObjects, PrintedNotesMoveWholeToTheNextSheetWithTheirNumbers) {
    std::vector<std::string>& notes = fx.cls->Students[0]->Notes;
    for (int i = 1; i <= 12; ++i) notes.push_back("Note " + std::to_string(i) + "\r\nsecond line\r\nthird line");
    AddStudentNotesObject(Report());
    renderer.Page = 1;
    FakePrinterSurface printer(600, 400);
    Print(printer);
    EXPECT_GT(printer.Sheets, 1);
    ASSERT_EQ(texts.size(), 24u);
    // Every note is three lines high; none runs past the sheet's bottom.
    ASSERT_EQ(texts[2].Sheet, texts[0].Sheet);
    const int32_t height = texts[2].Y - texts[0].Y;
    ASSERT_GT(height, 0);
    for (size_t i = 0; i < texts.size(); i += 2) EXPECT_LE(texts[i].Y + height, printer.Height()) << i;
    for (size_t i = 0; i < texts.size(); i += 2) {
        EXPECT_EQ(texts[i + 1].Text, std::to_string(i / 2 + 1) + ".");
        EXPECT_EQ(texts[i + 1].Sheet, texts[i].Sheet) << i;
        EXPECT_EQ(texts[i + 1].Y, texts[i].Y) << i;
        // A block that moved to a new sheet starts at its top.
        if (i > 0 && texts[i].Sheet != texts[i - 2].Sheet) {
            EXPECT_LT(texts[i].Y, texts[i - 2].Y);
        }
    }
}

TEST_F(ReportObjects, WebPagesGetNotesAsMarkupAndLessonsAsLines) {
    fx.cls->Students[0]->Notes = {"Bring A < B", " "};
    AddStudentNotesObject(Report());
    lessons = {{22, 9, 2026, "Fractions", {{"Objectives", "Add halves"}}}};
    AddPlan("09-22-2026", "09-22-2026");
    renderer.HtmlMode = true;
    renderer.Html.Buffer.clear();
    renderer.RenderReport();
    renderer.HtmlMode = false;
    const std::string& page = renderer.Html.Buffer;
    EXPECT_NE(page.find("Bring A &lt; B"), std::string::npos) << page;
    EXPECT_EQ(page.find("&amp;lt;"), std::string::npos) << page;
    for (const char* line : {"Tuesday, September 22nd", "9:00 am", "Fractions", "Objectives"})
        EXPECT_NE(page.find(line), std::string::npos) << line;
    // The field's rich text and the heading bar are not part of the page.
    EXPECT_EQ(page.find("Add halves"), std::string::npos) << page;
}

TEST_F(ReportObjects, EmptyDaysSayThereIsNoLessonPlan) {
    lessons = {{22, 9, 2026, "Fractions", {}}};
    struct Case {
        std::string start, end, line;
    } cases[] = {
        {"09-23-2026", "09-23-2026", "No Lesson Plan on 09-23-2026 in Algebra"},
        {"09-01-2026", "09-21-2026", "No Lesson Plans from 09-01-2026 to 09-21-2026 in Algebra"},
    };
    for (const Case& c : cases) {
        CreateReport(Report());
        AddPlan(c.start, c.end);
        renderer.RenderReport();
        EXPECT_EQ(Texts(), (std::vector<std::string>{"", c.line, ""})) << c.start;
    }
}

TEST_F(ReportObjects, LessonsPrintUnderOneHeadingPerDate) {
    lessons = {
        {21, 9, 2026, "Before the range", {}},
        {22, 9, 2026, "Fractions", {{"Objectives", "Add halves"}, {"Homework", "Page 12"}}},
        {22, 9, 2026, "Decimals", {}},
        {1, 10, 2026, "Percent", {}},
        {2, 10, 2026, "After the range", {}},
    };
    AddPlan("09-22-2026", "10-01-2026");
    renderer.RenderReport();
    std::vector<std::string> lines;
    for (const auto& t : texts)
        if (!t.Text.empty() && t.Text != "{rich text}") lines.push_back(t.Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Tuesday, September 22nd", "9:00 am", "Fractions", "Objectives",
                                               "Homework", "Decimals", "Thursday, October 1st", "Percent"}));
    int blocks = 0;
    for (const auto& t : texts) blocks += t.Text == "{rich text}";
    EXPECT_EQ(blocks, 2);
    for (const auto& t : texts)
        if (t.Text == "Fractions" || t.Text == "Objectives" || t.Text == "Tuesday, September 22nd") {
            EXPECT_TRUE(t.Bold) << t.Text;
        }
}

TEST_F(ReportObjects, OneLessonPlanRenderedTwiceLoadsItsPlannerOnce) {
    lessons = {{22, 9, 2026, "Fractions", {}}};
    AddPlan("09-22-2026", "09-22-2026");
    renderer.RenderReport();
    renderer.RenderReport();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(renderer.PlannerLoads(), 1);
    EXPECT_TRUE(Drawn("Fractions"));
    // A planner saved since is read again.
    std::filesystem::last_write_time(PlanFile(), std::filesystem::last_write_time(PlanFile()) + std::chrono::hours(1));
    renderer.RenderReport();
    EXPECT_EQ(loads, 2);
}

TEST_F(ReportObjects, LessonPlanWithoutAFileSaysSo) {
    AddLessonPlanObject(Report());
    Report().Objects.back().PlannerFile = "";
    renderer.RenderReport();
    EXPECT_EQ(Texts(), std::vector<std::string>{"No Lesson Plan File Selected"});
    const std::string gone = fx.home.File("GONE.LSN");
    Report().Objects.back().PlannerFile = std::string("Gone") + kPlanMarker + gone;
    renderer.RenderReport();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Lesson Plan Not Found On Disk [" + gone + "]"});
    EXPECT_EQ(loads, 0);
}

TEST(DayHeadings, OrdinalSuffixes) {
    const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                                                 {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {30, "th"}, {31, "st"}};
    for (const auto& [day, suffix] : cases) EXPECT_EQ(DayOrdinalSuffix(day), suffix) << day;
}

}  // namespace
}  // namespace report_objects_test
