// The engine's caret and view: points to text positions and back, the caret's size, bringing
// the cursor into view, scrolling by pixels and by scroll-bar commands, and the update message
// the editor refreshes its tools on.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "input_fixture.h"
#include "richtext/document/rt_editor_base.h"

namespace caret_scroll_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {
const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }
std::string Lines(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) body += "line " + std::to_string(i) + "\\par ";
    return body;
}

// An editor window stand-in: its edit-box modes and the box a cursor leaving it goes to.
class FakeBox : public TRtCustomRtfEditClass {
public:
    void InputCharAt(bool atEnd, int32_t, TRtCustomRtfEditClass* source, char key) override {
        ++arrivals;
        lastAtEnd = atEnd;
        lastKey = key;
        lastSource = source;
    }
    void SaveToStreamThenClear(bool, fw::TStream&) override {}
    void IconSelection(fw::TComponent*, int&, const std::string&, int, int, int) override {}
    void ListSelection(fw::TComponent*, int&, const std::string&, int) override {}
    void SaveToStream(fw::TStream&) override {}
    void UpdateClientSize() override {}
    int arrivals = 0;
    bool lastAtEnd = false;
    char lastKey = 0;
    TRtCustomRtfEditClass* lastSource = nullptr;
};
}  // namespace

TEST(CaretScroll, ClickingTheRightHalfOfACharacterPutsTheCaretBeforeIt) {
    Editor ed;
    ed.Load(Doc("WWWW\\par"));
    TParagraph* p = ed.e.Paragraphs;
    TLine* l = p->FirstLine;
    const int32_t x1 = ed.e.XOfOffset(p, l, 1), x2 = ed.e.XOfOffset(p, l, 2);
    ASSERT_GT(x2 - x1, 6);
    struct Case {
        int32_t x;
        int offset;
    };
    // a character is stepped over only when it lies wholly left of the point (the caret stands at
    // least one pixel into the line, so its x and the hit x differ by up to one pixel)
    const Case cases[] = {{x1, 1}, {x1 + 1, 1}, {(x1 + x2) / 2 + 1, 1}, {x2 - 2, 1}, {x2 + 1, 2}, {-50, 0}, {5000, 4}};
    for (const Case& c : cases) EXPECT_EQ(ed.e.OffsetAtX(p, l, c.x), c.offset) << c.x;
    // the pointer's hit test: within 3 pixels of a character's end already counts as past it
    EXPECT_EQ(ed.e.OffsetBeforeX(p, l, x2 - 5), 1);
    EXPECT_EQ(ed.e.OffsetBeforeX(p, l, x2 - 2), 2);
}

TEST(CaretScroll, AClickRightOfAWrappedLineEndsBeforeItsLastCharacter) {
    Editor ed(120, 300);
    ed.Load(Doc("one two three four five six\\par"));
    TParagraph* p = ed.e.Paragraphs;
    TLine* l = p->FirstLine;
    ASSERT_NE(l->Next, nullptr);
    EXPECT_EQ(ed.e.OffsetAtX(p, l, 5000), l->Len - 1);
    EXPECT_EQ(ed.e.OffsetAtX(p, l->Next, 5000), l->Next->Next ? l->Next->Len - 1 : l->Next->Len);
}

TEST(CaretScroll, PointsMapToLinesAndBelowTheTextToTheLastLine) {
    Editor ed;
    ed.Load(Doc("first\\par second\\par"));
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    TParagraph* second = ed.e.Paragraphs->Next;
    ASSERT_TRUE(ed.e.FindLineAt(par, line, 10, second->FirstLine->Top + 1));
    EXPECT_EQ(par, second);
    ASSERT_TRUE(ed.e.FindLineAt(par, line, 10, 100000));
    EXPECT_EQ(par, ed.e.LastParagraph());
    // a click in the window: the cursor goes there and the column is kept
    ed.e.MoveCursorToPoint(ed.e.XOfOffset(second, second->FirstLine, 3) + 1, second->FirstLine->Top + 2, false, true);
    EXPECT_EQ(ed.e.CurPar, second);
    EXPECT_EQ(ed.e.CurPos, 3);
    // extending from an anchor selects
    ed.e.SetCursor(ed.e.Paragraphs, ed.e.Paragraphs->FirstLine, 0, false, true);
    ed.e.MoveCursorToPoint(ed.e.XOfOffset(second, second->FirstLine, 2) + 1, second->FirstLine->Top + 2, true, true);
    int32_t start = 0, length = 0;
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 8);
    EXPECT_TRUE(ed.e.Dragging);
}

TEST(CaretScroll, TheCaretTakesTheHeightOfTheCharacterAtTheCursor) {
    Editor ed;
    ed.Load(Doc("a{\\fs48 B}c\\par"));
    TParagraph* p = ed.e.Paragraphs;
    ed.At(0);
    ed.e.ShowCursor();
    const int32_t small = ed.e.CaretHeight;
    ed.At(1);
    ed.e.ShowCursor();
    EXPECT_GT(ed.e.CaretHeight, small);
    EXPECT_EQ(ed.e.CaretHeight, p->FirstLine->Attrs[1].Base + 2);
    EXPECT_EQ(ed.e.CaretWidth, 1);
    EXPECT_EQ(ed.e.CaretX, ed.e.XOfOffset(p, p->FirstLine, 1));
    EXPECT_GE(ed.e.CaretY, p->FirstLine->Top);
}

TEST(CaretScroll, ACursorOnALineTallerThanTheWindowShowsTheLinesTop) {
    Editor ed(300, 40);
    ed.Load(Doc(Lines(10) + "{\\fs144 Big}\\par " + Lines(10)));
    TParagraph* big = ed.e.Paragraphs;
    for (int i = 0; i < 10; ++i) big = big->Next;
    ASSERT_GT(big->FirstLine->Height, 40);
    ed.e.CurPar = big;
    ed.e.CurLine = big->FirstLine;
    ed.e.CurPos = 1;
    ed.e.ShowCursor();
    EXPECT_EQ(ed.e.ScrollY, big->FirstLine->Top);
}

TEST(CaretScroll, TheCaretIsHiddenWhileItsLineIsOutOfView) {
    Editor ed(300, 100);
    ed.Load(Doc(Lines(40)));
    ed.At(0);
    ed.e.ShowCursor();
    int hidden = 0, shown = 0;
    ed.e.OnBeforePaint = [&] { ++hidden; };
    ed.e.OnAfterPaint = [&] { ++shown; };
    ed.e.ScrollY = 300;
    ed.e.UpdateCaret();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 0);
    ed.e.ScrollY = 0;
    ed.e.UpdateCaret();
    EXPECT_EQ(shown, 1);
}

TEST(CaretScroll, TheCaretOnABandCoversItsWholeLine) {
    Editor ed(300, 100);
    ed.Load(Doc("band\\par text\\par"));
    TParagraph* p = ed.e.Paragraphs;
    p->Flags |= parBandStart;
    ed.e.ReformatAll();
    ed.e.CurPar = p;
    ed.e.CurLine = p->FirstLine;
    ed.e.CurPos = 0;
    ed.e.ShowCursor();
    EXPECT_EQ(ed.e.CaretX, 0);
    EXPECT_EQ(ed.e.CaretY, p->FirstLine->Top);
    EXPECT_EQ(ed.e.CaretWidth, 300);
    EXPECT_EQ(ed.e.CaretHeight, p->FirstLine->Height);
}

TEST(CaretScroll, VerticalScrollCommands) {
    Editor ed(300, 100);
    ed.Load(Doc(Lines(40)));
    const int32_t total = ed.e.FormattedTextHeight;
    ASSERT_GT(total, 300);
    ed.e.VScroll(1, 0);
    EXPECT_EQ(ed.e.ScrollY, 16);
    ed.e.VScroll(0, 0);
    EXPECT_EQ(ed.e.ScrollY, 0);
    ed.e.VScroll(0, 0);  // clamped at the top
    EXPECT_EQ(ed.e.ScrollY, 0);
    ed.e.VScroll(3, 0);
    EXPECT_EQ(ed.e.ScrollY, 100);
    ed.e.VScroll(4, 150);
    EXPECT_EQ(ed.e.ScrollY, 150);
    // the last page scrolls only by the rest
    ed.e.VScroll(4, total - 130);
    ed.e.VScroll(3, 0);
    EXPECT_EQ(ed.e.ScrollY, total - 100);
    // at the end Down does nothing
    ed.e.VScroll(1, 0);
    EXPECT_EQ(ed.e.ScrollY, total - 100);
    ed.e.VScroll(6, 0);
    EXPECT_EQ(ed.e.ScrollY, 0);
    // the end: the last line two thirds of a window below the top
    ed.e.VScroll(7, 0);
    TLine* last = TRtRTFText::LastChunk(ed.e.LastParagraph());
    EXPECT_EQ(ed.e.ScrollY, last->Top - last->GapAbove - 2 * (100 / 3));
    // printing output does not scroll
    ed.e.PaintMode = rtpmOutput;
    ed.e.VScroll(6, 0);
    EXPECT_NE(ed.e.ScrollY, 0);
}

TEST(CaretScroll, AHugeScrollAtASmallZoomNeverWrapsIntoTheOtherDirection) {
    Editor ed(300, 100);
    ed.e.SetScreenResMode(TRtScreenResMode::rm1440);
    ed.Load(Doc(Lines(400)));
    ed.e.SetZooming(10);
    ed.e.VScroll(7, 0);  // 0xFFFFFF pixels: more layout units than 32 bits hold at 10 %
    TLine* last = TRtRTFText::LastChunk(ed.e.LastParagraph());
    EXPECT_GT(ed.e.ScrollY, 0);
    EXPECT_LE(ed.e.ScrollY, last->Top);
    ed.e.ScrollY = INT32_MAX - 10;
    ed.e.ScrollDown(100);
    EXPECT_GE(ed.e.ScrollY, 0);
    ed.e.ScrollUp(INT32_MAX);
    EXPECT_EQ(ed.e.ScrollY, 0);
}

TEST(CaretScroll, HorizontalScrollCommands) {
    Editor ed(200, 100, false);  // no wrapping: the page is wider than the window
    ed.Load(Doc("a long line of text that runs far past the right edge of a narrow window\\par"));
    ed.e.UpdatePageArea(0);
    ASSERT_GT(ed.e.TextWidthLayout, 200);
    ed.e.HScroll(1, 0);
    EXPECT_EQ(ed.e.HorzScroll, -16);
    ed.e.HScroll(6, 0);
    EXPECT_EQ(ed.e.HorzScroll, 0);
    ed.e.HScroll(0, 0);  // clamped at the left edge
    EXPECT_EQ(ed.e.HorzScroll, 0);
    ed.e.HScroll(7, 0);
    // the right end of the text area is at the window's right edge
    EXPECT_EQ(ed.e.LeftOffset + ed.e.RightOffset + ed.e.HorzScroll + ed.e.TextWidthLayout, 200);
    ed.e.HScroll(4, 10);
    EXPECT_EQ(ed.e.HorzScroll, -10);
    // a page is the window's width less a quarter of it
    ed.e.HScroll(3, 0);
    EXPECT_EQ(ed.e.HorzScroll, -10 - (200 - 200 / 4));
    ed.e.HScroll(2, 0);
    EXPECT_EQ(ed.e.HorzScroll, -10);
}

TEST(CaretScroll, ACaretLeavingTheWindowSidewaysStandsAThirdOfTheWidthIn) {
    Editor ed(200, 100, false);
    ed.Load(Doc("a long line of text that runs far past the right edge of a narrow window, and on, and on\\par"));
    ed.e.UpdatePageArea(0);
    TParagraph* p = ed.e.Paragraphs;
    TLine* l = p->FirstLine;
    // past the right edge: the view moves so that the caret stands a third of the window from the right
    int offset = 0;
    while (ed.e.XOfOffset(p, l, offset) <= 200 - 4) ++offset;
    ed.At(offset);
    ed.e.ShowCursor();
    EXPECT_EQ(ed.e.CaretX + ed.e.HorzScroll, 200 - 200 / 3);
    // back past the left edge: the caret stands a third of the window from the left
    ed.e.HScroll(7, 0);
    int back = offset;
    while (ed.e.XOfOffset(p, l, back) + ed.e.HorzScroll >= 0) --back;
    const int32_t before = ed.e.HorzScroll;
    ed.At(back);
    ed.e.ShowCursor();
    ASSERT_GT(ed.e.HorzScroll, before);
    EXPECT_EQ(ed.e.CaretX + ed.e.HorzScroll, 200 / 3);
}

TEST(CaretScroll, TheCaretsNewPlaceIsReportedVerticallyThenHorizontally) {
    Editor ed;
    ed.Load(Doc("first line\\par second\\par"));
    ed.At(0);
    ed.e.ShowCursor();
    std::string order;
    ed.e.OnYPosChanged = [&](TRtRTFTextPaint*) { order += 'Y'; };
    ed.e.OnXPosChanged = [&](TRtRTFTextPaint*) { order += 'X'; };
    ed.At(14);  // "second", after "sec": another line and another column
    ed.e.ShowCursor();
    EXPECT_EQ(order, "YX");
    ed.e.ShowCursor();  // the same place: nothing to report
    EXPECT_EQ(order, "YX");
    ed.At(17);  // the same line, further right
    ed.e.ShowCursor();
    EXPECT_EQ(order, "YXX");
}

TEST(CaretScroll, ShowCursorBringsTheCursorLineIntoView) {
    Editor ed(300, 100);
    ed.Load(Doc(Lines(40)));
    ed.e.MoveCursor(mcTextEnd, false);
    TLine* l = ed.e.CurLine;
    EXPECT_LE(l->Top + l->Height, ed.e.ScrollY + 100);
    EXPECT_GE(l->Top, ed.e.ScrollY);
    ed.e.MoveCursor(mcTextStart, false);
    EXPECT_EQ(ed.e.ScrollY, 0);
}

TEST(CaretScroll, BoxesThatLimitTheirHeightNeverScrollVertically) {
    Editor ed(300, 100);
    FakeBox box;
    ed.e.Editor = &box;
    ed.Load(Doc(Lines(40)));
    box.EditBoxModes = TRtEditBoxModes{rtemLimitTextHeight};
    ed.e.VScroll(3, 0);
    ed.e.VScroll(7, 0);
    ed.e.ScrollDown(50);
    EXPECT_EQ(ed.e.ScrollY, 0);
    box.EditBoxModes = TRtEditBoxModes{};
    ed.e.ScrollDown(50);
    EXPECT_EQ(ed.e.ScrollY, 50);
}

TEST(CaretScroll, ACursorLeavingTheBoxGoesToTheNextBoxOfTheChain) {
    Editor ed;
    FakeBox box, next;
    ed.e.Editor = &box;
    ed.Load(Doc("ab\\par"));
    box.EditBoxModes = TRtEditBoxModes{rtemCheckCursorMovement};
    box.OnEditBoxCursorLeaves = [&](TRtCustomRtfEditClass*, bool up, fw::TComponent*& nextBox, char) {
        if (!up) nextBox = &next;
    };
    ed.At(0);
    ed.e.MoveCursor(mcLeft, false);  // the event names no box: nothing happens
    EXPECT_EQ(next.arrivals, 0);
    ed.e.MoveCursor(mcTextEnd, false);
    ed.e.MoveCursor(mcDown, false);
    EXPECT_EQ(next.arrivals, 1);
    EXPECT_FALSE(next.lastAtEnd);
    EXPECT_EQ(next.lastSource, &box);
}

TEST(CaretScroll, SeveralChangesInARowPostOneUpdateMessage) {
    Editor ed;
    ed.Load(Doc("abc\\par def\\par"));
    int posted = 0;
    ed.e.OnPostUpdate = [&](TRtRTFTextPaint*) {
        ++posted;
        return true;
    };
    ed.e.TakeUpdateBits();
    ed.e.MoveCursor(mcRight, false);
    ed.e.MoveCursor(mcRight, true);
    ed.e.MoveCursor(mcDown, false);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ed.e.TakeUpdateBits(), 7u);  // cursor and layout (3), selection (4)
    ed.e.MoveCursor(mcLeft, false);
    EXPECT_EQ(posted, 2);
    // without a window the request waits and is posted with the next one
    ed.e.TakeUpdateBits();
    bool window = false;
    ed.e.OnPostUpdate = [&](TRtRTFTextPaint*) {
        ++posted;
        return window;
    };
    ed.e.RequestUpdate(1);
    window = true;
    ed.e.RequestUpdate(8);
    EXPECT_EQ(posted, 4);
    EXPECT_EQ(ed.e.TakeUpdateBits(), 9u);
}

TEST(CaretScroll, MovingOverADoubleByteCharacterNeverSplitsIt) {
    Editor ed;
    ed.Load(Doc("abcd\\par"));
    TLine* l = ed.e.Paragraphs->FirstLine;
    l->Attrs[1].Style.Include(afsDBCSOne);
    l->Attrs[2].Style.Include(afsDBCSTwo);
    const int32_t x2 = ed.e.XOfOffset(ed.e.Paragraphs, l, 2);
    for (int32_t x = ed.e.XOfOffset(ed.e.Paragraphs, l, 1); x < x2 + 3; ++x) {
        const int offset = ed.e.OffsetAtX(ed.e.Paragraphs, l, x);
        EXPECT_NE(offset, 2) << x;
    }
}
}  // namespace caret_scroll_test
