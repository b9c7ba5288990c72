// The text buffers, the caret routines and the word count window.
#include "spell/text_buffers.h"

#include <cmath>
#include <cstdlib>

#include "framework/core/pascal.h"
#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/messages.h"
#include "framework/core/text_codec.h"
#include "spell/dictionary.h"
#include "spell/oem_text.h"

namespace spell {

// ---------------------------------------------------------------- TAbsBuffer

TAbsBuffer::TAbsBuffer(fw::TWinControl* control) : control_(control) {}

void TAbsBuffer::Reset() {
    Position = 1;
    WordStart = WordEnd = 1;
}

namespace {
TWordForm* wordForm = nullptr;
}

TWordForm* WordForm() { return wordForm; }

void TAbsBuffer::CountWords(int32_t& words, int32_t& unique) {
    Reset();
    words = 0;
    unique = 0;
    fw::TStringList seen;
    MakeWordList(seen);
    LoadText();
    fw::TApplication* app = fw::EnsureApplication();
    if (!wordForm) {
        wordForm = new TWordForm(app);
        // Forget the window if the application frees it.
        wordForm->OnDestroy = [](fw::TObject*) { wordForm = nullptr; };
    }
    wordForm->lblWords->SetCaption("0");
    wordForm->lblUniqueWords->SetCaption("0");
    if (!wordForm->Visible()) wordForm->Show();
    for (;;) {
        const std::string w = fw::UpperCase(GetNextWord());
        if (w.empty()) break;
        ++words;
        seen.Add(w);
        wordForm->lblWords->SetCaption(fw::IntToStr(words));
        wordForm->lblUniqueWords->SetCaption(fw::IntToStr(seen.Count()));
        app->ProcessMessages();
        if (!wordForm || !wordForm->Visible()) {
            words = 0;
            seen.Clear();
            break;
        }
    }
    unique = seen.Count();
}

// ---------------------------------------------------------------- TPCharBuffer

std::unique_ptr<TPCharBuffer> TPCharBuffer::CreateFromText(const std::string& ansiText) {
    std::unique_ptr<TPCharBuffer> b(new TPCharBuffer(nullptr));
    b->source_ = ansiText;
    b->LoadText();
    return b;
}

void TPCharBuffer::LoadText() {
    text_ = AnsiToOem(source_);
    // The scan stops at a NUL as it would in the classic text buffer.
    const size_t nul = text_.find('\0');
    if (nul != std::string::npos) text_.resize(nul);
}

std::string TPCharBuffer::GetNextWord() {
    const int32_t size = TextSize();
    for (;;) {
        WordStart = WordEnd = Position;
        AllDigits = true;
        bool inTag = false;
        while (Position < size) {
            const uint8_t c = fw::Byte(text_[Position - 1]);
            if (!inTag && IsWordChar(c)) break;
            if (SupportHTML) {
                if (inTag && c == '>') inTag = false;
                else if (c == '<') inTag = true;
            }
            ++Position;
        }
        if (Position >= size) return std::string();
        WordStart = Position;
        std::string word;
        while (Position < size && IsWordChar(fw::Byte(text_[Position - 1]))) {
            const char c = text_[Position - 1];
            word.push_back(c);
            ++Position;
            WordEnd = Position;
            if (c < '0' || c > '9') AllDigits = false;
        }
        if (word.size() < MaxWordLength) return word;
        // No word is that long: pass it over and go on with the next one.
    }
}

void TPCharBuffer::BackToWordStart() {
    while (Position > 1 && Position <= TextSize() - 1 && IsWordChar(fw::Byte(text_[Position - 1]))) --Position;
}

bool TPCharBuffer::ReplaceWord(const std::string&) {
    LoadText();
    return false;
}

// ---------------------------------------------------------------- TCEBuffer

TCEBuffer::TCEBuffer(fw::TCustomEdit* edit) : TPCharBuffer(edit), edit_(edit) { LoadText(); }

void TCEBuffer::LoadText() {
    text_ = AnsiToOem(edit_->Text());
    const size_t nul = text_.find('\0');
    if (nul != std::string::npos) text_.resize(nul);
}

void TCEBuffer::SelectWord() {
    edit_->SetSelStart(WordStart - 1);
    edit_->SetSelLength(WordEnd - WordStart);
    edit_->Invalidate();
}

bool TCEBuffer::ReplaceWord(const std::string& text) {
    if (edit_->ReadOnly()) return false;
    if (edit_->CanFocus()) edit_->SetFocus();
    SelectWord();
    Position = WordStart;
    edit_->SetSelText(text);
    Position += static_cast<int32_t>(text.size());
    LoadText();
    return true;
}

bool TCEBuffer::GetModified() const { return edit_->Modified(); }
void TCEBuffer::SetModified(bool value) { edit_->SetModified(value); }

int TCEBuffer::WordScreenTop() const {
    if (auto* memo = dynamic_cast<fw::TMemo*>(edit_)) return CaretLineScreenTop(*memo);
    return edit_->ClientToScreen(fw::TPoint{0, 0}).Y;
}

// ---------------------------------------------------------------- caret routines

fw::TPoint CaretPosition(const fw::TCustomEdit& edit) {
    if (auto* memo = dynamic_cast<const fw::TMemo*>(&edit)) return memo->CaretPos();
    return fw::TPoint{edit.SelStart(), 0};
}

int CaretLineScreenTop(fw::TMemo& memo) {
    // Counted from the first line the memo shows, which need not be its first line.
    const int firstVisible = static_cast<int>(memo.Perform(fw::EM_GETFIRSTVISIBLELINE));
    const int line = memo.CaretPos().Y - firstVisible;
    const int ppi = memo.Font()->PixelsPerInch();
    const int lineHeight = std::abs(static_cast<int>(fw::Round(double(memo.Font()->Height()) * ppi / 72.0)));
    return line * lineHeight + memo.ClientToScreen(fw::TPoint{0, 0}).Y;
}

// ---------------------------------------------------------------- TWordForm

TWordForm::TWordForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("WordForm");
    SetCaption("Word Count");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetClientWidth(210);
    SetClientHeight(110);
    auto label = [this](const std::string& name, const std::string& caption, int left, int top) {
        auto* l = new fw::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(left, top, 80, 16);
        return l;
    };
    label("Label1", "Words:", 12, 14);
    label("Label2", "Unique Words:", 12, 42);
    for (int i = 0; i < 2; ++i) {
        auto* b = new fw::TBevel(this);
        b->SetName(i == 0 ? "Bevel1" : "Bevel2");
        b->SetParent(this);
        b->SetBounds(104, 10 + 28 * i, 90, 22);
    }
    lblWords = label("lblWords", "0", 110, 14);
    lblUniqueWords = label("lblUniqueWords", "0", 110, 42);
    btnOk = new fw::TBitBtn(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetKind(fw::TBitBtnKind::bkOK);
    btnOk->SetModalResult(fw::mrNone);
    btnOk->SetBounds(66, 74, 80, 26);
    btnOk->OnClick = [this](fw::TObject* s) { btnOkClick(s); };
}

void TWordForm::btnOkClick(fw::TObject*) { Hide(); }

}  // namespace spell
