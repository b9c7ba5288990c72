// Headings that act as buttons: a press on a heading button (or anywhere on a cell heading)
// holds the heading down, the look follows the pointer on and off it, and the release reports
// OnHeadingUp and, over the heading, OnHeadingClick. Esc ends the press without the click.
#include <algorithm>

#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

TgdHorzAlignment TgdBaseGrid::HeadingAlignmentOf(int32_t displayCol) const {
    // The column's own heading alignment, else the grid's, else the cells', else left.
    TgdCol* c = ColObject(DisplayToDataCol(displayCol));
    if (c && c->HeadingHorzAlignment() != TgdHorzAlignment::htaDefault) return c->HeadingHorzAlignment();
    if (HeadingHorzAlignment() != TgdHorzAlignment::htaDefault) return HeadingHorzAlignment();
    return HorzAlignment() != TgdHorzAlignment::htaDefault ? HorzAlignment() : TgdHorzAlignment::htaLeft;
}

bool TgdBaseGrid::PointOnHeadingButton(int32_t x, int32_t y, int32_t displayCol) const {
    if (!IsButtonHeading(displayCol) || displayCol >= ColCount()) return false;
    TRect cell = CellBounds(displayCol, 0);
    if (cell.IsEmpty()) return false;
    TgdHorzAlignment align = HeadingAlignmentOf(displayCol);
    TRect paintRect, button;
    LayoutHeadingCell(displayCol, cell, align, paintRect, button);
    if (button.IsEmpty()) return false;
    button.Bottom = std::min(button.Bottom, button.Top + 14);
    return button.Left <= x && x < button.Right && y < button.Bottom;
}

bool TgdBaseGrid::HeadingPressApplies(int32_t x, int32_t y, int32_t displayCol) const {
    if (pressedHeading_ >= 0 || displayCol < 1 || displayCol > Cols() || IsCellSelected(displayCol, 0)) return false;
    if (IsButtonHeading(displayCol)) return PointOnHeadingButton(x, y, displayCol);
    return IsCellHeading(displayCol) && HeadingOn() && y <= HeadingHeight();
}

bool TgdBaseGrid::OverPressedHeading(int32_t x, int32_t y) const {
    if (pressedHeading_ < 1 || pressedHeading_ > Cols() || y < 0) return false;
    int32_t displayCol = DataToDisplayCol(pressedHeading_);
    TCellCoord_gd cell = CellAtPoint(x, y);
    if (cell.Col != displayCol || cell.Row != 0) return false;
    return IsButtonHeading(displayCol) ? PointOnHeadingButton(x, y, displayCol) : y <= HeadingHeight();
}

void TgdBaseGrid::PressHeading(int32_t displayCol) {
    int32_t dataCol = DisplayToDataCol(displayCol);
    SetMouseStatus(msHeadingPressed);
    SetPressedHeading(dataCol, true);
    DoHeadingDown(dataCol);
    // A handler that took the mouse away (a dialog) ends the pressed look.
    if (pressedHeading_ == dataCol && GetCapture() != Handle()) SetPressedHeading(dataCol, false);
}

void TgdBaseGrid::ReleaseHeading(bool click) {
    int32_t dataCol = pressedHeading_;
    if (dataCol < 0) return;
    SetPressedHeading(-1, false);
    DoHeadingUp(dataCol);
    if (click) DoHeadingClick(dataCol);
}

void TgdBaseGrid::DoHeadingDown(int32_t DataCol) {
    if (OnHeadingDown) OnHeadingDown(this, DataCol);
}

void TgdBaseGrid::DoHeadingUp(int32_t DataCol) {
    if (OnHeadingUp) OnHeadingUp(this, DataCol);
}

}  // namespace grid
