// Copying documents between engines: Assign, header/footer texts as separate documents,
// the character stream pair.
#include <gtest/gtest.h>

#include <string>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

using namespace richtext;

class DocumentCopy : public rttest::RtTest {};

TEST_F(DocumentCopy, AssignRemapsFontsTabsFootnotesAndObjects) {
    TRtRTFTextIo src;
    src.Header->AddFontName("Times New Roman");
    src.Header->AddFontName("Courier New");
    int courier = src.Header->AddFontName("Arial");  // index 2 in the source
    src.Header->RoundTabs = false;
    src.Header->AddTabStop(500, 0);
    int tab = src.Header->AddTabStop(2000, 2);
    TAttr a = src.WritingAttr;
    a.Font = uint8_t(courier);
    src.InsertTextRun("Ab", a);
    src.Paragraphs->Tabs = TTabSet(1) << tab;
    TAttr fn = a;
    fn.Style = {afsIsFootnote};
    fn.ObjectId = int16_t(src.AddFootnote('*', 3, "note text")->Id);
    src.InsertTextRun("*", fn);
    auto* obj = new TRtObject();
    obj->SetObjName("logo");
    TTextObj* rec = src.AddTextObject(obj);
    rec->Width = 777;
    TAttr oa = src.WritingAttr;
    oa.Style = {afsIsObject};
    oa.ObjectId = int16_t(rec->Id);
    src.InsertTextRun("\x01", oa);
    src.SelectTextLayer(1);
    src.InsertTextRun("Header", src.WritingAttr);
    src.SelectTextLayer(0);

    TRtRTFTextIo dst;
    dst.Header->FontNames[0] = "Arial";  // the target already knows Arial as font 0
    dst.Header->LoadOptions = TLoadOptions{loIgnorePageSize};  // keep the target's own tables
    dst.Assign(src);
    ASSERT_EQ(dst.PlainText(), std::string("Ab*\x01"));
    TLine* l = dst.Paragraphs->FirstLine;
    while (l && l->Len == 0) l = l->Next;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(dst.Header->FontNames[l->Attrs[0].Font], "Arial");
    int t = -1;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(dst.Paragraphs->Tabs, i)) t = i;
    ASSERT_GE(t, 0);
    EXPECT_EQ(dst.Header->TabPos[t], 2000);
    EXPECT_EQ(dst.Header->TabKind[t], 2);
    ASSERT_EQ(dst.Footnotes.size(), 1u);
    EXPECT_EQ(dst.Footnotes[0]->Text, "note text");
    ASSERT_EQ(dst.TextObjects().size(), 1u);
    EXPECT_NE(dst.TextObjects()[0]->Object, obj);  // a copy, owned by the target
    EXPECT_EQ(static_cast<TRtObject*>(dst.TextObjects()[0]->Object)->ObjName(), "logo");
    EXPECT_EQ(dst.TextObjects()[0]->Width, 777);
    ASSERT_NE(dst.FindHeaderFooterExact(0, 1), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(dst.FindHeaderFooterExact(0, 1)->Paragraphs), "Header");
}

TEST_F(DocumentCopy, HeaderTextAsASeparateDocument) {
    TRtRTFTextIo d;
    d.InsertTextRun("body", d.WritingAttr);
    d.TextSaveFormat = "RTF";
    d.TextLoadFormat = "RTF";
    fw::TMemoryStream ms(std::string("{\\rtf1 Page header}"));
    d.InsertStreamAt(1, 3, ms);
    ASSERT_NE(d.FindHeaderFooterExact(3, 1), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(d.FindHeaderFooterExact(3, 1)->Paragraphs), "Page header");
    EXPECT_EQ(d.PlainText(), "body");
    fw::TMemoryStream out;
    d.SaveParagraphsToStream(1, 3, out);
    TRtRTFTextIo e;
    e.LoadFromString(out.DataString(), "RTF");
    EXPECT_EQ(e.PlainText(), "Page header");
    d.MergeFrom(1, 3, nullptr);  // no source: the text goes away
    EXPECT_EQ(d.FindHeaderFooterExact(3, 1), nullptr);
}

TEST_F(DocumentCopy, CharacterStreamPair) {
    TRtRTFTextIo src;
    src.LoadFromString("ab\r\ncd", "ANSI");
    src.ParagraphAt(1)->Flags |= parPageBreak;
    src.ParagraphAt(1)->IndentLeft = 300;
    src.CurPar = src.Paragraphs;
    src.CurLine = src.Paragraphs->FirstLine;
    src.CurPos = 0;
    TRtRTFTextIo dst;
    TAttr a;
    uint8_t ch = 0;
    TParagraph props;
    std::string seen;
    while (src.GetNextChar(a, ch, props)) {
        seen += char(ch);
        dst.AddChar(a, ch, props);
    }
    EXPECT_EQ(seen, "ab\x0C" "cd");
    EXPECT_EQ(dst.PlainText(), "ab\r\ncd");
    EXPECT_NE(dst.ParagraphAt(1)->Flags & parPageBreak, 0u);
    EXPECT_EQ(dst.ParagraphAt(1)->IndentLeft, 300);
}

TEST_F(DocumentCopy, PurgeRemovesParagraphAnchorsAtOrPastTheEnd) {
    TRtRTFTextIo d;
    d.LoadFromString("one\r\ntwo", "ANSI");
    TTextObj* inside = d.AddTextObject(nullptr);
    inside->Anchor = 1;
    inside->Paragraph = 1;
    TTextObj* atEnd = d.AddTextObject(nullptr);
    atEnd->Anchor = 1;
    atEnd->Paragraph = 2;
    d.PurgeUnusedTextObjects();
    ASSERT_EQ(d.TextObjects().size(), 1u);
    EXPECT_EQ(d.TextObjects()[0].get(), inside);
}

TEST_F(DocumentCopy, AssignCopiesTheHeaderAndFooterTextsThatHoldText) {
    TRtRTFTextIo src;
    src.LoadFromString("body", "ANSI");
    TRtSpecialTextProperty* even = src.HeaderFooterFor(2, 0);
    even->SetLocked(true);
    src.InsertChar(src.CurPar, src.CurLine, 'F', 0);
    even->SetLocked(false);
    src.HeaderFooterFor(1, 1);  // no text: not copied
    for (bool ignore : {false, true}) {
        TRtRTFTextIo t;
        if (ignore) t.Header->LoadOptions.Include(loIgnoreHeaderFooter);
        t.Assign(src);
        EXPECT_EQ(t.PlainText(), "body");
        EXPECT_EQ(t.HeaderFooterCount(), ignore ? 0 : 1);
        if (!ignore) {
            ASSERT_NE(t.FindHeaderFooterExact(2, 0), nullptr);
            EXPECT_EQ(TRtRTFText::ParText(t.FindHeaderFooterExact(2, 0)->Paragraphs), "F");
        }
    }
}

TEST_F(DocumentCopy, AssignOfManyParagraphsNumbersThemAsItGoesAndKeepsObjectsOnTheirParagraphs) {
    // 3,000 paragraphs with objects anchored to the first, the third and the last: the copy's
    // objects are anchored to the same paragraphs, and copying numbers the paragraphs as it
    // goes instead of counting each one from the top.
    TRtRTFTextIo src;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
    src.LoadFromString(text, "ANSI");
    const int count = src.ParagraphCount();
    for (int at : {0, 2, count - 1}) {
        auto* obj = new TRtObject();
        obj->SetObjName("box " + std::to_string(at));
        TTextObj* rec = src.AddTextObject(obj);
        rec->Anchor = 1;
        rec->Paragraph = at;
    }
    TRtRTFTextIo dst;
    const uint64_t steps = dst.ParagraphStepsCounted + src.ParagraphStepsCounted;
    dst.Assign(src);
    EXPECT_LE(dst.ParagraphStepsCounted + src.ParagraphStepsCounted - steps, uint64_t(4) * count);
    ASSERT_EQ(dst.ParagraphCount(), count);
    EXPECT_EQ(dst.PlainText(), src.PlainText());
    ASSERT_EQ(dst.TextObjects().size(), 3u);
    for (const auto& r : dst.TextObjects()) {
        EXPECT_EQ(r->Anchor, 1);
        EXPECT_EQ(static_cast<TRtObject*>(r->Object)->ObjName(), "box " + std::to_string(r->Paragraph));
    }
}
