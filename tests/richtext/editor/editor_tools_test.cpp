// The editor's tools together over a formatted text: the attribute controller pushes the state
// at the cursor to a real toolbar and ruler. The toolbar, ruler and text are put into one
// picture and compared with the one kept in tests/fixtures/richtext (TALLIBAR_UPDATE_GOLDEN set
// freezes the present picture instead).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "framework/core/files.h"
#include "framework/system/image_files.h"
#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/engine/render_document.h"
#include "richtext/editor/toolbar/attr_controller.h"
#include "richtext/editor/toolbar/rt_ruler.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace editor_tools_test {

using namespace richtext;

namespace {

const char* kText =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
    "\\pard\\qc\\fs28\\b Term report\\b0\\par"
    "\\pard\\li720\\fi-360\\tx2880\\fs22 Names\\tab {\\i grades} and {\\cf2 notes}.\\par"
    "\\pard\\qj\\fs20 The last paragraph is justified and long enough to wrap onto a second line here.\\par}";

TEST(RtEditorTools, ToolbarAndRulerShowTheStateAtTheCursor) {
    InitializeRichTextDocument();
    fw::TForm form;
    form.SetBounds(0, 0, 420, 200);
    auto* bar = new TRtToolBar(&form);
    bar->SetAlign(fw::TAlign::alTop);
    bar->SetParent(&form);
    bar->Setsel_ListBoxes({});  // font lists depend on the machine's fonts: not in the picture
    bar->Setsel_StatusIcons({TwpTbIcon::SelBold, TwpTbIcon::SelItalic, TwpTbIcon::SelUnder, TwpTbIcon::SelSuper,
                             TwpTbIcon::SelSub, TwpTbIcon::SelLeft, TwpTbIcon::SelRight, TwpTbIcon::SelBlock,
                             TwpTbIcon::SelCenter});
    bar->Setsel_ActionIcons({TwpTbIcon2::SelZoomIn, TwpTbIcon2::SelZoomOut});
    bar->Setsel_TableIcons({TwpTbIcon5::SelCreateTable, TwpTbIcon5::SelSelRow, TwpTbIcon5::SelInsRow,
                            TwpTbIcon5::SelDelRow, TwpTbIcon5::SelSelCol});
    bar->Setsel_OutlineIcons({TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers});
    auto* ruler = new TRtRuler(&form);
    ruler->SetBounds(0, 80, 420, 22);
    ruler->SetParent(&form);
    ruler->SetXOffset(10);
    auto* editorStandIn = new fw::TPanel(&form);  // the editor's place for the attach
    editorStandIn->SetParent(&form);
    testsupport::FormDriver driver(form);
    driver.Show();

    TRtRTFTextPaint engine;
    fw::TBitmap text;
    engine.LoadFromString(kText, "RTF");
    RenderDocument(engine, 400, text);
    ruler->SetEngine(&engine);
    ruler->TextWidth = 400;

    TRtToolState tools;
    tools.ToolBar = bar;
    bar->AutoEnabling = false;
    bar->SetEnabled(true);
    TRtSetModeControl c;
    c.Engine = &engine;
    c.Tools = &tools;
    c.ToolBar = bar;
    c.HorzRuler = ruler;
    c.Editor = editorStandIn;

    // The cursor in the heading: bold, centred.
    engine.CurPar = engine.Paragraphs;
    engine.WritingAttr = engine.CurPar->FirstLine->Attrs[0];
    c.UpdateCharAttr();
    c.UpdateParAttr();
    EXPECT_TRUE(bar->FindIconButton(0, rtgStyle, 2)->Down());
    EXPECT_TRUE(bar->FindIconButton(0, rtgAlign, 4)->Down());
    EXPECT_FALSE(bar->FindIconButton(0, rtgAlign, 1)->Down());
    EXPECT_FALSE(bar->FindIconButton(0, rtgTable, 7)->Enabled());  // outside a table

    // The cursor in the second paragraph: plain, left, indents and a tab stop on the ruler.
    engine.CurPar = engine.Paragraphs->Next;
    engine.WritingAttr = engine.CurPar->FirstLine->Attrs[0];
    c.UpdateCharAttr();
    c.UpdateParAttr();
    EXPECT_FALSE(bar->FindIconButton(0, rtgStyle, 2)->Down());
    EXPECT_TRUE(bar->FindIconButton(0, rtgAlign, 1)->Down());
    EXPECT_EQ(ruler->LeftMarker->Value(), 720);
    EXPECT_EQ(ruler->FirstMarker->Value(), -360);
    EXPECT_EQ(ruler->LeftMarker->Left() + ruler->LeftMarker->Width() / 2, 10 + ruler->MarkerPixels(720));
    driver.ProcessMessages();

    // One picture: toolbar, ruler, text.
    auto barShot = testsupport::Snapshot(*bar);
    auto rulerShot = testsupport::Snapshot(*ruler);
    fw::TBitmap picture;
    picture.SetPixelFormat(fw::TPixelFormat::pf24bit);
    picture.SetSize(420, barShot->Height() + rulerShot->Height() + text.Height());
    picture.Canvas().Brush().SetColor(fw::clWhite);
    picture.Canvas().FillRect(fw::Rect(0, 0, picture.Width(), picture.Height()));
    picture.Canvas().Draw(0, 0, *barShot);
    picture.Canvas().Draw(0, barShot->Height(), *rulerShot);
    picture.Canvas().Draw(10, barShot->Height() + rulerShot->Height(), text);
    // The tab stop at 2 inches stands on the ruler: ink at its position on the band's edge.
    int tabX = 10 + ruler->TextLeft + fw::MulDiv(2880, 96, 1440);
    EXPECT_EQ(rulerShot->Canvas().Pixels(tabX, ruler->LowerEdge() - 2), fw::clBlack);

    testsupport::SaveSnapshot(*bar, testsupport::SnapshotFolder() + "editor_tools_bar.png");
    const std::string golden = testsupport::FixturePath("richtext/editor_tools.png");
    std::string error;
    if (std::getenv("TALLIBAR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(fw::SaveBitmapAsPng(golden, picture, error)) << error;
        return;
    }
    fw::TBitmap expected;
    ASSERT_TRUE(fw::ReadImageFile(golden, 24, expected, error)) << error;
    ASSERT_EQ(expected.Width(), picture.Width());
    ASSERT_EQ(expected.Height(), picture.Height());
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (expected.PixelColor(x, y) != picture.PixelColor(x, y) && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace editor_tools_test
