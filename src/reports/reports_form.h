#pragma once
// TReportsForm: the report designer. It shows one page of the open report rendered for the
// class on view, adds, selects, edits, reorders and deletes objects, pages through the
// records of the report's page loop, switches the class on view, prints the page on view or
// the whole report for several classes, posts it as web pages, and opens, saves and closes
// report files through the REPORTS index. The page itself is drawn by TReportRenderer; the
// window's concerns are split over reports_form*.cpp and report_posting.cpp.
#include <memory>
#include <string>

#include "framework/widgets/forms.h"
#include "reports/report_renderer.h"
#include "reports/reports_ports.h"
#include "reports/reports_state.h"

namespace fw {
class TButton;
class TComboBox;
class TGroupBox;
class TLabel;
class TPaintBox;
class TRadioGroup;
class TScrollBox;
class TFontDialog;
}
namespace data {
struct gradebooktype;
}

namespace reports {

class TObjectInspector;

// What the lesson planner hands over before it opens the "Lesson Plan" report.
struct TPlannerHandOver {
    std::string PlanText;  // planner name, the marker, then the planner file
    bool Active = false;
    int StartDay = 0, StartMonth = 0, StartYear = 0;
    bool EndGiven = false;
    int EndDay = 0, EndMonth = 0, EndYear = 0;
};

class TReportsForm : public fw::TForm {
public:
    explicit TReportsForm(fw::TComponent* owner);
    ~TReportsForm() override;
    std::string ClassName() const override { return "TReportsForm"; }

    TReportsState State;
    TReportRenderer Renderer{State};
    TPlannerHandOver PlannerHandOver;
    TReportsOpener OpenedFrom = TReportsOpener::Main;
    // Report entry in the REPORTS index (from 1), -1 while unregistered.
    int ReportEntry = -1;
    bool CloseOnShow = false;
    bool PendingRender = false;
    // The class on view (never null once a report is prepared).
    data::gradebooktype* Class() const { return class_.get(); }
    int CurrentPage() const { return Renderer.Page; }

    // ---- controls ----
    fw::TComboBox* ViewClassLB = nullptr;
    fw::TComboBox* ViewStudent = nullptr;
    fw::TButton* PrevPage = nullptr;
    fw::TButton* NextPage = nullptr;
    fw::TScrollBox* ScrollBox1 = nullptr;
    fw::TPaintBox* PaintBox1 = nullptr;
    fw::TGroupBox* Objects = nullptr;
    fw::TComboBox* ObjectsCB = nullptr;
    fw::TButton* AddObject = nullptr;
    fw::TLabel* InspectorLabel = nullptr;
    fw::TComboBox* ObjList = nullptr;
    TObjectInspector* ObjGrid = nullptr;
    fw::TButton* DeleteSelObject = nullptr;
    fw::TButton* MoveUp = nullptr;
    fw::TButton* MoveDown = nullptr;
    fw::TButton* PrintHardCopy = nullptr;
    fw::TButton* PrintCurrent = nullptr;
    fw::TButton* PostReportButton = nullptr;
    fw::TRadioGroup* ViewPage = nullptr;
    fw::TLabel* Label3 = nullptr;
    // Chart1..Chart4 over the page, for the report's first four Chart objects.
    std::array<fw::TChart*, 4> Charts{};

    // ---- operations other windows call ----
    void PrepareNewReport();
    bool OpenReport(const std::string& file, int entry);
    bool ChooseAndOpenReport();
    // Draws the page on view into the preview's buffer (nothing while the window is hidden).
    void RenderReport();
    // Scrolls the preview to the page's top left corner (a new page or view starts there).
    void ScrollPreviewHome();
    int PageCount() const { return Renderer.PageCount(); }
    void UpdateCaption();
    void FillObjectList();
    void SyncObjectList();
    void FillPageList();
    void GoToPage(int n);
    void BuildInspector();
    // The index of the selected object (from 0), -1 when none.
    int SelectedIndex() const;
    void SelectObject(int index);
    void EditReportObject(int index);
    // Selects the n-th Chart object (a click on chart control n).
    void SelectChart(int n);

    // ---- file operations ----
    // The save question; false when the teacher cancelled.
    bool AskSaveChanges();
    void Save1Click(fw::TObject* Sender);
    bool SaveReport();
    bool SaveReportAs();
    void WriteReportFile();
    void FileNewClick(fw::TObject* Sender);

    // ---- handlers ----
    void FormResize(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void FormClose(fw::TObject* Sender, fw::TCloseAction& Action);
    void PaintBox1Paint(fw::TObject* Sender);
    void PaintBox1MouseDown(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y);
    void AddObjectClick(fw::TObject* Sender);
    void DeleteSelObjectClick(fw::TObject* Sender);
    void MoveUpClick(fw::TObject* Sender);
    void MoveDownClick(fw::TObject* Sender);
    void ObjListChange(fw::TObject* Sender);
    void ViewClassLBChange(fw::TObject* Sender);
    void ViewStudentChange(fw::TObject* Sender);
    void PrevPageClick(fw::TObject* Sender);
    void NextPageClick(fw::TObject* Sender);
    void ViewPageClick(fw::TObject* Sender);
    void PrintCurrentClick(fw::TObject* Sender);
    void Print1Click(fw::TObject* Sender);
    void PostReportButtonClick(fw::TObject* Sender);
    void PostReports();

    // Reads a class file into a new class object, computed; nullptr when it cannot be read.
    static std::unique_ptr<data::gradebooktype> ReadClass(const std::string& path);
    void SetClass(std::unique_ptr<data::gradebooktype> cls);
    // Puts the class of that file on view (the gradebook's class when printing from it), its
    // line chosen when it is registered under registeredFile. False when it cannot be read.
    bool ViewClassFile(const std::string& path, const std::string& registeredFile);

    // Keeps the class and the page on view while a job renders other classes and pages, and
    // puts them back when it ends (however it ends), so the preview and the lists agree again.
    class TKeptView {
    public:
        explicit TKeptView(TReportsForm& form);
        ~TKeptView();
        TKeptView(const TKeptView&) = delete;
        TKeptView& operator=(const TKeptView&) = delete;

    private:
        TReportsForm& form_;
        std::unique_ptr<data::gradebooktype> class_;
        int page_;
    };

private:
    void CreateControls();
    void AfterRender();
    void PrepareLessonPlanObject();
    void SelectLessonPlanObject();
    // Runs body with the printing margins and flags set, putting everything back after.
    void PrintJob(const std::function<void()>& body);
    std::unique_ptr<data::gradebooktype> class_;
    bool painting_ = false;
    bool sizedToScreen_ = false;
    std::unique_ptr<TPageSurface> screen_;
    std::unique_ptr<TPageSurface> printer_;
};

extern TReportsForm* ReportsForm;

}  // namespace reports
