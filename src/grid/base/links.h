#pragma once
// How a grid connects to the components that hold named edit masks and named picture lists:
// abstract component bases, link objects that register with them and hear when they change
// or go away, and the drawing of a picture into a cell with the grid's stretch, shrink,
// centre, aspect and transparency settings.
#include <cstdint>
#include <string>

#include "framework/core/component.h"
#include "framework/graphics/bitmap.h"

namespace grid {

class TgdMaskLink;
class TgdImageLink;

// A component holding named edit masks; a link registers itself with it.
class TgdMaskDefsComponent : public fw::TComponent {
public:
    using fw::TComponent::TComponent;
    virtual void RemoveLink(TgdMaskLink* link) = 0;
    virtual void AddLink(TgdMaskLink* link) = 0;
    // The mask object of that name, or none.
    virtual void* FindMask(const std::string& name) = 0;
};

class TgdImageListComponent : public fw::TComponent {
public:
    using fw::TComponent::TComponent;
    virtual void AddLink(TgdImageLink* link) = 0;
    virtual void RemoveLink(TgdImageLink* link) = 0;
    // The name of the image after (forward) or before the named one; empty when none.
    virtual std::string NextImageName(const std::string& /*name*/, bool /*forward*/) const { return {}; }
    // The prefix the list's own names carry before a full stop; empty when none.
    virtual std::string NamePrefix() const { return {}; }
};

class TgdMaskLink {
public:
    virtual ~TgdMaskLink() { SetMaskDefs(nullptr); }
    TgdMaskDefsComponent* MaskDefs() const { return maskDefs_; }
    // Unregisters from the current component and registers with the new one; the
    // components call SetRegistered to set or clear the field.
    void SetMaskDefs(TgdMaskDefsComponent* component);
    void SetRegistered(TgdMaskDefsComponent* component) { maskDefs_ = component; }
    void* FindMask(const std::string& name) const;
    virtual void MaskDefsChanged() {}
    virtual void MaskDefsRemoved() {}

private:
    TgdMaskDefsComponent* maskDefs_ = nullptr;
};

class TgdImageLink {
public:
    virtual ~TgdImageLink() { SetImageList(nullptr); }
    TgdImageListComponent* ImageList() const { return imageList_; }
    void SetImageList(TgdImageListComponent* component);
    void SetRegistered(TgdImageListComponent* component) { imageList_ = component; }
    virtual void ImageListChanged() {}
    virtual void ImageListRemoved() {}

private:
    TgdImageListComponent* imageList_ = nullptr;
};

// Where a picture of pw x ph lands in rect and which part of it is shown.
struct TgdPicturePlacement {
    fw::TRect Source;
    fw::TRect Target;
};
TgdPicturePlacement PlacePicture(const fw::TRect& rect, int32_t pw, int32_t ph, bool keepAspect, bool shrink,
                                 bool stretch, bool centre);
// Fills rect with the canvas brush and copies the picture into it (leaving out the
// transparent colour unless it is clNone).
void DrawPicture(fw::TCanvas& canvas, const fw::TRect& rect, const fw::TBitmap* bitmap, bool keepAspect, bool shrink,
                 bool stretch, bool centre, fw::TColor transparentColor);

}  // namespace grid
