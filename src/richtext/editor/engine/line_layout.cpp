// Line layout of the paint engine: measuring characters with the font metrics, breaking a
// paragraph into display lines (word wrap, tabs, justification), and the reformatting passes
// after edits, zoom and width changes. The stacking of lines into pages is the document
// side's (TRtRTFTextIo::Reformat).
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {

bool HiddenByDisplay(const TRtRTFTextPaint& e, const TAttr& a) {
    const WrtStyle s = a.Style;
    if (s.Contains(afsIsInsertpoint) && e.InsertPointAttr.Hidden()) return true;
    if (s.Contains(afsAutomatic) && e.AutomaticTextAttr.Hidden()) return true;
    if (s.Contains(afsHyperLink) && e.HyperlinkTextAttr.Hidden()) return true;
    if (s.Contains(afsProtected) && e.ProtectedTextAttr.Hidden()) return true;
    if (s.Contains(afsBookmark) && e.BookmarkTextAttr.Hidden()) return true;
    if (s.Contains(afsHidden) && e.HiddenTextAttr.Hidden() && !e.ViewOptions.Contains(rtShowInvisibleText)) return true;
    return false;
}

uint16_t Clamp16(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 65535)); }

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
}  // namespace

// ---------------- measuring ----------------

void TRtRTFTextPaint::MeasureObjectChar(TParagraph* par, TLine* line, int index, TAttr& a, bool header) {
    TTextObj* r = FindTextObject(a.ObjectId);
    if (!r) {
        a.Width = 0;
        a.Height = Clamp16(current_->Height);
        a.Base = static_cast<int16_t>(current_->Base);
        return;
    }
    r->Placed = true;
    r->Layer = static_cast<uint8_t>(CurrentLayer());
    int32_t w = Conv(r->Width, true), h = Conv(r->Height, false), b = h;
    if (auto* field = dynamic_cast<TRtObjectField*>(r->Object)) {
        field->Engine = this;
        field->Par = par;
        field->Chunk = line;
        field->ParNumber = par->ParNumber;
        (void)index;
        const std::string text = field->GetFieldText(!header);
        const int32_t nw = field->GetNaturalWidth();
        const int32_t nh = field->BoundsHeight, nb = field->BoundsBase;
        w = nw >= 0 ? Conv(nw, true) : (canvas_ ? canvas_->TextWidth(text) : 0);
        if (nh >= 0) {
            h = Conv(nh, false);
            b = nb >= 0 ? Conv(nb, false) : h;
        } else {
            h = current_->Height;
            b = current_->Base;
        }
        par->Flags |= parHasFields;
        field->Par = nullptr;
        field->Chunk = nullptr;
    } else if (auto* o = dynamic_cast<TRtObject*>(r->Object)) {
        o->Engine = this;
        if (o->ParentFont() && canvas_) {
            // the object shows the font of the text around it, also after that font changed;
            // it is told only when the font is another one
            SelectAttrFont(&a, par);
            fw::TFont font(o->Font);
            font.Assign(canvas_->Font());
            if (!font.SameFace(o->Font) || font.Color() != o->Font.Color()) o->Font.Assign(canvas_->Font());
        }
        if (o->ParentColor()) o->SetColor(static_cast<int32_t>(BackgroundColor()));
        if (o->ParentFont() || o->ParentColor()) o->Font.SetPixelsPerInch(ScreenPixelsPerInch);
        r->PixelWidth = w;
        r->PixelHeight = h;
    }
    a.Width = Clamp16(w);
    a.Height = Clamp16(h);
    a.Base = static_cast<int16_t>(std::clamp<int32_t>(b, -32768, 32767));
}

void TRtRTFTextPaint::MeasureParagraph(TParagraph* par) {
    LayoutMoved();
    if (measuring_ || LayoutLock || !canvas_) return;
    if (PaintMode & rtpmSuspended) return;
    if (!par) {
        MeasureAttr(WritingAttr);
        return;
    }
    if (par->Flags & parHidden) return;
    measuring_ = true;
    par->Flags &= ~parHasFields;
    const bool header = specialText_;
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        int32_t height = 0, base = 0;
        if (l->Attrs) {
            const TAttr* runStart = nullptr;
            for (int i = 0; i < l->Len; ++i) {
                TAttr& a = l->Attrs[i];
                const uint8_t c = l->Ch(i);
                if (a.Size == 0) a.Size = 10;
                const WrtStyle dbcs{afsDBCSOne, afsDBCSTwo};
                if (!runStart || runStart->Font != a.Font || runStart->Size != a.Size ||
                    (runStart->Style - dbcs) != (a.Style - dbcs)) {
                    a.Style -= dbcs;
                    MeasureAttr(a);
                    runStart = &a;
                }
                if (c == 0) break;
                if (DBCSEnabled && a.Style.Contains(afsDBCSTwo) && i > 0 && l->Attrs[i - 1].Style.Contains(afsDBCSOne)) {
                    // the trail byte of the pair measured at its lead byte
                    height = std::max<int32_t>(height, a.Height);
                    base = std::max<int32_t>(base, a.Base);
                    continue;
                }
                a.Style -= WrtStyle{afsDBCSOne, afsDBCSTwo};
                if (DBCSEnabled && i + 1 < l->Len && l->Ch(i + 1) != 0 && !a.Style.Contains(afsIsObject) &&
                    IsDBCSLeadByte(c)) {
                    TAttr& t = l->Attrs[i + 1];
                    a.Style.Include(afsDBCSOne);
                    t.Style.Exclude(afsDBCSOne);
                    t.Style.Include(afsDBCSTwo);
                    int32_t w = current_->Widths[c] + current_->Widths[l->Ch(i + 1)];
                    if (DBCSCalcCharWidth) {
                        const char pair[2] = {static_cast<char>(c), l->Chars[i + 1]};
                        w = canvas_->TextWidth(std::string(pair, 2));
                    }
                    a.Width = Clamp16(std::max(1, w - 1));
                    t.Width = 1;
                    a.Height = t.Height = Clamp16(current_->Height ? current_->Height : 1);
                    a.Base = t.Base = static_cast<int16_t>(current_->Base ? current_->Base : 1);
                    height = std::max<int32_t>(height, a.Height);
                    base = std::max<int32_t>(base, a.Base);
                    continue;
                }
                if (HiddenByDisplay(*this, a)) {
                    a.Width = a.Height = 0;
                    a.Base = 0;
                } else if (a.Style.Contains(afsIsObject) && c == 1) {
                    MeasureObjectChar(par, l, i, a, header);
                } else {
                    int32_t w = current_->Widths[c];
                    a.Width = Clamp16(w == 0 ? 1 : w);
                    a.Height = Clamp16(current_->Height ? current_->Height : 1);
                    a.Base = static_cast<int16_t>(current_->Base ? current_->Base : 1);
                }
                height = std::max<int32_t>(height, a.Height);
                base = std::max<int32_t>(base, a.Base);
            }
        } else {
            MeasureAttr(WritingAttr);
        }
        if (l->Len > 0 || !l->Attrs || l != par->FirstLine || l->Next || !par->Prev) {
            height = std::max(height, current_->Height);
            base = std::max(base, current_->Base);
        }
        l->Height = Clamp16(height);
        l->Base = Clamp16(base);
        MeasureChunk(par, l);
    }
    par->Flags |= parChanged;
    measuring_ = false;
}

// ---------------- word wrap ----------------

int32_t TRtRTFTextPaint::NumberingIndent(TParagraph* par, TLine* line) {
    if (!par || (par->NumberStyle == 0 && par->NumberLevel == 0)) return 0;
    if (!line || line != par->FirstLine) return 0;
    if (line->Len == 0 && !(ShowEmptyNumber && line == CurLine)) return 0;
    const std::string text = GetNumberingText(par);
    const TRtNumberStyleRec* style = CurrentNumberStyle;
    if (!style) return 0;
    int32_t indent = Conv(style->Indent, true);
    if (par->IndentFirst < 0 && -par->IndentFirst > style->Indent) indent = Conv(-par->IndentFirst, true);
    if (line->Attrs && canvas_) {
        TAttr a = line->Len > 0 ? line->Attrs[0] : par->ParAttr;
        SelectAttrFont(&a, par);
        const std::string shown = style->Style == TRtNumberStyle::rt_bullet ? style->Before() + "A" + style->After() : text;
        indent = std::max(indent, canvas_->TextWidth(shown));
    }
    return indent;
}

bool TRtRTFTextPaint::IsDBCSLeadByte(uint8_t byte) const {
    const auto cs = static_cast<fw::TFontCharset>(current_->Charset);
    if (DBCSOnlyNotANSIChar && cs == fw::ANSI_CHARSET) return false;
    return fw::IsDBCSLeadByteOf(cs, byte);
}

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

int TRtRTFTextPaint::WrapParagraph(TParagraph* par, bool compare) {
    LayoutMoved();
    par->Flags &= ~parChanged;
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
    // Old lines, for the comparison and the page marks.
    struct OldLine {
        int32_t Start, Len, Height, JustWidth;
        uint16_t Page, GapAbove, GapBelow;
        bool PageMark;
        uint32_t Shown;
    };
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
    auto offsetOf = [&](const TLine* line, int pos) {
        int32_t o = 0;
        for (TLine* l = par->FirstLine; l; l = l->Next) {
            if (l == line) return o + pos;
            o += l->Len;
        }
        return -1;
    };
    const int32_t selStart = SelStartPar == par ? offsetOf(SelStartLine, SelStartPos) : -1;
    const int32_t selEnd = SelEndPar == par ? offsetOf(SelEndLine, SelEndPos) : -1;
    const int32_t cursor = CurPar == par ? offsetOf(CurLine, CurPos) : -1;
    bool anyPartly = false;
    for (TLine* l = par->FirstLine; l; l = l->Next) anyPartly |= (l->Flags & linePartlySelected) != 0;

    // The paragraph's characters in one piece, with where each came from (tab look-ahead).
    std::vector<char> chars(static_cast<size_t>(total));
    std::vector<TAttr> attrs;
    const bool hasAttrs = par->FirstLine->Attrs != nullptr;
    if (hasAttrs) attrs.resize(static_cast<size_t>(total));
    std::vector<std::pair<TLine*, int>> source(static_cast<size_t>(total));
    {
        int32_t o = 0;
        for (TLine* l = par->FirstLine; l; l = l->Next) {
            if (l->Len) std::memcpy(chars.data() + o, l->Chars, static_cast<size_t>(l->Len));
            if (hasAttrs && l->Attrs && l->Len) std::memcpy(attrs.data() + o, l->Attrs, sizeof(TAttr) * l->Len);
            for (int i = 0; i < l->Len; ++i) source[static_cast<size_t>(o + i)] = {l, i};
            o += l->Len;
        }
    }
    if (!hasAttrs) MeasureAttr(WritingAttr);
    const TRtFontMetrics& metrics = *current_;
    const bool keepLines = KeepLineBreaks || (par->Flags & parPreformatted);
    const auto align = static_cast<TParAlign>(par->Alignment);
    const bool tabsAlign = align == TParAlign::paralLeft || align == TParAlign::paralBlock;
    const int32_t right = ParagraphRight(par, false) - RightIndentPixels(par);
    const bool objects = !TextObjects().empty();

    struct NewLine {
        int32_t Start, Len;
        uint16_t JustFirst, JustWidth, JustExtra;
        int32_t StartX;
    };
    std::vector<NewLine> lines;
    int32_t pos = 0, y = par->FirstLine->Top;
    size_t stored = 0;
    while (pos < total || lines.empty()) {
        const bool first = lines.empty();
        const int32_t numbering = first ? NumberingIndent(par, par->FirstLine) : 0;
        const int32_t startX = numbering + LeftIndentPixels(par, first ? par->FirstLine.get() : nullptr) + ParagraphLeft(par, false);
        int32_t avail = right - startX;
        if (avail < 1) avail = 16;
        int32_t narrowing = 0, objLeft = 0;
        if (objects) {
            int32_t objRight = INT32_MAX;
            WrapAroundObjects(par, y, current_->Height, objLeft, objRight);
            narrowing = objLeft + (objRight > 0 && objRight < right ? right - objRight : 0);
        }
        const int32_t limit = keepLines ? std::min(total, storedEnds[std::min(stored, storedEnds.size() - 1)]) : total;
        int32_t used = 0, blanks = 0, trailing = 0, blankWidth = 0, stretch = pos;
        // state at the last break opportunity
        int32_t brk = -1, brkUsed = 0, brkBlanks = 0, brkTrailing = 0, brkBlankWidth = 0, brkStretch = pos;
        bool brkIsTab = false;
        int32_t end = pos;  // exclusive
        bool lineFeed = false, overflow = false;
        for (int32_t i = pos; i < limit; ++i) {
            const uint8_t c = static_cast<uint8_t>(chars[static_cast<size_t>(i)]);
            if (c == 0) { end = i; break; }
            int32_t w = hasAttrs ? attrs[static_cast<size_t>(i)].Width : metrics.Widths[c == 9 ? 32 : c];
            if (hasAttrs && attrs[static_cast<size_t>(i)].Style.Contains(afsHidden) && HiddenByDisplay(*this, attrs[static_cast<size_t>(i)])) w = 0;
            if (c == 9 && tabsAlign && hasAttrs) {
                const int32_t xrel = numbering + LeftIndentPixels(par, first ? par->FirstLine.get() : nullptr) + objLeft + used;
                auto [srcLine, srcIndex] = source[static_cast<size_t>(i)];
                const int32_t stop = NextTabStop(par, srcLine, srcIndex, xrel);
                w = std::max<int32_t>(0, stop - xrel);
                attrs[static_cast<size_t>(i)].Width = Clamp16(w);
            }
            const bool blank = c == ' ' || (c == 9 && !tabsAlign);
            const bool breaksAtBlank = !(DBCSEnabled && DBCSNoWordWrapAtSpace);
            if (!keepLines && used + w >= avail - narrowing && ((c != ' ' && c != 9) || !breaksAtBlank) && i > pos) {
                overflow = true;
                end = i;
                // a double-byte character stays whole: the line ends before its lead byte
                if (hasAttrs && attrs[static_cast<size_t>(i)].Style.Contains(afsDBCSTwo) && i - 1 > pos) end = i - 1;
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
        if (hasAttrs && end < total && end > pos && attrs[static_cast<size_t>(end)].Style.Contains(afsDBCSTwo) &&
            attrs[static_cast<size_t>(end - 1)].Style.Contains(afsDBCSOne))
            ++end;
        if (keepLines && end < limit && !overflow && !lineFeed) end = limit;
        // Justification: the blanks after the last tab that are not trailing share the free width.
        NewLine nl{pos, end - pos, 0, 0, 0, startX};
        const bool last = end >= total;
        if (align == TParAlign::paralBlock && (!last || (par->Flags & parJustifyLastLine)) && lineBlanks > lineTrailing &&
            !lineFeed) {
            const int32_t extra = std::max<int32_t>(0, lineBlankWidth + avail - narrowing - lineUsed);
            const int32_t stretchable = lineBlanks - lineTrailing;
            nl.JustFirst = Clamp16(lineStretch - pos);
            nl.JustWidth = Clamp16(extra / stretchable);
            nl.JustExtra = Clamp16(extra % stretchable);
        }
        lines.push_back(nl);
        y += current_->Height;
        pos = end;
        if (keepLines && pos >= limit) ++stored;
        if (pos >= total) break;
    }

    // Put the new lines into the paragraph's chunks: reuse the existing ones, add or drop the rest.
    TLine* chunk = par->FirstLine;
    TLine* prev = nullptr;
    for (const NewLine& nl : lines) {
        if (!chunk) {
            TLine* at = prev;
            InsertLineAfter(at, nl.Len);
            chunk = at;
        }
        const int cap = ChunkCapacityFor(nl.Len);
        if (chunk->Capacity < nl.Len + 1 || !chunk->Chars || (hasAttrs && !chunk->Attrs)) {
            // chars and attributes always have the same capacity
            AllocLineChars(chunk, cap);
            if (hasAttrs) AllocLineAttrs(chunk, cap);
        }
        if (nl.Len) std::memcpy(chunk->Chars, chars.data() + nl.Start, static_cast<size_t>(nl.Len));
        chunk->Chars[nl.Len] = 0;
        if (hasAttrs && nl.Len) std::memcpy(chunk->Attrs, attrs.data() + nl.Start, sizeof(TAttr) * static_cast<size_t>(nl.Len));
        chunk->Len = static_cast<uint16_t>(nl.Len);
        chunk->JustFirst = nl.JustFirst;
        chunk->JustWidth = nl.JustWidth;
        chunk->JustExtra = nl.JustExtra;
        chunk->Flags &= ~(lineChanged | linePageBreak | lineHasObject | linePartlySelected | lineWhollySelected);
        if (hasAttrs) {
            int32_t x = nl.StartX;
            for (int i = 0; i < nl.Len; ++i) {
                const TAttr& a = chunk->Attrs[i];
                if (a.Style.Contains(afsIsObject) && chunk->Ch(i) == 1) {
                    if (TTextObj* r = FindTextObject(a.ObjectId)) r->X = x;
                    chunk->Flags |= lineHasObject;
                }
                x += a.Width;
            }
        }
        chunk->Shown = ShownHash(chunk);
        prev = chunk;
        chunk = chunk->Next;
    }
    while (prev->Next) DeleteLine(par, prev->Next);

    // Selection marks, the selection ends and the cursor find their new lines.
    auto locate = [&](int32_t offset, TLine*& line, int& p) {
        int32_t o = 0;
        for (TLine* l = par->FirstLine; l; l = l->Next) {
            // (an offset past the paragraph's new end lands at the end of its last line)
            if (offset < o + l->Len || !l->Next) {
                line = l;
                p = std::clamp(offset - o, 0, int(l->Len));
                return;
            }
            o += l->Len;
        }
    };
    if (selStart >= 0) locate(selStart, SelStartLine, SelStartPos);
    if (selEnd >= 0) locate(selEnd, SelEndLine, SelEndPos);
    if (cursor >= 0) locate(cursor, CurLine, CurPos);
    if (anyPartly && selStart < 0 && selEnd < 0)
        for (TLine* l = par->FirstLine; l; l = l->Next) l->Flags |= linePartlySelected;

    // y positions and the document side's heights
    {
        int32_t top = par->FirstLine->Top;
        for (TLine* l = par->FirstLine; l; l = l->Next) {
            l->Top = top;
            int32_t h = 0, b = 0;
            if (l->Attrs)
                for (int i = 0; i < l->Len; ++i) {
                    h = std::max<int32_t>(h, l->Attrs[i].Height);
                    b = std::max<int32_t>(b, l->Attrs[i].Base);
                }
            l->Height = Clamp16(std::max(h, current_->Height));
            l->Base = Clamp16(std::max(b, current_->Base));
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

    int change = 0;
    if (compare) {
        int32_t newTotal = 0;
        for (TLine* l = par->FirstLine; l; l = l->Next) newTotal += l->Height;
        size_t k = 0;
        if (newTotal == oldTotalHeight && !old.empty() && old[0].Height == par->FirstLine->Height) {
            for (TLine* l = par->FirstLine; l && k < old.size(); l = l->Next, ++k) {
                if (l->Height != old[k].Height) { change = 2; break; }
                const NewLine& nl = lines[k];
                // the old line's characters and widths are those it showed when last wrapped:
                // an edit in place (a replaced character, a changed width) changes the line
                if (nl.Start != old[k].Start || nl.Len != old[k].Len || l->JustWidth != old[k].JustWidth ||
                    l->Shown != old[k].Shown) {
                    l->Flags |= lineChanged;
                    change = std::max(change, 1);
                }
                l->PageNumber = old[k].Page;
                l->GapAbove = old[k].GapAbove;
                l->GapBelow = old[k].GapBelow;
            }
            if (change == 0 && lines.size() != old.size()) change = 3;
        } else {
            change = 3;
        }
    }
    if (OnSpellCheckWord && CheckParagraphSpelling(par, false)) change = std::max(change, 1);
    if (OnParagraphChanged) OnParagraphChanged(this, par);
    return change;
}

int32_t TRtRTFTextPaint::LineTextWidth(const TLine* line) {
    int32_t w = 0, held = 0;
    if (!line->Attrs) {
        MeasureAttr(WritingAttr);
        for (int i = 0; i < line->Len; ++i) {
            const uint8_t c = line->Ch(i);
            if (c == ' ' || c == 9) held += current_->Widths[32];
            else if (c == 10) held = 0;
            else { w += held + current_->Widths[c]; held = 0; }
        }
        return w;
    }
    for (int i = 0; i < line->Len; ++i) {
        const uint8_t c = line->Ch(i);
        const TAttr& a = line->Attrs[i];
        if (a.Style.Contains(afsHidden)) continue;
        if (c == ' ' || c == 9) held += a.Width;
        else if (c == 10) held = 0;
        else { w += held + a.Width; held = 0; }
    }
    return w;
}

void TRtRTFTextPaint::MeasureFields(TParagraph* par, TLine* line) {
    if (!par || !(par->Flags & parHasFields)) return;
    for (TLine* l = par->FirstLine; l; l = l->Next) {
        if (line && l != line) continue;
        if (!l->Attrs) continue;
        for (int i = 0; i < l->Len; ++i) {
            TAttr& a = l->Attrs[i];
            if (!a.Style.Contains(afsIsObject) || l->Ch(i) != 1) continue;
            TTextObj* r = FindTextObject(a.ObjectId);
            if (!r || !dynamic_cast<TRtObjectField*>(r->Object)) continue;
            MeasureAttr(a);
            SelectAttrFont(&a, par);
            MeasureObjectChar(par, l, i, a, true);
        }
    }
    ComputeTabsAndJustify(par);
}

// ---------------- reformatting ----------------

bool TRtRTFTextPaint::PrepareLayout() {
    const bool suspended = PaintMode & rtpmSuspended;
    if (!suspended) MeasureAttr(WritingAttr);
    if (!CurPar) {
        CurPar = Paragraphs;
        CurLine = CurPar ? CurPar->FirstLine.get() : nullptr;
        CurPos = 0;
    }
    if (layoutRunning_ || suspended) return false;
    if (WordWrap && !(PaintMode & rtpmKeepHorzScroll)) HorzScroll = 0;
    UpdatePageArea(0);  // under the layout lock only the width
    Header->SortTabStops();
    return true;
}

void TRtRTFTextPaint::Changed(int mode) {
    if (LayoutLock || !canvas_) return;
    if (PrepareLayout()) {
        FormatHeaderFooters();
        ReformatChanged(mode != 0);
    }
    // a box on a form grows, refuses or passes on text after every change, formatting included
    CheckEditBox();
    if (OnChangeHook) OnChangeHook(this);
    if (OnVertScrollBar) OnVertScrollBar();
    Repaint();
}

int32_t TRtRTFTextPaint::Reformat(TParagraph* from) {
    LayoutMoved();
    if (LayoutLock || Loading || NoReformat || (PaintMode & rtpmSuspended)) return 0;
    const int32_t h = TRtRTFTextIo::Reformat(from);
    if (!from) {
        FormattedTextHeight = h;
        FormattedTextHeightPixels = LayoutToScreen(h);
        if (!(PaintMode & rtpmNoScroll)) {
            if (OnVertScrollBar) OnVertScrollBar();
            if (OnHorzScrollBar) OnHorzScrollBar();
        }
    }
    return h;
}

void TRtRTFTextPaint::ReformatAll() {
    if (LayoutLock || Loading) return;
    if (Deferred) {
        ReformatPending = true;
        return;
    }
    ReformatPending = false;
    if (!KeepTextObjects) ClearTextObjectMarks();
    FormatHeaderFooters();
    if ((PaintMode & rtpmSuspended) || NoReformat || layoutRunning_ || !canvas_) return;
    for (bool& used : Header->ColorUsed) used = false;
    layoutRunning_ = true;
    MeasureAttr(WritingAttr);
    Header->UpdateTabMetrics();
    int32_t y = 0;
    const int32_t stopAt = ScrollY + 4 * ScreenToLayout(std::max(1, WindowHeight));
    for (TParagraph* p = Paragraphs; p; p = p->Next) {
        if (p->FirstLine) p->FirstLine->Top = y;
        MeasureParagraph(p);
        WrapParagraph(p, false);
        if (!(p->Flags & parCellHasRight))
            for (TLine* l = p->FirstLine; l; l = l->Next) y = l->Top + l->Height;
        if (LazyLayout && !(p->Flags & parIsCell) && y > stopAt) break;
    }
    layoutRunning_ = false;
    Reformat(nullptr);
    if (!KeepTextObjects) PurgeUnusedTextObjects();
    if (OnChangeHook) OnChangeHook(this);
    if (OnCaretMoved) OnCaretMoved();
    RequestUpdate(1);
}

void TRtRTFTextPaint::ReformatChanged(bool remeasure) {
    if (layoutRunning_ || (PaintMode & rtpmSuspended) || LayoutLock || !canvas_) return;
    layoutRunning_ = true;
    const int count = ParagraphCount();
    const bool progress = count > 100;
    bool objects = false;  // objects placed by paragraph or page: text wraps around them
    for (const auto& r : TextObjects())
        if (r->Anchor != 0) { objects = true; break; }
    const bool wasSuppressed = SuppressCaret;
    SuppressCaret = true;
    NoReformat = true;
    if (progress) BeginProgress(count);
    for (int pass = 0; pass < 2; ++pass) {
        int32_t y = 0, n = 0;
        for (TParagraph* p = Paragraphs; p; p = p->Next, ++n) {
            if (p->FirstLine) p->FirstLine->Top = y;
            if ((p->Flags & parChanged) || pass == 1) {
                if (remeasure || (p->Flags & parChanged)) MeasureParagraph(p);
                WrapParagraph(p, false);
            } else {
                int32_t top = y;
                for (TLine* l = p->FirstLine; l; l = l->Next) {
                    l->Top = top;
                    top += l->Height;
                }
            }
            if (!(p->Flags & parCellHasRight))
                for (TLine* l = p->FirstLine; l; l = l->Next) y = l->Top + l->Height;
            if (progress) StepProgress(n);
        }
        if (pass == 0 && WordWrap) {
            FormattedTextHeight = y;
            if (OnVertScrollBar && OnVertScrollBar()) {
                UpdatePageArea(0);
                continue;
            }
        }
        break;
    }
    if (progress) EndProgress();
    if (remeasure && objects) {
        // The objects stand where the page layout puts their paragraphs only now: every
        // paragraph is wrapped again around them at those places. The caret stays suppressed
        // through that pass, so it shows nothing itself.
        NoReformat = false;
        layoutRunning_ = false;
        TRtRTFTextIo::Reformat(nullptr);
        for (TParagraph* p = Paragraphs; p; p = p->Next) p->Flags |= parChanged;
        ReformatChanged(false);
    }
    NoReformat = false;
    layoutRunning_ = false;
    Reformat(nullptr);
    SuppressCaret = wasSuppressed;
    if (!wasSuppressed) {
        // the cursor is brought into view first, so that the caret goes where it now stands
        ShowCursor();
        if (OnCaretMoved) OnCaretMoved();
        RequestUpdate(3);
        Repaint();
    }
}

void TRtRTFTextPaint::FormatHeaderFooters() {
    if (LayoutLock || Loading || !canvas_ || (PaintMode & rtpmSuspended)) return;
    for (int i = 0; i < HeaderFooterCount(); ++i) {
        TRtSpecialTextProperty* t = GetHeaderFooter(i);
        if (!t || !t->Paragraphs || t == LentText) continue;
        FormatParagraphList(t->Paragraphs);
        t->UpdateHeight();
    }
}

int32_t TRtRTFTextPaint::FormatParagraphList(TParagraph* first) {
    LayoutMoved();
    if (LayoutLock || Loading || !first) return 0;
    const bool saved = specialText_;
    specialText_ = true;
    for (TParagraph* p = first; p; p = p->Next) {
        MeasureParagraph(p);
        WrapParagraph(p, false);
    }
    TRtRTFTextIo::Reformat(first);
    specialText_ = saved;
    const TParagraph* last = first;
    while (last->Next) last = last->Next;
    const TLine* l = LastChunk(last);
    return l ? l->Top + l->Height : 0;
}

void TRtRTFTextPaint::ReformatAllLayers() {
    const bool saved = NoReformat;
    NoReformat = false;
    UpdateResolution();
    Header->UpdatePageMetrics();
    Header->UpdateTabMetrics();
    FormatHeaderFooters();
    for (TParagraph* p = Paragraphs; p; p = p->Next) p->Flags |= parChanged;
    ReformatChanged(true);
    NoReformat = saved;
}

int32_t TRtRTFTextPaint::LazyStackLimit() const {
    return Clamp32(int64_t(ScrollY) + 2 * int64_t(ScreenToLayout(std::max(1, WindowHeight))));
}

bool TRtRTFTextPaint::ReflowAroundObjects(TParagraph* par) {
    if (!par) return false;
    SettleLayout();
    int32_t reach = 0;
    const int32_t parTop = par->FirstLine ? par->FirstLine->Top : 0;
    for (const auto& r : TextObjects()) {
        if (!r->Placed || r->Anchor != 1 || r->Layer != CurrentLayer()) continue;
        int32_t bottom = r->RelY + r->Height;
        if (r->Paragraph != par->ParNumber) {
            if (r->Paragraph > par->ParNumber) continue;
            bottom -= MulDiv(parTop - ParagraphTop(r->Paragraph), 1440, std::max(1, Header->VertRes));
        }
        reach = std::max(reach, bottom);
    }
    if (reach <= 0) return false;
    const int32_t limit = parTop + Conv(reach, false);
    for (TParagraph* p = par; p && p->FirstLine && p->FirstLine->Top < limit; p = p->Next) RewrapParagraph(p);
    Reformat(nullptr);
    return true;
}

void TRtRTFTextPaint::InsertString(TParagraph* par, TLine* chunk, const std::string& s, int countToReplace, int index) {
    LayoutMoved();
    if (layoutRunning_) return;
    TRtRTFTextIo::InsertString(par, chunk, s, countToReplace, index);
    MeasureParagraph(par);
    if (!NoReformat) {
        WrapParagraph(par, true);
        Reformat(nullptr);
    }
}

}  // namespace richtext
