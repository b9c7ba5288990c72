// The "Options" page: the class-wide settings as a two-column grid with a hint line, the
// lesson planner combined with the class's own planner; and the commands tied to them: the
// questions after a new class is made, "Randomize IDs" on the student page, and renaming
// the class's planner when the class gets a new name. The rows' rules live in
// option_rows.h, the planner list and renaming in planner_link.h.
#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/grid_cells.h"
#include "gradebook/option_rows.h"
#include "gradebook/planner_link.h"
#include "gradebook/page_controls.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"

namespace gradebook {

void TStudentEditor::CreateOptionsPage(fw::TWinControl* page) {
    Place<fw::TLabel>(this, page, "Label20", "Edit Class Name and Set Other Options Here:", 8, 6, 400, 14);
    OAllGrid = Place<grid::TgdGrid>(this, page, "OAllGrid", "", 8, 24, 500, 190);
    fw::TLabel* note = Place<fw::TLabel>(this, page, "Label21",
                                         std::string("Note: If you do not want to post your gradebook online then set ") +
                                             "\"Auto Post To Server\"" + " to FALSE",
                                         8, 218, 600, 14);
    note->SetWordWrap(true);
    Label23 = Place<fw::TLabel>(this, page, "Label23", "", 8, 236, 600, 14);
    Label23->SetVisible(false);
    fw::TLabel* combine = Place<fw::TLabel>(
        this, page, "Label22",
        "Combine another Lesson Plan with this Class' Planner: (data will be combined when posting to Internet)", 8, 262,
        600, 14);
    combine->SetWordWrap(true);
    LessonFilesList = Place<fw::TComboBox>(this, page, "LessonFilesList", "", 8, 280, 300, 21);
    LessonFilesList->SetStyle(fw::TComboBoxStyle::csDropDownList);
    fw::TLabel* help = Place<fw::TLabel>(
        this, page, "Label24",
        "If you want to add data from another lesson planner to this class, select the global lesson planner above.  "
        "The data from the global lesson file will be added to your class lesson planner each time you edit your "
        "gradebook.",
        8, 308, 600, 42);
    help->SetWordWrap(true);

    grid::TgdGrid& o = *OAllGrid;
    SetUpPageGrid(o);
    o.SetHeadingOn(false);
    o.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (!Class() || r < 1 || r > static_cast<int>(optionRows_.size())) return;
        const std::string& label = optionRows_[static_cast<size_t>(r - 1)];
        v = grid::TgdVariant(c == 1 ? label : OptionRowValue(*Class(), label));
    };
    o.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { OAllGridCellEdit(c, r); };
    o.OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t, int32_t r) {
        pageComboItems_.clear();
        if (!combo || r < 1 || r > static_cast<int>(optionRows_.size())) return;
        const TOptionDropDown list = OptionDropDown(optionRows_[size_t(r - 1)]);
        pageComboItems_ = list.Items;
        combo->SetCols(1);
        combo->SetRows(static_cast<int32_t>(pageComboItems_.size()));
        combo->SetDropDownRows(list.VisibleRows);
    };
    o.OnComboCellLoaded = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= static_cast<int>(pageComboItems_.size()))
            v = grid::TgdVariant(pageComboItems_[size_t(row - 1)]);
    };
    o.OnClickCell = [this](fw::TObject*, int32_t, int32_t, int32_t, int32_t r, int32_t, int32_t) { ShowOptionHint(r); };
    o.OnRowChanged = [this](fw::TObject*, int32_t, int32_t r) { ShowOptionHint(r); };

    const auto planner = [this](fw::TObject*) {
        data::gradebooktype* c = Class();
        if (fillingPage_ || !c) return;
        const std::string file = PlannerCombineFile(LessonFilesList->ItemIndex());
        if (file == c->LFILEN) return;
        c->LFILEN = file;
        data::MarkClassModified(*c);
    };
    LessonFilesList->OnChange = planner;
    LessonFilesList->OnClick = planner;
}

// ---- the options grid ----

void TStudentEditor::FillOptionsGrid() {
    if (!Class()) return;
    std::vector<std::string> rows = OptionRowLabels(*Class());
    if (rows == optionRows_) {
        // The same options (an option's edit refreshes the pages from within that edit): an
        // edit in progress goes on.
        LayOutOptionsGrid();
        return;
    }
    // A row that came or went (daily points, a second term) puts another option under the
    // current cell: the edit still open there ends first with the option it was typed for.
    grid::ChangeShownRecord({OAllGrid}, [&] {
        optionRows_ = std::move(rows);
        LayOutOptionsGrid();
    });
}

void TStudentEditor::LayOutOptionsGrid() {
    grid::TgdGrid& o = *OAllGrid;
    o.CloseDropDown();
    o.ResetCellProperties(grid::AllPropertyKinds);
    o.SetFixedColCount(0);
    o.SetCols(2);
    o.SetRows(static_cast<int32_t>(optionRows_.size()));
    o.SetFixedColCount(1);
    o.GetCol(1)->SetReadOnly(true);
    o.GetCol(1)->SetWidth(150);
    o.GetCol(2)->SetWidth(260);
    for (size_t r = 0; r < optionRows_.size(); ++r) {
        if (OptionDropDown(optionRows_[r]).Items.empty()) continue;
        o.ChangeCell(2, static_cast<int32_t>(r) + 1, [](grid::TgdSettings& s) {
            s.ButtonType = grid::TgdButtonType::btCombo;
            s.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
        });
    }
    o.Invalidate();
}

void TStudentEditor::OAllGridCellEdit(int32_t col, int32_t row) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    if (col != 2 || row < 1 || row > static_cast<int>(optionRows_.size())) return;
    const std::string label = optionRows_[static_cast<size_t>(row - 1)];
    const bool viewTerms = c->VOVT;
    switch (ApplyOptionEdit(*c, label, EditedCellText(*OAllGrid))) {
        case TOptionEffect::oeCaption:
            UpdateCaption();
            break;
        case TOptionEffect::oeRefresh:
            // The term columns come and go with "View Terms": the sheet fits its columns again.
            if (viewTerms != c->VOVT) lastFittedColCount_ = -1;
            RefreshPages();
            break;
        case TOptionEffect::oeNone:
            break;
    }
}

void TStudentEditor::ShowOptionHint(int row) {
    const std::string hint =
        row >= 1 && row <= static_cast<int>(optionRows_.size()) ? OptionHint(optionRows_[size_t(row - 1)]) : "";
    Label23->SetCaption(hint);
    Label23->SetVisible(!hint.empty());
}

void TStudentEditor::GoToOptionCell(const std::string& label) {
    NBControl->SetPageIndex(kPageOptions);
    FillOptionsGrid();
    const int row = OptionRowOf(optionRows_, label);
    if (row < 1) return;
    OAllGrid->SetCurrentDataCol(2);
    OAllGrid->SetCurrentDataRow(row);
    if (!Visible()) return;
    if (OAllGrid->CanFocus()) OAllGrid->SetFocus();
    OAllGrid->StartEditing(0, true);
}

void TStudentEditor::ShowAttendanceMaxOption() {
    if (!Visible() || !OAllGrid->Visible()) return;
    GoToOptionCell("Attend Max Pts A Day");
    fw::ShowMessage("You can set the maximum number of points per day here.  When you are done, return to the "
                    "attendance setup and set points for each attendance item.");
}

// ---- a new class ----

void TStudentEditor::RunNewClassQuestions() {
    if (!data::SetupFile || data::IndexEntryCount(data::GbooksIndex) == 0) return;
    if (data::AskYesNo("Would you like to import data from your other gradebooks?")) CopyAmongClick(CopyAmong);
    if (data::AskYesNo("Would you like to use attendance, class participation, or other daily activity to be part of "
                       "a student's grades?")) {
        NewClassMark = true;
        try {
            // Ticking the attendance page's points box runs its click handler.
            if (auto* points = dynamic_cast<fw::TCheckBox*>(FindComponent("AddPts"))) points->SetChecked(true);
        } catch (...) {
            NewClassMark = false;
            throw;
        }
        NewClassMark = false;
    }
    fw::ShowMessage("Please set the name of this new class.");
    GoToOptionCell("Class Name");
}

// ---- planners ----

void TStudentEditor::FillPlannerCombineList() {
    fillingPage_ = true;
    LessonFilesList->Items().Clear();
    for (const std::string& item : PlannerCombineItems()) LessonFilesList->Items().Add(item);
    LessonFilesList->SetItemIndex(Class() ? PlannerCombineItemOf(Class()->LFILEN) : 0);
    fillingPage_ = false;
}

void TStudentEditor::RenamePlannerClass(const std::string& oldName, const std::string& newName) {
    TGradebookPorts& ports = GradebookPorts();
    // An open planner saves and closes first, so its file is not written over afterwards.
    if (ports.PlannerVisible && ports.PlannerVisible() && ports.ClosePlanner) ports.ClosePlanner();
    RenamePlannerFile(oldName, newName);
}

}  // namespace gradebook
