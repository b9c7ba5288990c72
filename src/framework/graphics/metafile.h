#pragma once
// TMetafile records drawing done on a TMetafileCanvas and plays it back into any rectangle of
// any canvas, scaled from its Width x Height.
//
// It also holds metafile files (enhanced ".emf" and Windows ".wmf", with or without the
// placeable header) as they came: saving writes the same bytes back, and drawing plays their
// common records (lines, shapes, text, bitmaps, pens, brushes, fonts, mapping modes); records
// it does not know are left out. A recording made on a TMetafileCanvas is saved as an
// enhanced metafile, or as a Windows metafile with the placeable header when Enhanced is
// false; focus rectangles are left out, pattern brushes are written in the brush's colour and
// transparent bitmap draws are written opaque.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/graphic.h"

namespace fw {

class TMetafile : public TGraphic {
public:
    TMetafile();
    TMetafile(const TMetafile& other);
    TMetafile& operator=(const TMetafile& other);
    ~TMetafile() override;
    std::string ClassName() const override { return "TMetafile"; }
    void Assign(const TPersistent& source) override;
    std::unique_ptr<TGraphic> Clone() const override;

    bool Empty() const override { return records_.empty() && fileBytes_.empty(); }
    // Size in pixels of the reference device (96 per inch).
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void SetWidth(int32_t w) override;
    void SetHeight(int32_t h) override;
    // Size in 0.01 mm.
    int32_t MMWidth() const;
    int32_t MMHeight() const;
    void SetMMWidth(int32_t v);
    void SetMMHeight(int32_t v);
    bool Enhanced() const { return enhanced_; }
    void SetEnhanced(bool e) { enhanced_ = e; }
    // Units per inch of the size (96 unless set).
    int32_t Inch() const { return inch_; }
    void SetInch(int32_t v) { inch_ = v; }
    void Clear();
    int RecordCount() const { return static_cast<int>(records_.size()); }
    // The recorded operations (empty for a metafile read from a file).
    const std::vector<std::shared_ptr<const TCanvas::Recording>>& Records() const { return records_; }
    // The file bytes of a metafile read from a file (empty for a recording).
    const std::string& FileBytes() const { return fileBytes_; }

    // Plays the recording into rect: coordinates, pen widths and font heights scaled by
    // rect's size over Width x Height (1:1 when the size is 0). The target's pen, brush,
    // font, clip and pen position are restored afterwards.
    void Draw(TCanvas& canvas, const TRect& rect) const override;

    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;

private:
    friend class TMetafileCanvas;
    std::vector<std::shared_ptr<const TCanvas::Recording>> records_;
    std::string fileBytes_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t inch_ = 96;
    bool enhanced_ = true;
};

// Records into metafile; the recording replaces the metafile's contents when the canvas is
// destroyed. Text measures as on the screen. When the metafile has no size then, it takes the
// bounding box of what was drawn (from 0,0).
class TMetafileCanvas : public TCanvas {
public:
    explicit TMetafileCanvas(TMetafile& metafile);
    ~TMetafileCanvas() override;
    std::string ClassName() const override { return "TMetafileCanvas"; }
    bool CanDraw() const override { return true; }
    int32_t DeviceWidth() const override { return metafile_.Width(); }
    int32_t DeviceHeight() const override { return metafile_.Height(); }

private:
    TMetafile& metafile_;
    std::vector<std::shared_ptr<const Recording>> pending_;
};

}  // namespace fw
