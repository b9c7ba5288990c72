// PNG and JPEG data as documents embed it: decoded (as PNG, as JPEG and by its content) and,
// when small, drawn scaled.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>

#include <cstdint>
#include <string>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image_decode.h"

namespace {

// The pixels the data declares when read as format (empty: by its content), 0 when unreadable.
int64_t DeclaredPixels(const std::string& bytes, const char* format) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, *format ? QByteArray(format).toLower() : QByteArray());
    reader.setDecideFormatFromContent(!*format);
    const QSize size = reader.size();
    return size.isValid() ? int64_t(size.width()) * size.height() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* format : {"PNG", "JPEG", ""}) {
        // A few hundred bytes can declare millions of pixels that the system's decoder fills in
        // full, for seconds under the sanitizers, and such inputs would take most of the run.
        // Pictures between a million pixels and the program's bound are left out; larger ones
        // still meet the program's refusal, and long thin ones its check of a bitmap's side.
        const int64_t declared = DeclaredPixels(bytes, format);
        if (declared > (int64_t(1) << 20) && declared <= fw::kMaxDecodedPixels) continue;
        fw::TBitmap b;
        std::string error;
        if (!fw::DecodeImageData(bytes, format, b, error)) continue;
        // Drawing is linear in the pixels; only small pictures are drawn.
        if (int64_t(b.Width()) * b.Height() > (int64_t(1) << 18)) continue;
        fw::TBitmap target(16, 16);
        target.Canvas().StretchDraw(fw::Rect(0, 0, 16, 16), b);
    }
    return 0;
}
