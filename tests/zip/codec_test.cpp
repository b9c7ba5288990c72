// Deflate and inflate, the store fall-back, the decompressor's checks on damaged data, and the
// sliding window and bit bucket streams.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "zip/components.h"
#include "zip/compress.h"
#include "zip/deflate_tables.h"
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

// A last dynamic block with hlit literal/length and hdist distance lengths: literals 0-254
// and the end code take 8 bits each (literal n is code n, the end code 255), the first two
// distance codes 1 bit; lengths go out with 4-bit code-length codes (code n for length n, 15
// for a run of zeros, whose 7-bit count follows). zeroRun (-1 for none) puts a run of 11 +
// zeroRun zeros in place of the last lengths, which may run past the total. Then 'a' and the
// end code.
std::string DynamicBlock(int hlit, int hdist, int zeroRun = -1) {
    std::vector<int> lens(static_cast<size_t>(hlit + hdist), 0);
    for (int i = 0; i < 255; ++i) lens[static_cast<size_t>(i)] = 8;
    lens[256] = 8;
    if (hdist >= 2) lens[static_cast<size_t>(hlit)] = lens[static_cast<size_t>(hlit + 1)] = 1;
    BitWriter w;
    w.Put(1, 1);
    w.Put(2, 2);
    w.Put(static_cast<uint32_t>(hlit - 257), 5);
    w.Put(static_cast<uint32_t>(hdist - 1), 5);
    w.Put(18 - 4, 4);
    // In the sending order 16, 17, 18, 0, 8, 7, ... 1: all but 16 and 17 take 4 bits.
    for (int i = 0; i < 18; ++i) w.Put(i < 2 ? 0 : 4, 3);
    const size_t sent = zeroRun < 0 ? lens.size() : lens.size() - 11;
    for (size_t i = 0; i < sent; ++i) w.PutCode(static_cast<uint32_t>(lens[i]), 4);
    if (zeroRun >= 0) {
        w.PutCode(15, 4);
        w.Put(static_cast<uint32_t>(zeroRun), 7);
    }
    w.PutCode('a', 8);
    w.PutCode(255, 8);
    w.Align();
    return w.out;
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

// One symbol of a deflate stream: a literal (length 0) or a match, with the output position
// where it starts.
struct Token {
    size_t pos;
    int literal;
    int length;
    int distance;
};

// Reads the symbols of a raw deflate stream (stored, fixed and dynamic blocks), so that a test
// can see which matches the compressor chose; a small canonical decoder, one bit at a time.
std::vector<Token> DeflateTokens(const std::string& data) {
    size_t bitPos = 0;
    auto bit = [&]() -> int {
        if (bitPos >= data.size() * 8) throw std::runtime_error("stream ends early");
        int b = (static_cast<uint8_t>(data[bitPos >> 3]) >> (bitPos & 7)) & 1;
        ++bitPos;
        return b;
    };
    auto bits = [&](int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) v |= bit() << i;
        return v;
    };
    struct Code {
        int count[16] = {};
        std::vector<int> symbols;
    };
    auto build = [](const std::vector<int>& lens) {
        Code c;
        for (int l : lens) ++c.count[l];
        for (int l = 1; l < 16; ++l)
            for (size_t sym = 0; sym < lens.size(); ++sym)
                if (lens[sym] == l) c.symbols.push_back(static_cast<int>(sym));
        return c;
    };
    auto decode = [&](const Code& c) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= bit();
            if (code - c.count[len] < first) return c.symbols[static_cast<size_t>(index + code - first)];
            index += c.count[len];
            first = (first + c.count[len]) << 1;
            code <<= 1;
        }
        throw std::runtime_error("bad code");
    };
    static const int lengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                       35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int distBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                                     257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    std::vector<Token> tokens;
    size_t pos = 0;
    bool last = false;
    while (!last) {
        last = bit() != 0;
        const int type = bits(2);
        if (type == 0) {
            bitPos = (bitPos + 7) & ~size_t(7);
            const int len = bits(16);
            bits(16);
            for (int i = 0; i < len; ++i) tokens.push_back({pos++, bits(8), 0, 0});
            continue;
        }
        if (type == 3) throw std::runtime_error("block type 3");
        std::vector<int> litLens(288), distLens(30);
        if (type == 1) {
            for (int i = 0; i < 288; ++i) litLens[static_cast<size_t>(i)] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            std::fill(distLens.begin(), distLens.end(), 5);
        } else {
            const int hlit = bits(5) + 257, hdist = bits(5) + 1, hclen = bits(4) + 4;
            std::vector<int> clLens(19);
            for (int i = 0; i < hclen; ++i) clLens[kCodeLengthOrder[i]] = bits(3);
            const Code cl = build(clLens);
            std::vector<int> lens;
            while (static_cast<int>(lens.size()) < hlit + hdist) {
                const int sym = decode(cl);
                if (sym < 16) lens.push_back(sym);
                else if (sym == 16) lens.insert(lens.end(), static_cast<size_t>(3 + bits(2)), lens.back());
                else lens.insert(lens.end(), static_cast<size_t>(sym == 17 ? 3 + bits(3) : 11 + bits(7)), 0);
            }
            litLens.assign(lens.begin(), lens.begin() + hlit);
            distLens.assign(lens.begin() + hlit, lens.begin() + hlit + hdist);
        }
        const Code lit = build(litLens), dist = build(distLens);
        for (;;) {
            const int sym = decode(lit);
            if (sym == 256) break;
            if (sym < 256) {
                tokens.push_back({pos++, sym, 0, 0});
                continue;
            }
            const int length = lengthBase[sym - 257] + bits(kLengthExtra[sym - 257]);
            const int dc = decode(dist);
            const int distance = distBase[dc] + bits(kDistExtra[dc]);
            tokens.push_back({pos, 0, length, distance});
            pos += static_cast<size_t>(length);
        }
    }
    return tokens;
}

// The symbol that starts at an output position (a length of -1 when none does).
Token TokenAt(const std::vector<Token>& tokens, size_t pos) {
    for (const Token& t : tokens)
        if (t.pos == pos) return t;
    return {pos, 0, -1, 0};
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

// The matcher's choices on small inputs, at the level each option picks. Every level matches
// lazily: a match is kept only when the next position has no longer one. The search walks the
// chain until a match of 258 or the chain's limit, so the longest candidate wins even when a
// nearer one is long already. A match of exactly 3 more than 4096 bytes back is not taken. The
// string at position 0 is never a candidate (a chain head of 0 means an empty chain).
TEST(Deflate, MatcherChoicesAtEachOption) {
    using O = TArZipDeflationOption;
    auto distinct = [](int n, int from = 150) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(from + i);
        return s;
    };
    const std::string d50 = distinct(50), d100 = distinct(100);
    const std::string repeat50 = d50 + "#" + d50.substr(0, 10) + "!%" + d50;
    const std::string repeat100 = d100 + "#" + d100.substr(0, 40) + "!%" + d100;
    // Filler of bytes 128-255 that none of the letters below can match into.
    std::string filler = RandomBytes(5000, 41), nearFiller = RandomBytes(4000, 42);
    for (char& c : filler) c = static_cast<char>(c | 0x80);
    for (char& c : nearFiller) c = static_cast<char>(c | 0x80);
    const std::string farThree = "Yabc" + filler + "abcZ", nearThree = "Yabc" + nearFiller + "abcZ";
    // "abc" at 1 and again 4096 or 4097 bytes further on.
    const std::string three4096 = "Yabc" + filler.substr(0, 4093) + "abcZ", three4097 = "Yabc" + filler.substr(0, 4094) + "abcZ";
    const std::string farFour = "Yabcd" + filler + "abcdZ";
    const std::string text = "ZabcQbcdefghij#abcdefghij";
    struct Case {
        const char* what;
        std::string input;
        std::vector<O> options;
        size_t pos;
        int literal;  // expected literal when length is 0
        int length;
        int distance;
    } cases[] = {
        // "abc" at 15 matches 3 back at 1, but "bcdefghij" at 16 matches 9: 'a' goes as a literal.
        {"literal before the longer match", text, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 15, 'a', 0, 0},
        {"the longer match after it", text, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 16, 0, 9, 11},
        // The 50 bytes at position 0 are never a candidate: the second copy matches the ten at
        // 51, and the fast options (no lazy search after a match of 4 or 6) keep it ...
        {"50 from 0, fast options", repeat50, {O::doSuperFast, O::doFast}, 63, 0, 10, 12},
        {"50 from 0, fast options, rest", repeat50, {O::doSuperFast, O::doFast}, 73, 0, 40, 63},
        // ... while a lazy length of 16 looks one further and finds the 49 from position 1.
        {"50 from 0, lazy options", repeat50, {O::doNormal, O::doMaximum}, 63, 150, 0, 0},
        {"50 from 0, lazy options, match", repeat50, {O::doNormal, O::doMaximum}, 64, 0, 49, 63},
        // One byte in front: the farther 50 beat the nearer 10 at every option.
        {"50 behind a byte", "Y" + repeat50, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 64, 0, 50, 63},
        {"100 from 0 at doNormal", repeat100, {O::doNormal}, 143, 0, 40, 42},
        {"100 from 0 at doMaximum", repeat100, {O::doMaximum}, 144, 0, 99, 143},
        {"100 behind a byte", "Y" + repeat100, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 144, 0, 100, 143},
        // A match of exactly 3 more than 4096 back counts as none; nearer, or longer, it is taken.
        {"3 far back", farThree, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 5004, 'a', 0, 0},
        {"3 at 4096 back", three4096, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 4097, 0, 3, 4096},
        {"3 at 4097 back", three4097, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 4098, 'a', 0, 0},
        {"3 near", nearThree, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 4004, 0, 3, 4003},
        {"4 far back", farFour, {O::doSuperFast, O::doFast, O::doNormal, O::doMaximum}, 5005, 0, 4, 5004},
    };
    for (const Case& c : cases) {
        for (O option : c.options) {
            const auto r = Compress(c.input, 8, option);
            ASSERT_TRUE(InflateBytes(r.data, static_cast<uint32_t>(c.input.size())) == c.input) << c.what;
            const Token t = TokenAt(DeflateTokens(r.data), c.pos);
            EXPECT_EQ(t.length, c.length) << c.what << " option " << int(option);
            if (c.length == 0) EXPECT_EQ(t.literal, c.literal) << c.what << " option " << int(option);
            else EXPECT_EQ(t.distance, c.distance) << c.what << " option " << int(option);
        }
    }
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
    // The first block's literals decide: text while the bytes 0-6 and 128-255 are at most a
    // quarter of the bytes 7-127 (no three bytes repeat, so every byte is a literal).
    auto literals = [](int binary, int text) {
        std::string s;
        uint32_t x = 12345;
        for (int i = 0; i < binary + text; ++i) {
            x = x * 134775813u + 1;
            s += static_cast<char>(i < binary ? 128 + (x >> 24) % 128 : 32 + (x >> 24) % 95);
        }
        return s;
    };
    EXPECT_EQ(Compress(literals(20, 80), 8).fileType, 1);
    EXPECT_EQ(Compress(literals(21, 79), 8).fileType, 0);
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
    struct Case {
        const char* what;
        std::string data;
        uint32_t size;
    } cases[] = {
        {"NLEN is not the complement", stored(4, 0x1234), 4},
        {"block type 3", type3.out + std::string(4, '\0'), 10},
        {"distance before the start", farBack.out, 4},
        // A little more than declared is the CRC's to judge; megabytes more are refused.
        {"far more output than declared", DeflateBytes(std::string(3 << 20, 'a'), 6), 100},
        {"HLIT above 286", std::string("\xFD\xFF\xFF\xFF", 4), 100},
        {"HLIT of 287", DynamicBlock(287, 2), 1},
        {"HDIST of 31", DynamicBlock(257, 31), 1},
        {"a run of zeros past the last length", DynamicBlock(257, 13, 1), 1},
    };
    // The same blocks at the limits decode.
    EXPECT_EQ(InflateBytes(DynamicBlock(286, 30), 1), "a");
    EXPECT_EQ(InflateBytes(DynamicBlock(257, 13, 0), 1), "a");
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

// The member's data running out inside a block ends that block: in the last block the CRC-32
// then judges what came out; data that end before the last block fail the member.
TEST(Inflate, DataEndingInsideABlock) {
    BitWriter noEndCode;  // the last block's end-of-block code is cut off
    noEndCode.Put(1, 1);
    noEndCode.Put(1, 2);
    FixedLiteral(noEndCode, 'a');
    noEndCode.Align();
    BitWriter storedShort;  // a stored last block whose LEN runs past the data
    storedShort.Put(1, 1);
    storedShort.Put(0, 2);
    storedShort.Align();
    storedShort.Put(10, 16);
    storedShort.Put(0xFFFF ^ 10, 16);
    BitWriter notLast;  // a whole block that is not the last, then nothing
    notLast.Put(0, 1);
    notLast.Put(1, 2);
    FixedLiteral(notLast, 'a');
    notLast.PutCode(0, 7);
    notLast.Align();
    const std::string text = ClassText(3000);
    const std::string whole = DeflateBytes(text, 6);
    ASSERT_EQ(whole[0] & 1, 1);  // one last block
    struct Row {
        const char* what;
        std::string data;
        std::string crcOf;  // the member's CRC-32 is that of these bytes
        uint32_t size;
        std::string out;    // what the member extracts to, when it does
        int32_t code;       // the failure's code otherwise
    } rows[] = {
        {"the last block's end code cut off", noEndCode.out, "a", 1, "a", 0},
        {"a stored last block cut short", storedShort.out + "abc", "abc", 10, "abc", 0},
        {"the last block cut in half", whole.substr(0, whole.size() / 2), text, 3000, "", 23},
        {"the data end before the last block", notLast.out, "a", 1, "", 20},
    };
    for (const auto& r : rows) {
        RawMember m;
        m.name = "m";
        m.data = r.data;
        m.method = 8;
        m.versionNeeded = 20;
        m.crc = fw::Crc32(r.crcOf.data(), r.crcOf.size());
        m.size = r.size;
        TArZipArchive a(new fw::TMemoryStream(BuildZip({m})), true, "m.zip");
        InstallUnzipperRoutines(a);
        a.Load();
        fw::TMemoryStream out;
        try {
            a.ExtractToStream(0, out);
            EXPECT_EQ(r.code, 0) << r.what << ": extracted";
            EXPECT_EQ(out.DataString(), r.out) << r.what;
        } catch (const EArException& e) {
            EXPECT_EQ(e.ErrorCode, r.code) << r.what << ": " << e.Message;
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

