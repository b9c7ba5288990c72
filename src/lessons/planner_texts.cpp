// The orderings of lessons, the 12-hour time texts and the line-per-value texts of a planner
// posted to the product server.
#include <algorithm>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/html_export.h"
#include "data/server_requests.h"
#include "framework/core/pascal.h"
#include "lessons/planner_data.h"

namespace lessons {
namespace {

bool SameDate(const EventData& a, const EventData& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// A lesson without a time comes before a lesson with one; timed lessons go by start time.
bool StartsBefore(const EventData& a, const EventData& b) {
    if (!a.hasTime) return b.hasTime;
    return b.hasTime && (a.hour < b.hour || (a.hour == b.hour && a.minute < b.minute));
}

// Lines of a posted text: each value has "=" and "&" masked and ends in a lone CR.
struct PostLines {
    std::string text;
    void Add(const std::string& value) {
        text += data::MaskCredentialChars(value);
        text += '\r';
    }
    void Add(int64_t value) { Add(fw::IntToStr(value)); }
};

}  // namespace

// Bubble-sort passes swap only adjacent lessons, so the stable sort by date is the same order.
void TPlannerData::SortEventsByDate() {
    std::stable_sort(Events.begin(), Events.end(), [](const EventData& a, const EventData& b) {
        if (a.year != b.year) return a.year < b.year;
        if (a.month != b.month) return a.month < b.month;
        return a.day < b.day;
    });
}

// Adjacent swaps happen only between neighbours of the same date, so each run of one date is
// ordered on its own and lessons of a date split by other dates never meet.
void TPlannerData::SortDayEventsByTime() {
    auto runStart = Events.begin();
    while (runStart != Events.end()) {
        auto runEnd = std::next(runStart);
        while (runEnd != Events.end() && SameDate(*std::prev(runEnd), *runEnd)) ++runEnd;
        std::stable_sort(runStart, runEnd, StartsBefore);
        runStart = runEnd;
    }
}

std::string TPlannerData::TwelveHourText(int hour, int minute) {
    const int shown = hour == 0 ? 12 : (hour <= 12 ? hour : hour - 12);
    return fw::IntToStr(shown) + ":" + (minute < 10 ? "0" : "") + fw::IntToStr(minute) + (hour > 11 ? " pm" : " am");
}

std::string TPlannerData::EndTimeText(int hour, int minute, int duration) {
    // Minutes of the day, wrapping at midnight (a negative duration from a damaged file
    // wraps backwards instead of giving a negative hour).
    const int64_t total = ((static_cast<int64_t>(hour) * 60 + minute + duration) % 1440 + 1440) % 1440;
    return TwelveHourText(static_cast<int>(total / 60), static_cast<int>(total % 60));
}

std::string TPlannerData::EventTimeText(int lessonNumber, int& lineCounter) const {
    if (lessonNumber < 1 || lessonNumber > static_cast<int>(Events.size())) return {};
    const EventData& e = Events[size_t(lessonNumber - 1)];
    std::string text;
    if (e.hasTime) text = TwelveHourText(e.hour, e.minute);
    if (e.hasDuration) {
        if (!e.hasTime) {
            text = "Duration: " + fw::IntToStr(e.duration) + " mins";
            lineCounter += 2;
        } else {
            text += " to " + EndTimeText(e.hour, e.minute, e.duration);
        }
    }
    return text;
}

std::string TPlannerData::PlannerAsText() {
    PostLines out;
    out.Add("-------------");
    out.Add("1");
    out.Add(PlannerName);
    out.Add(ClassNameText);
    SortEventsByDate();
    SortDayEventsByTime();
    for (size_t i = 0; i < Events.size(); ++i) {
        const EventData& e = Events[i];
        if (i > 0 && e.month == Events[i - 1].month && e.year == Events[i - 1].year) continue;
        out.Add("M");
        out.Add(e.month);
        out.Add(e.year);
        out.Add(data::DaysInMonthOf(e.month, e.year, 0));
        const int weekday = data::DayOfWeekOfDMY(1, e.month, e.year, 0);
        out.Add(weekday + 1);
    }
    out.Add("FF");
    out.Add(static_cast<int64_t>(Forms.size()));
    for (const FieldData& f : Forms) {
        out.Add(data::LineBreaksToHtml(f.name));
        out.Add(static_cast<int64_t>(f.captions.size()));
        for (const auto& c : f.captions) out.Add(data::LineBreaksToHtml(c));
    }
    out.Add(static_cast<int64_t>(Events.size()));
    for (const EventData& e : Events) {
        out.Add(e.month);
        out.Add(e.day);
        out.Add(e.year);
        out.Add(data::LineBreaksToHtml(e.description));
        out.Add(data::BoolToTF(e.hasTime));
        out.Add(e.hour);
        out.Add(e.minute);
        out.Add(data::BoolToTF(e.hasDuration));
        out.Add(e.duration);
        out.Add(e.formIndex);
        out.Add(e.hasTime ? TwelveHourText(e.hour, e.minute) : std::string());
        out.Add(e.hasTime && e.hasDuration ? EndTimeText(e.hour, e.minute, e.duration) : std::string());
        out.Add(static_cast<int64_t>(e.fieldTexts.size()));
        for (const auto& t : e.fieldTexts) out.Add(data::TextToHtml(t, nullptr, -1));
    }
    return out.text;
}

std::string TPlannerData::SharedLessonsAsText() const {
    const auto sharedCount = std::count_if(Events.begin(), Events.end(), [](const EventData& e) { return e.shared; });
    if (sharedCount == 0) return {};
    PostLines out;
    out.Add("-------------");
    out.Add("1");
    out.Add(static_cast<int64_t>(sharedCount));
    for (const EventData& e : Events) {
        if (!e.shared) continue;
        out.Add("---");
        out.Add(data::LineBreaksToHtml(e.description));
        const bool validForm = e.formIndex >= 0 && e.formIndex < static_cast<int32_t>(Forms.size());
        const FieldData* form = validForm ? &Forms[size_t(e.formIndex)] : nullptr;
        const size_t pairs = form && form->captions.size() == e.fieldTexts.size() ? e.fieldTexts.size() : 0;
        out.Add(static_cast<int64_t>(pairs));
        for (size_t j = 0; j < pairs; ++j) {
            out.Add(data::LineBreaksToHtml(form->captions[j]));
            out.Add(data::TextToHtml(e.fieldTexts[j], nullptr, -1));
        }
    }
    return out.text;
}

}  // namespace lessons
