// Whole-archive work with many small files, beside peers in the same run: zipping 16,000
// files of 1 KB with the zipper and with a minimal zlib-based zipper; testing an archive (of
// the small files, and a large one) with the unzipper and by inflating every member with
// zlib; extracting with the unzipper and with Info-ZIP unzip (wall time of the whole command).
// Each pair runs in alternation, round after round (the order flips every round, so neither
// side always runs on the other's leftovers), each run after an untimed preparation that
// removes the previous output and syncs the file system, so one run's writeback and freed
// blocks are not paid by the next. Counters: the median wall time of each side and "speed",
// the peer's median over ours (above 1: ours is faster).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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
            // Plain writes: the files are the bench's input, not saves of the program. Files
            // an earlier run left with the same bytes stay as they are: rewriting them would
            // put 16,000 files' writeback (and new dates) into the runs measured next.
            std::string have;
            if (!fw::ReadFileBytes(dir + "/" + name, have) || have != text) {
                if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
                    std::fwrite(text.data(), 1, text.size(), f);
                    std::fclose(f);
                }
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

// Writes every dirty page to disk (untimed preparation).
void Settle() {
    ::sync();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One round per iteration: each side once, after its preparation, in alternating order. The
// iteration time is ours.
void SideBySide(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& ours,
                const std::function<void()>& peer) {
    std::vector<double> oursMs, peerMs;
    auto timed = [&](const std::function<void()>& run) {
        prepare();
        auto t0 = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    int round = 0;
    for (auto _ : state) {
        double o, p;
        if (round++ % 2 == 0) {
            o = timed(ours);
            p = timed(peer);
        } else {
            p = timed(peer);
            o = timed(ours);
        }
        oursMs.push_back(o);
        peerMs.push_back(p);
        state.SetIterationTime(o / 1000);
    }
    state.counters["ours_ms"] = Median(oursMs);
    state.counters["peer_ms"] = Median(peerMs);
    state.counters["speed"] = Median(peerMs) / Median(oursMs);
}

void BM_ZipSmallFilesVsZlib(benchmark::State& state) {
    const auto& names = SmallFiles();
    const std::string ours = Folder() + "/ours.zip", peer = Folder() + "/zlib.zip";
    SideBySide(
        state,
        [&] {
            ::unlink(ours.c_str());
            ::unlink(peer.c_str());
            Settle();
        },
        [&] { OurZip(ours, Folder() + "/small", names); }, [&] { ZlibZip(peer, Folder() + "/small", names); });
    state.SetItemsProcessed(state.iterations() * kFiles);
}

uint32_t Get16(const std::string& b, size_t at) { return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t Get32(const std::string& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

// A zlib-based tester: reads the archive, walks the local headers and inflates every member,
// checking its CRC-32 (the members carry their sizes in the local header). Answers failures.
int ZlibTest(const std::string& archive) {
    std::string bytes;
    fw::ReadFileBytes(archive, bytes);
    int failures = 0;
    std::string out;
    z_stream z{};
    inflateInit2(&z, -15);
    size_t at = 0;
    while (at + 30 <= bytes.size() && Get32(bytes, at) == 0x04034B50) {
        const uint32_t method = Get16(bytes, at + 8), crc = Get32(bytes, at + 14);
        const uint32_t packed = Get32(bytes, at + 18), size = Get32(bytes, at + 22);
        const size_t data = at + 30 + Get16(bytes, at + 26) + Get16(bytes, at + 28);
        out.resize(size);
        if (method == 8) {
            inflateReset(&z);
            z.next_in = reinterpret_cast<Bytef*>(bytes.data() + data);
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            if (inflate(&z, Z_FINISH) != Z_STREAM_END) ++failures;
        } else {
            out.assign(bytes, data, packed);
        }
        if (uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data()), uInt(out.size()))) != crc) ++failures;
        at = data + packed;
    }
    inflateEnd(&z);
    return failures;
}

int OurTest(const std::string& archive) {
    zip::TArUnZipper u;
    u.SetFileName(archive);
    return u.TestFiles("*");
}

void BM_TestSmallFilesVsZlib(benchmark::State& state) {
    const std::string& archive = SmallArchive();
    int failures = 0;
    SideBySide(
        state, [] {}, [&] { failures += OurTest(archive); }, [&] { failures += ZlibTest(archive); });
    if (failures) state.SkipWithError("test failed");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// One large archive: a few MB of headers, binaries and text in eight members, as a backup of
// a teacher's folder would hold them; tested by the unzipper and by the zlib-based tester.
const std::string& LargeArchive() {
    static const std::string path = [] {
        std::string p = Folder() + "/large.zip";
        ::unlink(p.c_str());
        ::mkdir(Folder().c_str(), 0755);
        std::string corpus;
        FILE* f = ::popen("find /usr/include -type f -name '*.h' | LC_ALL=C sort | head -400 | xargs cat; "
                          "find /usr/bin -maxdepth 1 -type f | LC_ALL=C sort | head -40 | xargs cat", "r");
        char buf[65536];
        size_t n;
        while (f && corpus.size() < (16u << 20) && (n = std::fread(buf, 1, sizeof buf, f)) > 0) corpus.append(buf, n);
        if (f) ::pclose(f);
        zip::TArZipper z;
        z.SetFileName(p);
        const size_t part = corpus.size() / 8 + 1;
        for (int i = 0; i < 8; ++i) {
            fw::TMemoryStream m(corpus.substr(std::min(corpus.size(), i * part), part));
            z.AddFromStream("part" + std::to_string(i) + ".bin", m);
        }
        z.CloseArchive();
        return p;
    }();
    return path;
}

void BM_TestLargeArchiveVsZlib(benchmark::State& state) {
    const std::string& archive = LargeArchive();
    int failures = 0;
    SideBySide(
        state, [] {}, [&] { failures += OurTest(archive); }, [&] { failures += ZlibTest(archive); });
    if (failures) state.SkipWithError("test failed");
}

void BM_ExtractSmallFilesVsUnzip(benchmark::State& state) {
    const std::string& archive = SmallArchive();
    const std::string ours = Folder() + "/ours-out", peer = Folder() + "/unzip-out";
    bool unzipFailed = false;
    SideBySide(
        state,
        [&] {
            std::system(("rm -rf " + ours + " " + peer).c_str());
            ::mkdir(ours.c_str(), 0755);
            Settle();
        },
        [&] {
            zip::TArUnZipper u;
            u.SetExtractOptions(zip::eoCreateDirs | zip::eoRestorePath);
            u.SetBaseDirectory(ours);
            u.SetFileName(archive);
            u.ExtractFiles("*");
            u.CloseArchive();
        },
        [&] { unzipFailed |= std::system(("unzip -q -o " + archive + " -d " + peer).c_str()) != 0; });
    if (unzipFailed) state.SkipWithError("unzip failed");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

BENCHMARK(BM_ZipSmallFilesVsZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_TestSmallFilesVsZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_TestLargeArchiveVsZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_ExtractSmallFilesVsUnzip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
