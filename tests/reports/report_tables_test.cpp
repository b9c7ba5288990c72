// The report tables: attendance periods and lists, grade-scale tables, grids in bands, total
// rows and the columns an attendance option adds, on screen, paper and HTML.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "render_fixture.h"
#include "reports/report_document.h"

namespace report_tables_test {

namespace {

using namespace reports;
using reportstest::FakePrinterSurface;
using reportstest::RenderFixture;

constexpr uint8_t kNoCode = 255;

struct ReportTables : ::testing::Test, RenderFixture {
    void SetUp() override {
        data::gradebooktype& c = *fx.cls;
        c.AttendanceCodeNames = {"Absent", "Tardy"};
        c.ATTNDS = "08-31-2026";  // a Monday
        c.Holidays.assign(14, 0);
        for (int d = 0; d < 7; ++d) c.SchoolWeekdays[d] = d >= 1 && d <= 5 ? 1 : 0;
    }
    data::studenttype& StudentWithDays(const std::string& name, const std::vector<uint8_t>& codes) {
        data::studenttype& s = fx.Student(name, {});
        s.DayCodes = codes;
        s.DayCodes.resize(14, kNoCode);
        return s;
    }
    // The rows of the first object's horizontal rules: scanned beyond its columns, where only
    // the rules reach.
    std::vector<int32_t> HorizontalRules() {
        const int32_t x = Object(0).Left + Object(0).Width + PageMargins.Indent - 1;
        std::vector<int32_t> rows;
        for (int32_t y = Object(0).Top; y <= Object(0).Top + Object(0).Height; ++y)
            if (screen.Canvas().Pixels(x, y) == fw::clBlack) rows.push_back(y);
        return rows;
    }
    bool Drew(const std::string& text) const {
        return std::any_of(texts.begin(), texts.end(), [&](const TReportText& t) { return t.Text == text; });
    }
};

int32_t Day(int y, int m, int d) { return data::DMYToDayNumber(d, m, y, 0); }

TEST_F(ReportTables, AttendancePeriodsFromToday) {
    struct Case {
        int days;
        int32_t today, first, last;
        std::string caption;
    } cases[] = {
        {1, Day(2026, 9, 1), Day(2026, 9, 1), Day(2026, 9, 1), "1 September, 2026"},
        // A Tuesday the 1st: the week starts in the previous month, each end with its own month.
        {2, Day(2026, 9, 1), Day(2026, 8, 30), Day(2026, 9, 5), "30 August, 2026  -  5 September, 2026"},
        {2, Day(2026, 12, 31), Day(2026, 12, 27), Day(2027, 1, 2), "27 December, 2026  -  2 January, 2027"},
        {3, Day(2026, 2, 14), Day(2026, 2, 1), Day(2026, 2, 28), "February 2026"},
    };
    for (const Case& c : cases) {
        int32_t first = 0, last = 0;
        std::string caption;
        ASSERT_TRUE(AttendancePeriod(c.days, c.today, first, last, caption)) << c.caption;
        EXPECT_EQ(first, c.first) << c.caption;
        EXPECT_EQ(last, c.last) << c.caption;
        EXPECT_EQ(caption, c.caption);
    }
    int32_t first = 0, last = 0;
    std::string caption;
    EXPECT_FALSE(AttendancePeriod(0, Day(2026, 9, 1), first, last, caption));
    EXPECT_FALSE(AttendancePeriod(4, Day(2026, 9, 1), first, last, caption));
}

TEST_F(ReportTables, AttendanceListShowsTheStudentsDatesOrPerfectAttendance) {
    // Days 0..13 from Monday 31 August: absent Tue 1, Wed 2 and Sat 5 (no school), tardy Mon 7.
    StudentWithDays("Ann", {kNoCode, 0, 0, kNoCode, kNoCode, 0, kNoCode, 1});
    StudentWithDays("Bo", {});
    SetAttendanceObject(Report(), -1, {"Absent", "Tardy", "Sick"}, {true, true, true});
    renderer.Page = 1;
    renderer.RenderReport();
    EXPECT_TRUE(Drew("Absent:"));
    EXPECT_TRUE(Drew("9/1/2026"));
    EXPECT_TRUE(Drew("9/2/2026"));
    EXPECT_FALSE(Drew("9/5/2026")) << "a Saturday is no school day";
    EXPECT_TRUE(Drew("Tardy:"));
    EXPECT_TRUE(Drew("9/7/2026"));
    EXPECT_FALSE(Drew("Perfect Attendance"));

    renderer.Page = 2;
    renderer.RenderReport();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Perfect Attendance"});
    // Whatever the page loop, the page's number names the student.
    Report().LoopMode = lmExams;
    renderer.Page = 1;
    renderer.RenderReport();
    EXPECT_TRUE(Drew("9/7/2026"));
    Report().LoopMode = lmStudents;

    renderer.Page = 1;
    renderer.HtmlMode = true;
    renderer.RenderReport();
    const std::string& html = renderer.Html.Buffer;
    const size_t label = html.find("<td><b>Absent:</b></td>");
    ASSERT_NE(label, std::string::npos) << html;
    EXPECT_LT(label, html.find("<td>9/1/2026</td>"));
    EXPECT_LT(html.find("<td>9/1/2026</td>"), html.find("<td>9/2/2026</td>"));
}

// A centred Attendance object's box hugs its dates, and is at least as wide as its caption.
TEST_F(ReportTables, CentredAttendanceBoxTakesItsCaptionsWidth) {
    StudentWithDays("Ann", {kNoCode, 0});
    SetAttendanceObject(Report(), -1, {"Absent", "Tardy"}, {true, false});
    ReportObject& o = Object(0);
    o.Centred = true;
    o.Box = true;
    o.BoxCaption = "Days absent during the whole of the school year so far";
    renderer.Page = 1;
    renderer.RenderReport();
    ASSERT_TRUE(Drew("9/1/2026"));
    fw::TCanvas& c = screen.Canvas();
    c.Font().Assign(o.Font);
    const int32_t caption = c.TextWidth(o.BoxCaption);
    const int32_t usable = screen.Width() - PageMargins.Right - renderer.ReportX(0);
    EXPECT_LE(o.Left, renderer.ReportX(usable / 2 - caption / 2));
    EXPECT_GE(o.Left + o.Width, renderer.ReportX(usable / 2 - caption / 2) + caption);
    EXPECT_LT(o.Width, usable) << "the box still hugs its content";
}

TEST_F(ReportTables, GradeScaleObjectNeedsATermField) {
    AddGradeScaleObject(Report());
    renderer.RenderReport();
    EXPECT_TRUE(Drew("Descr"));
    EXPECT_GT(Object(0).Height, 3 * renderer.LineHeight);
    EXPECT_EQ(Object(0).Kind, rkGradeScale) << "the object is restored after drawing through its table";
    EXPECT_TRUE(Object(0).ColumnHeadings.empty());

    data::gradebooktype& c = *fx.cls;
    const int term = data::HeaderFieldPosition(c, "Term");
    ASSERT_GE(term, 0);
    c.HeaderFieldNames.erase(c.HeaderFieldNames.begin() + term);
    renderer.RenderReport();
    EXPECT_EQ(Texts(), std::vector<std::string>{""});
    EXPECT_EQ(Object(0).Height, renderer.LineHeight);
}

TEST_F(ReportTables, GradeScaleTableLeavesOutExemptSteps) {
    AddGradeScaleObject(Report());
    const std::string scale = Object(0).GradeScale;
    const int n = data::FindGradeScale(data::GlobalScales, scale, fx.cls->IDNOC);
    ASSERT_GE(n, 1);
    auto& steps = data::GlobalScales.Scales[static_cast<size_t>(n - 1)].Steps;
    ASSERT_GE(steps.size(), 2u);
    const std::string exempt = steps[1].Symbol;
    steps[1].SpecialKind = data::kSpecialExempt;
    renderer.RenderReport();
    EXPECT_TRUE(Drew(steps[0].Symbol));
    EXPECT_FALSE(Drew(exempt));
}

TEST_F(ReportTables, AddedAttendanceColumnsShowButAreNotKept) {
    StudentWithDays("Ann", {0, 0, 1});
    SetGridObject(Report(), -1, glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Student"});
    Object(0).AddAttendanceCodes = true;
    renderer.RenderReport();
    EXPECT_TRUE(Drew("Absent"));
    EXPECT_TRUE(Drew("Tardy"));
    EXPECT_EQ(Object(0).ColumnHeadings, std::vector<std::string>{"Student"});
    EXPECT_EQ(Object(0).ColumnTemplates, std::vector<std::string>{"<STUDF:Name>"});
}

TEST_F(ReportTables, AttendanceDaysSetTheCaptionOnlyWhileDrawing) {
    StudentWithDays("Ann", {0, 0});
    SetGridObject(Report(), -1, glmStudents, false, false, false, false, {"<STUDF:Name>", "<ATND:Absent>"},
                  {"Student", "Absent"});
    Object(0).AttendanceDays = 2;
    Object(0).Box = true;
    SnapshotReportObject(Report(), 0);
    ASSERT_FALSE(IsReportModified(Report()));
    renderer.RenderReport();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].Caption, "30 August, 2026  -  5 September, 2026");
    EXPECT_TRUE(Drew("2")) << "both absences fall in the week";
    EXPECT_FALSE(IsReportModified(Report())) << "viewing never marks the report modified";
    EXPECT_EQ(Object(0).BoxCaption, "");
}

TEST_F(ReportTables, WideGridsPrintInBandsRepeatingTheFirstColumn) {
    fx.Student("Ann", {});
    std::vector<std::string> headings, templates;
    for (int k = 1; k <= 12; ++k) {
        headings.push_back("Heading number " + std::to_string(k));
        templates.push_back(k == 1 ? "<STUDF:Name>" : "");
    }
    SetGridObject(Report(), -1, glmStudents, false, false, false, false, templates, headings);
    FakePrinterSurface page(700, 2000);
    Print(page);
    int firstColumn = 0;
    for (const auto& t : texts)
        if (t.Text == "Heading number 1") ++firstColumn;
    EXPECT_GT(firstColumn, 1) << "every band after the first starts with column 1 again";
    for (int k = 2; k <= 12; ++k) EXPECT_TRUE(Drew("Heading number " + std::to_string(k)));
    EXPECT_EQ(Object(0).ColumnWidths, std::vector<int32_t>(12, -1)) << "printed widths are measured again next time";
}

// A table or attendance list that does not fit below the page's lines moves whole to the next
// sheet: its box is not cut there (no part of it on the first sheet, a closed box after).
TEST_F(ReportTables, BoxedTablesAndListsMovedToTheNextSheetAreNotCut) {
    StudentWithDays("Ann", {kNoCode, 0});
    fx.Student("Bo", {});
    for (const bool grid : {true, false}) {
        CreateReport(Report());
        std::string text;
        for (int i = 1; i <= 16; ++i) text += "Line " + std::to_string(i) + "\r\n";
        AddTextObject(Report(), text);
        if (grid) SetGridObject(Report(), -1, glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Who"});
        else SetAttendanceObject(Report(), -1, {"Absent"}, {true});
        Object(1).Box = true;
        Object(1).BoxCaption = "Mine";
        FakePrinterSurface page(800, 300);
        boxes.clear();
        renderer.Page = 1;
        renderer.Sheet = 1;
        Print(page);
        ASSERT_EQ(page.Sheets, 2) << grid;
        ASSERT_EQ(boxes.size(), 1u) << grid;
        EXPECT_EQ(boxes[0].Sheet, 2) << grid;
        EXPECT_EQ(boxes[0].State, 0) << grid;
        EXPECT_EQ(boxes[0].Caption, "Mine") << grid;
    }
}

TEST_F(ReportTables, TestsGridLeavesALineBeforeTotalRows) {
    fx.Assignment("Quiz", "Default", 10);
    fx.Assignment("Test", "Default", 50);
    fx.Student("Ann", {"8", "40"});
    data::ComputeClassGrades(*fx.cls);
    SetGridObject(Report(), -1, glmTests, false, true, true, false, {"<EXAMF:Name>"}, {"Exam"});
    Object(0).Lines = 2;
    renderer.RenderReport();
    std::vector<int32_t> ys;
    for (const auto& t : texts) ys.push_back(t.Y);
    const int lh = renderer.LineHeight;
    // Heading, Quiz, Test, a gap, one category row, a gap, the final row.
    ASSERT_EQ(ys.size(), 5u);
    EXPECT_EQ(ys[1] - ys[0], lh);
    EXPECT_EQ(ys[2] - ys[1], lh);
    EXPECT_EQ(ys[3] - ys[2], 2 * lh);
    EXPECT_EQ(ys[4] - ys[3], 2 * lh);
    // Horizontal rules under the heading and every row, and under the empty line before the
    // category rows too (not under the one before the final row).
    const std::vector<int32_t> rules = {ys[0] + lh,     ys[0] + 2 * lh, ys[0] + 3 * lh,
                                        ys[0] + 4 * lh, ys[0] + 5 * lh, ys[0] + 7 * lh};
    EXPECT_EQ(HorizontalRules(), rules);
}

// On a team page a team's header row stands between two empty lines, each ruled as a row.
TEST_F(ReportTables, TeamHeaderRowsTakeThreeRules) {
    fx.Student("Ann", {});
    fx.Student("Bo", {});
    data::gradebooktype& c = *fx.cls;
    data::AddStudentField(c, "Teams A");
    c.TeamSetNames = {"Teams A"};
    const int f = data::StudentFieldIndex(c, "Teams A");
    data::SetStudentField(c, f, 1, "1");
    data::SetStudentField(c, f, 2, "1");
    Report().LoopMode = lmTeams;
    SetGridObject(Report(), -1, glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Who"});
    Object(0).Lines = 2;
    renderer.Page = 1;
    renderer.RenderReport();
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Who", "Team # 1", "Ann", "Bo"}));
    const int lh = renderer.LineHeight;
    // Heading; the empty line, the header and the empty line; Ann; Bo.
    std::vector<int32_t> rules;
    for (int k = 1; k <= 6; ++k) rules.push_back(texts[0].Y + k * lh);
    EXPECT_EQ(HorizontalRules(), rules);
}

// On a team page the students without a team come first, then each team's header and its
// students; a header row names its team in a name column and evaluates its other columns
// without a student. A team set whose students all have team 0 lists the plain students.
TEST_F(ReportTables, TeamPagesOrderStudentsByTeamUnderTheirHeaders) {
    for (const char* name : {"Ann", "Bo", "Cy"}) fx.Student(name, {});
    data::gradebooktype& c = *fx.cls;
    data::AddStudentField(c, "Teams A");
    c.TeamSetNames = {"Teams A"};
    const int f = data::StudentFieldIndex(c, "Teams A");
    const int id = data::StudentFieldIndex(c, "ID Number");
    for (int n = 1; n <= 3; ++n) data::SetStudentField(c, id, n, "id" + std::to_string(n));
    renderer.Page = 1;
    struct Case {
        std::vector<std::string> teams, templates, headings, drawn;
    } cases[] = {
        {{"2", "", "1"},
         {"<STUDF:Name>", "<MISC:NumStudents>"},
         {"Who", "N"},
         {"Who", "N", "Bo", "3", "Team # 1", "3", "Cy", "3", "Team # 2", "3", "Ann", "3"}},
        {{"2", "", "1"}, {"<STUDF:ID Number>"}, {"Who"}, {"Who", "id2", "id3", "id1"}},
        {{"0", "0", ""}, {"<STUDF:Name>"}, {"Who"}, {"Who", "Ann", "Bo", "Cy"}},
    };
    for (const Case& k : cases) {
        for (int n = 1; n <= 3; ++n) data::SetStudentField(c, f, n, k.teams[static_cast<size_t>(n - 1)]);
        CreateReport(Report());
        Report().LoopMode = lmTeams;
        SetGridObject(Report(), -1, glmStudents, false, false, false, false, k.templates, k.headings);
        renderer.RenderReport();
        std::vector<std::string> drawn;
        for (const std::string& t : Texts())
            if (!t.empty()) drawn.push_back(t);
        EXPECT_EQ(drawn, k.drawn) << k.templates[0] << " " << k.teams[0];
    }
}

// An empty line stands before the first group of total rows: the category rows, else the term
// rows, else the final row; and before the term rows after category rows.
TEST_F(ReportTables, TotalRowsFollowAnEmptyLineBeforeEachGroup) {
    data::gradebooktype& c = *fx.cls;
    c.TermNames = {"Fall", "Spring"};
    c.TermStartDates = {"08-31-2026", "01-11-2027"};
    c.TermEndDates = {"01-08-2027", "06-04-2027"};
    c.TI = 2;
    fx.Assignment("Q1", "Default", 10, "Normal", "08-31-2026");
    fx.Assignment("Q2", "Default", 10, "Normal", "01-11-2027");
    fx.Student("Ann", {"8", "9"});
    data::ComputeClassGrades(c);
    struct Case {
        bool categories, terms, final;
        std::vector<int> steps;  // lines between successive rows, from the heading
    } cases[] = {
        {false, true, true, {1, 1, 2, 1, 1}},       // heading Q1 Q2 | Fall Spring Final
        {true, true, true, {1, 1, 2, 1, 2, 1, 1}},  // heading Q1 Q2 | 2 subtotals | Fall Spring Final
        {false, false, true, {1, 1, 2}},            // heading Q1 Q2 | Final
    };
    for (const Case& k : cases) {
        CreateReport(Report());
        SetGridObject(Report(), -1, glmTests, false, k.final, k.categories, k.terms, {"<EXAMF:Name>"}, {"Exam"});
        texts.clear();
        renderer.RenderReport();
        std::vector<int> steps;
        for (size_t i = 1; i < texts.size(); ++i) steps.push_back((texts[i].Y - texts[i - 1].Y) / renderer.LineHeight);
        EXPECT_EQ(steps, k.steps) << k.categories << k.terms << k.final;
    }
}

TEST_F(ReportTables, TestsGridTotalRowsRunOverCategoriesAndTerms) {
    data::gradebooktype& c = *fx.cls;
    c.CategoryNames = {"Tests", "Quizzes"};
    c.CategoryWeights = {"60", "40"};
    c.CategoryScales = {"Default GradeScale", "Default GradeScale"};
    c.CategoryDrops = {0, 0};
    c.CN = 2;
    c.TermNames = {"Fall", "Spring"};
    c.TermStartDates = {"08-31-2026", "01-11-2027"};
    c.TermEndDates = {"01-08-2027", "06-04-2027"};
    c.TI = 2;
    fx.Assignment("Quiz 1", "Quizzes", 10, "Normal", "08-31-2026");
    fx.Assignment("Midterm", "Tests", 50, "Normal", "08-31-2026");
    fx.Assignment("Quiz 2", "Quizzes", 20, "Normal", "01-11-2027");
    fx.Student("Ann", {"8", "40", "15"});
    data::ComputeClassGrades(c);
    SetGridObject(Report(), -1, glmTests, false, true, true, true,
                  {"<EXAMF:Name>", "<EXAMF:Category>", "<EXAMF:Term>", "<EXAMF:Max Points>"},
                  {"Exam", "Kind", "When", "Points"});
    struct Row {
        int term;  // the report's term, 0 for none
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        // Without a report term: the assignments, a subtotal row per category and term (the
        // categories of term 1, then those of term 2), a row per term, the final row.
        {0,
         {"Exam Kind When Points", "Quiz 1 Quizzes 08-31-2026 10", "Midterm Tests 08-31-2026 50",
          "Quiz 2 Quizzes 01-11-2027 20",
          "Subtotal Tests Fall 50", "Subtotal Quizzes Fall 10", "Subtotal Tests Spring 0",
          "Subtotal Quizzes Spring 20", "Term 08-31-2026   60", "Term 01-11-2027   20", "Final Avg   80"}},
        // With the report's term 2: that term's assignment, a subtotal row per category of that
        // term, no term rows, and the final row for that term.
        {2,
         {"Exam Kind When Points", "Quiz 2 Quizzes 01-11-2027 20", "Subtotal Tests Spring 0",
          "Subtotal Quizzes Spring 20", "Term 01-11-2027   20"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.term);
        Report().Term = row.term;
        texts.clear();
        renderer.RenderReport();
        // The texts drawn, one line per row (columns by their order on the line).
        std::map<int32_t, std::vector<std::pair<int32_t, std::string>>> byY;
        for (const auto& t : texts) byY[t.Y].push_back({t.X, t.Text});
        std::vector<std::string> lines;
        for (auto& [y, cells] : byY) {
            std::sort(cells.begin(), cells.end());
            std::string line;
            for (const auto& cell : cells) line += (line.empty() ? "" : " ") + cell.second;
            lines.push_back(line);
        }
        EXPECT_EQ(lines, row.lines);
    }
}

TEST_F(ReportTables, GradeBookTableShowsTheGradeSheet) {
    fx.Assignment("Quiz", "Default", 10);
    fx.Student("Ann", {"8"});
    data::ComputeClassGrades(*fx.cls);
    SetGridObject(Report(), -1, glmStudents, true, false, true, false, {"", "", "", ""}, {"", "", "", ""});
    const int H = static_cast<int>(fx.cls->HeaderFieldNames.size());
    EXPECT_EQ(renderer.GradeBookCellText(1, 1), "Name");
    EXPECT_EQ(renderer.GradeBookCellText(1, 2), "Quiz");
    EXPECT_EQ(renderer.GradeBookCellText(1, 3), "Final Grade");
    EXPECT_EQ(renderer.GradeBookCellText(2, 1), fx.cls->HeaderFieldNames[0]);
    EXPECT_EQ(renderer.GradeBookCellText(2, 2), "Default");
    EXPECT_EQ(renderer.GradeBookCellText(H + 2, 1), "");
    EXPECT_EQ(renderer.GradeBookCellText(H + 3, 1), "Ann");
    EXPECT_EQ(renderer.GradeBookCellText(H + 3, 2), "8");
    EXPECT_NE(renderer.GradeBookCellText(H + 3, 3).find("80"), std::string::npos)
        << renderer.GradeBookCellText(H + 3, 3);
    // No final grade for a student without results; a zero is a result.
    fx.Student("Bo", {""});
    fx.Student("Di", {"0"});
    data::ComputeClassGrades(*fx.cls);
    EXPECT_EQ(renderer.GradeBookCellText(H + 4, 3), "");
    EXPECT_EQ(renderer.GradeBookCellText(H + 5, 3).substr(0, 2), "0 ") << renderer.GradeBookCellText(H + 5, 3);
    // The weight row shows the computed weight, whatever the weight field holds.
    ASSERT_EQ(fx.cls->HeaderFieldNames[2], "Weight");
    data::SetAssignmentField(*fx.cls, 1, "Weight", "10%");
    data::ComputeClassGrades(*fx.cls);
    EXPECT_EQ(renderer.GradeBookCellText(4, 2), data::FormatUpTo2Decimals(fx.cls->AssignmentWeights[0]) + " %");
    Object(0).IDMode = 1;
    EXPECT_EQ(renderer.GradeBookCellText(1, 1), "ID Number");
    EXPECT_EQ(renderer.GradeBookCellText(H + 3, 1), "?");
    renderer.RenderReport();
    EXPECT_TRUE(Drew("Final Grade"));
}

// Each GradeBook table draws with its own ID mode.
TEST_F(ReportTables, TwoGradeBookTablesEachTakeTheirOwnIdMode) {
    fx.Assignment("Quiz", "Default", 10);
    fx.Student("Ann", {"8"});
    data::ComputeClassGrades(*fx.cls);
    SetGridObject(Report(), -1, glmStudents, true, false, true, false, {"", "", "", ""}, {"", "", "", ""});
    SetGridObject(Report(), -1, glmStudents, true, false, true, false, {"", "", "", ""}, {"", "", "", ""});
    Object(0).IDMode = 1;
    renderer.RenderReport();
    EXPECT_TRUE(Drew("ID Number"));
    EXPECT_TRUE(Drew("Name"));
}

TEST_F(ReportTables, HtmlTablesWriteEveryCellEscapedAndEmptyOnesAsSpaces) {
    fx.Student("Ann & Bo", {});
    SetGridObject(Report(), -1, glmStudents, false, false, false, false, {"<STUDF:Name>", ""}, {"Who", ""});
    renderer.HtmlMode = true;
    renderer.RenderReport();
    const std::string& html = renderer.Html.Buffer;
    EXPECT_NE(html.find("<td>Ann &amp; Bo</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>&nbsp;</td>"), std::string::npos);
    EXPECT_NE(html.find("<b>Who</b></th>"), std::string::npos);
}

}  // namespace
}  // namespace report_tables_test
