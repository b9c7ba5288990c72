#pragma once
// TDupeStudForm ("Add Student?"): asked during an import from other classes when a student of
// the same name is already in the class. Each of its three buttons sets Choice and closes the
// dialog with OK; Choice keeps its value between questions, so a ticked DoNotReAsk lets later
// duplicates take the same answer without asking.
#include <string>

#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckBox;
class TLabel;
}  // namespace fw

namespace gradebook {

// The teacher's answers to a duplicate student.
enum : int { kDupeSkip = 1, kDupeOverwrite = 2, kDupeAddNew = 3 };

class TDupeStudForm : public fw::TForm {
public:
    explicit TDupeStudForm(fw::TComponent* owner);
    std::string ClassName() const override { return "TDupeStudForm"; }

    void Button1Click(fw::TObject* Sender);  // overwrite
    void Button2Click(fw::TObject* Sender);  // do not import
    void Button3Click(fw::TObject* Sender);  // add as a new student

    int Choice = kDupeSkip;

    fw::TLabel* Label1 = nullptr;
    fw::TLabel* StudName = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    fw::TButton* Button3 = nullptr;
    fw::TCheckBox* DoNotReAsk = nullptr;
};

// The window created at start-up (nullptr until then).
extern TDupeStudForm* DupeStudForm;

}  // namespace gradebook
