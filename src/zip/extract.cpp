#include "zip/extract.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "zip/deflate_tables.h"
#include "zip/zip_crypt.h"

namespace zip {

// ---------------------------------------------------------------- Huffman decoding tables

namespace {

// An entry of a decoding table, indexed by the next `root` input bits. It says what the code
// means and how many bits it takes in all; codes longer than root go through a link to a
// sub-table indexed by the bits after the root ones.
struct DecodeEntry {
    uint16_t val;  // literal byte or symbol, length or distance base, or sub-table offset
    uint8_t bits;  // the code's whole length (a link: root)
    uint8_t op;    // one of the kinds below
};
enum : uint8_t {
    opLiteral = 0x00,  // val is the byte (or the code-length symbol)
    opBase = 0x10,     // val is a length or distance base; the low four bits give its extra bits
    opEnd = 0x20,      // end of block
    opLink = 0x40,     // the low four bits give the sub-table's width
    opInvalid = 0x80,  // no code, or a symbol the format does not allow
};

enum class TableKind { Plain, LitLen, Dist };

const uint16_t kLengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

// Root widths: wide for the fixed tables and large members, narrower for the dynamic tables
// of small members, where building the table costs more than the lookups it saves.
constexpr int kLitRoot = 10;
constexpr int kDistRoot = 8;
constexpr int kSmallLitRoot = 9;
constexpr int kSmallDistRoot = 6;
constexpr uint32_t kSmallMember = 32768;
constexpr int kCodeLenRoot = 7;

// Raised inside the inflater when a block needs bits past the end of the member's data; the
// block loop turns it into the end of that block (or a failure, before the last block).
struct InflateDataEnded {};

// What symbol s of a table of the given kind means, with its code length.
DecodeEntry Meaning(TableKind kind, int s, int bits) {
    auto b = static_cast<uint8_t>(bits);
    switch (kind) {
        case TableKind::LitLen:
            if (s < 256) return {static_cast<uint16_t>(s), b, opLiteral};
            if (s == 256) return {0, b, opEnd};
            if (s - 257 < 29) return {kLengthBase[s - 257], b, static_cast<uint8_t>(opBase | kLengthExtra[s - 257])};
            return {0, b, opInvalid};
        case TableKind::Dist:
            if (s < 30) return {kDistBase[s], b, static_cast<uint8_t>(opBase | kDistExtra[s])};
            return {0, b, opInvalid};
        default: return {static_cast<uint16_t>(s), b, opLiteral};
    }
}

// Builds a table from code lengths. Over-subscribed sets always fail; incomplete sets fail
// unless they hold a single one-bit code or `allowIncomplete` is given. An all-zero set builds
// a table whose every entry is invalid.
// The symbols are taken in code order (by length, then by symbol) while the code itself is
// counted up in bit-reversed form, so each entry lands where the input bits index it without
// reversing every code; a code longer than root opens a sub-table the first time its root
// prefix is met, sized by the codes still to come. A complete code covers every entry, so the
// table is cleared first only for an incomplete one.
void BuildTable(const uint8_t* lengths, int n, int root, bool allowIncomplete, TableKind kind, std::vector<DecodeEntry>& t) {
    int count[16] = {};
    for (int i = 0; i < n; ++i) {
        if (lengths[i] > 15) throw EArZipInflateBlock();
        ++count[lengths[i]];
    }
    const DecodeEntry invalid{0, 0, opInvalid};
    const size_t rootSize = size_t(1) << root;
    const int used = n - count[0];
    if (used == 0) {
        if (t.size() < rootSize) t.resize(rootSize);
        std::fill(t.begin(), t.begin() + static_cast<ptrdiff_t>(rootSize), invalid);
        return;
    }
    int left = 1;
    for (int l = 1; l <= 15; ++l) {
        left <<= 1;
        left -= count[l];
        if (left < 0) throw EArZipInflateBlock();
    }
    if (left > 0 && !allowIncomplete && !(used == 1 && count[1] == 1)) throw EArZipInflateBlock();
    const bool incomplete = left > 0;
    // The symbols in code order.
    int offset[16];
    offset[1] = 0;
    for (int l = 1; l < 15; ++l) offset[l + 1] = offset[l] + count[l];
    uint16_t sorted[320];
    for (int s = 0; s < n; ++s)
        if (lengths[s]) sorted[offset[lengths[s]]++] = static_cast<uint16_t>(s);
    int maxLen = 15;
    while (count[maxLen] == 0) --maxLen;

    if (t.size() < rootSize) t.resize(rootSize);
    if (incomplete) std::fill(t.begin(), t.begin() + static_cast<ptrdiff_t>(rootSize), invalid);
    const uint32_t rootMask = static_cast<uint32_t>(rootSize - 1);
    uint32_t code = 0;  // the next code, bit-reversed
    size_t next = rootSize;  // where the next sub-table goes
    uint32_t prefix = ~0u;   // the root prefix of the current sub-table
    size_t sub = 0;          // its start
    int subBits = 0;         // its width
    int idx = 0;
    for (int len = 1; len <= maxLen; ++len) {
        // count[] keeps the codes not yet placed: a sub-table is sized by those.
        for (; count[len] > 0; --count[len]) {
            const DecodeEntry e = Meaning(kind, sorted[idx++], len);
            if (len <= root) {
                for (uint32_t i = code; i < rootSize; i += uint32_t(1) << len) t[i] = e;
            } else {
                if ((code & rootMask) != prefix) {
                    // A new root prefix: its sub-table is as wide as the codes under it need.
                    prefix = code & rootMask;
                    subBits = len - root;
                    int room = 1 << subBits;
                    while (subBits + root < maxLen) {
                        room -= count[subBits + root];
                        if (room <= 0) break;
                        ++subBits;
                        room <<= 1;
                    }
                    sub = next;
                    next += size_t(1) << subBits;
                    if (t.size() < next) t.resize(next);
                    if (incomplete) std::fill(t.begin() + static_cast<ptrdiff_t>(sub), t.begin() + static_cast<ptrdiff_t>(next), invalid);
                    t[prefix] = {static_cast<uint16_t>(sub), static_cast<uint8_t>(root), static_cast<uint8_t>(opLink | subBits)};
                }
                const size_t subSize = size_t(1) << subBits;
                for (size_t i = code >> root; i < subSize; i += size_t(1) << (len - root)) t[sub + i] = e;
            }
            // The next code of this length, counting in reversed bit order.
            uint32_t incr = uint32_t(1) << (len - 1);
            while (code & incr) incr >>= 1;
            code = incr ? (code & (incr - 1)) + incr : 0;
        }
    }
}

// The entry for the bits at the bottom of b (a link followed).
inline DecodeEntry Lookup(const DecodeEntry* t, int root, uint64_t b) {
    DecodeEntry e = t[b & ((uint64_t(1) << root) - 1)];
    if (e.op & opLink) e = t[e.val + ((b >> root) & ((uint64_t(1) << (e.op & 15)) - 1))];
    return e;
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

}  // namespace


// ---------------------------------------------------------------- decompressor

TArUnzipHelper::TArUnzipHelper(fw::TStream** archiveStream, TArZDecoder* decoder, fw::TStream* target)
    : archive_(archiveStream), decoder_(decoder), target_(target) {}

void TArUnzipHelper::DoProgress(int percent) {
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    if (Progress) {
        bool abort = false;
        Progress(percent, abort);
        if (abort) throw EArUserAbort();
    }
}

bool TArUnzipHelper::FillInput() {
    if (remaining_ <= 0) {
        eof_ = true;
        return false;
    }
    fw::TStream& s = **archive_;
    int64_t want = std::min<int64_t>(static_cast<int64_t>(in_.size()), remaining_);
    int64_t got = s.Read(in_.data(), want);
    if (got <= 0 && NextPart) {
        NextPart();
        got = (*archive_)->Read(in_.data(), want);
    }
    if (got <= 0) throw EArReadError();
    if (decoder_) decoder_->DecryptBuffer(in_.data(), static_cast<size_t>(got));
    remaining_ -= got;
    inFill_ = static_cast<size_t>(got);
    inPos_ = 0;
    return true;
}

inline int TArUnzipHelper::NextByte() {
    if (inPos_ >= inFill_ && !FillInput()) return -1;
    return in_[inPos_++];
}

inline void TArUnzipHelper::NeedBits(int n) {
    if (bitCount_ >= n) return;
    if (inFill_ - inPos_ >= 8) {
        // Whole bytes up to 56 bits in one load; the bits above the count stay clear.
        uint64_t w;
        std::memcpy(&w, in_.data() + inPos_, 8);
        int bytes = (63 - bitCount_) >> 3;
        bitBuf_ |= w << bitCount_;
        inPos_ += static_cast<size_t>(bytes);
        bitCount_ += bytes * 8;
        bitBuf_ &= (uint64_t(1) << bitCount_) - 1;
        return;
    }
    while (bitCount_ < n) {
        int b = NextByte();
        if (b < 0) {
            b = 0;
            padBits_ += 8;
        }
        bitBuf_ |= uint64_t(b) << bitCount_;
        bitCount_ += 8;
    }
}

// Takes n bits that NeedBits has made available.
inline uint32_t TArUnzipHelper::TakeBits(int n) {
    uint32_t v = static_cast<uint32_t>(bitBuf_ & ((uint64_t(1) << n) - 1));
    bitBuf_ >>= n;
    bitCount_ -= n;
    if (bitCount_ < padBits_) throw InflateDataEnded{};
    return v;
}

inline uint32_t TArUnzipHelper::GetBits(int n) {
    if (n == 0) return 0;
    NeedBits(n);
    uint32_t v = static_cast<uint32_t>(bitBuf_ & ((uint64_t(1) << n) - 1));
    bitBuf_ >>= n;
    bitCount_ -= n;
    if (bitCount_ < padBits_) throw InflateDataEnded{};
    return v;
}

uint32_t TArUnzipHelper::ReadLegacyBits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        if (legacyBits_ == 0) {
            int b = NextByte();
            if (b < 0) {
                eof_ = true;
                b = 0;
            }
            legacyByte_ = static_cast<uint32_t>(b);
            legacyBits_ = 8;
        }
        v |= (legacyByte_ & 1u) << i;
        legacyByte_ >>= 1;
        --legacyBits_;
    }
    return v;
}

void TArUnzipHelper::FlushOutput() {
    if (outFill_ == 0) return;
    target_->WriteBuffer(out_.data(), static_cast<int64_t>(outFill_));
    crc_ = fw::Crc32Update(crc_, out_.data(), outFill_);
    written_ += static_cast<int64_t>(outFill_);
    outFill_ = 0;
    DoProgress(PercentOf(written_, UncompressedSize));
}

void TArUnzipHelper::PutBytes(const uint8_t* p, size_t n) {
    if (written_ + static_cast<int64_t>(outFill_ + n) > OutputLimit()) throw EArZipInflateBlock();
    while (n > 0) {
        size_t k = std::min(n, out_.size() - outFill_);
        std::memcpy(out_.data() + outFill_, p, k);
        outFill_ += k;
        p += k;
        n -= k;
        if (outFill_ == out_.size() || written_ + static_cast<int64_t>(outFill_) == static_cast<int64_t>(UncompressedSize))
            FlushOutput();
    }
}

void TArUnzipHelper::PutByte(uint8_t b) {
    if (!history_.empty()) history_[static_cast<size_t>(BytesWritten()) & 0xFFFF] = b;
    PutBytes(&b, 1);
}

uint8_t TArUnzipHelper::HistoryByte(int64_t pos) const {
    if (pos < 0 || pos >= BytesWritten() || BytesWritten() - pos > 0x10000) return 0;
    return history_[static_cast<size_t>(pos) & 0xFFFF];
}

uint32_t TArUnzipHelper::Execute() {
    written_ = 0;
    outFill_ = 0;
    crc_ = 0xFFFFFFFFu;
    bitBuf_ = 0;
    bitCount_ = padBits_ = legacyBits_ = 0;
    eof_ = false;
    inPos_ = inFill_ = 0;
    remaining_ = CompressedSize;
    // Buffers sized to the member: a small member does not pay for a large buffer's clearing.
    in_.resize(static_cast<size_t>(std::clamp<int64_t>(remaining_, 64, 131072)));
    if (CompressionMethod != 0 && CompressionMethod != 8) out_.resize(32768);
    if (decoder_) {
        if (remaining_ < 12) throw EArReadError();
        decoder_->CheckHeader();
        remaining_ -= 12;
    }
    try {
        switch (CompressionMethod) {
            case 0: Unstore(); break;
            case 8: Inflate(); break;
            case 1: Unshrink(); break;
            case 2: case 3: case 4: case 5: Unreduce(CompressionMethod - 1); break;
            case 6: Explode(); break;
            default: throw EArZipInvalidMethod();
        }
        FlushOutput();
    } catch (...) {
        outFill_ = 0;
        throw;
    }
    return ~crc_;
}

void TArUnzipHelper::Unstore() {
    // Straight from the input buffer to the target, in pieces the bit bucket accepts.
    FlushOutput();
    while (remaining_ > 0 || inPos_ < inFill_) {
        if (inPos_ >= inFill_ && !FillInput()) break;
        // The stored bytes are the member's compressed bytes, so their count is bounded by
        // the archive itself whatever the size field says.
        size_t n = inFill_ - inPos_;
        WriteOut(in_.data() + inPos_, n);
        inPos_ = inFill_;
    }
}

void TArUnzipHelper::WriteOut(const uint8_t* p, size_t n) {
    while (n > 0) {
        size_t k = std::min<size_t>(n, 32768);
        target_->WriteBuffer(p, static_cast<int64_t>(k));
        crc_ = fw::Crc32Update(crc_, p, k);
        written_ += static_cast<int64_t>(k);
        p += k;
        n -= k;
        DoProgress(PercentOf(written_, UncompressedSize));
    }
}

void TArUnzipHelper::TopUpInput() {
    size_t left = inFill_ - inPos_;
    std::memmove(in_.data(), in_.data() + inPos_, left);
    inPos_ = 0;
    inFill_ = left;
    int64_t want = std::min<int64_t>(static_cast<int64_t>(in_.size() - left), remaining_);
    int64_t got = (*archive_)->Read(in_.data() + left, want);
    if (got <= 0 && NextPart) {
        NextPart();
        got = (*archive_)->Read(in_.data() + left, want);
    }
    if (got <= 0) throw EArReadError();
    if (decoder_) decoder_->DecryptBuffer(in_.data() + left, static_cast<size_t>(got));
    remaining_ -= got;
    inFill_ = left + static_cast<size_t>(got);
}

// ---- inflate

void TArUnzipHelper::Inflate() {
    static const auto fixed = [] {
        std::pair<std::vector<DecodeEntry>, std::vector<DecodeEntry>> f;
        uint8_t l[288];
        for (int i = 0; i < 144; ++i) l[i] = 8;
        for (int i = 144; i < 256; ++i) l[i] = 9;
        for (int i = 256; i < 280; ++i) l[i] = 7;
        for (int i = 280; i < 288; ++i) l[i] = 8;
        BuildTable(l, 288, kLitRoot, false, TableKind::LitLen, f.first);
        uint8_t d[30];
        std::fill(d, d + 30, 5);
        BuildTable(d, 30, kDistRoot, true, TableKind::Dist, f.second);
        return f;
    }();
    // The output is decoded into one buffer that holds the history matches reach back into:
    // a member up to kChunk bytes fits whole; a larger one goes out in pieces of kChunk, the
    // last 32 KB moving to the front each time. Slack past the limit lets a match copy eight
    // bytes at a time beyond its end.
    constexpr size_t kHist = 32768, kChunk = 256 * 1024, kSlack = 16;
    constexpr size_t kFullSize = kHist + kChunk + kMaxMatch + kSlack;
    const bool whole = UncompressedSize <= kChunk;
    size_t bufSize = whole ? UncompressedSize + kMaxMatch + kSlack : kFullSize;
    std::unique_ptr<uint8_t[]> storage(new uint8_t[bufSize]);
    uint8_t* buf = storage.get();
    uint8_t* limit = buf + bufSize - kSlack;
    uint8_t* out = buf;
    uint8_t* flushFrom = buf;
    auto flush = [&] {
        size_t n = static_cast<size_t>(out - flushFrom);
        if (written_ + static_cast<int64_t>(n) > OutputLimit()) throw EArZipInflateBlock();
        WriteOut(flushFrom, n);
        flushFrom = out;
    };
    // A member that inflates to more than its stated size outgrows a buffer sized to it: the
    // output so far (all of it flushed) moves into a buffer of the full size.
    auto grow = [&] {
        if (bufSize == kFullSize) return;
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[kFullSize]);
        const size_t keep = static_cast<size_t>(out - buf);
        std::memcpy(bigger.get(), buf, keep);
        storage = std::move(bigger);
        bufSize = kFullSize;
        buf = storage.get();
        limit = buf + bufSize - kSlack;
        out = flushFrom = buf + keep;
    };
    // Called when the buffer is full: writes what is new and keeps the last 32 KB as history.
    // (A member that fits whole gets here only when it inflates to more than its size.)
    auto makeRoom = [&] {
        flush();
        if (static_cast<size_t>(out - buf) > kHist) {
            std::memmove(buf, out - kHist, kHist);
            out = buf + kHist;
            flushFrom = out;
        }
        if (static_cast<size_t>(limit - out) <= kMaxMatch) grow();
    };
    auto put = [&](uint8_t b) {
        if (out == limit) makeRoom();
        *out++ = b;
    };
    // One symbol through the table, bit by bit at the end of the data (a code that runs past
    // the end of the data ends the block there).
    auto decodeSlow = [&](const std::vector<DecodeEntry>& t, int root) -> DecodeEntry {
        NeedBits(15);
        DecodeEntry e = Lookup(t.data(), root, bitBuf_);
        if (e.op == opInvalid) {
            if (padBits_ > 0) throw InflateDataEnded{};
            throw EArZipInflateBlock();
        }
        GetBits(e.bits);
        return e;
    };

    // The dynamic tables are kept from one member to the next in this thread (a member of a
    // few KB spends more on making its tables than on decoding); a nested inflate on the same
    // thread (from a progress handler) makes its own.
    struct Tables {
        std::vector<DecodeEntry> lit, dist, clt;
    };
    static thread_local std::unique_ptr<Tables> spare;
    struct Hold {
        std::unique_ptr<Tables> t;
        ~Hold() { spare = std::move(t); }
    } hold{spare ? std::move(spare) : std::make_unique<Tables>()};
    std::vector<DecodeEntry>& lit = hold.t->lit;
    std::vector<DecodeEntry>& dist = hold.t->dist;
    std::vector<DecodeEntry>& clt = hold.t->clt;
    bool last = false;
    while (!last) {
        try {
            last = GetBits(1) != 0;
        } catch (const InflateDataEnded&) {
            throw EArZipInflateBlock();  // the data end before the last block
        }
        try {
        uint32_t type = GetBits(2);
        if (type == 0) {
            // Stored block: drop to the byte boundary, then LEN and its complement.
            GetBits(bitCount_ % 8);
            uint32_t len = GetBits(16), nlen = GetBits(16);
            if ((len ^ 0xFFFF) != nlen) throw EArZipInflateBlock();
            // Whole bytes still in the bit buffer first, then straight from the input.
            while (len > 0 && bitCount_ >= 8) {
                put(static_cast<uint8_t>(GetBits(8)));
                --len;
            }
            while (len > 0) {
                if (inPos_ >= inFill_ && !FillInput()) throw InflateDataEnded{};
                size_t run = std::min<size_t>(len, inFill_ - inPos_);
                if (run >= kHist) {
                    // A long run goes to the target straight from the input; only its last
                    // 32 KB are kept as history.
                    flush();
                    if (written_ + static_cast<int64_t>(run) > OutputLimit()) throw EArZipInflateBlock();
                    if (bufSize - kSlack < kHist + kMaxMatch) grow();
                    WriteOut(in_.data() + inPos_, run);
                    std::memcpy(buf, in_.data() + inPos_ + run - kHist, kHist);
                    out = flushFrom = buf + kHist;
                    inPos_ += run;
                    len -= static_cast<uint32_t>(run);
                    continue;
                }
                if (out == limit) makeRoom();
                size_t n = std::min<size_t>({len, inFill_ - inPos_, static_cast<size_t>(limit - out)});
                std::memcpy(out, in_.data() + inPos_, n);
                inPos_ += n;
                out += n;
                len -= static_cast<uint32_t>(n);
            }
            continue;
        }
        const std::vector<DecodeEntry>* pl;
        const std::vector<DecodeEntry>* pd;
        int litRoot = kLitRoot, distRoot = kDistRoot;
        if (type == 1) {
            pl = &fixed.first;
            pd = &fixed.second;
        } else if (type == 2) {
            int hlit = static_cast<int>(GetBits(5)) + 257, hdist = static_cast<int>(GetBits(5)) + 1, hclen = static_cast<int>(GetBits(4)) + 4;
            if (hlit > 286 || hdist > 30) throw EArZipInflateBlock();
            uint8_t cl[19] = {};
            for (int i = 0; i < hclen; ++i) cl[kCodeLengthOrder[i]] = static_cast<uint8_t>(GetBits(3));
            BuildTable(cl, 19, kCodeLenRoot, false, TableKind::Plain, clt);
            if (std::all_of(cl, cl + 19, [](uint8_t v) { return v == 0; })) throw EArZipInflateBlock();  // no codes at all
            uint8_t lens[286 + 30] = {};
            int total = hlit + hdist;
            for (int i = 0; i < total;) {
                // One refill covers a code (at most 7 bits) and its repeat count (at most 7).
                NeedBits(14);
                const DecodeEntry e = clt[bitBuf_ & ((1u << kCodeLenRoot) - 1)];
                if (e.op == opInvalid) {
                    if (padBits_ > 0) throw InflateDataEnded{};
                    throw EArZipInflateBlock();
                }
                TakeBits(e.bits);
                const int sym = e.val;
                if (sym < 16) {
                    lens[i++] = static_cast<uint8_t>(sym);
                    continue;
                }
                int rep;
                uint8_t val = 0;
                if (sym == 16) {
                    if (i == 0) throw EArZipInflateBlock();
                    val = lens[i - 1];
                    rep = 3 + static_cast<int>(TakeBits(2));
                } else if (sym == 17) {
                    rep = 3 + static_cast<int>(TakeBits(3));
                } else {
                    rep = 11 + static_cast<int>(TakeBits(7));
                }
                if (i + rep > total) throw EArZipInflateBlock();
                while (rep--) lens[i++] = val;
            }
            if (lens[256] == 0) throw EArZipInflateBlock();
            litRoot = UncompressedSize <= kSmallMember ? kSmallLitRoot : kLitRoot;
            distRoot = UncompressedSize <= kSmallMember ? kSmallDistRoot : kDistRoot;
            BuildTable(lens, hlit, litRoot, false, TableKind::LitLen, lit);
            BuildTable(lens + hlit, hdist, distRoot, false, TableKind::Dist, dist);
            pl = &lit;
            pd = &dist;
        } else {
            throw EArZipInflateBlock();
        }
        const DecodeEntry* lt = pl->data();
        const DecodeEntry* dt = pd->data();
        const uint64_t litMask = (uint64_t(1) << litRoot) - 1;
        for (;;) {
            if (inFill_ - inPos_ < 8 && remaining_ > 0) TopUpInput();
            if (inFill_ - inPos_ >= 8 && limit - out >= kMaxMatch) {
                // Fast path: while at least eight input bytes and room for the longest match
                // are left. One refill gives 56 bits or more, enough for a length/distance
                // pair (at most 48 bits) or for two literals; the bits above the count are the
                // next input bits, which the next refill ORs in again unchanged.
                const uint8_t* in = in_.data() + inPos_;
                const uint8_t* const inLast = in_.data() + inFill_ - 8;
                uint64_t b = bitBuf_;
                unsigned n = static_cast<unsigned>(bitCount_);
                bool end = false;
                while (in <= inLast && limit - out >= kMaxMatch) {
                    b |= Load64(in) << n;
                    in += (63 - n) >> 3;
                    n |= 56;
                    DecodeEntry e = lt[b & litMask];
                    if (e.op & opLink) e = lt[e.val + ((b >> litRoot) & ((uint64_t(1) << (e.op & 15)) - 1))];
                    b >>= e.bits;
                    n -= e.bits;
                    if (e.op == opLiteral) {
                        *out++ = static_cast<uint8_t>(e.val);
                        e = lt[b & litMask];
                        if (e.op == opLiteral) {
                            b >>= e.bits;
                            n -= e.bits;
                            *out++ = static_cast<uint8_t>(e.val);
                        }
                        continue;
                    }
                    if ((e.op & 0xF0) != opBase) {
                        if (e.op == opEnd) {
                            end = true;
                            break;
                        }
                        throw EArZipInflateBlock();
                    }
                    unsigned extra = e.op & 15;
                    size_t len = e.val + static_cast<size_t>(b & ((uint64_t(1) << extra) - 1));
                    b >>= extra;
                    n -= extra;
                    DecodeEntry d = Lookup(dt, distRoot, b);
                    if ((d.op & 0xF0) != opBase) throw EArZipInflateBlock();
                    b >>= d.bits;
                    n -= d.bits;
                    extra = d.op & 15;
                    size_t dd = d.val + static_cast<size_t>(b & ((uint64_t(1) << extra) - 1));
                    b >>= extra;
                    n -= extra;
                    if (dd > static_cast<size_t>(out - buf)) throw EArZipInflateBlock();  // reaches before the start
                    const uint8_t* src = out - dd;
                    if (dd >= 8) {
                        // Eight bytes at a time; the last step may write up to seven bytes past
                        // the match, into room that later output overwrites.
                        uint8_t* dst = out;
                        uint8_t* const stop = out + len;
                        do {
                            std::memcpy(dst, src, 8);
                            dst += 8;
                            src += 8;
                        } while (dst < stop);
                    } else if (dd == 1) {
                        std::memset(out, *src, len);
                    } else {
                        for (size_t k = 0; k < len; ++k) out[k] = src[k];
                    }
                    out += len;
                }
                inPos_ = static_cast<size_t>(in - in_.data());
                bitCount_ = static_cast<int>(n);
                bitBuf_ = b & ((uint64_t(1) << n) - 1);
                if (end) break;
                continue;
            }
            if (limit - out < kMaxMatch && inFill_ - inPos_ >= 8) {
                makeRoom();
                if (limit - out >= kMaxMatch) continue;
            }
            // Slow path, one symbol: the last bytes of the data, or the last bytes of room.
            DecodeEntry e = decodeSlow(*pl, litRoot);
            if (e.op == opLiteral) {
                put(static_cast<uint8_t>(e.val));
                continue;
            }
            if (e.op == opEnd) break;
            size_t len = e.val + GetBits(e.op & 15);
            DecodeEntry d = decodeSlow(*pd, distRoot);
            size_t dd = d.val + GetBits(d.op & 15);
            if (dd > static_cast<size_t>(out - buf)) throw EArZipInflateBlock();
            while (len--) put(out[-static_cast<ptrdiff_t>(dd)]);
        }
        } catch (const InflateDataEnded&) {
            // The member's data ran out inside this block: the block ends there. When it is
            // the last block the inflate is done and the CRC-32 judges the output; data that
            // end inside an earlier block fail the member.
            if (!last) throw EArZipInflateBlock();
            break;
        }
    }
    flush();
}


// ---------------------------------------------------------------- sliding window stream

TArSlidingWindowStream::TArSlidingWindowStream(fw::TStream* underlying) : under_(underlying) {
    for (auto& c : chunks_) c.assign(8192, 0);
    if (under_) under_->SetPosition(0);
}

TArSlidingWindowStream::~TArSlidingWindowStream() {
    try {
        Flush();
    } catch (...) {
    }
}

void TArSlidingWindowStream::WriteChunk(int chunk, int64_t count) {
    int64_t pos = chunk0Pos_ + chunk * 8192;
    if (pos < 0 || count <= 0 || !under_) return;
    if (under_->Seek(pos, fw::TSeekOrigin::soBeginning) != pos)
        throw fw::Exception("TArSlidingWindowStream.bsWriteChunk: seek failed");
    if (under_->Write(chunks_[chunk].data(), count) != count)
        throw fw::Exception("TArSlidingWindowStream.bsWriteChunk: write failed");
}

void TArSlidingWindowStream::Flush() {
    if (!dirty_) return;
    for (int i = 0; i < 4; ++i) WriteChunk(i, 8192);
    WriteChunk(4, usedInLast_);
    dirty_ = false;
}

void TArSlidingWindowStream::Advance() {
    WriteChunk(0, 8192);
    std::vector<uint8_t> freed = std::move(chunks_[0]);
    for (int i = 0; i < 4; ++i) chunks_[i] = std::move(chunks_[i + 1]);
    chunks_[4] = std::move(freed);
    std::fill(chunks_[4].begin(), chunks_[4].end(), 0);
    chunk0Pos_ += 8192;
    usedInLast_ = 0;
}

int64_t TArSlidingWindowStream::Write(const void* buffer, int64_t count) {
    if (position_ != size_) throw fw::Exception("TArSlidingWindowStream.Write: Not at end of stream");
    count = std::min<int64_t>(count, 32768);
    if (count <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    int64_t left = count;
    dirty_ = true;
    while (left > 0) {
        int64_t n = std::min<int64_t>(left, 8192 - usedInLast_);
        std::memcpy(chunks_[4].data() + usedInLast_, p, static_cast<size_t>(n));
        usedInLast_ += n;
        p += n;
        left -= n;
        if (usedInLast_ == 8192) Advance();
    }
    size_ += count;
    position_ = readCursor_ = size_;
    return count;
}

int64_t TArSlidingWindowStream::Read(void* buffer, int64_t count) {
    count = std::min<int64_t>({count, 32768, size_ - readCursor_});
    if (count <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    for (int64_t done = 0; done < count;) {
        int64_t rel = readCursor_ + done - chunk0Pos_;
        int64_t n = std::min(count - done, 8192 - rel % 8192);
        std::memcpy(out + done, chunks_[rel / 8192].data() + rel % 8192, static_cast<size_t>(n));
        done += n;
    }
    readCursor_ += count;
    return count;
}

int64_t TArSlidingWindowStream::Seek(int64_t offset, fw::TSeekOrigin origin) {
    int64_t np;
    switch (static_cast<int>(origin)) {
        case 0: np = offset; break;
        case 1: np = position_ + offset; break;
        case 2: np = size_ + offset; break;
        default: throw fw::Exception("TArSlidingWindowStream.Seek: invalid origin");
    }
    if (np < chunk0Pos_ || np > size_ || np < 0) throw fw::Exception("TArSlidingWindowStream.Seek: invalid new position");
    position_ = readCursor_ = np;
    return np;
}

// ---------------------------------------------------------------- bit bucket

TArBitBucketStream::TArBitBucketStream(int size) {
    capacity_ = (size == 4096 || size == 8192 || size == 32768 ? size : 32768) + 1024;
    buf_.reset(new uint8_t[static_cast<size_t>(capacity_)]);
}

int64_t TArBitBucketStream::Write(const void* buffer, int64_t count) {
    if (count > capacity_) throw EArBBSWriteTooManyBytes(count);
    if (count <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    // At most two runs: up to the end of the ring, then from its start.
    int64_t first = std::min(count, capacity_ - tail_);
    std::memcpy(buf_.get() + tail_, p, static_cast<size_t>(first));
    std::memcpy(buf_.get(), p + first, static_cast<size_t>(count - first));
    tail_ = (tail_ + count) % capacity_;
    size_ += count;
    position_ = size_;
    read_ = tail_;
    return count;
}

int64_t TArBitBucketStream::Read(void* buffer, int64_t count) {
    if (count > capacity_ || count > size_ - position_) throw EArBBSReadTooManyBytes(count);
    if (count <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t first = std::min(count, capacity_ - read_);
    std::memcpy(out, buf_.get() + read_, static_cast<size_t>(first));
    std::memcpy(out + first, buf_.get(), static_cast<size_t>(count - first));
    read_ = (read_ + count) % capacity_;
    position_ += count;
    return count;
}

int64_t TArBitBucketStream::Seek(int64_t offset, fw::TSeekOrigin origin) {
    int64_t np;
    switch (static_cast<int>(origin)) {
        case 0: np = offset; break;
        case 1: np = position_ + offset; break;
        case 2:
            if (offset == 0) {
                position_ = size_;
                read_ = tail_;
                return position_;
            }
            np = size_ + offset;
            break;
        default: throw EArBBSInvalidOrigin();
    }
    if (np <= size_ - capacity_ || np > size_) throw EArBBSSeekOutsideBuffer();
    position_ = np;
    read_ = ((tail_ - (size_ - np)) % capacity_ + capacity_) % capacity_;
    return position_;
}

// ---------------------------------------------------------------- drivers

namespace {

// The value whose top byte the password check compares: the CRC-32, or for members written
// with a data descriptor (whose CRC was not known when the header was made) the DOS time.
uint32_t PasswordCheckValue(const TArZipItem& item, const TArZipLocalFileHeader& local) {
    if (local.GeneralPurposeBitFlag & kFlagDataDescriptor) return uint32_t(item.Header.LastModFileTime) << 16;
    return item.Header.CRC32;
}

struct DecoderHold {
    TArZipItem& item;
    std::unique_ptr<TArZDecoder> dec;
    ~DecoderHold() { item.Decoder = nullptr; }
};

// Decompresses a member whose local header has just been read (the archive stream stands at
// its data) into stream, checking password and CRC.
void ExtractAfterHeader(TArZipArchive& archive, TArZipItem& item, const TArZipLocalFileHeader& local, fw::TStream& stream) {
    fw::TStream*& src = archive.ArchiveStream;
    DecoderHold hold{item, nullptr};
    if (item.Header.IsEncrypted()) {
        hold.dec = std::make_unique<TArZDecoder>(archive.Password, true, PasswordCheckValue(item, local), &src);
        // Only an archive with somebody to ask gives the decoder a question to ask.
        if (archive.OnNeedPassword)
            hold.dec->OnNeedPassword = [&archive](void*, std::string& pw) { archive.OnNeedPassword(&archive, pw); };
        hold.dec->RetryCount = archive.PasswordRetries;
        item.Decoder = hold.dec.get();
    }
    TArUnzipHelper helper(&src, hold.dec.get(), &stream);
    helper.DictionarySize = item.Header.DictionarySize();
    helper.CompressedSize = item.Header.CompressedSize;
    helper.UncompressedSize = item.Header.UncompressedSize;
    helper.CompressionMethod = item.Header.CompressionMethod;
    helper.ShannonFanoTreeCount = item.Header.ShannonFanoTreeCount();
    helper.Progress = archive.CodecProgress();
    if (archive.IsSpanned)
        helper.NextPart = [&archive] {
            archive.CurrentDisk += 1;
            archive.OpenSpanPart(archive.CurrentDisk);
        };
    uint32_t crc = helper.Execute();
    if (crc != item.Header.CRC32) throw EArZipBadCRC();
}

}  // namespace

void ExtractMemberToStream(TArZipArchive& archive, TArZipItem& item, fw::TStream& stream) {
    if ((item.Header.VersionNeededToExtract & 0xFF) > 20) throw EArZipVersion();
    if (archive.IsSpanned && item.Header.DiskNumberStart != archive.CurrentDisk) {
        archive.CurrentDisk = item.Header.DiskNumberStart;
        archive.OpenSpanPart(archive.CurrentDisk);
    }
    TArZipLocalFileHeader local;
    archive.ReadLocalHeader(item, local);
    // A memory stream ends where the member goes, so that a reused stream keeps nothing of its
    // old contents after the member: the member's data make up its size. (It is not given the
    // size field's value in advance: a damaged field could ask for gigabytes, and data that
    // their CRC-32 accepts may be shorter than the field says.)
    if (auto* memory = dynamic_cast<fw::TMemoryStream*>(&stream)) memory->SetSize(memory->Position());
    ExtractAfterHeader(archive, item, local, stream);
}

void ExtractMemberToFile(TArZipArchive& archive, TArZipItem& item, const std::string& nameIn) {
    std::string name = nameIn;
    BackslashesToSlashes(name);
    bool isDirectory = !name.empty() && name.back() == '/';
    bool restorePath = archive.ExtractOptions & eoRestorePath;
    // Only a name that stays inside the base folder is extracted: with paths, one without ".."
    // (a drive or leading separators are dropped); without paths, the bare file name.
    std::string rel = restorePath ? SafeRelativeName(name) : ExtractDosFileName(name);
    if (rel == "." || rel == "..") rel.clear();
    if (isDirectory) {
        // A folder entry: made (with its path) when paths are restored, else nothing to do.
        if (restorePath && !rel.empty() && (archive.ExtractOptions & eoCreateDirs))
            ForceDirectoryPath(EnsureTrailingSlash(archive.BaseDirectory()) + rel);
        return;
    }
    if (rel.empty()) throw EArZipUnsafeName();
    std::string target = archive.BaseDirectory().empty() ? rel : EnsureTrailingSlash(archive.BaseDirectory()) + rel;
    std::string dir = ExtractDosFilePath(target);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && dir != archive.KnownFolder) {
        if (!fw::DirectoryExists(dir)) {
            if (archive.ExtractOptions & eoCreateDirs)
                ForceDirectoryPath(dir);
            else
                throw EArNoSuchDirectory();
        }
        archive.KnownFolder = dir;
    }
    // A name met twice in one batch: the earlier member goes in place first, as it would have
    // without batching.
    if (archive.PendingTargets.count(target)) archive.CommitPendingFiles();
    if (archive.OnConfirmOverwrite && fw::FileExists(target)) {
        bool confirm = true;
        archive.OnConfirmOverwrite(target, confirm);
        if (!confirm) return;
    }
    // The data go to a temporary file beside the target, which replaces the target only when
    // the password and the CRC have checked: a failure leaves an existing file as it was.
    // It is made durable with the other members of its batch (see CommitPendingFiles).
    auto out = std::make_unique<fw::TAtomicFileWriter>(target, &archive.StaleTemporaries);
    try {
        ExtractMemberToStream(archive, item, *out);
        out->Close();
    } catch (const EArUserAbort&) {
        archive.State = TArArchiveState::stInvalid;
        throw;
    }
    archive.PendingFiles.push_back({std::move(out), &item, target});
    archive.PendingTargets.insert(target);
    archive.PendingBytes += item.Header.UncompressedSize;
    // A full batch is synced while the next one is extracted.
    if (archive.PendingFiles.size() >= archive.BatchFiles || archive.PendingBytes >= archive.BatchBytes)
        archive.SyncPendingFilesInBackground();
}

void TestMember(TArZipArchive& archive, TArZipItem& item) {
    if (archive.IsSpanned && item.Header.DiskNumberStart != archive.CurrentDisk) {
        archive.CurrentDisk = item.Header.DiskNumberStart;
        archive.OpenSpanPart(archive.CurrentDisk);
    }
    TArZipLocalFileHeader local;
    archive.ReadLocalHeader(item, local);
    const auto& c = item.Header;
    bool same = local.VersionNeededToExtract == c.VersionNeededToExtract &&
                local.GeneralPurposeBitFlag == c.GeneralPurposeBitFlag && local.LastModFileTime == c.LastModFileTime &&
                local.LastModFileDate == c.LastModFileDate && local.FileName == c.FileName;
    // With a data descriptor the local header may leave CRC and sizes at zero.
    if (!(c.GeneralPurposeBitFlag & kFlagDataDescriptor))
        same = same && local.CRC32 == c.CRC32 && local.CompressedSize == c.CompressedSize &&
               local.UncompressedSize == c.UncompressedSize;
    if (!same) throw EArZipInvalidLFH();
    if ((item.Header.VersionNeededToExtract & 0xFF) > 20) throw EArZipVersion();
    // The data follow the header just read: no second read of it.
    TArBitBucketStream bucket;
    ExtractAfterHeader(archive, item, local, bucket);
}

}  // namespace zip
