// The grids of the exam windows as the windows set them up: the question editor's table of
// random-number variables and the table of a posting's results. Each shows the window's values
// (nothing kept in the grid), has no masks or pictures, and gives every column its heading,
// editor and look.
#include <gtest/gtest.h>

#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/post_exams.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/model/grid_settings.h"
#include "page_fixture.h"
#include "richtext/document/rt_framework.h"
#include "support/ui/form_driver.h"

namespace exams_window_grids_test {

namespace {

using grid::TgdButtonType;
using grid::TgdControlType;
using grid::TgdDropDownStyle;

struct ColumnLook {
    const char* Heading;
    bool ReadOnly;
    TgdControlType Control;
    TgdButtonType Button;
};

constexpr auto kText = TgdControlType::ctText;
constexpr auto kCheck = TgdControlType::ctCheck;
constexpr auto kNone = TgdButtonType::btNone;
constexpr auto kCombo = TgdButtonType::btCombo;

// Compares each column's heading and the look of its cell in row 1.
void ExpectColumns(grid::TgdGrid& g, const std::vector<ColumnLook>& columns) {
    EXPECT_FALSE(g.StoreData());
    EXPECT_EQ(g.MaskDefs(), nullptr);
    EXPECT_EQ(g.ImageList(), nullptr);
    ASSERT_EQ(g.Cols(), static_cast<int>(columns.size()));
    for (int col = 1; col <= g.Cols(); ++col) {
        const ColumnLook& c = columns[size_t(col - 1)];
        SCOPED_TRACE(c.Heading);
        EXPECT_EQ(g.GetCol(col)->Heading(), c.Heading);
        if (g.Rows() < 1) continue;
        const grid::TgdCellLevels levels = g.LevelsOf(col, 1);
        TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
        EXPECT_EQ(g.IsCellReadOnly(col, 1), c.ReadOnly);
        EXPECT_EQ(grid::EffectiveControlType(levels), c.Control);
        EXPECT_EQ(grid::EffectiveButtonType(levels, g.GridLevel(), &style), c.Button);
        if (c.Button == kCombo) {
            EXPECT_EQ(style, TgdDropDownStyle::ddDropDownList);
        }
    }
}

}  // namespace

TEST(ExamWindowGrids, VariableTableOfTheQuestionEditor) {
    richtext::InitializeRichTextDocument();
    data::OpenSetupFile();
    data::CreateFileIndexes();
    examstest::ClearCurrentTest();
    data::sectionfields s;
    s.N = "Part One";
    data::AppendSection(s);
    {
        exams::TEditQuestion form(nullptr);
        testsupport::FormDriver driver(form);
        data::questionfields q = examstest::Question(data::qtFillIn, "<RNUM1> apples", 1);
        q.MRO1 = 1;
        q.MRO3 = 1;
        q.SetVariableCount(1);
        q.MRO4A_ = {1};
        q.MRO4B_ = {0};
        q.MRO4C_ = {10};
        q.MRO4D_ = {1};
        q.MRO6F_ = {""};
        q.MRO6G_ = {""};
        q.MRO5D_ = {0};
        data::AppendQuestion(q, 1);
        data::QuestionAt(1, 1)->Selected = 1;
        form.LoadQuestion(*data::QuestionAt(1, 1), 1, -1, 1);
        driver.Show();
        driver.Click("RandOptButton");
        grid::TgdGrid& g = *form.EditVars;
        EXPECT_EQ(g.Rows(), 1);
        ExpectColumns(g, {{"Variable", true, kText, kNone},
                          {"Minimum Value", false, kText, kNone},
                          {"Maximum Value", false, kText, kNone},
                          {"Whole Numbers Only", false, kCheck, kNone},
                          {"Format", false, kText, kCombo},
                          {"Math Expression", false, kText, kNone},
                          {"Distinct Random #", false, kCheck, kNone}});
        // The format list: the sixteen pictures, five at a time.
        driver.Focus(g);
        g.SetCurrentDataCol(5);
        g.SetCurrentDataRow(1);
        g.DropDownCombo();
        driver.ProcessMessages();
        grid::TgdComboGrid* list = g.CurrentComboList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Rows(), 16);
        EXPECT_EQ(list->DropDownRows(), 5);
        g.CloseDropDown();
        driver.ProcessMessages();
        EXPECT_TRUE(testsupport::SaveSnapshot(form, testsupport::SnapshotFolder() + "exam_variable_table.png"));
    }
    examstest::ClearCurrentTest();
    data::SetupFile.reset();
}

TEST(ExamWindowGrids, ResultsOfAPosting) {
    exams::TPostExamsResults form(nullptr);
    grid::TgdGrid& g = *form.gdGrid1;
    ExpectColumns(g, {{"Student Name", true, kText, kNone},
                      {"Posted to GradeBook", true, kCheck, kNone},
                      {"Posted to WWW", true, kCheck, kNone}});
}

}  // namespace exams_window_grids_test
