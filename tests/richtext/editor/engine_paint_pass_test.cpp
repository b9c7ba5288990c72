// What the engine does around a whole-window paint: the notice embedded objects get before
// it, and an object that raises on it keeps its place and shows as a placeholder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "richtext/document/rt_object.h"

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
