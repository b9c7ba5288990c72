// The select modes of the data grid and the rules that keep a selection sound: changing
// RowSelectMode or SelectFixed trims the selection to what the new mode allows, a list box
// that selects single rows always has its current row as the one selected row, a reset puts
// the selection back to what the mode starts with, and a cell range shrinks when a column or
// row at its edge is hidden.
#include <algorithm>

#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::SetRowSelectMode(TgdRowSelectMode mode) {
    if (mode == rowSelectMode_) return;
    rowSelectMode_ = mode;
    if (rowSel_.Count() > 0 && mode != TgdRowSelectMode::rsMulti) {
        // Single rows keep only the current row's selection; no rows keep none.
        bool keepCurrent = mode == TgdRowSelectMode::rsSingle && Row() > 0 && rowSel_.IsSelected(Row());
        rowSel_.Clear();
        if (keepCurrent) rowSel_.Select(Row(), Row());
        SelectionChanged(stRows, false);
    }
    ApplyListBoxRule(false);
    FireSelectChanged(false);
    NotifyGridStatus();
}

void TgdBaseGrid::SetSelectFixed(bool v) {
    if (v == selectFixed_) return;
    selectFixed_ = v;
    if (!v) {
        // Fixed data rows leave the selection, and a list box's current row leaves them.
        // The rows fixed in force: with FixedRowCount at or past Rows the last row still scrolls.
        int32_t lastFixed = std::max(0, FixedRows() - 1);
        if (lastFixed >= 1 && rowSel_.CountIn(1, lastFixed) > 0) {
            rowSel_.Deselect(1, lastFixed);
            SelectionChanged(stRows, false);
        }
        if (IsListBoxSingle() && Row() >= 1 && Row() <= lastFixed) {
            for (int32_t r = lastFixed + 1; r < RowCount(); ++r)
                if (RowVisible(DisplayToDataRow(r)) && GetRowHeight(r) > 0) {
                    PlaceCurrent(Col(), r);
                    FireCellChangeEvents();
                    break;
                }
        }
    }
    ApplyListBoxRule(false);
    FireSelectChanged(false);
    NotifyGridStatus();
}

bool TgdBaseGrid::IsListBoxSingle() const {
    return GridMode() == TgdGridMode::gmListBox && RowSelectMode() == TgdRowSelectMode::rsSingle;
}

bool TgdBaseGrid::IsCurrentRowSelected() const { return Row() > 0 && rowSel_.IsSelected(Row()); }

void TgdBaseGrid::SelectCurrentRow() {
    if (Row() < 1) return;
    rowSel_.SetSize(RowCount());
    if (rowSel_.Select(Row(), Row(), [this](int32_t r) { return RowVisible(DisplayToDataRow(r)); }))
        SelectionChanged(stRows, false);
}

void TgdBaseGrid::ApplyListBoxRule(bool deferred) {
    if (!IsListBoxSingle() || status_ == 1 || status_ == 3) return;
    if (rowSel_.Count() > 0 && IsCurrentRowSelected()) return;
    SelectOnlyRowAt(Row(), deferred);
}

void TgdBaseGrid::SelectOnlyRowAt(int32_t row, bool) {
    if (RowCount() < 2) return;
    if (row < 1 || row > RowCount() - 1) row = 1;
    rowSel_.SetSize(RowCount());
    rowSel_.Clear();
    rowSel_.Select(row, row);
    if (row != Row()) PlaceCurrent(Col(), row);
    SelectionChanged(stRows, false);
    FireCellChangeEvents();
}

void TgdBaseGrid::ResetSelection() {
    if (status_ == 0) return;
    if (GridMode() != TgdGridMode::gmListBox || RowSelectMode() == TgdRowSelectMode::rsNone) {
        DropSelection(1 | 2 | 4);
    } else {
        if (!IsListBoxSingle()) DropSelection(1 | 2 | 4);
        ApplyListBoxRule(false);
    }
    ShowEditor();
    FireSelectChanged(false);
    NotifyGridStatus();
}

// ---- a cell range when a column or row at its edge is hidden ----

void TgdBaseGrid::RangeLineHidden(bool rows, int32_t position) {
    if (status_ != 3) return;
    int32_t& low = rows ? range_.Top : range_.Left;
    int32_t& high = rows ? range_.Bottom : range_.Right;
    if (position != low && position != high) return;
    auto hidden = [&](int32_t p) {
        return rows ? !RowVisible(DisplayToDataRow(p)) : !(ColObject(DisplayToDataCol(p)) && ColObject(DisplayToDataCol(p))->Visible());
    };
    // The edge moves inward past the hidden line and the hidden lines next to it.
    if (position == low)
        while (low <= high && hidden(low)) ++low;
    if (position == high)
        while (high >= low && hidden(high)) --high;
    if (OnSelectChanged) pendingSelect_[stRange] = true;
    if (high < low) DropSelection(4);
    Invalidate();
}

}  // namespace grid
