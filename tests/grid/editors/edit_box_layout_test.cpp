// The in-cell editor's measures without a window, on fixed character widths: the width of a
// stretch of text, and the searches that stand for the editor's step-by-step rules (the
// single-line scroll to the caret, the nearest boundary to a point, the last boundary left of
// a point, the multi-line scroll) give what stepping one character or line at a time gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grid/editors/edit_box_layout.h"

namespace edit_box_layout_test {

using namespace grid;

namespace {

// Fixed widths: a blank 3, 'i' 2, 'm' 9, '.' 0 (a character without width), every other
// letter 5; a break is a blank, the LF of a CR LF pair nothing, as a canvas measures a line.
constexpr int32_t kBlank = 3;
int32_t Advance(const std::string& t, size_t i) {
    const char c = t[i];
    if (c == '\n' && i > 0 && t[i - 1] == '\r') return 0;
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') return kBlank;
    if (c == 'i') return 2;
    if (c == 'm') return 9;
    if (c == '.') return 0;
    return 5;
}

TgdTextWidths WidthsOf(const std::string& t) {
    std::vector<int32_t> a;
    for (size_t i = 0; i < t.size(); ++i) a.push_back(Advance(t, i));
    TgdTextWidths w;
    w.Assign(t, a, kBlank);
    return w;
}

// The width of a stretch measured on its own, as a canvas measures a text: each break a blank,
// a CR LF pair one blank.
int32_t MeasuredAlone(const std::string& s) {
    int32_t w = 0;
    for (size_t i = 0; i < s.size(); ++i) w += Advance(s, i);
    return w;
}

// The caret's x in a single-line editor, measuring the text between the first visible byte
// and the caret on its own.
int32_t CaretX(const std::string& t, int32_t scroll, int32_t caret, int32_t width, bool right) {
    int32_t a = std::min(scroll, caret), b = std::max(scroll, caret);
    int32_t d = MeasuredAlone(t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
    if (caret < scroll) d = -d;
    return right ? width - 1 + d : d;
}

// The scroll as the rule steps it: one byte at a time.
int32_t SteppedScroll(const std::string& t, int32_t scroll, int32_t caret, int32_t width, bool right, double step,
                      int32_t overhang) {
    const int32_t n = static_cast<int32_t>(t.size());
    if (CaretX(t, scroll, caret, width, right) + overhang >= width) {
        const int32_t target = static_cast<int32_t>(std::trunc((1 - step) * width));
        while (CaretX(t, scroll, caret, width, right) >= target) {
            if (right ? scroll >= n : scroll >= caret) break;
            ++scroll;
        }
    } else if (CaretX(t, scroll, caret, width, right) < 0) {
        const int32_t target = static_cast<int32_t>(std::trunc(step * width));
        while (CaretX(t, scroll, caret, width, right) < target && scroll > 0) --scroll;
    }
    return scroll;
}

const std::vector<std::string> kTexts = {
    "",
    "m",
    "mmmmmmmmmmmmmmmmmmmm",
    "one two\r\nthree\r\n\r\nfour",
    "a..b...c.",
    "\r\n\n\r\rmi mi\r\n",
    "iiiiiiiiiimmmmmmmmmm iiiii mmmmm",
};

}  // namespace

TEST(EditBoxLayout, AStretchIsMeasuredAsOnItsOwn) {
    const struct {
        std::string text;
        int32_t from, to;
        int32_t width;
    } rows[] = {
        {"am i", 0, 4, 5 + 9 + 3 + 2},
        {"am i", 1, 3, 9 + 3},
        {"am i", 3, 3, 0},
        {"am i", 3, 1, 0},
        // The pair is one blank whole; its LF alone, cut from its CR, is a blank too.
        {"a\r\nb", 0, 4, 5 + 3 + 5},
        {"a\r\nb", 1, 3, 3},
        {"a\r\nb", 1, 2, 3},
        {"a\r\nb", 2, 4, 3 + 5},
        {"a\r\nb", 2, 3, 3},
        {"a\n\rb", 1, 3, 3 + 3},
        {"a..b", 1, 3, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << '"' << r.text << "\" [" << r.from << ", " << r.to << ")");
        EXPECT_EQ(WidthsOf(r.text).Span(r.from, r.to), r.width);
    }
}

// Rows worked by hand: ten letters of 5 in a window 50 wide, the caret at the end (x 50).
// Typing scrolls until the caret stands left of 37 (three quarters): 3 letters scroll away and
// the caret stands at 35; a Home/End move stops as soon as it shows: 1 letter scrolls away.
TEST(EditBoxLayout, TheCaretPastTheRightEdgeScrollsByTheStepsShare) {
    const TgdTextWidths w = WidthsOf("aaaaaaaaaa");
    EXPECT_EQ(ScrollPosShowingCaret(w, 0, 10, 50, false, 0.25), 3);
    EXPECT_EQ(ScrollPosShowingCaret(w, 0, 10, 50, false, 0.0), 1);
    // Back to the start from there: left of 0, it scrolls until the caret reaches 12 (a
    // quarter) or the text's start shows.
    EXPECT_EQ(ScrollPosShowingCaret(w, 7, 3, 50, false, 0.25), 0);
    EXPECT_EQ(ScrollPosShowingCaret(w, 9, 6, 50, false, 0.25), 3);
    EXPECT_EQ(ScrollPosShowingCaret(w, 9, 6, 50, false, 0.0), 6);
    // A caret inside the window leaves the view as it is, unless the lean of an italic font
    // would carry it to the edge: 2 letters short of it (at 40), an overhang of 10 scrolls.
    EXPECT_EQ(ScrollPosShowingCaret(w, 2, 6, 50, false, 0.25), 2);
    EXPECT_EQ(ScrollPosShowingCaret(w, 0, 8, 50, false, 0.25, 9), 0);
    EXPECT_EQ(ScrollPosShowingCaret(w, 0, 8, 50, false, 0.25, 10), 1);
}

TEST(EditBoxLayout, TheSingleLineScrollIsTheOneSteppingGives) {
    for (const std::string& t : kTexts) {
        const TgdTextWidths w = WidthsOf(t);
        const int32_t n = static_cast<int32_t>(t.size());
        for (bool right : {false, true})
            for (int32_t width : {0, 1, 7, 12, 40})
                for (double step : {0.0, 0.25})
                    for (int32_t overhang : {0, 3})
                        for (int32_t scroll = 0; scroll <= n; ++scroll)
                            for (int32_t caret = 0; caret <= n; ++caret) {
                                auto where = [&] {
                                    return testing::Message() << '"' << t << "\" right " << right << " width " << width
                                                              << " step " << step << " overhang " << overhang << " scroll "
                                                              << scroll << " caret " << caret;
                                };
                                ASSERT_EQ(SingleLineCaretX(w, scroll, caret, width, right),
                                          CaretX(t, scroll, caret, width, right))
                                    << where();
                                ASSERT_EQ(ScrollPosShowingCaret(w, scroll, caret, width, right, step, overhang),
                                          SteppedScroll(t, scroll, caret, width, right, step, overhang))
                                    << where();
                            }
    }
}

TEST(EditBoxLayout, PointsFindTheBoundariesSteppingFinds) {
    for (const std::string& t : kTexts) {
        const TgdTextWidths w = WidthsOf(t);
        const int32_t n = static_cast<int32_t>(t.size());
        for (int32_t from = 0; from <= n; ++from) {
            // The width from `from` to each later boundary, measured alone.
            std::vector<int32_t> widths;
            for (int32_t p = from; p <= n; ++p)
                widths.push_back(MeasuredAlone(t.substr(static_cast<size_t>(from), static_cast<size_t>(p - from))));
            for (int32_t to = from; to <= n; ++to)
                for (int32_t origin : {-7, 4})
                    for (int32_t x = -10; x <= widths[static_cast<size_t>(to - from)] + 10; ++x) {
                        auto where = [&] {
                            return testing::Message() << '"' << t << "\" [" << from << ", " << to << "] origin " << origin
                                                      << " x " << x;
                        };
                        // Nearest: the first boundary of those nearest to x.
                        int32_t nearest = from, nearestDist = std::abs(origin - x);
                        // Not right of x: the last boundary at or left of x, else the first.
                        int32_t notRight = from;
                        for (int32_t p = from; p <= to; ++p) {
                            const int32_t px = origin + widths[static_cast<size_t>(p - from)];
                            if (std::abs(px - x) < nearestDist) {
                                nearest = p;
                                nearestDist = std::abs(px - x);
                            }
                            if (px <= x) notRight = p;
                        }
                        ASSERT_EQ(NearestBoundary(w, from, to, origin, x), nearest) << where();
                        ASSERT_EQ(LastBoundaryNotRightOf(w, from, to, origin, x), notRight) << where();
                    }
        }
    }
}

TEST(EditBoxLayout, TheTopLineMovesLineByLineUntilTheCaretsLineShows) {
    for (int32_t lines = 1; lines <= 8; ++lines)
        for (int32_t visible = 1; visible <= 4; ++visible)
            for (int32_t top = 0; top < lines; ++top)
                for (int32_t caret = 0; caret < lines; ++caret) {
                    int32_t stepped = top;
                    while (caret - stepped >= visible && stepped < lines - 1) ++stepped;
                    while (caret < stepped) --stepped;
                    EXPECT_EQ(TopLineShowingCaret(top, caret, visible, lines), stepped)
                        << "lines " << lines << " visible " << visible << " top " << top << " caret " << caret;
                }
}

}  // namespace edit_box_layout_test
