#pragma once
// The ways a document's bytes get damaged, made from any sound file, for the tests of each
// document kind's damaged reading: one NUL in the middle, a control byte, empty, the last
// line cut, cut in half, saved as UTF-16, garbage of the same length. The damages of a kind's
// counts (a count key's byte changed, records beyond or missing below the counts) depend on
// the kind; ReplacedOnce makes them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct DamageForm {
    std::string Name;
    std::function<std::string(const std::string& sound)> Apply;
};

// ASCII text as Windows editors save "Unicode": UTF-16 little-endian with its byte-order mark.
inline std::string Utf16Text(const std::string& text) {
    std::string out = "\xff\xfe";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// text with the first from replaced by to; text unchanged (which a test's check of the damage
// made catches) when from is not in it.
inline std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

inline std::vector<DamageForm> TextDamageForms() {
    return {
        {"OneNulInTheMiddle",
         [](std::string b) {
             b[b.size() / 2] = '\0';
             return b;
         }},
        {"ControlByte",
         [](std::string b) {
             b[b.size() / 3] = '\x1a';
             return b;
         }},
        {"Empty", [](const std::string&) { return std::string(); }},
        // The last line loses its end and its line break.
        {"CutLastLine", [](const std::string& b) { return b.substr(0, b.find_last_not_of("\r\n") - 1); }},
        {"CutInHalf", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"Utf16", [](const std::string& b) { return Utf16Text(b); }},
        {"Garbage",
         [](const std::string& b) {
             std::string g(b.size(), '\0');
             uint32_t seed = 4242;
             for (char& c : g) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
             return g;
         }},
    };
}

}  // namespace testsupport
