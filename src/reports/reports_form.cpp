// The reports window's controls and layout, selection by mouse and object list, adding,
// moving and deleting objects, and paging through the records and classes on view.
#include "reports/reports_form.h"

#include <algorithm>

#include "data/class_file.h"
#include "data/data_startup.h"
#include "data/class_object.h"
#include "data/grade_computation.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/chart.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/page_margins.h"

namespace reports {

TReportsForm* ReportsForm = nullptr;

TReportsPorts& ReportsPorts() {
    static TReportsPorts ports;
    return ports;
}

namespace {

constexpr int kMinClientWidth = 475, kMinClientHeight = 473;
constexpr int kColumnWidth = 165;
// The preview shows the page at 98 pixels per inch.
constexpr int kPreviewPixelsPerInch = 98;

template <class T>
T* Make(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

fw::TButton* MakeButton(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                        const std::string& caption, int left, int top, int width) {
    auto* b = Make<fw::TButton>(owner, parent, name);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, 25);
    return b;
}

}  // namespace

TReportsForm::TReportsForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("ReportsForm");
    SetCaption("Reports");
    CreateControls();
    class_ = data::NewClassObject();
    State.SetClass(class_.get());
    Renderer.PrinterTarget = printer_.get();
}

TReportsForm::~TReportsForm() {
    State.SetClass(nullptr);
}

void TReportsForm::CreateControls() {
    SetClientWidth(640);
    SetClientHeight(kMinClientHeight);
    ViewClassLB = Make<fw::TComboBox>(this, this, "ViewClassLB");
    ViewClassLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    ViewClassLB->SetBounds(8, 5, 170, 23);
    ViewStudent = Make<fw::TComboBox>(this, this, "ViewStudent");
    ViewStudent->SetStyle(fw::TComboBoxStyle::csDropDownList);
    ViewStudent->SetBounds(186, 5, 170, 23);
    PrevPage = MakeButton(this, this, "PrevPage", "<", 362, 4, 28);
    NextPage = MakeButton(this, this, "NextPage", ">", 392, 4, 28);
    ScrollBox1 = Make<fw::TScrollBox>(this, this, "ScrollBox1");
    ScrollBox1->SetColor(fw::clWhite);
    ScrollBox1->SetBounds(0, 34, 460, kMinClientHeight - 34);
    ScrollBox1->HorzScrollBar().SetVisible(false);
    PaintBox1 = Make<fw::TPaintBox>(this, ScrollBox1, "PaintBox1");
    PaintBox1->SetBounds(0, 0, 473, 800);
    for (int k = 1; k <= 4; ++k) {
        fw::TChart* chart = MakeReportChart(this, ScrollBox1, k);
        Charts[static_cast<size_t>(k - 1)] = chart;
        Renderer.Charts[static_cast<size_t>(k - 1)] = chart;
        chart->OnClick = [this, k](fw::TObject*) { SelectChart(k); };
        chart->OnClickBackground = [this, k](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) {
            SelectChart(k);
        };
        chart->OnClickSeries = [this, k](fw::TObject*, fw::TChartSeries*, int, fw::TMouseButton, fw::TShiftState, int,
                                         int) { SelectChart(k); };
    }

    Objects = Make<fw::TGroupBox>(this, this, "Objects");
    Objects->SetCaption("Objects");
    // The kind list spans the group, so that the longest kind shows whole once chosen; the
    // button stands under it.
    Objects->SetBounds(0, 2, 158, 76);
    ObjectsCB = Make<fw::TComboBox>(this, Objects, "ObjectsCB");
    ObjectsCB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    ObjectsCB->SetBounds(6, 18, 146, 23);
    for (const char* kind : {"Text", "Line", "Grid", "Attendance", "Grade Scale"}) ObjectsCB->Items().Add(kind);
    AddObject = MakeButton(this, Objects, "AddObject", "Add Object", 6, 45, 146);
    InspectorLabel = Make<fw::TLabel>(this, this, "Label1");
    InspectorLabel->SetCaption("Object Inspector:");
    ObjList = Make<fw::TComboBox>(this, this, "ObjList");
    ObjList->SetStyle(fw::TComboBoxStyle::csDropDownList);
    ObjGrid = new TObjectInspector(this, *this);
    ObjGrid->SetName("ObjGrid");
    ObjGrid->SetParent(this);
    DeleteSelObject = MakeButton(this, this, "DeleteSelObject", "Delete Selected Object", 0, 0, 158);
    MoveUp = MakeButton(this, this, "MoveUp", "Move Up", 0, 0, 77);
    MoveDown = MakeButton(this, this, "MoveDown", "Move Down", 0, 0, 77);
    PrintHardCopy = MakeButton(this, this, "PrintHardCopy", "Print Classes", 0, 0, 77);
    PrintCurrent = MakeButton(this, this, "PrintCurrent", "Print This", 0, 0, 77);
    PostReportButton = MakeButton(this, this, "PostReportButton", "Post Report to WWW", 0, 0, 158);
    ViewPage = Make<fw::TRadioGroup>(this, this, "ViewPage");
    ViewPage->SetCaption(" View Page ");
    ViewPage->Items().Add("Resize To Window");
    ViewPage->Items().Add("Printer Settings");
    Label3 = Make<fw::TLabel>(this, this, "Label3");
    Label3->SetCaption("Double Click Item To Edit!");

    screen_ = std::make_unique<TPaintBoxSurface>(*PaintBox1, *ScrollBox1, false);
    printer_ = std::make_unique<TPrinterSurface>(fw::Printer());
    Renderer.Screen = screen_.get();
    Renderer.OnBeforeRender = [this] { UpdateCaption(); };
    Renderer.OnRendered = [this] { AfterRender(); };

    // What FormCreate sets: the four further kinds of object.
    for (const char* kind : {"GradeBook", "Chart", "Student Notes", "Lesson Plan"}) ObjectsCB->Items().Add(kind);
    ViewPage->SetItemIndex(data::GlobalSetup.REPV == 1 ? 1 : 0);

    PaintBox1->OnPaint = [this](fw::TObject* s) { PaintBox1Paint(s); };
    PaintBox1->OnMouseDown = [this](fw::TObject* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
        PaintBox1MouseDown(s, b, sh, x, y);
    };
    AddObject->OnClick = [this](fw::TObject* s) { AddObjectClick(s); };
    DeleteSelObject->OnClick = [this](fw::TObject* s) { DeleteSelObjectClick(s); };
    MoveUp->OnClick = [this](fw::TObject* s) { MoveUpClick(s); };
    MoveDown->OnClick = [this](fw::TObject* s) { MoveDownClick(s); };
    ObjList->OnChange = [this](fw::TObject* s) { ObjListChange(s); };
    ViewClassLB->OnChange = [this](fw::TObject* s) { ViewClassLBChange(s); };
    ViewStudent->OnChange = [this](fw::TObject* s) { ViewStudentChange(s); };
    PrevPage->OnClick = [this](fw::TObject* s) { PrevPageClick(s); };
    NextPage->OnClick = [this](fw::TObject* s) { NextPageClick(s); };
    ViewPage->OnClick = [this](fw::TObject* s) { ViewPageClick(s); };
    PrintCurrent->OnClick = [this](fw::TObject* s) { PrintCurrentClick(s); };
    PrintHardCopy->OnClick = [this](fw::TObject* s) { Print1Click(s); };
    PostReportButton->OnClick = [this](fw::TObject* s) { PostReportButtonClick(s); };
    OnResize = [this](fw::TObject* s) { FormResize(s); };
    OnShow = [this](fw::TObject*) {
        if (CloseOnShow) {
            Close();
            return;
        }
        // The first time, the window takes the whole work area, so the page shows at its
        // width; afterwards it keeps the size the teacher gave it.
        if (!sizedToScreen_) {
            sizedToScreen_ = true;
            SetBoundsRect(fw::Screen->WorkAreaRect());
        }
        // The window is being shown: its page is drawn now.
        Renderer.WindowVisible = true;
        Renderer.RenderReport(false);
    };
    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](fw::TObject* s, fw::TCloseAction& a) { FormClose(s, a); };
    FormResize(nullptr);
}

void TReportsForm::SetClass(std::unique_ptr<data::gradebooktype> cls) {
    class_ = cls ? std::move(cls) : data::NewClassObject();
    State.SetClass(class_.get());
}

TReportsForm::TKeptView::TKeptView(TReportsForm& form)
    : form_(form), class_(std::move(form.class_)), page_(form.Renderer.Page) {
    // The merge engine goes on pointing at the kept class until the job puts another on view.
}

TReportsForm::TKeptView::~TKeptView() {
    form_.SetClass(std::move(class_));
    form_.Renderer.Page = page_;
}

bool TReportsForm::ViewClassFile(const std::string& path, const std::string& registeredFile) {
    auto cls = ReadClass(path);
    if (!cls) return false;
    SetClass(std::move(cls));
    const int entry = data::FindIndexEntryByFile(data::GbooksIndex, registeredFile);
    if (entry >= 1 && entry <= ViewClassLB->Items().Count()) ViewClassLB->SetItemIndex(entry - 1);
    FillPageList();
    return true;
}

std::unique_ptr<data::gradebooktype> TReportsForm::ReadClass(const std::string& path) {
    const std::string file = fw::ResolvePathNoCase(path);
    if (!fw::FileExists(file)) return nullptr;
    try {
        auto cls = data::NewClassObject();
        data::TMemIniFile store(file);
        data::LoadClassFile(*cls, store);
        data::ComputeClassGrades(*cls);
        return cls;
    } catch (const fw::Exception&) {
        return nullptr;
    }
}

void TReportsForm::UpdateCaption() {
    const std::string caption = "Report - " + ReportName;
    if (Caption() != caption) SetCaption(caption);
    // The object list's first line names the report too; a name typed in the inspector
    // shows there as well, the chosen line staying chosen.
    fw::TStrings& items = ObjList->Items();
    if (items.Count() > 0 && items[0] != ReportName) {
        const int line = ObjList->ItemIndex();
        items.SetStrings(0, ReportName);
        if (ObjList->ItemIndex() != line) ObjList->SetItemIndex(line);
    }
}

int TReportsForm::SelectedIndex() const {
    const auto& objects = State.Report.Objects;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].Selected) return static_cast<int>(i);
    return -1;
}

void TReportsForm::SelectObject(int index) {
    auto& objects = State.Report.Objects;
    for (size_t i = 0; i < objects.size(); ++i) objects[i].Selected = static_cast<int>(i) == index;
    RenderReport();
}

void TReportsForm::SelectChart(int n) {
    auto& objects = State.Report.Objects;
    int seen = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].Kind != rkChart || ++seen != n) continue;
        if (objects[i].Selected) return;
        SelectObject(static_cast<int>(i));
        FillObjectList();
        return;
    }
}

void TReportsForm::AfterRender() {
    const int selected = Renderer.SelectedObject;
    const int count = static_cast<int>(State.Report.Objects.size());
    DeleteSelObject->SetVisible(selected >= 0);
    MoveUp->SetVisible(selected >= 0);
    MoveDown->SetVisible(selected >= 0);
    MoveUp->SetEnabled(selected > 0);
    MoveDown->SetEnabled(selected >= 0 && selected < count - 1);
    ObjGrid->SetVisible(true);
    BuildInspector();
    SyncObjectList();
    FormResize(nullptr);
    // Drawn outside a paint, the buffer is shown as it stands (a full invalidation would clear
    // it and draw the page again).
    if (!painting_) PaintBox1->fw::TControl::Invalidate();
}

void TReportsForm::BuildInspector() { ObjGrid->Rebuild(); }

void TReportsForm::FormResize(fw::TObject*) {
    if (!ScrollBox1) return;
    // The layout's measures are the design's, grown as the form was with the screen font.
    const fw::TFontScale& s = FontScale();
    if (ClientHeight() < s.Y(kMinClientHeight)) SetClientHeight(s.Y(kMinClientHeight));
    if (ClientWidth() < s.X(kMinClientWidth)) SetClientWidth(s.X(kMinClientWidth));
    ScrollBox1->SetBounds(0, s.Y(34), ClientWidth() - s.X(180), ClientHeight() - s.Y(34));
    // The page takes the visible pane beside the vertical bar (which the box shows whenever
    // it has a range), so the bar never hides its edge and no horizontal bar is needed.
    const int w = ScrollBox1->PaneWidth();
    ScrollBox1->VertScrollBar().SetRange(PaintBox1->Height());
    Renderer.MinimumScreenHeight = ScrollBox1->Height();
    // Without a printer the page can only fit the window, and the view choice says so.
    if (!data::PrinterInstalled) {
        data::GlobalSetup.REPV = 0;
        if (ViewPage->ItemIndex() != 0) ViewPage->SetItemIndex(0);
    }
    if (data::GlobalSetup.REPV == 1) {
        fw::TPrinter& printer = fw::Printer();
        const int p = std::max(w, printer.PageWidth() * kPreviewPixelsPerInch / std::max(1, printer.Resolution()));
        if (p != PaintBox1->Width()) {
            ScrollBox1->HorzScrollBar().SetVisible(p >= w);
            ScrollBox1->HorzScrollBar().SetRange(p - 17);
            PaintBox1->SetBounds(0, 0, p, PaintBox1->Height());
            RenderReport();
        }
    } else {
        ScrollBox1->HorzScrollBar().SetVisible(false);
        if (PaintBox1->Width() != w) PaintBox1->SetBounds(0, 0, w, PaintBox1->Height());
    }
    const int x = ClientWidth() - s.X(kColumnWidth);
    const int column = s.X(158), half = s.X(77), gap = s.X(3);
    Objects->SetLeft(x);
    InspectorLabel->SetBounds(x, s.Y(84), column, s.Y(15));
    ObjList->SetBounds(x, s.Y(100), column, s.Y(23));
    ObjGrid->SetBounds(x, s.Y(126), column, std::max(s.Y(120), ClientHeight() - s.Y(126 + 230)));
    const int below = ObjGrid->Top() + ObjGrid->Height() + s.Y(6);
    DeleteSelObject->SetBounds(x, below, column, s.Y(25));
    MoveUp->SetBounds(x, below + s.Y(28), half, s.Y(25));
    MoveDown->SetBounds(MoveUp->Left() + MoveUp->Width() + gap, below + s.Y(28), half, s.Y(25));
    PrintHardCopy->SetBounds(x, below + s.Y(62), half, s.Y(25));
    PrintCurrent->SetBounds(MoveUp->Left() + MoveUp->Width() + gap, below + s.Y(62), half, s.Y(25));
    PostReportButton->SetBounds(x, below + s.Y(90), column, s.Y(25));
    ViewPage->SetBounds(x, below + s.Y(118), column, s.Y(60));
    Label3->SetBounds(x, below + s.Y(182), column, s.Y(15));
}

void TReportsForm::RenderReport() {
    Renderer.WindowVisible = Visible();
    Renderer.RenderReport(false);
}

void TReportsForm::PaintBox1Paint(fw::TObject*) {
    // The paint box asks for its page when its buffer was cleared (a new size, an uncovered
    // window); the page is drawn into the buffer it shows.
    if (painting_) return;
    painting_ = true;
    RenderReport();
    painting_ = false;
}

void TReportsForm::PaintBox1MouseDown(fw::TObject*, fw::TMouseButton, fw::TShiftState, int X, int Y) {
    auto& objects = State.Report.Objects;
    bool decided = false, changed = false;
    for (size_t i = 0; i < objects.size(); ++i) {
        ReportObject& o = objects[i];
        const bool hit = !decided && X >= o.Left && X <= o.Left + o.Width && Y >= o.Top && Y <= o.Top + o.Height;
        if (hit) {
            decided = true;
            if (o.Selected) {
                EditReportObject(static_cast<int>(i));
                return;
            }
            o.Selected = true;
            changed = true;
        } else if (o.Selected) {
            o.Selected = false;
            changed = true;
        }
    }
    if (changed) {
        RenderReport();
        FillObjectList();
    }
}

// ---- the object list ----

void TReportsForm::FillObjectList() {
    fw::TStrings& items = ObjList->Items();
    items.Clear();
    items.Add(ReportName);
    for (int i = 1; i <= ReportObjectCount(State.Report); ++i) items.Add(ReportObjectKindName(State.Report, i));
    SyncObjectList();
}

void TReportsForm::SyncObjectList() {
    const int line = SelectedIndex() + 1;
    if (line < ObjList->Items().Count() && ObjList->ItemIndex() != line) ObjList->SetItemIndex(line);
}

void TReportsForm::ObjListChange(fw::TObject*) {
    const int line = ObjList->ItemIndex();
    const int selected = SelectedIndex();
    if (line > 0) {
        if (line - 1 == selected) return;
        SelectObject(line - 1);
    } else if (line == 0) {
        if (selected < 0) return;
        SelectObject(-1);
    }
}

// ---- adding, editing, moving, deleting ----

void TReportsForm::AddObjectClick(fw::TObject*) {
    const int line = ObjectsCB->ItemIndex();
    if (line < 0) return;
    const std::string kind = ObjectsCB->Items()[line];
    ReportType& report = State.Report;
    const int before = ReportObjectCount(report);
    if (kind == "Chart") AddChartObject(report);
    else if (kind == "Line") AddLineObject(report);
    else if (kind == "Grade Scale") AddGradeScaleObject(report);
    else if (kind == "Student Notes") AddStudentNotesObject(report);
    else if (kind == "Lesson Plan") AddLessonPlanObject(report);
    else if (kind == "Text") {
        TEditReportTextObject editor(this);
        editor.ClassObject = class_.get();
        if (editor.BeginNew() == fw::mrOk) AddTextObject(report, editor.GetObjectText());
    } else if (kind == "Grid") {
        TEditReportGridObject editor(this);
        editor.ClassObject = class_.get();
        editor.CurrentPage = Renderer.Page;
        if (editor.BeginNew(true) == fw::mrOk)
            SetGridObject(report, -1, editor.RowSource, false, editor.FinalTotalsOn(), editor.CategoryTotalsOn(),
                          editor.TermTotalsOn(), editor.Templates, editor.Headings);
    } else if (kind == "GradeBook") {
        TEditReportGridObject editor(this);
        editor.ClassObject = class_.get();
        editor.BeginNew(false);
        SetGridObject(report, -1, glmStudents, true, editor.FinalTotalsOn(), editor.CategoryTotalsOn(), editor.TermTotalsOn(),
                      editor.Templates, editor.Headings);
    } else if (kind == "Attendance") {
        TEditReportAttndObject dialog(this);
        dialog.Fill(class_->AttendanceCodeNames, {});
        if (dialog.ShowModal() == fw::mrOk) SetAttendanceObject(report, -1, class_->AttendanceCodeNames, dialog.Ticked());
    }
    FillObjectList();
    if (ReportObjectCount(report) > before) {
        ObjList->SetItemIndex(ObjList->Items().Count() - 1);
        ObjListChange(ObjList);
    }
}

void TReportsForm::EditReportObject(int index) {
    ReportType& report = State.Report;
    if (index < 0 || index >= ReportObjectCount(report)) return;
    ReportObject& o = report.Objects[static_cast<size_t>(index)];
    if (o.Kind == rkText) {
        TEditReportTextObject editor(this);
        editor.ClassObject = class_.get();
        if (editor.BeginEdit(o.Content) == fw::mrOk) {
            report.Objects[static_cast<size_t>(index)].Content = editor.GetObjectText();
            RenderReport();
        }
    } else if (o.Kind == rkGrid && !o.GradeBook) {
        TEditReportGridObject editor(this);
        editor.ClassObject = class_.get();
        editor.CurrentPage = Renderer.Page;
        if (editor.BeginEdit(o) == fw::mrOk) {
            SetGridObject(report, index + 1, editor.RowSource, false, editor.FinalTotalsOn(), editor.CategoryTotalsOn(),
                          editor.TermTotalsOn(), editor.Templates, editor.Headings);
            RenderReport();
        }
    } else if (o.Kind == rkAttendance) {
        TEditReportAttndObject dialog(this);
        dialog.Fill(class_->AttendanceCodeNames, o.AttendanceCodes);
        if (dialog.ShowModal() == fw::mrOk) {
            SetAttendanceObject(report, index + 1, class_->AttendanceCodeNames, dialog.Ticked());
            RenderReport();
        }
    }
}

void TReportsForm::MoveUpClick(fw::TObject*) {
    auto& objects = State.Report.Objects;
    const int i = SelectedIndex();
    if (i <= 0) return;
    std::swap(objects[static_cast<size_t>(i)], objects[static_cast<size_t>(i - 1)]);
    RenderReport();
    FillObjectList();
}

void TReportsForm::MoveDownClick(fw::TObject*) {
    auto& objects = State.Report.Objects;
    const int i = SelectedIndex();
    if (i < 0 || i + 1 >= static_cast<int>(objects.size())) return;
    std::swap(objects[static_cast<size_t>(i)], objects[static_cast<size_t>(i + 1)]);
    RenderReport();
    FillObjectList();
}

void TReportsForm::DeleteSelObjectClick(fw::TObject*) {
    const int i = SelectedIndex();
    if (i < 0) return;
    DeleteReportObject(State.Report, i + 1);
    RenderReport();
    FillObjectList();
}

// ---- class and page on view ----

void TReportsForm::ViewClassLBChange(fw::TObject*) {
    const int line = ViewClassLB->ItemIndex();
    if (line < 0) return;
    std::string file, comment, name;
    data::GetIndexEntry(data::GbooksIndex, line + 1, file, comment, name);
    auto cls = ReadClass(file);
    if (cls) {
        data::GlobalSetup.LCLL = file;
        data::FlushGlobalSettings();
        SetClass(std::move(cls));
    } else {
        fw::ShowMessage("Error: Could not locate " + file);
    }
    FillPageList();
    RenderReport();
}

void TReportsForm::FillPageList() {
    fw::TStrings& items = ViewStudent->Items();
    items.Clear();
    const data::gradebooktype& c = *class_;
    const int mode = State.Report.LoopMode;
    if (mode == lmStudents)
        for (int n = 1; n <= data::StudentCount(c); ++n) items.Add(data::GetStudentField(c, 1, n));
    else if (mode == lmExams)
        for (const std::string& name : c.AssignmentNames) items.Add(name);
    else if (mode == lmTeams)
        for (const std::string& name : c.TeamSetNames) items.Add(name);
    const bool paged = mode == lmStudents || mode == lmExams || mode == lmTeams;
    ViewStudent->SetVisible(paged);
    PrevPage->SetVisible(paged);
    NextPage->SetVisible(paged);
    if (paged) GoToPage(1);
    else Renderer.Page = 1;
}

void TReportsForm::GoToPage(int n) {
    ResetGridColumnWidths(State.Report);
    if (n - 1 < ViewStudent->Items().Count()) ViewStudent->SetItemIndex(n - 1);
    Renderer.Page = n;
}

void TReportsForm::PrevPageClick(fw::TObject*) {
    if (Renderer.Page < 2) return;
    GoToPage(Renderer.Page - 1);
    RenderReport();
}

void TReportsForm::NextPageClick(fw::TObject*) {
    if (Renderer.Page >= PageCount()) return;
    GoToPage(Renderer.Page + 1);
    RenderReport();
}

void TReportsForm::ViewStudentChange(fw::TObject*) {
    GoToPage(ViewStudent->ItemIndex() + 1);
    RenderReport();
}

void TReportsForm::ScrollPreviewHome() {
    ScrollBox1->VertScrollBar().SetPosition(0);
    ScrollBox1->HorzScrollBar().SetPosition(0);
}

void TReportsForm::ViewPageClick(fw::TObject*) {
    const int choice = ViewPage->ItemIndex();
    if (choice < 0 || choice == data::GlobalSetup.REPV) return;
    ScrollPreviewHome();
    data::GlobalSetup.REPV = choice;
    FormResize(nullptr);
    RenderReport();
}

}  // namespace reports
