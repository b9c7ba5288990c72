// The decompressors alone, on raw member data: the first byte picks the method (stored,
// shrink, reduce 1-4, implode with its dictionary and tree options, deflate), the next two the
// declared uncompressed size; the rest is the compressed data.
#include <cstdint>
#include <string>

#include "framework/core/streams.h"
#include "zip/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zip;
    if (size < 3) return 0;
    static const int kMethods[] = {0, 1, 2, 3, 4, 5, 6, 8};
    int method = kMethods[data[0] % 8];
    uint32_t declared = static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8;
    std::string compressed(reinterpret_cast<const char*>(data + 3), size - 3);
    fw::TMemoryStream in(compressed);
    fw::TStream* source = &in;
    fw::TMemoryStream out;
    TArUnzipHelper u(&source, nullptr, &out);
    u.CompressionMethod = method;
    u.CompressedSize = static_cast<uint32_t>(compressed.size());
    u.UncompressedSize = declared;
    if (method == 6) {
        u.DictionarySize = (data[0] & 0x10) ? 2 : 1;
        u.ShannonFanoTreeCount = (data[0] & 0x20) ? 3 : 2;
    }
    try {
        u.Execute();
    } catch (const fw::Exception&) {
    }
    return 0;
}
