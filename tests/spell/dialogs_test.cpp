// The dialog forms driven as the teacher would: keys, clicks and the replacement field.
#include <gtest/gtest.h>

#include "framework/widgets/application.h"
#include "framework/widgets/keys.h"
#include "spell/dictionary.h"
#include "spell/spell_dialogs.h"
#include "spell_fixtures.h"
#include "support/ui/form_driver.h"

namespace dialogs_test {

using spell::TSpellDialogForm;

namespace {

class SpellDialogTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fw::EnsureApplication();
        spelltest::MakeDictionary(folder.Path(), {"cat", "catalog", "cats", "cab", "the"});
        spell::AcquireSharedDictionary(this).AddDictionaryFile(folder.File("ENGLISH.DCT"));
        switch (GetParam()) {
            case 0: form.reset(new spell::TWPSpellDlgForm(nullptr)); break;
            case 1: form.reset(new spell::TMSSpellDlg(nullptr)); break;
            default: form.reset(new spell::TW96SpellDlg(nullptr)); break;
        }
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        spell::ReleaseSharedDictionary(this);
    }
    std::vector<std::string> Suggestions() const {
        std::vector<std::string> items;
        for (int i = 0; i < form->lstSuggest->Items().Count(); ++i) items.push_back(form->lstSuggest->Items()[i]);
        return items;
    }
    testsupport::TempProgramFolder folder;
    std::unique_ptr<TSpellDialogForm> form;
    std::unique_ptr<testsupport::FormDriver> driver;
};

}  // namespace

TEST_P(SpellDialogTest, EscapePressesClose) {
    driver->Focus(*form->edtWord);
    driver->PressKey(fw::VK_ESCAPE);
    driver->ProcessMessages();
    EXPECT_EQ(form->ButtonCode, spell::bcClose);
}

TEST_P(SpellDialogTest, ButtonsStoreTheirCodesAndLeaveTheFormOpen) {
    struct Row {
        fw::TBitBtn* button;
        int code;
    } rows[] = {{form->btnReplace, spell::bcReplace}, {form->btnAdd, spell::bcAdd}, {form->btnSkip, spell::bcSkip},
                {form->btnSkipAll, spell::bcSkipAll}, {form->btnClose, spell::bcClose}};
    for (const Row& r : rows) {
        form->ButtonCode = spell::bcNone;
        driver->Click(*r.button);
        EXPECT_EQ(form->ButtonCode, r.code) << r.button->Name();
        EXPECT_TRUE(form->Visible());
    }
}

TEST_P(SpellDialogTest, CtrlUpAndDownChangeTheCaseOfTheField) {
    form->SetReplaceWord("hELLo");
    driver->Focus(*form->edtWord);
    driver->PressKey(fw::VK_UP, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(form->GetReplaceWord(), "HELLO");
    driver->PressKey(fw::VK_DOWN, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(form->GetReplaceWord(), "Hello");
}

TEST_P(SpellDialogTest, TypingCompletesFromTheDictionaryAndBackspaceKeepsTheList) {
    form->SetReplaceWord("");
    driver->Focus(*form->edtWord);
    driver->TypeKeys("Ca");
    EXPECT_EQ(Suggestions(), (std::vector<std::string>{"Cab", "Cat", "Catalog", "Cats"}));
    driver->PressKey(fw::VK_BACK);
    driver->PressKey(fw::VK_BACK);
    EXPECT_EQ(form->GetReplaceWord(), "");
    EXPECT_EQ(Suggestions(), (std::vector<std::string>{"Cab", "Cat", "Catalog", "Cats"}));
}

TEST_P(SpellDialogTest, SuggestAndDoubleClickReplace) {
    form->SetReplaceWord("");
    form->FillSuggestions();
    EXPECT_TRUE(Suggestions().empty());
    EXPECT_EQ(form->GetReplaceWord(), "");
    form->SetReplaceWord("catz");
    form->FillSuggestions();
    ASSERT_FALSE(Suggestions().empty());
    EXPECT_EQ(form->GetReplaceWord(), Suggestions().front());
    form->lstSuggest->SetItemIndex(int(Suggestions().size()) - 1);
    form->lstSuggestDblClick(form->lstSuggest);
    EXPECT_EQ(form->GetReplaceWord(), Suggestions().back());
    EXPECT_EQ(form->ButtonCode, spell::bcReplace);
}

TEST_P(SpellDialogTest, AccentButtonsTypeTheirLetter) {
    form->ShowAccentIcons(spell::TAccentSet{spell::TAccents::acSpanish});
    EXPECT_TRUE(form->pnlIcons->Visible());
    form->SetReplaceWord("ma");
    form->edtWord->SetSelStart(2);
    form->AccentClick(form->FindComponent("btnN"));
    form->edtWord->SetSelStart(3);
    form->AccentClick(form->FindComponent("btnA"));
    EXPECT_EQ(form->GetReplaceWord(), "ma\xF1\xE1");
    form->ShowAccentIcons({});
    EXPECT_FALSE(form->pnlIcons->Visible());
}

// The strip dialog: leaving the replacement field for anything but a button says whether the
// typed word is known, and a known word sends the focus on to Replace.
TEST(W96SpellDialog, LeavingTheFieldSaysWhetherTheWordIsKnown) {
    fw::EnsureApplication();
    testsupport::TempProgramFolder folder;
    spelltest::MakeDictionary(folder.Path(), {"cat", "cats"});
    int holder = 0;
    spell::AcquireSharedDictionary(&holder).AddDictionaryFile(folder.File("ENGLISH.DCT"));
    {
        spell::TW96SpellDlg form(nullptr);
        testsupport::FormDriver d(form);
        d.Show();
        const struct {
            const char* word;
            bool tab;  // leave with Tab, else by focusing the list
            const char* label;
            fw::TWinControl* focus;
        } rows[] = {
            {"cat", false, "Word Found:", form.btnReplace},
            {"Cats", true, "Word Found:", form.btnReplace},
            {"catz", false, "Word in Question:", form.lstSuggest},
            {"catz", true, "Word in Question:", form.lstSuggest},
        };
        for (const auto& r : rows) {
            form.SetReplaceWord(r.word);
            d.Focus(*form.edtWord);
            if (r.tab) d.PressKey(fw::VK_TAB);
            else d.Focus(*form.lstSuggest);
            d.ProcessMessages();
            EXPECT_EQ(form.lblFound->Caption(), r.label) << r.word;
            EXPECT_EQ(form.ActiveControl(), r.focus) << r.word << (r.tab ? " (Tab)" : "");
        }
    }
    spell::ReleaseSharedDictionary(&holder);
}

INSTANTIATE_TEST_SUITE_P(Styles, SpellDialogTest, ::testing::Values(0, 1, 2));
}  // namespace dialogs_test
