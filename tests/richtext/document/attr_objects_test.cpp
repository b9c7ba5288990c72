// Attribute changes by change mask, object selection, copying a table row, the list-of-lines
// view of a document and the caret.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/rtf_strings_caret.h"

using namespace richtext;

namespace {

class AttrObjects : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
};

TAttr MakeAttr(uint8_t font, uint8_t size, uint8_t color, WrtStyle style, int16_t id = 0) {
    TAttr a;
    a.Font = font;
    a.Size = size;
    a.Color = color;
    a.Style = style;
    a.ObjectId = id;
    return a;
}

}  // namespace

TEST_F(AttrObjects, ApplyAttrChangeFollowsTheMask) {
    struct Case { uint32_t mask; TAttr start, source; uint8_t font, size, color; WrtStyle style; int16_t id; };
    const TAttr base = MakeAttr(1, 10, 0x21, {afsBold, afsHidden, afsIsRTFCode});
    const Case cases[] = {
        {0x0001, base, MakeAttr(5, 0, 0, {}), 5, 10, 0x21, base.Style, 0},
        {0x0002 | 0x0004, base, MakeAttr(0, 14, 0, {}), 1, 14, 0x21, base.Style, 0},  // 2 wins over 4
        {0x0004, base, MakeAttr(0, 4, 0, {}), 1, 14, 0x21, base.Style, 0},
        {0x0008, base, MakeAttr(0, 4, 0, {}), 1, 6, 0x21, base.Style, 0},
        {0x0008, base, MakeAttr(0, 12, 0, {}), 1, 1, 0x21, base.Style, 0},
        {0x0010, base, MakeAttr(0, 0, 0x57, {}), 1, 10, 0x27, base.Style, 0},
        {0x0020, base, MakeAttr(0, 0, 0x57, {}), 1, 10, 0x51, base.Style, 0},
        {0x0040, base, MakeAttr(0, 0, 0, {afsItalic}), 1, 10, 0x21, base.Style + WrtStyle{afsItalic}, 0},
        {0x0400, base, MakeAttr(0, 0, 0, {afsBold}), 1, 10, 0x21, {afsHidden, afsIsRTFCode}, 0},
        {0x0080, base, MakeAttr(0, 0, 0, {afsUnderline}), 1, 10, 0x21, {afsUnderline}, 0},
        {0x0100, base, MakeAttr(0, 0, 0, {afsUnderline}), 1, 10, 0x21, {afsHidden, afsIsRTFCode, afsUnderline}, 0},
        {0x0200, base, MakeAttr(0, 0, 0, {}), 1, 10, 0x21, {afsHidden, afsIsRTFCode}, 0},
        // raising clears lowering; lowering clears raising only where nothing raises
        {0x0040, MakeAttr(1, 10, 0, {afsSub}), MakeAttr(0, 0, 0, {afsSuper}), 1, 10, 0, {afsSuper}, 0},
        {0x0040, MakeAttr(1, 10, 0, {afsSuper}), MakeAttr(0, 0, 0, {afsSub}), 1, 10, 0, {afsSuper}, 0},
        {0x0200, MakeAttr(1, 10, 0, {afsSuper, afsBold}), MakeAttr(0, 0, 0, {afsSub}), 1, 10, 0, {afsSuper}, 0},
        {0x0080, MakeAttr(1, 10, 0, {afsSuper, afsBold}), MakeAttr(0, 0, 0, {afsSub}), 1, 10, 0, {afsSub}, 0},
        // an object id is copied, but not onto an object, note, insert point or bookmark
        {0x0040, MakeAttr(1, 10, 0, {}), MakeAttr(0, 0, 0, {}, 7), 1, 10, 0, {}, 7},
        {0x0040, MakeAttr(1, 10, 0, {afsIsObject}, 3), MakeAttr(0, 0, 0, {}, 7), 1, 10, 0, {afsIsObject}, 3},
        {0x0040, MakeAttr(1, 10, 0, {afsBookmark}, 3), MakeAttr(0, 0, 0, {}, 7), 1, 10, 0, {afsBookmark}, 3},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        TAttr a = c.start;
        d.ApplyAttrChange(nullptr, a, nullptr, c.source, c.mask);
        EXPECT_EQ(a.Font, c.font);
        EXPECT_EQ(a.Size, c.size);
        EXPECT_EQ(a.Color, c.color);
        EXPECT_EQ(a.Style, c.style);
        EXPECT_EQ(a.ObjectId, c.id);
    }
    // with a character the attribute is measured and the line grows to it
    TRtFixedMetrics m(120, 300, 240);
    d.LayoutMetrics = &m;
    TLine line;
    line.Height = 100;
    TAttr a = MakeAttr(1, 10, 0, {});
    const uint8_t ch = 'x';
    d.ApplyAttrChange(&line, a, &ch, MakeAttr(0, 0, 0, {}), 0);
    EXPECT_EQ(a.Width, 120);
    EXPECT_EQ(line.Height, 300);
    EXPECT_EQ(line.Base, 240);
    a.Style = {afsHidden};
    d.ApplyAttrChange(&line, a, &ch, MakeAttr(0, 0, 0, {}), 0);
    EXPECT_EQ(a.Width, 0);  // hidden text takes no room unless it is laid out
}

TEST_F(AttrObjects, SelectingAnObjectDeselectsTheOthers) {
    TTextObj* a = d.AddTextObject(new TRtObject());
    TTextObj* b = d.AddTextObject(new TRtObject());
    std::vector<std::pair<int, bool>> events;
    d.OnTextObjectSelect = [&](TRtRTFTextIo*, TTextObj* r) { events.emplace_back(r->Id, r->Selected); };
    d.SelStartPar = d.SelEndPar = d.Paragraphs;
    d.SelectTextObject(a);
    EXPECT_TRUE(a->Selected);
    EXPECT_EQ(d.SelStartPar, nullptr);  // the text selection is dropped
    EXPECT_EQ(d.SelectedObjectId, a->Id);
    d.SelectTextObject(b);
    EXPECT_FALSE(a->Selected);
    EXPECT_TRUE(b->Selected);
    d.SelectTextObject(nullptr);
    EXPECT_FALSE(b->Selected);
    EXPECT_EQ(d.SelectedObjectId, 0);
    const std::vector<std::pair<int, bool>> expected = {{a->Id, true}, {a->Id, false}, {b->Id, true}, {b->Id, false}};
    EXPECT_EQ(events, expected);
}

TEST_F(AttrObjects, InsertRowCopyRepeatsTheCellsEmpty) {
    TParProps cells[3];
    const char* texts[] = {"a", "bb", "ccc"};
    const int widths[] = {50, 100, 105};
    for (int i = 0; i < 3; ++i) {
        cells[i].Text = texts[i];
        cells[i].CellWidth = widths[i];
        cells[i].CellName = std::string("N") + char('1' + i);
        cells[i].Border = brdOn | brdBox;
        cells[i].BorderWidth = 15;
        cells[i].Pattern = 0x30;
        cells[i].ParShading = 20;
        cells[i].Alignment = 2;
        cells[i].SpaceBefore = 100;
    }
    d.AddTableDef("T", 0, 0, 0);
    TParagraph* at = d.LastParagraph();
    ASSERT_TRUE(d.AddTableRow(at, 3, cells));
    rttest::AddPar(d, "after");
    TParagraph* first = d.Paragraphs;
    d.InsertRowCopy(first->Next);
    TParagraph* copy = first->Next->Next->Next;
    for (int i = 0; i < 3; ++i, copy = copy->Next) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(copy->Flags & parIsCell);
        const TParObjectTable* t = TRtRTFText::FindParObjectTable(copy);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->CellWidth, widths[i]);
        EXPECT_EQ(t->CellName, cells[i].CellName);
        EXPECT_EQ(t->TableId, TRtRTFText::FindParObjectTable(first)->TableId);
        EXPECT_EQ(copy->Border, brdOn | brdBox);
        EXPECT_EQ(copy->ShadingColors, 0x30);
        EXPECT_EQ(copy->Alignment, 2);
        EXPECT_EQ(copy->SpaceBefore, 0);  // no spacing
        EXPECT_EQ(TRtRTFText::ParLength(copy), 0);
        EXPECT_EQ(d.CellIndexInRow(copy), i);
    }
    EXPECT_EQ(TRtRTFText::ParText(copy), "after");
}

TEST_F(AttrObjects, RtfStringsShowOneLinePerParagraph) {
    TRtRtfStrings lines(&d);
    fw::TMemoryStream in(std::string("{\\rtf1 one\\par two}"));
    d.TextLoadFormat = "ANSI";
    lines.LoadFromStream(in);
    EXPECT_EQ(d.TextLoadFormat, "ANSI");
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Get(1), "two");
    lines.Put(0, "first");
    lines.Insert(1, "middle");
    lines.Delete(2);
    EXPECT_EQ(lines.Count(), 2);
    fw::TMemoryStream out;
    lines.SaveToStream(out);
    std::string text(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
    EXPECT_EQ(text.substr(0, 13), "first\r\nmiddle");
}

namespace {
struct FakeCaretHost : TRtCaretHost {
    bool window = true, focused = true;
    std::vector<std::string> calls;
    bool HasWindow() const override { return window; }
    bool Focused() const override { return focused; }
    void CreateCaret(int32_t w, int32_t h) override { calls.push_back("create " + std::to_string(w) + "x" + std::to_string(h)); }
    void DestroyCaret() override { calls.push_back("destroy"); }
    void ShowCaret() override { calls.push_back("show"); }
    void HideCaret() override { calls.push_back("hide"); }
    void SetCaretPos(int32_t x, int32_t y) override { calls.push_back("pos " + std::to_string(x) + "," + std::to_string(y)); }
};
}  // namespace

TEST_F(AttrObjects, CaretFollowsItsBoundsAndState) {
    FakeCaretHost host;
    TCaret caret(&host, &d);
    EXPECT_EQ(caret.Width, 3);
    EXPECT_EQ(caret.Height, 16);
    caret.SetVisible(true);  // not enabled: nothing
    EXPECT_TRUE(host.calls.empty());
    caret.SetEnabled(true);
    caret.SetVisible(true);
    EXPECT_TRUE(caret.GetVisible());
    host.calls.clear();
    caret.SetBounds(10, 20, 2, 3);  // height 2 on a shown caret becomes 4
    EXPECT_EQ(caret.Height, 4);
    EXPECT_TRUE(caret.GetVisible());
    const std::vector<std::string> expected = {"hide", "destroy", "create 3x4", "pos 10,20", "show"};
    EXPECT_EQ(host.calls, expected);
    caret.SetCaretDisabled(true);
    EXPECT_FALSE(caret.GetVisible());
    EXPECT_FALSE(caret.Created());
    host.calls.clear();
    caret.SetVisible(true);  // disabled: created nowhere, shown nowhere
    EXPECT_FALSE(caret.GetVisible());
}
