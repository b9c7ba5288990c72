// The appearance settings repaint only the part of the grid they show in: the heading row, the
// row bar, or the cells and their buttons; an unchanged value and the spin delays repaint
// nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid_on_form.h"

namespace data_grid_appearance_test {

using namespace grid;

TEST(DataGridAppearance, EachSettingRepaintsOnlyWhatItChanges) {
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> set;
        bool headings, cells;
    };
    const std::vector<Case> cases = {
        {"HeadingButton", [](TgdGrid& g) { g.SetHeadingButton(TgdHeadingButton::hbButton); }, true, false},
        {"HeadingHorzAlignment", [](TgdGrid& g) { g.SetHeadingHorzAlignment(TgdHorzAlignment::htaCenter); }, true, false},
        {"HeadingVertAlignment", [](TgdGrid& g) { g.SetHeadingVertAlignment(TgdVertAlignment::vtaTop); }, true, false},
        {"HeadingWordWrap", [](TgdGrid& g) { g.SetHeadingWordWrap(TgdWordWrap::wwOn); }, true, false},
        {"RowBarAlignment", [](TgdGrid& g) { g.SetRowBarAlignment(TgdVertAlignment::vtaTop); }, false, false},
        {"HorzAlignment", [](TgdGrid& g) { g.SetHorzAlignment(TgdHorzAlignment::htaRight); }, true, true},
        {"DefaultButtonWidth", [](TgdGrid& g) { g.SetDefaultButtonWidth(15); }, true, true},
        {"SpinButtonHeight", [](TgdGrid& g) { g.SetSpinButtonHeight(6); }, true, true},
        {"InactiveButtonState", [](TgdGrid& g) { g.SetInactiveButtonState(TgdInactiveButtonState::ibsNone); }, true, true},
        {"DefaultButtonWidth unchanged", [](TgdGrid& g) { g.SetDefaultButtonWidth(11); }, false, false},
        {"HeadingButton unchanged", [](TgdGrid& g) { g.SetHeadingButton(TgdHeadingButton::hbNone); }, false, false},
        {"SpinRepeatDelay", [](TgdGrid& g) { g.SetSpinRepeatDelay(40); }, false, false},
    };
    for (const Case& c : cases) {
        gridtest::ShownGrid s("Marks", 400, 200, 3, 4);
        TgdGrid& g = *s.grid;
        int headings = 0, cells = 0;
        g.OnPaintCell = [&](fw::TObject*, int32_t, int32_t row, const fw::TRect&, TgdPaintCellState, bool&) {
            if (row == 0) ++headings;
        };
        g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant&) { ++cells; };
        g.PaintBuffer();
        headings = cells = 0;
        c.set(g);
        g.PaintBuffer();
        EXPECT_EQ(headings > 0, c.headings) << c.name;
        EXPECT_EQ(cells > 0, c.cells) << c.name;
    }
}

TEST(DataGridAppearance, HeadingSettingsRepaintNothingWhileTheHeadingIsHidden) {
    gridtest::ShownGrid s("Marks", 400, 200, 3, 4);
    TgdGrid& g = *s.grid;
    g.SetHeadingOn(false);
    g.PaintBuffer();
    int cells = 0;
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant&) { ++cells; };
    g.SetHeadingVertAlignment(TgdVertAlignment::vtaBottom);
    g.SetHeadingHorzAlignment(TgdHorzAlignment::htaRight);
    g.PaintBuffer();
    EXPECT_EQ(cells, 0);
    EXPECT_EQ(g.HeadingHorzAlignment(), TgdHorzAlignment::htaRight);
}
// The grid lines of each cell's last pixel column and row: grey for a 3-D column whatever
// GridLines says, the line colour with lines on, the cell's background without them.
TEST(DataGridAppearance, ThreeDColumnsKeepTheirGreyLinesWithoutGridLines) {
    struct Case {
        TgdGridLines lines;
        fw::TColor plainLine, threeDLine;
    } cases[] = {
        {TgdGridLines::glNone, fw::clWhite, 0x808080},
        {TgdGridLines::glBoth, fw::clBlack, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lines));
        gridtest::ShownGrid s("Marks", 400, 200, 3, 4);
        TgdGrid& g = *s.grid;
        g.SetColor(fw::clWhite);
        g.SetLineColor(fw::clBlack);
        g.SetGridLines(c.lines);
        g.GetCol(2)->SetIs3D(true);
        g.Invalidate();
        g.PaintBuffer();
        auto pixel = [&](int x, int y) { return g.BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF; };
        for (int col : {1, 2}) {
            fw::TRect r = g.CellBounds(col, 3);
            int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
            fw::TColor want = col == 2 ? c.threeDLine : c.plainLine;
            EXPECT_EQ(pixel(r.Right - 1, midY), want) << "right line of column " << col;
            EXPECT_EQ(pixel(midX, r.Bottom - 1), want) << "bottom line of column " << col;
        }
    }
}

}  // namespace data_grid_appearance_test
