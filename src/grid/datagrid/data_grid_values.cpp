// Reading and writing one cell's value from outside the painter.
#include "framework/core/variant.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

TgdVariant TgdBaseGrid::NormalizeCellValue(TgdControlType type, const TgdVariant& value) {
    if (type != TgdControlType::ctText || value.IsEmpty() || value.IsNull() || value.IsText() || value.IsPicture())
        return value;
    return TgdVariant(VarToStr(value.Value()));
}

TgdVariant TgdBaseGrid::GetCellValue(int32_t dataCol, int32_t dataRow) {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > Rows()) return {};
    TgdControlType type = EffectiveControlType(LevelsOf(dataCol, dataRow));
    if (type == TgdControlType::ctNone) return {};
    if (HasCurrentCell() && dataCol == CurrentDataCol() && dataRow == CurrentDataRow()) {
        if (editValueHeld_) return editValue_;
        if (currentCell_.IsValueValid(dataCol, dataRow)) return currentCell_.Value();
    }
    if (cellLoading_) RaiseError("Cannot get Cell property value while in OnCellLoaded event");
    struct Reset {
        TgdBaseGrid& g;
        ~Reset() {
            g.directLoad_ = g.directLoadCaptured_ = false;
            g.directLoadCol_ = g.directLoadRow_ = -1;
            g.directLoadValue_ = TgdVariant();
        }
    } reset{*this};
    directLoad_ = true;
    directLoadCaptured_ = false;
    directLoadCol_ = dataCol;
    directLoadRow_ = dataRow;
    TgdVariant value = LoadCellValue(dataCol, dataRow, type);
    if (directLoadCaptured_) {
        // The handler answered by writing the cell.
        value = directLoadValue_;
        std::string error = CellValueError(type, value);
        if (!error.empty()) RaiseError(error);
    }
    return value;
}

void TgdBaseGrid::SetCellValue(int32_t dataCol, int32_t dataRow, const TgdVariant& value) {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > Rows()) return;
    TgdControlType type = EffectiveControlType(LevelsOf(dataCol, dataRow));
    TgdVariant v = NormalizeCellValue(type, value);
    // Written while this cell's value is being read: the write is the answer, taken as any
    // write is (a number for a text cell as text).
    if (directLoad_ && dataCol == directLoadCol_ && dataRow == directLoadRow_) {
        directLoadValue_ = v;
        directLoadCaptured_ = true;
        return;
    }
    int32_t col = DataToDisplayCol(dataCol), row = DataToDisplayRow(dataRow);
    bool current = HasCurrentCell() && dataCol == CurrentDataCol() && dataRow == CurrentDataRow();
    if (store_) {
        std::string error = CellValueError(type, v);
        if (!error.empty()) RaiseError(error);
        store_->SetCell(dataCol, dataRow, StoredKindOf(type, v), v);
        if (!current && !IsPaintLocked() && !painting_) {
            InvalidateCellIfIdle(col, row);
            return;
        }
    }
    // The current cell holds the value it shows.
    if (current) {
        if (editValueHeld_)
            editValue_ = v;
        else
            currentCell_.StoreValue(v, v.IsPicture());
    }
    if (IsPaintLocked() || painting_) return;
    // Painted at once into the grid's buffer: a grid that keeps no values shows the value
    // until the cell is painted again.
    TRect rect = RangeRectOf(ComputeLayout(), col, row, col, row, true);
    if (rect.IsEmpty()) {
        // Scrolled out of view there is nothing to paint, but the current cell's editor, kept
        // aside meanwhile, takes the value as a paint would have given it.
        if (current) SyncEditorValue(v, true);
        return;
    }
    TCanvas& c = Canvas();
    TRegion clip(rect);
    c.SelectClipRegion(&clip);
    painting_ = true;
    paintFont_ = nullptr;
    directPaintValue_ = &v;
    struct Done {
        TgdBaseGrid& g;
        TCanvas& c;
        ~Done() {
            g.directPaintValue_ = nullptr;
            g.painting_ = false;
            g.paintFont_ = nullptr;
            c.SelectClipRegion(nullptr);
        }
    } done{*this, c};
    PaintCell(col, row, rect, 0);
    Update();
}

}  // namespace grid
