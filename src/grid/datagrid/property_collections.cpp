// Column, row and cell items of the grid's property collections.
#include "grid/datagrid/property_collections.h"

#include "grid/datagrid/combo_grid.h"

namespace grid {

// ---- columns ----

void TgdColItem::SetDataCol(int32_t v) {
    dataCol_ = v;
    if (owner_.Mode() == TgdColCollection::ByDataCol) {
        TgdBaseGrid& g = owner_.Grid();
        col_ = v >= 1 && v <= g.Cols() ? g.ColObject(v) : nullptr;
    }
}

void TgdColItem::SetFieldName(const std::string& v) {
    fieldName_ = v;
    if (owner_.Mode() != TgdColCollection::ByFieldName) return;
    TgdBaseGrid& g = owner_.Grid();
    TgdCol* found = v.empty() ? nullptr : g.ColByFieldName(v);
    if (found) found->ResetProperties(owner_.LoadMask());
    col_ = found ? found : owner_.ScratchCol();
    if (dataCol_ >= 1) {
        std::vector<int32_t>& map = g.LoadedColMap();
        if (static_cast<int32_t>(map.size()) < dataCol_) map.resize(static_cast<size_t>(dataCol_), 0);
        map[static_cast<size_t>(dataCol_ - 1)] = found ? found->DataCol() : 0;
    }
}

TgdCol* TgdColItem::Col() { return col_ ? col_ : owner_.ScratchCol(); }

TgdColItem& TgdColCollection::Add() {
    items_.push_back(std::make_unique<TgdColItem>(*this));
    return *items_.back();
}

TgdCol* TgdColCollection::ScratchCol() {
    if (!scratch_) {
        // A grid of the same kind that lives as long as this collection (held here rather
        // than by the grid's owner, so that its lifetime is this collection's).
        scratch_ = new TgdCustomGrid(nullptr);
        scratch_->SetCols(1);
    }
    return scratch_->ColObject(1);
}

TgdColCollection::~TgdColCollection() { delete scratch_; }

// ---- rows ----

void TgdRowItem::SetDataRow(int32_t v) {
    dataRow_ = v;
    row_ = v >= 1 && v <= grid_.Rows() ? &grid_.EnsureRowObject(v) : nullptr;
}

void TgdRowItem::SetDisplayRow(int32_t v) {
    displayRow_ = v;
    if (dataRow_ >= 1 && dataRow_ <= grid_.Rows() && v >= 1 && v <= grid_.Rows()) grid_.SetRowDisplayRow(dataRow_, v);
}

bool TgdRowItem::Selected() const {
    return dataRow_ >= 1 && dataRow_ <= grid_.Rows() && grid_.RowSelection().IsSelected(grid_.DataToDisplayRow(dataRow_));
}

void TgdRowItem::SetSelected(bool v) {
    if (dataRow_ < 1 || dataRow_ > grid_.Rows() || v == Selected()) return;
    int32_t d = grid_.DataToDisplayRow(dataRow_);
    grid_.SelectRowRange(d, d, false, v);
}

TgdRowItem& TgdRowCollection::Add() {
    items_.push_back(std::make_unique<TgdRowItem>(grid_));
    return *items_.back();
}

// ---- cells ----

void TgdCell::Assign(const TPersistent& source) {
    const auto* from = dynamic_cast<const TgdCell*>(&source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    TgdBaseGrid& src = from->grid_;
    const int32_t sc = from->dataCol_, sr = from->dataRow_, c = dataCol_, r = dataRow_;
    // A copy: the source's settings may move while this cell's change (same grid).
    const TgdSettings s = src.CellProps().SettingsOf(sc, sr);
    if (&src == &grid_ && sc == c && sr == r) return;
    grid_.SetCellButtonType(c, r, s.ButtonType);
    grid_.SetCellDateTimeDef(c, r, s.DateTimeDef);
    for (uint8_t option = poStretch; option <= poKeepAspect; ++option)
        grid_.SetCellPictureOption(c, r, option, s.PictureOptions[option]);
    grid_.SetCellColor(c, r, s.Color);
    grid_.SetCellControlType(c, r, s.ControlType);
    grid_.SetCellDropDownStyle(c, r, s.DropDownStyle);
    grid_.SetCellHorzAlignment(c, r, s.HorzAlignment);
    grid_.SetCellIs3D(c, r, s.Is3D);
    grid_.SetCellMaskName(c, r, s.MaskName);
    grid_.SetCellReadOnly(c, r, s.CellReadOnly);
    grid_.SetCellSpinIncrement(c, r, s.SpinIncrement);
    grid_.SetCellSpinOptions(c, r, s.SpinOptions);
    grid_.SetCellVertAlignment(c, r, s.VertAlignment);
    grid_.SetCellWordWrap(c, r, s.WordWrap);
    // The combo settings: a copy of the source's own ones, or the parent's.
    if (s.ParentCombo)
        grid_.SetCellParentCombo(c, r, true);
    else if (TgdCombo* combo = src.CellCombo(sc, sr); combo && combo != grid_.CellCombo(c, r))
        grid_.CellCombo(c, r)->Assign(*combo);
    grid_.SetCellParentFont(c, r, s.ParentFont);
    if (!s.ParentFont && s.OwnFont) grid_.SetCellFont(c, r, s.OwnFont);
}

TgdCellItem::TgdCellItem(TgdCellCollection& owner, std::unique_ptr<TgdCell> own) : owner_(owner), own_(std::move(own)) {}

TgdCell& TgdCellItem::Cell() {
    TgdCell& c = own_ ? *own_ : owner_.SharedCell();
    c.Retarget(dataCol_, dataRow_);
    return c;
}

TgdCellItem& TgdCellCollection::Add() {
    items_.push_back(std::make_unique<TgdCellItem>(*this, reading_ ? std::make_unique<TgdCell>(grid_) : nullptr));
    return *items_.back();
}

}  // namespace grid
