#pragma once
// The locale values that number and date texts are built from. One process-wide object
// with United States defaults; the decimal separator is always '.', whatever the
// environment says, because every stored number is written with it.
#include <array>
#include <cstdint>
#include <string>

namespace fw {

struct TFormatSettings {
    TFormatSettings();  // United States defaults

    uint8_t CurrencyFormat = 0;     // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    uint8_t NegCurrFormat = 0;      // 0 "($1)", 1 "-$1", ... the Windows table of 16
    uint8_t CurrencyDecimals = 2;
    std::string CurrencyString = "$";
    char ThousandSeparator = ',';
    static constexpr char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM dd, yyyy";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortTimeFormat = "h:mm AMPM";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::array<std::string, 12> ShortMonthNames;  // [0] = January
    std::array<std::string, 12> LongMonthNames;
    std::array<std::string, 7> ShortDayNames;     // [0] = Sunday
    std::array<std::string, 7> LongDayNames;
    // Two-digit years typed in a date land within this many years of the current year.
    int TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings every routine uses unless it is handed its own.
TFormatSettings& FormatSettings();
// Back to the United States defaults (tests, and start-up).
void ResetFormatSettings();

}  // namespace fw
