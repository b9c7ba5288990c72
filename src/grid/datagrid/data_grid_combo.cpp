// The data grid's side of combo lists: the grid's own combo and the combos of columns and
// rows, opening the current cell's list in the pop-up window below the cell, taking a chosen
// list row as the cell's value, and closing.
#include <algorithm>

#include "framework/widgets/window_api.h"
#include "grid/base/inplace_edit.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

TgdDropDownForm* TgdBaseGrid::DropDownForm() {
    if (!dropDownForm_) {
        // Made hidden and disabled, in the grid's font; it is enabled as the list opens.
        dropDownForm_ = new TgdDropDownForm(this);
        dropDownForm_->SetVisible(false);
        dropDownForm_->SetEnabled(false);
        dropDownForm_->SetLeft(Left());
        dropDownForm_->Font()->Assign(*Font());
    }
    return dropDownForm_;
}

// The base grid leaves the making of combos and their lists to the grids that can hold them.
TgdCombo* TgdBaseGrid::CreateCombo() {
    RaiseError("Cannot create combo box. Method CreateCombo has not been not implemented in derived class");
}

TgdComboGrid* TgdBaseGrid::CreateComboGrid() {
    RaiseError("Cannot create combo box. Method CreateComboGrid has not been not implemented in derived class");
}

TgdCombo* TgdCustomGrid::CreateCombo() { return new TgdCombo(*this); }

TgdComboGrid* TgdCustomGrid::CreateComboGrid() {
    auto* list = new TgdComboGrid(DropDownForm());
    list->SetOwnerGrid(this);
    return list;
}

TgdCombo* TgdBaseGrid::Combo() {
    if (!combo_) combo_.reset(CreateCombo());
    return combo_.get();
}

void TgdBaseGrid::DestroyCombos() {
    CloseDropDown();
    UnregisterDropDownGrid(this);
    cellCombos_.clear();
    for (int32_t c = 0; c < cols_.Count(); ++c) cols_.Col(c)->SetOwnCombo(nullptr);
    for (int32_t r = 0; r <= Rows(); ++r)
        if (TgdRow* row = rows_.Row(r)) row->SetOwnCombo(nullptr);
    combo_.reset();
}

TgdCombo* TgdBaseGrid::ColCombo(int32_t dataCol) {
    if (!CheckIndex(1, dataCol, Cols(), 1)) return nullptr;
    TgdCol* col = cols_.Col(dataCol);
    if (!col->OwnCombo()) {
        std::unique_ptr<TgdCombo> combo(CreateCombo());
        // The new settings start from the column: its style, a list a little wider than it.
        combo->SetDropDownStyle(col->DropDownStyle());
        combo->ListGrid()->SetDefaultColWidth(col->Width() + 10);
        col->SetOwnCombo(std::move(combo));
        if (activeCombo_ && dataCol == CurrentDataCol()) CloseDropDown();
    }
    return static_cast<TgdCombo*>(col->OwnCombo());
}

bool TgdBaseGrid::ColParentCombo(int32_t dataCol) const {
    TgdCol* c = cols_.Col(dataCol);
    return !c || c->Settings().ParentCombo;
}

void TgdBaseGrid::SetColParentCombo(int32_t dataCol, bool v) {
    if (!CheckIndex(1, dataCol, Cols(), 1)) return;
    if (v == ColParentCombo(dataCol)) return;
    if (v)
        cols_.Col(dataCol)->SetOwnCombo(nullptr);
    else
        ColCombo(dataCol);
}

void TgdBaseGrid::ComboDropDownStyleChanged(const TgdCombo* combo, TgdDropDownStyle style) {
    if (!combo) return;
    for (int32_t c = 1; c <= Cols(); ++c)
        if (TgdCol* col = cols_.Col(c); col && col->OwnCombo() == combo)
            col->ChangeSettings([style](TgdSettings& s) { s.DropDownStyle = style; });
    for (int32_t r = 0; r <= Rows(); ++r)
        if (TgdRow* row = rows_.Row(r); row && row->OwnCombo() == combo && row->Settings().DropDownStyle != style) {
            row->Settings().DropDownStyle = style;
            RowChanged(r);
        }
    for (auto& [cell, own] : cellCombos_)
        if (own.get() == combo) ChangeCell(cell.first, cell.second, [style](TgdSettings& s) { s.DropDownStyle = style; });
    CurrentSettingsChanged();
}

void TgdBaseGrid::LineDropDownStyleChanged(bool row, int32_t index, TgdDropDownStyle style) {
    TgdLineCombo* own = row ? (rows_.Row(index) ? rows_.Row(index)->OwnCombo() : nullptr)
                            : (cols_.Col(index) ? cols_.Col(index)->OwnCombo() : nullptr);
    if (own) static_cast<TgdCombo*>(own)->SetDropDownStyle(style);
}

TgdCombo* TgdBaseGrid::RowCombo(int32_t dataRow) {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return nullptr;
    TgdRow& row = rows_.EnsureRow(dataRow);
    if (!row.OwnCombo()) row.SetOwnCombo(std::unique_ptr<TgdCombo>(CreateCombo()));
    return static_cast<TgdCombo*>(row.OwnCombo());
}

bool TgdBaseGrid::RowParentCombo(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return true;
    TgdRow* r = rows_.Row(dataRow);
    return !r || r->Settings().ParentCombo;
}

void TgdBaseGrid::SetRowParentCombo(int32_t dataRow, bool v) {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return;
    if (v == RowParentCombo(dataRow)) return;
    if (v) {
        rows_.EnsureRow(dataRow).SetOwnCombo(nullptr);
        rows_.DropIfDefault(dataRow);
    } else {
        RowCombo(dataRow);
    }
}

TgdCombo* TgdBaseGrid::CellCombo(int32_t dataCol, int32_t dataRow) {
    auto& slot = cellCombos_[{dataCol, dataRow}];
    if (!slot) {
        ChangeCell(dataCol, dataRow, [](TgdSettings& s) { s.ParentCombo = false; });
        slot.reset(CreateCombo());
    }
    return slot.get();
}

bool TgdBaseGrid::CellParentCombo(int32_t dataCol, int32_t dataRow) const {
    return cellProps_.SettingsOf(dataCol, dataRow).ParentCombo;
}

void TgdBaseGrid::SetCellParentCombo(int32_t dataCol, int32_t dataRow, bool v) {
    if (v == CellParentCombo(dataCol, dataRow)) return;
    if (!v) {
        CellCombo(dataCol, dataRow);
        return;
    }
    cellCombos_.erase({dataCol, dataRow});
    ChangeCell(dataCol, dataRow, [](TgdSettings& s) { s.ParentCombo = true; });
}

TgdCombo* TgdBaseGrid::LineComboOf(int32_t dataCol, int32_t dataRow) const {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > RowCount() - 1) return nullptr;
    // The level whose combo button the cell shows decides: the cell with a button of its own,
    // else the row or the column in the order DrawOverlap draws them. That level's own
    // settings (none while it uses the grid's) are the cell's.
    const TgdSettings& cell = cellProps_.SettingsOf(dataCol, dataRow);
    if (cell.ButtonType == TgdButtonType::btCombo && !cell.ParentCombo) {
        auto it = cellCombos_.find({dataCol, dataRow});
        if (it != cellCombos_.end()) return it->second.get();
    }
    auto own = [](const TgdSettings& s, TgdLineCombo* combo) -> TgdCombo* {
        return !s.ParentCombo && combo ? static_cast<TgdCombo*>(combo) : nullptr;
    };
    TgdRow* row = rows_.Row(dataRow);
    TgdCol* col = cols_.Col(dataCol);
    const bool rowCombo = row && row->Settings().ButtonType == TgdButtonType::btCombo;
    const bool colCombo = col && col->Settings().ButtonType == TgdButtonType::btCombo;
    if (DrawOverlap() == TgdDrawOverlap::doDrawRowOnTop) {
        if (rowCombo && !row->Settings().ParentCombo) return own(row->Settings(), row->OwnCombo());
        return colCombo ? own(col->Settings(), col->OwnCombo()) : nullptr;
    }
    if (colCombo && !col->Settings().ParentCombo) return own(col->Settings(), col->OwnCombo());
    return rowCombo ? own(row->Settings(), row->OwnCombo()) : nullptr;
}

void TgdBaseGrid::SetupComboGrid(TgdComboGrid& list) {
    // The list takes the grid's look and behaves as a list box: one column, no heading, no
    // row bar, a vertical scroll bar, whole rows selected, nothing resized or moved.
    list.SetLayoutLock(true);
    list.SetColor(Color());
    list.SetCursor(Cursor());
    list.SetDefaultButtonHeight(DefaultButtonHeight());
    list.SetDefaultButtonWidth(DefaultButtonWidth());
    list.SetEditColor(EditColor());
    list.SetEditFontColor(EditFontColor());
    list.SetSelectionColor(SelectionColor());
    list.SetSelectionFontColor(SelectionFontColor());
    list.SetSelectionType(SelectionType());
    list.Font()->Assign(*Font());
    list.SetDefaultRowHeight(comboRowHeight_);
    list.SetCols(1);
    list.SetRowChangedIndicator(TgdRowChangedIndicator::riAutoReset);
    list.SetHeadingOn(false);
    list.SetRowBarOn(false);
    list.SetHeadingHeight(15);
    list.SetRowBarWidth(14);
    list.SetScrollBars(TScrollStyle::ssVertical);
    list.SetTabStop(false);
    list.SetThumbTracking(true);
    list.SetRowSelectMode(TgdRowSelectMode::rsSingle);
    list.SetColSelectMode(TgdColSelectMode::csNone);
    list.SetGridMode(TgdGridMode::gmListBox);
    list.SetRowMoving(false);
    list.SetColMoving(false);
    list.SetAlwaysShowEditor(true);
    list.SetAlwaysShowFocus(false);
    list.SetFocusBorder(TgdFocusBorder::fbDot);
    list.SetResizeCols(TgdResizeCols::rcNone);
    list.SetResizeRows(TgdResizeRows::rrNone);
    list.SetLayoutLock(false);
}

void TgdBaseGrid::DropDownCombo() {
    int32_t dataCol = CurrentDataCol(), dataRow = CurrentDataRow();
    if (Col() < 1 || Row() < 1 || dataCol < 1 || dataRow < 1 || dataCol > Cols() || dataRow > Rows()) return;
    if (GridMode() == TgdGridMode::gmListBox || GridMode() == TgdGridMode::gmBrowse) return;
    TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    if (EffectiveButtonType(levels, GridLevel()) != TgdButtonType::btCombo || !IsCellEditable(dataCol, dataRow)) return;
    if (droppedCol_ == dataCol && droppedRow_ == dataRow) return;
    // A cell scrolled out of view gets no list; one partly in view is scrolled in whole.
    const TGridLayout layout = ComputeLayout();
    auto inView = [](const TAxisLayout& a, int32_t p) {
        if (p < a.FixedCount) return true;
        if (p < a.FirstScrollCell) return false;
        return p <= a.LastFullCell || (p == a.LastFullCell + 1 && a.StartPixel(p) != 0);
    };
    if (!inView(layout.Horz, Col()) || !inView(layout.Vert, Row())) return;
    CloseDropDown();
    ScrollIntoView(Current());
    // The cell's own settings, or the grid's combo. That one serves every cell without
    // settings of its own, so it starts again from its first settings (a previous cell's
    // OnComboInit may have changed them), with the style of the level that gives the cell its
    // button and a width from the cell's column.
    TgdCombo* combo = LineComboOf(dataCol, dataRow);
    if (!combo) {
        combo = Combo();
        combo->Reset();
        TgdComboGrid* list = combo->ListGrid();
        TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
        EffectiveButtonType(levels, GridLevel(), &style);
        list->SetDropDownStyle(style);
        list->SetDefaultColWidth(GetColWidth(Col()) + 10);
        list->SetDefaultRowHeight(std::max(DefaultRowHeight(), list->DefaultRowHeight()));
    }
    TgdComboGrid* list = combo->ListGrid();
    activeCombo_ = combo;
    DoComboInit(list, dataCol, dataRow);
    if (list->Rows() > 0) {
        list->SetTopRow(1);
        list->MoveCurrentCell(list->Col() > 0 ? list->Col() : 1, 1);
    }
    droppedCol_ = dataCol;
    droppedRow_ = dataRow;
    DoComboDropDown(list, dataCol, dataRow);
    // The list opens on the row of the cell's value.
    SyncListToCell();
    PlaceDropDown();
    list->SetVisible(true);
    DropDownForm()->SetEnabled(true);
    DropDownForm()->Show();
    RegisterDropDownGrid(this);
    Invalidate();
}

void TgdBaseGrid::PlaceDropDown() {
    if (!activeCombo_ || droppedCol_ < 0) return;
    TgdComboGrid* list = activeCombo_->ListGrid();
    // Width: the first DropDownCols shown columns, the row bar and the border.
    int32_t width = list->Width(), height = list->Height();
    if (list->DropDownCols() > 0) {
        width = list->RowBarOn() ? list->RowBarWidth() : 0;
        int32_t shown = 0;
        for (int32_t c = 1; c <= list->Cols() && shown < list->DropDownCols(); ++c) {
            int32_t w = list->GetColWidth(list->DataToDisplayCol(c));
            if (w <= 0) continue;
            width += w;
            ++shown;
        }
        if (list->BorderStyle() == TBorderStyle::bsSingle) width += 2 * GetSystemMetrics(SM_CXBORDER);
    }
    if (list->DropDownRows() > 0) {
        int32_t rows = std::max(1, std::min(list->DropDownRows(), list->Rows()));
        height = (list->HeadingOn() ? list->HeadingHeight() : 0) + list->DefaultRowHeight() * rows;
        if (list->BorderStyle() == TBorderStyle::bsSingle) height += 2 * GetSystemMetrics(SM_CYBORDER);
    }
    // Room for the scroll bars the list shows, and only for those: a bar its ScrollBars allow,
    // either told to show always, or needed because more rows (shown columns) follow than the
    // list shows.
    auto has = [](TScrollStyle s, TScrollStyle bar) { return s == TScrollStyle::ssBoth || s == bar; };
    auto shows = [&](TScrollStyle bar, bool moreThanShown) {
        return has(list->ScrollBars(), bar) && (has(list->AlwaysShowScrollBar(), bar) || moreThanShown);
    };
    int32_t shownCols = 0;
    for (int32_t c = 1; c <= list->Cols(); ++c)
        if (list->GetColWidth(list->DataToDisplayCol(c)) > 0) ++shownCols;
    if (shows(TScrollStyle::ssVertical, list->DropDownRows() > 0 && list->Rows() > list->DropDownRows()))
        width += GetSystemMetrics(SM_CXVSCROLL);
    if (shows(TScrollStyle::ssHorizontal, list->DropDownCols() > 0 && shownCols > list->DropDownCols()))
        height += GetSystemMetrics(SM_CYHSCROLL);
    // Below the cell as painted (over its bottom grid line), its right edge where the cell's
    // content ends when narrower; kept on the screen, above the cell when there is no room
    // below, as the calendar stands.
    int32_t col = DataToDisplayCol(droppedCol_), row = DataToDisplayRow(droppedRow_);
    TRect cell = DropDownAnchorRect(col, row);
    TPoint p = ClientToScreen(TPoint{cell.Left, cell.Bottom});
    if (width < cell.Width()) p.X += cell.Width() - width;
    int32_t screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    if (p.X + width > screenW) p.X = std::max(0, screenW - width);
    if (p.Y + height > screenH) p.Y = std::max(0, p.Y - cell.Height() - height);
    DropDownForm()->SetBounds(p.X, p.Y, width, height);
    list->SetBounds(0, 0, width, height);
}

TRect TgdBaseGrid::DropDownAnchorRect(int32_t displayCol, int32_t displayRow) const {
    TRect cell = RangeRectOf(ComputeLayout(), displayCol, displayRow, displayCol, displayRow, true);
    // The cell as painted, without its own grid lines where they show: a drop-down's top row
    // covers the cell's bottom line, and a narrow drop-down ends where the cell's content ends
    // (at the client's edge when the cell runs past it).
    if (!cell.IsEmpty()) {
        if (cell.Right < ClientWidth() || cell.Width() == GetColWidth(displayCol)) cell.Right -= ColLineWidth();
        if (cell.Bottom < ClientHeight() || cell.Height() == GetRowHeight(displayRow)) cell.Bottom -= RowLineWidth();
    }
    return cell;
}

void TgdBaseGrid::CloseDropDown() {
    if (droppedCol_ < 0 && !activeCombo_) {
        if (CloseDateTimeDropDown(false, true)) DateTimeRolledUp();
        return;
    }
    TgdComboGrid* list = activeCombo_ ? activeCombo_->ListGrid() : nullptr;
    if (dropDownForm_) dropDownForm_->Hide();
    UnregisterDropDownGrid(this);
    int32_t col = droppedCol_, row = droppedRow_;
    droppedCol_ = droppedRow_ = -1;
    activeCombo_ = nullptr;
    if (col >= 0) {
        DoComboRollUp(list, col, row);
        RecheckHotButton();
    }
}

void TgdBaseGrid::TakeComboValue() {
    if (!activeCombo_ || droppedCol_ < 0) return;
    TgdComboGrid* list = activeCombo_->ListGrid();
    int32_t listRow = list->CurrentDataRow();
    if (list->Rows() > 0 && listRow >= 1 && listRow <= list->Rows()) {
        TgdVariant value;
        DoComboGetValue(list, droppedCol_, droppedRow_, listRow, value);
        if (value.IsEmpty()) {
            int32_t valueCol = std::clamp(list->ValueCol(), 1, std::max(1, list->Cols()));
            value = list->LoadCellValue(valueCol, listRow, TgdControlType::ctText);
        }
        // The cell's edit events come first, then the list rolls up; the editor over the
        // cell shows the chosen value, as after a typed search.
        if (CurrentCell().SetValue(value, true, true)) RefreshEditor(true);
        CloseDropDown();
    } else {
        CloseDropDown();
    }
    if (CanFocus()) SetFocus();
}

void TgdBaseGrid::ComboKeyWhileOpen(uint16_t& Key, TShiftState Shift) {
    TgdComboGrid* list = activeCombo_ ? activeCombo_->ListGrid() : nullptr;
    if (!list) return;
    bool shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl);
    TgdCustomGridControl& editor = CurrentEditControl();
    TgdVariant text = editor.GetValue();
    size_t length = text.IsPicture() ? 0 : VarToStr(text.Value()).size();
    bool whole = static_cast<size_t>(editor.SelLength()) >= length;
    bool singleLine = !editor.HasSeveralLines();
    bool editable = editor.AllowEdit() && IsCellEditable(CurrentDataCol(), CurrentDataRow());
    auto toList = [&](uint16_t key, TShiftState shift) {
        uint16_t k = key;
        list->HandleKey(k, shift);
    };
    if (Key == VK_TAB) {
        CloseDropDown();  // the key goes on
        return;
    }
    if (ctrl) {
        if (whole || singleLine) toList(Key, Shift);
        Key = 0;
        return;
    }
    if (shift || alt) return;
    switch (Key) {
        case VK_ESCAPE: CloseDropDown(); break;
        case VK_RETURN: TakeComboValue(); break;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
            if (whole || singleLine || !editable) toList(Key, Shift);
            break;
        case VK_HOME:
        case VK_END:
            if (editable) return;  // the editor moves its caret
            toList(Key == VK_HOME ? VK_UP : VK_DOWN, TShiftState{ssCtrl});
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // The list takes them as its own keys: it scrolls sideways by a column.
            if (whole || !editable) toList(Key, Shift);
            break;
        default: return;
    }
    Key = 0;
}

bool TgdBaseGrid::OwnsWindow(HWND target) const {
    if (target == 0) return false;
    if (target == Handle()) return true;
    if (activeCombo_ && target == activeCombo_->ListGrid()->Handle()) return true;
    if (dropDownForm_ && target == dropDownForm_->Handle()) return true;
    if (dateTimeForm_ && (target == dateTimeForm_->Handle() || InDateTimePanel(target))) return true;
    if (InplaceEditor() && target == InplaceEditor()->Handle()) return true;
    // The editor window standing over the current cell.
    if (currentEditControl_ && target == currentEditControl_->Control().Handle()) return true;
    return false;
}

}  // namespace grid
