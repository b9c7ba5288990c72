// The month grid, day-cell lines, day-view rows, grey days and date texts of the planner.
#include "lessons/calendar_layout.h"

#include <algorithm>

#include "data/class_object.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "framework/core/pascal.h"

namespace lessons {

namespace {

bool OnDate(const EventData& e, int day, int month, int year) {
    return e.day == day && e.month == month && e.year == year;
}

}  // namespace

// ---- month grid ----

TMonthGrid MakeMonthGrid(int boxWidth, int boxHeight, int titleHeight, int headerHeight, int month, int year) {
    TMonthGrid g;
    g.GridTop = titleHeight + 29 + headerHeight;
    g.CellWidth = std::max(0, boxWidth / 7);
    g.CellHeight = std::max(0, (boxHeight - g.GridTop) / 6);
    g.Days = std::max(0, data::DaysInMonthOf(month, year, 0));
    const int weekday = data::DayOfWeekOfDMY(1, month, year, 0);
    g.FirstColumn = weekday >= 0 ? weekday + 1 : 1;
    return g;
}

std::pair<int, int> TMonthGrid::ColumnRow(int day) const {
    const int slot = FirstColumn - 1 + day - 1;
    return {slot % 7 + 1, slot / 7 + 1};
}

fw::TRect TMonthGrid::DayCell(int day) const {
    const auto [column, row] = ColumnRow(day);
    const int left = (column - 1) * CellWidth;
    const int top = GridTop + (row - 1) * CellHeight;
    return fw::Rect(left, top, left + CellWidth - 1, top + CellHeight - 1);
}

int TMonthGrid::DayAtPoint(int x, int y) const {
    for (int day = 1; day <= Days; ++day)
        if (DayCell(day).Contains(x, y)) return day;
    return 0;
}

// ---- day cells ----

std::vector<TCellLine> DayCellLines(int availableLines, const std::vector<std::string>& overlay,
                                    const std::vector<std::pair<int32_t, std::string>>& lessons) {
    std::vector<TCellLine> lines;
    if (availableLines < 1) return lines;
    const int total = static_cast<int>(overlay.size() + lessons.size());
    auto entry = [&](int c) {
        TCellLine l;
        l.line = c;
        if (c <= static_cast<int>(overlay.size())) {
            l.text = overlay[size_t(c - 1)];
        } else {
            const auto& lesson = lessons[size_t(c - 1) - overlay.size()];
            l.index = lesson.first;
            l.text = lesson.second;
        }
        return l;
    };
    for (int c = 1; c <= total && c < availableLines; ++c) lines.push_back(entry(c));
    if (total > availableLines) lines.push_back({availableLines, kMoreLine, kMoreText});
    else if (total == availableLines) lines.push_back(entry(availableLines));
    return lines;
}

// ---- day view ----

std::vector<TDayRow> DayViewRows(const TPlannerData& planner, const std::vector<EventData>& overlay, int day,
                                 int month, int year) {
    std::vector<TDayRow> rows;
    int line = 0;
    bool any = false;
    for (const EventData& e : overlay) {
        if (!OnDate(e, day, month, year)) continue;
        if (!any) rows.push_back({line++, TDayRowKind::Label, kOverlayLine, "Assignments/Exams:"});
        any = true;
        rows.push_back({line++, TDayRowKind::Overlay, kOverlayLine, e.description});
    }
    if (any) ++line;  // an empty line under the assignments
    std::string lastHeading;
    bool headingShown = false;
    const auto& events = planner.Events;
    for (size_t i = 0; i < events.size(); ++i) {
        const EventData& e = events[i];
        if (!OnDate(e, day, month, year)) continue;
        any = true;
        ++line;
        std::string heading = planner.EventTimeText(static_cast<int>(i) + 1, line);
        if (heading.empty() && !headingShown && !e.hasTime && !e.hasDuration) heading = "No Time";
        if (!heading.empty() && heading != lastHeading) {
            ++line;
            rows.push_back({line++, TDayRowKind::Heading, kOverlayLine, heading});
            lastHeading = heading;
            headingShown = true;
        }
        rows.push_back({line, TDayRowKind::Lesson, static_cast<int32_t>(i), e.description});
    }
    if (!any) rows.push_back({0, TDayRowKind::Label, kOverlayLine, "No Events"});
    return rows;
}

int DayViewLineCount(const std::vector<TDayRow>& rows) {
    int count = 0;
    for (const TDayRow& r : rows) count = std::max(count, r.line + 1);
    return count;
}

// ---- grey days ----

bool IsNonSchoolDay(const data::gradebooktype* cls, int year, int month, int day) {
    if (!cls) return false;
    const int32_t date = data::DMYToDayNumber(day, month, year, 0);
    if (date < 0) return false;
    if (!data::IsSchoolWeekday(*cls, data::DayOfWeekOfDayNumber(date))) return true;
    const size_t terms = std::min(cls->TermStartDates.size(), cls->TermEndDates.size());
    for (size_t t = 0; t < terms; ++t) {
        const int32_t start = data::DateStringToDayNumber(data::kStoredDatePicture, cls->TermStartDates[t], 0);
        const int32_t end = data::DateStringToDayNumber(data::kStoredDatePicture, cls->TermEndDates[t], 0);
        if (start >= 0 && end >= 0 && start <= date && date <= end) return false;
    }
    return true;
}

// ---- texts ----

std::string DayWithSuffix(int day) {
    const int lastTwo = day % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (day % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return fw::IntToStr(day) + suffix;
}

std::string EventDateText(int day, int month, int year) {
    const int32_t date = data::DMYToDayNumber(day, month, year, 0);
    const std::string weekday = date >= 0 ? data::WeekdayNameOf(data::DayOfWeekOfDayNumber(date)) : std::string();
    return weekday + ", " + data::MonthNameOf(month) + " " + DayWithSuffix(day);
}

std::vector<EventData> AssignmentEvents(const data::gradebooktype& cls) {
    std::vector<EventData> events;
    if (data::HeaderFieldPosition(cls, "Date") < 0) return events;
    for (size_t j = 0; j < cls.AssignmentNames.size(); ++j) {
        EventData e;
        e.description = cls.AssignmentNames[j];
        e.date = data::GetAssignmentField(cls, static_cast<int>(j) + 1, "Date");
        int d = 0, m = 0, y = 0;
        if (data::ParseDateString(data::kStoredDatePicture, e.date, 0, d, m, y)) {
            e.day = d;
            e.month = m;
            e.year = y;
        }
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace lessons
