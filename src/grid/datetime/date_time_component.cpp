// The date-time definition component and its settings object, with their published
// properties registered for form streams and property copying.
#include "grid/datetime/date_time_component.h"

#include <mutex>

#include "framework/core/component_stream.h"
#include "framework/graphics/colors.h"
#include "grid/base/common_routines.h"

using namespace fw;

namespace grid {

void RegisterDateTimeDefProperties() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = TgdDateTimeProps;
        auto color = [](const char* name, TColor (P::*get)() const, void (P::*set)(TColor), TColor def) {
            return IntegerProperty<P>(
                name, [get](const P& p) { return (p.*get)(); }, [set](P& p, int32_t v) { (p.*set)(v); }, def, ColorIdents());
        };
        auto flag = [](const char* name, bool (P::*get)() const, void (P::*set)(bool), std::optional<bool> def) {
            return BooleanProperty<P>(
                name, [get](const P& p) { return (p.*get)(); }, [set](P& p, bool v) { (p.*set)(v); }, def);
        };
        auto text = [](const char* name, std::string (P::*get)() const, void (P::*set)(const std::string&)) {
            TPropInfo info = StringProperty<P>(
                name, [get](const P& p) { return (p.*get)(); }, [set](P& p, const std::string& v) { (p.*set)(v); });
            info.AlwaysStore = true;
            return info;
        };
        auto date = [](const char* name, double (P::*get)() const, void (P::*set)(double)) {
            TPropInfo info = FloatProperty<P>(
                name, [get](const P& p) { return static_cast<long double>((p.*get)()); },
                [set](P& p, long double v) { (p.*set)(static_cast<double>(v)); }, TFloatType::ftDate);
            info.AlwaysStore = true;
            return info;
        };
        RegisterPropertyTable<P>({
            IntegerProperty<P>("CalendarRows", [](const P& p) { return p.GetCalendarRows(); },
                               [](P& p, int32_t v) { p.SetCalendarRows(v); }, 8),
            text("CancelCaption", &P::GetCancelCaption, &P::SetCancelCaption),
            text("Caption", &P::GetCaption, &P::SetCaption),
            color("Color", &P::GetColor, &P::SetColor, clWindow),
            EnumProperty<P, TgdDateTimeDisplay>("DateTimeDisplay", {"dtDate", "dtTime", "dtDateTime"},
                                                [](const P& p) { return p.GetDateTimeDisplay(); },
                                                [](P& p, TgdDateTimeDisplay d) { p.SetDateTimeDisplay(d); },
                                                TgdDateTimeDisplay::dtDate),
            color("DayNameFontColor", &P::GetDayNameFontColor, &P::SetDayNameFontColor, clHighlight),
            color("DisabledFontColor", &P::GetDisabledFontColor, &P::SetDisabledFontColor, clInactiveBorder),
            EnumProperty<P, TgdFirstDayOfWeek>("FirstDayOfWeek", {"dowSunday", "dowMonday"},
                                               [](const P& p) { return p.GetFirstDayOfWeek(); },
                                               [](P& p, TgdFirstDayOfWeek d) { p.SetFirstDayOfWeek(d); },
                                               TgdFirstDayOfWeek::dowSunday),
            ClassProperty<P>("Font", [](P& p) -> TPersistent* { return p.GetFont(); }),
            color("LineColor", &P::GetLineColor, &P::SetLineColor, clGrayText),
            date("MaxDate", &P::GetMaxDate, &P::SetMaxDate),
            date("MinDate", &P::GetMinDate, &P::SetMinDate),
            color("MonthColor", &P::GetMonthColor, &P::SetMonthColor, clHighlight),
            color("MonthFontColor", &P::GetMonthFontColor, &P::SetMonthFontColor, clHighlightText),
            text("OkCaption", &P::GetOkCaption, &P::SetOkCaption),
            flag("ParentFont", &P::GetParentFont, &P::SetParentFont, std::nullopt),
            flag("SelectSaturday", &P::GetSelectSaturday, &P::SetSelectSaturday, true),
            flag("SelectSunday", &P::GetSelectSunday, &P::SetSelectSunday, true),
            EnumProperty<P, TgdShowDayNames>("ShowDayNames", {"sdnNone", "sdnFirstLetter", "sdnShortDayNames"},
                                             [](const P& p) { return p.GetShowDayNames(); },
                                             [](P& p, TgdShowDayNames s) { p.SetShowDayNames(s); },
                                             TgdShowDayNames::sdnFirstLetter),
            flag("ShowSeconds", &P::GetShowSeconds, &P::SetShowSeconds, false),
            flag("ShowSingleMonth", &P::GetShowSingleMonth, &P::SetShowSingleMonth, true),
            flag("ShowToday", &P::GetShowToday, &P::SetShowToday, true),
            flag("ShowWeekNumbers", &P::GetShowWeekNumbers, &P::SetShowWeekNumbers, true),
            color("WeekFontColor", &P::GetWeekFontColor, &P::SetWeekFontColor, clHighlight),
        });
        RegisterPropertyTable<TgdDateTimeDef, TComponent>({
            ClassProperty<TgdDateTimeDef>("DateTimeProps",
                                          [](TgdDateTimeDef& d) -> TPersistent* { return d.GetDateTimeProps(); }),
        });
    });
}

// ---- settings object ----

TgdDateTimeDefProps::TgdDateTimeDefProps(TgdDateTimeDef* owner) : TgdDateTimeProps(owner) {}

TgdDateTime& TgdDateTimeDefProps::P() const { return *static_cast<TgdDateTimeDef*>(DefOwner())->Panel(); }

void TgdDateTimeDefProps::Assign(const TPersistent& source) {
    auto* src = dynamic_cast<const TgdDateTimeProps*>(&source);
    if (!src) {
        TgdDateTimeProps::Assign(source);
        return;
    }
    if (src == this) return;
    TgdDateTime& panel = P();
    panel.BeginUpdate();
    try {
        // The limits first, in an order that never crosses the other one.
        if (src->GetMinDate() > panel.MaxDate()) {
            panel.SetMaxDate(src->GetMaxDate());
            panel.SetMinDate(src->GetMinDate());
        } else {
            panel.SetMinDate(src->GetMinDate());
            panel.SetMaxDate(src->GetMaxDate());
        }
        CopyProperties(*this, *src);
    } catch (...) {
        panel.EndUpdate();
        throw;
    }
    panel.EndUpdate();
}

// ---- definition ----

TgdDateTimeDef::TgdDateTimeDef(TComponent* AOwner) : TgdDateTimeDefComponent(AOwner) {
    RegisterDateTimeDefProperties();
    panel_ = new TgdDateTime(this);
    panel_->SetVisible(false);
    props_ = std::make_unique<TgdDateTimeDefProps>(this);
}

TgdDateTimeDef::~TgdDateTimeDef() {
    // The links are told while the settings still answer; the owned panel goes with the
    // component.
    props_.reset();
}

void TgdDateTimeDef::Assign(const TPersistent& source) {
    if (auto* src = dynamic_cast<const TgdDateTimeDef*>(&source)) {
        props_->Assign(*src->GetDateTimeProps());
        return;
    }
    TgdDateTimeDefComponent::Assign(source);
}

void TgdDateTimeDef::SetDateTimeProps(const TgdDateTimeProps* p) {
    if (!p || p == props_.get()) return;
    props_->Assign(*p);
}

}  // namespace grid
