// The grid's side of its in-cell editor windows: each event a window reports arrives at one
// virtual operation here. Points come in the window's client space and are handed on in the
// grid's; keys reach the grid's own key handling first, and what the editor leaves over
// navigates.
#include "framework/widgets/application.h"
#include "framework/widgets/keys.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

namespace {

// A point of the reporting window in the grid's client space (window to screen to grid).
TPoint GridPoint(const TgdBaseGrid& grid, TObject* sender, int x, int y) {
    auto* c = dynamic_cast<TControl*>(sender);
    if (!c) return {x, y};
    if (c->Parent() == &grid) return {x + c->Left(), y + c->Top()};
    return grid.ScreenToClient(c->ClientToScreen({x, y}));
}

// Holds the grid's key navigation back while the editor's key runs through the grid's key
// events, also when a handler throws.
class TKeyEchoGuard {
public:
    explicit TKeyEchoGuard(TgdBaseGrid& grid) : grid_(grid) { grid_.SuspendKeyboard(true); }
    ~TKeyEchoGuard() { grid_.SuspendKeyboard(false); }
    TKeyEchoGuard(const TKeyEchoGuard&) = delete;
    TKeyEchoGuard& operator=(const TKeyEchoGuard&) = delete;

private:
    TgdBaseGrid& grid_;
};

}  // namespace

bool TgdBaseGrid::AllowCellAction(int32_t, int32_t) { return true; }

bool TgdBaseGrid::HasFocusWithin() const {
    return Focused() || (currentEditControl_ && currentEditControl_->Focused());
}

void TgdBaseGrid::CtlQueryRefuse(TObject*, bool Flag, bool& Refuse) {
    Refuse = false;
    if (Flag && mouseStatus_ == msNone && status_ == 0) Refuse = !AllowCellAction(CurrentDataCol(), 1);
}

void TgdBaseGrid::CtlReadOnly(TObject* Sender, bool& ReadOnly) {
    ReadOnly = !IsCellEditable(CurrentDataCol(), CurrentDataRow());
    if (ReadOnly) return;
    bool refuse = false;
    CtlQueryRefuse(Sender, true, refuse);
    ReadOnly = refuse;
}

void TgdBaseGrid::CtlValueChanged(TObject* Sender, bool Changed, bool ByUser, bool) {
    if (!Changed || loadingEditor_ || !currentEditControl_ || Sender != &currentEditControl_->Control()) return;
    CurrentValueChanged(currentEditControl_->GetValue(), ByUser);
    if (ByUser) ComboTextEdited();
}

void TgdBaseGrid::CtlTextChanged(TObject* Sender, bool TakeValue) {
    if (!currentEditControl_ || Sender != &currentEditControl_->Control()) return;
    // The current cell reports the editor's selection after every change of text or selection.
    CurrentCell().SetSelection(currentEditControl_->SelStart(), currentEditControl_->SelLength());
    if (!TakeValue || loadingEditor_) return;
    editValue_ = currentEditControl_->GetValue();
}

void TgdBaseGrid::CtlClick(TObject*) {
    // A click on the editor is a click on the current cell.
    if (OnClick) OnClick(this);
    int32_t c = CurrentDataCol(), r = CurrentDataRow();
    DoClickCell(c, r, c, r, ClickPosition(c, r), ClickPosition(c, r));
}

void TgdBaseGrid::CtlDblClick(TObject*) {
    if (OnDblClick) OnDblClick(this);
    int32_t c = CurrentDataCol(), r = CurrentDataRow();
    DoDblClickCell(c, r, ClickPosition(c, r));
}

void TgdBaseGrid::CtlDragDrop(TObject* Sender, TObject* Source, int X, int Y) {
    TPoint p = GridPoint(*this, Sender, X, Y);
    DragDrop(Source, p.X, p.Y);
}

void TgdBaseGrid::CtlDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TPoint p = GridPoint(*this, Sender, X, Y);
    DragOver(Source, p.X, p.Y, State, Accept);
}

void TgdBaseGrid::CtlEndDrag(TObject* Sender, TObject* Target, int X, int Y) {
    TPoint p = GridPoint(*this, Sender, X, Y);
    DoEndDrag(Target, p.X, p.Y);
}

void TgdBaseGrid::CtlStartDrag(TObject*) { DoStartDrag(); }

void TgdBaseGrid::CtlCanStartEdit(TObject*, bool& Cancel) {
    // The start-of-edit events decide; the cell and row count as edited only once the window
    // reports a change, so a key the mask refuses or a check box released beside itself
    // leaves the row unchanged.
    Cancel = !StartEditAllowed();
}

void TgdBaseGrid::CtlNavigateKey(TObject*, uint16_t& Key, TShiftState Shift) { HandleKey(Key, Shift); }

void TgdBaseGrid::CtlComboKey(TObject*, char& Key) {
    if (Key == '\x1b') {
        ClearTypeAhead();
        return;
    }
    ComboTypeAheadKey(Key);
}

void TgdBaseGrid::CtlKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    TKeyEchoGuard guard(*this);
    KeyDown(Key, Shift);
}

void TgdBaseGrid::CtlKeyPress(TObject*, char& Key) {
    TKeyEchoGuard guard(*this);
    KeyPress(Key);
}

void TgdBaseGrid::CtlKeyUp(TObject*, uint16_t& Key, TShiftState Shift) { KeyUp(Key, Shift); }

void TgdBaseGrid::CtlMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPoint p = GridPoint(*this, Sender, X, Y);
    // An editor that takes no typing stands over a cell that only takes list or calendar
    // values: a press on it is a press of the cell's drop-down button, which the grid tracks.
    if (Button == mbLeft && !Shift.Contains(ssDouble) && (HasFocusWithin() || !CheckMouseFocus()) &&
        currentEditControl_ && Sender == &currentEditControl_->Control() && !currentEditControl_->AllowEdit() &&
        mouseStatus_ == msNone && ButtonPress(p.X, p.Y, Col(), Row()))
        SetMouseStatus(msCellPressed);
    if (OnMouseDown) OnMouseDown(this, Button, Shift, p.X, p.Y);
}

void TgdBaseGrid::CtlMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    TPoint p = GridPoint(*this, Sender, X, Y);
    if (OnMouseMove) OnMouseMove(this, Shift, p.X, p.Y);
}

void TgdBaseGrid::CtlMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPoint p = GridPoint(*this, Sender, X, Y);
    if (OnMouseUp) OnMouseUp(this, Button, Shift, p.X, p.Y);
}

void TgdBaseGrid::CtlUndo(TObject*, bool ByUser, bool& Handled) {
    // Esc first closes an open list or calendar; only the next one undoes the edit.
    if (AnyDropDownOpen()) {
        CloseDropDowns(false);
        Handled = true;
        return;
    }
    bool keepText = cellEdited_;
    bool undone = UndoEdit(false, ByUser);
    // The editor restores its own text only when the grid did not restore the cell.
    Handled = !undone || !keepText;
    if (undone && !keepText) LoadEditorValue();
}

void TgdBaseGrid::CtlWantsKey(TObject*, uint16_t Key, bool& Wanted) {
    if (Key != VK_ESCAPE) {
        Wanted = true;
        return;
    }
    Wanted = cellEdited_ || rowEdited_ || (mouseStatus_ != msNone && mouseStatus_ != msCellPressed) ||
             !typeAheadText_.empty() || AnyDropDownOpen() || OnBlankInsertRow();
}

void TgdBaseGrid::CtlInvalidMaskKeysText(TObject*, const std::string& Keys, bool& Accept) {
    DoCurrentInvalidMaskEdit(Keys, Accept);
}

void TgdBaseGrid::CtlEditTextResized(TObject*, bool ByUser) { DoEditTextResized(ByUser); }

void TgdBaseGrid::CtlExit(TObject*) {
    // The editor losing the focus to a window outside the grid is the grid's exit.
    FocusLeavesGrid();
}

}  // namespace grid
