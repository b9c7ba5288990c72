#pragma once
// The spell checker's letters: words are bytes of the OEM code page (437), converted from
// and to the program's cp1252 text at the edges. Case is mapped through the code-page tables
// (cp437 byte -> cp1252 letter -> its other case -> cp437 byte), so accented letters fold as
// the plain ones do.
#include <cstdint>
#include <string>
#include <string_view>

namespace spell {

// Words longer than this are not words (look-ups cut to it, the scan skips them).
constexpr size_t MaxWordLength = 50;

// The apostrophe, the digits, A-Z, a-z and the cp437 bytes 0x80-0xA5 (accented letters and
// currency signs); every other byte separates words.
bool IsWordChar(uint8_t c);

// One cp437 byte in lower and upper case (bytes without a case stay as they are).
uint8_t OemLower(uint8_t c);
uint8_t OemUpper(uint8_t c);
std::string OemLowerCase(std::string_view s);

// cp1252 <-> cp437, byte for byte; bytes missing from the target become '?', which is no
// word character.
std::string AnsiToOem(std::string_view s);
std::string OemToAnsi(std::string_view s);

// The upper case of a cp437 byte by the spell checker's fixed table: the accented lower-case
// letters become their capitals, or the plain capital where cp437 has none.
uint8_t OemUpCase(uint8_t c);
std::string OemUpperCase(std::string_view s);

}  // namespace spell
