#pragma once
// TGraphic: the base of every picture kind (bitmap, metafile, and the GIF picture of the
// image library). A graphic draws itself into a rectangle of a canvas and reads and writes
// its file format through streams.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/component.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/graphics/geometry.h"

namespace fw {

class TCanvas;

// A picture file or stream that cannot be read, or an operation the picture cannot do.
FW_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
FW_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)

class TGraphic : public TPersistent {
public:
    TGraphic() = default;
    ~TGraphic() override = default;
    std::string ClassName() const override { return "TGraphic"; }

    // A new graphic of the same class with the same contents.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    virtual bool Empty() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetWidth(int32_t w) = 0;
    virtual void SetHeight(int32_t h) = 0;

    // Draws the whole picture into rect of canvas, scaled to fit it.
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;

    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    // Reads the whole file; raises EFOpenError when it cannot be opened.
    virtual void LoadFromFile(const std::string& fileName);
    // Writes atomically: the old file stays whole when writing fails.
    virtual void SaveToFile(const std::string& fileName) const;

    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool t);
    bool Modified() const { return modified_; }
    void SetModified(bool m);

    std::function<void(TPersistent* Sender)> OnChange;

protected:
    // Marks the graphic modified and fires OnChange.
    virtual void Changed();

private:
    bool transparent_ = false;
    bool modified_ = false;
};

}  // namespace fw
