#pragma once
// TLessonsImport: the pick dialog of the lesson database. It lists the stored plans by name;
// a double click picks one, "&Delete" removes the selected plan from the database.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace lessons {

class TLessonsImport : public fw::TForm {
public:
    explicit TLessonsImport(fw::TComponent* owner = nullptr);
    ~TLessonsImport() override;
    std::string ClassName() const override { return "TLessonsImport"; }

    // Fills the list with the plans' names.
    void FillList();
    void ListBox1DblClick();
    void DeleteExamClick();

    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TListBox* ListBox1 = nullptr;
    fw::TButton* DeleteExam = nullptr;
    fw::TButton* BitBtn1 = nullptr;
};

extern TLessonsImport* LessonsImport;

// Shows the plans in the pick dialog; the chosen plan's index (from 0), or -1.
int PickLessonFromDatabase();

}  // namespace lessons
