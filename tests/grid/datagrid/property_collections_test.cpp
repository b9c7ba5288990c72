// The property collections as a stream reads them: column items bound by field name (case
// ignored, settings reset for the load, the column number mapped) or to a scratch column,
// row items that move their row, and cell items that each keep their own cell handle.
#include <gtest/gtest.h>

#include "grid/datagrid/property_collections.h"
#include "grid_on_form.h"

namespace property_collections_test {

using namespace grid;

TEST(PropertyCollections, ColumnItemsBoundByFieldName) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(4);
    g.SetRows(2);
    g.GetCol(3)->SetFieldName("TOTAL");
    g.GetCol(3)->SetColor(fw::clAqua);
    {
        TgdColCollection cols(g);
        cols.SetMode(TgdColCollection::ByFieldName);
        cols.SetLoadMask(1u << pkColor);
        TgdColItem& item = cols.Add();
        item.SetDataCol(1);        // the streamed column number comes first
        item.SetFieldName("Total");
        EXPECT_EQ(g.GetCol(3)->Color(), fw::clNone);  // the load's kinds were reset
        item.Col()->SetColor(fw::clYellow);           // the settings that follow
        EXPECT_EQ(g.LoadedColMap(), (std::vector<int32_t>{3}));
        TgdColItem& lost = cols.Add();
        lost.SetDataCol(2);
        lost.SetFieldName("Nowhere");
        lost.Col()->SetColor(fw::clRed);  // read into the scratch column
        EXPECT_EQ(g.LoadedColMap(), (std::vector<int32_t>{3, 0}));
    }
    EXPECT_EQ(g.GetCol(3)->Color(), fw::clYellow);
    for (int c : {1, 2, 4}) EXPECT_EQ(g.GetCol(c)->Color(), fw::clNone) << c;
}

TEST(PropertyCollections, ColumnItemsBoundByDataColumn) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(2);
    TgdColCollection cols(g);
    TgdColItem& item = cols.Add();
    item.SetDataCol(2);
    item.SetFieldName("Ignored");
    EXPECT_EQ(item.Col(), g.GetCol(2));
    TgdColItem& out = cols.Add();
    out.SetDataCol(9);  // no such column: the scratch one
    EXPECT_NE(out.Col(), nullptr);
    EXPECT_NE(out.Col(), g.GetCol(1));
    EXPECT_NE(out.Col(), g.GetCol(2));
}

TEST(PropertyCollections, RowItemsMoveAndSelectTheirRow) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(2);
    g.SetRows(5);
    TgdRowCollection rows(g);
    TgdRowItem& item = rows.Add();
    item.SetDataRow(2);
    ASSERT_NE(item.Row(), nullptr);
    item.Row()->SetColor(fw::clLime);
    item.SetDisplayRow(4);
    EXPECT_EQ(g.DataToDisplayRow(2), 4);
    EXPECT_EQ(g.RowColor(2), fw::clLime);
    item.SetSelected(true);
    EXPECT_TRUE(item.Selected());
    EXPECT_TRUE(g.RowSelection().IsSelected(4));
}

TEST(PropertyCollections, CellItemsKeepTheirOwnHandlesWhileReading) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    TgdCellCollection cells(g);
    cells.SetReading(true);
    TgdCellItem& a = cells.Add();
    a.SetDataCol(1);
    a.SetDataRow(2);
    TgdCellItem& b = cells.Add();
    b.SetDataCol(3);
    b.SetDataRow(3);
    TgdCell& ca = a.Cell();
    TgdCell& cb = b.Cell();
    EXPECT_NE(&ca, &cb);
    ca.SetColor(fw::clYellow);
    cb.SetColor(fw::clBlue);
    EXPECT_EQ(g.CellColor(1, 2), fw::clYellow);
    EXPECT_EQ(g.CellColor(3, 3), fw::clBlue);
    EXPECT_EQ(&a.Cell(), &ca);
    // Written items share one handle, retargeted by each item.
    TgdCellCollection out(g);
    TgdCellItem& x = out.Add();
    x.SetDataCol(3);
    x.SetDataRow(3);
    TgdCellItem& y = out.Add();
    y.SetDataCol(1);
    y.SetDataRow(2);
    EXPECT_EQ(&x.Cell(), &y.Cell());
    EXPECT_EQ(y.Cell().Color(), fw::clYellow);
    EXPECT_EQ(x.Cell().Color(), fw::clBlue);
}
}  // namespace property_collections_test
