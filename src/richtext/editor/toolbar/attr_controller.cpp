// The attribute controller: property writes become recorded changes applied to the text;
// refreshes copy the cursor's attribute and paragraph into the mirror and push the state to
// the tool state, the toolbar, the ruler and the events.
#include "richtext/editor/toolbar/attr_controller.h"

#include <cstdlib>

#include "richtext/document/text_header.h"
#include "richtext/editor/engine/input_engine.h"

namespace richtext {

namespace {
// The fields the mirror keeps; the chain pointers stay empty.
void CopyLeading(TParagraph& dst, const TParagraph& src) {
    dst.IndentFirst = src.IndentFirst, dst.IndentLeft = src.IndentLeft, dst.IndentRight = src.IndentRight;
    dst.SpaceBefore = src.SpaceBefore, dst.SpaceAfter = src.SpaceAfter, dst.SpaceBetween = src.SpaceBetween;
    dst.Border = src.Border, dst.BorderWidth = src.BorderWidth, dst.BorderColorLR = src.BorderColorLR;
    dst.BorderColor = src.BorderColor, dst.BorderSpace = src.BorderSpace;
    dst.Alignment = src.Alignment, dst.ParId = src.ParId, dst.NumberStyle = src.NumberStyle;
    dst.NumberLevel = src.NumberLevel, dst.LayoutByte = src.LayoutByte, dst.ShadingColors = src.ShadingColors;
    dst.ParShading = src.ParShading, dst.Tabs = src.Tabs, dst.Flags = src.Flags, dst.Number = src.Number;
    dst.ParAttr = src.ParAttr, dst.ParNumber = src.ParNumber;
}

// The fields the tools show, IndentFirst through Flags, are equal.
bool SameShownFields(const TParagraph& a, const TParagraph& b) {
    return a.IndentFirst == b.IndentFirst && a.IndentLeft == b.IndentLeft && a.IndentRight == b.IndentRight &&
           a.SpaceBefore == b.SpaceBefore && a.SpaceAfter == b.SpaceAfter && a.SpaceBetween == b.SpaceBetween &&
           a.Border == b.Border && a.BorderWidth == b.BorderWidth && a.BorderColorLR == b.BorderColorLR &&
           a.BorderColor == b.BorderColor && a.BorderSpace == b.BorderSpace && a.Alignment == b.Alignment &&
           a.ParId == b.ParId && a.NumberStyle == b.NumberStyle && a.NumberLevel == b.NumberLevel &&
           a.LayoutByte == b.LayoutByte && a.ShadingColors == b.ShadingColors && a.ParShading == b.ParShading &&
           a.Tabs == b.Tabs && a.Flags == b.Flags;
}

constexpr int kNumberingIndent = 360;  // twips: the engine's numbering indent, as a positive width
}  // namespace

TRtSetModeControl::TRtSetModeControl() = default;

TParagraph* TRtSetModeControl::CursorPar() const { return Engine ? Engine->CurPar : nullptr; }

void TRtSetModeControl::Assign(const fw::TPersistent& source) {
    auto* s = dynamic_cast<const TRtSetModeControl*>(&source);
    if (!s) {
        fw::TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        SetAlignment(s->Alignment());
        parChange_.Border = s->par_.Border, parChange_.BorderWidth = s->par_.BorderWidth;
        parChange_.BorderColorLR = s->par_.BorderColorLR, parChange_.BorderColor = s->par_.BorderColor;
        parChange_.BorderSpace = s->par_.BorderSpace;
        parMask_ |= rtpcBorder;
        SetColor(s->Color());
        SetBKColor(s->BKColor());
        SetFontName(s->FontName());
        SetOutlineLevel(s->OutlineLevel());
        SetOutlineStyle(s->OutlineStyle());
        SetOutlineMode(s->OutlineMode());
        SetSize(s->Size());
        SetParColor(s->ParColor());
        SetIndentLeft(s->IndentLeft());
        SetIndentRight(s->IndentRight());
        SetIndentFirst(s->IndentFirst());
        SetSpaceBefore(s->SpaceBefore());
        SetSpaceAfter(s->SpaceAfter());
        SetSpaceBetween(s->SpaceBetween());
        SetParId(s->ParId());
        SetMultSpaceBetween(s->MultSpaceBetween());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TRtSetModeControl::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0) Apply();
}

// ---- properties ----

WrtStyle TRtSetModeControl::Style() const { return Engine ? Engine->WritingAttr.Style : charAttr_.Style; }
void TRtSetModeControl::SetStyle(WrtStyle s) {
    charChange_.Style = s;
    CharChanged(rtccStyle);
}
void TRtSetModeControl::SetAlignment(TParAlign a) {
    parChange_.Alignment = static_cast<uint8_t>(a);
    ParChanged(rtpcAlignment);
}
void TRtSetModeControl::SetColor(int32_t c) {
    uint8_t high = (charMask_ & rtccBkColor) ? (charChange_.Color & 0xF0) : (charAttr_.Color & 0xF0);
    charChange_.Color = static_cast<uint8_t>(high | (c & 15));
    CharChanged(rtccColor);
}
void TRtSetModeControl::SetBKColor(int32_t c) {
    uint8_t low = (charMask_ & rtccColor) ? (charChange_.Color & 15) : (charAttr_.Color & 15);
    charChange_.Color = static_cast<uint8_t>(((c & 15) << 4) | low);
    CharChanged(rtccBkColor);
}
std::string TRtSetModeControl::FontName() const {
    int n = FontNr();
    if (!Engine || !Engine->Header || n > 98 || n < 0) return {};
    return Engine->Header->FontNames[n];
}
void TRtSetModeControl::SetFontName(const std::string& name) {
    if (!Engine || !Engine->Header) return;
    int n = Engine->Header->AddFontName(name);
    if (n < 0) return;
    charChange_.Font = static_cast<uint8_t>(n);
    CharChanged(rtccFont);
}
int32_t TRtSetModeControl::FontNr() const { return Engine ? Engine->WritingAttr.Font : charAttr_.Font; }
void TRtSetModeControl::SetFontNr(int32_t n) {
    charChange_.Font = static_cast<uint8_t>(n);
    CharChanged(rtccFont);
}
void TRtSetModeControl::SetOutlineLevel(int32_t level) {
    parChange_.NumberLevel = static_cast<uint8_t>((par_.NumberLevel & 0xF0) | (level & 15));
    ParChanged(rtpcOutlineLevel);
}
TRtNumberStyle TRtSetModeControl::OutlineStyle() const {
    if (!Engine || par_.NumberStyle == 0) return TRtNumberStyle::rt_none;
    const TRtNumberStyleRec* rec = Engine->NumberStyles.FindByNumber(par_.NumberStyle);
    return rec ? rec->Style : TRtNumberStyle::rt_none;
}
void TRtSetModeControl::SetOutlineStyle(TRtNumberStyle style) {
    int32_t number = 0;
    if (style != TRtNumberStyle::rt_none && Engine) {
        TRtNumberStyleRec rec;
        switch (style) {
        case TRtNumberStyle::rt_bullet:
            rec.SetBefore(std::string(1, static_cast<char>(BulletChar)));
            if (Engine->Header) rec.BulletFont = static_cast<uint8_t>(std::max(0, Engine->Header->AddFontName("WingDings")));
            break;
        case TRtNumberStyle::rt_lg_a:
        case TRtNumberStyle::rt_a: rec.SetAfter(")"); break;
        default: rec.SetAfter("."); break;
        }
        rec.Indent = kNumberingIndent;
        rec.Style = style;
        number = Engine->NumberStyles.FindOrAddStyle(rec);
    }
    parChange_.NumberStyle = static_cast<uint8_t>(number);
    parChange_.NumberLevel = 0;
    ParChanged(rtpcOutlineStyle);
}
void TRtSetModeControl::SetOutlineMode(bool on) { ParChanged(on ? rtpcOutlineOn : rtpcOutlineOff); }
int32_t TRtSetModeControl::Size() const {
    int32_t s = Engine ? Engine->WritingAttr.Size : charAttr_.Size;
    return s == 0 ? 10 : s;
}
void TRtSetModeControl::SetSize(int32_t size) {
    charChange_.Size = static_cast<uint8_t>(size);
    CharChanged(rtccSize);
}
void TRtSetModeControl::SetParColor(int32_t c) {
    parChange_.ShadingColors = static_cast<uint8_t>(((c & 15) << 4) | (par_.ShadingColors & 15));
    ParChanged(rtpcParColor);
}
void TRtSetModeControl::SetParShading(int32_t s) {
    parChange_.ParShading = static_cast<uint8_t>(s);
    ParChanged(rtpcShading);
}
void TRtSetModeControl::SetIndentLeft(int32_t v) { parChange_.IndentLeft = static_cast<int16_t>(v), ParChanged(rtpcIndentLeft); }
void TRtSetModeControl::SetIndentRight(int32_t v) { parChange_.IndentRight = static_cast<int16_t>(v), ParChanged(rtpcIndentRight); }
void TRtSetModeControl::SetIndentFirst(int32_t v) { parChange_.IndentFirst = static_cast<int16_t>(v), ParChanged(rtpcIndentFirst); }
void TRtSetModeControl::SetSpaceBefore(int32_t v) { parChange_.SpaceBefore = static_cast<int16_t>(v), ParChanged(rtpcSpaceBefore); }
void TRtSetModeControl::SetSpaceAfter(int32_t v) { parChange_.SpaceAfter = static_cast<int16_t>(v), ParChanged(rtpcSpaceAfter); }
void TRtSetModeControl::SetSpaceBetween(int32_t v) { parChange_.SpaceBetween = static_cast<int16_t>(v), ParChanged(rtpcSpaceBetween); }
void TRtSetModeControl::SetMultSpaceBetween(bool v) {
    parChange_.Flags = v ? (parChange_.Flags | parLineSpacingMultiple) : (parChange_.Flags & ~uint32_t(parLineSpacingMultiple));
    ParChanged(rtpcMultSpace);
}
void TRtSetModeControl::SetParId(uint16_t v) { parChange_.ParId = static_cast<uint8_t>(v), ParChanged(rtpcParId); }
void TRtSetModeControl::SetParProtect(bool v) {
    parChange_.Flags = v ? (parChange_.Flags | parProtected) : (parChange_.Flags & ~uint32_t(parProtected));
    // Protected paragraphs must take this change: the protection test is off meanwhile.
    bool old = Engine ? Engine->ProtectionOff : false;
    if (Engine) Engine->ProtectionOff = true;
    try {
        ParChanged(rtpcProtect);
    } catch (...) {
        if (Engine) Engine->ProtectionOff = old;
        throw;
    }
    if (Engine) Engine->ProtectionOff = old;
}
void TRtSetModeControl::SetParKeep(bool v) {
    parChange_.Flags = v ? (parChange_.Flags | parKeep) : (parChange_.Flags & ~uint32_t(parKeep));
    ParChanged(rtpcKeep);
    if (Engine && updateCount_ == 0) Engine->Reformat(static_cast<TParagraph*>(nullptr));
}
void TRtSetModeControl::NextLevel() { ParChanged(rtpcNextLevel); }
void TRtSetModeControl::PriorLevel() { ParChanged(rtpcPriorLevel); }

std::string TRtSetModeControl::CellName() const {
    TParagraph* p = CursorPar();
    if (!p || !(p->Flags & parIsCell)) return {};
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    return t ? t->CellName : std::string();
}
std::string TRtSetModeControl::CellCommand() const {
    TParagraph* p = CursorPar();
    if (!p || !(p->Flags & parIsCell)) return {};
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    return t ? t->CellCommand : std::string();
}
int32_t TRtSetModeControl::CellFormat() const {
    TParagraph* p = CursorPar();
    if (!p || !(p->Flags & parIsCell)) return 0;
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    return t ? t->CellFormat : 0;
}

void TRtSetModeControl::SetCellName(const std::string& name) { CellProperties(name, {}, 0, 0x1); }
void TRtSetModeControl::SetCellCommand(const std::string& command) { CellProperties({}, command, 0, 0x2); }
void TRtSetModeControl::SetCellFormat(int32_t format) { CellProperties({}, {}, format, 0x4); }

void TRtSetModeControl::CellProperties(const std::string& name, const std::string& command, int32_t format,
                                       uint32_t mask) {
    if (SetCellProperties)
        SetCellProperties(name, command, format, mask);
    else if (auto* input = dynamic_cast<TRtRTFTextInput*>(Engine))
        input->SetCellProperties(name, command, format, mask);
}

// ---- applying ----

bool TRtSetModeControl::ApplyToCursorParagraph() {
    TParagraph* p = CursorPar();
    if (!p) return false;
    const TParagraph& c = parChange_;
    uint32_t m = parMask_;
    if (m & rtpcIndentLeft) p->IndentLeft = c.IndentLeft;
    if (m & rtpcIndentRight) p->IndentRight = c.IndentRight;
    if (m & rtpcIndentFirst) p->IndentFirst = c.IndentFirst;
    if (m & rtpcSpaceBefore) p->SpaceBefore = c.SpaceBefore;
    if (m & rtpcSpaceAfter) p->SpaceAfter = c.SpaceAfter;
    if (m & rtpcSpaceBetween) p->SpaceBetween = c.SpaceBetween;
    auto flag = [&](uint32_t bit, uint32_t f) {
        if (m & bit) p->Flags = (p->Flags & ~f) | (c.Flags & f);
    };
    flag(rtpcMultSpace, parLineSpacingMultiple);
    flag(rtpcKeep, parKeep);
    flag(rtpcProtect, parProtected);
    if (m & rtpcBorder) {
        p->Border = c.Border, p->BorderWidth = c.BorderWidth, p->BorderColorLR = c.BorderColorLR;
        p->BorderColor = c.BorderColor, p->BorderSpace = c.BorderSpace;
    }
    if (m & rtpcAlignment) p->Alignment = c.Alignment;
    if (m & rtpcParColor) p->ShadingColors = static_cast<uint8_t>((c.ShadingColors & 0xF0) | (p->ShadingColors & 15));
    if (m & rtpcShading) p->ParShading = c.ParShading;
    if (m & rtpcOutlineStyle) p->NumberStyle = c.NumberStyle, p->NumberLevel = c.NumberLevel;
    if (m & rtpcOutlineLevel) p->NumberLevel = static_cast<uint8_t>((p->NumberLevel & 0xF0) | (c.NumberLevel & 15));
    if ((m & rtpcNextLevel) && (p->NumberLevel & 15) < 9) ++p->NumberLevel;
    if ((m & rtpcPriorLevel) && (p->NumberLevel & 15) > 0) --p->NumberLevel;
    if (m & rtpcOutlineOn) p->Flags |= parOutline;
    if (m & rtpcOutlineOff) p->Flags &= ~uint32_t(parOutline);
    if (m & rtpcParId) p->ParId = c.ParId;
    p->Flags |= parChanged;
    return true;
}

void TRtSetModeControl::Apply() {
    if (updateCount_ > 0) return;
    applying_ = true;
    struct Done {
        TRtSetModeControl* c;
        ~Done() {
            c->parMask_ = 0;
            c->charMask_ = 0;
            c->parRebuild_ = c->charRebuild_ = true;
            c->applying_ = false;
        }
    } done{this};
    bool any = parMask_ != 0 || charMask_ != 0;
    if (!Engine || !any) return;
    bool layout = false;
    auto* input = dynamic_cast<TRtRTFTextInput*>(Engine);
    if (parMask_ != 0) {
        if (ApplyParAttr)
            layout = ApplyParAttr(parChange_, parMask_);
        else if (input)
            layout = input->ApplyParAttr(parChange_, nullptr, parMask_);
        else
            layout = ApplyToCursorParagraph();
    }
    if (charMask_ != 0) {
        // The change over the current writing attribute: only the masked fields differ.
        TAttr rec = Engine->WritingAttr;
        if (charMask_ & rtccFont) rec.Font = charChange_.Font;
        if (charMask_ & rtccSize) rec.Size = charChange_.Size;
        if (charMask_ & rtccColor) rec.Color = static_cast<uint8_t>((rec.Color & 0xF0) | (charChange_.Color & 15));
        if (charMask_ & rtccBkColor) rec.Color = static_cast<uint8_t>((rec.Color & 15) | (charChange_.Color & 0xF0));
        if (charMask_ & rtccStyle) rec.Style = charChange_.Style;
        if (input)
            layout = input->ApplyCharAttr(rec, charMask_) || layout;
        else
            Engine->SetAttr(rec, charMask_), layout = true;
    }
    if (layout) {
        if (parMask_ & (rtpcOutlineStyle | rtpcOutlineLevel)) Engine->RenumberParagraphs();
        Engine->ReformatChanged(true);
        Engine->Reformat(static_cast<TParagraph*>(nullptr));
        Engine->Repaint();
    }
    // The tools refresh for what the change made different (a character change leaves the
    // paragraph's tools and their event alone); the next refresh after it is a full one.
    UpdateParAttr();
    UpdateCharAttr();
    Engine->ShowCursor();
}

// ---- refreshing the mirror ----

void TRtSetModeControl::UpdateCharAttr() {
    TParagraph* p = CursorPar();
    if (!p || !Editor) return;
    bool output = (Engine->PaintMode & rtpmOutput) != 0;
    if (!output && Tools) {
        bool cell = (p->Flags & parIsCell) != 0;
        Tools->EnableIcon(rtgTable, 1, !cell);
        for (int n : {12, 7, 8, 10, 9, 13, 14}) Tools->EnableIcon(rtgTable, n, cell);
    }
    const TAttr& w = Engine->WritingAttr;
    if (charRebuild_ || !(w.Style == charAttr_.Style) || w.Size != charAttr_.Size || w.Font != charAttr_.Font ||
        w.Color != charAttr_.Color || w.ObjectId != charAttr_.ObjectId) {
        charRebuild_ = false;
        charAttr_ = w;
        charChange_ = TAttr();
        charMask_ = 0;
        if (!output) {
            if (Tools) {
                const struct {
                    int number;
                    TOneWrtStyle bit;
                } icons[] = {{2, afsBold},     {3, afsItalic}, {4, afsUnderline}, {5, afsHyperLink},
                             {6, afsStrikeOut}, {7, afsSuper}, {8, afsSub},       {11, afsProtected},
                             {9, afsHidden}};
                for (const auto& i : icons) Tools->SetIconDown(rtgStyle, i.number, w.Style.Contains(i.bit));
                // Normal is pressed while some style is off and nothing is selected.
                const uint32_t nine = 0xE3F;
                Tools->SetIconDown(rtgStyle, 1, (w.Style.Bits() & nine) != nine && !SelectionPresent);
            }
            if (HiddenToggle) *HiddenToggle = w.Style.Contains(afsHidden);
            if (ToolBar) {
                std::string name = FontName();
                ToolBar->UpdateSelection(1, &name, 0);
                ToolBar->UpdateSelection(2, nullptr, w.Size);
                ToolBar->UpdateSelection(3, nullptr, Color());
                ToolBar->UpdateSelection(4, nullptr, BKColor());
            }
        }
    }
    if (OnCharacterAttrChange) OnCharacterAttrChange(Editor, this);
}

void TRtSetModeControl::UpdateParAttr() {
    TParagraph* p = CursorPar();
    if (!p || !Editor) return;
    TParagraph copy;
    CopyLeading(copy, *p);
    bool cell = (p->Flags & parIsCell) != 0;
    auto* input = dynamic_cast<TRtRTFTextInput*>(Engine);
    bool tableIndentsChanged = ParAttrsChanged || (input && input->ParAttrChanged);
    if (cell) {
        if (!parIsCell_ || tableIndentsChanged) parRebuild_ = true;
    } else if (parIsCell_) {
        parRebuild_ = true;
    }
    ParAttrsChanged = false;
    if (input) input->ParAttrChanged = false;
    if (!parRebuild_ && SameShownFields(copy, par_) && (copy.Flags & parOutline) == (par_.Flags & parOutline) &&
        (!cell || copy.ParNumber == par_.ParNumber))
        return;
    CopyLeading(par_, copy);
    parIsCell_ = cell;
    parChange_ = TParagraph();
    parMask_ = 0;
    bool output = (Engine->PaintMode & rtpmOutput) != 0;
    if (Engine->Header && (Engine->Header->CurrentTabSet != p->Tabs || (cell && p != lastPar_))) {
        Engine->Header->CurrentTabSet = p->Tabs;
        if (HorzRuler) HorzRuler->Invalidate();
        lastPar_ = p;
    }
    if (!output && Tools) {
        Tools->SetIconDown(rtgParProtect, 1, ParProtect());
        Tools->SetIconDown(rtgParProtect, 2, ParKeep());
        int down = par_.Alignment == 1 ? 4 : par_.Alignment == 2 ? 2 : par_.Alignment == 3 ? 3 : 1;
        for (int n = 1; n <= 4; ++n)
            if (n != down) Tools->SetIconDown(rtgAlign, n, false);
        Tools->SetIconDown(rtgAlign, down, true);
        if (par_.NumberStyle != 0 && OutlineStyle() == TRtNumberStyle::rt_bullet) {
            Tools->SetIconDown(rtgNumbering, 1, true);
            Tools->SetIconDown(rtgNumbering, 2, false);
        } else {
            Tools->SetIconDown(rtgNumbering, 1, false);
            Tools->SetIconDown(rtgNumbering, 2, par_.NumberStyle != 0 || par_.NumberLevel != 0);
        }
        if (!MarkedCells || !MarkedCells()) {
            auto all = [&](uint16_t bits) { return (par_.Border & bits) == bits; };
            Tools->SetIconDown(rtgTable, 3, all(0x11));
            Tools->SetIconDown(rtgTable, 4, all(0x05));
            Tools->SetIconDown(rtgTable, 6, all(0x21));
            Tools->SetIconDown(rtgTable, 5, all(0x09));
            Tools->SetIconDown(rtgTable, 14, all(0x3D));
            Tools->SetIconDown(rtgTable, 15, all(0x3D));
        }
    }
    if (!output && ToolBar) {
        ToolBar->UpdateSelection(10, nullptr, ParColor());
        ToolBar->UpdateSelection(11, nullptr, par_.Alignment);
    }
    if (HorzRuler && !output) {
        int32_t x = 0, width = 0;
        Engine->CellExtent(p, x, width);
        if (x != cellX_ || width != cellWidth_ || parRebuild_) HorzRuler->Invalidate();
        cellX_ = x, cellWidth_ = width;
        HorzRuler->CellX = x, HorzRuler->CellWidth = width;
        const TParObjectTable* t = cell ? TRtRTFText::FindParObjectTable(p) : nullptr;
        HorzRuler->SetIndents(par_.IndentFirst, par_.IndentLeft, par_.IndentRight, t ? t->TableId : 0);
        if (RulerRepaint && *RulerRepaint) {
            HorzRuler->Invalidate();
            *RulerRepaint = false;
        }
    }
    parRebuild_ = false;
    if (OnParagraphAttrChange) OnParagraphAttrChange(Editor, this);
}

}  // namespace richtext
