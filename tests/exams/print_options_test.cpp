// The print options dialog: its defaults, what each mode enables, the seating-chart and
// student-name rules, and the choices it hands to the print job.
#include <gtest/gtest.h>

#include "exams/print_options.h"
#include "support/scripted_dialogs.h"

namespace print_options_test {

namespace {

using exams::TPrintChoices;
using exams::TPrintOptions;

struct PrintOptions : ::testing::Test {
    testsupport::ScriptedDialogs dialogs;
    TPrintOptions form;
    void SetUp() override { form.SetDefaultOptions(); }
    std::string Enabled() const {
        std::string s;
        for (fw::TControl* c : {static_cast<fw::TControl*>(form.RadioButton4), static_cast<fw::TControl*>(form.PrintStudNames),
                                static_cast<fw::TControl*>(form.UseSeatingCharts),
                                static_cast<fw::TControl*>(form.NumRandExams), static_cast<fw::TControl*>(form.RandomGroup),
                                static_cast<fw::TControl*>(form.Random1)})
            s += c->Enabled() ? '1' : '0';
        return s;
    }
};

TEST_F(PrintOptions, DefaultsAndWhatEachModeEnables) {
    EXPECT_EQ(form.Caption(), "Print Options");
    EXPECT_TRUE(form.RadioButton1->Checked());
    EXPECT_TRUE(form.RadioButton3->Checked());
    EXPECT_TRUE(form.Random3->Checked());
    EXPECT_FALSE(form.Random1->Checked() || form.Random2->Checked() || form.PrintStudNames->Checked() ||
                 form.BubblePrint->Checked());
    EXPECT_EQ(form.AnswerKeys->ItemIndex(), 0);
    EXPECT_EQ(form.NumRandExams->Text(), "2");
    // Columns: each class, names, seating charts, number of exams, random group, its boxes.
    struct Row {
        fw::TRadioButton* copies;
        fw::TRadioButton* forms;
        const char* enabled;
    };
    const Row rows[] = {
        {form.RadioButton1, form.RadioButton3, "000000"},
        {form.RadioButton1, form.CheckBox2, "000111"},
        {form.RadioButton1, form.CheckBox1, "000011"},
        {form.RadioButton2, form.RadioButton3, "111000"},
        {form.RadioButton2, form.RadioButton4, "111011"},
        {form.RadioButton2, form.CheckBox2, "111111"},
        {form.RadioButton2, form.UseSeatingCharts, "111000"},
    };
    for (const Row& row : rows) {
        row.copies->SetChecked(true);
        row.forms->SetChecked(true);
        EXPECT_EQ(Enabled(), row.enabled) << row.copies->Caption() << " / " << row.forms->Caption();
    }
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST_F(PrintOptions, SeatingChartsWantStudentNames) {
    form.RadioButton2->SetChecked(true);
    form.UseSeatingCharts->SetChecked(true);
    EXPECT_TRUE(form.PrintStudNames->Checked());
    dialogs.AnswerOk();
    form.PrintStudNames->SetChecked(false);
    EXPECT_EQ(dialogs.Last().Text,
              "Usually, you would want the student name to be printed on your exam when using the Seating Chart.");
    EXPECT_FALSE(form.PrintStudNames->Checked());
    // Back to a number of copies: the per-class choices go, without a word.
    form.PrintStudNames->SetChecked(true);
    form.RadioButton1->SetChecked(true);
    EXPECT_TRUE(form.RadioButton3->Checked());
    EXPECT_FALSE(form.UseSeatingCharts->Checked());
    EXPECT_FALSE(form.PrintStudNames->Checked());
    EXPECT_EQ(dialogs.Count(), 1u);
}

TEST_F(PrintOptions, ChoicesForThePrintJob) {
    TPrintChoices c = form.Choices();
    EXPECT_FALSE(c.ClassMode);
    EXPECT_EQ(c.Forms, TPrintChoices::TForms::SameExam);
    EXPECT_EQ(c.Versions, 2);
    EXPECT_TRUE(c.ScrambleResponses);
    EXPECT_FALSE(c.WithKeys || c.PrintNames || c.Bubbles || c.VarySections || c.VaryQuestions);
    form.CheckBox2->SetChecked(true);
    form.NumRandExams->SetItemIndex(1);
    form.AnswerKeys->SetItemIndex(1);
    form.Random1->SetChecked(true);
    form.BubblePrint->SetChecked(true);
    c = form.Choices();
    EXPECT_EQ(c.Forms, TPrintChoices::TForms::RandomCount);
    EXPECT_EQ(c.Versions, 3);
    EXPECT_TRUE(c.WithKeys && c.VarySections && c.Bubbles);
    form.RadioButton2->SetChecked(true);
    form.UseSeatingCharts->SetChecked(true);
    c = form.Choices();
    EXPECT_TRUE(c.ClassMode);
    EXPECT_EQ(c.Forms, TPrintChoices::TForms::SeatingCharts);
    EXPECT_TRUE(c.PrintNames);
    form.CheckBox1->SetChecked(true);
    EXPECT_EQ(form.Choices().Forms, TPrintChoices::TForms::EachTest);
    form.RadioButton4->SetChecked(true);
    EXPECT_EQ(form.Choices().Forms, TPrintChoices::TForms::EachClass);
}

}  // namespace
}  // namespace print_options_test
