#include <gtest/gtest.h>
#include "grid_on_form.h"
using namespace grid;
TEST(ZZProbe, ColsZero) {
    gridtest::ShownGrid s("P", 300, 160, 3, 4);
    TgdGrid& g = *s.grid;
    s.driver.Focus(g);
    s.driver.TypeKeys("a");
    auto& w = g.TextControl().Control();
    printf("vis %d at %d,%d  editing %d shown %d\n", w.Visible(), w.Left(), w.Top(), g.Editing(), g.EditorShown());
    g.SetCols(0);
    s.driver.ProcessMessages();
    printf("vis %d at %d,%d  editing %d shown %d col %d\n", w.Visible(), w.Left(), w.Top(), g.Editing(), g.EditorShown(), g.Col());
    gridtest::ShownGrid s2("Q", 300, 160, 3, 4);
    TgdGrid& h = *s2.grid;
    s2.driver.Focus(h);
    auto& w2 = h.TextControl().Control();
    h.SetCurrentDataRow(3);
    printf("vis %d at %d,%d  editing %d shown %d\n", w2.Visible(), w2.Left(), w2.Top(), h.Editing(), h.EditorShown());
    h.SetRows(0);
    s2.driver.ProcessMessages();
    printf("vis %d at %d,%d  editing %d shown %d row %d\n", w2.Visible(), w2.Left(), w2.Top(), h.Editing(), h.EditorShown(), h.Row());
}
