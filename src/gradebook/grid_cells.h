#pragma once
// What the teacher put into the current cell of a page grid: the text being edited (or the
// cell's value), and whether a check box cell is ticked. Every page's edit handler reads
// its cell through these.
#include <string>

namespace grid {
class TgdBaseGrid;
}

namespace gradebook {

std::string EditedCellText(grid::TgdBaseGrid& g);
bool EditedCellChecked(grid::TgdBaseGrid& g);

}  // namespace gradebook
