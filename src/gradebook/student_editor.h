#pragma once
// The gradebook window: one form created at start-up and reused for every class. It holds the
// open class and shows it on seven notebook pages; page 0 is the grade sheet with the look-out
// bar beside it. The form places its controls and wires their events; the rules that need no
// window live in plain classes: the grade-sheet layout (grade_sheet_layout.h), the edit rules
// (grade_sheet_edits.h), column fitting (column_fitting.h), the auto-save timing
// (auto_save_clock.h) and loading and saving the class (class_session.h).
// Split by concern: student_editor.cpp (creation, layout, opening), student_editor_frame.cpp
// (page change, look-out bar, close check, keyboard, sort, print), student_editor_grid.cpp
// (the grade sheet's grid events), student_editor_class.cpp (saving, server copy, OK/Abort).
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/widgets/forms.h"
#include "gradebook/auto_save_clock.h"
#include "gradebook/class_session.h"
#include "gradebook/grade_sheet_layout.h"

namespace fw {
class TButton;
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
    // Column fitting for any page grid: n leading columns, a cap text and a minimum text.
    void FitGridColumns(grid::TgdBaseGrid& grid, int n, const std::string& cap, const std::string& minimum);
    void RefreshPages();
    void RebuildLookOutBar();
    void SortButtonClick(fw::TObject* Sender);
    void FillSortMethods();
    void PrintHardCopyClick(fw::TObject* Sender);
    bool ConfirmDelete(const std::string& what);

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
    fw::TComboBox* StudentDropDown = nullptr;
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
    // F1 opens the window's on-line help page instead of the framework's help.
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;

private:
    void CreateComponents();
    void WireGrid();
    void FormResize(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void FormClose(fw::TObject* Sender, fw::TCloseAction& Action);
    void FormShow(fw::TObject* Sender);
    void NBControlPageChanged(fw::TObject* Sender, int Index);
    void LBarFolderChanged(fw::TObject* Sender, int Index);
    void LBarItemClick(fw::TObject* Sender, int Index);
    void KeyDownHandler(fw::TObject* Sender, uint16_t& Key, fw::TShiftState Shift);
    void RedrawGradeSheet();
    void FillStudentNameList();
    void ShowCurrentStudent();
    void GoToClassNameCell();
    void FillOptionsGrid();
    void OAllGridCellEdit(int32_t col, int32_t row);
    void ApplyGradebookDateFormat();
    void RestoreDateFormat();

    // grade sheet grid events
    void AllGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    void AllGridCellEdit(int32_t col, int32_t row);
    void AllGridEndCellEdit(int32_t col, int32_t row, bool& cancel);
    void AllGridComboInit(grid::TgdComboGrid* combo, int32_t col, int32_t row);
    void AllGridPaintCell(int32_t col, int32_t row, const fw::TRect& rect, bool& cancel);
    void AllGridClickCell(int32_t col, int32_t row);
    void AllGridButtonClick(int32_t col, int32_t row);
    void AllGridDblClickCell(int32_t col, int32_t row);
    void AllGridRowChanged(int32_t oldRow, int32_t newRow);
    void OpenStudentPage(int student);

    TClassSession session_;
    TGradeSheetLayout layout_;
    TGradeSheetEditState editState_;
    TAutoSaveClock autoSave_;
    std::vector<std::string> comboItems_;
    int currentStudent_ = 0;
    bool abortMark_ = false;
    bool inPageChange_ = false;
    bool inLookOutRebuild_ = false;
    std::vector<std::string> optionRows_;
    bool viewReset_ = false;
    bool dateFormatApplied_ = false;
    std::string savedShortDateFormat_;
    int lastFittedColCount_ = -1;
    std::unique_ptr<TAttendancePage> attendancePage_;
    std::unique_ptr<TStudentPageNotes> studentPageNotes_;
};

// The window created at start-up (nullptr until then).
extern TStudentEditor* StudentEditor;

}  // namespace gradebook
