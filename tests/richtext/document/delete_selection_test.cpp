// Deleting the selection: inside a chunk, across paragraphs, with objects, protected text and
// table cells, and undoing it.
#include <gtest/gtest.h>

#include <type_traits>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

using namespace richtext;

namespace {
// Adds a style to an attribute's style word, whether that is an integer or a set.
template <class S, class E>
void AddStyle(S& style, E element) {
    if constexpr (std::is_integral_v<S>) style |= element;
    else style.Include(element);
}

class HideCounter : public TRtObject {
public:
    int hidden = 0;
    void HideControl() override { ++hidden; }
};
}  // namespace

class DeleteSelection : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
    void Text(std::initializer_list<const char*> pars) {
        for (const char* p : pars) rttest::AddPar(d, p);
        d.ClearUndo();
    }
    // Selects from one absolute offset to another (either order).
    void Select(int from, int to) {
        d.MoveCursorTo(from, 0, 0, 0);
        if (from == 0) d.MoveCursorTo(0, 0, 0, 0);
        d.SetCursor(d.CurPar, d.CurLine, d.CurPos, false, false);
        d.MoveCursorTo(to, 0, 0, 0);
        if (to == 0) d.MoveCursorTo(0, 0, 0, 0);
        d.SetCursor(d.CurPar, d.CurLine, d.CurPos, true, false);
    }
    TParagraph* Row(int cols, const std::string& prefix) {
        std::vector<TParProps> cells(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) cells[static_cast<size_t>(c)].Text = prefix + std::to_string(c);
        TParagraph* p = d.LastParagraph();
        d.AddTableRow(p, cols, cells.data());
        return p;
    }
};

TEST_F(DeleteSelection, RangesAreDeletedAndUndoneWhole) {
    // "alpha" 0..4, its end 5; "beta" 6..9, end 10; "gamma" 11..15
    const std::string original = "alpha\r\nbeta\r\ngamma";
    struct Case {
        int from, to;
        const char* text;
        int cursor;
    } cases[] = {
        {1, 3, "aha\r\nbeta\r\ngamma", 1},        // inside one chunk
        {3, 1, "aha\r\nbeta\r\ngamma", 1},        // selected backwards
        {3, 8, "alpta\r\ngamma", 3},              // across one paragraph end
        {2, 13, "almma", 2},                      // across two paragraph ends
        {5, 6, "alphabeta\r\ngamma", 5},          // only the paragraph end
        {0, 16, "", 0},                           // the whole text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        d.Clear();
        Text({"alpha", "beta", "gamma"});
        ASSERT_EQ(d.PlainText(), original);
        Select(c.from, c.to);
        ASSERT_TRUE(d.DeleteSelectedText());
        EXPECT_EQ(d.PlainText(), c.text);
        EXPECT_EQ(d.CursorOffset(), c.cursor);
        EXPECT_FALSE(d.HasSelection());
        EXPECT_EQ(d.UndoKind(), 10);
        EXPECT_EQ(d.ParagraphAt(0)->ParNumber, 0);
        d.Undo();
        EXPECT_EQ(d.PlainText(), original);
    }
}

TEST_F(DeleteSelection, NothingSelectedOrAnEmptyRangeDeletesNothing) {
    Text({"alpha"});
    EXPECT_FALSE(d.DeleteSelectedText());  // no selection at all
    d.MoveCursorTo(2, 0, 0, 0);
    d.SetCursor(d.CurPar, d.CurLine, d.CurPos, false, false);
    EXPECT_FALSE(d.DeleteSelectedText());  // only a start point
    Select(2, 2);
    EXPECT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "alpha");
    EXPECT_EQ(d.UndoRecordCount(), 0);
}

TEST_F(DeleteSelection, FromParagraphStartToParagraphStartKeepsTheSecondFormatting) {
    Text({"first", "second"});
    TParagraph* second = d.ParagraphAt(1);
    second->IndentLeft = 720;
    second->Alignment = uint8_t(TParAlign::paralRight);
    second->SpaceBefore = 120;
    Select(0, 6);
    ASSERT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "second");
    TParagraph* p = d.ParagraphAt(0);
    EXPECT_EQ(p->IndentLeft, 720);
    EXPECT_EQ(p->Alignment, uint8_t(TParAlign::paralRight));
    EXPECT_EQ(p->SpaceBefore, 120);
    d.Undo();
    EXPECT_EQ(d.PlainText(), "first\r\nsecond");
    EXPECT_EQ(d.ParagraphAt(0)->IndentLeft, 0);
    EXPECT_EQ(d.ParagraphAt(1)->IndentLeft, 720);
}

TEST_F(DeleteSelection, ObjectsInTheRangeLeaveTheText) {
    Text({"ab", "cd", "ef"});
    auto* pic = new HideCounter();
    TTextObj* rec = d.AddTextObject(pic);
    TParagraph* first = d.ParagraphAt(0);
    AddStyle(d.WritingAttr.Style, afsIsObject);
    d.WritingAttr.ObjectId = static_cast<int16_t>(rec->Id);
    ASSERT_TRUE(d.InsertChar(first, first->FirstLine, 1, 1));  // "a<obj>b"
    d.WritingAttr = TAttr();
    rec->Placed = true;
    // paragraph-anchored objects: on "cd" (goes with its paragraph) and on "ef" (moves up)
    TTextObj* onCd = d.AddTextObject(nullptr);
    onCd->Anchor = 1;
    onCd->Paragraph = 1;
    const int cdId = onCd->Id;
    TTextObj* onEf = d.AddTextObject(nullptr);
    onEf->Anchor = 1;
    onEf->Paragraph = 2;

    Select(1, 5);  // "<obj>b", the paragraph end and "c"
    ASSERT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "ad\r\nef");
    EXPECT_FALSE(rec->Placed);
    EXPECT_EQ(pic->hidden, 2);  // once for the undo record's copy, once when the character goes
    EXPECT_EQ(d.FindTextObject(cdId), nullptr);
    EXPECT_EQ(onEf->Paragraph, 1);
    d.Undo();
    EXPECT_EQ(d.FindTextObject(rec->Id), rec);  // the record waits for the character to return
    EXPECT_EQ(d.ParagraphText(0), std::string("a\x01" "b"));
    EXPECT_EQ(d.ParagraphAt(0)->FirstLine->Attrs[1].ObjectId, rec->Id);
}

TEST_F(DeleteSelection, ProtectedTextStopsTheDeletionAtItsEdge) {
    Text({"abPROTcd"});
    d.ProtectedProp.Include(ppProtected);
    TLine* l = d.Paragraphs->FirstLine;
    for (int i = 2; i < 6; ++i) AddStyle(l->Attrs[i].Style, afsProtected);

    Select(3, 7);  // starts inside the protected run
    EXPECT_FALSE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "abPROTcd");
    EXPECT_EQ(d.CursorOffset(), 3);

    Select(1, 7);  // around the whole run
    EXPECT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "ad");

    d.Clear();
    Text({"abPROTcd"});
    l = d.Paragraphs->FirstLine;
    for (int i = 2; i < 6; ++i) AddStyle(l->Attrs[i].Style, afsProtected);
    d.ProtectedProp.Include(ppProtectSelectedTextToo);
    Select(1, 7);
    EXPECT_FALSE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "abPROTcd");
    EXPECT_EQ(d.CursorOffset(), 2);
}

TEST_F(DeleteSelection, InsideATableOnlyTheCellsAreEmptied) {
    Text({"before"});
    Row(2, "a");
    Row(2, "b");
    rttest::AddPar(d, "after");
    d.ClearUndo();
    // before 0..5 end 6 | a0 7..8 end 9 | a1 10..11 end 12 | b0 13..14 end 15 | b1 16..17 end 18
    const int count = d.ParagraphCount();
    Select(8, 17);  // from inside a0 into b1
    ASSERT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.ParagraphCount(), count);
    EXPECT_EQ(d.ParagraphText(1), "a");
    EXPECT_EQ(d.ParagraphText(2), "");
    EXPECT_EQ(d.ParagraphText(3), "");
    EXPECT_EQ(d.ParagraphText(4), "1");
    for (int i = 1; i <= 4; ++i) EXPECT_NE(d.ParagraphAt(i)->Flags & parIsCell, 0u) << i;
    d.Undo();
    EXPECT_EQ(d.ParagraphText(1), "a0");
    EXPECT_EQ(d.ParagraphText(2), "a1");
    EXPECT_EQ(d.ParagraphText(4), "b1");
}

TEST_F(DeleteSelection, WholeRowsAreRemoved) {
    Text({"before"});
    Row(2, "a");
    Row(2, "b");
    rttest::AddPar(d, "after");
    d.ClearUndo();
    const std::string original = d.PlainText();
    Select(7, 12);  // the first row from its first cell's start to its last cell's end
    ASSERT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "before\r\n\r\nb0\r\nb1\r\nafter");
    EXPECT_EQ(d.ParagraphAt(1)->Flags & parIsCell, 0u);
    EXPECT_NE(d.ParagraphAt(2)->Flags & parIsCell, 0u);
    d.Undo();
    EXPECT_EQ(d.PlainText(), original);
    EXPECT_NE(d.ParagraphAt(1)->Flags & parIsCell, 0u);
    EXPECT_NE(d.ParagraphAt(1)->Flags & parCellHasRight, 0u);
}

TEST_F(DeleteSelection, MarkedCellsAreClearedInstead) {
    Text({"before"});
    Row(2, "a");
    ASSERT_TRUE(d.MarkCellBlock(d.ParagraphAt(1), d.ParagraphAt(2)));
    ASSERT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "before\r\n\r\n");
    int hooked = 0;
    d.OnClearMarked = [&](TRtRTFTextIo*) { ++hooked; };
    ASSERT_TRUE(d.MarkCellBlock(d.ParagraphAt(1), d.ParagraphAt(2)));
    EXPECT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(hooked, 1);
}

TEST_F(DeleteSelection, InsertingAStreamReplacesTheSelection) {
    Text({"hello world"});
    Select(6, 11);
    fw::TMemoryStream ms(std::string("there"));
    d.TextLoadFormat = "ANSI";
    d.LoadFromStream(ms);
    EXPECT_EQ(d.PlainText(), "hello there");
}
