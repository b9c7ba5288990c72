// Windows that show one record at a time in a grid, moved to another record while the teacher
// has typed into a cell without Enter: the student page (">", "<", its list, a double click on
// the grade sheet, Add Student, Delete Student), the grading methods page (another scale), the
// options page (rows that came with daily points, another class), team management (another
// team set), the planner's description forms (another form, a new form) and the reports
// window's object inspector (another object). What was typed stays with the record it was typed
// for; the grid then shows the new record's values, in its cells and in its editor, with no
// edit of the old record left open; a key typed afterwards edits the new record's own value,
// and Esc gives back the new record's value, never the old one's.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "app/year_gradebook_steps.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/option_rows.h"
#include "gradebook/student_editor.h"
#include "gradebook/team_mgm.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_forms.h"
#include "lessons/lessons_window.h"
#include "reports/object_inspector.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "grid/datagrid/data_grid.h"
#include "shell/main_window.h"

namespace record_moves_road_test {

using yearroad::CellValue;
using yearroad::ClickCell;

namespace {

class RecordMovesRoad : public approad::ServerRoad {
protected:
    // A click in a cell, End, and the keys typed; no Enter, no Tab.
    static void TypeOnTheEnd(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, const std::string& text) {
        ClickCell(d, g, col, row);
        d.PressKey(fw::VK_END);
        d.TypeKeys(text);
        yearroad::Settle();
    }
    // A click in a cell, its text erased (End, then Backspace over it) and the keys typed.
    static void TypeOver(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, const std::string& text) {
        const size_t old = CellValue(g, col, row).size();
        ClickCell(d, g, col, row);
        d.PressKey(fw::VK_END);
        for (size_t k = 0; k < old; ++k) d.PressKey(fw::VK_BACK);
        d.TypeKeys(text);
        yearroad::Settle();
    }
    // The grid shows value in the cell and, standing on it, in its editor, with no edit open.
    static void ExpectShown(grid::TgdGrid& g, int col, int row, const std::string& value) {
        EXPECT_EQ(CellValue(g, col, row), value) << g.Name() << " " << col << "," << row;
        if (g.CurrentDataCol() == col && g.CurrentDataRow() == row) {
            EXPECT_EQ(g.TextControl().Box().Text(), value) << g.Name() << " editor";
        }
        EXPECT_FALSE(g.CellIsEdited()) << g.Name();
        EXPECT_FALSE(g.RowIsEdited()) << g.Name();
    }
    // After the move: "z" typed on the end of the cell goes to the record now shown (read
    // back by stored), and Esc gives back that record's value.
    static void TypeAndTakeBack(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row,
                                const std::string& value, const std::function<std::string()>& stored) {
        TypeOnTheEnd(d, g, col, row, "z");
        EXPECT_EQ(stored(), value + "z") << g.Name();
        d.PressKey(fw::VK_ESCAPE);
        yearroad::Settle();
        EXPECT_EQ(stored(), value) << g.Name();
        EXPECT_EQ(CellValue(g, col, row), value) << g.Name();
        EXPECT_EQ(g.TextControl().Box().Text(), value) << g.Name();
    }
    // A click in a list cell, its list opened with Alt+Down and the line (from 1) taken with
    // the arrow keys and Enter.
    static void PickLine(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, int line, int lines) {
        ClickCell(d, g, col, row);
        d.PressKey(fw::VK_DOWN, {fw::ssAlt});
        for (int k = 0; k < lines; ++k) d.PressKey(fw::VK_UP);
        for (int k = 1; k < line; ++k) d.PressKey(fw::VK_DOWN);
        d.PressKey(fw::VK_RETURN);
        yearroad::Settle();
    }
    static int ColumnOf(grid::TgdGrid& g, int row, const std::string& text) {
        for (int col = 1; col <= g.Cols(); ++col)
            if (CellValue(g, col, row) == text) return col;
        return 0;
    }
};

}  // namespace

// The student page, moved from one student to another in every way it offers, each time with a
// name typed on (its field grid) and a score typed over (its grade row).
TEST_F(RecordMovesRoad, TheStudentPageShowsTheNextStudentsOwnValues) {
    SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageStudent));
        grid::TgdGrid& fields = *editor.FieldGrid;
        grid::TgdGrid& grades = *editor.GradesGrid;
        const int test1 = ColumnOf(grades, 1, "Test 1");
        ASSERT_GT(test1, 0);
        // What each student holds, kept as the teacher changes it.
        std::map<int, std::string> names = {{1, "Ann Lee"}, {2, "Bo Chan"}};
        std::map<int, std::string> scores = {{1, "45"}, {2, "40"}};
        const auto name = [&](int n) { return data::GetStudentField(c, 1, n); };
        const auto score = [&](int n) { return data::StudentAt(c, n)->RawScores[0]; };

        struct Move {
            const char* how;
            int from, to;
            std::function<void()> move;
            bool fromStays;  // the student typed for is still in the class afterwards
        };
        const Move moves[] = {
            {"'>'", 1, 2, [&] { d.Click("NextStud"); }, true},
            {"'<'", 2, 1, [&] { d.Click("PrevStud"); }, true},
            {"the student list", 1, 2,
             [&] {
                 d.Focus("DropDownNames");
                 d.ChooseItem("DropDownNames", 1);
             },
             true},
            {"a double click on the grade sheet", 2, 1,
             [&] {
                 ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradeSheet));
                 grid::TgdGrid& sheet = *editor.AllGrid;
                 int row = 0;
                 for (int r = 1; r <= sheet.Rows(); ++r)
                     if (CellValue(sheet, 2, r) == names[1]) row = r;
                 ASSERT_GT(row, 0);
                 const fw::TRect cell = sheet.CellBounds(sheet.DataToDisplayCol(2), sheet.DataToDisplayRow(row));
                 d.DoubleClickAt(sheet, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
                 yearroad::Settle();
             },
             true},
            {"Add Student", 1, 3, [&] { d.Click("Button6"); }, true},
            {"Delete Student", 3, 2,
             [&] {
                 Dialogs.Answer(fw::IDYES);
                 d.Click("DeleteStud");
             },
             false},
        };
        for (const Move& m : moves) {
            SCOPED_TRACE(m.how);
            ASSERT_EQ(editor.NBControl->PageIndex(), gradebook::kPageStudent);
            ASSERT_EQ(editor.CurrentStudent(), m.from);
            TypeOnTheEnd(d, fields, 2, 1, "xy");
            names[m.from] += "xy";
            TypeOver(d, grades, test1, 2, "3");
            scores[m.from] = "3";
            m.move();
            Advance(0);
            ASSERT_EQ(editor.NBControl->PageIndex(), gradebook::kPageStudent);
            ASSERT_EQ(editor.CurrentStudent(), m.to);
            if (!names.count(m.to)) names[m.to] = scores[m.to] = "";
            if (m.fromStays) {
                EXPECT_EQ(name(m.from), names[m.from]);
                EXPECT_EQ(score(m.from), scores[m.from]);
            } else {
                names.erase(m.from);
            }
            EXPECT_EQ(name(m.to), names[m.to]);
            EXPECT_EQ(score(m.to), scores[m.to]);
            ExpectShown(fields, 2, 1, names[m.to]);
            ExpectShown(grades, test1, 2, scores[m.to]);
            Screenshot(editor, std::string("record-moves-student-") + std::to_string(&m - moves));
            TypeAndTakeBack(d, fields, 2, 1, names[m.to], [&] { return name(m.to); });
            TypeAndTakeBack(d, grades, test1, 2, scores[m.to], [&] { return score(m.to); });
            if (m.fromStays) {
                EXPECT_EQ(name(m.from), names[m.from]);
                EXPECT_EQ(score(m.from), scores[m.from]);
            }
        }
        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// The grading methods page shows one grade scale at a time: a description typed on in the
// default scale stays there when the teacher chooses the pass/fail scale, whose own step the
// grid then shows.
TEST_F(RecordMovesRoad, TheGradingMethodsPageShowsTheChosenScalesOwnSteps) {
    SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradingMethod));
        grid::TgdGrid& g = *editor.GSystemGrid;
        ASSERT_EQ(editor.GSystemLB->Items().Strings(0), "Default GradeScale");
        ASSERT_EQ(editor.GSystemLB->Items().Strings(1), "Pass/Fail GradeScale");
        const auto symbol = [](int scale, int step) {
            return data::GlobalScales.Scales[size_t(scale)].Steps[size_t(step - 1)].Symbol;
        };
        const std::string defaultB = symbol(0, 2), fail = symbol(1, 2);
        TypeOnTheEnd(d, g, gradebook::kStepSymbol, 2, "xy");
        ASSERT_EQ(symbol(0, 2), defaultB + "xy");
        d.Focus("GSystemLB");
        d.ChooseItem("GSystemLB", 1);
        Advance(0);
        ASSERT_EQ(editor.SelectedScaleIndex(), 1);
        EXPECT_EQ(symbol(0, 2), defaultB + "xy");
        EXPECT_EQ(symbol(1, 2), fail);
        ExpectShown(g, gradebook::kStepSymbol, 2, fail);
        Screenshot(editor, "record-moves-grading-method");
        TypeAndTakeBack(d, g, gradebook::kStepSymbol, 2, fail, [&] { return symbol(1, 2); });
        EXPECT_EQ(symbol(0, 2), defaultB + "xy");

        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// The options page shows the options the class has: "View Terms" switched off in its list,
// then daily points switched on, which brings the "Attend Max Pts A Day" row to the place of
// "View Terms" and the cursor into it; the cell holds the daily maximum, and what is typed there
// is the daily maximum. A "Course ID" typed on and left by "Abort Changes" is gone when the
// class is opened again.
TEST_F(RecordMovesRoad, TheOptionsPageShowsTheOptionsOfTheClassAsTheyStand) {
    SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageOptions));
        grid::TgdGrid& o = *editor.OAllGrid;
        const int viewTerms = gradebook::OptionRowOf(gradebook::OptionRowLabels(c), "View Terms");
        ASSERT_GT(viewTerms, 0);
        ASSERT_TRUE(c.VOVT);
        PickLine(d, o, 2, viewTerms, 2, 2);  // "True", "False"
        ASSERT_FALSE(c.VOVT);
        ASSERT_EQ(CellValue(o, 2, viewTerms), "False");

        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageAttendance));
        Dialogs.Answer(fw::IDYES).AnswerOk().AnswerOk();
        d.Click(*editor.AttendancePage().AddPts);
        Advance(0);
        ASSERT_EQ(editor.NBControl->PageIndex(), gradebook::kPageOptions);
        const int daily = gradebook::OptionRowOf(gradebook::OptionRowLabels(c), "Attend Max Pts A Day");
        ASSERT_EQ(daily, viewTerms);
        ASSERT_EQ(o.CurrentDataRow(), daily);
        const std::string maximum = fw::IntToStr(c.AATOGM);
        EXPECT_FALSE(c.VOVT);
        ExpectShown(o, 2, daily, maximum);
        EXPECT_EQ(CellValue(o, 2, daily + 1), "False");
        Screenshot(editor, "record-moves-options-daily-points");
        d.TypeKeys("7");
        Advance(0);
        EXPECT_EQ(c.AATOGM, 7);
        d.PressKey(fw::VK_ESCAPE);
        Advance(0);
        EXPECT_EQ(fw::IntToStr(c.AATOGM), maximum);
        EXPECT_FALSE(c.VOVT);
        EXPECT_EQ(CellValue(o, 2, daily), maximum);
        EXPECT_EQ(o.TextControl().Box().Text(), maximum);

        // Another class: the class file again, without the Course ID typed and abandoned.
        const int course = gradebook::OptionRowOf(gradebook::OptionRowLabels(c), "Course ID");
        ASSERT_GT(course, 0);
        const std::string id = CellValue(o, 2, course);
        TypeOnTheEnd(d, o, 2, course, "xy");
        ASSERT_EQ(c.CLASSIDNAME, id + "xy");
        Dialogs.Answer(fw::mrYes);
        d.Click("CancelButton");
        Advance(0);
        ASSERT_FALSE(editor.Visible());
        testsupport::FormDriver main = Drive(*shell::TheMainForm);
        gradebook::TStudentEditor* again = OpenFirstClass(main);
        ASSERT_NE(again, nullptr);
        CloseClassPlanner(*again);
        testsupport::FormDriver d2 = Drive(*again);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d2, *again, gradebook::kPageOptions));
        ASSERT_EQ(again->Class()->CLASSIDNAME, id);
        ExpectShown(*again->OAllGrid, 2, course, id);
        Screenshot(*again, "record-moves-options-class-again");
        TypeAndTakeBack(d2, *again->OAllGrid, 2, course, id, [&] { return again->Class()->CLASSIDNAME; });

        Dialogs.Answer(fw::mrYes);
        d2.Click("CancelButton");
        Advance(0);
        CloseMainWindow();
    });
}

// Team management shows the teams of one set at a time: a team number typed on in the first
// set goes into that set when the teacher chooses the second, whose own number the grid then
// shows.
TEST_F(RecordMovesRoad, TeamManagementShowsTheChosenSetsOwnTeams) {
    SeedAlgebra();
    Run([&] {
        gradebook::TStudentEditor* opened = OpenClassWithoutPlanner();
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        testsupport::FormDriver d = Drive(editor);
        data::gradebooktype& c = *editor.Class();
        const auto team = [&](const std::string& set, int student) {
            return data::GetStudentField(c, data::StudentFieldIndex(c, set), student);
        };
        bool visited = false;
        const auto step = [&](testsupport::FormDriver& teams) {
            gradebook::TTeamMgm& form = *gradebook::TeamMgm;
            for (int k = 0; k < 2; ++k) {
                Modals.Then([&](testsupport::FormDriver& newTeam) { newTeam.Click("OkButton"); });
                teams.Click("Button1");
                Advance(0);
            }
            ASSERT_EQ(c.TeamSetNames.size(), 2u);
            const std::string first = c.TeamSetNames[0], second = c.TeamSetNames[1];
            teams.Focus("TeamList");
            teams.ChooseItem("TeamList", 0);
            Advance(0);
            grid::TgdGrid& g = *form.TeamGrid;
            const std::string number = team(first, 1), other = team(second, 1);
            ASSERT_EQ(CellValue(g, 2, 1), number);
            TypeOnTheEnd(teams, g, 2, 1, "7");
            teams.Focus("TeamList");
            teams.ChooseItem("TeamList", 1);
            Advance(0);
            EXPECT_EQ(team(first, 1), number + "7");
            EXPECT_EQ(team(second, 1), other);
            ExpectShown(g, 2, 1, other);
            Screenshot(form, "record-moves-teams");
            // A number typed now goes to the second set; Esc before it is taken keeps it out.
            TypeOnTheEnd(teams, g, 2, 1, "5");
            teams.PressKey(fw::VK_ESCAPE);
            Advance(0);
            EXPECT_EQ(team(second, 1), other);
            EXPECT_EQ(CellValue(g, 2, 1), other);
            EXPECT_EQ(g.TextControl().Box().Text(), other);
            TypeOnTheEnd(teams, g, 2, 1, "5");
            teams.PressKey(fw::VK_RETURN);
            Advance(0);
            EXPECT_EQ(team(second, 1), other + "5");
            EXPECT_EQ(team(first, 1), number + "7");
            visited = true;
        };
        // The window closes whatever the step found, so that a failed check ends the road.
        Modals.Then([&](testsupport::FormDriver& teams) {
            step(teams);
            teams.Click("OkButton");
        });
        d.Click("TeamButton");
        Advance(0);
        EXPECT_TRUE(visited);

        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// The planner's description forms show the captions of one form at a time: a caption typed on
// in one form stays there when the teacher makes a new form or chooses another one, whose own
// captions the grid then shows.
TEST_F(RecordMovesRoad, TheDescriptionFormsShowTheChosenFormsOwnCaptions) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*shell::TheMainForm);
        ClickTab(main, shell::kPageLessons);
        bool visited = false;
        Modals.Then([&](testsupport::FormDriver& p) {
            approad::NamePlanAndAddEvent(p, "Record Moves");
            Advance(0);
            p.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& e) {
            e.Click("Button1");
            Advance(0);
            e.Click("CancelButton");
        });
        const auto step = [&](testsupport::FormDriver& f) {
            lessons::TLessonForms& forms = *lessons::LessonForms;
            grid::TgdGrid& g = *forms.gdGrid1;
            const auto caption = [](const std::string& form) {
                for (const lessons::FieldData& data : lessons::PlannerForms())
                    if (data.name == form) return data.captions.empty() ? std::string() : data.captions[0];
                return std::string("(no such form)");
            };
            Dialogs.AnswerText("Form A");
            f.Click("Button1");
            Advance(0);
            ASSERT_EQ(CellValue(g, 1, 1), "Description");
            TypeOnTheEnd(f, g, 1, 1, "xy");
            ASSERT_EQ(caption("Form A"), "Descriptionxy");
            // A new form: its own first caption.
            Dialogs.AnswerText("Form B");
            f.Click("Button1");
            Advance(0);
            ASSERT_EQ(forms.FieldForm->Text(), "Form B");
            EXPECT_EQ(caption("Form A"), "Descriptionxy");
            EXPECT_EQ(caption("Form B"), "Description");
            ExpectShown(g, 1, 1, "Description");
            Screenshot(forms, "record-moves-new-form");
            // Another form chosen from the list: its own first caption.
            TypeOnTheEnd(f, g, 1, 1, "q");
            ASSERT_EQ(caption("Form B"), "Descriptionq");
            f.Focus("FieldForm");
            f.ChooseItem("FieldForm", forms.FieldForm->Items().IndexOf("Form A"));
            Advance(0);
            EXPECT_EQ(caption("Form B"), "Descriptionq");
            ExpectShown(g, 1, 1, "Descriptionxy");
            Screenshot(forms, "record-moves-chosen-form");
            TypeAndTakeBack(f, g, 1, 1, "Descriptionxy", [&] { return caption("Form A"); });
            EXPECT_EQ(caption("Form B"), "Descriptionq");
            visited = true;
        };
        // The dialog closes whatever the step found, so that a failed check ends the road.
        Modals.Then([&](testsupport::FormDriver& f) {
            step(f);
            f.Click("CancelButton");
        });
        main.Click("NewLessons");
        Advance(0);
        EXPECT_TRUE(visited);
        CloseMainWindow();
    });
}

// The report designer's inspector shows the properties of the object chosen: a name typed on in
// the report's options, then a box switched on for one text, stay with the report and that text
// when the teacher chooses the next, whose own values the inspector then shows.
TEST_F(RecordMovesRoad, TheReportInspectorShowsTheChosenObjectsOwnProperties) {
    SeedAlgebra();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*shell::TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        bool visited = false;
        // The class the new report shows: a click on its line.
        Modals.Then([&](testsupport::FormDriver& c) {
            auto& list = c.Find<fw::TListBox>("TestLB");
            ASSERT_EQ(list.Items().Count(), 1);
            const fw::TRect r = list.ItemRect(0);
            c.ClickAt(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        });
        const auto step = [&](testsupport::FormDriver& d) {
            reports::TObjectInspector& g = *form.ObjGrid;
            for (const char* text : {"Hello", "Goodbye"}) {
                Modals.Then([&, text](testsupport::FormDriver& t) {
                    t.Focus("EditText");
                    t.TypeKeys(text);
                    t.Click("OkButton");
                });
                d.ChooseItem("ObjectsCB", 0);
                d.Click("AddObject");
                Advance(0);
            }
            std::vector<reports::ReportObject>& objects = form.State.Report.Objects;
            ASSERT_EQ(objects.size(), 2u);
            const auto choose = [&](int line) {
                d.Focus("ObjList");
                d.ChooseItem("ObjList", line);
                Advance(0);
            };

            // The report's options: its name typed on; then the first text.
            choose(0);
            ASSERT_EQ(g.Heading(), "Report Options");
            const int nameRow = g.RowOf("Name");
            const std::string name = CellValue(g, 2, nameRow);
            TypeOnTheEnd(d, g, 2, nameRow, "xy");
            ASSERT_EQ(reports::ReportName, name + "xy");
            choose(1);
            ASSERT_EQ(g.Heading(), "Text");
            EXPECT_EQ(reports::ReportName, name + "xy");
            ExpectShown(g, 2, g.RowOf("Box"), "False");
            ExpectShown(g, 2, g.RowOf("Caption"), "Hello");
            Screenshot(d.Form(), "record-moves-inspector-options-to-text");

            // The first text's box switched on; then the second text.
            PickLine(d, g, 2, g.RowOf("Box"), 2, 2);
            ASSERT_TRUE(objects[0].Box);
            choose(2);
            ASSERT_EQ(g.Heading(), "Text");
            EXPECT_TRUE(objects[0].Box);
            EXPECT_FALSE(objects[1].Box);
            ExpectShown(g, 2, g.RowOf("Box"), "False");
            ExpectShown(g, 2, g.RowOf("Caption"), "Goodbye");
            Screenshot(d.Form(), "record-moves-inspector-text-to-text");
            TypeAndTakeBack(d, g, 2, g.RowOf("Caption"), "Goodbye", [&] { return objects[1].Content; });
            EXPECT_EQ(objects[0].Content, "Hello");
            visited = true;
        };
        // The window closes unsaved whatever the step found, so that a failed check ends the road.
        Modals.Then([&](testsupport::FormDriver& d) {
            step(d);
            Dialogs.Answer(fw::mrNo);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        EXPECT_TRUE(visited);
        CloseMainWindow();
    });
}

}  // namespace record_moves_road_test
