#pragma once
// What the reports window's grids share: the text being edited in a grid's current cell, and
// the width of a text in a font, by which the grids size their columns and lists.
#include <string>

#include "framework/graphics/bitmap.h"
#include "grid/datagrid/edited_cell.h"

namespace reports {

using grid::EditedCellText;

inline int TextWidthIn(const fw::TFont& font, const std::string& text) {
    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
    measure.Canvas().Font().Assign(font);
    return measure.Canvas().TextWidth(text);
}

}  // namespace reports
