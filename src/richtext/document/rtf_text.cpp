// Document core: construction, memory of paragraphs and line chunks, positions and queries,
// the memory format, tab-table compaction, Clear, and the document-level lists.
#include "richtext/document/rtf_text.h"

#include <algorithm>
#include <cstring>

#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object_base.h"

namespace richtext {

TRtRTFText::TRtRTFText() {
    Header = std::make_unique<TTextHeader>();
    Header->UsedUnit = TRtUnit::UnitIn;
    Header->RichFlag = true;
    Header->HorzRes = Header->VertRes = ScreenRes;
    Header->UpdatePageMetrics();
    Header->OnTabTableFull = [this] { CompactTabTable(); };
    InsertPointAttr.StyleMask = WrtStyle{afsIsInsertpoint}.Bits();
    InsertPointAttr.SetTextColor(0x0000FF);
    HiddenTextAttr.StyleMask = WrtStyle{afsHidden}.Bits();
    HiddenTextAttr.SetHidden(true);
    AutomaticTextAttr.StyleMask = WrtStyle{afsAutomatic}.Bits();
    HyperlinkTextAttr.StyleMask = WrtStyle{afsHyperLink}.Bits();
    HyperlinkTextAttr.SetUnderline(TThreeState::gdTRUE);
    HyperlinkTextAttr.SetUnderlineColor(0xFF0000);
    BookmarkTextAttr.StyleMask = WrtStyle{afsBookmark}.Bits();
    BookmarkTextAttr.SetUnderline(TThreeState::gdTRUE);
    BookmarkTextAttr.SetUnderlineColor(0x008000);
    WritingAttr.Size = DefaultFontSize ? DefaultFontSize : 10;
    MetricsCapacity = DefaultMetricsCapacity > 0 ? DefaultMetricsCapacity : 50;
    InitDefaultMetrics();
    body_ = NewEmptyParagraph(40);
    CurPar = Paragraphs;
    CurLine = Paragraphs->FirstLine;
    InitOutlineStyles();
}

TRtRTFText::~TRtRTFText() {
    if (LentText) LentText->SetLocked(false);
    if (layer_ != 0) {
        // Give the header/footer chain back to its text before the texts are freed.
        LayerSupport = true;
        SelectTextLayer(0);
    }
    ClearUndo();
    ClearProgress();
    ClearHeaderFooterTexts();
    ClearTextObjects();
    FreeParagraphList(body_.Take());
}

// ---- memory ----

void TRtRTFText::MoveAttrs(TAttr* dest, int destIndex, const TAttr* src, int count, int srcIndex) {
    if (!dest || !src || count <= 0) return;
    std::memmove(dest + destIndex, src + srcIndex, static_cast<size_t>(count) * sizeof(TAttr));
}

void TRtRTFText::AllocLineChars(TLine* chunk, int capacity) {
    delete[] chunk->Chars;
    chunk->Chars = new char[static_cast<size_t>(capacity) + 1]();
    chunk->Capacity = static_cast<uint16_t>(capacity);
}

void TRtRTFText::AllocLineAttrs(TLine* chunk, int capacity) {
    delete[] chunk->Attrs;
    chunk->Attrs = new TAttr[static_cast<size_t>(capacity) + 1]();
}

std::unique_ptr<TLine> TRtRTFText::NewLine(int length) {
    int cap = ChunkCapacityFor(std::min(length, kMaxChunkChars));
    std::unique_ptr<TLine> l = AllocLine();
    AllocLineChars(l.get(), cap);
    if (memoryFormat_ == TRtMemoryFormat::fmRichText) {
        AllocLineAttrs(l.get(), cap);
        l->Attrs[0] = WritingAttr;
    }
    l->Height = static_cast<uint16_t>(DefaultLineHeight);
    return l;
}

void TRtRTFText::InsertLineAfter(TLine*& chunk, int length) {
    // A chunk belongs to a paragraph: one made on its own would have no owner.
    if (!chunk) throw fw::Exception("A line chunk can only follow another chunk");
    chunk = LinkChainAfter(chunk, NewLine(length));
}

void TRtRTFText::ResizeLine(TLine* chunk, int capacity) {
    if (capacity & 1) ++capacity;
    if (capacity < 2) capacity = 2;
    if (capacity > kMaxChunkChars + 4) capacity = kMaxChunkChars + 4;
    char* nc = new char[static_cast<size_t>(capacity) + 1]();
    int len = chunk->Len;
    if (len > capacity - 1) len = capacity - 1;
    if (chunk->Chars) std::memcpy(nc, chunk->Chars, static_cast<size_t>(std::min<int>(len, chunk->Capacity)));
    delete[] chunk->Chars;
    chunk->Chars = nc;
    if (memoryFormat_ == TRtMemoryFormat::fmRichText) {
        TAttr* na = new TAttr[static_cast<size_t>(capacity) + 1]();
        if (chunk->Attrs) std::memcpy(na, chunk->Attrs, sizeof(TAttr) * static_cast<size_t>(std::min<int>(len + 1, chunk->Capacity + 1)));
        delete[] chunk->Attrs;
        chunk->Attrs = na;
    } else {
        delete[] chunk->Attrs;
        chunk->Attrs = nullptr;
    }
    chunk->Capacity = static_cast<uint16_t>(capacity);
    chunk->Len = static_cast<uint16_t>(len);
    chunk->Chars[len] = 0;
}

void TRtRTFText::FreeLineBuffers(TLine* chunk) {
    delete[] chunk->Chars;
    delete[] chunk->Attrs;
    chunk->Chars = nullptr;
    chunk->Attrs = nullptr;
    chunk->Capacity = 0;
    chunk->Len = 0;
}

void TRtRTFText::FreeChunkChain(std::unique_ptr<TLine> first, bool objectsLeave) {
    if (objectsLeave)
        for (const TLine* l = first.get(); l; l = l->Next) ObjectLeftText(l);
    first.reset();
}

void TRtRTFText::DeleteLine(TParagraph* par, TLine* chunk) {
    if (!par || !chunk) return;
    if (chunk->Prev) {
        if (CurLine == chunk) { CurLine = chunk->Prev; CurPos = CurLine->Len; }
        UnlinkNode(chunk->Prev->Next);
        return;
    }
    // first chunk of its paragraph
    if (par->Prev) {
        // the paragraph's other chunks join the previous paragraph, the paragraph goes
        TParagraph* prev = par->Prev;
        std::unique_ptr<TLine> gone = par->FirstLine.Take();
        if (std::unique_ptr<TLine> rest = CutChain(gone->Next)) LinkChainAfter(LastChunk(prev), std::move(rest));
        gone.reset();
        if (CurPar == par) { CurPar = prev; CurLine = LastChunk(prev); CurPos = CurLine->Len; }
        FreeParagraph(UnlinkNode(prev->Next));
        return;
    }
    if (chunk->Next) {
        if (CurLine == chunk) { CurLine = chunk->Next; CurPos = 0; }
        UnlinkNode(par->FirstLine);
        return;
    }
    // the only chunk of the first paragraph
    if (par->Next) {
        TParagraph* next = par->Next;
        if (CurPar == par) { CurPar = next; CurLine = next->FirstLine; CurPos = 0; }
        FreeParagraph(UnlinkNode(ParagraphLink(par)));
        return;
    }
    chunk->Len = 0;
    if (chunk->Chars) chunk->Chars[0] = 0;
}

TChainLink<TParagraph>& TRtRTFText::ParagraphLink(TParagraph* par) {
    if (par->Prev) return par->Prev->Next;
    if (Paragraphs.get() == par) return Paragraphs.Link();
    if (body_.get() == par) return body_;
    for (const auto& st : specialTexts_)
        if (st->Paragraphs.get() == par) return st->Paragraphs;
    throw fw::Exception("The paragraph is not in a text of this document");
}

void TRtRTFText::FreeParObjects(TParagraph* par) {
    for (const TParObject* o = par->ParObjects; o; o = o->Next)
        if (o == CurrentCellData) CurrentCellData = nullptr;
    DrainChain(par->ParObjects);
}

void TRtRTFText::FreeParagraph(std::unique_ptr<TParagraph> par) {
    for (TParagraph* p = par.get(); p; p = p->Next) FreeParObjects(p);
}

TParagraph* TRtRTFText::DeleteParagraph(TParagraph*& par) {
    if (!par) return nullptr;
    TParagraph* next = par->Next;
    FreeParagraph(UnlinkNode(ParagraphLink(par)));
    par = nullptr;
    return next;
}

void TRtRTFText::FreeParagraphList(std::unique_ptr<TParagraph> first) { FreeParagraph(std::move(first)); }

std::unique_ptr<TParagraph> TRtRTFText::NewEmptyParagraph(int capacity) {
    std::unique_ptr<TParagraph> p = AllocParagraph();
    p->FirstLine = NewLine(capacity);
    p->Flags = parChanged;
    p->ParAttr = NewParAttr;
    return p;
}

std::unique_ptr<TParagraph> TRtRTFText::NewParagraphAfter(const TParagraph* o, int capacity) {
    std::unique_ptr<TParagraph> p = AllocParagraph();
    if (o) {
        p->IndentFirst = o->IndentFirst;
        p->IndentLeft = o->IndentLeft;
        p->IndentRight = o->IndentRight;
        p->SpaceBefore = o->SpaceBefore;
        p->SpaceAfter = o->SpaceAfter;
        p->SpaceBetween = o->SpaceBetween;
        p->Alignment = o->Alignment;
        p->ParId = o->ParId;
        p->ShadingColors = o->ShadingColors;
        p->ParShading = o->ParShading;
        p->Flags = o->Flags;
        p->NumberStyle = o->NumberStyle;
        p->NumberLevel = o->NumberLevel;
        p->LayoutByte = o->LayoutByte;
        if (!(o->Flags & parIsCell)) p->Tabs = o->Tabs;
        if (!(o->Border & brdBlockEnd)) {
            p->Border = o->Border;
            p->BorderWidth = o->BorderWidth;
            p->BorderColor = o->BorderColor;
            p->BorderColorLR = o->BorderColorLR;
            p->BorderSpace = o->BorderSpace;
        }
        if (o->NumberStyle != 0) p->Number = o->Number + 1;
        TLine* last = LastChunk(o);
        if (last && last->Attrs) p->ParAttr = last->Attrs[last->Len > 0 ? last->Len - 1 : last->Len];
        else p->ParAttr = o->ParAttr;
        p->Flags &= ~parOutline;
        if (o->Flags & (parBandStart | parBandEnd)) {
            p->Flags &= ~(parBandStart | parBandEnd);
            p->ShadingColors = 0;
        }
    }
    p->FirstLine = NewLine(capacity);
    return p;
}

void TRtRTFText::InsertParagraphAfter(TParagraph*& par, int capacity) {
    // A paragraph belongs to a chain: one made on its own would have no owner.
    if (!par) throw fw::Exception("A paragraph can only follow another paragraph");
    par = LinkChainAfter(par, NewParagraphAfter(par, capacity));
}

TParObjectTable* TRtRTFText::FindParObjectTable(const TParagraph* par) {
    if (!par) return nullptr;
    for (TParObject* o = par->ParObjects; o; o = o->Next)
        if (auto* t = dynamic_cast<TParObjectTable*>(o)) return t;
    return nullptr;
}

TParObjectTable* TRtRTFText::GetParObjectTable(TParagraph* par) {
    if (!par) return nullptr;
    TParObjectTable* t = FindParObjectTable(par);
    if (!t) {
        auto made = std::make_unique<TParObjectTable>();
        t = made.get();
        made->Next = par->ParObjects.Take();
        par->ParObjects = std::move(made);
    }
    CurrentCellData = t;
    return t;
}

TParBandObject* TRtRTFText::GetParBandObject(TParagraph* par) const {
    if (!par || !(par->Flags & (parBandStart | parBandEnd))) return nullptr;
    for (TParObject* o = par->ParObjects; o; o = o->Next)
        if (auto* b = dynamic_cast<TParBandObject*>(o)) return b;
    return nullptr;
}

std::unique_ptr<TParagraph> TRtRTFText::CopyParagraph(const TParagraph* src) {
    std::unique_ptr<TParagraph> p = AllocParagraph();
    *p = *src;  // the fields only: the copy is detached
    // All characters go into one chunk, or into as few as the chunk size allows.
    bool rich = false;
    for (const TLine* s = src->FirstLine; s; s = s->Next) rich |= s->Attrs != nullptr;
    int remaining = ParLength(src);
    auto newChunk = [&] {
        std::unique_ptr<TLine> l = AllocLine();
        int cap = ChunkCapacityFor(std::min(remaining, kMaxChunkChars));
        AllocLineChars(l.get(), cap);
        if (rich) AllocLineAttrs(l.get(), cap);
        l->Height = static_cast<uint16_t>(DefaultLineHeight);
        return l;
    };
    p->FirstLine = newChunk();
    TLine* l = p->FirstLine;
    for (const TLine* s = src->FirstLine; s; s = s->Next) {
        for (int i = 0; i < s->Len; ++i) {
            if (l->Len >= kMaxChunkChars) l = LinkChainAfter(l, newChunk());
            l->Chars[l->Len] = s->Chars[i];
            if (rich) l->Attrs[l->Len] = s->Attrs ? s->Attrs[i] : WritingAttr;
            ++l->Len;
            --remaining;
        }
    }
    if (rich) {
        const TLine* last = LastChunk(src);
        if (last && last->Attrs) l->Attrs[l->Len] = last->Attrs[last->Len];
    }
    if (TParObjectTable* t = FindParObjectTable(src)) {
        p->ParObjects = std::make_unique<TParObjectTable>(*t);
    }
    return p;
}

// ---- queries ----

bool TRtRTFText::IsEmpty() const {
    return !Paragraphs || (!Paragraphs->Next && Paragraphs->FirstLine && !Paragraphs->FirstLine->Next &&
                           Paragraphs->FirstLine->Len == 0);
}

int TRtRTFText::ParagraphCount() const {
    if (IsEmpty()) return 0;
    int n = 0;
    for (TParagraph* p = Paragraphs; p; p = p->Next) ++n;
    return n;
}

int TRtRTFText::ParLength(const TParagraph* par) {
    int n = 0;
    if (par)
        for (TLine* l = par->FirstLine; l; l = l->Next) n += l->Len;
    return n;
}

TParagraph* TRtRTFText::ParagraphAt(int index) const {
    TParagraph* p = Paragraphs;
    while (p && index > 0) { p = p->Next; --index; }
    return index == 0 ? p : nullptr;
}

TParagraph* TRtRTFText::LastParagraph() const {
    TParagraph* p = Paragraphs;
    while (p && p->Next) p = p->Next;
    return p;
}

int TRtRTFText::ParagraphLength(int index) const { return ParLength(ParagraphAt(index)); }

std::string TRtRTFText::ParText(const TParagraph* par) {
    std::string s;
    if (par)
        for (TLine* l = par->FirstLine; l; l = l->Next) s.append(l->Chars, l->Len);
    return s;
}

std::string TRtRTFText::ParagraphText(int index) const { return ParText(ParagraphAt(index)); }

int TRtRTFText::GetParagraphText(int index, char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    std::string s = ParagraphText(index);
    int n = std::min<int>(static_cast<int>(s.size()), std::max(0, size - 2));
    std::memcpy(buffer, s.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

int TRtRTFText::GetParagraphChars(const TParagraph* par, int offset, char* buffer, int count) const {
    std::string s = ParText(par);
    if (offset < 0) offset = 0;
    if (offset >= static_cast<int>(s.size()) || count <= 0) return 0;
    int n = std::min<int>(count, static_cast<int>(s.size()) - offset);
    std::memcpy(buffer, s.data() + offset, static_cast<size_t>(n));
    return n;
}

int TRtRTFText::CountParagraphsUpTo(const TParagraph* first, const TParagraph* par) const {
    // Every key saves its paragraph's number for undo, and a paste saves each paragraph it
    // adds: the last answers are kept while no chain changed, and a new question walks from
    // them, forwards and backwards, and from the first paragraph, one step each in turn, so
    // that it costs the distance to the nearest known paragraph rather than the count from the
    // top. A paragraph not in the chain counts every paragraph from the first, as a walk from
    // the first to the end does.
    CountCache& c = countCache_;
    const uint64_t stamp = ChainLinkChangesOf<TParagraph>();
    if (c.Stamp != stamp || c.First != first) {
        c = CountCache();
        c.Stamp = stamp;
        c.First = first;
    }
    // the answer becomes the most recent one; the oldest other one is forgotten
    auto remember = [&c](const TParagraph* at, int n) {
        int k = 0;
        while (k < CountCache::kAnchors - 1 && c.Par[k] != at) ++k;
        for (; k > 0; --k) {
            c.Par[k] = c.Par[k - 1];
            c.Count[k] = c.Count[k - 1];
        }
        c.Par[0] = at;
        c.Count[0] = n;
        return n;
    };
    for (int k = 0; k < CountCache::kAnchors; ++k)
        if (c.Par[k] && c.Par[k] == par) return remember(par, c.Count[k]);
    struct Walker {
        const TParagraph* P;
        int N;
        bool Forward;
    };
    Walker walkers[1 + 2 * CountCache::kAnchors];
    int count = 0;
    walkers[count++] = {first, 0, true};
    for (int k = 0; k < CountCache::kAnchors; ++k)
        if (c.Par[k]) {
            walkers[count++] = {c.Par[k], c.Count[k], true};
            walkers[count++] = {c.Par[k], c.Count[k], false};
        }
    // until a walker reaches par, or the walk from the first paragraph reaches the chain's
    // end (par is not in it)
    int n = -1;
    bool found = false;
    for (bool moving = true; moving && n < 0;) {
        moving = false;
        for (int w = 0; w < count && n < 0; ++w) {
            Walker& k = walkers[w];
            if (!k.P) continue;
            if (k.P == par) {
                n = k.N;
                found = true;
                break;
            }
            // a walk back stops at the first paragraph; a walk forward at the chain's end
            if (k.Forward) {
                k.P = k.P->Next;
                ++k.N;
                if (!k.P && w == 0) n = k.N;
            } else {
                k.P = k.N > 0 ? k.P->Prev : nullptr;
                --k.N;
            }
            moving = true;
            ++ParagraphStepsCounted;
        }
    }
    if (n < 0) n = walkers[0].N;
    // only a paragraph found in the chain is a place to walk from later
    return found ? remember(par, n) : n;
}

TLine* TRtRTFText::LastChunk(const TParagraph* par) {
    if (!par) return nullptr;
    TLine* l = par->FirstLine;
    while (l && l->Next) l = l->Next;
    return l;
}

int TRtRTFText::PageCount() const {
    if (IsEmpty()) return 0;
    SettleLayout();
    int n = 1;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        if (p->Flags & parPageBreak) ++n;
        for (TLine* l = p->FirstLine; l; l = l->Next)
            if (l->Flags & linePageBreak) ++n;
    }
    return n;
}

int TRtRTFText::CursorPosition() const {
    int pos = 0;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        if (p == CurPar) {
            for (TLine* l = p->FirstLine; l && l != CurLine; l = l->Next) pos += l->Len;
            return pos + CurPos;
        }
        pos += ParLength(p) + 1;
    }
    return pos;
}

void TRtRTFText::MoveCursorToOffset(int offset) {
    if (offset < 0) offset = 0;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            if (l->Len >= offset) {
                CurPar = p;
                CurLine = l;
                CurPos = offset;
                return;
            }
            offset -= l->Len;
        }
        offset -= 1;  // the paragraph end
        if (offset < 0) offset = 0;
    }
    CurPar = LastParagraph();
    CurLine = LastChunk(CurPar);
    CurPos = CurLine ? CurLine->Len : 0;
}

bool TRtRTFText::MarkParagraphsWithStyle(uint32_t mask, int objectFilter) {
    if (memoryFormat_ == TRtMemoryFormat::fmPlainText || marking_) return false;
    marking_ = true;
    bool any = false;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        bool hit = false;
        for (TLine* l = p->FirstLine; l && !hit; l = l->Next) {
            if (!l->Attrs) continue;
            for (int i = 0; i < l->Len && !hit; ++i) {
                const WrtStyle s = l->Attrs[i].Style;
                if (((mask & 0x80) && s.Contains(afsIsInsertpoint)) || ((mask & 0x100) && s.Contains(afsAutomatic)) ||
                    ((mask & 0x4) && s.Contains(afsHyperLink)) || ((mask & 0x800) && s.Contains(afsHidden)) ||
                    ((mask & 0x20000) && s.Contains(afsIsObject) &&
                     (objectFilter == 0 || objectFilter == l->Attrs[i].ObjectId)))
                    hit = true;
            }
        }
        if (hit) { p->Flags |= parChanged; any = true; }
    }
    marking_ = false;
    return any;
}

void TRtRTFText::ResetPendingAttr() {
    Pending = PendingAttr();
    Pending.ChangeMask = 24127;
    for (auto& v : Pending.ParValues) v = -1000;
}

void TRtRTFText::SetMemoryFormat(TRtMemoryFormat format) {
    if (IsEmpty() || format == memoryFormat_ || Busy) {
        memoryFormat_ = format;
        Header->RichFlag = format == TRtMemoryFormat::fmRichText;
        if (format == TRtMemoryFormat::fmRichText) {
            // make sure even an empty text has its attribute arrays
            for (TParagraph* p = Paragraphs; p; p = p->Next)
                for (TLine* l = p->FirstLine; l; l = l->Next)
                    if (!l->Attrs) { AllocLineAttrs(l, l->Capacity); l->Attrs[0] = WritingAttr; }
        } else {
            for (TParagraph* p = Paragraphs; p; p = p->Next)
                for (TLine* l = p->FirstLine; l; l = l->Next) { delete[] l->Attrs; l->Attrs = nullptr; }
        }
        return;
    }
    const auto& m = Metrics.empty() ? std::vector<int32_t>(260, 16) : Metrics.front();
    if (format == TRtMemoryFormat::fmPlainText) {
        for (TParagraph* p = Paragraphs; p; p = p->Next) {
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                delete[] l->Attrs;
                l->Attrs = nullptr;
                l->Height = static_cast<uint16_t>(m[257]);
                l->Base = static_cast<uint16_t>(m[259]);
            }
            p->Flags |= parChanged;
        }
        memoryFormat_ = format;
        Header->RichFlag = false;
        Changed(1);
        return;
    }
    TAttr a = WritingAttr;
    if (a.Size == 0) a.Size = 10;
    try {
        for (TParagraph* p = Paragraphs; p; p = p->Next) {
            for (TLine* l = p->FirstLine; l; l = l->Next) {
                AllocLineAttrs(l, l->Capacity);
                for (int i = 0; i <= l->Len && i <= l->Capacity; ++i) {
                    l->Attrs[i] = a;
                    l->Attrs[i].Width = static_cast<uint16_t>(m[std::min<int>(l->Ch(i), 256)]);
                }
                l->Height = static_cast<uint16_t>(m[257]);
                l->Base = static_cast<uint16_t>(m[259]);
            }
            p->Flags |= parChanged;
        }
    } catch (const std::bad_alloc&) {
        for (TParagraph* p = Paragraphs; p; p = p->Next)
            for (TLine* l = p->FirstLine; l; l = l->Next) { delete[] l->Attrs; l->Attrs = nullptr; }
        return;
    }
    memoryFormat_ = format;
    Header->RichFlag = true;
    Changed(1);
}

int32_t TRtRTFText::ScreenToLayout(int32_t v) const {
    if (ScreenResMode != TRtScreenResMode::rm1440) return v;
    int32_t zoomed = ZoomPercent > 0 ? MulDiv(1440, 100, ZoomPercent) : 1440;
    return MulDiv(v, zoomed, ScreenRes);
}

int32_t TRtRTFText::LayoutToScreen(int32_t v) const {
    if (ScreenResMode != TRtScreenResMode::rm1440) return v;
    int32_t zoomed = ZoomPercent > 0 ? MulDiv(1440, 100, ZoomPercent) : 1440;
    return MulDiv(v, ScreenRes, zoomed);
}

void TRtRTFText::InitDefaultMetrics() {
    Metrics.clear();
    std::vector<int32_t> t(260, 16);
    t[257] = ScreenToLayout(16);
    t[258] = 0;
    t[259] = ScreenToLayout(14);
    Metrics.push_back(std::move(t));
}

void TRtRTFText::SetMetricsCapacity(int count) { MetricsCapacity = std::max(1, count); }

void TRtRTFText::SetCharAttr(TLine* chunk, int position, const TAttr& attr) {
    if (ProportionalLayout || !chunk || !chunk->Attrs || position < 0 || position > chunk->Capacity) return;
    TAttr a = attr;
    const auto& m = Metrics.front();
    uint8_t c = position < chunk->Len ? chunk->Ch(position) : 32;
    if (c == 9) c = 32;
    a.Width = static_cast<uint16_t>(m[c]);
    a.Height = static_cast<uint16_t>(m[257]);
    a.Base = static_cast<int16_t>(m[259]);
    chunk->Attrs[position] = a;
}

void TRtRTFText::NotifyProtected(TParagraph* par, TLine* chunk, bool whole, int position) {
    if (!OnProtectedChange || !par) return;
    if (whole) {
        TLine* f = par->FirstLine;
        OnProtectedChange(this, f ? std::string(f->Chars, f->Len) : std::string(), 0);
        return;
    }
    if (!chunk || !chunk->Attrs || chunk->Len == 0) {
        OnProtectedChange(this, std::string(), 0);
        return;
    }
    int pos = std::clamp(position, 0, chunk->Len - 1);
    // bold, italic, hyperlink, super, sub, underline and strike-out do not end the run
    const WrtStyle ignore{afsBold, afsItalic, afsHyperLink, afsSuper, afsSub, afsUnderline, afsStrikeOut};
    WrtStyle style = chunk->Attrs[pos].Style - ignore;
    int start = pos;
    while (start > 0 && chunk->Attrs[start - 1].Style - ignore == style) --start;
    std::string text;
    int i = start;
    bool ip = chunk->Attrs[start].Style.Contains(afsIsInsertpoint);
    while (i < chunk->Len && static_cast<int>(text.size()) < 254) {
        WrtStyle s = chunk->Attrs[i].Style - ignore;
        if (s != style) {
            if (ip && (chunk->Attrs[i].Style.Contains(afsAutomatic))) { style = s; ip = false; }
            else break;
        }
        text += chunk->Chars[i];
        ++i;
    }
    int tag = (chunk->Attrs[start].Style.ContainsAny({afsIsInsertpoint, afsAutomatic})) ? chunk->Attrs[start].ObjectId : 0;
    OnProtectedChange(this, text, tag);
}

bool TRtRTFText::PaintBackground(fw::TCanvas*, const TRtRect&, int, int) { return false; }

std::string TRtRTFText::GetNumberingText(TParagraph*) { return {}; }

void TRtRTFText::SetAttr(const TAttr& attr, uint32_t) { WritingAttr = attr; }

void TRtRTFText::Changed(int) {}

void TRtRTFText::Clear() {
    if (Busy) return;
    SelectTextLayer(0);
    ClearUndo();
    layoutPageCount_ = 0;
    TableDefs.Clear();
    if (!KeepSpecialTexts) {
        ClearHeaderFooterTexts();
        for (int i = 0; i < 100; ++i) { Header->FontNames[i].clear(); Header->FontValues[i] = 0; Header->FontCharsets[i] = 0; }
    }
    InsertPoints.Clear();
    Bookmarks.Clear();
    Styles.Clear();
    NumberStyles.Clear();
    if (OnUNDOKindChanged) OnUNDOKindChanged(this, 0);
    struct Finally {
        TRtRTFText* t;
        ~Finally() {
            t->body_ = t->NewEmptyParagraph(100);
            t->Paragraphs->Flags |= parChanged;
            t->CurPar = t->Paragraphs;
            t->CurLine = t->Paragraphs->FirstLine;
            t->CurPos = 0;
            t->Changed(1);
        }
    } fin{this};
    FreeParagraphList(body_.Take());
    CurPar = nullptr;
    CurLine = nullptr;
    InitDefaultMetrics();
    InitOutlineStyles();
    NewParAttr = TAttr();
    NewParAttr.Font = WritingAttr.Font;
    NewParAttr.Size = 10;
    Header->Reset();
    ClearTextObjects();
    ClearFootnotes();
    Header->RichFlag = memoryFormat_ == TRtMemoryFormat::fmRichText;
}

void TRtRTFText::CompactTabTable() {
    // Every chain that can still show or bring back a paragraph keeps its tab entries: the
    // body, the header and footer texts and the undo snapshots.
    TTabSet used = 0;
    auto addChain = [&](const TParagraph* p) {
        for (; p; p = p->Next) used |= p->Tabs;
    };
    addChain(Paragraphs);
    if (Paragraphs.get() != body_.get()) addChain(body_);
    if (LentText) addChain(LentText->SavedHead());
    for (const auto& st : specialTexts_) if (st->Paragraphs != Paragraphs) addChain(st->Paragraphs);
    for (const TRtUndoRecord* r = undo_.get(); r; r = r->Next.get()) {
        used |= r->Tabs;
        if (r->Snapshot) used |= r->Snapshot->Tabs;
    }
    TTabSet inTable = 0;
    for (int i = 0; i < 64; ++i)
        if (Header->TabDevPos[i] != 0 || Header->TabPos[i] != 0) IncludeTab(inTable, i);
    bool freed = false;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(inTable, i) && !TabInSet(used, i)) {
            Header->TabPos[i] = 0;
            Header->TabDevPos[i] = 0;
            Header->TabKind[i] = 0;
            freed = true;
        }
    if (!freed) {
        if (OnNotify) OnNotify(this, 2);
        return;
    }
    Header->SortTabStops();
}

void TRtRTFText::RenumberParagraphs() {
    // One counter per level, with the numbering style last counted there. Going up to a deeper
    // level starts the levels passed at 0; coming back clears the deeper ones; another list
    // style on the same level starts again, and so does a paragraph without numbering after a
    // list of a style. An empty paragraph shows the number of the one before it.
    uint32_t count[16] = {};
    uint8_t style[16] = {};
    int level = 0;
    int n = 0;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        p->ParNumber = n++;
        if (!p->NumberStyle && !p->NumberLevel) {
            if (style[level]) count[level] = style[level] = 0;
            continue;
        }
        const int l = p->NumberLevel & 15;
        if (level < l) {
            for (int i = level + 1; i <= l; ++i) count[i] = 0;
        } else if (l < level) {
            for (int i = l + 1; i <= level; ++i) count[i] = 0;
        } else if (!p->NumberLevel && p->NumberStyle != style[l]) {
            count[l] = 0;
        }
        level = l;
        if (p->FirstLine && p->FirstLine->Len > 0) ++count[l];
        p->Number = count[l];
        style[l] = p->NumberStyle;
    }
}

std::string TRtRTFText::PlainText() const {
    std::string s;
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        s += ParText(p);
        if (p->Next) s += "\r\n";
    }
    return s;
}

// ---- lists of the document ----

int32_t TRtRTFText::AddTableDef(const std::string& name, int32_t left, int32_t right, int32_t third) {
    int32_t data[3] = {left, right, third};
    return TableDefs.Add(name.substr(0, 100), data);
}

void TRtRTFText::SetTableDef(int32_t number, const std::string& name, int32_t left, int32_t right, int32_t third) {
    int32_t data[3] = {left, right, third};
    std::string n = name.substr(0, 100);
    TableDefs.SetItem(n.c_str(), data, number);
}

TRtFootnote* TRtRTFText::AddFootnote(uint8_t kind, int32_t number, const std::string& text) {
    int id = 0;
    for (auto& f : Footnotes) id = std::max<int>(id, f->Id);
    auto f = std::make_unique<TRtFootnote>();
    f->Kind = kind;
    f->Number = number;
    f->Text = text;
    f->Id = static_cast<uint16_t>(id + 1);
    Footnotes.push_back(std::move(f));
    return Footnotes.back().get();
}

TRtFootnote* TRtRTFText::FindFootnote(int id) const {
    if (id == 0) return nullptr;
    for (auto& f : Footnotes)
        if (f->Id == id) return f.get();
    return nullptr;
}

void TRtRTFText::ClearFootnotes() { Footnotes.clear(); }

int32_t TRtRTFText::FindOrAddParFormat(const TParProps& props, const std::string& name) {
    std::string n = fw::UpperCase(name.substr(0, 8));
    int maxNo = 0;
    for (auto& f : ParFormats) {
        if (f->Name == n) return f->Number;
        maxNo = std::max<int>(maxNo, f->Number);
    }
    auto f = std::make_unique<TRtParFormat>();
    f->Props = props;
    f->Name = n;
    f->Number = static_cast<uint8_t>(maxNo + 1);
    ParFormats.push_back(std::move(f));
    return ParFormats.back()->Number;
}

const TParProps* TRtRTFText::GetParFormat(std::string& name, int32_t& number) const {
    std::string n = fw::UpperCase(name.substr(0, 8));
    for (auto& f : ParFormats)
        if (number != 0 ? f->Number == number : f->Name == n) {
            name = f->Name;
            number = f->Number;
            return &f->Props;
        }
    number = 0;
    return nullptr;
}

void TRtRTFText::ClearParFormats() { ParFormats.clear(); }

void TRtRTFText::InitOutlineStyles() {
    struct Def { const char* b; const char* a; TRtNumberStyle s; };
    static const Def defs[10] = {
        {"", "", TRtNumberStyle::rt_none},
        {"", ".", TRtNumberStyle::rt_lg_i}, {"", ".", TRtNumberStyle::rt_lg_a}, {"", ".", TRtNumberStyle::rt_1},
        {"", ")", TRtNumberStyle::rt_a},    {"(", ")", TRtNumberStyle::rt_1},  {"(", ")", TRtNumberStyle::rt_a},
        {"(", ")", TRtNumberStyle::rt_i},   {"(", ")", TRtNumberStyle::rt_a},  {"(", ")", TRtNumberStyle::rt_1},
    };
    for (int i = 1; i <= 9; ++i) {
        OutlineStyles[i] = TRtNumberStyleRec();
        OutlineStyles[i].SetBefore(defs[i].b);
        OutlineStyles[i].SetAfter(defs[i].a);
        OutlineStyles[i].Style = defs[i].s;
        OutlineStyles[i].Indent = 720;
        OutlineIndents[i] = i * 720;
    }
}

}  // namespace richtext
