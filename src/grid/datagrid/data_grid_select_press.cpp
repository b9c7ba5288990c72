// Selecting with the mouse: presses on the row bar, on a heading and on data cells, with
// Shift (extend from the current line), Ctrl (toggle one line) and both (give the lines up to
// the pressed one the current line's state); and the page sizes used for paging.
#include <algorithm>

#include "framework/widgets/keys.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::PlaceCurrent(int32_t displayCol, int32_t displayRow) {
    if (displayCol == Col() && displayRow == Row()) return;
    HideEditorIfShown(true);
    int32_t oldRow = Row(), oldCol = Col();
    if (pendingScrollMode_ != 0)
        PlaceCurrentWithMode(displayCol, displayRow);
    else
        SetCurrentCell(displayCol, displayRow, true, true);
    editValueHeld_ = false;
    editorCell_ = {-1, -1};
    editing_ = AlwaysShowEditor();
    editStart_ = 0;
    // A single or double focus frame reaches into the neighbours' grid lines.
    InvalidateFocus(oldCol, oldRow, true);
    InvalidateFocus(Col(), Row(), true);
    CheckInsertRow(oldRow);
    if (oldRow != Row()) {
        InvalidateCell(0, oldRow);
        InvalidateCell(0, Row());
    }
    ShowEditor();
}

void TgdBaseGrid::SelectionChanged(int32_t kind, bool byUser, bool cellChangeFirst) {
    if (OnSelectChanged) pendingSelect_[kind] = true;
    if (kind == stRows) status_ = rowSel_.Count() > 0 ? 2 : (status_ == 2 ? 0 : status_);
    if (kind == stCols) status_ = colSel_.Count() > 0 ? 1 : (status_ == 1 ? 0 : status_);
    Invalidate();
    // A press reports the current cell it moved to before the selection it made.
    if (cellChangeFirst) FireCellChangeEvents();
    FireSelectChanged(byUser);
    NotifyGridStatus();
}

bool TgdBaseGrid::SelectableLine(int32_t displayCol, int32_t displayRow) const {
    if (displayCol > 0 && displayCol <= fixedColCount_ && !SelectFixed()) return false;
    if (displayRow > 0 && displayRow <= fixedRowCount_ && !SelectFixed()) return false;
    return true;
}

bool TgdBaseGrid::PressMovesLines(bool rows, TShiftState shift, int32_t line) const {
    // A fixed line is selected as any other (with SelectFixed) but never moved, nor are lines
    // while a fixed one is among the selected; the blank insert row stays last.
    const bool plainLeft = shift.Contains(ssLeft) && !shift.Contains(ssShift) && !shift.Contains(ssCtrl);
    if (rows) {
        if (!RowMoving() || IsInsertRow(line) || line < FixedRows() ||
            (fixedRowCount_ > 0 && rowSel_.Count() > 0 && rowSel_.First() <= fixedRowCount_))
            return false;
        return RowSelectMode() == TgdRowSelectMode::rsNone || (plainLeft && rowSel_.IsSelected(line));
    }
    if (!ColMoving() || line < FixedCols() ||
        (fixedColCount_ > 0 && colSel_.Count() > 0 && colSel_.First() <= fixedColCount_))
        return false;
    return ColSelectMode() == TgdColSelectMode::csNone || (plainLeft && colSel_.IsSelected(line));
}

bool TgdBaseGrid::RowBarPress(TShiftState shift, int32_t row) {
    if (row < 1 || row > RowCount() - 1 || !SelectableLine(-1, row)) return false;
    if (RowSelectMode() == TgdRowSelectMode::rsNone) {
        // Without row selection the pressed row becomes current, and may then be dragged.
        MoveCurrentCell(Col(), row, true);
        if (Row() != row || !PressMovesLines(true, shift, row)) return false;
        StartLineMove(true, row);
        return true;
    }
    if ((row != Row() || !rowSel_.IsSelected(row)) && !CanMoveTo(-1, -1, true)) return false;
    if (PressMovesLines(true, shift, row)) {
        StartLineMove(true, row);
        return true;
    }
    rowSel_.SetSize(RowCount());
    if (colSel_.Count() > 0) {
        DropSelection(2);
        FireSelectChanged(true);
    }
    bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl);
    bool listSingle = GridMode() == TgdGridMode::gmListBox && RowSelectMode() == TgdRowSelectMode::rsSingle;
    int32_t b = Row();
    // The blank insert row is never selected: a click there only makes it current and ends
    // every selection; Shift and Ctrl presses on it change nothing.
    const bool insertRow = IsInsertRow(row);
    auto click = [&] {
        if (insertRow) {
            DropSelection(1 | 2 | 4);
            PlaceCurrent(Col(), row);
            return;
        }
        // The pressed row becomes the one selected row and the current row.
        if (status_ == 3) DropSelection(4);
        rowSel_.Clear();
        rowSel_.Select(row, row);
        PlaceCurrent(Col(), row);
    };
    if (rowSel_.Count() == 0 || RowSelectMode() == TgdRowSelectMode::rsSingle) {
        if (c && !listSingle && RowSelectMode() == TgdRowSelectMode::rsMulti) {
            if (!insertRow) rowSel_.Toggle(row, row), PlaceCurrent(Col(), row);
        } else {
            click();
        }
    } else if (insertRow && (s || c)) {
        // Extending, adding or toggling stops short of the insert row.
    } else if (s && c) {
        if (rowSel_.IsSelected(b))
            rowSel_.Select(b, row, [this](int32_t r) { return RowVisible(DisplayToDataRow(r)); });
        else
            rowSel_.Deselect(b, row);
        PlaceCurrent(Col(), row);
    } else if (s) {
        if (rowSel_.IsSelected(b)) {
            rowSel_.Clear();
            rowSel_.Select(b, row, [this](int32_t r) { return RowVisible(DisplayToDataRow(r)); });
        } else {
            rowSel_.Clear();
            PlaceCurrent(Col(), row);
        }
    } else if (c) {
        if (!(row == b && rowSel_.IsSelected(row) && listSingle)) {
            rowSel_.Toggle(row, row);
            PlaceCurrent(Col(), row);
        }
    } else {
        click();
    }
    SelectionChanged(stRows, true, true);
    return false;
}

bool TgdBaseGrid::HeadingPress(TShiftState shift, int32_t col) {
    if (col < 1 || col > ColCount() - 1 || !SelectableLine(col, -1)) return false;
    if (ColSelectMode() != TgdColSelectMode::csMulti && !ColMoving()) {
        // Without column selection or moving a heading press is a press on the column's
        // current cell.
        MoveCurrentCell(col, Row(), true);
        return false;
    }
    if (!CanMoveTo(-1, -1, true)) return false;
    if (PressMovesLines(false, shift, col)) {
        StartLineMove(false, col);
        return true;
    }
    if (ColSelectMode() != TgdColSelectMode::csMulti) return false;
    colSel_.SetSize(ColCount());
    if (rowSel_.Count() > 0) {
        DropSelection(1);
        FireSelectChanged(true);
    }
    if (status_ == 3) DropSelection(4);
    bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl);
    int32_t b = Col();
    auto shown = [this](int32_t x) {
        TgdCol* cobj = ColObject(DisplayToDataCol(x));
        return cobj && cobj->Visible();
    };
    if (colSel_.Count() > 0 && s && c) {
        if (colSel_.IsSelected(b))
            colSel_.Select(b, col, shown);
        else
            colSel_.Deselect(b, col);
        PlaceCurrent(col, Row());
    } else if (colSel_.Count() > 0 && s) {
        if (colSel_.IsSelected(b)) {
            colSel_.Clear();
            colSel_.Select(b, col, shown);
        } else {
            colSel_.Clear();
            PlaceCurrent(col, Row());
        }
    } else if (colSel_.Count() > 0 && c) {
        colSel_.Toggle(col, col);
        PlaceCurrent(col, Row());
    } else {
        colSel_.Clear();
        colSel_.Select(col, col);
        PlaceCurrent(col, Row());
    }
    SelectionChanged(stCols, true, true);
    return false;
}

void TgdBaseGrid::RangePress(TShiftState shift, int32_t col, int32_t row) {
    if (!SelectableLine(col, row) || !CanMoveTo(-1, -1, true)) return;
    if (IsInsertRow(row)) {
        MoveCurrentCell(col, row, true);
        return;
    }
    // Shift extends a range that is there; with none yet the press starts one at the pressed
    // cell, Shift or not.
    if (status_ == 3 && shift.Contains(ssShift)) {
        ExtendRange(col, row);
        return;
    }
    // A press on the one cell that already is the range and its anchor keeps it as it is.
    if (status_ == 3 && range_ == TCellRange_gd{col, row, col, row} && rangeAnchor_ == TCellCoord_gd{col, row}) return;
    StartRange(col, row);
}

// ---- page sizes ----

// A line's width or height already holds its grid line (its last pixel), so each line takes
// its extent alone; the room starts one line width early, on the fixed part's last line.
int32_t TgdBaseGrid::FitCount(bool rows, int32_t from, int step) const {
    TGridLayout l = ComputeLayout();
    const TAxisLayout& a = rows ? l.Vert : l.Horz;
    int32_t lineWidth = rows ? RowLineWidth() : ColLineWidth();
    int64_t available = a.ClientExtent - (a.FixedEnd - lineWidth);
    const TgdVisibleItems& list = rows ? visibleRows_ : visibleCols_;
    int32_t fixed = rows ? FixedRows() : FixedCols();
    int32_t count = 0;
    int64_t used = 0;
    for (int32_t pos = from; pos >= 1 && pos <= list.VisibleCount(); pos += step) {
        int32_t item = list.Item(pos);
        if (item < fixed) break;
        int32_t extent = rows ? GetRowHeight(item) : GetColWidth(item);
        if (extent <= 0) continue;
        if (used + extent > available) break;
        used += extent;
        ++count;
    }
    return count;
}

namespace {
int32_t ListPos(const TgdVisibleItems& list, int32_t position) {
    bool found;
    return list.Find(position, found);
}
}  // namespace

int32_t TgdBaseGrid::RowsPerPageDown() const { return FitCount(true, ListPos(visibleRows_, TopRow()), 1); }
int32_t TgdBaseGrid::RowsPerPageUp() const { return FitCount(true, ListPos(visibleRows_, TopRow()) - 1, -1); }
int32_t TgdBaseGrid::ColsPerPageRight() const { return FitCount(false, ListPos(visibleCols_, LeftCol()), 1); }
int32_t TgdBaseGrid::ColsPerPageLeft() const { return FitCount(false, ListPos(visibleCols_, LeftCol()) - 1, -1); }

}  // namespace grid
