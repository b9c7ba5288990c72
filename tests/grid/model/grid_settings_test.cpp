// Which level decides a data cell's settings: cell, then column and row in the order the
// grid's DrawOverlap gives, then the grid.
#include "grid/model/grid_settings.h"

#include <gtest/gtest.h>

namespace grid_settings_test {

using namespace grid;

namespace {
constexpr fw::TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
}

TEST(SettingPrecedence, ColourOfACrossing) {
    TgdSettings col, row, cell;
    col.Color = kRed;
    row.Color = kGreen;
    TgdGridLevel g;
    struct Row {
        TgdDrawOverlap overlap;
        bool withCell;
        fw::TColor expected;
    } rows[] = {
        {TgdDrawOverlap::doDrawColOnTop, false, kRed},
        {TgdDrawOverlap::doDrawRowOnTop, false, kGreen},
        {TgdDrawOverlap::doDrawColOnTop, true, kBlue},
        {TgdDrawOverlap::doDrawRowOnTop, true, kBlue},
    };
    cell.Color = kBlue;
    for (const Row& r : rows) {
        TgdCellLevels l{r.withCell ? &cell : nullptr, &col, &row, r.overlap};
        EXPECT_EQ(EffectiveColor(l, g), r.expected);
    }
    // Nothing set: the grid's colour, button face when 3-D.
    TgdCellLevels none;
    EXPECT_EQ(EffectiveColor(none, g), fw::clWindow);
    TgdSettings raised;
    raised.Is3D = true;
    TgdCellLevels l3{nullptr, &raised, nullptr};
    EXPECT_EQ(EffectiveColor(l3, g), fw::clBtnFace);
}

TEST(SettingPrecedence, ReadOnlyButtonsAndAlignment) {
    TgdSettings col, cell;
    col.ReadOnly = true;
    col.ButtonType = TgdButtonType::btCombo;
    TgdGridLevel g;
    TgdCellLevels l{nullptr, &col, nullptr};
    EXPECT_TRUE(EffectiveReadOnly(l));
    EXPECT_EQ(EffectiveButtonType(l, g), TgdButtonType::btNone);  // read-only: no button
    cell.CellReadOnly = TgdReadOnly::roOff;
    l.Cell = &cell;
    EXPECT_FALSE(EffectiveReadOnly(l));
    EXPECT_EQ(EffectiveButtonType(l, g), TgdButtonType::btCombo);
    l.ColVisible = false;
    EXPECT_TRUE(EffectiveReadOnly(l));  // a hidden column is never edited
    // Is3D of a cell cannot switch off the column's.
    col.Is3D = true;
    cell.Is3D = false;
    EXPECT_TRUE(EffectiveIs3D(l, g));
    // Alignment: cell, column, old-stream column alignment, grid, left.
    TgdCellLevels plain;
    EXPECT_EQ(EffectiveHorzAlignment(plain, g), TgdHorzAlignment::htaLeft);
    TgdSettings old;
    old.Alignment = 2;
    TgdCellLevels lo{nullptr, &old, nullptr};
    EXPECT_EQ(EffectiveHorzAlignment(lo, g), TgdHorzAlignment::htaCenter);
    old.SetHorzAlignment(TgdHorzAlignment::htaRight);
    EXPECT_TRUE(old.Align);
    EXPECT_EQ(old.Alignment, 1);
    EXPECT_EQ(EffectiveControlType(plain), TgdControlType::ctText);
    EXPECT_EQ(EffectiveVertAlignment(plain, g), TgdVertAlignment::vtaTop);
}

TEST(SettingPrecedence, SpinAndPictureOptionsAndDefaults) {
    TgdSettings col, row;
    row.ButtonType = TgdButtonType::btVertSpin;
    row.SpinIncrement = 0.5;
    TgdCellLevels l{nullptr, &col, &row};
    TgdSpinOptions o;
    double inc;
    EffectiveSpin(l, o, inc);
    EXPECT_EQ(o, AllSpinOptions);
    EXPECT_DOUBLE_EQ(inc, 0.5);
    TgdCellLevels none;
    EffectiveSpin(none, o, inc);
    EXPECT_EQ(o, TgdSpinOptions());
    EXPECT_DOUBLE_EQ(inc, 0.0);
    TgdGridLevel g;
    EXPECT_FALSE(EffectivePictureOption(none, g, poStretch));
    EXPECT_TRUE(EffectivePictureOption(none, g, poKeepAspect));
    col.PictureOptions[poKeepAspect] = TgdDrawOption::dopOff;
    EXPECT_FALSE(EffectivePictureOption(l, g, poKeepAspect));
    EXPECT_TRUE(col.IsDefault() == false);
    col.Reset(AllPropertyKinds);
    EXPECT_TRUE(col.IsDefault());
}
}  // namespace grid_settings_test
