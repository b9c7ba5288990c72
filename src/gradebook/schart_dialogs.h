#pragma once
// The small dialogs of the seating chart window: `TSChartLayout` ("Seating Chart Layout")
// asks rows, seats per row and students per seat, keeping the three linked; `TSChartOptions`
// ("Chart Options") asks a chart's name and whether to lay it out for a team set;
// `TSChartReseat` ("Change Seating Positions") asks how to reseat the students. Start-up
// windows, prepared by the seating chart window for each use.
#include <string>

#include "data/class_object.h"
#include "framework/widgets/forms.h"

namespace controls {
class TUiController;
}

namespace fw {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioGroup;
}  // namespace fw

namespace gradebook {

class TSChartLayout : public fw::TForm {
public:
    explicit TSChartLayout(fw::TComponent* owner);
    std::string ClassName() const override { return "TSChartLayout"; }

    // Readies the dialog for a class of students students: the lists hold 1 to students and
    // show the defaults.
    void Prepare(int students);
    // Rows and seats per row from the seat size that fits the class on the screen, one
    // student per seat, then the linked values worked out.
    void LayoutDefaults();
    int Rows() const;
    int SeatsPerRow() const;
    int PerSeat() const;

    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TComboBox* NumRows = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TComboBox* NumSeatsRow = nullptr;
    fw::TGroupBox* GroupBox2 = nullptr;
    fw::TLabel* Label3 = nullptr;
    fw::TComboBox* NumPerSeat = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    // The form's controller, as every form of the program that may hold the family's
    // windowed controls carries one.
    controls::TUiController* UiController1 = nullptr;

private:
    void FillList(fw::TComboBox& list);
    // Shows v (clamped to 1..students) in a list.
    void ShowValue(fw::TComboBox& list, int v);
    void SeatsPerRowChanged();
    void RowsChanged();
    void PerSeatChanged();
    int students_ = 0;
    int perSeat_ = 1;
};

class TSChartOptions : public fw::TForm {
public:
    explicit TSChartOptions(fw::TComponent* owner);
    std::string ClassName() const override { return "TSChartOptions"; }

    // The name shown, the team box enabled only for a class with team sets and unticked (or
    // ticked after PreselectTeams), the team sets listed.
    void PrepareChartOptions(const data::gradebooktype& c, const std::string& name);
    // The next PrepareChartOptions ticks the team box.
    void PreselectTeams() { preselect_ = true; }
    std::string ChartName() const;
    // The team set chosen with the box ticked; "" when none.
    std::string ChosenTeamSet() const;

    fw::TLabel* Label1 = nullptr;
    fw::TEdit* CName = nullptr;
    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TCheckBox* UseTeams = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TListBox* TeamsLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

protected:
    void DoShow() override;

private:
    void UseTeamsClick();
    bool preselect_ = false;
};

class TSChartReseat : public fw::TForm {
public:
    // The choices of TType, in order.
    enum : int { kManually = 0, kAlphabetically = 1, kGradeSheetOrder = 2, kRandomly = 3 };
    explicit TSChartReseat(fw::TComponent* owner);
    std::string ClassName() const override { return "TSChartReseat"; }

    fw::TRadioGroup* TType = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

// The windows created at start-up (nullptr until then).
extern TSChartLayout* SChartLayout;
extern TSChartOptions* SChartOptions;
extern TSChartReseat* SChartReseat;

}  // namespace gradebook
