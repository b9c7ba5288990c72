#pragma once
// TEnroll ("Select Students to Enroll"): the students who enrolled on-line, as stored in
// TempEnr.ANS, in a check list; a grid beside it shows the registration of the one clicked
// against its class's student fields. Enrolling writes each ticked enrollee as a new student
// into its class file, takes its record out of the stored file, and has the messaging form
// send the new students their passwords. A class open in the gradebook is not written behind
// the teacher's back: its enrollees are refused with a message and stay in the stored file.
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "gradebook/enrolment_file.h"

namespace fw {
class TButton;
class TCheckListBox;
class TLabel;
}  // namespace fw
namespace controls {
class TUiSplitter;
}
namespace grid {
class TgdGrid;
class TgdVariant;
}  // namespace grid

namespace gradebook {

class TEnroll : public fw::TForm {
public:
    explicit TEnroll(fw::TComponent* owner);
    std::string ClassName() const override { return "TEnroll"; }

    struct TEnrolClass {
        std::string Number;  // IDNOC as text
        std::string File;
        std::string Name;
        std::vector<std::string> FieldNames;
    };

    // Every registered class whose file exists, with its number, file, name and fields.
    void LoadClassList();
    // Reads the stored enrolments into the list and shows the first; says "Sorry, there is no
    // one to enroll." and returns false when there is none.
    bool LoadEnrollees();
    // The position in the class list of the class with that number text (the last one that
    // has it), -1 when none.
    int FindClassByNumber(const std::string& number) const;
    // Shows enrollee n (0-based) in the grid.
    void ShowEnrollee(int n);

    void Button1Click(fw::TObject* Sender);  // "Enroll Selected Students"
    void Button2Click(fw::TObject* Sender);  // "Cancel"
    void Button3Click(fw::TObject* Sender);  // "Delete Stored List"
    void EnrollLBDblClick(fw::TObject* Sender);

    const std::vector<TEnrolClass>& Classes() const { return classes_; }
    const std::vector<TEnrollee>& Enrollees() const { return enrollees_; }
    int ShownEnrollee() const { return shown_; }
    // The text of a grid cell as the grid shows it (tests and the cell event).
    std::string CellText(int col, int row) const;

    controls::TUiSplitter* UiSplitter1 = nullptr;
    fw::TCheckListBox* EnrollLB = nullptr;
    grid::TgdGrid* gdGrid1 = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    fw::TButton* Button3 = nullptr;

private:
    void gdGrid1CellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);

    std::vector<TEnrolClass> classes_;
    std::vector<TEnrollee> enrollees_;
    int shown_ = -1;       // the enrollee in the grid, -1 none
    int shownClass_ = -1;  // its class's position in classes_, -1 not found
};

// The window created at start-up (nullptr until then).
extern TEnroll* Enroll;

}  // namespace gradebook
