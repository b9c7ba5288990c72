#pragma once
// TImportFromClasses ("Import Data from other Classes!"): copies students, categories, terms,
// assignments with their header values and general comments of other registered classes into
// the open class, or chosen students of chosen classes. Nothing that the class already has
// is copied twice: names compare exactly, and a term is left out when its dates overlap a
// term of the class. The gradebook window makes one for each run and shows it modally; the
// window works on the open class object directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/class_object.h"
#include "framework/widgets/forms.h"

namespace fw {
class TBitBtn;
class TButton;
class TCheckListBox;
class TLabel;
}  // namespace fw
namespace controls {
class TUiNotebook;
}

namespace gradebook {

class TDupeStudForm;

// The data kinds of CopyWhat, in list order.
enum : int { kCopyStudents = 0, kCopyCategories = 1, kCopyTerms = 2, kCopyTests = 3, kCopyGeneralNotes = 4 };

// The notebook's pages.
enum : int { kImportClassPage = 0, kImportStudentPage = 1 };

class TImportFromClasses : public fw::TForm {
public:
    explicit TImportFromClasses(fw::TComponent* owner);
    ~TImportFromClasses() override;
    std::string ClassName() const override { return "TImportFromClasses"; }

    // Fills the lists for the target class and shows the window modally.
    void ShowImportForClass(data::gradebooktype& target);

    // Copies one student (number n of source) into the target; true when it was added or
    // a student of the same name was overwritten.
    bool ImportStudentRecord(const data::gradebooktype& source, int n);
    void ImportStudents(const data::gradebooktype& source);
    void ImportCategories(const data::gradebooktype& source);
    void ImportTerms(const data::gradebooktype& source);
    void ImportTests(const data::gradebooktype& source);
    void ImportGeneralNotes(const data::gradebooktype& source);

    // The "Individual Student Records" page: asks for classes and lists their students.
    void LoadStudentsOfClasses();
    void CollectStudentsOfClass(const data::gradebooktype& source, int entry);

    void BitBtn2Click(fw::TObject* Sender);  // "Perform Import Now!"
    void BitBtn1Click(fw::TObject* Sender);  // "Import Selected Students"
    void Button1Click(fw::TObject* Sender);  // "Close"
    void UiNotebook1PageChanged(int page);

    // What the last runs added, by kind (kCopyStudents ..).
    int Added(int kind) const { return added_[static_cast<size_t>(kind)]; }

    controls::TUiNotebook* UiNotebook1 = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TCheckListBox* CopyFromClasses = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TCheckListBox* CopyWhat = nullptr;
    fw::TBitBtn* BitBtn2 = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TLabel* Label3 = nullptr;
    fw::TCheckListBox* IndStudLB = nullptr;
    fw::TBitBtn* BitBtn1 = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    struct Candidate {
        std::string Name;
        int Student = 0;  // its number within its class
        int Entry = 0;    // the GBOOKS entry of its class
    };
    // Reads the class of GBOOKS entry into a new object; nullptr (after saying so) when its
    // file is missing or cannot be read.
    std::unique_ptr<data::gradebooktype> LoadEntry(int entry);
    TDupeStudForm& DupeQuestion();
    void ResetCounts();

    data::gradebooktype* target_ = nullptr;
    std::vector<Candidate> candidates_;
    int added_[5] = {0, 0, 0, 0, 0};
    std::unique_ptr<TDupeStudForm> ownDupeForm_;
};

// The two comments every new class starts with; they are never imported.
bool IsDefaultGeneralComment(const std::string& text);

// Whether the target term and the source term (dates "mm-dd-yyyy", both ends included) share
// at least one day: such a source term is not imported.
bool TargetTermMeetsSourceTerm(const std::string& sourceStart, const std::string& sourceEnd,
                               const std::string& targetStart, const std::string& targetEnd);

}  // namespace gradebook
