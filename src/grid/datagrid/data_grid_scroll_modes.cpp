// Scrolling while the current cell moves. The keyboard (mode 1) keeps the cell the current cell
// leaves out of the pixel move, and a mouse drag that carries the current row (mode 2) keeps
// that row out: their pixels still show the focus frame or the row-bar arrow of the old place,
// so instead of being moved they are painted again together with the band the scroll exposes.
#include <algorithm>
#include <cmath>

#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::PrepareOldCellRects() {
    TGridLayout l = ComputeLayout();
    oldCellRect_ = RangeRectOf(l, Col(), Row(), Col(), Row(), true);
    if (!oldCellRect_.IsEmpty()) {
        oldCellRect_.Left += 3;
        // A single or double frame reaches into the grid lines left of and above the cell.
        if (FocusShownAt(Col(), Row()) &&
            (FocusBorder() == TgdFocusBorder::fbSingle || FocusBorder() == TgdFocusBorder::fbDouble)) {
            --oldCellRect_.Left;
            --oldCellRect_.Top;
        }
    }
    // The old row's band, also when the row bar is off.
    int32_t top, bottom;
    if (l.Vert.RangeSpan(Row(), Row(), true, top, bottom))
        oldRowRect_ = TRect{0, top, ClientWidth(), bottom};
    else
        oldRowRect_ = TRect{0, 0, 0, 0};
}

void TgdBaseGrid::SetTopLeftWithMode(int32_t col, int32_t row, uint8_t mode) {
    PrepareOldCellRects();
    uint8_t saved = scrollMode_;
    scrollMode_ = mode;
    try {
        if (col != LeftCol() && row != TopRow())
            SetTopLeft(col, row);
        else if (col != LeftCol())
            SetLeftCol(col);
        else if (row != TopRow())
            SetTopRow(row);
    } catch (...) {
        scrollMode_ = saved;
        throw;
    }
    scrollMode_ = saved;
}

void TgdBaseGrid::PlaceCurrentWithMode(int32_t displayCol, int32_t displayRow) {
    // The cell being left is the current one now; the scroll happens inside the move.
    PrepareOldCellRects();
    uint8_t saved = scrollMode_;
    scrollMode_ = pendingScrollMode_;
    try {
        SetCurrentCell(displayCol, displayRow, true, true);
    } catch (...) {
        scrollMode_ = saved;
        throw;
    }
    scrollMode_ = saved;
}

bool TgdBaseGrid::ScrollWithMode(int32_t dx, int32_t dy, const TGridLayout& l) {
    if (scrollMode_ == 0 || (scrollMode_ == 1 && dx != 0 && dy != 0)) return false;
    const int32_t w = ClientWidth(), h = ClientHeight();
    const int32_t fixedWidth = l.Horz.FixedEnd, fixedHeight = l.Vert.FixedEnd;
    const int32_t dataBottom = std::min(h, l.Vert.GridEnd);
    // Only moves that keep at least a fifth of the scrolling area on screen move pixels.
    auto fits = [](int32_t extent, int32_t d) {
        return static_cast<double>(extent) - std::abs(d) >= static_cast<double>(extent) / 5.0;
    };
    auto scroll = [&](const TRect& area, const TRect& band) {
        if (!area.IsEmpty()) ScrollBuffer(dx, dy, area, area, true);
        if (!band.IsEmpty()) InvalidateRect(band);
    };
    if (scrollMode_ == 1 && dy == 0) {
        if (dx == 0 || oldCellRect_.IsEmpty()) return false;
        if (!fits(w - fixedWidth, dx)) return false;
        if (dx < 0)
            scroll(TRect{fixedWidth, 0, oldCellRect_.Left - 3, h}, TRect{oldCellRect_.Left + dx - 3, 0, w, h});
        else
            scroll(TRect{oldCellRect_.Right, 0, w, h}, TRect{fixedWidth, 0, oldCellRect_.Right + dx, h});
        return true;
    }
    if (dy == 0 || !fits(h - fixedHeight, dy)) return false;
    if (scrollMode_ == 1 && !oldCellRect_.IsEmpty()) {
        if (dy < 0) {
            if (oldCellRect_.Bottom + dy <= fixedHeight) return false;
            scroll(TRect{0, fixedHeight, w, oldCellRect_.Top}, TRect{0, oldCellRect_.Top + dy, w, h});
        } else {
            if (oldCellRect_.Top + dy >= h) return false;
            scroll(TRect{0, oldCellRect_.Bottom, w, dataBottom}, TRect{0, fixedHeight, w, oldCellRect_.Bottom + dy});
        }
        return true;
    }
    // Mode 2, and mode 1 when the old cell is not on screen: the old row stays out.
    if (dy < 0) {
        scroll(TRect{0, fixedHeight, w, oldRowRect_.Top}, TRect{0, oldRowRect_.Top + dy, w, h});
    } else {
        int32_t b = std::max(oldRowRect_.Bottom + RowLineWidth(), fixedHeight);
        scroll(TRect{0, b, w, dataBottom}, TRect{0, fixedHeight, w, b + dy});
    }
    return true;
}

}  // namespace grid
