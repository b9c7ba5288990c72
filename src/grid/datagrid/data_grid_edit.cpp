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

// Editing needs an editing mode, nothing selected and at least one data column and row.
bool TgdBaseGrid::CanEdit() const { return EditModeActive() && Cols() > 0 && Rows() > 0; }

bool TgdBaseGrid::IsCellEditable(int32_t dataCol, int32_t dataRow) const {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > Rows()) return false;
    return !EffectiveReadOnly(LevelsOf(dataCol, dataRow));
}

void TgdBaseGrid::SetRowChangedIndicator(TgdRowChangedIndicator v) {
    if (v == rowChangedIndicator_) return;
    rowChangedIndicator_ = v;
    // The marks are shown only with riOn; the other settings start the rows afresh, so that
    // switching back shows only the changes made from then on.
    if (v != TgdRowChangedIndicator::riOn) changedRows_.clear();
    Invalidate();
}

bool TgdBaseGrid::RowChangedMark(int32_t dataRow) const {
    bool mark = dataRow >= 0 && dataRow < static_cast<int32_t>(changedRows_.size()) && changedRows_[static_cast<size_t>(dataRow)];
    if (RowChangedIndicator() == TgdRowChangedIndicator::riOn && mark) return true;
    return RowChangedIndicator() != TgdRowChangedIndicator::riOff && rowChanged_ && dataRow == CurrentDataRow();
}

int32_t TgdBaseGrid::FirstCurrentColLimit() const {
    // Fixed data columns hold the current cell as the others do, outside a list box that does
    // not select them.
    return GridMode() == TgdGridMode::gmListBox && !SelectFixed() ? FixedCols() : 1;
}

int32_t TgdBaseGrid::NextCurrentCol(int32_t from, int step) const { return NextCurrentCol(from, step, SkipReadOnly()); }

int32_t TgdBaseGrid::NextCurrentCol(int32_t from, int step, bool skipReadOnly) const {
    bool skip = skipReadOnly && GridMode() != TgdGridMode::gmListBox;
    const int32_t first = FirstCurrentColLimit();
    // A search forward from before the first column that may hold the cell starts there.
    for (int32_t c = step > 0 ? std::max(from + step, first) : from + step; c >= first && c < ColCount(); c += step) {
        int32_t data = DisplayToDataCol(c);
        TgdCol* col = ColObject(data);
        if (!col || !col->Visible() || GetColWidth(c) == 0) continue;
        if (skip && col->ReadOnly()) continue;
        return c;
    }
    return -1;
}

int32_t TgdBaseGrid::NextCurrentRow(int32_t from, int step) const { return NextCurrentRow(from, step, SkipReadOnly()); }

int32_t TgdBaseGrid::NextCurrentRow(int32_t from, int step, bool skipReadOnly) const {
    bool skip = skipReadOnly && GridMode() != TgdGridMode::gmListBox;
    // Fixed data rows hold the current cell as the others do, outside a list box that does
    // not select them: the keys step into and out of them.
    const int32_t first = GridMode() == TgdGridMode::gmListBox && !SelectFixed() ? FixedRows() : 1;
    // Searching down from above the rows that may hold it starts at the first of them.
    const int32_t start = step > 0 ? std::max(from + step, first) : from + step;
    for (int32_t r = start; r >= first && r < RowCount(); r += step) {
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
    // A new current cell starts a new search and a new calendar set-up.
    if (col != oldCol || row != oldRow) {
        ClearTypeAhead();
        dateTimeInitDone_ = false;
        // A list or calendar belongs to the cell it opened for: a choice made in it after the
        // current cell went elsewhere would land in the wrong cell, so it closes unchosen.
        if (ComboDroppedDown() && (droppedCol_ != col || droppedRow_ != row)) CloseDropDown();
        if (dtDropCol_ >= 0 && (dtDropCol_ != col || dtDropRow_ != row) && CloseDateTimeDropDown(false, true))
            DateTimeRolledUp();
    }
    bool colChanged = col != oldCol, rowChanged = row != oldRow;
    if (colChanged) {
        notifiedDataCol_ = col;
        if (GridMode() != TgdGridMode::gmListBox) DoColChanged(oldCol, col);
    }
    if (rowChanged) {
        notifiedDataRow_ = row;
        DoRowChanged(oldRow, row);
    }
    if ((colChanged || rowChanged)) DoCellChanged(oldCol, col, oldRow, row);
}

bool TgdBaseGrid::MoveCurrentCell(int32_t displayCol, int32_t displayRow, bool byUser) {
    if (displayCol == Col() && displayRow == Row()) return true;
    if (!CanMoveTo(DisplayToDataCol(displayCol), DisplayToDataRow(displayRow), byUser)) return false;
    int32_t oldRow = Row();
    PlaceCurrent(displayCol, displayRow);
    // In a list box of single rows the selection follows the current row.
    bool follow = IsListBoxSingle() && Row() != oldRow;
    if (follow && rowSel_.IsSelected(oldRow)) {
        rowSel_.Deselect(oldRow, oldRow);
        if (rowSel_.Count() == 0 && status_ == 2) status_ = 0;
        if (OnSelectChanged) pendingSelect_[0] = true;
        InvalidateRow(oldRow);
    }
    FireCellChangeEvents();
    if (follow) {
        ApplyListBoxRule(false);
        FireSelectChanged(byUser);
        NotifyGridStatus();
    }
    return true;
}

bool TgdBaseGrid::GoToInsertRow(int32_t dataCol) {
    if (GridMode() != TgdGridMode::gmEditInsert || GridStatus() != 0) return false;
    const int32_t insertRow = RowCount() - 1;
    if (!IsInsertRow(insertRow) || Row() == insertRow) return false;
    if (dataCol < 1 || dataCol > Cols()) {
        if (ErrorReporting()) CheckIndex(1, dataCol, Cols(), 1);
        return false;
    }
    return MoveCurrentCell(DataToDisplayCol(dataCol), insertRow, false);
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

bool TgdBaseGrid::StartEditAllowed() {
    if (!CanEdit() || !IsCellEditable(CurrentDataCol(), CurrentDataRow())) return false;
    bool cancel = false;
    if (!cellEdited_) DoStartCellEdit(CurrentDataCol(), CurrentDataRow(), cancel);
    if (!cancel && !rowEdited_) DoStartRowEdit(CurrentDataRow(), cancel);
    return !cancel;
}

bool TgdBaseGrid::BeginEdit() {
    if (!StartEditAllowed()) return false;
    int32_t row = CurrentDataRow();
    // The row's values as they were, for a row undo.
    if (!rowEdited_ && store_) store_->SaveRowToBuffer(row);
    cellEdited_ = rowEdited_ = rowChanged_ = true;
    InvalidateRange({0, Row(), ColCount() - 1, Row()});
    return true;
}

bool TgdBaseGrid::EndCellEdit(bool) {
    if (!cellEdited_) return true;
    // An editable combo cell takes the list's letter case when its edit ends.
    if (!inEndCellEdit_) FinishAutoFill();
    // A message box shown from the handler moves the focus; the end of edit that this may
    // start again is not nested inside the first one.
    if (inEndCellEdit_) return false;
    // A text cell whose mask checks whole texts is left only with a text the mask takes, or
    // when OnInvalidMaskValue accepts it.
    if (!CellTextFitsMask()) {
        bool accept = false;
        DoCurrentInvalidMaskValue(accept);
        if (!accept) return false;
    }
    inEndCellEdit_ = true;
    bool cancel = false;
    try {
        DoEndCellEdit(CurrentDataCol(), CurrentDataRow(), cancel);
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

bool TgdBaseGrid::CellTextFitsMask() const {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col < 1 || row < 1 || col > Cols() || row > RowCount() - 1) return true;
    TgdCellLevels levels = LevelsOf(col, row);
    if (EffectiveControlType(levels) != TgdControlType::ctText) return true;
    TgdMaskDefsComponent* defs = MaskDefs();
    std::string name = EffectiveMaskName(levels);
    auto* mask = defs && !name.empty() ? static_cast<TgdEditMask*>(defs->FindMask(name)) : nullptr;
    if (!mask || !mask->ChecksText()) return true;
    // Nothing typed yet: nothing to check.
    if (!editValueHeld_) return true;
    return mask->ValidateText(editValue_.IsPicture() ? std::string() : VarToStr(editValue_.Value()), true);
}

bool TgdBaseGrid::EndRowEdit(bool) {
    if (!rowEdited_) return true;
    bool cancel = false;
    int32_t row = CurrentDataRow();
    DoEndRowEdit(row, cancel);
    if (cancel) return false;
    if (store_) store_->ClearBuffer();  // the row keeps its values
    if (RowChangedIndicator() == TgdRowChangedIndicator::riOn && row >= 1 && row <= Rows()) {
        if (static_cast<int32_t>(changedRows_.size()) <= row) changedRows_.resize(static_cast<size_t>(row) + 1, false);
        changedRows_[static_cast<size_t>(row)] = changedRows_[static_cast<size_t>(row)] || rowChanged_;
    }
    cellEdited_ = rowEdited_ = rowChanged_ = cellEditDone_ = false;
    rowAppended_ = false;
    editValueHeld_ = false;
    InvalidateCell(0, Row());
    return true;
}

bool TgdBaseGrid::EndCellAndRowEdit(bool byUser) { return EndCellEdit(byUser) && EndRowEdit(byUser); }

bool TgdBaseGrid::EndEditsBeforeRecordChange() {
    // The owner's move: its handlers hear of it as of a move the program makes.
    if (!EndCellAndRowEdit(false)) return false;
    // A choice made in a list or calendar opened for the old record would land in the new one.
    CloseDropDowns(false);
    return true;
}

void TgdBaseGrid::RecordChanged() {
    // An edit the owner did not end (its record went away with it) is dropped without events:
    // the new record never had it.
    if (cellEdited_ || rowEdited_) {
        if (store_) store_->ClearBuffer();
        cellEdited_ = rowEdited_ = rowChanged_ = cellEditDone_ = false;
        rowAppended_ = false;
    }
    // Nothing of the old record stays: the cell and its editor ask the owner for the new value,
    // and Esc later has only that value to go back to.
    editValueHeld_ = false;
    currentCell_.ClearValue();
    editorCell_ = {-1, -1};
    // A search typed into the cell's list and its calendar's set-up belong to the old record.
    ClearTypeAhead();
    dateTimeInitDone_ = false;
    if (editorShown_) ShowEditor();
    Invalidate();
}

namespace {

// Whether two cell values are the same value of the same kind.
bool SameCellValue(const TgdVariant& a, const TgdVariant& b) {
    if (a.IsPicture() || b.IsPicture()) return a.Picture() == b.Picture();
    if (a.IsEmpty() != b.IsEmpty() || a.IsNull() != b.IsNull()) return false;
    return a.Value().VarType() == b.Value().VarType() && VarToStr(a.Value()) == VarToStr(b.Value());
}

}  // namespace

bool TgdBaseGrid::UndoEdit(bool rowToo, bool byUser) {
    undoing_ = true;
    bool undoRow = rowEdited_ && (rowToo || !cellEdited_ || !cellEditDone_);
    bool cancel = false;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (cellEdited_) DoUndoCellEdit(col, row, byUser, cancel);
    if (!cancel && undoRow) DoUndoRowEdit(row, byUser, cancel);
    undoing_ = false;
    if (cancel) return false;
    // The owner heard of every change of the cell as it was made (OnCellEdit); the value going
    // back is one more, told the same way below, so that what the owner keeps is what the cell
    // shows again.
    const bool valueGoesBack = cellEdited_ && editValueHeld_ && !SameCellValue(editValue_, originalValue_);
    if (editValueHeld_) {
        editValue_ = originalValue_;
        // The value goes back with its own kind: a check cell's 1 stays a number.
        if (store_ && !undoRow)
            store_->SetCell(col, row, StoredKindOf(EffectiveControlType(LevelsOf(col, row)), originalValue_), originalValue_);
    }
    // A row undo puts back every cell of the row, also those whose edit already ended.
    if (undoRow && store_) store_->RestoreRowFromBuffer(row);
    // A row that typing appended below goes again with the row's undo.
    if (undoRow && rowAppended_ && insertRowCount_ > 0) {
        rowAppended_ = false;
        ChangeInsertRow(false);
    }
    // The restored value stays the current cell's until the cell is left: the window may still
    // hold the edited one until it handles the undo events.
    if (undoRow)
        cellEdited_ = rowEdited_ = rowChanged_ = cellEditDone_ = false;
    else
        cellEdited_ = false;
    // The current cell's value is the one it had when the edit began.
    currentCell_.ClearValue();
    InvalidateRange({0, Row(), ColCount() - 1, Row()});
    if (valueGoesBack && col == CurrentDataCol() && row == CurrentDataRow() && row >= 1 && row <= Rows())
        DoCellEdit(col, row, byUser);
    return true;
}

void TgdBaseGrid::CurrentValueChanged(const TgdVariant& value, bool byUser) {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    editValue_ = value;
    editValueHeld_ = true;
    currentCell_.ClearValue();
    cellEdited_ = rowChanged_ = true;
    // Typing in the last row of gmEditInsert adds a fresh insert row below it.
    if (GridMode() == TgdGridMode::gmEditInsert && insertRowCount_ == 0 && Row() == RowCount() - 1) {
        rowAppended_ = true;
        ChangeInsertRow(true);
    }
    if (store_) {
        // A change that opens the row edit keeps the row's values for its undo first.
        if (!rowEdited_) store_->SaveRowToBuffer(row);
        store_->SetCell(col, row, StoredKindOf(EffectiveControlType(LevelsOf(col, row)), value), value);
    }
    DoCellEdit(col, row, byUser);
    if (!rowEdited_) rowEdited_ = cellEdited_;
    InvalidateCell(Col(), Row());
    InvalidateCell(0, Row());
}

// ---- keys ----

void TgdBaseGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
    DoKeyDown(Key, Shift);
    // Keys that reach the grid through its editor's key event only fire OnKeyDown here;
    // the editor's own handling comes first (it moves its caret even while the cell's list
    // is open), and what it leaves over goes to HandleKey, which routes it to an open list.
    // An open calendar takes its keys before a typing cell's editor moves its caret with them.
    if (Key && keyboardLock_ > 0 && DateTimeDropDownOpen()) DateTimeKeyWhileOpen(Key, Shift);
    if (Key == 0 || keyboardLock_ > 0) return;
    HandleKey(Key, Shift);
}

void TgdBaseGrid::RestoreEditorText() {
    loadingEditor_ = true;
    try {
        currentEditControl_->SetValue(originalValue_);
    } catch (...) {
        loadingEditor_ = false;
        throw;
    }
    loadingEditor_ = false;
    if (editStart_ == 0) currentEditControl_->SelectAll();
}

void TgdBaseGrid::KeyPress(char& Key) {
    // A letter for a pick-only combo cell searches its list, once OnKeyPress has seen it and
    // left it over.
    if (Key && Key != '\x1b' && Key != '\r' && Key != '\t' && Key != '\b' && PickOnlyComboCell()) {
        DoKeyPress(Key);
        if (Key) CtlComboKey(this, Key);
        return;
    }
    // A character for the cell's editor opens the edit and goes to the editor window.
    if (keyboardLock_ == 0 && Key) {
        int32_t col = CurrentDataCol(), row = CurrentDataRow();
        if (col > 0 && row > 0 && row <= Rows()) {
            // An edit starts from the cell's value as the window has it now.
            if (!editorShown_ || (!cellEdited_ && !editValueHeld_)) {
                editorCell_ = {-1, -1};
                ShowEditor();
            }
            TgdCustomGridControl& a = EditControlFor(EffectiveControlType(LevelsOf(col, row)));
            if (&a == currentEditControl_ && a.IsEditChar(Key) && a.AllowEdit() && CanStartEditing(true)) {
                a.HandChar(Key);
                Key = 0;
                ActivateEditor();
                return;
            }
        }
    }
    DoKeyPress(Key);
}

}  // namespace grid
