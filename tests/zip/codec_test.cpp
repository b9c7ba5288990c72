// Deflate and inflate, the store fall-back, the decompressor's checks on damaged data, and the
// sliding window and bit bucket streams.
#include <gtest/gtest.h>

#include <cstring>

#include "zip/compress.h"
#include "zip/extract.h"
#include "zip/virtual_memory_stream.h"
#include "zip/zip_crypt.h"
#include "zip_test_helpers.h"

namespace codec_test {

using namespace zip;
using namespace ziptest;

namespace {

// Bits least significant first, as deflate sends them.
struct BitWriter {
    std::string out;
    uint32_t buf = 0;
    int n = 0;
    void Put(uint32_t v, int bits) {
        for (int i = 0; i < bits; ++i) {
            buf |= ((v >> i) & 1u) << n;
            if (++n == 8) {
                out += static_cast<char>(buf);
                buf = 0;
                n = 0;
            }
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(uint32_t code, int bits) {
        for (int i = bits - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
    }
    void Align() {
        if (n) Put(0, 8 - n);
    }
};

// Fixed-code literal.
void FixedLiteral(BitWriter& w, int lit) {
    if (lit < 144) w.PutCode(0x30 + static_cast<uint32_t>(lit), 8);
    else w.PutCode(0x190 + static_cast<uint32_t>(lit - 144), 9);
}

struct HelperResult {
    std::string data;
    int method;
    int fileType;
    uint32_t crc;
};

HelperResult Compress(const std::string& input, int method, TArZipDeflationOption opt = TArZipDeflationOption::doNormal) {
    fw::TMemoryStream src(input);
    TArVirtualMemoryStream dst;
    fw::TStream* out = &dst;
    TArZipHelper h(&src, nullptr, &out);
    h.Method = method;
    h.DeflationOption = opt;
    h.Execute();
    dst.SetPosition(0);
    EXPECT_EQ(h.CompressedSize, dst.Size());
    return {dst.ReadAll(), h.Method, h.FileType, h.CRC32};
}

}  // namespace

TEST(Deflate, EveryOptionRoundTrips) {
    std::string text = ClassText(300000);
    std::string mixed = ClassText(50000) + RandomBytes(40000) + ClassText(50000) + RandomBytes(40000, 2).substr(0, 20000) +
                        std::string(70000, 'A');
    for (const std::string* input : {&text, &mixed}) {
        for (auto opt : {TArZipDeflationOption::doNormal, TArZipDeflationOption::doMaximum, TArZipDeflationOption::doFast,
                         TArZipDeflationOption::doSuperFast}) {
            auto r = Compress(*input, 8, opt);
            EXPECT_EQ(r.method, 8);
            EXPECT_LT(r.data.size(), input->size());
            EXPECT_EQ(r.crc, fw::Crc32(input->data(), input->size()));
            EXPECT_TRUE(InflateBytes(r.data, static_cast<uint32_t>(input->size())) == *input) << int(opt);
        }
    }
    for (int level = 1; level <= 9; ++level)
        EXPECT_TRUE(InflateBytes(DeflateBytes(text, level), static_cast<uint32_t>(text.size())) == text) << level;
}

TEST(Deflate, HigherLevelsCompressTextBetter) {
    std::string text = ClassText(200000);
    size_t fast = DeflateBytes(text, 1).size(), normal = DeflateBytes(text, 5).size(), best = DeflateBytes(text, 9).size();
    EXPECT_LE(best, normal);
    EXPECT_LE(normal, fast);
    EXPECT_LT(best, text.size() / 4);
}

TEST(Deflate, EmptySourceAndTheStoreFallBack) {
    auto d = Compress("", 8);
    EXPECT_EQ(d.data, std::string("\x03\x00", 2));  // one last fixed block with only its end code
    auto b = Compress("", 11);
    EXPECT_EQ(b.method, 0);
    EXPECT_EQ(b.data.size(), 0u);
    EXPECT_EQ(b.crc, 0u);
}

TEST(Deflate, IdenticalBytesAndFileType) {
    for (char c : {'A', '\0'}) {
        std::string in(100000, c);
        auto r = Compress(in, 8);
        EXPECT_LT(r.data.size(), 1000u);
        EXPECT_EQ(r.fileType, c == 'A' ? 1 : 0);
        EXPECT_TRUE(InflateBytes(r.data, 100000) == in);
    }
}

TEST(Deflate, IncompressibleDataIsStoredWithTheRightCrc) {
    std::string in = RandomBytes(100000, 4);
    auto r = Compress(in, 11);
    EXPECT_EQ(r.method, 0);
    EXPECT_TRUE(r.data == in);
    EXPECT_EQ(r.crc, fw::Crc32(in.data(), in.size()));  // counted once, not twice
}

TEST(Deflate, EncryptedFallBackWritesAFreshHeader) {
    std::string in = RandomBytes(30000, 8);
    uint32_t crc = fw::Crc32(in.data(), in.size());
    fw::TMemoryStream src(in);
    TArVirtualMemoryStream dst;
    fw::TStream* out = &dst;
    TArZDecoder enc("pw", true, crc, &out);
    enc.WriteHeader();
    TArZipHelper h(&src, &enc, &out);
    h.Method = 11;
    h.Execute();
    EXPECT_EQ(h.Method, 0);
    EXPECT_EQ(dst.Size(), static_cast<int64_t>(in.size()) + 12);
    dst.SetPosition(0);
    fw::TStream* in2 = &dst;
    TArZDecoder dec("pw", true, crc, &in2);
    dec.CheckHeader();
    std::string data = dst.ReadAll();
    dec.DecryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_TRUE(data == in);
}

TEST(Deflate, EncryptedStoredBlocksAndRepeats) {
    // Incompressible stretches (stored blocks) followed by repetitions of them (matches).
    std::string chunk = RandomBytes(20000, 12);
    std::string in = chunk + ClassText(5000) + chunk + chunk;
    uint32_t crc = fw::Crc32(in.data(), in.size());
    fw::TMemoryStream src(in);
    TArVirtualMemoryStream dst;
    fw::TStream* out = &dst;
    TArZDecoder enc("pw", true, crc, &out);
    enc.WriteHeader();
    TArZipHelper h(&src, &enc, &out);
    h.Method = 8;
    h.Execute();
    dst.SetPosition(0);
    fw::TStream* in2 = &dst;
    fw::TMemoryStream plain;
    TArZDecoder dec("pw", true, crc, &in2);
    TArUnzipHelper u(&in2, &dec, &plain);
    u.CompressedSize = static_cast<uint32_t>(dst.Size());
    u.UncompressedSize = static_cast<uint32_t>(in.size());
    EXPECT_EQ(u.Execute(), crc);
    EXPECT_TRUE(plain.DataString() == in);
}

TEST(Deflate, StoredProgressRisesToHundredAtTheEnd) {
    std::string in = RandomBytes(50000, 3);
    fw::TMemoryStream src(in);
    TArVirtualMemoryStream dst;
    fw::TStream* out = &dst;
    TArZipHelper h(&src, nullptr, &out);
    h.Method = 0;
    std::vector<int> seen;
    h.Progress = [&](int p, bool&) { seen.push_back(p); };
    h.Execute();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 100), 1);
}

TEST(Inflate, StoredFixedAndDynamicBlocksInOneStream) {
    std::string part1 = "stored block ", part2 = "fixed", part3 = ClassText(4000);
    BitWriter w;
    w.Put(0, 1);
    w.Put(0, 2);
    w.Align();
    w.Put(static_cast<uint32_t>(part1.size()), 16);
    w.Put(static_cast<uint32_t>(part1.size()) ^ 0xFFFF, 16);
    std::string stream = w.out + part1;
    BitWriter f;
    f.Put(0, 1);
    f.Put(1, 2);
    for (char c : part2) FixedLiteral(f, static_cast<uint8_t>(c));
    // A match: length 5 (code 259) at distance 5 (code 4, one extra bit 0): repeats "fixed".
    f.PutCode(259 - 256, 7);
    f.PutCode(4, 5);
    f.Put(0, 1);
    f.PutCode(0, 7);  // end of block
    // An empty stored block brings the stream back to a byte boundary for the next block.
    f.Put(0, 1);
    f.Put(0, 2);
    f.Align();
    f.Put(0, 16);
    f.Put(0xFFFF, 16);
    stream += f.out;
    // A dynamic block from our deflater, marked last.
    std::string dyn = DeflateBytes(part3, 6);
    ASSERT_EQ(dyn[0] & 7, 5);  // last, dynamic
    stream += dyn;
    std::string expect = part1 + part2 + part2 + part3;
    EXPECT_EQ(InflateBytes(stream, static_cast<uint32_t>(expect.size())), expect);
}

// Byte frequencies that grow like the Fibonacci numbers make a Huffman code far deeper than
// the decoder's first table level: literal codes of every length up to the limit of 15 bits,
// under many different first-level prefixes, each needing its own second-level table. The
// bytes are shuffled so that few matches hide the literals. Both the first member (which
// builds the tables) and a second one (which reuses them) must come back exactly.
TEST(Inflate, DeepCodesUnderManyPrefixesRoundTrip) {
    std::string data;
    uint32_t a = 1, b = 1;
    for (int sym = 0; sym < 24; ++sym) {
        data.append(a, static_cast<char>('A' + sym));
        uint32_t c = a + b;
        a = b;
        b = c;
    }
    uint32_t x = 99;
    for (size_t i = data.size() - 1; i > 0; --i) {
        x = x * 134775813u + 1;
        std::swap(data[i], data[static_cast<size_t>((uint64_t(x) * (i + 1)) >> 32)]);
    }
    for (int level : {1, 6, 9}) {
        const std::string packed = DeflateBytes(data, level);
        EXPECT_TRUE(InflateBytes(packed, static_cast<uint32_t>(data.size())) == data) << level;
        const std::string small = data.substr(0, 3000);
        EXPECT_TRUE(InflateBytes(DeflateBytes(small, level), 3000) == small) << level;
    }
}

TEST(Inflate, MatchAtTheFullWindowDistance) {
    std::string head = RandomBytes(32768, 21);
    BitWriter w;
    w.Put(0, 1);
    w.Put(0, 2);
    w.Align();
    w.Put(32768 & 0xFFFF, 16);
    w.Put((32768 & 0xFFFF) ^ 0xFFFF, 16);
    std::string stream = w.out + head;
    BitWriter f;
    f.Put(1, 1);
    f.Put(1, 2);
    f.PutCode(0x17, 7);   // length code 279: base 99, 4 extra bits
    f.Put(0, 4);
    f.PutCode(29, 5);     // distance code 29: base 24577
    f.Put(32768 - 24577, 13);
    f.PutCode(0, 7);
    f.Align();
    stream += f.out;
    std::string expect = head + head.substr(0, 99);
    EXPECT_EQ(InflateBytes(stream, static_cast<uint32_t>(expect.size())), expect);
}

TEST(Inflate, DamagedStreamsRaiseTheLibraryError) {
    auto stored = [](uint32_t len, uint32_t nlen) {
        BitWriter w;
        w.Put(1, 1);
        w.Put(0, 2);
        w.Align();
        w.Put(len, 16);
        w.Put(nlen, 16);
        return w.out + std::string(len, 'x');
    };
    BitWriter type3;
    type3.Put(1, 1);
    type3.Put(3, 2);
    BitWriter farBack;  // a match before the start of the output
    farBack.Put(1, 1);
    farBack.Put(1, 2);
    FixedLiteral(farBack, 'a');
    farBack.PutCode(1, 7);  // length 3
    farBack.PutCode(3, 5);  // distance 4
    farBack.PutCode(0, 7);
    std::string good = DeflateBytes(ClassText(10000), 6);
    struct Case {
        const char* what;
        std::string data;
        uint32_t size;
    } cases[] = {
        {"NLEN is not the complement", stored(4, 0x1234), 4},
        {"block type 3", type3.out + std::string(4, '\0'), 10},
        {"distance before the start", farBack.out, 4},
        {"cut short", good.substr(0, good.size() / 2), 10000},
        {"more output than declared", good, 9999},
        {"HLIT above 286", std::string("\xFD\xFF\xFF\xFF", 4), 100},
    };
    for (const auto& c : cases) {
        try {
            InflateBytes(c.data, c.size);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const EArZipInflateBlock& e) {
            EXPECT_EQ(e.ErrorCode, 20) << c.what;
        } catch (const EArException& e) {
            // A short result is caught by the size check instead.
            EXPECT_TRUE(e.ErrorCode == 23 || e.ErrorCode == 29) << c.what << ": " << e.Message;
        }
    }
}

TEST(SlidingWindowStream, WritesAtTheEndAndSeeksInsideItsWindow) {
    fw::TMemoryStream under;
    std::string data = RandomBytes(50000, 31);
    {
        TArSlidingWindowStream w(&under);
        w.WriteBuffer(data.data(), 20000);
        w.WriteBuffer(data.data() + 20000, 30000);
        EXPECT_EQ(w.Size(), 50000);
        EXPECT_NO_THROW(w.Seek(16384, fw::TSeekOrigin::soBeginning));
        char buf[10];
        EXPECT_EQ(w.Read(buf, 10), 10);
        EXPECT_EQ(std::string(buf, 10), data.substr(16384, 10));
        EXPECT_EQ(w.Seek(0, fw::TSeekOrigin::soCurrent), 16384);  // reading does not move the position
        try {
            w.WriteBuffer("x", 1);
            FAIL();
        } catch (const fw::Exception& e) {
            EXPECT_EQ(e.Message, "TArSlidingWindowStream.Write: Not at end of stream");
        }
        try {
            w.Seek(16383, fw::TSeekOrigin::soBeginning);
            FAIL();
        } catch (const fw::Exception& e) {
            EXPECT_EQ(e.Message, "TArSlidingWindowStream.Seek: invalid new position");
        }
        EXPECT_THROW(w.Seek(0, static_cast<fw::TSeekOrigin>(4)), fw::Exception);
        w.Seek(0, fw::TSeekOrigin::soEnd);
    }
    EXPECT_TRUE(under.DataString() == data);
}

TEST(BitBucketStream, CapacityAndSeekLimits) {
    TArBitBucketStream b;
    EXPECT_EQ(b.Capacity(), 33792);
    std::string big(33793, 'b');
    EXPECT_NO_THROW(b.Write(big.data(), 33792));
    try {
        b.Write(big.data(), 33793);
        FAIL();
    } catch (const EArBBSWriteTooManyBytes& e) {
        EXPECT_EQ(e.Message, "BBS: request to write too many bytes [33793]");
    }
    TArBitBucketStream r;
    std::string data = RandomBytes(100000, 41);
    for (size_t pos = 0; pos < data.size(); pos += 10000) r.WriteBuffer(data.data() + pos, 10000);
    EXPECT_THROW(r.Seek(66208, fw::TSeekOrigin::soBeginning), EArBBSSeekOutsideBuffer);
    EXPECT_EQ(r.Seek(66209, fw::TSeekOrigin::soBeginning), 66209);
    char buf[100];
    r.ReadBuffer(buf, 100);
    EXPECT_EQ(std::string(buf, 100), data.substr(66209, 100));
    EXPECT_THROW(r.Seek(0, static_cast<fw::TSeekOrigin>(3)), EArBBSInvalidOrigin);
    r.Seek(0, fw::TSeekOrigin::soEnd);
    EXPECT_THROW(r.Read(buf, 1), EArBBSReadTooManyBytes);
    EXPECT_EQ(TArBitBucketStream(4096).Capacity(), 5120);
    EXPECT_EQ(TArBitBucketStream(1000).Capacity(), 33792);
}

namespace {
// A source that claims more bytes than it delivers (a file cut while it is read).
class ShortSource : public fw::TStream {
public:
    explicit ShortSource(std::string s) : s_(std::move(s)) {}
    int64_t Read(void* buffer, int64_t count) override {
        int64_t n = std::min<int64_t>(count, static_cast<int64_t>(s_.size()) - pos_);
        if (n <= 0) return 0;
        std::memcpy(buffer, s_.data() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override {
        pos_ = (origin == fw::TSeekOrigin::soBeginning ? 0 : origin == fw::TSeekOrigin::soCurrent ? pos_ : Size()) + offset;
        return pos_;
    }
    int64_t Size() override { return static_cast<int64_t>(s_.size()) + 500; }

private:
    std::string s_;
    int64_t pos_ = 0;
};
}  // namespace

TEST(Deflate, SourceShorterThanItsSizeFailsTheMember) {
    for (auto method : {TArZipSupportedMethod::smStored, TArZipSupportedMethod::smDeflated, TArZipSupportedMethod::smBestMethod}) {
        fw::TMemoryStream archiveStream;
        TArZipArchive a(&archiveStream, false, "mem.zip");
        a.CompressionMethodToUse = method;
        TArZipItem item;
        ShortSource src(ClassText(3000));
        TArVirtualMemoryStream out;
        EXPECT_THROW(CompressStreamMember(a, item, &src, out), EArReadError) << int(method);
    }
}
}  // namespace codec_test
