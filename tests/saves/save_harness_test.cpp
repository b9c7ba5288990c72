// Every save under failure. The failure harness makes the file layer fail at byte N of what
// the save writes (in a save of up to 4 KB at the first, second and last byte of each of its
// writes; 64 points spread over a longer one), at each flush and at each rename (a save of
// several files flushes and renames every one of them, and the fault strikes each file in
// turn, the files before it written whole): the old file must stay whole, no new file may be
// left in the folder but those a good save makes, and the failure must reach the caller. The
// kill harness lets a child process die by SIGKILL at 64 points spread over the save, at each
// flush and at each rename: the old file must be whole on disk, and the next save must succeed
// and leave nothing behind. A good save flushes the folder after each rename, so the new name
// survives a power cut.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "file_faults.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "save_cases.h"
#include "support/temp_folder.h"
#include "zip/components.h"

namespace save_harness_test {

using namespace saves;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;

namespace {

using Names = std::set<std::string>;

// The names in a folder.
Names FilesIn(const std::string& folder) {
    Names found;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") found.insert(n);
        }
        ::closedir(d);
    }
    return found;
}

// What a save left in its folder beyond the names expected there (those before it and those
// a good save makes): a temporary file by any name, a swap file, a half-made extra file.
std::vector<std::string> Leftovers(const std::string& folder, const Names& expected) {
    std::vector<std::string> left;
    for (const std::string& n : FilesIn(folder))
        if (!expected.count(n)) left.push_back(n);
    return left;
}

// How a case's save behaves when nothing fails: the bytes it writes and the names it adds
// to its folder.
struct CleanSave {
    int64_t Bytes = 0;
    Names Created;
};

std::string Describe(const FaultPlan& p) {
    switch (p.Kind) {
        case FaultKind::FailAtByte: return "failing at byte " + std::to_string(p.Byte);
        case FaultKind::KillAtByte: return "killed at byte " + std::to_string(p.Byte);
        case FaultKind::FailSync: return "failing flush " + std::to_string(p.Nth + 1);
        case FaultKind::KillAtSync: return "killed at flush " + std::to_string(p.Nth + 1);
        case FaultKind::FailRename: return "failing rename " + std::to_string(p.Nth + 1);
        case FaultKind::KillAtRename: return "killed at rename " + std::to_string(p.Nth + 1);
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

// The save when nothing fails: it must succeed, change the file, leave no file but the ones
// it makes, and flush the folder after every rename.
CleanSave CleanSaveOf(const SaveCase& c) {
    TempProgramFolder home;
    auto run = c.Prepare(home.Path());
    const std::string old = ReadFile(run->File());
    const Names before = FilesIn(run->Folder());
    WatchFolder(home.Path());
    Arm(FaultPlan{});
    const bool failed = SaveReportsFailure(*run);
    CleanSave clean;
    clean.Bytes = BytesWritten();
    EXPECT_EQ(RenamesNotSynced(), 0) << "a rename's folder was not flushed after it";
    WatchFolder("");
    EXPECT_FALSE(failed);
    EXPECT_NE(ReadFile(run->File()), old) << "the save changes nothing, so the harness would prove nothing";
    for (const std::string& n : FilesIn(run->Folder()))
        if (!before.count(n)) clean.Created.insert(n);
    // What a good save adds must be the file itself or named files of its own, never a
    // temporary that stays.
    for (const std::string& n : clean.Created) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    return clean;
}

// A save of up to 4 KB is cut in every write; a longer one at 64 points spread over it.
constexpr int64_t kEveryWriteUpTo = 4096;
constexpr int64_t kSpreadPoints = 64;

// n points spread evenly over [0, total), the first and the last byte among them.
std::vector<int64_t> Spread(int64_t total, int64_t n) {
    std::vector<int64_t> points;
    if (total <= n) {
        for (int64_t b = 0; b < total; ++b) points.push_back(b);
        return points;
    }
    for (int64_t i = 0; i < n; ++i) points.push_back((total - 1) * i / (n - 1));
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Where a failure strikes a save's writes. Which write fails, and whether part of it reached
// the disk first, is all the save's code can tell apart: the write fails whole at its first
// byte, and one byte into it or at its last byte part of it is written and the write after it
// fails. Every write is cut at those bytes, so no write of the save goes unfailed.
std::vector<int64_t> WriteCuts(const std::vector<WriteCall>& writes) {
    std::vector<int64_t> points;
    for (const WriteCall& w : writes)
        for (const int64_t at : {w.Start, w.Start + 1, w.Start + w.Count - 1})
            if (at >= w.Start && at < w.Start + w.Count) points.push_back(at);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// The byte points a fault strikes at in a save of total bytes made by writes: the cuts of every
// write of a save of up to 4 KB, else 64 spread over it; or (everyWrite false) 64 spread over
// any save. The sanitizer run, where each point costs several times as much, sets
// TALLIBAR_SAVE_CUTS to "spread" and looks for memory faults at the spread points only.
std::vector<int64_t> BytePoints(int64_t total, const std::vector<WriteCall>& writes, bool everyWrite) {
    const char* cuts = std::getenv("TALLIBAR_SAVE_CUTS");
    if (cuts && std::string(cuts) == "spread") everyWrite = false;
    if (everyWrite && total <= kEveryWriteUpTo) return WriteCuts(writes);
    return Spread(total, kSpreadPoints);
}

// Failures of a point run in this process are intercepted (see PassesInProcess); a child
// forked meanwhile counts those made after the fork as its own and prints them.
const ::testing::TestPartResultArray* gIntercepted = nullptr;

// Runs body in a child process and answers whether it passed: the child has the parent's
// prepared save in memory, so every fault point starts from the same state without preparing
// the case again. What fails in the child is printed there, as in the parent.
template <class Body>
bool PassesInChild(Body body) {
    const int before = gIntercepted ? gIntercepted->size() : 0;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        body();
        bool failed = ::testing::Test::HasFailure();
        for (int i = before; gIntercepted && i < gIntercepted->size(); ++i) {
            const ::testing::TestPartResult& r = gIntercepted->GetTestPartResult(i);
            if (!r.failed()) continue;
            failed = true;
            std::printf("%s:%d: Failure\n%s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
        }
        std::fflush(nullptr);
        ::_exit(failed ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs body in this process with its failures held back, not reported, and answers their
// messages; a child process forked meanwhile counts the failures made after the fork as its own.
template <class Body>
std::vector<std::string> FailuresHeldBack(Body body) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        struct Intercepting {
            const ::testing::TestPartResultArray* outer = gIntercepted;
            explicit Intercepting(const ::testing::TestPartResultArray* r) { gIntercepted = r; }
            ~Intercepting() { gIntercepted = outer; }
        } intercepting(&results);
        body();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed()) failures.push_back(results.GetTestPartResult(i).message());
    return failures;
}

// Runs body in this process and answers whether it passed; its failures are held back, so the
// caller can try the point again in a child process of a fresh preparation; why gets the first
// of them.
template <class Body>
bool PassesInProcess(Body body, std::string& why) {
    const std::vector<std::string> failures = FailuresHeldBack(body);
    if (failures.empty()) return true;
    why = failures.front();
    return false;
}

// After a failed or killed save the file is the old one whole, or (when the fault struck a
// later file of a save that writes several) the new one whole: the one the same save writes
// when it is run again without faults, which must then succeed.
void ExpectOldOrNewWholeHere(SaveRun& run, const std::string& old, const std::string& after) {
    EXPECT_FALSE(SaveReportsFailure(run)) << "saving again without faults failed";
    const std::string fresh = ReadFile(run.File());
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(after == old || after == fresh) << "the file is neither the old one nor the new one whole:\n" << after;
}

// What a folder holds, name by name: size, change time and file number of every file under
// it, and the names of its folders (whose change times move with any temporary made and
// removed in them). A save that changed nothing on disk leaves it equal.
using FolderState = std::map<std::string, std::tuple<uintmax_t, int64_t, uint64_t>>;

FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            state[e.path().string()] = {0, 0, uint64_t(st.st_ino)};
            continue;
        }
        const int64_t changed = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        state[e.path().string()] = {uintmax_t(st.st_size), changed, uint64_t(st.st_ino)};
    }
    return state;
}

// A copy of a program folder as a case prepared it, put back before each fault point. Most
// fault points leave the folder as it was (a failed save keeps the old file and removes its
// temporary), so the folder is copied back only when something in it changed.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::string& home)
        : folder_(std::filesystem::path(home).parent_path()), copy_(folder_.string() + ".prepared") {
        std::filesystem::copy(folder_, copy_, std::filesystem::copy_options::recursive);
        state_ = StateOf(folder_);
    }
    ~FolderSnapshot() {
        std::error_code ec;
        std::filesystem::remove_all(copy_, ec);
    }
    void Restore() {
        if (StateOf(folder_) == state_) return;
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(copy_, folder_, std::filesystem::copy_options::recursive);
        state_ = StateOf(folder_);
    }

private:
    std::filesystem::path folder_, copy_;
    FolderState state_;
};

// What the prepared save writes when nothing fails: its byte count (generated secrets make
// sizes vary between preparations, so it is this preparation's), its flushes and renames (one
// of each per file it writes) and the file it leaves, made in a child process so the prepared
// state stays unsaved.
struct CleanOutput {
    int64_t Bytes = -1;
    std::vector<WriteCall> Writes;
    int64_t Flushes = 0, Renames = 0;
    std::string File;
    bool operator==(const CleanOutput&) const = default;
};

CleanOutput CleanOutputOf(SaveRun& run, const std::string& home) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        WatchFolder(home);
        Arm(FaultPlan{});
        const bool failed = SaveReportsFailure(run);
        const int64_t n = failed ? -1 : BytesWritten();
        const std::vector<WriteCall> writes = failed ? std::vector<WriteCall>() : WritesMade();
        const int64_t flushes = FlushesMade(), renames = RenamesMade();
        const std::string file = failed ? std::string() : ReadFile(run.File());
        const int64_t count = static_cast<int64_t>(writes.size());
        std::string out(reinterpret_cast<const char*>(&n), sizeof n);
        out.append(reinterpret_cast<const char*>(&flushes), sizeof flushes);
        out.append(reinterpret_cast<const char*>(&renames), sizeof renames);
        out.append(reinterpret_cast<const char*>(&count), sizeof count);
        for (const WriteCall& w : writes) {
            out.append(reinterpret_cast<const char*>(&w.Start), sizeof w.Start);
            out.append(reinterpret_cast<const char*>(&w.Count), sizeof w.Count);
        }
        out += file;
        for (size_t done = 0; done < out.size();) {
            const ssize_t w = ::write(fds[1], out.data() + done, out.size() - done);
            if (w <= 0) break;
            done += size_t(w);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string in;
    char buffer[65536];
    for (ssize_t r; (r = ::read(fds[0], buffer, sizeof buffer)) > 0;) in.append(buffer, size_t(r));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    CleanOutput clean;
    size_t at = 0;
    const auto take = [&](int64_t& value) {
        if (in.size() - at < sizeof value) return false;
        std::memcpy(&value, in.data() + at, sizeof value);
        at += sizeof value;
        return true;
    };
    int64_t bytes = -1, count = 0;
    if (!take(bytes) || !take(clean.Flushes) || !take(clean.Renames) || !take(count) || count < 0) return clean;
    for (int64_t k = 0; k < count; ++k) {
        WriteCall w;
        if (!take(w.Start) || !take(w.Count)) return clean;
        clean.Writes.push_back(w);
    }
    clean.Bytes = bytes;
    clean.File = in.substr(at);
    return clean;
}

// The faults a loop strikes with: at a byte point, at the flush, at the rename; whether the
// byte points cut every write of the save (failures, whose path depends on which write fails)
// or are spread (kills, where the disk looks the same whichever byte it was); and whether
// the points run one after another in this process on one preparation (failures: a failed
// save reaches its caller and leaves the prepared state as it was) or each in a child process
// (kills: the writer dies).
struct FaultKinds {
    FaultKind AtByte, AtSync, AtRename;
    bool EveryWrite;
    bool InProcess;
};
constexpr FaultKinds kFailures{FaultKind::FailAtByte, FaultKind::FailSync, FaultKind::FailRename, true, true};
constexpr FaultKinds kKills{FaultKind::KillAtByte, FaultKind::KillAtSync, FaultKind::KillAtRename, false, false};

// What a check is given: the prepared save, its program folder, the old file's bytes, the
// names that may be in the folder after the save (those before it, those a good save adds and
// those a failed one keeps on purpose), and whether the point runs in the process that holds
// the preparation for the next points (so a save that succeeds must run in a child).
struct FaultRun {
    SaveRun& Run;
    const std::string& Home;
    const std::string& Old;
    const Names& Expected;
    bool InProcess;
};

// After a failed or killed save the file is the old one whole, or (when the fault struck a
// later file of a save that writes several) the new one whole: the one the same save writes
// when it is run again without faults, which must then succeed.
void ExpectOldOrNewWhole(const FaultRun& f, bool saveAgain) {
    const std::string after = ReadFile(f.Run.File());
    if (after == f.Old && !saveAgain) return;
    if (!f.InProcess) {
        ExpectOldOrNewWholeHere(f.Run, f.Old, after);
        return;
    }
    EXPECT_TRUE(PassesInChild([&] { ExpectOldOrNewWholeHere(f.Run, f.Old, after); }))
        << "saving again after the fault failed (see above)";
}

// A case prepared in a program folder of its own, with what every fault point is checked
// against and the snapshot of its folder that is put back before each point.
struct PreparedSave {
    TempProgramFolder Home;
    std::unique_ptr<SaveRun> Run;
    std::string Old;
    Names Expected;
    std::optional<FolderSnapshot> Snapshot;
    CleanOutput Clean;
    std::vector<int64_t> Points;

    // Every flush and every rename of the save is a point; a save that makes none still has
    // one of each, which it must meet.
    size_t Flushes() const { return size_t(std::max<int64_t>(Clean.Flushes, 1)); }
    size_t Renames() const { return size_t(std::max<int64_t>(Clean.Renames, 1)); }
    size_t PointCount() const { return Points.size() + Flushes() + Renames(); }
    FaultPlan PlanAt(size_t k, FaultKinds kinds) const {
        if (k < Points.size()) return FaultPlan{kinds.AtByte, Points[k]};
        k -= Points.size();
        if (k < Flushes()) return FaultPlan{kinds.AtSync, 0, int(k)};
        return FaultPlan{kinds.AtRename, 0, int(k - Flushes())};
    }
};

std::unique_ptr<PreparedSave> PrepareForFaults(const SaveCase& c, const CleanSave& clean, FaultKinds kinds) {
    auto p = std::make_unique<PreparedSave>();
    p->Run = c.Prepare(p->Home.Path());
    p->Old = ReadFile(p->Run->File());
    p->Expected = FilesIn(p->Run->Folder());
    p->Expected.insert(clean.Created.begin(), clean.Created.end());
    p->Expected.insert(c.KeptAfterFailure.begin(), c.KeptAfterFailure.end());
    p->Snapshot.emplace(p->Home.Path());
    p->Clean = CleanOutputOf(*p->Run, p->Home.Path());
    p->Snapshot->Restore();
    if (p->Clean.Bytes <= 0) {
        ADD_FAILURE() << "the prepared save fails without faults";
        return nullptr;
    }
    int64_t counted = 0;
    for (const WriteCall& w : p->Clean.Writes) counted += w.Count;
    if (counted != p->Clean.Bytes) {
        ADD_FAILURE() << "the writes counted " << counted << " of the " << p->Clean.Bytes << " bytes written";
        return nullptr;
    }
    p->Points = BytePoints(p->Clean.Bytes, p->Clean.Writes, kinds.EveryWrite);
    return p;
}

// Prepares the case and runs check once per fault point of its save (every byte point, the
// flush, the rename) on the program folder as prepared. Failures run one after another in this
// process on one preparation, which spares a process per point; a point that does not pass
// there runs again in a child process of a fresh preparation, as do all later points, so a
// save whose failure changes the prepared state in memory is judged as before. After the first
// point and after the last, the save without faults must still write what it wrote before;
// otherwise the points did not start from the prepared state, and they all run again in
// children.
template <class Check>
void ForEachFault(const SaveCase& c, FaultKinds kinds, Check check) {
    const CleanSave clean = CleanSaveOf(c);
    ASSERT_GT(clean.Bytes, 0);
    std::unique_ptr<PreparedSave> p = PrepareForFaults(c, clean, kinds);
    ASSERT_TRUE(p);
    bool inProcess = kinds.InProcess;
    const auto prepareAgain = [&](const std::string& why) {
        std::printf("%s: %s; the points from here on run in child processes\n", c.Name.c_str(), why.c_str());
        std::fflush(stdout);
        inProcess = false;
        p.reset();
        p = PrepareForFaults(c, clean, kinds);
    };
    for (size_t k = 0; p && k < p->PointCount(); ++k) {
        const FaultPlan plan = p->PlanAt(k, kinds);
        p->Snapshot->Restore();
        const auto body = [&] {
            SCOPED_TRACE(Describe(plan) + " of " + std::to_string(p->Clean.Bytes));
            check(FaultRun{*p->Run, p->Home.Path(), p->Old, p->Expected, inProcess}, plan);
        };
        if (inProcess) {
            std::string why;
            if (PassesInProcess(body, why)) {
                // After the first point (a save that changes its state when it fails is found
                // at once) and after the last, the save without faults writes what it did.
                if (k != 0 && k + 1 < p->PointCount()) continue;
                p->Snapshot->Restore();
                if (CleanOutputOf(*p->Run, p->Home.Path()) == p->Clean) continue;
                prepareAgain("the save writes otherwise after its failed runs");
                k = size_t(-1);
                continue;
            }
            prepareAgain(Describe(plan) + " did not pass after the points before it (" + why + ")");
            --k;
            continue;
        }
        if (!PassesInChild(body)) {
            // One broken point says enough.
            ADD_FAILURE() << Describe(plan) << " of " << p->Clean.Bytes << " failed (see above)";
            return;
        }
    }
    ASSERT_TRUE(p);
    p->Snapshot->Restore();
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

// A failed save: the fault struck, the caller heard of it, nothing is left over and the file
// is the old one whole (or the new one, when the fault struck a later file).
void ExpectFailureToldAndOldFileWhole(const FaultRun& f, const FaultPlan& plan) {
    bool struck = false;
    const bool failed = SaveWithFault(f.Run, f.Home, plan, &struck);
    EXPECT_TRUE(struck);
    EXPECT_TRUE(failed) << "the failure did not reach the caller";
    EXPECT_EQ(Leftovers(f.Run.Folder(), f.Expected), std::vector<std::string>{});
    ExpectOldOrNewWhole(f, false);
}

// A save of two files, FIRST.TXT and then its own file SECOND.TXT. Unless it reports every
// failure, it is broken on purpose: a failed flush or rename of the second file goes
// unreported (a full disk is still reported).
struct TwoFileRun : SaveRun {
    TwoFileRun(std::string home, bool reportsEveryFailure) : Home(std::move(home)), ReportsAll(reportsEveryFailure) {
        testsupport::WriteFile(Home + "FIRST.TXT", "old first\r\n");
        testsupport::WriteFile(File(), "old second\r\n");
    }
    std::string File() const override { return Home + "SECOND.TXT"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        if (!fw::WriteFileAtomic(Home + "FIRST.TXT", "new first\r\n")) return true;
        if (fw::WriteFileAtomic(File(), "new second\r\n")) return false;
        return ReportsAll || fw::LastWriteFailure() == fw::TWriteFailure::wfNoSpace;
    }
    std::string Home;
    bool ReportsAll;
};

SaveCase TwoFileCase(bool reportsEveryFailure) {
    return {"TwoFiles", [reportsEveryFailure](const std::string& home) -> std::unique_ptr<SaveRun> {
                return std::make_unique<TwoFileRun>(home, reportsEveryFailure);
            }};
}

// A save of several files, FILE1.TXT to FILEn.TXT, the last its own. Unless Lost is None, it
// is broken on purpose in one step of one later file: when the flush or the rename of file
// LostFile fails, it goes unreported (every other failure is reported). The save tells which
// step failed by the renames the file layer saw: file k's rename was tried when k renames were.
enum class LostStep { None, Flush, Rename };

struct ManyFileRun : SaveRun {
    ManyFileRun(std::string home, int files, LostStep lost, int lostFile)
        : Home(std::move(home)), Files(files), Lost(lost), LostFile(lostFile) {
        for (int k = 1; k <= Files; ++k) testsupport::WriteFile(Name(k), "old " + std::to_string(k) + "\r\n");
    }
    std::string Name(int k) const { return Home + "FILE" + std::to_string(k) + ".TXT"; }
    std::string File() const override { return Name(Files); }
    std::string Folder() const override { return Home; }
    bool Save() override {
        for (int k = 1; k <= Files; ++k) {
            if (fw::WriteFileAtomic(Name(k), "new " + std::to_string(k) + "\r\n")) continue;
            if (k != LostFile || fw::LastWriteFailure() == fw::TWriteFailure::wfNoSpace) return true;
            const bool renameTried = RenamesMade() == k;
            if (Lost == LostStep::Rename && renameTried) return false;
            if (Lost == LostStep::Flush && !renameTried) return false;
            return true;
        }
        return false;
    }
    std::string Home;
    int Files;
    LostStep Lost;
    int LostFile;
};

SaveCase ManyFileCase(int files, LostStep lost, int lostFile) {
    return {"ManyFiles", [=](const std::string& home) -> std::unique_ptr<SaveRun> {
                return std::make_unique<ManyFileRun>(home, files, lost, lostFile);
            }};
}

class SaveUnderFailure : public ::testing::TestWithParam<SaveCase> {};

}  // namespace

TEST_P(SaveUnderFailure, OldFileStaysWholeAndTheCallerHears) {
    ForEachFault(GetParam(), kFailures, ExpectFailureToldAndOldFileWhole);
}

// The flush and rename faults reach every file a save writes, not only the first: a save that
// loses the failure of its second file's flush is caught there, and one that reports it passes
// with every flush and rename struck.
TEST(SaveHarness, FaultsReachTheSecondFileOfASave) {
    ForEachFault(TwoFileCase(true), kFailures, ExpectFailureToldAndOldFileWhole);
    // The broken save's failures (printed by the child process that meets them) are held back
    // here and looked at.
    const std::vector<std::string> failures =
        FailuresHeldBack([] { ForEachFault(TwoFileCase(false), kFailures, ExpectFailureToldAndOldFileWhole); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("failing flush 2 of"), std::string::npos) << failures[0];
}

// The flush faults and the rename faults each reach the second and every later file of a save:
// a save of three files that loses the failure of one step of one later file is caught at that
// very step, and the save that reports them all passes with every flush and rename struck.
TEST(SaveHarness, FlushAndRenameFaultsReachEveryLaterFileOfASave) {
    ForEachFault(ManyFileCase(3, LostStep::None, 0), kFailures, ExpectFailureToldAndOldFileWhole);
    struct Row {
        LostStep lost;
        int file;
        const char* caughtAt;
    };
    for (const Row& row : {Row{LostStep::Rename, 2, "failing rename 2 of"}, Row{LostStep::Rename, 3, "failing rename 3 of"},
                           Row{LostStep::Flush, 2, "failing flush 2 of"}, Row{LostStep::Flush, 3, "failing flush 3 of"}}) {
        SCOPED_TRACE(row.caughtAt);
        const std::vector<std::string> failures = FailuresHeldBack(
            [&] { ForEachFault(ManyFileCase(3, row.lost, row.file), kFailures, ExpectFailureToldAndOldFileWhole); });
        ASSERT_FALSE(failures.empty()) << "the broken save was not caught";
        EXPECT_NE(failures.back().find(row.caughtAt), std::string::npos) << failures.back();
    }
}

TEST_P(SaveUnderFailure, KilledWriterLeavesTheOldFileWhole) {
    ForEachFault(GetParam(), kKills, [](const FaultRun& f, const FaultPlan& plan) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveWithFault(f.Run, f.Home, plan);
            ::_exit(3);  // the save ended without meeting the planned kill
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // The program runs again (with no folder scanned yet) and saves: that succeeds and
        // clears what the killed one left.
        fw::ProcessStaleTemporaries().Clear();
        ExpectOldOrNewWhole(f, true);
        EXPECT_EQ(Leftovers(f.Run.Folder(), f.Expected), std::vector<std::string>{});
    });
}

// A zipper whose save failed (a full disk, a failed flush or rename) saves again once the
// cause is gone: the archive stays open and usable, and the member whose save failed can be
// added again.
TEST(ArchiveSaveUnderFailure, TheZipperSavesAgainAfterAFailedSave) {
    const auto cases = AllSaveCases();
    const auto c = std::find_if(cases.begin(), cases.end(), [](const SaveCase& s) { return s.Name == "Archive"; });
    ASSERT_NE(c, cases.end());
    ForEachFault(*c, kFailures, [](const FaultRun& f, const FaultPlan& plan) {
        EXPECT_TRUE(SaveWithFault(f.Run, f.Home, plan));
        EXPECT_EQ(ReadFile(f.Run.File()), f.Old);
        ExpectOldOrNewWhole(f, true);
        EXPECT_EQ(Leftovers(f.Run.Folder(), f.Expected), std::vector<std::string>{});
        // The old member and the one added again, each whole.
        zip::TArUnZipper check;
        check.SetFileName(f.Run.File());
        EXPECT_EQ(check.Count(), 2);
        EXPECT_EQ(check.TestFiles("*"), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveUnderFailure, ::testing::ValuesIn(AllSaveCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.Name; });
}  // namespace save_harness_test
