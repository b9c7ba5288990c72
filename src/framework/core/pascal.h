#pragma once
// The class library's number and string routines with their exact Pascal behaviour.
// None of them consults the C or C++ locale: numbers go through std::to_chars/from_chars
// and fixed tables, so the results are byte-identical under any LC_ALL.
//
// Strings are cp1252 bytes; positions are 1-based where Pascal's are.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/exception.h"
#include "framework/core/format_settings.h"

namespace fw {

// ---------------------------------------------------------------- arithmetic
// An int index (a loop counter of a translated routine) as a container subscript.
constexpr size_t U(int i) { return static_cast<size_t>(i); }

// Pascal's div and mod truncate toward zero, as C++'s / and % do on integers.

// Nearest integer, ties to even: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
int64_t Round(double x);
int64_t Round(long double x);
int64_t Trunc(double x);
int64_t Trunc(long double x);
double Frac(double x);
long double Frac(long double x);
double Int(double x);
// (number * numerator) / denominator with a 64-bit product, rounded half away from
// zero; -1 when denominator is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
// base raised to a whole exponent (negative exponents give the reciprocal).
long double IntPower(long double base, int exponent);
// base raised to any exponent; whole exponents go through IntPower.
long double Power(long double base, long double exponent);

// ---------------------------------------------------------------- integers <-> text
std::string IntToStrSigned(int64_t value);
std::string IntToStrUnsigned(uint64_t value);
template <std::integral T>
std::string IntToStr(T value) {
    if constexpr (std::is_signed_v<T>) return IntToStrSigned(static_cast<int64_t>(value));
    else return IntToStrUnsigned(static_cast<uint64_t>(value));
}
// Upper-case hex, at least `digits` digits. Negative 32-bit values show as their 32-bit
// pattern, negative 64-bit values as their 64-bit pattern.
std::string IntToHex(int32_t value, int digits);
std::string IntToHex(uint32_t value, int digits);
std::string IntToHex(int64_t value, int digits);
std::string IntToHex(uint64_t value, int digits);

// Strict: optional leading spaces, an optional sign, decimal digits or a hex number
// written "$1F", "0x1F" or "x1F"; nothing may follow. Out of range or malformed text raises
// EConvertError "'text' is not a valid integer value".
int32_t StrToInt(const std::string& s);
int32_t StrToIntDef(const std::string& s, int32_t defaultValue);
bool TryStrToInt(const std::string& s, int32_t& value);
int64_t StrToInt64(const std::string& s);
int64_t StrToInt64Def(const std::string& s, int64_t defaultValue);
bool TryStrToInt64(const std::string& s, int64_t& value);
// Pascal Val: code is 0 on success, else the 1-based position of the first character
// that could not be taken (value then holds 0).
void Val(const std::string& s, int32_t& value, int& code);
void Val(const std::string& s, double& value, int& code);

// ---------------------------------------------------------------- reals <-> text
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// 15 significant digits, the shorter of fixed and scientific: "0.3", "1E15", "1.5E-7".
std::string FloatToStr(double value);
std::string FloatToStr(long double value);
std::string FloatToStr(double value, const TFormatSettings& settings);
template <std::integral T>
std::string FloatToStr(T value) {
    return FloatToStr(static_cast<double>(value));
}
// precision: significant digits (1..18); digits: ffGeneral/ffExponent minimum exponent
// digits (0..4), ffFixed/ffNumber/ffCurrency decimals (0..18).
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);
// The picture language: "0" digit, "#" optional digit, "." decimal point, "," thousands,
// "E+00"/"E-00" scientific, "'...'"/"\"...\"" literals, ";" sections positive;negative;zero.
// Decimal digits round half away from zero: "0.##" of 0.125 is "0.13"; "#" of 0 is "".
std::string FormatFloat(const std::string& format, long double value);
std::string FormatFloat(const std::string& format, long double value, const TFormatSettings& settings);

// Strict: optional surrounding spaces, an optional sign, digits with an optional '.',
// an optional exponent. Raises EConvertError "'text' is not a valid floating point value".
double StrToFloat(const std::string& s);
double StrToFloatDef(const std::string& s, double defaultValue);
bool TryStrToFloat(const std::string& s, double& value);
bool TryStrToFloat(const std::string& s, long double& value);

// ---------------------------------------------------------------- Format
// One argument of Format: an integer, real, character, string, boolean or pointer.
struct TVarRec {
    enum class TKind { vtInteger, vtInt64, vtBoolean, vtChar, vtExtended, vtString, vtPointer };

    template <std::integral T>
    TVarRec(T v) {  // NOLINT: implicit on purpose, like Pascal's array of const
        if constexpr (std::is_same_v<T, bool>) { Kind = TKind::vtBoolean; VInteger = v ? 1 : 0; }
        else if constexpr (std::is_same_v<T, char>) { Kind = TKind::vtChar; VInteger = static_cast<uint8_t>(v); }
        else if constexpr (sizeof(T) <= 4 && std::is_signed_v<T>) { Kind = TKind::vtInteger; VInteger = v; }
        else { Kind = TKind::vtInt64; VInteger = static_cast<int64_t>(v); }
    }
    TVarRec(float v) : Kind(TKind::vtExtended), VExtended(v) {}
    TVarRec(double v) : Kind(TKind::vtExtended), VExtended(v) {}
    TVarRec(long double v) : Kind(TKind::vtExtended), VExtended(v) {}
    TVarRec(const char* v) : Kind(TKind::vtString), VString(v ? v : "") {}
    TVarRec(const std::string& v) : Kind(TKind::vtString), VString(v) {}
    TVarRec(std::string_view v) : Kind(TKind::vtString), VString(v) {}
    TVarRec(const void* v) : Kind(TKind::vtPointer), VPointer(v) {}

    TKind Kind;
    int64_t VInteger = 0;
    long double VExtended = 0;
    std::string_view VString;  // valid for the duration of the call
    const void* VPointer = nullptr;
};

// Pascal Format: "%" [index ":"] ["-"] [width] ["." precision] type, with index, width
// and precision also as "*" (taken from the arguments); types d u e f g n m p s x and "%%".
// An argument of the wrong kind, or a missing one, raises EConvertError.
std::string Format(const std::string& format, std::initializer_list<TVarRec> args);
std::string Format(const std::string& format, std::span<const TVarRec> args);
std::string Format(const std::string& format, std::span<const TVarRec> args, const TFormatSettings& settings);

// ---------------------------------------------------------------- strings
// Trimming removes every byte <= ' ' (controls and space).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// Fold a-z / A-Z only.
char UpCase(char c);
char LowCase(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Fold every cp1252 letter (é -> É, š -> Š, ÿ -> Ÿ, œ -> Œ); ß and µ have no capital.
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
bool IsAnsiLetter(char c);
// Byte order with a-z folded; <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
// Byte order, unsigned bytes.
int CompareStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// True when s begins with sub, a-z folded.
bool StartsText(std::string_view sub, std::string_view s);
// Dictionary order as the system's locale sorts: letters by their base letter, then
// accents, then case (lower before upper in AnsiCompareStr); '-' and '\'' weigh only
// when everything else is equal.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// 1-based and clamping: Copy("abc", 2, 99) = "bc", Copy("abc", 5, 1) = "", Copy("abc", 0, 2) = "ab".
std::string Copy(std::string_view s, int64_t index, int64_t count);
// 1-based position of sub in s, 0 when absent or sub is empty.
int Pos(std::string_view sub, std::string_view s);
// Search from offset (1-based); 0 when offset is outside s.
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
// Removes count characters from index; nothing when index is outside s.
void Delete(std::string& s, int64_t index, int64_t count);
// Inserts source before index, clamped to 1..Length+1.
void Insert(std::string_view source, std::string& s, int64_t index);

enum class TReplaceFlag { rfReplaceAll, rfIgnoreCase };
struct TReplaceFlags {
    TReplaceFlags() = default;
    TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
        for (TReplaceFlag f : flags) Bits |= 1u << static_cast<unsigned>(f);
    }
    bool Contains(TReplaceFlag f) const { return Bits & (1u << static_cast<unsigned>(f)); }
    unsigned Bits = 0;
};
// rfIgnoreCase folds cp1252 letters.
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags);
std::string StringOfChar(char c, int64_t count);
// 'it''s' style quoting.
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
// Takes a quoted string off the front of src (which must start with quote), doubling
// undone, and advances src past it; "" and src unchanged when src does not start with quote.
std::string AnsiExtractQuotedStr(std::string_view& src, char quote);
// The unquoted text when s is quoted, else s itself.
std::string AnsiDequotedStr(std::string_view s, char quote);

}  // namespace fw
