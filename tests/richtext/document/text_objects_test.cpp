// Text-object records and header/footer layers.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"

using namespace richtext;
using rttest::AddPar;
using rttest::CoreDoc;

namespace {
class Tracked : public TRtObject {
public:
    explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++*destroyed_; }
private:
    int* destroyed_;
};
}  // namespace

class TextObjects : public rttest::RtTest {};

TEST_F(TextObjects, IdsAreOneMoreThanTheLargest) {
    CoreDoc d;
    EXPECT_EQ(d.AddTextObject(nullptr)->Id, 1);
    EXPECT_EQ(d.AddTextObject(nullptr)->Id, 2);
    EXPECT_EQ(d.AddTextObject(nullptr)->Id, 3);
    EXPECT_TRUE(d.DeleteTextObject(2));
    EXPECT_FALSE(d.DeleteTextObject(2));
    EXPECT_EQ(d.AddTextObject(nullptr)->Id, 4);
    EXPECT_EQ(d.FindTextObject(0), nullptr);
    EXPECT_NE(d.FindTextObject(4), nullptr);
}

TEST_F(TextObjects, SharedObjectLivesUntilItsLastRecord) {
    int destroyed = 0;
    auto* o = new Tracked(&destroyed);
    o->SetObjName("Logo");
    CoreDoc d;
    TTextObj* a = d.AddTextObject(o);
    TTextObj* b = d.AddTextObject(o);
    EXPECT_EQ(d.FindObjectByName("logo"), o);
    EXPECT_TRUE(d.DeleteTextObject(a->Id));
    EXPECT_EQ(destroyed, 0);
    std::vector<TRtObjectBase*> told;
    d.OnTextObjectDestroying = [&](TRtRTFText*, TRtObjectBase* x) { told.push_back(x); };
    EXPECT_TRUE(d.DeleteTextObject(b->Id));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(TextObjects, RefusingMayFreeKeepsTheObject) {
    int destroyed = 0;
    Tracked keep(&destroyed);
    keep.OnMayFree = [](TRtObjectBase*, bool& allow) { allow = false; };
    {
        CoreDoc d;
        TTextObj* r = d.AddTextObject(&keep);
        EXPECT_TRUE(d.DeleteTextObject(r->Id));
        EXPECT_EQ(d.TextObjects().size(), 0u);
    }
    EXPECT_EQ(destroyed, 0);
}

TEST_F(TextObjects, SizeDefaultsAndSweep) {
    CoreDoc d;
    TTextObj* bare = d.AddTextObject(nullptr);
    d.UpdateTextObjectSize(bare);
    EXPECT_EQ(bare->Width, 32);
    EXPECT_EQ(bare->Height, 32);
    EXPECT_EQ(bare->PixelWidth, MulDiv(32, d.Header->HorzRes, 1440));
    auto* o = new TRtObject();
    o->SetWidthTW(2880);
    TTextObj* r = d.AddTextObject(o);
    d.UpdateTextObjectSize(r);
    EXPECT_EQ(r->Width, 2880);
    EXPECT_EQ(r->Height, 720);
    TTextObj* anchored = d.AddTextObject(nullptr);
    anchored->Anchor = 1;
    anchored->Paragraph = 5;
    d.ClearTextObjectMarks();
    r->InUse = true;
    d.PurgeUnusedTextObjects();
    ASSERT_EQ(d.TextObjects().size(), 1u);
    EXPECT_EQ(d.TextObjects()[0].get(), r);
}

TEST_F(TextObjects, ParagraphAnchorsShiftAndDelete) {
    CoreDoc d;
    TTextObj* a = d.AddTextObject(nullptr);
    a->Anchor = 1;
    a->Paragraph = 2;
    TTextObj* b = d.AddTextObject(nullptr);
    b->Anchor = 1;
    b->Paragraph = 0;
    d.ShiftParAnchors(1, true);
    EXPECT_EQ(a->Paragraph, 3);
    EXPECT_EQ(b->Paragraph, 0);
    d.DeleteParAnchoredObjects(3);
    ASSERT_EQ(d.TextObjects().size(), 1u);
}

TEST_F(TextObjects, CheckPropertiesUntilTheHandlerIsSatisfied) {
    CoreDoc d;
    auto* o = new TRtObject();
    TTextObj* r = d.AddTextObject(o);
    int calls = 0;
    d.OnTextObjectCheckProperties = [&](TRtObjectBase* x, bool& again) {
        EXPECT_EQ(x->TextObj, r);
        again = ++calls < 2;
    };
    d.CheckTextObjectProperties();
    d.CheckTextObjectProperties();
    d.CheckTextObjectProperties();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(o->TextObj, nullptr);
}

class HeaderFooter : public rttest::RtTest {};

TEST_F(HeaderFooter, FindHeaderFooterByPage) {
    CoreDoc d;
    TRtSpecialTextProperty* all = d.HeaderFooterFor(0, 1);
    EXPECT_EQ(d.FindHeaderFooter(0, 1), all);
    EXPECT_EQ(d.FindHeaderFooter(1, 1), all);
    TRtSpecialTextProperty* first = d.HeaderFooterFor(3, 1);
    TRtSpecialTextProperty* odd = d.HeaderFooterFor(1, 1);
    EXPECT_EQ(d.FindHeaderFooter(0, 1), first);
    EXPECT_EQ(d.FindHeaderFooter(2, 1), odd);
    EXPECT_EQ(d.FindHeaderFooter(1, 1), all);  // no even-page text
    TRtSpecialTextProperty* even = d.HeaderFooterFor(2, 1);
    EXPECT_EQ(d.FindHeaderFooter(1, 1), even);
    EXPECT_EQ(d.FindHeaderFooter(0, 0), nullptr);
    EXPECT_EQ(d.HeaderFooterCount(), 4);
    d.RemoveHeaderFooter(odd);
    EXPECT_EQ(d.HeaderFooterCount(), 3);
}

TEST_F(HeaderFooter, SelectTextLayerSwitchesChains) {
    CoreDoc d;
    AddPar(d, "body text");
    d.MoveCursorToOffset(4);
    d.SelectTextLayer(1);
    ASSERT_EQ(d.HeaderFooterCount(), 1);
    TRtSpecialTextProperty* h = d.GetHeaderFooter(0);
    EXPECT_EQ(h->Kind, 1);
    EXPECT_EQ(h->Range, 0);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.CursorPosition(), 0);
    d.InsertTextRun("Head", d.WritingAttr);
    d.SelectTextLayer(1);  // same layer: nothing happens
    EXPECT_EQ(d.PlainText(), "Head");
    d.SelectTextLayer(0);
    EXPECT_EQ(d.PlainText(), "body text");
    EXPECT_EQ(d.CursorPosition(), 4);
    EXPECT_FALSE(h->IsEmpty());
    EXPECT_EQ(TRtRTFText::ParText(h->Paragraphs), "Head");
    h->UpdateHeight();
    EXPECT_EQ(h->Height, 2 * 16);  // two chunks of default height
}

TEST_F(HeaderFooter, LendingATextTwiceIsRefused) {
    CoreDoc d;
    AddPar(d, "body");
    TRtSpecialTextProperty* a = d.HeaderFooterFor(0, 1);
    TRtSpecialTextProperty* b = d.HeaderFooterFor(0, 0);
    a->SetLocked(true);
    EXPECT_TRUE(d.IsEmpty());
    d.InsertTextRun("lent", d.WritingAttr);
    try {
        b->SetLocked(true);
        FAIL() << "no exception";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Editor is already locked!");
    }
    a->SetLocked(false);
    EXPECT_EQ(d.PlainText(), "body");
    EXPECT_EQ(TRtRTFText::ParText(a->Paragraphs), "lent");
}

TEST_F(HeaderFooter, SwitchingLayersUnplacesObjectsAndUsesTheCurrentRange) {
    CoreDoc d;
    AddPar(d, "body");
    TTextObj* r = d.AddTextObject(nullptr);
    r->X = 50;
    d.ObjectsPaintedInPass = 4;
    d.changedCalls = 0;
    d.CurrentRange = 3;
    d.SelectTextLayer(2);
    EXPECT_EQ(r->X, -1000);
    EXPECT_EQ(d.ObjectsPaintedInPass, 0);
    EXPECT_GE(d.changedCalls, 1);
    EXPECT_NE(d.Paragraphs->Flags & parChanged, 0u);
    ASSERT_EQ(d.HeaderFooterCount(), 1);
    EXPECT_EQ(d.GetHeaderFooter(0)->Kind, 0);
    EXPECT_EQ(d.GetHeaderFooter(0)->Range, 3);
    d.InsertTextRun("foot", d.WritingAttr);
    d.SelectTextLayer(1);  // footer -> header directly: the footer text keeps its chain
    EXPECT_EQ(d.HeaderFooterCount(), 2);
    EXPECT_EQ(TRtRTFText::ParText(d.FindHeaderFooterExact(3, 0)->Paragraphs), "foot");
    d.SelectTextLayer(0);
    EXPECT_EQ(d.PlainText(), "body");
    d.LayerSupport = false;
    d.SelectTextLayer(1);
    EXPECT_EQ(d.CurrentLayer(), 0);
}

TEST_F(HeaderFooter, NewTextIsUnassignedAndHeightSkipsPageBreaks) {
    CoreDoc d;
    TRtSpecialTextProperty* t = d.AddHeaderFooter();
    EXPECT_EQ(t->Range, 4);
    EXPECT_TRUE(t->IsEmpty());
    t->UpdateHeight();
    EXPECT_EQ(t->Height, 0);
    TRtSpecialTextProperty* h = d.HeaderFooterFor(0, 1);
    d.SelectTextLayer(1);
    d.InsertTextRun("a", d.WritingAttr);
    TParagraph* p = d.Paragraphs;
    AddPar(d, "b");
    TParagraph* q = d.LastParagraph();
    ASSERT_NE(p, q);
    int expect = 0;
    for (TLine* l = p->FirstLine; l; l = l->Next) { l->Height = 50; expect += 50; }
    q->FirstLine->Height = 40;
    q->Flags |= parPageBreak;
    d.SelectTextLayer(0);
    h->UpdateHeight();
    EXPECT_EQ(h->Height, expect);
}

TEST_F(HeaderFooter, LentTextIsGivenBackWithTheCursor) {
    CoreDoc d;
    AddPar(d, "body");
    d.MoveCursorToOffset(2);
    TRtSpecialTextProperty* a = d.HeaderFooterFor(0, 1);
    a->SetLocked(true);
    a->SetLocked(true);  // same value: nothing
    d.InsertTextRun("lent", d.WritingAttr);
    a->SetLocked(false);
    EXPECT_EQ(d.PlainText(), "body");
    EXPECT_EQ(d.CursorPosition(), 2);
    EXPECT_EQ(TRtRTFText::ParText(a->Paragraphs), "lent");
    a->SetLocked(false);
    EXPECT_EQ(d.PlainText(), "body");
}

TEST_F(HeaderFooter, LentTextStartsWithTheCursorAtItsStart) {
    CoreDoc d;
    AddPar(d, "body");
    d.MoveCursorToOffset(3);
    TRtSpecialTextProperty* t = d.HeaderFooterFor(0, 1);
    t->SetLocked(true);
    EXPECT_EQ(d.CurPos, 0);
    EXPECT_EQ(d.CurLine, d.Paragraphs->FirstLine);
    EXPECT_EQ(d.LentText, t);
    t->SetLocked(false);
    EXPECT_EQ(d.LentText, nullptr);
    EXPECT_EQ(d.CursorPosition(), 3);
}

TEST_F(TextObjects, ClearingFreesEachObjectOnce) {
    CoreDoc d;
    int destroying = 0;
    d.OnTextObjectDestroying = [&](TRtRTFText*, TRtObjectBase*) { ++destroying; };
    auto* o = new TRtObject();
    d.AddTextObject(o);
    d.AddTextObject(o);
    d.AddTextObject(new TRtObject());
    d.ClearTextObjects();
    EXPECT_EQ(destroying, 2);
    EXPECT_TRUE(d.TextObjects().empty());
}

TEST_F(TextObjects, SweepKeepsOtherLayersAndDropsAnchorsPastTheText) {
    CoreDoc d;
    AddPar(d, "one");
    AddPar(d, "two");  // 2 paragraphs
    TTextObj* header = d.AddTextObject(nullptr);
    header->Layer = 1;
    TTextObj* atOne = d.AddTextObject(nullptr);
    atOne->Anchor = 1; atOne->Paragraph = 1;
    TTextObj* atTwo = d.AddTextObject(nullptr);
    atTwo->Anchor = 1; atTwo->Paragraph = 2;
    TTextObj* atThree = d.AddTextObject(nullptr);
    atThree->Anchor = 1; atThree->Paragraph = 3;
    // The swept records are freed: their numbers are taken first.
    const auto twoId = atTwo->Id, threeId = atThree->Id;
    d.ClearTextObjectMarks();
    d.PurgeUnusedTextObjects();
    EXPECT_EQ(d.FindTextObject(header->Id), header);
    EXPECT_EQ(d.FindTextObject(atOne->Id), atOne);
    EXPECT_EQ(d.FindTextObject(twoId), nullptr);  // paragraphs are numbered from 0
    EXPECT_EQ(d.FindTextObject(threeId), nullptr);
}

TEST_F(TextObjects, ParagraphAnchorsOfOtherLayersStay) {
    CoreDoc d;
    TTextObj* a = d.AddTextObject(nullptr);
    a->Anchor = 1; a->Paragraph = 0; a->Layer = 1;
    TTextObj* b = d.AddTextObject(nullptr);
    b->Anchor = 1; b->Paragraph = 0;
    d.DeleteParAnchoredObjects(0);
    EXPECT_EQ(d.TextObjects().size(), 1u);
    EXPECT_EQ(d.TextObjects()[0].get(), a);
}
