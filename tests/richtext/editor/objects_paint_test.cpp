// How the objects paint (screen and printer, shapes, still pictures of the form controls), what
// they keep through the object stream, the GIF object's frames and animation on the program's
// clock, and the OLE box that opens nothing here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine_fixture.h"
#include "framework/core/clock.h"
#include "framework/core/string_list.h"
#include "framework/graphics/metafile.h"
#include "framework/widgets/application.h"
#include "image/gif_picture.h"
#include "objects_fixture.h"
#include "support/scripted_dialogs.h"

namespace objects_paint_test {

using namespace richtext;
using namespace rtobjtest;

namespace {

int Count(const fw::TBitmap& b, const fw::TRect& r, fw::TColor c) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += b.PixelColor(x, y) == c;
    return n;
}

fw::TBitmap White(int w, int h) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf24bit);
    b.Canvas().Brush().SetColor(fw::clWhite);
    b.Canvas().FillRect(fw::Rect(0, 0, w, h));
    return b;
}

// A w x h GIF of full frames in the colours given, each shown for `delay` hundredths.
void MakeGif(image::TGifPicture& gif, int w, int h, const std::vector<fw::TColor>& colours, int delay = 10) {
    for (fw::TColor c : colours) gif.GlobalColorMap().Add(c);
    for (size_t i = 0; i < colours.size(); ++i) {
        auto* f = new image::TGifSubImage(&gif);
        gif.AddFrame(f);
        f->PlaceFrame(0, 0, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f->PixelAt(x, y) = uint8_t(i);
        auto g = std::make_unique<image::TGifGraphicControlExtension>(f);
        g->SetDelayTime(uint16_t(delay));
        f->AddExtension(std::move(g));
    }
}

std::unique_ptr<TRtObject> Copy(TRtObject& o) { return std::unique_ptr<TRtObject>(o.Clone(nullptr)); }

}  // namespace

TEST_F(ObjectsTest, PictureWithoutPicturePaintsNothingOnScreenAndAPlaceholderWhenPrinted) {
    TRtOImage img;
    fw::TBitmap screen(60, 30, fw::TPixelFormat::pf24bit);
    screen.Canvas().Brush().SetColor(fw::clGreen);
    screen.Canvas().FillRect(fw::Rect(0, 0, 60, 30));
    img.PaintPicture(screen.Canvas(), fw::Rect(0, 0, 60, 30), true);
    EXPECT_EQ(Count(screen, fw::Rect(0, 0, 60, 30), fw::clGreen), 60 * 30);
    // printed: the window colour with "<Graphic>" at the top left
    img.PaintPicture(screen.Canvas(), fw::Rect(0, 0, 60, 30), false);
    EXPECT_EQ(Count(screen, fw::Rect(0, 0, 60, 30), fw::clGreen), 0);
    EXPECT_LT(Count(screen, fw::Rect(1, 1, 60, 20), fw::clWhite), 59 * 19 - 10);  // the text
    // a metafile canvas is no screen either
    fw::TMetafile m;
    EXPECT_FALSE(img.IsRasterDisplay(nullptr));
    {
        fw::TMetafileCanvas mc(m);
        EXPECT_FALSE(img.IsRasterDisplay(&mc));
    }
    EXPECT_TRUE(img.IsRasterDisplay(&screen.Canvas()));
}

TEST_F(ObjectsTest, TransparentPictureLeavesOutItsBottomRightColour) {
    TRtOImage img;
    img.GetPicture()->Assign(Pattern(4, 4, [](int x, int) { return x < 2 ? fw::clRed : fw::clBlue; }));
    img.SetTransparent(true);
    fw::TBitmap screen = White(4, 4);
    img.PaintPicture(screen.Canvas(), fw::Rect(0, 0, 4, 4), true);
    EXPECT_EQ(img.TransparentColor(), fw::clBlue);
    EXPECT_EQ(Count(screen, fw::Rect(0, 0, 4, 4), fw::clRed), 8);
    EXPECT_EQ(Count(screen, fw::Rect(0, 0, 4, 4), fw::clWhite), 8);
}

TEST_F(ObjectsTest, ShapesAreDrawnFromThePenWidth) {
    struct Case {
        TShapeType Shape;
        fw::TRect Expected;  // bounding box of the black outline
    };
    // 200 x 100 with a pen of width 1: the square is the height, centred
    for (const Case& c : {Case{TShapeType::stRectangle, fw::Rect(0, 0, 200, 100)},
                          Case{TShapeType::stSquare, fw::Rect(50, 0, 150, 100)},
                          Case{TShapeType::stCircle, fw::Rect(50, 0, 150, 100)},
                          Case{TShapeType::stRoundSquare, fw::Rect(50, 0, 150, 100)}}) {
        TRtOShape shape;
        shape.SetShape(c.Shape);
        shape.Brush().SetStyle(fw::TBrushStyle::bsClear);
        shape.SetColor(fw::clWhite);
        fw::TBitmap b = White(200, 100);
        shape.PaintShape(b.Canvas(), fw::Rect(0, 0, 200, 100));
        int left = 999, right = -1, top = 999, bottom = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (b.PixelColor(x, y) == fw::clBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        EXPECT_EQ(fw::Rect(left, top, right, bottom), c.Expected) << int(c.Shape);
    }
}

TEST_F(ObjectsTest, FormControlsPaintStillPictures) {
    struct Case {
        bool Checked;
        fw::TAlignment Align;
        int BoxLeft;
    };
    for (const Case& c : {Case{true, fw::TAlignment::taRightJustify, 1}, Case{false, fw::TAlignment::taRightJustify, 1},
                          Case{true, fw::TAlignment::taLeftJustify, 100 - 18}}) {
        TRtOCheckBox box;
        box.SetColor(fw::clWhite);
        box.SetChecked(c.Checked);
        box.SetAlignment(c.Align);
        fw::TBitmap b = White(100, 20);
        box.PaintStill(b.Canvas(), fw::Rect(0, 0, 100, 20));
        const fw::TRect inner = fw::Rect(c.BoxLeft + 2, 3, c.BoxLeft + 12, 13);
        EXPECT_EQ(Count(b, inner, fw::clBlack), c.Checked ? 100 : 0) << c.Checked << int(c.Align);
        EXPECT_EQ(Count(b, fw::Rect(c.BoxLeft, 1, c.BoxLeft + 1, 15), fw::clBlack), 14);
    }
    // a memo whose canvas measures no text height still ends
    TRtOMemo memo;
    memo.Font.SetSize(0);
    for (int i = 0; i < 50; ++i) memo.Lines().Add("line");
    memo.SetColor(fw::clWhite);
    fw::TBitmap b = White(80, 40);
    b.Canvas().Font().SetHeight(0);
    memo.PaintStill(b.Canvas(), fw::Rect(0, 0, 80, 40));
    fw::TCanvas measuring;
    memo.PaintStill(measuring, fw::Rect(0, 0, 80, 40));
    EXPECT_LT(Count(b, fw::Rect(0, 0, 80, 40), fw::clWhite), 80 * 40);
}

TEST_F(ObjectsTest, ObjectsKeepTheirStateThroughTheObjectStream) {
    struct Case {
        const char* Name;
        std::function<TRtObject*()> Make;
        std::function<void(TRtObject&)> Check;
    };
    const std::vector<Case> cases = {
        {"image",
         [] {
             auto* o = new TRtOImage();
             o->GetPicture()->Assign(Pattern(3, 2, [](int x, int y) { return fw::TColor(x * 40 + y * 90); }));
             o->SetTransparent(true);
             return o;
         },
         [](TRtObject& o) {
             auto& img = dynamic_cast<TRtOImage&>(o);
             EXPECT_TRUE(img.TransparentProp());
             const fw::TBitmap& b = img.GetPicture()->Bitmap();
             ASSERT_EQ(b.Width(), 3);
             EXPECT_EQ(b.PixelColor(2, 1), fw::TColor(2 * 40 + 90));
         }},
        {"shape",
         [] {
             auto* o = new TRtOShape();
             o->SetShape(TShapeType::stEllipse);
             o->Pen().SetWidth(3);
             o->Pen().SetColor(fw::clRed);
             o->Brush().SetColor(fw::clYellow);
             o->SetColor(fw::clAqua);
             return o;
         },
         [](TRtObject& o) {
             auto& s = dynamic_cast<TRtOShape&>(o);
             EXPECT_EQ(s.Shape(), TShapeType::stEllipse);
             EXPECT_EQ(s.Pen().Width(), 3);
             EXPECT_EQ(s.Pen().Color(), fw::clRed);
             EXPECT_EQ(s.Brush().Color(), fw::clYellow);
             EXPECT_EQ(s.Color(), fw::clAqua);
         }},
        {"edit",
         [] {
             auto* o = new TRtOEdit();
             o->SetText("typed text");
             o->Font.SetSize(14);
             return o;
         },
         [](TRtObject& o) {
             EXPECT_EQ(dynamic_cast<TRtOEdit&>(o).Text(), "typed text");
             EXPECT_EQ(o.Font.Size(), 14);
         }},
        {"combo",
         [] {
             auto* o = new TRtOComboBox();
             o->Items().Add("one");
             o->Items().Add("two");
             o->SetItemIndex(1);
             o->SetComboboxStyle(fw::TComboBoxStyle::csDropDownList);
             return o;
         },
         [](TRtObject& o) {
             auto& c = dynamic_cast<TRtOComboBox&>(o);
             EXPECT_EQ(c.Items().Text(), "one\r\ntwo\r\n");
             EXPECT_EQ(c.ItemIndex(), 1);
             EXPECT_EQ(c.ComboboxStyle(), fw::TComboBoxStyle::csDropDownList);
         }},
        {"check",
         [] {
             auto* o = new TRtOCheckBox();
             o->SetText("agree");
             o->SetChecked(true);
             o->SetAlignment(fw::TAlignment::taLeftJustify);
             return o;
         },
         [](TRtObject& o) {
             auto& c = dynamic_cast<TRtOCheckBox&>(o);
             EXPECT_EQ(c.Text(), "agree");
             EXPECT_TRUE(c.CheckedProp());
             EXPECT_EQ(c.Alignment(), fw::TAlignment::taLeftJustify);
         }},
        {"memo",
         [] {
             auto* o = new TRtOMemo();
             o->Lines().Add("first");
             o->Lines().Add("second");
             return o;
         },
         [](TRtObject& o) { EXPECT_EQ(dynamic_cast<TRtOMemo&>(o).Lines().Text(), "first\r\nsecond\r\n"); }},
        {"ole",
         [] {
             auto* o = new TRtOOLEBox();
             o->Container()->OleClassName = "Sheet";
             o->Container()->Storage = std::string("\0\1data", 6);
             o->GetPicture()->Assign(Pattern(2, 2, [](int, int) { return fw::clPurple; }));
             o->SetConvertToMetafile(true);
             return o;
         },
         [](TRtObject& o) {
             auto& b = dynamic_cast<TRtOOLEBox&>(o);
             EXPECT_EQ(b.Container()->Storage, std::string("\0\1data", 6));
             EXPECT_TRUE(b.ConvertToMetafile());
             // the picture of its last view stays with it: nothing here draws it anew
             EXPECT_EQ(b.GetPicture()->Bitmap().PixelColor(1, 1), fw::clPurple);
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TRtObject> o(c.Make());
        o->SetObjName(std::string("n-") + c.Name);
        o->SetWidthTW(1234);
        std::unique_ptr<TRtObject> back = Copy(*o);
        ASSERT_NE(back, nullptr) << c.Name;
        EXPECT_EQ(back->ClassName(), o->ClassName());
        EXPECT_EQ(back->ObjName(), std::string("n-") + c.Name);
        EXPECT_EQ(back->WidthTW(), 1234);
        SCOPED_TRACE(c.Name);
        c.Check(*back);
    }
}

TEST_F(ObjectsTest, GifObjectKeepsEveryFrameAndShowsTheFirst) {
    auto* obj = new TRtOGifImage();
    image::TGifPicture gif;
    MakeGif(gif, 6, 4, {fw::clRed, fw::clLime, fw::clBlue});
    obj->SetGif(gif);
    EXPECT_EQ(obj->GetDataFormat(), "GIF");
    EXPECT_EQ(obj->GetPicture()->Bitmap().PixelColor(0, 0), fw::clRed);
    // through an RTF document (the object stream in it)
    TRtRTFTextPaint d;
    InsertObject(d, obj, 90, 60);
    TRtRTFTextPaint back;
    back.LoadFromString(d.SaveToString("RTF"), "RTF");
    auto* g = Only<TRtOGifImage>(back);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Gif().Frames().Count(), 3);
    EXPECT_EQ(g->GetPicture()->Bitmap().PixelColor(5, 3), fw::clRed);
    fw::TMemoryStream a, b;
    obj->Gif().SaveToStream(a);
    g->Gif().SaveToStream(b);
    EXPECT_EQ(a.DataString(), b.DataString());

    // without a GIF it reports the format of its picture
    TRtOGifImage empty;
    EXPECT_EQ(empty.GetDataFormat(), "");
    empty.GetPicture()->Assign(Pattern(1, 1, [](int, int) { return fw::clRed; }));
    EXPECT_EQ(empty.GetDataFormat(), "BMP");
}

TEST_F(ObjectsTest, AnimatedGifPlaysOnTheProgramsClock) {
    fw::TFakeClock clock;
    fw::SetClock(&clock);
    fw::EnsureApplication();
    {
        rtedtest::Engine t(200, 60);
        t.e.Color = 0xFFFFFF;
        auto* obj = new TRtOGifImage();
        image::TGifPicture gif;
        MakeGif(gif, 16, 16, {fw::clRed, fw::clLime}, 10);
        obj->SetGif(gif);
        InsertObject(t.e, obj, 240, 240);
        t.e.ReformatAll();
        t.e.PaintAll();
        ASSERT_EQ(t.e.ObjectRects().size(), 1u);
        const TRtObjectRectEntry& r = t.e.ObjectRects()[0];
        const fw::TRect box = fw::Rect(r.X, r.Y - t.e.ScrollY, r.X + r.Width, r.Y - t.e.ScrollY + r.Height);
        ASSERT_EQ(r.Width, 16);
        EXPECT_EQ(Count(t.bitmap, box, fw::clRed), 256);
        // no time has passed: still the first frame
        fw::Application->ProcessMessages();
        EXPECT_EQ(Count(t.bitmap, box, fw::clRed), 256);
        for (int i = 0; i < 400 && Count(t.bitmap, box, fw::clLime) < 256; ++i) {
            clock.Advance(1);
            fw::Application->ProcessMessages();
        }
        EXPECT_EQ(Count(t.bitmap, box, fw::clLime), 256);
        EXPECT_GE(clock.Ticks, 100u);
        // printing shows the first frame whatever the animation shows
        fw::TBitmap page = White(16, 16);
        obj->PaintPicture(page.Canvas(), fw::Rect(0, 0, 16, 16), false);
        EXPECT_EQ(Count(page, fw::Rect(0, 0, 16, 16), fw::clRed), 256);
    }
    fw::SetClock(nullptr);
}

TEST_F(ObjectsTest, OleBoxOpensNothingAndSaysSo) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    rtedtest::Engine t(200, 60);
    auto* box = new TRtOOLEBox();
    box->Container()->OleClassName = "Word.Document";
    box->Container()->Storage = "native";
    box->GetPicture()->Assign(Pattern(4, 4, [](int, int) { return fw::clRed; }));
    InsertObject(t.e, box, 60, 60);
    t.e.ReformatAll();
    t.e.PaintAll();
    // the editor puts the box on its window and activates it (a double click edits it)
    fw::TPanel window(nullptr);
    box->SetParentWindow(&window);
    EXPECT_EQ(box->ParentWindow(), &window);
    box->Edit();
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_NE(dialogs.Records()[0].Text.find("(Word.Document) was made by another program"), std::string::npos)
        << dialogs.Records()[0].Text;
    EXPECT_FALSE(box->Active);
    EXPECT_FALSE(box->OleActive);
    EXPECT_EQ(box->Container()->Storage, "native");
    EXPECT_FALSE(box->GetControl()->Visible());
    // with ConvertToMetafile it is a picture and nothing is said
    box->SetConvertToMetafile(true);
    box->Activate();
    EXPECT_EQ(dialogs.Records().size(), 1u);
}

TEST_F(ObjectsTest, PaintBoxAsksItsProgramOnceUntilReset) {
    rtedtest::Engine t(200, 60);
    t.e.Color = 0xFFFFFF;
    auto* box = new TRtOPaintBox();
    int calls = 0;
    fw::TRect size;
    box->OnPaint = [&](TRtOPaintBox*, fw::TCanvas& c) {
        ++calls;
        size = c.ClipRect();
        c.Brush().SetColor(fw::clFuchsia);
        c.FillRect(c.ClipRect());
    };
    InsertObject(t.e, box, 300, 150);
    t.e.ReformatAll();
    t.e.PaintAll();
    t.e.PaintAll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(box->Painted());
    // the bitmap the program drew on has the object's size on screen
    EXPECT_EQ(box->GetPicture()->Bitmap().Width(), 20);
    EXPECT_EQ(box->GetPicture()->Bitmap().Height(), 10);
    ASSERT_EQ(t.e.ObjectRects().size(), 1u);
    const TRtObjectRectEntry& r = t.e.ObjectRects()[0];
    EXPECT_EQ(Count(t.bitmap, fw::Rect(r.X, r.Y - t.e.ScrollY, r.X + r.Width, r.Y - t.e.ScrollY + r.Height), fw::clFuchsia),
              200);
    box->ResetPainted();
    t.e.PaintAll();
    EXPECT_EQ(calls, 2);
}

TEST_F(ObjectsTest, FormControlsStandOverTheEditorWindowAtTheObjectsPlace) {
    rtedtest::Engine t(300, 80);
    fw::TPanel window(nullptr);
    window.SetBounds(0, 0, 300, 80);
    auto* edit = new TRtOEdit();
    edit->SetText("typed");
    InsertObject(t.e, edit, 1500, 300);
    edit->SetParentWindow(&window);
    t.e.ReformatAll();
    t.e.PaintAll();
    ASSERT_EQ(t.e.ObjectRects().size(), 1u);
    const TRtObjectRectEntry& r = t.e.ObjectRects()[0];
    fw::TControl* c = edit->GetControl();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), &window);
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(c->Left(), r.X);
    EXPECT_EQ(c->Top(), r.Y - t.e.ScrollY);
    EXPECT_EQ(c->Width(), 100);
    EXPECT_EQ(c->Height(), 20);
    EXPECT_EQ(c->Text(), "typed");
    // printing hides the control and draws its still picture
    t.e.Printing = true;
    edit->Canvas = &t.bitmap.Canvas();
    edit->Paint();
    t.e.Printing = false;
    EXPECT_FALSE(c->Visible());
    // the window goes first and frees the control with it; the object forgets it then
}

TEST_F(ObjectsTest, ControlsLiveAsLongAsTheirObjects) {
    fw::TPanel window(nullptr);
    {
        TRtOMemo memo;
        memo.SetParentWindow(&window);
        ASSERT_EQ(window.ControlCount(), 1);
    }
    // the object took its control with it, off the window
    EXPECT_EQ(window.ControlCount(), 0);
    // a picture's control never goes onto a window, so the window cannot free it twice
    TRtOImage img;
    img.SetParentWindow(&window);
    EXPECT_EQ(window.ControlCount(), 0);
}

TEST_F(ObjectsTest, FileFiltersAndDataFormatsOfEachClass) {
    struct Case {
        std::function<TRtObject*()> Make;
        const char* Filter;
        const char* Format;
    };
    const char* graphics = "Graphic Files (*.BMP,*.WMF)|*.BMP;*.WMF";
    const char* text = "Textfiles (*.TXT)|*.TXT";
    const std::vector<Case> cases = {
        {[] { return new TRtOImage(); }, graphics, ""},
        {[] { return new TRtOEdit(); }, text, ""},
        {[] { return new TRtOComboBox(); }, text, "TXT"},
        {[] { return new TRtOMemo(); }, text, "TXT"},
        {[] { return new TRtOCheckBox(); }, "", ""},
        {[] { return new TRtOShape(); }, "", "???"},
        {[] { return new TRtOOLEBox(); }, graphics, "OOO"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TRtObject> o(c.Make());
        EXPECT_EQ(o->GetFileFilter(), c.Filter) << o->ClassName();
        EXPECT_EQ(o->GetDataFormat(), c.Format) << o->ClassName();
    }
    // a metafile picture names its kind
    TRtOImage img;
    fw::TMetafile m;
    m.SetWidth(4);
    m.SetHeight(4);
    {
        fw::TMetafileCanvas c(m);
        c.Rectangle(0, 0, 3, 3);
    }
    img.GetPicture()->Assign(m);
    EXPECT_EQ(img.GetDataFormat(), "EMF");
    dynamic_cast<fw::TMetafile*>(img.GetPicture()->Graphic())->SetEnhanced(false);
    EXPECT_EQ(img.GetDataFormat(), "WMF");
    // the extensions find their classes
    EXPECT_EQ(FindObjectClassForExtension(".bmp"), "TRtOImage");
    EXPECT_EQ(FindObjectClassForExtension(".WMF"), "TRtOImage");
    EXPECT_EQ(FindObjectClassForExtension(".emf"), "TRtOImage");
    EXPECT_EQ(FindObjectClassForExtension(".txt"), "TRtOMemo");
    EXPECT_EQ(FindObjectClassForExtension(".gif"), "TRtOGifImage");
}
}  // namespace objects_paint_test
