#include "framework/core/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace file_lock_test {

using fw::TFileLock;
using Result = TFileLock::TResult;

TEST(FileLock, OneHolderAtATimeUntilItLetsGo) {
    testsupport::TempProgramFolder folder;
    const std::string path = folder.File("HOLD.LCK");
    TFileLock first, second;
    EXPECT_EQ(first.Take(path), Result::Held);
    EXPECT_TRUE(first.Held());
    // Another descriptor, as another program would hold it.
    EXPECT_EQ(second.Take(path), Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Take(path), Result::Held);
    EXPECT_EQ(first.Take(folder.File("no such folder/HOLD.LCK")), Result::NotPossible);
}

// A holder in another process: it takes the hold, says so through a pipe and waits on a
// second pipe; the hold ends with the process, whether it ends itself or is killed.
TEST(FileLock, TheHoldEndsWithTheProcessThatTookItAlsoWhenKilled) {
    testsupport::TempProgramFolder folder;
    const std::string path = folder.File("HOLD.LCK");
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "ended");
        int told[2], wait[2];
        ASSERT_EQ(::pipe(told), 0);
        ASSERT_EQ(::pipe(wait), 0);
        TFileLock child;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(told[0]);
            ::close(wait[1]);
            const char held = child.Take(path) == Result::Held ? 'h' : 'n';
            if (::write(told[1], &held, 1) != 1) ::_exit(2);
            char c;
            // Ends when the parent closes its end, without letting go of the hold itself.
            while (::read(wait[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(told[1]);
        ::close(wait[0]);
        char held = 0;
        ASSERT_EQ(::read(told[0], &held, 1), 1);
        EXPECT_EQ(held, 'h');
        TFileLock mine;
        EXPECT_EQ(mine.Take(path), Result::HeldElsewhere);
        if (killed) ::kill(pid, SIGKILL);
        ::close(wait[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(killed, WIFSIGNALED(status));
        ::close(told[0]);
        EXPECT_EQ(mine.Take(path), Result::Held);
    }
}

}  // namespace file_lock_test
