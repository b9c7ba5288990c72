// The settings the gradebook window gives its grids, read from the real window after the
// algebra class is opened and each page is shown: how every grid is run, the look and editor
// of each kind of cell, and the drop-down lists as a click on a cell's button opens them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/notebook.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "gradebook/attendance_page.h"
#include "gradebook/student_editor.h"
#include "gradebook/team_mgm.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datetime/date_time_component.h"
#include "grid/model/grid_settings.h"
#include "support/temp_folder.h"

namespace window_grids_test {

using namespace gradebook;
using grid::TgdButtonType;
using grid::TgdControlType;
using grid::TgdDropDownStyle;

namespace {

// Stands for a colour the window leaves to the grid.
constexpr fw::TColor kAnyColour = fw::clNone;

// What a teacher meets in one data cell: whether it can be edited, its colour, what it shows
// and the button it carries, with the drop-down style of a list button.
struct CellLook {
    bool ReadOnly;
    fw::TColor Color;
    TgdControlType Control;
    TgdButtonType Button;
    TgdDropDownStyle Style;
    bool Matches(const CellLook& shown) const {
        return ReadOnly == shown.ReadOnly && (Color == kAnyColour || Color == shown.Color) &&
               Control == shown.Control && Button == shown.Button &&
               (Button != TgdButtonType::btCombo || Style == shown.Style);
    }
};

std::ostream& operator<<(std::ostream& os, const CellLook& l) {
    return os << "{read-only " << l.ReadOnly << ", colour " << std::hex << l.Color << std::dec << ", control "
              << int(l.Control) << ", button " << int(l.Button) << ", style " << int(l.Style) << "}";
}

CellLook LookOf(const grid::TgdGrid& g, int col, int row) {
    const grid::TgdCellLevels levels = g.LevelsOf(col, row);
    const grid::TgdGridLevel level = g.GridLevel();
    CellLook l{};
    l.ReadOnly = g.IsCellReadOnly(col, row);
    l.Color = grid::EffectiveColor(levels, level);
    l.Control = grid::EffectiveControlType(levels);
    l.Style = TgdDropDownStyle::ddDropDown;
    l.Button = grid::EffectiveButtonType(levels, level, &l.Style);
    return l;
}

constexpr fw::TColor kGrey = fw::clBtnFace;
constexpr fw::TColor kWhite = fw::clWhite;
constexpr fw::TColor kAny = kAnyColour;
constexpr auto kText = TgdControlType::ctText;
constexpr auto kCheck = TgdControlType::ctCheck;
constexpr auto kNone = TgdButtonType::btNone;
constexpr auto kPush = TgdButtonType::btNormal;
constexpr auto kCombo = TgdButtonType::btCombo;
constexpr auto kDate = TgdButtonType::btDateTimeDropDown;
constexpr auto kList = TgdDropDownStyle::ddDropDownList;
constexpr auto kTyping = TgdDropDownStyle::ddDropDown;

// The page grids of the window, by name.
const char* const kPageGrids[] = {"AllGrid",      "FieldGrid", "GradesGrid", "AttndGrid",   "AttndCodes",
                                  "CategoryGrid", "TermGrid",  "TestGrid",   "GSystemGrid", "OAllGrid"};

struct Window : gradebooktest::EditorWindow {
    Window() : EditorWindow(46279.5, 900, 600) { Open(); }  // 09-14-2026, noon
    void Page(int page) {
        editor->NBControl->SetPageIndex(page);
        driver->ProcessMessages();
    }
    grid::TgdGrid& Grid(const std::string& name) { return driver->Find<grid::TgdGrid>(name); }
    int FirstDayColumn() { return editor->AttendancePage().Sheet().LeadingColumnCount() + 1; }
    // Opens the drop-down list of a cell as a click on its button does and reads how many
    // lines it shows at once and how wide its line is; the list is closed again.
    struct ListLook {
        int Shown = -1, Width = -1;
    };
    ListLook OpenList(grid::TgdGrid& g, int col, int row) {
        driver->Focus(g);
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(row);
        g.DropDownCombo();
        driver->ProcessMessages();
        ListLook l;
        if (grid::TgdComboGrid* list = g.CurrentComboList()) {
            l.Shown = list->DropDownRows();
            l.Width = list->GetColWidth(list->DataToDisplayCol(1));
        }
        g.CloseDropDown();
        driver->ProcessMessages();
        return l;
    }
    static int TextWidth(const grid::TgdGrid& g, const std::string& text) {
        fw::TBitmap measure(1, 1, fw::TPixelFormat::pf24bit);
        measure.Canvas().Font().Assign(*g.Font());
        return measure.Canvas().TextWidth(text);
    }
};

}  // namespace

// Every grid of the window shows the class's values as fetched from the window, selects one
// row at a time and no columns, and has no masks or pictures.
TEST(WindowGrids, EveryGridRunsOnTheWindowsValues) {
    Window w;
    for (int page : {kPageStudent, kPageAttendance, kPageCategories, kPageAnalyze, kPageGradingMethod, kPageOptions,
                     kPageGradeSheet})
        w.Page(page);
    for (const char* name : kPageGrids) {
        SCOPED_TRACE(name);
        const grid::TgdGrid& g = w.Grid(name);
        EXPECT_FALSE(g.StoreData());
        EXPECT_EQ(g.RowSelectMode(), grid::TgdRowSelectMode::rsSingle);
        EXPECT_EQ(g.ColSelectMode(), grid::TgdColSelectMode::csNone);
        EXPECT_EQ(g.MaskDefs(), nullptr);
        EXPECT_EQ(g.ImageList(), nullptr);
    }
}

// The cells of each page grid as the window set them up: the algebra class has 7 header rows,
// two term columns (fixed columns 1..5), "Test 1" in column 6 and the check-mark quiz in
// column 8; its students start in row 9.
TEST(WindowGrids, EachKindOfCellHasItsLookAndEditor) {
    Window w;
    constexpr int attendanceDay = 0;  // the first day column, known once the page is shown
    const struct {
        int page;
        const char* grid;
        int col, row;
        CellLook look;
    } cases[] = {
        {kPageGradeSheet, "AllGrid", 1, 1, {true, kGrey, kText, kNone, kList}},       // above the numbers
        {kPageGradeSheet, "AllGrid", 1, 9, {false, kGrey, kText, kPush, kList}},      // a student's number
        {kPageGradeSheet, "AllGrid", 2, 2, {true, kGrey, kText, kNone, kList}},       // "Category"
        {kPageGradeSheet, "AllGrid", 5, 9, {true, kGrey, kText, kNone, kList}},       // a term's result
        {kPageGradeSheet, "AllGrid", 6, 1, {false, kWhite, kText, kCombo, kTyping}},  // assignment name
        {kPageGradeSheet, "AllGrid", 6, 2, {false, kWhite, kText, kCombo, kList}},    // Category
        {kPageGradeSheet, "AllGrid", 6, 3, {false, kWhite, kText, kCombo, kList}},    // Term
        {kPageGradeSheet, "AllGrid", 6, 4, {true, kWhite, kText, kNone, kList}},      // Weight
        {kPageGradeSheet, "AllGrid", 6, 5, {false, kWhite, kText, kNone, kList}},     // Max Points
        {kPageGradeSheet, "AllGrid", 6, 6, {true, kWhite, kText, kNone, kList}},      // Grade Method
        {kPageGradeSheet, "AllGrid", 6, 7, {false, kWhite, kText, kDate, kList}},     // Date
        {kPageGradeSheet, "AllGrid", 6, 8, {false, kWhite, kText, kCombo, kList}},    // Test Style
        {kPageGradeSheet, "AllGrid", 6, 9, {false, kWhite, kText, kCombo, kTyping}},  // a score
        {kPageGradeSheet, "AllGrid", 8, 9, {false, kWhite, kCheck, kNone, kList}},    // a check mark
        {kPageStudent, "FieldGrid", 1, 1, {true, kGrey, kText, kNone, kList}},        // "Name"
        {kPageStudent, "FieldGrid", 2, 1, {false, kAny, kText, kNone, kList}},
        {kPageStudent, "FieldGrid", 1, 5, {true, 0xFFFF, kText, kNone, kList}},       // "General Notes"
        {kPageStudent, "FieldGrid", 2, 5, {true, kAny, kText, kPush, kList}},
        {kPageStudent, "FieldGrid", 2, 6, {true, kAny, kText, kNone, kList}},         // passwords
        {kPageStudent, "FieldGrid", 2, 7, {true, kAny, kText, kNone, kList}},
        {kPageStudent, "GradesGrid", 3, 2, {true, kGrey, kText, kNone, kList}},
        {kPageStudent, "GradesGrid", 6, 1, {true, kWhite, kText, kNone, kList}},
        {kPageStudent, "GradesGrid", 6, 2, {false, kWhite, kText, kCombo, kTyping}},
        {kPageStudent, "GradesGrid", 8, 2, {false, kWhite, kCheck, kNone, kList}},
        {kPageAttendance, "AttndGrid", 1, 4, {true, kGrey, kText, kNone, kList}},      // a student's name
        {kPageAttendance, "AttndGrid", 2, 4, {true, kAny, kText, kNone, kList}},       // a code's count
        {kPageAttendance, "AttndGrid", attendanceDay, 3, {false, kAny, kCheck, kNone, kList}},  // holiday
        {kPageAttendance, "AttndGrid", attendanceDay, 4, {false, kAny, kText, kCombo, kList}},
        {kPageAttendance, "AttndCodes", 1, 1, {false, kAny, kText, kNone, kList}},     // Description
        {kPageAttendance, "AttndCodes", 2, 1, {false, kAny, kText, kCombo, kList}},    // Visible
        {kPageAttendance, "AttndCodes", 4, 1, {false, kAny, kText, kCombo, kList}},    // E-Mail
        {kPageCategories, "CategoryGrid", 1, 1, {false, kAny, kText, kCombo, kTyping}},
        {kPageCategories, "CategoryGrid", 2, 1, {false, kAny, kText, kCombo, kTyping}},
        {kPageCategories, "CategoryGrid", 3, 1, {false, kAny, kText, kCombo, kList}},
        {kPageCategories, "CategoryGrid", 4, 1, {false, kAny, kText, kCombo, kList}},
        {kPageCategories, "TermGrid", 1, 1, {false, kAny, kText, kDate, kList}},
        {kPageCategories, "TermGrid", 3, 1, {false, kAny, kText, kNone, kList}},
        {kPageAnalyze, "TestGrid", 1, 1, {true, kGrey, kText, kNone, kList}},
        {kPageAnalyze, "TestGrid", 2, 1, {true, kAny, kText, kNone, kList}},
        {kPageGradingMethod, "GSystemGrid", 1, 1, {true, kAny, kText, kNone, kList}},   // # Students
        {kPageGradingMethod, "GSystemGrid", 2, 1, {false, kAny, kText, kNone, kList}},  // Description
        {kPageGradingMethod, "GSystemGrid", 6, 1, {false, kAny, kText, kCombo, kList}}, // Special Score
        {kPageOptions, "OAllGrid", 1, 2, {true, kAny, kText, kNone, kList}},            // a label
        {kPageOptions, "OAllGrid", 2, 1, {false, kAny, kText, kCombo, kList}},          // Final Grade Method
        {kPageOptions, "OAllGrid", 2, 2, {false, kAny, kText, kNone, kList}},           // Class Name
    };
    for (const auto& c : cases) {
        w.Page(c.page);
        const int col = c.col > 0 ? c.col : w.FirstDayColumn();
        const CellLook shown = LookOf(w.Grid(c.grid), col, c.row);
        EXPECT_TRUE(c.look.Matches(shown)) << c.grid << " " << col << "," << c.row << ": " << shown;
    }
    // The date cells use the window's date-time definition.
    const struct {
        const char* grid;
        int col, row;
    } dates[] = {{"AllGrid", 6, 7}, {"TermGrid", 1, 1}, {"TermGrid", 2, 2}};
    for (const auto& d : dates) {
        const grid::TgdGrid& g = w.Grid(d.grid);
        EXPECT_EQ(grid::EffectiveDateTimeDef(g.LevelsOf(d.col, d.row), g.GridLevel()),
                  static_cast<grid::TgdDateTimeDefComponent*>(w.editor->gdDateTime))
            << d.grid << " " << d.col << "," << d.row;
    }
    // The grade sheet's heading rows and columns, and the two-column pages.
    EXPECT_EQ(w.editor->AllGrid->FixedRowCount(), 8);
    EXPECT_EQ(w.editor->AllGrid->FixedColCount(), 5);
    EXPECT_EQ(w.editor->GradesGrid->FixedColCount(), 5);
    EXPECT_EQ(w.editor->FieldGrid->FixedColCount(), 1);
    EXPECT_EQ(w.editor->OAllGrid->FixedColCount(), 1);
    EXPECT_EQ(w.editor->TestGrid->FixedColCount(), 1);
    EXPECT_EQ(w.editor->AttendancePage().AttndGrid->FixedRowCount(), 3);
    EXPECT_EQ(w.editor->AttendancePage().AttndGrid->FixedColCount(), 1);
}

// Each drop-down list shows the lines its page gives it, and a line as wide as its longest
// choice where the page names one.
TEST(WindowGrids, DropDownListsShowTheirLines) {
    Window w;
    w.driver->Show();
    // No step of any scale is special: the "Special Score" column shows only "No", and its list
    // still holds the longest choice whole.
    for (auto& scale : data::GlobalScales.Scales)
        for (auto& step : scale.Steps) step.SpecialKind = data::kSpecialOrdinary;
    constexpr int attendanceDay = 0;  // the first day column, known once the page is shown
    const struct {
        int page;
        const char* grid;
        int col, row;
        int shown;
        const char* widest;  // "" when the page names no width
    } cases[] = {
        {kPageGradeSheet, "AllGrid", 6, 1, 6, ""},  // registered tests
        {kPageGradeSheet, "AllGrid", 6, 2, 6, ""},  // categories
        {kPageGradeSheet, "AllGrid", 6, 3, 6, ""},  // terms
        {kPageGradeSheet, "AllGrid", 6, 8, 5, ""},  // the five test styles
        {kPageGradeSheet, "AllGrid", 6, 9, 6, ""},  // grade symbols
        {kPageStudent, "GradesGrid", 6, 2, 6, ""},
        {kPageAttendance, "AttndGrid", attendanceDay, 4, 6, "ZZZZZZZZZZZ"},
        {kPageCategories, "CategoryGrid", 1, 1, 6, ""},
        {kPageCategories, "CategoryGrid", 2, 1, 8, ""},
        {kPageCategories, "CategoryGrid", 3, 1, 5, ""},
        {kPageCategories, "CategoryGrid", 4, 1, 4, ""},
        {kPageGradingMethod, "GSystemGrid", 6, 1, 3, "Yes, Ignore Grade (Exempt)ZZZZZ"},
        {kPageOptions, "OAllGrid", 2, 1, 5, ""},  // Final Grade Method
        {kPageOptions, "OAllGrid", 2, 5, 2, ""},  // Auto Post to Server
    };
    for (const auto& c : cases) {
        w.Page(c.page);
        grid::TgdGrid& g = w.Grid(c.grid);
        const int col = c.col > 0 ? c.col : w.FirstDayColumn();
        SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(col) + "," + std::to_string(c.row));
        const Window::ListLook l = w.OpenList(g, col, c.row);
        EXPECT_EQ(l.Shown, c.shown);
        if (*c.widest) {
            EXPECT_GE(l.Width, Window::TextWidth(g, c.widest));
        }
    }
}

// Every grid of the window where the teacher types or picks: an edit taken back with Esc or
// Ctrl+Z leaves the class and the grade scales exactly as they were, and the cell shows its
// old value, also when its page was left and shown again. The teacher pauses before the undo
// long enough for the auto-save to fall on it: the auto-recover copy holds the class as it
// was, never the value taken back.
TEST(WindowGrids, AnEditTakenBackLeavesTheClassAsItWas) {
    using Act = std::function<void(Window&, grid::TgdGrid&)>;
    const auto type = [](const std::string& text) { return Act([text](Window& w, grid::TgdGrid&) { w.driver->TypeKeys(text); }); };
    const Act space = [](Window& w, grid::TgdGrid&) { w.driver->PressKey(fw::VK_SPACE); };
    const Act pickSecondCode = [](Window& w, grid::TgdGrid& g) {
        const std::vector<std::string> codes = w.editor->AttendancePage().Sheet().CodeNames();
        ASSERT_GE(codes.size(), 2u);
        g.CurrentCell().SetValue(grid::TgdVariant(codes[1]), true, true, true);
    };
    constexpr int attendanceDay = 0;  // the first day column, known once the page is shown
    const struct {
        const char* name;
        int page;
        const char* grid;
        int col, row;
        Act edit;
    } cases[] = {
        {"a score", kPageGradeSheet, "AllGrid", 6, 10, type("9")},
        {"a homework score", kPageGradeSheet, "AllGrid", 7, 9, type("5")},
        {"an assignment's name", kPageGradeSheet, "AllGrid", 6, 1, type("Exam")},
        {"a check box never scored", kPageGradeSheet, "AllGrid", 8, 10, space},
        {"a student's field", kPageStudent, "FieldGrid", 2, 1, type("Zed")},
        {"a student's score", kPageStudent, "GradesGrid", 6, 2, type("9")},
        {"a student's check box", kPageStudent, "GradesGrid", 8, 2, space},
        {"a day's code picked", kPageAttendance, "AttndGrid", attendanceDay, 4, pickSecondCode},
        {"a holiday box ticked", kPageAttendance, "AttndGrid", attendanceDay, kHolidayRow, space},
        {"a code's description", kPageAttendance, "AttndCodes", 1, 1, type("Gone")},
        {"a category's name", kPageCategories, "CategoryGrid", 1, 1, type("Quizzes")},
        {"a category's weight", kPageCategories, "CategoryGrid", 2, 1, type("75")},
        {"a term's description", kPageCategories, "TermGrid", 3, 1, type("Autumn")},
        {"a step's minimum", kPageGradingMethod, "GSystemGrid", 3, 2, type("55")},
        {"the class name", kPageOptions, "OAllGrid", 2, 2, type("Geometry")},
    };
    for (const auto& c : cases) {
        for (const bool ctrlZ : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ctrlZ ? ", Ctrl+Z" : ", Esc"));
            Window w;
            w.driver->Show();
            data::gradebooktype& klass = *w.editor->Class();
            // Bo's check-mark quiz without a score: the box shows no tick for it, as for 0.
            data::StudentAt(klass, 2)->RawScores[2] = "";
            const auto state = [&] {
                std::string scales;
                for (const data::ScaleType& s : data::GlobalScales.Scales) {
                    scales += std::to_string(s.ChangeStamp) + ":";
                    for (const data::GradeType& step : s.Steps)
                        scales += step.Symbol + "/" + fw::FloatToStr(step.MinPercent) + "/" +
                                  fw::FloatToStr(step.CreditPercent) + "/" + std::to_string(step.SpecialKind) + "/" +
                                  step.MultiplierText + ";";
                }
                return data::ClassToText(klass) + "\n" + scales;
            };
            // The class as a class file holds it before the edit. Writing it also writes the
            // grade scales into the setup file, as every auto-save does.
            const auto asSaved = [&] {
                data::TMemIniFile store("");
                data::SaveClassToIni(klass, store);
                return store.FileText();
            };
            const std::string autoSave = w.home.home.File("ASAVEGBK.GBK");
            w.Page(c.page);
            grid::TgdGrid& g = w.Grid(c.grid);
            const int col = c.col > 0 ? c.col : w.FirstDayColumn();
            const std::string shown = fw::VarToStr(g.GetCellValue(col, c.row).Value());
            const std::string before = state();
            const std::string savedBefore = asSaved();
            const std::string setupBefore = testsupport::ReadFile(data::SetupFilePath());
            w.driver->Focus(g);
            g.SetCurrentDataCol(col);
            g.SetCurrentDataRow(c.row);
            w.driver->ProcessMessages();
            c.edit(w, g);
            w.driver->ProcessMessages();
            ASSERT_NE(state(), before) << "the edit reached the class";
            ASSERT_FALSE(fw::FileExists(autoSave));
            w.clock.Current += 181.0 / 86400;  // the auto-save is due at the undo
            if (ctrlZ)
                w.driver->PressKey('Z', {fw::ssCtrl});
            else
                w.driver->PressKey(fw::VK_ESCAPE);
            w.driver->ProcessMessages();
            EXPECT_EQ(state(), before);
            ASSERT_TRUE(fw::FileExists(autoSave)) << "the auto-save fell on the undo";
            EXPECT_EQ(testsupport::ReadFile(autoSave), savedBefore);
            EXPECT_EQ(testsupport::ReadFile(data::SetupFilePath()), setupBefore);
            EXPECT_EQ(fw::VarToStr(g.GetCellValue(col, c.row).Value()), shown);
            EXPECT_FALSE(g.CellIsEdited());
            // The page left and shown again.
            w.Page(c.page == kPageGradeSheet ? kPageStudent : kPageGradeSheet);
            w.Page(c.page);
            EXPECT_EQ(fw::VarToStr(g.GetCellValue(col, c.row).Value()), shown);
            EXPECT_EQ(state(), before);
        }
    }
}

// The team window's grid: one row per student under "Student" (fixed, read-only, in the
// colour of three-dimensional light) and "Assigned Team".
TEST(WindowGrids, TeamGrid) {
    gradebooktest::GradebookHome home;
    auto cls = home.LoadFixture("algebra.csf");
    cls->TeamSetNames = {"Team Project 1"};
    data::AddStudentField(*cls, "Team Project 1");
    TTeamMgm window(nullptr);
    testsupport::FormDriver driver(window);
    window.OpenTeamManagement(*cls);
    driver.Show();
    const grid::TgdGrid& g = *window.TeamGrid;
    EXPECT_FALSE(g.StoreData());
    EXPECT_EQ(g.MaskDefs(), nullptr);
    EXPECT_EQ(g.ImageList(), nullptr);
    ASSERT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.FixedColCount(), 1);
    const CellLook student{true, fw::cl3DLight, kText, kNone, kList}, team{false, kAny, kText, kNone, kList};
    EXPECT_TRUE(student.Matches(LookOf(g, 1, 1))) << LookOf(g, 1, 1);
    EXPECT_TRUE(team.Matches(LookOf(g, 2, 1))) << LookOf(g, 2, 1);
}

}  // namespace window_grids_test
