// Frames on screen and back: rendering with masks, masked, stretched and tiled drawing, frames
// made from bitmaps and recorded drawings, and the picture's palette, copy and clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/icon.h"
#include "framework/graphics/metafile.h"
#include "framework/widgets/clipboard.h"
#include "gif_test_util.h"
#include "image/color_reduction.h"
#include "image/gif_picture.h"
#include "support/icon_file.h"

namespace gif_render_test {

using namespace image;
using namespace giftest;

namespace {

constexpr fw::TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

// A picture of w x h with the global colours red, green, blue and one frame of fw x fh at
// (left, top) filled with index `fill`.
TGifSubImage* AddFrame(TGifPicture& gif, int left, int top, int fw, int fh, int fill) {
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(left, top, fw, fh);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) f->PixelAt(x, y) = uint8_t(fill);
    return f;
}

void MakeScreen(TGifPicture& gif, int w, int h) {
    gif.GlobalColorMap().Add(kRed);
    gif.GlobalColorMap().Add(kGreen);
    gif.GlobalColorMap().Add(kBlue);
    gif.SetWidth(w);
    gif.SetHeight(h);
}

void MakeTransparent(TGifSubImage* f, int index) {
    auto gce = std::make_unique<TGifGraphicControlExtension>(f);
    gce->SetTransparentColorIndex(index);
    gce->SetTransparentFlag(true);
    f->AddExtension(std::move(gce));
}

fw::TBitmap Canvas(int w, int h, fw::TColor color) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf32bit);
    b.Canvas().Brush().SetColor(color);
    b.Canvas().FillRect(fw::TRect(0, 0, w, h));
    return b;
}

// The bounding box of the pixels that are not `background`.
fw::TRect Painted(const fw::TBitmap& b, fw::TColor background) {
    fw::TRect r(b.Width(), b.Height(), 0, 0);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelColor(x, y) != background) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

}  // namespace

TEST(GifFrameRender, MaskHoldsExactlyTheTransparentPixels) {
    TGifPicture gif;
    MakeScreen(gif, 16, 16);
    TGifSubImage* all = AddFrame(gif, 0, 0, 16, 16, 2);
    MakeTransparent(all, 2);
    ASSERT_NE(all->GetBitmap(), nullptr);
    ASSERT_TRUE(all->HasMask());
    const fw::TBitmap* m = all->Mask();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(m->PixelColor(x, y), fw::clWhite) << x << "," << y;

    TGifPicture plain;
    MakeScreen(plain, 16, 16);
    TGifSubImage* none = AddFrame(plain, 0, 0, 16, 16, 1);
    MakeTransparent(none, 2);  // transparent index 2, but no pixel uses it
    ASSERT_NE(none->GetBitmap(), nullptr);
    EXPECT_FALSE(none->HasMask());
    EXPECT_EQ(none->GetBitmap()->PixelFormat(), fw::TPixelFormat::pf8bit);
    EXPECT_EQ(none->GetBitmap()->PixelColor(3, 3), kGreen);
}

// Rendering reports its start, every 32nd row and its end with the frame as sender; a silent
// abort raised by the progress handler leaves the frame without bitmap and raises nothing.
TEST(GifFrameRender, RenderingReportsItsRowsAndASilentAbortLeavesNoBitmap) {
    TGifPicture gif;
    MakeScreen(gif, 3, 64);
    TGifSubImage* f = AddFrame(gif, 0, 0, 3, 64, 1);
    std::vector<std::string> events;
    gif.OnProgress = [&](fw::TPersistent* sender, TProgressStage st, uint8_t pct, bool, const std::string& m) {
        EXPECT_EQ(sender, f);
        events.push_back(std::to_string(int(st)) + "/" + std::to_string(pct) + " " + m);
    };
    ASSERT_NE(f->GetBitmap(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"0/0 Rendering...", "1/0 Rendering...", "1/50 Rendering...",
                                                "2/100 Rendering..."}));
    f->FreeBitmap();
    events.clear();
    gif.OnProgress = [&](fw::TPersistent*, TProgressStage st, uint8_t pct, bool, const std::string&) {
        events.push_back(std::to_string(int(st)) + "/" + std::to_string(pct));
        if (st == TProgressStage::psRunning) throw fw::EAbort("");
    };
    fw::TBitmap sentinel;
    fw::TBitmap* b = &sentinel;
    EXPECT_NO_THROW(b = f->GetBitmap());
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"0/0", "1/0", "2/0"}));
}

TEST(GifFrameRender, IndexesOutsideTheTableRenderBlack) {
    // The rendered bitmap's colour table has 256 entries; those past the frame's colours are
    // black, and the indexes are copied as they are.
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    MakeScreen(gif, 4, 1);
    TGifSubImage* f = AddFrame(gif, 0, 0, 4, 1, 0);
    f->PixelAt(1, 0) = 1;
    f->PixelAt(2, 0) = 200;
    f->PixelAt(3, 0) = 255;
    fw::TBitmap* b = f->GetBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PixelColor(0, 0), kRed);
    EXPECT_EQ(b->PixelColor(1, 0), kGreen);
    EXPECT_EQ(b->PixelColor(2, 0), fw::clBlack);
    EXPECT_EQ(b->PixelColor(3, 0), fw::clBlack);
    EXPECT_TRUE(w.List.empty());
}

TEST(GifFrameRender, ScaleRectMapsTheFramesPlaceOntoTheRectangle) {
    TGifPicture gif;
    MakeScreen(gif, 20, 20);
    TGifSubImage* f = AddFrame(gif, 10, 10, 10, 10, 0);
    EXPECT_EQ(f->ScaleRect(fw::TRect(0, 0, 40, 40)), fw::TRect(20, 20, 40, 40));
    EXPECT_EQ(f->ScaleRect(fw::TRect(100, 100, 120, 110)), fw::TRect(110, 105, 120, 110));
    fw::TBitmap canvas = Canvas(40, 40, kGrey);
    f->Draw(canvas.Canvas(), fw::TRect(0, 0, 40, 40), false, false);
    EXPECT_EQ(Painted(canvas, kGrey), fw::TRect(20, 20, 40, 40));
    EXPECT_EQ(canvas.PixelColor(25, 35), kRed);
}

TEST(GifFrameRender, TilingRepeatsTheFrameOverTheRectangle) {
    TGifPicture gif;
    MakeScreen(gif, 20, 20);
    TGifSubImage* f = AddFrame(gif, 0, 0, 20, 20, 1);
    f->PixelAt(0, 0) = 2;  // a blue corner marks each tile
    const std::vector<fw::TRect> tiles = f->TileRects(fw::TRect(0, 0, 50, 30));
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[2], fw::TRect(40, 0, 60, 20));
    EXPECT_EQ(tiles[5], fw::TRect(40, 20, 60, 40));
    fw::TBitmap canvas = Canvas(50, 30, kGrey);
    f->Draw(canvas.Canvas(), fw::TRect(0, 0, 50, 30), true, false);
    for (int ty : {0, 20})
        for (int tx : {0, 20, 40}) {
            EXPECT_EQ(canvas.PixelColor(tx, ty), kBlue) << tx << "," << ty;
            EXPECT_EQ(canvas.PixelColor(tx + 1, ty), kGreen) << tx << "," << ty;
        }
    // A frame at (5, 5) of a 20 x 20 picture: tiles start while the frame starts inside.
    TGifPicture small;
    MakeScreen(small, 20, 20);
    TGifSubImage* g = AddFrame(small, 5, 5, 4, 4, 0);
    EXPECT_EQ(g->TileRects(fw::TRect(0, 0, 26, 26)).size(), 4u);
    EXPECT_EQ(g->TileRects(fw::TRect(0, 0, 25, 25)).size(), 1u);
}

TEST(GifFrameRender, TransparentDrawingLeavesTheMaskedPixelsAlone) {
    TGifPicture gif;
    MakeScreen(gif, 4, 4);
    TGifSubImage* f = AddFrame(gif, 0, 0, 4, 4, 0);
    f->PixelAt(1, 1) = 1;
    f->PixelAt(2, 2) = 2;
    MakeTransparent(f, 0);
    for (bool tile : {false, true}) {
        fw::TBitmap canvas = Canvas(8, 8, kGrey);
        f->Draw(canvas.Canvas(), fw::TRect(0, 0, 8, 8), tile, true);
        if (tile) {
            EXPECT_EQ(canvas.PixelColor(1, 1), kGreen);
            EXPECT_EQ(canvas.PixelColor(6, 6), kBlue);
            EXPECT_EQ(canvas.PixelColor(0, 0), kGrey);
        } else {
            // Stretched twice: every source pixel covers 2 x 2.
            EXPECT_EQ(canvas.PixelColor(2, 3), kGreen);
            EXPECT_EQ(canvas.PixelColor(5, 4), kBlue);
            EXPECT_EQ(canvas.PixelColor(0, 0), kGrey);
            EXPECT_EQ(Painted(canvas, kGrey), fw::TRect(2, 2, 6, 6));
        }
    }
    // Without transparency the transparent index paints its colour.
    fw::TBitmap opaque = Canvas(4, 4, kGrey);
    f->Draw(opaque.Canvas(), fw::TRect(0, 0, 4, 4), false, false);
    EXPECT_EQ(opaque.PixelColor(0, 0), kRed);
}

TEST(GifFrameRender, WebPaletteRendersThroughTheCubeAndKeepsTheMask) {
    PaletteDisplay = true;
    TGifPicture gif;
    MakeScreen(gif, 6, 2);
    gif.GlobalColorMap().Add(0x336699);
    TGifSubImage* f = AddFrame(gif, 0, 0, 6, 2, 3);
    f->PixelAt(0, 0) = 0;
    f->PixelAt(5, 1) = 2;
    MakeTransparent(f, 2);
    ASSERT_TRUE(gif.UsesWebPalette());
    fw::TBitmap* b = f->GetBitmap();
    PaletteDisplay = false;
    ASSERT_NE(b, nullptr);
    // The cube fills the first 216 of the DIB's 256 table entries.
    ASSERT_EQ(b->Palette().Count(), 256);
    const TPalette cube = CreateWebPalette();
    for (int i = 0; i < 216; ++i) {
        EXPECT_EQ(b->Palette().Entry(i).peRed, cube.Entry(i).peRed);
        EXPECT_EQ(b->Palette().Entry(i).peBlue, cube.Entry(i).peBlue);
    }
    EXPECT_EQ(b->PixelColor(0, 0), kRed);  // on the cube already: no dithering error
    EXPECT_EQ(b->PixelColor(2, 0), fw::TColor(0x336699));
    ASSERT_TRUE(f->HasMask());
    EXPECT_EQ(f->Mask()->PixelColor(5, 1), fw::clWhite);
    EXPECT_EQ(f->Mask()->PixelColor(4, 1), fw::clBlack);
}

// Under the mask, a transparent pixel rendered through the cube holds its own colour's cube
// entry: a drawing without transparency shows that colour.
TEST(GifFrameRender, TransparentPixelsThroughTheCubeKeepTheirOwnColour) {
    const struct {
        const char* name;
        fw::TColor color;
    } rows[] = {
        {"white, the cube's last entry", 0xFFFFFF},
        {"black, its first", 0x000000},
        {"(51, 102, 153)", 0x996633},
        {"red", kRed},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PaletteDisplay = true;
        TGifPicture gif;
        MakeScreen(gif, 2, 1);
        gif.GlobalColorMap().Add(r.color);
        TGifSubImage* f = AddFrame(gif, 0, 0, 2, 1, 3);
        f->PixelAt(1, 0) = 1;
        MakeTransparent(f, 3);
        ASSERT_TRUE(gif.UsesWebPalette());
        fw::TBitmap* b = f->GetBitmap();
        PaletteDisplay = false;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->PixelColor(0, 0), r.color);
        EXPECT_EQ(b->PixelColor(1, 0), kGreen);
        ASSERT_TRUE(f->HasMask());
        EXPECT_EQ(f->Mask()->PixelColor(0, 0), fw::clWhite);
        EXPECT_EQ(f->Mask()->PixelColor(1, 0), fw::clBlack);
    }
}

TEST(GifFrameConvert, EightBitBitmapsKeepIndexesAndPalette) {
    fw::TBitmap src(3, 2, fw::TPixelFormat::pf8bit);
    src.SetPalette(fw::TPalette({{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}));
    const uint8_t rows[2][3] = {{2, 1, 0}, {0, 0, 1}};
    for (int y = 0; y < 2; ++y) std::copy_n(rows[y], 3, src.ScanLine(y));
    TGifPicture gif;
    TGifSubImage* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->Assign(src);
    ASSERT_EQ(f->Width(), 3);
    EXPECT_EQ(gif.Width(), 3);
    EXPECT_EQ(f->PixelAt(0, 0), 2);
    EXPECT_EQ(f->PixelAt(1, 0), 1);
    EXPECT_EQ(f->PixelAt(2, 1), 1);
    EXPECT_EQ(f->PixelAt(0, 1), 0);
    ASSERT_EQ(f->ColorMap().Count(), 3);
    EXPECT_EQ(f->ColorMap().Entry(2), (TGifColor{70, 80, 90}));
}

// The colour table a frame takes from a bitmap: a caller's 8-bit bitmap keeps its whole
// palette, used or not; a bitmap the frame reduces itself keeps only the entries up to the
// highest index its pixels use (the reduction's table is padded to 256 entries).
TEST(GifFrameConvert, OnlyTheFramesOwnReductionLosesItsUnusedEntries) {
    struct Row {
        const char* name;
        fw::TPixelFormat format;
        int paletteEntries;  // the caller's palette (8-bit rows)
        TColorReduction method;
        fw::TColor fill;  // the colour of the true-colour rows
        int expected;
    };
    const Row rows[] = {
        {"8-bit, 16 entries, pixels 0 and 1", fw::TPixelFormat::pf8bit, 16, TColorReduction::rdWebCube, 0, 16},
        {"8-bit, 256 entries, pixels 0 and 1", fw::TPixelFormat::pf8bit, 256, TColorReduction::rdWebCube, 0, 256},
        {"red through the web cube (index 180)", fw::TPixelFormat::pf24bit, 0, TColorReduction::rdWebCube, kRed,
         181},
        {"grey 10 through the grey scale", fw::TPixelFormat::pf24bit, 0, TColorReduction::rdGrayScale,
         0x0A0A0A, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fw::TBitmap src(4, 40, r.format);
        if (r.format == fw::TPixelFormat::pf8bit) {
            std::vector<fw::TPaletteEntry> pal;
            for (int i = 0; i < r.paletteEntries; ++i)
                pal.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
            src.SetPalette(fw::TPalette(pal));
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 4; ++x) src.ScanLine(y)[x] = uint8_t((x + y) % 2);
        } else {
            src.Canvas().Brush().SetColor(r.fill);
            src.Canvas().FillRect(fw::TRect(0, 0, 4, 40));
        }
        TGifPicture gif;
        gif.ReductionMethod = r.method;
        gif.AddFrame(src);
        TGifSubImage* f = gif.Frames()[0];
        ASSERT_EQ(f->ColorMap().Count(), r.expected);
        if (r.format == fw::TPixelFormat::pf8bit) {
            EXPECT_EQ(f->PixelAt(0, 0), 0);
            EXPECT_EQ(f->PixelAt(1, 0), 1);
            EXPECT_EQ(f->ColorMap().Entry(r.expected - 1),
                      (TGifColor{uint8_t(r.expected - 1), uint8_t(256 - r.expected), uint8_t((r.expected - 1) * 7)}));
        } else {
            EXPECT_EQ(f->PixelAt(3, 39), r.expected - 1);
        }
    }
}

TEST(GifFrameConvert, TrueColourBitmapsAreReducedAsThePictureSays) {
    fw::TBitmap src(40, 20, fw::TPixelFormat::pf24bit);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = src.ScanLine(y) + x * 3;
            p[0] = uint8_t(x * 6);
            p[1] = uint8_t(y * 12);
            p[2] = uint8_t(x * 3 + y);
        }
    TGifPicture web;
    web.AddFrame(src);
    TGifSubImage* f = web.Frames()[0];
    EXPECT_LE(f->ColorMap().Count(), 216);
    EXPECT_GT(f->ColorMap().Count(), 8);

    // rdNone keeps the true colours: up to 256 of them, then the table overflows.
    TGifPicture exact;
    exact.ReductionMethod = TColorReduction::rdNone;
    fw::TBitmap few(3, 1, fw::TPixelFormat::pf24bit);
    few.ScanLine(0)[0] = 1, few.ScanLine(0)[1] = 2, few.ScanLine(0)[2] = 3;
    exact.AddFrame(few);
    ASSERT_EQ(exact.Frames().Count(), 1);
    EXPECT_EQ(exact.Frames()[0]->ColorMap().Entry(exact.Frames()[0]->PixelAt(0, 0)), (TGifColor{3, 2, 1}));
    TGifPicture overflow;
    overflow.ReductionMethod = TColorReduction::rdNone;
    try {
        overflow.AddFrame(src);
        FAIL() << "no overflow";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color table overflow");
    }
}

TEST(GifFrameConvert, TransparentBitmapsGiveATransparentBlackEntry) {
    fw::TBitmap src(4, 4, fw::TPixelFormat::pf24bit);
    src.Canvas().Brush().SetColor(kGreen);
    src.Canvas().FillRect(fw::TRect(0, 0, 4, 4));
    src.Canvas().Brush().SetColor(kRed);
    src.Canvas().FillRect(fw::TRect(1, 1, 3, 3));
    src.SetTransparent(true);
    src.SetTransparentMode(fw::TTransparentMode::tmFixed);
    src.SetTransparentColor(kGreen);
    TGifPicture gif;
    gif.ReductionMethod = TColorReduction::rdNone;
    gif.AddFrame(src);
    TGifSubImage* f = gif.Frames()[0];
    ASSERT_NE(f->GraphicControlExtension, nullptr);
    EXPECT_TRUE(f->HasTransparency);
    const int t = f->TransparentColorIndex();
    // The used colours sorted by use (green, red), then the appended black.
    ASSERT_EQ(f->ColorMap().Count(), 3);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(f->ColorMap().Entry(0), (TGifColor{0, 255, 0}));
    EXPECT_EQ(f->ColorMap().Entry(t), (TGifColor{0, 0, 0}));
    EXPECT_EQ(f->PixelAt(0, 0), t);
    EXPECT_EQ(f->PixelAt(1, 1), 1);
    fw::TBitmap canvas = Canvas(4, 4, kGrey);
    gif.Draw(canvas.Canvas(), fw::TRect(0, 0, 4, 4));
    EXPECT_EQ(canvas.PixelColor(0, 0), kGrey);
    EXPECT_EQ(canvas.PixelColor(2, 2), kRed);
}

TEST(GifFrameConvert, RecordedDrawingsKeepTheirUntouchedPixelsTransparent) {
    fw::TMetafile mf;
    mf.SetWidth(10);
    mf.SetHeight(10);
    {
        fw::TMetafileCanvas c(mf);
        c.Brush().SetColor(kBlue);
        c.FillRect(fw::TRect(2, 2, 6, 6));
    }
    TGifPicture gif;
    gif.AddFrame(mf);
    TGifSubImage* f = gif.Frames()[0];
    ASSERT_TRUE(f->HasTransparency);
    const int t = f->TransparentColorIndex();
    EXPECT_EQ(f->PixelAt(0, 0), t);
    EXPECT_EQ(f->PixelAt(9, 9), t);
    EXPECT_NE(f->PixelAt(3, 3), t);
    EXPECT_EQ(f->ColorMap().Entry(f->PixelAt(3, 3)), (TGifColor{0, 0, 255}));
}

// A frame made from an icon: the icon's colours, and black appended after the used colours as
// the transparent colour of what the icon leaves out.
TEST(GifFrameConvert, IconsGiveFramesWithTheirTransparency) {
    const std::vector<std::string> rows = {"....", ".rr.", ".rg.", "...."};
    fw::TMemoryStream in(testsupport::IconFile(rows));
    fw::TIcon icon;
    icon.LoadFromStream(in);
    TGifPicture gif;
    gif.ReductionMethod = TColorReduction::rdNone;
    gif.AddFrame(icon);
    ASSERT_EQ(gif.Frames().Count(), 1);
    TGifSubImage* f = gif.Frames()[0];
    ASSERT_NE(f->GraphicControlExtension, nullptr);
    ASSERT_TRUE(f->HasTransparency);
    const int t = f->TransparentColorIndex();
    EXPECT_EQ(t, f->ColorMap().Count() - 1);
    EXPECT_EQ(f->ColorMap().Entry(t), (TGifColor{0, 0, 0}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == '.') {
                EXPECT_EQ(f->PixelAt(x, y), t) << x << "," << y;
            } else {
                EXPECT_EQ(f->ColorMap().Entry(f->PixelAt(x, y)), c == 'r' ? (TGifColor{255, 0, 0}) : (TGifColor{0, 255, 0}))
                    << x << "," << y;
            }
        }
    fw::TBitmap canvas = Canvas(4, 4, kGrey);
    gif.Draw(canvas.Canvas(), fw::TRect(0, 0, 4, 4));
    EXPECT_EQ(canvas.PixelColor(0, 0), kGrey);
    EXPECT_EQ(canvas.PixelColor(1, 1), kRed);
    EXPECT_EQ(canvas.PixelColor(2, 2), kGreen);
}

TEST(GifFrameConvert, CopiedFramesOwnTheirExtensions) {
    TGifPicture gif;
    MakeScreen(gif, 2, 2);
    TGifSubImage* f = AddFrame(gif, 0, 0, 2, 2, 1);
    MakeTransparent(f, 1);
    auto com = std::make_unique<TGifCommentExtension>(f);
    com->Text = {"original"};
    f->AddExtension(std::move(com));
    TGifSubImage copy(&gif);
    copy.Assign(*f);
    ASSERT_EQ(copy.ExtensionCount(), 2);
    EXPECT_NE(copy.GraphicControlExtension, f->GraphicControlExtension);
    EXPECT_TRUE(copy.HasTransparency);
    dynamic_cast<TGifCommentExtension*>(copy.Extension(1))->Text = {"changed"};
    EXPECT_EQ(dynamic_cast<TGifCommentExtension*>(f->Extension(1))->Text,
              std::vector<std::string>{"original"});
}

TEST(GifPictureClass, PaletteComesFromTheTablesOrRaises) {
    TGifPicture gif;
    AddFrame(gif, 0, 0, 2, 2, 0);
    try {
        gif.GetPalette();
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "No global or local color table defined");
    }
    gif.GlobalColorMap().Add(kBlue);
    EXPECT_EQ(gif.GetPalette().Count(), 1);
    EXPECT_EQ(gif.Frames()[0]->GetPalette().Entry(0).peBlue, 255);
}

TEST(GifPictureClass, FirstFrameBitmapOfTheScreenSizeIsTheFramesOwn) {
    TGifPicture gif;
    MakeScreen(gif, 3, 2);
    AddFrame(gif, 0, 0, 3, 2, 2);
    fw::TBitmap* b = gif.GetBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PixelFormat(), fw::TPixelFormat::pf8bit);
    EXPECT_EQ(b->PixelColor(2, 1), kBlue);
    EXPECT_EQ(gif.GetBitmap(), b);
    fw::TBitmap out;
    out.Assign(gif);  // a graphic assigned to a bitmap is drawn
    EXPECT_EQ(out.PixelColor(0, 0), kBlue);
}

TEST(GifPictureClass, AssignCopiesFramesAndFiveSettings) {
    TGifPicture src;
    MakeScreen(src, 4, 4);
    AddFrame(src, 0, 0, 4, 4, 1);
    AddFrame(src, 1, 1, 2, 2, 2);
    src.PaintOptions = {poTile, poTransparent};
    src.BackdropColor = kGreen;
    src.ReductionMethod = TColorReduction::rdGrayScale;
    src.DitherKernel = TDitherMode::dkBurkes;
    src.PainterPriority = 5;
    src.CodeMethod = TGifCodeMethod::cmRunLength;
    src.PlaybackSpeed = 300;
    std::vector<std::string> stages;
    src.OnProgress = [&](fw::TPersistent*, TProgressStage s, uint8_t pct, bool, const std::string& m) {
        stages.push_back(m + std::to_string(int(s)) + "/" + std::to_string(pct));
    };
    TGifPicture dst;
    dst.QuantizeBits = 4;
    dst.Assign(src);
    EXPECT_EQ(dst.Frames().Count(), 2);
    EXPECT_EQ(dst.PaintOptions, (TGifPaintOptions{poTile, poTransparent}));
    EXPECT_EQ(dst.BackdropColor, kGreen);
    EXPECT_EQ(dst.ReductionMethod, TColorReduction::rdGrayScale);
    EXPECT_EQ(dst.DitherKernel, TDitherMode::dkBurkes);
    EXPECT_EQ(dst.PainterPriority, 5);
    EXPECT_EQ(dst.CodeMethod, TGifCodeMethod::cmLZW);
    EXPECT_EQ(dst.PlaybackSpeed, 100);
    EXPECT_EQ(dst.QuantizeBits, 4);
    EXPECT_FALSE(dst.OnProgress);
    EXPECT_EQ(stages, (std::vector<std::string>{"Copying...0/0", "Copying...1/50", "Copying...1/100",
                                                "Copying...2/100"}));
    EXPECT_EQ(SaveBytes(dst), SaveBytes(src));
    try {
        dst.AddFrame(fw::TPersistent());
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Object type not supported for operation");
    }
}

TEST(GifPictureClass, ClipboardCarriesTheGifAndABitmap) {
    TGifPicture gif;
    MakeScreen(gif, 5, 3);
    AddFrame(gif, 0, 0, 5, 3, 0);
    TGifSubImage* f2 = AddFrame(gif, 1, 1, 2, 1, 2);
    auto gce = std::make_unique<TGifGraphicControlExtension>(f2);
    gce->SetDelayTime(7);
    f2->AddExtension(std::move(gce));
    gif.CopyToClipboard();
    EXPECT_EQ(fw::ClipboardFormatName(CF_GIF()), "GIF Image");
    EXPECT_TRUE(fw::Clipboard().HasFormat(CF_GIF()));
    fw::TBitmap bmp;
    ASSERT_TRUE(fw::Clipboard().GetBitmap(bmp));
    EXPECT_EQ(bmp.Width(), 5);
    EXPECT_EQ(bmp.PixelColor(4, 2), kRed);

    TGifPicture pasted;
    pasted.PasteFromClipboard();
    EXPECT_EQ(SaveBytes(pasted), SaveBytes(gif));

    // The bitmap format alone builds a one-frame picture.
    TGifPicture fromBitmap;
    fromBitmap.LoadFromClipboardFormat(fw::CF_BITMAP, nullptr, TPalette());
    ASSERT_EQ(fromBitmap.Frames().Count(), 1);
    EXPECT_EQ(fromBitmap.Width(), 5);
    try {
        fromBitmap.LoadFromClipboardFormat(fw::CF_TEXT, nullptr, TPalette());
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Unsupported clipboard format");
    }
}
}  // namespace gif_render_test
