#include "framework/core/line_breaks.h"

#include <algorithm>

namespace fw {

bool HoldsBreakInLine(std::string_view s) { return std::any_of(s.begin(), s.end(), IsBreakInLine); }

std::string LineBreaksAsBlanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        out += IsBreakInLine(s[i]) ? ' ' : s[i];
    }
    return out;
}

}  // namespace fw
