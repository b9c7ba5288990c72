// Scrolling of the data grid: the top-left cell limited to the last full page and to shown
// lines, the window scroll bars counted in shown columns and rows (scaled into 0..32767 when
// there are more), the scroll-bar codes, and OnTopLeftChanged.
#include <algorithm>
#include <cmath>

#include "framework/core/pascal.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

int32_t TgdBaseGrid::MaxFirstPos(bool vertical) const {
    const TgdVisibleItems& list = vertical ? visibleRows_ : visibleCols_;
    int32_t fixed = vertical ? FixedRows() : FixedCols();
    int32_t extent = vertical ? ClientHeight() : ClientWidth();
    int32_t fixedSize = 0;
    for (int32_t i = 0; i < fixed; ++i) fixedSize += vertical ? GetRowHeight(i) : GetColWidth(i);
    bool found;
    int32_t first = list.Find(fixed, found);
    int32_t pos = list.VisibleCount();
    if (pos < first) return first;
    auto size = [&](int32_t p) {
        int32_t d = list.Item(p);
        return vertical ? GetRowHeight(d) : GetColWidth(d);
    };
    int64_t y = fixedSize + size(pos);
    while (pos - 1 >= first && list.Item(pos - 1) >= fixed && y + size(pos - 1) <= extent) {
        --pos;
        y += size(pos);
    }
    return std::clamp(pos, first, std::max(first, list.VisibleCount()));
}

int32_t TgdBaseGrid::MaxTopRow() const {
    int32_t pos = MaxTopRowPos();
    if (pos > visibleRows_.VisibleCount()) return FixedRows();
    return std::max(FixedRows(), visibleRows_.Item(pos));
}

int32_t TgdBaseGrid::MaxLeftCol() const {
    int32_t pos = MaxLeftColPos();
    if (pos > visibleCols_.VisibleCount()) return FixedCols();
    return std::max(FixedCols(), visibleCols_.Item(pos));
}

TgdBaseGrid::TgdScrollRange TgdBaseGrid::GetScrollRange(bool vertical) const {
    const TgdVisibleItems& list = vertical ? visibleRows_ : visibleCols_;
    TgdScrollRange r;
    bool found;
    r.First = list.Find(vertical ? FixedRows() : FixedCols(), found);
    r.Count = list.VisibleCount();
    r.Range = r.Count - r.First + 1;
    r.Max = std::min(32767, r.Range);
    if (r.Max < r.Range) {
        r.Scaled = true;
        r.Range = MaxFirstPos(vertical) - r.First;
        r.Max = std::min(r.Max, r.Range);
    }
    return r;
}

int32_t TgdBaseGrid::ThumbPos(bool vertical) const {
    TgdScrollRange r = GetScrollRange(vertical);
    if (r.Range <= 0) return 1;
    const TgdVisibleItems& list = vertical ? visibleRows_ : visibleCols_;
    bool found;
    int32_t p = list.Find(vertical ? TopRow() : LeftCol(), found);
    if (r.Scaled)
        return std::min(static_cast<int32_t>(Round(static_cast<double>(r.Max) / r.Range * (p - r.First))), r.Count);
    int32_t t = p - r.First + 1;
    return t > r.Count ? MaxFirstPos(vertical) : t;
}

int32_t TgdBaseGrid::PageSize(bool vertical) const {
    TgdScrollRange r = GetScrollRange(vertical);
    if (r.Range == 0) return 0;
    if (r.Scaled) return 1;
    return std::max<int32_t>(1, static_cast<int32_t>(Round(static_cast<double>(r.Count - MaxFirstPos(vertical) + 1) / r.Range * r.Max)));
}

bool TgdBaseGrid::ScrollBarNeededFor(bool vertical, int32_t available) const {
    // Needed when the shown lines after the fixed ones do not fit; a single line that is
    // wider (higher) than the room alone needs no bar.
    int32_t count = vertical ? RowCount() : ColCount();
    int32_t fixed = vertical ? FixedRows() : FixedCols();
    int64_t sum = 0;
    int32_t shown = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t e = vertical ? GetRowHeight(i) : GetColWidth(i);
        sum += e;
        if (i >= fixed && e > 0) ++shown;
        if (sum > available) break;
    }
    return sum > available && shown > 1;
}

void TgdBaseGrid::SyncScrollRanges() {
    if (constructing_) return;
    // Lines that shrank, went or were hidden may leave the top-left cell past the last page,
    // with nothing below the last line: it moves back so that the last page is full.
    if (!settingTopLeft_ && HandleAllocated() && (LeftCol() > MaxLeftCol() || TopRow() > MaxTopRow()))
        SetTopLeft(LeftCol(), TopRow());
    UpdateScrollBars();
}

void TgdBaseGrid::UpdateScrollBars() {
    if (ScrollBars() == TScrollStyle::ssNone) return;
    // While the grid may not paint (its layout lock held, as while a combo list is set up
    // afresh), the settings in between never reach the bars: they follow when the lock goes.
    if (!CanPaintNow()) {
        scrollBarsPending_ = true;
        return;
    }
    // Showing or hiding a bar resizes the window at once, and the resize asks for the bars
    // again: that is only noted here and answered by another look once the bars stand. The
    // answer to the bars' own change is the one just given, so the looks end; a third one
    // is left for an OnResize handler that changed the lines meanwhile.
    if (updatingScrollBars_) {
        scrollBarsAskedAgain_ = true;
        return;
    }
    updatingScrollBars_ = true;
    scrollBarsPending_ = false;
    try {
        for (int look = 0; look < 3; ++look) {
            scrollBarsAskedAgain_ = false;
            ApplyScrollBars();
            if (!scrollBarsAskedAgain_) break;
        }
    } catch (...) {
        updatingScrollBars_ = false;
        throw;
    }
    updatingScrollBars_ = false;
}

void TgdBaseGrid::ApplyScrollBars() {
    auto has = [](TScrollStyle style, bool vertical) {
        return style == TScrollStyle::ssBoth || style == (vertical ? TScrollStyle::ssVertical : TScrollStyle::ssHorizontal);
    };
    auto wanted = [&](bool vertical) { return has(ScrollBars(), vertical); };
    auto forced = [&](bool vertical) { return wanted(vertical) && has(AlwaysShowScrollBar(), vertical); };
    const int32_t barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The client area without either bar (a client area is never below 0 nor above the window).
    const int32_t width = std::min(Width(), ClientWidth() + (IsScrollBarShown(Handle(), SB_VERT) ? barWidth : 0));
    const int32_t height = std::min(Height(), ClientHeight() + (IsScrollBarShown(Handle(), SB_HORZ) ? barHeight : 0));
    struct Bars {
        bool horz, vert;
        bool operator==(const Bars&) const = default;
    };
    // One pass as the bars are shown: the horizontal bar for the room the vertical one leaves,
    // then the vertical bar for the room the horizontal one leaves.
    auto pass = [&](Bars now) {
        Bars next;
        next.horz = forced(false) || (wanted(false) && ScrollBarNeededFor(false, std::max(0, width - (now.vert ? barWidth : 0))));
        next.vert = forced(true) || (wanted(true) && ScrollBarNeededFor(true, std::max(0, height - (next.horz ? barHeight : 0))));
        return next;
    };
    // The passes are worked out before any bar changes. They settle where each bar is shown
    // exactly when it is needed in the room the other leaves, or they go round (each bar
    // needed only while the other is shown, the other only while the first is hidden): then
    // both bars stand, which needs no further pass, the one whose lines fit disabled.
    Bars bars = pass({IsScrollBarShown(Handle(), SB_HORZ), IsScrollBarShown(Handle(), SB_VERT)});
    for (int step = 0;; ++step) {
        Bars next = pass(bars);
        if (next == bars) break;
        if (step == 3) {
            bars = {wanted(false), wanted(true)};
            break;
        }
        bars = next;
    }
    // The bars stand first, so that their ranges are counted in the room they leave.
    ShowScrollBar(Handle(), SB_HORZ, bars.horz);
    ShowScrollBar(Handle(), SB_VERT, bars.vert);
    for (bool vertical : {false, true}) {
        if (!(vertical ? bars.vert : bars.horz)) continue;
        int which = vertical ? SB_VERT : SB_HORZ;
        if (!ScrollBarNeededFor(vertical, vertical ? ClientHeight() : ClientWidth())) {
            EnableScrollBar(Handle(), which, ESB_DISABLE_BOTH);
            continue;
        }
        TgdScrollRange r = GetScrollRange(vertical);
        TScrollInfo si;
        // A range that would not scroll leaves the bar standing (disabled) rather than hiding it.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = r.Scaled ? 0 : 1;
        si.nMax = r.Max;
        si.nPage = static_cast<uint32_t>(PageSize(vertical));
        si.nPos = ThumbPos(vertical);
        TScrollInfo old;
        old.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        bool have = GetScrollInfo(Handle(), which, old);
        if (!have || old.nMin != si.nMin || old.nMax != si.nMax || old.nPage != si.nPage || old.nPos != si.nPos)
            SetScrollInfo(Handle(), which, si, true);
        EnableScrollBar(Handle(), which, ESB_ENABLE_BOTH);
    }
}

void TgdBaseGrid::SetAlwaysShowScrollBar(TScrollStyle v) {
    if (v == alwaysShowScrollBar_) return;
    alwaysShowScrollBar_ = v;
    SyncScrollRanges();
    ResizeOpenDropDown();
}

void TgdBaseGrid::SyncScrollPositions() {
    if (ScrollBars() == TScrollStyle::ssNone || constructing_) return;
    if (!CanPaintNow()) {
        scrollPosPending_ = true;
        return;
    }
    scrollPosPending_ = false;
    for (bool vertical : {false, true}) {
        int which = vertical ? SB_VERT : SB_HORZ;
        if (!IsScrollBarShown(Handle(), which)) continue;
        int32_t pos = ThumbPos(vertical);
        if (GetScrollPos(Handle(), which) != pos) SetScrollPos(Handle(), which, pos, true);
    }
}

void TgdBaseGrid::ScrollByCode(int bar, int code, int pos) {
    bool vertical = bar == SB_VERT;
    if (CanFocus() && !Focused()) SetFocus();
    const TgdVisibleItems& list = vertical ? visibleRows_ : visibleCols_;
    int32_t fixed = vertical ? FixedRows() : FixedCols();
    int32_t first = vertical ? TopRow() : LeftCol();
    if ((code == SB_LINEUP || code == SB_PAGEUP) && first == fixed) return;
    TgdScrollRange r = GetScrollRange(vertical);
    bool found;
    int32_t p = list.Find(first, found);
    switch (code) {
        case SB_LINEUP: --p; break;
        case SB_LINEDOWN: ++p; break;
        case SB_PAGEUP: p -= std::max(1, vertical ? RowsPerPageUp() : ColsPerPageLeft()); break;
        case SB_PAGEDOWN: p += std::max(1, vertical ? RowsPerPageDown() : ColsPerPageRight()); break;
        case SB_TOP: p = list.Find(fixed, found); break;
        case SB_BOTTOM: p = list.VisibleCount(); break;
        case SB_THUMBTRACK:
            if (!ThumbTracking()) return;
            [[fallthrough]];
        case SB_THUMBPOSITION:
            if (r.Scaled) {
                p = static_cast<int32_t>(Round(static_cast<double>(r.Range) / r.Max * pos)) + r.First;
                if (p > list.VisibleCount()) p = MaxFirstPos(vertical);
            } else {
                p = std::min(r.First + pos - 1, list.VisibleCount());
            }
            break;
        default:
            return;
    }
    int32_t target;
    if (p < 1)
        target = list.VisibleCount() >= r.First ? list.Item(r.First) : fixed;
    else if (p > list.VisibleCount())
        target = list.VisibleCount() >= 1 ? list.Item(list.VisibleCount()) : fixed;
    else
        target = list.Item(p);
    target = std::clamp(target, fixed, std::max(fixed, vertical ? MaxTopRow() : MaxLeftCol()));
    if (target != first) {
        if (vertical)
            SetTopLeft(LeftCol(), target);
        else
            SetTopLeft(target, TopRow());
    }
    SyncScrollPositions();
}

void TgdBaseGrid::FitTopLeft(int32_t& left, int32_t& top) const {
    left = std::clamp(left, FixedCols(), std::max(FixedCols(), MaxLeftCol()));
    top = std::clamp(top, FixedRows(), std::max(FixedRows(), MaxTopRow()));
    // A hidden line gives way to the nearest shown one in the direction of travel, else to
    // the nearest one the other way; a fixed line never stands at the top or left, so with
    // none to be found the top-left line stays where it is.
    auto nearest = [this](bool rows, int32_t wanted, int32_t first, int32_t fixed, int32_t last) {
        // Any shown line will do at the top or left: a read-only one passed over by the
        // current cell would push the view past its last page.
        auto next = [&](int step) {
            int32_t line = rows ? NextCurrentRow(wanted, step, false) : NextCurrentCol(wanted, step, false);
            return line < fixed ? -1 : line;
        };
        const int step = wanted < first ? -1 : 1;
        int32_t line = next(step);
        if (line < 0) line = next(-step);
        if (line >= 0) return line;
        // The line that stood there stays while it is still within reach; else the one asked for.
        return first >= fixed && first <= last ? first : wanted;
    };
    if (GetColWidth(left) == 0)
        left = nearest(false, left, LeftCol(), FixedCols(), std::max(FixedCols(), MaxLeftCol()));
    if (GetRowHeight(top) == 0) top = nearest(true, top, TopRow(), FixedRows(), std::max(FixedRows(), MaxTopRow()));
}

void TgdBaseGrid::SetTopLeft(int32_t left, int32_t top) {
    if (IsPaintLocked() && layingOutLines_ == 0 && (left != LeftCol() || top != TopRow()))
        ownerScrolledUnderLock_ = true;
    FitTopLeft(left, top);
    if (left == LeftCol() && top == TopRow()) return;
    if (IsPaintLocked()) {
        // Recorded only: releasing the lock repaints everything and reports the move.
        topLeft_ = {left, top};
        pendingTopLeft_ = true;
        return;
    }
    // A pressed cell button lets go, and the editor steps aside while the cells move under it
    // and comes back over its cell (or out of sight when the cell scrolled away).
    if (buttonPressing_) ResetButtonPress();
    bool editorWasHidden = editorSuppressed_;
    if (!editorWasHidden) SuppressEditor(false);
    // The move is reported once the editor is back.
    settingTopLeft_ = true;
    try {
        TCustomGrid_gd::SetTopLeft(left, top);
    } catch (...) {
        settingTopLeft_ = false;
        throw;
    }
    settingTopLeft_ = false;
    if (!editorWasHidden) ShowEditor();
    NotifyTopLeft();
}

void TgdBaseGrid::TopLeftNotify() {
    TCustomGrid_gd::TopLeftNotify();
    if (settingTopLeft_) return;
    // The base grid moved the top-left cell by itself (bringing a cell into view, a clamp to
    // the last page after a size change): a shown editor follows its cell, or goes out of
    // sight with it, keeping what was typed.
    ReplaceShownEditor();
    if (IsPaintLocked()) {
        pendingTopLeft_ = true;
        return;
    }
    NotifyTopLeft();
}

void TgdBaseGrid::NotifyTopLeft(bool byUser) {
    ++topLeftNesting_;
    if (topLeftNesting_ == 1 && (LeftCol() != notifiedLeftCol_ || TopRow() != notifiedTopRow_)) {
        SyncScrollPositions();
        int32_t oldCol = notifiedLeftCol_, oldRow = notifiedTopRow_;
        notifiedLeftCol_ = LeftCol();
        notifiedTopRow_ = TopRow();
        try {
            DoTopLeftChanged(oldCol, oldRow, LeftCol(), TopRow(), byUser);
        } catch (...) {
            --topLeftNesting_;
            throw;
        }
    }
    --topLeftNesting_;
}

}  // namespace grid
