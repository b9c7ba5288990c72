// On-line enrolment without the network: the stored enrolment file read as records, the
// enrolment form's list and registration grid, enrolling into class files (read back as any
// INI reader would), records taken out of the stored file once written, a class open in the
// gradebook refused, and deleting the stored list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_class.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/enroll_form.h"
#include "gradebook/enrolment_file.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/data_grid.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace enrolment_test {

using namespace gradebook;

namespace {

std::string Record(const std::string& number, const std::string& line1, const std::string& line2,
                   const std::vector<std::string>& values) {
    std::string text = "-------------\r\n" + number + "\r\n" + line1 + "\r\n" + line2 + "\r\n";
    for (const std::string& v : values) text += v + "\r\n";
    return text;
}

std::vector<std::string> Messages(const testsupport::ScriptedDialogs& dialogs) {
    std::vector<std::string> out;
    for (const auto& r : dialogs.Records())
        if (r.Kind == testsupport::DialogKind::ShowMessage) out.push_back(r.Text);
    return out;
}

// Algebra (IDNOC 41, five student fields, two students) and Geometry (42) registered.
struct EnrolSetup {
    gradebooktest::GradebookHome home;
    std::string algebra = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    std::string geometry = home.PlaceFixture("geometry.csf", "GEOMETRY.CSF", "Geometry");
    TEnroll form{nullptr};
    ~EnrolSetup() {
        GradebookPorts() = TGradebookPorts{};
        data::UiPorts() = data::TUiPorts{};
        data::CurrentClassFile = data::kUnnamedClass;
    }
    void Store(const std::string& text) { testsupport::WriteFile(data::TempEnrolmentPath(), text); }
    // The form over the stored enrollees, shown modally: the teacher ticks the items and
    // presses "Enroll Selected Students".
    void EnrollTicked(const std::vector<int>& items) {
        testsupport::ModalScript modals;
        modals.Then([&](testsupport::FormDriver& d) {
            auto& list = d.Find<fw::TCheckListBox>("EnrollLB");
            for (int i : items) list.SetChecked(i, true);
            d.Click("Button1");
        });
        ASSERT_TRUE(form.LoadEnrollees());
        form.ShowModal();
    }
    std::string Value(const std::string& file, const std::string& section, const std::string& key) {
        data::TMemIniFile store(file);
        return store.ReadString(section, key, "<none>");
    }
};

}  // namespace

TEST(EnrolmentFile, RecordsAreReadAsStored) {
    const struct {
        const char* name;
        std::string bytes;
        size_t preamble, records;
        std::vector<std::string> lastValues;
    } rows[] = {
        {"empty", "", 0, 0, {}},
        {"no separator", "41\r\nAnn\r\n", 2, 0, {}},
        {"two records", "junk\r\n" + Record("41", "Ann", "a@x", {"Ann", "", "7"}) + Record("42", "Bo", "b@x", {"Bo"}), 1, 2,
         {"Bo"}},
        {"cut short", "-------------\r\n41\r\nAnn", 0, 1, {}},
        {"line feeds only", "-------------\n41\nAnn\nann@x\nv1\nv2", 0, 1, {"v1", "v2"}},
        {"separator twice", "-------------\r\n-------------\r\n41\r\nA\r\nB\r\nC\r\n", 0, 2, {"C"}},
    };
    for (const auto& r : rows) {
        const TEnrolmentFile f = ParseEnrolmentFile(r.bytes);
        EXPECT_EQ(f.Preamble.size(), r.preamble) << r.name;
        ASSERT_EQ(f.Records.size(), r.records) << r.name;
        if (!f.Records.empty()) {
            EXPECT_EQ(f.Records.back().Values, r.lastValues) << r.name;
        }
        // What is written reads back the same.
        const TEnrolmentFile again = ParseEnrolmentFile(EnrolmentFileText(f));
        EXPECT_EQ(again.Preamble, f.Preamble) << r.name;
        EXPECT_EQ(again.Records, f.Records) << r.name;
    }
    const TEnrollee e = ParseEnrolmentFile(Record("41", "Ann Lee", "ann@school", {"x"})).Records.at(0);
    EXPECT_EQ(e.ClassNumber, "41");
    EXPECT_EQ(e.ListText(), "Ann Lee (ann@school)");
}

// A class whose student count is damaged: the enrollee follows every student present (none
// is written over), the class is written as read with the enrollee, its original kept beside
// it, and the teacher told.
TEST(EnrolmentFile, TheEnrolleeFollowsEveryStudentPresent) {
    gradebooktest::GradebookHome home;
    const std::string path = home.Gbooks("HISTORY.CSF");
    for (const char* numst : {"NUMST=2\n", "NUMST=9\n", ""}) {
        SCOPED_TRACE(numst);
        fw::DeleteFile(path + ".DAMAGED");
        std::string text = datatest::FourStudentClass();
        text.replace(text.find("NUMST=4\n"), 8, numst);
        testsupport::WriteFile(path, text);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        ASSERT_TRUE(AppendEnrolleeToClassFile(path, {"Ed Fox", "ed@school.example"}));
        EXPECT_TRUE(testsupport::ReadFile(path + ".DAMAGED") == text);
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.Last().Text.find("The class file " + path + " is damaged: "), 0u);
        auto cls = data::NewClassObject();
        data::TMemIniFile store(path);
        data::TDocumentCheck check;
        data::LoadClassFile(*cls, store, &check);
        EXPECT_FALSE(check.Damaged()) << check.Why;
        ASSERT_EQ(data::StudentCount(*cls), 5);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(data::GetStudentField(*cls, 1, n), datatest::FourStudents()[size_t(n - 1)].Name);
        EXPECT_EQ(data::GetStudentField(*cls, 1, 5), "Ed Fox");
        EXPECT_EQ(data::StudentAt(*cls, 3)->RawScores.at(0), "12");
    }
}

// An enrollee's values go into the class file as every class value does, line breaks written
// on their one line: each reads back whole and the students around it stay as they were.
TEST(EnrolmentFile, AnEnrolleesValuesWithLineBreaksReadBackWhole) {
    gradebooktest::GradebookHome home;
    const std::string path = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    const struct {
        std::string written, read;
    } values[] = {
        {"Ed Fox", "Ed Fox"},
        {"12 Elm St\r\nApt 4", "12 Elm St\r\nApt 4"},  // a two-line address
        {"first\nsecond", "first\r\nsecond"},          // a lone line feed reads as a line break
        {"", ""},
    };
    std::vector<std::string> written;
    for (const auto& v : values) written.push_back(v.written);
    ASSERT_TRUE(AppendEnrolleeToClassFile(path, written));
    auto cls = data::NewClassObject();
    data::TMemIniFile store(path);
    data::TDocumentCheck check;
    data::LoadClassFile(*cls, store, &check);
    EXPECT_FALSE(check.Damaged()) << check.Why;
    ASSERT_EQ(data::StudentCount(*cls), 3);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(data::GetStudentField(*cls, int(i) + 1, 3), values[i].read) << i;
    EXPECT_EQ(data::GetStudentField(*cls, 1, 2), "Bo Chan");
    EXPECT_EQ(data::StudentAt(*cls, 2)->RawScores.at(0), "40");
}

TEST(Enroll, NoOneToEnroll) {
    EnrolSetup t;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    EXPECT_FALSE(t.form.LoadEnrollees());  // no file
    t.Store("\r\n");
    EXPECT_FALSE(t.form.LoadEnrollees());  // an empty one
    EXPECT_EQ(Messages(dialogs), (std::vector<std::string>(2, "Sorry, there is no one to enroll.")));
}

TEST(Enroll, RegistrationGridFollowsTheClassFields) {
    EnrolSetup t;
    t.Store(Record("41", "Cy Dee", "cy@home", {"Cy Dee", "cy@home", "77", "mum@home", "", "extra 1", "extra 2"}) +
            Record("99", "Lost", "nowhere", {"Lost One"}));
    ASSERT_TRUE(t.form.LoadEnrollees());
    testsupport::FormDriver d(t.form);
    d.Show();
    EXPECT_EQ(t.form.EnrollLB->Items()[0], "Cy Dee (cy@home)");
    EXPECT_EQ(t.form.ShownEnrollee(), 0);
    // Seven values, but the class has five fields: the rows stop at them.
    EXPECT_EQ(t.form.gdGrid1->Rows(), 6);
    // Emptied and filled again, the grid has its first row current.
    EXPECT_EQ(t.form.gdGrid1->CurrentDataRow(), 1);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Class Name", "Algebra"}, {"Name", "Cy Dee"}, {"Student Email Address", "cy@home"}, {"ID Number", "77"}};
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(t.form.CellText(1, int(r) + 1), rows[r].first);
        EXPECT_EQ(t.form.CellText(2, int(r) + 1), rows[r].second);
    }
    // A class that is not registered.
    d.ChooseItem("EnrollLB", 1);
    EXPECT_EQ(t.form.ShownEnrollee(), 1);
    EXPECT_EQ(t.form.gdGrid1->Rows(), 2);
    EXPECT_EQ(t.form.CellText(1, 1), "Class Name");
    EXPECT_EQ(t.form.CellText(2, 1), "Class N/A");
    EXPECT_EQ(t.form.CellText(1, 2), "Class N/A");
    EXPECT_EQ(t.form.CellText(2, 2), "Lost One");
}

TEST(Enroll, FindClassByNumberTakesTheLastMatch) {
    EnrolSetup t;
    const std::string copy = t.home.PlaceFixture("algebra.csf", "ALGEBRA2.CSF", "Algebra copy");
    t.form.LoadClassList();
    ASSERT_EQ(t.form.Classes().size(), 3u);
    EXPECT_EQ(t.form.FindClassByNumber("41"), 2);
    EXPECT_EQ(t.form.FindClassByNumber("42"), 1);
    EXPECT_EQ(t.form.FindClassByNumber("041"), -1);
    EXPECT_EQ(t.form.Classes()[1].FieldNames.size(), 5u);
}

TEST(Enroll, TickedEnrolleesBecomeStudentsOfTheirClasses) {
    EnrolSetup t;
    const std::vector<std::string> five = {"Cy Dee", "cy@home", "77", "mum@home", "1"};
    t.Store(Record("41", "Cy Dee", "cy@home", five) + Record("42", "Di Eve", "di@home", {"Di Eve"}) +
            Record("41", "Ed Fox", "ed@home", {"Ed Fox", "ed@home"}) + Record("77", "Gone", "gone@home", {"Gone"}));
    std::vector<std::vector<std::string>> sent;
    GradebookPorts().SendEnrolledPasswords = [&](const std::vector<std::string>& classes) { sent.push_back(classes); };
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    t.EnrollTicked({0, 2, 3});

    // Two enrollees of Algebra: NUMST 2 becomes 4, with STUD3 and STUD4 holding their values.
    EXPECT_EQ(t.Value(t.algebra, "ClassHeaderFields", "NUMST"), "4");
    EXPECT_EQ(t.Value(t.algebra, "STUD3", "NF"), "5");
    for (size_t i = 0; i < five.size(); ++i) EXPECT_EQ(t.Value(t.algebra, "STUD3", "NF" + std::to_string(i + 1)), five[i]);
    EXPECT_EQ(t.Value(t.algebra, "STUD4", "NF"), "2");
    EXPECT_EQ(t.Value(t.algebra, "STUD4", "NF1"), "Ed Fox");
    EXPECT_EQ(t.Value(t.geometry, "ClassHeaderFields", "NUMST"), "2");
    // The class reader completes them.
    auto cls = data::NewClassObject();
    data::TMemIniFile store(t.algebra);
    data::LoadClassFile(*cls, store);
    ASSERT_EQ(data::StudentCount(*cls), 4);
    EXPECT_EQ(data::GetStudentField(*cls, 1, 4), "Ed Fox");

    EXPECT_EQ(Messages(dialogs),
              (std::vector<std::string>{"Could not enroll Gone; the class was not found on disk.",
                                        "Enrollees have been automatically added to your gradebook.",
                                        "For enrollees to access your site, Tallibar will now send ONLY THE NEW "
                                        "STUDENTS their passwords.  It is suggested that you change the message if "
                                        "you like but not the class settings."}));
    // The messaging form is asked once, with Algebra once.
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{"Algebra"}}));
    // Only what was written leaves the stored file.
    const TEnrolmentFile left = ReadEnrolmentFile(data::TempEnrolmentPath());
    ASSERT_EQ(left.Records.size(), 2u);
    EXPECT_EQ(left.Records[0].Line1, "Di Eve");
    EXPECT_EQ(left.Records[1].Line1, "Gone");
}

// A student who pasted a name with a manual line break (a vertical tab) into the on-line
// enrolment page: the server's reply is stored with both enrollees, both are enrolled, and the
// class reads the name back whole, as it reads any value the enrolment form writes.
TEST(Enroll, AnEnrolleeNameWithAManualLineBreakFromTheServerJoinsTheClassWhole) {
    EnrolSetup t;
    const std::string ann = "Ann\x0bLee";
    const std::vector<std::string> annValues = {ann, "ann@home", "7001"}, boValues = {"Bo Two", "bo@home", "7002"};
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    bool stored = false;
    EXPECT_EQ(data::SaveEnrolmentReply("\t" + Record("41", ann, "ann@home", annValues) +
                                           Record("41", "Bo Two", "bo@home", boValues) + "\t\t20261214000100\r\n\t",
                                       &stored),
              "20261214000100");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(t.form.LoadEnrollees());
    EXPECT_EQ(t.form.EnrollLB->Items()[0], ann + " (ann@home)");
    EXPECT_EQ(t.form.CellText(2, 2), ann);
    t.EnrollTicked({0, 1});

    EXPECT_EQ(t.Value(t.algebra, "ClassHeaderFields", "NUMST"), "4");
    EXPECT_EQ(t.Value(t.algebra, "STUD3", "NF1"), ann);
    auto cls = data::NewClassObject();
    data::TMemIniFile store(t.algebra);
    data::TDocumentCheck check;
    data::LoadClassFile(*cls, store, &check);
    EXPECT_FALSE(check.Damaged()) << check.Why;
    ASSERT_EQ(data::StudentCount(*cls), 4);
    for (size_t f = 0; f < annValues.size(); ++f) {
        EXPECT_EQ(data::GetStudentField(*cls, int(f) + 1, 3), annValues[f]) << f;
        EXPECT_EQ(data::GetStudentField(*cls, int(f) + 1, 4), boValues[f]) << f;
    }
    EXPECT_EQ(Messages(dialogs).at(0), "Enrollees have been automatically added to your gradebook.");
    EXPECT_FALSE(fw::FileExists(data::TempEnrolmentPath()));
}

TEST(Enroll, ClassOpenInTheGradebookIsNotWritten) {
    EnrolSetup t;
    t.Store(Record("41", "Cy Dee", "cy@home", {"Cy Dee"}) + Record("42", "Di Eve", "di@home", {"Di Eve"}));
    const std::string before = testsupport::ReadFile(t.algebra);
    data::CurrentClassFile = t.algebra;
    data::UiPorts().GradebookHoldsClass = [] { return true; };
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    t.EnrollTicked({0, 1});
    EXPECT_EQ(testsupport::ReadFile(t.algebra), before);
    EXPECT_EQ(t.Value(t.geometry, "ClassHeaderFields", "NUMST"), "3");
    const std::vector<std::string> messages = Messages(dialogs);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Could not enroll Cy Dee; the class Algebra is open in the gradebook.  Close the gradebook "
                           "and check for new students again.");
    // Cy Dee waits in the stored file for the next time.
    const TEnrolmentFile left = ReadEnrolmentFile(data::TempEnrolmentPath());
    ASSERT_EQ(left.Records.size(), 1u);
    EXPECT_EQ(left.Records[0].Line1, "Cy Dee");
}

TEST(Enroll, DeleteStoredList) {
    EnrolSetup t;
    t.Store(Record("41", "Cy Dee", "cy@home", {"Cy Dee"}));
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDNO).Answer(fw::IDYES).SetAutoOk(true);
    testsupport::ModalScript modals;
    bool open = false;
    modals.Then([&](testsupport::FormDriver& d) {
        d.Click("Button3");  // No: the form stays
        open = dynamic_cast<fw::TForm&>(d.Form()).ModalResult() == fw::mrNone;
        d.Click("Button3");
    });
    ASSERT_TRUE(t.form.LoadEnrollees());
    t.form.ShowModal();
    EXPECT_TRUE(open);
    EXPECT_FALSE(fw::FileExists(data::TempEnrolmentPath()));
    ASSERT_FALSE(dialogs.Records().empty());
    EXPECT_EQ(dialogs.Records()[0].Text, "Are you sure you want to delete your stored enrollee file?  This will delete "
                                         "all of the enrollees listed above.");
    EXPECT_EQ(Messages(dialogs), std::vector<std::string>{"Enrollees have been deleted."});
}
}  // namespace enrolment_test
