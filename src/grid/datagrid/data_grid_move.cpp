// Moving the selected columns or rows to another display position as one block (the drop of
// a drag-move): every selected line is brought next to the target one move at a time, each
// move carrying the display maps, the visible list, the widths or heights, the selection bit
// and the current cell with it. Also the feedback drawn while such a move or a resize is
// dragged.
#include <algorithm>
#include <functional>

#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

namespace {

struct Axis {
    std::function<void(int32_t, int32_t)> moveOne;
    std::function<int32_t(int32_t)> displayOf;  // data -> display
    std::function<int32_t(int32_t)> dataOf;     // display -> data
    const TgdSelection& selection;
};

// Gathers the selected lines at target; returns the first position of the block.
int32_t GatherBlock(const Axis& a, int32_t origin, int32_t target) {
    std::vector<int32_t> before, rest;  // data positions
    bool leftward = target < origin;
    for (int32_t p = 1; p < a.selection.Size(); ++p) {
        if (!a.selection.IsSelected(p)) continue;
        bool outside = leftward ? p < target : p > target;
        (outside ? before : rest).push_back(a.dataOf(p));
    }
    int32_t k = static_cast<int32_t>(before.size()), count = k + static_cast<int32_t>(rest.size());
    if (leftward) {
        // The selected lines left of the target close up to it, nearest first; the others
        // follow from the target on, leftmost first.
        std::reverse(before.begin(), before.end());
        for (int32_t i = 0; i < k; ++i) a.moveOne(a.displayOf(before[static_cast<size_t>(i)]), target - 1 - i);
        for (size_t i = 0; i < rest.size(); ++i) a.moveOne(a.displayOf(rest[i]), target + static_cast<int32_t>(i));
        return target - k;
    }
    for (int32_t i = 0; i < k; ++i) a.moveOne(a.displayOf(before[static_cast<size_t>(i)]), target + 1 + i);
    std::reverse(rest.begin(), rest.end());
    for (size_t i = 0; i < rest.size(); ++i) a.moveOne(a.displayOf(rest[i]), target - static_cast<int32_t>(i));
    return target + k - count + 1;
}

}  // namespace

void TgdBaseGrid::MoveOneCol(int32_t from, int32_t to) {
    if (from == to) return;
    colMap_.Move(from, to);
    visibleCols_.MovePosition(from, to);
    colSel_.Move(from, to);
    MoveColumn(from, to);
}

void TgdBaseGrid::MoveOneRow(int32_t from, int32_t to) {
    if (from == to) return;
    rowMap_.Move(from, to);
    visibleRows_.MovePosition(from, to);
    rowSel_.Move(from, to);
    MoveRow(from, to);
}

void TgdBaseGrid::MoveSelectedCols(int32_t origin, int32_t target) {
    if (origin == target || origin < 1 || target < 1 || origin > Cols() || target > Cols()) return;
    colSel_.SetSize(ColCount());
    int32_t first = target, count = 1;
    if (colSel_.Count() == 0) {
        MoveOneCol(origin, target);
    } else {
        count = colSel_.Count();
        Axis a{[this](int32_t f, int32_t t) { MoveOneCol(f, t); }, [this](int32_t d) { return DataToDisplayCol(d); },
               [this](int32_t p) { return DisplayToDataCol(p); }, colSel_};
        first = GatherBlock(a, origin, target);
    }
    if (!constructing_) DoColMoved(first, count, true);
    Invalidate();
    SyncScrollRanges();
    FireCellChangeEvents();
}

void TgdBaseGrid::MoveSelectedRows(int32_t origin, int32_t target) {
    if (origin == target || origin < 1 || target < 1 || origin > RowCount() - 1 || target > RowCount() - 1) return;
    rowSel_.SetSize(RowCount());
    // The blank insert row never moves.
    if (insertRowCount_ > 0 && rowSel_.IsSelected(RowCount() - 1)) rowSel_.Deselect(RowCount() - 1, RowCount() - 1);
    int32_t last = Rows();
    if (origin > last || target > last) return;
    int32_t first = target, count = 1;
    if (rowSel_.Count() == 0) {
        MoveOneRow(origin, target);
    } else {
        count = rowSel_.Count();
        Axis a{[this](int32_t f, int32_t t) { MoveOneRow(f, t); }, [this](int32_t d) { return DataToDisplayRow(d); },
               [this](int32_t p) { return DisplayToDataRow(p); }, rowSel_};
        first = GatherBlock(a, origin, target);
    }
    if (!constructing_) DoRowMoved(first, count, true);
    Invalidate();
    SyncScrollRanges();
    FireCellChangeEvents();
}

TRect TgdBaseGrid::MoveMarkerRect() const {
    if (!moveLineShown_ || (mouseStatus_ != msMoveRows && mouseStatus_ != msMoveCols)) return {};
    const bool rows = mouseStatus_ == msMoveRows;
    const TGridLayout l = ComputeLayout();
    const TAxisLayout& along = rows ? l.Vert : l.Horz;
    const TAxisLayout& across = rows ? l.Horz : l.Vert;
    const int32_t target = moveTo_, origin = moveFrom_;
    // Only over a scrolling line on screen: never over the fixed lines.
    const int32_t lastShown = along.CellFromPoint(std::min(along.GridEnd, along.ClientExtent) - 1);
    if (target < (rows ? TopRow() : LeftCol()) || target > lastShown) return {};
    // A target inside the moved block (every shown line from the origin to it selected) has
    // nowhere to put the block.
    const TgdSelection& sel = rows ? rowSel_ : colSel_;
    bool inside = true;
    for (int32_t p = std::min(origin, target); p <= std::max(origin, target) && inside; ++p)
        if (along.ExtentOf(p) > 0 && !(p < sel.Size() && sel.IsSelected(p))) inside = false;
    if (inside) return {};
    const int32_t start = along.StartPixel(target) + (target > origin ? along.ExtentOf(target) : 0);
    // Up to the window's edge while lines continue past it, else to the end of the last line.
    const int32_t end = std::min(across.GridEnd, across.ClientExtent);
    if (rows) {
        if (start + 1 > along.ClientExtent) return {};
        return TRect{0, start, end, start + 2};
    }
    if (start + 2 > along.ClientExtent) return {};
    return TRect{start, 0, start + 2, end};
}

void TgdBaseGrid::DrawDragFeedback(TCanvas& c) {
    if (sizingLineShown_ && mouseStatus_ >= msResizeRow && mouseStatus_ <= msResizeRowBar) {
        const TGridLayout l = ComputeLayout();
        const bool rows = mouseStatus_ == msResizeRow || mouseStatus_ == msResizeHeading;
        c.InvertRect(rows ? TRect{0, sizingLinePos_, l.Horz.GridEnd, sizingLinePos_ + 1}
                          : TRect{sizingLinePos_, 0, sizingLinePos_ + 1, l.Vert.GridEnd});
    }
    const TRect marker = MoveMarkerRect();
    if (!marker.IsEmpty()) c.InvertRect(marker);
}

}  // namespace grid
