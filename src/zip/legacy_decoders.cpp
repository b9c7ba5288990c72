// The older compression methods of the zip format that archives from other tools may hold:
// shrink (method 1, dynamic LZW), reduce (methods 2-5, follower sets with a DLE escape) and
// implode (method 6, Shannon-Fano coded literals, lengths and distances). Corrupt data end in
// the library's error; nothing is written past the member's declared size.
#include <algorithm>
#include <vector>

#include "zip/extract.h"

namespace zip {

void TArUnzipHelper::Unshrink() {
    history_.assign(0x10000, 0);
    constexpr int kFree = 0xFFFF;
    constexpr int kTableSize = 8192;
    constexpr int kLastCode = 8190;
    std::vector<uint16_t> parent(kTableSize, 0);
    std::vector<uint8_t> suffix(kTableSize, 0);
    for (int c = 0; c < 256; ++c) suffix[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    for (int c = 257; c < kTableSize; ++c) parent[static_cast<size_t>(c)] = kFree;
    std::vector<uint8_t> stack;
    stack.reserve(kTableSize + 1);
    int codeSize = 9;
    int lastFree = 256;
    const int64_t limit = UncompressedSize;

    int prev = static_cast<int>(ReadLegacyBits(codeSize));
    if (eof_ || limit == 0) return;
    if (prev > 255) throw EArZipInflateBlock();
    uint8_t prevFirst = static_cast<uint8_t>(prev);
    PutByte(prevFirst);
    while (BytesWritten() < limit) {
        int code = static_cast<int>(ReadLegacyBits(codeSize));
        if (eof_) break;
        if (code == 256) {
            int sub = static_cast<int>(ReadLegacyBits(codeSize));
            if (eof_) break;
            if (sub == 1) {
                if (++codeSize > 13) throw EArZipInflateBlock();
            } else if (sub == 2) {
                // Partial clear: every string code that is no other code's parent is freed.
                std::vector<bool> hasChild(kTableSize, false);
                for (int c = 257; c < kTableSize; ++c)
                    if (parent[static_cast<size_t>(c)] != kFree && parent[static_cast<size_t>(c)] > 256)
                        hasChild[parent[static_cast<size_t>(c)]] = true;
                for (int c = 257; c < kTableSize; ++c)
                    if (!hasChild[static_cast<size_t>(c)]) parent[static_cast<size_t>(c)] = kFree;
                lastFree = 256;
            }
            continue;
        }
        if (code >= kTableSize) throw EArZipInflateBlock();
        stack.clear();
        int cur = code;
        if (cur > 256 && parent[static_cast<size_t>(cur)] == kFree) {
            stack.push_back(prevFirst);
            cur = prev;
        }
        while (cur > 256) {
            if (parent[static_cast<size_t>(cur)] == kFree || stack.size() >= kTableSize) throw EArZipInflateBlock();
            stack.push_back(suffix[static_cast<size_t>(cur)]);
            cur = parent[static_cast<size_t>(cur)];
        }
        if (cur == 256) throw EArZipInflateBlock();
        uint8_t first = static_cast<uint8_t>(cur);
        PutByte(first);
        for (auto it = stack.rbegin(); it != stack.rend() && BytesWritten() < limit; ++it) PutByte(*it);
        // The new string: the previous code's string followed by this string's first byte.
        // New strings take codes up to 8190: shrinking programs leave 8191 unused and clear the
        // table once 8190 is taken, and Info-ZIP's unshrink decodes on that assumption; a
        // string in 8191 would keep its parent alive through the next clear and the codes
        // would no longer match the compressor's.
        int free = lastFree + 1;
        while (free < kLastCode + 1 && parent[static_cast<size_t>(free)] != kFree) ++free;
        if (free <= kLastCode) {
            parent[static_cast<size_t>(free)] = static_cast<uint16_t>(prev);
            suffix[static_cast<size_t>(free)] = first;
            lastFree = free;
        }
        prev = code;
        prevFirst = first;
    }
}

void TArUnzipHelper::Unreduce(int factor) {
    history_.assign(0x10000, 0);
    static const uint8_t kMask[5] = {0, 0x7F, 0x3F, 0x1F, 0x0F};
    const int64_t limit = UncompressedSize;
    uint8_t followers[256][32];
    int counts[256];
    for (int b = 255; b >= 0; --b) {
        int n = static_cast<int>(ReadLegacyBits(6));
        if (n > 32) throw EArZipInvalidFactor();
        counts[b] = n;
        for (int i = 0; i < n; ++i) followers[b][i] = static_cast<uint8_t>(ReadLegacyBits(8));
    }
    auto bitsFor = [](int n) {
        int bits = 0;
        for (int v = n - 1; v > 0; v >>= 1) ++bits;
        return std::max(bits, 1);
    };
    int last = 0;
    int state = 0;
    int len = 0, v = 0;
    while (BytesWritten() < limit) {
        int byte;
        if (counts[last] == 0) {
            byte = static_cast<int>(ReadLegacyBits(8));
        } else if (ReadLegacyBits(1)) {
            byte = static_cast<int>(ReadLegacyBits(8));
        } else {
            int idx = static_cast<int>(ReadLegacyBits(bitsFor(counts[last])));
            if (idx >= counts[last]) {
                if (eof_) break;
                throw EArZipInflateBlock();
            }
            byte = followers[last][idx];
        }
        if (eof_) break;
        last = byte;
        switch (state) {
            case 0:
                if (byte == 144) state = 1;
                else PutByte(static_cast<uint8_t>(byte));
                break;
            case 1:
                if (byte == 0) {
                    PutByte(144);
                    state = 0;
                } else {
                    v = byte;
                    len = byte & kMask[factor];
                    state = len == kMask[factor] ? 2 : 3;
                }
                break;
            case 2:
                len += byte;
                state = 3;
                break;
            default: {
                int64_t distance = int64_t(v >> (8 - factor)) * 256 + byte + 1;
                int64_t from = BytesWritten() - distance;
                for (int k = 0; k < len + 3 && BytesWritten() < limit; ++k) PutByte(HistoryByte(from + k));
                state = 0;
                break;
            }
        }
    }
}

namespace {

struct SfEntry {
    uint16_t code;
    uint8_t value;
    uint8_t bitLength;
};

}  // namespace

void TArUnzipHelper::Explode() {
    history_.assign(0x10000, 0);
    const int64_t limit = UncompressedSize;
    auto readTree = [this](int count, std::vector<SfEntry>& tree) {
        tree.clear();
        int n = static_cast<int>(ReadLegacyBits(8)) + 1;
        int value = 0;
        for (int i = 0; i < n; ++i) {
            int b = static_cast<int>(ReadLegacyBits(8));
            int codes = (b >> 4) + 1, bits = (b & 15) + 1;
            for (int k = 0; k < codes; ++k) {
                if (value >= count) throw EArZipInflateBlock();
                tree.push_back({0, static_cast<uint8_t>(value++), static_cast<uint8_t>(bits)});
            }
        }
        if (eof_) throw EArReadError();
        std::stable_sort(tree.begin(), tree.end(), [](const SfEntry& a, const SfEntry& b) {
            return a.bitLength != b.bitLength ? a.bitLength < b.bitLength : a.value < b.value;
        });
        uint32_t code = 0, inc = 0;
        int lastLen = 0;
        for (int i = static_cast<int>(tree.size()) - 1; i >= 0; --i) {
            code += inc;
            if (tree[static_cast<size_t>(i)].bitLength != lastLen) {
                lastLen = tree[static_cast<size_t>(i)].bitLength;
                inc = 1u << (16 - lastLen);
            }
            uint32_t rev = code & 0xFFFF;
            Reverse16(rev);
            tree[static_cast<size_t>(i)].code = static_cast<uint16_t>(rev);
        }
    };
    auto decode = [this](const std::vector<SfEntry>& tree) -> int {
        uint32_t bits = 0;
        int read = 0;
        size_t i = 0;
        while (i < tree.size()) {
            while (read < tree[i].bitLength) {
                bits |= ReadLegacyBits(1) << read;
                ++read;
            }
            for (; i < tree.size() && tree[i].bitLength == read; ++i)
                if ((tree[i].code & ((1u << read) - 1)) == bits) return tree[i].value;
        }
        return 0;
    };
    std::vector<SfEntry> literals, lengths, distances;
    bool hasLiterals = ShannonFanoTreeCount == 3;
    if (hasLiterals) readTree(256, literals);
    readTree(64, lengths);
    readTree(64, distances);
    int lowBits = DictionarySize == 2 ? 7 : 6;
    int minMatch = hasLiterals ? 3 : 2;
    while (BytesWritten() < limit) {
        uint32_t flag = ReadLegacyBits(1);
        if (eof_) break;
        if (flag) {
            int lit = hasLiterals ? decode(literals) : static_cast<int>(ReadLegacyBits(8));
            if (eof_) break;
            PutByte(static_cast<uint8_t>(lit));
        } else {
            int64_t d = ReadLegacyBits(lowBits);
            d |= int64_t(decode(distances)) << lowBits;
            int len = decode(lengths);
            if (len == 63) len += static_cast<int>(ReadLegacyBits(8));
            len += minMatch;
            if (eof_) break;
            int64_t from = BytesWritten() - d - 1;
            for (int k = 0; k < len && BytesWritten() < limit; ++k) PutByte(HistoryByte(from + k));
        }
    }
}

}  // namespace zip
