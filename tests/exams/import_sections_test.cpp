// The data-bank import: which tests and sections are listed per category, how a mark spreads,
// the question picker's import into the teacher's test (and Cancel leaving it alone), and
// the randomise dialog's choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/import_sections.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "framework/widgets/stdctrls.h"
#include "page_fixture.h"
#include "richtext/document/rt_framework.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace import_sections_test {

namespace {

using namespace exams;

struct SectionSpec {
    std::string name;
    bool dataBank;
    std::vector<std::string> questions;
};

class ImportSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        richtext::InitializeRichTextDocument();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        examstest::ClearCurrentTest();
        SaveTest("ALGEBRA.TST", "  Algebra", "Math",
                 {{"Linear", true, {"2x=4?", "3x=9?"}}, {"Private", false, {"x?"}}, {"Squares", true, {"x*x=9?"}}});
        SaveTest("POEMS.TST", "Poems", "English", {{"Rhymes", true, {"Rhyme?", "Meter?"}}});
        SaveTest("NOBANK.TST", "No Bank", "Math", {{"Closed", false, {"q?"}}});
        SaveTest("GONE.TST", "Gone", "Math", {{"Lost", true, {"q?"}}});
        fw::DeleteFile(home.File("TEST/GONE.TST"));
        // The teacher's own test, open and saved.
        examstest::ClearCurrentTest();
        data::CurrentTest.TestName = "Mine";
        data::sectionfields s;
        s.N = "My section";
        data::AppendSection(s);
        data::CurrentTestFile = home.File("TEST/MINE.TST");
        data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
        form = std::make_unique<TImportSections>(nullptr);
    }
    void TearDown() override {
        form.reset();
        examstest::ClearCurrentTest();
        data::CurrentTestFile.clear();
        data::SetupFile.reset();
    }
    void SaveTest(const std::string& file, const std::string& name, const std::string& category,
                  const std::vector<SectionSpec>& sections) {
        examstest::ClearCurrentTest();
        data::CurrentTest.TestName = name;
        data::CurrentTest.TestCategory = category;
        for (const SectionSpec& spec : sections) {
            data::sectionfields s;
            s.N = spec.name;
            s.DB = spec.dataBank;
            data::AppendSection(s);
            for (const std::string& q : spec.questions)
                data::AppendQuestion(examstest::Question(data::qtEssay, q, 1), data::SectionCount());
        }
        data::CurrentTestFile = home.File("TEST/" + file);
        data::CurrentTestIndex = -1;
        ASSERT_TRUE(data::SaveTestFile());
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < form->SectionLB->Items().Count(); ++i) out.push_back(form->SectionLB->Items().Strings(i));
        return out;
    }
    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (int i = 0; i < form->SectionLB->Items().Count(); ++i) out.push_back(form->LineNumber(i));
        return out;
    }
    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (int i = 0; i < form->SectionLB->Items().Count(); ++i) out.push_back(form->SectionLB->Checked(i));
        return out;
    }
    // The teacher ticks or unticks a line.
    void Tick(int line, bool state) {
        form->SectionLB->SetChecked(line, state);
        form->SectionLB->OnClickCheck(form->SectionLB);
    }
    // "section: question, question" per section of the current test.
    static std::string Outline() {
        std::string out;
        for (const data::sectiontype* s : data::SectionList(data::CurrentTest)) {
            out += s->N + ":";
            for (const data::questiontype* q : data::QuestionList(*s)) out += " " + q->QS;
            out += ";";
        }
        return out;
    }

    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TImportSections> form;
};

TEST_F(ImportSectionsTest, ListsDataBankSectionsPerCategory) {
    form->PrepareImport();
    EXPECT_EQ(form->TestCategory->Text(), "All");
    EXPECT_EQ(Lines(), (std::vector<std::string>{kSelectAllTestsLine, "Algebra", "     Linear", "     Squares", "Poems",
                                                 "     Rhymes"}));
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 1, 1, 3, 2, 1}));
    struct Row {
        const char* category;
        std::vector<std::string> lines;
    } rows[] = {
        {"Math", {kSelectAllTestsLine, "Algebra", "     Linear", "     Squares"}},
        {"English", {kSelectAllTestsLine, "Poems", "     Rhymes"}},
    };
    for (const Row& r : rows) {
        form->TestCategory->SetItemIndex(form->TestCategory->Items().IndexOf(r.category));
        form->TestCategoryChange();
        EXPECT_EQ(Lines(), r.lines) << r.category;
    }
    // Listing loaded other tests; the teacher's comes back.
    form->RestoreCurrentTest();
    EXPECT_EQ(data::CurrentTest.TestName, "Mine");
    EXPECT_EQ(data::CurrentTestFile, home.File("TEST/MINE.TST"));
    EXPECT_FALSE(data::IsTestModified());
}

TEST_F(ImportSectionsTest, NoMatchingTestMeansNoLinesAndTheTestIsPutBack) {
    // Only the tests without data-bank sections remain registered.
    for (int n = data::IndexEntryCount(data::TestIndex); n >= 1; --n) {
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, n, file, comment, name);
        if (name != "No Bank") data::DeleteIndexEntry(data::TestIndex, n);
    }
    EXPECT_EQ(form->RunImport(), 0);
    EXPECT_EQ(data::CurrentTest.TestName, "Mine");
    EXPECT_EQ(Outline(), "My section:;");
}

TEST_F(ImportSectionsTest, MarksSpreadFromTheAllLineAndFromTestLines) {
    form->PrepareImport();
    Tick(0, true);
    EXPECT_EQ(Marks(), std::vector<bool>(6, true));
    Tick(1, false);  // Algebra: its two sections only
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false, true, true}));
    Tick(3, true);   // one section alone
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, true, true, true}));
    Tick(4, false);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, true, false, false}));
    form->RestoreCurrentTest();
}

TEST_F(ImportSectionsTest, OkWithoutASectionSaysSoAndStays) {
    form->PrepareImport();
    Tick(1, true);
    Tick(2, false);
    Tick(3, false);
    dialogs.AnswerOk();
    form->OkButtonClick();
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].Text, "No section has been selected.");
    EXPECT_EQ(form->ModalResult(), 0);
    form->RestoreCurrentTest();
}

TEST_F(ImportSectionsTest, PickedQuestionsAreAppendedSectionBySection) {
    // The editor's auto-save copy of the teacher's unsaved changes outlives the picker.
    testsupport::WriteFile(data::AutoSaveTestPath(), "[Main]\r\nTestName=Mine\r\n");
    form->PrepareImport();
    Tick(3, true);  // Squares
    Tick(5, true);  // Rhymes
    testsupport::ModalScript script;
    std::string pickerOutline, pickerCaption;
    script.Then([&](testsupport::FormDriver& picker) {
        pickerOutline = Outline();
        pickerCaption = picker.Form().Caption();
        EXPECT_TRUE(static_cast<TEditTest&>(picker.Form()).PickerMode);
        // The teacher unticks "Meter?".
        data::QuestionAt(2, 2)->Checked = 0;
        picker.Click("ImportOKButton");
    });
    form->OkButtonClick();
    EXPECT_EQ(pickerOutline, "Squares: x*x=9?;Rhymes: Rhyme? Meter?;");
    EXPECT_EQ(pickerCaption, "Edit Test - Select Questions To Import");
    EXPECT_EQ(Outline(), "My section:;Squares: x*x=9?;Rhymes: Rhyme?;");
    EXPECT_EQ(data::CurrentTestFile, home.File("TEST/MINE.TST"));
    EXPECT_TRUE(data::IsTestModified());
    EXPECT_EQ(form->ModalResult(), fw::mrOk);
    EXPECT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
}

// Once the picker's test is the current test, every section and every question in it is
// marked, whichever lines brought them.
TEST_F(ImportSectionsTest, ThePickersSectionsAndQuestionsAreAllMarked) {
    form->PrepareImport();
    Tick(1, true);  // Algebra: Linear and Squares
    Tick(5, true);  // Rhymes
    testsupport::ModalScript script;
    std::string marks;
    script.Then([&](testsupport::FormDriver& picker) {
        for (const data::sectiontype* s : data::SectionList(data::CurrentTest)) {
            marks += s->N + (s->Checked ? "[x]" : "[ ]") + ":";
            for (const data::questiontype* q : data::QuestionList(*s)) marks += " " + q->QS + (q->Checked ? "[x]" : "[ ]");
            marks += ";";
        }
        picker.Click("ImportCancelButton");
    });
    form->OkButtonClick();
    EXPECT_EQ(marks, "Linear[x]: 2x=4?[x] 3x=9?[x];Squares[x]: x*x=9?[x];Rhymes[x]: Rhyme?[x] Meter?[x];");
}

TEST_F(ImportSectionsTest, CancellingThePickerLeavesTheTestAlone) {
    form->PrepareImport();
    Tick(0, true);
    testsupport::WriteFile(data::AutoSaveTestPath(), "[Main]\r\nTestName=Mine\r\n");
    testsupport::ModalScript script;
    script.Then([&](testsupport::FormDriver& picker) { picker.Click("ImportCancelButton"); });
    form->OkButtonClick();
    EXPECT_EQ(Outline(), "My section:;");
    EXPECT_FALSE(data::IsTestModified());
    EXPECT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
}

TEST(RandomizeForm, ShufflesMultipleChoiceOnlyWhenAsked) {
    for (bool asked : {false, true}) {
        examstest::ClearCurrentTest();
        data::sectionfields s;
        data::AppendSection(s);
        data::AppendQuestion(examstest::Question(data::qtMultipleChoice, "Capital?", 1), 1);
        data::AppendQuestion(examstest::Question(data::qtMatching, "Pairs", 1), 1);
        fw::SetRandSeed(7);
        TRandomizeForm form(nullptr);
        form.RandomizeMultipleChoice->SetChecked(asked);
        form.OkButtonClick();
        EXPECT_EQ(form.ModalResult(), fw::mrOk);
        EXPECT_EQ(data::QuestionAt(1, 1)->RANDQ, asked);
        EXPECT_TRUE(data::QuestionAt(1, 2)->RANDQ);
        examstest::ClearCurrentTest();
    }
}

}  // namespace
}  // namespace import_sections_test
