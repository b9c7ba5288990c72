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

void TgdBaseGrid::DoComboCompareValue(const std::string& ComboString, const std::string& CurrentCellString,
                                      int32_t& CompareRes) {
    if (OnComboCompareValue) OnComboCompareValue(this, ComboString, CurrentCellString, CompareRes);
}

void TgdBaseGrid::DoComboLCompareValue(const std::string& ComboString, const std::string& CurrentCellString, int32_t Len,
                                       int32_t& CompareRes) {
    if (OnComboLCompareValue) OnComboLCompareValue(this, ComboString, CurrentCellString, Len, CompareRes);
}

void TgdBaseGrid::DoComboDropDown(TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow) {
    if (OnComboDropDown) OnComboDropDown(this, Combo, DataCol, DataRow);
}

void TgdBaseGrid::DoComboGetValue(TgdComboGrid* Combo, int32_t GridDataCol, int32_t GridDataRow, int32_t ComboDataRow,
                                  TgdVariant& Value) {
    if (OnComboGetValue) OnComboGetValue(this, Combo, GridDataCol, GridDataRow, ComboDataRow, Value);
}

void TgdBaseGrid::DoComboInit(TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow) {
    if (OnComboInit) OnComboInit(this, Combo, DataCol, DataRow);
}

void TgdBaseGrid::DoComboRollUp(TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow) {
    if (OnComboRollUp) OnComboRollUp(this, Combo, DataCol, DataRow);
}

void TgdBaseGrid::DoDateTimeInit(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow) {
    if (OnDateTimeInit) OnDateTimeInit(this, DateTimeDef, DataCol, DataRow);
}

void TgdBaseGrid::DoDateTimeDropDown(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow) {
    if (OnDateTimeDropDown) OnDateTimeDropDown(this, DateTimeDef, DataCol, DataRow);
}

void TgdBaseGrid::DoDateTimeRollUp(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow) {
    if (OnDateTimeRollUp) OnDateTimeRollUp(this, DateTimeDef, DataCol, DataRow);
}

void TgdBaseGrid::DoDateTimeGetValue(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow,
                                     TgdVariant& Value) {
    if (OnDateTimeGetValue) OnDateTimeGetValue(this, DateTimeDef, DataCol, DataRow, Value);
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

void TgdBaseGrid::DoInvalidMaskValue(int32_t DataCol, int32_t DataRow, bool& Accept) {
    if (OnInvalidMaskValue) OnInvalidMaskValue(this, DataCol, DataRow, Accept);
}

void TgdBaseGrid::DoInsertCol(int32_t DataCol, bool ByUser) {
    if (OnInsertCol) OnInsertCol(this, DataCol, ByUser);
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
    fw::TNotifyEvent handler = resizeHolds_ > 0 ? heldOnResize_ : OnResize;
    if (handler) handler(this);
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
    w.OnDragOver = [this](TObject* s, TObject* source, int x, int y, fw::TDragState state, bool& accept) {
        CtlDragOver(s, source, x, y, state, accept);
    };
    w.OnDragDrop = [this](TObject* s, TObject* source, int x, int y) { CtlDragDrop(s, source, x, y); };
    w.OnEndDrag = [this](TObject* s, TObject* target, int x, int y) { CtlEndDrag(s, target, x, y); };
    w.OnStartDrag = [this](TObject* s) { CtlStartDrag(s); };
}

void TgdBaseGrid::DoCurrentInvalidMaskValue(bool& Accept) {
    DoInvalidMaskValue(CurrentDataCol(), CurrentDataRow(), Accept);
}

void TgdBaseGrid::DoCurrentInvalidMaskEdit(const std::string& Keys, bool& Accept) {
    DoInvalidMaskEdit(Keys, CurrentDataCol(), CurrentDataRow(), Accept);
}

}  // namespace grid
