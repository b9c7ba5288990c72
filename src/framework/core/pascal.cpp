#include "framework/core/pascal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/core/text_codec.h"

namespace fw {

// ====================================================================== arithmetic

namespace {

// Whole values outside the 64-bit range saturate (and NaN gives 0) rather than being
// undefined, as a cast would be.
template <typename F>
int64_t ToInt64(F whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= F(9223372036854775807.0L)) return INT64_MAX;
    if (whole <= F(-9223372036854775807.0L) - 1) return INT64_MIN;
    return static_cast<int64_t>(whole);
}

// Independent of the floating-point rounding mode: x - floor(x) is exact.
template <typename F>
int64_t RoundHalfEven(F x) {
    F fl = std::floor(x);
    F diff = x - fl;
    F r;
    if (diff > F(0.5)) r = fl + 1;
    else if (diff < F(0.5)) r = fl;
    else r = std::fmod(fl, F(2)) == 0 ? fl : fl + 1;
    return ToInt64(r);
}

}  // namespace

int64_t Round(double x) { return RoundHalfEven(x); }
int64_t Round(long double x) { return RoundHalfEven(x); }
int64_t Trunc(double x) { return ToInt64(std::trunc(x)); }
int64_t Trunc(long double x) { return ToInt64(std::trunc(x)); }
double Frac(double x) { return x - std::trunc(x); }
long double Frac(long double x) { return x - std::trunc(x); }
double Int(double x) { return std::trunc(x); }

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    uint64_t p = product < 0 ? static_cast<uint64_t>(-(product + 1)) + 1 : static_cast<uint64_t>(product);
    uint64_t d = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                                 : static_cast<uint64_t>(denominator);
    uint64_t q = p / d;
    uint64_t r = p % d;
    if (r * 2 >= d) ++q;  // half away from zero
    if (q > (negative ? uint64_t(0x80000000u) : uint64_t(0x7FFFFFFFu))) return -1;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

long double IntPower(long double base, int exponent) {
    long double result = 1;
    long double b = base;
    int64_t e = exponent;
    bool reciprocal = e < 0;
    if (reciprocal) e = -e;
    while (e > 0) {
        if (e & 1) result *= b;
        b *= b;
        e >>= 1;
    }
    return reciprocal ? 1 / result : result;
}

long double Power(long double base, long double exponent) {
    if (exponent == 0) return 1;
    if (base == 0) return exponent > 0 ? 0 : std::numeric_limits<long double>::infinity();
    if (std::trunc(exponent) == exponent && std::fabs(exponent) <= std::numeric_limits<int>::max())
        return IntPower(base, static_cast<int>(exponent));
    return std::pow(base, exponent);
}

// ====================================================================== integers <-> text

std::string IntToStrSigned(int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string IntToStrUnsigned(uint64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {

std::string HexDigits(uint64_t value, int digits) {
    static const char kHex[] = "0123456789ABCDEF";
    char buf[16];
    int n = 0;
    do {
        buf[n++] = kHex[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string out;
    if (digits > n) out.assign(static_cast<size_t>(std::min(digits, 32) - n), '0');
    while (n > 0) out.push_back(buf[--n]);
    return out;
}

std::string InvalidInteger(const std::string& s) { return "'" + s + "' is not a valid integer value"; }
std::string InvalidFloat(const std::string& s) { return "'" + s + "' is not a valid floating point value"; }

// Parses an integer as Pascal's Val does. Returns 0 and sets value on success, else the
// 1-based position of the first offending character (Length+1 when the text ended early).
// Hex numbers may fill all bits of the target (so "$FFFFFFFF" is -1 for a 32-bit target).
int ScanInteger(std::string_view s, int bits, int64_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    }
    if (i >= s.size()) return static_cast<int>(i) + 1;
    uint64_t acc = 0;
    const uint64_t hexLimit = bits == 32 ? 0xFFFFFFFFull : ~0ull;
    const uint64_t decLimit = bits == 32 ? (negative ? 0x80000000ull : 0x7FFFFFFFull)
                                         : (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull);
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else return static_cast<int>(i) + 1;
        if (hex) {
            if (acc > (hexLimit >> 4)) return static_cast<int>(i) + 1;
            acc = (acc << 4) | d;
        } else {
            if (acc > (decLimit - d) / 10) return static_cast<int>(i) + 1;
            acc = acc * 10 + d;
        }
    }
    if (hex) {
        // Reinterpret the bit pattern, then apply the sign.
        int64_t v = bits == 32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(acc)))
                               : static_cast<int64_t>(acc);
        value = negative ? static_cast<int64_t>(0ull - static_cast<uint64_t>(v)) : v;
        if (bits == 32) value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    } else {
        value = negative ? static_cast<int64_t>(0ull - acc) : static_cast<int64_t>(acc);
    }
    return 0;
}

}  // namespace

std::string IntToHex(int32_t value, int digits) { return HexDigits(static_cast<uint32_t>(value), digits); }
std::string IntToHex(uint32_t value, int digits) { return HexDigits(value, digits); }
std::string IntToHex(int64_t value, int digits) { return HexDigits(static_cast<uint64_t>(value), digits); }
std::string IntToHex(uint64_t value, int digits) { return HexDigits(value, digits); }

bool TryStrToInt(const std::string& s, int32_t& value) {
    int64_t v;
    if (ScanInteger(s, 32, v) != 0) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const std::string& s) {
    int32_t v;
    if (!TryStrToInt(s, v)) throw EConvertError(InvalidInteger(s));
    return v;
}

int32_t StrToIntDef(const std::string& s, int32_t defaultValue) {
    int32_t v;
    return TryStrToInt(s, v) ? v : defaultValue;
}

bool TryStrToInt64(const std::string& s, int64_t& value) { return ScanInteger(s, 64, value) == 0; }

int64_t StrToInt64(const std::string& s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) throw EConvertError(InvalidInteger(s));
    return v;
}

int64_t StrToInt64Def(const std::string& s, int64_t defaultValue) {
    int64_t v;
    return TryStrToInt64(s, v) ? v : defaultValue;
}

void Val(const std::string& s, int32_t& value, int& code) {
    int64_t v = 0;
    code = ScanInteger(s, 32, v);
    value = code == 0 ? static_cast<int32_t>(v) : 0;
}

// ====================================================================== reals <-> text

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans a real number: sign, digits with at most one '.', optional exponent. Returns the
// number of characters taken (0 when no number starts at s[0]).
size_t ScanRealBody(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expStart = j;
        while (j < s.size() && IsDigit(s[j])) ++j;
        if (j == expStart) return 0;  // "1E" or "1E+" is malformed
        i = j;
    }
    return i;
}

template <typename F>
bool ParseReal(std::string_view body, F& value) {
    // from_chars takes no leading '+' and needs digits before or after the point.
    std::string_view v = body;
    bool negative = false;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    F result{};
    auto r = std::from_chars(v.data(), v.data() + v.size(), result, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Tiny values become 0; huge ones are not representable.
        bool tiny = false;
        size_t e = v.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < v.size() && v[e + 1] == '-') tiny = true;
        if (!tiny) return false;
        result = 0;
    } else if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        return false;
    }
    value = negative ? -result : result;
    return true;
}

template <typename F>
bool TryStrToFloatT(const std::string& s, F& value) {
    std::string_view v(s);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    size_t n = ScanRealBody(v);
    if (n == 0 || n != v.size()) return false;
    return ParseReal(v, value);
}

}  // namespace

bool TryStrToFloat(const std::string& s, double& value) { return TryStrToFloatT(s, value); }
bool TryStrToFloat(const std::string& s, long double& value) { return TryStrToFloatT(s, value); }

double StrToFloat(const std::string& s) {
    double v;
    if (!TryStrToFloat(s, v)) throw EConvertError(InvalidFloat(s));
    return v;
}

double StrToFloatDef(const std::string& s, double defaultValue) {
    double v;
    return TryStrToFloat(s, v) ? v : defaultValue;
}

void Val(const std::string& s, double& value, int& code) {
    std::string_view v(s);
    size_t lead = 0;
    while (lead < v.size() && v[lead] == ' ') ++lead;
    std::string_view rest = v.substr(lead);
    size_t n = ScanRealBody(rest);
    value = 0;
    if (n == 0) {
        code = static_cast<int>(lead) + 1;
        return;
    }
    if (n != rest.size()) {
        code = static_cast<int>(lead + n) + 1;
        return;
    }
    double d;
    if (!ParseReal(rest, d)) {
        code = static_cast<int>(v.size());
        return;
    }
    value = d;
    code = 0;
}

// ---------------------------------------------------------------- decimal digits of a real

namespace {

// A real as decimal digits: value = 0.D1D2...Dn * 10^Exponent, no trailing zero digits;
// Count 0 means zero.
struct TFloatRec {
    bool Negative = false;
    bool Infinite = false;
    bool NaN = false;
    int Exponent = 0;
    int Count = 0;
    char Digits[40] = {};
};

constexpr int kGeneralPrecision = 15;
constexpr int kMaxPrecision = 18;

// Calls fn with the value as a double when that loses nothing (nearly always: the data
// are doubles), because decimal conversion of a double is several times faster.
template <typename Fn>
auto WithNarrowest(long double v, Fn fn) {
    double d = static_cast<double>(v);
    if (static_cast<long double>(d) == v || std::isnan(v)) return fn(d);
    return fn(v);
}

// Rounds the digit string d[0..len) to keep digits (half away from zero). Returns the
// new digit count and adjusts exponent on a carry out of the first digit.
int RoundDigits(char* d, int len, int keep, int& exponent) {
    if (keep >= len) return len;
    if (keep < 0) return 0;
    bool up = d[keep] >= '5';
    int n = keep;
    if (up) {
        int i = n - 1;
        while (i >= 0 && d[i] == '9') {
            d[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d[i];
        } else {
            // all nines (or nothing kept): becomes 1 with a higher exponent
            d[0] = '1';
            n = 1;
            ++exponent;
            return n;
        }
    }
    return n;
}

// The decimal digits of value: first rounded to 15 significant digits (or to precision,
// when that is larger) from the exact binary value, then to at most `precision`
// significant digits and at most `decimals` digits after the point, each half away from
// zero. The first step is what makes 1.005 (really 1.00499999999999989...) round to 1.01
// with two decimals, as the teacher who typed 1.005 expects.
template <typename F>
TFloatRec FloatToDecimal(F value, int precision, int decimals) {
    TFloatRec rec;
    if (std::isnan(value)) { rec.NaN = true; return rec; }
    rec.Negative = std::signbit(value);
    if (std::isinf(value)) { rec.Infinite = true; return rec; }
    F a = std::fabs(value);
    if (a == 0) { rec.Negative = false; return rec; }
    precision = std::clamp(precision, 1, kMaxPrecision);

    const int first = std::max(precision, kGeneralPrecision);
    char buf[64];
    char digits[40];
    int len = 0;
    int exponent = 0;
    // Digits of a = d.ddd...e[+-]xx. For a double rounded to 15 digits, 17 correctly rounded
    // digits decide the same way unless they end in "50", a possible tie; only then are
    // 38 digits (beyond where a double's expansion can matter) taken.
    auto convert = [&](int sigDigits) {
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sigDigits - 1);
        len = 0;
        const char* p = buf;
        for (; p < r.ptr && *p != 'e'; ++p)
            if (*p != '.') digits[len++] = *p;
        int e10 = 0;
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, e10);
        exponent = e10 + 1;
    };
    if (std::is_same_v<F, double> && first == kGeneralPrecision) {
        convert(17);
        if (digits[15] == '5' && digits[16] == '0') convert(39);
    } else {
        convert(39);
    }

    len = RoundDigits(digits, len, first, exponent);
    int keep = std::min(precision, exponent + decimals);
    if (keep < 0) { rec.Negative = false; return rec; }
    if (keep == 0) {
        if (digits[0] >= '5') {
            digits[0] = '1';
            len = 1;
            ++exponent;
        } else {
            rec.Negative = false;
            return rec;
        }
    } else {
        len = RoundDigits(digits, len, keep, exponent);
    }
    while (len > 0 && digits[len - 1] == '0') --len;
    if (len == 0) { rec.Negative = false; return rec; }
    std::memcpy(rec.Digits, digits, static_cast<size_t>(len));
    rec.Count = len;
    rec.Exponent = exponent;
    return rec;
}

char DigitAt(const TFloatRec& rec, int i) { return i >= 0 && i < rec.Count ? rec.Digits[i] : '0'; }

std::string SpecialText(const TFloatRec& rec) {
    if (rec.NaN) return "NAN";
    return rec.Negative ? "-INF" : "INF";
}

void AppendExponent(std::string& out, int exponent, int minDigits, bool alwaysSign) {
    if (exponent < 0) out.push_back('-');
    else if (alwaysSign) out.push_back('+');
    std::string e = IntToStrSigned(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(e.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - e.size(), '0');
    out += e;
}

// Integer digits grouped by thousands.
std::string GroupThousands(const std::string& digits, char separator) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(digits[static_cast<size_t>(i)]);
        int fromRight = n - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0) out.push_back(separator);
    }
    return out;
}

std::string GeneralText(const TFloatRec& rec, int precision, int expDigits) {
    if (rec.Count == 0) return "0";
    std::string out;
    if (rec.Negative) out.push_back('-');
    if (rec.Exponent > precision || rec.Exponent < -3) {
        out.push_back(rec.Digits[0]);
        if (rec.Count > 1) {
            out.push_back('.');
            out.append(rec.Digits + 1, static_cast<size_t>(rec.Count - 1));
        }
        out.push_back('E');
        AppendExponent(out, rec.Exponent - 1, std::clamp(expDigits, 0, 4), false);
        return out;
    }
    if (rec.Exponent <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-rec.Exponent), '0');
        out.append(rec.Digits, static_cast<size_t>(rec.Count));
        return out;
    }
    for (int i = 0; i < rec.Exponent; ++i) out.push_back(DigitAt(rec, i));
    if (rec.Count > rec.Exponent) {
        out.push_back('.');
        out.append(rec.Digits + rec.Exponent, static_cast<size_t>(rec.Count - rec.Exponent));
    }
    return out;
}

// Integer part and `decimals` fraction digits of a rounded record.
void FixedParts(const TFloatRec& rec, int decimals, std::string& intPart, std::string& fracPart) {
    intPart.clear();
    for (int i = 0; i < rec.Exponent; ++i) intPart.push_back(DigitAt(rec, i));
    if (intPart.empty()) intPart = "0";
    fracPart.clear();
    for (int j = 0; j < decimals; ++j) fracPart.push_back(DigitAt(rec, rec.Exponent + j));
}

std::string CurrencyText(const std::string& amount, bool negative, const TFormatSettings& fs) {
    const std::string& c = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
            case 1: return amount + c;
            case 2: return c + " " + amount;
            case 3: return amount + " " + c;
            default: return c + amount;
        }
    }
    switch (fs.NegCurrFormat) {
        case 1: return "-" + c + amount;
        case 2: return c + "-" + amount;
        case 3: return c + amount + "-";
        case 4: return "(" + amount + c + ")";
        case 5: return "-" + amount + c;
        case 6: return amount + "-" + c;
        case 7: return amount + c + "-";
        case 8: return "-" + amount + " " + c;
        case 9: return "-" + c + " " + amount;
        case 10: return amount + " " + c + "-";
        case 11: return c + " " + amount + "-";
        case 12: return c + " -" + amount;
        case 13: return amount + "- " + c;
        case 14: return "(" + c + " " + amount + ")";
        case 15: return "(" + amount + " " + c + ")";
        default: return "(" + c + amount + ")";
    }
}

template <typename F>
std::string FloatToStrFT(F value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    precision = std::clamp(precision, 1, kMaxPrecision);
    switch (format) {
        case TFloatFormat::ffGeneral: {
            TFloatRec rec = FloatToDecimal(value, precision, 9999);
            if (rec.NaN || rec.Infinite) return SpecialText(rec);
            return GeneralText(rec, precision, digits);
        }
        case TFloatFormat::ffExponent: {
            TFloatRec rec = FloatToDecimal(value, precision, 9999);
            if (rec.NaN || rec.Infinite) return SpecialText(rec);
            std::string out;
            if (rec.Negative) out.push_back('-');
            out.push_back(DigitAt(rec, 0));
            if (precision > 1) {
                out.push_back(TFormatSettings::DecimalSeparator);
                for (int i = 1; i < precision; ++i) out.push_back(DigitAt(rec, i));
            }
            out.push_back('E');
            AppendExponent(out, rec.Count == 0 ? 0 : rec.Exponent - 1, std::clamp(digits, 0, 4), true);
            return out;
        }
        case TFloatFormat::ffFixed:
        case TFloatFormat::ffNumber:
        case TFloatFormat::ffCurrency: {
            digits = std::clamp(digits, 0, kMaxPrecision);
            TFloatRec rec = FloatToDecimal(value, precision, digits);
            if (rec.NaN || rec.Infinite) return SpecialText(rec);
            if (rec.Exponent > precision) return GeneralText(rec, precision, 0);
            std::string intPart, fracPart;
            FixedParts(rec, digits, intPart, fracPart);
            if (format != TFloatFormat::ffFixed) intPart = GroupThousands(intPart, fs.ThousandSeparator);
            std::string amount = intPart;
            if (digits > 0) {
                amount.push_back(TFormatSettings::DecimalSeparator);
                amount += fracPart;
            }
            if (format == TFloatFormat::ffCurrency) return CurrencyText(amount, rec.Negative, fs);
            return rec.Negative ? "-" + amount : amount;
        }
    }
    return {};
}

}  // namespace

std::string FloatToStr(double value) {
    TFloatRec rec = FloatToDecimal(value, kGeneralPrecision, 9999);
    if (rec.NaN || rec.Infinite) return SpecialText(rec);
    return GeneralText(rec, kGeneralPrecision, 0);
}

std::string FloatToStr(long double value) {
    return WithNarrowest(value, [](auto v) {
        TFloatRec rec = FloatToDecimal(v, kGeneralPrecision, 9999);
        if (rec.NaN || rec.Infinite) return SpecialText(rec);
        return GeneralText(rec, kGeneralPrecision, 0);
    });
}

std::string FloatToStr(double value, const TFormatSettings&) { return FloatToStr(value); }

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    return WithNarrowest(value, [&](auto v) { return FloatToStrFT(v, format, precision, digits, settings); });
}

// ---------------------------------------------------------------- FormatFloat

namespace {

// Splits a picture into its ';' sections, leaving quoted text intact.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

struct TPicture {
    int IntPlaceholders = 0;
    int RequiredInt = 0;       // '0's from the first one to the point
    int DecPlaceholders = 0;
    int RequiredDecimals = 0;  // up to the last '0' after the point
    bool Thousands = false;
    bool Scientific = false;
    bool HasPoint = false;
};

TPicture AnalysePicture(std::string_view s) {
    TPicture pic;
    int firstZero = -1;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            size_t end = s.find(c, i + 1);
            i = end == std::string_view::npos ? s.size() : end;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            if (pic.Scientific) continue;
            pic.Scientific = true;
            i += 1;
            while (i + 1 < s.size() && s[i + 1] == '0') ++i;
        } else if (c == '0' || c == '#') {
            if (pic.Scientific) continue;
            if (!pic.HasPoint) {
                if (c == '0' && firstZero < 0) firstZero = pic.IntPlaceholders;
                ++pic.IntPlaceholders;
            } else {
                ++pic.DecPlaceholders;
                if (c == '0') pic.RequiredDecimals = pic.DecPlaceholders;
            }
        } else if (c == '.') {
            if (!pic.Scientific) pic.HasPoint = true;
        } else if (c == ',') {
            pic.Thousands = true;
        }
    }
    pic.RequiredInt = firstZero < 0 ? 0 : pic.IntPlaceholders - firstZero;
    return pic;
}

// Applies one section to a value whose sign the caller has dealt with (value >= 0).
// Sets isZero when nothing but zeros came out.
template <typename F>
std::string ApplySection(std::string_view s, F value, const TFormatSettings& fs, bool& isZero) {
    TPicture pic = AnalysePicture(s);
    std::string intDigits, fracDigits;
    int decimalsShown = 0;
    int expValue = 0;
    if (pic.Scientific) {
        int significant = std::max(1, pic.IntPlaceholders + pic.DecPlaceholders);
        TFloatRec rec = FloatToDecimal(value, significant, 9999);
        isZero = rec.Count == 0;
        for (int i = 0; i < pic.IntPlaceholders; ++i) intDigits.push_back(DigitAt(rec, i));
        for (int j = 0; j < pic.DecPlaceholders; ++j) fracDigits.push_back(DigitAt(rec, pic.IntPlaceholders + j));
        expValue = rec.Count == 0 ? 0 : rec.Exponent - pic.IntPlaceholders;
    } else {
        TFloatRec rec = FloatToDecimal(value, kGeneralPrecision, pic.DecPlaceholders);
        isZero = rec.Count == 0;
        for (int i = 0; i < rec.Exponent; ++i) intDigits.push_back(DigitAt(rec, i));
        for (int j = 0; j < pic.DecPlaceholders; ++j) fracDigits.push_back(DigitAt(rec, rec.Exponent + j));
    }
    if (static_cast<int>(intDigits.size()) < pic.RequiredInt)
        intDigits.insert(0, static_cast<size_t>(pic.RequiredInt) - intDigits.size(), '0');
    decimalsShown = pic.RequiredDecimals;
    for (int j = pic.DecPlaceholders; j > decimalsShown; --j)
        if (fracDigits[static_cast<size_t>(j - 1)] != '0') {
            decimalsShown = j;
            break;
        }

    const int intLen = static_cast<int>(intDigits.size());
    auto emitIntDigit = [&](std::string& out, int index) {  // index into intDigits
        out.push_back(intDigits[static_cast<size_t>(index)]);
        int fromRight = intLen - 1 - index;
        if (pic.Thousands && !pic.Scientific && fromRight > 0 && fromRight % 3 == 0)
            out.push_back(fs.ThousandSeparator);
    };

    std::string out;
    int intSeen = 0, decSeen = 0;
    bool afterPoint = false, afterExponent = false;
    auto emitAllIntDigitsIfNoPlaceholders = [&]() {
        if (pic.IntPlaceholders == 0 && !pic.Scientific)
            for (int i = 0; i < intLen; ++i) emitIntDigit(out, i);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            size_t end = s.find(c, i + 1);
            if (end == std::string_view::npos) end = s.size();
            out.append(s.substr(i + 1, end - i - 1));
            i = end;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-') &&
                   pic.Scientific && !afterExponent) {
            afterExponent = true;
            char sign = s[i + 1];
            i += 1;
            int minDigits = 0;
            while (i + 1 < s.size() && s[i + 1] == '0') {
                ++minDigits;
                ++i;
            }
            out.push_back(c);
            AppendExponent(out, expValue, std::max(minDigits, 1), sign == '+');
        } else if ((c == '0' || c == '#') && !afterExponent) {
            if (!afterPoint) {
                int k = intSeen++;
                int fromRight = pic.IntPlaceholders - 1 - k;  // position of this placeholder
                if (k == 0) {
                    // the first placeholder takes every digit beyond the picture's width
                    for (int idx = 0; idx < intLen; ++idx)
                        if (intLen - 1 - idx >= fromRight) emitIntDigit(out, idx);
                } else if (fromRight < intLen) {
                    emitIntDigit(out, intLen - 1 - fromRight);
                }
            } else {
                int j = decSeen++;
                if (j < decimalsShown) out.push_back(fracDigits[static_cast<size_t>(j)]);
            }
        } else if (c == '.' && !afterPoint && !afterExponent) {
            emitAllIntDigitsIfNoPlaceholders();
            afterPoint = true;
            if (decimalsShown > 0) out.push_back(TFormatSettings::DecimalSeparator);
        } else if (c == ',') {
            // thousands are placed by the digits
        } else {
            out.push_back(c);
        }
    }
    return out;
}

template <typename F>
std::string FormatFloatT(std::string_view format, F value, const TFormatSettings& fs) {
    if (format.empty()) return FloatToStr(static_cast<long double>(value));
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    std::vector<std::string_view> sections = SplitSections(format);
    auto usable = [&](size_t i) { return i < sections.size() && !sections[i].empty(); };
    bool negative = value < 0;
    F magnitude = std::fabs(value);
    if (magnitude >= F(1e18)) return FloatToStr(static_cast<long double>(value));

    if (value == 0 && usable(2)) {
        bool z;
        return ApplySection(sections[2], F(0), fs, z);
    }
    size_t index = negative && usable(1) ? 1 : 0;
    bool isZero = false;
    std::string text = ApplySection(sections[index], magnitude, fs, isZero);
    if (isZero && value != 0 && usable(2)) {
        bool z;
        return ApplySection(sections[2], F(0), fs, z);
    }
    if (negative && index == 0 && !isZero) text.insert(0, 1, '-');
    return text;
}

}  // namespace

std::string FormatFloat(const std::string& format, long double value) {
    return FormatFloat(format, value, FormatSettings());
}

std::string FormatFloat(const std::string& format, long double value, const TFormatSettings& settings) {
    return WithNarrowest(value, [&](auto v) { return FormatFloatT(std::string_view(format), v, settings); });
}

// ====================================================================== Format

namespace {

[[noreturn]] void InvalidFormat(const std::string& format) {
    throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

[[noreturn]] void MissingArgument(const std::string& format) {
    throw EConvertError("No argument for format '" + format + "'");
}

}  // namespace

std::string Format(const std::string& format, std::initializer_list<TVarRec> args) {
    return Format(format, std::span<const TVarRec>(args.begin(), args.size()), FormatSettings());
}

std::string Format(const std::string& format, std::span<const TVarRec> args) {
    return Format(format, args, FormatSettings());
}

std::string Format(const std::string& format, std::span<const TVarRec> args, const TFormatSettings& fs) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t argIndex = 0;
    const size_t n = format.size();
    size_t i = 0;

    auto nextArg = [&]() -> const TVarRec& {
        if (argIndex >= args.size()) MissingArgument(format);
        return args[argIndex++];
    };
    // A number or '*' at format[i]; -1 when neither is there.
    auto readNumber = [&]() -> int64_t {
        if (i < n && format[i] == '*') {
            ++i;
            const TVarRec& a = nextArg();
            if (a.Kind != TVarRec::TKind::vtInteger && a.Kind != TVarRec::TKind::vtInt64) InvalidFormat(format);
            // held to the same limit as a written number, so a stray value cannot ask for gigabytes
            return std::min<int64_t>(a.VInteger, 1 << 20);
        }
        if (i >= n || !IsDigit(format[i])) return -1;
        int64_t v = 0;
        while (i < n && IsDigit(format[i])) {
            v = std::min<int64_t>(v * 10 + (format[i] - '0'), 1 << 20);
            ++i;
        }
        return v;
    };

    while (i < n) {
        char c = format[i];
        if (c != '%') {
            size_t next = format.find('%', i);
            if (next == std::string::npos) next = n;
            out.append(format, i, next - i);
            i = next;
            continue;
        }
        ++i;
        if (i >= n) InvalidFormat(format);
        if (format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        int64_t number = readNumber();
        if (i < n && format[i] == ':') {
            if (number < 0) InvalidFormat(format);
            argIndex = static_cast<size_t>(number);
            ++i;
            number = -1;
        }
        bool leftJustify = false;
        if (number < 0 && i < n && format[i] == '-') {
            leftJustify = true;
            ++i;
        }
        int64_t width = number >= 0 ? number : readNumber();
        int64_t precision = -1;
        if (i < n && format[i] == '.') {
            ++i;
            precision = readNumber();
            if (precision < 0) precision = 0;
        }
        if (i >= n) InvalidFormat(format);
        char type = format[i++];
        if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 'a' + 'A');

        const TVarRec& arg = nextArg();
        const bool isInt = arg.Kind == TVarRec::TKind::vtInteger || arg.Kind == TVarRec::TKind::vtInt64;
        std::string text;
        switch (type) {
            case 'D':
            case 'U': {
                if (!isInt) InvalidFormat(format);
                bool negative = false;
                uint64_t magnitude;
                if (type == 'U') {
                    magnitude = arg.Kind == TVarRec::TKind::vtInteger
                                    ? static_cast<uint32_t>(static_cast<int32_t>(arg.VInteger))
                                    : static_cast<uint64_t>(arg.VInteger);
                } else {
                    negative = arg.VInteger < 0;
                    magnitude = negative ? 0ull - static_cast<uint64_t>(arg.VInteger) : static_cast<uint64_t>(arg.VInteger);
                }
                std::string digits = IntToStrUnsigned(magnitude);
                if (precision > static_cast<int64_t>(digits.size()))
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                text = negative ? "-" + digits : digits;
                break;
            }
            case 'X': {
                if (!isInt) InvalidFormat(format);
                uint64_t bits = arg.Kind == TVarRec::TKind::vtInteger
                                    ? static_cast<uint32_t>(static_cast<int32_t>(arg.VInteger))
                                    : static_cast<uint64_t>(arg.VInteger);
                text = HexDigits(bits, precision < 0 ? 0 : static_cast<int>(std::min<int64_t>(precision, 32)));
                break;
            }
            case 'E':
            case 'F':
            case 'G':
            case 'N':
            case 'M': {
                if (arg.Kind != TVarRec::TKind::vtExtended) InvalidFormat(format);
                long double v = arg.VExtended;
                int prec = static_cast<int>(std::min<int64_t>(precision, 18));
                switch (type) {
                    case 'E': text = FloatToStrF(v, TFloatFormat::ffExponent, prec < 0 ? 15 : prec, 3, fs); break;
                    case 'F': text = FloatToStrF(v, TFloatFormat::ffFixed, kGeneralPrecision, prec < 0 ? 2 : prec, fs); break;
                    case 'G': text = FloatToStrF(v, TFloatFormat::ffGeneral, prec < 0 ? 15 : std::max(prec, 1), 0, fs); break;
                    case 'N': text = FloatToStrF(v, TFloatFormat::ffNumber, kGeneralPrecision, prec < 0 ? 2 : prec, fs); break;
                    default:
                        text = FloatToStrF(v, TFloatFormat::ffCurrency, kGeneralPrecision,
                                           prec < 0 ? fs.CurrencyDecimals : prec, fs);
                        break;
                }
                break;
            }
            case 'S': {
                if (arg.Kind == TVarRec::TKind::vtString) text.assign(arg.VString);
                else if (arg.Kind == TVarRec::TKind::vtChar) text.assign(1, static_cast<char>(arg.VInteger));
                else InvalidFormat(format);
                if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(static_cast<size_t>(precision));
                break;
            }
            case 'P': {
                if (arg.Kind != TVarRec::TKind::vtPointer) InvalidFormat(format);
                uint64_t bits = reinterpret_cast<uintptr_t>(arg.VPointer);
                text = HexDigits(bits, bits > 0xFFFFFFFFull ? 16 : 8);
                break;
            }
            default:
                InvalidFormat(format);
        }
        if (width > static_cast<int64_t>(text.size())) {
            size_t pad = static_cast<size_t>(width) - text.size();
            if (leftJustify) text.append(pad, ' ');
            else text.insert(0, pad, ' ');
        }
        out += text;
    }
    return out;
}

// ====================================================================== strings

namespace {

bool IsBlank(char c) { return Byte(c) <= ' '; }

}  // namespace

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

char LowCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpCase(c);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowCase(c);
    return out;
}

char AnsiUpperChar(char c) {
    uint8_t b = Byte(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<char>(b - 32);
    switch (b) {
        case 0x9A: return static_cast<char>(0x8A);  // š
        case 0x9C: return static_cast<char>(0x8C);  // œ
        case 0x9E: return static_cast<char>(0x8E);  // ž
        case 0xFF: return static_cast<char>(0x9F);  // ÿ
        default: return c;
    }
}

char AnsiLowerChar(char c) {
    uint8_t b = Byte(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<char>(b + 32);
    switch (b) {
        case 0x8A: return static_cast<char>(0x9A);
        case 0x8C: return static_cast<char>(0x9C);
        case 0x8E: return static_cast<char>(0x9E);
        case 0x9F: return static_cast<char>(0xFF);
        default: return c;
    }
}

bool IsAnsiLetter(char c) {
    uint8_t b = Byte(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == 0x83 || b == 0x8A || b == 0x8C ||
           b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F || b == 0xAA || b == 0xB5 ||
           b == 0xBA || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

std::string AnsiUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AnsiUpperChar(c);
    return out;
}

std::string AnsiLowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AnsiLowerChar(c);
    return out;
}

int CompareStr(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<int>(Byte(a[i])) - static_cast<int>(Byte(b[i]));
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        uint8_t x = Byte(a[i]), y = Byte(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool StartsText(std::string_view sub, std::string_view s) {
    return s.size() >= sub.size() && SameText(s.substr(0, sub.size()), sub);
}

namespace {

// Collation of one cp1252 byte: its base letters (one or two, lower case; none for the
// characters that only break ties), an accent weight and a case weight.
struct TCollation {
    char Base[3];
    uint8_t Accent;
    uint8_t Upper;
};

TCollation Collate(uint8_t b) {
    TCollation c{{0, 0, 0}, 0, 0};
    auto set = [&](const char* base, uint8_t accent, bool upper) {
        c.Base[0] = base[0];
        c.Base[1] = base[1];
        c.Accent = accent;
        c.Upper = upper;
    };
    if (b >= 'a' && b <= 'z') { char s[2] = {static_cast<char>(b), 0}; set(s, 0, false); return c; }
    if (b >= 'A' && b <= 'Z') { char s[2] = {static_cast<char>(b + 32), 0}; set(s, 0, true); return c; }
    if (b == '-' || b == '\'') return c;  // weigh only when all else is equal
    // Accented letters: base letter, accent order grave, acute, circumflex, tilde,
    // diaeresis, ring, cedilla, stroke, caron.
    uint8_t lower = Byte(AnsiLowerChar(static_cast<char>(b)));
    bool upper = lower != b;
    switch (lower) {
        case 0xE0: set("a", 1, upper); return c;
        case 0xE1: set("a", 2, upper); return c;
        case 0xE2: set("a", 3, upper); return c;
        case 0xE3: set("a", 4, upper); return c;
        case 0xE4: set("a", 5, upper); return c;
        case 0xE5: set("a", 6, upper); return c;
        case 0xE6: set("ae", 10, upper); return c;
        case 0xE7: set("c", 7, upper); return c;
        case 0xE8: set("e", 1, upper); return c;
        case 0xE9: set("e", 2, upper); return c;
        case 0xEA: set("e", 3, upper); return c;
        case 0xEB: set("e", 5, upper); return c;
        case 0xEC: set("i", 1, upper); return c;
        case 0xED: set("i", 2, upper); return c;
        case 0xEE: set("i", 3, upper); return c;
        case 0xEF: set("i", 5, upper); return c;
        case 0xF0: set("d", 8, upper); return c;
        case 0xF1: set("n", 4, upper); return c;
        case 0xF2: set("o", 1, upper); return c;
        case 0xF3: set("o", 2, upper); return c;
        case 0xF4: set("o", 3, upper); return c;
        case 0xF5: set("o", 4, upper); return c;
        case 0xF6: set("o", 5, upper); return c;
        case 0xF8: set("o", 8, upper); return c;
        case 0xF9: set("u", 1, upper); return c;
        case 0xFA: set("u", 2, upper); return c;
        case 0xFB: set("u", 3, upper); return c;
        case 0xFC: set("u", 5, upper); return c;
        case 0xFD: set("y", 2, upper); return c;
        case 0xFE: set("th", 10, upper); return c;
        case 0xFF: set("y", 5, upper); return c;
        case 0xDF: set("ss", 10, false); return c;
        case 0x9A: set("s", 9, upper); return c;
        case 0x9C: set("oe", 10, upper); return c;
        case 0x9E: set("z", 9, upper); return c;
        case 0x83: set("f", 10, false); return c;
        default: break;
    }
    // Everything else weighs by its byte, below the digits and letters for punctuation.
    c.Base[0] = static_cast<char>(b);
    return c;
}

// Primary weight of a base character: punctuation < digits < letters.
int PrimaryWeight(char ch) {
    uint8_t b = Byte(ch);
    if (b >= 'a' && b <= 'z') return 0x300 + b;
    if (b >= '0' && b <= '9') return 0x200 + b;
    return 0x100 + b;
}

struct TSortKey {
    std::vector<int> Primary;
    std::vector<uint8_t> Accent;
    std::vector<uint8_t> Case;
};

TSortKey MakeKey(std::string_view s) {
    TSortKey k;
    k.Primary.reserve(s.size());
    for (char ch : s) {
        TCollation c = Collate(Byte(ch));
        for (int i = 0; i < 2 && c.Base[i]; ++i) {
            k.Primary.push_back(PrimaryWeight(c.Base[i]));
            k.Accent.push_back(c.Accent);
            k.Case.push_back(c.Upper);
        }
    }
    return k;
}

template <typename T>
int CompareSeq(const std::vector<T>& a, const std::vector<T>& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int AnsiCompare(std::string_view a, std::string_view b, bool caseSensitive) {
    TSortKey ka = MakeKey(a), kb = MakeKey(b);
    if (int r = CompareSeq(ka.Primary, kb.Primary)) return r;
    if (int r = CompareSeq(ka.Accent, kb.Accent)) return r;
    if (caseSensitive) {
        if (int r = CompareSeq(ka.Case, kb.Case)) return r;
        return CompareStr(a, b);
    }
    // Equal but for case and the ignored characters: the ignored ones decide.
    return CompareStr(AnsiLowerCase(a), AnsiLowerCase(b));
}

}  // namespace

int AnsiCompareText(std::string_view a, std::string_view b) { return AnsiCompare(a, b, false); }
int AnsiCompareStr(std::string_view a, std::string_view b) { return AnsiCompare(a, b, true); }
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

std::string Copy(std::string_view s, int64_t index, int64_t count) {
    int64_t len = static_cast<int64_t>(s.size());
    if (index < 1) index = 1;
    if (index > len || count <= 0) return {};
    if (count > len - index + 1) count = len - index + 1;
    return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
    size_t p = s.find(sub, static_cast<size_t>(offset - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

void Delete(std::string& s, int64_t index, int64_t count) {
    int64_t len = static_cast<int64_t>(s.size());
    if (index < 1 || index > len || count <= 0) return;
    if (count > len - index + 1) count = len - index + 1;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view source, std::string& s, int64_t index) {
    int64_t len = static_cast<int64_t>(s.size());
    if (index < 1) index = 1;
    if (index > len + 1) index = len + 1;
    s.insert(static_cast<size_t>(index - 1), source);
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags) {
    if (oldPattern.empty()) return std::string(s);
    const bool all = flags.Contains(TReplaceFlag::rfReplaceAll);
    std::string folded, pattern;
    std::string_view hay = s, needle = oldPattern;
    if (flags.Contains(TReplaceFlag::rfIgnoreCase)) {
        folded = AnsiUpperCase(s);
        pattern = AnsiUpperCase(oldPattern);
        hay = folded;
        needle = pattern;
    }
    std::string out;
    size_t from = 0;
    while (from <= s.size()) {
        size_t p = hay.find(needle, from);
        if (p == std::string_view::npos) break;
        out.append(s.substr(from, p - from));
        out.append(newPattern);
        from = p + needle.size();
        if (!all) break;
    }
    out.append(s.substr(std::min(from, s.size())));
    return out;
}

std::string StringOfChar(char c, int64_t count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

std::string AnsiQuotedStr(std::string_view s, char quote) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back(quote);
    for (char c : s) {
        out.push_back(c);
        if (c == quote) out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiExtractQuotedStr(std::string_view& src, char quote) {
    if (src.empty() || src[0] != quote) return {};
    std::string out;
    size_t i = 1;
    while (i < src.size()) {
        if (src[i] == quote) {
            if (i + 1 < src.size() && src[i + 1] == quote) {
                out.push_back(quote);
                i += 2;
                continue;
            }
            ++i;  // closing quote
            src.remove_prefix(i);
            return out;
        }
        out.push_back(src[i++]);
    }
    src.remove_prefix(src.size());  // unterminated: everything was taken
    return out;
}

std::string AnsiDequotedStr(std::string_view s, char quote) {
    std::string_view v = s;
    if (s.size() < 2 || s[0] != quote || s.back() != quote) return std::string(s);
    std::string out = AnsiExtractQuotedStr(v, quote);
    if (!v.empty()) return std::string(s);  // the closing quote was not the last character
    return out;
}

}  // namespace fw
