// Word wrap, justification, tabs and reformatting of the paint engine with real fonts.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "framework/core/pascal.h"
#include "richtext/document/rt_object.h"

namespace layout_test {

using namespace richtext;
using rtedtest::Engine;
using rtedtest::LineCount;
using rtedtest::LineText;

namespace {
std::string Rtf(const std::string& body, const std::string& par = "") {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20" + par + " " + body + "\\par}";
}

std::string ParagraphText(const TParagraph* p) {
    std::string s;
    for (const TLine* l = p->FirstLine; l; l = l->Next) s += LineText(l);
    return s;
}

int32_t Avail(TRtRTFTextPaint& e, TParagraph* p, TLine* l) {
    return e.ParagraphRight(p, false) - e.RightIndentPixels(p) - e.ParagraphLeft(p, false) -
           e.LeftIndentPixels(p, l == p->FirstLine ? l : nullptr);
}

// An embedded object that only keeps the font it is given.
class TFontKeeper : public TRtObject {
public:
    std::string ClassName() const override { return "TFontKeeper"; }
};
}  // namespace

TEST(EngineLayout, WrappedLinesFitAndKeepEveryCharacter) {
    Engine t(240);
    const std::string text =
        "Every student hands in the homework on Friday; late work loses ten points a day unless the teacher agreed.";
    t.Load(Rtf(text));
    TParagraph* p = t.e.Paragraphs;
    EXPECT_GT(LineCount(p), 2);
    EXPECT_EQ(ParagraphText(p), text);
    for (TLine* l = p->FirstLine; l; l = l->Next) {
        ASSERT_GT(l->Len, 0);
        EXPECT_LE(t.e.LineTextWidth(l), Avail(t.e, p, l));
        if (l->Next) {
            EXPECT_EQ(l->Ch(l->Len - 1), ' ') << LineText(l);  // broken after a blank
        }
    }
    // lines stack downwards
    for (TLine* l = p->FirstLine; l->Next; l = l->Next) EXPECT_EQ(l->Next->Top, l->Top + l->Height);
}

// The length of a first line that ends where the next character would overflow the area.
int OverflowLength(TRtRTFTextPaint& e, TParagraph* p) {
    const int32_t avail = Avail(e, p, p->FirstLine);
    int32_t used = 0;
    int n = 0;
    for (TLine* l = p->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i, ++n) {
            if (used + l->Attrs[i].Width >= avail) return n;
            used += l->Attrs[i].Width;
        }
    return n;
}

TEST(EngineLayout, BreakCases) {
    constexpr int kOverflow = -1;  // the first line ends before the character that overflows
    struct Case {
        const char* name;
        std::string body;
        int width;
        int minLines, maxLines;
        int firstLength;
    };
    const std::string wide(60, 'W');
    const Case cases[] = {
        // a word wider than the area is split where it overflows; no line is empty
        {"long word", std::string(80, 'W'), 120, 5, 40, kOverflow},
        // a line feed ends a line although there is room
        {"line feed", "short\\line text", 400, 2, 2, 6},
        // everything fits
        {"fits", "short text", 400, 1, 1, 10},
        // a blank at index 2 or later is a break: the line ends after it
        {"blank at index 2", "ab " + wide, 200, 2, 40, 3},
        // a blank at index 1 is no break: the word after it is split where it overflows
        {"blank at index 1", "a " + wide, 200, 2, 40, kOverflow},
        // a tab at index 1 as the only break: the line takes three characters
        {"tab at index 1", "a\\tab " + wide, 200, 2, 40, 3},
    };
    for (const Case& c : cases) {
        Engine t(c.width);
        t.Load(Rtf(c.body));
        TParagraph* p = t.e.Paragraphs;
        const int n = LineCount(p);
        EXPECT_GE(n, c.minLines) << c.name;
        EXPECT_LE(n, c.maxLines) << c.name;
        for (TLine* l = p->FirstLine; l; l = l->Next) EXPECT_GT(l->Len, 0) << c.name;
        EXPECT_EQ(p->FirstLine->Len, c.firstLength == kOverflow ? OverflowLength(t.e, p) : c.firstLength) << c.name;
    }
}

TEST(EngineLayout, AnEmptyParagraphTakesItsHeightFromItsMark) {
    struct Case {
        const char* around;  // size of the paragraphs before and after
        const char* mark;    // size of the empty paragraph's mark
        bool taller;
    };
    for (const Case& c : {Case{"\\fs20", "\\fs48", true}, Case{"\\fs48", "\\fs12", false}}) {
        Engine t(400);
        t.Load(std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0") + c.around + " first\\par" + c.mark +
               "\\par" + c.around + " third\\par}");
        const TLine* text = t.e.Paragraphs->FirstLine;
        const TLine* empty = t.e.Paragraphs->Next->FirstLine;
        ASSERT_EQ(empty->Len, 0);
        if (c.taller) EXPECT_GT(empty->Height, text->Height) << c.mark;
        else EXPECT_LT(empty->Height, text->Height) << c.mark;
    }
}

TEST(EngineLayout, JustifiedBlanksShareTheFreeWidthAndTrailingBlanksDoNot) {
    // "aaa bbb ccc ddd" then two blanks and a word that does not fit: five blanks on the
    // first line, two of them trailing.
    Engine t(260);
    t.Load(Rtf("aaa bbb ccc ddd  WWWWWWWWWWWWWWWWWWWWWWW tail", "\\qj"));
    TParagraph* p = t.e.Paragraphs;
    TLine* l = p->FirstLine;
    ASSERT_EQ(LineText(l), "aaa bbb ccc ddd  ");
    int32_t used = 0, blanks = 0;
    for (int i = 0; i < l->Len; ++i) {
        used += l->Attrs[i].Width;
        if (l->Ch(i) == ' ') blanks += l->Attrs[i].Width;
    }
    const int32_t free = Avail(t.e, p, l) - used;
    EXPECT_EQ(l->JustFirst, 0);
    EXPECT_EQ(l->JustWidth, (blanks + free) / 3);
    EXPECT_EQ(l->JustExtra, (blanks + free) % 3);
    EXPECT_GT(l->JustWidth, l->Attrs[3].Width);
    // the last line stays as it is, unless the paragraph asks for it
    TLine* last = l;
    while (last->Next) last = last->Next;
    EXPECT_EQ(last->JustWidth, 0);
}

TEST(EngineLayout, TabsAdvanceToStopsInLeftTextAndCountAsBlanksInCentredText) {
    Engine t(400);
    t.Load(Rtf("a\\tab b", "\\tx1440"));
    TLine* l = t.e.Paragraphs->FirstLine;
    ASSERT_EQ(l->Ch(1), 9);
    // the tab ends at 1 inch from the paragraph's left edge
    EXPECT_EQ(l->Attrs[0].Width + l->Attrs[1].Width, 96);
    Engine c(400);
    c.Load(Rtf("a\\tab b", "\\qc\\tx1440"));
    TLine* cl = c.e.Paragraphs->FirstLine;
    EXPECT_LT(cl->Attrs[1].Width, 96 - cl->Attrs[0].Width);
}

TEST(EngineLayout, HiddenTextTakesNoSpaceUnlessInvisibleTextIsShown) {
    for (bool show : {false, true}) {
        Engine t(400);
        t.e.HiddenTextAttr.SetHidden(true);
        if (show) t.e.ViewOptions.Include(rtShowInvisibleText);
        t.Load(Rtf("ab{\\v hidden}cd"));
        TLine* l = t.e.Paragraphs->FirstLine;
        int32_t hiddenWidth = 0;
        for (int i = 2; i < 8; ++i) hiddenWidth += l->Attrs[i].Width;
        if (show) EXPECT_GT(hiddenWidth, 0);
        else EXPECT_EQ(hiddenWidth, 0);
    }
}

TEST(EngineLayout, ZoomAndWidthChangesReflowTheText) {
    Engine t(300);
    t.Load(Rtf("The quick brown fox jumps over the lazy dog and keeps on running through the field."));
    const int at100 = LineCount(t.e.Paragraphs);
    t.e.SetZooming(200);
    const int at200 = LineCount(t.e.Paragraphs);
    EXPECT_GT(at200, at100);
    t.e.SetZooming(100);
    EXPECT_EQ(LineCount(t.e.Paragraphs), at100);
    t.e.WindowWidth = 150;
    t.e.UpdatePageArea(0);
    EXPECT_GT(LineCount(t.e.Paragraphs), at100);
}

TEST(EngineLayout, TheCursorAndTheSelectionFollowTheirCharacters) {
    Engine t(700);
    t.Load(Rtf("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda my ny xi omikron pi rho"));
    TParagraph* p = t.e.Paragraphs;
    // cursor before "rho" (offset 83)
    const std::string text = ParagraphText(p);
    const int at = static_cast<int>(text.find("rho"));
    t.e.CurPar = p;
    t.e.CurLine = p->FirstLine;
    t.e.CurPos = at;  // all on one line at 700 pixels
    ASSERT_EQ(LineCount(p), 1);
    t.e.WindowWidth = 120;
    t.e.UpdatePageArea(0);
    ASSERT_GT(LineCount(p), 1);
    EXPECT_EQ(LineText(t.e.CurLine).substr(static_cast<size_t>(t.e.CurPos), 3), "rho");
}

TEST(EngineLayout, MorePageMarksThanTenAreKept) {
    Engine t(200);
    std::string body;
    for (int i = 0; i < 40; ++i) body += "word" + std::to_string(i) + " filler text ";
    t.Load(Rtf(body));
    TParagraph* p = t.e.Paragraphs;
    ASSERT_GT(LineCount(p), 14);
    int k = 0;
    for (TLine* l = p->FirstLine; l; l = l->Next, ++k)
        if (k >= 1 && k <= 13) l->Flags |= linePageBreak;
    t.e.KeepPageMarks = true;
    t.e.WrapParagraph(p, false);
    k = 0;
    int marks = 0;
    for (TLine* l = p->FirstLine; l; l = l->Next, ++k)
        if (l->Flags & linePageBreak) {
            ++marks;
            EXPECT_TRUE(k >= 1 && k <= 13) << k;
        }
    EXPECT_EQ(marks, 13);
}

TEST(EngineLayout, PageGapsAndPageNumbers) {
    Engine t(300);
    t.e.LayoutFlags = rtlayPageGap;
    // a small page: 1440 twips high with 200-twip margins
    std::string body;
    for (int i = 0; i < 30; ++i) body += "Line " + std::to_string(i) + "\\par ";
    t.Load("{\\rtf1\\ansi\\paperh1440\\margt200\\margb200{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}");
    int pages = 0, gaps = 0;
    for (TParagraph* p = t.e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            pages = std::max<int>(pages, l->PageNumber + 1);
            if (l->GapBelow) ++gaps;
        }
    EXPECT_GE(pages, 3);
    EXPECT_EQ(gaps, pages);
    EXPECT_EQ(t.e.PageGapText(2), " 3");
    t.e.OnGetPageGapText = [](TRtRTFTextPaint*, int page, std::string& text) { text = "Page " + std::to_string(page); };
    EXPECT_EQ(t.e.PageGapText(2), "Page 3");
}

TEST(EngineLayout, EditsRewrapTheirParagraphAndMoveTheRestDown) {
    Engine t(200);
    t.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 short\\par second paragraph\\par}");
    TParagraph* p = t.e.Paragraphs;
    ASSERT_EQ(LineCount(p), 1);
    const int32_t secondTop = p->Next->FirstLine->Top;
    // typing through the engine's insertion
    t.e.InsertString(p, p->FirstLine, " words that will not fit on one line of this narrow window", 0, 5);
    EXPECT_GT(LineCount(p), 1);
    TLine* last = p->FirstLine;
    while (last->Next) last = last->Next;
    EXPECT_EQ(p->Next->FirstLine->Top, last->Top + last->Height);
    EXPECT_GT(p->Next->FirstLine->Top, secondTop);
    // an edit of the document core followed by the change notice
    t.e.InsertTextInParagraph(p->Next, 0, nullptr, "A much longer text in front of the ");
    p->Next->Flags |= parChanged;
    t.e.Changed(1);
    EXPECT_GT(LineCount(p->Next), 1);
    EXPECT_EQ(ParagraphText(p->Next), "A much longer text in front of the second paragraph");
}

// An object that takes the text's font gets it at every layout, so a later change of the
// text's font reaches it; an object with a font of its own keeps that.
TEST(EngineLayout, AnObjectTakingTheTextsFontFollowsItsChanges) {
    for (bool parent : {true, false}) {
        Engine t(400, 200);
        t.e.Header->FontNames[0] = "Arial";
        t.e.Header->FontNames[1] = "Times New Roman";
        auto* obj = new TFontKeeper();
        obj->SetParentFont(parent);
        obj->Font.SetName("Courier New");
        obj->Font.SetSize(8);
        TTextObj* rec = t.e.AddTextObject(obj);
        rec->Width = rec->Height = 360;
        TAttr a = t.e.WritingAttr;
        a.Font = 0;
        a.Size = 10;
        t.e.InsertTextRun("ab", a);
        TAttr oa = a;
        oa.Style = {afsIsObject};
        oa.ObjectId = int16_t(rec->Id);
        t.e.InsertTextRun("\x01", oa);
        t.e.ReformatAll();
        EXPECT_EQ(obj->Font.Name(), parent ? "Arial" : "Courier New");
        EXPECT_EQ(obj->Font.Size(), parent ? 10 : 8);
        // the text's font changes afterwards
        TParagraph* p = t.e.Paragraphs;
        for (TLine* l = p->FirstLine; l; l = l->Next)
            for (int i = 0; i < l->Len; ++i) {
                l->Attrs[i].Font = 1;
                l->Attrs[i].Size = 20;
            }
        p->Flags |= parChanged;
        t.e.Changed(1);
        EXPECT_EQ(obj->Font.Name(), parent ? "Times New Roman" : "Courier New") << parent;
        EXPECT_EQ(obj->Font.Size(), parent ? 20 : 8) << parent;
        EXPECT_EQ(obj->Font.PixelsPerInch(), t.e.ScreenPixelsPerInch);
    }
}

// A rewrap compares each line with what it showed before: an edit in place that keeps the
// line's start and length (a replaced character, a wider one) still changes the line.
TEST(EngineLayout, ARewrapMarksALineChangedInPlace) {
    struct Case {
        const char* name;
        std::function<void(TLine*)> edit;
        int change;
    } cases[] = {
        {"nothing", [](TLine*) {}, 0},
        {"a character of the same width", [](TLine* l) { l->Chars[0] = 'e'; }, 1},
        {"a wider character", [](TLine* l) { l->Attrs[4].Style.Include(afsBold); }, 1},
    };
    for (const Case& c : cases) {
        Engine t(400);
        t.Load(Rtf("abc mmm def"));
        TParagraph* p = t.e.Paragraphs;
        ASSERT_EQ(LineCount(p), 1);
        c.edit(p->FirstLine);
        t.e.MeasureParagraph(p);
        EXPECT_EQ(t.e.RewrapParagraph(p), c.change) << c.name;
        EXPECT_EQ((p->FirstLine->Flags & lineChanged) != 0, c.change == 1) << c.name;
    }
}

// A whole layout asks for the window's update; a pass after edits shows the caret, asks for
// the update of text and scroll bars and paints.
TEST(EngineLayout, LayoutPassesAskForTheWindowsUpdateAndShowTheCaret) {
    Engine t(300, 60);
    std::string body;
    for (int i = 0; i < 20; ++i) body += "Line " + std::to_string(i) + "\\par ";
    t.Load(Rtf(body));
    t.e.TakeUpdateBits();
    t.e.ReformatAll();
    EXPECT_EQ(t.e.TakeUpdateBits() & 1u, 1u);
    TParagraph* last = t.e.Paragraphs;
    while (last->Next) last = last->Next;
    t.e.CurPar = last;
    t.e.CurLine = last->FirstLine;
    t.e.CurPos = 0;
    t.e.ScrollY = 0;
    last->Flags |= parChanged;
    t.e.ReformatChanged(false);
    EXPECT_EQ(t.e.TakeUpdateBits() & 3u, 3u);
    EXPECT_GT(t.e.ScrollY, 0);  // the caret on the last line was scrolled into view
}

TEST(EngineLayout, TheCaretAfterALayoutPassGoesWhereTheCursorNowStands) {
    Engine t(300, 100);
    t.Load(Rtf("abcdef"));
    TParagraph* p = t.e.Paragraphs;
    t.e.CurPar = p;
    t.e.CurLine = p->FirstLine;
    t.e.CurPos = 5;
    t.e.ShowCursor();
    const int32_t before = t.e.CaretX;
    t.e.CurPos = 0;  // moved by an edit: the caret's x is still the old one
    std::vector<int32_t> placed;
    t.e.OnCaretMoved = [&] { placed.push_back(t.e.CaretX); };
    p->Flags |= parChanged;
    t.e.ReformatChanged(false);
    ASSERT_NE(t.e.CaretX, before);
    ASSERT_FALSE(placed.empty());
    for (int32_t x : placed) EXPECT_EQ(x, t.e.CaretX) << "the caret was placed where the cursor no longer stands";
}

// With objects placed by paragraph, a pass after an edit wraps every paragraph again around
// the objects once the edited paragraphs have their new heights: a paragraph that an edit
// above it moves below an object's reach is no longer narrowed by it.
TEST(EngineLayout, TextWrapsAroundObjectsAtTheirFinalPlaces) {
    const std::string text = "Words that fill the whole width of the line and go on to the next line of text";
    Engine plain(300);
    plain.Load(Rtf("anchor\\par " + text));
    const int fullLen = plain.e.Paragraphs->Next->FirstLine->Len;

    Engine t(300);
    t.Load(Rtf("anchor\\par " + text));
    TParagraph* anchor = t.e.Paragraphs;
    TParagraph* below = anchor->Next;
    TTextObj* r = t.e.AddTextObject(nullptr);
    r->Anchor = 1;
    r->Wrap = 1;
    r->Placed = r->InUse = true;
    r->Paragraph = anchor->ParNumber;
    r->Width = 1440;
    // from the anchor's top down into the first line of the paragraph below it
    const int32_t reach = below->FirstLine->Top - anchor->FirstLine->Top + below->FirstLine->Height / 2;
    r->Height = MulDiv(reach, 1440, t.e.Header->VertRes);
    for (TParagraph* p = t.e.Paragraphs; p; p = p->Next) p->Flags |= parChanged;
    t.e.Changed(1);
    ASSERT_LT(below->FirstLine->Len, fullLen) << "the object narrows the line beside it";
    // the anchor paragraph grows by a few lines: the paragraph below moves out of reach
    t.e.InsertTextInParagraph(anchor, 6, nullptr, " with a text that takes three or four lines of this narrow window now");
    anchor->Flags |= parChanged;
    t.e.Changed(1);
    ASSERT_GT(below->FirstLine->Top, anchor->FirstLine->Top + reach);
    EXPECT_EQ(below->FirstLine->Len, fullLen);
}
}  // namespace layout_test
