// Editing primitives: insert, delete, split, join, ranges, runs, protection and table rows.
#include <gtest/gtest.h>

#include "doc_fixture.h"

using namespace richtext;
using rttest::AddPar;
using rttest::CoreDoc;

class Editing : public rttest::RtTest {
protected:
    CoreDoc d;
};

TEST_F(Editing, InsertAndOverwriteCharacters) {
    TParagraph* p = AddPar(d, "ac");
    TLine* l = p->FirstLine;
    d.WritingAttr.Style = {afsBold};
    ASSERT_TRUE(d.InsertChar(p, l, 'b', 1));
    EXPECT_EQ(d.ParagraphText(0), "abc");
    EXPECT_EQ(l->Attrs[1].Style, WrtStyle{afsBold});
    EXPECT_TRUE(l->Attrs[2].Style.Empty());
    d.InsertMode = false;
    ASSERT_TRUE(d.InsertChar(p, l, 'X', 0));
    EXPECT_EQ(d.ParagraphText(0), "Xbc");
    ASSERT_TRUE(d.InsertChar(p, l, 'd', 99));  // past the end appends
    EXPECT_EQ(d.ParagraphText(0), "Xbcd");
    EXPECT_NE(l->Flags & lineChanged, 0u);
    // growing beyond the capacity keeps every character
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(d.InsertChar(p, l, 'z', l->Len));
    EXPECT_EQ(d.ParagraphLength(0), 104);
}

TEST_F(Editing, DeleteJoinAndSplit) {
    TParagraph* a = AddPar(d, "one");
    AddPar(d, "two");
    ASSERT_TRUE(d.DeleteChar(a, a->FirstLine, 1));
    EXPECT_EQ(d.ParagraphText(0), "oe");
    ASSERT_TRUE(d.DeleteChar(a, a->FirstLine, 2));  // at the end: join
    EXPECT_EQ(d.PlainText(), "oetwo");
    ASSERT_TRUE(d.SplitParagraph(a, a->FirstLine, 2));
    EXPECT_EQ(d.PlainText(), "oe\r\ntwo");
    TParagraph* last = d.LastParagraph();
    EXPECT_TRUE(d.DeleteChar(last, TRtRTFText::LastChunk(last), 3));  // end of the text
    EXPECT_EQ(d.PlainText(), "oe\r\ntwo");
}

TEST_F(Editing, EmptyParagraphBetweenOthersIsRemoved) {
    AddPar(d, "a");
    TParagraph* mid = AddPar(d, "");
    AddPar(d, "b");
    d.CurPar = mid;
    d.CurLine = mid->FirstLine;
    ASSERT_TRUE(d.DeleteChar(mid, mid->FirstLine, 0));
    EXPECT_EQ(d.PlainText(), "a\r\nb");
    EXPECT_EQ(d.ParText(d.CurPar), "b");
}

TEST_F(Editing, CellsAreNeverJoinedAndCoveredCellsRefuseTyping) {
    TParProps cells[2];
    cells[0].Text = "c1";
    cells[1].Text = "c2";
    TParagraph* p = d.Paragraphs;
    ASSERT_TRUE(d.AddTableRow(p, 2, cells));
    TParagraph* c1 = d.Paragraphs;
    EXPECT_TRUE(d.DeleteChar(c1, c1->FirstLine, 2));
    EXPECT_EQ(d.PlainText(), "c1\r\nc2");
    TRtRTFText::FindParObjectTable(c1)->Span = 0xF0;
    int beeps = 0;
    d.OnBeep = [&] { ++beeps; };
    EXPECT_FALSE(d.InsertChar(c1, c1->FirstLine, 'x', 0));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(d.ParagraphText(0), "c1");
}

TEST_F(Editing, ProtectedTextRefusesAndReportsTheRun) {
    TParagraph* p = AddPar(d, "ab PROT cd");
    for (int i = 3; i < 7; ++i) p->FirstLine->Attrs[i].Style.Include(afsProtected);
    d.ProtectedProp = {ppProtected};
    std::vector<std::string> reported;
    d.OnProtectedChange = [&](TRtRTFText*, const std::string& text, int tag) {
        reported.push_back(text);
        EXPECT_EQ(tag, 0);
    };
    EXPECT_FALSE(d.DeleteChar(p, p->FirstLine, 4));  // refused, and the caller learns it
    EXPECT_EQ(d.ParagraphText(0), "ab PROT cd");
    EXPECT_FALSE(d.InsertChar(p, p->FirstLine, 'x', 5));
    EXPECT_FALSE(d.SplitParagraph(p, p->FirstLine, 5));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "PROT");
    EXPECT_TRUE(d.DeleteChar(p, p->FirstLine, 0));
    EXPECT_EQ(d.ParagraphText(0), "b PROT cd");
    // a protected paragraph is reported with its text
    p->Flags |= parProtected;
    d.ProtectedProp.Include(ppParProtected);
    EXPECT_FALSE(d.InsertChar(p, p->FirstLine, 'x', 0));
    EXPECT_EQ(reported.back(), "b PROT cd");
    // a hook decides alone
    d.ProtectionHook = [](TRtRTFText*, TParagraph*, TLine*, int) { return false; };
    EXPECT_TRUE(d.InsertChar(p, p->FirstLine, 'x', 0));
}

TEST_F(Editing, InsertPointsProtectOnlyInOverwriteMode) {
    TParagraph* p = AddPar(d, "NAME");
    for (int i = 0; i < 4; ++i) p->FirstLine->Attrs[i].Style.Include(afsIsInsertpoint);
    p->FirstLine->Attrs[0].ObjectId = 3;
    d.ProtectedProp = {ppIsInsertpoint};
    EXPECT_FALSE(d.IsProtectedAt(p, p->FirstLine, 1));
    d.InsertMode = false;
    int tag = -1;
    d.OnProtectedChange = [&](TRtRTFText*, const std::string&, int t) { tag = t; };
    EXPECT_TRUE(d.IsProtectedAt(p, p->FirstLine, 1));
    EXPECT_EQ(tag, 3);
}

// Each protection option guards only the characters it names; the end of the text stays open
// unless nothing may be added after protected text.
TEST_F(Editing, ProtectionOptionsEachGuardTheirOwnCharacters) {
    // Paragraph 0 "aHAZb": H hidden, A automatic, Z zero width; paragraph 1 "mid" is a protected
    // paragraph; paragraph 2 "end" is protected text.
    struct Case {
        const char* name;
        TProtectProp options;
        int par, offset;
        bool isProtected;
    };
    const Case cases[] = {
        {"hidden under ppHidden", {ppHidden}, 0, 1, true},
        {"automatic under ppHidden", {ppHidden}, 0, 2, false},
        {"automatic under ppAutomatic", {ppAutomatic}, 0, 2, true},
        {"zero width under ppIsInvisible", {ppIsInvisible}, 0, 3, true},
        {"measured character under ppIsInvisible", {ppIsInvisible}, 0, 4, false},
        {"end of the text after protected text", {ppProtected}, 2, 3, false},
        {"end of the text with ppNoEditAfterProtection", {ppProtected, ppNoEditAfterProtection}, 2, 3, true},
        {"within a protected paragraph", {ppParProtected}, 1, 1, true},
        {"end of a protected paragraph", {ppParProtected}, 1, 3, true},
        {"end of a protected paragraph with ppInsertBetweenProtectedPar",
         {ppParProtected, ppInsertBetweenProtectedPar}, 1, 3, false},
    };
    for (const Case& c : cases) {
        CoreDoc doc;
        AddPar(doc, "aHAZb");
        TParagraph* mid = AddPar(doc, "mid");
        TParagraph* last = AddPar(doc, "end");
        mid->Flags |= parProtected;
        TAttr* a = doc.Paragraphs->FirstLine->Attrs;
        for (int i = 0; i < 5; ++i) a[i].Width = 8;
        a[1].Style.Include(afsHidden);
        a[2].Style.Include(afsAutomatic);
        a[3].Width = 0;
        for (int i = 0; i <= 3; ++i) last->FirstLine->Attrs[i].Style.Include(afsProtected);
        doc.ProtectedProp = c.options;
        TParagraph* at = doc.ParagraphAt(c.par);
        EXPECT_EQ(doc.IsProtectedAt(at, at->FirstLine, c.offset), c.isProtected) << c.name;
    }
}

TEST_F(Editing, DeleteRangeAcrossParagraphs) {
    AddPar(d, "first");
    AddPar(d, "second");
    AddPar(d, "third");
    d.MoveCursorToOffset(16);  // "thi|rd"
    TParagraph* a = d.ParagraphAt(0);
    TParagraph* c = d.ParagraphAt(2);
    d.DeleteRange(a, a->FirstLine, 2, c, c->FirstLine, 2);
    EXPECT_EQ(d.PlainText(), "fiird");
    EXPECT_EQ(d.CursorPosition(), 3);
    d.DeleteRange(nullptr, nullptr, 0, nullptr, nullptr, 0);
    EXPECT_TRUE(d.IsEmpty());
}

// A paragraph whose text lies in several chunks (as after layout), and a range whose ends lie in
// different chunks: only the paragraphs between the two ends go, never the ones after the end.
TEST_F(Editing, DeleteRangeBetweenChunksKeepsTheParagraphsAfterIt) {
    struct End { int par, chunk, offset; };
    struct Case {
        std::vector<std::vector<std::string>> pars;  // each paragraph's chunks
        End from, to;
        std::string text;
    };
    const Case cases[] = {
        {{{"abc", "def"}, {"xyz"}}, {0, 0, 1}, {0, 1, 1}, "aef\r\nxyz"},
        {{{"ab", "cd", "ef"}, {"xyz"}, {"last"}}, {0, 0, 1}, {0, 2, 1}, "af\r\nxyz\r\nlast"},
        {{{"first"}, {"ab", "cd"}, {"xyz"}}, {1, 0, 0}, {1, 1, 2}, "first\r\n\r\nxyz"},
        {{{"ab", "cd"}, {"ef"}, {"gh", "ij"}, {"z"}}, {0, 1, 1}, {2, 1, 1}, "abcj\r\nz"},
    };
    for (const Case& c : cases) {
        CoreDoc doc;
        std::vector<std::vector<TLine*>> chunks;
        for (const auto& texts : c.pars) {
            TParagraph* p = AddPar(doc, texts[0]);
            chunks.push_back({p->FirstLine});
            TLine* l = p->FirstLine;
            for (size_t i = 1; i < texts.size(); ++i) {
                doc.InsertLineAfter(l, int(texts[i].size()));
                std::memcpy(l->Chars, texts[i].data(), texts[i].size());
                l->Len = uint16_t(texts[i].size());
                chunks.back().push_back(l);
            }
        }
        TParagraph* sp = doc.ParagraphAt(c.from.par);
        TParagraph* ep = doc.ParagraphAt(c.to.par);
        doc.DeleteRange(sp, chunks[size_t(c.from.par)][size_t(c.from.chunk)], c.from.offset, ep,
                        chunks[size_t(c.to.par)][size_t(c.to.chunk)], c.to.offset);
        EXPECT_EQ(doc.PlainText(), c.text) << c.text;
        const TParagraph* prev = nullptr;
        for (const TParagraph* p = doc.Paragraphs; p; prev = p, p = p->Next) EXPECT_EQ(p->Prev, prev) << c.text;
    }
}

TEST_F(Editing, RunsReplacementAndParagraphTexts) {
    TParagraph* p = AddPar(d, "Hello world");
    d.MoveCursorToOffset(5);
    TAttr bold = d.WritingAttr;
    bold.Style = {afsBold};
    d.InsertTextRun(",", bold);
    EXPECT_EQ(d.ParagraphText(0), "Hello, world");
    EXPECT_EQ(d.CursorPosition(), 6);
    EXPECT_EQ(d.CurLine->Attrs[0].Style, WrtStyle{afsBold});
    d.InsertTextInParagraph(p, 0, nullptr, ">> ");
    EXPECT_EQ(d.ParagraphText(0), ">> Hello, world");
    d.DeleteCharsInParagraph(p, 0, 3);
    EXPECT_EQ(d.ParagraphText(0), "Hello, world");
    TLine* l = nullptr;
    for (TLine* x = p->FirstLine; x; x = x->Next)
        if (std::string(x->Chars, x->Len).find("world") != std::string::npos) l = x;
    ASSERT_NE(l, nullptr);
    int idx = int(std::string(l->Chars, l->Len).find("world"));
    EXPECT_EQ(d.ReplaceChars(p, l, nullptr, 7, "Teacher", 5, idx), 2);
    EXPECT_EQ(d.ParagraphText(0), "Hello, Teacher");
    EXPECT_EQ(d.ReplaceChars(p, l, nullptr, 2, "Me", 100, idx), -5);
    EXPECT_EQ(d.ParagraphText(0), "Hello, Me");
    d.ReplaceParagraphText(7, "Replaced", nullptr, 8);  // past the end: the last paragraph
    EXPECT_EQ(d.PlainText(), "Replaced");
    d.InsertParagraphText(0, "Before", nullptr, 6);
    d.InsertParagraphText(2, "After", nullptr, 5);
    EXPECT_EQ(d.PlainText(), "Before\r\nReplaced\r\nAfter");
    d.DeleteParagraphNumber(1);
    EXPECT_EQ(d.PlainText(), "Before\r\nAfter");
}

TEST_F(Editing, AddParagraphAppliesMaskedValues) {
    TParProps pp;
    pp.Text = "Title";
    pp.IndentLeft = 720;
    pp.Alignment = 1;
    pp.PageBreak = true;
    TParagraph* p = d.Paragraphs;
    d.AddParagraph(p, pp);  // fills the lone empty paragraph
    EXPECT_EQ(p, d.Paragraphs);
    EXPECT_EQ(p->IndentLeft, 720);
    EXPECT_EQ(p->Flags & parPageBreak, 0u);  // no predecessor: no page break
    TParProps sel;
    sel.Mask0 = 0x01 | 0x04;
    sel.Mask1 = 0x04 | 0x80;
    sel.IndentLeft = 100;
    sel.IndentRight = 999;
    sel.TabPos[0] = 1440;
    sel.TabKind[0] = 2;
    sel.TabPos[1] = 0;
    d.ApplyParProps(p, sel);
    EXPECT_EQ(p->IndentLeft, 100);
    EXPECT_EQ(p->IndentRight, 0);
    EXPECT_NE(p->Flags & parPageBreak, 0u);
    int tab = -1;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(p->Tabs, i)) tab = i;
    ASSERT_GE(tab, 0);
    EXPECT_EQ(d.Header->TabPos[tab], 1440);
    EXPECT_EQ(d.Header->TabKind[tab], 2);
}

TEST_F(Editing, TableRowWidthsAlwaysEndAt255) {
    struct Case { int cells; std::vector<int> widths, starts; };
    const Case cases[] = {
        {3, {85, 85, 85}, {0, 85, 170}},
        {4, {64, 64, 64, 63}, {0, 64, 128, 192}},
        {1, {255}, {0}},
    };
    for (const auto& c : cases) {
        CoreDoc doc;
        std::vector<TParProps> cells(static_cast<size_t>(c.cells));
        TParagraph* p = doc.Paragraphs;
        ASSERT_TRUE(doc.AddTableRow(p, c.cells, cells.data()));
        int i = 0;
        for (TParagraph* q = doc.Paragraphs; q; q = q->Next, ++i) {
            TParObjectTable* t = TRtRTFText::FindParObjectTable(q);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->CellWidth, c.widths[size_t(i)]) << c.cells << " cell " << i;
            EXPECT_EQ(t->CellStart, c.starts[size_t(i)]) << c.cells << " cell " << i;
            EXPECT_NE(q->Flags & parIsCell, 0u);
            EXPECT_EQ((q->Flags & parCellHasLeft) != 0, i > 0);
            EXPECT_EQ((q->Flags & parCellHasRight) != 0, i < c.cells - 1);
        }
        EXPECT_EQ(i, c.cells);
        EXPECT_EQ(doc.ParagraphText(0), " ");  // the reused empty paragraph holds a blank
    }
    // given widths: the last cell is widened to the row end
    CoreDoc doc;
    TParProps cells[2];
    cells[0].CellWidth = 50;
    cells[1].CellWidth = 50;
    cells[1].Text = "x";
    TParagraph* p = doc.Paragraphs;
    doc.AddTableRow(p, 2, cells);
    EXPECT_EQ(TRtRTFText::FindParObjectTable(p)->CellWidth, 205);
    // a second row goes after the first row's last cell
    TParagraph* first = doc.Paragraphs;
    doc.AddTableRow(first, 2, cells);
    EXPECT_EQ(doc.ParagraphCount(), 4);
    EXPECT_EQ(doc.ParagraphText(3), "x");
}

TEST_F(Editing, InsertParagraphListMergesAtTheCursor) {
    AddPar(d, "HeadTail");
    std::unique_ptr<TParagraph> list = d.AllocParagraph();
    list->FirstLine = d.NewLine(2);
    TLine* l = list->FirstLine;
    std::memcpy(l->Chars, "x1", 2);
    l->Len = 2;
    TParagraph* second = list.get();
    d.InsertParagraphAfter(second, 2);  // the list is detached: its first paragraph has no predecessor
    std::memcpy(second->FirstLine->Chars, "y2", 2);
    second->FirstLine->Len = 2;
    TParagraph* p = d.Paragraphs;
    TLine* c = p->FirstLine;
    int off = 4;
    ASSERT_TRUE(d.InsertParagraphList(p, c, std::move(list), off));
    EXPECT_EQ(d.PlainText(), "Headx1\r\ny2Tail");
    EXPECT_EQ(off, 0);
    EXPECT_EQ(std::string(c->Chars, c->Len), "Tail");
}

TEST_F(Editing, VeryLongTextsSpreadOverChunks) {
    std::string big(150000, 'q');
    d.InsertTextRun(big, d.WritingAttr);
    EXPECT_EQ(d.ParagraphLength(0), 150000);
    for (TLine* l = d.Paragraphs->FirstLine; l; l = l->Next) EXPECT_LE(l->Len, kMaxChunkChars);
    // a full chunk takes one more character through a chunk of its own
    TLine* full = d.Paragraphs->FirstLine;
    while (full && full->Len < kMaxChunkChars) full = full->Next;
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(d.InsertChar(d.Paragraphs, full, 'x', 10));
    EXPECT_EQ(d.ParagraphLength(0), 150001);
    EXPECT_EQ(d.ParagraphText(0).substr(0, 12), std::string(10, 'q') + "xq");
    d.RenumberParagraphs();
    d.NextUndoGroup();
    d.SaveUndo(d.Paragraphs, 1, 3);
    d.DeleteCharsInParagraph(d.Paragraphs, 0, 100000);
    EXPECT_EQ(d.ParagraphLength(0), 50001);
    d.Undo();
    EXPECT_EQ(d.ParagraphLength(0), 150001);
    TParagraph* p = d.Paragraphs;
    d.InsertTextInParagraph(p, 5, nullptr, std::string(70000, 'z'));
    EXPECT_EQ(d.ParagraphLength(0), 220001);
    EXPECT_EQ(d.ParagraphText(0).substr(0, 7), "qqqqqzz");
}
