// The commands that change one class file behind the gradebook (an enrollee accepted, the
// gradebook's close writing its queue of parent notices, a driver import, the passwords
// e-mailed to new students, a shared class received), run on the class whose third of four
// students holds a NUL: the file then holds all four students with their values (the spoiled
// value aside) and the command's change, the damaged original is kept byte for byte as
// "<file>.DAMAGED", and the teacher is told. A read-only class file is left byte for byte with
// its mode, and said so.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_class.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "gradebook/attendance_queue.h"
#include "gradebook/enrolment_file.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"
#include "reports/reports_ports.h"
#include "reports/send_email_form.h"
#include "shell/file_sharing.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace damaged_class_commands_test {

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// A fresh program folder as the program's start leaves it, with "History" registered.
struct Home {
    testsupport::TempProgramFolder folder;
    std::string history = folder.File("GBOOKS/HISTORY.CSF");
    Home() {
        data::GlobalScales = data::ScaleSetType{};
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::LoadGlobalSettings();
        data::AddIndexEntry(data::GbooksIndex, history, "History", "");
    }
    ~Home() {
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::GlobalScales = data::ScaleSetType{};
        data::CurrentDriverFile = data::kUnnamedDriver;
        data::SetSelectReportDialog(nullptr);
        reports::ReportsPorts().PostEmailMessages = nullptr;
        reports::Confirm = nullptr;
    }
};

// The shared chooser, answering each list with its first line.
struct FirstLineChooser : data::ISelectReportDialog {
    FirstLineChooser() { data::SetSelectReportDialog(this); }
    ~FirstLineChooser() override { data::SetSelectReportDialog(nullptr); }
    int ShowModal(const std::string&, const std::vector<std::string>&, bool, int& line) override {
        line = 0;
        return fw::mrOk;
    }
};

reports::FieldR Item(const std::string& name, const std::string& tag = "") {
    reports::FieldR f;
    f.FN = name;
    f.KEY = tag;
    return f;
}

// One command over the class file at path; true when it reports that it went through. The
// dialogs answer OK by themselves; a command queues its own other answers.
struct Command {
    std::string Name;
    // The students the class holds after the command.
    int Students;
    std::function<bool(Home& home, testsupport::ScriptedDialogs& dialogs, const std::string& path)> Run;
    // The command's own change, read back from the file.
    std::function<void(const std::string& path)> Changed;
};

std::string Value(const std::string& path, const std::string& section, const std::string& key) {
    data::TMemIniFile store("");
    store.LoadFromText(ReadFile(path));
    return store.ReadString(section, key, "<none>");
}

std::unique_ptr<data::gradebooktype> ReadBack(const std::string& path) {
    data::TMemIniFile store("");
    store.LoadFromText(ReadFile(path));
    auto cls = data::NewClassObject();
    data::LoadClassFile(*cls, store);
    return cls;
}

bool AcceptEnrollee(Home&, testsupport::ScriptedDialogs&, const std::string& path) {
    return gradebook::AppendEnrolleeToClassFile(path, {"Ed Fox", "ed@school.example", "fox@home.example"});
}

bool CloseWithNoticeQueue(Home&, testsupport::ScriptedDialogs&, const std::string& path) {
    auto cls = data::NewClassObject();
    cls->AAEMPN = 1;
    cls->PendingNoticeNames = {"Absent"};
    cls->PendingNoticeDates = {"09-02-2026"};
    cls->PendingNoticeParentEmails = {"lee@home.example"};
    return gradebook::WriteNoticeQueue(*cls, path);
}

// The teacher imports "Ed Fox" into History through a registered import driver.
bool ImportThroughDriver(Home& home, testsupport::ScriptedDialogs& dialogs, const std::string& path) {
    const std::string driver = home.folder.File("DRIVERS/NAMES.IO");
    fw::ForceDirectories(home.folder.File("DRIVERS"));
    auto store = data::TMemIniFile2::Create(driver);
    reports::TDriverFile d;
    d.DN = "Names";
    d.FTYPE = "IMPORT";
    d.Fields = {reports::DefaultDriverItem(), Item("Misc:Loop"), Item("Student Fields:Name", "<STUDF:Name>"),
                Item("Misc:Next Student"), Item("Misc:End Loop")};
    reports::WriteDriverFile(*store, d);
    data::TMemIniFile2::SaveAndFree(store);
    data::AddIndexEntry(data::DriversIndex, driver, "Names", "IMPORT");
    const std::string names = home.folder.File("names.txt");
    WriteFile(names, "Ed Fox\r\n");
    FirstLineChooser chooser;
    reports::TDriverSetup form(nullptr);
    dialogs.Answer(fw::IDNO);  // not a new class: History
    std::string classFile;
    if (!form.ChooseDriverAndClass(false, classFile)) return false;
    EXPECT_EQ(classFile, path);
    if (!form.RunDriver(reports::TDriverDirection::Import, names)) return false;
    return form.SaveImportedClass(classFile);
}

// The messaging form sends the students of History their new passwords, and the teacher agrees
// to the list of recipients. A form that finds no one to send to stays open: the teacher cancels.
bool MailNewPasswords(Home&, testsupport::ScriptedDialogs&, const std::string& path) {
    int posts = 0;
    reports::ReportsPorts().PostEmailMessages = [&posts](const std::string&, const std::string&, bool& posted) {
        ++posts;
        posted = true;
        return true;
    };
    reports::TSendEmailForm form(nullptr);
    reports::TConfirm confirm(nullptr);
    reports::Confirm = &confirm;
    testsupport::ModalScript modals;
    // The list of recipients comes up when the class has an address to send to (a damaged
    // class may have lost them all) and can keep the passwords.
    const auto cls = ReadBack(path);
    const int email = data::StudentFieldIndex(*cls, "Student Email Address");
    bool addressed = false;
    for (int n = 1; n <= data::StudentCount(*cls) && email >= 1; ++n)
        addressed = addressed || !data::GetStudentField(*cls, email, n).empty();
    const bool sends = addressed && !fw::FileIsReadOnly(path);
    modals.Then([&](testsupport::FormDriver& f) {
        if (sends) modals.Then([](testsupport::FormDriver& yes) { yes.Click("BitBtn1"); });
        f.Click("OkButton");
        if (form.ModalResult() == fw::mrNone) f.Click("CancelButton");
    });
    const bool sent = form.ShowPasswordBroadcastForClasses({"History"}, true) == fw::mrOk;
    reports::Confirm = nullptr;
    // Nothing goes out for a class that could not keep the passwords.
    EXPECT_EQ(posts, sends ? 1 : 0);
    return sent;
}

bool ReceiveSharedClass(Home&, testsupport::ScriptedDialogs&, const std::string& path) {
    return shell::PrepareReceivedClass(path);
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"AcceptingAnEnrollee", 5, AcceptEnrollee,
         [](const std::string& path) {
             // The new student follows the four.
             EXPECT_EQ(Value(path, "ClassHeaderFields", "NUMST"), "5");
             EXPECT_EQ(Value(path, "STUD5", "NF1"), "Ed Fox");
             EXPECT_EQ(Value(path, "STUD5", "NF2"), "ed@school.example");
         }},
        {"TheGradebooksCloseWritingItsNoticeQueue", 4, CloseWithNoticeQueue,
         [](const std::string& path) {
             EXPECT_EQ(Value(path, "ClassH", "AAEMPN"), "1");
             EXPECT_EQ(Value(path, "ClassH", "AAEMPSD1"), "09-02-2026");
         }},
        {"ADriverImport", 5, ImportThroughDriver,
         [](const std::string& path) { EXPECT_EQ(data::GetStudentField(*ReadBack(path), 1, 5), "Ed Fox"); }},
        {"MailingNewStudentsTheirPasswords", 4, MailNewPasswords,
         [](const std::string& path) {
             auto cls = ReadBack(path);
             for (int n = 1; n <= 4; ++n) {
                 EXPECT_EQ(data::StudentAt(*cls, n)->StudentPasswordState, 2) << n;
                 EXPECT_FALSE(data::StudentAt(*cls, n)->StudentPassword.empty()) << n;
             }
         }},
        {"ReceivingASharedClass", 4, ReceiveSharedClass,
         [](const std::string& path) { EXPECT_EQ(Value(path, "ClassH", "IDNOC"), "57"); }},
    };
    return commands;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(DamagedClassCommands, ADamagedClassIsKeptBesideItAndWrittenAsReadWithTheChange) {
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.Name);
        Home home;
        const std::string damaged = datatest::WithNulInThirdStudent(datatest::FourStudentClass());
        WriteFile(home.history, damaged);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_TRUE(command.Run(home, dialogs, home.history));
        datatest::ExpectFourStudents(home.history, command.Students);
        command.Changed(home.history);
        ASSERT_TRUE(fw::FileExists(home.history + ".DAMAGED"));
        EXPECT_TRUE(ReadFile(home.history + ".DAMAGED") == damaged) << "the original was not kept byte for byte";
        EXPECT_FALSE(fw::FileExists(home.history + ".DAMAGED2"));
        EXPECT_TRUE(datatest::ToldDamagedAndKept(dialogs, home.history));
    }
}

// Every way a class file gets damaged, through every command: the teacher is told; the class is
// either left byte for byte as it was, or written with its original kept byte for byte beside
// it, every value the damaged file still held readably, and no score it lost written as 0.
TEST(DamagedClassCommands, EveryDamageFormIsToldAndLosesNothingReadable) {
    std::vector<std::string> markers;
    for (const datatest::FixtureStudent& s : datatest::FourStudents())
        for (const std::string& v : {s.Name, s.Email, s.Note}) markers.push_back("=" + v);
    for (const Command& command : Commands()) {
        for (const testsupport::DamageForm& damage : testsupport::AllDamageForms("NUMST=4")) {
            SCOPED_TRACE(command.Name + " / " + damage.Name);
            Home home;
            const std::string damaged = damage.Apply(datatest::FourStudentClass());
            ASSERT_NE(damaged, datatest::FourStudentClass());
            WriteFile(home.history, damaged);
            testsupport::ScriptedDialogs dialogs;
            dialogs.SetAutoOk(true);
            const bool done = command.Run(home, dialogs, home.history);
            bool told = false;
            for (const auto& r : dialogs.Records()) told = told || r.Text.find(" is damaged: ") != std::string::npos;
            EXPECT_TRUE(told) << "the teacher was not told";
            const std::string after = ReadFile(home.history);
            if (after == damaged) {
                EXPECT_FALSE(done) << "a command that changed nothing reported success";
                continue;
            }
            EXPECT_TRUE(done);
            ASSERT_TRUE(fw::FileExists(home.history + ".DAMAGED")) << "the original was not kept";
            EXPECT_TRUE(ReadFile(home.history + ".DAMAGED") == damaged) << "the original was not kept byte for byte";
            for (const std::string& m : testsupport::ReadableMarkers(damaged, markers))
                EXPECT_NE(after.find(m), std::string::npos) << "lost: " << m;
            data::TMemIniFile store("");
            store.LoadFromText(after);
            const data::TDocumentCheck check = data::CheckDocument(data::TDocumentKind::dkClass, store);
            EXPECT_FALSE(check.Damaged()) << "written damaged: " << check.Why;
            for (int64_t n : data::SectionNumbers(store, "STUD", 1))
                for (const char* key : {"ES1", "ES2"}) {
                    const std::string v = store.ReadString("STUD" + std::to_string(n), key, "");
                    EXPECT_TRUE(v != "0" && v != "0.0") << "STUD" << n << " " << key << " came back as " << v;
                }
        }
    }
}

TEST(DamagedClassCommands, ASoundClassIsChangedWithoutACopy) {
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.Name);
        Home home;
        WriteFile(home.history, datatest::FourStudentClass());
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_TRUE(command.Run(home, dialogs, home.history));
        command.Changed(home.history);
        EXPECT_FALSE(fw::FileExists(home.history + ".DAMAGED"));
        for (const auto& r : dialogs.Records()) EXPECT_EQ(r.Text.find("damaged"), std::string::npos) << r.Text;
    }
}

TEST(DamagedClassCommands, AReadOnlyClassIsLeftAsItIsAndSaidSo) {
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.Name);
        Home home;
        // Damaged too: a read-only file is refused before any copy is made of it.
        const std::string damaged = datatest::WithNulInThirdStudent(datatest::FourStudentClass());
        WriteFile(home.history, damaged);
        ASSERT_EQ(::chmod(home.history.c_str(), 0444), 0);
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        EXPECT_FALSE(command.Run(home, dialogs, home.history));
        EXPECT_TRUE(ReadFile(home.history) == damaged);
        EXPECT_EQ(ModeOf(home.history), mode_t(0444));
        EXPECT_FALSE(fw::FileExists(home.history + ".DAMAGED"));
        EXPECT_TRUE(datatest::ToldReadOnly(dialogs, home.history));
        ::chmod(home.history.c_str(), 0644);
    }
}

}  // namespace damaged_class_commands_test
