// Whole-archive work with many small files, beside peers in the same run: zipping 16,000
// files of 1 KB with the zipper and with a minimal zlib-based zipper; testing an archive with
// the unzipper and by inflating every member with zlib; extracting with the unzipper and with
// Info-ZIP unzip (wall time of the whole command).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "zip/components.h"

namespace {

constexpr int kFiles = 16000;

std::string Folder() { return "/tmp/tallibar-zip-bench"; }

// 16,000 files of about 1 KB of class-like text, made once per run.
const std::vector<std::string>& SmallFiles() {
    static const std::vector<std::string> names = [] {
        std::string dir = Folder() + "/small";
        ::mkdir(Folder().c_str(), 0755);
        ::mkdir(dir.c_str(), 0755);
        std::vector<std::string> n;
        uint32_t x = 11;
        for (int i = 0; i < kFiles; ++i) {
            std::string text;
            while (text.size() < 1024) {
                x = x * 134775813u + 1;
                text += "STUDENT" + std::to_string(x % 977) + "=Quiz " + std::to_string((x >> 12) % 101) + ", Present\r\n";
            }
            text.resize(1024);
            std::string name = "f" + std::to_string(i) + ".txt";
            // Plain writes: the files are the bench's input, not saves of the program.
            if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
                std::fwrite(text.data(), 1, text.size(), f);
                std::fclose(f);
            }
            n.push_back(name);
        }
        return n;
    }();
    return names;
}

void Put16(std::string& b, uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
}

// A zipper built on zlib: reads each file, deflates it at level 6 and writes the records.
void ZlibZip(const std::string& archive, const std::string& dir, const std::vector<std::string>& names) {
    std::string out, central;
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string packed;
    for (const auto& n : names) {
        std::string data;
        fw::ReadFileBytes(dir + "/" + n, data);
        deflateReset(&z);
        packed.resize(deflateBound(&z, data.size()));
        z.next_in = reinterpret_cast<Bytef*>(data.data());
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = uInt(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(z.total_out);
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
        uint32_t offset = uint32_t(out.size());
        Put32(out, 0x04034B50);
        Put16(out, 20), Put16(out, 0), Put16(out, 8), Put16(out, 0), Put16(out, 0x5A8C);
        Put32(out, crc), Put32(out, uint32_t(packed.size())), Put32(out, uint32_t(data.size()));
        Put16(out, uint16_t(n.size())), Put16(out, 0);
        out += n + packed;
        Put32(central, 0x02014B50);
        Put16(central, 20), Put16(central, 20), Put16(central, 0), Put16(central, 8), Put16(central, 0), Put16(central, 0x5A8C);
        Put32(central, crc), Put32(central, uint32_t(packed.size())), Put32(central, uint32_t(data.size()));
        Put16(central, uint16_t(n.size())), Put16(central, 0), Put16(central, 0), Put16(central, 0), Put16(central, 0);
        Put32(central, 0x20), Put32(central, offset);
        central += n;
    }
    deflateEnd(&z);
    uint32_t dirOffset = uint32_t(out.size());
    out += central;
    Put32(out, 0x06054B50);
    Put16(out, 0), Put16(out, 0), Put16(out, uint16_t(names.size())), Put16(out, uint16_t(names.size()));
    Put32(out, uint32_t(central.size())), Put32(out, dirOffset), Put16(out, 0);
    fw::WriteFileAtomic(archive, out);
}

void OurZip(const std::string& archive, const std::string& dir, const std::vector<std::string>& names) {
    ::unlink(archive.c_str());
    zip::TArZipper z;
    z.SetStoreOptions(0);
    z.SetBaseDirectory(dir);
    z.SetFileName(archive);
    for (const auto& n : names) z.AddFiles(n, 0);
    z.CloseArchive();
}

// The archive the test and extraction benchmarks read (made by our zipper once).
const std::string& SmallArchive() {
    static const std::string path = [] {
        std::string p = Folder() + "/small.zip";
        OurZip(p, Folder() + "/small", SmallFiles());
        return p;
    }();
    return path;
}

void BM_ZipSmallFiles(benchmark::State& state) {
    const auto& names = SmallFiles();
    for (auto _ : state) OurZip(Folder() + "/ours.zip", Folder() + "/small", names);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ZipSmallFilesZlib(benchmark::State& state) {
    const auto& names = SmallFiles();
    for (auto _ : state) ZlibZip(Folder() + "/zlib.zip", Folder() + "/small", names);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_TestSmallFiles(benchmark::State& state) {
    const std::string& archive = SmallArchive();
    for (auto _ : state) {
        zip::TArUnZipper u;
        u.SetFileName(archive);
        int failures = u.TestFiles("*");
        if (failures) state.SkipWithError("test failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ExtractSmallFiles(benchmark::State& state) {
    const std::string& archive = SmallArchive();
    for (auto _ : state) {
        std::string out = Folder() + "/ours-out";
        std::system(("rm -rf " + out).c_str());
        ::mkdir(out.c_str(), 0755);
        zip::TArUnZipper u;
        u.SetExtractOptions(zip::eoCreateDirs | zip::eoRestorePath);
        u.SetBaseDirectory(out);
        u.SetFileName(archive);
        u.ExtractFiles("*");
        u.CloseArchive();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ExtractSmallFilesUnzip(benchmark::State& state) {
    const std::string& archive = SmallArchive();
    for (auto _ : state) {
        std::string out = Folder() + "/unzip-out";
        std::system(("rm -rf " + out).c_str());
        if (std::system(("unzip -q -o " + archive + " -d " + out).c_str()) != 0) state.SkipWithError("unzip failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

BENCHMARK(BM_ZipSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ZipSmallFilesZlib)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TestSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractSmallFilesUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
