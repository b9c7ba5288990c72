// The base grid window on an offscreen form: defaults, sizes and counts, painting of lines,
// the current cell moved by keys and the mouse, scroll bars, and resizing and moving lines.
#include "grid/base/custom_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/core/pascal.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "support/ui/form_driver.h"

namespace custom_grid_test {

using namespace grid;

namespace {

// A grid that paints nothing in its cells and records what it was asked.
class TestGrid : public TCustomGrid_gd {
public:
    using TCustomGrid_gd::TCustomGrid_gd;
    using TCustomGrid_gd::KeyDown;
    using TCustomGrid_gd::MouseDown;
    using TCustomGrid_gd::MouseMove;
    using TCustomGrid_gd::MouseUp;
    using TCustomGrid_gd::EditAllowed;
    using TCustomGrid_gd::SetTopLeft;
    int Moves = 0;
    std::vector<std::string> Log;  // window scrolls, top-left and count notifications
    bool FailCountChange = false;
    std::map<std::pair<int, int>, TGridCellState_gd> States;  // the state each cell was painted in

protected:
    void PaintCell(int32_t c, int32_t r, const fw::TRect&, TGridCellState_gd s) override { States[{c, r}] = s; }
    void AfterColumnMove(int32_t, int32_t) override { ++Moves; }
    void ScrollCellArea(int32_t dx, int32_t dy, const TGridLayout& l) override {
        Log.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy));
        TCustomGrid_gd::ScrollCellArea(dx, dy, l);
    }
    void TopLeftNotify() override {
        Log.push_back("top-left, thumb " + std::to_string(fw::GetScrollPos(Handle(), fw::SB_VERT)));
        TCustomGrid_gd::TopLeftNotify();
    }
    void CountsChanged(int32_t oldCols, int32_t oldRows) override {
        Log.push_back("counts were " + std::to_string(oldCols) + "," + std::to_string(oldRows));
        if (FailCountChange) throw EInvalidGridOperation("refused");
    }
};

struct Fixture {
    fw::TForm form{nullptr};
    TestGrid* grid;
    testsupport::FormDriver driver{form};
    Fixture() {
        form.SetBounds(0, 0, 400, 300);
        grid = new TestGrid(&form);
        grid->SetParent(&form);
        driver.Show();
        driver.ProcessMessages();
    }
    void Key(uint16_t vk, fw::TShiftState s = {}) { grid->KeyDown(vk, s); }
};

}  // namespace

TEST(CustomGrid, DefaultsAndLines) {
    Fixture f;
    TestGrid& g = *f.grid;
    EXPECT_EQ(g.Width(), 320);
    EXPECT_EQ(g.Height(), 120);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.GetColWidth(3), 64);
    EXPECT_EQ(g.GetRowHeight(3), 24);
    EXPECT_FALSE(g.ColWidths().Exists());
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 1}));
    auto snap = testsupport::Snapshot(g);
    ASSERT_TRUE(snap);
    // The line right of fixed column 0 is black in the fixed row, the line between two
    // scrolling cells silver.
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(64, 10)), 0x000000);
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(129, 40)), 0xC0C0C0);
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(100, 40)), fw::ColorToRGB(fw::clWindow));
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(30, 40)), fw::ColorToRGB(fw::clBtnFace));
    // Fixed cells look raised: light on their left and top, shadowed on their right and bottom.
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(0, 40)), fw::ColorToRGB(fw::clBtnHighlight));
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(30, 25)), fw::ColorToRGB(fw::clBtnHighlight));
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(63, 40)), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(100, 23)), fw::ColorToRGB(fw::clBtnShadow));
    // The text of a new grid's cells may change until an editor says otherwise.
    EXPECT_TRUE(g.EditAllowed());
}

TEST(CustomGrid, WidthsCountsAndFixedLines) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetColWidth(2, 30);
    EXPECT_TRUE(g.ColWidths().Exists());
    EXPECT_EQ(g.GetColWidth(1), 64);
    g.SetColCount(8);
    EXPECT_EQ(g.GetColWidth(2), 30);
    EXPECT_EQ(g.GetColWidth(7), 64);
    EXPECT_THROW(g.SetColWidth(8, 10), EInvalidGridOperation);
    g.SetDefaultColWidth(50);
    EXPECT_EQ(g.GetColWidth(2), 50);
    g.SetColCount(0);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_EQ(g.FixedCols(), 0);  // lowered first
    g.SetColCount(5);
    try {
        g.SetFixedCols(5);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message, "Fixed column count must be less than column count");
    }
    EXPECT_THROW(g.SetFixedRows(-1), EInvalidGridOperation);
    EXPECT_THROW(g.SetCurrentCell(9, 1, true, true), EInvalidGridOperation);
}

TEST(CustomGrid, KeysMoveTheCurrentCellAndTabWraps) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boTabs});
    f.Key(fw::VK_RIGHT);
    f.Key(fw::VK_DOWN);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{2, 2}));
    f.Key(fw::VK_END, {fw::ssCtrl});
    EXPECT_EQ(g.Current(), (TCellCoord_gd{4, 4}));
    f.Key(fw::VK_TAB);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 1}));  // past the last cell to the first scrolling one
    f.Key(fw::VK_TAB, {fw::ssShift});
    EXPECT_EQ(g.Current(), (TCellCoord_gd{4, 4}));
    f.Key(fw::VK_HOME);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 4}));
    f.Key(fw::VK_UP, {fw::ssShift});  // a range from the anchor
    EXPECT_EQ(g.GetSelection(), (TCellRange_gd{1, 3, 1, 4}));
    TCellCoord_gd under = g.CellAtPoint(200, 80);
    EXPECT_EQ(under.Col, 3);
    f.driver.ClickAt(g, 200, 80);  // a click through the window system picks the cell under it
    EXPECT_EQ(g.Current(), under);
    EXPECT_EQ(g.GetSelection(), (TCellRange_gd{3, under.Row, 3, under.Row}));
}

TEST(CustomGrid, RowSelectPinsTheColumn) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boRowSelect});
    g.SetCurrentCell(3, 2, true, true);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 2}));
    EXPECT_EQ(g.Anchor().Col, 4);
    f.Key(fw::VK_RIGHT);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 3}));
}

TEST(CustomGrid, ScrollingFollowsTheCurrentCellAndTheScrollBar) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetRowCount(100);
    EXPECT_TRUE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    g.SetCurrentCell(1, 50, true, true);
    EXPECT_GT(g.TopRow(), 1);
    TGridLayout l = g.ComputeLayout();
    EXPECT_LE(50, l.Vert.LastFullCell);
    g.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
    EXPECT_EQ(g.TopRow(), g.MaxTopLeft().Row);
    EXPECT_EQ(fw::GetScrollPos(g.Handle(), fw::SB_VERT), 127);
    g.Perform(fw::WM_VSCROLL, fw::SB_TOP, 0);
    EXPECT_EQ(g.TopRow(), 1);
    g.Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    EXPECT_EQ(g.TopRow(), 2);
}

// A move of the first scrolling row or column by up to one screen scrolls the pixels already
// shown (after the thumb has moved); a longer one repaints the whole grid instead.
TEST(CustomGrid, TopLeftMovesScrollPixelsUpToOneScreen) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetRowCount(100);
    g.SetColCount(20);
    TGridLayout l = g.ComputeLayout();
    const int32_t screenRows = (l.Vert.GridEnd - l.Vert.FixedEnd) / 25;
    g.Log.clear();
    g.SetTopRow(2);
    EXPECT_EQ(g.Log, (std::vector<std::string>{"scroll 0,-25", "top-left, thumb 1"}));
    g.Log.clear();
    g.SetTopRow(2 + screenRows);  // exactly one screen
    EXPECT_EQ(g.Log.front(), "scroll 0," + std::to_string(-25 * screenRows));
    g.Log.clear();
    g.SetTopLeft(2, 60);  // a column right, rows far down: repaint, no scroll
    EXPECT_EQ(g.Log.size(), 1u);
    EXPECT_EQ(g.Log.front().rfind("top-left", 0), 0u);
    g.Log.clear();
    g.SetTopLeft(3, 59);
    EXPECT_EQ(g.Log.front(), "scroll -65,25");
}

// A scroll bar moves its own axis and brings the other one back within its range: with only a
// horizontal bar, a first row left past its maximum when the window grew comes back.
TEST(CustomGrid, AScrollBarKeepsTheOtherAxisInRange) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetScrollBars(fw::TScrollStyle::ssHorizontal);
    g.SetColCount(20);
    g.SetRowCount(20);
    g.SetTopRow(19);
    const int32_t maxRow = g.MaxTopLeft().Row;
    ASSERT_LT(maxRow, 19);
    g.Perform(fw::WM_HSCROLL, fw::SB_LINEDOWN, 0);
    EXPECT_EQ(g.LeftCol(), 2);
    EXPECT_EQ(g.TopRow(), maxRow);
}

// The count hook hears the old counts; when it fails, the counts and the width table are those
// of before.
TEST(CustomGrid, AFailedCountChangeRestoresCountsAndWidths) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetColWidth(1, 30);
    g.Log.clear();
    g.SetColCount(7);
    EXPECT_EQ(g.Log, (std::vector<std::string>{"counts were 5,5"}));
    g.FailCountChange = true;
    EXPECT_THROW(g.SetColCount(9), EInvalidGridOperation);
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(g.ColWidths().Count(), 7);
    EXPECT_EQ(g.GetColWidth(1), 30);
}

TEST(CustomGrid, DraggingALineResizesAndMovesColumns) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boColSizing, TGridOption_gd::boColMoving});
    // The line right of column 1 lies at x = 65 + 64 = 129; grab it 2 pixels off.
    f.driver.ClickAt(g, 127, 10);  // press and release at once: size unchanged
    EXPECT_EQ(g.GetColWidth(1), 64);
    g.MouseDown(fw::mbLeft, {}, 127, 10);
    EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtColSizing);
    EXPECT_TRUE(g.SizingLineShown());
    g.MouseMove({}, 147, 10);
    g.MouseUp(fw::mbLeft, {}, 147, 10);
    EXPECT_EQ(g.GetColWidth(1), 84);
    EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtNormal);
    EXPECT_FALSE(g.SizingLineShown());
    // Move column 1 onto column 3 by its heading.
    g.SetColWidth(1, 64);
    g.MouseDown(fw::mbLeft, {}, 90, 10);
    EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtColMoving);
    g.MouseMove({}, 230, 60);  // over the cells: a move over the heading waits for the timer
    EXPECT_EQ(g.MoveTo(), 3);
    g.MouseUp(fw::mbLeft, {}, 230, 10);
    EXPECT_EQ(g.Moves, 1);
    EXPECT_EQ(g.Current().Col, 3);  // the current column moved with its column
}
TEST(CustomGrid, TheSplitCursorShowsOverASizingLine) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boColSizing, TGridOption_gd::boRowSizing});
    const fw::HCURSOR hsplit = fw::Screen->Cursors(fw::crHSplit), vsplit = fw::Screen->Cursors(fw::crVSplit);
    // The cursor question is answered at the point of the last hit test.
    auto cursorAt = [&](int x, int y) {
        fw::TPoint screen = g.ClientToScreen({x, y});
        g.Perform(fw::WM_NCHITTEST, 0, fw::MakeLParam(screen.X, screen.Y));
        fw::SetCursor(0);
        g.Perform(fw::WM_SETCURSOR, g.Handle(), fw::MakeLParam(fw::HTCLIENT, fw::WM_MOUSEMOVE));
        return fw::SetCursor(0);
    };
    // The line right of column 1 lies at x = 129; the line below row 1 at y = 25 + 24 = 49.
    EXPECT_EQ(cursorAt(127, 10), hsplit);
    EXPECT_EQ(cursorAt(10, 49), vsplit);
    EXPECT_NE(cursorAt(90, 60), hsplit);
    EXPECT_NE(cursorAt(90, 60), vsplit);
    // While a column is being sized the cursor stays, wherever the pointer is.
    g.MouseDown(fw::mbLeft, {}, 127, 10);
    ASSERT_EQ(g.TrackState(), TGridTrackState_gd::gtColSizing);
    EXPECT_EQ(cursorAt(200, 80), hsplit);
    g.MouseUp(fw::mbLeft, {}, 127, 10);
}

TEST(CustomGrid, ChangingACountCollapsesTheSelectionOntoTheCurrentCell) {
    Fixture f;
    TestGrid& g = *f.grid;
    f.Key(fw::VK_DOWN, {fw::ssShift});
    EXPECT_EQ(g.GetSelection(), (TCellRange_gd{1, 1, 1, 2}));
    g.SetColCount(6);
    EXPECT_EQ(g.GetSelection(), (TCellRange_gd{1, 2, 1, 2}));
}

TEST(CustomGrid, AWideSingleColumnKeepsItsRightEdgeAtTheWindowsEdge) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetColCount(1);
    g.SetColWidth(0, 900);
    g.Perform(fw::WM_HSCROLL, fw::SB_BOTTOM, 0);
    EXPECT_EQ(g.HorzPixelOffset(), 900 - g.ClientWidth());
    // A wider window shows more of the column: the offset comes back, no gap opens on the right.
    g.SetBounds(g.Left(), g.Top(), g.Width() + 60, g.Height());
    EXPECT_EQ(g.HorzPixelOffset(), 900 - g.ClientWidth());
}

TEST(CustomGrid, ScrollBarsThatOnlyMadeRoomForEachOtherGo) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(2);
    g.SetRowCount(2);
    ASSERT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_HORZ));
    ASSERT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    const int32_t w = g.ClientWidth(), h = g.ClientHeight();
    // Many rows need the vertical bar, and the columns, which fill the window only without
    // it, the horizontal one too.
    g.SetRowCount(60);
    g.SetColWidth(0, w / 2);
    g.SetColWidth(1, w - 3 - w / 2);
    g.SetRowHeight(0, h / 2);
    g.SetRowHeight(1, h - 3 - h / 2);
    EXPECT_TRUE(fw::IsScrollBarShown(g.Handle(), fw::SB_HORZ));
    EXPECT_TRUE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
    // Two rows that fit the window as soon as neither bar takes room.
    g.SetRowCount(2);
    EXPECT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_HORZ));
    EXPECT_FALSE(fw::IsScrollBarShown(g.Handle(), fw::SB_VERT));
}

TEST(CustomGrid, APressThatDoesNotBringTheFocusDoesNothing) {
    Fixture f;
    TestGrid& g = *f.grid;
    fw::TEdit& edit = f.driver.FocusKeeper(fw::TRect{0, 250, 100, 270});
    int downs = 0;
    g.OnMouseDown = [&downs](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { ++downs; };
    g.MouseDown(fw::mbLeft, {}, 200, 80);
    EXPECT_EQ(g.Current(), (TCellCoord_gd{1, 1}));
    EXPECT_EQ(downs, 0);
    edit.OnExit = nullptr;
    g.MouseDown(fw::mbLeft, {}, 200, 80);
    EXPECT_EQ(g.Current(), g.CellAtPoint(200, 80));
    EXPECT_EQ(downs, 1);
    g.MouseUp(fw::mbLeft, {}, 200, 80);
}

// The base grid's own events: a press on a sizing line reports nothing, a press that selects
// reports itself and clicks on its release, a key that moves the current cell clicks, and the
// second press of a double click fires OnDblClick before OnMouseDown.
TEST(CustomGrid, TheBaseGridsOwnEvents) {
    Fixture f;
    TestGrid& g = *f.grid;
    std::vector<std::string> events;
    g.OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { events.push_back("down"); };
    g.OnMouseUp = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { events.push_back("up"); };
    g.OnClick = [&](fw::TObject*) { events.push_back("click"); };
    g.OnDblClick = [&](fw::TObject*) { events.push_back("dbl"); };
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boColSizing});
    g.MouseDown(fw::mbLeft, {}, 127, 10);
    g.MouseUp(fw::mbLeft, {}, 127, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"up"}));
    events.clear();
    g.MouseDown(fw::mbLeft, {}, 200, 80);
    g.MouseUp(fw::mbLeft, {}, 200, 80);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "up"}));
    events.clear();
    f.Key(fw::VK_RIGHT);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    events.clear();
    g.MouseDown(fw::mbLeft, {fw::ssDouble}, 200, 80);
    EXPECT_EQ(events, (std::vector<std::string>{"dbl", "down"}));
    g.MouseUp(fw::mbLeft, {}, 200, 80);
}

// Through the window's own button messages, a click on a scrolling cell is one OnClick however
// the grid takes it (selecting, dragging a selection, moving the current cell or opening its
// editor); a press that sizes or moves a line, or lands on a fixed cell, is none.
TEST(CustomGrid, EachClickOnACellIsOneClickAndALineDragNone) {
    using O = TGridOption_gd;
    struct Row {
        const char* what;
        TGridOptions_gd add;
        fw::TPoint down, up;
        int clicks;
    } rows[] = {
        {"a cell", {}, {227, 87}, {227, 87}, 1},
        {"a cell while editing", {O::boEditing}, {227, 87}, {227, 87}, 1},
        {"the current cell while editing", {O::boEditing}, {97, 37}, {97, 37}, 1},
        {"a drag over cells", {}, {97, 37}, {227, 62}, 1},
        {"column 1's line", {O::boColSizing}, {129, 10}, {149, 10}, 0},
        {"row 1's line", {O::boRowSizing}, {30, 49}, {30, 59}, 0},
        {"column 1 moved by its heading", {O::boColMoving}, {90, 10}, {230, 60}, 0},
        {"row 1 moved by its fixed cell", {O::boRowMoving}, {30, 37}, {150, 87}, 0},
        {"a fixed cell", {}, {162, 10}, {162, 10}, 0},
    };
    for (const Row& r : rows) {
        Fixture f;
        TestGrid& g = *f.grid;
        g.SetOptions(g.Options() + r.add);
        int clicks = 0;
        g.OnClick = [&clicks](fw::TObject*) { ++clicks; };
        fw::SendMessage(g.Handle(), fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(r.down.X, r.down.Y));
        fw::SendMessage(g.Handle(), fw::WM_MOUSEMOVE, fw::MK_LBUTTON, fw::MakeLParam(r.up.X, r.up.Y));
        fw::SendMessage(g.Handle(), fw::WM_LBUTTONUP, 0, fw::MakeLParam(r.up.X, r.up.Y));
        f.driver.ProcessMessages();
        EXPECT_EQ(clicks, r.clicks) << r.what;
        EXPECT_EQ(g.TrackState(), TGridTrackState_gd::gtNormal) << r.what;
    }
}

// Each scroll code of the vertical bar, sent as the window's message, on 20 rows of 25 pixels
// (lines included) in a window 120 high: rows 1..3 show from the top, the last page starts at 17.
TEST(CustomGrid, EachScrollCodeMovesTheFirstRowItsWay) {
    struct Row {
        const char* what;
        int32_t from;
        int code, pos;
        bool tracking;
        int32_t to;
    } rows[] = {
        {"line down", 1, fw::SB_LINEDOWN, 0, false, 2},
        {"line up", 5, fw::SB_LINEUP, 0, false, 4},
        {"line up at the top", 1, fw::SB_LINEUP, 0, false, 1},
        {"page down to the last full row", 1, fw::SB_PAGEDOWN, 0, false, 3},
        {"page up by what shows above", 10, fw::SB_PAGEUP, 0, false, 8},
        {"top", 5, fw::SB_TOP, 0, false, 1},
        {"bottom", 5, fw::SB_BOTTOM, 0, false, 17},
        {"thumb at the end", 1, fw::SB_THUMBPOSITION, 127, false, 17},
        {"thumb midway", 1, fw::SB_THUMBPOSITION, 64, false, 1 + fw::MulDiv(64, 16, 127)},
        {"thumb dragged without tracking", 1, fw::SB_THUMBTRACK, 64, false, 1},
        {"thumb dragged with tracking", 1, fw::SB_THUMBTRACK, 64, true, 1 + fw::MulDiv(64, 16, 127)},
    };
    for (const Row& r : rows) {
        Fixture f;
        TestGrid& g = *f.grid;
        g.SetScrollBars(fw::TScrollStyle::ssVertical);
        g.SetRowCount(20);
        if (r.tracking) g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boThumbTracking});
        ASSERT_EQ(g.ClientHeight(), 120);
        g.SetTopRow(r.from);
        fw::SendMessage(g.Handle(), fw::WM_VSCROLL, static_cast<fw::WPARAM>(r.code) | (static_cast<fw::WPARAM>(r.pos) << 16), 0);
        EXPECT_EQ(g.TopRow(), r.to) << r.what;
    }
}

// The keys the grid asks the dialog to leave to it follow its options.
TEST(CustomGrid, TheKeysTheGridWantsFollowItsOptions) {
    using O = TGridOption_gd;
    struct Row {
        TGridOptions_gd add;
        fw::LRESULT code;
    } rows[] = {
        {{}, fw::DLGC_WANTARROWS},
        {{O::boTabs}, fw::DLGC_WANTARROWS | fw::DLGC_WANTTAB},
        {{O::boEditing}, fw::DLGC_WANTARROWS | fw::DLGC_WANTCHARS},
        {{O::boTabs, O::boEditing}, fw::DLGC_WANTARROWS | fw::DLGC_WANTTAB | fw::DLGC_WANTCHARS},
        {{O::boRowSelect, O::boTabs, O::boEditing}, fw::DLGC_WANTARROWS},
    };
    for (const Row& r : rows) {
        Fixture f;
        f.grid->SetOptions(f.grid->Options() + r.add);
        EXPECT_EQ(fw::SendMessage(f.grid->Handle(), fw::WM_GETDLGCODE, 0, 0), r.code) << r.add.Bits();
    }
}

// Lines inserted or deleted at a position carry the current row with them; a current row
// inside the deleted run lands on the position; deleting past the lines there is refused.
TEST(CustomGrid, InsertingAndDeletingLinesCarriesTheCurrentRow) {
    struct Row {
        int32_t current, position, amount, rows, row;
    } rows[] = {
        {3, 2, 1, 6, 4},
        {3, 4, 1, 6, 3},
        {3, 2, -2, 3, 2},
        {4, 2, -2, 3, 2},
        {1, 2, -2, 3, 1},
    };
    for (const Row& r : rows) {
        Fixture f;
        TestGrid& g = *f.grid;
        g.SetCurrentCell(1, r.current, true, true);
        g.AdjustLines(r.position, r.amount, true);
        EXPECT_EQ(g.RowCount(), r.rows) << r.position << " " << r.amount;
        EXPECT_EQ(g.Row(), r.row) << r.position << " " << r.amount;
    }
    Fixture f;
    try {
        f.grid->AdjustLines(2, -4, true);
        ADD_FAILURE() << "deleting 4 rows at row 2 of 5";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message, "Too many rows or columns deleted");
    }
    EXPECT_EQ(f.grid->RowCount(), 5);
}

// Lines inserted at a position take the default extent and deleted ones take theirs away;
// the lines before and after the run keep their own extents, moved along with them.
TEST(CustomGrid, InsertingAndDeletingLinesKeepsTheExtentsOfTheLinesAfterThem) {
    struct Row {
        bool rows;
        int32_t position, amount;
        std::vector<int32_t> extents;
    } rows[] = {
        // Rows 24 high by default, row 1 at 30, row 2 at 33, row 4 at 40.
        {true, 2, 2, {24, 30, 24, 24, 33, 24, 40}},
        {true, 0, 1, {24, 24, 30, 33, 24, 40}},
        {true, 5, 1, {24, 30, 33, 24, 40, 24}},
        {true, 1, -2, {24, 24, 40}},
        {true, 3, -1, {24, 30, 33, 40}},
        {true, 4, -1, {24, 30, 33, 24}},
        // Columns 64 wide by default, column 1 at 70, column 2 at 73, column 4 at 90.
        {false, 2, 2, {64, 70, 64, 64, 73, 64, 90}},
        {false, 1, -2, {64, 64, 90}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.rows ? "rows " : "columns ") << r.position << " " << r.amount);
        Fixture f;
        TestGrid& g = *f.grid;
        if (r.rows) {
            g.SetRowHeight(1, 30);
            g.SetRowHeight(2, 33);
            g.SetRowHeight(4, 40);
        } else {
            g.SetColWidth(1, 70);
            g.SetColWidth(2, 73);
            g.SetColWidth(4, 90);
        }
        g.AdjustLines(r.position, r.amount, r.rows);
        std::vector<int32_t> extents;
        const int32_t count = r.rows ? g.RowCount() : g.ColCount();
        for (int32_t i = 0; i < count; ++i) extents.push_back(r.rows ? g.GetRowHeight(i) : g.GetColWidth(i));
        EXPECT_EQ(extents, r.extents);
        EXPECT_EQ((r.rows ? g.RowHeights() : g.ColWidths()).Items(), r.extents);
    }
}

// A selection dragged past the right edge grows one column per tick of the drag timer, never
// past the last column.
TEST(CustomGrid, ASelectionDraggedPastTheEdgeGrowsOneColumnPerTick) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetColCount(8);
    fw::SendMessage(g.Handle(), fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(162, 62));
    ASSERT_EQ(g.TrackState(), TGridTrackState_gd::gtSelecting);
    ASSERT_GT(g.ClientWidth() - 2, g.ComputeLayout().Horz.FullCellsEnd);
    fw::TPoint edge = g.ClientToScreen({g.ClientWidth() - 2, 62});
    fw::SetCursorPos(edge.X, edge.Y);
    for (int32_t expected : {3, 4, 5, 6, 7, 7}) {
        fw::SendMessage(g.Handle(), fw::WM_TIMER, kAutoScrollTimer, 0);
        EXPECT_EQ(g.Anchor().Col, expected);
    }
    EXPECT_EQ(g.Current(), (TCellCoord_gd{2, 2}));
    fw::SendMessage(g.Handle(), fw::WM_LBUTTONUP, 0, fw::MakeLParam(g.ClientWidth() - 2, 62));
}

// Each painted cell hears its state: fixed, inside the selection, and focused while the grid
// has the focus.
TEST(CustomGrid, EachPaintedCellHearsItsState) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetCurrentCell(3, 3, true, true);
    g.SetCurrentCell(2, 2, false, true);
    auto paint = [&] {
        g.States.clear();
        g.Invalidate();
        EXPECT_TRUE(testsupport::Snapshot(g));
    };
    paint();
    EXPECT_EQ((g.States[{0, 0}]), cdFixed);
    EXPECT_EQ((g.States[{2, 0}]), cdFixed);
    EXPECT_EQ((g.States[{2, 2}]), cdSelected | cdFocused);
    EXPECT_EQ((g.States[{3, 3}]), cdSelected);
    EXPECT_EQ((g.States[{1, 1}]), 0);
    fw::TEdit& other = f.driver.FocusKeeper(fw::TRect{0, 250, 100, 270});
    ASSERT_TRUE(other.Focused());
    paint();
    EXPECT_EQ((g.States[{2, 2}]), cdSelected);
    // A selected cell without the focus is filled in the highlight colour.
    auto snap = testsupport::Snapshot(g);
    ASSERT_TRUE(snap);
    EXPECT_EQ(fw::ColorToRGB(snap->PixelColor(160, 60)), fw::ColorToRGB(fw::clHighlight));
}

// While rows are moved a pointer over the fixed cells moves nothing by itself: the timer
// scrolls and follows it step by step.
TEST(CustomGrid, ARowMoveOverTheFixedCellsWaitsForTheTimer) {
    Fixture f;
    TestGrid& g = *f.grid;
    g.SetOptions(g.Options() + TGridOptions_gd{TGridOption_gd::boRowMoving});
    g.SetRowCount(40);
    g.SetTopRow(10);
    g.MouseDown(fw::mbLeft, {}, 10, 60);
    ASSERT_EQ(g.TrackState(), TGridTrackState_gd::gtRowMoving);
    const int32_t from = g.MoveTo();
    g.MouseMove({}, 10, 5);
    EXPECT_EQ(g.TopRow(), 10);
    EXPECT_EQ(g.MoveTo(), from);
    g.MouseUp(fw::mbLeft, {}, 10, 5);
}
}  // namespace custom_grid_test
