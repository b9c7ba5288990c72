// Fonts of the grid's lines: the lists of columns and rows that keep a live copy of the grid's
// font, which follow every change of the grid's font and heading font, and copying a line's
// combo settings along with its other settings.
#include <algorithm>

#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

void TgdBaseGrid::KeepFontCopyChanged(bool row, int32_t index, bool keep) {
    std::vector<int32_t>& list = row ? fontCopyRows_ : fontCopyCols_;
    auto it = std::find(list.begin(), list.end(), index);
    if (keep && it == list.end()) list.push_back(index);
    if (!keep && it != list.end()) list.erase(it);
}

void TgdBaseGrid::FontChanged() {
    TCustomGrid_gd::FontChanged();
    CellFontCopiesChanged();
    if (HeadingParentFont()) headingFont_.Assign(*Font());
    Invalidate();
}

void TgdBaseGrid::CellFontCopiesChanged() {
    for (int32_t c : fontCopyCols_)
        if (TgdCol* col = cols_.Col(c)) col->RefreshParentFontCopies();
    for (int32_t r : fontCopyRows_)
        if (TgdRow* row = rows_.Row(r)) row->RefreshParentFontCopies();
}

void TgdBaseGrid::HeadingFontChanged() {
    for (int32_t c : fontCopyCols_)
        if (TgdCol* col = cols_.Col(c))
            if (col->HeadingParentFont()) col->RefreshParentFontCopies();
    if (HeadingOn()) InvalidateRow(0);
}

void TgdBaseGrid::CopyLineCombo(bool row, int32_t to, const TgdLineOwner& source, int32_t from) {
    auto* other = dynamic_cast<const TgdBaseGrid*>(&source);
    if (!other || IsDropDownListGrid()) return;
    const auto& theirs = row ? other->rowCombos_ : other->colCombos_;
    auto it = theirs.find(from);
    bool parent = row ? other->RowParentCombo(from) : other->ColParentCombo(from);
    if (parent || it == theirs.end()) {
        if (row)
            SetRowParentCombo(to, true);
        else
            SetColParentCombo(to, true);
        return;
    }
    TgdCombo* mine = row ? RowCombo(to) : ColCombo(to);
    if (mine != it->second.get()) mine->Assign(*it->second);
}

}  // namespace grid

namespace grid {

void TgdBaseGrid::SetRowFont(int32_t dataRow, const fw::TFont* f) {
    ChangeRow(dataRow, f == nullptr, [&](TgdRow& r) { r.SetFont(f); });
}

void TgdBaseGrid::SetRowParentFont(int32_t dataRow, bool v) {
    ChangeRow(dataRow, v, [&](TgdRow& r) { r.SetParentFont(v); });
}

void TgdBaseGrid::SetRowKeepParentFontCopy(int32_t dataRow, bool v) {
    ChangeRow(dataRow, !v, [&](TgdRow& r) { r.SetKeepParentFontCopy(v); });
}

void TgdBaseGrid::AssignRow(int32_t dataRow, const TgdRow& source) {
    CheckIndex(0, dataRow, Rows(), 1);
    int32_t to = source.DisplayRow();
    if (to >= 1 && to <= Rows() && to != DataToDisplayRow(dataRow)) MoveRowTo(dataRow, to);
    ChangeRow(dataRow, false, [&](TgdRow& r) { r.CopyProperties(source); });
}

}  // namespace grid
