// The gradebook window's frame: page changes, the look-out bar, column fitting, auto-save,
// the close check and close, the keyboard handler of the grade sheet, sorting and printing.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/column_fitting.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/option_rows.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"

namespace gradebook {

// ---- pages ----

void TStudentEditor::RefreshPages() {
    layout_.Rebuild();
    UpdateCaption();
    if (viewReset_) {
        layout_.SelectedTerm = 0;
        layout_.SelectedCategory = 0;
        viewReset_ = false;
    }
    NBControlPageChanged(NBControl, NBControl->PageIndex());
}

void TStudentEditor::NBControlPageChanged(fw::TObject*, int Index) {
    if (inPageChange_ || !Class()) return;
    inPageChange_ = true;
    try {
        Label23->SetVisible(false);
        data::gradebooktype& c = *Class();
        if (layout_.SelectedTerm < 0 || layout_.SelectedTerm > c.TI || layout_.SelectedCategory < 0 ||
            layout_.SelectedCategory > c.CN) {
            layout_.SelectedTerm = 0;
            layout_.SelectedCategory = 0;
        }
        // The pages that show results show them computed from the class as it stands: weights,
        // drops, terms and scales changed on another page since reach them too.
        if (Index == kPageGradeSheet || Index == kPageStudent || Index == kPageAnalyze || Index == kPageGradingMethod)
            data::ComputeClassGrades(c);
        switch (Index) {
            case kPageGradeSheet: {
                LocateHeaderRows();
                FillStudentNameList();
                const int term = layout_.SelectedTerm, category = layout_.SelectedCategory;
                RebuildLookOutBar();
                if (term > 0 || (category > 0 && term < LBar->GetFolderCount())) {
                    LBar->SetActiveFolder(term);
                    layout_.SelectedTerm = term;
                    controls::TUiLookOutFolder* folder = LBar->GetFolder(term);
                    if (folder && category < folder->GetItemCount()) layout_.SelectedCategory = category;
                }
                RedrawGradeSheet();
                break;
            }
            case kPageStudent:
                FillStudentNameList();
                if (DropDownNames->ItemIndex() < 0 && DropDownNames->Items().Count() > 0) DropDownNames->SetItemIndex(0);
                ShowCurrentStudent();
                RefreshStudentPage(true);
                FitGridColumns(*GradesGrid, 1, "ZZ/ZZ/ZZZZ ZZ", "");
                break;
            case kPageCategories:
                SetupCategoryGrid();
                SetupTermGrid();
                FitGridColumns(*TermGrid, 3, "", "ZZ/ZZ/ZZZZ ZZ");
                FitGridColumns(*CategoryGrid, 3, "", "ZZZ");
                break;
            case kPageAnalyze:
                FillStatisticsChoices();
                SetupStatisticsGrid();
                FitGridColumns(*TestGrid, 3, "", "ZZZ");
                break;
            case kPageGradingMethod:
                ShowGradingMethod(true);
                FitGridColumns(*GSystemGrid, 3, "", "ZZZ");
                if (GSystemGrid->Cols() >= kStepSpecial) {
                    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
                    measure.Canvas().Font().Assign(*GSystemGrid->Font());
                    GSystemGrid->GetCol(kStepSpecial)->SetWidth(measure.Canvas().TextWidth("Yes, Ignore Grade (Exempt)ZZZZZ"));
                }
                break;
            case kPageAttendance:
                attendancePage_->AttendanceShow();
                break;
            case kPageOptions:
                FillOptionsGrid();
                break;
            default:
                // The other pages show their frames; their grids come with their own pages.
                break;
        }
        if (DropDownNames->ItemIndex() < 0 && DropDownNames->Items().Count() > 0) {
            DropDownNames->SetItemIndex(0);
            ShowCurrentStudent();
        }
    } catch (...) {
        inPageChange_ = false;
        throw;
    }
    inPageChange_ = false;
}

void TStudentEditor::RedrawGradeSheet() {
    SetupGradeGrids(true);
    AllGrid->Invalidate();
}

// ---- look-out bar ----

void TStudentEditor::RebuildLookOutBar() {
    inLookOutRebuild_ = true;
    LBar->BeginUpdate();
    while (LBar->GetFolderCount() > 0) LBar->RemoveFolder(0);
    LBar->InsertFolder("All Exams", 0);
    // Inserted at the top in reverse, so they stand in the order Exam Scores .. Planner.
    // Each item carries its own command in its Tag, which goes with it when the teacher drags
    // it elsewhere in the bar.
    const char* const items[] = {"Planner", "E-Mail Grades", "Seating Chart", "Student Info", "Exam Scores"};
    for (int k = 0; k < 5; ++k) LBar->InsertItem(items[k], 0, 0, 4 - k)->SetTag(controls::LookOutCommandTag(0, 4 - k));
    if (const data::gradebooktype* c = Class()) {
        for (size_t t = 0; t < c->TermNames.size(); ++t) {
            const int folder = static_cast<int>(t) + 1;
            LBar->InsertFolder(c->TermNames[t], folder);
            LBar->InsertItem("All Categories", folder, -1, -1)->SetTag(controls::LookOutCommandTag(folder, 0));
            int category = 0;
            for (const std::string& cat : c->CategoryNames)
                LBar->InsertItem(cat, folder, -1, -1)->SetTag(controls::LookOutCommandTag(folder, ++category));
        }
    }
    LBar->EndUpdate();
    LBar->SetActiveFolder(0);
    inLookOutRebuild_ = false;
    layout_.SelectedTerm = 0;
    layout_.SelectedCategory = 0;
}

void TStudentEditor::LBarFolderChanged(fw::TObject*, int Index) {
    if (inLookOutRebuild_ || inPageChange_) return;
    layout_.SelectedTerm = Index;
    layout_.SelectedCategory = 0;
    RedrawGradeSheet();
}

void TStudentEditor::LBarItemClick(fw::TObject*, int Index) {
    if (!Class()) return;
    // The clicked item's own command: the folder and place it was built in, wherever it
    // stands now.
    const int active = LBar->ActiveFolder();
    if (active < 0 || Index < 0 || Index >= LBar->GetFolder(active)->GetItemCount()) return;
    int folder = active;
    controls::LookOutCommandOf(LBar->GetFolder(active)->GetItem(Index)->Tag(), folder, Index);
    layout_.SelectedTerm = folder;
    if (layout_.SelectedTerm == 0) {
        switch (Index) {
            case 4:
                SaveClass(false);
                OpenPlannerForClass();
                return;
            case 3:
                if (GradebookPorts().EmailGradesForClass) GradebookPorts().EmailGradesForClass(*Class());
                return;
            case 2:
                if (data::StudentCount(*Class()) == 0) {
                    fw::ShowMessage("Please add students to your class first before creating a seating chart.");
                    return;
                }
                if (GradebookPorts().SeatingChart) {
                    const int student = GradebookPorts().SeatingChart(*Class());
                    if (student >= 1 && student <= data::StudentCount(*Class())) OpenStudentPage(student);
                }
                return;
            default:
                break;
        }
    }
    layout_.SelectedCategory = Index;
    RedrawGradeSheet();
}

// ---- column fitting ----

void TStudentEditor::FitGridColumns(grid::TgdBaseGrid& g, int n, const std::string& cap, const std::string& minimum) {
    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
    measure.Canvas().Font().Assign(*g.Font());
    fw::TCanvas& canvas = measure.Canvas();
    g.SetDefaultRowHeight(FittedRowHeight(canvas.TextHeight("ZZZ")));
    TFitRequest request;
    request.GridWidth = g.Width();
    request.LeadingCols = n;
    request.Cap = cap;
    request.Minimum = minimum;
    // Many columns hold the same few texts: each is measured once.
    std::unordered_map<std::string, int> measured;
    const int cols = std::max(g.Cols(), 0);
    TColumnFitter fitter(request, cols, [&](const std::string& t) {
        auto [it, added] = measured.try_emplace(t, 0);
        if (added) it->second = canvas.TextWidth(t);
        return it->second;
    });
    for (int col = 1; col <= cols; ++col) fitter.Add(col, {g.GetCol(col)->Heading(), true, false});
    // The columns whose width a cell can still change; a column at its cap is read no further.
    std::vector<int> open;
    for (int col = 1; col <= cols; ++col)
        if (!fitter.Settled(col)) open.push_back(col);
    // A column takes the width of its widest cell, so a cell whose text the column holds
    // already, with a drop-down list or as this cell shows it, adds nothing: each column keeps
    // one entry per text (and whether it came with a list), and a cell's button is looked up
    // only when its text could still widen the column by it.
    enum : uint8_t { kPlain = 1, kDropDown = 2 };
    std::vector<std::unordered_map<std::string, uint8_t>> seen(static_cast<size_t>(cols));
    // Row by row: the grid keeps its cells' settings in that order, so each lookup of a
    // button lands beside the one before instead of a whole column's height away.
    for (int row = 1; row <= g.Rows() && !open.empty(); ++row) {
        const int displayRow = g.DataToDisplayRow(row);
        bool settled = false;
        for (int col : open) {
            grid::TgdVariant v;
            if (g.OnCellLoaded) g.OnCellLoaded(&g, col, row, v);
            if (!v.IsText()) continue;
            std::string text = fw::VarToStr(v.Value());
            uint8_t& held = seen[size_t(col - 1)][text];
            if (held & kDropDown) continue;
            const grid::TgdButtonType b = g.ShownButtonType(g.DataToDisplayCol(col), displayRow);
            const bool dropDown = b == grid::TgdButtonType::btCombo || b == grid::TgdButtonType::btDateTimeDropDown;
            const uint8_t kind = dropDown ? kDropDown : kPlain;
            if (held & kind) continue;
            held |= kind;
            fitter.Add(col, {std::move(text), true, dropDown});
            settled = settled || fitter.Settled(col);
        }
        if (settled) std::erase_if(open, [&fitter](int col) { return fitter.Settled(col); });
    }
    const std::vector<int> widths = fitter.Widths();
    for (size_t i = 0; i < widths.size(); ++i) g.GetCol(static_cast<int>(i) + 1)->SetWidth(widths[i]);
}

// ---- auto-save ----

void TStudentEditor::ResetAutoSaveClock() { autoSave_.Reset(TimeOfDaySeconds(fw::Clock().Now())); }

void TStudentEditor::AutoSaveIfDue() {
    if (valueGoingBack_ > 0) {
        autoSaveHeld_ = true;
        return;
    }
    if (autoSave_.Check(TimeOfDaySeconds(fw::Clock().Now())) == TAutoSaveStep::asSave) AutoSaveNow();
}

// A grid tells of the value an undo puts back through the cell's edit handler, once the
// cell's edit is over; the handlers mark the class modified and ask for the auto-save before
// they store what they are told, so an auto-save run at that moment would write the value the
// teacher has just taken back. The auto-save waits until the handler returns instead. An edit
// as it is typed keeps the usual order: the auto-save first, then the new value.
void TStudentEditor::HoldAutoSavesWhileValuesGoBack() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* g = dynamic_cast<grid::TgdGrid*>(Components(i));
        if (!g || !g->OnCellEdit) continue;
        auto handler = std::move(g->OnCellEdit);
        g->OnCellEdit = [this, g, handler = std::move(handler)](fw::TObject* sender, int32_t col, int32_t row,
                                                                bool byUser) {
            if (g->CellIsEdited()) {
                handler(sender, col, row, byUser);
                return;
            }
            ++valueGoingBack_;
            try {
                handler(sender, col, row, byUser);
            } catch (...) {
                // The value may not be in the class: no auto-save now; the next edit makes one.
                if (--valueGoingBack_ == 0) autoSaveHeld_ = false;
                throw;
            }
            if (--valueGoingBack_ == 0 && std::exchange(autoSaveHeld_, false)) AutoSaveIfDue();
        };
    }
}

void TStudentEditor::AutoSaveNow() { session_.AutoSave(); }

void TStudentEditor::KeepRecoveryCopy() {
    if (Visible()) AutoSaveNow();
}

bool TStudentEditor::ConfirmDelete(const std::string& what) {
    return data::AskYesNo("Are you sure you want to delete this " + what +
                          "?  This may effect the grades of your current grade sheet.");
}

// ---- close ----

void TStudentEditor::FormCloseQuery(fw::TObject*, bool& CanClose) {
    try {
        data::LastClassFile = data::CurrentClassFile;
        data::gradebooktype* c = Class();
        if (!c) return;
        if (abortMark_ && c->Modified) {
            abortMark_ = false;
            if (fw::MessageDlg("Are you sure you want to abort your changes to " + c->CLASSNAME + "?",
                               fw::TMsgDlgType::mtConfirmation, fw::mbYesNoCancel) != fw::mrYes) {
                CanClose = false;
                return;
            }
        } else if (c->CLASSNAME == "Put Class Name Here" &&
                   !data::AskYesNo("You never changed the name of your class.  The class name and other options can be "
                                   "changed from the Class Options tab.  Continue anyway?")) {
            CanClose = false;
            GoToOptionCell("Class Name");
            return;
        } else if (c->Modified) {
            const fw::TModalResult r =
                fw::MessageDlg("Do you want to save the changes you made to " + c->CLASSNAME + "?",
                               fw::TMsgDlgType::mtConfirmation, fw::mbYesNoCancel);
            if (r == fw::mrCancel) {
                CanClose = false;
                return;
            }
            // A save that wrote nothing keeps the window open, so nothing is lost.
            if (r == fw::mrYes && !SaveClass(true) && !fw::FileExists(data::CurrentClassFile)) {
                CanClose = false;
                return;
            }
        }
        abortMark_ = false;
        RestoreDateFormat();
    } catch (const fw::Exception&) {
        // The teacher has been told already.
    }
    if (CanClose) SendPendingAttendanceMessages();
}

void TStudentEditor::FormClose(fw::TObject*, fw::TCloseAction&) {
    try {
        fw::DeleteFile(TClassSession::AutoSavePath());
        TGradebookPorts& ports = GradebookPorts();
        if (ports.PlannerVisible && ports.PlannerVisible() && ports.ClosePlanner) ports.ClosePlanner();
        const bool reports = data::UiPorts().ReportsVisible && data::UiPorts().ReportsVisible();
        if (!reports && ports.ShowMainWindow) ports.ShowMainWindow();
    } catch (const fw::Exception&) {
    }
}

// ---- keyboard ----

void TStudentEditor::KeyDownHandler(fw::TObject*, uint16_t& Key, fw::TShiftState Shift) {
    data::gradebooktype* c = Class();
    if (!c) return;
    const int row = AllGrid->CurrentDataRow(), col = AllGrid->CurrentDataCol();
    if (layout_.IsStudentInfoView() && row > 1 && Key != fw::VK_RETURN &&
        data::GetStudentField(*c, col, 0) == "General Notes") {
        AllGridButtonClick(col, row);
        return;
    }
    // A pick-only list cell takes no typing: a letter or digit opens its list, where the
    // letter finds the line it begins, rather than being thrown away.
    const bool character = (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z');
    if (character && !layout_.IsStudentInfoView() && !AllGrid->ComboDroppedDown() &&
        layout_.CellSetup(col, row).Button == TCellButton::cbComboList) {
        AllGrid->DropDownCombo();
        return;
    }
    // Down in the last row has no row to go to: it ends the edit there instead, so that a
    // typed score is taken and the grades follow at once, as a move to another row would.
    const bool plain = !Shift.Contains(fw::ssShift) && !Shift.Contains(fw::ssAlt) && !Shift.Contains(fw::ssCtrl);
    if (Key == fw::VK_DOWN && plain && row == AllGrid->Rows() && !AllGrid->ComboDroppedDown() &&
        !AllGrid->DateTimeDropDownOpen()) {
        if (AllGrid->EndCellAndRowEdit(true)) AllGrid->Invalidate();
        return;
    }
    // Enter moves down a row, but an open list or calendar of the cell takes it: it chooses
    // the line or day there and closes.
    if (Key != fw::VK_RETURN || c->AMOVE != "Down") return;
    if (AllGrid->ComboDroppedDown() || AllGrid->DateTimeDropDownOpen()) return;
    Key = fw::VK_DOWN;
    if (layout_.IsStudentInfoView()) return;
    if (row != AllGrid->Rows()) return;
    if (col < AllGrid->Cols()) {
        Key = 0;
        AllGrid->SetCurrentDataCol(col + 1);
        AllGrid->SetCurrentDataRow(layout_.FixedRows() + 1);
        if (AllGrid->CanFocus()) AllGrid->SetFocus();
        AllGrid->StartEditing(0, true);
        return;
    }
    // No cell below and none to the right: Enter ends the edit here, so the score is stored
    // and the grades follow at once (a move down would leave the edit open).
    Key = 0;
    if (!AllGrid->EndCellAndRowEdit(true)) return;
    AllGrid->Invalidate();
    if (row == editState_.LastChangedRow) return;
    if (!data::AskYesNo("You have reached the end.  Do you want to add either a new student or a new assignment?")) return;
    if (data::AskYesNo("Do you want to add a new student?")) {
        AddStudClick(AddStud);
    } else if (data::AskYesNo("Do you want to add a new assignment?")) {
        AddTestClick(AddTest);
    }
}

// ---- sort ----

void TStudentEditor::FillSortMethods() {
    SortMethod->Items().Clear();
    for (const char* s : {"Select Sort Method", "First Name", "Last Name", "Randomize"}) SortMethod->Items().Add(s);
    if (const data::gradebooktype* c = Class())
        for (const std::string& f : c->StudentFieldNames) SortMethod->Items().Add(f);
    SortMethod->SetItemIndex(0);
}

void TStudentEditor::SortButtonClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    const int index = SortMethod->ItemIndex();
    const int fields = static_cast<int>(c->StudentFieldNames.size());
    if (index <= 0) {
        fw::ShowMessage("Please select a sorting method first.");
        c->SMETHOD = -1;
        return;
    }
    c->SMETHOD = index <= 3 ? fields + index - 1 : index - 4;
    std::vector<int32_t> order;
    data::SortStudents(*c, false, 0, order);
    data::MarkClassModified(*c);
    AutoSaveIfDue();
    RefreshPages();
    FillStudentNameList();
}

// ---- teams and imports ----

void TStudentEditor::TeamButtonClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    AutoSaveNow();
    if (GradebookPorts().OpenTeamManagement) GradebookPorts().OpenTeamManagement(*c);
    const int highest = data::MaxTeamNumber(*c);
    if (highest != c->HighestTeamNumber) {
        c->HighestTeamNumber = highest;
        data::MarkClassModified(*c);
        AutoSaveIfDue();
    }
    RefreshPages();
}

void TStudentEditor::CopyAmongClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    AutoSaveNow();
    if (GradebookPorts().ImportFromClasses) GradebookPorts().ImportFromClasses(*c);
    data::ComputeStudentGrade(*c, nullptr);
    data::AlignAttendanceStart(*c);
    data::ComputeClassGrades(*c);
    data::ValidateClassData(*c);
    RefreshPages();
    ShowCurrentStudent();
    FitGridColumns(*AllGrid, 2, "ZZ/ZZ/ZZZZ ZZZZ", "ZZ/ZZ/ZZZZZ");
}

// ---- print ----

void TStudentEditor::PrintHardCopyClick(fw::TObject*) {
    AutoSaveNow();
    if (data::UiPorts().ReportsVisible && data::UiPorts().ReportsVisible()) {
        fw::ShowMessage("You already have a reports form window open.  Please close that first.");
        return;
    }
    const auto missing = [] {
        fw::ShowMessage(std::string("The gradebook print engine requires the ") + "\"Gradebook\"" +
                        " report to print.  Please download Tallibar again.  Remember not to delete the Gradebook Report.");
        data::OpenInBrowser(data::ProductSiteAddress() + "/dl.htm");
    };
    const int entry = data::SetupFile ? data::FindIndexEntryByName(data::ReportsIndex, "Gradebook") : -1;
    if (entry < 1) {
        missing();
        return;
    }
    std::string file, comment, name;
    data::GetIndexEntry(data::ReportsIndex, entry, file, comment, name);
    if (!fw::FileExists(fw::ResolvePathNoCase(file))) {
        fw::ShowMessage("Could not find [" + file + "] on your disk...");
        missing();
        return;
    }
    if (GradebookPorts().OpenReportWindow) GradebookPorts().OpenReportWindow(file, entry);
}

}  // namespace gradebook
