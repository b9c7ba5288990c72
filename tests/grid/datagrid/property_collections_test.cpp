// The property collections as a stream reads them: column items bound by field name (case
// ignored, settings reset for the load, the column number mapped) or to a scratch column,
// row items that move their row, cell items that each keep their own cell handle, and a cell
// handle taking another cell's settings.
#include <gtest/gtest.h>

#include "grid/datagrid/combo_grid.h"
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
// A cell handle takes another cell's settings, also from another grid: every setting, its own
// combo settings as a copy, and its font only when it has one of its own (else the target goes
// back to its parent's font). Anything but a cell handle is refused.
TEST(PropertyCollections, ACellHandleTakesAnotherCellsSettings) {
    gridtest::GridOnForm fa, fb;
    TgdGrid& a = *fa.grid;
    TgdGrid& b = *fb.grid;
    for (TgdGrid* g : {&a, &b}) {
        g->SetCols(3);
        g->SetRows(3);
    }
    a.SetCellColor(1, 1, fw::clRed);
    a.SetCellIs3D(1, 1, true);
    a.SetCellControlType(1, 1, TgdControlType::ctCheck);
    a.SetCellHorzAlignment(1, 1, TgdHorzAlignment::htaCenter);
    a.SetCellMaskName(1, 1, "Time");
    a.SetCellSpinIncrement(1, 1, 2.5);
    a.SetCellStretchPicture(1, 1, TgdDrawOption::dopOff);
    a.SetCellReadOnly(1, 1, TgdReadOnly::roOff);
    fw::TFont big;
    big.SetSize(16);
    a.SetCellFont(1, 1, &big);
    a.SetCellButtonType(1, 1, TgdButtonType::btCombo);
    a.CellCombo(1, 1)->SetDropDownRows(9);
    // The target cell had a font of its own, which a source without one takes away.
    b.SetCellFont(2, 2, &big);
    b.SetCellFont(3, 3, &big);

    TgdCell from(a, 1, 1), to(b, 2, 2);
    to.Assign(from);
    EXPECT_EQ(b.CellColor(2, 2), fw::clRed);
    EXPECT_TRUE(b.CellIs3D(2, 2));
    EXPECT_EQ(b.CellControlType(2, 2), TgdControlType::ctCheck);
    EXPECT_EQ(b.CellHorzAlignment(2, 2), TgdHorzAlignment::htaCenter);
    EXPECT_EQ(b.CellMaskName(2, 2), "Time");
    EXPECT_EQ(b.CellSpinIncrement(2, 2), 2.5);
    EXPECT_EQ(b.CellStretchPicture(2, 2), TgdDrawOption::dopOff);
    EXPECT_EQ(b.CellReadOnly(2, 2), TgdReadOnly::roOff);
    EXPECT_EQ(b.CellButtonType(2, 2), TgdButtonType::btCombo);
    EXPECT_FALSE(b.CellParentCombo(2, 2));
    TgdCombo* combo = b.CellCombo(2, 2);
    EXPECT_NE(combo, a.CellCombo(1, 1));
    EXPECT_EQ(combo->DropDownRows(), 9);
    EXPECT_FALSE(b.CellParentFont(2, 2));
    ASSERT_NE(b.CellFont(2, 2), nullptr);
    EXPECT_EQ(b.CellFont(2, 2)->Size(), 16);
    EXPECT_NE(b.CellFont(2, 2), a.CellFont(1, 1));

    TgdCell plain(a, 3, 3), withFont(b, 3, 3);
    withFont.Assign(plain);
    EXPECT_TRUE(b.CellParentFont(3, 3));
    EXPECT_EQ(b.CellFont(3, 3), nullptr);
    EXPECT_EQ(b.CellProps().Find(3, 3), nullptr);

    fw::TFont notACell;
    EXPECT_THROW(to.Assign(notACell), fw::Exception);
    EXPECT_EQ(b.CellColor(2, 2), fw::clRed);
}
}  // namespace property_collections_test
