// The dialog forms driven as the teacher would: keys, clicks and the replacement field.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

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

// Each form's window, its captions as made, and the captions its label table gives.
TEST(SpellDialogForms, CaptionsAsMadeAndFromTheLabelTable) {
    fw::EnsureApplication();
    spell::TWPSpellDlgForm wp(nullptr);
    spell::TMSSpellDlg ms(nullptr);
    spell::TW96SpellDlg w96(nullptr);
    const struct {
        TSpellDialogForm* form;
        const char* caption;
        int width, height;
    } windows[] = {{&wp, "Spell Checker", 412, 224}, {&ms, "Spelling", 512, 242}, {&w96, "Spelling", 627, 89}};
    for (const auto& w : windows) {
        EXPECT_EQ(w.form->Caption(), w.caption) << w.form->ClassName();
        EXPECT_EQ(w.form->ClientWidth(), w.width) << w.form->ClassName();
        EXPECT_EQ(w.form->ClientHeight(), w.height) << w.form->ClassName();
    }
    const struct {
        TSpellDialogForm* form;
        const char* control;
        const char* made;
        const char* labelled;
    } rows[] = {
        {&wp, "lblFound", "Not found:", "Found"},
        {&wp, "lblReplace", "Replace &With:", "Replace &With"},
        {&wp, "lblSuggestions", "Sugg&estions:", "Sugg&estions"},
        {&wp, "btnSkipAll", "Skip A&lways", "Skip &Always"},
        {&wp, "btnSkip", "Skip &Once", "Skip &Once"},
        {&wp, "btnClose", "Close", "Close"},
        {&ms, "lblFound", "Not in Dictionary:", "In Dictionary:"},
        {&ms, "btnReplaceAll", "&Change All", "C&hange All"},
        {&ms, "btnSkipAll", "I&gnore All", "I&gnore All"},
        {&ms, "btnClose", "Cancel", "Cancel"},
        {&ms, "btnOptions", "&Options...", "&Options"},
        {&ms, "btnUndo", "Undo Last", "&Undo Last"},
        {&w96, "lblSpellChk", "Spell Check", "Spell Check"},
        {&w96, "lblFound", "&Word in Question:", "Word Found:"},
        {&w96, "btnSkipAll", "S&kip All", "Skip &Always"},
        {&w96, "btnClose", "Close", "&Done"},
    };
    for (const auto& r : rows) {
        auto* c = dynamic_cast<fw::TControl*>(r.form->FindComponent(r.control));
        ASSERT_NE(c, nullptr) << r.control;
        EXPECT_EQ(c->Caption(), r.made) << r.form->ClassName() << "." << r.control;
    }
    for (const auto& w : windows) w.form->SetLabels();
    for (const auto& r : rows)
        EXPECT_EQ(dynamic_cast<fw::TControl*>(r.form->FindComponent(r.control))->Caption(), r.labelled)
            << r.form->ClassName() << "." << r.control;
    EXPECT_EQ(wp.Caption(), "Spell Checker");  // the forms keep their own window captions
    for (fw::TBitBtn* b : {ms.btnAutoCorrect, ms.btnOptions, ms.btnUndo}) EXPECT_FALSE(b->Enabled()) << b->Name();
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

// The "Spell Checker" form's six buttons show a picture each, no two alike, beside their
// captions; with the pictures removed the buttons show their captions alone.
TEST(SpellDialogForms, TheSpellCheckersButtonsShowTheirPictures) {
    fw::EnsureApplication();
    spell::TWPSpellDlgForm form(nullptr);
    testsupport::FormDriver driver(form);
    driver.Show();
    const std::vector<fw::TBitBtn*> buttons = {form.btnReplace, form.btnAdd,     form.btnSkip,
                                               form.btnSkipAll, form.btnSuggest, form.btnClose};
    // The button face, its frame and its caption are grey and black; a picture is coloured.
    auto coloured = [](fw::TBitBtn& b) { return testsupport::ColouredPixels(*testsupport::Snapshot(b)); };
    std::set<std::vector<uint8_t>> distinct;
    for (fw::TBitBtn* b : buttons) {
        ASSERT_FALSE(b->Glyph().Empty()) << b->Name();
        EXPECT_GT(coloured(*b), 20) << b->Name() << " shows its picture";
        fw::TBitmap& g = b->Glyph();
        std::vector<uint8_t> pixels;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x) {
                const fw::TColor c = g.Canvas().Pixels(x, y);
                pixels.insert(pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
            }
        distinct.insert(pixels);
    }
    EXPECT_EQ(distinct.size(), buttons.size()) << "each button has its own picture";
    testsupport::SaveSnapshot(form, testsupport::SnapshotFolder() + "spell-checker-pictures.png");
    form.RemoveGlyphs();
    driver.ProcessMessages();
    for (fw::TBitBtn* b : buttons) EXPECT_EQ(coloured(*b), 0) << b->Name() << " shows no picture";
    testsupport::SaveSnapshot(form, testsupport::SnapshotFolder() + "spell-checker-no-pictures.png");
}

INSTANTIATE_TEST_SUITE_P(Styles, SpellDialogTest, ::testing::Values(0, 1, 2));
}  // namespace dialogs_test
