// The current cell's value handle: a cache for one cell, filled from the grid's store or its
// owner's OnCellLoaded, and the program's way to write a value into the focused cell.
#include "grid/datagrid/current_cell.h"

#include "framework/core/pascal.h"
#include "grid/base/text_output.h"
#include "grid/datagrid/data_grid.h"
#include "grid/editors/grid_adapters.h"

namespace grid {

using namespace fw;

void TgdCurrentCell::Refresh() {
    int32_t col = grid_.CurrentDataCol(), row = grid_.CurrentDataRow();
    if (!grid_.HasCurrentCell() || IsValueValid(col, row)) return;
    if (col < 1 || col > grid_.Cols() || row < 1 || row > grid_.Rows()) return;
    TgdVariant v = grid_.EditValueHeld() ? grid_.EditValue() : grid_.LoadCellValue(col, row, ControlType());
    StoreValue(v, v.IsPicture());
    if (v.IsPicture()) {
        StretchPicture = grid_.StretchPicture();
        ShrinkPicture = grid_.ShrinkPicture();
        CenterPicture = grid_.CenterPicture();
        KeepAspectRatio = grid_.KeepAspectRatio();
        TransparentColor = grid_.TransparentColor();
    }
}

TgdControlType TgdCurrentCell::ControlType() const {
    if (!grid_.HasCurrentCell()) return TgdControlType::ctNone;
    return EffectiveControlType(grid_.LevelsOf(grid_.CurrentDataCol(), grid_.CurrentDataRow()));
}

TgdVariant TgdCurrentCell::Value() {
    if (!grid_.HasCurrentCell()) return {};
    Refresh();
    return value_;
}

int32_t TgdCurrentCell::TextHeight() {
    if (!grid_.HasCurrentCell() || ControlType() != TgdControlType::ctText) return 0;
    Refresh();
    return grid_.MeasureCurrentText(value_, nullptr) + 1;
}

int32_t TgdCurrentCell::TextLineCount() {
    if (!grid_.HasCurrentCell() || ControlType() != TgdControlType::ctText) return 0;
    Refresh();
    int32_t lines = 0;
    grid_.MeasureCurrentText(value_, &lines);
    return lines;
}

bool TgdCurrentCell::SetValue(const TgdVariant& newValue, bool startEdit, bool repaintCell, bool byUser) {
    if (!grid_.CanEditCurrentCell()) return false;
    TgdControlType type = ControlType();
    TgdVariant value = newValue;
    // A number written into a text cell is stored as its text; the value check that follows
    // would otherwise refuse what the program plainly meant.
    if (type == TgdControlType::ctText && !value.IsPicture()) {
        TVarType t = value.Value().VarType();
        if (t == TVarType::varInteger || t == TVarType::varInt64 || t == TVarType::varDouble)
            value = TgdVariant(VarToStr(value.Value()));
    }
    std::string error = TgdBaseGrid::CellValueError(type, value);
    if (!error.empty()) {
        if (grid_.ErrorReporting()) grid_.RaiseError(error);
        return false;
    }
    if (!grid_.BeginEdit()) return false;
    // The grid goes into edit state, so the editor stands over the cell with the new value.
    if (startEdit && !grid_.Editing()) grid_.StartEditing(1, true);
    ClearValue();
    grid_.CurrentValueChanged(value, byUser);
    StoreValue(value, value.IsPicture());
    if (repaintCell) grid_.InvalidateCell(grid_.Col(), grid_.Row());
    return true;
}

void TgdCurrentCell::MoveTo() {
    if (grid_.Col() < 1 || grid_.Col() > grid_.ColCount() - 1 || grid_.Row() < 1 || grid_.Row() > grid_.RowCount() - 1)
        return;
    if (!grid_.HasCurrentCell()) return;
    grid_.ScrollIntoView(grid_.Current());
    grid_.PaintBuffer();
}

int32_t TgdCurrentCell::DataCol() const { return grid_.HasCurrentCell() ? grid_.CurrentDataCol() : -1; }
int32_t TgdCurrentCell::DataRow() const { return grid_.HasCurrentCell() ? grid_.CurrentDataRow() : -1; }

int32_t TgdCurrentCell::SelStart() {
    if (!grid_.HasCurrentCell()) return 0;
    Refresh();
    return selStart_;
}

int32_t TgdCurrentCell::SelLength() {
    if (!grid_.HasCurrentCell()) return 0;
    Refresh();
    return selLength_;
}

bool TgdCurrentCell::AllTextSelected() {
    if (ControlType() != TgdControlType::ctText) return true;
    Refresh();
    std::string text = value_.IsEmpty() || value_.IsNull() || value_.IsPicture() ? std::string() : VarToStr(value_.Value());
    return selStart_ == 0 && selLength_ == static_cast<int32_t>(text.size());
}

TgdCustomGridControl* TgdCurrentCell::Editor() {
    if (!grid_.HasCurrentCell()) return nullptr;
    Refresh();
    if (!grid_.EditorShown()) grid_.ShowEditor();
    return &grid_.CurrentEditControl();
}

void TgdCurrentCell::SelectAll() {
    if (TgdCustomGridControl* editor = Editor()) {
        editor->SelectAll();
        SetSelection(editor->SelStart(), editor->SelLength());
    }
}

void TgdCurrentCell::SetSelStart(int32_t start) {
    if (TgdCustomGridControl* editor = Editor()) {
        editor->SetSelStart(start);
        SetSelection(editor->SelStart(), editor->SelLength());
    }
}

void TgdCurrentCell::SetSelLength(int32_t length) {
    if (TgdCustomGridControl* editor = Editor()) {
        editor->SetSelLength(length);
        SetSelection(editor->SelStart(), editor->SelLength());
    }
}

bool TgdCurrentCell::CopyToClipboard() {
    if (ControlType() != TgdControlType::ctText) return false;
    TgdCustomGridControl* editor = Editor();
    if (!editor) return false;
    editor->Copy();
    return true;
}

bool TgdCurrentCell::ChangeThroughClipboard(bool paste, bool byUser) {
    if (!grid_.CanEditCurrentCell() || ControlType() != TgdControlType::ctText) return false;
    TgdCustomGridControl* editor = Editor();
    if (!editor) return false;
    bool editing = grid_.Editing();
    if (paste)
        editor->Paste(byUser);
    else
        editor->Cut(byUser);
    SetSelection(editor->SelStart(), editor->SelLength());
    if (!editing) grid_.InvalidateCell(grid_.Col(), grid_.Row());
    return true;
}

bool TgdCurrentCell::CutToClipboard(bool byUser) { return ChangeThroughClipboard(false, byUser); }
bool TgdCurrentCell::PasteFromClipboard(bool byUser) { return ChangeThroughClipboard(true, byUser); }

bool TgdCurrentCell::CutIfEditable() { return grid_.CanStartEditing(true) && CutToClipboard(false); }
bool TgdCurrentCell::PasteIfEditable() { return grid_.CanStartEditing(true) && PasteFromClipboard(false); }

bool TgdCurrentCell::GoToInsertRow(int32_t dataCol) { return grid_.GoToInsertRow(dataCol); }

void TgdCurrentCell::StoreValue(const TgdVariant& value, bool ownsValue) {
    if (!grid_.HasCurrentCell()) return;
    ClearValue();
    value_ = value;
    valueCol_ = grid_.CurrentDataCol();
    valueRow_ = grid_.CurrentDataRow();
    ownsValue_ = ownsValue;
    StretchPicture = ShrinkPicture = CenterPicture = true;
    TransparentColor = clNone;
    KeepAspectRatio = false;
}

void TgdCurrentCell::ClearValue() {
    valueCol_ = valueRow_ = -1;
    value_ = TgdVariant();  // an owned picture is released with its last reference
    ownsValue_ = false;
}

bool TgdCurrentCell::IsValueValid(int32_t dataCol, int32_t dataRow) const {
    return valueCol_ == dataCol && valueRow_ == dataRow && valueCol_ >= 0 && !value_.IsEmpty();
}

bool TgdCurrentCell::Effective(int option, bool fallback) const {
    if (!grid_.HasCurrentCell()) return fallback;
    TgdGridLevel g = grid_.GridLevel();
    g.PictureOptions[option] = fallback;
    return EffectivePictureOption(grid_.LevelsOf(grid_.CurrentDataCol(), grid_.CurrentDataRow()), g,
                                  static_cast<uint8_t>(option));
}

}  // namespace grid

namespace grid {

bool TgdBaseGrid::HasCurrentCell() const {
    bool mode = GridMode() == TgdGridMode::gmEdit || GridMode() == TgdGridMode::gmEditInsert ||
                GridMode() == TgdGridMode::gmBrowse;
    return mode && status_ == 0 && Cols() > 0 && Rows() > 0;
}

bool TgdBaseGrid::CanEditCurrentCell() const {
    return HasCurrentCell() && (GridMode() == TgdGridMode::gmEdit || GridMode() == TgdGridMode::gmEditInsert);
}

int32_t TgdBaseGrid::MeasureCurrentText(const TgdVariant& value, int32_t* lineCount) {
    int32_t dataCol = CurrentDataCol(), dataRow = CurrentDataRow();
    TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    TgdGridLevel gl = GridLevel();
    std::string text = value.IsEmpty() || value.IsNull() || value.IsPicture() ? std::string() : fw::VarToStr(value.Value());
    fw::TBitmap scratch(1, 1);
    const fw::TFont* font = EffectiveFont(levels, gl);
    scratch.Canvas().Font().Assign(font ? *font : *Font());
    TgdCanvasMeasure measure(scratch.Canvas());
    // The column's width less the margin of 3 pixels, the grid line and the cell's button.
    int32_t width = GetColWidth(Col()) - ColLineWidth() - 3;
    TgdButtonType button = EffectiveButtonType(levels, gl);
    if (button != TgdButtonType::btNone && button != TgdButtonType::btDefault) width -= ButtonTotalWidth(button);
    int32_t lines = 0;
    int32_t h = MeasureTextHeight(measure, text, std::max(width, 0), EffectiveWordWrap(levels, gl),
                                  EffectiveHorzAlignment(levels, gl), &lines);
    if (lineCount) *lineCount = lines;
    return h;
}

}  // namespace grid
