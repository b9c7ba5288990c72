// The seating chart window: creation, the charts of the class, layouts and seat codes.
#include "gradebook/schart_form.h"

#include <algorithm>
#include <functional>

#include "data/common_helpers.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/page_controls.h"
#include "gradebook/schart_dialogs.h"

namespace gradebook {

TSChartForm* SChartForm = nullptr;

namespace {

fw::TMenuItem* AddItem(fw::TComponent* owner, fw::TMenuItem* parent, const std::string& caption,
                       std::function<void()> action = nullptr) {
    auto* item = new fw::TMenuItem(owner);
    item->SetCaption(caption);
    if (action) item->OnClick = [action](fw::TObject*) { action(); };
    parent->Add(item);
    return item;
}

}  // namespace

TSChartForm::TSChartForm(fw::TComponent* owner) : fw::TForm(owner) {
    fw::TForm::SetName("SChartForm");
    SetCaption("Seating Chart");
    // The gradebook places the window over itself before showing it.
    SetPosition(fw::TPosition::poDesigned);
    SetBounds(0, 0, 760, 560);
    SetVisible(false);
    for (fw::TFont* f : {&numberFont_, &nameFont_, &titleFont_}) {
        f->SetName("Times New Roman");
        f->SetSize(8);
        f->SetColor(fw::clBlack);
    }
    titleFont_.SetSize(10);
    titleFont_.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});

    Panel1 = Place<fw::TPanel>(this, this, "Panel1", "", 0, 0, 760, kChartPanelHeight);
    Panel1->SetAlign(fw::TAlign::alTop);
    Panel1->SetBevelOuter(fw::TPanelBevel::bvNone);
    SChartLB = Place<fw::TComboBox>(this, Panel1, "SChartLB", "", 6, 5, 260, 21);
    SChartLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    Okbut = Place<fw::TButton>(this, Panel1, "Okbut", "&Ok", 274, 3, 70, 25);
    Stopbut = Place<fw::TButton>(this, Panel1, "Stopbut", "&Stop", 350, 3, 70, 25);
    SetNameLabel = Place<fw::TLabel>(this, Panel1, "SetName", "", 8, 31, 700, 16);
    Okbut->SetVisible(false);
    Stopbut->SetVisible(false);
    SetNameLabel->SetVisible(false);
    ScrollBox1 = Place<fw::TScrollBox>(this, this, "ScrollBox1", "", 0, kChartPanelHeight, 760, 500);
    ScrollBox1->SetAlign(fw::TAlign::alClient);
    PaintBox1 = Place<fw::TPaintBox>(this, ScrollBox1, "PaintBox1", "", 0, 0, 1024, 768);
    // The room shows in its own colour, also where the seats leave the scroll box empty.
    ScrollBox1->SetColor(SurfaceColor());
    PaintBox1->SetColor(SurfaceColor());
    PaintBox1->SetTransparent(false);
    canvas_ = &PaintBox1->Canvas();

    CreateMenus();

    // While the printer has the drawing target, a screen paint shows the title alone.
    PaintBox1->OnPaint = [this](fw::TObject*) {
        if (printing_) DrawTitle(PaintBox1->Canvas());
        else PaintChart();
    };
    PaintBox1->OnMouseDown = [this](fw::TObject*, fw::TMouseButton b, fw::TShiftState s, int x, int y) {
        PaintBox1MouseDown(b, s, x, y);
    };
    PaintBox1->OnMouseMove = [this](fw::TObject*, fw::TShiftState s, int x, int y) { PaintBox1MouseMove(s, x, y); };
    PaintBox1->OnMouseUp = [this](fw::TObject*, fw::TMouseButton b, fw::TShiftState s, int x, int y) {
        PaintBox1MouseUp(b, s, x, y);
    };
    SChartLB->OnChange = [this](fw::TObject*) { ChartListChange(); };
    Okbut->OnClick = [this](fw::TObject*) { OkbutClick(); };
    Stopbut->OnClick = [this](fw::TObject*) { StopbutClick(); };
    auto keyUp = [this](fw::TObject*, uint16_t& key, fw::TShiftState) { KeyUpHandler(key); };
    OnKeyUp = keyUp;
    SChartLB->OnKeyUp = keyUp;
    Okbut->OnKeyUp = keyUp;
    Stopbut->OnKeyUp = keyUp;
}

void TSChartForm::CreateMenus() {
    MainMenu1 = new fw::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    fw::TMenuItem* root = MainMenu1->Items();
    fw::TMenuItem* file = AddItem(this, root, "&File");
    NewChart1 = AddItem(this, file, "New Chart", [this] { NewChart1Click(); });
    DeleteChart1 = AddItem(this, file, "Delete Current Chart", [this] { DeleteChart1Click(); });
    RenameChart1 = AddItem(this, file, "Rename Current Chart", [this] { RenameChart1Click(); });
    AddItem(this, file, "-");
    Print1 = AddItem(this, file, "Print", [this] { Print1Click(); });
    AddItem(this, file, "-");
    Exit1 = AddItem(this, file, "E&xit", [this] { Close(); });
    fw::TMenuItem* edit = AddItem(this, root, "&Edit");
    InsertSeat1 = AddItem(this, edit, "Insert Seat", [this] { InsertSeat1Click(); });
    DeleteDesk1 = AddItem(this, edit, "Delete Desk", [this] { DeleteDesk1Click(); });
    fw::TMenuItem* layout = AddItem(this, root, "&Layout");
    NewLayout1 = AddItem(this, layout, "New Layout for Current Chart", [this] { NewLayout1Click(); });
    TeamLayout1 = AddItem(this, layout, "Automatically Layout a Chart for a Team", [this] { TeamLayout1Click(); });
    AddItem(this, layout, "-");
    ExamCodes1 = AddItem(this, layout, "Recalculate and Show Random Exam Code Based on Current Seating Chart",
                         [this] { ExamCodes1Click(); });
    PrintOrder1 = AddItem(this, layout, "Recalculate and Show Order for Printing", [this] { PrintOrder1Click(); });
    fw::TMenuItem* students = AddItem(this, root, "Students");
    ReseatAll1 = AddItem(this, students, "Change Seating Positions for All Students", [this] { ReseatAll1Click(); });
    ChangeStudent1 = AddItem(this, students, "Change Student on Current Seat", [this] { ChangeStudent1Click(); });
    SetMenu(MainMenu1);

    BlankMenu = new fw::TMainMenu(this);
    BlankMenu->SetName("BlankMenu");

    SeatPopup = new fw::TPopupMenu(this);
    SeatPopup->SetName("SeatPopup");
    EditStudent2 = AddItem(this, SeatPopup->Items(), "Edit Student", [this] { EditStudent2Click(); });
    ChangeStudent2 = AddItem(this, SeatPopup->Items(), "Change Student", [this] { ChangeStudent2Click(); });
    AddItem(this, SeatPopup->Items(), "-");
    DeleteSeat2 = AddItem(this, SeatPopup->Items(), "Delete Seat", [this] { DeleteDesk1Click(); });
    InsertSeat2 = AddItem(this, SeatPopup->Items(), "Insert Seat", [this] { InsertSeatAt(rightClick_); });
    NoSeatPopup = new fw::TPopupMenu(this);
    NoSeatPopup->SetName("NoSeatPopup");
    InsertSeat3 = AddItem(this, NoSeatPopup->Items(), "Insert Seat", [this] { InsertSeatAt(rightClick_); });
    SetPopupMenu(NoSeatPopup);
}

// ---- binding ----

void TSChartForm::BindClass(data::gradebooktype& c) {
    class_ = &c;
    openChart_ = 0;
    seats_.clear();
    perSeat_ = 1;
    group_.clear();
    SelectSeat(kNoSeat);
    HideCodes();
    EndManualMode(false);
    returnedStudent_ = -1;
    dragging_ = banding_ = resizing_ = bandShown_ = false;
}

int TSChartForm::RunForClass(data::gradebooktype& c, const fw::TRect& bounds) {
    // The window takes the gradebook's place: its controls grow with the screen font first,
    // so that place is not grown again when it shows.
    ScaleToScreenFont();
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    BindClass(c);
    if (!c.SeatingCharts.empty()) {
        OpenChart(1);
    } else {
        SChartOptions->PrepareChartOptions(c, "");
        if (SChartOptions->ShowModal() != fw::mrOk) return -1;
        AddChart(SChartOptions->ChartName());
        DefaultLayout();
        openChart_ = static_cast<int>(c.SeatingCharts.size());
        FillChartList();
    }
    ShowModal();
    return returnedStudent_;
}

void TSChartForm::DoClose(fw::TCloseAction& action) {
    fw::TForm::DoClose(action);
    PaintBox1->SetCursor(fw::crDefault);
    if (PaintBox1->MouseCapture()) PaintBox1->SetMouseCapture(false);
    dragging_ = banding_ = resizing_ = bandShown_ = false;
    if (manualMode_ != 0) EndManualMode(false);
    if (class_) SaveWorkingChart();
}

// ---- charts ----

std::string TSChartForm::ChartName(int n) const {
    if (!class_ || n < 1 || n > static_cast<int>(class_->SeatingCharts.size())) return {};
    return class_->SeatingCharts[size_t(n - 1)].ChartName;
}

void TSChartForm::FillChartList() {
    SChartLB->Items().Clear();
    if (!class_) return;
    for (const data::SChartType& chart : class_->SeatingCharts) SChartLB->Items().Add(chart.ChartName);
    SChartLB->SetItemIndex(openChart_ - 1);
}

void TSChartForm::OpenChart(int n) {
    if (!class_ || n < 1 || n > static_cast<int>(class_->SeatingCharts.size())) return;
    HideCodes();
    EndManualMode(false);
    openChart_ = n;
    const data::SChartType& chart = class_->SeatingCharts[size_t(n - 1)];
    perSeat_ = std::max(chart.StudentsPerSeat, 1);
    seats_ = chart.ChartSeats;
    RepairSeats(seats_, perSeat_, data::StudentCount(*class_));
    group_.clear();
    SelectSeat(kNoSeat);
    FillChartList();
    Redraw();
}

void TSChartForm::SaveWorkingChart() {
    if (!class_) return;
    data::MarkClassModified(*class_);
    if (openChart_ < 1 || openChart_ > static_cast<int>(class_->SeatingCharts.size())) return;
    data::SChartType& chart = class_->SeatingCharts[size_t(openChart_ - 1)];
    chart.StudentsPerSeat = perSeat_;
    chart.ChartSeats = seats_;
    for (data::Seats& s : chart.ChartSeats) s.SeatSlots.resize(size_t(perSeat_), 0);
}

void TSChartForm::AddChart(const std::string& name) {
    if (!class_) return;
    data::MarkClassModified(*class_);
    data::SChartType chart;
    chart.ChartName = name;
    chart.StudentsPerSeat = 1;
    class_->SeatingCharts.push_back(std::move(chart));
    class_->NUMSCHA = static_cast<int32_t>(class_->SeatingCharts.size());
}

void TSChartForm::RemoveChart(int n) {
    if (!class_ || n < 1 || n > static_cast<int>(class_->SeatingCharts.size())) return;
    data::MarkClassModified(*class_);
    class_->SeatingCharts.erase(class_->SeatingCharts.begin() + (n - 1));
    class_->NUMSCHA = static_cast<int32_t>(class_->SeatingCharts.size());
}

void TSChartForm::ChartListChange() {
    if (manualMode_ != 0) return;
    const int n = SChartLB->ItemIndex() + 1;
    if (n < 1) return;
    SaveWorkingChart();
    OpenChart(n);
}

// ---- layouts ----

void TSChartForm::DefaultLayout() {
    if (!class_) return;
    HideCodes();
    EndManualMode(false);
    perSeat_ = 1;
    const int n = data::StudentCount(*class_);
    seats_ = SeatsForStudents(n, 1);
    const TSeatSize size = FindSeatSize(n, 1, false, fw::Screen->Width(), fw::Screen->Height());
    PlaceSeats(seats_, size.Width, size.Width, size.Columns);
    SelectSeat(kNoSeat);
    group_.clear();
    Redraw();
}

void TSChartForm::NewLayout1Click() {
    if (!class_) return;
    const int n = data::StudentCount(*class_);
    SChartLayout->Prepare(n);
    if (SChartLayout->ShowModal() != fw::mrOk) return;
    const int perRow = SChartLayout->SeatsPerRow();
    const int p = SChartLayout->PerSeat();
    HideCodes();
    EndManualMode(false);
    perSeat_ = p;
    seats_ = SeatsForStudents(n, p);
    const TSeatSize size = FindSeatSize(n, p, true, fw::Screen->Width(), fw::Screen->Height());
    PlaceSeats(seats_, size.Width, size.Height, perRow);
    SelectSeat(kNoSeat);
    group_.clear();
    Redraw();
}

void TSChartForm::LayoutForTeamSet(const std::string& teamSet) {
    if (!class_) return;
    HideCodes();
    EndManualMode(false);
    const data::gradebooktype& c = *class_;
    const int n = data::StudentCount(c);
    perSeat_ = std::max(data::LargestTeamSize(c, teamSet), 1);
    seats_ = SeatsForTeams(data::MaxFieldNumber(c, teamSet), perSeat_, n,
                           [&](int student) { return data::StudentFieldNumber(c, teamSet, student); });
    const TSeatSize size = FindSeatSize(n, perSeat_, false, fw::Screen->Width(), fw::Screen->Height());
    PlaceSeats(seats_, size.Width, size.Width, size.Columns);
    SelectSeat(kNoSeat);
    group_.clear();
    Redraw();
}

// ---- chart commands ----

void TSChartForm::NewChart1Click() {
    if (!class_) return;
    SaveWorkingChart();
    SChartOptions->PrepareChartOptions(*class_, "");
    if (SChartOptions->ShowModal() != fw::mrOk) return;
    AddChart(SChartOptions->ChartName());
    DefaultLayout();
    openChart_ = static_cast<int>(class_->SeatingCharts.size());
    FillChartList();
    Redraw();
    data::SChartType& chart = class_->SeatingCharts.back();
    chart.TeamChart = false;
    const std::string teamSet = SChartOptions->ChosenTeamSet();
    if (!class_->TeamSetNames.empty() && !teamSet.empty()) {
        chart.TeamChart = true;
        LayoutForTeamSet(teamSet);
    } else {
        NewLayout1Click();
    }
}

void TSChartForm::DeleteChart1Click() {
    if (!class_ || openChart_ < 1) return;
    if (!data::AskYesNo("Are you sure you want to delete " + ChartName(openChart_) + "?")) return;
    RemoveChart(openChart_);
    openChart_ = 0;
    seats_.clear();
    if (class_->SeatingCharts.empty()) {
        Close();
        return;
    }
    OpenChart(1);
}

void TSChartForm::RenameChart1Click() {
    if (!class_ || openChart_ < 1) return;
    SChartOptions->PrepareChartOptions(*class_, ChartName(openChart_));
    SChartOptions->UseTeams->SetCaption("Re-do currently layout for a team project");
    if (SChartOptions->ShowModal() != fw::mrOk) return;
    const std::string name = SChartOptions->ChartName();
    data::SChartType& chart = class_->SeatingCharts[size_t(openChart_ - 1)];
    if (name != chart.ChartName) {
        chart.ChartName = name;
        data::MarkClassModified(*class_);
        FillChartList();
    }
    const std::string teamSet = SChartOptions->ChosenTeamSet();
    if (!class_->TeamSetNames.empty() && !teamSet.empty()) {
        chart.TeamChart = true;
        LayoutForTeamSet(teamSet);
    }
    Redraw();
}

void TSChartForm::TeamLayout1Click() {
    if (!class_) return;
    if (class_->TeamSetNames.empty()) {
        fw::ShowMessage("Your class does not currently have any teams.");
        return;
    }
    SChartOptions->PreselectTeams();
    RenameChart1Click();
}

// ---- seat codes ----

void TSChartForm::ExamCodes1Click() {
    if (!class_) return;
    SaveWorkingChart();
    codes_.assign(seats_.size(), 0);
    int highest = 1;
    data::ComputeSeatExamVersions(*class_, openChart_, codes_, highest);
    codesShown_ = true;
    Redraw();
}

void TSChartForm::PrintOrder1Click() {
    if (!class_) return;
    SaveWorkingChart();
    codes_.assign(seats_.size(), 0);
    size_t slots = 0;
    for (const data::Seats& s : seats_) slots += s.SeatSlots.size();
    studentOrder_.assign(slots, 0);
    data::ComputeSeatPrintOrder(*class_, openChart_, codes_, studentOrder_);
    codesShown_ = true;
    Redraw();
}

}  // namespace gradebook
