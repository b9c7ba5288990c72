#pragma once
// The reading side: the decompressor (stored, inflate, and the legacy methods shrink, reduce
// and implode), the extraction routines the unzipper installs into the archive, and the two
// streams of the extraction: the sliding window over a target and the bit bucket that keeps
// only the latest output (used when members are tested).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "zip/zip_archive.h"

namespace zip {

class TArZDecoder;

class TArUnzipHelper {
public:
    TArUnzipHelper(fw::TStream** archiveStream, TArZDecoder* decoder, fw::TStream* target);
    virtual ~TArUnzipHelper() = default;
    // Decompresses the member; returns the CRC-32 of what was written.
    uint32_t Execute();
    virtual void DoProgress(int percent);

    int DictionarySize = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    int CompressionMethod = 8;
    int ShannonFanoTreeCount = 0;
    TArProgressCallback Progress;
    // Moves the archive stream to the next part of a spanned set (set for spanned archives).
    std::function<void()> NextPart;
    int64_t BytesWritten() const { return written_ + outFill_; }
    // The member's size field only paces the output and the progress: the CRC-32 decides
    // whether the data are right. Output may run past the stated size, but not far past it
    // (by the stated size or 1 MB, whichever is more), so that a damaged or hostile member
    // cannot fill the memory or the disk.
    int64_t OutputLimit() const {
        return int64_t(UncompressedSize) + std::max<int64_t>(UncompressedSize, int64_t(1) << 20);
    }

private:
    // input
    bool FillInput();
    int NextByte();  // -1 at the end of the member's data
    // bits for inflate: reading past the end of the data is an error
    void NeedBits(int n);
    uint32_t GetBits(int n);
    uint32_t TakeBits(int n);
    // byte-wise bits for the legacy decoders: zero bits and the end flag past the end
    uint32_t ReadLegacyBits(int n);
    // output
    void PutByte(uint8_t b);
    void PutBytes(const uint8_t* p, size_t n);
    void FlushOutput();
    // Writes n bytes straight to the target (with the CRC and progress), bypassing out_.
    void WriteOut(const uint8_t* p, size_t n);
    // Moves the unread input to the front of the buffer and reads more behind it.
    void TopUpInput();
    uint8_t HistoryByte(int64_t pos) const;

    void Unstore();
    void Inflate();
    void Unshrink();
    void Unreduce(int factor);
    void Explode();

    fw::TStream** archive_;
    TArZDecoder* decoder_;
    fw::TStream* target_;
    std::vector<uint8_t> in_;
    size_t inPos_ = 0, inFill_ = 0;
    int64_t remaining_ = 0;
    bool eof_ = false;
    uint64_t bitBuf_ = 0;
    int bitCount_ = 0;
    int padBits_ = 0;
    uint32_t legacyByte_ = 0;
    int legacyBits_ = 0;
    std::vector<uint8_t> out_;
    size_t outFill_ = 0;
    int64_t written_ = 0;
    uint32_t crc_ = 0xFFFFFFFFu;
    int lastPercent_ = 0;
    // History of the legacy decoders: the last 64 KB of output, by output position.
    std::vector<uint8_t> history_;
};

// Keeps the last 40960 bytes written in memory over an underlying stream so that earlier
// output can be read back; writes go to the end only.
class TArSlidingWindowStream : public fw::TStream {
public:
    explicit TArSlidingWindowStream(fw::TStream* underlying);
    ~TArSlidingWindowStream() override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    // Writes the chunks still held (also done by the destructor, which cannot report errors).
    void Flush();

private:
    void WriteChunk(int chunk, int64_t count);
    void Advance();
    fw::TStream* under_;
    std::vector<uint8_t> chunks_[5];
    int64_t chunk0Pos_ = -32768;
    int64_t position_ = 0;     // stream position
    int64_t readCursor_ = 0;   // where Read continues
    int64_t size_ = 0;
    int64_t usedInLast_ = 0;
    bool dirty_ = false;
};

// A ring buffer that keeps only the most recent output.
class TArBitBucketStream : public fw::TStream {
public:
    explicit TArBitBucketStream(int size = 32768);
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    int64_t Capacity() const { return capacity_; }

private:
    int64_t capacity_;
    // Never read before written (reads stay within what was written), so left uncleared.
    std::unique_ptr<uint8_t[]> buf_;
    int64_t tail_ = 0, read_ = 0, position_ = 0, size_ = 0;
};

// The routines the unzipper installs into the archive.
void ExtractMemberToStream(TArZipArchive& archive, TArZipItem& item, fw::TStream& stream);
void ExtractMemberToFile(TArZipArchive& archive, TArZipItem& item, const std::string& name);
void TestMember(TArZipArchive& archive, TArZipItem& item);

}  // namespace zip
