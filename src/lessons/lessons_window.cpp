// The planner window: its controls, the layout of the full and the compact mode, the three
// uses (modal, beside a gradebook, hidden), the event editor round trips and the commands of
// its buttons. Painting and the mouse are in lessons_calendar.cpp.
#include "lessons/lessons_window.h"

#include <algorithm>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "lessons/event_editor.h"
#include "lessons/form_building.h"
#include "lessons/lessons_ports.h"

namespace lessons {

TLessons* Lessons = nullptr;

namespace {


// The designed size of the window in its full mode and the height of its compact mode.
constexpr int kFullWidth = 940, kFullHeight = 600, kCompactHeight = 420;
// Where Add Event stands in the row above the month.
constexpr int kAddEventLeft = 432;

}  // namespace

TLessons::TLessons(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("Lessons");
    SetCaption("Lesson Planner");
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(kFullWidth);
    SetClientHeight(kFullHeight);
    SetColor(kPlannerBackground);
    SetVisible(false);

    titleFont_.SetSize(14);
    titleFont_.SetStyle({fw::TFontStyle::fsBold});
    titleFont_.SetColor(fw::clBlack);
    textFont_.SetName("Times New Roman");
    textFont_.SetSize(10);
    textFont_.SetColor(fw::clBlack);
    headerFont_.SetName("Times New Roman");
    headerFont_.SetSize(10);
    headerFont_.SetColor(fw::clWhite);

    BuildControls();
    // Creation: the month shown, painting on, no class.
    SetMonthVisible(true, false);
    int d = 1, m = 1, y = 2000;
    data::TodayDMY(d, m, y);
    day_ = d;
    month_ = m;
    year_ = y;

    OnResize = [this](fw::TObject*) { FormResize(); };
    OnCloseQuery = [this](fw::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](fw::TObject*, fw::TCloseAction&) { FormClose(); };
    FormResize();
}

TLessons::~TLessons() {
    if (Lessons == this) Lessons = nullptr;
}

void TLessons::BuildControls() {
    Calendar = MakeControl<fw::TPaintBox>(this, this, "Calendar", "", 2, 2, 700, 596);
    Calendar->OnPaint = [this](fw::TObject*) { CalendarPaint(); };
    Calendar->OnMouseDown = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int x, int y) {
        CalendarMouseDown(x, y);
    };
    Calendar->OnMouseMove = [this](fw::TObject*, fw::TShiftState, int x, int y) { CalendarMouseMove(x, y); };

    ScrollBox1 = MakeControl<fw::TScrollBox>(this, this, "ScrollBox1", "", 706, 2, 232, 576);
    ScrollBox1->SetColor(fw::clWhite);
    ScrollBox1->HorzScrollBar().SetVisible(false);
    DayCalendar = MakeControl<fw::TPaintBox>(this, ScrollBox1, "DayCalendar", "", 2, 2, 224, 570);
    DayCalendar->OnPaint = [this](fw::TObject*) { DayCalendarPaint(); };
    DayCalendar->OnMouseDown = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int x, int y) {
        DayCalendarMouseDown(x, y);
    };
    DayCalendar->OnMouseMove = [this](fw::TObject*, fw::TShiftState, int x, int y) { DayCalendarMouseMove(x, y); };

    MonthLB = MakeControl<fw::TComboBox>(this, this, "MonthLB", "", 4, 6, 84, 21);
    MonthLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    MonthLB->OnChange = [this](fw::TObject*) { MonthLBChange(); };
    MonthLB->OnClick = [this](fw::TObject*) { MonthLBChange(); };
    YearLB = MakeControl<fw::TComboBox>(this, this, "YearLB", "", 92, 6, 56, 21);
    YearLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    YearLB->OnChange = [this](fw::TObject*) { MonthLBChange(); };
    YearLB->OnClick = [this](fw::TObject*) { MonthLBChange(); };

    Label1 = MakeControl<fw::TLabel>(this, this, "Label1", "Name Of Lesson Calendar:", 152, 10, 134, 16);
    Label1->SetTransparent(true);
    // Wide enough for "Planner for " and a class name of a dozen letters or so.
    LessonName = MakeControl<fw::TEdit>(this, this, "LessonName", "", 288, 6, 140, 21);
    LessonName->OnChange = [this](fw::TObject*) { planner_.LessonName = LessonName->Text(); };
    ClassNameList = MakeControl<fw::TComboBox>(this, this, "ClassName", "", 4, 32, 150, 21);
    ClassNameList->SetStyle(fw::TComboBoxStyle::csDropDownList);
    ClassNameList->SetVisible(false);

    AddEvent = MakeControl<fw::TButton>(this, this, "AddEvent", "Add Event", kAddEventLeft, 8, 80, 21);
    AddEvent->OnClick = [this](fw::TObject*) { NewEvent(); };
    PrintDay = MakeControl<fw::TButton>(this, this, "PrintDay", "Print Day", 518, 8, 80, 21);
    PrintDay->OnClick = [this](fw::TObject*) { PrintPlanner(false); };
    PrintMonth = MakeControl<fw::TButton>(this, this, "PrintMonth", "Print Month", 604, 8, 80, 21);
    PrintMonth->OnClick = [this](fw::TObject*) { PrintPlanner(true); };

    OkButton = MakeControl<fw::TButton>(this, this, "OkButton", "&OK", 0, 0, 80, 27);
    OkButton->OnClick = [this](fw::TObject*) { OkButtonClick(); };
    CancelButton = MakeControl<fw::TButton>(this, this, "CancelButton", "Import Lesson (Zentavio)", 0, 0, 150, 27);
    CancelButton->OnClick = [](fw::TObject*) {
        if (LessonPorts().ImportLesson) LessonPorts().ImportLesson();
    };
    PostToNet = MakeControl<fw::TButton>(this, this, "PostToNet", "Post To Internet", 0, 0, 125, 27);
    PostToNet->OnClick = [this](fw::TObject*) { PostToNetClick(); };

    BitBtn1 = MakeControl<fw::TButton>(this, this, "BitBtn1", "Hide Month", 0, 0, 90, 19);
    BitBtn1->OnClick = [this](fw::TObject*) {
        SetMonthVisible(false, true);
        RepaintViews();
    };
    BitBtn2 = MakeControl<fw::TButton>(this, this, "BitBtn2", "Show Month", 0, 0, 90, 19);
    BitBtn2->OnClick = [this](fw::TObject*) {
        SetMonthVisible(true, true);
        RepaintViews();
    };
    DoNotShow = MakeControl<fw::TCheckBox>(this, this, "DoNotShow", "Do Not Show at Start", 0, 0, 150, 20);
    DoNotShow->SetVisible(false);
    DoNotShow->OnClick = [this](fw::TObject*) { DoNotShowClick(); };
}

// ---- the planner ----

void TLessons::FillClassList() {
    ClassNameList->Items().Clear();
    for (const auto& item : planner_.ClassItems) ClassNameList->Items().Add(item);
    SyncClassList();
}

void TLessons::SyncClassList() { ClassNameList->SetItemIndex(planner_.ClassIndex()); }

void TLessons::ShowPlannerName() { LessonName->SetText(planner_.LessonName); }

void TLessons::SyncMonthLists() {
    MonthLB->SetItemIndex(month_ - 1);
    YearLB->SetItemIndex(YearLB->Items().IndexOf(fw::IntToStr(year_)));
}

void TLessons::NewPlanner() {
    planner_.NewPlanner();
    overlay_.clear();
    okPressed_ = false;
    monthHover_ = dayHover_ = -1;
    SetColor(kPlannerBackground);
    int d = 1, m = 1, y = 2000;
    data::TodayDMY(d, m, y);
    day_ = d;
    month_ = m;
    year_ = y;
    MonthLB->Items().Clear();
    for (const auto& name : fw::FormatSettings().LongMonthNames) MonthLB->Items().Add(name);
    YearLB->Items().Clear();
    for (int year = y - 10; year <= y + 10; ++year) YearLB->Items().Add(fw::IntToStr(year));
    SyncMonthLists();
    FillClassList();
    ShowPlannerName();
    planner_.TakeSnapshot();
    RepaintViews();
}

bool TLessons::LoadPlanner(const std::string& path, int entry, bool loadClass, bool quiet) {
    planner_.OnLoadClass = [this](const std::string& classFile) {
        auto cls = data::NewClassObject();
        data::TMemIniFile store(classFile);
        data::LoadClassFile(*cls, store);
        data::gradebooktype* raw = cls.get();
        AttachClass(raw, std::move(cls));
    };
    const bool loaded = planner_.LoadPlanner(path, entry, loadClass, quiet);
    planner_.OnLoadClass = nullptr;
    if (!loaded) {
        if (Visible()) Close();
        return false;
    }
    if (!quiet) SyncClassList();
    ShowPlannerName();
    if (!quiet) planner_.TakeSnapshot();
    RepaintViews();
    return true;
}

void TLessons::SavePlanner() {
    planner_.LessonName = LessonName->Text();
    planner_.SavePlanner();
}

void TLessons::AttachClass(data::gradebooktype* cls, std::unique_ptr<data::gradebooktype> owned) {
    ownedClass_ = std::move(owned);
    class_ = cls;
}

void TLessons::ShowForClass(data::gradebooktype& cls) {
    AttachClass(&cls, nullptr);
    NewPlanner();
    SetCaption("Lesson Planner - " + cls.CLASSNAME);
    const std::string wanted = fw::AnsiUpperCase(cls.CLASSNAME);
    int found = -1;
    std::string foundFile;
    const int count = data::IndexEntryCount(data::LessonsIndex);
    for (int k = 1; k <= count && found < 0; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::LessonsIndex, k, file, comment, name);
        const std::string resolved = fw::ResolvePathNoCase(file);
        if (file.empty() || !fw::FileExists(resolved)) continue;
        data::TMemIniFile planner(resolved);
        if (fw::AnsiUpperCase(data::ReadEscapedString(planner, "Lesson", "CNAME", "")) != wanted) continue;
        found = k;
        foundFile = resolved;
    }
    if (found > 0) {
        LoadPlanner(foundFile, found, false, false);
    } else {
        planner_.ClassNameText = cls.CLASSNAME;
        planner_.LessonName = "Planner for " + cls.CLASSNAME;
        const auto& items = planner_.ClassItems;
        const auto item = std::find(items.begin(), items.end(), cls.CLASSNAME);
        if (item != items.end()) planner_.SetClassIndex(static_cast<int>(item - items.begin()));
        SyncClassList();
        ShowPlannerName();
    }
    SetMonthVisible(false, false);
    PrintDay->SetVisible(false);
    PrintMonth->SetVisible(false);
    PostToNet->SetVisible(false);
    SetClientHeight(FontScale().Y(kCompactHeight));
    SetClientWidth(AddEvent->Left() + AddEvent->Width() + FontScale().X(30));
    FormResize();
    SetPosition(fw::TPosition::poDesigned);
    // The lower right corner of the work area, clear of the task bar, with the frame the
    // desktop draws around it; the planner may be showing already, so it is kept inside the
    // work area here as every window is when it shows.
    const fw::TRect work = fw::Screen->WorkAreaRect(), outer = OuterRect();
    SetBounds(work.Right - outer.Width() - 10, work.Bottom - outer.Height() - 10, Width(), Height());
    KeepInsideWorkArea();
    DoNotShow->SetChecked(false);
    DoNotShow->SetVisible(true);
    LoadAssignmentEvents();
    Show();
    RepaintViews();
}

void TLessons::LoadAssignmentEvents() {
    overlay_.clear();
    if (!class_) return;
    ClassNameList->SetVisible(false);
    overlay_ = AssignmentEvents(*class_);
}

bool TLessons::IsNonSchoolDay(int year, int month, int day) const {
    return lessons::IsNonSchoolDay(class_, year, month, day);
}

// ---- lessons ----

void TLessons::AfterLessonsChanged() {
    Calendar->Invalidate();
    planner_.SortDayEventsByTime();
    RefreshDayView();
}

void TLessons::NewEvent(const std::string& page) {
    if (!LessonsObj) return;
    TLessonsObj& editor = *LessonsObj;
    editor.PrepareNewEvent(month_, day_, year_);
    if (!page.empty()) editor.LoadPageIntoFirstField(page);
    if (editor.ShowModal() != kEventOk) return;
    planner_.Events.push_back(editor.GetEvent());
    AfterLessonsChanged();
}

void TLessons::EditEvent(int index) {
    if (!LessonsObj || index < 0 || index >= static_cast<int>(planner_.Events.size())) return;
    monthHover_ = dayHover_ = -1;
    TLessonsObj& editor = *LessonsObj;
    editor.LoadEvent(planner_.Events[size_t(index)]);
    const fw::TModalResult result = editor.ShowModal();
    if (result == kEventDelete) {
        DeleteEvent(index);
        return;
    }
    if (result != kEventOk) {
        RepaintViews();
        return;
    }
    planner_.Events[size_t(index)] = editor.GetEvent();
    AfterLessonsChanged();
}

void TLessons::DeleteEvent(int index) {
    if (index < 0 || index >= static_cast<int>(planner_.Events.size())) return;
    planner_.Events.erase(planner_.Events.begin() + index);
    monthHover_ = dayHover_ = -1;
    AfterLessonsChanged();
}

// ---- the calendar ----

void TLessons::ShowMonth(int month, int year) {
    month_ = month;
    year_ = year;
    day_ = 1;
    monthHover_ = dayHover_ = -1;
    SyncMonthLists();
    Calendar->Invalidate();
    planner_.SortDayEventsByTime();
    RefreshDayView();
}

void TLessons::MonthLBChange() {
    const int m = MonthLB->ItemIndex(), y = YearLB->ItemIndex();
    if (m < 0 || y < 0) return;
    const int year = fw::StrToIntDef(YearLB->Items().Strings(y), year_);
    if (m + 1 == month_ && year == year_) return;
    ShowMonth(m + 1, year);
    Calendar->Invalidate();
}

void TLessons::SetMonthVisible(bool show, bool relayout) {
    compact_ = !show;
    BitBtn1->SetVisible(show);
    BitBtn2->SetVisible(!show);
    if (show) DoNotShow->SetVisible(false);
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{MonthLB, YearLB, Label1, LessonName, Calendar})
        c->SetVisible(show);
    ClassNameList->SetVisible(false);
    const bool printing = class_ ? false : show;
    PrintDay->SetVisible(printing);
    PrintMonth->SetVisible(printing);
    PostToNet->SetVisible(printing);
    if (show) AddEvent->SetBounds(FontScale().X(kAddEventLeft), FontScale().Y(8), AddEvent->Width(), FontScale().Y(21));
    else AddEvent->SetBounds(PrintMonth->Left(), PrintMonth->Top(), AddEvent->Width(), OkButton->Height());
    if (relayout) FormResize();
}

void TLessons::FormResize() {
    if (!OkButton) return;
    const int cw = ClientWidth(), ch = ClientHeight();
    const int quarter = cw / 4;
    // The layout's measures are the design's, grown as the form was with the screen font.
    const fw::TFontScale& s = FontScale();
    if (!compact_) {
        // The row of controls above the month stays left of the day panel, which takes the
        // right quarter; never wider than the work area leaves room for.
        int rowRight = LessonName->Left() + LessonName->Width();
        for (const fw::TControl* c : {static_cast<fw::TControl*>(AddEvent), static_cast<fw::TControl*>(PrintDay),
                                      static_cast<fw::TControl*>(PrintMonth)})
            if (c->Visible()) rowRight = std::max(rowRight, c->Left() + c->Width());
        const fw::TRect frame = FrameThickness();
        const int room = fw::Screen->WorkAreaRect().Width() - frame.Left - frame.Right;
        const int minWidth = std::min(room, ((rowRight + s.X(6)) * 4 + 2) / 3);
        if (cw < minWidth) {
            SetClientWidth(minWidth);
            SetLeft(fw::Screen->Width() - minWidth - 10 - (fw::Screen->Width() - minWidth) / 2);
            KeepInsideWorkArea();
            return;  // the size change runs the layout again
        }
        Calendar->SetBounds(2, 2, cw - quarter, ch - 4);
        const int boxLeft = Calendar->Left() + Calendar->Width() + 4;
        ScrollBox1->SetBounds(boxLeft, 2, std::max(0, cw - boxLeft), std::max(0, ch - s.Y(22)));
        const int below = ScrollBox1->Top() + ScrollBox1->Height() + 1;
        BitBtn1->SetBounds(boxLeft, below, BitBtn1->Width(), BitBtn1->Height());
        BitBtn2->SetBounds(boxLeft, below, BitBtn2->Width(), BitBtn2->Height());
        const int buttonTop = ch - s.Y(33);
        // The import button's caption needs more room than the 90 pixels left of the day panel.
        CancelButton->SetBounds(boxLeft - CancelButton->Width() - 4, buttonTop, CancelButton->Width(),
                                CancelButton->Height());
        OkButton->SetBounds(CancelButton->Left() - s.X(85), buttonTop, OkButton->Width(), OkButton->Height());
        PostToNet->SetBounds(OkButton->Left() - s.X(130), buttonTop, PostToNet->Width(), PostToNet->Height());
    } else {
        ScrollBox1->SetBounds(3, 3, std::max(0, cw - 6), std::max(0, ch - OkButton->Height() - s.Y(30)));
        const int row = ch - (OkButton->Height() + s.Y(24));
        OkButton->SetBounds(3, row, OkButton->Width(), OkButton->Height());
        CancelButton->SetBounds(OkButton->Left() + OkButton->Width() + 5, row, CancelButton->Width(),
                                CancelButton->Height());
        AddEvent->SetBounds(CancelButton->Left() + CancelButton->Width() + 5, row, AddEvent->Width(),
                            OkButton->Height());
        BitBtn1->SetBounds(3, ch - s.Y(22), BitBtn1->Width(), BitBtn1->Height());
        BitBtn2->SetBounds(3, ch - s.Y(22), BitBtn2->Width(), BitBtn2->Height());
        DoNotShow->SetBounds(BitBtn2->Left() + BitBtn2->Width() + s.X(15), ch - s.Y(22), DoNotShow->Width(),
                             DoNotShow->Height());
    }
    RepaintViews();
}

void TLessons::RepaintViews() {
    if (Calendar) Calendar->Invalidate();
    if (DayCalendar) RefreshDayView();
}

// ---- commands ----

namespace {

void ShowLessonReportMissing() {
    fw::ShowMessage(
        "The lesson plan engine requires the \"Lesson Plan\" report to print.  Please download Tallibar again.  "
        "Remember not to delete the Lesson Plan.");
    data::OpenInBrowser(data::ProductSiteAddress() + "/dl.htm");
}

}  // namespace

void TLessons::PrintPlanner(bool wholeMonth) {
    SavePlanner();
    TPlannerPrintRequest request;
    request.HandOver = planner_.PlannerName + "           |||" + planner_.FilePath;
    if (data::UiPorts().ReportsVisible && data::UiPorts().ReportsVisible()) {
        fw::ShowMessage("You already have a reports form window open.  Please close that first.");
        return;
    }
    const int entry = data::FindIndexEntryByName(data::ReportsIndex, "Lesson Plan");
    if (entry < 1) {
        ShowLessonReportMissing();
        return;
    }
    std::string file, comment, name;
    data::GetIndexEntry(data::ReportsIndex, entry, file, comment, name);
    const std::string resolved = fw::ResolvePathNoCase(file);
    if (file.empty() || !fw::FileExists(resolved)) {
        fw::ShowMessage("Could not find [" + file + "] on your disk...");
        ShowLessonReportMissing();
        return;
    }
    request.ReportFile = resolved;
    request.ReportEntry = entry;
    request.StartDay = request.EndDay = day_;
    request.StartMonth = request.EndMonth = month_;
    request.StartYear = request.EndYear = year_;
    if (wholeMonth) {
        request.StartDay = 1;
        request.EndDay = data::DaysInMonthOf(month_, year_, 0);
    }
    if (LessonPorts().PrintLessonPlan) LessonPorts().PrintLessonPlan(request);
}

void TLessons::OkButtonClick() {
    okPressed_ = true;
    try {
        SavePlanner();
    } catch (const fw::Exception& e) {
        // The planner stays open with its lessons, so nothing typed is lost.
        okPressed_ = false;
        fw::ShowMessage(e.Message);
        return;
    }
    if (Modal()) SetModalResult(fw::mrOk);
    if (class_) {
        Hide();
        Close();
    }
}

void TLessons::PostToNetClick() {
    planner_.LessonName = LessonName->Text();
    if (planner_.IsModified()) {
        const fw::TModalResult answer = fw::MessageDlg(
            "Do you want to save the changes you made to " + planner_.LessonName + "?",
            fw::TMsgDlgType::mtConfirmation, fw::mbYesNoCancel);
        // Cancel ends the command: nothing is saved and nothing is posted.
        if (answer == fw::mrCancel) return;
        if (answer == fw::mrYes) SavePlanner();
    }
    TLessonPorts& ports = LessonPorts();
    if (ports.EnsureRegistered && ports.EnsureRegistered() && ports.PostPlanner) ports.PostPlanner();
}

void TLessons::DoNotShowClick() {
    if (!DoNotShow->Checked()) return;
    if (class_) {
        class_->POPUPL = false;
        data::MarkClassModified(*class_);
    }
    Close();
}

void TLessons::FormCloseQuery(bool& canClose) {
    canClose = true;
    try {
        planner_.LessonName = LessonName->Text();
        if (!okPressed_ && !planner_.LoadFailed && planner_.IsModified()) planner_.SavePlanner();
    } catch (const fw::Exception& e) {
        // Closing is never refused; the teacher is told the planner could not be written.
        fw::ShowMessage(e.Message);
    } catch (...) {
    }
}

void TLessons::FormClose() {
    AttachClass(nullptr, nullptr);
    overlay_.clear();
    Hide();
    paintingSuspended_ = true;
    PrintDay->SetVisible(true);
    PrintMonth->SetVisible(true);
    PostToNet->SetVisible(true);
    DoNotShow->SetVisible(false);
    SetCaption("Lesson Planner");
    SetMonthVisible(true, false);
    SetClientHeight(FontScale().Y(kFullHeight));
    SetClientWidth(FontScale().X(kFullWidth));
    SetPosition(fw::TPosition::poScreenCenter);
    SetBounds((fw::Screen->Width() - Width()) / 2, (fw::Screen->Height() - Height()) / 2, Width(), Height());
    planner_.Events.clear();
    monthLines_.clear();
    dayLines_.clear();
    monthHover_ = dayHover_ = -1;
    paintingSuspended_ = false;
    FormResize();
}

}  // namespace lessons
