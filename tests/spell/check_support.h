#pragma once
// A check component whose dialog is scripted: each time the check loop waits for a choice,
// the dialog posts itself a message, and the next step of the script runs when the event
// loop delivers it (so a loop that did not pump the program's messages would wait for ever
// instead of passing). Every word the dialog was shown is recorded.
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/messages.h"
#include "spell/spell_check.h"
#include "spell/wp_spell_check.h"

namespace spelltest {

class ScriptedSpellForm;
using ScriptStep = std::function<void(ScriptedSpellForm& form)>;

class ScriptedSpellForm : public spell::TWPSpellDlgForm {
public:
    explicit ScriptedSpellForm(fw::TComponent* owner) : spell::TWPSpellDlgForm(owner) {}
    void FocusReplaceWord() override;
    void WndProc(fw::TMessage& message) override;

    std::vector<ScriptStep> Script;
    size_t Next = 0;
    std::vector<std::string> Shown;                     // words not found, as shown
    std::vector<std::vector<std::string>> Suggested;    // the suggestion list at each

    // Steps: choose a suggestion (or type a replacement), then press a button.
    static ScriptStep ReplaceWithFirst();
    static ScriptStep ReplaceWith(const std::string& text, int code = spell::bcReplace);
    static ScriptStep Press(int code);
    static ScriptStep CloseWindow();
};

// A check component (the plain one or the rich-text one) with the scripted dialog, reading
// its dictionary from the given folder.
template <class Component>
class ScriptedChecker : public Component {
public:
    explicit ScriptedChecker(fw::TComponent* owner, const std::string& dictionaryFolder) : Component(owner) {
        this->DictionaryPath = dictionaryFolder;
        this->SetDialogStyle(spell::TDialogTypes::dtWordPerfect);
    }
    ScriptedSpellForm& Form() { return *static_cast<ScriptedSpellForm*>(this->Dialog()); }

protected:
    spell::TAbsSpellDialog* CreateDialogForm(spell::TDialogTypes) override {
        return new ScriptedSpellForm(this->Owner());
    }
};

using ScriptedSpellDlg = ScriptedChecker<spell::TSpellDlg>;
using ScriptedWPSpellDlg = ScriptedChecker<spell::TWPSpellDlg>;

}  // namespace spelltest
