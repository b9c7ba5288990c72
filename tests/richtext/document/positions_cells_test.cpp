// Positions and absolute offsets, table-cell navigation and the marked-cell commands.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/text_io.h"

using namespace richtext;

class PositionsCells : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
    // rows of cells of equal width, named "rXcY"
    void Table(int rows, int cols) {
        TParagraph* p = d.Paragraphs;
        for (int r = 0; r < rows; ++r) {
            std::vector<TParProps> cells(static_cast<size_t>(cols));
            for (int c = 0; c < cols; ++c) cells[static_cast<size_t>(c)].Text = "r" + std::to_string(r) + "c" + std::to_string(c);
            d.AddTableRow(p, cols, cells.data());
        }
    }
    TParagraph* Cell(int r, int c, int cols) { return d.ParagraphAt(r * cols + c); }
    int Marked() {
        int n = 0;
        for (TParagraph* p = d.Paragraphs; p; p = p->Next) n += (p->Flags & parMarked) ? 1 : 0;
        return n;
    }
};

TEST_F(PositionsCells, OffsetsAndCursorPositions) {
    rttest::AddPar(d, "ab");
    rttest::AddPar(d, "c");
    struct Case { int offset, par, pos; };
    for (const Case& c : {Case{2, 0, 2}, Case{3, 1, 0}, Case{4, 1, 1}, Case{99, 1, 1}}) {
        d.MoveCursorTo(c.offset, 0, 0, 0);
        EXPECT_EQ(d.CurPar, d.ParagraphAt(c.par)) << c.offset;
        EXPECT_EQ(d.CurPos, c.pos) << c.offset;
    }
    d.MoveCursorTo(3, 0, 0, 0);
    EXPECT_EQ(d.CursorOffset(), 3);
    int32_t abs, chunk, par, off;
    d.CursorInfo(abs, chunk, par, off);
    EXPECT_EQ(abs, 3);
    EXPECT_EQ(par, 1);
    EXPECT_EQ(off, 0);

    TRtRTFTextIo e;
    rttest::AddPar(e, "ab");
    rttest::AddPar(e, "cd");
    e.MoveCursorTo(0, 0, 1, 2);
    EXPECT_EQ(e.CurPar, e.ParagraphAt(1));
    EXPECT_EQ(e.CurPos, 2);
    e.MoveCursorTo(0, 0, 0, 5);  // clamped to the length
    EXPECT_EQ(e.CurPar, e.ParagraphAt(0));
    EXPECT_EQ(e.CurPos, 2);

    // a paragraph of the two chunks "ab" and "cd": the end of a chunk stays in that chunk
    TRtRTFTextIo g;
    TParagraph* p = rttest::AddPar(g, "ab");
    TLine* second = p->FirstLine;
    g.InsertLineAfter(second, 8);
    second->Chars[0] = 'c';
    second->Chars[1] = 'd';
    second->Attrs[0] = second->Attrs[1] = g.WritingAttr;
    second->Len = 2;
    struct Move { int32_t absolute, chunk, par, offset; TLine* line; int pos; };
    for (const Move& m : {Move{2, 0, 0, 0, p->FirstLine.get(), 2}, Move{3, 0, 0, 0, second, 1},
                          Move{0, 1, 0, 0, second, 0}, Move{0, 0, 0, 3, second, 1}}) {
        g.MoveCursorTo(m.absolute, m.chunk, m.par, m.offset);
        EXPECT_EQ(g.CurLine, m.line) << m.absolute << " " << m.chunk << " " << m.offset;
        EXPECT_EQ(g.CurPos, m.pos) << m.absolute << " " << m.chunk << " " << m.offset;
    }
    EXPECT_EQ(g.CursorOffset(), 3);
}

TEST_F(PositionsCells, RowNavigation) {
    Table(3, 3);
    TParagraph* mid = Cell(1, 1, 3);
    EXPECT_EQ(d.CellIndexInRow(mid), 1);
    EXPECT_EQ(d.CellOfRow(mid, 2), Cell(1, 2, 3));
    EXPECT_EQ(d.CellOfRow(mid, 3), nullptr);
    EXPECT_EQ(d.FirstCellOfPriorRow(mid), Cell(0, 0, 3));
    EXPECT_EQ(d.FirstCellOfNextRow(mid), Cell(2, 0, 3));
    EXPECT_EQ(d.FirstCellOfPriorRow(Cell(0, 2, 3)), nullptr);
    d.CurPar = mid;
    d.CurLine = mid->FirstLine;
    d.CurPos = 2;
    ASSERT_TRUE(d.MoveToCellAboveBelow(true));
    EXPECT_EQ(d.CurPar, Cell(0, 1, 3));
    ASSERT_TRUE(d.MoveToCellAboveBelow(false));
    ASSERT_TRUE(d.MoveToCellAboveBelow(false));
    EXPECT_EQ(d.CurPar, Cell(2, 1, 3));
    EXPECT_EQ(d.CurPos, 2);
}

TEST_F(PositionsCells, MarkCellBlockMarksARectangle) {
    Table(3, 3);
    // from row 1 column 2 to row 3 column 1 (1-based): columns 1 and 2 of rows 1 to 3
    ASSERT_TRUE(d.MarkCellBlock(Cell(0, 1, 3), Cell(2, 0, 3)));
    EXPECT_EQ(d.MarkedCount, 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ((Cell(r, c, 3)->Flags & parMarked) != 0, c < 2) << r << c;
    rttest::AddPar(d, "after");
    EXPECT_FALSE(d.MarkCellBlock(Cell(0, 0, 3), d.LastParagraph()));
    EXPECT_EQ(Marked(), 0);
}

TEST_F(PositionsCells, SplitAndCombineCells) {
    rttest::AddPar(d, "whole");
    d.CurPar = d.Paragraphs;
    d.CurLine = d.CurPar->FirstLine;
    d.SplitSelectedCells();  // an ordinary paragraph becomes a row of two cells
    TParagraph* a = d.ParagraphAt(0);
    TParagraph* b = d.ParagraphAt(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(a)->CellWidth, 127);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(b)->CellWidth, 128);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(b)->CellStart, 127);
    EXPECT_NE(a->Flags & parCellHasRight, 0u);
    EXPECT_NE(b->Flags & parCellHasLeft, 0u);
    EXPECT_EQ(b->Flags & parCellHasRight, 0u);
    EXPECT_EQ(d.ParagraphText(0), "whole");  // the text stays in the left cell
    // combining the last cell of a row combines it with the one before
    d.CurPar = b;
    d.CurLine = b->FirstLine;
    d.CombineSelectedCells();
    ASSERT_EQ(d.ParagraphCount(), 1);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(d.Paragraphs)->CellWidth, 255);
    EXPECT_EQ(d.CurPar, d.Paragraphs);
    EXPECT_EQ(d.Paragraphs->Flags & parCellHasRight, 0u);
}

TEST_F(PositionsCells, CellBordersAndClearing) {
    Table(2, 2);
    ASSERT_TRUE(d.MarkCellBlock(Cell(0, 0, 2), Cell(1, 1, 2)));
    d.SetCellBorders(1, 1, 1, 1, 0);
    EXPECT_EQ(Cell(0, 0, 2)->Border & (brdTop | brdLeft | brdRight | brdBottom), brdTop | brdLeft);
    EXPECT_EQ(Cell(1, 1, 2)->Border & (brdTop | brdLeft | brdRight | brdBottom), brdRight | brdBottom);
    d.ClearMarkedText();
    EXPECT_EQ(d.ParagraphText(0), "");
    EXPECT_EQ(d.ParagraphText(3), "");
    // a paragraph: (2, 2, 2, 2, 0) switches its borders off
    rttest::AddPar(d, "x")->Border = brdOn | brdTop | brdLeft;
    d.UnmarkParagraphs();
    d.CurPar = d.LastParagraph();
    d.CurLine = d.CurPar->FirstLine;
    d.SetCellBorders(0, 0, 0, 0, 0);
    EXPECT_EQ(d.CurPar->Border & (brdTop | brdLeft), brdTop | brdLeft);
    d.SetCellBorders(2, 2, 2, 2, 0);
    EXPECT_EQ(d.CurPar->Border, 0);
}
