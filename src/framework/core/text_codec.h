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

// ---- text files other programs write ----
//
// A file the teacher brings in from another program (a class list from a spreadsheet, a
// document of questions, a word list) is in the program's code page or, as most programs
// write text today, in UTF-8. It is read as UTF-8 when it begins with the UTF-8 byte-order
// mark, or when it is valid UTF-8 and holds at least one multi-byte sequence (text in a
// single-byte code page with accented letters is almost never valid UTF-8); every other file
// is read byte for byte. Read as UTF-8, the mark is left out and each letter becomes its byte
// in the target code page. A letter the code page has no place for is refused as the fields
// refuse it: nothing stands in for it, the reader takes nothing, and the line that holds it is
// named. The line breaks stay as they are.
enum class TOutsideTextForm { otCodePage, otUtf8 };
enum class TTextCodePage { tcpCp1252, tcpCp437 };
struct TOutsideText {
    TTextCodePage CodePage = TTextCodePage::tcpCp1252;
    TOutsideTextForm Form = TOutsideTextForm::otCodePage;
    bool Taken = true;       // false: the file is refused, Text is empty
    std::string Text;        // the text in the target code page
    // When refused: the line (from 1; CR LF, a lone CR and a lone LF each end a line) that
    // holds the first letter the code page lacks, or the first bytes that are not UTF-8 in a
    // file marked as UTF-8.
    int Line = 0;
    bool NotUtf8 = false;    // refused for bytes that are not UTF-8 after the mark
};
TOutsideText ReadOutsideText(std::string_view bytes, TTextCodePage codePage = TTextCodePage::tcpCp1252);
// What the teacher is told when a file is refused: the file, the line and why; nothing was
// taken from it.
std::string OutsideTextRefusal(const TOutsideText& text, const std::string& fileName);

}  // namespace fw
