#include "framework/core/streams.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "framework/core/files.h"
#include "support/temp_folder.h"

namespace streams_test {

using namespace fw;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;

TEST(MemoryStream, ReadWriteSeekAndGrow) {
    TMemoryStream m;
    m.WriteString("hello");
    m.SetPosition(2);
    m.WriteString("LLOX");
    EXPECT_EQ(m.DataString(), "heLLOX");
    m.SetPosition(1);
    char buf[3] = {};
    EXPECT_EQ(m.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "eLL");
    m.Seek(-1, TSeekOrigin::soEnd);
    EXPECT_EQ(m.ReadByte(), 'X');
    EXPECT_EQ(m.Read(buf, 3), 0);
    EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
    m.SetSize(2);
    EXPECT_EQ(m.DataString(), "he");
    EXPECT_EQ(m.Position(), 2);
}

TEST(FileStream, CreateOpenAndMissingFile) {
    TempProgramFolder home;
    {
        TFileStream f(home.File("a.bin"), fmCreate);
        f.WriteString(std::string("x\0y", 3));
    }
    TFileStream r(home.File("a.bin"), fmOpenRead);
    EXPECT_EQ(r.Size(), 3);
    EXPECT_EQ(r.ReadAll(), std::string("x\0y", 3));
    EXPECT_THROW(TFileStream(home.File("missing"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(home.File("no/such/dir/f"), fmCreate), EFCreateError);
}

TEST(AtomicFileWriter, OldFileSurvivesUntilCommit) {
    TempProgramFolder home;
    std::string path = home.File("doc.ini");
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    {
        TAtomicFileWriter w(path);
        w.WriteString("new contents");
        EXPECT_EQ(ReadFile(path), "old");
        // abandoned: destructor removes the temporary file
    }
    EXPECT_EQ(ReadFile(path), "old");
    {
        TAtomicFileWriter w(path);
        w.WriteString("new contents");
        w.Commit();
    }
    EXPECT_EQ(ReadFile(path), "new contents");
    // A folder that does not exist: the writer refuses and nothing is created.
    EXPECT_FALSE(WriteFileAtomic(home.File("nope/doc.ini"), "x"));
}

// A save through a symbolic link replaces the file the link points at (through a chain of
// links too), and the link stays a link; the new file keeps the old one's permissions.
TEST(AtomicFileWriter, WritesThroughLinksAndKeepsThePermissions) {
    TempProgramFolder home;
    const std::string target = home.File("real/doc.ini"), link = home.File("doc.ini"), chain = home.File("chain.ini");
    std::filesystem::create_directories(home.File("real"));
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink("real/doc.ini", link);
    std::filesystem::create_symlink(link, chain);
    ASSERT_TRUE(WriteFileAtomic(chain, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_EQ(ReadFile(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A link to a file not made yet makes it where the link points.
    std::filesystem::create_symlink("real/later.ini", home.File("later.ini"));
    ASSERT_TRUE(WriteFileAtomic(home.File("later.ini"), "made"));
    EXPECT_EQ(ReadFile(home.File("real/later.ini")), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(home.File("later.ini")));
}

// A file no one may write to is refused, whoever runs the program: it stays as it was, with its
// mode, and the reason says it is read-only.
TEST(AtomicFileWriter, RefusesAReadOnlyFile) {
    TempProgramFolder home;
    const std::string path = home.File("locked.ini");
    ASSERT_TRUE(WriteFileAtomic(path, "kept"));
    ::chmod(path.c_str(), 0444);
    EXPECT_TRUE(FileIsReadOnly(path));
    EXPECT_FALSE(WriteFileAtomic(path, "replaced"));
    EXPECT_EQ(LastWriteFailure(), TWriteFailure::wfReadOnly);
    EXPECT_EQ(WriteFailureReason(), "The file is read-only, so it was left as it is.");
    EXPECT_EQ(ReadFile(path), "kept");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ::chmod(path.c_str(), 0644);
    EXPECT_FALSE(FileIsReadOnly(path));
    EXPECT_TRUE(WriteFileAtomic(path, "replaced"));
    EXPECT_EQ(LastWriteFailure(), TWriteFailure::wfNone);
}

// A writer removes the temporaries a killed writer of the same file left, and only those,
// through a list made by one scan of the folder: the process's own (every save in the folder
// after the first uses it) or one an extraction keeps. The list knows only what was there at
// the scan, so temporaries of writers started later survive; a new run of the program (the
// list cleared) scans again and removes them.
TEST(AtomicFileWriter, LeftoverTemporariesOfTheSameFileGo) {
    for (bool own : {false, true}) {
        SCOPED_TRACE(own ? "a list of the caller's own" : "the process's list");
        TempProgramFolder home;
        // Left by a killed run: plain writes, so no scan happens before the first save.
        testsupport::WriteFile(home.File(".a.txt.tmpABCDEF"), "killed");
        testsupport::WriteFile(home.File(".b.txt.tmpGHIJKL"), "killed");
        testsupport::WriteFile(home.File(".a.txt.tmp"), "not a temporary");
        TStaleTemporaries known;
        TStaleTemporaries& list = own ? known : ProcessStaleTemporaries();
        {
            TAtomicFileWriter first(home.File("c.txt"), own ? &known : nullptr);
            first.Commit();
        }
        // Appears after the scan, as the temporary of a writer still at work would.
        testsupport::WriteFile(home.File(".a.txt.tmpLATER1"), "live");
        ASSERT_TRUE(WriteFileAtomic(home.File("d.txt"), "d"));  // a save between
        {
            TAtomicFileWriter w(home.File("a.txt"), own ? &known : nullptr);
            w.WriteString("new");
            w.Commit();
        }
        EXPECT_EQ(ReadFile(home.File("a.txt")), "new");
        EXPECT_FALSE(FileExists(home.File(".a.txt.tmpABCDEF")));
        EXPECT_TRUE(FileExists(home.File(".a.txt.tmpLATER1")));
        EXPECT_TRUE(FileExists(home.File(".b.txt.tmpGHIJKL")));
        EXPECT_TRUE(FileExists(home.File(".a.txt.tmp")));
        // The next run scans afresh: now the later temporary is a leftover too.
        list.Clear();
        {
            TAtomicFileWriter w(home.File("a.txt"), own ? &known : nullptr);
            w.Commit();
        }
        EXPECT_FALSE(FileExists(home.File(".a.txt.tmpLATER1")));
        EXPECT_TRUE(FileExists(home.File(".b.txt.tmpGHIJKL")));
    }
}

TEST(AtomicFileWriter, FailedRenameLeavesOldFile) {
    TempProgramFolder home;
    std::string target = home.File("sub");
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    testsupport::WriteFile(target + "/keep", "k");
    // Renaming a file over a non-empty folder fails: the commit must report it.
    TAtomicFileWriter w(target);
    w.WriteString("data");
    EXPECT_THROW(w.Commit(), EWriteError);
    EXPECT_EQ(ReadFile(target + "/keep"), "k");
}

TEST(AtomicFileWriter, ShortOrFailedWriteMakesTheCommitFail) {
    // A file size limit makes the system cut writes short (after limit bytes) or refuse them
    // (limit 0), as a full disk would.
    TempProgramFolder home;
    const std::string path = home.File("doc.ini");
    ASSERT_TRUE(WriteFileAtomic(path, "old contents"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const std::string bytes(100, 'n');
    for (rlim_t limit : {rlim_t(0), rlim_t(16)}) {
        TAtomicFileWriter w(path);
        rlimit small{limit, saved.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int64_t written = w.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(written, static_cast<int64_t>(limit));
        EXPECT_THROW(w.Commit(), EWriteError) << limit;
        EXPECT_EQ(ReadFile(path), "old contents") << limit;
        // The teacher is told why: as far as the file goes, the disk is full.
        EXPECT_EQ(LastWriteFailure(), TWriteFailure::wfNoSpace) << limit;
        EXPECT_EQ(WriteFailureReason(), "There is no space left on the disk.");
    }
    std::signal(SIGXFSZ, previousHandler);
    // The next write starts without the reason of this one.
    ASSERT_TRUE(WriteFileAtomic(path, "new contents"));
    EXPECT_EQ(LastWriteFailure(), TWriteFailure::wfNone);
}

TEST(AtomicFileWriter, FailuresAreNamedByTheirCause) {
    const struct {
        int err;
        TWriteFailure failure;
    } rows[] = {{ENOSPC, TWriteFailure::wfNoSpace},    {EDQUOT, TWriteFailure::wfNoSpace},
                {EACCES, TWriteFailure::wfNotWritable}, {EROFS, TWriteFailure::wfNotWritable},
                {EPERM, TWriteFailure::wfNotWritable},  {EIO, TWriteFailure::wfOther},
                {0, TWriteFailure::wfNone}};
    for (const auto& r : rows) {
        NoteWriteFailure(r.err);
        EXPECT_EQ(LastWriteFailure(), r.failure) << r.err;
    }
    NoteWriteFailure(EROFS);
    EXPECT_EQ(WriteFailureReason(), "The folder cannot be written to (it is read-only or you may not change it).");
    NoteWriteFailure(EIO);
    EXPECT_EQ(WriteFailureReason(), "");
    // A folder that is not there is no full disk and no locked folder either.
    TempProgramFolder home;
    EXPECT_FALSE(WriteFileAtomic(home.File("missing/doc.ini"), "x"));
    EXPECT_EQ(LastWriteFailure(), TWriteFailure::wfOther);
    NoteWriteFailure(0);
}

// The file stream buffers reads and writes: a long mixed run of small and large reads,
// writes, seeks (inside and outside what is buffered, past the end) and size changes gives
// the same bytes, positions and results as a memory stream doing the same.
TEST(FileStream, BufferedRunMatchesAMemoryStream) {
    TempProgramFolder home;
    TFileStream f(home.File("run.bin"), fmCreate);
    TMemoryStream m;
    uint32_t x = 12345;
    auto next = [&x](uint32_t n) {
        x = x * 134775813u + 1;
        return (x >> 8) % n;
    };
    std::string chunk(270000, '\0');  // room for the largest write (from + n) below
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31 + 7);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        int64_t size = m.Size();
        switch (next(6)) {
            case 0: {  // write small or large
                int64_t n = next(4) == 0 ? 70000 + next(100000) : next(300);
                int64_t from = next(100000);
                EXPECT_EQ(f.Write(chunk.data() + from, n), n);
                m.Write(chunk.data() + from, n);
                break;
            }
            case 1:
            case 2: {  // read small or large
                int64_t n = next(5) == 0 ? 66000 + next(100000) : next(500);
                std::string a(static_cast<size_t>(n), '\0'), b(static_cast<size_t>(n), '\0');
                int64_t ra = f.Read(a.data(), n), rb = m.Read(b.data(), n);
                ASSERT_EQ(ra, rb);
                ASSERT_EQ(a.substr(0, static_cast<size_t>(ra)), b.substr(0, static_cast<size_t>(rb)));
                break;
            }
            case 3: {  // seek from any origin, sometimes past the end
                int64_t target = next(static_cast<uint32_t>(size + 2000));
                int64_t relative = target - m.Position();
                switch (next(3)) {
                    case 0: ASSERT_EQ(f.Seek(target, TSeekOrigin::soBeginning), m.Seek(target, TSeekOrigin::soBeginning)); break;
                    case 1: ASSERT_EQ(f.Seek(relative, TSeekOrigin::soCurrent), m.Seek(relative, TSeekOrigin::soCurrent)); break;
                    default: ASSERT_EQ(f.Seek(target - size, TSeekOrigin::soEnd), m.Seek(target - size, TSeekOrigin::soEnd)); break;
                }
                break;
            }
            case 4:
                if (next(10) == 0) {
                    int64_t n = next(static_cast<uint32_t>(size + 1000));
                    f.SetSize(n);
                    m.SetSize(n);
                }
                break;
            default:
                ASSERT_EQ(f.Size(), m.Size());
                ASSERT_EQ(f.Position(), m.Position());
                break;
        }
    }
    f.Flush();
    EXPECT_EQ(ReadFile(home.File("run.bin")), m.DataString());
}

TEST(FileStream, WritesReachTheFileAndReadOnlyStreamsRefuseThem) {
    TempProgramFolder home;
    {
        TFileStream f(home.File("w.bin"), fmCreate);
        f.WriteString("abc");
        f.SetPosition(1);
        f.WriteString("X");
        EXPECT_EQ(f.Size(), 3);
    }  // the destructor writes what is buffered
    EXPECT_EQ(ReadFile(home.File("w.bin")), "aXc");
    TFileStream r(home.File("w.bin"), fmOpenRead);
    EXPECT_THROW(r.WriteString("zz"), EWriteError);
    r.SetPosition(1);
    EXPECT_EQ(r.ReadAll(), "Xc");
}

TEST(MemoryStream, AdoptsBytesAndReadAllTakesTheRest) {
    std::string bytes(100000, 'q');
    bytes[99999] = 'z';
    TMemoryStream m(std::move(bytes));
    EXPECT_EQ(m.Size(), 100000);
    m.SetPosition(99990);
    EXPECT_EQ(m.ReadAll(), std::string(9, 'q') + "z");
    EXPECT_EQ(m.ReadAll(), "");
}
}  // namespace streams_test
