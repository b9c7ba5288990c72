// Headings acting as buttons: the press, the look following the pointer, and the events of
// the release on and off the heading, with Esc ending the press without a click.
#include <gtest/gtest.h>

#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace data_grid_heading_press_test {

using namespace grid;

namespace {

struct Headings : gridtest::ShownGrid {
    std::vector<std::string> log;
    Headings() : ShownGrid("Grid1", 380, 200, 4, 5) {
        driver.Focus(*grid);
        TgdGrid& g = *grid;
        g.GetCol(2)->SetHeadingButton(TgdColHeadingButton::cbButton);
        g.GetCol(3)->SetHeadingButton(TgdColHeadingButton::cbCell);
        g.OnHeadingDown = [this](fw::TObject*, int32_t c) { log.push_back("Down " + std::to_string(c)); };
        g.OnHeadingUp = [this](fw::TObject*, int32_t c) { log.push_back("Up " + std::to_string(c)); };
        g.OnHeadingClick = [this](fw::TObject*, int32_t c) { log.push_back("Click " + std::to_string(c)); };
        g.OnClickCell = [this](fw::TObject*, int32_t dc, int32_t dr, int32_t uc, int32_t ur, int32_t, int32_t up) {
            log.push_back("ClickCell " + std::to_string(dc) + "," + std::to_string(dr) + " " + std::to_string(uc) + "," +
                          std::to_string(ur) + " " + std::to_string(up));
        };
    }
    fw::TPoint OnButton(int32_t col) const { return {grid->CellBounds(col, 0).Right - 5, 3}; }
    fw::TPoint BesideButton(int32_t col) const { return {grid->CellBounds(col, 0).Left + 5, 3}; }
    void Down(fw::TPoint p) { grid->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(p.X, p.Y)); }
    void Move(fw::TPoint p) { grid->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, fw::MakeLParam(p.X, p.Y)); }
    void Up(fw::TPoint p) { grid->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(p.X, p.Y)); }
};

using V = std::vector<std::string>;

}  // namespace

TEST(DataGridHeadingPress, AButtonHeadingClicksWhenReleasedOverIt) {
    Headings f;
    TgdGrid& g = *f.grid;
    EXPECT_TRUE(g.PointOnHeadingButton(f.OnButton(2).X, 3, 2));
    EXPECT_FALSE(g.PointOnHeadingButton(f.BesideButton(2).X, 3, 2));
    EXPECT_FALSE(g.PointOnHeadingButton(f.OnButton(1).X, 3, 1));  // no button heading
    f.Down(f.OnButton(2));
    EXPECT_EQ(g.MouseStatus(), msHeadingPressed);
    EXPECT_EQ(g.PressedHeading(), 2);
    EXPECT_EQ(f.log, V{"Down 2"});
    // A second heading cannot be pressed meanwhile.
    EXPECT_FALSE(g.HeadingPressApplies(f.OnButton(3).X, 3, 3));
    f.Up(f.OnButton(2));
    EXPECT_EQ(f.log, (V{"Down 2", "Up 2", "Click 2", "ClickCell 2,0 2,0 0"}));
    EXPECT_EQ(g.PressedHeading(), -1);
    EXPECT_EQ(g.MouseStatus(), msNone);
    EXPECT_EQ(g.GridStatus(), 0);  // the press selected nothing
}

TEST(DataGridHeadingPress, ReleasesOffTheHeadingAndEscapeGiveNoClick) {
    struct Case {
        const char* name;
        int32_t col;
        bool escape;
        V expected;
    };
    const Case cases[] = {
        {"button, released beside it", 2, false, {"Down 2", "Up 2", "ClickCell 2,0 2,0 0"}},
        {"cell heading, released below", 3, false, {"Down 3", "Up 3", "ClickCell 3,0 3,1 3"}},
        {"button, Esc", 2, true, {"Down 2", "Up 2"}},
        {"cell heading, Esc", 3, true, {"Down 3", "Up 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Headings f;
        TgdGrid& g = *f.grid;
        fw::TPoint press = c.col == 2 ? f.OnButton(2) : f.BesideButton(3);
        fw::TPoint off = c.col == 2 ? f.BesideButton(2) : fw::TPoint{press.X, g.CellBounds(c.col, 1).Top + 4};
        f.Down(press);
        ASSERT_EQ(g.MouseStatus(), msHeadingPressed);
        f.Move(off);
        EXPECT_EQ(g.PressedHeading(), c.col);  // still pressed, drawn up
        f.Move(press);
        if (c.escape) f.driver.PressKey(fw::VK_ESCAPE);
        f.Up(c.escape ? press : off);
        EXPECT_EQ(f.log, c.expected);
        EXPECT_EQ(g.PressedHeading(), -1);
    }
}

TEST(DataGridHeadingPress, SelectedOrPlainHeadingsSelectInstead) {
    Headings f;
    TgdGrid& g = *f.grid;
    // A plain heading selects its column.
    f.Down(f.OnButton(1));
    EXPECT_EQ(g.MouseStatus(), msCols);
    f.Up(f.OnButton(1));
    EXPECT_TRUE(g.ColSelection().IsSelected(1));
    // The button of a selected column's heading does not press it.
    g.SelectColRange(2, 2, true);
    EXPECT_FALSE(g.HeadingPressApplies(f.OnButton(2).X, 3, 2));
    f.log.clear();
    f.Down(f.OnButton(2));
    EXPECT_NE(g.MouseStatus(), msHeadingPressed);
    f.Up(f.OnButton(2));
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Down 2"), 0);
}
}  // namespace data_grid_heading_press_test
