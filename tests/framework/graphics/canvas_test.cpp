// The canvas's drawing rules, checked pixel by pixel on bitmaps.
#include <array>
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QImage>

#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/qt_graphics.h"
#include "graphics_test_util.h"

namespace canvas_test {

using namespace fw;
using gtest_graphics::AllPixels;
using gtest_graphics::InkBounds;
using gtest_graphics::RowPicture;
using gtest_graphics::WhiteBitmap;

namespace {

// A bitmap filled with many different colours, so raster operations show their effect.
TBitmap ColourfulBitmap(int w, int h) {
    TBitmap b(w, h, TPixelFormat::pf32bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Canvas().SetPixel(x, y, RGB(static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53), static_cast<uint8_t>((x ^ y) * 11)));
    return b;
}

}  // namespace

TEST(Canvas, RectangleCoversLeftTopButNotRightBottom) {
    TBitmap b = WhiteBitmap(14, 14);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Rectangle(0, 0, 10, 10);
    EXPECT_EQ(RowPicture(b, 0), "##########....");
    EXPECT_EQ(RowPicture(b, 9), "##########....");
    EXPECT_EQ(RowPicture(b, 10), "..............");
    EXPECT_EQ(b.PixelColor(5, 5), clRed);  // the inside takes the brush
    EXPECT_EQ(b.PixelColor(0, 5), clBlack);
    EXPECT_EQ(b.PixelColor(9, 5), clBlack);
    EXPECT_EQ(b.PixelColor(10, 5), clWhite);
}

TEST(Canvas, RectangleWithoutPenFillsOnePixelLess) {
    // the device fills only up to the pen's inner edge when there is no pen
    TBitmap b = WhiteBitmap(8, 8);
    b.Canvas().Pen().SetStyle(TPenStyle::psClear);
    b.Canvas().Brush().SetColor(clBlack);
    b.Canvas().Rectangle(1, 1, 6, 6);
    EXPECT_EQ(RowPicture(b, 1), ".####...");
    EXPECT_EQ(RowPicture(b, 4), ".####...");
    EXPECT_EQ(RowPicture(b, 5), "........");
}

TEST(Canvas, WidePenRectangleStaysInsideItsBox) {
    TBitmap b = WhiteBitmap(12, 12);
    b.Canvas().Pen().SetWidth(3);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Rectangle(1, 1, 11, 11);
    EXPECT_EQ(RowPicture(b, 0), "............");
    EXPECT_EQ(RowPicture(b, 1), ".##########.");
    EXPECT_EQ(RowPicture(b, 3), ".##########.");
    EXPECT_EQ(RowPicture(b, 4), ".###????###.");
    EXPECT_EQ(RowPicture(b, 11), "............");
}

// A solid brush is filled directly (the inside row by row, the edges as an outline), while a
// bitmap brush goes through the general mask of the whole box. A bitmap of one colour paints
// what the solid brush of that colour paints, so the two must agree pixel for pixel in every
// pen mode, pen, clip and size, on a background where each raster operation shows.
TEST(Canvas, SolidBrushRectangleMatchesTheGeneralPath) {
    struct Box {
        const char* name;
        int32_t x1, y1, x2, y2;
    };
    const Box boxes[] = {
        {"ordinary", 3, 4, 27, 19},   {"reversed corners", 27, 19, 3, 4}, {"two by two", 6, 7, 8, 9},
        {"one wide", 6, 2, 7, 20},    {"one high", 2, 6, 25, 7},          {"empty", 8, 8, 8, 15},
        {"over the edges", -5, -3, 40, 30}, {"two wide", 15, 3, 17, 18},
    };
    enum Clip { NoClip, CutRect, TwoRects, Outside };
    const TColor brushColour = RGB(0x2F, 0x9C, 0xE1);
    TBitmap uniform(8, 8, TPixelFormat::pf32bit);
    uniform.Canvas().Brush().SetColor(brushColour);
    uniform.Canvas().FillRect(Rect(0, 0, 8, 8));

    auto draw = [&](const Box& box, TPenMode mode, TPenStyle style, int width, Clip clip, bool solid) {
        TBitmap b = ColourfulBitmap(32, 24);
        TCanvas& c = b.Canvas();
        switch (clip) {
            case NoClip: break;
            case CutRect: c.SetClipRect(Rect(5, 6, 20, 30)); break;
            case TwoRects:
                c.SetClipRect(Rect(0, 0, 32, 24));
                c.ExcludeClipRect(Rect(8, 0, 14, 24));
                c.ExcludeClipRect(Rect(0, 10, 32, 12));
                break;
            case Outside: c.SetClipRect(Rect(29, 21, 32, 24)); break;
        }
        c.Pen().SetMode(mode);
        c.Pen().SetStyle(style);
        c.Pen().SetWidth(width);
        c.Pen().SetColor(RGB(0x5A, 0xC3, 0x18));
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(brushColour);
        if (!solid) c.Brush().SetBitmap(&uniform);
        c.Rectangle(box.x1, box.y1, box.x2, box.y2);
        return AllPixels(b);
    };
    const TBitmap untouched = ColourfulBitmap(32, 24);
    for (const Box& box : boxes)
        for (TPenMode mode : {TPenMode::pmCopy, TPenMode::pmXor, TPenMode::pmNot, TPenMode::pmMask, TPenMode::pmMergePenNot})
            for (TPenStyle style : {TPenStyle::psSolid, TPenStyle::psInsideFrame, TPenStyle::psClear})
                for (int width : {1, 3})
                    for (Clip clip : {NoClip, CutRect, TwoRects, Outside}) {
                        const auto fast = draw(box, mode, style, width, clip, true);
                        EXPECT_EQ(fast, draw(box, mode, style, width, clip, false))
                            << box.name << " mode " << int(mode) << " style " << int(style) << " width " << width << " clip "
                            << int(clip);
                        // The drawing shows where it can (a check that the comparison sees pixels).
                        const bool shows = clip != Outside && box.x1 != box.x2 && mode != TPenMode::pmNop &&
                                           !(style == TPenStyle::psClear && (std::abs(box.x2 - box.x1) < 2 ||
                                                                             std::abs(box.y2 - box.y1) < 2));
                        if (shows) {
                            EXPECT_NE(fast, AllPixels(untouched)) << box.name;
                        }
                    }
}

// The direct fill by its own rule: a black pen's edges, the brush inside, nothing beyond the
// box or the clip.
TEST(Canvas, SolidBrushRectangleFillsInsideItsEdgesWithinTheClip) {
    TBitmap b = WhiteBitmap(12, 8);
    TCanvas& c = b.Canvas();
    c.SetClipRect(Rect(0, 0, 12, 5));
    c.ExcludeClipRect(Rect(4, 0, 5, 8));
    c.Brush().SetColor(clRed);
    c.Rectangle(1, 1, 9, 7);
    EXPECT_EQ(RowPicture(b, 0), "............");
    EXPECT_EQ(RowPicture(b, 1), ".###.####...");
    EXPECT_EQ(RowPicture(b, 2), ".#??.???#...");
    EXPECT_EQ(RowPicture(b, 4), ".#??.???#...");
    EXPECT_EQ(RowPicture(b, 5), "............");  // clipped away, bottom edge with it
    EXPECT_EQ(b.PixelColor(2, 3), clRed);
    EXPECT_EQ(b.PixelColor(7, 3), clRed);
}

TEST(Canvas, LinesLeaveOutTheirLastPoint) {
    TBitmap b = WhiteBitmap(12, 12);
    TCanvas& c = b.Canvas();
    c.MoveTo(0, 1);
    c.LineTo(10, 1);
    EXPECT_EQ(RowPicture(b, 1), "##########..");
    EXPECT_EQ(c.PenPos(), Point(10, 1));

    // A polyline: every corner is drawn once (as the start of the next segment), the end is not.
    c.Polyline({Point(2, 4), Point(8, 4), Point(8, 9)});
    EXPECT_EQ(RowPicture(b, 4), "..#######...");
    EXPECT_EQ(b.PixelColor(8, 8), clBlack);
    EXPECT_EQ(b.PixelColor(8, 9), clWhite);

    // A diagonal steps one pixel per row and stops before its end.
    c.MoveTo(0, 6);
    c.LineTo(4, 10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.PixelColor(i, 6 + i), clBlack) << i;
    EXPECT_EQ(b.PixelColor(4, 10), clWhite);
}

TEST(Canvas, VeryLongLinesDrawTheirVisiblePart) {
    TBitmap b = WhiteBitmap(10, 10);
    b.Canvas().MoveTo(-100000000, 5);
    b.Canvas().LineTo(100000000, 5);
    EXPECT_EQ(RowPicture(b, 5), "##########");
    b.Canvas().MoveTo(2, 2000000000);
    b.Canvas().LineTo(2, -2000000000);
    EXPECT_EQ(b.PixelColor(2, 0), clBlack);
    EXPECT_EQ(b.PixelColor(2, 9), clBlack);
    // a long diagonal through the corner keeps its slope
    b.Canvas().MoveTo(-1000000, -1000000);
    b.Canvas().LineTo(1000000, 1000000);
    EXPECT_EQ(b.PixelColor(7, 7), clBlack);
    EXPECT_EQ(b.PixelColor(8, 7), clWhite);
}

TEST(Canvas, LongSegmentsPaintTheSamePixelsSeenThroughASmallBitmap) {
    // A polyline of long segments drawn whole on a large bitmap, and the same polyline moved
    // so that a small bitmap shows one window of it: the window has the same pixels, for thin,
    // dashed and wide pens (the dash pattern runs on from segment to segment).
    const std::vector<TPoint> line = {Point(3, 790),   Point(1190, 410), Point(520, 5),    Point(538, 799),
                                      Point(0, 318),   Point(1199, 322), Point(700, 0),    Point(515, 797),
                                      Point(1, 2),     Point(1198, 797), Point(550, 300),  Point(551, 330)};
    const TPoint origin = Point(505, 296);  // the window's top left in the large bitmap
    const struct {
        TPenStyle style;
        int width;
    } pens[] = {{TPenStyle::psSolid, 1}, {TPenStyle::psDash, 1}, {TPenStyle::psDot, 1},
                {TPenStyle::psDashDotDot, 1}, {TPenStyle::psSolid, 3}, {TPenStyle::psSolid, 8}};
    for (const auto& pen : pens) {
        TBitmap large = WhiteBitmap(1200, 800);
        large.Canvas().Pen().SetStyle(pen.style);
        large.Canvas().Pen().SetWidth(pen.width);
        large.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        large.Canvas().Polyline(line);
        TBitmap small = WhiteBitmap(40, 36);
        small.Canvas().Pen().SetStyle(pen.style);
        small.Canvas().Pen().SetWidth(pen.width);
        small.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        std::vector<TPoint> moved;
        for (const TPoint& p : line) moved.push_back(Point(p.X - origin.X, p.Y - origin.Y));
        small.Canvas().Polyline(moved);
        int inked = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(small.PixelColor(x, y), large.PixelColor(origin.X + x, origin.Y + y))
                    << "pen " << static_cast<int>(pen.style) << "/" << pen.width << " at " << x << "," << y;
                inked += small.PixelColor(x, y) == clBlack;
            }
        EXPECT_GT(inked, 30) << "pen " << static_cast<int>(pen.style) << "/" << pen.width;
    }
}

TEST(Canvas, DashedPenLeavesGapsOrFillsThemWithASolidBrush) {
    TBitmap b = WhiteBitmap(30, 4);
    TCanvas& c = b.Canvas();
    c.Pen().SetStyle(TPenStyle::psDot);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.MoveTo(0, 1);
    c.LineTo(12, 1);
    EXPECT_EQ(RowPicture(b, 1).substr(0, 13), "###...###....");
    c.Brush().SetColor(clRed);  // solid again: gaps take the brush colour
    c.MoveTo(0, 2);
    c.LineTo(6, 2);
    EXPECT_EQ(RowPicture(b, 2).substr(0, 7), "###???.");
    EXPECT_EQ(b.PixelColor(4, 2), clRed);
}

TEST(Canvas, FillRectAndFrameRectExcludeRightAndBottom) {
    TBitmap b = WhiteBitmap(8, 8);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(RowPicture(b, 0), "........");
    EXPECT_EQ(RowPicture(b, 1), ".###....");
    EXPECT_EQ(RowPicture(b, 2), ".###....");
    EXPECT_EQ(RowPicture(b, 3), "........");

    TBitmap f = WhiteBitmap(8, 8);
    f.Canvas().Brush().SetColor(clBlack);
    f.Canvas().FrameRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(RowPicture(f, 1), ".#####..");
    EXPECT_EQ(RowPicture(f, 2), ".#...#..");
    EXPECT_EQ(RowPicture(f, 4), ".#####..");
    EXPECT_EQ(RowPicture(f, 5), "........");
}

TEST(Canvas, XorAndNotPensRestoreThePixelsWhenDrawnTwice) {
    for (TPenMode mode : {TPenMode::pmXor, TPenMode::pmNot, TPenMode::pmNotXor}) {
        TBitmap b = ColourfulBitmap(24, 24);
        const auto before = AllPixels(b);
        TCanvas& c = b.Canvas();
        c.Pen().SetMode(mode);
        c.Pen().SetColor(RGB(0x5A, 0xC3, 0x18));
        c.Brush().SetStyle(TBrushStyle::bsClear);
        auto draw = [&] {
            c.Rectangle(2, 2, 20, 15);
            c.MoveTo(0, 23);
            c.LineTo(23, 0);
            c.Polyline({Point(1, 1), Point(22, 5), Point(4, 20)});
        };
        draw();
        EXPECT_NE(AllPixels(b), before) << static_cast<int>(mode);
        draw();
        EXPECT_EQ(AllPixels(b), before) << static_cast<int>(mode);
    }
}

TEST(Canvas, PenModesCombinePenAndPixel) {
    // pen 0xF0F0F0 over pixel 0xCCCCCC, expected values worked out bit by bit
    struct Case {
        TPenMode mode;
        uint32_t expected;
    } cases[] = {
        {TPenMode::pmBlack, 0x000000},       {TPenMode::pmWhite, 0xFFFFFF},      {TPenMode::pmNop, 0xCCCCCC},
        {TPenMode::pmNot, 0x333333},         {TPenMode::pmCopy, 0xF0F0F0},       {TPenMode::pmNotCopy, 0x0F0F0F},
        {TPenMode::pmMergePenNot, 0xF3F3F3}, {TPenMode::pmMaskPenNot, 0x303030}, {TPenMode::pmMergeNotPen, 0xCFCFCF},
        {TPenMode::pmMaskNotPen, 0x0C0C0C},  {TPenMode::pmMerge, 0xFCFCFC},      {TPenMode::pmNotMerge, 0x030303},
        {TPenMode::pmMask, 0xC0C0C0},        {TPenMode::pmNotMask, 0x3F3F3F},    {TPenMode::pmXor, 0x3C3C3C},
        {TPenMode::pmNotXor, 0xC3C3C3},
    };
    for (const auto& k : cases) {
        TBitmap b(4, 1, TPixelFormat::pf32bit);
        b.Canvas().Brush().SetColor(static_cast<TColor>(0xCCCCCC));
        b.Canvas().FillRect(Rect(0, 0, 4, 1));
        b.Canvas().Pen().SetColor(static_cast<TColor>(0xF0F0F0));
        b.Canvas().Pen().SetMode(k.mode);
        b.Canvas().MoveTo(0, 0);
        b.Canvas().LineTo(2, 0);
        EXPECT_EQ(static_cast<uint32_t>(b.PixelColor(1, 0)), k.expected) << static_cast<int>(k.mode);
        EXPECT_EQ(static_cast<uint32_t>(b.PixelColor(2, 0)), 0xCCCCCCu) << static_cast<int>(k.mode);
    }
}

TEST(Canvas, NotPenInvertsEachPixel) {
    TBitmap b(3, 1, TPixelFormat::pf32bit);
    b.Canvas().SetPixel(0, 0, static_cast<TColor>(0x123456));
    b.Canvas().SetPixel(1, 0, clWhite);
    b.Canvas().Pen().SetMode(TPenMode::pmNot);
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(3, 0);
    EXPECT_EQ(static_cast<uint32_t>(b.PixelColor(0, 0)), 0xEDCBA9u);
    EXPECT_EQ(b.PixelColor(1, 0), clBlack);
}

TEST(Canvas, ClipRectAndRegionsLimitDrawing) {
    TBitmap b = WhiteBitmap(12, 12);
    TCanvas& c = b.Canvas();
    c.SetClipRect(Rect(2, 2, 8, 6));
    EXPECT_EQ(c.ClipRect(), Rect(2, 2, 8, 6));
    c.ExcludeClipRect(Rect(4, 3, 6, 4));
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(0, 0, 12, 12));
    EXPECT_EQ(RowPicture(b, 1), "............");
    EXPECT_EQ(RowPicture(b, 2), "..######....");
    EXPECT_EQ(RowPicture(b, 3), "..##..##....");
    EXPECT_EQ(RowPicture(b, 5), "..######....");
    EXPECT_EQ(RowPicture(b, 6), "............");

    c.SelectClipRegion(nullptr);
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 12, 12));
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 12, 12));
    TRegion round = TRegion::Ellipse(Rect(0, 0, 12, 12));
    c.SelectClipRegion(&round);
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(0, 0, 12, 12));
    EXPECT_EQ(b.PixelColor(0, 0), clWhite);
    EXPECT_EQ(b.PixelColor(11, 11), clWhite);
    EXPECT_EQ(b.PixelColor(6, 6), clBlack);

    // Text and lines obey the clip too.
    c.SelectClipRegion(nullptr);
    c.FillRect(Rect(0, 0, 12, 12));
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 12, 12));
    c.IntersectClipRect(Rect(0, 0, 5, 12));
    c.MoveTo(0, 7);
    c.LineTo(12, 7);
    EXPECT_EQ(RowPicture(b, 7), "#####.......");
}

TEST(Canvas, OriginShiftsDrawing) {
    TBitmap b = WhiteBitmap(8, 8);
    b.Canvas().SetOrigin(3, 2);
    b.Canvas().Brush().SetColor(clBlack);
    b.Canvas().FillRect(Rect(0, 0, 2, 1));
    EXPECT_EQ(RowPicture(b, 2), "...##...");
    EXPECT_EQ(b.Canvas().Pixels(0, 0), clBlack);
}

TEST(Canvas, EllipseStaysInsideItsBoxAndIsSymmetric) {
    TBitmap b = WhiteBitmap(14, 14);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Ellipse(0, 0, 10, 10);
    TRect ink = InkBounds(b);
    EXPECT_EQ(ink, Rect(0, 0, 10, 10));
    EXPECT_EQ(b.PixelColor(0, 0), clWhite);
    EXPECT_EQ(b.PixelColor(5, 0), clBlack);  // outline at the top middle
    EXPECT_EQ(b.PixelColor(5, 5), clRed);    // brush inside
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(b.PixelColor(x, y), b.PixelColor(9 - x, y)) << x << "," << y;
}

TEST(Canvas, WidePenRingsOfAnEllipseGrowInwardsUntilTheyFillIt) {
    // A pen w wide turns the outer w rings of the ellipse into pen: the ring a pixel belongs
    // to is its distance in steps from the outside. Rings grow with the width, and a pen
    // wider than the ellipse paints it whole, whatever its width (a clipped ellipse keeps
    // the rings of its true edge).
    auto draw = [](int width, const TRect& clip) {
        TBitmap b = WhiteBitmap(30, 24);
        b.Canvas().Brush().SetColor(clRed);
        b.Canvas().Pen().SetWidth(width);
        b.Canvas().SetClipRect(clip);
        b.Canvas().Ellipse(2, 2, 28, 22);
        return b;
    };
    const TRect all = Rect(0, 0, 30, 24), part = Rect(9, 3, 20, 21);
    int previous = 0;
    for (int width : {1, 2, 4, 7}) {
        TBitmap b = draw(width, all), clipped = draw(width, part);
        int pen = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 30; ++x) {
                pen += b.PixelColor(x, y) == clBlack;
                if (part.Contains(x, y)) {
                    EXPECT_EQ(clipped.PixelColor(x, y), b.PixelColor(x, y)) << width << " at " << x << "," << y;
                }
            }
        EXPECT_GT(pen, previous) << width;
        EXPECT_EQ(b.PixelColor(15, 12), clRed) << width;  // the centre is ten steps in
        EXPECT_EQ(b.PixelColor(15, 2 + width - 1), clBlack) << width;
        EXPECT_EQ(b.PixelColor(15, 2 + width), clRed) << width;
        previous = pen;
    }
    const std::vector<TColor> whole = AllPixels(draw(12, all));
    EXPECT_EQ(std::count(whole.begin(), whole.end(), clRed), 0);
    for (int width : {40, 30000}) EXPECT_EQ(AllPixels(draw(width, all)), whole) << width;
}

TEST(Canvas, PolygonFillsInsideAndOutlinesEveryEdge) {
    TBitmap b = WhiteBitmap(12, 12);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Polygon({Point(1, 1), Point(9, 1), Point(9, 9), Point(1, 9)});
    EXPECT_EQ(RowPicture(b, 1), ".#########..");
    EXPECT_EQ(RowPicture(b, 9), ".#########..");
    EXPECT_EQ(b.PixelColor(5, 5), clRed);
    EXPECT_EQ(b.PixelColor(10, 5), clWhite);
}

TEST(Canvas, FocusRectDrawsAlternatePixelsAndRemovesItself) {
    TBitmap b = ColourfulBitmap(10, 10);
    const auto before = AllPixels(b);
    TBitmap w = WhiteBitmap(10, 10);
    w.Canvas().DrawFocusRect(Rect(0, 0, 8, 6));
    EXPECT_EQ(RowPicture(w, 0), "#.#.#.#...");
    EXPECT_EQ(RowPicture(w, 1), ".......#..");
    EXPECT_EQ(RowPicture(w, 2), "#.........");
    EXPECT_EQ(RowPicture(w, 5), ".#.#.#.#..");
    EXPECT_EQ(RowPicture(w, 6), "..........");
    b.Canvas().DrawFocusRect(Rect(1, 1, 9, 7));
    EXPECT_NE(AllPixels(b), before);
    b.Canvas().DrawFocusRect(Rect(1, 1, 9, 7));
    EXPECT_EQ(AllPixels(b), before);
}

TEST(Canvas, DrawEdgeUsesTheClassicColours) {
    TBitmap b = WhiteBitmap(10, 10);
    TRect r = Rect(0, 0, 10, 10);
    b.Canvas().DrawEdge(r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    EXPECT_EQ(b.PixelColor(0, 5), clSilver);   // outer top-left: 3-D light
    EXPECT_EQ(b.PixelColor(1, 5), clWhite);    // inner top-left: highlight
    EXPECT_EQ(b.PixelColor(9, 5), clBlack);    // outer bottom-right: dark shadow
    EXPECT_EQ(b.PixelColor(8, 5), clGray);     // inner bottom-right: shadow
    EXPECT_EQ(b.PixelColor(5, 5), clSilver);   // middle: button face
    EXPECT_EQ(b.PixelColor(9, 0), clBlack);    // the bottom-right lines own the corners

    TBitmap s = WhiteBitmap(6, 6);
    TRect r2 = Rect(0, 0, 6, 6);
    s.Canvas().DrawEdge(r2, BDR_SUNKENOUTER, BF_RECT);
    EXPECT_EQ(s.PixelColor(0, 2), clGray);
    EXPECT_EQ(s.PixelColor(5, 2), clWhite);
    EXPECT_EQ(r2, Rect(0, 0, 6, 6));
}

TEST(Canvas, CopyModesCombineSourceDestinationAndBrush) {
    const uint32_t S = 0x0F0F0F, D = 0x3366CC, P = 0x55AA00;
    struct Case {
        TCopyMode mode;
        uint32_t expected;
    } cases[] = {
        {cmSrcCopy, S},
        {cmSrcInvert, S ^ D},
        {cmSrcAnd, S & D},
        {cmSrcPaint, S | D},
        {cmDstInvert, ~D & 0xFFFFFF},
        {cmBlackness, 0},
        {cmWhiteness, 0xFFFFFF},
        {cmPatInvert, P ^ D},
        {cmPatCopy, P},
        {cmMergeCopy, P & S},
        {cmMergePaint, (~S | D) & 0xFFFFFF},
        {cmNotSrcCopy, ~S & 0xFFFFFF},
        {cmNotSrcErase, ~(S | D) & 0xFFFFFF},
        {cmSrcErase, S & ~D & 0xFFFFFF},
        {cmPatPaint, (P | ~S | D) & 0xFFFFFF},
        {0x00A000C9, P & D},
    };
    TBitmap src(2, 2, TPixelFormat::pf32bit);
    src.Canvas().Brush().SetColor(static_cast<TColor>(S));
    src.Canvas().FillRect(Rect(0, 0, 2, 2));
    for (const auto& k : cases) {
        TBitmap dst(4, 4, TPixelFormat::pf24bit);
        dst.Canvas().Brush().SetColor(static_cast<TColor>(D));
        dst.Canvas().FillRect(Rect(0, 0, 4, 4));
        dst.Canvas().Brush().SetColor(static_cast<TColor>(P));
        dst.Canvas().SetCopyMode(k.mode);
        dst.Canvas().CopyRect(Rect(1, 1, 3, 3), src.Canvas(), Rect(0, 0, 2, 2));
        EXPECT_EQ(static_cast<uint32_t>(dst.PixelColor(1, 1)), k.expected) << std::hex << k.mode;
        EXPECT_EQ(static_cast<uint32_t>(dst.PixelColor(3, 3)), D) << std::hex << k.mode;
    }
}

TEST(Canvas, StretchDrawScalesByNearestPixelAndDrawHonoursTransparency) {
    TBitmap src(2, 2, TPixelFormat::pf24bit);
    src.Canvas().SetPixel(0, 0, clRed);
    src.Canvas().SetPixel(1, 0, clLime);
    src.Canvas().SetPixel(0, 1, clBlue);
    src.Canvas().SetPixel(1, 1, clYellow);
    TBitmap dst = WhiteBitmap(6, 6);
    dst.Canvas().StretchDraw(Rect(1, 1, 5, 5), src);
    EXPECT_EQ(dst.PixelColor(1, 1), clRed);
    EXPECT_EQ(dst.PixelColor(2, 2), clRed);
    EXPECT_EQ(dst.PixelColor(3, 1), clLime);
    EXPECT_EQ(dst.PixelColor(4, 4), clYellow);
    EXPECT_EQ(dst.PixelColor(1, 4), clBlue);
    EXPECT_EQ(dst.PixelColor(5, 5), clWhite);

    // Transparent: the bottom-left pixel's colour (blue) is left out.
    src.SetTransparent(true);
    EXPECT_EQ(src.TransparentColor(), clBlue);
    TBitmap t = WhiteBitmap(3, 3);
    t.Canvas().Draw(1, 1, src);
    EXPECT_EQ(t.PixelColor(1, 1), clRed);
    EXPECT_EQ(t.PixelColor(1, 2), clWhite);
    EXPECT_EQ(t.PixelColor(2, 2), clYellow);
}

TEST(Canvas, PixelsOutsideTheSurfaceReadAsNone) {
    TBitmap b = WhiteBitmap(2, 2);
    EXPECT_EQ(b.Canvas().Pixels(-1, 0), clNone);
    EXPECT_EQ(b.Canvas().Pixels(2, 0), clNone);
    b.Canvas().SetPixel(5, 5, clBlack);  // ignored
    b.Canvas().SetPixel(1, 1, clBtnShadow);
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clGray);  // system colours are resolved
    TCanvas measuring;
    EXPECT_EQ(measuring.Pixels(0, 0), clNone);
}

TEST(Canvas, FloodFillStopsAtTheBorder) {
    TBitmap b = WhiteBitmap(10, 10);
    b.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    b.Canvas().Rectangle(2, 2, 8, 8);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().FloodFill(4, 4, clBlack, TFillStyle::fsBorder);
    EXPECT_EQ(b.PixelColor(4, 4), clRed);
    EXPECT_EQ(b.PixelColor(6, 6), clRed);
    EXPECT_EQ(b.PixelColor(2, 4), clBlack);
    EXPECT_EQ(b.PixelColor(1, 1), clWhite);
}

TEST(Canvas, HatchedBrushPaintsOnlyItsLines) {
    TBitmap b = WhiteBitmap(16, 16);
    b.Canvas().Brush().SetStyle(TBrushStyle::bsCross);
    b.Canvas().Brush().SetColor(clBlack);
    b.Canvas().FillRect(Rect(0, 0, 16, 16));
    int black = 0;
    for (auto c : AllPixels(b)) black += c == clBlack;
    EXPECT_EQ(black, 4 * (8 + 8 - 1));  // one row and one column in each 8 x 8 cell
}

// ---- text ----

TEST(CanvasText, ArialMeasuresWithItsOwnMetrics) {
    TCanvas c;
    c.Font().SetName("Arial");
    c.Font().SetHeight(-100);
    // Advances of Arial (and its metric twin) at a 100-pixel em: W 1933/2048, i 455/2048.
    EXPECT_NEAR(c.TextWidth("W"), 94, 1);
    EXPECT_NEAR(c.TextWidth("i"), 22, 1);
    c.Font().SetHeight(-11);
    EXPECT_GT(c.TextWidth("W"), c.TextWidth("i"));
    std::vector<int32_t> adv = c.CharAdvances("Wiki");
    ASSERT_EQ(adv.size(), 4u);
    EXPECT_EQ(adv[0] + adv[1] + adv[2] + adv[3], c.TextWidth("Wiki"));
    EXPECT_EQ(c.TextExtent("Wiki").cx, c.TextWidth("Wiki"));
}

TEST(CanvasText, PointsAndNegativeHeightAt96Dpi) {
    TFont f;
    f.SetSize(12);
    EXPECT_EQ(f.Height(), -16);
    f.SetHeight(-13);
    EXPECT_EQ(f.Size(), 10);
    f.SetPixelsPerInch(300);  // a printer font: the same height is fewer points
    EXPECT_EQ(f.Size(), 3);
    f.SetSize(12);
    EXPECT_EQ(f.Height(), -50);

    TCanvas c;
    c.Font().SetName("Times New Roman");
    c.Font().SetHeight(-20);  // character height: the cell is taller by the internal leading
    TTextMetric tm = c.TextMetrics();
    EXPECT_GT(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    c.Font().SetHeight(30);  // cell height
    EXPECT_NEAR(c.TextHeight("X"), 30, 1);
}

TEST(CanvasText, FontChangesFireOnChange) {
    TFont f;
    int changes = 0;
    f.OnChange = [&](TPersistent* sender) {
        EXPECT_EQ(sender, &f);
        ++changes;
    };
    f.SetName("Arial");
    f.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    f.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});  // unchanged: no event
    f.SetColor(clRed);
    EXPECT_EQ(changes, 3);
    TFont g;
    g.Assign(f);
    EXPECT_TRUE(g.Style().Contains(TFontStyle::fsItalic));
    EXPECT_EQ(g.Color(), clRed);
    EXPECT_TRUE(g.SameFace(f));

    // a printer font (300 per inch) given a screen font keeps the point size
    TFont screen;
    screen.SetSize(12);
    TFont printer;
    printer.SetPixelsPerInch(300);
    printer.Assign(screen);
    EXPECT_EQ(printer.PixelsPerInch(), 300);
    EXPECT_EQ(printer.Size(), 12);
    EXPECT_EQ(printer.Height(), -50);
}

TEST(CanvasText, TextOutPlacesTextByItsTopLeftCorner) {
    TBitmap b = WhiteBitmap(120, 60);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-20);
    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(10, 20, "HH");
    TRect ink = InkBounds(b);
    const TTextMetric tm = c.TextMetrics();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Left, 13);
    EXPECT_GE(ink.Top, 20);
    EXPECT_LE(ink.Bottom, 20 + tm.tmAscent + 1);  // capitals end at the baseline
    EXPECT_GE(ink.Bottom, 20 + tm.tmAscent - 1);
    EXPECT_LE(ink.Right, 10 + c.TextWidth("HH"));
    EXPECT_EQ(c.PenPos(), Point(10 + c.TextWidth("HH"), 20));
    QImage snapshot = BitmapImage(b);
    snapshot.save(QDir::currentPath() + "/canvas_text_topleft.png");
}

TEST(CanvasText, BaselineAlignmentAndRightAlignment) {
    TBitmap b = WhiteBitmap(120, 60);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-20);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.SetTextAlign(TA_BASELINE | TA_RIGHT);
    c.TextOut(100, 40, "HH");
    TRect ink = InkBounds(b);
    EXPECT_NEAR(ink.Bottom, 40, 1);
    EXPECT_LE(ink.Right, 100);
    EXPECT_GE(ink.Right, 100 - 3);
}

TEST(CanvasText, SolidBrushFillsTheTextCell) {
    TBitmap b = WhiteBitmap(100, 40);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-12);
    c.Brush().SetColor(clYellow);
    c.TextOut(5, 5, "Mm");
    const int w = c.TextWidth("Mm"), h = c.TextHeight("Mm");
    EXPECT_EQ(b.PixelColor(5, 5), clYellow);
    EXPECT_EQ(b.PixelColor(5 + w - 1, 5 + h - 1), clYellow);
    EXPECT_EQ(b.PixelColor(5 + w, 5), clWhite);
    EXPECT_EQ(b.PixelColor(5, 5 + h), clWhite);
}

TEST(CanvasText, GivenAdvancesPlaceEachCharacter) {
    TBitmap b = WhiteBitmap(120, 30);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-16);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    const int32_t dx[] = {50, 50};
    c.ExtTextOut(10, 5, 0, nullptr, "ll", dx);
    // two narrow strokes 50 pixels apart: the first column of each run of inked columns
    std::vector<int> columns;
    int lastInked = -2;
    for (int x = 0; x < b.Width(); ++x)
        for (int y = 0; y < b.Height(); ++y)
            if (b.PixelColor(x, y) != clWhite) {
                if (x > lastInked + 1) columns.push_back(x);
                lastInked = x;
                break;
            }
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1] - columns[0], 50);
}

TEST(CanvasText, TextRectClipsToItsRectangle) {
    TBitmap b = WhiteBitmap(100, 30);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-20);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextRect(Rect(10, 0, 20, 30), 10, 2, "WWWW");
    TRect ink = InkBounds(b);
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 20);
}

TEST(CanvasText, DrawTextWrapsCentresAndMeasures) {
    TCanvas c;
    c.Font().SetName("Arial");
    c.Font().SetHeight(-12);
    const int lh = c.TextHeight("A");
    const int word = c.TextWidth("alpha");
    TRect r = Rect(0, 0, word + c.TextWidth(" ") + 2, 0);
    int h = c.DrawText("alpha beta gamma", r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * lh);
    EXPECT_EQ(r.Bottom, 3 * lh);
    // a word wider than the line is not cut: it overflows and widens the measured rectangle
    TRect narrow = Rect(0, 0, 5, 0);
    EXPECT_EQ(c.DrawText("alpha beta", narrow, DT_WORDBREAK | DT_CALCRECT), 2 * lh);
    EXPECT_EQ(narrow.Right, word);

    TRect one = Rect(0, 0, 0, 0);
    c.DrawText("A&&B &Save", one, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(one.Right, c.TextWidth("A&B Save"));

    TBitmap b = WhiteBitmap(100, 20);
    b.Canvas().Font().SetName("Arial");
    b.Canvas().Font().SetHeight(-12);
    b.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    TRect box = Rect(0, 0, 100, 20);
    b.Canvas().DrawText("II", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    TRect ink = InkBounds(b);
    EXPECT_NEAR((ink.Left + ink.Right) / 2, 50, 3);
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 10, 3);
}

// A value pasted with a break (a CR LF pair, a lone CR or LF, a vertical tab, a form feed, a
// tab) drawn as one line reads as its words with one blank between them: it measures and draws
// exactly as the same value with a blank there, never with a box or with its words run
// together, laid out by the canvas or at the advances it gives. Lines drawn as several lines
// still break there.
TEST(CanvasText, ABreakInALineShowsAsOneBlank) {
    const std::string blank = "Ben Baker Jr";
    // 0 TextOut, 1 TextRect, 2 ExtTextOut at the canvas's own advances of the text
    auto drawn = [](const std::string& text, int how) {
        TBitmap b = WhiteBitmap(140, 24);
        TCanvas& c = b.Canvas();
        c.Font().SetName("Arial");
        c.Font().SetHeight(-14);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        if (how == 0) c.TextOut(4, 4, text);
        if (how == 1) c.TextRect(Rect(0, 0, 140, 24), 4, 4, text);
        if (how == 2) {
            const std::vector<int32_t> dx = c.CharAdvances(text);
            c.ExtTextOut(4, 4, 0, nullptr, text, dx.data());
        }
        return AllPixels(b);
    };
    TCanvas m;
    m.Font().SetName("Arial");
    m.Font().SetHeight(-14);
    for (const char* brk : {"\r\n", "\r", "\n", "\v", "\f", "\t"}) {
        const std::string pasted = std::string("Ben") + brk + "Baker Jr";
        SCOPED_TRACE(testing::PrintToString(pasted));
        EXPECT_EQ(m.TextWidth(pasted), m.TextWidth(blank));
        const std::vector<int32_t> adv = m.CharAdvances(pasted);
        int32_t sum = 0;
        for (int32_t a : adv) sum += a;
        EXPECT_EQ(sum, m.TextWidth(blank));
        for (int how = 0; how < 3; ++how) EXPECT_TRUE(drawn(pasted, how) == drawn(blank, how)) << "drawn by " << how;
        TRect one = Rect(0, 0, 0, 0);
        m.DrawText(pasted, one, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(one.Right, m.TextWidth(blank));
    }
    EXPECT_EQ(m.TextWidth("Ben\r\n\vBaker"), m.TextWidth("Ben  Baker"));
    TRect two = Rect(0, 0, 0, 0);
    EXPECT_EQ(m.DrawText("Ben\r\nBaker Jr", two, DT_CALCRECT), 2 * m.TextHeight("B"));
}

TEST(CanvasText, EndEllipsisShortensToFit) {
    TBitmap b = WhiteBitmap(60, 20);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-12);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    TRect r = Rect(0, 0, 40, 20);
    c.DrawText("A rather long caption", r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(InkBounds(b).Right, 40);
}

// The part of a text that fits a width is the one that dropping its last character while it
// is too wide leaves, on a plain canvas and on one whose mapping scales the text's width.
TEST(CanvasText, TheFittingPartIsWhatDroppingCharactersOneByOneLeaves) {
    TBitmap b = WhiteBitmap(40, 20);
    for (bool scaled : {false, true}) {
        TCanvas& c = b.Canvas();
        c.Font().SetName("Arial");
        c.Font().SetHeight(-13);
        if (scaled) {
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExt(7, 7);
            c.SetViewportExt(3, 3);
        }
        for (const std::string text : {"", "A rather long caption", "Ben\r\nBaker\tJr\n\rx", "iiii WWWW ....", "W"}) {
            for (int32_t width = -2; width <= c.TextWidth(text) + 2; ++width) {
                std::string dropped = text;
                while (!dropped.empty() && c.TextWidth(dropped) > width) dropped.pop_back();
                EXPECT_EQ(FittingPrefixLength(c, text, width), static_cast<int32_t>(dropped.size()))
                    << '"' << text << "\" in " << width << (scaled ? " scaled" : "");
            }
        }
        c.SetMapMode(MM_TEXT);
    }
}

// A line far longer than its clip draws only what may show: every pixel inside the clip is the
// one drawing the whole line on a surface that holds all of it gives, plain, italic (its ink
// leaning past its advances), underlined, on a filled background and cut by a clip rectangle.
TEST(CanvasText, ALongLineShowsTheSamePixelsAsOnASurfaceThatHoldsItWhole) {
    std::string line;
    for (int i = 0; line.size() < 600; ++i) line += "Wolf fjord " + std::to_string(i) + "\xE9\x80 ";
    const struct {
        const char* name;
        TFontStyles style;
        bool opaque, clipped;
    } cases[] = {
        {"plain", {}, false, false},
        {"italic", TFontStyles{TFontStyle::fsItalic}, false, false},
        {"underlined bold", TFontStyles{TFontStyle::fsUnderline, TFontStyle::fsBold}, false, false},
        {"opaque, clipped", {}, true, true},
        {"italic, clipped", TFontStyles{TFontStyle::fsItalic}, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto draw = [&](TBitmap& b, int32_t x) {
            TCanvas& c = b.Canvas();
            c.Font().SetName("Times New Roman");
            c.Font().SetHeight(-15);
            c.Font().SetStyle(k.style);
            c.Font().SetColor(clBlack);
            c.Brush().SetColor(0x00C0FFC0);
            const TRect clip = Rect(x + 1510, 3, x + 1560, 17);
            c.ExtTextOut(x, 2, (k.opaque ? uint32_t(ETO_OPAQUE) : 0u) | (k.clipped ? uint32_t(ETO_CLIPPED) : 0u),
                         k.clipped || k.opaque ? &clip : nullptr, line);
            return c.TextWidth(line);
        };
        TBitmap probe = WhiteBitmap(10, 10);
        const int32_t whole = draw(probe, 0);
        ASSERT_GT(whole, 3000);
        // The whole line on a surface as wide as it, and the same line drawn some 1,480 pixels
        // to the left on a surface 120 wide, at every shift of a glyph's width or so, so that
        // leaning and overhanging glyphs stand across both edges of the narrow one.
        TBitmap wide = WhiteBitmap(whole + 40, 20);
        draw(wide, 10);
        for (int32_t shift = 1480; shift < 1500; ++shift) {
            TBitmap narrow = WhiteBitmap(120, 20);
            draw(narrow, 10 - shift);
            for (int32_t y = 0; y < 20; ++y)
                for (int32_t x = 0; x < 120; ++x)
                    ASSERT_EQ(narrow.PixelColor(x, y), wide.PixelColor(x + shift, y))
                        << "at " << x << ", " << y << " shifted by " << shift;
            EXPECT_NE(InkBounds(narrow).Right, 0);
        }
    }
}

// A megabyte caption drawn with an end ellipsis shows what its first few hundred characters
// show.
TEST(CanvasText, AMegabyteWithAnEndEllipsisShowsWhatItsBeginningShows) {
    std::string text;
    while (text.size() < (1u << 20)) text += "A rather long caption ";
    for (bool words : {true, false}) {
        const std::string t = words ? text : std::string(text.size(), 'W');
        TBitmap whole = WhiteBitmap(200, 20), beginning = WhiteBitmap(200, 20);
        for (auto [b, s] : {std::pair<TBitmap*, std::string>{&whole, t}, {&beginning, t.substr(0, 300)}}) {
            TCanvas& c = b->Canvas();
            c.Font().SetName("Arial");
            c.Font().SetHeight(-12);
            c.Brush().SetStyle(TBrushStyle::bsClear);
            TRect r = Rect(0, 0, 150, 20);
            c.DrawText(s, r, DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        EXPECT_TRUE(AllPixels(whole) == AllPixels(beginning)) << (words ? "words" : "one word");
        EXPECT_GT(InkBounds(whole).Right, 100);
        EXPECT_LE(InkBounds(whole).Right, 150);
    }
}

TEST(CanvasText, MeasuringCanvasNeedsNoSurface) {
    TCanvas c;
    EXPECT_FALSE(c.CanDraw());
    c.Font().SetName("Courier New");
    c.Font().SetHeight(-10);
    EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW"));  // fixed pitch
    c.Rectangle(0, 0, 10, 10);  // draws nowhere, harmlessly
    c.TextOut(0, 0, "x");
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 0, 0));
}

TEST(CanvasText, Cp1252BytesDrawTheirCharacters) {
    // 0x80 is the euro sign in Windows-1252, not a control character.
    TCanvas c;
    c.Font().SetName("Arial");
    c.Font().SetHeight(-40);
    EXPECT_GT(c.CharWidth(0x80), 10);
    EXPECT_EQ(QStringToCp1252(Cp1252ToQString("\x80\xe9")), "\x80\xe9");
    EXPECT_EQ(Cp1252ToQString("\x80").at(0).unicode(), 0x20AC);
}

TEST(Colors, SystemColoursComeFromTheClassicTable) {
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(0xC0C0C0));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clHighlight), clNavy);
    EXPECT_EQ(ColorToRGB(clInfoBk), static_cast<TColor>(0xE1FFFF));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_LT(clBtnFace, 0);  // system colours are negative as signed values
    EXPECT_EQ(RGB(1, 2, 3), static_cast<TColor>(0x030201));
    EXPECT_EQ(GetGValue(0x030201), 2);
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_THROW(StringToColor("clNoSuch"), EConvertError);
}

TEST(Canvas, NegativeExtentsMirrorTheCopy) {
    TBitmap src(3, 1, TPixelFormat::pf24bit);
    src.Canvas().SetPixel(0, 0, clRed);
    src.Canvas().SetPixel(1, 0, clLime);
    src.Canvas().SetPixel(2, 0, clBlue);
    TBitmap dst = WhiteBitmap(3, 1);
    dst.Canvas().CopyRect(Rect(3, 0, 0, 1), src.Canvas(), Rect(0, 0, 3, 1));
    EXPECT_EQ(dst.PixelColor(0, 0), clBlue);
    EXPECT_EQ(dst.PixelColor(1, 0), clLime);
    EXPECT_EQ(dst.PixelColor(2, 0), clRed);
}

TEST(Canvas, PatternBrushTilesFromTheSurfaceOrigin) {
    TBitmap pattern(2, 2, TPixelFormat::pf24bit);
    pattern.Canvas().SetPixel(0, 0, clRed);  // the rest stays white
    TBitmap b = WhiteBitmap(6, 4);
    b.Canvas().Brush().SetBitmap(&pattern);
    b.Canvas().FillRect(Rect(1, 1, 6, 4));
    EXPECT_EQ(b.PixelColor(2, 2), clRed);  // even positions of the surface, not of the rectangle
    EXPECT_EQ(b.PixelColor(4, 2), clRed);
    EXPECT_EQ(b.PixelColor(1, 1), clWhite);
    EXPECT_EQ(b.PixelColor(3, 2), clWhite);
    EXPECT_EQ(b.PixelColor(0, 0), clWhite);  // outside the rectangle
}

TEST(Canvas, BrushCopyShowsTheBrushWhereTheSourceIsTransparent) {
    TBitmap glyph(2, 1, TPixelFormat::pf24bit);
    glyph.Canvas().SetPixel(0, 0, clFuchsia);
    glyph.Canvas().SetPixel(1, 0, clNavy);
    TBitmap b = WhiteBitmap(2, 1);
    b.Canvas().Brush().SetColor(clBtnFace);
    b.Canvas().BrushCopy(Rect(0, 0, 2, 1), glyph, Rect(0, 0, 2, 1), clFuchsia);
    EXPECT_EQ(b.PixelColor(0, 0), clSilver);
    EXPECT_EQ(b.PixelColor(1, 0), clNavy);
}

TEST(Canvas, InvertRectAndPatternInvert) {
    TBitmap b(3, 1, TPixelFormat::pf32bit);
    b.Canvas().SetPixel(0, 0, static_cast<TColor>(0x102030));
    b.Canvas().InvertRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(static_cast<uint32_t>(b.PixelColor(0, 0)), 0xEFDFCFu);
    b.Canvas().SetPixel(1, 0, static_cast<TColor>(0x00FF00));
    b.Canvas().Brush().SetColor(static_cast<TColor>(0x0F0F0F));
    b.Canvas().PatBlt(1, 0, 1, 1, PATINVERT);
    EXPECT_EQ(static_cast<uint32_t>(b.PixelColor(1, 0)), 0x0FF00Fu);
    EXPECT_EQ(b.PixelColor(2, 0), clWhite);
}

TEST(Canvas, RoundRectCutsItsCorners) {
    TBitmap b = WhiteBitmap(20, 20);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().RoundRect(0, 0, 20, 20, 10, 10);
    EXPECT_EQ(InkBounds(b), Rect(0, 0, 20, 20));
    EXPECT_EQ(b.PixelColor(0, 0), clWhite);
    EXPECT_EQ(b.PixelColor(19, 19), clWhite);
    EXPECT_EQ(b.PixelColor(10, 0), clBlack);
    EXPECT_EQ(b.PixelColor(0, 10), clBlack);
    EXPECT_EQ(b.PixelColor(10, 10), clRed);
}

TEST(CanvasText, UpdatingThePenPositionChainsTextRuns) {
    TBitmap b = WhiteBitmap(200, 30);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-14);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.SetTextAlign(TA_UPDATECP);
    c.MoveTo(10, 5);
    c.TextOut(0, 0, "Ab");  // the position given is ignored
    c.TextOut(0, 0, "cd");
    EXPECT_EQ(c.PenPos(), Point(10 + c.TextWidth("Abcd"), 5));
    TBitmap one = WhiteBitmap(200, 30);
    one.Canvas().Font().SetName("Arial");
    one.Canvas().Font().SetHeight(-14);
    one.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    one.Canvas().TextOut(10, 5, "Abcd");
    EXPECT_EQ(AllPixels(b), AllPixels(one));
}

TEST(CanvasText, OpaqueRectangleIsFilledAndClippedTextStaysInside) {
    TBitmap b = WhiteBitmap(60, 30);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-20);
    c.Font().SetColor(clBlack);
    c.Brush().SetColor(clAqua);
    TRect r = Rect(5, 5, 25, 25);
    c.ExtTextOut(5, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "WWW", nullptr);
    EXPECT_EQ(b.PixelColor(5, 24), clAqua);
    EXPECT_EQ(b.PixelColor(24, 5), clAqua);
    EXPECT_EQ(b.PixelColor(25, 5), clWhite);
    TRect ink = InkBounds(b);
    EXPECT_EQ(ink, Rect(5, 5, 25, 25));
}

// ---- mapping of logical units ----

namespace {

// Logical units of 1/1440 inch on a 96-pixel-per-inch surface, as the rich-text engine sets.
void UseTwips(TCanvas& c) {
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExt(1440, 1440);
    c.SetViewportExt(96, 96);
}

}  // namespace

TEST(CanvasMapping, IsotropicTwipsScaleShapesAndClip) {
    TBitmap b = WhiteBitmap(200, 100);
    TCanvas& c = b.Canvas();
    UseTwips(c);
    EXPECT_EQ(c.LogicalToDevice(Point(1500, 750)), Point(100, 50));
    EXPECT_EQ(c.DeviceToLogical(Point(10, 20)), Point(150, 300));
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 3000, 1500));
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(150, 150, 1500, 750);
    EXPECT_EQ(InkBounds(b), Rect(10, 10, 100, 50));
    EXPECT_EQ(b.PixelColor(99, 49), clBlack);
    EXPECT_EQ(b.PixelColor(50, 30), clWhite);
    c.Pen().SetWidth(45);  // a wide pen is in logical units as well: 3 pixels
    c.MoveTo(0, 1200);
    c.LineTo(3000, 1200);
    EXPECT_EQ(b.PixelColor(100, 79), clBlack);
    EXPECT_EQ(b.PixelColor(100, 81), clBlack);
    EXPECT_EQ(b.PixelColor(100, 82), clWhite);
}

TEST(CanvasMapping, TextMeasuresInLogicalUnits) {
    TCanvas pixels;
    pixels.Font().SetName("Arial");
    pixels.Font().SetHeight(-13);
    TCanvas twips;
    UseTwips(twips);
    twips.Font().SetName("Arial");
    twips.Font().SetPixelsPerInch(1440);
    twips.Font().SetSize(10);
    EXPECT_EQ(twips.Font().Height(), -200);  // 13 pixels on the surface
    EXPECT_EQ(twips.TextWidth("Weight"), 15 * pixels.TextWidth("Weight"));
    EXPECT_EQ(twips.TextHeight("W"), 15 * pixels.TextHeight("W"));
    EXPECT_EQ(twips.CharWidth('W'), 15 * pixels.CharWidth('W'));
    EXPECT_EQ(twips.TextMetrics().tmAscent, 15 * pixels.TextMetrics().tmAscent);

    TBitmap a = WhiteBitmap(120, 30), b = WhiteBitmap(120, 30);
    a.Canvas().Font().Assign(pixels.Font());
    a.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    a.Canvas().TextOut(10, 5, "Weight");
    UseTwips(b.Canvas());
    b.Canvas().Font().SetPixelsPerInch(1440);
    b.Canvas().Font().Assign(twips.Font());
    b.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    b.Canvas().TextOut(150, 75, "Weight");
    EXPECT_EQ(AllPixels(a), AllPixels(b));
    EXPECT_EQ(b.Canvas().PenPos(), Point(150 + twips.TextWidth("Weight"), 75));
}

TEST(CanvasMapping, AnisotropicMappingCanTurnTheYAxisUp) {
    TBitmap b = WhiteBitmap(20, 60);
    TCanvas& c = b.Canvas();
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(10, 10);
    c.SetViewportExt(20, -10);
    c.SetViewportOrg(0, 50);
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(0, 0, 5, 10));  // from the baseline up
    EXPECT_EQ(InkBounds(b), Rect(0, 40, 10, 50));
    c.SetMapMode(MM_ISOTROPIC);  // the smaller scale (1) wins on both axes
    EXPECT_EQ(c.LogicalToDevice(Point(10, 10)), Point(10, 40));
    c.SetMapMode(MM_TEXT);  // extents no longer count
    EXPECT_EQ(c.LogicalToDevice(Point(10, 10)), Point(10, 60));
}

TEST(CanvasMapping, RecordingsPlayIntoALogicalRectangle) {
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.Brush().SetStyle(TBrushStyle::bsClear);
        mc.Rectangle(0, 0, 10, 10);
    }
    TBitmap b = WhiteBitmap(40, 40);
    UseTwips(b.Canvas());
    b.Canvas().StretchDraw(Rect(150, 150, 450, 450), mf);  // pixels 10..29
    EXPECT_EQ(InkBounds(b), Rect(10, 10, 30, 30));
    EXPECT_EQ(b.Canvas().MapMode(), MM_ISOTROPIC);  // the target's mapping is back
    EXPECT_EQ(b.Canvas().WindowExt().cx, 1440);
}

TEST(CanvasText, UnderlineRunsUnderSpacesToo) {
    TBitmap b = WhiteBitmap(120, 30);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-16);
    c.Font().SetStyle({TFontStyle::fsUnderline});
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(5, 2, "a   b");
    // some row below the baseline is inked across the spaces
    const int gapX = 5 + c.TextWidth("a ") + 1;
    bool lineUnderGap = false;
    for (int y = 2 + c.TextMetrics().tmAscent; y < 2 + c.TextHeight("a"); ++y) lineUnderGap = lineUnderGap || b.PixelColor(gapX, y) != clWhite;
    EXPECT_TRUE(lineUnderGap);
}

TEST(Canvas, ArcsChordsAndPiesFollowTheirRadials) {
    // radials to the right (3 o'clock) and to the top (12 o'clock): the upper-right quarter
    TBitmap pie = WhiteBitmap(22, 22);
    pie.Canvas().Brush().SetColor(clRed);
    pie.Canvas().Pie(0, 0, 20, 20, 20, 10, 10, 0);
    EXPECT_EQ(pie.PixelColor(14, 5), clRed);    // inside the quarter
    EXPECT_EQ(pie.PixelColor(5, 5), clWhite);   // the upper-left quarter stays
    EXPECT_EQ(pie.PixelColor(14, 14), clWhite); // and so does the lower half
    EXPECT_EQ(pie.PixelColor(15, 9), clBlack);  // the radial along the middle is outlined
    EXPECT_EQ(pie.PixelColor(15, 10), clWhite);

    TBitmap arc = WhiteBitmap(22, 22);
    arc.Canvas().Arc(0, 0, 20, 20, 20, 10, 10, 0);
    EXPECT_EQ(arc.PixelColor(10, 0), clBlack);   // the curve's upper end
    EXPECT_EQ(arc.PixelColor(17, 3), clBlack);   // on the way
    EXPECT_EQ(arc.PixelColor(14, 5), clWhite);   // nothing inside
    EXPECT_EQ(arc.PixelColor(3, 17), clWhite);   // nor on the rest of the ellipse
    EXPECT_EQ(InkBounds(arc).Right, 20);

    // the other way round: three quarters
    TBitmap chord = WhiteBitmap(22, 22);
    chord.Canvas().Brush().SetColor(clRed);
    chord.Canvas().Chord(0, 0, 20, 20, 10, 0, 20, 10);
    EXPECT_EQ(chord.PixelColor(5, 10), clRed);
    EXPECT_EQ(chord.PixelColor(10, 15), clRed);
    EXPECT_EQ(chord.PixelColor(17, 3), clWhite);  // cut off by the chord

    // for inspection: the three at a larger size
    TBitmap all = WhiteBitmap(200, 70);
    all.Canvas().Brush().SetColor(clYellow);
    all.Canvas().Pie(5, 5, 65, 65, 65, 35, 5, 20);
    all.Canvas().Arc(70, 5, 130, 65, 130, 35, 100, 5);
    all.Canvas().Chord(135, 5, 195, 65, 165, 5, 195, 35);
    BitmapImage(all).save(QDir::currentPath() + "/canvas_arcs.png");
}

TEST(Font, ScreenOffersInstalledFamiliesAndTheSystemNamesItDraws) {
    const std::vector<std::string> names = ScreenFontNames();
    auto has = [&](const char* n) { return std::binary_search(names.begin(), names.end(), std::string(n)); };
    EXPECT_TRUE(has("Arial"));
    EXPECT_TRUE(has("Times New Roman"));
    EXPECT_TRUE(has("Courier New"));
    EXPECT_TRUE(has("Liberation Serif"));  // installed with the program
    EXPECT_FALSE(has("No Such Typeface"));
    EXPECT_FALSE(has("arial"));  // names are exact
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(Canvas, WidePenLinesCoverTheSquaresAlongTheLine) {
    // Reference: a square of the pen's width centred ((w - 1) / 2 before) on every pixel the
    // thin line steps through, the last point left out.
    auto reference = [](int w, TPoint a, TPoint b, int width, int height) {
        std::vector<bool> on(static_cast<size_t>(width * height), false);
        const int o = (w - 1) / 2;
        int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y), sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
        int err = dx + dy, x = a.X, y = a.Y;
        while (!(x == b.X && y == b.Y)) {
            for (int yy = y - o; yy < y - o + w; ++yy)
                for (int xx = x - o; xx < x - o + w; ++xx)
                    if (xx >= 0 && yy >= 0 && xx < width && yy < height) on[static_cast<size_t>(yy * width + xx)] = true;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) err += dx, y += sy;
        }
        return on;
    };
    const TPoint lines[][2] = {{{3, 4}, {30, 9}},   {{30, 2}, {5, 28}}, {{-5, 15}, {40, 15}}, {{16, 40}, {16, -3}},
                               {{2, 2}, {29, 29}},  {{10, 25}, {12, 3}}, {{-20, -7}, {45, 38}}};
    std::vector<std::array<TPoint, 2>> cases;
    for (const auto& l : lines) cases.push_back({l[0], l[1]});
    // Seeded random lines in every direction, most of them starting or ending off the bitmap.
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range)) - 24;
    };
    for (int i = 0; i < 60; ++i) cases.push_back({Point(next(80), next(80)), Point(next(80), next(80))});
    for (int w : {2, 3, 4, 7, 12, 45}) {
        for (const auto& l : cases) {
            TBitmap bmp = WhiteBitmap(32, 32);
            bmp.Canvas().Pen().SetWidth(w);
            bmp.Canvas().MoveTo(l[0].X, l[0].Y);
            bmp.Canvas().LineTo(l[1].X, l[1].Y);
            const std::vector<bool> want = reference(w, l[0], l[1], 32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(bmp.PixelColor(x, y) == clBlack, want[static_cast<size_t>(y * 32 + x)])
                        << "w " << w << " line " << l[0].X << "," << l[0].Y << " " << x << "," << y;
        }
    }
    // Pens far wider than the bitmap fill what they cover and cost only what shows.
    TBitmap big = WhiteBitmap(40, 30);
    big.Canvas().Pen().SetWidth(25000);
    big.Canvas().Polyline({Point(-30000, 15), Point(30000, 15), Point(30000, 16000)});
    EXPECT_EQ(InkBounds(big), Rect(0, 0, 40, 30));
    big.Canvas().Pen().SetColor(clRed);
    big.Canvas().Pen().SetWidth(9);
    big.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    big.Canvas().Rectangle(-200000, -200000, 200000, 200000);
    EXPECT_EQ(big.PixelColor(20, 15), clBlack);  // the frame is far outside
}
}  // namespace canvas_test
