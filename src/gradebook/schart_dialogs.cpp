// The layout, chart options and reseat dialogs of the seating chart window.
#include "gradebook/schart_dialogs.h"

#include <algorithm>

#include "controls/controller.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/page_controls.h"
#include "gradebook/seat_geometry.h"

namespace gradebook {

TSChartLayout* SChartLayout = nullptr;
TSChartOptions* SChartOptions = nullptr;
TSChartReseat* SChartReseat = nullptr;

namespace {

void OkCancel(fw::TForm* form, fw::TButton*& ok, fw::TButton*& cancel, int x, int y) {
    ok = Place<fw::TButton>(form, form, "OkButton", "&OK", x, y, 80, 25);
    ok->SetModalResult(fw::mrOk);
    ok->SetDefault(true);
    cancel = Place<fw::TButton>(form, form, "CancelButton", "&Cancel", x + 96, y, 80, 25);
    cancel->SetModalResult(fw::mrCancel);
    cancel->SetCancel(true);
}

fw::TComboBox* PlaceList(fw::TForm* form, fw::TWinControl* parent, const std::string& name, int x, int y) {
    fw::TComboBox* list = Place<fw::TComboBox>(form, parent, name, "", x, y, 70, 21);
    list->SetStyle(fw::TComboBoxStyle::csDropDownList);
    return list;
}

}  // namespace

// ---- layout ----

TSChartLayout::TSChartLayout(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SChartLayout");
    SetCaption("Seating Chart Layout");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(380);
    SetClientHeight(230);
    SetVisible(false);
    UiController1 = new controls::TUiController(this);
    UiController1->SetName("UiController1");
    GroupBox1 = Place<fw::TGroupBox>(this, this, "GroupBox1", " Set Layout Options:", 10, 8, 360, 80);
    Label1 = Place<fw::TLabel>(this, GroupBox1, "Label1", "Number of Rows:", 12, 22, 200, 16);
    NumRows = PlaceList(this, GroupBox1, "NumRows", 270, 18);
    Label2 = Place<fw::TLabel>(this, GroupBox1, "Label2", "Number of Seats In Each Row:", 12, 50, 200, 16);
    NumSeatsRow = PlaceList(this, GroupBox1, "NumSeatsRow", 270, 46);
    GroupBox2 = Place<fw::TGroupBox>(this, this, "GroupBox2",
                                     " Students Per Seat (useful when you have lab,groups,etc) ", 10, 96, 360, 54);
    Label3 = Place<fw::TLabel>(this, GroupBox2, "Label3", "Number of Students Per Seat:", 12, 24, 200, 16);
    NumPerSeat = PlaceList(this, GroupBox2, "NumPerSeat", 270, 20);
    // The labels stand on the group boxes' own background.
    for (fw::TLabel* label : {Label1, Label2, Label3}) label->SetTransparent(true);
    Button1 = Place<fw::TButton>(this, this, "Button1", "Restore to Defaults", 10, 160, 140, 25);
    OkCancel(this, OkButton, CancelButton, 194, 196);
    NumSeatsRow->OnChange = [this](fw::TObject*) { SeatsPerRowChanged(); };
    NumRows->OnChange = [this](fw::TObject*) { RowsChanged(); };
    NumPerSeat->OnChange = [this](fw::TObject*) { PerSeatChanged(); };
    Button1->OnClick = [this](fw::TObject*) { LayoutDefaults(); };
}

void TSChartLayout::FillList(fw::TComboBox& list) {
    list.Items().Clear();
    for (int n = 1; n <= std::max(students_, 1); ++n) list.Items().Add(fw::IntToStr(n));
}

void TSChartLayout::Prepare(int students) {
    students_ = std::max(students, 0);
    FillList(*NumRows);
    FillList(*NumSeatsRow);
    FillList(*NumPerSeat);
    LayoutDefaults();
}

void TSChartLayout::ShowValue(fw::TComboBox& list, int v) {
    list.SetItemIndex(std::clamp(v, 1, std::max(students_, 1)) - 1);
}

int TSChartLayout::Rows() const { return NumRows->ItemIndex() + 1; }
int TSChartLayout::SeatsPerRow() const { return NumSeatsRow->ItemIndex() + 1; }
int TSChartLayout::PerSeat() const { return perSeat_; }

void TSChartLayout::LayoutDefaults() {
    const TSeatSize size = FindSeatSize(students_, 1, false, fw::Screen->Width(), fw::Screen->Height());
    perSeat_ = 1;
    ShowValue(*NumPerSeat, 1);
    ShowValue(*NumRows, size.Rows);
    ShowValue(*NumSeatsRow, size.Columns);
    SeatsPerRowChanged();
    RowsChanged();
}

void TSChartLayout::SeatsPerRowChanged() {
    const int s = SeatsPerRow();
    if (s <= 0) return;
    ShowValue(*NumSeatsRow, s);
    ShowValue(*NumRows, RowsForSeatsPerRow(students_, s, perSeat_));
}

void TSChartLayout::RowsChanged() {
    const int r = Rows();
    if (r <= 0) return;
    int s = 1;
    if (!SeatsPerRowForRows(students_, r, perSeat_, s)) {
        fw::ShowMessage("Could not fit number of specified seats in each row given the number per seat.  Change "
                        "number of seats per row first.");
        perSeat_ = 1;
        ShowValue(*NumPerSeat, 1);
        return;
    }
    ShowValue(*NumSeatsRow, s);
    ShowValue(*NumRows, r);
}

void TSChartLayout::PerSeatChanged() {
    perSeat_ = std::clamp(NumPerSeat->ItemIndex() + 1, 1, std::max(students_, 1));
    SeatsPerRowChanged();
    RowsChanged();
}

// ---- chart options ----

TSChartOptions::TSChartOptions(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SChartOptions");
    SetCaption("Chart Options");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(270);
    SetVisible(false);
    Label1 = Place<fw::TLabel>(this, this, "Label1", "Please enter the name of this seating chart:", 10, 10, 340, 16);
    CName = Place<fw::TEdit>(this, this, "CName", "", 10, 30, 340, 23);
    GroupBox1 = Place<fw::TGroupBox>(this, this, "GroupBox1", " Automatically configure this chart for teams... ", 10,
                                     64, 340, 160);
    UseTeams = Place<fw::TCheckBox>(this, GroupBox1, "UseTeams", "This seating chart is for a team project", 12, 22,
                                    316, 18);
    Label2 = Place<fw::TLabel>(this, GroupBox1, "Label2", "Select Teams to Use:", 12, 48, 200, 16);
    TeamsLB = Place<fw::TListBox>(this, GroupBox1, "TeamsLB", "", 12, 66, 316, 82);
    Label2->SetTransparent(true);
    OkCancel(this, OkButton, CancelButton, 92, 236);
    UseTeams->OnClick = [this](fw::TObject*) { UseTeamsClick(); };
}

void TSChartOptions::PrepareChartOptions(const data::gradebooktype& c, const std::string& name) {
    CName->SetText(name);
    TeamsLB->Items().Clear();
    for (const std::string& set : c.TeamSetNames) TeamsLB->Items().Add(set);
    UseTeams->SetEnabled(!c.TeamSetNames.empty());
    UseTeams->SetChecked(false);
    UseTeams->SetCaption("This seating chart is for a team project");
    TeamsLB->SetEnabled(false);
    if (preselect_) {
        preselect_ = false;
        if (UseTeams->Enabled()) UseTeams->SetChecked(true);
    }
}

void TSChartOptions::UseTeamsClick() {
    const bool on = UseTeams->Checked() && TeamsLB->Items().Count() > 0;
    TeamsLB->SetEnabled(on);
    if (on && TeamsLB->ItemIndex() < 0) TeamsLB->SetItemIndex(0);
}

void TSChartOptions::DoShow() {
    fw::TForm::DoShow();
    SetActiveControl(CName);
}

std::string TSChartOptions::ChartName() const { return CName->Text(); }

std::string TSChartOptions::ChosenTeamSet() const {
    const int i = TeamsLB->ItemIndex();
    if (!UseTeams->Enabled() || !UseTeams->Checked() || i < 0 || i >= TeamsLB->Items().Count()) return {};
    return TeamsLB->Items()[i];
}

// ---- reseat ----

TSChartReseat::TSChartReseat(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SChartReseat");
    SetCaption("Change Seating Positions");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(260);
    SetClientHeight(180);
    SetVisible(false);
    TType = Place<fw::TRadioGroup>(this, this, "TType", " Re-Seat Students: ", 10, 8, 240, 120);
    for (const char* choice : {"Manually", "Alphabetically", "GradeSheet Order", "Randomly"}) TType->Items().Add(choice);
    TType->SetItemIndex(kGradeSheetOrder);
    OkCancel(this, OkButton, CancelButton, 34, 144);
}

}  // namespace gradebook
