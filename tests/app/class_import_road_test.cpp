// Students and data from outside the open class, end to end. Import: the teacher opens
// Algebra, presses "Import Data from Classes" on the grade sheet, ticks Geometry with its
// student records and categories, answers the duplicate-student question, and saves; the
// class file holds the new students and category. Enrolment: the stand-in's start-up reply
// says students enrolled, the teacher agrees to fetch them, the stand-in serves two students
// who enrolled on-line in Algebra, the teacher ticks both, and the class file holds them; the
// messaging form comes up with Algebra ticked for their passwords. "Check for new students
// who enrolled" then finds no one left.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/server_road.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/enroll_form.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/lessons_window.h"
#include "reports/send_email_form.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace class_import_road_test {

using shell::TheMainForm;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size())) text.replace(p, from.size(), to);
    return text;
}

class ClassImportRoad : public approad::ServerRoad {
protected:
    // Algebra as in the fixture; Geometry with Cy Dee in place of Ann Lee and a "Labs"
    // category in place of "Homework".
    void PlaceClasses() {
        Seed("two_classes");
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                               testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
        std::string geometry = testsupport::ReadFile(testsupport::FixturePath("gradebook/geometry.csf"));
        geometry = Replaced(geometry, "Ann Lee", "Cy Dee");
        geometry = Replaced(geometry, "CNN2=Homework", "CNN2=Labs");
        testsupport::WriteFile(Folder.File("GBOOKS/GEOMETRY.CSF"), geometry);
    }
    std::string AlgebraFile() { return Folder.File("GBOOKS/ALGEBRA.CSF"); }
};

}  // namespace

TEST_F(ClassImportRoad, StudentsAndCategoriesFromAnotherClass) {
    PlaceClasses();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        // The class's lesson planner pops up beside the gradebook; the teacher closes it.
        CloseClassPlanner(editor);
        testsupport::FormDriver d = Drive(editor);
        ASSERT_EQ(data::StudentCount(*editor.Class()), 2);

        Dialogs.SetAutoOk(true);
        Dialogs.ClearRecords();
        std::string asked;
        Modals.Then([&](testsupport::FormDriver& import) {
            EXPECT_EQ(import.Form().Caption(), "Import Data from other Classes!");
            auto& classes = import.Find<fw::TCheckListBox>("CopyFromClasses");
            EXPECT_EQ(Items(classes.Items()), (std::vector<std::string>{"Algebra", "Geometry"}));
            classes.SetChecked(1, true);
            auto& what = import.Find<fw::TCheckListBox>("CopyWhat");
            what.SetChecked(0, true);  // "Student Records"
            what.SetChecked(1, true);  // "Category Information"
            Screenshot(import.Form(), "gradebook-import-classes");
            import.Click("BitBtn2");
        });
        // Bo Chan is in both classes: the teacher adds him as a new student.
        Modals.Then([&](testsupport::FormDriver& dupe) {
            EXPECT_EQ(dupe.Form().Caption(), "Add Student?");
            asked = dupe.Find<fw::TLabel>("StudName").Caption();
            Screenshot(dupe.Form(), "gradebook-import-duplicate");
            dupe.Click("Button3");
        });
        d.Click("CopyAmong");
        Advance(0);
        EXPECT_EQ(asked, "Bo Chan");
        const std::vector<std::string> messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), "2 STUDENTS added."), messages.end());
        EXPECT_NE(std::find(messages.begin(), messages.end(), "1 CATEGORIES added."), messages.end());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "Import Complete.");
        EXPECT_EQ(data::StudentCount(*editor.Class()), 4);
        Screenshot(editor, "gradebook-after-import");

        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        EXPECT_EQ(IniValues(AlgebraFile(), {"ClassHeaderFields/NUMST", "STUD3/NF1", "STUD4/NF1", "ClassH/CN",
                                            "ClassH/CNN3", "ClassH/CNW3"}),
                  "4,Cy Dee,Bo Chan,3,Labs,40");
        CloseMainWindow();
    });
}

TEST_F(ClassImportRoad, EnrolleesFetchedFromTheServerJoinTheirClass) {
    PlaceClasses();
    Registered();
    Setting("LNRF", "20261201080000");
    const std::vector<std::string> records = {
        "-------------", "41", "Cy Dee", "cy@home.example", "Cy Dee", "cy@home.example", "2001", "dee@home.example",
        "-------------", "41", "Di Eve", "di@home.example", "Di Eve", "di@home.example", "2002", "eve@home.example"};
    Server.SetModeReply("GETENR", testsupport::ReplyData(records) + testsupport::ReplyData({"20261213235900"}));
    // The start-up reply carries the server's command that new students enrolled.
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("ENR", "2"));
    Run([&] {
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDYES);
        std::vector<std::string> ticked;
        Modals.Then([&](testsupport::FormDriver& enroll) {
            EXPECT_EQ(enroll.Form().Caption(), "Select Students to Enroll");
            auto& list = enroll.Find<fw::TCheckListBox>("EnrollLB");
            EXPECT_EQ(Items(list.Items()),
                      (std::vector<std::string>{"Cy Dee (cy@home.example)", "Di Eve (di@home.example)"}));
            EXPECT_EQ(gradebook::Enroll->CellText(2, 1), "Algebra");
            EXPECT_EQ(gradebook::Enroll->CellText(1, 4), "ID Number");
            EXPECT_EQ(gradebook::Enroll->CellText(2, 4), "2001");
            list.SetChecked(0, true);
            list.SetChecked(1, true);
            Screenshot(enroll.Form(), "gradebook-enroll");
            enroll.Click("Button1");
        });
        Modals.Then([&](testsupport::FormDriver& mail) {
            EXPECT_EQ(mail.Form().Caption(), "Broadcast (new) Passwords");
            auto& classes = mail.Find<fw::TCheckListBox>("SelectClassLB");
            for (int i = 0; i < classes.Items().Count(); ++i)
                if (classes.Checked(i)) ticked.push_back(classes.Items()[i]);
            Screenshot(mail.Form(), "gradebook-enroll-passwords");
            mail.Click("CancelButton");
        });
        FinishStartup();
        EXPECT_EQ(Dialogs.Pending(), 0u);
        EXPECT_EQ(Dialogs.Records().at(0).Text,
                  "New students have enrolled on-line in your classes.  Would you like to retrieve the new student "
                  "information?");

        const auto requests = RequestsOf("GETENR");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Field("DTIME"), "20261201080000");
        EXPECT_EQ(requests[0].Field("WWWNAME"), "JOHN DOE");
        EXPECT_EQ(ticked, std::vector<std::string>{"Algebra"});
        const std::vector<std::string> messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Enrollees have been automatically added to your gradebook."),
                  messages.end());
        EXPECT_EQ(IniValues(AlgebraFile(), {"ClassHeaderFields/NUMST", "STUD3/NF", "STUD3/NF1", "STUD3/NF3",
                                            "STUD4/NF1", "STUD4/NF4"}),
                  "4,4,Cy Dee,2001,Di Eve,eve@home.example");
        // Both were written, so nothing is left to offer again.
        EXPECT_FALSE(fw::FileExists(data::TempEnrolmentPath()));
        EXPECT_EQ(data::GlobalSetup.LNRF, "20261213235900");

        // Asked again from the Class/Gradebook page, there is no one left to enroll.
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        Dialogs.ClearRecords();
        Server.SetModeReply("GETENR", testsupport::ReplyData({}) + testsupport::ReplyData({"20261214000100"}));
        main.Click("Button2");
        Advance(0);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Sorry, there is no one to enroll."});
        CloseMainWindow();
    });
}
// A student pasted a name with a manual line break (a vertical tab) into the on-line enrolment
// page. "Check for new students who enrolled" takes the stand-in's reply with both students,
// the teacher ticks both, and both join Algebra: the class file holds the name whole, read back
// by the class reader and by any INI reader.
TEST_F(ClassImportRoad, AnEnrolleeNameWithAManualLineBreakJoinsTheClassWithTheOther) {
    PlaceClasses();
    Registered();
    Setting("LNRF", "20261201080000");
    const std::string ann = "Ann\x0bLee";
    const std::vector<std::string> records = {
        "-------------", "41", ann,      "ann@home.example", ann,      "ann@home.example", "2003", "lee@home.example",
        "-------------", "41", "Di Eve", "di@home.example",  "Di Eve", "di@home.example",  "2002", "eve@home.example"};
    Server.SetModeReply("GETENR", testsupport::ReplyData(records) + testsupport::ReplyData({"20261213235900"}));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        Dialogs.ClearRecords();
        Modals.Then([&](testsupport::FormDriver& enroll) {
            auto& list = enroll.Find<fw::TCheckListBox>("EnrollLB");
            EXPECT_EQ(Items(list.Items()),
                      (std::vector<std::string>{ann + " (ann@home.example)", "Di Eve (di@home.example)"}));
            EXPECT_EQ(gradebook::Enroll->CellText(2, 2), ann);
            list.SetChecked(0, true);
            list.SetChecked(1, true);
            Screenshot(enroll.Form(), "enroll-name-with-line-break");
            enroll.Click("Button1");
        });
        Modals.Then([&](testsupport::FormDriver& mail) { mail.Click("CancelButton"); });
        main.Click("Button2");
        Advance(0);
        EXPECT_EQ(Messages(), (std::vector<std::string>{
                                  "Enrollees have been automatically added to your gradebook.",
                                  "For enrollees to access your site, Tallibar will now send ONLY THE NEW STUDENTS "
                                  "their passwords.  It is suggested that you change the message if you like but not "
                                  "the class settings."}));
        EXPECT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TEnroll", "TSendEmailForm"}));
        EXPECT_EQ(IniValues(AlgebraFile(), {"ClassHeaderFields/NUMST", "STUD3/NF1", "STUD3/NF3", "STUD4/NF1"}),
                  "4," + ann + ",2003,Di Eve");
        auto cls = data::NewClassObject();
        data::TMemIniFile store(AlgebraFile());
        data::TDocumentCheck check;
        data::LoadClassFile(*cls, store, &check);
        EXPECT_FALSE(check.Damaged()) << check.Why;
        ASSERT_EQ(data::StudentCount(*cls), 4);
        EXPECT_EQ(data::GetStudentField(*cls, 1, 3), ann);
        EXPECT_EQ(data::GetStudentField(*cls, 1, 4), "Di Eve");
        EXPECT_FALSE(fw::FileExists(data::TempEnrolmentPath()));
        EXPECT_EQ(data::GlobalSetup.LNRF, "20261213235900");
        CloseMainWindow();
    });
}
}  // namespace class_import_road_test
