// The base grid's current cell and range selection, moved by keys and by the mouse, and the
// dragging of lines: resizing on the fixed cells' line edges and moving rows and columns by
// their fixed cells, with automatic scrolling on a 60 ms window timer while dragging.
#include <algorithm>

#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "grid/base/custom_grid.h"
#include "grid/base/inplace_edit.h"

namespace grid {

using namespace fw;

namespace {

bool RowSelect(TGridOptions_gd o) { return HasOption(o, TGridOption_gd::boRowSelect); }

}  // namespace

TCellRange_gd TCustomGrid_gd::GetSelection() const {
    return {std::min(current_.Col, anchor_.Col), std::min(current_.Row, anchor_.Row), std::max(current_.Col, anchor_.Col),
            std::max(current_.Row, anchor_.Row)};
}

bool TCustomGrid_gd::CanSelectCell(int32_t, int32_t) { return true; }
bool TCustomGrid_gd::GridAcceptsKey(uint16_t, TShiftState) { return true; }
void TCustomGrid_gd::AfterColumnMove(int32_t, int32_t) {}
void TCustomGrid_gd::AfterRowMove(int32_t, int32_t) {}

bool TCustomGrid_gd::HasFocusWithin() const { return Focused() || (editor_ && editor_->Focused()); }

// Focus coming from outside (the editor's own focus counts as the grid's, so coming back from
// it is no entry): the selection shows focused and the editor, where it is wanted, is placed
// and takes the keys.
void TCustomGrid_gd::DoEnter() {
    TCustomControl::DoEnter();
    InvalidateRange(GetSelection());
    SyncEditor();
}

void TCustomGrid_gd::DoExit() {
    TCustomControl::DoExit();
    // Handing the focus to the editor is no exit from the grid.
    if (focusToEditor_ || (editor_ && editor_->Focused())) return;
    if (!HasOption(options_, TGridOption_gd::boAlwaysShowEditor)) EndEditorMode();
    InvalidateRange(GetSelection());
}

void TCustomGrid_gd::SetCurrentCell(int32_t col, int32_t row, bool moveAnchor, bool show) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) throw EInvalidGridOperation(SGridIndexOutOfRange);
    if (!CanSelectCell(col, row)) return;
    TCellRange_gd oldSel = GetSelection();
    TCellCoord_gd old = current_;
    current_ = {col, row};
    if (!HasOption(options_, TGridOption_gd::boAlwaysShowEditor)) EndEditorMode();
    if (moveAnchor || !HasOption(options_, TGridOption_gd::boRangeSelect)) {
        anchor_ = current_;
        if (RowSelect(options_)) anchor_.Col = colCount_ - 1;
    }
    if (RowSelect(options_)) current_.Col = fixedCols_;
    if (show) ScrollIntoView(current_);
    InvalidateSelectionChange(oldSel);
    InvalidateCell(old.Col, old.Row);
    InvalidateCell(col, row);
}

void TCustomGrid_gd::GoToCell(int32_t col, int32_t row, bool moveAnchor) {
    SetCurrentCell(col, row, moveAnchor, true);
    SyncEditor();
    Click();
}

void TCustomGrid_gd::ExtendSelectionTo(const TCellCoord_gd& cell) {
    if (!HasOption(options_, TGridOption_gd::boRangeSelect) || HasOption(options_, TGridOption_gd::boEditing)) {
        SetCurrentCell(cell.Col, cell.Row, true, true);
        return;
    }
    TCellRange_gd old = GetSelection();
    anchor_ = cell;
    if (RowSelect(options_)) anchor_.Col = colCount_ - 1;
    ScrollIntoView(cell);
    InvalidateSelectionChange(old);
}

void TCustomGrid_gd::ScrollIntoView(const TCellCoord_gd& cell) {
    TGridLayout l = ComputeLayout();
    bool colIn = cell.Col < fixedCols_ || (cell.Col >= topLeft_.Col && cell.Col <= l.Horz.LastFullCell);
    bool rowIn = cell.Row < fixedRows_ || (cell.Row >= topLeft_.Row && cell.Row <= l.Vert.LastFullCell);
    if (colIn && rowIn) return;
    TCellCoord_gd old = topLeft_, to = topLeft_;
    TCellCoord_gd m{l.Horz.LastTopLeftFor(cell.Col), l.Vert.LastTopLeftFor(cell.Row)};
    if (cell.Col >= fixedCols_) {
        if (cell.Col < topLeft_.Col) to.Col = cell.Col;
        else if (cell.Col > l.Horz.LastFullCell) to.Col = m.Col;
    }
    if (cell.Row >= fixedRows_) {
        if (cell.Row < topLeft_.Row) to.Row = cell.Row;
        else if (cell.Row > l.Vert.LastFullCell) to.Row = m.Row;
    }
    // A cell on a hidden line, or a window with no room for it, never takes the view past
    // the last page.
    if (!(to == old)) FitTopLeft(to.Col, to.Row);
    if (to == old) return;
    topLeft_ = to;
    AfterTopLeftMove(old);
}

void TCustomGrid_gd::InvalidateSelectionChange(const TCellRange_gd& old) {
    TCellRange_gd now = GetSelection();
    if (old == now || IsPaintLocked()) return;
    // Only what changed: the parts of the two rectangles outside their common area.
    TGridLayout l = ComputeLayout();
    TRect before = RangeRectOf(l, old.Left, old.Top, old.Right, old.Bottom, true);
    TRect after = RangeRectOf(l, now.Left, now.Top, now.Right, now.Bottom, true);
    for (const TRect& r : SelectionChangeRects(before, after)) InvalidateRect(r);
}

namespace {

// Keeps an index on the same line while the line at from moves to to.
int32_t MoveAdjust(int32_t index, int32_t from, int32_t to) {
    if (index == from) return to;
    if (from < to && index > from && index <= to) return index - 1;
    if (from > to && index >= to && index < from) return index + 1;
    return index;
}

}  // namespace

void TCustomGrid_gd::MoveColumn(int32_t from, int32_t to) {
    if (from == to) return;
    if (colWidths_.Exists()) {
        colWidths_.Move(from, to);
        tabStops_.Move(from, to);
    }
    current_.Col = MoveAdjust(current_.Col, from, to);
    anchor_.Col = MoveAdjust(anchor_.Col, from, to);
    if (editorCol_ >= 0) editorCol_ = MoveAdjust(editorCol_, from, to);
    InvalidateRange({std::min(from, to), 0, std::max(from, to), rowCount_ - 1});
    AfterColumnMove(from, to);
    if (colWidths_.Exists()) ColumnWidthsChanged();
    SyncEditor();
}

void TCustomGrid_gd::MoveRow(int32_t from, int32_t to) {
    if (from == to) return;
    if (rowHeights_.Exists()) rowHeights_.Move(from, to);
    current_.Row = MoveAdjust(current_.Row, from, to);
    anchor_.Row = MoveAdjust(anchor_.Row, from, to);
    if (editorRow_ >= 0) editorRow_ = MoveAdjust(editorRow_, from, to);
    InvalidateRange({0, std::min(from, to), colCount_ - 1, std::max(from, to)});
    AfterRowMove(from, to);
    if (rowHeights_.Exists()) RowHeightsChanged();
    SyncEditor();
}

void TCustomGrid_gd::AdjustLines(int32_t position, int32_t amount, bool rows) {
    if (amount == 0) return;
    int32_t oldCols = colCount_, oldRows = rowCount_;
    TCellCoord_gd oldCurrent = current_;
    int32_t& count = rows ? rowCount_ : colCount_;
    if (count + amount < position) throw EInvalidGridOperation(STooManyDeleted);
    TExtentTable& table = rows ? rowHeights_ : colWidths_;
    // The inserted lines take the default extent; the lines after them keep theirs.
    if (table.Exists()) table.InsertOrDelete(position, amount, rows ? defaultRowHeight_ : defaultColWidth_);
    if (!rows && tabStops_.Exists()) tabStops_.InsertOrDelete(position, amount, 1);
    count += amount;
    int32_t& cur = rows ? current_.Row : current_.Col;
    if (cur >= position) cur = amount < 0 && cur < position - amount ? position : cur + amount;
    cur = std::clamp(cur, 0, count - 1);
    Invalidate();
    CountsChanged(oldCols, oldRows);
    if (!(current_ == oldCurrent)) {
        TCellCoord_gd c = current_;
        current_ = oldCurrent;
        SetCurrentCell(std::clamp(c.Col, 0, colCount_ - 1), std::clamp(c.Row, 0, rowCount_ - 1), true, true);
    }
}

// ---- keys ----

void TCustomGrid_gd::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (!GridAcceptsKey(Key, Shift)) Key = 0;
    if (Key == 0) return;
    TGridLayout l = ComputeLayout();
    TCellCoord_gd cur = current_, tl = topLeft_;
    int32_t pageWidth = std::max(1, l.Horz.LastFullCell - topLeft_.Col);
    int32_t pageHeight = std::max(1, l.Vert.LastFullCell - topLeft_.Row);
    bool rowSel = RowSelect(options_);
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
            case VK_PRIOR: cur.Row = topLeft_.Row; break;
            case VK_NEXT: cur.Row = l.Vert.LastFullCell; break;
            case VK_END: cur = {colCount_ - 1, rowCount_ - 1}; break;
            case VK_HOME: cur = {fixedCols_, fixedRows_}; break;
            case VK_LEFT:
                if (!rowSel) {
                    cur.Col -= pageWidth;
                    tl.Col -= pageWidth;
                }
                break;
            case VK_RIGHT:
                if (!rowSel) {
                    cur.Col += pageWidth;
                    tl.Col += pageWidth;
                }
                break;
            case VK_UP: --tl.Row; break;
            case VK_DOWN: ++tl.Row; break;
            default: break;
        }
    } else {
        switch (Key) {
            case VK_TAB:
                if (Shift.Contains(ssAlt)) break;
                if (Shift.Contains(ssShift)) {
                    if (--cur.Col < fixedCols_) {
                        cur.Col = colCount_ - 1;
                        if (--cur.Row < fixedRows_) cur.Row = rowCount_ - 1;
                    }
                    Shift.Exclude(ssShift);
                } else if (++cur.Col >= colCount_) {
                    cur.Col = fixedCols_;
                    if (++cur.Row >= rowCount_) cur.Row = fixedRows_;
                }
                break;
            case VK_PRIOR:
                cur.Row -= pageHeight;
                tl.Row -= pageHeight;
                break;
            case VK_NEXT:
                cur.Row += pageHeight;
                tl.Row += pageHeight;
                break;
            case VK_END:
                if (rowSel) cur.Row = rowCount_ - 1;
                else cur.Col = colCount_ - 1;
                break;
            case VK_HOME:
                if (rowSel) cur.Row = fixedRows_;
                else cur.Col = fixedCols_;
                break;
            case VK_LEFT:
                if (rowSel) --cur.Row;
                else --cur.Col;
                break;
            case VK_RIGHT:
                if (rowSel) ++cur.Row;
                else ++cur.Col;
                break;
            case VK_UP: --cur.Row; break;
            case VK_DOWN: ++cur.Row; break;
            case VK_F2: SetEditorMode(true); break;
            default: break;
        }
    }
    TCellCoord_gd m{l.Horz.LastTopLeftFor(colCount_ - 1), l.Vert.LastTopLeftFor(rowCount_ - 1)};
    tl.Col = std::clamp(tl.Col, fixedCols_, std::max(fixedCols_, m.Col));
    tl.Row = std::clamp(tl.Row, fixedRows_, std::max(fixedRows_, m.Row));
    if (!(tl == topLeft_)) SetTopLeft(tl.Col, tl.Row);
    cur.Col = std::clamp(cur.Col, fixedCols_, colCount_ - 1);
    cur.Row = std::clamp(cur.Row, fixedRows_, rowCount_ - 1);
    if (!(cur == current_)) GoToCell(cur.Col, cur.Row, !Shift.Contains(ssShift));
}

// ---- mouse ----

TGridTrackState_gd TCustomGrid_gd::SizingLineAt(int32_t x, int32_t y, int32_t& line, int32_t& linePos,
                                                int32_t& offset) const {
    line = -1;
    bool rowSizing = HasOption(options_, TGridOption_gd::boRowSizing);
    bool colSizing = HasOption(options_, TGridOption_gd::boColSizing);
    if (!rowSizing && !colSizing) return TGridTrackState_gd::gtNormal;
    TGridLayout l = ComputeLayout();
    auto test = [&](const TAxisLayout& a, int32_t coord) {
        int32_t w = a.LineWidth;
        int32_t b = w <= 6 ? (7 - w) / 2 : 0;
        int32_t r = w <= 6 ? 7 : w;
        int64_t pos = a.FixedEnd;
        for (int32_t i = a.FirstScrollCell; i < a.CellCount; ++i) {
            pos += a.ExtentOf(i);
            if (pos > a.GridEnd) break;
            if (pos - b <= coord && coord <= pos - b + r) {
                line = i;
                linePos = static_cast<int32_t>(pos);
                offset = linePos - coord;
                return true;
            }
            pos += w;
        }
        if (a.GridEnd == a.ClientExtent && a.GridEnd - b <= coord && coord <= a.GridEnd) {
            line = a.LastFullCell + 1;
            linePos = a.GridEnd;
            offset = linePos - coord;
            return true;
        }
        return false;
    };
    if (x > l.Horz.FixedEnd && colSizing) {
        if (y < l.Vert.FixedEnd && test(l.Horz, x)) return TGridTrackState_gd::gtColSizing;
    } else if (y > l.Vert.FixedEnd && rowSizing) {
        if (x < l.Horz.FixedEnd && test(l.Vert, y)) return TGridTrackState_gd::gtRowSizing;
    }
    line = -1;
    return TGridTrackState_gd::gtNormal;
}

bool TCustomGrid_gd::IsOnSizingLine(int32_t x, int32_t y) const {
    if (trackState_ != TGridTrackState_gd::gtNormal) return true;
    int32_t line, pos, off;
    return SizingLineAt(x, y, line, pos, off) != TGridTrackState_gd::gtNormal;
}

void TCustomGrid_gd::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    HideEditorWindow();
    if (CanFocus()) {
        if (!Focused()) SetFocus();
        // A window that keeps the focus (its exit refused) keeps the click too.
        TCustomForm* form = ParentForm();
        if (!HasFocusWithin() && !(form && form->ActiveControl() == this)) {
            if (GetCapture() == Handle()) ReleaseCapture();
            return;
        }
    }
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        FireDblClick();
    } else if (Button == mbLeft) {
        int32_t line, pos, off;
        TGridTrackState_gd s = SizingLineAt(X, Y, line, pos, off);
        if (s != TGridTrackState_gd::gtNormal) {
            trackState_ = s;
            sizingLine_ = line;
            sizingLinePos_ = pos;
            sizingOffset_ = off;
            sizingLineShown_ = true;
            Invalidate();
            return;
        }
        TCellCoord_gd cell = CellAtPoint(X, Y);
        if (cell.Col >= fixedCols_ && cell.Row >= fixedRows_ && HasOption(options_, TGridOption_gd::boEditing)) {
            // A press on the current cell opens the editor; elsewhere it moves there.
            if (cell == current_) {
                BeginEditorMode();
            } else {
                SetCurrentCell(cell.Col, cell.Row, true, true);
                SyncEditor();
            }
            Click();
        } else if (cell.Col >= fixedCols_ && cell.Row >= fixedRows_) {
            trackState_ = TGridTrackState_gd::gtSelecting;
            SetTimer(Handle(), kAutoScrollTimer, 60);
            if (Shift.Contains(ssShift))
                ExtendSelectionTo(cell);
            else
                SetCurrentCell(cell.Col, cell.Row, true, true);
        } else if (cell.Col >= 0) {
            if (HasOption(options_, TGridOption_gd::boRowMoving) && cell.Col < fixedCols_ && cell.Row >= fixedRows_) {
                trackState_ = TGridTrackState_gd::gtRowMoving;
                moveFrom_ = moveTo_ = cell.Row;
            } else if (HasOption(options_, TGridOption_gd::boColMoving) && cell.Row < fixedRows_ && cell.Col >= fixedCols_) {
                trackState_ = TGridTrackState_gd::gtColMoving;
                moveFrom_ = moveTo_ = cell.Col;
            }
            if (trackState_ != TGridTrackState_gd::gtNormal) {
                moveLineShown_ = true;
                Invalidate();
                SetTimer(Handle(), kAutoScrollTimer, 60);
            }
        }
    }
    try {
        TCustomControl::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        if (moveLineShown_) {
            moveLineShown_ = false;
            Invalidate();
        }
        throw;
    }
}

void TCustomGrid_gd::TrackMoveLine(int32_t coord, int32_t hit, bool rows) {
    TGridLayout l = ComputeLayout();
    const TAxisLayout& a = rows ? l.Vert : l.Horz;
    int32_t last = (rows ? rowCount_ : colCount_) - 1;
    if (hit == moveTo_) return;
    if (moveTo_ == a.FixedCount && coord < a.FixedEnd) return;
    if (moveTo_ == last && coord >= a.GridEnd) return;
    int32_t target;
    if (coord < a.FixedEnd) {
        if (moveTo_ > a.FixedCount) ScrollByCode(rows ? SB_VERT : SB_HORZ, SB_LINEUP, 0);
        TGridLayout now = ComputeLayout();
        target = (rows ? now.Vert : now.Horz).FirstScrollCell;
    } else if (coord >= a.FullCellsEnd) {
        if (a.LastFullCell == moveTo_ && moveTo_ != last) ScrollByCode(rows ? SB_VERT : SB_HORZ, SB_LINEDOWN, 0);
        TGridLayout now = ComputeLayout();
        target = (rows ? now.Vert : now.Horz).LastFullCell;
    } else {
        target = hit >= 0 ? hit : moveTo_;
    }
    moveTo_ = target;
    Invalidate();
}

void TCustomGrid_gd::MouseMove(TShiftState Shift, int X, int Y) {
    switch (trackState_) {
        case TGridTrackState_gd::gtRowSizing:
        case TGridTrackState_gd::gtColSizing:
            sizingLinePos_ = (trackState_ == TGridTrackState_gd::gtRowSizing ? Y : X) + sizingOffset_;
            Invalidate();
            break;
        case TGridTrackState_gd::gtSelecting:
        case TGridTrackState_gd::gtRowMoving:
        case TGridTrackState_gd::gtColMoving: {
            // Only a scrolling cell at most one past the last whole one counts; beyond the
            // cells the 60 ms timer scrolls and moves the target step by step.
            TGridLayout l = ComputeLayout();
            TCellCoord_gd cell = CellAtPoint(X, Y);
            if (cell.Col < fixedCols_ || cell.Row < fixedRows_ || cell.Col > l.Horz.LastFullCell + 1 ||
                cell.Row > l.Vert.LastFullCell + 1)
                break;
            if (trackState_ == TGridTrackState_gd::gtRowMoving)
                TrackMoveLine(Y, cell.Row, true);
            else if (trackState_ == TGridTrackState_gd::gtColMoving)
                TrackMoveLine(X, cell.Col, false);
            else if (!(cell == anchor_))
                ExtendSelectionTo(cell);
            break;
        }
        default:
            break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid_gd::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGridTrackState_gd state = trackState_;
    try {
        switch (state) {
            case TGridTrackState_gd::gtSelecting:
                MouseMove(Shift, X, Y);
                KillTimer(Handle(), kAutoScrollTimer);
                SyncEditor();
                Click();
                break;
            case TGridTrackState_gd::gtRowSizing:
            case TGridTrackState_gd::gtColSizing: {
                sizingLineShown_ = false;
                Invalidate();
                TGridLayout l = ComputeLayout();
                const TAxisLayout& a = state == TGridTrackState_gd::gtRowSizing ? l.Vert : l.Horz;
                int64_t start = a.FixedEnd + a.Span(a.FirstScrollCell, std::max(a.FirstScrollCell, sizingLine_));
                int32_t size = static_cast<int32_t>(sizingLinePos_ - start);
                int32_t count = state == TGridTrackState_gd::gtRowSizing ? rowCount_ : colCount_;
                if (size > 1 && sizingLine_ >= 0 && sizingLine_ < count) {
                    if (state == TGridTrackState_gd::gtRowSizing)
                        SetRowHeight(sizingLine_, size);
                    else
                        SetColWidth(sizingLine_, size);
                }
                break;
            }
            case TGridTrackState_gd::gtRowMoving:
            case TGridTrackState_gd::gtColMoving:
                moveLineShown_ = false;
                Invalidate();
                KillTimer(Handle(), kAutoScrollTimer);
                if (moveFrom_ != moveTo_) {
                    if (state == TGridTrackState_gd::gtRowMoving)
                        MoveRow(moveFrom_, moveTo_);
                    else
                        MoveColumn(moveFrom_, moveTo_);
                }
                SyncEditor();
                break;
            default:
                SyncEditor();
                break;
        }
        TCustomControl::MouseUp(Button, Shift, X, Y);
    } catch (...) {
        trackState_ = TGridTrackState_gd::gtNormal;
        throw;
    }
    trackState_ = TGridTrackState_gd::gtNormal;
}

void TCustomGrid_gd::AutoScrollStep(uint8_t directions) {
    TCellCoord_gd a = anchor_;
    if ((directions & sdLeft) && a.Col > fixedCols_) --a.Col;
    if ((directions & sdRight) && a.Col < colCount_ - 1) ++a.Col;
    if ((directions & sdUp) && a.Row > fixedRows_) --a.Row;
    if ((directions & sdDown) && a.Row < rowCount_ - 1) ++a.Row;
    if (!(a == anchor_)) ExtendSelectionTo(a);
}

void TCustomGrid_gd::OnAutoScrollTimer() {
    if (trackState_ != TGridTrackState_gd::gtSelecting && trackState_ != TGridTrackState_gd::gtRowMoving &&
        trackState_ != TGridTrackState_gd::gtColMoving)
        return;
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    TGridLayout l = ComputeLayout();
    if (trackState_ == TGridTrackState_gd::gtSelecting) {
        uint8_t d = 0;
        if (p.X < l.Horz.FixedEnd) d |= sdLeft;
        else if (p.X > l.Horz.FullCellsEnd) d |= sdRight;
        if (p.Y < l.Vert.FixedEnd) d |= sdUp;
        else if (p.Y > l.Vert.FullCellsEnd) d |= sdDown;
        if (d) AutoScrollStep(d);
    } else if (trackState_ == TGridTrackState_gd::gtRowMoving) {
        TrackMoveLine(p.Y, l.Vert.CellFromPoint(p.Y), true);
    } else {
        TrackMoveLine(p.X, l.Horz.CellFromPoint(p.X), false);
    }
}

}  // namespace grid
