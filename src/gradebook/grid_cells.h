#pragma once
// What the teacher put into the current cell of a page grid: the text being edited (or the
// cell's value), and whether a check box cell is ticked. Every page's edit handler reads
// its cell through these.
#include <string>

#include "grid/datagrid/edited_cell.h"

namespace gradebook {

using grid::EditedCellText;
bool EditedCellChecked(grid::TgdBaseGrid& g);

}  // namespace gradebook
