// The report object editors and the inspector: pick-list tags, the grid editor's columns and
// template choices, the text limit, and the inspector's rows, values, choices and edits.
#include <gtest/gtest.h>

#include "data/class_fixture.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/report_document.h"

namespace object_editors_test {

namespace {

using namespace reports;

// A class with 5 student fields, 7 header fields and 4 attendance codes.
struct EditorClass : ::testing::Test {
    datatest::ClassFixture fx;
    void SetUp() override {
        data::gradebooktype& c = *fx.cls;
        c.StudentFieldNames = {"Name", "ID Number", "E-Mail", "Phone", "General Notes"};
        ASSERT_EQ(c.HeaderFieldNames.size(), 7u);
        c.AttendanceCodeNames = {"Absent", "Tardy", "Excused", "Field Trip"};
        c.TermNames = {"Fall", "Spring"};
        c.TermStartDates = {"09-01-2026", "01-11-2027"};
        c.TI = 2;
    }
};

TEST_F(EditorClass, TemplateDropDownListsEverySection) {
    const auto rows = TemplateChoices(fx.cls.get());
    EXPECT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows.front().Value, "<STUDF:Name>");
    EXPECT_EQ(rows[5].Value, "<EXAMF:Name>");
    EXPECT_EQ(rows[13].Section, "Test Stat");
    EXPECT_EQ(rows[18].Value, "<TF:EXAMSF:Mean>");
    EXPECT_EQ(rows[29].Value, "<TF:STUDTF:Raw Score>");
    EXPECT_EQ(rows[35].Value, "<ATND:Absent>");
    EXPECT_EQ(rows.back().Value, "<MISC:Row#>");
}

TEST_F(EditorClass, PickListsInsertTheTagOfTheLinesSection) {
    struct Case {
        TPickList list;
        std::string line;
        int attndTerm;
        std::string tag;
    } cases[] = {
        {TPickList::Fields, "E-Mail", 0, "<STUDF:E-Mail>"},
        {TPickList::Fields, "Parent Password", 0, "<STUDF:Parent Password>"},
        {TPickList::TestFields, "Name", 0, "<EXAMF:Name>"},
        {TPickList::TestFields, "Max Points", 0, "<EXAMF:Max Points>"},
        {TPickList::TestFields, "Mean", 0, "<EXAMSF:Mean>"},
        {TPickList::StudTest, "Rank", 0, "<STUDTF:Rank>"},
        {TPickList::TotalTests, "Category", 0, "<TF:EXAMF:Category>"},
        {TPickList::TotalTests, "Mean", 0, "<TF:EXAMSF:Mean>"},
        {TPickList::TotalTests, "Percentile", 0, "<TF:STUDTF:Percentile>"},
        {TPickList::Attnd, "Tardy", 0, "<TF:ATND:Tardy>"},
        {TPickList::Attnd, "Tardy", 2, "<TT2:ATND:Tardy>"},
    };
    for (const Case& c : cases) {
        const auto lines = PickListLines(c.list, fx.cls.get());
        const auto at = std::find(lines.begin(), lines.end(), c.line);
        ASSERT_NE(at, lines.end()) << c.line;
        EXPECT_EQ(PickListTag(c.list, static_cast<int>(at - lines.begin()), fx.cls.get(), c.attndTerm), c.tag);
    }
    // The line's position decides, not its text: the teacher's own e-mail address is a tag.
    data::GlobalSetup.EM = "me@school.example";
    EXPECT_EQ(PickListTag(TPickList::TodaysDate, 7, fx.cls.get()), "<MISC:REG_EMAILADDR>");
    EXPECT_EQ(PickListTag(TPickList::TodaysDate, 0, fx.cls.get()), "<DATE:0>");
    EXPECT_EQ(PickListTag(TPickList::TodaysDate, 5 + kMiscTagCount, fx.cls.get()), "<MISC:Class Login Number>");
    EXPECT_EQ(PickListTag(TPickList::Fields, 99, fx.cls.get()), "");
}

TEST_F(EditorClass, NewGridHasFourColumnsAndCountsChange) {
    TEditReportGridObject editor(nullptr);
    editor.ClassObject = fx.cls.get();
    editor.BeginNew(false);
    EXPECT_EQ(editor.Headings.size(), 4u);
    EXPECT_EQ(editor.RowData->Items()[editor.RowData->ItemIndex()], "Students");
    EXPECT_TRUE(editor.CategoryTotalsOn());
    EXPECT_FALSE(editor.TermTotalsOn());
    EXPECT_FALSE(editor.FinalTotalsOn());
    EXPECT_FALSE(editor.TestLoopOptions->Visible());

    std::vector<std::string> headings = {"a", "b", "c", "d"}, templates = {"1", "2", "3", "4"};
    ApplyColumnCount(headings, templates, 2);
    EXPECT_EQ(headings, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(templates, (std::vector<std::string>{"1", "2"}));
    ApplyColumnCount(headings, templates, 4);
    EXPECT_EQ(headings, (std::vector<std::string>{"a", "b", "", ""}));
}

TEST_F(EditorClass, TextOverTheLimitIsCut) {
    TEditReportTextObject editor(nullptr);
    editor.EditText->SetText(std::string(49500, 'x'));
    EXPECT_EQ(editor.GetObjectText().size(), 48999u);
}

TEST_F(EditorClass, InspectorRowsByKind) {
    ReportType report;
    CreateReport(report);
    std::string heading;
    auto names = [&](int selected) {
        std::vector<std::string> out;
        for (const auto& r : InspectorRows(report, selected, heading)) out.push_back(r.Name);
        return out;
    };
    EXPECT_EQ(names(-1), (std::vector<std::string>{"Name", "Box", "Data/Page", "Term"}));
    EXPECT_EQ(heading, "Report Options");
    AddLineObject(report);
    EXPECT_TRUE(names(0).empty());
    EXPECT_EQ(heading, "Object");
    AddGradeScaleObject(report);
    const auto scale = names(1);
    EXPECT_EQ(std::count(scale.begin(), scale.end(), "Center"), 2);
    EXPECT_EQ(heading, "Grade Scale");
    SetGridObject(report, -1, glmStudents, true, false, true, false, {"", "", "", ""}, {"", "", "", ""});
    EXPECT_EQ(names(2).back(), "ID");
}

TEST_F(EditorClass, InspectorValuesChoicesAndEdits) {
    ReportType report;
    CreateReport(report);
    std::string name = "My report";
    SetGridObject(report, -1, glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Name"});
    report.Objects[0].AttendanceDays = 4;
    EXPECT_EQ(InspectorValue(report, 0, fx.cls.get(), name, "Attnd Days:"), "Custom");
    EXPECT_EQ(InspectorChoices(report, 0, fx.cls.get(), "Attnd Days:"),
              (std::vector<std::string>{"All", "Day", "Week", "Month"}));
    EXPECT_EQ(InspectorEdit(report, 0, fx.cls.get(), name, "Attnd Days:", "Week"), TInspectorEffect::Render);
    EXPECT_EQ(report.Objects[0].AttendanceDays, 2);
    EXPECT_EQ(InspectorEdit(report, 0, fx.cls.get(), name, "Box Caption", "Marks"), TInspectorEffect::PendingRender);
    EXPECT_EQ(report.Objects[0].BoxCaption, "Marks");
    EXPECT_EQ(InspectorEdit(report, 0, fx.cls.get(), name, "Lines", "vert"), TInspectorEffect::Render);
    EXPECT_EQ(report.Objects[0].Lines, 3);

    EXPECT_EQ(InspectorChoices(report, -1, nullptr, "Term"), std::vector<std::string>{"All"});
    EXPECT_EQ(InspectorChoices(report, -1, fx.cls.get(), "Term"), (std::vector<std::string>{"All", "Fall", "Spring"}));
    EXPECT_EQ(InspectorEdit(report, -1, fx.cls.get(), name, "Term", "Spring"), TInspectorEffect::Render);
    EXPECT_EQ(report.Term, 2);
    EXPECT_EQ(InspectorValue(report, -1, fx.cls.get(), name, "Term"), "Spring");
    InspectorEdit(report, -1, fx.cls.get(), name, "Term", "Winter");
    EXPECT_EQ(report.Term, 0);
    EXPECT_EQ(InspectorEdit(report, -1, fx.cls.get(), name, "Data/Page", "Teams"), TInspectorEffect::PageList);
    EXPECT_EQ(report.LoopMode, lmTeams);
    EXPECT_EQ(InspectorEdit(report, -1, fx.cls.get(), name, "Data/Page", "Teams"), TInspectorEffect::None);
    EXPECT_EQ(InspectorEdit(report, -1, fx.cls.get(), name, "Name", "Term 1 letter"), TInspectorEffect::Caption);
    EXPECT_EQ(name, "Term 1 letter");

    ASSERT_TRUE(AddChartObject(report));
    const int chart = 1;
    for (const auto& [horz, vert] : std::vector<std::pair<std::string, std::string>>{
             {"Stud Exam", "Raw Score"}, {"Class Exam", "Mean"}, {"Stud Categories", "Raw Score"}}) {
        report.Objects[chart].VerticalData = "Rank";
        EXPECT_EQ(InspectorEdit(report, chart, fx.cls.get(), name, "HorzData", horz),
                  TInspectorEffect::InspectorAndRender);
        EXPECT_EQ(report.Objects[chart].VerticalData, vert) << horz;
    }
    EXPECT_EQ(ChartVertDataCount("Stud Categories"), 9);
    // The vertical list follows the chart's horizontal data.
    const auto vertical = InspectorChoices(report, chart, fx.cls.get(), "VertData");
    ASSERT_EQ(vertical.size(), 9u);
    EXPECT_EQ(vertical.front(), "Raw Score");
    EXPECT_EQ(vertical.back(), "Standard Deviation");
    for (const auto& [row, shown] : std::vector<std::pair<std::string, int>>{
             {"Box", 2}, {"Data/Page", 4}, {"Term", 3}, {"VertData", 5}, {"Select Plan", 6}})
        EXPECT_EQ(InspectorDropDownRows(row), shown) << row;
    EXPECT_EQ(ChartVertDataName(5, "Stud Exam"), "Group #");
}

TEST_F(EditorClass, ButtonRowsNameWhatTheirButtonChanges) {
    ReportType report;
    CreateReport(report);
    std::string name = "My report";
    AddTextObject(report, "Dear <STUDF:Name>");
    SetGridObject(report, -1, glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Name"});
    SetGridObject(report, -1, glmStudents, true, false, true, false, {"", ""}, {"", ""});
    SetAttendanceObject(report, -1, {"Absent"}, {true});
    report.Objects[0].Font.SetName("Times New Roman");
    report.Objects[0].Font.SetSize(14);
    EXPECT_EQ(InspectorValue(report, 0, fx.cls.get(), name, "Font"), "Times New Roman 14");
    const std::string edits[] = {"Edit...", "Edit...", "", "Edit..."};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(InspectorValue(report, i, fx.cls.get(), name, "Edit!"), edits[i]) << i;
}

}  // namespace
}  // namespace object_editors_test
