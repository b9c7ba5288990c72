// The data grid's keys: the key map and the navigation commands it runs, each also callable
// by itself. With cell navigation (edit mode, or a focus highlight outside gmListBox while
// nothing is selected) the keys move cell by cell; without it Up and Down move a row cursor
// that carries a row selection along, and Left and Right scroll by a column. A key first
// brings a current cell that was scrolled away back into view; pages keep the current row's
// place on the screen; a move onto another row or to an end shows the lines before the target.
#include <algorithm>

#include "framework/widgets/keys.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

namespace {

// The last line at least partly on the screen (the last fixed line when no scrolling line is).
int32_t LastShownLine(const TAxisLayout& a) {
    int32_t last = a.FirstScrollCell - 1;
    int64_t start = a.FixedEnd;
    for (int32_t i = a.FirstScrollCell; i < a.CellCount && start < a.ClientExtent; ++i) {
        last = i;
        start += a.ExtentOf(i) + a.LineWidth;
    }
    return std::min(last, a.CellCount - 1);
}

// The first scrolling line for a key move to line `to`: a line before the first one shown
// becomes the first (toEnd: the last that fits, with the lines before it shown), a line past
// the last one shown in full becomes the last one shown in full.
int32_t KeyFirstLine(const TAxisLayout& a, int32_t first, int32_t fixed, int32_t to, bool toEnd) {
    if (to < first) {
        int32_t n = std::max(to, fixed);
        return toEnd ? a.LastTopLeftFor(n) : n;
    }
    if (to > a.LastFullCell) return a.LastTopLeftFor(to);
    return first;
}

}  // namespace

bool TgdBaseGrid::CellNavigation() const {
    bool focusHighlight = FocusBorder() != TgdFocusBorder::fbNone || FocusColor() != clNone || FocusFontColor() != clNone;
    return EditModeActive() || (focusHighlight && GridMode() != TgdGridMode::gmListBox && status_ == 0);
}

bool TgdBaseGrid::CellInReach(int32_t displayCol, int32_t displayRow) const {
    // While the fixed lines fill the window, no scrolling brings a line past them into view.
    TGridLayout l = ComputeLayout();
    if (displayRow > LastShownLine(l.Vert) && l.Vert.FixedEnd >= l.Vert.ClientExtent) return false;
    if (GridMode() != TgdGridMode::gmListBox && displayCol > LastShownLine(l.Horz) &&
        l.Horz.FixedEnd >= l.Horz.ClientExtent)
        return false;
    return true;
}

bool TgdBaseGrid::CurrentCellOnScreen() const {
    if (Col() <= 0 || Row() <= 0) return true;
    TGridLayout l = ComputeLayout();
    auto shown = [](const TAxisLayout& a, int32_t first, int32_t fixed, int32_t line) {
        return line < fixed || (line >= first && line <= LastShownLine(a));
    };
    bool rowShown = shown(l.Vert, TopRow(), FixedRows(), Row());
    if (GridMode() == TgdGridMode::gmListBox) return RowSelectMode() == TgdRowSelectMode::rsNone || rowShown;
    return rowShown && shown(l.Horz, LeftCol(), FixedCols(), Col());
}

void TgdBaseGrid::ScrollCurrentIntoView(bool cols, bool rows) {
    if (!CellInReach(Col(), Row())) return;
    TGridLayout l = ComputeLayout();
    auto first = [](const TAxisLayout& a, int32_t from, int32_t fixed, int32_t line) {
        if (line >= fixed && line < from) return std::max(line, fixed);
        if (line > LastShownLine(a)) return a.LastTopLeftFor(line);
        return from;
    };
    int32_t left = cols ? first(l.Horz, LeftCol(), FixedCols(), Col()) : LeftCol();
    int32_t top = rows ? first(l.Vert, TopRow(), FixedRows(), Row()) : TopRow();
    if (left == LeftCol() && top == TopRow()) return;
    SuppressEditor(true);
    SetTopLeftWithMode(left, top, 0);
    ShowEditor();
    Update();
}

int32_t TgdBaseGrid::FirstKeyRow(bool skipReadOnly) const {
    // The fixed data rows count where they may hold the current cell.
    return NextCurrentRow(0, 1, skipReadOnly);
}

int32_t TgdBaseGrid::LastKeyRow(bool skipReadOnly) const {
    // The blank insert row is the last row only when no data row may take the current cell.
    const int32_t end = InsertRowCount() > 0 ? RowCount() - 1 : RowCount();
    int32_t r = NextCurrentRow(end, -1, skipReadOnly);
    return r < 0 && InsertRowCount() > 0 ? RowCount() - 1 : r;
}

void TgdBaseGrid::MoveToCell(int32_t displayCol, int32_t displayRow, int directions, bool moveCurrent, int placement) {
    HideEditorIfShown(true);
    TGridLayout l = ComputeLayout();
    int32_t left = LeftCol(), top = TopRow();
    if (directions & 1) {
        left = KeyFirstLine(l.Horz, LeftCol(), FixedCols(), displayCol, placement == 2 || placement == 3);
        TgdCol* c = ColObject(DisplayToDataCol(left));
        if (left != LeftCol() && (!c || !c->Visible() || GetColWidth(left) == 0)) {
            int32_t n = NextCurrentCol(left, 1);
            left = n > 0 && n <= displayCol ? n : displayCol;
        }
    }
    if (directions & 2) {
        top = KeyFirstLine(l.Vert, TopRow(), FixedRows(), displayRow, placement == 1 || placement == 3);
        // The last data row of gmEditInsert shows the blank row below it too.
        if (displayRow > l.Vert.LastFullCell && IsInsertRow(displayRow + 1) && top < l.Vert.LastTopLeftFor(displayRow + 1))
            ++top;
        if (top != TopRow() && (!RowVisible(DisplayToDataRow(top)) || GetRowHeight(top) == 0)) {
            int32_t n = NextCurrentRow(top, 1);
            top = n > 0 && n <= displayRow ? n : displayRow;
        }
    }
    editStart_ = 0;
    // The view moves before the cell does, so that the cell is on the screen when it becomes
    // current and the move scrolls no further.
    if (left != LeftCol() || top != TopRow()) SetTopLeftWithMode(left, top, pendingScrollMode_);
    if (moveCurrent) MoveCurrentCell(displayCol, displayRow, true);
    if (!editorShown_) ShowEditor();
}

bool TgdBaseGrid::KeyTargetCell(int step, int32_t& col, int32_t& row) const {
    // Reading order from the current cell, past read-only cells where they are skipped.
    const bool skip = SkipReadOnly() && GridMode() != TgdGridMode::gmListBox;
    int32_t c = Col(), r = Row();
    for (;;) {
        c = NextCurrentCol(c, step);
        if (c < 0) {
            r = NextCurrentRow(r, step);
            if (r < 0) return false;
            c = step > 0 ? FixedCols() - 1 : ColCount();
            continue;
        }
        if (!skip || IsInsertRow(r) || IsCellEditable(DisplayToDataCol(c), DisplayToDataRow(r))) {
            col = c;
            row = r;
            return true;
        }
    }
}

bool TgdBaseGrid::StepCell(int step) {
    if (!CellInReach(Col(), Row())) return true;
    int32_t c = -1, r = -1;
    auto find = [&] { return KeyTargetCell(step, c, r) && (TabRowWrap() || r == Row()) && CellInReach(c, r); };
    if (!find()) return false;
    if (!CanMoveTo(DisplayToDataCol(c), DisplayToDataRow(r), true)) return true;
    // Ending the edit can change the grid: the target is searched again.
    if (!find()) return false;
    if (r != Row()) {
        MoveToCell(c, r, 3, true, step > 0 ? 2 : 0);
        return true;
    }
    showEditorOnKeyUp_ = keyPending_;
    MoveToCell(c, r, 1, true, 0);
    return true;
}

bool TgdBaseGrid::NextCell(uint16_t) { return StepCell(1); }

bool TgdBaseGrid::PrevCell() { return StepCell(-1); }

void TgdBaseGrid::StepRow(int step) {
    if (!CellInReach(Col(), Row())) return;
    // Without cell navigation the row cursor steps, through the commands a descendant may
    // take over.
    if (!CellNavigation()) {
        if (step > 0)
            NextRowCursor();
        else
            PrevRowCursor();
        return;
    }
    int32_t r = NextCurrentRow(Row(), step);
    if (r < 0 || (step > 0 && !CellInReach(Col(), r))) return;
    if (!CanMoveTo(CurrentDataCol(), DisplayToDataRow(r), true)) return;
    showEditorOnKeyUp_ = keyPending_;
    MoveToCell(Col(), r, 3, true, 0);
}

void TgdBaseGrid::NextRow() { StepRow(1); }

void TgdBaseGrid::PrevRow() { StepRow(-1); }

bool TgdBaseGrid::RowHasEditableCell(int32_t displayRow) const {
    if (IsInsertRow(displayRow)) return true;
    const int32_t dataRow = DisplayToDataRow(displayRow);
    for (int32_t c = NextCurrentCol(FixedCols() - 1, 1, false); c > 0; c = NextCurrentCol(c, 1, false))
        if (IsCellEditable(DisplayToDataCol(c), dataRow)) return true;
    return false;
}

void TgdBaseGrid::StepRowCursor(int step) {
    // Read-only rows are not passed over; outside a list box a row needs a cell that takes
    // edits.
    const bool needEditable = GridMode() != TgdGridMode::gmListBox;
    int32_t r = Row();
    do
        r = NextCurrentRow(r, step, false);
    while (r > 0 && needEditable && !RowHasEditableCell(r));
    if (r < 0 || (step > 0 && !CellInReach(Col(), r))) return;
    const bool rowsSelected = status_ == 2;
    MoveToCell(Col(), r, 2, true, 0);
    if (rowsSelected && Row() == r) SelectOnlyRowByKey(r);
}

void TgdBaseGrid::NextRowCursor() { StepRowCursor(1); }

void TgdBaseGrid::PrevRowCursor() { StepRowCursor(-1); }

void TgdBaseGrid::SelectOnlyRowByKey(int32_t displayRow) {
    rowSel_.SetSize(RowCount());
    rowSel_.Clear();
    rowSel_.Select(displayRow, displayRow, [this](int32_t x) { return RowVisible(DisplayToDataRow(x)); });
    SelectionChanged(stRows, true);
}

void TgdBaseGrid::StepPage(int step) {
    if (!CellInReach(Col(), Row())) return;
    // With rows selected the rows need not take edits.
    const bool rowsSelected = status_ == 2;
    const bool skip = !rowsSelected && SkipReadOnly();
    const int32_t page = std::max(1, VisibleRowCount());
    const int32_t cur = Row(), fixed = FixedRows();
    auto next = [&](int32_t from, int s) { return NextCurrentRow(from, s, skip); };
    const int32_t limit = step > 0 ? next(RowCount(), -1) : next(0, 1);
    if (limit < 0 || (step > 0 ? cur >= limit : cur <= limit)) return;
    int32_t target;
    if (step > 0) {
        if (cur < fixed)
            target = next(fixed + page - 1, 1);
        else
            target = cur + page < limit ? next(cur + page - 1, 1) : limit;
        if (target < 0 || target > limit) target = limit;
        if (target == cur && target < limit) target = next(target, 1);
    } else {
        if (cur < fixed)
            target = limit < cur - page - fixed ? next(cur - page - fixed, -1) : limit;
        else
            target = limit < cur - page ? next(cur - page + 1, -1) : limit;
        if (target < limit) target = limit;
        if (target == cur && target > limit) target = next(target, -1);
    }
    if (target < 0 || target == cur) return;
    if (!CanMoveTo(CurrentDataCol(), DisplayToDataRow(target), true)) return;
    // The view moves by as many rows as the cell, so the cell keeps its place on the screen;
    // down, no further than to show the last row at the bottom.
    TGridLayout l = ComputeLayout();
    int32_t top;
    if (step > 0)
        top = std::max({fixed, TopRow(), std::min(TopRow() + (target - cur), l.Vert.LastTopLeftFor(RowCount() - 1))});
    else
        top = std::max(fixed, TopRow() - std::max(page, cur - target));
    showEditorOnKeyUp_ = keyPending_;
    SuppressEditor(true);
    editStart_ = 0;
    if (top != TopRow()) SetTopLeftWithMode(LeftCol(), top, pendingScrollMode_);
    MoveCurrentCell(Col(), target, true);
    if (rowsSelected && Row() == target) SelectOnlyRowByKey(target);
    ShowEditor();
    Update();
}

void TgdBaseGrid::PageDown() { StepPage(1); }

void TgdBaseGrid::PageUp() { StepPage(-1); }

void TgdBaseGrid::KeyEndMove(int32_t displayCol, int32_t displayRow, int directions, int placement, bool rowCommand,
                             bool atOrPast) {
    if (displayCol <= 0 || displayRow <= 0) return;
    if (atOrPast) {
        MoveToCell(Col(), Row(), directions, true, placement);
        Update();
        return;
    }
    if (!CanMoveTo(DisplayToDataCol(displayCol), DisplayToDataRow(displayRow), true)) return;
    const bool rowsSelected = rowCommand && status_ == 2;
    MoveToCell(displayCol, displayRow, directions, true, placement);
    if (rowsSelected && Row() == displayRow) SelectOnlyRowByKey(displayRow);
    Update();
}

void TgdBaseGrid::FirstCell() {
    const bool skip = status_ != 2;
    int32_t c = NextCurrentCol(FixedCols() - 1, 1), r = FirstKeyRow(skip);
    KeyEndMove(c, r, 3, 3, true, c > 0 && r > 0 && Col() <= c && Row() <= r);
}

void TgdBaseGrid::LastCell() {
    const bool skip = status_ != 2;
    int32_t c = NextCurrentCol(ColCount(), -1), r = LastKeyRow(skip);
    KeyEndMove(c, r, 3, 0, true, c > 0 && r > 0 && Col() >= c && Row() >= r);
}

void TgdBaseGrid::FirstColInRow() {
    const int directions = GridMode() == TgdGridMode::gmListBox ? 1 : 3;
    KeyEndMove(NextCurrentCol(FixedCols() - 1, 1), Row(), directions, 2, false, false);
}

void TgdBaseGrid::LastColInRow() {
    const int directions = GridMode() == TgdGridMode::gmListBox ? 1 : 3;
    KeyEndMove(NextCurrentCol(ColCount(), -1), Row(), directions, 0, false, false);
}

void TgdBaseGrid::FirstRow() {
    const bool rowsSelected = status_ == 2;
    int32_t r = FirstKeyRow(!rowsSelected);
    KeyEndMove(Col(), r, rowsSelected ? 2 : 3, 1, true, r > 0 && Row() <= r);
}

void TgdBaseGrid::LastRow() {
    const bool rowsSelected = status_ == 2;
    int32_t r = LastKeyRow(!rowsSelected);
    KeyEndMove(Col(), r, rowsSelected ? 2 : 3, 0, true, r > 0 && Row() >= r);
}

void TgdBaseGrid::ScrollColumnByKey(int step) {
    // A grid without cell navigation scrolls by one column and keeps its current column in
    // view.
    if (step < 0) {
        if (LeftCol() <= FixedCols()) return;
        SetTopLeftWithMode(LeftCol() - 1, TopRow(), 0);
        int32_t c = NextCurrentCol(Col(), -1);
        if (c > 0) MoveCurrentCell(c, Row(), true);
        return;
    }
    if (LeftCol() + VisibleColCount() >= ColCount() || !CellInReach(Col() + 1, Row())) return;
    SetTopLeftWithMode(LeftCol() + 1, TopRow(), 0);
    int32_t c = NextCurrentCol(std::max(Col() + 1, LeftCol()) - 1, 1);
    if (c > 0) MoveCurrentCell(c, Row(), true);
}

void TgdBaseGrid::HandleKey(uint16_t& Key, TShiftState Shift) {
    keyPending_ = true;
    // The current cell moved by keys scrolls in mode 1 (the cell it leaves is repainted).
    struct ModeScope {
        uint8_t& mode;
        uint8_t saved;
        ~ModeScope() { mode = saved; }
    } modeScope{pendingScrollMode_, pendingScrollMode_};
    pendingScrollMode_ = 1;
    if (Key == 0 || Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) return;
    bool alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl);
    if (alt && Key != VK_UP && Key != VK_DOWN) return;
    // While the cell's list is open, its keys choose in the list.
    if (ComboDroppedDown()) {
        ComboKeyWhileOpen(Key, Shift);
        if (Key == 0) return;
    }
    // While the mouse resizes, moves or selects, only Esc counts: it cancels that.
    if (mouseStatus_ != msNone && mouseStatus_ != msCellPressed) {
        if (Key == VK_ESCAPE) {
            CancelMouseTracking();
            Key = 0;
        }
        return;
    }
    // While the calendar is open, keys go to it (Tab goes on after closing it).
    if (DateTimeDropDownOpen()) {
        DateTimeKeyWhileOpen(Key, Shift);
        if (Key == 0) return;
    }
    // A current cell scrolled out of view comes back first.
    if (!CurrentCellOnScreen()) {
        const bool enterable = (GridMode() != TgdGridMode::gmListBox) && status_ == 0;
        const bool ctrlHorz = ctrl && (Key == VK_HOME || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT);
        const bool ctrlVert = ctrl && (Key == VK_HOME || Key == VK_END || Key == VK_UP || Key == VK_DOWN);
        const bool rowKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP ||
                            Key == VK_DOWN;
        ScrollCurrentIntoView(enterable && !ctrlHorz, enterable || (rowKey && !ctrlVert));
        if (Key == VK_ESCAPE) {
            ClearTypeAhead();
            Key = 0;
            return;
        }
    }
    try {
        DispatchKey(Key, Shift);
    } catch (...) {
        FinishKey();
        throw;
    }
    FinishKey();
}

void TgdBaseGrid::FinishKey() {
    ApplyListBoxRule(false);
    FireSelectChanged(true);
    NotifyGridStatus();
}

void TgdBaseGrid::DispatchKey(uint16_t& Key, TShiftState Shift) {
    bool alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    bool plain = !alt && !ctrl && !shift;
    // Esc with a pending combo search only clears the search.
    if (Key == VK_ESCAPE && plain && ClearTypeAhead()) {
        Key = 0;
        return;
    }
    // F4 and Alt+Up/Down open the current cell's list or calendar.
    if ((Key == VK_F4 && plain) || (alt && !ctrl && !shift && (Key == VK_UP || Key == VK_DOWN))) {
        if (DropDownCurrent()) Key = 0;
        return;
    }
    if ((Key == VK_ESCAPE && plain) || (Key == 'Z' && ctrl && !alt && !shift)) {
        // Kept only when there was an edit to undo; otherwise the key goes on.
        bool hadEdit = cellEdited_ || rowEdited_;
        bool refused = false;
        if (hadEdit) {
            bool keepText = cellEdited_;
            refused = !UndoEdit(false, true);
            if (!refused && keepText) RestoreEditorText();
            if (!refused && !keepText) LoadEditorValue();
        }
        if (!refused) EscapeKey();
        if (hadEdit) Key = 0;
        return;
    }
    switch (Key) {
        case VK_TAB:
            if (alt || ctrl || !CellNavigation()) return;
            if (shift)
                PrevCell();
            else
                NextCell(VK_TAB);
            break;
        case VK_RETURN:
            if (!plain || !EditModeActive()) return;
            // On the last cell Enter ends the edit and selects the text instead of moving.
            if (!NextCell(VK_RETURN) && CanMoveTo(-1, -1, true)) {
                InvalidateRange({0, Row(), ColCount() - 1, Row()});
                currentEditControl_->SelectAll();
            }
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            if (shift || alt) return;
            const bool right = Key == VK_RIGHT;
            if (ctrl)
                right ? LastColInRow() : FirstColInRow();
            else if (!CellNavigation())
                ScrollColumnByKey(right ? 1 : -1);
            else if (right)
                NextCell(VK_RIGHT);
            else
                PrevCell();
            break;
        }
        case VK_UP:
        case VK_DOWN:
            // Alt with them opens a list (above); with Ctrl as well they do nothing.
            if (shift || alt) return;
            if (ctrl)
                Key == VK_UP ? FirstRow() : LastRow();
            else
                Key == VK_UP ? PrevRow() : NextRow();
            break;
        case VK_HOME:
        case VK_END:
            // Without Ctrl these keys belong to the editor.
            if (!ctrl || shift) return;
            Key == VK_HOME ? FirstCell() : LastCell();
            break;
        case VK_PRIOR:
        case VK_NEXT:
            if (!plain) return;
            Key == VK_PRIOR ? PageUp() : PageDown();
            break;
        case VK_F2:
            if (!plain) return;
            if (editing_) {
                // In edit state F2 starts nothing and is left alone, except where the editor
                // always stands over the cell while the grid holds the keys (as when the key
                // first brought the current cell back into view): there F2 is the editor's,
                // which drops its selection at the caret, so that what is typed next does not
                // replace the text.
                if (!AlwaysShowEditor() || !editorShown_ || !currentEditControl_->Visible()) return;
                currentEditControl_->SetSelLength(0);
                break;
            }
            // The teacher adds to the text: the caret after it, nothing selected.
            if (!StartEditing(2, false)) return;
            CaretToTextEnd();
            break;
        case VK_INSERT:
            if (ctrl && !shift) {
                if (!CopyCell()) return;
            } else if (shift && !ctrl) {
                if (!PasteCell()) return;
            } else {
                return;
            }
            break;
        case VK_DELETE:
            if (!shift || ctrl || !CutCell()) return;
            break;
        case 'C':
            if (!ctrl || shift || !CopyCell()) return;
            break;
        case 'V':
            if (!ctrl || shift || !PasteCell()) return;
            break;
        case 'X':
            if (!ctrl || shift || !CutCell()) return;
            break;
        default:
            return;
    }
    Key = 0;
}

}  // namespace grid
