// The grid's event dispatchers: every event it fires goes through one virtual operation here,
// so that a descendant grid can react to it (or change it) by overriding that operation.
#include "grid/datagrid/data_grid.h"

namespace grid {

bool TgdBaseGrid::DoClickCell(int32_t DataColDown, int32_t DataRowDown, int32_t DataColUp, int32_t DataRowUp, int32_t DownPos, int32_t UpPos) {
    if (!OnClickCell) return false;
    OnClickCell(this, DataColDown, DataRowDown, DataColUp, DataRowUp, DownPos, UpPos);
    return true;
}

void TgdBaseGrid::DoButtonClick(int32_t DataCol, int32_t DataRow) {
    if (OnButtonClick) OnButtonClick(this, DataCol, DataRow);
}

void TgdBaseGrid::DoButtonDown(int32_t DataCol, int32_t DataRow) {
    if (OnButtonDown) OnButtonDown(this, DataCol, DataRow);
}

void TgdBaseGrid::DoButtonUp(int32_t DataCol, int32_t DataRow) {
    if (OnButtonUp) OnButtonUp(this, DataCol, DataRow);
}

void TgdBaseGrid::DoSpinButtonClick(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton) {
    if (OnSpinButtonClick) OnSpinButtonClick(this, DataCol, DataRow, SpinButton);
}

void TgdBaseGrid::DoSpinButtonDown(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton) {
    if (OnSpinButtonDown) OnSpinButtonDown(this, DataCol, DataRow, SpinButton);
}

void TgdBaseGrid::DoSpinButtonUp(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton) {
    if (OnSpinButtonUp) OnSpinButtonUp(this, DataCol, DataRow, SpinButton);
}

void TgdBaseGrid::DoSpinRepeat(int32_t DataCol, int32_t DataRow, int32_t Count, TgdSpinButton SpinButton) {
    if (OnSpinRepeat) OnSpinRepeat(this, DataCol, DataRow, Count, SpinButton);
}

void TgdBaseGrid::DoSpinIncrement(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton, TgdVariant& Value, int32_t& Pos, int32_t& Len, bool& Accept) {
    if (OnSpinIncrement) OnSpinIncrement(this, DataCol, DataRow, SpinButton, Value, Pos, Len, Accept);
}

void TgdBaseGrid::DoCanStartDrag() {
    if (OnCanStartDrag) OnCanStartDrag(this);
}

void TgdBaseGrid::DoCellEdit(int32_t DataCol, int32_t DataRow, bool ByUser) {
    if (OnCellEdit) OnCellEdit(this, DataCol, DataRow, ByUser);
}

void TgdBaseGrid::DoColChanged(int32_t OldCol, int32_t NewCol) {
    if (OnColChanged) OnColChanged(this, OldCol, NewCol);
}

void TgdBaseGrid::DoColCountChanged(int32_t OldCount, int32_t NewCount) {
    if (OnColCountChanged) OnColCountChanged(this, OldCount, NewCount);
}

void TgdBaseGrid::DoColMoved(int32_t ToDisplayCol, int32_t Count, bool ByUser) {
    if (OnColMoved) OnColMoved(this, ToDisplayCol, Count, ByUser);
}

void TgdBaseGrid::DoColResized(int32_t RowColnr) {
    if (OnColResized) OnColResized(this, RowColnr);
}

void TgdBaseGrid::DoKeyDown(uint16_t& Key, fw::TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TgdBaseGrid::DoKeyUp(uint16_t& Key, fw::TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TgdBaseGrid::DoKeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TgdBaseGrid::DoDblClickCell(int32_t DataCol, int32_t DataRow, int32_t Pos) {
    if (OnDblClickCell) OnDblClickCell(this, DataCol, DataRow, Pos);
}

void TgdBaseGrid::DoDeleteCol(int32_t DataCol, bool ByUser) {
    if (OnDeleteCol) OnDeleteCol(this, DataCol, ByUser);
}

void TgdBaseGrid::DoEndCellEdit(int32_t DataCol, int32_t DataRow, bool& Cancel) {
    if (OnEndCellEdit) OnEndCellEdit(this, DataCol, DataRow, Cancel);
}

void TgdBaseGrid::DoEndRowEdit(int32_t DataRow, bool& Cancel) {
    if (OnEndRowEdit) OnEndRowEdit(this, DataRow, Cancel);
}

void TgdBaseGrid::DoInvalidMaskEdit(const std::string& Keys, int32_t DataCol, int32_t DataRow, bool& Accept) {
    if (OnInvalidMaskEdit) OnInvalidMaskEdit(this, Keys, DataCol, DataRow, Accept);
}

void TgdBaseGrid::DoGridStatusChanged(int32_t OldStatus, int32_t NewStatus) {
    if (OnGridStatusChanged) OnGridStatusChanged(this, OldStatus, NewStatus);
}

void TgdBaseGrid::DoEditTextResized(bool ByUser) {
    if (OnEditTextResized) OnEditTextResized(this, ByUser);
}

void TgdBaseGrid::DoPaint() {
    if (OnPaint) OnPaint(this);
}

void TgdBaseGrid::DoResize() {
    if (OnResize) OnResize(this);
}

void TgdBaseGrid::DoHeadingClick(int32_t DataCol) {
    if (OnHeadingClick) OnHeadingClick(this, DataCol);
}

void TgdBaseGrid::DoMouseStatusChanged(int32_t OldStatus, int32_t NewStatus) {
    if (OnMouseStatusChanged) OnMouseStatusChanged(this, OldStatus, NewStatus);
}

void TgdBaseGrid::DoCellChanged(int32_t OldCol, int32_t NewCol, int32_t OldRow, int32_t NewRow) {
    if (OnCellChanged) OnCellChanged(this, OldCol, NewCol, OldRow, NewRow);
}

void TgdBaseGrid::DoRowChanged(int32_t OldRow, int32_t NewRow) {
    if (OnRowChanged) OnRowChanged(this, OldRow, NewRow);
}

void TgdBaseGrid::DoRowCountChanged(int32_t OldCount, int32_t NewCount) {
    if (OnRowCountChanged) OnRowCountChanged(this, OldCount, NewCount);
}

void TgdBaseGrid::DoRowLoaded(int32_t DataRow) {
    if (OnRowLoaded) OnRowLoaded(this, DataRow);
}

void TgdBaseGrid::DoRowMoved(int32_t ToDisplayRow, int32_t Count, bool ByUser) {
    if (OnRowMoved) OnRowMoved(this, ToDisplayRow, Count, ByUser);
}

void TgdBaseGrid::DoRowResized(int32_t RowColnr) {
    if (OnRowResized) OnRowResized(this, RowColnr);
}

void TgdBaseGrid::DoSelectChanged(int32_t SelectType, bool ByUser) {
    if (OnSelectChanged) OnSelectChanged(this, SelectType, ByUser);
}

void TgdBaseGrid::DoStartCellEdit(int32_t DataCol, int32_t DataRow, bool& Cancel) {
    if (OnStartCellEdit) OnStartCellEdit(this, DataCol, DataRow, Cancel);
}

void TgdBaseGrid::DoStartRowEdit(int32_t DataRow, bool& Cancel) {
    if (OnStartRowEdit) OnStartRowEdit(this, DataRow, Cancel);
}

void TgdBaseGrid::DoUndoCellEdit(int32_t DataCol, int32_t DataRow, bool ByUser, bool& Cancel) {
    if (OnUndoCellEdit) OnUndoCellEdit(this, DataCol, DataRow, ByUser, Cancel);
}

void TgdBaseGrid::DoUndoRowEdit(int32_t DataRow, bool ByUser, bool& Cancel) {
    if (OnUndoRowEdit) OnUndoRowEdit(this, DataRow, ByUser, Cancel);
}

void TgdBaseGrid::DoShowEditor(int32_t DataCol, int32_t DataRow, bool& Cancel) {
    if (OnShowEditor) OnShowEditor(this, DataCol, DataRow, Cancel);
}

void TgdBaseGrid::DoTopLeftChanged(int32_t OldCol, int32_t OldRow, int32_t NewCol, int32_t NewRow, bool ByUser) {
    if (OnTopLeftChanged) OnTopLeftChanged(this, OldCol, OldRow, NewCol, NewRow, ByUser);
}

void TgdBaseGrid::FireCellLoaded(int32_t DataCol, int32_t DataRow, TgdVariant& Value) {
    if (OnCellLoaded) OnCellLoaded(this, DataCol, DataRow, Value);
}

void TgdBaseGrid::DoGetDrawInfo(int32_t DataCol, int32_t DataRow, TgdDrawInfo& DrawInfo) {
    if (OnGetDrawInfo) OnGetDrawInfo(this, DataCol, DataRow, DrawInfo);
}

void TgdBaseGrid::RowInserted(int32_t DataRow, bool ByUser) {
    if (OnInsertRow) OnInsertRow(this, DataRow, ByUser);
}

void TgdBaseGrid::RowDeleted(int32_t DataRow, bool ByUser) {
    if (OnDeleteRow) OnDeleteRow(this, DataRow, ByUser);
}

void TgdBaseGrid::BindEditorDrags(TgdGridControl& w) {
    using fw::TObject;
    w.OnDragOver = [this, &w](TObject*, TObject* source, int x, int y, fw::TDragState state, bool& accept) {
        DragOver(source, x + w.Left(), y + w.Top(), state, accept);
    };
    w.OnDragDrop = [this, &w](TObject*, TObject* source, int x, int y) { DragDrop(source, x + w.Left(), y + w.Top()); };
    w.OnEndDrag = [this, &w](TObject*, TObject* target, int x, int y) { DoEndDrag(target, x + w.Left(), y + w.Top()); };
    w.OnStartDrag = [this](TObject*) { DoStartDrag(); };
}

void TgdBaseGrid::DoCurrentInvalidMaskEdit(const std::string& Keys, bool& Accept) {
    DoInvalidMaskEdit(Keys, CurrentDataCol(), CurrentDataRow(), Accept);
}

}  // namespace grid
