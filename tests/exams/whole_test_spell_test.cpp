// The spell check of a whole test through the options, section and question dialogs, with a
// small dictionary in the program folder: a test of known words goes through without a word
// shown and keeps its stored values; closing the spell box on an unknown word stops the check
// there; the question dialog's own check ends with "Spell Check Complete".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/test_config.h"
#include "exams/whole_test_spell.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "page_fixture.h"
#include "richtext/document/rt_framework.h"
#include "spell/dictionary_builder.h"
#include "spell/spell_check.h"
#include "spell/spell_dialogs.h"
#include "spell/wp_spell_check.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace whole_test_spell_test {

namespace {

using namespace exams;

class WholeTestSpell : public ::testing::Test {
protected:
    void SetUp() override {
        richtext::InitializeRichTextDocument();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::GlobalSetup.StudentFields = {"Name"};
        examstest::ClearCurrentTest();
        testsupport::WriteFile(home.File("ENGLISH.DCT"),
                               spell::BuildDictionary({"animals", "test", "which", "is", "the", "largest", "elephant",
                                                       "mouse", "name", "part", "one", "two", "what", "seven"}));
        TestConfig = new TTestConfig(nullptr);
        EditSection = new TEditSection(nullptr);
        EditQuestion = new TEditQuestion(nullptr);
        for (spell::TSpellDlg* dialog : {TestConfig->SpellDlg1, EditSection->SpellDlg1,
                                         static_cast<spell::TSpellDlg*>(EditSection->WPSpellDlg1), EditQuestion->SpellDlg1,
                                         static_cast<spell::TSpellDlg*>(EditQuestion->WPSpellDlg1)})
            dialog->DictionaryPath = home.Path();

        data::CurrentTest.TestName = "Animals test";
        data::CurrentTest.F = {"Name"};
        data::sectionfields one;
        one.N = "Part one";
        data::AppendSection(one);
        data::sectionfields two;
        two.N = "Part two";
        data::AppendSection(two);
        data::questionfields q = examstest::Question(data::qtMultipleChoice, "Which is the largest", 2);
        q.QC = 2;
        q.ANS[1] = "Mouse";
        q.ANS[2] = "Elephant";
        q.TA = {};
        q.TA[2] = 1;
        q.MRO4E_ = {4.0};  // a stored generated value the check must not drop
        data::AppendQuestion(q, 1);
        data::AppendQuestion(examstest::Question(data::qtFillIn, "What is seven", 1), 2);
    }
    void TearDown() override {
        delete EditQuestion;
        delete EditSection;
        delete TestConfig;
        EditQuestion = nullptr;
        EditSection = nullptr;
        TestConfig = nullptr;
        examstest::ClearCurrentTest();
        data::SetupFile.reset();
    }
    // Presses the spell box's Close button whenever a box waits for the teacher, until the
    // test says it is done.
    void CloseSpellBoxes() {
        QTimer::singleShot(0, [this] {
            if (closerDone_) return;
            for (int i = 0; i < fw::Screen->FormCount(); ++i)
                if (auto* box = dynamic_cast<spell::TSpellDialogForm*>(fw::Screen->Forms(i)))
                    if (box->Visible() && box->ButtonCode == spell::bcNone) box->btnCloseClick(box);
            CloseSpellBoxes();
        });
    }
    // Presses Add whenever a spell box waits for the teacher, noting the word it showed, until
    // the test says it is done.
    void AddFromSpellBoxes() {
        QTimer::singleShot(0, [this] {
            if (closerDone_) return;
            for (int i = 0; i < fw::Screen->FormCount(); ++i)
                if (auto* box = dynamic_cast<spell::TSpellDialogForm*>(fw::Screen->Forms(i)))
                    if (box->Visible() && box->ButtonCode == spell::bcNone &&
                        box->lblFound->Caption() == "Not found:") {
                        // The box may take the press before it starts waiting; the word
                        // is noted once per showing.
                        if (added_.empty() || added_.back() != box->lblNotFound->Caption())
                            added_.push_back(box->lblNotFound->Caption());
                        box->btnAddClick(box);
                    }
            AddFromSpellBoxes();
        });
    }
    std::vector<std::string> added_;
    void StopClosing() {
        closerDone_ = true;
        QCoreApplication::processEvents();
    }
    bool closerDone_ = false;
    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(WholeTestSpell, KnownWordsGoThroughAndKeepTheStoredValues) {
    EXPECT_TRUE(SpellCheckWholeTest());
    EXPECT_EQ(dialogs.Count(), 0u) << "no closing message in the whole-test check";
    EXPECT_EQ(data::CurrentTest.TestName, "Animals test");
    EXPECT_EQ(data::SectionAt(2)->N, "Part two");
    const data::questiontype& q = *data::QuestionAt(1, 1);
    EXPECT_NE(q.QS.find("Which is the largest"), std::string::npos);
    EXPECT_EQ(q.ANS[2], "Elephant");
    EXPECT_EQ(q.TA[2], 1);
    EXPECT_EQ(q.MRO4E_, (std::vector<double>{4.0}));
    EXPECT_FALSE(EditQuestion->Visible());
    EXPECT_FALSE(TestConfig->Visible());
}

TEST_F(WholeTestSpell, ClosingTheSpellBoxStopsTheCheckThere) {
    data::SectionAt(1)->N = "Part uno";
    CloseSpellBoxes();
    EXPECT_FALSE(SpellCheckWholeTest());
    StopClosing();
    // The first section was the last one checked: the second section's question never opened.
    EXPECT_FALSE(EditSection->Visible());
    EXPECT_EQ(EditQuestion->Work().Count(), 0);
    EXPECT_EQ(data::SectionAt(1)->N, "Part uno");
}

TEST_F(WholeTestSpell, QuestionDialogCheckEndsWithItsMessage) {
    testsupport::FormDriver d(*EditQuestion);
    EditQuestion->LoadQuestion(*data::QuestionAt(1, 1), 1, -1, 1);
    d.Show();
    dialogs.AnswerOk();
    d.Click("SpellButton");
    EXPECT_EQ(dialogs.Last().Text, "Spell Check Complete");
    // An unknown word closed in the spell box: no message.
    EditQuestion->AnswerMemos[0]->SetText("Mouze");
    const size_t boxes = dialogs.Count();
    CloseSpellBoxes();
    d.Click("SpellButton");
    StopClosing();
    EXPECT_EQ(dialogs.Count(), boxes);
}

// A name with "'s" that the dictionary lacks, added from the spell box, is not shown again by
// the next check; the user dictionary keeps it as it was added.
TEST_F(WholeTestSpell, AWordAddedWithApostropheSIsNotShownByTheNextCheck) {
    testsupport::FormDriver d(*EditQuestion);
    EditQuestion->LoadQuestion(*data::QuestionAt(1, 1), 1, -1, 1);
    d.Show();
    EditQuestion->AnswerMemos[0]->SetText("Zorp's");
    dialogs.Answer(fw::mrYes).AnswerOk();  // "Add "Zorp's" to dictionary?", then the closing message
    AddFromSpellBoxes();
    d.Click("SpellButton");
    StopClosing();
    EXPECT_EQ(added_, (std::vector<std::string>{"Zorp's"}));
    EXPECT_EQ(dialogs.Records().front().Text, "Add \"Zorp's\" to dictionary?");
    EXPECT_EQ(dialogs.Last().Text, "Spell Check Complete");
    EXPECT_EQ(testsupport::ReadFile(home.File("CUSTOM.DIC")), "zorp's\r\n");

    // The next check, with the dictionary read again from its files, finds the word.
    added_.clear();
    closerDone_ = false;
    dialogs.AnswerOk();
    AddFromSpellBoxes();
    d.Click("SpellButton");
    StopClosing();
    EXPECT_TRUE(added_.empty()) << "shown again: " << (added_.empty() ? "" : added_[0]);
    EXPECT_EQ(dialogs.Last().Text, "Spell Check Complete");
    EXPECT_EQ(EditQuestion->AnswerMemos[0]->Text(), "Zorp's");
}

}  // namespace
}  // namespace whole_test_spell_test
