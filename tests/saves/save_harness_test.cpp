// Every save under failure. The failure harness makes the file layer fail at byte N of what
// the save writes (for N across the whole save), at the flush and at the rename: the old file
// must stay whole, no temporary file may be left and the failure must reach the caller. The
// kill harness lets a child process die by SIGKILL at the same points: the old file must be
// whole on disk, and the next save must succeed and leave no temporary file behind.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file_faults.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "save_cases.h"
#include "support/temp_folder.h"
#include "zip/components.h"

using namespace saves;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;

namespace {

// Names in folder that a save writing through a temporary file could leave behind.
std::vector<std::string> TemporaryFiles(const std::string& folder) {
    std::vector<std::string> found;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n.find(".tmp") != std::string::npos) found.push_back(n);
        }
        ::closedir(d);
    }
    return found;
}

std::string Describe(const FaultPlan& p) {
    switch (p.Kind) {
        case FaultKind::FailAtByte: return "failing at byte " + std::to_string(p.Byte);
        case FaultKind::KillAtByte: return "killed at byte " + std::to_string(p.Byte);
        case FaultKind::FailSync: return "failing flush";
        case FaultKind::KillAtSync: return "killed at the flush";
        case FaultKind::FailRename: return "failing rename";
        case FaultKind::KillAtRename: return "killed at the rename";
        default: return "no fault";
    }
}

// Saves; true when the failure reached the caller, whether as the save's own result or as an
// exception it let pass.
bool SaveReportsFailure(SaveRun& run) {
    try {
        return run.Save();
    } catch (const fw::Exception&) {
        return true;
    }
}

// Bytes the save writes when nothing fails; the save must succeed and change the file.
int64_t CleanSaveBytes(const SaveCase& c) {
    TempProgramFolder home;
    auto run = c.Prepare(home.Path());
    const std::string old = ReadFile(run->File());
    WatchFolder(home.Path());
    Arm(FaultPlan{});
    const bool failed = SaveReportsFailure(*run);
    const int64_t total = BytesWritten();
    WatchFolder("");
    EXPECT_FALSE(failed);
    EXPECT_NE(ReadFile(run->File()), old) << "the save changes nothing, so the harness would prove nothing";
    EXPECT_TRUE(TemporaryFiles(run->Folder()).empty());
    return total;
}

// Points across the save: the first bytes, the last ones, and spread in between (a fixed
// generator, so every run checks the same points).
std::vector<int64_t> BytePoints(int64_t total) {
    std::vector<int64_t> points = {0, 1, total / 4, total / 2, 3 * total / 4, total - 2, total - 1};
    uint32_t seed = 12345;
    for (int i = 0; i < 6; ++i) {
        seed = seed * 134775813u + 1;
        points.push_back(static_cast<int64_t>((uint64_t(seed) * uint64_t(total)) >> 32));
    }
    points.erase(std::remove_if(points.begin(), points.end(), [&](int64_t n) { return n < 0 || n >= total; }),
                 points.end());
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// After a failed or killed save the file is the old one whole, or (when the fault struck a
// later file of a save that writes several) the new one whole: the one the same save writes
// when it is run again without faults, which must then succeed.
void ExpectOldOrNewWhole(SaveRun& run, const std::string& old, bool saveAgain) {
    const std::string after = ReadFile(run.File());
    if (after == old && !saveAgain) return;
    EXPECT_FALSE(SaveReportsFailure(run)) << "saving again without faults failed";
    const std::string fresh = ReadFile(run.File());
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(after == old || after == fresh) << "the file is neither the old one nor the new one whole:\n" << after;
}

// The bytes this prepared save writes (generated secrets make sizes vary between
// preparations): a child process saves without faults and reports the count; the program
// folder is put back as it was afterwards.
int64_t BytesOfThisSave(SaveRun& run, const std::string& home) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(home).parent_path();
    const fs::path snapshot = folder.string() + ".before";
    fs::copy(folder, snapshot, fs::copy_options::recursive);
    struct PutBack {
        fs::path folder, snapshot;
        ~PutBack() {
            fs::remove_all(folder);
            fs::rename(snapshot, folder);
        }
    } putBack{folder, snapshot};
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        WatchFolder(home);
        Arm(FaultPlan{});
        const bool failed = SaveReportsFailure(run);
        int64_t n = failed ? -1 : BytesWritten();
        (void)!::write(fds[1], &n, sizeof n);
        ::_exit(0);
    }
    ::close(fds[1]);
    int64_t n = -1;
    if (::read(fds[0], &n, sizeof n) != sizeof n) n = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return n;
}

// The k-th fault of a run over one save: one of the byte points of this very save (its size
// can differ from the clean save's, since generated secrets change lengths), then the sync,
// then the rename. `total` becomes the size of this save when a byte point is chosen.
FaultPlan PlanFor(size_t k, size_t points, SaveRun& run, const std::string& home, FaultKind atByte,
                  FaultKind atSync, FaultKind atRename, int64_t& total) {
    if (k >= points) return {k == points ? atSync : atRename, 0};
    total = BytesOfThisSave(run, home);
    const std::vector<int64_t> here = BytePoints(total);
    return {atByte, here[std::min(k, here.size() - 1)]};
}

// The faults a loop strikes with: at a byte point, at the flush, at the rename.
struct FaultKinds {
    FaultKind AtByte, AtSync, AtRename;
};
constexpr FaultKinds kFailures{FaultKind::FailAtByte, FaultKind::FailSync, FaultKind::FailRename};
constexpr FaultKinds kKills{FaultKind::KillAtByte, FaultKind::KillAtSync, FaultKind::KillAtRename};

// Runs check once per fault point of the case's save (every byte point, the flush, the
// rename), each time on a freshly prepared program folder whose file holds the old save.
template <class Check>
void ForEachFault(const SaveCase& c, FaultKinds kinds, Check check) {
    const int64_t total = CleanSaveBytes(c);
    ASSERT_GT(total, 0);
    const size_t points = BytePoints(total).size();
    for (size_t k = 0; k < points + 2; ++k) {
        TempProgramFolder home;
        auto run = c.Prepare(home.Path());
        const std::string old = ReadFile(run->File());
        int64_t thisTotal = total;
        const FaultPlan plan = PlanFor(k, points, *run, home.Path(), kinds.AtByte, kinds.AtSync, kinds.AtRename, thisTotal);
        SCOPED_TRACE(Describe(plan) + " of " + std::to_string(thisTotal));
        check(*run, home.Path(), old, plan);
    }
}

// Saves in this process with the fault armed; true when the failure reached the caller.
bool SaveWithFault(SaveRun& run, const std::string& home, const FaultPlan& plan, bool* struck = nullptr) {
    WatchFolder(home);
    Arm(plan);
    const bool failed = SaveReportsFailure(run);
    if (struck) *struck = FaultStruck();
    Disarm();
    WatchFolder("");
    return failed;
}

class SaveUnderFailure : public ::testing::TestWithParam<SaveCase> {};

}  // namespace

TEST_P(SaveUnderFailure, OldFileStaysWholeAndTheCallerHears) {
    ForEachFault(GetParam(), kFailures, [](SaveRun& run, const std::string& home, const std::string& old, const FaultPlan& plan) {
        bool struck = false;
        const bool failed = SaveWithFault(run, home, plan, &struck);
        EXPECT_TRUE(struck);
        EXPECT_TRUE(failed) << "the failure did not reach the caller";
        EXPECT_EQ(TemporaryFiles(run.Folder()), std::vector<std::string>{});
        ExpectOldOrNewWhole(run, old, false);
    });
}

TEST_P(SaveUnderFailure, KilledWriterLeavesTheOldFileWhole) {
    ForEachFault(GetParam(), kKills, [](SaveRun& run, const std::string& home, const std::string& old, const FaultPlan& plan) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveWithFault(run, home, plan);
            ::_exit(3);  // the save ended without meeting the planned kill
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // The program runs again (with no folder scanned yet) and saves: that succeeds and
        // clears what the killed one left.
        fw::ProcessStaleTemporaries().Clear();
        ExpectOldOrNewWhole(run, old, true);
        EXPECT_EQ(TemporaryFiles(run.Folder()), std::vector<std::string>{});
    });
}

// A zipper whose save failed (a full disk, a failed flush or rename) saves again once the
// cause is gone: the archive stays open and usable, and the member whose save failed can be
// added again.
TEST(ArchiveSaveUnderFailure, TheZipperSavesAgainAfterAFailedSave) {
    const auto cases = AllSaveCases();
    const auto c = std::find_if(cases.begin(), cases.end(), [](const SaveCase& s) { return s.Name == "Archive"; });
    ASSERT_NE(c, cases.end());
    ForEachFault(*c, kFailures, [](SaveRun& run, const std::string& home, const std::string& old, const FaultPlan& plan) {
        EXPECT_TRUE(SaveWithFault(run, home, plan));
        EXPECT_EQ(ReadFile(run.File()), old);
        ExpectOldOrNewWhole(run, old, true);
        EXPECT_EQ(TemporaryFiles(run.Folder()), std::vector<std::string>{});
        // The old member and the one added again, each whole.
        zip::TArUnZipper check;
        check.SetFileName(run.File());
        EXPECT_EQ(check.Count(), 2);
        EXPECT_EQ(check.TestFiles("*"), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveUnderFailure, ::testing::ValuesIn(AllSaveCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.Name; });
