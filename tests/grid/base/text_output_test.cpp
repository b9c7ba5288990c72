// Cell text: line breaking with a font whose every character is 6 pixels wide and 14 high,
// then drawing on a real bitmap canvas.
#include "grid/base/text_output.h"

#include <gtest/gtest.h>

#include "framework/graphics/bitmap.h"

namespace text_output_test {

using namespace grid;

namespace {

class FixedMeasure : public TgdTextMeasure {
public:
    FixedMeasure() {
        tm_.tmHeight = 14;
        tm_.tmAveCharWidth = 6;
    }
    int32_t Width(std::string_view text) const override { return static_cast<int32_t>(text.size()) * 6; }
    const fw::TTextMetric& Metrics() const override { return tm_; }

private:
    fw::TTextMetric tm_;
};

std::vector<std::string> Lines(const std::string& text, int32_t width, TgdHorzAlignment a = TgdHorzAlignment::htaLeft) {
    FixedMeasure m;
    TgdIntegerList starts;
    BreakIntoLines(m, text, 100, 0, starts, true, a, width);
    std::vector<std::string> out;
    for (int32_t i = 0; i < starts.Count(); ++i) {
        size_t s = static_cast<size_t>(starts.Items(i));
        size_t e = i + 1 < starts.Count() ? static_cast<size_t>(starts.Items(i + 1)) : text.size();
        out.push_back(text.substr(s, e - s));
    }
    return out;
}

using V = std::vector<std::string>;

// Characters of different widths (an 'i' 2 pixels, an 'm' 11, a blank 4, the rest 6) with an
// average of 6, so that the estimate by the average is short for narrow letters and long for
// wide ones; it counts the characters it measures.
class VariedMeasure : public TgdTextMeasure {
public:
    VariedMeasure() {
        tm_.tmHeight = 14;
        tm_.tmAveCharWidth = 6;
    }
    int32_t Width(std::string_view text) const override {
        measured += static_cast<int64_t>(text.size());
        int32_t w = 0;
        for (char c : text) w += c == 'i' ? 2 : c == 'm' ? 11 : c == ' ' ? 4 : 6;
        return w;
    }
    const fw::TTextMetric& Metrics() const override { return tm_; }
    mutable int64_t measured = 0;

private:
    fw::TTextMetric tm_;
};

std::vector<std::string> VariedLines(const std::string& text, int32_t width) {
    VariedMeasure m;
    TgdIntegerList starts;
    BreakIntoLines(m, text, 100, 0, starts, true, TgdHorzAlignment::htaLeft, width);
    std::vector<std::string> out;
    for (int32_t i = 0; i < starts.Count(); ++i) {
        size_t s = static_cast<size_t>(starts.Items(i));
        size_t e = i + 1 < starts.Count() ? static_cast<size_t>(starts.Items(i + 1)) : text.size();
        out.push_back(text.substr(s, e - s));
    }
    return out;
}

}  // namespace

// The estimate (ten characters of 60 usable pixels) grows to the longest part that fits,
// stopping at a break, or shrinks to one that fits.
TEST(TextOutput, AWrappedLineHoldsAsManyCharactersAsFitWhateverTheirWidths) {
    const std::string i30(30, 'i'), i13(13, 'i');
    struct Row {
        std::string text;
        V lines;
    } rows[] = {
        {std::string(36, 'i'), V{i30, "iiiiii"}},                     // 30 narrow letters fit
        {std::string(10, 'm'), V{"mmmmm", "mmmmm"}},                  // 5 wide ones
        {i13 + "\r\niii", V{i13 + "\r\n", "iii"}},                     // growing stops at the break
        {"ii\r\nmm", V{"ii\r\n", "mm"}},                              // a break inside the estimate
        {"iiii iiii iiii iiii iiii iiii iiii", V{"iiii iiii iiii iiii iiii ", "iiii iiii"}},
        {"mmmmm mmm", V{"mmmmm ", "mmm"}},
        {"xxxxxxxxxx", V{"xxxxxxxxxx"}},                             // exactly the estimate
    };
    for (const Row& r : rows) EXPECT_EQ(VariedLines(r.text, 61), r.lines) << r.text;
}

// A megabyte in a cell: its lines are the ones a short text of the same letters gets, and
// wrapping it measures each character a bounded number of times however wide the cell.
TEST(TextOutput, AMegabyteWrapsIntoTheLinesItsLettersFill) {
    const std::string text(1 << 20, 'i');
    for (int32_t width : {5, 61, 6001}) {
        SCOPED_TRACE(width);
        VariedMeasure m;
        int32_t count = 0;
        const int32_t perLine = std::max(1, (width - 1) / 2);  // the usable width is one pixel less
        EXPECT_EQ(MeasureTextHeight(m, text, width, true, TgdHorzAlignment::htaLeft, &count),
                  ((1 << 20) + perLine - 1) / perLine * 14);
        EXPECT_EQ(count, ((1 << 20) + perLine - 1) / perLine);
        EXPECT_LT(m.measured, 64 * static_cast<int64_t>(text.size()));
    }
    // Lines of 76 letters with CR LF, as base64 writes them: each line of 76 narrow letters
    // (152 pixels) fills one line of a 200-pixel cell.
    std::string lines;
    while (lines.size() < (1u << 20)) lines += std::string(76, 'i') + "\r\n";
    VariedMeasure m;
    int32_t count = 0;
    MeasureTextHeight(m, lines, 200, true, TgdHorzAlignment::htaLeft, &count);
    EXPECT_EQ(count, static_cast<int32_t>(lines.size() / 78) + 1);
}

TEST(TextOutput, WordWrapping) {
    // Width 61 gives 60 usable pixels: ten characters a line.
    struct Row {
        std::string text;
        TgdHorzAlignment align;
        V lines;
    } rows[] = {
        {"hello world again", TgdHorzAlignment::htaLeft, V{"hello ", "world ", "again"}},
        {"abcdefghijklmnop", TgdHorzAlignment::htaLeft, V{"abcdefghij", "klmnop"}},  // a long word is cut
        {"one\r\ntwo", TgdHorzAlignment::htaLeft, V{"one\r\n", "two"}},             // CR LF is one break
        {"a\r\rb", TgdHorzAlignment::htaLeft, V{"a\r", "\r", "b"}},                  // CR CR is two
        {"ends\n", TgdHorzAlignment::htaLeft, V{"ends\n", ""}},                     // one more, empty line
        {"hello   world", TgdHorzAlignment::htaLeft, V{"hello   ", "world"}},       // blanks stay at line ends
        {"hello   world", TgdHorzAlignment::htaRight, V{"hello", "   world"}},      // and go to the next line
        {"", TgdHorzAlignment::htaLeft, V{""}},
    };
    for (const Row& r : rows) EXPECT_EQ(Lines(r.text, 61, r.align), r.lines) << r.text;
    // A line always holds at least one character.
    EXPECT_EQ(Lines("abc", 3), (V{"a", "b", "c"}));
}

TEST(TextOutput, HeightsAndFirstLine) {
    FixedMeasure m;
    int32_t n = 0;
    EXPECT_EQ(MeasureTextHeight(m, "hello world again", 61, true, TgdHorzAlignment::htaLeft, &n), 42);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(MeasureTextHeight(m, "x\n", 61, true, TgdHorzAlignment::htaLeft, &n), 28);
    EXPECT_EQ(MeasureTextHeight(m, "hello world again", 61, false, TgdHorzAlignment::htaLeft, &n), 14);
    EXPECT_FALSE(HasRoomForWrap(17, 14));  // less than a third of a line to spare
    EXPECT_TRUE(HasRoomForWrap(18, 14));
    TgdIntegerList two;
    two.Add(0);
    two.Add(5);
    fw::TRect r{0, 0, 50, 100};
    EXPECT_EQ(FirstLineTop(2, r, &two, m, TgdVertAlignment::vtaTop), 2);
    EXPECT_EQ(FirstLineTop(2, r, &two, m, TgdVertAlignment::vtaBottom), 72);
    EXPECT_EQ(FirstLineTop(2, r, &two, m, TgdVertAlignment::vtaCenter), 2 + (98 - 28) / 2);
    // More lines than fit: bottom alignment stops where the first line still starts at or
    // below the top; centring gives the top.
    TgdIntegerList ten;
    for (int32_t i = 0; i < 10; ++i) ten.Add(i);
    EXPECT_EQ(FirstLineTop(0, r, &ten, m, TgdVertAlignment::vtaBottom), 2);
    EXPECT_EQ(FirstLineTop(0, r, &ten, m, TgdVertAlignment::vtaCenter), 0);
}

TEST(TextOutput, DrawingFillsTheCellAndUnderlinesOneCharacter) {
    fw::TBitmap bmp(120, 40);
    fw::TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(0x00FF00);
    c.Font().SetColor(0x000000);
    // Empty text still paints the background.
    DrawCellText(c, "", 40, 0, false, TgdVertAlignment::vtaTop, TgdHorzAlignment::htaLeft, 2, 2, fw::TRect{0, 0, 60, 40});
    EXPECT_EQ(bmp.PixelColor(30, 20), 0x00FF00);
    // Text with an accelerator: something dark drawn, clipped to the cell.
    DrawCellText(c, "File", 40, 1, false, TgdVertAlignment::vtaTop, TgdHorzAlignment::htaLeft, 2, 2,
                 fw::TRect{0, 0, 60, 40});
    int dark = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            fw::TColor p = bmp.PixelColor(x, y);
            if ((p & 0xFF00) < 0x8000) (x < 60 ? dark : outside)++;
        }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(outside, 0);
    // The accelerator underlines its own character only: against the same text without one,
    // pixels differ under the second "W" alone.
    const int32_t w = c.TextWidth("W");
    fw::TBitmap plain(120, 40), marked(120, 40);
    for (auto [b, acc] : {std::pair<fw::TBitmap*, int32_t>{&plain, 0}, {&marked, 2}}) {
        b->Canvas().Brush().SetColor(0xFFFFFF);
        b->Canvas().Font().SetColor(0x000000);
        DrawCellText(b->Canvas(), "WWWW", 40, acc, false, TgdVertAlignment::vtaTop, TgdHorzAlignment::htaLeft, 0, 0,
                     fw::TRect{0, 0, 120, 40});
    }
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < 120; ++x)
        for (int32_t y = 0; y < 40; ++y)
            if (plain.PixelColor(x, y) != marked.PixelColor(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
    EXPECT_GE(first, w - 1);
    EXPECT_LE(last, 2 * w);
    EXPECT_GE(last, first + w / 2);
}
TEST(TextOutput, WrappedLinesBreakAlikeAtEveryVerticalAlignment) {
    fw::TBitmap bmp(200, 60);
    fw::TCanvas& c = bmp.Canvas();
    c.Font().SetColor(0x000000);
    const std::string text = "aaa bbb";
    const int32_t w = c.TextWidth(text);
    const int32_t lh = c.TextMetrics().tmHeight;
    // A cell exactly as wide as the text: its usable line is one pixel shorter, so "bbb" wraps,
    // whether the lines are laid out from the top or from the bottom.
    const fw::TRect cell{0, 0, w, 2 * lh + 2};
    for (TgdVertAlignment v : {TgdVertAlignment::vtaTop, TgdVertAlignment::vtaBottom, TgdVertAlignment::vtaCenter}) {
        c.Brush().SetColor(0xFFFFFF);
        c.FillRect(fw::TRect{0, 0, 200, 60});
        DrawCellText(c, text, cell.Height(), 0, true, v, TgdHorzAlignment::htaLeft, 0, 0, cell);
        auto darkIn = [&](int32_t top, int32_t bottom) {
            for (int32_t y = top; y < bottom; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if ((bmp.PixelColor(x, y) & 0xFF) < 0x80) return true;
            return false;
        };
        EXPECT_TRUE(darkIn(0, lh)) << "first line, alignment " << static_cast<int>(v);
        EXPECT_TRUE(darkIn(lh + 2, 2 * lh + 2)) << "second line, alignment " << static_cast<int>(v);
    }
}
}  // namespace text_output_test
