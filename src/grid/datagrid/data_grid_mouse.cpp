// The mouse in the data grid: what a press starts by the area under the pointer (resize zone,
// row bar, heading, corner, cell button, data cell), the mouse status it holds until the
// button goes up, the drags of selections, resizes and moves, and the click events with the
// cells of the press and of the release.
#include <algorithm>

#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

int32_t ClickPosition(int32_t dataCol, int32_t dataRow) {
    if (dataCol < 0 || dataRow < 0) return 4;
    if (dataCol == 0 && dataRow == 0) return 2;
    if (dataCol == 0) return 1;
    if (dataRow == 0) return 0;
    return 3;
}

void TgdBaseGrid::SetMouseStatus(uint8_t status) {
    mouseStatus_ = status;
    if (status == reportedMouseStatus_) return;
    uint8_t old = reportedMouseStatus_;
    reportedMouseStatus_ = status;
    if (old >= 1 && old <= 4 && Col() > 0 && Row() > 0) InvalidateCell(Col(), Row());
    DoMouseStatusChanged(old, status);
}

TCellCoord_gd TgdBaseGrid::DataCellOf(const TCellCoord_gd& display) const {
    if (display.Col < 0 || display.Row < 0) return {-1, -1};
    return {display.Col == 0 ? 0 : DisplayToDataCol(display.Col), display.Row == 0 ? 0 : DisplayToDataRow(display.Row)};
}

uint8_t TgdBaseGrid::ResizeZoneAt(int32_t x, int32_t y, int32_t& line, int32_t& offset) const {
    TGridLayout l = ComputeLayout();
    TRect client = ClientRect();
    auto shownLines = [&](bool rows) {
        std::vector<int32_t> v;
        int32_t fixed = rows ? FixedRows() : FixedCols(), count = rows ? RowCount() : ColCount();
        int32_t first = rows ? TopRow() : LeftCol();
        for (int32_t i = 0; i < fixed; ++i) v.push_back(i);
        for (int32_t i = std::max(first, fixed); i < count; ++i) v.push_back(i);
        return v;
    };
    // The heading row takes a row zone only in its last two pixels and what lies below, the
    // row-bar column a column zone only in its last two pixels and what lies right of them.
    const bool inHeadingRow = y < GetRowHeight(0), inRowBar = x < GetColWidth(0);
    const bool rowZoneHere = !inHeadingRow || y >= HeadingHeight() - 2;
    const bool colZoneHere = !inRowBar || x >= RowBarWidth() - 2;
    // Rows: two pixels on both sides of a row's last pixel, in the row bar (or anywhere with
    // ResizeRowsInGrid).
    if (ResizeRows() != TgdResizeRows::rrNone && rowZoneHere &&
        ((x < l.Horz.FixedEnd && inRowBar) || ResizeRowsInGrid())) {
        int32_t top = 0;
        for (int32_t r : shownLines(true)) {
            int32_t h = GetRowHeight(r);
            if (h <= 0) continue;
            if (r == 0 && !HeadingOn()) continue;
            int32_t edge = top + h - 1;
            if (edge >= client.Height() + 2) break;
            if (edge - 2 <= y && y <= edge + 2) {
                line = r;
                offset = edge - y;
                return r == 0 ? msResizeHeading : msResizeRow;
            }
            top += h;
        }
    }
    // Columns: two pixels left and one right of a column's last pixel, in the heading (or
    // anywhere with ResizeColsInGrid).
    if (ResizeCols() != TgdResizeCols::rcNone && colZoneHere && (inHeadingRow || ResizeColsInGrid())) {
        int32_t left = 0;
        for (int32_t c : shownLines(false)) {
            int32_t w = GetColWidth(c);
            if (w <= 0) continue;
            int32_t edge = left + w - 1;
            if (edge >= client.Width() + 2) break;
            if (edge - 2 <= x && x <= edge + 1) {
                line = c;
                offset = edge - x;
                return c == 0 ? msResizeRowBar : msResizeCol;
            }
            left += w;
        }
    }
    line = -1;
    return msNone;
}

void TgdBaseGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if ((Button == mbLeft || Button == mbRight) && CanFocus() && !Focused() && !currentEditControl_->Focused()) {
        SetFocus();
        // A window that keeps the focus (its exit refused) keeps the press too; the grid only
        // reports it.
        // (A drop-down list takes presses while its grid keeps the focus.)
        TCustomForm* form = ParentForm();
        bool arrived = Focused() || currentEditControl_->Focused() ||
                       (form && (form->ActiveControl() == this || form->ActiveControl() == &currentEditControl_->Control()));
        if (CheckMouseFocus() && !IsDropDownListGrid() && !arrived) {
            cancelledClick_ = true;  // its release makes no click either
            TWinControl::MouseDown(Button, Shift, X, Y);
            return;
        }
    }
    TCellCoord_gd cell = CellAtPoint(X, Y);
    bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    TShiftState leftShift = Shift;
    leftShift.Include(ssLeft);
    if (Button == mbRight) {
        if (cell.Col >= 0 && cell.Row >= 0 && !(cell.Col == Col() && cell.Row == Row()) &&
            ShownButtonType(cell.Col, cell.Row) == TgdButtonType::btNone && !(cell.Col == 0 && cell.Row == 0))
            MoveCurrentCell(cell.Col == 0 ? Col() : cell.Col, cell.Row == 0 ? Row() : cell.Row, true);
        TWinControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Button != mbLeft) {
        TWinControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    downCell_ = cell;
    cancelledClick_ = false;
    pendingCheckClick_ = {-1, -1};
    int32_t line = -1, offset = 0;
    uint8_t zone = ResizeZoneAt(X, Y, line, offset);
    if (zone != msNone) CloseDropDown();
    if (zone != msNone) {
        bool rows = zone == msResizeRow || zone == msResizeHeading;
        sizingLine_ = line;
        sizingOffset_ = offset;
        sizingLinePos_ = (rows ? Y : X) + offset;
        sizingStartPos_ = sizingLinePos_;
        sizingLineShown_ = true;
        restoreSize_ = Shift.Contains(ssDouble);
        SetMouseStatus(zone);
        SetCapture(Handle());
        Invalidate();
        TWinControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // The second press of a double click, unless it lands on a cell's or a heading's button
    // (which take it as one more press): OnDblClick once, then OnDblClickCell, also outside the
    // cells (position 4).
    const bool onButton = cell.Col >= 1 && cell.Row >= 1 && ButtonPartAt(X, Y, cell.Col, cell.Row) != TgdSpinButton::sbNone;
    const bool onHeadingButton = cell.Row == 0 && cell.Col >= 1 && HeadingPressApplies(X, Y, cell.Col);
    if (Shift.Contains(ssDouble) && !onButton && !onHeadingButton) {
        if (editorShown_ && currentEditControl_->Visible() && cell.Col >= 1 && cell.Row >= 1 && cell.Col == Col() &&
            cell.Row == Row()) {
            // The editor standing over the cell takes the double click (its whole text is
            // selected); the rest of this click is the editor's, not the grid's.
            currentEditControl_->SelectAll();
            cancelledClick_ = true;
            TWinControl::MouseDown(Button, Shift, X, Y);
            return;
        }
        TCellCoord_gd d = DataCellOf(cell);
        FireDblClick();
        DoDblClickCell(d.Col, d.Row, ClickPosition(d.Col, d.Row));
        TWinControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (buttonPressing_) ResetButtonPress();
    // A press outside the cells closes an open list, as one on another control does.
    if (cell.Col < 0 || cell.Row < 0) CloseDropDown();
    rowSelBefore_.Assign(rowSel_);
    colSelBefore_.Assign(colSel_);
    if (cell.Col >= 0 && cell.Row >= 0) {
        if (cell.Col == 0 && cell.Row == 0) {
            if (RowSelectMode() == TgdRowSelectMode::rsMulti && Rows() > 0 && CanMoveTo(-1, -1, true)) {
                SetMouseStatus(msAllRows);
                SelectRowRange(1, Rows(), true, true);
            }
        } else if (cell.Col == 0 && cell.Row >= 1 && SelectableLine(-1, cell.Row)) {
            // No row-selection drag starts on the blank insert row.
            const bool insertRow = IsInsertRow(cell.Row);
            if (!RowBarPress(leftShift, cell.Row) && RowSelectMode() != TgdRowSelectMode::rsNone && !insertRow) {
                dragStart_ = shift && rowSel_.Count() > 0 ? rowSel_.First() : cell.Row;
                SetMouseStatus(msRows);
            }
        } else if (cell.Row == 0 && cell.Col >= 1 && !shift && !ctrl && !Shift.Contains(ssAlt) &&
                   HeadingPressApplies(X, Y, cell.Col)) {
            SetCapture(Handle());
            PressHeading(cell.Col);
        } else if (cell.Row == 0 && cell.Col >= 1 && SelectableLine(cell.Col, -1)) {
            // Without column selection a heading press with ColMoving drags that one column.
            if (!HeadingPress(leftShift, cell.Col) && ColSelectMode() == TgdColSelectMode::csMulti) {
                dragStart_ = shift && colSel_.Count() > 0 ? colSel_.First() : cell.Col;
                SetMouseStatus(msCols);
            }
        } else if (cell.Col >= FixedCols() && cell.Row >= 1) {
            // Fixed data rows only stay in view while the others scroll: their cells are cells
            // like any other, and a click makes one current (a sheet's header values, its
            // holiday boxes).
            // Only the three pixels at the cell's left edge (where the range cursor shows) start
            // or extend a cell range; a press elsewhere in the cell is a click on it, and a drag
            // from there selects text in its editor, not cells.
            const TRect bounds = CellBounds(cell.Col, cell.Row);
            const bool rangeEdge = X >= bounds.Left && X < bounds.Left + 3 &&
                                   CellSelectMode() == TgdCellSelectMode::cmRange &&
                                   GridMode() != TgdGridMode::gmListBox;
            if (rangeEdge) {
                RangePress(Shift, cell.Col, cell.Row);
                if (SelectableLine(cell.Col, cell.Row) && !IsInsertRow(cell.Row) &&
                    (status_ == 3 || rangeAnchor_ == TCellCoord_gd{cell.Col, cell.Row}))
                    SetMouseStatus(msRange);
            } else if (GridMode() == TgdGridMode::gmListBox && RowSelectMode() != TgdRowSelectMode::rsNone) {
                // A list box takes a press on a row's cell as one on its row-bar cell (and none
                // on a fixed row it does not select).
                if (SelectableLine(-1, cell.Row) && !RowBarPress(leftShift, cell.Row)) {
                    dragStart_ = cell.Row;
                    SetMouseStatus(msRows);
                }
            } else {
                const bool selectedBefore = status_ != 0;
                if (status_ != 0 && CanMoveTo(-1, -1, true)) {
                    DropSelection(1 | 2 | 4);
                    FireSelectChanged(true);
                    NotifyGridStatus();
                }
                // A read-only cell of a read-only column is passed over as the keys pass over it:
                // the press takes the current cell to its row in the current column.
                TCellCoord_gd d = DataCellOf(cell);
                TgdCol* pressedCol = ColObject(d.Col);
                int32_t toCol = cell.Col;
                if (SkipReadOnly() && GridMode() != TgdGridMode::gmListBox && pressedCol && pressedCol->ReadOnly() &&
                    IsCellReadOnlyAt(d.Col, d.Row) && Col() >= FixedCols())
                    toCol = Col();
                // A press on the cell that is current already puts the caret where it landed;
                // one that makes a cell current leaves its text selected whole, so that what the
                // teacher types next replaces it.
                const bool wasCurrent = Col() == cell.Col && Row() == cell.Row && status_ == 0;
                // A press on the current text cell, with nothing selected and the cell not in
                // edit state, starts the edit (the editor then stands over the cell and takes
                // the caret), unless the cell only picks from a list.
                const bool startEdit = wasCurrent && !selectedBefore && !editing_ && PressStartsEdit(d.Col, d.Row);
                bool here = MoveCurrentCell(toCol, cell.Row, true) && Col() == cell.Col && Row() == cell.Row;
                // A read-only cell passed over keeps its button: one it shows takes the press.
                bool passedOver = toCol != cell.Col && Row() == cell.Row;
                if ((here || passedOver) && ButtonPress(X, Y, cell.Col, cell.Row)) {
                    SetMouseStatus(msCellPressed);
                } else {
                    if (here && startEdit) StartEditing(2, false);
                    if (here) PlaceCaretAt(X, Y, wasCurrent);
                    if (here && CheckBoxUnder(cell)) pendingCheckClick_ = cell;
                }
            }
        }
    }
    if (mouseStatus_ != msNone && mouseStatus_ != msCellPressed) SetCapture(Handle());
    TWinControl::MouseDown(Button, Shift, X, Y);
}

bool TgdBaseGrid::PressStartsEdit(int32_t dataCol, int32_t dataRow) const {
    const TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    if (EffectiveControlType(levels) != TgdControlType::ctText) return false;
    TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
    const TgdButtonType button = EffectiveButtonType(levels, GridLevel(), &style);
    const bool dropDown = button == TgdButtonType::btCombo || button == TgdButtonType::btDateTimeDropDown ||
                          button == TgdButtonType::btDateTimePopup;
    return !(dropDown && style == TgdDropDownStyle::ddDropDownList);
}

bool TgdBaseGrid::CheckBoxUnder(const TCellCoord_gd& cell) const {
    // The press went to the grid, not to the box: the box was not standing over the cell yet.
    const int32_t dataCol = DisplayToDataCol(cell.Col), dataRow = DisplayToDataRow(cell.Row);
    return EffectiveControlType(LevelsOf(dataCol, dataRow)) == TgdControlType::ctCheck &&
           !IsCellReadOnlyAt(dataCol, dataRow);
}

void TgdBaseGrid::ClickCheckBoxFromGrid() {
    if (!editing_) StartEditing(1, false);
    if (currentEditControl_ == checkControl_.get() && checkControl_->Visible()) checkControl_->Box().ClickFromGrid();
}

void TgdBaseGrid::PlaceCaretAt(int32_t x, int32_t y, bool caret) {
    // A click on the current text cell opens its editor without a selection, the caret at the
    // click. Either way the editor counts the press, so that a second one there is a double
    // click.
    if (currentEditControl_ != textControl_.get() || !textControl_->Visible()) return;
    TgdGridControl& w = textControl_->Control();
    int32_t lx = x - w.Left(), ly = y - w.Top();
    if (lx < 0 || ly < 0 || lx >= w.Width() || ly >= w.Height()) return;
    if (caret) {
        editStart_ = 2;
        textControl_->Box().SetSelStartChars(textControl_->Box().PositionAt(lx, ly));
    }
    w.NoteButtonDown({lx, ly});
}

void TgdBaseGrid::StartLineMove(bool rows, int32_t position) {
    // The form may start a drag of its own instead (to drop the lines elsewhere).
    CloseDropDown();
    DoCanStartDrag();
    if (Dragging()) return;
    HideEditorIfShown(true);
    moveFrom_ = moveTo_ = position;
    moveLineShown_ = true;
    SetMouseStatus(rows ? msMoveRows : msMoveCols);
    Invalidate();
}

void TgdBaseGrid::MouseMove(TShiftState Shift, int X, int Y) {
    DragTo(X, Y);
    if ((mouseStatus_ >= msRows && mouseStatus_ <= msRange) || mouseStatus_ == msMoveRows || mouseStatus_ == msMoveCols)
        DragAutoScroll(X, Y);
    if (mouseStatus_ == msNone) UpdateHotButton(X, Y);
    TWinControl::MouseMove(Shift, X, Y);
}

void TgdBaseGrid::DragAutoScroll(int32_t x, int32_t y) {
    // Outside the scrolling area in the drag's direction the grid scrolls one line per step at
    // the ScrollSpeed pace while the pointer stays where it is and nothing else happens.
    TPoint screen = ClientToScreen({x, y});
    bool rows = mouseStatus_ == msRows || mouseStatus_ == msRange || mouseStatus_ == msMoveRows;
    bool cols = mouseStatus_ == msCols || mouseStatus_ == msRange || mouseStatus_ == msMoveCols;
    for (;;) {
        TGridLayout l = ComputeLayout();
        TRect client = ClientRect();
        int32_t dx = 0, dy = 0;
        if (rows) dy = y >= client.Height() ? 1 : (y < l.Vert.FixedEnd ? -1 : 0);
        if (cols) dx = x >= client.Width() ? 1 : (x < l.Horz.FixedEnd ? -1 : 0);
        if (!dx && !dy) return;
        if (!ScrollDelayElapsed(screen.X, screen.Y, dx && dy ? 2 : (dy ? 1 : 0))) return;
        int32_t left = LeftCol(), top = TopRow();
        // A single-row drag carries the current row: its old place is painted, not moved.
        bool carriesRow = mouseStatus_ == msRows && RowSelectMode() == TgdRowSelectMode::rsSingle;
        SetTopLeftWithMode(left + dx, top + dy, carriesRow ? 2 : 0);
        if (LeftCol() == left && TopRow() == top) return;  // nothing more that way
        DragTo(x, y);
        Update();
        TPoint now;
        GetCursorPos(now);
        TMsg msg;
        if (!(now == screen) || PeekMessage(msg, Handle(), WM_MOUSEMOVE, 0x20A, PM_NOREMOVE)) return;
    }
}

void TgdBaseGrid::DragTo(int32_t X, int32_t Y) {
    TGridLayout l = ComputeLayout();
    TRect client = ClientRect();
    // Outside the cells a drag reaches the first or last line in view; past the last line of
    // a grid that ends inside the window, that last line.
    auto lastInView = [](const TAxisLayout& a, int32_t edge, int32_t count) {
        int32_t shown = a.CellFromPoint(edge - 1);
        return shown >= 0 ? shown : count - 1;
    };
    // The heading and the row bar are no lines to reach: over them the drag reaches the first
    // line in view, as above or left of the window.
    auto rowAt = [&](int32_t y) {
        int32_t r = l.Vert.CellFromPoint(y);
        if (r <= 0 || y >= client.Height())
            r = y < l.Vert.FixedEnd ? TopRow() : std::max(TopRow(), lastInView(l.Vert, client.Height(), RowCount()));
        return std::clamp(r, 1, std::max(1, Rows()));
    };
    auto colAt = [&](int32_t x) {
        int32_t c = l.Horz.CellFromPoint(x);
        if (c <= 0 || x >= client.Width())
            c = x < l.Horz.FixedEnd ? LeftCol() : std::max(LeftCol(), lastInView(l.Horz, client.Width(), ColCount()));
        return std::clamp(c, 1, std::max(1, ColCount() - 1));
    };
    switch (mouseStatus_) {
        case msCellPressed:
            if (buttonPressing_) ButtonMouseMove(X, Y);
            break;
        case msHeadingPressed:
            SetPressedHeading(pressedHeading_, OverPressedHeading(X, Y));
            break;
        case msRows: {
            int32_t r = rowAt(Y);
            if (RowSelectMode() == TgdRowSelectMode::rsMulti) {
                rowSel_.Clear();
                rowSel_.Select(dragStart_, r, [this](int32_t x) { return RowVisible(DisplayToDataRow(x)); });
                SelectionChanged(stRows, true);
            } else {
                // The current row goes only onto rows a press could put it on: past a hidden
                // row, or a fixed one that is not selected, it stops at the nearest such row on
                // the way back to the row it left.
                const int step = r < Row() ? 1 : -1;
                while (r != Row() && (!RowVisible(DisplayToDataRow(r)) || GetRowHeight(r) == 0 || !SelectableLine(-1, r)))
                    r += step;
                if (r == Row()) break;
                rowSel_.Clear();
                rowSel_.Select(r, r);
                PlaceCurrent(Col(), r);
                SelectionChanged(stRows, true);
                FireCellChangeEvents();
            }
            break;
        }
        case msCols: {
            int32_t c = colAt(X);
            colSel_.Clear();
            colSel_.Select(dragStart_, c, [this](int32_t x) {
                TgdCol* col = ColObject(DisplayToDataCol(x));
                return col && col->Visible();
            });
            SelectionChanged(stCols, true);
            break;
        }
        case msRange:
            ExtendRange(colAt(X), rowAt(Y));
            break;
        case msResizeRow:
        case msResizeHeading:
            sizingLinePos_ = Y + sizingOffset_;
            Invalidate();
            break;
        case msResizeCol:
        case msResizeRowBar:
            sizingLinePos_ = X + sizingOffset_;
            Invalidate();
            break;
        case msMoveRows:
        case msMoveCols: {
            int32_t to = mouseStatus_ == msMoveRows ? rowAt(Y) : colAt(X);
            if (mouseStatus_ == msMoveRows) to = std::min(to, Rows());
            if (to != moveTo_) {
                moveTo_ = to;
                Invalidate();
            }
            break;
        }
        default:
            break;
    }
}

void TgdBaseGrid::ApplyResize(int32_t X, int32_t Y) {
    bool rows = mouseStatus_ == msResizeRow || mouseStatus_ == msResizeHeading;
    int32_t line = sizingLine_;
    // The line ends where the button is released, also when no move reported that point.
    const bool restore = restoreSize_ && sizingLinePos_ == sizingStartPos_;
    if (!restore) sizingLinePos_ = (rows ? Y : X) + sizingOffset_;
    sizingLineShown_ = false;
    TGridLayout l = ComputeLayout();
    const TAxisLayout& a = rows ? l.Vert : l.Horz;
    TRect client = ClientRect();
    int32_t start = line < a.FixedCount ? static_cast<int32_t>(a.Span(0, line))
                                        : a.FixedEnd + static_cast<int32_t>(a.Span(a.FirstScrollCell, line));
    int32_t size;
    if (restore) {
        // A double click gives back the size the program set.
        if (rows)
            size = line == 0 ? rows_.Row(0)->DesignHeight()
                             : (ResizeRows() == TgdResizeRows::rrAll ? designedDefaultRowHeight_ : RowDesignHeight(line));
        else
            size = line == 0 ? cols_.Col(0)->DesignWidth()
                             : (ResizeCols() == TgdResizeCols::rcAll ? designedDefaultColWidth_ : ColDesignWidth(line));
    } else {
        int32_t pos = std::min(sizingLinePos_, rows ? client.Height() : client.Width());
        if (pos <= start) {
            restoreSize_ = false;
            Invalidate();
            return;
        }
        size = pos - start + 1;
    }
    restoreSize_ = false;
    // Where the line starts in the scrolling area: a resize of every line scrolls so that it
    // starts there again.
    const int32_t oldOffset = line >= a.FirstScrollCell ? static_cast<int32_t>(a.Span(a.FirstScrollCell, line)) : -1;
    int32_t left = LeftCol(), top = TopRow();
    HideEditorIfShown(true);
    // The user's sizes change only the current sizes: the program's stay for a double click.
    if (rows) {
        if (line == 0)
            rows_.Row(0)->SetCurrentHeight(size);
        else if (ResizeRows() == TgdResizeRows::rrAll) {
            SetEveryRowHeightKeepingDesign(size);
            top = FirstLineKeepingStart(true, line, oldOffset, top);
            if (!constructing_) DoRowResized(-1);
        }
        else {
            int32_t dataRow = DisplayToDataRow(line);
            ChangeRow(dataRow, size == DefaultRowHeight() && RowDesignHeight(line) == size,
                      [size](TgdRow& r) { r.SetCurrentHeight(size); });
        }
    } else if (line == 0) {
        cols_.Col(0)->SetCurrentWidth(size);
    } else if (ResizeCols() == TgdResizeCols::rcAll) {
        // Every column takes the width: one notification for them all.
        SetEveryColWidthKeepingDesign(size);
        left = FirstLineKeepingStart(false, line, oldOffset, left);
        if (!constructing_) DoColResized(-1);
    } else if (TgdCol* col = ColObject(DisplayToDataCol(line))) {
        col->SetCurrentWidth(size);
    }
    SetTopLeft(left, top);
    Invalidate();
    ShowEditor();
}

int32_t TgdBaseGrid::FirstLineKeepingStart(bool rows, int32_t line, int32_t offset, int32_t first) const {
    // The first scrolling line that puts the line's start nearest to offset pixels into the
    // scrolling area (exactly there when the sizes allow).
    if (offset < 0) return first;
    const TGridLayout l = ComputeLayout();
    const int32_t fixed = rows ? FixedRows() : FixedCols(), lineWidth = (rows ? l.Vert : l.Horz).LineWidth;
    int32_t best = line;
    int64_t sum = 0, bestDistance = offset;
    for (int32_t i = line - 1; i >= fixed && sum < offset; --i) {
        const int32_t extent = rows ? GetRowHeight(i) : GetColWidth(i);
        if (extent <= 0) continue;
        sum += extent + lineWidth;
        const int64_t distance = sum > offset ? sum - offset : offset - sum;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int32_t TgdBaseGrid::ColDesignWidth(int32_t displayCol) const {
    TgdCol* c = ColObject(DisplayToDataCol(displayCol));
    return c ? c->DesignWidth() : DefaultColWidth();
}

int32_t TgdBaseGrid::RowDesignHeight(int32_t displayRow) const {
    TgdRow* r = RowObject(DisplayToDataRow(displayRow));
    return r ? r->DesignHeight() : DefaultRowHeight();
}

void TgdBaseGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) {
        TWinControl::MouseUp(Button, Shift, X, Y);
        return;
    }
    KillTimer(Handle(), kHoverTimer);
    hoverTimer_ = 0;
    upCell_ = CellAtPoint(X, Y);
    uint8_t status = mouseStatus_;
    switch (status) {
        case msCellPressed:
            if (buttonPressing_) ButtonRelease(X, Y);
            break;
        case msHeadingPressed:
            ReleaseHeading(OverPressedHeading(X, Y));
            break;
        case msResizeRow:
        case msResizeHeading:
        case msResizeCol:
        case msResizeRowBar:
            ApplyResize(X, Y);
            break;
        case msMoveRows:
        case msMoveCols: {
            moveLineShown_ = false;
            Invalidate();
            if (moveTo_ != moveFrom_ && !MoveTargetInBlock(status == msMoveRows)) {
                if (status == msMoveCols) {
                    MoveSelectedCols(moveFrom_, moveTo_);
                    MoveCurrentCell(moveTo_, Row(), true);
                } else {
                    MoveSelectedRows(moveFrom_, moveTo_);
                }
            }
            ShowEditor();
            break;
        }
        default: break;
    }
    SetMouseStatus(msNone);
    if (GetCapture() == Handle()) ReleaseCapture();
    if (status == msNone && !cancelledClick_ && pendingCheckClick_.Col >= 0 && upCell_ == pendingCheckClick_ &&
        Col() == upCell_.Col && Row() == upCell_.Row)
        ClickCheckBoxFromGrid();
    pendingCheckClick_ = {-1, -1};
    if ((status <= msAllRows || status == msHeadingPressed) && !cancelledClick_) {
        TCellCoord_gd d = DataCellOf(downCell_), u = DataCellOf(upCell_);
        if (OnClick) OnClick(this);
        DoClickCell(d.Col, d.Row, u.Col, u.Row, ClickPosition(d.Col, d.Row), ClickPosition(u.Col, u.Row));
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
    UpdateHotButton(X, Y);
}

}  // namespace grid
