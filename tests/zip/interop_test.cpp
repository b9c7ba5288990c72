// Interoperability with Info-ZIP zip, unzip and zipinfo and with Python's zipfile: archives
// they make read and extract through this library exactly; archives this library writes pass
// their checks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "support/commands.h"
#include "support/temp_folder.h"
#include "zip/components.h"
#include "zip/extract.h"
#include "zip/zip_archive.h"
#include "zip_test_helpers.h"

namespace interop_test {

using namespace zip;
using namespace ziptest;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

struct InfoEntry {
    std::string stamp;  // "2026 Dec 12 13:43:06"
    std::string crc;    // hex
    uint32_t size = 0;
};

// Names, DOS time stamps, CRCs and sizes as `zipinfo -v` shows them.
std::map<std::string, InfoEntry> ZipInfo(const std::string& archive) {
    std::string out;
    Shell("zipinfo -v " + Quote(archive), &out);
    std::map<std::string, InfoEntry> result;
    std::istringstream in(out);
    std::string line, current;
    bool wantName = false;
    auto valueOf = [](const std::string& l) {
        size_t colon = l.find(':');
        size_t start = l.find_first_not_of(' ', colon + 1);
        return l.substr(start);
    };
    while (std::getline(in, line)) {
        if (line.rfind("Central directory entry #", 0) == 0) {
            wantName = true;
            continue;
        }
        if (wantName && line.rfind("  ", 0) == 0 && line.find_first_not_of(' ') != std::string::npos) {
            current = line.substr(2);
            wantName = false;
            continue;
        }
        if (current.empty()) continue;
        if (line.find("file last modified on (DOS date/time):") != std::string::npos) result[current].stamp = valueOf(line);
        if (line.find("32-bit CRC value (hex):") != std::string::npos) result[current].crc = valueOf(line);
        if (line.find("  uncompressed size:") != std::string::npos) result[current].size = static_cast<uint32_t>(std::stoul(valueOf(line)));
    }
    return result;
}

std::string StampText(uint16_t date, uint16_t time) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d %s %02d %02d:%02d:%02d", ((date >> 9) & 0x7F) + 1980, months[((date >> 5) & 0x0F) - 1], date & 0x1F,
                  (time >> 11) & 0x1F, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    return buf;
}

// A folder of sample files: text, binary, incompressible, empty, in a sub-folder.
std::map<std::string, std::string> MakeSampleFiles(const std::string& dir) {
    std::map<std::string, std::string> files = {
        {"class.gbk", ClassText(40000)},
        {"notes.txt", "Line one\r\nLine two\r\n"},
        {"random.bin", RandomBytes(70000, 11)},
        {"empty.dat", ""},
        {"sub/report.rpt", ClassText(9000) + RandomBytes(3000, 2)},
    };
    ::mkdir(dir.c_str(), 0755);
    ::mkdir((dir + "sub").c_str(), 0755);
    for (auto& [n, d] : files) WriteFile(dir + n, d);
    return files;
}

void CheckListMatchesZipInfo(const std::string& archive, size_t expectedCount) {
    auto info = ZipInfo(archive);
    ASSERT_EQ(info.size(), expectedCount);
    TArUnZipper u;
    u.SetFileName(archive);
    ASSERT_NE(u.Archive(), nullptr);
    ASSERT_EQ(static_cast<size_t>(u.Count()), expectedCount);
    for (int i = 0; i < u.Count(); ++i) {
        const auto& h = u.Items(i)->Header;
        std::string name = u.Items(i)->FileName();
        ASSERT_TRUE(info.count(name)) << name;
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08x", h.CRC32);
        EXPECT_EQ(info[name].crc, crc) << name;
        EXPECT_EQ(info[name].size, h.UncompressedSize) << name;
        EXPECT_EQ(info[name].stamp, StampText(h.LastModFileDate, h.LastModFileTime)) << name;
    }
}

// Extracts everything with paths through the unzipper; returns the number of failures.
int ExtractAll(const std::string& archive, const std::string& dir, const std::string& password = "") {
    ::mkdir(dir.c_str(), 0755);
    TArUnZipper u;
    int failures = 0;
    u.OnProcessItemFailure = [&](void*, TArArchiveItem* item, TArProcessType, TArErrorClass, int32_t code) {
        ++failures;
        ADD_FAILURE() << item->FileName() << ": " << ArStrings().GetString(code);
    };
    u.SetExtractOptions(eoCreateDirs | eoRestorePath);
    u.SetPassword(password);
    u.SetBaseDirectory(dir);
    u.SetFileName(archive);
    u.ExtractFiles("*.*");
    u.CloseArchive();
    return failures;
}

void ExpectSameFiles(const std::map<std::string, std::string>& files, const std::string& dir) {
    for (auto& [n, d] : files) {
        ASSERT_TRUE(testsupport::FileExists(dir + n)) << n;
        EXPECT_TRUE(ReadFile(dir + n) == d) << n << " differs";
    }
}

// Writes the sample files into an archive through the zipper.
void ZipWithLibrary(const std::string& archive, const std::string& dir, const std::map<std::string, std::string>& files,
                    TArZipSupportedMethod method, TArZipDeflationOption option, const std::string& password = "") {
    TArZipper z;
    z.SetStoreOptions(0);
    z.SetCompressionMethodToUse(method);
    z.SetDeflationOption(option);
    z.SetPassword(password);
    z.SetBaseDirectory(dir);
    z.SetFileName(archive);
    for (auto& [n, d] : files) z.AddFiles(n, 0);
    z.CloseArchive();
}

}  // namespace

// Archives built by other programs, each with the sample folder: the list matches zipinfo's
// (names, CRCs, sizes, time stamps), testing passes and extraction gives the same bytes.
TEST(ZipInterop, ArchivesBuiltByOtherProgramsListTestAndExtractExactly) {
    SKIP_WITHOUT_PROGRAMS("zip", "zipinfo", "python3");
    TempProgramFolder tmp;
    auto files = MakeSampleFiles(tmp.File("src/"));
    // Python adds the files of the walk in order; ARCHIVE stands for the archive's path.
    const std::string pythonWalk = "python3 -c \"import zipfile,os,sys\nwith zipfile.ZipFile(ARCHIVE,MODE) as z:\n"
                                   " for r,d,f in sorted(os.walk('.')):\n  for n in sorted(f): z.write(os.path.join(r,n)[2:])\"";
    auto python = [&](const std::string& archive, const std::string& mode) {
        std::string cmd = pythonWalk;
        cmd.replace(cmd.find("ARCHIVE"), 7, archive);
        cmd.replace(cmd.find("MODE"), 4, mode);
        return cmd;
    };
    struct Case {
        const char* name;
        std::string command;   // run inside the sample folder; writes ../NAME
        size_t entries;        // zip -r adds a folder entry "sub/" as well; 0: not compared with zipinfo
        const char* password;
        bool streamed;         // written to a pipe: the writer cannot seek back and uses data descriptors
    } cases[] = {
        {"izstored.zip", "zip -q -0 -r ../izstored.zip .", files.size() + 1, "", false},
        {"iz1.zip", "zip -q -1 -r ../iz1.zip .", files.size() + 1, "", false},
        {"iz3.zip", "zip -q -3 -r ../iz3.zip .", files.size() + 1, "", false},
        {"iz6.zip", "zip -q -6 -r ../iz6.zip .", files.size() + 1, "", false},
        {"iz9.zip", "zip -q -9 -r ../iz9.zip .", files.size() + 1, "", false},
        {"iz6pw.zip", "zip -q -6 -P secret -r ../iz6pw.zip .", 0, "secret", false},
        {"iz0pw.zip", "zip -q -0 -P secret -r ../iz0pw.zip .", 0, "secret", false},
        {"pystored.zip", python("'../pystored.zip'", "'w',zipfile.ZIP_STORED"), files.size(), "", false},
        {"pystream.zip", python("sys.stdout.buffer", "'w',zipfile.ZIP_DEFLATED") + " | cat > ../pystream.zip", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = tmp.File(c.name);
        ASSERT_EQ(Shell("cd " + Quote(tmp.File("src")) + " && " + c.command), 0);
        if (c.entries) CheckListMatchesZipInfo(archive, c.entries);
        if (c.streamed) {
            auto a = std::make_unique<TArZipArchive>(archive, fw::fmOpenRead);
            a->Load();
            ASSERT_GT(a->Count(), 0);
            EXPECT_TRUE(a->ZipItems(0)->Header.GeneralPurposeBitFlag & kFlagDataDescriptor);
        }
        // Testing accepts what each writer wrote (for the streamed archive: the zero CRC and
        // sizes of the local headers).
        TArUnZipper u;
        u.SetPassword(c.password);
        u.SetFileName(archive);
        EXPECT_EQ(u.TestFiles("*"), 0);
        u.CloseArchive();
        const std::string dir = tmp.File(std::string("out-") + c.name + "/");
        EXPECT_EQ(ExtractAll(archive, dir, c.password), 0);
        ExpectSameFiles(files, dir);
    }
}

TEST(ZipInterop, ArchivesWeWritePassUnzipAndPython) {
    SKIP_WITHOUT_PROGRAMS("unzip", "python3");
    TempProgramFolder tmp;
    auto files = MakeSampleFiles(tmp.File("src/"));
    struct Case {
        TArZipSupportedMethod method;
        TArZipDeflationOption option;
        const char* password;
    } cases[] = {
        {TArZipSupportedMethod::smStored, TArZipDeflationOption::doNormal, ""},
        {TArZipSupportedMethod::smBestMethod, TArZipDeflationOption::doNormal, ""},
        {TArZipSupportedMethod::smDeflated, TArZipDeflationOption::doSuperFast, ""},
        {TArZipSupportedMethod::smDeflated, TArZipDeflationOption::doFast, ""},
        {TArZipSupportedMethod::smDeflated, TArZipDeflationOption::doMaximum, ""},
        {TArZipSupportedMethod::smBestMethod, TArZipDeflationOption::doNormal, "Teacher's pass"},
        {TArZipSupportedMethod::smStored, TArZipDeflationOption::doNormal, "x"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string archive = tmp.File("ours" + std::to_string(n++) + ".zip");
        ZipWithLibrary(archive, tmp.File("src"), files, c.method, c.option, c.password);
        std::string out;
        std::string pw = *c.password ? " -P " + Quote(c.password) : "";
        EXPECT_EQ(Shell("unzip -t" + pw + " " + Quote(archive), &out), 0) << out;
        EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
        std::string py = "python3 -c \"import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nz.setpassword(sys.argv[2].encode())\n"
                         "sys.exit(1 if z.testzip() else 0)\" " + Quote(archive) + " " + Quote(c.password);
        EXPECT_EQ(Shell(py, &out), 0) << out;
        // And Info-ZIP extracts the same bytes.
        std::string dir = tmp.File("unz" + std::to_string(n) + "/");
        EXPECT_EQ(Shell("unzip -q" + pw + " -d " + Quote(dir) + " " + Quote(archive), &out), 0) << out;
        ExpectSameFiles(files, dir);
    }
}

TEST(ZipInterop, NameWithAccentOpensInPython) {
    SKIP_WITHOUT_PROGRAMS("python3");
    TempProgramFolder tmp;
    WriteFile(tmp.File("Caf\xC3\xA9.csf"), "menu");
    WriteFile(tmp.File("\xE2\x82\xAC uro.txt"), "euro");
    TArZipper z;
    z.SetStoreOptions(soStripPath);
    z.SetFileName(tmp.File("names.zip"));
    z.AddFiles(tmp.File("Caf\xC3\xA9.csf"));
    z.AddFiles(tmp.File("\xE2\x82\xAC uro.txt"));
    z.CloseArchive();
    std::string out;
    ASSERT_EQ(Shell("python3 -c \"import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nprint('|'.join(z.namelist()))\n"
                  "print(z.read('Caf\\u00e9.csf').decode())\" " + Quote(tmp.File("names.zip")),
                  &out),
              0)
        << out;
    EXPECT_EQ(out, "Caf\xC3\xA9.csf|\xE2\x82\xAC uro.txt\nmenu\n");
}

TEST(ZipInterop, AddingToInfoZipArchiveKeepsOtherMembersData) {
    SKIP_WITHOUT_PROGRAMS("zip", "unzip");
    TempProgramFolder tmp;
    auto files = MakeSampleFiles(tmp.File("src/"));
    ASSERT_EQ(Shell("cd " + Quote(tmp.File("src")) + " && zip -q -9 -r ../iz.zip ."), 0);
    auto rawData = [](const std::string& path) {
        std::map<std::string, std::string> raw;
        std::string bytes = ReadFile(path);
        auto a = std::make_unique<TArZipArchive>(path, fw::fmOpenRead);
        a->Load();
        for (int i = 0; i < a->Count(); ++i) {
            const auto& h = a->ZipItems(i)->Header;
            size_t off = h.RelativeOffset;
            size_t data = off + 30 + Get16(bytes, off + 26) + Get16(bytes, off + 28);
            raw[a->Items(i)->FileName()] = bytes.substr(data, h.CompressedSize);
        }
        return raw;
    };
    auto before = rawData(tmp.File("iz.zip"));
    WriteFile(tmp.File("extra.txt"), "one more file");
    {
        TArZipper z;
        z.SetStoreOptions(soStripPath);
        z.SetFileName(tmp.File("iz.zip"));
        z.AddFiles(tmp.File("extra.txt"));
        z.CloseArchive();
    }
    auto after = rawData(tmp.File("iz.zip"));
    ASSERT_EQ(after.size(), before.size() + 1);
    for (auto& [name, data] : before) EXPECT_TRUE(after[name] == data) << name;
    std::string out;
    EXPECT_EQ(Shell("unzip -t " + Quote(tmp.File("iz.zip")), &out), 0) << out;
}

TEST(ZipInterop, EmptyArchiveFromPythonListsAsEmpty) {
    SKIP_WITHOUT_PROGRAMS("python3");
    TempProgramFolder tmp;
    ASSERT_EQ(Shell("python3 -c \"import zipfile,sys\nzipfile.ZipFile(sys.argv[1],'w').close()\" " + Quote(tmp.File("e.zip"))), 0);
    ASSERT_EQ(ReadFile(tmp.File("e.zip")).size(), 22u);
    TArUnZipper u;
    u.SetFileName(tmp.File("e.zip"));
    ASSERT_NE(u.Archive(), nullptr);
    EXPECT_EQ(u.Count(), 0);
    EXPECT_FALSE(u.Archive()->IsSpanned);
}

// Info-ZIP archives with 15 bytes in front, or 16 stray bytes between a member's data and the
// next header: the library lists, tests and extracts them to the bytes unzip gives.
TEST(ZipInterop, ArchivesWithLeadingOrStrayBytesOpenAsUnzipOpensThem) {
    SKIP_WITHOUT_PROGRAMS("zip", "unzip");
    TempProgramFolder tmp;
    auto files = MakeSampleFiles(tmp.File("src/"));
    ASSERT_EQ(Shell("cd " + Quote(tmp.File("src")) + " && zip -q -r ../plain.zip ."), 0);
    std::string plain = ReadFile(tmp.File("plain.zip"));
    size_t second = plain.find(std::string("PK\x03\x04", 4), 4);
    ASSERT_NE(second, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"prefixed.zip", std::string(15, '#') + plain},
        {"stray.zip", plain.substr(0, second) + std::string(16, '\x5A') + plain.substr(second)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string archive = tmp.File(c.name);
        WriteFile(archive, c.bytes);
        std::string peerDir = tmp.File(std::string("unzip-") + c.name + "/");
        std::string msg;
        Shell("unzip -o -q " + Quote(archive) + " -d " + Quote(peerDir), &msg);
        EXPECT_NE(msg.find("extra bytes at beginning or within zipfile"), std::string::npos) << msg;
        // Listing: the same members with the same CRCs and sizes.
        CheckListMatchesZipInfo(archive, files.size() + 1);
        TArUnZipper u;
        u.SetFileName(archive);
        ASSERT_NE(u.Archive(), nullptr);
        EXPECT_EQ(u.Archive()->ExtraBytes, c.name == std::string("prefixed.zip") ? 15 : 16);
        EXPECT_EQ(u.TestFiles("*"), 0);
        u.CloseArchive();
        std::string ourDir = tmp.File(std::string("ours-") + c.name + "/");
        EXPECT_EQ(ExtractAll(archive, ourDir), 0);
        ExpectSameFiles(files, ourDir);
        for (auto& [n, d] : files) EXPECT_TRUE(ReadFile(ourDir + n) == ReadFile(peerDir + n)) << n;
    }
}

// A zip64 archive from Info-ZIP (forced with -fz; one made from a sparse file over 4 GiB has
// the same records but takes a minute to write) is refused with the zip64 message.
TEST(ZipInterop, InfoZipZip64ArchiveGivesTheZip64Message) {
    SKIP_WITHOUT_PROGRAMS("zip");
    TempProgramFolder tmp;
    WriteFile(tmp.File("small.txt"), ClassText(5000));
    ASSERT_EQ(Shell("cd " + Quote(tmp.File("")) + " && zip -q -fz forced.zip small.txt"), 0);
    try {
        TArZipArchive a(tmp.File("forced.zip"), fw::fmOpenRead);
        a.Load();
        FAIL() << "opened";
    } catch (const EArZipZip64& e) {
        EXPECT_EQ(e.Message, "Cannot open archive - zip64 archives are not supported");
    }
}
}  // namespace interop_test
