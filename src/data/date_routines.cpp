#include "data/date_routines.h"

#include <algorithm>
#include <cmath>

#include "framework/core/clock.h"

#include "data/text_utils.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"

namespace data {

namespace {

DateSettings settings;

// Position and width of a field for writing: the first lower-case occurrence of the letter,
// else the first upper-case one; the width runs to the end of that run (case ignored).
bool FindWriteField(const std::string& pic, char lower, size_t& pos, size_t& width) {
    pos = pic.find(lower);
    if (pos == std::string::npos) pos = pic.find(fw::UpCase(lower));
    if (pos == std::string::npos) return false;
    size_t e = pos;
    while (e < pic.size() && fw::LowCase(pic[e]) == lower) ++e;
    width = e - pos;
    return true;
}

// The first run of the lower-case letter only (literal texts, the am/pm run).
bool FindLowerRun(const std::string& pic, char lower, size_t& pos, size_t& width) {
    pos = pic.find(lower);
    if (pos == std::string::npos) return false;
    size_t e = pos;
    while (e < pic.size() && fw::LowCase(pic[e]) == lower) ++e;
    width = e - pos;
    return true;
}

void WriteNumberField(std::string& res, const std::string& pic, char lower, long value) {
    size_t pos, w;
    if (!FindWriteField(pic, lower, pos, w)) return;
    std::string t = fw::IntToStr(value);
    if (t.size() < 40) t = std::string(40 - t.size(), ' ') + t;
    for (size_t k = 0; k < w && k < t.size(); ++k) {
        size_t at = pos + w - 1 - k;
        char c = t[t.size() - 1 - k];
        if (c == ' ' && pic[at] == lower) c = '0';
        res[at] = c;
    }
}

void WriteNameField(std::string& res, const std::string& pic, char lower, const std::string& name) {
    size_t pos, w;
    if (!FindWriteField(pic, lower, pos, w)) return;
    for (size_t k = 0; k < w; ++k) {
        char c = k < name.size() ? name[k] : ' ';
        char p = pic[pos + k];
        if (p == 'N' || p == 'W') c = fw::AnsiUpperChar(c);
        res[pos + k] = c;
    }
}

void WriteLiteral(std::string& res, const std::string& pic, char lower, const std::string& text) {
    size_t pos, w;
    if (!FindLowerRun(pic, lower, pos, w)) return;
    for (size_t k = 0; k < w; ++k) res[pos + k] = k < text.size() ? text[k] : ' ';
}

std::string Pack(const std::string& res, const std::string& pic) {
    static const std::string packable = "DHMNSWntw";
    std::string out;
    out.reserve(res.size());
    for (size_t i = 0; i < res.size(); ++i) {
        if (res[i] == ' ' && i < pic.size() && packable.find(pic[i]) != std::string::npos) continue;
        out += res[i];
    }
    return out;
}

// Reads the field of one letter from a date text laid out by its picture: the characters of
// text under the picture's first run of that letter (either case), blanks left out, as a
// number; for 'n' the month whose name starts with them (case ignored). The default when the
// text is not as long as the picture or the picture has no such letter; -1 when the run holds
// only blanks, or what it holds is no number (no month's name).
int ReadField(const std::string& pic, const std::string& text, char lower, int def) {
    if (text.size() != pic.size()) return def;
    size_t a = pic.find(lower), b = pic.find(fw::UpCase(lower));
    size_t pos = std::min(a, b);
    if (pos == std::string::npos) return def;
    std::string got;
    for (size_t i = pos; i < pic.size() && fw::LowCase(pic[i]) == lower; ++i)
        if (text[i] != ' ') got += text[i];
    if (got.empty()) return -1;
    if (lower == 'n') {
        std::string up = fw::AnsiUpperCase(got);
        for (int m = 1; m <= 12; ++m) {
            std::string name = fw::AnsiUpperCase(MonthNameOf(m));
            name.resize(up.size(), ' ');
            if (name == up) return m;
        }
        return -1;
    }
    int32_t v;
    if (got.find('$') != std::string::npos || !TryParseInt32(got, v)) return -1;
    return v;
}

void ReadDateFields(const std::string& pic, const std::string& text, int& day, int& month, int& year) {
    month = ReadField(pic, text, 'n', 0);
    if (month == 0) month = ReadField(pic, text, 'm', settings.DefaultMonth);
    day = ReadField(pic, text, 'd', 1);
    year = ReadField(pic, text, 'y', settings.DefaultYear);
}

}  // namespace

DateSettings& DateSettingsRef() { return settings; }

void InitDateSettings() {
    int d, m, y;
    TodayDMY(d, m, y);
    settings.DefaultYear = y;
    settings.DefaultMonth = m;
    const fw::TFormatSettings& locale = fw::FormatSettings();
    settings.DateSeparator = locale.DateSeparator;
    settings.TimeSeparator = locale.TimeSeparator;
    settings.MorningText = locale.TimeAMString.substr(0, 7);
    settings.AfternoonText = locale.TimePMString.substr(0, 7);
    // The first three texts between single quotes, from the left, each cut to 6 characters.
    const std::string& format = locale.LongDateFormat;
    size_t at = 0;
    for (std::string& literal : settings.Literal) {
        literal.clear();
        size_t open = format.find('\'', at);
        size_t close = open == std::string::npos ? open : format.find('\'', open + 1);
        if (close == std::string::npos) continue;
        literal = format.substr(open + 1, std::min<size_t>(close - open - 1, 6));
        at = close + 1;
    }
}

void TodayDMY(int& day, int& month, int& year) {
    double now = fw::Clock().Now();
    int32_t n = static_cast<int32_t>(std::floor(now)) + DMYToDayNumber(30, 12, 1899, 0);
    DayNumberToDMY(n, day, month, year);
}

bool IsLeapYearOf(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int ResolveCentury(int year, int epoch) {
    if (year < 0 || year > 99) return year;
    if (epoch == 0) return year;
    int century = epoch / 100 * 100;
    return year < epoch % 100 ? century + 100 + year : century + year;
}

int DaysInMonthOf(int month, int year, int epoch) {
    year = ResolveCentury(year, epoch);
    if (year < 1600 || year > 3999 || month < 1 || month > 12) return 0;
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYearOf(year)) return 29;
    return days[month - 1];
}

bool IsValidDMY(int day, int month, int year, int epoch) {
    year = ResolveCentury(year, epoch);
    return year >= 1600 && year <= 3999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonthOf(month, year, 0);
}

int32_t DMYToDayNumber(int day, int month, int year, int epoch) {
    year = ResolveCentury(year, epoch);
    if (!IsValidDMY(day, month, year, 0)) return -1;
    if (year == 1600 && month <= 2) return month == 1 ? day - 1 : day + 30;
    int m, y;
    if (month > 2) {
        m = month - 3;
        y = year;
    } else {
        m = month + 9;
        y = year - 1;
    }
    y -= 1600;
    return static_cast<int32_t>((y / 100) * 146097L / 4 + (y % 100) * 1461L / 4 + (153L * m + 2) / 5 + day + 59);
}

void DayNumberToDMY(int32_t n, int& day, int& month, int& year) {
    if (n == -1) {
        day = month = year = 0;
        return;
    }
    if (n <= 59) {
        year = 1600;
        if (n <= 30) {
            month = 1;
            day = n + 1;
        } else {
            month = 2;
            day = n - 30;
        }
        return;
    }
    int64_t t = 4LL * (n - 59) - 1;
    int64_t y1 = (t % 146097) / 4;
    int64_t t2 = 4 * y1 + 3;
    int64_t y = 100 * (t / 146097) + t2 / 1461;
    int64_t d1 = (t2 % 1461 + 4) / 4;
    int64_t t3 = 5 * d1 - 3;
    day = static_cast<int>((t3 % 153 + 5) / 5);
    int64_t m = t3 / 153;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    month = static_cast<int>(m);
    year = static_cast<int>(y + 1600);
}

int32_t TodayDayNumber() {
    int d, m, y;
    TodayDMY(d, m, y);
    return DMYToDayNumber(d, m, y, 0);
}

int32_t AddToDayNumber(int32_t n, int days, int months, int years) {
    int d, m, y;
    DayNumberToDMY(n, d, m, y);
    int excess = 0;
    if (d > 28) {
        excess = d - 28;
        d = 28;
    }
    y += years + months / 12;
    m += months % 12;
    if (m < 1) {
        m += 12;
        --y;
    } else if (m > 12) {
        m -= 12;
        ++y;
    }
    int32_t r = DMYToDayNumber(d, m, y, 0);
    if (r == -1) return -1;
    return r + days + excess;
}

int DayOfWeekOfDayNumber(int32_t n) {
    if (n == -1) return 7;
    return static_cast<int>(((static_cast<int64_t>(n) + 6) % 7 + 7) % 7);
}

int DayOfWeekOfDMY(int day, int month, int year, int epoch) {
    return DayOfWeekOfDayNumber(DMYToDayNumber(day, month, year, epoch));
}

double DayNumberToJulianDate(int32_t n) { return n - 0.5 + 2305448.0; }

void DaySecondsToHMS(int32_t t, uint8_t& hours, uint8_t& minutes, uint8_t& seconds) {
    if (t == -1) {
        hours = minutes = seconds = 0;
        return;
    }
    hours = static_cast<uint8_t>(t / 3600);
    minutes = static_cast<uint8_t>((t % 3600) / 60);
    seconds = static_cast<uint8_t>(t % 60);
}

int32_t HMSToDaySeconds(uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return static_cast<int32_t>(((hours % 24) * 3600 + minutes * 60 + seconds) % 86400);
}

bool IsValidHMS(int hours, int minutes, int seconds) {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}

int32_t AddToDaySeconds(int32_t t, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return static_cast<int32_t>((static_cast<int64_t>(t) + HMSToDaySeconds(hours, minutes, seconds)) % 86400);
}

void DateTimeSpan(int32_t day1, int32_t seconds1, int32_t day2, int32_t seconds2, int32_t& days,
                  int32_t& seconds) {
    if (day1 > day2 || (day1 == day2 && seconds1 > seconds2)) {
        std::swap(day1, day2);
        std::swap(seconds1, seconds2);
    }
    days = day2 - day1;
    if (seconds2 < seconds1) {
        --days;
        seconds2 += 86400;
    }
    seconds = seconds2 - seconds1;
}

std::string WeekdayNameOf(int weekday) {
    return weekday >= 0 && weekday <= 6 ? fw::FormatSettings().LongDayNames[static_cast<size_t>(weekday)] : std::string();
}

std::string MonthNameOf(int month) {
    return month >= 1 && month <= 12 ? fw::FormatSettings().LongMonthNames[static_cast<size_t>(month - 1)] : std::string();
}

std::string DMYToDateString(const std::string& picture, int day, int month, int year, int epoch, bool pack) {
    year = ResolveCentury(year, epoch);
    int weekday = DayOfWeekOfDMY(day, month, year, 0);
    std::string res = picture;
    WriteNumberField(res, picture, 'm', month);
    WriteNumberField(res, picture, 'd', day);
    WriteNumberField(res, picture, 'y', year);
    WriteNameField(res, picture, 'n', MonthNameOf(month));
    WriteNameField(res, picture, 'w', weekday < 7 ? WeekdayNameOf(weekday) : std::string());
    for (char& c : res)
        if (c == '/') c = settings.DateSeparator;
    WriteLiteral(res, picture, 'f', settings.Literal[0]);
    WriteLiteral(res, picture, 'g', settings.Literal[1]);
    WriteLiteral(res, picture, 'h', settings.Literal[2]);
    return pack ? Pack(res, picture) : res;
}

std::string DayNumberToDateString(const std::string& picture, int32_t n, bool pack) {
    if (n == -1) {
        std::string res = picture;
        for (char& c : res) {
            char l = fw::LowCase(c);
            if (l == 'm' || l == 'n' || l == 'd' || l == 'y' || l == 'w') c = ' ';
        }
        WriteLiteral(res, picture, 'f', settings.Literal[0]);
        WriteLiteral(res, picture, 'g', settings.Literal[1]);
        WriteLiteral(res, picture, 'h', settings.Literal[2]);
        for (char& c : res)
            if (c == '/') c = settings.DateSeparator;
        return res;
    }
    int d, m, y;
    DayNumberToDMY(n, d, m, y);
    return DMYToDateString(picture, d, m, y, 0, pack);
}

bool ParseDateString(const std::string& picture, const std::string& text, int epoch, int& day, int& month,
                     int& year) {
    ReadDateFields(picture, text, day, month, year);
    if (!IsValidDMY(day, month, year, epoch)) return false;
    year = ResolveCentury(year, epoch);
    return true;
}

int32_t DateStringToDayNumber(const std::string& picture, const std::string& text, int epoch) {
    int d, m, y;
    if (!ParseDateString(picture, text, epoch, d, m, y)) return -1;
    return DMYToDayNumber(d, m, y, 0);
}

double DateStringToJulianDate(const std::string& picture, const std::string& text, uint8_t hours,
                              uint8_t minutes, uint8_t seconds, int epoch) {
    int day, month, year;
    ReadDateFields(picture, text, day, month, year);
    year = ResolveCentury(year, epoch);
    int64_t y = year, m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    int64_t a = y / 100;
    int64_t b = 2 - a + a / 4;
    int64_t whole = static_cast<int64_t>(365.25 * static_cast<double>(y + 4716)) +
                    static_cast<int64_t>(30.6001 * static_cast<double>(m + 1)) + day + b;
    double jd = static_cast<double>(whole) - 1524.5;
    return jd + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
}

bool ParseTimeString(const std::string& picture, const std::string& text, uint8_t& hours, uint8_t& minutes,
                     uint8_t& seconds) {
    int h = ReadField(picture, text, 'h', 0);
    int m = ReadField(picture, text, 'm', 0);
    int s = ReadField(picture, text, 's', 0);
    hours = minutes = seconds = 0;
    if (h == -1 || m == -1 || s == -1) return false;
    size_t tp = picture.find('t');
    if (tp != std::string::npos && !settings.MorningText.empty() && !settings.AfternoonText.empty()) {
        std::string got;
        for (size_t i = tp; i < picture.size() && fw::LowCase(picture[i]) == 't' && i < text.size(); ++i) got += text[i];
        while (!got.empty() && static_cast<unsigned char>(got.back()) <= ' ') got.pop_back();
        if (!got.empty() && fw::SameText(got, settings.AfternoonText)) {
            if (h < 12) h += 12;
            else if (h > 12) h = -1;
        } else if (!got.empty() && fw::SameText(got, settings.MorningText)) {
            if (h == 12) h = 0;
            else if (h == 0 || h > 12) h = -1;
        } else {
            h = -1;
        }
    }
    if (!IsValidHMS(h, m, s)) return false;
    hours = static_cast<uint8_t>(h);
    minutes = static_cast<uint8_t>(m);
    seconds = static_cast<uint8_t>(s);
    return true;
}

int32_t TimeStringToDaySeconds(const std::string& picture, const std::string& text) {
    uint8_t h, m, s;
    if (!ParseTimeString(picture, text, h, m, s)) return -1;
    return HMSToDaySeconds(h, m, s);
}

std::string DaySecondsToTimeString(const std::string& picture, int32_t t, bool pack) {
    uint8_t h, m, s;
    DaySecondsToHMS(t, h, m, s);
    bool hasT = picture.find('t') != std::string::npos;
    std::string ampm;
    if (hasT) {
        ampm = h < 12 ? settings.MorningText : settings.AfternoonText;
        if (!settings.MorningText.empty() && !settings.AfternoonText.empty()) {
            if (h == 0) h = 12;
            else if (h > 12) h = static_cast<uint8_t>(h - 12);
        }
    }
    std::string res = picture;
    if (t == -1) {
        for (char& c : res) {
            char l = fw::LowCase(c);
            if (l == 'h' || l == 'm' || l == 's') c = ' ';
        }
    } else {
        WriteNumberField(res, picture, 'h', h);
        WriteNumberField(res, picture, 'm', m);
        WriteNumberField(res, picture, 's', s);
    }
    for (char& c : res)
        if (c == ':') c = settings.TimeSeparator;
    if (hasT) {
        size_t pos = 0, w = 0;
        FindLowerRun(picture, 't', pos, w);
        if ((settings.MorningText.empty() && settings.AfternoonText.empty()) ||
            (t == -1 && settings.MorningText.empty())) {
            res[pos] = ' ';
        } else {
            for (size_t k = 0; k < w && k < ampm.size(); ++k) res[pos + k] = ampm[k];
        }
    }
    return pack && t != -1 ? Pack(res, picture) : res;
}

}  // namespace data
