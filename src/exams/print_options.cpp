// The print options dialog: its controls, its defaults and the rules that enable what the chosen
// modes allow.
#include "exams/print_options.h"

#include "framework/core/dialogs.h"

namespace exams {

namespace {

fw::TGroupBox* NewGroup(fw::TForm* form, const std::string& name, const std::string& caption, int left, int top,
                        int width, int height) {
    auto* g = new fw::TGroupBox(form);
    g->SetName(name);
    g->SetParent(form);
    g->SetCaption(caption);
    g->SetBounds(left, top, width, height);
    return g;
}

fw::TRadioButton* NewRadio(fw::TForm* form, fw::TWinControl* parent, const std::string& name,
                           const std::string& caption, int top, int width = 360) {
    auto* r = new fw::TRadioButton(form);
    r->SetName(name);
    r->SetParent(parent);
    r->SetCaption(caption);
    r->SetBounds(12, top, width, 18);
    return r;
}

fw::TCheckBox* NewCheck(fw::TForm* form, fw::TWinControl* parent, const std::string& name,
                        const std::string& caption, int top) {
    auto* c = new fw::TCheckBox(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetCaption(caption);
    c->SetBounds(12, top, 360, 18);
    return c;
}

}  // namespace

TPrintOptions::TPrintOptions(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("PrintOptions");
    SetCaption("Print Options");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(530);

    CopiesGroup = NewGroup(this, "CopiesGroup", " Number of Copies: ", 8, 8, 404, 64);
    RadioButton1 = NewRadio(this, CopiesGroup, "RadioButton1", "Select a specific number of copies to print", 18);
    RadioButton2 = NewRadio(this, CopiesGroup, "RadioButton2", "Print to all students for selected classes", 40);

    FormsGroup = NewGroup(this, "FormsGroup", "Construct Alternate Forms:", 8, 78, 404, 156);
    RadioButton3 = NewRadio(this, FormsGroup, "RadioButton3", "Print the same exam", 18);
    RadioButton4 = NewRadio(this, FormsGroup, "RadioButton4", "Print a different randomized exam for EACH class", 40);
    CheckBox1 = NewRadio(this, FormsGroup, "CheckBox1", "Randomize each individual test (every test may be different)", 62,
                         388);
    CheckBox2 = NewRadio(this, FormsGroup, "CheckBox2", "Create the following number of random exams:", 84, 300);
    NumRandExams = new fw::TComboBox(this);
    NumRandExams->SetName("NumRandExams");
    NumRandExams->SetParent(FormsGroup);
    NumRandExams->SetStyle(fw::TComboBoxStyle::csDropDownList);
    NumRandExams->SetBounds(316, 82, 64, 23);
    for (int k = 2; k <= 9; ++k) NumRandExams->Items().Add(std::to_string(k));
    UseSeatingCharts = NewRadio(this, FormsGroup, "UseSeatingCharts", "Create random exams based on Seating Charts!", 110);

    RandomGroup = NewGroup(this, "RandomGroup", " Random Test Creation Options ", 8, 240, 404, 88);
    Random1 = NewCheck(this, RandomGroup, "Random1", "Vary the order of the sections", 18);
    Random2 = NewCheck(this, RandomGroup, "Random2", "Vary the order of the questions in each section", 40);
    Random3 = NewCheck(this, RandomGroup, "Random3", "For each question, scramble responses", 62);

    AnswerKeys = new fw::TRadioGroup(this);
    AnswerKeys->SetName("AnswerKeys");
    AnswerKeys->SetParent(this);
    AnswerKeys->SetCaption(" Answer Keys ");
    AnswerKeys->SetBounds(8, 334, 404, 64);
    AnswerKeys->Items().Add("Do not print any answer keys");
    AnswerKeys->Items().Add("Print answer keys");

    StudentInfoGroup = NewGroup(this, "StudentInfoGroup", " Student Info On Exams ", 8, 404, 200, 44);
    PrintStudNames = NewCheck(this, StudentInfoGroup, "PrintStudNames", "Print Student Names", 18);
    PrintStudNames->SetBounds(12, 18, 180, 18);
    BubbleGroup = NewGroup(this, "BubbleGroup", "", 214, 404, 198, 44);
    BubblePrint = NewCheck(this, BubbleGroup, "BubblePrint", "Print Bubbles for fill-in Answers", 18);
    BubblePrint->SetBounds(8, 18, 186, 18);

    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("&OK");
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetDefault(true);
    OkButton->SetBounds(120, 492, 80, 27);
    CancelButton = new fw::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(220, 492, 80, 27);

    for (fw::TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, CheckBox1, CheckBox2})
        r->OnClick = [this](fw::TObject*) { UpdateOptionStates(); };
    UseSeatingCharts->OnClick = [this](fw::TObject*) {
        UseSeatingChartsClick();
        UpdateOptionStates();
    };
    PrintStudNames->OnClick = [this](fw::TObject*) { PrintStudNamesClick(); };
}

void TPrintOptions::SetDefaultOptions() {
    updating_ = true;
    Random3->SetChecked(true);
    AnswerKeys->SetItemIndex(0);
    RadioButton3->SetChecked(true);
    NumRandExams->SetItemIndex(0);
    RadioButton1->SetChecked(true);
    RadioButton2->SetChecked(false);
    CheckBox1->SetChecked(false);
    CheckBox2->SetChecked(false);
    updating_ = false;
    UpdateOptionStates();
}

void TPrintOptions::UpdateOptionStates() {
    if (updating_) return;
    updating_ = true;
    const bool copies = RadioButton1->Checked();
    if (copies) {
        // What only makes sense per class goes back to "Print the same exam".
        if (RadioButton4->Checked() || UseSeatingCharts->Checked()) RadioButton3->SetChecked(true);
        PrintStudNames->SetChecked(false);
    }
    RadioButton4->SetEnabled(!copies);
    PrintStudNames->SetEnabled(!copies);
    UseSeatingCharts->SetEnabled(!copies);
    NumRandExams->SetEnabled(CheckBox2->Checked());
    const bool random = RadioButton4->Checked() || CheckBox1->Checked() || CheckBox2->Checked();
    for (fw::TControl* c : {static_cast<fw::TControl*>(RandomGroup), static_cast<fw::TControl*>(Random1),
                            static_cast<fw::TControl*>(Random2), static_cast<fw::TControl*>(Random3)})
        c->SetEnabled(random);
    updating_ = false;
}

void TPrintOptions::UseSeatingChartsClick() {
    if (UseSeatingCharts->Checked()) PrintStudNames->SetChecked(true);
}

void TPrintOptions::PrintStudNamesClick() {
    if (updating_) return;
    if (!PrintStudNames->Checked() && UseSeatingCharts->Checked())
        fw::ShowMessage("Usually, you would want the student name to be printed on your exam when using the Seating "
                        "Chart.");
}

TPrintChoices TPrintOptions::Choices() const {
    TPrintChoices c;
    c.ClassMode = RadioButton2->Checked();
    if (RadioButton4->Checked()) c.Forms = TPrintChoices::TForms::EachClass;
    else if (CheckBox1->Checked()) c.Forms = TPrintChoices::TForms::EachTest;
    else if (CheckBox2->Checked()) c.Forms = TPrintChoices::TForms::RandomCount;
    else if (UseSeatingCharts->Checked()) c.Forms = TPrintChoices::TForms::SeatingCharts;
    else c.Forms = TPrintChoices::TForms::SameExam;
    c.Versions = NumRandExams->ItemIndex() >= 0 ? NumRandExams->ItemIndex() + 2 : 2;
    c.VarySections = Random1->Checked();
    c.VaryQuestions = Random2->Checked();
    c.ScrambleResponses = Random3->Checked();
    c.WithKeys = AnswerKeys->ItemIndex() == 1;
    c.PrintNames = PrintStudNames->Checked();
    c.Bubbles = BubblePrint->Checked();
    return c;
}

}  // namespace exams
