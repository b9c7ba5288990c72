// The older methods: shrink, reduce and implode. The encoders here are test-side only (the
// library never writes these methods); Info-ZIP unzip accepts what they make, and so must our
// decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "support/commands.h"
#include "support/temp_folder.h"
#include "zip/components.h"
#include "zip/extract.h"
#include "zip_test_helpers.h"

namespace legacy_test {

using namespace zip;
using namespace ziptest;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

struct LsbWriter {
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
    std::string Finish() {
        if (n) out += static_cast<char>(buf);
        n = 0;
        return out;
    }
};

// ---- shrink: LZW with 9 to 13 bit codes, widened by 256,1 and partially cleared by 256,2

std::string Shrink(const std::string& data, bool partialClears, int* clears = nullptr, int* maxWidth = nullptr) {
    LsbWriter w;
    if (data.empty()) return "";
    // Codes 257 to 8190, and a partial clear as soon as they are taken: the table as shrinking
    // programs use it and as Info-ZIP's unshrink expects it.
    constexpr int kSize = 8191;
    std::vector<int> parent(kSize, -1);  // -1 free; literals have no parent
    std::vector<uint8_t> suffix(kSize, 0);
    std::map<std::pair<int, int>, int> dict;
    int width = 9, lastFree = 256;
    if (clears) *clears = 0;
    auto emit = [&](int code) {
        while (code >= (1 << width)) {
            w.Put(256, width);
            w.Put(1, width);
            ++width;
        }
        w.Put(static_cast<uint32_t>(code), width);
        if (maxWidth) *maxWidth = std::max(*maxWidth, width);
    };
    auto nextFree = [&] {
        int c = lastFree + 1;
        while (c < kSize && parent[static_cast<size_t>(c)] != -1) ++c;
        return c;
    };
    auto addEntry = [&](int prefix, uint8_t byte) {
        int c = nextFree();
        if (c >= kSize) return false;
        parent[static_cast<size_t>(c)] = prefix;
        suffix[static_cast<size_t>(c)] = byte;
        dict[{prefix, byte}] = c;
        lastFree = c;
        return true;
    };
    auto partialClear = [&] {
        // Every code that is no other code's parent is freed.
        w.Put(256, width);
        w.Put(2, width);
        std::vector<bool> hasChild(kSize, false);
        for (int k = 257; k < kSize; ++k)
            if (parent[static_cast<size_t>(k)] > 256) hasChild[static_cast<size_t>(parent[static_cast<size_t>(k)])] = true;
        for (int k = 257; k < kSize; ++k)
            if (!hasChild[static_cast<size_t>(k)] && parent[static_cast<size_t>(k)] != -1) {
                dict.erase({parent[static_cast<size_t>(k)], suffix[static_cast<size_t>(k)]});
                parent[static_cast<size_t>(k)] = -1;
            }
        lastFree = 256;
        if (clears) ++*clears;
    };
    size_t i = 1;
    int cur = static_cast<uint8_t>(data[0]);
    for (;;) {
        while (i < data.size()) {
            auto it = dict.find({cur, static_cast<uint8_t>(data[i])});
            if (it == dict.end()) break;
            cur = it->second;
            ++i;
        }
        emit(cur);
        if (i == data.size()) break;
        uint8_t c = static_cast<uint8_t>(data[i++]);
        if (nextFree() >= kSize && partialClears) {
            // Full: the next byte goes out alone, so the code before the clear is a literal
            // (literals are never freed) and the entry the decoder adds next hangs on it.
            emit(c);
            partialClear();
            if (i == data.size()) break;
            cur = c;
            c = static_cast<uint8_t>(data[i++]);
        }
        addEntry(cur, c);
        cur = c;
    }
    return w.Finish();
}

// ---- implode: Shannon-Fano coded literals (optional), lengths and distances

struct SfCode {
    uint16_t code;  // the 16-bit code; its top `len` bits are sent first
    int len;
};

// Tree description bytes and the codes, assigned the way the format does: sorted by length,
// codes counted from the last (longest) entry.
std::vector<SfCode> SfCodes(const std::vector<int>& lengths, std::string& description) {
    std::string groups;
    for (size_t i = 0; i < lengths.size();) {
        size_t j = i;
        while (j < lengths.size() && lengths[j] == lengths[i] && j - i < 16) ++j;
        groups += static_cast<char>(((j - i - 1) << 4) | static_cast<size_t>(lengths[i] - 1));
        i = j;
    }
    description = std::string(1, static_cast<char>(groups.size() - 1)) + groups;
    std::vector<int> order(lengths.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[static_cast<size_t>(a)] < lengths[static_cast<size_t>(b)]; });
    std::vector<SfCode> codes(lengths.size());
    uint32_t code = 0, inc = 0;
    int last = 0;
    for (int k = static_cast<int>(order.size()) - 1; k >= 0; --k) {
        int v = order[static_cast<size_t>(k)];
        code += inc;
        if (lengths[static_cast<size_t>(v)] != last) {
            last = lengths[static_cast<size_t>(v)];
            inc = 1u << (16 - last);
        }
        codes[static_cast<size_t>(v)] = {static_cast<uint16_t>(code), lengths[static_cast<size_t>(v)]};
    }
    return codes;
}

void PutSf(LsbWriter& w, const SfCode& c) {
    for (int i = 0; i < c.len; ++i) w.Put((c.code >> (15 - i)) & 1u, 1);
}

std::string Implode(const std::string& data, bool dict8k, bool literalTree, int* matchCount = nullptr) {
    LsbWriter w;
    std::vector<int> litLens(256, 8);
    std::vector<int> lenLens(64, 7);
    lenLens[0] = lenLens[1] = 2;
    lenLens[2] = lenLens[3] = 6;
    std::vector<int> distLens(64, 6);
    std::string dLit, dLen, dDist;
    auto litCodes = SfCodes(litLens, dLit);
    auto lenCodes = SfCodes(lenLens, dLen);
    auto distCodes = SfCodes(distLens, dDist);
    std::string head = (literalTree ? dLit : std::string()) + dLen + dDist;
    for (char c : head) w.Put(static_cast<uint8_t>(c), 8);
    int lowBits = dict8k ? 7 : 6;
    int minMatch = literalTree ? 3 : 2;
    int maxDist = 1 << (lowBits + 6);
    int maxLen = minMatch + 63 + 255;
    std::unordered_map<uint32_t, std::vector<int>> seen;
    auto key = [&](size_t i) { return uint32_t(uint8_t(data[i])) | uint32_t(uint8_t(data[i + 1])) << 8 | uint32_t(uint8_t(data[i + 2])) << 16; };
    if (matchCount) *matchCount = 0;
    for (size_t i = 0; i < data.size();) {
        int bestLen = 0, bestDist = 0;
        if (i + 3 <= data.size()) {
            auto& cands = seen[key(i)];
            for (auto it = cands.rbegin(); it != cands.rend() && int(i) - *it <= maxDist; ++it) {
                int len = 0;
                while (i + static_cast<size_t>(len) < data.size() && len < maxLen && data[static_cast<size_t>(*it + len)] == data[i + static_cast<size_t>(len)]) ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = static_cast<int>(i) - *it;
                }
                if (cands.rend() - it > 16) break;
            }
        }
        size_t step;
        if (bestLen >= minMatch) {
            w.Put(0, 1);
            int d = bestDist - 1;
            w.Put(static_cast<uint32_t>(d & ((1 << lowBits) - 1)), lowBits);
            PutSf(w, distCodes[static_cast<size_t>(d >> lowBits)]);
            int l = bestLen - minMatch;
            if (l >= 63) {
                PutSf(w, lenCodes[63]);
                w.Put(static_cast<uint32_t>(l - 63), 8);
            } else {
                PutSf(w, lenCodes[static_cast<size_t>(l)]);
            }
            step = static_cast<size_t>(bestLen);
            if (matchCount) ++*matchCount;
        } else {
            w.Put(1, 1);
            uint8_t b = static_cast<uint8_t>(data[i]);
            if (literalTree) PutSf(w, litCodes[b]);
            else w.Put(b, 8);
            step = 1;
        }
        for (size_t k = 0; k < step; ++k, ++i)
            if (i + 3 <= data.size()) seen[key(i)].push_back(static_cast<int>(i));
    }
    return w.Finish();
}

// ---- reduce: follower sets and DLE-escaped matches

std::string Reduce(const std::string& data, int factor, int* matchCount = nullptr) {
    static const int kMask[5] = {0, 0x7F, 0x3F, 0x1F, 0x0F};
    int mask = kMask[factor];
    int maxDist = ((0xFF >> (8 - factor)) << 8) + 256;
    // The reduced byte stream: literals, 144 0 for a literal 144, 144 V [extra] low for matches.
    std::vector<uint8_t> seq;
    if (matchCount) *matchCount = 0;
    for (size_t i = 0; i < data.size();) {
        int bestLen = 0, bestDist = 0;
        for (int d = 1; d <= maxDist && static_cast<size_t>(d) <= i; ++d) {
            int len = 0;
            while (i + static_cast<size_t>(len) < data.size() && len < mask + 255 + 3 && data[i + static_cast<size_t>(len) - static_cast<size_t>(d)] == data[i + static_cast<size_t>(len)]) ++len;
            int dist = d - 1;
            if (len >= 3 && !(len - 3 == 0 && (dist >> 8) == 0) && len > bestLen) {
                bestLen = len;
                bestDist = d;
            }
            if (d > 600 && bestLen > 0) break;  // enough searching for test data
        }
        if (bestLen >= 3) {
            int l = bestLen - 3, dist = bestDist - 1;
            int v = ((dist >> 8) << (8 - factor)) | std::min(l, mask);
            seq.push_back(144);
            seq.push_back(static_cast<uint8_t>(v));
            if (l >= mask) seq.push_back(static_cast<uint8_t>(l - mask));
            seq.push_back(static_cast<uint8_t>(dist & 0xFF));
            i += static_cast<size_t>(bestLen);
            if (matchCount) ++*matchCount;
        } else {
            uint8_t b = static_cast<uint8_t>(data[i++]);
            seq.push_back(b);
            if (b == 144) seq.push_back(0);
        }
    }
    // Follower sets from the pair counts: up to 32 most frequent followers of each byte.
    std::vector<std::map<int, int>> pairs(256);
    int last = 0;
    for (uint8_t b : seq) {
        ++pairs[static_cast<size_t>(last)][b];
        last = b;
    }
    std::vector<std::vector<uint8_t>> followers(256);
    for (int b = 0; b < 256; ++b) {
        std::vector<std::pair<int, int>> v(pairs[static_cast<size_t>(b)].begin(), pairs[static_cast<size_t>(b)].end());
        std::stable_sort(v.begin(), v.end(), [](auto& x, auto& y) { return x.second > y.second; });
        for (size_t k = 0; k < v.size() && k < 32 && v[k].second > 2; ++k) followers[static_cast<size_t>(b)].push_back(static_cast<uint8_t>(v[k].first));
    }
    LsbWriter w;
    for (int b = 255; b >= 0; --b) {
        w.Put(static_cast<uint32_t>(followers[static_cast<size_t>(b)].size()), 6);
        for (uint8_t f : followers[static_cast<size_t>(b)]) w.Put(f, 8);
    }
    auto bitsFor = [](size_t n) {
        int bits = 0;
        for (size_t v = n - 1; v > 0; v >>= 1) ++bits;
        return std::max(bits, 1);
    };
    last = 0;
    for (uint8_t b : seq) {
        auto& f = followers[static_cast<size_t>(last)];
        if (f.empty()) {
            w.Put(b, 8);
        } else {
            auto it = std::find(f.begin(), f.end(), b);
            if (it == f.end()) {
                w.Put(1, 1);
                w.Put(b, 8);
            } else {
                w.Put(0, 1);
                w.Put(static_cast<uint32_t>(it - f.begin()), bitsFor(f.size()));
            }
        }
        last = b;
    }
    return w.Finish();
}

RawMember Legacy(const std::string& name, const std::string& data, const std::string& packed, uint16_t method, uint16_t flags = 0) {
    RawMember m;
    m.name = name;
    m.data = packed;
    m.method = method;
    m.flags = flags;
    m.crc = fw::Crc32(data.data(), data.size());
    m.size = static_cast<uint32_t>(data.size());
    m.versionNeeded = 10;
    return m;
}

std::string ExtractMember(const std::string& archive, const std::string& name) {
    TArUnZipper u;
    u.SetFileName(archive);
    fw::TMemoryStream out;
    u.ExtractToStream(name, out);
    return out.DataString();
}

std::string Sample(size_t n) { return ClassText(n / 2) + RandomBytes(n / 8, 77) + ClassText(n / 2).substr(100) + std::string(300, '\x90'); }

}  // namespace

TEST(LegacyMethods, ShrunkMembersWidenAndClearAndExtract) {
    TempProgramFolder tmp;
    std::string small = "TOBEORNOTTOBEORTOBEORNOT#TOBEORNOTTOBEORTOBEORNOT";
    // Kept under 128 KiB for the shared check: Info-ZIP's unshrink goes wrong past 131072
    // bytes of output in some streams (seen with text and with random data alike).
    std::string big = (Sample(120000) + RandomBytes(60000, 5)).substr(0, 100000);
    int clears = 0, width = 0;
    std::string packedBig = Shrink(big, true, &clears, &width);
    EXPECT_GT(clears, 0);
    EXPECT_EQ(width, 13);
    std::string archive = tmp.File("shrunk.zip");
    WriteFile(archive, BuildZip({Legacy("small.txt", small, Shrink(small, true), 1), Legacy("big.bin", big, packedBig, 1)}));
    EXPECT_EQ(ExtractMember(archive, "small.txt"), small);
    EXPECT_TRUE(ExtractMember(archive, "big.bin") == big);
    // Info-ZIP reads the same archive (last, so that without it the test says it was skipped).
    SKIP_WITHOUT_PROGRAMS("unzip");
    std::string out;
    EXPECT_EQ(Shell("unzip -t " + Quote(archive), &out), 0) << out;
}

TEST(LegacyMethods, LargeShrunkMemberWithManyClears) {
    TempProgramFolder tmp;
    std::string data = ClassText(150000) + RandomBytes(150000, 9);
    int clears = 0;
    std::string packed = Shrink(data, true, &clears);
    EXPECT_GT(clears, 10);
    WriteFile(tmp.File("s.zip"), BuildZip({Legacy("s", data, packed, 1)}));
    EXPECT_TRUE(ExtractMember(tmp.File("s.zip"), "s") == data);
}

TEST(LegacyMethods, ImplodedMembersOfBothDictionariesAndTreeCounts) {
    TempProgramFolder tmp;
    std::string data = Sample(60000);
    std::vector<RawMember> members;
    struct Case {
        bool dict8k, literalTree;
    } cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    int n = 0;
    for (const auto& c : cases) {
        int matches = 0;
        std::string packed = Implode(data, c.dict8k, c.literalTree, &matches);
        EXPECT_GT(matches, 100);
        uint16_t flags = static_cast<uint16_t>((c.dict8k ? 2 : 0) | (c.literalTree ? 4 : 0));
        members.push_back(Legacy("imp" + std::to_string(n++) + ".dat", data, packed, 6, flags));
    }
    std::string archive = tmp.File("imploded.zip");
    WriteFile(archive, BuildZip(members));
    for (const auto& m : members) EXPECT_TRUE(ExtractMember(archive, m.name) == data) << m.name;
    SKIP_WITHOUT_PROGRAMS("unzip");
    std::string out;
    EXPECT_EQ(Shell("unzip -t " + Quote(archive), &out), 0) << out;
}

TEST(LegacyMethods, ImplodeMatchBeforeTheStartGivesZeros) {
    // Tree count 2, 4 KB dictionary: a match of 4 at distance 10 from position 2.
    TempProgramFolder tmp;
    std::vector<int> lenLens(64, 6), distLens(64, 6);
    std::string dLen, dDist;
    auto lenCodes = SfCodes(lenLens, dLen);
    auto distCodes = SfCodes(distLens, dDist);
    LsbWriter w;
    for (char c : dLen + dDist) w.Put(static_cast<uint8_t>(c), 8);
    for (char c : std::string("ab")) {
        w.Put(1, 1);
        w.Put(static_cast<uint8_t>(c), 8);
    }
    w.Put(0, 1);
    w.Put(9, 6);  // D = 9: copy from position 2 - 9 - 1
    PutSf(w, distCodes[0]);
    PutSf(w, lenCodes[2]);  // 2 + minimum 2 = 4
    std::string expect = std::string("ab") + std::string(4, '\0');
    WriteFile(tmp.File("z.zip"), BuildZip({Legacy("z", expect, w.Finish(), 6, 0)}));
    EXPECT_EQ(ExtractMember(tmp.File("z.zip"), "z"), expect);
}

TEST(LegacyMethods, ReducedMembersOfEveryFactor) {
    TempProgramFolder tmp;
    std::string data = Sample(50000);
    ASSERT_GT(data.size(), 40960u);
    std::vector<RawMember> members;
    for (int factor = 1; factor <= 4; ++factor) {
        int matches = 0;
        std::string packed = Reduce(data, factor, &matches);
        EXPECT_GT(matches, 100);
        members.push_back(Legacy("red" + std::to_string(factor), data, packed, static_cast<uint16_t>(factor + 1)));
    }
    members.push_back(Legacy("dle", "\x90\x90x\x90", Reduce("\x90\x90x\x90", 2), 3));
    std::string archive = tmp.File("reduced.zip");
    WriteFile(archive, BuildZip(members));
    for (const auto& m : members) {
        std::string expect = m.name == "dle" ? std::string("\x90\x90x\x90") : data;
        EXPECT_TRUE(ExtractMember(archive, m.name) == expect) << m.name;
    }
}

TEST(LegacyMethods, OversizedTablesFailCleanly) {
    TempProgramFolder tmp;
    // Unshrink: widening past 13 bits.
    LsbWriter s;
    s.Put('a', 9);
    int width = 9;
    for (int i = 0; i < 5; ++i) {
        s.Put(256, width);
        s.Put(1, width);
        ++width;
    }
    // Unreduce: a follower count above 32.
    LsbWriter r;
    r.Put(40, 6);
    // The largest set, 32 followers of byte 255, is read; one more is refused. The other sets
    // are empty, so "aaaa" follows as four plain bytes.
    auto sets = [](int first) {
        LsbWriter w;
        w.Put(static_cast<uint32_t>(first), 6);
        for (int i = 0; i < first; ++i) w.Put(static_cast<uint32_t>(i), 8);
        for (int b = 254; b >= 0; --b) w.Put(0, 6);
        for (int i = 0; i < 4; ++i) w.Put('a', 8);
        return w.Finish();
    };
    WriteFile(tmp.File("bad.zip"), BuildZip({Legacy("s", "aaaa", s.Finish(), 1), Legacy("r", "aaaa", r.Finish() + std::string(64, '\0'), 2),
                                              Legacy("r32", "aaaa", sets(32), 2), Legacy("r33", "aaaa", sets(33), 2)}));
    TArUnZipper u;
    u.SetFileName(tmp.File("bad.zip"));
    fw::TMemoryStream out;
    EXPECT_THROW(u.ExtractToStream("s", out), EArZipInflateBlock);
    EXPECT_THROW(u.ExtractToStream("r", out), EArZipInvalidFactor);
    EXPECT_THROW(u.ExtractToStream("r33", out), EArZipInvalidFactor);
    fw::TMemoryStream full;
    u.ExtractToStream("r32", full);
    EXPECT_EQ(full.DataString(), "aaaa");
}
}  // namespace legacy_test
