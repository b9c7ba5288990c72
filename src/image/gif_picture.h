#pragma once
// The GIF picture: a header and a list of frames (the block model), the settings that decide
// how it is encoded and reduced, and the events through which it reports codec warnings and
// progress. Loading reads header, frames and trailer; saving writes them back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// How a picture is drawn; in the set's integer form (16 bits) bit n stands for the n-th
// option.
enum class TGifPaintOption : uint8_t {
    poThreaded,  // play in a timed painter, not in Draw
    poTransparent,
    poAnimate,
    poRepeat,
    poRepeatForever,
    poCheckCanvas,
    poPaintDirect,
    poClearOnRepeat,
    poTile,
    poWebPalette,
    poWebPaletteOnPaletteDisplay,
};
using enum TGifPaintOption;
using TGifPaintOptions = fw::TSet<TGifPaintOption, 16>;
inline constexpr TGifPaintOptions kDefaultPaintOptions{poThreaded, poTransparent, poAnimate, poRepeat, poWebPalette,
                                                       poWebPaletteOnPaletteDisplay};  // 0x060F

// Passes of OptimizeFrames; in the set's integer form (8 bits) bit n stands for the n-th option.
enum class TGifOptimizeOption : uint8_t {
    ooTrim,           // crop transparent borders
    ooMaskUnchanged,  // unchanged pixels transparent
    ooCleanup,        // drop blocks without effect
    ooColorTables,    // sort tables, drop unused colours
    ooReduceColors,   // only its argument is checked
};
using enum TGifOptimizeOption;
using TGifOptimizeOptions = fw::TSet<TGifOptimizeOption, 8>;

// True when the screen shows colours through a palette (8 bits or fewer). Our screens are
// true-colour, so it starts false; tests set it to see the web-cube rendering.
extern bool PaletteDisplay;

class TGifPainter;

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
    // A new frame made from a graphic (bitmap, metafile, picture); answers its index. Raises
    // "Object type not supported for operation" for anything else.
    int AddFrame(const fw::TPersistent& source);

    // The first frame at the picture's logical size; owned and cached by the picture (null
    // when the picture is empty). A running animation composes its frames into it.
    fw::TBitmap* GetBitmap();
    // The cached bitmap, or a new one of the logical size with nothing drawn.
    fw::TBitmap* EmptyBitmap();
    void DropBitmap();
    // Draws the first frame, or plays the animation (see gif_painter.cpp).
    void Draw(fw::TCanvas& canvas, const fw::TRect& rect) const override;
    // The picture's palette: the cached one, the web cube, the global colours or the first
    // frame's. Raises "No global or local color table defined" when asked again from within.
    TPalette GetPalette();
    // Another palette drops a cached bitmap of different colours (an empty one: the colours
    // changed).
    void SetPalette(const TPalette& palette);
    bool UsesWebPalette() const;
    bool PaletteModified = false;

    // The clipboard: the GIF stream under "GIF Image" goes straight onto the clipboard and the
    // first-frame bitmap comes back in the parameters for the caller to place (as BMP bytes).
    // Nothing for an empty picture.
    void SaveToClipboardFormat(uint32_t& format, std::string& data, TPalette& palette) const;
    // "GIF Image" bytes or a bitmap (CF_BITMAP); without data the clipboard's own is taken.
    // Raises "Unsupported clipboard format" for anything else.
    void LoadFromClipboardFormat(uint32_t format, const std::string* data, const TPalette& palette);
    // Places both formats on the clipboard at once; pastes the best one there is.
    void CopyToClipboard() const;
    void PasteFromClipboard();

    // Makes an animation smaller without changing how it is composed on screen (the passes of
    // TGifOptimizeOptions). Stops the painters first.
    void OptimizeFrames(TGifOptimizeOptions options, TColorReduction method = TColorReduction::rdNone,
                        TDitherMode kernel = TDitherMode::dkNearest, int quantizeBits = 8);

    // ---- animation (gif_painter.cpp) ----
    // A painter for the canvas and rectangle; a timed painter is answered (not yet started),
    // one without poThreaded plays at once and null is answered. reference is set to the
    // painter while it lives.
    TGifPainter* StartPainter(TGifPainter** reference, fw::TCanvas& canvas, TGifPaintOptions options,
                              const fw::TRect& rect);
    void StopCurrentPainter();
    void StopPainters();
    TGifPainter* CurrentPainter() const { return currentPainter_; }
    // What an animation is composed on: BackdropColor, else the header's background colour,
    // else (no global colours) the window colour.
    fw::TColor AnimationBackground();
    int PainterCount() const { return static_cast<int>(painters_.size()); }
    TGifPainter* Painter(int i) const { return painters_.at(size_t(i)).get(); }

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

    // Passes a warning to OnCodecWarning.
    virtual void ReportWarning(fw::TPersistent* sender, uint8_t severity,
                               const std::string& message);
    // Through OnProgress; the sender is the picture unless another is given (a frame).
    void Progress(TProgressStage stage, uint8_t percent, bool redraw, const std::string& msg,
                  fw::TPersistent* sender = nullptr) const;

    // What the load under way has allocated for frames so far.
    TGifPixelBudget& PixelBudget() { return budget_; }

    TGifPaintOptions PaintOptions = kDefaultPaintOptions;
    // Speed in percent of the stored delays; 0 and below wait without end (timed painters).
    int32_t PlaybackSpeed = 100;
    // The animation's background; clNone (0x1FFFFFFF): the header's background colour.
    int32_t BackdropColor = 0x1FFFFFFF;
    int PainterPriority = 3;
    std::function<void(TGifPainter* Sender)> OnAnimationStart, OnFramePaint, OnFramePainted,
        OnAnimationLoop, OnAnimationEnd;
    TGifCodeMethod CodeMethod = TGifCodeMethod::cmLZW;
    TColorReduction ReductionMethod = TColorReduction::rdWebCube;
    int32_t QuantizeBits = 8;
    TDitherMode DitherKernel = TDitherMode::dkNearest;
    TGifWarningEvent OnCodecWarning;
    TGifProgressEvent OnProgress;

    // Called by the painters (they live in the picture's list).
    void PainterEnded(TGifPainter* painter);
    void Changed() override { fw::TGraphic::Changed(); }

protected:
    bool AssignTo(fw::TPersistent& dest) const override;

private:
    fw::TBitmap* NewCachedBitmap();
    TGifPictureList frames_;
    TGifHeader header_;
    std::unique_ptr<fw::TBitmap> bitmap_;
    TGifPixelBudget budget_;
    TPalette palette_;
    bool drawing_ = false;
    bool inPalette_ = false;
    std::vector<std::unique_ptr<TGifPainter>> painters_;
    // Painters that have ended, freed at the next safe point (they may still be running).
    std::vector<std::unique_ptr<TGifPainter>> ended_;
    TGifPainter* currentPainter_ = nullptr;
};

// The number of the clipboard format "GIF Image".
uint32_t CF_GIF();

// Registers the class for ".gif" files ("GIF Image") with the framework's pictures.
void RegisterGifPicture();

}  // namespace image
