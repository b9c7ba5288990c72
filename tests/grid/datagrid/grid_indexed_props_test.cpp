// The settings the windows call by data position: row and cell settings with their defaults
// and range checks, row selection and drop-down styles that follow data rows across moves,
// sequence numbers across deletions, the measuring of a cell's text, stored values dropped
// when a column's control type changes, and the combo factories of the base grid.
#include <gtest/gtest.h>

#include <map>

#include "framework/core/exception.h"
#include "framework/widgets/keys.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace grid_indexed_props_test {

using namespace grid;

namespace {

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const fw::Exception& e) {
        return e.Message;
    }
    return "";
}

}  // namespace

TEST(GridIndexedProps, RowSettingsKeepARowObjectOnlyWhileTheyDiffer) {
    gridtest::GridOnForm s;
    TgdGrid& g = *s.grid;
    struct Case {
        const char* what;
        std::function<void(int32_t)> set, reset;
        std::function<bool(int32_t)> isSet;
    } cases[] = {
        {"HorzAlignment", [&](int32_t r) { g.SetRowHorzAlignment(r, TgdHorzAlignment::htaRight); },
         [&](int32_t r) { g.SetRowHorzAlignment(r, TgdHorzAlignment::htaDefault); },
         [&](int32_t r) { return g.RowHorzAlignment(r) == TgdHorzAlignment::htaRight && g.RowAlignment(r) == 1 && g.RowAlign(r); }},
        {"VertAlignment", [&](int32_t r) { g.SetRowVertAlignment(r, TgdVertAlignment::vtaCenter); },
         [&](int32_t r) { g.SetRowVertAlignment(r, TgdVertAlignment::vtaDefault); },
         [&](int32_t r) { return g.RowVertAlignment(r) == TgdVertAlignment::vtaCenter; }},
        {"Is3D", [&](int32_t r) { g.SetRowIs3D(r, true); }, [&](int32_t r) { g.SetRowIs3D(r, false); },
         [&](int32_t r) { return g.RowIs3D(r); }},
        {"Color", [&](int32_t r) { g.SetRowColor(r, fw::clRed); }, [&](int32_t r) { g.SetRowColor(r, fw::clNone); },
         [&](int32_t r) { return g.RowColor(r) == fw::clRed; }},
        // The older pair: Align on with Alignment 2 is centred; Align off is the default again.
        {"Alignment and Align",
         [&](int32_t r) {
             g.SetRowAlignment(r, 2);
             g.SetRowAlign(r, true);
         },
         [&](int32_t r) {
             g.SetRowAlign(r, false);
             g.SetRowAlignment(r, 0);
         },
         [&](int32_t r) { return g.RowHorzAlignment(r) == TgdHorzAlignment::htaCenter; }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.isSet(3)) << c.what;
        c.reset(3);  // the default on a row without an object makes none
        EXPECT_EQ(g.RowObject(3), nullptr) << c.what;
        c.set(3);
        EXPECT_TRUE(c.isSet(3)) << c.what;
        EXPECT_NE(g.RowObject(3), nullptr) << c.what;
        EXPECT_FALSE(c.isSet(2)) << c.what;
        c.reset(3);
        EXPECT_EQ(g.RowObject(3), nullptr) << c.what;
        EXPECT_EQ(ErrorOf([&] { c.set(0); }), "Grid1: Row index 0 out of range") << c.what;
        EXPECT_EQ(ErrorOf([&] { c.set(g.Rows() + 1); }), "Grid1: Row index 5 out of range") << c.what;
        // Without error reporting a bad index only does nothing.
        g.SetErrorReporting(false);
        EXPECT_EQ(ErrorOf([&] { c.set(0); }), "") << c.what;
        EXPECT_EQ(ErrorOf([&] { c.set(g.Rows() + 1); }), "") << c.what;
        EXPECT_FALSE(c.isSet(g.Rows())) << c.what;
        g.SetErrorReporting(true);
    }
    // The getters without setters give their defaults.
    EXPECT_EQ(g.RowButtonType(2), TgdButtonType::btDefault);
    EXPECT_EQ(g.RowWordWrap(2), TgdWordWrap::wwDefault);
    EXPECT_EQ(g.RowControlType(2), TgdControlType::ctDefault);
    EXPECT_EQ(g.RowSpinOptions(2), AllSpinOptions);
    EXPECT_EQ(g.RowSpinIncrement(2), 1.0);
    EXPECT_EQ(g.RowDropDownStyle(2), TgdDropDownStyle::ddDropDown);
    EXPECT_EQ(g.RowStretchPicture(2), TgdDrawOption::dopDefault);
    EXPECT_EQ(g.RowFont(2), nullptr);
    EXPECT_FALSE(g.RowKeepParentFontCopy(2));
    // Read-only reads false outside the rows without an error; setting it there raises.
    EXPECT_FALSE(g.RowReadOnly(0));
    EXPECT_FALSE(g.RowReadOnly(g.Rows() + 1));
    EXPECT_EQ(ErrorOf([&] { g.SetRowReadOnly(0, true); }), "Grid1: Row index 0 out of range");
    // The other row getters check the index as the setters do; without error reporting they
    // give the default.
    const std::pair<const char*, std::function<void(int32_t)>> getters[] = {
        {"Color", [&](int32_t r) { g.RowColor(r); }},
        {"Height", [&](int32_t r) { g.RowHeight(r); }},
        {"Font", [&](int32_t r) { g.RowFont(r); }},
        {"ParentFont", [&](int32_t r) { g.RowParentFont(r); }},
        {"KeepParentFontCopy", [&](int32_t r) { g.RowKeepParentFontCopy(r); }},
        {"ParentCombo", [&](int32_t r) { g.RowParentCombo(r); }},
        {"HorzAlignment", [&](int32_t r) { g.RowHorzAlignment(r); }},
        {"Is3D", [&](int32_t r) { g.RowIs3D(r); }},
        {"ButtonType", [&](int32_t r) { g.RowButtonType(r); }},
        {"ControlType", [&](int32_t r) { g.RowControlType(r); }},
        {"SpinIncrement", [&](int32_t r) { g.RowSpinIncrement(r); }},
        {"DropDownStyle", [&](int32_t r) { g.RowDropDownStyle(r); }},
        {"DateTimeDef", [&](int32_t r) { g.RowDateTimeDef(r); }},
    };
    for (const auto& [what, get] : getters) {
        EXPECT_EQ(ErrorOf([&] { get(0); }), "Grid1: Row index 0 out of range") << what;
        EXPECT_EQ(ErrorOf([&] { get(g.Rows() + 1); }), "Grid1: Row index 5 out of range") << what;
        EXPECT_EQ(ErrorOf([&] { get(g.Rows()); }), "") << what;
    }
    g.SetErrorReporting(false);
    EXPECT_EQ(g.RowColor(0), fw::clNone);
    EXPECT_EQ(g.RowHeight(g.Rows() + 1), g.DefaultRowHeight());
    EXPECT_EQ(g.RowSpinIncrement(-1), 1.0);
    EXPECT_TRUE(g.RowParentFont(0));
    g.SetErrorReporting(true);
}

TEST(GridIndexedProps, CellSettingsGiveDefaultsAndCheckIndexesWhenSet) {
    gridtest::GridOnForm s;
    TgdGrid& g = *s.grid;
    EXPECT_EQ(g.CellSpinIncrement(2, 2), 1.0);
    EXPECT_EQ(g.CellSpinOptions(2, 2), AllSpinOptions);
    EXPECT_EQ(g.CellButtonType(2, 2), TgdButtonType::btDefault);
    EXPECT_EQ(g.CellDropDownStyle(2, 2), TgdDropDownStyle::ddDropDown);
    EXPECT_EQ(g.CellWordWrap(2, 2), TgdWordWrap::wwDefault);
    EXPECT_EQ(g.CellMaskName(2, 2), "");
    EXPECT_EQ(g.CellKeepAspectRatio(2, 2), TgdDrawOption::dopDefault);
    // Getters outside the grid give the defaults too.
    EXPECT_EQ(g.CellHorzAlignment(99, 99), TgdHorzAlignment::htaDefault);
    g.SetCellSpinIncrement(2, 3, 0.5);
    g.SetCellShrinkPicture(2, 3, TgdDrawOption::dopOff);
    g.SetCellHorzAlignment(2, 3, TgdHorzAlignment::htaCenter);
    g.SetCellIs3D(2, 3, true);
    g.SetCellMaskName(2, 3, "Phone");
    EXPECT_EQ(g.CellSpinIncrement(2, 3), 0.5);
    EXPECT_EQ(g.CellShrinkPicture(2, 3), TgdDrawOption::dopOff);
    EXPECT_EQ(g.CellStretchPicture(2, 3), TgdDrawOption::dopDefault);
    EXPECT_EQ(g.CellAlignment(2, 3), 2);
    EXPECT_TRUE(g.CellAlign(2, 3));
    EXPECT_TRUE(g.CellIs3D(2, 3));
    EXPECT_EQ(g.CellMaskName(2, 3), "Phone");
    EXPECT_EQ(g.CellSpinIncrement(3, 2), 1.0);
    // The column index is checked first.
    EXPECT_EQ(ErrorOf([&] { g.SetCellIs3D(0, 0, true); }), "Grid1: Column index 0 out of range");
    EXPECT_EQ(ErrorOf([&] { g.SetCellIs3D(1, 5, true); }), "Grid1: Row index 5 out of range");
    EXPECT_EQ(ErrorOf([&] { g.SetCellDropDownStyle(5, 1, TgdDropDownStyle::ddDropDownList); }),
              "Grid1: Column index 5 out of range");
    // The blank row of gmEditInsert below the data is no data row: its cells take no settings.
    g.SetGridMode(TgdGridMode::gmEditInsert);
    ASSERT_EQ(g.RowCount(), g.Rows() + 2);
    EXPECT_EQ(ErrorOf([&] { g.SetCellIs3D(1, 5, true); }), "Grid1: Row index 5 out of range");
    EXPECT_EQ(ErrorOf([&] { g.SetCellControlType(1, 5, TgdControlType::ctCheck); }), "Grid1: Row index 5 out of range");
    EXPECT_FALSE(g.CellIs3D(1, 5));
    EXPECT_EQ(g.CellControlType(1, 5), TgdControlType::ctDefault);
    g.SetGridMode(TgdGridMode::gmEdit);
    // Without error reporting the setters answer a bad index by doing nothing.
    g.SetErrorReporting(false);
    int32_t elements = g.CellProps().Count();
    EXPECT_EQ(ErrorOf([&] { g.SetCellIs3D(0, 0, true); }), "");
    EXPECT_EQ(ErrorOf([&] { g.SetCellIs3D(1, 5, true); }), "");
    EXPECT_EQ(ErrorOf([&] { g.SetCellColor(5, 1, fw::clRed); }), "");
    EXPECT_EQ(ErrorOf([&] { g.SetCellControlType(1, 9, TgdControlType::ctCheck); }), "");
    EXPECT_EQ(ErrorOf([&] { g.SetCellFont(9, 1, nullptr); }), "");
    EXPECT_EQ(g.CellProps().Count(), elements);
    EXPECT_EQ(g.GetCol(7), nullptr);
}

TEST(GridIndexedProps, SelectionAndDropDownStyleFollowDataRowsThatWereMoved) {
    gridtest::ShownGrid s("Grid1", 500, 300, 3, 5);
    TgdGrid& g = *s.grid;
    g.SetRowDisplayRow(2, 4);  // data row 2 shows fourth, data row 4 third
    ASSERT_EQ(g.DataToDisplayRow(2), 4);
    g.SetRowSelected(2, true);
    EXPECT_TRUE(g.RowSelected(2));
    EXPECT_TRUE(g.RowSelection().IsSelected(4));
    EXPECT_FALSE(g.RowSelection().IsSelected(2));
    EXPECT_EQ(ErrorOf([&] { (void)g.RowSelected(6); }), "Grid1: Row index 6 out of range");
    EXPECT_FALSE(g.RowIsSelected(6));
    g.SetRowSelected(2, false);
    EXPECT_EQ(g.GridStatus(), 0);
    // A pick-only list on data row 2: its editor takes no typing, data row 4's does.
    g.SetCellButtonType(1, 2, TgdButtonType::btCombo);
    g.SetCellButtonType(1, 4, TgdButtonType::btCombo);
    g.SetCellDropDownStyle(1, 2, TgdDropDownStyle::ddDropDownList);
    EXPECT_EQ(g.CellDropDownStyle(1, 2), TgdDropDownStyle::ddDropDownList);
    s.driver.Focus(g);
    g.SetCurrentDataCol(1);
    g.SetCurrentDataRow(2);
    EXPECT_EQ(g.Row(), 4);
    g.ShowEditor();
    EXPECT_FALSE(g.TextControl().AllowEdit());
    g.SetCurrentDataRow(4);
    g.ShowEditor();
    EXPECT_TRUE(g.TextControl().AllowEdit());
}

// Where data rows and columns stand after moves; a position outside the grid stands nowhere
// (-1), not on the heading row or row bar, also for a row or column object that names one.
TEST(GridIndexedProps, DisplayPositionsOfDataRowsAndColumnsAreMinusOneOutsideTheGrid) {
    gridtest::ShownGrid s("Grid1", 500, 300, 3, 5);
    TgdGrid& g = *s.grid;
    g.SetRowDisplayRow(2, 4);  // data rows 3 and 4 move up to 2 and 3
    g.SetColDisplayCol(1, 3);  // data columns 2 and 3 move left to 1 and 2
    struct Case {
        int32_t data, row, col;
    } cases[] = {
        {-1, -1, -1}, {0, 0, 0}, {1, 1, 3}, {2, 4, 1}, {3, 2, 2}, {4, 3, -1}, {5, 5, -1}, {6, -1, -1}, {99, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(g.GetRowDisplayRow(c.data), c.row);
        EXPECT_EQ(g.GetColDisplayCol(c.data), c.col);
        TgdRow row(g, c.data, 14);
        EXPECT_EQ(row.DisplayRow(), c.row);
        TgdCol col(g, c.data, 64, 0);
        EXPECT_EQ(col.DisplayCol(), c.col);
    }
    EXPECT_EQ(g.GetCol(1)->DisplayCol(), 3);
}

TEST(GridIndexedProps, SequenceNumbersFindRowsAndColumnsAfterDeletions) {
    gridtest::ShownGrid s("Grid1", 500, 300, 4, 6);
    TgdGrid& g = *s.grid;
    int32_t seq4 = g.RowSequence(4), seq2 = g.RowSequence(2);
    EXPECT_NE(seq4, seq2);
    int32_t colSeq3 = g.GetCol(3)->Sequence(), colSeq1 = g.GetCol(1)->Sequence();
    g.DeleteRows(2, 2);
    g.DeleteCols(1, 1);
    EXPECT_EQ(g.RowOfSequence(seq4), 3);
    EXPECT_EQ(g.RowSequence(3), seq4);
    EXPECT_EQ(g.RowOfSequence(seq2), -1);
    EXPECT_EQ(g.ColOfSequence(colSeq3), 2);
    EXPECT_EQ(g.ColOfSequence(colSeq1), -1);
    EXPECT_EQ(ErrorOf([&] { (void)g.RowSequence(0); }), "Grid1: Row index 0 out of range");
}

TEST(GridIndexedProps, TextExtentMeasuresTextCellsOnly) {
    gridtest::ShownGrid s("Grid1", 500, 300, 3, 3);
    TgdGrid& g = *s.grid;
    g.OnCellLoaded = [](fw::TObject*, int32_t c, int32_t, TgdVariant& v) {
        v = TgdVariant(std::string(c == 1 ? "one" : "several words that cannot fit on one line of a narrow cell"));
    };
    g.GetCol(2)->SetWordWrap(TgdWordWrap::wwOn);
    g.GetCol(3)->SetControlType(TgdControlType::ctCheck);
    int32_t lines1 = 0, lines2 = 0, lines3 = -1;
    int32_t h1 = g.CellTextExtent(1, 1, &lines1);
    int32_t h2 = g.CellTextExtent(2, 1, &lines2);
    EXPECT_EQ(lines1, 1);
    EXPECT_GT(lines2, 2);
    EXPECT_GT(h1, 1);
    EXPECT_EQ(h2 - 1, (h1 - 1) * lines2);  // equal lines of one font
    EXPECT_EQ(g.CellTextHeight(2, 1), h2);
    EXPECT_EQ(g.CellTextLines(2, 1), lines2);
    EXPECT_EQ(g.CellTextExtent(3, 1, &lines3), 0);
    EXPECT_EQ(lines3, 0);
    // A button narrows the text's room.
    g.SetCellButtonType(2, 2, TgdButtonType::btNormal);
    EXPECT_GE(g.CellTextLines(2, 2), lines2);
    EXPECT_EQ(ErrorOf([&] { g.CellTextHeight(4, 1); }), "Grid1: Column index 4 out of range");
}

// A check box shows a text it does not name as its third state, so every stored text stays;
// what a check box cannot hold at all (a picture) goes.
TEST(GridIndexedProps, ACheckBoxColumnKeepsStoredTextsAndDropsWhatItCannotShow) {
    gridtest::GridOnForm s;
    TgdGrid& g = *s.grid;
    g.SetStoreData(true);
    g.SetRows(5);
    g.GetCol(2)->SetButtonType(TgdButtonType::btCombo);
    const char* values[] = {"Apple", "1", "0", "Pear", "yes"};
    for (int32_t r = 1; r <= 5; ++r) g.SetCellValue(2, r, TgdVariant(std::string(values[r - 1])));
    g.SetCellValue(1, 1, TgdVariant(std::string("Apple")));
    g.GetCol(3)->SetControlType(TgdControlType::ctPicture);
    g.SetCellValue(3, 1, TgdVariant(std::string("Portrait")));
    ASSERT_EQ(g.Store()->GetCellType(3, 1), cstPictureName);
    g.GetCol(2)->SetCheckBoxValues("yes|no");
    g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
    for (int32_t r = 1; r <= 5; ++r) {
        EXPECT_EQ(g.Store()->GetCellType(2, r), cstText) << values[r - 1];
        EXPECT_EQ(fw::VarToStr(g.Store()->GetCell(2, r).Value()), values[r - 1]);
    }
    g.GetCol(3)->SetControlType(TgdControlType::ctCheck);
    EXPECT_EQ(g.Store()->GetCellType(3, 1), cstEmpty) << "a picture name is no check state";
    EXPECT_EQ(g.Store()->GetCellType(1, 1), cstText) << "another column keeps its text";
    // One cell switched to a check box keeps its text, as its neighbour does.
    g.SetCellValue(1, 2, TgdVariant(std::string("Plum")));
    g.SetCellControlType(1, 2, TgdControlType::ctCheck);
    EXPECT_EQ(g.Store()->GetCellType(1, 2), cstText);
    EXPECT_EQ(g.Store()->GetCellType(1, 1), cstText);
    // A text row over a picture column: the text it holds goes when the column comes on top.
    g.GetCol(2)->SetControlType(TgdControlType::ctPicture);
    g.SetDrawOverlap(TgdDrawOverlap::doDrawRowOnTop);
    g.EnsureRowObject(4).Settings().ControlType = TgdControlType::ctText;
    g.SetCellValue(2, 4, TgdVariant(std::string("Plum")));
    ASSERT_EQ(g.Store()->GetCellType(2, 4), cstText);
    g.SetDrawOverlap(TgdDrawOverlap::doDrawColOnTop);
    EXPECT_EQ(g.Store()->GetCellType(2, 4), cstEmpty);
}

// A stored value that a change of the cell's control type drops is gone for the current cell
// as well: the cell and its open editor show it empty, not the value they held before.
TEST(GridIndexedProps, TheCurrentCellLetsGoOfAStoredValueItsCellCanNoLongerShow) {
    struct Case {
        const char* name;
        void (*change)(TgdGrid&);
    };
    const Case cases[] = {
        {"the row comes on top", [](TgdGrid& g) { g.SetDrawOverlap(TgdDrawOverlap::doDrawRowOnTop); }},
        {"the column turns to text", [](TgdGrid& g) { g.GetCol(1)->SetControlType(TgdControlType::ctText); }},
        {"the cell turns to a picture", [](TgdGrid& g) { g.SetCellControlType(1, 1, TgdControlType::ctPicture); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Grid1", 300, 150, 2, 3);
        TgdGrid& g = *s.grid;
        g.SetStoreData(true);
        g.GetCol(1)->SetControlType(TgdControlType::ctCheck);
        g.EnsureRowObject(1).SetControlType(TgdControlType::ctText);
        g.SetCellValue(1, 1, TgdVariant(1));
        g.SetCellValue(1, 2, TgdVariant(1));
        ASSERT_EQ(g.CurrentDataCol(), 1);
        ASSERT_EQ(g.CurrentDataRow(), 1);
        ASSERT_TRUE(g.GetCellValue(1, 1).IsInteger());
        c.change(g);
        EXPECT_EQ(g.Store()->GetCellType(1, 1), cstEmpty);
        EXPECT_TRUE(g.GetCellValue(1, 1).IsEmpty());
        g.MoveCurrentCell(1, 2);
        g.MoveCurrentCell(1, 1);
        EXPECT_TRUE(g.GetCellValue(1, 1).IsEmpty());
    }
}

// A row given a control type of its own keeps only the stored values that type can show.
TEST(GridIndexedProps, ARowsControlTypeDropsTheStoredValuesItCannotShow) {
    gridtest::GridOnForm s;
    TgdGrid& g = *s.grid;
    g.SetStoreData(true);
    g.SetCellValue(2, 3, TgdVariant(std::string("Fig")));
    g.SetCellValue(2, 2, TgdVariant(std::string("Kept")));
    g.EnsureRowObject(3).SetControlType(TgdControlType::ctPicture);
    EXPECT_EQ(g.RowControlType(3), TgdControlType::ctPicture);
    EXPECT_EQ(g.Store()->GetCellType(2, 3), cstEmpty);
    EXPECT_EQ(g.Store()->GetCellType(2, 2), cstText);
    g.EnsureRowObject(2).SetControlType(TgdControlType::ctCheck);
    EXPECT_EQ(g.Store()->GetCellType(2, 2), cstText) << "a check box keeps a text";
}

TEST(GridIndexedProps, OnlyGridsThatHoldCombosMakeThem) {
    gridtest::GridOnForm s;
    TgdBaseGrid& base = *s.grid;
    EXPECT_NE(base.Combo(), nullptr);
    // The base grid's own factories refuse, naming the grid.
    EXPECT_EQ(ErrorOf([&] { delete base.TgdBaseGrid::CreateCombo(); }),
              "Grid1: Cannot create combo box. Method CreateCombo has not been not implemented in derived class");
    EXPECT_EQ(ErrorOf([&] { delete base.TgdBaseGrid::CreateComboGrid(); }),
              "Grid1: Cannot create combo box. Method CreateComboGrid has not been not implemented in derived class");
}

TEST(GridIndexedProps, CellValueChangedShowsTheOwnersNewValueInTheCurrentCell) {
    gridtest::ShownGrid s("Grid1", 500, 300, 3, 3);
    TgdGrid& g = *s.grid;
    std::map<std::pair<int32_t, int32_t>, std::string> data{{{2, 2}, "Adams"}, {{1, 1}, "Baker"}};
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
        auto it = data.find({c, r});
        if (it != data.end()) v = TgdVariant(it->second);
    };
    s.driver.Focus(g);
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(2);
    ASSERT_EQ(g.TextControl().Box().Text(), "Adams");
    data[{2, 2}] = "Carter";
    g.CellValueChanged(1, 1);  // another cell: the editor keeps what it shows
    EXPECT_EQ(g.TextControl().Box().Text(), "Adams");
    g.CellValueChanged(2, 2);
    EXPECT_EQ(g.TextControl().Box().Text(), "Carter");
    // While the teacher edits the cell, the typed text stays.
    s.driver.TypeKeys("D");
    data[{2, 2}] = "Evans";
    g.CellValueChanged(2, 2);
    EXPECT_EQ(g.TextControl().Box().Text(), "D");
}
TEST(GridIndexedProps, TheCurrentCellLeavesALineMadeReadOnlyAndItsEditorTakesNewSettings) {
    gridtest::ShownGrid s("Grid1", 400, 200, 4, 5);
    TgdGrid& g = *s.grid;
    s.driver.Focus(g);
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(2);
    ASSERT_TRUE(g.EditorShown());
    // With SkipReadOnly the current cell goes on to the next line that may hold it.
    g.GetCol(2)->SetReadOnly(true);
    EXPECT_EQ(g.CurrentDataCol(), 3);
    g.SetRowReadOnly(2, true);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_TRUE(g.EditorShown());
    // A column's text limit reaches the editor at work in it.
    g.GetCol(3)->SetMaxLength(4);
    EXPECT_EQ(g.TextControl().Box().MaxLength(), 4);
    // So does the grid's WantTabs.
    g.SetWantTabs(false);
    EXPECT_FALSE(g.TextControl().Control().WantTabs());
    // And the grid's check-box texts, the check box at work over a check-box cell.
    g.GetCol(4)->SetControlType(TgdControlType::ctCheck);
    g.SetCurrentDataCol(4);
    ASSERT_EQ(&g.CurrentEditControl(), static_cast<TgdCustomGridControl*>(&g.CheckControl()));
    g.SetCheckBoxValues("Y|N");
    EXPECT_EQ(g.CheckControl().CheckBoxValues(), "Y|N");
    g.SetCurrentDataCol(3);
    // A current cell made read-only keeps its place without skipping, and loses its editor.
    g.SetSkipReadOnly(false);
    g.SetCellReadOnly(3, 3, TgdReadOnly::roOn);
    EXPECT_EQ(g.CurrentDataCol(), 3);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_FALSE(g.EditorShown());
    // Made editable again, it gets its editor back.
    g.SetCellReadOnly(3, 3, TgdReadOnly::roDefault);
    EXPECT_TRUE(g.EditorShown());
    g.SetCellReadOnly(3, 3, TgdReadOnly::roOn);
    EXPECT_FALSE(g.EditorShown());
    // Switching SkipReadOnly on again takes the current cell off the read-only column at once.
    g.GetCol(3)->SetReadOnly(true);
    EXPECT_EQ(g.CurrentDataCol(), 3);
    g.SetSkipReadOnly(true);
    EXPECT_EQ(g.CurrentDataCol(), 4);
    EXPECT_EQ(g.CurrentDataRow(), 3);
}

// A list box lets any row hold the current cell; back in an editing mode a read-only current
// row hands it to the next row that may hold it, and the move is reported.
TEST(GridIndexedProps, LeavingAListBoxTakesTheCurrentCellOffAReadOnlyRow) {
    gridtest::ShownGrid s("Grid1", 400, 200, 4, 5);
    TgdGrid& g = *s.grid;
    g.SetRowSelectMode(TgdRowSelectMode::rsNone);
    g.SetGridMode(TgdGridMode::gmListBox);
    g.SetRowReadOnly(2, true);
    g.SetCurrentDataRow(2);
    ASSERT_EQ(g.CurrentDataRow(), 2);
    std::vector<std::string> log;
    g.OnRowChanged = [&](fw::TObject*, int32_t o, int32_t n) { log.push_back("Row " + std::to_string(o) + "," + std::to_string(n)); };
    g.OnCellChanged = [&](fw::TObject*, int32_t, int32_t, int32_t o, int32_t n) {
        log.push_back("Cell " + std::to_string(o) + "," + std::to_string(n));
    };
    g.SetGridMode(TgdGridMode::gmEdit);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"Row 2,3", "Cell 2,3"}));
    // A row that may hold the current cell keeps it through the mode changes.
    log.clear();
    g.SetGridMode(TgdGridMode::gmBrowse);
    g.SetGridMode(TgdGridMode::gmEditInsert);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_TRUE(log.empty());
}

TEST(GridIndexedProps, RowChangedMarksSetAndClearedByTheProgram) {
    gridtest::ShownGrid s("Grid1", 500, 300, 3, 5);
    TgdGrid& g = *s.grid;
    g.SetRowChanged(3, true);
    EXPECT_TRUE(g.GetRowChanged(3));
    EXPECT_FALSE(g.GetRowChanged(2));
    EXPECT_FALSE(g.GetRowChanged(99));  // outside the rows: no mark, no error
    EXPECT_EQ(ErrorOf([&] { g.SetRowChanged(9, true); }), "Grid1: Row index 9 out of range");
    g.SetRowChanged(3, false);
    EXPECT_FALSE(g.GetRowChanged(3));
    // Clearing the current row's mark ends its row edit.
    s.driver.Focus(g);
    s.driver.TypeKeys("x");
    s.driver.PressKey(fw::VK_TAB);
    ASSERT_TRUE(g.RowIsEdited());
    ASSERT_TRUE(g.GetRowChanged(1));
    g.SetRowChanged(1, false);
    EXPECT_FALSE(g.RowIsEdited());
    EXPECT_FALSE(g.GetRowChanged(1));
}

TEST(GridIndexedProps, ResettingColumnsAndRowsByKinds) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "rcAll, rrAll" : "rcSingle, rrSingle");
        gridtest::ShownGrid s("Grid1", 500, 300, 3, 5);
        TgdGrid& g = *s.grid;
        g.SetResizeCols(all ? TgdResizeCols::rcAll : TgdResizeCols::rcSingle);
        g.SetResizeRows(all ? TgdResizeRows::rrAll : TgdResizeRows::rrSingle);
        g.GetCol(2)->SetColor(fw::clRed);
        g.GetCol(3)->SetReadOnly(true);
        g.GetCol(2)->SetCurrentWidth(90);  // as the user's resize leaves it
        g.SelectColRange(1, 1, true);
        g.SetRowColor(2, fw::clBlue);
        g.SetRowDisplayRow(1, 4);  // a row without settings of its own, moved
        g.SetRowChanged(5, true);
        g.ResetColProps((1u << pkColor) | (1u << pkColWidth) | (1u << pkSelected));
        EXPECT_EQ(g.GetCol(2)->Color(), fw::clNone);
        EXPECT_TRUE(g.GetCol(3)->ReadOnly());  // a kind not asked for stays
        EXPECT_EQ(g.GetCol(2)->Width(), 64);
        EXPECT_EQ(g.ColSelection().Count(), 0);
        g.ResetRowProps((1u << pkColor) | (1u << pkDisplayPos) | (1u << pkRowChanged));
        EXPECT_EQ(g.RowColor(2), fw::clNone);
        EXPECT_EQ(g.RowObject(2), nullptr);
        EXPECT_EQ(g.DataToDisplayRow(1), 1);
        EXPECT_FALSE(g.GetRowChanged(5));
        g.ResetRowProps(0);  // an empty set does nothing
    }
}

// One column's reset of the selected kind deselects that column alone; a column moved keeps
// its selection with it.
TEST(GridIndexedProps, AColumnsResetOfTheSelectedKindDeselectsIt) {
    gridtest::ShownGrid s("Grid1", 500, 300, 4, 3);
    TgdGrid& g = *s.grid;
    g.GetCol(2)->SetDisplayCol(4);  // data column 2 stands at display 4
    g.SelectColRange(1, 4, true);
    g.GetCol(2)->ResetProperties(1u << pkColor);  // another kind leaves the selection alone
    EXPECT_TRUE(g.ColSelection().IsSelected(4));
    g.GetCol(2)->ResetProperties(1u << pkSelected);
    EXPECT_FALSE(g.ColSelection().IsSelected(4));
    EXPECT_EQ(g.ColSelection().Count(), 3);
    EXPECT_EQ(g.GridStatus(), 1);
    // The column's own Selected reads and sets the state of its display position.
    EXPECT_FALSE(g.GetCol(2)->Selected());
    EXPECT_TRUE(g.GetCol(4)->Selected());
    g.GetCol(2)->SetSelected(true);
    EXPECT_TRUE(g.ColSelection().IsSelected(4));
    for (int32_t c = 1; c <= 4; ++c) g.GetCol(c)->SetSelected(false);
    EXPECT_EQ(g.ColSelection().Count(), 0);
    EXPECT_EQ(g.GridStatus(), 0);
}

}  // namespace grid_indexed_props_test
