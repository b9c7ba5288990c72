// Damaged archives: bytes flipped and files cut short. Listing, testing and extracting must
// end in the library's errors, never crash, hang or write outside the target folder.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/temp_folder.h"
#include "zip/components.h"
#include "zip_test_helpers.h"

namespace fuzz_test {

using namespace zip;
using namespace ziptest;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

void ListTree(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string p = dir + "/" + n;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) continue;
        out.push_back(p);
        if (S_ISDIR(st.st_mode)) ListTree(p, out);
    }
    ::closedir(d);
}

// A base archive with the kinds of members archives hold: deflated, stored, encrypted, empty,
// in folders.
std::string BaseArchive(const std::string& dir) {
    ::mkdir((dir + "src").c_str(), 0755);
    ::mkdir((dir + "src/sub").c_str(), 0755);
    WriteFile(dir + "src/text.txt", ClassText(6000));
    WriteFile(dir + "src/sub/rand.bin", RandomBytes(1500, 3));
    WriteFile(dir + "src/empty", "");
    WriteFile(dir + "src/sub/more.txt", ClassText(2500).substr(700));
    TArZipper z;
    z.SetStoreOptions(0);
    z.SetBaseDirectory(dir + "src");
    z.SetFileName(dir + "base.zip");
    z.AddFiles("text.txt");
    z.AddFiles("sub/rand.bin");
    z.AddFiles("empty");
    z.SetPassword("pw");
    z.AddFiles("sub/more.txt");
    z.CloseArchive();
    return testsupport::ReadFile(dir + "base.zip");
}

}  // namespace

TEST(ZipFuzz, DamagedArchivesFailCleanly) {
    TempProgramFolder tmp;
    std::string base = BaseArchive(tmp.Path());
    std::string target = tmp.File("target");
    ::mkdir(target.c_str(), 0755);
    uint64_t x = 0x243F6A8885A308D3ull;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    int opened = 0, extractedOk = 0, memberFailures = 0;
    const int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        std::string z = base;
        int kind = static_cast<int>(next() % 4);
        if (kind == 0) {
            z.resize(static_cast<size_t>(next() % z.size()));  // cut short
        } else {
            int flips = 1 + static_cast<int>(next() % 6);
            for (int f = 0; f < flips; ++f) {
                // Half the flips land in the directory and end record, where damage matters most.
                size_t pos = (kind == 1 ? z.size() - 1 - next() % std::min<size_t>(z.size(), 300) : next() % z.size());
                z[pos] = static_cast<char>(kind == 3 ? next() : uint8_t(z[pos]) ^ (1u << (next() % 8)));
            }
        }
        auto onFailure = [&](void*, TArArchiveItem*, TArProcessType, TArErrorClass ec, int32_t code) {
            ++memberFailures;
            EXPECT_EQ(ec, TArErrorClass::ecLibraryError) << "round " << round << " code " << code;
            EXPECT_FALSE(ArStrings().GetString(code).empty()) << code;
        };
        if (round % 30 == 0) {
            // Every so often the whole road through a file and the unzipper, extracting to disk.
            std::string path = tmp.File("fuzz" + std::to_string(round) + ".zip");
            WriteFile(path, z);
            TArUnZipper u;
            u.SetPassword("pw");
            u.SetExtractOptions(eoCreateDirs | eoRestorePath);
            u.SetBaseDirectory(target);
            u.OnProcessItemFailure = onFailure;
            try {
                u.SetFileName(path);
                if (u.Archive()) {
                    u.TestFiles("*");
                    u.ExtractFiles("*");
                }
            } catch (const EArException&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << "round " << round << ": foreign error: " << e.what();
            }
            continue;
        }
        // Otherwise in memory: listing, testing and extracting every member to a stream.
        fw::TMemoryStream* stream = new fw::TMemoryStream(z);
        TArZipArchive a(stream, true, "fuzz.zip");
        InstallUnzipperRoutines(a);
        a.Password = "pw";
        a.OnProcessItemFailure = onFailure;
        try {
            a.Load();
        } catch (const EArException&) {
            continue;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": open raised a foreign error: " << e.what();
            continue;
        }
        ++opened;
        for (int i = 0; i < a.Count(); ++i) {
            (void)a.Items(i)->FileName();
            for (int pass = 0; pass < 2; ++pass) {
                fw::TMemoryStream out;
                try {
                    if (pass == 0) {
                        a.ExtractToStream(i, out);
                        ++extractedOk;
                        // Whatever the size field says, what came out is what the CRC-32
                        // vouches for, and not far past the stated size.
                        const uint32_t stated = a.Items(i)->UncompressedSize();
                        EXPECT_EQ(fw::Crc32(out.Memory(), static_cast<size_t>(out.Size())), a.ZipItems(i)->Header.CRC32);
                        EXPECT_LE(out.Size(), int64_t(stated) + std::max<int64_t>(stated, 1 << 20));
                    } else {
                        a.TestItem(i);
                    }
                } catch (const EArException&) {
                    ++memberFailures;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "round " << round << ": foreign error: " << e.what();
                }
            }
        }
    }
    // Nothing was written outside the target folder.
    std::vector<std::string> all;
    ListTree(tmp.File("").substr(0, tmp.Path().size() - 1), all);
    for (const auto& p : all) {
        bool inside = p.rfind(target, 0) == 0 || p.rfind(tmp.File("src"), 0) == 0 || p.rfind(tmp.File("fuzz"), 0) == 0 ||
                      p == tmp.File("base.zip");
        EXPECT_TRUE(inside) << p;
    }
    // The run exercised both sides.
    EXPECT_GT(opened, kRounds / 10);
    EXPECT_GT(extractedOk, 0);
    EXPECT_GT(memberFailures, 0);
}

}  // namespace fuzz_test
