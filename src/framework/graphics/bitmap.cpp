// TBitmap: pixel formats, palettes, scan lines, the drawing canvas and BMP files.
//
// The pixels live in one of two forms: a 32-bit image (what the canvas draws on and what
// windows show) and, for the 1, 4, 8 and 24-bit formats, the packed rows ScanLine hands out.
// Whichever was written last is current; the other is rebuilt from it when asked for.
// 32-bit bitmaps keep only the image, whose rows already have the B,G,R,X layout.
#include "framework/graphics/bitmap.h"
#include "framework/graphics/text_batch.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "framework/graphics/canvas_private.h"
#include "framework/graphics/qt_graphics.h"

namespace fw {

namespace {

constexpr int32_t kMaxDimension = 32768;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;        // 64 M pixels (256 MB in 32 bits)
constexpr uint64_t kSmallPixels = uint64_t(1) << 22;      // what any file may declare
const char* const kInvalidBitmap = "Bitmap image is not valid";

inline uint32_t PixelOf(const TPaletteEntry& e) {
    return kOpaque | (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}
// 0xAARRGGBB pixel to 0x00BBGGRR.
inline uint32_t RgbOfPixel(uint32_t px) { return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16); }

bool IsIndexed(TPixelFormat f) {
    return f == TPixelFormat::pf1bit || f == TPixelFormat::pf4bit || f == TPixelFormat::pf8bit;
}
// Formats kept as 32-bit image only.
bool IsDirect32(TPixelFormat f) { return f == TPixelFormat::pf32bit || f == TPixelFormat::pfDevice; }

TPixelFormat Canonical(TPixelFormat f) {
    if (f == TPixelFormat::pf15bit || f == TPixelFormat::pf16bit || f == TPixelFormat::pfCustom) return TPixelFormat::pf24bit;
    return f;
}

TPalette DefaultPaletteFor(TPixelFormat f) {
    switch (f) {
        case TPixelFormat::pf1bit: return TPalette::Monochrome();
        case TPixelFormat::pf4bit: return TPalette::Vga16();
        case TPixelFormat::pf8bit: return TPalette::Default256();
        default: return {};
    }
}

QImage NewWhiteImage(int32_t w, int32_t h) {
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull()) throw EOutOfMemory("Out of memory");
    img.fill(0xFFFFFFFFu);
    return img;
}

}  // namespace

// ---- TPalette ----

TPalette::TPalette(std::vector<TPaletteEntry> entries) : entries_(std::move(entries)) {
    if (entries_.size() > 256) entries_.resize(256);
}

TColor TPalette::Color(int i) const {
    const auto& e = Entry(i);
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

int TPalette::NearestIndex(uint32_t rgb) const {
    int best = 0;
    int64_t bestD = INT64_MAX;
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& e = entries_[i];
        int64_t dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        int64_t d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

TPalette TPalette::Monochrome() { return TPalette({{0, 0, 0, 0}, {255, 255, 255, 0}}); }

TPalette TPalette::Vga16() {
    static const uint32_t vga[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                                     0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    std::vector<TPaletteEntry> e;
    for (uint32_t c : vga) e.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    return TPalette(std::move(e));
}

TPalette TPalette::Default256() {
    std::vector<TPaletteEntry> e = Vga16().Entries();
    static const uint8_t steps[6] = {0, 51, 102, 153, 204, 255};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) e.push_back({steps[r], steps[g], steps[b], 0});
    for (int i = 1; e.size() < 256; ++i) {
        auto v = static_cast<uint8_t>(i * 10);
        e.push_back({v, v, v, 0});
    }
    return TPalette(std::move(e));
}

int32_t BytesPerScanline(int32_t width, int32_t bitsPerPixel) {
    int64_t bits = int64_t(width) * bitsPerPixel;
    return static_cast<int32_t>(((bits + 31) / 32) * 4);
}

int32_t BitsPerPixel(TPixelFormat f) {
    switch (f) {
        case TPixelFormat::pf1bit: return 1;
        case TPixelFormat::pf4bit: return 4;
        case TPixelFormat::pf8bit: return 8;
        case TPixelFormat::pf15bit:
        case TPixelFormat::pf16bit: return 16;
        case TPixelFormat::pf24bit: return 24;
        default: return 32;
    }
}

// ---- the bitmap's storage ----

class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& b) : bitmap_(b) {}
    std::string ClassName() const override { return "TCanvas"; }
    int32_t DeviceWidth() const override { return bitmap_.Width(); }
    int32_t DeviceHeight() const override { return bitmap_.Height(); }
    bool CanDraw() const override { return true; }

protected:
    QImage* Surface() override;
    const QImage* SurfaceForReading() const override;
    void SurfaceChanged() override;

private:
    TBitmap& bitmap_;
};

struct TBitmap::Data {
    QImage img;
    std::vector<uint8_t> dib;  // packed rows, top-down, for the formats below 32 bits
    bool imgValid = true;
    bool dibValid = true;
    std::unique_ptr<TBitmapCanvas> canvas;

    // The image is about to be replaced: a text batch's painter on it ends first.
    static void ReleasePainter(const TBitmap& b) {
        if (b.d_->canvas) ReleaseTextPainter(*b.d_->canvas);
    }

    static int32_t Stride(const TBitmap& b) { return BytesPerScanline(b.width_, BitsPerPixel(b.pixelFormat_)); }

    // Packed rows to the 32-bit image.
    static void SyncImg(const TBitmap& b) {
        Data& d = *b.d_;
        if (d.imgValid) return;
        d.imgValid = true;
        if (b.width_ == 0 || b.height_ == 0) return;
        ReleasePainter(b);
        d.img = NewWhiteImage(b.width_, b.height_);
        const int32_t stride = Stride(b);
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i)
            lut[i] = i < b.palette_.Count() ? PixelOf(b.palette_.Entry(i)) : kOpaque;
        for (int32_t y = 0; y < b.height_; ++y) {
            const uint8_t* row = &d.dib[static_cast<size_t>(y) * static_cast<size_t>(stride)];
            auto* out = reinterpret_cast<uint32_t*>(d.img.scanLine(y));
            switch (b.pixelFormat_) {
                case TPixelFormat::pf1bit:
                    for (int32_t x = 0; x < b.width_; ++x) out[x] = lut[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case TPixelFormat::pf4bit:
                    for (int32_t x = 0; x < b.width_; ++x) out[x] = lut[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                    break;
                case TPixelFormat::pf8bit:
                    for (int32_t x = 0; x < b.width_; ++x) out[x] = lut[row[x]];
                    break;
                default:  // 24 bits: B, G, R
                    for (int32_t x = 0; x < b.width_; ++x) {
                        const uint8_t* p = row + 3 * x;
                        out[x] = kOpaque | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                    }
                    break;
            }
        }
    }

    // The 32-bit image to packed rows (indexed formats: nearest palette entry).
    static void SyncDib(const TBitmap& b) {
        Data& d = *b.d_;
        if (d.dibValid || IsDirect32(b.pixelFormat_)) {
            d.dibValid = true;
            return;
        }
        d.dibValid = true;
        const int32_t stride = Stride(b);
        d.dib.assign(static_cast<size_t>(stride) * static_cast<size_t>(b.height_), 0);
        if (b.width_ == 0 || b.height_ == 0) return;
        std::unordered_map<uint32_t, uint8_t> nearest;
        // Runs of one colour are the rule (a new bitmap is all white): the last answer is kept
        // beside the table.
        uint32_t lastPx = 0;
        uint8_t lastIndex = 0;
        bool haveLast = false;
        auto index = [&](uint32_t px) -> uint8_t {
            px |= kOpaque;
            if (haveLast && px == lastPx) return lastIndex;
            auto it = nearest.find(px);
            uint8_t i;
            if (it != nearest.end()) {
                i = it->second;
            } else {
                i = static_cast<uint8_t>(b.palette_.NearestIndex(RgbOfPixel(px)));
                nearest.emplace(px, i);
            }
            lastPx = px;
            lastIndex = i;
            haveLast = true;
            return i;
        };
        for (int32_t y = 0; y < b.height_; ++y) {
            uint8_t* row = &d.dib[static_cast<size_t>(y) * static_cast<size_t>(stride)];
            const auto* in = reinterpret_cast<const uint32_t*>(d.img.constScanLine(y));
            switch (b.pixelFormat_) {
                case TPixelFormat::pf1bit:
                    for (int32_t x = 0; x < b.width_; ++x)
                        if (index(in[x]) & 1) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                    break;
                case TPixelFormat::pf4bit:
                    for (int32_t x = 0; x < b.width_; ++x)
                        row[x >> 1] |= static_cast<uint8_t>((index(in[x]) & 0x0F) << ((x & 1) ? 0 : 4));
                    break;
                case TPixelFormat::pf8bit:
                    for (int32_t x = 0; x < b.width_; ++x) row[x] = index(in[x]);
                    break;
                default:
                    for (int32_t x = 0; x < b.width_; ++x) {
                        uint8_t* p = row + 3 * x;
                        p[0] = static_cast<uint8_t>(in[x]);
                        p[1] = static_cast<uint8_t>(in[x] >> 8);
                        p[2] = static_cast<uint8_t>(in[x] >> 16);
                    }
                    break;
            }
        }
    }

    // About to draw on the image: it becomes the current form.
    static QImage* ForDrawing(TBitmap& b) {
        SyncImg(b);
        if (b.width_ == 0 || b.height_ == 0) return nullptr;
        if (!IsDirect32(b.pixelFormat_)) b.d_->dibValid = false;
        return &b.d_->img;
    }
};

QImage* TBitmapCanvas::Surface() { return TBitmap::Data::ForDrawing(bitmap_); }

const QImage* TBitmapCanvas::SurfaceForReading() const {
    TBitmap::Data::SyncImg(bitmap_);
    if (bitmap_.Empty()) return nullptr;
    return &bitmap_.Internal().img;
}

void TBitmapCanvas::SurfaceChanged() {
    if (bitmap_.OnChange) bitmap_.OnChange(&bitmap_);
}

const QImage& BitmapImageForDrawing(const TBitmap& bitmap) {
    TBitmap::Data::SyncImg(bitmap);
    return bitmap.Internal().img;
}

const QImage& BitmapImage(const TBitmap& bitmap) { return BitmapImageForDrawing(bitmap); }

// ---- TBitmap ----

TBitmap::TBitmap() : d_(std::make_unique<Data>()) {}

TBitmap::TBitmap(int32_t width, int32_t height, TPixelFormat format) : TBitmap() {
    SetPixelFormat(format);
    SetSize(width, height);
}

TBitmap::TBitmap(const TBitmap& o) : TGraphic(), d_(std::make_unique<Data>()) {
    width_ = o.width_;
    height_ = o.height_;
    pixelFormat_ = o.pixelFormat_;
    palette_ = o.palette_;
    ignorePalette_ = o.ignorePalette_;
    transparentColor_ = o.transparentColor_;
    transparentMode_ = o.transparentMode_;
    SetTransparent(o.Transparent());
    d_->img = o.d_->img;
    d_->dib = o.d_->dib;
    d_->imgValid = o.d_->imgValid;
    d_->dibValid = o.d_->dibValid;
    SetModified(false);
}

TBitmap& TBitmap::operator=(const TBitmap& o) {
    if (this != &o) Assign(o);
    return *this;
}

TBitmap::~TBitmap() = default;

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

void TBitmap::Assign(const TPersistent& source) {
    if (auto* b = dynamic_cast<const TBitmap*>(&source)) {
        if (b == this) return;
        width_ = b->width_;
        height_ = b->height_;
        pixelFormat_ = b->pixelFormat_;
        palette_ = b->palette_;
        ignorePalette_ = b->ignorePalette_;
        transparentColor_ = b->transparentColor_;
        transparentMode_ = b->transparentMode_;
        Data::ReleasePainter(*this);
        d_->img = b->d_->img;
        d_->dib = b->d_->dib;
        d_->imgValid = b->d_->imgValid;
        d_->dibValid = b->d_->dibValid;
        TGraphic::SetTransparent(b->Transparent());
        Changed();
        return;
    }
    if (auto* g = dynamic_cast<const TGraphic*>(&source)) {
        SetSize(g->Width(), g->Height());
        if (!Empty()) {
            Data::ForDrawing(*this)->fill(0xFFFFFFFFu);
            g->Draw(Canvas(), Rect(0, 0, width_, height_));
        }
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

bool TBitmap::Empty() const { return width_ == 0 || height_ == 0; }

void TBitmap::SetWidth(int32_t w) { SetSize(w, height_); }
void TBitmap::SetHeight(int32_t h) { SetSize(width_, h); }

void TBitmap::SetSize(int32_t w, int32_t h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == width_ && h == height_) return;
    Resize(w, h);
    Changed();
}

void TBitmap::Resize(int32_t w, int32_t h) {
    if (w > kMaxDimension || h > kMaxDimension || uint64_t(w) * uint64_t(h) > kMaxPixels)
        throw EInvalidGraphic("Bitmap is too large");
    Data::SyncImg(*this);
    QImage next;
    if (w > 0 && h > 0) {
        next = NewWhiteImage(w, h);
        if (!d_->img.isNull()) {
            int32_t cw = std::min(w, width_), ch = std::min(h, height_);
            for (int32_t y = 0; y < ch; ++y)
                std::memcpy(next.scanLine(y), d_->img.constScanLine(y), static_cast<size_t>(cw) * 4);
        }
    }
    Data::ReleasePainter(*this);
    d_->img = next;
    width_ = w;
    height_ = h;
    d_->imgValid = true;
    d_->dibValid = IsDirect32(pixelFormat_);
    d_->dib.clear();
    if (!IsDirect32(pixelFormat_)) {
        // settle the new pixels on palette entries now, so reading them back is stable
        Data::SyncDib(*this);
        d_->imgValid = !IsIndexed(pixelFormat_);
    }
}

void TBitmap::SetPixelFormat(TPixelFormat f) {
    f = Canonical(f);
    if (f == pixelFormat_) return;
    Data::SyncImg(*this);
    pixelFormat_ = f;
    if (IsIndexed(f)) {
        size_t max = size_t(1) << BitsPerPixel(f);
        if (palette_.Empty() || static_cast<size_t>(palette_.Count()) > max) palette_ = DefaultPaletteFor(f);
    } else {
        palette_ = TPalette();
    }
    d_->dib.clear();
    d_->dibValid = IsDirect32(f);
    if (!IsDirect32(f)) {
        Data::SyncDib(*this);
        // the image shows the colours the new format can hold
        d_->imgValid = !IsIndexed(f);
    }
    Changed();
}

void TBitmap::SetMonochrome(bool m) {
    if (m) SetPixelFormat(TPixelFormat::pf1bit);
    else if (pixelFormat_ == TPixelFormat::pf1bit) SetPixelFormat(TPixelFormat::pfDevice);
}

void TBitmap::SetPalette(const TPalette& p) {
    if (!IsIndexed(pixelFormat_)) return;
    Data::SyncDib(*this);
    std::vector<TPaletteEntry> entries = p.Entries();
    size_t max = size_t(1) << BitsPerPixel(pixelFormat_);
    if (entries.size() > max) entries.resize(max);
    palette_ = TPalette(std::move(entries));
    d_->imgValid = false;
    Changed();
}

int32_t TBitmap::ScanLineBytes() const { return BytesPerScanline(width_, BitsPerPixel(pixelFormat_)); }

uint8_t* TBitmap::ScanLine(int32_t y) {
    if (y < 0 || y >= height_ || width_ == 0) throw EInvalidGraphic("Scan line index out of range");
    if (IsDirect32(pixelFormat_)) {
        Data::SyncImg(*this);
        return d_->img.scanLine(y);
    }
    Data::SyncDib(*this);
    d_->imgValid = false;
    return &d_->dib[static_cast<size_t>(y) * static_cast<size_t>(ScanLineBytes())];
}

const uint8_t* TBitmap::ScanLine(int32_t y) const {
    if (y < 0 || y >= height_ || width_ == 0) throw EInvalidGraphic("Scan line index out of range");
    if (IsDirect32(pixelFormat_)) {
        Data::SyncImg(*this);
        return d_->img.constScanLine(y);
    }
    Data::SyncDib(*this);
    return &d_->dib[static_cast<size_t>(y) * static_cast<size_t>(ScanLineBytes())];
}

TColor TBitmap::PixelColor(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    Data::SyncImg(*this);
    return static_cast<TColor>(RgbOfPixel(reinterpret_cast<const uint32_t*>(d_->img.constScanLine(y))[x]));
}

TCanvas& TBitmap::Canvas() {
    if (!d_->canvas) d_->canvas = std::make_unique<TBitmapCanvas>(*this);
    return *d_->canvas;
}

TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == TTransparentMode::tmFixed && transparentColor_ != clDefault) return transparentColor_;
    if (Empty()) return clDefault;
    return PixelColor(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor c) {
    transparentColor_ = c;
    transparentMode_ = c == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
    if (m == transparentMode_) return;
    if (m == TTransparentMode::tmAuto) transparentColor_ = clDefault;
    else if (transparentColor_ == clDefault) transparentColor_ = TransparentColor();
    transparentMode_ = m;
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
    if (Empty()) return;
    const QImage& img = BitmapImageForDrawing(*this);
    CanvasPrivate::BlitImage(canvas, rect, img, Rect(0, 0, width_, height_), canvas.CopyMode(), Transparent(),
                             ColorToDeviceRGB(TransparentColor()));
}

void SetBitmapImage(TBitmap& bitmap, const QImage& image) {
    if (bitmap.PixelFormat() != TPixelFormat::pf24bit) bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(image.width(), image.height());
    if (bitmap.Empty()) return;
    QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage* dst = TBitmap::Data::ForDrawing(bitmap);
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(dst->scanLine(y), src.constScanLine(y), static_cast<size_t>(src.width()) * 4);
    if (bitmap.OnChange) bitmap.OnChange(&bitmap);
}

// ---- BMP files ----

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    size_t Left() const { return n_ - pos_; }
    size_t Pos() const { return pos_; }
    void Seek(size_t pos) {
        if (pos > n_) throw EInvalidGraphic(kInvalidBitmap);
        pos_ = pos;
    }
    void Skip(size_t k) { Seek(pos_ + k); }
    uint8_t U8() {
        Need(1);
        return p_[pos_++];
    }
    uint16_t U16() {
        Need(2);
        uint16_t v = static_cast<uint16_t>(p_[pos_] | (p_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32() {
        Need(4);
        uint32_t v = uint32_t(p_[pos_]) | (uint32_t(p_[pos_ + 1]) << 8) | (uint32_t(p_[pos_ + 2]) << 16) | (uint32_t(p_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    const uint8_t* Bytes(size_t k) {
        Need(k);
        const uint8_t* r = p_ + pos_;
        pos_ += k;
        return r;
    }

private:
    void Need(size_t k) const {
        if (k > Left()) throw EInvalidGraphic(kInvalidBitmap);
    }
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

// Value of a masked field scaled to 0..255.
uint8_t MaskedChannel(uint32_t v, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t m = mask >> shift;
    uint32_t bits = 0;
    while (bits < 32 && ((m >> bits) & 1)) ++bits;
    uint32_t x = (v & mask) >> shift;
    uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    return static_cast<uint8_t>((uint64_t(x) * 255 + max / 2) / max);
}

void PutIndex(std::vector<uint8_t>& dib, int32_t stride, int bits, int32_t x, int32_t y, uint8_t v) {
    uint8_t* row = &dib[static_cast<size_t>(y) * static_cast<size_t>(stride)];
    if (bits == 8) row[x] = v;
    else {
        int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(0x0F << shift)) | ((v & 0x0F) << shift));
    }
}

// Run-length decoding of RLE8 (bits 8) or RLE4 (bits 4) data into top-down rows.
void DecodeRle(ByteReader& in, std::vector<uint8_t>& dib, int32_t stride, int bits, int32_t w, int32_t h, bool bottomUp) {
    int32_t x = 0, line = 0;  // line counts in file order
    auto rowOf = [&](int32_t l) { return bottomUp ? h - 1 - l : l; };
    for (;;) {
        if (in.Left() < 2) throw EInvalidGraphic(kInvalidBitmap);
        uint8_t count = in.U8();
        uint8_t value = in.U8();
        if (count > 0) {
            for (int i = 0; i < count; ++i, ++x) {
                if (x >= w || line >= h) continue;
                uint8_t v = bits == 8 ? value : static_cast<uint8_t>((i & 1) ? (value & 0x0F) : (value >> 4));
                PutIndex(dib, stride, bits, x, rowOf(line), v);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++line;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            x += in.U8();
            line += in.U8();
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            size_t bytes = bits == 8 ? value : (value + 1u) / 2;
            const uint8_t* data = in.Bytes(bytes);
            for (int i = 0; i < value; ++i, ++x) {
                if (x >= w || line >= h) continue;
                uint8_t v = bits == 8 ? data[i] : static_cast<uint8_t>((i & 1) ? (data[i / 2] & 0x0F) : (data[i / 2] >> 4));
                PutIndex(dib, stride, bits, x, rowOf(line), v);
            }
            if (bytes & 1) in.Skip(std::min<size_t>(1, in.Left()));
        }
        if (line >= h) return;
    }
}

}  // namespace

void TBitmap::LoadFromStream(TStream& stream) {
    int64_t avail = stream.Size() - stream.Position();
    if (avail < 14 + 12) throw EInvalidGraphic(kInvalidBitmap);
    // Read the header first so that a huge declared size is refused before anything big.
    std::string head(static_cast<size_t>(std::min<int64_t>(avail, 14 + 124 + 12 + 1024)), '\0');
    int64_t start = stream.Position();
    stream.ReadBuffer(head.data(), static_cast<int64_t>(head.size()));
    ByteReader h(reinterpret_cast<const uint8_t*>(head.data()), head.size());
    if (h.U8() != 'B' || h.U8() != 'M') throw EInvalidGraphic(kInvalidBitmap);
    h.U32();  // file size: not trusted
    h.U32();
    uint32_t offBits = h.U32();
    uint32_t hsize = h.U32();
    int32_t w = 0, hgt = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0, clrUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool core = hsize == 12;
    if (core) {
        w = h.U16();
        hgt = static_cast<int16_t>(h.U16());
        h.U16();
        bitCount = h.U16();
    } else {
        if (hsize < 16 || hsize > 124) throw EInvalidGraphic(kInvalidBitmap);
        size_t hdrStart = h.Pos() - 4;
        w = static_cast<int32_t>(h.U32());
        hgt = static_cast<int32_t>(h.U32());
        h.U16();
        bitCount = h.U16();
        if (hsize >= 20) compression = h.U32();
        if (hsize >= 24) h.U32();  // image size
        if (hsize >= 32) {
            h.U32();
            h.U32();
        }
        if (hsize >= 36) clrUsed = h.U32();
        if (hsize >= 40) h.U32();
        if (hsize >= 52 && compression == 3) {
            masks[0] = h.U32();
            masks[1] = h.U32();
            masks[2] = h.U32();
            if (hsize >= 56) masks[3] = h.U32();
        }
        h.Seek(hdrStart + hsize);
        if (compression == 3 && hsize == 40) {
            masks[0] = h.U32();
            masks[1] = h.U32();
            masks[2] = h.U32();
        }
    }
    // The most negative height has no positive counterpart: refused before it is negated.
    if (hgt == INT32_MIN) throw EInvalidGraphic(kInvalidBitmap);
    const bool bottomUp = hgt > 0;
    const int32_t height = bottomUp ? hgt : -hgt;
    if (w <= 0 || height <= 0 || w > kMaxDimension || height > kMaxDimension) throw EInvalidGraphic(kInvalidBitmap);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw EInvalidGraphic(kInvalidBitmap);
    if (compression > 3 || (compression == 1 && bitCount != 8) || (compression == 2 && bitCount != 4) ||
        (compression == 3 && bitCount != 16 && bitCount != 32))
        throw EInvalidGraphic(kInvalidBitmap);
    const uint64_t pixels = uint64_t(w) * uint64_t(height);
    if (pixels > kMaxPixels) throw EInvalidGraphic(kInvalidBitmap);

    // The palette.
    TPalette pal;
    if (bitCount <= 8) {
        uint32_t n = clrUsed ? clrUsed : (1u << bitCount);
        if (n > (1u << bitCount)) throw EInvalidGraphic(kInvalidBitmap);
        // Writers that leave the colour count at zero with a short table: the pixels' offset
        // tells how many entries are really there.
        const uint32_t entrySize = core ? 3 : 4;
        if (offBits > h.Pos() && (offBits - h.Pos()) / entrySize < n) n = static_cast<uint32_t>((offBits - h.Pos()) / entrySize);
        std::vector<TPaletteEntry> entries;
        for (uint32_t i = 0; i < n; ++i) {
            TPaletteEntry e;
            e.peBlue = h.U8();
            e.peGreen = h.U8();
            e.peRed = h.U8();
            if (!core) h.U8();
            entries.push_back(e);
        }
        pal = TPalette(std::move(entries));
    }
    // Pixel data: from offBits when it points past the headers, else right after them.
    int64_t dataStart = start + static_cast<int64_t>(h.Pos());
    if (offBits >= h.Pos()) dataStart = start + offBits;
    int64_t dataBytes = start + avail - dataStart;
    if (dataBytes <= 0) throw EInvalidGraphic(kInvalidBitmap);
    const int32_t srcStride = BytesPerScanline(w, bitCount);
    if (compression == 0 || compression == 3) {
        int64_t need = int64_t(srcStride) * (height - 1) + (int64_t(w) * bitCount + 7) / 8;
        if (dataBytes < need) throw EInvalidGraphic(kInvalidBitmap);
        dataBytes = std::min<int64_t>(dataBytes, int64_t(srcStride) * height);
    } else if (pixels > kSmallPixels && pixels / static_cast<uint64_t>(dataBytes) > 4096) {
        throw EInvalidGraphic(kInvalidBitmap);
    }
    std::string data(static_cast<size_t>(dataBytes), '\0');
    stream.SetPosition(dataStart);
    stream.ReadBuffer(data.data(), dataBytes);
    ByteReader in(reinterpret_cast<const uint8_t*>(data.data()), data.size());

    // Decode into a new bitmap, then take it over whole.
    TBitmap out;
    TPixelFormat fmt = bitCount == 1 ? TPixelFormat::pf1bit
                       : bitCount == 4 ? TPixelFormat::pf4bit
                       : bitCount == 8 ? TPixelFormat::pf8bit
                       : bitCount == 32 ? TPixelFormat::pf32bit
                                        : TPixelFormat::pf24bit;
    out.pixelFormat_ = fmt;
    out.palette_ = pal;
    out.width_ = w;
    out.height_ = height;
    if (IsIndexed(fmt)) {
        const int32_t stride = out.ScanLineBytes();
        out.d_->dib.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
        if (compression == 0) {
            for (int32_t l = 0; l < height; ++l) {
                int32_t y = bottomUp ? height - 1 - l : l;
                size_t n = std::min<size_t>(static_cast<size_t>(srcStride), in.Left());
                std::memcpy(&out.d_->dib[static_cast<size_t>(y) * static_cast<size_t>(stride)], in.Bytes(n), n);
            }
        } else {
            DecodeRle(in, out.d_->dib, stride, bitCount, w, height, bottomUp);
        }
        out.d_->dibValid = true;
        out.d_->imgValid = false;
    } else if (bitCount == 24) {
        // the file's rows are already in the 24-bit layout
        const int32_t stride = out.ScanLineBytes();
        out.d_->dib.resize(static_cast<size_t>(stride) * static_cast<size_t>(height));
        for (int32_t l = 0; l < height; ++l) {
            int32_t y = bottomUp ? height - 1 - l : l;
            size_t n = std::min<size_t>(static_cast<size_t>(srcStride), in.Left());
            uint8_t* dst = &out.d_->dib[static_cast<size_t>(y) * static_cast<size_t>(stride)];
            std::memcpy(dst, in.Bytes(n), n);
            if (n < static_cast<size_t>(stride)) std::memset(dst + n, 0, static_cast<size_t>(stride) - n);
        }
        out.d_->dibValid = true;
        out.d_->imgValid = false;
    } else {
        out.d_->img = QImage(w, height, QImage::Format_RGB32);
        if (out.d_->img.isNull()) throw EOutOfMemory("Out of memory");
        if (bitCount == 16 && compression == 0) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        }
        for (int32_t l = 0; l < height; ++l) {
            int32_t y = bottomUp ? height - 1 - l : l;
            const uint8_t* row = in.Bytes(std::min<size_t>(static_cast<size_t>(srcStride), in.Left()));
            auto* px = reinterpret_cast<uint32_t*>(out.d_->img.scanLine(y));
            for (int32_t x = 0; x < w; ++x) {
                if (bitCount == 32 && compression == 0) {
                    const uint8_t* p = row + 4 * x;
                    px[x] = kOpaque | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                } else {
                    uint32_t v = bitCount == 16 ? uint32_t(row[2 * x] | (row[2 * x + 1] << 8))
                                                : (uint32_t(row[4 * x]) | (uint32_t(row[4 * x + 1]) << 8) |
                                                   (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 3]) << 24));
                    px[x] = kOpaque | (uint32_t(MaskedChannel(v, masks[0])) << 16) | (uint32_t(MaskedChannel(v, masks[1])) << 8) |
                            MaskedChannel(v, masks[2]);
                }
            }
        }
        out.d_->imgValid = true;
        out.d_->dibValid = IsDirect32(fmt);
        if (!IsDirect32(fmt)) Data::SyncDib(out);
    }
    // Take the decoded pixels over.
    width_ = out.width_;
    height_ = out.height_;
    pixelFormat_ = out.pixelFormat_;
    palette_ = std::move(out.palette_);
    Data::ReleasePainter(*this);
    d_->img = std::move(out.d_->img);
    d_->dib = std::move(out.d_->dib);
    d_->imgValid = out.d_->imgValid;
    d_->dibValid = out.d_->dibValid;
    stream.SetPosition(start + avail);
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) const {
    if (Empty()) return;
    const int32_t bits = BitsPerPixel(pixelFormat_);
    const int32_t stride = ScanLineBytes();
    TPalette pal = IsIndexed(pixelFormat_) ? (palette_.Empty() ? DefaultPaletteFor(pixelFormat_) : palette_) : TPalette();
    const uint32_t colors = static_cast<uint32_t>(pal.Count());
    const uint32_t imageSize = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height_);
    const uint32_t offBits = 14 + 40 + 4 * colors;
    std::string out;
    out.reserve(offBits + imageSize);
    auto u16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out += "BM";
    u32(offBits + imageSize);
    u32(0);
    u32(offBits);
    u32(40);
    u32(static_cast<uint32_t>(width_));
    u32(static_cast<uint32_t>(height_));
    u16(1);
    u16(static_cast<uint32_t>(bits));
    u32(0);  // uncompressed
    u32(imageSize);
    u32(3780);  // 96 dots per inch
    u32(3780);
    u32(IsIndexed(pixelFormat_) && colors < (1u << bits) ? colors : 0);
    u32(0);
    for (const auto& e : pal.Entries()) {
        out += static_cast<char>(e.peBlue);
        out += static_cast<char>(e.peGreen);
        out += static_cast<char>(e.peRed);
        out += '\0';
    }
    for (int32_t y = height_ - 1; y >= 0; --y) {
        const uint8_t* row = ScanLine(y);
        if (bits == 32) {
            // the unused fourth byte is written as zero
            for (int32_t x = 0; x < width_; ++x) {
                out.append(reinterpret_cast<const char*>(row + 4 * x), 3);
                out += '\0';
            }
        } else {
            out.append(reinterpret_cast<const char*>(row), static_cast<size_t>(stride));
        }
    }
    stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

}  // namespace fw
