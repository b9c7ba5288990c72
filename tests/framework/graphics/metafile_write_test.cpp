// Recordings saved as metafile files (enhanced and placeable Windows metafiles), read back and
// converted by wmf2svg; the fixed-unit map modes of the canvas.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas_private.h"
#include "framework/graphics/metafile.h"
#include "graphics_test_util.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace metafile_write_test {

using namespace fw;
using gtest_graphics::AllPixels;
using gtest_graphics::WhiteBitmap;

namespace {

// A drawing with every kind of operation a file holds: shapes in several pens and brushes,
// lines, text in two fonts (one on an opaque background), a pixel, a bitmap and a clip.
void Drawing(TCanvas& c) {
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 120, 90));
    c.Pen().SetColor(clNavy);
    c.Brush().SetColor(clYellow);
    c.Rectangle(4, 4, 40, 30);
    c.Pen().SetWidth(3);
    c.Pen().SetColor(clRed);
    c.Brush().SetColor(clAqua);
    c.Ellipse(50, 6, 100, 36);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psDash);
    c.Pen().SetColor(clBlack);
    c.MoveTo(0, 44);
    c.LineTo(119, 48);
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Brush().SetStyle(TBrushStyle::bsDiagCross);
    c.Brush().SetColor(clGreen);
    c.Polygon({Point(6, 60), Point(30, 52), Point(26, 86)});
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(clLime);
    c.Pie(84, 50, 118, 84, 118, 67, 101, 50);
    c.RoundRect(40, 60, 70, 80, 8, 8);
    c.Font().SetName("Arial");
    c.Font().SetHeight(-13);
    c.Font().SetColor(clMaroon);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(44, 38, "Grades");
    c.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    c.Font().SetColor(clBlue);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(clSilver);
    c.TextOut(6, 32, "A+");
    c.SetPixel(110, 2, clPurple);
    TBitmap sprite(6, 4, TPixelFormat::pf24bit);
    sprite.Canvas().Brush().SetColor(clFuchsia);
    sprite.Canvas().FillRect(Rect(0, 0, 6, 4));
    sprite.Canvas().SetPixel(0, 3, clLime);
    c.StretchDraw(Rect(72, 64, 84, 72), sprite);
    c.SetClipRect(Rect(0, 80, 20, 90));
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 120, 90));
}

TMetafile Recorded() {
    TMetafile mf;
    mf.SetWidth(120);
    mf.SetHeight(90);
    {
        TMetafileCanvas mc(mf);
        Drawing(mc);
    }
    return mf;
}

TMetafile SavedAndLoaded(const TMetafile& recording, bool enhanced) {
    TMetafile source(recording);
    source.SetEnhanced(enhanced);
    TMemoryStream m;
    source.SaveToStream(m);
    m.SetPosition(0);
    TMetafile loaded;
    loaded.LoadFromStream(m);
    return loaded;
}

// What playing a metafile does, recorded.
TMetafile PlayedInto(const TMetafile& mf) {
    TMetafile rec;
    rec.SetWidth(mf.Width());
    rec.SetHeight(mf.Height());
    {
        TMetafileCanvas mc(rec);
        mf.Draw(mc, Rect(0, 0, mf.Width(), mf.Height()));
    }
    return rec;
}

bool Draws(const MetaOp& op) {
    return op.kind != MetaOp::None && op.kind != MetaOp::ClipReset && op.kind != MetaOp::ClipRegion &&
           op.kind != MetaOp::ClipIntersect && op.kind != MetaOp::ClipExclude;
}

// An operation with the state it uses, as text, so a difference reads plainly.
std::string Describe(const TCanvas::Recording& rec) {
    const MetaOp& op = rec.op;
    std::string s = "kind " + std::to_string(op.kind);
    auto pt = [](TPoint p) { return " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; };
    auto rc = [](TRect r) {
        return " [" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
               std::to_string(r.Bottom) + "]";
    };
    for (auto p : op.points) s += pt(p);
    s += rc(op.rect) + pt(op.from) + pt(op.to) + " rop " + std::to_string(op.rop);
    const bool lined = op.kind != MetaOp::PatBlt && op.kind != MetaOp::Text && op.kind != MetaOp::Pixel && op.kind != MetaOp::Image;
    const bool filled = lined && op.kind != MetaOp::Polyline && op.kind != MetaOp::Arc;
    if (lined)
        s += " pen " + std::to_string(rec.pen.Color()) + "/" + std::to_string(int(rec.pen.Style())) + "/" +
             std::to_string(rec.pen.Width()) + "/" + std::to_string(int(rec.pen.Mode()));
    if (filled || op.kind == MetaOp::PatBlt)
        s += " brush " + std::to_string(rec.brush.Color()) + "/" + std::to_string(int(rec.brush.Style()));
    if (op.kind == MetaOp::Text) {
        s += " text " + op.text + pt(op.at) + " options " + std::to_string(op.options) + rc(op.clipRect) + " font " +
             rec.font.Name() + "/" + std::to_string(rec.font.Height()) + "/" + std::to_string(rec.font.Color()) + "/" +
             std::to_string(rec.font.Style().Bits());
        if (op.options & ETO_OPAQUE) s += " background " + std::to_string(rec.brush.Color());
        for (int32_t a : op.advances) s += " " + std::to_string(a);
    }
    if (op.kind == MetaOp::Image) {
        s += rc(op.src) + " " + std::to_string(op.image.width()) + "x" + std::to_string(op.image.height());
        for (int y = 0; y < op.image.height(); ++y)
            for (int x = 0; x < op.image.width(); ++x) s += " " + std::to_string(op.image.pixel(x, y) & 0xFFFFFF);
    }
    return s;
}

std::vector<std::string> DrawingOps(const TMetafile& mf) {
    std::vector<std::string> v;
    for (const auto& rec : mf.Records())
        if (Draws(rec->op)) v.push_back(Describe(*rec));
    return v;
}

}  // namespace

TEST(MetafileWrite, SavedFilesDrawTheSamePixelsAsTheRecording) {
    const TMetafile mf = Recorded();
    TBitmap direct = WhiteBitmap(120, 90);
    mf.Draw(direct.Canvas(), Rect(0, 0, 120, 90));
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "placeable Windows metafile");
        TMetafile loaded = SavedAndLoaded(mf, enhanced);
        EXPECT_EQ(loaded.Enhanced(), enhanced);
        EXPECT_EQ(loaded.Width(), 120);
        EXPECT_EQ(loaded.Height(), 90);
        TBitmap played = WhiteBitmap(120, 90);
        loaded.Draw(played.Canvas(), Rect(0, 0, 120, 90));
        EXPECT_EQ(AllPixels(played), AllPixels(direct));
    }
}

TEST(MetafileWrite, SavedEnhancedMetafileReadsBackIntoTheSameRecords) {
    const TMetafile mf = Recorded();
    const auto original = DrawingOps(mf);
    ASSERT_EQ(original.size(), 12u);  // every drawing of the scene was recorded
    // (a Windows metafile fills rectangles as shapes without an outline: its pixels are the same,
    // its records not)
    const auto back = DrawingOps(PlayedInto(SavedAndLoaded(mf, true)));
    ASSERT_EQ(back.size(), original.size());
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], original[i]) << "operation " << i;
}

TEST(MetafileWrite, FileHeadersDescribeThePicture) {
    TMetafile mf = Recorded();
    TMemoryStream emf;
    mf.SaveToStream(emf);
    const std::string e = emf.DataString();
    auto u32 = [](const std::string& b, size_t at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
    };
    EXPECT_EQ(u32(e, 0), 1u);
    EXPECT_EQ(u32(e, 40), 0x464D4520u);
    EXPECT_EQ(u32(e, 48), e.size());             // the file's length
    EXPECT_EQ(u32(e, 32), 3175u);                // frame: 120 pixels at 96 per inch in 0.01 mm
    EXPECT_EQ(u32(e, e.size() - 20), 14u);       // ends with the end-of-file record

    mf.SetEnhanced(false);
    TMemoryStream wmf;
    mf.SaveToStream(wmf);
    const std::string w = wmf.DataString();
    EXPECT_EQ(u32(w, 0), 0x9AC6CDD7u);
    uint16_t sum = 0;
    for (size_t i = 0; i < 22; i += 2) sum ^= uint16_t(uint8_t(w[i]) | uint8_t(w[i + 1]) << 8);
    EXPECT_EQ(sum, 0);                          // the checksum covers the header
    EXPECT_EQ(u32(w, 22 + 6) * 2, w.size() - 22);  // the metafile's length in words
}

TEST(MetafileWrite, FixedUnitMapModesScaleByTheDevicesResolution) {
    struct Case {
        int32_t mode;
        int32_t unitsPerInch;
    } cases[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TBitmap b = WhiteBitmap(200, 200);
        TCanvas& cv = b.Canvas();
        cv.SetMapMode(c.mode);
        cv.SetViewportOrg(0, 150);
        cv.SetWindowExt(1, 1);  // the extents do not count in these modes
        // one inch to the right and one inch up: 96 pixels each way
        EXPECT_EQ(cv.LogicalToDevice(Point(c.unitsPerInch, c.unitsPerInch)), Point(96, 150 - 96));
        EXPECT_EQ(cv.DeviceToLogical(Point(96, 54)), Point(c.unitsPerInch, c.unitsPerInch));
        cv.Brush().SetColor(clBlack);
        cv.FillRect(Rect(0, c.unitsPerInch / 2, c.unitsPerInch / 2, 0));
        EXPECT_EQ(gtest_graphics::InkBounds(b), Rect(0, 150 - 48, 48, 150));
        cv.SetMapMode(MM_TEXT);
    }
}

// wmf2svg reads the placeable Windows metafile and draws the same shapes in the same places.
TEST(MetafileWriteInterop, Wmf2svgConvertsTheSameShapes) {
    SKIP_WITHOUT_PROGRAMS("wmf2svg");
    testsupport::TempProgramFolder home;
    TMetafile mf = Recorded();  // enhanced: the ".wmf" extension chooses the Windows format
    mf.SaveToFile(home.File("drawing.wmf"));
    EXPECT_EQ(testsupport::ReadFile(home.File("drawing.wmf")).substr(0, 4), "\xD7\xCD\xC6\x9A");
    std::string svg = testsupport::RunCapture("wmf2svg -o " + home.File("drawing.svg") + " " + home.File("drawing.wmf") +
                              " 2>&1 && cat " + home.File("drawing.svg"));
    ASSERT_NE(svg.find("<svg"), std::string::npos) << svg;
    // the first element matching pattern, with its numbers in order (attributes and points)
    auto numbers = [&](const std::string& pattern) {
        std::smatch m;
        std::vector<double> v;
        if (!std::regex_search(svg, m, std::regex(pattern))) return v;
        std::string element = m.str(0);
        std::regex num(R"(-?[0-9]+\.?[0-9]*)");
        for (auto it = std::sregex_iterator(element.begin(), element.end(), num); it != std::sregex_iterator(); ++it)
            v.push_back(std::stod(it->str()));
        return v;
    };
    // libwmf fits the picture's box into the SVG's with a small margin: within 2 pixels
    auto near = [](const std::vector<double>& got, std::vector<double> want) {
        if (got.size() < want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (std::abs(got[i] - want[i]) > 2) return false;
        return true;
    };
    // the yellow rectangle (4, 4, 40, 30), the aqua ellipse in (50, 6, 100, 36), the green
    // triangle, the lime pie and rounded rectangle, the texts and the bitmap
    EXPECT_TRUE(near(numbers(R"(<rect [^>]*fill:yellow; [^>]*stroke:navy)"), {4, 4, 36, 26})) << svg;
    EXPECT_TRUE(near(numbers(R"(<ellipse [^>]*fill:aqua; [^>]*stroke:red)"), {75, 21, 25, 15})) << svg;
    EXPECT_TRUE(near(numbers(R"(<polygon points="[^"]*"\s*style="[^"]*fill:green)"), {6, 60, 30, 52, 26, 85})) << svg;
    EXPECT_TRUE(near(numbers(R"(<rect [^>]*rx=[^>]*fill:lime)"), {40, 60, 30, 20})) << svg;
    EXPECT_NE(svg.find("fill:lime"), svg.rfind("fill:lime")) << svg;  // the pie too
    EXPECT_TRUE(std::regex_search(svg, std::regex(R"(fill:maroon[^>]*>\s*G<)"))) << svg;
    EXPECT_TRUE(std::regex_search(svg, std::regex(R"(font-weight:bold[^>]*fill:blue[^>]*>\s*A<)"))) << svg;
    EXPECT_TRUE(near(numbers(R"(<image [^>]*)"), {72, 64, 12, 8})) << svg;
}
}  // namespace metafile_write_test
