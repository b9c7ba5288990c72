#pragma once
// The three spell-check dialog forms. They are modeless: a button stores its code in
// ButtonCode for the check loop to read, and the form stays open. Each offers the word not
// found, a replacement field with quick completion, a list of suggestions and a panel of
// accent buttons.
#include <cstdint>
#include <string>

#include "framework/core/set.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace spell {

enum class TAccents : uint8_t { acSpanish };
using TAccentSet = fw::TSet<TAccents, 1>;
enum class TLanguages : uint8_t { lgEnglish };

// Button codes.
enum : int32_t {
    bcNone = 0,
    bcClose = 2,
    bcReplace = 20,
    bcAdd = 21,
    bcSkip = 22,
    bcSkipAll = 23,
    bcReplaceAll = 24,
};

// An edit for the dialogs: Enter moves to the next control; Ctrl+Up gives capitals, Ctrl+Down
// lower case with a capital first letter. The three keys are swallowed.
class TEnterEdit : public fw::TEdit {
public:
    explicit TEnterEdit(fw::TComponent* owner) : fw::TEdit(owner) {}
    std::string ClassName() const override { return "TEnterEdit"; }
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
};

// A list box that fires OnChange after every click or keyboard selection that leaves an
// item selected.
class TNewListBox : public fw::TListBox {
public:
    explicit TNewListBox(fw::TComponent* owner);
    std::string ClassName() const override { return "TNewListBox"; }
    fw::TNotifyEvent OnChange;
    void KeyUp(uint16_t& Key, fw::TShiftState Shift) override;
    void DoClick() override;

private:
    void Changed();
};

class TAbsSpellDialog : public fw::TForm {
public:
    explicit TAbsSpellDialog(fw::TComponent* owner) : fw::TForm(owner) {}
    std::string ClassName() const override { return "TAbsSpellDialog"; }

    uint8_t SuggestionCount = 10;
    uint8_t LabelLanguage = 0;
    int32_t ButtonCode = bcNone;

    virtual void SetFoundLabel(const std::string& text) = 0;
    virtual void SetNotFoundWord(const std::string& text) = 0;
    virtual void SetReplaceWord(const std::string& text) = 0;
    virtual std::string GetReplaceWord() const = 0;
    virtual void FocusReplaceWord() = 0;
    virtual void SetLabels();
    virtual void EnableSkip() = 0;
    virtual void DisableSkip() = 0;
    virtual void ShowAccentIcons(TAccentSet accents) = 0;
    virtual void ClearSuggestions() = 0;
    virtual void FillSuggestions() = 0;
    // Clears the picture of every bitmap button.
    virtual void RemoveGlyphs();
    void SetLabelLanguage(uint8_t index);
};

// What the three forms share: the named controls and their handlers.
class TSpellDialogForm : public TAbsSpellDialog {
public:
    explicit TSpellDialogForm(fw::TComponent* owner);
    std::string ClassName() const override { return "TSpellDialogForm"; }

    void SetFoundLabel(const std::string& text) override;
    void SetNotFoundWord(const std::string& text) override;
    void SetReplaceWord(const std::string& text) override;
    std::string GetReplaceWord() const override;
    void FocusReplaceWord() override;
    void EnableSkip() override;
    void DisableSkip() override;
    void ClearSuggestions() override;
    void FillSuggestions() override;

    void btnReplaceClick(fw::TObject*) { ButtonCode = bcReplace; }
    void btnAddClick(fw::TObject*) { ButtonCode = bcAdd; }
    void btnSkipClick(fw::TObject*) { ButtonCode = bcSkip; }
    void btnSkipAllClick(fw::TObject*) { ButtonCode = bcSkipAll; }
    void btnReplaceAllClick(fw::TObject*) { ButtonCode = bcReplaceAll; }
    void btnCloseClick(fw::TObject*) { ButtonCode = bcClose; }
    void btnSuggestClick(fw::TObject*) { FillSuggestions(); }
    // The selected suggestion, when there is one, becomes the replacement.
    void lstSuggestChange(fw::TObject*);
    void lstSuggestDblClick(fw::TObject*);
    void AccentClick(fw::TObject* sender);
    void QuickSuggest(fw::TObject*, uint16_t& Key, fw::TShiftState Shift);

    fw::TLabel* lblFound = nullptr;
    fw::TLabel* lblNotFound = nullptr;  // the word not found (a read-only edit shows it in one form)
    fw::TLabel* lblReplace = nullptr;
    fw::TLabel* lblSuggestions = nullptr;
    TEnterEdit* edtCurWord = nullptr;
    TEnterEdit* edtWord = nullptr;
    TNewListBox* lstSuggest = nullptr;
    fw::TBitBtn* btnReplace = nullptr;
    fw::TBitBtn* btnReplaceAll = nullptr;
    fw::TBitBtn* btnAdd = nullptr;
    fw::TBitBtn* btnSkip = nullptr;
    fw::TBitBtn* btnSkipAll = nullptr;
    fw::TBitBtn* btnSuggest = nullptr;
    fw::TBitBtn* btnClose = nullptr;
    fw::TPanel* pnlIcons = nullptr;

protected:
    fw::TLabel* MakeLabel(const std::string& name, const std::string& caption, fw::TWinControl* parent, int left,
                          int top, int width);
    fw::TBitBtn* MakeButton(const std::string& name, const std::string& caption, fw::TWinControl* parent, int left,
                            int top, int width, int height, void (TSpellDialogForm::*handler)(fw::TObject*));
    TEnterEdit* MakeWordEdit(fw::TWinControl* parent, int left, int top);
    TNewListBox* MakeSuggestList(fw::TWinControl* parent, int left, int top, int height);
    fw::TPanel* MakeIconPanel(fw::TWinControl* parent, int left, int top);
    // Moves the list below the accent panel (shown) or over its place (hidden).
    void PlaceAccentPanel(TAccentSet accents, int listHeight);
};

// The style the program's windows use: "Spell Checker".
class TWPSpellDlgForm : public TSpellDialogForm {
public:
    explicit TWPSpellDlgForm(fw::TComponent* owner);
    std::string ClassName() const override { return "TWPSpellDlg"; }
    void SetLabels() override;
    void ShowAccentIcons(TAccentSet accents) override;
};

// "Spelling", with the word not found in a read-only field.
class TMSSpellDlg : public TSpellDialogForm {
public:
    explicit TMSSpellDlg(fw::TComponent* owner);
    std::string ClassName() const override { return "TMSSpellDlg"; }
    void SetNotFoundWord(const std::string& text) override;
    void SetLabels() override;
    void ShowAccentIcons(TAccentSet accents) override;
    fw::TBitBtn* btnHelp = nullptr;
    fw::TBitBtn* btnAutoCorrect = nullptr;
    fw::TBitBtn* btnOptions = nullptr;
    fw::TBitBtn* btnUndo = nullptr;
};

// A borderless strip.
class TW96SpellDlg : public TSpellDialogForm {
public:
    explicit TW96SpellDlg(fw::TComponent* owner);
    std::string ClassName() const override { return "TW96SpellDlg"; }
    void SetNotFoundWord(const std::string&) override {}
    void SetLabels() override;
    void ShowAccentIcons(TAccentSet accents) override;
    // Leaving the replacement field for anything but a button says whether the typed word
    // is known.
    void edtWordExit(fw::TObject*);
    fw::TLabel* lblSpellChk = nullptr;
    fw::TBitBtn* SpeedButton1 = nullptr;
};

}  // namespace spell
