// Painting of the base grid: grid lines of the four regions (fixed corner, fixed row strip,
// fixed column strip, scrolling area), then the cells of the same four blocks through
// PaintCell, then the area past the last cells. Drag feedback (the sizing line and the move
// marker) is overlay state drawn last, inverted, so it never has to be erased by hand.
#include <algorithm>

#include "framework/graphics/colors.h"
#include "grid/base/custom_grid.h"

namespace grid {

using namespace fw;

namespace {

void DrawLines(TCanvas& c, const TAxisLayout& along, const TAxisLayout& across, int32_t firstCell, int32_t low,
               int32_t high, int32_t otherLow, int32_t otherHigh, bool vertical, TColor color) {
    int32_t w = along.LineWidth;
    if (w <= 0 || high <= low || otherHigh <= otherLow) return;
    c.Pen().SetColor(color);
    c.Pen().SetWidth(w);
    c.Brush().SetColor(color);
    int64_t pos = low + w / 2 + along.ExtentOf(firstCell);
    for (int32_t i = firstCell; pos <= high + w && i < along.CellCount; ++i) {
        int32_t p = static_cast<int32_t>(pos);
        int32_t start = p - w / 2;
        TRect r = vertical ? TRect{start, otherLow, start + w, otherHigh} : TRect{otherLow, start, otherHigh, start + w};
        c.FillRect(r);
        if (i + 1 < along.CellCount) pos += along.ExtentOf(i + 1) + w;
        else break;
    }
    (void)across;
}

}  // namespace

void TCustomGrid_gd::Paint() {
    TCanvas& c = Canvas();
    TGridLayout l = ComputeLayout();
    bool focused = HasFocusWithin();
    TCellRange_gd sel = GetSelection();
    TColor lineColor = ColorToRGB(Color()) == 0xC0C0C0 ? TColor(0x808080) : TColor(0xC0C0C0);
    struct Region {
        int32_t left, top, right, bottom, col, row;
        bool fixed;
    } regions[4] = {
        {0, 0, l.Horz.FixedEnd, l.Vert.FixedEnd, 0, 0, true},
        {l.Horz.FixedEnd, 0, l.Horz.GridEnd, l.Vert.FixedEnd, topLeft_.Col, 0, true},
        {0, l.Vert.FixedEnd, l.Horz.FixedEnd, l.Vert.GridEnd, 0, topLeft_.Row, true},
        {l.Horz.FixedEnd, l.Vert.FixedEnd, l.Horz.GridEnd, l.Vert.GridEnd, topLeft_.Col, topLeft_.Row, false},
    };
    // Lines.
    if (l.Horz.LineWidth > 0 || l.Vert.LineWidth > 0) {
        for (const Region& r : regions) {
            if (r.right <= r.left || r.bottom <= r.top) continue;
            bool vOn = r.fixed ? HasOption(options_, TGridOption_gd::boFixedVertLines) : HasOption(options_, TGridOption_gd::boVertLines);
            bool hOn = r.fixed ? HasOption(options_, TGridOption_gd::boFixedHorzLines) : HasOption(options_, TGridOption_gd::boHorzLines);
            TColor on = r.fixed ? clBlack : lineColor;
            TColor off = r.fixed ? fixedColor_ : Color();
            auto vertical = [&] { DrawLines(c, l.Horz, l.Vert, r.col, r.left, r.right, r.top, r.bottom, true, vOn ? on : off); };
            auto horizontal = [&] { DrawLines(c, l.Vert, l.Horz, r.row, r.top, r.bottom, r.left, r.right, false, hOn ? on : off); };
            if (hOn) {
                vertical();
                horizontal();
            } else {
                horizontal();
                vertical();
            }
        }
    }
    // Cells.
    TRect clip = c.ClipRect();
    const bool fixedVert = HasOption(options_, TGridOption_gd::boFixedVertLines);
    const bool fixedHorz = HasOption(options_, TGridOption_gd::boFixedHorzLines);
    // The cell under a working in-place editor is left to the editor.
    const bool editorOver = HasOption(options_, TGridOption_gd::boEditing) && editorMode_;
    const bool focusFrame = !(HasOption(options_, TGridOption_gd::boEditing) &&
                              HasOption(options_, TGridOption_gd::boAlwaysShowEditor)) &&
                            !HasOption(options_, TGridOption_gd::boRowSelect);
    for (int b = 0; b < 4; ++b) {
        const Region& r = regions[b];
        int32_t x0 = r.left - (b == 1 || b == 3 ? horzPixelOffset_ : 0);
        int32_t y = r.top;
        for (int32_t row = r.row; y < r.bottom && row < rowCount_; ++row) {
            int32_t h = GetRowHeight(row);
            int32_t x = x0;
            for (int32_t col = r.col; x < r.right && col < colCount_; ++col) {
                int32_t w = GetColWidth(col);
                TRect cell{x, y, x + w, y + h};
                TRect inter;
                TGridCellState_gd state = r.fixed ? cdFixed : 0;
                if (focused && col == current_.Col && row == current_.Row) state |= cdFocused;
                if (IntersectRect(inter, cell, clip) && !((state & cdFocused) && editorOver)) {
                    if (col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom && !r.fixed)
                        state |= cdSelected;
                    if (defaultDrawing_) {
                        bool highlight = (state & cdSelected) &&
                                         (!(state & cdFocused) || HasOption(options_, TGridOption_gd::boDrawFocusSelected) ||
                                          HasOption(options_, TGridOption_gd::boRowSelect));
                        c.Font().Assign(*Font());
                        if (highlight) {
                            c.Brush().SetColor(clHighlight);
                            c.Font().SetColor(clHighlightText);
                        } else {
                            c.Brush().SetColor(r.fixed ? fixedColor_ : Color());
                        }
                        c.FillRect(cell);
                    }
                    PaintCell(col, row, cell, state);
                    if (defaultDrawing_ && r.fixed && (fixedVert || fixedHorz)) {
                        // Fixed cells look raised; without lines of one kind the edge takes the
                        // line's place.
                        TRect edge = cell;
                        if (!fixedVert)
                            edge.Right += l.Horz.LineWidth;
                        else if (!fixedHorz)
                            edge.Bottom += l.Vert.LineWidth;
                        TRect rightBottom = edge, leftTop = edge;
                        c.DrawEdge(rightBottom, BDR_RAISEDINNER, (fixedVert ? uint32_t(BF_RIGHT) : 0u) | (fixedHorz ? uint32_t(BF_BOTTOM) : 0u));
                        c.DrawEdge(leftTop, BDR_RAISEDINNER, (fixedVert ? uint32_t(BF_LEFT) : 0u) | (fixedHorz ? uint32_t(BF_TOP) : 0u));
                    }
                    if (defaultDrawing_ && (state & cdFocused) && focusFrame) c.DrawFocusRect(cell);
                }
                x += w + l.Horz.LineWidth;
            }
            y += h + l.Vert.LineWidth;
        }
    }
    if (defaultDrawing_ && focused && HasOption(options_, TGridOption_gd::boRowSelect)) {
        TRect s = RangeRectOf(l, sel.Left, sel.Top, sel.Right, sel.Bottom, false);
        if (!s.IsEmpty()) c.DrawFocusRect(s);
    }
    // Past the last cells.
    TRect client = ClientRect();
    c.Brush().SetColor(Color());
    if (l.Horz.GridEnd < client.Right) c.FillRect(TRect{l.Horz.GridEnd, 0, client.Right, l.Vert.GridEnd});
    if (l.Vert.GridEnd < client.Bottom) c.FillRect(TRect{0, l.Vert.GridEnd, client.Right, client.Bottom});
    DrawOverlay(c);
}

void TCustomGrid_gd::PaintCell(int32_t, int32_t, const TRect&, TGridCellState_gd) {}

void TCustomGrid_gd::DrawOverlay(TCanvas& c) {
    TGridLayout l = ComputeLayout();
    TRect client = ClientRect();
    if (sizingLineShown_) {
        TRect r = trackState_ == TGridTrackState_gd::gtRowSizing ? TRect{0, sizingLinePos_, l.Horz.GridEnd, sizingLinePos_ + 1}
                                                                  : TRect{sizingLinePos_, 0, sizingLinePos_ + 1, l.Vert.GridEnd};
        c.InvertRect(r);
    }
    if (moveLineShown_ && moveTo_ >= 0) {
        bool rows = trackState_ == TGridTrackState_gd::gtRowMoving;
        TRect cell = rows ? CellBounds(0, moveTo_) : CellBounds(moveTo_, 0);
        int32_t edge = rows ? (moveFrom_ < moveTo_ ? cell.Bottom : cell.Top) : (moveFrom_ < moveTo_ ? cell.Right : cell.Left);
        TRect r = rows ? TRect{0, edge - 2, client.Right, edge + 3} : TRect{edge - 2, 0, edge + 3, client.Bottom};
        c.InvertRect(r);
    }
}

}  // namespace grid
