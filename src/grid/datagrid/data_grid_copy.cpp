// Copying one grid into another: the published settings, the columns with their display
// order and widths, the rows with their objects, moves and changed marks, the cell settings,
// the selections and the stored data; and resetting parts of a grid to a new grid's settings.
#include "framework/core/pascal.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::Assign(const TPersistent& source) {
    const auto* grid = dynamic_cast<const TgdBaseGrid*>(&source);
    if (!grid) RaiseError("Cannot assign " + source.ClassName() + " to " + ClassName());
    AssignGrid(*grid, AllPropKinds, true);
}

void TgdBaseGrid::CopyProperties(const TgdBaseGrid& source, const std::string& excluded) {
    std::string names = "Height;Left;Name;Top;Width;Visible;DefaultColWidth;DefaultRowHeight;Datasource;"
                        "ColProperties;RowProperties;CellProperties";
    if (IsDropDownListGrid()) names += ";RowSelectMode;GridMode";
    if (!excluded.empty()) names += ";" + excluded;
    ::grid::CopyProperties(*this, source, names);
    const std::string lower = LowerCase(excluded);
    if (source.DefaultColWidth() != DefaultColWidth() && lower.find("defaultcolwidth") == std::string::npos)
        SetDefaultColWidth(source.DefaultColWidth());
    if (source.DefaultRowHeight() != DefaultRowHeight() && lower.find("defaultrowheight") == std::string::npos)
        SetDefaultRowHeight(source.DefaultRowHeight());
}

void TgdBaseGrid::AssignGrid(const TgdBaseGrid& source, TgdPropKinds kinds, bool copyData) {
    if (&source == this) return;
    const bool cols = kinds.Contains(TgdPropKind::pkCols), rows = kinds.Contains(TgdPropKind::pkRows);
    const bool cells = kinds.Contains(TgdPropKind::pkCells);
    SetPaintLock(true);
    copying_ = true;
    try {
        if (kinds.Contains(TgdPropKind::pkGrid)) {
            std::string excluded;
            if (!cols) excluded += "Cols;DefaultColWidth;";
            if (!rows) excluded += "Rows;DefaultRowHeight;";
            if (!fieldState_) excluded += "FieldState;";
            // The stored data comes with the data, not with the settings.
            excluded += "StoreData";
            CopyProperties(source, excluded);
        }
        if (cols) {
            SetCols(source.Cols());
            if (source.DefaultColWidth() != DefaultColWidth()) SetDefaultColWidth(source.DefaultColWidth());
            for (int32_t c = 1; c <= Cols(); ++c) ColObject(c)->CopyProperties(*source.ColObject(c));
            // The source's display order, then every column's width where it is shown.
            if (source.Cols() == Cols())
                for (int32_t d = 1; d <= Cols(); ++d) MoveColTo(source.DisplayToDataCol(d), d);
            RebuildVisibleCols();
            for (int32_t c = 1; c <= Cols(); ++c) {
                TgdCol* col = ColObject(c);
                SetDisplayColWidth(DataToDisplayCol(c), col->Visible() ? col->Width() : 0);
            }
            InvalidateRow(0);
        }
        if (rows) {
            SetRows(source.Rows());
            if (source.DefaultRowHeight() != DefaultRowHeight()) SetDefaultRowHeight(source.DefaultRowHeight());
            for (int32_t r = 1; r <= Rows(); ++r) {
                if (const TgdRow* from = source.RowObject(r)) {
                    rows_.EnsureRow(r).CopyProperties(*from);
                } else if (TgdRow* own = rows_.Row(r)) {
                    // No object in the source: this row goes back to the defaults.
                    TgdRow defaults(*this, r, DefaultRowHeight());
                    own->CopyProperties(defaults);
                }
                rows_.DropIfDefault(r);
            }
            if (source.Rows() == Rows())
                for (int32_t d = 1; d <= Rows(); ++d) MoveRowTo(source.DisplayToDataRow(d), d);
            RebuildVisibleRows();
            changedRows_ = source.changedRows_;
        }
        if (cells) {
            if (source.Cols() > Cols()) SetCols(source.Cols());
            if (source.Rows() > Rows()) SetRows(source.Rows());
            std::vector<TgdDateTimeDefComponent*> before = CellDateTimeDefs();
            cellProps_.Clear();
            CellSettingsReplaced(before);
            // Each cell takes the source cell's settings with a font and combo settings of its
            // own, alike in look and content: the source's objects stay the source's.
            for (const TgdCellElement* e : source.CellProps().Elements()) {
                TgdSettings s = e->Settings;
                if (!s.ParentFont && s.OwnFont) s.OwnFont = SharedCellFont(*s.OwnFont);
                cellProps_.Change(e->DataCol, e->DataRow, [&s](TgdSettings& t) { t = s; });
                auto combo = source.cellCombos_.find({e->DataCol, e->DataRow});
                if (!s.ParentCombo && combo != source.cellCombos_.end())
                    CellCombo(e->DataCol, e->DataRow)->Assign(*combo->second);
            }
            CellSettingsReplaced({});
        }
        if (!IsDropDownListGrid()) {
            if (cols && source.ColCount() == ColCount()) colSel_.Assign(source.colSel_);
            if (rows && source.RowCount() == RowCount()) rowSel_.Assign(source.rowSel_);
            if (cells) range_ = source.range_;
            status_ = range_.Left >= 0 ? 3 : rowSel_.Count() > 0 ? 2 : colSel_.Count() > 0 ? 1 : 0;
        }
        // Without the source's data, the values kept must suit the settings just copied.
        if (copyData)
            CopyData(source);
        else
            ValidateStoredData(0, 0);
    } catch (...) {
        copying_ = false;
        SetPaintLock(false);
        throw;
    }
    copying_ = false;
    SetPaintLock(false);
    SyncScrollRanges();
    SetTopLeft(LeftCol(), TopRow());
    NotifyGridStatus();
    RefreshEditor(true);
}

void TgdBaseGrid::CopyData(const TgdBaseGrid& source) {
    SetStoreData(source.StoreData());
    if (!StoreData()) return;
    imageListIds_.Assign(source.imageListIds_);
    store_->Assign(*source.store_);
}

void TgdBaseGrid::AssignData(const TgdBaseGrid& source) {
    if (&source == this) return;
    CopyData(source);
    Invalidate();
}

void TgdBaseGrid::ResetProperties(TgdPropKinds kinds) {
    // A new grid of the same kind holds every setting at its default.
    TgdCustomGrid fresh(nullptr);
    fresh.SetCols(Cols());
    fresh.SetRows(Rows());
    AssignGrid(fresh, kinds, false);
    // The grid's own combo starts again from its first settings too (a list grid has none).
    if (!IsDropDownListGrid() && combo_) combo_->Reset();
}

}  // namespace grid
