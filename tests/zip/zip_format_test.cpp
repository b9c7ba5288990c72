// The zip format as this library writes and reads it: record layouts, names, what a save keeps,
// the end-record search, damaged directories, spanned sets and the size limits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_folder.h"
#include "zip/components.h"
#include "zip/compress.h"
#include "zip/extract.h"
#include "zip/zip_archive.h"
#include "zip_test_helpers.h"

namespace zip_format_test {

using namespace zip;
using namespace ziptest;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

std::unique_ptr<TArZipArchive> Open(const std::string& path, uint32_t mode = fw::fmOpenReadWrite) {
    auto a = std::make_unique<TArZipArchive>(path, mode);
    InstallZipperRoutines(*a);
    InstallUnzipperRoutines(*a);
    if (mode != fw::fmCreate) a->Load();
    return a;
}

std::string Extract(TArZipArchive& a, int i) {
    fw::TMemoryStream out;
    a.ExtractToStream(i, out);
    return out.DataString();
}

}  // namespace

TEST(ZipFormat, OneStoredFileLayout) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "hello");
    TDosStamp stamp;
    uint32_t attr;
    int64_t size;
    ASSERT_TRUE(FileDosInfo(tmp.File("a.txt"), stamp, attr, size));
    {
        auto a = Open(tmp.File("t.zip"), fw::fmCreate);
        a->CompressionMethodToUse = TArZipSupportedMethod::smStored;
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("a.txt"));
        a->Save();
    }
    std::string z = ReadFile(tmp.File("t.zip"));
    ASSERT_EQ(z.size(), 30u + 5 + 5 + 46 + 5 + 22);
    // local header
    EXPECT_EQ(Get32(z, 0), 0x04034B50u);
    EXPECT_EQ(Get16(z, 4), 10);       // version needed: stored
    EXPECT_EQ(Get16(z, 6), 0);        // flags
    EXPECT_EQ(Get16(z, 8), 0);        // method
    EXPECT_EQ(Get16(z, 10), stamp.Time);
    EXPECT_EQ(Get16(z, 12), stamp.Date);
    EXPECT_EQ(Get32(z, 14), fw::Crc32("hello", 5));
    EXPECT_EQ(Get32(z, 18), 5u);
    EXPECT_EQ(Get32(z, 22), 5u);
    EXPECT_EQ(Get16(z, 26), 5);
    EXPECT_EQ(Get16(z, 28), 0);
    EXPECT_EQ(z.substr(30, 10), "a.txthello");
    // central header
    size_t c = 40;
    EXPECT_EQ(Get32(z, c), 0x02014B50u);
    EXPECT_EQ(Get16(z, c + 4), 20);   // made by MS-DOS, 2.0
    EXPECT_EQ(Get16(z, c + 6), 10);
    EXPECT_EQ(Get32(z, c + 16), fw::Crc32("hello", 5));
    EXPECT_EQ(Get32(z, c + 38), attr);
    EXPECT_EQ(Get32(z, c + 42), 0u);  // relative offset
    EXPECT_EQ(z.substr(c + 46, 5), "a.txt");
    // end record
    size_t e = c + 51;
    EXPECT_EQ(Get32(z, e), 0x06054B50u);
    EXPECT_EQ(Get16(z, e + 4), 0);
    EXPECT_EQ(Get16(z, e + 6), 0);
    EXPECT_EQ(Get16(z, e + 8), 1);
    EXPECT_EQ(Get16(z, e + 10), 1);
    EXPECT_EQ(Get32(z, e + 12), 51u);
    EXPECT_EQ(Get32(z, e + 16), 40u);
}

TEST(ZipFormat, DeflatedMemberNeedsVersion20) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), ClassText(5000));
    auto a = Open(tmp.File("t.zip"), fw::fmCreate);
    a->AddFiles(tmp.File("a.txt"));
    a->Save();
    std::string z = ReadFile(tmp.File("t.zip"));
    EXPECT_EQ(Get16(z, 4), 20);
    EXPECT_EQ(Get16(z, 8), 8);
    EXPECT_LT(Get32(z, 18), 5000u);
    EXPECT_EQ(Extract(*a, 0), ClassText(5000));
    EXPECT_EQ(a->ZipItems(0)->Header.InternalFileAttributes, 1);  // text
}

TEST(ZipFormat, StoredNamesWithAndWithoutPaths) {
    TempProgramFolder tmp;
    ::mkdir(tmp.File("x").c_str(), 0755);
    ::mkdir(tmp.File("x/y").c_str(), 0755);
    ::mkdir(tmp.File("x/y/z").c_str(), 0755);
    WriteFile(tmp.File("x/y/z/deep.txt"), "d");
    auto a = Open(tmp.File("t.zip"), fw::fmCreate);
    a->StoreOptions = soStripPath;
    a->AddFiles(tmp.File("x/y/z/deep.txt"));
    EXPECT_EQ(a->Items(0)->FileName(), "deep.txt");
    a->StoreOptions = 0;
    a->AddFiles(tmp.File("x/y/z/deep.txt"));
    std::string full = tmp.File("x/y/z/deep.txt").substr(1);  // without the leading '/'
    EXPECT_EQ(a->Items(1)->FileName(), full);
    EXPECT_EQ(a->MakeStoredName("C:\\X\\Y\\Z\\DEEP.TXT"), "X/Y/Z/DEEP.TXT");
    a->StoreOptions = soRemoveDots;
    EXPECT_EQ(a->MakeStoredName("../../a/b.txt"), "a/b.txt");
    // DOS mode takes the path's short form, which must exist: here every name is its own.
    a->StoreOptions = 0;
    a->DOSMode = true;
    EXPECT_EQ(a->MakeStoredName(tmp.File("x/y/z/deep.txt")), full);
    a->SetBaseDirectory(tmp.File("x/y"));
    EXPECT_EQ(a->MakeStoredName("z/deep.txt"), full);
    try {
        a->MakeStoredName("z/missing.txt");
        FAIL();
    } catch (const EArFileNotFound& e) {
        EXPECT_EQ(e.ErrorCode, 25);
    }
    try {
        a->MakeStoredName("nowhere/deep.txt");
        FAIL();
    } catch (const EArException& e) {
        EXPECT_EQ(e.Message, "Path not found");
        EXPECT_EQ(e.ErrorCode, 0);
    }
}

TEST(ZipFormat, NamesOutsideCodePage437TravelAsUtf8) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("Caf\xC3\xA9.csf"), "c");
    WriteFile(tmp.File("\xE2\x82\xAC.txt"), "e");
    {
        auto a = Open(tmp.File("t.zip"), fw::fmCreate);
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("Caf\xC3\xA9.csf"));
        a->AddFiles(tmp.File("\xE2\x82\xAC.txt"));
        a->Save();
        EXPECT_EQ(a->ZipItems(0)->Header.FileName, "Caf\x82.csf");
        EXPECT_EQ(a->ZipItems(0)->Header.GeneralPurposeBitFlag & kFlagUtf8, 0);
        EXPECT_EQ(a->ZipItems(1)->Header.GeneralPurposeBitFlag & kFlagUtf8, kFlagUtf8);
    }
    auto a = Open(tmp.File("t.zip"));
    EXPECT_EQ(a->Items(0)->FileName(), "Caf\xC3\xA9.csf");
    EXPECT_EQ(a->Items(1)->FileName(), "\xE2\x82\xAC.txt");
    // The local headers carry the central headers' name bytes.
    std::string z = ReadFile(tmp.File("t.zip"));
    EXPECT_EQ(z.substr(30, 8), "Caf\x82.csf");
    TestMember(*a, *a->ZipItems(0));
    TestMember(*a, *a->ZipItems(1));
}

TEST(ZipFormat, ResaveKeepsUnchangedMembersByteIdentical) {
    TempProgramFolder tmp;
    RawMember m1 = StoredMember("one.txt", "first member");
    m1.centralExtra = std::string("\x55\x54\x05\x00\x03\x00\x00\x00\x00", 9);  // with a zero byte inside
    m1.localExtra = std::string("\x55\x54\x09\x00\x03\x00\x00\x00\x00\x01\x02\x03\x04", 13);
    RawMember m2 = StoredMember("two.txt", "second");
    m2.flags = 0;
    m2.time = 0x1234;
    m2.date = 0x4321;
    WriteFile(tmp.File("t.zip"), BuildZip({m1, m2}, "archive comment"));
    WriteFile(tmp.File("new.txt"), "added later");
    TArZipDirectoryFileHeader before[2];
    {
        auto a = Open(tmp.File("t.zip"));
        before[0] = a->ZipItems(0)->Header;
        before[1] = a->ZipItems(1)->Header;
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("new.txt"));
        a->Save();
    }
    auto a = Open(tmp.File("t.zip"));
    ASSERT_EQ(a->Count(), 3);
    EXPECT_EQ(a->ArchiveComment(), "archive comment");
    for (int i = 0; i < 2; ++i) {
        const auto& h = a->ZipItems(i)->Header;
        EXPECT_EQ(h.VersionMadeBy, before[i].VersionMadeBy);
        EXPECT_EQ(h.GeneralPurposeBitFlag, before[i].GeneralPurposeBitFlag);
        EXPECT_EQ(h.LastModFileTime, before[i].LastModFileTime);
        EXPECT_EQ(h.LastModFileDate, before[i].LastModFileDate);
        EXPECT_EQ(h.CRC32, before[i].CRC32);
        EXPECT_EQ(h.ExternalFileAttributes, before[i].ExternalFileAttributes);
        EXPECT_EQ(h.ExtraField, before[i].ExtraField);  // copied whole
        EXPECT_EQ(h.FileName, before[i].FileName);
        TestMember(*a, *a->ZipItems(i));
    }
    EXPECT_EQ(Extract(*a, 0), "first member");
    EXPECT_EQ(Extract(*a, 1), "second");
    EXPECT_EQ(Extract(*a, 2), "added later");
}

TEST(ZipFormat, DataDescriptorFollowsKeptMember) {
    TempProgramFolder tmp;
    std::string text = ClassText(3000);
    RawMember m;
    m.name = "dd.txt";
    m.method = 8;
    m.flags = kFlagDataDescriptor;
    m.data = DeflateBytes(text, 6);
    m.crc = fw::Crc32(text.data(), text.size());
    m.size = static_cast<uint32_t>(text.size());
    m.versionNeeded = 20;
    WriteFile(tmp.File("t.zip"), BuildZip({m}));
    WriteFile(tmp.File("b.txt"), "b");
    {
        auto a = Open(tmp.File("t.zip"));
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("b.txt"));
        a->Save();
    }
    std::string z = ReadFile(tmp.File("t.zip"));
    size_t after = 30 + m.name.size() + m.data.size();
    EXPECT_EQ(Get32(z, after), m.crc);
    EXPECT_EQ(Get32(z, after + 4), m.data.size());
    EXPECT_EQ(Get32(z, after + 8), text.size());
    EXPECT_EQ(Get32(z, after + 12), 0x04034B50u);  // the next member follows the descriptor
    auto a = Open(tmp.File("t.zip"));
    EXPECT_EQ(Extract(*a, 0), text);
    EXPECT_EQ(Extract(*a, 1), "b");
}

TEST(ZipFormat, ExecutableStubIsKept) {
    TempProgramFolder tmp;
    std::string stub = "MZ" + std::string(98, 'S');
    std::string body = BuildZip({StoredMember("a.txt", "aaa")});
    // Offsets in the stubbed archive count from the start of the file.
    std::string z = stub + body;
    uint32_t dirOff = Get32(body, body.size() - 6) + static_cast<uint32_t>(stub.size());
    z.replace(z.size() - 6, 4, std::string{char(dirOff), char(dirOff >> 8), char(dirOff >> 16), char(dirOff >> 24)});
    size_t c = dirOff;
    uint32_t rel = static_cast<uint32_t>(stub.size());
    z.replace(c + 42, 4, std::string{char(rel), char(rel >> 8), char(rel >> 16), char(rel >> 24)});
    WriteFile(tmp.File("sfx.exe"), z);
    WriteFile(tmp.File("b.txt"), "bbb");
    {
        auto a = Open(tmp.File("sfx.exe"));
        EXPECT_TRUE(a->IsExecutable);
        EXPECT_EQ(a->StubSize, stub.size());
        EXPECT_EQ(Extract(*a, 0), "aaa");
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("b.txt"));
        a->Save();
    }
    std::string saved = ReadFile(tmp.File("sfx.exe"));
    EXPECT_EQ(saved.substr(0, stub.size()), stub);
    EXPECT_EQ(Get32(saved, stub.size()), 0x04034B50u);
    auto a = Open(tmp.File("sfx.exe"));
    EXPECT_EQ(Extract(*a, 1), "bbb");
}

TEST(ZipFormat, EmptyArchivesOpenAsEmpty) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("zero.zip"), "");
    auto a = Open(tmp.File("zero.zip"));
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(a->State, TArArchiveState::stIdle);

    std::string empty = BuildZip({});
    ASSERT_EQ(empty.size(), 22u);
    WriteFile(tmp.File("e.zip"), empty);
    WriteFile(tmp.File("n.txt"), "n");
    {
        auto b = Open(tmp.File("e.zip"));
        EXPECT_EQ(b->Count(), 0);
        EXPECT_FALSE(b->IsSpanned);
        b->StoreOptions = soStripPath;
        b->AddFiles(tmp.File("n.txt"));
        b->Save();  // not refused as a spanned set
    }
    auto b = Open(tmp.File("e.zip"));
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(Extract(*b, 0), "n");
}

TEST(ZipFormat, EndRecordIsFoundBehindTheLongestComment) {
    TempProgramFolder tmp;
    // The longest comment the format holds, written by the library, reopens.
    WriteFile(tmp.File("x.txt"), "x");
    std::string longest(65535, 'c');
    longest.replace(100, 4, std::string("PK\x05\x06", 4));  // a signature inside the comment misleads nothing
    {
        auto a = Open(tmp.File("long.zip"), fw::fmCreate);
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("x.txt"));
        a->SetArchiveComment(longest);
        a->Save();
    }
    auto a = Open(tmp.File("long.zip"));
    ASSERT_EQ(a->Count(), 1);
    EXPECT_EQ(a->ArchiveComment(), longest);
    EXPECT_EQ(Extract(*a, 0), "x");

    // A record further back than the format allows is not searched for.
    std::string far = BuildZip({StoredMember("a", "1")}, std::string(100, 'c')) + std::string(65536, 'z');
    WriteFile(tmp.File("far.zip"), far);
    try {
        Open(tmp.File("far.zip"));
        FAIL();
    } catch (const EArZipInvalid& e) {
        EXPECT_EQ(e.Message, "Invalid file - not a PKZip file");
    }
}

// Bytes before the archive or between its members: the directory's offsets are moved by the
// measured shift, and a header not found at the moved place is read where the offset says.
TEST(ZipFormat, LeadingAndStrayBytesAreCompensated) {
    TempProgramFolder tmp;
    std::string plain = BuildZip({StoredMember("a.txt", "alpha"), StoredMember("b.txt", "bravo bravo")});
    size_t second = plain.find(std::string("PK\x03\x04", 4), 4);
    struct Case {
        const char* what;
        std::string bytes;
        int64_t extra;
    } cases[] = {
        {"15 bytes before", std::string(15, 'X') + plain, 15},
        {"16 stray bytes between members", plain.substr(0, second) + std::string(16, 'S') + plain.substr(second), 16},
        {"none", plain, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(tmp.File("s.zip"), c.bytes);
        auto a = Open(tmp.File("s.zip"));
        EXPECT_EQ(a->ExtraBytes, c.extra);
        ASSERT_EQ(a->Count(), 2);
        EXPECT_EQ(a->ZipItems(0)->FileName(), "a.txt");
        EXPECT_EQ(Extract(*a, 0), "alpha");
        EXPECT_EQ(Extract(*a, 1), "bravo bravo");
        // A save writes a clean archive that needs no compensation.
        a->DeleteItemAt(0);
        a->Save();
        a.reset();
        auto b = Open(tmp.File("s.zip"));
        EXPECT_EQ(b->ExtraBytes, 0);
        ASSERT_EQ(b->Count(), 1);
        EXPECT_EQ(Extract(*b, 0), "bravo bravo");
    }
    // A member whose header is at neither place is still refused.
    std::string broken = std::string(15, 'X') + plain;
    broken[15 + second] = 'Q';
    WriteFile(tmp.File("bad.zip"), broken);
    auto a = Open(tmp.File("bad.zip"));
    EXPECT_EQ(Extract(*a, 0), "alpha");
    EXPECT_THROW(Extract(*a, 1), EArZipInvalid);
}

TEST(ZipFormat, Zip64ArchivesAreRefusedWithTheirOwnMessage) {
    TempProgramFolder tmp;
    RawMember v45 = StoredMember("a", "1");
    v45.versionNeeded = 45;
    RawMember extra = StoredMember("a", "1");
    extra.centralExtra = std::string("\x55\x54\x01\x00\x00", 5) + std::string("\x01\x00\x08\x00", 4) + std::string(8, '\0');
    std::string withLocator = BuildZip({StoredMember("a", "1")});
    {
        // A zip64 end record and its locator between the directory and the end record.
        std::string rec;
        Put32(rec, 0x06064B50);
        rec += std::string(52, '\0');
        Put32(rec, 0x07064B50);
        Put32(rec, 0);
        rec += std::string(8, '\0');
        Put32(rec, 1);
        withLocator.insert(withLocator.size() - 22, rec);
    }
    std::string ffff = BuildZip({StoredMember("a", "1")});
    ffff[ffff.size() - 22 + 16] = ffff[ffff.size() - 22 + 17] = ffff[ffff.size() - 22 + 18] = ffff[ffff.size() - 22 + 19] = '\xFF';
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"version needed 4.5", BuildZip({v45})},
        {"zip64 extra field", BuildZip({extra})},
        {"zip64 end record locator", withLocator},
        {"directory offset in the zip64 record", ffff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(tmp.File("z.zip"), c.bytes);
        try {
            Open(tmp.File("z.zip"));
            FAIL();
        } catch (const EArZipZip64& e) {
            EXPECT_EQ(e.Message, "Cannot open archive - zip64 archives are not supported");
        }
    }
    // Other extra fields are no reason to refuse.
    RawMember ut = StoredMember("a", "1");
    ut.centralExtra = std::string("\x55\x54\x05\x00\x03\x00\x00\x00\x00", 9);
    WriteFile(tmp.File("ut.zip"), BuildZip({ut}));
    EXPECT_EQ(Extract(*Open(tmp.File("ut.zip")), 0), "1");
}

TEST(ZipFormat, DamagedDirectoriesAreRefusedBeforeReading) {
    TempProgramFolder tmp;
    std::string good = BuildZip({StoredMember("a", "1"), StoredMember("b", "2")});
    size_t e = good.size() - 22;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width;
    } cases[] = {
        {"directory offset past the end", e + 16, 0x7FFFFFF0u, 4},
        {"directory size past the end", e + 12, 0x10000000u, 4},
        {"more entries than the directory holds", e + 10, 60000, 2},
        {"central header name length past the directory", 2 * 32 + 28, 0xFFFF, 2},
    };
    for (const auto& c : cases) {
        std::string z = good;
        for (int i = 0; i < c.width; ++i) z[c.at + static_cast<size_t>(i)] = static_cast<char>(c.value >> (8 * i));
        WriteFile(tmp.File("d.zip"), z);
        EXPECT_THROW(Open(tmp.File("d.zip")), EArZipInvalid) << c.what;
    }
}

TEST(ZipFormat, FailedSaveLeavesTheOldArchiveWhole) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("t.zip"), BuildZip({StoredMember("a", "1")}));
    std::string before = ReadFile(tmp.File("t.zip"));
    WriteFile(tmp.File("big.txt"), RandomBytes(200000));
    auto a = Open(tmp.File("t.zip"));
    a->StoreOptions = soStripPath;
    // Abort while the new member is compressed, then while the image is being written.
    a->OnArchiveItemProgress = [](void*, TArArchiveItem*, int p, bool& abort) { abort = p > 10; };
    a->AddFiles(tmp.File("big.txt"));
    EXPECT_THROW(a->Save(), EArUserAbort);
    EXPECT_EQ(ReadFile(tmp.File("t.zip")), before);
    EXPECT_EQ(a->ZipItems(0)->Header.RelativeOffset, 0u);
    a->OnArchiveItemProgress = nullptr;
    int calls = 0;
    a->OnArchiveProgress = [&](void*, int, bool& abort) { abort = ++calls > 3; };
    EXPECT_THROW(a->Save(), EArUserAbort);
    EXPECT_EQ(ReadFile(tmp.File("t.zip")), before);
    a->OnArchiveProgress = nullptr;
    a->Save();
    auto b = Open(tmp.File("t.zip"));
    EXPECT_EQ(b->Count(), 2);
    EXPECT_EQ(Extract(*b, 0), "1");
    EXPECT_EQ(Extract(*b, 1), RandomBytes(200000));
    // No temporary files are left beside the archive.
    std::vector<std::string> files;
    CollectFiles(tmp.File("*"), files, false);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{tmp.File("big.txt"), tmp.File("t.zip")}));
}

TEST(ZipFormat, UnreadableFileIsReportedAndTheRestIsSaved) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "a");
    WriteFile(tmp.File("b.txt"), "b");
    auto a = Open(tmp.File("t.zip"), fw::fmCreate);
    std::vector<std::pair<std::string, int>> failures;
    a->OnProcessItemFailure = [&](void*, TArArchiveItem* item, TArProcessType pt, TArErrorClass ec, int32_t) {
        failures.push_back({item->FileName(), int(pt) * 10 + int(ec)});
    };
    a->StoreOptions = soStripPath;
    a->AddFiles(tmp.File("a.txt"));
    a->AddFiles(tmp.File("gone.txt"));
    a->AddFiles(tmp.File("b.txt"));
    a->Save();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, "gone.txt");
    EXPECT_EQ(failures[0].second, int(TArProcessType::ptAdd) * 10 + int(TArErrorClass::ecFileOpenError));
    EXPECT_EQ(a->Items(1)->Action, TArItemAction::iaFailed);
    auto b = Open(tmp.File("t.zip"));
    ASSERT_EQ(b->Count(), 2);
    EXPECT_EQ(b->Items(1)->FileName(), "b.txt");
}

TEST(ZipFormat, MembersOf4GiBAreRefused) {
    TempProgramFolder tmp;
    int fd = ::open(tmp.File("huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    if (::ftruncate(fd, 4294967296ll) != 0) {
        ::close(fd);
        GTEST_SKIP() << "file system without sparse files";
    }
    ::close(fd);
    auto a = Open(tmp.File("t.zip"), fw::fmCreate);
    int32_t code = 0;
    a->OnProcessItemFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t c) { code = c; };
    a->StoreOptions = soStripPath;
    a->AddFiles(tmp.File("huge.bin"));
    a->Save();
    EXPECT_EQ(code, arMsgTooLarge);
    EXPECT_EQ(ArStrings().GetString(code), "Cannot store file - archives and members of 4 GB or more are not supported");
}

TEST(ZipFormat, SpannedSetIsWrittenInPartsAndReadBack) {
    TempProgramFolder tmp;
    std::string d1 = RandomBytes(70000, 5), d2 = RandomBytes(50000, 6);
    WriteFile(tmp.File("one.bin"), d1);
    WriteFile(tmp.File("two.bin"), d2);
    {
        auto a = Open(tmp.File("SET.ZIP"), fw::fmCreate);
        a->SetSpanningThreshold(40000);
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("one.bin"));
        a->AddFiles(tmp.File("two.bin"));
        a->Save();
        EXPECT_TRUE(a->IsSpanned);
    }
    EXPECT_EQ(ReadFile(tmp.File("SET.ZIP")).size(), 40000u);
    EXPECT_EQ(ReadFile(tmp.File("SET.ZIP")).substr(0, 4), "PK\x07\x08");
    EXPECT_EQ(ReadFile(tmp.File("SET.Z01")).size(), 40000u);
    EXPECT_EQ(ReadFile(tmp.File("SET.Z02")).size(), 40000u);
    EXPECT_TRUE(testsupport::FileExists(tmp.File("SET.Z03")));
    auto a = Open(tmp.File("SET.ZIP"), fw::fmOpenRead);
    EXPECT_TRUE(a->IsSpanned);
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(Extract(*a, 1), d2);
    EXPECT_EQ(Extract(*a, 0), d1);
    TestMember(*a, *a->ZipItems(0));
    a->DeleteItemAt(0);
    try {
        a->Save();
        FAIL();
    } catch (const EArZipSpanOverwrite& e) {
        EXPECT_EQ(e.Message, "Cannot update an existing spanned disk set");
    }
    EXPECT_EQ(a->Items(0)->Action, TArItemAction::iaNone);
    ::unlink(tmp.File("SET.Z02").c_str());
    EXPECT_THROW(Open(tmp.File("SET.ZIP"), fw::fmOpenRead), EArFileNotFound);
}

TEST(ZipFormat, SmallArchiveWithSpanningAllowedFitsOnePart) {
    TempProgramFolder tmp;
    WriteFile(tmp.File("a.txt"), "tiny");
    {
        auto a = Open(tmp.File("one.zip"), fw::fmCreate);
        a->SetSpanningThreshold(1000000);
        a->StoreOptions = soStripPath;
        a->AddFiles(tmp.File("a.txt"));
        a->Save();
        EXPECT_FALSE(a->IsSpanned);
    }
    EXPECT_EQ(ReadFile(tmp.File("one.zip")).substr(0, 4), "PK00");
    auto a = Open(tmp.File("one.zip"));
    EXPECT_EQ(Extract(*a, 0), "tiny");
}

// Extracted members are put in place in batches, a full batch synced while the next is
// extracted: every checked member lands (more members than one batch holds), a name met
// twice (the first time in a batch already being synced) ends with the later member after the
// overwrite question, and a member that fails its CRC leaves the old file while the rest land.
TEST(ZipFormat, BatchedExtractionPutsEveryCheckedMemberInPlace) {
    TempProgramFolder tmp;
    std::vector<RawMember> members;
    // Four files a batch: f28, f29, the first dup.txt and e.txt fill the last batch, which is
    // being synced (or waits for the sync before it) when the second dup.txt comes.
    for (int i = 0; i < 30; ++i) members.push_back(StoredMember("d/f" + std::to_string(i) + ".txt", "body " + std::to_string(i)));
    members.push_back(StoredMember("dup.txt", "one"));
    RawMember bad = StoredMember("bad.txt", "new");
    bad.crc ^= 1;
    members.push_back(bad);
    members.push_back(StoredMember("e.txt", "e"));
    members.push_back(StoredMember("dup.txt", "two"));
    WriteFile(tmp.File("many.zip"), BuildZip(members));
    ::mkdir(tmp.File("out").c_str(), 0755);
    WriteFile(tmp.File("out/bad.txt"), "old");
    auto a = Open(tmp.File("many.zip"));
    a->SetBaseDirectory(tmp.File("out"));
    a->ExtractOptions = eoCreateDirs | eoRestorePath;
    a->BatchFiles = 4;
    std::vector<std::string> asked;
    a->OnConfirmOverwrite = [&](std::string& name, bool& confirm) {
        asked.push_back(name);
        confirm = true;
    };
    std::vector<std::string> failed;
    a->OnProcessItemFailure = [&](void*, TArArchiveItem* item, TArProcessType, TArErrorClass, int32_t) {
        failed.push_back(item->FileName());
    };
    a->ExtractFiles("*");
    EXPECT_EQ(failed, std::vector<std::string>{"bad.txt"});
    for (int i = 0; i < 30; ++i) ASSERT_EQ(ReadFile(tmp.File("out/d/f" + std::to_string(i) + ".txt")), "body " + std::to_string(i)) << i;
    EXPECT_EQ(ReadFile(tmp.File("out/dup.txt")), "two");
    EXPECT_EQ(ReadFile(tmp.File("out/e.txt")), "e");
    EXPECT_EQ(ReadFile(tmp.File("out/bad.txt")), "old");
    ASSERT_EQ(asked.size(), 2u);  // bad.txt and the second dup.txt
    EXPECT_NE(asked[1].find("dup.txt"), std::string::npos);
    // No temporary files are left behind.
    std::string left;
    Shell("find " + Quote(tmp.File("out")) + " -name '.*tmp*'", &left);
    EXPECT_EQ(left, "");
}
}  // namespace zip_format_test
