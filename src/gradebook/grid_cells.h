#pragma once
// What the teacher put into the current cell of a page grid: the text being edited (or the
// cell's value), and whether a check box cell is ticked. Every page's edit handler reads
// its cell through these. And the paint lock a page holds while it sets up every cell.
#include <string>

#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"

namespace gradebook {

using grid::EditedCellText;
bool EditedCellChecked(grid::TgdBaseGrid& g);
// A check-box cell whose edit stored another state than the box shows (a tick without maximum
// points stores "0") takes the stored state, written by the program into the current cell.
void ShowStoredCheck(grid::TgdBaseGrid& g, bool stored);

// Holds the grid's paint lock while it lives: a page that sets up every cell of its grid
// repaints once at the end instead of invalidating cell by cell.
class TGridPaintLock {
public:
    explicit TGridPaintLock(grid::TgdBaseGrid& g) : grid_(g) { grid_.SetPaintLock(true); }
    ~TGridPaintLock() { grid_.SetPaintLock(false); }
    TGridPaintLock(const TGridPaintLock&) = delete;
    TGridPaintLock& operator=(const TGridPaintLock&) = delete;

private:
    grid::TgdBaseGrid& grid_;
};

}  // namespace gradebook
