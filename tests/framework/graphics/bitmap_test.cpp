// Bitmaps: pixel formats, scan lines, palettes, drawing on indexed bitmaps, BMP files.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture.h"
#include "graphics_test_util.h"
#include "support/temp_folder.h"

// Records the largest single allocation while a load runs, to show that damaged files with
// huge declared sizes are refused before any big buffer is made.
namespace {
std::atomic<bool> g_trackAllocations{false};
std::atomic<size_t> g_largestAllocation{0};
}  // namespace

void* operator new(size_t n) {
    if (g_trackAllocations.load(std::memory_order_relaxed)) {
        size_t prev = g_largestAllocation.load();
        while (n > prev && !g_largestAllocation.compare_exchange_weak(prev, n)) {
        }
    }
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace bitmap_test {

using namespace fw;

namespace {

// Little-endian BMP bytes from their parts, so each test shows the fields it is about.
struct BmpFile {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> masks;    // bit fields after the header
    std::string pixels;

    std::string Bytes() const {
        std::string out;
        auto u16 = [&](uint32_t v) {
            out += static_cast<char>(v & 0xFF);
            out += static_cast<char>((v >> 8) & 0xFF);
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(palette.size() + masks.size());
        out += "BM";
        u32(off + static_cast<uint32_t>(pixels.size()));
        u32(0);
        u32(off);
        u32(40);
        u32(static_cast<uint32_t>(width));
        u32(static_cast<uint32_t>(height));
        u16(1);
        u16(bitCount);
        u32(compression);
        u32(static_cast<uint32_t>(pixels.size()));
        u32(0);
        u32(0);
        u32(clrUsed);
        u32(0);
        for (uint32_t m : masks) u32(m);
        for (uint32_t c : palette) u32(c);
        return out + pixels;
    }
};

std::string Hex(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Palette index of pixel x in a packed row.
int IndexAt(const uint8_t* row, int bits, int x) {
    if (bits == 8) return row[x];
    if (bits == 4) return (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
    return (row[x / 8] >> (7 - (x & 7))) & 1;
}

void SetIndexAt(uint8_t* row, int bits, int x, int v) {
    if (bits == 8) row[x] = static_cast<uint8_t>(v);
    else if (bits == 4) {
        int shift = (x & 1) ? 0 : 4;
        row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0x0F << shift)) | ((v & 0x0F) << shift));
    } else {
        row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(0x80 >> (x & 7))) | ((v & 1) ? (0x80 >> (x & 7)) : 0));
    }
}

TBitmap LoadBytes(const std::string& bytes) {
    TMemoryStream m(bytes);
    TBitmap b;
    b.LoadFromStream(m);
    return b;
}

uint32_t U32At(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
           (uint32_t(uint8_t(s[at + 3])) << 24);
}

}  // namespace

TEST(Bitmap, EveryPixelFormatSurvivesABmpRoundTrip) {
    struct Case {
        TPixelFormat format;
        int bits;
    } cases[] = {{TPixelFormat::pf1bit, 1}, {TPixelFormat::pf4bit, 4}, {TPixelFormat::pf8bit, 8},
                 {TPixelFormat::pf24bit, 24}, {TPixelFormat::pf32bit, 32}};
    const int w = 13, h = 5;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.bits);
        TBitmap b(w, h, k.format);
        if (k.bits <= 8) {
            std::vector<TPaletteEntry> pal;
            for (int i = 0; i < (1 << k.bits); ++i)
                pal.push_back({static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), static_cast<uint8_t>(255 - i), 0});
            b.SetPalette(TPalette(pal));
        }
        for (int y = 0; y < h; ++y) {
            uint8_t* row = b.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (k.bits <= 8) SetIndexAt(row, k.bits, x, (x * 3 + y * 5) % (1 << k.bits));
                else {
                    uint8_t* p = row + (k.bits / 8) * x;
                    p[0] = static_cast<uint8_t>(x * 19);  // blue
                    p[1] = static_cast<uint8_t>(y * 41);  // green
                    p[2] = static_cast<uint8_t>(x + y);   // red
                }
            }
        }
        EXPECT_EQ(b.ScanLineBytes(), ((w * k.bits + 31) / 32) * 4);
        TMemoryStream out;
        b.SaveToStream(out);
        std::string bytes = out.DataString();
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(U32At(bytes, 18), uint32_t(w));
        EXPECT_EQ(U32At(bytes, 22), uint32_t(h));  // bottom-up
        EXPECT_EQ(uint8_t(bytes[28]), k.bits);
        EXPECT_EQ(U32At(bytes, 2), bytes.size());

        TBitmap back = LoadBytes(bytes);
        EXPECT_EQ(back.PixelFormat(), k.format);
        EXPECT_EQ(back.Width(), w);
        EXPECT_EQ(back.Height(), h);
        EXPECT_EQ(back.Palette(), b.Palette());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (k.bits <= 8) {
                    ASSERT_EQ(IndexAt(back.ScanLine(y), k.bits, x), IndexAt(b.ScanLine(y), k.bits, x)) << x << "," << y;
                } else {
                    ASSERT_EQ(std::memcmp(back.ScanLine(y) + (k.bits / 8) * x, b.ScanLine(y) + (k.bits / 8) * x, 3), 0);
                }
                ASSERT_EQ(back.PixelColor(x, y), b.PixelColor(x, y));
            }
        // 24-bit rows are stored blue, green, red
        if (k.bits == 24) {
            EXPECT_EQ(b.PixelColor(1, 2), RGB(3, 82, 19));
        }
    }
}

TEST(Bitmap, TopDownAndBottomUpFilesGiveTheSameRows) {
    BmpFile f;
    f.width = 2;
    f.height = 2;
    f.bitCount = 8;
    f.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    f.pixels = Hex({1, 2, 0, 0, 3, 0, 0, 0});  // first stored row: 1 2; second: 3 0
    TBitmap up = LoadBytes(f.Bytes());
    f.height = -2;
    TBitmap down = LoadBytes(f.Bytes());
    EXPECT_EQ(up.PixelColor(0, 1), clRed);  // the first stored row is the bottom one
    EXPECT_EQ(up.PixelColor(0, 0), clBlue);
    EXPECT_EQ(down.PixelColor(0, 0), clRed);
    EXPECT_EQ(down.PixelColor(1, 0), clLime);
    EXPECT_EQ(down.Height(), 2);
}

TEST(Bitmap, RunLengthEncodedFilesDecode) {
    BmpFile f;
    f.width = 6;
    f.height = 3;
    f.bitCount = 8;
    f.compression = 1;
    for (int i = 0; i < 10; ++i) f.palette.push_back(static_cast<uint32_t>(i * 0x101010));
    f.pixels = Hex({3, 1, 2, 2, 0, 0,            // bottom row: 1 1 1 2 2
                    0, 3, 5, 6, 7, 0, 0, 0,      // absolute run of three, padded
                    0, 2, 2, 0, 1, 9, 0, 1});    // move right two, one 9, end of bitmap
    TBitmap b = LoadBytes(f.Bytes());
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
    const int expected[3][6] = {{0, 0, 9, 0, 0, 0}, {5, 6, 7, 0, 0, 0}, {1, 1, 1, 2, 2, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(b.ScanLine(y)[x], expected[y][x]) << x << "," << y;

    BmpFile g;
    g.width = 8;
    g.height = 1;
    g.bitCount = 4;
    g.compression = 2;
    for (int i = 0; i < 16; ++i) g.palette.push_back(static_cast<uint32_t>(i));
    g.pixels = Hex({5, 0x12, 0, 3, 0x34, 0x50, 0, 1});  // 1 2 1 2 1, then absolute 3 4 5
    TBitmap h = LoadBytes(g.Bytes());
    const int row[8] = {1, 2, 1, 2, 1, 3, 4, 5};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(IndexAt(h.ScanLine(0), 4, x), row[x]) << x;
}

TEST(Bitmap, SixteenAndBitFieldFilesLoadAsDirectColour) {
    BmpFile f;
    f.width = 2;
    f.height = 1;
    f.bitCount = 16;
    f.pixels = Hex({0x00, 0x7C, 0x1F, 0x00});  // 5-5-5: red, blue
    TBitmap b = LoadBytes(f.Bytes());
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(b.PixelColor(0, 0), clRed);
    EXPECT_EQ(b.PixelColor(1, 0), clBlue);

    f.compression = 3;
    f.masks = {0xF800, 0x07E0, 0x001F};  // 5-6-5
    f.pixels = Hex({0xE0, 0x07, 0x00, 0xF8});
    TBitmap c = LoadBytes(f.Bytes());
    EXPECT_EQ(c.PixelColor(0, 0), clLime);
    EXPECT_EQ(c.PixelColor(1, 0), clRed);

    // A mask of all 32 bits: the 70-byte, 1x1 file loads, each channel taking the whole value.
    f.width = 1;
    f.masks = {0xFFFFFFFF, 0xFFFFFFFF, 0};
    f.pixels = Hex({0xFF, 0xFF, 0, 0});  // one row, padded to four bytes
    const std::string bytes = f.Bytes();
    EXPECT_EQ(bytes.size(), 70u);
    TBitmap d = LoadBytes(bytes);
    EXPECT_EQ(d.PixelColor(0, 0), RGB(0, 0, 0));
}

TEST(Bitmap, DamagedFilesAreRefusedWithoutBigAllocations) {
    auto base = [] {
        BmpFile f;
        f.width = 4;
        f.height = 4;
        f.bitCount = 24;
        f.pixels = std::string(48, '\x10');
        return f;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        auto f = base();
        std::string b = f.Bytes();
        b[0] = 'X';
        cases.push_back({"not a bitmap", b});
    }
    {
        auto f = base();
        f.width = 30000;
        f.height = 30000;
        cases.push_back({"huge size, little data", f.Bytes()});
    }
    {
        auto f = base();
        f.width = 100000;
        cases.push_back({"width beyond any bitmap", f.Bytes()});
    }
    {
        auto f = base();
        f.height = 0;
        cases.push_back({"no rows", f.Bytes()});
    }
    {
        auto f = base();
        f.height = INT32_MIN;
        cases.push_back({"most negative height", f.Bytes()});
    }
    {
        auto f = base();
        f.bitCount = 7;
        cases.push_back({"odd bit count", f.Bytes()});
    }
    {
        auto f = base();
        f.bitCount = 8;
        f.clrUsed = 300;
        cases.push_back({"more colours than indexes", f.Bytes()});
    }
    {
        auto f = base();
        f.compression = 1;
        cases.push_back({"run-length 24-bit", f.Bytes()});
    }
    {
        auto f = base();
        std::string b = f.Bytes();
        cases.push_back({"pixel data cut short", b.substr(0, b.size() - 20)});
    }
    {
        BmpFile f;
        f.width = 30000;
        f.height = 30000;
        f.bitCount = 8;
        f.compression = 1;
        f.palette = {0, 0xFFFFFF};
        f.pixels = Hex({0, 1});
        cases.push_back({"run-length bomb", f.Bytes()});
    }
    {
        BmpFile f;
        f.width = 4;
        f.height = 4;
        f.bitCount = 8;
        f.compression = 1;
        f.palette = {0, 0xFFFFFF};
        f.pixels = Hex({4, 1, 0, 0, 4});
        cases.push_back({"run-length data without its end", f.Bytes()});
    }
    {
        auto f = base();
        cases.push_back({"headers only", f.Bytes().substr(0, 30)});
    }
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap b(3, 3, TPixelFormat::pf24bit);
        b.Canvas().SetPixel(1, 1, clRed);
        TMemoryStream m(k.bytes);
        g_largestAllocation = 0;
        g_trackAllocations = true;
        try {
            b.LoadFromStream(m);
            g_trackAllocations = false;
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            g_trackAllocations = false;
            EXPECT_EQ(e.Message, "Bitmap image is not valid");
        }
        EXPECT_LT(g_largestAllocation.load(), size_t(1) << 20);
        EXPECT_EQ(b.Width(), 3);  // the bitmap is as it was
        EXPECT_EQ(b.PixelColor(1, 1), clRed);
    }
}

TEST(Bitmap, DrawingOnAnIndexedBitmapPicksTheNearestPaletteEntry) {
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf8bit);
    b.SetPalette(TPalette({{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 200, 0, 0}, {255, 255, 255, 0}}));
    b.SetSize(4, 2);
    b.Canvas().Brush().SetColor(RGB(250, 10, 10));
    b.Canvas().FillRect(Rect(0, 0, 2, 2));
    b.Canvas().Brush().SetColor(RGB(20, 170, 30));
    b.Canvas().FillRect(Rect(2, 0, 4, 1));
    EXPECT_EQ(b.ScanLine(0)[0], 1);
    EXPECT_EQ(b.ScanLine(0)[2], 2);
    EXPECT_EQ(b.ScanLine(1)[3], 3);  // the white of a new bitmap
    EXPECT_EQ(b.PixelColor(0, 0), RGB(200, 0, 0));  // shows the palette colour once settled

    // Changing the palette keeps the indexes, so the picture shows the new colours.
    b.SetPalette(TPalette({{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 200, 0, 0}, {255, 255, 255, 0}}));
    EXPECT_EQ(b.PixelColor(0, 0), clBlue);
}

TEST(Bitmap, ChangingThePixelFormatConvertsThePixels) {
    TBitmap b(3, 1, TPixelFormat::pf24bit);
    b.Canvas().SetPixel(0, 0, RGB(40, 40, 40));
    b.Canvas().SetPixel(1, 0, RGB(210, 210, 210));
    b.Canvas().SetPixel(2, 0, clRed);
    b.SetPixelFormat(TPixelFormat::pf1bit);
    EXPECT_TRUE(b.Monochrome());
    EXPECT_EQ(b.Palette(), TPalette::Monochrome());
    EXPECT_EQ(b.PixelColor(0, 0), clBlack);
    EXPECT_EQ(b.PixelColor(1, 0), clWhite);
    EXPECT_EQ(b.ScanLine(0)[0] & 0xE0, 0x40);  // bits 0 1 0 from the high bit

    TBitmap c(2, 1, TPixelFormat::pf24bit);
    c.Canvas().SetPixel(0, 0, clRed);
    c.SetPixelFormat(TPixelFormat::pf4bit);
    EXPECT_EQ(c.PixelColor(0, 0), clRed);  // one of the 16 standard colours
    c.SetPixelFormat(TPixelFormat::pf32bit);
    EXPECT_TRUE(c.Palette().Empty());
    EXPECT_EQ(c.PixelColor(0, 0), clRed);
    c.SetPixelFormat(TPixelFormat::pf16bit);  // kept as 24 bits
    EXPECT_EQ(c.PixelFormat(), TPixelFormat::pf24bit);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndFillsWhite) {
    TBitmap b(2, 2, TPixelFormat::pf24bit);
    b.Canvas().SetPixel(1, 1, clRed);
    b.SetSize(4, 3);
    EXPECT_EQ(b.PixelColor(1, 1), clRed);
    EXPECT_EQ(b.PixelColor(3, 2), clWhite);
    b.SetWidth(1);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.PixelColor(1, 1), clNone);
    b.SetHeight(0);
    EXPECT_TRUE(b.Empty());
    EXPECT_THROW(b.SetSize(100000, 2), EInvalidGraphic);
}

TEST(Bitmap, ScanLineOutsideTheRowsRaises) {
    TBitmap b(2, 2, TPixelFormat::pf8bit);
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
    try {
        b.ScanLine(5);
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message, "Scan line index out of range");
    }
}

TEST(Bitmap, WritesThroughScanLineShowOnTheCanvasAndBack) {
    TBitmap b(3, 2, TPixelFormat::pf32bit);
    uint8_t* row = b.ScanLine(1);
    row[4] = 0xFF;  // pixel 1: blue
    row[5] = 0;
    row[6] = 0;
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clBlue);
    b.Canvas().SetPixel(2, 1, clRed);
    EXPECT_EQ(b.ScanLine(1)[8 + 2], 0xFF);
    EXPECT_EQ(b.ScanLine(1)[8 + 0], 0x00);
}

TEST(Bitmap, CopiesAreIndependentAndTransparencyFollows) {
    TBitmap a(2, 2, TPixelFormat::pf24bit);
    a.Canvas().SetPixel(0, 1, clLime);
    a.SetTransparent(true);
    TBitmap b(a);
    b.Canvas().SetPixel(0, 0, clRed);
    EXPECT_EQ(a.PixelColor(0, 0), clWhite);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), clLime);  // bottom-left pixel in the automatic mode
    b.SetTransparentColor(clRed);
    EXPECT_EQ(b.TransparentMode(), TTransparentMode::tmFixed);
    EXPECT_EQ(b.TransparentColor(), clRed);
    TBitmap c;
    c.Assign(b);
    EXPECT_EQ(c.PixelColor(0, 0), clRed);
    EXPECT_EQ(c.TransparentColor(), clRed);
}

TEST(Bitmap, FilesSaveAtomicallyAndLoadThroughPictures) {
    testsupport::TempProgramFolder home;
    TBitmap b(5, 4, TPixelFormat::pf8bit);
    b.Canvas().Brush().SetColor(clBlue);
    b.Canvas().FillRect(Rect(1, 1, 3, 3));
    b.SaveToFile(home.File("pic.bmp"));
    TPicture p;
    p.LoadFromFile(home.File("pic.bmp"));
    ASSERT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 5);
    EXPECT_EQ(p.Bitmap().PixelColor(1, 1), clBlue);
    EXPECT_EQ(p.Bitmap().PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_THROW(p.LoadFromFile(home.File("missing.bmp")), EFOpenError);
    EXPECT_EQ(p.Width(), 5);
}
}  // namespace bitmap_test
