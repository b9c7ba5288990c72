#pragma once
// Code pages. Text inside the program is Windows-1252 bytes in std::string; Unicode exists
// only at the edges (Qt strings, UTF-8 file names, the clipboard). The cp437 tables serve
// the OEM names stored in zip archives and the spell checker's word lists.
//
// Every byte is handled as unsigned: use Byte(c) rather than a plain char comparison.
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

inline uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

// Unicode code point of a cp1252 byte. The five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, so that
// every byte survives a round trip.
char32_t Cp1252ToUnicode(uint8_t b);
// The cp1252 byte of a code point, or -1 when cp1252 has none.
int UnicodeToCp1252(char32_t c);

char32_t Cp437ToUnicode(uint8_t b);
int UnicodeToCp437(char32_t c);

std::string Cp1252ToUtf8(std::string_view s);
// Characters cp1252 cannot hold, and bytes that are not valid UTF-8, become `replacement`.
std::string Utf8ToCp1252(std::string_view s, char replacement = '?');

std::u16string Cp1252ToUtf16(std::string_view s);
std::string Utf16ToCp1252(std::u16string_view s, char replacement = '?');

std::string Cp437ToUtf8(std::string_view s);
std::string Utf8ToCp437(std::string_view s, char replacement = '?');
// Strict form: false (out unspecified) when s is not valid UTF-8 or holds a character
// cp437 has no byte for.
bool TryUtf8ToCp437(std::string_view s, std::string& out);

// Byte-for-byte translation between the two single-byte code pages; characters missing
// from the target become `replacement`.
std::string Cp437ToCp1252(std::string_view s, char replacement = '?');
std::string Cp1252ToCp437(std::string_view s, char replacement = '?');

// True when s is well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view s);

// UTF-8 encoding of one code point, appended to out.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace fw
