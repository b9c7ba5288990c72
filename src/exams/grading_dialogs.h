#pragma once
// The dialogs of the grading view: TEditExam grades one question of one handed-in exam (the
// points of an essay by the arrows, comments for the student), and TQuestionsNotGraded lists
// the essays still waiting, staying on top in the corner of the screen until closed.
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace data {
struct examresulttype;
struct questiontype;
}

namespace exams {

class TEditTest;

class TEditExam : public fw::TForm {
public:
    explicit TEditExam(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TEditExam"; }

    // The exam's answer to the question (posting item number item, in section section).
    void Prepare(data::examresulttype& exam, data::questiontype& question, int item, int section);
    void PointsSBChange(fw::TObject* Sender);
    void OKButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);

    fw::TLabel* Label1 = nullptr;
    fw::TEdit* Points = nullptr;
    fw::TScrollBar* PointsSB = nullptr;
    fw::TLabel* Label5 = nullptr;
    fw::TCheckBox* DoneGrading = nullptr;
    fw::TMemo* StudentMemo = nullptr;
    fw::TMemo* StudentAnswer = nullptr;
    fw::TMemo* AnswerMemo = nullptr;
    fw::TButton* OKButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    data::examresulttype* exam_ = nullptr;
    data::questiontype* question_ = nullptr;
    int answer_ = -1;  // position of the answer in the record, -1 when not answered
    bool essay_ = false;
    bool closingByButton_ = false;
};

class TQuestionsNotGraded : public fw::TForm {
public:
    explicit TQuestionsNotGraded(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TQuestionsNotGraded"; }

    struct TEntry {
        int ExamEntry = 0;  // position in the grading view's exam list
        int Section = 0, Question = 0;
        int Item = 0;
    };
    void Clear();
    void AddEntry(const std::string& text, const TEntry& entry);
    // Shows the list for the grading window, in the bottom right corner of the screen.
    void ShowFor(TEditTest& view);
    void NotGradedLBClick(fw::TObject* Sender);
    const std::vector<TEntry>& Entries() const { return entries_; }
    TEditTest* View() const { return view_; }
    void Detach(TEditTest* view);

    fw::TLabel* Label1 = nullptr;
    fw::TListBox* NotGradedLB = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TButton* CloseButton = nullptr;

private:
    std::vector<TEntry> entries_;
    TEditTest* view_ = nullptr;
    bool showing_ = false;
};

extern TEditExam* EditExam;
extern TQuestionsNotGraded* QuestionsNotGraded;

}  // namespace exams
