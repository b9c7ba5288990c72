// A class file spoiled by one NUL inside its third of four students, end to end. Opened from
// the Class/Gradebook page, the gradebook shows all four students with everything but the
// spoiled e-mail address and says the file is damaged; its save keeps the original beside it.
// Enrolling a student who enrolled on-line, through the enrolment window, keeps the damaged
// original beside the class and writes the class with all five. Posting graded results with a
// damaged class in the index leaves that class byte for byte and names it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/server_road.h"
#include "data/class_object.h"
#include "data/damaged_class.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "exams/post_exams.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/enroll_form.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace damaged_class_road_test {

using shell::TheMainForm;

namespace {

using DamagedClassRoad = approad::ServerRoad;

// The four-student class as "Algebra", with one NUL inside its third student.
std::string DamagedAlgebra() {
    std::string text = datatest::FourStudentClass();
    text.replace(text.find("CLASSNAME=History"), 17, "CLASSNAME=Algebra");
    return datatest::WithNulInThirdStudent(text);
}

bool HasMessageStartingWith(const std::vector<std::string>& messages, const std::string& start) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.rfind(start, 0) == 0; });
}

}  // namespace

TEST_F(DamagedClassRoad, TheGradebookOpensAllTheStudentsAndSaysTheFileIsDamaged) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    const std::string damaged = DamagedAlgebra();
    testsupport::WriteFile(classFile, damaged);
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        Dialogs.SetAutoOk(true);
        Dialogs.ClearRecords();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  "The class file " + classFile +
                                  " is damaged: it holds bytes that are not text.  What could be read was opened: 4 of 4 "
                                  "students.  When you save, the damaged file is first kept as " + classFile +
                                  ".DAMAGED."});
        // Opening wrote nothing.
        EXPECT_TRUE(testsupport::ReadFile(classFile) == damaged);
        EXPECT_FALSE(fw::FileExists(classFile + ".DAMAGED"));
        CloseClassPlanner(editor);

        // Every student with her values; the third lost only her e-mail address.
        const data::gradebooktype& c = *editor.Class();
        ASSERT_EQ(data::StudentCount(c), 4);
        const int email = data::StudentFieldIndex(c, "Student Email Address");
        for (int n = 1; n <= 4; ++n) {
            const datatest::FixtureStudent& want = datatest::FourStudents()[size_t(n - 1)];
            EXPECT_EQ(data::GetStudentField(c, 1, n), want.Name);
            EXPECT_EQ(data::GetStudentField(c, email, n), n == 3 ? std::string() : want.Email);
            EXPECT_EQ(data::StudentAt(c, n)->RawScores.at(0), want.Quiz);
            EXPECT_EQ(data::StudentAt(c, n)->RawScores.at(1), want.Essay);
            EXPECT_EQ(data::StudentAt(c, n)->Notes, std::vector<std::string>{want.Note});
        }
        Screenshot(editor, "damaged-class-opened");

        // Save and return: the original is kept first. The students' addresses without
        // passwords bring up the password broadcast, which the teacher cancels.
        Modals.Then([&](testsupport::FormDriver& mail) {
            EXPECT_EQ(mail.Form().Caption(), "Broadcast (new) Passwords");
            mail.Click("CancelButton");
        });
        Drive(editor).Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        EXPECT_TRUE(testsupport::ReadFile(classFile + ".DAMAGED") == damaged);
        datatest::ExpectFourStudents(classFile);
        EXPECT_EQ(IniValues(classFile, {"ClassHeaderFields/NUMST", "STUD3/NF1", "STUD3/ES2", "STUD4/NF2", "STUD4/NNOT1"}),
                  "4,Cy Dee,47,di@school.example,Captain of the debate team");
        CloseMainWindow();
    });
}

TEST_F(DamagedClassRoad, AnEnrolleeJoinsADamagedClassWhoseOriginalIsKept) {
    Seed("two_classes");
    Registered();
    fw::ForceDirectories(Folder.File("GBOOKS"));
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    const std::string damaged = DamagedAlgebra();
    testsupport::WriteFile(classFile, damaged);
    testsupport::WriteFile(Folder.File("GBOOKS/GEOMETRY.CSF"),
                           testsupport::ReadFile(testsupport::FixturePath("gradebook/geometry.csf")));
    Setting("LNRF", "20261201080000");
    const std::vector<std::string> records = {"-------------", "57", "Ed Fox", "ed@home.example",
                                              "Ed Fox",        "ed@home.example", "fox@home.example"};
    Server.SetModeReply("GETENR", testsupport::ReplyData(records) + testsupport::ReplyData({"20261213235900"}));
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("ENR", "1"));
    Run([&] {
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDYES);  // retrieve the new students? Yes
        Modals.Then([&](testsupport::FormDriver& enroll) {
            EXPECT_EQ(enroll.Form().Caption(), "Select Students to Enroll");
            auto& list = enroll.Find<fw::TCheckListBox>("EnrollLB");
            EXPECT_EQ(Items(list.Items()), std::vector<std::string>{"Ed Fox (ed@home.example)"});
            EXPECT_EQ(gradebook::Enroll->CellText(2, 1), "Algebra");
            list.SetChecked(0, true);
            Screenshot(enroll.Form(), "damaged-class-enroll");
            enroll.Click("Button1");
        });
        Modals.Then([&](testsupport::FormDriver& mail) {
            EXPECT_EQ(mail.Form().Caption(), "Broadcast (new) Passwords");
            mail.Click("CancelButton");
        });
        FinishStartup();
        EXPECT_EQ(Dialogs.Pending(), 0u);
        const std::vector<std::string> messages = Messages();
        EXPECT_TRUE(HasMessageStartingWith(
            messages, "The class file " + classFile +
                          " is damaged: it holds bytes that are not text.  What could be read was kept: 4 of 4 "
                          "students.  The damaged file was kept as " + classFile + ".DAMAGED before it was changed."));
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Enrollees have been automatically added to your gradebook."),
                  messages.end());
        EXPECT_TRUE(testsupport::ReadFile(classFile + ".DAMAGED") == damaged);
        datatest::ExpectFourStudents(classFile, 5);
        EXPECT_EQ(IniValues(classFile, {"ClassHeaderFields/NUMST", "STUD3/NF1", "STUD3/ES1", "STUD4/NF1", "STUD4/ES2",
                                        "STUD5/NF1", "STUD5/NF2"}),
                  "5,Cy Dee,12,Di Eve,41,Ed Fox,ed@home.example");
        EXPECT_FALSE(fw::FileExists(data::TempEnrolmentPath()));
        CloseMainWindow();
    });
}

TEST_F(DamagedClassRoad, PostingResultsLeavesADamagedClassAsItIsAndNamesIt) {
    Seed("online_exams");
    Registered();
    // Bio's only student, Bo, holds a NUL inside his e-mail address.
    const std::string bio = Folder.File("GBOOKS/BIO.CSF"), math = Folder.File("GBOOKS/MATH.CSF");
    std::string damaged = testsupport::ReadFile(bio);
    damaged[damaged.find("bo@school") + 2] = '\0';
    testsupport::WriteFile(bio, damaged);
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData({"-------------", "5", "Planet Quiz", "Ann Lee", "S12I1001",
                                                            "1", "Ann Lee", "31", "12-02-2026", "14:05:00",
                                                            "QNAME_QN1_1", " 2", "QNAME_QN1_2", " 1"}));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradedExams);
        main.Click("BitBtn1");  // retrieve the handed-in exams
        Advance(0);
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        Dialogs.ClearRecords();
        Modals.Then([&](testsupport::FormDriver& g) {
            ASSERT_EQ(g.Form().ClassName(), "TEditTest");
            Modals.Then([&](testsupport::FormDriver& p) {
                ASSERT_EQ(p.Form().ClassName(), "TPostExams");
                auto& dialog = static_cast<exams::TPostExams&>(p.Form());
                dialog.EmailStudents->SetChecked(false);
                Screenshot(dialog, "damaged-class-post-exams");
                Modals.Then([&](testsupport::FormDriver& r) {
                    ASSERT_EQ(r.Form().ClassName(), "TPostExamsResults");
                    r.ProcessMessages();
                    Screenshot(r.Form(), "damaged-class-post-results");
                    r.Click("OKButton");
                });
                p.Click("OKButton");
            });
            g.Click("PostGrades");
            g.Click("ImportOKButton");
        });
        main.ChooseItem("SelectGradedExamLB", 0);
        main.Click("BitBtn4");
        Advance(0);
        ASSERT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TEditTest", "TPostExams", "TPostExamsResults"}));

        // Bio is as it was, and named with why; Math took Ann's score.
        EXPECT_TRUE(testsupport::ReadFile(bio) == damaged);
        EXPECT_FALSE(fw::FileExists(bio + ".DAMAGED"));
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  "The results were not posted to these classes, which were left as they are:\r\nBio (" +
                                  bio +
                                  "): the class file is damaged: it holds bytes that are not text (what could be read: 1 "
                                  "of 1 students).\r\n\r\nOpen a damaged one to see what could be read: its first save "
                                  "keeps the damaged original beside it."});
        EXPECT_EQ(IniValues(math, {"ClassH/NE1", "STUD1/ES1"}), "Planet Quiz,4");
        CloseMainWindow();
    });
}

}  // namespace damaged_class_road_test
