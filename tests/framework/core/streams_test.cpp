#include "framework/core/streams.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "support/temp_folder.h"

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
    }
    std::signal(SIGXFSZ, previousHandler);
}
