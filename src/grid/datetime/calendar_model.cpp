// The month calendar's rules: weekday columns, calendar rows and their codes, week numbers,
// valid days, the row table, view steps, calendar keys, typed years and the time fields.
#include "grid/datetime/calendar_model.h"

#include <algorithm>
#include <cmath>

#include "framework/core/datetime.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"

namespace grid {

namespace {

double DateOnly(double d) { return std::floor(d); }

int32_t CeilDiv7Plus1(int32_t n) {
    // ceiling(n / 7 + 1) for n >= 0
    return (n + 6) / 7 + 1;
}

bool IsDateVariant(const TgdVariant& v) {
    if (v.IsPicture()) return false;
    fw::TVarType t = v.Value().VarType();
    return t == fw::TVarType::varDouble || t == fw::TVarType::varDate;
}

}  // namespace

int32_t TgdCalendarModel::YearOf(double date) {
    uint16_t y, m, d;
    fw::DecodeDate(date, y, m, d);
    return y;
}

int32_t TgdCalendarModel::MonthOf(double date) {
    uint16_t y, m, d;
    fw::DecodeDate(date, y, m, d);
    return m;
}

int32_t TgdCalendarModel::DayOf(double date) {
    uint16_t y, m, d;
    fw::DecodeDate(date, y, m, d);
    return d;
}

int32_t TgdCalendarModel::WeekdayIndex(double date) const {
    int32_t w = fw::DayOfWeek(date);
    if (FirstDayOfWeek == TgdFirstDayOfWeek::dowMonday) --w;
    return w == 0 ? 7 : w;
}

int32_t TgdCalendarModel::RowInMonthOf(double date) const {
    int32_t y = YearOf(date), m = MonthOf(date), d = DayOf(date);
    int32_t w1 = WeekdayIndex(fw::EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), 1));
    return CeilDiv7Plus1(w1 + d - 1) + (DayNamesShown() ? 1 : 0);
}

int32_t TgdCalendarModel::RowsOfMonth(int32_t year, int32_t month) const {
    int32_t w1 = WeekdayIndex(fw::EncodeDate(static_cast<uint16_t>(year), static_cast<uint16_t>(month), 1));
    return CeilDiv7Plus1(w1 + fw::DaysInAMonth(year, month) - 1) + (DayNamesShown() ? 1 : 0);
}

int32_t TgdCalendarModel::WeekNumber(double date) const {
    int32_t y = YearOf(date);
    double jan1 = fw::EncodeDate(static_cast<uint16_t>(y), 1, 1);
    int32_t b = WeekdayIndex(jan1);
    int32_t n = b + static_cast<int32_t>(DateOnly(date) - jan1 + 1) - 2;
    int32_t w = n / 7;
    if (b > 4) --w;
    if (w >= 0) return w + 1;
    if (y <= 1) return 0;
    return WeekNumber(fw::EncodeDate(static_cast<uint16_t>(y - 1), 12, 31));
}

int32_t TgdCalendarModel::GridRows() const {
    if (ShowSingleMonth) return DayNamesShown() ? 8 : 7;
    return std::clamp(CalendarRows, 1, 30);
}

bool TgdCalendarModel::ForbiddenSaturday(double date) const { return !SelectSaturday && fw::DayOfWeek(date) == 7; }
bool TgdCalendarModel::ForbiddenSunday(double date) const { return !SelectSunday && fw::DayOfWeek(date) == 1; }

bool TgdCalendarModel::CanChoose(double date) const {
    double d = DateOnly(date);
    return d >= DateOnly(MinDate) && d <= DateOnly(MaxDate) && !ForbiddenSaturday(d) && !ForbiddenSunday(d);
}

double TgdCalendarModel::ValidDate(const TgdVariant& value, double today) const {
    double minD = DateOnly(MinDate), maxD = DateOnly(MaxDate);
    today = DateOnly(today);
    double d;
    if (!IsDateVariant(value)) {
        d = today;
    } else {
        d = DateOnly(value.Value().AsDouble());
        if (d < minD || d > maxD) d = today >= minD && today <= maxD ? today : d;
    }
    bool forward = true;
    if (d < minD) d = minD;
    if (d > maxD) {
        d = maxD;
        forward = false;
    }
    if (forward) {
        double t = d;
        if (ForbiddenSaturday(t)) t += 1;
        if (ForbiddenSunday(t)) t += 1;
        if (t <= maxD) {
            d = t;
        } else {
            if (ForbiddenSunday(d)) d -= 1;
            if (ForbiddenSaturday(d)) d -= 1;
        }
    } else {
        double t = d;
        if (ForbiddenSunday(t)) t -= 1;
        if (ForbiddenSaturday(t)) t -= 1;
        if (t >= minD) {
            d = t;
        } else {
            if (ForbiddenSaturday(d)) d += 1;
            if (ForbiddenSunday(d)) d += 1;
        }
    }
    return d;
}

void TgdCalendarModel::SetDate(const TgdVariant& value, double today) {
    double d = ValidDate(value, today);
    ChosenDate = DateOnly(d);
    ChosenCode = RowCodeOf(d);
    DatePicked = true;
}

void TgdCalendarModel::Load(const TgdVariant& value, bool fresh, double today) {
    MaxYear = YearOf(MaxDate);
    MinYear = YearOf(MinDate);
    if (ShowSingleMonth) {
        MaxTopCode = CodeOf(MaxYear, MonthOf(MaxDate), 1);
    } else {
        int32_t y = MaxYear, m = MonthOf(MaxDate), r = GridRows();
        while (RowsOfMonth(y, m) < r && (y > 1 || m > 1)) {
            r -= RowsOfMonth(y, m);
            if (--m < 1) {
                m = 12;
                --y;
            }
        }
        MaxTopCode = CodeOf(y, m, std::max(1, RowsOfMonth(y, m) - r + 1));
    }
    TodayCode = RowCodeOf(today);
    if (fresh) {
        SetDate(value, today);
        SetView(YearOf(ChosenDate), MonthOf(ChosenDate), 1);
    }
    Refill();
}

void TgdCalendarModel::SetView(int32_t year, int32_t month, int32_t row) {
    ViewYear = std::clamp(year, 1, 9999);
    ViewMonth = std::clamp(month, 1, 12);
    ViewRow = std::max(1, row);
}

void TgdCalendarModel::Refill() {
    if (CodeOf(ViewYear, ViewMonth, ViewRow) > MaxTopCode && MaxTopCode > 0)
        SetView(MaxTopCode / 1000, MaxTopCode / 10 % 100, MaxTopCode % 10);
    int32_t minY = YearOf(MinDate), minM = MonthOf(MinDate);
    if (ViewYear * 12 + ViewMonth < minY * 12 + minM) SetView(minY, minM, 1);
    FillRowTable();
}

void TgdCalendarModel::FillRowTable() {
    RowTable.assign(static_cast<size_t>(GridRows()), TgdCalendarRow{});
    bool names = DayNamesShown();
    int32_t firstWeekRow = names ? 3 : 2;
    int32_t y = ViewYear, m = ViewMonth, r = ViewRow;
    int32_t w1 = WeekdayIndex(fw::EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), 1));
    int32_t day = 1;
    if (r >= firstWeekRow) day = std::max(1, 7 * r - w1 - 20 + (names ? 0 : 7) + 1);
    for (TgdCalendarRow& row : RowTable) {
        row.YearMonth = y * 100 + m;
        row.RowInMonth = r;
        int32_t days = fw::DaysInAMonth(y, m);
        if (r == 1) {
            row.Kind = TgdCalendarRow::rkTitle;
        } else if (names && r == 2) {
            row.Kind = TgdCalendarRow::rkDayNames;
        } else {
            row.Kind = TgdCalendarRow::rkWeek;
            if (day <= days) {
                double first = fw::EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(day));
                row.WeekNumber = WeekNumber(first);
                for (int32_t c = WeekdayIndex(first); c <= 7 && day <= days; ++c, ++day) {
                    double date = first + (day - DayOf(first));
                    row.Days[c - 1] = CanChoose(date) ? day : -day;
                }
            }
        }
        ++r;
        bool monthDone = row.Kind == TgdCalendarRow::rkWeek && day > days;
        if (monthDone && !ShowSingleMonth) {
            if (++m > 12) {
                m = 1;
                if (y < 9999) ++y;
            }
            r = 1;
            day = 1;
        }
    }
}

void TgdCalendarModel::StepView(bool down) {
    auto prev = [](int32_t& y, int32_t& m) {
        if (--m < 1) {
            m = 12;
            y = std::max(1, y - 1);
        }
    };
    auto next = [](int32_t& y, int32_t& m) {
        if (++m > 12) {
            m = 1;
            y = std::min(9999, y + 1);
        }
    };
    int32_t y = ViewYear, m = ViewMonth, r = ViewRow;
    if (ShowSingleMonth) {
        down ? next(y, m) : prev(y, m);
        r = std::min(r, RowsOfMonth(y, m));
    } else if (down) {
        if (r < RowsOfMonth(y, m)) {
            ++r;
        } else {
            next(y, m);
            r = 1;
        }
    } else if (r > 1) {
        --r;
    } else {
        prev(y, m);
        r = RowsOfMonth(y, m);
    }
    SetView(y, m, r);
}

void TgdCalendarModel::MonthStep(bool down) {
    int32_t y = ViewYear, m = ViewMonth;
    if (down || ViewRow == 1) {
        m += down ? 1 : -1;
        if (m > 12) m = 1, y = std::min(9999, y + 1);
        if (m < 1) m = 12, y = std::max(1, y - 1);
    }
    SetView(y, m, 1);
}

bool TgdCalendarModel::FindCell(double date, int32_t& gridRow, int32_t& gridCol) const {
    int32_t ym = YearOf(date) * 100 + MonthOf(date), d = DayOf(date);
    for (size_t i = 0; i < RowTable.size(); ++i) {
        const TgdCalendarRow& row = RowTable[i];
        if (row.Kind != TgdCalendarRow::rkWeek || row.YearMonth != ym) continue;
        for (int32_t c = 0; c < 7; ++c)
            if (std::abs(row.Days[c]) == d) {
                gridRow = static_cast<int32_t>(i) + 1;
                gridCol = c + 2;
                return true;
            }
    }
    return false;
}

double TgdCalendarModel::DateAt(int32_t gridRow, int32_t gridCol, bool* choosable) const {
    if (choosable) *choosable = false;
    if (gridRow < 1 || gridRow > static_cast<int32_t>(RowTable.size()) || gridCol < 2 || gridCol > 8) return 0;
    const TgdCalendarRow& row = RowTable[static_cast<size_t>(gridRow - 1)];
    int32_t d = row.Kind == TgdCalendarRow::rkWeek ? row.Days[gridCol - 2] : 0;
    if (d == 0) return 0;
    if (choosable) *choosable = d > 0;
    return fw::EncodeDate(static_cast<uint16_t>(row.YearMonth / 100), static_cast<uint16_t>(row.YearMonth % 100),
                          static_cast<uint16_t>(std::abs(d)));
}

bool TgdCalendarModel::CalendarKey(uint16_t key) {
    double t = ChosenDate;
    int32_t r = RowInMonthOf(ChosenDate), mKey = MonthKey(ChosenDate);
    auto inM = [&](double d) { return MonthKey(d) == mKey; };
    switch (key) {
        case fw::VK_LEFT:
            t -= 1;
            if (ForbiddenSunday(t)) t -= 1;
            if (ForbiddenSaturday(t)) t -= 1;
            break;
        case fw::VK_RIGHT:
            t += 1;
            if (ForbiddenSaturday(t)) t += 1;
            if (ForbiddenSunday(t)) t += 1;
            break;
        case fw::VK_UP: t -= 7; break;
        case fw::VK_DOWN: t += 7; break;
        case fw::VK_PRIOR:
            t -= 28;
            while ((inM(t) && RowInMonthOf(t) < r) || (!inM(t) && RowInMonthOf(t) > r)) {
                if (MonthKey(t - 7) < mKey - 1) break;
                t -= 7;
            }
            break;
        case fw::VK_NEXT:
            t += 28;
            while ((inM(t) && RowInMonthOf(t) > r) || (!inM(t) && RowInMonthOf(t) < r)) {
                if (MonthKey(t + 7) > mKey + 1) break;
                t += 7;
            }
            break;
        default: return false;
    }
    int32_t gr, gc;
    if (!FindCell(ChosenDate, gr, gc)) {
        SetView(YearOf(ChosenDate), MonthOf(ChosenDate), 1);
        Refill();
    }
    if (t >= DateOnly(MinDate) && t <= DateOnly(MaxDate)) {
        bool down = t > ChosenDate;
        // A bounded walk: the target lies within the limits, so the view reaches it.
        for (int guard = 0; guard < 2000 && !FindCell(t, gr, gc); ++guard) {
            StepView(down);
            Refill();
        }
        ChosenDate = t;
        ChosenCode = RowCodeOf(t);
        DatePicked = true;
    } else if (ViewRow != 1 && (key == fw::VK_UP || key == fw::VK_PRIOR)) {
        MonthStep(false);
    } else if (ViewRow != 1 && (key == fw::VK_DOWN || key == fw::VK_NEXT)) {
        MonthStep(true);
    }
    Refill();
    return true;
}

void TgdCalendarModel::FollowView() {
    for (const TgdCalendarRow& row : RowTable) {
        if (row.Kind != TgdCalendarRow::rkWeek) continue;
        for (int32_t c = 0; c < 7; ++c) {
            if (row.Days[c] <= 0) continue;
            double f = fw::EncodeDate(static_cast<uint16_t>(row.YearMonth / 100),
                                      static_cast<uint16_t>(row.YearMonth % 100), static_cast<uint16_t>(row.Days[c]));
            if (MonthKey(f) != MonthKey(ChosenDate)) {
                ChosenDate = f;
                ChosenCode = RowCodeOf(f);
                DatePicked = true;
            }
            return;
        }
    }
}

int32_t TgdCalendarModel::YearOfText(const std::string& text, int32_t currentYear) {
    std::string t = fw::Trim(text);
    int32_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 99999) break;
    }
    if (n >= 100 || t.size() > 2) return n;
    int32_t y = currentYear / 100 * 100 + n;
    if (y < currentYear - 50) y += 100;
    else if (y > currentYear + 50) y -= 100;
    return std::clamp(y, 1, 9999);
}

bool TgdCalendarModel::YearTextValid(const std::string& text, int32_t currentYear) const {
    int32_t y = fw::Trim(text).empty() ? 1 : YearOfText(text, currentYear);
    return y >= MinYear && y <= MaxYear;
}

int32_t TgdCalendarModel::ApplyYear(const std::string& text, int32_t currentYear) {
    int32_t y = fw::Trim(text).empty() ? 1 : YearOfText(text, currentYear);
    SetView(y, ViewMonth, ViewRow);
    Refill();
    FollowView();
    return ViewYear;
}

// ---- time fields ----

namespace {

int32_t FieldNumber(const std::string& s) {
    int32_t n = 0;
    for (char c : s)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

std::string TwoDigits(int32_t n) { return fw::Format("%2.2d", {n}); }

}  // namespace

std::string SpinTimeField(TgdTimeField field, const std::string& text, bool up, bool is24Hour,
                          const std::string& am, const std::string& pm) {
    if (field == TgdTimeField::tfAmPm) {
        if (is24Hour) return text;
        return fw::SameText(text, am) ? pm : am;
    }
    if (text.empty()) return text;
    int32_t n = FieldNumber(text);
    if (field == TgdTimeField::tfHour && !is24Hour) {
        n = up ? (n >= 12 ? 1 : n + 1) : (n <= 1 ? 12 : n - 1);
    } else {
        int32_t top = field == TgdTimeField::tfHour ? 23 : 59;
        n = up ? (n >= top ? 0 : n + 1) : (n <= 0 ? top : n - 1);
    }
    return TwoDigits(n);
}

bool TypeTimeDigit(TgdTimeField field, const std::string& text, int32_t selStart, int32_t selLength, char digit,
                   bool is24Hour, std::string& result) {
    if (digit < '0' || digit > '9' || field == TgdTimeField::tfAmPm) return false;
    int32_t len = static_cast<int32_t>(text.size());
    selStart = std::clamp(selStart, 0, len);
    selLength = std::clamp(selLength, 0, len - selStart);
    std::string s = text.substr(0, static_cast<size_t>(selStart)) + digit + text.substr(static_cast<size_t>(selStart + selLength));
    if (s.size() > 2) return false;
    int32_t limit = field == TgdTimeField::tfHour ? (is24Hour ? 24 : 13) : 60;
    if (FieldNumber(s) >= limit) return false;
    result = s;
    return true;
}

double TimeFromFields(const std::string& hour, const std::string& minute, const std::string& second,
                      const std::string& ampm, bool is24Hour, const std::string& pm) {
    int32_t h = FieldNumber(hour), m = FieldNumber(minute), s = FieldNumber(second);
    if (!is24Hour) {
        bool isPm = !pm.empty() && fw::SameText(fw::Trim(ampm), pm);
        h %= 12;
        if (isPm) h += 12;
    }
    h = std::clamp(h, 0, 23);
    m = std::clamp(m, 0, 59);
    s = std::clamp(s, 0, 59);
    return fw::EncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(m), static_cast<uint16_t>(s), 0);
}

}  // namespace grid
