// The date-time definitions a data grid names (its own, its columns', rows' and cells'), the
// counted link through which each definition knows the grid, and the clean-up when a
// definition is destroyed.
#include "grid/datagrid/data_grid.h"

namespace grid {

void TgdGridDateTimeLink::DateTimeDefDestroyed(TgdDateTimeDefComponent* def) { grid_.DateTimeDefRemoved(def); }

void TgdBaseGrid::SetDateTimeDef(TgdDateTimeDefComponent* def) {
    if (def == dateTimeDef_) return;
    TgdDateTimeDefComponent* old = dateTimeDef_;
    dateTimeDef_ = def;
    LinkDateTimeDef(def);
    UnlinkDateTimeDef(old);
    DateTimeDefChanged(old);
}

TgdDateTimeDefComponent* TgdBaseGrid::RowDateTimeDef(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return nullptr;
    TgdRow* row = rows_.Row(dataRow);
    return row ? row->Settings().DateTimeDef : nullptr;
}

void TgdBaseGrid::SetRowDateTimeDef(int32_t dataRow, TgdDateTimeDefComponent* def) {
    TgdDateTimeDefComponent* old = RowDateTimeDef(dataRow);
    if (def == old) return;
    ChangeRow(dataRow, def == nullptr, [def](TgdRow& r) { r.Settings().DateTimeDef = def; });
    LineDateTimeDefChanged(true, dataRow, old, def);
    InvalidateDataRow(dataRow);
}

void TgdBaseGrid::LineDateTimeDefChanged(bool, int32_t, TgdDateTimeDefComponent* oldDef,
                                         TgdDateTimeDefComponent* newDef) {
    LinkDateTimeDef(newDef);
    UnlinkDateTimeDef(oldDef);
    DateTimeDefChanged(oldDef);
}

void TgdBaseGrid::DateTimeDefRemoved(TgdDateTimeDefComponent* def) {
    if (!def) return;
    if (dateTimeDef_ == def) SetDateTimeDef(nullptr);
    for (int32_t c = 1; c <= Cols(); ++c)
        if (TgdCol* col = cols_.Col(c); col && col->DateTimeDef() == def) col->SetDateTimeDef(nullptr);
    for (int32_t r = 1; r <= Rows(); ++r)
        if (TgdRow* row = rows_.Row(r); row && row->Settings().DateTimeDef == def) SetRowDateTimeDef(r, nullptr);
    // Clearing a cell's definition may free its element and move the others, so the cells
    // are found first.
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const TgdCellElement* e : cellProps_.Elements())
        if (e->Settings.DateTimeDef == def) cells.emplace_back(e->DataCol, e->DataRow);
    for (auto [col, row] : cells) SetCellDateTimeDef(col, row, nullptr);
    DateTimeDefGone(def);
    // Uses the setters did not count (a deleted line's cells) go with the definition.
    while (dateTimeLink_.Listed(def)) UnlinkDateTimeDef(def);
}

void TgdBaseGrid::ResetDateTimeState() {
    dateTimeInitDone_ = false;
    lastDateTimeDef_ = nullptr;
}

void TgdBaseGrid::DateTimeDefGone(TgdDateTimeDefComponent* def) {
    if (def && def == lastDateTimeDef_) ResetDateTimeState();
}

void TgdBaseGrid::ForgetDateTimeDef(TgdDateTimeDefComponent* def) {
    if (def == lastDateTimeDef_) lastDateTimeDef_ = nullptr;
}

void TgdBaseGrid::DateTimeDefChanged(TgdDateTimeDefComponent* old) {
    // An open calendar that shows the old definition closes.
    if (old && old == lastDateTimeDef_ && DateTimeDropDownOpen()) CloseDropDowns(false);
    ResetDateTimeState();
}

}  // namespace grid
