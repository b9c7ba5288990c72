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
    CurLine = CurPar ? CurPar->FirstLine : nullptr;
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

void TRtRTFTextInput::SetCursor(TParagraph* par, TLine* chunk, int offset, bool extend, bool repaint) {
    TRtRTFTextPaint::SetCursor(par, chunk, offset, extend, repaint);
}

bool TRtRTFTextInput::DeleteSelectedText() { return TRtRTFTextPaint::DeleteSelectedText(); }

}  // namespace richtext
