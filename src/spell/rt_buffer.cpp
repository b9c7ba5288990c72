// The rich-text buffer: the editor's word iterator, converted to the dictionary's code page.
#include "spell/rt_buffer.h"

#include <algorithm>

#include "richtext/document/text_finder.h"
#include "richtext/editor/window/rt_edit.h"
#include "spell/oem_text.h"

namespace spell {

namespace {

// The characters of the text at absolute offsets pos .. pos + len - 1 (a paragraph end counts
// as one character, a carriage return).
std::string TextAt(const richtext::TRtEditorEngine& e, int32_t pos, int32_t len) {
    std::string out;
    const int64_t end = int64_t(pos) + len;
    int64_t o = 0;
    for (const richtext::TParagraph* p = e.Paragraphs; p && o < end; p = p->Next) {
        for (const richtext::TLine* l = p->FirstLine; l && o < end; l = l->Next) {
            for (int i = 0; i < l->Len; ++i, ++o)
                if (o >= pos && o < end) out += l->Chars[i];
        }
        if (o >= pos && o < end) out += '\r';
        ++o;
    }
    return out;
}

}  // namespace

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

void TRtBuf::SelectWord() {
    const richtext::TRtTextFinder& f = editor_.TextFinder();
    selectedPos_ = f.FoundPosition();
    selectedLen_ = f.FoundLength();
    selectedText_ = selectedLen_ > 0 ? TextAt(editor_.Engine(), selectedPos_, selectedLen_) : std::string();
    editor_.SelectFoundWord();
}

bool TRtBuf::ReplaceWord(const std::string& text) {
    if (editor_.GetReadOnly()) return false;
    // The check loop selected the word before it let the program's messages run. When the
    // teacher changed the text meanwhile so that the word no longer stands where it was, the
    // replacement is left out rather than typed over other characters; the walk goes on from
    // the caret.
    if (selectedLen_ <= 0 || TextAt(editor_.Engine(), selectedPos_, selectedLen_) != selectedText_) return false;
    editor_.SelectRange(selectedPos_, selectedLen_);
    editor_.SetSelText(text);
    modified_ = true;
    return true;
}

}  // namespace spell
