#pragma once
// Calendar arithmetic on day numbers (days since 1 January 1600, years 1600 to 3999, -1 for
// a bad date) and seconds of the day (-1 for a bad time), and the conversion of dates and
// times to and from text through pictures: runs of field letters (m/M month, d/D day,
// y/Y year, n/N month name, w/W weekday name, f g h literal texts; h/H m/M s/S t for times).
// Nothing here raises.
#include <cstdint>
#include <string>

namespace data {

// Settings taken once at start-up (United States defaults until InitDateSettings runs). The
// month and day names are not kept here: they are the locale's, fetched when used.
struct DateSettings {
    int DefaultYear = 2000;
    int DefaultMonth = 1;
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string MorningText = "AM";    // at most 7 characters
    std::string AfternoonText = "PM";  // at most 7 characters
    std::string Literal[3];            // quoted parts of the long date format, 6 characters each
};
DateSettings& DateSettingsRef();
// Takes the default year and month from today's local date (the clock routine below), and the
// separators, the morning and afternoon texts and the long date format's quoted parts from the
// locale (the framework's format settings).
void InitDateSettings();

// Today's local date from the framework's clock.
void TodayDMY(int& day, int& month, int& year);

bool IsLeapYearOf(int year);
int ResolveCentury(int year, int epoch);
int DaysInMonthOf(int month, int year, int epoch);
bool IsValidDMY(int day, int month, int year, int epoch);
int32_t DMYToDayNumber(int day, int month, int year, int epoch);
void DayNumberToDMY(int32_t n, int& day, int& month, int& year);
int32_t TodayDayNumber();
int32_t AddToDayNumber(int32_t n, int days, int months, int years);
int DayOfWeekOfDayNumber(int32_t n);
int DayOfWeekOfDMY(int day, int month, int year, int epoch);
double DayNumberToJulianDate(int32_t n);
void DaySecondsToHMS(int32_t t, uint8_t& hours, uint8_t& minutes, uint8_t& seconds);
int32_t HMSToDaySeconds(uint8_t hours, uint8_t minutes, uint8_t seconds);
bool IsValidHMS(int hours, int minutes, int seconds);
int32_t AddToDaySeconds(int32_t t, uint8_t hours, uint8_t minutes, uint8_t seconds);
void DateTimeSpan(int32_t day1, int32_t seconds1, int32_t day2, int32_t seconds2, int32_t& days,
                  int32_t& seconds);

std::string WeekdayNameOf(int weekday);
std::string MonthNameOf(int month);
std::string DMYToDateString(const std::string& picture, int day, int month, int year, int epoch, bool pack);
std::string DayNumberToDateString(const std::string& picture, int32_t n, bool pack);
bool ParseDateString(const std::string& picture, const std::string& text, int epoch, int& day, int& month,
                     int& year);
int32_t DateStringToDayNumber(const std::string& picture, const std::string& text, int epoch);
double DateStringToJulianDate(const std::string& picture, const std::string& text, uint8_t hours,
                              uint8_t minutes, uint8_t seconds, int epoch);
bool ParseTimeString(const std::string& picture, const std::string& text, uint8_t& hours, uint8_t& minutes,
                     uint8_t& seconds);
int32_t TimeStringToDaySeconds(const std::string& picture, const std::string& text);
std::string DaySecondsToTimeString(const std::string& picture, int32_t t, bool pack);

// The stored forms of every date and time in the data files.
inline constexpr const char* kStoredDatePicture = "mm-dd-yyyy";
inline constexpr const char* kStoredTimePicture = "hh:mm:ss";

}  // namespace data
