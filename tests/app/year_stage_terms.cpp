// The year's third stage, TheTerms: in each class's gradebook the teacher adds the year's
// forty assignments across both terms, types, pastes and imports scores, curves a test, keeps
// sixty school days of attendance with two holidays (parent notices queued and offered when
// the gradebook closes), makes teams and a seating chart with exam versions by seat.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/year_gradebook_steps.h"
#include "app/year_road.h"
#include "data/class_object.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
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

// The year's assignments in the order the teacher adds them: per term ten homeworks of 10
// points, six quizzes of 20 and four tests of 100.
struct TAssignment {
    std::string Name;
    int Term;          // 0 or 1
    int Category;      // into kCategories
    int Max;
};

std::vector<TAssignment> YearAssignments() {
    std::vector<TAssignment> out;
    const struct {
        const char* Prefix;
        int Count, Max;
    } kinds[] = {{"HW", 10, 10}, {"Quiz", 6, 20}, {"Test", 4, 100}};
    for (int term = 0; term < 2; ++term)
        for (int k = 0; k < 3; ++k)
            for (int i = 1; i <= kinds[k].Count; ++i)
                out.push_back({std::string(kinds[k].Prefix) + " " + std::to_string(term * kinds[k].Count + i), term, k,
                               kinds[k].Max});
    return out;
}

// The assignments added on the grade sheet with "Add Test": the names row's list drops down
// in the new column and the teacher types the name. The category and term follow the
// assignment before.
void AddTheAssignments(TClassSteps& s) {
    s.Page(gradebook::kPageGradeSheet);
    data::gradebooktype& c = s.Class();
    grid::TgdGrid& g = *s.Editor().AllGrid;
    testsupport::FormDriver& d = s.Driver();
    const std::vector<TAssignment> year = YearAssignments();
    // A class made with New has its one "Assignment" already; an imported class has none.
    ASSERT_LE(c.NE, 1);
    for (size_t j = static_cast<size_t>(c.NE); j < year.size(); ++j) {
        d.Click("AddTest");
        Settle();
        ASSERT_TRUE(g.ComboDroppedDown());
        d.TypeKeys(year[j].Name);
        d.PressKey(fw::VK_RETURN);
        Settle();
        ASSERT_EQ(CellValue(g, g.Cols(), 1), year[j].Name);
    }
    EXPECT_EQ(c.NE, kAssignmentsPerClass);
}

// Scores typed down the first assignment's column: a click on the first student's cell of the
// last column (the one in view after the assignments were added), the Left arrow back to the
// first assignment, then each score and Enter, which moves down to the next student.
void TypeScores(TClassSteps& s, const std::vector<std::string>& scores) {
    s.Page(gradebook::kPageGradeSheet);
    data::gradebooktype& c = s.Class();
    grid::TgdGrid& g = *s.Editor().AllGrid;
    testsupport::FormDriver& d = s.Driver();
    const int first = static_cast<int>(c.HeaderFieldNames.size()) + 2;
    const int col = g.Cols() - c.NE + 1;
    ClickCell(d, g, g.Cols(), first);
    ASSERT_EQ(g.CurrentDataRow(), first);
    for (int k = 1; k < c.NE; ++k) d.PressKey(fw::VK_LEFT);
    Settle();
    ASSERT_EQ(g.CurrentDataCol(), col);
    for (const std::string& score : scores) {
        d.TypeKeys(score);
        d.PressKey(fw::VK_RETURN);
        Settle();
    }
    for (size_t n = 0; n < scores.size(); ++n)
        EXPECT_EQ(data::StudentAt(c, static_cast<int>(n) + 1)->RawScores[0], scores[n]) << n;
}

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
    // The sheet opens on its latest days; the teacher scrolls the day in view (the scroll bar).
    auto inView = [&](int col) {
        g.SetLeftCol(std::max(g.FixedColCount() + 1, g.DataToDisplayCol(col)));
        Settle();
    };
    for (int holiday : {10, 30}) {
        // The first click puts the cursor on the box, the next ticks it.
        inView(lead + holiday);
        ClickCell(d, g, lead + holiday, gradebook::kHolidayRow);
        ClickCell(d, g, lead + holiday, gradebook::kHolidayRow);
    }
    EXPECT_TRUE(sheet.IsHolidayColumn(lead + 10));
    EXPECT_TRUE(sheet.IsHolidayColumn(lead + 30));
    const int students = data::StudentCount(*editor.Class());
    int marked = 0;
    for (int col = lead + 1; col <= lead + sheet.DayColumnCount() && marked < kSchoolDays; ++col) {
        if (sheet.IsHolidayColumn(col)) continue;
        const int s = marked % students + 1;
        // A click in a day cell opens its list of codes, "Present" first.
        inView(col);
        ClickCell(d, g, col, gradebook::kAttendanceFixedRows + s);
        ASSERT_TRUE(g.ComboDroppedDown()) << col;
        d.PressKey(fw::VK_DOWN);
        d.PressKey(fw::VK_RETURN);
        Settle();
        EXPECT_EQ(sheet.StudentDayCode(s, sheet.OrdinalOfColumn(col)), "Absent") << col;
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
    for (const char* name : {kTypedClass, kImportedClass, kEnrolledClass}) {
        gradebook::TStudentEditor* editor = OpenClass(main, name);
        ASSERT_NE(editor, nullptr) << name;
        TClassSteps s(*editor);
        AddTheAssignments(s);
        if (HasFatalFailure()) return;
        if (std::string(name) == kTypedClass) {
            std::vector<std::string> scores;
            for (int n = 0; n < data::StudentCount(s.Class()); ++n) scores.push_back(std::to_string(60 + (n * 7) % 41));
            TypeScores(s, scores);
            TypedScores = scores;
        }
        Screenshot(*editor, std::string("assignments-") + name);
        if (std::string(name) == kTypedClass) KeepAttendance(*editor);
        MakeTeams(*editor);
        MakeSeatingChart(*editor, name);
        if (std::string(name) == kEnrolledClass) CancelPasswordBroadcast();
        s.Save();
    }
}

}  // namespace yearroad
