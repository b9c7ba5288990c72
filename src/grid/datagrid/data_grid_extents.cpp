// Column widths and row heights kept in step between the base grid, which keeps one size per
// display position, and the column and row objects, which keep their current and design
// sizes by data position. Whenever the base sizes change as a whole (a new default size, the
// user's resizing, sizes read from a stream) the objects take them over; a size set through
// an object goes to its one base position. Hidden lines always show with size 0, the row bar
// and the heading row with 0 while they are switched off.
#include "grid/datagrid/data_grid.h"

#include "grid/editors/grid_adapters.h"

namespace grid {

namespace {

// Raises a re-entry guard for the duration of a scope.
class TGuard {
public:
    explicit TGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~TGuard() { flag_ = false; }
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

void TgdBaseGrid::TakeOverColWidths(int32_t& lastChanged) {
    lastChanged = 0;
    const bool design = IsReadingGrid() || constructing_;
    if (DefaultColWidth() > 0) {
        int32_t count = std::min(ColCount(), cols_.Count());
        for (int32_t i = 0; i < count; ++i) {
            int32_t w = GetColWidth(i);
            if (w < 0) {
                w = 0;
                SetColWidth(i, 0);
            }
            TgdCol* col = cols_.Col(DisplayToDataCol(i));
            if (!col || (!col->Visible() && w == 0) || col->Width() == w) continue;
            if (i > 0) lastChanged = w;
            col->TakeOverWidth(w, design);
        }
    } else {
        // A width of 0 or less would hide every column: one pixel is the least.
        SetDefaultColWidth(1);
        for (int32_t c = 1; c < cols_.Count(); ++c) cols_.Col(c)->TakeOverWidth(1, IsReadingGrid());
    }
    // A width the user gave every column is no design width.
    if (!silentResize_) designedDefaultColWidth_ = DefaultColWidth();
}

namespace {
// Holds the silent-resize flag up for as long as it lives, also when an exception leaves.
struct SilentResize {
    bool& flag;
    explicit SilentResize(bool& f) : flag(f) { flag = true; }
    ~SilentResize() { flag = false; }
};
}  // namespace

void TgdBaseGrid::SetEveryColWidthKeepingDesign(int32_t w) {
    SilentResize silent(silentResize_);
    SetDefaultColWidth(w);
}

void TgdBaseGrid::SetEveryRowHeightKeepingDesign(int32_t h) {
    SilentResize silent(silentResize_);
    SetDefaultRowHeight(h);
}

void TgdBaseGrid::TakeOverRowHeights(int32_t& lastChanged) {
    lastChanged = 0;
    // Not while the user's resize of all rows is applied: the program's heights stay.
    const bool design = !silentResize_;
    if (DefaultRowHeight() > 0) {
        int32_t count = std::min(RowCount(), rows_.Count());
        for (int32_t i = 0; i < count; ++i) {
            int32_t h = GetRowHeight(i);
            if (h < 0) {
                h = 0;
                SetRowHeight(i, 0);
            }
            int32_t dataRow = DisplayToDataRow(i);
            if (dataRow < 0 || dataRow > Rows()) continue;  // the insert row has no row object
            TgdRow* row = rows_.Row(dataRow);
            if (row ? (!row->Visible() && h == 0) || row->Height() == h : h == DefaultRowHeight()) continue;
            if (i > 0) lastChanged = h;
            rows_.EnsureRow(dataRow).TakeOverHeight(h, design);
            rows_.DropIfDefault(dataRow);
        }
    } else {
        SetDefaultRowHeight(1);
        for (int32_t r = 1; r < rows_.Count(); ++r)
            if (TgdRow* row = rows_.Row(r)) {
                row->TakeOverHeight(1, IsReadingGrid());
                rows_.DropIfDefault(r);
            }
    }
    if (!silentResize_) designedDefaultRowHeight_ = DefaultRowHeight();
}

void TgdBaseGrid::ColumnWidthsChanged() {
    if (colWidthsGuard_) return;
    {
        TGuard guard(colWidthsGuard_);
        const int32_t w = rowBarWidth_;
        int32_t lastChanged = 0;
        TakeOverColWidths(lastChanged);
        if (TgdCol* bar = cols_.Col(0)) {
            bar->TakeOverWidth(w, false);
            if (ColCount() > 0) SetColWidth(0, rowBarOn_ ? w : 0);
        }
        for (int32_t i = 1; i < ColCount(); ++i) {
            TgdCol* col = cols_.Col(DisplayToDataCol(i));
            if (col && !col->Visible() && GetColWidth(i) != 0) SetColWidth(i, 0);
        }
    }
    TCustomGrid_gd::ColumnWidthsChanged();
    ReplaceShownEditor();
    FireColResized(-1);
    if (ComboDroppedDown()) PlaceDropDown();
}

void TgdBaseGrid::RowHeightsChanged() {
    if (rowHeightsGuard_) return;
    {
        TGuard guard(rowHeightsGuard_);
        const int32_t h = headingHeight_;
        int32_t lastChanged = 0;
        TakeOverRowHeights(lastChanged);
        if (TgdRow* heading = rows_.Row(0)) {
            heading->TakeOverHeight(h, false);
            if (RowCount() > 0) SetRowHeight(0, headingOn_ ? h : 0);
        }
        for (int32_t i = 1; i < RowCount(); ++i) {
            int32_t dataRow = DisplayToDataRow(i);
            TgdRow* row = dataRow >= 0 && dataRow <= Rows() ? rows_.Row(dataRow) : nullptr;
            if (row && !row->Visible() && GetRowHeight(i) != 0) SetRowHeight(i, 0);
        }
    }
    TCustomGrid_gd::RowHeightsChanged();
    ReplaceShownEditor();
    FireRowResized(-1);
    if (ComboDroppedDown()) PlaceDropDown();
}

void TgdBaseGrid::SetDisplayColWidth(int32_t displayCol, int32_t width) {
    if (displayCol < 0 || displayCol >= ColCount()) return;
    {
        TGuard guard(colWidthsGuard_);
        SetColWidth(displayCol, width);
    }
    ColumnWidthChanged(displayCol);
}

void TgdBaseGrid::SetDisplayRowHeight(int32_t displayRow, int32_t height) {
    if (displayRow < 0 || displayRow >= RowCount()) return;
    {
        TGuard guard(rowHeightsGuard_);
        SetRowHeight(displayRow, height);
    }
    DisplayRowHeightChanged(displayRow);
}

void TgdBaseGrid::ColumnWidthChanged(int32_t displayCol) {
    TgdCol* col = cols_.Col(DisplayToDataCol(displayCol));
    if (displayCol > 0 && col && !col->Visible() && GetColWidth(displayCol) != 0) {
        TGuard guard(colWidthsGuard_);
        SetColWidth(displayCol, 0);
    }
    SyncScrollRanges();
    ReplaceShownEditor();
    if (ComboDroppedDown()) PlaceDropDown();
}

void TgdBaseGrid::DisplayRowHeightChanged(int32_t displayRow) {
    int32_t dataRow = DisplayToDataRow(displayRow);
    TgdRow* row = displayRow > 0 && dataRow > 0 && dataRow <= Rows() ? rows_.Row(dataRow) : nullptr;
    if (row && !row->Visible() && GetRowHeight(displayRow) != 0) {
        TGuard guard(rowHeightsGuard_);
        SetRowHeight(displayRow, 0);
    }
    SyncScrollRanges();
    ReplaceShownEditor();
    if (ComboDroppedDown()) PlaceDropDown();
}

void TgdBaseGrid::ReplaceShownEditor() {
    if (!editorShown_ || editorSuppressed_ || !currentEditControl_) return;
    if (CurrentCellInView()) {
        PlaceEditor(*currentEditControl_);
        return;
    }
    TgdGridControl& w = currentEditControl_->Control();
    currentEditControl_->SetBounds(-w.Width(), -w.Height(), w.Width(), w.Height());
}

void TgdBaseGrid::FireColResized(int32_t) {
    // The event names no column: -1 means the widths changed.
    if (!constructing_ && !silentResize_ && !holdColResized_) DoColResized(-1);
    SyncScrollRanges();
}

void TgdBaseGrid::FireRowResized(int32_t) {
    if (!constructing_ && !silentResize_ && !holdRowResized_) DoRowResized(-1);
    SyncScrollRanges();
}

void TgdBaseGrid::AnnounceResizeOnceAfter(bool& hold, void (TgdBaseGrid::*fire)(int32_t),
                                          const std::function<void()>& step) {
    if (hold) {  // an outer step announces
        step();
        return;
    }
    hold = true;
    try {
        step();
    } catch (...) {
        hold = false;
        (this->*fire)(-1);
        throw;
    }
    hold = false;
    (this->*fire)(-1);
}

}  // namespace grid
