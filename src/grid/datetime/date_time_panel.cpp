// The calendar and time panel: its windows, settings, layout, the day grid's texts and
// painting, and the keys, clicks, scroll bar and spin buttons that move the model.
#include "grid/datetime/date_time_panel.h"

#include <algorithm>
#include <cmath>

#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"

using namespace fw;

namespace grid {

namespace {

bool Plain(TShiftState s) { return !s.Contains(ssShift) && !s.Contains(ssCtrl) && !s.Contains(ssAlt); }

bool IsDateOrNumber(const TgdVariant& v) {
    if (v.IsPicture()) return false;
    TVarType t = v.Value().VarType();
    return t == TVarType::varDouble || t == TVarType::varDate;
}

int32_t Even(int32_t n) { return n % 2 ? n + 1 : n; }

TDateTime Today() { return std::floor(fw::Date()); }

std::string CaptionText(const std::string& caption) {
    int32_t underline = 0;
    return StripAccelerator(caption, underline);
}

}  // namespace

// ---- the parts that report to the panel ----

void TgdCalendarDayGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus() && !Focused()) SetFocus();
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    if (Button == TMouseButton::mbLeft) panel_.DayMouseDown(Shift, X, Y);
}

void TgdCalendarDayGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    if (Button == TMouseButton::mbLeft) panel_.DayMouseUp(X, Y);
}

void TgdTimeEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    panel_.TimeKeyDown(*this, Key, Shift);
    if (Key) TEdit::KeyDown(Key, Shift);
}

void TgdTimeEdit::KeyPress(char& Key) {
    panel_.TimeKeyPress(*this, Key);
    if (Key) TEdit::KeyPress(Key);
}

void TgdTimeEdit::DoExit() {
    panel_.TimeFieldExit(*this);
    TEdit::DoExit();
}

void TgdTimeEdit::Change() {
    TEdit::Change();
    panel_.TimeTextChanged();
}

void TgdYearEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    panel_.YearKeyDown(Key, Shift);
    if (Key) TEdit::KeyDown(Key, Shift);
}

void TgdYearEdit::KeyPress(char& Key) {
    panel_.YearKeyPress(Key);
    if (Key) TEdit::KeyPress(Key);
}

void TgdYearEdit::DoExit() {
    panel_.YearExit();
    TEdit::DoExit();
}

// ---- construction ----

TgdDateTime::TgdDateTime(TComponent* AOwner) : TPanel(AOwner) {
    SetBevelOuter(TPanelBevel::bvNone);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetCaption("");
    Build();
    LoadValue(true);
}

TgdDateTime::~TgdDateTime() {
    OnAccept = nullptr;
    OnCancel = nullptr;
}

void TgdDateTime::Build() {
    auto panel = [this](TWinControl* parent, TPanelBevel bevel) {
        auto* p = new TPanel(this);
        p->SetParent(parent);
        p->SetBevelOuter(bevel);
        p->SetCaption("");
        return p;
    };
    datePanel_ = panel(this, TPanelBevel::bvNone);
    datePanel_->SetTabOrder(0);

    // The bevel framing the month goes first so that it lies under the month grid.
    monthBevel_ = new TBevel(this);
    monthBevel_->SetParent(datePanel_);
    monthBevel_->SetStyle(TBevelStyle::bsLowered);
    monthGrid_ = new TgdGrid(this);
    monthGrid_->SetParent(datePanel_);
    // The month shows as painted text; the list is its only way of editing.
    monthGrid_->SetAlwaysShowEditor(false);
    monthGrid_->SetCols(1);
    monthGrid_->SetRows(1);
    monthGrid_->SetHeadingOn(false);
    monthGrid_->SetRowBarOn(false);
    monthGrid_->SetScrollBars(TScrollStyle::ssNone);
    monthGrid_->SetTabStop(false);
    monthGrid_->SetDefaultRowHeight(18);
    monthGrid_->SetBorderStyle(TBorderStyle::bsNone);
    monthGrid_->SetVertAlignment(TgdVertAlignment::vtaCenter);
    monthGrid_->SetCellSelectMode(TgdCellSelectMode::cmNone);
    monthGrid_->SetFocusColor(clHighlight);
    monthGrid_->SetFocusFontColor(clHighlightText);
    monthGrid_->SetStoreData(true);
    monthGrid_->SetGridLines(TgdGridLines::glNone);
    monthGrid_->SetFocusBorder(TgdFocusBorder::fbNone);
    monthGrid_->GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    monthGrid_->GetCol(1)->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
    {
        TgdComboGrid* list = monthGrid_->ColCombo(1)->ListGrid();
        list->SetRows(12);
        list->SetSelectionType(TgdSelectionType::sltColor);
        list->SetGridLines(TgdGridLines::glNone);
        list->SetDropDownRows(12);
    }
    monthGrid_->OnComboCellLoaded = [](TObject*, TgdComboGrid*, int32_t, int32_t row, TgdVariant& value) {
        if (row >= 1 && row <= 12) value = TgdVariant(FormatSettings().LongMonthNames[static_cast<size_t>(row - 1)]);
    };
    monthGrid_->OnComboGetValue = [this](TObject*, TgdComboGrid*, int32_t, int32_t, int32_t comboRow, TgdVariant& value) {
        if (comboRow >= 1 && comboRow <= 12) {
            value = TgdVariant(FormatSettings().LongMonthNames[static_cast<size_t>(comboRow - 1)]);
            MonthChosen(comboRow);
        }
    };
    monthGrid_->HideEditorIfShown(true);
    // Enter and Esc in the month field accept and cancel while its list is closed.
    monthGrid_->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
        if (!monthGrid_->ComboDroppedDown() && (Key == VK_RETURN || Key == VK_ESCAPE)) CalendarKey(Key, Shift);
    };

    yearPanel_ = panel(datePanel_, TPanelBevel::bvLowered);
    yearPanel_->SetColor(clWindow);
    yearEdit_ = new TgdYearEdit(this, *this);
    yearEdit_->SetParent(yearPanel_);
    yearEdit_->SetMaxLength(4);
    yearEdit_->SetTabOrder(1);
    yearUp_ = new TSpeedButton(this);
    yearUp_->SetParent(datePanel_);
    yearUp_->SetCaption("+");
    yearDown_ = new TSpeedButton(this);
    yearDown_->SetParent(datePanel_);
    yearDown_->SetCaption("-");

    dayPanel_ = panel(datePanel_, TPanelBevel::bvNone);
    dayPanel_->SetBorderWidth(1);
    dayPanel_->SetColor(clBtnShadow);
    dayPanel_->SetTabOrder(2);
    dayGrid_ = new TgdCalendarDayGrid(this, *this);
    dayGrid_->SetParent(dayPanel_);
    dayGrid_->SetCols(8);
    dayGrid_->SetHeadingOn(false);
    dayGrid_->SetRowBarOn(false);
    dayGrid_->SetGridLines(TgdGridLines::glNone);
    dayGrid_->SetScrollBars(TScrollStyle::ssNone);
    dayGrid_->SetResizeCols(TgdResizeCols::rcNone);
    dayGrid_->SetResizeRows(TgdResizeRows::rrNone);
    dayGrid_->SetColMoving(false);
    dayGrid_->SetRowMoving(false);
    dayGrid_->SetColSelectMode(TgdColSelectMode::csNone);
    dayGrid_->SetRowSelectMode(TgdRowSelectMode::rsNone);
    dayGrid_->SetCellSelectMode(TgdCellSelectMode::cmNone);
    dayGrid_->SetCheckBoxStyle(TgdCheckBoxStyle::stCheck);
    dayGrid_->SetHeadingColor(clWindow);
    dayGrid_->SetHeading3D(false);
    dayGrid_->SetDefaultColWidth(19);
    dayGrid_->SetDefaultRowHeight(18);
    dayGrid_->SetParentFont(true);
    dayGrid_->SetGridMode(TgdGridMode::gmBrowse);
    dayGrid_->SetAlwaysShowEditor(false);
    dayGrid_->SetFocusBorder(TgdFocusBorder::fbNone);
    dayGrid_->SetBorderStyle(TBorderStyle::bsNone);
    for (int32_t c = 1; c <= 8; ++c) dayGrid_->GetCol(c)->SetHorzAlignment(TgdHorzAlignment::htaCenter);
    dayGrid_->OnCellLoaded = [this](TObject*, int32_t col, int32_t row, TgdVariant& value) { DayCellLoaded(col, row, value); };
    dayGrid_->OnGetDrawInfo = [this](TObject*, int32_t col, int32_t row, TgdDrawInfo& info) { DayDrawInfo(col, row, info); };
    dayGrid_->OnPaint = [this](TObject*) { PaintDayGrid(); };
    dayGrid_->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) { CalendarKey(Key, Shift); };
    SetDayGridRows();
    dayGrid_->SetFixedColCount(1);
    dayGrid_->SetFixedRowCount(1);

    dayScrollBar_ = new TScrollBar(this);
    dayScrollBar_->SetParent(datePanel_);
    dayScrollBar_->SetKind(TScrollBarKind::sbVertical);
    dayScrollBar_->SetParams(23, 0, 47);
    dayScrollBar_->SetLargeChange(4);
    dayScrollBar_->SetTabStop(false);
    dayScrollBar_->SetTabOrder(3);
    dayScrollBar_->OnScroll = [this](TObject*, TScrollCode code, int& pos) { ScrollDays(code, pos); };
    dayScrollBar_->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
        if (Key == VK_RETURN || Key == VK_ESCAPE) CalendarKey(Key, Shift);
    };

    timePanel_ = panel(this, TPanelBevel::bvNone);
    timePanel_->SetParentColor(true);
    timePanel_->SetTabOrder(1);
    timeEditPanel_ = panel(timePanel_, TPanelBevel::bvLowered);
    timeEditPanel_->SetColor(clWindow);
    TgdTimeEdit** edits[4] = {&hourEdit_, &minuteEdit_, &secondEdit_, &ampmEdit_};
    for (int i = 0; i < 4; ++i) {
        auto* e = new TgdTimeEdit(this, *this, static_cast<TgdTimeField>(i));
        e->SetParent(timeEditPanel_);
        e->SetTabOrder(i);
        e->SetAutoSelect(false);
        if (i < 3)
            e->SetMaxLength(2);
        else
            e->SetReadOnly(true);
        *edits[i] = e;
        timeDown_[i] = new TSpeedButton(this);
        timeDown_[i]->SetParent(timePanel_);
        timeDown_[i]->SetCaption("-");
        timeUp_[i] = new TSpeedButton(this);
        timeUp_[i]->SetParent(timePanel_);
        timeUp_[i]->SetCaption("+");
    }
    for (auto*& s : separators_) {
        s = new TLabel(this);
        s->SetParent(timeEditPanel_);
        s->SetCaption(std::string(1, FormatSettings().TimeSeparator));
    }
    okButton_ = new TSpeedButton(this);
    okButton_->SetParent(this);
    okButton_->SetVisible(false);
    okButton_->SetCaption(okCaption_);
    okButton_->OnClick = [this](TObject*) { CloseUp(true); };
    cancelButton_ = new TSpeedButton(this);
    cancelButton_->SetParent(this);
    cancelButton_->SetVisible(false);
    cancelButton_->SetCaption(cancelCaption_);
    cancelButton_->OnClick = [this](TObject*) { CloseUp(false); };
    buttonBevel_ = new TBevel(this);
    buttonBevel_->SetParent(this);
    buttonBevel_->SetShape(TBevelShape::bsTopLine);
    buttonBevel_->SetStyle(TBevelStyle::bsRaised);
    buttonBevel_->SetVisible(false);

    repeatTimer_ = new TTimer(this);
    repeatTimer_->SetEnabled(false);
    repeatTimer_->OnTimer = [this](TObject*) { RepeatTick(); };
    for (TSpeedButton* b : {yearUp_, yearDown_, timeUp_[0], timeUp_[1], timeUp_[2], timeUp_[3], timeDown_[0], timeDown_[1],
                            timeDown_[2], timeDown_[3]}) {
        b->OnMouseDown = [this, b](TObject*, TMouseButton Button, TShiftState, int, int) {
            if (Button == TMouseButton::mbLeft) SpinDown(b);
        };
        b->OnMouseUp = [this, b](TObject*, TMouseButton Button, TShiftState, int, int) {
            if (Button == TMouseButton::mbLeft) SpinUp(b);
        };
    }
    Recolour();
}

void TgdDateTime::RaisePanelError(const std::string& text) const {
    std::string name = Name();
    if (name.empty() && Owner()) name = Owner()->Name();
    throw fw::Exception(name + ": " + text);
}

// ---- settings ----

void TgdDateTime::Assign(const TPersistent& source) {
    auto* src = dynamic_cast<const TgdDateTime*>(&source);
    if (!src) {
        TPanel::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        SetCalendarRows(src->CalendarRows());
        SetDayColor(src->DayColor());
        SetDateTimeDisplay(src->DateTimeDisplay());
        dayNameFontColor_ = src->dayNameFontColor_;
        weekFontColor_ = src->weekFontColor_;
        monthColor_ = src->monthColor_;
        monthFontColor_ = src->monthFontColor_;
        lineColor_ = src->lineColor_;
        disabledFontColor_ = src->disabledFontColor_;
        SetFirstDayOfWeek(src->FirstDayOfWeek());
        // The limits in an order that never crosses the other one.
        if (src->MinDate() > model_.MaxDate) {
            SetMaxDate(src->MaxDate());
            SetMinDate(src->MinDate());
        } else {
            SetMinDate(src->MinDate());
            SetMaxDate(src->MaxDate());
        }
        SetOkCaption(src->OkCaption());
        SetCancelCaption(src->CancelCaption());
        SetDateCaption(src->DateCaption());
        SetSelectSaturday(src->SelectSaturday());
        SetSelectSunday(src->SelectSunday());
        SetShowDayNames(src->ShowDayNames());
        SetShowSeconds(src->ShowSeconds());
        SetShowSingleMonth(src->ShowSingleMonth());
        SetShowToday(src->ShowToday());
        SetShowWeekNumbers(src->ShowWeekNumbers());
        SetParentFont(src->ParentFont());
        if (!src->ParentFont()) Font()->Assign(*src->Font());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TgdDateTime::SetDayGridColour(TColor& field, TColor c) {
    if (field == c) return;
    field = c;
    if (updateCount_ == 0) dayGrid_->Invalidate();
}

void TgdDateTime::SetCalendarRows(int32_t n) {
    if (n == model_.CalendarRows) return;
    model_.CalendarRows = std::min(n, 30);
    CalendarSettingChanged(true, false);
}

TColor TgdDateTime::DayColor() const { return dayGrid_->Color(); }

void TgdDateTime::SetDayColor(TColor c) {
    dayGrid_->SetColor(c);
    if (updateCount_ == 0) dayGrid_->Invalidate();
}

void TgdDateTime::SetDateTimeDisplay(TgdDateTimeDisplay d) {
    if (d == display_) return;
    static const char* const captions[3] = {"Date", "Time", "Date/Time"};
    display_ = d;
    for (const char* c : captions)
        if (caption_ == c) {
            caption_ = captions[static_cast<int>(d)];
            break;
        }
    CalendarSettingChanged(false, false);
}

void TgdDateTime::SetFirstDayOfWeek(TgdFirstDayOfWeek d) {
    if (d == model_.FirstDayOfWeek) return;
    model_.FirstDayOfWeek = d;
    CalendarSettingChanged(false, true);
}

void TgdDateTime::SetMaxDate(double d) {
    if (d == model_.MaxDate) return;
    if (d < model_.MinDate) RaisePanelError("MaxDate is smaller than MinDate");
    model_.MaxDate = d;
    ReArrange();
    if (updateCount_ == 0) LoadValue(false);
}

void TgdDateTime::SetMinDate(double d) {
    if (d == model_.MinDate) return;
    if (d > model_.MaxDate) RaisePanelError("MinDate is larger than MaxDate");
    model_.MinDate = d;
    ReArrange();
    if (updateCount_ == 0) LoadValue(false);
}

void TgdDateTime::SetOkCaption(const std::string& s) {
    okCaption_ = s;
    if (okButton_->Caption() != s) okButton_->SetCaption(s);
}

void TgdDateTime::SetCancelCaption(const std::string& s) {
    cancelCaption_ = s;
    if (cancelButton_->Caption() != s) cancelButton_->SetCaption(s);
}

void TgdDateTime::CalendarSettingChanged(bool rows, bool reload) {
    if (rows) SetDayGridRows();
    ReArrange();
    Refill(false);
    if (reload && updateCount_ == 0) LoadValue(false);
}

void TgdDateTime::SetSelectSaturday(bool v) {
    if (v == model_.SelectSaturday) return;
    model_.SelectSaturday = v;
    CalendarSettingChanged(false, !v);
}

void TgdDateTime::SetSelectSunday(bool v) {
    if (v == model_.SelectSunday) return;
    model_.SelectSunday = v;
    CalendarSettingChanged(false, !v);
}

void TgdDateTime::SetShowDayNames(TgdShowDayNames s) {
    if (s == model_.ShowDayNames) return;
    model_.ShowDayNames = s;
    CalendarSettingChanged(true, true);
}

void TgdDateTime::SetShowSeconds(bool v) {
    if (v == showSeconds_) return;
    showSeconds_ = v;
    ReArrange();
}

void TgdDateTime::SetShowSingleMonth(bool v) {
    if (v == model_.ShowSingleMonth) return;
    model_.ShowSingleMonth = v;
    CalendarSettingChanged(true, true);
}

void TgdDateTime::SetShowToday(bool v) {
    if (v == showToday_) return;
    showToday_ = v;
    if (updateCount_ == 0) dayGrid_->Invalidate();
}

void TgdDateTime::SetShowWeekNumbers(bool v) {
    if (v == showWeekNumbers_) return;
    showWeekNumbers_ = v;
    CalendarSettingChanged(false, false);
}

void TgdDateTime::SetDayGridRows() { dayGrid_->SetRows(model_.GridRows()); }

// ---- value, modes, updates ----

void TgdDateTime::SetValue(const TgdVariant& v) {
    if (v.IsEmpty() && value_.IsEmpty()) return;
    if (!v.IsEmpty() && !IsDateOrNumber(v)) return;
    if (!v.IsEmpty() && !value_.IsEmpty() && v.Value().AsDouble() == value_.Value().AsDouble()) return;
    value_ = v;
    LoadValue(true);
}

TgdVariant TgdDateTime::GetValue() const {
    if (value_.IsEmpty()) return {};
    return TgdVariant(Variant::FromDate(value_.Value().AsDouble()));
}

void TgdDateTime::SetPopup(bool v) {
    if (v == popup_) return;
    popup_ = v;
    Recolour();
}

void TgdDateTime::Recolour() {
    TColor c = popup_ ? clWindow : cl3DLight;
    monthGrid_->SetColor(c);
    yearEdit_->SetColor(c);
    yearPanel_->SetColor(c);
    timeEditPanel_->SetColor(c);
    for (TLabel* s : separators_) s->SetColor(c);
    for (TgdTimeEdit* e : {hourEdit_, minuteEdit_, secondEdit_, ampmEdit_}) e->SetColor(c);
}

void TgdDateTime::BeginUpdate() { ++updateCount_; }

void TgdDateTime::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0) return;
    Arrange();
    Refill(true);
    LoadValue(false);
}

void TgdDateTime::ReArrange() {
    if (updateCount_ == 0) Arrange();
}

void TgdDateTime::Refill(bool revalidate) {
    if (updateCount_ > 0) return;
    model_.Refill();
    if (revalidate) {
        model_.SetDate(TgdVariant(Variant::FromDate(model_.ChosenDate)), Today());
        model_.Refill();
    }
    RefreshCalendar();
}

void TgdDateTime::LoadValue(bool fresh) {
    if (updateCount_ > 0) return;
    model_.Load(value_, fresh, Today());
    scrollBase_ = dayScrollBar_->Position();
    RefreshCalendar();
    FillTimeFields();
}

void TgdDateTime::FillTimeFields() {
    TDateTime t = value_.IsEmpty() ? fw::Time() : value_.Value().AsDouble() - std::floor(value_.Value().AsDouble());
    bool is24 = Is24Hour();
    ampmEdit_->SetText(is24 ? std::string() : FormatDateTime("ampm", t));
    hourEdit_->SetText(is24 ? FormatDateTime("hh", t) : FormatDateTime("hh ampm", t).substr(0, 2));
    minuteEdit_->SetText(FormatDateTime("nn", t));
    secondEdit_->SetText(showSeconds_ ? FormatDateTime("ss", t) : std::string("00"));
    lastHour_ = StrToIntDef(hourEdit_->Text(), 0);
    lastMinute_ = StrToIntDef(minuteEdit_->Text(), 0);
    lastSecond_ = StrToIntDef(secondEdit_->Text(), 0);
    UpdateButtons();
}

bool TgdDateTime::Is24Hour() const { return FormatSettings().TimeAMString.empty() && FormatSettings().TimePMString.empty(); }

void TgdDateTime::RefreshCalendar() {
    if (updateCount_ > 0) return;
    dayGrid_->Invalidate();
    std::string month = FormatSettings().LongMonthNames[static_cast<size_t>(model_.ViewMonth - 1)];
    monthGrid_->SetCellValue(1, 1, TgdVariant(month));
    std::string year = IntToStr(model_.ViewYear);
    if (yearEdit_->Text() != year) yearEdit_->SetText(year);
}

void TgdDateTime::ShowCalendar() {
    SetVisible(true);
    Arrange();
    LoadValue(true);
}

void TgdDateTime::FocusFirst() {
    if (display_ == TgdDateTimeDisplay::dtTime) {
        if (hourEdit_->CanFocus()) hourEdit_->SetFocus();
        hourEdit_->SelectAll();
    } else if (dayGrid_->CanFocus()) {
        dayGrid_->SetFocus();
    }
}

void TgdDateTime::SetFocus() {
    if (display_ == TgdDateTimeDisplay::dtTime) {
        if (hourEdit_->CanFocus()) hourEdit_->SetFocus();
        hourEdit_->SetSelStart(0);
        hourEdit_->SetSelLength(0);
    } else if (monthGrid_->CanFocus()) {
        monthGrid_->SetFocus();
    }
}

void TgdDateTime::CloseUp(bool accept) {
    if (accept) {
        bool withDate = display_ != TgdDateTimeDisplay::dtTime;
        if (withDate && !model_.DatePicked) return;
        if (display_ == TgdDateTimeDisplay::dtDate) {
            value_ = TgdVariant(Variant::FromDate(model_.ChosenDate));
        } else {
            if (timePanel_->CanFocus()) timePanel_->SetFocus();
            // The time comes from the field numbers, not from re-reading their formatted text.
            TDateTime t = TimeFromFields(hourEdit_->Text(), minuteEdit_->Text(), secondEdit_->Text(), ampmEdit_->Text(),
                                         Is24Hour(), FormatSettings().TimePMString);
            value_ = TgdVariant(Variant::FromDate(display_ == TgdDateTimeDisplay::dtDateTime ? model_.ChosenDate + t : t));
        }
        if (OnAccept) OnAccept(this);
    } else if (OnCancel) {
        OnCancel(this);
    }
    if (popup_)
        if (TCustomForm* form = ParentForm()) form->Close();
}

// ---- layout ----

void TgdDateTime::Arrange() {
    if (arranging_ || updateCount_ > 0) return;
    arranging_ = true;
    TCanvas& c = Canvas();
    c.Font().Assign(*Font());
    const TFormatSettings& fs = FormatSettings();
    int32_t h = c.TextHeight(fs.LongMonthNames[0]);
    bool withDate = display_ != TgdDateTimeDisplay::dtTime, withTime = display_ != TgdDateTimeDisplay::dtDate;
    datePanel_->SetVisible(withDate);
    timePanel_->SetVisible(withTime);
    int32_t yearPanelH = 18;
    if (withDate) {
        int32_t rowH = c.TextHeight("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVXWYZ1234567890") + 2;
        int32_t w = std::max(c.TextWidth("00"), rowH);
        for (int i = 0; i < 7; ++i) w = std::max(w, c.TextWidth(fs.ShortDayNames[static_cast<size_t>(i)]));
        int32_t colW = std::max(15, w) + 3;
        int32_t weekW = showWeekNumbers_ ? static_cast<int32_t>(std::lround((std::max(7, c.TextWidth("53")) + 1) * 1.5)) : 0;
        dayGrid_->SetDefaultRowHeight(rowH);
        for (int32_t r = 1; r <= dayGrid_->Rows(); ++r) dayGrid_->SetRowHeightOf(r, rowH);
        dayGrid_->GetCol(1)->SetWidth(weekW);
        for (int32_t col = 2; col <= 8; ++col) dayGrid_->GetCol(col)->SetWidth(colW);
        int32_t widest = 0;
        for (const std::string& m : fs.LongMonthNames) widest = std::max(widest, c.TextWidth(m));
        int32_t buttonW = monthGrid_->DefaultButtonWidth() + 2 * monthGrid_->ButtonEdgeWidth();
        int32_t monthW = static_cast<int32_t>(std::lround(widest * 1.3)) + buttonW;
        int32_t monthH = Even(std::max(18, h + 1));
        monthGrid_->SetBounds(1, 1, monthW, monthH);
        monthGrid_->GetCol(1)->SetWidth(monthW + 1);
        monthGrid_->SetDefaultRowHeight(monthH + 1);
        monthGrid_->ColCombo(1)->ListGrid()->SetDefaultColWidth(monthW - buttonW - 1);
        monthGrid_->ColCombo(1)->ListGrid()->SetDefaultRowHeight(h + 2);
        monthBevel_->SetBounds(0, 0, monthW + 2, monthH + 2);
        yearPanelH = std::max(18, monthH + 2);
        if (yearPanelH % 2) ++yearPanelH;
        // The edit's own margins come on top of the text.
        int32_t yearEditW = static_cast<int32_t>(std::lround(c.TextWidth("0000") * 1.1)) + 6;
        int32_t yearPanelW = yearEditW + 8;
        int32_t dayW = weekW + 7 * colW + 5, dayH = rowH * dayGrid_->Rows() + 3;
        dayPanel_->SetBounds(0, yearPanelH + 4, dayW, dayH);
        dayGrid_->SetBounds(1, 1, dayW - 2, dayH - 2);
        int32_t sbW = GetSystemMetrics(SM_CXVSCROLL);
        dayScrollBar_->SetBounds(dayW + 4, yearPanelH + 5, sbW, dayH - 2);
        int32_t spinH = yearPanelH / 2, spinW = static_cast<int32_t>(std::lround(spinH * 1.7));
        int32_t datePanelW = std::max(dayW + 4 + sbW + 1, monthW + 2 + yearPanelW + 13 + spinW);
        int32_t spinLeft = dayW - spinW;
        if (spinLeft - yearPanelW < monthW + 6) spinLeft = datePanelW - spinW;
        yearUp_->SetBounds(spinLeft, 0, spinW, spinH);
        yearDown_->SetBounds(spinLeft, spinH, spinW, spinH);
        yearPanel_->SetBounds(spinLeft - yearPanelW, 0, yearPanelW, yearPanelH);
        yearEdit_->SetBounds(4, (yearPanelH - h) / 2, yearEditW, h);
        datePanel_->SetBounds(4, 4, datePanelW, yearPanelH + 4 + dayH);
    }
    int32_t timeH = 0, timeW = 0;
    if (withTime) {
        bool is24 = Is24Hour();
        int32_t pitch = std::max(22, Even(static_cast<int32_t>(std::lround(c.TextWidth("00") * 1.6))));
        int32_t ampmW = std::max(22, Even(static_cast<int32_t>(std::lround(
                                         std::max({c.TextWidth("AM"), c.TextWidth(fs.TimeAMString), c.TextWidth(fs.TimePMString)}) * 1.2))));
        int32_t fieldW = c.TextWidth("00") + 6;
        int32_t editPanelH = display_ == TgdDateTimeDisplay::dtTime ? std::max(22, h + 1) : std::max(yearPanelH, h + 2);
        int32_t spinH = static_cast<int32_t>(std::lround(editPanelH * 0.6));
        int32_t x = 2;
        TgdTimeEdit* edits[4] = {hourEdit_, minuteEdit_, secondEdit_, ampmEdit_};
        bool shown[4] = {true, true, showSeconds_, !is24};
        for (int i = 0; i < 4; ++i) {
            int32_t slot = i == 3 ? ampmW : pitch;
            int32_t w = shown[i] ? (i == 3 ? ampmW - 4 : fieldW) : 0;
            edits[i]->SetVisible(shown[i]);
            timeUp_[i]->SetVisible(shown[i]);
            timeDown_[i]->SetVisible(shown[i]);
            edits[i]->SetBounds(x + (slot - w) / 2, (editPanelH - h) / 2, w, h);
            timeDown_[i]->SetBounds(x, editPanelH + 2, slot / 2, spinH);
            timeUp_[i]->SetBounds(x + slot / 2, editPanelH + 2, slot / 2, spinH);
            if (i < 2) {
                separators_[i]->SetVisible(i == 0 || showSeconds_);
                separators_[i]->SetBounds(x + slot + 1, (editPanelH - h) / 2, 3, h);
            }
            if (shown[i]) x += slot + 4;
        }
        if (!is24) ampmEdit_->SetMaxLength(static_cast<int>(std::max(fs.TimeAMString.size(), fs.TimePMString.size())));
        timeW = x + 2;
        timeEditPanel_->SetBounds(0, 0, timeW, editPanelH);
        timeH = editPanelH + spinH + 3;
    }
    SetBorderStyle(popup_ ? TBorderStyle::bsNone : TBorderStyle::bsSingle);
    int32_t clientW = 0, clientH = 0;
    if (display_ == TgdDateTimeDisplay::dtTime) {
        timePanel_->SetBounds(4, 4, timeW, timeH);
        clientW = timeW + 8;
    } else if (display_ == TgdDateTimeDisplay::dtDate) {
        clientW = datePanel_->Width() + 8;
    } else {
        timePanel_->SetBounds(4, datePanel_->Top() + datePanel_->Height() + 4, timeW, timeH);
        clientW = std::max(datePanel_->Width(), timeW) + 8;
    }
    // Buttons.
    int32_t b = std::max({75, c.TextWidth(CaptionText(okCaption_)) + 10, c.TextWidth(CaptionText(cancelCaption_)) + 10});
    okButton_->SetVisible(false);
    cancelButton_->SetVisible(false);
    buttonBevel_->SetVisible(false);
    int32_t contentBottom = withTime ? timePanel_->Top() + timePanel_->Height() : datePanel_->Top() + datePanel_->Height();
    if (popup_) {
        int32_t top = contentBottom + (withTime ? 8 : 10);
        if (display_ == TgdDateTimeDisplay::dtTime) clientW = std::max(clientW, 8 + 2 * b + 8 + 8);
        int32_t bw = b;
        if (2 * b + 8 > clientW - 16) bw = (clientW - 16 - 8) / 2;
        int32_t left = display_ == TgdDateTimeDisplay::dtTime ? 8 : (clientW - 2 * bw - 8) / 2;
        okButton_->SetBounds(left, top, bw, 27);
        cancelButton_->SetBounds(left + bw + 8, top, bw, 27);
        okButton_->SetVisible(true);
        cancelButton_->SetVisible(true);
        if (withDate) {
            buttonBevel_->SetBounds(0, top - 6, clientW, 2);
            buttonBevel_->SetVisible(true);
        }
        if (display_ == TgdDateTimeDisplay::dtTime) timePanel_->SetLeft((clientW - timeW) / 2);
        clientH = top + 27 + 4;
    } else if (display_ == TgdDateTimeDisplay::dtTime) {
        okButton_->SetBounds(timePanel_->Left() + timeW + 8, timePanel_->Top(), b, 27);
        okButton_->SetVisible(true);
        clientW = std::max(clientW, okButton_->Left() + b + 8);
        clientH = contentBottom + 3;
    } else if (display_ == TgdDateTimeDisplay::dtDateTime) {
        int32_t room = datePanel_->Width() - timeW - 8;
        int32_t w = b <= room ? b : c.TextWidth(CaptionText(okCaption_));
        int32_t hgt = std::max(27, timeEditPanel_->Height() + 2);
        okButton_->SetBounds(datePanel_->Left() + datePanel_->Width() - w, contentBottom - 1 - hgt, w, hgt);
        okButton_->SetVisible(true);
        clientH = contentBottom + 3;
    } else {
        clientH = datePanel_->Top() * 2 + datePanel_->Height();
    }
    SetClientWidth(clientW);
    SetClientHeight(clientH);
    arranging_ = false;
}

void TgdDateTime::TimeTextChanged() {
    // The fields and buttons are made one after the other; nothing to follow until all are.
    if (!hourEdit_ || !minuteEdit_ || !secondEdit_ || !okButton_ || !cancelButton_) return;
    UpdateButtons();
}

void TgdDateTime::UpdateButtons() {
    bool filled = !hourEdit_->Text().empty() && !minuteEdit_->Text().empty() &&
                  (!showSeconds_ || !secondEdit_->Text().empty());
    okButton_->SetEnabled(filled);
    cancelButton_->SetEnabled(filled);
}

// ---- the day grid ----

void TgdDateTime::DayCellLoaded(int32_t col, int32_t row, TgdVariant& value) {
    if (row < 1 || row > static_cast<int32_t>(model_.RowTable.size())) return;
    const TgdCalendarRow& r = model_.RowTable[static_cast<size_t>(row - 1)];
    if (r.Kind == TgdCalendarRow::rkDayNames) {
        if (col < 2) return;
        // Columns 2..8 are the weekdays from the first day of the week on (1 Sunday .. 7
        // Saturday); with Monday first the last column wraps round to Sunday.
        int32_t weekday = model_.FirstDayOfWeek == TgdFirstDayOfWeek::dowSunday ? col - 1 : (col - 1) % 7 + 1;
        const std::string& name = FormatSettings().ShortDayNames[static_cast<size_t>(weekday - 1)];
        if (model_.ShowDayNames == TgdShowDayNames::sdnFirstLetter)
            value = TgdVariant(AnsiUpperCase(name.substr(0, 1)));
        else if (model_.ShowDayNames == TgdShowDayNames::sdnShortDayNames)
            value = TgdVariant(name);
    } else if (r.Kind == TgdCalendarRow::rkWeek) {
        if (col == 1) {
            if (showWeekNumbers_ && r.WeekNumber > 0) value = TgdVariant(IntToStr(r.WeekNumber));
        } else if (r.Days[col - 2] != 0) {
            value = TgdVariant(IntToStr(std::abs(r.Days[col - 2])));
        }
    }
}

void TgdDateTime::DayDrawInfo(int32_t col, int32_t row, TgdDrawInfo& info) {
    if (row < 1 || row > static_cast<int32_t>(model_.RowTable.size()) || !info.Font) return;
    const TgdCalendarRow& r = model_.RowTable[static_cast<size_t>(row - 1)];
    info.Color = dayGrid_->Color();
    if (r.Kind == TgdCalendarRow::rkDayNames)
        info.Font->SetColor(dayNameFontColor_);
    else if (r.Kind == TgdCalendarRow::rkWeek && col == 1)
        info.Font->SetColor(weekFontColor_);
    else if (r.Kind == TgdCalendarRow::rkWeek && r.Days[col - 2] < 0)
        info.Font->SetColor(disabledFontColor_);
    else
        info.Font->SetColor(Font()->Color());
}

void TgdDateTime::PaintDayGrid() {
    TCanvas& c = dayGrid_->Canvas();
    int32_t gridW = dayGrid_->ClientWidth();
    int32_t weekW = showWeekNumbers_ ? dayGrid_->GetColWidth(1) : 0;
    int32_t runTop = -1;
    for (size_t i = 0; i < model_.RowTable.size(); ++i) {
        const TgdCalendarRow& r = model_.RowTable[i];
        TRect cell = dayGrid_->CellBounds(1, static_cast<int32_t>(i) + 1);
        if (cell.IsEmpty()) continue;
        if (r.Kind == TgdCalendarRow::rkTitle) {
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.Brush().SetColor(monthColor_);
            c.FillRect(TRect{1, cell.Top + 1, gridW - 1, cell.Bottom});
            c.Font().Assign(*dayGrid_->Font());
            c.Font().SetColor(monthFontColor_);
            std::string text = FormatSettings().LongMonthNames[static_cast<size_t>(r.YearMonth % 100 - 1)] + " " +
                               IntToStr(r.YearMonth / 100);
            c.Brush().SetStyle(TBrushStyle::bsClear);
            c.TextOut((gridW - c.TextWidth(text)) / 2, cell.Top + 1, text);
        } else if (r.Kind == TgdCalendarRow::rkDayNames) {
            c.Pen().SetColor(lineColor_);
            c.MoveTo(showWeekNumbers_ ? weekW + 3 : 0, cell.Bottom - 2);
            c.LineTo(gridW - 2, cell.Bottom - 2);
        }
        bool week = r.Kind == TgdCalendarRow::rkWeek;
        if (week && runTop < 0) runTop = cell.Top;
        bool lastOfRun = week && (i + 1 == model_.RowTable.size() || model_.RowTable[i + 1].Kind != TgdCalendarRow::rkWeek);
        if (lastOfRun && showWeekNumbers_) {
            c.Pen().SetColor(lineColor_);
            c.MoveTo(weekW - 1, runTop);
            c.LineTo(weekW - 1, cell.Bottom - 3);
        }
        if (!week) runTop = -1;
        if (lastOfRun) runTop = -1;
    }
    int32_t row, col;
    if (model_.DatePicked && model_.FindCell(model_.ChosenDate, row, col)) {
        TRect r = dayGrid_->CellBounds(col, row);
        r.Right -= 1;
        r.Bottom -= 1;
        c.InvertRect(r);
    }
    if (showToday_ && model_.FindCell(Today(), row, col)) {
        TRect r = dayGrid_->CellBounds(col, row);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(clRed);
        c.FrameRect(r);
    }
}

void TgdDateTime::DayMouseDown(TShiftState Shift, int X, int Y) {
    TCellCoord_gd cell = dayGrid_->CellAtPoint(X, Y);
    bool choosable = false;
    double date = model_.DateAt(cell.Row, cell.Col, &choosable);
    if (!choosable) return;
    if (Shift.Contains(ssDouble)) {
        CloseUp(true);
        return;
    }
    model_.ChosenDate = date;
    model_.ChosenCode = model_.RowCodeOf(date);
    model_.DatePicked = true;
    dayGrid_->Invalidate();
}

void TgdDateTime::DayMouseUp(int X, int Y) {
    TCellCoord_gd cell = dayGrid_->CellAtPoint(X, Y);
    bool choosable = false;
    model_.DateAt(cell.Row, cell.Col, &choosable);
    if (choosable && Showing() && model_.DatePicked && display_ == TgdDateTimeDisplay::dtDate && !popup_) CloseUp(true);
}

// ---- keys ----

void TgdDateTime::CalendarKey(uint16_t& Key, TShiftState Shift) {
    if (!Plain(Shift)) return;
    switch (Key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            if (display_ == TgdDateTimeDisplay::dtTime) return;
            model_.CalendarKey(Key);
            RefreshCalendar();
            Key = 0;
            break;
        case VK_RETURN:
            Key = 0;
            CloseUp(true);
            break;
        case VK_ESCAPE:
            Key = 0;
            CloseUp(false);
            break;
        default: break;
    }
}

void TgdDateTime::KeyDown(uint16_t& Key, TShiftState Shift) {
    TPanel::KeyDown(Key, Shift);
    if (Key) CalendarKey(Key, Shift);
}

void TgdDateTime::FontChanged() {
    TPanel::FontChanged();
    if (repeatTimer_) ReArrange();  // the children exist
}

void TgdDateTime::ScrollDays(TScrollCode code, int& pos) {
    if (dayGrid_->CanFocus()) dayGrid_->SetFocus();
    switch (code) {
        case TScrollCode::scLineUp: model_.StepView(false); break;
        case TScrollCode::scLineDown: model_.StepView(true); break;
        case TScrollCode::scPageUp: model_.MonthStep(false); break;
        case TScrollCode::scPageDown: model_.MonthStep(true); break;
        case TScrollCode::scTrack:
        case TScrollCode::scPosition: {
            int32_t months = pos - scrollBase_;
            int32_t index = model_.ViewYear * 12 + model_.ViewMonth - 1 + months;
            int32_t y = std::clamp(index / 12, 1, 9999), m = index % 12 + 1;
            model_.SetView(y, m, std::min(model_.ViewRow, model_.RowsOfMonth(y, m)));
            scrollBase_ = pos;
            break;
        }
        default: return;
    }
    if (code != TScrollCode::scTrack && code != TScrollCode::scPosition) {
        pos = 23;
        scrollBase_ = 23;
    }
    model_.Refill();
    RefreshCalendar();
}

void TgdDateTime::MonthChosen(int32_t month) {
    model_.SetView(model_.ViewYear, month, 1);
    model_.FillRowTable();
    model_.FollowView();
    RefreshCalendar();
}

}  // namespace grid
