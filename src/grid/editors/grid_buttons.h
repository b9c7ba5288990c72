#pragma once
// The descriptors of cell buttons: one small object per button kind that gives the button its
// face size, glyph and colour. A button is no window; the grid paints it in the top-right
// corner of a cell and hit-tests the mouse against it, asking these objects how large it is.
// The shared glyphs (the drop-down arrow and the ellipsis) belong to the grid's pictures and
// are handed in; any other glyph is copied and owned by its button.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/colors.h"

namespace grid {

class TgdCustomButton {
public:
    // edgeWidth answers the grid's ButtonEdgeWidth at the time of asking.
    TgdCustomButton(std::function<int32_t()> edgeWidth, int32_t height, int32_t width)
        : edgeWidth_(std::move(edgeWidth)), height_(height), width_(width) {}
    virtual ~TgdCustomButton() = default;
    TgdCustomButton(const TgdCustomButton&) = delete;
    TgdCustomButton& operator=(const TgdCustomButton&) = delete;

    virtual const fw::TBitmap* Glyph() const { return glyph_; }
    virtual int32_t Height() const { return height_; }
    virtual int32_t Width() const { return width_; }
    // clNone: the face takes the button face colour.
    virtual fw::TColor Color() const { return color_; }
    virtual void SetGlyph(const fw::TBitmap* glyph);
    virtual void SetHeight(int32_t h) { height_ = h; }
    virtual void SetWidth(int32_t w) { width_ = w; }
    virtual void SetColor(fw::TColor c) { color_ = c; }
    // The face and its raised edges on both sides.
    virtual int32_t TotalWidth() const { return width_ + 2 * edgeWidth_(); }
    virtual int32_t TotalHeight() const { return height_ + 2 * edgeWidth_(); }
    // Whether the face shows the kind's own shared glyph (drawn by the grid) rather than a
    // picture of its own; a kind without shared glyphs always does.
    virtual bool UsesDefaultGlyph() const {
        return (!sharedA_ && !sharedB_) || (glyph_ && (glyph_ == sharedA_ || glyph_ == sharedB_));
    }

protected:
    // The kind's shared glyphs (referred to, never copied), then its glyph.
    void InitGlyph(const fw::TBitmap* sharedA, const fw::TBitmap* sharedB, const fw::TBitmap* glyph);

private:
    std::function<int32_t()> edgeWidth_;
    const fw::TBitmap* sharedA_ = nullptr;
    const fw::TBitmap* sharedB_ = nullptr;
    const fw::TBitmap* glyph_ = nullptr;
    std::unique_ptr<fw::TBitmap> ownGlyph_;
    int32_t height_, width_;
    fw::TColor color_ = fw::clNone;
};

// The drop-down button of combo cells: the shared arrow, or a picture of its own.
class TgdComboButton : public TgdCustomButton {
public:
    TgdComboButton(std::function<int32_t()> edgeWidth, const fw::TBitmap* arrow, const fw::TBitmap* glyph,
                   int32_t height, int32_t width);
};

// The push button of btNormal cells: the shared ellipsis, or a picture of its own.
class TgdNormalButton : public TgdCustomButton {
public:
    TgdNormalButton(std::function<int32_t()> edgeWidth, const fw::TBitmap* ellipsis, const fw::TBitmap* glyph,
                    int32_t height, int32_t width);
};

// Spin buttons draw their arrows; two halves with one pixel between them.
class TgdVertSpinButton : public TgdCustomButton {
public:
    using TgdCustomButton::TgdCustomButton;
    int32_t TotalHeight() const override { return 2 * Height() + 1; }
};

class TgdHorzSpinButton : public TgdCustomButton {
public:
    using TgdCustomButton::TgdCustomButton;
    int32_t TotalWidth() const override { return 2 * Width() + 1; }
};

// The button of date-time cells: the ellipsis (pop-up calendar) or the arrow (drop-down).
class TgdDateTimeButton : public TgdCustomButton {
public:
    TgdDateTimeButton(std::function<int32_t()> edgeWidth, const fw::TBitmap* arrow, const fw::TBitmap* ellipsis,
                      bool useEllipsis, const fw::TBitmap* glyph, int32_t height, int32_t width);
    // Whether it was made with the ellipsis as its default glyph.
    bool EllipsisGlyph() const { return ellipsisGlyph_; }

private:
    bool ellipsisGlyph_;
};

}  // namespace grid
