// Selection by absolute offsets, attribute changes of the selection, the marked cells and the
// writing attribute, and the table-column operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"

namespace selection_attrs_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {
const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }
const std::string kTable = "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl a1\\cell\\intbl b1\\cell\\intbl c1\\cell\\row"
                           "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl a2\\cell\\intbl \\cell\\intbl c2\\cell\\row"
                           "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl a3\\cell\\intbl b3\\cell\\intbl c3\\cell\\row";
// Three rows of three cells sharing the whole text width (no boundaries given).
const std::string kWideTable = "\\trowd\\intbl a1\\cell\\intbl b1\\cell\\intbl c1\\cell\\row"
                               "\\trowd\\intbl a2\\cell\\intbl \\cell\\intbl c2\\cell\\row"
                               "\\trowd\\intbl a3\\cell\\intbl b3\\cell\\intbl c3\\cell\\row";
int CellWidth(const TParagraph* p) { return TRtRTFText::FindParObjectTable(p)->CellWidth; }
int CellStart(const TParagraph* p) { return TRtRTFText::FindParObjectTable(p)->CellStart; }
}  // namespace

TEST(SelectionAttrs, RangesAreTheSameForwardsAndBackwards) {
    Editor ed;
    ed.Load(Doc("Hello world\\par Second\\par"));
    TParagraph* a = ed.e.Paragraphs;
    TParagraph* b = a->Next;
    ed.e.SetCursor(a, a->FirstLine, 3, false, true);
    ed.e.SetCursor(b, b->FirstLine, 2, true, true);
    int32_t s1 = 0, l1 = 0, s2 = 0, l2 = 0;
    ASSERT_TRUE(ed.e.GetSelectionRange(s1, l1));
    EXPECT_FALSE(ed.e.SelReversed);
    ed.e.SetCursor(b, b->FirstLine, 2, false, true);
    ed.e.SetCursor(a, a->FirstLine, 3, true, true);
    ASSERT_TRUE(ed.e.GetSelectionRange(s2, l2));
    EXPECT_TRUE(ed.e.SelReversed);
    EXPECT_EQ(s1, 3);
    EXPECT_EQ(l1, 11);
    EXPECT_EQ(s2, s1);
    EXPECT_EQ(l2, l1);
    // a start point alone is no selection
    ed.e.SetCursor(a, a->FirstLine, 1, false, true);
    EXPECT_FALSE(ed.e.GetSelectionRange(s1, l1));
}

TEST(SelectionAttrs, SelStartSelectsNothingUntilTheLengthIsSet) {
    Editor ed;
    ed.Load(Doc("Hello {\\b world}\\par Second\\par"));
    int32_t s = 0, l = 0;
    ASSERT_FALSE(ed.e.WritingAttr.Style.Contains(afsBold));
    ed.e.SetSelStart(6);
    EXPECT_FALSE(ed.e.GetSelectionRange(s, l));
    EXPECT_TRUE(ed.e.WritingAttr.Style.Contains(afsBold)) << "the start's attribute is the writing attribute";
    ed.e.SetSelLength(8);
    ASSERT_TRUE(ed.e.GetSelectionRange(s, l));
    EXPECT_EQ(s, 6);
    EXPECT_EQ(l, 8);
    EXPECT_EQ(ed.e.CurPar, ed.e.Paragraphs->Next);  // the cursor is at the end
    EXPECT_EQ(ed.e.CurPos, 2);
    // a range past the text ends at the last line's end; a length of 0 removes the selection
    ed.e.SelectOffsets(3, 1000);
    ASSERT_TRUE(ed.e.GetSelectionRange(s, l));
    EXPECT_EQ(s + l, ed.Offset());
    EXPECT_EQ(ed.e.CurPar, ed.e.LastParagraph());
    ed.e.SelectOffsets(3, 0);
    EXPECT_FALSE(ed.e.GetSelectionRange(s, l));
    // the length first, then the start: the range is selected once both are known
    ed.e.SetSelLength(2);
    EXPECT_FALSE(ed.e.GetSelectionRange(s, l));
    ed.e.SetSelStart(1);
    ASSERT_TRUE(ed.e.GetSelectionRange(s, l));
    EXPECT_EQ(s, 1);
    EXPECT_EQ(l, 2);
}

TEST(SelectionAttrs, SelectionStartingAtALineEndBeginsOnTheNextLine) {
    Editor ed(120, 300);
    ed.Load(Doc("one two three four five six\\par"));
    TLine* first = ed.e.Paragraphs->FirstLine;
    ASSERT_NE(first->Next, nullptr);
    ed.e.SelectOffsets(first->Len, 2);
    EXPECT_EQ(ed.e.SelStartLine, first->Next);
    EXPECT_EQ(ed.e.SelStartPos, 0);
}

TEST(SelectionAttrs, BoldOnTheSelectionChangesOnlyTheSelectedCharactersAndUndoes) {
    Editor ed;
    ed.Load(Doc("Hello world\\par"));
    const std::string before = ed.Rtf();
    ed.e.SelectOffsets(6, 5);
    ed.e.ChangeStyle(WrtStyle{afsBold}, true);
    EXPECT_NE(ed.Body().find("Hello \\plain\\f0\\fs20\\cf0\\b world"), std::string::npos) << ed.Body();
    EXPECT_TRUE(ed.e.WritingAttr.Style.Contains(afsBold));
    ed.e.ChangeStyle(WrtStyle{afsBold}, false);
    EXPECT_FALSE(ed.e.Paragraphs->FirstLine->Attrs[7].Style.Contains(afsBold));
    // no style bits: the style group is reset
    ed.e.SelectOffsets(0, 3);
    ed.e.ChangeStyle(WrtStyle{afsItalic, afsUnderline}, true);
    ed.e.ChangeStyle(WrtStyle{}, true);
    EXPECT_FALSE(ed.e.Paragraphs->FirstLine->Attrs[1].Style.Contains(afsItalic));
    EXPECT_FALSE(ed.e.Paragraphs->FirstLine->Attrs[1].Style.Contains(afsUnderline));
    ed.e.SelectOffsets(0, 5);
    TAttr size;
    size.Size = 4;
    ed.e.SetAttr(size, 0x4);  // add four points once
    EXPECT_EQ(ed.e.Paragraphs->FirstLine->Attrs[0].Size, 14);
    EXPECT_EQ(ed.e.Paragraphs->FirstLine->Attrs[6].Size, 10);
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

// A change over a paragraph end reaches the characters of the selection and the paragraph
// marks it passes, once each: not the first character of a paragraph outside the selection,
// nor a second time one inside it.
TEST(SelectionAttrs, AChangeOverAParagraphEndChangesEachSelectedCharacterOnce) {
    struct Check { int par, index, size; };
    struct Case { std::string body; int start, length; uint32_t mask; uint8_t size; std::vector<Check> checks; } cases[] = {
        // "world" + the paragraph end + "Sec", size 14
        {"Hello world\\par Second line\\par", 6, 9, 0x2, 14, {{0, 0, 10}, {0, 6, 14}, {1, 0, 14}, {1, 2, 14}, {1, 3, 10}}},
        // from the first character on, four points more
        {"Hello world\\par Second line\\par", 0, 15, 0x4, 4, {{0, 0, 14}, {0, 10, 14}, {1, 0, 14}, {1, 3, 10}}},
        {"Hello world\\par Second line\\par", 0, 15, 0x8, 4, {{0, 0, 6}, {0, 10, 6}, {1, 0, 6}, {1, 3, 10}}},
        // up to the start of the next paragraph: the end passed takes the change, the next
        // paragraph's first character and its mark stay as they were
        {"Hello world\\par Second line\\par", 6, 6, 0x4, 4, {{0, 0, 10}, {0, 6, 14}, {0, -1, 14}, {1, 0, 10}, {1, -1, 10}}},
        // up to the paragraph's end, not past it: its mark stays
        {"Hello world\\par Second line\\par", 6, 5, 0x4, 4, {{0, 6, 14}, {0, 10, 14}, {0, -1, 10}, {1, 0, 10}}},
        {"Hello world\\par Second line\\par", 6, 6, 0x40, 0, {{0, 0, 10}, {1, 0, 10}}},
        // an empty paragraph inside the selection: its mark grows once
        {"Hello\\par\\par Second\\par", 0, 9, 0x4, 4, {{0, 0, 14}, {1, -1, 14}, {2, 0, 14}, {2, 3, 10}}},
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(Doc(c.body));
        ed.e.SelectOffsets(c.start, c.length);
        TAttr a;
        a.Size = c.size;
        a.Style = WrtStyle{afsBold};
        ed.e.SetAttr(a, c.mask);
        for (const Check& k : c.checks) {
            TParagraph* p = ed.e.Paragraphs;
            for (int i = 0; i < k.par; ++i) p = p->Next;
            const int size = k.index < 0 ? p->ParAttr.Size : p->FirstLine->Attrs[k.index].Size;
            EXPECT_EQ(size, k.size) << c.body << " " << c.start << "+" << c.length << " mask " << c.mask << " at "
                                    << k.par << ":" << k.index;
            if (c.mask == 0x40 && k.index >= 0) {
                EXPECT_FALSE(p->FirstLine->Attrs[k.index].Style.Contains(afsBold)) << k.par << ":" << k.index;
            }
        }
    }
}

TEST(SelectionAttrs, ChangesOfSingleCharactersIgnoreIndexesOutsideTheLine) {
    Editor ed;
    ed.Load(Doc("abc\\par"));
    TLine* l = ed.e.Paragraphs->FirstLine;
    TAttr bold;
    bold.Style = WrtStyle{afsBold};
    for (int i : {-1, 3, 100}) ed.e.SetCharAttr(l, i, bold, 0x40);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(l->Attrs[i].Style.Contains(afsBold));
    ed.e.SetCharAttr(l, 1, bold, 0x40);
    EXPECT_TRUE(l->Attrs[1].Style.Contains(afsBold));
    ed.e.SetCharAttr(nullptr, 0, bold, 0x40);
    EXPECT_TRUE(ed.e.WritingAttr.Style.Contains(afsBold));
}

TEST(SelectionAttrs, AttributesOnMarkedCellsChangeWholeCellsAndEmptyParagraphMarks) {
    Editor ed;
    ed.Load(Doc("before\\par" + kTable));
    TParagraph* b1 = ed.e.ParagraphAt(2);
    ASSERT_EQ(ed.e.ParagraphText(2), "b1");
    ed.e.MarkTableColumn(b1);
    EXPECT_EQ(ed.e.MarkedCount, 3);
    TAttr italic;
    italic.Style = WrtStyle{afsItalic};
    ed.e.SetAttr(italic, 0x40);
    TParagraph* b2 = ed.e.ParagraphAt(5);
    TParagraph* b3 = ed.e.ParagraphAt(8);
    EXPECT_TRUE(b1->FirstLine->Attrs[0].Style.Contains(afsItalic));
    EXPECT_TRUE(b1->FirstLine->Attrs[1].Style.Contains(afsItalic));
    EXPECT_TRUE(b2->ParAttr.Style.Contains(afsItalic));  // the empty cell's paragraph mark
    EXPECT_TRUE(b3->FirstLine->Attrs[1].Style.Contains(afsItalic));
    EXPECT_FALSE(ed.e.ParagraphAt(1)->FirstLine->Attrs[0].Style.Contains(afsItalic));
    EXPECT_FALSE(ed.e.Paragraphs->FirstLine->Attrs[0].Style.Contains(afsItalic));
}

TEST(SelectionAttrs, MarkingAColumnAndRows) {
    Editor ed;
    ed.Load(Doc(kTable));
    TParagraph* b2 = ed.e.ParagraphAt(4);
    ed.e.MarkTableColumn(b2);
    EXPECT_EQ(ed.e.MarkedCount, 3);
    EXPECT_EQ(ed.e.SelStartPar, ed.e.ParagraphAt(1));
    EXPECT_EQ(ed.e.SelEndPar, ed.e.ParagraphAt(7));
    for (int i : {1, 4, 7}) EXPECT_TRUE(ed.e.ParagraphAt(i)->Flags & parMarked) << i;
    ed.e.MarkTableRows(ed.e.ParagraphAt(3), 2);
    EXPECT_EQ(ed.e.MarkedCount, 6);
    EXPECT_EQ(ed.e.SelStartPar, ed.e.ParagraphAt(3));
    EXPECT_EQ(ed.e.SelEndPar, ed.e.ParagraphAt(8));
    EXPECT_FALSE(ed.e.ParagraphAt(2)->Flags & parMarked);
    // a paragraph that is not a cell only clears the marks
    Editor plain;
    plain.Load(Doc("text\\par" + kTable));
    plain.e.MarkTableColumn(plain.e.ParagraphAt(2));
    ASSERT_GT(plain.e.MarkedCount, 0);
    plain.e.MarkTableColumn(plain.e.Paragraphs);
    EXPECT_EQ(plain.e.MarkedCount, 0);
}

TEST(SelectionAttrs, SelectingFromOneCellToAnotherMarksABlockOfCells) {
    Editor ed;
    ed.Load(Doc(kTable));
    TParagraph* a1 = ed.e.ParagraphAt(0);
    TParagraph* b2 = ed.e.ParagraphAt(4);
    ed.e.SetCursor(a1, a1->FirstLine, 1, false, true);
    ed.e.SetCursor(b2, b2->FirstLine, 0, true, true);
    EXPECT_EQ(ed.e.MarkedCount, 4);
    for (int i : {0, 1, 3, 4}) EXPECT_TRUE(ed.e.ParagraphAt(i)->Flags & parMarked) << i;
    // Delete clears the marked cells and keeps the table
    const int paragraphs = ed.e.ParagraphCount();
    ed.e.InputText("\x7f", true);
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs);
    EXPECT_EQ(ed.e.ParagraphText(0), "");
    EXPECT_EQ(ed.e.ParagraphText(2), "c1");
    // with NoBlockMarking set the selection does not change
    ed.e.NoBlockMarking = true;
    TParagraph* start = ed.e.SelStartPar;
    TParagraph* c3 = ed.e.ParagraphAt(8);
    ed.e.SetCursor(c3, c3->FirstLine, 1, false, true);
    EXPECT_EQ(ed.e.SelStartPar, start);
    ed.e.SetCursor(c3, c3->FirstLine, 1, true, true);
    EXPECT_NE(ed.e.SelEndPar, c3);
}

TEST(SelectionAttrs, ResizingAColumnRoundsShrinkingAndTruncatesGrowing) {
    Editor ed;
    ed.Load(Doc(kWideTable));
    TParagraph* a1 = ed.e.ParagraphAt(0);
    TParagraph* b1 = ed.e.ParagraphAt(1);
    int32_t x = 0, width = 0;
    ed.e.CellExtent(a1, x, width);
    const double perUnit = double(width) / CellWidth(a1);
    ASSERT_GT(perUnit, 1.5);
    const int w0 = CellWidth(a1), s0 = CellStart(b1), wb0 = CellWidth(b1);
    // widening by less than one unit does nothing
    EXPECT_EQ(ed.e.ResizeTableColumn(a1, width + static_cast<int32_t>(perUnit) - 1, false), 0);
    EXPECT_EQ(CellWidth(a1), w0);
    // narrowing by one pixel less than a unit still takes one unit off
    const int32_t change = ed.e.ResizeTableColumn(a1, width - static_cast<int32_t>(perUnit + 0.5) + 1, false);
    EXPECT_LT(change, 0);
    EXPECT_EQ(CellWidth(a1), w0 - 1);
    EXPECT_EQ(CellWidth(b1), wb0 + 1);
    EXPECT_EQ(CellStart(b1), s0 - 1);
    // only this row changed
    EXPECT_EQ(CellWidth(ed.e.ParagraphAt(3)), w0);
    // a move that would make the neighbour vanish is refused
    EXPECT_EQ(ed.e.ResizeTableColumn(a1, width * 10, false), 0);
    // the last cell of a row has no border to move
    EXPECT_EQ(ed.e.ResizeTableColumn(ed.e.ParagraphAt(2), 10, false), 0);
}

TEST(SelectionAttrs, ColumnModeResizesTheSameColumnUntilARowDiffers) {
    Editor ed;
    ed.Load(Doc(kTable + "\\trowd\\cellx3000\\cellx6000\\intbl x\\cell\\intbl y\\cell\\row"));
    TParagraph* a2 = ed.e.ParagraphAt(3);
    ASSERT_EQ(ed.e.ParagraphText(3), "a2");
    int32_t x = 0, width = 0;
    ed.e.CellExtent(a2, x, width);
    const int w0 = CellWidth(a2);
    const int x0 = CellWidth(ed.e.ParagraphAt(9));
    const int32_t change = ed.e.ResizeTableColumn(a2, width + width / 3, true);
    EXPECT_GT(change, 0);
    const int w1 = CellWidth(a2);
    EXPECT_GT(w1, w0);
    for (int i : {0, 3, 6}) EXPECT_EQ(CellWidth(ed.e.ParagraphAt(i)), w1) << i;
    // the row of different cells stopped the walk downwards
    EXPECT_EQ(CellWidth(ed.e.ParagraphAt(9)), x0);
}

TEST(SelectionAttrs, ClearingMarkedCellsIsUndone) {
    Editor ed;
    ed.Load(Doc(kTable));
    const std::string before = ed.Rtf();
    ed.e.MarkTableRows(ed.e.ParagraphAt(0), 2);
    ed.e.InputText("\x7f", true);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ed.e.ParagraphText(i), "") << i;
    EXPECT_EQ(ed.e.ParagraphText(6), "a3");
    // the cleared block is no selection any more: typing goes to the cursor alone
    EXPECT_FALSE(ed.e.HasSelection());
    EXPECT_EQ(ed.e.MarkedCount, 0);
    ed.At(1);  // in the second cell
    ed.e.InputText("z", true);
    EXPECT_EQ(ed.e.ParagraphText(0), "");
    EXPECT_EQ(ed.e.ParagraphText(1), "z");
    EXPECT_EQ(ed.e.ParagraphText(2), "");
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(SelectionAttrs, SelectingAnObjectsCharacterSelectsItsLastPlaceholder) {
    Editor ed;
    ed.Load(Doc("abXcdXe\\par"));
    TLine* l = ed.e.Paragraphs->FirstLine;
    for (int i : {2, 5}) {
        l->Chars[i] = 1;
        l->Attrs[i].Style.Include(afsIsObject);
        l->Attrs[i].ObjectId = 7;
    }
    ed.e.SelectObjectChar(8);  // no such object: nothing is selected
    int32_t start = 0, length = 0;
    EXPECT_FALSE(ed.e.GetSelectionRange(start, length));
    ed.e.SelectObjectChar(7);
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(length, 1);
}

TEST(SelectionAttrs, SelectionEndsOutsideTheTextDeleteNothing) {
    Editor ed;
    ed.Load(Doc("one\\par two\\par three\\par"));
    const std::string before = ed.Rtf();
    TParagraph* first = ed.e.Paragraphs;
    TParagraph* second = first->Next;
    // an end whose line belongs to another paragraph
    ed.e.SelStartPar = first;
    ed.e.SelStartLine = first->FirstLine;
    ed.e.SelStartPos = 1;
    ed.e.SelEndPar = second;
    ed.e.SelEndLine = first->FirstLine;
    ed.e.SelEndPos = 2;
    EXPECT_FALSE(ed.e.DeleteSelectedText());
    EXPECT_EQ(ed.Rtf(), before);
    EXPECT_FALSE(ed.e.HasSelection());
}
}  // namespace selection_attrs_test
