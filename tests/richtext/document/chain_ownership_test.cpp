// Ownership of the document's chains: nodes move between chains through their links, freed
// nodes take their objects and references with them, a header or footer text keeps owning
// its chain while it is edited, long chains are freed without recursion, and a read that fails
// frees what it built. Run under the address sanitizer these also show that nothing leaks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "doc_fixture.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "richtext/document/rtf_reader.h"
#include "richtext/document/text_io.h"

using namespace richtext;

namespace {

// A memory stream whose reads fail once `limit` bytes have been delivered.
class FailingStream : public fw::TMemoryStream {
public:
    FailingStream(std::string bytes, int64_t limit) : fw::TMemoryStream(std::move(bytes)), limit_(limit) {}
    int64_t Read(void* buffer, int64_t count) override {
        const int64_t left = limit_ - Position();
        if (left <= 0) throw fw::Exception("read failed");
        return fw::TMemoryStream::Read(buffer, count < left ? count : left);
    }

private:
    int64_t limit_;
};

bool ChainHolds(const TParagraph* first, const TLine* chunk) {
    for (const TParagraph* p = first; p; p = p->Next)
        for (const TLine* l = p->FirstLine; l; l = l->Next)
            if (l == chunk) return true;
    return false;
}

// The current cell data is nil or an object of a paragraph in the text: never one freed.
bool CellDataIsLive(const TRtRTFText& d) {
    if (!d.CurrentCellData) return true;
    for (const TParagraph* p = d.Paragraphs; p; p = p->Next)
        for (const TParObject* o = p->ParObjects; o; o = o->Next)
            if (o == d.CurrentCellData) return true;
    return false;
}

bool ChainHolds(const TParagraph* first, const TParagraph* par) {
    for (const TParagraph* p = first; p; p = p->Next)
        if (p == par) return true;
    return false;
}

// Prev is the mirror of Next along the paragraphs and along each paragraph's chunks.
void ExpectWellLinked(const TParagraph* first) {
    const TParagraph* prev = nullptr;
    for (const TParagraph* p = first; p; p = p->Next) {
        EXPECT_EQ(p->Prev, prev);
        const TLine* prevLine = nullptr;
        for (const TLine* l = p->FirstLine; l; l = l->Next) {
            EXPECT_EQ(l->Prev, prevLine);
            prevLine = l;
        }
        prev = p;
    }
}

}  // namespace

class ChainOwnership : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
    TParagraph* Row(int cols, const std::string& prefix) {
        std::vector<TParProps> cells(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) cells[static_cast<size_t>(c)].Text = prefix + std::to_string(c);
        TParagraph* p = d.LastParagraph();
        d.AddTableRow(p, cols, cells.data());
        return p;
    }
    void Select(int from, int to) {
        d.MoveCursorTo(from, 0, 0, 0);
        d.SetCursor(d.CurPar, d.CurLine, d.CurPos, false, false);
        d.MoveCursorTo(to, 0, 0, 0);
        d.SetCursor(d.CurPar, d.CurLine, d.CurPos, true, false);
    }
};

TEST_F(ChainOwnership, DeletedCellsTakeTheirCellDataAndTheCurrentCellWithThem) {
    rttest::AddPar(d, "before");
    Row(2, "a");
    Row(2, "b");
    rttest::AddPar(d, "after");
    d.ClearUndo();
    // the current cell data is the first cell of the first row, which the deletion frees
    TParObjectTable* cell = d.GetParObjectTable(d.ParagraphAt(1));
    ASSERT_EQ(d.CurrentCellData, cell);
    Select(7, 12);  // the whole first row
    ASSERT_TRUE(d.DeleteSelectedText());
    EXPECT_EQ(d.PlainText(), "before\r\n\r\nb0\r\nb1\r\nafter");
    EXPECT_TRUE(CellDataIsLive(d));
    ExpectWellLinked(d.Paragraphs);
    d.Undo();
    EXPECT_EQ(d.PlainText(), "before\r\na0\r\na1\r\nb0\r\nb1\r\nafter");
    ExpectWellLinked(d.Paragraphs);
}

TEST_F(ChainOwnership, DeletingParagraphsOneByOneKeepsTheChainWhole) {
    struct Case { const char* name; int index; const char* left; };
    const Case cases[] = {
        {"first", 0, "b\r\nc\r\nd"}, {"middle", 2, "a\r\nb\r\nd"}, {"last", 3, "a\r\nb\r\nc"},
    };
    for (const auto& c : cases) {
        TRtRTFTextIo e;
        for (const char* t : {"a", "b", "c", "d"}) rttest::AddPar(e, t);
        // every paragraph carries a table object and two chunks
        for (TParagraph* p = e.Paragraphs; p; p = p->Next) {
            e.GetParObjectTable(p);
            TLine* l = p->FirstLine;
            e.InsertLineAfter(l, 4);
        }
        e.DeleteParagraphNumber(c.index);
        EXPECT_EQ(e.PlainText(), c.left) << c.name;
        EXPECT_EQ(e.ParagraphCount(), 3) << c.name;
        ExpectWellLinked(e.Paragraphs);
        EXPECT_TRUE(ChainHolds(e.Paragraphs, e.CurPar)) << c.name;
    }
}

TEST_F(ChainOwnership, AListMovesIntoTheTextWithItsChunksAndObjects) {
    rttest::AddPar(d, "HeadTail");
    // a detached list of three paragraphs; the last one is a table cell with its data
    std::unique_ptr<TParagraph> list = d.NewParagraphAfter(nullptr, 4);
    std::memcpy(list->FirstLine->Chars, "x1", 2);
    list->FirstLine->Len = 2;
    TParagraph* second = list.get();
    d.InsertParagraphAfter(second, 4);
    std::memcpy(second->FirstLine->Chars, "y2", 2);
    second->FirstLine->Len = 2;
    TParagraph* third = second;
    d.InsertParagraphAfter(third, 4);
    std::memcpy(third->FirstLine->Chars, "z3", 2);
    third->FirstLine->Len = 2;
    TParObjectTable* data = d.GetParObjectTable(third);
    data->CellName = "kept";
    const TLine* secondChunk = second->FirstLine;

    TParagraph* p = d.Paragraphs;
    TLine* c = p->FirstLine;
    int off = 4;
    ASSERT_TRUE(d.InsertParagraphList(p, c, std::move(list), off));
    EXPECT_EQ(d.PlainText(), "Headx1\r\ny2\r\nz3Tail");
    // moved, not copied: the same paragraphs, chunks and objects are in the text now
    EXPECT_TRUE(ChainHolds(d.Paragraphs, second));
    EXPECT_TRUE(ChainHolds(d.Paragraphs, third));
    EXPECT_TRUE(ChainHolds(d.Paragraphs, secondChunk));
    EXPECT_EQ(TRtRTFText::FindParObjectTable(third), data);
    EXPECT_EQ(data->CellName, "kept");
    EXPECT_EQ(p, third);
    ExpectWellLinked(d.Paragraphs);
}

TEST_F(ChainOwnership, AHeaderTextOwnsItsChainWhileItIsEdited) {
    rttest::AddPar(d, "body");
    d.SelectTextLayer(1);
    TRtSpecialTextProperty* text = d.FindHeaderFooterExact(d.CurrentRange, 1);
    ASSERT_NE(text, nullptr);
    rttest::AddPar(d, "h1");
    rttest::AddPar(d, "h2");
    EXPECT_EQ(text->Paragraphs.get(), d.Paragraphs.get());
    // removing the first paragraph gives the chain a new head: the text holds it at once,
    // so painting or measuring the text while it is edited walks live paragraphs
    d.DeleteParagraphNumber(0);
    EXPECT_EQ(text->Paragraphs.get(), d.Paragraphs.get());
    EXPECT_EQ(TRtRTFText::ParText(text->Paragraphs), "h2");
    text->UpdateHeight();
    EXPECT_GT(text->Height, 0);
    d.SelectTextLayer(0);
    EXPECT_EQ(d.PlainText(), "body");
    EXPECT_EQ(TRtRTFText::ParText(text->Paragraphs), "h2");
    EXPECT_EQ(text->Paragraphs->Next, nullptr);
}

TEST_F(ChainOwnership, ALentTextGoesBackWithTheHeadItHasThen) {
    rttest::AddPar(d, "body");
    TRtSpecialTextProperty* text = d.HeaderFooterFor(0, 0);
    text->SetLocked(true);
    rttest::AddPar(d, "f1");
    rttest::AddPar(d, "f2");
    EXPECT_EQ(TRtRTFText::ParText(text->SavedHead()), "body");
    d.DeleteParagraphNumber(0);
    text->SetLocked(false);
    EXPECT_EQ(d.PlainText(), "body");
    EXPECT_EQ(TRtRTFText::ParText(text->Paragraphs), "f2");
    EXPECT_EQ(text->Paragraphs->Prev, nullptr);
}

TEST_F(ChainOwnership, LongChainsAreFreedOneNodeAfterTheOther) {
    // Freed through their links one inside the other, chains this long would exhaust the stack.
    constexpr int kObjects = 1000000, kParagraphs = 200000;
    TParagraph* p = d.Paragraphs;
    for (int i = 0; i < kObjects; ++i) {
        auto o = std::make_unique<TParObject>();
        o->Value = i;
        o->Next = p->ParObjects.Take();
        p->ParObjects = std::move(o);
    }
    EXPECT_EQ(p->ParObjects->Value, kObjects - 1);
    std::unique_ptr<TParagraph> chain = TRtRTFText::AllocParagraph();
    TParagraph* last = chain.get();
    for (int i = 1; i < kParagraphs; ++i) last = LinkChainAfter(last, TRtRTFText::AllocParagraph());
    EXPECT_EQ(ChainLast(chain.get()), last);
    d.FreeParagraphList(std::move(chain));
    d.Clear();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.Paragraphs->ParObjects, nullptr);
}

TEST_F(ChainOwnership, AnInsertThatFailsToReadFreesWhatItBuiltAndLeavesTheText) {
    rttest::AddPar(d, "kept");
    const std::string before = d.PlainText();
    std::string rtf = "{\\rtf1\\ansi";
    for (int i = 0; i < 200; ++i) rtf += "{\\pard paragraph number " + std::to_string(i) + "\\par}";
    rtf += "}";
    const auto half = static_cast<int64_t>(rtf.size() / 2);
    {
        // the reader still holds the paragraphs it had read: they go with it, not into the text
        TRtRtfReader reader;
        FailingStream s(rtf, half);
        EXPECT_THROW(d.ReadFromStream(s, &reader), fw::Exception);
        ASSERT_NE(reader.Chain, nullptr);
        EXPECT_NE(reader.Chain->Next, nullptr);
        EXPECT_FALSE(ChainHolds(d.Paragraphs, reader.Chain.get()));
    }
    EXPECT_EQ(d.PlainText(), before);
    FailingStream s(rtf, half);
    d.TextLoadFormat = "RTF";
    d.LoadFromStream(s);
    EXPECT_EQ(d.LastIOResult, 5);
    EXPECT_EQ(d.PlainText(), before);
    ExpectWellLinked(d.Paragraphs);
}

TEST_F(ChainOwnership, CopyingAParagraphCopiesItsFieldsAndNotItsLinks) {
    rttest::AddPar(d, "one");
    rttest::AddPar(d, "two");
    TParagraph* a = d.ParagraphAt(0);
    TParagraph* b = d.ParagraphAt(1);
    a->IndentLeft = 720;
    a->Alignment = 2;
    d.GetParObjectTable(a);
    const TParagraph copy = *a;
    EXPECT_EQ(copy.IndentLeft, 720);
    EXPECT_EQ(copy.Alignment, 2);
    EXPECT_EQ(copy.Next, nullptr);
    EXPECT_EQ(copy.Prev, nullptr);
    EXPECT_EQ(copy.FirstLine, nullptr);
    EXPECT_EQ(copy.ParObjects, nullptr);
    TLine* bChunk = b->FirstLine;
    *b = *a;  // b takes a's fields and stays where it is with its own text
    EXPECT_EQ(b->IndentLeft, 720);
    EXPECT_EQ(b->Prev, a);
    EXPECT_EQ(a->Next, b);
    EXPECT_EQ(b->FirstLine, bChunk);
    EXPECT_EQ(b->ParObjects, nullptr);
    EXPECT_EQ(d.PlainText(), "one\r\ntwo");
}

TEST_F(ChainOwnership, NodesOnlyJoinAChainThroughALink) {
    rttest::AddPar(d, "text");
    TLine* noChunk = nullptr;
    EXPECT_THROW(d.InsertLineAfter(noChunk, 4), fw::Exception);
    TParagraph* noPar = nullptr;
    EXPECT_THROW(d.InsertParagraphAfter(noPar, 4), fw::Exception);
    // a detached paragraph is its holder's: the document will not free it
    std::unique_ptr<TParagraph> lone = d.NewParagraphAfter(nullptr, 4);
    TParagraph* raw = lone.get();
    EXPECT_THROW(d.DeleteParagraph(raw), fw::Exception);
    EXPECT_EQ(raw, lone.get());
    EXPECT_EQ(d.PlainText(), "text");
}

TEST_F(ChainOwnership, RemovingTheTextThatIsShownBringsTheBodyBack) {
    struct Case { const char* name; bool lent; };
    for (const auto& c : {Case{"layer", false}, Case{"lent", true}}) {
        TRtRTFTextIo e;
        rttest::AddPar(e, "body");
        TRtSpecialTextProperty* text = e.HeaderFooterFor(0, 1);
        if (c.lent) text->SetLocked(true);
        else e.SelectTextLayer(1);
        rttest::AddPar(e, "head");
        ASSERT_EQ(e.Paragraphs.get(), text->Paragraphs.get()) << c.name;
        e.RemoveHeaderFooter(text);
        EXPECT_EQ(e.HeaderFooterCount(), 0) << c.name;
        EXPECT_EQ(e.PlainText(), "body") << c.name;
        EXPECT_EQ(e.CurrentLayer(), 0) << c.name;
        EXPECT_EQ(e.LentText, nullptr) << c.name;
        EXPECT_TRUE(ChainHolds(e.Paragraphs, e.CurPar)) << c.name;
    }
}
