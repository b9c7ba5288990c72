// Deleting data rows and columns, by range or by selection. Every numbering is kept in step
// at once: the data and display positions, the row heights and column widths, the selection,
// the row and column objects, the changed-row marks, the sparse cell settings and the 2-D
// store. A deletion moves all the lines that go behind the others in one pass over each of
// them and then cuts the count, so deleting many scattered rows costs one pass, not one pass
// per row; the passes work from the sorted list of the lines that go, so no table as long as
// the grid is made.
#include <algorithm>

#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

namespace {
// Marks a deletion as running for its whole length, also when a handler throws.
class TDeletingLines {
public:
    explicit TDeletingLines(int32_t& count) : count_(count) { ++count_; }
    ~TDeletingLines() { --count_; }
    TDeletingLines(const TDeletingLines&) = delete;
    TDeletingLines& operator=(const TDeletingLines&) = delete;

private:
    int32_t& count_;
};

// A line's new data position once the lines gone (ascending, distinct) are deleted and the
// others close up: -1 for a gone line and for one outside 0..count-1.
std::function<int32_t(int32_t)> ClosingUp(const std::vector<int32_t>& gone, int32_t count) {
    return [&gone, count](int32_t v) {
        if (v < 0 || v >= count) return -1;
        auto below = std::lower_bound(gone.begin(), gone.end(), v);
        if (below != gone.end() && *below == v) return -1;
        return v - static_cast<int32_t>(below - gone.begin());
    };
}

// A span low..high of display positions loses the positions that go (from the far end in);
// false when nothing of it is left.
bool ShrinkSpan(std::vector<int32_t> gone, int32_t& low, int32_t& high) {
    std::sort(gone.rbegin(), gone.rend());
    for (int32_t d : gone) {
        if (d > high) continue;
        if (d < low) --low;
        --high;
    }
    return high >= low;
}

std::vector<int32_t> SortedUnique(std::vector<int32_t> v, int32_t low, int32_t high) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](int32_t x) { return x < low || x > high; }), v.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}
}  // namespace

void TgdBaseGrid::DeleteRows(int32_t first, int32_t last) {
    if (first > Rows() || last < 1) return;
    first = std::max(first, 1);
    last = std::min(last, Rows());
    if (last < first) return;
    std::vector<int32_t> rows;
    for (int32_t r = first; r <= last; ++r) rows.push_back(r);
    DeleteRowSet(rows);
}

void TgdBaseGrid::DeleteSelectedRows() {
    std::vector<int32_t> rows;
    for (int32_t d = 1; d < RowCount(); ++d)
        if (rowSel_.IsSelected(d) && !IsInsertRow(d)) rows.push_back(DisplayToDataRow(d));
    DeleteRowSet(rows);
}

void TgdBaseGrid::DeleteRowSet(const std::vector<int32_t>& dataRows) {
    std::vector<int32_t> rows = SortedUnique(dataRows, 1, Rows());
    if (rows.empty()) return;
    int32_t curData = CurrentDataRow();
    bool currentGone = std::binary_search(rows.begin(), rows.end(), curData);
    if (currentGone && !CanMoveTo(CurrentDataCol(), 0, false)) return;
    TDeletingLines deleting(deletingLines_);
    HideEditorIfShown(true);
    // Each row is reported while its number still holds, highest first.
    if (!constructing_)
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            RowDeleted(*it, false);

    int32_t oldCount = RowCount();
    int32_t curDisplay = Row(), goneAbove = 0;
    for (int32_t r : rows)
        if (DataToDisplayRow(r) < curDisplay) ++goneAbove;
    const auto newRow = ClosingUp(rows, oldCount);
    MoveRowsBehind(rows);
    int32_t keptCurrent = currentGone ? -1 : rowMap_.DataToDisplay(newRow(curData));
    // The current cell stands on a kept row while the count is cut.
    current_.Row = std::min(current_.Row, oldCount - 1 - static_cast<int32_t>(rows.size()));
    anchor_ = current_;

    // The last row going takes the base grid's fixed row with it, which puts the current cell
    // and the left column back to the first column: both stay as they were.
    const int32_t col = Col(), anchorCol = anchor_.Col, left = LeftCol();
    SetRowCount(oldCount - static_cast<int32_t>(rows.size()));
    if (Col() != col && col < ColCount()) {
        current_.Col = col;
        anchor_.Col = std::min(anchorCol, ColCount() - 1);
    }
    RebuildVisibleRows();
    rowSel_.SetSize(RowCount());
    if (rowSel_.Count() == 0 && status_ == 2) status_ = 0;

    FinishDelete(true, currentGone ? -1 : keptCurrent, curDisplay - goneAbove, left);
}

void TgdBaseGrid::MoveRowsBehind(const std::vector<int32_t>& rows) {
    if (rows.empty()) return;
    const int32_t oldCount = RowCount();
    // The cell range loses the rows that go; an empty one is dropped.
    if (status_ == 3) {
        std::vector<int32_t> displays;
        for (int32_t r : rows) displays.push_back(DataToDisplayRow(r));
        const TCellRange_gd before = range_;
        if (!ShrinkSpan(displays, range_.Top, range_.Bottom))
            DropSelection(4);
        else if (!(range_ == before) && OnSelectChanged)
            pendingSelect_[stRange] = true;
    }
    const auto newRow = ClosingUp(rows, oldCount);
    const std::vector<int32_t> goneDisplays = rowMap_.MoveDataToEnd(rows);
    rowHeights_.MoveToEnd(goneDisplays);
    rowSel_.SetSize(oldCount);
    rowSel_.MoveToEnd(goneDisplays);
    // The rows that go leave the selection, which ends when none is left.
    const int32_t firstGone = oldCount - static_cast<int32_t>(rows.size());
    if (rowSel_.Count() > 0 && rowSel_.CountIn(firstGone, oldCount - 1) > 0) {
        rowSel_.Deselect(firstGone, oldCount - 1);
        if (OnSelectChanged) pendingSelect_[stRows] = true;
        if (rowSel_.Count() == 0 && status_ == 2) status_ = 0;
    }
    rows_.MoveToEnd(rows);
    if (!changedRows_.empty()) {
        changedRows_.resize(static_cast<size_t>(oldCount), false);
        MoveItemsToEnd(changedRows_, rows);
    }
    // The store drops the gone rows at once (cutting the count would drop them from the end).
    if (store_) store_->RemoveRows(rows, oldCount);
    cellProps_.Renumber({}, newRow);
    RenumberCellObjects({}, newRow);
}

void TgdBaseGrid::MoveColsBehind(const std::vector<int32_t>& cols) {
    if (cols.empty()) return;
    const int32_t oldCount = ColCount();
    if (status_ == 3) {
        std::vector<int32_t> displays;
        for (int32_t c : cols) displays.push_back(DataToDisplayCol(c));
        const TCellRange_gd before = range_;
        if (!ShrinkSpan(displays, range_.Left, range_.Right))
            DropSelection(4);
        else if (!(range_ == before) && OnSelectChanged)
            pendingSelect_[stRange] = true;
    }
    const auto newCol = ClosingUp(cols, oldCount);
    const std::vector<int32_t> goneDisplays = colMap_.MoveDataToEnd(cols);
    colWidths_.MoveToEnd(goneDisplays);
    tabStops_.MoveToEnd(goneDisplays);
    colSel_.SetSize(oldCount);
    colSel_.MoveToEnd(goneDisplays);
    const int32_t firstGone = oldCount - static_cast<int32_t>(cols.size());
    if (colSel_.Count() > 0 && colSel_.CountIn(firstGone, oldCount - 1) > 0) {
        colSel_.Deselect(firstGone, oldCount - 1);
        if (OnSelectChanged) pendingSelect_[stCols] = true;
        if (colSel_.Count() == 0 && status_ == 1) status_ = 0;
    }
    cols_.MoveToEnd(cols);
    cellProps_.Renumber(newCol, {});
    RenumberCellObjects(newCol, {});
}

void TgdBaseGrid::FinishDelete(bool rows, int32_t keptCurrent, int32_t wanted, int32_t otherFirst) {
    int32_t count = rows ? RowCount() : ColCount(), fixed = rows ? FixedRows() : FixedCols();
    int32_t target = keptCurrent;
    if (target < 0) {
        // The current line went: the first line at its place that may hold the current cell,
        // else the one before; with only read-only lines left, the nearest shown one.
        int32_t want = std::clamp(wanted, fixed, std::max(fixed, count - 1));
        auto next = [&](int32_t from, int step, bool skipReadOnly) {
            return rows ? NextCurrentRow(from, step, skipReadOnly) : NextCurrentCol(from, step, skipReadOnly);
        };
        const bool skip = SkipReadOnly();
        target = next(want - 1, 1, skip);
        if (target < 0) target = next(want + 1, -1, skip);
        if (target < 0) target = next(want - 1, 1, false);
        if (target < 0) target = next(want + 1, -1, false);
        if (target < 0) target = std::min(want, count - 1);
        // The blank insert row does not take the place of a deleted current row: the nearest
        // row above that may hold the cell does.
        if (rows && IsInsertRow(target)) {
            const int32_t above = next(target, -1, skip);
            if (above >= 1)
                target = above;
            else if (target - 1 >= fixed && target - 1 >= 1)
                --target;
        }
    }
    if (target >= 1 && target < count) {
        SetCurrentCell(rows ? Col() : target, rows ? target : Row(), true, true);
        editValueHeld_ = false;
        editorCell_ = {-1, -1};
    }
    // The lines of the other kind are all still there: the view along them stays.
    SetTopLeft(rows ? otherFirst : LeftCol(), rows ? TopRow() : otherFirst);
    Invalidate();
    FireCellChangeEvents();
    ShowEditor();
    // A list of single rows selects the row that became current.
    ApplyListBoxRule(true);
    FireSelectChanged(false);
    NotifyGridStatus();
}

void TgdBaseGrid::RebuildVisibleRows() {
    if (!visibleRows_.Materialized()) return;
    TgdSortIntList shown;
    for (int32_t d = 1; d < RowCount(); ++d)
        if (RowVisible(DisplayToDataRow(d))) shown.Add(d);
    visibleRows_.Assign(shown);
}

void TgdBaseGrid::RebuildVisibleCols() {
    if (!visibleCols_.Materialized()) return;
    TgdSortIntList shown;
    for (int32_t d = 1; d < ColCount(); ++d) {
        TgdCol* c = ColObject(DisplayToDataCol(d));
        if (c && c->Visible()) shown.Add(d);
    }
    visibleCols_.Assign(shown);
}

void TgdBaseGrid::DeleteCols(int32_t first, int32_t last) {
    if (first > Cols() || last < 1) return;
    first = std::max(first, 1);
    last = std::min(last, Cols());
    if (last < first) return;
    std::vector<int32_t> cols;
    for (int32_t c = first; c <= last; ++c) cols.push_back(c);
    DeleteColSet(cols);
}

void TgdBaseGrid::DeleteSelectedCols() {
    std::vector<int32_t> cols;
    for (int32_t d = 1; d < ColCount(); ++d)
        if (colSel_.IsSelected(d)) cols.push_back(DisplayToDataCol(d));
    DeleteColSet(cols);
}

void TgdBaseGrid::DeleteColSet(const std::vector<int32_t>& dataCols) {
    std::vector<int32_t> cols = SortedUnique(dataCols, 1, Cols());
    if (cols.empty()) return;
    int32_t curData = CurrentDataCol();
    bool currentGone = std::binary_search(cols.begin(), cols.end(), curData);
    if (currentGone && !CanMoveTo(0, CurrentDataRow(), false)) return;
    TDeletingLines deleting(deletingLines_);
    HideEditorIfShown(true);
    if (!constructing_)
        for (auto it = cols.rbegin(); it != cols.rend(); ++it)
            DoDeleteCol(*it, false);

    int32_t oldCount = ColCount();
    int32_t curDisplay = Col(), goneLeft = 0;
    for (int32_t c : cols)
        if (DataToDisplayCol(c) < curDisplay) ++goneLeft;
    // The store drops the columns in runs, from the right.
    if (store_)
        for (size_t i = cols.size(); i > 0;) {
            size_t j = i - 1;
            while (j > 0 && cols[j - 1] == cols[j] - 1) --j;
            store_->DeleteColumns(cols[j], cols[i - 1]);
            i = j;
        }

    const auto newCol = ClosingUp(cols, oldCount);
    MoveColsBehind(cols);
    int32_t keptCurrent = currentGone ? -1 : colMap_.DataToDisplay(newCol(curData));
    current_.Col = std::min(current_.Col, oldCount - 1 - static_cast<int32_t>(cols.size()));
    anchor_ = current_;

    // The store already lost these columns; the count cut must not take more.
    std::unique_ptr<Tgd2DStorage> store = std::move(store_);
    // The last column going takes the base grid's fixed column with it, which puts the current
    // cell and the top row back to the first row: both stay as they were.
    const int32_t row = Row(), anchorRow = anchor_.Row, top = TopRow();
    try {
        SetColCount(oldCount - static_cast<int32_t>(cols.size()));
    } catch (...) {
        store_ = std::move(store);
        throw;
    }
    store_ = std::move(store);
    if (Row() != row && row < RowCount()) {
        current_.Row = row;
        anchor_.Row = std::min(anchorRow, RowCount() - 1);
    }
    ApplyFixedCounts();
    RebuildVisibleCols();
    colSel_.SetSize(ColCount());
    if (colSel_.Count() == 0 && status_ == 1) status_ = 0;

    FinishDelete(false, currentGone ? -1 : keptCurrent, curDisplay - goneLeft, top);
}

}  // namespace grid

namespace grid {

void TgdBaseGrid::ResetDisplayOrder(int which, int scrollBack) {
    HideEditorIfShown(true);
    editorCell_ = {-1, -1};
    // Everything kept by display position is carried to the position equal to its data
    // position: position d takes what stood where data line d was shown.
    auto reset = [this](bool rows) {
        TgdDisplayMap& map = rows ? rowMap_ : colMap_;
        if (map.IsIdentity()) return;
        int32_t count = rows ? RowCount() : ColCount();
        std::vector<int32_t> order(static_cast<size_t>(count));
        for (int32_t d = 0; d < count; ++d) order[static_cast<size_t>(d)] = map.DataToDisplay(d);
        int32_t curData = rows ? CurrentDataRow() : CurrentDataCol();
        if (rows) {
            rowHeights_.Permute(order);
            rowSel_.SetSize(count);
            rowSel_.Permute(order);
        } else {
            colWidths_.Permute(order);
            tabStops_.Permute(order);
            colSel_.SetSize(count);
            colSel_.Permute(order);
        }
        map.Reset();
        if (rows) {
            RebuildVisibleRows();
            if (curData > 0) current_.Row = curData;
        } else {
            RebuildVisibleCols();
            if (curData > 0) current_.Col = curData;
        }
        anchor_ = current_;
    };
    if (which == 0 || which == 2) reset(false);
    if (which == 1 || which == 2) reset(true);
    int32_t left = scrollBack == 0 || scrollBack == 2 ? FixedCols() : LeftCol();
    int32_t top = scrollBack == 1 || scrollBack == 2 ? FixedRows() : TopRow();
    SetTopLeft(left, top);
    Invalidate();
    SyncScrollRanges();
    ShowEditor();
}

}  // namespace grid
