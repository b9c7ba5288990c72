// The check loop and the word count over a rich-text editor's engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check_support.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"
#include "spell/dictionary.h"
#include "spell/oem_text.h"
#include "spell/rt_buffer.h"
#include "spell_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

using spelltest::ScriptedSpellDlg;
using spelltest::ScriptedSpellForm;

namespace {

const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";

// An editing engine on a bitmap, driven by calls as the editor window drives it.
struct Engine {
    explicit Engine(const std::string& body) : bitmap(400, 300) {
        richtext::InitializeRichTextDocument();
        e.WordWrap = true;
        e.WindowWidth = 400;
        e.WindowHeight = 300;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
        // as the editor window does: a moved cursor writes with the attribute of the text before
        // it, without its spelling marks
        e.OnCursorMovedHook = [](richtext::TRtRTFTextInput* t) {
            if (t->PositionFromTyping || !t->CurLine || !t->CurLine->Attrs) return;
            const int i = t->CurPos > 0 ? std::min<int>(t->CurPos, t->CurLine->Len) - 1 : 0;
            t->WritingAttr = t->CurLine->Len > 0 ? t->CurLine->Attrs[i] : t->CurPar->ParAttr;
            for (auto bit : {richtext::afsHyphen, richtext::afsWasChecked, richtext::afsMisSpelled})
                t->WritingAttr.Style.Exclude(bit);
        };
        e.LoadFromString(kHead + body + "}", "RTF");
        e.ReformatAll();
        e.CurPar = e.Paragraphs;
        e.CurLine = e.CurPar->FirstLine;
        e.CurPos = 0;
    }
    // The character at an absolute offset of the first paragraph and its attribute.
    const richtext::TAttr& AttrAt(int offset) {
        richtext::TLine* l = e.Paragraphs->FirstLine;
        while (l && offset >= l->Len) {
            offset -= l->Len;
            l = l->Next;
        }
        return l->Attrs[offset];
    }
    std::string Text() {
        std::string all;
        for (int i = 0; i < e.ParagraphCount(); ++i) all += (i ? "|" : "") + e.ParagraphText(i);
        return all;
    }
    fw::TBitmap bitmap;
    richtext::TRtRTFTextInput e;
};

class RichTextSpellTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::EnsureApplication();
        spelltest::MakeDictionary(folder.Path(), {"the", "cat", "sat", "on", "mat"});
        owner = new fw::TForm(nullptr);
        dialogs.SetAutoOk(true);
    }
    void TearDown() override {
        delete owner;
        EXPECT_EQ(spell::SharedDictionary(), nullptr);
    }
    ScriptedSpellDlg& Checker(std::vector<spelltest::ScriptStep> script) {
        auto* c = new ScriptedSpellDlg(owner, folder.Path());
        c->Form().Script = std::move(script);
        return *c;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& r : dialogs.Records()) texts.push_back(r.Text);
        return texts;
    }
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    fw::TForm* owner = nullptr;
};

}  // namespace

TEST_F(RichTextSpellTest, ReplaceWithTheFirstSuggestionKeepsTheRunsFormatting) {
    Engine ed("\\pard Teh {\\i cat} sat\\par");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWithFirst()});
    EXPECT_EQ(c.SpellCheckRichText(ed.e), spell::srReplaced);
    EXPECT_EQ(ed.e.ParagraphText(0), "The cat sat");
    EXPECT_EQ(c.Form().Shown, std::vector<std::string>{"Teh"});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Spell checking complete."});
    // "The" plain, "cat" italic, " sat" plain: the RTF still holds the italic run alone.
    const std::string rtf = ed.e.SaveToString("RTF");
    EXPECT_NE(rtf.find("The "), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\i"), std::string::npos) << rtf;
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ed.AttrAt(i).Style.Contains(richtext::afsItalic), i >= 4 && i < 7) << "offset " << i;
}

TEST_F(RichTextSpellTest, AReplacedBoldWordStaysBoldAndTheChangeUndoes) {
    Engine ed("\\pard The {\\b caat} sat\\par");
    const std::string before = ed.e.SaveToString("RTF");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("cat")});
    EXPECT_EQ(c.SpellCheckRichText(ed.e), spell::srReplaced);
    EXPECT_EQ(ed.e.ParagraphText(0), "The cat sat");
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ed.AttrAt(i).Style.Contains(richtext::afsBold), i >= 4 && i < 7) << "offset " << i;
    while (ed.e.UndoRecordCount() > 0) ed.e.Undo();
    EXPECT_EQ(ed.e.SaveToString("RTF"), before);
}

TEST_F(RichTextSpellTest, TheWalkGoesOnAfterAReplacementThatChangesTheLength) {
    // The first word grows by two letters; the unknown word after it must still be found
    // whole, and the words of the second paragraph too.
    Engine ed("\\pard Xy cat zq\\par mat qq\\par");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("Xyzw"), ScriptedSpellForm::ReplaceWith("sat"),
                                   ScriptedSpellForm::ReplaceWith("on")});
    EXPECT_EQ(c.SpellCheckRichText(ed.e), spell::srReplaced);
    EXPECT_EQ(c.Form().Shown, (std::vector<std::string>{"Xy", "zq", "qq"}));
    EXPECT_EQ(ed.e.ParagraphText(0), "Xyzw cat sat");
    EXPECT_EQ(ed.e.ParagraphText(1), "mat on");
}

TEST_F(RichTextSpellTest, NoErrorsKeepsTheTextAndTheSelection) {
    Engine ed("\\pard The cat sat on the mat\\par");
    ed.e.SelectOffsets(4, 3);
    ScriptedSpellDlg& c = Checker({});
    EXPECT_EQ(c.SpellCheckRichText(ed.e), spell::srNoErrors);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No errors found. Spell checking complete..."});
    int32_t start = 0, length = 0;
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(ed.e.UndoRecordCount(), 0);
}

TEST_F(RichTextSpellTest, ClosingTheDialogStops) {
    Engine ed("\\pard Teh cat\\par");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::Press(spell::bcClose)});
    EXPECT_EQ(c.SpellCheckRichText(ed.e), spell::srStopped);
    EXPECT_EQ(ed.e.ParagraphText(0), "Teh cat");
}

TEST(RichTextBuffer, WordsAsTheWalkHandsThemOut) {
    struct Row {
        std::string body;
        std::vector<std::string> words;
        std::vector<bool> digits;
    };
    const std::vector<Row> rows = {
        {"\\pard It's a cat\\par", {"It's", "a", "cat"}, {false, false, false}},
        {"\\pard one\\par two\\par", {"one", "two"}, {false, false}},
        // punctuation is no part of a word; a hyphen splits one
        {"\\pard \"Well-known,\" cat. (sat)\\par", {"Well", "known", "cat", "sat"}, {false, false, false, false}},
        {"\\pard 42 4u\\par", {"42", "4u"}, {true, false}},
        {"\\pard    \\par", {}, {}},
        // a run change inside a word does not split it
        {"\\pard ca{\\b t} sat\\par", {"cat", "sat"}, {false, false}},
        // 50 letters are no word: passed over, the walk goes on
        {"\\pard " + std::string(50, 'a') + " cat\\par", {"cat"}, {false}},
        {"\\pard caf\\'e9\\par", {spell::AnsiToOem("caf\xe9")}, {false}},
    };
    for (const Row& r : rows) {
        Engine ed(r.body);
        spell::TRtBuf b(ed.e);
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

TEST(RichTextBuffer, SelectWordSelectsTheWordLastHandedOut) {
    Engine ed("\\pard The cat\\par sat\\par");
    spell::TRtBuf b(ed.e);
    EXPECT_EQ(b.GetNextWord(), "The");
    EXPECT_EQ(b.GetNextWord(), "cat");
    EXPECT_EQ(b.GetNextWord(), "sat");
    b.SelectWord();
    int32_t start = 0, length = 0;
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 8);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(b.GetNextWord(), "");
}

TEST(RichTextBuffer, CountsWordsAndDistinctWords) {
    fw::EnsureApplication();
    Engine ed("\\pard Cat cat\\par CAT dog\\par");
    spell::TRtBuf b(ed.e);
    int32_t words = -1, unique = -1;
    b.CountWords(words, unique);
    EXPECT_EQ(words, 4);
    EXPECT_EQ(unique, 2);
}

namespace {
// Which characters of the first paragraph carry the misspelled mark ('x') and which not ('.').
std::string Marks(Engine& ed) {
    std::string m;
    for (richtext::TLine* l = ed.e.Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) m += l->Attrs[i].Style.Contains(richtext::afsMisSpelled) ? 'x' : '.';
    return m;
}
}  // namespace

TEST_F(RichTextSpellTest, MarksServedByTheDictionary) {
    struct Row {
        std::string body;
        std::string marks;
    };
    const std::vector<Row> rows = {
        {"\\pard Teh cat sat\\par", "xxx........"},
        {"\\pard The cat sat\\par", "..........."},
        // single letters and numbers pass as they do in the check loop; case does not matter
        {"\\pard a 42 CAT mta\\par", ".........xxx"},
    };
    for (const Row& r : rows) {
        Engine ed(r.body);
        ScriptedSpellDlg& c = Checker({});
        c.ServeSpellingMarks(ed.e);
        EXPECT_EQ(Marks(ed), r.marks) << r.body;
        delete &c;
    }
}

TEST_F(RichTextSpellTest, SkipAllWordsAreNotMarkedAndMarksStayWhenTheCheckerGoes) {
    Engine ed("\\pard Teh cat mta\\par");
    ScriptedSpellDlg& c = Checker({});
    c.SkipAllWords().Add("mta");
    c.ServeSpellingMarks(ed.e);
    EXPECT_EQ(Marks(ed), "xxx........");
    delete &c;
    // With nobody to answer, a fresh look at the paragraph keeps what it shows.
    for (richtext::TLine* l = ed.e.Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) l->Attrs[i].Style.Exclude(richtext::afsWasChecked);
    ed.e.CheckParagraphSpelling(ed.e.Paragraphs, false);
    EXPECT_EQ(Marks(ed), "xxx........");
}

TEST_F(RichTextSpellTest, TypedWordsGetTheirMarkWhenTheTeacherTypesOn) {
    Engine ed("\\pard The\\par");
    ScriptedSpellDlg& c = Checker({});
    c.ServeSpellingMarks(ed.e);
    ed.e.MoveCursorToOffset(3);
    ed.e.CursorMoved();
    ed.e.InputText(" tac sat ", true);
    ed.e.MoveCursorToOffset(0);
    ed.e.CursorMoved();
    ed.e.CheckCursorParagraphSpelling();
    EXPECT_EQ(ed.e.ParagraphText(0), "The tac sat ");
    EXPECT_EQ(Marks(ed), "....xxx.....");
}

TEST_F(RichTextSpellTest, AWordReplacedByTheCheckLosesItsMark) {
    Engine ed("\\pard The tac sat\\par");
    ScriptedSpellDlg& c = Checker({ScriptedSpellForm::ReplaceWith("cat")});
    c.ServeSpellingMarks(ed.e);
    ASSERT_EQ(Marks(ed), "....xxx....");
    EXPECT_EQ(c.SpellCheckRichText(ed.e), spell::srReplaced);
    EXPECT_EQ(ed.e.ParagraphText(0), "The cat sat");
    EXPECT_EQ(Marks(ed), "...........");
}

TEST_F(RichTextSpellTest, WithoutADictionaryNoWordIsMarked) {
    struct Row {
        std::string name;
        std::string bytes;  // nothing: no file at all
    };
    for (const Row& r : {Row{"missing", ""}, Row{"damaged", std::string("not a dictionary at all", 23)}}) {
        Engine ed("\\pard Teh cat\\par");
        ScriptedSpellDlg& c = Checker({});
        c.DictionaryName = "OTHER.DCT";
        if (!r.bytes.empty()) {
            FILE* f = std::fopen((folder.Path() + "OTHER.DCT").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(r.bytes.data(), 1, r.bytes.size(), f);
            std::fclose(f);
        }
        c.ServeSpellingMarks(ed.e);
        EXPECT_EQ(Marks(ed), ".......") << r.name;
        delete &c;
    }
}
