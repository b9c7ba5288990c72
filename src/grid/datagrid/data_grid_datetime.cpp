// The data grid's date-time drop-down: which definition a cell uses, the private copy of it
// on the grid's own drop-down window, opening it below the cell (or as a modal tool window),
// taking the chosen value into the cell as text, cancelling and closing.
#include <algorithm>
#include <cmath>

#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "framework/widgets/window_api.h"
#include "grid/common/date_pictures.h"
#include "grid/base/inplace_edit.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

using namespace fw;

namespace grid {

namespace {

bool IsDateTimeButtonType(TgdButtonType t) {
    return t == TgdButtonType::btDateTimeDropDown || t == TgdButtonType::btDateTimePopup;
}

}  // namespace

TgdDateTimeDefComponent* TgdBaseGrid::GetCellDateTimeDef(int32_t dataCol, int32_t dataRow) const {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > Rows()) return nullptr;
    return EffectiveDateTimeDef(LevelsOf(dataCol, dataRow), GridLevel());
}

bool TgdBaseGrid::CanDropDateTime(int32_t dataCol, int32_t dataRow) const {
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > Rows()) return false;
    if (GridMode() != TgdGridMode::gmEdit && GridMode() != TgdGridMode::gmEditInsert) return false;
    if (!IsDateTimeButtonType(EffectiveButtonType(LevelsOf(dataCol, dataRow), GridLevel()))) return false;
    return !IsCellReadOnly(dataCol, dataRow) && GetCellDateTimeDef(dataCol, dataRow) != nullptr;
}

bool TgdBaseGrid::ToggleDateTimeDropDown(int32_t dataCol, int32_t dataRow) {
    if (DateTimeDropDownOpen() && dtDropCol_ == dataCol && dtDropRow_ == dataRow) {
        CloseDropDowns(false);
        return true;
    }
    if (dataCol != CurrentDataCol() || dataRow != CurrentDataRow() || !CanDropDateTime(dataCol, dataRow)) return false;
    DropDownDateTime(dataCol, dataRow);
    return true;
}

bool TgdBaseGrid::DropDownCurrent() {
    int32_t dataCol = CurrentDataCol(), dataRow = CurrentDataRow();
    if (dataCol < 1 || dataRow < 1) return false;
    TgdButtonType t = EffectiveButtonType(LevelsOf(dataCol, dataRow), GridLevel());
    if (t == TgdButtonType::btCombo) {
        DropDownCombo();
        return ComboDroppedDown();
    }
    if (!CanDropDateTime(dataCol, dataRow)) return false;
    DropDownDateTime(dataCol, dataRow);
    return true;
}

TgdDropDownForm* TgdBaseGrid::DateTimeForm() {
    if (!dateTimeForm_) {
        dateTimeForm_ = new TgdDropDownForm(this);
        dateTimeForm_->SetVisible(false);
        dateTimeForm_->SetEnabled(false);
        dateTimeForm_->Font()->Assign(*Font());
    }
    return dateTimeForm_;
}

bool TgdBaseGrid::DateTimeDropDownOpen() const {
    if (dateTimeForm_ && dateTimeForm_->Visible()) return true;
    TWinControl* panel = dateTimeCopy_ ? dateTimeCopy_->GetDateTimeControl() : nullptr;
    return panel && panel->Parent() && panel->Parent() != dateTimeForm_;
}

bool TgdBaseGrid::AnyDropDownOpen() const { return ComboDroppedDown() || DateTimeDropDownOpen(); }

bool TgdBaseGrid::InDateTimePanel(HWND target) const {
    TWinControl* panel = dateTimeCopy_ ? dateTimeCopy_->GetDateTimeControl() : nullptr;
    if (!panel || target == 0) return false;
    for (TControl* c = FindControlByHandle(target); c; c = c->Parent())
        if (c == panel) return true;
    return false;
}

void TgdBaseGrid::DropDownDateTime(int32_t dataCol, int32_t dataRow) {
    CloseDropDowns(false);
    TgdDropDownForm* form = DateTimeForm();
    TgdButtonType button = EffectiveButtonType(LevelsOf(dataCol, dataRow), GridLevel());
    bool popup = button == TgdButtonType::btDateTimePopup;
    // The private copy: one of the cell's definition class, on the grid's window.
    TgdDateTimeDefComponent* def = GetCellDateTimeDef(dataCol, dataRow);
    if (dateTimeCopy_ && (!def || dateTimeCopy_->ClassName() != def->ClassName())) {
        delete dateTimeCopy_;
        dateTimeCopy_ = nullptr;
        lastDateTimeDef_ = nullptr;
    }
    if (def && !dateTimeCopy_) {
        dateTimeCopy_ = def->NewOfSameClass(form);
        if (TWinControl* panel = dateTimeCopy_->GetDateTimeControl()) panel->SetParent(form);
        dateTimeCopy_->SetOnAccept([this](TPersistent*) { RequestAcceptDateTime(); });
        dateTimeCopy_->SetOnCancel([this](TPersistent*) { RequestCancelDateTime(); });
    }
    if (dateTimeCopy_) {
        dateTimeCopy_->SetValue(TgdVariant());
        if (!dateTimeInitDone_) {
            if (def != lastDateTimeDef_) {
                if (def->GetDateTimeProps() && dateTimeCopy_->GetDateTimeProps())
                    dateTimeCopy_->GetDateTimeProps()->Assign(*def->GetDateTimeProps());
                lastDateTimeDef_ = def;
            }
            dateTimeCopy_->SetPopup(popup);
            dateTimeCopy_->Show();
            DoDateTimeInit(dateTimeCopy_, dataCol, dataRow);
            dateTimeInitDone_ = true;
        }
    }
    if (dtDropCol_ < 0) {
        DoDateTimeDropDown(dateTimeCopy_, dataCol, dataRow);
        dtDropCol_ = dataCol;
        dtDropRow_ = dataRow;
    }
    // Style: borderless below the cell, or a captioned tool window.
    dateTimePopupStyle_ = popup;
    form->SetBorderStyle(popup ? TFormBorderStyle::bsToolWindow : TFormBorderStyle::bsNone);
    form->SetDropDown(!popup);
    if (popup && dateTimeCopy_ && dateTimeCopy_->GetDateTimeProps())
        form->SetCaption(dateTimeCopy_->GetDateTimeProps()->GetCaption());
    if (dateTimeCopy_ && dateTimeCopy_->GetValue().IsEmpty()) dateTimeCopy_->SetValue(GetCellDateTimeValue());
    // Size and place.
    TWinControl* panel = dateTimeCopy_ ? dateTimeCopy_->GetDateTimeControl() : nullptr;
    int32_t displayCol = DataToDisplayCol(dtDropCol_), displayRow = DataToDisplayRow(dtDropRow_);
    TRect cell = DropDownAnchorRect(displayCol, displayRow);
    int32_t width = panel ? panel->Width() : GetColWidth(displayCol);
    int32_t height = panel ? panel->Height() : 15;
    width += form->Width() - form->ClientWidth();
    height += form->Height() - form->ClientHeight();
    TPoint p = ClientToScreen(TPoint{cell.Left, cell.Bottom});
    if (width < cell.Width()) p.X += cell.Width() - width;
    if (panel) panel->SetBounds(0, 0, panel->Width(), panel->Height());
    if (popup) {
        CentreOnScreen(p, width, height);
    } else {
        int32_t screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
        if (p.X + width > screenW) p.X = std::max(0, screenW - width);
        if (p.Y + height > screenH) p.Y = std::max(0, p.Y - cell.Height() - height);
    }
    form->SetBounds(p.X, p.Y, width, height);
    // Show.
    form->SetEnabled(true);
    if (!popup) {
        RegisterDropDownGrid(this);
        form->Show();
        if (panel) panel->SetVisible(true);
    } else {
        calendarAccepted_ = calendarClosed_ = false;
        calendarModal_ = true;
        if (panel) panel->SetVisible(true);
        try {
            form->ShowModal();
        } catch (...) {
            calendarModal_ = false;
            throw;
        }
        if (calendarAccepted_)
            AcceptDateTime();
        else if (calendarClosed_)
            CancelDateTime();
        else
            CloseDropDowns(false);
        calendarModal_ = false;
        return;
    }
    Update();
    if (dateTimeCopy_) dateTimeCopy_->FocusFirst();
}

void TgdBaseGrid::CentreOnScreen(TPoint& position, int32_t width, int32_t height) const {
    position.X = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    position.Y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
}

TgdVariant TgdBaseGrid::GetCellDateTimeValue() {
    TgdVariant value = GetCellValue(CurrentDataCol(), CurrentDataRow());
    if (value.IsEmpty() || value.IsNull()) return {};
    double d = VariantToDateTime(value);
    if (d == 0 && value.IsText()) return {};
    return TgdVariant(Variant::FromDate(d));
}

TgdVariant TgdBaseGrid::GetDateTimeValue(int32_t dataCol, int32_t dataRow) {
    TgdVariant value = dateTimeCopy_ ? dateTimeCopy_->GetValue() : TgdVariant();
    DoDateTimeGetValue(dateTimeCopy_, dataCol, dataRow, value);
    if (value.IsPicture()) return value;
    TVarType t = value.Value().VarType();
    if (t != TVarType::varDate && t != TVarType::varDouble) return value;
    double dt = value.Value().AsDouble();
    TgdDateTimeDisplay display = dateTimeCopy_ ? dateTimeCopy_->GetDateTimeDisplay() : TgdDateTimeDisplay::dtDate;
    std::string picture;
    const std::string& longTime = FormatSettings().LongTimeFormat;
    if (display == TgdDateTimeDisplay::dtTime) {
        picture = longTime;
    } else {
        // The numeric day, month and year picture of the locale's order: a month the locale
        // writes as a name is written as its number here.
        picture = DateDisplayPicture(true);
        if (display == TgdDateTimeDisplay::dtDateTime) {
            uint16_t h, m, s, ms;
            DecodeTime(dt - std::floor(dt), h, m, s, ms);
            if (h || m || s) picture = Trim(picture) + " " + longTime;
        }
    }
    picture = ExpandYearToken(picture);
    if (!LocaleHasAmPm()) picture = RemoveAmPmToken(picture);
    return TgdVariant(FormatDateTime(picture, dt));
}

void TgdBaseGrid::RequestAcceptDateTime() {
    calendarAccepted_ = true;
    if (!dateTimePopupStyle_) AcceptDateTime();
}

void TgdBaseGrid::RequestCancelDateTime() {
    calendarClosed_ = true;
    if (!dateTimePopupStyle_) CancelDateTime();
}

void TgdBaseGrid::AcceptDateTime() {
    if (!dateTimeCopy_ || dateTimeCopy_->GetValue().IsEmpty()) {
        RefreshEditor(true);
        CloseDropDowns(false);
        if (CanFocus()) SetFocus();
        calendarAccepted_ = false;
        return;
    }
    bool wasOpen = CloseDateTimeDropDown(false, true);
    try {
        TgdVariant value = GetDateTimeValue(CurrentDataCol(), CurrentDataRow());
        if (!value.IsEmpty()) {
            std::string error = CellValueError(CurrentCell().ControlType(), value);
            if (!error.empty()) RaiseError(error);
        }
        CurrentCell().SetValue(value, true, true, true);
        RefreshEditor(true);
    } catch (...) {
        RefreshEditor(true);
        calendarAccepted_ = false;
        if (wasOpen) DateTimeRolledUp();
        throw;
    }
    if (wasOpen) DateTimeRolledUp();
    if (CanFocus()) SetFocus();
    calendarAccepted_ = false;
}

void TgdBaseGrid::CancelDateTime() {
    RefreshEditor(true);
    CloseDropDowns(false);
    if (CanFocus() && !Focused() && !(InplaceEditor() && InplaceEditor()->Focused())) SetFocus();
    calendarClosed_ = false;
}

bool TgdBaseGrid::CloseDateTimeDropDown(bool refocusForm, bool update) {
    if (!DateTimeDropDownOpen() && !calendarModal_) return false;
    if (dateTimeForm_) {
        dateTimeForm_->Hide();
        if (dateTimePopupStyle_) dateTimeForm_->Close();
    }
    if (!dateTimePopupStyle_ && !ComboDroppedDown()) UnregisterDropDownGrid(this);
    calendarModal_ = false;
    if (update) Update();
    if (refocusForm)
        if (TCustomForm* f = ParentForm(); f && f->Active()) f->Show();
    return true;
}

void TgdBaseGrid::DateTimeRolledUp() {
    if (dtDropCol_ < 0) return;
    int32_t col = dtDropCol_, row = dtDropRow_;
    dtDropCol_ = dtDropRow_ = -1;
    DoDateTimeRollUp(dateTimeCopy_, col, row);
    RecheckHotButton();
}

void TgdBaseGrid::CloseDropDowns(bool refocusForm) {
    if (ComboDroppedDown()) {
        CloseDropDown();
        return;
    }
    if (CloseDateTimeDropDown(refocusForm, true)) DateTimeRolledUp();
}

void TgdBaseGrid::DateTimeKeyWhileOpen(uint16_t& Key, TShiftState Shift) {
    TWinControl* panel = dateTimeCopy_ ? dateTimeCopy_->GetDateTimeControl() : nullptr;
    auto sendToCalendar = [&](uint16_t key) {
        if (panel) panel->Perform(WM_KEYDOWN, key, 0);
    };
    bool shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt), ctrl = Shift.Contains(ssCtrl);
    if (ctrl) {
        Key = 0;
        return;
    }
    if (alt) {
        if (Key == VK_UP || Key == VK_DOWN) {
            sendToCalendar(VK_ESCAPE);
            Key = 0;
        }
        return;
    }
    if (shift) {
        if (Key == VK_TAB) {
            sendToCalendar(VK_ESCAPE);
            return;
        }
        Key = 0;
        return;
    }
    switch (Key) {
        case VK_TAB: sendToCalendar(VK_ESCAPE); return;
        case VK_F4: sendToCalendar(VK_ESCAPE); break;
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: sendToCalendar(Key); break;
        default: break;
    }
    Key = 0;
}

}  // namespace grid
