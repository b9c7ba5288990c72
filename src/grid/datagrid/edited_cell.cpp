#include "grid/datagrid/edited_cell.h"

namespace grid {

TgdVariant EditedCellValue(TgdBaseGrid& g) { return g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value(); }

std::string EditedCellText(TgdBaseGrid& g) { return fw::VarToStr(EditedCellValue(g).Value()); }

bool ChangeShownRecord(const std::vector<TgdBaseGrid*>& grids, const std::function<void()>& change) {
    for (TgdBaseGrid* g : grids)
        if (g && !g->EndEditsBeforeRecordChange()) return false;
    try {
        change();
    } catch (...) {
        // Whatever part of the change was made, the grids show the owner's values as they are.
        for (TgdBaseGrid* g : grids)
            if (g) g->RecordChanged();
        throw;
    }
    for (TgdBaseGrid* g : grids)
        if (g) g->RecordChanged();
    return true;
}

}  // namespace grid
