// What the engine does around a whole-window paint: the notice embedded objects get before
// it, and an object that raises on it keeps its place and shows as a placeholder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/metafile.h"
#include "richtext/document/rt_object.h"

namespace engine_paint_pass_test {

using namespace richtext;
using rtedtest::Engine;

namespace {

// Counts the notices and the paints it gets; raises on the notice when asked to.
class TNoticedObject : public TRtObject {
public:
    explicit TNoticedObject(bool raise = false) : raise_(raise) {}
    std::string ClassName() const override { return "TNoticedObject"; }
    void BeforePaint() override {
        TRtObject::BeforePaint();
        ++notices;
        if (raise_) throw std::runtime_error("not ready");
    }
    void Paint() override {
        ++paints;
        Canvas->Brush().SetColor(0x00FF00);
        Canvas->FillRect(fw::TRect{ObjectRect.Left, ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom});
    }
    int notices = 0, paints = 0;

private:
    bool raise_;
};

TTextObj* Insert(Engine& t, TRtObject* obj) {
    TTextObj* rec = t.e.AddTextObject(obj);
    rec->Width = 720;
    rec->Height = 720;
    TAttr a = t.e.WritingAttr;
    a.Size = 10;
    t.e.InsertTextRun("ab", a);
    TAttr oa = a;
    oa.Style = {afsIsObject};
    oa.ObjectId = int16_t(rec->Id);
    t.e.InsertTextRun("\x01", oa);
    t.e.ReformatAll();
    return rec;
}

int Count(const fw::TBitmap& b, fw::TColor c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.PixelColor(x, y) == fw::ColorToRGB(c);
    return n;
}

}  // namespace

TEST(EnginePaintPass, ObjectsAreToldOnceBeforeEachWholeWindowPaintOnly) {
    Engine t(300, 100);
    auto* obj = new TNoticedObject();
    Insert(t, obj);
    obj->notices = 0;
    t.e.PaintAll();
    EXPECT_EQ(obj->notices, 1);
    EXPECT_TRUE(obj->DisplayUpdated);  // painted again after the notice
    // a part of the window is no whole-window pass
    t.e.PaintArea(0, 0, 20, 50);
    EXPECT_EQ(obj->notices, 1);
    // printing tells nothing either
    t.e.PaintMode = rtpmOutput;
    t.e.PaintRect(0, 0, 100, 300);
    EXPECT_EQ(obj->notices, 1);
    t.e.PaintMode = 0;
    t.e.Repaint();
    EXPECT_EQ(obj->notices, 2);
}

TEST(EnginePaintPass, AnObjectThatRaisesOnTheNoticeKeepsItsPlaceAndShowsAPlaceholder) {
    Engine t(300, 100);
    t.e.Color = 0xFFFFFF;
    auto* obj = new TNoticedObject(true);
    Insert(t, obj);
    t.e.PaintAll();
    EXPECT_EQ(obj->paints, 0);
    EXPECT_EQ(Count(t.bitmap, 0x00FF00), 0);
    ASSERT_EQ(t.e.TextObjects().size(), 1u);
    EXPECT_EQ(t.e.TextObjects()[0]->Object, obj);
    // the crossed frame where the object stands
    ASSERT_EQ(t.e.ObjectRects().size(), 1u);
    const TRtObjectRectEntry& r = t.e.ObjectRects()[0];
    int ink = 0;
    for (int y = r.Y; y < r.Y + r.Height; ++y) ink += t.bitmap.PixelColor(r.X, y) == fw::ColorToRGB(fw::clBlack);
    EXPECT_GT(ink, r.Height - 2);
    // the next pass does not ask it again, and it is still written
    t.e.Repaint();
    EXPECT_EQ(obj->notices, 1);
    EXPECT_NE(t.e.SaveToString("RTF").find("{\\*\\dovrane{"), std::string::npos);
}

TEST(EnginePaintPass, ColouredTextPaintedIntoAMetafileForPrintingStandsOnWhite) {
    // "black" in black, "red" in red; painted for output into a metafile, the metafile then
    // played over a yellow page
    struct Case {
        bool metafile;
        bool output;
        bool whiteExpected;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.metafile) + std::to_string(c.output));
        Engine t(300, 60);
        t.Load("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\fs28\\cf1 black \\cf2 red\\par}");
        fw::TBitmap page(300, 60);
        page.Canvas().Brush().SetColor(0x00FFFF);
        page.Canvas().FillRect(fw::TRect{0, 0, 300, 60});
        fw::TMetafile m;
        m.SetWidth(300);
        m.SetHeight(60);
        auto paint = [&](fw::TCanvas& canvas) {
            t.e.SetCanvas(&canvas);
            t.e.PaintMode = c.output ? rtpmOutput | rtpmNoBackgroundImage : rtpmTransparent;
            t.e.PaintRect(0, 0, 60, 300);
        };
        if (c.metafile) {
            {
                fw::TMetafileCanvas mc(m);
                paint(mc);
                t.e.SetCanvas(&t.bitmap.Canvas());
            }
            page.Canvas().StretchDraw(fw::TRect{0, 0, 300, 60}, m);
        } else {
            paint(page.Canvas());
        }
        // where the red word stands: between the first red pixel and the last one
        int left = 300, right = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                if (page.PixelColor(x, y) == fw::ColorToRGB(0x0000FF)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right);
        int blackRight = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                if (page.PixelColor(x, y) == fw::ColorToRGB(fw::clBlack)) blackRight = std::max(blackRight, x);
        ASSERT_GE(blackRight, 0);
        ASSERT_LT(blackRight, left);
        int white = 0, whiteUnderBlack = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                if (page.PixelColor(x, y) == fw::ColorToRGB(fw::clWhite)) (x > blackRight ? white : whiteUnderBlack)++;
        EXPECT_EQ(white > 20, c.whiteExpected);
        // the black word stands on the page's own yellow
        EXPECT_EQ(whiteUnderBlack, 0);
    }
}

TEST(EnginePaintPass, RunsOverTheBackgroundPictureComposedOffScreenLookTheSame) {
    // a 7 x 5 tile of four colours, so a tile out of phase would show
    auto tile = [] {
        auto b = std::make_unique<fw::TBitmap>(7, 5);
        const fw::TColor colours[] = {0xE0FFE0, 0xFFE0E0, 0xE0E0FF, 0xC0F0F0};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) b->Canvas().SetPixel(x, y, colours[(x / 2 + y) % 4]);
        return b;
    };
    for (int scroll : {0, 7}) {
        SCOPED_TRACE(scroll);
        fw::TBitmap plain(300, 80), buffered(300, 80);
        for (bool useBuffer : {false, true}) {
            Engine t(300, 80);
            t.e.Background = tile();
            t.Load("{\\rtf1\\fs24 Over the picture, \\b bold\\b0  and plain.\\par second line\\par third line\\par}");
            if (useBuffer) t.e.ViewOptions.Include(rtUseDoubleBuffer);
            t.e.ScrollY = scroll;
            fw::TBitmap& target = useBuffer ? buffered : plain;
            t.e.SetCanvas(&target.Canvas());
            t.e.PaintAll();
            if (useBuffer) {
                // the last run was composed in the program's buffer: it holds text
                const fw::TBitmap& rb = TRtRTFTextPaint::RunBuffer();
                EXPECT_GE(rb.Height(), t.e.Paragraphs->FirstLine->Height);
                int ink = 0;
                for (int y = 0; y < rb.Height(); ++y)
                    for (int x = 0; x < rb.Width(); ++x) ink += rb.PixelColor(x, y) == fw::ColorToRGB(fw::clBlack);
                EXPECT_GT(ink, 0);
            }
        }
        int differing = 0, text = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) {
                differing += plain.PixelColor(x, y) != buffered.PixelColor(x, y);
                text += plain.PixelColor(x, y) == fw::ColorToRGB(fw::clBlack);
            }
        EXPECT_GT(text, 100);
        EXPECT_EQ(differing, 0);
    }
}
}  // namespace engine_paint_pass_test
