// TRtRTFTextInput: construction and clearing, the writing attribute from a font, loading, the
// cursor-moved notice, the selection's two end points with their chunk marks, and deleting the
// selection.
#include "richtext/editor/engine/input_engine.h"

#include <algorithm>

#include "richtext/editor/engine/input_engine_p.h"

namespace richtext {

TRtRTFTextInput::TRtRTFTextInput()
    : DefaultFont(std::make_unique<TRtFont>()), WritingFont(std::make_unique<TRtFont>()),
      st_(std::make_unique<State>()) {
    WritingFont->Engine = this;
}

TRtRTFTextInput::~TRtRTFTextInput() {
    // The fonts go first, then the paint layer.
    WritingFont.reset();
    DefaultFont.reset();
}

void TRtRTFTextInput::Clear() {
    TRtRTFTextPaint::Clear();
    SelStartPar = SelEndPar = nullptr;
    SelStartLine = SelEndLine = nullptr;
    SelStartPos = SelEndPos = 0;
    ScrollY = 0;
    CaretX = CaretY = 0;
    CurPar = Paragraphs;
    CurLine = CurPar ? CurPar->FirstLine.get() : nullptr;
    CurPos = 0;
    st_->LastUndoPar = nullptr;
    if (DefaultFont) WritingAttrFromFont(*DefaultFont);
}

void TRtRTFTextInput::WritingAttrFromFont(const TRtFont& font) {
    WritingAttr.Font = static_cast<uint8_t>(std::clamp(Header->AddFontName(font.Name), 0, 255));
    WritingAttr.Size = static_cast<uint8_t>(std::clamp(font.Size, 0, 255));
    WritingAttr.Style = font.Style;
    int index = 0;
    if (font.Color != TRtFont::kNoColor && !Header->ColorIndex(font.Color, index)) index = 0;
    if (font.Color == TRtFont::kNoColor) index = 0;
    WritingAttr.Color = static_cast<uint8_t>((WritingAttr.Color & 0xF0) | (index & 0x0F));
    if (font.UseBKColor && font.BKColor != TRtFont::kNoColor) {
        int bk = 0;
        if (Header->ColorIndex(font.BKColor, bk))
            WritingAttr.Color = static_cast<uint8_t>((WritingAttr.Color & 0x0F) | ((bk & 0x0F) << 4));
    }
}

uint8_t TRtRTFTextInput::ReadFromStream(fw::TStream& stream, TRtCustomTextReader* reader) {
    const uint8_t result = TRtRTFTextPaint::ReadFromStream(stream, reader);
    CursorMoved();
    return result;
}

void TRtRTFTextInput::CursorMoved() {
    if (IsEmpty() || (PaintMode & rtpmSuspended) || ZoomBusy) return;
    if (OnCursorMovedHook) OnCursorMovedHook(this);
}

namespace {
constexpr uint8_t kSelectionMarks = linePartlySelected | lineWhollySelected;
}  // namespace

void TRtRTFTextInput::SetCursor(TParagraph* par, TLine* chunk, int offset, bool extend, bool repaint) {
    if (NoBlockMarking) return;
    if (!extend) {
        if (MarkedCount > 0) {
            UnmarkParagraphs();
            if (repaint && !RepaintLock) Repaint();
        }
        SelReversed = false;
        ResetPendingAttr();
    }
    if (OnBeforePaint) OnBeforePaint();
    if (chunk) offset = std::clamp(offset, 0, static_cast<int>(chunk->Len));
    bool changed = false;
    try {
        if (extend && SelStartPar && par && chunk) {
            if (!(SelEndPar && chunk == SelEndLine && offset == SelEndPos)) {
                changed = true;
                SelEndPar = par;
                SelEndLine = chunk;
                SelEndPos = offset;
                // a range between cells of one table is a block of marked cells
                TParagraph* a = SelReversed ? SelEndPar : SelStartPar;
                TParagraph* b = SelReversed ? SelStartPar : SelEndPar;
                const bool wholeCell = SelStartPos == 0 && SelEndLine == LastChunk(SelStartPar) && SelEndPar == SelStartPar &&
                                       SelEndPos == SelEndLine->Len;
                const int markedBefore = MarkedCount;
                if ((SelEndPar != SelStartPar || wholeCell) && MarkCellBlock(a, b)) {
                    if (!RepaintLock) Repaint();
                } else {
                    if (markedBefore > 0 && !RepaintLock) Repaint();
                    int32_t sAbs = 0, eAbs = 0, c = 0, d = 0, f = 0;
                    PositionInfo(sAbs, c, d, f, SelStartPar, SelStartLine, SelStartPos);
                    PositionInfo(eAbs, c, d, f, SelEndPar, SelEndLine, SelEndPos);
                    SelReversed = eAbs < sAbs;
                    TLine* earlier = SelReversed ? SelEndLine : SelStartLine;
                    TLine* later = SelReversed ? SelStartLine : SelEndLine;
                    // marks before, inside and after the range
                    int zone = 0;  // 0 before, 1 inside, 2 after
                    for (TParagraph* p = Paragraphs; p; p = p->Next)
                        for (TLine* l = p->FirstLine; l; l = l->Next) {
                            if (l == earlier) zone = 1;
                            if (zone == 1) {
                                l->Flags |= linePartlySelected;
                                if (l == earlier || l == later) l->Flags &= ~lineWhollySelected;
                            } else {
                                l->Flags &= ~kSelectionMarks;
                            }
                            if (l == later) zone = 2;
                        }
                    if (repaint && !RepaintLock) Repaint();
                }
            }
        } else {
            if (SelStartPar && SelEndPar) {
                for (TParagraph* p = Paragraphs; p; p = p->Next)
                    for (TLine* l = p->FirstLine; l; l = l->Next) l->Flags &= ~kSelectionMarks;
                changed = true;
            }
            SelStartPar = SelEndPar = nullptr;
            SelStartLine = SelEndLine = nullptr;
            SelStartPos = SelEndPos = 0;
            if (changed && !RepaintLock) Repaint();
            if (par && chunk) {
                SelStartPar = par;
                SelStartLine = chunk;
                SelStartPos = offset;
            }
        }
    } catch (...) {
        // a failure while marking drops the selection quietly
        SelStartPar = SelEndPar = nullptr;
        SelStartLine = SelEndLine = nullptr;
    }
    if (OnAfterPaint) OnAfterPaint();
    if (!ZoomBusy) {
        if (repaint && !RepaintLock && changed) PaintPositionedObjects();
        NotifySelection();
    }
}

bool TRtRTFTextInput::DeleteSelectedText() {
    if (MarkedCount == 0 && (!SelStartPar || !SelEndPar || DeletingSelection)) return false;
    struct Finally {
        TRtRTFTextInput* e;
        ~Finally() { e->NotifySelection(); }
    } finally{this};
    const bool cells = MarkedCount > 0;
    const bool deleted = TRtRTFTextPaint::DeleteSelectedText();
    if (!deleted) return false;
    if (cells) {
        // the marked cells were cleared: the block is no selection any more, and the cursor
        // stands within what is left of its cell
        UnmarkParagraphs();
        SelStartPar = SelEndPar = nullptr;
        SelStartLine = SelEndLine = nullptr;
        SelStartPos = SelEndPos = 0;
        if (CurLine && CurPos > CurLine->Len) CurPos = CurLine->Len;
    }
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) l->Flags &= ~kSelectionMarks;
    SelReversed = false;
    SelectionStarted = false;
    if (OnSelectionRectInvalid) OnSelectionRectInvalid(this);
    if (CurPar) CurPar->Flags |= parChanged;
    ReformatChanged(false);
    if (!Loading && OnInvalidate) OnInvalidate(this);
    if (OnCaretMoved) OnCaretMoved();
    return true;
}

}  // namespace richtext
