// Which level decides a data cell's settings: cell, then column and row in the order the
// grid's DrawOverlap gives, then the grid.
#include "grid/model/grid_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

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

// Every setting goes back to its default with its own kind reset, and all of them with
// AllPropertyKinds (a grid laid out anew drops every cell's element at once on that).
TEST(SettingPrecedence, EachSettingResetsByItsKindAndByAllKinds) {
    const std::vector<std::pair<TgdPropertyKind, std::function<void(TgdSettings&)>>> settings = {
        {pkColor, [](TgdSettings& s) { s.Color = 0x123456; }},
        {pkFont,
         [](TgdSettings& s) {
             // Only the font's address is kept; it is never read here.
             s.ParentFont = false;
             s.OwnFont = reinterpret_cast<const fw::TFont*>(&s);
         }},
        {pkParentFont, [](TgdSettings& s) { s.ParentFont = false; }},
        {pkAlign, [](TgdSettings& s) { s.SetOldAlignment(0, true); }},
        {pkAlignment, [](TgdSettings& s) { s.SetOldAlignment(2, false); }},
        {pkHorzAlignment, [](TgdSettings& s) { s.SetHorzAlignment(TgdHorzAlignment::htaRight); }},
        {pkVertAlignment, [](TgdSettings& s) { s.VertAlignment = TgdVertAlignment::vtaBottom; }},
        {pkIs3D, [](TgdSettings& s) { s.Is3D = true; }},
        {pkReadOnly, [](TgdSettings& s) { s.ReadOnly = true; }},
        {pkCellReadOnly, [](TgdSettings& s) { s.CellReadOnly = TgdReadOnly::roOff; }},
        {pkWordWrap, [](TgdSettings& s) { s.WordWrap = TgdWordWrap::wwOn; }},
        {pkButtonType, [](TgdSettings& s) { s.ButtonType = TgdButtonType::btCombo; }},
        {pkDropDownStyle, [](TgdSettings& s) { s.DropDownStyle = TgdDropDownStyle::ddDropDownList; }},
        {pkMaskName, [](TgdSettings& s) { s.MaskName = "phone"; }},
        {pkParentCombo, [](TgdSettings& s) { s.ParentCombo = false; }},
        {pkPictureOptions, [](TgdSettings& s) { s.PictureOptions[poShrink] = TgdDrawOption::dopOn; }},
        {pkControlType, [](TgdSettings& s) { s.ControlType = TgdControlType::ctCheck; }},
        {pkSpinOptions, [](TgdSettings& s) { s.SpinOptions = TgdSpinOptions{TgdSpinOption::spoKeyEdit}; }},
        {pkSpinIncrement, [](TgdSettings& s) { s.SpinIncrement = 2.5; }},
        {pkDateTimeDef,
         [](TgdSettings& s) { s.DateTimeDef = reinterpret_cast<TgdDateTimeDefComponent*>(&s); }},
    };
    TgdSettings every;
    for (const auto& [kind, set] : settings) {
        TgdSettings s;
        set(s);
        EXPECT_FALSE(s.IsDefault()) << int(kind);
        s.Reset(TgdPropertyKinds(1u << kind));
        EXPECT_TRUE(s.IsDefault()) << int(kind);
        set(s);
        s.Reset(AllPropertyKinds);
        EXPECT_TRUE(s.IsDefault()) << int(kind);
        set(every);
    }
    every.Reset(AllPropertyKinds);
    EXPECT_TRUE(every.IsDefault());
}

}  // namespace grid_settings_test
