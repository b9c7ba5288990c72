// Cell painting events and indications: OnPaintCell and OnGetDrawInfo in their place among the
// load events, Cancel, the paint-cell state, the paint lock, single and double focus frames,
// the row-bar pictures and the sort pictures of headings.
#include <gtest/gtest.h>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/grid_pictures.h"
#include "grid_on_form.h"

namespace data_grid_paint_events_test {

using namespace grid;

namespace {

struct Painted : gridtest::ShownGrid {
    std::vector<std::string> log;
    Painted(int cols, int rows) : ShownGrid("Marks", 480, 280, cols, rows) { grid->SetAlwaysShowFocus(true); }
    // Repaints exactly one cell (display position) and returns what was logged.
    std::vector<std::string> PaintOnly(int col, int row) {
        grid->PaintBuffer();
        log.clear();
        grid->InvalidateCell(col, row);
        grid->PaintBuffer();
        return log;
    }
    fw::TColor Pixel(int x, int y) { return grid->BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF; }
    // An OnPaintCell handler that fills the cells of one column red itself and cancels the
    // grid's painting; the rectangle it was offered last goes into handed.
    void PaintColumnRedByHand(int32_t col, fw::TRect& handed) {
        grid->OnPaintCell = [col, &handed](fw::TObject* sender, int32_t c, int32_t, const fw::TRect& r,
                                           TgdPaintCellState, bool& cancel) {
            if (c != col) return;
            handed = r;
            auto& canvas = static_cast<TgdGrid*>(sender)->Canvas();
            canvas.Brush().SetColor(fw::clRed);
            canvas.FillRect(r);
            cancel = true;
        };
    }
};

}  // namespace

TEST(DataGridPaintEvents, PaintCellThenLoadsThenDrawInfoForADataCellAndOnlyPaintCellForAHeading) {
    Painted p(3, 4);
    TgdGrid& g = *p.grid;
    g.OnPaintCell = [&](fw::TObject*, int32_t c, int32_t r, const fw::TRect&, TgdPaintCellState, bool&) {
        p.log.push_back("paint " + std::to_string(c) + "," + std::to_string(r));
    };
    g.OnRowLoaded = [&](fw::TObject*, int32_t r) { p.log.push_back("row " + std::to_string(r)); };
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
        p.log.push_back("cell " + std::to_string(c) + "," + std::to_string(r));
        v = TgdVariant("x");
    };
    g.OnGetDrawInfo = [&](fw::TObject*, int32_t c, int32_t r, TgdDrawInfo&) {
        p.log.push_back("info " + std::to_string(c) + "," + std::to_string(r));
    };
    EXPECT_EQ(p.PaintOnly(2, 3), (std::vector<std::string>{"paint 2,3", "row 3", "cell 2,3", "info 2,3"}));
    EXPECT_EQ(p.PaintOnly(2, 0), (std::vector<std::string>{"paint 2,0"}));
    EXPECT_TRUE(p.PaintOnly(0, 2).empty());  // row-bar cells are never offered
}

TEST(DataGridPaintEvents, CancelLeavesTheContentToTheHandler) {
    Painted p(3, 4);
    TgdGrid& g = *p.grid;
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant& v) {
        p.log.push_back("cell");
        v = TgdVariant("x");
    };
    g.OnGetDrawInfo = [&](fw::TObject*, int32_t, int32_t, TgdDrawInfo&) { p.log.push_back("info"); };
    fw::TRect handed;
    p.PaintColumnRedByHand(3, handed);
    EXPECT_EQ(p.PaintOnly(3, 2), (std::vector<std::string>{"info"}));
    ASSERT_FALSE(handed.IsEmpty());
    EXPECT_EQ(p.Pixel(handed.Left + 2, handed.Top + 2), 0x0000FFu);
    EXPECT_EQ(p.PaintOnly(2, 2), (std::vector<std::string>{"cell", "info"}));
}

TEST(DataGridPaintEvents, ACancelledCellKeepsItsButton) {
    Painted p(3, 4);
    TgdGrid& g = *p.grid;
    g.GetCol(3)->SetButtonType(TgdButtonType::btCombo);
    g.SetCurrentDataCol(1);
    fw::TRect handed;
    p.PaintColumnRedByHand(3, handed);
    p.PaintOnly(3, 2);
    const fw::TRect button = g.CellButtonRect(3, 2);
    ASSERT_FALSE(button.IsEmpty());
    // The handler is offered the cell less its button, and the grid still draws the button.
    EXPECT_LE(handed.Right, button.Left);
    EXPECT_EQ(p.Pixel(handed.Left + 2, handed.Top + 2), 0x0000FFu);
    int red = 0, ink = 0;
    for (int y = button.Top; y < button.Bottom; ++y)
        for (int x = button.Left; x < button.Right; ++x) {
            fw::TColor px = p.Pixel(x, y);
            if (px == 0x0000FFu) ++red;
            if (px == 0) ++ink;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(ink, 0);
}

// A data cell is offered to OnPaintCell less its button's whole width; a cell that leaves
// nothing beside its button is not offered at all and the grid paints it itself.
TEST(DataGridPaintEvents, ACellNoWiderThanItsButtonIsNotOfferedToOnPaintCell) {
    Painted p(3, 4);
    TgdGrid& g = *p.grid;
    g.SetDefaultButtonWidth(11 - 2 * g.ButtonEdgeWidth());  // 11 pixels in all
    g.GetCol(3)->SetButtonType(TgdButtonType::btCombo);
    g.SetCurrentDataCol(1);
    fw::TRect handed;
    g.OnPaintCell = [&](fw::TObject*, int32_t c, int32_t, const fw::TRect& r, TgdPaintCellState, bool& cancel) {
        if (c != 3) return;
        p.log.push_back("paint");
        handed = r;
        cancel = true;
    };
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t, TgdVariant& v) {
        if (c == 3) p.log.push_back("cell");
        v = TgdVariant("x");
    };
    // Column widths include the one-pixel grid line.
    struct Case {
        int width;
        std::vector<std::string> log;
        int handedWidth;
    } cases[] = {
        {8, {"cell"}, 0},
        {12, {"cell"}, 0},
        {13, {"paint"}, 1},
        {40, {"paint"}, 28},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        g.GetCol(3)->SetWidth(k.width);
        handed = fw::TRect{};
        EXPECT_EQ(p.PaintOnly(3, 2), k.log);
        if (k.handedWidth > 0) {
            const fw::TRect cell = g.CellBounds(3, 2);
            EXPECT_EQ(handed.Left, cell.Left);
            EXPECT_EQ(handed.Width(), k.handedWidth);
        }
    }
}

TEST(DataGridPaintEvents, DrawInfoChangesTheColourAndDefaultAlignmentIsLeft) {
    Painted p(2, 3);
    TgdGrid& g = *p.grid;
    g.OnCellLoaded = [](fw::TObject*, int32_t, int32_t, TgdVariant& v) { v = TgdVariant("W"); };
    g.OnGetDrawInfo = [](fw::TObject*, int32_t c, int32_t, TgdDrawInfo& d) {
        if (c == 1) d.Color = fw::clYellow;
        d.HorzAlignment = TgdHorzAlignment::htaDefault;
    };
    g.Invalidate();
    g.PaintBuffer();
    fw::TRect cell = g.CellBounds(1, 3);
    EXPECT_EQ(p.Pixel(cell.Right - 3, cell.Bottom - 3), 0x00FFFFu);
    // Left-aligned: ink near the left edge, none near the right one.
    fw::TRect other = g.CellBounds(2, 2);
    auto inkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = other.Top; y < other.Bottom - 1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((p.Pixel(x, y) & 0xFF) < 0x80) ++n;
        return n;
    };
    EXPECT_GT(inkIn(other.Left, other.Left + 20), 0);
    EXPECT_EQ(inkIn(other.Right - 20, other.Right - 1), 0);
}

TEST(DataGridPaintEvents, PaintCellStateOfCells) {
    Painted p(4, 6);
    TgdGrid& g = *p.grid;
    g.SetFixedColCount(1);
    g.MoveCurrentCell(3, 4);
    struct Case {
        int col, row;
        bool selected;
        TgdPaintCellState state;
    } cases[] = {
        {3, 4, false, pcsCurrent},       {3, 4, true, pcsCurrent | pcsSelected}, {2, 4, false, 0},
        {1, 4, false, pcsFixed},         {2, 0, false, pcsFixed},                {2, 5, true, pcsSelected},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.GetPaintCellState(c.col, c.row, c.selected), c.state) << c.col << "," << c.row;
}

TEST(DataGridPaintEvents, ThePaintLockBatchesInvalidationsAndTopLeftWorkIntoOneRepaint) {
    Painted p(3, 60);
    TgdGrid& g = *p.grid;
    std::vector<std::string> moves;
    g.OnTopLeftChanged = [&](fw::TObject*, int32_t, int32_t oldRow, int32_t, int32_t newRow, bool) {
        moves.push_back(std::to_string(oldRow) + ">" + std::to_string(newRow));
    };
    g.PaintBuffer();
    ASSERT_TRUE(g.BufferValid());
    g.SetPaintLock(true);
    g.SetPaintLock(true);
    g.Invalidate();
    g.InvalidateCell(2, 2);
    g.InvalidateRow(3);
    g.SetTopRow(10);
    g.SetTopRow(20);
    EXPECT_TRUE(g.BufferValid());
    EXPECT_TRUE(moves.empty());
    EXPECT_FALSE(g.CanPaintNow());
    g.SetPaintLock(false);
    EXPECT_TRUE(g.BufferValid());
    g.SetPaintLock(false);
    EXPECT_FALSE(g.BufferValid());
    EXPECT_TRUE(g.CanPaintNow());
    EXPECT_EQ(moves, (std::vector<std::string>{"1>20"}));
    EXPECT_EQ(g.TopRow(), 20);
    g.SetPaintLock(false);  // one release too many changes nothing
    EXPECT_TRUE(g.CanPaintNow());
}

TEST(DataGridPaintEvents, ThePaintLockPutsTheEditorAsideAndBringsItBackWithItsText) {
    Painted p(4, 10);
    TgdGrid& g = *p.grid;
    int ended = 0;
    g.OnEndCellEdit = [&](fw::TObject*, int32_t, int32_t, bool&) { ++ended; };
    p.driver.Focus(g);
    p.driver.TypeKeys("7");
    ASSERT_TRUE(g.TextControl().Visible());
    g.SetPaintLock(true);
    g.SetPaintLock(true);
    EXPECT_FALSE(g.TextControl().Visible());
    g.SetPaintLock(false);
    EXPECT_FALSE(g.TextControl().Visible());
    g.SetPaintLock(false);
    EXPECT_TRUE(g.TextControl().Visible());
    EXPECT_EQ(g.TextControl().Box().Text(), "7");
    EXPECT_EQ(ended, 0);
}

TEST(DataGridPaintEvents, SingleAndDoubleFocusFramesLieOnTheGridLinesAroundTheCell) {
    struct Case {
        TgdFocusBorder border;
        bool innerBlack;
    } cases[] = {{TgdFocusBorder::fbSingle, false}, {TgdFocusBorder::fbDouble, true}};
    for (const auto& k : cases) {
        Painted p(4, 5);
        TgdGrid& g = *p.grid;
        g.SetFocusBorder(k.border);
        g.MoveCurrentCell(2, 3);
        g.Invalidate();
        g.PaintBuffer();
        fw::TRect cell = g.CellBounds(2, 3);
        int midY = (cell.Top + cell.Bottom) / 2;
        EXPECT_EQ(p.Pixel(cell.Left - 1, midY), 0u);      // the left neighbour's line
        EXPECT_EQ(p.Pixel(cell.Right - 1, midY), 0u);     // the cell's own line
        EXPECT_EQ(p.Pixel((cell.Left + cell.Right) / 2, cell.Top - 1), 0u);
        EXPECT_EQ(p.Pixel(cell.Left, midY) == 0u, k.innerBlack);
        // Repainting the left neighbour alone keeps the frame.
        g.InvalidateCell(1, 3);
        g.PaintBuffer();
        EXPECT_EQ(p.Pixel(cell.Left - 1, midY), 0u);
        // Moving away removes it from the neighbour's line.
        g.MoveCurrentCell(4, 5);
        g.PaintBuffer();
        EXPECT_NE(p.Pixel(cell.Left - 1, midY), 0u);
    }
}

TEST(DataGridPaintEvents, RowBarShowsTheArrowThenTheChangedRowPicture) {
    Painted p(2, 4);
    TgdGrid& g = *p.grid;
    g.SetStoreData(true);
    auto barPixels = [&] {
        g.PaintBuffer();
        fw::TRect bar = g.CellBounds(0, 1);
        std::vector<bool> black;
        for (int y = bar.Top; y < bar.Bottom - 1; ++y)
            for (int x = bar.Left; x < bar.Right - 1; ++x) black.push_back(p.Pixel(x, y) == 0u);
        return black;
    };
    auto arrow = barPixels();
    EXPECT_EQ(std::count(arrow.begin(), arrow.end(), true), 36);  // the 6 x 11 triangle
    ASSERT_TRUE(g.CurrentCell().SetValue(TgdVariant("new")));
    auto changed = barPixels();
    EXPECT_GT(std::count(changed.begin(), changed.end(), true), 0);
    EXPECT_NE(arrow, changed);
    g.SetRowBarIndicator(false);
    auto none = barPixels();
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

TEST(DataGridPaintEvents, TheInsertRowShowsItsPictureInTheRowBar) {
    Painted p(2, 3);
    TgdGrid& g = *p.grid;
    auto inkOfBar = [&](int32_t row) {
        g.Invalidate();
        g.PaintBuffer();
        fw::TRect bar = g.CellBounds(0, row);
        std::vector<bool> black;
        for (int y = bar.Top; y < bar.Bottom - 1; ++y)
            for (int x = bar.Left; x < bar.Right - 1; ++x) black.push_back(p.Pixel(x, y) == 0u);
        return black;
    };
    g.SetGridMode(TgdGridMode::gmEditInsert);
    ASSERT_EQ(g.RowCount(), 5);  // heading, three data rows, the blank insert row
    auto star = inkOfBar(4);
    auto arrow = inkOfBar(1);
    EXPECT_GT(std::count(star.begin(), star.end(), true), 0);
    EXPECT_NE(star, arrow);  // not the current-row arrow
    g.SetRowBarIndicator(false);
    auto none = inkOfBar(4);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

TEST(DataGridPaintEvents, ACellHeadingWithASortPictureShowsItAtTheRightEnd) {
    Painted p(2, 3);
    TgdGrid& g = *p.grid;
    g.GetCol(1)->SetWidth(120);
    g.GetCol(1)->SetHeading("Name");
    g.SetHeadingColor(0x808000);  // no white in the heading but the picture's outline
    auto whiteIn = [&](int x0, int x1) {
        g.PaintBuffer();
        fw::TRect head = g.CellBounds(1, 0);
        int n = 0;
        for (int y = head.Top + 1; y < head.Bottom - 1; ++y)
            for (int x = head.Left + x0; x < head.Left + x1; ++x)
                if (p.Pixel(x, y) == 0xFFFFFFu) ++n;
        return n;
    };
    g.SetHeading3D(false);
    g.GetCol(1)->SetSortPicture(TgdSortPicture::spUp);
    EXPECT_EQ(whiteIn(100, 118), 0);  // a plain heading shows no sort picture
    g.SetHeadingButton(TgdHeadingButton::hbCell);
    g.Invalidate();
    EXPECT_GT(whiteIn(100, 118), 3);
    EXPECT_EQ(whiteIn(60, 100), 0);
    g.SetHeadingHorzAlignment(TgdHorzAlignment::htaRight);
    g.Invalidate();
    EXPECT_GT(whiteIn(0, 14), 3);  // a right-aligned heading keeps it at the left end
}

TEST(DataGridPaintEvents, AColumnsOwnHeadingWrapAndVerticalAlignmentWinOverTheGrids) {
    Painted p(2, 3);
    TgdGrid& g = *p.grid;
    g.SetHeading3D(false);
    g.SetHeadingColor(0xC0C0C0);
    g.SetHeadingHeight(64);
    for (int c = 1; c <= 2; ++c) {
        g.GetCol(c)->SetWidth(44);
        g.GetCol(c)->SetHeading("Wide Words");
    }
    // The first and last line of ink in a heading cell.
    auto inkSpan = [&](int col) {
        g.Invalidate();
        g.PaintBuffer();
        const fw::TRect head = g.CellBounds(col, 0);
        int top = -1, bottom = -1;
        for (int y = head.Top + 1; y < head.Bottom - 1; ++y)
            for (int x = head.Left + 1; x < head.Right - 1; ++x) {
                const fw::TColor px = p.Pixel(x, y);
                if ((px & 0xFF) < 0x60 && ((px >> 8) & 0xFF) < 0x60 && ((px >> 16) & 0xFF) < 0x60) {
                    if (top < 0) top = y - head.Top;
                    bottom = y - head.Top;
                }
            }
        return std::pair<int, int>{top, bottom};
    };
    const auto plain = inkSpan(2);
    ASSERT_GE(plain.first, 0);
    const int lineHeight = plain.second - plain.first;
    // Column 1 wraps its heading onto two lines and sets them at the bottom; column 2 keeps
    // the grid's one line at the top.
    g.GetCol(1)->SetHeadingWordWrap(TgdWordWrap::wwOn);
    g.GetCol(1)->SetHeadingVertAlignment(TgdVertAlignment::vtaBottom);
    const auto own = inkSpan(1);
    EXPECT_EQ(inkSpan(2), plain);
    EXPECT_GT(own.second - own.first, lineHeight + 6);  // two lines of ink
    EXPECT_GT(own.second, plain.second + 20);            // down at the bottom
    // The grid's own heading settings apply to a column that has none of its own.
    g.SetHeadingVertAlignment(TgdVertAlignment::vtaBottom);
    EXPECT_GT(inkSpan(2).second, plain.second + 20);
    g.GetCol(1)->SetHeadingVertAlignment(TgdVertAlignment::vtaTop);
    EXPECT_LT(inkSpan(1).first, inkSpan(2).first);
    // Resetting the column's alignment and wrap gives it the grid's again.
    g.GetCol(1)->ResetProperties((1u << pkVertAlignment) | (1u << pkWordWrap));
    EXPECT_EQ(g.GetCol(1)->HeadingVertAlignment(), TgdVertAlignment::vtaDefault);
    EXPECT_EQ(g.GetCol(1)->HeadingWordWrap(), TgdWordWrap::wwDefault);
}

TEST(GridPictures, SizesAndInkOfTheSharedPictures) {
    struct Case {
        TgdPictureId id;
        int w, h;
    } cases[] = {{TgdPictureId::DotArrowRight, 6, 11}, {TgdPictureId::InsertRow, 9, 11}, {TgdPictureId::ChangedRow, 11, 11},
                 {TgdPictureId::ArrowCombo, 5, 5},     {TgdPictureId::ButDetail, 7, 5},   {TgdPictureId::SortUp, 12, 13},
                 {TgdPictureId::SortDown, 12, 13},     {TgdPictureId::SortBullet, 12, 13}, {TgdPictureId::SpinUp, 7, 4},
                 {TgdPictureId::SpinDown, 7, 4},       {TgdPictureId::SpinLeft, 4, 7},    {TgdPictureId::SpinRight, 4, 7}};
    for (const auto& c : cases) {
        fw::TBitmap& b = GridPicture(c.id);
        EXPECT_EQ(b.Width(), c.w);
        EXPECT_EQ(b.Height(), c.h);
        EXPECT_EQ(&b, &GridPicture(c.id));
    }
    fw::TBitmap& combo = GridPicture(TgdPictureId::ArrowCombo);
    EXPECT_EQ(combo.Canvas().Pixels(0, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(combo.Canvas().Pixels(2, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(combo.Canvas().Pixels(1, 3) & 0xFFFFFF, 0xFFFFFFu);
    fw::TBitmap& up = GridPicture(TgdPictureId::SpinUp);
    EXPECT_EQ(up.Canvas().Pixels(3, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(up.Canvas().Pixels(2, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(up.Canvas().Pixels(0, 3) & 0xFFFFFF, 0u);
}

TEST(DataGridPaintEvents, TheLineAfterTheFixedRowsAndColumnsTakesFixedLineColor) {
    Painted p(4, 5);
    TgdGrid& g = *p.grid;
    g.SetFixedRowCount(1);
    g.SetFixedColCount(1);
    g.SetFixedLineColor(fw::clRed);
    g.Invalidate();
    g.PaintBuffer();
    fw::TRect fixedCell = g.CellBounds(2, 1), nextCell = g.CellBounds(2, 2);
    EXPECT_EQ(p.Pixel(fixedCell.Left + 3, fixedCell.Bottom - 1), 0x0000FFu);
    EXPECT_EQ(p.Pixel(nextCell.Left + 3, nextCell.Bottom - 1), fw::TColor(fw::clSilver) & 0xFFFFFF);
    fw::TRect fixedCol = g.CellBounds(1, 3);
    EXPECT_EQ(p.Pixel(fixedCol.Right - 1, fixedCol.Top + 3), 0x0000FFu);
    g.SetFixedLineColor(fw::clNone);
    g.Invalidate();
    g.PaintBuffer();
    EXPECT_EQ(p.Pixel(fixedCell.Left + 3, fixedCell.Bottom - 1), fw::TColor(fw::clSilver) & 0xFFFFFF);
}

// With the last fixed row (column) hidden, the fixed line runs under (beside) the last fixed
// one still shown.
TEST(DataGridPaintEvents, TheFixedLineFollowsTheLastShownFixedLine) {
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows" : "columns");
        Painted p(4, 5);
        TgdGrid& g = *p.grid;
        g.SetFixedRowCount(2);
        g.SetFixedColCount(2);
        if (rows)
            g.SetRowVisible(2, false);
        else
            g.GetCol(2)->SetVisible(false);
        g.SetFixedLineColor(fw::clRed);
        g.Invalidate();
        g.PaintBuffer();
        fw::TRect shown = g.CellBounds(rows ? 3 : 1, rows ? 1 : 3);
        if (rows)
            EXPECT_EQ(p.Pixel(shown.Left + 3, shown.Bottom - 1), 0x0000FFu);
        else
            EXPECT_EQ(p.Pixel(shown.Right - 1, shown.Top + 3), 0x0000FFu);
    }
}

// A picture cell shows the selection colour (in colour mode) or the focus colour as a
// checkerboard laid over its picture, or over its background when it has none: the colour
// takes every other pixel, the picture the others.
TEST(DataGridPaintEvents, PictureCellsShowSelectionAndFocusColoursAsACheckerboard) {
    const fw::TColor green = 0x00FF00, blue = 0xFF0000, red = 0x0000FF;
    struct Case {
        const char* what;
        bool selectRow, focusColour, picture;
        fw::TColor overlay, beneath;
    } cases[] = {
        {"current cell, focus colour", false, true, true, blue, green},
        {"selected row, selection colour", true, false, true, red, green},
        {"selected row, no picture", true, false, false, red, 0xFFFFFF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Painted p(3, 4);
        TgdGrid& g = *p.grid;
        auto picture = std::make_shared<fw::TBitmap>(64, 64);
        picture->Canvas().Brush().SetColor(green);
        picture->Canvas().FillRect(fw::TRect{0, 0, 64, 64});
        g.GetCol(2)->SetControlType(TgdControlType::ctPicture);
        g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t, TgdVariant& v) {
            if (c == 2 && k.picture) v = TgdVariant(picture);
        };
        g.MoveCurrentCell(2, 2);
        if (k.focusColour) g.SetFocusColor(blue);
        if (k.selectRow) {
            g.SetSelectionType(TgdSelectionType::sltColor);
            g.SetSelectionColor(red);
            g.SetRowSelected(2, true);
        }
        g.Invalidate();
        g.PaintBuffer();
        const fw::TRect cell = g.CellBounds(2, 2);
        const int x = cell.Left + 8, y = cell.Top + 4;
        const fw::TColor a = p.Pixel(x, y), b = p.Pixel(x + 1, y);
        EXPECT_TRUE((a == k.overlay && b == k.beneath) || (a == k.beneath && b == k.overlay))
            << std::hex << a << " " << b;
        EXPECT_EQ(p.Pixel(x + 1, y + 1), a) << "the same colour along the diagonal";
        // A cell of the column that is neither current nor selected shows its picture alone.
        const fw::TRect other = g.CellBounds(2, 4);
        EXPECT_EQ(p.Pixel(other.Left + 8, other.Top + 4), k.picture ? green : fw::TColor(0xFFFFFF));
        EXPECT_EQ(p.Pixel(other.Left + 9, other.Top + 4), k.picture ? green : fw::TColor(0xFFFFFF));
    }
}
}  // namespace data_grid_paint_events_test
