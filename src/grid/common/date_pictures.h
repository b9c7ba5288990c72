#pragma once
// Date-picture routines of the grid library built from the locale's short date settings (the
// framework's format settings): the order of day, month and year, the display picture
// ("MM/DD/YYYY"-style tokens) and the widening of a two-digit year token.
#include <string>

namespace grid {

// 2 day first, 1 month first, 0 year first, from the first of D, M, Y, E in the format.
int DateOrder();
std::string DateDisplayPicture(bool fourDigitYear);
// "MM/DD/YY" becomes "MM/DD/YYyy"; pictures with a four-digit year or none stay as they are.
std::string ExpandYearToken(const std::string& picture);
std::string RemoveAmPmToken(const std::string& picture);
bool LocaleHasAmPm();

}  // namespace grid
