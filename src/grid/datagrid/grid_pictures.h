#pragma once
// The small pictures every data grid shares: row-bar indicators, button glyphs, sort pictures
// and spin arrows. They are drawn in code once, on first use, from their pixel descriptions
// (black on white, or a raised outline on black for the sort pictures) and live until the
// program ends.
#include <memory>

#include "framework/graphics/bitmap.h"

namespace grid {

enum class TgdPictureId : uint8_t {
    DotArrowRight,  // current row, 6 x 11
    InsertRow,      // insert row, 9 x 11
    ChangedRow,     // changed row, 11 x 11
    ArrowCombo,     // drop-down buttons, 5 x 5
    ButDetail,      // ellipsis buttons, 7 x 5
    SortUp,         // 12 x 13
    SortDown,
    SortBullet,
    SpinUp,         // 7 x 4
    SpinDown,
    SpinLeft,       // 4 x 7
    SpinRight
};

// The shared picture; the same object on every call.
fw::TBitmap& GridPicture(TgdPictureId id);

// The shared 8 x 8 checkerboard brush of picture cells' colour overlay: black where x + y is
// even, white where it is odd.
fw::TBitmap& GridCheckerboard();

// The overlay's colour pattern for colour c: c where x + y is even, black where it is odd.
std::unique_ptr<fw::TBitmap> MakeOverlayPattern(fw::TColor c);

}  // namespace grid
