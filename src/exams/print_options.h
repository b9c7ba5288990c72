#pragma once
// TPrintOptions: the print options dialog of the test editor's "  Print" command, created for
// one print command. The teacher chooses copies or one copy per student of chosen classes, the
// same exam or versions made at random (one per class, one per copy, a fixed number, or by
// seating chart), how versions are randomised, answer keys, student names and the bubble sheet.
// Choices() reads the dialog into the plain record the print job works from.
#include <string>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

// What the teacher chose, as the print job reads it.
struct TPrintChoices {
    // "Print to all students for selected classes" (else a number of copies).
    bool ClassMode = false;
    enum class TForms { SameExam, EachClass, EachTest, RandomCount, SeatingCharts };
    TForms Forms = TForms::SameExam;
    int Versions = 2;  // "Create the following number of random exams:"
    bool VarySections = false;
    bool VaryQuestions = false;
    bool ScrambleResponses = true;
    bool WithKeys = false;
    bool PrintNames = false;
    bool Bubbles = false;
};

class TPrintOptions : public fw::TForm {
public:
    explicit TPrintOptions(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TPrintOptions"; }

    // The state of a freshly opened dialog.
    void SetDefaultOptions();
    // Enables what the chosen modes allow; every radio button of the dialog runs it.
    void UpdateOptionStates();
    TPrintChoices Choices() const;

    fw::TGroupBox* CopiesGroup = nullptr;
    fw::TRadioButton* RadioButton1 = nullptr;
    fw::TRadioButton* RadioButton2 = nullptr;
    fw::TGroupBox* FormsGroup = nullptr;
    fw::TRadioButton* RadioButton3 = nullptr;
    fw::TRadioButton* RadioButton4 = nullptr;
    fw::TRadioButton* CheckBox1 = nullptr;
    fw::TRadioButton* CheckBox2 = nullptr;
    fw::TComboBox* NumRandExams = nullptr;
    fw::TRadioButton* UseSeatingCharts = nullptr;
    fw::TGroupBox* RandomGroup = nullptr;
    fw::TCheckBox* Random1 = nullptr;
    fw::TCheckBox* Random2 = nullptr;
    fw::TCheckBox* Random3 = nullptr;
    fw::TRadioGroup* AnswerKeys = nullptr;
    fw::TGroupBox* StudentInfoGroup = nullptr;
    fw::TCheckBox* PrintStudNames = nullptr;
    fw::TGroupBox* BubbleGroup = nullptr;
    fw::TCheckBox* BubblePrint = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    void UseSeatingChartsClick();
    void PrintStudNamesClick();
    bool updating_ = false;
};

}  // namespace exams
