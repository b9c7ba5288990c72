// The rich-text check component over an editor control on a form: the check loop through the
// editor's word iterator, the word count, checking all fields, and the as-you-type marks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check_support.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/window/rt_edit.h"
#include "spell/dictionary.h"
#include "spell/oem_text.h"
#include "spell/rt_buffer.h"
#include "spell/wp_spell_check.h"
#include "spell_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace rich_text_test {

using spelltest::ScriptedSpellForm;
using spelltest::ScriptedWPSpellDlg;

namespace {

const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";

// An editor of the program's own: the checker must know every descendant of the editor control.
class QuestionEditor : public richtext::TRtCustomRtfEdit {
public:
    using richtext::TRtCustomRtfEdit::TRtCustomRtfEdit;
    std::string ClassName() const override { return "QuestionEditor"; }
};

class RichTextSpellTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::EnsureApplication();
        richtext::InitializeRichTextDocument();
        spelltest::MakeDictionary(folder.Path(), {"the", "cat", "sat", "on", "mat"});
        form = new fw::TForm(nullptr);
        form->SetBounds(0, 0, 500, 400);
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
        dialogs.SetAutoOk(true);
    }
    void TearDown() override {
        delete form;
        EXPECT_EQ(spell::SharedDictionary(), nullptr);
    }
    // An editor on the form holding the RTF body (paragraphs of the test's own): an editor
    // control of the program's own kind, or the complete rich-text component.
    richtext::TRtCustomRtfEdit& Editor(const std::string& body, bool component = false) {
        richtext::TRtCustomRtfEdit* e =
            component ? static_cast<richtext::TRtCustomRtfEdit*>(new richtext::TRtRichText(form)) : new QuestionEditor(form);
        e->SetParent(form);
        e->SetBounds(10, 10, 460, 200);
        e->SetTextLoadFormat("RTF");
        e->SetTextString(kHead + body + "}");
        driver->ProcessMessages();
        return *e;
    }
    ScriptedWPSpellDlg& Checker(std::vector<spelltest::ScriptStep> script) {
        if (!checker) checker = new ScriptedWPSpellDlg(form, folder.Path());
        checker->Form().Script = std::move(script);
        checker->Form().Next = 0;
        checker->Form().Shown.clear();
        return *checker;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& r : dialogs.Records()) texts.push_back(r.Text);
        return texts;
    }
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    fw::TForm* form = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
    ScriptedWPSpellDlg* checker = nullptr;
};

// The text of the editor as the teacher reads it, paragraphs joined by "|".
std::string TextOf(richtext::TRtCustomRtfEdit& e) {
    std::string all;
    for (int i = 0; i < e.Lines().Count(); ++i) all += (i ? "|" : "") + e.Lines()[i];
    return all;
}

// One letter per character of the first paragraph: 'x' where the style bit is set, '.' where not.
std::string StyleMap(richtext::TRtCustomRtfEdit& e, richtext::TOneWrtStyle bit) {
    std::string m;
    for (richtext::TLine* l = e.Engine().Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) m += l->Attrs[i].Style.Contains(bit) ? 'x' : '.';
    return m;
}

}  // namespace

TEST_F(RichTextSpellTest, ReplaceWithTheFirstSuggestionKeepsTheWordsFormatting) {
    spelltest::MakeDictionary(folder.Path(), {"the", "cat", "sat"});
    for (const bool component : {false, true}) {
        SCOPED_TRACE(component ? "rich-text component" : "editor control");
        dialogs.ClearRecords();
        richtext::TRtCustomRtfEdit& e = Editor("\\pard {\\b Teh} cat {\\i sat}", component);
        ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWithFirst()});
        EXPECT_EQ(c.SpellCheck(&e), spell::srReplaced);
        EXPECT_EQ(TextOf(e), "The cat sat");
        EXPECT_EQ(c.Form().Shown, std::vector<std::string>{"Teh"});
        ASSERT_FALSE(c.Form().Suggested.empty());
        EXPECT_EQ(c.Form().Suggested[0].front(), "The");
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Spell checking complete."});
        // The bold word stays bold, and no other letter became bold; the italic run is untouched.
        EXPECT_EQ(StyleMap(e, richtext::afsBold), "xxx........");
        EXPECT_EQ(StyleMap(e, richtext::afsItalic), "........xxx");
        EXPECT_FALSE(c.Form().Visible());
        delete &e;
    }
}

TEST_F(RichTextSpellTest, ResultsOfChecks) {
    struct Row {
        std::string body;
        std::vector<spelltest::ScriptStep> script;
        int32_t result;
        std::string after;
        std::vector<std::string> shown;
    };
    const std::string long50(50, 'q'), long49(49, 'q');
    const std::vector<Row> rows = {
        {"\\pard The cat sat on the mat.", {}, spell::srNoErrors, "The cat sat on the mat.", {}},
        // single letters and numbers are never reported
        {"\\pard a 42 the cat", {}, spell::srNoErrors, "a 42 the cat", {}},
        {"\\pard Teh cat zat",
         {ScriptedSpellForm::Press(spell::bcSkip), ScriptedSpellForm::Press(spell::bcSkip)},
         spell::srNoErrors,
         "Teh cat zat",
         {"Teh", "zat"}},
        // a word of 50 letters is passed over and the check goes on; one of 49 is a word
        {"\\pard " + long50 + " teh", {ScriptedSpellForm::ReplaceWith("the")}, spell::srReplaced,
         long50 + " the", {"teh"}},
        {"\\pard " + long49 + " cat", {ScriptedSpellForm::Press(spell::bcSkip)}, spell::srNoErrors,
         long49 + " cat", {long49}},
        // a replacement that differs only in letter case is applied
        {"\\pard teh cat", {ScriptedSpellForm::ReplaceWith("Teh")}, spell::srReplaced, "Teh cat", {"teh"}},
        // the walk goes on after a replacement that changes the length, into the next paragraph
        {"\\pard Xy cat zq\\par mat qq",
         {ScriptedSpellForm::ReplaceWith("Xyzw"), ScriptedSpellForm::ReplaceWith("sat"),
          ScriptedSpellForm::ReplaceWith("on")},
         spell::srReplaced,
         "Xyzw cat sat|mat on",
         {"Xy", "zq", "qq"}},
        {"\\pard Teh cat zat", {ScriptedSpellForm::Press(spell::bcClose)}, spell::srStopped, "Teh cat zat",
         {"Teh"}},
        {"\\pard Teh cat zat", {ScriptedSpellForm::CloseWindow()}, spell::srStopped, "Teh cat zat", {"Teh"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.body);
        richtext::TRtCustomRtfEdit& e = Editor(r.body);
        ScriptedWPSpellDlg& c = Checker(r.script);
        EXPECT_EQ(c.SpellCheck(&e), r.result);
        EXPECT_EQ(TextOf(e), r.after);
        EXPECT_EQ(c.Form().Shown, r.shown);
        EXPECT_EQ(c.Form().Next, r.script.size());
        delete &e;
    }
}

// A read-only editor takes no replacement: nothing was replaced, and the word is asked about
// again where it appears next.
TEST_F(RichTextSpellTest, ReplaceOnAReadOnlyEditorReplacesNothing) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard Teh cat Teh");
    e.SetReadOnly(true);
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWithFirst(), ScriptedSpellForm::ReplaceWithFirst()});
    EXPECT_EQ(c.SpellCheck(&e), spell::srNoErrors);
    EXPECT_EQ(TextOf(e), "Teh cat Teh");
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"Teh", "Teh"}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No errors found. Spell checking complete..."});
    e.SetReadOnly(false);
    dialogs.ClearRecords();
    Checker({ScriptedSpellForm::ReplaceWithFirst(), ScriptedSpellForm::ReplaceWithFirst()});
    EXPECT_EQ(c.SpellCheck(&e), spell::srReplaced);
    EXPECT_EQ(TextOf(e), "The cat The");
}

TEST_F(RichTextSpellTest, TextAddedWhileTheDialogWaitsIsCheckedToItsEnd) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard Teh cat");
    ScriptedWPSpellDlg& c = Checker({[&e](ScriptedSpellForm& f) {
                                         // The teacher adds a paragraph at the end, then skips.
                                         e.Lines().Add("sat on zq mat");
                                         e.Reformat();
                                         f.btnSkip->DoClick();
                                     },
                                     ScriptedSpellForm::ReplaceWith("the")});
    EXPECT_EQ(c.SpellCheck(&e), spell::srReplaced);
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"Teh", "zq"}));
    EXPECT_EQ(TextOf(e), "Teh cat|sat on the mat");
}

TEST_F(RichTextSpellTest, AReplacementNeverLandsOnTextMovedIntoTheWordsPlace) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard Teh cat sat");
    ScriptedWPSpellDlg& c = Checker({[&e](ScriptedSpellForm& f) {
                                         // While the dialog waits the teacher types in front of
                                         // the word, then chooses Replace.
                                         e.SetSelLength(0);
                                         e.SetCursorOffset(0);
                                         e.TypeString("A ");
                                         f.edtWord->SetText("The");
                                         f.btnReplace->DoClick();
                                     },
                                     ScriptedSpellForm::ReplaceWith("The")});
    EXPECT_EQ(c.SpellCheck(&e), spell::srReplaced);
    // The first choice found other letters in the word's place and left them; the walk went on
    // from the caret and met the word again.
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"Teh", "Teh"}));
    EXPECT_EQ(TextOf(e), "A The cat sat");
}

TEST_F(RichTextSpellTest, TheTeacherCanUndoAReplacement) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard The {\\b caat} sat");
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("cat")});
    EXPECT_EQ(c.SpellCheck(&e), spell::srReplaced);
    EXPECT_EQ(TextOf(e), "The cat sat");
    EXPECT_TRUE(e.Modified);
    for (int i = 0; i < 4 && TextOf(e) != "The caat sat"; ++i) e.Undo();
    EXPECT_EQ(TextOf(e), "The caat sat");
    EXPECT_EQ(StyleMap(e, richtext::afsBold), "....xxxx....");
}

TEST_F(RichTextSpellTest, ReplaceAllCarriesOverToTheNextRichTextCheck) {
    richtext::TRtCustomRtfEdit& first = Editor("\\pard teh zat teh");
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("the", spell::bcReplaceAll),
                                     ScriptedSpellForm::Press(spell::bcSkip)});
    EXPECT_EQ(c.SpellCheck(&first), spell::srReplaced);
    EXPECT_EQ(TextOf(first), "the zat the");
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"teh", "zat"}));
    richtext::TRtCustomRtfEdit& second = Editor("\\pard teh cat");
    Checker({});
    EXPECT_EQ(c.SpellCheck(&second), spell::srNoErrors);
    EXPECT_EQ(TextOf(second), "the cat");
    EXPECT_TRUE(c.Form().Shown.empty());
}

TEST_F(RichTextSpellTest, TheSelectionIsGivenBack) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard The cat sat on the mat");
    e.SetSelStart(4);
    e.SetSelLength(3);
    ScriptedWPSpellDlg& c = Checker({});
    EXPECT_EQ(c.SpellCheck(&e), spell::srNoErrors);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No errors found. Spell checking complete..."});
    EXPECT_EQ(e.GetSelStart(), 4);
    EXPECT_EQ(e.GetSelLength(), 3);
}

TEST_F(RichTextSpellTest, ControlsEachComponentKnows) {
    // The rich-text component knows editors and edits; the plain one only edits. Anything else
    // is not checked (and says so), whatever its text.
    auto* edit = new fw::TEdit(form);
    edit->SetParent(form);
    edit->SetText("cat sat");
    auto* button = new fw::TButton(form);
    button->SetParent(form);
    button->SetCaption("Teh");
    richtext::TRtCustomRtfEdit& editor = Editor("\\pard cat sat");
    richtext::TRtCustomRtfEdit& component = Editor("\\pard cat sat", true);
    auto* plain = new spelltest::ScriptedSpellDlg(form, folder.Path());
    struct Row {
        spell::TSpellDlg* checker;
        fw::TWinControl* control;
        int32_t result;
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> noErrors{"No errors found. Spell checking complete..."};
    const std::vector<std::string> unknown{"Error : Unknown control."};
    const std::vector<Row> rows = {
        {&Checker({}), &editor, spell::srNoErrors, noErrors},
        {&Checker({}), &component, spell::srNoErrors, noErrors},
        {&Checker({}), edit, spell::srNoErrors, noErrors},
        {&Checker({}), button, spell::srNoErrors, unknown},
        {plain, &editor, spell::srNoErrors, unknown},
        {plain, &component, spell::srNoErrors, unknown},
        {plain, edit, spell::srNoErrors, noErrors},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control->ClassName() + " by " + r.checker->ClassName());
        dialogs.ClearRecords();
        EXPECT_EQ(r.checker->SpellCheck(r.control), r.result);
        EXPECT_EQ(Boxes(), r.boxes);
    }
}

TEST_F(RichTextSpellTest, CheckAllFieldsTakesEditorsAndEditsInComponentOrder) {
    auto* edit = new fw::TEdit(form);
    edit->SetParent(form);
    edit->SetText("cta");
    richtext::TRtCustomRtfEdit& editor = Editor("\\pard Teh mat");
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("cat"), ScriptedSpellForm::ReplaceWith("The")});
    EXPECT_EQ(c.CheckAllFields(form, true), spell::srReplaced);
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"cta", "Teh"}));
    EXPECT_EQ(edit->Text(), "cat");
    EXPECT_EQ(TextOf(editor), "The mat");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Spell checking complete."});
}

TEST_F(RichTextSpellTest, CheckAllFieldsStopsAtAnEditorTheTeacherCloses) {
    richtext::TRtCustomRtfEdit& editor = Editor("\\pard Teh mat");
    auto* edit = new fw::TEdit(form);
    edit->SetParent(form);
    edit->SetText("cta");
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::Press(spell::bcClose)});
    EXPECT_EQ(c.CheckAllFields(form, true), spell::srStopped);
    EXPECT_EQ(c.Form().Shown, std::vector<std::string>{"Teh"});
    EXPECT_EQ(TextOf(editor), "Teh mat");
    EXPECT_EQ(edit->Text(), "cta");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RichTextSpellTest, WordCountOfAnEditor) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard Cat cat\\par CAT dog's 42");
    // A count after a check that stopped midway still starts at the first word.
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::Press(spell::bcClose)});
    EXPECT_EQ(c.SpellCheck(&e), spell::srStopped);
    EXPECT_EQ(c.Form().Shown, std::vector<std::string>{"dog's"});
    for (int round = 0; round < 2; ++round) {
        int32_t words = -1, unique = -1;
        c.WordCount(&e, words, unique);
        EXPECT_EQ(words, 5) << "round " << round;
        EXPECT_EQ(unique, 3) << "round " << round;
    }
}

TEST(RichTextBuffer, WordsAsTheEditorHandsThemOut) {
    fw::EnsureApplication();
    richtext::InitializeRichTextDocument();
    struct Row {
        std::string body;
        std::vector<std::string> words;
        std::vector<bool> digits;
    };
    const std::vector<Row> rows = {
        {"\\pard It's a cat", {"It's", "a", "cat"}, {false, false, false}},
        {"\\pard one\\par two", {"one", "two"}, {false, false}},
        // punctuation is no part of a word; a hyphen splits one
        {"\\pard \"Well-known,\" cat. (sat)", {"Well", "known", "cat", "sat"}, {false, false, false, false}},
        {"\\pard 42 4u", {"42", "4u"}, {true, false}},
        {"\\pard    ", {}, {}},
        // a run change inside a word does not split it
        {"\\pard ca{\\b t} sat", {"cat", "sat"}, {false, false}},
        // 50 letters are no word: passed over, the walk goes on
        {"\\pard " + std::string(50, 'a') + " cat", {"cat"}, {false}},
        {"\\pard caf\\'e9", {spell::AnsiToOem("caf\xe9")}, {false}},
    };
    fw::TForm form(nullptr);
    for (const Row& r : rows) {
        richtext::TRtCustomRtfEdit e(&form);
        e.SetParent(&form);
        e.SetTextLoadFormat("RTF");
        e.SetTextString(kHead + r.body + "}");
        e.ResetWordIterator();
        spell::TRtBuf b(e);
        std::vector<std::string> words;
        std::vector<bool> digits;
        for (std::string w = b.GetNextWord(); !w.empty(); w = b.GetNextWord()) {
            words.push_back(w);
            digits.push_back(b.AllDigits);
        }
        EXPECT_EQ(words, r.words) << r.body;
        EXPECT_EQ(digits, r.digits) << r.body;
    }
}

TEST_F(RichTextSpellTest, MarksServedByTheDictionary) {
    struct Row {
        std::string body;
        std::string marks;
    };
    const std::vector<Row> rows = {
        {"\\pard Teh cat sat", "xxx........"},
        {"\\pard The cat sat", "..........."},
        // single letters and numbers pass as they do in the check loop; case does not matter
        {"\\pard a 42 CAT mta", ".........xxx"},
        // two letters are a word: a known one passes, an unknown one is marked
        {"\\pard on xo cat", "...xx...."},
    };
    for (const Row& r : rows) {
        richtext::TRtCustomRtfEdit& e = Editor(r.body);
        ScriptedWPSpellDlg& c = Checker({});
        c.ServeSpellingMarks(e);
        EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), r.marks) << r.body;
        delete &e;
    }
}

TEST_F(RichTextSpellTest, TypedWordsGetTheirMarks) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard The");
    ScriptedWPSpellDlg& c = Checker({});
    c.ServeSpellingMarks(e);
    driver->Focus(e);
    e.SetCursorOffset(3);
    e.TypeString(" tac sat ");
    e.SetCursorOffset(0);
    e.Reformat();
    EXPECT_EQ(TextOf(e), "The tac sat ");
    EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), "....xxx.....");
}

TEST_F(RichTextSpellTest, SkipAllWordsAreNotMarkedAndMarksStayWhenTheCheckerGoes) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard Teh cat mta");
    ScriptedWPSpellDlg& c = Checker({});
    c.SkipAllWords().Add("mta");
    c.ServeSpellingMarks(e);
    EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), "xxx........");
    delete checker;
    checker = nullptr;
    // With nobody to answer, a fresh look at the paragraph keeps what it shows.
    for (richtext::TLine* l = e.Engine().Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) l->Attrs[i].Style.Exclude(richtext::afsWasChecked);
    e.Engine().CheckParagraphSpelling(e.Engine().Paragraphs, false);
    EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), "xxx........");
}

TEST_F(RichTextSpellTest, AWordReplacedByTheCheckLosesItsMark) {
    richtext::TRtCustomRtfEdit& e = Editor("\\pard The tac sat");
    ScriptedWPSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("cat")});
    c.ServeSpellingMarks(e);
    ASSERT_EQ(StyleMap(e, richtext::afsMisSpelled), "....xxx....");
    EXPECT_EQ(c.SpellCheck(&e), spell::srReplaced);
    EXPECT_EQ(TextOf(e), "The cat sat");
    EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), "...........");
}

TEST_F(RichTextSpellTest, WithoutAUsableDictionaryNoWordIsMarkedAndTypingGoesOn) {
    struct Row {
        std::string name;
        std::string bytes;  // empty: no file at all
    };
    // A dictionary cut short: its first nodes point at children past the end of the file.
    const std::string whole = testsupport::ReadFile(folder.File("ENGLISH.DCT"));
    ASSERT_GT(whole.size(), spell::DctHeaderSize + 8);
    const std::string damaged = whole.substr(0, spell::DctHeaderSize + 8);
    const std::vector<Row> rows = {
        {"missing", ""},
        {"not a dictionary", "not a dictionary at all"},
        {"damaged", damaged},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        dialogs.ClearRecords();
        if (!r.bytes.empty()) {
            FILE* f = std::fopen(folder.File("OTHER.DCT").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(r.bytes.data(), 1, r.bytes.size(), f);
            std::fclose(f);
        }
        if (r.name == "damaged") {
            // The file opens; the damage shows only when a word is looked up.
            spell::TDictionary d;
            ASSERT_TRUE(d.AddDictionaryFile(folder.File("OTHER.DCT")));
            EXPECT_THROW(d.CheckWord("teh"), spell::TEDictionaryCorrupt);
        }
        richtext::TRtCustomRtfEdit& e = Editor("\\pard Teh cat");
        auto* c = new ScriptedWPSpellDlg(form, folder.Path());
        c->DictionaryName = "OTHER.DCT";
        c->ServeSpellingMarks(e);
        EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), ".......");
        driver->Focus(e);
        e.SetCursorOffset(7);
        EXPECT_NO_THROW(e.TypeString(" zq mat"));
        e.Reformat();
        EXPECT_EQ(TextOf(e), "Teh cat zq mat");
        EXPECT_EQ(StyleMap(e, richtext::afsMisSpelled), "..............");
        // Nothing interrupted the teacher with a box.
        EXPECT_TRUE(Boxes().empty());
        delete c;
        delete &e;
        std::remove(folder.File("OTHER.DCT").c_str());
    }
}
}  // namespace rich_text_test
