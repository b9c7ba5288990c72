// The description forms dialog.
#include "lessons/lesson_forms.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "framework/core/dialogs.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"
#include "lessons/event_editor.h"
#include "lessons/form_building.h"
#include "lessons/lessons_window.h"

namespace lessons {

TLessonForms* LessonForms = nullptr;

TLessonForms::TLessonForms(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("LessonForms");
    SetCaption("Edit Lesson Forms");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(380);
    SetVisible(false);

    FieldForm = MakeControl<fw::TComboBox>(this, this, "FieldForm", "", 8, 8, 404, 21);
    FieldForm->SetStyle(fw::TComboBoxStyle::csDropDownList);
    FieldForm->OnChange = [this](fw::TObject*) { FieldFormChange(); };
    gdGrid1 = MakeControl<grid::TgdGrid>(this, this, "gdGrid1", "", 8, 36, 404, 262);
    gdGrid1->SetStoreData(false);
    gdGrid1->SetRowBarOn(false);
    gdGrid1->SetCols(1);
    gdGrid1->SetRows(1);
    if (grid::TgdCol* col = gdGrid1->GetCol(1)) col->SetWidth(380);
    gdGrid1->OnCellLoaded = [this](fw::TObject*, int32_t, int32_t row, grid::TgdVariant& v) {
        v = grid::TgdVariant(gdGrid1CellLoaded(row));
    };
    gdGrid1->OnCellEdit = [this](fw::TObject*, int32_t, int32_t row, bool) {
        gdGrid1CellEdit(row, grid::EditedCellText(*gdGrid1));
    };

    Button1 = MakeControl<fw::TButton>(this, this, "Button1", "Create A New Form", 8, 306, 130, 27);
    Button1->OnClick = [this](fw::TObject*) { Button1Click(); };
    Button2 = MakeControl<fw::TButton>(this, this, "Button2", "Delete Current Form", 144, 306, 130, 27);
    Button2->OnClick = [this](fw::TObject*) { Button2Click(); };
    OkButton = MakeControl<fw::TButton>(this, this, "OkButton", "&OK", 242, 344, 80, 27);
    OkButton->OnClick = [this](fw::TObject*) { OkButtonClick(); };
    CancelButton = MakeControl<fw::TButton>(this, this, "CancelButton", "&Cancel", 332, 344, 80, 27);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](fw::TObject*) { CancelButtonClick(); };
    OnCloseQuery = [this](fw::TObject*, bool& canClose) { FormCloseQuery(canClose); };
}

TLessonForms::~TLessonForms() {
    if (LessonForms == this) LessonForms = nullptr;
}

void TLessonForms::BackupForms() {
    closedByButton_ = false;
    backup_ = PlannerForms();
    backupIndexes_.clear();
    if (Lessons)
        for (const EventData& e : Lessons->Planner().Events) backupIndexes_.push_back(e.formIndex);
}

void TLessonForms::RestoreForms() {
    PlannerForms() = backup_;
    if (!Lessons) return;
    auto& events = Lessons->Planner().Events;
    for (size_t i = 0; i < events.size() && i < backupIndexes_.size(); ++i) events[i].formIndex = backupIndexes_[i];
}

void TLessonForms::FillFormList() {
    FieldForm->Items().Clear();
    for (const FieldData& f : PlannerForms()) FieldForm->Items().Add(f.name);
}

// The grid shows the captions of one form at a time, the one chosen in FieldForm: another form
// (or the list filled again) is another record under an edit still open in the grid, which
// ends first (what was typed is in its own form already, stored as it was typed).
void TLessonForms::ResizeGrid() {
    grid::ChangeShownRecord({gdGrid1}, [this] {
        const int selected = FieldForm->ItemIndex();
        const auto& forms = PlannerForms();
        gdGrid1->SetRows(1);
        if (selected >= 0 && selected < static_cast<int>(forms.size()))
            gdGrid1->SetRows(static_cast<int32_t>(forms[size_t(selected)].captions.size()) + 1);
    });
}

void TLessonForms::ShowForms() {
    FillFormList();
    FieldForm->SetItemIndex(PlannerForms().size() >= 2 ? 1 : 0);
    if (grid::TgdCol* col = gdGrid1->GetCol(1)) col->SetHeading("Enter Description Name");
    ResizeGrid();
}

void TLessonForms::FieldFormChange() { ResizeGrid(); }

std::string TLessonForms::gdGrid1CellLoaded(int row) const {
    const int selected = FieldForm->ItemIndex();
    const auto& forms = PlannerForms();
    if (selected < 0 || selected >= static_cast<int>(forms.size())) return {};
    const auto& captions = forms[size_t(selected)].captions;
    return row >= 1 && row <= static_cast<int>(captions.size()) ? captions[size_t(row - 1)] : std::string();
}

void TLessonForms::gdGrid1CellEdit(int row, const std::string& value) {
    const int selected = FieldForm->ItemIndex();
    auto& forms = PlannerForms();
    if (selected < 0 || selected >= static_cast<int>(forms.size()) || row < 1) return;
    if (selected == 0) {
        fw::ShowMessage("You may not edit the default form.  Click the add button to create your own.");
        gdGrid1->Invalidate();
        return;
    }
    auto& captions = forms[size_t(selected)].captions;
    if (row > static_cast<int>(captions.size())) {
        captions.push_back(value);
        gdGrid1->SetRows(gdGrid1->Rows() + 1);
    } else {
        captions[size_t(row - 1)] = value;
    }
}

void TLessonForms::Button1Click() {
    auto& forms = PlannerForms();
    std::string name;
    for (;;) {
        name.clear();
        if (!fw::InputQuery("New Form", "Please enter the name of the new form:", name)) return;
        data::TrimTrailingBlanks(name);
        const bool taken = std::any_of(forms.begin(), forms.end(), [&](const FieldData& f) { return f.name == name; });
        if (!taken) break;
        fw::ShowMessage("The Name, " + name + ", is already in use by another Form.  Please use a different name.");
    }
    forms.push_back({name, {"Description"}});
    FillFormList();
    FieldForm->SetItemIndex(static_cast<int>(forms.size()) - 1);
    ResizeGrid();
}

void TLessonForms::Button2Click() {
    const int selected = FieldForm->ItemIndex();
    if (selected <= 0) {
        fw::ShowMessage("You may not delete the default form.");
        return;
    }
    if (!data::AskYesNo("Are you sure you want to delete this form?")) return;
    if (Lessons) Lessons->Planner().DeleteForm(selected);
    else PlannerForms().erase(PlannerForms().begin() + selected);
    ShowForms();
}

void TLessonForms::OkButtonClick() {
    closedByButton_ = true;
    SetModalResult(fw::mrOk);
}

void TLessonForms::CancelButtonClick() {
    closedByButton_ = true;
    RestoreForms();
    SetModalResult(fw::mrCancel);
}

void TLessonForms::FormCloseQuery(bool& canClose) {
    if (closedByButton_) {
        canClose = true;
        return;
    }
    canClose = data::AskYesNo("Are you sure you want to cancel?");
    if (canClose) RestoreForms();
}

}  // namespace lessons
