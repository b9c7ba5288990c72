#pragma once
// A data grid named Grid1 on an offscreen form, for the data grid's tests.
#include <string>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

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

// A named grid of cols x rows filling a form that is shown, with a driver for input.
struct ShownGrid {
    fw::TForm form{nullptr};
    grid::TgdGrid* grid;
    testsupport::FormDriver driver{form};
    ShownGrid(const std::string& name, int width, int height, int cols, int rows) {
        form.SetBounds(0, 0, width + 20, height + 20);
        grid = new grid::TgdGrid(&form);
        grid->SetName(name);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, width, height);
        grid->SetCols(cols);
        grid->SetRows(rows);
        driver.Show();
        driver.ProcessMessages();
    }
};

}  // namespace gridtest
