// Deflate and inflate of class-file text, of incompressible data and of a mixed corpus (data
// 0, 1, 2) with the zip library, beside zlib at levels 1, 6 and 9 on the same data; CRC-32
// throughput beside zlib's.
// Counters: "ratio" is compressed size / original size, "bytes" the compressed size.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/streams.h"

#include "framework/core/crc32.h"
#include "zip/compress.h"
#include "zip/extract.h"

namespace {

constexpr size_t kSize = 4 << 20;

// Text shaped like the program's class files: INI sections with names, scores and comments.
const std::string& ClassText() {
    static const std::string text = [] {
        static const char* words[] = {"NAME", "Smith", "Johnson", "SCORE", "Quiz", "Homework", "Test", "Attendance",
                                      "Present", "Absent", "Term", "Category", "Weight", "Comment", "Good work"};
        std::string s;
        uint32_t x = 7;
        int line = 0;
        while (s.size() < kSize) {
            x = x * 134775813u + 1;
            s += "[STUDENT" + std::to_string(line % 40) + "]\r\n";
            s += std::string(words[x % 15]) + "=" + words[(x >> 8) % 15] + " " + std::to_string((x >> 16) % 101) + "\r\n";
            ++line;
        }
        s.resize(kSize);
        return s;
    }();
    return text;
}

const std::string& RandomData() {
    static const std::string data = [] {
        std::string s(kSize, '\0');
        uint64_t x = 0x9E3779B97F4A7C15ull;
        for (auto& c : s) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<char>(x >> 24);
        }
        return s;
    }();
    return data;
}

// A mixed corpus like a teacher's backup: C and C++ headers (source text), program binaries
// and class text, a few MB of each, taken in name order from the system's folders.
const std::string& Mixed() {
    static const std::string data = [] {
        std::string s;
        auto take = [&s](const char* command, size_t limit) {
            size_t start = s.size();
            FILE* p = ::popen(command, "r");
            if (!p) return;
            char line[4096];
            while (s.size() - start < limit && std::fgets(line, sizeof line, p)) {
                std::string name(line);
                while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
                std::string bytes;
                if (fw::ReadFileBytes(name, bytes)) s += bytes.substr(0, limit - (s.size() - start));
            }
            ::pclose(p);
        };
        take("find /usr/include -type f -name '*.h' | LC_ALL=C sort", 3 << 20);
        take("find /usr/bin -maxdepth 1 -type f | LC_ALL=C sort", 3 << 20);
        s += ClassText().substr(0, 2 << 20);
        return s;
    }();
    return data;
}

const std::string& Input(int which) { return which == 0 ? ClassText() : which == 1 ? RandomData() : Mixed(); }

// Streams that neither copy the input nor grow the output step by step, so the figures are
// the codec's own.
class ViewStream : public fw::TStream {
public:
    explicit ViewStream(const std::string& s) : s_(s) {}
    int64_t Read(void* buffer, int64_t count) override {
        int64_t n = std::min<int64_t>(count, static_cast<int64_t>(s_.size()) - pos_);
        if (n <= 0) return 0;
        std::memcpy(buffer, s_.data() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override {
        pos_ = (origin == fw::TSeekOrigin::soBeginning ? 0 : origin == fw::TSeekOrigin::soCurrent ? pos_ : static_cast<int64_t>(s_.size())) + offset;
        return pos_;
    }

private:
    const std::string& s_;
    int64_t pos_ = 0;
};

class SinkStream : public fw::TStream {
public:
    explicit SinkStream(size_t reserve) { buf_.reserve(reserve); }
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override {
        buf_.resize(static_cast<size_t>(pos_));
        buf_.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        pos_ += count;
        return count;
    }
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override {
        pos_ = (origin == fw::TSeekOrigin::soBeginning ? 0 : origin == fw::TSeekOrigin::soCurrent ? pos_ : static_cast<int64_t>(buf_.size())) + offset;
        return pos_;
    }
    void SetSize(int64_t n) override { buf_.resize(static_cast<size_t>(n)); }
    const std::string& Data() const { return buf_; }
    std::string Take() { return std::move(buf_); }

private:
    std::string buf_;
    int64_t pos_ = 0;
};

std::string OurDeflate(const std::string& in, int level) {
    ViewStream src(in);
    SinkStream dst(in.size() + in.size() / 100 + 1024);
    fw::TStream* out = &dst;
    zip::TArZipHelper h(&src, nullptr, &out);
    h.Level = level;
    h.Method = 8;
    h.Execute();
    return dst.Take();
}

std::string OurInflate(const std::string& packed, size_t size) {
    ViewStream src(packed);
    fw::TStream* in = &src;
    SinkStream dst(size);
    zip::TArUnzipHelper h(&in, nullptr, &dst);
    h.CompressedSize = static_cast<uint32_t>(packed.size());
    h.UncompressedSize = static_cast<uint32_t>(size);
    h.CompressionMethod = 8;
    h.Execute();
    return dst.Take();
}

std::string ZlibDeflate(const std::string& in, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string ZlibInflate(const std::string& in, size_t size) {
    z_stream z{};
    inflateInit2(&z, -15);
    std::string out(size, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    // A zip extractor checks every member's CRC-32, as ours does while inflating.
    benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
    return out;
}

void BM_Deflate(benchmark::State& state) {
    const std::string& in = Input(static_cast<int>(state.range(0)));
    size_t outSize = 0;
    for (auto _ : state) {
        std::string out = OurDeflate(in, static_cast<int>(state.range(1)));
        outSize = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = double(outSize) / double(in.size());
    state.counters["bytes"] = double(outSize);
}

void BM_ZlibDeflate(benchmark::State& state) {
    const std::string& in = Input(static_cast<int>(state.range(0)));
    size_t outSize = 0;
    for (auto _ : state) {
        std::string out = ZlibDeflate(in, static_cast<int>(state.range(1)));
        outSize = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = double(outSize) / double(in.size());
    state.counters["bytes"] = double(outSize);
}

// Inflate of data deflated at level 6 by each library's own deflater, with the CRC-32 of the
// output (which zip extraction always computes).
void BM_Inflate(benchmark::State& state) {
    const std::string& in = Input(static_cast<int>(state.range(0)));
    std::string packed = OurDeflate(in, 6);
    if (OurInflate(packed, in.size()) != in) state.SkipWithError("inflate gave other bytes");
    for (auto _ : state) {
        std::string out = OurInflate(packed, in.size());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
    const std::string& in = Input(static_cast<int>(state.range(0)));
    std::string packed = ZlibDeflate(in, 6);
    if (ZlibInflate(packed, in.size()) != in) state.SkipWithError("inflate gave other bytes");
    for (auto _ : state) {
        std::string out = ZlibInflate(packed, in.size());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_Crc32(benchmark::State& state) {
    const std::string& in = RandomData();
    for (auto _ : state) benchmark::DoNotOptimize(fw::Crc32(in.data(), in.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const std::string& in = RandomData();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// Args: data (0 text, 1 incompressible), level.
void Levels(benchmark::internal::Benchmark* b) {
    for (int data : {0, 1, 2})
        for (int level : {1, 6, 9}) b->Args({data, level});
    b->ArgNames({"data", "level"});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Deflate)->Apply(Levels);
BENCHMARK(BM_ZlibDeflate)->Apply(Levels);
BENCHMARK(BM_Inflate)->DenseRange(0, 2)->ArgName("data")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 2)->ArgName("data")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
