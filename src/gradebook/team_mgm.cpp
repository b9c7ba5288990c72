// The team management window and the new-team dialog.
#include "gradebook/team_mgm.h"

#include "data/common_helpers.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/grid_cells.h"
#include "gradebook/page_controls.h"
#include "gradebook/team_rules.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"

namespace gradebook {

TTeamMgm* TeamMgm = nullptr;

namespace {

constexpr int kSmallestTeam = 2, kLargestTeam = 20;

}  // namespace

// ---- new team ----

TNewTeam::TNewTeam(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("NewTeam");
    SetCaption("Set Team Members");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(170);
    Label1 = Place<fw::TLabel>(this, this, "Label1", "Max # of students per team:", 12, 16, 160, 14);
    NumStuds = Place<fw::TComboBox>(this, this, "NumStuds", "", 180, 12, 60, 21);
    NumStuds->SetStyle(fw::TComboBoxStyle::csDropDownList);
    for (int n = kSmallestTeam; n <= kLargestTeam; ++n) NumStuds->Items().Add(fw::IntToStr(n));
    NumStuds->SetItemIndex(0);
    CreateMethod = Place<fw::TRadioGroup>(this, this, "CreateMethod", " Method of Creating Teams: ", 12, 44, 276, 70);
    CreateMethod->Items().Add("Random");
    CreateMethod->SetItemIndex(0);
    OkButton = Place<fw::TButton>(this, this, "OkButton", "&OK", 60, 128, 80, 25);
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetDefault(true);
    CancelButton = Place<fw::TButton>(this, this, "CancelButton", "&Cancel", 160, 128, 80, 25);
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
}

int TNewTeam::TeamSize() const { return NumStuds->ItemIndex() + kSmallestTeam; }

// ---- team management ----

TTeamMgm::TTeamMgm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("TeamMgm");
    SetCaption("Team Management");
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(430);
    SetClientHeight(380);
    TeamList = Place<fw::TComboBox>(this, this, "TeamList", "", 12, 12, 250, 21);
    TeamList->SetStyle(fw::TComboBoxStyle::csDropDownList);
    TeamGrid = Place<grid::TgdGrid>(this, this, "TeamGrid", "", 12, 42, 406, 280);
    SetUpPageGrid(*TeamGrid);
    Button1 = Place<fw::TButton>(this, this, "Button1", "Create New Teams", 12, 336, 130, 28);
    Button2 = Place<fw::TButton>(this, this, "Button2", "Delete Current Team", 150, 336, 140, 28);
    OkButton = Place<fw::TButton>(this, this, "OkButton", "&OK", 338, 336, 80, 28);
    OkButton->SetModalResult(fw::mrOk);

    TeamGrid->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { TeamGridCellLoaded(c, r, v); };
    // A team number is taken when its edit ends, so the digits typed on the way to it are
    // never stored or refused on their own.
    TeamGrid->OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) {
        // An entry that is not taken gives the cell its stored number back.
        if (TeamGridCellEdit(c, r)) return;
        TeamGrid->UndoEdit(false, false);
        TeamGrid->HideEditor(true);
    };
    TeamList->OnChange = [this](fw::TObject*) {
        if (!refilling_) ShowTeamSets();
    };
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](fw::TObject* s) { Button2Click(s); };
}

void TTeamMgm::OpenTeamManagement(data::gradebooktype& c) {
    refilling_ = true;
    TeamList->Items().Clear();
    refilling_ = false;
    // The window's last use is over and its class may be gone: an edit it left in the grid is
    // dropped, not ended into that class or into this one.
    class_ = &c;
    shownTeamSet_.clear();
    teamField_ = -1;
    TeamGrid->RecordChanged();
    ShowTeamSets();
}

std::string TTeamMgm::SelectedTeamSet() const {
    const int i = TeamList->ItemIndex();
    return i >= 0 && i < TeamList->Items().Count() ? TeamList->Items()[i] : std::string();
}

// The grid shows the teams of one set at a time: another set (or the list filled again) is
// another record under an edit still open in the grid, which ends first with the set it was
// typed for.
void TTeamMgm::ShowTeamSets() {
    if (!class_) return;
    grid::ChangeShownRecord({TeamGrid}, [&] { FillTeamSets(); });
}

void TTeamMgm::FillTeamSets() {
    const std::string previous = SelectedTeamSet();
    refilling_ = true;
    TeamList->Items().Clear();
    int chosen = 0;
    for (size_t i = 0; i < class_->TeamSetNames.size(); ++i) {
        TeamList->Items().Add(class_->TeamSetNames[i]);
        if (class_->TeamSetNames[i] == previous) chosen = static_cast<int>(i);
    }
    const bool any = !class_->TeamSetNames.empty();
    TeamList->SetItemIndex(any ? chosen : -1);
    refilling_ = false;
    shownTeamSet_ = any ? SelectedTeamSet() : std::string();
    teamField_ = any ? data::StudentFieldIndex(*class_, shownTeamSet_) : -1;
    TeamGrid->SetVisible(any);
    TeamList->SetVisible(any);
    Button2->SetVisible(any);
    if (!any) return;
    grid::TgdGrid& g = *TeamGrid;
    g.SetFixedColCount(0);
    g.SetCols(2);
    g.SetRows(data::StudentCount(*class_));
    if (g.Rows() > 0) g.SetFixedColCount(1);
    g.GetCol(1)->SetHeading("Student");
    g.GetCol(1)->SetReadOnly(true);
    g.GetCol(1)->SetColor(fw::cl3DLight);
    g.GetCol(1)->SetWidth(220);
    g.GetCol(2)->SetHeading("Assigned Team");
    g.GetCol(2)->SetWidth(120);
    g.Invalidate();
}

void TTeamMgm::TeamGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    if (!class_ || !data::StudentAt(*class_, row)) return;
    if (col == 1) value = grid::TgdVariant(data::GetStudentField(*class_, 1, row));
    else if (col == 2 && teamField_ > 0) value = grid::TgdVariant(data::GetStudentField(*class_, teamField_, row));
}

bool TTeamMgm::TeamGridCellEdit(int32_t col, int32_t row) {
    if (!class_ || col != 2 || teamField_ < 1) return false;
    grid::TgdGrid& g = *TeamGrid;
    const std::string before = data::GetStudentField(*class_, teamField_, row);
    const TTeamEntry entry = SetTeamNumber(*class_, shownTeamSet_, row, EditedCellText(g));
    if (entry == TTeamEntry::teTooLarge) fw::ShowMessage("Sorry, valid team numbers are 1 to 999.");
    const bool taken = entry == TTeamEntry::teStored;
    if (taken && data::GetStudentField(*class_, teamField_, row) != before) data::MarkClassModified(*class_);
    g.Invalidate();
    return taken;
}

void TTeamMgm::Button1Click(fw::TObject*) {
    if (!class_) return;
    data::MarkClassModified(*class_);
    TNewTeam dialog(nullptr);
    dialog.NumStuds->SetItemIndex(0);
    dialog.CreateMethod->SetItemIndex(0);
    if (dialog.ShowModal() != fw::mrOk) return;
    CreateTeamSet(*class_, dialog.TeamSize());
    ShowTeamSets();
    refilling_ = true;
    TeamList->SetItemIndex(TeamList->Items().Count() - 1);
    refilling_ = false;
    ShowTeamSets();
}

void TTeamMgm::Button2Click(fw::TObject*) {
    if (!class_) return;
    data::MarkClassModified(*class_);
    const std::string name = SelectedTeamSet();
    if (name.empty()) return;
    if (!data::AskYesNo("Are you sure you want to delete " + name + "?")) return;
    DeleteTeamSet(*class_, name);
    refilling_ = true;
    TeamList->Items().Clear();
    refilling_ = false;
    ShowTeamSets();
}

}  // namespace gradebook
