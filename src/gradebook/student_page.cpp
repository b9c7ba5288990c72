// The student page: one student at a time, chosen in the drop-down or stepped through with
// the arrows; the field grid with the student's fields and the two web passwords; the
// grade row with the grade sheet's columns for this student; adding and deleting students
// and student fields, and giving every student a new random ID.
#include <algorithm>
#include <functional>

#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/grade_sheet_edits.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/grid_cells.h"
#include "gradebook/page_controls.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_fields.h"
#include "gradebook/student_page_notes.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"

namespace gradebook {

namespace {

constexpr fw::TColor kNotesYellow = 0xFFFF;

}  // namespace

void TStudentEditor::CreateStudentPage(fw::TWinControl* page) {
    DropDownNames = Place<fw::TComboBox>(this, page, "DropDownNames", "", 8, 8, 220, 21);
    DropDownNames->SetStyle(fw::TComboBoxStyle::csDropDownList);
    PrevStud = Place<fw::TButton>(this, page, "PrevStud", "<", 268, 6, 25, 25);
    NextStud = Place<fw::TButton>(this, page, "NextStud", ">", 296, 6, 25, 25);
    StudentNumLabel = Place<fw::TLabel>(this, page, "StudentNumLabel", "", 330, 12, 220, 14);
    FieldGrid = Place<grid::TgdGrid>(this, page, "FieldGrid", "", 8, 40, 300, 240);
    Button6 = Place<fw::TButton>(this, page, "Button6", "Add Student", 320, 40, 110, 25);
    DeleteStud = Place<fw::TButton>(this, page, "DeleteStud", "Delete Student", 438, 40, 110, 25);
    Button1 = Place<fw::TButton>(this, page, "Button1", "Randomize IDs", 556, 40, 110, 25);
    AddStudDataField = Place<fw::TButton>(this, page, "AddStudDataField", "Add Data Field", 320, 70, 110, 25);
    DeleteStudDataField = Place<fw::TButton>(this, page, "DeleteStudDataField", "Delete Data Field", 438, 70, 110, 25);
    StudGradesLabel = Place<fw::TLabel>(this, page, "StudGradesLabel", "Student Grades:", 8, 290, 120, 14);
    GradesGrid = Place<grid::TgdGrid>(this, page, "GradesGrid", "", 8, 306, 700, 48);

    grid::TgdGrid& f = *FieldGrid;
    SetUpPageGrid(f);
    f.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (Class()) v = grid::TgdVariant(FieldGridCell(*Class(), currentStudent_, c, r));
    };
    f.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { FieldGridEdit(c, r); };
    f.OnEndCellEdit = [this](fw::TObject*, int32_t, int32_t, bool&) {
        if (!nameEdited_) return;
        FillStudentNameList();
        ShowCurrentStudent();
        FitGridColumns(*AllGrid, 2, "ZZ/ZZ/ZZZZ ZZZZ", "ZZ/ZZ/ZZZZZ");
        FitGridColumns(*GradesGrid, 1, "ZZ/ZZ/ZZZZ ZZ", "");
        if (AllGrid->Cols() >= 1) {
            fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
            measure.Canvas().Font().Assign(*AllGrid->Font());
            AllGrid->GetCol(1)->SetWidth(measure.Canvas().TextWidth("ZZ.") + 19);
        }
    };
    const auto notes = [this](int32_t c, int32_t r) {
        if (!Class() || c != 2 || FieldRowKind(*Class(), r) != TFieldRowKind::frNotes || currentStudent_ < 1) return;
        if (GradebookPorts().ShowCommentsForStudent) GradebookPorts().ShowCommentsForStudent(*Class(), currentStudent_);
        FieldGrid->Invalidate();
    };
    f.OnClickCell = [notes](fw::TObject*, int32_t, int32_t, int32_t c, int32_t r, int32_t, int32_t) { notes(c, r); };
    f.OnButtonClick = [notes](fw::TObject*, int32_t c, int32_t r) { notes(c, r); };

    grid::TgdGrid& g = *GradesGrid;
    SetUpPageGrid(g);
    g.SetHeadingOn(false);
    g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        const int row = GradesGridLayoutRow(r);
        if (!Class() || row < 1) return;
        if (layout_.IsCheckCell(c, row)) {
            v = grid::TgdVariant(static_cast<int32_t>(layout_.IsChecked(c, row) ? 1 : 0));
            return;
        }
        v = grid::TgdVariant(layout_.CellText(c, row));
    };
    g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { GradesGridEdit(c, r); };
    // A check box's score goes back as it was when its edit is undone (as on the grade sheet).
    g.OnStartCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) {
        const int row = GradesGridLayoutRow(r);
        if (Class() && r == 2 && row >= 1) TGradeSheetEdits(*Class(), layout_, editState_).KeepCheckBeforeEdit(c, row);
    };
    g.OnUndoCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool, bool&) {
        const int row = GradesGridLayoutRow(r);
        if (!Class() || r != 2 || row < 1 || !TGradeSheetEdits(*Class(), layout_, editState_).PutBackCheck(c, row)) return;
        GradesGrid->Invalidate();
        AllGrid->Invalidate();
    };
    g.OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) {
        const int row = GradesGridLayoutRow(r);
        if (!Class() || r != 2 || row < 1) return;
        TGradeSheetEdits edits(*Class(), layout_, editState_);
        if (edits.EndScoreEdit(c, row) != TEditOutcome::eoNone) GradesGrid->Invalidate();
        AllGrid->Invalidate();
    };
    g.OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t c, int32_t r) {
        comboItems_.clear();
        const int row = GradesGridLayoutRow(r);
        if (!combo || !Class() || row < 1) return;
        // The grade sheet's current column follows the student's grade row.
        if (c <= AllGrid->Cols()) AllGrid->SetCurrentDataCol(c);
        const TComboList list = layout_.ComboListOf(c, row);
        comboItems_ = list.Items;
        combo->SetCols(1);
        combo->SetRows(static_cast<int32_t>(comboItems_.size()));
        combo->SetDropDownRows(6);
        combo->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDown);
    };
    g.OnComboCellLoaded = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= static_cast<int>(comboItems_.size())) v = grid::TgdVariant(comboItems_[size_t(row - 1)]);
    };

    DropDownNames->OnChange = [this](fw::TObject*) { ShowCurrentStudent(); };
    PrevStud->OnClick = [this](fw::TObject* s) { PrevStudClick(s); };
    NextStud->OnClick = [this](fw::TObject* s) { NextStudClick(s); };
    Button6->OnClick = [this](fw::TObject* s) { AddStudClick(s); };
    DeleteStud->OnClick = [this](fw::TObject* s) { DeleteStudClick(s); };
    AddStudDataField->OnClick = [this](fw::TObject* s) { AddStudDataFieldClick(s); };
    DeleteStudDataField->OnClick = [this](fw::TObject* s) { DeleteStudDataFieldClick(s); };
    Button1->OnClick = [this](fw::TObject* s) { RandomizeIdsClick(s); };
}

// ---- the student list ----

void TStudentEditor::FillStudentNameList() {
    const int selected = DropDownNames->ItemIndex();
    DropDownNames->Items().Clear();
    if (const data::gradebooktype* c = Class())
        for (const std::string& name : StudentListItems(*c)) DropDownNames->Items().Add(name);
    if (selected >= 0) DropDownNames->SetItemIndex(std::min(selected, DropDownNames->Items().Count() - 1));
    FillSortMethods();
    DeleteStud->SetVisible(Class() && data::StudentCount(*Class()) > 0);
}

// The field grid and the grade row show one student at a time: another student is another
// record under an edit still open there, which ends first with the student it was typed for.
bool TStudentEditor::ChangeStudent(const std::function<void()>& change) {
    return grid::ChangeShownRecord({FieldGrid, GradesGrid}, change);
}

void TStudentEditor::ShowCurrentStudent() {
    const int index = DropDownNames->ItemIndex();
    const int count = DropDownNames->Items().Count();
    if (index >= 0) {
        if (index + 1 != currentStudent_ && !ChangeStudent([&] { currentStudent_ = index + 1; })) {
            // The list goes back to the student whose edit stays open.
            DropDownNames->SetItemIndex(currentStudent_ >= 1 && currentStudent_ <= count ? currentStudent_ - 1 : -1);
            return;
        }
        // A name's edit ending on the way refills the list, which may have gone back meanwhile.
        if (DropDownNames->ItemIndex() != index) DropDownNames->SetItemIndex(index);
        PrevStud->SetEnabled(index > 0);
        NextStud->SetEnabled(index < count - 1);
        StudentNumLabel->SetCaption(StudentNumText(currentStudent_, count));
        if (studentPageNotes_) studentPageNotes_->ShowStudentPageNote(1);
    }
    FieldGrid->Invalidate();
    GradesGrid->Invalidate();
}

void TStudentEditor::PrevStudClick(fw::TObject*) {
    if (currentStudent_ <= 1 || !ChangeStudent([&] { --currentStudent_; })) return;
    if (currentStudent_ <= DropDownNames->Items().Count()) DropDownNames->SetItemIndex(currentStudent_ - 1);
    ShowCurrentStudent();
}

void TStudentEditor::NextStudClick(fw::TObject*) {
    if (!Class() || currentStudent_ >= data::StudentCount(*Class()) || !ChangeStudent([&] { ++currentStudent_; })) return;
    if (currentStudent_ <= DropDownNames->Items().Count()) DropDownNames->SetItemIndex(currentStudent_ - 1);
    ShowCurrentStudent();
}

// ---- the grids ----

void TStudentEditor::RefreshStudentPage(bool withFields) {
    if (!Class()) return;
    if (withFields) {
        grid::TgdGrid& f = *FieldGrid;
        const data::gradebooktype& c = *Class();
        f.ResetCellProperties(grid::AllPropertyKinds);
        f.SetFixedColCount(0);
        f.SetCols(2);
        f.SetRows(FieldGridRowCount(c));
        f.SetFixedColCount(1);
        f.GetCol(1)->SetHeading("Student Fields");
        f.GetCol(2)->SetHeading("Value");
        f.GetCol(1)->SetReadOnly(true);
        f.GetCol(1)->SetColor(fw::clBtnFace);
        f.GetCol(1)->SetWidth(130);
        f.GetCol(2)->SetWidth(std::max(f.ClientWidth() - 134, 80));
        for (int row = 1; row <= f.Rows(); ++row) {
            switch (FieldRowKind(c, row)) {
                case TFieldRowKind::frNotes:
                    f.SetCellColor(1, row, kNotesYellow);
                    f.ChangeCell(2, row, [](grid::TgdSettings& s) {
                        s.CellReadOnly = grid::TgdReadOnly::roOn;
                        s.ButtonType = grid::TgdButtonType::btNormal;
                    });
                    break;
                case TFieldRowKind::frStudentPassword:
                case TFieldRowKind::frParentPassword:
                    f.SetCellReadOnly(2, row, grid::TgdReadOnly::roOn);
                    break;
                default:
                    break;
            }
        }
        f.Invalidate();
    }
    SetupGradeGrids(!withFields);
    GradesGrid->Invalidate();
}

int TStudentEditor::GradesGridLayoutRow(int row) const {
    if (row == 1) return 1;
    if (row != 2 || currentStudent_ < 1 || !Class() || currentStudent_ > data::StudentCount(*Class())) return 0;
    return layout_.RowOfStudent(currentStudent_);
}

void TStudentEditor::SetupStudentGradeGrid() {
    grid::TgdGrid& g = *GradesGrid;
    const bool scores = !layout_.IsStudentInfoView();
    StudGradesLabel->SetVisible(scores);
    g.SetVisible(scores);
    if (!scores || !Class()) return;
    g.CloseDropDown();
    g.ResetCellProperties(grid::AllPropertyKinds);
    g.SetFixedRowCount(0);
    g.SetFixedColCount(0);
    g.SetCols(layout_.ColCount());
    g.SetRows(2);
    g.SetFixedColCount(std::min(layout_.FixedCols(), std::max(0, g.Cols() - 1)));
    const int studentRow = layout_.FixedRows() + 1;
    for (int col = 1; col <= g.Cols(); ++col) {
        const bool assignment = layout_.IsAssignmentColumn(col);
        g.ChangeCell(col, 1, [&](grid::TgdSettings& s) {
            s.CellReadOnly = grid::TgdReadOnly::roOn;
            s.Color = assignment ? fw::clWhite : fw::clBtnFace;
        });
        // Row 2 takes the kind of the student's cell on the grade sheet.
        const TCellSetup setup = layout_.CellSetup(col, currentStudent_ >= 1 ? GradesGridLayoutRow(2) : studentRow);
        // Scores of "Fixed" and "Attendance" assignments are not typed here.
        const std::string style = assignment ? layout_.AssignmentStyle(layout_.AssignmentAt(col)) : "";
        const bool readOnly = !assignment || setup.ReadOnly || style == "Fixed" || style == "Attendance";
        g.ChangeCell(col, 2, [&](grid::TgdSettings& s) {
            s.CellReadOnly = readOnly ? grid::TgdReadOnly::roOn : grid::TgdReadOnly::roOff;
            s.Color = assignment ? fw::clWhite : fw::clBtnFace;
            s.ControlType = assignment && setup.Check ? grid::TgdControlType::ctCheck : grid::TgdControlType::ctText;
            if (!readOnly && setup.Button == TCellButton::cbComboTyping) {
                s.ButtonType = grid::TgdButtonType::btCombo;
                s.DropDownStyle = grid::TgdDropDownStyle::ddDropDown;
            } else {
                s.ButtonType = grid::TgdButtonType::btNone;
            }
        });
    }
    g.Invalidate();
}

// ---- edits ----

void TStudentEditor::FieldGridEdit(int32_t col, int32_t row) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    if (col != 2) return;
    if (row == 1) nameEdited_ = true;
    if (currentStudent_ >= 1 && FieldRowKind(*c, row) == TFieldRowKind::frField)
        data::SetStudentField(*c, row, currentStudent_, EditedCellText(*FieldGrid));
}

void TStudentEditor::GradesGridEdit(int32_t col, int32_t row) {
    data::gradebooktype* c = Class();
    const int sheetRow = GradesGridLayoutRow(row);
    if (!c || row != 2 || sheetRow < 1 || !layout_.IsAssignmentColumn(col)) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    TGradeSheetEdits edits(*c, layout_, editState_);
    const bool check = layout_.IsCheckCell(col, sheetRow);
    // A box going back after an undo: its score was put back whole (PutBackCheck).
    if (check && !GradesGrid->CellIsEdited()) return;
    const TEditOutcome outcome = check ? edits.EditCheck(col, sheetRow, EditedCellChecked(*GradesGrid), TCheckPage::cpStudentPage)
                                       : edits.EditScore(col, sheetRow, EditedCellText(*GradesGrid));
    if (check) ShowStoredCheck(*GradesGrid, layout_.IsChecked(col, sheetRow));
    if (outcome != TEditOutcome::eoNone) {
        GradesGrid->Invalidate();
        AllGrid->Invalidate();
    }
}

// ---- students ----

void TStudentEditor::AddStudClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    AddStudentRecord();
}

// A new last student, shown on the student page with the cursor in its first field.
void TStudentEditor::AddStudentRecord() {
    data::gradebooktype* c = Class();
    if (!c) return;
    if (NBControl->PageIndex() != kPageStudent) NBControl->SetPageIndex(kPageStudent);
    if (!ChangeStudent([&] { currentStudent_ = data::AddStudent(*c, false); })) return;
    FillStudentNameList();
    RefreshPages();
    if (DropDownNames->Items().Count() > 0) DropDownNames->SetItemIndex(DropDownNames->Items().Count() - 1);
    ShowCurrentStudent();
    FieldGrid->ClearSelection(7);
    if (FieldGrid->Rows() >= 1) {
        FieldGrid->SetCurrentDataCol(2);
        FieldGrid->SetCurrentDataRow(1);
    }
    if (Visible() && FieldGrid->CanFocus()) FieldGrid->SetFocus();
}

void TStudentEditor::DeleteStudClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    int n = currentStudent_;
    if (NBControl->PageIndex() == kPageGradeSheet)
        n = AllGrid->Rows() > 0 ? AllGrid->CurrentDataRow() - (layout_.IsStudentInfoView() ? 1 : layout_.FixedRows()) : 0;
    if (n <= 0 || n > data::StudentCount(*c)) {
        fw::ShowMessage("No student is selected.");
        return;
    }
    const std::string name = data::GetStudentField(*c, 1, n);
    if (!data::AskYesNo("Are you sure you want to delete" + (name.empty() ? std::string() : " " + name) + "?")) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    const bool deleted = ChangeStudent([&] {
        data::DeleteStudent(*c, n);
        currentStudent_ = std::min(currentStudent_, data::StudentCount(*c));
    });
    if (!deleted) return;
    if (DropDownNames->ItemIndex() >= data::StudentCount(*c)) DropDownNames->SetItemIndex(currentStudent_ - 1);
    RefreshPages();
    FillStudentNameList();
    ShowCurrentStudent();
}

// ---- student fields ----

void TStudentEditor::AddStudDataFieldClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    std::string name;
    if (fw::InputQuery("New Student Field", "Type the name of the new student field to add:", name)) {
        data::TrimTrailingBlanks(name);
        // A field without a name could never be told apart or deleted.
        if (!name.empty() && data::AskYesNo("Are you sure you want to add the student field " + name + "?")) {
            data::MarkClassModified(*c);
            AutoSaveIfDue();
            data::AddStudentField(*c, name);
        }
    }
    RefreshStudentPage(true);
    FillSortMethods();
}

void TStudentEditor::DeleteStudDataFieldClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    const int row = FieldGrid->Rows() > 0 ? FieldGrid->CurrentDataRow() : 0;
    if (row < 1 || row > FieldGrid->Rows()) {
        fw::ShowMessage("Please select a student data row first.");
        return;
    }
    const TFieldRowKind kind = FieldRowKind(*c, row);
    // The password rows are no student fields: nothing to delete there.
    if (kind == TFieldRowKind::frStudentPassword || kind == TFieldRowKind::frParentPassword) {
        fw::ShowMessage("Please select a student data row first.");
        return;
    }
    const std::string name = c->StudentFieldNames[size_t(row - 1)];
    if (data::AskYesNo("Are you sure you want to delete " + name +
                       "?  All student information will be lost for this field. ")) {
        const size_t before = c->StudentFieldNames.size();
        data::DeleteStudentField(*c, name);
        if (c->StudentFieldNames.size() != before) {
            data::MarkClassModified(*c);
            AutoSaveIfDue();
        }
    }
    RefreshStudentPage(true);
    FillSortMethods();
}

void TStudentEditor::RandomizeIdsClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    if (data::AskYesNo("Are you sure you want to create random ID numbers for your students?")) {
        for (int n = 1; n <= data::StudentCount(*c); ++n) data::AssignRandomStudentId(*c, n);
        data::MarkClassModified(*c);
    }
    RefreshPages();
}

}  // namespace gradebook
