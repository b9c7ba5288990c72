// Painting of the data grid: the walk over fixed and visible rows and columns, the heading row
// and row bar, data cells with the value their owner supplies through OnCellLoaded (text,
// check box or picture in the cell's effective colours, font and alignment), grid lines as
// the last pixel column and row of every cell, and the focus frame. The pictures the grid
// shows (row indicator, check boxes) are drawn in code.
#include <algorithm>

#include "framework/widgets/application.h"
#include "grid/base/links.h"
#include "grid/base/text_output.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

std::string TgdBaseGrid::CellValueError(TgdControlType type, const TgdVariant& v) {
    if (v.IsEmpty()) return {};
    switch (type) {
        case TgdControlType::ctText:
            if (!v.IsText()) return "Invalid cell value. A text column requires a value of type string";
            return {};
        case TgdControlType::ctCheck:
            if (!(v.IsInteger() || v.IsText() || v.IsNull()))
                return "Invalid cell value. A checkbox column requires a value of type TCheckBoxState or string";
            return {};
        case TgdControlType::ctPicture:
            if (!(v.IsPicture() || v.IsText()))
                return "Invalid cell value. A picture column requires a value of type TBitmap or string";
            return {};
        default:
            return {};
    }
}

TgdVariant TgdBaseGrid::LoadCellValue(int32_t dataCol, int32_t dataRow, TgdControlType type) {
    TgdVariant value;
    if (store_) value = store_->GetCell(dataCol, dataRow);
    if (dataRow != lastLoadedRow_) {
        lastLoadedRow_ = dataRow;
        if (OnRowLoaded) OnRowLoaded(this, dataRow);
    }
    if (OnCellLoaded) {
        cellLoading_ = true;
        try {
            OnCellLoaded(this, dataCol, dataRow, value);
        } catch (...) {
            cellLoading_ = false;
            throw;
        }
        cellLoading_ = false;
    }
    std::string error = CellValueError(type, value);
    if (!error.empty()) RaiseError(error);
    return value;
}

void TgdBaseGrid::Paint() {
    lastLoadedRow_ = -1;
    paintFont_ = nullptr;
    TCanvas& c = Canvas();
    TGridLayout l = ComputeLayout();
    TRect client = ClientRect();
    TRect clip = c.ClipRect();
    clip.Right = std::min(clip.Right, client.Right);
    clip.Bottom = std::min(clip.Bottom, client.Bottom);
    // Rows: the fixed ones, then the scrolling ones from TopRow; cells likewise.
    int32_t y = 0, bottom = client.Bottom + 1, right = client.Right + 1;
    bool rowsRanOut = true;
    auto nextRow = [&](int32_t r) { return r + 1 == FixedRows() ? std::max(TopRow(), FixedRows()) : r + 1; };
    for (int32_t r = 0; r < RowCount(); r = nextRow(r)) {
        if (y >= clip.Bottom) {
            rowsRanOut = false;
            break;
        }
        int32_t h = GetRowHeight(r);
        if (h > 0 && y + h > clip.Top) {
            int32_t x = 0;
            bool colsRanOut = true;
            auto nextCol = [&](int32_t col) { return col + 1 == FixedCols() ? std::max(LeftCol(), FixedCols()) : col + 1; };
            for (int32_t col = 0; col < ColCount(); col = nextCol(col)) {
                if (x >= clip.Right) {
                    colsRanOut = false;
                    break;
                }
                int32_t w = GetColWidth(col);
                if (w > 0 && x + w > clip.Left) PaintCell(col, r, TRect{x, y, x + w, y + h}, 0);
                x += w;
            }
            if (colsRanOut) right = std::min(right, x);
        }
        y += h;
    }
    if (rowsRanOut) bottom = y;
    (void)l;
    // Outside the cells.
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(Color());
    if (right < client.Right) c.FillRect(TRect{right, 0, client.Right, std::min(bottom, client.Bottom)});
    if (bottom < client.Bottom) c.FillRect(TRect{0, bottom, client.Right, client.Bottom});
    if (OnPaint) OnPaint(this);
    DrawOverlay(c);
}

void TgdBaseGrid::PaintCell(int32_t col, int32_t row, const TRect& rect, TGridCellState_gd) {
    int32_t dataCol = DisplayToDataCol(col), dataRow = DisplayToDataRow(row);
    TgdCol* cobj = cols_.Col(dataCol);
    if (cobj && !cobj->Visible()) return;
    if (dataRow > 0 && !RowVisible(dataRow)) return;
    if (col == 0 || row == 0)
        PaintFixedCell(col, row, rect);
    else
        PaintDataCell(col, row, rect);
}

namespace {

// The right-pointing current-row arrow, centred in r.
void DrawRowArrow(TCanvas& c, const TRect& r) {
    int32_t cx = r.Left + (r.Width() - 4) / 2, cy = r.Top + r.Height() / 2;
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clBlack);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Polygon(std::vector<TPoint>{{cx, cy - 4}, {cx + 4, cy}, {cx, cy + 4}});
}

// A 13 x 13 check box: checked shows a tick, unchecked an empty box, grayed a grey box.
void DrawCheckBox(TCanvas& c, const TRect& area, int32_t state, bool is3D) {
    const int32_t size = 13;
    int32_t x = std::max(area.Left + 3, area.Left + 3 + (area.Width() - 3 - size) / 2);
    int32_t y = std::max(area.Top, area.Top + (area.Height() - size) / 2 + (is3D ? 1 : 0));
    TRect box{x, y, std::min(x + size, area.Right), std::min(y + size, area.Bottom)};
    if (box.IsEmpty()) return;
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(state == csGrayed ? TColor(0xC0C0C0) : clWhite);
    c.FillRect(box);
    c.Brush().SetColor(TColor(0x808080));
    c.FrameRect(box);
    if (state == csChecked || state == csGrayed) {
        c.Pen().SetColor(state == csGrayed ? TColor(0x808080) : clBlack);
        c.Pen().SetWidth(1);
        for (int k = 0; k < 3; ++k) {
            c.MoveTo(x + 3, y + 5 + k);
            c.LineTo(x + 5, y + 7 + k);
            c.LineTo(x + 10, y + 2 + k);
        }
    }
}

}  // namespace

void TgdBaseGrid::PaintFixedCell(int32_t col, int32_t row, const TRect& rect) {
    TCanvas& c = Canvas();
    int32_t dataCol = DisplayToDataCol(col);
    TgdCol* cobj = cols_.Col(dataCol);
    TColor bg = HeadingColor();
    if (row == 0 && cobj && col > 0 && cobj->HeadingColor() != clNone) bg = cobj->HeadingColor();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(bg);
    c.FillRect(rect);
    TColor edge = Heading3D() ? TColor(0x808080) : clBlack;
    c.Pen().SetColor(edge);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.MoveTo(rect.Left, rect.Bottom - 1);
    c.LineTo(rect.Right - 1, rect.Bottom - 1);
    c.LineTo(rect.Right - 1, rect.Top - 1);
    if (Heading3D()) {
        c.Pen().SetColor(clWhite);
        c.MoveTo(rect.Left, rect.Bottom - 2);
        c.LineTo(rect.Left, rect.Top);
        c.LineTo(rect.Right - 1, rect.Top);
    }
    TRect inner{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    if (row == 0 && col > 0 && cobj) {
        if (paintFont_ != &headingFont_) c.Font().Assign(headingFont_);
        paintFont_ = &headingFont_;
        c.Brush().SetColor(bg);
        TgdHorzAlignment h = HeadingHorzAlignment() != TgdHorzAlignment::htaDefault ? HeadingHorzAlignment()
                             : HorzAlignment() != TgdHorzAlignment::htaDefault ? HorzAlignment()
                                                                              : TgdHorzAlignment::htaLeft;
        TgdVertAlignment v = HeadingVertAlignment() != TgdVertAlignment::vtaDefault ? HeadingVertAlignment()
                             : VertAlignment() != TgdVertAlignment::vtaDefault ? VertAlignment()
                                                                              : TgdVertAlignment::vtaTop;
        TRect text{inner.Left + 1, inner.Top + 1, inner.Right, inner.Bottom};
        c.Brush().SetStyle(TBrushStyle::bsClear);
        DrawCellText(c, cobj->Heading(), inner.Height(), cobj->AcceleratorPos(), HeadingWordWrap() == TgdWordWrap::wwOn, v,
                     h, text.Top, text.Left + 2, text);
    } else if (col == 0 && row > 0 && row == Row() && RowBarIndicator()) {
        DrawRowArrow(c, inner);
    }
    if (IsCellSelected(col, row)) c.InvertRect(rect);
}

void TgdBaseGrid::PaintDataCell(int32_t col, int32_t row, const TRect& rect) {
    TCanvas& c = Canvas();
    int32_t dataCol = DisplayToDataCol(col), dataRow = DisplayToDataRow(row);
    TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    TgdGridLevel gl = GridLevel();
    TgdControlType type = EffectiveControlType(levels);
    bool is3D = EffectiveIs3D(levels, gl);
    TRect content{rect.Left, rect.Top, rect.Right - ColLineWidth(), rect.Bottom - RowLineWidth()};
    // Grid lines: the last pixel column and row of the cell.
    TColor lineColor = is3D ? TColor(0x808080) : LineColor();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(lineColor);
    if (ColLineWidth() || is3D) c.FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    if (RowLineWidth() || is3D) c.FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    if (!ColLineWidth() && !is3D) content.Right = rect.Right;
    if (!RowLineWidth() && !is3D) content.Bottom = rect.Bottom;

    TgdVariant value;
    bool valueOk = true;
    // The blank insert row of gmEditInsert has no values to ask for.
    if (type != TgdControlType::ctNone && !IsInsertRow(row)) {
        try {
            // The cell being edited shows the value in its editor, not a fresh load.
            bool edited = editValueHeld_ && col == Col() && row == Row();
            value = edited ? editValue_ : LoadCellValue(dataCol, dataRow, type);
            if (!edited && col == Col() && row == Row()) SyncEditorValue(value);
        } catch (const EInvalidGridOperation& e) {
            // A wrong value paints as an empty cell; its message is shown once, not on
            // every repaint.
            valueOk = false;
            if (std::find(reportedErrors_.begin(), reportedErrors_.end(), e.Message) == reportedErrors_.end()) {
                reportedErrors_.push_back(e.Message);
                try {
                    throw;
                } catch (...) {
                    EnsureApplication()->HandleException(this);
                }
            }
        }
        // The handler may have changed the cell's settings for this very paint.
        levels = LevelsOf(dataCol, dataRow);
    }
    TColor bg = EffectiveColor(levels, gl);
    bool selected = IsCellSelected(col, row);
    bool inColour = SelectionType() == TgdSelectionType::sltColor && SelectionColor() != clNone;
    if (selected && inColour && type != TgdControlType::ctPicture) bg = SelectionColor();
    c.Brush().SetColor(bg);
    c.FillRect(content);
    bool focusHere = col == Col() && row == Row() && status_ == 0 && FocusBorder() != TgdFocusBorder::fbNone &&
                     GridMode() != TgdGridMode::gmListBox && (Focused() || AlwaysShowFocus());
    if (focusHere && FocusColor() != clNone) {
        c.Brush().SetColor(FocusColor());
        c.FillRect(content);
    }
    TRect paint = content;
    if (valueOk && paint.Left + 3 < paint.Right) {
        switch (type) {
            case TgdControlType::ctText: {
                const TFont* font = EffectiveFont(levels, gl);
                bool selColour = selected && inColour && SelectionFontColor() != clNone;
                bool recolour = (focusHere && FocusFontColor() != clNone) || selColour;
                if (font && (font != paintFont_ || recolour)) c.Font().Assign(*font);
                paintFont_ = recolour ? nullptr : font;
                if (selColour)
                    c.Font().SetColor(SelectionFontColor());
                else if (recolour)
                    c.Font().SetColor(FocusFontColor());
                std::string text = value.IsEmpty() || value.IsNull() ? std::string() : VarToStr(value.Value());
                c.Brush().SetColor(focusHere && FocusColor() != clNone ? FocusColor() : bg);
                DrawCellText(c, text, rect.Height() - RowLineWidth(), 0, EffectiveWordWrap(levels, gl),
                             EffectiveVertAlignment(levels, gl), EffectiveHorzAlignment(levels, gl), paint.Top,
                             paint.Left + 3, paint);
                break;
            }
            case TgdControlType::ctCheck: {
                std::string values = EffectiveCheckBoxValues(levels, gl);
                int32_t state = value.IsEmpty() ? csGrayed : CheckStateOfValue(value, values);
                if (state < 0 || state > 2) state = csGrayed;
                DrawCheckBox(c, paint, state, is3D);
                break;
            }
            case TgdControlType::ctPicture:
                if (value.IsPicture()) {
                    c.Brush().SetColor(is3D ? clBtnFace : bg);
                    DrawPicture(c, paint, value.Picture().get(), EffectivePictureOption(levels, gl, poKeepAspect),
                                EffectivePictureOption(levels, gl, poShrink), EffectivePictureOption(levels, gl, poStretch),
                                EffectivePictureOption(levels, gl, poCenter), TransparentColor());
                }
                break;
            default:
                break;
        }
    }
    if (is3D) {
        TRect e = content;
        c.DrawEdge(e, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
    }
    PaintCellButton(col, row, bg);
    if (focusHere && FocusBorder() == TgdFocusBorder::fbDot) c.DrawFocusRect(content);
    // Selected cells not shown in colour are inverted, grid line included.
    if (selected && !inColour) c.InvertRect(rect);
}

}  // namespace grid
