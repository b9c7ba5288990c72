#pragma once
// TIcon: an icon file (.ico) as a picture. The file is read through Qt's image readers (its
// first image); the icon draws its opaque pixels and leaves its transparent ones out, and it
// writes back the bytes it was read from.
#include <memory>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"

namespace fw {

class TIcon : public TGraphic {
public:
    TIcon() = default;
    TIcon(const TIcon& other);
    TIcon& operator=(const TIcon& other);
    std::string ClassName() const override { return "TIcon"; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }
    void Assign(const TPersistent& source) override;

    bool Empty() const override { return image_.Empty(); }
    int32_t Width() const override { return image_.Width(); }
    int32_t Height() const override { return image_.Height(); }
    // An icon has the size of its image: raises EInvalidGraphicOperation.
    void SetWidth(int32_t w) override;
    void SetHeight(int32_t h) override;
    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // Reads the rest of the stream as an icon file; raises EInvalidGraphic ("Invalid icon
    // image") when it is none, leaving the icon as it was.
    void LoadFromStream(TStream& stream) override;
    // The bytes the icon was read from (nothing for an empty icon).
    void SaveToStream(TStream& stream) const override;

    // The icon's colours (24 bits; transparent pixels hold the transparent colour) and its
    // mask: white where the icon is transparent, black where it shows.
    const TBitmap& Image() const { return image_; }
    TBitmap Mask() const;
    bool HasTransparency() const { return transparentPixels_ > 0; }

private:
    std::string bytes_;
    TBitmap image_;
    int64_t transparentPixels_ = 0;
};

}  // namespace fw
