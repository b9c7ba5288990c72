#pragma once
// The team windows of the gradebook: `TTeamMgm` ("Team Management") lists the class's team
// sets, shows and edits each student's team in the chosen set, makes new sets at random and
// deletes sets; `TNewTeam` ("Set Team Members") asks the team size of a new set. Both work on
// the open class while they are shown modally; the rules are in team_rules.h.
#include <string>

#include "data/class_object.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TComboBox;
class TLabel;
class TRadioGroup;
}  // namespace fw
namespace grid {
class TgdGrid;
class TgdVariant;
}  // namespace grid

namespace gradebook {

class TNewTeam : public fw::TForm {
public:
    explicit TNewTeam(fw::TComponent* owner);
    std::string ClassName() const override { return "TNewTeam"; }
    // The chosen team size, 2 to 20.
    int TeamSize() const;

    fw::TLabel* Label1 = nullptr;
    fw::TComboBox* NumStuds = nullptr;
    fw::TRadioGroup* CreateMethod = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

class TTeamMgm : public fw::TForm {
public:
    explicit TTeamMgm(fw::TComponent* owner);
    std::string ClassName() const override { return "TTeamMgm"; }

    // Binds the class and fills the window; the caller shows it modally.
    void OpenTeamManagement(data::gradebooktype& c);
    void ShowTeamSets();
    void Button1Click(fw::TObject* Sender);  // "Create New Teams"
    void Button2Click(fw::TObject* Sender);  // "Delete Current Team"

    fw::TComboBox* TeamList = nullptr;
    grid::TgdGrid* TeamGrid = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    fw::TButton* OkButton = nullptr;

private:
    void TeamGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    // Takes a typed team number; false when it was not taken.
    bool TeamGridCellEdit(int32_t col, int32_t row);
    std::string SelectedTeamSet() const;
    void FillTeamSets();

    data::gradebooktype* class_ = nullptr;
    // The set the grid shows and its student field (-1 none).
    std::string shownTeamSet_;
    int teamField_ = -1;
    bool refilling_ = false;
};

// The windows created at start-up (nullptr until then).
extern TTeamMgm* TeamMgm;

}  // namespace gradebook
