// The gradebook window driven as a teacher would, offscreen: opening a hand-made class,
// typing scores and ticking a check box on the grade sheet, the auto-save on an injected
// clock, the close check and its questions, the look-out bar, column fitting, sorting and the
// checks before printing. A picture of the grade sheet is kept for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/splitter.h"
#include "data/server_ports.h"
#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "data/date_texts.h"
#include "framework/core/url_opener.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"
#include "data/recording_dialogs.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace student_editor_test {

using namespace gradebook;
using testsupport::ReadFile;

namespace {

constexpr double kDay = 46280.0;  // 2026-09-14

double At(int hours, int minutes, int seconds, double day = kDay) {
    return day + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}


// A program folder with the algebra class registered, a fixed clock, and the window.
struct Window : gradebooktest::EditorWindow {
    int mainShown = 0;
    Window() : EditorWindow(At(10, 0, 0), 900, 560) {
        GradebookPorts().ShowMainWindow = [this] { ++mainShown; };
    }
    grid::TgdGrid& Grid() { return *editor->AllGrid; }
    // Puts the cursor on a cell and types into it, as a click and the keys would.
    void TypeInto(int col, int row, const std::string& text) {
        driver->Focus(Grid());
        Grid().SetCurrentDataCol(col);
        Grid().SetCurrentDataRow(row);
        driver->TypeKeys(text);
        driver->ProcessMessages();
    }
    void EndEdit() {
        Grid().EndCellEdit(true);
        driver->ProcessMessages();
    }
    std::string Raw(int student, int j) { return data::StudentAt(*editor->Class(), student)->RawScores[size_t(j - 1)]; }
};

}  // namespace

TEST(StudentEditor, OpensAClassOnTheGradeSheet) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "GradeBook - Algebra");
    EXPECT_EQ(e.NBControl->PageIndex(), kPageGradeSheet);
    EXPECT_EQ(w.Grid().Cols(), 8);
    EXPECT_EQ(w.Grid().Rows(), 10);
    EXPECT_EQ(w.Grid().FixedRowCount(), 8);
    EXPECT_EQ(w.Grid().FixedColCount(), 5);
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(3, 9).Value()), "93 (A)");
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(8, 9).Value()), "1");  // the ticked quiz
    // The look-out bar: "All Exams" and one folder per term.
    ASSERT_EQ(e.LBar->GetFolderCount(), 3);
    EXPECT_EQ(e.LBar->GetFolder(0)->Caption(), "All Exams");
    EXPECT_EQ(e.LBar->GetFolder(2)->Caption(), "Spring");
    const char* const items[] = {"Exam Scores", "Student Info", "Seating Chart", "E-Mail Grades", "Planner"};
    ASSERT_EQ(e.LBar->GetFolder(0)->GetItemCount(), 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(e.LBar->GetFolder(0)->GetItem(k)->Caption(), items[k]);
    EXPECT_EQ(e.LBar->GetFolder(0)->GetItem(3)->IconIndex(), 3);
    ASSERT_EQ(e.LBar->GetFolder(1)->GetItemCount(), 3);
    EXPECT_EQ(e.LBar->GetFolder(1)->GetItem(0)->Caption(), "All Categories");
    EXPECT_EQ(e.LBar->GetFolder(1)->GetItem(2)->Caption(), "Homework");
    EXPECT_EQ(w.driver->TextOf("OkButton"), "Save Changes and Return to Main Menu");
    EXPECT_EQ(w.driver->TextOf("CancelButton"), "Abort Changes");
    EXPECT_EQ(w.driver->TextOf("PrintHardCopy"), "Print out Hard Copy");
    EXPECT_TRUE(testsupport::SaveSnapshot(e, testsupport::SnapshotFolder() + "gradebook_grade_sheet.png"));
}

TEST(StudentEditor, TypedScoresLettersAndTicksGoIntoTheClass) {
    Window w;
    w.Open();
    testsupport::ScriptedDialogs dialogs;
    w.TypeInto(7, 10, "9");  // Bo's homework
    w.EndEdit();
    EXPECT_EQ(w.Raw(2, 2), "9");
    EXPECT_TRUE(w.editor->Class()->Modified);
    // Bo's fall: 0.6 x 80 + 0.4 x 90 = 84.
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(4, 10).Value()), "84 (B)");

    dialogs.AnswerOk();
    w.TypeInto(7, 9, "12");  // above the maximum of 10
    w.EndEdit();
    EXPECT_EQ(w.Raw(1, 2), "12");
    EXPECT_EQ(dialogs.Last().Text, "Warning: The grade you entered 12 is more than the maximum points for this exam 10.");

    w.TypeInto(6, 10, "B");  // a letter of the scale
    w.EndEdit();
    EXPECT_EQ(w.Raw(2, 1), "B");

    // The check box of Bo's quiz (max 20): a space ticks it.
    w.driver->Focus(w.Grid());
    w.Grid().SetCurrentDataCol(8);
    w.Grid().SetCurrentDataRow(10);
    w.driver->PressKey(fw::VK_SPACE);
    w.driver->ProcessMessages();
    EXPECT_EQ(w.Raw(2, 3), "20");
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(testsupport::SaveSnapshot(*w.editor, testsupport::SnapshotFolder() + "gradebook_grade_sheet_typed.png"));
}

// A typed score repaints its student's row (and the result columns' points) only, and the
// sheet then looks exactly as a sheet painted whole: nothing stale is left on screen.
TEST(StudentEditor, TypedScoreRepaintsItsStudentsRowOnly) {
    Window w;
    w.Open();
    grid::TgdGrid& g = w.Grid();
    w.TypeInto(7, 10, "");  // the cursor on Bo's homework
    g.PaintBuffer();
    std::set<int> painted;
    const auto paintCell = g.OnPaintCell;
    g.OnPaintCell = [&](fw::TObject* sender, int32_t col, int32_t row, const fw::TRect& rect,
                        grid::TgdPaintCellState state, bool& cancel) {
        painted.insert(row);
        paintCell(sender, col, row, rect, state, cancel);
    };
    w.driver->TypeKeys("9");
    w.EndEdit();
    g.PaintBuffer();
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(4, 10).Value()), "84 (B)");
    EXPECT_TRUE(painted.count(10)) << "Bo's row was not repainted";
    EXPECT_FALSE(painted.count(9)) << "Amy's row was repainted for Bo's score";
    EXPECT_FALSE(painted.count(1)) << "the names row was repainted for Bo's score";

    fw::TBitmap afterEdit;
    afterEdit.Assign(g.BackBuffer());
    g.Invalidate();
    g.PaintBuffer();
    const fw::TCanvas& whole = g.BackBuffer().Canvas();
    int differing = 0;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) differing += afterEdit.Canvas().Pixels(x, y) != whole.Pixels(x, y);
    EXPECT_EQ(differing, 0) << "pixels differ from the sheet painted whole";
}

namespace {
// The pixels where two pictures of one control differ.
int DifferingPixels(fw::TBitmap& a, fw::TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.Canvas().Pixels(x, y) != b.Canvas().Pixels(x, y);
    return differing;
}
// The control's picture as it is, and as it is painted whole now.
template <class Control>
int DiffersFromAWholePaint(Control& c) {
    c.PaintBuffer();
    fw::TBitmap shown;
    shown.Assign(c.BackBuffer());
    c.Invalidate();
    c.PaintBuffer();
    return DifferingPixels(shown, c.BackBuffer());
}
}  // namespace

// A score typed and entered with Enter, as the teacher does, on the next cells too: the
// sheet and the notebook around it, shown again only where they changed (the focus passes
// through the notebook as the editor is hidden), look exactly as painted whole.
TEST(StudentEditor, TypedScoreWithEnterLeavesTheSheetAsPaintedWhole) {
    Window w;
    w.Open();
    grid::TgdGrid& g = w.Grid();
    controls::TUiNotebook& nb = *w.editor->NBControl;
    w.TypeInto(6, 10, "");  // the cursor on Bo's first homework
    nb.PaintBuffer();
    g.PaintBuffer();
    // Bo's two homework scores (Enter after the second moves on to a check box), then Amy's.
    const struct {
        int col, row;
        const char* keys;
    } typed[] = {{6, 10, "8"}, {7, 10, "9"}, {6, 9, "7"}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.keys);
        w.driver->Focus(g);
        g.SetCurrentDataCol(t.col);
        g.SetCurrentDataRow(t.row);
        w.driver->ProcessMessages();
        w.driver->TypeKeys(t.keys);
        w.driver->PressKey(fw::VK_RETURN);
        w.driver->ProcessMessages();
        EXPECT_EQ(DiffersFromAWholePaint(g), 0) << "the sheet differs from the sheet painted whole";
        EXPECT_EQ(DiffersFromAWholePaint(nb), 0) << "the notebook differs from the notebook painted whole";
    }
    EXPECT_EQ(w.Raw(2, 1), "8");
    EXPECT_EQ(w.Raw(2, 2), "9");
    EXPECT_EQ(w.Raw(1, 1), "7");
}

// Down in the last row has no row to go to: it ends the edit, so the score and the grades
// count at once, and the cursor stays.
TEST(StudentEditor, ScoreLeftWithDownInTheLastRowCountsAtOnce) {
    Window w;
    w.Open();
    grid::TgdGrid& g = w.Grid();
    // His fall test's 40 of 50 (80%) and his spring quiz's 0 make the year's 40.
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(3, 10).Value()), "40 (F)");
    w.TypeInto(6, 10, "25");  // Bo's test, in the last row
    w.driver->PressKey(fw::VK_DOWN);
    w.driver->ProcessMessages();
    EXPECT_EQ(w.Raw(2, 1), "25");
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(3, 10).Value()), "25 (F)") << "his final grade follows: 50% and 0%";
    EXPECT_EQ(g.CurrentDataRow(), 10);
    EXPECT_EQ(g.CurrentDataCol(), 6);
}

// A new assignment's name, typed into the list that Add Test opens: Enter takes it and goes
// down (the class's "Arrow on Grades" is Down), Down goes on from there; a click on a header
// value and the typed value replace it.
TEST(StudentEditor, ANewAssignmentsNameAndMaxPointsTakeWhatIsTyped) {
    Window w;
    w.Open();
    grid::TgdGrid& g = w.Grid();
    data::gradebooktype& c = *w.editor->Class();
    w.driver->Click("AddTest");
    w.driver->ProcessMessages();
    const size_t added = c.AssignmentNames.size();
    const int col = g.CurrentDataCol();
    ASSERT_EQ(g.CurrentDataRow(), 1);
    w.driver->TypeKeys("A1");
    w.driver->PressKey(fw::VK_RETURN);  // the class's Enter goes down
    w.driver->ProcessMessages();
    EXPECT_EQ(c.AssignmentNames[added - 1], "A1");
    EXPECT_EQ(g.CurrentDataCol(), col);
    EXPECT_EQ(g.CurrentDataRow(), 2);
    w.driver->PressKey(fw::VK_DOWN);
    w.driver->ProcessMessages();
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_EQ(c.AssignmentNames[added - 1], "A1");
    // Its Max Points holds 0: a click on it and 100 make it 100.
    ASSERT_EQ(fw::VarToStr(g.GetCellValue(col, 5).Value()), "0");
    const fw::TRect r = g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(5));
    w.driver->ClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    w.driver->TypeKeys("100");
    w.driver->PressKey(fw::VK_RETURN);
    w.driver->ProcessMessages();
    EXPECT_EQ(data::GetAssignmentField(c, static_cast<int>(added), "Max Points"), "100");
}

TEST(StudentEditor, FixedAssignmentRefusesTypedScores) {
    Window w;
    w.Open();
    data::SetAssignmentField(*w.editor->Class(), 1, "Test Style", "Fixed");
    w.editor->RefreshPages();
    // The cursor is on the Test Style row already while the teacher reads why.
    struct RowAtMessage : testsupport::ScriptedDialogs {
        std::function<void()> Seen;
        void ShowMessage(const std::string& text) override {
            if (Seen) Seen();
            ScriptedDialogs::ShowMessage(text);
        }
    } dialogs;
    std::vector<int> rowsAtMessage;
    dialogs.Seen = [&] { rowsAtMessage.push_back(w.Grid().CurrentDataRow()); };
    dialogs.SetAutoOk(true);
    w.TypeInto(6, 9, "3");
    w.EndEdit();
    EXPECT_EQ(w.Raw(1, 1), "45");
    ASSERT_GE(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.At(0).Text,
              "This exam style is of type Fixed and the grade may not be changed without changing the test style to Normal.");
    EXPECT_EQ(rowsAtMessage.front(), 8);
    EXPECT_EQ(w.Grid().CurrentDataRow(), 8);  // the Test Style row
}

// The Max Points of an "Attendance" assignment come from the daily maximum: typing there takes
// the teacher to that row of the Options page, says so, and stores nothing on the sheet.
TEST(StudentEditor, AttendanceMaxPointsTypedOnTheSheetLeadToTheDailyMaximum) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    e.Class()->AATOG = true;
    data::SetAssignmentField(*e.Class(), 2, "Test Style", "Attendance");
    e.RefreshPages();
    const std::string before = data::GetAssignmentField(*e.Class(), 2, "Max Points");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.TypeInto(7, 5, "7");  // HW 1's Max Points
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text,
              "You can set the maximum number of points per day here.  When you are done, return to the attendance setup "
              "and set points for each attendance item.");
    EXPECT_EQ(data::GetAssignmentField(*e.Class(), 2, "Max Points"), before);
    ASSERT_EQ(e.NBControl->PageIndex(), kPageOptions);
    grid::TgdGrid& options = *e.OAllGrid;
    EXPECT_EQ(fw::VarToStr(options.GetCellValue(1, options.CurrentDataRow()).Value()), "Attend Max Pts A Day");
    EXPECT_EQ(options.CurrentDataCol(), 2);
    // The next keys are the daily maximum's.
    w.driver->TypeKeys("2");
    w.driver->PressKey(fw::VK_RETURN);
    w.driver->ProcessMessages();
    EXPECT_EQ(e.Class()->AATOGM, 2);
}

TEST(StudentEditor, AutoSaveFollowsTheInjectedClock) {
    Window w;
    w.Open();  // the mark: 10:00:00
    const std::string autoSave = w.home.home.File("ASAVEGBK.GBK");
    testsupport::ScriptedDialogs dialogs;
    w.clock.Current = At(10, 3, 0);  // 180 s: nothing
    w.TypeInto(6, 10, "41");
    w.EndEdit();
    EXPECT_FALSE(fw::FileExists(autoSave));
    w.clock.Current = At(10, 3, 1);  // 181 s: saved, the count restarts
    w.TypeInto(7, 10, "5");
    w.EndEdit();
    ASSERT_TRUE(fw::FileExists(autoSave));
    EXPECT_NE(ReadFile(autoSave).find("[ClassH]"), std::string::npos);
    // The auto-save comes before the key that made it due is stored: it holds the score typed
    // before, not this one.
    data::TMemIniFile saved(autoSave);
    EXPECT_EQ(saved.ReadString("STUD2", "ES1", "?"), "41");
    EXPECT_EQ(saved.ReadString("STUD2", "ES2", "?"), "");
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 1);
    EXPECT_TRUE(w.editor->Class()->Modified);
    EXPECT_EQ(data::CurrentClassFile, w.file);
    EXPECT_EQ(ReadFile(w.file), ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    EXPECT_EQ(w.editor->AutoSaveClock().Mark(), 10 * 3600 + 3 * 60 + 1);
    fw::DeleteFile(autoSave);

    // Just after midnight only the mark restarts.
    w.clock.Current = At(0, 0, 5, kDay + 1);
    w.TypeInto(6, 9, "44");
    w.EndEdit();
    EXPECT_FALSE(fw::FileExists(autoSave));
    EXPECT_EQ(w.editor->AutoSaveClock().Mark(), 5);
    w.clock.Current = At(0, 3, 6, kDay + 1);
    w.TypeInto(7, 9, "6");
    w.EndEdit();
    EXPECT_TRUE(fw::FileExists(autoSave));

    // Closing without saving deletes it.
    dialogs.Answer(fw::mrNo);
    w.editor->Close();
    w.driver->ProcessMessages();
    EXPECT_FALSE(w.editor->Visible());
    EXPECT_FALSE(fw::FileExists(autoSave));
    EXPECT_EQ(w.mainShown, 1);
}

TEST(StudentEditor, UnmodifiedClassIsNeverAutoSavedNotEvenBeforePrinting) {
    Window w;
    w.Open();
    datatest::RecordingOpener urls;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    w.driver->Click("PrintHardCopy");
    EXPECT_FALSE(fw::FileExists(w.home.home.File("ASAVEGBK.GBK")));
}

TEST(StudentEditor, SaveAndReturnWritesTheClassAndShowsTheMainWindow) {
    Window w;
    w.Open();
    testsupport::ScriptedDialogs dialogs;
    w.TypeInto(7, 10, "7");
    w.EndEdit();
    w.driver->Click("OkButton");
    EXPECT_FALSE(w.editor->Visible());
    EXPECT_EQ(w.mainShown, 1);
    data::TMemIniFile store(w.file);
    EXPECT_EQ(store.ReadString("STUD2", "ES2", "?"), "7");
    EXPECT_FALSE(w.editor->Class()->Modified);
    EXPECT_EQ(data::LastClassFile, w.file);
    EXPECT_EQ(dialogs.Count(), 0u);
}

// A save posts the class for the students as its options say: "synchronised" after every
// save, changed or not; "Auto Post to Server" only after a save that changed it, asked to post,
// for a teacher with an on-line account.
TEST(StudentEditor, ASavePostsTheClassAsItsOptionsSay) {
    const struct {
        bool synchro, autoPost, changed, post, account;
        int posts;
    } rows[] = {
        {true, false, false, false, false, 1},
        {true, true, true, true, true, 1},
        {false, true, true, true, true, 1},
        {false, true, true, true, false, 0},
        {false, true, false, true, true, 0},
        {false, true, true, false, true, 0},
        {false, false, true, true, true, 0},
    };
    for (const auto& r : rows) {
        Window w;
        w.Open();
        std::vector<std::string> posted;
        GradebookPorts().SendGradebookInfo = [&](const std::string& file) { posted.push_back(file); };
        data::UiPorts().EnsureRegistered = [&] { return r.account; };
        data::gradebooktype& c = *w.editor->Class();
        c.SYNCHRO = r.synchro;
        c.APOSTI = r.autoPost;
        c.Modified = r.changed;
        ASSERT_TRUE(w.editor->SaveClass(r.post));
        EXPECT_EQ(posted.size(), size_t(r.posts)) << r.synchro << r.autoPost << r.changed << r.post << r.account;
        if (!posted.empty()) {
            EXPECT_EQ(posted[0], w.file);
        }
    }
}

TEST(StudentEditor, NeverSavedClassClosesIntoTheClassNameCell) {
    Window w;
    w.editor->OpenNewClass();
    w.driver->ProcessMessages();
    EXPECT_EQ(w.editor->Caption(), "GradeBook - Put Class Name Here");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDNO);
    w.editor->Close();
    w.driver->ProcessMessages();
    EXPECT_EQ(dialogs.Last().Text,
              "You never changed the name of your class.  The class name and other options can be changed from the Class "
              "Options tab.  Continue anyway?");
    EXPECT_TRUE(w.editor->Visible());
    EXPECT_EQ(w.editor->NBControl->PageIndex(), kPageOptions);
    grid::TgdGrid& options = *w.editor->OAllGrid;
    EXPECT_EQ(options.CurrentDataCol(), 2);
    EXPECT_EQ(options.CurrentDataRow(), 2);
    EXPECT_EQ(fw::VarToStr(options.GetCellValue(1, 2).Value()), "Class Name");
    EXPECT_TRUE(options.CanEditCurrentCell());

    // The teacher types the name; OK saves it as GBOOKS/NAME.CSF under that name.
    w.driver->TypeKeys("Chemistry");
    options.EndCellEdit(true);
    w.driver->ProcessMessages();
    EXPECT_EQ(w.editor->Class()->CLASSNAME, "Chemistry");
    w.driver->Click("OkButton");
    EXPECT_FALSE(w.editor->Visible());
    EXPECT_EQ(data::CurrentClassFile, w.home.Gbooks("NAME.CSF"));
    EXPECT_EQ(data::FindIndexEntryByName(data::GbooksIndex, "Chemistry"), 2);
}

TEST(StudentEditor, AbortChanges) {
    {
        // A changed class: the abort question; No keeps the window, Yes closes unsaved.
        Window w;
        w.Open();
        testsupport::ScriptedDialogs dialogs;
        w.TypeInto(7, 10, "3");
        w.EndEdit();
        dialogs.Answer(fw::mrNo);
        w.driver->Click("CancelButton");
        EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to abort your changes to Algebra?");
        EXPECT_TRUE(w.editor->Visible());
        dialogs.Answer(fw::mrYes);
        w.driver->Click("CancelButton");
        EXPECT_FALSE(w.editor->Visible());
        EXPECT_EQ(ReadFile(w.file), ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    }
    {
        // A changed class never named: the abort question alone; once it is declined the
        // mark is gone and a plain close asks the name question; an unchanged one asks only that.
        Window w;
        w.editor->OpenNewClass();
        w.driver->ProcessMessages();
        data::MarkClassModified(*w.editor->Class());
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(fw::mrCancel);
        w.driver->Click("CancelButton");
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.At(0).Text, "Are you sure you want to abort your changes to Put Class Name Here?");
        EXPECT_TRUE(w.editor->Visible());
        dialogs.Answer(fw::IDNO);
        w.editor->Close();
        w.driver->ProcessMessages();
        ASSERT_EQ(dialogs.Count(), 2u);
        EXPECT_EQ(dialogs.At(1).Text.rfind("You never changed the name of your class.", 0), 0u);
        EXPECT_TRUE(w.editor->Visible());
        w.editor->Class()->Modified = false;
        dialogs.Answer(fw::IDYES);
        w.driver->Click("CancelButton");
        ASSERT_EQ(dialogs.Count(), 3u);
        EXPECT_EQ(dialogs.At(2).Text.rfind("You never changed the name of your class.", 0), 0u);
        EXPECT_FALSE(w.editor->Visible());
    }
    {
        // An unchanged, named class closes without a question.
        Window w;
        w.Open();
        testsupport::ScriptedDialogs dialogs;
        w.driver->Click("CancelButton");
        EXPECT_FALSE(w.editor->Visible());
        EXPECT_EQ(dialogs.Count(), 0u);
    }
}

TEST(StudentEditor, ClosingAChangedClassAsksToSave) {
    const struct {
        int answer;
        bool open;
        const char* es2;
    } cases[] = {{fw::mrCancel, true, ""}, {fw::mrNo, false, ""}, {fw::mrYes, false, "6"}};
    for (const auto& c : cases) {
        Window w;
        w.Open();
        testsupport::ScriptedDialogs dialogs;
        w.TypeInto(7, 10, "6");
        w.EndEdit();
        dialogs.Answer(c.answer);
        w.editor->Close();
        w.driver->ProcessMessages();
        EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Algebra?");
        EXPECT_EQ(w.editor->Visible(), c.open);
        data::TMemIniFile store(w.file);
        EXPECT_EQ(store.ReadString("STUD2", "ES2", "?"), c.es2);
    }
}

TEST(StudentEditor, LookOutBarChoosesWhatTheSheetShows) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    e.LBar->OnItemClick(e.LBar, fw::mbLeft, {}, 1);  // Student Info
    EXPECT_TRUE(e.Layout().IsStudentInfoView());
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(1, 1).Value()), "Student Name");
    EXPECT_EQ(w.Grid().Rows(), 3);
    e.LBar->SetActiveFolder(2);  // Spring
    w.driver->ProcessMessages();
    EXPECT_EQ(e.SelectedTerm(), 2);
    EXPECT_EQ(e.SelectedCategory(), 0);
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(5, 1).Value()), "Quiz");
    e.LBar->OnItemClick(e.LBar, fw::mbLeft, {}, 2);  // Homework: nothing in spring
    EXPECT_EQ(w.Grid().Cols(), 4);
    // "Planner" saves the class first.
    int planner = 0;
    GradebookPorts().ShowPlannerForClass = [&](data::gradebooktype&) { ++planner; };
    e.LBar->SetActiveFolder(0);
    data::MarkClassModified(*e.Class());
    e.LBar->OnItemClick(e.LBar, fw::mbLeft, {}, 4);
    EXPECT_EQ(planner, 1);
    EXPECT_FALSE(e.Class()->Modified);
}

// A teacher may drag the items of the bar about: each keeps its own command, and the release
// that ends the drag takes the sheet back to the folder's first view.
TEST(StudentEditor, LookOutItemsKeepTheirCommandsWhereverTheyAreDragged) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    controls::TUiLookOutBar& bar = *e.LBar;
    int charts = 0;
    GradebookPorts().SeatingChart = [&](data::gradebooktype&) {
        ++charts;
        return 0;
    };
    bar.OnItemClick(&bar, fw::mbLeft, {}, 1);  // Student Info
    ASSERT_TRUE(e.Layout().IsStudentInfoView());
    // "Seating Chart" dragged to the top of the folder.
    bar.PaintBuffer();
    controls::TUiLookOutFolder& all = *bar.GetFolder(0);
    const fw::TRect chart = all.GetItem(2)->IconRect;
    const fw::TPoint from{(chart.Left + chart.Right) / 2, chart.Top + 5};
    const int top = (all.ButtonRect.Bottom + all.GetItem(0)->IconRect.Top) / 2;
    bar.MouseMove({}, from.X, from.Y);
    bar.MouseDown(fw::mbLeft, {}, from.X, from.Y);
    bar.MouseMove({}, 20, top);
    bar.MouseUp(fw::mbLeft, {}, 20, top);
    w.driver->ProcessMessages();
    ASSERT_EQ(all.GetItem(0)->Caption(), "Seating Chart");
    EXPECT_EQ(all.GetItem(1)->Caption(), "Exam Scores");
    EXPECT_FALSE(e.Layout().IsStudentInfoView()) << "the release went back to the folder's first view";
    EXPECT_EQ(e.SelectedCategory(), 0);
    // Each item runs its own command at its new place.
    const struct {
        int index;
        bool studentInfo;
        int charts;
    } clicks[] = {{2, true, 0}, {1, false, 0}, {0, false, 1}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(all.GetItem(c.index)->Caption());
        bar.OnItemClick(&bar, fw::mbLeft, {}, c.index);
        w.driver->ProcessMessages();
        EXPECT_EQ(e.Layout().IsStudentInfoView(), c.studentInfo);
        EXPECT_EQ(charts, c.charts);
    }
    // A category keeps its own view when it moves within its term's folder.
    bar.SetActiveFolder(1);
    bar.PaintBuffer();
    controls::TUiLookOutFolder& fall = *bar.GetFolder(1);
    const std::string last = fall.GetItem(fall.GetItemCount() - 1)->Caption();
    const fw::TRect r = fall.GetItem(fall.GetItemCount() - 1)->IconRect;
    const int fallTop = (fall.ButtonRect.Bottom + fall.GetItem(0)->IconRect.Top) / 2;
    bar.MouseMove({}, (r.Left + r.Right) / 2, r.Top + 5);
    bar.MouseDown(fw::mbLeft, {}, (r.Left + r.Right) / 2, r.Top + 5);
    bar.MouseMove({}, 20, fallTop);
    bar.MouseUp(fw::mbLeft, {}, 20, fallTop);
    ASSERT_EQ(fall.GetItem(0)->Caption(), last);
    bar.OnItemClick(&bar, fw::mbLeft, {}, 0);
    EXPECT_EQ(e.SelectedTerm(), 1);
    EXPECT_EQ(e.SelectedCategory(), fall.GetItemCount() - 1);
}

// The look-out bar keeps its share of the grade sheet's width however the teacher resizes the
// window: back at the first size it is as wide as it was, after many small resizes and after a
// size too small for it alike; once the teacher has dragged it, it keeps the dragged share.
TEST(StudentEditor, TheLookOutBarKeepsItsShareThroughResizes) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    const int width = e.ClientWidth(), height = e.ClientHeight();
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
    } sweeps[] = {
        {"many small resizes", {}},
        {"a size too small for the bar", {{260, 200}, {140, 120}, {500, 300}}},
        {"wider and taller", {{1100, 700}, {1013, 689}, {950, 611}}},
    };
    std::vector<std::pair<int, int>> small;
    for (int k = 0; k < 40; ++k) small.emplace_back(width - 13 * (k % 7), height - 11 * (k % 5));
    for (const auto& sweep : sweeps) {
        SCOPED_TRACE(sweep.name);
        const int bar = e.LBar->Width();
        for (const auto& [x, y] : sweep.sizes.empty() ? small : sweep.sizes) ASSERT_TRUE(w.driver->ResizeWindow(x, y));
        ASSERT_TRUE(w.driver->ResizeWindow(width, height));
        EXPECT_EQ(e.LBar->Width(), bar);
    }
    // The teacher drags the bar to 200; the window narrowed and widened again, it stands there.
    controls::TUiSplitter& split = *e.UiSplitter1;
    const int y = split.Height() / 2;
    w.driver->DragAt(split, split.Position() + 1, y, 201, y);
    w.driver->ProcessMessages();
    const int dragged = split.Position();
    ASSERT_NE(dragged, 0);
    ASSERT_NEAR(dragged, 200, 2);
    for (const auto& [x, y2] : small) ASSERT_TRUE(w.driver->ResizeWindow(x, y2));
    ASSERT_TRUE(w.driver->ResizeWindow(width, height));
    EXPECT_EQ(split.Position(), dragged);
}

TEST(StudentEditor, FitGridColumnsCapsTheFirstColumnAtAFifth) {
    Window w;
    TStudentEditor& e = *w.editor;
    grid::TgdGrid g(&e);
    g.SetParent(&e);
    g.SetBounds(0, 0, 500, 200);
    g.SetCols(3);
    g.SetRows(2);
    const std::string longText(60, 'W');
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t, grid::TgdVariant& v) {
        v = grid::TgdVariant(c == 1 ? longText : std::string("ab"));
    };
    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
    measure.Canvas().Font().Assign(*g.Font());
    const auto width = [&](const std::string& t) { return measure.Canvas().TextWidth(t); };

    e.FitGridColumns(g, 1, "", "");
    EXPECT_EQ(g.GetCol(1)->Width(), 100);  // 500 div 5
    EXPECT_EQ(g.GetCol(2)->Width(), width("abZZ"));
    // A cap text wider than a fifth wins; later columns are capped by it too.
    const std::string cap(30, 'Z');
    e.FitGridColumns(g, 1, cap, "ZZZZZZ");
    EXPECT_EQ(g.GetCol(1)->Width(), width(cap));
    EXPECT_EQ(g.GetCol(2)->Width(), width("ZZZZZZ"));  // at least the minimum
    // A grid without rows still measures its headings.
    g.SetRows(0);
    g.GetCol(3)->SetHeading("Heading text");
    e.FitGridColumns(g, 1, "", "");
    EXPECT_EQ(g.GetCol(3)->Width(), width("Heading textZZ"));
    EXPECT_EQ(g.DefaultRowHeight(), measure.Canvas().TextHeight("ZZZ") + 2);
}

// Capped columns whose drop-down cells reach the cap at the first row are read no further; the
// widths are those of every cell measured, and the other columns are read to the end.
TEST(StudentEditor, FitGridColumnsReadsACappedColumnOnlyUntilItIsAtItsCap) {
    Window w;
    TStudentEditor& e = *w.editor;
    grid::TgdGrid g(&e);
    g.SetParent(&e);
    g.SetBounds(0, 0, 500, 200);
    g.SetCols(4);
    g.SetRows(30);
    // Column 3 shows drop-down lists from row 1, column 4 from row 20; column 2 none.
    for (int col = 1; col <= 4; ++col) g.GetCol(col)->SetHeading("");
    for (int row = 1; row <= 30; ++row) {
        g.SetCellButtonType(3, row, grid::TgdButtonType::btCombo);
        if (row >= 20) g.SetCellButtonType(4, row, grid::TgdButtonType::btCombo);
    }
    std::vector<int> reads(5, 0);
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        ++reads[size_t(c)];
        v = grid::TgdVariant(c == 1 ? "S" + std::to_string(r) : std::string(r == 30 ? "Z" : "A"));
    };
    fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
    measure.Canvas().Font().Assign(*g.Font());
    const auto width = [&](const std::string& t) { return measure.Canvas().TextWidth(t); };
    e.FitGridColumns(g, 1, "ZZZZ", "");
    EXPECT_EQ(reads, (std::vector<int>{0, 30, 30, 1, 20}));
    EXPECT_EQ(g.GetCol(1)->Width(), std::max(width("S30ZZ"), width("S10ZZ")));
    EXPECT_EQ(g.GetCol(2)->Width(), std::min(std::max(width("AZZ"), width("ZZZ")), width("ZZZZ")));
    EXPECT_EQ(g.GetCol(3)->Width(), width("ZZZZ"));
    EXPECT_EQ(g.GetCol(4)->Width(), width("ZZZZ"));
}

TEST(StudentEditor, PrintChecksTheGradebookReport) {
    Window w;
    w.Open();
    datatest::RecordingOpener urls;
    std::vector<std::pair<std::string, int>> opened;
    GradebookPorts().OpenReportWindow = [&](const std::string& f, int i) { opened.emplace_back(f, i); };
    const std::string missing =
        "The gradebook print engine requires the \"Gradebook\" report to print.  Please download Tallibar again.  "
        "Remember not to delete the Gradebook Report.";
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        w.driver->Click("PrintHardCopy");
        EXPECT_EQ(dialogs.Last().Text, missing);
        ASSERT_EQ(urls.Opened.size(), 1u);
        EXPECT_EQ(urls.Opened[0], "https://www.tallibar.com/dl.htm");
    }
    const std::string report = w.home.home.File("REPORTS/GRADEBK.RPT");
    data::AddIndexEntry(data::ReportsIndex, report, "Gradebook", "");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk().AnswerOk();
        w.driver->Click("PrintHardCopy");
        ASSERT_EQ(dialogs.Count(), 2u);
        EXPECT_EQ(dialogs.At(0).Text, "Could not find [" + report + "] on your disk...");
        EXPECT_EQ(dialogs.At(1).Text, missing);
    }
    testsupport::WriteFile(report, "[RHEAD]\r\n");
    {
        testsupport::ScriptedDialogs dialogs;
        w.driver->Click("PrintHardCopy");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, report);
        EXPECT_EQ(opened[0].second, 1);
    }
    data::UiPorts().ReportsVisible = [] { return true; };
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        w.driver->Click("PrintHardCopy");
        EXPECT_EQ(dialogs.Last().Text, "You already have a reports form window open.  Please close that first.");
        EXPECT_EQ(opened.size(), 1u);
    }
}

TEST(StudentEditor, SortNeedsAMethod) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    e.NBControl->SetPageIndex(kPageStudent);
    w.driver->ProcessMessages();
    EXPECT_EQ(e.SortMethod->Items().Count(), 4 + 5);
    EXPECT_EQ(e.SortMethod->Items()[4], "Name");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.driver->Click("SortButton");
    EXPECT_EQ(dialogs.Last().Text, "Please select a sorting method first.");
    EXPECT_EQ(e.Class()->SMETHOD, -1);
    // "Last Name": Chan before Lee.
    e.SortMethod->SetItemIndex(2);
    w.driver->Click("SortButton");
    EXPECT_EQ(e.Class()->SMETHOD, 5 + 1);
    EXPECT_EQ(data::GetStudentField(*e.Class(), 1, 1), "Bo Chan");
    // "First Name" and "Randomize" follow the field count; a field stands for its own number.
    const struct {
        int index, method;
    } rows[] = {{1, 5}, {3, 5 + 2}, {4 + 1, 1}};
    for (const auto& r : rows) {
        e.SortMethod->SetItemIndex(r.index);
        w.driver->Click("SortButton");
        EXPECT_EQ(e.Class()->SMETHOD, r.method) << r.index;
    }
}

TEST(StudentEditor, EnterOnTheLastCellOffersAStudentOrAnAssignment) {
    Window w;
    w.Open();
    const int students = data::StudentCount(*w.editor->Class());
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES).Answer(fw::IDYES);
    w.driver->Focus(w.Grid());
    w.Grid().SetCurrentDataCol(8);
    w.Grid().SetCurrentDataRow(10);
    uint16_t key = fw::VK_RETURN;
    w.Grid().OnKeyDown(&w.Grid(), key, {});
    ASSERT_EQ(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.At(0).Text, "You have reached the end.  Do you want to add either a new student or a new assignment?");
    EXPECT_EQ(dialogs.At(1).Text, "Do you want to add a new student?");
    EXPECT_EQ(data::StudentCount(*w.editor->Class()), students + 1);
    // Enter on the last row with a column to its right goes to the first student row there.
    w.editor->NBControl->SetPageIndex(kPageGradeSheet);
    w.Grid().SetCurrentDataCol(6);
    w.Grid().SetCurrentDataRow(w.Grid().Rows());
    key = fw::VK_RETURN;
    w.Grid().OnKeyDown(&w.Grid(), key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w.Grid().CurrentDataCol(), 7);
    EXPECT_EQ(w.Grid().CurrentDataRow(), 9);
    // With "Arrow on Grades" on "Right" Enter on the last cell is left to the grid.
    w.editor->Class()->AMOVE = "Right";
    w.Grid().SetCurrentDataCol(w.Grid().Cols());
    w.Grid().SetCurrentDataRow(w.Grid().Rows());
    key = fw::VK_RETURN;
    w.Grid().OnKeyDown(&w.Grid(), key, {});
    EXPECT_EQ(key, fw::VK_RETURN);
    EXPECT_EQ(dialogs.Count(), 2u);
}

TEST(StudentEditor, ClassDateFormatHoldsWhileTheWindowIsOpen) {
    Window w;
    const std::string before = fw::FormatSettings().ShortDateFormat;
    const std::string locale = data::LocaleShortDateFormat;
    data::LocaleShortDateFormat = "dd/MM/yyyy";
    w.Open();
    EXPECT_EQ(fw::FormatSettings().ShortDateFormat, "dd/MM/yyyy");
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(6, 7).Value()), "15/09/2026");
    testsupport::ScriptedDialogs dialogs;
    w.editor->Close();
    EXPECT_FALSE(w.editor->Visible());
    EXPECT_EQ(fw::FormatSettings().ShortDateFormat, before);
    data::LocaleShortDateFormat = locale;
}

// The name of a registered test picked from the list Add Test opens offers that test's points
// as the new assignment's Max Points.
TEST(StudentEditor, ARegisteredTestPickedAsANewAssignmentsNameOffersItsPoints) {
    Window w;
    w.Open();
    const std::string test = w.home.home.File("TEST/CH1.TST");
    testsupport::WriteFile(test,
                           "[Main]\r\nNumberSections=1\r\nTestName=Chapter 1\r\nNF=0\r\n\r\n[Section1]\r\nN=One\r\nD=\r\nP=0\r\n"
                           "UP=0\r\nNQ=2\r\n\r\n[1Quest1]\r\nQT=3\r\nQS=Why?\r\nQP=7\r\nQSP=0\r\n\r\n[1Quest2]\r\nQT=3\r\n"
                           "QS=How?\r\nQP=5\r\nQSP=0\r\n");
    data::AddIndexEntry(data::TestIndex, test, "Chapter 1", "");
    testsupport::ScriptedDialogs dialogs;
    w.driver->Click("AddTest");
    ASSERT_TRUE(w.Grid().ComboDroppedDown());
    dialogs.Answer(fw::IDYES);
    w.driver->PressKey(fw::VK_DOWN);
    w.driver->PressKey(fw::VK_RETURN);
    w.driver->ProcessMessages();
    data::gradebooktype& c = *w.editor->Class();
    EXPECT_EQ(c.AssignmentNames[3], "Chapter 1");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Would you like to set Max Points based on Chapter 1?");
    EXPECT_EQ(data::GetAssignmentField(c, 4, "Max Points"), "12");
}

// Cells and commands that change nothing say why, and leave the class as it was.
TEST(StudentEditor, CellsAndCommandsThatChangeNothingSayWhy) {
    const auto pick = [](Window& w, int col, int row, int line) {
        w.driver->Focus(w.Grid());
        w.Grid().SetCurrentDataCol(col);
        w.Grid().SetCurrentDataRow(row);
        w.Grid().DropDownCombo();
        w.driver->ProcessMessages();
        ASSERT_TRUE(w.Grid().ComboDroppedDown());
        for (int k = 0; k < w.Grid().ActiveCombo()->ListGrid()->Rows(); ++k) w.driver->PressKey(fw::VK_UP);
        for (int k = 1; k < line; ++k) w.driver->PressKey(fw::VK_DOWN);
        w.driver->PressKey(fw::VK_RETURN);
        w.driver->ProcessMessages();
    };
    const auto style = [](Window& w, int j) { return data::GetAssignmentField(*w.editor->Class(), j, "Test Style"); };
    const struct {
        const char* what;
        std::function<void(Window&)> prepare, act;
        std::vector<int> answers;
        std::string text;
        std::function<void(Window&)> check;
    } rows[] = {
        {"a click on the Grade Method row", [](Window&) {},
         [](Window& w) {
             const fw::TRect r = w.Grid().CellBounds(w.Grid().DataToDisplayCol(6), w.Grid().DataToDisplayRow(6));
             w.driver->ClickAt(w.Grid(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
         },
         {fw::IDOK},
         "The grading method is based on your category setting for this assignment.  Go to the \"Category\" setup to "
         "change.",
         [](Window& w) { EXPECT_FALSE(w.editor->Class()->Modified); }},
        {"Max Points typed for extra credit",
         [](Window& w) {
             data::SetAssignmentField(*w.editor->Class(), 2, "Test Style", "Extra Credit");
             data::SetAssignmentField(*w.editor->Class(), 2, "Max Points", "0");
             w.editor->RefreshPages();
         },
         [](Window& w) { w.TypeInto(7, 5, "5"); }, {fw::IDOK},
         "This exam is currently set to be an extra credit exam.  The max points for an extra credit exam must always "
         "be 0.",
         [](Window& w) { EXPECT_EQ(data::GetAssignmentField(*w.editor->Class(), 2, "Max Points"), "0"); }},
        {"a team set declined as the Test Style",
         [](Window& w) {
             data::gradebooktype& c = *w.editor->Class();
             data::AddStudentField(c, "Team Project 1");
             c.TeamSetNames = {"Team Project 1"};
             c.TEM = 1;
             data::SetStudentField(c, data::StudentFieldIndex(c, "Team Project 1"), 1, "1");
             data::SetStudentField(c, data::StudentFieldIndex(c, "Team Project 1"), 2, "1");
             w.editor->RefreshPages();
         },
         [&](Window& w) { pick(w, 6, 8, 6); }, {fw::IDNO},
         "Student grades will be based on team scores instead of individual scores.  Are you sure you want to switch to "
         "Team Project 1?",
         [&](Window& w) {
             EXPECT_EQ(style(w, 1), "Normal");
             EXPECT_EQ(w.Raw(2, 1), "40");
         }},
        {"enrolling this student with no student",
         [](Window& w) {
             data::GlobalSetup.WR = true;
             while (data::StudentCount(*w.editor->Class()) > 0) data::DeleteStudent(*w.editor->Class(), 1);
             w.editor->NBControl->SetPageIndex(kPageStudent);
             w.driver->ProcessMessages();
         },
         [](Window& w) { w.driver->Click("UiSpeedButton3"); }, {fw::IDOK}, "Need to add a student first.",
         [](Window& w) { EXPECT_EQ(data::StudentCount(*w.editor->Class()), 0); }},
        {"Enter on the last cell, neither a student nor an assignment", [](Window&) {},
         [](Window& w) {
             w.driver->Focus(w.Grid());
             w.Grid().SetCurrentDataCol(8);
             w.Grid().SetCurrentDataRow(10);
             w.driver->PressKey(fw::VK_RETURN);
         },
         {fw::IDYES, fw::IDNO, fw::IDNO}, "Do you want to add a new assignment?",
         [](Window& w) {
             EXPECT_EQ(w.editor->Class()->NE, 3);
             EXPECT_EQ(data::StudentCount(*w.editor->Class()), 2);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Window w;
        w.Open();
        r.prepare(w);
        testsupport::ScriptedDialogs dialogs;
        for (int a : r.answers) {
            if (a == fw::IDOK) dialogs.AnswerOk();
            else dialogs.Answer(a);
        }
        r.act(w);
        w.driver->ProcessMessages();
        EXPECT_EQ(dialogs.Count(), r.answers.size());
        if (dialogs.Count() > 0) {
            EXPECT_EQ(dialogs.Last().Text, r.text);
        }
        r.check(w);
    }
}

TEST(StudentEditor, AddAndDeleteTests) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    testsupport::ScriptedDialogs dialogs;
    w.driver->Click("AddTest");
    data::gradebooktype& c = *e.Class();
    ASSERT_EQ(c.NE, 4);
    EXPECT_EQ(c.AssignmentNames[3], "");
    EXPECT_EQ(data::GetAssignmentField(c, 4, "Max Points"), "0");
    EXPECT_EQ(data::GetAssignmentField(c, 4, "Test Style"), "Normal");
    EXPECT_EQ(w.Grid().Cols(), 9);
    EXPECT_EQ(w.Grid().CurrentDataCol(), 9);
    EXPECT_EQ(w.Grid().CurrentDataRow(), 1);
    w.Grid().CloseDropDown();

    // With the spring term chosen, Delete Test deletes the assignment of the current column.
    e.LBar->SetActiveFolder(2);
    w.driver->ProcessMessages();
    w.Grid().SetCurrentDataCol(5);  // Quiz
    w.Grid().SetCurrentDataRow(9);
    dialogs.Answer(fw::IDNO);
    w.driver->Click("Button3");
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to delete Quiz?");
    EXPECT_EQ(c.NE, 4);
    dialogs.Answer(fw::IDYES);
    w.driver->Click("Button3");
    EXPECT_EQ(c.NE, 3);
    EXPECT_EQ(c.AssignmentNames, (std::vector<std::string>{"Test 1", "HW 1", ""}));
    // A column that shows no assignment.
    w.Grid().SetCurrentDataCol(2);
    dialogs.AnswerOk();
    w.driver->Click("Button3");
    EXPECT_EQ(dialogs.Last().Text, "No test selected");
}

TEST(StudentEditor, DeleteStudentAsksTheDeletionQuestion) {
    Window w;
    w.Open();
    testsupport::ScriptedDialogs dialogs;
    w.Grid().SetCurrentDataCol(6);
    w.Grid().SetCurrentDataRow(3);  // a header row: no student
    dialogs.AnswerOk();
    w.driver->Click("Button4");
    EXPECT_EQ(dialogs.Last().Text, "No student is selected.");
    w.Grid().SetCurrentDataCol(6);
    w.Grid().SetCurrentDataRow(10);
    dialogs.Answer(fw::IDYES);
    w.driver->Click("Button4");
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to delete Bo Chan?");
    ASSERT_EQ(data::StudentCount(*w.editor->Class()), 1);
    EXPECT_EQ(data::GetStudentField(*w.editor->Class(), 1, 1), "Ann Lee");
    EXPECT_EQ(w.Grid().Rows(), 9);
}

TEST(StudentEditor, FindsThePlannerOfAClass) {
    Window w;
    const std::string a = w.home.home.File("LESSONS/A.LSN"), b = w.home.home.File("LESSONS/B.LSN");
    testsupport::WriteFile(b, "[Lesson]\r\nCNAME=algebra\r\n");
    data::AddIndexEntry(data::LessonsIndex, a, "Gone", "");  // listed, file missing
    data::AddIndexEntry(data::LessonsIndex, w.home.home.File("LESSONS/C.LSN"), "Other", "");
    testsupport::WriteFile(w.home.home.File("LESSONS/C.LSN"), "[Lesson]\r\nCNAME=Biology\r\n");
    data::AddIndexEntry(data::LessonsIndex, b, "Algebra plans", "weekly");
    std::string file, name, comment;
    EXPECT_EQ(w.editor->FindPlannerForClass("Algebra", file, name, comment), 3);
    EXPECT_EQ(file, b);
    EXPECT_EQ(name, "Algebra plans");
    EXPECT_EQ(comment, "weekly");
    EXPECT_EQ(w.editor->FindPlannerForClass("Chemistry", file, name, comment), -1);
}

TEST(StudentEditor, TeamSetupAndImportAutoSaveFirstAndRecomputeAfter) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    const std::string autoSave = w.home.home.File("ASAVEGBK.GBK");
    std::vector<std::string> seen;
    GradebookPorts().OpenTeamManagement = [&](data::gradebooktype& c) {
        seen.push_back(fw::FileExists(autoSave) ? "team after auto-save" : "team");
        data::AddStudentField(c, "Team Project 1");
        c.TeamSetNames = {"Team Project 1"};
        c.TEM = 1;
        data::SetStudentField(c, data::StudentFieldIndex(c, "Team Project 1"), 2, "4");
    };
    GradebookPorts().ImportFromClasses = [&](data::gradebooktype& c) {
        seen.push_back(fw::FileExists(autoSave) ? "import after auto-save" : "import");
        data::AddStudent(c, true);
        data::StudentAt(c, 3)->FieldValues[0] = "Cy Diaz";
    };
    testsupport::ScriptedDialogs dialogs;
    w.driver->Click("TeamButton");  // unchanged class: no auto-save
    EXPECT_EQ(e.Class()->HighestTeamNumber, 4);
    EXPECT_TRUE(e.Class()->Modified);
    w.driver->Click("CopyAmong");  // now modified: auto-saved first
    EXPECT_EQ(seen, (std::vector<std::string>{"team", "import after auto-save"}));
    EXPECT_EQ(w.Grid().Rows(), 11);
    EXPECT_EQ(fw::VarToStr(w.Grid().GetCellValue(2, 11).Value()), "Cy Diaz");
}

TEST(StudentEditor, EnrolmentCommandsSaveFirst) {
    Window w;
    w.Open();
    TStudentEditor& e = *w.editor;
    data::GlobalSetup.WR = true;
    std::vector<std::string> calls;
    GradebookPorts().EnrollStudent = [&](data::gradebooktype& c, int n) {
        data::TMemIniFile saved(w.file);
        calls.push_back("enroll " + std::to_string(n) + (saved.ReadString("STUD1", "STWP", "").empty() ? "" : " saved") +
                        (c.Modified ? " modified" : ""));
    };
    GradebookPorts().PasswordBroadcast = [&](data::gradebooktype&) {
        calls.push_back(std::string("broadcast") + (e.Visible() ? " shown" : " hidden"));
    };
    testsupport::ScriptedDialogs dialogs;
    e.NBControl->SetPageIndex(kPageStudent);
    w.driver->ProcessMessages();
    w.driver->Click("UiSpeedButton3");  // "This Student Only": Ann, with her passwords saved
    dialogs.Answer(fw::IDNO);
    w.driver->Click("UiSpeedButton2");  // "E-Mail All Students", declined
    EXPECT_EQ(dialogs.Last().Text,
              "This option will create passwords for your students (if needed).  To run this operation your data will "
              "be saved and the gradebook will close.  Do you want to continue?");
    EXPECT_TRUE(e.Visible());
    dialogs.Answer(fw::IDYES);
    w.driver->Click("UiSpeedButton2");
    EXPECT_EQ(calls, (std::vector<std::string>{"enroll 1 saved", "broadcast hidden"}));
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(w.mainShown, 1);
}
}  // namespace student_editor_test
