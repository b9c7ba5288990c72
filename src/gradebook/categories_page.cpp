// The "Categories/Terms" page (the category grid and the term grid with their buttons) and
// the "Analyze" page (the statistics choices and the read-only statistics grid). The rules
// live in category_term_edits.h and statistics_layout.h; this file places the controls and
// hands their events over.
#include <algorithm>

#include "data/class_object.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/grid_cells.h"
#include "gradebook/statistics_layout.h"
#include "gradebook/page_controls.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datagrid/edited_cell.h"
#include "grid/datetime/date_time_component.h"

namespace gradebook {

namespace {

// Posted to the window after a typed term date was refused (column, row).
constexpr fw::UINT kTermDateRefusedMessage = fw::WM_USER + 0x41;

}  // namespace

void TStudentEditor::CreateCategoriesPages(fw::TWinControl* categories, fw::TWinControl* analyze) {
    Place<fw::TLabel>(this, categories, "Label5", "Category Setup", 8, 6, 200, 14);
    CategoryGrid = Place<grid::TgdGrid>(this, categories, "CategoryGrid", "", 8, 22, 600, 160);
    AddCategory = Place<fw::TButton>(this, categories, "AddCategory", "Add New Category", 8, 188, 130, 25);
    DeleteCategory = Place<fw::TButton>(this, categories, "DeleteCategory", "Delete Category", 146, 188, 130, 25);
    Place<fw::TLabel>(this, categories, "Label6", "Terms", 8, 222, 200, 14);
    TermGrid = Place<grid::TgdGrid>(this, categories, "TermGrid", "", 8, 238, 600, 120);
    AddNewTerm = Place<fw::TButton>(this, categories, "AddNewTerm", "Add New Term", 8, 364, 130, 25);
    DeleteTerm = Place<fw::TButton>(this, categories, "DeleteTerm", "Delete Term", 146, 364, 130, 25);

    TestGrid = Place<grid::TgdGrid>(this, analyze, "TestGrid", "", 8, 8, 700, 250);
    Place<fw::TLabel>(this, analyze, "Label8", "View Exam Statistics:", 8, 270, 160, 14);
    ExamStatsLB = Place<fw::TCheckListBox>(this, analyze, "ExamStatsLB", "", 8, 286, 160, 90);
    Place<fw::TLabel>(this, analyze, "Label9", "View Student Statistics:", 180, 270, 160, 14);
    StudentStatsLB = Place<fw::TCheckListBox>(this, analyze, "StudentStatsLB", "", 180, 286, 160, 90);
    Place<fw::TLabel>(this, analyze, "Label10", "Show Statistics for groups of:", 352, 286, 180, 14);
    GroupCB = Place<fw::TComboBox>(this, analyze, "GroupCB", "", 352, 318, 120, 21);
    GroupCB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    for (const char* item : {"No Grouping", "2", "3", "4", "5", "6", "7", "8"}) GroupCB->Items().Add(item);

    SetUpPageGrid(*CategoryGrid);
    SetUpPageGrid(*TermGrid);
    SetUpPageGrid(*TestGrid);

    // Categories.
    CategoryGrid->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (Class()) v = grid::TgdVariant(TCategoryTermEdits(*Class()).CategoryCell(c, r));
    };
    CategoryGrid->OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
        if (!Class()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        TCategoryTermEdits(*Class()).EditCategory(c, r, EditedCellText(*CategoryGrid));
        // A name picked or typed may be wider than its column: the columns fit the texts again.
        FitGridColumns(*CategoryGrid, 3, "", "ZZZ");
    };
    CategoryGrid->OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t, bool&) {
        if (Class()) TCategoryTermEdits(*Class()).EndCategoryEdit(c);
    };
    CategoryGrid->OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t c, int32_t) {
        pageComboItems_.clear();
        if (!combo || !Class()) return;
        const TPageList list = TCategoryTermEdits(*Class()).CategoryList(c);
        pageComboItems_ = list.Items;
        combo->SetCols(1);
        combo->SetRows(static_cast<int32_t>(pageComboItems_.size()));
        combo->SetDropDownRows(list.VisibleRows);
    };
    CategoryGrid->OnComboCellLoaded = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= static_cast<int>(pageComboItems_.size()))
            v = grid::TgdVariant(pageComboItems_[size_t(row - 1)]);
    };
    AddCategory->OnClick = [this](fw::TObject* s) { AddCategoryClick(s); };
    DeleteCategory->OnClick = [this](fw::TObject* s) { DeleteCategoryClick(s); };

    // Terms.
    TermGrid->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (Class()) v = grid::TgdVariant(TCategoryTermEdits(*Class()).TermCell(c, r));
    };
    TermGrid->OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
        if (!Class()) return;
        // A date being typed is taken when its edit ends: each key would otherwise store (and
        // move the term's assignments to) a date half typed. A date picked from the calendar
        // is taken at once.
        if ((c == kTermStart || c == kTermEnd) && grid::EditedCellValue(*TermGrid).IsText()) return;
        data::MarkClassModified(*Class());
        AutoSaveIfDue();
        if (!TCategoryTermEdits(*Class()).EditTerm(c, r, EditedCellText(*TermGrid))) {
            // The refused date: moving off the cell and back shows the old date again.
            TermGrid->SetCurrentDataCol(kTermEnd);
            TermGrid->SetCurrentDataCol(kTermStart);
        }
        TermGrid->Invalidate();
    };
    TermGrid->OnEndCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool&) {
        if (!Class() || (c != kTermStart && c != kTermEnd)) return;
        const grid::TgdVariant typed = grid::EditedCellValue(*TermGrid);
        if (!typed.IsText()) return;
        const std::string text = fw::VarToStr(typed.Value());
        // A text that is no date in the short date format leaves the term as it was; the cell
        // shows the stored date again once the edit is over.
        bool refused = false;
        if (data::LocalDateToStored(text).empty()) {
            fw::ShowMessage("'" + text + "' is not a valid date.");
            refused = true;
        } else {
            data::MarkClassModified(*Class());
            AutoSaveIfDue();
            refused = !TCategoryTermEdits(*Class()).EditTerm(c, r, text);
        }
        // A refused date stays in the cell while the cursor stays on it (the edit ended by a
        // click outside the grid, or by Enter on the last cell): once the edit is over, the
        // cursor goes to the end date and back, which shows the stored date again. The move
        // waits for the message loop: the grid takes no move while it ends an edit.
        if (refused && !fw::PostMessage(Handle(), kTermDateRefusedMessage, static_cast<fw::WPARAM>(c),
                                        static_cast<fw::LPARAM>(r)))
            ShowStoredTermDate(c, r);
        TermGrid->Invalidate();
    };
    // A date picked from the calendar is the teacher's choice made: it is taken when the
    // calendar closes, as a typed date is when its edit ends.
    TermGrid->OnDateTimeRollUp = [this](fw::TObject*, grid::TgdDateTimeDefComponent*, int32_t, int32_t) {
        if (TermGrid->CellIsEdited()) TermGrid->EndCellEdit(true);
    };
    AddNewTerm->OnClick = [this](fw::TObject* s) { AddNewTermClick(s); };
    DeleteTerm->OnClick = [this](fw::TObject* s) { DeleteTermClick(s); };

    // Statistics.
    TestGrid->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (Class()) v = grid::TgdVariant(TStatisticsLayout(*Class()).CellText(c, r));
    };
    ExamStatsLB->OnClickCheck = [this](fw::TObject*) {
        data::gradebooktype* c = Class();
        if (!c) return;
        data::MarkClassModified(*c);
        AutoSaveIfDue();
        c->ClassStatistics.clear();
        for (int i = 0; i < ExamStatsLB->Count(); ++i)
            if (ExamStatsLB->Checked(i)) c->ClassStatistics.push_back(ExamStatsLB->Items()[i]);
        SetupStatisticsGrid();
        FitGridColumns(*TestGrid, 3, "", "ZZZ");
    };
    StudentStatsLB->OnClickCheck = [this](fw::TObject*) {
        data::gradebooktype* c = Class();
        if (!c) return;
        data::MarkClassModified(*c);
        AutoSaveIfDue();
        TestGrid->SetCols(1);
        c->StudentStatistics.clear();
        for (int i = 0; i < StudentStatsLB->Count(); ++i)
            if (StudentStatsLB->Checked(i)) c->StudentStatistics.push_back(StudentStatsLB->Items()[i]);
        SetupStatisticsGrid();
        FitGridColumns(*TestGrid, 3, "", "ZZZ");
    };
    GroupCB->OnChange = [this](fw::TObject*) {
        data::gradebooktype* c = Class();
        if (!c) return;
        const int index = GroupCB->ItemIndex();
        const int groups = index <= 0 ? 0 : index + 1;
        const bool changed = groups != c->GROUPNUM;
        c->GROUPNUM = groups;
        data::ComputeStudentGrade(*c, nullptr);
        data::ComputeRanksAndAttendance(*c, true);
        FillStatisticsChoices();
        SetupStatisticsGrid();
        FitGridColumns(*TestGrid, 3, "", "ZZZ");
        if (changed) {
            data::MarkClassModified(*c);
            AutoSaveIfDue();
        }
        TestGrid->Invalidate();
    };
}

// ---- categories ----

void TStudentEditor::SetupCategoryGrid() {
    grid::TgdGrid& g = *CategoryGrid;
    g.CloseDropDown();
    g.SetCols(4);
    g.SetRows(Class() ? static_cast<int32_t>(Class()->CategoryNames.size()) : 0);
    for (int col = 1; col <= 4; ++col) {
        grid::TgdCol* column = g.GetCol(col);
        column->SetHeading(TCategoryTermEdits::CategoryHeading(col));
        column->SetButtonType(grid::TgdButtonType::btCombo);
        column->SetDropDownStyle(col == kCatName || col == kCatWeight ? grid::TgdDropDownStyle::ddDropDown
                                                                      : grid::TgdDropDownStyle::ddDropDownList);
    }
    g.Invalidate();
}

void TStudentEditor::AddCategoryClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    TCategoryTermEdits(*c).AddCategory();
    SetupCategoryGrid();
    grid::TgdGrid& g = *CategoryGrid;
    g.ClearSelection(7);
    g.SetCurrentDataCol(1);
    g.SetCurrentDataRow(g.Rows());
    if (Visible() && g.CanFocus()) g.SetFocus();
    RefreshPages();
}

void TStudentEditor::DeleteCategoryClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    TCategoryTermEdits edits(*c);
    edits.ConfirmDelete = [this](const std::string& what) { return ConfirmDelete(what); };
    const int row = CategoryGrid->Rows() > 0 ? CategoryGrid->CurrentDataRow() : 0;
    if (edits.DeleteCategory(row)) {
        data::MarkClassModified(*c);
        AutoSaveIfDue();
        SetupCategoryGrid();
    }
    RefreshPages();
}

// ---- terms ----

void TStudentEditor::SetupTermGrid() {
    grid::TgdGrid& g = *TermGrid;
    g.CloseDropDown();
    g.SetCols(3);
    g.SetRows(Class() ? static_cast<int32_t>(Class()->TermStartDates.size()) : 0);
    for (int col = 1; col <= 3; ++col) g.GetCol(col)->SetHeading(TCategoryTermEdits::TermHeading(col));
    for (int col : {kTermStart, kTermEnd}) {
        grid::TgdCol* column = g.GetCol(col);
        column->SetButtonType(grid::TgdButtonType::btDateTimeDropDown);
        // The date may be typed as well as picked.
        column->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDown);
        column->SetDateTimeDef(gdDateTime);
    }
    g.Invalidate();
}

void TStudentEditor::ShowStoredTermDate(int32_t col, int32_t row) {
    grid::TgdGrid& g = *TermGrid;
    // Only while the cursor still stands on the refused date and nothing new is typed there.
    if (g.CurrentDataCol() != col || g.CurrentDataRow() != row || g.CellIsEdited()) return;
    g.SetCurrentDataCol(col == kTermEnd ? kTermStart : kTermEnd);
    g.SetCurrentDataCol(col);
}

void TStudentEditor::WndProc(fw::TMessage& message) {
    if (message.Msg == kTermDateRefusedMessage) {
        ShowStoredTermDate(static_cast<int32_t>(message.WParam), static_cast<int32_t>(message.LParam));
        return;
    }
    fw::TForm::WndProc(message);
}

void TStudentEditor::AddNewTermClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    TCategoryTermEdits(*c).AddTerm();
    SetupTermGrid();
    TermGrid->Invalidate();
    RefreshPages();
}

void TStudentEditor::DeleteTermClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    TCategoryTermEdits edits(*c);
    edits.ConfirmDelete = [this](const std::string& what) { return ConfirmDelete(what); };
    const int row = TermGrid->Rows() > 0 ? TermGrid->CurrentDataRow() : 0;
    if (edits.DeleteTerm(row)) {
        data::MarkClassModified(*c);
        AutoSaveIfDue();
    }
    SetupTermGrid();
    TermGrid->Invalidate();
    RefreshPages();
}

// ---- statistics ----

void TStudentEditor::FillStatisticsChoices() {
    const data::gradebooktype* c = Class();
    if (!c) return;
    if (data::ClassStatisticNames.empty()) data::InitStatisticNames();
    const auto fill = [](fw::TCheckListBox& box, const std::vector<std::string>& names,
                         const std::vector<std::string>& chosen) {
        box.Items().Clear();
        for (size_t i = 0; i < names.size(); ++i) {
            box.Items().Add(names[i]);
            box.SetChecked(static_cast<int>(i), std::find(chosen.begin(), chosen.end(), names[i]) != chosen.end());
        }
    };
    fill(*ExamStatsLB, data::ClassStatisticNames, c->ClassStatistics);
    fill(*StudentStatsLB, data::StudentStatisticNames, c->StudentStatistics);
    GroupCB->SetItemIndex(c->GROUPNUM < 1 ? 0 : std::min(c->GROUPNUM - 1, GroupCB->Items().Count() - 1));
}

void TStudentEditor::SetupStatisticsGrid() {
    data::gradebooktype* c = Class();
    if (!c) return;
    const TStatisticsLayout layout(*c);
    grid::TgdGrid& g = *TestGrid;
    g.SetFixedColCount(0);
    g.SetCols(layout.ColCount());
    g.SetRows(layout.RowCount());
    g.SetFixedColCount(g.Cols() > 1 ? 1 : 0);
    for (int col = 1; col <= g.Cols(); ++col) {
        grid::TgdCol* column = g.GetCol(col);
        // An assignment's name heads its block as the teacher typed it.
        column->SetHeading(fw::EscapeAccelerators(layout.Heading(col)));
        column->SetReadOnly(true);
        column->SetColor(col == 1 ? fw::clBtnFace : fw::clWindow);
    }
    g.Invalidate();
}

}  // namespace gradebook
