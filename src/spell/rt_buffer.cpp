// The rich-text buffer and the engine's word iterator.
#include "spell/rt_buffer.h"

#include <algorithm>

#include "richtext/document/text_finder.h"
#include "richtext/editor/engine/input_engine.h"
#include "spell/oem_text.h"

namespace spell {

// ---------------------------------------------------------------- TRtWordIterator

TRtWordIterator::TRtWordIterator(richtext::TRtRTFTextInput& engine)
    : engine_(engine), finder_(std::make_unique<richtext::TRtTextFinder>()) {
    ResetWordIterator();
}

TRtWordIterator::~TRtWordIterator() = default;

void TRtWordIterator::ResetWordIterator() {
    finder_->Document = &engine_;
    finder_->Init();
    continueFromCursor_ = false;
    foundPos_ = foundLen_ = 0;
}

std::string TRtWordIterator::NextWord() {
    richtext::TRtTextFinder& f = *finder_;
    f.Document = &engine_;
    if (!f.FirstParagraph || !f.CurPar) f.Reset();
    f.WildcardChar = '*';
    f.StopChar = ' ';
    f.StopAtWordEnd = true;
    f.SkipHiddenInWords = true;
    if (continueFromCursor_) {
        // The text may have changed since the last word (a replacement, or the teacher typed
        // while the dialog waited): walk to the caret from the top.
        f.Reset();
        f.MoveTo(engine_.CursorPosition());
    }
    continueFromCursor_ = false;
    std::string word;
    while (word.empty() && f.FindNext("*")) word = f.FoundText();
    if (word.empty()) {
        foundPos_ = foundLen_ = 0;
        return word;
    }
    foundPos_ = f.FoundPosition();
    foundLen_ = f.FoundLength();
    return word;
}

void TRtWordIterator::SelectFoundWord() {
    if (foundLen_ <= 0) return;
    engine_.MoveCursorToOffset(foundPos_);
    engine_.MoveCursorToOffset(foundPos_ + foundLen_);
    engine_.CursorMoved();
    engine_.SelectOffsets(foundPos_, foundLen_);
    engine_.ShowCursor();
    continueFromCursor_ = true;
}

void TRtWordIterator::SetSelText(const std::string& text) {
    int32_t start = 0, length = 0;
    if (engine_.GetSelectionRange(start, length) && length > 0) {
        engine_.SetSelStart(start);
        engine_.SetSelLength(length);
    }
    // Setting the selection's start takes the writing attribute from its first character, and
    // typing over the selection writes with it, but not its spelling marks: the new word is
    // looked at afresh, not shown as misspelled as the old one was.
    for (auto bit : {richtext::afsHyphen, richtext::afsWasChecked, richtext::afsMisSpelled})
        engine_.WritingAttr.Style.Exclude(bit);
    engine_.ProgrammaticSelText = true;
    struct Finally {
        richtext::TRtRTFTextInput& e;
        ~Finally() { e.ProgrammaticSelText = false; }
    } finally{engine_};
    engine_.InputText(text, true);
}

// ---------------------------------------------------------------- TRtBuf

TRtBuf::TRtBuf(richtext::TRtRTFTextInput& engine) : TPCharBuffer(nullptr), iterator_(engine) {}

std::string TRtBuf::GetNextWord() {
    for (;;) {
        std::string w = iterator_.NextWord();
        if (w.size() > 255) w.resize(255);
        AllDigits = std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (w.size() < MaxWordLength) return AnsiToOem(w);
        // No word is that long: pass it over and go on with the next one (the finder goes
        // on after its last match).
    }
}

void TRtBuf::SelectWord() { iterator_.SelectFoundWord(); }

void TRtBuf::ReplaceWord(const std::string& text) {
    iterator_.SelectFoundWord();
    iterator_.SetSelText(text);
    modified_ = true;
}

}  // namespace spell
