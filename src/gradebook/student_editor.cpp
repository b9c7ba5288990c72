// The gradebook window: creation of its components, their layout on resize, and opening a
// class (the last class file or a new class) and readying the pages for it.
#include "gradebook/student_editor.h"

#include "controls/controller.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/speed_button.h"
#include "controls/splitter.h"
#include "data/class_file.h"
#include "data/common_helpers.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/system/screen.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_page_notes.h"
#include "gradebook/planner_link.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"
#include "grid/datetime/date_time_component.h"

namespace gradebook {

TStudentEditor* StudentEditor = nullptr;

namespace {

const char* const kPageCaptions[] = {"GradeSheet", "Student", "Attendance", "Categories/Terms", "Analyze",
                                     "Grading Method", "Options"};

template <class T>
T* Make(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption = "") {
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

fw::TFont UiFont() {
    fw::TFont f;
    f.SetName("Arial");
    f.SetHeight(-11);
    return f;
}

// A closed envelope on a clear ground: the picture of the button that writes to the student
// shown. The bottom-left pixel stays clear, so the ground is the transparent colour.
fw::TBitmap EnvelopeGlyph() {
    fw::TBitmap glyph(16, 16, fw::TPixelFormat::pf24bit);
    fw::TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(fw::clFuchsia);
    c.FillRect(fw::Rect(0, 0, 16, 16));
    c.Brush().SetColor(fw::clWhite);
    c.Pen().SetColor(fw::clBlack);
    c.Rectangle(1, 3, 15, 14);
    c.MoveTo(1, 3);
    c.LineTo(8, 9);
    c.LineTo(15, 3);
    return glyph;
}

}  // namespace

TStudentEditor::TStudentEditor(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("StudentEditor");
    SetCaption("Grade Book");
    SetFont(UiFont());
    SetColor(fw::clBtnFace);
    SetBounds(0, 0, 790, 560);
    SetHelpContext(2);
    CreateComponents();
    WireGrid();
    HoldAutoSavesWhileValuesGoBack();
    layout_.Attach(session_.Class());

    // The grid fonts: the grade sheet's own font made bold and blue, and two of Times.
    GridFontBlue.Assign(*AllGrid->Font());
    GridFontBlue.SetStyle({fw::TFontStyle::fsBold});
    GridFontBlue.SetColor(fw::clBlue);
    GridFontTimes.SetName("Times New Roman");
    GridFontTimes.SetSize(8);
    GridFontTimesMaroon.SetName("Times New Roman");
    GridFontTimesMaroon.SetSize(8);
    GridFontTimesMaroon.SetStyle({fw::TFontStyle::fsBold});
    GridFontTimesMaroon.SetColor(fw::clMaroon);
    ResetAutoSaveClock();

    // A form taller or wider than the screen is shrunk to it.
    const fw::TRect screen = fw::ScreenService().WorkArea();
    if (screen.Height() < Height() || screen.Width() < Width())
        SetBounds(Left(), Top(), std::min(Width(), screen.Width()), std::min(Height(), screen.Height()));

    OnResize = [this](fw::TObject* s) { FormResize(s); };
    OnCloseQuery = [this](fw::TObject* s, bool& can) { FormCloseQuery(s, can); };
    FormResize(this);

    // The data layer's server commands reach this window through its ports.
    data::UiPorts().GradebookEditorVisible = [this] { return Visible(); };
    data::UiPorts().GradebookHoldsClass = [this] { return holdsClass_ && !handingOver_; };
    data::UiPorts().RetrieveGradebook = [this](const std::string& file, const std::string& name) {
        RetrieveGradebook(file, name);
    };
    if (!StudentEditor) StudentEditor = this;
}

TStudentEditor::~TStudentEditor() {
    if (StudentEditor == this) {
        StudentEditor = nullptr;
        data::UiPorts().GradebookEditorVisible = nullptr;
        data::UiPorts().GradebookHoldsClass = nullptr;
        data::UiPorts().RetrieveGradebook = nullptr;
    }
    RestoreDateFormat();
}

void TStudentEditor::CreateComponents() {
    UiController1 = new controls::TUiController(this);
    UiController1->SetName("UiController1");
    NBControl = Make<controls::TUiNotebook>(this, this, "NBControl");
    NBControl->ActiveTabFont().Assign(UiFont());
    NBControl->ActiveTabFont().SetStyle({fw::TFontStyle::fsBold});
    for (const char* caption : kPageCaptions) NBControl->AddPage(caption);
    fw::TWinControl* gradePage = NBControl->GetPage(kPageGradeSheet);
    fw::TWinControl* studentPage = NBControl->GetPage(kPageStudent);
    fw::TWinControl* optionsPage = NBControl->GetPage(kPageOptions);

    UiSplitter1 = Make<controls::TUiSplitter>(this, gradePage, "UiSplitter1");
    UiSplitter1->SetBounds(4, 4, 600, 300);
    UiSplitter1->SetPosition(96);
    LBar = Make<controls::TUiLookOutBar>(this, UiSplitter1->Section(0), "LBar");
    LBar->SetAlign(fw::TAlign::alClient);
    LBar->ItemFont().Assign(UiFont());
    LBar->ItemFont().SetColor(fw::clWhite);
    LBarImages = new controls::TUiImageList(this, 32, 32);
    LBarImages->SetName("LBarImages");
    // One picture per item of the "All Exams" folder: a plain coloured badge each.
    const fw::TColor badges[] = {0x00A000, 0xC08000, 0x0080C0, 0x0000C0, 0x800080};
    for (fw::TColor c : badges) LBarImages->Add(controls::LookOutBadge(32, c));
    LBar->SetImages(LBarImages);
    AllGrid = Make<grid::TgdGrid>(this, UiSplitter1->Section(1), "AllGrid");
    AllGrid->SetAlign(fw::TAlign::alClient);
    gdDateTime = new grid::TgdDateTimeDef(this);
    gdDateTime->SetName("gdDateTime");

    CopyAmong = Make<fw::TButton>(this, gradePage, "CopyAmong", "Import Data from Classes");
    AddStud = Make<fw::TButton>(this, gradePage, "AddStud", "Add Student");
    Button4 = Make<fw::TButton>(this, gradePage, "Button4", "Delete Student");
    AddTest = Make<fw::TButton>(this, gradePage, "AddTest", "Add Test");
    Button3 = Make<fw::TButton>(this, gradePage, "Button3", "Delete Test");
    int x = 8;
    for (fw::TButton* b : {CopyAmong, AddStud, Button4, AddTest, Button3}) {
        const int w = b == CopyAmong ? 150 : 100;
        b->SetBounds(x, 0, w, 25);
        x += w + 8;
    }

    TeamButton = Make<controls::TUiSpeedButton>(this, this, "TeamButton", "Team Setup");
    PrintHardCopy = Make<fw::TButton>(this, this, "PrintHardCopy", "Print out Hard Copy");
    OkButton = Make<fw::TButton>(this, this, "OkButton", "Save Changes and Return to Main Menu");
    CancelButton = Make<fw::TButton>(this, this, "CancelButton", "Abort Changes");
    TeamButton->SetBounds(8, 0, 100, 28);
    PrintHardCopy->SetBounds(116, 0, 130, 28);
    OkButton->SetBounds(254, 0, 250, 28);
    CancelButton->SetBounds(512, 0, 110, 28);

    // Student page: the list, grids and buttons of the page itself, then the frame's sort
    // and e-mail commands beside them.
    CreateStudentPage(studentPage);
    UiSpeedButton1 = Make<controls::TUiSpeedButton>(this, studentPage, "UiSpeedButton1");
    UiSpeedButton1->SetBounds(236, 6, 25, 25);
    UiSpeedButton1->SetGlyph(EnvelopeGlyph());
    SortLabel = Make<fw::TLabel>(this, studentPage, "SortLabel", "Sort Students:");
    SortLabel->SetBounds(320, 108, 80, 14);
    SortMethod = Make<fw::TComboBox>(this, studentPage, "SortMethod");
    SortMethod->SetStyle(fw::TComboBoxStyle::csDropDownList);
    SortMethod->SetBounds(400, 104, 160, 21);
    SortButton = Make<fw::TButton>(this, studentPage, "SortButton", "Sort Now!");
    SortButton->SetBounds(568, 102, 80, 25);
    EnrollLabel = Make<fw::TLabel>(this, studentPage, "EnrollLabel",
                                   "Enroll students or parents in your class on-line (be sure you entered the e-mail "
                                   "addresses in the student data first):");
    EnrollLabel->SetWordWrap(true);
    EnrollLabel->SetBounds(320, 134, 440, 28);
    UiSpeedButton2 = Make<controls::TUiSpeedButton>(this, studentPage, "UiSpeedButton2", "E-Mail All Students");
    UiSpeedButton2->SetBounds(320, 166, 130, 25);
    UiSpeedButton3 = Make<controls::TUiSpeedButton>(this, studentPage, "UiSpeedButton3", "This Student Only");
    UiSpeedButton3->SetBounds(458, 166, 130, 25);

    // The pages of categories and terms, statistics, grading methods and options.
    CreateCategoriesPages(NBControl->GetPage(kPageCategories), NBControl->GetPage(kPageAnalyze));
    CreateGradingMethodPage(NBControl->GetPage(kPageGradingMethod));
    CreateOptionsPage(optionsPage);

    PopupMenu1 = new fw::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    for (const char* caption : {"Cut", "Copy", "Paste"}) {
        auto* item = new fw::TMenuItem(PopupMenu1);
        item->SetCaption(caption);
        PopupMenu1->Items()->Add(item);
    }
    attendancePage_ = std::make_unique<TAttendancePage>(*this, NBControl->GetPage(kPageAttendance));
    studentPageNotes_ = std::make_unique<TStudentPageNotes>(*this, studentPage);

    // Every grid of the form: single row selection, no column selection.
    for (grid::TgdGrid* g : {AllGrid, OAllGrid}) {
        g->SetRowSelectMode(grid::TgdRowSelectMode::rsSingle);
        g->SetColSelectMode(grid::TgdColSelectMode::csNone);
    }

    NBControl->OnPageChanged = [this](fw::TObject* s, int i) { NBControlPageChanged(s, i); };
    LBar->OnFolderChanged = [this](fw::TObject* s, int i) { LBarFolderChanged(s, i); };
    LBar->OnItemClick = [this](fw::TObject* s, fw::TMouseButton, fw::TShiftState, int i) { LBarItemClick(s, i); };
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };
    PrintHardCopy->OnClick = [this](fw::TObject* s) { PrintHardCopyClick(s); };
    SortButton->OnClick = [this](fw::TObject* s) { SortButtonClick(s); };
    AddTest->OnClick = [this](fw::TObject* s) { AddTestClick(s); };
    Button3->OnClick = [this](fw::TObject* s) { DeleteTestClick(s); };
    AddStud->OnClick = [this](fw::TObject* s) { AddStudClick(s); };
    Button4->OnClick = [this](fw::TObject* s) { DeleteStudClick(s); };
    TeamButton->OnClick = [this](fw::TObject* s) { TeamButtonClick(s); };
    UiSpeedButton1->OnClick = [this](fw::TObject* s) { MessageStudentClick(s); };
    UiSpeedButton2->OnClick = [this](fw::TObject* s) { EmailAllStudentsClick(s); };
    UiSpeedButton3->OnClick = [this](fw::TObject* s) { EnrollThisStudentClick(s); };
    CopyAmong->OnClick = [this](fw::TObject* s) { CopyAmongClick(s); };
}

void TStudentEditor::FormResize(fw::TObject*) {
    if (!NBControl) return;
    const int h0 = ClientHeight(), w0 = ClientWidth();
    NBControl->SetBounds(0, 0, w0, std::max(h0 - 60, 100));
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{OkButton, TeamButton, PrintHardCopy, CancelButton})
        c->SetBounds(c->Left(), h0 - 42, c->Width(), c->Height());
    const int h = NBControl->Height(), w = NBControl->Width();
    // The look-out bar keeps its share of the splitter's width. The splitter scales its bar
    // from the rounded (and, in a small window, clamped) position it had, so many resizes
    // would wear the bar narrower or wider; the share is kept whole here and taken anew only
    // when the bar stands elsewhere than it was put, as after the teacher dragged it.
    if (UiSplitter1->Position() != lookOutPosition_ && UiSplitter1->Width() > 0)
        lookOutShare_ = static_cast<double>(UiSplitter1->Position()) / UiSplitter1->Width();
    UiSplitter1->SetBounds(UiSplitter1->Left(), UiSplitter1->Top(), std::max(w - 8, 50), std::max(h - 70, 50));
    UiSplitter1->SetPosition(static_cast<int>(fw::Round(lookOutShare_ * UiSplitter1->Width())));
    lookOutPosition_ = UiSplitter1->Position();
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{CopyAmong, AddStud, AddTest, Button4, Button3})
        c->SetBounds(c->Left(), h - 54, c->Width(), c->Height());
    LayoutPages(w, h);
    if (attendancePage_) attendancePage_->Resize(w, h);
    if (studentPageNotes_ && StudGradesLabel) studentPageNotes_->FitAbove(StudGradesLabel->Top() - 6);
}

// The page grids follow the notebook's size: W2 = W - 40 is the width the grids fill.
void TStudentEditor::LayoutPages(int w, int h) {
    if (!FieldGrid || !GSystemGrid || !TestGrid) return;
    const int w2 = std::max(w - 40, 100);
    GradesGrid->SetBounds(GradesGrid->Left(), std::max(h - 100, 200), w2, GradesGrid->Height());
    StudGradesLabel->SetBounds(StudGradesLabel->Left(), GradesGrid->Top() - 16, StudGradesLabel->Width(),
                               StudGradesLabel->Height());
    FieldGrid->SetBounds(FieldGrid->Left(), FieldGrid->Top(), FieldGrid->Width(),
                         std::max(StudGradesLabel->Top() - FieldGrid->Top() - 6, 60));
    for (grid::TgdGrid* g : {TermGrid, CategoryGrid, GSystemGrid})
        g->SetBounds(g->Left(), g->Top(), std::max(w2 - g->Left(), 50), g->Height());
    const int statsTop = std::max(h - 131, 150);
    TestGrid->SetBounds(TestGrid->Left(), TestGrid->Top(), w2, std::max(statsTop - TestGrid->Top() - 15, 40));
    for (const char* name : {"Label8", "Label9"})
        if (auto* label = dynamic_cast<fw::TControl*>(FindComponent(name)))
            label->SetBounds(label->Left(), statsTop - 16, label->Width(), label->Height());
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{ExamStatsLB, StudentStatsLB})
        c->SetBounds(c->Left(), statsTop, c->Width(), c->Height());
    if (auto* label = dynamic_cast<fw::TControl*>(FindComponent("Label10")))
        label->SetBounds(label->Left(), statsTop, label->Width(), label->Height());
    GroupCB->SetBounds(GroupCB->Left(), statsTop + 32, GroupCB->Width(), GroupCB->Height());
}

// ---- opening ----

void TStudentEditor::OpenClass(const std::string& file) {
    data::LastClassFile = file;
    LoadCurrentClass();
    Show();
    if (Class() && Class()->POPUPL) OpenPlannerForClass();
}

void TStudentEditor::OpenNewClass() {
    LoadCurrentClass();
    FileNewClick();
    Show();
}

void TStudentEditor::LoadCurrentClass() {
    ChangeClass([&] {
        ResetAutoSaveClock();
        session_.Load(data::LastClassFile);
        layout_.Attach(session_.Class());
        ApplyGradebookDateFormat();
        ResetGradebookView();
    });
    if (Visible()) NBControl->SetPageIndex(kPageGradeSheet);
}

void TStudentEditor::FileNewClick() {
    ChangeClass([&] {
        session_.MakeNew();
        layout_.Attach(session_.Class());
        ApplyGradebookDateFormat();
        ResetGradebookView();
    });
}

// Every grid of the window shows the class held: a class loaded or made in its place is
// another record under an edit still open in any of them, which ends first with the class it
// was typed for. The class changes even should an edit refuse to end: the grids then drop it.
void TStudentEditor::ChangeClass(const std::function<void()>& change) {
    const std::vector<grid::TgdBaseGrid*> grids = {
        AllGrid, FieldGrid, GradesGrid, CategoryGrid, TermGrid, TestGrid, GSystemGrid,
        OAllGrid, attendancePage_->AttndGrid, attendancePage_->AttndCodes};
    for (grid::TgdBaseGrid* g : grids) g->EndEditsBeforeRecordChange();
    change();
    for (grid::TgdBaseGrid* g : grids) g->RecordChanged();
}

void TStudentEditor::OpenPlannerForClass() {
    if (Class() && GradebookPorts().ShowPlannerForClass) GradebookPorts().ShowPlannerForClass(*Class());
}

int TStudentEditor::FindPlannerForClass(const std::string& className, std::string& file, std::string& name,
                                        std::string& comment) {
    return FindClassPlanner(className, file, name, comment);
}

void TStudentEditor::ResetGradebookView() {
    editState_ = TGradeSheetEditState{};
    viewReset_ = true;
    attendancePage_->ClassLoaded();
    nameEdited_ = false;
    layout_.SelectedTerm = 0;
    layout_.SelectedCategory = 0;
    LocateHeaderRows();
    currentStudent_ = 0;
    data::gradebooktype& c = *Class();
    if (data::StudentCount(c) == 0) {
        fw::ShowMessage("There are currently no students.  The first student record is being created.");
        AddStudentRecord();
    }
    RefreshPages();
    DropDownNames->SetItemIndex(-1);
    FillStudentNameList();
    if (DropDownNames->Items().Count() > 0) {
        DropDownNames->SetItemIndex(0);
        ShowCurrentStudent();
    }
    FillPlannerCombineList();
    session_.NameAtLoad = c.CLASSNAME;
}

void TStudentEditor::OpenStudentPage(int student) {
    if (student != currentStudent_ && !ChangeStudent([&] { currentStudent_ = student; })) return;
    if (student >= 1 && student <= DropDownNames->Items().Count()) DropDownNames->SetItemIndex(student - 1);
    ShowCurrentStudent();
    NBControl->SetPageIndex(kPageStudent);
}

void TStudentEditor::UpdateCaption() {
    const std::string caption = "GradeBook - " + (Class() ? Class()->CLASSNAME : std::string());
    if (Caption() != caption) SetCaption(caption);
}

// While the window is open the gradebook's short date format is in force; the format the
// program had before comes back when it closes.
void TStudentEditor::ApplyGradebookDateFormat() {
    if (dateFormatApplied_ || data::LocaleShortDateFormat.empty()) return;
    savedShortDateFormat_ = fw::FormatSettings().ShortDateFormat;
    fw::FormatSettings().ShortDateFormat = data::LocaleShortDateFormat;
    dateFormatApplied_ = true;
}

void TStudentEditor::RestoreDateFormat() {
    if (!dateFormatApplied_) return;
    fw::FormatSettings().ShortDateFormat = savedShortDateFormat_;
    dateFormatApplied_ = false;
}

void TStudentEditor::DoShow() {
    holdsClass_ = true;
    FormShow(this);
    fw::TForm::DoShow();
}

void TStudentEditor::DoClose(fw::TCloseAction& action) {
    holdsClass_ = false;
    FormClose(this, action);
    fw::TForm::DoClose(action);
}

void TStudentEditor::FormShow(fw::TObject*) {
    ApplyGradebookDateFormat();
    if (NBControl->PageIndex() != kPageGradeSheet) NBControl->SetPageIndex(kPageGradeSheet);
}

}  // namespace gradebook
