#pragma once
// The LZW codec of GIF image data: the decoder that fills a frame's pixels from the code-size
// byte and data sub-blocks, the true LZW encoder and the run-length encoder (which emits only
// codes every GIF decoder builds for runs of one value), and the sub-block writer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "image/gif_errors.h"

namespace image {

class TGifSubImage;

using TGifWarningHandler = std::function<void(uint8_t severity, const std::string& message)>;

// Reads the code-size byte and the data sub-blocks of one frame into its pixel buffer.
void DecompressFrame(TGifSubImage& frame, fw::TStream& stream);
// Writes the code-size byte, the data sub-blocks and the terminating zero-length sub-block.
void CompressFrame(TGifSubImage& frame, fw::TStream& stream);

// The plain decoder behind DecompressFrame: fills pixels (width x height, already holding the
// fill value) from the stream. Answers how many pixels were decoded.
int64_t DecodeGifData(fw::TStream& stream, uint8_t* pixels, int width, int height,
                      bool interlaced, const TGifWarningHandler& warn);

// A stream that refuses reading, seeking and writing ("Invalid stream operation"); the writer
// below accepts its own writing: bytes are collected into sub-blocks of up to 255 bytes.
class TGifStream : public fw::TStream {
public:
    explicit TGifStream(fw::TStream& target) : target_(target) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override;
    TGifWarningHandler OnWarning;
    std::function<void(int, int)> OnProgress;

protected:
    fw::TStream& target_;
    uint8_t buffer_[256] = {};
    int fill_ = 1;  // data bytes are numbered from 1; byte 0 takes the length
};

class TGifWriter : public TGifStream {
public:
    explicit TGifWriter(fw::TStream& target) : TGifStream(target) {}
    // Flushes the last partial sub-block (never an empty one).
    ~TGifWriter() override;
    int64_t Write(const void* buffer, int64_t count) override;
    void PutByte(uint8_t b) { Write(&b, 1); }
    void FlushBlock();

private:
    bool pending_ = false;
};

// Open-addressed table of (prefix code, pixel) keys to codes: 8009 slots, never resized.
class THashTable {
public:
    static constexpr int kSize = 8009;
    THashTable() { Clear(); }
    void Clear();
    void Insert(uint32_t key, uint16_t code);
    // The code, or 0xFFFF when absent.
    uint16_t Lookup(uint32_t key) const;

private:
    static int StartSlot(uint32_t key);
    static int NextSlot(int slot);
    uint32_t slots_[kSize];
};

class TGifEncoder {
public:
    explicit TGifEncoder(TGifWarningHandler warn = {}) : warn_(std::move(warn)) {}
    virtual ~TGifEncoder() = default;
    void Encode(fw::TStream& stream, int codeSize, int colorCount, const uint8_t* pixels,
                bool interlaced, int height, int width);

protected:
    virtual void Output(int code);
    virtual void Clear();
    virtual void Compress() = 0;
    // Moves to the next pixel of the walk (plain or interlaced); false at the end.
    bool NextPixel();
    int TakePixel();

    TGifWarningHandler warn_;
    int colorCount_ = 0;
    int initCodeSize_ = 2;
    int width_ = 0, height_ = 0;
    bool interlaced_ = false;
    const uint8_t* pixels_ = nullptr;
    TGifWriter* writer_ = nullptr;
    uint32_t accumulator_ = 0;
    int bits_ = 0;
    bool clearFlag_ = false;
    int codeWidth_ = 0, initCodeWidth_ = 0;
    int maxCode_ = 0, clearCode_ = 0, eoiCode_ = 0, firstFreeCode_ = 0;
    const uint8_t* pixel_ = nullptr;
    int64_t pixelsLeft_ = 0;
    int row_ = 0, pass_ = 0;
};

class TLZWEncoder : public TGifEncoder {
public:
    using TGifEncoder::TGifEncoder;

protected:
    void Output(int code) override;
    void Clear() override;
    void Compress() override;

private:
    int current_ = 0;
    int nextCode_ = 0;
    std::unique_ptr<THashTable> table_;
};

class TRLEEncoder : public TGifEncoder {
public:
    using TGifEncoder::TGifEncoder;

protected:
    void Clear() override;
    void Compress() override;

private:
    void EmitLiteral(int code);
    static int64_t RunCost(int64_t count, int64_t reps);
    void WidenClearLimit();
    void RestoreClearLimit();
    void FlushRunAfterClear(int64_t count);
    void FlushRunClearOrRepeat(int64_t count);
    void FlushRunWithTable(int64_t count);
    void FlushRun(int64_t count);

    int32_t runCodeLimit_ = 0;
    int32_t initBumpPoint_ = 0, initClearPoint_ = 0;
    int32_t runPixel_ = -1;
    int32_t tableRunMax_ = 0, tableRunPixel_ = -1;
    int32_t codesSinceClear_ = 0;
    int32_t clearPoint_ = 0, bumpPoint_ = 0;
};

}  // namespace image
