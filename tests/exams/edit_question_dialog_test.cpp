// The question dialog driven through its controls over a small test in a fresh program
// folder: blank choices, the scroll range and paging of the choice rows, questions with more
// choices than the list offers, True/False, word finds, shuffled matching items, placeholders
// and the variable list, the puzzle random-number question, and the close question.
#include <gtest/gtest.h>

#include <functional>

#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "grid/base/grid_variant.h"
#include "grid/datagrid/data_grid.h"
#include "framework/core/variant.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "page_fixture.h"
#include "richtext/document/rt_framework.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace edit_question_dialog_test {

namespace {

using namespace exams;

class EditQuestionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        richtext::InitializeRichTextDocument();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        examstest::ClearCurrentTest();
        data::sectionfields s;
        s.N = "Part One";
        data::AppendSection(s);
        form = std::make_unique<TEditQuestion>(nullptr);
        driver = std::make_unique<testsupport::FormDriver>(*form);
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        examstest::ClearCurrentTest();
        data::SetupFile.reset();
    }
    void NewQuestion() {
        form->PrepareNewQuestion(data::SectionCount());
        driver->Show();
    }
    void Load(const data::questionfields& q, int number = -1) {
        data::AppendQuestion(q, 1);
        data::QuestionAt(1, data::SectionQuestionCount(1))->Selected = 1;
        form->LoadQuestion(*data::QuestionAt(1, data::SectionQuestionCount(1)), 1, number, 1);
        driver->Show();
    }
    void ChooseCount(int n) { driver->ChooseItem("ComboBox1", form->ComboBox1->Items().IndexOf(std::to_string(n))); }
    void ChooseKind(int kind) { driver->ChooseItem("QuestionTypeCB", kind); }
    // A click that chooses the item (a list reports a click when its choice changes).
    void ClickItem(fw::TListBox& list, int index) {
        list.SetItemIndex(-1);
        const fw::TRect r = list.ItemRect(index);
        driver->ClickAt(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // The first section shares a total among its questions.
    static void SetSectionTotal(double points) {
        data::sectionview s;
        data::GetSectionRecord(1, s);
        data::sectionfields fields = s;
        fields.UP = true;
        fields.P = points;
        data::SetSectionFields(fields, 1);
    }
    data::questionfields Stored(int q = 1) {
        data::questionfields out;
        data::CopyQuestionOut(1, q, out);
        return out;
    }

    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TEditQuestion> form;
    std::unique_ptr<testsupport::FormDriver> driver;
};

TEST_F(EditQuestionDialog, BlankMultipleChoicesAreDroppedWithTheirMarks) {
    NewQuestion();
    EXPECT_EQ(form->QuestionTypeCB->Text(), "Multiple Choice");
    EXPECT_EQ(form->ComboBox1->Text(), "5");
    EXPECT_TRUE(form->AnswerCB[0]->Checked());
    ChooseCount(4);
    EXPECT_FALSE(form->AnswerMemos[4]->Visible());
    form->AnswerMemos[0]->SetText("Paris");
    form->AnswerMemos[3]->SetText("Rome  ");
    driver->Click("AnswerACB");
    driver->Click("AnswerDCB");
    driver->Click("OkButton");
    EXPECT_EQ(form->ModalResult(), fw::mrOk);
    ASSERT_EQ(data::SectionQuestionCount(1), 1);
    const data::questionfields q = Stored();
    EXPECT_EQ(q.QC, 2);
    EXPECT_EQ(q.ANS[1], "Paris");
    EXPECT_EQ(q.ANS[2], "Rome");
    EXPECT_EQ(q.TA[1], 0);
    EXPECT_EQ(q.TA[2], 1);
    EXPECT_EQ(q.ANS[3], "");
    EXPECT_EQ(data::QuestionAt(1, 1)->Selected, 1);
}

TEST_F(EditQuestionDialog, TwoChoicesKeepABlankOne) {
    NewQuestion();
    ChooseCount(2);
    form->AnswerMemos[1]->SetText("Oslo");
    driver->Click("OkButton");
    const data::questionfields q = Stored();
    EXPECT_EQ(q.QC, 2);
    EXPECT_EQ(q.ANS[1], "");
    EXPECT_EQ(q.ANS[2], "Oslo");
    EXPECT_EQ(q.TA[1], 1);
}

TEST_F(EditQuestionDialog, TwelveChoicesScrollFiveRowsAtATime) {
    NewQuestion();
    EXPECT_FALSE(form->AnswersSB->Visible());
    ChooseCount(12);
    ASSERT_TRUE(form->AnswersSB->Visible());
    EXPECT_EQ(form->AnswersSB->Min(), 0);
    EXPECT_EQ(form->AnswersSB->Max(), 7);
    for (int i = 0; i < kChoiceRows; ++i) form->AnswerMemos[static_cast<size_t>(i)]->SetText("first " + std::to_string(i + 1));
    driver->Click("AnswerCCB");
    form->AnswersSB->SetPosition(5);
    driver->ProcessMessages();
    // The five rows shown before are stored; the rows now show choices F to J.
    EXPECT_EQ(form->Work().Text(3), "first 3");
    EXPECT_EQ(form->Work().Mark(3), 1);
    EXPECT_EQ(form->AnswerCB[0]->Caption(), "     F");
    EXPECT_EQ(form->AnswerMemos[0]->Text(), "");
    form->AnswerMemos[4]->SetText("tenth");
    form->AnswersSB->SetPosition(0);
    driver->ProcessMessages();
    EXPECT_EQ(form->AnswerMemos[2]->Text(), "first 3");
    EXPECT_EQ(form->Work().Text(10), "tenth");
    dialogs.Answer(fw::IDYES);  // rows A and C are both ticked
    driver->Click("OkButton");
    // Blank choices go from the end while more than two remain: F to I and K, L.
    const data::questionfields q = Stored();
    EXPECT_EQ(q.QC, 6);
    EXPECT_EQ(q.ANS[5], "first 5");
    EXPECT_EQ(q.ANS[6], "tenth");
    EXPECT_EQ(q.TA[3], 1);
}

// In the form's scale, for every kind with rows, the scroll bar stands beside the rows it
// scrolls and inside their group.
TEST_F(EditQuestionDialog, ScrollBarStandsBesideTheRows) {
    NewQuestion();
    for (int kind : {data::qtMultipleChoice, data::qtMatching, data::qtCrossword, data::qtWordFind}) {
        ChooseKind(kind);
        ChooseCount(10);
        ASSERT_TRUE(form->AnswersSB->Visible()) << kind;
        int right = 0;
        for (size_t i = 0; i < kChoiceRows; ++i)
            for (fw::TControl* c : {static_cast<fw::TControl*>(form->AnswerMemos[i]),
                                    static_cast<fw::TControl*>(form->MatchMemos[i]),
                                    static_cast<fw::TControl*>(form->WordEdits[i])})
                if (c->Visible()) right = std::max(right, c->Left() + c->Width());
        EXPECT_GE(form->AnswersSB->Left(), right) << kind;
        EXPECT_LE(form->AnswersSB->Left() + form->AnswersSB->Width(), form->AnswerMultiChoice->ClientWidth()) << kind;
    }
}

TEST_F(EditQuestionDialog, MoreChoicesThanTheListShowsAreKept) {
    data::questionfields q = examstest::Question(data::qtMultipleChoice, "Pick one", 1);
    q.QC = 60;
    for (int i = 1; i <= 60; ++i) q.ANS[static_cast<size_t>(i)] = "choice " + std::to_string(i);
    q.TA[2] = 0;
    q.TA[60] = 1;
    Load(q);
    EXPECT_EQ(form->ComboBox1->Text(), "60");
    EXPECT_EQ(form->AnswersSB->Max(), 55);
    driver->Click("OkButton");
    const data::questionfields stored = Stored();
    EXPECT_EQ(stored.QC, 60);
    EXPECT_EQ(stored.ANS[60], "choice 60");
    EXPECT_EQ(stored.TA[60], 1);
    EXPECT_EQ(data::SectionQuestionCount(1), 1);
}

TEST_F(EditQuestionDialog, TrueFalseStoresNoTextsAndTwoChoices) {
    NewQuestion();
    ChooseKind(data::qtTrueFalse);
    EXPECT_EQ(form->ComboBox1->Text(), "2");
    EXPECT_FALSE(form->ComboBox1->Enabled());
    EXPECT_EQ(form->AnswerCB[0]->Caption(), "True");
    EXPECT_EQ(form->AnswerCB[1]->Caption(), "False");
    EXPECT_FALSE(form->AnswerMemos[0]->Visible());
    driver->Click("AnswerACB");
    driver->Click("AnswerBCB");
    driver->Click("OkButton");
    const data::questionfields q = Stored();
    EXPECT_EQ(q.QT, data::qtTrueFalse);
    EXPECT_EQ(q.QC, 2);
    EXPECT_EQ(q.TA[1], 0);
    EXPECT_EQ(q.TA[2], 1);
    EXPECT_EQ(q.ANS[1], "");
}

TEST_F(EditQuestionDialog, EssayAndFillInShowTheirOwnOptions) {
    NewQuestion();
    ChooseKind(data::qtEssay);
    EXPECT_TRUE(form->EssayOptions->Visible());
    EXPECT_FALSE(form->AnswerMultiChoice->Visible());
    EXPECT_FALSE(form->ComboBox1->Visible());
    EXPECT_EQ(form->NumberRows->Text(), "6");
    EXPECT_EQ(form->OneLineOnlyCB->Caption(), "One-line only response.");
    EXPECT_EQ(form->PrintLines->Caption(), "Print lines on hard-copy (uncheck to leave just blank space)");
    driver->Click("MaxWordsCB");
    EXPECT_TRUE(form->MaxWordsLB->Enabled());
    EXPECT_FALSE(form->SuggestWordsLB->Enabled());
    driver->ChooseItem("MaxWordsLB", 11);  // "1,200"
    driver->Click("OneLineOnlyCB");
    EXPECT_FALSE(form->NumberRowsBox->Visible());
    EXPECT_TRUE(testsupport::SaveSnapshot(*form, testsupport::SnapshotFolder() + "/exams-question-essay.png"));
    driver->Click("OkButton");
    const data::questionfields q = Stored();
    EXPECT_EQ(q.QT, data::qtEssay);
    EXPECT_EQ(q.EMW, 1200);
    EXPECT_EQ(q.ESW, 0);
    EXPECT_TRUE(q.EOL);
    EXPECT_EQ(q.ENR, 6);

    form->LoadQuestion(*data::QuestionAt(1, 1), 1, -1, 1);
    EXPECT_EQ(form->MaxWordsLB->Text(), "1,200");
    EXPECT_TRUE(form->MaxWordsCB->Checked());
    ChooseKind(data::qtFillIn);
    EXPECT_TRUE(form->FillInBlankBox->Visible());
    EXPECT_FALSE(form->EssayOptions->Visible());
    form->FillInTEdit->SetText("seven");
    driver->Click("OkButton");
    EXPECT_EQ(Stored().FILLINA, "seven");
    EXPECT_EQ(Stored().QT, data::qtFillIn);
}

TEST_F(EditQuestionDialog, WordFindWordsAreOneLine) {
    NewQuestion();
    ChooseKind(data::qtWordFind);
    EXPECT_TRUE(form->WordFindOptions->Visible());
    EXPECT_FALSE(form->AnswerCB[0]->Visible());
    EXPECT_EQ(form->WordsAcrossDown->Text(), "25");
    ChooseCount(2);
    form->AnswerMemos[0]->SetText("ele\r\nphant");
    form->AnswerMemos[1]->SetText("tiger");
    driver->ChooseItem("WordsAcrossDown", 2);
    driver->Click("OkButton");
    const data::questionfields q = Stored();
    EXPECT_EQ(q.ANS[1], "elephant");
    EXPECT_EQ(q.MWAC, 12);
    EXPECT_FALSE(q.CR_CCW);
}

TEST_F(EditQuestionDialog, ShuffledMatchingKeepsItsOrderUnlessTheCountChanges) {
    data::questionfields q = examstest::Question(data::qtMatching, "Match the animals", 2);
    q.RANDQ = true;  // Dog's item "Woof" stands at 2, Cat's "Meow" at 1
    Load(q);
    // Shown unshuffled.
    EXPECT_EQ(form->MatchMemos[0]->Text(), "Woof");
    EXPECT_EQ(form->MatchMemos[1]->Text(), "Meow");
    EXPECT_EQ(form->MatchLabels[0]->Caption(), "--> 1.");
    driver->Click("OkButton");
    data::questionfields stored = Stored();
    EXPECT_TRUE(stored.RANDQ);
    EXPECT_EQ(stored.TA[1], 2);
    EXPECT_EQ(stored.ANM[2], "Woof");

    form->LoadQuestion(*data::QuestionAt(1, 1), 1, -1, 1);
    ChooseCount(3);
    form->AnswerMemos[2]->SetText("Cow");
    form->MatchMemos[2]->SetText("Moo");
    driver->Click("OkButton");
    stored = Stored();
    EXPECT_FALSE(stored.RANDQ);
    EXPECT_EQ(stored.QC, 3);
    EXPECT_EQ((std::vector<int>{stored.TA[1], stored.TA[2], stored.TA[3]}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stored.ANM[1], "Woof");
    EXPECT_EQ(stored.ANM[3], "Moo");
}

// Matching items and crossword words are kept only by the kinds that have them: a matching
// question turned into another kind stores its choices without the items beside them.
TEST_F(EditQuestionDialog, OnlyMatchingAndCrosswordKeepTheTextsBesideTheChoices) {
    struct Row {
        int kind;
        const char* second;
    };
    for (const Row& row : {Row{data::qtMultipleChoice, ""}, Row{data::qtWordFind, ""}, Row{data::qtCrossword, "Woof"},
                           Row{data::qtMatching, "Woof"}}) {
        SCOPED_TRACE(row.kind);
        examstest::ClearCurrentTest();
        data::sectionfields s;
        s.N = "Part One";
        data::AppendSection(s);
        data::questionfields q = examstest::Question(data::qtMatching, "Match the animals", 2);
        q.TA[1] = 1;
        q.TA[2] = 2;
        q.ANM[1] = "Bark";
        q.ANM[2] = "Woof";
        Load(q);
        ChooseKind(row.kind);
        // Both choices came marked: more than one answer is right? Yes
        if (row.kind == data::qtMultipleChoice) dialogs.Answer(fw::IDYES);
        driver->Click("OkButton");
        const data::questionfields stored = Stored();
        EXPECT_EQ(stored.QT, row.kind);
        EXPECT_EQ(stored.ANS[2], "Cat");
        EXPECT_EQ(stored.ANM[2], row.second);
    }
}

// A new question starts without random numbers: the options are hidden behind "Random
// Options", and the group's controls work only while "Use Random Numbers" is ticked.
TEST_F(EditQuestionDialog, ANewQuestionStartsWithoutRandomNumbers) {
    NewQuestion();
    EXPECT_EQ(form->RandOptButton->Caption(), "Random Options");
    EXPECT_FALSE(form->RandOptButton->Font()->Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_FALSE(form->MathOptions->Visible());
    EXPECT_EQ(form->NumberCols->Text(), "Automate");
    EXPECT_TRUE(form->DisplayPoints->Checked());
    EXPECT_EQ(form->AlignText->Text(), "Left");
    EXPECT_EQ(form->FormatAnswer->Text(), "None");
    EXPECT_EQ(form->NumberRandQuests->Text(), "1");
    driver->Click("RandOptButton");
    EXPECT_TRUE(form->RandOptButton->Font()->Style().Contains(fw::TFontStyle::fsBold));
    fw::TControl* const group[] = {form->AnswerExpression, form->FormatAnswer, form->NumberRandQuests, form->NumberCols,
                                   form->EditVars};
    for (bool ticked : {false, true}) {
        EXPECT_EQ(form->MathQuestion->Checked(), ticked);
        EXPECT_EQ(form->MathAppend->Visible(), ticked);
        EXPECT_EQ(form->MathAppendLabel->Visible(), ticked);
        EXPECT_EQ(form->RandomBox->Visible(), ticked);
        for (fw::TControl* c : group) EXPECT_EQ(c->Enabled(), ticked) << c->Name();
        if (!ticked) driver->Click("MathQuestion");
    }
    driver->Click("RandOptButton");
    EXPECT_EQ(form->RandOptButton->Caption(), "Random Options");
    EXPECT_FALSE(form->RandOptButton->Font()->Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_FALSE(form->MathOptions->Visible());
}

TEST_F(EditQuestionDialog, PlaceholdersTakeTheNextNumberAndFillTheVariableList) {
    data::questionfields q = examstest::Question(data::qtFillIn, "What is <RNUM1> times <RNUM3>?", 1);
    q.MRO1 = 1;
    q.MRO2 = "<RNUM1>*<RNUM3>";
    q.MRO3 = 1;
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 3};
    q.MRO4C_ = {10, 10};
    q.MRO4D_ = {1, 1};
    Load(q);
    EXPECT_EQ(form->VariableRowCount(), 2);
    driver->Click("RandOptButton");
    EXPECT_TRUE(form->MathOptions->Visible());
    EXPECT_EQ(form->RandOptButton->Caption(), "Back to General Options");
    EXPECT_TRUE(form->MathQuestion->Checked());
    ASSERT_TRUE(form->VarList->Visible());
    EXPECT_EQ(form->VarList->Items().Count(), 2);

    // The answer information memo had the focus last: the placeholder goes there.
    form->QuestionMemoEnter(form->AnswerMemo);
    ClickItem(*form->MathAppend, 0);
    EXPECT_EQ(form->AnswerMemo->Text(), "<RNUM4>");
    EXPECT_EQ(form->VariableRowCount(), 3);
    EXPECT_TRUE(testsupport::SaveSnapshot(*form, testsupport::SnapshotFolder() + "/exams-question-random-options.png"));
    std::vector<std::string> listed;
    for (int i = 0; i < form->VarList->Items().Count(); ++i) listed.push_back(form->VarList->Items().Strings(i));
    EXPECT_EQ(listed, (std::vector<std::string>{"<RNUM1>", "<RNUM3>", "<RNUM4>"}));

    // "The Answer" adds no row.
    form->AnswerMemo->SetSelStart(0);
    ClickItem(*form->MathAppend, 1);
    EXPECT_EQ(form->AnswerMemo->Text(), "<ANSWER><RNUM4>");
    EXPECT_EQ(form->VariableRowCount(), 3);

    // With placeholder 4 deleted from the texts, inserting again takes 4 once more and reuses
    // its row.
    form->AnswerMemo->SetText("");
    ClickItem(*form->MathAppend, 0);
    EXPECT_EQ(form->AnswerMemo->Text(), "<RNUM4>");
    EXPECT_EQ(form->VariableRowCount(), 3);

    driver->Click("OkButton");
    const data::questionfields stored = Stored();
    EXPECT_EQ(stored.MRO1, 1);
    EXPECT_EQ(stored.VariableCount(), 3);
    EXPECT_EQ(stored.MRO4A_[2], 4);
    EXPECT_EQ(stored.MRO4C_[2], 100);
    EXPECT_EQ(stored.MRO5D_[2], 0);
    EXPECT_EQ(stored.QAM, "<RNUM4>");
    EXPECT_EQ(stored.Versions.size(), 1u);
}

// A placeholder deleted from the texts and inserted again as a bad answer reuses its
// variable's row, and that row becomes distinct, so the bad answer never equals the answer.
TEST_F(EditQuestionDialog, ABadAnswerMakesTheReusedRowDistinct) {
    struct Row {
        const char* how;
        bool choiceMemo;  // in a choice memo "A Random Number" asks whether it is a bad answer
        int item;
    } rows[] = {{"A Random BAD Answer", false, 2}, {"Yes to the bad-answer question", true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        driver.reset();
        form = std::make_unique<TEditQuestion>(nullptr);
        driver = std::make_unique<testsupport::FormDriver>(*form);
        examstest::ClearCurrentTest();
        data::sectionfields s;
        s.N = "Part One";
        data::AppendSection(s);
        data::questionfields q = examstest::Question(data::qtMultipleChoice, "Which city is <RNUM1> km away?", 2);
        q.MRO1 = 1;
        q.MRO2 = "<RNUM1>+1";
        q.MRO3 = 1;
        q.SetVariableCount(2);
        q.MRO4A_ = {1, 2};
        q.MRO4C_ = {10, 10};
        q.MRO4D_ = {1, 1};
        q.MRO5D_ = {0, 0};
        Load(q);
        ASSERT_EQ(form->VariableRowCount(), 2);
        driver->Click("RandOptButton");
        fw::TMemo* field = row.choiceMemo ? form->AnswerMemos[2] : form->AnswerMemo;
        field->SetText("");
        form->QuestionMemoEnter(field);
        if (row.choiceMemo) dialogs.Answer(fw::IDYES);
        ClickItem(*form->MathAppend, row.item);
        EXPECT_EQ(field->Text(), "<RNUM2>");
        EXPECT_EQ(form->VariableRowCount(), 2);
        driver->Click("OkButton");
        const data::questionfields stored = Stored();
        ASSERT_EQ(stored.VariableCount(), 2);
        EXPECT_EQ(stored.MRO4A_[1], 2);
        EXPECT_EQ(stored.MRO5D_[1], 1);
        EXPECT_EQ(stored.MRO5D_[0], 0);
    }
}

TEST_F(EditQuestionDialog, ClickingTheChosenInsertItemAgainInsertsAgain) {
    NewQuestion();
    driver->Click("RandOptButton");
    driver->Click("MathQuestion");
    form->QuestionMemoEnter(form->AnswerMemo);
    ClickItem(*form->MathAppend, 0);
    ASSERT_EQ(form->MathAppend->ItemIndex(), 0);
    // The same item, still chosen, clicked once more.
    const fw::TRect r = form->MathAppend->ItemRect(0);
    driver->ClickAt(*form->MathAppend, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(form->AnswerMemo->Text(), "<RNUM1><RNUM2>");
    EXPECT_EQ(form->VariableRowCount(), 2);
    // A click that changes the choice inserts once, not twice.
    const fw::TRect answer = form->MathAppend->ItemRect(1);
    driver->ClickAt(*form->MathAppend, (answer.Left + answer.Right) / 2, (answer.Top + answer.Bottom) / 2);
    EXPECT_EQ(form->AnswerMemo->Text(), "<RNUM1><RNUM2><ANSWER>");
    EXPECT_EQ(form->VariableRowCount(), 2);
}

TEST_F(EditQuestionDialog, InsertingNeedsAVisibleField) {
    NewQuestion();
    driver->Click("RandOptButton");
    driver->Click("MathQuestion");
    EXPECT_TRUE(form->MathAppend->Visible());
    // The focus memory on the hidden plain memo (the question's editor took the focus, and the
    // memory, as the dialog showed).
    form->QuestionMemoEnter(form->QuestionMemo);
    dialogs.AnswerOk();
    ClickItem(*form->MathAppend, 0);
    EXPECT_EQ(dialogs.Last().Text, "Please click the entry you want to add information to first, such as the question.");
    EXPECT_EQ(form->VariableRowCount(), 0);
    // A choice memo asks whether the number is a bad answer.
    form->QuestionMemoEnter(form->AnswerMemos[1]);
    dialogs.Answer(fw::IDYES);
    ClickItem(*form->MathAppend, 0);
    EXPECT_EQ(dialogs.Last().Text, "Do you want to create a random bad answer since you are in an answer field?");
    EXPECT_EQ(form->AnswerMemos[1]->Text(), "<RNUM1>");
    EXPECT_EQ(form->VariableRowCount(), 1);
    // Append Variable with nothing chosen.
    form->VarList->SetItemIndex(-1);
    dialogs.AnswerOk();
    driver->Click("AppendVar");
    EXPECT_EQ(dialogs.Last().Text, "Please select which variable you would like added first.");
    form->VarList->SetItemIndex(0);
    form->AnswerMemos[1]->SetSelStart(0);
    driver->Click("AppendVar");
    EXPECT_EQ(form->AnswerMemos[1]->Text(), "<RNUM1><RNUM1>");
    EXPECT_EQ(form->AnswerMemos[1]->SelStart(), 7);
    EXPECT_EQ(form->VariableRowCount(), 1);
}

TEST_F(EditQuestionDialog, PuzzleWithRandomNumbersNoGoesBackYesStoresWithoutThem) {
    NewQuestion();
    ChooseKind(data::qtCrossword);
    EXPECT_TRUE(form->CrosswordColor->Visible());
    EXPECT_EQ(form->ClientHeight(), 494);
    ChooseCount(2);
    form->AnswerMemos[0]->SetText("Large grey animal");
    form->WordEdits[0]->SetText("ELEPHANT");
    form->AnswerMemos[1]->SetText("Striped cat");
    form->WordEdits[1]->SetText("TIGER");
    driver->Click("RandOptButton");
    driver->Click("MathQuestion");
    form->AnswerExpression->SetText("1");
    dialogs.Answer(fw::IDNO);
    driver->Click("OkButton");
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
    EXPECT_EQ(data::SectionQuestionCount(1), 0);
    EXPECT_TRUE(form->MathQuestion->Checked());
    dialogs.Answer(fw::IDYES);
    driver->Click("OkButton");
    EXPECT_EQ(form->ModalResult(), fw::mrOk);
    ASSERT_EQ(data::SectionQuestionCount(1), 1);
    const data::questionfields q = Stored();
    EXPECT_EQ(q.MRO1, 0);
    EXPECT_EQ(q.ANM[1], "ELEPHANT");
    EXPECT_EQ(q.TA[2], 2);
}

TEST_F(EditQuestionDialog, OrderQuestionAndMarkWarnings) {
    NewQuestion();
    ChooseCount(3);
    form->AnswerMemos[0]->SetText("Red");
    form->AnswerMemos[1]->SetText("Blue");
    form->AnswerMemos[2]->SetText("all of the Above, of course");
    driver->Click("AnswerACB");  // nothing ticked now
    dialogs.Answer(fw::IDNO);
    driver->Click("OkButton");
    EXPECT_EQ(dialogs.Last().Text,
              "Warning, you have not selected one of the check boxes to identify the item as an answer. .  Do you want "
              "to continue? (No=Go back to editing)");
    EXPECT_EQ(data::SectionQuestionCount(1), 0);
    driver->Click("AnswerCCB");
    dialogs.Answer(fw::IDCANCEL);
    driver->Click("OkButton");
    EXPECT_EQ(data::SectionQuestionCount(1), 0);
    dialogs.Answer(fw::IDYES);
    driver->Click("OkButton");
    EXPECT_EQ(dialogs.Last().Text,
              "Warning, you appear to have answers that rely on the order of the questions.  Do you want to turn "
              "randomization off for this question?");
    ASSERT_EQ(data::SectionQuestionCount(1), 1);
    EXPECT_TRUE(Stored().NORA);
}

// The questions OK asks word for word: No goes back to the dialog with nothing stored, Yes
// stores the question as it stands.
TEST_F(EditQuestionDialog, OkQuestionsSayWhatLooksAmiss) {
    struct Case {
        const char* name;
        std::function<void()> fill;
        const char* question;
    } cases[] = {
        {"two answers ticked",
         [&] {
             ChooseCount(2);
             form->AnswerMemos[0]->SetText("Red");
             form->AnswerMemos[1]->SetText("Blue");
             driver->Click("AnswerBCB");
         },
         "Warning, you have selected more than one answer (meaning more than one choice is correct). Do you want to "
         "continue? (No=Go back to editing)"},
        {"blank matching items",
         [&] {
             ChooseKind(data::qtMatching);
             ChooseCount(3);
             for (int i = 0; i < 3; ++i) form->AnswerMemos[static_cast<size_t>(i)]->SetText("Left " + std::to_string(i + 1));
             form->MatchMemos[0]->SetText("Right 1");
             form->MatchMemos[1]->SetText("   ");
         },
         "Warning the following matches are blank: B, C.  Do you want to continue? (No=Go back to editing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        examstest::ClearCurrentTest();
        data::sectionfields s;
        s.N = "Part One";
        data::AppendSection(s);
        NewQuestion();
        c.fill();
        dialogs.Answer(fw::IDNO);
        driver->Click("OkButton");
        EXPECT_EQ(dialogs.Last().Text, c.question);
        EXPECT_EQ(form->ModalResult(), fw::mrNone);
        EXPECT_EQ(data::SectionQuestionCount(1), 0);
        dialogs.Answer(fw::IDYES);
        driver->Click("OkButton");
        EXPECT_EQ(form->ModalResult(), fw::mrOk);
        EXPECT_EQ(data::SectionQuestionCount(1), 1);
        driver->Click("CancelButton");
    }
}

// A shuffled matching question of three: shown in the order of its choices, stored back in
// its shuffled order, and stored in order once its kind changes.
TEST_F(EditQuestionDialog, ThreeShuffledMatchesComeBackInTheirOrder) {
    data::questionfields q = examstest::Question(data::qtMatching, "Match", 2);
    q.QC = 3;
    q.ANS[3] = "Cow";
    q.TA[1] = 2, q.TA[2] = 3, q.TA[3] = 1;  // choice 1's item stands at 2, 2's at 3, 3's at 1
    q.ANM[1] = "Moo", q.ANM[2] = "Woof", q.ANM[3] = "Meow";
    q.RANDQ = true;
    Load(q);
    EXPECT_EQ(form->MatchMemos[0]->Text(), "Woof");
    EXPECT_EQ(form->MatchMemos[1]->Text(), "Meow");
    EXPECT_EQ(form->MatchMemos[2]->Text(), "Moo");
    driver->Click("OkButton");
    data::questionfields stored = Stored();
    EXPECT_TRUE(stored.RANDQ);
    EXPECT_EQ((std::vector<int>{stored.TA[1], stored.TA[2], stored.TA[3]}), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ((std::vector<std::string>{stored.ANM[1], stored.ANM[2], stored.ANM[3]}),
              (std::vector<std::string>{"Moo", "Woof", "Meow"}));
    form->LoadQuestion(*data::QuestionAt(1, 1), 1, -1, 1);
    ChooseKind(data::qtCrossword);
    driver->Click("OkButton");
    stored = Stored();
    EXPECT_FALSE(stored.RANDQ);
    EXPECT_EQ((std::vector<int>{stored.TA[1], stored.TA[2], stored.TA[3]}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((std::vector<std::string>{stored.ANM[1], stored.ANM[2], stored.ANM[3]}),
              (std::vector<std::string>{"Woof", "Meow", "Moo"}));
}

TEST_F(EditQuestionDialog, CloseBoxAsksCancelDoesNot) {
    NewQuestion();
    dialogs.Answer(fw::IDNO);
    bool canClose = true;
    form->OnCloseQuery(form.get(), canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to cancel?");
    const size_t boxes = dialogs.Count();
    driver->Click("CancelButton");
    canClose = true;
    form->OnCloseQuery(form.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(dialogs.Count(), boxes);
    EXPECT_EQ(data::SectionQuestionCount(1), 0);
}

TEST_F(EditQuestionDialog, NavigationStoresAndLoadsTheNextQuestion) {
    data::AppendQuestion(examstest::Question(data::qtFillIn, "First?", 1), 1);
    data::AppendQuestion(examstest::Question(data::qtFillIn, "Second?", 1), 1);
    data::QuestionAt(1, 1)->Selected = 1;
    form->LoadQuestion(*data::QuestionAt(1, 1), 1, 1, 1);
    driver->Show();
    EXPECT_TRUE(form->NextQuest->Visible());
    EXPECT_FALSE(form->PrevQuest->Visible());
    form->FillInTEdit->SetText("one");
    driver->Click("NextQuest");
    EXPECT_EQ(Stored(1).FILLINA, "one");
    EXPECT_EQ(form->FillInTEdit->Text(), "seven");
    EXPECT_EQ(data::QuestionAt(1, 2)->Selected, 1);
    EXPECT_EQ(data::QuestionAt(1, 1)->Selected, 0);
    EXPECT_FALSE(form->NextQuest->Visible());
    EXPECT_TRUE(form->PrevQuest->Visible());
    EXPECT_EQ(data::SectionQuestionCount(1), 2);
}

}  // namespace

namespace {

TEST_F(EditQuestionDialog, CustomPointsOverTheSectionTotal) {
    SetSectionTotal(10);
    data::questionfields fixed = examstest::Question(data::qtFillIn, "Fixed", 8);
    fixed.QSP = 0;
    data::AppendQuestion(fixed, 1);
    NewQuestion();
    ASSERT_TRUE(form->PointsOption->Visible());
    EXPECT_EQ(form->PointsOption->Text(), "Auto Calculate Using Section Points");
    EXPECT_FALSE(form->Points->Visible());
    EXPECT_TRUE(form->PtsLabel->Visible());
    driver->ChooseItem("PointsOption", 1);
    EXPECT_TRUE(form->Points->Visible());
    ChooseKind(data::qtFillIn);
    form->Points->SetText("5");
    dialogs.Answer(fw::IDNO);
    driver->Click("OkButton");
    EXPECT_EQ(dialogs.Last().Text,
              "By assigning 5 points to this question, you have assigned more than the maximum amount  of points to "
              "this section (Section is assigned a maximum of 10 points).  Do you want to continue? (No=Go back to "
              "editing)");
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
    EXPECT_EQ(data::SectionQuestionCount(1), 1);
    EXPECT_EQ(data::QuestionAt(1, 1)->QS, "Fixed");
    dialogs.Answer(fw::IDYES);
    driver->Click("OkButton");
    ASSERT_EQ(data::SectionQuestionCount(1), 2);
    EXPECT_DOUBLE_EQ(Stored(2).QP, 5);
    EXPECT_EQ(Stored(2).QSP, 0);
}

// An existing question shares the section total with the others and is not counted twice,
// however the editor was opened on it: from the page (selected first), or by the navigation
// and the whole-test spell check (loaded before anything marks it selected).
TEST_F(EditQuestionDialog, ExistingQuestionShowsItsShareOfTheSectionPoints) {
    SetSectionTotal(100);
    for (int i = 1; i <= 6; ++i) {
        data::questionfields q = examstest::Question(data::qtFillIn, "Q" + std::to_string(i), 1);
        q.QSP = 1;
        data::AppendQuestion(q, 1);
    }
    data::RecomputeTestPoints();
    for (bool selected : {true, false}) {
        data::ResetSelectionFlags(false, false);
        data::QuestionAt(1, 3)->Selected = selected ? 1 : 0;
        form->LoadQuestion(*data::QuestionAt(1, 3), 1, selected ? 3 : -1, 1);
        driver->Show();
        ASSERT_TRUE(form->PtsLabel->Visible()) << selected;
        EXPECT_EQ(form->PtsLabel->Caption(), "(16.67 pts)") << selected;
        driver->Click("CancelButton");
    }
    EXPECT_EQ(data::SectionQuestionCount(1), 6);
}

TEST_F(EditQuestionDialog, VariableTableShowsAndStoresItsRows) {
    data::questionfields q = examstest::Question(data::qtFillIn, "<RNUM2> apples", 1);
    q.MRO1 = 1;
    q.MRO2 = "<RNUM2>";
    q.MRO2a = "None";
    q.MRO3 = 3;
    q.PVIEW1 = -1;
    q.PVIEW3 = 2;
    q.SetVariableCount(2);
    q.MRO4A_ = {2, -1};
    q.MRO4B_ = {1.5, 0};
    q.MRO4C_ = {20, 5};
    q.MRO4D_ = {0, 1};
    q.MRO6F_ = {"######.#", ""};
    q.MRO6G_ = {"", "<RNUM2>+1"};
    q.MRO5D_ = {0, 1};
    Load(q);
    EXPECT_EQ(form->VariableRowCount(), 2);
    EXPECT_EQ(form->FormatAnswer->ItemIndex(), -1);  // "None" reads as no picture
    EXPECT_EQ(form->NumberRandQuests->Text(), "3");
    EXPECT_EQ(form->NumberCols->Text(), "Automate");
    EXPECT_EQ(form->AlignText->Text(), "Right");
    struct Cell {
        int col, row;
        std::string text;
    };
    for (const Cell& c : {Cell{1, 1, "<RNUM2>"}, Cell{1, 2, "<BADANSWER>"}, Cell{2, 1, "1.5"}, Cell{3, 1, "20"},
                          Cell{4, 1, "0"}, Cell{4, 2, "1"}, Cell{5, 1, "######.#"}, Cell{6, 2, "<RNUM2>+1"},
                          Cell{7, 2, "1"}}) {
        grid::TgdVariant v;
        form->EditVarsCellLoaded(c.col, c.row, v);
        EXPECT_EQ(fw::VarToStr(v.Value()), c.text) << c.col << "," << c.row;
    }
    // The teacher types a new maximum for the first variable and text for a minimum.
    driver->Click("RandOptButton");
    grid::TgdGrid& g = *form->EditVars;
    for (const auto& [col, text] : {std::pair<int, const char*>{3, "50"}, {2, "abc"}}) {
        driver->Focus(g);
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(1);
        driver->TypeKeys(text);
        g.EndCellEdit(true);
        driver->ProcessMessages();
    }
    driver->Click("OkButton");
    const data::questionfields stored = Stored();
    EXPECT_DOUBLE_EQ(stored.MRO4C_[0], 50);
    EXPECT_DOUBLE_EQ(stored.MRO4B_[0], 0);
    EXPECT_EQ(stored.MRO2a, "");
    EXPECT_EQ(stored.MRO3, 3);
    EXPECT_EQ(stored.PVIEW1, -1);
    EXPECT_EQ(stored.PVIEW3, 2);
    EXPECT_EQ(stored.MRO4A_, (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(stored.MRO6G_[1], "<RNUM2>+1");
    EXPECT_EQ(stored.Versions.size(), 3u);
    // The values of three instances were generated.
    EXPECT_EQ(stored.QRANS_.size(), 3u);
}

// Opening a question with two random numbers fills the variable table afresh: its first row is
// current, in the first column that takes typing, and the editor stands over that cell, so a
// number typed at once lands there without a click first.
TEST_F(EditQuestionDialog, TheVariableTableOfAnOpenedQuestionHasACurrentCellWithItsEditor) {
    data::questionfields q = examstest::Question(data::qtFillIn, "<RNUM1> and <RNUM2>", 1);
    q.MRO1 = 1;
    q.MRO2 = "<RNUM1>";
    q.MRO3 = 1;
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 2};
    q.MRO4B_ = {0, 5};
    q.MRO4C_ = {10, 20};
    q.MRO4D_ = {1, 1};
    q.MRO6F_ = {"", ""};
    q.MRO6G_ = {"", ""};
    q.MRO5D_ = {0, 0};
    Load(q);
    driver->Click("RandOptButton");
    driver->ProcessMessages();
    grid::TgdGrid& g = *form->EditVars;
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.CurrentDataRow(), 1);
    EXPECT_EQ(g.CurrentDataCol(), 2);  // the variable's name takes no typing
    EXPECT_TRUE(g.EditorShown());
    EXPECT_EQ(g.CurrentEditControl().Control().Top(), g.CellBounds(g.Col(), g.Row()).Top);
    EXPECT_EQ(g.TextControl().Box().Text(), "0");
    driver->Focus(g);
    driver->TypeKeys("3");
    g.EndCellEdit(true);
    driver->Click("OkButton");
    EXPECT_DOUBLE_EQ(Stored().MRO4B_[0], 3);
}

}  // namespace
}  // namespace edit_question_dialog_test
