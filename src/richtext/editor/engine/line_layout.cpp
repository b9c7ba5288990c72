// Line layout of the paint engine: measuring characters with the font metrics and the
// reformatting passes after edits, zoom and width changes. Breaking a paragraph into display
// lines is line_wrap.cpp's; the stacking of lines into pages is the document side's
// (TRtRTFTextIo::Reformat).
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/engine/line_layout_p.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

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
    // After an edit that changed one chunk of a wrapped paragraph, only that chunk is measured:
    // the others hold what measuring them gave and would give again.
    TLine* only = WrapHint.Par == par && WrapHintFits(par) ? WrapHint.Chunk : nullptr;
    if (!only) par->Flags &= ~parHasFields;
    const bool header = specialText_;
    for (TLine* l = only ? only : par->FirstLine.get(); l; l = only ? nullptr : l->Next.get()) {
        int32_t height = 0, base = 0;
        LayoutCharsRead += l->Len;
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
    if (only) {
        // the current metrics are left as measuring the whole paragraph leaves them: those of
        // its last run, then of its last line's height
        TLine* last = LastChunk(par);
        if (last != only) {
            if (last->Attrs && last->Len > 0) MeasureAttr(last->Attrs[last->Len - 1]);
            else if (!last->Attrs) MeasureAttr(WritingAttr);
            MeasureChunk(par, last);
        }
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
