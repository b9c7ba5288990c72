// The grid-side links and the grid's linked components.
#include "grid/datagrid/grid_links.h"

#include "grid/datagrid/data_grid.h"
#include "grid/editors/grid_control.h"

namespace grid {

void TgdGridImageLink::ImageListChanged() { grid_.Invalidate(); }
void TgdGridImageLink::ImageListRemoved() { grid_.Invalidate(); }

TgdImageListComponent* TgdBaseGrid::ImageList() const { return imageLink_ ? imageLink_->ImageList() : nullptr; }

void TgdBaseGrid::SetImageList(TgdImageListComponent* list) {
    if (!imageLink_) imageLink_ = std::make_unique<TgdGridImageLink>(*this);
    if (list == imageLink_->ImageList()) return;
    imageLink_->SetImageList(list);
    Invalidate();
}

TgdMaskDefsComponent* TgdBaseGrid::MaskDefs() const { return maskLink_ ? maskLink_->MaskDefs() : nullptr; }

void TgdBaseGrid::SetMaskDefs(TgdMaskDefsComponent* defs) {
    if (!maskLink_) maskLink_ = std::make_unique<TgdGridMaskLink>(*this);
    if (defs == maskLink_->MaskDefs()) return;
    maskLink_->SetMaskDefs(defs);
    // The text editor applies the masks of the same component.
    if (textControl_) textControl_->SetMaskDefs(defs);
}

std::string TgdBaseGrid::NextPictureName(const TgdVariant& current, bool forward) const {
    TgdImageListComponent* list = ImageList();
    if (!list) return {};
    if (!current.IsEmpty() && !current.IsText()) return {};
    std::string name = current.IsText() ? current.Value().AsString() : std::string();
    const std::string prefix = list->NamePrefix();
    if (!prefix.empty() && name.size() > prefix.size() && name.compare(0, prefix.size() + 1, prefix + ".") == 0)
        name = name.substr(prefix.size() + 1);
    std::string next = list->NextImageName(name, forward);
    if (next.empty()) return {};
    return prefix.empty() ? next : prefix + "." + next;
}

}  // namespace grid

namespace grid {

void TgdBaseGrid::SpinPictureCell(int32_t dataCol, int32_t dataRow, TgdSpinButton part) {
    if (dataCol != CurrentDataCol() || dataRow != CurrentDataRow()) return;
    if (!editing_ && !StartEditing(1, false)) return;
    // The value as the cell holds it now: the edited one, else the owner's afresh.
    if (!cellEdited_) currentCell_.ClearValue();
    TgdVariant current = editValueHeld_ ? editValue_ : GetCellValue(dataCol, dataRow);
    std::string next = NextPictureName(current, part == TgdSpinButton::sbUp);
    std::string now = current.IsText() ? current.Value().AsString() : std::string();
    if (next.empty() || next == now) return;
    bool accept = true;
    TgdVariant value(next);
    int32_t pos = 1, len = static_cast<int32_t>(next.size());
    DoSpinIncrement(dataCol, dataRow, part, value, pos, len, accept);
    if (!accept || value.IsEmpty() || (value.IsText() && value.Value().AsString() == now) || !CanStartEditing(true))
        return;
    CurrentValueChanged(NormalizeCellValue(TgdControlType::ctPicture, value), true);
}

}  // namespace grid

namespace grid {

std::string TgdBaseGrid::FitToCellMask(int32_t dataCol, int32_t dataRow, const std::string& before,
                                       const std::string& stepped, int32_t start, int32_t& length) {
    TgdMaskDefsComponent* defs = MaskDefs();
    std::string name = EffectiveMaskName(LevelsOf(dataCol, dataRow));
    auto* mask = defs && !name.empty() ? static_cast<TgdEditMask*>(defs->FindMask(name)) : nullptr;
    if (!mask || !mask->ChecksText()) return stepped;
    const size_t at = static_cast<size_t>(start);
    const size_t oldLength = static_cast<size_t>(length) + before.size() - stepped.size();
    const std::string head = stepped.substr(0, at);
    const std::string number = stepped.substr(at, static_cast<size_t>(length));
    const std::string tail = stepped.substr(at + static_cast<size_t>(length));
    const std::string padded = PadToModelWidth(before.substr(at, oldLength), number);
    const std::string fitted = head + padded;
    auto take = [&](const std::string& value) {
        length = static_cast<int32_t>(padded.size());
        return value;
    };
    if (!tail.empty() || !head.empty())
        if (mask->ValidateText(fitted, false)) return take(fitted + tail);
    if (mask->ValidateText(stepped, true)) return take(stepped);
    if (mask->ValidateText(fitted, true)) return take(fitted + tail);
    if (mask->ValidateText(stepped, false)) return take(stepped);
    if (mask->ValidateText(fitted, false)) return take(fitted + tail);
    return {};
}

}  // namespace grid
