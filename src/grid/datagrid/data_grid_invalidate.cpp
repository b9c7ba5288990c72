// Invalidation of the data grid and its two locks. Every change invalidates the smallest part
// it can (a cell, the visible part of a row or column, a band to the window's edge). The paint
// lock turns a batch of changes into one repaint: while it is held invalidations are dropped
// and top-left moves are only recorded; releasing the last lock notifies the top-left change
// and repaints once. The layout lock keeps the grid from drawing at once (it invalidates)
// and holds back scroll-bar changes until it goes.
#include <algorithm>
#include <cstdlib>

#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::SetPaintLock(bool lock) {
    if (lock) {
        if (++paintLockCount_ > 1) return;
        topLeftAtLock_ = topLeft_;
        currentShownAtLock_ = CurrentCellInView();
        ownerScrolledUnderLock_ = false;
        SetLayoutLock(true);
        // The editor stays out of the way while the grid changes under the lock.
        editorAsideForLock_ = HideEditorIfShown(false);
        pendingTopLeft_ = false;
        return;
    }
    if (paintLockCount_ == 0) return;
    if (--paintLockCount_ > 0) return;
    // A layout under the lock passes through states (fixed lines gone for a moment) that
    // pull the top-left cell back; unless the owner scrolled, a current cell that was on
    // screen before it stays on screen: the sheet goes back to where it was, as far as the
    // lines allow.
    if (currentShownAtLock_ && !ownerScrolledUnderLock_ && !CurrentCellInView()) {
        int32_t left = topLeftAtLock_.Col, top = topLeftAtLock_.Row;
        FitTopLeft(left, top);
        if (left != LeftCol() || top != TopRow()) {
            topLeft_ = {left, top};
            pendingTopLeft_ = true;
        }
    }
    if (pendingTopLeft_) {
        pendingTopLeft_ = false;
        SyncScrollPositions();
        NotifyTopLeft();
    }
    // Only an editor the lock put aside comes back: showing one that was not shown would load
    // the current cell from an owner still in the middle of its own changes.
    if (editorAsideForLock_) {
        editorAsideForLock_ = false;
        ShowEditor();
    }
    Invalidate();
    SetLayoutLock(false);
}

void TgdBaseGrid::SetLayoutLock(bool lock) {
    if (lock)
        ++layoutLockCount_;
    else if (layoutLockCount_ > 0)
        --layoutLockCount_;
    // The scroll-bar work refused meanwhile is done as soon as the grid may paint again, so
    // its next paint already shows the bars it keeps.
    if (layoutLockCount_ > 0) return;
    if (scrollBarsPending_) UpdateScrollBars();
    if (scrollPosPending_) SyncScrollPositions();
}

void TgdBaseGrid::Invalidate() {
    if (IsPaintLocked()) return;
    TCustomGrid_gd::Invalidate();
}

void TgdBaseGrid::ScrollCellArea(int32_t dx, int32_t dy, const TGridLayout& layout) {
    // A grid that may not draw now repaints the area later instead of moving its pixels.
    if (!CanPaintNow()) {
        Invalidate();
        return;
    }
    if (ScrollWithMode(dx, dy, layout)) return;
    // A jump that leaves less than a fifth of the scrolling area on screen repaints that
    // band whole: moving the few pixels that stay is not worth a second pass.
    const int32_t w = ClientWidth(), h = ClientHeight();
    const int32_t fixedWidth = layout.Horz.FixedEnd, fixedHeight = layout.Vert.FixedEnd;
    auto fits = [](int32_t extent, int32_t d) {
        return static_cast<double>(extent) - std::abs(d) >= static_cast<double>(extent) / 5.0;
    };
    const bool rowsRepaint = dy != 0 && !fits(h - fixedHeight, dy);
    const bool colsRepaint = dx != 0 && !fits(w - fixedWidth, dx);
    if (rowsRepaint || colsRepaint) {
        // Both bands when both axes moved: pixels moved on one axis only would stand askew.
        if (rowsRepaint || dy != 0) InvalidateRect(TRect{0, fixedHeight, w, h});
        if (colsRepaint || dx != 0) InvalidateRect(TRect{fixedWidth, 0, w, h});
        return;
    }
    TCustomGrid_gd::ScrollCellArea(dx, dy, layout);
}

void TgdBaseGrid::InvalidateRow(int32_t row) {
    if (IsPaintLocked() || row < 0 || row >= RowCount()) return;
    InvalidateRange({std::max(LeftCol(), FixedCols()), row, ColCount() - 1, row});
    // The row bar and the fixed data columns stay on screen.
    if (RowBarOn() || FixedCols() > 1) InvalidateRange({0, row, FixedCols() - 1, row});
}

void TgdBaseGrid::InvalidateCol(int32_t col) {
    if (IsPaintLocked() || col < 0 || col >= ColCount()) return;
    InvalidateRange({col, std::max(TopRow(), FixedRows()), col, RowCount() - 1});
    if (HeadingOn() || FixedRows() > 1) InvalidateRange({col, 0, col, FixedRows() - 1});
}

void TgdBaseGrid::InvalidateFromDataCol(int32_t dataCol) {
    if (IsPaintLocked() || dataCol < 1 || dataCol > Cols()) return;
    int32_t col = DataToDisplayCol(dataCol);
    if (col > LeftCol()) {
        TRect r = RangeRectOf(ComputeLayout(), col, 0, col, 0, true);
        if (r.IsEmpty()) return;
        InvalidateRect(TRect{r.Left, 0, ClientWidth(), ClientHeight()});
    } else {
        Invalidate();
    }
}

void TgdBaseGrid::InvalidateFromDataRow(int32_t dataRow) {
    if (IsPaintLocked() || dataRow < 1 || dataRow > Rows()) return;
    int32_t row = DataToDisplayRow(dataRow);
    if (row > TopRow()) {
        TRect r = RangeRectOf(ComputeLayout(), 0, row, 0, row, true);
        if (r.IsEmpty()) return;
        InvalidateRect(TRect{0, r.Top, ClientWidth(), ClientHeight()});
    } else {
        Invalidate();
    }
}

bool TgdBaseGrid::InvalidateCellIfIdle(int32_t col, int32_t row) {
    if (painting_) return false;
    InvalidateCell(col, row);
    return true;
}

bool TgdBaseGrid::InvalidateRowIfIdle(int32_t row) {
    if (painting_) return false;
    InvalidateRow(row);
    return true;
}

bool TgdBaseGrid::InvalidateColIfIdle(int32_t col) {
    if (painting_) return false;
    InvalidateCol(col);
    return true;
}

void TgdBaseGrid::InvalidateFocus(int32_t col, int32_t row, bool force) {
    if (IsPaintLocked()) return;
    bool frame = FocusBorder() == TgdFocusBorder::fbSingle || FocusBorder() == TgdFocusBorder::fbDouble;
    if (!force || !frame) {
        InvalidateCell(col, row);
        return;
    }
    TRect r = RangeRectOf(ComputeLayout(), col, row, col, row, true);
    if (r.IsEmpty()) return;
    InvalidateRect(TRect{std::max(0, r.Left - 1), std::max(0, r.Top - 1), r.Right, r.Bottom});
}

}  // namespace grid
