#include "grid/datagrid/edited_cell.h"

namespace grid {

TgdVariant EditedCellValue(TgdBaseGrid& g) { return g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value(); }

std::string EditedCellText(TgdBaseGrid& g) { return fw::VarToStr(EditedCellValue(g).Value()); }

}  // namespace grid
