// The current cell's value handle: one load per cell, values written by the program with the
// number-to-text rule of text cells, refusals with their messages, and the neutral answers of
// a grid without a current cell.
#include <gtest/gtest.h>

#include <memory>

#include "framework/graphics/bitmap.h"
#include "framework/widgets/clipboard.h"

#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace current_cell_test {

using namespace grid;

TEST(CurrentCell, ReadingTheValueTwiceLoadsItOnceAndMovingReloads) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(4);
    int loads = 0;
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
        ++loads;
        v = TgdVariant("c" + std::to_string(c) + "r" + std::to_string(r));
    };
    // Two reads in a row ask the owner at most once (an editor may have loaded the value
    // already), before and after the current cell moved.
    for (int step = 0; step < 2; ++step) {
        if (step == 1) g.MoveCurrentCell(2, 3);
        std::string want = step == 0 ? "c1r1" : "c2r3";
        int before = loads;
        EXPECT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), want);
        int afterFirst = loads;
        EXPECT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), want);
        EXPECT_EQ(loads, afterFirst);
        EXPECT_LE(afterFirst - before, 1);
    }
    EXPECT_EQ(g.CurrentCell().DataCol(), 2);
    EXPECT_EQ(g.CurrentCell().DataRow(), 3);
}

// The picture options the current cell copied from the grid with its picture follow the grid's
// settings when they change; a setting of the cell's own level still wins.
TEST(CurrentCell, TheGridsPictureOptionsReachTheCurrentCellsCopies) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    auto picture = std::make_shared<fw::TBitmap>();
    g.GetCol(1)->SetControlType(TgdControlType::ctPicture);
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant& v) { v = TgdVariant(picture); };
    ASSERT_TRUE(g.CurrentCell().Value().IsPicture());
    g.SetStretchPicture(false);
    g.SetKeepAspectRatio(true);
    TgdCurrentCell& cell = g.CurrentCell();
    EXPECT_FALSE(cell.StretchPicture);
    EXPECT_TRUE(cell.KeepAspectRatio);
    EXPECT_FALSE(cell.EffectiveStretchPicture());
    EXPECT_TRUE(cell.EffectiveKeepAspectRatio());
    g.SetCenterPicture(false);
    g.SetShrinkPicture(false);
    EXPECT_FALSE(cell.CenterPicture);
    EXPECT_FALSE(cell.ShrinkPicture);
    g.SetTransparentColor(0x00FF00);
    EXPECT_EQ(cell.TransparentColor, 0x00FF00);
    g.SetCellStretchPicture(1, 1, TgdDrawOption::dopOn);
    EXPECT_TRUE(cell.EffectiveStretchPicture());
}

TEST(CurrentCell, SetValueByControlType) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(2);
    g.SetStoreData(true);
    g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
    g.GetCol(3)->SetControlType(TgdControlType::ctPicture);
    std::vector<std::string> edits;
    g.OnCellEdit = [&](fw::TObject*, int32_t c, int32_t r, bool byUser) {
        edits.push_back(std::to_string(c) + "," + std::to_string(r) + (byUser ? " user" : " program"));
    };
    struct Case {
        int col;
        TgdVariant value;
        bool accepted;
        std::string stored;  // the text of the stored value, when accepted
        std::string message;
    } cases[] = {
        {1, TgdVariant(5), true, "5", ""},  // a number into a text cell becomes its text
        {1, TgdVariant(fw::Variant(2.5)), true, "2.5", ""},
        {1, TgdVariant("abc"), true, "abc", ""},
        {1, TgdVariant(std::make_shared<fw::TBitmap>(2, 2)), false, "",
         "Grid1: Invalid cell value. A text column requires a value of type string"},
        {2, TgdVariant(1), true, "1", ""},
        {2, TgdVariant("Yes"), true, "Yes", ""},
        {2, TgdVariant(fw::Variant(1.5)), false, "",
         "Grid1: Invalid cell value. A checkbox column requires a value of type TCheckBoxState or string"},
        {3, TgdVariant(7), false, "", "Grid1: Invalid cell value. A picture column requires a value of type TBitmap or string"},
        {3, TgdVariant("logo"), true, "logo", ""},
    };
    for (auto& c : cases) {
        g.SetCurrentDataCol(c.col);
        SCOPED_TRACE(c.col);
        std::string message;
        bool result = false;
        try {
            result = g.CurrentCell().SetValue(c.value);
        } catch (const EInvalidGridOperation& e) {
            message = e.Message;
        }
        EXPECT_EQ(result, c.accepted);
        EXPECT_EQ(message, c.message);
        if (c.accepted) { EXPECT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), c.stored); }
    }
    EXPECT_EQ(edits.size(), 6u);
    EXPECT_EQ(edits.front(), "1,1 program");
    EXPECT_EQ(fw::VarToStr(g.Store()->GetCell(1, 1).Value()), "abc");
    // Without error reporting a refusal only answers false.
    g.SetErrorReporting(false);
    g.SetCurrentDataCol(3);
    EXPECT_FALSE(g.CurrentCell().SetValue(TgdVariant(7)));
}

TEST(CurrentCell, SetValueWithStartEditPutsTheGridInEditState) {
    for (bool startEdit : {false, true}) {
        SCOPED_TRACE(startEdit);
        gridtest::GridOnForm f;
        TgdGrid& g = *f.grid;
        g.SetCols(2);
        g.SetRows(2);
        g.SetStoreData(true);
        g.SetAlwaysShowEditor(false);
        ASSERT_FALSE(g.Editing());
        EXPECT_TRUE(g.CurrentCell().SetValue(TgdVariant("new"), startEdit));
        EXPECT_EQ(g.Editing(), startEdit);
        EXPECT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), "new");
    }
}

TEST(CurrentCell, ARefusedStartKeepsTheOldValue) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(1);
    g.SetRows(1);
    g.SetStoreData(true);
    g.OnStartCellEdit = [](fw::TObject*, int32_t, int32_t, bool& cancel) { cancel = true; };
    EXPECT_FALSE(g.CurrentCell().SetValue(TgdVariant("new")));
    EXPECT_TRUE(g.CurrentCell().Value().IsEmpty());
}

TEST(CurrentCell, NeutralAnswersWithoutACurrentCell) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(2);
    g.SetRows(2);
    int loads = 0;
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant& v) {
        ++loads;
        v = TgdVariant("x");
    };
    g.SetGridMode(TgdGridMode::gmListBox);
    TgdCurrentCell& cell = g.CurrentCell();
    EXPECT_EQ(cell.DataCol(), -1);
    EXPECT_EQ(cell.DataRow(), -1);
    EXPECT_TRUE(cell.Value().IsEmpty());
    EXPECT_EQ(cell.ControlType(), TgdControlType::ctNone);
    EXPECT_EQ(cell.SelStart(), 0);
    EXPECT_EQ(cell.TextLineCount(), 0);
    EXPECT_FALSE(cell.SetValue(TgdVariant("y")));
    EXPECT_EQ(loads, 0);
    g.SetGridMode(TgdGridMode::gmBrowse);  // browsing reads but does not write
    EXPECT_EQ(fw::VarToStr(cell.Value().Value()), "x");
    EXPECT_FALSE(cell.SetValue(TgdVariant("y")));
}

TEST(CurrentCell, TextLinesFollowTheColumnWidthAndWordWrap) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(1);
    g.SetRows(1);
    g.GetCol(1)->SetWidth(60);
    g.OnCellLoaded = [](fw::TObject*, int32_t, int32_t, TgdVariant& v) { v = TgdVariant("one two three four five six"); };
    EXPECT_EQ(g.CurrentCell().TextLineCount(), 1);
    int32_t oneLine = g.CurrentCell().TextHeight();
    g.GetCol(1)->SetWordWrap(TgdWordWrap::wwOn);
    g.CurrentCell().ClearValue();
    EXPECT_GT(g.CurrentCell().TextLineCount(), 2);
    EXPECT_GT(g.CurrentCell().TextHeight(), 2 * (oneLine - 1));
}

// The program selects, copies, cuts and pastes the current cell's text through the current
// cell, whether the editor stands over the cell or not; cutting and pasting edit the cell (as
// the program's edit), a browsing grid only copies, and a check cell has no text to copy.
TEST(CurrentCell, TheProgramSelectsCopiesCutsAndPastesTheCellsText) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "editor shown" : "editor not shown");
        gridtest::ShownGrid s("Grid1", 400, 200, 3, 3);
        TgdGrid& g = *s.grid;
        g.SetStoreData(true);
        g.SetCellValue(1, 1, TgdVariant("hello"));
        g.SetCellValue(1, 2, TgdVariant("world"));
        g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
        std::vector<std::string> edits;
        g.OnCellEdit = [&](fw::TObject*, int32_t c, int32_t r, bool byUser) {
            edits.push_back(std::to_string(c) + "," + std::to_string(r) + (byUser ? " user" : " program"));
        };
        if (shown) {
            s.driver.Focus(g);
        } else {
            // Scrolled out of view, the current cell has no editor over it.
            g.SetRows(40);
            g.SetTopLeftWithMode(1, 30, 0);
            s.driver.ProcessMessages();
        }
        ASSERT_EQ(g.EditorShown(), shown);
        TgdCurrentCell& cell = g.CurrentCell();
        cell.SelectAll();
        EXPECT_EQ(cell.SelStart(), 0);
        EXPECT_EQ(cell.SelLength(), 5);
        EXPECT_TRUE(cell.AllTextSelected());
        cell.SetSelStart(1);
        cell.SetSelLength(3);
        EXPECT_EQ(cell.SelStart(), 1);
        EXPECT_EQ(cell.SelLength(), 3);
        EXPECT_FALSE(cell.AllTextSelected());
        EXPECT_TRUE(cell.CopyToClipboard());
        EXPECT_EQ(fw::Clipboard().AsText(), "ell");
        EXPECT_TRUE(edits.empty());
        fw::Clipboard().SetAsText("XY");
        // Starting the edit selects the whole text, as any edit start does: the paste replaces it.
        EXPECT_TRUE(cell.PasteIfEditable());
        EXPECT_TRUE(g.CellIsEdited());
        EXPECT_EQ(fw::VarToStr(cell.Value().Value()), "XY");
        ASSERT_FALSE(edits.empty());
        EXPECT_EQ(edits.back(), "1,1 program");
        cell.SetSelStart(1);
        cell.SetSelLength(0);
        EXPECT_TRUE(cell.PasteFromClipboard(true));
        EXPECT_EQ(fw::VarToStr(cell.Value().Value()), "XXYY");
        EXPECT_EQ(edits.back(), "1,1 user");
        cell.SelectAll();
        EXPECT_TRUE(cell.CutIfEditable());
        EXPECT_EQ(fw::Clipboard().AsText(), "XXYY");
        EXPECT_EQ(fw::VarToStr(cell.Value().Value()), "");
        EXPECT_EQ(edits.back(), "1,1 program");
        // Browsing: the text can be copied, not changed.
        ASSERT_TRUE(g.EndCellAndRowEdit(false));
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(1, 1).Value()), "");
        g.SetGridMode(TgdGridMode::gmBrowse);
        g.SetCurrentDataRow(2);
        cell.SelectAll();
        EXPECT_FALSE(cell.CutToClipboard(true));
        EXPECT_FALSE(cell.PasteFromClipboard(true));
        EXPECT_FALSE(cell.CutIfEditable());
        EXPECT_TRUE(cell.CopyToClipboard());
        EXPECT_EQ(fw::Clipboard().AsText(), "world");
        g.SetCurrentDataCol(2);
        EXPECT_FALSE(cell.CopyToClipboard());
        // Without a current cell nothing happens.
        g.SetGridMode(TgdGridMode::gmListBox);
        EXPECT_FALSE(cell.CopyToClipboard());
        // The insert row of gmEditInsert, reached in the column asked for.
        g.SetGridMode(TgdGridMode::gmEditInsert);
        EXPECT_TRUE(cell.GoToInsertRow(3));
        EXPECT_EQ(g.Row(), g.RowCount() - 1);
        EXPECT_EQ(g.DisplayToDataCol(g.Col()), 3);
    }
}

// The current cell's text is measured in the width the cell paints it in: the column less its
// margins and less the cell's button, as the grid measures any cell.
TEST(CurrentCell, TextLinesLeaveRoomForTheCellsButton) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(1);
    g.SetRows(1);
    g.OnCellLoaded = [](fw::TObject*, int32_t, int32_t, TgdVariant& v) { v = TgdVariant("one two three four"); };
    g.GetCol(1)->SetWordWrap(TgdWordWrap::wwOn);
    bool buttonTakesALine = false;
    for (TgdButtonType button : {TgdButtonType::btNormal, TgdButtonType::btCombo, TgdButtonType::btVertSpin}) {
        for (int32_t width = 40; width <= 200; width += 4) {
            SCOPED_TRACE(std::to_string(static_cast<int>(button)) + " at " + std::to_string(width));
            g.GetCol(1)->SetWidth(width);
            g.GetCol(1)->SetButtonType(TgdButtonType::btDefault);
            g.CurrentCell().ClearValue();
            int32_t bare = g.CurrentCell().TextLineCount();
            g.GetCol(1)->SetButtonType(button);
            g.CurrentCell().ClearValue();
            EXPECT_EQ(g.CurrentCell().TextLineCount(), g.CellTextLines(1, 1));
            EXPECT_EQ(g.CurrentCell().TextHeight(), g.CellTextHeight(1, 1));
            buttonTakesALine = buttonTakesALine || g.CurrentCell().TextLineCount() > bare;
        }
    }
    EXPECT_TRUE(buttonTakesALine);
}
}  // namespace current_cell_test
