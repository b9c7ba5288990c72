// Edits the teacher takes back in the gradebook's grids: a score, a check box, a student's
// name, a category's name and weight typed or ticked and then undone with Esc or Ctrl+Z show
// their old values again, keep them when the page is left and shown again, and the saved class
// file holds the old values; an auto-save that falls on the undo writes the old value into the
// auto-recover copy; and a typed start date that another term already starts on, refused when
// the teacher clicks outside the grid, gives way to the stored date in its cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "app/year_gradebook_steps.h"
#include "data/class_object.h"
#include "data/date_texts.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace undone_cell_edits_road_test {

using shell::TheMainForm;

namespace {

class UndoneCellEditsRoad : public approad::ServerRoad {
protected:
    // A click in a cell, then keys: End first when asked (the typed text goes on the end),
    // the text typed, and the undo key (Esc, or Ctrl+Z).
    void TypeAndUndo(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, const std::string& text, bool end,
                     bool ctrlZ) {
        yearroad::ClickCell(d, g, col, row);
        if (end) d.PressKey(fw::VK_END);
        d.TypeKeys(text);
        Advance(0);
        if (ctrlZ)
            d.PressKey('Z', {fw::ssCtrl});
        else
            d.PressKey(fw::VK_ESCAPE);
        Advance(0);
    }
    // The page left for another one and shown again.
    void LeaveAndComeBack(testsupport::FormDriver& d, gradebook::TStudentEditor& editor, int page, int other) {
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, other));
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, page));
    }
};

}  // namespace

// Each cell: the edit, the undo, the cell right after, the class's value, the page left and
// shown again, and at the end the saved file.
TEST_F(UndoneCellEditsRoad, EscAndCtrlZGiveBackTheOldValueToTheClassAndItsFile) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        grid::TgdGrid& g = *editor.AllGrid;
        using gradebook::kPageCategories;
        using gradebook::kPageGradeSheet;
        using gradebook::kPageStudent;

        // The grade sheet: Bo's test (column 6, row 10) holds 40; "9" replaces it, Esc takes it
        // back. Ann's homework (column 7, row 9) holds 8; "5" goes on the end, Ctrl+Z takes it back.
        ASSERT_EQ(yearroad::CellValue(g, 6, 10), "40");
        ASSERT_EQ(yearroad::CellValue(g, 7, 9), "8");
        TypeAndUndo(d, g, 6, 10, "9", false, false);
        EXPECT_EQ(g.TextControl().Box().Text(), "40");
        EXPECT_EQ(yearroad::CellValue(g, 6, 10), "40");
        EXPECT_EQ(data::StudentAt(c, 2)->RawScores[0], "40");
        TypeAndUndo(d, g, 7, 9, "5", true, true);
        EXPECT_EQ(g.TextControl().Box().Text(), "8");
        EXPECT_EQ(data::StudentAt(c, 1)->RawScores[1], "8");
        // Bo's quiz is a check box: a click ticks it, Esc takes the tick back.
        ASSERT_EQ(yearroad::CellValue(g, 8, 10), "0");
        yearroad::ClickCell(d, g, 8, 10);
        ASSERT_EQ(yearroad::CellValue(g, 8, 10), "1");
        d.PressKey(fw::VK_ESCAPE);
        Advance(0);
        EXPECT_EQ(yearroad::CellValue(g, 8, 10), "0");
        EXPECT_EQ(data::StudentAt(c, 2)->RawScores[2], "0");
        Screenshot(editor, "undone-grade-sheet");
        LeaveAndComeBack(d, editor, kPageGradeSheet, kPageStudent);
        EXPECT_EQ(yearroad::CellValue(g, 6, 10), "40");
        EXPECT_EQ(yearroad::CellValue(g, 7, 9), "8");
        EXPECT_EQ(yearroad::CellValue(g, 8, 10), "0");

        // The student page: Ann's name with "xyz" on the end, Esc.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, kPageStudent));
        grid::TgdGrid& fields = *editor.FieldGrid;
        ASSERT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");
        TypeAndUndo(d, fields, 2, 1, "xyz", true, false);
        EXPECT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        EXPECT_EQ(data::GetStudentField(c, 1, 1), "Ann Lee");
        LeaveAndComeBack(d, editor, kPageStudent, kPageGradeSheet);
        EXPECT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");

        // Categories: "Tests" with "xyz" on the end and Esc; its weight 60 with "5" on the end
        // and Ctrl+Z.
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, kPageCategories));
        grid::TgdGrid& cats = *editor.CategoryGrid;
        ASSERT_EQ(yearroad::CellValue(cats, gradebook::kCatName, 1), "Tests");
        TypeAndUndo(d, cats, gradebook::kCatName, 1, "xyz", true, false);
        EXPECT_EQ(cats.TextControl().Box().Text(), "Tests");
        EXPECT_EQ(c.CategoryNames[0], "Tests");
        EXPECT_EQ(data::GetAssignmentField(c, 1, "Category"), "Tests");
        const std::string weight = yearroad::CellValue(cats, gradebook::kCatWeight, 1);
        TypeAndUndo(d, cats, gradebook::kCatWeight, 1, "5", true, true);
        EXPECT_EQ(cats.TextControl().Box().Text(), weight);
        EXPECT_EQ(c.CategoryWeights[0], "60");
        Screenshot(editor, "undone-categories");
        LeaveAndComeBack(d, editor, kPageCategories, kPageGradeSheet);
        EXPECT_EQ(yearroad::CellValue(cats, gradebook::kCatName, 1), "Tests");
        EXPECT_EQ(yearroad::CellValue(cats, gradebook::kCatWeight, 1), weight);

        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    EXPECT_EQ(IniValues(classFile, {"STUD2/ES1", "STUD1/ES2", "STUD2/ES3", "STUD1/NF1", "ClassH/CNN1", "ClassH/CNW1",
                                    "ClassH/NEFV1_1"}),
              "40,8,0,Ann Lee,Tests,60,Tests");
}

// The teacher types on the end of a score, pauses for longer than the auto-save interval and
// takes the keys back: the auto-save that falls on the undo writes the old score into the
// auto-recover copy, with Esc on Bo's test and with Ctrl+Z on Ann's homework; closing the
// class deletes the copy.
TEST_F(UndoneCellEditsRoad, TheAutoSaveThatFallsOnAnUndoKeepsTheOldScore) {
    const std::string classFile = SeedAlgebra();
    const std::string autoSave = Folder.File("ASAVEGBK.GBK");
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        grid::TgdGrid& g = *editor.AllGrid;
        const struct {
            int col, row, student, score;
            const char* typed;
            bool ctrlZ;
            const char* shown;
        } undos[] = {
            {6, 10, 2, 0, "9", false, "40"},  // Bo's test, Esc
            {7, 9, 1, 1, "5", true, "8"},     // Ann's homework, Ctrl+Z
        };
        for (const auto& u : undos) {
            SCOPED_TRACE(u.shown);
            fw::DeleteFile(autoSave);
            ASSERT_EQ(yearroad::CellValue(g, u.col, u.row), u.shown);
            yearroad::ClickCell(d, g, u.col, u.row);
            d.PressKey(fw::VK_END);
            d.TypeKeys(u.typed);
            Advance(0);
            ASSERT_EQ(data::StudentAt(c, u.student)->RawScores[size_t(u.score)], std::string(u.shown) + u.typed);
            ASSERT_FALSE(fw::FileExists(autoSave)) << "no auto-save yet";
            // The teacher pauses for more than three minutes, then takes the key back.
            Advance(181 * 1000);
            if (u.ctrlZ)
                d.PressKey('Z', {fw::ssCtrl});
            else
                d.PressKey(fw::VK_ESCAPE);
            Advance(0);
            EXPECT_EQ(g.TextControl().Box().Text(), u.shown);
            EXPECT_EQ(data::StudentAt(c, u.student)->RawScores[size_t(u.score)], u.shown);
            ASSERT_TRUE(fw::FileExists(autoSave)) << "the auto-save fell on the undo";
            EXPECT_EQ(IniValues(autoSave, {"STUD" + std::to_string(u.student) + "/ES" + std::to_string(u.score + 1)}),
                      u.shown);
            Screenshot(editor, std::string("auto-saved-undo-") + (u.ctrlZ ? "ctrl-z" : "esc"));
        }
        // The copy the last undo left holds both scores as they were.
        EXPECT_EQ(IniValues(autoSave, {"STUD2/ES1", "STUD1/ES2"}), "40,8");
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    EXPECT_EQ(IniValues(classFile, {"STUD2/ES1", "STUD1/ES2"}), "40,8");
    EXPECT_FALSE(fw::FileExists(autoSave));
}

// The fall term's start typed as the spring term's start, and the teacher clicks outside the
// term grid: the date is refused with the program's words, the cursor stays on the cell, and
// the cell shows the fall start again; the saved file keeps it.
TEST_F(UndoneCellEditsRoad, ARefusedTypedStartDateGivesWayToTheStoredOneWhenTheTeacherClicksAway) {
    const std::string classFile = SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageCategories));
        grid::TgdGrid& terms = *editor.TermGrid;
        const std::string fall = data::StoredDateToLocal("09-01-2026");
        const std::string spring = data::StoredDateToLocal("01-05-2027");
        ASSERT_EQ(yearroad::CellValue(terms, gradebook::kTermStart, 1), fall);
        yearroad::ClickCell(d, terms, gradebook::kTermStart, 1);
        d.PressKey(fw::VK_END);
        for (size_t k = 0; k < fall.size(); ++k) d.PressKey(fw::VK_BACK);
        d.TypeKeys(spring);
        Advance(0);
        Dialogs.SetAutoOk(true);
        const size_t shown = Dialogs.Count();
        // A click on the categories' grid, outside the term grid.
        yearroad::ClickCell(d, *editor.CategoryGrid, gradebook::kCatName, 2);
        Advance(0);
        ASSERT_GT(Dialogs.Count(), shown);
        EXPECT_EQ(Dialogs.Last().Text, "You already have a term starting on this date.");
        EXPECT_EQ(c.TermStartDates[0], "09-01-2026");
        EXPECT_EQ(terms.CurrentDataCol(), gradebook::kTermStart);
        EXPECT_EQ(terms.CurrentDataRow(), 1);
        EXPECT_EQ(yearroad::CellValue(terms, gradebook::kTermStart, 1), fall);
        EXPECT_EQ(terms.TextControl().Box().Text(), fall);
        Screenshot(editor, "refused-term-start-clicked-away");

        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    EXPECT_EQ(IniValues(classFile, {"ClassH/TISD1", "ClassH/TISD2"}), "09-01-2026,01-05-2027");
}

}  // namespace undone_cell_edits_road_test
