#pragma once
// TgdDateTime: the panel through which a grid cell takes a date, a time or both. A month
// calendar (month drop-down, year field with spin buttons, a day grid with week numbers and a
// scroll bar), a time picker (hour, minute, optional second and AM/PM fields with spin
// buttons) and OK and Cancel buttons. The calendar's rules live in TgdCalendarModel; this class
// builds the windows, lays them out, feeds the day grid and turns keys, clicks and the spin
// buttons' auto-repeat into model steps. The value changes only when the panel accepts.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/timers.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datetime/calendar_model.h"

namespace grid {

class TgdDateTime;

// The day grid: presses go to the panel instead of moving a current cell.
class TgdCalendarDayGrid : public TgdGrid {
public:
    TgdCalendarDayGrid(fw::TComponent* AOwner, TgdDateTime& panel) : TgdGrid(AOwner), panel_(panel) {}
    std::string ClassName() const override { return "TgdCalendarDayGrid"; }

protected:
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState, int, int) override {}

private:
    TgdDateTime& panel_;
};

// A time field (hour, minute, second or AM/PM): keys and characters go to the panel first.
class TgdTimeEdit : public fw::TEdit {
public:
    TgdTimeEdit(fw::TComponent* AOwner, TgdDateTime& panel, TgdTimeField field)
        : fw::TEdit(AOwner), panel_(panel), field_(field) {}
    std::string ClassName() const override { return "TgdTimeEdit"; }
    TgdTimeField Field() const { return field_; }
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoExit() override;
    // Every change of the text, typed, deleted or set: the panel's buttons follow.
    void Change() override;

private:
    TgdDateTime& panel_;
    TgdTimeField field_;
};

// The year field: digits only; Enter, Esc, Up and Down act on the view.
class TgdYearEdit : public fw::TEdit {
public:
    TgdYearEdit(fw::TComponent* AOwner, TgdDateTime& panel) : fw::TEdit(AOwner), panel_(panel) {}
    std::string ClassName() const override { return "TgdYearEdit"; }
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoExit() override;

private:
    TgdDateTime& panel_;
};

class TgdDateTime : public fw::TPanel {
public:
    explicit TgdDateTime(fw::TComponent* AOwner);
    ~TgdDateTime() override;
    std::string ClassName() const override { return "TgdDateTime"; }
    // From another panel: every published setting but its place and name, rebuilt once.
    void Assign(const fw::TPersistent& source) override;

    // ---- published settings ----
    int32_t CalendarRows() const { return model_.CalendarRows; }
    void SetCalendarRows(int32_t n);
    // The day grid's colour.
    fw::TColor DayColor() const;
    void SetDayColor(fw::TColor c);
    TgdDateTimeDisplay DateTimeDisplay() const { return display_; }
    void SetDateTimeDisplay(TgdDateTimeDisplay d);
    fw::TColor DayNameFontColor() const { return dayNameFontColor_; }
    void SetDayNameFontColor(fw::TColor c) { SetDayGridColour(dayNameFontColor_, c); }
    fw::TColor WeekFontColor() const { return weekFontColor_; }
    void SetWeekFontColor(fw::TColor c) { SetDayGridColour(weekFontColor_, c); }
    fw::TColor MonthColor() const { return monthColor_; }
    void SetMonthColor(fw::TColor c) { SetDayGridColour(monthColor_, c); }
    fw::TColor MonthFontColor() const { return monthFontColor_; }
    void SetMonthFontColor(fw::TColor c) { SetDayGridColour(monthFontColor_, c); }
    fw::TColor LineColor() const { return lineColor_; }
    void SetLineColor(fw::TColor c) { SetDayGridColour(lineColor_, c); }
    fw::TColor DisabledFontColor() const { return disabledFontColor_; }
    void SetDisabledFontColor(fw::TColor c) { SetDayGridColour(disabledFontColor_, c); }
    TgdFirstDayOfWeek FirstDayOfWeek() const { return model_.FirstDayOfWeek; }
    void SetFirstDayOfWeek(TgdFirstDayOfWeek d);
    double MaxDate() const { return model_.MaxDate; }
    // Raises "<name>: MaxDate is smaller than MinDate" below MinDate.
    void SetMaxDate(double d);
    double MinDate() const { return model_.MinDate; }
    // Raises "<name>: MinDate is larger than MaxDate" above MaxDate.
    void SetMinDate(double d);
    const std::string& OkCaption() const { return okCaption_; }
    void SetOkCaption(const std::string& s);
    const std::string& CancelCaption() const { return cancelCaption_; }
    void SetCancelCaption(const std::string& s);
    // The title of the pop-up window.
    const std::string& DateCaption() const { return caption_; }
    void SetDateCaption(const std::string& s) { caption_ = s; }
    bool SelectSaturday() const { return model_.SelectSaturday; }
    void SetSelectSaturday(bool v);
    bool SelectSunday() const { return model_.SelectSunday; }
    void SetSelectSunday(bool v);
    TgdShowDayNames ShowDayNames() const { return model_.ShowDayNames; }
    void SetShowDayNames(TgdShowDayNames s);
    bool ShowSeconds() const { return showSeconds_; }
    void SetShowSeconds(bool v);
    bool ShowSingleMonth() const { return model_.ShowSingleMonth; }
    void SetShowSingleMonth(bool v);
    bool ShowToday() const { return showToday_; }
    void SetShowToday(bool v);
    bool ShowWeekNumbers() const { return showWeekNumbers_; }
    void SetShowWeekNumbers(bool v);

    // ---- value and modes ----
    // Empty, a number or a date reloads the panel (the chosen day becomes the value's day);
    // anything else is ignored.
    void SetValue(const TgdVariant& v);
    // Empty, or the value as a date.
    TgdVariant GetValue() const;
    bool Popup() const { return popup_; }
    void SetPopup(bool v);
    void BeginUpdate();
    void EndUpdate();
    // Makes the panel visible, arranges it and loads its value afresh.
    void ShowCalendar();
    void FocusFirst();
    void SetFocus() override;
    // Accept (OK, Enter, a click that picks a date) or cancel (Cancel, Esc).
    void CloseUp(bool accept);
    fw::TNotifyEvent OnAccept;
    fw::TNotifyEvent OnCancel;
    void Arrange();

    // ---- the parts ----
    const TgdCalendarModel& Calendar() const { return model_; }
    TgdCalendarDayGrid* DayGrid() const { return dayGrid_; }
    TgdGrid* MonthGrid() const { return monthGrid_; }
    fw::TEdit* YearEdit() const { return yearEdit_; }
    fw::TSpeedButton* YearUpButton() const { return yearUp_; }
    fw::TSpeedButton* YearDownButton() const { return yearDown_; }
    fw::TScrollBar* DayScrollBar() const { return dayScrollBar_; }
    fw::TPanel* DatePanel() const { return datePanel_; }
    fw::TPanel* TimePanel() const { return timePanel_; }
    TgdTimeEdit* HourEdit() const { return hourEdit_; }
    TgdTimeEdit* MinuteEdit() const { return minuteEdit_; }
    TgdTimeEdit* SecondEdit() const { return secondEdit_; }
    TgdTimeEdit* AmPmEdit() const { return ampmEdit_; }
    // Spin buttons of a time field: up (+) and down (-).
    fw::TSpeedButton* TimeUpButton(TgdTimeField f) const { return timeUp_[static_cast<int>(f)]; }
    fw::TSpeedButton* TimeDownButton(TgdTimeField f) const { return timeDown_[static_cast<int>(f)]; }
    fw::TSpeedButton* OkButton() const { return okButton_; }
    fw::TSpeedButton* CancelButton() const { return cancelButton_; }
    fw::TTimer* RepeatTimer() const { return repeatTimer_; }
    bool Is24Hour() const;

    // ---- what the parts report ----
    void CalendarKey(uint16_t& Key, fw::TShiftState Shift);
    void DayMouseDown(fw::TShiftState Shift, int X, int Y);
    void DayMouseUp(int X, int Y);
    void ScrollDays(fw::TScrollCode code, int& pos);
    void MonthChosen(int32_t month);
    void TimeKeyDown(TgdTimeEdit& edit, uint16_t& Key, fw::TShiftState Shift);
    void TimeKeyPress(TgdTimeEdit& edit, char& Key);
    void TimeFieldExit(TgdTimeEdit& edit);
    // A time field's text changed: OK and Cancel are enabled only while every shown number
    // field holds text.
    void TimeTextChanged();
    void YearKeyDown(uint16_t& Key, fw::TShiftState Shift);
    void YearKeyPress(char& Key);
    void YearExit();
    // A spin button went down or up: the action at once, then repeated by the timer.
    void SpinDown(fw::TSpeedButton* button);
    void SpinUp(fw::TSpeedButton* button);
    // One tick of the repeat timer: the action again, the timer re-armed with the period less
    // the time the action took (at least 1 ms).
    void RepeatTick();

protected:
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    // A new font lays the panel out again.
    void FontChanged() override;

private:
    void Build();
    void SetDayGridColour(fw::TColor& field, fw::TColor c);
    // A calendar setting changed: the day grid's rows when asked, the layout, the row table,
    // and the value loaded again when asked.
    void CalendarSettingChanged(bool rows, bool reload);
    void LoadValue(bool fresh);
    void Refill(bool revalidate);
    void RefreshCalendar();
    void SetDayGridRows();
    void ReArrange();
    void Recolour();
    void FillTimeFields();
    void UpdateButtons();
    void PaintDayGrid();
    void DayCellLoaded(int32_t col, int32_t row, TgdVariant& value);
    void DayDrawInfo(int32_t col, int32_t row, TgdDrawInfo& info);
    void InvertChosen();
    void NextTimeField(TgdTimeEdit& from, bool forward, bool caretLast);
    int32_t& LastOf(TgdTimeField f);
    TgdTimeEdit* EditOf(TgdTimeField f) const;
    void RunRepeatAction();
    [[noreturn]] void RaisePanelError(const std::string& text) const;

    TgdCalendarModel model_;
    TgdDateTimeDisplay display_ = TgdDateTimeDisplay::dtDate;
    fw::TColor dayNameFontColor_ = fw::clHighlight, weekFontColor_ = fw::clHighlight, monthColor_ = fw::clHighlight;
    fw::TColor monthFontColor_ = fw::clHighlightText, lineColor_ = fw::clGrayText;
    fw::TColor disabledFontColor_ = fw::clInactiveBorder;
    std::string okCaption_ = "&OK", cancelCaption_ = "&Cancel", caption_ = "Date";
    bool showSeconds_ = false, showToday_ = true, showWeekNumbers_ = true;
    TgdVariant value_;
    bool popup_ = false;
    int32_t updateCount_ = 0;
    bool arranging_ = false;
    uint8_t repeatAction_ = 0;  // 0 year up, 1 year down, 2 time up, 3 time down
    TgdTimeEdit* spinEdit_ = nullptr;
    int32_t lastHour_ = 0, lastMinute_ = 0, lastSecond_ = 0;
    int32_t scrollBase_ = 23;
    uint32_t repeatPeriod_ = 0;

    fw::TPanel* datePanel_ = nullptr;
    TgdGrid* monthGrid_ = nullptr;
    fw::TBevel* monthBevel_ = nullptr;
    fw::TPanel* yearPanel_ = nullptr;
    TgdYearEdit* yearEdit_ = nullptr;
    fw::TSpeedButton* yearUp_ = nullptr;
    fw::TSpeedButton* yearDown_ = nullptr;
    fw::TPanel* dayPanel_ = nullptr;
    TgdCalendarDayGrid* dayGrid_ = nullptr;
    fw::TScrollBar* dayScrollBar_ = nullptr;
    fw::TPanel* timePanel_ = nullptr;
    fw::TPanel* timeEditPanel_ = nullptr;
    TgdTimeEdit* hourEdit_ = nullptr;
    TgdTimeEdit* minuteEdit_ = nullptr;
    TgdTimeEdit* secondEdit_ = nullptr;
    TgdTimeEdit* ampmEdit_ = nullptr;
    fw::TLabel* separators_[2] = {nullptr, nullptr};
    fw::TSpeedButton* timeUp_[4] = {nullptr, nullptr, nullptr, nullptr};
    fw::TSpeedButton* timeDown_[4] = {nullptr, nullptr, nullptr, nullptr};
    fw::TSpeedButton* okButton_ = nullptr;
    fw::TSpeedButton* cancelButton_ = nullptr;
    fw::TBevel* buttonBevel_ = nullptr;
    fw::TTimer* repeatTimer_ = nullptr;
};

}  // namespace grid
