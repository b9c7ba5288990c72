// The section dialog, the test options and the test chooser driven through their controls in a
// fresh program folder: new and edited sections, the options' questions, the rename rule and
// margins, the chooser's filter, opening a test, and deleting one after asking.
#include <gtest/gtest.h>

#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/edit_test.h"
#include "exams/select_test.h"
#include "exams/test_config.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "page_fixture.h"
#include "richtext/document/rt_framework.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "spell/spell_check.h"
#include "spell/wp_spell_check.h"
#include "support/toolbar_rows.h"
#include "support/ui/form_driver.h"

namespace exam_dialogs_test {

namespace {

using namespace exams;

class ExamDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        richtext::InitializeRichTextDocument();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::GlobalSetup.StudentFields = {"First Name", "Last Name", "Student ID"};
        examstest::ClearCurrentTest();
        data::StartNewTest();
        data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    }
    void TearDown() override {
        examstest::ClearCurrentTest();
        data::CurrentTestFile.clear();
        data::SetupFile.reset();
    }
    // A saved test file registered in the TEST index.
    std::string SaveTest(const std::string& file, const std::string& name, const std::string& category) {
        examstest::ClearCurrentTest();
        data::CurrentTest.TestName = name;
        data::CurrentTest.TestCategory = category;
        data::sectionfields s;
        s.N = name + " section";
        data::AppendSection(s);
        data::CurrentTestFile = home.File("TEST/" + file);
        EXPECT_TRUE(data::SaveTestFile());
        return data::CurrentTestFile;
    }
    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(ExamDialogs, SectionNewThenEditedKeepsItsQuestions) {
    TEditSection form(nullptr);
    testsupport::FormDriver d(form);
    form.PrepareNewSection();
    d.Show();
    EXPECT_TRUE(form.ApplyPoints->Checked());
    EXPECT_EQ(form.Points->Text(), "100.0");
    d.Focus("SectionName");
    d.TypeKeys("Vocabulary");
    d.Click("OkButton");
    EXPECT_EQ(form.ModalResult(), fw::mrOk);
    ASSERT_EQ(data::SectionCount(), 1);
    EXPECT_EQ(data::SectionAt(1)->N, "Vocabulary");
    EXPECT_TRUE(data::SectionAt(1)->UP);
    EXPECT_DOUBLE_EQ(data::SectionAt(1)->P, 100);

    data::AppendQuestion(examstest::Question(data::qtFillIn, "Seven?", 1), 1);
    form.LoadSection(*data::SectionAt(1), 1);
    EXPECT_EQ(form.Points->Text(), "100");
    form.SectionName->SetText("Words");
    d.Click("ApplyPoints");  // off: the points go to 0 and their fields are disabled
    EXPECT_FALSE(form.Points->Enabled());
    d.Click("DataBank");
    d.Click("OkButton");
    ASSERT_EQ(data::SectionCount(), 1);
    EXPECT_EQ(data::SectionAt(1)->N, "Words");
    EXPECT_FALSE(data::SectionAt(1)->UP);
    EXPECT_TRUE(data::SectionAt(1)->DB);
    EXPECT_EQ(data::SectionQuestionCount(1), 1);

    // The close box asks; Cancel does not and changes nothing.
    form.LoadSection(*data::SectionAt(1), 1);
    form.SectionName->SetText("Changed");
    dialogs.Answer(fw::IDNO);
    bool canClose = true;
    form.OnCloseQuery(&form, canClose);
    EXPECT_FALSE(canClose);
    d.Click("CancelButton");
    EXPECT_EQ(data::SectionAt(1)->N, "Words");
}

TEST_F(ExamDialogs, SectionAndQuestionToolbarsShowTheFontListsAndFiveIcons) {
    data::sectionfields s;
    s.N = "Part one";
    data::AppendSection(s);
    TEditSection section(nullptr);
    TEditQuestion question(nullptr);
    const struct {
        fw::TForm* form;
        richtext::TRtToolBar* bar;
    } rows[] = {{&section, section.RtToolBar1}, {&question, question.RtToolBar1}};
    section.PrepareNewSection();
    question.PrepareNewQuestion(1);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.form->Name());
        testsupport::FormDriver d(*r.form);
        d.Show();
        EXPECT_EQ(testsupport::ToolbarRows(*r.bar), testsupport::SmallEditorToolbarRows());
        r.form->Hide();
    }
}

// Every spell component of the exam dialogs with the values the dialogs give it: WordPerfect
// style, the dictionary beside the program in English, ten suggestions, "CUSTOM.DIC", bold
// 8-point "MS Sans Serif", and the rest as the component starts.
TEST_F(ExamDialogs, SpellComponentsCarryTheDialogsValues) {
    TTestConfig options(nullptr);
    TEditSection section(nullptr);
    TEditQuestion question(nullptr);
    const std::pair<const char*, spell::TSpellDlg*> rows[] = {
        {"options", options.SpellDlg1},   {"section", section.SpellDlg1},   {"section rich", section.WPSpellDlg1},
        {"question", question.SpellDlg1}, {"question rich", question.WPSpellDlg1}};
    for (const auto& [name, c] : rows) {
        ASSERT_NE(c, nullptr) << name;
        const std::string values =
            std::to_string(c->AccentIcons().Bits()) + " " + std::to_string(c->AutoShift) + std::to_string(c->AutoSuggest) +
            std::to_string(c->ConfirmAdd) + " " + std::to_string(static_cast<int>(c->DialogStyle())) + " " +
            c->DictionaryPath + " " + std::to_string(static_cast<int>(c->DictionaryType)) + " " + c->Font().Name() + " " +
            std::to_string(c->Font().Style().Contains(fw::TFontStyle::fsBold)) + " " + std::to_string(c->Font().Height()) +
            " " + std::to_string(c->Faster) + std::to_string(c->ForceModal) + " " + std::to_string(c->HelpContext()) + " " +
            std::to_string(static_cast<int>(c->LabelLanguage())) + " " + std::to_string(c->Suggestions()) + " " +
            std::to_string(c->ShowCompletedDialog) + std::to_string(c->ShowGlyphs) + std::to_string(c->SupportHTML) + " " +
            c->UserDictionary;
        EXPECT_EQ(values, "0 011 0 APPLICATIONPATH 0 MS Sans Serif 1 -11 10 0 0 10 110 CUSTOM.DIC") << name;
    }
}

TEST_F(ExamDialogs, SectionPointsSpinner) {
    TEditSection form(nullptr);
    testsupport::FormDriver d(form);
    form.PrepareNewSection();
    d.Show();
    form.PointsSB->SetPosition(499);  // one step up
    EXPECT_EQ(form.Points->Text(), "101");
    EXPECT_EQ(form.PointsSB->Position(), 500);
    form.PointsSB->SetPosition(503);
    EXPECT_EQ(form.Points->Text(), "98");
}

TEST_F(ExamDialogs, OptionsOfANewTestAskBothQuestionsThenStore) {
    // A test still under the placeholder name gets a file name from its own name.
    data::CurrentTestFile = data::ProgramFolder() + "NEWTEST.TST";
    TTestConfig form(nullptr);
    testsupport::FormDriver d(form);
    form.ClearForNewTest();
    d.Show();
    EXPECT_TRUE(form.studentinput->Checked(0));
    EXPECT_EQ(form.LeftMargin->Text(), "0.75\"");
    EXPECT_TRUE(form.ShareCB->Checked());
    EXPECT_EQ(form.GradeLevel->Text(), "Select Grade Level");
    EXPECT_EQ(form.TestCategory->Items().Strings(0), "Final Exam");
    form.studentinput->SetChecked(0, false);
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    d.Click("OkButton");
    EXPECT_EQ(dialogs.At(0).Text,
              "You did not select any input requests, which is used to identify a student taking an exam.  Do you want "
              "to continue? (No=Go back to editing)");
    EXPECT_EQ(dialogs.At(1).Text,
              "Warning the test name is blank.  This value is used to identify this test including grading exams, "
              "importing, and more. .  Do you want to continue? (No=Go back to editing)");
    EXPECT_EQ(form.ModalResult(), fw::mrNone);
    EXPECT_TRUE(data::CurrentTest.F.empty());

    form.studentinput->SetChecked(0, true);
    form.studentinput->SetChecked(2, true);
    d.Focus("TestName");
    d.TypeKeys("Fractions");
    form.TestCategory->SetText("Quiz");
    form.TopMargin->SetText("1.00\"");
    d.ChooseItem("Subject", 10);
    d.Click("OkButton");
    EXPECT_EQ(form.ModalResult(), fw::mrOk);
    const data::testtype& t = data::CurrentTest;
    EXPECT_EQ(t.TestName, "Fractions");
    EXPECT_EQ(t.TestCategory, "Quiz");
    EXPECT_EQ(t.F, (std::vector<std::string>{"First Name", "Student ID"}));
    EXPECT_DOUBLE_EQ(t.TM, 1);
    EXPECT_DOUBLE_EQ(t.LM, 0.75);
    EXPECT_EQ(t.SHARE_SU, "Physical Education");
    EXPECT_EQ(t.SHARE_GL, "");
    EXPECT_TRUE(t.SHARE);
    // The new test's file name comes from its name in the TEST folder.
    EXPECT_EQ(data::CurrentTestFile, data::ProgramFolder() + "TEST/FRACTIONS.TST");
}

// The options open with the keys in "Name of Test", for every new test and for the open test
// alike, wherever the teacher left them the time before.
TEST_F(ExamDialogs, OptionsOpenWithTheKeysInTheNameOfTest) {
    TTestConfig form(nullptr);
    testsupport::FormDriver d(form);
    struct Case {
        bool openTest;      // the open test's options (else a new test's)
        const char* name;
        const char* leftIn;  // the control the teacher used last before this opening closed
    } cases[] = {
        {false, "Fractions", "OkButton"},
        {false, "Decimals", "TestHeader"},
        {true, "Percents", "CancelButton"},
        {false, "Ratios", "GradeLevel"},
        {true, "Angles", "TestHeader"},
        {true, "Areas", "OkButton"},
    };
    std::string before = "nothing (first opening)";
    for (const Case& k : cases) {
        if (k.openTest) {
            data::CurrentTest.TestName.clear();
            form.LoadFromTest();
        } else {
            form.ClearForNewTest();
        }
        d.Show();
        d.TypeKeys(k.name);
        EXPECT_EQ(form.TestName->Text(), k.name)
            << (k.openTest ? "open test" : "new test") << "; the dialog was last left in " << before;
        d.Focus(k.leftIn);
        before = k.leftIn;
        form.Hide();
        d.ProcessMessages();
    }
}

TEST_F(ExamDialogs, RenamingToATakenNameSuggestsAVersionAndStoresNothing) {
    SaveTest("CH1.TST", "Chapter 1", "Quiz");
    SaveTest("CH2.TST", "Chapter 2", "Quiz");
    data::CurrentTest.LM = 0.757;
    data::CurrentTest.F = {"Last Name"};
    data::CurrentTest.TestHeader = "Name: ______";
    TTestConfig form(nullptr);
    testsupport::FormDriver d(form);
    form.LoadFromTest();
    d.Show();
    EXPECT_EQ(form.LeftMargin->Text(), "0.75\"");
    EXPECT_EQ(form.TestHeader->Text(), "Name: ______");
    // Keeping its own name passes.
    d.Click("OkButton");
    EXPECT_EQ(form.ModalResult(), fw::mrOk);
    EXPECT_DOUBLE_EQ(data::CurrentTest.LM, 0.75);

    form.SetModalResult(fw::mrNone);
    form.LoadFromTest();
    form.TestName->SetText("Chapter 1");
    dialogs.AnswerOk();
    d.Click("OkButton");
    EXPECT_EQ(dialogs.Last().Text,
              "The Exam Name: Chapter 1 is already in use by another test. Please select a new Exam Name.");
    EXPECT_EQ(form.TestName->Text(), "Chapter 1 version 1");
    EXPECT_EQ(form.ModalResult(), fw::mrNone);
    EXPECT_EQ(data::CurrentTest.TestName, "Chapter 2");
    d.Click("OkButton");
    EXPECT_EQ(data::CurrentTest.TestName, "Chapter 1 version 1");
}

TEST_F(ExamDialogs, ChooserFiltersAndOpensATest) {
    SaveTest("A.TST", "Fractions", "Quiz");
    SaveTest("B.TST", "Midterm", "Midterm Exam");
    const std::string decimals = SaveTest("C.TST", "Decimals", "quiz");
    data::StartNewTest();
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    TSelectTest form(nullptr);
    testsupport::FormDriver d(form);
    TSelectTest::FillCategories(*form.TestCategory);
    form.FillTestList();
    d.Show();
    EXPECT_EQ(form.TestLB->Count(), 3);
    EXPECT_EQ(form.TestCategory->Items().Count(), 3);  // All, Quiz, Midterm Exam
    form.TestCategory->SetText("Quiz");
    form.TestCategoryClick(form.TestCategory);
    ASSERT_EQ(form.TestLB->Count(), 2);
    EXPECT_EQ(form.TestLB->Items().Strings(1), "Decimals");
    EXPECT_FALSE(form.DeleteTest->Visible());
    dialogs.AnswerOk();
    d.Click("OkButton");
    EXPECT_EQ(dialogs.Last().Text, "No test is selected, please select one first.");
    d.ChooseItem("TestLB", 1);
    EXPECT_TRUE(form.DeleteTest->Visible());
    d.Click("OkButton");
    EXPECT_EQ(form.ModalResult(), fw::mrOk);
    EXPECT_EQ(data::CurrentTestFile, decimals);
    EXPECT_EQ(data::CurrentTest.TestName, "Decimals");
}

TEST_F(ExamDialogs, DeleteAsksFirstAndClosesTheOpenTest) {
    SaveTest("A.TST", "Fractions", "Quiz");
    const std::string open = SaveTest("B.TST", "Decimals", "Quiz");
    TSelectTest form(nullptr);
    testsupport::FormDriver d(form);
    TSelectTest::FillCategories(*form.TestCategory);
    form.FillTestList();
    d.Show();
    d.ChooseItem("TestLB", 1);
    dialogs.Answer(fw::IDNO);
    d.Click("DeleteTest");
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to delete the test Decimals?  Its file will be deleted.");
    EXPECT_TRUE(testsupport::FileExists(open));
    EXPECT_EQ(form.TestLB->Count(), 2);

    dialogs.Answer(fw::IDYES);
    d.Click("DeleteTest");
    EXPECT_FALSE(testsupport::FileExists(open));
    EXPECT_EQ(data::FindIndexEntryByFile(data::TestIndex, open), -1);
    ASSERT_EQ(form.TestLB->Count(), 1);
    EXPECT_EQ(form.TestLB->Items().Strings(0), "Fractions");
    // The deleted test was the open one: a new empty test is open instead.
    EXPECT_NE(data::CurrentTestFile, open);
    EXPECT_EQ(data::CurrentTest.TestName, "");
    EXPECT_EQ(data::SectionCount(), 0);
    EXPECT_FALSE(data::IsTestModified());
}

}  // namespace
}  // namespace exam_dialogs_test
