#pragma once
// The gradebook window's "Attendance" page: the day-by-day sheet (`AttndGrid`), the code grid
// (`AttndCodes`) with its buttons, the school weekdays, the holiday and daily-points switches
// and the term choice. Its controls belong to the gradebook form (so they are found by their
// names) and stand on the notebook's attendance page; the rules live in TAttendanceSheet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/widgets/controls.h"
#include "gradebook/attendance_sheet.h"

namespace fw {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TLabel;
class TWinControl;
}  // namespace fw
namespace grid {
class TgdGrid;
class TgdVariant;
class TgdComboGrid;
}  // namespace grid

namespace gradebook {

class TStudentEditor;

class TAttendancePage {
public:
    TAttendancePage(TStudentEditor& editor, fw::TWinControl* page);
    ~TAttendancePage();

    // The page change shows the page: the sheet is built; on the first showing since the class
    // was loaded the selections are cleared and the sheet takes the focus; the cursor goes to
    // the first student of the most recent day.
    void AttendanceShow();
    void BuildAttendanceGrid();
    // A class was loaded: the next showing counts as the first.
    void ClassLoaded();
    // Places the controls for the notebook's width and height.
    void Resize(int width, int height);
    // Daily points switched on or off; ask is false while the new-class questions switch them on
    // (the question to add the "Attendance" assignment is then taken as Yes).
    void SetDailyPoints(bool on, bool ask);

    TAttendanceSheet& Sheet() { return sheet_; }

    // ---- components (named as the form names them) ----
    grid::TgdGrid* AttndGrid = nullptr;
    grid::TgdGrid* AttndCodes = nullptr;
    fw::TButton* AddAttendCode = nullptr;
    fw::TButton* DeleteAttndCode = nullptr;
    fw::TCheckListBox* DaysInSessionLB = nullptr;
    fw::TCheckBox* ShowVacationDays = nullptr;
    fw::TCheckBox* AddPts = nullptr;
    fw::TComboBox* AttndTermLB = nullptr;
    fw::TLabel* AttndTermLabel = nullptr;
    fw::TLabel* TermLabel = nullptr;
    fw::TLabel* SchoolDaysLabel = nullptr;
    fw::TLabel* CodesLabel = nullptr;

private:
    void CreateComponents(fw::TWinControl* page);
    void FillTermList();
    void LayoutCodeGrid();
    std::string GridKey() const;
    void RedrawSheet();
    void Edited();

    void AttndGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    void AttndGridCellEdit(int32_t col, int32_t row);
    // A student's day codes as they were when an edit of one of his day cells began, and
    // their return when that edit is undone (the cell's letter names no code to replay).
    void KeepDayCodesBeforeEdit(int32_t col, int32_t row);
    void PutBackDayCodes(int32_t col, int32_t row);
    void AttndGridComboDropDown(grid::TgdComboGrid* combo, int32_t col, int32_t row);
    void AttndGridRowChanged(int32_t oldRow, int32_t newRow);
    void AttndCodesCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    void AttndCodesCellEdit(int32_t col, int32_t row);
    void AttndCodesEndCellEdit(int32_t col, int32_t row);
    void AttndCodesButtonClick(int32_t col, int32_t row);
    void AttndCodesComboInit(grid::TgdComboGrid* combo, int32_t col, int32_t row);
    void AddAttendCodeClick(fw::TObject* Sender);
    void DeleteAttndCodeClick(fw::TObject* Sender);
    void DaysInSessionLBClick(fw::TObject* Sender);
    void ShowVacationDaysClick(fw::TObject* Sender);
    void AttndTermLBChange(fw::TObject* Sender);
    void AddPtsClick(fw::TObject* Sender);

    TStudentEditor& editor_;
    TAttendanceSheet sheet_;
    std::vector<std::unique_ptr<fw::TFont>> codeFonts_;
    std::vector<std::string> comboItems_;
    // The sheet's content and the grid's measures when the grid was last built (see
    // TAttendanceSheet::ContentKey); empty when it must be built.
    std::string builtKey_;
    bool shownOnce_ = false;
    bool refilling_ = false;
    bool askPoints_ = true;
    struct TDayEdit {
        int32_t Col = -1, Row = -1;
        std::vector<uint8_t> Codes;
    } dayEdit_;
};

}  // namespace gradebook
