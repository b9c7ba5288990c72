// Cell buttons: the button in the top-right corner of a cell (combo, normal, spin, date-time),
// its size, where it lies and takes presses, which half of a spin button a point is on, painting in its normal,
// hot and pressed looks, and the press cycle with its events and the spin repeat.
#include <algorithm>

#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/grid_pictures.h"

namespace grid {

using namespace fw;

namespace {
bool IsSpin(TgdButtonType t) { return t == TgdButtonType::btVertSpin || t == TgdButtonType::btHorzSpin; }
}  // namespace

TgdButtonType TgdBaseGrid::ShownButtonType(int32_t displayCol, int32_t displayRow) const {
    // Fixed data columns and rows are cells like any other: only the heading row and the row
    // bar have no cell buttons.
    if (displayCol < 1 || displayRow < 1 || displayCol >= ColCount() || displayRow >= RowCount() || IsInsertRow(displayRow))
        return TgdButtonType::btNone;
    int32_t c = DisplayToDataCol(displayCol), r = DisplayToDataRow(displayRow);
    if (c < 1 || r < 1 || r > Rows()) return TgdButtonType::btNone;
    TgdButtonType t = EffectiveButtonType(LevelsOf(c, r), GridLevel());
    return t == TgdButtonType::btDefault ? TgdButtonType::btNone : t;
}

TgdCustomButton* TgdBaseGrid::ButtonObject(TgdButtonType t) const {
    if (t == TgdButtonType::btNone || t == TgdButtonType::btDefault) return nullptr;
    std::unique_ptr<TgdCustomButton>& slot = buttons_[static_cast<size_t>(t)];
    if (slot) return slot.get();
    auto edge = [this] { return ButtonEdgeWidth(); };
    const TBitmap* arrow = &GridPicture(TgdPictureId::ArrowCombo);
    const TBitmap* ellipsis = &GridPicture(TgdPictureId::ButDetail);
    int32_t h = DefaultButtonHeight(), w = DefaultButtonWidth();
    switch (t) {
        case TgdButtonType::btCombo: slot = std::make_unique<TgdComboButton>(edge, arrow, nullptr, h, w); break;
        case TgdButtonType::btNormal: slot = std::make_unique<TgdNormalButton>(edge, ellipsis, nullptr, h, w); break;
        case TgdButtonType::btVertSpin:
            slot = std::make_unique<TgdVertSpinButton>(edge, SpinButtonHeight(), SpinButtonWidth());
            break;
        case TgdButtonType::btHorzSpin:
            slot = std::make_unique<TgdHorzSpinButton>(edge, SpinButtonHeight(), SpinButtonWidth());
            break;
        default:
            slot = std::make_unique<TgdDateTimeButton>(edge, arrow, ellipsis, t == TgdButtonType::btDateTimePopup,
                                                       nullptr, h, w);
            break;
    }
    return slot.get();
}

void TgdBaseGrid::SetComboButtonBitmap(const TBitmap* glyph, int32_t height, int32_t width) {
    buttons_[static_cast<size_t>(TgdButtonType::btCombo)] = std::make_unique<TgdComboButton>(
        [this] { return ButtonEdgeWidth(); }, &GridPicture(TgdPictureId::ArrowCombo), glyph, height, width);
    comboButtonOwn_ = true;
    Invalidate();
    if (editorShown_) RefreshEditor(true);
}

int32_t TgdBaseGrid::ButtonTotalWidth(TgdButtonType t) const {
    TgdCustomButton* b = ButtonObject(t);
    return b ? b->TotalWidth() : 0;
}

int32_t TgdBaseGrid::ButtonTotalHeight(TgdButtonType t) const {
    TgdCustomButton* b = ButtonObject(t);
    return b ? b->TotalHeight() : 0;
}

TRect TgdBaseGrid::CellButtonRect(int32_t displayCol, int32_t displayRow) const {
    TgdButtonType t = ShownButtonType(displayCol, displayRow);
    if (t == TgdButtonType::btNone) return {};
    TRect cell = CellBounds(displayCol, displayRow);
    if (cell.IsEmpty()) return {};
    TRect content{cell.Left, cell.Top, cell.Right - ColLineWidth(), cell.Bottom - RowLineWidth()};
    // The top-right corner, never over the cell's first three pixels; the column at its left
    // edge stays the cell's (it parts the button from the text), so the face starts one right.
    TRect r{std::max(content.Left + 3, content.Right - ButtonTotalWidth(t)) + 1, content.Top, content.Right,
            std::min(content.Bottom, content.Top + ButtonTotalHeight(t))};
    if (r.Left >= r.Right || r.Top >= r.Bottom) return {};
    return r;
}

TgdSpinButton TgdBaseGrid::ButtonPartAt(int32_t x, int32_t y, int32_t displayCol, int32_t displayRow) const {
    // A list box and a browsing grid show their buttons but no button takes a press.
    if (GridMode() == TgdGridMode::gmListBox || GridMode() == TgdGridMode::gmBrowse) return TgdSpinButton::sbNone;
    TRect r = CellButtonRect(displayCol, displayRow);
    // The zone that takes the press is the button as painted, reaching over its right and
    // bottom edges onto the cell's grid lines.
    if (r.IsEmpty() || x < r.Left || x > r.Right || y < r.Top || y > r.Bottom) return TgdSpinButton::sbNone;
    TgdButtonType t = ShownButtonType(displayCol, displayRow);
    if (t == TgdButtonType::btVertSpin) return y < r.Top + r.Height() / 2 ? TgdSpinButton::sbUp : TgdSpinButton::sbDown;
    if (t == TgdButtonType::btHorzSpin) return x < r.Left + r.Width() / 2 ? TgdSpinButton::sbDown : TgdSpinButton::sbUp;
    return TgdSpinButton::sbButton;
}

// ---- painting ----

void TgdBaseGrid::PaintCellButton(int32_t displayCol, int32_t displayRow, TColor background) {
    TgdButtonType t = ShownButtonType(displayCol, displayRow);
    TRect r = CellButtonRect(displayCol, displayRow);
    if (t == TgdButtonType::btNone || r.IsEmpty()) return;
    int32_t dataCol = DisplayToDataCol(displayCol), dataRow = DisplayToDataRow(displayRow);
    bool active = displayCol == Col() && displayRow == Row() && EditModeActive() && !IsCellReadOnlyAt(dataCol, dataRow);
    bool pressedHere = buttonCell_.Col == displayCol && buttonCell_.Row == displayRow && buttonPart_ != TgdSpinButton::sbNone;
    bool hotHere = hotButton_.Col == displayCol && hotButton_.Row == displayRow;
    if (!pressedHere && !hotHere && !active && InactiveButtonState() == TgdInactiveButtonState::ibsNone) return;
    bool face = pressedHere || hotHere || active || InactiveButtonState() == TgdInactiveButtonState::ibsBackGround;
    TCanvas& c = Canvas();
    TgdCustomButton* button = ButtonObject(t);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    TColor faceColor = button->Color() != clNone ? button->Color() : TColor(clBtnFace);
    c.Brush().SetColor(face ? faceColor : background);
    c.FillRect(r);
    auto frame = [&](TRect f, bool down) {
        if (f.IsEmpty()) return;
        // A button shown without its face (an inactive one of ibsPicture) has no frame either.
        if (down)
            c.DrawEdge(f, BDR_SUNKENOUTER, BF_RECT);
        else if (face && (hotHere || !FlatButtons() || pressedHere))
            c.DrawEdge(f, EDGE_RAISED, BF_RECT);
    };
    auto arrow = [&](const TRect& f, int dir, bool down) {
        // A small filled triangle pointing up (0), down (1), left (2) or right (3).
        int32_t cx = (f.Left + f.Right) / 2 + (down ? 1 : 0), cy = (f.Top + f.Bottom) / 2 + (down ? 1 : 0);
        c.Brush().SetColor(clBlack);
        c.Pen().SetColor(clBlack);
        std::vector<TPoint> p;
        if (dir == 0) p = {{cx - 2, cy + 1}, {cx + 2, cy + 1}, {cx, cy - 1}};
        if (dir == 1) p = {{cx - 2, cy - 1}, {cx + 2, cy - 1}, {cx, cy + 1}};
        if (dir == 2) p = {{cx + 1, cy - 2}, {cx + 1, cy + 2}, {cx - 1, cy}};
        if (dir == 3) p = {{cx - 1, cy - 2}, {cx - 1, cy + 2}, {cx + 1, cy}};
        c.Polygon(p);
    };
    if (IsSpin(t)) {
        // Spin halves have no glyph to show without their face.
        if (!face) return;
        bool vertical = t == TgdButtonType::btVertSpin;
        TRect first = r, second = r;
        if (vertical) {
            first.Bottom = r.Top + r.Height() / 2;
            second.Top = first.Bottom;
        } else {
            first.Right = r.Left + r.Width() / 2;
            second.Left = first.Right;
        }
        // first: up (vertical) or left (across), the second half the other way.
        bool firstDown = pressedHere && buttonPart_ == (vertical ? TgdSpinButton::sbUp : TgdSpinButton::sbDown);
        bool secondDown = pressedHere && buttonPart_ == (vertical ? TgdSpinButton::sbDown : TgdSpinButton::sbUp);
        frame(first, firstDown);
        frame(second, secondDown);
        arrow(first, vertical ? 0 : 2, firstDown);
        arrow(second, vertical ? 1 : 3, secondDown);
        return;
    }
    frame(r, pressedHere);
    if (!button->UsesDefaultGlyph() && button->Glyph()) {
        // A picture of its own, centred on the face.
        const TBitmap& g = *button->Glyph();
        int32_t shift = pressedHere ? 1 : 0;
        c.Draw((r.Left + r.Right - g.Width()) / 2 + shift, (r.Top + r.Bottom - g.Height()) / 2 + shift, g);
        return;
    }
    bool ellipsis = t == TgdButtonType::btNormal || t == TgdButtonType::btDateTimePopup;
    if (ellipsis) {
        int32_t cx = (r.Left + r.Right) / 2 + (pressedHere ? 1 : 0), cy = (r.Top + r.Bottom) / 2 + (pressedHere ? 1 : 0);
        c.Brush().SetColor(clBlack);
        for (int dx : {-3, 0, 3}) c.FillRect(TRect{cx + dx - 1, cy, cx + dx + 1, cy + 2});
    } else {
        arrow(r, 1, pressedHere);
    }
}

bool TgdBaseGrid::IsCellReadOnlyAt(int32_t dataCol, int32_t dataRow) const { return !IsCellEditable(dataCol, dataRow); }

// ---- the press cycle ----

bool TgdBaseGrid::ButtonPress(int32_t x, int32_t y, int32_t displayCol, int32_t displayRow) {
    if (GridMode() == TgdGridMode::gmListBox) return false;
    TgdSpinButton part = ButtonPartAt(x, y, displayCol, displayRow);
    TgdButtonType t = ShownButtonType(displayCol, displayRow);
    int32_t dataCol = DisplayToDataCol(displayCol), dataRow = DisplayToDataRow(displayRow);
    // A cell that only takes list or calendar values has no text to click into: all of it
    // acts as its drop-down button.
    if (part == TgdSpinButton::sbNone && GridMode() != TgdGridMode::gmBrowse &&
        (t == TgdButtonType::btCombo || t == TgdButtonType::btDateTimeDropDown) && IsCellEditable(dataCol, dataRow) &&
        CellBounds(displayCol, displayRow).Contains(x, y)) {
        TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
        EffectiveButtonType(LevelsOf(dataCol, dataRow), GridLevel(), &style);
        if (style == TgdDropDownStyle::ddDropDownList) part = TgdSpinButton::sbButton;
    }
    if (part == TgdSpinButton::sbNone) return false;
    buttonPressing_ = true;
    buttonCell_ = {displayCol, displayRow};
    buttonDownCell_ = buttonCell_;
    buttonDownPart_ = part;
    buttonPart_ = part;
    spinCount_ = 0;
    spinTicked_ = false;
    // The press holds the mouse before its events fire, so that their handlers see it.
    SetMouseStatus(msCellPressed);
    SetCapture(Handle());
    InvalidateCell(displayCol, displayRow);
    try {
        if (t == TgdButtonType::btNormal || t == TgdButtonType::btDateTimePopup || t == TgdButtonType::btCombo) {
            // A button of its own closes any list or calendar left open by another cell.
            if (t != TgdButtonType::btCombo) CloseDropDowns(false);
            DoButtonDown(dataCol, dataRow);
            // A combo button closes the cell's open list, or opens it.
            if (t == TgdButtonType::btCombo) {
                if (ComboDroppedDown() && DroppedDataCol() == dataCol && DroppedDataRow() == dataRow)
                    CloseDropDown();
                else if (dataCol == CurrentDataCol() && dataRow == CurrentDataRow())
                    DropDownCombo();
            }
        } else if (t == TgdButtonType::btDateTimeDropDown) {
            // The calendar button closes the cell's open calendar, or opens it.
            ToggleDateTimeDropDown(dataCol, dataRow);
        } else if (IsSpin(t)) {
            CloseDropDowns(false);
            DoSpinButtonDown(dataCol, dataRow, part);
            spinCount_ = 1;
            SpinStep(1);
            TgdSpinOptions options;
            double increment = 0;
            EffectiveSpin(LevelsOf(dataCol, dataRow), options, increment);
            if (options.Contains(TgdSpinOption::spoAutoRepeat)) StartSpinTimer(true);
            if (GetCapture() != Handle()) ResetButtonPress();
        }
    } catch (...) {
        ResetButtonPress();
        throw;
    }
    return true;
}

void TgdBaseGrid::SpinStep(int32_t count) {
    int32_t dataCol = DisplayToDataCol(buttonCell_.Col), dataRow = DisplayToDataRow(buttonCell_.Row);
    TgdSpinButton part = buttonPart_;
    DoSpinRepeat(dataCol, dataRow, count, part);
    SpinIncrementCell(dataCol, dataRow, part);
}

void TgdBaseGrid::SpinIncrementCell(int32_t dataCol, int32_t dataRow, TgdSpinButton part) {
    if (part != TgdSpinButton::sbUp && part != TgdSpinButton::sbDown) return;
    TgdCellLevels levels = LevelsOf(dataCol, dataRow);
    TgdSpinOptions options;
    double increment = 0;
    EffectiveSpin(levels, options, increment);
    if (!options.Contains(TgdSpinOption::spoAutoIncrement)) return;
    // Picture cells step through the names of the grid's image list.
    if (EffectiveControlType(levels) == TgdControlType::ctPicture) {
        SpinPictureCell(dataCol, dataRow, part);
        return;
    }
    if (EffectiveControlType(levels) != TgdControlType::ctText) return;
    if (dataCol != CurrentDataCol() || dataRow != CurrentDataRow()) return;
    if (!editing_ && !StartEditing(1, false)) return;
    if (!editorShown_) ShowEditor();
    TgdEditGridControl& editor = *textControl_;
    editor.SetSelLength(0);
    std::string current = VarToStr(editor.GetValue().Value());
    // The number at the caret (an empty cell counts as 0) takes the step.
    std::string source = current.empty() ? std::string("0") : current;
    int32_t start = 0, length = 0;
    std::string next = IncrementNumberAt(source, editor.SelStart(), part == TgdSpinButton::sbUp ? increment : -increment,
                                         start, length);
    if (next.empty() || next == current) return;
    next = FitToCellMask(dataCol, dataRow, source, next, start, length);
    if (next.empty()) return;
    bool accept = true;
    TgdVariant value(next);
    int32_t pos = start + 1, len = length;
    DoSpinIncrement(dataCol, dataRow, part, value, pos, len, accept);
    std::string chosen = value.IsEmpty() || value.IsNull() ? std::string() : VarToStr(value.Value());
    if (!accept || chosen == current || !CanStartEditing(true)) return;
    editor.SetEditValue(TgdVariant(chosen), true);
    editor.SetSelStart(std::clamp(pos + len - 1, 0, static_cast<int32_t>(chosen.size())));
}

void TgdBaseGrid::ResetButtonPress() {
    StopSpinTimer();
    if (buttonCell_.Col >= 0) InvalidateCell(buttonCell_.Col, buttonCell_.Row);
    buttonPart_ = TgdSpinButton::sbNone;
    spinCount_ = 0;
}

void TgdBaseGrid::SpinTimerTick() {
    // The repeat ends when the focus went elsewhere while the button was held.
    bool focused = Focused() || currentEditControl_->Focused();
    bool pressing = focused && buttonPressing_ && GetCapture() == Handle() && buttonPart_ != TgdSpinButton::sbNone &&
                    IsSpin(ShownButtonType(buttonCell_.Col, buttonCell_.Row)) && spinTimer_ != 0;
    if (!pressing) {
        ResetButtonPress();
        return;
    }
    // The first tick came after the start delay; from now on the repeat delay applies.
    SwitchSpinTimer();
    spinTicked_ = true;
    try {
        SpinStep(++spinCount_);
    } catch (...) {
        // A step that fails ends the repeat: no further step runs on the next ticks.
        ResetButtonPress();
        InvalidateCell(Col(), Row());
        throw;
    }
}

bool TgdBaseGrid::HandPressToList(int32_t x, int32_t y) {
    // So that a press on the combo button, dragged down into the list and released on a row,
    // chooses that row, as a combo box does.
    if (!ComboDroppedDown() || !activeCombo_ || !activeCombo_->ListGrid()) return false;
    if (DroppedDataCol() != DisplayToDataCol(buttonDownCell_.Col) || DroppedDataRow() != DisplayToDataRow(buttonDownCell_.Row))
        return false;
    TgdComboGrid& list = *activeCombo_->ListGrid();
    TPoint local = list.ScreenToClient(ClientToScreen(TPoint{x, y}));
    if (!list.ClientRect().Contains(local.X, local.Y)) return false;
    TCellCoord_gd pressed = buttonDownCell_;
    buttonPressing_ = false;
    ResetButtonPress();
    buttonCell_ = buttonDownCell_ = {-1, -1};
    hotButton_ = pressed;
    SetMouseStatus(msNone);
    if (GetCapture() == Handle()) ReleaseCapture();
    list.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(local.X, local.Y));
    return true;
}

void TgdBaseGrid::ButtonMouseMove(int32_t x, int32_t y) {
    if (HandPressToList(x, y)) return;
    TgdSpinButton part = ButtonPartAt(x, y, buttonDownCell_.Col, buttonDownCell_.Row);
    bool onPressed = part == buttonDownPart_;
    if (!onPressed && buttonPart_ != TgdSpinButton::sbNone) {
        // Off the pressed button (or onto the other half): the press pauses.
        hotButton_ = buttonDownCell_;
        ResetButtonPress();
    } else if (onPressed && buttonPart_ == TgdSpinButton::sbNone) {
        buttonPart_ = buttonDownPart_;
        spinCount_ = 0;
        InvalidateCell(buttonCell_.Col, buttonCell_.Row);
        TgdSpinOptions options;
        double increment = 0;
        EffectiveSpin(LevelsOf(DisplayToDataCol(buttonCell_.Col), DisplayToDataRow(buttonCell_.Row)), options, increment);
        if (IsSpin(ShownButtonType(buttonCell_.Col, buttonCell_.Row)) && options.Contains(TgdSpinOption::spoAutoRepeat))
            StartSpinTimer(!spinTicked_);
    }
}

void TgdBaseGrid::ButtonRelease(int32_t x, int32_t y) {
    TCellCoord_gd cell = buttonDownCell_;
    TgdButtonType t = ShownButtonType(cell.Col, cell.Row);
    int32_t dataCol = DisplayToDataCol(cell.Col), dataRow = DisplayToDataRow(cell.Row);
    bool onButton = ButtonPartAt(x, y, cell.Col, cell.Row) != TgdSpinButton::sbNone;
    bool active = buttonPart_ != TgdSpinButton::sbNone;
    TgdSpinButton part = buttonDownPart_;
    buttonPressing_ = false;
    ResetButtonPress();
    buttonCell_ = buttonDownCell_ = {-1, -1};
    hotButton_ = {-1, -1};
    if (GetCapture() == Handle()) ReleaseCapture();
    // The up events carry the current cell, the click the cell where the press began.
    switch (t) {
        case TgdButtonType::btNormal:
            if (onButton) DoButtonClick(dataCol, dataRow);
            DoButtonUp(CurrentDataCol(), CurrentDataRow());
            break;
        case TgdButtonType::btCombo:
        case TgdButtonType::btDateTimeDropDown:
            DoButtonClick(dataCol, dataRow);
            DoButtonUp(CurrentDataCol(), CurrentDataRow());
            break;
        case TgdButtonType::btDateTimePopup:
            // The modal calendar runs between the click and the up, wherever the release was.
            DoButtonClick(dataCol, dataRow);
            ToggleDateTimeDropDown(dataCol, dataRow);
            DoButtonUp(CurrentDataCol(), CurrentDataRow());
            break;
        case TgdButtonType::btVertSpin:
        case TgdButtonType::btHorzSpin:
            if (active && onButton) DoSpinButtonClick(dataCol, dataRow, part);
            if (active) DoSpinButtonUp(CurrentDataCol(), CurrentDataRow(), part);
            break;
        default: break;
    }
}

void TgdBaseGrid::UpdateHotButton(int32_t x, int32_t y) {
    // The button under the mouse is drawn hot in the edit modes: a flat button that is
    // no spin button, or a button of another cell than the current one whose inactive look is
    // not the plain face already.
    TCellCoord_gd cell = CellAtPoint(x, y);
    TCellCoord_gd hot{-1, -1};
    const bool editMode = GridMode() == TgdGridMode::gmEdit || GridMode() == TgdGridMode::gmEditInsert;
    if (cell.Col >= 0 && cell.Row >= 0 && editMode && ButtonPartAt(x, y, cell.Col, cell.Row) != TgdSpinButton::sbNone &&
        !IsCellReadOnlyAt(DisplayToDataCol(cell.Col), DisplayToDataRow(cell.Row))) {
        bool flat = FlatButtons() && !IsSpin(ShownButtonType(cell.Col, cell.Row));
        bool inactive = !(cell.Col == Col() && cell.Row == Row()) &&
                        InactiveButtonState() != TgdInactiveButtonState::ibsBackGround;
        if (flat || inactive) hot = cell;
    }
    if (hot == hotButton_) return;
    if (hotButton_.Col >= 0) InvalidateCell(hotButton_.Col, hotButton_.Row);
    hotButton_ = hot;
    if (hot.Col >= 0) {
        InvalidateCell(hot.Col, hot.Row);
        if (FlatButtons()) StartHoverTimer();
    }
}

void TgdBaseGrid::RecheckHotButton() {
    // While a list was open the grid saw no mouse moves: the pointer may have come to rest on
    // the button (or left it) since.
    TPoint p;
    if (!HandleAllocated() || !GetCursorPos(p)) return;
    p = ScreenToClient(p);
    UpdateHotButton(p.X, p.Y);
}

void TgdBaseGrid::HoverTimerTick() {
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    if (hotButton_.Col >= 0 && ButtonPartAt(p.X, p.Y, hotButton_.Col, hotButton_.Row) != TgdSpinButton::sbNone) return;
    if (hotButton_.Col >= 0) InvalidateCell(hotButton_.Col, hotButton_.Row);
    hotButton_ = {-1, -1};
    StopTimer(hoverTimer_);
}

}  // namespace grid
