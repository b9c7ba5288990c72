// Formatting of the selected paragraphs (indents, alignment, tabs, paragraph attributes, cells,
// page layout), the compact character-format flags, the bound writing font and the object
// environment (inserting pictures, naming objects, resize handles).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/font.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/extctrls.h"
#include "input_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/print/edit_print.h"

namespace format_selection_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {

const std::string kThree = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 first one\\par second two\\par third three}";

// Selects from offset a to offset b.
void Select(Editor& ed, int a, int b) { ed.e.SelectOffsets(a, b - a); }

}  // namespace

TEST(FormatSelection, TheParagraphOnlyTouchedAtItsStartIsLeftAlone) {
    // first one = 0..9, paragraph end 9; "second two" starts at 10
    struct Case {
        int from, to;
        std::vector<bool> changed;
    } cases[] = {
        {3, 10, {true, false, false}},   // ends at offset 0 of the second paragraph
        {10, 3, {true, false, false}},   // the same, selected backwards
        {3, 11, {true, true, false}},    // one character into it
        {12, 24, {false, true, true}},
        {4, 4, {true, false, false}},    // no selection: the cursor paragraph
    };
    // each command changes one value of the paragraphs it formats
    struct Command {
        const char* name;
        std::function<void(TRtRTFTextInput&)> apply;
        std::function<bool(const TParagraph&)> changed;
    };
    const Command commands[] = {
        {"alignment", [](TRtRTFTextInput& e) { e.SetAlignment(2); },
         [](const TParagraph& p) { return p.Alignment == 2; }},
        {"indents", [](TRtRTFTextInput& e) { e.SetIndents(false, -1000, 720, -1000); },
         [](const TParagraph& p) { return p.IndentLeft == 720; }},
        {"tabs", [](TRtRTFTextInput& e) { e.SetTabStops(0x3, false); },
         [](const TParagraph& p) { return p.Tabs == 0x3u; }},
        {"paragraph attributes",
         [](TRtRTFTextInput& e) {
             TParagraph v;
             v.SpaceBefore = 120;
             e.ApplyParAttr(v, nullptr, 0x8);
         },
         [](const TParagraph& p) { return p.SpaceBefore == 120; }},
    };
    for (const Command& cmd : commands)
        for (const Case& c : cases) {
            Editor ed;
            ed.Load(kThree);
            ed.At(c.from);
            for (int i = c.from; i < c.to; ++i) ed.e.MoveCursor(mcRight, true);
            for (int i = c.from; i > c.to; --i) ed.e.MoveCursor(mcLeft, true);
            cmd.apply(ed.e);
            std::vector<bool> changed;
            for (TParagraph* p = ed.e.Paragraphs; p; p = p->Next) changed.push_back(cmd.changed(*p));
            EXPECT_EQ(changed, c.changed) << cmd.name << " " << c.from << "-" << c.to;
        }
}

TEST(FormatSelection, SameAlignmentAtTheCursorRecordsNoUndo) {
    Editor ed;
    ed.Load(kThree);
    ed.At(2);
    const int before = ed.e.UndoRecordCount();
    ed.e.SetAlignment(0);
    EXPECT_EQ(ed.e.UndoRecordCount(), before);
    ed.e.SetAlignment(1);
    EXPECT_EQ(ed.e.UndoRecordCount(), before + 1);
    ed.e.Undo();
    EXPECT_EQ(ed.e.Paragraphs->Alignment, 0);
}

TEST(FormatSelection, IndentsKeepUnchangedValuesAndIgnoreHugeOnes) {
    Editor ed;
    ed.Load(kThree);
    Select(ed, 0, 15);
    ed.e.SetIndents(false, -1000, 720, 70000);
    TParagraph* p = ed.e.Paragraphs;
    EXPECT_EQ(p->IndentLeft, 720);
    EXPECT_EQ(p->IndentFirst, 0);
    EXPECT_EQ(p->IndentRight, 0);
    EXPECT_EQ(p->Next->IndentLeft, 720);
    EXPECT_EQ(p->Next->Next->IndentLeft, 0);
    // the lines moved right by half an inch
    EXPECT_EQ(ed.e.LeftIndentPixels(p, p->FirstLine), 48);
}

TEST(FormatSelection, TabStopsAreAddedAndRemoved) {
    Editor ed;
    ed.Load(kThree);
    ed.At(12);
    ed.e.SetTabStops(0x5, false);
    EXPECT_EQ(ed.e.Paragraphs->Next->Tabs, 0x5u);
    EXPECT_EQ(ed.e.Header->CurrentTabSet, 0x5u);
    ed.e.SetTabStops(0x1, true);
    EXPECT_EQ(ed.e.Paragraphs->Next->Tabs, 0x4u);
    EXPECT_EQ(ed.e.Paragraphs->Tabs, 0u);
}

TEST(FormatSelection, ParagraphAttributesByMask) {
    Editor ed;
    ed.Load(kThree);
    ed.At(0);
    TParagraph v;
    v.SpaceBefore = 120;
    v.SpaceAfter = 240;
    v.ShadingColors = 0x30;
    v.Border = 0x10;  // left border
    v.Flags = parKeep;
    ASSERT_TRUE(ed.e.ApplyParAttr(v, nullptr, 0x8 | 0x40 | 0x1000 | 0x400 | 0x1000000));
    TParagraph* p = ed.e.Paragraphs;
    EXPECT_EQ(p->SpaceBefore, 120);
    EXPECT_EQ(p->SpaceAfter, 240);
    EXPECT_EQ(p->ShadingColors, 0x30);
    EXPECT_EQ(p->ParShading, 100);  // shading colour on an unshaded paragraph: 100 percent
    EXPECT_EQ(p->Border, 0x11);     // borders-on bit follows the side bits
    EXPECT_TRUE(p->Flags & parKeep);
    v.Border = 0;
    ed.e.ApplyParAttr(v, nullptr, 0x400);
    EXPECT_EQ(p->Border, 0);
    ed.e.ReadOnly = true;
    EXPECT_FALSE(ed.e.ApplyParAttr(v, nullptr, 0x8));
}

// Each mask bit changes its own part of the paragraph, with one undo record of the attributes.
TEST(FormatSelection, EachParagraphAttributeMaskBitChangesItsPart) {
    struct Case {
        const char* what;
        std::function<void(TParagraph&)> before, values;
        uint32_t mask;
        std::function<bool(const TParagraph&)> after;
    };
    const auto none = [](TParagraph&) {};
    const Case cases[] = {
        {"left indent", none, [](TParagraph& v) { v.IndentLeft = 300; }, 0x1,
         [](const TParagraph& p) { return p.IndentLeft == 300 && p.IndentRight == 0; }},
        {"right indent", none, [](TParagraph& v) { v.IndentRight = 301; }, 0x2,
         [](const TParagraph& p) { return p.IndentRight == 301 && p.IndentLeft == 0; }},
        {"first indent", none, [](TParagraph& v) { v.IndentFirst = -100; }, 0x4,
         [](const TParagraph& p) { return p.IndentFirst == -100; }},
        {"paragraph id", none, [](TParagraph& v) { v.ParId = 9; }, 0x200000, [](const TParagraph& p) { return p.ParId == 9; }},
        {"shading colour keeps a shading already set", [](TParagraph& p) { p.ParShading = 40; },
         [](TParagraph& v) { v.ShadingColors = 0x20; }, 0x1000,
         [](const TParagraph& p) { return p.ShadingColors == 0x20 && p.ParShading == 40; }},
        {"shading", none, [](TParagraph& v) { v.ParShading = 25; }, 0x2000,
         [](const TParagraph& p) { return p.ParShading == 25 && p.ShadingColors == 0; }},
        {"line spacing", none, [](TParagraph& v) { v.SpaceBetween = 360; }, 0x20,
         [](const TParagraph& p) { return p.SpaceBetween == 360; }},
        {"protected", none, [](TParagraph& v) { v.Flags = parProtected; }, 0x2000000,
         [](const TParagraph& p) { return (p.Flags & parProtected) != 0; }},
        {"keep cleared", [](TParagraph& p) { p.Flags |= parKeep; }, none, 0x1000000,
         [](const TParagraph& p) { return (p.Flags & parKeep) == 0; }},
        {"multiple line spacing", none, [](TParagraph& v) { v.Flags = parLineSpacingMultiple; }, 0x10,
         [](const TParagraph& p) { return (p.Flags & parLineSpacingMultiple) != 0; }},
        {"numbering style drops the level", [](TParagraph& p) { p.NumberLevel = 3; },
         [](TParagraph& v) { v.NumberStyle = 2; }, 0x8000,
         [](const TParagraph& p) { return p.NumberStyle == 2 && p.NumberLevel == 0; }},
        {"outline level drops the style", [](TParagraph& p) { p.NumberStyle = 2; },
         [](TParagraph& v) { v.NumberLevel = 4; }, 0x10000,
         [](const TParagraph& p) { return p.NumberStyle == 0 && p.NumberLevel == 4; }},
        {"outline on", none, none, 0x80000, [](const TParagraph& p) { return (p.Flags & parOutline) != 0; }},
        {"outline off", [](TParagraph& p) { p.Flags |= parOutline; }, none, 0x100000,
         [](const TParagraph& p) { return (p.Flags & parOutline) == 0; }},
        {"alignment", none, [](TParagraph& v) { v.Alignment = 2; }, 0x800, [](const TParagraph& p) { return p.Alignment == 2; }},
        {"borders-on bit alone is cleared", none, [](TParagraph& v) { v.Border = 0x01; }, 0x400,
         [](const TParagraph& p) { return p.Border == 0; }},
        {"previous level of level 2", [](TParagraph& p) { p.NumberLevel = 2; }, none, 0x40000,
         [](const TParagraph& p) { return p.NumberLevel == 1 && p.IndentFirst >= -p.IndentLeft; }},
        {"previous level of a missing style below 360 twips", [](TParagraph& p) {
             p.NumberStyle = 77;
             p.IndentLeft = 200;
             p.IndentFirst = -100;
         }, none, 0x40000, [](const TParagraph& p) { return p.IndentLeft == 0 && p.IndentFirst == 0; }},
        {"previous level without numbering", [](TParagraph& p) {
             p.IndentLeft = 500;
             p.IndentFirst = 100;
         }, none, 0x40000, [](const TParagraph& p) { return p.IndentLeft == 0 && p.IndentFirst == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        ed.Load(kThree);
        ed.At(2);
        c.before(*ed.e.Paragraphs);
        TParagraph v;
        c.values(v);
        EXPECT_TRUE(ed.e.ApplyParAttr(v, nullptr, c.mask));
        EXPECT_TRUE(c.after(*ed.e.Paragraphs));
        EXPECT_EQ(ed.e.UndoKind(), ukAttributes);
    }
}

TEST(FormatSelection, ReadOnlyTextIgnoresEveryFormattingCommand) {
    Editor ed;
    ed.Load(kThree);
    Select(ed, 2, 15);
    const std::string before = ed.Rtf();
    const int32_t width = ed.e.Header->PageWidth();
    ed.e.ReadOnly = true;
    ed.e.SetIndents(false, 100, 200, 300);
    ed.e.SetAlignment(2);
    ed.e.SetTabStops(0x3, false);
    ed.e.SetTableIndents(false, 100, 100);
    ed.e.SetCellProperties("x", "y", 1, 7);
    ed.e.SetPageLayout(100, 100, 100, 100, 5000, 5000);
    TParagraph v;
    v.SpaceBefore = 120;
    EXPECT_FALSE(ed.e.ApplyParAttr(v, nullptr, 0x8));
    EXPECT_EQ(ed.Rtf(), before);
    EXPECT_EQ(ed.e.Header->PageWidth(), width);
    EXPECT_EQ(ed.e.UndoRecordCount(), 0);
}

TEST(FormatSelection, MarkedCellsAreFormattedBeforeTheSelection) {
    Editor ed;
    ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell"
            "\\row\\pard after}");
    ed.e.MarkTableColumn(ed.e.Paragraphs->Next);
    ed.e.SetAlignment(2);
    EXPECT_EQ(ed.e.Paragraphs->Alignment, 0);
    EXPECT_EQ(ed.e.Paragraphs->Next->Alignment, 2);
    EXPECT_EQ(ed.e.LastParagraph()->Alignment, 0);
}

// The table indents change the definition of the selected cells' table, with no undo record.
TEST(FormatSelection, TableIndentsChangeTheTablesDefinition) {
    Editor ed;
    ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell"
            "\\row\\pard after}");
    TParagraph* a = ed.e.Paragraphs;
    const int32_t id = ed.e.AddTableDef("", 100, 200, 0);
    for (TParagraph* p = a; p && (p->Flags & parIsCell); p = p->Next) ed.e.GetParObjectTable(p)->TableId = id;
    ed.At(0);
    ed.e.SetTableIndents(false, 300, -1000);
    std::string name;
    int32_t data[3] = {0, 0, 0};
    ASSERT_TRUE(ed.e.TableDefs.GetItem(name, data, id));
    EXPECT_EQ(data[0], 300);
    EXPECT_EQ(data[1], 200);
    EXPECT_EQ(ed.e.UndoRecordCount(), 0);
    EXPECT_TRUE(ed.e.ParAttrChanged);
    // a cell without a table number is skipped
    ed.e.GetParObjectTable(a)->TableId = 0;
    ed.e.SetTableIndents(false, 500, 500);
    ASSERT_TRUE(ed.e.TableDefs.GetItem(name, data, id));
    EXPECT_EQ(data[0], 300);
}

TEST(FormatSelection, OutlineLevelsGoDownToNineAndBack) {
    Editor ed;
    ed.Load(kThree);
    ed.At(0);
    TParagraph v;
    for (int i = 0; i < 12; ++i) ed.e.ApplyParAttr(v, nullptr, 0x20000);
    TParagraph* p = ed.e.Paragraphs;
    EXPECT_EQ(p->NumberLevel, 9);
    EXPECT_GE(p->IndentFirst, -p->IndentLeft);
    for (int i = 0; i < 12; ++i) ed.e.ApplyParAttr(v, nullptr, 0x40000);
    EXPECT_EQ(p->NumberLevel, 0);
    EXPECT_EQ(p->IndentLeft, 0);
    EXPECT_EQ(p->IndentFirst, 0);
}

TEST(FormatSelection, PreviousLevelWithAMissingStyleMovesLeftBy360) {
    Editor ed;
    ed.Load(kThree);
    ed.At(0);
    TParagraph* p = ed.e.Paragraphs;
    p->NumberStyle = 77;  // no such style
    p->IndentLeft = 1000;
    p->IndentFirst = -200;
    TParagraph v;
    ed.e.ApplyParAttr(v, nullptr, 0x40000);
    EXPECT_EQ(p->IndentLeft, 640);
    EXPECT_EQ(p->IndentFirst, -200);
}

TEST(FormatSelection, CellPropertiesTouchTheCellsOfTheSelection) {
    Editor ed;
    ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\trowd\\cellx2000\\cellx4000 \\intbl a\\cell \\intbl b\\cell "
            "\\row \\pard after}");
    Select(ed, 0, 2);  // from the first cell to the start of the second
    ed.e.SetCellProperties("Score", "SUM", 3, 0x1 | 0x4);
    TParagraph* a = ed.e.Paragraphs;
    TParObjectTable* ca = TRtRTFText::FindParObjectTable(a);
    TParObjectTable* cb = TRtRTFText::FindParObjectTable(a->Next);
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->CellName, "Score");
    EXPECT_EQ(ca->CellFormat, 3);
    EXPECT_EQ(ca->CellCommand, "");
    EXPECT_EQ(cb->CellName, "Score");  // the cell commands take the untouched end too
}

TEST(FormatSelection, PageLayoutSetsOnlyGivenValues) {
    Editor ed;
    ed.Load(kThree);
    const int32_t top = ed.e.Header->TopMargin();
    ed.e.SetPageLayout(1000, 1100, -1000, 900, 12240, 15840);
    EXPECT_EQ(ed.e.Header->LeftMargin(), 1000);
    EXPECT_EQ(ed.e.Header->RightMargin(), 1100);
    EXPECT_EQ(ed.e.Header->TopMargin(), top);
    EXPECT_EQ(ed.e.Header->BottomMargin(), 900);
    EXPECT_EQ(ed.e.Header->PageWidth(), 12240);
}

TEST(FormatSelection, SelAttrFlagsBuildTheChangeMask) {
    struct Case {
        uint8_t flags;
        uint32_t mask;
    } cases[] = {{0x01, 0x1}, {0x02, 0x2}, {0x04, 0x10}, {0x08, 0x20}, {0x20, 0x40}, {0x40, 0x400},
                 {0x10, 0x80}, {0x30, 0x40}, {0x50, 0x400}, {0x65, 0x51}};
    for (const Case& c : cases) EXPECT_EQ(TRtCustomRtfEditPrint::SelAttrMask(c.flags), c.mask) << int(c.flags);
}

// ---------------- the writing font ----------------

TEST(WritingFont, SettersFormatTheSelectionAndTheWritingAttribute) {
    Editor ed;
    ed.Load(kThree);
    TRtFont& f = *ed.e.WritingFont;
    Select(ed, 0, 5);
    f.SetName("Times New Roman");
    f.SetSize(16);
    const TLine* l = ed.e.Paragraphs->FirstLine;
    EXPECT_EQ(ed.e.Header->FontNames[l->Attrs[0].Font], "Times New Roman");
    EXPECT_EQ(l->Attrs[0].Size, 16);
    EXPECT_NE(l->Attrs[6].Size, 16);  // outside the selection
    EXPECT_EQ(f.GetName(), "Times New Roman");
    EXPECT_EQ(f.GetSize(), 16);
    f.SetSize(0);  // stored, formats nothing
    EXPECT_EQ(f.Size, 0);
    EXPECT_EQ(f.GetSize(), 16);
    // a style replaces the style group; the no-colour value changes no colour
    f.SetStyle(WrtStyle{afsBold, afsItalic});
    f.SetStyle(WrtStyle{afsUnderline});
    EXPECT_EQ((l->Attrs[0].Style * WrtStyle{afsBold, afsItalic, afsUnderline}), (WrtStyle{afsUnderline}));
    f.SetColor(0x0000FF);
    f.SetColor(TRtFont::kNoColor);
    EXPECT_EQ(ed.e.Header->Colors[l->Attrs[0].Color & 0x0F], 0x0000FFu);
    EXPECT_EQ(f.GetColor(), 0x0000FF);
}

TEST(WritingFont, BackgroundColourIsNoneUnlessUsed) {
    Editor ed;
    ed.Load(kThree);
    TRtFont& f = *ed.e.WritingFont;
    f.SetBKColor(0x00FFFF);
    EXPECT_EQ(f.GetBKColor(), TRtFont::kNoColor);
    f.UseBKColor = true;
    EXPECT_EQ(f.GetBKColor(), 0x00FFFF);
}

TEST(WritingFont, AssignFromAFrameworkFont) {
    TRtFont f;
    fw::TFont font;
    font.SetName("Arial");
    font.SetSize(14);
    font.SetStyle({fw::TFontStyle::fsBold, fw::TFontStyle::fsUnderline});
    f.Assign(font);
    EXPECT_EQ(f.Style, (WrtStyle{afsBold, afsUnderline}));
    EXPECT_EQ(f.Size, 14);
    EXPECT_EQ(f.BKColor, TRtFont::kNoColor);
    fw::TFont back;
    f.AssignTo(back);
    EXPECT_TRUE(back.Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_FALSE(back.Style().Contains(fw::TFontStyle::fsItalic));
    // a new font is 11-point Arial without colours; another font takes the values it reads,
    // so an unused background colour arrives as none
    TRtFont fresh;
    EXPECT_EQ(fresh.Name, "Arial");
    EXPECT_EQ(fresh.Size, 11);
    EXPECT_EQ(fresh.Color, TRtFont::kNoColor);
    f.Color = 0x00FF00;
    f.BKColor = 0x0000FF;
    f.AssignTo(fresh);
    EXPECT_EQ(fresh.Style, f.Style);
    EXPECT_EQ(fresh.Size, 14);
    EXPECT_EQ(fresh.Color, 0x00FF00);
    EXPECT_EQ(fresh.BKColor, TRtFont::kNoColor);
}

// ---------------- the object environment ----------------

TEST(ObjectEnv, ABitmapOf96By48PixelsIs1440By720Twips) {
    Editor ed;
    ed.Load(kThree);
    ed.At(5);
    TRtObjectEnv env(nullptr, ed.e);
    fw::TBitmap bmp(96, 48);
    const uint16_t id = env.InsertObject(&bmp);
    ASSERT_NE(id, 0);
    TTextObj* r = ed.e.FindTextObject(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Width, 1440);
    EXPECT_EQ(r->Height, 720);
    // the library's picture object registered for bitmaps, owned by the text from now on
    auto* o = dynamic_cast<TRtObject*>(r->Object);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->WidthTW(), 1440);
    EXPECT_EQ(o->HeightTW(), 720);
    // the placeholder character stands at the cursor
    const TLine* l = ed.e.Paragraphs->FirstLine;
    EXPECT_EQ(l->Ch(5), 1);
    EXPECT_TRUE(l->Attrs[5].Style.Contains(afsIsObject));
    EXPECT_EQ(l->Attrs[5].ObjectId, id);
    EXPECT_FALSE(ed.e.WritingAttr.Style.Contains(afsIsObject));
    // an image gives its picture; a metafile that names no resolution and is wider than 1000
    // is taken at the screen's pixels per inch
    fw::TImage image(nullptr);
    image.Picture().Assign(fw::TBitmap(48, 48));
    fw::TMetafile wide;
    wide.SetWidth(1920);
    wide.SetHeight(960);
    wide.SetInch(0);
    struct Case {
        fw::TPersistent* source;
        int32_t width, height;
    } cases[] = {{&image, 720, 720}, {&wide, 28800, 14400}};
    for (const Case& c : cases) {
        const uint16_t made = env.InsertObject(c.source);
        ASSERT_NE(made, 0);
        EXPECT_EQ(ed.e.FindTextObject(made)->Width, c.width);
        EXPECT_EQ(ed.e.FindTextObject(made)->Height, c.height);
    }
}

TEST(ObjectEnv, RefusedSourcesInsertNothing) {
    Editor ed;
    ed.Load(kThree);
    TRtObjectEnv env(nullptr, ed.e);
    fw::TPicture empty;
    EXPECT_EQ(env.InsertObject(&empty), 0);
    env.CanEdit = [] { return false; };
    fw::TBitmap bmp(10, 10);
    EXPECT_EQ(env.InsertObject(&bmp), 0);
    env.CanEdit = nullptr;
    fw::TFont notAnObject;
    try {
        env.InsertObject(&notAnObject);
        ADD_FAILURE() << "no exception";
    } catch (const fw::Exception& ex) {
        EXPECT_EQ(ex.Message, "Cannot use other objects than of type TRtObject.");
    }
    // a file type no object class is registered for makes no object
    EXPECT_EQ(env.LoadPictureObject("picture.xyz", false), nullptr);
    EXPECT_EQ(ed.e.PlainText().find('\x01'), std::string::npos);
}

TEST(ObjectEnv, ObjectTextKeepsSixtyCharacters) {
    Editor ed;
    ed.Load(kThree);
    TRtObjectEnv env(nullptr, ed.e);
    fw::TBitmap bmp(20, 20);
    const uint16_t id = env.InsertObject(&bmp);
    env.SetObjectText(id, std::string(100, 'n'));
    EXPECT_EQ(ed.e.FindTextObject(id)->GetText(), std::string(60, 'n'));
    env.SetObjectText(0, "nothing");  // id 0 finds none
}

TEST(ObjectEnv, HandlesAreFoundWhereTheyAreDrawn) {
    Editor ed;
    ed.Load(kThree);
    TRtObjectEnv env(nullptr, ed.e);
    TTextObj* r = ed.e.AddTextObject(nullptr);
    r->Anchor = 2;
    r->X = 100;
    r->Y = 100;
    r->PixelWidth = 60;
    r->PixelHeight = 40;
    struct Case {
        TRtEditOptions options;
        int32_t x, y;
        uint8_t code;
        int32_t cursor;
    } cases[] = {
        {{rtObjectResizingKeepRatio}, 101, 101, ohLeft | ohTop, crSizeNWSE},
        {{rtObjectResizingKeepRatio}, 158, 138, ohRight | ohBottom, crSizeNWSE},
        {{rtObjectResizingKeepRatio}, 158, 101, ohRight | ohTop, crSizeNESW},
        {{rtObjectResizingKeepRatio}, 101, 120, 0, 0},  // no middle handle without width resizing
        {{rtObjectResizingWidth}, 101, 120, ohLeft | ohVertMiddle, crSizeWE},
        {{rtObjectResizingWidth}, 158, 121, ohRight | ohVertMiddle, crSizeWE},
        {{rtObjectResizingWidth}, 130, 101, 0, 0},  // the top middle is a height handle
        {{rtObjectResizingHeight}, 130, 101, ohHorzMiddle | ohTop, crSizeNS},
        {{rtObjectResizingHeight}, 129, 138, ohHorzMiddle | ohBottom, crSizeNS},
        {{rtObjectResizingHeight}, 101, 101, 0, 0},
        {{rtObjectResizingWidth, rtObjectResizingHeight}, 130, 120, 0, 0},  // the middle of the object
    };
    for (const Case& c : cases) {
        ed.e.EditOptions = c.options;
        EXPECT_EQ(env.ObjectAtPoint(c.x, c.y), r);
        EXPECT_EQ(env.HandleCode, c.code) << c.x << "," << c.y;
        EXPECT_EQ(env.HandleCursor, c.cursor) << c.x << "," << c.y;
    }
    EXPECT_EQ(env.ObjectAtPoint(10, 10), nullptr);
}

TEST(ObjectEnv, DragAccumulatesAndReportsTheChange) {
    Editor ed;
    ed.Load(kThree);
    TRtObjectEnv env(nullptr, ed.e);
    TTextObj* r = ed.e.AddTextObject(nullptr);
    int32_t got[4] = {0, 0, 0, 0};
    TTextObj* moved = nullptr;
    env.OnObjectMoved = [&](TTextObj* t, int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
        moved = t;
        got[0] = dx, got[1] = dy, got[2] = dw, got[3] = dh;
    };
    env.BeginObjectDrag({50, 50, 110, 90}, r);
    env.MoveObjectDrag(5, 3, 0, 0);
    env.MoveObjectDrag(2, 0, 10, -4);
    EXPECT_EQ(env.Frame.Left, 57);
    EXPECT_EQ(env.Frame.Right, 109 + 17);
    env.EndObjectDrag();
    EXPECT_EQ(moved, r);
    EXPECT_EQ(got[0], 7);
    EXPECT_EQ(got[1], 3);
    EXPECT_EQ(got[2], 10);
    EXPECT_EQ(got[3], -4);
    EXPECT_FALSE(env.DragActive);
}

TEST(FormatSelection, DraggingAnIndentChangesTheVisibleParagraphsThenAllOnRelease) {
    Editor ed(400, 100);
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < 60; ++i) rtf += "paragraph " + std::to_string(i) + "\\par ";
    ed.Load(rtf + "last}");
    ed.e.SelectOffsets(0, static_cast<int32_t>(ed.e.PlainText().size()));
    ed.e.SetIndents(true, -1000, 360, -1000);
    TParagraph* first = ed.e.Paragraphs;
    TParagraph* last = ed.e.LastParagraph();
    EXPECT_EQ(first->IndentLeft, 360);
    EXPECT_EQ(last->IndentLeft, 0);  // far below the window: not yet
    ed.e.SetIndents(false, -1000, 360, -1000);
    EXPECT_EQ(last->IndentLeft, 360);
    int changed = 0;
    for (TParagraph* p = first; p; p = p->Next) changed += p->IndentLeft == 360;
    EXPECT_EQ(changed, ed.e.ParagraphCount());
}
}  // namespace format_selection_test
