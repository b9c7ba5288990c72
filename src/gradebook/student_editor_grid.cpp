// The grade sheet's grid: its set-up for the current view, the cell events that fetch texts
// from the layout and hand edits to the edit rules, the drop-down lists, the painting of
// dropped scores, clicks, and the Add/Delete Test buttons.
#include <algorithm>

#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/grade_sheet_edits.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/grid_cells.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datetime/date_time_component.h"

namespace gradebook {

void TStudentEditor::WireGrid() {
    grid::TgdGrid& g = *AllGrid;
    g.SetHeadingOn(false);
    g.SetRowBarOn(false);
    g.SetStoreData(false);
    g.SetColMoving(false);
    g.SetRowMoving(false);
    g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { AllGridCellLoaded(c, r, v); };
    g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { AllGridCellEdit(c, r); };
    g.OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool& cancel) { AllGridEndCellEdit(c, r, cancel); };
    // A check box's score goes back as it was when its edit is undone: the box's old state
    // tells an empty score from 0 no more than the box does.
    g.OnStartCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) {
        if (Class() && !layout_.IsStudentInfoView()) TGradeSheetEdits(*Class(), layout_, editState_).KeepCheckBeforeEdit(c, r);
    };
    g.OnUndoCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool, bool&) {
        if (Class() && !layout_.IsStudentInfoView() && TGradeSheetEdits(*Class(), layout_, editState_).PutBackCheck(c, r))
            RedrawAfterEdit(TEditOutcome::eoRedraw, layout_.StudentAt(r));
    };
    g.OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t c, int32_t r) { AllGridComboInit(combo, c, r); };
    g.OnComboCellLoaded = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= static_cast<int>(comboItems_.size())) v = grid::TgdVariant(comboItems_[static_cast<size_t>(row - 1)]);
    };
    g.OnPaintCell = [this](fw::TObject*, int32_t c, int32_t r, const fw::TRect& rect, grid::TgdPaintCellState,
                           bool& cancel) { AllGridPaintCell(c, r, rect, cancel); };
    g.OnClickCell = [this](fw::TObject*, int32_t, int32_t, int32_t c, int32_t r, int32_t, int32_t) { AllGridClickCell(c, r); };
    g.OnButtonClick = [this](fw::TObject*, int32_t c, int32_t r) { AllGridButtonClick(c, r); };
    g.OnDblClickCell = [this](fw::TObject*, int32_t c, int32_t r, int32_t) { AllGridDblClickCell(c, r); };
    g.OnRowChanged = [this](fw::TObject*, int32_t o, int32_t n) { AllGridRowChanged(o, n); };
    g.OnKeyDown = [this](fw::TObject* s, uint16_t& key, fw::TShiftState shift) { KeyDownHandler(s, key, shift); };
}

// ---- layout ----

void TStudentEditor::LocateHeaderRows() {
    layout_.Attach(Class());
    layout_.LocateHeaderRows();
}

void TStudentEditor::SetupGradeGrids(bool gradeSheetOnly) {
    grid::TgdGrid& g = *AllGrid;
    layout_.Rebuild();
    g.CloseDropDown();
    // Every cell's settings change: one repaint at the end instead of one per cell.
    const TGridPaintLock lock(g);
    g.ResetCellProperties(grid::AllPropertyKinds);
    const bool info = layout_.IsStudentInfoView();
    g.SetFixedRowCount(0);
    g.SetFixedColCount(0);
    g.SetCols(layout_.ColCount());
    g.SetRows(layout_.RowCount());
    g.SetFixedRowCount(std::min(info ? 1 : layout_.FixedRows(), std::max(0, g.Rows() - 1)));
    g.SetFixedColCount(std::min(info ? 1 : layout_.FixedCols(), std::max(0, g.Cols() - 1)));
    // Row by row, in the order the grid keeps the settings.
    for (int row = 1; row <= g.Rows(); ++row) {
        for (int col = 1; col <= g.Cols(); ++col) {
            const TCellSetup s = layout_.CellSetup(col, row);
            g.ChangeCell(col, row, [&](grid::TgdSettings& set) {
                set.CellReadOnly = s.ReadOnly ? grid::TgdReadOnly::roOn : grid::TgdReadOnly::roOff;
                set.Color = s.Grey ? fw::clBtnFace : fw::clWhite;
                switch (s.Button) {
                    case TCellButton::cbNone: set.ButtonType = grid::TgdButtonType::btNone; break;
                    case TCellButton::cbNormal: set.ButtonType = grid::TgdButtonType::btNormal; break;
                    case TCellButton::cbComboList:
                        set.ButtonType = grid::TgdButtonType::btCombo;
                        set.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
                        break;
                    case TCellButton::cbComboTyping:
                        set.ButtonType = grid::TgdButtonType::btCombo;
                        set.DropDownStyle = grid::TgdDropDownStyle::ddDropDown;
                        break;
                    case TCellButton::cbDateTime:
                        set.ButtonType = grid::TgdButtonType::btDateTimeDropDown;
                        set.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
                        break;
                }
                set.ControlType = s.Check ? grid::TgdControlType::ctCheck : grid::TgdControlType::ctText;
            });
            if (s.Button == TCellButton::cbDateTime) g.SetCellDateTimeDef(col, row, gdDateTime);
            if (s.NameFont) g.SetCellFont(col, row, &GridFontBlue);
        }
    }
    if (info) {
        FitGridColumns(g, 1, "ZZ/ZZ/ZZZZZZZZZZZZZ", "ZZZZZZZZZZ");
        lastFittedColCount_ = -1;
    } else if (g.Cols() != lastFittedColCount_) {
        FitGridColumns(g, 2, "ZZ/ZZ/ZZZZ ZZZZ", "ZZ/ZZ/ZZZZZ");
        fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
        measure.Canvas().Font().Assign(*g.Font());
        if (g.Cols() >= 1) g.GetCol(1)->SetWidth(measure.Canvas().TextWidth("ZZ.") + 19);
        lastFittedColCount_ = g.Cols();
    }
    g.Invalidate();
    if (!gradeSheetOnly) SetupStudentGradeGrid();
}

// ---- cells ----

void TStudentEditor::AllGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    if (!Class()) return;
    if (layout_.IsCheckCell(col, row)) {
        value = grid::TgdVariant(static_cast<int32_t>(layout_.IsChecked(col, row) ? 1 : 0));
        return;
    }
    value = grid::TgdVariant(layout_.CellText(col, row));
}

void TStudentEditor::AllGridCellEdit(int32_t col, int32_t row) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    TGradeSheetEdits edits(*c, layout_, editState_);
    // The Max Points of an "Attendance" assignment follow the daily maximum of the Options page.
    edits.ShowAttendanceMaxOption = [this](int) { ShowAttendanceMaxOption(); };
    TEditOutcome outcome = TEditOutcome::eoNone;
    if (layout_.IsStudentInfoView()) {
        outcome = edits.EditStudentInfo(col, row, EditedCellText(*AllGrid));
    } else if (layout_.IsAssignmentColumn(col) && layout_.StudentAt(row) > 0) {
        if (layout_.IsCheckCell(col, row)) {
            // The box going back after an undo: its score was put back whole (PutBackCheck).
            if (!AllGrid->CellIsEdited()) return;
            outcome = edits.EditCheck(col, row, EditedCellChecked(*AllGrid));
            ShowStoredCheck(*AllGrid, layout_.IsChecked(col, row));
        } else {
            edits.BeforeStyleRefusal = [this] { AllGrid->SetCurrentDataRow(layout_.HeaderRow(THeaderField::hfTestStyle)); };
            outcome = edits.EditScore(col, row, EditedCellText(*AllGrid));
            if (outcome == TEditOutcome::eoRefused) return;
        }
    } else if (layout_.IsAssignmentColumn(col) && layout_.IsHeaderRow(row)) {
        outcome = edits.EditHeader(col, row, EditedCellText(*AllGrid));
    } else if (layout_.IsAssignmentColumn(col) && row == 1) {
        outcome = edits.EditName(col, EditedCellText(*AllGrid));
        if (Visible() && AllGrid->Visible()) AllGrid->CloseDropDown();
    }
    RedrawAfterEdit(outcome, layout_.StudentAt(row));
}

void TStudentEditor::AllGridEndCellEdit(int32_t col, int32_t row, bool&) {
    data::gradebooktype* c = Class();
    if (!c) return;
    TGradeSheetEdits edits(*c, layout_, editState_);
    const int student = editState_.EditedStudent > 0 ? editState_.EditedStudent : layout_.StudentAt(row);
    RedrawAfterEdit(edits.EndScoreEdit(col, row), student);
}

void TStudentEditor::RedrawAfterEdit(TEditOutcome outcome, int student) {
    if (outcome == TEditOutcome::eoRelayout) {
        SetupGradeGrids(false);
    } else if (outcome == TEditOutcome::eoRedraw || (outcome == TEditOutcome::eoRedrawStudent && student <= 0)) {
        AllGrid->Invalidate();
    } else if (outcome == TEditOutcome::eoRedrawStudent) {
        // A score changes its student's results only, and the class's possible points of a
        // term when they were not known yet; every other cell shows what it showed.
        grid::TgdGrid& g = *AllGrid;
        g.InvalidateRow(g.DataToDisplayRow(layout_.RowOfStudent(student)));
        const int pointsRow = layout_.HeaderRow(THeaderField::hfMaxPoints);
        if (pointsRow > 0)
            for (int col = 3; col <= layout_.FixedCols(); ++col)
                g.InvalidateCell(g.DataToDisplayCol(col), g.DataToDisplayRow(pointsRow));
    }
}

void TStudentEditor::AllGridComboInit(grid::TgdComboGrid* combo, int32_t col, int32_t row) {
    comboItems_.clear();
    if (!combo || !Class()) return;
    const TComboList list = layout_.ComboListOf(col, row);
    comboItems_ = list.Items;
    combo->SetCols(1);
    combo->SetRows(static_cast<int32_t>(comboItems_.size()));
    if (list.VisibleRows > 0) combo->SetDropDownRows(list.VisibleRows);
    const TCellSetup s = layout_.CellSetup(col, row);
    combo->SetDropDownStyle(s.Button == TCellButton::cbComboList ? grid::TgdDropDownStyle::ddDropDownList
                                                                  : grid::TgdDropDownStyle::ddDropDown);
    // In a list without typing, a letter goes to the line it begins.
    combo->SetAutoSearch(s.Button == TCellButton::cbComboList ? grid::TgdComboAutoSearchType::asTop
                                                              : grid::TgdComboAutoSearchType::asNone);
    if (list.IsTestNames) editState_.NameListOpened = true;
}

// Dropped scores are struck through; an empty score shows a short stroke.
void TStudentEditor::AllGridPaintCell(int32_t col, int32_t row, const fw::TRect& rect, bool& cancel) {
    const data::gradebooktype* c = Class();
    if (!c || layout_.IsStudentInfoView() || layout_.IsCheckCell(col, row)) return;
    const int j = layout_.AssignmentAt(col);
    const data::studenttype* s = data::StudentAt(*c, layout_.StudentAt(row));
    if (j == 0 || !s || static_cast<size_t>(j) > s->WorkingScores.size()) return;
    if (s->WorkingScores[static_cast<size_t>(j - 1)] != data::kSkipScore) return;
    fw::TCanvas& canvas = AllGrid->Canvas();
    const fw::TColor pen = canvas.Pen().Color(), brush = canvas.Brush().Color();
    const std::string raw = static_cast<size_t>(j) <= s->RawScores.size() ? s->RawScores[static_cast<size_t>(j - 1)] : "";
    const int space = canvas.TextWidth(" ");
    canvas.Brush().SetColor(fw::clWhite);
    canvas.FillRect(rect);
    canvas.Font().SetColor(fw::clBlack);
    canvas.TextOut(rect.Left + space, rect.Top + 1, raw);
    const int middle = (rect.Top + rect.Bottom) / 2;
    canvas.Pen().SetColor(fw::clBlack);
    canvas.MoveTo(rect.Left, middle);
    canvas.LineTo(rect.Left + 2 * space + canvas.TextWidth(raw), middle);
    canvas.Pen().SetColor(pen);
    canvas.Brush().SetColor(brush);
    cancel = true;
}

// ---- clicks ----

void TStudentEditor::AllGridClickCell(int32_t col, int32_t row) {
    if (!Class()) return;
    if (layout_.IsStudentInfoView()) {
        if (layout_.StudentAt(row) > 0 && data::GetStudentField(*Class(), col, 0) == "General Notes")
            AllGridButtonClick(col, row);
        return;
    }
    if (col == 1 && layout_.StudentAt(row) > 0) {
        OpenStudentPage(layout_.StudentAt(row));
    } else if (layout_.IsAssignmentColumn(col) && row == layout_.HeaderRow(THeaderField::hfGradeMethod)) {
        fw::ShowMessage("The grading method is based on your category setting for this assignment.  Go to the "
                        "\"Category\" setup to change.");
    }
}

void TStudentEditor::AllGridButtonClick(int32_t col, int32_t row) {
    if (!Class()) return;
    const int n = layout_.StudentAt(row);
    if (n == 0) return;
    if (layout_.IsStudentInfoView()) {
        // The canned comments form comes with the notes and comments window.
        if (GradebookPorts().ShowCommentsForStudent) {
            GradebookPorts().ShowCommentsForStudent(*Class(), n);
            AllGrid->Invalidate();
        }
        return;
    }
    if (col == 1) OpenStudentPage(n);
}

void TStudentEditor::AllGridDblClickCell(int32_t col, int32_t row) {
    if (!Class() || layout_.IsStudentInfoView()) return;
    if ((col == 1 || col == 2) && layout_.StudentAt(row) > 0) OpenStudentPage(layout_.StudentAt(row));
}

void TStudentEditor::AllGridRowChanged(int32_t oldRow, int32_t newRow) {
    grid::TgdGrid& g = *AllGrid;
    if (g.Cols() < 3) return;
    const int nameCol = layout_.IsStudentInfoView() ? 1 : 2;
    if (oldRow >= 1 && oldRow <= g.Rows() && layout_.StudentAt(oldRow) > 0) g.SetCellFont(nameCol, oldRow, nullptr);
    if (newRow >= 1 && newRow <= g.Rows() && layout_.StudentAt(newRow) > 0) g.SetCellFont(nameCol, newRow, &GridFontBlue);
}

// ---- buttons ----

void TStudentEditor::AddTestClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::AddAssignment(*c, "", 0, 0, "");
    data::MarkClassModified(*c);
    RefreshPages();
    AllGrid->ClearSelection(7);
    if (AllGrid->CanFocus()) AllGrid->SetFocus();
    const int lastCol = AllGrid->Cols();
    if (lastCol >= 1 && AllGrid->Rows() >= 1) {
        AllGrid->SetCurrentDataCol(lastCol);
        AllGrid->SetCurrentDataRow(1);
        AllGrid->SetLeftCol(std::max(AllGrid->FixedColCount() + 1, AllGrid->DataToDisplayCol(lastCol)));
        if (Visible()) AllGrid->DropDownCombo();
    }
}

void TStudentEditor::DeleteTestClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    const int j = layout_.AssignmentAt(AllGrid->CurrentDataCol());
    if (j < 1 || j > c->NE) {
        fw::ShowMessage("No test selected");
        return;
    }
    if (!data::AskYesNo("Are you sure you want to delete " + c->AssignmentNames[static_cast<size_t>(j - 1)] + "?")) return;
    data::DeleteAssignment(*c, j);
    data::MarkClassModified(*c);
    RefreshPages();
}

}  // namespace gradebook
