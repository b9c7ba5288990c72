// The archive model: the member list and its name hash, pending actions and saves, adding,
// freshening, replacing, renaming, extracting, events and the busy rule.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "support/temp_folder.h"
#include "zip/components.h"
#include "zip/zip_archive.h"
#include "zip_test_helpers.h"

namespace archive_model_test {

using namespace zip;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

struct Failure {
    std::string name;
    TArProcessType pt;
    TArErrorClass ec;
    int32_t code;
};

// A zip archive over a file with both sets of routines installed and failures recorded.
struct OpenZip {
    std::unique_ptr<TArZipArchive> a;
    std::vector<Failure> failures;
    OpenZip(const std::string& path, bool create) {
        a = std::make_unique<TArZipArchive>(path, create ? fw::fmCreate : fw::fmOpenReadWrite);
        InstallZipperRoutines(*a);
        InstallUnzipperRoutines(*a);
        a->OnProcessItemFailure = [this](void*, TArArchiveItem* item, TArProcessType pt, TArErrorClass ec, int32_t code) {
            failures.push_back({item ? item->FileName() : "", pt, ec, code});
        };
        if (!create) a->Load();
    }
    TArZipArchive* operator->() { return a.get(); }
};

void SetMTime(const std::string& path, time_t t) {
    struct utimbuf u {t, t};
    ::utime(path.c_str(), &u);
}

}  // namespace

TEST(ArchiveList, HashSpreadsAndLookupFoldsAsciiOnly) {
    std::set<uint32_t> buckets;
    for (int i = 0; i < 3000; ++i) {
        uint32_t h = HashName("FILE" + std::to_string(i) + ".GBK");
        EXPECT_LT(h, 1021u);
        buckets.insert(h);
    }
    EXPECT_GT(buckets.size(), 900u);
    EXPECT_EQ(HashName("report.txt"), HashName("REPORT.TXT"));

    TArArchiveList list;
    TArArchiveItem a, b, c;
    a.SetFileName("Report.TXT");
    b.SetFileName("caf\xC3\xA9.txt");
    c.SetFileName("other");
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(list.IndexOfName("report.txt"), 0);
    EXPECT_EQ(list.IndexOfName("CAF\xC3\xA9.TXT"), 1);
    EXPECT_EQ(list.IndexOfName("CAF\xC3\x89.TXT"), -1);  // É and é differ: only a-z fold
    EXPECT_EQ(list.IndexOfName("missing"), -1);
    EXPECT_TRUE(list.HasActiveName("OTHER"));
    c.Action = TArItemAction::iaDelete;
    EXPECT_FALSE(list.HasActiveName("OTHER"));
    EXPECT_EQ(list.Delete(0), &a);
    EXPECT_EQ(list.IndexOfName("report.txt"), -1);
    EXPECT_EQ(list.IndexOfName("other"), 1);
}

TEST(ArchiveModel, DuplicateNameIsReportedAndLeftOut) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("A.TXT"), "first");
    ::mkdir(tmp.File("sub").c_str(), 0755);
    WriteFile(tmp.File("sub/a.txt"), "second");
    OpenZip z(tmp.File("t.zip"), true);
    z->StoreOptions = soStripPath;
    z->AddFiles(tmp.File("A.TXT"));
    z->AddFiles(tmp.File("sub/a.txt"));
    ASSERT_EQ(z->Count(), 1);
    ASSERT_EQ(z.failures.size(), 1u);
    EXPECT_EQ(z.failures[0].pt, TArProcessType::ptAdd);
    EXPECT_EQ(z.failures[0].ec, TArErrorClass::ecLibraryError);
    EXPECT_EQ(z.failures[0].code, 7);
    z->Save();
    fw::TMemoryStream out;
    z->ExtractToStream(0, out);
    EXPECT_EQ(out.DataString(), "first");
}

TEST(ArchiveModel, DuplicateWithFreshenOrReplaceUpdatesTheMember) {
    TempProgramFolder tmp;
    for (TArStoreOptions opt : {TArStoreOptions(soFreshen), TArStoreOptions(soReplace)}) {
        WriteFile(tmp.File("a.txt"), "old");
        SetMTime(tmp.File("a.txt"), 1600000000);
        ::unlink(tmp.File("t.zip").c_str());
        OpenZip z(tmp.File("t.zip"), true);
        z->StoreOptions = soStripPath | opt;
        z->AddFiles(tmp.File("a.txt"));
        z->Save();
        WriteFile(tmp.File("a.txt"), "new content");
        SetMTime(tmp.File("a.txt"), 1700000000);
        z->SetBaseDirectory(tmp.Path());
        z->AddFiles(tmp.File("a.txt"));
        EXPECT_TRUE(z.failures.empty());
        ASSERT_EQ(z->Count(), 1);
        EXPECT_EQ(z->Items(0)->Action, opt == soFreshen ? TArItemAction::iaFreshen : TArItemAction::iaReplace);
        z->Save();
        fw::TMemoryStream out;
        z->ExtractToStream(0, out);
        EXPECT_EQ(out.DataString(), "new content");
    }
}

TEST(ArchiveModel, AddFilesWithAbsolutePathAndSelfExclusion) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("one.txt"), "1");
    WriteFile(tmp.File("two.txt"), "2");
    OpenZip z(tmp.File("t.zip"), true);
    z->StoreOptions = soStripPath;
    z->AddFiles(tmp.File("one.txt"), 0);
    ASSERT_EQ(z->Count(), 1);
    EXPECT_EQ(z->Items(0)->FileName(), "one.txt");
    z->AddFiles(tmp.File("t.zip"), 0);  // the archive itself
    EXPECT_EQ(z->Count(), 1);
    z->AddFiles(tmp.File("*.*"), 0);  // wildcard: two.txt joins, the archive stays out
    std::vector<std::string> names;
    for (int i = 0; i < z->Count(); ++i) names.push_back(z->Items(i)->FileName());
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(z.failures.size(), 1u);  // one.txt again: duplicate
    z->AddFiles(tmp.File("none*.txt"), 0);
    EXPECT_EQ(z->Count(), 2);
}

TEST(ArchiveModel, RecursiveAddListsBaseBeforeSubfoldersAndHonoursExclusions) {
    TempProgramFolder tmp;
    ::mkdir(tmp.File("data").c_str(), 0755);
    ::mkdir(tmp.File("data/b").c_str(), 0755);
    ::mkdir(tmp.File("data/a").c_str(), 0755);
    WriteFile(tmp.File("data/b/deep.txt"), "d");
    WriteFile(tmp.File("data/a/x.txt"), "x");
    WriteFile(tmp.File("data/z.txt"), "z");
    WriteFile(tmp.File("data/skip.txt"), "s");
    WriteFile(tmp.File("data/keep.csv"), "c");
    WriteFile(tmp.File("data/.hidden.txt"), "h");
    OpenZip z(tmp.File("t.zip"), true);
    z->SetBaseDirectory(tmp.File("data"));
    z->StoreOptions = soRecurse;
    z->AddFilesMatching("*.txt", "skip.txt");
    std::vector<std::string> names;
    for (int i = 0; i < z->Count(); ++i) names.push_back(z->Items(i)->FileName());
    EXPECT_EQ(names, (std::vector<std::string>{"z.txt", "a/x.txt", "b/deep.txt"}));
    z->AddFilesMatching("*.txt", "skip.txt", faHidden);  // hidden files only when asked for
    ASSERT_EQ(z->Count(), 4);
    EXPECT_EQ(z->Items(3)->FileName(), ".hidden.txt");
    z->Save();
    fw::TMemoryStream out;
    z->ExtractToStream(2, out);
    EXPECT_EQ(out.DataString(), "d");
    EXPECT_EQ(z.failures.size(), 3u);  // the visible ones again: duplicates
}

TEST(ArchiveModel, ExtractGoesOnAfterAFailingMember) {
    TempProgramFolder tmp;
    auto bad = ziptest::StoredMember("two.txt", "222");
    bad.crc ^= 1;  // the data no longer match
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("one.txt", "1"), bad, ziptest::StoredMember("three.txt", "33")}));
    ::mkdir(tmp.File("out").c_str(), 0755);
    OpenZip z(tmp.File("t.zip"), false);
    z->SetBaseDirectory(tmp.File("out"));
    std::vector<int> progress;
    z->OnArchiveProgress = [&](void*, int p, bool&) { progress.push_back(p); };
    z->ExtractFiles("*.*");
    EXPECT_EQ(ReadFile(tmp.File("out/one.txt")), "1");
    EXPECT_EQ(ReadFile(tmp.File("out/three.txt")), "33");
    EXPECT_FALSE(testsupport::FileExists(tmp.File("out/two.txt")));
    ASSERT_EQ(z.failures.size(), 1u);
    EXPECT_EQ(z.failures[0].name, "two.txt");
    EXPECT_EQ(z.failures[0].pt, TArProcessType::ptExtract);
    EXPECT_EQ(z.failures[0].code, 23);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(progress.front(), 33);
    // A member failing its CRC check leaves a file of that name as it was, and no stray
    // temporary file beside it.
    WriteFile(tmp.File("out/two.txt"), "old contents");
    z.failures.clear();
    z->ExtractFiles("two.txt");
    EXPECT_EQ(z.failures.size(), 1u);
    EXPECT_EQ(ReadFile(tmp.File("out/two.txt")), "old contents");
    std::vector<std::string> left;
    if (DIR* dir = ::opendir(tmp.File("out").c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') left.push_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"one.txt", "three.txt", "two.txt"}));
}

TEST(ArchiveModel, ExtractFromEmptyArchiveFiresNoProgress) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({}));
    OpenZip z(tmp.File("t.zip"), false);
    int events = 0;
    z->OnArchiveProgress = [&](void*, int, bool&) { ++events; };
    z->SetBaseDirectory(tmp.Path());
    z->ExtractFiles("*.*");
    EXPECT_EQ(events, 0);
}

TEST(ArchiveModel, AbortDuringExtractionRaisesAndKeepsWhatIsDone) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("a", "1"), ziptest::StoredMember("b", "2")}));
    OpenZip z(tmp.File("t.zip"), false);
    z->SetBaseDirectory(tmp.Path());
    z->OnArchiveProgress = [&](void*, int, bool& abort) { abort = true; };
    EXPECT_THROW(z->ExtractFiles("*.*"), EArUserAbort);
    EXPECT_EQ(ReadFile(tmp.File("a")), "1");
    EXPECT_FALSE(testsupport::FileExists(tmp.File("b")));
}

// Freshening asks only for a disk file whose time stamp differs, older as well as newer, and
// reports a missing one as a failure that changes nothing; replacing asks no time stamp at all.
TEST(ArchiveModel, FreshenFollowsTheTimeStampReplaceDoesNot) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "same");
    SetMTime(tmp.File("a.txt"), 1650000000);
    OpenZip z(tmp.File("t.zip"), true);
    z->SetBaseDirectory(tmp.Path());
    z->StoreOptions = soStripPath;
    z->AddFiles(tmp.File("a.txt"));
    z->Save();
    std::vector<TArProcessType> confirms;
    z->OnConfirmProcessItem = [&](void*, TArArchiveItem*, TArProcessType pt, bool&) { confirms.push_back(pt); };
    z->FreshenItemAt(0);
    EXPECT_TRUE(confirms.empty());
    EXPECT_FALSE(z->IsDirty);
    for (time_t stamp : {time_t(1660000000), time_t(1600000000)}) {
        SetMTime(tmp.File("a.txt"), stamp);
        z->FreshenItemAt(0);
        EXPECT_EQ(z->Items(0)->Action, TArItemAction::iaFreshen) << stamp;
        z->Save();
    }
    z->ReplaceItemAt(0);  // the disk file is unchanged since that save
    EXPECT_EQ(z->Items(0)->Action, TArItemAction::iaReplace);
    EXPECT_TRUE(z->IsDirty);
    z->Save();
    EXPECT_EQ(confirms, (std::vector<TArProcessType>{TArProcessType::ptFreshen, TArProcessType::ptFreshen,
                                                     TArProcessType::ptReplace}));
    ::unlink(tmp.File("a.txt").c_str());
    z->FreshenItemAt(0);
    ASSERT_EQ(z.failures.size(), 1u);
    EXPECT_EQ(z.failures[0].pt, TArProcessType::ptFreshen);
    EXPECT_EQ(z->Items(0)->Action, TArItemAction::iaNone);
    EXPECT_FALSE(z->IsDirty);
}

// A refused addition is discarded; a refused or excluded member is not extracted but counts
// for the progress; a member with a pending change is saved before it is extracted.
TEST(ArchiveModel, RefusedAndExcludedMembers) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "a");
    {
        OpenZip z(tmp.File("new.zip"), true);
        z->OnConfirmProcessItem = [&](void*, TArArchiveItem*, TArProcessType, bool& confirm) { confirm = false; };
        z->AddFiles(tmp.File("a.txt"));
        EXPECT_EQ(z->Count(), 0);
        EXPECT_FALSE(z->IsDirty);
    }
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("a", "1"), ziptest::StoredMember("b", "2"),
                                                    ziptest::StoredMember("c.dat", "3")}));
    ::mkdir(tmp.File("out").c_str(), 0755);
    OpenZip z(tmp.File("t.zip"), false);
    z->SetBaseDirectory(tmp.File("out"));
    z->RenameItem(*z->Items(0), "renamed");
    int saves = 0;
    z->OnSave = [&](void*) { ++saves; };
    z->OnConfirmProcessItem = [&](void*, TArArchiveItem* item, TArProcessType, bool& confirm) {
        confirm = item->FileName() != "b";
    };
    std::vector<int> progress;
    z->OnArchiveProgress = [&](void*, int p, bool&) { progress.push_back(p); };
    z->ExtractFilesMatching("*", "*.dat");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ReadFile(tmp.File("out/renamed")), "1");
    EXPECT_FALSE(testsupport::FileExists(tmp.File("out/b")));
    EXPECT_FALSE(testsupport::FileExists(tmp.File("out/c.dat")));
    EXPECT_TRUE(z.failures.empty());
    // The save of the rename reports its own progress first.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(std::vector<int>(progress.end() - 4, progress.end()), (std::vector<int>{33, 66, 100, 100}));
}

TEST(ArchiveModel, PendingAddReachesTheFileOnlyWithSave) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "data");
    {
        OpenZip z(tmp.File("t.zip"), true);
        z->AddFiles(tmp.File("a.txt"));
        EXPECT_TRUE(z->IsDirty);
        EXPECT_EQ(ReadFile(tmp.File("t.zip")), "");
        z->Save();
        EXPECT_FALSE(z->IsDirty);
    }
    std::string saved = ReadFile(tmp.File("t.zip"));
    EXPECT_GT(saved.size(), 22u);
    struct stat before {};
    ::stat(tmp.File("t.zip").c_str(), &before);
    {
        OpenZip z(tmp.File("t.zip"), false);
        int saves = 0;
        z->OnSave = [&](void*) { ++saves; };
        z->Save();  // nothing pending
        EXPECT_EQ(saves, 0);
    }
    struct stat after {};
    ::stat(tmp.File("t.zip").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);  // not rewritten
    EXPECT_EQ(ReadFile(tmp.File("t.zip")), saved);
}

TEST(ArchiveModel, RefusedSaveStaysDirty) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "data");
    OpenZip z(tmp.File("t.zip"), true);
    z->OnConfirmSave = [](void*, bool& ok) { ok = false; };
    z->AddFiles(tmp.File("a.txt"));
    z->Save();
    EXPECT_TRUE(z->IsDirty);
    EXPECT_EQ(ReadFile(tmp.File("t.zip")), "");
}

TEST(ArchiveModel, BaseDirectoryRules) {
    TempProgramFolder tmp;
    OpenZip z(tmp.File("t.zip"), true);
    z->SetBaseDirectory(tmp.Path());  // given with a trailing separator
    EXPECT_EQ(z->BaseDirectory() + "/", tmp.Path());
    try {
        z->SetBaseDirectory(tmp.File("missing"));
        FAIL();
    } catch (const EArNoSuchDirectory& e) {
        EXPECT_EQ(e.Message, "Directory does not exist");
    }
    EXPECT_EQ(z->BaseDirectory() + "/", tmp.Path());
    z->SetBaseDirectory("/");
    EXPECT_EQ(z->BaseDirectory(), "/");
    z->SetBaseDirectory("");
    EXPECT_EQ(z->BaseDirectory(), "");
    // Extracting checks the base directory again.
    ::mkdir(tmp.File("gone").c_str(), 0755);
    z->SetBaseDirectory(tmp.File("gone"));
    ::rmdir(tmp.File("gone").c_str());
    EXPECT_THROW(z->ExtractFiles("*.*"), EArNoSuchDirectory);
    EXPECT_EQ(z->State, TArArchiveState::stIdle);
}

// A new archive, over a file or over a stream, takes the folder of the running program as its
// base: relative names find the program's files, not whatever folder the process stands in.
TEST(ArchiveModel, ANewArchiveStartsInTheProgramsOwnFolder) {
    TempProgramFolder tmp;
    std::error_code ec;
    const std::string exeFolder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    ASSERT_FALSE(ec);
    ASSERT_FALSE(exeFolder.empty());
    // The process stands in another folder, which holds a file the mask matches.
    const std::string probe = "base-probe-" + std::to_string(::getpid()) + ".txt";
    WriteFile(tmp.File(probe), "not the program's");
    const std::filesystem::path here = std::filesystem::current_path();
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{here};
    std::filesystem::current_path(tmp.Path());
    {
        OpenZip z(tmp.File("t.zip"), true);
        EXPECT_EQ(z->BaseDirectory(), exeFolder);
        z->AddFiles("base-probe-*.txt", 0);
        EXPECT_EQ(z->Count(), 0) << "a relative mask was taken in the current folder";
    }
    {
        TArZipArchive streamed(new fw::TMemoryStream, true, "memory.zip");
        EXPECT_EQ(streamed.BaseDirectory(), exeFolder);
    }
}

// A mask without a path or with a relative one is taken in the base directory. When that
// folder is gone, adding raises the input/output error with the system's error number at once,
// for a wildcard as for a plain name, and adds nothing; an absolute name still adds.
TEST(ArchiveModel, AddingFromABaseDirectoryThatIsGoneRaisesTheInputOutputError) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("kept.txt"), "k");
    for (const char* mask : {"*.txt", "one.txt", "sub/*.txt", "sub/one.txt"}) {
        ::mkdir(tmp.File("data").c_str(), 0755);
        OpenZip z(tmp.File("t.zip"), true);
        z->SetBaseDirectory(tmp.File("data"));
        ::rmdir(tmp.File("data").c_str());
        try {
            z->AddFiles(mask, 0);
            ADD_FAILURE() << mask << ": no error";
        } catch (const EArInOutError& e) {
            EXPECT_EQ(e.ErrorCode, ENOENT) << mask;
            TArErrorClass ec;
            int32_t code;
            ClassifyException(e, ec, code);
            EXPECT_EQ(ec, TArErrorClass::ecInOutError) << mask;
        }
        EXPECT_EQ(z->Count(), 0) << mask;
        EXPECT_FALSE(z->IsDirty) << mask;
        z->AddFiles(tmp.File("kept.txt"), 0);
        EXPECT_EQ(z->Count(), 1) << mask;
    }
}

TEST(ArchiveModel, RenameRelinksTheNameAndKeepsTheData) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("old.txt", "payload"), ziptest::StoredMember("b.txt", "b")}));
    {
        OpenZip z(tmp.File("t.zip"), false);
        z->RenameItem(*z->Items(0), "New.TXT");
        EXPECT_EQ(z->ItemList.IndexOfName("new.txt"), 0);
        EXPECT_EQ(z->ItemList.IndexOfName("old.txt"), -1);
        z->RenameItem(*z->Items(0), "B.TXT");  // taken
        ASSERT_EQ(z.failures.size(), 1u);
        EXPECT_EQ(z.failures[0].pt, TArProcessType::ptMove);
        EXPECT_EQ(z.failures[0].code, 7);
        z->Save();
    }
    OpenZip z(tmp.File("t.zip"), false);
    ASSERT_EQ(z->Count(), 2);
    EXPECT_EQ(z->Items(0)->FileName(), "New.TXT");
    fw::TMemoryStream out;
    z->ExtractToStream(0, out);
    EXPECT_EQ(out.DataString(), "payload");
}

TEST(ArchiveModel, DeletedMemberLeavesWithTheNextSave) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("a", "1"), ziptest::StoredMember("b", "2")}));
    {
        OpenZip z(tmp.File("t.zip"), false);
        z->DeleteItemAt(0);
        z->RenameItem(*z->Items(1), "A");  // the deleted member's name is free
        EXPECT_TRUE(z.failures.empty());
        std::vector<int> progress;
        z->OnArchiveProgress = [&](void*, int p, bool&) { progress.push_back(p); };
        z->Save();
        EXPECT_EQ(z->Count(), 1);
        // Every member counts for the progress, the one left out too.
        ASSERT_GE(progress.size(), 2u);
        EXPECT_EQ(progress[0], 45);
        EXPECT_EQ(progress[1], 90);
        EXPECT_EQ(progress.back(), 100);
    }
    OpenZip z(tmp.File("t.zip"), false);
    ASSERT_EQ(z->Count(), 1);
    EXPECT_EQ(z->Items(0)->FileName(), "A");
    fw::TMemoryStream out;
    z->ExtractToStream(0, out);
    EXPECT_EQ(out.DataString(), "2");
}

TEST(ArchiveModel, SecondOperationWhileBusyIsRefused) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "a");
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("x", "1")}));
    OpenZip z(tmp.File("t.zip"), false);
    z->SetBaseDirectory(tmp.Path());
    std::string seen;
    z->OnArchiveProgress = [&](void*, int, bool&) {
        try {
            z->AddFiles(tmp.File("a.txt"));
        } catch (const EArBusy& e) {
            seen = e.Message;
        }
    };
    z->ExtractFiles("*.*");
    EXPECT_EQ(seen, "Archive is busy - cannot process new requests");
    EXPECT_EQ(z->Count(), 1);
    // Once the operation is over the archive takes requests again.
    z->OnArchiveProgress = nullptr;
    z->AddFiles(tmp.File("a.txt"));
    EXPECT_EQ(z->Count(), 2);
}

TEST(ArchiveModel, LogRecordsConfirmedActions) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "a");
    OpenZip z(tmp.File("t.zip"), true);
    z->SetLogFile(tmp.File("zip.log"));
    z->SetLogging(true);
    z->StoreOptions = soStripPath;
    z->AddFiles(tmp.File("a.txt"));
    z->SetLogging(false);
    std::string log = ReadFile(tmp.File("zip.log"));
    EXPECT_EQ(log.rfind(tmp.File("t.zip") + " logging ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\na.txt added "), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    // The time stamp is the clock's, in the short date and long time formats of the settings.
    fw::TFakeClock clock(fw::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    fw::SetClock(&clock);
    fw::FormatSettings().ShortDateFormat = "dd.mm.yyyy";
    fw::FormatSettings().LongTimeFormat = "hh:nn:ss";
    WriteFile(tmp.File("b.txt"), "b");
    z->SetLogging(true);
    z->AddFiles(tmp.File("b.txt"));
    z->SetLogging(false);
    fw::ResetFormatSettings();
    fw::SetClock(nullptr);
    log = ReadFile(tmp.File("zip.log"));
    EXPECT_NE(log.find("\r\nb.txt added 05.03.2024 14:07:09\r\n"), std::string::npos) << log;
    z->SetLogFile(tmp.File("nodir/zip.log"));
    EXPECT_THROW(z->SetLogging(true), EArBadStream);
}

TEST(ArchiveModel, OperationsOnUnusableArchiveRaise) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("bad.zip"), "this is not an archive at all");
    auto a = std::make_unique<TArZipArchive>(tmp.File("bad.zip"), fw::fmOpenRead);
    try {
        a->Load();
        FAIL();
    } catch (const EArZipInvalid& e) {
        EXPECT_EQ(e.Message, "Invalid file - not a PKZip file");
    }
    EXPECT_EQ(a->State, TArArchiveState::stInvalid);
    try {
        a->ExtractFiles("*.*");
        FAIL();
    } catch (const EArNoArchive& e) {
        EXPECT_EQ(e.ErrorCode, 27);
    }
    int confirms = 0;
    a->OnConfirmSave = [&](void*, bool&) { ++confirms; };
    a->IsDirty = true;
    a->Save();  // nothing to save into
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(ReadFile(tmp.File("bad.zip")), "this is not an archive at all");
}

TEST(ArchiveModel, LoadReportsEachEntryAndAnAbortLeavesTheArchiveUnusable) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), ziptest::BuildZip({ziptest::StoredMember("a", "1"), ziptest::StoredMember("b", "2"),
                                                    ziptest::StoredMember("c", "3"), ziptest::StoredMember("d", "4")}));
    auto a = std::make_unique<TArZipArchive>(tmp.File("t.zip"), fw::fmOpenRead);
    std::vector<int> progress;
    a->OnArchiveProgress = [&](void*, int p, bool&) { progress.push_back(p); };
    a->Load();
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100, 100}));
    a = std::make_unique<TArZipArchive>(tmp.File("t.zip"), fw::fmOpenRead);
    a->OnArchiveProgress = [&](void*, int p, bool& abort) { abort = p >= 50; };
    EXPECT_THROW(a->Load(), EArUserAbort);
    EXPECT_EQ(a->State, TArArchiveState::stInvalid);
}

TEST(ArchiveModel, OnLoadSeesTheStateTheLoadLeaves) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("good.zip"), ziptest::BuildZip({ziptest::StoredMember("a", "1")}));
    WriteFile(tmp.File("bad.zip"), "this is not an archive at all");
    const std::pair<const char*, TArArchiveState> cases[] = {{"good.zip", TArArchiveState::stIdle},
                                                             {"bad.zip", TArArchiveState::stInvalid}};
    for (const auto& [file, expected] : cases) {
        auto a = std::make_unique<TArZipArchive>(tmp.File(file), fw::fmOpenRead);
        std::vector<TArArchiveState> seen;
        a->OnLoad = [&](void*) { seen.push_back(a->State); };
        try {
            a->Load();
        } catch (const EArException&) {
        }
        EXPECT_EQ(seen, std::vector<TArArchiveState>{expected}) << file;
        EXPECT_EQ(a->State, expected) << file;
    }
}
}  // namespace archive_model_test
