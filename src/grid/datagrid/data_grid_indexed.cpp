// The indexed settings the program's windows call by data position: the row settings kept in
// sparse row objects, the cell settings kept in the sparse cell set, row selection by data
// row, the sequence numbers that identify rows and columns across deletions, the measuring of
// a cell's text, and the check that drops stored values a changed control type cannot show.
#include <algorithm>

#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "grid/base/text_output.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

namespace {

const TgdSettings kDefaults{};

}  // namespace

// ---- rows: getters give the default for a row without an object; outside the data rows
// they raise as the setters do (and quietly give the default while errors go unreported) ----

const TgdSettings& TgdBaseGrid::RowSettings(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return kDefaults;
    TgdRow* r = rows_.Row(dataRow);
    return r ? r->Settings() : kDefaults;
}

void TgdBaseGrid::ChangeRowSettings(int32_t dataRow, const std::function<void(TgdSettings&)>& change) {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return;
    TgdSettings wanted = RowSettings(dataRow);
    change(wanted);
    if (wanted == RowSettings(dataRow)) return;
    TgdRow& r = rows_.EnsureRow(dataRow);
    change(r.Settings());
    rows_.DropIfDefault(dataRow);
    RowChanged(dataRow);
    if (dataRow == CurrentDataRow() && editorShown_) RefreshEditor(false);
}

TFont* TgdBaseGrid::RowFont(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return nullptr;
    TgdRow* r = rows_.Row(dataRow);
    return r && !r->ParentFont() ? r->Font() : nullptr;
}

bool TgdBaseGrid::RowKeepParentFontCopy(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return false;
    TgdRow* r = rows_.Row(dataRow);
    return r && r->KeepParentFontCopy();
}

void TgdBaseGrid::SetRowAlignment(int32_t dataRow, uint8_t alignment) {
    ChangeRowSettings(dataRow, [alignment](TgdSettings& s) { s.SetOldAlignment(alignment, s.Align); });
}

void TgdBaseGrid::SetRowAlign(int32_t dataRow, bool align) {
    ChangeRowSettings(dataRow, [align](TgdSettings& s) { s.SetOldAlignment(s.Alignment, align); });
}

void TgdBaseGrid::SetRowHorzAlignment(int32_t dataRow, TgdHorzAlignment a) {
    ChangeRowSettings(dataRow, [a](TgdSettings& s) { s.SetHorzAlignment(a); });
}

void TgdBaseGrid::SetRowVertAlignment(int32_t dataRow, TgdVertAlignment a) {
    ChangeRowSettings(dataRow, [a](TgdSettings& s) { s.VertAlignment = a; });
}

void TgdBaseGrid::SetRowIs3D(int32_t dataRow, bool v) {
    ChangeRowSettings(dataRow, [v](TgdSettings& s) { s.Is3D = v; });
}

// ---- row changed marks and resetting columns and rows by kinds ----

void TgdBaseGrid::SetRowChanged(int32_t dataRow, bool changed) {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return;
    if (static_cast<int32_t>(changedRows_.size()) <= dataRow) {
        if (!changed && dataRow != CurrentDataRow()) return;
        changedRows_.resize(static_cast<size_t>(dataRow) + 1, false);
    }
    changedRows_[static_cast<size_t>(dataRow)] = changed;
    if (!changed && dataRow == CurrentDataRow()) {
        rowChanged_ = false;
        cellEditDone_ = false;
        if (!cellEdited_) {
            rowEdited_ = false;
            if (store_) store_->ClearBuffer();
        }
    }
    InvalidateCell(0, DataToDisplayRow(dataRow));
}

void TgdBaseGrid::ResetColProps(TgdPropertyKinds kinds) {
    if (kinds == 0) return;
    if (HasKind(kinds, pkSelected) && colSel_.Count() > 0) SelectColRange(1, ColCount() - 1, false);
    const bool allWidths = ResizeCols() == TgdResizeCols::rcAll && HasKind(kinds, pkColWidth);
    const TgdPropertyKinds each = ResizeCols() == TgdResizeCols::rcAll ? kinds & ~(1u << pkColWidth) : kinds;
    for (int32_t c = 1; c <= Cols(); ++c)
        if (TgdCol* col = cols_.Col(c)) col->ResetProperties(each);
    if (allWidths) {
        // One step for every column, as a resize of all columns does; the design widths stay.
        HideEditorIfShown(true);
        SetEveryColWidthKeepingDesign(designedDefaultColWidth_);
        ShowEditor();
    }
    Invalidate();
}

void TgdBaseGrid::ResetRowProps(TgdPropertyKinds kinds) {
    if (kinds == 0) return;
    if (HasKind(kinds, pkSelected) && rowSel_.Count() > 0) SelectRowRange(1, RowCount() - 1, false, false);
    const bool allHeights = ResizeRows() == TgdResizeRows::rrAll && HasKind(kinds, pkRowHeight);
    for (int32_t r = 1; r <= Rows(); ++r) {
        if (HasKind(kinds, pkDisplayPos) && DataToDisplayRow(r) != r) SetRowDisplayRow(r, r);
        if (HasKind(kinds, pkRowChanged) && RowChangedMark(r)) SetRowChanged(r, false);
        TgdRow* row = rows_.Row(r);
        if (!row) continue;
        if (HasKind(kinds, pkVisible)) row->SetVisible(true);
        if (HasKind(kinds, pkRowHeight) && !allHeights) row->SetCurrentHeight(row->DesignHeight());
        if (HasKind(kinds, pkColor)) row->SetColor(clNone);
        if (HasKind(kinds, pkReadOnly)) row->SetReadOnly(false);
        row->Settings().Reset(kinds);
        rows_.DropIfDefault(r);
    }
    if (allHeights) {
        HideEditorIfShown(true);
        SetEveryRowHeightKeepingDesign(designedDefaultRowHeight_);
        ShowEditor();
    }
    Invalidate();
}

// ---- row selection and sequence numbers by data row ----

bool TgdBaseGrid::RowSelected(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return false;
    return RowIsSelected(dataRow);
}

bool TgdBaseGrid::RowIsSelected(int32_t dataRow) const {
    if (dataRow < 1 || dataRow > Rows()) return false;
    return rowSel_.IsSelected(DataToDisplayRow(dataRow));
}

void TgdBaseGrid::SetRowSelected(int32_t dataRow, bool selected) {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return;
    if (RowIsSelected(dataRow) == selected) return;
    int32_t displayRow = DataToDisplayRow(dataRow);
    SelectRowRange(displayRow, displayRow, false, selected);
}

int32_t TgdBaseGrid::RowSequence(int32_t dataRow) const {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return -1;
    return rows_.SequenceOf(dataRow);
}

int32_t TgdBaseGrid::RowOfSequence(int32_t sequence) const {
    // Sequence numbers ascend with the data row while rows are only added and deleted; a
    // reordering of the data rows leaves them out of order, and then only a scan finds them.
    int32_t lo = 1, hi = Rows();
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int32_t s = rows_.SequenceOf(mid);
        if (s == sequence) return mid;
        if (s < sequence)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    for (int32_t r = 1; r <= Rows(); ++r)
        if (rows_.SequenceOf(r) == sequence) return r;
    return -1;
}

int32_t TgdBaseGrid::ColOfSequence(int32_t sequence) const {
    int32_t c = cols_.FindSequence(sequence);
    return c >= 1 && c <= Cols() ? c : -1;
}

// ---- cells: getters give the default without an element, setters range-check ----

void TgdBaseGrid::SetCellAlignment(int32_t dataCol, int32_t dataRow, uint8_t alignment) {
    ChangeCell(dataCol, dataRow, [alignment](TgdSettings& s) { s.SetOldAlignment(alignment, s.Align); });
}

void TgdBaseGrid::SetCellAlign(int32_t dataCol, int32_t dataRow, bool align) {
    ChangeCell(dataCol, dataRow, [align](TgdSettings& s) { s.SetOldAlignment(s.Alignment, align); });
}

void TgdBaseGrid::SetCellHorzAlignment(int32_t dataCol, int32_t dataRow, TgdHorzAlignment a) {
    ChangeCell(dataCol, dataRow, [a](TgdSettings& s) { s.SetHorzAlignment(a); });
}

void TgdBaseGrid::SetCellVertAlignment(int32_t dataCol, int32_t dataRow, TgdVertAlignment a) {
    ChangeCell(dataCol, dataRow, [a](TgdSettings& s) { s.VertAlignment = a; });
}

void TgdBaseGrid::SetCellIs3D(int32_t dataCol, int32_t dataRow, bool v) {
    ChangeCell(dataCol, dataRow, [v](TgdSettings& s) { s.Is3D = v; });
}

void TgdBaseGrid::SetCellWordWrap(int32_t dataCol, int32_t dataRow, TgdWordWrap w) {
    ChangeCell(dataCol, dataRow, [w](TgdSettings& s) { s.WordWrap = w; });
}

void TgdBaseGrid::SetCellDropDownStyle(int32_t dataCol, int32_t dataRow, TgdDropDownStyle style) {
    ChangeCell(dataCol, dataRow, [style](TgdSettings& s) { s.DropDownStyle = style; });
    // A cell's own list takes the style too, as a column's does.
    auto it = cellCombos_.find({dataCol, dataRow});
    if (it != cellCombos_.end()) it->second->SetDropDownStyle(style);
}

void TgdBaseGrid::SetCellMaskName(int32_t dataCol, int32_t dataRow, const std::string& name) {
    ChangeCell(dataCol, dataRow, [&name](TgdSettings& s) { s.MaskName = name; });
}

void TgdBaseGrid::SetCellPictureOption(int32_t dataCol, int32_t dataRow, uint8_t option, TgdDrawOption v) {
    ChangeCell(dataCol, dataRow, [option, v](TgdSettings& s) { s.PictureOptions[option & 3] = v; });
}

void TgdBaseGrid::SetCellSpinOptions(int32_t dataCol, int32_t dataRow, TgdSpinOptions options) {
    ChangeCell(dataCol, dataRow, [options](TgdSettings& s) { s.SpinOptions = options; });
}

void TgdBaseGrid::SetCellSpinIncrement(int32_t dataCol, int32_t dataRow, double increment) {
    ChangeCell(dataCol, dataRow, [increment](TgdSettings& s) { s.SpinIncrement = increment; });
}

// ---- a cell's value and text ----

void TgdBaseGrid::CellValueChanged(int32_t dataCol, int32_t dataRow) {
    if (Destroying()) return;
    if (dataCol < 0 || dataCol > ColCount() - 1 || dataRow < 0 || dataRow > RowCount() - 1) return;
    if (dataCol != CurrentDataCol() || dataRow != CurrentDataRow()) return;
    // The owner's data changed under the current cell: the editor shows it afresh, unless
    // the teacher is typing in that cell. A finished edit's text is the owner's already.
    if (cellEdited_) return;
    editValueHeld_ = false;
    currentCell_.ClearValue();
    editorCell_ = {-1, -1};
    if (editorShown_) {
        LoadEditorValue();
        InvalidateCell(Col(), Row());
    }
}

int32_t TgdBaseGrid::CellTextExtent(int32_t dataCol, int32_t dataRow, int32_t* lineCount) {
    if (lineCount) *lineCount = 0;
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return 0;
    TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    if (EffectiveControlType(levels) != TgdControlType::ctText) return 0;
    TgdGridLevel gl = GridLevel();
    TgdVariant value = GetCellValue(dataCol, dataRow);
    // A load handler may have given cells of the row settings, which moves the row's cells.
    levels = LevelsOf(dataCol, dataRow);
    std::string text = value.IsEmpty() || value.IsNull() || value.IsPicture() ? std::string() : VarToStr(value.Value());
    int32_t width = GetColWidth(DataToDisplayCol(dataCol)) - ColLineWidth() - 3;
    TgdButtonType button = EffectiveButtonType(levels, gl);
    if (button != TgdButtonType::btNone && button != TgdButtonType::btDefault) width -= ButtonTotalWidth(button);
    TBitmap scratch(1, 1);
    const TFont* font = EffectiveFont(levels, gl);
    scratch.Canvas().Font().Assign(font ? *font : *Font());
    TgdCanvasMeasure measure(scratch.Canvas());
    int32_t lines = 0;
    int32_t h = MeasureTextHeight(measure, text, std::max(width, 0), EffectiveWordWrap(levels, gl),
                                  EffectiveHorzAlignment(levels, gl), &lines);
    if (lineCount) *lineCount = std::max(lines, 1);
    return h + 1;
}

// ---- stored values that no longer fit their cell ----

uint8_t TgdBaseGrid::StoredKindOf(TgdControlType type, const TgdVariant& value) {
    switch (type) {
        case TgdControlType::ctText: return cstText;
        case TgdControlType::ctCheck: return value.IsText() ? cstText : value.IsNull() ? cstNull : cstInteger;
        case TgdControlType::ctPicture: return value.IsText() ? cstPictureName : cstPicture;
        default: return cstEmpty;
    }
}

bool TgdBaseGrid::StoredKindFits(TgdControlType type, uint8_t kind) {
    switch (type) {
        case TgdControlType::ctText: return kind == cstText;
        case TgdControlType::ctCheck: return kind == cstText || kind == cstInteger || kind == cstNull;
        case TgdControlType::ctPicture: return kind == cstPicture || kind == cstPictureName;
        default: return false;
    }
}

void TgdBaseGrid::ValidateStoredData(int32_t dataCol, int32_t dataRow) {
    if (!store_ || IsReadingGrid()) return;
    int32_t firstCol = dataCol < 1 ? 1 : dataCol, lastCol = dataCol < 1 ? Cols() : std::min(dataCol, Cols());
    int32_t lastRow = std::min(Rows(), store_->LastUsedRow());
    int32_t firstRow = dataRow < 1 ? 1 : dataRow;
    if (dataRow >= 1) lastRow = std::min(dataRow, lastRow);
    bool cleared = false, currentDropped = false;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        int32_t used = std::min(lastCol, store_->UsedCols(r));
        for (int32_t c = firstCol; c <= used; ++c) {
            uint8_t kind = store_->GetCellType(c, r);
            if (kind == cstEmpty) continue;
            TgdCellLevels levels = LevelsOf(c, r);
            TgdControlType type = EffectiveControlType(levels);
            // A text under a check box stays: the box shows one it does not name as grayed.
            if (StoredKindFits(type, kind)) continue;
            store_->ClearCell(c, r);
            cleared = true;
            // The current cell let go of the value too (unless the user's typing is pending
            // there): it and its editor show the cell as it is stored now.
            if (HasCurrentCell() && c == CurrentDataCol() && r == CurrentDataRow() && !editValueHeld_) {
                currentCell_.ClearValue();
                editorCell_ = {-1, -1};
                currentDropped = true;
            }
        }
    }
    if (cleared) Invalidate();
    if (currentDropped) RefreshShownEditor();
}

void TgdBaseGrid::LineControlTypeChanged(bool row, int32_t index) {
    if (row)
        ValidateStoredData(0, index);
    else
        ValidateStoredData(index, 0);
}

}  // namespace grid
