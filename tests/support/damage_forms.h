#pragma once
// The ways a document's bytes get damaged, made from any sound file, for the tests of each
// document kind's damaged reading: one NUL in the middle, a stray control byte before a section
// line (a control byte anywhere else is text a value may hold), the last line cut, cut in half,
// saved as UTF-16, garbage of the same length. (An empty file is no damage: it
// holds nothing to lose, and opens with its reader's defaults.) The damages of a kind's counts
// (a count key's byte changed, a negative count, records missing below the count, and in a
// class file records beyond it) depend on the kind; ReplacedOnce makes them.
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
        // Left before the first section line from a third of the way in (the first section when
        // none follows): the section still opens, so nothing is lost.
        {"StrayByteBeforeASection",
         [](std::string b) {
             size_t at = b.find("\n[", b.size() / 3);
             if (at == std::string::npos) at = b.rfind("\n[");
             return b.insert(at == std::string::npos ? 0 : at + 1, 1, '\x1a');
         }},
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

// The damages of a document's counts, made from its count line ("NUMST=4"): one byte of the
// count's key changed ("NUMSU=4": the count is missing while its records are there), the count
// negative, and the count one higher than the records it counts (the last record is missing
// below it). Where the count bounds what is read (every kind but the class file), a record
// beyond it is one the writer left after a deletion, no damage; in a class file, which is
// written anew every time, pastCountIsDamage adds the count one lower than its records.
inline std::vector<DamageForm> CountDamageForms(const std::string& countLine, bool pastCountIsDamage = true) {
    const size_t eq = countLine.find('=');
    std::string changedKey = countLine;
    char& ch = changedKey[eq - 1];
    ch = ch == 'Z' ? 'Y' : ch == 'z' ? 'y' : static_cast<char>(ch + 1);
    const std::string key = countLine.substr(0, eq + 1);
    const int count = std::stoi(countLine.substr(eq + 1));
    const std::string negative = key + "-" + std::to_string(count);
    const std::string raised = key + std::to_string(count + 1);
    const std::string lowered = key + std::to_string(count - 1);
    std::vector<DamageForm> forms = {
        {"CountKeyByteChanged", [=](const std::string& b) { return ReplacedOnce(b, countLine, changedKey); }},
        {"NegativeCount", [=](const std::string& b) { return ReplacedOnce(b, countLine, negative); }},
        {"RecordMissingBelowCount", [=](const std::string& b) { return ReplacedOnce(b, countLine, raised); }},
    };
    if (pastCountIsDamage)
        forms.push_back({"RecordsBeyondCount", [=](const std::string& b) { return ReplacedOnce(b, countLine, lowered); }});
    return forms;
}

// Every damage form of a document whose count line is countLine.
inline std::vector<DamageForm> AllDamageForms(const std::string& countLine, bool pastCountIsDamage = true) {
    std::vector<DamageForm> all = TextDamageForms();
    for (DamageForm& f : CountDamageForms(countLine, pastCountIsDamage)) all.push_back(std::move(f));
    return all;
}

// The markers (values a sound file holds) a damaged file still holds readably: on a whole line,
// ended by its line break and holding no NUL (the one byte no text holds), under a section name
// that holds none either, in the file's own characters (UTF-16 read as its characters). What a
// write of the document must keep.
inline std::vector<std::string> ReadableMarkers(const std::string& damaged, const std::vector<std::string>& markers) {
    std::string text = damaged;
    if (text.size() >= 2 && text[0] == '\xff' && text[1] == '\xfe') {
        text.clear();
        for (size_t i = 2; i + 1 < damaged.size(); i += 2) text += damaged[i + 1] == '\0' ? damaged[i] : '?';
    }
    // The line around at: clean when it is whole and holds only text.
    auto cleanLine = [&](size_t at, size_t& start) {
        const size_t before = text.find_last_of("\r\n", at);
        start = before == std::string::npos ? 0 : before + 1;
        const size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) return false;
        for (size_t i = start; i < end; ++i)
            if (text[i] == '\0') return false;
        return true;
    };
    std::vector<std::string> readable;
    for (const std::string& m : markers) {
        for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1)) {
            size_t start = 0;
            bool clean = cleanLine(at, start);
            // The section name above it, when the file has sections.
            for (size_t line = start; clean && line > 0;) {
                size_t last = line - 1;  // the last character of the lines above, past their breaks
                while (last > 0 && (text[last] == '\r' || text[last] == '\n')) --last;
                if (text[last] == '\r' || text[last] == '\n') break;
                size_t above = 0;
                const bool whole = cleanLine(last, above);
                if (text[above] == '[') {
                    clean = whole;
                    break;
                }
                line = above;
            }
            if (clean) {
                readable.push_back(m);
                break;
            }
        }
    }
    return readable;
}

}  // namespace testsupport
