// The attendance page's controls, their layout and events. What a cell shows and what an edit
// does is asked of TAttendanceSheet; this file moves texts between it and the grids, keeps the
// class marked modified and the auto-save running, and shows the page's messages.
#include "gradebook/attendance_page.h"

#include <algorithm>

#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/grid_cells.h"
#include "gradebook/page_controls.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace gradebook {

namespace {

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The "Attendance" kind of AddAssignment.
constexpr int kAttendanceKind = 3;
constexpr int kCodeListRows = 6;

}  // namespace

TAttendancePage::TAttendancePage(TStudentEditor& editor, fw::TWinControl* page) : editor_(editor) {
    CreateComponents(page);
}

TAttendancePage::~TAttendancePage() = default;

void TAttendancePage::CreateComponents(fw::TWinControl* page) {
    TStudentEditor* owner = &editor_;
    AttndTermLabel = Place<fw::TLabel>(owner, page, "AttndTermLabel", "Select Term:", 8, 10, 70, 14);
    AttndTermLB = Place<fw::TComboBox>(owner, page, "AttndTermLB", "", 80, 6, 240, 21);
    AttndTermLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    TermLabel = Place<fw::TLabel>(owner, page, "TermLabel", "", 330, 10, 400, 14);

    AttndGrid = Place<grid::TgdGrid>(owner, page, "AttndGrid", "", 8, 32, 700, 250);
    SetUpPageGrid(*AttndGrid);

    SchoolDaysLabel = Place<fw::TLabel>(owner, page, "SchoolDaysLabel", "Select School Days:", 8, 290, 120, 14);
    CodesLabel = Place<fw::TLabel>(owner, page, "CodesLabel", "Attendance Codes:", 150, 290, 120, 14);
    ShowVacationDays = Place<fw::TCheckBox>(owner, page, "ShowVacationDays", "Show Holidays", 440, 288, 110, 17);
    AddPts = Place<fw::TCheckBox>(owner, page, "AddPts", "Calculate a Grade; Participation, etc", 556, 288, 225, 17);
    DaysInSessionLB = Place<fw::TCheckListBox>(owner, page, "DaysInSessionLB", "", 8, 306, 130, 96);
    for (const char* day : kWeekdays) DaysInSessionLB->Items().Add(day);
    AttndCodes = Place<grid::TgdGrid>(owner, page, "AttndCodes", "", 150, 306, 420, 96);
    SetUpPageGrid(*AttndCodes);
    AddAttendCode = Place<fw::TButton>(owner, page, "AddAttendCode", "Add Code", 580, 306, 90, 22);
    DeleteAttndCode = Place<fw::TButton>(owner, page, "DeleteAttndCode", "Delete Code", 580, 330, 90, 22);

    grid::TgdGrid& g = *AttndGrid;
    g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { AttndGridCellLoaded(c, r, v); };
    g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { AttndGridCellEdit(c, r); };
    g.OnStartCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) { KeepDayCodesBeforeEdit(c, r); };
    g.OnUndoCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool, bool&) { PutBackDayCodes(c, r); };
    g.OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t c, int32_t r) {
        AttndGridComboDropDown(combo, c, r);
    };
    // The drop-down lists' lines (AttndGridsComboCellLoaded and AttndCodesComboCellLoaded).
    auto comboLine = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= static_cast<int>(comboItems_.size())) v = grid::TgdVariant(comboItems_[size_t(row - 1)]);
    };
    g.OnComboCellLoaded = comboLine;
    g.OnRowChanged = [this](fw::TObject*, int32_t o, int32_t n) { AttndGridRowChanged(o, n); };

    grid::TgdGrid& k = *AttndCodes;
    k.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { AttndCodesCellLoaded(c, r, v); };
    k.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { AttndCodesCellEdit(c, r); };
    k.OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) { AttndCodesEndCellEdit(c, r); };
    k.OnButtonClick = [this](fw::TObject*, int32_t c, int32_t r) { AttndCodesButtonClick(c, r); };
    k.OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t c, int32_t r) { AttndCodesComboInit(combo, c, r); };
    k.OnComboCellLoaded = comboLine;

    AddAttendCode->OnClick = [this](fw::TObject* s) { AddAttendCodeClick(s); };
    DeleteAttndCode->OnClick = [this](fw::TObject* s) { DeleteAttndCodeClick(s); };
    DaysInSessionLB->OnClickCheck = [this](fw::TObject* s) { DaysInSessionLBClick(s); };
    ShowVacationDays->OnClick = [this](fw::TObject* s) { ShowVacationDaysClick(s); };
    AddPts->OnClick = [this](fw::TObject* s) { AddPtsClick(s); };
    AttndTermLB->OnChange = [this](fw::TObject* s) { AttndTermLBChange(s); };
}

void TAttendancePage::Resize(int width, int) {
    // The lower controls are placed from the page's own bottom (below the notebook's tabs),
    // and the school-day list is as tall as its seven days, so Saturday never hides.
    const fw::TWinControl* page = AttndGrid->Parent();
    const int bottom = page ? page->ClientHeight() : 0;
    const int listHeight = std::max(96, 7 * DaysInSessionLB->ItemHeight() + 6);
    const int lower = bottom - listHeight - 6, top = lower - 16;
    if (top - AttndGrid->Top() < 60) return;
    AttndGrid->SetBounds(AttndGrid->Left(), AttndGrid->Top(), std::max(width - 40, 50), top - AttndGrid->Top() - 7);
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{SchoolDaysLabel, CodesLabel, ShowVacationDays, AddPts})
        c->SetBounds(c->Left(), top, c->Width(), c->Height());
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{DaysInSessionLB, AttndCodes})
        c->SetBounds(c->Left(), lower, c->Width(), listHeight);
    AddAttendCode->SetBounds(AddAttendCode->Left(), lower, AddAttendCode->Width(), AddAttendCode->Height());
    DeleteAttndCode->SetBounds(DeleteAttndCode->Left(), lower + 24, DeleteAttndCode->Width(), DeleteAttndCode->Height());
}

void TAttendancePage::ClassLoaded() {
    shownOnce_ = false;
    sheet_.AttendanceTerm = 0;
    builtKey_.clear();
}

// What the built grid is made of besides the sheet's content: its font, width and size.
std::string TAttendancePage::GridKey() const {
    const grid::TgdGrid& g = *AttndGrid;
    const fw::TFont& f = *g.Font();
    std::string key = f.Name();
    for (int64_t v : {int64_t(f.Height()), int64_t(f.PixelsPerInch()), int64_t(f.Style().Bits()), int64_t(f.Color()),
                      int64_t(f.Charset()), int64_t(f.Pitch()), int64_t(f.Orientation()), int64_t(g.Width()),
                      int64_t(g.Height()), int64_t(g.Cols()), int64_t(g.Rows()), int64_t(g.FixedColCount()),
                      int64_t(g.FixedRowCount())})
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    return key;
}

// ---- building ----

void TAttendancePage::AttendanceShow() {
    BuildAttendanceGrid();
    grid::TgdGrid& g = *AttndGrid;
    if (!shownOnce_) {
        shownOnce_ = true;
        g.ClearSelection(7);
        if (g.CanFocus()) g.SetFocus();
    }
    if (g.Rows() > kAttendanceFixedRows && g.Cols() > sheet_.LeadingColumnCount()) {
        g.SetCurrentDataCol(g.Cols());
        g.SetCurrentDataRow(kAttendanceFixedRows + 1);
        g.SetLeftCol(std::max(g.FixedColCount() + 1, g.DataToDisplayCol(g.Cols())));
    }
}

// Refilled by code, the term list fires no change event, so showing the page never marks the
// class modified.
void TAttendancePage::FillTermList() {
    refilling_ = true;
    const std::string previous = AttndTermLB->ItemIndex() >= 0 ? AttndTermLB->Items()[AttndTermLB->ItemIndex()] : "";
    AttndTermLB->Items().Clear();
    const std::vector<std::string> items = sheet_.TermItems();
    for (const std::string& item : items) AttndTermLB->Items().Add(item);
    int chosen = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == previous) chosen = static_cast<int>(i);
    AttndTermLB->SetItemIndex(items.empty() ? -1 : chosen);
    sheet_.AttendanceTerm = std::max(chosen, 0);
    const bool visible = sheet_.TermListVisible();
    AttndTermLB->SetVisible(visible);
    AttndTermLabel->SetVisible(visible);
    // The term's description shows as the teacher typed it.
    TermLabel->SetCaption(fw::EscapeAccelerators(sheet_.TermLabelText()));
    refilling_ = false;
}

void TAttendancePage::BuildAttendanceGrid() {
    data::gradebooktype* c = editor_.Class();
    sheet_.Attach(c);
    if (!c) return;
    FillTermList();
    sheet_.Build(data::TodayDayNumber());

    // One font per code: the sheet's font name and size, no style, the code's colour.
    codeFonts_.clear();
    for (size_t k = 0; k < c->AttendanceCodeNames.size(); ++k) {
        auto f = std::make_unique<fw::TFont>();
        f->SetName(AttndGrid->Font()->Name());
        f->SetSize(AttndGrid->Font()->Size());
        f->SetColor(k < c->AttendanceCodeColors.size() ? c->AttendanceCodeColors[k] : fw::clBlack);
        codeFonts_.push_back(std::move(f));
    }

    refilling_ = true;
    ShowVacationDays->SetChecked(c->ATTNDSVD);
    AddPts->SetChecked(c->AATOG);
    for (int k = 0; k < 7; ++k) DaysInSessionLB->SetChecked(k, c->SchoolWeekdays[k] == 1);
    refilling_ = false;

    grid::TgdGrid& g = *AttndGrid;
    g.CloseDropDown();
    // Nothing the sheet shows changed since it was built (the page shown again): the grid
    // keeps its cells and is only painted again. A build would have taken the highlight off
    // the current student's name, so that goes as it would.
    std::string key = sheet_.ContentKey() + GridKey();
    if (key == builtKey_) {
        const int row = g.Rows() > 0 && g.HasCurrentCell() ? g.CurrentDataRow() : 0;
        if (sheet_.StudentOfRow(row) > 0) g.SetCellFont(1, row, nullptr);
        g.Invalidate();
        return;
    }
    builtKey_.clear();
    // The sheet is rebuilt under the paint lock: the settings of every cell change, and one
    // repaint at the end replaces an invalidation per cell.
    const TGridPaintLock lock(g);
    g.ResetCellProperties(grid::AllPropertyKinds);
    g.SetFixedRowCount(0);
    g.SetFixedColCount(0);
    g.SetCols(sheet_.ColCount());
    g.SetRows(sheet_.RowCount());
    g.SetFixedRowCount(std::min(kAttendanceFixedRows, std::max(0, g.Rows() - 1)));
    g.SetFixedColCount(std::min(1, std::max(0, g.Cols() - 1)));
    std::vector<int> dayColumns, otherColumns;
    std::vector<bool> holidayColumn(size_t(g.Cols()) + 1, false);
    std::vector<int> ordinalOfColumn(size_t(g.Cols()) + 1, 0);
    for (int col = 1; col <= g.Cols(); ++col) {
        grid::TgdCol* column = g.GetCol(col);
        // A code heads its column as the teacher typed it.
        column->SetHeading(fw::EscapeAccelerators(sheet_.Heading(col)));
        const bool day = sheet_.IsDayColumn(col);
        column->SetReadOnly(!day);
        if (col == 1) column->SetColor(fw::clBtnFace);
        if (!day) {
            if (col > 1) otherColumns.push_back(col);
            continue;
        }
        dayColumns.push_back(col);
        holidayColumn[size_t(col)] = sheet_.IsHolidayColumn(col);
        ordinalOfColumn[size_t(col)] = sheet_.OrdinalOfColumn(col);
    }
    // The cells row by row, in the order the grid keeps them, so each setting lands beside
    // the one before it.
    for (int row = 1; row <= g.Rows(); ++row) {
        // A column that showed a day before keeps no code colour.
        if (row > kAttendanceFixedRows)
            for (int col : otherColumns) g.SetCellFont(col, row, nullptr);
        if (row < kHolidayRow) {
            for (int col : dayColumns) g.SetCellReadOnly(col, row, grid::TgdReadOnly::roOn);
            continue;
        }
        if (row == kHolidayRow) {
            for (int col : dayColumns) g.SetCellControlType(col, row, grid::TgdControlType::ctCheck);
            continue;
        }
        const int student = sheet_.StudentOfRow(row);
        for (int col : dayColumns) {
            const bool holiday = holidayColumn[size_t(col)];
            const int code = sheet_.StudentDayCodeNumber(student, ordinalOfColumn[size_t(col)]);
            const fw::TFont* font =
                code >= 0 && static_cast<size_t>(code) < codeFonts_.size() ? codeFonts_[size_t(code)].get() : nullptr;
            g.ChangeCellWithFont(col, row, font, [holiday](grid::TgdSettings& s) {
                s.ButtonType = grid::TgdButtonType::btCombo;
                s.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
                s.CellReadOnly = holiday ? grid::TgdReadOnly::roOn : grid::TgdReadOnly::roOff;
            });
        }
    }
    LayoutCodeGrid();
    editor_.FitGridColumns(g, sheet_.LeadingColumnCount(), "ZZZZ", "");
    g.Invalidate();
    builtKey_ = sheet_.ContentKey() + GridKey();
}

void TAttendancePage::LayoutCodeGrid() {
    data::gradebooktype* c = editor_.Class();
    grid::TgdGrid& k = *AttndCodes;
    k.CloseDropDown();
    k.ResetCellProperties(grid::AllPropertyKinds);
    k.SetCols(sheet_.CodeGridColCount());
    k.SetRows(c ? static_cast<int32_t>(c->AttendanceCodeNames.size()) : 0);
    const int widths[] = {130, 60, 50, 60, 60};
    for (int col = 1; col <= k.Cols(); ++col) {
        k.GetCol(col)->SetHeading(sheet_.CodeHeading(col));
        k.GetCol(col)->SetWidth(widths[col - 1]);
        for (int row = 1; row <= k.Rows(); ++row) {
            switch (static_cast<TCodeColumn>(col)) {
                case TCodeColumn::ccVisible:
                case TCodeColumn::ccEmail:
                    k.ChangeCell(col, row, [](grid::TgdSettings& s) {
                        s.ButtonType = grid::TgdButtonType::btCombo;
                        s.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
                    });
                    break;
                case TCodeColumn::ccColor:
                    k.ChangeCell(col, row, [&](grid::TgdSettings& s) {
                        s.ButtonType = grid::TgdButtonType::btNormal;
                        s.CellReadOnly = grid::TgdReadOnly::roOn;
                        const size_t i = static_cast<size_t>(row - 1);
                        s.Color = i < c->AttendanceCodeColors.size() ? c->AttendanceCodeColors[i] : fw::clBlack;
                    });
                    break;
                default:
                    break;
            }
        }
    }
    k.Invalidate();
}

void TAttendancePage::RedrawSheet() { AttndGrid->Invalidate(); }

void TAttendancePage::Edited() {
    data::MarkClassModified(*editor_.Class());
    editor_.AutoSaveIfDue();
}

// ---- the sheet ----

void TAttendancePage::AttndGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    if (!editor_.Class()) return;
    if (sheet_.IsHolidayCheckCell(col, row)) {
        value = grid::TgdVariant(static_cast<int32_t>(sheet_.IsHolidayColumn(col) ? 1 : 0));
        return;
    }
    value = grid::TgdVariant(sheet_.CellText(col, row));
}

void TAttendancePage::AttndGridCellEdit(int32_t col, int32_t row) {
    data::gradebooktype* c = editor_.Class();
    if (!c || !sheet_.IsDayColumn(col) || row < kHolidayRow) return;
    Edited();
    grid::TgdGrid& g = *AttndGrid;
    const int n = sheet_.OrdinalOfColumn(col);
    if (row == kHolidayRow) {
        const bool on = EditedCellChecked(g);
        if (sheet_.SetHoliday(n, on)) {
            // Hidden holidays leave the sheet at once.
            BuildAttendanceGrid();
            return;
        }
        data::ComputeAttendanceTotals(*c, sheet_.TermListVisible() ? sheet_.AttendanceTerm + 1 : (c->TI > 0 ? 1 : 0));
        for (int r = kAttendanceFixedRows + 1; r <= g.Rows(); ++r)
            g.SetCellReadOnly(col, r, on ? grid::TgdReadOnly::roOn : grid::TgdReadOnly::roOff);
        RedrawSheet();
        return;
    }
    const int s = sheet_.StudentOfRow(row);
    if (s == 0) return;
    // The code going back after an undo was put back whole by PutBackDayCodes: the cell shows
    // only the code's letter, which names no code.
    if (!g.CellIsEdited()) return;
    sheet_.SetStudentDayCode(s, n, EditedCellText(g), AttendanceNotices());
    const int code = sheet_.StudentDayCodeNumber(s, n);
    g.SetCellFont(col, row, code >= 0 && static_cast<size_t>(code) < codeFonts_.size() ? codeFonts_[size_t(code)].get() : nullptr);
    data::ComputeAttendanceTotals(*c, sheet_.TermListVisible() ? sheet_.AttendanceTerm + 1 : (c->TI > 0 ? 1 : 0));
    // The cell shows the stored code's letter, not the name picked from the list.
    g.HideEditor(true);
    RedrawSheet();
}

void TAttendancePage::KeepDayCodesBeforeEdit(int32_t col, int32_t row) {
    dayEdit_ = {};
    const data::gradebooktype* c = editor_.Class();
    if (!c || !sheet_.IsStudentDayCell(col, row)) return;
    const data::studenttype* st = data::StudentAt(*c, sheet_.StudentOfRow(row));
    if (!st) return;
    dayEdit_ = {col, row, st->DayCodes};
}

void TAttendancePage::PutBackDayCodes(int32_t col, int32_t row) {
    data::gradebooktype* c = editor_.Class();
    if (!c || dayEdit_.Col != col || dayEdit_.Row != row) return;
    data::studenttype* st = data::StudentAt(*c, sheet_.StudentOfRow(row));
    if (!st) return;
    st->DayCodes = dayEdit_.Codes;
    dayEdit_ = {};
    grid::TgdGrid& g = *AttndGrid;
    const int code = sheet_.StudentDayCodeNumber(sheet_.StudentOfRow(row), sheet_.OrdinalOfColumn(col));
    g.SetCellFont(col, row, code >= 0 && static_cast<size_t>(code) < codeFonts_.size() ? codeFonts_[size_t(code)].get() : nullptr);
    data::ComputeAttendanceTotals(*c, sheet_.TermListVisible() ? sheet_.AttendanceTerm + 1 : (c->TI > 0 ? 1 : 0));
    RedrawSheet();
}

void TAttendancePage::AttndGridComboDropDown(grid::TgdComboGrid* combo, int32_t, int32_t) {
    comboItems_ = sheet_.CodeNames();
    if (!combo) return;
    combo->SetCols(1);
    combo->SetRows(static_cast<int32_t>(comboItems_.size()));
    combo->SetDropDownRows(kCodeListRows);
    combo->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDownList);
    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
    measure.Canvas().Font().Assign(*AttndGrid->Font());
    combo->SetDefaultColWidth(measure.Canvas().TextWidth("ZZZZZZZZZZZ"));
}

void TAttendancePage::AttndGridRowChanged(int32_t oldRow, int32_t newRow) {
    grid::TgdGrid& g = *AttndGrid;
    if (oldRow >= 1 && oldRow <= g.Rows() && sheet_.StudentOfRow(oldRow) > 0) g.SetCellFont(1, oldRow, nullptr);
    if (newRow >= 1 && newRow <= g.Rows() && sheet_.StudentOfRow(newRow) > 0) g.SetCellFont(1, newRow, &editor_.GridFontBlue);
}

// ---- the code grid ----

void TAttendancePage::AttndCodesCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    if (editor_.Class()) value = grid::TgdVariant(sheet_.CodeCellText(col, row));
}

void TAttendancePage::AttndCodesCellEdit(int32_t col, int32_t row) {
    if (!editor_.Class()) return;
    Edited();
    if (sheet_.EditCode(col, row, EditedCellText(*AttndCodes))) RedrawSheet();
}

void TAttendancePage::AttndCodesEndCellEdit(int32_t, int32_t) {
    if (editor_.Class()) BuildAttendanceGrid();
}

void TAttendancePage::AttndCodesComboInit(grid::TgdComboGrid* combo, int32_t col, int32_t) {
    comboItems_.clear();
    if (static_cast<TCodeColumn>(col) == TCodeColumn::ccVisible) comboItems_ = {"True", "False"};
    if (static_cast<TCodeColumn>(col) == TCodeColumn::ccEmail) comboItems_ = {"Yes", "No"};
    if (!combo) return;
    combo->SetCols(1);
    combo->SetRows(static_cast<int32_t>(comboItems_.size()));
    combo->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDownList);
}

void TAttendancePage::AttndCodesButtonClick(int32_t col, int32_t row) {
    data::gradebooktype* c = editor_.Class();
    if (!c || static_cast<TCodeColumn>(col) != TCodeColumn::ccColor || row < 1 ||
        row > static_cast<int>(c->AttendanceCodeNames.size()))
        return;
    fw::TColorDialog dialog;
    const size_t k = static_cast<size_t>(row - 1);
    dialog.Color = k < c->AttendanceCodeColors.size() ? c->AttendanceCodeColors[k] : fw::clBlack;
    if (!dialog.Execute()) return;
    Edited();
    sheet_.SetCodeColor(row, dialog.Color);
    AttndCodes->SetCellColor(col, row, dialog.Color);
    BuildAttendanceGrid();
}

void TAttendancePage::AddAttendCodeClick(fw::TObject*) {
    if (!editor_.Class()) return;
    Edited();
    sheet_.AddCode();
    BuildAttendanceGrid();
}

void TAttendancePage::DeleteAttndCodeClick(fw::TObject*) {
    data::gradebooktype* c = editor_.Class();
    if (!c) return;
    const int row = AttndCodes->Rows() > 0 && AttndCodes->HasCurrentCell() ? AttndCodes->CurrentDataRow() : 0;
    if (row < 1 || row > static_cast<int>(c->AttendanceCodeNames.size())) {
        fw::ShowMessage("Please select an attendance code row first.");
    } else if (editor_.ConfirmDelete("Attendance Code")) {
        // A code still stored on a day stays, so no day of the sheet changes its code.
        int days = 0;
        switch (sheet_.DeleteCode(row, days)) {
            case TCodeDeletion::cdDeleted:
                Edited();
                break;
            case TCodeDeletion::cdDefaultInUse:
                fw::ShowMessage("Sorry, the first attendance code is the code of every day not set yet, so it cannot be "
                                "deleted.  You can rename it instead.");
                break;
            case TCodeDeletion::cdInUse:
                fw::ShowMessage("Sorry, this attendance code is set on " + fw::IntToStr(days) +
                                " day(s) of your attendance sheet.  Set those days to another code first.");
                break;
            case TCodeDeletion::cdNoSuchCode:
                break;
        }
    }
    BuildAttendanceGrid();
}

// ---- switches ----

void TAttendancePage::DaysInSessionLBClick(fw::TObject*) {
    data::gradebooktype* c = editor_.Class();
    if (!c || refilling_) return;
    bool days[7];
    for (int k = 0; k < 7; ++k) days[k] = DaysInSessionLB->Checked(k);
    sheet_.Attach(c);
    if (!sheet_.SetSchoolWeekdays(days)) return;
    Edited();
    BuildAttendanceGrid();
}

void TAttendancePage::ShowVacationDaysClick(fw::TObject*) {
    data::gradebooktype* c = editor_.Class();
    if (!c || refilling_ || ShowVacationDays->Checked() == c->ATTNDSVD) return;
    Edited();
    c->ATTNDSVD = ShowVacationDays->Checked();
    if (!c->ATTNDSVD)
        fw::ShowMessage("Show Holidays is now off.  On the attendance spreadsheet, all holidays will now be hidden until "
                        "you check this box again.");
    BuildAttendanceGrid();
}

void TAttendancePage::AttndTermLBChange(fw::TObject*) {
    if (!editor_.Class() || refilling_) return;
    const int index = AttndTermLB->ItemIndex();
    if (index < 0 || index == sheet_.AttendanceTerm) return;
    AttndGrid->SetCols(1);
    sheet_.AttendanceTerm = index;
    BuildAttendanceGrid();
}

void TAttendancePage::AddPtsClick(fw::TObject*) {
    if (refilling_) return;
    // While the new-class questions switch points on, adding the assignment is not asked.
    SetDailyPoints(AddPts->Checked(), !editor_.NewClassMark);
}

void TAttendancePage::SetDailyPoints(bool on, bool ask) {
    data::gradebooktype* c = editor_.Class();
    if (!c) return;
    if (on != c->AATOG) {
        Edited();
        c->AATOG = on;
        // Whether an assignment takes the points is looked up as with points on: with them off
        // the lookup always says no, and the warning below would never show.
        c->AATOG = true;
        const bool hasAssignment = data::HasAttendanceAssignment(*c);
        c->AATOG = on;
        if (!hasAssignment) {
            if (on && (!ask || data::AskYesNo("Would you like to add student point values to the gradesheet now?")))
                data::AddAssignment(*c, "Attendance", 100, kAttendanceKind, "");
        } else if (!on) {
            fw::ShowMessage("Warning: You still use Attendance Points in your Gradesheet.");
        }
        BuildAttendanceGrid();
        editor_.RefreshPages();
        if (c->AATOG && data::HasAttendanceAssignment(*c)) editor_.ShowAttendanceMaxOption();
        if (on)
            fw::ShowMessage("Remember to set the number of points earned for each Attendance Code.  The default is 0 "
                            "meaning you will not see any points adding up if you do not set your own points.");
    }
    editor_.LocateHeaderRows();
    editor_.OAllGrid->Invalidate();
}

}  // namespace gradebook
