#include "zip/compress.h"

#include <algorithm>
#include <cstring>

#include "zip/extract.h"
#include "zip/deflate_tables.h"
#include "zip/zip_crypt.h"

namespace zip {

namespace {

constexpr int kWSize = 32768;
constexpr int kWMask = kWSize - 1;
constexpr int kMinMatch = 3;
constexpr int kMinLookahead = kMaxMatch + kMinMatch + 1;
constexpr int kMaxDist = kWSize - kMinLookahead;  // 32506
constexpr int kHashSize = 32768;
constexpr int kHashMask = kHashSize - 1;
constexpr int kTooFar = 4096;
constexpr int kLitBufSize = 32768;
constexpr int kLCodes = 286;
constexpr int kDCodes = 30;
constexpr int kBLCodes = 19;
constexpr int kEndBlock = 256;

// Per-level limits of the lazy matcher: after a match of `good` or longer the next search
// walks a quarter of the chain; no search at all follows a match of `lazy` or longer; at most
// `chain` candidates are tried. Every level matches lazily and a search ends early only at a
// match of the greatest length (258).
struct LevelConfig {
    int good, lazy, chain;
};
const LevelConfig kLevels[10] = {{0, 0, 0},    {4, 4, 4},     {4, 5, 8},      {4, 6, 32},      {4, 4, 16},
                                 {8, 16, 32},  {8, 16, 128},  {8, 32, 256},   {32, 128, 1024}, {32, 258, 4096}};


struct CodeTables {
    uint8_t lengthCode[256];   // match length - 3 -> length code 0..28
    uint16_t baseLength[29];
    uint8_t distCode[512];     // distance - 1 -> code (two ranges)
    uint16_t baseDist[30];
    uint8_t fixedLitLen[288];
    uint16_t fixedLitCode[288];
    uint16_t fixedDistCode[30];
    CodeTables() {
        int length = 0;
        for (int code = 0; code < 28; ++code) {
            baseLength[code] = static_cast<uint16_t>(length);
            for (int n = 0; n < (1 << kLengthExtra[code]); ++n) lengthCode[length++] = static_cast<uint8_t>(code);
        }
        lengthCode[255] = 28;
        baseLength[28] = 255;
        int dist = 0;
        for (int code = 0; code < 16; ++code) {
            baseDist[code] = static_cast<uint16_t>(dist);
            for (int n = 0; n < (1 << kDistExtra[code]); ++n) distCode[dist++] = static_cast<uint8_t>(code);
        }
        dist >>= 7;
        for (int code = 16; code < 30; ++code) {
            baseDist[code] = static_cast<uint16_t>(dist << 7);
            for (int n = 0; n < (1 << (kDistExtra[code] - 7)); ++n) distCode[256 + dist++] = static_cast<uint8_t>(code);
        }
        for (int i = 0; i < 288; ++i) fixedLitLen[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        uint8_t dl[30];
        std::fill(dl, dl + 30, 5);
        AssignCodes(fixedLitLen, 288, fixedLitCode);
        AssignCodes(dl, 30, fixedDistCode);
    }
    // Canonical codes, bit-reversed for sending least significant bit first.
    static void AssignCodes(const uint8_t* lens, int n, uint16_t* codes) {
        int count[16] = {}, next[16] = {};
        for (int i = 0; i < n; ++i) ++count[lens[i]];
        count[0] = 0;
        int code = 0;
        for (int l = 1; l <= 15; ++l) {
            code = (code + count[l - 1]) << 1;
            next[l] = code;
        }
        for (int i = 0; i < n; ++i)
            codes[i] = lens[i] ? ReverseLowBits(static_cast<uint16_t>(next[lens[i]]++), lens[i]) : 0;
    }
};

// Built once, before any member is compressed (a namespace-scope constant, so that the symbol
// loops do not test a function-local static's guard at every symbol).
const CodeTables kDeflateTables;

inline const CodeTables& Tables() { return kDeflateTables; }

inline int DCode(int dist) {  // dist is distance - 1
    return dist < 256 ? kDeflateTables.distCode[dist] : kDeflateTables.distCode[256 + (dist >> 7)];
}

// Huffman code lengths for the frequencies, limited to maxBits, always at least two codes
// (a missing one is added with frequency 1 the way decoders expect). Returns the largest
// used symbol. Works in fixed arrays (n is at most 288): a block of a small member is over
// before a heap-allocating construction would have paid for itself.
int BuildLengths(uint32_t* freq, int n, int maxBits, uint8_t* lens) {
    std::fill(lens, lens + n, 0);
    int maxCode = -1, used = 0;
    for (int i = 0; i < n; ++i)
        if (freq[i]) {
            maxCode = i;
            ++used;
        }
    while (used < 2) {
        int add = maxCode < 2 ? ++maxCode : 0;
        if (freq[add] == 0) {
            freq[add] = 1;
            ++used;
        } else {
            // Symbol 0 already counted: take the next unused one.
            int k = 0;
            while (freq[k]) ++k;
            freq[k] = 1;
            maxCode = std::max(maxCode, k);
            ++used;
        }
    }
    // The leaves by frequency, then the classic two-queue construction: the combined nodes
    // come out in order of weight, so the two lightest are always at the front of the leaves
    // or of the combined nodes; on equal weight the leaf (the shallower subtree) goes first.
    constexpr int kMax = 288;
    uint64_t keys[kMax];
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (freq[i]) keys[m++] = (uint64_t(freq[i]) << 16) | static_cast<uint64_t>(i);
    std::sort(keys, keys + m);
    uint64_t weight[2 * kMax];
    int parent[2 * kMax];
    for (int i = 0; i < m; ++i) weight[i] = keys[i] >> 16;
    int leaf = 0, inner = m, end = m;
    auto lightest = [&] { return leaf < m && (inner == end || weight[leaf] <= weight[inner]) ? leaf++ : inner++; };
    while (end < 2 * m - 1) {
        const int a = lightest();
        const int b = lightest();
        weight[end] = weight[a] + weight[b];
        parent[a] = parent[b] = end;
        ++end;
    }
    int depth[2 * kMax];
    depth[end - 1] = 0;
    for (int id = end - 2; id >= 0; --id) depth[id] = depth[parent[id]] + 1;
    bool over = false;
    for (int i = 0; i < m; ++i) {
        int d = depth[i];
        if (d > maxBits) {
            d = maxBits;
            over = true;
        }
        lens[keys[i] & 0xFFFF] = static_cast<uint8_t>(d);
    }
    if (over) {
        // Lengths clamped to the limit make an over-full code: lengthen the deepest codes below
        // the limit until it fits, then shorten codes while room is left, so the code is complete.
        const uint64_t full = uint64_t(1) << maxBits;
        auto kraft = [&] {
            uint64_t k = 0;
            for (int i = 0; i < n; ++i)
                if (lens[i]) k += uint64_t(1) << (maxBits - lens[i]);
            return k;
        };
        uint64_t k = kraft();
        while (k > full) {
            int best = -1;
            for (int i = 0; i < n; ++i)
                if (lens[i] && lens[i] < maxBits && (best < 0 || lens[i] > lens[best] ||
                                                     (lens[i] == lens[best] && freq[i] < freq[best])))
                    best = i;
            k -= uint64_t(1) << (maxBits - lens[best] - 1);
            ++lens[best];
        }
        while (k < full) {
            int best = -1;
            for (int i = 0; i < n; ++i)
                if (lens[i] > 1 && (uint64_t(1) << (maxBits - lens[i])) <= full - k &&
                    (best < 0 || lens[i] > lens[best] ||
                     (lens[i] == lens[best] && freq[i] > freq[best])))
                    best = i;
            if (best < 0) break;
            k += uint64_t(1) << (maxBits - lens[best]);
            --lens[best];
        }
    }
    return maxCode;
}

}  // namespace

struct TArZipHelper::State {
    // Room past the end so the match search may compare eight bytes at a time.
    std::vector<uint8_t> window = std::vector<uint8_t>(2 * kWSize + kMaxMatch + 8);
    std::vector<uint16_t> head = std::vector<uint16_t>(kHashSize);
    std::vector<uint16_t> prev = std::vector<uint16_t>(kWSize);
    std::vector<uint8_t> litBuf = std::vector<uint8_t>(kLitBufSize);
    std::vector<uint16_t> distBuf = std::vector<uint16_t>(kLitBufSize);
    std::vector<uint32_t> litFreq = std::vector<uint32_t>(kLCodes + 2);
    std::vector<uint32_t> distFreq = std::vector<uint32_t>(kDCodes);
    // What a block flush reads of the matcher: the symbols recorded and the block's bytes,
    // window[blockStart .. strstart) (blockStart is negative once they left the window).
    int lastLit = 0;
    int strstart = 0;
    long blockStart = 0;
};

TArZipHelper::TArZipHelper(fw::TStream* source, TArZDecoder* decoder, fw::TStream** output, int64_t knownSize)
    : source_(source), decoder_(decoder), output_(output) {
    UncompressedSize = knownSize >= 0 ? knownSize : source_ ? source_->Size() : 0;
    // Sized to the member: a small one does not pay for clearing a large buffer.
    out_.resize(static_cast<size_t>(std::clamp<int64_t>(UncompressedSize + 64, 256, 8192)));
}

TArZipHelper::~TArZipHelper() = default;

void TArZipHelper::DoProgress(int percent) {
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    if (Progress) {
        bool abort = false;
        Progress(percent, abort);
        if (abort) throw EArUserAbort();
    }
}

void TArZipHelper::ResetCounters() {
    CRC32 = 0xFFFFFFFFu;
    bytesRead_ = 0;
    sourceEnded_ = false;
    CompressedSize = 0;
    outFill_ = 0;
    bitBuf_ = 0;
    bitCount_ = 0;
    lastPercent_ = 0;
}

size_t TArZipHelper::ReadSource(uint8_t* buffer, size_t count) {
    if (sourceEnded_ || count == 0) return 0;
    int64_t got = source_->Read(buffer, static_cast<int64_t>(count));
    if (got <= 0) {
        sourceEnded_ = true;
        return 0;
    }
    int64_t before = bytesRead_;
    bytesRead_ += got;
    CRC32 = fw::Crc32Update(CRC32, buffer, static_cast<size_t>(got));
    // File and memory streams answer short only at their end: no further read is needed to
    // learn that.
    if (got < static_cast<int64_t>(count)) sourceEnded_ = true;
    if (bytesRead_ / 1024 != before / 1024 || bytesRead_ == UncompressedSize) DoProgress(PercentOf(bytesRead_, UncompressedSize));
    return static_cast<size_t>(got);
}

// ---- output

void TArZipHelper::FlushOut() {
    if (outFill_ == 0) return;
    if (decoder_) decoder_->EncryptBuffer(out_.data(), outFill_);
    try {
        (*output_)->WriteBuffer(out_.data(), static_cast<int64_t>(outFill_));
    } catch (const std::exception&) {
        throw EArZipStreamFull();
    }
    CompressedSize += static_cast<int64_t>(outFill_);
    outFill_ = 0;
}

inline void TArZipHelper::PutByte(uint8_t b) {
    out_[outFill_++] = b;
    if (outFill_ == out_.size()) FlushOut();
}

// Bits collect in a 64-bit buffer and leave four bytes at a time, low byte first.
inline void TArZipHelper::PutBits(uint32_t value, int count) {
    bitBuf_ |= uint64_t(value) << bitCount_;
    bitCount_ += count;
    if (bitCount_ < 32) return;
    if (outFill_ + 4 <= out_.size()) {
        uint8_t* p = out_.data() + outFill_;
        p[0] = static_cast<uint8_t>(bitBuf_);
        p[1] = static_cast<uint8_t>(bitBuf_ >> 8);
        p[2] = static_cast<uint8_t>(bitBuf_ >> 16);
        p[3] = static_cast<uint8_t>(bitBuf_ >> 24);
        outFill_ += 4;
        if (outFill_ == out_.size()) FlushOut();
    } else {
        for (int i = 0; i < 4; ++i) PutByte(static_cast<uint8_t>(bitBuf_ >> (8 * i)));
    }
    bitBuf_ >>= 32;
    bitCount_ -= 32;
}

void TArZipHelper::AlignBits() {
    while (bitCount_ > 0) {
        PutByte(static_cast<uint8_t>(bitBuf_));
        bitBuf_ >>= 8;
        bitCount_ -= 8;
    }
    bitBuf_ = 0;
    bitCount_ = 0;
    FlushOut();
}

void TArZipHelper::WriteRaw(const uint8_t* p, size_t n) {
    FlushOut();
    try {
        if (decoder_) {
            // The window keeps the plain bytes; an encrypted copy goes out.
            std::vector<uint8_t> copy(p, p + n);
            decoder_->EncryptBuffer(copy.data(), copy.size());
            (*output_)->WriteBuffer(copy.data(), static_cast<int64_t>(copy.size()));
        } else {
            (*output_)->WriteBuffer(p, static_cast<int64_t>(n));
        }
    } catch (const std::exception&) {
        throw EArZipStreamFull();
    }
    CompressedSize += static_cast<int64_t>(n);
}

// ---- execute

void TArZipHelper::Execute() {
    int64_t start = (*output_)->Position();
    ResetCounters();
    if (Method == 8 || Method == 11) {
        int level = Level;
        if (level < 1 || level > 9) {
            switch (DeflationOption) {
                case TArZipDeflationOption::doMaximum: level = 9; break;
                case TArZipDeflationOption::doFast: level = 3; break;
                case TArZipDeflationOption::doSuperFast: level = 1; break;
                default: level = 5; break;
            }
        }
        Deflate(level);
        if (Method == 11 && CompressedSize >= UncompressedSize) {
            // Deflating did not pay: start over and store, with a fresh encryption header.
            int64_t back = start - (decoder_ ? 12 : 0);
            (*output_)->SetSize(back);
            (*output_)->Seek(back, fw::TSeekOrigin::soBeginning);
            if (decoder_) decoder_->WriteHeader();
            ResetCounters();
            Method = 0;
            Store();
        } else {
            Method = 8;
        }
    } else if (Method == 0) {
        Store();
    } else {
        throw EArZipUnsupported();
    }
    CRC32 = ~CRC32;
}

void TArZipHelper::Store() {
    source_->SetPosition(0);
    std::vector<uint8_t> buf(8192);
    int64_t copied = 0;
    while (copied < UncompressedSize) {
        size_t want = static_cast<size_t>(std::min<int64_t>(8192, UncompressedSize - copied));
        int64_t got = source_->Read(buf.data(), static_cast<int64_t>(want));
        if (got <= 0) throw EArReadError();  // the source ended before its size
        CRC32 = fw::Crc32Update(CRC32, buf.data(), static_cast<size_t>(got));
        WriteRaw(buf.data(), static_cast<size_t>(got));
        copied += got;
        DoProgress(PercentOf(copied, UncompressedSize));
    }
    CompressedSize = copied;
}

// ---- deflate

struct DeflateBlockWriter {
    TArZipHelper& h;
    TArZipHelper::State& s;

    // Sends the recorded symbols with the given codes. The bit buffer and the output cursor
    // stay in locals for the whole block: every store through a byte pointer could otherwise
    // change any member, and the compiler would reload them all after each code.
    void SendSymbols(const uint8_t* litLen, const uint16_t* litCode, const uint8_t* distLen, const uint16_t* distCode) {
        const auto& t = Tables();
        uint64_t bits = h.bitBuf_;
        int count = h.bitCount_;
        uint8_t* const base = h.out_.data();
        uint8_t* const end = base + h.out_.size();
        uint8_t* out = base + h.outFill_;
        // Adds up to 32 bits; whole 32-bit words leave low byte first.
        auto put = [&](uint32_t value, int n) {
            bits |= uint64_t(value) << count;
            count += n;
            if (count < 32) return;
            if (end - out >= 4) {
                for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
                out += 4;
                if (out == end) {
                    h.outFill_ = h.out_.size();
                    h.FlushOut();
                    out = base;
                }
            } else {
                for (int i = 0; i < 4; ++i) {
                    *out++ = static_cast<uint8_t>(bits >> (8 * i));
                    if (out == end) {
                        h.outFill_ = h.out_.size();
                        h.FlushOut();
                        out = base;
                    }
                }
            }
            bits >>= 32;
            count -= 32;
        };
        const uint8_t* const lits = s.litBuf.data();
        const uint16_t* const dists = s.distBuf.data();
        const int n = s.lastLit;
        for (int i = 0; i < n; ++i) {
            unsigned dist = dists[i];
            unsigned lc = lits[i];
            if (dist == 0) {
                put(litCode[lc], litLen[lc]);
            } else {
                // Each code with its extra bits in one put: at most 15 + 5 and 15 + 13 bits.
                const int code = t.lengthCode[lc];
                const int lenBits = litLen[code + 257];
                put(litCode[code + 257] | ((lc - t.baseLength[code]) << lenBits), lenBits + kLengthExtra[code]);
                --dist;
                const int dc = DCode(static_cast<int>(dist));
                const int distBits = distLen[dc];
                put(distCode[dc] | ((dist - t.baseDist[dc]) << distBits), distBits + kDistExtra[dc]);
            }
        }
        put(litCode[kEndBlock], litLen[kEndBlock]);
        h.bitBuf_ = bits;
        h.bitCount_ = count;
        h.outFill_ = static_cast<size_t>(out - base);
    }

    // Run-length coding of code lengths: either counting into blFreq or sending.
    template <typename F>
    static void WalkLengths(const uint8_t* lens, int maxCode, F&& emit) {
        int prevlen = -1, nextlen = lens[0], count = 0;
        int maxCount = nextlen == 0 ? 138 : 7, minCount = nextlen == 0 ? 3 : 4;
        for (int n = 0; n <= maxCode; ++n) {
            int curlen = nextlen;
            nextlen = n + 1 <= maxCode ? lens[n + 1] : -1;
            if (++count < maxCount && curlen == nextlen) continue;
            if (count < minCount) {
                while (count--) emit(curlen, 0);
            } else if (curlen != 0) {
                if (curlen != prevlen) {
                    emit(curlen, 0);
                    --count;
                }
                emit(16, count - 3);
            } else if (count <= 10) {
                emit(17, count - 3);
            } else {
                emit(18, count - 11);
            }
            count = 0;
            prevlen = curlen;
            if (nextlen == 0) maxCount = 138, minCount = 3;
            else if (curlen == nextlen) maxCount = 6, minCount = 3;
            else maxCount = 7, minCount = 4;
        }
    }

    void Flush(bool last) {
        const auto& t = Tables();
        // Decide text or binary from the first block's literals.
        if (h.FileType == 2) {
            uint64_t bin = 0, ascii = 0;
            for (int i = 0; i < 7; ++i) bin += s.litFreq[static_cast<size_t>(i)];
            for (int i = 128; i < 256; ++i) bin += s.litFreq[static_cast<size_t>(i)];
            for (int i = 7; i < 128; ++i) ascii += s.litFreq[static_cast<size_t>(i)];
            h.FileType = bin <= ascii / 4 ? 1 : 0;
        }
        s.litFreq[kEndBlock] = 1;
        uint8_t litLen[kLCodes + 2], distLen[kDCodes], blLen[kBLCodes];
        uint16_t litCode[kLCodes + 2], distCodeArr[kDCodes], blCode[kBLCodes];
        // The trees may add a code or two that never occur; the costs use the real counts.
        uint32_t litTreeFreq[kLCodes + 2], distTreeFreq[kDCodes], blFreq[kBLCodes] = {};
        std::copy(s.litFreq.begin(), s.litFreq.end(), litTreeFreq);
        std::copy(s.distFreq.begin(), s.distFreq.end(), distTreeFreq);
        int maxL = BuildLengths(litTreeFreq, kLCodes, 15, litLen);
        int maxD = BuildLengths(distTreeFreq, kDCodes, 15, distLen);
        auto countBL = [&](int code, int) { ++blFreq[code]; };
        WalkLengths(litLen, maxL, countBL);
        WalkLengths(distLen, maxD, countBL);
        BuildLengths(blFreq, kBLCodes, 7, blLen);
        int maxBLIndex = kBLCodes - 1;
        for (; maxBLIndex >= 3; --maxBLIndex)
            if (blLen[kCodeLengthOrder[maxBLIndex]] != 0) break;

        uint64_t dynBits = 5 + 5 + 4 + 3 * uint64_t(maxBLIndex + 1);
        for (int i = 0; i < kBLCodes; ++i) dynBits += uint64_t(blFreq[i]) * blLen[i];
        dynBits += 2ull * blFreq[16] + 3ull * blFreq[17] + 7ull * blFreq[18];
        uint64_t fixBits = 0;
        for (int i = 0; i < kLCodes; ++i) {
            uint64_t f = s.litFreq[static_cast<size_t>(i)];
            if (!f) continue;
            uint64_t extra = i > 256 ? kLengthExtra[i - 257] : 0;
            dynBits += f * (litLen[i] + extra);
            fixBits += f * (t.fixedLitLen[i] + extra);
        }
        for (int i = 0; i < kDCodes; ++i) {
            uint64_t f = s.distFreq[static_cast<size_t>(i)];
            dynBits += f * (distLen[i] + kDistExtra[i]);
            fixBits += f * (5 + kDistExtra[i]);
        }
        uint64_t dynBytes = (dynBits + 3 + 7) >> 3, fixBytes = (fixBits + 3 + 7) >> 3;
        uint64_t best = std::min(dynBytes, fixBytes);
        long storedLen = s.strstart - s.blockStart;
        if (s.blockStart >= 0 && uint64_t(storedLen) + 4 <= best) {
            // Stored block(s) of at most 65535 bytes, straight from the window.
            const uint8_t* p = s.window.data() + s.blockStart;
            long left = storedLen;
            do {
                long n = std::min<long>(left, 65535);
                bool fin = last && n == left;
                h.PutBits(fin ? 1 : 0, 3);
                h.AlignBits();
                h.PutBits(static_cast<uint32_t>(n), 16);
                h.PutBits(static_cast<uint32_t>(n) ^ 0xFFFF, 16);
                h.FlushOut();
                h.WriteRaw(p, static_cast<size_t>(n));
                p += n;
                left -= n;
            } while (left > 0);
        } else if (fixBytes <= dynBytes) {
            h.PutBits((1 << 1) | (last ? 1 : 0), 3);
            SendSymbols(t.fixedLitLen, t.fixedLitCode, [] {
                static uint8_t five[30];
                std::fill(five, five + 30, 5);
                return five;
            }(), t.fixedDistCode);
        } else {
            CodeTables::AssignCodes(litLen, kLCodes, litCode);
            CodeTables::AssignCodes(distLen, kDCodes, distCodeArr);
            CodeTables::AssignCodes(blLen, kBLCodes, blCode);
            h.PutBits((2 << 1) | (last ? 1 : 0), 3);
            int hlit = std::max(maxL + 1, 257), hdist = std::max(maxD + 1, 1);
            h.PutBits(static_cast<uint32_t>(hlit - 257), 5);
            h.PutBits(static_cast<uint32_t>(hdist - 1), 5);
            h.PutBits(static_cast<uint32_t>(maxBLIndex + 1 - 4), 4);
            for (int i = 0; i <= maxBLIndex; ++i) h.PutBits(blLen[kCodeLengthOrder[i]], 3);
            auto send = [&](int code, int extra) {
                h.PutBits(blCode[code], blLen[code]);
                if (code == 16) h.PutBits(static_cast<uint32_t>(extra), 2);
                else if (code == 17) h.PutBits(static_cast<uint32_t>(extra), 3);
                else if (code == 18) h.PutBits(static_cast<uint32_t>(extra), 7);
            };
            // The walks must cover exactly hlit and hdist lengths.
            WalkLengths(litLen, hlit - 1, send);
            WalkLengths(distLen, hdist - 1, send);
            SendSymbols(litLen, litCode, distLen, distCodeArr);
        }
        std::fill(s.litFreq.begin(), s.litFreq.end(), 0);
        std::fill(s.distFreq.begin(), s.distFreq.end(), 0);
        s.lastLit = 0;
        if (last) h.AlignBits();
    }
};

// Length of the common prefix of a and b, at most max bytes; both may be read up to eight
// bytes past max.
static inline int MatchLength(const uint8_t* a, const uint8_t* b, int max) {
    int len = 0;
    while (len + 8 <= max) {
        uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (uint64_t d = x ^ y) return len + (__builtin_ctzll(d) >> 3);
        len += 8;
    }
    while (len < max && a[len] == b[len]) ++len;
    return len;
}

static inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

namespace {

// The longest match at strstart along the hash chain from curMatch, longer than prevLength
// (which it returns, with matchStart unchanged, when none is).
struct MatchFound {
    int length;
    int start;
};

inline MatchFound LongestMatch(const uint8_t* win, const uint16_t* prev, const LevelConfig& cfg, int strstart,
                               int prevLength, int lookahead, int matchStart, unsigned curMatch) {
    unsigned chain = static_cast<unsigned>(cfg.chain);
    const uint8_t* const scan = win + strstart;
    int bestLen = prevLength;
    const unsigned limit = strstart > kMaxDist ? static_cast<unsigned>(strstart - kMaxDist) : 0;
    if (prevLength >= cfg.good) chain >>= 2;
    // The count stops at the end of the data: bytes past it are left over from earlier
    // input and must not decide between candidates.
    const int maxLen = std::min(kMaxMatch, lookahead);
    if (bestLen >= maxLen) return {bestLen, matchStart};
    // A candidate must match the first two bytes and the two bytes that end the best
    // match so far before it is compared in full (two 16-bit compares).
    const uint16_t scanStart = Load16(scan);
    uint16_t scanEnd = Load16(scan + bestLen - 1);
    do {
        const uint8_t* match = win + curMatch;
        // The next candidate is fetched while this one is compared.
        const unsigned next = prev[curMatch & kWMask];
        __builtin_prefetch(win + next + bestLen - 1);
        if (Load16(match + bestLen - 1) == scanEnd && Load16(match) == scanStart) {
            int len = 2 + MatchLength(match + 2, scan + 2, maxLen - 2);
            if (len > bestLen) {
                matchStart = static_cast<int>(curMatch);
                bestLen = len;
                if (len >= maxLen) break;
                scanEnd = Load16(scan + bestLen - 1);
            }
        }
        curMatch = next;
    } while (curMatch > limit && --chain != 0);
    return {bestLen, matchStart};
}

}  // namespace

void TArZipHelper::Deflate(int level) {
    // The state (about 300 KB) is kept from one member to the next in this thread, so a
    // zipper adding many small files neither allocates nor faults it in again for each.
    static thread_local std::unique_ptr<State> spare;
    s_ = spare ? std::move(spare) : std::make_unique<State>();
    State& s = *s_;
    std::fill(s.head.begin(), s.head.end(), 0);
    std::fill(s.litFreq.begin(), s.litFreq.end(), 0);
    std::fill(s.distFreq.begin(), s.distFreq.end(), 0);
    s.lastLit = 0;
    s.strstart = 0;
    s.blockStart = 0;
    DeflateBlockWriter writer{*this, s};
    uint8_t* const win = s.window.data();
    uint16_t* const head = s.head.data();
    uint16_t* const prev = s.prev.data();
    uint8_t* const litBuf = s.litBuf.data();
    uint16_t* const distBuf = s.distBuf.data();
    uint32_t* const litFreq = s.litFreq.data();
    uint32_t* const distFreq = s.distFreq.data();
    const LevelConfig cfg = kLevels[level];
    const bool cutEarly = level > 2;

    // The matcher's position and lengths live in locals while the loop runs (stores into the
    // window and the symbol buffers go through byte pointers, which would make the compiler
    // reload every field of the state after each); the state sees them only around a window
    // fill and a block flush, the two steps that read or move them.
    int strstart = 0, lookahead = 0, matchStart = 0, matchLength = kMinMatch - 1;
    long blockStart = 0;
    unsigned insH = 0;
    int lastLit = 0, matches = 0;

    auto fillWindow = [&] {
        while (lookahead < kMinLookahead && !sourceEnded_) {
            long more = 2L * kWSize - lookahead - strstart;
            if (strstart >= kWSize + kMaxDist) {
                std::memmove(win, win + kWSize, kWSize);
                matchStart -= kWSize;
                strstart -= kWSize;
                blockStart -= kWSize;
                for (int i = 0; i < kHashSize; ++i) head[i] = static_cast<uint16_t>(head[i] >= kWSize ? head[i] - kWSize : 0);
                for (int i = 0; i < kWSize; ++i) prev[i] = static_cast<uint16_t>(prev[i] >= kWSize ? prev[i] - kWSize : 0);
                more += kWSize;
            }
            size_t n = ReadSource(win + strstart + lookahead, static_cast<size_t>(more));
            lookahead += static_cast<int>(n);
        }
    };

    auto record = [&](unsigned dist, unsigned lc) -> bool {
        litBuf[lastLit] = static_cast<uint8_t>(lc);
        distBuf[lastLit] = static_cast<uint16_t>(dist);
        ++lastLit;
        if (dist == 0) {
            ++litFreq[lc];
        } else {
            ++matches;
            ++litFreq[Tables().lengthCode[lc] + 257];
            ++distFreq[DCode(static_cast<int>(dist - 1))];
        }
        if (cutEarly && (lastLit & 0xFFF) == 0) {
            // Cut the block early when it holds mostly literals and codes well already.
            uint64_t outLen = uint64_t(lastLit) * 8;
            long inLen = strstart - blockStart;
            for (int d = 0; d < kDCodes; ++d) outLen += uint64_t(distFreq[d]) * (5 + kDistExtra[d]);
            outLen >>= 3;
            if (matches < lastLit / 2 && outLen < uint64_t(inLen / 2)) return true;
        }
        return lastLit == kLitBufSize - 1;
    };

    auto flushBlock = [&](bool last) {
        s.strstart = strstart;
        s.blockStart = blockStart;
        s.lastLit = lastLit;
        writer.Flush(last);
        lastLit = matches = 0;
        blockStart = strstart;
    };

    fillWindow();
    insH = ((unsigned(win[0]) << 5) ^ win[1]) & kHashMask;
    bool matchAvailable = false;
    while (lookahead > 0) {
        unsigned hashHead = 0;
        if (lookahead >= kMinMatch) {
            // The string at strstart goes into its hash chain.
            insH = ((insH << 5) ^ win[strstart + 2]) & kHashMask;
            hashHead = head[insH];
            prev[strstart & kWMask] = static_cast<uint16_t>(hashHead);
            head[insH] = static_cast<uint16_t>(strstart);
        }
        const int prevLength = matchLength;
        const int prevMatch = matchStart;
        matchLength = kMinMatch - 1;
        if (hashHead != 0 && prevLength < cfg.lazy && strstart - static_cast<int>(hashHead) <= kMaxDist) {
            const MatchFound found = LongestMatch(win, prev, cfg, strstart, prevLength, lookahead, matchStart, hashHead);
            matchStart = found.start;
            matchLength = std::min(found.length, lookahead);
            if (matchLength == kMinMatch && strstart - matchStart > kTooFar) matchLength = kMinMatch - 1;
        }
        if (prevLength >= kMinMatch && matchLength <= prevLength) {
            const int maxInsert = strstart + lookahead - kMinMatch;
            const bool flush = record(static_cast<unsigned>(strstart - 1 - prevMatch), static_cast<unsigned>(prevLength - kMinMatch));
            lookahead -= prevLength - 1;
            // The strings inside the match go into the hash chains: this loop runs once for
            // nearly every byte of well compressing data.
            const int last = std::min(strstart + prevLength - 2, maxInsert);
            int pos = strstart;
            unsigned h = insH;
            while (pos < last) {
                ++pos;
                h = ((h << 5) ^ win[pos + 2]) & kHashMask;
                prev[pos & kWMask] = head[h];
                head[h] = static_cast<uint16_t>(pos);
            }
            insH = h;
            strstart += prevLength - 2;
            matchAvailable = false;
            matchLength = kMinMatch - 1;
            ++strstart;
            if (flush) flushBlock(false);
        } else if (matchAvailable) {
            if (record(0, win[strstart - 1])) {
                // The literal before strstart is recorded: the block ends there.
                flushBlock(false);
            }
            ++strstart;
            --lookahead;
        } else {
            matchAvailable = true;
            ++strstart;
            --lookahead;
        }
        if (lookahead < kMinLookahead) fillWindow();
    }
    if (matchAvailable) record(0, win[strstart - 1]);
    flushBlock(true);
    spare = std::move(s_);
}

// ---------------------------------------------------------------- insertion routines

namespace {

// Compresses a member from source, whose size the caller has learnt.
void CompressMember(TArZipArchive& archive, TArZipItem& item, fw::TStream* source, fw::TStream& output, int64_t size);

}  // namespace

void CompressStreamMember(TArZipArchive& archive, TArZipItem& item, fw::TStream* source, fw::TStream& output) {
    if (!source) throw EArZipNoInsertion();
    CompressMember(archive, item, source, output, source->Size());
}

namespace {

void CompressMember(TArZipArchive& archive, TArZipItem& item, fw::TStream* source, fw::TStream& output, int64_t size) {
    uint16_t keepUtf8 = item.Header.GeneralPurposeBitFlag & kFlagUtf8;
    item.Header.GeneralPurposeBitFlag = keepUtf8;
    item.Header.CompressedSize = 0;
    if (!dynamic_cast<fw::TFileStream*>(source)) {
        item.Header.ExternalFileAttributes = 0;
        TDosStamp now = DosStampNow();
        item.Header.LastModFileDate = now.Date;
        item.Header.LastModFileTime = now.Time;
    }
    if (size > 0xFFFFFFFFll - 12) throw EArZipTooLarge();
    item.SetUncompressedSize(static_cast<uint32_t>(size));
    // Made by: MS-DOS attribute compatible, format 2.0.
    item.Header.VersionMadeBy = 20;
    fw::TStream* out = &output;
    std::unique_ptr<TArZDecoder> decoder;
    struct Clear {
        TArZipItem& i;
        ~Clear() { i.Decoder = nullptr; }
    } clear{item};
    source->SetPosition(0);
    if (!archive.Password.empty()) {
        // The header's check byte needs the CRC before anything is written.
        uint32_t crc = 0xFFFFFFFFu;
        std::vector<uint8_t> buf(32768);
        for (;;) {
            int64_t n = source->Read(buf.data(), static_cast<int64_t>(buf.size()));
            if (n <= 0) break;
            crc = fw::Crc32Update(crc, buf.data(), static_cast<size_t>(n));
        }
        crc = ~crc;
        item.Header.CRC32 = crc;
        source->SetPosition(0);
        decoder = std::make_unique<TArZDecoder>(archive.Password, true, crc, &out);
        item.Decoder = decoder.get();
        decoder->WriteHeader();
    }
    TArZipHelper helper(source, decoder.get(), &out, size);
    switch (archive.CompressionMethodToUse) {
        case TArZipSupportedMethod::smStored: helper.Method = 0; break;
        case TArZipSupportedMethod::smDeflated: helper.Method = 8; break;
        default: helper.Method = 11; break;
    }
    helper.DeflationOption = archive.DeflationOption;
    helper.Level = archive.DeflateLevel;
    helper.Progress = archive.CodecProgress();
    helper.Execute();
    // A file that shrank or grew while it was read would be stored with a wrong size or CRC.
    if (helper.BytesRead() != size) throw EArReadError();
    if (helper.CompressedSize + (decoder ? 12 : 0) > 0xFFFFFFFFll) throw EArZipTooLarge();
    item.Header.CRC32 = helper.CRC32;
    item.SetUncompressedSize(static_cast<uint32_t>(size));
    item.Header.InternalFileAttributes = helper.FileType == 1 ? 1 : 0;
    item.Header.CompressionMethod = static_cast<uint16_t>(helper.Method);
    item.Header.VersionNeededToExtract = helper.Method == 8 ? 20 : 10;
    if (decoder) {
        item.Header.CompressedSize = static_cast<uint32_t>(helper.CompressedSize + 12);
        item.Header.GeneralPurposeBitFlag |= kFlagEncrypted;
    } else {
        item.Header.CompressedSize = static_cast<uint32_t>(helper.CompressedSize);
    }
}

}  // namespace

void CompressFileMember(TArZipArchive& archive, TArZipItem& item, fw::TStream& output) {
    std::string path = item.DiskFileName.empty() ? archive.DiskPathFor(item.FileName()) : item.DiskFileName;
    // Date, attributes and size come from the open file (one look-up of the name); a file
    // that changes before it is read whole is caught by the check of the bytes read.
    fw::TFileStream file(path, fw::fmOpenRead);
    const fw::TFileStream::TOpenedInfo& info = file.OpenedInfo();
    if (info.Size > 0xFFFFFFFFll - 12) throw EArZipTooLarge();
    TDosStamp stamp;
    uint32_t attributes = 0;
    DosInfoFromStat(path, info.ModifiedSeconds, info.Mode, stamp, attributes);
    item.Header.ExternalFileAttributes = attributes;
    item.Header.LastModFileDate = stamp.Date;
    item.Header.LastModFileTime = stamp.Time;
    CompressMember(archive, item, &file, output, info.Size);
}

// ---------------------------------------------------------------- raw helpers

std::string DeflateBytes(const std::string& data, int level) {
    fw::TMemoryStream src(data);
    fw::TMemoryStream dst;
    fw::TStream* out = &dst;
    TArZipHelper h(&src, nullptr, &out);
    h.Level = level;
    h.Method = 8;
    h.Execute();
    return dst.DataString();
}

std::string InflateBytes(const std::string& data, uint32_t size) {
    fw::TMemoryStream src(data);
    fw::TMemoryStream dst;
    fw::TStream* in = &src;
    TArUnzipHelper h(&in, nullptr, &dst);
    h.CompressedSize = static_cast<uint32_t>(data.size());
    h.UncompressedSize = size;
    h.CompressionMethod = 8;
    h.Execute();
    return dst.DataString();
}

}  // namespace zip
