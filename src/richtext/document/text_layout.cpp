// Document-side layout: chunk heights and bases (spacing, line spacing, borders), tab widths
// and justification, the horizontal geometry of paragraphs and table cells, and the stacking
// of all chunks into one column and into pages. Characters are measured through the layout
// metrics interface, so the same code runs with real font metrics and with fixed ones.
#include <algorithm>
#include <climits>
#include <vector>

#include "richtext/document/text_stack.h"

namespace richtext {

namespace {

TRtFixedMetrics& DefaultMetrics() {
    static TRtFixedMetrics m(16, 16, 13);
    return m;
}

bool IsBlank(uint8_t c) { return c == ' '; }

// The first paragraph of the chain a paragraph is in.
const TParagraph* ChainHead(const TParagraph* p) {
    while (p->Prev) p = p->Prev;
    return p;
}

}  // namespace

void TRtRTFTextIo::MeasureParagraphChars(TParagraph* par) {
    TRtLayoutMetrics& m = LayoutMetrics ? *LayoutMetrics : DefaultMetrics();
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        if (!l->Attrs) continue;
        LayoutCharsRead += l->Len;
        for (int i = 0; i < l->Len; ++i) {
            TAttr& a = l->Attrs[i];
            uint8_t c = l->Ch(i);
            int32_t h = 0, b = 0;
            m.LineMetrics(a, h, b);
            a.Height = static_cast<uint16_t>(std::clamp<int32_t>(h, 0, 65535));
            a.Base = static_cast<int16_t>(std::clamp<int32_t>(b, -32768, 32767));
            int32_t w = (a.Style.Contains(afsHidden)) || c == 10 ? 0 : m.CharWidth(a, c == 9 ? ' ' : c);
            a.Width = static_cast<uint16_t>(std::clamp<int32_t>(w, 0, 65535));
        }
    }
}

int32_t TRtRTFTextIo::LineSpacing(TParagraph* par, int32_t& height, int32_t& base) {
    int32_t s = par->SpaceBetween;
    if (s == 0) return 0;
    int32_t old = height, now = height;
    if (par->Flags & parLineSpacingMultiple) {
        if (s < 240) par->SpaceBetween = s = 240;
        int32_t v = MulDiv(s, height, 240);
        if (v > height) now = v;
    } else if (s > 0) {
        int32_t v = MulDiv(s, Header->VertRes, 1440);
        if (v > height) now = v;
    } else {
        now = MulDiv(-s, Header->VertRes, 1440);
    }
    if (now == old) return 0;
    if (ViewOptions.Contains(rtCenterLinesVertically)) base += (now - old) / 2;
    height = now;
    return now - old;
}

// Whether a chunk's height comes from its characters alone: it has a visible character with
// a height. Measuring such a chunk reads no font metrics, so passing over it leaves the
// metrics exactly as measuring it would.
bool TRtRTFTextIo::HeightFromCharacters(const TLine* chunk) {
    if (!chunk->Attrs) return false;
    for (int i = 0; i < chunk->Len; ++i) {
        const TAttr& a = chunk->Attrs[i];
        if (!IsBlank(chunk->Ch(i)) && !a.Style.Contains(afsHidden) && a.Height > 0) return true;
    }
    return false;
}

// The height and base of a chunk before spacing and borders: its band marker, its tallest
// character, the paragraph mark's font on an empty line, or the current metrics. True when an
// empty paragraph mark was measured.
bool TRtRTFTextIo::NaturalChunkHeight(TParagraph* par, TLine* chunk, int32_t& height, int32_t& base) {
    TRtLayoutMetrics& m = LayoutMetrics ? *LayoutMetrics : DefaultMetrics();
    const int32_t vres = Header->VertRes;
    height = base = 0;
    bool result = false;
    if (par->Flags & (parBandStart | parBandEnd)) {
        height = base = MulDiv(BandMarkerHeight, vres, 1440);
    } else if (chunk->Attrs) {
        int32_t descent = 0;
        LayoutCharsRead += chunk->Len;
        for (int i = 0; i < chunk->Len; ++i) {
            const TAttr& a = chunk->Attrs[i];
            if (IsBlank(chunk->Ch(i)) || (a.Style.Contains(afsHidden))) continue;
            height = std::max<int32_t>(height, a.Height);
            descent = std::max<int32_t>(descent, int32_t(a.Height) - a.Base);
        }
        base = height - descent;
        if (chunk->Len == 0) {
            if (par->ParAttr.Size && par->ParAttr.Font < 99) {
                MeasureAttr(par->ParAttr);
                m.LineMetrics(par->ParAttr, height, base);
                result = true;
            } else if (par->Flags & parIsCell) {
                height = base = EmptyCellLineHeight < 0 ? 16 : EmptyCellLineHeight;
            }
        }
    }
    if (height <= 0) m.LineMetrics(WritingAttr, height, base);
    return result;
}

int32_t TRtRTFTextIo::SpacingAdded(TParagraph* par, TLine* chunk) {
    if (!par->SpaceBetween || (par->Flags & parHidden) || (StoredLineHeights && chunk->StoredHeight > 0)) return 0;
    int32_t height = 0, base = 0;
    NaturalChunkHeight(par, chunk, height, base);
    return std::max<int32_t>(0, LineSpacing(par, height, base));
}

bool TRtRTFTextIo::MeasureChunk(TParagraph* par, TLine* chunk) {
    if (par->Flags & parHidden) {
        chunk->Height = 0;
        return true;
    }
    const int32_t vres = Header->VertRes;
    int32_t height = 0, base = 0;
    bool result = NaturalChunkHeight(par, chunk, height, base);
    LineSpacing(par, height, base);
    if (chunk == par->FirstLine) {
        int32_t sb = MulDiv(par->SpaceBefore, vres, 1440);
        height = std::max<int32_t>(0, height + sb);
        base = std::max<int32_t>(0, base + sb);
    }
    if (!chunk->Next) height += MulDiv(par->SpaceAfter, vres, 1440);
    if ((par->Border & brdOn) && par->BorderSpace && !(chunk == par->FirstLine && !chunk->Next && chunk->Len == 0)) {
        int32_t b = MulDiv(int32_t(par->BorderSpace) * 72, Header->HorzRes, 1440);
        auto continued = [&](const TParagraph* other, uint16_t blockEndWord) {
            // a box continued from or into a neighbour with the same border has no line there
            return other && !(par->Flags & parIsCell) && !(blockEndWord & brdBlockEnd) &&
                   ((other->Border | brdBlockEnd) == (par->Border | brdBlockEnd));
        };
        if (chunk == par->FirstLine && (par->Border & (brdTop | brdBox)) && !continued(par->Prev, par->Prev ? par->Prev->Border : 0)) {
            height += b;
            base += b;
        }
        if (!chunk->Next && (par->Border & (brdBottom | brdBox)) && !continued(par->Next, par->Border)) height += b;
    }
    if (StoredLineHeights && chunk->StoredHeight > 0) {
        const TLine* prev = chunk->Prev;
        if (!prev && par->Prev) prev = LastChunk(par->Prev);
        double v = double(chunk->StoredHeight) * vres / 1440.0 + (prev ? prev->HeightCarry / 1000.0 : 0.0);
        height = static_cast<int32_t>(v);
        chunk->HeightCarry = static_cast<int16_t>(RoundEven((v - height) * 1000));
    }
    height = std::clamp<int32_t>(height, 0, 65535);
    base = std::clamp<int32_t>(base, 0, 65535);
    if (height != chunk->Height) result = true;
    chunk->Height = static_cast<uint16_t>(height);
    chunk->Base = static_cast<uint16_t>(base);
    return result;
}

int32_t TRtRTFTextIo::LeftIndentPixels(const TParagraph* par, const TLine* chunk) const {
    if (PaintMode & rtpmNoIndents) return 0;
    int32_t tw = par->IndentLeft;
    if (chunk && chunk == par->FirstLine) tw += par->IndentFirst;
    return MulDiv(tw, Header->HorzRes, 1440);
}

int32_t TRtRTFTextIo::RightIndentPixels(const TParagraph* par) const {
    if (ScreenResMode == TRtScreenResMode::rm1440) return par->IndentRight;
    return MulDiv(par->IndentRight, Header->HorzRes, 1440);
}

namespace {
// Left and right offsets (twips) of a cell's table definition; 0 when it has none. A text
// laid out to a window rather than to its page scales them with the text width, so that its
// rows keep their share of the width (a narrow row stays narrow, and does not vanish in a
// window narrower than the page).
void TableOffsets(const TRtRTFTextIo& d, const TParObjectTable* t, int32_t& left, int32_t& right) {
    left = right = 0;
    if (!t || !t->TableId) return;
    std::string n;
    int32_t data[3] = {0, 0, 0};
    if (!d.TableDefs.GetItem(n, data, t->TableId)) return;
    left = data[0];
    right = data[1];
    const int32_t page = d.Header->PageWidth() - d.Header->LeftMargin() - d.Header->RightMargin();
    const int32_t text = d.TextAreaTwips();
    if (page > 0 && text != page) {
        left = MulDiv(left, text, page);
        right = MulDiv(right, text, page);
    }
}
}  // namespace

namespace {
// The left or right end of a paragraph's text area: the cell's columns between its table
// definition's offsets, or the text area; the border space is added unless noInset.
int32_t ParagraphEdge(const TRtRTFTextIo& d, const TParagraph* par, bool right, bool noInset) {
    const int32_t hres = d.Header->HorzRes;
    const int32_t textTw = d.TextAreaTwips();
    int32_t x;
    const TParObjectTable* t = (par->Flags & parIsCell) ? TRtRTFText::FindParObjectTable(par) : nullptr;
    if (t) {
        int32_t left, right2;
        TableOffsets(d, t, left, right2);
        int32_t offset = (d.PaintMode & rtpmOutput) ? 0 : MulDiv(d.PageOffset, 1440, hres);
        int32_t column = right ? int32_t(t->CellStart) + t->CellWidth : t->CellStart;
        int32_t tw = column * (textTw - left - right2) / 255 + left + offset;
        if (!noInset && right) tw -= d.CellInset;
        if (!noInset && !right && (par->Border & brdOn)) tw += d.CellInset;
        x = std::max<int32_t>(0, d.TextLeft + MulDiv(tw, hres, 1440));
    } else {
        x = d.TextLeft + d.PageOffset + (right ? MulDiv(textTw, hres, 1440) : 0);
    }
    if (!noInset && ((par->Border & brdOn) || t) && par->BorderSpace)
        x += MulDiv(int32_t(par->BorderSpace) * 72, hres, 1440);
    return x;
}
}  // namespace

int32_t TRtRTFTextIo::TextAreaTwips() const {
    if (TextWidthTwips > 0) return TextWidthTwips;
    return Header->PageWidth() - Header->LeftMargin() - Header->RightMargin();
}

int32_t TRtRTFTextIo::ParagraphLeft(const TParagraph* par, bool noInset) const {
    if (PaintMode & rtpmNoIndents) return 0;
    return ParagraphEdge(*this, par, false, noInset);
}

int32_t TRtRTFTextIo::ParagraphRight(const TParagraph* par, bool noInset) const {
    if (PaintMode & rtpmNoIndents) return INT32_MAX;
    return ParagraphEdge(*this, par, true, noInset);
}

void TRtRTFTextIo::CellExtent(const TParagraph* par, int32_t& x, int32_t& width) const {
    const int32_t hres = Header->HorzRes;
    const int32_t textTw = TextAreaTwips();
    const TParObjectTable* t = par && (par->Flags & parIsCell) ? FindParObjectTable(par) : nullptr;
    if (!t) {
        x = LayoutToScreen(TextLeft);
        width = LayoutToScreen(MulDiv(textTw, hres, 1440));
        return;
    }
    int32_t left, right;
    TableOffsets(*this, t, left, right);
    int32_t x0 = int32_t(t->CellStart) * (textTw - left - right) / 255;
    int32_t w = (int32_t(t->CellStart) + t->CellWidth) * (textTw - left - right) / 255 - x0;
    x0 += left + MulDiv(PageOffset, 1440, hres);
    auto conv = [&](int32_t tw) {
        return ScreenResMode == TRtScreenResMode::rm1440 ? LayoutToScreen(tw) : MulDiv(tw, hres, 1440);
    };
    x = conv(x0) + LayoutToScreen(TextLeft) - LayoutToScreen(PageOffset);
    width = conv(w);
}

bool TRtRTFTextIo::WrapAroundObjects(const TParagraph* par, int32_t y, int32_t height, int32_t& leftIndent,
                                     int32_t& rightLimit) {
    leftIndent = 0;
    if (par->Flags & parIsCell) return false;
    const int32_t vres = Header->VertRes, hres = Header->HorzRes;
    const int32_t textTw = TextAreaTwips();
    bool any = false;
    for (const auto& r : TextObjects()) {
        if (r->Anchor != 1 || r->Wrap == 3 || r->Layer != CurrentLayer() || !r->InUse) continue;
        any = true;
        int32_t top = ParagraphTop(r->Paragraph) + MulDiv(r->RelY, vres, 1440);
        int32_t bottom = top + MulDiv(r->Height, vres, 1440);
        if (y + height <= top || y >= bottom) continue;
        if (r->Wrap == 1 || (r->Wrap == 0 && r->RelX < textTw / 3)) {
            int32_t need = r->Width + r->RelX - par->IndentLeft + 50;
            if (need > 0) leftIndent = std::max(leftIndent, MulDiv(need, hres, 1440));
        } else if (rightLimit > 0) {
            rightLimit = std::min(rightLimit, PageOffset + MulDiv(r->RelX - 50, hres, 1440));
        }
    }
    return any;
}

int32_t TRtRTFTextIo::ObjectIndent(const TParagraph* par, const TLine* chunk) {
    if (par->Flags & parIsCell) return 0;
    int32_t y = chunk ? chunk->Top : par->FirstLine->Top;
    int32_t h = 0;
    if (chunk) h = chunk->Height;
    else
        for (const TLine* l = par->FirstLine; l; l = l->Next) h += l->Height;
    int32_t left = 0, right = INT32_MAX;
    WrapAroundObjects(par, y, h, left, right);
    return left;
}

int32_t TRtRTFTextIo::ParagraphTop(int32_t number) const {
    SettleLayout();
    for (const TParagraph* p = Paragraphs; p; p = p->Next)
        if (p->ParNumber == number) return p->FirstLine->Top;
    return 0;
}

int32_t TRtRTFTextIo::FirstTabPosition(const TParagraph* par) const {
    int32_t best = 0;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(par->Tabs, i) && Header->TabPos[i] > 0 && (best == 0 || Header->TabPos[i] < best)) best = Header->TabPos[i];
    return best;
}

int32_t TRtRTFTextIo::FormattedHeight() const {
    SettleLayout();
    const TParagraph* p = LastParagraph();
    if (!p) return 0;
    const TLine* l = LastChunk(p);
    return l->Top + l->Height + ScreenToLayout(1);
}

uint32_t TRtRTFTextIo::ShadedColor(int colorIndex, int percent) const {
    uint32_t c = Header->Colors[colorIndex & 15];
    uint32_t r = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t v = (c >> shift) & 0xFF;
        r |= uint32_t(255 - MulDiv(percent, 255 - v, 100)) << shift;
    }
    return r;
}

int TRtRTFTextIo::FindPageStart(int page, TParagraph*& par, TLine*& chunk) const {
    SettleLayout();
    int n = 0, walked = 0;
    par = nullptr;
    chunk = nullptr;
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            bool starts = (l == p->FirstLine && (p->Flags & parPageBreak) && p != Paragraphs) || (l->Flags & linePageBreak);
            if (starts && walked > 0) ++n;
            if (n == page && (page == 0 ? walked == 0 : starts)) {
                par = p;
                chunk = l;
                return walked;
            }
            ++walked;
        }
    return walked;
}

int TRtRTFTextIo::CursorPage() const {
    SettleLayoutThrough(CurPar);
    int n = 0;
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            if ((l == p->FirstLine && (p->Flags & parPageBreak) && p != Paragraphs) || (l->Flags & linePageBreak)) ++n;
            if (l == CurLine) return n;
        }
    return n;
}

int32_t TRtRTFTextIo::NextTabStop(TParagraph* par, TLine* chunk, int index, int32_t x) {
    const int32_t hres = Header->HorzRes;
    int32_t hanging = -1;
    if (chunk == par->FirstLine && par->IndentFirst < 0) {
        int32_t li = MulDiv(par->IndentLeft, hres, 1440);
        bool tabBefore = false;
        for (int i = 0; i < index && i < chunk->Len; ++i)
            if (chunk->Ch(i) == 9) tabBefore = true;
        if (li > x && !tabBefore) hanging = li;
    }
    int best = -1;
    int32_t bestPos = INT32_MAX;
    for (int i = 0; i < 64; ++i) {
        if (!TabInSet(par->Tabs, i) || Header->TabPos[i] <= 0) continue;
        int32_t p = MulDiv(Header->TabPos[i], hres, 1440);
        if (p > x && p < bestPos) { best = i; bestPos = p; }
    }
    if (hanging >= 0 && (best < 0 || hanging < bestPos)) {
        LastTabKind = 0;
        return hanging;
    }
    if (best >= 0) {
        LastTabKind = Header->TabKind[best];
        int32_t p = bestPos;
        if (p > ParagraphRight(par, true) - RightIndentPixels(par)) return x;
        int kind = Header->TabKind[best];
        if (kind != 1 && kind != 2 && kind != 3) return p;
        // measure the text after the tab up to the next tab, line feed or end
        const char dec = Header->DecimalTabChar ? Header->DecimalTabChar : '.';
        int32_t limit = kind == 2 ? 2 * (p - x) : p - x;
        int32_t width = 0;
        bool fits = true;
        TLine* l = chunk;
        int i = index + 1;
        for (;;) {
            if (i >= l->Len) {
                l = l->Next;
                i = 0;
                if (!l) break;
                continue;
            }
            uint8_t c = l->Ch(i);
            if (c == 0 || c == 9 || c == 10) break;
            if (kind == 3 && (c == uint8_t(dec) || c == ')' || c == ']' || c == '}' || c == '>')) break;
            int32_t w = l->Attrs ? l->Attrs[i].Width : 0;
            if (width + w > limit) { fits = false; break; }
            width += w;
            ++i;
        }
        if (!fits) return x + PageOffset;
        return kind == 2 ? p - width / 2 : p - width;
    }
    int32_t d = MulDiv(Header->DefaultTabstop(), hres, 1440);
    if (d <= 0) return 0;
    return x + d - ((x + d) % d);
}

void TRtRTFTextIo::ComputeTabsAndJustify(TParagraph* par) {
    if (!par->FirstLine || !par->FirstLine->Attrs) return;
    const int32_t left = ParagraphLeft(par, false), right = ParagraphRight(par, false), rightIndent = RightIndentPixels(par);
    const bool aligned = par->Alignment == uint8_t(TParAlign::paralCenter) || par->Alignment == uint8_t(TParAlign::paralRight);
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        const int32_t numbering = NumberingIndent(par, l), indent = LeftIndentPixels(par, l), objects = ObjectIndent(par, l);
        int32_t x = 0, n = 0, running = 0, h = 0, count = 0, stretch = 0;
        for (int i = 0; i < l->Len; ++i) {
            uint8_t c = l->Ch(i);
            if (c == 0) break;
            TAttr& a = l->Attrs[i];
            if (c == 9) {
                if (!aligned) {
                    int32_t shift = numbering + indent + objects;
                    int32_t stop = NextTabStop(par, l, i, x + shift);
                    a.Width = static_cast<uint16_t>(std::clamp<int32_t>(stop - x - shift, 0, 65535));
                    h = 0;
                    count = 0;
                    stretch = i + 1;
                }
                ++count;
                running = h;
            } else if (c == 10) {
                a.Width = 0;
                count = h = stretch = 0;
            } else if (c == ' ') {
                ++n;
                running += a.Width;
            } else {
                count = n;
                h = running;
            }
            x += a.Width;
        }
        l->JustFirst = l->JustWidth = l->JustExtra = 0;
        bool justifyThis = l->Next || (par->Flags & parJustifyLastLine);
        if (justifyThis && count > 1 && par->Alignment == uint8_t(TParAlign::paralBlock)) {
            int32_t free = std::max<int32_t>(0, h + (right - rightIndent - left - numbering - indent - objects) - x);
            l->JustFirst = static_cast<uint16_t>(stretch);
            l->JustWidth = static_cast<uint16_t>(std::min<int32_t>(free / count, 65535));
            l->JustExtra = static_cast<uint16_t>(free % count);
        }
    }
}

// Header and footer heights of the first, odd and even pages.
void TRtRTFTextIo::TStackState::MeasureHeaderFooters() {
    for (int kind = 0; kind < 2; ++kind) {
        TRtSpecialTextProperty* all = Io.FindHeaderFooterExact(0, kind == 0 ? 1 : 0);
        TRtSpecialTextProperty* t[3] = {all, all, all};
        const int ranges[3] = {3, 1, 2};
        for (int k = 0; k < 3; ++k) {
            bool allow = k == 0 ? Io.PrintHeaderFooter != TRtPrintHeaderFooter::rtrNotOnFirstPage
                                : Io.PrintHeaderFooter != TRtPrintHeaderFooter::rtrOnlyOnFirstPage;
            if (!allow) { t[k] = nullptr; continue; }
            if (TRtSpecialTextProperty* s = Io.FindHeaderFooterExact(ranges[k], kind == 0 ? 1 : 0)) t[k] = s;
        }
        for (int k = 0; k < 3; ++k) {
            TRtSpecialTextProperty* s = t[k];
            int32_t height = 0;
            if (s && !s->IsEmpty()) {
                for (TParagraph* p = s->Paragraphs; p; p = p->Next) {
                    Io.MeasureParagraphChars(p);
                    for (TLine* l = p->FirstLine; l; l = l->Next) Io.MeasureChunk(p, l);
                }
                s->UpdateHeight();
                int32_t margin = kind == 0 ? H.MarginHeader() : H.MarginFooter();
                int32_t page = kind == 0 ? H.TopMargin() : H.BottomMargin();
                height = V(margin) + s->Height;
                if (H.PrintHeaderFooterInPageMargins) height = std::max<int32_t>(0, height - V(page));
            } else {
                s = nullptr;
            }
            if (kind == 0) { Pairs[k].Head = s; Pairs[k].HeadH = height; }
            else { Pairs[k].Foot = s; Pairs[k].FootH = height; }
        }
    }
}

// Stacks one paragraph's chunks below the text so far, starting pages where they overflow.
void TRtRTFTextIo::TStackState::Stack(TParagraph* p) {
    if ((p->Flags & parPageBreak) && p->Prev && p != From) NewPage(Y);
    // repair table cells; a paragraph that stops being a cell loses the space after that
    // evened out its row, as every cell does before its row is evened out again
    const uint32_t cellFlags = p->Flags & (parCellHasLeft | parCellHasRight | parIsCell);
    if ((p->Flags & parCellHasRight) && (!p->Next || !(p->Next->Flags & parCellHasLeft))) p->Flags &= ~(parCellHasRight | parIsCell);
    if ((p->Flags & parCellHasLeft) && (!p->Prev || !(p->Prev->Flags & parCellHasRight))) p->Flags &= ~parCellHasLeft;
    if ((p->Flags & (parCellHasLeft | parCellHasRight)) && !(p->Flags & parIsCell)) p->Flags &= ~(parCellHasLeft | parCellHasRight);
    if ((p->Flags & parIsCell) && !(p->Flags & (parCellHasLeft | parCellHasRight))) p->Flags &= ~parIsCell;
    const bool cell = p->Flags & parIsCell;
    const bool repaired = (p->Flags & (parCellHasLeft | parCellHasRight | parIsCell)) != cellFlags;
    if (cell || repaired) p->SpaceAfter = 0;
    if (cell && !(p->Flags & parCellHasLeft)) {
        RowFirst = p;
        RowStart = Y;
        RowHeight = 0;
        RowCells.clear();
    }
    // A paragraph whose lines keep their measured heights (see OnlyParagraphChanged); of the
    // changed paragraph's neighbours, all lines but the one next to it, whose border may join
    // the changed paragraph's (a line's border depends on its paragraph's neighbours only at
    // the paragraph's first and last line).
    const bool keepHeights = (KeepAll || (Only && (p != Only || Io.OnlyParagraphMeasured))) && !cell && !repaired &&
                             !(p->Flags & (parChanged | parHidden | parBandStart | parBandEnd));
    const TLine* bordering = nullptr;
    if (!KeepAll && Only && p == Only->Prev) bordering = LastChunk(p);
    if (!KeepAll && Only && p == Only->Next) bordering = p->FirstLine;
    if (p->Flags & parChanged) Io.MeasureParagraphChars(p);
    int32_t top = Y;
    for (TLine* l = p->FirstLine; l; l = l->Next) {
        l->Top = top;
        l->GapAbove = l->GapBelow = 0;
        if (!Io.KeepPageMarks) l->Flags &= ~linePageBreak;
        if (!keepHeights || l == bordering || !HeightFromCharacters(l)) Io.MeasureChunk(p, l);
        if (PlaceObjects)
            for (int i = 0; i < l->Len; ++i)
                if (l->Attrs && (l->Attrs[i].Style.Contains(afsIsObject)))
                    if (TTextObj* r = Io.FindTextObject(l->Attrs[i].ObjectId)) {
                        r->Y = l->Top + (l == p->FirstLine ? V(p->SpaceBefore) : 0);
                        r->Layer = static_cast<uint8_t>(Layer);
                        r->InUse = true;
                    }
        // Space that line spacing adds may reach into the bottom margin.
        if (!cell && l->Top > PageTop && l->Top + l->Height - PageTop > Avail &&
            l->Top + l->Height - Io.SpacingAdded(p, l) - PageTop > Avail) {
            TLine* at = l;
            if ((p->Flags & parKeep) && p->FirstLine != l && p->FirstLine->Top > PageTop &&
                !(p->FirstLine->Flags & linePageBreak))
                at = p->FirstLine;
            if (!Io.KeepPageMarks) at->Flags |= linePageBreak;
            NewPage(at->Top);
        }
        top += l->Height;
    }
    Y = top;
    if (cell) {
        int32_t content = Y - RowStart;
        RowCells.emplace_back(p, content);
        RowHeight = std::max(RowHeight, content);
        if (p->Flags & parCellHasRight) {
            Y = RowStart;  // the next cell starts at the same height
        } else {
            if (RowFirst && RowStart + RowHeight - PageTop > Avail && RowStart > PageTop) {
                if (!Io.KeepPageMarks) RowFirst->FirstLine->Flags |= linePageBreak;
                NewPage(RowStart);
            }
            // every cell of the row ends at the row's bottom
            for (auto& [c, h2] : RowCells) {
                c->SpaceAfter = static_cast<int16_t>(std::clamp<int32_t>(MulDiv(std::max<int32_t>(0, RowHeight - h2), 1440, Vres), 0, 32767));
                Io.MeasureChunk(c, LastChunk(c));
            }
            Y = RowStart + RowHeight;
            RowCells.clear();
            RowFirst = nullptr;
        }
    }
    p->Flags &= ~parChanged;
}

int32_t TRtRTFTextIo::Reformat(TParagraph* from) {
    if (LayoutLock) return 0;
    // After a key that changed one paragraph's height, the text above it stays as it was.
    int32_t restacked = 0;
    if (!from && OnlyParagraphChanged && RestackAfterKey(OnlyParagraphChanged, restacked)) return restacked;
    // A pass from a paragraph continues from where the text above it stands: what a key left
    // for later is stacked first (or, where freeing paragraphs lost it, the body is stacked
    // whole). A whole pass stacks everything anew.
    if (from && tailBroken_ && ChainHead(from) == Paragraphs) from = nullptr;
    if (from) SettleLayout();
    else tailBroken_ = false;
    DropTail();
    stackedBottomKnown_ = false;
    TStackState s(*this);
    // 1. header and footer heights of the first, odd and even pages
    if (PrintHeaderFooter != TRtPrintHeaderFooter::rtrNever && s.Layer == 0 && !from) s.MeasureHeaderFooters();
    // 2. half the page gap; the first paragraph starts no page
    const int32_t halfGap = (LayoutFlags & (rtlfPages | rtlfShadedDesk)) ? s.V(Header->PageGap) / 2 : 0;
    const bool whole = from == nullptr;
    if (!from) {
        from = Paragraphs;
        if (from) from->Flags &= ~parPageBreak;
    }
    if (!from) return 0;
    s.From = from;
    // 3. first pass
    s.Avail = s.Available(0);
    s.Y = from->Prev ? LastChunk(from->Prev)->Top + LastChunk(from->Prev)->Height : 0;
    if (from->Prev) {
        // a partial layout continues the page of the paragraph before
        for (TParagraph* p = from->Prev; p; p = p->Prev) {
            for (TLine* l = LastChunk(p); l; l = l->Prev)
                if (l->Flags & linePageBreak) { s.PageTop = l->Top; p = nullptr; break; }
            if (!p) break;
        }
    }
    s.Only = whole && !StoredLineHeights ? OnlyParagraphChanged : nullptr;
    for (TParagraph* p = from; p; p = p->Next) s.Stack(p);
    if (!whole || FirstPassOnly) return s.Y;
    // 4. second pass: page numbers, page gaps and paragraph numbers
    const bool body = s.Layer == 0;
    const int32_t gap = ((LayoutFlags & rtlfPageGap) || !body) ? s.V(Header->PageGap) : 0;
    std::vector<std::pair<TParagraph*, TLine*>> chunks;
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) chunks.emplace_back(p, l);
    auto startsPage = [&](size_t i) {
        TParagraph* p = chunks[i].first;
        TLine* l = chunks[i].second;
        if (i == 0) return false;
        if (l == p->FirstLine && (p->Flags & parPageBreak)) {
            if (!body) { p->Flags &= ~parPageBreak; return false; }
            return true;
        }
        return (l->Flags & linePageBreak) != 0;
    };
    int n = 0;
    int32_t g = 0, pageChunksHeight = 0;
    int32_t pageAvail = s.Available(0);
    if (LayoutFlags && (LayoutFlags & rtlfPages) && body && !chunks.empty()) {
        chunks[0].second->GapAbove = static_cast<uint16_t>(std::clamp<int32_t>(halfGap + s.V(s.PageTopMargin) + s.Pairs[0].HeadH, 0, 65535));
        g += chunks[0].second->GapAbove;
    }
    // The cells of a row stand side by side: a page's lines are those of paragraphs that are
    // no continuation cells, and a row's first cell ends the page the row ends.
    auto continuation = [&](size_t i) { return (chunks[i].first->Flags & parCellHasLeft) != 0; };
    std::vector<size_t> nextMain(chunks.size() + 1, chunks.size());
    for (size_t i = chunks.size(); i-- > 0;) nextMain[i] = continuation(i) ? nextMain[i + 1] : i;
    int32_t rowBelow = 0;  // a page end's gap after a row, added below the row's last cell
    int32_t par = -1;
    TParagraph* last = nullptr;
    for (size_t i = 0; i < chunks.size(); ++i) {
        auto [p, l] = chunks[i];
        if (p != last) { p->ParNumber = ++par; last = p; }
        if (startsPage(i)) {
            ++n;
            pageAvail = s.Available(n);
            pageChunksHeight = 0;
            if ((LayoutFlags & rtlfPages) && body) {
                l->GapAbove = static_cast<uint16_t>(std::clamp<int32_t>(halfGap + s.V(s.PageTopMargin) + s.PairOf(n).HeadH, 0, 65535));
                g += l->GapAbove;
            }
        }
        l->PageNumber = static_cast<uint16_t>(n);
        l->Top += g;
        if (!continuation(i)) pageChunksHeight += l->Height;
        // the last chunk of a page (continuation cells end with the row's first cell)
        const size_t next = nextMain[i + 1];
        const bool endsPage = next == chunks.size() || startsPage(next);
        if (endsPage && LayoutFlags && !continuation(i)) {
            int32_t below = 0;
            if (LayoutFlags & rtlfShadedDesk)
                below = s.V(s.PageBottomMargin) + pageAvail + halfGap + s.PairOf(n).FootH - pageChunksHeight;
            else if (LayoutFlags & rtlfPageGap)
                below = gap;
            l->GapBelow = static_cast<uint16_t>(std::clamp<int32_t>(below, 0, 65535));
            for (TParagraph* c = p; (c->Flags & parCellHasRight) && c->Next; ) {
                c = c->Next;
                LastChunk(c)->GapBelow = l->GapBelow;
            }
            if (p->Flags & parCellHasRight)
                rowBelow = l->GapBelow;  // the row's other cells stand beside this one
            else
                g += l->GapBelow;
        }
        if (rowBelow && continuation(i) && !(p->Flags & parCellHasRight) && l == LastChunk(p)) {
            g += rowBelow;
            rowBelow = 0;
        }
    }
    layoutPageCount_ = n + 1;
    if (chunks.empty()) return 0;
    TLine* endChunk = chunks.back().second;
    const int32_t bottom = endChunk->Top + endChunk->Height + endChunk->GapAbove + endChunk->GapBelow;
    if (body) {
        stackedBottom_ = bottom;
        stackedBottomKnown_ = true;
    }
    return bottom;
}

}  // namespace richtext
