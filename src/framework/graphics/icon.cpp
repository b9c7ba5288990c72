// Icons read through Qt's image readers and drawn with their transparency.
#include "framework/graphics/icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <set>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image_decode.h"
#include "framework/graphics/qt_graphics.h"

namespace fw {

namespace {

// Pixels at least half opaque show; the others are left out.
constexpr int kShownAlpha = 128;

}  // namespace

TIcon::TIcon(const TIcon& other) : TGraphic(), bytes_(other.bytes_), image_(other.image_),
                                   transparentPixels_(other.transparentPixels_) {}

TIcon& TIcon::operator=(const TIcon& other) {
    if (this != &other) {
        bytes_ = other.bytes_;
        image_.Assign(other.image_);
        transparentPixels_ = other.transparentPixels_;
        Changed();
    }
    return *this;
}

void TIcon::Assign(const TPersistent& source) {
    if (auto* icon = dynamic_cast<const TIcon*>(&source)) {
        *this = *icon;
        return;
    }
    TGraphic::Assign(source);
}

void TIcon::SetWidth(int32_t) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int32_t) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TIcon::Draw(TCanvas& canvas, const TRect& rect) const {
    if (Empty()) return;
    image_.Draw(canvas, rect);
}

void TIcon::LoadFromStream(TStream& stream) {
    const int64_t left = stream.Size() - stream.Position();
    std::string bytes(size_t(std::max<int64_t>(left, 0)), '\0');
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    const QSize size = reader.size();
    QImage img;
    // The size is checked before anything is decoded: a few bytes can declare a huge image.
    if (!size.isValid() || int64_t(size.width()) * size.height() > kMaxDecodedPixels || !reader.read(&img) ||
        img.isNull())
        throw EInvalidGraphic("Invalid icon image");
    img = img.convertToFormat(QImage::Format_ARGB32);
    // The transparent colour is one no shown pixel has, so nothing shown is left out.
    std::set<QRgb> used;
    int64_t transparent = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) >= kShownAlpha) used.insert(line[x] & 0xFFFFFF);
            else ++transparent;
        }
    }
    QRgb key = 0xFF00FF;
    while (used.count(key)) key = (key + 0x010203) & 0xFFFFFF;
    QImage flat(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < img.width(); ++x) d[x] = qAlpha(s[x]) >= kShownAlpha ? (s[x] | 0xFF000000) : (key | 0xFF000000);
    }
    TBitmap image;
    image.SetPixelFormat(TPixelFormat::pf24bit);
    SetBitmapImage(image, flat);
    const TColor keyColor = TColor(qBlue(key) << 16 | qGreen(key) << 8 | qRed(key));
    bytes_ = std::move(bytes);
    image_.Assign(image);
    image_.SetTransparentColor(keyColor);
    image_.SetTransparent(transparent > 0);
    transparentPixels_ = transparent;
    Changed();
}

void TIcon::SaveToStream(TStream& stream) const {
    if (!bytes_.empty()) stream.WriteBuffer(bytes_.data(), int64_t(bytes_.size()));
}

TBitmap TIcon::Mask() const {
    TBitmap mask(Width(), Height(), TPixelFormat::pf24bit);
    if (Empty()) return mask;
    const TColor key = image_.TransparentColor();
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            mask.Canvas().SetPixel(x, y, transparentPixels_ > 0 && image_.PixelColor(x, y) == key ? clWhite : clBlack);
    return mask;
}

}  // namespace fw
