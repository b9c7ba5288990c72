// Messages end to end: from the main window's "Send Email" the teacher writes one message to
// the parents of a class, checks the recipient list and sends it; then marks a student absent
// on the gradebook's attendance page, writes to that student from the student page, mails
// every student the score of one test and, on leaving the gradebook, sends the parent notice
// the absence queued; each opening of the form starts on what the teacher fills first. The
// stand-in receives both SENDEMAILS posts, record by record, and the class file's queue is
// empty afterwards (read back by Python's configparser).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/lessons_window.h"
#include "reports/posted_report.h"
#include "reports/reports_form.h"
#include "reports/send_email_form.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace messaging_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

using approad::PointOnItem;
using approad::Replaced;

class MessagingRoad : public AppRoad {
protected:
    // The algebra class with attendance starting nine days ago (every weekday a school day,
    // so today is the last day column), both students with their own and their parents'
    // addresses and created web passwords.
    void PlaceClass(const std::string& file) {
        std::string text = approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); });
        text = Replaced(text, "NF3=1001\r\n",
                        "NF2=ann.lee@school.example\r\nNF3=1001\r\nNF4=mum.lee@home.example\r\nSTWP=S41I1ann\r\n"
                        "STWPB=2\r\nPRWP=P41I1lee\r\nPRWPB=2\r\nSQURL=41I1\r\n");
        text = Replaced(text, "NF3=1002\r\n",
                        "NF2=bo.chan@school.example\r\nNF3=1002\r\nNF4=dad.chan@home.example\r\nSTWP=S41I2bo\r\n"
                        "STWPB=2\r\nPRWP=P41I2chan\r\nPRWPB=2\r\nSQURL=41I2\r\n");
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(file, text);
    }
    // A registered teacher whose messages the server stand-in accepts.
    void RegisteredForMessages() {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "SECRET");
        Setting("CLASSID", "17");
        Setting("EM", "john.doe@school.example");
        Setting("LBAKUD", StoredDate(0));
        Server.SetModeReply("SENDEMAILS", testsupport::ReplyStatus("SUCCESS"));
    }
    void ClickAt(testsupport::FormDriver& d, fw::TControl& c, const fw::TRect& r) {
        d.ClickAt(c, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Advance(0);
    }
    // "Send Email" from the main window's look-out bar to the students of the class: the class
    // ticked, the subject typed, the caret put in the message for write to write it, OK, and
    // Yes to the list of recipients (kept in recipients); the SENDEMAILS value the stand-in
    // received.
    std::string SendToTheClassStudents(const std::string& subject,
                                       const std::function<void(testsupport::FormDriver&)>& write,
                                       std::vector<std::string>& recipients) {
        testsupport::FormDriver main = Drive(*TheMainForm);
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        int x = 0, y = 0;
        EXPECT_TRUE(PointOnItem(bar, 0, x, y));  // "Send Email"
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TSendEmailForm");
            f.Find<fw::TCheckListBox>("SelectClassLB").SetChecked(0, true);
            EXPECT_TRUE(f.Find<fw::TCheckListBox>("PeopleSelect").Checked(0));  // "Students"
            f.Click("Subject");
            f.TypeKeys(subject);
            f.Click("MsgMemo");
            write(f);
            Modals.Then([&](testsupport::FormDriver& c) {
                recipients = Items(c.Find<fw::TListBox>("ListBox1").Items());
                c.Click("BitBtn1");
            });
            f.Click("OkButton");
        });
        const size_t before = Server.RequestCount();
        main.ClickAt(bar, x, y);
        Advance(0);
        EXPECT_EQ(Server.RequestCount(), before + 1);
        if (Server.RequestCount() == before) return {};
        const testsupport::RecordedRequest r = Server.LastRequest();
        EXPECT_EQ(r.Mode, "SENDEMAILS");
        return r.Field("SENDEMAILS");
    }
    // The teacher clicks the line of the "Student Fields" list that names field.
    static void ClickField(testsupport::FormDriver& f, const std::string& field) {
        auto& fields = f.Find<fw::TListBox>("FieldsLB");
        const int line = fields.Items().IndexOf(field);
        ASSERT_GE(line, 0) << field;
        const fw::TRect r = fields.ItemRect(line);
        f.ClickAt(fields, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

}  // namespace

TEST_F(MessagingRoad, TeacherMessagesAClassesParentsAndSendsAnAttendanceNotice) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    PlaceClass(classFile);
    RegisteredForMessages();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);

        // ---- "Send Email": one message to the parents of the class ----
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        ASSERT_EQ(bar.ActiveFolder(), 0);
        ASSERT_EQ(bar.GetFolder(0)->GetItem(0)->Caption(), "Send Email");
        int x = 0, y = 0;
        ASSERT_TRUE(PointOnItem(bar, 0, x, y));
        std::vector<std::string> recipients;
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TSendEmailForm");
            EXPECT_EQ(f.Form().Caption(), "Send a Message");
            EXPECT_EQ(f.TextOf("TeacherEMailLabel"), "john.doe@school.example");
            auto& classes = f.Find<fw::TCheckListBox>("SelectClassLB");
            EXPECT_EQ(Items(classes.Items()), std::vector<std::string>{"Algebra"});
            classes.SetChecked(0, true);
            auto& people = f.Find<fw::TCheckListBox>("PeopleSelect");
            EXPECT_TRUE(people.Checked(0));  // "Students" comes ticked
            people.SetChecked(0, false);
            people.SetChecked(1, true);
            f.Focus("Subject");
            f.TypeKeys("Field trip");
            f.Focus("MsgMemo");
            f.TypeKeys("Dear parent of ");
            f.ChooseItem("FieldsLB", 0);  // inserts the "Name" field
            EXPECT_EQ(f.TextOf("MsgMemo"), "Dear parent of <STUDF:Name>");
            Screenshot(f.Form(), "messaging-class-send");
            Modals.Then([&](testsupport::FormDriver& c) {
                EXPECT_EQ(c.Form().ClassName(), "TConfirm");
                recipients = Items(c.Find<fw::TListBox>("ListBox1").Items());
                Screenshot(c.Form(), "messaging-confirm");
                c.Click("BitBtn1");
            });
            f.Click("OkButton");
        });
        const size_t before = Server.RequestCount();
        main.ClickAt(bar, x, y);
        Advance(0);
        EXPECT_EQ(recipients, (std::vector<std::string>{"Ann Lee's Parent", "Bo Chan's Parent"}));
        ASSERT_EQ(Server.RequestCount(), before + 1);
        testsupport::RecordedRequest r = Server.LastRequest();
        EXPECT_EQ(r.Mode, "SENDEMAILS");
        EXPECT_EQ(r.Field("SENDEMAILS"), "\x08---\rmum.lee@home.example\rField trip\rDear parent of Ann Lee\r"
                                         "\x08---\rdad.chan@home.example\rField trip\rDear parent of Bo Chan\r");
        EXPECT_EQ(r.Field("SAVEPWU"), "---\rS41\rAnn Lee\rS41I1ann\r41I1\r\r---\rP41\rAnn Lee\rP41I1lee\r41I1\r"
                                      "---\rS41\rBo Chan\rS41I2bo\r41I2\r\r---\rP41\rBo Chan\rP41I2chan\r41I2\r");
        EXPECT_EQ(Dialogs.Last().Text, "Action with the server was a success.");

        // ---- the gradebook: Ann absent today queues a notice to her parent ----
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        testsupport::FormDriver d = Drive(editor);
        controls::TUiNotebook& nb = *editor.NBControl;
        approad::ClickNotebookTab(d, nb, gradebook::kPageAttendance);
        Advance(0);
        ASSERT_EQ(nb.PageIndex(), gradebook::kPageAttendance);
        gradebook::TAttendancePage& page = editor.AttendancePage();
        grid::TgdGrid& sheet = *page.AttndGrid;
        const int today = sheet.Cols();
        ClickAt(d, sheet, sheet.CellBounds(sheet.DataToDisplayCol(today), sheet.DataToDisplayRow(4)));
        ASSERT_TRUE(sheet.ComboDroppedDown());
        d.PressKey(fw::VK_DOWN);  // "Absent", which e-mails parents
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        ASSERT_EQ(editor.Class()->AAEMPN, 1);

        // ---- a message to the student on view, from the student page ----
        approad::ClickNotebookTab(d, nb, gradebook::kPageStudent);
        Advance(0);
        ASSERT_EQ(nb.PageIndex(), gradebook::kPageStudent);
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.TextOf("Classes"), "Ann Lee");
            EXPECT_FALSE(f.Find<fw::TCheckListBox>("SelectClassLB").Visible());
            EXPECT_TRUE(f.Find<fw::TCheckListBox>("PeopleSelect").Checked(0));
            // The form's last use ended on OK; this one starts on the subject, so the teacher
            // types it at once.
            EXPECT_EQ(f.Form().ActiveControl(), &f.Control("Subject"));
            f.TypeKeys("Homework");
            f.Focus("MsgMemo");
            f.TypeKeys("Please hand in HW 1.");
            Screenshot(f.Form(), "messaging-one-student");
            f.Click("OkButton");
        });
        d.Click("UiSpeedButton1");
        Advance(0);
        r = Server.LastRequest();
        EXPECT_EQ(r.Field("SENDEMAILS"), "\x08---\rann.lee@school.example\rHomework\rPlease hand in HW 1.\r");

        // ---- the scores of "Test 1" to every student, from the look-out bar ----
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().Caption(), "EMail Grades for Assignments");
            EXPECT_EQ(f.Form().ActiveControl(), &f.Control("SelectClassLB"));
            auto& assignments = f.Find<fw::TCheckListBox>("SelectClassLB");
            EXPECT_EQ(Items(assignments.Items()), (std::vector<std::string>{"Test 1", "HW 1", "Quiz"}));
            assignments.SetChecked(0, true);
            Screenshot(f.Form(), "messaging-grades");
            f.Click("OkButton");
        });
        editor.LBar->SetActiveFolder(0);
        editor.LBar->OnItemClick(editor.LBar, fw::mbLeft, {}, 3);  // "E-Mail Grades"
        Advance(0);
        EXPECT_TRUE(editor.Visible());
        r = Server.LastRequest();
        const std::string grades = r.Field("SENDEMAILS");
        EXPECT_EQ(grades.rfind("\x08---\rann.lee@school.example\rGraded Assignment\rYour grade for the assignment is "
                               "enclosed.\r\rAdditionally, you can use the following URL to access your account: \r",
                               0),
                  0u)
            << grades;
        EXPECT_NE(grades.find("S41I1ann  \r\rTest 1\rScore: 45("), std::string::npos) << grades;
        EXPECT_NE(grades.find("\x08---\rbo.chan@school.example\r"), std::string::npos) << grades;
        EXPECT_NE(grades.find("\rTest 1\rScore: 40("), std::string::npos) << grades;

        // ---- leaving the gradebook offers the notice; the teacher sends it ----
        std::string notice;
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().Caption(), "EMail Parents About Student's Attendance");
            EXPECT_EQ(f.Form().ActiveControl(), &f.Control("Subject"));
            EXPECT_TRUE(f.Find<fw::TCheckListBox>("PeopleSelect").Checked(1));
            EXPECT_FALSE(f.Find<fw::TCheckListBox>("SelectClassLB").Visible());
            Screenshot(f.Form(), "messaging-attendance");
            f.Click("OkButton");
        });
        Dialogs.Answer(fw::IDYES);  // "Send waiting messages to parents ...?"
        d.Click("OkButton");        // "Save Changes and Return to Main Menu"
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        r = Server.LastRequest();
        EXPECT_EQ(r.Mode, "SENDEMAILS");
        EXPECT_EQ(r.Field("SENDEMAILS"), "\x08---\rmum.lee@home.example\rStudent Attendance\rTo guardian of Ann Lee:\r\r"
                                         "I just wanted to let you know that your daughter was Absent on " +
                                             StoredDate(0) + ".\r\r\r");
        EXPECT_FALSE(r.HasField("SAVEPWU"));
        EXPECT_EQ(IniValues(classFile, {"ClassH/AAEMPN", "STUD1/NF4"}), "0,mum.lee@home.example");
        CloseMainWindow();
    });
}

// "Send Email" to the students of a class: the teacher types the start of the message, clicks
// the "Name" field, and types on; every e-mail carries the whole sentence with the student's
// name in it.
TEST_F(MessagingRoad, TextTypedAfterAFieldGoesOutWithIt) {
    Seed("gradebook");
    PlaceClass(Folder.File("GBOOKS/ALGEBRA.CSF"));
    RegisteredForMessages();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        std::vector<std::string> recipients;
        const std::string sent = SendToTheClassStudents("Field trip", [&](testsupport::FormDriver& f) {
            f.TypeKeys("Hello ");
            ASSERT_EQ(f.Find<fw::TListBox>("FieldsLB").Items()[0], "Name");
            ClickField(f, "Name");
            f.TypeKeys(", the field trip is on Friday.");
            EXPECT_EQ(f.TextOf("MsgMemo"), "Hello <STUDF:Name>, the field trip is on Friday.");
            Screenshot(f.Form(), "messaging-field-then-text");
        }, recipients);
        EXPECT_EQ(recipients, (std::vector<std::string>{"Ann Lee", "Bo Chan"}));
        EXPECT_EQ(sent,
                  "\x08---\rann.lee@school.example\rField trip\rHello Ann Lee, the field trip is on Friday.\r"
                  "\x08---\rbo.chan@school.example\rField trip\rHello Bo Chan, the field trip is on Friday.\r");
        CloseMainWindow();
    });
}

// "Send Email": the teacher clicks the "Name" field, types on, and clicks "Name" again, the
// line still chosen in the list: the second click puts the field in at the caret as the first
// did, and the keys typed after it go on into the message. Every e-mail carries both names.
TEST_F(MessagingRoad, AFieldClickedAgainGoesInAgainAndTheTypingGoesOn) {
    Seed("gradebook");
    PlaceClass(Folder.File("GBOOKS/ALGEBRA.CSF"));
    RegisteredForMessages();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        std::vector<std::string> recipients;
        const std::string sent = SendToTheClassStudents("Name tags", [&](testsupport::FormDriver& f) {
            f.TypeKeys("Hello ");
            ClickField(f, "Name");
            f.TypeKeys(", your tag reads ");
            ASSERT_EQ(f.Find<fw::TListBox>("FieldsLB").ItemIndex(), 0);
            ClickField(f, "Name");
            EXPECT_EQ(f.TextOf("MsgMemo"), "Hello <STUDF:Name>, your tag reads <STUDF:Name>");
            f.TypeKeys(". Yours, Mr Doe");
            EXPECT_EQ(f.TextOf("MsgMemo"), "Hello <STUDF:Name>, your tag reads <STUDF:Name>. Yours, Mr Doe");
            // Once more at once, the list's line chosen: in it goes again.
            f.PressKey(fw::VK_RETURN);
            ClickField(f, "Name");
            f.TypeKeys("Y");
            EXPECT_EQ(f.TextOf("MsgMemo"),
                      "Hello <STUDF:Name>, your tag reads <STUDF:Name>. Yours, Mr Doe\r\n<STUDF:Name>Y");
            f.PressKey(fw::VK_BACK);
            Screenshot(f.Form(), "messaging-field-clicked-again");
        }, recipients);
        EXPECT_EQ(sent,
                  "\x08---\rann.lee@school.example\rName tags\rHello Ann Lee, your tag reads Ann Lee. Yours, Mr Doe\rAnn Lee\r"
                  "\x08---\rbo.chan@school.example\rName tags\rHello Bo Chan, your tag reads Bo Chan. Yours, Mr Doe\rBo Chan\r");
        CloseMainWindow();
    });
}

// A student whose name was pasted with a line break ("Ben", CR LF, "Baker Jr", kept so in the
// class file): "Send Email" to the class gives him his subject on one line, with the message
// and the password records in their places, and a report posted for the class names him on
// the one line of his page record, his passwords and the title on the lines after it.
TEST_F(MessagingRoad, ANamePastedWithALineBreakGoesOutOnOneLine) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    PlaceClass(classFile);
    testsupport::WriteFile(classFile,
                           Replaced(testsupport::ReadFile(classFile), "NF1=Ann Lee\r\n", "NF1=Ben~!~@!a1~Baker Jr\r\n"));
    RegisteredForMessages();
    Setting("LCLL", classFile);  // the class the reports window shows first
    Server.SetModeReply("POSTHTML", testsupport::ReplyStatus("SUCCESS"));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);

        // ---- "Send Email" to the students of the class ----
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        int x = 0, y = 0;
        ASSERT_TRUE(PointOnItem(bar, 0, x, y));  // "Send Email"
        Modals.Then([&](testsupport::FormDriver& f) {
            f.Find<fw::TCheckListBox>("SelectClassLB").SetChecked(0, true);
            EXPECT_TRUE(f.Find<fw::TCheckListBox>("PeopleSelect").Checked(0));  // "Students"
            f.Click("Subject");
            f.TypeKeys("Hello <STUDF:Name>");
            f.Click("MsgMemo");
            f.TypeKeys("See you on Friday.");
            Screenshot(f.Form(), "messaging-pasted-name");
            Modals.Then([&](testsupport::FormDriver& c) {
                Screenshot(c.Form(), "messaging-pasted-name-confirm");
                c.Click("BitBtn1");
            });
            f.Click("OkButton");
        });
        size_t before = Server.RequestCount();
        main.ClickAt(bar, x, y);
        Advance(0);
        ASSERT_EQ(Server.RequestCount(), before + 1);
        testsupport::RecordedRequest r = Server.LastRequest();
        EXPECT_EQ(r.Mode, "SENDEMAILS");
        EXPECT_EQ(r.Field("SENDEMAILS"),
                  "\x08---\rann.lee@school.example\rHello Ben Baker Jr\rSee you on Friday.\r"
                  "\x08---\rbo.chan@school.example\rHello Bo Chan\rSee you on Friday.\r");
        EXPECT_EQ(r.Field("SAVEPWU"), "---\rS41\rBen Baker Jr\rS41I1ann\r41I1\r\r---\rP41\rBen Baker Jr\rP41I1lee\r41I1\r"
                                      "---\rS41\rBo Chan\rS41I2bo\r41I2\r\r---\rP41\rBo Chan\rP41I2chan\r41I2\r");
        // The class keeps the name as it was pasted.
        EXPECT_EQ(IniValues(classFile, {"STUD1/NF1"}), "Ben~!~@!a1~Baker Jr");

        // ---- a new report posted for the class ----
        ClickTab(main, shell::kPageReports);
        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TReportsForm");
            before = Server.RequestCount();
            TickClasses({0});
            d.Click("PostReportButton");
            Advance(0);
            Screenshot(d.Form(), "report-posted-pasted-name");
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        ASSERT_EQ(Server.RequestCount(), before + 1);
        r = Server.LastRequest();
        EXPECT_EQ(r.Mode, "POSTHTML");
        const auto records = reportstest::SplitPostedReport(reportstest::RestoreServerMarks(r.Field("POSTREPORT")));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].Lines, (std::vector<std::string>{"Ben Baker Jr", "S41I1ann", "P41I1lee", "REPORTNONAME"}));
        EXPECT_EQ(records[1].Lines, (std::vector<std::string>{"Bo Chan", "S41I2bo", "P41I2chan", "REPORTNONAME"}));
        EXPECT_EQ(records[0].Page.rfind("<html>", 0), 0u);
        CloseMainWindow();
    });
}
}  // namespace messaging_road_test
