// Palettes, colour lookups, ditherers and the octree quantizer, over rows kept in memory.
#include <gtest/gtest.h>

#include <array>

#include "image/color_reduction.h"

namespace color_reduction_test {

using namespace image;

namespace {

TRgbBuffer Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    TRgbBuffer buf(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) buf.SetPixel(x, y, r, g, b);
    return buf;
}

std::vector<uint8_t> Reduce(TRgbSource& src, TColorReduction method, TDitherMode kernel,
                            TPalette* paletteOut = nullptr, const TPalette& given = {}) {
    TPalette palette;
    std::vector<uint8_t> idx;
    EXPECT_TRUE(ReduceColors(src, method, kernel, given, 8, palette, idx));
    if (paletteOut) *paletteOut = palette;
    return idx;
}

// A source that repeats one row: large pictures without the memory.
class RepeatedRow : public TRgbSource {
public:
    RepeatedRow(int w, int h, uint8_t r, uint8_t g, uint8_t b) : w_(w), h_(h), row_(size_t(w) * 3) {
        for (int x = 0; x < w; ++x) {
            row_[size_t(x) * 3] = b;
            row_[size_t(x) * 3 + 1] = g;
            row_[size_t(x) * 3 + 2] = r;
        }
    }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    const uint8_t* Row(int) override { return row_.data(); }

private:
    int w_, h_;
    std::vector<uint8_t> row_;
};

}  // namespace

TEST(ColorLookup, WebCubeLevels) {
    TNetscapeColorLookup web;
    const std::pair<int, int> levels[] = {{0, 0},   {23, 0},  {47, 0},  {48, 1},  {98, 1},
                                          {99, 2},  {149, 2}, {150, 3}, {200, 3}, {201, 4},
                                          {251, 4}, {252, 5}, {255, 5}};
    for (auto [component, level] : levels) {
        uint8_t r, g, b;
        const int idx = web.Lookup(uint8_t(component), 0, 0, r, g, b);
        EXPECT_EQ(idx, level * 36) << component;
        EXPECT_EQ(r, level * 51);
    }
    uint8_t r, g, b;
    EXPECT_EQ(web.Lookup(255, 0, 0, r, g, b), 180);
    EXPECT_EQ(web.Lookup(0, 255, 255, r, g, b), 35);
    EXPECT_EQ(CreateWebPalette().Entries()[180], (TPaletteEntry{255, 0, 0, 0}));
}

TEST(ColorLookup, MonochromeAndGreyThresholds) {
    TMonochromeLookup mono;
    uint8_t r, g, b;
    EXPECT_EQ(mono.Lookup(127, 127, 127, r, g, b), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(mono.Lookup(128, 127, 127, r, g, b), 1);
    EXPECT_EQ(b, 255);
    TGrayScaleLookup grey;
    EXPECT_EQ(grey.Lookup(255, 255, 255, r, g, b), 255);
    EXPECT_EQ(grey.Lookup(255, 0, 0, r, g, b), 76);  // 77 x 255 >> 8
    EXPECT_EQ(grey.Lookup(0, 0, 255, r, g, b), 28);
    EXPECT_EQ(g, 28);
}

TEST(ColorLookup, FastLookupFindsNearestAndCachesPerColourClass) {
    TPalette pal;
    pal.Entries() = {{0, 0, 0, 0}, {16, 0, 0, 0}, {200, 100, 50, 0}, {200, 100, 50, 0}};
    {
        TFastColorLookup fast(pal);
        EXPECT_EQ(fast.Colors, 4);
        uint8_t r, g, b;
        EXPECT_EQ(fast.Lookup(200, 100, 50, r, g, b), 2);  // duplicates: the lowest index
        EXPECT_EQ(fast.Lookup(190, 90, 60, r, g, b), 2);
        EXPECT_EQ(r, 200);
        EXPECT_EQ(fast.Lookup(8, 0, 0, r, g, b), 0);  // a tie goes to the lower index
    }
    {
        // The first colour asked in a 15-bit class decides for the whole class.
        TFastColorLookup fast(pal);
        uint8_t r, g, b;
        EXPECT_EQ(fast.Lookup(15, 0, 0, r, g, b), 1);
        EXPECT_EQ(fast.Lookup(8, 0, 0, r, g, b), 1);
    }
}

TEST(ColorReduction, RedUnderTheWebCubeIsIndex180) {
    TRgbBuffer red = Solid(7, 5, 255, 0, 0);
    const auto idx = Reduce(red, TColorReduction::rdWebCube, TDitherMode::dkNearest);
    EXPECT_EQ(idx, std::vector<uint8_t>(35, 180));
}

TEST(ColorReduction, ExactColoursProduceNoErrorInAnyDitherer) {
    for (int k = 0; k <= 6; ++k) {
        TRgbBuffer buf = Solid(13, 4, 51, 102, 153);
        EXPECT_EQ(Reduce(buf, TColorReduction::rdWebCube, TDitherMode(k)),
                  std::vector<uint8_t>(52, 36 + 12 + 3))
            << "kernel " << k;
    }
}

TEST(ColorReduction, FloydSteinbergCarriesSevenSixteenthsToTheNextPixel) {
    // Red 30 under the web cube: 30 (level 0, error 30), then 30 + (7 x 30 + 8) div 16 = 43
    // (level 0, error 43), then 30 + (7 x 43 + 8) div 16 = 49, which rounds up to level 1.
    TRgbBuffer buf = Solid(3, 1, 30, 0, 0);
    EXPECT_EQ(Reduce(buf, TColorReduction::rdWebCube, TDitherMode::dkFloydSteinberg),
              (std::vector<uint8_t>{0, 0, 36}));
}

TEST(ColorReduction, ErrorDiffusionKeepsTheAverageBrightness) {
    // A flat grey of 64 in black and white: the nearest colour makes it all black, every
    // ditherer spreads the error so that about a quarter of the pixels turn white.
    for (int k = 0; k <= 6; ++k) {
        TRgbBuffer buf = Solid(64, 64, 64, 64, 64);
        const auto idx = Reduce(buf, TColorReduction::rdMonochrome, TDitherMode(k));
        int white = 0, whiteLeft = 0;
        for (size_t i = 0; i < idx.size(); ++i) {
            white += idx[i];
            if (i % 64 < 32) whiteLeft += idx[i];
        }
        if (k == 0) {
            EXPECT_EQ(white, 0);
        } else {
            // Spread evenly: the same share on the left and the right half.
            EXPECT_NEAR(white / 4096.0, 64.0 / 255, 0.03) << "kernel " << k;
            EXPECT_NEAR(whiteLeft / 2048.0, 64.0 / 255, 0.04) << "kernel " << k;
        }
    }
}

TEST(ColorReduction, WalkIsSerpentine) {
    TNetscapeColorLookup web;
    TDitherEngine engine(4, &web);
    std::vector<int> columns;
    for (int line = 0; line < 3; ++line) {
        while (engine.Column >= 0 && engine.Column < 4) {
            columns.push_back(engine.Column);
            uint8_t r, g, b;
            engine.Dither(0, 0, 0, r, g, b);
        }
        engine.NextLine();
    }
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3}));
}

TEST(ColorReduction, UnknownMethodKernelOrEmptyPaletteGiveNothing) {
    TRgbBuffer buf = Solid(2, 2, 1, 2, 3);
    TPalette pal;
    std::vector<uint8_t> idx;
    EXPECT_FALSE(ReduceColors(buf, TColorReduction(10), TDitherMode::dkNearest, {}, 8, pal, idx));
    EXPECT_FALSE(ReduceColors(buf, TColorReduction::rdNone, TDitherMode::dkNearest, {}, 8, pal, idx));
    EXPECT_FALSE(ReduceColors(buf, TColorReduction::rdWebCube, TDitherMode(7), {}, 8, pal, idx));
    EXPECT_FALSE(
        ReduceColors(buf, TColorReduction::rdGivenPalette, TDitherMode::dkNearest, {}, 8, pal, idx));
    TPalette given;
    given.Entries() = {{9, 9, 9, 0}, {1, 2, 3, 0}};
    EXPECT_EQ(Reduce(buf, TColorReduction::rdGivenPalette, TDitherMode::dkNearest, &pal, given),
              std::vector<uint8_t>(4, 1));
    EXPECT_EQ(pal, given);
}

TEST(ColorReduction, FixedPalettes) {
    EXPECT_EQ(CreateWebPalette().Count(), 216);
    EXPECT_EQ(CreateGrayPalette256().Entries()[77], (TPaletteEntry{77, 77, 77, PC_NOCOLLAPSE}));
    EXPECT_EQ(CreateGrayPalette4().Entries()[1], (TPaletteEntry{128, 128, 128, PC_NOCOLLAPSE}));
    EXPECT_EQ(CreateMonochromePalette().Count(), 2);
    const TPalette sys = CreateSystemPalette20();
    ASSERT_EQ(sys.Count(), 20);
    EXPECT_EQ(sys.Entries()[7], (TPaletteEntry{192, 192, 192, 0}));
    EXPECT_EQ(sys.Entries()[19], (TPaletteEntry{255, 255, 255, 0}));
    const TPalette half = CreateScreenHalftonePalette();
    ASSERT_EQ(half.Count(), 256);
    EXPECT_EQ(half.Entries()[255], sys.Entries()[19]);
}

TEST(OctreeQuantizer, FewColoursComeOutInTreeOrder) {
    TRgbBuffer buf(3, 2);
    buf.SetPixel(0, 0, 255, 0, 0);
    buf.SetPixel(1, 0, 0, 255, 0);
    buf.SetPixel(2, 0, 0, 0, 255);
    buf.SetPixel(0, 1, 255, 0, 0);
    buf.SetPixel(1, 1, 0, 0, 255);
    buf.SetPixel(2, 1, 0, 255, 0);
    const TPalette pal = CreateOptimizedPalette(buf, 16, 8, false);
    ASSERT_EQ(pal.Count(), 16);
    // Child order at the top: blue (1), green (2), red (4).
    EXPECT_EQ(pal.Entries()[0], (TPaletteEntry{0, 0, 255, 0}));
    EXPECT_EQ(pal.Entries()[1], (TPaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(pal.Entries()[2], (TPaletteEntry{255, 0, 0, 0}));
    for (int i = 3; i < 16; ++i) EXPECT_EQ(pal.Entries()[i], TPaletteEntry{});
}

TEST(OctreeQuantizer, FoldsTheNewestOfTheDeepestNodesIntoTheAverage) {
    struct Row {
        int maxColors;
        std::vector<std::array<uint8_t, 3>> pixels;
        std::vector<TPaletteEntry> leaves;
    } rows[] = {
        {2, {{0, 0, 0}, {0, 0, 2}, {255, 255, 255}}, {{0, 0, 1, 0}, {255, 255, 255, 0}}},
        // The pair seen last shares the newest node of the deepest level: it is folded first,
        // and the first pair stays apart.
        {3, {{0, 0, 0}, {0, 0, 1}, {255, 255, 254}, {255, 255, 255}},
         {{0, 0, 0, 0}, {0, 0, 1, 0}, {255, 255, 254, 0}}},
    };
    for (const Row& r : rows) {
        TColorQuantizer q(r.maxColors, 8);
        TRgbBuffer buf(int(r.pixels.size()), 1);
        for (size_t x = 0; x < r.pixels.size(); ++x)
            buf.SetPixel(int(x), 0, r.pixels[x][0], r.pixels[x][1], r.pixels[x][2]);
        q.ScanBitmap(buf);
        EXPECT_EQ(q.LeafCount(), r.maxColors);
        std::vector<TPaletteEntry> leaves;
        q.ListLeafColors(leaves);
        EXPECT_EQ(leaves, r.leaves) << r.maxColors;
    }
}

TEST(OctreeQuantizer, ManyColoursStayWithinTheLimit) {
    TRgbBuffer buf(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) buf.SetPixel(x, y, uint8_t(x * 4), uint8_t(y * 4), uint8_t(x ^ y));
    // Folding a node may drop several leaves at once, so the count can end a little below.
    for (int colors : {16, 255, 256}) {
        TColorQuantizer q(colors, 8);
        q.ScanBitmap(buf);
        EXPECT_LE(q.LeafCount(), colors);
        EXPECT_GE(q.LeafCount(), colors - 8);
        std::vector<TPaletteEntry> leaves;
        q.ListLeafColors(leaves);
        EXPECT_EQ(int(leaves.size()), q.LeafCount());
    }
}

TEST(OctreeQuantizer, SumsDoNotOverflowOnLargePictures) {
    // 9 million white pixels add up to more than 2^31 per channel.
    RepeatedRow white(3000, 3000, 255, 255, 255);
    const TPalette pal = CreateOptimizedPalette(white, 2, 8, false);
    EXPECT_EQ(pal.Entries()[0], (TPaletteEntry{255, 255, 255, 0}));
}

TEST(OctreeQuantizer, SystemColoursFrameTheQuantizedOnes) {
    TRgbBuffer buf = Solid(4, 4, 10, 20, 30);
    const TPalette pal = CreateOptimizedPalette(buf, 256, 8, true);
    const TPalette sys = CreateSystemPalette20();
    ASSERT_EQ(pal.Count(), 256);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pal.Entries()[i], sys.Entries()[i]);
        EXPECT_EQ(pal.Entries()[246 + i], sys.Entries()[10 + i]);
    }
    EXPECT_EQ(pal.Entries()[10], (TPaletteEntry{10, 20, 30, 0}));
    EXPECT_EQ(pal.Entries()[11], TPaletteEntry{});
    // Reducing with that palette maps the colour to its quantized entry.
    std::vector<uint8_t> idx;
    TPalette used;
    ASSERT_TRUE(ReduceColors(buf, TColorReduction::rdQuantizeSystem, TDitherMode::dkFloydSteinberg,
                             {}, 8, used, idx));
    EXPECT_EQ(idx, std::vector<uint8_t>(16, 10));
}
}  // namespace color_reduction_test
