#include "gradebook/grid_cells.h"


namespace gradebook {

bool EditedCellChecked(grid::TgdBaseGrid& g) {
    const grid::TgdVariant v = grid::EditedCellValue(g);
    if (v.IsEmpty() || v.IsNull()) return false;
    if (v.IsText()) {
        const std::string t = fw::VarToStr(v.Value());
        return !t.empty() && t != "0";
    }
    return fw::VarToStr(v.Value()) != "0";
}

void ShowStoredCheck(grid::TgdBaseGrid& g, bool stored) {
    if (EditedCellChecked(g) == stored) return;
    if (g.CurrentCell().SetValue(grid::TgdVariant(static_cast<int32_t>(stored ? 1 : 0)))) g.RefreshEditor(true);
}

}  // namespace gradebook
