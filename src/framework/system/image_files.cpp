// Picture files through Qt's image readers and writers.
#include "framework/system/image_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

#include "framework/core/streams.h"
#include "framework/graphics/qt_graphics.h"

namespace fw {

namespace {

QString Path(const std::string& fileName) { return QString::fromUtf8(fileName.c_str()); }

std::string Text(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

bool ProbeImageFile(const std::string& fileName, TImageFileInfo& info, std::string& error) {
    info = TImageFileInfo();
    QImageReader reader(Path(fileName));
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        error = Text(reader.errorString());
        return false;
    }
    info.Format = Text(QString::fromLatin1(reader.format()).toUpper()).substr(0, 5);
    info.Width = size.width();
    info.Height = size.height();
    info.Frames = std::max(reader.imageCount(), 1);
    switch (reader.imageFormat()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: info.BitsPerPixel = 1; break;
        case QImage::Format_Indexed8:
        case QImage::Format_Grayscale8:
        case QImage::Format_Alpha8: info.BitsPerPixel = 8; break;
        case QImage::Format_Invalid: info.BitsPerPixel = 0; break;
        default: info.BitsPerPixel = 24;
    }
    info.Description = (info.Format + " image, " + std::to_string(info.BitsPerPixel) + " bits").substr(0, 25);
    return true;
}

bool ReadImageFile(const std::string& fileName, int bitsPerPixel, TBitmap& bitmap, std::string& error) {
    QImageReader reader(Path(fileName));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        error = Text(reader.errorString());
        bitmap.Assign(TBitmap());
        return false;
    }
    if (img.hasAlphaChannel()) {
        // Transparent parts show on white, as a picture on a page. The picture is converted once
        // and that copy stays alive while its rows are read.
        const QImage straight = img.convertToFormat(QImage::Format_ARGB32);
        QImage flat(img.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        for (int y = 0; y < straight.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < straight.width(); ++x) {
                const int a = qAlpha(s[x]);
                d[x] = qRgb((qRed(s[x]) * a + 255 * (255 - a)) / 255, (qGreen(s[x]) * a + 255 * (255 - a)) / 255,
                            (qBlue(s[x]) * a + 255 * (255 - a)) / 255);
            }
        }
        img = flat;
    }
    TBitmap result;
    if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono ||
        img.format() == QImage::Format_MonoLSB) {
        // Indexed files keep their indexes and palette.
        const QImage idx = img.convertToFormat(QImage::Format_Indexed8);
        result = TBitmap(idx.width(), idx.height(), TPixelFormat::pf8bit);
        std::vector<TPaletteEntry> entries;
        for (QRgb c : idx.colorTable())
            entries.push_back({uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), 0});
        result.SetPalette(TPalette(entries));
        for (int y = 0; y < idx.height(); ++y)
            std::copy_n(idx.constScanLine(y), idx.width(), result.ScanLine(y));
    } else {
        result.SetPixelFormat(TPixelFormat::pf24bit);
        SetBitmapImage(result, img.convertToFormat(QImage::Format_RGB32));
    }
    switch (bitsPerPixel) {
        case 1: result.SetPixelFormat(TPixelFormat::pf1bit); break;
        case 4: result.SetPixelFormat(TPixelFormat::pf4bit); break;
        case 8:
            if (result.PixelFormat() != TPixelFormat::pf8bit) result.SetPixelFormat(TPixelFormat::pf8bit);
            break;
        default: break;
    }
    bitmap.Assign(result);
    return true;
}

namespace {
// Encodes an image in a format (quality -1: the writer's default) and replaces the file with it.
bool WriteImageFile(const std::string& fileName, const QImage& img, const char* format, int quality,
                    std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(img)) {
        error = Text(writer.errorString());
        return false;
    }
    if (!WriteFileAtomic(fileName, std::string(bytes.constData(), size_t(bytes.size())))) {
        error = "Cannot write \"" + fileName + "\"";
        return false;
    }
    return true;
}
}  // namespace

bool SaveBitmapAsPng(const std::string& fileName, const TBitmap& bitmap, std::string& error) {
    if (bitmap.Empty()) {
        error = "The picture is empty";
        return false;
    }
    return WriteImageFile(fileName, BitmapImage(bitmap).convertToFormat(QImage::Format_RGB32), "png", -1, error);
}

bool SaveBitmapAsJpeg(const std::string& fileName, int quality, int smoothing, bool gray, const TBitmap& bitmap,
                      std::string& error) {
    if (bitmap.Empty()) {
        error = "The picture is empty";
        return false;
    }
    QImage img = BitmapImage(bitmap).convertToFormat(QImage::Format_RGB32);
    smoothing = std::clamp(smoothing, 0, 100);
    if (smoothing > 0) {
        // Each pixel moves towards the mean of its 3 x 3 neighbourhood by the smoothing share.
        const QImage src = img;
        for (int y = 0; y < img.height(); ++y) {
            QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                int sum[3] = {}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= img.width() || yy >= img.height()) continue;
                        const QRgb c = reinterpret_cast<const QRgb*>(src.constScanLine(yy))[xx];
                        sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c), ++n;
                    }
                const QRgb c = reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
                auto mix = [&](int v, int mean) { return (v * (100 - smoothing) + mean * smoothing) / 100; };
                d[x] = qRgb(mix(qRed(c), sum[0] / n), mix(qGreen(c), sum[1] / n), mix(qBlue(c), sum[2] / n));
            }
        }
    }
    if (gray) img = img.convertToFormat(QImage::Format_Grayscale8);
    return WriteImageFile(fileName, img, "jpeg", std::clamp(quality, 1, 100), error);
}

}  // namespace fw
