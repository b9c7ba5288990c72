// Document core: paragraphs and chunks, positions, memory format, Clear, library start-up.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "doc_fixture.h"
#include "framework/core/pascal.h"

using namespace richtext;
using rttest::AddPar;
using rttest::CoreDoc;

class DocumentCore : public rttest::RtTest {};

TEST_F(DocumentCore, NewDocumentHasOneEmptyParagraph) {
    CoreDoc d;
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.ParagraphCount(), 0);
    EXPECT_EQ(d.PageCount(), 0);
    ASSERT_NE(d.Paragraphs, nullptr);
    ASSERT_NE(d.Paragraphs->FirstLine, nullptr);
    EXPECT_EQ(d.WritingAttr.Size, 10);
    EXPECT_TRUE(d.InsertMode);
    EXPECT_EQ(d.MemoryFormat(), TRtMemoryFormat::fmRichText);
    EXPECT_TRUE(d.Header->RichFlag);
}

TEST_F(DocumentCore, PageCountCountsBreaks) {
    CoreDoc d;
    ASSERT_TRUE(d.InsertChar(d.Paragraphs, d.Paragraphs->FirstLine, 'a', 0));
    EXPECT_EQ(d.PageCount(), 1);
    TParagraph* p = AddPar(d, "b");
    p->Flags |= parPageBreak;
    EXPECT_EQ(d.PageCount(), 2);
    p->FirstLine->Flags |= linePageBreak;
    EXPECT_EQ(d.PageCount(), 3);
}

TEST_F(DocumentCore, ChunkCapacitySizing) {
    CoreDoc d;
    struct Case { int n, cap; };
    for (const auto& c : {Case{0, 8}, Case{7, 8}, Case{8, 12}, Case{60, 64}, Case{200, 204}}) {
        std::unique_ptr<TLine> l = d.NewLine(c.n);
        EXPECT_EQ(l->Capacity, c.cap) << c.n;
        ASSERT_NE(l->Attrs, nullptr);
        EXPECT_TRUE(SameAttr(l->Attrs[0], d.WritingAttr));
        EXPECT_EQ(l->Height, 16);
        // a chunk added after another is sized the same way
        TLine* after = d.Paragraphs->FirstLine;
        d.InsertLineAfter(after, c.n);
        EXPECT_EQ(after->Capacity, c.cap) << c.n;
        d.DeleteLine(d.Paragraphs, after);
    }
    std::unique_ptr<TLine> owned = d.NewLine(20);
    TLine* l = owned.get();
    std::memcpy(l->Chars, "abcdefghij", 10);
    l->Len = 10;
    d.ResizeLine(l, 7);  // odd: rounded up to 8; Len cut to capacity - 1
    EXPECT_EQ(l->Capacity, 8);
    EXPECT_EQ(l->Len, 7);
    EXPECT_EQ(std::string(l->Chars), "abcdefg");
}

TEST_F(DocumentCore, NewParagraphContinuesNumberingAndDropsOutlineFlag) {
    CoreDoc d;
    TParagraph* p = AddPar(d, "one");
    p->NumberStyle = 2;
    p->Number = 7;
    p->Flags |= parOutline | parKeep;
    p->IndentLeft = 720;
    p->Border = brdOn | brdBox | brdBlockEnd;
    TParagraph* q = p;
    d.InsertParagraphAfter(q, 10);
    EXPECT_EQ(q->Prev, p);
    EXPECT_EQ(p->Next, q);
    EXPECT_EQ(q->Number, 8u);
    EXPECT_EQ(q->NumberStyle, 2);
    EXPECT_EQ(q->Flags & parOutline, 0u);
    EXPECT_NE(q->Flags & parKeep, 0u);
    EXPECT_EQ(q->IndentLeft, 720);
    EXPECT_EQ(q->Border, 0);  // the bordered block ended with p
    // band flags and shading do not pass on
    q->Flags |= parBandStart;
    q->ShadingColors = 0x30;
    TParagraph* r = q;
    d.InsertParagraphAfter(r, 10);
    EXPECT_EQ(r->Flags & (parBandStart | parBandEnd), 0u);
    EXPECT_EQ(r->ShadingColors, 0);
    // long lists go on counting past 255 instead of starting again at 0
    TParagraph* big = AddPar(d, "item");
    big->NumberStyle = 2;
    big->Number = 255;
    TParagraph* after = big;
    d.InsertParagraphAfter(after, 10);
    EXPECT_EQ(after->Number, 256u);
    EXPECT_EQ(after->NumberStyle, 2);
}

TEST_F(DocumentCore, CursorOffsetsRoundTrip) {
    CoreDoc d;
    AddPar(d, "abc");
    TParagraph* p2 = AddPar(d, "de");
    // second paragraph in two chunks: "de" + "fgh"
    TLine* c2 = p2->FirstLine;
    d.InsertLineAfter(c2, 3);
    std::memcpy(c2->Chars, "fgh", 3);
    c2->Len = 3;
    struct Case { int offset; int par; const TLine* chunk; int pos; };
    const Case cases[] = {
        {0, 0, d.Paragraphs->FirstLine, 0}, {3, 0, d.Paragraphs->FirstLine, 3},
        {4, 1, p2->FirstLine, 0},          {6, 1, p2->FirstLine, 2},
        {7, 1, c2, 1},                     {9, 1, c2, 3},
        {500, 1, c2, 3},  // past the end: end of the last chunk
    };
    for (const auto& c : cases) {
        d.MoveCursorToOffset(c.offset);
        EXPECT_EQ(d.CountParagraphsUpTo(d.Paragraphs, d.CurPar), c.par) << c.offset;
        EXPECT_EQ(d.CurLine, c.chunk) << c.offset;
        EXPECT_EQ(d.CurPos, c.pos) << c.offset;
        EXPECT_EQ(d.CursorPosition(), std::min(c.offset, 9)) << c.offset;
    }
    EXPECT_EQ(d.ParagraphLength(1), 5);
    EXPECT_EQ(d.ParagraphText(1), "defgh");
    char buf[4];
    EXPECT_EQ(d.GetParagraphText(1, buf, 4), 2);
    EXPECT_STREQ(buf, "de");
}

TEST_F(DocumentCore, ParagraphNumbersFromTheLastAnswersAreThoseOfAWalkFromTheFirst) {
    // Questions one after the other (the cache answers from the paragraphs asked before),
    // each against a walk from the first paragraph; a paragraph of another chain and nil count
    // every paragraph; a change of the chain is seen.
    CoreDoc d, other;
    for (int i = 0; i < 12; ++i) AddPar(d, "p" + std::to_string(i));
    AddPar(other, "elsewhere");
    auto walk = [](const TParagraph* first, const TParagraph* par) {
        int n = 0;
        for (const TParagraph* p = first; p && p != par; p = p->Next) ++n;
        return n;
    };
    const int order[] = {5, 6, 7, 11, 7, 6, 0, 3, 11, 10, 9, 2, 2, 8, -1, 4, -2, 1, 11, 0};
    const TParagraph* firsts[] = {d.Paragraphs, d.ParagraphAt(3)};
    for (const TParagraph* first : firsts) {
        for (int k : order) {
            const TParagraph* par = k == -1 ? static_cast<const TParagraph*>(other.Paragraphs)
                                  : k == -2 ? nullptr
                                            : d.ParagraphAt(k);
            EXPECT_EQ(d.CountParagraphsUpTo(first, par), walk(first, par)) << "paragraph " << k;
        }
    }
    // a paragraph added in front: every number moves
    EXPECT_EQ(d.CountParagraphsUpTo(d.Paragraphs, d.ParagraphAt(6)), 6);
    TParagraph* at = d.Paragraphs;
    d.InsertParagraphAfter(at, 10);
    EXPECT_EQ(d.CountParagraphsUpTo(d.Paragraphs, d.ParagraphAt(7)), 7);
    EXPECT_EQ(d.CountParagraphsUpTo(d.Paragraphs, at->Next), 2);
}

TEST_F(DocumentCore, NumberingNeighboursOneAfterTheOtherTakesAStepEach) {
    // A paste records every paragraph it adds for undo, and between them the cursor's: each
    // number is a step from the one before, not a walk from the first paragraph.
    CoreDoc d;
    const int n = 3000;
    for (int i = 0; i < n; ++i) AddPar(d, "line");
    const TParagraph* cursor = d.LastParagraph();
    std::vector<const TParagraph*> pars;
    for (const TParagraph* p = d.Paragraphs; p; p = p->Next) pars.push_back(p);
    const uint64_t before = d.ParagraphStepsCounted;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(d.CountParagraphsUpTo(d.Paragraphs, pars[size_t(i)]), i);
        ASSERT_EQ(d.CountParagraphsUpTo(d.Paragraphs, cursor), n - 1);
    }
    EXPECT_LE(d.ParagraphStepsCounted - before, uint64_t(20) * n);
}

TEST_F(DocumentCore, DeleteLineCases) {
    CoreDoc d;
    TParagraph* a = AddPar(d, "aa");
    TParagraph* b = AddPar(d, "bb");
    TLine* b2 = b->FirstLine;
    d.InsertLineAfter(b2, 2);
    std::memcpy(b2->Chars, "cc", 2);
    b2->Len = 2;
    // first chunk of a paragraph with a predecessor: the rest joins the predecessor
    d.DeleteLine(b, b->FirstLine);
    EXPECT_EQ(d.ParagraphCount(), 1);
    EXPECT_EQ(d.ParagraphText(0), "aacc");
    // a chunk with a predecessor chunk is just removed
    d.DeleteLine(a, b2);
    EXPECT_EQ(d.ParagraphText(0), "aa");
    // the only chunk of the only paragraph is emptied and kept
    d.DeleteLine(a, a->FirstLine);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.Paragraphs, a);
}

TEST_F(DocumentCore, MemoryFormatSwitchGivesEveryCharacterTheWritingAttr) {
    CoreDoc d;
    TParagraph* p = AddPar(d, "xyz");
    p->FirstLine->Attrs[1].Style = {afsBold};
    d.changedCalls = 0;
    d.SetMemoryFormat(TRtMemoryFormat::fmPlainText);
    EXPECT_EQ(p->FirstLine->Attrs, nullptr);
    EXPECT_FALSE(d.Header->RichFlag);
    EXPECT_EQ(d.changedCalls, 1);
    d.WritingAttr.Font = 3;
    d.WritingAttr.Size = 0;
    d.SetMemoryFormat(TRtMemoryFormat::fmRichText);
    ASSERT_NE(p->FirstLine->Attrs, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p->FirstLine->Attrs[i].Font, 3);
        EXPECT_EQ(p->FirstLine->Attrs[i].Size, 10);
        EXPECT_TRUE(p->FirstLine->Attrs[i].Style.Empty());
        EXPECT_EQ(p->FirstLine->Attrs[i].Width, 16);
    }
    EXPECT_TRUE(d.Header->RichFlag);
    EXPECT_NE(p->Flags & parChanged, 0u);
}

TEST_F(DocumentCore, ClearEmptiesTheDocumentAndKeepsTheWritingFont) {
    CoreDoc d;
    d.Header->AddFontName("Arial");
    d.WritingAttr.Font = 1;
    AddPar(d, "text");
    d.InsertPoints.Add("Name", nullptr);
    d.AddFootnote('*', 0, "n");
    d.Header->SetLeftMargin(100);
    d.SelectTextLayer(1);
    d.SelectTextLayer(0);
    ASSERT_EQ(d.HeaderFooterCount(), 1);
    int undoKind = -1;
    d.OnUNDOKindChanged = [&](TRtRTFText*, int k) { undoKind = k; };
    d.Clear();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.HeaderFooterCount(), 0);
    EXPECT_EQ(d.InsertPoints.Count(), 0);
    EXPECT_TRUE(d.Footnotes.empty());
    EXPECT_TRUE(d.Header->FontNames[0].empty());
    EXPECT_EQ(d.Header->LeftMargin(), 1880);
    EXPECT_EQ(undoKind, 0);
    EXPECT_EQ(d.Paragraphs->ParAttr.Font, 1);
    EXPECT_EQ(d.Paragraphs->ParAttr.Size, 10);
    EXPECT_EQ(d.Paragraphs->FirstLine->Capacity, 104);
    EXPECT_EQ(d.CurPar, d.Paragraphs);
    d.Busy = true;
    AddPar(d, "kept");
    d.Clear();
    EXPECT_EQ(d.ParagraphText(0), "kept");
    d.Busy = false;
}

TEST_F(DocumentCore, MarkParagraphsWithStyle) {
    CoreDoc d;
    TParagraph* a = AddPar(d, "plain");
    TParagraph* b = AddPar(d, "link");
    b->FirstLine->Attrs[2].Style.Include(afsHyperLink);
    TParagraph* c = AddPar(d, "\x01");
    c->FirstLine->Attrs[0].Style.Include(afsIsObject);
    c->FirstLine->Attrs[0].ObjectId = 4;
    for (TParagraph* p = d.Paragraphs; p; p = p->Next) p->Flags &= ~parChanged;
    EXPECT_TRUE(d.MarkParagraphsWithStyle(0x4));
    EXPECT_EQ(a->Flags & parChanged, 0u);
    EXPECT_NE(b->Flags & parChanged, 0u);
    EXPECT_EQ(c->Flags & parChanged, 0u);
    EXPECT_FALSE(d.MarkParagraphsWithStyle(0x20000, 5));
    EXPECT_TRUE(d.MarkParagraphsWithStyle(0x20000, 4));
    EXPECT_NE(c->Flags & parChanged, 0u);
}

TEST_F(DocumentCore, PendingAttrResetAndMetrics) {
    CoreDoc d;
    d.ResetPendingAttr();
    EXPECT_EQ(d.Pending.ChangeMask, 24127u);
    for (auto v : d.Pending.ParValues) EXPECT_EQ(v, -1000);
    EXPECT_EQ(d.Metrics.size(), 1u);
    EXPECT_EQ(d.Metrics[0][65], 16);
    EXPECT_EQ(d.Metrics[0][257], 16);
    EXPECT_EQ(d.Metrics[0][259], 14);
    d.ScreenResMode = TRtScreenResMode::rm1440;
    EXPECT_EQ(d.ScreenToLayout(96), 1440);
    EXPECT_EQ(d.LayoutToScreen(1440), 96);
    d.ZoomPercent = 200;
    EXPECT_EQ(d.ScreenToLayout(96), 720);
    d.SetMetricsCapacity(0);
    EXPECT_EQ(d.MetricsCapacity, 1);
}

TEST_F(DocumentCore, CellDataAndBandObjects) {
    CoreDoc d;
    TParagraph* p = d.Paragraphs;
    EXPECT_EQ(TRtRTFText::FindParObjectTable(p), nullptr);
    TParObjectTable* t = d.GetParObjectTable(p);
    EXPECT_EQ(d.GetParObjectTable(p), t);
    EXPECT_EQ(d.CurrentCellData, t);
    struct Band : TParBandObject {
        std::string GetMergeParText() const override { return "band"; }
    };
    auto owned = std::make_unique<Band>();
    Band* b = owned.get();
    owned->Next = p->ParObjects.Take();
    p->ParObjects = std::move(owned);
    EXPECT_EQ(d.GetParBandObject(p), nullptr);  // not a band paragraph
    p->Flags |= parBandStart;
    EXPECT_EQ(d.GetParBandObject(p), b);
}

class LibraryStartup : public rttest::RtTest {};

namespace {
struct TTestOnceA : fw::TPersistent {
    std::string ClassName() const override { return "TTestOnceA"; }
};
struct TTestOnceB : fw::TPersistent {};
}  // namespace

TEST_F(LibraryStartup, RegisterClassOnceKeepsTheFirstRegistration) {
    // Registrations last as long as the process: each run of the test takes a name of its own.
    static int run = 0;
    const std::string name = "TTestOnceClass" + std::to_string(++run);
    EXPECT_TRUE(RegisterClassOnce<TTestOnceA>(name));
    EXPECT_FALSE(RegisterClassOnce<TTestOnceA>(name));
    EXPECT_FALSE(RegisterClassOnce<TTestOnceB>(fw::UpperCase(name)));  // no error: skipped
    std::unique_ptr<fw::TPersistent> o(CreateRegisteredClass(fw::LowerCase(name)));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ClassName(), "TTestOnceA");
    EXPECT_EQ(CreateRegisteredClass("TNoSuchClass"), nullptr);
}

TEST_F(LibraryStartup, WordDelimiterAndHexTables) {
    for (int c : {0, 32, 44, 46, 47, 58, 64}) EXPECT_TRUE(IsWordDelimiter(uint8_t(c))) << c;
    for (int c : {48, 57, 65, 122, 200, 255}) EXPECT_FALSE(IsWordDelimiter(uint8_t(c))) << c;
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), -1);
    EXPECT_EQ(DefaultReaderWriter().RTFReader, "TRtRTFReader");
    EXPECT_EQ(DefaultBulletChar, 108);
    EXPECT_EQ(RtMessage(56535), "Text-Writer class not found ");
    InitializeRichTextDocument();  // a second start-up changes nothing
    EXPECT_TRUE(RichTextDocumentInitialized());
}

// The library's English messages come from one table; the windows and objects that show them
// read them there.
TEST_F(LibraryStartup, MessageTableHoldsEveryLibraryText) {
    const std::pair<int, const char*> rows[] = {
        {56518, "Graphic Files (*.BMP,*.WMF)|*.BMP;*.WMF"},
        {56520, "Textfiles (*.TXT)|*.TXT"},
        {56521, "Cannot use other objects than of type TRtObject."},
        {56522, "Graphic support was not linked. Please include unit RtEmOBJ to project."},
        {56525, "Save changed text?"},
        {56527, "property NextToolBar was used recursively"},
        {56528, "Wrong ScreenResMode in object "},
        {56529, "Text not found"},
        {56532, "Please use only bitmaps"},
        {56536, "Text-Reader class not found "},
        {56537, "Incorrect IO Class :"},
        {56541, "Changes"},
        {56552, "Paste"},
    };
    for (const auto& [number, text] : rows) EXPECT_EQ(RtMessage(number), text) << number;
}

TEST(CharacterStyle, EachStyleKeepsItsStoredBit) {
    // the integer form that files, the undo stack and the clipboard keep
    const std::pair<TOneWrtStyle, uint32_t> bits[] = {
        {afsBold, 0x1},          {afsItalic, 0x2},         {afsHyperLink, 0x4},      {afsSuper, 0x8},
        {afsSub, 0x10},          {afsProtected, 0x20},     {afsIsFootnote, 0x40},    {afsIsInsertpoint, 0x80},
        {afsAutomatic, 0x100},   {afsUnderline, 0x200},    {afsStrikeOut, 0x400},    {afsHidden, 0x800},
        {afsIsRTFCode, 0x1000},  {afsDelete, 0x2000},      {afsUserdefined, 0x4000}, {afsBookmark, 0x8000},
        {afsMisSpelled, 0x10000}, {afsIsObject, 0x20000},  {afsHyphen, 0x40000},     {afsWasChecked, 0x80000},
        {afsDBCSOne, 0x100000},  {afsDBCSTwo, 0x200000},
    };
    for (const auto& [style, bit] : bits) EXPECT_EQ(WrtStyle{style}.Bits(), bit) << int(style);
    // the record holds the same bytes as the integer form
    TAttr a;
    a.Style = {afsBold, afsHidden, afsDBCSTwo};
    uint32_t stored = 0;
    std::memcpy(&stored, reinterpret_cast<const char*>(&a) + offsetof(TAttr, Style), sizeof stored);
    EXPECT_EQ(stored, 0x200801u);
    EXPECT_EQ(WrtStyle::FromBits(stored), a.Style);
}

TEST_F(DocumentCore, NewParagraphAfterACellOrABlockEndTakesNoTabsOrBorder) {
    CoreDoc d;
    TParagraph* p = AddPar(d, "ab");
    p->Tabs = 0x5;
    p->Flags |= parIsCell;
    p->Border = brdOn | brdBlockEnd | brdBox;
    p->BorderWidth = 3;
    p->FirstLine->Attrs[1].Font = 7;
    TParagraph* q = p;
    d.InsertParagraphAfter(q, 10);
    EXPECT_EQ(q->Tabs, 0u);
    EXPECT_EQ(q->Border, 0);
    EXPECT_EQ(q->BorderWidth, 0);
    EXPECT_EQ(q->ParAttr.Font, 7);
    EXPECT_EQ(q->Number, 0);
    // not a cell: tabs copied; empty last chunk: the spare record
    TParagraph* r = q;
    q->Tabs = 0x3; q->Flags &= ~parIsCell;
    q->FirstLine->Attrs[0].Font = 9;
    q->Flags |= parBandStart; q->ShadingColors = 0x77;
    d.InsertParagraphAfter(r, 10);
    EXPECT_EQ(r->Tabs, 0x3u);
    EXPECT_EQ(r->ParAttr.Font, 9);
    EXPECT_EQ(r->Flags & (parBandStart | parBandEnd), 0u);
    EXPECT_EQ(r->ShadingColors, 0);
}

TEST_F(DocumentCore, DeleteLineDropsOrPromotesParagraphsAndChunks) {
    CoreDoc d;
    TParagraph* a = AddPar(d, "aa");
    TParagraph* b = AddPar(d, "bb");
    d.DeleteLine(b, b->FirstLine);  // first chunk, no more chunks, predecessor
    EXPECT_EQ(d.ParagraphCount(), 1);
    EXPECT_EQ(d.ParagraphText(0), "aa");
    TParagraph* c = AddPar(d, "cc");
    d.DeleteLine(a, a->FirstLine);  // only chunk of the first paragraph, another follows
    EXPECT_EQ(d.Paragraphs, c);
    EXPECT_EQ(c->Prev, nullptr);
    TLine* c2 = c->FirstLine;
    d.InsertLineAfter(c2, 2);
    std::memcpy(c2->Chars, "dd", 2); c2->Len = 2;
    d.DeleteLine(c, c->FirstLine);  // first chunk followed by more: next becomes first
    EXPECT_EQ(c->FirstLine, c2);
    EXPECT_EQ(d.ParagraphText(0), "dd");
}

TEST_F(DocumentCore, MemoryFormatOfAnEmptyTextOnlyChangesTheFlag) {
    CoreDoc d;
    d.changedCalls = 0;
    d.SetMemoryFormat(TRtMemoryFormat::fmPlainText);
    EXPECT_EQ(d.MemoryFormat(), TRtMemoryFormat::fmPlainText);
    EXPECT_EQ(d.changedCalls, 0);
    EXPECT_FALSE(d.MarkParagraphsWithStyle(0x4));
}

TEST_F(DocumentCore, ClearResetsListsAndOutlinesAndCanKeepHeaderTexts) {
    CoreDoc d;
    d.TableDefs.Add("t", nullptr);
    TRtNumberStyleRec r{}; r.Style = TRtNumberStyle::rt_1;
    d.NumberStyles.FindOrAddStyle(r);
    d.OutlineStyles[1].Style = TRtNumberStyle::rt_1;
    d.Header->AddFontName("Arial");
    d.SelectTextLayer(1); d.SelectTextLayer(0);
    d.KeepSpecialTexts = true;
    d.changedCalls = 0;
    d.Clear();
    EXPECT_EQ(d.TableDefs.Count(), 0);
    EXPECT_EQ(d.NumberStyles.Count(), 0);
    EXPECT_EQ(d.OutlineStyles[1].Style, TRtNumberStyle::rt_lg_i);
    EXPECT_EQ(d.HeaderFooterCount(), 1);
    EXPECT_EQ(d.Header->FontNames[0], "Arial");
    EXPECT_NE(d.Paragraphs->Flags & parChanged, 0u);
    EXPECT_GE(d.changedCalls, 1);
}

TEST_F(DocumentCore, ParagraphCharsFromAnOffset) {
    CoreDoc d;
    TParagraph* p = AddPar(d, "hello");
    char buf[8] = {};
    EXPECT_EQ(d.GetParagraphChars(p, 1, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "ell");
    EXPECT_EQ(d.GetParagraphChars(p, 3, buf, 8), 2);
}
