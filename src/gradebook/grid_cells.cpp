#include "gradebook/grid_cells.h"

#include "grid/datagrid/data_grid.h"

namespace gradebook {

std::string EditedCellText(grid::TgdBaseGrid& g) {
    const grid::TgdVariant& v = g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value();
    return fw::VarToStr(v.Value());
}

bool EditedCellChecked(grid::TgdBaseGrid& g) {
    const grid::TgdVariant v = g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value();
    if (v.IsEmpty() || v.IsNull()) return false;
    if (v.IsText()) {
        const std::string t = fw::VarToStr(v.Value());
        return !t.empty() && t != "0";
    }
    return fw::VarToStr(v.Value()) != "0";
}

}  // namespace gradebook
