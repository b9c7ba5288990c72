// Painting of the data grid: the walk over fixed and visible rows and columns, the heading row
// with heading buttons and sort pictures, the row bar with its indicators, data cells with the
// value their owner supplies through OnCellLoaded (text, check box or picture in the cell's
// effective colours, font and alignment, which OnGetDrawInfo may change), OnPaintCell before
// every heading and data cell, grid lines as the last pixel column and row of every cell, and
// the focus indication (dotted, single or double frame, focus colours).
#include <algorithm>

#include "framework/widgets/application.h"
#include "grid/base/links.h"
#include "grid/base/text_output.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/grid_pictures.h"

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
        DoRowLoaded(dataRow);
    }
    if (OnCellLoaded || IsDropDownListGrid()) {
        cellLoading_ = true;
        try {
            FireCellLoaded(dataCol, dataRow, value);
            FireComboCellLoaded(dataCol, dataRow, value);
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

namespace {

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

void TgdBaseGrid::Paint() {
    lastLoadedRow_ = -1;
    paintFont_ = nullptr;
    painting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{painting_};
    TCanvas& c = Canvas();
    TRect client = ClientRect();
    TRect clip = c.ClipRect();
    clip.Right = std::min(clip.Right, client.Right);
    clip.Bottom = std::min(clip.Bottom, client.Bottom);
    // Only cells that meet the invalid region are loaded and drawn: two small invalid places
    // (a cell and the band a scroll exposed) do not repaint everything between them.
    const std::vector<TRect>* clipRects = c.HasClipRegion() ? &c.ClipRegion().Rects() : nullptr;
    auto inClip = [clipRects](const TRect& r) {
        if (!clipRects) return true;
        for (const TRect& k : *clipRects)
            if (r.Left < k.Right && k.Left < r.Right && r.Top < k.Bottom && k.Top < r.Bottom) return true;
        return false;
    };
    // Rows: the fixed ones, then the scrolling ones from TopRow; cells likewise. The walks stop
    // at the clip edges, so only the invalidated cells are loaded and drawn.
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
                if (w > 0 && x + w > clip.Left && inClip(TRect{x, y, x + w, y + h}))
                    PaintCell(col, r, TRect{x, y, x + w, y + h}, 0);
                x += w;
            }
            if (colsRanOut) right = std::min(right, x);
        }
        y += h;
    }
    if (rowsRanOut) bottom = y;
    // Outside the cells.
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(Color());
    if (right < client.Right) c.FillRect(TRect{right, 0, client.Right, std::min(bottom, client.Bottom)});
    if (bottom < client.Bottom) c.FillRect(TRect{0, bottom, client.Right, client.Bottom});
    // A single or double focus frame lies on the grid lines around the current cell; cells
    // painted after it (a neighbour repainted alone) would cut it, so it is drawn last.
    if ((FocusBorder() == TgdFocusBorder::fbSingle || FocusBorder() == TgdFocusBorder::fbDouble) &&
        FocusShownAt(Col(), Row())) {
        TRect cell = RangeRectOf(ComputeLayout(), Col(), Row(), Col(), Row(), true);
        if (!cell.IsEmpty() && !IsCellSelected(Col(), Row())) PaintFocusBorder(c, Col(), Row(), cell);
    }
    DoPaint();
    DrawDragMarks(c);
}

TgdPaintCellState TgdBaseGrid::GetPaintCellState(int32_t col, int32_t row, bool selected) const {
    TgdPaintCellState s = 0;
    if (selected) s |= pcsSelected;
    if (col == Col() && row == Row()) s |= pcsCurrent;
    if (col < FixedCols() || row < FixedRows()) s |= pcsFixed;
    return s;
}

bool TgdBaseGrid::SelectionInColor() const {
    return SelectionType() == TgdSelectionType::sltColor && SelectionColor() != clNone;
}

bool TgdBaseGrid::FocusShownAt(int32_t col, int32_t row) const {
    if (col != Col() || row != Row() || col < 1 || row < 1 || col > Cols() || row > Rows()) return false;
    if (FocusBorder() == TgdFocusBorder::fbNone && FocusColor() == clNone && FocusFontColor() == clNone) return false;
    if (GridMode() == TgdGridMode::gmListBox || status_ != 0) return false;
    return AlwaysShowFocus() || HasFocusWithin();
}

void TgdBaseGrid::PaintCell(int32_t col, int32_t row, const TRect& rect, TGridCellState_gd) {
    int32_t dataCol = DisplayToDataCol(col), dataRow = DisplayToDataRow(row);
    TgdCol* cobj = cols_.Col(dataCol);
    if (cobj && !cobj->Visible()) return;
    if (dataRow > 0 && !RowVisible(dataRow)) return;
    bool selected = IsCellSelected(col, row);
    bool fixed = col == 0 || row == 0;
    TCanvas& c = Canvas();
    if (fixed) PaintFixedCell(col, row, rect);
    if (row == 0 && col > 0) {
        TgdHorzAlignment align = HeadingAlignmentOf(col);
        TRect paintRect, buttonRect;
        LayoutHeadingCell(col, rect, align, paintRect, buttonRect);
        if (!DoPaintCell(col, row, paintRect, selected))
            PaintHeadingCell(col, rect);
        else
            PaintHeadingExtras(col, TRect{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1}, buttonRect, align);
    } else if (col == 0 && row > 0) {
        PaintRowBarCell(row, rect);
    } else if (!fixed) {
        TRect content = PaintCellLines(col, row, rect);
        // A handler that paints the cell itself is offered the cell less its button's whole
        // width; a cell no wider than its button offers nothing and the grid paints it.
        const TRect button = CellButtonRect(col, row);
        TRect offered = content;
        if (TgdButtonType bt = ShownButtonType(col, row); bt != TgdButtonType::btNone)
            offered.Right = std::min(offered.Right, content.Right - ButtonTotalWidth(bt));
        if (!DoPaintCell(col, row, offered, selected)) {
            PaintDataCell(col, row, rect, content, selected);
        } else {
            // The handler drew the content; the grid still owns the appearance event, the
            // cell's button and the focus frame.
            TgdCellLevels levels = LevelsOf(dataCol, dataRow);
            TgdGridLevel gl = GridLevel();
            TColor bg = EffectiveColor(levels, gl);
            if (HasGetDrawInfo()) {
                const TFont* font = EffectiveFont(levels, gl);
                if (!privateFont_) privateFont_ = std::make_unique<TFont>();
                if (font) privateFont_->Assign(*font);
                TgdDrawInfo info{privateFont_.get(), bg,
                                 EffectiveWordWrap(levels, gl) ? TgdWordWrap::wwOn : TgdWordWrap::wwOff, clDefault,
                                 EffectiveVertAlignment(levels, gl), EffectiveHorzAlignment(levels, gl)};
                DoGetDrawInfo(dataCol, dataRow, info);
                if (editorShown_ && col == Col() && row == Row()) ApplyDrawInfoToEditor(info);
                bg = info.Color;
            }
            if (!button.IsEmpty()) {
                if (selected && SelectionInColor() && EffectiveControlType(levels) != TgdControlType::ctPicture)
                    bg = SelectionColor();
                c.Brush().SetStyle(TBrushStyle::bsSolid);
                c.Brush().SetColor(bg);
                // The button area: from where the handler's rectangle ends to the cell's right.
                c.FillRect(TRect{std::min(offered.Right, button.Left), content.Top, content.Right, content.Bottom});
                PaintCellButton(col, row, bg);
            }
            if (FocusShownAt(col, row) && FocusBorder() == TgdFocusBorder::fbDot) PaintFocusBorder(c, col, row, rect);
        }
    }
    // Selected fixed cells, and selected cells not shown in colour, are inverted with their
    // grid line.
    if (selected && (fixed || !SelectionInColor())) c.InvertRect(rect);
}

bool TgdBaseGrid::DoPaintCell(int32_t col, int32_t row, const TRect& paintRect, bool selected) {
    if (col < 1 || !OnPaintCell) return false;
    bool cancel = false;
    if (paintRect.Right > paintRect.Left) {
        TCanvas& c = Canvas();
        TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
        TColor bg = row == 0 ? (cobj && cobj->HeadingColor() != clNone ? cobj->HeadingColor() : HeadingColor()) : Color();
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(bg);
        c.Font().Assign(row == 0 ? headingFont_ : *Font());
        paintFont_ = nullptr;  // the handler may change the canvas font
        OnPaintCell(this, DisplayToDataCol(col), DisplayToDataRow(row), paintRect, GetPaintCellState(col, row, selected),
                    cancel);
        paintFont_ = nullptr;
    }
    return cancel;
}

void TgdBaseGrid::PaintFixedCell(int32_t col, int32_t row, const TRect& rect) {
    TCanvas& c = Canvas();
    TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
    TColor bg = HeadingColor();
    if (row == 0 && cobj && col > 0 && cobj->HeadingColor() != clNone) bg = cobj->HeadingColor();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(bg);
    c.FillRect(rect);
    c.Pen().SetColor(Heading3D() ? TColor(0x808080) : clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.MoveTo(rect.Left, rect.Bottom - 1);
    c.LineTo(rect.Right - 1, rect.Bottom - 1);
    c.LineTo(rect.Right - 1, rect.Top - 1);
    TRect inner{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    bool pressedDown = row == 0 && col > 0 && pressedHeadingDown_ && pressedHeading_ == DisplayToDataCol(col) &&
                       IsCellHeading(col);
    if (pressedDown)
        c.DrawEdge(inner, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
    else if (Heading3D())
        c.DrawEdge(inner, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
}

bool TgdBaseGrid::IsButtonHeading(int32_t col) const {
    TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
    if (!cobj || col < 1) return false;
    return cobj->HeadingButton() == TgdColHeadingButton::cbButton ||
           (cobj->HeadingButton() == TgdColHeadingButton::cbGrid && HeadingButton() == TgdHeadingButton::hbButton);
}

bool TgdBaseGrid::IsCellHeading(int32_t col) const {
    TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
    if (!cobj || col < 1) return false;
    return cobj->HeadingButton() == TgdColHeadingButton::cbCell ||
           (cobj->HeadingButton() == TgdColHeadingButton::cbGrid && HeadingButton() == TgdHeadingButton::hbCell);
}

void TgdBaseGrid::SetPressedHeading(int32_t dataCol, bool down) {
    if (dataCol == pressedHeading_ && down == pressedHeadingDown_) return;
    int32_t old = pressedHeading_;
    pressedHeading_ = dataCol;
    pressedHeadingDown_ = dataCol >= 0 && down;
    if (old >= 1 && old <= Cols()) InvalidateCell(DataToDisplayCol(old), 0);
    if (dataCol >= 1 && dataCol <= Cols()) InvalidateCell(DataToDisplayCol(dataCol), 0);
}

void TgdBaseGrid::LayoutHeadingCell(int32_t col, const TRect& rect, TgdHorzAlignment align, TRect& paintRect,
                                    TRect& buttonRect) const {
    // The cell without the one-pixel line that every fixed cell draws on its right and bottom.
    TRect cell{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    paintRect = cell;
    buttonRect = TRect{};
    bool pressedCell = pressedHeading_ == DisplayToDataCol(col) && IsCellHeading(col);
    if (pressedCell && pressedHeadingDown_) OffsetRect(paintRect, 1, 1);
    paintRect.Right -= 1;
    TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
    bool hasButton = IsButtonHeading(col) || (IsCellHeading(col) && cobj && cobj->SortPicture() != TgdSortPicture::spNone);
    if (!hasButton) return;
    int32_t x, w;
    if (align == TgdHorzAlignment::htaRight) {
        paintRect.Left += 12;
        x = cell.Left;
        w = std::min(cell.Width(), 14);
    } else {
        paintRect.Right -= 13;
        x = std::max(cell.Left + 3, paintRect.Right);
        w = cell.Right - x;
    }
    int32_t b = std::min(cell.Bottom + 1, cell.Top + HeadingHeight() - 1);
    if (pressedCell) {
        ++w;
        --b;
    }
    buttonRect = TRect{x, cell.Top + 1, x + w, b + 1};
}

void TgdBaseGrid::PaintHeadingCell(int32_t col, const TRect& rect) {
    TCanvas& c = Canvas();
    TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
    if (!cobj || !cobj->Visible()) return;
    std::string text = cobj->Heading();
    if (text.empty() && !IsButtonHeading(col) && !IsCellHeading(col) && cobj->SortPicture() == TgdSortPicture::spNone)
        return;
    TgdHorzAlignment align = HeadingAlignmentOf(col);
    // The column's own heading settings, else the grid's heading settings, else the cells'.
    TgdVertAlignment valign = cobj->HeadingVertAlignment() != TgdVertAlignment::vtaDefault ? cobj->HeadingVertAlignment()
                              : HeadingVertAlignment() != TgdVertAlignment::vtaDefault ? HeadingVertAlignment()
                              : VertAlignment() != TgdVertAlignment::vtaDefault       ? VertAlignment()
                                                                                       : TgdVertAlignment::vtaTop;
    const TgdWordWrap wrap =
        cobj->HeadingWordWrap() != TgdWordWrap::wwDefault ? cobj->HeadingWordWrap() : HeadingWordWrap();
    TRect paintRect, buttonRect;
    LayoutHeadingCell(col, rect, align, paintRect, buttonRect);
    TRect cell{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    const TFont* headFont = &cobj->EffectiveHeadingFont();
    if (paintFont_ != headFont) c.Font().Assign(*headFont);
    paintFont_ = headFont;
    if (paintRect.Right >= paintRect.Left + 3 && !text.empty()) {
        TRect r = paintRect;
        if (align != TgdHorzAlignment::htaLeft && pressedHeadingDown_ && pressedHeading_ == cobj->DataCol() &&
            IsCellHeading(col))
            ++r.Right;
        c.Brush().SetStyle(TBrushStyle::bsClear);
        DrawCellText(c, text, HeadingHeight(), cobj->AcceleratorPos(), wrap == TgdWordWrap::wwOn, valign, align,
                     r.Top + 1, r.Left + 3, r);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
    }
    PaintHeadingExtras(col, cell, buttonRect, align);
}

void TgdBaseGrid::PaintHeadingExtras(int32_t col, const TRect& cell, const TRect& button, TgdHorzAlignment align) {
    if (button.IsEmpty()) return;
    TCanvas& c = Canvas();
    TgdCol* cobj = cols_.Col(DisplayToDataCol(col));
    if (!cobj) return;
    TColor bg = cobj->HeadingColor() != clNone ? cobj->HeadingColor() : HeadingColor();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(bg);
    bool buttonKind = IsButtonHeading(col);
    bool right = align == TgdHorzAlignment::htaRight;
    if (buttonKind)
        c.FillRect(TRect{button.Left - 1 + (right ? 2 : 0), button.Top, std::min(button.Right + 1, cell.Right), button.Bottom - 1});
    bool pressedHere = pressedHeading_ == cobj->DataCol();
    int32_t d = pressedHere && pressedHeadingDown_ ? 1 : 0;
    if (cobj->SortPicture() != TgdSortPicture::spNone) {
        TgdPictureId id = cobj->SortPicture() == TgdSortPicture::spUp     ? TgdPictureId::SortUp
                          : cobj->SortPicture() == TgdSortPicture::spDown ? TgdPictureId::SortDown
                                                                          : TgdPictureId::SortBullet;
        int32_t s = right && id != TgdPictureId::SortBullet ? 1 : 0;
        int32_t ph = std::min(13 - d, button.Height() - d - 1), pw = std::min(button.Width() - d - 2, 11);
        if (ph > 0 && pw > 0) {
            int32_t x = button.Left + d - s + 2, y = button.Top + d;
            // Black is the picture's background: only the outline lands on the heading.
            c.BrushCopy(TRect{x, y, x + pw, y + ph}, GridPicture(id), TRect{0, 0, pw, ph}, clBlack);
        }
    }
    if (!buttonKind) return;
    int32_t L = button.Left, T = button.Top, w = button.Width(), h = button.Height();
    auto line = [&](TColor colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        c.Pen().SetColor(colour);
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);
    };
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    bool pressedCellKind = pressedHere && IsCellHeading(col);
    if (pressedHere && pressedHeadingDown_ && !IsCellHeading(col)) {
        line(clBlack, L, T - 1, L + std::min(w, right ? 13 : 14), T - 1);
        line(clBlack, L, T - 1, L, T + 13);
        if (right && cell.Right >= L + 13 && !pressedCellKind) line(clBtnShadow, L + 13, T + 12, L + 13, T - 2);
        if (h > 14) line(clBtnShadow, L + 1, T + 12, L + 1 + std::min(w, 13), T + 12);
    } else {
        if (right) {
            if (w >= 14) line(clBtnFace, button.Right - 1, T - 1, button.Right - 1, T + 13);
        } else {
            line(clBtnFace, L - 1, T - 1, L - 1, T + 13);
        }
        line(clWhite, L, T, L, T + 13);
        line(clWhite, L, T - 1, L + std::min(w, 13), T - 1);
        if (h >= 3 && w >= 2) {
            if (h > 13) line(clBtnShadow, L, T + 12, L + std::min(w, 13), T + 12);
            if (w >= 14 && !pressedCellKind) line(clBtnShadow, L + 13, T + 12, L + 13, T - 2);
        }
    }
}

void TgdBaseGrid::PaintRowBarCell(int32_t row, const TRect& rect) {
    if (!RowBarIndicator() || !RowBarOn()) return;
    // The blank row of gmEditInsert always shows its own picture.
    if (IsInsertRow(row)) {
        DrawRowIndicatorIn(rect, GridPicture(TgdPictureId::InsertRow), MERGECOPY);
        return;
    }
    if (row != Row() || row > Rows()) return;
    int32_t dataRow = DisplayToDataRow(row);
    bool changed = (RowChangedIndicator() == TgdRowChangedIndicator::riOn && RowChangedMark(dataRow)) ||
                   (RowChangedIndicator() != TgdRowChangedIndicator::riOff && rowEdited_);
    DrawRowIndicatorIn(rect, GridPicture(changed ? TgdPictureId::ChangedRow : TgdPictureId::DotArrowRight),
                       IsCellSelected(0, row) ? MERGEPAINT : MERGECOPY);
}

bool TgdBaseGrid::RowInDataArea(int32_t row) const {
    if (row <= 0 || row >= RowCount()) return false;
    if (row < FixedRows()) return true;
    if (row < TopRow()) return false;
    return !RangeRectOf(ComputeLayout(), 0, row, 0, row, true).IsEmpty();
}

void TgdBaseGrid::DrawRowIndicator(int32_t row, const TBitmap& picture, TCopyMode rop) {
    if (!RowBarOn() || !RowInDataArea(row)) return;
    if (!CanPaintNow() || painting_) {
        InvalidateCell(0, row);
        return;
    }
    TRect cell = RangeRectOf(ComputeLayout(), 0, row, 0, row, true);
    DrawRowIndicatorIn(cell, picture, rop);
}

void TgdBaseGrid::DrawCurrentRowIndicator(int32_t row) {
    if (!RowBarIndicator()) return;
    bool changed = (RowChangedIndicator() == TgdRowChangedIndicator::riOn && RowChangedMark(DisplayToDataRow(row))) ||
                   (RowChangedIndicator() != TgdRowChangedIndicator::riOff && rowEdited_);
    DrawRowIndicator(row, GridPicture(changed ? TgdPictureId::ChangedRow : TgdPictureId::DotArrowRight), MERGECOPY);
}

void TgdBaseGrid::DrawSelectedRowIndicator(int32_t row) {
    if (!RowBarIndicator()) return;
    bool changed = (RowChangedIndicator() == TgdRowChangedIndicator::riOn && RowChangedMark(DisplayToDataRow(row))) ||
                   (RowChangedIndicator() != TgdRowChangedIndicator::riOff && rowEdited_);
    DrawRowIndicator(row, GridPicture(changed ? TgdPictureId::ChangedRow : TgdPictureId::DotArrowRight), MERGEPAINT);
}

void TgdBaseGrid::DrawRowIndicatorIn(const TRect& full, const TBitmap& picture, TCopyMode rop) {
    TCanvas& c = Canvas();
    // The row-bar cell without its line; the edges move in where the grid draws no line.
    TRect r{full.Left, full.Top, full.Right - 1, full.Bottom - 1};
    if (RowLineWidth() == 0) --r.Right;
    if (ColLineWidth() == 0) --r.Bottom;
    if (r.IsEmpty()) return;
    int32_t bw = picture.Width(), bh = picture.Height();
    int32_t left = std::max(1, (r.Width() - 1) / 2 - bw / 2 + 1);
    int32_t rowH = full.Height();
    TgdVertAlignment align = RowBarAlignment() != TgdVertAlignment::vtaDefault ? RowBarAlignment() : VertAlignment();
    int32_t top;
    if (align == TgdVertAlignment::vtaCenter) {
        top = std::max(1, rowH / 2 - bh / 2);
    } else {
        c.Font().Assign(*Font());
        paintFont_ = nullptr;
        int32_t t = c.TextHeight("X");
        top = align == TgdVertAlignment::vtaBottom ? t / 2 - bh / 2 + rowH - t - 1 : std::max(1, t / 2 - bh / 2);
    }
    TRect target{r.Left + left, std::max(r.Top + 1, r.Top + top), 0, 0};
    target.Right = std::min(target.Left + bw, r.Right);
    target.Bottom = std::min(target.Top + bh, r.Bottom);
    if (target.IsEmpty()) return;
    TRect source{0, 0, target.Width(), target.Height()};
    if (target.Height() < bh && VertAlignment() == TgdVertAlignment::vtaBottom) OffsetRect(source, 0, bh - target.Height());
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(HeadingColor());
    c.SetCopyMode(rop);
    c.CopyRect(target, const_cast<TBitmap&>(picture).Canvas(), source);
    c.SetCopyMode(SRCCOPY);
}

TRect TgdBaseGrid::PaintCellLines(int32_t col, int32_t row, const TRect& rect) {
    TCanvas& c = Canvas();
    TgdCellLevels levels = LevelsOf(DisplayToDataCol(col), DisplayToDataRow(row));
    bool is3D = EffectiveIs3D(levels, GridLevel());
    // A 3-D cell keeps its grey lines also without grid lines: its content stops before them.
    TRect content{rect.Left, rect.Top, rect.Right - (ColLineWidth() || is3D ? 1 : 0),
                  rect.Bottom - (RowLineWidth() || is3D ? 1 : 0)};
    // Grid lines: the last pixel column and row of the cell; a 3-D cell always has them. The
    // line after the last fixed data row (column) is drawn in FixedLineColor.
    TColor lineColor = is3D ? TColor(0x808080) : LineColor();
    // That line belongs to the last fixed line shown: hidden fixed lines have no pixels.
    int32_t lastFixedRow = FixedRows() - 1, lastFixedCol = FixedCols() - 1;
    while (lastFixedRow >= 1 && GetRowHeight(lastFixedRow) == 0) --lastFixedRow;
    while (lastFixedCol >= 1 && GetColWidth(lastFixedCol) == 0) --lastFixedCol;
    bool fixedRowLine = row >= 1 && row == lastFixedRow && FixedLineColor() != clNone && RowLineWidth();
    bool fixedColLine = col >= 1 && col == lastFixedCol && FixedLineColor() != clNone && ColLineWidth();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(fixedColLine ? FixedLineColor() : lineColor);
    if (ColLineWidth() || is3D) c.FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    c.Brush().SetColor(fixedRowLine ? FixedLineColor() : lineColor);
    if (RowLineWidth() || is3D) c.FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    return content;
}

void TgdBaseGrid::PaintDataCell(int32_t col, int32_t row, const TRect& rect, const TRect& content, bool selected) {
    TCanvas& c = Canvas();
    int32_t dataCol = DisplayToDataCol(col), dataRow = DisplayToDataRow(row);
    TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    TgdGridLevel gl = GridLevel();
    TgdControlType type = EffectiveControlType(levels);

    TgdVariant value;
    bool valueOk = true;
    // The blank insert row of gmEditInsert has no values to ask for.
    if (type != TgdControlType::ctNone && !IsInsertRow(row)) {
        try {
            // The cell being edited shows the value in its editor, not a fresh load.
            bool edited = editValueHeld_ && col == Col() && row == Row();
            value = directPaintValue_ ? *directPaintValue_ : edited ? editValue_ : LoadCellValue(dataCol, dataRow, type);
            // The current cell's open editor takes what is painted, a value written to the
            // cell by the program included.
            if (!edited && col == Col() && row == Row()) {
                // So does the current cell's own copy: an owner that shows other data in its
                // grid repaints it, and the cell then answers what it shows.
                if (!cellEdited_ && currentCell_.IsValueValid(dataCol, dataRow) && !value.IsPicture()) {
                    const TgdVariant held = currentCell_.Value();
                    if (VarToStr(held.Value()) != VarToStr(value.Value()) || held.IsNull() != value.IsNull())
                        currentCell_.StoreValue(value, false);
                }
                SyncEditorValue(value);
            }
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
    // The appearance after the load: a handler may have changed the cell's settings, and
    // OnGetDrawInfo may change them once more for this paint.
    bool is3D = EffectiveIs3D(levels, gl);
    TColor bg = EffectiveColor(levels, gl);
    const TFont* font = EffectiveFont(levels, gl);
    bool wrap = EffectiveWordWrap(levels, gl);
    TgdVertAlignment valign = EffectiveVertAlignment(levels, gl);
    TgdHorzAlignment halign = EffectiveHorzAlignment(levels, gl);
    TColor transparent = TransparentColor();
    if (HasGetDrawInfo()) {
        if (!privateFont_) privateFont_ = std::make_unique<TFont>();
        if (font) privateFont_->Assign(*font);
        TgdDrawInfo info{privateFont_.get(), bg, wrap ? TgdWordWrap::wwOn : TgdWordWrap::wwOff, clDefault, valign, halign};
        DoGetDrawInfo(dataCol, dataRow, info);
        if (editorShown_ && col == Col() && row == Row()) ApplyDrawInfoToEditor(info);
        font = info.Font ? info.Font : font;
        bg = info.Color;
        wrap = info.WordWrap != TgdWordWrap::wwOff;
        valign = info.VertAlignment == TgdVertAlignment::vtaDefault ? TgdVertAlignment::vtaTop : info.VertAlignment;
        halign = info.HorzAlignment == TgdHorzAlignment::htaDefault ? TgdHorzAlignment::htaLeft : info.HorzAlignment;
        if (info.TransparentColor != clDefault) transparent = info.TransparentColor;
        paintFont_ = nullptr;  // the handler's font object may have changed in place
    }
    bool inColour = SelectionInColor();
    if (selected && inColour && type != TgdControlType::ctPicture) bg = SelectionColor();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(bg);
    c.FillRect(content);
    bool focusHere = !selected && FocusShownAt(col, row);
    if (focusHere && FocusColor() != clNone && type != TgdControlType::ctPicture) {
        c.Brush().SetColor(FocusColor());
        c.FillRect(content);
    }
    // Text, check boxes and pictures are laid out left of the cell's button.
    TRect paint = content;
    if (TgdButtonType button = ShownButtonType(col, row); button != TgdButtonType::btNone)
        paint.Right -= ButtonTotalWidth(button);
    if (valueOk && paint.Left + 3 < paint.Right) {
        switch (type) {
            case TgdControlType::ctText: {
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
                DrawCellText(c, text, rect.Height() - RowLineWidth(), 0, wrap, valign, halign, paint.Top, paint.Left + 3,
                             paint);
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
                                EffectivePictureOption(levels, gl, poCenter), transparent);
                }
                // A picture keeps showing under the selection or focus colour: the colour
                // takes every other pixel.
                if (selected && inColour)
                    OverlayPattern(c, paint, SelectionColor());
                else if (focusHere && FocusColor() != clNone)
                    OverlayPattern(c, paint, FocusColor());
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
    if (focusHere) PaintFocusBorder(c, col, row, rect);
}

void TgdBaseGrid::OverlayPattern(TCanvas& c, const TRect& r, TColor colour) {
    if (r.IsEmpty()) return;
    const TColor rgb = ColorToRGB(colour);
    if (!overlayPattern_ || overlayRgb_ != rgb) {
        overlayPattern_ = MakeOverlayPattern(rgb);
        overlayRgb_ = rgb;
    }
    // Black where the colour goes (destination AND checkerboard), then the colour put there
    // with XOR; the other pixels keep what was painted.
    c.Brush().SetBitmap(&GridCheckerboard());
    c.PatBlt(r.Left, r.Top, r.Width(), r.Height(), static_cast<TCopyMode>(0x00A000C9));
    c.Brush().SetBitmap(overlayPattern_.get());
    c.PatBlt(r.Left, r.Top, r.Width(), r.Height(), PATINVERT);
    c.Brush().SetBitmap(nullptr);
}

void TgdBaseGrid::PaintFocusBorder(TCanvas& c, int32_t col, int32_t row, const TRect& rect) {
    switch (FocusBorder()) {
        case TgdFocusBorder::fbDot: {
            TRect r{rect.Left, rect.Top, rect.Right - ColLineWidth(), rect.Bottom - RowLineWidth()};
            bool plain = FocusColor() == clNone || FocusFontColor() == clNone;
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.Brush().SetColor(plain ? Color() : FocusColor());
            TColor fontColour = c.Font().Color();
            c.Font().SetColor(plain ? Font()->Color() : FocusFontColor());
            TgdControlType type = EffectiveControlType(LevelsOf(DisplayToDataCol(col), DisplayToDataRow(row)));
            if (type == TgdControlType::ctNone || type == TgdControlType::ctPicture) c.FrameRect(r);
            c.DrawFocusRect(r);
            c.Font().SetColor(fontColour);
            paintFont_ = nullptr;
            break;
        }
        case TgdFocusBorder::fbSingle:
        case TgdFocusBorder::fbDouble: {
            // On the grid lines around the cell: the left and upper neighbours' lines and the
            // cell's own.
            TRect r{rect.Left - 1, rect.Top - 1, rect.Right, rect.Bottom};
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.Brush().SetColor(clBlack);
            c.FrameRect(r);
            if (FocusBorder() == TgdFocusBorder::fbDouble) c.FrameRect(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
            break;
        }
        case TgdFocusBorder::fbNone:
            break;
    }
}

}  // namespace grid
