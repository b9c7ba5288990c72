// Word wrap of the paint engine: breaking a paragraph's characters into display lines (tabs,
// justification, the lines a selection and the cursor find again), the whole paragraph at once
// or, after an edit that says where it changed the paragraph (WrapHint), only from the first
// line the edit can move to where the new lines meet the old ones again. Both ways break
// lines with the same LineBreaker, one line at a time from the line's start, so they give the
// same lines.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "richtext/editor/engine/line_layout_p.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {

// FNV-1a over a line's characters and their widths: what the line shows.
uint32_t ShownHash(const TLine* l) {
    uint32_t h = 2166136261u;
    auto add = [&h](uint8_t b) { h = (h ^ b) * 16777619u; };
    for (int i = 0; i < l->Len; ++i) {
        add(l->Ch(i));
        if (l->Attrs) {
            add(static_cast<uint8_t>(l->Attrs[i].Width));
            add(static_cast<uint8_t>(l->Attrs[i].Width >> 8));
        }
    }
    return h | 1u;  // 0 is a line never wrapped
}

// A paragraph's characters from one of its chunks on, copied into one piece as far as the wrap
// has read (with the chunk and index each came from, for the tab stops): all of them for a
// whole wrap, a few lines' worth for a wrap from a hint. Indexes are offsets in the paragraph.
class FlatText {
public:
    FlatText(TLine* from, int32_t fromOffset, bool attrs, uint64_t& read)
        : base_(fromOffset), next_(from), attrs_(attrs), read_(read) {}
    // Copies chunks until offset i is in (or no chunk is left).
    void Reach(int32_t i) {
        while (i >= End() && next_) {
            TLine* l = next_;
            next_ = l->Next;
            const size_t at = chars_.size();
            chars_.resize(at + l->Len);
            if (l->Len) std::memcpy(chars_.data() + at, l->Chars, static_cast<size_t>(l->Len));
            if (attrs_) {
                attrs_v_.resize(at + l->Len);
                if (l->Attrs && l->Len) std::memcpy(attrs_v_.data() + at, l->Attrs, sizeof(TAttr) * l->Len);
            }
            for (int k = 0; k < l->Len; ++k) source_.emplace_back(l, k);
            read_ += l->Len;
        }
    }
    int32_t End() const { return base_ + static_cast<int32_t>(chars_.size()); }
    uint8_t Ch(int32_t i) const { return static_cast<uint8_t>(chars_[static_cast<size_t>(i - base_)]); }
    TAttr& Attr(int32_t i) { return attrs_v_[static_cast<size_t>(i - base_)]; }
    const std::pair<TLine*, int>& Source(int32_t i) const { return source_[static_cast<size_t>(i - base_)]; }
    const char* CharsAt(int32_t i) const { return chars_.data() + (i - base_); }
    const TAttr* AttrsAt(int32_t i) const { return attrs_v_.data() + (i - base_); }
    bool HasAttrs() const { return attrs_; }

private:
    int32_t base_;
    TLine* next_;
    bool attrs_;
    uint64_t& read_;
    std::vector<char> chars_;
    std::vector<TAttr> attrs_v_;
    std::vector<std::pair<TLine*, int>> source_;
};

}  // namespace

// One display line at a time: where it ends, its justification, and how far the decision read.
class TRtRTFTextPaint::LineBreaker {
public:
    struct Line {
        int32_t Start, Len;
        uint16_t JustFirst, JustWidth, JustExtra;
        int32_t StartX;
        // the characters read to decide the line's end reach up to here (exclusive); a tab
        // stop's width may depend on any character after it
        int32_t ReadTo;
        bool Tab;
        uint16_t Lookahead() const {
            if (Tab) return TLine::kWrapReadsOn;
            return static_cast<uint16_t>(std::clamp<int32_t>(ReadTo - (Start + Len), 0, TLine::kWrapReadsOn - 1));
        }
    };

    LineBreaker(TRtRTFTextPaint& e, TParagraph* par, FlatText& text, int32_t total, const std::vector<int32_t>& storedEnds)
        : e_(e), par_(par), text_(text), total_(total), storedEnds_(storedEnds) {
        if (!text.HasAttrs()) e.MeasureAttr(e.WritingAttr);
        metrics_ = e.current_;
        keepLines_ = e.KeepLineBreaks || (par->Flags & parPreformatted);
        align_ = static_cast<TParAlign>(par->Alignment);
        tabsAlign_ = align_ == TParAlign::paralLeft || align_ == TParAlign::paralBlock;
        right_ = e.ParagraphRight(par, false) - e.RightIndentPixels(par);
        objects_ = !e.TextObjects().empty();
    }

    // The line that starts at offset pos (the paragraph's first line when first), at height y;
    // stored counts the stored lines passed (keep-lines mode).
    Line Next(int32_t pos, bool first, int32_t y, size_t stored) {
        TRtRTFTextPaint& e = e_;
        TParagraph* par = par_;
        FlatText& t = text_;
        const bool hasAttrs = t.HasAttrs();
        const int32_t total = total_;
        const int32_t numbering = first ? e.NumberingIndent(par, par->FirstLine) : 0;
        const int32_t startX =
            numbering + e.LeftIndentPixels(par, first ? par->FirstLine.get() : nullptr) + e.ParagraphLeft(par, false);
        int32_t avail = right_ - startX;
        if (avail < 1) avail = 16;
        int32_t narrowing = 0, objLeft = 0;
        if (objects_) {
            int32_t objRight = INT32_MAX;
            e.WrapAroundObjects(par, y, e.current_->Height, objLeft, objRight);
            narrowing = objLeft + (objRight > 0 && objRight < right_ ? right_ - objRight : 0);
        }
        const int32_t limit =
            keepLines_ ? std::min(total, storedEnds_[std::min(stored, storedEnds_.size() - 1)]) : total;
        int32_t used = 0, blanks = 0, trailing = 0, blankWidth = 0, stretch = pos;
        // state at the last break opportunity
        int32_t brk = -1, brkUsed = 0, brkBlanks = 0, brkTrailing = 0, brkBlankWidth = 0, brkStretch = pos;
        bool brkIsTab = false, tab = false;
        int32_t end = pos;  // exclusive
        int32_t readTo = pos;
        bool lineFeed = false, overflow = false;
        for (int32_t i = pos; i < limit; ++i) {
            t.Reach(i);
            readTo = i + 1;
            const uint8_t c = t.Ch(i);
            if (c == 0) { end = i; break; }
            int32_t w = hasAttrs ? t.Attr(i).Width : metrics_->Widths[c == 9 ? 32 : c];
            if (hasAttrs && t.Attr(i).Style.Contains(afsHidden) && HiddenByDisplay(e, t.Attr(i))) w = 0;
            if (c == 9) tab = true;
            if (c == 9 && tabsAlign_ && hasAttrs) {
                const int32_t xrel = numbering + e.LeftIndentPixels(par, first ? par->FirstLine.get() : nullptr) + objLeft + used;
                auto [srcLine, srcIndex] = t.Source(i);
                const int32_t stop = e.NextTabStop(par, srcLine, srcIndex, xrel);
                w = std::max<int32_t>(0, stop - xrel);
                t.Attr(i).Width = Clamp16(w);
            }
            const bool blank = c == ' ' || (c == 9 && !tabsAlign_);
            const bool breaksAtBlank = !(e.DBCSEnabled && e.DBCSNoWordWrapAtSpace);
            if (!keepLines_ && used + w >= avail - narrowing && ((c != ' ' && c != 9) || !breaksAtBlank) && i > pos) {
                overflow = true;
                end = i;
                // a double-byte character stays whole: the line ends before its lead byte
                if (hasAttrs && t.Attr(i).Style.Contains(afsDBCSTwo) && i - 1 > pos) end = i - 1;
                break;
            }
            used += w;
            end = i + 1;
            if (blank && !breaksAtBlank) {
                ++blanks;
                ++trailing;
                blankWidth += w;
            } else if (blank) {
                ++blanks;
                ++trailing;
                blankWidth += w;
                brk = i; brkUsed = used; brkBlanks = blanks; brkTrailing = trailing; brkBlankWidth = blankWidth;
                brkStretch = stretch; brkIsTab = false;
            } else if (c == 9) {
                blanks = trailing = blankWidth = 0;
                stretch = i + 1;
                brk = i; brkUsed = used; brkBlanks = 0; brkTrailing = 0; brkBlankWidth = 0; brkStretch = stretch;
                brkIsTab = true;
            } else if (c == 10) {
                lineFeed = true;
                break;
            } else {
                trailing = 0;
            }
        }
        int32_t lineBlanks = blanks, lineTrailing = trailing, lineBlankWidth = blankWidth, lineStretch = stretch,
                lineUsed = used;
        if (overflow) {
            if (brk >= pos + 2 || (brk >= pos && brk - pos >= 2)) {
                end = brk + 1;
                lineUsed = brkUsed; lineBlanks = brkBlanks; lineTrailing = brkTrailing; lineBlankWidth = brkBlankWidth;
                lineStretch = brkStretch;
            } else if (brk == pos + 1 && brkIsTab) {
                end = std::min(total, pos + 3);
            }
        }
        if (end <= pos) end = std::min(total, pos + 1);
        // a line never ends between the two bytes of a double-byte character
        if (hasAttrs && end < total && end > pos) {
            t.Reach(end);
            readTo = std::max(readTo, end + 1);
            if (t.Attr(end).Style.Contains(afsDBCSTwo) && t.Attr(end - 1).Style.Contains(afsDBCSOne)) ++end;
        }
        if (keepLines_ && end < limit && !overflow && !lineFeed) end = limit;
        // Justification: the blanks after the last tab that are not trailing share the free width.
        Line nl{pos, end - pos, 0, 0, 0, startX, std::max(readTo, end), tab};
        const bool last = end >= total;
        if (align_ == TParAlign::paralBlock && (!last || (par->Flags & parJustifyLastLine)) &&
            lineBlanks > lineTrailing && !lineFeed) {
            const int32_t extra = std::max<int32_t>(0, lineBlankWidth + avail - narrowing - lineUsed);
            const int32_t stretchable = lineBlanks - lineTrailing;
            nl.JustFirst = Clamp16(lineStretch - pos);
            nl.JustWidth = Clamp16(extra / stretchable);
            nl.JustExtra = Clamp16(extra % stretchable);
        }
        return nl;
    }

    // Writes the lines into the paragraph's chunks from `from` on, reusing those before `stop`
    // (the first chunk that stays; nil: the paragraph's end), adding chunks where there are
    // more lines and dropping those left over. Answers the chunk of the last line.
    TLine* Put(TLine* from, TLine* stop, const std::vector<Line>& lines) {
        TRtRTFTextPaint& e = e_;
        TParagraph* par = par_;
        const bool hasAttrs = text_.HasAttrs();
        TLine* chunk = from;
        TLine* prev = nullptr;
        for (const Line& nl : lines) {
            if (!chunk || chunk == stop) {
                TLine* at = prev;
                e.InsertLineAfter(at, nl.Len);
                chunk = at;
            }
            const int cap = ChunkCapacityFor(nl.Len);
            if (chunk->Capacity < nl.Len + 1 || !chunk->Chars || (hasAttrs && !chunk->Attrs)) {
                // chars and attributes always have the same capacity
                e.AllocLineChars(chunk, cap);
                if (hasAttrs) e.AllocLineAttrs(chunk, cap);
            }
            if (nl.Len) std::memcpy(chunk->Chars, text_.CharsAt(nl.Start), static_cast<size_t>(nl.Len));
            chunk->Chars[nl.Len] = 0;
            if (hasAttrs && nl.Len) std::memcpy(chunk->Attrs, text_.AttrsAt(nl.Start), sizeof(TAttr) * static_cast<size_t>(nl.Len));
            chunk->Len = static_cast<uint16_t>(nl.Len);
            chunk->JustFirst = nl.JustFirst;
            chunk->JustWidth = nl.JustWidth;
            chunk->JustExtra = nl.JustExtra;
            chunk->Flags &= ~(lineChanged | linePageBreak | lineHasObject | linePartlySelected | lineWhollySelected);
            chunk->Flags |= lineWrapped;
            chunk->WrapLookahead = nl.Lookahead();
            if (hasAttrs) {
                int32_t x = nl.StartX;
                for (int i = 0; i < nl.Len; ++i) {
                    const TAttr& a = chunk->Attrs[i];
                    if (a.Style.Contains(afsIsObject) && chunk->Ch(i) == 1) {
                        if (TTextObj* r = e.FindTextObject(a.ObjectId)) r->X = x;
                        chunk->Flags |= lineHasObject;
                    }
                    x += a.Width;
                }
            }
            chunk->Shown = ShownHash(chunk);
            prev = chunk;
            chunk = chunk->Next;
        }
        while (prev->Next && prev->Next.get() != stop) e.DeleteLine(par, prev->Next);
        return prev;
    }

    // A new line's height and base before the document side's spacing: its tallest character,
    // never below the current metrics.
    void NaturalHeight(TLine* l) {
        int32_t h = 0, b = 0;
        if (l->Attrs)
            for (int i = 0; i < l->Len; ++i) {
                h = std::max<int32_t>(h, l->Attrs[i].Height);
                b = std::max<int32_t>(b, l->Attrs[i].Base);
            }
        l->Height = Clamp16(std::max(h, e_.current_->Height));
        l->Base = Clamp16(std::max(b, e_.current_->Base));
    }

private:
    TRtRTFTextPaint& e_;
    TParagraph* par_;
    FlatText& text_;
    int32_t total_;
    const std::vector<int32_t>& storedEnds_;
    const TRtFontMetrics* metrics_ = nullptr;
    bool keepLines_ = false, tabsAlign_ = false, objects_ = false;
    TParAlign align_ = TParAlign::paralLeft;
    int32_t right_ = 0;
};

namespace {

// An offset in the paragraph given as a chunk and a position in it (-1: not a chunk of it).
int32_t OffsetInParagraph(const TParagraph* par, const TLine* line, int pos) {
    int32_t o = 0;
    for (const TLine* l = par->FirstLine; l; l = l->Next) {
        if (l == line) return o + pos;
        o += l->Len;
    }
    return -1;
}

// The chunk and position of an offset in the paragraph; an offset past the end lands at the
// end of the last chunk, an offset on a chunk's end at the start of the next chunk.
void LocateInParagraph(TParagraph* par, int32_t offset, TLine*& line, int& pos) {
    int32_t o = 0;
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        if (offset < o + l->Len || !l->Next) {
            line = l;
            pos = std::clamp(offset - o, 0, int(l->Len));
            return;
        }
        o += l->Len;
    }
}

// The old lines a rewrap compares the new ones with.
struct OldLine {
    int32_t Start, Len, Height, JustWidth;
    uint16_t Page, GapAbove, GapBelow;
    bool PageMark;
    uint32_t Shown;
};

// The comparison of a rewrap (see WrapParagraph): 0 the same lines, 1 changed characters or
// widths (the lines are marked changed), 2 a line height changed, 3 the lines' count or their
// total height changed. The lines keep the page numbers and gaps of the old lines they replace.
int CompareLines(TParagraph* par, const std::vector<OldLine>& old, int32_t oldTotalHeight) {
    int32_t newTotal = 0, count = 0;
    for (TLine* l = par->FirstLine; l; l = l->Next, ++count) newTotal += l->Height;
    if (newTotal != oldTotalHeight || old.empty() || old[0].Height != par->FirstLine->Height) return 3;
    int change = 0;
    size_t k = 0;
    int32_t start = 0;
    for (TLine* l = par->FirstLine; l && k < old.size(); l = l->Next, ++k) {
        if (l->Height != old[k].Height) return 2;
        // the old line's characters and widths are those it showed when last wrapped: an edit
        // in place (a replaced character, a changed width) changes the line
        if (start != old[k].Start || l->Len != old[k].Len || l->JustWidth != old[k].JustWidth || l->Shown != old[k].Shown) {
            l->Flags |= lineChanged;
            change = std::max(change, 1);
        }
        l->PageNumber = old[k].Page;
        l->GapAbove = old[k].GapAbove;
        l->GapBelow = old[k].GapBelow;
        start += l->Len;
    }
    if (change == 0 && size_t(count) != old.size()) change = 3;
    return change;
}

}  // namespace

bool TRtRTFTextPaint::StoredLinesFit(TParagraph* par) {
    const int32_t right = ParagraphRight(par, false) - RightIndentPixels(par);
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        const int32_t start = (l == par->FirstLine ? NumberingIndent(par, l) : 0) + LeftIndentPixels(par, l) +
                              ParagraphLeft(par, false);
        // the text without the blanks and tabs at its end, which may hang over the edge
        const int32_t w = l->Attrs ? LineTextWidth(l) : 0;
        if (w > right - start) return false;
    }
    return true;
}

bool TRtRTFTextPaint::WrapHintFits(TParagraph* par) {
    const TWrapHint& h = WrapHint;
    if (!par || h.Par != par) return false;
    // The hint stands for a paragraph whose lines are the wrap's own, each decided by its own
    // characters: not where lines are kept as stored, run round objects, carry page marks or
    // stored heights, or wait for a layout that was put off; not for numbered items (their
    // number's room is measured with the cursor's line), cells or hidden paragraphs; not where
    // a selection's marks lie on the lines (a selection's end or anchor finds its place again).
    bool fits = h.Chunk && !FormattedText && !KeepLineBreaks && !KeepPageMarks && !StoredLineHeights && !DBCSEnabled &&
                !ReformatPending && !Deferred && !LayoutLock && TextObjects().empty() &&
                !(par->Flags & (parPreformatted | parHidden | parIsCell | parCellHasLeft)) &&
                par->NumberStyle == 0 && par->NumberLevel == 0 && par->FirstLine;
    bool found = false;
    const bool attrs = fits && par->FirstLine->Attrs != nullptr;
    for (TLine* l = fits ? par->FirstLine.get() : nullptr; l && fits; l = l->Next) {
        if (l == h.Chunk) {
            found = true;
        } else if (!(l->Flags & lineWrapped) || l->Len == 0) {
            fits = false;
        }
        if ((l->Flags & (linePartlySelected | lineWhollySelected)) || (l->Attrs != nullptr) != attrs) fits = false;
    }
    fits = fits && found;
    if (!fits) WrapHint = TWrapHint();
    return fits;
}

int TRtRTFTextPaint::WrapParagraph(TParagraph* par, bool compare) {
    LayoutMoved();
    par->Flags &= ~parChanged;
    const bool hinted = WrapHint.Par == par && WrapHintFits(par);
    struct UseUp {
        TRtRTFTextPaint& e;
        TParagraph* par;
        ~UseUp() {
            if (e.WrapHint.Par == par) e.WrapHint = TWrapHint();
        }
    } useUp{*this, par};
    if (!par->FirstLine) return 0;
    if (par->FirstLine->Len == 0 && !par->FirstLine->Next) {
        MeasureChunk(par, par->FirstLine);
        return 0;
    }
    // A text read with its line breaks keeps them: only tabs and justification are computed.
    // A stored line that no longer fits (text typed into it, a narrower page) is wrapped
    // anew, so that text never runs off the page.
    if (FormattedText && StoredLinesFit(par)) {
        ComputeTabsAndJustify(par);
        return 0;
    }
    int change = 0;
    if (hinted && WrapFromHint(par, compare, change)) {
        if (OnParagraphChanged) OnParagraphChanged(this, par);
        return change;
    }

    // Old lines, for the comparison and the page marks.
    std::vector<OldLine> old;
    std::vector<int32_t> storedEnds;  // ends of the stored lines (keep-lines mode)
    int32_t total = 0, oldTotalHeight = 0;
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        old.push_back({total, l->Len, l->Height, l->JustWidth, l->PageNumber, l->GapAbove, l->GapBelow,
                       (l->Flags & linePageBreak) != 0, l->Shown});
        total += l->Len;
        oldTotalHeight += l->Height;
        storedEnds.push_back(total);
    }
    // Where the selection ends and the cursor lie, as offsets within the paragraph.
    const int32_t selStart = SelStartPar == par ? OffsetInParagraph(par, SelStartLine, SelStartPos) : -1;
    const int32_t selEnd = SelEndPar == par ? OffsetInParagraph(par, SelEndLine, SelEndPos) : -1;
    const int32_t cursor = CurPar == par ? OffsetInParagraph(par, CurLine, CurPos) : -1;
    bool anyPartly = false;
    for (TLine* l = par->FirstLine; l; l = l->Next) anyPartly |= (l->Flags & linePartlySelected) != 0;

    FlatText text(par->FirstLine, 0, par->FirstLine->Attrs != nullptr, LayoutCharsRead);
    LineBreaker breaker(*this, par, text, total, storedEnds);
    std::vector<LineBreaker::Line> lines;
    int32_t pos = 0, y = par->FirstLine->Top;
    size_t stored = 0;
    const bool keepLines = KeepLineBreaks || (par->Flags & parPreformatted);
    while (pos < total || lines.empty()) {
        const LineBreaker::Line nl = breaker.Next(pos, lines.empty(), y, stored);
        const int32_t limit = keepLines ? std::min(total, storedEnds[std::min(stored, storedEnds.size() - 1)]) : total;
        lines.push_back(nl);
        y += current_->Height;
        pos = nl.Start + nl.Len;
        if (keepLines && pos >= limit) ++stored;
        if (pos >= total) break;
    }
    breaker.Put(par->FirstLine, nullptr, lines);

    // Selection marks, the selection ends and the cursor find their new lines.
    if (selStart >= 0) LocateInParagraph(par, selStart, SelStartLine, SelStartPos);
    if (selEnd >= 0) LocateInParagraph(par, selEnd, SelEndLine, SelEndPos);
    if (cursor >= 0) LocateInParagraph(par, cursor, CurLine, CurPos);
    if (anyPartly && selStart < 0 && selEnd < 0)
        for (TLine* l = par->FirstLine; l; l = l->Next) l->Flags |= linePartlySelected;

    // y positions and the document side's heights
    {
        int32_t top = par->FirstLine->Top;
        for (TLine* l = par->FirstLine; l; l = l->Next) {
            l->Top = top;
            breaker.NaturalHeight(l);
            MeasureChunk(par, l);
            top += l->Height;
        }
    }
    // The document side's page marks stay on the lines that carried them (any number of them).
    if (KeepPageMarks) {
        size_t k = 0;
        for (TLine* l = par->FirstLine; l; l = l->Next, ++k)
            if (k < old.size() && old[k].PageMark) l->Flags |= linePageBreak;
    }

    if (compare) change = CompareLines(par, old, oldTotalHeight);
    if (OnSpellCheckWord && CheckParagraphSpelling(par, false)) change = std::max(change, 1);
    if (OnParagraphChanged) OnParagraphChanged(this, par);
    return change;
}

// The wrap after an edit that WrapHint describes. A line's end depends only on the characters
// from its start to the last one its decision read (WrapLookahead), on where it starts and on
// whether it is the paragraph's first line; so the lines before the first one whose reading
// reaches the edit stay, and once a new line ends where an old line after the edit ended, the
// old lines after it stay too. Lines with a tab are wrapped again whenever they may change: a
// tab stop measures the text after the tab and reads the old chunks' shape.
bool TRtRTFTextPaint::WrapFromHint(TParagraph* par, bool compare, int& change) {
    struct Old : OldLine {
        TLine* Chunk;
        uint16_t Lookahead;
    };
    std::vector<Old> old;
    std::vector<OldLine> plain;
    int32_t total = 0, oldTotalHeight = 0;
    int h = -1, lastTab = -1;
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        if (l == WrapHint.Chunk) h = int(old.size());
        if (l->WrapLookahead == TLine::kWrapReadsOn) lastTab = int(old.size());
        const OldLine o{total, l->Len, l->Height, l->JustWidth, l->PageNumber, l->GapAbove, l->GapBelow,
                        (l->Flags & linePageBreak) != 0, l->Shown};
        old.push_back({o, l, l->WrapLookahead});
        plain.push_back(o);
        total += l->Len;
        oldTotalHeight += l->Height;
    }
    if (h < 0) return false;
    const int n = int(old.size());
    const int32_t editAt = old[h].Start + std::clamp(WrapHint.From, 0, old[h].Len);
    int r = h;
    for (int j = 0; j < h; ++j)
        if (old[j].Lookahead == TLine::kWrapReadsOn || old[j].Start + old[j].Len + old[j].Lookahead > editAt) {
            r = j;
            break;
        }
    const int32_t selStart = SelStartPar == par ? OffsetInParagraph(par, SelStartLine, SelStartPos) : -1;
    const int32_t selEnd = SelEndPar == par ? OffsetInParagraph(par, SelEndLine, SelEndPos) : -1;
    const int32_t cursor = CurPar == par ? OffsetInParagraph(par, CurLine, CurPos) : -1;

    FlatText text(old[r].Chunk, old[r].Start, par->FirstLine->Attrs != nullptr, LayoutCharsRead);
    const std::vector<int32_t> noStoredEnds;
    LineBreaker breaker(*this, par, text, total, noStoredEnds);
    std::vector<LineBreaker::Line> lines;
    int32_t pos = old[r].Start;
    int last = n - 1;  // the last old line the new lines replace
    for (int k = h;;) {
        const LineBreaker::Line nl = breaker.Next(pos, r == 0 && lines.empty(), 0, 0);
        lines.push_back(nl);
        pos = nl.Start + nl.Len;
        if (pos >= total) break;
        while (k < n && old[k].Start + old[k].Len < pos) ++k;
        if (k + 1 < n && old[k].Start + old[k].Len == pos && k + 1 > lastTab) {
            last = k;
            break;
        }
    }
    TLine* lastNew = breaker.Put(old[r].Chunk, old[last].Chunk->Next, lines);
    TLine* firstNew = old[r].Chunk;
    if (selStart >= 0) LocateInParagraph(par, selStart, SelStartLine, SelStartPos);
    if (selEnd >= 0) LocateInParagraph(par, selEnd, SelEndLine, SelEndPos);
    if (cursor >= 0) LocateInParagraph(par, cursor, CurLine, CurPos);

    // y positions and heights: the new lines are measured; the others keep theirs, except a
    // line without a visible character, whose height the document side takes from the
    // writing attribute as it is now.
    int32_t top = par->FirstLine->Top;
    bool fresh = false;
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        if (l == firstNew) fresh = true;
        l->Top = top;
        if (fresh) {
            breaker.NaturalHeight(l);
            MeasureChunk(par, l);
        } else if (!HeightFromCharacters(l)) {
            MeasureChunk(par, l);
        }
        if (l == lastNew) fresh = false;
        top += l->Height;
    }
    if (compare) change = CompareLines(par, plain, oldTotalHeight);
    if (OnSpellCheckWord && CheckParagraphSpelling(par, false, firstNew, lastNew)) change = std::max(change, 1);
    return true;
}

}  // namespace richtext
