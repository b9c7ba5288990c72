// The grid of the lesson forms dialog as the dialog sets it up: it shows the chosen form's
// captions from the dialog (nothing kept in the grid), has no masks or pictures, and is one
// column under its heading with a row for each caption and one for a new caption.
#include <gtest/gtest.h>

#include "grid/datagrid/data_grid.h"
#include "planner_windows_fixture.h"

namespace lessons_window_grids_test {

TEST(LessonWindowGrids, FormCaptionsGrid) {
    plannertest::PlannerWindows w;
    w.forms->BackupForms();
    w.forms->ShowForms();
    grid::TgdGrid& g = *w.forms->gdGrid1;
    EXPECT_FALSE(g.StoreData());
    EXPECT_EQ(g.MaskDefs(), nullptr);
    EXPECT_EQ(g.ImageList(), nullptr);
    ASSERT_EQ(g.Cols(), 1);
    EXPECT_EQ(g.GetCol(1)->Heading(), "Enter Description Name");
    EXPECT_EQ(g.Rows(), static_cast<int>(w.Forms()[0].captions.size()) + 1);
    EXPECT_FALSE(g.IsCellReadOnly(1, g.Rows()));
}

}  // namespace lessons_window_grids_test
