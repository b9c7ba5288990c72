// The check loop over edit controls with a scripted dialog.
#include <gtest/gtest.h>

#include "check_support.h"
#include "controls/controller.h"
#include "controls/notebook.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "spell/dictionary.h"
#include "spell_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace check_test {

using spelltest::ScriptedSpellDlg;
using spelltest::ScriptedSpellForm;

namespace {

class SpellCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::EnsureApplication();
        spelltest::MakeDictionary(folder.Path(), {"the", "cat", "sat", "on", "mat", "dog"});
        form = new fw::TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        dialogs.SetAutoOk(true);
    }
    void TearDown() override {
        delete checker;
        delete form;
        EXPECT_EQ(spell::SharedDictionary(), nullptr);
    }
    fw::TEdit* AddEdit(const std::string& text) {
        auto* e = new fw::TEdit(form);
        e->SetParent(form);
        e->SetBounds(10, 10 + 30 * form->ControlCount(), 300, 24);
        e->SetText(text);
        return e;
    }
    ScriptedSpellDlg& Checker(std::vector<spelltest::ScriptStep> script = {}) {
        if (!checker) checker = new ScriptedSpellDlg(form, folder.Path());
        checker->Form().Script = std::move(script);
        checker->Form().Next = 0;
        return *checker;
    }
    // The texts of the information and error boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& r : dialogs.Records()) texts.push_back(r.Text);
        return texts;
    }
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    fw::TForm* form = nullptr;
    ScriptedSpellDlg* checker = nullptr;
};

}  // namespace

TEST_F(SpellCheckTest, ReplaceWithTheFirstSuggestion) {
    fw::TEdit* edit = AddEdit("Teh cat sat");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWithFirst()});
    EXPECT_EQ(c.SpellCheck(edit), spell::srReplaced);
    EXPECT_EQ(edit->Text(), "The cat sat");
    EXPECT_EQ(c.Form().Shown, std::vector<std::string>{"Teh"});
    ASSERT_FALSE(c.Form().Suggested.empty());
    EXPECT_EQ(c.Form().Suggested[0].front(), "The");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Spell checking complete."});
    EXPECT_FALSE(c.Form().Visible());
}

TEST_F(SpellCheckTest, ResultsAndCompletionTexts) {
    struct Row {
        std::string text;
        std::vector<spelltest::ScriptStep> script;
        int32_t result;
        std::string after;
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> noErrors{"No errors found. Spell checking complete..."};
    const std::vector<std::string> completed{"Spell checking complete."};
    Row rows[] = {
        {"The cat sat on the mat.", {}, spell::srNoErrors, "The cat sat on the mat.", noErrors},
        // single letters and numbers are never reported; neither is a possessive of a known word
        {"x 12345 the cat's mat", {}, spell::srNoErrors, "x 12345 the cat's mat", noErrors},
        {"teh cat zat", {ScriptedSpellForm::Press(spell::bcSkip), ScriptedSpellForm::Press(spell::bcSkip)},
         spell::srNoErrors, "teh cat zat", noErrors},
        // Replace with the word unchanged still counts as a replacement
        {"teh cat", {ScriptedSpellForm::ReplaceWith("teh")}, spell::srReplaced, "teh cat", completed},
        // a replacement that differs only in letter case is applied
        {"teh cat", {ScriptedSpellForm::ReplaceWith("Teh")}, spell::srReplaced, "Teh cat", completed},
        {"teh cat zat", {ScriptedSpellForm::Press(spell::bcClose)}, spell::srStopped, "teh cat zat", {}},
        {"teh cat zat", {ScriptedSpellForm::CloseWindow()}, spell::srStopped, "teh cat zat", {}},
        // a word of 50 or more letters is passed over, not the end of the check
        {std::string(55, 'q') + " teh dog", {ScriptedSpellForm::ReplaceWith("the")}, spell::srReplaced,
         std::string(55, 'q') + " the dog", completed},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.text);
        dialogs.ClearRecords();
        fw::TEdit* edit = AddEdit(r.text);
        EXPECT_EQ(Checker(r.script).SpellCheck(edit), r.result);
        EXPECT_EQ(edit->Text(), r.after);
        EXPECT_EQ(Boxes(), r.boxes);
        EXPECT_EQ(checker->Form().Next, r.script.size());
    }
}

TEST_F(SpellCheckTest, TheDialogMovingOutOfTheWayTakesThePointerAlong) {
    // The field sits low on the screen: the dialog, first shown at the bottom, moves up to
    // the top, and the pointer over its buttons goes up by the same distance.
    const int screenHeight = fw::Screen->Height();
    form->SetBounds(0, screenHeight / 2 + 40, 400, 200);
    form->Show();
    fw::TEdit* edit = AddEdit("Teh cat");
    ScriptedSpellDlg& c = Checker();
    c.AutoShift = true;
    int shownTop = -1, pointerBefore = -1, pointerAfter = -1;
    fw::TPoint start;
    c.Form().OnShow = [&](fw::TObject*) {
        shownTop = screenHeight - c.Form().Height() - 10;
        fw::SetCursorPos(30, screenHeight - 40);
        fw::GetCursorPos(start);
        pointerBefore = start.Y;
    };
    c.Form().Script = {[&](ScriptedSpellForm& f) {
        fw::TPoint p;
        fw::GetCursorPos(p);
        pointerAfter = p.Y;
        EXPECT_LE(f.Top(), 20);
        f.btnClose->DoClick();
    }};
    c.SpellCheck(edit);
    ASSERT_GE(pointerBefore, 0);
    // The window system may nudge the dialog by a pixel or two as it first shows it.
    EXPECT_NEAR(pointerAfter - pointerBefore, 10 - shownTop, 3);
    // A dialog already where it belongs does not move the pointer.
    fw::SetCursorPos(30, 200);
    c.Form().OnShow = nullptr;
    c.Form().Next = 0;
    c.Form().Script = {[&](ScriptedSpellForm& f) {
        fw::TPoint p;
        fw::GetCursorPos(p);
        pointerAfter = p.Y;
        f.btnClose->DoClick();
    }};
    form->SetTop(0);
    c.SpellCheck(edit);
    EXPECT_EQ(pointerAfter, 200);
}

TEST_F(SpellCheckTest, ReplaceAllAndSkipAll) {
    fw::TEdit* first = AddEdit("teh zat teh zat");
    fw::TEdit* second = AddEdit("teh zat");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("the", spell::bcReplaceAll),
                                   ScriptedSpellForm::Press(spell::bcSkipAll)});
    EXPECT_EQ(c.SpellCheck(first), spell::srReplaced);
    EXPECT_EQ(first->Text(), "the zat the zat");
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"teh", "zat"}));
    // The next control asks about "teh" again; "zat" stays skipped.
    c.Form().Shown.clear();
    c.Form().Script = {ScriptedSpellForm::Press(spell::bcSkip)};
    c.Form().Next = 0;
    EXPECT_EQ(c.SpellCheck(second), spell::srNoErrors);
    EXPECT_EQ(c.Form().Shown, std::vector<std::string>{"teh"});
}

// A read-only control takes no replacement: the check says nothing was replaced, and a Change
// All of a word it could not change is not applied to the word's next appearances either.
TEST_F(SpellCheckTest, ReplaceOnAReadOnlyControlReplacesNothing) {
    for (const bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "memo" : "edit");
        dialogs.ClearRecords();
        fw::TCustomEdit* control = AddEdit("teh cat teh");
        if (memo) {
            auto* m = new fw::TMemo(form);
            m->SetParent(form);
            m->SetBounds(10, 200, 300, 60);
            m->SetText("teh cat teh");
            control = m;
        }
        control->SetReadOnly(true);
        ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("the", spell::bcReplaceAll),
                                       ScriptedSpellForm::ReplaceWith("the")});
        c.Form().Shown.clear();
        EXPECT_EQ(c.SpellCheck(control), spell::srNoErrors);
        EXPECT_EQ(control->Text(), "teh cat teh");
        EXPECT_FALSE(control->Modified());
        EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"teh", "teh"}));
        EXPECT_EQ(Boxes(), std::vector<std::string>{"No errors found. Spell checking complete..."});
        // Made writable, the same steps replace.
        control->SetReadOnly(false);
        Checker({ScriptedSpellForm::ReplaceWith("the", spell::bcReplaceAll)});
        EXPECT_EQ(c.SpellCheck(control), spell::srReplaced);
        EXPECT_EQ(control->Text(), "the cat the");
    }
}

TEST_F(SpellCheckTest, AddWritesTheUserDictionary) {
    fw::TEdit* edit = AddEdit("Zorp blick cat");
    dialogs.Answer(fw::mrYes).Answer(fw::mrNo);
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::Press(spell::bcAdd), ScriptedSpellForm::Press(spell::bcAdd)});
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
    ASSERT_GE(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.At(0).Text, "Add \"Zorp\" to dictionary?");
    EXPECT_EQ(dialogs.At(1).Text, "Add \"blick\" to dictionary?");
    EXPECT_EQ(testsupport::ReadFile(folder.File("CUSTOM.DIC")), "zorp\r\n");
}

// With the dictionary installed in a folder of its own that the program may not write to, Add
// writes the teacher's words to the program folder, and the auto-correct and exclusion lists
// are read from there.
TEST_F(SpellCheckTest, TheTeachersListsAreInTheProgramFolderWhereverTheDictionaryIs) {
    spelltest::InstallFolder install({"the", "cat", "sat", "on", "mat", "dog"});
    testsupport::WriteFile(folder.File("AUTOCORR.TXT"), "teh=the\r\n");
    testsupport::WriteFile(folder.File("EXCLUDE.TXT"), "dog\r\n");
    fw::TEdit* edit = AddEdit("teh Zorp dog");
    dialogs.Answer(fw::mrYes);
    checker = new ScriptedSpellDlg(form, install.Path());
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::Press(spell::bcAdd), ScriptedSpellForm::Press(spell::bcSkip)});
    c.AutoCorrectList = "AUTOCORR.TXT";
    c.SetExclusionList("EXCLUDE.TXT");
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
    EXPECT_EQ(edit->Text(), "the Zorp dog");
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"Zorp", "dog"}));
    EXPECT_EQ(testsupport::ReadFile(folder.File("CUSTOM.DIC")), "zorp\r\n");
    EXPECT_TRUE(install.Files().empty()) << install.Files().begin()->first;
    delete checker;
    checker = nullptr;
}

// A refused user dictionary or exclusion list is told for its own file only: once the
// component names lists that do not exist yet, no refusal is shown again, and Add creates the
// new user dictionary.
TEST_F(SpellCheckTest, ARefusalIsToldForItsOwnFileOnly) {
    testsupport::WriteFile(folder.File("CUSTOM.DIC"), "kiwi\r\n\xC5\xA0ime\r\n");
    testsupport::WriteFile(folder.File("EXCLUDE.TXT"), "cat\r\n\xE2\x98\x83\r\n");
    fw::TEdit* edit = AddEdit("Zorp");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::Press(spell::bcSkip)});
    c.SetExclusionList("EXCLUDE.TXT");
    c.SpellCheck(edit);
    auto refusals = [this] {
        std::vector<std::string> out;
        for (const std::string& text : Boxes())
            if (text.rfind("Line 2 of ", 0) == 0) out.push_back(text.substr(10, text.find(' ', 10) - 10));
        return out;
    };
    EXPECT_EQ(refusals(), (std::vector<std::string>{folder.File("CUSTOM.DIC"), folder.File("EXCLUDE.TXT")}));
    dialogs.ClearRecords();
    c.UserDictionary = "MINE.DIC";
    c.SetExclusionList("NONE.TXT");
    dialogs.Answer(fw::mrYes);
    Checker({ScriptedSpellForm::Press(spell::bcAdd)});
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
    EXPECT_TRUE(refusals().empty()) << refusals().front();
    EXPECT_EQ(testsupport::FileExists(folder.File("MINE.DIC")) ? testsupport::ReadFile(folder.File("MINE.DIC")) : "",
              "zorp\r\n");
}

TEST_F(SpellCheckTest, AddOfAWordAlreadyThereSaysSo) {
    fw::TEdit* edit = AddEdit("zorp");
    ScriptedSpellDlg& c = Checker({[](ScriptedSpellForm& f) {
                                       // Another window adds the word while this one waits.
                                       spell::SharedDictionary()->AddUserWord("zorp");
                                       f.btnAdd->DoClick();
                                   },
                                   ScriptedSpellForm::Press(spell::bcClose)});
    c.ConfirmAdd = false;
    c.SpellCheck(edit);
    ASSERT_GE(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.At(0).Text, "\"zorp\" already in dictionary.");
}

TEST_F(SpellCheckTest, TextThatGrowsIsCheckedToItsEnd) {
    fw::TEdit* edit = AddEdit("teh cat");
    ScriptedSpellDlg& c = Checker({[edit](ScriptedSpellForm& f) {
                                       // The teacher types more while the dialog waits.
                                       edit->SetText("teh cat sat on the zat" + std::string(5000, ' ') + " qwerty");
                                       edit->SetModified(true);
                                       f.btnSkip->DoClick();
                                   },
                                   ScriptedSpellForm::Press(spell::bcSkip), ScriptedSpellForm::Press(spell::bcSkip)});
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"teh", "zat", "qwerty"}));
}

TEST_F(SpellCheckTest, UnknownControlsAndNestedChecksAreNotChecked) {
    auto* list = new fw::TListBox(form);
    list->SetParent(form);
    ScriptedSpellDlg& c = Checker();
    // Said in a box; the check answers as a check that found nothing.
    EXPECT_EQ(c.SpellCheck(list), spell::srNoErrors);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error : Unknown control."});

    fw::TEdit* outer = AddEdit("teh");
    fw::TEdit* inner = AddEdit("zat");
    int32_t nested = -1;
    c.Form().Script = {[&](ScriptedSpellForm& f) {
        nested = c.SpellCheck(inner);
        f.btnSkip->DoClick();
    }};
    EXPECT_EQ(c.SpellCheck(outer), spell::srNoErrors);
    EXPECT_EQ(nested, spell::srNotChecked);
    EXPECT_EQ(inner->Text(), "zat");
}

TEST_F(SpellCheckTest, CheckAllFieldsStopsWhenTheTeacherCloses) {
    fw::TEdit* a = AddEdit("teh");
    fw::TEdit* b = AddEdit("zat");
    fw::TEdit* third = AddEdit("qwerty");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("the"), ScriptedSpellForm::Press(spell::bcClose)});
    EXPECT_EQ(c.CheckAllFields(form, true), spell::srStopped);
    EXPECT_EQ(a->Text(), "the");
    EXPECT_EQ(b->Text(), "zat");
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"teh", "zat"}));  // the third was not checked
    EXPECT_EQ(third->Text(), "qwerty");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(spell::SharedDictionary(), nullptr);  // freed after checking all fields

    c.Form().Shown.clear();
    c.Form().Script = {ScriptedSpellForm::ReplaceWith("that"), ScriptedSpellForm::Press(spell::bcSkip)};
    c.Form().Next = 0;
    EXPECT_EQ(c.CheckAllFields(form, true), spell::srReplaced);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Spell checking complete."});
}

TEST_F(SpellCheckTest, MissingDictionaryStopsTheCheck) {
    fw::TEdit* edit = AddEdit("teh");
    ScriptedSpellDlg& c = Checker();
    c.DictionaryName = "FRENCH.DCT";
    EXPECT_EQ(c.SpellCheck(edit), spell::srStopped);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error opening dictionary " + folder.Path() + "FRENCH.DCT"});
}

TEST_F(SpellCheckTest, ZeroSuggestionsBecomesOne) {
    ScriptedSpellDlg& c = Checker();
    c.SetSuggestions(0);
    EXPECT_EQ(c.Suggestions(), 1);
    EXPECT_EQ(c.Dialog()->SuggestionCount, 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid number of suggestions."});
}

// The component's settings reach the dialog it shows, also one made for a new style.
TEST_F(SpellCheckTest, SettingsReachTheDialog) {
    ScriptedSpellDlg& c = Checker();
    c.SetSuggestions(7);
    c.SetAccentIcons(spell::TAccentSet{spell::TAccents::acSpanish});
    c.SetHelpContext(42);
    EXPECT_EQ(c.Dialog()->HelpContext(), 42);
    auto buttons = [](spell::TSpellDialogForm& f) {
        return std::vector<fw::TBitBtn*>{f.btnReplace, f.btnAdd, f.btnSkip, f.btnSkipAll, f.btnSuggest, f.btnClose};
    };
    for (fw::TBitBtn* b : buttons(c.Form())) EXPECT_FALSE(b->Glyph().Empty()) << b->Name() << " has its picture";
    c.ShowGlyphs = false;
    c.SetDialogStyle(spell::TDialogTypes::dtWordPerfect);
    auto& f = c.Form();
    EXPECT_EQ(f.SuggestionCount, 7);
    EXPECT_TRUE(f.pnlIcons->Visible());
    for (fw::TBitBtn* b : buttons(f)) EXPECT_TRUE(b->Glyph().Empty()) << b->Name() << " has no picture";
}

TEST_F(SpellCheckTest, OneComponentGoingAwayLeavesTheOthersDictionary) {
    fw::TEdit* edit = AddEdit("teh cat");
    ScriptedSpellDlg& c = Checker();
    auto* other = new ScriptedSpellDlg(form, folder.Path());
    EXPECT_TRUE(other->IsWordKnown("cat"));
    EXPECT_TRUE(c.IsWordKnown("cat"));
    spell::TDictionary* shared = spell::SharedDictionary();
    delete other;
    EXPECT_EQ(spell::SharedDictionary(), shared);
    c.Form().Script = {ScriptedSpellForm::Press(spell::bcSkip)};
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
}

TEST_F(SpellCheckTest, AutoCorrectListReplacesWithoutAsking) {
    testsupport::WriteFile(folder.File("AUTOCORR.TXT"), "teh=the\r\nbad line\r\n=x\r\nzat=that\r\n");
    fw::TEdit* edit = AddEdit("teh cat zat");
    ScriptedSpellDlg& c = Checker();
    c.AutoCorrectList = "AUTOCORR.TXT";  // found in the dictionary's folder
    // Checking clears the lists first; loading happens when the dictionary opens.
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
    EXPECT_EQ(edit->Text(), "the cat that");
    EXPECT_TRUE(c.Form().Shown.empty());

    c.AutoCorrectList = "NONE.TXT";
    dialogs.ClearRecords();
    fw::TEdit* other = AddEdit("cat");
    c.SpellCheck(other);
    EXPECT_EQ(dialogs.Records().front().Text, "NONE.TXT file not found.");
}

TEST_F(SpellCheckTest, TypedWordsAreCorrectedOrReported) {
    testsupport::WriteFile(folder.File("AUTOCORR.TXT"), "teh=the\r\n");
    struct Typed : ScriptedSpellDlg {
        using ScriptedSpellDlg::ScriptedSpellDlg;
        void BadWordTyped(fw::TCustomEdit*, const std::string& word, int start) override {
            bad.push_back(word + "@" + std::to_string(start));
        }
        std::vector<std::string> bad;
    };
    auto* c = new Typed(form, folder.Path());
    c->AutoCorrectList = "AUTOCORR.TXT";
    fw::TEdit* edit = AddEdit("teh zat ");
    edit->SetSelStart(3);
    c->CheckTypedWord(edit, true, ' ');
    EXPECT_EQ(edit->Text(), "the zat ");
    edit->SetSelStart(8);
    c->CheckTypedWord(edit, false, '\r');
    c->CheckTypedWord(edit, false, 'x');  // only Enter and space check
    EXPECT_EQ(c->bad, std::vector<std::string>{"zat@4"});
    int start = -1;
    edit->SetSelStart(7);
    EXPECT_EQ(c->WordBeforeCaret(edit, start), "zat");
    EXPECT_EQ(start, 4);
    delete c;
}

TEST_F(SpellCheckTest, ForceModalDisablesOtherWindowsWhileWaiting) {
    fw::TEdit* edit = AddEdit("teh");
    form->Show();
    bool formEnabledDuringWait = true;
    ScriptedSpellDlg& c = Checker({[&](ScriptedSpellForm& f) {
        formEnabledDuringWait = form->Enabled();
        f.btnSkip->DoClick();
    }});
    c.ForceModal = true;
    c.Faster = false;
    EXPECT_EQ(c.SpellCheck(edit), spell::srNoErrors);
    EXPECT_FALSE(formEnabledDuringWait);
    EXPECT_TRUE(form->Enabled());
}

TEST_F(SpellCheckTest, TheWordsNotebookPageComesToTheFront) {
    new controls::TUiController(form);
    auto* book = new controls::TUiNotebook(form);
    book->SetParent(form);
    book->SetBounds(0, 0, 380, 260);
    book->AddPage("Question");
    controls::TUiTabPage* answers = book->AddPage("Answers");
    auto* edit = new fw::TEdit(form);
    edit->SetParent(answers);
    edit->SetText("zat");
    book->SetPageIndex(0);
    form->Show();
    int pageDuringWait = -1;
    ScriptedSpellDlg& c = Checker({[&](ScriptedSpellForm& f) {
        pageDuringWait = book->PageIndex();
        f.btnSkip->DoClick();
    }});
    c.SpellCheck(edit);
    EXPECT_EQ(pageDuringWait, 1);
}
}  // namespace check_test
