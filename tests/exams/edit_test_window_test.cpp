// The test editor window on its own, driven through its controls: the page of a fixture test
// with five question kinds, selection by click and edit by a second click, Del and "Undo
// Delete" with the auto-save file, Move Down, Randomize, Test Options and the data-bank import,
// Save As and its reserved names, the close questions, the minimum size.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "exams/edit_test.h"
#include "exams/import_sections.h"
#include "exams/test_page.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "page_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace edit_test_window_test {

namespace {

using namespace exams;
using testsupport::ReadFile;

class EditTestWindow : public ::testing::Test {
protected:
    void SetUp() override {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        examstest::ClearCurrentTest();
        data::CurrentTestFile = home.File("TEST/KINDS.TST");
        testsupport::WriteFile(data::CurrentTestFile,
                               ReadFile(testsupport::FixturePath("app/five_kinds/TEST/KINDS.TST")));
        ASSERT_TRUE(data::LoadTestFile(false));
        EditTestDialogs().QuestionEditor = [this] {
            ++questionEditors;
            return fw::mrOk;
        };
        EditTestDialogs().SectionEditor = [this] {
            ++sectionEditors;
            return fw::mrOk;
        };
        form = std::make_unique<TEditTest>(nullptr, true);
        form->SetClientHeight(1000);  // the whole page shows: clicks reach every question
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
        form->RedrawTest();
        trace.clear();
        form->Page().Trace = &trace;
        form->RedrawTest();
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        EditTestDialogs() = TEditTestDialogs{};
        examstest::ClearCurrentTest();
        data::CurrentTestFile.clear();
        data::CurrentTestIndex = -1;
        data::SetupFile.reset();
    }
    // Clicks the page where the text was drawn.
    void ClickText(const std::string& text) {
        const TDrawnText* t = Find(text);
        ASSERT_NE(t, nullptr) << text;
        driver->ClickAt(*form->PaintBox1, t->X + 4, t->Y + 3);
        driver->ProcessMessages();
    }
    const TDrawnText* Find(const std::string& text) {
        trace.clear();
        form->RedrawTest();
        for (const TDrawnText& t : trace)
            if (t.Text == text) return &t;
        return nullptr;
    }
    int QuestionCount() const { return data::TotalQuestionCount(); }

    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TEditTest> form;
    std::unique_ptr<testsupport::FormDriver> driver;
    std::vector<TDrawnText> trace;
    int questionEditors = 0, sectionEditors = 0;
};

TEST_F(EditTestWindow, ShowsThePageWithItsPoints) {
    EXPECT_EQ(form->TotalTestPoints->Caption(), "Test Points: 12.5");
    EXPECT_EQ(form->Caption(), "Edit Test - Five Kinds Quiz");
    for (const char* text : {"Five Kinds Quiz", "Part One", "Which city is the capital of France?", "Paris", "True.  ",
                             "Dog", "Woof", "Explain why the seasons change.", "(150 words maximum)",
                             "Answer: seven", "(5 pts)", "(1 pt)", "(1.5 pts)"})
        EXPECT_NE(Find(text), nullptr) << text;
    EXPECT_TRUE(form->AddQuestion->Enabled());
    EXPECT_FALSE(form->DeleteQuestion->Enabled());
    EXPECT_FALSE(form->UndoDelete->Visible());
    const std::string png = testsupport::SnapshotFolder() + "/exams-editor-page.png";
    EXPECT_TRUE(testsupport::SaveSnapshot(*form, png));
}

TEST_F(EditTestWindow, ClickSelectsAndASecondClickOpensTheEditor) {
    ClickText("Water boils at 100 degrees Celsius at sea level.");
    EXPECT_EQ(data::QuestionAt(1, 2)->Selected, 1);
    EXPECT_TRUE(form->DeleteQuestion->Enabled());
    EXPECT_TRUE(form->EditQuestionB->Enabled());
    EXPECT_EQ(Find("Water boils at 100 degrees Celsius at sea level.")->Color, kSelectedColor);
    EXPECT_EQ(questionEditors, 0);
    ClickText("Water boils at 100 degrees Celsius at sea level.");
    EXPECT_EQ(questionEditors, 1);
    // A section header twice opens the section editor; empty space clears the selection.
    ClickText("Part Two");
    ClickText("Part Two");
    EXPECT_EQ(sectionEditors, 1);
    // Right of the page's items.
    driver->ClickAt(*form->PaintBox1, form->PaintBox1->Width() - 3, 100);
    EXPECT_FALSE(form->DeleteQuestion->Enabled());
    EXPECT_FALSE(form->MoveUp->Enabled());
}

TEST_F(EditTestWindow, DeleteWritesTheAutoSaveAndUndoRestores) {
    ClickText("Which city is the capital of France?");
    driver->Focus("TestOptions");
    driver->PressKey(fw::VK_DELETE);
    EXPECT_EQ(QuestionCount(), 4);
    EXPECT_TRUE(form->UndoDelete->Visible());
    const std::string autoSave = data::AutoSaveTestPath();
    ASSERT_TRUE(testsupport::FileExists(autoSave));
    data::TMemIniFile copy(autoSave);
    EXPECT_EQ(copy.ReadString("Main", "AUTOSAVEOF", ""), data::CurrentTestFile);
    EXPECT_EQ(copy.ReadString("Section1", "NQ", ""), "2");
    EXPECT_EQ(Find("Which city is the capital of France?"), nullptr);
    EXPECT_EQ(data::CurrentTestFile, home.File("TEST/KINDS.TST"));
    // The test's own file is not touched by the auto-save.
    EXPECT_EQ(ReadFile(data::CurrentTestFile), ReadFile(testsupport::FixturePath("app/five_kinds/TEST/KINDS.TST")));

    driver->Click("UndoDelete");
    EXPECT_EQ(QuestionCount(), 5);
    EXPECT_FALSE(form->UndoDelete->Visible());
    EXPECT_NE(Find("Which city is the capital of France?"), nullptr);
    // A move discards the undo copy.
    ClickText("Explain why the seasons change.");
    driver->PressKey(fw::VK_DELETE);
    EXPECT_TRUE(form->UndoDelete->Visible());
    ClickText("Three plus four is ______.");
    fw::DeleteFile(autoSave);
    driver->Click("MoveUp");
    EXPECT_FALSE(form->UndoDelete->Visible());
    EXPECT_EQ(data::UndoPosition, -1);
    EXPECT_FALSE(testsupport::FileExists(autoSave)) << "a move is not auto-saved";
}

// "  Print" and "Post" on a changed test ask to save first; Cancel there ends the command before
// the printer or the account check is reached.
TEST_F(EditTestWindow, PrintAndPostAskToSaveFirstAndCancelEndsThere) {
    int prints = 0;
    EditTestDialogs().PrintTest = [&] { ++prints; };
    for (const char* button : {"PrintItOut", "PostToWWW"}) {
        SCOPED_TRACE(button);
        data::CurrentTest.TestHeader = std::string("Changed before ") + button;
        dialogs.ClearRecords();
        dialogs.Cancel();
        driver->Click(button);
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Five Kinds Quiz?");
        EXPECT_EQ(prints, 0);
        EXPECT_TRUE(data::IsTestModified());
    }
    EXPECT_EQ(ReadFile(data::CurrentTestFile), ReadFile(testsupport::FixturePath("app/five_kinds/TEST/KINDS.TST")));
}

TEST_F(EditTestWindow, DeletingASectionAsksFirst) {
    ClickText("Part Two");
    dialogs.Answer(fw::IDNO);
    driver->Click("DeleteQuestion");
    EXPECT_EQ(data::SectionCount(), 2);
    EXPECT_EQ(dialogs.Last().Text,
              "Are you sure you want to delete this section?  If you answer YES, all the questions in the section "
              "will be DELETE as well.");
    dialogs.Answer(fw::IDYES);
    driver->Click("DeleteQuestion");
    EXPECT_EQ(data::SectionCount(), 1);
    EXPECT_EQ(QuestionCount(), 3);
}

TEST_F(EditTestWindow, MoveDownTakesTheQuestionPastTheNextOne) {
    const std::string first = data::QuestionAt(1, 1)->QS, second = data::QuestionAt(1, 2)->QS;
    ClickText(first);
    const int firstY = Find(first)->Y;
    driver->Click("MoveDown");
    EXPECT_EQ(data::QuestionAt(1, 1)->QS, second);
    EXPECT_EQ(data::QuestionAt(1, 2)->QS, first);
    EXPECT_EQ(data::QuestionAt(1, 2)->Selected, 1) << "the moved question stays selected";
    EXPECT_GT(Find(first)->Y, Find(second)->Y) << "the page shows the new order";
    EXPECT_EQ(Find(second)->Y, firstY);
    EXPECT_EQ(QuestionCount(), 5);
}

TEST_F(EditTestWindow, RandomizeTestOptionsAndTheDataBankOpenTheirDialogsAndSaveWhatTheyChanged) {
    const std::string autoSave = data::AutoSaveTestPath();
    // Randomize: the teacher's dialog, with multiple choice asked for too.
    TRandomizeForm randomize(nullptr);
    RandomizeForm = &randomize;
    BindImportDialogs(EditTestDialogs());
    testsupport::ModalScript modal;
    modal.Then([](testsupport::FormDriver& d) { d.Click("CancelButton"); });
    driver->Click("RandomizeButton");
    EXPECT_FALSE(data::QuestionAt(1, 1)->RANDQ) << "Cancel randomises nothing";
    modal.Then([](testsupport::FormDriver& d) {
        d.Click("RandomizeMultipleChoice");
        d.Click("OkButton");
    });
    // The choices are shuffled with the program's one random generator: seeded here, the
    // shuffle moves them whatever ran before (an order that came out unchanged would leave
    // nothing to save).
    fw::SetRandSeed(3);
    driver->Click("RandomizeButton");
    RandomizeForm = nullptr;
    EXPECT_EQ(modal.FormsShown(), (std::vector<std::string>{"TRandomizeForm", "TRandomizeForm"}));
    EXPECT_EQ(data::QuestionAt(1, 1)->QT, data::qtMultipleChoice);
    EXPECT_TRUE(data::QuestionAt(1, 1)->RANDQ);
    ASSERT_TRUE(testsupport::FileExists(autoSave)) << "the randomised test is auto-saved";
    fw::DeleteFile(autoSave);

    // Test Options: what the dialog changed shows in the caption and on the page.
    int options = 0;
    EditTestDialogs().TestOptions = [&] {
        ++options;
        data::CurrentTest.TestName = "Five Kinds Final";
        return fw::mrOk;
    };
    driver->Click("TestOptions");
    EXPECT_EQ(options, 1);
    EXPECT_EQ(form->Caption(), "Edit Test - Five Kinds Final");
    EXPECT_NE(Find("Five Kinds Final"), nullptr);
    EXPECT_TRUE(testsupport::FileExists(autoSave));
    fw::DeleteFile(autoSave);

    // Import from the data bank (the command of the editor's DataBank menu): an empty bank says
    // so; sections brought in show.
    EditTestDialogs().DataBankImport = [] { return 0; };
    dialogs.AnswerOk();
    form->ImportFromDataBank();
    EXPECT_EQ(dialogs.Last().Text, "Sorry, there are no questions in the databank.");
    EXPECT_FALSE(testsupport::FileExists(autoSave));
    EditTestDialogs().DataBankImport = [] {
        examstest::AddSection("From the Bank", 1);
        return 1;
    };
    form->ImportFromDataBank();
    EXPECT_EQ(data::SectionCount(), 3);
    EXPECT_NE(Find("From the Bank question 1"), nullptr);
    EXPECT_TRUE(testsupport::FileExists(autoSave));
}

TEST_F(EditTestWindow, SaveAsRefusesReservedNamesAndWritesTheIndex) {
    data::CurrentTestFile = data::NewTestPath();
    const std::string other = home.File("TEST/physics.tst");
    dialogs.AnswerFile(home.File("TEST/newtest.tst")).AnswerOk();
    dialogs.AnswerFile(home.File("asavetst.tst")).AnswerOk();
    dialogs.AnswerFile(other);
    ASSERT_TRUE(form->SaveTestAs());
    ASSERT_EQ(dialogs.Count(), 5u);
    EXPECT_EQ(dialogs.At(1).Text,
              "Please name your test other than NEWTEST.TST.  This name is reserved for temporary storage.");
    EXPECT_EQ(dialogs.At(3).Text,
              "Please name your test other than ASAVETST.TST.  This name is reserved for temporary storage.");
    EXPECT_EQ(dialogs.At(2).File.FileName, "newtest.tst");
    EXPECT_EQ(dialogs.At(0).File.Filter, "Tests (*.tst)|*.tst|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.At(0).File.DefaultExt, "TST");
    EXPECT_EQ(data::CurrentTestFile, other);
    EXPECT_TRUE(testsupport::FileExists(other));
    EXPECT_FALSE(testsupport::FileExists(home.File("asavetst.tst")));
    EXPECT_GE(data::FindIndexEntryByFile(data::TestIndex, other), 1);
    EXPECT_FALSE(data::IsTestModified());
    // An existing file is overwritten only after Yes; No opens the dialog again.
    dialogs.AnswerFile(other).Answer(fw::IDNO).Cancel();
    EXPECT_FALSE(form->SaveTestAs());
    EXPECT_EQ(dialogs.At(6).Text, "Are you sure you want to overwrite an existing file " + other + "?");
}

// A test under the placeholder name, in the program folder or wherever it was opened from, is
// saved only under a name the teacher chooses: the save question leads to Save As, and
// cancelling there keeps the window open and the file untouched.
TEST_F(EditTestWindow, APlaceholderNamedTestIsSavedThroughSaveAs) {
    data::UiPorts().SaveTestAs = [this] { return form->SaveTestAs(); };
    for (const std::string& placeholder : {data::NewTestPath(), home.File("TEST/newtest.tst")}) {
        SCOPED_TRACE(placeholder);
        testsupport::WriteFile(placeholder, "[Main]\n");
        data::CurrentTestFile = placeholder;
        data::CurrentTest.TestHeader = "Changed for " + placeholder;
        dialogs.ClearRecords();
        dialogs.Answer(fw::IDYES).Cancel();
        form->Close();
        ASSERT_EQ(dialogs.Count(), 2u);
        EXPECT_EQ(dialogs.At(1).Kind, testsupport::DialogKind::SaveFile);
        EXPECT_EQ(dialogs.At(1).File.FileName, "");
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(data::CurrentTestFile, placeholder);
        EXPECT_EQ(ReadFile(placeholder), "[Main]\n");
    }
    data::UiPorts().SaveTestAs = nullptr;
}

TEST_F(EditTestWindow, CloseQuestions) {
    // OK on an unchanged test closes without a question.
    driver->Click("ImportOKButton");
    EXPECT_EQ(dialogs.Count(), 0u);
    EXPECT_FALSE(form->Visible());
    // A change: Cancel asks to abort; No keeps the window.
    driver->Show();
    ClickText("Explain why the seasons change.");
    driver->PressKey(fw::VK_DELETE);
    ASSERT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
    ASSERT_TRUE(form->Visible());
    dialogs.Answer(fw::IDNO);
    driver->Click("ImportCancelButton");
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to abort your changes?");
    EXPECT_TRUE(form->Visible());
    // Closing asks to save; Cancel keeps the window, No closes, deletes the auto-save and keeps
    // the file as it was.
    dialogs.Cancel();
    form->Close();
    EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Five Kinds Quiz?");
    EXPECT_TRUE(form->Visible());
    dialogs.Answer(fw::IDNO);
    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(testsupport::FileExists(data::AutoSaveTestPath()));
    EXPECT_EQ(ReadFile(data::CurrentTestFile), ReadFile(testsupport::FixturePath("app/five_kinds/TEST/KINDS.TST")));
    // OK on a changed, posted test saves without the save question but with the warning.
    driver->Show();
    data::CurrentTest.PTOI = true;
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    data::CurrentTest.TestHeader = "Changed";
    dialogs.Answer(fw::IDYES);
    driver->Click("ImportOKButton");
    EXPECT_EQ(dialogs.Last().Text.rfind("This exam has already been posted to the Internet. If you save", 0), 0u);
    EXPECT_FALSE(form->Visible());
    EXPECT_NE(ReadFile(data::CurrentTestFile).find("TestHeader=Changed"), std::string::npos);
}

// Yes to the abort question closes without saving and drops the auto-save copy; the next close
// asks to save again.
TEST_F(EditTestWindow, AbortingClosesWithoutSavingAndAsksOnlyOnce) {
    data::CurrentTest.TestHeader = "Changed";
    form->AutoSaveTest();
    ASSERT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
    dialogs.Answer(fw::IDYES);
    driver->Click("ImportCancelButton");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to abort your changes?");
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(ReadFile(data::CurrentTestFile), ReadFile(testsupport::FixturePath("app/five_kinds/TEST/KINDS.TST")));
    EXPECT_FALSE(testsupport::FileExists(data::AutoSaveTestPath()));
    // The abort flag is used once: the next close asks to save.
    EXPECT_FALSE(AbortChangesRequested);
    driver->Show();
    dialogs.Answer(fw::IDNO);
    form->Close();
    EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Five Kinds Quiz?");
}

TEST_F(EditTestWindow, PostedExamWarningBeforeChanging) {
    EXPECT_TRUE(form->ConfirmChangePostedExam());
    EXPECT_EQ(dialogs.Count(), 0u);
    data::CurrentTest.PTOI = true;
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    EXPECT_TRUE(form->ConfirmChangePostedExam());
    EXPECT_FALSE(form->ConfirmChangePostedExam());
    EXPECT_EQ(dialogs.Last().Text,
              "This exam has already been posted to the Internet.  If you change the exam, you may not be able to "
              "grade handed in assignments.  Are you sure you want to continue?");
}

TEST_F(EditTestWindow, PickerTogglesImportMarks) {
    form->EnterPickerMode();
    EXPECT_FALSE(form->AddSection->Visible());
    EXPECT_FALSE(form->DeleteQuestion->Visible());
    EXPECT_FALSE(form->TotalTestPoints->Visible());
    EXPECT_TRUE(form->ImportOKButton->Visible());
    ClickText("Explain why the seasons change.");
    EXPECT_EQ(data::QuestionAt(2, 1)->Checked, 1);
    EXPECT_NE(Find("Import question"), nullptr);
    ClickText("Explain why the seasons change.");
    EXPECT_EQ(data::QuestionAt(2, 1)->Checked, 0);
    EXPECT_EQ(questionEditors, 0);
    // OK and Cancel only close the picker with their modal results.
    driver->Click("ImportOKButton");
    EXPECT_EQ(form->ModalResult(), fw::mrOk);
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST_F(EditTestWindow, ScrollsToTheSelectedItem) {
    form->SetClientHeight(473);
    driver->ProcessMessages();
    form->RedrawTest();
    ASSERT_GT(form->PaintBox1->Height(), form->ScrollBox1->Height());
    data::QuestionAt(2, 2)->Selected = 1;
    form->ScrollToSelected();
    const int position = form->ScrollBox1->VertScrollBar().Position();
    EXPECT_GT(position, 0);
    EXPECT_LE(form->Page().SelectedBottom, position + form->ScrollBox1->Height());
    EXPECT_GE(form->Page().SelectedTop, position);
    // An item wholly in view leaves the position; one near the top of the page scrolls to 0.
    data::QuestionAt(2, 2)->Selected = 0;
    data::QuestionAt(2, 1)->Selected = 1;
    form->ScrollToSelected();
    EXPECT_EQ(form->ScrollBox1->VertScrollBar().Position(), position);
    data::QuestionAt(2, 1)->Selected = 0;
    form->Page().HeaderSelected = true;
    form->ScrollBox1->VertScrollBar().SetPosition(form->PaintBox1->Height());
    ASSERT_GT(form->ScrollBox1->VertScrollBar().Position(), 60);
    form->ScrollToSelected();
    EXPECT_LT(form->Page().SelectedTop, 60);
    EXPECT_EQ(form->ScrollBox1->VertScrollBar().Position(), 0);
}

TEST_F(EditTestWindow, KeysAndMinimumSize) {
    // Insert adds a question only while "Add ?" is enabled.
    driver->Focus("RandomizeButton");
    driver->PressKey(fw::VK_INSERT);
    EXPECT_EQ(questionEditors, 1);
    examstest::ClearCurrentTest();
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    form->UpdateAddButtons();
    EXPECT_FALSE(form->AddQuestion->Enabled());
    driver->PressKey(fw::VK_INSERT);
    EXPECT_EQ(questionEditors, 1);
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    driver->ProcessMessages();
    EXPECT_GE(form->ClientWidth(), 600);
    EXPECT_GE(form->ClientHeight(), 473);
    form->SetClientWidth(800);
    driver->ProcessMessages();
    EXPECT_EQ(form->TestOptions->Left(), form->ClientWidth() - form->ButtonColumnOffset);
    EXPECT_EQ(form->AddCWord->Left(), form->TestOptions->Left() + 56);
}

// The page follows the visible pane as the window changes width, but never gets narrower than a
// puzzle on it needs: a window made narrower than a 25-letter word find keeps the page as wide as
// the word find at once, not only after the next pass.
TEST_F(EditTestWindow, ANarrowerWindowKeepsThePageAsWideAsItsPuzzle) {
    data::questionfields wordFind = examstest::Question(data::qtWordFind, "Find the planets.", 2);
    wordFind.QC = 3;
    wordFind.ANS[1] = "MERCURY";
    wordFind.ANS[2] = "NEPTUNE";
    wordFind.ANS[3] = "SATURN";
    wordFind.MWAC = 25;
    data::AppendQuestion(wordFind, 2);
    form->SetClientWidth(1100);
    driver->ProcessMessages();
    form->RedrawTest();
    const int need = form->Page().NeededWidth;
    for (int width : {600, 700, 1300, 600}) {
        form->SetClientWidth(width);
        // Narrow windows show less than the word find, the widest more.
        EXPECT_EQ(need > form->ScrollBox1->PaneWidth(), width < 1300) << width;
        EXPECT_EQ(form->PaintBox1->Width(), std::max(form->ScrollBox1->PaneWidth(), need)) << width;
        driver->ProcessMessages();
        EXPECT_EQ(form->PaintBox1->Width(), std::max(form->ScrollBox1->PaneWidth(), need)) << width;
    }
}

}  // namespace
}  // namespace edit_test_window_test
