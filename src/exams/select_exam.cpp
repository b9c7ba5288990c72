// The chooser of a test whose handed-in exams are to be reviewed.
#include "exams/select_exam.h"

#include "data/graded_exams.h"
#include "data/server_replies.h"
#include "exams/dialog_parts.h"
#include "exams/edit_test.h"
#include "framework/core/dialogs.h"

namespace exams {

TSelectExam* SelectExam = nullptr;

TSelectExam::TSelectExam(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SelectExam");
    SetCaption("Select EXAM To Review Grades");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(300);
    SetVisible(false);
    Label1 = AddLabel(this, this, "Label1", "Select Graded Exam to Edit:", 12, 10);
    SelectExamLB = Place<fw::TListBox>(this, this, "SelectExamLB", 12, 30, 296, 220);
    SelectExamLB->OnDblClick = [this](fw::TObject* s) { OKButtonClick(s); };
    OKButton = AddButton(this, this, "OKButton", "&OK", 70, 262, 80, 27, [this](fw::TObject* s) { OKButtonClick(s); });
    OKButton->SetDefault(true);
    CancelButton = AddButton(this, this, "CancelButton", "&Cancel", 170, 262, 80, 27, nullptr);
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
}

void TSelectExam::FillExamList() {
    data::TestData exams;
    exams.MergeHandedInExams(data::TempAnswersPath());
    SelectExamLB->Items().Clear();
    for (const std::string& name : exams.ListTestNames()) SelectExamLB->Items().Add(name);
}

void TSelectExam::OKButtonClick(fw::TObject*) {
    const int k = SelectExamLB->ItemIndex();
    if (k < 0) {
        fw::ShowMessage("Please select an exam first.");
        return;
    }
    const std::string name = SelectExamLB->Items()[k];
    SetModalResult(fw::mrOk);
    TEditTest::ShowGradedExams(k, name);
}

}  // namespace exams
