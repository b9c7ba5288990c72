// The gradebook's class tools end to end: the teacher opens a class from the Class/Gradebook
// page, enters a day of attendance codes on the "Attendance" page, makes a team set through
// "Team Setup", writes a note on the student page, adds a general comment and ticks it for a
// student, and saves; the class file, read back by Python's configparser, holds each of them.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/speed_button.h"
#include "data/class_object.h"
#include "data/server_requests.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_page_notes.h"
#include "lessons/lessons_window.h"
#include "grid/datagrid/data_grid.h"
#include "richtext/editor/component/rich_text.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace class_tools_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class ClassToolsRoad : public AppRoad {
protected:
    // The algebra class with its fall term and attendance starting nine days ago, every
    // weekday a school day, so the sheet has ten day columns whatever today is.
    void PlaceClass(const std::string& file) {
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(file, approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); }));
    }
    void ClickAt(testsupport::FormDriver& d, fw::TControl& c, const fw::TRect& r) {
        d.ClickAt(c, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Advance(0);
    }
    void ClickPage(testsupport::FormDriver& d, gradebook::TStudentEditor& editor, int page) {
        controls::TUiNotebook& nb = *editor.NBControl;
        approad::ClickNotebookTab(d, nb, page);
        Advance(0);
        ASSERT_EQ(nb.PageIndex(), page);
    }
    void ClickCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row) {
        ClickAt(d, g, g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(row)));
    }
};

}  // namespace

TEST_F(ClassToolsRoad, AttendanceTeamsNotesAndCommentsReachTheClassFile) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    PlaceClass(classFile);
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        // The class's lesson planner pops up beside the gradebook; the teacher closes it.
        ASSERT_TRUE(lessons::Lessons->Visible());
        CloseClassPlanner(editor);
        testsupport::FormDriver d = Drive(editor);

        // ---- a day of attendance: Ann absent, Bo tardy on the most recent day ----
        ClickPage(d, editor, gradebook::kPageAttendance);
        gradebook::TAttendancePage& page = editor.AttendancePage();
        grid::TgdGrid& sheet = *page.AttndGrid;
        ASSERT_EQ(sheet.Cols() - page.Sheet().LeadingColumnCount(), 10);
        EXPECT_FALSE(editor.Class()->Modified);
        const int today = sheet.Cols();
        const struct {
            int row, downs;
            const char* code;
        } marks[] = {{4, 1, "Absent"}, {5, 3, "Tardy"}};
        for (const auto& m : marks) {
            // A click in a day cell opens its list of codes, "Present" first.
            ClickCell(d, sheet, today, m.row);
            ASSERT_TRUE(sheet.ComboDroppedDown());
            for (int k = 0; k < m.downs; ++k) d.PressKey(fw::VK_DOWN);
            d.PressKey(fw::VK_RETURN);
            Advance(0);
            EXPECT_EQ(page.Sheet().StudentDayCode(m.row - 3, page.Sheet().OrdinalOfColumn(today)), m.code);
        }
        ClickCell(d, sheet, 1, 4);  // off the day column, so both show their letters
        EXPECT_EQ(page.Sheet().CellText(today, 4), "A");
        EXPECT_EQ(page.Sheet().CellText(3, 4), "1");  // Ann's "Absent" count
        Screenshot(editor, "gradebook-attendance");

        // ---- daily points: the attendance assignment's Max Points lead to the daily maximum ----
        Dialogs.Answer(fw::IDYES).AnswerOk().AnswerOk();
        d.Click(*page.AddPts);
        Advance(0);
        ASSERT_EQ(editor.NBControl->PageIndex(), gradebook::kPageOptions);
        ClickPage(d, editor, gradebook::kPageGradeSheet);
        grid::TgdGrid& g0 = *editor.AllGrid;
        int attendance = 0, maxRow = 0;
        for (int col = 1; col <= g0.Cols(); ++col)
            if (fw::VarToStr(g0.GetCellValue(col, 1).Value()) == "Attendance") attendance = col;
        for (int row = 2; row <= g0.FixedRowCount(); ++row)
            if (fw::VarToStr(g0.GetCellValue(2, row).Value()) == "Max Points") maxRow = row;
        ASSERT_GT(attendance, 0);
        ASSERT_GT(maxRow, 0);
        Dialogs.AnswerOk();
        ClickCell(d, g0, attendance, maxRow);
        d.TypeKeys("5");
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text,
                  "You can set the maximum number of points per day here.  When you are done, return to the attendance "
                  "setup and set points for each attendance item.");
        ASSERT_EQ(editor.NBControl->PageIndex(), gradebook::kPageOptions);
        d.TypeKeys("2");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(editor.Class()->AATOGM, 2);
        Screenshot(editor, "gradebook-daily-maximum");

        // ---- a team set of at most two through "Team Setup" ----
        Modals.Then([&](testsupport::FormDriver& teams) {
            EXPECT_EQ(teams.Form().Caption(), "Team Management");
            teams.Click("Button1");
            Screenshot(teams.Form(), "gradebook-teams");
            teams.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& newTeam) {
            EXPECT_EQ(newTeam.Form().Caption(), "Set Team Members");
            Screenshot(newTeam.Form(), "gradebook-new-team");
            newTeam.Click("OkButton");
        });
        d.Click("TeamButton");
        Advance(0);
        ASSERT_EQ(editor.Class()->TeamSetNames, std::vector<std::string>{"Team Project 1"});

        // ---- a note on the student page ----
        ClickPage(d, editor, gradebook::kPageStudent);
        gradebook::TStudentPageNotes& notes = editor.StudentPageNotes();
        d.Click(*notes.RtRichText1);
        d.TypeKeys("Needs a front seat");
        Screenshot(editor, "gradebook-student-note");
        // "Add/Del/Edit" opens the note with its editor taking the keys at once.
        Modals.Then([&](testsupport::FormDriver& memos) {
            EXPECT_EQ(memos.Form().Caption(), "EditMemos");
            memos.TypeKeys("Tall. ");
            Screenshot(memos.Form(), "gradebook-notes");
            memos.Click("OkButton");
        });
        d.Click("EditAddDel");
        Advance(0);
        ASSERT_EQ(data::StudentAt(*editor.Class(), 1)->Notes.size(), 1u);
        EXPECT_NE(data::StudentAt(*editor.Class(), 1)->Notes[0].find("Tall. "), std::string::npos);

        // ---- a general comment, written and ticked for Bo from the Student Info view ----
        ClickPage(d, editor, gradebook::kPageGradeSheet);
        editor.LBar->SetActiveFolder(0);
        editor.LBar->OnItemClick(editor.LBar, fw::mbLeft, {}, 1);
        Advance(0);
        grid::TgdGrid& g = *editor.AllGrid;
        const int notesCol = data::StudentFieldIndex(*editor.Class(), "General Notes");
        ASSERT_GT(notesCol, 0);
        const size_t comments = editor.Class()->GeneralComments.size();
        Modals.Then([&](testsupport::FormDriver& gen) {
            EXPECT_EQ(gen.Form().Caption(), "General Comments");
            gen.Click("Button1");  // "Edit"
            auto& list = gen.Find<fw::TCheckListBox>("GenLB");
            ASSERT_EQ(list.Count(), static_cast<int>(comments) + 1);
            EXPECT_NE(list.Items()[list.Count() - 1].find("Helps others"), std::string::npos);
            list.SetChecked(list.Count() - 1, true);
            Screenshot(gen.Form(), "gradebook-general-comments");
            gen.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& memos) {
            memos.Click("Button1");  // "Create A New Note"
            memos.TypeKeys("Helps others");
            memos.Click("OkButton");
        });
        ClickCell(d, g, notesCol, 3);
        Advance(0);
        const std::string ticked = fw::IntToStr(static_cast<int64_t>(comments) + 1);
        EXPECT_EQ(data::GetStudentField(*editor.Class(), notesCol, 2), ticked);

        // ---- save ----
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        const std::string values =
            IniValues(classFile, {"STUD1/PSDIN_1", "STUD2/PSDIN_1", "ClassH/TEM", "ClassH/TEMN1", "STUD1/NNOT",
                                  "ClassH/NGENN", "STUD2/NF5", "ClassH/ATTNDCD6"});
        EXPECT_EQ(values, "AAAAAAAAAB,AAAAAAAAAD,1,Team Project 1,1," + ticked + "," + ticked + ",1");
        const std::string note = IniValues(classFile, {"STUD1/NNOT1"});
        EXPECT_NE(note.find("Needs a front seat"), std::string::npos) << note;
        EXPECT_NE(note.find("Tall. "), std::string::npos) << note;
        const std::string team = IniValues(classFile, {"ClassHeaderFields/F6", "STUD1/NF6", "STUD2/NF6"});
        EXPECT_EQ(team, "Team Project 1,1,1");
        EXPECT_EQ(IniValues(classFile, {"ClassH/AATOG", "ClassH/AATOGM", "ClassH/NE4"}), "1,2,Attendance");
        CloseMainWindow();
    });
}

// F1 in the class's lesson planner, its event editor, the gradebook window and three of the
// gradebook's dialogs: each opens the on-line help page of its window's help context (the
// gradebook's is page 2, the others name none: page 0) and stays open.
TEST_F(ClassToolsRoad, F1OpensEachWindowsHelpPage) {
    Seed("gradebook");
    PlaceClass(Folder.File("GBOOKS/ALGEBRA.CSF"));
    const auto page = [](int n) { return data::ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=" + fw::IntToStr(n); };
    std::vector<std::string> expected;
    // F1 on a window: one more help page opened, the window still shown.
    const auto help = [&](testsupport::FormDriver& f, int n, const std::string& picture) {
        f.PressKey(fw::VK_F1);
        expected.push_back(page(n));
        EXPECT_EQ(Urls.Opened, expected) << f.Form().ClassName();
        EXPECT_TRUE(f.Form().Visible()) << f.Form().ClassName();
        Screenshot(f.Form(), picture);
    };
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        Urls.Opened.clear();

        // The planner that pops up beside the gradebook, and its event editor.
        ASSERT_TRUE(lessons::Lessons->Visible());
        testsupport::FormDriver planner = Drive(*lessons::Lessons);
        planner.Form().BringToFront();
        Advance(0);
        help(planner, 0, "help-planner");
        Modals.Then([&](testsupport::FormDriver& e) {
            EXPECT_EQ(e.Form().ClassName(), "TLessonsObj");
            help(e, 0, "help-event-editor");
            // The same from inside a description field, a rich-text editor.
            e.Click("ED_RTR_1");
            help(e, 0, "help-event-editor-field");
            e.Click("CancelButton");
        });
        planner.Click("AddEvent");
        Advance(0);
        CloseClassPlanner(editor);

        testsupport::FormDriver d = Drive(editor);
        help(d, 2, "help-gradebook");

        // A dialog that open() shows: F1 there, then the button that closes it.
        const auto dialog = [&](const std::string& cls, const std::string& picture, const std::function<void()>& open) {
            Modals.Then([&, cls, picture](testsupport::FormDriver& f) {
                EXPECT_EQ(f.Form().ClassName(), cls);
                help(f, 0, picture);
                f.Click("OkButton");
            });
            open();
            Advance(0);
        };
        dialog("TTeamMgm", "help-teams", [&] { d.Click("TeamButton"); });
        ClickPage(d, editor, gradebook::kPageStudent);
        dialog("TEditMemos", "help-notes", [&] { d.Click("EditAddDel"); });
        // General comments, from the "General Notes" column of the Student Info view.
        ClickPage(d, editor, gradebook::kPageGradeSheet);
        editor.LBar->SetActiveFolder(0);
        editor.LBar->OnItemClick(editor.LBar, fw::mbLeft, {}, 1);
        Advance(0);
        const int notesCol = data::StudentFieldIndex(*editor.Class(), "General Notes");
        ASSERT_GT(notesCol, 0);
        dialog("TGenNotesForm", "help-general-comments", [&] { ClickCell(d, *editor.AllGrid, notesCol, 3); });
        EXPECT_EQ(Urls.Opened.size(), 7u);

        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace class_tools_road_test
