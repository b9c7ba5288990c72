#pragma once
// TSelectTest: the modal "Open Test" chooser over the TEST index: tests listed by category,
// opened, created, found by browsing, or deleted (after asking; the open test is closed first
// when it is the one deleted).
#include <string>
#include <vector>

#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TComboBox;
class TLabel;
class TListBox;
}  // namespace fw

namespace exams {

class TSelectTest : public fw::TForm {
public:
    explicit TSelectTest(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TSelectTest"; }

    // "All", then every TEST entry's category not listed yet; "All" chosen.
    static void FillCategories(fw::TComboBox& combo);
    void FillTestList();
    // The TEST index entry listed at a list position (0 when none).
    int EntryAt(int position) const;

    void TestCategoryClick(fw::TObject* Sender);
    void TestLBClick(fw::TObject* Sender);
    void TestLBDblClick(fw::TObject* Sender);
    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void NewTestButtonClick(fw::TObject* Sender);
    void BrowseButtonClick(fw::TObject* Sender);
    void DeleteTestClick(fw::TObject* Sender);

    fw::TComboBox* TestCategory = nullptr;
    fw::TListBox* TestLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    fw::TButton* NewTestButton = nullptr;
    fw::TButton* BrowseButton = nullptr;
    fw::TButton* DeleteTest = nullptr;

private:
    // Makes file the open test and shows it in the test editor; false when the teacher kept
    // the test that was open.
    bool OpenTestFile(const std::string& file);
    std::vector<int> entries_;
};

extern TSelectTest* SelectTest;

}  // namespace exams
