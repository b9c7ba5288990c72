#include <gtest/gtest.h>
#include "grid_on_form.h"
using namespace grid;
TEST(ZZProbe, HideCurrentInsert) {
    gridtest::ShownGrid s("P", 300, 160, 3, 2);
    TgdGrid& g = *s.grid;
    s.driver.Focus(g);
    g.SetFixedRowCount(3);
    g.SetGridMode(TgdGridMode::gmEditInsert);
    g.SetCurrentDataRow(2);
    printf("row %d fixedrows %d rowcount %d col %d\n", g.Row(), g.FixedRows(), g.RowCount(), g.Col());
    g.SetRowVisible(2, false);
    printf("row %d data %d h1 %d\n", g.Row(), g.CurrentDataRow(), g.GetRowHeight(1));
}
