#include "check_support.h"

#include <gtest/gtest.h>

namespace spelltest {

namespace {
constexpr fw::UINT WM_SCRIPT_STEP = fw::WM_USER + 77;
}

void ScriptedSpellForm::FocusReplaceWord() {
    spell::TWPSpellDlgForm::FocusReplaceWord();
    // The loop also focuses the field after Add; only a cleared code means it will wait.
    if (ButtonCode != spell::bcNone) return;
    Shown.push_back(lblNotFound->Caption());
    std::vector<std::string> items;
    for (int i = 0; i < lstSuggest->Items().Count(); ++i) items.push_back(lstSuggest->Items()[i]);
    Suggested.push_back(items);
    fw::PostMessage(Handle(), WM_SCRIPT_STEP);
}

void ScriptedSpellForm::WndProc(fw::TMessage& message) {
    if (message.Msg != WM_SCRIPT_STEP) {
        spell::TWPSpellDlgForm::WndProc(message);
        return;
    }
    if (Next >= Script.size()) {
        ADD_FAILURE() << "the dialog showed \"" << Shown.back() << "\" with no script step left";
        btnClose->DoClick();
        return;
    }
    Script[Next++](*this);
}

ScriptStep ScriptedSpellForm::ReplaceWithFirst() {
    return [](ScriptedSpellForm& f) {
        if (f.lstSuggest->Items().Count() == 0) {
            ADD_FAILURE() << "no suggestions for " << f.Shown.back();
        } else {
            f.lstSuggest->SetItemIndex(0);
            f.lstSuggestChange(f.lstSuggest);
        }
        f.btnReplace->DoClick();
    };
}

ScriptStep ScriptedSpellForm::ReplaceWith(const std::string& text, int code) {
    return [text, code](ScriptedSpellForm& f) {
        f.edtWord->SetText(text);
        if (code == spell::bcReplaceAll) f.ButtonCode = spell::bcReplaceAll;  // this form has no such button
        else f.btnReplace->DoClick();
    };
}

ScriptStep ScriptedSpellForm::Press(int code) {
    return [code](ScriptedSpellForm& f) {
        switch (code) {
            case spell::bcAdd: f.btnAdd->DoClick(); break;
            case spell::bcSkip: f.btnSkip->DoClick(); break;
            case spell::bcSkipAll: f.btnSkipAll->DoClick(); break;
            case spell::bcClose: f.btnClose->DoClick(); break;
            default: f.ButtonCode = code; break;
        }
    };
}

ScriptStep ScriptedSpellForm::CloseWindow() {
    return [](ScriptedSpellForm& f) { f.Close(); };
}

}  // namespace spelltest
