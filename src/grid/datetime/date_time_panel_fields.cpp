// The calendar panel's fields: the year field, the time fields with their keys and typed
// digits, and the spin buttons with their auto-repeat. Split from date_time_panel.cpp, which
// builds, lays out and paints the panel.
#include <cctype>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "grid/datetime/date_time_panel.h"

using namespace fw;

namespace grid {

namespace {

constexpr uint8_t raYearUp = 0, raYearDown = 1, raTimeUp = 2, raTimeDown = 3;

int32_t CurrentYear() { return TgdCalendarModel::YearOf(fw::Date()); }

}  // namespace

// ---- the year field ----

void TgdDateTime::YearKeyPress(char& Key) {
    if (Key == '\b') return;
    if (Key < '0' || Key > '9') Key = 0;
}

void TgdDateTime::YearKeyDown(uint16_t& Key, TShiftState Shift) {
    if ((Key == VK_INSERT && Shift.Contains(ssShift)) || (Key == 'V' && Shift.Contains(ssCtrl))) {
        Key = 0;
        return;
    }
    std::string shown = IntToStr(model_.ViewYear);
    bool differs = yearEdit_->Text() != shown;
    switch (Key) {
        case VK_RETURN:
            Key = 0;
            if (!differs) {
                CloseUp(true);
            } else if (model_.YearTextValid(yearEdit_->Text(), CurrentYear())) {
                model_.ApplyYear(yearEdit_->Text(), CurrentYear());
                RefreshCalendar();
                yearEdit_->SelectAll();
            }
            break;
        case VK_ESCAPE:
            Key = 0;
            if (differs) {
                yearEdit_->SetText(shown);
                yearEdit_->SetSelStart(0);
            } else {
                CloseUp(false);
            }
            break;
        case VK_UP:
        case VK_DOWN:
            model_.SetView(model_.ViewYear + (Key == VK_UP ? 1 : -1), model_.ViewMonth, model_.ViewRow);
            model_.Refill();
            RefreshCalendar();
            Key = 0;
            break;
        default: break;
    }
}

void TgdDateTime::YearExit() {
    if (model_.YearTextValid(yearEdit_->Text(), CurrentYear())) {
        model_.ApplyYear(yearEdit_->Text(), CurrentYear());
        RefreshCalendar();
    } else {
        yearEdit_->SetText(IntToStr(model_.ViewYear));
    }
}

// ---- the time fields ----

TgdTimeEdit* TgdDateTime::EditOf(TgdTimeField f) const {
    switch (f) {
        case TgdTimeField::tfHour: return hourEdit_;
        case TgdTimeField::tfMinute: return minuteEdit_;
        case TgdTimeField::tfSecond: return secondEdit_;
        default: return ampmEdit_;
    }
}

int32_t& TgdDateTime::LastOf(TgdTimeField f) {
    return f == TgdTimeField::tfHour ? lastHour_ : f == TgdTimeField::tfMinute ? lastMinute_ : lastSecond_;
}

void TgdDateTime::NextTimeField(TgdTimeEdit& from, bool forward, bool caretLast) {
    bool seconds = showSeconds_, ampm = !Is24Hour();
    TgdTimeEdit* to = nullptr;
    switch (from.Field()) {
        case TgdTimeField::tfHour: to = forward ? minuteEdit_ : nullptr; break;
        case TgdTimeField::tfMinute:
            to = forward ? (seconds ? secondEdit_ : ampm ? ampmEdit_ : nullptr) : hourEdit_;
            break;
        case TgdTimeField::tfSecond: to = forward ? (ampm ? ampmEdit_ : nullptr) : minuteEdit_; break;
        case TgdTimeField::tfAmPm: to = forward ? nullptr : (seconds ? secondEdit_ : minuteEdit_); break;
    }
    if (!to) return;
    if (to->CanFocus()) to->SetFocus();
    int32_t pos = caretLast ? static_cast<int32_t>(to->Text().size()) : 0;
    to->SetSelStart(pos);
    to->SetSelLength(0);
}

void TgdDateTime::TimeKeyDown(TgdTimeEdit& edit, uint16_t& Key, TShiftState Shift) {
    if ((Key == VK_INSERT && Shift.Contains(ssShift)) || (Key == 'V' && Shift.Contains(ssCtrl))) {
        Key = 0;
        return;
    }
    bool ctrl = Shift.Contains(ssCtrl);
    int32_t len = static_cast<int32_t>(edit.Text().size());
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
            spinEdit_ = &edit;
            edit.SetText(SpinTimeField(edit.Field(), edit.Text(), Key == VK_UP, Is24Hour(), FormatSettings().TimeAMString,
                                       FormatSettings().TimePMString));
            if (edit.Field() != TgdTimeField::tfAmPm && !edit.Text().empty())
                LastOf(edit.Field()) = StrToIntDef(edit.Text(), 0);
            UpdateButtons();
            Key = 0;
            break;
        case VK_LEFT:
            if (ctrl || edit.SelStart() == 0) {
                NextTimeField(edit, false, true);
                Key = 0;
            }
            break;
        case VK_RIGHT:
            if (ctrl || edit.SelStart() + edit.SelLength() >= len || (edit.SelLength() == len && len > 0)) {
                NextTimeField(edit, true, false);
                Key = 0;
            }
            break;
        case VK_HOME:
            if (hourEdit_->CanFocus()) hourEdit_->SetFocus();
            hourEdit_->SetSelStart(0);
            hourEdit_->SetSelLength(0);
            Key = 0;
            break;
        case VK_END: {
            TgdTimeEdit* last = !Is24Hour() ? ampmEdit_ : showSeconds_ ? secondEdit_ : minuteEdit_;
            if (last->CanFocus()) last->SetFocus();
            last->SetSelStart(static_cast<int>(last->Text().size()));
            last->SetSelLength(0);
            Key = 0;
            break;
        }
        case VK_RETURN:
        case VK_ESCAPE: CalendarKey(Key, Shift); break;
        default: break;
    }
}

void TgdDateTime::TimeKeyPress(TgdTimeEdit& edit, char& Key) {
    if (Key == '\x1b' || Key == '\r') {
        Key = 0;
        return;  // handled as key-downs
    }
    const TFormatSettings& fs = FormatSettings();
    if (edit.Field() == TgdTimeField::tfAmPm) {
        char k = static_cast<char>(std::toupper(static_cast<unsigned char>(Key)));
        auto first = [](const std::string& s) { return s.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s[0]))); };
        if (k == ' ') {
            if (fs.TimeAMString.empty()) edit.SetText(fs.TimeAMString);
            else if (fs.TimePMString.empty()) edit.SetText(fs.TimePMString);
        } else if (k != '\0' && k == first(fs.TimeAMString)) {
            edit.SetText(fs.TimeAMString);
        } else if (k != '\0' && k == first(fs.TimePMString)) {
            edit.SetText(fs.TimePMString);
        }
        Key = 0;
        return;
    }
    if (Key == '\b') return;
    std::string result;
    if (TypeTimeDigit(edit.Field(), edit.Text(), edit.SelStart(), edit.SelLength(), Key, Is24Hour(), result)) {
        int32_t caret = edit.SelStart() + 1;
        edit.SetText(result);
        edit.SetSelStart(caret);
        edit.SetSelLength(0);
        LastOf(edit.Field()) = StrToIntDef(result, 0);
        UpdateButtons();
        if (caret >= 2) NextTimeField(edit, true, false);
    }
    Key = 0;
}

void TgdDateTime::TimeFieldExit(TgdTimeEdit& edit) {
    if (edit.Field() == TgdTimeField::tfAmPm) return;
    std::string t = edit.Text();
    if (t.size() == 1) edit.SetText("0" + t);
    else if (t.empty()) edit.SetText(Format("%2.2d", {LastOf(edit.Field())}));
    UpdateButtons();
}

// ---- spin buttons and auto-repeat ----

void TgdDateTime::SpinDown(TSpeedButton* button) {
    repeatAction_ = raTimeUp;
    repeatPeriod_ = 100;
    if (button == yearUp_ || button == yearDown_) {
        repeatAction_ = button == yearUp_ ? raYearUp : raYearDown;
        repeatPeriod_ = 60;
        spinEdit_ = nullptr;
    } else {
        for (int i = 0; i < 4; ++i)
            if (button == timeUp_[i] || button == timeDown_[i]) {
                repeatAction_ = button == timeUp_[i] ? raTimeUp : raTimeDown;
                spinEdit_ = EditOf(static_cast<TgdTimeField>(i));
                repeatPeriod_ = i == 1 || i == 2 ? 50 : 100;
            }
        if (spinEdit_ && spinEdit_->CanFocus()) spinEdit_->SetFocus();
    }
    RunRepeatAction();
    repeatTimer_->SetInterval(500);
    repeatTimer_->SetEnabled(true);
}

void TgdDateTime::SpinUp(TSpeedButton* button) {
    repeatTimer_->SetEnabled(false);
    if (button == yearUp_ || button == yearDown_) {
        model_.FollowView();
        RefreshCalendar();
    }
}

void TgdDateTime::RepeatTick() {
    uint64_t start = GetTickCount64();
    RunRepeatAction();
    uint64_t took = GetTickCount64() - start;
    uint32_t next = took + 1 >= repeatPeriod_ ? 1u : static_cast<uint32_t>(repeatPeriod_ - took);
    repeatTimer_->SetInterval(next);
}

void TgdDateTime::RunRepeatAction() {
    switch (repeatAction_) {
        case raYearUp:
            if (model_.ViewRow != 1)
                model_.SetView(model_.ViewYear + 1, model_.ViewMonth, 1), model_.MonthStep(true);
            else
                model_.SetView(model_.ViewYear + 1, model_.ViewMonth, model_.ViewRow);
            break;
        case raYearDown: model_.SetView(model_.ViewYear - 1, model_.ViewMonth, 1); break;
        default:
            if (spinEdit_) {
                uint16_t key = repeatAction_ == raTimeUp ? VK_UP : VK_DOWN;
                TimeKeyDown(*spinEdit_, key, TShiftState{});
            }
            return;
    }
    model_.Refill();
    RefreshCalendar();
}

}  // namespace grid
