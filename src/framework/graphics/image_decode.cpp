// Decoding of PNG and JPEG data in memory through Qt's image readers.
#include "framework/graphics/image_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "framework/graphics/qt_graphics.h"

namespace fw {

bool DecodeImageData(const std::string& bytes, const std::string& format, TBitmap& bitmap, std::string& error) {
    bitmap.Assign(TBitmap());
    if (bytes.empty()) {
        error = "No picture data";
        return false;
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.empty() ? QByteArray() : QByteArray(format.c_str()).toLower());
    // The format named is the one the document declared; data of another kind is refused.
    reader.setDecideFormatFromContent(format.empty());
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0) {
        error = "Not a picture";
        return false;
    }
    if (int64_t(size.width()) * size.height() > kMaxDecodedPixels) {
        error = "Picture too large";
        return false;
    }
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        error = reader.errorString().toStdString();
        return false;
    }
    QImage flat(img.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    if (img.hasAlphaChannel()) {
        const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                const int a = qAlpha(s[x]);
                d[x] = qRgb((qRed(s[x]) * a + 255 * (255 - a)) / 255, (qGreen(s[x]) * a + 255 * (255 - a)) / 255,
                            (qBlue(s[x]) * a + 255 * (255 - a)) / 255);
            }
        }
    } else {
        flat = img.convertToFormat(QImage::Format_RGB32);
    }
    TBitmap result;
    result.SetPixelFormat(TPixelFormat::pf24bit);
    try {
        // Within the pixel count a side may still be longer than a bitmap can be.
        SetBitmapImage(result, flat);
    } catch (const EInvalidGraphic&) {
        error = "Picture too large";
        return false;
    }
    bitmap.Assign(result);
    return true;
}

}  // namespace fw
