// The test editor's dialog commands over the exam dialogs.
#include "exams/exam_dialogs.h"

#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/edit_test.h"
#include "exams/select_test.h"
#include "exams/test_config.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

namespace {

int NewQuestion() {
    EditQuestion->PrepareNewQuestion(data::SectionCount());
    return EditQuestion->ShowModal();
}

int NewCrosswordQuestion() {
    EditQuestion->PrepareNewQuestion(data::SectionCount());
    EditQuestion->QuestionTypeCB->SetItemIndex(data::qtCrossword);
    EditQuestion->ApplyQuestionType();
    return EditQuestion->ShowModal();
}

int EditSelectedQuestion() {
    const data::TQuestionFind selected = data::FindSelected();
    if (!selected.Question) return NewQuestion();
    EditQuestion->LoadQuestion(*selected.Question, selected.SectionNumber, selected.Number, selected.SectionNumber);
    return EditQuestion->ShowModal();
}

int NewSection() {
    EditSection->PrepareNewSection();
    return EditSection->ShowModal();
}

int EditSelectedSection() {
    const data::TQuestionFind selected = data::FindSelected();
    if (!selected.Section || selected.SectionNumber < 1) return NewSection();
    EditSection->LoadSection(*selected.Section, selected.SectionNumber);
    return EditSection->ShowModal();
}

}  // namespace

void BindExamDialogs() {
    TEditTestDialogs& dialogs = EditTestDialogs();
    dialogs.NewQuestion = NewQuestion;
    dialogs.QuestionEditor = EditSelectedQuestion;
    dialogs.NewCrosswordQuestion = NewCrosswordQuestion;
    dialogs.NewSection = NewSection;
    dialogs.SectionEditor = EditSelectedSection;
    dialogs.TestOptions = [] {
        TestConfig->LoadFromTest();
        return TestConfig->ShowModal();
    };
    dialogs.NewTestOptions = [] {
        TestConfig->ClearForNewTest();
        return TestConfig->ShowModal();
    };
}

int ShowTestChooser() {
    SelectTest->TestCategory->SetItemIndex(0);
    TSelectTest::FillCategories(*SelectTest->TestCategory);
    SelectTest->FillTestList();
    return SelectTest->ShowModal();
}

}  // namespace exams
