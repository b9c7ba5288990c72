#pragma once
// What the tests of the fields' character set type and paste: Greek, which cp1252 has no
// place for, and accented Latin letters and cp1252's own punctuation, which it has (UTF-8 as
// another program offers them, and the cp1252 bytes a field should hold); and a count of the
// program's beeps.
#include <vector>

#include "framework/widgets/common_dialogs.h"

namespace testsupport {

inline constexpr const char* kGreekName = "\xCE\xA0\xCE\xB1\xCF\x80\xCF\x80\xCE\xAC, \xCE\x94\xCE\xAC\xCF\x86\xCE\xBD\xCE\xB7";  // Παππά, Δάφνη
inline constexpr const char* kGreekWord = "\xCE\x94\xCE\xAC\xCF\x86\xCE\xBD\xCE\xB7";  // Δάφνη
inline constexpr const char* kGreekLetter = "\xCE\x94";                                // Δ
inline constexpr const char* kLatinName = "Zo\xC3\xAB M\xC3\xBCller-\xC3\x98ster";     // Zoë Müller-Øster
inline constexpr const char* kLatinNameCp1252 = "Zo\xEB M\xFCller-\xD8ster";
// € ‘ ’ “ ” – Œ Ÿ …: the signs and letters cp1252 has beyond Latin-1
inline constexpr const char* kCp1252Extras =
    "\xE2\x82\xAC\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xC5\x92\xC5\xB8\xE2\x80\xA6";
inline constexpr const char* kCp1252ExtrasBytes = "\x80\x91\x92\x93\x94\x96\x8C\x9F\x85";

// How letters come into a field: typed one key a letter, composed by an input method one
// commit at a time, or pasted at once.
enum class LetterWay { Typed, Composed, Pasted };
// A letter case: what comes in (UTF-8), what a field that held "Ann Lee" holds after it, and
// the beeps it gives (one a refused letter typed or composed, one a refused paste).
struct LetterCase {
    const char* utf8;
    const char* kept;
    int beeps;
};
// The cases of each way in: a refused one leaves "Ann Lee" as it was.
inline std::vector<LetterCase> LetterCases(LetterWay way) {
    switch (way) {
    case LetterWay::Typed: return {{kGreekWord, "Ann Lee", 5}, {kLatinName, kLatinNameCp1252, 0}};
    case LetterWay::Composed: return {{kGreekLetter, "Ann Lee", 1}, {"\xC3\xAB", "\xEB", 0}};  // ë
    case LetterWay::Pasted:
        return {{kGreekName, "Ann Lee", 1}, {kLatinName, kLatinNameCp1252, 0}, {kCp1252Extras, kCp1252ExtrasBytes, 0}};
    }
    return {};
}

// Counts the beeps while it lives (in place of their sound).
class BeepCount {
public:
    BeepCount() : old_(fw::SetBeepHandler([this](uint32_t) { ++beeps_; })) {}
    ~BeepCount() { fw::SetBeepHandler(old_); }
    BeepCount(const BeepCount&) = delete;
    BeepCount& operator=(const BeepCount&) = delete;
    int Beeps() const { return beeps_; }

private:
    int beeps_ = 0;
    fw::TBeepHandler old_;
};

}  // namespace testsupport
