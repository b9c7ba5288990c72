#include "richtext/document/rt_defs.h"

#include <cmath>

namespace richtext {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    bool neg = (p < 0) != (c < 0);
    int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -static_cast<int64_t>(c) : c;
    int64_t q = (ap + ac / 2) / ac;
    return static_cast<int32_t>(neg ? -q : q);
}

std::string UpperAscii(std::string s) {
    for (auto& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return s;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

namespace {
std::string Letters(uint32_t n) {
    // 1..26 one letter, 27..702 two letters, and on in the same way (bijective base 26), so
    // long lists keep distinct letters instead of starting again.
    std::string s;
    while (n > 0) {
        uint32_t r = (n - 1) % 26;
        s.insert(s.begin(), static_cast<char>('a' + r));
        n = (n - 1) / 26;
    }
    return s;
}

std::string Roman(uint32_t n) {
    // Hundreds and thousands are written additively, like the tens below a hundred.
    static const char* units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    std::string s(n / 1000, 'm');
    n %= 1000;
    if (n >= 500) { s += 'd'; n -= 500; }
    s.append(n / 100, 'c');
    n %= 100;
    if (n >= 50) { s += 'l'; n -= 50; }
    s.append(n / 10, 'x');
    s += units[n % 10];
    return s;
}
}  // namespace

std::string FormatNumberingText(uint32_t n, TRtNumberStyle style) {
    switch (style) {
    case TRtNumberStyle::rt_lg_a:
    case TRtNumberStyle::rt_a: {
        std::string s = Letters(n);
        return style == TRtNumberStyle::rt_lg_a ? UpperAscii(s) : s;
    }
    case TRtNumberStyle::rt_lg_i:
    case TRtNumberStyle::rt_i: {
        std::string s = Roman(n);
        return style == TRtNumberStyle::rt_lg_i ? UpperAscii(s) : s;
    }
    case TRtNumberStyle::rt_1: return std::to_string(n);
    default: return {};
    }
}

}  // namespace richtext
