// The attendance page driven as a teacher would, offscreen, on the algebra class (attendance
// from Tuesday 09-01-2026, today Monday 09-14-2026, Monday to Friday): showing it changes
// nothing, a code chosen in a day cell is stored and counted, "Is Holiday?" with holidays
// hidden removes the column, the term list, the code buttons and the points switch.
#include <gtest/gtest.h>

#include "controls/notebook.h"
#include "data/grade_computation.h"
#include "framework/core/clock.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_notices.h"
#include "gradebook/attendance_page.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/data_grid.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace attendance_page_test {

using namespace gradebook;

namespace {

constexpr double kToday = 46279.0 + 10.0 / 24;  // Monday 2026-09-14, 10:00

struct RecordedNotices : IAttendanceNotices {
    std::vector<std::string> Lines;
    void QueueAttendanceMessage(data::gradebooktype&, const std::string& name, const std::string& address,
                                const std::string& date) override {
        Lines.push_back(name + "|" + address + "|" + date);
    }
};

struct AttendanceWindow {
    gradebooktest::GradebookHome home;
    fw::TFakeClock clock{kToday};
    std::string file;
    std::unique_ptr<TStudentEditor> editor;
    std::unique_ptr<testsupport::FormDriver> driver;
    RecordedNotices notices;
    AttendanceWindow() {
        fw::SetClock(&clock);
        SetAttendanceNotices(&notices);
        file = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
        editor = std::make_unique<TStudentEditor>(nullptr);
        editor->SetBounds(0, 0, 900, 600);
        driver = std::make_unique<testsupport::FormDriver>(*editor);
        editor->OpenClass(file);
        driver->ProcessMessages();
    }
    ~AttendanceWindow() {
        driver.reset();
        editor.reset();
        SetAttendanceNotices(nullptr);
        GradebookPorts() = TGradebookPorts{};
        fw::SetClock(nullptr);
    }
    TAttendancePage& Page() { return editor->AttendancePage(); }
    grid::TgdGrid& Grid() { return *Page().AttndGrid; }
    void ShowPage() {
        editor->NBControl->SetPageIndex(kPageAttendance);
        driver->ProcessMessages();
    }
    int DayColumns() { return Grid().Cols() - Page().Sheet().LeadingColumnCount(); }
    // The column of a day of September.
    int ColumnOf(int day) {
        for (int col = Page().Sheet().LeadingColumnCount() + 1; col <= Grid().Cols(); ++col)
            if (Page().Sheet().CellText(col, 2) == std::to_string(day)) return col;
        return -1;
    }
    std::string Cell(int col, int row) { return fw::VarToStr(Grid().GetCellValue(col, row).Value()); }
};

}  // namespace

TEST(AttendancePage, ShowingThePageChangesNothing) {
    AttendanceWindow w;
    EXPECT_FALSE(w.editor->Class()->Modified);
    w.ShowPage();
    EXPECT_FALSE(w.editor->Class()->Modified);
    TAttendancePage& p = w.Page();
    // Tuesday 09-01 to Monday 09-14: ten school days; "Day" and the four codes lead.
    EXPECT_EQ(p.Sheet().LeadingColumnCount(), 5);
    EXPECT_EQ(w.DayColumns(), 10);
    EXPECT_EQ(w.Grid().GetCol(1)->Heading(), "Day");
    EXPECT_EQ(w.Grid().GetCol(6)->Heading(), "Tue");
    EXPECT_EQ(w.Cell(6, 1), "Sep");
    EXPECT_EQ(w.Cell(1, 4), "Ann Lee");
    // The most recent day is current, on the first student.
    EXPECT_EQ(w.Grid().CurrentDataCol(), w.Grid().Cols());
    EXPECT_EQ(w.Grid().CurrentDataRow(), 4);
    // Two terms: the list shows them, the first chosen.
    EXPECT_TRUE(p.AttndTermLB->Visible());
    ASSERT_EQ(p.AttndTermLB->Items().Count(), 2);
    EXPECT_EQ(p.AttndTermLB->Items()[1], "Term: Spring  01-05-2027");
    EXPECT_EQ(p.AttndTermLB->ItemIndex(), 0);
    EXPECT_EQ(p.TermLabel->Caption(), "Term: Fall  09-01-2026");
    EXPECT_TRUE(p.ShowVacationDays->Checked());
    EXPECT_FALSE(p.AddPts->Checked());
    EXPECT_TRUE(p.DaysInSessionLB->Checked(1));
    EXPECT_FALSE(p.DaysInSessionLB->Checked(6));
    // Shown again, still unchanged.
    w.editor->NBControl->SetPageIndex(kPageGradeSheet);
    w.ShowPage();
    EXPECT_FALSE(w.editor->Class()->Modified);
    EXPECT_TRUE(testsupport::SaveSnapshot(*w.editor, testsupport::SnapshotFolder() + "gradebook_attendance.png"));
}

// Shown again with nothing changed, the sheet keeps its grid as it is (a width the teacher
// dragged stays); a change to the class since builds it again (the widths are fitted anew).
TEST(AttendancePage, ShownAgainIsNotBuiltAgainUnlessTheClassChanged) {
    AttendanceWindow w;
    // The first showing lengthens the students' day lists up to today, which the totals count
    // from the next showing on: that one builds the sheet again.
    w.ShowPage();
    w.editor->NBControl->SetPageIndex(kPageGradeSheet);
    w.ShowPage();
    const int col = w.Grid().Cols();
    const int fitted = w.Grid().GetCol(col)->Width();
    w.Grid().GetCol(col)->SetWidth(fitted + 37);
    w.editor->NBControl->SetPageIndex(kPageGradeSheet);
    w.ShowPage();
    EXPECT_EQ(w.Grid().GetCol(col)->Width(), fitted + 37);
    EXPECT_EQ(w.Grid().CurrentDataRow(), 4);
    // A day's code changed elsewhere (as a merge or an import does): built again.
    w.editor->NBControl->SetPageIndex(kPageGradeSheet);
    data::StudentAt(*w.editor->Class(), 2)->DayCodes[0] = 2;
    w.ShowPage();
    EXPECT_EQ(w.Grid().GetCol(col)->Width(), fitted);
    // Another class loaded into the window: built again.
    w.Grid().GetCol(col)->SetWidth(fitted + 11);
    w.editor->NBControl->SetPageIndex(kPageGradeSheet);
    w.editor->OpenClass(w.file);
    w.driver->ProcessMessages();
    w.ShowPage();
    EXPECT_EQ(w.Grid().GetCol(col)->Width(), fitted);
}

TEST(AttendancePage, ChosenCodeIsStoredCountedAndQueued) {
    AttendanceWindow w;
    data::SetStudentField(*w.editor->Class(), 4, 1, "lee@example.org");
    w.ShowPage();
    testsupport::ScriptedDialogs dialogs;
    const int col = w.ColumnOf(8);
    ASSERT_GT(col, 0);
    w.driver->Focus(w.Grid());
    w.Grid().SetCurrentDataCol(col);
    w.Grid().SetCurrentDataRow(4);
    // The list opens on "Present"; one line down is "Absent".
    w.Grid().DropDownCombo();
    w.driver->ProcessMessages();
    w.driver->PressKey(fw::VK_DOWN);
    w.driver->PressKey(fw::VK_RETURN);
    w.driver->ProcessMessages();
    EXPECT_TRUE(w.editor->Class()->Modified);
    EXPECT_EQ(w.Page().Sheet().StudentDayCode(1, w.Page().Sheet().OrdinalOfColumn(col)), "Absent");
    EXPECT_EQ(w.Page().Sheet().CellText(col, 4), "A");
    EXPECT_EQ(w.Cell(3, 4), "1");  // Ann's "Absent" count
    EXPECT_EQ(w.notices.Lines, std::vector<std::string>{"Ann Lee|lee@example.org|09-08-2026"});
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST(AttendancePage, HolidayTickedWhileHolidaysAreHiddenRemovesTheColumn) {
    AttendanceWindow w;
    w.ShowPage();
    testsupport::ScriptedDialogs dialogs;
    // Show Holidays off: the teacher is told.
    dialogs.AnswerOk();
    w.driver->Click(*w.Page().ShowVacationDays);
    EXPECT_FALSE(w.editor->Class()->ATTNDSVD);
    EXPECT_EQ(dialogs.Last().Text,
              "Show Holidays is now off.  On the attendance spreadsheet, all holidays will now be hidden until you check "
              "this box again.");
    const int col = w.ColumnOf(7);
    ASSERT_GT(col, 0);
    w.driver->Focus(w.Grid());
    w.Grid().SetCurrentDataCol(col);
    w.Grid().SetCurrentDataRow(kHolidayRow);
    w.driver->PressKey(fw::VK_SPACE);
    w.driver->ProcessMessages();
    EXPECT_EQ(w.DayColumns(), 9);
    EXPECT_EQ(w.ColumnOf(7), -1);
    EXPECT_EQ(w.editor->Class()->Holidays[6], 1);  // 09-07 is day 7
}

TEST(AttendancePage, TermChoiceSchoolDaysAndCodes) {
    AttendanceWindow w;
    w.ShowPage();
    testsupport::ScriptedDialogs dialogs;
    // The spring term has not begun: no day columns.
    w.driver->ChooseItem("AttndTermLB", 1);
    EXPECT_EQ(w.DayColumns(), 0);
    EXPECT_EQ(w.Page().TermLabel->Caption(), "Term: Spring  01-05-2027");
    w.driver->ChooseItem("AttndTermLB", 0);
    EXPECT_EQ(w.DayColumns(), 10);
    // Saturday becomes a school day: 09-05 and 09-12 join.
    w.Page().DaysInSessionLB->SetChecked(6, true);
    w.Page().DaysInSessionLB->OnClickCheck(w.Page().DaysInSessionLB);
    EXPECT_EQ(w.DayColumns(), 12);
    EXPECT_EQ(w.editor->Class()->SchoolWeekdays[6], 1);
    // A new code gets a row; deleting without a row asks for one.
    w.driver->Click("AddAttendCode");
    EXPECT_EQ(w.Page().AttndCodes->Rows(), 5);
    EXPECT_EQ(w.Page().Sheet().LeadingColumnCount(), 6);
    w.Page().AttndCodes->SetCurrentDataRow(0);
    dialogs.AnswerOk();
    w.driver->Click("DeleteAttndCode");
    EXPECT_EQ(dialogs.Last().Text, "Please select an attendance code row first.");
    EXPECT_EQ(w.editor->Class()->AttendanceCodeNames.size(), 5u);
    // Deleting the unused new code.
    w.Page().AttndCodes->SetCurrentDataRow(5);
    dialogs.Answer(fw::IDYES);
    w.driver->Click("DeleteAttndCode");
    EXPECT_EQ(w.editor->Class()->AttendanceCodeNames.size(), 4u);
    // The first code holds every unset day: refused with a reason.
    w.Page().AttndCodes->SetCurrentDataRow(1);
    dialogs.Answer(fw::IDYES).AnswerOk();
    w.driver->Click("DeleteAttndCode");
    EXPECT_EQ(w.editor->Class()->AttendanceCodeNames.size(), 4u);
    EXPECT_EQ(dialogs.Last().Text,
              "Sorry, the first attendance code is the code of every day not set yet, so it cannot be deleted.  You can "
              "rename it instead.");
    // The colour button of "Tardy" starts the colour dialog at its colour; the new colour is
    // stored and painted.
    grid::TgdGrid& codes = *w.Page().AttndCodes;
    codes.SetCurrentDataRow(4);
    dialogs.AnswerColor(0x00A0A0);
    const fw::TRect button = codes.CellButtonRect(codes.DataToDisplayCol(3), codes.DataToDisplayRow(4));
    w.driver->ClickAt(codes, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    EXPECT_EQ(dialogs.Last().Color.Color, 32768);
    EXPECT_EQ(w.editor->Class()->AttendanceCodeColors[3], 0x00A0A0);
    EXPECT_EQ(w.Page().AttndCodes->CellColor(3, 4), 0x00A0A0);
}

TEST(AttendancePage, DailyPointsAddTheAttendanceAssignment) {
    AttendanceWindow w;
    w.ShowPage();
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES).SetAutoOk(true);
    w.driver->Click(*w.Page().AddPts);
    data::gradebooktype& c = *w.editor->Class();
    EXPECT_TRUE(c.AATOG);
    ASSERT_EQ(c.NE, 4);
    EXPECT_EQ(c.AssignmentNames[3], "Attendance");
    EXPECT_EQ(data::GetAssignmentField(c, 4, "Test Style"), "Attendance");
    EXPECT_EQ(dialogs.At(0).Text, "Would you like to add student point values to the gradesheet now?");
    EXPECT_EQ(dialogs.Last().Text,
              "Remember to set the number of points earned for each Attendance Code.  The default is 0 meaning you will "
              "not see any points adding up if you do not set your own points.");
    // The options page's daily maximum is offered.
    EXPECT_EQ(w.editor->NBControl->PageIndex(), kPageOptions);
    // Off again with the assignment still there: the warning.
    w.ShowPage();
    dialogs.ClearRecords();
    w.driver->Click(*w.Page().AddPts);
    EXPECT_FALSE(c.AATOG);
    ASSERT_GE(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.At(0).Text, "Warning: You still use Attendance Points in your Gradesheet.");
}
}  // namespace attendance_page_test
