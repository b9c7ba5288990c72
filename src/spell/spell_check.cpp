// The check component: opening the shared dictionary, the check loop, checking all fields,
// word counts, checking while typing, and placing the dialog.
#include "spell/spell_check.h"

#include <algorithm>

#include "controls/notebook.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "richtext/editor/window/rt_edit.h"
#include "spell/dictionary.h"
#include "spell/oem_text.h"

namespace spell {

const char* const NoErrorsText = "No errors found. Spell checking complete...";
const char* const CompletedText = "Spell checking complete.";

namespace {

bool checking = false;

void ErrorBox(const std::string& text) {
    fw::MessageDlg(text, fw::TMsgDlgType::mtError, fw::mbOKOnly);
}
void InfoBox(const std::string& text) {
    fw::MessageDlg(text, fw::TMsgDlgType::mtInformation, fw::mbOKOnly);
}

}  // namespace

bool TSpellDlg::Checking() { return checking; }

TSpellDlg::CheckGuard::CheckGuard() { checking = true; }
TSpellDlg::CheckGuard::~CheckGuard() { checking = false; }

TSpellDlg::TSpellDlg(fw::TComponent* owner) : fw::TComponent(owner) {
    font_.SetName("MS Sans Serif");
    font_.SetSize(8);
    font_.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    MakeWordList(skipAllWords_);
    SetDialogStyle(TDialogTypes::dtWordPerfect);
}

TSpellDlg::~TSpellDlg() {
    *self_ = nullptr;
    FreeDictionary();
    if (dialog_) {
        CloseDialog();
        delete dialog_;  // its free notification clears dialog_
        dialog_ = nullptr;
    }
}

void TSpellDlg::Notification(fw::TComponent* component, fw::TOperation operation) {
    fw::TComponent::Notification(component, operation);
    if (operation == fw::TOperation::opRemove && component == dialog_) dialog_ = nullptr;
}

TAbsSpellDialog* TSpellDlg::CreateDialogForm(TDialogTypes style) {
    fw::TComponent* owner = Owner() ? Owner() : static_cast<fw::TComponent*>(fw::EnsureApplication());
    switch (style) {
        case TDialogTypes::dtMSWord: return new TMSSpellDlg(owner);
        case TDialogTypes::dtWordPro96: return new TW96SpellDlg(owner);
        default: return new TWPSpellDlgForm(owner);
    }
}

void TSpellDlg::SetDialogStyle(TDialogTypes style) {
    dialogStyle_ = style;
    delete dialog_;  // its free notification clears dialog_
    dialog_ = CreateDialogForm(style);
    dialog_->FreeNotification(this);
    if (!ShowGlyphs) dialog_->RemoveGlyphs();
    dialog_->SetFont(font_);
    dialog_->ShowAccentIcons(accentIcons_);
    dialog_->SuggestionCount = suggestions_;
}

void TSpellDlg::SetAccentIcons(TAccentSet v) {
    accentIcons_ = v;
    if (dialog_) dialog_->ShowAccentIcons(v);
}

void TSpellDlg::SetLabelLanguage(TLanguages v) {
    labelLanguage_ = v;
    if (dialog_) dialog_->SetLabelLanguage(static_cast<uint8_t>(v));
}

void TSpellDlg::SetSuggestions(uint8_t n) {
    if (n == 0) {
        InfoBox("Invalid number of suggestions.");
        n = 1;
    }
    suggestions_ = n;
    if (dialog_) dialog_->SuggestionCount = n;
}

void TSpellDlg::SetExclusionList(const std::string& name) {
    exclusionList_ = name;
    if (TDictionary* dict = SharedDictionary())
        if (!dict->LoadExclusionList(name) && !dict->ExclusionRefusal().empty()) ErrorBox(dict->ExclusionRefusal());
}

void TSpellDlg::SetFont(const fw::TFont& f) { font_.Assign(f); }

void TSpellDlg::SetHelpContext(int v) {
    helpContext_ = v;
    if (dialog_) dialog_->SetHelpContext(v);
}

// ---------------------------------------------------------------- the dictionary

bool TSpellDlg::OpenSpellDictionary() {
    if (DictionaryName.empty()) DictionaryName = fw::UpperCase("English.DCT");
    std::string path = fw::UpperCase(DictionaryPath);
    if (path == "APPLICATIONPATH") path = fw::ExtractFilePath(fw::EnsureApplication()->ExeName());
    else path = DictionaryPath;  // folders on this system keep their letter case
    if (!path.empty() && !fw::IsPathDelimiter(path.back())) path += fw::PathDelim;
    DictionaryPath = path;
    TDictionary& dict = AcquireSharedDictionary(this);
    if (!dict.AddDictionaryFile(path + DictionaryName)) {
        FreeDictionary();
        return false;
    }
    marksWithoutDictionary_ = false;
    if (!dict.OpenUserDictionary(UserDictionary) && !dict.UserFileRefusal().empty())
        ErrorBox(dict.UserFileRefusal());
    if (!exclusionList_.empty() && !dict.LoadExclusionList(exclusionList_) && !dict.ExclusionRefusal().empty())
        ErrorBox(dict.ExclusionRefusal());
    if (!AutoCorrectList.empty()) LoadAutoCorrectList();
    return true;
}

bool TSpellDlg::OpenDictionaries() {
    bool ok = false;
    try {
        ok = OpenSpellDictionary();
    } catch (...) {
        FreeDictionary();
        throw;
    }
    if (!ok) {
        ErrorBox("Error opening dictionary " + DictionaryPath + DictionaryName);
        CloseDialog();
        FreeDictionary();
    }
    return ok;
}

void TSpellDlg::FreeDictionary() { ReleaseSharedDictionary(this); }

void TSpellDlg::LoadAutoCorrectList() {
    std::string file = AutoCorrectList;
    if (!fw::FileExists(file)) file = FindWordListFile(AutoCorrectList, DictionaryPath);
    if (file.empty()) {
        ErrorBox(AutoCorrectList + " file not found.");
        return;
    }
    fw::TStringList lines;
    lines.LoadFromFile(file);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines[i].substr(0, 255);
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 >= line.size()) continue;
        changeFrom_.Add(fw::LowerCase(line.substr(0, eq)));
        changeTo_.Add(line.substr(eq + 1));
    }
}

bool TSpellDlg::IsWordKnown(const std::string& oemWord) {
    if (!SharedDictionary() || !HoldsSharedDictionary(this)) {
        if (!OpenSpellDictionary()) return false;
    }
    TDictionary* dict = SharedDictionary();
    return dict && dict->CheckWord(oemWord);
}

// ---------------------------------------------------------------- the dialog

void TSpellDlg::ProcessMessages() { fw::EnsureApplication()->ProcessMessages(); }

void TSpellDlg::ShowDialog() {
    if (!dialog_) SetDialogStyle(dialogStyle_);
    // Placed by its size: the size it shows at, grown with the screen font.
    dialog_->ScaleToScreenFont();
    dialog_->SetLeft(fw::Screen->Width() / 2 - dialog_->Width() / 2);
    if (AutoShift) PositionDialog(10);
    dialog_->Show();
    if (!ShowGlyphs) dialog_->RemoveGlyphs();
    dialog_->SetFont(font_);
}

void TSpellDlg::PositionDialog(int wordTop) {
    if (wordTop == 0 || !dialog_) return;
    const int screenHeight = fw::Screen->Height();
    const int top = wordTop > screenHeight / 2 ? 10 : screenHeight - dialog_->Height() - 10;
    const int before = dialog_->Top();
    dialog_->SetTop(top);
    // The pointer moves along with a dialog on the screen, so it stays over the button it was on.
    const int moved = dialog_->Top() - before;
    fw::TPoint p;
    if (moved != 0 && dialog_->Visible() && fw::GetCursorPos(p)) fw::SetCursorPos(p.X, p.Y + moved);
}

void TSpellDlg::CloseDialog() {
    for (fw::TWinControl* w : disabledWindows_) w->SetEnabled(true);
    disabledWindows_.clear();
    if (dialog_ && dialog_->Visible()) {
        try {
            dialog_->Hide();
        } catch (const fw::Exception&) {
        }
    }
}

int32_t TSpellDlg::WaitForChoice() {
    fw::TApplication* app = fw::EnsureApplication();
    // Each round waits for the next event (no spinning); a button press or the dialog's
    // window closing ends the wait.
    while (dialog_ && dialog_->ButtonCode == bcNone && dialog_->Visible() && !app->Terminated())
        app->HandleMessage();
    if (!dialog_ || dialog_->ButtonCode == bcNone) return bcClose;
    return dialog_->ButtonCode;
}

void TSpellDlg::ShowControl(fw::TControl* control) {
    fw::TWinControl* p = control ? control->Parent() : nullptr;
    for (int steps = 0; p && steps < 999; ++steps, p = p->Parent()) {
        if (auto* page = dynamic_cast<controls::TUiTabPage*>(p)) {
            if (controls::TUiNotebook* book = page->Notebook()) {
                for (int i = 0; i < book->GetPageCount(); ++i)
                    if (book->GetPage(i) == page && book->PageIndex() != i && book->Selectable(i)) book->SetPageIndex(i);
            }
        } else if (p->Visible() && dynamic_cast<fw::TCustomForm*>(p)) {
            break;
        }
    }
}

// ---------------------------------------------------------------- the check loop

int32_t TSpellDlg::CheckBuffer(TAbsBuffer& buffer) {
    const bool wasModified = buffer.GetModified();
    buffer.SetModified(false);
    buffer.SupportHTML = SupportHTML;
    bool changed = false, noReplacement = true, stopped = false;

    if (!OpenDictionaries()) return srStopped;
    TDictionary& dict = *SharedDictionary();

    ProcessMessages();
    if (!dialog_) SetDialogStyle(dialogStyle_);
    if (Faster) {
        dialog_->SetFoundLabel("Word found:");
        dialog_->SetNotFoundWord("  ...  ");
        dialog_->SetReplaceWord("  ...  ");
    }
    if (ForceModal && disabledWindows_.empty()) {
        for (int i = 0; i < fw::Screen->FormCount(); ++i) {
            fw::TCustomForm* f = fw::Screen->Forms(i);
            if (f != dialog_ && f->Enabled()) {
                f->SetEnabled(false);
                disabledWindows_.push_back(f);
            }
        }
    }
    dialog_->ButtonCode = bcNone;
    dialog_->ClearSuggestions();

    const fw::TCursor savedCursor = fw::Screen->Cursor();
    for (;;) {
        fw::Screen->SetCursor(fw::crHourGlass);
        if (buffer.GetModified()) {
            // The text changed (a replacement, or the teacher typed while the dialog waited):
            // read it again, however long it grew, and go on from the word around the place.
            changed = true;
            buffer.LoadText();
            buffer.BackToWordStart();
            buffer.SetModified(false);
        }
        const std::string w = buffer.GetNextWord();
        if (w.empty()) break;
        const std::string lw = fw::LowerCase(w);
        if (w.size() == 1 || buffer.AllDigits || dict.CheckWord(w)) {
            if (!Faster) {
                dialog_->SetFoundLabel("Word found:");
                dialog_->SetNotFoundWord(OemToAnsi(w));
                dialog_->SetReplaceWord(OemToAnsi(w));
            }
        } else if (const int k = changeFrom_.IndexOf(lw); k >= 0 && k < changeTo_.Count()) {
            buffer.SelectWord();
            buffer.ReplaceWord(changeTo_[k]);
        } else if (skipAllWords_.IndexOf(lw) >= 0) {
            // skipped always
        } else {
            fw::Screen->SetCursor(savedCursor);
            ShowControl(buffer.Control());
            buffer.SelectWord();
            if (!dialog_->Visible()) ShowDialog();
            if (AutoShift) PositionDialog(buffer.WordScreenTop());
            ProcessMessages();
            dialog_->SetFoundLabel("Not found:");
            dialog_->SetNotFoundWord(OemToAnsi(w));
            dialog_->SetReplaceWord(OemToAnsi(w));
            ProcessMessages();
            if (AutoSuggest) dialog_->FillSuggestions();
            dialog_->ButtonCode = bcNone;
            dialog_->FocusReplaceWord();
            const int32_t code = WaitForChoice();
            switch (code) {
                case bcReplace:
                case bcReplaceAll: {
                    const std::string with = dialog_->GetReplaceWord();
                    // Any difference counts, letter case included ("teh" -> "Teh").
                    if (with == OemToAnsi(w)) {
                        changed = true;
                        noReplacement = false;
                    } else if (buffer.ReplaceWord(with)) {
                        changed = true;
                        noReplacement = false;
                        dialog_->SetReplaceWord("");
                        if (code == bcReplaceAll) {
                            changeFrom_.Add(lw);
                            changeTo_.Add(with);
                        }
                    }
                    // A control that takes no replacement (read-only) keeps its word: nothing
                    // was replaced, and the word is not taken as corrected.
                    break;
                }
                case bcAdd: {
                    const std::string ansi = OemToAnsi(w);
                    if (dict.CheckWord(w)) {
                        InfoBox("\"" + ansi + "\" already in dictionary.");
                    } else if (!ConfirmAdd ||
                               fw::MessageDlg("Add \"" + ansi + "\" to dictionary?", fw::TMsgDlgType::mtConfirmation,
                                              fw::mbYesNo) == fw::mrYes) {
                        dict.AddUserWord(w);
                    }
                    dialog_->FocusReplaceWord();
                    break;
                }
                case bcSkipAll: skipAllWords_.Add(lw); break;
                case bcSkip: break;
                default:
                    CloseDialog();
                    stopped = true;
                    break;
            }
            if (stopped) break;
        }
        if (dialog_) dialog_->ClearSuggestions();
        ProcessMessages();
        if (dialog_ && dialog_->ButtonCode == bcClose) {
            CloseDialog();
            stopped = true;
            break;
        }
    }
    fw::Screen->SetCursor(savedCursor);
    buffer.SetModified(changed || wasModified);
    dict.SaveUserDictionary();

    const int32_t result = stopped ? srStopped : noReplacement ? srNoErrors : srReplaced;
    if (finishEachCheck_) {
        if (ShowCompletedDialog && result != srStopped) InfoBox(result == srNoErrors ? NoErrorsText : CompletedText);
        CloseDialog();
    }
    ProcessMessages();
    return result;
}

int32_t TSpellDlg::SpellCheck(fw::TWinControl* control) {
    auto* edit = dynamic_cast<fw::TCustomEdit*>(control);
    if (!edit) {
        // Said in the box; the caller goes on as after a check that found nothing.
        ErrorBox("Error : Unknown control.");
        return srNoErrors;
    }
    // One check at a time: a second one asked for while the first waits is refused.
    if (checking) return srNotChecked;
    CheckGuard guard;
    changeFrom_.Clear();
    changeTo_.Clear();
    const int selStart = edit->SelStart(), selLength = edit->SelLength();
    const bool hideSelection = edit->HideSelection();
    edit->SetHideSelection(false);
    int32_t result = srStopped;
    try {
        TCEBuffer buffer(edit);
        result = CheckBuffer(buffer);
    } catch (...) {
        edit->SetHideSelection(hideSelection);
        throw;
    }
    edit->SetSelStart(selStart);
    edit->SetSelLength(selLength);
    edit->SetHideSelection(hideSelection);
    return result;
}

bool TSpellDlg::MarksDictionaryReady() {
    if (marksWithoutDictionary_) return false;
    if (!SharedDictionary() || !HoldsSharedDictionary(this)) {
        bool ok = false;
        try {
            ok = OpenSpellDictionary();
        } catch (const std::exception&) {
            // A damaged file: no message while the teacher types; the check command reports it.
            FreeDictionary();
        }
        if (!ok) {
            marksWithoutDictionary_ = true;
            return false;
        }
    }
    return SharedDictionary() && SharedDictionary()->FirstFile();
}

bool TSpellDlg::IsMisspelledMark(const std::string& ansiWord) {
    // Without a dictionary no word can be called wrong.
    if (!MarksDictionaryReady()) return false;
    const std::string oem = AnsiToOem(ansiWord);
    size_t i = 0;
    while (i < oem.size()) {
        while (i < oem.size() && !IsWordChar(fw::Byte(oem[i]))) ++i;
        const size_t start = i;
        bool digits = true;
        while (i < oem.size() && IsWordChar(fw::Byte(oem[i]))) {
            if (oem[i] < '0' || oem[i] > '9') digits = false;
            ++i;
        }
        const std::string piece = oem.substr(start, i - start);
        // The check loop lets the same words pass: single letters, numbers, overlong runs.
        if (piece.size() < 2 || digits || piece.size() >= MaxWordLength) continue;
        if (skipAllWords_.IndexOf(fw::LowerCase(piece)) >= 0) continue;
        if (!IsWordKnown(piece)) return true;
    }
    return false;
}

void TSpellDlg::ServeSpellingMarks(richtext::TRtCustomRtfEdit& editor) {
    std::weak_ptr<TSpellDlg*> self = self_;
    // The editor's OnSpellCheckWord lives in its engine.
    richtext::TRtEditorEngine& engine = editor.Engine();
    engine.OnSpellCheckWord = [self](richtext::TRtCustomRtfEditClass*, const std::string& word, int& res, uint8_t*) {
        // res 1 keeps the marks as they are and leaves the word unchecked, so it is looked
        // at again once there is a dictionary to answer.
        const auto holder = self.lock();
        if (!holder || !*holder) {
            res = 1;  // nobody answers
            return;
        }
        try {
            res = !(*holder)->MarksDictionaryReady() ? 1 : (*holder)->IsMisspelledMark(word) ? 2 : 0;
        } catch (const std::exception&) {
            // A dictionary that turns out damaged in the middle of a look-up must not break
            // the teacher's typing; the check command reports the damage.
            res = 1;
        }
    };
    bool changed = false;
    for (richtext::TParagraph* p = engine.Paragraphs; p; p = p->Next)
        changed = engine.CheckParagraphSpelling(p, false) || changed;
    if (changed) engine.Repaint();
}

int32_t TSpellDlg::CheckAllFields(fw::TComponent* owner, bool showMessage) {
    if (checking || !owner) return srNotChecked;
    OpenDictionaries();
    finishEachCheck_ = false;
    int32_t result = srNoErrors;
    bool anyReplacement = false;
    try {
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            fw::TComponent* c = owner->Components(i);
            if (!IsCheckedControl(c)) continue;
            result = SpellCheck(static_cast<fw::TWinControl*>(c));
            if (result == srStopped) break;
            if (result == srReplaced) anyReplacement = true;
            if (result == srNotChecked) result = srNoErrors;
        }
    } catch (...) {
        finishEachCheck_ = true;
        CloseDialog();
        FreeDictionary();
        throw;
    }
    CloseDialog();
    FreeDictionary();
    if (result == srNoErrors && anyReplacement) result = srReplaced;
    if (showMessage && result != srStopped) InfoBox(result == srNoErrors ? NoErrorsText : CompletedText);
    CloseDialog();
    finishEachCheck_ = true;
    return result;
}

bool TSpellDlg::IsCheckedControl(fw::TComponent* component) const {
    return dynamic_cast<fw::TCustomEdit*>(component) != nullptr;
}

void TSpellDlg::WordCount(fw::TWinControl* control, int32_t& words, int32_t& unique) {
    auto* edit = dynamic_cast<fw::TCustomEdit*>(control);
    if (!edit) return;
    TCEBuffer buffer(edit);
    buffer.SupportHTML = SupportHTML;
    buffer.CountWords(words, unique);
}

// ---------------------------------------------------------------- checking while typing

std::string TSpellDlg::WordBeforeCaret(fw::TCustomEdit* edit, int& start) {
    const std::string text = AnsiToOem(edit->Text());
    int p = std::min(edit->SelStart(), static_cast<int>(text.size()));
    while (p > 0 && !IsWordChar(fw::Byte(text[p - 1]))) --p;
    const int end = p;
    while (p > 0 && IsWordChar(fw::Byte(text[p - 1]))) --p;
    start = p;
    return text.substr(p, end - p);
}

void TSpellDlg::CheckTypedWord(fw::TCustomEdit* edit, bool autoCorrect, char key) {
    if (!SharedDictionary() || !HoldsSharedDictionary(this)) OpenSpellDictionary();
    if (key != '\r' && key != ' ') return;
    int start = 0;
    const std::string word = WordBeforeCaret(edit, start);
    if (word.empty()) return;
    if (autoCorrect) {
        const int k = changeFrom_.IndexOf(fw::LowerCase(word));
        if (k >= 0 && k < changeTo_.Count()) {
            const int selStart = edit->SelStart(), selLength = edit->SelLength();
            const std::string with = changeTo_[k];
            edit->SetSelStart(start);
            edit->SetSelLength(static_cast<int>(word.size()));
            edit->SetSelText(with);
            edit->SetSelStart(selStart + static_cast<int>(with.size()) - static_cast<int>(word.size()));
            edit->SetSelLength(selLength);
        } else {
            BadWordTyped(edit, OemToAnsi(word), start);
        }
    } else if (!IsWordKnown(word)) {
        BadWordTyped(edit, OemToAnsi(word), start);
    }
}

}  // namespace spell
