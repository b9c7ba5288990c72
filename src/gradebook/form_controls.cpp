// Grid helpers of the gradebook's windows.
#include "gradebook/form_controls.h"

namespace gradebook {

void SetupAnsweredGrid(grid::TgdGrid& g) {
    g.SetStoreData(false);
    g.SetRowBarOn(false);
    g.SetColMoving(false);
    g.SetRowMoving(false);
    g.SetRowSelectMode(grid::TgdRowSelectMode::rsSingle);
    g.SetColSelectMode(grid::TgdColSelectMode::csNone);
}

std::string EditedCellText(grid::TgdBaseGrid& g) {
    const grid::TgdVariant& v = g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value();
    return fw::VarToStr(v.Value());
}

bool EditedCellChecked(grid::TgdBaseGrid& g) {
    const grid::TgdVariant v = g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value();
    if (v.IsEmpty() || v.IsNull()) return false;
    const std::string t = fw::VarToStr(v.Value());
    return !t.empty() && t != "0";
}

}  // namespace gradebook
