#pragma once
// Dates and times: TDateTime counts days since 1899-12-30 with the time of day as the
// fraction (for dates before then the fraction still counts forward from midnight:
// -1.25 is 1899-12-29 06:00). Pictures are the Pascal ones, interpreted here and never
// handed to Qt: "m" is the month except straight after an hour, "n" the minutes.
#include <cstdint>
#include <string>

#include "framework/core/clock.h"
#include "framework/core/exception.h"
#include "framework/core/format_settings.h"

namespace fw {

using TDateTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;

bool IsLeapYear(int year);
// Days of month 1..12 of year; 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);
// MonthDays[leap][month - 1].
extern const uint16_t MonthDays[2][12];

// Raise EConvertError "Invalid argument to date encode" / "... time encode" on a value
// out of range (years 1..9999).
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date);
void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day);
TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec);
bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& time);
void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
TDateTime EncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t min,
                         uint16_t sec, uint16_t msec);
void DecodeDateTime(TDateTime dt, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);
// Moves by whole months, keeping the time; the day is clamped to the target month's length.
TDateTime IncMonth(TDateTime date, int numberOfMonths = 1);
// The date part and the time part with the other replaced.
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

// Now, Date and Time read the installed clock (see clock.h).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Pictures: c d dd ddd dddd ddddd dddddd m mm mmm mmmm (minutes after h/hh) yy yyyy
// h hh n nn s ss z zzz t tt am/pm a/p ampm / : 'literal' "literal".
std::string FormatDateTime(const std::string& format, TDateTime dt);
std::string FormatDateTime(const std::string& format, TDateTime dt, const TFormatSettings& settings);
std::string DateToStr(TDateTime date);
std::string TimeToStr(TDateTime time);
std::string DateTimeToStr(TDateTime dt);

// Parsing follows the short date format's order of day, month and year; a missing year
// is the current one, a two-digit year falls in the century window. Raise EConvertError
// "'text' is not a valid date" / "... time" / "... date and time".
TDateTime StrToDate(const std::string& s);
TDateTime StrToDate(const std::string& s, const TFormatSettings& settings);
bool TryStrToDate(const std::string& s, TDateTime& value);
bool TryStrToDate(const std::string& s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateDef(const std::string& s, TDateTime defaultValue);
TDateTime StrToTime(const std::string& s);
bool TryStrToTime(const std::string& s, TDateTime& value);
bool TryStrToTime(const std::string& s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateTime(const std::string& s);
bool TryStrToDateTime(const std::string& s, TDateTime& value);
bool TryStrToDateTime(const std::string& s, TDateTime& value, const TFormatSettings& settings);

}  // namespace fw
