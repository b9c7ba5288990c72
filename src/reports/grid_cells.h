#pragma once
// What the reports window's grids share: the text being edited in a grid's current cell, and
// the width of a text in a font, by which the grids size their columns and lists.
#include <string>

#include "framework/graphics/bitmap.h"
#include "grid/datagrid/data_grid.h"

namespace reports {

// The text being edited in the current cell, or its value.
inline std::string EditedCellText(grid::TgdBaseGrid& g) {
    const grid::TgdVariant& v = g.EditValueHeld() ? g.EditValue() : g.CurrentCell().Value();
    return fw::VarToStr(v.Value());
}

inline int TextWidthIn(const fw::TFont& font, const std::string& text) {
    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
    measure.Canvas().Font().Assign(font);
    return measure.Canvas().TextWidth(text);
}

}  // namespace reports
