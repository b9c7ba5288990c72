#pragma once
// What the teacher put into a grid's current cell: the value being edited, or the cell's own
// value when no edit holds one. The edit handlers of the program's grids read their cell
// through these. And the one way an owner changes the record its grids show.
#include <functional>
#include <string>
#include <vector>

#include "grid/datagrid/data_grid.h"

namespace grid {

TgdVariant EditedCellValue(TgdBaseGrid& g);
std::string EditedCellText(TgdBaseGrid& g);

// The owner changes the record its grids show (another student, another grade scale) by
// running change: every grid's open edit ends first, its value going to the record it belongs
// to; change runs only when every one ended, and the grids then show the new record's values
// with no edit of the old one left over. False, with change not run, when an edit refused to
// end.
bool ChangeShownRecord(const std::vector<TgdBaseGrid*>& grids, const std::function<void()>& change);

}  // namespace grid
