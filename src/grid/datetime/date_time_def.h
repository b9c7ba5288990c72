#pragma once
// The date-time definition contract the grid programs against: the settings object
// TgdDateTimeProps, the definition component TgdDateTimeDefComponent that keeps a counted
// list of the links that use it, and TgdDateTimeLink, which a grid derives from to forget a
// definition when it is destroyed. The grid never names the concrete definition class: it
// makes further definitions through NewOfSameClass and reaches everything through the
// virtual operations here. The one implementation is TgdDateTimeDef (date_time_component.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "grid/base/grid_variant.h"

namespace fw {
class TWinControl;
}

namespace grid {

enum class TgdDateTimeDisplay : uint8_t { dtDate, dtTime, dtDateTime };
enum class TgdFirstDayOfWeek : uint8_t { dowSunday, dowMonday };
enum class TgdShowDayNames : uint8_t { sdnNone, sdnFirstLetter, sdnShortDayNames };

class TgdDateTimeDefComponent;

// The 24 published settings of a definition (calendar look, limits, captions), all reached
// through virtual accessors that the implementation forwards to its panel.
class TgdDateTimeProps : public fw::TPersistent {
public:
    explicit TgdDateTimeProps(TgdDateTimeDefComponent* owner) : owner_(owner) {}
    std::string ClassName() const override { return "TgdDateTimeProps"; }
    TgdDateTimeDefComponent* DefOwner() const { return owner_; }

    virtual fw::TColor GetColor() const = 0;
    virtual void SetColor(fw::TColor c) = 0;
    virtual int32_t GetCalendarRows() const = 0;
    virtual void SetCalendarRows(int32_t n) = 0;
    virtual TgdDateTimeDisplay GetDateTimeDisplay() const = 0;
    virtual void SetDateTimeDisplay(TgdDateTimeDisplay d) = 0;
    virtual fw::TColor GetDayNameFontColor() const = 0;
    virtual void SetDayNameFontColor(fw::TColor c) = 0;
    virtual fw::TColor GetDisabledFontColor() const = 0;
    virtual void SetDisabledFontColor(fw::TColor c) = 0;
    virtual TgdFirstDayOfWeek GetFirstDayOfWeek() const = 0;
    virtual void SetFirstDayOfWeek(TgdFirstDayOfWeek d) = 0;
    virtual fw::TFont* GetFont() const = 0;
    virtual void SetFont(const fw::TFont* f) = 0;
    virtual bool GetParentFont() const = 0;
    virtual void SetParentFont(bool v) = 0;
    virtual fw::TColor GetLineColor() const = 0;
    virtual void SetLineColor(fw::TColor c) = 0;
    virtual double GetMaxDate() const = 0;
    virtual void SetMaxDate(double d) = 0;
    virtual double GetMinDate() const = 0;
    virtual void SetMinDate(double d) = 0;
    virtual fw::TColor GetMonthColor() const = 0;
    virtual void SetMonthColor(fw::TColor c) = 0;
    virtual fw::TColor GetMonthFontColor() const = 0;
    virtual void SetMonthFontColor(fw::TColor c) = 0;
    virtual std::string GetOkCaption() const = 0;
    virtual void SetOkCaption(const std::string& s) = 0;
    virtual std::string GetCancelCaption() const = 0;
    virtual void SetCancelCaption(const std::string& s) = 0;
    virtual std::string GetCaption() const = 0;
    virtual void SetCaption(const std::string& s) = 0;
    virtual bool GetSelectSaturday() const = 0;
    virtual void SetSelectSaturday(bool v) = 0;
    virtual bool GetSelectSunday() const = 0;
    virtual void SetSelectSunday(bool v) = 0;
    virtual TgdShowDayNames GetShowDayNames() const = 0;
    virtual void SetShowDayNames(TgdShowDayNames s) = 0;
    virtual bool GetShowSeconds() const = 0;
    virtual void SetShowSeconds(bool v) = 0;
    virtual bool GetShowToday() const = 0;
    virtual void SetShowToday(bool v) = 0;
    virtual bool GetShowWeekNumbers() const = 0;
    virtual void SetShowWeekNumbers(bool v) = 0;
    virtual bool GetShowSingleMonth() const = 0;
    virtual void SetShowSingleMonth(bool v) = 0;
    virtual fw::TColor GetWeekFontColor() const = 0;
    virtual void SetWeekFontColor(fw::TColor c) = 0;
    virtual TgdVariant GetValue() const = 0;
    virtual void SetValue(const TgdVariant& v) = 0;
    virtual bool GetPopup() const = 0;
    virtual void SetPopup(bool v) = 0;

private:
    TgdDateTimeDefComponent* owner_;
};

class TgdDateTimeDefComponent;

// A user of definitions. The grid's link overrides DateTimeDefDestroyed to clear its
// references. A link remembers the definitions it is listed in, so that a link that goes away
// first leaves no dangling entry behind.
class TgdDateTimeLink : public fw::TPersistent {
public:
    TgdDateTimeLink() = default;
    ~TgdDateTimeLink() override;
    TgdDateTimeLink(const TgdDateTimeLink&) = delete;
    TgdDateTimeLink& operator=(const TgdDateTimeLink&) = delete;
    std::string ClassName() const override { return "TgdDateTimeLink"; }
    // One more (one fewer) use of the definition; nothing for none.
    void Attach(TgdDateTimeDefComponent* def);
    void Detach(TgdDateTimeDefComponent* def);
    virtual void DateTimeDefDestroyed(TgdDateTimeDefComponent* /*def*/) {}
    // Whether the link is listed in the definition.
    bool Listed(const TgdDateTimeDefComponent* def) const;

private:
    friend class TgdDateTimeDefComponent;
    std::vector<TgdDateTimeDefComponent*> listedIn_;
};

class TgdDateTimeDefComponent : public fw::TComponent {
public:
    using TNotify = std::function<void(fw::TPersistent* Sender)>;
    explicit TgdDateTimeDefComponent(fw::TComponent* AOwner) : fw::TComponent(AOwner) {}
    // Every listed link is told, in list order; then the lists go.
    ~TgdDateTimeDefComponent() override;
    std::string ClassName() const override { return "TgdDateTimeDefComponent"; }

    // The link list: a link listed again counts one more use; removing it counts one fewer
    // and drops it at 0.
    void AddLink(TgdDateTimeLink* link);
    void RemoveLink(TgdDateTimeLink* link);
    int32_t LinkCount() const { return static_cast<int32_t>(links_.size()); }
    // Uses of a link (0 when it is not listed).
    int32_t LinkUses(const TgdDateTimeLink* link) const;

    // A new definition of this object's class (the grid's private copy).
    virtual TgdDateTimeDefComponent* NewOfSameClass(fw::TComponent* owner) const = 0;
    // The calendar panel of this definition.
    virtual fw::TWinControl* GetDateTimeControl() const = 0;
    virtual void SetOnAccept(TNotify e) = 0;
    virtual TNotify GetOnAccept() const = 0;
    virtual void SetOnCancel(TNotify e) = 0;
    virtual TNotify GetOnCancel() const = 0;
    virtual void SetValue(const TgdVariant& v) = 0;
    virtual TgdVariant GetValue() const = 0;
    virtual void SetDateTimeDisplay(TgdDateTimeDisplay d) = 0;
    virtual TgdDateTimeDisplay GetDateTimeDisplay() const = 0;
    virtual void SetPopup(bool v) = 0;
    virtual bool GetPopup() const = 0;
    virtual void SetDateTimeProps(const TgdDateTimeProps* p) = 0;
    virtual TgdDateTimeProps* GetDateTimeProps() const = 0;
    // Makes the panel visible and loads its value.
    virtual void Show() = 0;
    // Gives the focus to the panel's first field.
    virtual void FocusFirst() = 0;

private:
    friend class TgdDateTimeLink;
    std::vector<TgdDateTimeLink*> links_;
    std::vector<int32_t> uses_;
};

}  // namespace grid
