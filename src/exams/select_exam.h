#pragma once
// TSelectExam: picks one of the tests of which handed-in exams are kept, to review their
// grades in the grading view.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

class TSelectExam : public fw::TForm {
public:
    explicit TSelectExam(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TSelectExam"; }

    // Lists the names of the tests with handed-in exams (a waiting download merged first).
    void FillExamList();
    // Opens the grading view of the chosen test; "Please select an exam first." without one.
    void OKButtonClick(fw::TObject* Sender);

    fw::TLabel* Label1 = nullptr;
    fw::TListBox* SelectExamLB = nullptr;
    fw::TButton* OKButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

extern TSelectExam* SelectExam;

}  // namespace exams
