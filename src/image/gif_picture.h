#pragma once
// The GIF picture: a header and a list of frames (the block model), the settings that decide
// how it is encoded and reduced, and the events through which it reports codec warnings and
// progress. Loading reads header, frames and trailer; saving writes them back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"
#include "image/gif_blocks.h"

namespace image {

enum class TGifCodeMethod : uint8_t { cmLZW = 0, cmRunLength = 1 };
enum class TColorReduction : uint8_t {
    rdNone = 0, rdSystem20, rdHalftone, rdSystemGray4, rdMonochrome, rdGrayScale, rdWebCube,
    rdQuantize, rdQuantizeSystem, rdGivenPalette
};
enum class TDitherMode : uint8_t {
    dkNearest = 0, dkFloydSteinberg, dkStucki, dkSierra, dkJarvisJudiceNinke, dkStevensonArce,
    dkBurkes
};
enum class TProgressStage : uint8_t { psStarting = 0, psRunning = 1, psEnding = 2 };

using TGifWarningEvent =
    std::function<void(fw::TPersistent* sender, uint8_t severity, const std::string& message)>;
using TGifProgressEvent = std::function<void(fw::TPersistent* sender, TProgressStage stage,
                                             uint8_t percentDone, bool redrawNow,
                                             const std::string& message)>;

// A GIF picture is one of the framework's graphics: pictures load .gif files as this class
// once RegisterGifPicture has run (it runs at start-up).
class TGifPicture : public fw::TGraphic {
public:
    TGifPicture();
    ~TGifPicture() override;
    TGifPicture(const TGifPicture&) = delete;
    TGifPicture& operator=(const TGifPicture&) = delete;
    std::string ClassName() const override { return "TGifPicture"; }

    // Header, frames and trailer. A failed load leaves the frames read so far and puts the
    // stream back where the load began.
    void LoadFromStream(fw::TStream& stream) override;
    // Raises "Unsupported GIF version" for a picture without frames.
    void SaveToStream(fw::TStream& stream) const override;
    std::unique_ptr<fw::TGraphic> Clone() const override;
    void Assign(const fw::TPersistent& source) override;
    void Clear();

    bool Empty() const override { return frames_.Count() == 0; }
    int32_t Width() const override { return header_.Descriptor().LogicalScreenWidth; }
    int32_t Height() const override { return header_.Descriptor().LogicalScreenHeight; }
    bool GetEmpty() const { return Empty(); }
    int GetWidth() const { return Width(); }
    int GetHeight() const { return Height(); }
    // Every frame must fit; an unchanged value does nothing.
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    // Appends a frame (taken over) and answers its index.
    int AddFrame(TGifSubImage* frame);

    // The first frame at the picture's logical size, drawn on a white bitmap through its
    // colour table; owned and cached by the picture (null when the picture is empty).
    fw::TBitmap* GetBitmap();
    void DropBitmap();
    // Draws the first frame scaled into rect.
    void Draw(fw::TCanvas& canvas, const fw::TRect& rect) const override;

    TGifHeader& Header() { return header_; }
    const TGifHeader& Header() const { return header_; }
    TGifPictureList& Frames() { return frames_; }
    const TGifPictureList& Frames() const { return frames_; }
    TGifGlobalColorMap& GlobalColorMap() { return header_.ColorMap(); }

    TGifFormatVersion RequiredVersion() const;
    // The largest (table bits - 1) of the global and every local map.
    int ColorResolutionBits() const;
    // The largest table bits of the global and every local map.
    int MaxBitsPerPixel() const;
    uint32_t BackgroundColorValue() { return header_.BackgroundColorValue(); }
    // Drops the cached rendering: the colours it was made with have changed.
    void SetPalette(int) { DropBitmap(); }

    // Passes a warning to OnCodecWarning.
    virtual void ReportWarning(fw::TPersistent* sender, uint8_t severity,
                               const std::string& message);
    void Progress(TProgressStage stage, uint8_t percent, bool redraw,
                  const std::string& msg) const;

    // What the load under way has allocated for frames so far.
    TGifPixelBudget& PixelBudget() { return budget_; }

    TGifCodeMethod CodeMethod = TGifCodeMethod::cmLZW;
    TColorReduction ReductionMethod = TColorReduction::rdWebCube;
    int32_t QuantizeBits = 8;
    TDitherMode DitherKernel = TDitherMode::dkNearest;
    TGifWarningEvent OnCodecWarning;
    TGifProgressEvent OnProgress;

private:
    TGifPictureList frames_;
    TGifHeader header_;
    std::unique_ptr<fw::TBitmap> bitmap_;
    TGifPixelBudget budget_;
};

// Registers the class for ".gif" files ("GIF Image") with the framework's pictures.
void RegisterGifPicture();

}  // namespace image
