// The zipper and unzipper as backup and restore use them, and the progress meter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "support/temp_folder.h"
#include "zip/components.h"
#include "zip/compress.h"
#include "zip/zip_crypt.h"
#include "zip_test_helpers.h"

namespace components_test {

using namespace zip;
using namespace ziptest;

using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

std::map<std::string, std::string> BackupFiles(const std::string& dir) {
    std::map<std::string, std::string> files = {
        {"CLASS1.GBK", ClassText(60000)},
        {"TEST1.TST", ClassText(20000) + RandomBytes(500, 1)},
        {"PHOTO.GIF", RandomBytes(80000, 2)},
        {"EMPTY.RPT", ""},
        {"TSETUP.TST", "[Setup]\r\nVersion=172\r\n"},
    };
    ::mkdir(dir.c_str(), 0755);
    for (auto& [n, d] : files) WriteFile(dir + n, d);
    return files;
}

// The backup: a new archive, AutoSave on, one AddFiles per file by full path.
int Backup(const std::string& archive, const std::string& dir, const std::map<std::string, std::string>& files,
           const std::string& password) {
    ::unlink(archive.c_str());
    TArZipper z;
    z.SetStoreOptions(soStripPath);
    z.SetPassword(password);
    z.SetFileName(archive);
    z.SetAutoSave(true);
    for (auto& [n, d] : files) z.AddFiles(dir + n, 0);
    int failures = z.FailureCount();
    z.CloseArchive();
    z.SetPassword("");
    return failures;
}

struct RestoreResult {
    std::vector<std::pair<std::string, int32_t>> failures;
    int asks = 0;
};

// The restore: members under their bare names into an existing folder.
RestoreResult Restore(const std::string& archive, const std::string& dir, const std::string& firstPassword,
                      std::vector<std::string> answers = {}, const std::string& mask = "*.*") {
    RestoreResult r;
    TArUnZipper u;
    u.SetExtractOptions(0);
    u.OnNeedPassword = [&](void*, std::string& pw) {
        pw = r.asks < static_cast<int>(answers.size()) ? answers[static_cast<size_t>(r.asks)] : "";
        ++r.asks;
    };
    u.OnProcessItemFailure = [&](void*, TArArchiveItem* item, TArProcessType pt, TArErrorClass ec, int32_t code) {
        EXPECT_EQ(pt, TArProcessType::ptExtract);
        EXPECT_EQ(ec, TArErrorClass::ecLibraryError);
        r.failures.push_back({item->FileName(), code});
    };
    u.SetPassword(firstPassword);
    u.SetFileName(archive);
    u.SetBaseDirectory(dir);
    u.ExtractFiles(mask);
    u.CloseArchive();
    return r;
}

}  // namespace

TEST(ZipComponents, BackupAndRestoreRoundTrip) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    for (std::string pw : {"", "Mr. Smith's pw"}) {
        std::string archive = tmp.File("backup.zip");
        EXPECT_EQ(Backup(archive, tmp.File("data/"), files, pw), 0);
        std::string out = tmp.File(pw.empty() ? "plain/" : "secret/");
        ::mkdir(out.c_str(), 0755);
        auto r = Restore(archive, out, pw);
        EXPECT_TRUE(r.failures.empty());
        EXPECT_EQ(r.asks, 0);
        for (auto& [n, d] : files) EXPECT_TRUE(ReadFile(out + n) == d) << n;
        // Encrypted when a password was given, also for stored members.
        TArUnZipper u;
        u.SetFileName(archive);
        for (int i = 0; i < u.Count(); ++i) EXPECT_EQ(u.Items(i)->IsEncrypted(), !pw.empty());
    }
}

TEST(ZipComponents, SingleMemberRestore) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    Backup(tmp.File("b.zip"), tmp.File("data/"), files, "");
    ::mkdir(tmp.File("out").c_str(), 0755);
    auto r = Restore(tmp.File("b.zip"), tmp.File("out/"), "", {}, "class1.gbk");
    EXPECT_TRUE(r.failures.empty());
    EXPECT_TRUE(testsupport::FileExists(tmp.File("out/CLASS1.GBK")));
    EXPECT_FALSE(testsupport::FileExists(tmp.File("out/TEST1.TST")));
}

TEST(ZipComponents, WrongPasswordAsksThenReportsCodeFourAndKeepsExistingFiles) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    Backup(tmp.File("b.zip"), tmp.File("data/"), files, "right");
    ::mkdir(tmp.File("out").c_str(), 0755);
    WriteFile(tmp.File("out/CLASS1.GBK"), "the teacher's current class file");
    auto r = Restore(tmp.File("b.zip"), tmp.File("out/"), "", {"wrong1", "wrong2", "wrong3"});
    // Three checks per member, then code 4; later members ask again (the answer is empty:
    // the teacher gave up).
    EXPECT_EQ(r.failures.size(), files.size());
    for (auto& f : r.failures) EXPECT_EQ(f.second, 4) << f.first;
    EXPECT_EQ(ReadFile(tmp.File("out/CLASS1.GBK")), "the teacher's current class file");
    EXPECT_FALSE(testsupport::FileExists(tmp.File("out/TEST1.TST")));
    std::vector<std::string> left;
    CollectFiles(tmp.File("out/*"), left, false);
    EXPECT_EQ(left.size(), 1u);  // no temporary files either
}

TEST(ZipComponents, AnswerAfterTheLastCheckIsNotTriedButKeptForLaterMembers) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    Backup(tmp.File("b.zip"), tmp.File("data/"), files, "right");
    ::mkdir(tmp.File("out").c_str(), 0755);
    auto r = Restore(tmp.File("b.zip"), tmp.File("out/"), "", {"wrong1", "wrong2", "right"});
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].second, 4);
    EXPECT_EQ(r.asks, 3);
    EXPECT_EQ(r.failures[0].first, files.begin()->first);
    for (auto it = std::next(files.begin()); it != files.end(); ++it)
        EXPECT_TRUE(ReadFile(tmp.File("out/") + it->first) == it->second) << it->first;
}

TEST(ZipComponents, AnswerToPromptStaysInUse) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    Backup(tmp.File("b.zip"), tmp.File("data/"), files, "right");
    ::mkdir(tmp.File("out").c_str(), 0755);
    auto r = Restore(tmp.File("b.zip"), tmp.File("out/"), "", {"right"});
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(r.asks, 1);
    for (auto& [n, d] : files) EXPECT_TRUE(ReadFile(tmp.File("out/") + n) == d) << n;
}

// The empty password is a key like any other. A member encrypted with it extracts with the
// empty password in hand, through every way of reading a member, whether or not somebody could
// be asked for another: the password in hand is tried first.
TEST(ZipComponents, MemberEncryptedWithTheEmptyPasswordNeedsNobodyToAsk) {
    TempProgramFolder tmp;
    const std::string plain = "[Setup]\r\nVersion=172\r\n";
    RawMember m = StoredMember("TSETUP.TST", plain);
    {
        fw::TMemoryStream out;
        fw::TStream* s = &out;
        TArZDecoder enc("", true, m.crc, &s);
        enc.WriteHeader();
        std::string data = plain;
        enc.EncryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
        m.data = out.DataString() + data;
        m.flags = 1;
    }
    WriteFile(tmp.File("e.zip"), BuildZip({m}));
    ::mkdir(tmp.File("out").c_str(), 0755);
    TArUnZipper u;
    u.SetExtractOptions(0);
    std::vector<int32_t> codes;
    u.OnProcessItemFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t code) { codes.push_back(code); };
    u.SetFileName(tmp.File("e.zip"));
    u.SetBaseDirectory(tmp.File("out/"));
    u.ExtractFiles("*.*");
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(ReadFile(tmp.File("out/TSETUP.TST")), plain);
    fw::TMemoryStream stream;
    u.ExtractToStream("TSETUP.TST", stream);
    EXPECT_EQ(stream.DataString(), plain);
    EXPECT_EQ(u.TestFiles("*.*"), 0);
    // A password that does not check this member's header.
    std::string wrong;
    for (int i = 0; wrong.empty(); ++i) {
        TArZDecoder probe("wrong" + std::to_string(i), true, m.crc, nullptr);
        probe.InitKeys();
        std::string h = m.data.substr(0, 12);
        probe.DecryptBuffer(reinterpret_cast<uint8_t*>(h.data()), 12);
        if (static_cast<uint8_t>(h[11]) != static_cast<uint8_t>(m.crc >> 24)) wrong = "wrong" + std::to_string(i);
    }
    // With a handler set after the archive was opened, the empty password still checks at
    // once: nobody is asked.
    int asks = 0;
    u.OnNeedPassword = [&](void*, std::string& pw) {
        ++asks;
        pw = wrong;
    };
    EXPECT_EQ(u.TestFiles("*.*"), 0);
    u.ExtractFiles("*.*");
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(ReadFile(tmp.File("out/TSETUP.TST")), plain);
    EXPECT_EQ(asks, 0);
    // Given a password that does not check, that handler is asked, and the member fails.
    u.SetPassword(wrong);
    EXPECT_EQ(u.TestFiles("*.*"), 1);
    EXPECT_EQ(asks, 3);
    u.CloseArchive();
}

// A member is checked by its CRC-32: a size field that disagrees with the data only paces the
// output, so data whose CRC matches come out whole, to a file, to a memory stream (a reused one
// keeping none of its old bytes) and through the test. Output far past the stated size is refused all the same (code 20), so that a
// member cannot fill the memory or the disk.
TEST(ZipComponents, MembersAreCheckedByTheirCrcNotTheirSizeField) {
    TempProgramFolder tmp;
    const std::string text = ClassText(5000), big = ClassText(100000), noise = RandomBytes(70000, 5);
    const std::string flood(3 << 20, 'a');
    struct Case {
        const char* what;
        std::string plain;
        uint16_t method;
        uint32_t sizeField;
        int32_t code;  // 0: extracts whole
    } cases[] = {
        {"stored, size field short", text, 0, 4990, 0},
        {"stored, size field long", text, 0, 5010, 0},
        {"deflated, size field short", text, 8, 4990, 0},
        {"deflated, size field long", text, 8, 5010, 0},
        {"deflated, far more than a size of 10", big, 8, 10, 0},
        {"deflated stored blocks, size field 100", noise, 8, 100, 0},
        {"deflated, megabytes past a size of 100", flood, 8, 100, 20},
    };
    int n = 0;
    for (const Case& c : cases) {
        RawMember m = StoredMember("M" + std::to_string(n) + ".DAT", c.plain);
        if (c.method == 8) {
            m.data = DeflateBytes(c.plain, 6);
            m.method = 8;
            m.versionNeeded = 20;
        }
        m.size = c.sizeField;
        const std::string archive = tmp.File("s" + std::to_string(n) + ".zip");
        const std::string out = tmp.File("out" + std::to_string(n) + "/");
        ++n;
        WriteFile(archive, BuildZip({m}));
        ::mkdir(out.c_str(), 0755);
        TArUnZipper u;
        u.SetExtractOptions(0);
        std::vector<int32_t> codes;
        u.OnProcessItemFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t code) { codes.push_back(code); };
        u.SetFileName(archive);
        u.SetBaseDirectory(out);
        u.ExtractFiles("*.*");
        EXPECT_EQ(u.TestFiles("*.*"), c.code ? 1 : 0) << c.what;
        // A reused memory stream, longer than the member: nothing of it stays after the member.
        fw::TMemoryStream stream(std::string(c.plain.size() + 100, 'x'));
        if (c.code == 0) {
            EXPECT_TRUE(codes.empty()) << c.what;
            EXPECT_TRUE(ReadFile(out + m.name) == c.plain) << c.what;
            EXPECT_NO_THROW(u.ExtractToStream(m.name, stream)) << c.what;
            EXPECT_TRUE(stream.DataString() == c.plain) << c.what;
        } else {
            EXPECT_EQ(codes, (std::vector<int32_t>{c.code, c.code})) << c.what;
            EXPECT_FALSE(testsupport::FileExists(out + m.name)) << c.what;
            EXPECT_THROW(u.ExtractToStream(m.name, stream), EArZipInflateBlock) << c.what;
        }
        u.CloseArchive();
    }
}

TEST(ZipComponents, PasswordAppliesToMembersSavedWhileItIsSet) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "a");
    WriteFile(tmp.File("b.txt"), "b");
    TArZipper z;
    z.SetStoreOptions(soStripPath);
    z.SetFileName(tmp.File("t.zip"));
    z.SetAutoSave(true);
    z.SetPassword("pw");
    z.AddFiles(tmp.File("a.txt"));
    z.SetPassword("");
    z.AddFiles(tmp.File("b.txt"));
    z.CloseArchive();
    TArUnZipper u;
    u.SetFileName(tmp.File("t.zip"));
    EXPECT_TRUE(u.Items(0)->IsEncrypted());
    EXPECT_FALSE(u.Items(1)->IsEncrypted());
}

TEST(ZipComponents, DuplicateBareNameIsReportedAndCounted) {
    TempProgramFolder tmp;
    ::mkdir(tmp.File("x").c_str(), 0755);
    ::mkdir(tmp.File("y").c_str(), 0755);
    WriteFile(tmp.File("x/A.TXT"), "x");
    WriteFile(tmp.File("y/A.TXT"), "y");
    TArZipper z;
    std::vector<int32_t> codes;
    z.OnProcessItemFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t c) { codes.push_back(c); };
    z.SetStoreOptions(soStripPath);
    z.SetFileName(tmp.File("t.zip"));
    z.SetAutoSave(true);
    z.AddFiles(tmp.File("x/A.TXT"));
    z.AddFiles(tmp.File("y/A.TXT"));
    EXPECT_EQ(z.Count(), 1);
    EXPECT_EQ(codes, std::vector<int32_t>{7});
    EXPECT_EQ(z.FailureCount(), 1);
}

TEST(ZipComponents, AutoSaveLeavesACompleteArchiveAfterEachAdd) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    TArZipper z;
    z.SetStoreOptions(soStripPath);
    z.SetFileName(tmp.File("t.zip"));
    EXPECT_TRUE(testsupport::FileExists(tmp.File("t.zip")));
    EXPECT_EQ(ReadFile(tmp.File("t.zip")), "");  // created empty at once
    z.SetAutoSave(true);
    int n = 0;
    for (auto& [name, d] : files) {
        z.AddFiles(tmp.File("data/") + name);
        ++n;
        TArUnZipper u;
        u.SetFileName(tmp.File("t.zip"));
        ASSERT_NE(u.Archive(), nullptr);
        EXPECT_EQ(u.Count(), n);
        EXPECT_EQ(u.TestFiles("*"), 0);
    }
}

TEST(ZipComponents, ClosingWithoutAddingLeavesTheEmptyFile) {
    TempProgramFolder tmp;
    TArZipper z;
    z.SetFileName(tmp.File("new.zip"));
    z.CloseArchive();
    EXPECT_TRUE(testsupport::FileExists(tmp.File("new.zip")));
    EXPECT_EQ(ReadFile(tmp.File("new.zip")), "");
    EXPECT_EQ(z.FileName(), "");
}

// Binding a new archive empties both meters and opens the component's log; the archive's
// events reach the component's handlers with the component as sender, and confirming an item
// empties the item meter first.
TEST(ZipComponents, BindingForwardingAndLogging) {
    TempProgramFolder tmp;
    TArZipper z;
    int changes = 0;
    z.OnChange = [&](void*) { ++changes; };
    WriteFile(tmp.File("a.txt"), "a");
    TArMeter im, am;
    im.SetPosition(40);
    am.SetPosition(30);
    z.ItemProgressMeter = &im;
    z.ArchiveProgressMeter = &am;
    z.SetLogFile(tmp.File("z.log"));
    z.SetFileName(tmp.File("t.zip"));
    EXPECT_EQ(im.Position(), 0);
    EXPECT_EQ(am.Position(), 0);
    EXPECT_EQ(changes, 1);
    im.SetPosition(40);
    bool sawZero = false;
    z.OnConfirmProcessItem = [&](void* sender, TArArchiveItem*, TArProcessType, bool&) {
        sawZero = im.Position() == 0 && sender == &z;
    };
    void* progSender = nullptr;
    z.OnArchiveItemProgress = [&](void* sender, TArArchiveItem*, int, bool&) { progSender = sender; };
    z.SetStoreOptions(soStripPath);
    z.AddFiles(tmp.File("a.txt"));
    z.Save();
    EXPECT_TRUE(sawZero);
    EXPECT_EQ(progSender, &z);
    EXPECT_EQ(changes, 2);
    z.CloseArchive();
    EXPECT_EQ(changes, 3);
    std::string log = ReadFile(tmp.File("z.log"));
    EXPECT_NE(log.find(" logging "), std::string::npos) << log;
    EXPECT_NE(log.find("a.txt added "), std::string::npos) << log;
    TArUnZipper u;
    u.SetLogFile(tmp.File("u.log"));
    u.SetBaseDirectory(tmp.Path());
    u.SetFileName(tmp.File("t.zip"));
    ::unlink(tmp.File("a.txt").c_str());
    u.ExtractFiles("*.*");
    u.CloseArchive();
    log = ReadFile(tmp.File("u.log"));
    EXPECT_NE(log.find("a.txt extracted "), std::string::npos) << log;
}

TEST(ZipComponents, UnzipperWithoutArchive) {
    TempProgramFolder tmp;
    TArUnZipper u;
    int changes = 0;
    u.OnChange = [&](void*) { ++changes; };
    u.SetFileName(tmp.File("missing.zip"));
    EXPECT_EQ(u.Archive(), nullptr);
    EXPECT_EQ(changes, 1);
    try {
        u.ExtractFiles("*.*");
        FAIL();
    } catch (const EArNoArchive& e) {
        EXPECT_EQ(e.Message, "Archive does not exist - FileName is blank");
    }
    TArZipper z;
    EXPECT_THROW(z.AddFiles(tmp.File("x")), EArNoArchive);
    WriteFile(tmp.File("junk.zip"), "not a zip file, just text long enough to search");
    EXPECT_THROW(u.SetFileName(tmp.File("junk.zip")), EArZipInvalid);
    EXPECT_THROW(u.ExtractFiles("*.*"), EArNoArchive);
}

TEST(ZipComponents, BaseDirectoryIsValidatedWithAnArchive) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), BuildZip({StoredMember("a", "1")}));
    TArUnZipper u;
    u.SetBaseDirectory(tmp.File("later"));  // no archive yet: stored as given
    EXPECT_EQ(u.BaseDirectory(), tmp.File("later"));
    EXPECT_THROW(u.SetFileName(tmp.File("t.zip")), EArNoSuchDirectory);
    u.SetBaseDirectory(tmp.Path());
    u.SetFileName(tmp.File("t.zip"));
    EXPECT_THROW(u.SetBaseDirectory(tmp.File("nope")), EArNoSuchDirectory);
    EXPECT_EQ(u.BaseDirectory() + "/", tmp.Path());
}

TEST(ZipComponents, ExtractionTargetsStayInsideTheBaseFolder) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("evil.zip"), BuildZip({StoredMember("../escape.txt", "x"), StoredMember("/etc/abs.txt", "y"),
                                             StoredMember("C:\\win\\drive.txt", "z"), StoredMember("ok/inner.txt", "w"),
                                             StoredMember("sub/../../up.txt", "u"), StoredMember("..", "d")}));
    ::mkdir(tmp.File("base").c_str(), 0755);
    for (TArExtractOptions opts : {TArExtractOptions(eoCreateDirs | eoRestorePath), TArExtractOptions(eoCreateDirs)}) {
        TArUnZipper u;
        std::vector<std::string> failed;
        u.OnProcessItemFailure = [&](void*, TArArchiveItem* item, TArProcessType, TArErrorClass, int32_t code) {
            failed.push_back(item->FileName());
            EXPECT_EQ(code, arMsgUnsafeName);
        };
        u.SetExtractOptions(opts);
        u.SetBaseDirectory(tmp.File("base"));
        u.SetFileName(tmp.File("evil.zip"));
        u.ExtractFiles("*");
        EXPECT_FALSE(testsupport::FileExists(tmp.File("escape.txt")));
        EXPECT_FALSE(testsupport::FileExists(tmp.File("up.txt")));
        EXPECT_FALSE(testsupport::FileExists("/etc/abs.txt"));
        if (opts & eoRestorePath) {
            EXPECT_EQ(failed, (std::vector<std::string>{"../escape.txt", "sub/../../up.txt", ".."}));
            EXPECT_EQ(ReadFile(tmp.File("base/etc/abs.txt")), "y");
            EXPECT_EQ(ReadFile(tmp.File("base/win/drive.txt")), "z");
            EXPECT_EQ(ReadFile(tmp.File("base/ok/inner.txt")), "w");
        } else {
            EXPECT_EQ(ReadFile(tmp.File("base/escape.txt")), "x");  // bare names: only the file part
            EXPECT_EQ(ReadFile(tmp.File("base/up.txt")), "u");
        }
    }
}

TEST(ZipComponents, OverwriteConfirmationAndMissingFolder) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), BuildZip({StoredMember("dir/a.txt", "new")}));
    ::mkdir(tmp.File("base").c_str(), 0755);
    {
        TArUnZipper u;
        int failures = 0;
        u.OnProcessItemFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t code) {
            ++failures;
            EXPECT_EQ(code, 19);
        };
        u.SetExtractOptions(eoRestorePath);  // no eoCreateDirs
        u.SetBaseDirectory(tmp.File("base"));
        u.SetFileName(tmp.File("t.zip"));
        u.ExtractFiles("*");
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(fw::DirectoryExists(tmp.File("base/dir")));
    }
    ::mkdir(tmp.File("base/dir").c_str(), 0755);
    WriteFile(tmp.File("base/dir/a.txt"), "old");
    TArUnZipper u;
    int asked = 0;
    u.OnConfirmOverwrite = [&](std::string& name, bool& confirm) {
        ++asked;
        EXPECT_EQ(name, tmp.File("base/dir/a.txt"));
        confirm = false;
    };
    u.SetExtractOptions(eoRestorePath);
    u.SetBaseDirectory(tmp.File("base"));
    u.SetFileName(tmp.File("t.zip"));
    u.ExtractFiles("*");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(tmp.File("base/dir/a.txt")), "old");
    u.OnConfirmOverwrite = [&](std::string& name, bool&) { name = tmp.File("base/dir/renamed.txt"); };
    u.ExtractFiles("*");
    EXPECT_EQ(ReadFile(tmp.File("base/dir/renamed.txt")), "new");
}

TEST(ZipComponents, EmptyMemberGetsItsDateAndAttributes) {
    TempProgramFolder tmp;
    RawMember m = StoredMember("empty.txt", "");
    m.date = static_cast<uint16_t>(((2020 - 1980) << 9) | (3 << 5) | 4);
    m.time = static_cast<uint16_t>((10 << 11) | (20 << 5) | 15);
    std::string z = BuildZip({m});
    z[30 + 9 + 38] = 0x21;  // central external attributes: archive + read-only
    WriteFile(tmp.File("t.zip"), z);
    TArUnZipper u;
    u.SetBaseDirectory(tmp.Path());
    u.SetFileName(tmp.File("t.zip"));
    u.ExtractFiles("*");
    ASSERT_TRUE(testsupport::FileExists(tmp.File("empty.txt")));
    EXPECT_EQ(ReadFile(tmp.File("empty.txt")), "");
    TDosStamp s;
    uint32_t attr;
    int64_t size;
    ASSERT_TRUE(FileDosInfo(tmp.File("empty.txt"), s, attr, size));
    EXPECT_EQ(s.Date, m.date);
    EXPECT_EQ(s.Time, m.time);
    EXPECT_TRUE(attr & faReadOnly);
}

TEST(ZipComponents, TestRejectsLocalHeaderThatDisagrees) {
    TempProgramFolder tmp;
    std::string z = BuildZip({StoredMember("Name.txt", "abc")});
    z[30] = 'n';  // the local header's name differs in letter case
    WriteFile(tmp.File("t.zip"), z);
    TArUnZipper u;
    std::vector<int32_t> codes;
    u.OnProcessItemFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t c) { codes.push_back(c); };
    u.SetFileName(tmp.File("t.zip"));
    EXPECT_EQ(u.TestFiles("*"), 1);
    EXPECT_EQ(codes, std::vector<int32_t>{26});
}

TEST(ZipComponents, MetersFollowProgress) {
    TempProgramFolder tmp;
    auto files = BackupFiles(tmp.File("data/"));
    TArMeter itemMeter, archiveMeter;
    std::vector<int> itemPositions, archivePositions;
    itemMeter.OnRepaint = [&](TArMeter* m) { itemPositions.push_back(m->Position()); };
    archiveMeter.OnRepaint = [&](TArMeter* m) { archivePositions.push_back(m->Position()); };
    TArZipper z;
    z.ItemProgressMeter = &itemMeter;
    z.ArchiveProgressMeter = &archiveMeter;
    z.SetStoreOptions(soStripPath);
    z.SetFileName(tmp.File("t.zip"));
    z.AddFiles(tmp.File("data/PHOTO.GIF"));
    z.Save();
    EXPECT_FALSE(itemPositions.empty());
    EXPECT_FALSE(archivePositions.empty());
    EXPECT_EQ(archiveMeter.Position(), 0);  // 100 shows an empty bar
    for (int p : itemPositions) EXPECT_LT(p, 100);
}

TEST(ZipComponents, MeterBlocks) {
    TArMeter m;
    m.SetPosition(55);
    auto blocks = m.BlockRects();
    ASSERT_EQ(blocks.size(), 5u);
    int len = (150 - 20) / 10 + 1;
    EXPECT_EQ(blocks[0], (TArMeter::TRect{1, 1, 1 + len, 15}));
    EXPECT_EQ(blocks[4].Left, 4 * (len + 2) + 1);
    m.SetPosition(100);
    EXPECT_EQ(m.Position(), 0);
    EXPECT_TRUE(m.BlockRects().empty());
    m.SetOrientation(TArMeterOrientation::moVertical);
    EXPECT_EQ(m.Width, 16);
    EXPECT_EQ(m.Height, 150);
    m.SetPosition(20);
    auto v = m.BlockRects();
    ASSERT_EQ(v.size(), 2u);
    int vlen = (150 - 11) / 10 + 1;
    EXPECT_EQ(v[0], (TArMeter::TRect{2, 149 - vlen, 14, 149}));
    EXPECT_EQ(v[1].Bottom, 150 - 1 - vlen - 1);
}

TEST(ZipComponents, ArchiveCannotBeClosedFromItsOwnEvents) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), BuildZip({StoredMember("a", "1"), StoredMember("b", "2")}));
    TArUnZipper u;
    u.SetBaseDirectory(tmp.Path());
    std::string seen;
    u.OnArchiveProgress = [&](void*, int, bool&) {
        try {
            u.CloseArchive();
        } catch (const EArBusy& e) {
            seen = e.Message;
        }
    };
    u.SetFileName(tmp.File("t.zip"));
    u.ExtractFiles("*");
    EXPECT_EQ(seen, "Archive is busy - cannot process new requests");
    EXPECT_EQ(testsupport::ReadFile(tmp.File("b")), "2");
    u.OnArchiveProgress = nullptr;
    u.CloseArchive();
    EXPECT_EQ(u.Archive(), nullptr);
}

TEST(ZipComponents, MembersFromStreamsAndDeletion) {
    TempProgramFolder tmp;
    TArZipper z;
    z.SetStoreOptions(0);
    z.SetFileName(tmp.File("t.zip"));
    fw::TMemoryStream a(ClassText(4000)), b(std::string("second"));
    z.AddFromStream("notes/a.txt", a);
    z.AddFromStream("b.txt", b);
    z.AddFromStream("B.TXT", a);  // same name in other letters: refused
    EXPECT_EQ(z.Count(), 2);
    EXPECT_EQ(z.FailureCount(), 1);
    EXPECT_EQ(z.Items(0)->Header.CompressionMethod, 8);
    z.DeleteFiles("notes/*");
    z.Save();
    z.CloseArchive();
    TArUnZipper u;
    u.SetFileName(tmp.File("t.zip"));
    ASSERT_EQ(u.Count(), 1);
    fw::TMemoryStream out;
    u.ExtractToStream("b.txt", out);
    EXPECT_EQ(out.DataString(), "second");
    EXPECT_EQ(u.TestFiles("*"), 0);
}
}  // namespace components_test
