#include "framework/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "framework/core/program_folder.h"
#include "framework/core/url_opener.h"
#include "support/temp_folder.h"

namespace files_test {

using namespace fw;

TEST(Files, PathPiecesSplitOnBothSeparators) {
    struct Case {
        std::string path, name, dirWithDelim, dir, ext;
    } cases[] = {
        {"/home/t/GBOOKS/Period1.gbk", "Period1.gbk", "/home/t/GBOOKS/", "/home/t/GBOOKS", ".gbk"},
        {"C:\\TALLIBAR\\TSETUP.TST", "TSETUP.TST", "C:\\TALLIBAR\\", "C:\\TALLIBAR", ".TST"},
        {"data\\sub/file", "file", "data\\sub/", "data\\sub", ""},
        {"dir.v2/readme", "readme", "dir.v2/", "dir.v2", ""},
        {"plain.txt", "plain.txt", "", "", ".txt"},
        {"/root", "root", "/", "/", ""},
        {"folder/", "", "folder/", "folder", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.dirWithDelim);
        EXPECT_EQ(ExtractFileDir(c.path), c.dir);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    }
    EXPECT_EQ(ChangeFileExt("a/b.old", ".new"), "a/b.new");
    EXPECT_EQ(ChangeFileExt("a.d/b", ".new"), "a.d/b.new");
    EXPECT_EQ(ChangeFileExt("a/b.old", ""), "a/b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a//"), "a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(SplitPath("\\a//b\\c/"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Files, SafeRelativeNames) {
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"lesson/notes.txt", true}, {"a\\b.txt", true},  {"../etc/passwd", false}, {"a/../../b", false},
        {"/etc/passwd", false},     {"\\x", false},      {"C:\\x", false},         {"c:x", false},
        {"", false},                {"..hidden", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
    EXPECT_TRUE(IsAbsolutePath("D:/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
}

TEST(Files, MasksMatchLikeDos) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"exam.tst", "*.tst", true},   {"EXAM.TST", "*.tst", true},  {"exam.tst.bak", "*.tst", false},
        {"README", "*.*", true},       {"README", "READ*.*", true},  {"a.b", "?.b", true},
        {"ab.b", "?.b", false},        {"gb1.gbk", "gb?.gbk", true}, {"x", "", false},
        {"period12.gbk", "*1*.g*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(Files, CreateCopyRenameDelete) {
    testsupport::TempProgramFolder home;
    std::string deep = home.File("a/b/c");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_FALSE(FileExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + "/"));  // already there

    std::string src = home.File("a/src.dat");
    testsupport::WriteFile(src, std::string("bytes\0\xFF", 7));
    EXPECT_TRUE(FileExists(src));
    EXPECT_EQ(FileSize(src), 7);
    EXPECT_EQ(FileSize(home.File("none")), -1);

    ASSERT_TRUE(FileSetTimeUnix(src, 1700000000));
    std::string dst = home.File("a/b/dst.dat");
    EXPECT_TRUE(CopyFile(src, dst, true));
    EXPECT_EQ(testsupport::ReadFile(dst), std::string("bytes\0\xFF", 7));
    EXPECT_EQ(FileTimeUnix(dst), 1700000000);  // keeps the time stamp
    EXPECT_FALSE(CopyFile(src, dst, true));    // target exists
    testsupport::WriteFile(src, "new");
    EXPECT_TRUE(CopyFile(src, dst, false));
    EXPECT_EQ(testsupport::ReadFile(dst), "new");
    EXPECT_FALSE(CopyFile(home.File("none"), dst, false));
    EXPECT_EQ(testsupport::ReadFile(dst), "new");  // a failed copy leaves the target

    EXPECT_FALSE(RenameFile(src, dst));  // will not replace
    EXPECT_TRUE(RenameFile(src, home.File("a/moved.dat")));
    EXPECT_FALSE(FileExists(src));
    EXPECT_TRUE(DeleteFile(home.File("a/moved.dat")));
    EXPECT_FALSE(DeleteFile(home.File("a/moved.dat")));
    EXPECT_FALSE(DeleteFile(deep));  // not a file
}

TEST(Files, DosDateTimes) {
    testsupport::TempProgramFolder home;
    std::string f = home.File("f");
    testsupport::WriteFile(f, "x");
    // 2026-12-12 13:45:30 local time.
    int32_t dos = static_cast<int32_t>(((2026u - 1980u) << 25) | (12u << 21) | (12u << 16) | (13u << 11) |
                                       (45u << 5) | 15u);
    ASSERT_TRUE(FileSetDate(f, dos));
    EXPECT_EQ(FileAge(f), dos);
    EXPECT_EQ(UnixToFileDate(FileDateToUnix(dos)), dos);
    EXPECT_EQ(FileAge(home.File("none")), -1);
    EXPECT_EQ(FileDateToUnix(static_cast<int32_t>((13u << 21) | (1u << 16))), -1);  // month 13
}

TEST(Files, FindFileNoCaseAndResolvePath) {
    testsupport::TempProgramFolder home;
    ForceDirectories(home.File("GBOOKS"));
    testsupport::WriteFile(home.File("GBOOKS/Period1.GBK"), "x");
    EXPECT_EQ(FindFileNoCase(home.Path(), "gbooks"), home.File("GBOOKS"));
    EXPECT_EQ(FindFileNoCase(home.File("GBOOKS"), "PERIOD1.gbk"), home.File("GBOOKS/Period1.GBK"));
    EXPECT_EQ(FindFileNoCase(home.Path(), "missing.txt"), home.File("missing.txt"));
    EXPECT_EQ(ResolvePathNoCase(home.Path() + "gbooks\\period1.gbk"), home.File("GBOOKS/Period1.GBK"));
    EXPECT_EQ(ResolvePathNoCase(home.Path() + "gbooks/new.gbk"), home.File("GBOOKS/new.gbk"));
}

TEST(Files, ListingWithWildcards) {
    testsupport::TempProgramFolder home;
    testsupport::WriteFile(home.File("b.tst"), "12");
    testsupport::WriteFile(home.File("A.TST"), "1");
    testsupport::WriteFile(home.File("c.txt"), "");
    testsupport::WriteFile(home.File(".hidden.tst"), "");
    ForceDirectories(home.File("sub.tst"));

    auto names = [](const std::vector<TSearchRec>& recs) {
        std::vector<std::string> r;
        for (auto& s : recs) r.push_back(s.Name);
        return r;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(FindFiles(home.File("*.tst"), faAnyFile & ~faHidden & ~faDirectory)), (V{"A.TST", "b.tst"}));
    EXPECT_EQ(names(FindFiles(home.File("*.tst"), faAnyFile)), (V{".hidden.tst", "A.TST", "b.tst", "sub.tst"}));
    EXPECT_TRUE(FindFiles(home.File("nowhere/*.*"), faAnyFile).empty());

    TSearchRec rec;
    V seen;
    int64_t total = 0;
    for (int rc = FindFirst(home.File("*.t?t"), faArchive, rec); rc == 0; rc = FindNext(rec)) {
        seen.push_back(rec.Name);
        total += rec.Size;
        EXPECT_EQ(rec.Attr & faDirectory, 0);
    }
    FindClose(rec);
    EXPECT_EQ(seen, (V{"A.TST", "b.tst", "c.txt"}));
    EXPECT_EQ(total, 3);
}

TEST(Files, TempFilesAndDiskSpace) {
    testsupport::TempProgramFolder home;
    std::string a = CreateTempFile(home.Path(), "tb");
    std::string b = CreateTempFile(home.Path(), "tb");
    EXPECT_NE(a, b);
    EXPECT_TRUE(FileExists(a));
    EXPECT_EQ(ExtractFilePath(a), home.Path());
    EXPECT_EQ(ExtractFileName(a).substr(0, 2), "tb");
    EXPECT_GT(DiskFree(home.Path()), 0);
    EXPECT_GT(DiskFree(home.File("not/yet/made")), 0);  // measured on the nearest existing folder
    EXPECT_THROW(CreateTempFile(home.File("missing"), "x"), EFCreateError);
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
}

TEST(ProgramFolder, FollowsTallibarHomeAndIsCreated) {
    testsupport::TempProgramFolder home;
    EXPECT_EQ(ProgramFolder(), home.Path());
    std::string nested = home.File("nested/home");
    ::setenv("TALLIBAR_HOME", nested.c_str(), 1);
    EXPECT_EQ(ProgramFolder(), nested + "/");
    EXPECT_TRUE(DirectoryExists(nested));
    EXPECT_EQ(ProgramFile("TSETUP.TST"), nested + "/TSETUP.TST");
}

TEST(ProgramFolder, FallsBackToXdgDataHome) {
    testsupport::TempProgramFolder home;
    std::string xdg = home.File("xdg");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::unsetenv("TALLIBAR_HOME");
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    std::string folder = ProgramFolder();
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder, xdg + "/tallibar/");
    EXPECT_TRUE(DirectoryExists(folder));
}

namespace {
class RecordingOpener : public IUrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};
}  // namespace

TEST(UrlOpener, OnlyWebAndMailLinksReachTheOpener) {
    RecordingOpener rec;
    IUrlOpener* old = SetUrlOpener(&rec);
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://example.com/", true},  {"HTTPS://example.com/a?b=c", true}, {"mailto:teacher@example.com", true},
        {"file:///etc/passwd", false},  {"javascript:alert(1)", false},       {"ftp://example.com", false},
        {"http://", false},             {"https://a\nb", false},              {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenURL(c.url), c.allowed) << c.url;
    EXPECT_EQ(rec.opened.size(), 3u);
    SetUrlOpener(old);
    EXPECT_NE(&UrlOpener(), &rec);
}
}  // namespace files_test
