// The combo list grid, its pop-up window, the combo settings object and the registration of
// grids with an open list. An open list closes when the mouse is pressed on any window that
// is not the grid, its list or its editor, and when another window is activated.
#include "grid/datagrid/combo_grid.h"

#include <algorithm>
#include <vector>

#include "framework/widgets/window_api.h"

namespace grid {

using namespace fw;

// ---------------------------------------------------------------------------------------
// Drop-down window

TgdDropDownForm::TgdDropDownForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetDropDown(true);
    // Its size follows the list or calendar it shows, measured as it opens.
    SetScaled(false);
}

// ---------------------------------------------------------------------------------------
// List grid

TgdComboGrid::TgdComboGrid(TComponent* AOwner) : TgdCustomGrid(AOwner) {
    if (auto* form = dynamic_cast<TWinControl*>(AOwner)) SetParent(form);
    if (auto* form = dynamic_cast<TgdDropDownForm*>(AOwner)) ownerGrid_ = dynamic_cast<TgdBaseGrid*>(form->Owner());
}

TgdComboGrid::~TgdComboGrid() { destroying_ = true; }

void TgdComboGrid::SetDropDownRows(int32_t n) {
    if (n == dropDownRows_) return;
    dropDownRows_ = n;
    ResizeOpenDropDown();
}

void TgdComboGrid::SetDropDownCols(int32_t n) {
    if (n == dropDownCols_) return;
    dropDownCols_ = n;
    ResizeOpenDropDown();
}

void TgdComboGrid::ResizeOpenDropDown() {
    // The open list keeps its row and stays open; only its size and place follow.
    if (ownerGrid_ && ownerGrid_->ComboDroppedDown() && ownerGrid_->ActiveCombo() == combo_) ownerGrid_->PlaceDropDown();
}

void TgdComboGrid::SetAutoFill(bool v) {
    autoFill_ = v;
    if (v && !loading_ && autoSearch_ == TgdComboAutoSearchType::asNone) autoSearch_ = TgdComboAutoSearchType::asTop;
}

void TgdComboGrid::SetDropDownStyle(TgdDropDownStyle s) {
    if (s == dropDownStyle_) return;
    dropDownStyle_ = s;
    if (ownerGrid_) {
        ownerGrid_->Invalidate();
        ownerGrid_->ComboDropDownStyleChanged(combo_, s);
    }
}

void TgdComboGrid::FireComboCellLoaded(int32_t dataCol, int32_t dataRow, TgdVariant& value) {
    if (ownerGrid_ && ownerGrid_->OnComboCellLoaded) ownerGrid_->OnComboCellLoaded(ownerGrid_, this, dataCol, dataRow, value);
}

void TgdComboGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    clickHandled_ = false;
    TgdCustomGrid::MouseUp(Button, Shift, X, Y);
    // A click on a list row chooses it, unless the form's OnClickCell took the click over;
    // the heading row chooses nothing, neither as the place of the release nor as the place
    // of the press.
    if (Button != mbLeft || clickHandled_ || !ownerGrid_ || !ownerGrid_->ComboDroppedDown()) return;
    TCellCoord_gd cell = CellAtPoint(X, Y);
    if (DownCell().Row == 0) return;
    if (cell.Row >= 1 && cell.Row <= Rows() && cell.Col >= 0) ownerGrid_->TakeComboValue();
}

bool TgdComboGrid::DoClickCell(int32_t DataColDown, int32_t DataRowDown, int32_t DataColUp, int32_t DataRowUp,
                               int32_t DownPos, int32_t UpPos) {
    clickHandled_ = TgdCustomGrid::DoClickCell(DataColDown, DataRowDown, DataColUp, DataRowUp, DownPos, UpPos);
    return clickHandled_;
}

// ---------------------------------------------------------------------------------------
// Combo settings

TgdCombo::TgdCombo(TgdBaseGrid& grid) : grid_(grid) {
    list_ = grid.CreateComboGrid();
    list_->SetCombo(this);
    list_->SetOwnerGrid(&grid);
    list_->SetVisible(false);
    grid.SetupComboGrid(*list_);
    if (!list_->Loading()) Initialise();
}

TgdCombo::~TgdCombo() {
    if (grid_.ActiveCombo() == this) grid_.CloseDropDown();
    delete list_;
}

void TgdCombo::Initialise() {
    list_->Font()->Assign(*grid_.Font());
    list_->SetStoreData(false);
    list_->SetRows(0);
    list_->SetCols(1);
    list_->SetDropDownRows(4);
    list_->SetDropDownCols(list_->Cols());
    list_->SetValueCol(1);
    list_->SetCompareType(TgdComboCompareType::ctCaseInsensitive);
    list_->SetGridMode(TgdGridMode::gmListBox);
    list_->SetHeadingOn(false);
    list_->SetRowBarOn(false);
}

void TgdCombo::Reset() {
    if (grid_.ActiveCombo() == this) grid_.CloseDropDown();
    // Everything an earlier OnComboInit gave the list goes (its own settings, its columns',
    // rows' and cells'); the list then looks and behaves as a new one.
    list_->ResetAllProperties();
    grid_.SetupComboGrid(*list_);
    list_->SetValueColSorted(false);
    list_->SetAutoSearch(TgdComboAutoSearchType::asNone);
    list_->SetAutoFill(false);
    list_->SetAutoFillConvertCase(TgdConvertCase::afcOnEdit);
    list_->SetDropDownStyle(TgdDropDownStyle::ddDropDown);
    Initialise();
}

void TgdCombo::Assign(const TgdCombo& source) {
    if (&source == this) return;
    const TgdComboGrid& s = *source.list_;
    // The whole list grid: its settings, columns (headings too), rows, cells and stored values;
    // then what only a list has.
    list_->AssignGrid(s, AllPropKinds, true);
    list_->SetDropDownRows(s.DropDownRows());
    list_->SetDropDownCols(s.DropDownCols());
    list_->SetValueCol(s.ValueCol());
    list_->SetValueColSorted(s.ValueColSorted());
    list_->SetCompareType(s.CompareType());
    list_->SetAutoSearch(s.AutoSearch());
    list_->SetAutoFill(s.AutoFill());
    list_->SetAutoFillConvertCase(s.AutoFillConvertCase());
    list_->SetDropDownStyle(s.DropDownStyle());
}

// ---------------------------------------------------------------------------------------
// Registration and the hooks

namespace {

struct DropDownRegistry {
    std::vector<TgdBaseGrid*> grids;
    uintptr_t mouseHook = 0, activationHook = 0;
};

DropDownRegistry& Registry() {
    static DropDownRegistry r;
    return r;
}

void OnMousePress(UINT msg, HWND target) {
    if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_NCLBUTTONDOWN && msg != WM_NCRBUTTONDOWN) return;
    // Newest first: the grid that owns the pressed window keeps its list, every newer one
    // closes.
    auto grids = Registry().grids;
    for (auto it = grids.rbegin(); it != grids.rend(); ++it) {
        auto& live = Registry().grids;
        if (std::find(live.begin(), live.end(), *it) == live.end()) continue;
        if ((*it)->OwnsWindow(target)) return;
        (*it)->CloseDropDown();
    }
}

void OnActivation(UINT msg, HWND target) {
    if (msg != WM_NCACTIVATE) return;
    // A drop-down window never takes the activation; the window system may still report it,
    // or the form under it, when a list opens or closes.
    if (dynamic_cast<TgdDropDownForm*>(FindControlByHandle(target))) return;
    auto grids = Registry().grids;
    for (TgdBaseGrid* g : grids) {
        auto& live = Registry().grids;
        if (std::find(live.begin(), live.end(), g) == live.end()) continue;
        // The list never takes the activation from the grid's form; the window system may
        // still report that form (or the list's window) as activated again, which is no
        // change of the active window.
        TCustomForm* form = g->ParentForm();
        if (g->OwnsWindow(target) || (form && form->Handle() == target)) continue;
        g->CloseDropDown();
    }
}

}  // namespace

void RegisterDropDownGrid(TgdBaseGrid* grid) {
    DropDownRegistry& r = Registry();
    if (!r.mouseHook) r.mouseHook = SetMouseHook([](UINT msg, HWND target, const TPoint&) { OnMousePress(msg, target); });
    if (!r.activationHook) r.activationHook = SetCallWndHook([](UINT msg, HWND target) { OnActivation(msg, target); });
    if (std::find(r.grids.begin(), r.grids.end(), grid) == r.grids.end()) r.grids.push_back(grid);
}

void UnregisterDropDownGrid(TgdBaseGrid* grid) {
    DropDownRegistry& r = Registry();
    r.grids.erase(std::remove(r.grids.begin(), r.grids.end(), grid), r.grids.end());
    if (!r.grids.empty()) return;
    if (r.mouseHook) UnhookWindowsHook(r.mouseHook);
    if (r.activationHook) UnhookWindowsHook(r.activationHook);
    r.mouseHook = r.activationHook = 0;
}

bool DropDownHooksInstalled() { return Registry().mouseHook != 0; }

}  // namespace grid
