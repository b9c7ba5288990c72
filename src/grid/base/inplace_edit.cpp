// The base grid's in-place editor and the grid's side of it: editor mode switched by F2,
// Enter, a typed character or a press on the current cell; the editor loaded from the grid's
// hooks, placed over the current cell and hidden (its text stored) when the cell changes.
#include "grid/base/inplace_edit.h"

#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "grid/base/custom_grid.h"

namespace grid {

using namespace fw;

namespace {

bool Has(const TCustomGrid_gd* g, TGridOption_gd o) { return g && HasOption(g->Options(), o); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The editor

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TMaskEdit(AOwner) {
    SetTabStop(false);
    SetAutoSelect(false);
    SetVisible(false);
}

TWinControl* TInplaceEdit::FocusOwner() {
    if (grid_ && grid_->ContainsControl(this)) return grid_;
    return this;
}

bool TInplaceEdit::EditCanModify() const { return grid_ && grid_->EditAllowed(); }

void TInplaceEdit::AdjustTextRect() {
    textRect_ = TRect{2, 2, Width() - 2, Height()};
}

void TInplaceEdit::LoadContents() {
    if (!grid_) return;
    loading_ = true;
    SetText(std::string());
    SetEditMask(grid_->GetEditorMask(grid_->Col(), grid_->Row()));
    SetText(grid_->GetEditorText(grid_->Col(), grid_->Row()));
    int32_t limit = grid_->GetEditorLimit();
    SetMaxLength(limit > 0 ? limit : 0);
    SetReadOnly(limit == -1);
    loading_ = false;
}

void TInplaceEdit::Change() {
    TMaskEdit::Change();
    // The grid stores every change while the editor shows its cell.
    if (grid_ && !loading_) grid_->FlushEditorText();
}

void TInplaceEdit::Place(const TRect& r, bool repaint) {
    if (r.IsEmpty()) {
        HideEditor();
        return;
    }
    bool wasHidden = !Visible();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (wasHidden) Show();
    AdjustTextRect();
    if (repaint || wasHidden) Invalidate();
    if (grid_ && grid_->Focused() && CanFocus()) {
        grid_->focusToEditor_ = true;
        struct Done {
            bool& f;
            ~Done() { f = false; }
        } done{grid_->focusToEditor_};
        SetFocus();
    }
}

void TInplaceEdit::MoveTo(const TRect& r) { Place(r, true); }

void TInplaceEdit::Reposition(const TRect& r) { Place(r, false); }

void TInplaceEdit::HideEditor() {
    if (!Visible()) return;
    bool hadFocus = Focused();
    Hide();
    if (grid_) grid_->InvalidateRect(BoundsRect());
    if (hadFocus && grid_ && grid_->CanFocus()) grid_->SetFocus();
}

void TInplaceEdit::Deselect() {
    SetSelStart(static_cast<int>(Text().size()));
    SetSelLength(0);
}

LRESULT TInplaceEdit::DialogCode() const {
    LRESULT r = TMaskEdit::DialogCode();
    if (Has(grid_, TGridOption_gd::boTabs)) r |= DLGC_WANTTAB;
    return r;
}

void TInplaceEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
            if (!EditCanModify()) return;
            break;
        case WM_LBUTTONDOWN:
            if (clickTime_ != 0 && GetMessageTime() - clickTime_ < GetDoubleClickTime()) {
                clickTime_ = 0;
                if (grid_) grid_->FireDblClick();
                return;
            }
            clickTime_ = 0;
            break;
        default:
            break;
    }
    TMaskEdit::WndProc(Message);
}

void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    auto toGrid = [&] {
        if (grid_) grid_->KeyDown(Key, Shift);
        Key = 0;
    };
    int start = SelStart(), stop = start + SelLength(), length = static_cast<int>(Text().size());
    bool atLeft = start == 0 && (stop == 0 || stop == length);
    bool atRight = (SelLength() == 0 || start == 0) && stop == length;
    bool always = Has(grid_, TGridOption_gd::boAlwaysShowEditor);
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_ESCAPE:
            toGrid();
            return;
        case VK_TAB:
            if (!Shift.Contains(ssAlt)) {
                toGrid();
                return;
            }
            break;
        case VK_INSERT:
            if (!Shift.Contains(ssShift) && !ctrl && !Shift.Contains(ssAlt)) {
                toGrid();
                return;
            }
            if (Shift.Contains(ssShift) && !ctrl && !EditCanModify()) {
                Key = 0;
                return;
            }
            break;
        case VK_LEFT:
        case VK_HOME:
            if (always && (ctrl || atLeft)) {
                toGrid();
                return;
            }
            break;
        case VK_RIGHT:
        case VK_END:
            if (always && (ctrl || atRight)) {
                toGrid();
                return;
            }
            break;
        case VK_F2:
            if (grid_ && grid_->OnKeyDown) grid_->OnKeyDown(grid_, Key, Shift);
            if (Key == VK_F2) {
                Deselect();
                Key = 0;
            }
            return;
        case VK_DELETE:
            if (!EditCanModify()) {
                Key = 0;
                return;
            }
            break;
        default:
            break;
    }
    if (Key && grid_ && grid_->OnKeyDown) grid_->OnKeyDown(grid_, Key, Shift);
    if (Key) TMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(char& Key) {
    if (grid_) {
        grid_->KeyPress(Key);
        auto ch = static_cast<unsigned char>(Key);
        if (ch >= 32 && !grid_->EditorAcceptsChar(Key)) {
            Key = 0;
            MessageBeep(0);
        }
    }
    auto ch = static_cast<unsigned char>(Key);
    bool changing = ch == 8 || ch == 22 || ch == 24 || ch >= 32;  // Backspace, Ctrl+V, Ctrl+X, text
    if (changing && !EditCanModify()) Key = 0;
    if (Key == '\r') {
        if (SelStart() == 0 && SelLength() == static_cast<int>(Text().size()))
            Deselect();
        else
            SelectAll();
    }
    if (Key == '\r' || Key == '\t' || Key == 27) Key = 0;
    if (Key) TMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (grid_) grid_->KeyUp(Key, Shift);
}

// ---------------------------------------------------------------------------------------
// The grid's side

bool TCustomGrid_gd::EditorAcceptsChar(char) { return true; }
std::string TCustomGrid_gd::GetEditorText(int32_t, int32_t) { return {}; }
void TCustomGrid_gd::StoreEditorText(int32_t, int32_t, const std::string&) {}
std::string TCustomGrid_gd::GetEditorMask(int32_t, int32_t) { return {}; }
int32_t TCustomGrid_gd::GetEditorLimit() { return 0; }

bool TCustomGrid_gd::EditorAllowed() const {
    return HasOption(options_, TGridOption_gd::boEditing) && !HasOption(options_, TGridOption_gd::boRowSelect) &&
           editorMode_ && (HasOption(options_, TGridOption_gd::boAlwaysShowEditor) || HasFocusWithin());
}

TInplaceEdit* TCustomGrid_gd::NewEditor() { return new TInplaceEdit(this); }

void TCustomGrid_gd::SetEditorMode(bool v) {
    if (!v) {
        EndEditorMode();
        return;
    }
    BeginEditorMode();
    if (editor_) editor_->Deselect();
}

void TCustomGrid_gd::BeginEditorMode() {
    editorMode_ = true;
    SyncEditor();
}

void TCustomGrid_gd::EndEditorMode() {
    editorMode_ = false;
    HideEditorWindow();
}

void TCustomGrid_gd::BeginEditorWithChar(char ch) {
    BeginEditorMode();
    if (editor_ && editor_->Visible()) editor_->Perform(WM_CHAR, static_cast<unsigned char>(ch), 0);
}

void TCustomGrid_gd::SyncEditor() {
    // Only a grid that edits through the base editor (boEditing) gets one; a descendant's own
    // notion of an allowed editor does not count.
    if (!HasOption(options_, TGridOption_gd::boEditing) || !EditorAllowed()) return;
    auto load = [&] {
        editorCol_ = current_.Col;
        editorRow_ = current_.Row;
        editor_->LoadContents();
        editModifiable_ = editor_->MaxLength() != -1 && !editor_->ReadOnly();
        editor_->SelectAll();
    };
    if (!editor_) {
        editor_ = NewEditor();
        editor_->SetGrid(this);
        editor_->SetParent(this);
        load();
    } else if (current_.Col != editorCol_ || current_.Row != editorRow_) {
        HideEditorWindow();
        load();
    }
    if (HasOption(options_, TGridOption_gd::boEditing) && EditorAllowed()) {
        TRect r = RangeRectOf(ComputeLayout(), current_.Col, current_.Row, current_.Col, current_.Row, false);
        editor_->MoveTo(r);
    }
}

void TCustomGrid_gd::FlushEditorText() {
    if (editor_ && editorCol_ != -1 && editorRow_ != -1) StoreEditorText(editorCol_, editorRow_, editor_->Text());
}

void TCustomGrid_gd::HideEditorWindow() {
    if (!editor_) return;
    struct Hide {
        TCustomGrid_gd& g;
        ~Hide() {
            g.editorCol_ = g.editorRow_ = -1;
            g.editor_->HideEditor();
        }
    } hide{*this};
    FlushEditorText();
}

void TCustomGrid_gd::TopLeftNotify() {
    if (editorMode_ && editor_ && editor_->Visible())
        editor_->MoveTo(RangeRectOf(ComputeLayout(), current_.Col, current_.Row, current_.Col, current_.Row, false));
}

void TCustomGrid_gd::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (HasOption(options_, TGridOption_gd::boAlwaysShowEditor) || Key != '\r') return;
    if (editorMode_)
        EndEditorMode();
    else
        BeginEditorMode();
    Key = 0;
}

}  // namespace grid
