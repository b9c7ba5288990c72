// The cursor passed on to the cell editors, heading accelerators, the grid's font reaching its
// drop-down windows, a heading font of the grid's own against its parent's font, and the own
// fonts and combo lists that scaling reaches.
#include <gtest/gtest.h>

#include "framework/widgets/forms.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_messages_test {

using namespace grid;

TEST(DataGridMessages, TheGridsCursorReachesItsEditors) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCursor(fw::crHandPoint);
    EXPECT_EQ(g.TextControl().Control().Cursor(), fw::crHandPoint);
    EXPECT_EQ(g.CheckControl().Control().Cursor(), fw::crHandPoint);
    g.SetCursor(fw::crDefault);
    EXPECT_EQ(g.TextControl().Control().Cursor(), fw::crDefault);
}

TEST(DataGridMessages, HeadingAcceleratorsClickTheirHeading) {
    gridtest::ShownGrid f("Grid1", 380, 200, 4, 3);
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetHeading("Na&me");
    g.GetCol(4)->SetHeading("&Total");
    g.GetCol(4)->SetDisplayCol(1);
    std::vector<int32_t> clicked;
    g.OnHeadingClick = [&](fw::TObject*, int32_t dataCol) { clicked.push_back(dataCol); };
    struct Case {
        char ch;
        bool taken;
        int32_t dataCol;
    };
    const Case cases[] = {{'M', true, 2}, {'m', true, 2}, {'T', true, 4}, {'N', false, 0}, {'X', false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.ch));
        clicked.clear();
        EXPECT_EQ(f.form.DialogCharAll(c.ch), c.taken);
        EXPECT_EQ(clicked, c.taken ? std::vector<int32_t>{c.dataCol} : std::vector<int32_t>{});
    }
    // A grid that cannot take the focus does not answer its accelerators.
    g.SetEnabled(false);
    clicked.clear();
    EXPECT_FALSE(f.form.DialogCharAll('M'));
    EXPECT_TRUE(clicked.empty());
}

TEST(DataGridMessages, AFontChangeReachesTheDropDownWindows) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    TgdDropDownForm* list = g.DropDownForm();
    TgdDropDownForm* calendar = g.DateTimeForm();
    ASSERT_TRUE(list && calendar);
    g.Font()->SetHeight(-20);
    EXPECT_EQ(list->Font()->Height(), -20);
    EXPECT_EQ(calendar->Font()->Height(), -20);
}

// A heading font given to the grid (by its setter, or assigned into the font the grid hands
// out) is the grid's own: the form's font changing afterwards leaves it alone, until the
// heading is told to follow its parent again. While it follows, a parent's new font keeps it
// following.
TEST(DataGridMessages, AHeadingFontOfItsOwnOutlivesTheFormsFont) {
    struct Case {
        const char* name;
        void (*give)(TgdGrid&, const fw::TFont&);
    };
    const Case cases[] = {
        {"setter", [](TgdGrid& g, const fw::TFont& f) { g.SetHeadingFont(&f); }},
        {"assigned into", [](TgdGrid& g, const fw::TFont& f) { g.HeadingFont().Assign(f); }},
        {"copied over", [](TgdGrid& g, const fw::TFont& f) { g.HeadingFont() = f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::ShownGrid s("Grid1", 300, 150, 3, 3);
        TgdGrid& g = *s.grid;
        s.form.Font()->SetSize(11);
        ASSERT_TRUE(g.HeadingParentFont());
        ASSERT_EQ(g.HeadingFont().Size(), 11);
        fw::TFont big;
        big.SetSize(18);
        c.give(g, big);
        EXPECT_FALSE(g.HeadingParentFont());
        EXPECT_EQ(g.HeadingFont().Size(), 18);
        s.form.Font()->SetSize(9);
        EXPECT_EQ(g.HeadingFont().Size(), 18);
        g.SetHeadingParentFont(true);
        EXPECT_EQ(g.HeadingFont().Size(), 9);
        s.form.Font()->SetSize(12);
        EXPECT_TRUE(g.HeadingParentFont());
        EXPECT_EQ(g.HeadingFont().Size(), 12);
    }
}

TEST(DataGridMessages, ScalingReachesOwnFontsAndComboListsOnly) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    g.SetAutoScale(true);
    fw::TFont own;
    own.Assign(*g.Font());
    own.SetSize(10);
    g.GetCol(2)->SetFont(&own);
    g.SetRowFont(2, &own);
    g.SetCellFont(3, 3, &own);
    g.SetCellKeepParentFontCopy(1, 1, true);  // a copy of the parent: follows it, not scaled
    int32_t gridSize = g.Font()->Size();
    TgdCombo* combo = g.CellCombo(2, 2);
    int32_t listRowHeight = combo->ListGrid()->DefaultRowHeight();
    int32_t headingSize = g.HeadingFont().Size();
    g.ScaleGrid(2, 1);
    EXPECT_EQ(g.HeadingFont().Size(), headingSize);  // follows the parent's font
    g.SetHeadingParentFont(false);
    g.ScaleGrid(2, 1);
    EXPECT_EQ(g.HeadingFont().Size(), headingSize * 2);
    g.ScaleGrid(1, 2);
    EXPECT_EQ(g.GetCol(2)->Font()->Size(), 20);
    EXPECT_EQ(g.RowObject(2)->Font()->Size(), 20);
    EXPECT_EQ(g.CellFont(3, 3)->Size(), 20);
    EXPECT_EQ(g.CellFont(1, 1)->Size(), gridSize);
    EXPECT_TRUE(g.GetCol(1)->ParentFont());
    EXPECT_EQ(g.Font()->Size(), gridSize);
    EXPECT_EQ(combo->ListGrid()->DefaultRowHeight(), listRowHeight * 2);
    // Sizes only: the fonts keep their size.
    g.ScaleCols(1, 2, true, false);
    EXPECT_EQ(g.GetCol(2)->Font()->Size(), 20);
}
}  // namespace data_grid_messages_test
