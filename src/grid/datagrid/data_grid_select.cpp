// Selection in the data grid: whole columns, whole rows or one cell range (never two kinds at
// once), the grid status that says which, and the deferred OnSelectChanged notification.
#include <algorithm>

#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::FireSelectChanged(bool byUser) {
    for (int32_t kind = 0; kind < 3; ++kind)
        if (pendingSelect_[kind]) {
            pendingSelect_[kind] = false;
            DoSelectChanged(kind, byUser);
        }
}

void TgdBaseGrid::NotifyGridStatus() {
    if (status_ == reportedStatus_) return;
    int32_t old = reportedStatus_;
    reportedStatus_ = status_;
    // The editor stands over the current cell only while nothing is selected.
    if (status_ != 0)
        SuppressEditor(true);
    else
        ShowEditor();
    DoGridStatusChanged(old, status_);
}

bool TgdBaseGrid::IsCellSelected(int32_t col, int32_t row) const {
    if (col < 0 || col > Cols() || row < 0 || row > RowCount() - 1) return false;
    if (row == 0 && col == 0) return false;
    if (row == 0) return colSel_.IsSelected(col);
    if (col == 0) return rowSel_.IsSelected(row);
    if (colSel_.IsSelected(col) || rowSel_.IsSelected(row)) return true;
    return status_ == 3 && col >= range_.Left && col <= range_.Right && row >= range_.Top && row <= range_.Bottom;
}

void TgdBaseGrid::ResetCellProperties(TgdPropertyKinds kinds) {
    if ((kinds & (1u << pkSelected)) && status_ == 3) {
        ClearSelection(4);
        ShowEditor();
    }
    std::vector<TgdDateTimeDefComponent*> before = CellDateTimeDefs();
    cellProps_.ResetAll(kinds);
    // Own combo settings reset: freed, whether or not the cells go back to the parent's.
    if (kinds & (1u << pkCombo)) {
        if (activeCombo_ && ComboDroppedDown())
            for (const auto& [cell, combo] : cellCombos_)
                if (combo.get() == activeCombo_) CloseDropDown();
        cellCombos_.clear();
    }
    CellSettingsReplaced(before);
    CurrentPlaceRelaid();
}

void TgdBaseGrid::ClearSelection(uint8_t kinds) {
    DropSelection(kinds == 0 ? uint8_t(1 | 2 | 4) : kinds);  // no kind named: any kind
    FireSelectChanged(false);
    NotifyGridStatus();
}

void TgdBaseGrid::DropSelection(uint8_t kinds) {
    if ((kinds & 1) && rowSel_.Count() > 0) {
        rowSel_.Clear();
        if (OnSelectChanged) pendingSelect_[stRows] = true;
        if (status_ == 2) status_ = 0;
        Invalidate();
    }
    if ((kinds & 2) && colSel_.Count() > 0) {
        colSel_.Clear();
        if (OnSelectChanged) pendingSelect_[stCols] = true;
        if (status_ == 1) status_ = 0;
        Invalidate();
    }
    if ((kinds & 4) && status_ == 3) {
        range_ = {-1, -1, -1, -1};
        if (OnSelectChanged) pendingSelect_[stRange] = true;
        status_ = 0;
        Invalidate();
    }
}

void TgdBaseGrid::SelectColRange(int32_t first, int32_t last, bool select) {
    if (ColSelectMode() == TgdColSelectMode::csNone) return;
    if (first > last) std::swap(first, last);
    if (first > ColCount() - 1 || last <= 0) return;
    if (!select && status_ != 1) return;
    first = std::max(first, 1);
    last = std::min(last, ColCount() - 1);
    if (last < first || !CanMoveTo(-1, -1, false)) return;
    colSel_.SetSize(ColCount());
    DropSelection(1 | 4);
    FireSelectChanged(false);
    bool changed = select ? colSel_.Select(first, last, [this](int32_t c) {
        TgdCol* col = ColObject(DisplayToDataCol(c));
        return col && col->Visible();
    })
                          : colSel_.Deselect(first, last);
    if (changed) {
        if (OnSelectChanged) pendingSelect_[stCols] = true;
        status_ = colSel_.Count() > 0 ? 1 : 0;
        InvalidateRange({first, 0, last, RowCount() - 1});
    }
    FireSelectChanged(false);
    NotifyGridStatus();
}

void TgdBaseGrid::SelectRowRange(int32_t first, int32_t last, bool byUser, bool select) {
    if (RowSelectMode() == TgdRowSelectMode::rsNone) return;
    if (first > last) std::swap(first, last);
    if (first > RowCount() - 1 || last <= 0) return;
    if (!select && (status_ != 2 || IsListBoxSingle())) return;
    first = std::max(first, 1);
    last = std::min(last, Rows());
    if (last < first) return;
    if (RowSelectMode() == TgdRowSelectMode::rsSingle && select && last > first) return;
    // A hidden row takes no selection: the one selected row and the current row stay.
    if (RowSelectMode() == TgdRowSelectMode::rsSingle && select && !RowVisible(DisplayToDataRow(first))) return;
    if (!CanMoveTo(-1, -1, false)) return;
    rowSel_.SetSize(RowCount());
    if (RowSelectMode() == TgdRowSelectMode::rsSingle && select) rowSel_.Clear();
    DropSelection(2 | 4);
    FireSelectChanged(byUser);
    bool changed = select ? rowSel_.Select(first, last, [this](int32_t r) { return RowVisible(DisplayToDataRow(r)); })
                          : rowSel_.Deselect(first, last);
    if (changed) {
        if (OnSelectChanged) pendingSelect_[stRows] = true;
        status_ = rowSel_.Count() > 0 ? 2 : 0;
        InvalidateRange({0, first, ColCount() - 1, last});
    }
    // With single-row selection the current row follows the one selected row.
    if (RowSelectMode() == TgdRowSelectMode::rsSingle && select && first != Row()) PlaceCurrent(Col(), first);
    FireCellChangeEvents();
    ApplyListBoxRule(false);
    FireSelectChanged(byUser);
    NotifyGridStatus();
}

void TgdBaseGrid::StartRange(int32_t col, int32_t row) {
    if (CellSelectMode() != TgdCellSelectMode::cmRange) return;
    // A range of one cell is a range: status 3 with the cell as the range and its anchor, so
    // the cell shows selected and OnGridStatusChanged tells the kind of selection.
    if (status_ != 3) SuppressEditor(true);
    DropSelection(1 | 2 | 4);
    status_ = 3;
    rangeAnchor_ = {col, row};
    range_ = {col, row, col, row};
    PlaceCurrent(col, row);
    InvalidateCell(col, row);
    FireCellChangeEvents();
    if (OnSelectChanged) pendingSelect_[stRange] = true;
    FireSelectChanged(true);
    NotifyGridStatus();
}

void TgdBaseGrid::ExtendRange(int32_t col, int32_t row) {
    if (CellSelectMode() != TgdCellSelectMode::cmRange || rangeAnchor_.Col < 0) return;
    // The range never reaches into the row bar or the heading, nor before the first line
    // that may hold the current cell; on the insert row it stops at the row above.
    int32_t firstCol = 1, firstRow = 1;
    while (firstCol < ColCount() && !(ColObject(DisplayToDataCol(firstCol)) && ColObject(DisplayToDataCol(firstCol))->Visible()))
        ++firstCol;
    while (firstRow < RowCount() && !RowVisible(DisplayToDataRow(firstRow))) ++firstRow;
    if (firstCol >= ColCount() || firstRow >= RowCount()) return;
    col = std::max(col, firstCol);
    row = std::max(row, firstRow);
    if (IsInsertRow(row)) {
        row = NextCurrentRow(row, -1);
        if (row < 1) return;
    }
    TCellRange_gd r{std::min(rangeAnchor_.Col, col), std::min(rangeAnchor_.Row, row), std::max(rangeAnchor_.Col, col),
                    std::max(rangeAnchor_.Row, row)};
    if (status_ == 3 && r == range_) return;
    if (status_ == 3) InvalidateRange(range_);
    DropSelection(1 | 2);
    range_ = r;
    status_ = 3;
    if (OnSelectChanged) pendingSelect_[stRange] = true;
    InvalidateRange(range_);
    FireSelectChanged(true);
    NotifyGridStatus();
}

}  // namespace grid
