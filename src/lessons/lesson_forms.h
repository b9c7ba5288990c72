#pragma once
// TLessonForms: editing the planner's description forms: creating and deleting forms and
// editing the captions of the selected form in a one-column grid (one row per caption and
// an empty row for a new one). It works on the planner window's form list and can give back
// the copy taken when it opened.
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "lessons/planner_data.h"

namespace grid {
class TgdGrid;
}

namespace lessons {

class TLessonForms : public fw::TForm {
public:
    explicit TLessonForms(fw::TComponent* owner = nullptr);
    ~TLessonForms() override;
    std::string ClassName() const override { return "TLessonForms"; }

    void BackupForms();
    void RestoreForms();
    void FillFormList();
    void ShowForms();

    // ---- handlers ----
    void FieldFormChange();
    // The caption a grid cell shows (rows from 1).
    std::string gdGrid1CellLoaded(int row) const;
    // The teacher typed value into row (from 1).
    void gdGrid1CellEdit(int row, const std::string& value);
    void Button1Click();
    void Button2Click();
    void OkButtonClick();
    void CancelButtonClick();
    void FormCloseQuery(bool& canClose);

    fw::TComboBox* FieldForm = nullptr;
    grid::TgdGrid* gdGrid1 = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    void ResizeGrid();
    std::vector<FieldData> backup_;
    // Lesson form indexes as they were when the dialog opened (a deletion moves them).
    std::vector<int32_t> backupIndexes_;
    bool closedByButton_ = false;
};

extern TLessonForms* LessonForms;

}  // namespace lessons
