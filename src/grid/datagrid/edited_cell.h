#pragma once
// What the teacher put into a grid's current cell: the value being edited, or the cell's own
// value when no edit holds one. The edit handlers of the program's grids read their cell
// through these.
#include <string>

#include "grid/datagrid/data_grid.h"

namespace grid {

TgdVariant EditedCellValue(TgdBaseGrid& g);
std::string EditedCellText(TgdBaseGrid& g);

}  // namespace grid
