#pragma once
// Helpers of the GIF tests: building GIF byte streams by hand, packing LZW codes, and
// collecting the warnings a picture reports.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "image/gif_picture.h"

namespace giftest {

// Appends little-endian 16-bit values and raw bytes.
inline void Put16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += char(v);
    return s;
}

// "GIF89a", a logical screen and (when colors > 0) a global table of that many entries
// rounded up to the power of two the size code names.
inline std::string Header(int w, int h, int sizeCode = -1, int aspect = 0,
                          const std::string& version = "89a") {
    std::string s = "GIF" + version;
    Put16(s, w);
    Put16(s, h);
    s += char(sizeCode >= 0 ? 0x80 | sizeCode : 0);
    s += char(0);
    s += char(aspect);
    if (sizeCode >= 0)
        for (int i = 0; i < (2 << sizeCode); ++i) s += Bytes({i, 255 - i, i * 3 & 0xFF});
    return s;
}

inline std::string Descriptor(int left, int top, int w, int h, int packed = 0) {
    std::string s = ",";
    Put16(s, left);
    Put16(s, top);
    Put16(s, w);
    Put16(s, h);
    s += char(packed);
    return s;
}

// Packs codes least significant bit first at the given widths into data sub-blocks, with the
// minimum code size in front and the zero-length block behind.
class CodePacker {
public:
    explicit CodePacker(int minCodeSize) : min_(minCodeSize) {}
    void Add(int code, int width) {
        acc_ |= uint64_t(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_ += char(acc_ & 0xFF);
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    std::string Data(int blockSize = 255, bool terminator = true) {
        std::string all = bytes_;
        if (bits_ > 0) all += char(acc_ & 0xFF);
        std::string s(1, char(min_));
        for (size_t p = 0; p < all.size(); p += blockSize) {
            size_t n = std::min<size_t>(blockSize, all.size() - p);
            s += char(n);
            s += all.substr(p, n);
        }
        if (terminator) s += char(0);
        return s;
    }

private:
    int min_;
    uint64_t acc_ = 0;
    int bits_ = 0;
    std::string bytes_;
};

// Reads back the codes of encoded data (code-size byte, sub-blocks), following the code width
// the way a decoder does. Stops at the end code.
std::vector<int> ReadCodes(const std::string& data);

struct Warnings {
    std::vector<std::string> List;
    void Attach(image::TGifPicture& gif) {
        gif.OnCodecWarning = [this](fw::TPersistent*, uint8_t, const std::string& m) {
            List.push_back(m);
        };
    }
    bool Has(const std::string& m) const {
        for (auto& w : List)
            if (w == m) return true;
        return false;
    }
};

inline void LoadBytes(image::TGifPicture& gif, const std::string& bytes) {
    fw::TMemoryStream m(bytes);
    gif.LoadFromStream(m);
}

inline std::string SaveBytes(image::TGifPicture& gif) {
    fw::TMemoryStream m;
    gif.SaveToStream(m);
    return m.DataString();
}

}  // namespace giftest
