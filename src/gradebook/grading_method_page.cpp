// The "Grading Method" page: the list of grade scales, the grid of the chosen scale's grade
// steps with the number of students that got each grade, the buttons that add and delete
// scales and steps, the curve of an assignment and the GPA switch. The rules live in
// grading_method_edits.h; this file places the controls and hands their events over.
#include "data/class_object.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/grid_cells.h"
#include "gradebook/page_controls.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"

namespace gradebook {

void TStudentEditor::CreateGradingMethodPage(fw::TWinControl* page) {
    Place<fw::TLabel>(this, page, "Label11", "Grade Method", 8, 4, 200, 14);
    Place<fw::TLabel>(this, page, "Label12", "Select Grading Method:", 8, 22, 150, 14);
    GSystemLB = Place<fw::TComboBox>(this, page, "GSystemLB", "", 8, 38, 200, 21);
    GSystemLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    AddNewGradingSystem = Place<fw::TButton>(this, page, "AddNewGradingSystem", "Add New Grading Method", 216, 36, 150, 25);
    DeleteGradingSystem = Place<fw::TButton>(this, page, "DeleteGradingSystem", "Delete Grading Method", 372, 36, 150, 25);
    Place<fw::TLabel>(this, page, "Label13",
                      "Except for Curves: Grading Systems are not gradebook specific and will effect other gradebooks.",
                      8, 66, 600, 14);
    Place<fw::TLabel>(this, page, "Label14", "Scores should be based on a 100 point max exam.", 8, 82, 400, 14);
    GSystemGrid = Place<grid::TgdGrid>(this, page, "GSystemGrid", "", 8, 100, 700, 170);
    AddGradingDescription = Place<fw::TButton>(this, page, "AddGradingDescription", "Add New Item", 8, 276, 120, 25);
    DeleteGradingDescription =
        Place<fw::TButton>(this, page, "DeleteGradingDescription", "Delete Grade Item", 136, 276, 120, 25);
    GPA4System = Place<fw::TCheckBox>(this, page, "GPA4System",
                                      "Create grade descriptions between descriptions automatically (if you have a 4.0 "
                                      "pt. Scale, creates 3.98 etc)",
                                      8, 306, 600, 18);
    Place<fw::TLabel>(this, page, "Label15", "For # Student Counter, Select Grade To View:", 8, 332, 280, 14);
    NumStudentsCounters = Place<fw::TComboBox>(this, page, "NumStudentsCounters", "", 8, 348, 200, 21);
    NumStudentsCounters->SetStyle(fw::TComboBoxStyle::csDropDownList);
    Place<fw::TLabel>(this, page, "Label16", "Curve Grades, Assign Letter Grades Based on:", 300, 332, 280, 14);
    CustomButton = Place<fw::TButton>(this, page, "CustomButton", "Create Custom Grade System for:", 300, 346, 260, 25);

    grid::TgdGrid& g = *GSystemGrid;
    SetUpPageGrid(g);
    g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (Class())
            v = grid::TgdVariant(
                TGradingMethodEdits(*Class()).Cell(SelectedScaleIndex(), NumStudentsCounters->ItemIndex(), c, r));
    };
    g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
        if (!Class()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        // The value going back after an undo: the scale was put back whole (PutBackScale).
        if (!GSystemGrid->CellIsEdited()) return;
        TGradingMethodEdits(*Class()).Edit(SelectedScaleIndex(), c, r, EditedCellText(*GSystemGrid));
    };
    g.OnStartCellEdit = [this](fw::TObject*, int32_t, int32_t, bool&) {
        if (Class()) TGradingMethodEdits(*Class()).KeepScaleBeforeEdit(SelectedScaleIndex(), keptScale_);
    };
    g.OnUndoCellEdit = [this](fw::TObject*, int32_t, int32_t, bool, bool&) {
        if (Class() && TGradingMethodEdits(*Class()).PutBackScale(SelectedScaleIndex(), keptScale_))
            GSystemGrid->Invalidate();
    };
    g.OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t, bool&) {
        if (c == kStepMin) GSystemGrid->Invalidate();
    };
    g.OnComboInit = [](fw::TObject*, grid::TgdComboGrid* combo, int32_t, int32_t) {
        if (!combo) return;
        combo->SetCols(1);
        combo->SetRows(3);
        combo->SetDropDownRows(3);
    };
    g.OnComboCellLoaded = [](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= 3) v = grid::TgdVariant(std::string(SpecialScoreText(row - 1)));
    };
    g.OnButtonClick = [this](fw::TObject*, int32_t c, int32_t r) {
        const int scale = SelectedScaleIndex();
        if (!Class() || c != kStepColor || scale < 0) return;
        const auto& steps = data::GlobalScales.Scales[size_t(scale)].Steps;
        if (r < 1 || r > static_cast<int>(steps.size())) return;
        fw::TColorDialogRequest request;
        request.Color = steps[size_t(r - 1)].Colour;
        if (!fw::ColorDialog(request)) return;
        data::MarkClassModified(*Class());
        TGradingMethodEdits(*Class()).SetColour(scale, r, request.Color);
        GSystemGrid->SetCellColor(kStepColor, r, request.Color);
    };

    GSystemLB->OnChange = [this](fw::TObject*) {
        if (!fillingPage_) ShowGradingMethod(false);
    };
    NumStudentsCounters->OnChange = [this](fw::TObject*) {
        if (!fillingPage_) ShowGradingMethod(false);
    };
    AddNewGradingSystem->OnClick = [this](fw::TObject*) {
        if (!Class()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        if (!TGradingMethodEdits(*Class()).NewScale()) return;
        ShowGradingMethod(true);
        GSystemLB->SetItemIndex(GSystemLB->Items().Count() - 1);
        ShowGradingMethod(false);
    };
    DeleteGradingSystem->OnClick = [this](fw::TObject*) {
        if (!Class()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        TGradingMethodEdits edits(*Class());
        edits.ConfirmDelete = [this](const std::string& what) { return ConfirmDelete(what); };
        if (SelectedScaleIndex() >= 0) edits.DeleteScale(SelectedScaleIndex());
        ShowGradingMethod(true);
    };
    AddGradingDescription->OnClick = [this](fw::TObject*) {
        if (!Class()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        if (SelectedScaleIndex() < 0) return;
        TGradingMethodEdits(*Class()).AddStep(SelectedScaleIndex());
        ShowGradingMethod(false);
        grid::TgdGrid& grid = *GSystemGrid;
        grid.ClearSelection(7);
        // The new step's description is the first cell the teacher fills (the count beside it
        // is read-only), so a grade typed at once lands there.
        if (grid.Rows() >= 1) {
            grid.SetCurrentDataCol(kStepSymbol);
            grid.SetCurrentDataRow(grid.Rows());
        }
        if (Visible() && grid.CanFocus()) grid.SetFocus();
    };
    DeleteGradingDescription->OnClick = [this](fw::TObject*) {
        if (!Class() || SelectedScaleIndex() < 0) return;
        TGradingMethodEdits edits(*Class());
        edits.ConfirmDelete = [this](const std::string& what) {
            if (!ConfirmDelete(what)) return false;
            data::MarkClassModified(*Class());
            AutoSaveIfDue();
            return true;
        };
        const int row = GSystemGrid->Rows() > 0 ? GSystemGrid->CurrentDataRow() : 0;
        if (edits.DeleteStep(SelectedScaleIndex(), row)) ShowGradingMethod(false);
    };
    CustomButton->OnClick = [this](fw::TObject*) {
        if (!Class()) return;
        const int counter = NumStudentsCounters->ItemIndex();
        const int made = TGradingMethodEdits(*Class()).Curve(SelectedScaleIndex(), counter);
        if (made < 0) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        ShowGradingMethod(true);
        fillingPage_ = true;
        GSystemLB->SetItemIndex(GSystemLB->Items().Count() - 1);
        NumStudentsCounters->SetItemIndex(counter);
        fillingPage_ = false;
        ShowGradingMethod(false);
    };
    GPA4System->OnClick = [this](fw::TObject*) {
        if (fillingPage_ || !Class()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        TGradingMethodEdits(*Class()).SetGpa(SelectedScaleIndex(), GPA4System->Checked());
    };
}

int TStudentEditor::SelectedScaleIndex() const {
    if (!Class()) return -1;
    const std::vector<int> listed = TGradingMethodEdits(*Class()).ListedScales();
    const int i = GSystemLB->ItemIndex();
    return i >= 0 && i < static_cast<int>(listed.size()) ? listed[size_t(i)] : -1;
}

// The grid shows one scale at a time, the one chosen in GSystemLB: another scale (or the same
// one laid out again) is another record under an edit still open in the grid, which ends first
// (what was typed is in its own scale already, stored as it was typed).
void TStudentEditor::ShowGradingMethod(bool relist) {
    if (!Class()) return;
    grid::ChangeShownRecord({GSystemGrid}, [&] { LayOutGradingMethod(relist); });
}

void TStudentEditor::LayOutGradingMethod(bool relist) {
    data::gradebooktype* c = Class();
    TGradingMethodEdits edits(*c);
    fillingPage_ = true;
    if (relist) {
        data::PrepareWorkingScores(*c, nullptr);
        NumStudentsCounters->Items().Clear();
        for (const std::string& item : edits.CounterItems()) NumStudentsCounters->Items().Add(item);
        NumStudentsCounters->SetItemIndex(0);
        GSystemLB->Items().Clear();
        for (const std::string& name : edits.ListedNames()) GSystemLB->Items().Add(name);
        if (GSystemLB->Items().Count() > 0) GSystemLB->SetItemIndex(0);
    }
    const int counter = NumStudentsCounters->ItemIndex();
    const std::string choice = counter >= 0 ? NumStudentsCounters->Items()[counter] : std::string();
    CustomButton->SetCaption("Customize Grades for " + fw::EscapeAccelerators(choice.substr(0, 15)));
    grid::TgdGrid& g = *GSystemGrid;
    g.CloseDropDown();
    g.ResetCellProperties(grid::AllPropertyKinds);
    const int scale = SelectedScaleIndex();
    if (scale < 0) {
        g.SetRows(0);
        g.SetCols(0);
    } else {
        const auto& steps = data::GlobalScales.Scales[size_t(scale)].Steps;
        g.SetCols(kStepColumns);
        g.SetRows(static_cast<int32_t>(steps.size()));
        for (int col = 1; col <= kStepColumns; ++col) {
            grid::TgdCol* column = g.GetCol(col);
            column->SetHeading(GradeStepHeading(col));
            column->SetReadOnly(col == kStepCount || col == kStepColor);
            column->SetButtonType(col == kStepColor     ? grid::TgdButtonType::btNormal
                                  : col == kStepSpecial ? grid::TgdButtonType::btCombo
                                                        : grid::TgdButtonType::btNone);
            if (col == kStepSpecial) column->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDownList);
        }
        for (size_t r = 0; r < steps.size(); ++r) g.SetCellColor(kStepColor, static_cast<int>(r) + 1, steps[r].Colour);
        GPA4System->SetChecked(data::GlobalScales.Scales[size_t(scale)].GPAScale);
    }
    fillingPage_ = false;
    g.Invalidate();
}

}  // namespace gradebook
