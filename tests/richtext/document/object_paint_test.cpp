// Embedded objects on a canvas and in windows: the background behind them, the frame and
// handles of a selected object, the object's font, the placeholder of an object that fails to
// paint, control hosting and the picture base; the editor and toolbar bases, class
// registration and the library's finalization.
#include <gtest/gtest.h>

#include <stdexcept>

#include "doc_fixture.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/picture.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

using namespace richtext;

namespace {
// An engine that shows every object on screen, in a colour of its own.
class ShowingEngine : public TRtRTFTextIo {
public:
    int32_t color = fw::clRed;
    int updates = 0;
    int32_t DocumentColor() const override { return color; }
    bool GetObjectScreenRect(TRtObjectBase*) override { return true; }
    void UpdateObjectDisplay(TRtObjectBase*) override { ++updates; }
};

class PaintingObject : public TRtObject {
public:
    bool fail = false;
    int painted = 0;
    void Paint() override {
        ++painted;
        if (fail) throw std::runtime_error("cannot draw");
        Canvas->Brush().SetColor(fw::clBlue);
        Canvas->FillRect(fw::Rect(ObjectRect.Left, ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom));
    }
};

class PictureObject : public TRtOImageObject {
public:
    fw::TPicture picture;
    fw::TPicture* GetPicture() override { return &picture; }
};

void Fill(fw::TBitmap& b, fw::TColor c) {
    b.Canvas().Brush().SetColor(c);
    b.Canvas().FillRect(fw::Rect(0, 0, b.Width(), b.Height()));
}
}  // namespace

class ObjectPaint : public rttest::RtTest {
protected:
    ShowingEngine e;
};

TEST_F(ObjectPaint, BackgroundIsTheDocumentColourOrItsTiledPicture) {
    fw::TBitmap target(12, 10);
    Fill(target, fw::clWhite);
    TRtObject o;
    o.Engine = &e;
    o.ObjectRect = {2, 2, 8, 6};
    o.PaintBackground(&target.Canvas());
    EXPECT_EQ(target.Canvas().Pixels(2, 2), fw::clRed);
    EXPECT_EQ(target.Canvas().Pixels(7, 5), fw::clRed);
    EXPECT_EQ(target.Canvas().Pixels(8, 5), fw::clWhite);  // the right edge is excluded
    EXPECT_EQ(target.Canvas().Pixels(1, 2), fw::clWhite);

    // a 4 x 4 picture: blue left half, lime right half, the top row black
    e.Background = std::make_unique<fw::TBitmap>(4, 4);
    Fill(*e.Background, fw::clBlue);
    e.Background->Canvas().Brush().SetColor(fw::clLime);
    e.Background->Canvas().FillRect(fw::Rect(2, 0, 4, 4));
    for (int x = 0; x < 4; ++x) e.Background->Canvas().SetPixel(x, 0, fw::clBlack);
    o.ScreenRect = {3, 1, 9, 5};  // the tiles continue the window's pattern at the object
    Fill(target, fw::clWhite);
    o.PaintBackground(&target.Canvas());
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 8; ++x) {
            const int tx = (x + 3) % 4, ty = (y + 1) % 4;
            const fw::TColor want = ty == 0 ? fw::clBlack : tx < 2 ? fw::clBlue : fw::clLime;
            EXPECT_EQ(target.Canvas().Pixels(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(target.Canvas().Pixels(8, 3), fw::clWhite);
}

TEST_F(ObjectPaint, FrameHandlesFollowTheResizeOptions) {
    // object 40 x 30: the frame lies one pixel inside; handles are 5 x 5 inverted squares
    struct Probe {
        int x, y;
    };
    const Probe corner{3, 3}, top{19, 3}, bottom{19, 26}, left{3, 14}, right{36, 14};
    struct Case {
        TRtEditOptions options;
        std::vector<Probe> on, off;
    } cases[] = {
        {{}, {}, {corner, top, bottom, left, right}},
        {{rtObjectResizingKeepRatio}, {corner}, {top, left}},
        {{rtObjectResizingHeight}, {top, bottom}, {corner, left, right}},
        {{rtObjectResizingWidth}, {left, right}, {corner, top}},
        {{rtObjectResizingWidth, rtObjectResizingHeight, rtObjectResizingKeepRatio},
         {corner, top, bottom, left, right},
         {}},
    };
    for (const Case& c : cases) {
        fw::TBitmap target(40, 30);
        Fill(target, fw::clWhite);
        TRtObject o;
        o.Engine = &e;
        o.Canvas = &target.Canvas();
        o.ObjectRect = {0, 0, 40, 30};
        e.EditOptions = c.options;
        o.DrawFrame();
        for (const Probe& p : c.on) EXPECT_EQ(target.Canvas().Pixels(p.x, p.y), fw::clBlack) << p.x << "," << p.y;
        for (const Probe& p : c.off) EXPECT_EQ(target.Canvas().Pixels(p.x, p.y), fw::clWhite) << p.x << "," << p.y;
        EXPECT_EQ(target.Canvas().Pixels(1, 10), fw::clBlack);   // the outline
        EXPECT_EQ(target.Canvas().Pixels(0, 10), fw::clWhite);   // outside it
        EXPECT_EQ(target.Canvas().Pixels(20, 15), fw::clWhite);  // inside it
    }
    fw::TBitmap target(40, 30);
    Fill(target, fw::clWhite);
    TRtObject o;
    o.Engine = &e;
    o.Canvas = &target.Canvas();
    o.ObjectRect = {0, 0, 40, 30};
    e.EditOptions = TRtEditOptions{rtObjectResizingKeepRatio};
    e.ViewOptions.Include(rtHideObjectFrame);
    o.DrawFrame();
    EXPECT_EQ(target.Canvas().Pixels(1, 10), fw::clWhite);
    EXPECT_EQ(target.Canvas().Pixels(3, 3), fw::clWhite);
}

TEST_F(ObjectPaint, TheObjectFontGoesOntoTheCanvasInLayoutUnits) {
    struct Case {
        int32_t size;
        TRtScreenResMode mode;
        int32_t vres, height;
    } cases[] = {
        {12, TRtScreenResMode::rmNormal, 96, -16},
        {0, TRtScreenResMode::rmNormal, 96, -13},  // no size: 10 points
        {12, TRtScreenResMode::rm1440, 96, -240},
        {10, TRtScreenResMode::rmNormal, 600, -83},
    };
    for (const Case& c : cases) {
        fw::TCanvas canvas;
        TRtObject o;
        o.Engine = &e;
        o.Font.SetName("Times New Roman");
        o.Font.SetSize(c.size);
        e.ScreenResMode = c.mode;
        e.Header->VertRes = c.vres;
        o.PrepareFont(&canvas);
        EXPECT_EQ(canvas.Font().Height(), c.height) << c.size;
        EXPECT_EQ(canvas.Font().Name(), "Times New Roman");
    }
}

TEST_F(ObjectPaint, AFontChangeUpdatesTheObjectUnlessItIsActive) {
    TRtObject o;
    o.Engine = &e;
    int chained = 0;
    o.OnFontChange = [&](fw::TPersistent*) { ++chained; };
    o.Font.SetSize(14);
    EXPECT_EQ(e.updates, 1);
    EXPECT_EQ(chained, 1);
    o.Active = true;
    o.Font.SetName("Courier New");
    EXPECT_EQ(e.updates, 1);
    EXPECT_EQ(chained, 2);
}

TEST_F(ObjectPaint, AnObjectThatFailsToPaintShowsAPlaceholderAndStays) {
    fw::TBitmap target(30, 20);
    auto* o = new PaintingObject();
    TTextObj* rec = e.AddTextObject(o);
    rec->SetText("Seating plan");
    o->Engine = &e;
    o->TextObj = rec;
    o->Canvas = &target.Canvas();
    o->ObjectRect = {0, 0, 30, 20};
    e.DirectObjectPaint = true;

    Fill(target, fw::clRed);
    o->UpdateDisplay();
    EXPECT_EQ(target.Canvas().Pixels(15, 15), fw::clBlue);

    o->fail = true;
    Fill(target, fw::clRed);
    EXPECT_NO_THROW(o->UpdateDisplay());
    EXPECT_EQ(target.Canvas().Pixels(28, 18), fw::clWhite);  // the window colour
    EXPECT_EQ(e.FindTextObject(rec->Id), rec);
    EXPECT_EQ(rec->Object, o);

    // selected: painted, then framed
    o->fail = false;
    rec->Selected = true;
    e.EditOptions = TRtEditOptions{};
    Fill(target, fw::clRed);
    o->UpdateDisplay();
    EXPECT_EQ(target.Canvas().Pixels(1, 10), fw::clBlack);
    EXPECT_EQ(target.Canvas().Pixels(15, 10), fw::clBlue);
    EXPECT_EQ(o->painted, 3);
}

TEST_F(ObjectPaint, ControlsMoveOntoTheEditorWindowAndAreFreedWithTheirObject) {
    fw::TCustomControl window(nullptr);
    bool freed = false;
    struct Watched : fw::TCustomControl {
        bool* flag;
        explicit Watched(bool* f) : fw::TCustomControl(nullptr), flag(f) {}
        ~Watched() override { *flag = true; }
    };
    {
        TRtObject o;
        auto* control = new Watched(&freed);
        control->Show();
        o.SetControl(control);
        EXPECT_EQ(o.GetControl(), control);
        o.SetControlBounds(5, 6, 70, 20);
        EXPECT_EQ(control->Left(), 5);
        EXPECT_EQ(control->Width(), 70);
        o.SetParentWindow(&window);
        EXPECT_EQ(control->Parent(), &window);
        EXPECT_FALSE(control->Visible());
        EXPECT_EQ(o.ParentWindow(), &window);
    }
    EXPECT_FALSE(freed);  // the window holds it now and frees it with its children
    EXPECT_EQ(window.ControlCount(), 1);

    bool freed2 = false;
    {
        TRtObject o;
        o.SetControl(new Watched(&freed2));
    }
    EXPECT_TRUE(freed2);
}

TEST_F(ObjectPaint, PicturesTakeBitmapsAndGiveTheirNaturalSize) {
    PictureObject o;
    EXPECT_EQ(o.GetNaturalWidth(), 1001);  // nothing assigned yet
    fw::TBitmap b(30, 20);
    o.Assign(b);
    ASSERT_NE(o.picture.Graphic(), nullptr);
    EXPECT_EQ(o.picture.Width(), 30);
    EXPECT_EQ(o.GetNaturalWidth(), 450);
    EXPECT_EQ(o.GetNaturalHeight(), 300);
    fw::TFont notAPicture;
    EXPECT_THROW(o.Assign(notAPicture), fw::Exception);
}

namespace {
class ProbeEditor : public TRtCustomRtfEditClass {
public:
    void InputCharAt(bool, int32_t, TRtCustomRtfEditClass*, char) override {}
    void SaveToStreamThenClear(bool, fw::TStream&) override {}
    void IconSelection(fw::TComponent*, int&, const std::string&, int, int, int) override {}
    void ListSelection(fw::TComponent*, int&, const std::string&, int) override {}
    void SaveToStream(fw::TStream&) override {}
    void UpdateClientSize() override {}
};
class ProbeToolbar : public TRtCustomToolCtrl {
public:
    void SetColorPalette(const uint32_t*) override {}
    bool SelectIcon(int, int, int) override { return false; }
    bool DeselectIcon(int, int, int) override { return false; }
    bool EnableIcon(int, int, int, bool) override { return false; }
    void UpdateSelection(int, const std::string*, int32_t) override {}
    intptr_t ToolMessage(uint32_t, uintptr_t, intptr_t) override { return 0; }
};
}  // namespace

TEST_F(ObjectPaint, AToolbarReportsTheEditorItServes) {
    ProbeEditor editor;
    ProbeToolbar bar;
    std::vector<TRtCustomRtfEditClass*> seen;
    bar.RTFEditChanged = [&](TRtCustomToolCtrl* sender, TRtCustomRtfEditClass* ed) {
        EXPECT_EQ(sender, &bar);
        seen.push_back(ed);
    };
    bar.DoRTFEditChanged(&editor);
    EXPECT_EQ(bar.RtfEdit, &editor);
    bar.DoRTFEditChanged(nullptr);
    EXPECT_EQ(bar.RtfEdit, nullptr);
    EXPECT_EQ(seen, (std::vector<TRtCustomRtfEditClass*>{&editor, nullptr}));
}

namespace {
class FirstProbeClass : public TRtObject {
public:
    using TRtObject::TRtObject;
};
class SecondProbeClass : public TRtObject {
public:
    using TRtObject::TRtObject;
};
}  // namespace

TEST_F(ObjectPaint, ClassesAreRegisteredOnceByName) {
    RegisterClassesOnce({RtClass<FirstProbeClass>("TRtProbeOne"), RtClass<SecondProbeClass>("TRtProbeTwo")});
    ASSERT_NE(fw::GetClass("trtprobeone"), nullptr);
    EXPECT_FALSE(RegisterClassOnce(RtClass<FirstProbeClass>("TRtProbeOne")));
    // another class under a taken name is passed over instead of raising
    EXPECT_FALSE(RegisterClassOnce(RtClass<SecondProbeClass>("TRtProbeOne")));
    std::unique_ptr<fw::TPersistent> made(CreateRegisteredClass("TRtProbeTwo"));
    EXPECT_NE(dynamic_cast<SecondProbeClass*>(made.get()), nullptr);
}

TEST_F(ObjectPaint, FinalizationEndsTheLibraryAndAStartBeginsAfresh) {
    ASSERT_TRUE(RichTextDocumentInitialized());
    EXPECT_EQ(RtPrinter(), &fw::Printer());
    ASSERT_NE(RtPrinterCanvas(), nullptr);
    EXPECT_EQ(FindObjectClassForExtension(".BMP"), "TRtPictureData");
    DefaultReaderWriter().RTFWriter = "TSomethingElse";

    FinalizeRichTextDocument();
    EXPECT_FALSE(RichTextDocumentInitialized());
    EXPECT_EQ(RtPrinter(), nullptr);
    EXPECT_EQ(RtPrinterCanvas(), nullptr);
    EXPECT_EQ(FindObjectClassForExtension(".BMP"), "");
    EXPECT_EQ(DefaultBulletFont, "");

    InitializeRichTextDocument();
    EXPECT_EQ(FindObjectClassForExtension(".BMP"), "TRtPictureData");
    EXPECT_EQ(DefaultReaderWriter().RTFWriter, "TRtRTFWriter");
    EXPECT_EQ(DefaultBulletFont, "WingDings");
    EXPECT_NE(RtPrinterCanvas(), nullptr);
}

namespace {
class HookedEngine : public TRtRTFTextIo {
public:
    std::vector<uint8_t> measured;
    int32_t numbering = 0;
    void MeasureAttr(const TAttr& a) override { measured.push_back(a.Size); }
    int32_t NumberingIndent(TParagraph* par, TLine* line) override {
        return par->FirstLine == line ? numbering : 0;
    }
};
}  // namespace

TEST_F(ObjectPaint, LayoutAsksTheHooksForFontsAndNumbers) {
    HookedEngine h;
    rttest::AddPar(h, "");
    TParagraph* p = h.Paragraphs;
    p->ParAttr.Size = 14;
    h.MeasureChunk(p, p->FirstLine);
    EXPECT_EQ(h.measured, std::vector<uint8_t>{14});

    // a justified line spreads the free space that the number leaves over
    auto spread = [&](int32_t numbering) {
        HookedEngine j;
        TRtFixedMetrics m(10, 16, 13);
        j.LayoutMetrics = &m;
        TParagraph* q = rttest::AddPar(j, "a b c");
        j.MeasureParagraphChars(q);
        q->Alignment = uint8_t(TParAlign::paralBlock);
        q->Flags |= parJustifyLastLine;
        j.numbering = numbering;
        j.ComputeTabsAndJustify(q);
        return int32_t(q->FirstLine->JustWidth);
    };
    EXPECT_GT(spread(0), spread(200));
}
