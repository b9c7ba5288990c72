#pragma once
// Private state of TRtRTFTextInput that only its own files use.
#include "richtext/editor/engine/input_engine.h"

namespace richtext {

struct TRtRTFTextInput::State {
    // The cursor paragraph when SaveForUNDO last fired.
    TParagraph* LastUndoPar = nullptr;
    // The string being typed contains a page break.
    bool PageBreakTyped = false;
    // A selection was deleted or the text reformatted during the current string.
    bool WholeWindow = false;
    // The cursor paragraph's height changed and nothing else did (a character typed or
    // deleted inside it): the window is repainted from that paragraph down, not whole.
    TParagraph* RepaintFrom = nullptr;
    // The string's end renumbered the paragraphs.
    bool Renumbered = false;
    // A step ended the string at once (another box took the cursor, the box overflowed).
    bool Abort = false;
    // Characters of the current string were inserted and the cursor paragraph is not laid
    // out for them yet.
    bool LayoutWaits = false;
    // The text width the window width last wrapped the text to.
    int32_t WrappedTextWidth = -1;
    // What the current string changed in a paragraph that was laid out before it, for the
    // layout's WrapHint: the paragraph, the chunk and the first position in it; EditUnknown once
    // the string changed anything else (another chunk or paragraph, a selection, the
    // paragraphs' chain) or the paragraph was not laid out when the string came to it.
    TParagraph* EditPar = nullptr;
    TLine* EditChunk = nullptr;
    int EditFrom = 0;
    bool EditUnknown = false;
};

}  // namespace richtext
