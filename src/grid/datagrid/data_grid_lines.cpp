// Columns and rows of the data grid by data position: lookups, moves between display
// positions, hiding and showing, widths and heights, and sparse row settings.
#include "framework/core/pascal.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

TgdCol* TgdBaseGrid::GetCol(const Variant& index) {
    switch (index.VarType()) {
        case TVarType::varInteger:
        case TVarType::varInt64: {
            int32_t i = index.AsInteger();
            if (!CheckIndex(1, i, Cols(), 1)) return nullptr;
            return cols_.Col(i);
        }
        case TVarType::varString: {
            std::string name = index.AsString();
            if (TgdCol* c = cols_.ColByFieldName(name)) return c;
            RaiseError("Unknown field name '" + name + "'");
        }
        default:
            return nullptr;
    }
}

void TgdBaseGrid::InvalidateDataCol(int32_t dataCol) {
    int32_t d = DataToDisplayCol(dataCol);
    InvalidateRange({d, 0, d, RowCount() - 1});
}

void TgdBaseGrid::InvalidateDataRow(int32_t dataRow) {
    int32_t d = DataToDisplayRow(dataRow);
    InvalidateRange({0, d, ColCount() - 1, d});
}

void TgdBaseGrid::ColSettingsChanged(int32_t dataCol, bool headingOnly) {
    if (headingOnly) {
        InvalidateCell(DataToDisplayCol(dataCol), 0);
        return;
    }
    InvalidateDataCol(dataCol);
    // The column's font may have changed: kept cell copies follow the font each cell shows.
    RefreshCellFontCopies();
}

void TgdBaseGrid::RowChanged(int32_t dataRow) {
    InvalidateDataRow(dataRow);
    RefreshCellFontCopies();
    if (dataRow == CurrentDataRow()) CurrentSettingsChanged();
}

void TgdBaseGrid::MoveColTo(int32_t dataCol, int32_t to) {
    // Only data columns move: a number outside them has display position 0, the row bar.
    if (dataCol <= 0 || dataCol > Cols()) return;
    int32_t from = DataToDisplayCol(dataCol);
    if (to == from || to <= 0 || to > Cols()) return;
    // The column's selection goes with it, as in a block move.
    colSel_.SetSize(ColCount());
    MoveOneCol(from, to);
    DoColMoved(to, 1, false);
    Invalidate();
    SyncScrollRanges();
}

void TgdBaseGrid::MoveRowTo(int32_t dataRow, int32_t to) {
    // Only data rows move: a number outside them has display position 0, the heading row.
    if (dataRow <= 0 || dataRow > Rows()) return;
    int32_t from = DataToDisplayRow(dataRow);
    if (to == from || to <= 0 || to > Rows()) return;
    rowSel_.SetSize(RowCount());
    MoveOneRow(from, to);
    DoRowMoved(to, 1, false);
    Invalidate();
    SyncScrollRanges();
}

bool TgdBaseGrid::LineMayHide(bool row, int32_t index) {
    // The current cell is about to leave the line: its edit ends first (the row's edit too for
    // a row), and a refused end keeps the line shown.
    if (row) return index != CurrentDataRow() || CanMoveTo(CurrentDataCol(), 0, false);
    return index != CurrentDataCol() || CanMoveTo(0, CurrentDataRow(), false);
}

void TgdBaseGrid::ColVisibilityChanged(int32_t dataCol, bool visible) {
    if (dataCol == 0) {
        SetRowBarOn(visible);
        return;
    }
    int32_t d = DataToDisplayCol(dataCol);
    if (d > 0) {
        if (visible)
            visibleCols_.Add(d);
        else
            visibleCols_.Remove(d);
    }
    SetColWidth(d, visible ? cols_.Col(dataCol)->Width() : 0);
    // A hidden column leaves the selection, so that nothing done to the selected columns
    // reaches it unseen.
    if (!visible && d > 0 && colSel_.IsSelected(d)) SelectColRange(d, d, false);
    if (!visible && status_ == 3) {
        RangeLineHidden(false, d);
        FireSelectChanged(false);
        NotifyGridStatus();
    }
    if (!visible && d == Col()) {
        // The current cell leaves a hidden column for the nearest visible one.
        for (int32_t step = 1; step < ColCount(); ++step) {
            for (int32_t c : {d + step, d - step})
                if (c >= FirstCurrentColLimit() && c < ColCount() && GetColWidth(c) > 0) {
                    // Settings being read move the cell quietly; otherwise it moves as a move
                    // does, with its editor and events.
                    if (constructing_ || IsReadingGrid())
                        SetCurrentCell(c, Row(), true, true);
                    else
                        RecheckCurrentAt(c, Row());
                    SyncScrollRanges();
                    return;
                }
        }
        // No other column to go to: the editor leaves the column that went out of sight.
        if (editorShown_) ShowEditor();
    }
    // A column shown again while the current cell stands on a hidden one takes it there.
    if (visible && d > 0 && Col() > 0 && Col() < ColCount() && !constructing_ && !IsReadingGrid() &&
        !ColObject(DisplayToDataCol(Col()))->Visible())
        RecheckCurrentCol(Col());
    SyncScrollRanges();
}

void TgdBaseGrid::RowVisibilityChanged(int32_t dataRow, bool visible) {
    if (dataRow == 0) {
        SetHeadingOn(visible);
        return;
    }
    int32_t d = DataToDisplayRow(dataRow);
    if (d > 0) {
        if (visible)
            visibleRows_.Add(d);
        else
            visibleRows_.Remove(d);
    }
    TgdRow* r = rows_.Row(dataRow);
    SetRowHeight(d, visible ? (r ? r->Height() : DefaultRowHeight()) : 0);
    if (!visible && d > 0 && rowSel_.IsSelected(d)) SelectRowRange(d, d, false, false);
    if (!visible && status_ == 3) {
        RangeLineHidden(true, d);
        FireSelectChanged(false);
        NotifyGridStatus();
    }
    if (!visible && d == Row()) {
        // The current cell leaves a hidden row for the nearest shown data row.
        for (int32_t step = 1; step < RowCount(); ++step) {
            for (int32_t row : {d + step, d - step})
                if (row >= 1 && row < RowCount() && !IsInsertRow(row) && GetRowHeight(row) > 0) {
                    if (constructing_ || IsReadingGrid())
                        SetCurrentCell(Col(), row, true, true);
                    else
                        RecheckCurrentAt(Col(), row);
                    SyncScrollRanges();
                    return;
                }
        }
        // No other row to go to: the editor leaves the row that went out of sight.
        if (editorShown_) ShowEditor();
    }
    // A row shown again while the current cell stands on a hidden one takes it there.
    if (visible && d > 0 && Row() > 0 && Row() <= Rows() && !constructing_ && !IsReadingGrid() &&
        !RowVisible(DisplayToDataRow(Row())))
        RecheckCurrentRow(Row());
    SyncScrollRanges();
}

void TgdBaseGrid::ColWidthChanged(int32_t dataCol) {
    TgdCol* c = cols_.Col(dataCol);
    if (dataCol == 0) {
        rowBarWidth_ = c->Width();
        SetDisplayColWidth(0, rowBarOn_ ? c->Width() : 0);
    } else {
        SetDisplayColWidth(DataToDisplayCol(dataCol), c->Visible() ? c->Width() : 0);
    }
    FireColResized(dataCol);
}

void TgdBaseGrid::RowHeightChanged(int32_t dataRow) {
    TgdRow* r = rows_.Row(dataRow);
    if (dataRow == 0) {
        headingHeight_ = r->Height();
        SetDisplayRowHeight(0, headingOn_ ? r->Height() : 0);
    } else {
        SetDisplayRowHeight(DataToDisplayRow(dataRow), r->Visible() ? r->Height() : 0);
    }
    FireRowResized(dataRow);
}

// ---- row settings: the object exists only while a setting differs ----

fw::TColor TgdBaseGrid::RowColor(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return clNone;
    TgdRow* r = rows_.Row(dataRow);
    return r ? r->Settings().Color : clNone;
}

void TgdBaseGrid::SetRowColor(int32_t dataRow, fw::TColor c) {
    ChangeRow(dataRow, c == clNone, [c](TgdRow& r) { r.SetColor(c); });
}

bool TgdBaseGrid::RowReadOnly(int32_t dataRow) const {
    TgdRow* r = rows_.Row(dataRow);
    return r && dataRow >= 1 && r->Settings().ReadOnly;
}

void TgdBaseGrid::SetRowReadOnly(int32_t dataRow, bool v) {
    ChangeRow(dataRow, !v, [v](TgdRow& r) { r.SetReadOnly(v); });
}

bool TgdBaseGrid::RowVisible(int32_t dataRow) const {
    TgdRow* r = rows_.Row(dataRow);
    return !r || r->Visible();
}

void TgdBaseGrid::SetRowVisible(int32_t dataRow, bool v) {
    ChangeRow(dataRow, v, [v](TgdRow& r) { r.SetVisible(v); });
}

int32_t TgdBaseGrid::RowHeight(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return DefaultRowHeight();
    TgdRow* r = rows_.Row(dataRow);
    return r ? r->Height() : DefaultRowHeight();
}

void TgdBaseGrid::SetRowHeightOf(int32_t dataRow, int32_t h) {
    ChangeRow(dataRow, h == DefaultRowHeight(), [h](TgdRow& r) { r.SetHeight(h); });
}

}  // namespace grid
