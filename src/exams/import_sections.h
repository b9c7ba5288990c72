#pragma once
// TImportSections: the data-bank import. It lists the tests of a category with their sections
// marked "Add to Data Bank", lets the teacher tick sections, then shows their questions in a
// question picker (a test editor in picker mode) and appends the ticked questions, section by
// section, to the teacher's test. Listing and picking load other tests as the current test;
// the teacher's test is always put back (RestoreCurrentTest).
//
// TRandomizeForm: the "Randomize" dialog of the test editor.
#include <string>
#include <vector>

#include "data/test_model.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TLabel;
}  // namespace fw

namespace exams {

inline constexpr const char* kSelectAllTestsLine = "Select ALL Tests in this Category!";

class TImportSections : public fw::TForm {
public:
    explicit TImportSections(fw::TComponent* owner = nullptr);
    ~TImportSections() override;
    std::string ClassName() const override { return "TImportSections"; }

    // Remembers the teacher's test, fills the categories ("All" first) and lists the sections.
    void PrepareImport();
    void FillSectionList();
    // The teacher's test (with anything imported) back as the current test.
    void RestoreCurrentTest();
    // The number beside line i: the TEST index entry of the first and test lines, the
    // section's 1-based index for section lines.
    int LineNumber(int line) const;
    // Prepares, shows the dialog when it lists lines and answers the number of lines; without
    // lines the teacher's test is put back at once.
    int RunImport();

    void TestCategoryChange();
    void SectionLBClickCheck(int line);
    void OkButtonClick();
    void CancelButtonClick();

    fw::TLabel* Label1 = nullptr;
    fw::TComboBox* TestCategory = nullptr;
    fw::TCheckListBox* SectionLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    // The question picker's test: a copy of every ticked section with its questions.
    void BuildPickerTest();
    // The picker's ticked questions appended to the teacher's test, section by section.
    void ImportChecked();
    bool IsSectionLine(int line) const;

    std::vector<int> numbers_;
    // The marks as last known, to find the line whose mark the teacher changed.
    std::vector<bool> marks_;
    std::string savedFile_;
    data::testtype savedTest_;
    data::testtype savedCompare_;
    bool saved_ = false;
    bool closingByButton_ = false;
};

extern TImportSections* ImportSections;

class TRandomizeForm : public fw::TForm {
public:
    explicit TRandomizeForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRandomizeForm"; }

    void OkButtonClick();

    fw::TLabel* Label1 = nullptr;
    fw::TCheckBox* RandomizeMultipleChoice = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

extern TRandomizeForm* RandomizeForm;

// The test editor's "Randomize" and data-bank commands bound to these two dialogs.
struct TEditTestDialogs;
void BindImportDialogs(TEditTestDialogs& dialogs);

}  // namespace exams
