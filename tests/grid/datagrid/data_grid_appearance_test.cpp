// The appearance settings repaint only the part of the grid they show in: the heading row, the
// row bar, or the cells and their buttons; an unchanged value and the spin delays repaint
// nothing; what the current cell shows reaches its open editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/colors.h"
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

// A setting that changes how the current cell looks, at any level, reaches the editor laid over
// it at once.
TEST(DataGridAppearance, SettingsOfTheCurrentCellReachItsOpenEditor) {
    struct Case {
        const char* what;
        std::function<void(TgdGrid&)> set;
        std::function<bool(TgdGrid&)> check;
    } cases[] = {
        {"cell colour", [](TgdGrid& g) { g.SetCellColor(2, 3, fw::clRed); },
         [](TgdGrid& g) { return g.TextControl().GetColor() == fw::clRed; }},
        {"row colour", [](TgdGrid& g) { g.SetRowColor(3, fw::clRed); },
         [](TgdGrid& g) { return g.TextControl().GetColor() == fw::clRed; }},
        {"col colour", [](TgdGrid& g) { g.GetCol(2)->SetColor(fw::clRed); },
         [](TgdGrid& g) { return g.TextControl().GetColor() == fw::clRed; }},
        {"cell horz", [](TgdGrid& g) { g.SetCellHorzAlignment(2, 3, TgdHorzAlignment::htaRight); },
         [](TgdGrid& g) { return g.TextControl().Control().HorzAlignment() == TgdHorzAlignment::htaRight; }},
        {"row vert", [](TgdGrid& g) { g.SetRowVertAlignment(3, TgdVertAlignment::vtaBottom); },
         [](TgdGrid& g) { return g.TextControl().Control().VertAlignment() == TgdVertAlignment::vtaBottom; }},
        {"cell wrap", [](TgdGrid& g) { g.SetCellWordWrap(2, 3, TgdWordWrap::wwOff); },
         [](TgdGrid& g) { return g.TextControl().Control().WordWrap() == TgdWordWrap::wwOff; }},
        {"row obj horz", [](TgdGrid& g) { g.EnsureRowObject(3).SetHorzAlignment(TgdHorzAlignment::htaCenter); },
         [](TgdGrid& g) { return g.TextControl().Control().HorzAlignment() == TgdHorzAlignment::htaCenter; }},
        {"cell mask", [](TgdGrid& g) { g.SetCellMaskName(2, 3, "Phone"); },
         [](TgdGrid& g) { return g.TextControl().MaskName() == "Phone"; }},
        {"grid horz", [](TgdGrid& g) { g.SetHorzAlignment(TgdHorzAlignment::htaRight); },
         [](TgdGrid& g) { return g.TextControl().Control().HorzAlignment() == TgdHorzAlignment::htaRight; }},
        {"grid vert", [](TgdGrid& g) { g.SetVertAlignment(TgdVertAlignment::vtaBottom); },
         [](TgdGrid& g) { return g.TextControl().Control().VertAlignment() == TgdVertAlignment::vtaBottom; }},
        {"grid wrap", [](TgdGrid& g) { g.SetWordWrap(TgdWordWrap::wwOff); },
         [](TgdGrid& g) { return g.TextControl().Control().WordWrap() == TgdWordWrap::wwOff; }},
        {"cell ctl", [](TgdGrid& g) { g.SetCellControlType(2, 3, TgdControlType::ctCheck); },
         [](TgdGrid& g) { return &g.CurrentEditControl() == static_cast<TgdCustomGridControl*>(&g.CheckControl()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::ShownGrid s("Grid1", 500, 300, 4, 5);
        TgdGrid& g = *s.grid;
        s.driver.Focus(g);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(3);
        ASSERT_TRUE(g.EditorShown());
        c.set(g);
        EXPECT_TRUE(c.check(g));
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

// A cell's colour, font, word wrap or picture options given while the grid paints (from a load
// handler) are the paint's own and do not paint the cell again; its other settings (3-D look,
// button, read-only, ...) are painted again, as they change the cell's frame and editor.
TEST(DataGridAppearance, CellSettingsGivenWhileTheGridPaintsPaintAgainOnlyWhenTheyReachBeyondTheCell) {
    fw::TFont bold;
    bold.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    struct Case {
        const char* name;
        std::function<void(TgdGrid&)> set;
        bool paintsAgain;
    };
    const std::vector<Case> cases = {
        {"Color", [](TgdGrid& g) { g.SetCellColor(2, 2, fw::clRed); }, false},
        {"Font", [&bold](TgdGrid& g) { g.SetCellFont(2, 2, &bold); }, false},
        {"WordWrap", [](TgdGrid& g) { g.SetCellWordWrap(2, 2, TgdWordWrap::wwOn); }, false},
        {"Align", [](TgdGrid& g) { g.SetCellAlign(2, 2, true); }, false},
        {"StretchPicture", [](TgdGrid& g) { g.SetCellStretchPicture(2, 2, TgdDrawOption::dopOff); }, false},
        {"Is3D", [](TgdGrid& g) { g.SetCellIs3D(2, 2, true); }, true},
        {"ButtonType", [](TgdGrid& g) { g.SetCellButtonType(2, 2, TgdButtonType::btNormal); }, true},
        {"VertAlignment", [](TgdGrid& g) { g.SetCellVertAlignment(2, 2, TgdVertAlignment::vtaBottom); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Marks", 400, 200, 3, 3);
        TgdGrid& g = *s.grid;
        bool given = false;
        g.OnCellLoaded = [&](fw::TObject*, int32_t col, int32_t row, TgdVariant& v) {
            v = TgdVariant("x");
            if (col == 2 && row == 2 && !given) {
                given = true;
                c.set(g);
            }
        };
        g.Invalidate();
        g.PaintBuffer();
        ASSERT_TRUE(given);
        EXPECT_EQ(g.BufferValid(), !c.paintsAgain);
        // Outside a paint every one of them paints the cell again.
        g.PaintBuffer();
        ASSERT_TRUE(g.BufferValid());
        g.ResetCellProperties(AllPropertyKinds);
        g.PaintBuffer();
        c.set(g);
        EXPECT_FALSE(g.BufferValid());
    }
}

}  // namespace data_grid_appearance_test
