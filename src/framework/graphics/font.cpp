// TFont: name, height and style of the text a canvas draws.
#include "framework/graphics/font.h"

#include <cstdlib>

namespace fw {

namespace {

// MulDiv rounding half away from zero, as the device does for font sizes.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int32_t>(((p < 0) != (c < 0)) ? -q : q);
}

}  // namespace

TFont::TFont() = default;
TFont::~TFont() = default;

TFont::TFont(const TFont& other)
    : TPersistent(),
      name_(other.name_),
      height_(other.height_),
      pixelsPerInch_(other.pixelsPerInch_),
      style_(other.style_),
      color_(other.color_),
      charset_(other.charset_),
      pitch_(other.pitch_),
      orientation_(other.orientation_) {}

TFont& TFont::operator=(const TFont& other) {
    if (this != &other) Assign(other);
    return *this;
}

void TFont::Assign(const TPersistent& source) {
    if (auto* f = dynamic_cast<const TFont*>(&source)) {
        if (f == this) return;
        name_ = f->name_;
        // The font keeps its own resolution; between resolutions the point size carries over
        // (a screen font given to a printer canvas prints at the same size).
        height_ = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_ : -MulDivRound(f->Size(), pixelsPerInch_, 72);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TFont::Changed() {
    ++revision_;
    if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& name) {
    if (name.empty() || name == name_) return;
    name_ = name;
    Changed();
}

int32_t TFont::Size() const { return -MulDivRound(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int32_t points) { SetHeight(-MulDivRound(points, pixelsPerInch_, 72)); }

void TFont::SetHeight(int32_t pixels) {
    if (pixels == height_) return;
    height_ = pixels;
    Changed();
}

void TFont::SetPixelsPerInch(int32_t ppi) {
    if (ppi <= 0 || ppi == pixelsPerInch_) return;
    pixelsPerInch_ = ppi;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

void TFont::SetOrientation(int32_t tenths) {
    if (tenths == orientation_) return;
    orientation_ = tenths;
    Changed();
}

bool TFont::SameFace(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && charset_ == o.charset_ &&
           pitch_ == o.pitch_ && orientation_ == o.orientation_;
}

}  // namespace fw
