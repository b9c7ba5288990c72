// Stacking after a key: the text from the changed paragraph down to a little below the window
// is stacked at once; the rest keeps the positions it had and is stacked when something reads
// it (a paint further down, the page count, printing, a position search), so a key costs the
// same in a text of any length.
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "richtext/document/text_stack.h"

namespace richtext {

namespace {

// The engines on this thread that have a tail waiting, so that freeing the first paragraph of
// a tail can reach its engine.
std::vector<TRtRTFTextIo*>& EnginesWithTails() {
    thread_local std::vector<TRtRTFTextIo*> engines;
    return engines;
}

}  // namespace

void ForgetStackFrontier(const TParagraph* par) {
    const std::vector<TRtRTFTextIo*> engines = EnginesWithTails();
    for (TRtRTFTextIo* io : engines) io->FrontierFreed(par);
}

void TRtRTFTextIo::FrontierFreed(const TParagraph* par) {
    if (!tail_ || tail_->Next != par) return;
    // The chain is changing under the tail: its state no longer fits the text, so the next
    // pass must stack the whole text.
    tail_->Next = nullptr;
    DropTail();
    tailBroken_ = true;
}

std::unique_ptr<TRtRTFTextIo::TStackTail> TRtRTFTextIo::TakeTail() {
    if (!tail_) return nullptr;
    if (tail_->Next) tail_->Next->StackFrontier = false;
    auto& engines = EnginesWithTails();
    engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
    return std::move(tail_);
}

void TRtRTFTextIo::DropTail() { TakeTail().reset(); }

void TRtRTFTextIo::KeepTail(std::unique_ptr<TStackTail> tail) {
    DropTail();
    tail_ = std::move(tail);
    tail_->Next->StackFrontier = true;
    EnginesWithTails().push_back(this);
}

// Stacks the tail's next paragraph, and numbers pages and paragraphs as the whole pass's second
// pass does once no table row is open (a row that moves to a new page marks its first cell).
void TRtRTFTextIo::StackTailParagraph(TStackTail& t) {
    TParagraph* p = t.Next;
    t.S.Stack(p);
    if (const TLine* l = LastChunk(p)) t.End = l;
    if (p->FirstLine) t.LastTop = p->FirstLine->Top;
    t.Next = p->Next;
    if (t.S.RowFirst) return;
    for (; t.Numbered != t.Next; t.Numbered = t.Numbered->Next) {
        TParagraph* q = t.Numbered;
        q->ParNumber = ++t.Par;
        for (TLine* l = q->FirstLine; l; l = l->Next) {
            const bool first = q == Paragraphs && l == q->FirstLine;
            if (!first && ((l == q->FirstLine && (q->Flags & parPageBreak)) || (l->Flags & linePageBreak))) ++t.Page;
            l->PageNumber = static_cast<uint16_t>(t.Page);
        }
    }
}

// The text is stacked to its end: the page count and the bottom are known.
int32_t TRtRTFTextIo::FinishTail(const TStackTail& t) {
    layoutPageCount_ = t.Page + 1;
    const TLine* e = t.End;
    stackedBottom_ = e ? e->Top + e->Height + e->GapAbove + e->GapBelow : 0;
    stackedBottomKnown_ = true;
    return stackedBottom_;
}

// Where the text ends as it is stacked now (nothing waiting below).
int32_t TRtRTFTextIo::StackedBottom() {
    if (!stackedBottomKnown_) {
        const TLine* e = LastChunk(LastParagraph());
        stackedBottom_ = e ? e->Top + e->Height + e->GapAbove + e->GapBelow : 0;
        stackedBottomKnown_ = true;
    }
    return stackedBottom_;
}

void TRtRTFTextIo::StackTailWhile(const std::function<bool(const TStackTail&)>& more) const {
    // Stacking a cached layout is no change of the text: a reader that sees the text as
    // unchanging still gets it in place.
    auto* self = const_cast<TRtRTFTextIo*>(this);
    if (!self->tail_ || self->settling_) return;
    TStackTail& t = *self->tail_;
    if (!more(t)) return;
    self->settling_ = true;
    self->SetLayoutMapMode(true);
    t.Next->StackFrontier = false;
    while (t.Next && (t.S.RowFirst || more(t))) self->StackTailParagraph(t);
    self->settling_ = false;
    if (!t.Next) {
        self->FinishTail(t);
        self->DropTail();
    } else {
        t.Next->StackFrontier = true;
    }
}

void TRtRTFTextIo::SettleLayout() const {
    StackTailWhile([](const TStackTail&) { return true; });
}

void TRtRTFTextIo::SettleLayoutTo(int32_t y) const {
    StackTailWhile([y](const TStackTail& t) { return t.LastTop <= y; });
}

void TRtRTFTextIo::SettleLayoutThrough(const TParagraph* par) const {
    if (!par) return;
    StackTailWhile([par](const TStackTail& t) { return par->ParNumber >= t.Next->ParNumber; });
}

int32_t TRtRTFTextIo::LayoutPageCount() const {
    SettleLayout();
    return layoutPageCount_;
}

// The whole pass of Reformat from the paragraph before a changed one on, for a key that
// changed that one paragraph's lines and nothing else: the text above starts where the last
// pass stacked it, so its chunks, page breaks and numbers stand and the pass resumes from the
// state it had there. The screen's one-column layout only (no page gaps move the chunks),
// of the body. False where the whole pass must run.
bool TRtRTFTextIo::RestackAfterKey(TParagraph* changed, int32_t& bottom) {
    if (LayoutFlags != 0 || CurrentLayer() != 0 || StoredLineHeights || FirstPassOnly || KeepPageMarks || tailBroken_)
        return false;
    if (!changed || !changed->FirstLine || IsCellPar(changed) || !Paragraphs) return false;
    // a key in the part an earlier key left unstacked: that part is stacked first
    if (tail_ && changed->ParNumber >= tail_->Next->ParNumber) SettleLayout();
    // Start at the neighbour above (its border may join the changed paragraph), or at the
    // first cell of the row it ends.
    TParagraph* start = changed->Prev ? changed->Prev : changed;
    while (start->Prev && (start->Flags & parCellHasLeft)) start = start->Prev;
    TLine* before = start->Prev ? LastChunk(start->Prev) : nullptr;
    if (start->Prev && !before) return false;
    auto tail = std::make_unique<TStackTail>(*this);
    TStackState& s = tail->S;
    if (PrintHeaderFooter != TRtPrintHeaderFooter::rtrNever) s.MeasureHeaderFooters();
    if (start == Paragraphs) start->Flags &= ~parPageBreak;
    s.From = Paragraphs;
    s.Only = changed;
    // the page the chunk above is on, and where it started
    const int n = before ? before->PageNumber : 0;
    s.Page = n;
    s.Avail = s.Available(n);
    s.Y = before ? before->Top + before->Height : 0;
    for (TParagraph* p = start->Prev; p; p = p->Prev) {
        TLine* l = LastChunk(p);
        for (; l; l = l->Prev)
            if ((l->Flags & linePageBreak) || (l == p->FirstLine && (p->Flags & parPageBreak) && p->Prev)) break;
        if (l) {
            s.PageTop = l->Top;
            break;
        }
    }
    tail->Next = tail->Numbered = start;
    tail->Page = n;
    tail->Par = start->Prev ? start->Prev->ParNumber : -1;
    tail->End = before;
    tail->LastTop = s.Y;
    // What the last key left unstacked, and how far below the window this key stacks.
    std::unique_ptr<TStackTail> old = TakeTail();
    const int32_t oldBottom = old ? old->Bottom : StackedBottom();
    const int32_t limit = LazyStackLimit();
    const TParagraph* const below = changed->Next;
    bool pastNeighbour = !below, pastOld = false;
    while (TParagraph* p = tail->Next) {
        if (!s.RowFirst && pastNeighbour && tail->LastTop > limit && p->FirstLine) break;
        if (old && p == old->Next) pastOld = true;
        StackTailParagraph(*tail);
        if (p == below) pastNeighbour = true;
    }
    if (!tail->Next) {
        bottom = FinishTail(*tail);
        return true;
    }
    // The paragraphs below keep their stored tops; they lag by what they lagged before (below
    // the last key's tail) and by how far this key moved the first of them.
    TParagraph* f = tail->Next;
    const bool inOld = old && (pastOld || f == old->Next);
    const int32_t lagBefore = inOld ? old->LagOf(f) : 0;
    const int32_t moved = s.Y - (f->FirstLine->Top + lagBefore);
    s.Only = nullptr;
    s.KeepAll = true;
    s.From = nullptr;
    tail->Lags.push_back({f->ParNumber, lagBefore + moved});
    if (old)
        for (const TStackTail::Lag& l : old->Lags)
            if (l.From > f->ParNumber) tail->Lags.push_back({l.From, l.Shift + moved});
    tail->Bottom = oldBottom + moved;
    bottom = tail->Bottom;
    KeepTail(std::move(tail));
    return true;
}

}  // namespace richtext
