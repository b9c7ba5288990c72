#pragma once
// The text buffer over a rich-text editor control. The editor's own word iterator keeps the
// place: it finds the words, selects the word last found and puts the caret after it, so the
// walk goes on after a replaced word and over text the teacher added meanwhile. Replacing
// goes through the editor's SetSelText, so the new word takes the formatting of the old one
// and the change can be undone.
#include <cstdint>
#include <string>

#include "spell/text_buffers.h"

namespace richtext {
class TRtCustomRtfEdit;
}

namespace spell {

class TRtBuf : public TPCharBuffer {
public:
    explicit TRtBuf(richtext::TRtCustomRtfEdit& editor);
    // The next word in cp437; words of 50 or more characters are passed over.
    std::string GetNextWord() override;
    // The editor's iterator reads the document itself: there is no copy to refresh, and it
    // goes on from the caret, so there is no place to step back to either.
    void LoadText() override {}
    void BackToWordStart() override {}
    void SelectWord() override;
    bool ReplaceWord(const std::string& text) override;
    bool GetModified() const override { return modified_; }
    void SetModified(bool value) override { modified_ = value; }
    richtext::TRtCustomRtfEdit& Editor() const { return editor_; }

private:
    richtext::TRtCustomRtfEdit& editor_;
    // Where the word last selected stood and the characters there then: the teacher may edit
    // while the dialog waits, and a replacement must not land on whatever moved into that place.
    int32_t selectedPos_ = 0, selectedLen_ = 0;
    std::string selectedText_;
};

}  // namespace spell
