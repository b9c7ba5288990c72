#include "data/date_texts.h"

#include <vector>

#include "data/date_routines.h"
#include "data/ports.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/core/format_settings.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "grid/common/date_pictures.h"
#include "framework/core/pascal.h"

namespace data {

std::string LocaleShortDateFormat;
std::string LocaleLongYearDateFormat;

namespace {

// Writes a date by a locale short-date format: d/dd day, m/mm (either case) month, mmm/mmmm
// month names, yy/yyyy year, "/" the date separator; other characters as they stand.
std::string FormatLocaleDate(const std::string& format, int day, int month, int year) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = fw::LowCase(format[i]);
        size_t run = 1;
        while (i + run < format.size() && fw::LowCase(format[i + run]) == c) ++run;
        auto two = [](int v) { return v < 10 ? std::string(1, '0').append(fw::IntToStr(v)) : fw::IntToStr(v); };
        if (c == 'd') {
            out += run == 1 ? fw::IntToStr(day) : two(day);
        } else if (c == 'm') {
            if (run >= 4) out += MonthNameOf(month);
            else if (run == 3) out += MonthNameOf(month).substr(0, 3);
            else out += run == 1 ? fw::IntToStr(month) : two(month);
        } else if (c == 'y') {
            out += run <= 2 ? two(year % 100) : fw::IntToStr(year);
        } else if (c == '/') {
            out += std::string(run, fw::FormatSettings().DateSeparator);
        } else {
            out += format.substr(i, run);
        }
        i += run;
    }
    return out;
}

}  // namespace

void InitLocaleDateFormats() {
    LocaleShortDateFormat = grid::DateDisplayPicture(false);
    LocaleLongYearDateFormat = grid::ExpandYearToken(grid::DateDisplayPicture(true));
}

std::string StoredDateToLocal(const std::string& stored) {
    int32_t n = DateStringToDayNumber(kStoredDatePicture, stored, 0);
    if (n < 0) return "";
    int d, m, y;
    DayNumberToDMY(n, d, m, y);
    return FormatLocaleDate(fw::FormatSettings().ShortDateFormat, d, m, y);
}

std::string LocalDateToStored(const std::string& local) {
    // The numbers of the text in the order of the format's day, month and year fields.
    std::vector<std::string> numbers;
    std::string cur;
    for (char c : local + " ") {
        if (c >= '0' && c <= '9') {
            cur += c;
        } else if (!cur.empty()) {
            numbers.push_back(cur);
            cur.clear();
        }
    }
    if (numbers.size() != 3) return "";
    int values[3];
    for (int i = 0; i < 3; ++i) {
        if (numbers[static_cast<size_t>(i)].size() > 4) return "";
        int32_t v;
        TryParseInt32(numbers[static_cast<size_t>(i)], v);
        values[i] = v;
    }
    int day, month, year;
    switch (grid::DateOrder()) {
    case 0:
        year = values[0], month = values[1], day = values[2];
        break;
    case 2:
        day = values[0], month = values[1], year = values[2];
        break;
    default:
        month = values[0], day = values[1], year = values[2];
        break;
    }
    if (year < 100) {
        int td, tm, ty;
        TodayDMY(td, tm, ty);
        year = ResolveCentury(year, ty - 50);
    }
    if (!IsValidDMY(day, month, year, 0)) return "";
    return DMYToDateString(kStoredDatePicture, day, month, year, 0, false);
}

std::string StoredTimeTo12Hour(const std::string& stored) {
    int32_t t = TimeStringToDaySeconds(kStoredTimePicture, stored);
    if (t < 0) return "";
    return DaySecondsToTimeString("hh:mm tt", t, false);
}

std::string StoredDateToLongText(const std::string& stored) {
    int32_t n = DateStringToDayNumber(kStoredDatePicture, stored, 0);
    if (n < 0) return "";
    int d, m, y;
    DayNumberToDMY(n, d, m, y);
    const char* suffix = "th";
    if (d == 1 || d == 21 || d == 31) suffix = "st";
    else if (d == 2 || d == 22) suffix = "nd";
    else if (d == 3 || d == 23) suffix = "rd";
    return WeekdayNameOf(DayOfWeekOfDayNumber(n)) + " " + MonthNameOf(m) + " " + fw::IntToStr(d) + suffix + ", " +
           fw::IntToStr(y);
}

bool SelectClassFile(bool offerNew, int& entry, std::string& file, std::string& comment, std::string& name) {
    const int count = IndexEntryCount(GbooksIndex);
    if (count == 0) {
        fw::ShowMessage("There are currently no classes.  Please select GradeBook to create one first.");
        return false;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        std::string f, c, n;
        GetIndexEntry(GbooksIndex, i, f, c, n);
        names.push_back(n);
    }
    ISelectReportDialog* dialog = SelectReportDialog();
    if (!dialog) return false;
    int selected = -1;
    const int result = dialog->ShowModal("Select Class", names, offerNew, selected);
    if (result == fw::mrYes) {
        entry = -1;
        return true;
    }
    if (result != fw::mrOk || selected < 0 || selected >= count) return false;
    std::string f, c, n;
    GetIndexEntry(GbooksIndex, selected + 1, f, c, n);
    if (!fw::FileExists(fw::ResolvePathNoCase(f))) {
        fw::ShowMessage("Could not load class file [" + f + "]");
        return false;
    }
    entry = selected + 1;
    file = f;
    comment = c;
    name = n;
    return true;
}

}  // namespace data
