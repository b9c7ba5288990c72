#include "richtext/document/rt_defs.h"

#include "framework/graphics/canvas.h"

#include <cmath>

namespace richtext {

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
        return style == TRtNumberStyle::rt_lg_a ? fw::UpperCase(s) : s;
    }
    case TRtNumberStyle::rt_lg_i:
    case TRtNumberStyle::rt_i: {
        std::string s = Roman(n);
        return style == TRtNumberStyle::rt_lg_i ? fw::UpperCase(s) : s;
    }
    case TRtNumberStyle::rt_1: return std::to_string(n);
    default: return {};
    }
}

void TParBandObject::PaintStrip(fw::TCanvas* canvas, const TRtRect& rect, TParagraph*) const {
    if (!canvas) return;
    const std::string text = GetMergeParText();
    const int32_t y = (rect.Top + rect.Bottom - canvas->TextHeight(text)) / 2;
    canvas->TextRect(fw::TRect{rect.Left, rect.Top, rect.Right, rect.Bottom}, rect.Left + 2, y, text);
}

}  // namespace richtext
