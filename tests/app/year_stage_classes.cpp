// The year's first two stages. FirstStart: the program starts on an empty folder, the teacher
// registers through the account form it shows and leaves the proxy off. ThreeClasses: three
// classes made with New, one typed in by hand, one imported through a driver defined in the
// driver window from a CSV file Python's csv module wrote, one filled by on-line enrolment;
// each gets its categories with weights, two terms and a curved grade scale in the gradebook.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "app/year_road.h"
#include "controls/lookout_bar.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/enroll_form.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace yearroad {

namespace {

using shell::TheMainForm;

// The typed class's students, as the teacher types them.
const std::vector<std::string> kTypedNames = {"Ada Brooks", "Ben Carter", "Cleo Diaz",  "Dev Evans",
                                              "Eli Foster", "Fay Garcia", "Gus Hale",   "Ivy Jones",
                                              "Jay Kim",    "Kai Lopez",  "Lea Moreno", "Max Nolan"};


// Names for the imported and enrolled classes: first and last names walked in step.
std::vector<std::string> MadeUpNames(int count, int offset) {
    static const char* const first[] = {"Abe", "Bea", "Cal", "Dot", "Ed", "Flo", "Gil", "Hal", "Ina",
                                        "Jo",  "Kit", "Lou", "Mae", "Ned", "Ona", "Pat", "Quin"};
    static const char* const last[] = {"Adams", "Baker", "Chen",  "Duffy", "Ellis", "Ford",  "Grant",
                                       "Hayes", "Irwin", "Jonas", "Keane", "Lamb",  "Marsh", "Novak"};
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::string(first[(i + offset) % 17]) + " " + last[(i * 3 + offset) % 14]);
    return out;
}

}  // namespace

std::string TeacherYear::InFolder(const std::string& path) const {
    const std::string home = Folder.Path();
    return path.rfind(home, 0) == 0 ? path.substr(home.size()) : path;
}

void TeacherYear::CancelPasswordBroadcast() {
    Modals.Then([this](testsupport::FormDriver& mail) {
        EXPECT_EQ(mail.Form().Caption(), "Broadcast (new) Passwords");
        Screenshot(mail.Form(), "password-broadcast");
        mail.Click("CancelButton");
    });
}

// ---- stage 1 ----

void TeacherYear::FirstStart() {
    // An empty program folder: no setup file, no classes.
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 0);
    // The server takes the account and gives it its class number.
    Server.SetModeReply("REGUSER", testsupport::ReplyCommand("CLASSID", "17") + testsupport::ReplyStatus("SUCCESS"));
    Dialogs.SetAutoOk(true);
    // The start-up shows the account form to a teacher without an account.
    Modals.Then([this](testsupport::FormDriver& form) {
        EXPECT_EQ(form.Form().ClassName(), "TOnlineOptions");
        EXPECT_EQ(form.Find<fw::TLabel>("RegCaption").Caption(), "You are not yet registered on-line!");
        const struct {
            const char* Edit;
            const char* Text;
        } typed[] = {{"WWWName", "JOHN DOE"},   {"WWWPassword", "SECRET"},
                     {"WWWPassword2", "SECRET"}, {"FullName", "John Doe"},
                     {"EmailAddr", "john@school.example"}};
        for (const auto& t : typed) {
            form.Focus(t.Edit);
            form.TypeKeys(t.Text);
        }
        Screenshot(form.Form(), "account-form");
        form.Click("OkButton");
    });
    FinishStartup();
    EXPECT_EQ(Modals.FormsShown(), std::vector<std::string>{"TOnlineOptions"});
    const auto reg = RequestsOf("REGUSER");
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].Field("WWWNAME"), "JOHN DOE");
    EXPECT_EQ(reg[0].Field("FULLNAME"), "John Doe");
    EXPECT_EQ(reg[0].Field("EMAILADDR"), "john@school.example");
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "You are now registered on-line."), messages.end());
    const data::globalsetuptype& g = data::GlobalSetup;
    EXPECT_TRUE(g.WR);
    EXPECT_EQ(g.WN, "JOHN DOE");
    EXPECT_EQ(g.WP, "SECRET");
    EXPECT_EQ(g.EM, "john@school.example");
    EXPECT_EQ(g.FN, "John Doe");
    EXPECT_EQ(g.CLASSID, 17);
    // The proxy was left off.
    EXPECT_EQ(g.PROXYIP, "");
    EXPECT_EQ(g.PROXYPORT, "");
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"),
                        {"GLOBALSETUP/WR", "GLOBALSETUP/WN", "GLOBALSETUP/EM", "GLOBALSETUP/FN"}),
              "1,JOHN DOE,john@school.example,John Doe");
    // The main window is the only window showing.
    EXPECT_TRUE(TheMainForm->Visible());
    Screenshot(*TheMainForm, "first-start");
}

// ---- stage 2 ----

void TeacherYear::ThreeClasses() {
    testsupport::FormDriver main = Drive(*TheMainForm);

    // ---- the typed class ----
    ClickTab(main, shell::kPageGradebook);
    main.Click("NewGBook");
    Advance(0);
    ASSERT_TRUE(gradebook::StudentEditor->Visible());
    CloseClassPlanner(*gradebook::StudentEditor);
    {
        TClassSteps s(*gradebook::StudentEditor);
        Screenshot(s.Editor(), "typed-class-new");
        s.TypeOption("Class Name", kTypedClass);
        EXPECT_EQ(s.Class().CLASSNAME, kTypedClass);
        s.AddStudents(kTypedNames);
        s.SetCategories();
        s.SetTerms(-100, -10, 80);
        Screenshot(s.Editor(), "typed-class-categories");
        s.Save();
    }
    ClassFiles[kTypedClass] = InFolder(data::CurrentClassFile);
    Students[kTypedClass] = kTypedNames;

    ImportedClass(main);
    if (::testing::Test::HasFatalFailure()) return;
    EnrolledClass(main);
}

// ---- the imported class: a driver defined in the driver window, a CSV of Python's ----

void TeacherYear::ImportedClass(testsupport::FormDriver& main) {
    // The roster as another program writes it: Python's csv module, names with commas and
    // quotes quoted, every line ended by CR LF.
    std::vector<std::string> names = MadeUpNames(kImportedStudents, 3);
    names[4] = "O'Hara, Liam";
    names[9] = "Nia \"Red\" Quinn";
    std::string rows;
    for (size_t i = 0; i < names.size(); ++i)
        rows += names[i] + "\t" + MailAddressOf(names[i]) + "\t" + std::to_string(5001 + i) + "\n";
    const std::string roster = Folder.File("biology.csv");
    testsupport::WriteFile(Folder.File("roster.txt"), rows);
    int status = -1;
    testsupport::CommandOutput("python3 -c \"import csv,sys; w=csv.writer(open(sys.argv[2],'w',newline='',encoding='cp1252')); "
                               "[w.writerow(l.rstrip('\\n').split('\\t')) for l in open(sys.argv[1],encoding='cp1252')]\" '" +
                                   Folder.File("roster.txt") + "' '" + roster + "'",
                               &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(testsupport::ReadFile(roster).find("\"O'Hara, Liam\",oharaliam@school.example,5005\r\n"), std::string::npos);

    // The driver: a record loop of the quoted name, mail address and ID number, commas and a
    // line end.
    Modals.Then([this](testsupport::FormDriver& d) {
        EXPECT_EQ(d.Form().Caption(), "Import/Export Class Data Driver Setup");
        approad::AddDriverItem(d, 1, 2);     // Misc: Loop
        approad::AddDriverItem(d, 0, 0, 0);  // Student Fields: Name, ","
        approad::AddDriverItem(d, 0, 1, 0);  // Student Fields: Student Email Address, ","
        approad::AddDriverItem(d, 0, 2, 1);  // Student Fields: ID Number, "CR/LF"
        approad::AddDriverItem(d, 1, 4);     // Misc: Next Student
        approad::AddDriverItem(d, 1, 3);     // Misc: End Loop
        approad::NameDriver(d, "Roster CSV", 3);
        Screenshot(d.Form(), "driver-editor");
        d.Click("OkButton");
    });
    ClickImportExport(main, 2, [this](uint64_t ms) { Advance(ms); });
    ASSERT_EQ(data::IndexEntryCount(data::DriversIndex), 1);

    // The import into a new class.
    Modals.Then([](testsupport::FormDriver& f) {
        EXPECT_EQ(f.Form().Caption(), "Select File");
        f.ChooseItem("TestLB", 0);
    });
    Dialogs.Answer(fw::IDYES).AnswerText(kImportedClass).AnswerFile(roster).AnswerOk();
    ClickImportExport(main, 0, [this](uint64_t ms) { Advance(ms); });
    EXPECT_EQ(Dialogs.Last().Text, "Done Importing");
    ASSERT_GE(data::FindIndexEntryByName(data::GbooksIndex, kImportedClass), 1);
    Students[kImportedClass] = names;

    // Its categories and terms in the gradebook.
    gradebook::TStudentEditor* editor = OpenClass(main, kImportedClass);
    ASSERT_NE(editor, nullptr);
    TClassSteps s(*editor);
    EXPECT_EQ(data::StudentCount(s.Class()), kImportedStudents);
    s.SetCategories();
    s.SetTerms(-100, -10, 80);
    Screenshot(*editor, "imported-class-categories");
    ClassFiles[kImportedClass] = InFolder(data::CurrentClassFile);
    s.Save();
}

// ---- the enrolled class: made with New, filled from the server's enrolments ----

void TeacherYear::EnrolledClass(testsupport::FormDriver& main) {
    ClickTab(main, shell::kPageGradebook);
    Dialogs.Answer(fw::IDNO).Answer(fw::IDNO);
    main.Click("NewGBook");
    Advance(0);
    ASSERT_TRUE(gradebook::StudentEditor->Visible());
    CloseClassPlanner(*gradebook::StudentEditor);
    int classNumber = 0;
    {
        TClassSteps s(*gradebook::StudentEditor);
        s.TypeOption("Class Name", kEnrolledClass);
        s.SetCategories();
        s.SetTerms(-100, -10, 80);
        classNumber = s.Class().IDNOC;
        s.Save();
    }
    ClassFiles[kEnrolledClass] = InFolder(data::CurrentClassFile);

    // The stand-in serves the enrollees: name, e-mail, ID number and a parent's address.
    const std::vector<std::string> names = MadeUpNames(kEnrolledStudents, 7);
    std::vector<std::string> records;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string mail = names[i];
        std::replace(mail.begin(), mail.end(), ' ', '.');
        records.insert(records.end(), {"-------------", std::to_string(classNumber), names[i], mail + "@home.example",
                                       names[i], mail + "@home.example", std::to_string(7001 + i),
                                       "parent." + mail + "@home.example"});
    }
    Server.SetModeReply("GETENR", testsupport::ReplyData(records) + testsupport::ReplyData({"20261213235900"}));
    Modals.Then([this](testsupport::FormDriver& enroll) {
        EXPECT_EQ(enroll.Form().Caption(), "Select Students to Enroll");
        auto& list = enroll.Find<fw::TCheckListBox>("EnrollLB");
        EXPECT_EQ(list.Count(), kEnrolledStudents);
        for (int i = 0; i < list.Count(); ++i) list.SetChecked(i, true);
        Screenshot(enroll.Form(), "enroll");
        enroll.Click("Button1");
    });
    Modals.Then([](testsupport::FormDriver& mail) {
        EXPECT_EQ(mail.Form().Caption(), "Broadcast (new) Passwords");
        mail.Click("CancelButton");
    });
    Dialogs.ClearRecords();
    main.Click("Button2");
    Advance(0);
    EXPECT_EQ(RequestsOf("GETENR").size(), 1u);
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Enrollees have been automatically added to your gradebook."),
              messages.end());
    Screenshot(*TheMainForm, "after-enrolment");

    // The class's empty first student, made with the class, goes now that the enrollees are in.
    gradebook::TStudentEditor* editor = OpenClass(main, kEnrolledClass);
    ASSERT_NE(editor, nullptr);
    TClassSteps s(*editor);
    ASSERT_EQ(data::StudentCount(s.Class()), kEnrolledStudents + 1);
    EXPECT_EQ(data::GetStudentField(s.Class(), 1, 1), "Student Name");
    s.Page(gradebook::kPageGradeSheet);
    grid::TgdGrid& g = *editor->AllGrid;
    ClickCell(s.Driver(), g, g.Cols(), static_cast<int>(s.Class().HeaderFieldNames.size()) + 2);
    Dialogs.Answer(fw::IDYES);
    s.Driver().Click("Button4");
    Settle();
    EXPECT_EQ(Dialogs.Last().Text, "Are you sure you want to delete Student Name?");
    ASSERT_EQ(data::StudentCount(s.Class()), kEnrolledStudents);
    EXPECT_EQ(data::GetStudentField(s.Class(), 1, 1), names[0]);
    // Enrollees with e-mail addresses but no passwords yet: the save offers the broadcast.
    CancelPasswordBroadcast();
    s.Save();
    Students[kEnrolledClass] = names;
}

// The class's line on the Class/Gradebook page chosen and opened in the gradebook; the
// planner that pops up beside it closed.
gradebook::TStudentEditor* TeacherYear::OpenClass(testsupport::FormDriver& main, const std::string& name) {
    ClickTab(main, shell::kPageGradebook);
    const std::vector<std::string> lines = Items(TheMainForm->SelectGBookLB->Items());
    const auto at = std::find(lines.begin(), lines.end(), name);
    EXPECT_NE(at, lines.end()) << name;
    if (at == lines.end()) return nullptr;
    main.ChooseItem("SelectGBookLB", static_cast<int>(at - lines.begin()));
    main.Click("BitBtn8");
    Advance(0);
    if (!gradebook::StudentEditor->Visible()) return nullptr;
    CloseClassPlanner(*gradebook::StudentEditor);
    EXPECT_EQ(gradebook::StudentEditor->Class()->CLASSNAME, name);
    return gradebook::StudentEditor;
}

}  // namespace yearroad
