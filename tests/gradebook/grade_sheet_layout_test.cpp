// The grade sheet's layout for the hand-made classes: the texts of header, student, term and
// final cells, the columns of a term and category, the Student Info view, the kind of every
// cell and the drop-down lists. The expected results were worked out by hand from the
// fixture's scores (see the comments beside them).
#include <gtest/gtest.h>

#include "gradebook/grade_sheet_layout.h"
#include "gradebook_fixture.h"

namespace grade_sheet_layout_test {

using namespace gradebook;

namespace {

struct CellCase {
    int col, row;
    const char* text;
};

void ExpectCells(const TGradeSheetLayout& l, const std::vector<CellCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(l.CellText(c.col, c.row), c.text) << "col " << c.col << " row " << c.row;
}

}  // namespace

TEST(GradeSheetLayout, TwoTermClassShowsHeaderStudentTermAndFinalCells) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("algebra.csf");
    TGradeSheetLayout l;
    l.Attach(cls.get());
    l.Rebuild();
    // Seven header fields under the names row; three fixed columns and one per term.
    EXPECT_EQ(l.FixedRows(), 8);
    EXPECT_EQ(l.FixedCols(), 5);
    EXPECT_EQ(l.ColCount(), 8);
    EXPECT_EQ(l.RowCount(), 10);
    EXPECT_EQ(l.HeaderRow(THeaderField::hfCategory), 2);
    EXPECT_EQ(l.HeaderRow(THeaderField::hfTestStyle), 8);
    ExpectCells(l, {
        {1, 1, ""}, {2, 1, "Name"}, {3, 1, "Final Grade"}, {4, 1, "Term Grade"}, {6, 1, "Test 1"}, {8, 1, "Quiz"},
        {2, 2, "Category"}, {6, 2, "Tests"}, {7, 2, "Homework"},
        {2, 3, "Term"}, {3, 3, ""}, {4, 3, "Fall"}, {5, 3, "Spring"}, {6, 3, "Fall"}, {8, 3, "Spring"},
        {2, 4, "% of Grade"}, {6, 4, "60"}, {7, 4, "40"}, {8, 4, "100"},
        // Points possible: the year 50 + 10 + 20, the fall 60, the spring 20.
        {2, 5, "Max Points"}, {3, 5, "80"}, {4, 5, "60"}, {5, 5, "20"}, {6, 5, "50"},
        {6, 6, "Default GradeScale"},
        {2, 7, "Date"}, {6, 7, "9/15/2026"}, {8, 7, "1/20/2027"},
        {2, 8, "Test Style"}, {8, 8, "Check Mark"},
        // Ann: fall 0.6 x 90 + 0.4 x 80 = 86, spring 100, year (86 + 100) / 2 = 93.
        {1, 9, "1"}, {2, 9, "Ann Lee"}, {3, 9, "93 (A)"}, {4, 9, "86 (B)"}, {5, 9, "100 (A)"}, {6, 9, "45"},
        // Bo: the blank homework is skipped, fall 80; spring 0; year 40.
        {1, 10, "2"}, {2, 10, "Bo Chan"}, {3, 10, "40 (F)"}, {4, 10, "80 (B)"}, {5, 10, "0 (F)"}, {7, 10, ""},
    });
    EXPECT_TRUE(l.IsCheckCell(8, 9));
    EXPECT_TRUE(l.IsChecked(8, 9));
    EXPECT_FALSE(l.IsChecked(8, 10));
    EXPECT_FALSE(l.IsCheckCell(6, 9));
}

TEST(GradeSheetLayout, OneTermStandsInTheTermRowWithoutTermColumns) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("geometry.csf");
    ASSERT_TRUE(cls->VOVT);
    TGradeSheetLayout l;
    l.Attach(cls.get());
    l.Rebuild();
    EXPECT_EQ(l.TermColumnCount(), 0);
    EXPECT_EQ(l.FixedCols(), 3);
    ExpectCells(l, {
        {3, 1, "Final Grade"}, {3, 3, "Fall"}, {4, 1, "Test 1"}, {4, 3, "Fall"},
        // Tests 65 of 70 and homework 80: 0.6 x 92.86 + 0.4 x 80 = 87.71.
        {3, 9, "88 (B)"}, {3, 10, "57 (F)"},
        // Weights within the term: 60 x 50 / 70 and 60 x 20 / 70.
        {4, 4, "42.86"}, {6, 4, "17.14"},
    });
}

TEST(GradeSheetLayout, TermAndCategorySelectionMapsColumns) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("algebra.csf");
    TGradeSheetLayout l;
    l.Attach(cls.get());
    const struct {
        int term, category;
        std::vector<int> map;
        int fixedCols;
    } cases[] = {
        {1, 0, {1, 2}, 4}, {1, 1, {1}, 4}, {1, 2, {2}, 4}, {2, 0, {3}, 4}, {2, 2, {}, 4},
    };
    for (const auto& c : cases) {
        l.SelectedTerm = c.term;
        l.SelectedCategory = c.category;
        l.Rebuild();
        EXPECT_EQ(l.ColumnMap(), c.map) << c.term << "/" << c.category;
        EXPECT_EQ(l.FixedCols(), c.fixedCols);
        EXPECT_EQ(l.ColCount(), c.fixedCols + static_cast<int>(c.map.size()));
        for (size_t k = 0; k < c.map.size(); ++k) {
            const int col = c.fixedCols + 1 + static_cast<int>(k);
            EXPECT_EQ(l.AssignmentAt(col), c.map[k]);
            EXPECT_EQ(l.AssignmentOfColumn(col), c.fixedCols + c.map[k]);
        }
    }
    // The spring term: its one result column shows that term's result.
    l.SelectedTerm = 2;
    l.SelectedCategory = 0;
    l.Rebuild();
    ExpectCells(l, {{3, 9, "100 (A)"}, {4, 9, "100 (A)"}, {4, 3, "Spring"}, {5, 1, "Quiz"}, {5, 9, "20"}});
}

TEST(GradeSheetLayout, StudentInfoViewShowsFields) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("algebra.csf");
    TGradeSheetLayout l;
    l.Attach(cls.get());
    l.SelectedCategory = 1;
    l.Rebuild();
    ASSERT_TRUE(l.IsStudentInfoView());
    EXPECT_EQ(l.ColCount(), 5);
    EXPECT_EQ(l.RowCount(), 3);
    ExpectCells(l, {{1, 1, "Student Name"}, {2, 1, "Student Email Address"}, {3, 1, "ID Number"},
                    {1, 2, "Ann Lee"}, {3, 2, "1001"}, {1, 3, "Bo Chan"}, {3, 3, "1002"}});
    EXPECT_EQ(l.StudentAt(2), 1);
    EXPECT_EQ(l.AssignmentAt(3), 0);
    EXPECT_TRUE(l.CellSetup(2, 1).ReadOnly);
    EXPECT_TRUE(l.CellSetup(2, 1).Grey);
    EXPECT_EQ(l.CellSetup(5, 2).Button, TCellButton::cbNormal);  // General Notes
    EXPECT_EQ(l.CellSetup(2, 2).Button, TCellButton::cbNone);
}

TEST(GradeSheetLayout, CellKinds) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("algebra.csf");
    TGradeSheetLayout l;
    l.Attach(cls.get());
    l.Rebuild();
    using B = TCellButton;
    const struct {
        int col, row;
        TCellSetup setup;
    } cases[] = {
        {1, 1, {true, true, B::cbNone, false, false}},          // header of the number column
        {1, 9, {false, true, B::cbNormal, false, false}},       // a student's number: push button
        {2, 1, {true, true, B::cbNone, false, true}},           // "Name" in the grid font
        {2, 9, {true, true, B::cbNone, false, false}},
        {4, 5, {true, true, B::cbNone, false, false}},          // a term column
        {6, 1, {false, false, B::cbComboTyping, false, true}},  // assignment name: list of tests
        {6, 2, {false, false, B::cbComboList, false, false}},   // Category
        {6, 3, {false, false, B::cbComboList, false, false}},   // Term
        {6, 4, {true, false, B::cbNone, false, false}},         // Weight
        {6, 5, {false, false, B::cbNone, false, false}},        // Max Points
        {6, 6, {true, false, B::cbNone, false, false}},         // Grade Method
        {6, 7, {false, false, B::cbDateTime, false, false}},    // Date
        {6, 8, {false, false, B::cbComboList, false, false}},   // Test Style
        {6, 9, {false, false, B::cbComboTyping, false, false}}, // a score
        {8, 9, {false, false, B::cbNone, true, false}},         // a check mark
    };
    for (const auto& c : cases) EXPECT_EQ(l.CellSetup(c.col, c.row), c.setup) << c.col << "," << c.row;
    // Fixed and Attendance assignments get no list for their scores.
    data::SetAssignmentField(*cls, 1, "Test Style", "Fixed");
    EXPECT_EQ(l.CellSetup(6, 9).Button, B::cbNone);
}

TEST(GradeSheetLayout, DropDownLists) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("algebra.csf");
    TGradeSheetLayout l;
    l.Attach(cls.get());
    l.Rebuild();
    TComboList styles = l.ComboListOf(6, 8);
    EXPECT_EQ(styles.Items, (std::vector<std::string>{"Normal", "Check Mark", "Fixed", "Attendance", "Extra Credit"}));
    EXPECT_EQ(styles.VisibleRows, 5);
    cls->TeamSetNames = {"Team Project 1", "Team Project 2"};
    styles = l.ComboListOf(6, 8);
    EXPECT_EQ(styles.Items.size(), 7u);
    EXPECT_EQ(styles.Items.back(), "Team Project 2");
    EXPECT_EQ(styles.VisibleRows, 6);
    EXPECT_EQ(l.ComboListOf(6, 2).Items, (std::vector<std::string>{"Tests", "Homework"}));
    EXPECT_EQ(l.ComboListOf(6, 3).Items, (std::vector<std::string>{"Fall", "Spring"}));
    // A score's list: the symbols of the assignment's scale.
    const TComboList symbols = l.ComboListOf(6, 9);
    ASSERT_FALSE(symbols.Items.empty());
    EXPECT_EQ(symbols.Items.front(), "A");
    EXPECT_EQ(symbols.VisibleRows, 6);
    // The names row lists the registered tests.
    data::AddIndexEntry(data::TestIndex, home.home.File("TEST/CH1.TST"), "Chapter 1", "");
    const TComboList tests = l.ComboListOf(6, 1);
    EXPECT_EQ(tests.Items, (std::vector<std::string>{"Chapter 1"}));
    EXPECT_TRUE(tests.IsTestNames);
    // No list anywhere in the fixed columns.
    EXPECT_TRUE(l.ComboListOf(3, 8).Items.empty());
}

TEST(GradeSheetLayout, NoTermOrCategoryFieldShowsNoAssignmentColumns) {
    gradebooktest::GradebookHome home;
    for (const char* field : {"Term", "Category"}) {
        auto cls = home.LoadFixture("algebra.csf");
        for (auto& name : cls->HeaderFieldNames)
            if (name == field) name = "Other";
        TGradeSheetLayout l;
        l.Attach(cls.get());
        l.Rebuild();
        EXPECT_EQ(l.VisibleAssignmentCount(), 0) << field;
        EXPECT_EQ(l.ColCount(), l.FixedCols()) << field;
    }
}
}  // namespace grade_sheet_layout_test
