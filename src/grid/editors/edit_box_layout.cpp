// Widths of a text's leading parts and the editor's scroll and hit-test rules over them. The
// caret's x never grows as the first visible byte moves right, and a boundary's x never shrinks
// as the boundary moves right, so every "step until" rule is a search over a monotone measure.
#include "grid/editors/edit_box_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace grid {

void TgdTextWidths::Assign(std::string_view text, const std::vector<int32_t>& advances, int32_t blank) {
    const size_t n = std::min(text.size(), advances.size());
    prefix_.assign(n + 1, 0);
    pairedLf_.assign(n, false);
    int64_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += advances[i];
        prefix_[i + 1] = sum;
        pairedLf_[i] = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
    }
    blank_ = blank;
}

void TgdTextWidths::Clear() {
    prefix_.assign(1, 0);
    pairedLf_.clear();
    blank_ = 0;
}

int32_t TgdTextWidths::Span(int32_t from, int32_t to) const {
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, 0, Length());
    if (to <= from) return 0;
    int64_t w = prefix_[static_cast<size_t>(to)] - prefix_[static_cast<size_t>(from)];
    if (pairedLf_[static_cast<size_t>(from)]) w += blank_;
    return static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
}

int32_t SingleLineCaretX(const TgdTextWidths& w, int32_t scrollPos, int32_t caretPos, int32_t width, bool rightAligned) {
    const int32_t d = caretPos >= scrollPos ? w.Span(scrollPos, caretPos) : -w.Span(caretPos, scrollPos);
    return rightAligned ? width - 1 + d : d;
}

namespace {

// The first p in [lo, hi] for which pred holds, pred being false then true along the range;
// hi + 1 when it never holds.
template <class Pred>
int32_t FirstWhere(int32_t lo, int32_t hi, Pred pred) {
    int32_t count = hi - lo + 1;
    while (count > 0) {
        int32_t half = count / 2;
        int32_t mid = lo + half;
        if (!pred(mid)) {
            lo = mid + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo;
}

}  // namespace

int32_t ScrollPosShowingCaret(const TgdTextWidths& w, int32_t scrollPos, int32_t caretPos, int32_t width,
                              bool rightAligned, double step, int32_t overhang) {
    auto x = [&](int32_t s) { return SingleLineCaretX(w, s, caretPos, width, rightAligned); };
    if (x(scrollPos) + overhang >= width) {
        // Rightward: the first position, from here to the stop, where the caret stands left of
        // the target; the stop itself when none.
        const int32_t target = static_cast<int32_t>(std::trunc((1 - step) * width));
        const int32_t stop = rightAligned ? w.Length() : caretPos;
        if (scrollPos >= stop) return scrollPos;
        return std::min(stop, FirstWhere(scrollPos, stop, [&](int32_t s) { return x(s) < target; }));
    }
    if (x(scrollPos) < 0) {
        // Leftward: the nearest position at or before this one where the caret reaches the
        // target; the text's start when none.
        const int32_t target = static_cast<int32_t>(std::trunc(step * width));
        const int32_t firstShort = FirstWhere(0, scrollPos, [&](int32_t s) { return x(s) < target; });
        return std::max(0, firstShort - 1);
    }
    return scrollPos;
}

int32_t NearestBoundary(const TgdTextWidths& w, int32_t from, int32_t to, int32_t origin, int32_t x) {
    if (to <= from) return from;
    auto at = [&](int32_t p) { return origin + w.Span(from, p); };
    // The first boundary at or right of x, and the one before it.
    const int32_t right = FirstWhere(from, to, [&](int32_t p) { return at(p) >= x; });
    int32_t value;
    if (right > to) {
        value = at(to);
    } else if (right == from) {
        return from;
    } else {
        const int32_t leftValue = at(right - 1), rightValue = at(right);
        value = rightValue - x < x - leftValue ? rightValue : leftValue;
    }
    // Several boundaries may share that x (characters without width): the first of them.
    return FirstWhere(from, to, [&](int32_t p) { return at(p) >= value; });
}

int32_t LastBoundaryNotRightOf(const TgdTextWidths& w, int32_t from, int32_t to, int32_t origin, int32_t x) {
    if (to <= from) return from;
    const int32_t firstPast = FirstWhere(from, to, [&](int32_t p) { return origin + w.Span(from, p) > x; });
    return std::max(from, firstPast - 1);
}

int32_t TopLineShowingCaret(int32_t topLine, int32_t caretLine, int32_t visibleLines, int32_t lineCount) {
    if (caretLine - topLine >= visibleLines) topLine = std::max(topLine, std::min(caretLine - visibleLines + 1, lineCount - 1));
    if (caretLine < topLine) topLine = caretLine;
    return topLine;
}

}  // namespace grid
