#include "grid/common/date_pictures.h"

#include "framework/core/format_settings.h"

namespace grid {

namespace {

std::string Upper(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

int DateOrder() {
    for (char c : Upper(fw::FormatSettings().ShortDateFormat)) {
        if (c == 'D') return 2;
        if (c == 'M') return 1;
        if (c == 'Y' || c == 'E') return 0;
    }
    return 1;
}

std::string DateDisplayPicture(bool fourDigitYear) {
    std::string f = Upper(fw::FormatSettings().ShortDateFormat);
    std::string day = f.find("DD") != std::string::npos ? "DD" : "D";
    std::string month = f.find("MM") != std::string::npos ? "MM" : "M";
    std::string year = fourDigitYear || f.find("YYY") != std::string::npos ? "YYYY" : "YY";
    std::string sep(1, fw::FormatSettings().DateSeparator);
    switch (DateOrder()) {
    case 0:
        return year + sep + month + sep + day;
    case 2:
        return day + sep + month + sep + year;
    default:
        return month + sep + day + sep + year;
    }
}

std::string ExpandYearToken(const std::string& picture) {
    std::string up = Upper(picture);
    size_t p = up.find("YY");
    if (p == std::string::npos) return picture;
    if (p + 2 < up.size() && up[p + 2] == 'Y') return picture;
    std::string r = picture;
    r.insert(p + 2, "yy");
    return r;
}

std::string RemoveAmPmToken(const std::string& picture) {
    std::string up = Upper(picture);
    for (const char* token : {"AM/PM", "A/P", "AMPM"}) {
        size_t p = up.find(token);
        if (p != std::string::npos) {
            std::string r = picture;
            r.erase(p, std::string(token).size());
            return TrimBlanks(r);
        }
    }
    return picture;
}

bool LocaleHasAmPm() { return !fw::FormatSettings().TimeAMString.empty() || !fw::FormatSettings().TimePMString.empty(); }

}  // namespace grid
