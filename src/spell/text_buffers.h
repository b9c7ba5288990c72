#pragma once
// Text buffers: the check loop and the word count walk a control's text through them without
// knowing the control. A buffer hands out the words one by one (cp437), selects the word last
// handed out in its control, replaces it, and says whether the control's text changed.
//
// TPCharBuffer scans a text of its own; TCEBuffer fills it from an edit or memo. The buffer
// over a rich-text editor (TRtBuf, rt_buffer.h) leaves the walk to the engine's word
// iterator and keeps its own modified flag.
#include <cstdint>
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace fw {
class TBevel;
}

namespace spell {

class TAbsBuffer {
public:
    explicit TAbsBuffer(fw::TWinControl* control);
    virtual ~TAbsBuffer() = default;
    TAbsBuffer(const TAbsBuffer&) = delete;
    TAbsBuffer& operator=(const TAbsBuffer&) = delete;

    fw::TWinControl* Control() const { return control_; }
    // The next word (cp437; empty at the end of the text). Words of 50 or more characters
    // are passed over, so one overlong run of letters does not end the walk.
    virtual std::string GetNextWord() = 0;
    virtual void BackToWordStart() = 0;
    // (Re)reads the text from its source, keeping the scan position.
    virtual void LoadText() = 0;
    virtual void SelectWord() {}
    // Replaces the word last handed out by text (cp1252) and goes on after it; false when
    // nothing was replaced (a read-only control, or a text of its own that has no control).
    virtual bool ReplaceWord(const std::string& text) = 0;
    virtual bool GetModified() const = 0;
    virtual void SetModified(bool value) = 0;
    // The screen Y of the word, so the dialog can move out of its way; 0 when unknown.
    virtual int WordScreenTop() const { return 0; }

    // Counts every word and the distinct ones (letter case ignored), showing the running
    // counts in the "Word Count" window. Closing the window stops and gives 0 words.
    void CountWords(int32_t& words, int32_t& unique);
    void Reset();

    int32_t Position = 1;
    int32_t WordStart = 1, WordEnd = 1;
    bool AllDigits = false;
    bool SupportHTML = false;

protected:
    fw::TWinControl* control_ = nullptr;
};

// Scans Text (cp437), NUL-free; Position is 1-based.
class TPCharBuffer : public TAbsBuffer {
public:
    // A buffer over a caller's cp1252 text, with no control.
    static std::unique_ptr<TPCharBuffer> CreateFromText(const std::string& ansiText);
    std::string GetNextWord() override;
    void BackToWordStart() override;
    void LoadText() override;
    bool ReplaceWord(const std::string& text) override;
    bool GetModified() const override { return modified_; }
    void SetModified(bool value) override { modified_ = value; }

    const std::string& Text() const { return text_; }
    int32_t TextSize() const { return static_cast<int32_t>(text_.size()) + 1; }

protected:
    explicit TPCharBuffer(fw::TWinControl* control) : TAbsBuffer(control) {}
    std::string text_;
    std::string source_;  // the caller's text, for a buffer made from text
    bool modified_ = false;
};

// A buffer over an edit or memo control.
class TCEBuffer : public TPCharBuffer {
public:
    explicit TCEBuffer(fw::TCustomEdit* edit);
    // Reads the whole current text, however much it grew since the check began.
    void LoadText() override;
    void SelectWord() override;
    bool ReplaceWord(const std::string& text) override;
    bool GetModified() const override;
    void SetModified(bool value) override;
    int WordScreenTop() const override;

private:
    fw::TCustomEdit* edit_;
};

// The caret's (column, line) in an edit: the line that holds SelStart and the offset in it.
fw::TPoint CaretPosition(const fw::TCustomEdit& edit);
// The screen Y of the caret's line in a memo.
int CaretLineScreenTop(fw::TMemo& memo);

// The "Word Count" window (one for the process, created on the first count).
class TWordForm : public fw::TForm {
public:
    explicit TWordForm(fw::TComponent* owner);
    std::string ClassName() const override { return "TWordForm"; }
    fw::TLabel* lblWords = nullptr;
    fw::TLabel* lblUniqueWords = nullptr;
    fw::TBitBtn* btnOk = nullptr;
    void btnOkClick(fw::TObject* sender);
};
TWordForm* WordForm();

}  // namespace spell
