// Scan-line access to bitmaps and the colour reduction of whole bitmaps.
#include <gtest/gtest.h>

#include "image/scan_lines.h"

namespace scan_lines_test {

using namespace image;
using fw::TBitmap;
using fw::TPixelFormat;

namespace {

void Fill24(TBitmap& bmp, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = 0; y < bmp.Height(); ++y) {
        uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            row[x * 3] = b;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = r;
        }
    }
}

template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const fw::Exception& e) {
        return e.Message;
    }
    return "";
}

}  // namespace

TEST(ScanLines, RowsArePaddedTo32Bits) {
    struct Case {
        int width, bits;
        int64_t bytes;
    } cases[] = {{3, 8, 4}, {3, 24, 12}, {1, 1, 4}, {33, 1, 8}, {4, 8, 4}, {5, 24, 16}, {0, 8, 0}};
    for (const Case& c : cases) EXPECT_EQ(RowBytes(c.width, c.bits), c.bytes) << c.width << "/" << c.bits;
}

TEST(ScanLines, WriterStoresRowsBottomUpAndHandsThemToTheBitmap) {
    TBitmap bmp;
    TPalette pal;
    for (int i = 0; i < 10; ++i) pal.Entries().push_back({uint8_t(i * 20), 0, 0, 0});
    {
        TDIBWriter w(&bmp, pal, 10, 3, TPixelFormat::pf8bit);
        uint8_t* first = w.RowPointer(0);
        uint8_t* last = w.RowPointer(9);
        EXPECT_EQ(first - last, 9 * 4);  // row 0 is the last row of the block
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 3; ++x) w.RowPointer(y)[x] = uint8_t((y + x) % 10);
    }
    ASSERT_EQ(bmp.Width(), 3);
    ASSERT_EQ(bmp.Height(), 10);
    EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(bmp.ScanLine(0)[0], 0);
    EXPECT_EQ(bmp.ScanLine(7)[2], 9);
    EXPECT_EQ(bmp.Palette().Entry(9), (TPaletteEntry{180, 0, 0, 0}));
}

TEST(ScanLines, WriterWithoutPaletteGivesABlackColourTable) {
    TBitmap bmp;
    {
        TDIBWriter w(&bmp, TPalette(), 2, 2, TPixelFormat::pf8bit);
        w.RowPointer(0)[0] = 5;
    }
    ASSERT_EQ(bmp.PixelFormat(), TPixelFormat::pf8bit);
    for (const TPaletteEntry& e : bmp.Palette().Entries()) {
        EXPECT_EQ(e.peRed, 0);
        EXPECT_EQ(e.peGreen, 0);
        EXPECT_EQ(e.peBlue, 0);
    }
}

TEST(ScanLines, TwentyFourBitWriterKeepsColours) {
    TBitmap bmp;
    {
        TDIBWriter w(&bmp, TPalette(), 2, 3, TPixelFormat::pf24bit);
        uint8_t* row = w.RowPointer(1);
        row[6] = 10;  // blue, green, red of pixel 2
        row[7] = 20;
        row[8] = 30;
    }
    EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bmp.PixelColor(2, 1), fw::TColor(30 | 20 << 8 | 10 << 16));
}

TEST(ScanLines, WriterRefusesWhatItCannotBuild) {
    TBitmap bmp;
    EXPECT_EQ(ErrorOf([&] { TDIBWriter w(&bmp, TPalette(), 2, 2, TPixelFormat::pf4bit); }),
              "Unsupported PixelFormat");
    EXPECT_EQ(ErrorOf([&] { TDIBWriter w(&bmp, TPalette(), 0, 2, TPixelFormat::pf8bit); }),
              "Invalid image dimensions");
    EXPECT_EQ(ErrorOf([&] {
                  TDIBWriter w(&bmp, TPalette(), 10, 2, TPixelFormat::pf8bit);
                  w.RowPointer(10);
              }),
              "Scan line index out of range");
}

TEST(ScanLines, ReaderConvertsTheBitmapItReads) {
    TBitmap bmp(4, 2, TPixelFormat::pf32bit);
    TDIBReader r(&bmp, TPixelFormat::pf24bit);
    EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(r.RowPointer(1), bmp.ScanLine(1));
}

TEST(ReduceBitmap, RedUnderTheWebCubeWithoutTouchingTheCaller) {
    TBitmap red(9, 4, TPixelFormat::pf32bit);
    for (int y = 0; y < 4; ++y) {
        uint8_t* row = red.ScanLine(y);
        for (int x = 0; x < 9; ++x) {
            row[x * 4] = 0;
            row[x * 4 + 1] = 0;
            row[x * 4 + 2] = 255;
        }
    }
    auto out = ReduceBitmapColors(red, TColorReduction::rdWebCube, TDitherMode::dkNearest, {}, 8);
    ASSERT_EQ(out->Width(), 9);
    EXPECT_EQ(out->PixelFormat(), TPixelFormat::pf8bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(out->ScanLine(y)[x], 180);
    // The colour table always has 256 entries; the cube fills the first 216.
    ASSERT_EQ(out->Palette().Count(), 256);
    EXPECT_EQ(out->Palette().Entry(180), (TPaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(out->Palette().Entry(215), (TPaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(red.PixelFormat(), TPixelFormat::pf32bit);  // the caller's bitmap is unchanged
}

TEST(ReduceBitmap, MethodsGiveTheirPalettesAndRdNoneACopy) {
    TBitmap src(16, 8, TPixelFormat::pf24bit);
    Fill24(src, 10, 200, 30);
    auto copy = ReduceBitmapColors(src, TColorReduction::rdNone, TDitherMode::dkNearest, {}, 8);
    EXPECT_EQ(copy->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(copy->PixelColor(3, 3), src.PixelColor(3, 3));

    const std::pair<TColorReduction, int> sizes[] = {
        {TColorReduction::rdSystem20, 20},    {TColorReduction::rdHalftone, 256},
        {TColorReduction::rdSystemGray4, 4},  {TColorReduction::rdMonochrome, 2},
        {TColorReduction::rdGrayScale, 256},  {TColorReduction::rdQuantize, 16},
        {TColorReduction::rdQuantizeSystem, 256}};
    for (auto [method, count] : sizes) {
        auto out = ReduceBitmapColors(src, method, TDitherMode::dkFloydSteinberg, {}, 4);
        ASSERT_EQ(out->PixelFormat(), TPixelFormat::pf8bit) << int(method);
        EXPECT_GE(out->Palette().Count(), std::min(count, 256)) << int(method);
    }
    auto quantized = ReduceBitmapColors(src, TColorReduction::rdQuantize, TDitherMode::dkNearest, {}, 4);
    EXPECT_EQ(quantized->PixelColor(5, 5), src.PixelColor(5, 5));

    auto none = ReduceBitmapColors(src, TColorReduction(11), TDitherMode::dkNearest, {}, 8);
    EXPECT_TRUE(none->Empty());
}
}  // namespace scan_lines_test
