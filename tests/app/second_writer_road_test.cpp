// Nothing another window or another copy of the program wrote is overwritten unseen.
// - The gradebook is not modal: with the main window shown again beside it, the commands that
//   write a class behind it (adding the test to the gradebooks from the test editor, an import
//   through a driver, the web passwords mailed from the main window) refuse the class it holds,
//   in the words enrolment uses, before anything is written or sent. The gradebook's OK then
//   saves the teacher's score, the command runs once the gradebook is closed, and the class
//   file holds both.
// - A second copy of the program started on the folder a running copy holds says so and ends
//   before it reads or writes anything there; it starts once the first copy ended, also when
//   that was killed.
// - A class changed on disk by another program between the gradebook's opening and its OK: the
//   other version is kept beside the file, the teacher is told where, and both are on disk.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "app/year_gradebook_steps.h"
#include "controls/lookout_bar.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "exams/edit_test.h"
#include "framework/core/files.h"
#include "framework/widgets/application.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "support/temp_folder.h"

extern char** environ;

namespace second_writer_road_test {

using shell::TheMainForm;
using testsupport::ReadFile;

namespace {

// Bo Chan's homework on the grade sheet of the algebra class (empty in the fixture).
constexpr int kHomeworkCol = 7, kBoRow = 10;

class SecondWriterRoad : public approad::ServerRoad {
protected:
    std::string ClassFile() const { return Folder.File("GBOOKS/ALGEBRA.CSF"); }

    // The algebra class; with addresses, its students have theirs and their web passwords and
    // their parents an address but no password yet.
    void PlaceAlgebra(bool addresses) {
        std::string text = ReadFile(testsupport::FixturePath("gradebook/algebra.csf"));
        if (addresses) {
            text = approad::Replaced(text, "NF3=1001\r\n",
                                     "NF2=ann.lee@school.example\r\nNF3=1001\r\nNF4=mum.lee@home.example\r\n"
                                     "STWP=S41I1ann\r\nSTWPB=2\r\nSQURL=41I1\r\n");
            text = approad::Replaced(text, "NF3=1002\r\n",
                                     "NF2=bo.chan@school.example\r\nNF3=1002\r\nNF4=dad.chan@home.example\r\n"
                                     "STWP=S41I2bo\r\nSTWPB=2\r\nSQURL=41I2\r\n");
        }
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(ClassFile(), text);
    }

    // The start, the account form cancelled for a teacher without an account; boxes with
    // only OK are answered.
    void Start(bool registered = false) {
        if (!registered) CancelAccountForm();
        FinishStartup();
        Dialogs.SetAutoOk(true);
    }

    // The teacher opens the class and enters Bo's homework: 9.
    gradebook::TStudentEditor* OpenAndEnterAScore(testsupport::FormDriver& main) {
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        if (!editor) return nullptr;
        CloseClassPlanner(*editor);
        testsupport::FormDriver d = Drive(*editor);
        yearroad::TypeIntoCell(d, *editor->AllGrid, kHomeworkCol, kBoRow, "9");
        EXPECT_TRUE(editor->Class()->Modified);
        return editor;
    }

    // The main window shown again while the class stays open in the gradebook.
    void MainWindowBesideTheGradebook() {
        TheMainForm->Show();
        Advance(0);
        ASSERT_TRUE(TheMainForm->Visible());
        ASSERT_TRUE(gradebook::StudentEditor->Visible());
    }

    // The gradebook's "Save Changes and Return to Main Menu".
    void SaveAndCloseTheGradebook(gradebook::TStudentEditor& editor) {
        editor.BringToFront();
        Advance(0);
        Drive(editor).Click("OkButton");
        Advance(0);
        ASSERT_FALSE(editor.Visible());
    }

    // What the teacher was told from the record n on.
    std::vector<std::string> ToldSince(size_t n) const {
        std::vector<std::string> out;
        for (size_t i = n; i < Dialogs.Count(); ++i) out.push_back(Dialogs.At(i).Text);
        return out;
    }

    // The class as its file holds it now.
    std::unique_ptr<data::gradebooktype> ClassOnDisk() const {
        auto c = data::NewClassObject();
        data::TMemIniFile store(ClassFile());
        data::LoadClassFile(*c, store);
        return c;
    }

    static std::string Refusal(const std::string& what, const std::string& again) {
        return "Could not " + what + "; the class Algebra is open in the gradebook.  Close the gradebook and " +
               again + ".";
    }
};

}  // namespace

TEST_F(SecondWriterRoad, AddingTheTestToTheGradebooksRefusesTheClassOpenInTheGradebook) {
    Seed("gradebook");
    PlaceAlgebra(false);
    // The test "Planet Quiz" on the Exams page.
    fw::ForceDirectories(Folder.File("TEST"));
    testsupport::WriteFile(Folder.File("TEST/PLANETS.TST"),
                           ReadFile(testsupport::FixturePath("app/online_exams/TEST/PLANETS.TST")));
    {
        data::TMemIniFile setup(Folder.File("TSETUP.TST"));
        setup.WriteString("TESTs", "NT", "1");
        setup.WriteString("TEST1", "FN", Folder.File("TEST/PLANETS.TST"));
        setup.WriteString("TEST1", "N", "Planet Quiz");
        setup.UpdateFile();
    }
    Run([&] {
        Start();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenAndEnterAScore(main);
        ASSERT_NE(editor, nullptr);
        MainWindowBesideTheGradebook();

        // The test opened in the test editor, added to the gradebooks with Algebra ticked.
        ClickTab(main, shell::kPageExams);
        main.ChooseItem("SelectExamLB", 0);
        main.Click("BitBtn2");
        Advance(0);
        exams::TEditTest& tests = *exams::EditTest;
        ASSERT_TRUE(tests.Visible());
        ASSERT_TRUE(editor->Visible());
        const std::string before = ReadFile(ClassFile());
        size_t told = Dialogs.Count();
        TickClasses({0});
        tests.AddthisexamtoGradebook1->Click();
        Advance(0);
        EXPECT_EQ(ToldSince(told), (std::vector<std::string>{Refusal("add the exam Planet Quiz", "add the exam to it again"),
                                                              "Done adding exam to gradebooks."}));
        EXPECT_TRUE(ReadFile(ClassFile()) == before) << "the class file was written behind the gradebook";
        Screenshot(tests, "test-editor-beside-the-gradebook");
        Screenshot(*editor, "gradebook-still-open");

        // The gradebook saves the score; now the test goes into the class.
        SaveAndCloseTheGradebook(*editor);
        EXPECT_EQ(ClassOnDisk()->Students.size(), 2u);
        told = Dialogs.Count();
        TickClasses({0});
        tests.AddthisexamtoGradebook1->Click();
        Advance(0);
        EXPECT_EQ(ToldSince(told), std::vector<std::string>{"Done adding exam to gradebooks."});
        tests.Close();
        Advance(0);
        CloseMainWindow();
    });
    // Both: the gradebook's score and the test's assignment.
    const auto c = ClassOnDisk();
    EXPECT_EQ(data::FindAssignment(*c, "Planet Quiz"), 4);
    EXPECT_EQ(IniValues(ClassFile(), {"STUD1/ES1", "STUD2/ES1", "STUD2/ES2"}), "45,40,9");
}

TEST_F(SecondWriterRoad, AnImportThroughADriverRefusesTheClassOpenInTheGradebook) {
    Seed("gradebook");
    PlaceAlgebra(false);
    const std::string names = Folder.File("names.txt");
    testsupport::WriteFile(names, "Cy Dee\r\nDi Eve\r\n");
    Run([&] {
        Start();
        testsupport::FormDriver main = Drive(*TheMainForm);
        auto advance = [this](uint64_t ms) { Advance(ms); };
        // A driver of one name a line.
        Modals.Then([](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TDriverSetup");
            approad::AddDriverItem(d, 1, 2);            // Misc: Loop
            approad::AddDriverItem(d, 0, 0, 1, false);  // Student Fields: Name, "CR/LF"
            approad::AddDriverItem(d, 1, 4);            // Misc: Next Student
            approad::AddDriverItem(d, 1, 3);            // Misc: End Loop
            approad::NameDriver(d, "Names", 3);
            d.Click("OkButton");
        });
        yearroad::ClickImportExport(main, 2, advance);
        ASSERT_EQ(data::IndexEntryCount(data::DriversIndex), 1);

        gradebook::TStudentEditor* editor = OpenAndEnterAScore(main);
        ASSERT_NE(editor, nullptr);
        MainWindowBesideTheGradebook();
        // The import into Algebra: refused once the class is chosen, before the file is asked for.
        auto chooseDriverAndClass = [this] {
            Modals.Then([](testsupport::FormDriver& f) {
                EXPECT_EQ(f.Form().Caption(), "Select File");
                f.ChooseItem("TestLB", 0);
            });
            Modals.Then([](testsupport::FormDriver& f) {
                EXPECT_EQ(f.Form().Caption(), "Select Class");
                f.ChooseItem("TestLB", 0);
            });
        };
        const std::string before = ReadFile(ClassFile());
        size_t told = Dialogs.Count();
        chooseDriverAndClass();
        Dialogs.Answer(fw::IDNO);  // not a new class
        yearroad::ClickImportExport(main, 0, advance);
        EXPECT_EQ(ToldSince(told),
                  (std::vector<std::string>{
                      "Would you like to create a new class file? (If you would like to use an exist class, answer no)",
                      Refusal("import the data", "import again")}));
        EXPECT_TRUE(ReadFile(ClassFile()) == before) << "the class file was written behind the gradebook";
        Screenshot(*TheMainForm, "main-window-beside-the-gradebook");

        SaveAndCloseTheGradebook(*editor);
        told = Dialogs.Count();
        chooseDriverAndClass();
        Dialogs.Answer(fw::IDNO).AnswerFile(names);
        yearroad::ClickImportExport(main, 0, advance);
        EXPECT_EQ(Dialogs.Last().Text, "Done Importing");
        CloseMainWindow();
    });
    // Both: the gradebook's score and the two imported students.
    EXPECT_EQ(IniValues(ClassFile(), {"ClassHeaderFields/NUMST", "STUD2/ES2", "STUD3/NF1", "STUD4/NF1"}),
              "4,9,Cy Dee,Di Eve");
}

TEST_F(SecondWriterRoad, MailingTheWebPasswordsRefusesTheClassOpenInTheGradebookBeforeAskingTheServer) {
    Seed("gradebook");
    PlaceAlgebra(true);
    Registered();
    Server.SetModeReply("SENDEMAILS", testsupport::ReplyStatus("SUCCESS"));
    Run([&] {
        Start(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenAndEnterAScore(main);
        ASSERT_NE(editor, nullptr);
        MainWindowBesideTheGradebook();

        // "Email WWW Passwords", Algebra ticked, OK: refused, the form stays for the teacher.
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        ASSERT_EQ(bar.GetFolder(0)->GetItem(1)->Caption(), "Email WWW Passwords");
        int x = 0, y = 0;
        ASSERT_TRUE(approad::PointOnItem(bar, 1, x, y));
        auto tickAlgebraAndSend = [this](bool confirm) {
            Modals.Then([this, confirm](testsupport::FormDriver& f) {
                EXPECT_EQ(f.Form().Caption(), "Broadcast (new) Passwords");
                f.Find<fw::TCheckListBox>("SelectClassLB").SetChecked(0, true);
                if (confirm) Modals.Then([](testsupport::FormDriver& c) { c.Click("BitBtn1"); });
                else Screenshot(f.Form(), "password-mail-refused");
                f.Click("OkButton");
                if (f.Form().ModalResult() == fw::mrNone) f.Click("CancelButton");
            });
        };
        const std::string before = ReadFile(ClassFile());
        const size_t requests = Server.RequestCount();
        size_t told = Dialogs.Count();
        tickAlgebraAndSend(false);
        main.ClickAt(bar, x, y);
        Advance(0);
        EXPECT_EQ(ToldSince(told), std::vector<std::string>{Refusal("send the passwords", "send the passwords again")});
        EXPECT_EQ(Server.RequestCount(), requests) << "the server was asked";
        EXPECT_TRUE(ReadFile(ClassFile()) == before) << "the class file was written behind the gradebook";

        SaveAndCloseTheGradebook(*editor);
        tickAlgebraAndSend(true);
        main.ClickAt(bar, x, y);
        Advance(0);
        ASSERT_EQ(RequestsOf("SENDEMAILS").size(), 1u);
        CloseMainWindow();
    });
    // Both: the gradebook's score and the parents' passwords that were mailed.
    const testsupport::RecordedRequest sent = RequestsOf("SENDEMAILS").at(0);
    const auto c = ClassOnDisk();
    ASSERT_EQ(c->Students.size(), 2u);
    for (const auto& s : c->Students) {
        EXPECT_EQ(s->ParentPasswordState, 2);
        ASSERT_FALSE(s->ParentPassword.empty());
        EXPECT_NE(sent.Field("SAVEPWU").find("\r" + s->ParentPassword + "\r"), std::string::npos) << s->ParentPassword;
    }
    EXPECT_EQ(IniValues(ClassFile(), {"STUD2/ES2"}), "9");
}

// A class another program changed on disk while the gradebook has it open: the OK keeps that
// version beside the file, says where, and writes the gradebook's.
TEST_F(SecondWriterRoad, AClassChangedOnDiskWhileOpenIsKeptBesideItAtTheOk) {
    Seed("gradebook");
    PlaceAlgebra(false);
    std::string elsewhere;
    Run([&] {
        Start();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenAndEnterAScore(main);
        ASSERT_NE(editor, nullptr);
        // Another copy (or a synchronising tool) gives Ann a 50 on the test.
        elsewhere = approad::Replaced(ReadFile(ClassFile()), "ES1=45\r\n", "ES1=50\r\n");
        testsupport::WriteFile(ClassFile(), elsewhere);
        const size_t told = Dialogs.Count();
        SaveAndCloseTheGradebook(*editor);
        EXPECT_EQ(ToldSince(told), std::vector<std::string>{
                                       "The class file " + ClassFile() +
                                       " was changed by another program after Tallibar read it.  That version was kept "
                                       "as " + ClassFile() + ".CHANGED before your changes replace it."});
        ClickTab(main, shell::kPageGradebook);
        Screenshot(*TheMainForm, "main-window-after-the-ok");
        CloseMainWindow();
    });
    EXPECT_TRUE(ReadFile(ClassFile() + ".CHANGED") == elsewhere);
    EXPECT_EQ(IniValues(ClassFile() + ".CHANGED", {"STUD1/ES1", "STUD2/ES2"}), "50,");
    EXPECT_EQ(IniValues(ClassFile(), {"STUD1/ES1", "STUD2/ES2"}), "45,9");
}

namespace {

// How long a copy of the program is given to say whether it holds the folder, and to end once
// told to. Both take a moment; a copy that takes longer is stuck, and the road fails saying so
// instead of waiting on it.
constexpr int kCopyAnswersWithinMs = 20000;

// A copy of the program holding the road's program folder (tests/app/hold_program_folder.cpp):
// it says whether it holds the folder, and holds it until it is ended or killed.
class RunningCopy {
public:
    RunningCopy() {
        int in[2], out[2];
        // Close-on-exec: no other program started meanwhile keeps these pipes open.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe to a copy of the program";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char* argv[] = {const_cast<char*>(HOLD_PROGRAM_FOLDER), nullptr};
        if (posix_spawn(&pid_, HOLD_PROGRAM_FOLDER, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        if (pid_ <= 0) {
            ADD_FAILURE() << "the copy of the program did not start";
            return;
        }
        // Its first line: "held", or "refused" when a running copy holds the folder.
        for (char c; Readable() && ::read(stdout_, &c, 1) == 1 && c != '\n';) Said += c;
        if (Said.empty()) ADD_FAILURE() << "the copy of the program said nothing of the folder within "
                                        << kCopyAnswersWithinMs / 1000 << " seconds";
    }
    ~RunningCopy() { End(); }
    // The copy ends by itself (its input ends).
    int End() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
        return Wait();
    }
    // The copy is killed.
    void Kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        Wait();
    }
    std::string Said;

private:
    // Whether output (or its end) came from the copy within the limit.
    bool Readable() const {
        pollfd p{stdout_, POLLIN, 0};
        int r;
        do {
            r = ::poll(&p, 1, kCopyAnswersWithinMs);
        } while (r < 0 && errno == EINTR);
        return r > 0;
    }
    int Wait() {
        int status = -1;
        if (pid_ > 0) {
            // The copy has ended once its output ends; one still running past the limit is killed.
            bool ended = false;
            for (char c; !ended && Readable();) ended = ::read(stdout_, &c, 1) <= 0;
            if (!ended) {
                ADD_FAILURE() << "the copy of the program did not end within " << kCopyAnswersWithinMs / 1000
                              << " seconds; it is killed";
                ::kill(pid_, SIGKILL);
            }
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (stdout_ >= 0) ::close(stdout_);
        stdout_ = -1;
        return status;
    }
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
};

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path().string());
    return files;
}

}  // namespace

TEST_F(SecondWriterRoad, ASecondCopyOnAHeldFolderIsRefusedAndStartsOnceTheFirstEndedOrWasKilled) {
    Seed("gradebook");
    PlaceAlgebra(false);
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "the first copy killed" : "the first copy ended");
        RunningCopy first;
        ASSERT_EQ(first.Said, "held");
        const auto before = FolderFiles(Folder.Path());
        const size_t told = Dialogs.Count();
        Dialogs.SetAutoOk(true);
        // A copy that started although the folder is held would run until its main window is
        // closed: the road ends it as soon as that window shows, and fails.
        bool started = false;
        QTimer guard;
        guard.setInterval(0);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (!TheMainForm || !TheMainForm->Visible()) return;
            started = true;
            fw::EnsureApplication()->Terminate();
        });
        guard.start();
        EXPECT_EQ(shell::ProgramMain(), 2);
        guard.stop();
        EXPECT_FALSE(started) << "a second copy started on the folder the first copy holds";
        EXPECT_EQ(ToldSince(told), std::vector<std::string>{
                                       "Tallibar is already running with its data in " + Folder.Path() +
                                       ".  Only one copy at a time may use that folder (also from another computer "
                                       "that shares it), so this copy ends now without changing anything.  Please use "
                                       "the copy that is running."});
        EXPECT_EQ(TheMainForm, nullptr);
        EXPECT_TRUE(FolderFiles(Folder.Path()) == before) << "the refused copy changed the folder";
        if (killed) first.Kill();
        else EXPECT_EQ(first.End(), 0);
        Run([&] {
            CancelAccountForm();
            FinishStartup();
            EXPECT_TRUE(TheMainForm->Visible());
            Screenshot(*TheMainForm, killed ? "started-after-a-kill" : "started-after-an-end");
            // While this copy runs, it holds the folder against the next one.
            RunningCopy another;
            EXPECT_EQ(another.Said, "refused");
            CloseMainWindow();
        });
    }
    // Ended, the program lets the folder go.
    RunningCopy after;
    EXPECT_EQ(after.Said, "held");
}

}  // namespace second_writer_road_test
