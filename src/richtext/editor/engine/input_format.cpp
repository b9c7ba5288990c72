// Paragraph, cell and page formatting of the selection: indents (the ruler's markers), table
// indents, alignment, tab stops, the paragraph attributes the attribute controller collects,
// cell name, command and format, and the page layout. The selected paragraphs are the marked
// cells, else the selection's paragraphs, else the cursor's paragraph; a selection that ends at
// the very start of a paragraph leaves that paragraph alone for most commands.
#include <algorithm>
#include <functional>

#include "framework/core/pascal.h"
#include "richtext/editor/engine/input_engine.h"

namespace richtext {

namespace {

constexpr int32_t kUnchanged = -1000;
bool Given(int32_t v) { return v != kUnchanged && v < 65000; }
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }
bool Numbered(const TParagraph* p) { return p->NumberStyle != 0 || p->NumberLevel != 0; }

}  // namespace

TParagraph* TRtRTFTextInput::UntouchedSelectionEnd() const {
    if (!SelStartPar || !SelEndPar || SelStartPar == SelEndPar) return nullptr;
    int32_t a, b, c, d, e;
    PositionInfo(a, c, d, e, SelStartPar, SelStartLine, SelStartPos);
    PositionInfo(b, c, d, e, SelEndPar, SelEndLine, SelEndPos);
    TParagraph* later = b >= a ? SelEndPar : SelStartPar;
    TLine* line = b >= a ? SelEndLine : SelStartLine;
    const int pos = b >= a ? SelEndPos : SelStartPos;
    return (line == later->FirstLine && pos == 0) ? later : nullptr;
}

namespace {

// The selected paragraphs: 0 marked cells, 1 the selection's paragraphs, 2 the cursor's.
int ForSelected(TRtRTFTextInput& e, bool leaveUntouched, const std::function<void(TParagraph*)>& fn) {
    if (e.MarkedCount > 0) {
        for (TParagraph* p = e.Paragraphs; p; p = p->Next)
            if (p->Flags & parMarked) fn(p);
        return 0;
    }
    if (e.SelStartPar && e.SelEndPar && e.HasSelection()) {
        int32_t a, b, c, d, f;
        e.PositionInfo(a, c, d, f, e.SelStartPar, e.SelStartLine, e.SelStartPos);
        e.PositionInfo(b, c, d, f, e.SelEndPar, e.SelEndLine, e.SelEndPos);
        TParagraph* from = b >= a ? e.SelStartPar : e.SelEndPar;
        TParagraph* to = b >= a ? e.SelEndPar : e.SelStartPar;
        TParagraph* untouched = leaveUntouched ? e.UntouchedSelectionEnd() : nullptr;
        for (TParagraph* p = from; p; p = p->Next) {
            if (p != untouched) fn(p);
            if (p == to) break;
        }
        return 1;
    }
    if (e.CurPar) fn(e.CurPar);
    return 2;
}

}  // namespace

void TRtRTFTextInput::SetIndents(bool live, int32_t first, int32_t left, int32_t right) {
    if (ReadOnly) return;
    bool numbered = false;
    auto apply = [&](TParagraph* p) {
        SaveUndo(p, usIndents, ukIndent);
        if (Given(left)) p->IndentLeft = Clamp16(left);
        if (Given(first)) p->IndentFirst = Clamp16(first);
        if (Given(right)) p->IndentRight = Clamp16(right);
        p->Flags |= parChanged;
        if (Numbered(p)) numbered = true;
    };
    const int32_t windowH = ScreenToLayout(WindowHeight);
    SettleLayout();
    const int mode = ForSelected(*this, true, [&](TParagraph* p) {
        if (MarkedCount == 0 && SelStartPar && HasSelection() && live) {
            // While a marker is dragged only the paragraphs in the window change.
            if (!p->FirstLine || p->FirstLine->Top < ScrollY || p->FirstLine->Top > ScrollY + windowH) return;
            apply(p);
            if (Numbered(p)) MeasureParagraph(p);
            RewrapParagraph(p);
            return;
        }
        apply(p);
    });
    if (mode == 0) {
        Changed(1);
    } else if (mode == 1) {
        if (live) Reformat(nullptr);
        else ReformatChanged(true);
    } else if (CurPar) {
        if (CurPar->Flags & parIsCell) ReformatChanged(false);
        else {
            if (Numbered(CurPar)) MeasureParagraph(CurPar);
            RewrapParagraph(CurPar);
        }
        Reformat(nullptr);
    }
    if (numbered && OnInvalidate) OnInvalidate(this);
    else Repaint();
    UpdateCaret();
    ShowCursor();
}

void TRtRTFTextInput::SetTableIndents(bool live, int32_t left, int32_t right) {
    if (ReadOnly) return;
    bool changed = false;
    ForSelected(*this, false, [&](TParagraph* p) {
        if (!(p->Flags & parIsCell)) return;
        const TParObjectTable* cell = FindParObjectTable(p);
        if (!cell || cell->TableId == 0) return;
        std::string name;
        int32_t data[3] = {0, 0, 0};
        if (!TableDefs.GetItem(name, data, cell->TableId)) return;
        const int32_t l = left != kUnchanged ? left : data[0], r = right != kUnchanged ? right : data[1];
        if (l == data[0] && r == data[1]) return;
        SetTableDef(cell->TableId, name, l, r, data[2]);
        p->Flags |= parChanged;
        changed = true;
    });
    if (changed) {
        if (!live) ReformatAll();
        Repaint();
    }
    ParAttrChanged = true;
    RequestUpdate(2);
}

void TRtRTFTextInput::SetAlignment(int alignment) {
    if (ReadOnly) return;
    const uint8_t a = static_cast<uint8_t>(alignment);
    if (MarkedCount == 0 && !(SelStartPar && SelEndPar && HasSelection())) {
        if (!CurPar || CurPar->Alignment == a) return;
        SaveUndo(CurPar, usAlignment, ukAlignment);
        CurPar->Alignment = a;
        RewrapParagraph(CurPar);
        Reformat(nullptr);
        ShowCursor();
        Repaint();
        return;
    }
    const int mode = ForSelected(*this, true, [&](TParagraph* p) {
        if (p->Alignment == a) return;
        SaveUndo(p, usAlignment, ukAlignment);
        p->Alignment = a;
        p->Flags |= parChanged;
    });
    Changed(1);
    Repaint();
    if (mode == 0) {
        UpdateCaret();
        ShowCursor();
    }
}

void TRtRTFTextInput::SetTabStops(TTabSet tabs, bool clear) {
    if (ReadOnly) return;
    auto apply = [&](TParagraph* p) {
        SaveUndo(p, usTabs, ukTabs);
        p->Tabs = clear ? (p->Tabs & ~tabs) : (p->Tabs | tabs);
        p->Flags |= parChanged;
    };
    const int mode = ForSelected(*this, true, apply);
    if (mode == 2 && CurPar) {
        RewrapParagraph(CurPar);
        Reformat(nullptr);
    } else {
        Changed(1);
    }
    Repaint();
    if (mode == 0) UpdateCaret();
    else if (CurPar) Header->CurrentTabSet = CurPar->Tabs;
    ShowCursor();
}

void TRtRTFTextInput::ApplyParAttrTo(TParagraph* p, const TParagraph& v, const TParagraph* border, uint32_t mask) {
    SaveUndo(p, usParProps, ukAttributes);
    bool renumber = false;
    if (mask & 0x1) {
        p->IndentLeft = v.IndentLeft;
        renumber |= Numbered(p);
    }
    if (mask & 0x2) {
        p->IndentRight = v.IndentRight;
        renumber |= Numbered(p);
    }
    if (mask & 0x4) {
        p->IndentFirst = v.IndentFirst;
        renumber |= Numbered(p);
    }
    if (mask & 0x200000) p->ParId = v.ParId;
    if (mask & 0x1000) {
        p->ShadingColors = v.ShadingColors;
        if (p->ParShading == 0) p->ParShading = 100;
    }
    if (mask & 0x2000) p->ParShading = v.ParShading;
    if (mask & 0x8) p->SpaceBefore = v.SpaceBefore;
    if (mask & 0x20) p->SpaceBetween = v.SpaceBetween;
    auto copyFlag = [&](uint32_t flag) { p->Flags = (p->Flags & ~flag) | (v.Flags & flag); };
    if (mask & 0x1000000) copyFlag(parKeep);
    if (mask & 0x2000000) copyFlag(parProtected);
    if (mask & 0x10) copyFlag(parLineSpacingMultiple);
    if (mask & 0x8000) {
        p->NumberStyle = v.NumberStyle;
        p->NumberLevel = 0;
    }
    if (mask & 0x20000) {
        // One level deeper.
        if (p->NumberStyle) {
            const TRtNumberStyleRec* s = NumberStyles.FindByNumber(p->NumberStyle);
            if (s && s->Style == TRtNumberStyle::rt_bullet) {
                if (p->IndentLeft < TextAreaTwips() - s->Indent) p->IndentLeft = Clamp16(p->IndentLeft + s->Indent);
            } else {
                p->NumberStyle = 0;
            }
        }
        if (!p->NumberStyle && p->NumberLevel < 9) {
            ++p->NumberLevel;
            p->IndentLeft = Clamp16(FirstTabPosition(p));
            p->IndentFirst = Clamp16(-p->IndentLeft);
            if (p->IndentLeft == 0) {
                p->IndentLeft = Clamp16(OutlineIndents[p->NumberLevel]);
                p->IndentFirst = Clamp16(-OutlineStyles[p->NumberLevel].Indent);
            }
        }
    } else if (mask & 0x40000) {
        // One level up.
        if (p->NumberStyle) {
            const TRtNumberStyleRec* s = NumberStyles.FindByNumber(p->NumberStyle);
            p->IndentLeft = Clamp16(p->IndentLeft - (s ? s->Indent : 360));
            if (p->IndentLeft < 1) p->IndentLeft = p->IndentFirst = 0;
        } else if (p->NumberLevel > 0) {
            --p->NumberLevel;
            p->IndentLeft = Clamp16(FirstTabPosition(p));
            p->IndentFirst = Clamp16(-p->IndentLeft);
            if (p->IndentLeft == 0 && p->NumberLevel > 0) {
                p->IndentLeft = Clamp16(OutlineIndents[p->NumberLevel]);
                p->IndentFirst = Clamp16(-OutlineStyles[p->NumberLevel].Indent);
            }
        } else {
            p->IndentLeft = p->IndentFirst = 0;
        }
        if (p->IndentFirst < -p->IndentLeft) p->IndentFirst = Clamp16(-p->IndentLeft);
    } else if (mask & 0x10000) {
        p->NumberLevel = v.NumberLevel;
        p->NumberStyle = 0;
    }
    if (mask & 0x80000) p->Flags |= parOutline;
    if (mask & 0x100000) p->Flags &= ~parOutline;
    if (mask & 0x40) p->SpaceAfter = v.SpaceAfter;
    if (mask & 0x800) p->Alignment = v.Alignment;
    if (mask & 0x400) {
        const TParagraph& b = border ? *border : v;
        p->Border = b.Border;
        p->BorderWidth = b.BorderWidth;
        p->BorderColor = b.BorderColor;
        p->BorderColorLR = b.BorderColorLR;
        p->BorderSpace = b.BorderSpace;
    }
    if (p->Border & (0x04 | 0x08 | 0x10 | 0x20 | 0x40)) p->Border |= 0x01;
    else p->Border &= ~0x01;
    p->Flags |= parChanged;
    if (renumber) RenumberNeeded = true;
}

bool TRtRTFTextInput::ApplyParAttr(const TParagraph& values, const TParagraph* border, uint32_t mask) {
    if (ReadOnly) return false;
    RenumberNeeded = false;
    ForSelected(*this, true, [&](TParagraph* p) { ApplyParAttrTo(p, values, border, mask); });
    if ((mask & (0x8000 | 0x10000 | 0x20000 | 0x40000)) || RenumberNeeded) RenumberParagraphs();
    RenumberNeeded = false;
    return true;
}

bool TRtRTFTextInput::ApplyCharAttr(const TAttr& attr, uint32_t mask) {
    SetAttr(attr, mask);
    return true;
}

void TRtRTFTextInput::SetCellProperties(const std::string& name, const std::string& command, int32_t format,
                                        uint32_t mask) {
    if (ReadOnly) return;
    ForSelected(*this, false, [&](TParagraph* p) {
        if (!(p->Flags & parIsCell)) return;
        TParObjectTable* cell = GetParObjectTable(p);
        if (!cell) return;
        if (mask & 0x1) cell->CellName = name;
        if (mask & 0x2) cell->CellCommand = command;
        if (mask & 0x4) cell->CellFormat = format;
    });
}

void TRtRTFTextInput::SetPageLayout(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t width,
                                    int32_t height) {
    if (ReadOnly) return;
    TTextHeader& h = *Header;
    h.BeginUpdate();
    try {
        if (width != kUnchanged) h.SetPageWidth(width);
        if (height != kUnchanged) h.SetPageHeight(height);
        if (left != kUnchanged) h.SetLeftMargin(left);
        if (right != kUnchanged) h.SetRightMargin(right);
        if (top != kUnchanged) h.SetTopMargin(top);
        if (bottom != kUnchanged) h.SetBottomMargin(bottom);
    } catch (...) {
        h.EndUpdate();
        throw;
    }
    h.EndUpdate();
}

}  // namespace richtext
