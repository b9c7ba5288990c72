#pragma once
// A data grid named Grid1 on an offscreen form, for the data grid's tests.
#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"

namespace gridtest {

struct GridOnForm {
    fw::TForm form{nullptr};
    grid::TgdGrid* grid;
    GridOnForm() {
        form.SetBounds(0, 0, 600, 300);
        grid = new grid::TgdGrid(&form);
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 580, 280);
    }
};

}  // namespace gridtest
