// The base grid's geometry: counts and fixed lines, widths and heights in extent tables, the
// layout for the client size, top-left movement with pixel scrolling of the window, and the
// window scroll bars (range 0..127 per axis; pixels while there is only one column).
#include <algorithm>

#include "framework/core/pascal.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "grid/base/custom_grid.h"
#include "grid/base/inplace_edit.h"

namespace grid {

using namespace fw;

TCustomGrid_gd::TCustomGrid_gd(TComponent* AOwner) : TCustomControl(AOwner) {
    RegisterCustomGridProperties();
    options_ = TGridOptions_gd({TGridOption_gd::boFixedVertLines, TGridOption_gd::boFixedHorzLines,
                            TGridOption_gd::boVertLines, TGridOption_gd::boHorzLines, TGridOption_gd::boRangeSelect});
    fixedColor_ = clBtnFace;
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    // The grid decides itself which presses and keys are clicks (a cell picked by the mouse or
    // the keys, the end of a selecting drag); the end of a sizing or moving drag is none, so
    // the window's own click on every button-up is off.
    SetMouseClicks(false);
    SetBounds(Left(), Top(), colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
    ResetPositions();
}

TCustomGrid_gd::~TCustomGrid_gd() { KillTimer(Handle(), kAutoScrollTimer); }

int32_t TCustomGrid_gd::LineWidthOf(bool horz) const {
    bool lines = horz ? HasOption(options_, TGridOption_gd::boFixedVertLines) || HasOption(options_, TGridOption_gd::boVertLines)
                      : HasOption(options_, TGridOption_gd::boFixedHorzLines) || HasOption(options_, TGridOption_gd::boHorzLines);
    return lines ? gridLineWidth_ : 0;
}

TGridLayout TCustomGrid_gd::ComputeLayout() const {
    TRect client = ClientRect();
    return LayoutFor(client.Width(), client.Height());
}

TGridLayout TCustomGrid_gd::LayoutFor(int32_t width, int32_t height) const {
    TGridLayout l;
    l.Horz.Compute(LineWidthOf(true), fixedCols_, topLeft_.Col, colCount_, width,
                   [this](int32_t i) { return GetColWidth(i); });
    l.Vert.Compute(LineWidthOf(false), fixedRows_, topLeft_.Row, rowCount_, height,
                   [this](int32_t i) { return GetRowHeight(i); });
    return l;
}

int32_t TCustomGrid_gd::GetColWidth(int32_t i) const {
    return i < colCount_ ? colWidths_.Get(i, defaultColWidth_) : defaultColWidth_;
}

int32_t TCustomGrid_gd::GetRowHeight(int32_t i) const {
    return i < rowCount_ ? rowHeights_.Get(i, defaultRowHeight_) : defaultRowHeight_;
}

void TCustomGrid_gd::SetColWidth(int32_t i, int32_t w) {
    if (!colWidths_.Exists()) colWidths_.Resize(0, colCount_, defaultColWidth_);
    if (i < 0 || i >= colCount_) throw EInvalidGridOperation(SGridIndexOutOfRange);
    if (w == colWidths_.Get(i, defaultColWidth_)) return;
    Invalidate();
    colWidths_.Set(i, w);
    ColumnWidthsChanged();
}

void TCustomGrid_gd::SetRowHeight(int32_t i, int32_t h) {
    if (!rowHeights_.Exists()) rowHeights_.Resize(0, rowCount_, defaultRowHeight_);
    if (i < 0 || i >= rowCount_) throw EInvalidGridOperation(SGridIndexOutOfRange);
    if (h == rowHeights_.Get(i, defaultRowHeight_)) return;
    Invalidate();
    rowHeights_.Set(i, h);
    RowHeightsChanged();
}

void TCustomGrid_gd::SetDefaultColWidth(int32_t w) {
    colWidths_.Clear();
    defaultColWidth_ = w;
    ColumnWidthsChanged();
    Invalidate();
}

void TCustomGrid_gd::SetDefaultRowHeight(int32_t h) {
    rowHeights_.Clear();
    defaultRowHeight_ = h;
    RowHeightsChanged();
    Invalidate();
}

void TCustomGrid_gd::ColumnWidthsChanged() {
    SyncScrollRanges();
    SyncEditor();
}
void TCustomGrid_gd::RowHeightsChanged() {
    SyncScrollRanges();
    SyncEditor();
}

void TCustomGrid_gd::SetGridLineWidth(int32_t w) {
    if (w == gridLineWidth_) return;
    gridLineWidth_ = w;
    Invalidate();
}

void TCustomGrid_gd::SetScrollBars(TScrollStyle s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    bool h = s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth;
    bool v = s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth;
    if (!h) ShowScrollBar(Handle(), SB_HORZ, false);
    if (!v) ShowScrollBar(Handle(), SB_VERT, false);
    SyncScrollRanges();
    Invalidate();
}

void TCustomGrid_gd::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    Invalidate();
}

void TCustomGrid_gd::SetFixedColor(TColor c) {
    if (c == fixedColor_) return;
    fixedColor_ = c;
    Invalidate();
}

void TCustomGrid_gd::SetColCount(int32_t n) {
    if (n == colCount_) return;
    if (n <= 0) n = 1;
    if (fixedCols_ >= n) SetFixedCols(n - 1);
    ResizeGrid(n, rowCount_);
    if (HasOption(options_, TGridOption_gd::boRowSelect)) {
        anchor_.Col = colCount_ - 1;
        Invalidate();
    }
}

void TCustomGrid_gd::SetRowCount(int32_t n) {
    if (n == rowCount_) return;
    if (n <= 0) n = 1;
    if (fixedRows_ >= n) SetFixedRows(n - 1);
    ResizeGrid(colCount_, n);
}

void TCustomGrid_gd::ResizeGrid(int32_t newCols, int32_t newRows) {
    int32_t oldCols = colCount_, oldRows = rowCount_;
    auto apply = [this] {
        if (colWidths_.Exists()) {
            colWidths_.Resize(colWidths_.Count(), colCount_ - colWidths_.Count(), defaultColWidth_);
            tabStops_.Resize(tabStops_.Count(), colCount_ - tabStops_.Count(), 1);
        }
        if (rowHeights_.Exists()) rowHeights_.Resize(rowHeights_.Count(), rowCount_ - rowHeights_.Count(), defaultRowHeight_);
    };
    try {
        colCount_ = newCols;
        rowCount_ = newRows;
        if (fixedCols_ > newCols) fixedCols_ = newCols - 1;
        if (fixedRows_ > newRows) fixedRows_ = newRows - 1;
        apply();
        TCellCoord_gd c = current_;
        c.Col = std::min(c.Col, colCount_ - 1);
        c.Row = std::min(c.Row, rowCount_ - 1);
        if (!(c == current_)) SetCurrentCell(c.Col, c.Row, true, true);
        // The selection collapses onto the current cell (its row with row selection).
        TCellCoord_gd anchor = current_;
        if (HasOption(options_, TGridOption_gd::boRowSelect)) anchor.Col = colCount_ - 1;
        if (!(anchor_ == anchor)) {
            TCellRange_gd old = GetSelection();
            anchor_ = anchor;
            InvalidateSelectionChange(old);
        }
        // Counts change rarely; the whole window is repainted rather than the strips past
        // the old last cells.
        Invalidate();
        SyncScrollRanges();
        CountsChanged(oldCols, oldRows);
    } catch (...) {
        colCount_ = oldCols;
        rowCount_ = oldRows;
        apply();
        Invalidate();
        throw;
    }
}

void TCustomGrid_gd::CountsChanged(int32_t, int32_t) {}

void TCustomGrid_gd::SetFixedCols(int32_t n) {
    if (n == fixedCols_) return;
    if (n < 0) throw EInvalidGridOperation(SGridIndexOutOfRange);
    if (n >= colCount_) throw EInvalidGridOperation(SFixedColTooBig);
    fixedCols_ = n;
    ResetPositions();
    Invalidate();
}

void TCustomGrid_gd::SetFixedRows(int32_t n) {
    if (n == fixedRows_) return;
    if (n < 0) throw EInvalidGridOperation(SGridIndexOutOfRange);
    if (n >= rowCount_) throw EInvalidGridOperation(SFixedRowTooBig);
    fixedRows_ = n;
    ResetPositions();
    Invalidate();
}

void TCustomGrid_gd::ResetPositions() {
    current_ = {fixedCols_, fixedRows_};
    anchor_ = current_;
    topLeft_ = current_;
    if (HasOption(options_, TGridOption_gd::boRowSelect)) anchor_.Col = colCount_ - 1;
}

void TCustomGrid_gd::SetOptions(TGridOptions_gd o) {
    if (o == options_) return;
    if (HasOption(o, TGridOption_gd::boRowSelect)) o.Exclude(TGridOption_gd::boAlwaysShowEditor);
    options_ = o;
    if (!editorMode_) {
        if (HasOption(o, TGridOption_gd::boAlwaysShowEditor))
            BeginEditorMode();
        else
            EndEditorMode();
    }
    if (HasOption(o, TGridOption_gd::boRowSelect)) SetCurrentCell(current_.Col, current_.Row, true, false);
    Invalidate();
}

void TCustomGrid_gd::SetLeftCol(int32_t c) {
    if (c != topLeft_.Col) SetTopLeft(c, topLeft_.Row);
}

void TCustomGrid_gd::SetTopRow(int32_t r) {
    if (r != topLeft_.Row) SetTopLeft(topLeft_.Col, r);
}

void TCustomGrid_gd::SetTopLeft(int32_t left, int32_t top) {
    if (left == topLeft_.Col && top == topLeft_.Row) return;
    TCellCoord_gd old = topLeft_;
    topLeft_ = {left, top};
    AfterTopLeftMove(old);
}

void TCustomGrid_gd::AfterTopLeftMove(const TCellCoord_gd& old) {
    SyncScrollPositions();
    TGridLayout l = ComputeLayout();
    auto shift = [](const TAxisLayout& a, int32_t from, int32_t to, int32_t& d) {
        int64_t sum = from < to ? a.Span(from, to) : a.Span(to, from);
        if (sum > a.GridEnd - a.FixedEnd) return false;
        d = static_cast<int32_t>(from < to ? -sum : sum);
        return true;
    };
    int32_t dx = 0, dy = 0;
    if (shift(l.Horz, old.Col, topLeft_.Col, dx) && shift(l.Vert, old.Row, topLeft_.Row, dy))
        ScrollCellArea(dx, dy, l);
    else
        Invalidate();
    TopLeftNotify();
}

void TCustomGrid_gd::ScrollCellArea(int32_t dx, int32_t dy, const TGridLayout& l) {
    TRect client = ClientRect();
    if (dy == 0) {
        TRect r{l.Horz.FixedEnd, 0, l.Horz.ClientExtent, client.Height()};
        ScrollBuffer(dx, 0, r, r, true);
    } else if (dx == 0) {
        TRect r{0, l.Vert.FixedEnd, client.Width(), l.Vert.ClientExtent};
        ScrollBuffer(0, dy, r, r, true);
    } else {
        TRect top{l.Horz.FixedEnd, 0, l.Horz.ClientExtent, l.Vert.FixedEnd};
        ScrollBuffer(dx, 0, top, top, true);
        TRect left{0, l.Vert.FixedEnd, l.Horz.FixedEnd, l.Vert.ClientExtent};
        ScrollBuffer(0, dy, left, left, true);
        TRect area{l.Horz.FixedEnd, l.Vert.FixedEnd, l.Horz.ClientExtent, l.Vert.ClientExtent};
        ScrollBuffer(dx, dy, area, area, true);
    }
}

void TCustomGrid_gd::ScrollData(int32_t dx, int32_t dy) { ScrollCellArea(dx, dy, ComputeLayout()); }

TCellCoord_gd TCustomGrid_gd::MaxTopLeft() const {
    TGridLayout l = ComputeLayout();
    return {l.Horz.LastTopLeftFor(colCount_ - 1), l.Vert.LastTopLeftFor(rowCount_ - 1)};
}

TCellCoord_gd TCustomGrid_gd::CellAtPoint(int32_t x, int32_t y) const {
    TGridLayout l = ComputeLayout();
    TCellCoord_gd c{l.Horz.CellFromPoint(x), l.Vert.CellFromPoint(y)};
    if (c.Col < 0 || c.Row < 0) return {-1, -1};
    return c;
}

TRect TCustomGrid_gd::RangeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return RangeRectOf(ComputeLayout(), left, top, right, bottom, false);
}

void TCustomGrid_gd::InvalidateCell(int32_t col, int32_t row) { InvalidateRange({col, row, col, row}); }

void TCustomGrid_gd::InvalidateRange(const TCellRange_gd& r) {
    if (IsPaintLocked()) return;
    TRect rect = RangeRectOf(ComputeLayout(), r.Left, r.Top, r.Right, r.Bottom, true);
    if (!rect.IsEmpty()) InvalidateRect(rect);
}

int32_t TCustomGrid_gd::VisibleRowCount() const {
    TGridLayout l = ComputeLayout();
    return l.Vert.LastFullCell - topLeft_.Row + 1;
}

int32_t TCustomGrid_gd::VisibleColCount() const {
    TGridLayout l = ComputeLayout();
    return l.Horz.LastFullCell - topLeft_.Col + 1;
}

void TCustomGrid_gd::SyncScrollRanges() {
    if (scrollBars_ == TScrollStyle::ssNone || syncingRanges_) return;
    syncingRanges_ = true;
    TCellCoord_gd old = topLeft_;
    try {
        bool wantH = scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth;
        bool wantV = scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth;
        // The ranges are judged for the client area as it would be without scroll bars, so
        // that a bar shown only because the other one takes room goes again.
        int32_t width = ClientRect().Width(), height = ClientRect().Height();
        if (IsScrollBarShown(Handle(), SB_HORZ)) height += GetSystemMetrics(SM_CYHSCROLL);
        if (IsScrollBarShown(Handle(), SB_VERT)) width += GetSystemMetrics(SM_CXVSCROLL);
        auto horizontal = [&](int32_t w, int32_t h) {
            if (!wantH) return;
            TScrollInfo si;
            si.fMask = SIF_RANGE | SIF_PAGE;
            if (colCount_ == 1) {
                si.nMax = std::max(0, GetColWidth(0) - w);
                si.nPage = 0;
            } else {
                TGridLayout l = LayoutFor(w, h);
                int32_t maxLeft = l.Horz.LastTopLeftFor(colCount_ - 1);
                si.nMax = fixedCols_ < maxLeft ? 127 : 0;
                if (topLeft_.Col > maxLeft) topLeft_.Col = maxLeft;
            }
            SetScrollInfo(Handle(), SB_HORZ, si, true);
            ShowScrollBar(Handle(), SB_HORZ, si.nMax > 0);
        };
        horizontal(width, height);
        if (wantV) {
            TScrollInfo si;
            si.fMask = SIF_RANGE | SIF_PAGE;
            TGridLayout l = LayoutFor(width, ClientRect().Height());
            int32_t maxTop = l.Vert.LastTopLeftFor(rowCount_ - 1);
            si.nMax = fixedRows_ < maxTop ? 127 : 0;
            if (topLeft_.Row > maxTop) topLeft_.Row = maxTop;
            SetScrollInfo(Handle(), SB_VERT, si, true);
            ShowScrollBar(Handle(), SB_VERT, si.nMax > 0);
        }
        if (ClientRect().Width() != width) horizontal(ClientRect().Width(), ClientRect().Height());
    } catch (...) {
        syncingRanges_ = false;
        throw;
    }
    syncingRanges_ = false;
    SyncScrollPositions();
    if (!(topLeft_ == old)) AfterTopLeftMove(old);
}

void TCustomGrid_gd::SyncScrollPositions() {
    if (scrollBars_ == TScrollStyle::ssNone) return;
    if (colCount_ == 1) {
        // A single wide column never leaves its right edge short of the window's.
        int32_t space = ClientRect().Width() - ComputeLayout().Horz.FixedEnd;
        int32_t width = GetColWidth(topLeft_.Col);
        if (horzPixelOffset_ > 0 && width - horzPixelOffset_ < space) ScrollPixelsTo(width - space);
    }
    TCellCoord_gd m = MaxTopLeft();
    int32_t h = colCount_ == 1 ? horzPixelOffset_ : ThumbPosition(topLeft_.Col, fixedCols_, m.Col);
    if (GetScrollPos(Handle(), SB_HORZ) != h) SetScrollPos(Handle(), SB_HORZ, h, true);
    int32_t v = ThumbPosition(topLeft_.Row, fixedRows_, m.Row);
    if (GetScrollPos(Handle(), SB_VERT) != v) SetScrollPos(Handle(), SB_VERT, v, true);
}

void TCustomGrid_gd::ScrollPixelsTo(int32_t offset) {
    TGridLayout l = ComputeLayout();
    int32_t space = ClientRect().Width() - l.Horz.FixedEnd;
    int32_t maxOffset = std::max(0, GetColWidth(topLeft_.Col) - space);
    int32_t v = std::clamp(offset, 0, maxOffset);
    if (v == horzPixelOffset_) return;
    int32_t old = horzPixelOffset_;
    horzPixelOffset_ = v;
    ScrollData(old - v, 0);
    InvalidateRange({0, 0, 0, fixedRows_});
    SyncScrollPositions();
}

void TCustomGrid_gd::ScrollByCode(int bar, int code, int pos) {
    if (CanFocus() && TabStop() && !Focused()) SetFocus();
    TGridLayout l = ComputeLayout();
    bool horz = bar == SB_HORZ;
    if (horz && colCount_ == 1) {
        int32_t space = ClientRect().Width() - l.Horz.FixedEnd;
        int32_t maxOffset = std::max(0, GetColWidth(topLeft_.Col) - space);
        int32_t v = horzPixelOffset_;
        switch (code) {
            case SB_LINEUP: v -= Canvas().TextWidth("0"); break;
            case SB_LINEDOWN: v += Canvas().TextWidth("0"); break;
            case SB_PAGEUP: v -= space; break;
            case SB_PAGEDOWN: v += space; break;
            case SB_THUMBPOSITION: v = pos; break;
            case SB_THUMBTRACK:
                if (HasOption(options_, TGridOption_gd::boThumbTracking)) v = pos;
                break;
            case SB_TOP: v = 0; break;
            case SB_BOTTOM: v = maxOffset; break;
            default: break;
        }
        ScrollPixelsTo(v);
        return;
    }
    TCellCoord_gd m{l.Horz.LastTopLeftFor(colCount_ - 1), l.Vert.LastTopLeftFor(rowCount_ - 1)};
    const TAxisLayout& a = horz ? l.Horz : l.Vert;
    int32_t fixed = horz ? fixedCols_ : fixedRows_;
    int32_t maxFirst = horz ? m.Col : m.Row;
    int32_t v = horz ? topLeft_.Col : topLeft_.Row;
    switch (code) {
        case SB_LINEUP: --v; break;
        case SB_LINEDOWN: ++v; break;
        case SB_PAGEUP: v -= std::max(1, v - a.LastTopLeftFor(v)); break;
        case SB_PAGEDOWN: v += std::max(1, a.LastFullCell - v); break;
        case SB_THUMBPOSITION: v = FirstFromThumb(pos, fixed, maxFirst); break;
        case SB_THUMBTRACK:
            if (HasOption(options_, TGridOption_gd::boThumbTracking)) v = FirstFromThumb(pos, fixed, maxFirst);
            break;
        case SB_TOP: v = fixed; break;
        case SB_BOTTOM: v = maxFirst; break;
        default: break;
    }
    v = std::clamp(v, fixed, std::max(fixed, maxFirst));
    // The other axis is kept within its range too: after the window grew, a first row or
    // column past its maximum would leave empty space that no bar scrolls away.
    int32_t other = horz ? topLeft_.Row : topLeft_.Col;
    int32_t otherFixed = horz ? fixedRows_ : fixedCols_;
    int32_t otherMax = horz ? m.Row : m.Col;
    other = std::clamp(other, otherFixed, std::max(otherFixed, otherMax));
    if (horz)
        SetTopLeft(v, other);
    else
        SetTopLeft(other, v);
}

void TCustomGrid_gd::Resize() {
    TCustomControl::Resize();
    SyncScrollRanges();
}

void TCustomGrid_gd::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            ScrollByCode(Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, static_cast<int>(Message.WParam & 0xFFFF),
                         static_cast<int>(static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF)));
            Message.Result = 0;
            return;
        case WM_TIMER:
            if (Message.WParam == kAutoScrollTimer) {
                OnAutoScrollTimer();
                return;
            }
            break;
        case WM_LBUTTONDOWN:
            // A second press on the editor soon after this one counts as a double click; the
            // press itself may be what creates the editor, so the time is noted after it.
            TCustomControl::WndProc(Message);
            if (editor_) editor_->SetClickTime(GetMessageTime());
            return;
        case WM_NCHITTEST:
            TCustomControl::WndProc(Message);
            lastHitPoint_ = ScreenToClient(TPoint{LoWord(Message.LParam), HiWord(Message.LParam)});
            return;
        case WM_SETCURSOR:
            // Over a sizing line (or while one is dragged) the split cursor of its direction.
            if (static_cast<HWND>(Message.WParam) == Handle() && LoWord(Message.LParam) == HTCLIENT) {
                TGridTrackState_gd state = trackState_;
                if (state == TGridTrackState_gd::gtNormal) {
                    int32_t line, pos, off;
                    state = SizingLineAt(lastHitPoint_.X, lastHitPoint_.Y, line, pos, off);
                }
                if (state == TGridTrackState_gd::gtRowSizing || state == TGridTrackState_gd::gtColSizing) {
                    fw::SetCursor(Screen->Cursors(state == TGridTrackState_gd::gtRowSizing ? crVSplit : crHSplit));
                    Message.Result = 1;
                    return;
                }
            }
            break;
        case WM_CHAR:
            // A typed character opens the editor with it.
            if (HasOption(options_, TGridOption_gd::boEditing)) {
                auto ch = static_cast<unsigned char>(Message.WParam & 0xFF);
                if (ch == 8 || ch >= 32) {
                    BeginEditorWithChar(static_cast<char>(ch));
                    return;
                }
            }
            break;
        case WM_GETDLGCODE: {
            LRESULT r = DLGC_WANTARROWS;
            if (!HasOption(options_, TGridOption_gd::boRowSelect)) {
                if (HasOption(options_, TGridOption_gd::boTabs)) r |= DLGC_WANTTAB;
                if (HasOption(options_, TGridOption_gd::boEditing)) r |= DLGC_WANTCHARS;
            }
            // With editing, Enter toggles the editor: the form's default button does not get it.
            if (HasOption(options_, TGridOption_gd::boEditing) && static_cast<uint16_t>(Message.WParam) == VK_RETURN)
                r |= DLGC_WANTALLKEYS;
            Message.Result = r;
            return;
        }
        default:
            break;
    }
    TCustomControl::WndProc(Message);
}

}  // namespace grid
