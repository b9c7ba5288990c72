#include "zip/extract.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "zip/zip_crypt.h"

namespace zip {

// ---------------------------------------------------------------- Huffman decoding tables

// Two-level lookup: the first `root` bits index the main table; longer codes go through a
// sub-table. Entries hold a symbol, the bits it takes at its level and, for links, the
// sub-table's width.
struct HuffEntry {
    uint16_t sym = 0xFFFF;  // 0xFFFF: no code here
    uint8_t len = 0;
    uint8_t sub = 0;
};

struct HuffTable {
    int root = 0;
    bool empty = true;
    std::vector<HuffEntry> e;
};

namespace {

// Builds a table from code lengths. Over-subscribed sets always fail; incomplete sets fail
// unless they hold a single one-bit code or `allowIncomplete` is given. An all-zero set builds
// an empty table (using it fails).
void BuildHuff(const uint8_t* lengths, int n, int root, bool allowIncomplete, HuffTable& t) {
    int count[16] = {};
    for (int i = 0; i < n; ++i) {
        if (lengths[i] > 15) throw EArZipInflateBlock();
        ++count[lengths[i]];
    }
    t.root = root;
    t.e.assign(size_t(1) << root, HuffEntry());
    int used = n - count[0];
    t.empty = used == 0;
    if (t.empty) return;
    int left = 1;
    for (int l = 1; l <= 15; ++l) {
        left <<= 1;
        left -= count[l];
        if (left < 0) throw EArZipInflateBlock();
    }
    if (left > 0 && !allowIncomplete && !(used == 1 && count[1] == 1)) throw EArZipInflateBlock();
    int next[16] = {};
    int code = 0;
    for (int l = 1; l <= 15; ++l) {
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    next[0] = 0;
    // Codes longer than root: find each root prefix's longest code to size its sub-table.
    std::vector<int> codes(static_cast<size_t>(n), 0);
    std::vector<int> subMax(size_t(1) << root, 0);
    for (int s = 0; s < n; ++s) {
        int l = lengths[s];
        if (!l) continue;
        codes[static_cast<size_t>(s)] = ReverseLowBits(static_cast<uint16_t>(next[l]++), l);
        if (l > root) {
            int pre = codes[static_cast<size_t>(s)] & ((1 << root) - 1);
            subMax[static_cast<size_t>(pre)] = std::max(subMax[static_cast<size_t>(pre)], l - root);
        }
    }
    for (size_t pre = 0; pre < subMax.size(); ++pre) {
        if (!subMax[pre]) continue;
        HuffEntry link;
        link.sym = static_cast<uint16_t>(t.e.size());
        link.len = static_cast<uint8_t>(root);
        link.sub = static_cast<uint8_t>(subMax[pre]);
        t.e[pre] = link;
        t.e.resize(t.e.size() + (size_t(1) << subMax[pre]));
    }
    for (int s = 0; s < n; ++s) {
        int l = lengths[s];
        if (!l) continue;
        int c = codes[static_cast<size_t>(s)];
        if (l <= root) {
            for (int i = c; i < (1 << root); i += 1 << l) t.e[static_cast<size_t>(i)] = {static_cast<uint16_t>(s), static_cast<uint8_t>(l), 0};
        } else {
            const HuffEntry& link = t.e[static_cast<size_t>(c & ((1 << root) - 1))];
            int subBits = link.sub;
            for (int i = c >> root; i < (1 << subBits); i += 1 << (l - root))
                t.e[link.sym + static_cast<size_t>(i)] = {static_cast<uint16_t>(s), static_cast<uint8_t>(l - root), 0};
        }
    }
}

const uint16_t kLengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

}  // namespace

// ---------------------------------------------------------------- decompressor

TArUnzipHelper::TArUnzipHelper(fw::TStream** archiveStream, TArZDecoder* decoder, fw::TStream* target)
    : archive_(archiveStream), decoder_(decoder), target_(target), in_(32768), out_(32768) {}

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
    if (bitCount_ < padBits_) throw EArZipInflateBlock();  // the data ended inside a block
    return v;
}

inline uint32_t TArUnzipHelper::GetBits(int n) {
    if (n == 0) return 0;
    NeedBits(n);
    uint32_t v = static_cast<uint32_t>(bitBuf_ & ((uint64_t(1) << n) - 1));
    bitBuf_ >>= n;
    bitCount_ -= n;
    if (bitCount_ < padBits_) throw EArZipInflateBlock();  // the data ended inside a block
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
    if (written_ + static_cast<int64_t>(outFill_ + n) > static_cast<int64_t>(UncompressedSize)) throw EArZipInflateBlock();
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
    if (written_ != static_cast<int64_t>(UncompressedSize)) throw EArZipBadCRC();
    return ~crc_;
}

void TArUnzipHelper::Unstore() {
    while (remaining_ > 0 || inPos_ < inFill_) {
        if (inPos_ >= inFill_ && !FillInput()) break;
        size_t n = inFill_ - inPos_;
        int64_t room = static_cast<int64_t>(UncompressedSize) - BytesWritten();
        if (static_cast<int64_t>(n) > room) throw EArZipBadCRC();  // more data than the member holds
        PutBytes(in_.data() + inPos_, n);
        inPos_ = inFill_;
    }
}

// ---- inflate

void TArUnzipHelper::Inflate() {
    std::vector<uint8_t> window(32769);
    static HuffTable fixedLit, fixedDist;
    if (fixedLit.e.empty()) {
        uint8_t l[288];
        for (int i = 0; i < 144; ++i) l[i] = 8;
        for (int i = 144; i < 256; ++i) l[i] = 9;
        for (int i = 256; i < 280; ++i) l[i] = 7;
        for (int i = 280; i < 288; ++i) l[i] = 8;
        BuildHuff(l, 288, 7, false, fixedLit);
        uint8_t d[30];
        std::fill(d, d + 30, 5);
        BuildHuff(d, 30, 5, true, fixedDist);
    }
    size_t wpos = 0;
    int64_t produced = 0;
    // The window goes to the target directly (inflate keeps nothing in the output buffer).
    auto flushWindow = [&](size_t upto) {
        if (upto == 0) return;
        if (written_ + static_cast<int64_t>(upto) > static_cast<int64_t>(UncompressedSize)) throw EArZipInflateBlock();
        target_->WriteBuffer(window.data(), static_cast<int64_t>(upto));
        crc_ = fw::Crc32Update(crc_, window.data(), upto);
        written_ += static_cast<int64_t>(upto);
        DoProgress(PercentOf(written_, UncompressedSize));
    };
    auto decode = [&](const HuffTable& t) -> int {
        NeedBits(15);
        HuffEntry en = t.e[bitBuf_ & ((1u << t.root) - 1)];
        if (en.sub) {
            uint32_t idx = static_cast<uint32_t>((bitBuf_ >> t.root) & ((1u << en.sub) - 1));
            GetBits(t.root);
            en = t.e[en.sym + idx];
        }
        if (en.sym == 0xFFFF) throw EArZipInflateBlock();
        GetBits(en.len);
        return en.sym;
    };
    bool last = false;
    HuffTable lit, dist;
    while (!last) {
        last = GetBits(1) != 0;
        uint32_t type = GetBits(2);
        if (type == 0) {
            // Stored block: drop to the byte boundary, then LEN and its complement.
            GetBits(bitCount_ % 8);
            uint32_t len = GetBits(16), nlen = GetBits(16);
            if ((len ^ 0xFFFF) != nlen) throw EArZipInflateBlock();
            // Whole bytes still in the bit buffer first, then straight from the input.
            while (len > 0 && bitCount_ >= 8) {
                window[wpos++] = static_cast<uint8_t>(GetBits(8));
                ++produced;
                --len;
                if (wpos == 32768) {
                    flushWindow(wpos);
                    wpos = 0;
                }
            }
            while (len > 0) {
                if (inPos_ >= inFill_ && !FillInput()) throw EArZipInflateBlock();
                size_t n = std::min<size_t>({len, inFill_ - inPos_, 32768 - wpos});
                std::memcpy(window.data() + wpos, in_.data() + inPos_, n);
                inPos_ += n;
                wpos += n;
                len -= static_cast<uint32_t>(n);
                produced += static_cast<int64_t>(n);
                if (wpos == 32768) {
                    flushWindow(wpos);
                    wpos = 0;
                }
            }
            continue;
        }
        const HuffTable* pl;
        const HuffTable* pd;
        if (type == 1) {
            pl = &fixedLit;
            pd = &fixedDist;
        } else if (type == 2) {
            int hlit = static_cast<int>(GetBits(5)) + 257, hdist = static_cast<int>(GetBits(5)) + 1, hclen = static_cast<int>(GetBits(4)) + 4;
            if (hlit > 286 || hdist > 30) throw EArZipInflateBlock();
            uint8_t cl[19] = {};
            for (int i = 0; i < hclen; ++i) cl[kCodeLengthOrder[i]] = static_cast<uint8_t>(GetBits(3));
            HuffTable clt;
            BuildHuff(cl, 19, 7, false, clt);
            if (clt.empty) throw EArZipInflateBlock();
            uint8_t lens[286 + 30] = {};
            int total = hlit + hdist;
            for (int i = 0; i < total;) {
                int sym = decode(clt);
                if (sym < 16) {
                    lens[i++] = static_cast<uint8_t>(sym);
                    continue;
                }
                int rep;
                uint8_t val = 0;
                if (sym == 16) {
                    if (i == 0) throw EArZipInflateBlock();
                    val = lens[i - 1];
                    rep = 3 + static_cast<int>(GetBits(2));
                } else if (sym == 17) {
                    rep = 3 + static_cast<int>(GetBits(3));
                } else {
                    rep = 11 + static_cast<int>(GetBits(7));
                }
                if (i + rep > total) throw EArZipInflateBlock();
                while (rep--) lens[i++] = val;
            }
            if (lens[256] == 0) throw EArZipInflateBlock();
            BuildHuff(lens, hlit, 9, false, lit);
            BuildHuff(lens + hlit, hdist, 6, false, dist);
            pl = &lit;
            pd = &dist;
        } else {
            throw EArZipInflateBlock();
        }
        // One refill covers a whole length/distance pair (at most 15 + 5 + 15 + 13 bits).
        const HuffTable& tl = *pl;
        const HuffTable& td = *pd;
        const uint64_t litMask = (uint64_t(1) << tl.root) - 1, distMask = (uint64_t(1) << td.root) - 1;
        for (;;) {
            NeedBits(48);
            HuffEntry en = tl.e[bitBuf_ & litMask];
            if (en.sub) {
                size_t idx = static_cast<size_t>((bitBuf_ >> tl.root) & ((1u << en.sub) - 1));
                TakeBits(tl.root);
                en = tl.e[en.sym + idx];
            }
            if (en.sym == 0xFFFF) throw EArZipInflateBlock();
            TakeBits(en.len);
            int sym = en.sym;
            if (sym < 256) {
                window[wpos++] = static_cast<uint8_t>(sym);
                ++produced;
                if (wpos == 32768) {
                    flushWindow(wpos);
                    wpos = 0;
                }
                continue;
            }
            if (sym == 256) break;
            sym -= 257;
            if (sym >= 29) throw EArZipInflateBlock();
            int len = kLengthBase[sym] + static_cast<int>(TakeBits(kLengthExtra[sym]));
            if (td.empty) throw EArZipInflateBlock();
            HuffEntry de = td.e[bitBuf_ & distMask];
            if (de.sub) {
                size_t idx = static_cast<size_t>((bitBuf_ >> td.root) & ((1u << de.sub) - 1));
                TakeBits(td.root);
                de = td.e[de.sym + idx];
            }
            if (de.sym == 0xFFFF) throw EArZipInflateBlock();
            TakeBits(de.len);
            int dsym = de.sym;
            if (dsym >= 30) throw EArZipInflateBlock();
            int64_t d = kDistBase[dsym] + TakeBits(kDistExtra[dsym]);
            if (d > produced) throw EArZipInflateBlock();  // reaches before the start
            size_t from = (wpos - static_cast<size_t>(d)) & 0x7FFF;
            while (len > 0) {
                // Copy in runs that stay inside the window at both ends; eight bytes at a time
                // when the source is at least eight bytes away (never past the run: the bytes
                // after it are still history).
                size_t run = std::min<size_t>({static_cast<size_t>(len), 32768 - from, 32768 - wpos});
                uint8_t* dst = window.data() + wpos;
                const uint8_t* src = window.data() + from;
                size_t k = 0;
                if (d == 1) {
                    std::memset(dst, *src, run);  // a run of one byte
                    k = run;
                } else if (d >= 8) {
                    for (; k + 8 <= run; k += 8) {
                        uint64_t t;
                        std::memcpy(&t, src + k, 8);
                        std::memcpy(dst + k, &t, 8);
                    }
                }
                for (; k < run; ++k) dst[k] = src[k];
                wpos += run;
                from = (from + run) & 0x7FFF;
                len -= static_cast<int>(run);
                produced += static_cast<int64_t>(run);
                if (wpos == 32768) {
                    flushWindow(wpos);
                    wpos = 0;
                }
            }
        }
    }
    flushWindow(wpos);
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
    buf_.assign(static_cast<size_t>(capacity_), 0);
}

int64_t TArBitBucketStream::Write(const void* buffer, int64_t count) {
    if (count > capacity_) throw EArBBSWriteTooManyBytes(count);
    if (count <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    // At most two runs: up to the end of the ring, then from its start.
    int64_t first = std::min(count, capacity_ - tail_);
    std::memcpy(buf_.data() + tail_, p, static_cast<size_t>(first));
    std::memcpy(buf_.data(), p + first, static_cast<size_t>(count - first));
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
    std::memcpy(out, buf_.data() + read_, static_cast<size_t>(first));
    std::memcpy(out + first, buf_.data(), static_cast<size_t>(count - first));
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

}  // namespace

void ExtractMemberToStream(TArZipArchive& archive, TArZipItem& item, fw::TStream& stream) {
    if ((item.Header.VersionNeededToExtract & 0xFF) > 20) throw EArZipVersion();
    if (archive.IsSpanned && item.Header.DiskNumberStart != archive.CurrentDisk) {
        archive.CurrentDisk = item.Header.DiskNumberStart;
        archive.OpenSpanPart(archive.CurrentDisk);
    }
    fw::TStream*& src = archive.ArchiveStream;
    TArZipLocalFileHeader local;
    archive.ReadLocalHeader(item, local);
    DecoderHold hold{item, nullptr};
    if (item.Header.IsEncrypted()) {
        hold.dec = std::make_unique<TArZDecoder>(archive.Password, true, PasswordCheckValue(item, local), &src);
        hold.dec->OnNeedPassword = [&archive](void*, std::string& pw) {
            if (archive.OnNeedPassword) archive.OnNeedPassword(&archive, pw);
            else throw EArZipInvalidPassword();
        };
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
    if (!dir.empty() && !fw::DirectoryExists(dir)) {
        if (archive.ExtractOptions & eoCreateDirs)
            ForceDirectoryPath(dir);
        else
            throw EArNoSuchDirectory();
    }
    // A name met twice in one batch: the earlier member goes in place first, as it would have
    // without batching.
    for (const auto& p : archive.PendingFiles)
        if (p.Target == target) {
            archive.CommitPendingFiles();
            break;
        }
    if (fw::FileExists(target) && archive.OnConfirmOverwrite) {
        bool confirm = true;
        archive.OnConfirmOverwrite(target, confirm);
        if (!confirm) return;
    }
    // The data go to a temporary file beside the target, which replaces the target only when
    // the password and the CRC have checked: a failure leaves an existing file as it was.
    // It is made durable with the other members of its batch (see CommitPendingFiles).
    auto out = std::make_unique<fw::TAtomicFileWriter>(target);
    try {
        ExtractMemberToStream(archive, item, *out);
        out->Close();
    } catch (const EArUserAbort&) {
        archive.State = TArArchiveState::stInvalid;
        throw;
    }
    archive.PendingFiles.push_back({std::move(out), &item, target});
    archive.PendingBytes += item.Header.UncompressedSize;
    constexpr size_t kBatchFiles = 512;
    constexpr int64_t kBatchBytes = 64 << 20;
    if (archive.PendingFiles.size() >= kBatchFiles || archive.PendingBytes >= kBatchBytes) archive.CommitPendingFiles();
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
    TArBitBucketStream bucket;
    ExtractMemberToStream(archive, item, bucket);
}

}  // namespace zip
