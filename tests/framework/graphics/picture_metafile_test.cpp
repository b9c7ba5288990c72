// Pictures with their registry of file formats, and metafiles recorded and played back.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/picture.h"
#include "framework/graphics/qt_graphics.h"
#include "graphics_test_util.h"
#include "support/temp_folder.h"

namespace picture_metafile_test {

using namespace fw;
using gtest_graphics::AllPixels;
using gtest_graphics::WhiteBitmap;

namespace {

// A picture kind of the tests: its width is the length of its file.
class TLengthGraphic : public TGraphic {
public:
    std::string ClassName() const override { return "TLengthGraphic"; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TLengthGraphic>(*this); }
    bool Empty() const override { return width_ == 0; }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return 1; }
    void SetWidth(int32_t w) override { width_ = w; }
    void SetHeight(int32_t) override {}
    void Draw(TCanvas&, const TRect&) const override {}
    void LoadFromStream(TStream& s) override { width_ = static_cast<int32_t>(s.Size()); }
    void SaveToStream(TStream& s) const override { s.WriteString(std::string(static_cast<size_t>(width_), 'x')); }

private:
    int32_t width_ = 0;
};

// One scene with every kind of drawing, for comparing direct and recorded drawing.
void Scene(TCanvas& c, const TBitmap& sprite) {
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 80, 60));
    c.Pen().SetColor(clNavy);
    c.Brush().SetColor(clYellow);
    c.Rectangle(2, 2, 30, 20);
    c.Pen().SetWidth(2);
    c.Brush().SetColor(clAqua);
    c.Ellipse(35, 3, 70, 25);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psDash);
    c.MoveTo(0, 30);
    c.LineTo(79, 33);
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Brush().SetStyle(TBrushStyle::bsDiagCross);
    c.Brush().SetColor(clGreen);
    c.Polygon({Point(5, 40), Point(25, 35), Point(20, 58)});
    c.Font().SetName("Arial");
    c.Font().SetHeight(-13);
    c.Font().SetColor(clMaroon);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(30, 38, "Grades");
    c.Pen().SetMode(TPenMode::pmXor);
    c.Pen().SetColor(clWhite);
    c.Polyline({Point(40, 50), Point(78, 50), Point(78, 58)});
    c.Pen().SetMode(TPenMode::pmCopy);
    c.DrawFocusRect(Rect(1, 1, 79, 59));
    c.Draw(60, 40, sprite);
    c.SetClipRect(Rect(0, 0, 10, 10));
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 80, 60));
}

}  // namespace

TEST(Picture, LoadsByExtensionThroughTheRegistry) {
    testsupport::TempProgramFolder home;
    TPicture::RegisterFileFormat("LEN", "Length Pictures", [] { return std::make_unique<TLengthGraphic>(); });
    testsupport::WriteFile(home.File("seven.Len"), "1234567");
    TPicture p;
    int changes = 0;
    p.OnChange = [&](TPersistent*) { ++changes; };
    p.LoadFromFile(home.File("seven.Len"));
    ASSERT_NE(dynamic_cast<TLengthGraphic*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 7);
    EXPECT_EQ(changes, 1);

    std::string filter = TPicture::GraphicFilter();
    EXPECT_EQ(filter.rfind("All (*.bmp;", 0), 0u) << filter;
    EXPECT_NE(filter.find("|Bitmaps (*.bmp)|*.bmp"), std::string::npos);
    EXPECT_NE(filter.find("|Length Pictures (*.len)|*.len"), std::string::npos);
    EXPECT_EQ(TPicture::GraphicFilter("TBitmap"), "All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(TPicture::GraphicExtension("TLengthGraphic"), "len");

    try {
        p.LoadFromFile(home.File("photo.xyz"));
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message, "Unknown picture file extension (.xyz)");
    }
    EXPECT_EQ(p.Width(), 7);  // unchanged
    TPicture::UnregisterFileFormat("len");
    EXPECT_EQ(TPicture::FindFileFormat("len"), nullptr);
    EXPECT_NE(TPicture::FindFileFormat(".BMP"), nullptr);
}

TEST(Picture, BitmapReplacesOtherKindsAndChangesReachThePicture) {
    TPicture p;
    p.SetGraphic(std::make_unique<TLengthGraphic>());
    int changes = 0;
    p.OnChange = [&](TPersistent* sender) {
        EXPECT_EQ(sender, &p);
        ++changes;
    };
    TBitmap& b = p.Bitmap();
    EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    int before = changes;
    b.SetSize(3, 3);
    b.Canvas().SetPixel(0, 0, clRed);
    EXPECT_GT(changes, before);

    TPicture q;
    q.Assign(p);  // a copy, not a share
    q.Bitmap().Canvas().SetPixel(0, 0, clBlue);
    EXPECT_EQ(p.Bitmap().PixelColor(0, 0), clRed);
    EXPECT_THROW(TPicture().SaveToFile("/nonexistent/x.bmp"), EInvalidGraphic);
}

TEST(Metafile, PlaybackGivesTheSamePixelsAsDrawingDirectly) {
    TBitmap sprite(6, 4, TPixelFormat::pf24bit);
    sprite.Canvas().Brush().SetColor(clFuchsia);
    sprite.Canvas().FillRect(Rect(0, 0, 6, 4));
    sprite.Canvas().SetPixel(0, 3, clLime);
    sprite.SetTransparent(true);

    TBitmap direct = WhiteBitmap(80, 60);
    Scene(direct.Canvas(), sprite);

    TMetafile mf;
    mf.SetWidth(80);
    mf.SetHeight(60);
    {
        TMetafileCanvas mc(mf);
        Scene(mc, sprite);
    }
    EXPECT_FALSE(mf.Empty());
    TBitmap played = WhiteBitmap(80, 60);
    played.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(AllPixels(played), AllPixels(direct));
    // for inspection: the scene, and the recording played at three times the size
    BitmapImage(direct).save(QDir::currentPath() + "/metafile_scene.png");
    TBitmap large = WhiteBitmap(240, 180);
    large.Canvas().StretchDraw(Rect(0, 0, 240, 180), mf);
    BitmapImage(large).save(QDir::currentPath() + "/metafile_scene_x3.png");
    // the target's drawing state is back as it was
    EXPECT_FALSE(played.Canvas().HasClipRegion());
    EXPECT_EQ(played.Canvas().Pen().Color(), clBlack);
}

// A font's orientation turns its text by whole turns and the rest: the extreme values of the
// field, directly and through a recorded metafile, turn text as the angle they come to.
TEST(Metafile, FontOrientationsOfAnyValueTurnTextWithoutOverflow) {
    auto draw = [](TCanvas& c, int32_t orientation) {
        c.Font().SetName("Arial");
        c.Font().SetHeight(-16);
        c.Font().SetOrientation(orientation);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextOut(40, 40, "Tilt");
    };
    auto direct = [&](int32_t orientation) {
        TBitmap b = WhiteBitmap(80, 80);
        draw(b.Canvas(), orientation);
        return AllPixels(b);
    };
    auto played = [&](int32_t orientation) {
        TMetafile mf;
        mf.SetWidth(80);
        mf.SetHeight(80);
        {
            TMetafileCanvas mc(mf);
            draw(mc, orientation);
        }
        TBitmap b = WhiteBitmap(80, 80);
        b.Canvas().Draw(0, 0, mf);
        return AllPixels(b);
    };
    // INT32_MIN is 596,523 turns and -84.8 degrees; INT32_MAX 596,523 turns and 84.7 degrees.
    for (auto [extreme, rest] : {std::pair{INT32_MIN, int32_t(-848)}, {INT32_MAX, int32_t(847)}}) {
        const auto expected = direct(rest);
        EXPECT_NE(expected, direct(0)) << rest;
        EXPECT_EQ(direct(extreme), expected) << extreme;
        EXPECT_EQ(played(extreme), expected) << extreme;
    }
}

TEST(Metafile, PlaybackScalesToItsRectangle) {
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.Brush().SetStyle(TBrushStyle::bsClear);
        mc.Rectangle(0, 0, 10, 10);
    }
    EXPECT_EQ(mf.Width(), 10);  // taken from what was drawn
    EXPECT_EQ(mf.Height(), 10);
    TBitmap b = WhiteBitmap(30, 30);
    b.Canvas().StretchDraw(Rect(5, 5, 25, 25), mf);
    EXPECT_EQ(b.PixelColor(5, 5), clBlack);
    EXPECT_EQ(b.PixelColor(24, 24), clBlack);
    EXPECT_EQ(b.PixelColor(25, 24), clWhite);
    EXPECT_EQ(b.PixelColor(15, 15), clWhite);

    mf.SetWidth(96);
    EXPECT_EQ(mf.MMWidth(), 2540);  // one inch
    mf.SetMMHeight(1270);
    EXPECT_EQ(mf.Height(), 48);
}

TEST(Metafile, AssigningABitmapRecordsItsPicture) {
    TBitmap b(4, 3, TPixelFormat::pf24bit);
    b.Canvas().SetPixel(2, 1, clRed);
    TMetafile mf;
    mf.Assign(b);
    EXPECT_EQ(mf.Width(), 4);
    TBitmap out = WhiteBitmap(4, 3);
    out.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(AllPixels(out), AllPixels(b));
    TBitmap back;
    back.Assign(mf);  // and a metafile draws itself into a bitmap of its size
    EXPECT_EQ(AllPixels(back), AllPixels(b));
}

// ---- metafile files ----

namespace {

struct LE {
    std::string s;
    LE& u16(uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    LE& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
};

// An enhanced metafile 100 x 50 pixels (at 96 per inch) that fills (10, 10, 60, 40) in red
// with no pen.
std::string SmallEmf() {
    LE body;
    body.u32(39).u32(24).u32(1).u32(0).u32(0x0000FF).u32(0);  // brush 1: solid red
    body.u32(37).u32(12).u32(1);                               // select it
    body.u32(37).u32(12).u32(0x80000008);                      // the stock null pen
    body.u32(43).u32(24).u32(10).u32(10).u32(60).u32(40);      // rectangle
    body.u32(14).u32(20).u32(0).u32(16).u32(20);               // end of file
    LE h;
    h.u32(1).u32(88);
    h.u32(0).u32(0).u32(99).u32(49);      // bounds in device pixels
    h.u32(0).u32(0).u32(2646).u32(1323);  // frame in 0.01 mm
    h.u32(0x464D4520).u32(0x10000).u32(static_cast<uint32_t>(88 + body.s.size())).u32(6);
    h.u16(2).u16(0).u32(0).u32(0).u32(0);
    h.u32(960).u32(960).u32(254).u32(254);  // reference device: 96 pixels per inch
    return h.s + body.s;
}

// A placeable Windows metafile 100 x 50 with a red rectangle outlined by the black pen.
std::string SmallWmf() {
    LE rec;
    rec.u32(7).u16(0x02FC).u16(0).u32(0x0000FF).u16(0);     // brush: solid red
    rec.u32(4).u16(0x012D).u16(0);                          // select object 0
    rec.u32(7).u16(0x041B).u16(40).u16(60).u16(10).u16(10);  // rectangle: bottom, right, top, left
    rec.u32(3).u16(0);                                      // end of file
    LE w;
    w.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(50).u16(96).u32(0).u16(0);
    w.u16(1).u16(9).u16(0x0300).u32(static_cast<uint32_t>((18 + rec.s.size()) / 2)).u16(1).u32(7).u16(0);
    return w.s + rec.s;
}

TMetafile LoadMetafile(const std::string& bytes) {
    TMemoryStream m(bytes);
    TMetafile mf;
    mf.LoadFromStream(m);
    return mf;
}

// A placeable Windows metafile 100 x 50 with the given records (end of file added), drawn
// into a white bitmap of its size.
TBitmap PlayPlaceableWmf(LE rec, uint16_t objects, uint32_t largestRecord) {
    rec.u32(3).u16(0);
    LE w;
    w.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(50).u16(96).u32(0).u16(0);
    w.u16(1).u16(9).u16(0x0300).u32(static_cast<uint32_t>((18 + rec.s.size()) / 2)).u16(objects).u32(largestRecord).u16(0);
    TMetafile mf = LoadMetafile(w.s + rec.s);
    TBitmap b = WhiteBitmap(100, 50);
    b.Canvas().Draw(0, 0, mf);
    return b;
}

}  // namespace

TEST(MetafileFile, EnhancedMetafilePlaysIntoItsRectangle) {
    TMetafile mf = LoadMetafile(SmallEmf());
    EXPECT_EQ(mf.Width(), 100);
    EXPECT_EQ(mf.Height(), 50);
    EXPECT_TRUE(mf.Enhanced());
    TBitmap b = WhiteBitmap(100, 50);
    b.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(b.PixelColor(10, 10), clRed);
    EXPECT_EQ(b.PixelColor(58, 38), clRed);  // no pen: the fill stops a pixel short
    EXPECT_EQ(b.PixelColor(59, 39), clWhite);
    EXPECT_EQ(b.PixelColor(9, 9), clWhite);

    TBitmap big = WhiteBitmap(200, 100);
    big.Canvas().StretchDraw(Rect(0, 0, 200, 100), mf);
    EXPECT_EQ(big.PixelColor(20, 20), clRed);
    EXPECT_EQ(big.PixelColor(118, 78), clRed);
    EXPECT_EQ(big.PixelColor(120, 80), clWhite);
    EXPECT_EQ(big.PixelColor(19, 19), clWhite);
    EXPECT_EQ(big.Canvas().Brush().Color(), clWhite);  // the canvas's own brush is back
}

TEST(MetafileFile, PlaceableWindowsMetafilePlaysAndSavesUnchanged) {
    const std::string bytes = SmallWmf();
    TMetafile mf = LoadMetafile(bytes);
    EXPECT_EQ(mf.Width(), 100);
    EXPECT_EQ(mf.Height(), 50);
    EXPECT_FALSE(mf.Enhanced());
    TBitmap b = WhiteBitmap(100, 50);
    b.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(b.PixelColor(10, 20), clBlack);  // the outline
    EXPECT_EQ(b.PixelColor(59, 20), clBlack);
    EXPECT_EQ(b.PixelColor(30, 20), clRed);
    EXPECT_EQ(b.PixelColor(60, 20), clWhite);

    TMemoryStream out;
    mf.SaveToStream(out);
    EXPECT_EQ(out.DataString(), bytes);

    testsupport::TempProgramFolder home;
    testsupport::WriteFile(home.File("chart.WMF"), bytes);
    TPicture p;
    p.LoadFromFile(home.File("chart.WMF"));
    ASSERT_NE(dynamic_cast<TMetafile*>(p.Graphic()), nullptr);
    p.SaveToFile(home.File("copy.wmf"));
    EXPECT_EQ(testsupport::ReadFile(home.File("copy.wmf")), bytes);
}

TEST(MetafileFile, DamagedMetafilesAreRefused) {
    const std::string emf = SmallEmf(), wmf = SmallWmf();
    const std::string cases[] = {
        "not a metafile at all",
        emf.substr(0, emf.size() - 10),  // the last record cut short
        emf.substr(0, 88),               // no end record
        wmf.substr(0, wmf.size() - 6),   // no end record
        wmf.substr(0, 30),
    };
    for (const auto& bytes : cases) {
        TMetafile mf;
        mf.SetWidth(7);
        TMemoryStream m(bytes);
        try {
            mf.LoadFromStream(m);
            ADD_FAILURE() << "loaded " << bytes.size() << " bytes";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message, "Metafile is not valid");
        }
        EXPECT_EQ(mf.Width(), 7);
        EXPECT_TRUE(mf.Empty());
    }
}

namespace {

// An enhanced metafile with the given bounds (device pixels) and frame (0.01 mm) whose body
// selects a solid red brush and then holds the given records.
std::string EmfWith(const int32_t bounds[4], const int32_t frame[4], const std::string& records) {
    LE body;
    body.u32(39).u32(24).u32(1).u32(0).u32(0x0000FF).u32(0);  // brush 1: solid red
    body.u32(37).u32(12).u32(1);                               // select it
    body.s += records;
    body.u32(14).u32(20).u32(0).u32(16).u32(20);  // end of file
    LE h;
    h.u32(1).u32(88);
    for (int i = 0; i < 4; ++i) h.u32(static_cast<uint32_t>(bounds[i]));
    for (int i = 0; i < 4; ++i) h.u32(static_cast<uint32_t>(frame[i]));
    h.u32(0x464D4520).u32(0x10000).u32(static_cast<uint32_t>(88 + body.s.size())).u32(4);
    h.u16(2).u16(0).u32(0).u32(0).u32(0);
    h.u32(960).u32(960).u32(254).u32(254);
    return h.s + body.s;
}

// A brush-only block transfer (no source bitmap) of the given destination.
std::string PatBltRecord(int32_t x, int32_t y, int32_t w, int32_t h) {
    LE r;
    r.u32(76).u32(100).u32(0).u32(0).u32(0).u32(0);
    r.u32(static_cast<uint32_t>(x)).u32(static_cast<uint32_t>(y)).u32(static_cast<uint32_t>(w)).u32(static_cast<uint32_t>(h));
    r.u32(0x00F00021).u32(0).u32(0);             // PATCOPY, source position
    for (int i = 0; i < 6; ++i) r.u32(0);        // source transform
    r.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);  // background, usage, no bitmap
    return r.s;
}

}  // namespace

TEST(MetafileFile, SizeFromTheBoundsOnlyWhenTheyAreSane) {
    const int32_t noFrame[4] = {0, 0, 0, 0};
    const struct {
        int32_t bounds[4];
        int width, height;
    } cases[] = {
        {{0, 0, 99, 49}, 100, 50},
        {{10, 20, 29, 20}, 20, 1},
        {{0, 0, 2999999, 49}, 0, 50},                  // three million pixels wide: no size
        {{INT32_MIN, 0, INT32_MAX, 49}, 0, 50},         // a span no 32-bit number holds
        {{0, INT32_MAX, 9, INT32_MIN}, 10, 0},
    };
    for (const auto& c : cases) {
        TMetafile mf = LoadMetafile(EmfWith(c.bounds, noFrame, ""));
        EXPECT_EQ(mf.Width(), c.width) << c.bounds[0] << ".." << c.bounds[2];
        EXPECT_EQ(mf.Height(), c.height) << c.bounds[1] << ".." << c.bounds[3];
    }
}

TEST(MetafileFile, BlockTransfersFarOutsideThePictureDrawNothing) {
    const int32_t bounds[4] = {0, 0, 99, 49}, frame[4] = {0, 0, 2646, 1323};
    // A sane transfer paints its rectangle; one whose right edge lies beyond the largest
    // integer must not wrap round and paint the whole picture.
    TMetafile sane = LoadMetafile(EmfWith(bounds, frame, PatBltRecord(10, 10, 20, 20)));
    TBitmap b = WhiteBitmap(100, 50);
    b.Canvas().Draw(0, 0, sane);
    EXPECT_EQ(b.PixelColor(10, 10), clRed);
    EXPECT_EQ(b.PixelColor(29, 29), clRed);
    EXPECT_EQ(b.PixelColor(30, 30), clWhite);

    const std::string far[] = {
        PatBltRecord(INT32_MAX - 15, 0, 32, 40),
        PatBltRecord(0, INT32_MAX - 15, 40, 32),
        PatBltRecord(INT32_MIN + 8, 0, -32, 40),
    };
    for (const std::string& rec : far) {
        TMetafile mf = LoadMetafile(EmfWith(bounds, frame, rec));
        TBitmap pic = WhiteBitmap(100, 50);
        pic.Canvas().Draw(0, 0, mf);
        for (auto [x, y] : {std::pair{0, 0}, {50, 25}, {99, 49}, {5, 45}}) EXPECT_EQ(pic.PixelColor(x, y), clWhite) << x << "," << y;
    }
}

TEST(MetafileFile, PieRecordsDrawTheirWedge) {
    LE rec;
    rec.u32(7).u16(0x02FC).u16(0).u32(0x0000FF).u16(0);  // brush: solid red
    rec.u32(4).u16(0x012D).u16(0);
    // pie in (0, 0, 40, 40) from 3 o'clock to 12 o'clock; parameters in reverse order
    rec.u32(11).u16(0x081A).u16(0).u16(20).u16(20).u16(40).u16(40).u16(40).u16(0).u16(0);
    TBitmap b = PlayPlaceableWmf(rec, 1, 11);
    EXPECT_EQ(b.PixelColor(28, 12), clRed);
    EXPECT_EQ(b.PixelColor(12, 12), clWhite);
    EXPECT_EQ(b.PixelColor(28, 28), clWhite);
}

TEST(MetafileFile, VeryWidePensAndHugeShapesDrawOnlyWhatShows) {
    // A placeable metafile 100 x 50 with one pen, then the records given.
    auto withPen = [](int width, const LE& records) {
        LE rec;
        rec.u32(8).u16(0x02FA).u16(0).u16(static_cast<uint32_t>(width)).u16(0).u32(0x000000);  // solid black pen
        rec.u32(4).u16(0x012D).u16(0);                                                       // select it
        rec.s += records.s;
        rec.u32(3).u16(0);
        LE w;
        w.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(50).u16(96).u32(0).u16(0);
        w.u16(1).u16(9).u16(0x0300).u32(static_cast<uint32_t>((18 + rec.s.size()) / 2)).u16(1).u32(8).u16(0);
        return w.s + rec.s;
    };
    auto s16 = [](int v) { return static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))); };

    LE line;  // a polyline across the picture with a pen 25,000 pixels wide
    line.u32(3 + 1 + 4).u16(0x0325).u16(2).u16(s16(-20000)).u16(25).u16(s16(20000)).u16(25);
    TMetafile wide = LoadMetafile(withPen(25000, line));
    TBitmap b = WhiteBitmap(100, 50);
    b.Canvas().Draw(0, 0, wide);
    for (auto [x, y] : {std::pair{0, 0}, {50, 25}, {99, 49}, {0, 49}}) EXPECT_EQ(b.PixelColor(x, y), clBlack) << x << "," << y;

    LE box;  // a rectangle far larger than the picture, outlined by a pen 8 pixels wide
    box.u32(7).u16(0x041B).u16(s16(32000)).u16(s16(32000)).u16(s16(-32000)).u16(s16(-32000));
    TMetafile huge = LoadMetafile(withPen(8, box));
    TBitmap c = WhiteBitmap(100, 50);
    c.Canvas().Brush().SetColor(clRed);
    c.Canvas().FillRect(Rect(0, 0, 100, 50));
    c.Canvas().Draw(0, 0, huge);
    // The picture lies inside the rectangle, far from its frame: the frame paints nothing here.
    for (auto [x, y] : {std::pair{0, 0}, {50, 25}, {99, 49}}) EXPECT_NE(c.PixelColor(x, y), clBlack) << x << "," << y;
}

TEST(MetafileFile, NewObjectsTakeTheLowestFreeHandle) {
    // Three pens, the first deleted before the third is made: the third takes handle 0, the
    // second keeps handle 1. The header claims one handle only; the table grows as pens come.
    auto pen = [](LE& rec, uint32_t color) { rec.u32(8).u16(0x02FA).u16(0).u16(1).u16(0).u32(color); };
    auto select = [](LE& rec, uint32_t handle) { rec.u32(4).u16(0x012D).u16(handle); };
    auto line = [](LE& rec, int y) { rec.u32(5).u16(0x0214).u16(static_cast<uint32_t>(y)).u16(0).u32(5).u16(0x0213).u16(static_cast<uint32_t>(y)).u16(100); };
    LE rec;
    pen(rec, 0x0000FF);                    // handle 0: red
    pen(rec, 0xFF0000);                    // handle 1: blue
    rec.u32(4).u16(0x01F0).u16(0);         // delete handle 0
    pen(rec, 0x008000);                    // green: takes handle 0
    pen(rec, 0x000000);                    // black: handle 2
    select(rec, 0);
    line(rec, 10);
    select(rec, 1);
    line(rec, 20);
    select(rec, 2);
    line(rec, 30);
    select(rec, 7);  // no such object: the black pen stays
    line(rec, 40);
    TBitmap b = PlayPlaceableWmf(rec, 1, 8);
    EXPECT_EQ(b.PixelColor(50, 10), clGreen);
    EXPECT_EQ(b.PixelColor(50, 20), clBlue);
    EXPECT_EQ(b.PixelColor(50, 30), clBlack);
    EXPECT_EQ(b.PixelColor(50, 40), clBlack);
}
}  // namespace picture_metafile_test
