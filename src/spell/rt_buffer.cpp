// The rich-text buffer: the editor's word iterator, converted to the dictionary's code page.
#include "spell/rt_buffer.h"

#include <algorithm>

#include "richtext/editor/window/rt_edit.h"
#include "spell/oem_text.h"

namespace spell {

TRtBuf::TRtBuf(richtext::TRtCustomRtfEdit& editor) : TPCharBuffer(&editor), editor_(editor) {}

std::string TRtBuf::GetNextWord() {
    for (;;) {
        std::string w;
        editor_.NextWord(w);
        if (w.size() > 255) w.resize(255);
        AllDigits = std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (w.size() < MaxWordLength) return AnsiToOem(w);
        // No word is that long: pass it over and go on with the next one (the iterator goes
        // on after its last match).
    }
}

void TRtBuf::SelectWord() { editor_.SelectFoundWord(); }

void TRtBuf::ReplaceWord(const std::string& text) {
    // The check loop selects the word before it asks; selecting it again here also covers a
    // replacement from the Replace All list, and leaves the iterator going on after the word.
    editor_.SelectFoundWord();
    editor_.SetSelText(text);
    modified_ = true;
}

}  // namespace spell
