#pragma once
// Locale-free text and number helpers the data layer builds on: upper-casing of a-z only,
// blank trimming, strict integer parsing, the general number format with "." and the number
// pictures "#", "0.##", "#0.00" and "#,##0.00". None of them looks at the C locale.
#include <cstdint>
#include <string>

#include "framework/core/pascal.h"

namespace data {

// Blank = the space character only.
std::string TrimRightBlanks(const std::string& s);
std::string TrimLeftBlanks(const std::string& s);
// Optional blanks, optional sign, decimal digits or "$" hexadecimal digits; nothing else.
bool TryParseInt32(const std::string& s, int32_t& value);
// Optional sign, digits with at most one ".", optional exponent; nothing else.
bool TryParseFloat(const std::string& s, double& value);


}  // namespace data
