#pragma once
// TgdDateTimeDef: the date-time definition windows place beside their grids, the one
// implementation of the definition contract. It owns a hidden calendar panel and a settings
// object (TgdDateTimeDefProps) whose 24 published properties read and write that panel, so
// that they stream with the form and copy from one definition to another in one rebuild.
#include <memory>

#include "grid/datetime/date_time_def.h"
#include "grid/datetime/date_time_panel.h"

namespace grid {

class TgdDateTimeDef;

class TgdDateTimeDefProps : public TgdDateTimeProps {
public:
    explicit TgdDateTimeDefProps(TgdDateTimeDef* owner);
    std::string ClassName() const override { return "TgdDateTimeDefProps"; }
    // From other definition settings: every published setting, with the panel rebuilt once.
    void Assign(const fw::TPersistent& source) override;

    fw::TColor GetColor() const override { return P().DayColor(); }
    void SetColor(fw::TColor c) override { P().SetDayColor(c); }
    int32_t GetCalendarRows() const override { return P().CalendarRows(); }
    void SetCalendarRows(int32_t n) override { P().SetCalendarRows(n); }
    TgdDateTimeDisplay GetDateTimeDisplay() const override { return P().DateTimeDisplay(); }
    void SetDateTimeDisplay(TgdDateTimeDisplay d) override { P().SetDateTimeDisplay(d); }
    fw::TColor GetDayNameFontColor() const override { return P().DayNameFontColor(); }
    void SetDayNameFontColor(fw::TColor c) override { P().SetDayNameFontColor(c); }
    fw::TColor GetDisabledFontColor() const override { return P().DisabledFontColor(); }
    void SetDisabledFontColor(fw::TColor c) override { P().SetDisabledFontColor(c); }
    TgdFirstDayOfWeek GetFirstDayOfWeek() const override { return P().FirstDayOfWeek(); }
    void SetFirstDayOfWeek(TgdFirstDayOfWeek d) override { P().SetFirstDayOfWeek(d); }
    fw::TFont* GetFont() const override { return P().Font(); }
    void SetFont(const fw::TFont* f) override {
        if (f) P().Font()->Assign(*f);
    }
    bool GetParentFont() const override { return P().ParentFont(); }
    void SetParentFont(bool v) override { P().SetParentFont(v); }
    fw::TColor GetLineColor() const override { return P().LineColor(); }
    void SetLineColor(fw::TColor c) override { P().SetLineColor(c); }
    double GetMaxDate() const override { return P().MaxDate(); }
    void SetMaxDate(double d) override { P().SetMaxDate(d); }
    double GetMinDate() const override { return P().MinDate(); }
    void SetMinDate(double d) override { P().SetMinDate(d); }
    fw::TColor GetMonthColor() const override { return P().MonthColor(); }
    void SetMonthColor(fw::TColor c) override { P().SetMonthColor(c); }
    fw::TColor GetMonthFontColor() const override { return P().MonthFontColor(); }
    void SetMonthFontColor(fw::TColor c) override { P().SetMonthFontColor(c); }
    std::string GetOkCaption() const override { return P().OkCaption(); }
    void SetOkCaption(const std::string& s) override { P().SetOkCaption(s); }
    std::string GetCancelCaption() const override { return P().CancelCaption(); }
    void SetCancelCaption(const std::string& s) override { P().SetCancelCaption(s); }
    std::string GetCaption() const override { return P().DateCaption(); }
    void SetCaption(const std::string& s) override { P().SetDateCaption(s); }
    bool GetSelectSaturday() const override { return P().SelectSaturday(); }
    void SetSelectSaturday(bool v) override { P().SetSelectSaturday(v); }
    bool GetSelectSunday() const override { return P().SelectSunday(); }
    void SetSelectSunday(bool v) override { P().SetSelectSunday(v); }
    TgdShowDayNames GetShowDayNames() const override { return P().ShowDayNames(); }
    void SetShowDayNames(TgdShowDayNames s) override { P().SetShowDayNames(s); }
    bool GetShowSeconds() const override { return P().ShowSeconds(); }
    void SetShowSeconds(bool v) override { P().SetShowSeconds(v); }
    bool GetShowToday() const override { return P().ShowToday(); }
    void SetShowToday(bool v) override { P().SetShowToday(v); }
    bool GetShowWeekNumbers() const override { return P().ShowWeekNumbers(); }
    void SetShowWeekNumbers(bool v) override { P().SetShowWeekNumbers(v); }
    bool GetShowSingleMonth() const override { return P().ShowSingleMonth(); }
    void SetShowSingleMonth(bool v) override { P().SetShowSingleMonth(v); }
    fw::TColor GetWeekFontColor() const override { return P().WeekFontColor(); }
    void SetWeekFontColor(fw::TColor c) override { P().SetWeekFontColor(c); }
    TgdVariant GetValue() const override { return P().GetValue(); }
    void SetValue(const TgdVariant& v) override { P().SetValue(v); }
    bool GetPopup() const override { return P().Popup(); }
    void SetPopup(bool v) override { P().SetPopup(v); }

private:
    TgdDateTime& P() const;
};

class TgdDateTimeDef : public TgdDateTimeDefComponent {
public:
    explicit TgdDateTimeDef(fw::TComponent* AOwner);
    ~TgdDateTimeDef() override;
    std::string ClassName() const override { return "TgdDateTimeDef"; }
    // From another definition: its settings; otherwise the component's own assignment.
    void Assign(const fw::TPersistent& source) override;

    TgdDateTimeDefComponent* NewOfSameClass(fw::TComponent* owner) const override { return new TgdDateTimeDef(owner); }
    fw::TWinControl* GetDateTimeControl() const override { return panel_; }
    TgdDateTime* Panel() const { return panel_; }
    void SetOnAccept(TNotify e) override { panel_->OnAccept = std::move(e); }
    TNotify GetOnAccept() const override { return panel_->OnAccept; }
    void SetOnCancel(TNotify e) override { panel_->OnCancel = std::move(e); }
    TNotify GetOnCancel() const override { return panel_->OnCancel; }
    void SetValue(const TgdVariant& v) override { panel_->SetValue(v); }
    TgdVariant GetValue() const override { return panel_->GetValue(); }
    void SetDateTimeDisplay(TgdDateTimeDisplay d) override { panel_->SetDateTimeDisplay(d); }
    TgdDateTimeDisplay GetDateTimeDisplay() const override { return panel_->DateTimeDisplay(); }
    void SetPopup(bool v) override { panel_->SetPopup(v); }
    bool GetPopup() const override { return panel_->Popup(); }
    void SetDateTimeProps(const TgdDateTimeProps* p) override;
    TgdDateTimeProps* GetDateTimeProps() const override { return props_.get(); }
    TgdDateTimeDefProps& DateTimeProps() const { return *props_; }
    void Show() override { panel_->ShowCalendar(); }
    void FocusFirst() override { panel_->FocusFirst(); }

private:
    TgdDateTime* panel_;
    std::unique_ptr<TgdDateTimeDefProps> props_;
};

// Registers the published properties of the definition and its settings for streaming and
// copying (done by the definition's constructor).
void RegisterDateTimeDefProperties();

}  // namespace grid
