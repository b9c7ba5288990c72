// The LZW decoder and the two encoders of GIF image data.
#include "image/gif_lzw.h"

#include <algorithm>
#include <cstring>

#include "image/gif_blocks.h"
#include "image/gif_picture.h"

namespace image {

// ---- decoder -------------------------------------------------------------------------------

namespace {

constexpr int kTableSize = 4096;
constexpr int kStackSize = 8192;

// One frame's decoding state. Everything lives in fixed arrays; the code width never exceeds
// 12 bits, table indexes stay below 4096 and the output stack below 8192 entries.
class TGifDecoder {
public:
    TGifDecoder(fw::TStream& stream, const TGifWarningHandler& warn) : s_(stream), warn_(warn) {}

    // Reads the code-size byte; false when the stream has none.
    bool Start() {
        uint8_t b;
        if (s_.Read(&b, 1) != 1) return false;
        if (b > 11) RaiseGIFError(gifmsg::InvalidCodeSize);
        minCodeSize_ = b;
        clearCode_ = 1 << b;
        endCode_ = clearCode_ + 1;
        codeSize_ = b + 1;
        sizeLimit_ = clearCode_ * 2;
        nextCode_ = clearCode_ + 2;
        ResetTable();
        for (int i = 0; i < clearCode_; ++i) {
            len_[i] = 1;
            first_[i] = uint8_t(i);
        }
        return true;
    }

    // The next pixel: a value >= 0, -2 at the end code, another negative value when the data
    // runs out.
    int ReadPixel() {
        if (sp_ > 0) return stack_[--sp_];
        int code = ReadCode(codeSize_);
        if (code < 0) return code;
        return Process(code);
    }

    // Fills up to n pixels as n calls of ReadPixel would (code sizes up to 8 bits, so every
    // pixel fits a byte); answers how many were filled. When it stops short, Status() tells
    // why (-2 the end code, another negative value the end of the data). Whole strings are
    // written backwards straight into the pixels, their lengths known from the table.
    int64_t Fill(uint8_t* dst, int64_t n) {
        int64_t i = 0;
        while (i < n) {
            if (sp_ > 0) {
                const int64_t k = std::min<int64_t>(sp_, n - i);
                for (int64_t j = 0; j < k; ++j) dst[i + j] = uint8_t(stack_[--sp_]);
                i += k;
                continue;
            }
            const int code = ReadCode(codeSize_);
            if (code < 0) {
                status_ = code;
                return i;
            }
            if (weird_ || code == clearCode_ || code == endCode_ || code > nextCode_) {
                const int v = Process(code);
                if (v < 0) {
                    status_ = v;
                    return i;
                }
                dst[i++] = uint8_t(v);
                continue;
            }
            // A defined code, or the code being defined (its string is the previous one and
            // that string's first pixel).
            const bool pending = code == nextCode_;
            const int length = pending ? len_[oldCode_] + 1 : len_[code];
            const uint8_t firstPixel = pending ? first_[oldCode_] : first_[code];
            int c = pending ? oldCode_ : code;
            if (length <= n - i) {
                uint8_t* p = dst + i + length - 1;
                if (pending) *p-- = firstPixel;
                while (c >= clearCode_) {
                    *p-- = uint8_t(suffix_[c]);
                    c = prefix_[c];
                }
                *p = uint8_t(c);
                i += length;
            } else {
                // Does not fit: onto the stack, last pixel first, as ReadPixel leaves it.
                if (pending) stack_[sp_++] = firstPixel;
                while (c >= clearCode_) {
                    stack_[sp_++] = suffix_[c];
                    c = prefix_[c];
                }
                stack_[sp_++] = uint16_t(c);
            }
            firstCode_ = firstPixel;
            AddEntry(firstPixel);
            oldCode_ = code;
        }
        return i;
    }

    int Status() const { return status_; }

    // Skips whatever is left of the data sub-blocks, up to and including the zero-length one.
    void SkipRest() {
        if (zeroSeen_) return;
        zeroSeen_ = true;
        uint8_t len;
        while (s_.Read(&len, 1) == 1 && len != 0) {
            int64_t pos = s_.Position();
            int64_t size = s_.Size();
            if (pos + len >= size) {
                s_.SetPosition(size);
                return;
            }
            s_.SetPosition(pos + len);
        }
    }

    bool Ended() const { return zeroSeen_; }
    int MinCodeSize() const { return minCodeSize_; }

private:
    void ResetTable() {
        for (int i = 0; i < kTableSize; ++i) {
            prefix_[i] = 0;
            suffix_[i] = i < clearCode_ ? uint16_t(i) : 0;
        }
    }

    // Refills the bit accumulator from the current sub-block, reading the next one when it is
    // used up. False when there is no more data.
    bool FetchByte() {
        if (blockPos_ >= blockLen_) {
            if (zeroSeen_) return false;
            uint8_t len;
            if (s_.Read(&len, 1) != 1) {
                zeroSeen_ = true;  // the end of the stream ends the data silently
                return false;
            }
            if (len == 0) {
                zeroSeen_ = zeroBlockRead_ = true;
                return false;
            }
            int64_t got = s_.Read(block_, len);
            if (got < len) {
                if (warn_) warn_(1, gifmsg::PrematureEnd);
                if (got <= 0) {
                    zeroSeen_ = true;
                    return false;
                }
            }
            blockLen_ = int(got);
            blockPos_ = 0;
        }
        bits_ |= uint32_t(block_[blockPos_++]) << bitCount_;
        bitCount_ += 8;
        return true;
    }

    int ReadCode(int n) {
        if (firstCall_) {
            firstCall_ = false;
            return clearCode_;
        }
        while (bitCount_ < n) {
            if (blockPos_ < blockLen_) {
                bits_ |= uint32_t(block_[blockPos_++]) << bitCount_;
                bitCount_ += 8;
                continue;
            }
            if (!FetchByte()) {
                // Only data that said it ended is short of bits; a stream that simply stops
                // ends decoding without a word.
                if (bitCount_ == 0 && zeroBlockRead_ && !underrunReported_) {
                    underrunReported_ = true;
                    if (warn_) warn_(1, gifmsg::BitBufferUnderrun);
                }
                bitCount_ = 0;
                bits_ = 0;
                return -1;
            }
        }
        int code = int(bits_ & ((1u << n) - 1));
        bits_ >>= n;
        bitCount_ -= n;
        return code;
    }

    // Adds the entry of the previous string and pixel, widening the codes when the table
    // reaches the current width's limit. Lengths and first pixels are kept while every code
    // seen since the last clear was defined (see weird_).
    void AddEntry(int pixel) {
        if (nextCode_ >= kTableSize) return;
        prefix_[nextCode_] = uint16_t(oldCode_);
        suffix_[nextCode_] = uint16_t(pixel);
        if (!weird_) {
            len_[nextCode_] = uint16_t(len_[oldCode_] + 1);
            first_[nextCode_] = first_[oldCode_];
        }
        ++nextCode_;
        if (nextCode_ >= sizeLimit_ && sizeLimit_ < kTableSize) {
            sizeLimit_ *= 2;
            ++codeSize_;
        }
    }

    // Decodes one code: answers the first pixel of its string and leaves the rest on the
    // stack (or a negative value at the end).
    int Process(int code) {
        if (code == clearCode_) {
            ResetTable();
            codeSize_ = minCodeSize_ + 1;
            sizeLimit_ = clearCode_ * 2;
            nextCode_ = clearCode_ + 2;
            sp_ = 0;
            do {
                code = ReadCode(codeSize_);
            } while (code == clearCode_);
            if (code < 0) return code;
            if (code == endCode_) {
                SkipRest();
                return -2;
            }
            // An undefined code right after a clear stands for the empty entry's pixel 0.
            firstCode_ = code < clearCode_ ? code : 0;
            oldCode_ = code;
            weird_ = code >= clearCode_;
            return firstCode_;
        }
        if (code == endCode_) {
            SkipRest();
            return -2;
        }
        const int incoming = code;
        if (code >= nextCode_) {
            stack_[sp_++] = uint16_t(firstCode_);
            code = oldCode_;
        }
        while (code >= clearCode_) {
            if (sp_ >= kStackSize - 1) RaiseGIFError(gifmsg::CircularEntry);
            stack_[sp_++] = suffix_[code];
            if (prefix_[code] == code) RaiseGIFError(gifmsg::CircularEntry);
            code = prefix_[code];
        }
        firstCode_ = suffix_[code];
        stack_[sp_++] = uint16_t(firstCode_);
        AddEntry(firstCode_);
        oldCode_ = incoming;
        // A code beyond the table leaves the previous string undefined: lengths and first
        // pixels no longer follow from the table until the next clear.
        if (incoming >= nextCode_) weird_ = true;
        return stack_[--sp_];
    }

    fw::TStream& s_;
    const TGifWarningHandler& warn_;
    int minCodeSize_ = 0;
    int codeSize_ = 0;
    int clearCode_ = 0, endCode_ = 0, nextCode_ = 0, sizeLimit_ = 0;
    int firstCode_ = 0, oldCode_ = 0;
    bool firstCall_ = true;
    bool zeroSeen_ = false;
    bool zeroBlockRead_ = false;
    bool underrunReported_ = false;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
    uint8_t block_[256] = {};
    int blockLen_ = 0, blockPos_ = 0;
    int sp_ = 0;
    int status_ = 0;
    // Set while the previous code was not a defined entry (invalid data): the fast path of
    // Fill is left until the next clear.
    bool weird_ = false;
    uint16_t len_[kTableSize];
    uint8_t first_[kTableSize];
    uint16_t prefix_[kTableSize];
    uint16_t suffix_[kTableSize];
    uint16_t stack_[kStackSize];
};

}  // namespace

int64_t DecodeGifData(fw::TStream& stream, uint8_t* pixels, int width, int height,
                      bool interlaced, const TGifWarningHandler& warn) {
    auto dec = std::make_unique<TGifDecoder>(stream, warn);
    if (!dec->Start()) return 0;
    int64_t decoded = 0;
    int last = 0;
    bool wideReported = false;
    auto store = [&](uint8_t* dst, int v) {
        if (v > 255) {
            // Code sizes above 8 can name pixels no byte (and no colour table) holds.
            if (!wideReported && warn) warn(1, gifmsg::InvalidColorIndex);
            wideReported = true;
            v = 0;
        }
        *dst = uint8_t(v);
    };
    // Fills n pixels; answers how many were filled, leaving the reason for stopping short in
    // last. Code sizes up to 8 bits take whole strings at a time; wider ones go pixel by pixel
    // through the check above.
    const bool bytePixels = dec->MinCodeSize() <= 8;
    auto fill = [&](uint8_t* dst, int64_t n) -> int64_t {
        if (bytePixels) {
            const int64_t got = dec->Fill(dst, n);
            if (got < n) last = dec->Status();
            return got;
        }
        for (int64_t i = 0; i < n; ++i) {
            last = dec->ReadPixel();
            if (last < 0) return i;
            store(dst + i, last);
        }
        return n;
    };
    if (width > 0 && height > 0) {
        if (!interlaced) {
            decoded = fill(pixels, int64_t(width) * height);
        } else {
            int row = 0, step = 8, pass = 0;
            for (int n = 0; n < height; ++n) {
                const int64_t got = fill(pixels + int64_t(row) * width, width);
                decoded += got;
                if (got < width) break;
                row += step;
                while (row >= height) {
                    if (pass > 0) step /= 2;
                    ++pass;
                    row = step / 2;
                    if (step == 0) break;
                }
                if (step == 0) break;
            }
        }
    }
    // For well-formed data this reads the end code; then whatever is left of the data
    // sub-blocks is skipped so the next block is read from its start.
    if (last != -2) dec->ReadPixel();
    dec->SkipRest();
    return decoded;
}

void DecompressFrame(TGifSubImage& frame, fw::TStream& stream) {
    frame.AllocPixels();
    const int transparent = frame.TransparentColorIndex();
    if (transparent > 0 && frame.Data())
        std::memset(frame.Data(), transparent, size_t(frame.DataSize()));
    TGifWarningHandler warn = [&frame](uint8_t severity, const std::string& msg) {
        frame.ReportWarning(severity, msg);
    };
    DecodeGifData(stream, frame.Data(), frame.Data() ? frame.Width() : 0,
                  frame.Data() ? frame.Height() : 0, frame.IsInterlaced(), warn);
}

void CompressFrame(TGifSubImage& frame, fw::TStream& stream) {
    int codeSize, colorCount;
    if (frame.ColorMap().Count() == 0) {
        codeSize = frame.Image() ? frame.Image()->MaxBitsPerPixel() : 8;
        colorCount = 1 << codeSize;
    } else {
        codeSize = frame.ColorMap().TableBits();
        colorCount = frame.ColorMap().Count();
    }
    TGifWarningHandler warn = [&frame](uint8_t severity, const std::string& msg) {
        frame.ReportWarning(severity, msg);
    };
    std::unique_ptr<TGifEncoder> enc;
    if (frame.Image() && frame.Image()->CodeMethod == TGifCodeMethod::cmRunLength)
        enc = std::make_unique<TRLEEncoder>(warn);
    else
        enc = std::make_unique<TLZWEncoder>(warn);
    enc->Encode(stream, codeSize, colorCount, frame.Data(), frame.IsInterlaced(), frame.Height(),
                frame.Width());
}

// ---- sub-block writer ----------------------------------------------------------------------

int64_t TGifStream::Read(void*, int64_t) { throw EGifStreamError(gifmsg::InvalidStreamOperation); }

int64_t TGifStream::Write(const void*, int64_t) {
    throw EGifStreamError(gifmsg::InvalidStreamOperation);
}

int64_t TGifStream::Seek(int64_t, fw::TSeekOrigin) {
    throw EGifStreamError(gifmsg::InvalidStreamOperation);
}

TGifWriter::~TGifWriter() {
    if (pending_) {
        try {
            FlushBlock();
        } catch (...) {
            // A destructor may not throw; Encode flushes explicitly, so this path only runs
            // when encoding has already failed.
        }
    }
}

int64_t TGifWriter::Write(const void* buffer, int64_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    for (int64_t i = 0; i < count; ++i) {
        pending_ = true;
        buffer_[fill_++] = p[i];
        if (fill_ > 255) FlushBlock();
    }
    return count;
}

void TGifWriter::FlushBlock() {
    const int n = fill_ - 1;
    if (n > 0) {
        buffer_[0] = uint8_t(n);
        target_.WriteBuffer(buffer_, n + 1);
    }
    fill_ = 1;
    pending_ = false;
}

// ---- hash table ----------------------------------------------------------------------------

void THashTable::Clear() { std::memset(slots_, 0xFF, sizeof slots_); }

int THashTable::StartSlot(uint32_t key) { return int(((key ^ (key >> 4)) % kSize) & 0xFFFF); }

int THashTable::NextSlot(int slot) {
    if (slot == 0) return kSize - 1;
    const int s = 2 * slot - kSize;
    return s >= 0 ? s : 2 * slot;
}

void THashTable::Insert(uint32_t key, uint16_t code) {
    int slot = StartSlot(key);
    // The probe walk visits a cycle of slots; the table is never more than half full, so an
    // empty slot turns up well within one lap.
    for (int tries = 0; tries < kSize; ++tries) {
        if ((slots_[slot] >> 12) == 0xFFFFF) {
            slots_[slot] = (key << 12) | (code & 0xFFF);
            return;
        }
        slot = NextSlot(slot);
    }
}

uint16_t THashTable::Lookup(uint32_t key) const {
    int slot = StartSlot(key);
    for (int tries = 0; tries < kSize; ++tries) {
        const uint32_t v = slots_[slot];
        if ((v >> 12) == 0xFFFFF) return 0xFFFF;
        if ((v >> 12) == key) return uint16_t(v & 0xFFF);
        slot = NextSlot(slot);
    }
    return 0xFFFF;
}

// ---- encoders ------------------------------------------------------------------------------

void TGifEncoder::Encode(fw::TStream& stream, int codeSize, int colorCount, const uint8_t* pixels,
                         bool interlaced, int height, int width) {
    if (codeSize < 0 || codeSize > 11) RaiseGIFError(gifmsg::InvalidCodeSize);
    if (codeSize < 2) codeSize = 2;
    PutByte(stream, uint8_t(codeSize));
    initCodeSize_ = codeSize;
    colorCount_ = colorCount;
    width_ = width;
    height_ = height;
    interlaced_ = interlaced;
    pixels_ = pixels;
    pixel_ = pixels;
    initCodeWidth_ = codeSize + 1;
    codeWidth_ = initCodeWidth_;
    maxCode_ = (1 << codeWidth_) - 1;
    clearCode_ = 1 << (initCodeWidth_ - 1);
    eoiCode_ = clearCode_ + 1;
    firstFreeCode_ = clearCode_ + 2;
    accumulator_ = 0;
    bits_ = 0;
    clearFlag_ = false;
    pixelsLeft_ = interlaced ? width : int64_t(width) * height;
    row_ = 0;
    pass_ = 0;
    {
        TGifWriter writer(stream);
        writer.OnWarning = warn_;
        writer_ = &writer;
        if (pixels && height > 0 && width > 0) Compress();
        Output(eoiCode_);
        writer.FlushBlock();
        writer_ = nullptr;
    }
    PutByte(stream, 0);
}

void TGifEncoder::Output(int code) {
    if (bits_ > 0)
        accumulator_ = (accumulator_ & ((1u << bits_) - 1)) | (uint32_t(code) << bits_);
    else
        accumulator_ = uint32_t(code);
    bits_ += codeWidth_;
    while (bits_ > 7) {
        writer_->PutByte(uint8_t(accumulator_));
        accumulator_ >>= 8;
        bits_ -= 8;
    }
    if (code == eoiCode_ && bits_ > 0) {
        writer_->PutByte(uint8_t(accumulator_ & ((1u << bits_) - 1)));
        accumulator_ = 0;
        bits_ = 0;
    }
}

void TGifEncoder::Clear() {
    clearFlag_ = true;
    Output(clearCode_);
}

int TGifEncoder::TakePixel() {
    const int p = *pixel_;
    if (p >= colorCount_) RaiseGIFError(gifmsg::ColorNotInTable);
    return p;
}

bool TGifEncoder::NextPixel() {
    --pixelsLeft_;
    if (pixelsLeft_ > 0) {
        ++pixel_;
        return true;
    }
    if (!interlaced_) return false;
    static constexpr int kStep[4] = {8, 8, 4, 2};
    static constexpr int kFirst[4] = {0, 4, 2, 1};
    pixelsLeft_ = width_;
    row_ += kStep[pass_];
    while (row_ >= height_ && pass_ < 3) {
        ++pass_;
        row_ = kFirst[pass_];
    }
    if (row_ >= height_) return false;
    pixel_ = pixels_ + int64_t(row_) * width_;
    return true;
}

void TLZWEncoder::Output(int code) {
    TGifEncoder::Output(code);
    if (clearFlag_) {
        codeWidth_ = initCodeWidth_;
        maxCode_ = (1 << codeWidth_) - 1;
        clearFlag_ = false;
    } else if (nextCode_ > maxCode_) {
        ++codeWidth_;
        if (codeWidth_ >= 12) {
            codeWidth_ = 12;
            maxCode_ = 4096;
        } else {
            maxCode_ = (1 << codeWidth_) - 1;
        }
    }
}

void TLZWEncoder::Clear() {
    clearFlag_ = true;
    Output(clearCode_);
    table_->Clear();
    nextCode_ = clearCode_ + 2;
}

void TLZWEncoder::Compress() {
    table_ = std::make_unique<THashTable>();
    nextCode_ = clearCode_ + 2;
    Clear();
    current_ = TakePixel();
    while (NextPixel()) {
        const int p = TakePixel();
        const uint32_t key = (uint32_t(current_) << 8) | uint32_t(p);
        const uint16_t code = table_->Lookup(key);
        if (code != 0xFFFF) {
            current_ = code;
            continue;
        }
        Output(current_);
        current_ = p;
        if (nextCode_ > 4094) {
            Clear();
        } else {
            table_->Insert(key, uint16_t(nextCode_));
            ++nextCode_;
        }
    }
    Output(current_);
    table_.reset();
}

// The run-length encoder never builds a dictionary of its own: it relies on the entries every
// decoder defines while reading a run of one pixel value (p, pp, ppp, ...), and clears the
// table before the decoder's would overflow.

void TRLEEncoder::Clear() {
    bumpPoint_ = initBumpPoint_;
    clearPoint_ = initClearPoint_;
    codesSinceClear_ = 0;
    tableRunMax_ = 0;
    TGifEncoder::Clear();
    codeWidth_ = initCodeWidth_;
}

void TRLEEncoder::EmitLiteral(int code) {
    clearFlag_ = false;
    Output(code);
    ++codesSinceClear_;
    if (codesSinceClear_ == bumpPoint_) {
        ++codeWidth_;
        bumpPoint_ += 1 << (codeWidth_ - 1);
    }
    if (codesSinceClear_ == clearPoint_) Clear();
}

int64_t TRLEEncoder::RunCost(int64_t count, int64_t reps) {
    int64_t cost = 0;
    const int64_t per = reps * (reps + 1) / 2;
    while (count >= per && per > 0) {
        cost += reps;
        count -= per;
    }
    if (count > 0) {
        // The smallest n with n (n + 1) >= 2 count.
        int64_t n = 0;
        {
            int64_t lo = 0, hi = 1;
            while (hi * (hi + 1) < 2 * count) hi *= 2;
            while (lo < hi) {
                const int64_t mid = (lo + hi) / 2;
                if (mid * (mid + 1) >= 2 * count)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            n = lo;
        }
        cost += n;
    }
    return cost;
}

void TRLEEncoder::WidenClearLimit() { clearPoint_ = runCodeLimit_; }

void TRLEEncoder::RestoreClearLimit() {
    clearPoint_ = initClearPoint_;
    if (codesSinceClear_ >= clearPoint_) Clear();
}

void TRLEEncoder::FlushRunAfterClear(int64_t count) {
    WidenClearLimit();
    tableRunPixel_ = runPixel_;
    int64_t n = 1;
    while (count > 0) {
        if (n == 1) {
            tableRunMax_ = 1;
            EmitLiteral(runPixel_);
            --count;
        } else if (count >= n) {
            tableRunMax_ = int32_t(n);
            EmitLiteral(firstFreeCode_ + int(n) - 2);
            count -= n;
        } else {
            ++tableRunMax_;
            if (count == 1)
                EmitLiteral(runPixel_);
            else
                EmitLiteral(firstFreeCode_ + int(count) - 2);
            break;
        }
        n = codesSinceClear_ == 0 ? 1 : n + 1;
    }
    RestoreClearLimit();
}

void TRLEEncoder::FlushRunClearOrRepeat(int64_t count) {
    if (1 + RunCost(count, runCodeLimit_) < count) {
        Clear();
        FlushRunAfterClear(count);
    } else {
        for (int64_t i = 0; i < count; ++i) EmitLiteral(runPixel_);
    }
}

void TRLEEncoder::FlushRunWithTable(int64_t count) {
    int64_t reps = count / tableRunMax_;
    int64_t left = count % tableRunMax_;
    int64_t extra = left > 0 ? 1 : 0;
    if (codesSinceClear_ + reps + extra > runCodeLimit_) {
        reps = runCodeLimit_ - codesSinceClear_;
        left = count - reps * tableRunMax_;
        extra = 1 + RunCost(left, runCodeLimit_);
    }
    if (1 + RunCost(count, runCodeLimit_) < reps + extra) {
        Clear();
        FlushRunAfterClear(count);
        return;
    }
    WidenClearLimit();
    const int runCode = firstFreeCode_ + tableRunMax_ - 2;
    for (int64_t i = 0; i < reps; ++i) EmitLiteral(runCode);
    if (left > 0) {
        if (codesSinceClear_ == 0)
            FlushRunAfterClear(left);
        else if (left == 1)
            EmitLiteral(runPixel_);
        else
            EmitLiteral(firstFreeCode_ + int(left) - 2);
    }
    RestoreClearLimit();
}

void TRLEEncoder::FlushRun(int64_t count) {
    if (count == 1)
        EmitLiteral(runPixel_);
    else if (codesSinceClear_ == 0)
        FlushRunAfterClear(count);
    else if (tableRunMax_ > 1 && tableRunPixel_ == runPixel_)
        FlushRunWithTable(count);
    else
        FlushRunClearOrRepeat(count);
}

void TRLEEncoder::Compress() {
    initBumpPoint_ = clearCode_ - 1;
    initClearPoint_ = initCodeSize_ <= 3 ? 9 : clearCode_ - 2;
    runCodeLimit_ = 4095 - firstFreeCode_;
    Clear();
    int64_t runLength = 0;
    runPixel_ = -1;
    do {
        const int p = TakePixel();
        if (runLength > 0 && p != runPixel_) {
            FlushRun(runLength);
            runLength = 0;
        }
        if (p == runPixel_) {
            ++runLength;
        } else {
            runPixel_ = p;
            runLength = 1;
        }
    } while (NextPixel());
    FlushRun(runLength);
}

}  // namespace image
