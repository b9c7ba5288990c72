#pragma once
// The text buffer over a rich-text editor's engine. The engine's own word iterator keeps the
// place: it finds the words through the document's text finder, selects the word last found
// and puts the caret after it, so that the walk goes on after a replaced word. Replacing
// types the new word over the selection through the engine's editing operations, so the
// change can be undone and the word keeps the formatting of its first character.
#include <cstdint>
#include <memory>
#include <string>

#include "spell/text_buffers.h"

namespace richtext {
class TRtRTFTextInput;
class TRtTextFinder;
}  // namespace richtext

namespace spell {

// The word iterator of a rich-text engine (cp1252 words).
class TRtWordIterator {
public:
    explicit TRtWordIterator(richtext::TRtRTFTextInput& engine);
    ~TRtWordIterator();
    TRtWordIterator(const TRtWordIterator&) = delete;
    TRtWordIterator& operator=(const TRtWordIterator&) = delete;

    // Starts again at the first word.
    void ResetWordIterator();
    // The next word; empty at the end of the text. After SelectFoundWord it continues from
    // the caret, that is after the selected (or replaced) word.
    std::string NextWord();
    // Selects the word last found and puts the caret after it.
    void SelectFoundWord();
    // Types text over the selection (one undo step) keeping the attribute of the selection's
    // first character.
    void SetSelText(const std::string& text);
    richtext::TRtRTFTextInput& Engine() { return engine_; }

private:
    richtext::TRtRTFTextInput& engine_;
    std::unique_ptr<richtext::TRtTextFinder> finder_;
    bool continueFromCursor_ = false;
    int32_t foundPos_ = 0, foundLen_ = 0;
};

class TRtBuf : public TPCharBuffer {
public:
    explicit TRtBuf(richtext::TRtRTFTextInput& engine);
    // The next word in cp437; words of 50 or more characters are passed over.
    std::string GetNextWord() override;
    void LoadText() override {}
    void SelectWord() override;
    void ReplaceWord(const std::string& text) override;
    bool GetModified() const override { return modified_; }
    void SetModified(bool value) override { modified_ = value; }
    TRtWordIterator& Iterator() { return iterator_; }

private:
    TRtWordIterator iterator_;
};

}  // namespace spell
