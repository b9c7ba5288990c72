// The three cell-control adapters and the set-up of their windows.
#include "grid/editors/grid_adapters.h"

#include "framework/widgets/messages.h"

namespace grid {

using namespace fw;

TgdCustomGridControl::~TgdCustomGridControl() { delete control_; }

TgdDefaultGridControl::TgdDefaultGridControl(TWinControl* grid) : TgdCustomGridControl(new TgdGridControl(nullptr)) {
    control_->SetGrid(grid);
    control_->SetVisible(false);
}

TgdEditGridControl::TgdEditGridControl(TWinControl* grid) : TgdCustomGridControl(new TgdGridEditBox(nullptr)) {
    control_->SetGrid(grid);
    control_->SetCtl3D(false);
    control_->SetVisible(false);
    control_->SetBounds(0, 0, 1, 1);
}

void TgdEditGridControl::SetValue(const TgdVariant& value) {
    Box().SetValue(value.IsEmpty() || value.IsNull() ? std::string() : VarToStr(value.Value()));
}

void TgdEditGridControl::SetEditValue(const TgdVariant& value, bool byUser) {
    Box().SetEditValue(value.IsEmpty() || value.IsNull() ? std::string() : VarToStr(value.Value()), byUser);
}

void TgdEditGridControl::ReapplySelection() {
    int32_t start = Box().GetSelStartChars(), length = Box().GetSelLengthChars();
    Box().SetSelStartChars(start);
    Box().SetSelLengthChars(length);
}

TgdCheckGridControl::TgdCheckGridControl(TWinControl* grid) : TgdCustomGridControl(new TgdGridCheckBox(nullptr)) {
    control_->SetGrid(grid);
    control_->SetText("");
    control_->SetCtl3D(false);
    control_->SetVisible(false);
    control_->SetTabStop(false);
    control_->SetBounds(0, 0, 1, 1);
}

void TgdCustomGridControl::HandChar(char ch) { control_->Perform(fw::WM_CHAR, static_cast<unsigned char>(ch), 0); }

void TgdEditGridControl::HandChar(char ch) {
    if (ch == '\b')
        Box().TypeBackspace();
    else
        TgdCustomGridControl::HandChar(ch);
}

}  // namespace grid
