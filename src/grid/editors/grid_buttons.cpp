// Cell-button descriptors: glyph ownership (the shared pictures are referred to, any other
// picture is copied) and the sizes the grid lays buttons out by.
#include "grid/editors/grid_buttons.h"

namespace grid {

void TgdCustomButton::InitGlyph(const fw::TBitmap* sharedA, const fw::TBitmap* sharedB, const fw::TBitmap* glyph) {
    sharedA_ = sharedA;
    sharedB_ = sharedB;
    SetGlyph(glyph);
}

void TgdCustomButton::SetGlyph(const fw::TBitmap* glyph) {
    if (glyph == glyph_) return;
    if (!glyph || glyph == sharedA_ || glyph == sharedB_) {
        ownGlyph_.reset();
        glyph_ = glyph;
        return;
    }
    auto copy = std::make_unique<fw::TBitmap>();
    copy->Assign(*glyph);
    ownGlyph_ = std::move(copy);
    glyph_ = ownGlyph_.get();
}

TgdComboButton::TgdComboButton(std::function<int32_t()> edgeWidth, const fw::TBitmap* arrow, const fw::TBitmap* glyph,
                               int32_t height, int32_t width)
    : TgdCustomButton(std::move(edgeWidth), height, width) {
    InitGlyph(arrow, nullptr, glyph ? glyph : arrow);
}

TgdNormalButton::TgdNormalButton(std::function<int32_t()> edgeWidth, const fw::TBitmap* ellipsis,
                                 const fw::TBitmap* glyph, int32_t height, int32_t width)
    : TgdCustomButton(std::move(edgeWidth), height, width) {
    InitGlyph(ellipsis, nullptr, glyph ? glyph : ellipsis);
}

TgdDateTimeButton::TgdDateTimeButton(std::function<int32_t()> edgeWidth, const fw::TBitmap* arrow,
                                     const fw::TBitmap* ellipsis, bool useEllipsis, const fw::TBitmap* glyph,
                                     int32_t height, int32_t width)
    : TgdCustomButton(std::move(edgeWidth), height, width), ellipsisGlyph_(useEllipsis) {
    InitGlyph(arrow, ellipsis, glyph ? glyph : (useEllipsis ? ellipsis : arrow));
}

}  // namespace grid
