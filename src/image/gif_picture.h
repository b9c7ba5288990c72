#pragma once
// The GIF picture: a header and a list of frames (the block model), the settings that decide
// how it is encoded and reduced, and the events through which it reports codec warnings and
// progress. Loading reads header, frames and trailer; saving writes them back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

class TGifPicture : public fw::TPersistent {
public:
    TGifPicture();
    ~TGifPicture() override;
    TGifPicture(const TGifPicture&) = delete;
    TGifPicture& operator=(const TGifPicture&) = delete;
    std::string ClassName() const override { return "TGifPicture"; }

    void LoadFromStream(fw::TStream& stream);
    void SaveToStream(fw::TStream& stream);
    void LoadFromFile(const std::string& fileName);
    // Written atomically: the old file stays whole when saving fails.
    void SaveToFile(const std::string& fileName);
    void Clear();

    bool GetEmpty() const { return frames_.Count() == 0; }
    int GetWidth() const { return header_.Descriptor().LogicalScreenWidth; }
    int GetHeight() const { return header_.Descriptor().LogicalScreenHeight; }
    // Every frame must fit; an unchanged value does nothing.
    void SetWidth(int value);
    void SetHeight(int value);
    // Appends a frame (taken over) and answers its index.
    int AddFrame(TGifSubImage* frame);

    TGifHeader& Header() { return header_; }
    TGifPictureList& Frames() { return frames_; }
    TGifGlobalColorMap& GlobalColorMap() { return header_.ColorMap(); }

    TGifFormatVersion RequiredVersion() const;
    // The largest (table bits - 1) of the global and every local map.
    int ColorResolutionBits() const;
    // The largest table bits of the global and every local map.
    int MaxBitsPerPixel() const;
    uint32_t BackgroundColorValue() { return header_.BackgroundColorValue(); }
    // Drops the cached palette (none is kept by the block model itself).
    void SetPalette(int) {}

    // Passes a warning to OnCodecWarning.
    virtual void ReportWarning(fw::TPersistent* sender, uint8_t severity,
                               const std::string& message);
    void Progress(TProgressStage stage, uint8_t percent, bool redraw, const std::string& msg);

    TGifCodeMethod CodeMethod = TGifCodeMethod::cmLZW;
    TColorReduction ReductionMethod = TColorReduction::rdWebCube;
    int32_t QuantizeBits = 8;
    TDitherMode DitherKernel = TDitherMode::dkNearest;
    TGifWarningEvent OnCodecWarning;
    TGifProgressEvent OnProgress;

private:
    TGifPictureList frames_;
    TGifHeader header_;
};

}  // namespace image
