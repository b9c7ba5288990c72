#pragma once
// The writing side: the compressor that deflates (levels 1-9; the archive's options pick 1, 3,
// 5 or 9) or stores a member's data, encrypting them when the archive has a password, and the
// two routines the zipper installs into the archive.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/streams.h"
#include "zip/zip_archive.h"

namespace zip {

class TArZDecoder;

class TArZipHelper {
public:
    // output: the variable that holds the output stream; knownSize: the source's size when
    // the caller knows it (else it is asked).
    TArZipHelper(fw::TStream* source, TArZDecoder* decoder, fw::TStream** output, int64_t knownSize = -1);
    virtual ~TArZipHelper();
    TArZipHelper(const TArZipHelper&) = delete;
    TArZipHelper& operator=(const TArZipHelper&) = delete;

    // Compresses (method 8), stores (0) or picks the smaller (11); leaves CRC32, the sizes,
    // the method used and the file type behind.
    void Execute();
    virtual void DoProgress(int percent);
    // Bytes taken from the source by the last Execute.
    int64_t BytesRead() const { return Method == 0 ? CompressedSize : bytesRead_; }

    TArZipDeflationOption DeflationOption = TArZipDeflationOption::doNormal;
    // A level 1-9 set directly wins over the option (0 = from the option).
    int Level = 0;
    int Method = 8;
    uint32_t CRC32 = 0xFFFFFFFFu;
    int64_t UncompressedSize = 0;
    int64_t CompressedSize = 0;
    int FileType = 2;  // 1 text, 0 binary, 2 unknown
    TArProgressCallback Progress;

private:
    struct State;
    void Deflate(int level);
    void Store();
    void ResetCounters();
    size_t ReadSource(uint8_t* buffer, size_t count);
    // output
    void PutByte(uint8_t b);
    void PutBits(uint32_t value, int count);
    void AlignBits();
    void FlushOut();
    void WriteRaw(const uint8_t* p, size_t n);

    fw::TStream* source_;
    TArZDecoder* decoder_;
    fw::TStream** output_;
    int lastPercent_ = 0;
    int64_t bytesRead_ = 0;
    bool sourceEnded_ = false;
    std::vector<uint8_t> out_;
    size_t outFill_ = 0;
    uint64_t bitBuf_ = 0;
    int bitCount_ = 0;
    std::unique_ptr<State> s_;
    friend struct DeflateBlockWriter;
};

// The insertion routines: a disk file (the member's DiskFileName) or a stream.
void CompressFileMember(TArZipArchive& archive, TArZipItem& item, fw::TStream& output);
void CompressStreamMember(TArZipArchive& archive, TArZipItem& item, fw::TStream* source, fw::TStream& output);

// Raw deflate of a buffer at a level 1-9 (no zip framing); for tools and benchmarks.
std::string DeflateBytes(const std::string& data, int level);
// Raw inflate of a buffer whose inflated size is known.
std::string InflateBytes(const std::string& data, uint32_t size);

}  // namespace zip
