// The attendance sheet's layout, cell texts and edits, and the code grid's, on the class
// object alone.
#include "gradebook/attendance_sheet.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "gradebook/attendance_queue.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

std::string FirstThree(const std::string& s) { return s.substr(0, 3); }

int32_t StoredDay(const std::string& text) {
    return text.empty() ? -1 : data::DateStringToDayNumber(data::kStoredDatePicture, text, 0);
}

template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[size_t(i)] : nullptr;
}

}  // namespace

// ---- terms ----

bool TAttendanceSheet::TermListVisible() const { return class_ && class_->TI > 1; }

std::vector<std::string> TAttendanceSheet::TermItems() const {
    std::vector<std::string> items;
    if (!class_) return items;
    for (int t = 0; t < class_->TI; ++t) {
        const std::string* name = At(class_->TermNames, t);
        const std::string* start = At(class_->TermStartDates, t);
        items.push_back("Term: " + (name ? *name : std::string()) + "  " + (start ? *start : std::string()));
    }
    return items;
}

std::string TAttendanceSheet::TermLabelText() const {
    const std::vector<std::string> items = TermItems();
    if (items.empty()) return {};
    const int t = std::clamp(AttendanceTerm, 0, static_cast<int>(items.size()) - 1);
    // The chosen item already begins with "Term: "; the label says it once.
    std::string text = items[size_t(t)];
    if (!TermListVisible()) text += " (Edit Terms To Change Dates)";
    return text;
}

// The chosen term's days relative to the attendance start. A term starting before the
// attendance start begins at its first day (the signed distance, never a mirrored one).
TAttendanceSheet::TermRange TAttendanceSheet::ChosenTermRange(int32_t start, int upToToday) const {
    TermRange r;
    if (!class_ || class_->TI < 1) return r;
    const int t = std::clamp(AttendanceTerm, 0, class_->TI - 1);
    const std::string* startText = At(class_->TermStartDates, t);
    const std::string* endText = At(class_->TermEndDates, t);
    int32_t termStart = startText ? StoredDay(*startText) : -1;
    int32_t termEnd = endText ? StoredDay(*endText) : -1;
    // A term without both dates stands on the attendance start alone.
    if (termStart < 0 || termEnd < 0) termStart = termEnd = start;
    r.Has = true;
    r.First = std::max(0, termStart - start);
    r.Length = termEnd - termStart + 1;
    if (upToToday < r.First) r.First = upToToday;
    if (upToToday < r.First + r.Length) r.Length = upToToday - r.First;
    const int flags = static_cast<int>(class_->Holidays.size());
    r.First = std::clamp(r.First, 0, flags);
    r.Length = std::clamp(r.Length, 0, flags);
    return r;
}

// ---- layout ----

void TAttendanceSheet::Build(int32_t today) {
    dayColumns_.clear();
    ForgetOrdinals();
    firstShownDay_ = 0;
    shownDayCount_ = 0;
    upToToday_ = 0;
    leading_ = 1;
    if (!class_) return;
    data::gradebooktype& c = *class_;
    leading_ = CodeCount() + 1 + (c.AATOG ? 1 : 0);
    if (c.TI > 0) AttendanceTerm = std::clamp(AttendanceTerm, 0, c.TI - 1);
    data::ComputeAttendanceTotals(c, c.TI > 0 ? AttendanceTerm + 1 : 0);

    const int32_t start = data::AttendanceStartDay(c);
    if (start < 0 || today < start) return;  // the attendance starts after today: no day columns
    upToToday_ = today - start + 1;
    // The day lists reach today before the term range is measured against them.
    shownDayCount_ = upToToday_;
    ExtendAttendanceDays();
    const TermRange range = ChosenTermRange(start, upToToday_);
    int shownBefore = 0;
    if (range.Has) {
        for (int d = 1; d <= range.First; ++d)
            if (IsShownDay(d, start)) ++shownBefore;
        shownDayCount_ = range.First + range.Length;
        ExtendAttendanceDays();
    }
    for (int d = (range.Has ? range.First : 0) + 1; d <= shownDayCount_; ++d)
        if (IsShownDay(d, start)) dayColumns_.push_back(d);
    firstShownDay_ = range.Has ? shownBefore : 0;
}

int TAttendanceSheet::RowCount() const { return class_ ? data::StudentCount(*class_) + kAttendanceFixedRows : 0; }

void TAttendanceSheet::ExtendAttendanceDays() {
    if (!class_ || shownDayCount_ <= 0) return;
    data::gradebooktype& c = *class_;
    const size_t want = static_cast<size_t>(std::min<int64_t>(shownDayCount_, data::kMaxCalendarDays));
    if (c.Holidays.size() < want) c.Holidays.resize(want, 0);
    for (auto& s : c.Students)
        if (s->DayCodes.size() < c.Holidays.size()) s->DayCodes.resize(c.Holidays.size(), 0);
}

// ---- days ----

int32_t TAttendanceSheet::StartDay() const {
    if (!class_) return -1;
    std::string dates = class_->ATTNDS;
    for (const std::string& t : class_->TermStartDates) dates += "|" + t;
    dates += "|" + std::to_string(class_->TI);
    if (dates != startDates_) {
        startDay_ = data::AttendanceStartDay(*class_);
        startDates_ = std::move(dates);
    }
    return startDay_;
}

TDayDescription TAttendanceSheet::DescribeDay(int d) const {
    TDayDescription out;
    const int32_t start = StartDay();
    if (start < 0) return out;
    const int32_t n = start + d - 1;
    out.Weekday = data::DayOfWeekOfDayNumber(n);
    out.WeekdayShort = FirstThree(data::WeekdayNameOf(out.Weekday));
    data::DayNumberToDMY(n, out.Day, out.Month, out.Year);
    out.MonthShort = FirstThree(data::MonthNameOf(out.Month));
    return out;
}

bool TAttendanceSheet::IsSchoolDay(int weekday) const { return class_ && data::IsSchoolWeekday(*class_, weekday); }

int TAttendanceSheet::WeekdayOfDay(int d, int32_t start) const {
    return start < 0 ? 0 : data::DayOfWeekOfDayNumber(start + d - 1);
}

bool TAttendanceSheet::IsShownDay(int d, int32_t start) const {
    const data::gradebooktype& c = *class_;
    const bool holiday = d >= 1 && static_cast<size_t>(d) <= c.Holidays.size() && c.Holidays[size_t(d - 1)] != 0;
    return IsSchoolDay(WeekdayOfDay(d, start)) && (!holiday || c.ATTNDSVD);
}

// The shown days are walked once, in order: every ordinal met on the way is kept, and the next
// ordinal asked for goes on from the last day walked, so the day columns of a year cost one
// walk rather than one from the first day per column.
int TAttendanceSheet::DayOfColumn(int n) {
    if (!class_ || n < 1) return -1;
    if (static_cast<size_t>(n) <= dayOfOrdinal_.size()) return dayOfOrdinal_[size_t(n - 1)];
    const int last = std::min(upToToday_, static_cast<int>(class_->Holidays.size()));
    const int32_t start = StartDay();
    while (static_cast<size_t>(n) > dayOfOrdinal_.size() && walkedDays_ < last) {
        const int d = ++walkedDays_;
        if (IsShownDay(d, start)) dayOfOrdinal_.push_back(d);
    }
    return static_cast<size_t>(n) <= dayOfOrdinal_.size() ? dayOfOrdinal_[size_t(n - 1)] : -1;
}

bool TAttendanceSheet::IsHolidayColumn(int col) {
    if (!IsDayColumn(col)) return false;
    const int d = DayOfColumn(OrdinalOfColumn(col));
    return d >= 1 && static_cast<size_t>(d) <= class_->Holidays.size() && class_->Holidays[size_t(d - 1)] != 0;
}

bool TAttendanceSheet::SetHoliday(int n, bool on) {
    const int d = DayOfColumn(n);
    if (d < 1 || static_cast<size_t>(d) > class_->Holidays.size()) return false;
    class_->Holidays[size_t(d - 1)] = on ? 1 : 0;
    // The ordinals after a hidden holiday move; they are walked again.
    ForgetOrdinals();
    return !class_->ATTNDSVD;
}

int TAttendanceSheet::StudentDayCodeNumber(int s, int n) {
    const data::studenttype* st = class_ ? data::StudentAt(*class_, s) : nullptr;
    const int d = DayOfColumn(n);
    if (!st || d < 1 || static_cast<size_t>(d) > st->DayCodes.size()) return -1;
    const int code = st->DayCodes[size_t(d - 1)];
    return code < CodeCount() ? code : -1;
}

std::string TAttendanceSheet::StudentDayCode(int s, int n) {
    const int code = StudentDayCodeNumber(s, n);
    return code < 0 ? std::string() : class_->AttendanceCodeNames[size_t(code)];
}

bool TAttendanceSheet::SetStudentDayCode(int s, int n, const std::string& name, IAttendanceNotices& notices) {
    data::gradebooktype& c = *class_;
    data::studenttype* st = data::StudentAt(c, s);
    const int d = DayOfColumn(n);
    if (!st || d < 1) return false;
    if (st->DayCodes.size() < static_cast<size_t>(d)) st->DayCodes.resize(static_cast<size_t>(d), 0);
    int code = 0;
    for (int k = 0; k < CodeCount(); ++k)
        if (c.AttendanceCodeNames[size_t(k)] == name) code = k;
    if (st->DayCodes[size_t(d - 1)] == code) return false;
    const bool emails = static_cast<size_t>(code) < c.AttendanceCodeEmail.size() && c.AttendanceCodeEmail[size_t(code)];
    if (emails) {
        const int field = data::StudentFieldIndex(c, kParentEmailField);
        if (field > 0) {
            const TDayDescription day = DescribeDay(d);
            const std::string date =
                data::DMYToDateString(data::kStoredDatePicture, day.Day, day.Month, day.Year, 0, false);
            notices.QueueAttendanceMessage(c, data::GetStudentField(c, 1, s), data::GetStudentField(c, field, s), date);
        }
    }
    st->DayCodes[size_t(d - 1)] = static_cast<uint8_t>(code);
    return true;
}

// ---- sheet cells ----

int TAttendanceSheet::StudentOfRow(int row) const {
    const int s = row - kAttendanceFixedRows;
    return class_ && s >= 1 && s <= data::StudentCount(*class_) ? s : 0;
}

std::vector<std::string> TAttendanceSheet::CodeNames() const {
    return class_ ? class_->AttendanceCodeNames : std::vector<std::string>{};
}

int TAttendanceSheet::CodeCount() const { return class_ ? static_cast<int>(class_->AttendanceCodeNames.size()) : 0; }

std::string TAttendanceSheet::Heading(int col) {
    if (!class_ || col < 1) return {};
    if (col == 1) return "Day";
    int k = col - 2;
    if (class_->AATOG) {
        if (k == 0) return "Points";
        --k;
    }
    if (k < CodeCount()) return class_->AttendanceCodeNames[size_t(k)];
    if (!IsDayColumn(col)) return {};
    return DescribeDay(DayOfColumn(OrdinalOfColumn(col))).WeekdayShort;
}

std::string TAttendanceSheet::CellText(int col, int row) {
    if (!class_ || col < 1 || row < 1) return {};
    const data::gradebooktype& c = *class_;
    if (col == 1) {
        static const char* const fixed[kAttendanceFixedRows] = {"Month", "Day", "Is Holiday?"};
        if (row <= kAttendanceFixedRows) return fixed[row - 1];
        const int s = StudentOfRow(row);
        if (s == 0) return {};
        const std::string name = data::GetStudentField(c, 1, s);
        return name.empty() ? "?" : name;
    }
    const int s = StudentOfRow(row);
    if (col <= leading_) {
        if (s == 0) return {};
        const data::studenttype& st = *data::StudentAt(c, s);
        int k = col - 2;
        if (c.AATOG) {
            if (k == 0) {
                const int term = TermListVisible() ? AttendanceTerm + 1 : 0;
                const double* points = At(st.TermAttendancePoints, term);
                return data::FormatUpTo2Decimals(points ? *points : 0);
            }
            --k;
        }
        const std::string* count = At(st.TermAttendanceCounts, k);
        return count ? *count : "0";
    }
    if (!IsDayColumn(col)) return {};
    const int n = OrdinalOfColumn(col);
    // Only the month and day rows describe the date; a student's cell needs just the code.
    if (row < kHolidayRow) {
        const TDayDescription day = DescribeDay(DayOfColumn(n));
        return row == 1 ? day.MonthShort : fw::IntToStr(day.Day);
    }
    if (row == kHolidayRow) return IsHolidayColumn(col) ? "1" : "0";
    if (s == 0 || IsHolidayColumn(col)) return {};
    const int code = StudentDayCodeNumber(s, n);
    if (code < 0) return {};
    if (static_cast<size_t>(code) < c.AttendanceCodeVisible.size() && !c.AttendanceCodeVisible[size_t(code)]) return {};
    return c.AttendanceCodeNames[size_t(code)].substr(0, 1);
}

// ---- code grid ----

int TAttendanceSheet::CodeGridColCount() const { return class_ && class_->AATOG ? 5 : 4; }

std::string TAttendanceSheet::CodeHeading(int col) const {
    static const char* const headings[] = {"Description", "Visible", "Color", "E-Mail", "Points"};
    return col >= 1 && col <= CodeGridColCount() ? headings[col - 1] : "";
}

std::string TAttendanceSheet::CodeCellText(int col, int row) const {
    if (row < 1 || row > CodeCount()) return {};
    const data::gradebooktype& c = *class_;
    const size_t k = static_cast<size_t>(row - 1);
    switch (static_cast<TCodeColumn>(col)) {
        case TCodeColumn::ccDescription: return c.AttendanceCodeNames[k];
        case TCodeColumn::ccVisible: return k < c.AttendanceCodeVisible.size() && c.AttendanceCodeVisible[k] ? "True" : "False";
        case TCodeColumn::ccColor: return {};
        case TCodeColumn::ccEmail: return k < c.AttendanceCodeEmail.size() && c.AttendanceCodeEmail[k] ? "Yes" : "No";
        case TCodeColumn::ccPoints:
            return c.AATOG ? data::FormatUpTo2Decimals(k < c.AttendanceCodePoints.size() ? c.AttendanceCodePoints[k] : 0)
                           : std::string();
    }
    return {};
}

bool TAttendanceSheet::EditCode(int col, int row, const std::string& text) {
    if (!class_ || row < 1 || row > CodeCount()) return false;
    data::gradebooktype& c = *class_;
    const size_t k = static_cast<size_t>(row - 1);
    const size_t n = static_cast<size_t>(CodeCount());
    c.AttendanceCodeVisible.resize(n, true);
    c.AttendanceCodeEmail.resize(n, false);
    c.AttendanceCodePoints.resize(n, 0);
    c.AttendanceCodeColors.resize(n, 0);
    switch (static_cast<TCodeColumn>(col)) {
        case TCodeColumn::ccDescription: c.AttendanceCodeNames[k] = text; return false;
        case TCodeColumn::ccVisible: c.AttendanceCodeVisible[k] = text == "True"; return true;
        case TCodeColumn::ccEmail: c.AttendanceCodeEmail[k] = text == "Yes"; return true;
        case TCodeColumn::ccPoints:
            if (c.AATOG) c.AttendanceCodePoints[k] = data::SafeStrToFloat(text);
            return false;
        case TCodeColumn::ccColor: return false;
    }
    return false;
}

void TAttendanceSheet::SetCodeColor(int row, int32_t color) {
    if (!class_ || row < 1 || row > CodeCount()) return;
    class_->AttendanceCodeColors.resize(static_cast<size_t>(CodeCount()), 0);
    class_->AttendanceCodeColors[size_t(row - 1)] = color;
}

void TAttendanceSheet::AddCode() {
    data::gradebooktype& c = *class_;
    const size_t n = static_cast<size_t>(CodeCount());
    c.AttendanceCodeColors.resize(n, 0);
    c.AttendanceCodeVisible.resize(n, true);
    c.AttendanceCodePoints.resize(n, 0);
    c.AttendanceCodeEmail.resize(n, false);
    c.AttendanceCodeNames.push_back("");
    c.AttendanceCodeColors.push_back(0);
    c.AttendanceCodeVisible.push_back(true);
    c.AttendanceCodePoints.push_back(0);
    c.AttendanceCodeEmail.push_back(true);
}

TCodeDeletion TAttendanceSheet::DeleteCode(int k, int& daysUsing) {
    daysUsing = 0;
    if (!class_ || k < 1 || k > CodeCount()) return TCodeDeletion::cdNoSuchCode;
    data::gradebooktype& c = *class_;
    const int code = k - 1;
    for (const auto& s : c.Students)
        daysUsing += static_cast<int>(std::count(s->DayCodes.begin(), s->DayCodes.end(), code));
    if (daysUsing > 0) return code == 0 ? TCodeDeletion::cdDefaultInUse : TCodeDeletion::cdInUse;
    auto erase = [code](auto& v) {
        if (static_cast<size_t>(code) < v.size()) v.erase(v.begin() + code);
    };
    erase(c.AttendanceCodeNames);
    erase(c.AttendanceCodeColors);
    erase(c.AttendanceCodeVisible);
    erase(c.AttendanceCodePoints);
    erase(c.AttendanceCodeEmail);
    for (auto& s : c.Students) {
        for (uint8_t& stored : s->DayCodes)
            if (stored > code) --stored;
        // Days kept outside every term cannot be set to another code first: those with the
        // deleted code take the first code, the code of every day not set yet.
        for (uint8_t& stored : s->DayCodesBeforeStart)
            if (stored > code) --stored;
            else if (stored == code) stored = 0;
    }
    return TCodeDeletion::cdDeleted;
}

bool TAttendanceSheet::SetSchoolWeekdays(const bool days[7]) {
    bool changed = false;
    for (int k = 0; k < 7; ++k) {
        const uint8_t v = days[k] ? 1 : 0;
        if (class_->SchoolWeekdays[k] != v) {
            class_->SchoolWeekdays[k] = v;
            changed = true;
        }
    }
    if (changed) ForgetOrdinals();
    return changed;
}

// ---- the built sheet ----

std::string TAttendanceSheet::ContentKey() const {
    std::string key;
    auto bytes = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    auto number = [&](int64_t v) { bytes(&v, sizeof v); };
    auto real = [&](double v) { bytes(&v, sizeof v); };
    auto text = [&](const std::string& t) {
        number(static_cast<int64_t>(t.size()));
        key += t;
    };
    auto flags = [&](const auto& v) {
        number(static_cast<int64_t>(v.size()));
        for (const auto& b : v) number(static_cast<int64_t>(b));
    };
    auto reals = [&](const std::vector<double>& v) {
        number(static_cast<int64_t>(v.size()));
        for (double d : v) real(d);
    };
    const void* address = class_;
    bytes(&address, sizeof address);
    if (!class_) return key;
    const data::gradebooktype& c = *class_;
    for (int v : {leading_, firstShownDay_, shownDayCount_, upToToday_, AttendanceTerm, c.TI, c.AATOG ? 1 : 0,
                  c.ATTNDSVD ? 1 : 0, static_cast<int>(data::AttendanceStartDay(c))})
        number(v);
    flags(dayColumns_);
    flags(c.Holidays);
    bytes(c.SchoolWeekdays, sizeof c.SchoolWeekdays);
    number(static_cast<int64_t>(c.AttendanceCodeNames.size()));
    for (const std::string& name : c.AttendanceCodeNames) text(name);
    flags(c.AttendanceCodeColors);
    flags(c.AttendanceCodeVisible);
    flags(c.AttendanceCodeEmail);
    reals(c.AttendanceCodePoints);
    number(static_cast<int64_t>(c.Students.size()));
    for (int s = 1; s <= data::StudentCount(c); ++s) {
        const data::studenttype& st = *data::StudentAt(c, s);
        text(data::GetStudentField(c, 1, s));
        number(static_cast<int64_t>(st.DayCodes.size()));
        bytes(st.DayCodes.data(), st.DayCodes.size());
        number(static_cast<int64_t>(st.TermAttendanceCounts.size()));
        for (const std::string& count : st.TermAttendanceCounts) text(count);
        reals(st.TermAttendancePoints);
    }
    return key;
}

}  // namespace gradebook
