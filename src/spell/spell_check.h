#pragma once
// The spell-check component that windows drop beside their edit controls, and its check
// loop: words from a text buffer are looked up, and each unknown one is selected in its
// control and shown in the (modeless) dialog of the chosen style while the loop keeps the
// program's messages flowing until the teacher chooses.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/component.h"
#include "framework/core/string_list.h"
#include "framework/graphics/font.h"
#include "framework/widgets/stdctrls.h"
#include "spell/spell_dialogs.h"
#include "spell/text_buffers.h"

namespace richtext {
class TRtCustomRtfEdit;
}

namespace spell {

enum class TDialogTypes : uint8_t { dtWordPerfect, dtMSWord, dtWordPro96 };

// Results of a check.
enum : int32_t {
    // Checked to the end, nothing replaced: "No errors found. Spell checking complete...".
    srNoErrors = 0,
    // Checked to the end with at least one Replace or Replace All: "Spell checking complete.".
    srReplaced = 1,
    // The teacher closed the dialog, or the dictionary could not be opened.
    srStopped = 2,
    // Nothing was checked: a check asked for while another one waits for the teacher.
    srNotChecked = 3,
};

extern const char* const NoErrorsText;   // "No errors found. Spell checking complete..."
extern const char* const CompletedText;  // "Spell checking complete."

class TSpellDlg : public fw::TComponent {
public:
    explicit TSpellDlg(fw::TComponent* owner);
    ~TSpellDlg() override;
    std::string ClassName() const override { return "TSpellDlg"; }

    // Checks an edit or memo: srNoErrors, srReplaced or srStopped. Any other control gets
    // the box "Error : Unknown control." and srNoErrors.
    virtual int32_t SpellCheck(fw::TWinControl* control);
    // Serves a rich-text editor's as-you-type marks (its OnSpellCheckWord) from this
    // component's dictionary and marks the text it already holds. Once the component is gone
    // the editor's marks stay as they are; without a usable dictionary no word is marked.
    void ServeSpellingMarks(richtext::TRtCustomRtfEdit& editor);
    // Whether the marks would call a (cp1252) word misspelled: a piece of two or more word
    // characters, not all digits, that neither the dictionary nor Skip All knows.
    bool IsMisspelledMark(const std::string& ansiWord);
    // Whether the marks have a dictionary to answer from, opening it when there is none; a
    // missing or damaged file gives false, silently, until a check opens one.
    bool MarksDictionaryReady();
    // Checks every accepted control among the owner's components, in component order.
    int32_t CheckAllFields(fw::TComponent* owner, bool showMessage);
    // The loop over one buffer.
    int32_t CheckBuffer(TAbsBuffer& buffer);
    virtual void WordCount(fw::TWinControl* control, int32_t& words, int32_t& unique);
    bool IsWordKnown(const std::string& oemWord);
    // Checking while typing: Enter or space after a word.
    void CheckTypedWord(fw::TCustomEdit* edit, bool autoCorrect, char key);
    std::string WordBeforeCaret(fw::TCustomEdit* edit, int& start);
    virtual void BadWordTyped(fw::TCustomEdit*, const std::string&, int) {}
    // Switches notebook pages so the control shows.
    void ShowControl(fw::TControl* control);
    // Lets go of this component's hold on the shared dictionary.
    void FreeDictionary();

    // Properties.
    TAccentSet AccentIcons() const { return accentIcons_; }
    void SetAccentIcons(TAccentSet v);
    std::string AutoCorrectList;
    bool AutoShift = false;
    bool AutoSuggest = true;
    bool ConfirmAdd = true;
    TDialogTypes DialogStyle() const { return dialogStyle_; }
    virtual void SetDialogStyle(TDialogTypes style);
    std::string DictionaryName;
    std::string DictionaryPath = "APPLICATIONPATH";
    TLanguages DictionaryType = TLanguages::lgEnglish;
    const std::string& ExclusionList() const { return exclusionList_; }
    void SetExclusionList(const std::string& name);
    fw::TFont& Font() { return font_; }
    void SetFont(const fw::TFont& f);
    bool Faster = true;
    bool ForceModal = false;
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v);
    TLanguages LabelLanguage() const { return labelLanguage_; }
    void SetLabelLanguage(TLanguages v);
    uint8_t Suggestions() const { return suggestions_; }
    void SetSuggestions(uint8_t n);
    bool ShowCompletedDialog = true;
    bool ShowGlyphs = true;
    bool SupportHTML = false;
    std::string UserDictionary = "CUSTOM.DIC";

    TAbsSpellDialog* Dialog() const { return dialog_; }
    fw::TStringList& SkipAllWords() { return skipAllWords_; }
    fw::TStringList& ChangeFrom() { return changeFrom_; }
    fw::TStringList& ChangeTo() { return changeTo_; }
    // True while a check of any component waits for the teacher.
    static bool Checking();

protected:
    // Whether CheckAllFields checks the component: edit and memo controls here.
    virtual bool IsCheckedControl(fw::TComponent* component) const;
    // Marks a check in progress for its whole run, exceptions included; Checking() answers
    // it, and a check asked for meanwhile is refused.
    struct CheckGuard {
        CheckGuard();
        ~CheckGuard();
        CheckGuard(const CheckGuard&) = delete;
        CheckGuard& operator=(const CheckGuard&) = delete;
    };
    // The dialog form of a style, owned by the component's owner.
    virtual TAbsSpellDialog* CreateDialogForm(TDialogTypes style);
    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    bool OpenSpellDictionary();
    bool OpenDictionaries();
    void LoadAutoCorrectList();
    void ShowDialog();
    void PositionDialog(int wordTop);
    void CloseDialog();
    // Waits, running the event loop, until a button is pressed or the dialog closes.
    int32_t WaitForChoice();
    void ProcessMessages();
    bool finishEachCheck_ = true;

private:
    TAccentSet accentIcons_;
    TDialogTypes dialogStyle_ = TDialogTypes::dtWordPerfect;
    std::string exclusionList_;
    fw::TFont font_;
    int helpContext_ = 0;
    TLanguages labelLanguage_ = TLanguages::lgEnglish;
    uint8_t suggestions_ = 10;
    TAbsSpellDialog* dialog_ = nullptr;
    fw::TStringList skipAllWords_, changeFrom_, changeTo_;
    std::vector<fw::TWinControl*> disabledWindows_;
    // The marks found no dictionary to open: they ask again only after a check opened one,
    // instead of trying the file for every word typed.
    bool marksWithoutDictionary_ = false;
    // Engines served with marks hold this; it is cleared when the component goes.
    std::shared_ptr<TSpellDlg*> self_ = std::make_shared<TSpellDlg*>(this);
};

}  // namespace spell
