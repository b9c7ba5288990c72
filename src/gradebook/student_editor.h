#pragma once
// The gradebook window: one form created at start-up and reused for every class. It holds the
// open class and shows it on seven notebook pages; page 0 is the grade sheet with the look-out
// bar beside it. The form places its controls and wires their events; the rules that need no
// window live in plain classes: the grade-sheet layout (grade_sheet_layout.h), the edit rules
// (grade_sheet_edits.h), column fitting (column_fitting.h), the auto-save timing
// (auto_save_clock.h) and loading and saving the class (class_session.h).
// Split by concern: student_editor.cpp (creation, layout, opening), student_editor_frame.cpp
// (page change, look-out bar, close check, keyboard, sort, print), student_editor_grid.cpp
// (the grade sheet's grid events), student_editor_class.cpp (saving, server copy, OK/Abort),
// student_page.cpp, categories_page.cpp (with the statistics page), grading_method_page.cpp
// and options_page.cpp (one page each, their rules in category_term_edits.h,
// statistics_layout.h, grading_method_edits.h, student_fields.h and option_rows.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/widgets/forms.h"
#include "gradebook/auto_save_clock.h"
#include "gradebook/class_session.h"
#include "gradebook/grade_sheet_layout.h"
#include "gradebook/grading_method_edits.h"

namespace fw {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TLabel;
class TPopupMenu;
class TMenuItem;
}  // namespace fw
namespace controls {
class TUiController;
class TUiNotebook;
class TUiSplitter;
class TUiLookOutBar;
class TUiImageList;
class TUiSpeedButton;
}  // namespace controls
namespace grid {
class TgdVariant;
class TgdBaseGrid;
class TgdGrid;
class TgdComboGrid;
class TgdDateTimeDef;
}  // namespace grid

namespace gradebook {

class TAttendancePage;
class TStudentPageNotes;
enum class TEditOutcome;

// Notebook pages.
enum : int {
    kPageGradeSheet = 0, kPageStudent = 1, kPageAttendance = 2, kPageCategories = 3, kPageAnalyze = 4,
    kPageGradingMethod = 5, kPageOptions = 6
};

class TStudentEditor : public fw::TForm {
public:
    explicit TStudentEditor(fw::TComponent* owner);
    ~TStudentEditor() override;
    std::string ClassName() const override { return "TStudentEditor"; }

    // ---- what the main window calls ----
    // Opens a class file in place of the main window: LastClassFile := file, the class is
    // loaded (a new class when the file is empty or missing) and the window shown. The
    // caller hides the main window afterwards.
    void OpenClass(const std::string& file);
    // The main window's "New": a fresh class with its one assignment, window shown.
    void OpenNewClass();
    // Readies the window for LastClassFile, or for a new class when that is empty or missing.
    void LoadCurrentClass();
    // Replaces the class by a new one with its one "Assignment" of 100 points.
    void FileNewClick();
    // The lesson planner beside the gradebook for the open class.
    void OpenPlannerForClass();
    // The LESSONS entry (1-based, -1 when none) whose planner file belongs to the class name
    // (its [Lesson] CNAME, compared upper-cased), with that entry's file, name and comment.
    int FindPlannerForClass(const std::string& className, std::string& file, std::string& name, std::string& comment);

    // ---- class loading and saving ----
    void ResetGradebookView();
    // Writes the class; post lets a save that changed the class post it for students. False
    // when nothing was written or the save stopped before registering the class.
    bool SaveClass(bool post);
    // Replaces a class file by the copy kept on the product server (GETGBOOK).
    void RetrieveGradebook(const std::string& classFile, const std::string& className);
    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);

    // ---- frame ----
    void UpdateCaption();
    void ResetAutoSaveClock();
    void AutoSaveIfDue();
    void AutoSaveNow();
    // For a program ending with nobody to answer: while the window shows its class, a changed
    // class goes to the auto-save copy as AutoSaveNow writes it; the class file is left alone.
    // (While the window hides behind a command of its own, the copy was written before it hid.)
    void KeepRecoveryCopy();
    // Column fitting for any page grid: n leading columns, a cap text and a minimum text.
    void FitGridColumns(grid::TgdBaseGrid& grid, int n, const std::string& cap, const std::string& minimum);
    void RefreshPages();
    void RebuildLookOutBar();
    void SortButtonClick(fw::TObject* Sender);
    void FillSortMethods();
    void PrintHardCopyClick(fw::TObject* Sender);
    bool ConfirmDelete(const std::string& what);
    // Last step of the close check: offers the queued parent notices that still apply.
    void SendPendingAttendanceMessages();

    // ---- grade sheet ----
    void LocateHeaderRows();
    void SetupGradeGrids(bool gradeSheetOnly);
    void AddTestClick(fw::TObject* Sender);
    void DeleteTestClick(fw::TObject* Sender);
    void AddStudClick(fw::TObject* Sender);
    void DeleteStudClick(fw::TObject* Sender);
    void TeamButtonClick(fw::TObject* Sender);
    void MessageStudentClick(fw::TObject* Sender);
    void EmailAllStudentsClick(fw::TObject* Sender);
    void EnrollThisStudentClick(fw::TObject* Sender);
    void CopyAmongClick(fw::TObject* Sender);
    void AddStudentRecord();

    // ---- student page ----
    void FillStudentNameList();
    void ShowCurrentStudent();
    void RefreshStudentPage(bool withFields);
    void PrevStudClick(fw::TObject* Sender);
    void NextStudClick(fw::TObject* Sender);
    void AddStudDataFieldClick(fw::TObject* Sender);
    void DeleteStudDataFieldClick(fw::TObject* Sender);
    void RandomizeIdsClick(fw::TObject* Sender);

    // ---- categories, terms and statistics ----
    void SetupCategoryGrid();
    void SetupTermGrid();
    void FillStatisticsChoices();
    void SetupStatisticsGrid();
    void AddCategoryClick(fw::TObject* Sender);
    void DeleteCategoryClick(fw::TObject* Sender);
    void AddNewTermClick(fw::TObject* Sender);
    void DeleteTermClick(fw::TObject* Sender);

    // ---- grading methods ----
    // With relist, the scale list and the counter choices are filled again.
    void ShowGradingMethod(bool relist);
    // Position (0-based) in the scale set of the scale chosen in GSystemLB, -1 when none.
    int SelectedScaleIndex() const;

    // ---- options ----
    void RunNewClassQuestions();
    void ShowAttendanceMaxOption();
    void FillPlannerCombineList();
    void RenamePlannerClass(const std::string& oldName, const std::string& newName);
    void ShowOptionHint(int row);
    // Set while a new class's attendance question switches attendance points on, so that the
    // attendance page adds its "Attendance" assignment without asking.
    bool NewClassMark = false;

    // ---- state ----
    data::gradebooktype* Class() const { return session_.Class(); }
    TClassSession& Session() { return session_; }
    const TGradeSheetLayout& Layout() const { return layout_; }
    int SelectedTerm() const { return layout_.SelectedTerm; }
    int SelectedCategory() const { return layout_.SelectedCategory; }
    int CurrentStudent() const { return currentStudent_; }
    bool AbortMark() const { return abortMark_; }
    const TAutoSaveClock& AutoSaveClock() const { return autoSave_; }
    // The attendance page and the student page's notes, each in its own files.
    TAttendancePage& AttendancePage() { return *attendancePage_; }
    TStudentPageNotes& StudentPageNotes() { return *studentPageNotes_; }

    // ---- components (named as the form names them) ----
    controls::TUiController* UiController1 = nullptr;
    controls::TUiNotebook* NBControl = nullptr;
    controls::TUiSplitter* UiSplitter1 = nullptr;
    controls::TUiLookOutBar* LBar = nullptr;
    controls::TUiImageList* LBarImages = nullptr;
    grid::TgdGrid* AllGrid = nullptr;
    grid::TgdDateTimeDef* gdDateTime = nullptr;
    fw::TButton* AddStud = nullptr;
    fw::TButton* Button4 = nullptr;
    fw::TButton* CopyAmong = nullptr;
    fw::TButton* AddTest = nullptr;
    fw::TButton* Button3 = nullptr;
    controls::TUiSpeedButton* TeamButton = nullptr;
    fw::TButton* PrintHardCopy = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    controls::TUiSpeedButton* UiSpeedButton1 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton2 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton3 = nullptr;
    fw::TLabel* EnrollLabel = nullptr;
    fw::TLabel* SortLabel = nullptr;
    fw::TComboBox* SortMethod = nullptr;
    fw::TButton* SortButton = nullptr;
    fw::TComboBox* DropDownNames = nullptr;
    fw::TButton* PrevStud = nullptr;
    fw::TButton* NextStud = nullptr;
    fw::TLabel* StudentNumLabel = nullptr;
    grid::TgdGrid* FieldGrid = nullptr;
    fw::TLabel* StudGradesLabel = nullptr;
    grid::TgdGrid* GradesGrid = nullptr;
    fw::TButton* Button6 = nullptr;
    fw::TButton* DeleteStud = nullptr;
    fw::TButton* AddStudDataField = nullptr;
    fw::TButton* DeleteStudDataField = nullptr;
    fw::TButton* Button1 = nullptr;
    grid::TgdGrid* CategoryGrid = nullptr;
    fw::TButton* AddCategory = nullptr;
    fw::TButton* DeleteCategory = nullptr;
    grid::TgdGrid* TermGrid = nullptr;
    fw::TButton* AddNewTerm = nullptr;
    fw::TButton* DeleteTerm = nullptr;
    fw::TCheckListBox* ExamStatsLB = nullptr;
    fw::TCheckListBox* StudentStatsLB = nullptr;
    fw::TComboBox* GroupCB = nullptr;
    grid::TgdGrid* TestGrid = nullptr;
    fw::TComboBox* GSystemLB = nullptr;
    grid::TgdGrid* GSystemGrid = nullptr;
    fw::TButton* AddNewGradingSystem = nullptr;
    fw::TButton* DeleteGradingSystem = nullptr;
    fw::TButton* AddGradingDescription = nullptr;
    fw::TButton* DeleteGradingDescription = nullptr;
    fw::TComboBox* NumStudentsCounters = nullptr;
    fw::TButton* CustomButton = nullptr;
    fw::TCheckBox* GPA4System = nullptr;
    fw::TLabel* Label23 = nullptr;
    grid::TgdGrid* OAllGrid = nullptr;
    fw::TComboBox* LessonFilesList = nullptr;
    fw::TPopupMenu* PopupMenu1 = nullptr;

    // The grid fonts made at creation: the grade sheet's font made bold and blue (names row
    // and the highlighted name), "Times New Roman" 8, and "Times New Roman" 8 bold maroon.
    fw::TFont GridFontBlue, GridFontTimes, GridFontTimesMaroon;

protected:
    // The close and show handlers run from the form's own hooks, so a handler another window
    // assigns to OnClose or OnShow runs beside them instead of replacing them.
    void DoClose(fw::TCloseAction& action) override;
    void DoShow() override;
    // Takes the window's own posted messages (a refused term date to show again).
    void WndProc(fw::TMessage& message) override;

private:
    void CreateComponents();
    void WireGrid();
    // Every grid of the window: an auto-save that falls due while the grid tells of a value an
    // undo puts back runs once that value is in the class.
    void HoldAutoSavesWhileValuesGoBack();
    void FormResize(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void FormClose(fw::TObject* Sender, fw::TCloseAction& Action);
    void FormShow(fw::TObject* Sender);
    void NBControlPageChanged(fw::TObject* Sender, int Index);
    void LBarFolderChanged(fw::TObject* Sender, int Index);
    void LBarItemClick(fw::TObject* Sender, int Index);
    void KeyDownHandler(fw::TObject* Sender, uint16_t& Key, fw::TShiftState Shift);
    void RedrawGradeSheet();
    // The Options page with the cursor in the value cell of a row, editing when shown.
    void GoToOptionCell(const std::string& label);
    void FillOptionsGrid();
    void LayOutOptionsGrid();
    void OAllGridCellEdit(int32_t col, int32_t row);
    // Page construction and wiring, one per page file.
    void CreateStudentPage(fw::TWinControl* page);
    void CreateCategoriesPages(fw::TWinControl* categories, fw::TWinControl* analyze);
    void CreateGradingMethodPage(fw::TWinControl* page);
    void CreateOptionsPage(fw::TWinControl* page);
    void LayoutPages(int width, int height);
    void SetupStudentGradeGrid();
    int GradesGridLayoutRow(int row) const;
    void GradesGridEdit(int32_t col, int32_t row);
    void FieldGridEdit(int32_t col, int32_t row);
    void ApplyGradebookDateFormat();
    void RestoreDateFormat();

    // grade sheet grid events
    void AllGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    void AllGridCellEdit(int32_t col, int32_t row);
    void AllGridEndCellEdit(int32_t col, int32_t row, bool& cancel);
    // Repaints what an edit's outcome changed: the whole sheet, or one student's row with the
    // result columns' possible points.
    void RedrawAfterEdit(TEditOutcome outcome, int student);
    void AllGridComboInit(grid::TgdComboGrid* combo, int32_t col, int32_t row);
    void AllGridPaintCell(int32_t col, int32_t row, const fw::TRect& rect, bool& cancel);
    void AllGridClickCell(int32_t col, int32_t row);
    void AllGridButtonClick(int32_t col, int32_t row);
    void AllGridDblClickCell(int32_t col, int32_t row);
    void AllGridRowChanged(int32_t oldRow, int32_t newRow);
    // The cursor on a term date whose typed value was refused moves to the other date column
    // and back, so the cell shows the stored date again.
    void ShowStoredTermDate(int32_t col, int32_t row);
    void OpenStudentPage(int student);
    // The student page's grids, or every grid of the window, made to show another student or
    // another class by change (grid::ChangeShownRecord); ChangeStudent is false, with nothing
    // changed, when an edit refused to end.
    bool ChangeStudent(const std::function<void()>& change);
    void ChangeClass(const std::function<void()>& change);
    void LayOutGradingMethod(bool relist);

    TClassSession session_;
    TGradeSheetLayout layout_;
    TGradeSheetEditState editState_;
    // The grade scale an edit on the Grading Method page began on, for that edit's undo.
    TKeptScale keptScale_;
    TAutoSaveClock autoSave_;
    // While a grid tells of a value an undo puts back (depth above 0), an auto-save that falls
    // due is held and runs when the handler has stored that value.
    int valueGoingBack_ = 0;
    bool autoSaveHeld_ = false;
    std::vector<std::string> comboItems_;
    int currentStudent_ = 0;
    bool abortMark_ = false;
    // The window holds its class from its show until it closes (the data layer's
    // GradebookHoldsClass); not while it hands its saved class to the password mail.
    bool holdsClass_ = false;
    bool handingOver_ = false;
    // Hands the saved class to the password mail, which writes the passwords into its file.
    void HandOverToPasswordBroadcast();
    bool inPageChange_ = false;
    // The look-out bar's share of the splitter's width, and the bar's position as the last
    // resize put it (FormResize).
    double lookOutShare_ = 0;
    int lookOutPosition_ = -1;
    bool inLookOutRebuild_ = false;
    std::vector<std::string> optionRows_;
    bool viewReset_ = false;
    bool dateFormatApplied_ = false;
    std::string savedShortDateFormat_;
    int lastFittedColCount_ = -1;
    bool nameEdited_ = false;
    bool fillingPage_ = false;  // set while code fills a page's controls: their events do nothing
    std::vector<std::string> pageComboItems_;
    std::unique_ptr<TAttendancePage> attendancePage_;
    std::unique_ptr<TStudentPageNotes> studentPageNotes_;
};

// The window created at start-up (nullptr until then).
extern TStudentEditor* StudentEditor;

}  // namespace gradebook
