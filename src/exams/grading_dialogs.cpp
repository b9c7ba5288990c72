// The essay-grading dialog and the list of essays not graded yet.
#include "exams/grading_dialogs.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/test_model.h"
#include "exams/dialog_parts.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/window_api.h"

namespace exams {

TEditExam* EditExam = nullptr;
TQuestionsNotGraded* QuestionsNotGraded = nullptr;

namespace {

constexpr int kNotGradedHelp = 16;
// The arrow bar rests in the middle; each click moves it one step away and back.
constexpr int kArrowRest = 500;
// Comments kept per answer.
constexpr size_t kMaxCommentLength = 49000;

fw::TMemo* AddMemo(fw::TForm& form, const std::string& name, int top, int height, bool enabled) {
    auto* memo = Place<fw::TMemo>(&form, &form, name, 12, top, 436, height);
    memo->SetEnabled(enabled);
    return memo;
}

std::string Blank(const std::string& text, const char* none) { return fw::Trim(text).empty() ? none : text; }

}  // namespace

TEditExam::TEditExam(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditExam");
    SetCaption("Grade Exam Question");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(460);
    SetClientHeight(420);
    SetVisible(false);
    Label1 = AddLabel(this, this, "Label1", "Total Points Earned:", 12, 14);
    Points = Place<fw::TEdit>(this, this, "Points", 130, 10, 60, 23);
    PointsSB = Place<fw::TScrollBar>(this, this, "PointsSB", 192, 8, 16, 27);
    // A change of kind turns the bar; the bounds are set again for the vertical one.
    PointsSB->SetKind(fw::TScrollBarKind::sbVertical);
    PointsSB->SetBounds(192, 8, 16, 27);
    PointsSB->SetParams(kArrowRest, 0, 1000);
    PointsSB->OnChange = [this](fw::TObject* s) { PointsSBChange(s); };
    Label5 = AddLabel(this, this, "Label5", "out of 0 points", 216, 14);
    DoneGrading = Place<fw::TCheckBox>(this, this, "DoneGrading", 12, 42, 300, 20);
    DoneGrading->SetCaption("Done Grading This Essay");
    AddLabel(this, this, "Label2", "Comments on this Question for this Student Only:", 12, 70);
    StudentMemo = AddMemo(*this, "StudentMemo", 88, 90, true);
    AddLabel(this, this, "Label3", "Student's Answer:", 12, 184);
    StudentAnswer = AddMemo(*this, "StudentAnswer", 202, 70, false);
    AddLabel(this, this, "Label4", "Further Information on this Question Available to All Students:", 12, 278);
    AnswerMemo = AddMemo(*this, "AnswerMemo", 296, 70, false);
    OKButton = AddButton(this, this, "OKButton", "&OK", 140, 380, 80, 27, [this](fw::TObject* s) { OKButtonClick(s); });
    OKButton->SetDefault(true);
    CancelButton =
        AddButton(this, this, "CancelButton", "&Cancel", 240, 380, 80, 27, [this](fw::TObject* s) { CancelButtonClick(s); });
    OnShow = [this](fw::TObject*) { SetActiveControl(StudentMemo); };
    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

void TEditExam::Prepare(data::examresulttype& exam, data::questiontype& question, int item, int) {
    exam_ = &exam;
    question_ = &question;
    PointsSB->SetParams(kArrowRest, 0, 1000);
    answer_ = data::ExamAnswerIndex(exam, &question, item);
    Label5->SetCaption("out of " + data::FormatUpTo2Decimals(question.QP) + " points");
    essay_ = question.QT == data::qtEssay;
    for (fw::TControl* c : {static_cast<fw::TControl*>(Label1), static_cast<fw::TControl*>(Points),
                            static_cast<fw::TControl*>(PointsSB), static_cast<fw::TControl*>(Label5),
                            static_cast<fw::TControl*>(DoneGrading)})
        c->SetVisible(essay_);
    DoneGrading->SetChecked(false);
    if (answer_ < 0) {
        data::SetMemoText(*StudentMemo, "");
        data::SetMemoText(*StudentAnswer, "None");
        data::SetMemoText(*AnswerMemo, "None");
        Points->SetText("");
        return;
    }
    const size_t at = static_cast<size_t>(answer_);
    data::SetMemoText(*StudentMemo, exam.AnswerComments[at]);
    data::SetMemoText(*AnswerMemo, Blank(question.QAM, "None"));
    std::string answer;
    if (question.QT == data::qtMatching) {
        // The student's numbers, one line per item.
        for (int k = 1; k <= std::clamp(question.QC, 0, data::kMaxAnswers); ++k) {
            std::string one;
            data::RawExamAnswer(exam, &question, item, one, k);
            answer += std::string(1, static_cast<char>('A' + k - 1)) + ". " + one + "\r\n";
        }
    } else {
        data::ExamAnswerText(exam, &question, item, answer, -1);
    }
    data::SetMemoText(*StudentAnswer, Blank(answer, "None"));
    Points->SetText(data::FormatUpTo2Decimals(exam.AnswerPoints[at]));
    DoneGrading->SetChecked(exam.AnswerReviewed[at] != 0);
}

void TEditExam::PointsSBChange(fw::TObject*) {
    const int step = kArrowRest - PointsSB->Position();
    if (step == 0) return;
    const double points = std::max(0.0, data::SafeStrToFloat(Points->Text()) + step);
    Points->SetText(data::FormatUpTo2Decimals(points));
    PointsSB->SetPosition(kArrowRest);
    SetActiveControl(Points);
}

void TEditExam::OKButtonClick(fw::TObject*) {
    const std::string points = Points->Text();
    const double value = data::SafeStrToFloat(points);
    if (essay_ && question_ && value > question_->QP &&
        fw::MessageBox("You have assigned " + points + " points to this essay, which is more than the maximum points of " +
                           data::FormatUpTo2Decimals(question_->QP) + " Are you sure you want to do this?",
                       fw::ApplicationTitle(), fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    if (exam_ && answer_ >= 0) {
        const size_t at = static_cast<size_t>(answer_);
        exam_->AnswerComments[at] = StudentMemo->Text().substr(0, kMaxCommentLength);
        exam_->AnswerPoints[at] = value;
        exam_->AnswerReviewed[at] = DoneGrading->Checked() ? 1 : 0;
        if (essay_ && !DoneGrading->Checked()) {
            const int answer = fw::MessageBox("You have assigned " + points +
                                                  " points to this essay.  Are you now done grading this item?",
                                              fw::ApplicationTitle(), fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION);
            if (answer == fw::IDCANCEL) return;
            if (answer == fw::IDYES) exam_->AnswerReviewed[at] = 1;
        }
    }
    closingByButton_ = true;
    SetModalResult(fw::mrOk);
}

void TEditExam::CancelButtonClick(fw::TObject*) {
    closingByButton_ = true;
    SetModalResult(fw::mrCancel);
}

void TEditExam::FormCloseQuery(fw::TObject*, bool& CanClose) { AskBeforeClosing(closingByButton_, CanClose); }

TQuestionsNotGraded::TQuestionsNotGraded(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("QuestionsNotGraded");
    SetCaption("Questions Not Graded Yet");
    SetBorderStyle(fw::TFormBorderStyle::bsToolWindow);
    SetFormStyle(fw::TFormStyle::fsStayOnTop);
    SetClientWidth(260);
    SetClientHeight(250);
    SetVisible(false);
    Label1 = AddLabel(this, this, "Label1", "The following questions have not been graded yet.", 8, 8, 244);
    NotGradedLB = Place<fw::TListBox>(this, this, "NotGradedLB", 8, 40, 244, 140);
    NotGradedLB->OnClick = [this](fw::TObject* s) { NotGradedLBClick(s); };
    NotGradedLB->OnDblClick = [this](fw::TObject* s) { NotGradedLBClick(s); };
    Label2 = AddLabel(this, this, "Label2", "You may click an item to go back to grade the question.", 8, 184, 244);
    CloseButton = AddButton(this, this, "CloseButton", "&Close", 90, 216, 80, 27, [this](fw::TObject*) { Close(); });
    SetHelpContext(kNotGradedHelp);
}

void TQuestionsNotGraded::Clear() {
    entries_.clear();
    NotGradedLB->Items().Clear();
}

void TQuestionsNotGraded::AddEntry(const std::string& text, const TEntry& entry) {
    entries_.push_back(entry);
    NotGradedLB->Items().Add(text);
}

void TQuestionsNotGraded::ShowFor(TEditTest& view) {
    view_ = &view;
    // The bottom right corner of the screen, out of the grading page's way.
    const int w = fw::GetSystemMetrics(fw::SM_CXSCREEN), h = fw::GetSystemMetrics(fw::SM_CYSCREEN);
    if (w > Width() && h > Height()) SetBounds(w - Width() - 8, h - Height() - 40, Width(), Height());
    // The focus goes to Close: a list that gets the focus picks its first entry, which must
    // not count as the teacher's click.
    SetActiveControl(CloseButton);
    showing_ = true;
    Show();
    NotGradedLB->SetItemIndex(-1);
    showing_ = false;
}

void TQuestionsNotGraded::Detach(TEditTest* view) {
    if (view_ != view) return;
    view_ = nullptr;
    Hide();
}

void TQuestionsNotGraded::NotGradedLBClick(fw::TObject*) {
    const int k = NotGradedLB->ItemIndex();
    if (showing_ || !view_ || k < 0 || k >= static_cast<int>(entries_.size())) return;
    const TEntry entry = entries_[static_cast<size_t>(k)];
    TEditTest& view = *view_;
    view.FirstFieldLB->SetItemIndex(entry.ExamEntry);
    view.FirstFieldLBChange(nullptr);
    data::ResetSelectionFlags(false, true);
    if (data::questiontype* q = data::QuestionAt(entry.Section, entry.Question)) q->Selected = true;
    view.ScrollToSelected();
    view.Show();
    view.Page().ItemNumber = entry.Item;
    view.GradeSelectedQuestion();
}

}  // namespace exams
