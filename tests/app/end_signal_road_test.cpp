// A TERM (a shutdown, a service manager) or a HUP (a closed terminal) sent to the program
// while a changed class or test is open: nobody can answer a question, so the program writes
// the document's auto-save copy, as the auto-save writes it, and ends by the signal; the
// document's own file is untouched, and the next start offers the copy as after a crash.
//
// The program to be ended is a second copy of these roads, started by the road with the
// program folder in its environment: on its own X display it runs the program's start-up,
// opens the document, changes it (a score typed and not yet entered; a question moved, which
// the auto-save leaves alone), says "ready" through a pipe and waits for the signal.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/year_gradebook_steps.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "framework/core/files.h"
#include "framework/widgets/socket_notifier.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"

extern char** environ;

namespace end_signal_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// Set in the environment of the copy that is to be ended: the program folder it runs on, and
// the pipe it says "ready" through.
constexpr const char* kEndedFolder = "TALLIBAR_ROAD_ENDED_FOLDER";
constexpr const char* kReadyPipe = "TALLIBAR_ROAD_READY_PIPE";

enum class TDocument { Class, Test };

struct EndCase {
    const char* name;
    TDocument document;
    int signal;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndSignalRoad : public AppRoad, public ::testing::WithParamInterface<EndCase> {
protected:
    // The copy to be ended: opens and changes the document, says so, and waits (at most a
    // minute) for the signal that ends it.
    void RunAsTheEndedProgram(const EndCase& c, const std::string& folder, int readyPipe) {
        testsupport::EnvScope home("TALLIBAR_HOME", folder);
        Run([&] {
            if (c.document == TDocument::Class) {
                gradebook::TStudentEditor* editor = OpenClassWithoutPlanner();
                ASSERT_NE(editor, nullptr);
                testsupport::FormDriver book = Drive(*editor);
                // Bo's homework: 9 typed, the cell still open.
                yearroad::ClickCell(book, *editor->AllGrid, 7, 10);
                book.TypeKeys("9");
                ASSERT_TRUE(editor->Class()->Modified);
                Screenshot(*editor, "score-typed-before-the-signal");
            } else {
                CancelAccountForm();
                FinishStartup();
                testsupport::FormDriver main = Drive(*TheMainForm);
                exams::TEditTest* editor = OpenTest(main, 0);
                ASSERT_NE(editor, nullptr);
                // The true/false question, selected and moved up: moves are not auto-saved.
                std::vector<exams::TDrawnText> trace;
                editor->Page().Trace = &trace;
                editor->RedrawTest();
                editor->Page().Trace = nullptr;
                const auto place = std::find_if(trace.begin(), trace.end(), [](const exams::TDrawnText& t) {
                    return t.Text == "Water boils at 100 degrees Celsius at sea level.";
                });
                ASSERT_NE(place, trace.end());
                testsupport::FormDriver e = Drive(*editor);
                e.ClickAt(*editor->PaintBox1, place->X + 4, place->Y + 3);
                e.Click("MoveUp");
                ASSERT_TRUE(data::IsTestModified());
                Screenshot(*editor, "question-moved-before-the-signal");
            }
            ASSERT_FALSE(fw::FileExists(folder + "ASAVEGBK.GBK"));
            ASSERT_FALSE(fw::FileExists(folder + "ASAVETST.TST"));
            ASSERT_EQ(::write(readyPipe, "ready\n", 6), 6);
            for (int i = 0; i < 1200; ++i) fw::WaitAndProcessMessages(50);
            ADD_FAILURE() << "no end signal came within a minute";
        });
    }

    // Starts this road again as the program to be ended, on the program folder; false when it
    // could not be started.
    bool StartEndedProgram(pid_t& pid, int& readyRead) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
        const std::string folderVar = std::string(kEndedFolder) + "=" + Folder.Path();
        const std::string pipeVar = std::string(kReadyPipe) + "=" + std::to_string(fds[1]);
        // The copy's own temporary folders go inside this road's folder, which goes with it.
        const std::string tmpVar = "TMPDIR=" + Folder.File("ended-tmp");
        fw::ForceDirectories(Folder.File("ended-tmp"));
        std::vector<std::string> env = {folderVar, pipeVar, tmpVar};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe";
        char* argv[] = {exe.data(), const_cast<char*>(filter.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int failed = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        readyRead = fds[0];
        return failed == 0;
    }

    // What the pipe says within the limit: "ready", or what came before it ended or the time ran out.
    static std::string ReadUntil(int fd, int milliseconds, const std::string& until) {
        std::string got;
        for (int waited = 0; waited < milliseconds && got.find(until) == std::string::npos; waited += 100) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[64];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

    // The ended copy's exit status, waited for at most the limit; -1 (and the copy killed)
    // when it did not end.
    static int WaitForEnd(pid_t pid, int milliseconds) {
        int status = 0;
        for (int waited = 0; waited < milliseconds; waited += 20) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return status;
            ::poll(nullptr, 0, 20);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
};

}  // namespace

TEST_P(EndSignalRoad, TheOpenDocumentGoesToItsAutoSaveCopyAndTheNextStartOffersIt) {
    const EndCase& c = GetParam();
    if (const char* folder = std::getenv(kEndedFolder)) {
        const char* pipe = std::getenv(kReadyPipe);
        ASSERT_NE(pipe, nullptr);
        RunAsTheEndedProgram(c, folder, std::atoi(pipe));
        return;
    }

    const bool isClass = c.document == TDocument::Class;
    std::string ownFile;
    if (isClass) {
        ownFile = SeedAlgebra();
    } else {
        Seed("five_kinds");
        ownFile = Folder.File("TEST/KINDS.TST");
    }
    const std::string ownBefore = testsupport::ReadFile(ownFile);
    pid_t pid = -1;
    int ready = -1;
    ASSERT_TRUE(StartEndedProgram(pid, ready));
    const std::string said = ReadUntil(ready, 60000, "ready\n");
    if (said.find("ready\n") == std::string::npos) {
        ::kill(pid, SIGKILL);
        WaitForEnd(pid, 10000);
        ::close(ready);
        FAIL() << "the program to be ended did not get ready";
    }
    ASSERT_EQ(::kill(pid, c.signal), 0);
    const int status = WaitForEnd(pid, 30000);
    ::close(ready);
    ASSERT_NE(status, -1) << "the program did not end on the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "it ends as the signal ends a program";

    // The copy holds the change; the teacher's own file is as it was.
    EXPECT_EQ(testsupport::ReadFile(ownFile), ownBefore);
    const std::string copy = Folder.File(isClass ? "ASAVEGBK.GBK" : "ASAVETST.TST");
    ASSERT_TRUE(fw::FileExists(copy));
    if (isClass) {
        EXPECT_EQ(IniValues(copy, {"ClassH/CLASSNAME", "STUD2/ES2", "STUD1/ES2"}), "Algebra,9,8");
    } else {
        EXPECT_EQ(IniValues(copy, {"Main/TestName", "Main/AUTOSAVEOF", "1Quest1/QS", "1Quest2/QS"}),
                  "Five Kinds Quiz," + ownFile + ",Water boils at 100 degrees Celsius at sea level.,Which city is the "
                  "capital of France?");
    }

    // The next start offers the copy; the teacher takes it.
    Dialogs.Answer(fw::IDYES);
    std::string restored;
    Run([&] {
        data::FileIoObj& index = isClass ? data::GbooksIndex : data::TestIndex;
        const std::string wanted = isClass ? "Restored: Algebra" : "Restored: Five Kinds Quiz";
        for (int k = 1; k <= data::IndexEntryCount(index); ++k) {
            std::string file, comment, name;
            data::GetIndexEntry(index, k, file, comment, name);
            if (name == wanted) restored = file;
        }
        CloseMainWindow();
    });
    ASSERT_EQ(Dialogs.Count(), 1u);
    EXPECT_EQ(Dialogs.At(0).Text, isClass ? "An auto-recover class file called Algebra was found.  Would you like to "
                                            "recover this class?"
                                          : "An auto-recover test file called Five Kinds Quiz was found.  Would you "
                                            "like to recover this test?");
    ASSERT_FALSE(restored.empty());
    EXPECT_NE(restored, ownFile);
    if (isClass) EXPECT_EQ(IniValues(restored, {"STUD2/ES2"}), "9");
    else EXPECT_EQ(IniValues(restored, {"1Quest1/QS"}), "Water boils at 100 degrees Celsius at sea level.");
    EXPECT_FALSE(fw::FileExists(copy));
    EXPECT_EQ(testsupport::ReadFile(ownFile), ownBefore);
}

INSTANTIATE_TEST_SUITE_P(EndSignals, EndSignalRoad,
                         ::testing::Values(EndCase{"ClassOnTerm", TDocument::Class, SIGTERM},
                                           EndCase{"TestOnHup", TDocument::Test, SIGHUP}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace end_signal_road_test
