#pragma once
// Colour reduction: turning true-colour pixels into palette indexes. A target palette is
// chosen (fixed palettes or one built by the octree quantizer), every pixel is mapped to an
// index through a colour lookup, and an error-diffusion ditherer spreads the mapping error over
// the neighbouring pixels. Rows are walked alternately left to right and right to left.
#include <cstdint>
#include <memory>
#include <vector>

#include "image/gif_picture.h"
#include "image/log_palette.h"

namespace image {

// ---- palettes ------------------------------------------------------------------------------

// The 20 static colours of the system's default palette.
TPalette CreateSystemPalette20();
// 216 entries: r x 36 + g x 6 + b is (51r, 51g, 51b).
TPalette CreateWebPalette();
TPalette CreateGrayPalette256();
TPalette CreateGrayPalette4();
TPalette CreateMonochromePalette();
// The screen's halftone palette: the 20 system colours around the colour cube and a grey ramp
// (256 entries).
TPalette CreateScreenHalftonePalette();

// A source of 24-bit rows: each row holds blue, green, red per pixel.
class TRgbSource {
public:
    virtual ~TRgbSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual const uint8_t* Row(int y) = 0;
};

// A source over rows kept in memory (3 bytes per pixel, rows one after the other).
class TRgbBuffer : public TRgbSource {
public:
    TRgbBuffer(int width, int height) : w_(width), h_(height), px_(size_t(width) * height * 3) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    const uint8_t* Row(int y) override { return px_.data() + size_t(y) * w_ * 3; }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = px_.data() + (size_t(y) * w_ + x) * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// ---- colour lookups ------------------------------------------------------------------------

class TColorLookup {
public:
    explicit TColorLookup(int colors) : Colors(colors) {}
    virtual ~TColorLookup() = default;
    // The palette index for a colour; R, G, B receive that index's colour.
    virtual uint8_t Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                           uint8_t& b) = 0;
    int Colors;
};

// Nearest entry by the sum of absolute differences, cached per 15-bit colour class (the first
// colour asked of a class decides for the whole class).
class TFastColorLookup : public TColorLookup {
public:
    explicit TFastColorLookup(const TPalette& palette);
    uint8_t Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                   uint8_t& b) override;

private:
    TPaletteEntry entries_[256];
    std::vector<int16_t> inverse_;
};

class TNetscapeColorLookup : public TColorLookup {
public:
    TNetscapeColorLookup() : TColorLookup(216) {}
    uint8_t Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                   uint8_t& b) override;
};

class TGrayScaleLookup : public TColorLookup {
public:
    TGrayScaleLookup() : TColorLookup(256) {}
    uint8_t Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                   uint8_t& b) override;
};

class TMonochromeLookup : public TColorLookup {
public:
    TMonochromeLookup() : TColorLookup(2) {}
    uint8_t Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                   uint8_t& b) override;
};

// ---- ditherers -----------------------------------------------------------------------------

// Without error diffusion: the nearest colour. Keeps the serpentine walk.
class TDitherEngine {
public:
    TDitherEngine(int width, TColorLookup* lookup) : Width(width), lookup_(lookup) {}
    virtual ~TDitherEngine() = default;
    virtual uint8_t Dither(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                           uint8_t& b);
    virtual void NextLine();
    void NextColumn() { Column += Direction; }
    // Passes over a pixel that is not dithered (a transparent one): no error comes from it.
    virtual void Skip() { NextColumn(); }

    int Direction = 1;
    int Column = 0;
    int Width;

protected:
    TColorLookup* lookup_;
};

class TFloydSteinbergDitherer : public TDitherEngine {
public:
    TFloydSteinbergDitherer(int width, TColorLookup* lookup);
    uint8_t Dither(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                   uint8_t& b) override;
    void NextLine() override;
    void Skip() override;

private:
    std::vector<int32_t> rows_[3];
    int32_t current_[3] = {}, below_[3] = {}, belowPrev_[3] = {};
    int p_ = 0;
};

// Ditherers that keep several lines of errors and spread each error by a weight table.
class TRowBufferDitherer : public TDitherEngine {
public:
    struct Weight {
        int Row, Offset, Value;
    };
    TRowBufferDitherer(int width, TColorLookup* lookup, int rows, int guard, int divisor,
                       std::vector<Weight> kernel);
    uint8_t Dither(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                   uint8_t& b) override;
    void NextLine() override;

private:
    int StartEntry() const { return Direction > 0 ? guard_ : Width + guard_ - 1; }
    int rows_, guard_, divisor_;
    std::vector<Weight> kernel_;
    // errors_[channel][row] holds Width + 2 guard entries.
    std::vector<std::vector<int32_t>> errors_[3];
    int p_ = 0;
};

class TStuckiDitherer : public TRowBufferDitherer {
public:
    TStuckiDitherer(int width, TColorLookup* lookup);
};
class TSierraDitherer : public TRowBufferDitherer {
public:
    TSierraDitherer(int width, TColorLookup* lookup);
};
class TJaJuNiDitherer : public TRowBufferDitherer {
public:
    TJaJuNiDitherer(int width, TColorLookup* lookup);
};
class TBurkesDitherer : public TRowBufferDitherer {
public:
    TBurkesDitherer(int width, TColorLookup* lookup);
};
class TSteveArcheDitherer : public TRowBufferDitherer {
public:
    TSteveArcheDitherer(int width, TColorLookup* lookup);
};

// ---- octree quantizer ----------------------------------------------------------------------

struct TOctreeNode {
    bool IsLeaf = false;
    int64_t PixelCount = 0;
    int64_t RedSum = 0, GreenSum = 0, BlueSum = 0;
    TOctreeNode* NextReducible = nullptr;
    TOctreeNode* Children[8] = {};
};

class TColorQuantizer {
public:
    TColorQuantizer(int maxColors, int colorBits);
    ~TColorQuantizer();
    TColorQuantizer(const TColorQuantizer&) = delete;
    TColorQuantizer& operator=(const TColorQuantizer&) = delete;
    void AddColor(uint8_t r, uint8_t g, uint8_t b);
    void ScanBitmap(TRgbSource& reader);
    // The leaf colours, depth first, children in index order (flags 0).
    void ListLeafColors(std::vector<TPaletteEntry>& entries) const;
    int LeafCount() const { return leafCount_; }

private:
    TOctreeNode* CreateNode(int level);
    void FoldDeepestNode();
    static void FreeTree(TOctreeNode* node);
    static void ListNode(const TOctreeNode* node, std::vector<TPaletteEntry>& entries);

    TOctreeNode* root_ = nullptr;
    int leafCount_ = 0;
    TOctreeNode* reducible_[9] = {};
    int maxColors_;
    int colorBits_;
};

// An optimised palette of `colors` entries for the source; with system colours, 256 entries
// with the 20 system colours at 0..9 and 246..255 around 236 quantized colours.
TPalette CreateOptimizedPalette(TRgbSource& reader, int colors, int colorBits,
                                bool withSystemColors);

// ---- the reduction -------------------------------------------------------------------------

std::unique_ptr<TColorLookup> CreateLookup(TColorReduction method, const TPalette& palette);
std::unique_ptr<TDitherEngine> CreateDitherer(TDitherMode kernel, int width,
                                              TColorLookup* lookup);

// Reduces the rows of source to palette indexes (one byte per pixel, rows top to bottom).
// False when the method or kernel is unknown or the palette has no colours; rdNone is not a
// reduction and answers false as well.
bool ReduceColors(TRgbSource& source, TColorReduction method, TDitherMode kernel,
                  const TPalette& givenPalette, int quantizeBits, TPalette& palette,
                  std::vector<uint8_t>& indexes);

}  // namespace image
