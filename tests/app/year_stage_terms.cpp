// The year's third stage, TheTerms: in each class's gradebook the teacher adds the year's
// forty assignments across both terms, types, pastes and imports scores, curves a test, keeps
// sixty school days of attendance with two holidays (parent notices queued and offered when
// the gradebook closes), makes teams and a seating chart with exam versions by seat.

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "app/year_gradebook_steps.h"
#include "app/year_road.h"
#include "data/class_object.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "grid/datagrid/combo_grid.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "controls/lookout_bar.h"
#include "gradebook/attendance_page.h"
#include "gradebook/attendance_sheet.h"
#include "gradebook/schart_form.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace yearroad {

namespace {

// The grade sheet's header row whose name cell (column 2) reads label.
int HeaderRowOf(grid::TgdGrid& g, const data::gradebooktype& c, const std::string& label) {
    for (int r = 2; r <= static_cast<int>(c.HeaderFieldNames.size()) + 1; ++r)
        if (CellValue(g, 2, r) == label) return r;
    return 0;
}

// A header cell's list dropped down by a click and the line of the text clicked; nothing
// when the cell shows the text already.
void ChooseInHeaderList(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, const std::string& text) {
    if (CellValue(g, col, row) == text) return;
    ClickCell(d, g, col, row);
    if (!g.ComboDroppedDown()) d.PressKey(fw::VK_DOWN, {fw::ssAlt});
    Settle();
    ASSERT_TRUE(g.ComboDroppedDown()) << col << "," << row;
    // The teacher clicks the text's line in the open list.
    grid::TgdComboGrid* list = g.CurrentComboList();
    ASSERT_NE(list, nullptr);
    bool found = false;
    const int target = g.FindComboRow(text, false, found);
    ASSERT_TRUE(found) << text;
    ClickMiddle(d, *list, list->CellBounds(list->DataToDisplayCol(1), list->DataToDisplayRow(target)));
    ASSERT_EQ(CellValue(g, col, row), text) << col << "," << row;
}

// The assignments: a class made with New has its one "Assignment", renamed in its name cell;
// the others are added with "Add Test" (the names row's list drops down in the new column and
// the teacher types the name). In each the teacher picks the category and the term in the
// header rows' lists where they differ from those the new column copied from the one before,
// and types its maximum points.
void AddTheAssignments(TClassSteps& s) {
    s.Page(gradebook::kPageGradeSheet);
    data::gradebooktype& c = s.Class();
    grid::TgdGrid& g = *s.Editor().AllGrid;
    testsupport::FormDriver& d = s.Driver();
    const std::vector<TAssignment> year = YearAssignments();
    const std::vector<std::string> terms = {"Fall", "Spring"};
    const int categoryRow = HeaderRowOf(g, c, "Category"), termRow = HeaderRowOf(g, c, "Term"),
              maxRow = HeaderRowOf(g, c, "Max Points");
    ASSERT_GT(categoryRow, 0);
    ASSERT_GT(termRow, 0);
    ASSERT_GT(maxRow, 0);
    const int existing = c.NE;
    ASSERT_LE(existing, 1);
    for (size_t j = 0; j < year.size(); ++j) {
        const TAssignment& a = year[j];
        if (static_cast<int>(j) < existing) {
            TypeIntoCell(d, g, g.Cols(), 1, a.Name, true);
        } else {
            d.Click("AddTest");
            Settle();
            ASSERT_TRUE(g.ComboDroppedDown());
            d.TypeKeys(a.Name);
            d.PressKey(fw::VK_RETURN);
            Settle();
        }
        // The assignment in hand is the last column either way.
        const int at = g.Cols();
        ASSERT_EQ(CellValue(g, at, 1), a.Name);
        ChooseInHeaderList(d, g, at, categoryRow, kCategories[a.Category].Name);
        ChooseInHeaderList(d, g, at, termRow, terms[static_cast<size_t>(a.Term)]);
        TypeIntoCell(d, g, at, maxRow, std::to_string(a.Max), true);
        ASSERT_EQ(CellValue(g, at, maxRow), std::to_string(a.Max)) << a.Name;
    }
    EXPECT_EQ(c.NE, kAssignmentsPerClass);
}

// Scores out of max for a class of count students: from 55 % to 100 %, each student's own.
std::vector<std::string> ScoresOutOf(int max, int count, int seed) {
    std::vector<std::string> out;
    for (int n = 0; n < count; ++n) out.push_back(std::to_string(max * (55 + (n * 7 + seed * 11) % 46) / 100));
    return out;
}

// "Test 1", the fall's first test, is graded on a curve (its number among the assignments).
constexpr int kCurvedAssignment = 17;

}  // namespace

// The fall term's school days on the "Attendance" page: two days ticked as holidays, then on
// each of the first sixty school days one student marked absent, the next student each day.
void TeacherYear::KeepAttendance(gradebook::TStudentEditor& editor) {
    testsupport::FormDriver d = Drive(editor);
    ASSERT_TRUE(ClickGradebookPage(d, editor, gradebook::kPageAttendance));
    gradebook::TAttendancePage& page = editor.AttendancePage();
    gradebook::TAttendanceSheet& sheet = page.Sheet();
    grid::TgdGrid& g = *page.AttndGrid;
    const int lead = sheet.LeadingColumnCount();
    ASSERT_GE(sheet.DayColumnCount(), kSchoolDays + 2);
    // The sheet opens on its latest days; the teacher scrolls the day, and in a long class
    // the student, into view (the scroll bars).
    auto inView = [&](int col, int row) {
        g.SetLeftCol(std::max(g.FixedColCount() + 1, g.DataToDisplayCol(col)));
        if (row > gradebook::kAttendanceFixedRows)
            g.SetTopRow(std::min(g.MaxTopRow(), std::max(g.FixedRowCount() + 1, g.DataToDisplayRow(row))));
        Settle();
    };
    for (int holiday : {10, 30}) {
        // One click ticks the box.
        inView(lead + holiday, gradebook::kHolidayRow);
        ClickCell(d, g, lead + holiday, gradebook::kHolidayRow);
    }
    for (int holiday : {10, 30}) {
        EXPECT_TRUE(sheet.IsHolidayColumn(lead + holiday));
        HolidayDays[editor.Class()->CLASSNAME].push_back(sheet.DayOfColumn(sheet.OrdinalOfColumn(lead + holiday)));
    }
    data::gradebooktype& c = *editor.Class();
    const int students = data::StudentCount(c);
    const int parentField = data::StudentFieldIndex(c, "Parent Email Address");
    // "Absent" e-mails the parents, as the code list shows.
    const std::vector<std::string> codes = sheet.CodeNames();
    const auto absent = std::find(codes.begin(), codes.end(), "Absent");
    ASSERT_NE(absent, codes.end());
    EXPECT_EQ(CellValue(*page.AttndCodes, static_cast<int>(gradebook::TCodeColumn::ccEmail),
                        static_cast<int>(absent - codes.begin()) + 1),
              "Yes");
    int marked = 0;
    for (int col = lead + 1; col <= lead + sheet.DayColumnCount() && marked < kSchoolDays; ++col) {
        if (sheet.IsHolidayColumn(col)) continue;
        const int s = marked % students + 1;
        // A click in a day cell opens its list of codes, "Present" first.
        inView(col, gradebook::kAttendanceFixedRows + s);
        ClickCell(d, g, col, gradebook::kAttendanceFixedRows + s);
        ASSERT_TRUE(g.ComboDroppedDown()) << col;
        d.PressKey(fw::VK_DOWN);
        d.PressKey(fw::VK_RETURN);
        Settle();
        const int ordinal = sheet.OrdinalOfColumn(col);
        EXPECT_EQ(sheet.StudentDayCode(s, ordinal), "Absent") << col;
        Absences[c.CLASSNAME].push_back({s, sheet.DayOfColumn(ordinal)});
        // An absence of a student with a parent's address queues a notice for that day.
        const std::string parent = data::GetStudentField(c, parentField, s);
        if (parentField > 0 && !parent.empty()) {
            const gradebook::TDayDescription day = sheet.DescribeDay(sheet.DayOfColumn(ordinal));
            char date[16];
            std::snprintf(date, sizeof date, "%02d-%02d-%04d", day.Month, day.Day, day.Year);
            Notices[c.CLASSNAME].push_back({data::GetStudentField(c, 1, s), date, parent});
        }
        ++marked;
    }
    EXPECT_EQ(marked, kSchoolDays);
    Screenshot(editor, "attendance");
}

// A team set through "Team Setup": the teacher makes one and takes it as it comes.
void TeacherYear::MakeTeams(gradebook::TStudentEditor& editor) {
    Modals.Then([this](testsupport::FormDriver& teams) {
        EXPECT_EQ(teams.Form().Caption(), "Team Management");
        teams.Click("Button1");
        Screenshot(teams.Form(), "teams");
        teams.Click("OkButton");
    });
    Modals.Then([](testsupport::FormDriver& newTeam) {
        EXPECT_EQ(newTeam.Form().Caption(), "Set Team Members");
        newTeam.Click("OkButton");
    });
    Drive(editor).Click("TeamButton");
    Advance(0);
    EXPECT_EQ(editor.Class()->TeamSetNames, std::vector<std::string>{"Team Project 1"});
}

// The class's first seating chart, named from the look-out bar's "Seating Chart", with the exam
// versions worked out seat by seat.
void TeacherYear::MakeSeatingChart(gradebook::TStudentEditor& editor, const std::string& name) {
    Modals.Then([](testsupport::FormDriver& options) {
        EXPECT_EQ(options.Form().Caption(), "Chart Options");
        options.TypeKeys("Exam Seats");
        options.Click("OkButton");
    });
    Modals.Then([&](testsupport::FormDriver& chart) {
        gradebook::TSChartForm& f = dynamic_cast<gradebook::TSChartForm&>(chart.Form());
        EXPECT_EQ(f.Caption(), "Seating Chart");
        EXPECT_EQ(static_cast<int>(f.WorkingSeats().size()), data::StudentCount(*editor.Class()));
        f.ExamCodes1->Click();
        chart.ProcessMessages();
        Screenshot(f, "seating-chart-" + name);
        f.Exit1->Click();
    });
    editor.LBar->SetActiveFolder(0);
    editor.LBar->OnItemClick(editor.LBar, fw::mbLeft, {}, 2);
    Advance(0);
    EXPECT_FALSE(gradebook::SChartForm->Visible());
    ASSERT_EQ(editor.Class()->SeatingCharts.size(), 1u);
}

void TeacherYear::TheTerms() {
    testsupport::FormDriver main = Drive(*shell::TheMainForm);
    const std::vector<std::string> classes = {kTypedClass, kImportedClass, kEnrolledClass};
    for (size_t k = 0; k < classes.size(); ++k) {
        const std::string& name = classes[k];
        gradebook::TStudentEditor* editor = OpenClass(main, name);
        ASSERT_NE(editor, nullptr) << name;
        TClassSteps s(*editor);
        AddTheAssignments(s);
        if (HasFatalFailure()) return;
        const int students = data::StudentCount(s.Class());
        // The first homework typed, the first test pasted from the teacher's spreadsheet and
        // graded on a curve.
        TypeScores(*editor, "HW 1", ScoresOutOf(10, students, static_cast<int>(k)), false);
        TypeScores(*editor, "Test 1", ScoresOutOf(100, students, static_cast<int>(k) + 3), true);
        if (HasFatalFailure()) return;
        s.CurveAssignment(kCurvedAssignment, Curves[name]);
        Screenshot(*editor, "grading-method-" + name);
        s.Page(gradebook::kPageGradeSheet);
        Screenshot(*editor, "assignments-" + name);
        KeepAttendance(*editor);
        if (HasFatalFailure()) return;
        MakeTeams(*editor);
        MakeSeatingChart(*editor, name);
        // Leaving the gradebook offers to send the parent notices the absences queued (the
        // last question, after the enrolled class's password broadcast); the teacher sends
        // them later, so they wait in the class.
        const bool notices = !Notices[name].empty();
        if (name == kEnrolledClass) {
            Modals.Then([this, notices](testsupport::FormDriver& mail) {
                EXPECT_EQ(mail.Form().Caption(), "Broadcast (new) Passwords");
                mail.Click("CancelButton");
                if (notices) Dialogs.Answer(fw::IDNO);
            });
        } else if (notices) {
            Dialogs.Answer(fw::IDNO);
        }
        s.Save();
        if (notices) {
            EXPECT_EQ(Dialogs.Last().Text, "Send waiting messages to parents in regards to Attendance now?");
        }
    }
    // The spring's first quiz and test come from the teacher's spreadsheet, imported into each
    // class through a driver.
    MakeScoresDriver(main);
    if (HasFatalFailure()) return;
    for (size_t k = 0; k < classes.size(); ++k) {
        const int students = static_cast<int>(Students.at(classes[k]).size());
        ImportScores(main, classes[k],
                     {{"Quiz 7", ScoresOutOf(20, students, static_cast<int>(k) + 5)},
                      {"Test 5", ScoresOutOf(100, students, static_cast<int>(k) + 7)}});
        if (HasFatalFailure()) return;
    }
    Screenshot(*shell::TheMainForm, "scores-imported");
}

}  // namespace yearroad
