#include "framework/core/datetime.h"

#include <cmath>

#include "framework/core/pascal.h"

namespace fw {

const uint16_t MonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

namespace {

// Day 0 of TDateTime is 1899-12-30; day numbers below count from 0001-03-01 (the
// proleptic Gregorian calendar, years starting in March so the leap day comes last).
constexpr int64_t kDaysTo18991230 = 693899;  // days from 0000-03-01 to 1899-12-30

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe);  // days since 0000-03-01
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Smallest and largest representable dates: 0001-01-01 and 9999-12-31.
constexpr double kMinDate = -693593.0;
constexpr double kMaxDate = 2958465.0;

// Calendar day (as a TDateTime day number) and millisecond of the day. The time of day
// counts forward from midnight of Trunc(dt) for negative values too; a time that rounds
// up to 24:00 moves to the next day.
void SplitDateTime(TDateTime dt, int64_t& day, int64_t& msOfDay) {
    double t = std::trunc(dt);
    day = static_cast<int64_t>(t);
    msOfDay = static_cast<int64_t>(std::llround(std::fabs(dt - t) * MSecsPerDay));
    if (msOfDay >= 86400000) {
        msOfDay -= 86400000;
        ++day;
    }
}

void DecodeDay(int64_t day, uint16_t& year, uint16_t& month, uint16_t& dayOfMonth) {
    if (day < static_cast<int64_t>(kMinDate) || day > static_cast<int64_t>(kMaxDate)) {
        year = month = dayOfMonth = 0;
        return;
    }
    int64_t y;
    unsigned m, d;
    CivilFromDays(day + kDaysTo18991230, y, m, d);
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    dayOfMonth = static_cast<uint16_t>(d);
}

void DecodeMs(int64_t ms, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
    hour = static_cast<uint16_t>(ms / 3600000);
    min = static_cast<uint16_t>(ms / 60000 % 60);
    sec = static_cast<uint16_t>(ms / 1000 % 60);
    msec = static_cast<uint16_t>(ms % 1000);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    date = static_cast<double>(DaysFromCivil(year, month, day) - kDaysTo18991230);
    return true;
}

TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day) {
    int64_t d, ms;
    SplitDateTime(date, d, ms);
    DecodeDay(d, year, month, day);
}

bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& time) {
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
    time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec) {
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
    return t;
}

void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
    int64_t d, ms;
    SplitDateTime(time, d, ms);
    DecodeMs(ms, hour, min, sec, msec);
}

TDateTime EncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t min,
                         uint16_t sec, uint16_t msec) {
    TDateTime d = EncodeDate(year, month, day);
    TDateTime t = EncodeTime(hour, min, sec, msec);
    return d < 0 ? d - t : d + t;
}

void DecodeDateTime(TDateTime dt, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec) {
    int64_t d, ms;
    SplitDateTime(dt, d, ms);
    DecodeDay(d, year, month, day);
    DecodeMs(ms, hour, min, sec, msec);
}

int DayOfWeek(TDateTime date) {
    int64_t d, ms;
    SplitDateTime(date, d, ms);
    int64_t w = ((d % 7) + 7) % 7;  // 0 for 1899-12-30, a Saturday
    return static_cast<int>((w + 6) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int numberOfMonths) {
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    if (y == 0) return date;
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + numberOfMonths;
    int64_t ny = total / 12;
    int nm = static_cast<int>(total % 12) + 1;
    if (ny < 1 || ny > 9999) return date;
    int nd = std::min<int>(d, DaysInAMonth(static_cast<int>(ny), nm));
    TDateTime result = EncodeDate(static_cast<uint16_t>(ny), static_cast<uint16_t>(nm), static_cast<uint16_t>(nd));
    double frac = std::fabs(date - std::trunc(date));
    return result < 0 ? result - frac : result + frac;
}

TDateTime DateOf(TDateTime dt) { return std::trunc(dt); }
TDateTime TimeOf(TDateTime dt) { return std::fabs(dt - std::trunc(dt)); }

TDateTime Now() { return Clock().Now(); }
TDateTime Date() { return std::trunc(Clock().Now()); }
TDateTime Time() { return TimeOf(Clock().Now()); }

// ---------------------------------------------------------------- FormatDateTime

namespace {

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view what) {
    return i <= s.size() && StartsText(what, s.substr(i));
}

void AppendNumber(std::string& out, unsigned value, int digits) {
    std::string d = IntToStr(value);
    if (static_cast<int>(d.size()) < digits) out.append(static_cast<size_t>(digits) - d.size(), '0');
    out += d;
}

struct TDateParts {
    uint16_t Year, Month, Day, Hour, Min, Sec, MSec;
    int DayOfWeek;
    bool HasTime;
};

void AppendDateTime(std::string& out, std::string_view f, const TDateParts& p, const TFormatSettings& fs,
                    int depth) {
    if (depth > 2) return;  // a format that names itself (through "c", "ddddd" or "t") ends here
    if (f.empty()) f = "C";
    char lastToken = ' ';
    size_t i = 0;
    const size_t n = f.size();
    auto count = [&](char upper) {
        size_t start = i;
        while (i < n && UpCase(f[i]) == upper) ++i;
        return static_cast<int>(i - start);
    };
    while (i < n) {
        char starter = f[i];
        char token = UpCase(starter);
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        switch (token) {
            case 'Y': {
                int c = count('Y');
                if (c <= 2) AppendNumber(out, p.Year % 100, 2);
                else AppendNumber(out, p.Year, 4);
                break;
            }
            case 'M': {
                int c = count('M');
                if (c == 1) AppendNumber(out, p.Month, 1);
                else if (c == 2) AppendNumber(out, p.Month, 2);
                else if (p.Month >= 1 && p.Month <= 12)
                    out += c == 3 ? fs.ShortMonthNames[p.Month - 1] : fs.LongMonthNames[p.Month - 1];
                break;
            }
            case 'D': {
                int c = count('D');
                if (c == 1) AppendNumber(out, p.Day, 1);
                else if (c == 2) AppendNumber(out, p.Day, 2);
                else if (c == 3) out += fs.ShortDayNames[static_cast<size_t>(p.DayOfWeek - 1)];
                else if (c == 4) out += fs.LongDayNames[static_cast<size_t>(p.DayOfWeek - 1)];
                else if (c == 5) AppendDateTime(out, fs.ShortDateFormat, p, fs, depth + 1);
                else AppendDateTime(out, fs.LongDateFormat, p, fs, depth + 1);
                break;
            }
            case 'H': {
                int c = count('H');
                // A 12-hour clock when an am/pm marker follows before the next hour.
                bool twelve = false;
                char quote = 0;
                for (size_t k = i; k < n; ++k) {
                    char ch = f[k];
                    if (quote) {
                        if (ch == quote) quote = 0;
                        continue;
                    }
                    if (ch == '\'' || ch == '"') { quote = ch; continue; }
                    if (ch == 'h' || ch == 'H') break;
                    if (StartsWithNoCase(f, k, "AM/PM") || StartsWithNoCase(f, k, "A/P") ||
                        StartsWithNoCase(f, k, "AMPM")) {
                        twelve = true;
                        break;
                    }
                }
                unsigned h = p.Hour;
                if (twelve) h = h % 12 == 0 ? 12 : h % 12;
                AppendNumber(out, h, c >= 2 ? 2 : 1);
                break;
            }
            case 'N': {
                int c = count(UpCase(f[i]));  // "m" taken as minutes, or "n"
                AppendNumber(out, p.Min, c >= 2 ? 2 : 1);
                break;
            }
            case 'S': {
                int c = count('S');
                AppendNumber(out, p.Sec, c >= 2 ? 2 : 1);
                break;
            }
            case 'Z': {
                int c = count('Z');
                AppendNumber(out, p.MSec, c >= 3 ? 3 : 1);
                break;
            }
            case 'T': {
                int c = count('T');
                AppendDateTime(out, c == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
                break;
            }
            case 'C': {
                count('C');
                AppendDateTime(out, fs.ShortDateFormat, p, fs, depth + 1);
                if (p.HasTime) {
                    out.push_back(' ');
                    AppendDateTime(out, fs.LongTimeFormat, p, fs, depth + 1);
                }
                break;
            }
            case 'A': {
                bool pm = p.Hour >= 12;
                if (StartsWithNoCase(f, i, "AM/PM")) {
                    // The marker keeps the case it is written in.
                    out.append(f.substr(pm ? i + 3 : i, 2));
                    i += 5;
                } else if (StartsWithNoCase(f, i, "A/P")) {
                    out.push_back(f[pm ? i + 2 : i]);
                    i += 3;
                } else if (StartsWithNoCase(f, i, "AMPM")) {
                    out += pm ? fs.TimePMString : fs.TimeAMString;
                    i += 4;
                } else {
                    out.push_back(starter);
                    ++i;
                }
                break;
            }
            case '\'':
            case '"': {
                size_t end = f.find(starter, i + 1);
                if (end == std::string_view::npos) end = n;
                out.append(f.substr(i + 1, end - i - 1));
                i = end + 1;
                break;
            }
            case '/':
                out.push_back(fs.DateSeparator);
                ++i;
                break;
            case ':':
                out.push_back(fs.TimeSeparator);
                ++i;
                break;
            default:
                out.push_back(starter);
                ++i;
                break;
        }
    }
}

TDateParts PartsOf(TDateTime dt) {
    TDateParts p{};
    int64_t day, ms;
    SplitDateTime(dt, day, ms);
    DecodeDay(day, p.Year, p.Month, p.Day);
    DecodeMs(ms, p.Hour, p.Min, p.Sec, p.MSec);
    int64_t w = ((day % 7) + 7) % 7;
    p.DayOfWeek = static_cast<int>((w + 6) % 7) + 1;
    p.HasTime = ms >= 1000;  // "c" shows the time when hours, minutes or seconds are set
    return p;
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime dt, const TFormatSettings& settings) {
    std::string out;
    AppendDateTime(out, format, PartsOf(dt), settings, 0);
    return out;
}

std::string FormatDateTime(const std::string& format, TDateTime dt) {
    return FormatDateTime(format, dt, FormatSettings());
}

std::string DateToStr(TDateTime date) { return FormatDateTime("ddddd", date); }
std::string TimeToStr(TDateTime time) { return FormatDateTime("tt", time); }
std::string DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }

// ---------------------------------------------------------------- parsing

namespace {

enum class TDateOrder { MDY, DMY, YMD };

TDateOrder GetDateOrder(const std::string& format) {
    for (char c : format) {
        switch (UpCase(c)) {
            case 'E':
            case 'Y': return TDateOrder::YMD;
            case 'M': return TDateOrder::MDY;
            case 'D': return TDateOrder::DMY;
            default: break;
        }
    }
    return TDateOrder::MDY;
}

struct TScanner {
    std::string_view S;
    size_t Pos = 0;

    void SkipBlanks() {
        while (Pos < S.size() && S[Pos] == ' ') ++Pos;
    }
    // Digits after blanks; length receives how many digits were read.
    bool Number(int& value, int& length) {
        SkipBlanks();
        size_t start = Pos;
        int64_t v = 0;
        while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9') {
            if (v < 100000) v = v * 10 + (S[Pos] - '0');
            ++Pos;
        }
        length = static_cast<int>(Pos - start);
        if (length == 0) return false;
        value = static_cast<int>(v);
        return true;
    }
    bool Char(char c) {
        SkipBlanks();
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    bool Text(std::string_view t) {
        SkipBlanks();
        if (t.empty() || !StartsWithNoCase(S, Pos, t)) return false;
        Pos += t.size();
        return true;
    }
    bool AtEnd() {
        SkipBlanks();
        return Pos >= S.size();
    }
};

bool ScanDate(TScanner& sc, TDateTime& date, const TFormatSettings& fs) {
    TDateOrder order = GetDateOrder(fs.ShortDateFormat);
    int n1, n2, n3, l1, l2, l3 = 0;
    if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2)) return false;
    size_t save = sc.Pos;
    bool third = false;
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3)) return false;
        third = true;
    } else {
        sc.Pos = save;
    }
    int y, m, d, yearLength;
    if (third) {
        switch (order) {
            case TDateOrder::MDY: m = n1; d = n2; y = n3; yearLength = l3; break;
            case TDateOrder::DMY: d = n1; m = n2; y = n3; yearLength = l3; break;
            default: y = n1; m = n2; d = n3; yearLength = l1; break;
        }
    } else {
        uint16_t cy, cm, cd;
        DecodeDate(Date(), cy, cm, cd);
        y = cy;
        yearLength = 4;
        if (order == TDateOrder::DMY) { d = n1; m = n2; }
        else { m = n1; d = n2; }
    }
    if (yearLength <= 2 && y <= 99) {
        uint16_t cy, cm, cd;
        DecodeDate(Date(), cy, cm, cd);
        int threshold = cy - fs.TwoDigitYearCenturyWindow;
        y += threshold / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < threshold) y += 100;
    }
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    return TryEncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), date);
}

bool ScanTime(TScanner& sc, TDateTime& time, const TFormatSettings& fs) {
    int hour, min = 0, sec = 0, msec = 0, len;
    if (!sc.Number(hour, len)) return false;
    bool hasMinutes = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(min, len)) return false;
        hasMinutes = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(sec, len)) return false;
            if (sc.Char(TFormatSettings::DecimalSeparator)) {
                if (!sc.Number(msec, len)) return false;
            }
        }
    }
    int ampm = 0;  // 1 am, 2 pm
    if (sc.Text(fs.TimeAMString) || sc.Text("AM")) ampm = 1;
    else if (sc.Text(fs.TimePMString) || sc.Text("PM")) ampm = 2;
    if (!hasMinutes && ampm == 0) return false;
    if (ampm != 0) {
        if (hour < 1 || hour > 12) return false;
        if (hour == 12) hour = 0;
        if (ampm == 2) hour += 12;
    }
    if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
    return TryEncodeTime(static_cast<uint16_t>(hour), static_cast<uint16_t>(min), static_cast<uint16_t>(sec),
                         static_cast<uint16_t>(msec), time);
}

}  // namespace

bool TryStrToDate(const std::string& s, TDateTime& value, const TFormatSettings& settings) {
    TScanner sc{s};
    TDateTime d;
    if (!ScanDate(sc, d, settings) || !sc.AtEnd()) return false;
    value = d;
    return true;
}

bool TryStrToDate(const std::string& s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings()); }

TDateTime StrToDate(const std::string& s, const TFormatSettings& settings) {
    TDateTime d;
    if (!TryStrToDate(s, d, settings)) throw EConvertError("'" + s + "' is not a valid date");
    return d;
}

TDateTime StrToDate(const std::string& s) { return StrToDate(s, FormatSettings()); }

TDateTime StrToDateDef(const std::string& s, TDateTime defaultValue) {
    TDateTime d;
    return TryStrToDate(s, d) ? d : defaultValue;
}

bool TryStrToTime(const std::string& s, TDateTime& value, const TFormatSettings& settings) {
    TScanner sc{s};
    TDateTime t;
    if (!ScanTime(sc, t, settings) || !sc.AtEnd()) return false;
    value = t;
    return true;
}

bool TryStrToTime(const std::string& s, TDateTime& value) { return TryStrToTime(s, value, FormatSettings()); }

TDateTime StrToTime(const std::string& s) {
    TDateTime t;
    if (!TryStrToTime(s, t)) throw EConvertError("'" + s + "' is not a valid time");
    return t;
}

bool TryStrToDateTime(const std::string& s, TDateTime& value, const TFormatSettings& settings) {
    TScanner sc{s};
    TDateTime d;
    if (ScanDate(sc, d, settings)) {
        if (sc.AtEnd()) {
            value = d;
            return true;
        }
        TDateTime t;
        if (!ScanTime(sc, t, settings) || !sc.AtEnd()) return false;
        value = d < 0 ? d - t : d + t;
        return true;
    }
    return TryStrToTime(s, value, settings);
}

bool TryStrToDateTime(const std::string& s, TDateTime& value) {
    return TryStrToDateTime(s, value, FormatSettings());
}

TDateTime StrToDateTime(const std::string& s) {
    TDateTime dt;
    if (!TryStrToDateTime(s, dt)) throw EConvertError("'" + s + "' is not a valid date and time");
    return dt;
}

}  // namespace fw
