// The current cell of the data grid and the edit state of a cell and of a row: which cells
// may hold the current cell, moves that first end the pending edits (with their events in
// the documented order), typing into text cells, toggling check boxes, and undo.
#include <algorithm>

#include "framework/widgets/application.h"
#include "framework/widgets/keys.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

int32_t TgdBaseGrid::CurrentDataCol() const {
    return Col() <= 0 || Col() > ColCount() - 1 ? 0 : DisplayToDataCol(Col());
}

int32_t TgdBaseGrid::CurrentDataRow() const {
    return Row() <= 0 || Row() > RowCount() - 1 ? 0 : DisplayToDataRow(Row());
}

void TgdBaseGrid::SetCurrentDataCol(int32_t dataCol) {
    if (dataCol < 0 || dataCol > ColCount() - 1) return;
    MoveCurrentCell(DataToDisplayCol(dataCol), Row());
}

void TgdBaseGrid::SetCurrentDataRow(int32_t dataRow) {
    if (dataRow < 0 || dataRow > RowCount() - 1) return;
    MoveCurrentCell(Col(), DataToDisplayRow(dataRow));
}

bool TgdBaseGrid::CanEdit() const {
    return (GridMode() == TgdGridMode::gmEdit || GridMode() == TgdGridMode::gmEditInsert) && Cols() > 0 && Rows() > 0;
}

bool TgdBaseGrid::IsCellEditable(int32_t dataCol, int32_t dataRow) const {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > Rows()) return false;
    return !EffectiveReadOnly(LevelsOf(dataCol, dataRow));
}

bool TgdBaseGrid::RowChangedMark(int32_t dataRow) const {
    bool mark = dataRow >= 0 && dataRow < static_cast<int32_t>(changedRows_.size()) && changedRows_[static_cast<size_t>(dataRow)];
    if (RowChangedIndicator() == TgdRowChangedIndicator::riOn && mark) return true;
    return RowChangedIndicator() != TgdRowChangedIndicator::riOff && rowChanged_ && dataRow == CurrentDataRow();
}

int32_t TgdBaseGrid::NextCurrentCol(int32_t from, int step) const {
    bool skip = SkipReadOnly() && GridMode() != TgdGridMode::gmListBox;
    for (int32_t c = from + step; c >= FixedCols() && c < ColCount(); c += step) {
        int32_t data = DisplayToDataCol(c);
        TgdCol* col = ColObject(data);
        if (!col || !col->Visible() || GetColWidth(c) == 0) continue;
        if (skip && col->ReadOnly()) continue;
        return c;
    }
    return -1;
}

int32_t TgdBaseGrid::NextCurrentRow(int32_t from, int step) const {
    bool skip = SkipReadOnly() && GridMode() != TgdGridMode::gmListBox;
    for (int32_t r = from + step; r >= FixedRows() && r < RowCount(); r += step) {
        int32_t data = DisplayToDataRow(r);
        if (!RowVisible(data) || GetRowHeight(r) == 0) continue;
        if (skip && RowReadOnly(data)) continue;
        return r;
    }
    return -1;
}

void TgdBaseGrid::FireCellChangeEvents() {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    int32_t oldCol = notifiedDataCol_, oldRow = notifiedDataRow_;
    bool colChanged = col != oldCol, rowChanged = row != oldRow;
    if (colChanged) {
        notifiedDataCol_ = col;
        if (GridMode() != TgdGridMode::gmListBox && OnColChanged) OnColChanged(this, oldCol, col);
    }
    if (rowChanged) {
        notifiedDataRow_ = row;
        if (OnRowChanged) OnRowChanged(this, oldRow, row);
    }
    if ((colChanged || rowChanged) && OnCellChanged) OnCellChanged(this, oldCol, col, oldRow, row);
}

bool TgdBaseGrid::MoveCurrentCell(int32_t displayCol, int32_t displayRow, bool byUser) {
    if (displayCol == Col() && displayRow == Row()) return true;
    if (!CanMoveTo(DisplayToDataCol(displayCol), DisplayToDataRow(displayRow), byUser)) return false;
    int32_t oldRow = Row(), oldCol = Col();
    SetCurrentCell(displayCol, displayRow, true, true);
    editValueHeld_ = false;
    // A single or double focus frame reaches into the neighbours' grid lines.
    InvalidateFocus(oldCol, oldRow, true);
    InvalidateFocus(Col(), Row(), true);
    if (oldRow != Row()) {
        InvalidateCell(0, oldRow);
        InvalidateCell(0, Row());
    }
    FireCellChangeEvents();
    return true;
}

bool TgdBaseGrid::CanMoveTo(int32_t newDataCol, int32_t newDataRow, bool byUser) {
    if (inMoveCheck_) return true;
    if (!cellEdited_ && !rowEdited_) return true;
    inMoveCheck_ = true;
    bool ok = true;
    try {
        if (newDataRow != CurrentDataRow())
            ok = EndCellAndRowEdit(byUser);
        else if (newDataCol != CurrentDataCol())
            ok = EndCellEdit(byUser);
    } catch (...) {
        inMoveCheck_ = false;
        throw;
    }
    inMoveCheck_ = false;
    return ok;
}

bool TgdBaseGrid::BeginEdit() {
    if (!CanEdit() || !IsCellEditable(CurrentDataCol(), CurrentDataRow())) return false;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    bool cancel = false;
    if (!cellEdited_ && OnStartCellEdit) OnStartCellEdit(this, col, row, cancel);
    if (!cancel && !rowEdited_ && OnStartRowEdit) OnStartRowEdit(this, row, cancel);
    if (cancel) return false;
    cellEdited_ = rowEdited_ = rowChanged_ = true;
    InvalidateRange({0, Row(), ColCount() - 1, Row()});
    return true;
}

bool TgdBaseGrid::EndCellEdit(bool) {
    if (!cellEdited_) return true;
    // A message box shown from the handler moves the focus; the end of edit that this may
    // start again is not nested inside the first one.
    if (inEndCellEdit_) return false;
    inEndCellEdit_ = true;
    bool cancel = false;
    try {
        if (OnEndCellEdit) OnEndCellEdit(this, CurrentDataCol(), CurrentDataRow(), cancel);
    } catch (...) {
        // The handler's exception keeps the cell, and the teacher sees why.
        cancel = true;
        EnsureApplication()->HandleException(this);
    }
    inEndCellEdit_ = false;
    if (cancel) return false;
    cellEditDone_ = true;
    cellEdited_ = false;
    return true;
}

bool TgdBaseGrid::EndRowEdit(bool) {
    if (!rowEdited_) return true;
    bool cancel = false;
    int32_t row = CurrentDataRow();
    if (OnEndRowEdit) OnEndRowEdit(this, row, cancel);
    if (cancel) return false;
    if (RowChangedIndicator() == TgdRowChangedIndicator::riOn && row >= 1 && row <= Rows()) {
        if (static_cast<int32_t>(changedRows_.size()) <= row) changedRows_.resize(static_cast<size_t>(row) + 1, false);
        changedRows_[static_cast<size_t>(row)] = changedRows_[static_cast<size_t>(row)] || rowChanged_;
    }
    cellEdited_ = rowEdited_ = rowChanged_ = cellEditDone_ = false;
    editValueHeld_ = false;
    InvalidateCell(0, Row());
    return true;
}

bool TgdBaseGrid::EndCellAndRowEdit(bool byUser) { return EndCellEdit(byUser) && EndRowEdit(byUser); }

bool TgdBaseGrid::UndoEdit(bool rowToo, bool byUser) {
    undoing_ = true;
    bool undoRow = rowEdited_ && (rowToo || !cellEdited_ || !cellEditDone_);
    bool cancel = false;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (cellEdited_ && OnUndoCellEdit) OnUndoCellEdit(this, col, row, byUser, cancel);
    if (!cancel && undoRow && OnUndoRowEdit) OnUndoRowEdit(this, row, byUser, cancel);
    undoing_ = false;
    if (cancel) return false;
    if (editValueHeld_) {
        editValue_ = originalValue_;
        if (store_) store_->SetCell(col, row, cstText, originalValue_);
        if (OnCellEdit) OnCellEdit(this, col, row, byUser);
    }
    editValueHeld_ = false;
    if (undoRow)
        cellEdited_ = rowEdited_ = rowChanged_ = cellEditDone_ = false;
    else
        cellEdited_ = false;
    InvalidateRange({0, Row(), ColCount() - 1, Row()});
    return true;
}

void TgdBaseGrid::CurrentValueChanged(const TgdVariant& value, bool byUser) {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    editValue_ = value;
    editValueHeld_ = true;
    currentCell_.ClearValue();
    cellEdited_ = rowChanged_ = true;
    if (store_) {
        TgdControlType t = EffectiveControlType(LevelsOf(col, row));
        uint8_t kind = t == TgdControlType::ctText ? cstText
                       : t == TgdControlType::ctCheck ? (value.IsText() ? cstText : value.IsNull() ? cstNull : cstInteger)
                       : t == TgdControlType::ctPicture ? (value.IsText() ? cstPictureName : cstPicture)
                                                        : cstEmpty;
        store_->SetCell(col, row, kind, value);
    }
    if (OnCellEdit) OnCellEdit(this, col, row, byUser);
    if (!rowEdited_) rowEdited_ = cellEdited_;
    InvalidateCell(Col(), Row());
    InvalidateCell(0, Row());
}

// ---- keys ----

void TgdBaseGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key == 0) return;
    int32_t col = Col(), row = Row();
    TGridLayout l = ComputeLayout();
    int32_t page = std::max(1, l.Vert.LastFullCell - TopRow());
    auto firstCol = [&] { return NextCurrentCol(FixedCols() - 1, 1); };
    auto lastCol = [&] { return NextCurrentCol(ColCount(), -1); };
    auto firstRow = [&] { return NextCurrentRow(FixedRows() - 1, 1); };
    auto lastRow = [&] { return NextCurrentRow(RowCount(), -1); };
    switch (Key) {
        case VK_ESCAPE:
            if (cellEdited_ || rowEdited_) UndoEdit(false, true);
            Key = 0;
            return;
        case VK_TAB: {
            if (!WantTabs() || Shift.Contains(ssAlt)) return;
            int step = Shift.Contains(ssShift) ? -1 : 1;
            int32_t c = NextCurrentCol(col, step);
            if (c < 0 && TabRowWrap()) {
                int32_t r = NextCurrentRow(row, step);
                if (r >= 0) {
                    row = r;
                    c = step > 0 ? firstCol() : lastCol();
                }
            }
            if (c >= 0) col = c;
            break;
        }
        case VK_LEFT: {
            int32_t c = NextCurrentCol(col, -1);
            if (c >= 0) col = c;
            break;
        }
        case VK_RIGHT: {
            int32_t c = NextCurrentCol(col, 1);
            if (c >= 0) col = c;
            break;
        }
        case VK_UP: {
            int32_t r = NextCurrentRow(row, -1);
            if (r >= 0) row = r;
            break;
        }
        case VK_DOWN: {
            int32_t r = NextCurrentRow(row, 1);
            if (r >= 0) row = r;
            break;
        }
        case VK_HOME:
            if (Shift.Contains(ssCtrl)) row = std::max(firstRow(), 0);
            col = std::max(firstCol(), 0);
            break;
        case VK_END:
            if (Shift.Contains(ssCtrl)) row = std::max(lastRow(), 0);
            col = std::max(lastCol(), 0);
            break;
        case VK_PRIOR:
            for (int32_t i = 0; i < page; ++i) {
                int32_t r = NextCurrentRow(row, -1);
                if (r < 0) break;
                row = r;
            }
            break;
        case VK_NEXT:
            for (int32_t i = 0; i < page; ++i) {
                int32_t r = NextCurrentRow(row, 1);
                if (r < 0) break;
                row = r;
            }
            break;
        case VK_DELETE:
            if (EffectiveControlType(LevelsOf(CurrentDataCol(), CurrentDataRow())) == TgdControlType::ctText &&
                (cellEdited_ || BeginEdit()))
                CurrentValueChanged(TgdVariant(std::string()), true);
            Key = 0;
            return;
        default:
            return;
    }
    Key = 0;
    if (col > 0 && row > 0) MoveCurrentCell(col, row, true);
}

void TgdBaseGrid::KeyPress(char& Key) {
    TCustomGrid_gd::KeyPress(Key);
    unsigned char k = static_cast<unsigned char>(Key);
    if (k == 0 || k == '\t' || k == '\r' || k == 27) return;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col < 1 || row < 1) return;
    TgdCellLevels levels = LevelsOf(col, row);
    TgdControlType type = EffectiveControlType(levels);
    if (type == TgdControlType::ctCheck && Key == ' ') {
        if (!cellEdited_ && !BeginEdit()) return;
        TgdVariant current = editValueHeld_ ? editValue_ : TgdVariant();
        if (!editValueHeld_) {
            try {
                current = LoadCellValue(col, row, type);
            } catch (const Exception&) {
            }
            originalValue_ = current;
        }
        std::string values = EffectiveCheckBoxValues(levels, GridLevel());
        int32_t state = current.IsEmpty() ? csGrayed : CheckStateOfValue(current, values);
        bool grayed = ColObject(col) && ColObject(col)->AllowGrayed();
        int32_t next = state == csChecked ? (grayed ? csGrayed : csUnchecked) : (state == csUnchecked ? csChecked : csUnchecked);
        TgdVariant value = values.empty() ? TgdVariant(next) : CheckValueOfState(next, values);
        CurrentValueChanged(value, true);
        Key = 0;
        return;
    }
    if (type != TgdControlType::ctText) return;
    if (k != 8 && k < 32) return;
    bool starting = !cellEdited_;
    if (starting && !BeginEdit()) return;
    if (!editValueHeld_) {
        try {
            originalValue_ = LoadCellValue(col, row, type);
        } catch (const Exception&) {
            originalValue_ = TgdVariant();
        }
    }
    // The first key of an edit replaces the whole text, as the editor starts with it selected.
    std::string text = starting || !editValueHeld_ ? std::string() : VarToStr(editValue_.Value());
    int32_t maxLength = ColObject(col) ? ColObject(col)->MaxLength() : 0;
    if (k == 8) {
        if (!text.empty()) text.pop_back();
    } else if (maxLength == 0 || static_cast<int32_t>(text.size()) < maxLength) {
        text += Key;
    }
    CurrentValueChanged(TgdVariant(text), true);
    Key = 0;
}

void TgdBaseGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        TCellCoord_gd cell = CellAtPoint(X, Y);
        if (cell.Col >= FixedCols() && cell.Row >= FixedRows()) {
            if (CanFocus() && !Focused()) SetFocus();
            MoveCurrentCell(cell.Col, cell.Row, true);
            TWinControl::MouseDown(Button, Shift, X, Y);
            return;
        }
    }
    TCustomGrid_gd::MouseDown(Button, Shift, X, Y);
}

}  // namespace grid
