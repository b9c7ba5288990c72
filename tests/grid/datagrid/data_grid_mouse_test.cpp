// The mouse in the data grid: click positions with the down and up cells, the resize zones,
// resizing by dragging, and moving a selected column by dragging its heading.
#include <gtest/gtest.h>

#include <functional>

#include "framework/core/clock.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

namespace data_grid_mouse_test {

using namespace grid;

namespace {

struct Fixture {
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    TgdGrid* grid;
    std::vector<std::vector<int32_t>> clicks;
    int plainClicks = 0;
    Fixture() {
        form.SetBounds(0, 0, 600, 300);
        grid = new TgdGrid(&form);
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 580, 280);
        grid->SetCols(4);
        grid->SetRows(5);
        driver.Show();
        driver.Focus(*grid);
        grid->OnClick = [this](fw::TObject*) { ++plainClicks; };
        grid->OnClickCell = [this](fw::TObject*, int32_t dc, int32_t dr, int32_t uc, int32_t ur, int32_t dp, int32_t up) {
            clicks.push_back({dc, dr, uc, ur, dp, up});
        };
    }
    static fw::LPARAM At(int x, int y) { return static_cast<fw::LPARAM>((y << 16) | (x & 0xFFFF)); }
    fw::TPoint Centre(int32_t col, int32_t row) {
        fw::TRect r = grid->CellBounds(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Down(fw::TPoint p, fw::WPARAM flags = fw::MK_LBUTTON) { grid->Perform(fw::WM_LBUTTONDOWN, flags, At(p.X, p.Y)); }
    void Move(fw::TPoint p) { grid->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, At(p.X, p.Y)); }
    void Up(fw::TPoint p) { grid->Perform(fw::WM_LBUTTONUP, 0, At(p.X, p.Y)); }
    void Drag(fw::TPoint from, fw::TPoint to) {
        Down(from);
        Move(to);
        Up(to);
    }
};

}  // namespace

TEST(DataGridMouse, ClickCellReportsBothCellsAndTheirPositions) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetColSelectMode(TgdColSelectMode::csNone);
    g.SetColMoving(false);
    g.SetRowSelectMode(TgdRowSelectMode::rsNone);
    g.SetRowMoving(false);
    fw::TRect last = g.CellBounds(4, 5);
    struct Case {
        fw::TPoint down, up;
        std::vector<int32_t> reported;
    } cases[] = {
        {f.Centre(2, 3), f.Centre(2, 3), {2, 3, 2, 3, 3, 3}},
        {f.Centre(2, 0), f.Centre(2, 0), {2, 0, 2, 0, 0, 0}},
        {f.Centre(0, 2), f.Centre(0, 2), {0, 2, 0, 2, 1, 1}},
        {f.Centre(0, 0), f.Centre(0, 0), {0, 0, 0, 0, 2, 2}},
        {{last.Left + 5, last.Bottom + 20}, {last.Left + 5, last.Bottom + 20}, {-1, -1, -1, -1, 4, 4}},
        {f.Centre(1, 1), f.Centre(3, 4), {1, 1, 3, 4, 3, 3}},
    };
    for (const Case& c : cases) {
        f.clicks.clear();
        f.plainClicks = 0;
        f.Drag(c.down, c.up);
        ASSERT_EQ(f.clicks.size(), 1u);
        EXPECT_EQ(f.clicks[0], c.reported);
        EXPECT_EQ(f.plainClicks, 1);
    }
    // A click on a heading with column selection selects it and reports the heading.
    g.SetColSelectMode(TgdColSelectMode::csMulti);
    f.clicks.clear();
    f.Drag(f.Centre(3, 0), f.Centre(3, 0));
    EXPECT_TRUE(g.ColSelection().IsSelected(3));
    EXPECT_EQ(f.clicks.at(0), (std::vector<int32_t>{3, 0, 3, 0, 0, 0}));
}

// The second press of a double click fires OnDblClick once and OnDblClickCell with the data
// position, also outside the cells; a resize zone takes it for itself.
TEST(DataGridMouse, ADoubleClickFiresEachEventOnce) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetColSelectMode(TgdColSelectMode::csNone);
    g.SetColMoving(false);
    std::vector<std::string> events;
    g.OnDblClick = [&](fw::TObject*) { events.push_back("dbl"); };
    g.OnDblClickCell = [&](fw::TObject*, int32_t c, int32_t r, int32_t pos) {
        events.push_back("cell " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(pos));
    };
    fw::TRect last = g.CellBounds(4, 5);
    const int32_t edge = g.CellBounds(2, 0).Right - 1;
    struct Case {
        fw::TPoint at;
        std::vector<std::string> events;
    } cases[] = {
        {f.Centre(2, 3), {}},  // the editor the first click opened takes it (the next test)
        {f.Centre(3, 0), {"dbl", "cell 3,0 0"}},
        {f.Centre(0, 2), {"dbl", "cell 0,2 1"}},
        {{last.Left + 5, last.Bottom + 20}, {"dbl", "cell -1,-1 4"}},
        {{edge, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.X) + "," + std::to_string(c.at.Y));
        f.Drag(c.at, c.at);
        events.clear();
        g.Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, Fixture::At(c.at.X, c.at.Y));
        f.Up(c.at);
        EXPECT_EQ(events, c.events);
    }
}

// A double click on the current cell goes to the editor standing over it, which selects its
// whole text; the grid reports no double click and the release no click. Where no editor
// stands (browsing), the cell's double click is the grid's.
TEST(DataGridMouse, ADoubleClickOnTheCurrentCellGoesToItsEditor) {
    for (TgdGridMode mode : {TgdGridMode::gmEdit, TgdGridMode::gmBrowse}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetGridMode(mode);
        g.OnCellLoaded = [](fw::TObject*, int32_t, int32_t, TgdVariant& v) { v = TgdVariant("Hello"); };
        std::vector<std::string> events;
        g.OnDblClick = [&](fw::TObject*) { events.push_back("dbl"); };
        g.OnDblClickCell = [&](fw::TObject*, int32_t c, int32_t r, int32_t pos) {
            events.push_back("cell " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(pos));
        };
        fw::TRect cell = g.CellBounds(2, 3);
        fw::TPoint p{cell.Left + 10, cell.Top + 4};
        f.Drag(p, p);
        TgdGridEditBox& box = g.TextControl().Box();
        ASSERT_EQ(g.TextControl().Visible(), mode == TgdGridMode::gmEdit);
        box.SetSelStartChars(1);
        f.clicks.clear();
        f.plainClicks = 0;
        g.Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, Fixture::At(p.X, p.Y));
        f.Up(p);
        if (mode == TgdGridMode::gmEdit) {
            EXPECT_TRUE(box.WholeTextSelected());
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(f.clicks.empty());
            EXPECT_EQ(f.plainClicks, 0);
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{"dbl", "cell 2,3 3"}));
        }
    }
}

// Fixed data rows stay in view while the rest scrolls, but their cells are cells: a click
// makes one current, scrolled or not, as it does a cell of the scrolling rows.
TEST(DataGridMouse, AClickOnAFixedDataRowMakesItsCellCurrent) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRows(40);
    g.SetFixedRowCount(2);
    g.SetFixedColCount(1);
    g.SetCurrentDataCol(3);
    g.SetCurrentDataRow(10);
    const struct {
        int32_t col, row;
    } cells[] = {{2, 1}, {4, 2}, {3, 5}, {2, 2}};
    for (const auto& c : cells) {
        f.Drag(f.Centre(g.DataToDisplayCol(c.col), g.DataToDisplayRow(c.row)),
               f.Centre(g.DataToDisplayCol(c.col), g.DataToDisplayRow(c.row)));
        EXPECT_EQ(g.CurrentDataCol(), c.col) << c.row;
        EXPECT_EQ(g.CurrentDataRow(), c.row);
    }
    // Scrolled down, the fixed rows still take the click.
    g.SetTopRow(20);
    f.Drag(f.Centre(g.DataToDisplayCol(3), g.DataToDisplayRow(1)), f.Centre(g.DataToDisplayCol(3), g.DataToDisplayRow(1)));
    EXPECT_EQ(g.CurrentDataRow(), 1);
    // A fixed column is still no place for the cursor.
    f.Drag(f.Centre(g.DataToDisplayCol(1), g.DataToDisplayRow(6)), f.Centre(g.DataToDisplayCol(1), g.DataToDisplayRow(6)));
    EXPECT_EQ(g.CurrentDataCol(), 3);
    EXPECT_EQ(g.CurrentDataRow(), 1);
}

TEST(DataGridMouse, APressOnAReadOnlyColumnsCellMovesToItsRowInTheCurrentColumn) {
    const struct {
        const char* name;
        bool skip, columnReadOnly;
        int32_t col;  // data column current after the press on column 3, row 4
    } cases[] = {
        {"skipped read-only column", true, true, 2},
        {"read-only cells not skipped", false, true, 3},
        {"only the cell read-only", true, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetSkipReadOnly(c.skip);
        if (c.columnReadOnly)
            g.GetCol(3)->SetReadOnly(true);
        else
            g.SetCellReadOnly(3, 4, TgdReadOnly::roOn);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(1);
        fw::TPoint p = f.Centre(g.DataToDisplayCol(3), g.DataToDisplayRow(4));
        f.Drag(p, p);
        EXPECT_EQ(g.CurrentDataCol(), c.col);
        EXPECT_EQ(g.CurrentDataRow(), 4);
    }
}

// A drag that goes past the last column or row of a grid ending inside its window reaches
// that last line (the grid is 4 x 5 in a wider and taller window).
TEST(DataGridMouse, ADragPastTheLastLineReachesIt) {
    const struct {
        const char* name;
        uint8_t status;  // what the press starts
        int dx, dy;      // where the pointer goes, beyond the last cell's right and bottom edges
        int32_t selected, right, bottom;  // rows or columns then selected; the cell range
    } cases[] = {
        {"rows, below the last row", msRows, -1, 20, 5, 0, 0},
        {"columns, right of the last column", msCols, 30, -1, 4, 0, 0},
        {"range, right of the last column", msRange, 30, -1, 0, 4, 4},
        {"range, below the last row", msRange, -1, 20, 0, 2, 5},
        {"range, beyond both", msRange, 30, 20, 0, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetRowSelectMode(TgdRowSelectMode::rsMulti);
        g.SetRowMoving(false);
        g.SetColMoving(false);
        fw::TRect start = c.status == msRows ? g.CellBounds(0, 1) : c.status == msCols ? g.CellBounds(1, 0) : g.CellBounds(1, 1);
        fw::TPoint from{c.status == msRange ? start.Left + 1 : (start.Left + start.Right) / 2, (start.Top + start.Bottom) / 2};
        fw::TRect last = g.CellBounds(c.dx < 0 ? 2 : 4, c.dy < 0 ? 4 : 5);
        fw::TPoint to{c.dx < 0 ? (last.Left + last.Right) / 2 : last.Right + c.dx,
                      c.dy < 0 ? (last.Top + last.Bottom) / 2 : last.Bottom + c.dy};
        ASSERT_LT(to.X, g.ClientRect().Width());
        ASSERT_LT(to.Y, g.ClientRect().Height());
        f.Down(from);
        ASSERT_EQ(g.MouseStatus(), c.status);
        f.Move(to);
        f.Up(to);
        if (c.status == msRows) EXPECT_EQ(g.RowSelection().Count(), c.selected);
        if (c.status == msCols) EXPECT_EQ(g.ColSelection().Count(), c.selected);
        if (c.status == msRange) EXPECT_EQ(g.CellRange(), (TCellRange_gd{1, 1, c.right, c.bottom}));
    }
}

// With single-row selection the current row follows a row drag; where the pointer is over no
// row it may hold (the heading, a hidden row, the insert row, a fixed row it may not select)
// it stops on the nearest shown row it may hold on the way back to where the drag began.
TEST(DataGridMouse, ASingleRowDragStopsOnAShownRow) {
    const struct {
        const char* what;
        TgdGridMode mode;
        int32_t rows;
        int32_t hidden;     // a data row hidden before the drag
        int32_t fixedRows;  // fixed data rows (not selectable)
        int32_t scrollTo;   // TopRow before the drag (0: as it is)
        int32_t from;       // the row-bar cell pressed
        int toY;            // where the pointer goes: -1 the heading, 1 below the window
        int32_t row;        // the current row after the drag
    } cases[] = {
        {"into the heading, the first row hidden above", TgdGridMode::gmEdit, 30, 1, 0, 2, 4, -1, 2},
        {"into the heading, over fixed rows", TgdGridMode::gmEdit, 30, 0, 2, 0, 5, -1, 3},
        {"onto the insert row, the last row hidden", TgdGridMode::gmEditInsert, 5, 5, 0, 0, 2, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetRows(c.rows);
        g.SetGridMode(c.mode);
        g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
        g.SetRowMoving(false);
        g.SetScrollSpeed(TgdScrollSpeed::spHigh);
        if (c.fixedRows) g.SetFixedRowCount(c.fixedRows);
        if (c.hidden) g.SetRowVisible(c.hidden, false);
        if (c.scrollTo) g.SetTopRow(c.scrollTo);
        f.Down(f.Centre(0, c.from));
        ASSERT_EQ(g.MouseStatus(), msRows);
        ASSERT_EQ(g.Row(), c.from);
        const fw::TRect heading = g.CellBounds(1, 0);
        const fw::TPoint to{5, c.toY < 0 ? (heading.Top + heading.Bottom) / 2 : g.ClientRect().Height() - 2};
        f.Move(to);
        f.Up(to);
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_TRUE(g.RowVisible(g.CurrentDataRow()));
    }
}

// A list box takes no press on a fixed row it does not select: a drag from there selects no
// rows and leaves the columns that were selected as they were.
TEST(DataGridMouse, AListBoxDragFromARowItDoesNotSelectSelectsNothing) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRows(30);
    g.SetGridMode(TgdGridMode::gmListBox);
    g.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    g.SetSelectFixed(false);
    g.SetFixedRowCount(2);
    g.SelectColRange(2, 3, true);
    ASSERT_EQ(g.GridStatus(), 1);
    f.Down(f.Centre(2, 1));
    f.Move(f.Centre(2, 5));
    f.Up(f.Centre(2, 5));
    EXPECT_EQ(g.RowSelection().Count(), 0);
    EXPECT_EQ(g.ColSelection().Count(), 2);
    EXPECT_EQ(g.GridStatus(), 1);
}

// A row drag held below the window scrolls a row at a time and the selection follows it to
// the last row in view (at the fastest speed, without waiting).
TEST(DataGridMouse, ARowDragBelowTheWindowScrollsAndSelectsOn) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.SetRows(200);
    g.SetRowSelectMode(TgdRowSelectMode::rsMulti);
    g.SetRowMoving(false);
    g.SetScrollSpeed(TgdScrollSpeed::spHigh);
    f.Down(f.Centre(0, 2));
    const int32_t top = g.TopRow();
    const fw::TPoint below{5, g.ClientRect().Height() + 10};
    f.Move(below);
    EXPECT_GT(g.TopRow(), top);
    f.Up(below);
    const int32_t last = g.RowSelection().Last();
    EXPECT_EQ(g.RowSelection().First(), 2);
    EXPECT_EQ(g.RowSelection().Count(), last - 1);
    EXPECT_GT(last, g.TopRow());
    EXPECT_LT(g.CellBounds(0, last).Top, g.ClientRect().Height());
    EXPECT_GE(g.CellBounds(0, last).Bottom, g.ClientRect().Height() - g.DefaultRowHeight());
}

// Only the three pixels at a data cell's left edge start a cell range (in the modes that have
// one); a press anywhere else in the cell makes it current, and a drag from there leaves the
// cells alone: it belongs to the text in the cell's editor.
TEST(DataGridMouse, OnlyACellsLeftEdgeStartsARangeDrag) {
    const struct {
        const char* what;
        TgdGridMode mode;
        int32_t dx;      // press this far right of cell (2, 2)'s left edge
        bool range;      // a range (2, 2)-(3, 4) is selected after the drag to (3, 4)
    } cases[] = {
        {"edit, first pixel", TgdGridMode::gmEdit, 0, true},
        {"edit, third pixel", TgdGridMode::gmEdit, 2, true},
        {"edit, fourth pixel", TgdGridMode::gmEdit, 3, false},
        {"edit, inside the score", TgdGridMode::gmEdit, 30, false},
        {"insert, edge", TgdGridMode::gmEditInsert, 1, true},
        {"browse, edge", TgdGridMode::gmBrowse, 1, true},
        {"browse, inside", TgdGridMode::gmBrowse, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetGridMode(c.mode);
        fw::TRect cell = g.CellBounds(2, 2);
        f.Drag({cell.Left + c.dx, cell.Top + 5}, f.Centre(3, 4));
        EXPECT_EQ(g.MouseStatus(), msNone);
        if (c.range) {
            EXPECT_EQ(g.GridStatus(), 3);
            EXPECT_EQ(g.CellRange(), (TCellRange_gd{2, 2, 3, 4}));
        } else {
            EXPECT_EQ(g.GridStatus(), 0);
            EXPECT_EQ(g.CurrentDataCol(), 2);
            EXPECT_EQ(g.CurrentDataRow(), 2);
        }
    }
}

TEST(DataGridMouse, ResizeZonesAroundTheLastPixel) {
    Fixture f;
    TgdGrid& g = *f.grid;
    fw::TRect heading = g.CellBounds(2, 0);
    int32_t edge = heading.Right - 1;
    // The heading row's own line takes presses from two pixels above the heading's height
    // (15) down, the row bar's line from two pixels left of its width (14) on.
    const int headingEdge = g.HeadingHeight() - 1, barEdge = g.RowBarWidth() - 1;
    struct Case {
        int x, y;
        uint8_t status;
    } cases[] = {
        {edge - 2, 5, msResizeCol}, {edge - 3, 5, msNone}, {edge + 1, 5, msResizeCol}, {edge + 2, 5, msNone},
        {edge, f.Centre(2, 2).Y, msNone},  // inside the data area only with ResizeColsInGrid
        {5, headingEdge - 2, msNone},      {5, headingEdge - 1, msResizeHeading},
        {5, headingEdge + 2, msResizeHeading}, {5, headingEdge + 3, msNone},
        {barEdge - 2, 5, msNone},          {barEdge - 1, 5, msResizeRowBar},
        {barEdge + 1, 5, msResizeRowBar},  {barEdge + 2, 5, msNone},
    };
    for (const Case& c : cases) {
        int32_t line, offset;
        EXPECT_EQ(g.ResizeZoneAt(c.x, c.y, line, offset), c.status) << c.x << "," << c.y;
        // A press there through the window starts that resize, or none.
        std::vector<int32_t> started;
        g.OnMouseStatusChanged = [&](fw::TObject*, int32_t, int32_t n) { started.push_back(n); };
        f.Down({c.x, c.y});
        f.Up({c.x, c.y});
        g.OnMouseStatusChanged = nullptr;
        if (c.status != msNone) {
            ASSERT_FALSE(started.empty()) << c.x << "," << c.y;
            EXPECT_EQ(started.front(), c.status) << c.x << "," << c.y;
        } else {
            for (int32_t s : started) EXPECT_FALSE(s >= msResizeRow && s <= msResizeRowBar) << c.x << "," << c.y;
        }
    }
    int32_t line, offset;
    fw::TRect row = g.CellBounds(0, 2);
    for (int dy : {-2, 2}) EXPECT_EQ(g.ResizeZoneAt(3, row.Bottom - 1 + dy, line, offset), msResizeRow) << dy;
    EXPECT_EQ(g.ResizeZoneAt(3, row.Bottom - 1 + 3, line, offset), msNone);
    g.SetResizeColsInGrid(true);
    EXPECT_EQ(g.ResizeZoneAt(edge, f.Centre(2, 2).Y, line, offset), msResizeCol);
}

TEST(DataGridMouse, DraggingAColumnEdgeResizesIt) {
    Fixture f;
    TgdGrid& g = *f.grid;
    std::vector<int32_t> resized;
    g.OnColResized = [&](fw::TObject*, int32_t c) { resized.push_back(c); };
    fw::TRect heading = g.CellBounds(2, 0);
    int32_t edge = heading.Right - 1;
    f.Drag({edge, 5}, {edge + 20, 5});
    EXPECT_EQ(g.GetCol(2)->Width(), 64 + 20);
    EXPECT_EQ(resized, (std::vector<int32_t>{-1}));  // the event names no column
    // Not narrower than the column's left edge.
    f.Drag({edge + 20, 5}, {heading.Left - 5, 5});
    EXPECT_EQ(g.GetCol(2)->Width(), 84);
    // A double click on the zone gives back the width the program set.
    f.grid->Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, Fixture::At(edge + 20, 5));
    f.Up({edge + 20, 5});
    EXPECT_EQ(g.GetCol(2)->Width(), 64);
    g.GetCol(2)->SetWidth(50);
    fw::TRect now = g.CellBounds(2, 0);
    f.Drag({now.Right - 1, 5}, {now.Right + 30, 5});
    EXPECT_EQ(g.GetCol(2)->Width(), 81);
    f.grid->Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, Fixture::At(now.Right + 30, 5));
    f.Up({now.Right + 30, 5});
    EXPECT_EQ(g.GetCol(2)->Width(), 50);
    // With rcAll every column takes the width, reported once as -1.
    resized.clear();
    g.SetResizeCols(TgdResizeCols::rcAll);
    fw::TRect c3 = g.CellBounds(3, 0);
    f.Drag({c3.Right - 1, 5}, {c3.Right + 9, 5});
    EXPECT_EQ(g.DefaultColWidth(), 74);
    EXPECT_EQ(g.GetCol(1)->Width(), 74);
    EXPECT_EQ(resized, (std::vector<int32_t>{-1}));
}

// The line ends where the button comes up, also when no move reported that point first.
TEST(DataGridMouse, TheReleasePointEndsAResize) {
    struct Case {
        const char* what;
        bool rows;
        int32_t line;   // display column or row whose edge is pressed
        int32_t delta;  // the release lies this far past the press, with no move between
        int32_t after;  // the size then
    } cases[] = {
        {"column wider", false, 2, 10, 74},
        {"column to two pixels", false, 2, -62, 2},
        {"column onto its left edge", false, 2, -63, 64},
        {"every row taller", true, 3, 6, 20},
        {"heading row", true, 0, 4, 19},
        {"row bar", false, 0, 6, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        fw::TRect r = g.CellBounds(c.line, c.line);
        fw::TPoint edge = c.rows ? fw::TPoint{3, r.Bottom - 1} : fw::TPoint{r.Right - 1, 5};
        f.Down(edge);
        ASSERT_NE(g.MouseStatus(), msNone);
        f.Up(c.rows ? fw::TPoint{edge.X, edge.Y + c.delta} : fw::TPoint{edge.X + c.delta, edge.Y});
        const int32_t size = c.rows ? (c.line == 0 ? g.HeadingHeight() : g.DefaultRowHeight())
                                    : (c.line == 0 ? g.RowBarWidth() : g.GetCol(c.line)->Width());
        EXPECT_EQ(size, c.after);
    }
}

// Resizing every column (row) at once scrolls so that the resized one starts where it did,
// as near as whole lines allow.
TEST(DataGridMouse, ResizingEveryLineKeepsTheResizedOneWhereItStarted) {
    struct Case {
        const char* what;
        bool rows;
        int32_t grow;       // pixels the edge is dragged
        int32_t firstAfter; // LeftCol or TopRow afterwards (10 before, line 12 resized)
    } cases[] = {
        {"columns 64 to 100", false, 36, 11},
        {"columns 64 to 70", false, 6, 10},
        {"rows 14 to 30", true, 16, 11},
        {"rows 14 to 60", true, 46, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetCols(30);
        g.SetRows(60);
        g.SetResizeCols(TgdResizeCols::rcAll);
        g.SetResizeRows(TgdResizeRows::rrAll);
        if (c.rows)
            g.SetTopRow(10);
        else
            g.SetLeftCol(10);
        fw::TRect r = g.CellBounds(c.rows ? 0 : 12, c.rows ? 12 : 0);
        fw::TPoint edge = c.rows ? fw::TPoint{3, r.Bottom - 1} : fw::TPoint{r.Right - 1, 5};
        f.Drag(edge, c.rows ? fw::TPoint{edge.X, edge.Y + c.grow} : fw::TPoint{edge.X + c.grow, edge.Y});
        EXPECT_EQ(c.rows ? g.DefaultRowHeight() : g.DefaultColWidth(), (c.rows ? 14 : 64) + c.grow);
        EXPECT_EQ(c.rows ? g.TopRow() : g.LeftCol(), c.firstAfter);
    }
}

// A drag gives a line the user's size; a double click on its zone gives back the size the
// program set last, for every kind of line.
TEST(DataGridMouse, ADoubleClickOnAResizeZoneGivesBackTheProgramsSize) {
    struct Case {
        const char* what;
        bool rows;
        int32_t line;  // display column or row whose edge is dragged
        std::function<void(TgdGrid&)> setUp;
        std::function<int32_t(TgdGrid&)> size;
        int32_t programs;
    };
    const Case cases[] = {
        {"column", false, 2, [](TgdGrid&) {}, [](TgdGrid& g) { return g.GetCol(2)->Width(); }, 64},
        {"row bar", false, 0, [](TgdGrid& g) { g.SetRowBarWidth(20); }, [](TgdGrid& g) { return g.RowBarWidth(); }, 20},
        {"heading row", true, 0, [](TgdGrid& g) { g.SetHeadingHeight(18); }, [](TgdGrid& g) { return g.HeadingHeight(); }, 18},
        {"one row", true, 2, [](TgdGrid& g) { g.SetResizeRows(TgdResizeRows::rrSingle); },
         [](TgdGrid& g) { return g.RowHeight(2); }, 14},
        {"one row with its own height", true, 2,
         [](TgdGrid& g) {
             g.SetResizeRows(TgdResizeRows::rrSingle);
             g.SetRowHeightOf(2, 20);
         },
         [](TgdGrid& g) { return g.RowHeight(2); }, 20},
        {"rrAll", true, 2, [](TgdGrid& g) { g.SetDefaultRowHeight(16); }, [](TgdGrid& g) { return g.DefaultRowHeight(); }, 16},
        {"rcAll", false, 2,
         [](TgdGrid& g) {
             g.SetResizeCols(TgdResizeCols::rcAll);
             g.SetDefaultColWidth(60);
         },
         [](TgdGrid& g) { return g.DefaultColWidth(); }, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        c.setUp(g);
        fw::TRect r = g.CellBounds(c.line, c.line);
        fw::TPoint edge = c.rows ? fw::TPoint{3, r.Bottom - 1} : fw::TPoint{r.Right - 1, 5};
        fw::TPoint dragged = c.rows ? fw::TPoint{edge.X, edge.Y + 12} : fw::TPoint{edge.X + 12, edge.Y};
        f.Drag(edge, dragged);
        EXPECT_EQ(c.size(g), c.programs + 12);
        // The edge where it stands now (lines before it may have grown too).
        r = g.CellBounds(c.line, c.line);
        edge = c.rows ? fw::TPoint{3, r.Bottom - 1} : fw::TPoint{r.Right - 1, 5};
        f.grid->Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, Fixture::At(edge.X, edge.Y));
        EXPECT_EQ(g.MouseStatus(), c.rows ? (c.line == 0 ? msResizeHeading : msResizeRow) : (c.line == 0 ? msResizeRowBar : msResizeCol));
        f.Up(edge);
        EXPECT_EQ(c.size(g), c.programs);
    }
}

// A selected heading drags its column; without column selection any heading does.
TEST(DataGridMouse, DraggingASelectedHeadingMovesTheColumn) {
    for (TgdColSelectMode mode : {TgdColSelectMode::csMulti, TgdColSelectMode::csNone}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetColSelectMode(mode);
        for (int c = 1; c <= 4; ++c) g.GetCol(c)->SetFieldName("F" + std::to_string(c));
        std::vector<int32_t> moved;
        g.OnColMoved = [&](fw::TObject*, int32_t to, int32_t count, bool byUser) { moved = {to, count, byUser ? 1 : 0}; };
        if (mode == TgdColSelectMode::csMulti) {
            f.Drag(f.Centre(2, 0), f.Centre(2, 0));  // selects column 2
            ASSERT_TRUE(g.ColSelection().IsSelected(2));
        }
        f.clicks.clear();
        f.Down(f.Centre(2, 0));
        EXPECT_EQ(g.MouseStatus(), msMoveCols);
        f.Move(f.Centre(4, 0));
        f.Up(f.Centre(4, 0));
        EXPECT_EQ(g.MouseStatus(), msNone);
        EXPECT_EQ(g.ColObject(g.DisplayToDataCol(4))->FieldName(), "F2");
        EXPECT_EQ(moved, (std::vector<int32_t>{4, 1, 1}));
        EXPECT_EQ(g.ColSelection().IsSelected(4), mode == TgdColSelectMode::csMulti);
        EXPECT_EQ(g.CurrentDataCol(), 2);
        EXPECT_TRUE(f.clicks.empty());  // a move is no click
    }
}

// While a move or a resize is dragged its feedback is inverted over the grid: the move's
// insertion marker two pixels across at the target's leading edge (its trailing edge past the
// origin), over the lines shown, never inside the moved block or over fixed lines; the resize
// line along the edge being dragged.
TEST(DataGridMouse, TheDragFeedbackLiesAcrossTheLinesItConcerns) {
    enum Kind { kRows, kCols, kRowResize };
    struct Case {
        const char* what;
        Kind kind;
        int32_t first, last;  // the selected block
        int32_t press, target;
        int32_t cols, fixedRows;
        // The marker's rectangle on the grid (empty: nothing changes).
        std::function<fw::TRect(TgdGrid&)> marker;
    };
    auto gridEnd = [](TgdGrid& g) { return std::min(g.CellBounds(g.Cols(), 1).Right, g.ClientWidth()); };
    auto lastRowEnd = [](TgdGrid& g) { return g.CellBounds(1, g.Rows()).Bottom; };
    const Case cases[] = {
        {"rows down: below the target", kRows, 2, 2, 2, 4, 4, 0,
         [&](TgdGrid& g) {
             int32_t y = g.CellBounds(1, 4).Top + g.GetRowHeight(4);
             return fw::TRect{0, y, gridEnd(g), y + 2};
         }},
        {"rows up: above the target", kRows, 5, 5, 5, 2, 4, 0,
         [&](TgdGrid& g) {
             int32_t y = g.CellBounds(1, 2).Top;
             return fw::TRect{0, y, gridEnd(g), y + 2};
         }},
        {"rows: columns past the window", kRows, 2, 2, 2, 4, 12, 0,
         [&](TgdGrid& g) {
             int32_t y = g.CellBounds(1, 4).Top + g.GetRowHeight(4);
             return fw::TRect{0, y, g.ClientWidth(), y + 2};
         }},
        {"rows: inside the block", kRows, 2, 5, 2, 4, 4, 0, [](TgdGrid&) { return fw::TRect{}; }},
        {"rows: over a fixed row", kRows, 4, 4, 4, 1, 4, 2, [](TgdGrid&) { return fw::TRect{}; }},
        {"columns right: after the target", kCols, 1, 1, 1, 3, 4, 0,
         [&](TgdGrid& g) {
             int32_t x = g.CellBounds(3, 1).Left + g.GetColWidth(3);
             return fw::TRect{x, 0, x + 2, lastRowEnd(g)};
         }},
        {"columns left: before the target", kCols, 4, 4, 4, 2, 4, 0,
         [&](TgdGrid& g) {
             int32_t x = g.CellBounds(2, 1).Left;
             return fw::TRect{x, 0, x + 2, lastRowEnd(g)};
         }},
        {"columns: inside the block", kCols, 1, 3, 1, 2, 4, 0, [](TgdGrid&) { return fw::TRect{}; }},
        {"row resize: a line across", kRowResize, 0, 0, 2, 0, 4, 0,
         [&](TgdGrid& g) {
             int32_t y = g.CellBounds(0, 2).Top + g.GetRowHeight(2) - 1 + 10;
             return fw::TRect{0, y, gridEnd(g), y + 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetCols(c.cols);
        g.SetFixedRowCount(c.fixedRows);
        g.SetRowSelectMode(TgdRowSelectMode::rsMulti);
        if (c.kind == kRows) g.SelectRowRange(c.first, c.last, false, true);
        if (c.kind == kCols) g.SelectColRange(c.first, c.last, true);
        f.driver.ProcessMessages();
        fw::TPoint from, to;
        if (c.kind == kRows) {
            from = {3, f.Centre(0, c.press).Y};
            to = {3, f.Centre(0, c.target).Y};
        } else if (c.kind == kCols) {
            from = {f.Centre(c.press, 0).X, 3};
            to = {f.Centre(c.target, 0).X, 3};
        } else {
            from = {3, g.CellBounds(0, c.press).Top + g.GetRowHeight(c.press) - 1};
            to = {3, from.Y + 10};
        }
        f.Down(from);
        ASSERT_EQ(g.MouseStatus(), c.kind == kRows ? msMoveRows : c.kind == kCols ? msMoveCols : msResizeRow);
        f.Move(to);
        auto dragging = testsupport::Snapshot(g);
        f.driver.PressKey(fw::VK_ESCAPE);
        ASSERT_EQ(g.MouseStatus(), msNone);
        auto still = testsupport::Snapshot(g);
        const fw::TRect want = c.marker(g);
        int changedOutside = 0, unchangedInside = 0;
        for (int y = 0; y < still->Height(); ++y)
            for (int x = 0; x < still->Width(); ++x) {
                uint32_t a = dragging->PixelColor(x, y) & 0xFFFFFF, b = still->PixelColor(x, y) & 0xFFFFFF;
                bool inside = x >= want.Left && x < want.Right && y >= want.Top && y < want.Bottom;
                if (inside && a != (~b & 0xFFFFFF)) ++unchangedInside;
                if (!inside && a != b) ++changedOutside;
            }
        EXPECT_EQ(unchangedInside, 0) << "the marker is inverted over all of its place";
        EXPECT_EQ(changedOutside, 0) << "and nowhere else";
        f.Up(to);
    }
}

// A selected block dragged and dropped on a line of its own stays where it is, unreported and
// with the current cell in place; dropped outside itself it moves and says so.
TEST(DataGridMouse, ABlockDroppedInsideItselfMovesNothing) {
    struct Case {
        const char* what;
        bool rows;
        int32_t dropOn;                // display line the pointer is released over
        std::vector<int32_t> reported;  // OnColMoved / OnRowMoved, empty for none
    } cases[] = {
        {"columns on their own second", false, 3, {}},
        {"columns on their own first", false, 2, {}},
        {"columns before themselves", false, 1, {1, 2, 1}},
        {"columns after themselves", false, 4, {3, 2, 1}},
        {"rows on their own second", true, 3, {}},
        {"rows below themselves", true, 5, {4, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        std::vector<int32_t> reported;
        auto note = [&](fw::TObject*, int32_t to, int32_t count, bool byUser) { reported = {to, count, byUser ? 1 : 0}; };
        g.OnColMoved = note;
        g.OnRowMoved = note;
        auto line = [&](int32_t n) { return c.rows ? f.Centre(0, n) : f.Centre(n, 0); };
        f.Drag(line(2), line(2));
        g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON | fw::MK_SHIFT, Fixture::At(line(3).X, line(3).Y));
        f.Up(line(3));
        const int32_t col = g.Col(), row = g.Row();
        f.Down(line(2));
        ASSERT_EQ(g.MouseStatus(), c.rows ? msMoveRows : msMoveCols);
        f.Move(line(c.dropOn));
        f.Up(line(c.dropOn));
        EXPECT_EQ(reported, c.reported);
        auto at = [&](int32_t pos) { return c.rows ? g.DisplayToDataRow(pos) : g.DisplayToDataCol(pos); };
        if (c.reported.empty()) {
            for (int32_t pos = 1; pos <= 4; ++pos) EXPECT_EQ(at(pos), pos);
            EXPECT_EQ(g.Col(), col);
            EXPECT_EQ(g.Row(), row);
        } else {
            EXPECT_EQ(at(c.reported[0]), 2);
            EXPECT_EQ(at(c.reported[0] + 1), 3);
        }
    }
}

// What a drag draws over the cells: the pixels that differ between two pictures of the grid,
// as the rectangle around them and their number.
namespace {
struct Changed {
    fw::TRect box{0, 0, 0, 0};
    int count = 0;
};
Changed Difference(const fw::TBitmap& a, const fw::TBitmap& b) {
    Changed d;
    d.box = {1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (a.PixelColor(x, y) == b.PixelColor(x, y)) continue;
            ++d.count;
            d.box = {std::min(d.box.Left, x), std::min(d.box.Top, y), std::max(d.box.Right, x + 1),
                     std::max(d.box.Bottom, y + 1)};
        }
    if (!d.count) d.box = {0, 0, 0, 0};
    return d;
}
}  // namespace

// A row move shows a bar two pixels high across the rows' width at the top of the target row
// (below it when the target lies below the moved rows), a column move a bar two pixels wide
// down the columns; nothing while the target lies inside the moved block. A row's resize line
// runs across, a column's down.
TEST(DataGridMouse, MoveMarkersAndResizeLinesLieAlongTheirLines) {
    struct Case {
        const char* what;
        bool rows;
        int32_t first, last;  // the selected block
        int32_t target;
        // the marker as cells: the line whose edge it lies on, and whether after it
        bool drawn, after;
    } cases[] = {
        {"rows dragged down", true, 2, 2, 4, true, true},
        {"rows dragged up", true, 3, 4, 1, true, false},
        {"rows inside their block", true, 2, 3, 3, false, false},
        {"columns dragged right", false, 2, 2, 4, true, true},
        {"columns dragged left", false, 3, 3, 1, true, false},
        {"columns inside their block", false, 2, 3, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        auto line = [&](int32_t n) { return c.rows ? f.Centre(0, n) : f.Centre(n, 0); };
        f.Drag(line(c.first), line(c.first));
        if (c.last != c.first) {
            g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON | fw::MK_SHIFT, Fixture::At(line(c.last).X, line(c.last).Y));
            f.Up(line(c.last));
        }
        f.Down(line(c.first));
        ASSERT_EQ(g.MouseStatus(), c.rows ? msMoveRows : msMoveCols);
        auto pressed = testsupport::Snapshot(g);
        f.Move(line(c.target));
        auto dragged = testsupport::Snapshot(g);
        Changed d = Difference(*pressed, *dragged);
        if (!c.drawn) {
            EXPECT_EQ(d.count, 0);
        } else {
            const fw::TRect cell = g.CellBounds(c.target, c.target);
            const fw::TRect last = g.CellBounds(g.ColCount() - 1, g.RowCount() - 1);
            fw::TRect bar;
            if (c.rows) {
                int32_t y = cell.Top + (c.after ? g.RowHeight(c.target) : 0);
                bar = {0, y, last.Right, y + 2};
            } else {
                int32_t x = cell.Left + (c.after ? g.GetColWidth(c.target) : 0);
                bar = {x, 0, x + 2, last.Bottom};
            }
            EXPECT_EQ(d.box, bar);
            EXPECT_EQ(d.count, bar.Width() * bar.Height()) << "every pixel of the bar is inverted";
        }
        f.Up(line(c.target));
    }
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "row resize" : "column resize");
        Fixture f;
        TgdGrid& g = *f.grid;
        auto before = testsupport::Snapshot(g);
        const fw::TRect cell = g.CellBounds(2, 2);
        const fw::TRect last = g.CellBounds(g.ColCount() - 1, g.RowCount() - 1);
        fw::TPoint edge = rows ? fw::TPoint{3, cell.Bottom - 1} : fw::TPoint{cell.Right - 1, 5};
        f.Down(edge);
        ASSERT_EQ(g.MouseStatus(), rows ? msResizeRow : msResizeCol);
        Changed d = Difference(*before, *testsupport::Snapshot(g));
        fw::TRect expected = rows ? fw::TRect{0, edge.Y, last.Right, edge.Y + 1} : fw::TRect{edge.X, 0, edge.X + 1, last.Bottom};
        EXPECT_EQ(d.box, expected);
        f.Up(edge);
    }
}

// The click that makes a text cell current leaves its text selected whole (typing replaces
// it); a click on the current cell puts the caret where it landed, with no selection, and
// starts the edit where the editor does not always stand over the cell. A pick-list cell takes
// no caret and starts no edit that way.
TEST(DataGridMouse, AClickOnATextCellPutsTheCaretWhereItLanded) {
    struct Case {
        const char* what;
        bool alwaysShowEditor, pickList;
    };
    const Case cases[] = {
        {"editor always standing", true, false},
        {"editor shown on demand", false, false},
        {"pick list, editor shown on demand", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TgdGrid& g = *f.grid;
        g.SetAlwaysShowEditor(c.alwaysShowEditor);
        g.GetCol(2)->SetWidth(150);
        if (c.pickList) {
            g.GetCol(2)->SetButtonType(TgdButtonType::btCombo);
            g.GetCol(2)->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
        }
        g.OnCellLoaded = [](fw::TObject*, int32_t col, int32_t, TgdVariant& v) {
            if (col == 2) v = TgdVariant("Hello world");
        };
        fw::TRect cell = g.CellBounds(2, 3);
        const fw::TPoint right{cell.Left + 100, cell.Top + 4}, left{cell.Left + 4, cell.Top + 4};
        f.Drag(right, right);
        ASSERT_EQ(g.CurrentDataCol(), 2);
        ASSERT_EQ(g.CurrentDataRow(), 3);
        TgdGridEditBox& box = g.TextControl().Box();
        EXPECT_EQ(g.Editing(), c.alwaysShowEditor);
        EXPECT_EQ(g.TextControl().Visible(), c.alwaysShowEditor);
        if (c.alwaysShowEditor) {
            EXPECT_EQ(box.Text(), "Hello world");
            EXPECT_EQ(box.SelStart(), 0);
            EXPECT_EQ(box.SelLength(), 11);
        }
        f.Drag(right, right);
        if (c.pickList) {
            EXPECT_FALSE(g.Editing());
            EXPECT_FALSE(g.TextControl().Visible());
            continue;
        }
        EXPECT_TRUE(g.Editing());
        ASSERT_TRUE(g.TextControl().Visible());
        EXPECT_EQ(box.Text(), "Hello world");
        EXPECT_EQ(box.SelLength(), 0);
        EXPECT_EQ(box.CaretPos(), 11);  // right of the text: its end
        f.Drag(left, left);
        EXPECT_EQ(box.CaretPos(), 0);
        EXPECT_EQ(box.SelLength(), 0);
    }
}

// A value the program writes into the current cell shows in its open editor at once.
TEST(DataGridMouse, AValueWrittenToTheCurrentCellReachesItsOpenEditor) {
    Fixture f;
    TgdGrid& g = *f.grid;
    std::string text = "Hello";
    g.OnCellLoaded = [&text](fw::TObject*, int32_t c, int32_t, TgdVariant& v) {
        if (c == 2) v = TgdVariant(text);
    };
    f.Drag(f.Centre(2, 3), f.Centre(2, 3));
    ASSERT_TRUE(g.TextControl().Visible());
    TgdGridEditBox& box = g.TextControl().Box();
    ASSERT_EQ(box.Text(), "Hello");
    text = "World";
    g.SetCellValue(2, 3, TgdVariant(text));
    EXPECT_EQ(box.Text(), "World");
    // A cell beside it leaves the editor as it is.
    g.SetCellValue(2, 4, TgdVariant(std::string("Other")));
    EXPECT_EQ(box.Text(), "World");
}

TEST(DataGridMouse, EscapeDropsAResizeAndOtherKeysWait) {
    Fixture f;
    TgdGrid& g = *f.grid;
    fw::TRect heading = g.CellBounds(2, 0);
    int32_t edge = heading.Right - 1;
    f.Down({edge, 5});
    f.Move({edge + 30, 5});
    ASSERT_EQ(g.MouseStatus(), msResizeCol);
    f.driver.PressKey(fw::VK_RIGHT);
    EXPECT_EQ(g.MouseStatus(), msResizeCol);  // other keys do nothing meanwhile
    EXPECT_EQ(g.CurrentDataCol(), 1);
    f.driver.PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(g.MouseStatus(), msNone);
    f.clicks.clear();
    f.Up({edge + 30, 5});
    EXPECT_EQ(g.GetCol(2)->Width(), 64);
    EXPECT_TRUE(f.clicks.empty());
}

TEST(DataGridMouse, ASecondPressOnTheOpenedEditorIsADoubleClick) {
    fw::TFakeClock clock(0.0, 10000);
    fw::SetClock(&clock);
    {
        Fixture f;
        TgdGrid& g = *f.grid;
        g.OnCellLoaded = [](fw::TObject*, int32_t c, int32_t, TgdVariant& v) {
            if (c == 2) v = TgdVariant("Hello");
        };
        fw::TRect cell = g.CellBounds(2, 3);
        fw::TPoint p{cell.Left + 10, cell.Top + 4};
        f.Drag(p, p);
        TgdGridControl& editor = g.TextControl().Control();
        ASSERT_TRUE(editor.Visible());
        clock.Advance(100);
        fw::LPARAM local = Fixture::At(p.X - editor.Left(), p.Y - editor.Top());
        editor.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, local);
        editor.Perform(fw::WM_LBUTTONUP, 0, local);
        EXPECT_TRUE(g.TextControl().Box().WholeTextSelected());
    }
    fw::SetClock(nullptr);
}
TEST(DataGridMouse, APressThatDoesNotBringTheFocusOnlyReportsItself) {
    Fixture f;
    TgdGrid& g = *f.grid;
    f.driver.FocusKeeper(fw::TRect{0, 285, 100, 299});
    int downs = 0;
    g.OnMouseDown = [&downs](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { ++downs; };
    f.Down(f.Centre(3, 4));
    f.Up(f.Centre(3, 4));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(g.CurrentDataCol(), 1);
    EXPECT_EQ(g.CurrentDataRow(), 1);
    EXPECT_TRUE(f.clicks.empty());
    // Without the check the press goes on to the cell.
    g.SetCheckMouseFocus(false);
    f.Down(f.Centre(3, 4));
    f.Up(f.Centre(3, 4));
    EXPECT_EQ(g.CurrentDataCol(), 3);
    EXPECT_EQ(g.CurrentDataRow(), 4);
}
}  // namespace data_grid_mouse_test
