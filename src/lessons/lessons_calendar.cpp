// The planner's two calendar views: the month view (title, weekday header, a sunken cell per
// day with the day's lines) and the day view (the selected day's lessons under their time
// headings), both drawn on paint boxes, and the mouse over them: the line under the pointer
// is highlighted, a click selects a day, opens a lesson or adds one.
#include <algorithm>
#include <cstdlib>

#include "data/date_routines.h"
#include "framework/core/dialogs.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "lessons/lessons_window.h"

namespace lessons {

namespace {

const fw::TColor kNavy = fw::RGB(0, 0, 128);
const fw::TColor kGrey = fw::RGB(128, 128, 128);
const fw::TColor kLightGrey = fw::RGB(192, 192, 192);
const fw::TColor kBlue = fw::RGB(0, 0, 255);
const fw::TColor kRed = fw::RGB(255, 0, 0);

const fw::TFontStyles kBold{fw::TFontStyle::fsBold};

// The last recorded line that holds the point; -1 when none.
int LineAt(const std::vector<DisplayedEvents>& lines, int x, int y) {
    int found = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rect.Contains(x, y)) found = static_cast<int>(i);
    return found;
}

}  // namespace

int TLessons::TitleHeight() const { return std::abs(titleFont_.Height()) + 10; }

int TLessons::HeaderHeight() const { return (3 * std::abs(headerFont_.Height())) / 2; }

std::vector<std::pair<int32_t, std::string>> TLessons::LessonsOn(int day, int month, int year) const {
    std::vector<std::pair<int32_t, std::string>> list;
    for (size_t i = 0; i < planner_.Events.size(); ++i) {
        const EventData& e = planner_.Events[i];
        if (e.day == day && e.month == month && e.year == year) list.emplace_back(static_cast<int32_t>(i), e.description);
    }
    return list;
}

std::vector<std::string> TLessons::OverlayOn(int day, int month, int year) const {
    std::vector<std::string> list;
    for (const EventData& e : overlay_)
        if (e.day == day && e.month == month && e.year == year) list.push_back(e.description);
    return list;
}

TMonthGrid TLessons::MonthGrid() const {
    return MakeMonthGrid(Calendar->Width(), Calendar->Height(), TitleHeight(), HeaderHeight(), month_, year_);
}

int TLessons::DayAtPoint(int x, int y) const { return MonthGrid().DayAtPoint(x, y); }

void TLessons::DrawSunkenCell(fw::TCanvas& c, const fw::TRect& r, fw::TColor fill) {
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fill);
    c.FillRect(r);
    c.Pen().SetColor(kGrey);
    c.MoveTo(r.Left, r.Bottom - 1);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Right, r.Top);
    c.Pen().SetColor(kLightGrey);
    c.MoveTo(r.Left + 1, r.Bottom - 1);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Right - 1, r.Top);
}

// ---- month view ----

void TLessons::CalendarPaint() {
    fw::TCanvas& c = Calendar->Canvas();
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(kPlannerBackground);
    c.FillRect(fw::Rect(0, 0, Calendar->Width(), Calendar->Height()));
    if (compact_ || paintingSuspended_) return;
    PaintMonth(c);
}

std::vector<TLessons::TMonthLine> TLessons::LayOutMonth(fw::TCanvas& c) {
    const TMonthGrid grid = MonthGrid();
    std::vector<TMonthLine> lines;
    monthLines_.clear();
    c.SetFont(textFont_);
    const int textHeight = std::max(1, c.TextHeight("ABCDEFGgjytZ"));
    const int available = (grid.CellHeight - 4) / textHeight;
    // The lines start right of the day number, which is drawn in bold.
    c.Font().SetStyle(kBold);
    const int numberWidth = c.TextWidth("33 ");
    for (int day = 1; day <= grid.Days; ++day) {
        const fw::TRect cell = grid.DayCell(day);
        const int lineLeft = cell.Left + 2 + numberWidth;
        for (const TCellLine& line : DayCellLines(available, OverlayOn(day, month_, year_), LessonsOn(day, month_, year_))) {
            const int top = cell.Top + 2 + (line.line - 1) * textHeight;
            const fw::TRect r = fw::Rect(lineLeft, top, cell.Right - 1, std::min(top + textHeight, cell.Bottom - 1));
            int recorded = -1;
            if (line.index != kOverlayLine) {
                recorded = static_cast<int>(monthLines_.size());
                monthLines_.push_back({line.index, r, line.text});
            }
            lines.push_back({day, r, line.text, recorded});
        }
    }
    return lines;
}

void TLessons::PaintMonth(fw::TCanvas& c) {
    const TMonthGrid grid = MonthGrid();

    // Title.
    c.SetFont(titleFont_);
    c.Brush().SetColor(kPlannerBackground);
    c.TextOut(3, 34, data::MonthNameOf(month_) + " " + fw::IntToStr(year_));

    // Weekday header.
    c.SetFont(headerFont_);
    const int headerHeight = HeaderHeight();
    const int sampleHeight = c.TextHeight("ABCDEFGgjytZ");
    for (int column = 1; column <= 7; ++column) {
        const fw::TRect r = fw::Rect((column - 1) * grid.CellWidth, grid.GridTop - headerHeight,
                                     column * grid.CellWidth - 1, grid.GridTop - 1);
        DrawSunkenCell(c, r, kNavy);
        const std::string name = fw::FormatSettings().ShortDayNames[size_t(column - 1)];
        const int width = c.TextWidth(name);
        const int dx = width < grid.CellWidth - 2 ? (grid.CellWidth - width) / 2 : 1;
        const int dy = sampleHeight < r.Height() - 2 ? (r.Height() - sampleHeight) / 2 : 1;
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
        c.TextOut(r.Left + dx, r.Top + dy, name);
    }

    // Days: each cell with its number, then its lines as laid out for the lessons of now.
    const std::vector<TMonthLine> lines = LayOutMonth(c);
    std::vector<fw::TColor> fills(size_t(grid.Days) + 1, fw::clWhite);
    for (int day = 1; day <= grid.Days; ++day) {
        const fw::TRect cell = grid.DayCell(day);
        fills[size_t(day)] = IsNonSchoolDay(year_, month_, day) ? kGrey : fw::clWhite;
        DrawSunkenCell(c, cell, fills[size_t(day)]);
        c.SetFont(textFont_);
        c.Font().SetStyle(kBold);
        c.Font().SetColor(day == day_ ? kRed : kNavy);
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
        c.TextOut(cell.Left + 2, cell.Top + 2, fw::IntToStr(day));
    }
    for (const TMonthLine& line : lines) {
        const fw::TRect& r = line.rect;
        const bool hovered = line.recorded >= 0 && monthHover_ == line.recorded;
        c.SetFont(textFont_);
        c.Font().SetSize(8);
        c.Font().SetColor(fw::clGreen);
        c.Font().SetStyle(hovered ? kBold : fw::TFontStyles{});
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(fills[size_t(line.day)]);
        // Clipped to the line's rectangle at a whole character: no glyph shows cut.
        std::string shown = line.text.substr(0, static_cast<size_t>(fw::FittingPrefixLength(c, line.text, r.Width())));
        c.TextRect(r, r.Left, r.Top, shown);
    }
}

void TLessons::CalendarMouseMove(int x, int y) {
    const int line = LineAt(monthLines_, x, y);
    if (line == monthHover_) return;
    monthHover_ = line;
    Calendar->Invalidate();
}

void TLessons::CalendarMouseDown(int x, int y) {
    // A click opens the lesson of the line as the lessons stand now: a post or a sort since the
    // last paint may have moved the lessons the painted lines point at.
    fw::TCanvas measure;
    LayOutMonth(measure);
    CalendarMouseMove(x, y);
    const int day = DayAtPoint(x, y);
    if (day == 0) return;
    const bool wasSelected = day == day_;
    if (!wasSelected) {
        day_ = day;
        Calendar->Invalidate();
        RefreshDayView();
    }
    if (monthHover_ >= 0 && monthHover_ < static_cast<int>(monthLines_.size()) &&
        monthLines_[size_t(monthHover_)].rect.Contains(x, y)) {
        const int32_t index = monthLines_[size_t(monthHover_)].index;
        if (index == kMoreLine) fw::ShowMessage("Please use the day frame on the right side of this screen to edit other events.");
        else EditEvent(index);
    } else if (wasSelected) {
        NewEvent();
    }
}

// ---- day view ----

void TLessons::DayViewFonts(fw::TCanvas& c, int& top, int& textHeight) const {
    c.SetFont(textFont_);
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.Font().SetStyle(kBold);
    top = c.TextHeight("ABCDEFGgjytZ") + 5;
    c.Font().SetSize(8);
    c.Font().SetStyle({});
    textHeight = std::max(1, c.TextHeight("ABCDEFGgjytZ"));
}

// The paint box is as tall as its lines, at least as tall as the scroll box.
void TLessons::RefreshDayView() {
    fw::TCanvas measure;
    int top = 0, textHeight = 1;
    DayViewFonts(measure, top, textHeight);
    const int lines = DayViewLineCount(DayViewRows(planner_, overlay_, day_, month_, year_));
    const int boxHeight = ScrollBox1->Height() - 4;
    const int needed = std::max(top + textHeight * lines + 4, boxHeight);
    // The vertical scroll bar shows only when the lines are taller than the box.
    const bool bar = needed > boxHeight;
    const int width = std::max(0, ScrollBox1->Width() - (bar ? 19 : 4));
    ScrollBox1->VertScrollBar().SetVisible(bar);
    if (DayCalendar->Height() != needed || DayCalendar->Width() != width) {
        DayCalendar->SetBounds(2, 2, width, needed);
        ScrollBox1->UpdateScrollRange();
    }
    DayCalendar->Invalidate();
}

void TLessons::DayCalendarPaint() {
    if (paintingSuspended_) return;
    fw::TCanvas& c = DayCalendar->Canvas();
    const std::vector<TDayRow> rows = DayViewRows(planner_, overlay_, day_, month_, year_);
    int top = 0, textHeight = 1;
    DayViewFonts(c, top, textHeight);

    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fw::clWhite);
    c.FillRect(fw::Rect(0, 0, DayCalendar->Width(), DayCalendar->Height()));
    dayLines_ = DayLessonLines(rows, top, textHeight);

    // Header: the weekday name and the day number.
    const int32_t date = data::DMYToDayNumber(day_, month_, year_, 0);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Font().SetSize(12);
    c.Font().SetStyle(kBold);
    c.Font().SetColor(kNavy);
    c.TextOut(3, 4, date >= 0 ? data::WeekdayNameOf(data::DayOfWeekOfDayNumber(date)) : std::string());
    c.Font().SetSize(16);
    const std::string number = fw::IntToStr(day_);
    c.TextOut(DayCalendar->Width() - 3 - c.TextWidth(number), 2, number);

    size_t lesson = 0;
    for (const TDayRow& row : rows) {
        const int y = top + row.line * textHeight;
        c.Font().SetSize(8);
        c.Font().SetStyle({});
        c.Font().SetColor(fw::clBlack);
        switch (row.kind) {
            case TDayRowKind::Label:
            case TDayRowKind::Heading:
                c.TextOut(3, y, row.text);
                break;
            case TDayRowKind::Overlay:
                c.Font().SetColor(fw::clGreen);
                c.TextOut(12, y, row.text);
                break;
            case TDayRowKind::Lesson: {
                const fw::TRect r = dayLines_[lesson].rect;
                c.Font().SetStyle(kBold);
                c.Font().SetColor(dayHover_ == static_cast<int>(lesson) ? kRed : kBlue);
                c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
                c.Brush().SetColor(fw::clWhite);
                c.TextRect(r, r.Left, r.Top, row.text);
                c.Brush().SetStyle(fw::TBrushStyle::bsClear);
                ++lesson;
                break;
            }
        }
    }
}

std::vector<DisplayedEvents> TLessons::DayLessonLines(const std::vector<TDayRow>& rows, int top, int textHeight) const {
    std::vector<DisplayedEvents> lines;
    for (const TDayRow& row : rows) {
        if (row.kind != TDayRowKind::Lesson) continue;
        const int y = top + row.line * textHeight;
        lines.push_back({row.index, fw::Rect(12, y, DayCalendar->Width() - 3, y + textHeight), row.text});
    }
    return lines;
}

void TLessons::DayCalendarMouseMove(int x, int y) {
    const int line = LineAt(dayLines_, x, y);
    if (line == dayHover_) return;
    dayHover_ = line;
    DayCalendar->Invalidate();
}

void TLessons::DayCalendarMouseDown(int x, int y) {
    // The lines as the lessons of the day stand now (see CalendarMouseDown).
    fw::TCanvas measure;
    int top = 0, textHeight = 1;
    DayViewFonts(measure, top, textHeight);
    dayLines_ = DayLessonLines(DayViewRows(planner_, overlay_, day_, month_, year_), top, textHeight);
    DayCalendarMouseMove(x, y);
    if (dayHover_ >= 0 && dayHover_ < static_cast<int>(dayLines_.size()) &&
        dayLines_[size_t(dayHover_)].rect.Contains(x, y))
        EditEvent(dayLines_[size_t(dayHover_)].index);
    else
        NewEvent();
}

}  // namespace lessons
