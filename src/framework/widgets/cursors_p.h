#pragma once
// The cursor table behind TCursor numbers and HCURSOR values (framework side).
#include <QCursor>

#include "framework/widgets/controls.h"

namespace fw {

// The Qt cursor a TCursor number stands for (through the screen's cursor table).
QCursor CursorOf(TCursor c);
// The Qt cursor of an HCURSOR; 0 and unknown values are the arrow.
QCursor CursorOfHandle(HCURSOR h);
// The stock cursor of a TCursor number (the screen's table starts from these).
HCURSOR StockCursor(TCursor c);
// The window WM_SETCURSOR is asked about now (0 when none).
void NoteCursorWindow(HWND wnd);

}  // namespace fw
