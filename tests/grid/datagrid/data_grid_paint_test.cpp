// Painting a data grid whose values come from its owner through OnCellLoaded: headings, the
// current-row arrow, check boxes, wrapped text, the order of the load events, exact
// invalidation of a cell, a row and a band, the grid's colour beyond the cells, and a
// wrong-typed value that paints empty and is reported once.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

namespace data_grid_paint_test {

using namespace grid;

namespace {

struct Sheet {
    fw::TForm form{nullptr};
    TgdGrid* grid;
    std::vector<std::string> log;
    testsupport::FormDriver driver{form};
    Sheet(int cols, int rows) {
        form.SetBounds(0, 0, 700, 500);
        grid = new TgdGrid(&form);
        grid->SetName("Sheet");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 680, 480);
        grid->SetCols(cols);
        grid->SetRows(rows);
        grid->OnRowLoaded = [this](fw::TObject*, int32_t r) { log.push_back("row " + std::to_string(r)); };
        driver.Show();
        driver.ProcessMessages();
    }
};

}  // namespace

TEST(DataGridPaint, AGradeSheetFedByOnCellLoaded) {
    Sheet s(12, 30);
    TgdGrid& g = *s.grid;
    g.GetCol(1)->SetHeading("&Student");
    g.GetCol(1)->SetWidth(120);
    g.GetCol(2)->SetHeading("Present");
    g.GetCol(2)->SetControlType(TgdControlType::ctCheck);
    g.GetCol(3)->SetHeading("Comment");
    g.GetCol(3)->SetWidth(90);
    g.GetCol(3)->SetWordWrap(TgdWordWrap::wwOn);
    g.SetRowHeightOf(2, 30);
    g.GetCol(4)->SetHeading("Score");
    g.GetCol(4)->SetHorzAlignment(TgdHorzAlignment::htaRight);
    g.OnCellLoaded = [&](fw::TObject*, int32_t col, int32_t row, TgdVariant& v) {
        s.log.push_back("cell " + std::to_string(col) + "," + std::to_string(row));
        switch (col) {
            case 1: v = TgdVariant("Student " + std::to_string(row)); break;
            case 2: if (row != 3) v = TgdVariant(row % 2); break;  // row 3 stays empty: grayed
            case 3: if (row == 2) v = TgdVariant("a long comment that wraps"); break;
            case 4: v = TgdVariant(std::to_string(row * 7)); break;
            default: break;
        }
    };
    s.driver.ProcessMessages();
    s.log.clear();
    g.Invalidate();
    auto snap = testsupport::Snapshot(g);
    ASSERT_TRUE(snap);
    testsupport::SaveSnapshot(g, testsupport::SnapshotFolder() + "grid_sheet.png");
    // One OnRowLoaded per row, then that row's cells left to right, rows in order.
    ASSERT_GE(s.log.size(), 13u);
    int expectRow = 0, expectCol = 0;
    for (const auto& e : s.log) {
        if (e.rfind("row ", 0) == 0) {
            EXPECT_EQ(e, "row " + std::to_string(++expectRow));
            expectCol = 0;
        } else {
            EXPECT_EQ(e, "cell " + std::to_string(++expectCol) + "," + std::to_string(expectRow));
        }
    }
    int rowEvents = 0;
    for (const auto& e : s.log)
        if (e.rfind("row ", 0) == 0) ++rowEvents;
    int shownRows = 0;
    for (int r = 1; r <= 30; ++r)
        if (!g.CellBounds(1, r).IsEmpty()) ++shownRows;
    EXPECT_EQ(rowEvents, shownRows);
    // Heading: the heading colour with dark text; row bar of the current row shows the arrow.
    fw::TRect head = g.CellBounds(1, 0);
    int dark = 0;
    for (int y = head.Top; y < head.Bottom - 1; ++y)
        for (int x = head.Left + 1; x < head.Right - 1; ++x)
            if ((snap->PixelColor(x, y) & 0xFF) < 0x60) ++dark;
    EXPECT_GT(dark, 10);
    fw::TRect bar = g.CellBounds(0, 1);
    int black = 0;
    for (int y = bar.Top; y < bar.Bottom - 1; ++y)
        for (int x = bar.Left; x < bar.Right - 1; ++x)
            if (snap->PixelColor(x, y) == 0) ++black;
    EXPECT_GE(black, 8);
    fw::TRect other = g.CellBounds(0, 2);
    int blackOther = 0;
    for (int y = other.Top; y < other.Bottom - 2; ++y)
        for (int x = other.Left + 1; x < other.Right - 2; ++x)
            if (snap->PixelColor(x, y) == 0) ++blackOther;
    EXPECT_EQ(blackOther, 0);
    // The empty check value paints grayed: the middle of the box is light grey.
    fw::TRect check = g.CellBounds(2, 3);
    EXPECT_EQ(snap->PixelColor(check.Left + check.Width() / 2 + 4, check.Top + check.Height() / 2 + 4) & 0xFFFFFF,
              0xC0C0C0);
    // The wrapped comment uses more than one line: ink in its lower half.
    fw::TRect wrap = g.CellBounds(3, 2);
    int lowerInk = 0;
    for (int y = wrap.Top + 16; y < wrap.Bottom - 1; ++y)
        for (int x = wrap.Left; x < wrap.Right - 1; ++x)
            if ((snap->PixelColor(x, y) & 0xFF) < 0x80) ++lowerInk;
    EXPECT_GT(lowerInk, 5);

    // Invalidating one cell reloads only that cell.
    s.log.clear();
    g.InvalidateCell(g.DataToDisplayCol(4), g.DataToDisplayRow(5));
    g.PaintBuffer();
    EXPECT_EQ(s.log, (std::vector<std::string>{"row 5", "cell 4,5"}));
}

// What each invalidation repaints, seen through the cells loaded by the next paint: a row's
// shown cells; from a column's left edge to the window's right edge; nothing for a column
// outside the data or right of the window; everything for one at or left of the left column.
TEST(DataGridPaint, EachInvalidationRepaintsItsBand) {
    using Cells = std::set<std::pair<int, int>>;
    auto columns = [](int first, int last) {
        Cells out;
        for (int r = 1; r <= 3; ++r)
            for (int c = first; c <= last; ++c) out.insert({c, r});
        return out;
    };
    struct Case {
        const char* name;
        int32_t leftCol;
        std::function<void(TgdGrid&)> invalidate;
        Cells loaded;
    };
    const Case cases[] = {
        {"a row", 1, [](TgdGrid& g) { g.InvalidateRow(2); }, {{1, 2}, {2, 2}, {3, 2}}},
        {"from column 2", 1, [](TgdGrid& g) { g.InvalidateFromDataCol(2); }, columns(2, 3)},
        {"no data column", 1, [](TgdGrid& g) { g.InvalidateFromDataCol(0); }, {}},
        {"past the last column", 1, [](TgdGrid& g) { g.InvalidateFromDataCol(11); }, {}},
        {"right of the window", 1, [](TgdGrid& g) { g.InvalidateFromDataCol(8); }, {}},
        {"left of the left column", 3, [](TgdGrid& g) { g.InvalidateFromDataCol(2); }, columns(3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s(10, 3);
        TgdGrid& g = *s.grid;
        g.SetScrollBars(fw::TScrollStyle::ssNone);
        g.SetClientWidth(200);
        g.SetLeftCol(c.leftCol);
        ASSERT_EQ(g.LeftCol(), c.leftCol);
        g.PaintBuffer();
        Cells loaded;
        g.OnCellLoaded = [&](fw::TObject*, int32_t col, int32_t row, TgdVariant&) { loaded.insert({col, row}); };
        c.invalidate(g);
        g.PaintBuffer();
        EXPECT_EQ(loaded, c.loaded);
    }
}

// A row's (column's) repaint reaches its cells in the fixed data columns (rows) also while the
// row bar (heading) is hidden, and only the shown part of the scrolling area.
TEST(DataGridPaint, ALineRepaintsItsFixedCellsWithTheRowBarOrHeadingHidden) {
    using Cells = std::set<std::pair<int, int>>;
    struct Case {
        const char* name;
        bool row;
        Cells loaded;
    };
    const Case cases[] = {
        {"row 2", true, {{1, 2}, {4, 2}, {5, 2}, {6, 2}}},
        {"column 2", false, {{2, 1}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s(10, 10);
        TgdGrid& g = *s.grid;
        g.SetScrollBars(fw::TScrollStyle::ssNone);
        g.SetClientWidth(220);
        g.SetClientHeight(60);
        if (c.row) {
            g.SetRowBarOn(false);
            g.SetFixedColCount(1);
            g.SetLeftCol(4);
            ASSERT_EQ(g.LeftCol(), 4);
        } else {
            g.SetHeadingOn(false);
            g.SetFixedRowCount(1);
            g.SetTopRow(4);
            ASSERT_EQ(g.TopRow(), 4);
        }
        g.PaintBuffer();
        Cells loaded;
        g.OnCellLoaded = [&](fw::TObject*, int32_t col, int32_t row, TgdVariant&) { loaded.insert({col, row}); };
        if (c.row)
            g.InvalidateRow(2);
        else
            g.InvalidateCol(2);
        g.PaintBuffer();
        EXPECT_EQ(loaded, c.loaded);
    }
}

// Right of the last column, from the top down to the last row, and below the last row across
// the whole width, the grid shows its own colour.
TEST(DataGridPaint, BeyondTheCellsTheGridShowsItsColour) {
    Sheet s(2, 2);
    TgdGrid& g = *s.grid;
    g.SetColor(0x123456);
    g.Invalidate();
    g.PaintBuffer();
    const fw::TRect client = g.ClientRect();
    const fw::TRect last = g.CellBounds(2, 2);
    ASSERT_LT(last.Right, client.Right - 2);
    ASSERT_LT(last.Bottom, client.Bottom - 2);
    auto px = [&](int x, int y) { return g.BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF; };
    EXPECT_EQ(px(client.Right - 2, 5), 0x123456u);          // beside the heading
    EXPECT_EQ(px(last.Right + 1, last.Bottom - 2), 0x123456u);
    EXPECT_EQ(px(5, client.Bottom - 2), 0x123456u);          // below the row bar
}

TEST(DataGridPaint, AWrongTypedValuePaintsEmptyAndIsReportedOnce) {
    Sheet s(3, 4);
    TgdGrid& g = *s.grid;
    g.OnCellLoaded = [](fw::TObject*, int32_t col, int32_t, TgdVariant& v) {
        if (col == 2) v = TgdVariant(5);  // a number for a text column
    };
    std::vector<std::string> reported;
    fw::EnsureApplication()->OnException = [&](fw::TObject*, const std::exception& e) { reported.push_back(e.what()); };
    testsupport::Snapshot(g);
    g.Invalidate();
    testsupport::Snapshot(g);
    fw::EnsureApplication()->OnException = nullptr;
    EXPECT_EQ(reported, (std::vector<std::string>{"Sheet: Invalid cell value. A text column requires a value of type string"}));
    EXPECT_EQ(TgdBaseGrid::CellValueError(TgdControlType::ctPicture, TgdVariant("name")), "");
    EXPECT_EQ(TgdBaseGrid::CellValueError(TgdControlType::ctCheck, TgdVariant(fw::Variant(1.5))),
              "Invalid cell value. A checkbox column requires a value of type TCheckBoxState or string");
    EXPECT_EQ(TgdBaseGrid::CellValueError(TgdControlType::ctPicture, TgdVariant(3)),
              "Invalid cell value. A picture column requires a value of type TBitmap or string");
}
}  // namespace data_grid_paint_test
