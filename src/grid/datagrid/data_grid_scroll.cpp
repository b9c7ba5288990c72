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

void TgdBaseGrid::SyncScrollRanges() {
    if (constructing_) return;
    // Lines that shrank, went or were hidden may leave the top-left cell past the last page,
    // with nothing below the last line: it moves back so that the last page is full.
    if (!settingTopLeft_ && HandleAllocated() && (LeftCol() > MaxLeftCol() || TopRow() > MaxTopRow()))
        SetTopLeft(LeftCol(), TopRow());
    if (ScrollBars() == TScrollStyle::ssNone) return;
    auto bar = [&](bool vertical) {
        bool wanted = ScrollBars() == TScrollStyle::ssBoth ||
                      ScrollBars() == (vertical ? TScrollStyle::ssVertical : TScrollStyle::ssHorizontal);
        int which = vertical ? SB_VERT : SB_HORZ;
        if (!wanted) {
            ShowScrollBar(Handle(), which, false);
            return;
        }
        // Needed when the shown lines after the fixed ones do not fit.
        int32_t extent = vertical ? ClientHeight() : ClientWidth();
        int32_t count = vertical ? RowCount() : ColCount();
        int32_t fixed = vertical ? FixedRows() : FixedCols();
        int64_t sum = 0;
        int32_t shown = 0;
        for (int32_t i = 0; i < count; ++i) {
            int32_t e = vertical ? GetRowHeight(i) : GetColWidth(i);
            sum += e;
            if (i >= fixed && e > 0) ++shown;
            if (sum > extent) break;
        }
        bool needed = sum > extent && shown > 1;
        bool forced = AlwaysShowScrollBar() == TScrollStyle::ssBoth ||
                      AlwaysShowScrollBar() == (vertical ? TScrollStyle::ssVertical : TScrollStyle::ssHorizontal);
        if (needed) {
            TgdScrollRange r = GetScrollRange(vertical);
            TScrollInfo si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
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
            ShowScrollBar(Handle(), which, true);
        } else if (forced) {
            ShowScrollBar(Handle(), which, true);
            EnableScrollBar(Handle(), which, ESB_DISABLE_BOTH);
        } else {
            ShowScrollBar(Handle(), which, false);
        }
    };
    bar(false);
    bar(true);
}

void TgdBaseGrid::SetAlwaysShowScrollBar(TScrollStyle v) {
    if (v == alwaysShowScrollBar_) return;
    alwaysShowScrollBar_ = v;
    SyncScrollRanges();
    ResizeOpenDropDown();
}

void TgdBaseGrid::SyncScrollPositions() {
    if (ScrollBars() == TScrollStyle::ssNone || constructing_) return;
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
    // A hidden line gives way to the nearest shown one in the direction of travel.
    if (GetColWidth(left) == 0) {
        int32_t c = NextCurrentCol(left, left < LeftCol() ? -1 : 1);
        if (c < 0) c = NextCurrentCol(left, left < LeftCol() ? 1 : -1);
        left = c < 0 ? LeftCol() : c;
    }
    if (GetRowHeight(top) == 0) {
        int32_t r = NextCurrentRow(top, top < TopRow() ? -1 : 1);
        if (r < 0) r = NextCurrentRow(top, top < TopRow() ? 1 : -1);
        top = r < 0 ? TopRow() : r;
    }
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
