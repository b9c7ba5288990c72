#pragma once
// Pens, brushes, regions and TCanvas, the drawing surface with the rules of the classic
// Windows graphics device interface:
//  - integer pixels; a rectangle (Left, Top, Right, Bottom) covers Left..Right-1 and
//    Top..Bottom-1 (FillRect, Rectangle, Ellipse, FrameRect, clipping);
//  - MoveTo/LineTo and Polyline leave out the last point of each line;
//  - TextOut places text by its top-left corner unless TextAlign says otherwise (baseline,
//    bottom, centre, right, updating the pen position); text is measured with whole-pixel
//    advances per character and drawn at exactly those advances; a break inside a line of
//    text (a CR LF pair, a lone CR or LF, a VT, an FF, a TAB) shows and measures as one blank,
//    never as a glyph of its own (a value pasted with one reads as two words in a cell);
//  - the pen mode (pmXor, pmNot, pmNotXor...) is a raster operation on the pixels, so an XOR
//    or NOT drawing repeated restores them; text ignores the pen mode;
//  - CopyRect combines source, destination and the brush pattern by CopyMode (any of the
//    256 ternary raster operations: cmSrcCopy, cmSrcInvert, cmMergeCopy, 0x00A000C9...);
//  - a solid brush (bsSolid) fills the cell behind text and the gaps of
//    dashed pens, as the device's opaque background mode does;
//  - pictures are stretched by the nearest pixel (no smoothing), so they come out the same
//    everywhere.
//
// The same canvas draws into a bitmap (a control's back buffer is a TBitmap), a printer page,
// a metafile being recorded, or nothing at all (a canvas made with the default constructor
// only measures text). A printer page has no pixels to combine with: there the pen modes
// draw as pmCopy, pictures are put as cmSrcCopy puts them, and PatBlt paints only the
// pattern, black and white operations.
// Text goes in as Windows-1252 bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "framework/graphics/geometry.h"

class QImage;
class QPainter;

namespace fw {

class TBitmap;
class TGraphic;
class TCanvas;

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum class TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum class TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

enum class TFillStyle : uint8_t { fsSurface, fsBorder };

// Copy modes: the raster-operation codes (the middle byte, bits 16..23, selects the operation).
using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
// The same codes under their device names.
constexpr TCopyMode SRCCOPY = cmSrcCopy, SRCPAINT = cmSrcPaint, SRCAND = cmSrcAnd,
                    SRCINVERT = cmSrcInvert, SRCERASE = cmSrcErase, NOTSRCCOPY = cmNotSrcCopy,
                    NOTSRCERASE = cmNotSrcErase, MERGECOPY = cmMergeCopy, MERGEPAINT = cmMergePaint,
                    PATCOPY = cmPatCopy, PATPAINT = cmPatPaint, PATINVERT = cmPatInvert,
                    DSTINVERT = cmDstInvert, BLACKNESS = cmBlackness, WHITENESS = cmWhiteness;

// Map modes.
enum : int32_t {
    MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
    MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8
};

// Text alignment flags (TextAlign).
enum : uint32_t {
    TA_NOUPDATECP = 0, TA_UPDATECP = 1,
    TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};
// ExtTextOut options.
enum : uint32_t { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
// DrawText formats.
enum : uint32_t {
    DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000, DT_PATH_ELLIPSIS = 0x4000,
};
// DrawEdge edges and border flags.
enum : uint32_t {
    BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8,
    BDR_OUTER = 3, BDR_INNER = 12, BDR_RAISED = 5, BDR_SUNKEN = 10,
    EDGE_RAISED = 5, EDGE_SUNKEN = 10, EDGE_ETCHED = 6, EDGE_BUMP = 9,
    BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8,
    BF_TOPLEFT = 3, BF_BOTTOMRIGHT = 12, BF_RECT = 15,
    BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000,
};

struct TTextMetric {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 400;
    int32_t tmOverhang = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmFirstChar = 32;
    uint8_t tmLastChar = 255;
    uint8_t tmDefaultChar = 31;
    uint8_t tmBreakChar = 32;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

// The parts of a character's advance: A before the ink, B the ink, C after it (negative when
// the ink reaches past the advance, as italics do).
struct TABC {
    int32_t abcA = 0;
    int32_t abcB = 0;
    int32_t abcC = 0;
};

class TPen : public TPersistent {
public:
    TPen() = default;
    TPen(const TPen& other);
    TPen& operator=(const TPen& other);
    std::string ClassName() const override { return "TPen"; }
    void Assign(const TPersistent& source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t w);  // values below 1 count as 1
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m);

    std::function<void(TPersistent* Sender)> OnChange;

private:
    void Changed();
    TColor color_ = clBlack;
    int32_t width_ = 1;
    TPenStyle style_ = TPenStyle::psSolid;
    TPenMode mode_ = TPenMode::pmCopy;
};

class TBrush : public TPersistent {
public:
    TBrush() = default;
    TBrush(const TBrush& other);
    TBrush& operator=(const TBrush& other);
    std::string ClassName() const override { return "TBrush"; }
    void Assign(const TPersistent& source) override;

    TColor Color() const { return color_; }
    // Setting a colour while the style is bsClear makes the brush solid.
    void SetColor(TColor c);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s);
    // A pattern bitmap (not owned; tiled from the device origin, 8x8 is the classic size);
    // when set it replaces colour and style for filling.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* b);

    std::function<void(TPersistent* Sender)> OnChange;

private:
    void Changed();
    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
    TBitmap* bitmap_ = nullptr;
};

// A set of pixels made of rectangles, for clipping.
class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r);
    static TRegion Ellipse(const TRect& bounds);
    static TRegion RoundRect(const TRect& bounds, int32_t ellipseWidth, int32_t ellipseHeight);
    // alternate (even-odd) filling unless winding is true
    static TRegion Polygon(const std::vector<TPoint>& points, bool winding = false);

    bool IsEmpty() const { return rects_.empty(); }
    TRect Bounds() const;
    bool Contains(int32_t x, int32_t y) const;
    bool Intersects(const TRect& r) const;
    const std::vector<TRect>& Rects() const { return rects_; }
    void Offset(int32_t dx, int32_t dy);

    TRegion United(const TRegion& other) const;
    TRegion Intersected(const TRegion& other) const;
    TRegion Subtracted(const TRegion& other) const;
    TRegion Xored(const TRegion& other) const;
    friend bool operator==(const TRegion&, const TRegion&) = default;

private:
    std::vector<TRect> rects_;  // disjoint, in bands from top to bottom
    friend struct RegionAccess;
};

class TCanvas : public TPersistent {
public:
    // A canvas that draws nowhere and measures text at 96 pixels per inch.
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    std::string ClassName() const override { return "TCanvas"; }

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }
    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& p) { pen_.Assign(p); }
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& b) { brush_.Assign(b); }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(const TPoint& p) { penPos_ = p; }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode m) { copyMode_ = m; }
    uint32_t TextAlign() const { return textAlign_; }
    void SetTextAlign(uint32_t flags) { textAlign_ = flags; }
    // Extra pixels added after every character (the device's character spacing).
    int32_t TextCharacterExtra() const { return charExtra_; }
    void SetTextCharacterExtra(int32_t extra) { charExtra_ = extra; }

    // The surface: its size in pixels (0 x 0 when the canvas only measures) and resolution.
    virtual int32_t DeviceWidth() const { return 0; }
    virtual int32_t DeviceHeight() const { return 0; }
    virtual int32_t PixelsPerInch() const { return 96; }
    // False for a canvas that only measures.
    virtual bool CanDraw() const { return false; }

    // Clipping. ClipRect is the bounding box of the clip region, or the whole surface.
    TRect ClipRect() const;
    bool HasClipRegion() const { return hasClip_; }
    const TRegion& ClipRegion() const { return clip_; }
    // Replaces the clip region (nullptr removes clipping).
    void SelectClipRegion(const TRegion* region);
    void SetClipRect(const TRect& r);
    void IntersectClipRect(const TRect& r);
    void ExcludeClipRect(const TRect& r);
    // Moves every later drawing by (dx, dy) on the surface (the viewport origin).
    void SetOrigin(int32_t dx, int32_t dy);
    TPoint Origin() const { return origin_; }

    // Mapping of the coordinates drawing operations take (logical units) to surface pixels,
    // as the device's map modes do:
    //   pixel = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg.
    // MM_TEXT (the default) ignores the extents; MM_ISOTROPIC shrinks one viewport extent so
    // that both axes scale alike; MM_ANISOTROPIC takes them as they are. The fixed-unit modes
    // ignore the extents too and take a unit of 0.1 mm (MM_LOMETRIC), 0.01 mm (MM_HIMETRIC),
    // 0.01 inch (MM_LOENGLISH), 0.001 inch (MM_HIENGLISH) or 1/1440 inch (MM_TWIPS) at the
    // device's PixelsPerInch, with y growing upwards. Under a scaling map
    // mode font heights, wide pens, rounded corners and character advances are in logical
    // units too, and measuring (TextWidth, TextMetrics...) answers in logical units. Clip
    // regions (SelectClipRegion, ClipRegion) are in surface pixels; ClipRect is logical.
    int32_t MapMode() const { return mapMode_; }
    void SetMapMode(int32_t mode);
    TPoint WindowOrg() const { return windowOrg_; }
    void SetWindowOrg(int32_t x, int32_t y) { windowOrg_ = {x, y}; }
    TSize WindowExt() const { return windowExt_; }
    void SetWindowExt(int32_t cx, int32_t cy);
    TPoint ViewportOrg() const { return origin_; }
    void SetViewportOrg(int32_t x, int32_t y) { origin_ = {x, y}; }
    TSize ViewportExt() const { return viewportExt_; }
    void SetViewportExt(int32_t cx, int32_t cy);
    TPoint LogicalToDevice(const TPoint& p) const;
    TPoint DeviceToLogical(const TPoint& p) const;
    // Both corners mapped; the result is not normalized (a flipping map swaps them).
    TRect LogicalToDevice(const TRect& r) const;
    TRect DeviceToLogical(const TRect& r) const;

    // Lines.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Polyline(const std::vector<TPoint>& points);
    void Polyline(const TPoint* points, int count);

    // Shapes: outlined with the pen, filled with the brush.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    // Parts of the ellipse in (x1, y1, x2, y2), counter-clockwise from where the line from its
    // centre through (x3, y3) meets it to where the line through (x4, y4) does: the curve
    // alone (Arc), closed by a straight line and filled (Chord), or closed through the centre
    // and filled (Pie). Equal start and end give the whole ellipse.
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Polygon(const std::vector<TPoint>& points);
    void Polygon(const TPoint* points, int count);

    // Fills with the brush, no outline.
    void FillRect(const TRect& r);
    // One-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    // Inverts the pixels of r.
    void InvertRect(const TRect& r);
    // The dotted focus frame, drawn with XOR: drawing it twice removes it.
    void DrawFocusRect(const TRect& r);
    // Fills the area around (x, y): fsSurface fills every pixel of colour; fsBorder fills up to
    // pixels of colour.
    void FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style);
    // 3-D edges in the classic system colours; with BF_ADJUST, r becomes the area inside.
    bool DrawEdge(TRect& r, uint32_t edge, uint32_t flags);
    // Combines the brush pattern with the destination (PATCOPY, PATINVERT, DSTINVERT,
    // BLACKNESS, WHITENESS...; a source-using code treats the source as the destination).
    void PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, TCopyMode rop);

    // Pixels; reading outside the surface gives clNone (CLR_INVALID).
    TColor Pixels(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TColor color);

    // Text.
    void TextOut(int32_t x, int32_t y, const std::string& text);
    // Text clipped to r (and the cell filled first when the brush is not bsClear).
    void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text);
    // Text with options (ETO_OPAQUE fills rect, ETO_CLIPPED clips to it) and, when dx is given,
    // one advance per character instead of the font's.
    void ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* rect, const std::string& text,
                    const int32_t* dx = nullptr);
    // Formatted text in r (DT_* flags); returns the height of the text. With DT_CALCRECT it
    // draws nothing and sets r's right and bottom to what the text needs.
    int32_t DrawText(const std::string& text, TRect& r, uint32_t format);
    int32_t TextWidth(const std::string& text) const;
    int32_t TextHeight(const std::string& text) const;
    TSize TextExtent(const std::string& text) const;
    // The advance of every byte of text in whole pixels (their sum is TextWidth: a break is a
    // blank's advance, the LF of a CR LF pair none).
    std::vector<int32_t> CharAdvances(const std::string& text) const;
    // The advance of one character's glyph (a table of them is a layout's own measure).
    int32_t CharWidth(uint8_t ch) const;
    // How many bytes of text fit in maxWidth pixels (the widths up to each fit in fitWidths).
    int32_t TextFit(const std::string& text, int32_t maxWidth, std::vector<int32_t>* fitWidths = nullptr) const;
    TTextMetric TextMetrics() const;
    // The ABC widths of the characters first..last into abc (last - first + 1 entries).
    bool GetCharABCWidths(uint8_t first, uint8_t last, TABC* abc) const;
    // The extent of text; fit gets how many characters fit in maxExtent (all when it is
    // negative) and dx the extent up to and including each character.
    TSize GetTextExtentExPoint(const std::string& text, int32_t maxExtent, int32_t* fit,
                               std::vector<int32_t>* dx = nullptr) const;

    // Pictures.
    void Draw(int32_t x, int32_t y, const TGraphic& graphic);
    void StretchDraw(const TRect& r, const TGraphic& graphic);
    // Copies source's srcRect into dest (stretched when the sizes differ), combining by CopyMode.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& srcRect);
    // Copies a bitmap's srcRect into dest, pixels of transparentColor replaced by the brush.
    void BrushCopy(const TRect& dest, const TBitmap& source, const TRect& srcRect, TColor transparentColor);

    // Kept for callers that serialize drawing between threads; drawing here is single-threaded.
    void Lock() { ++lockCount_; }
    void Unlock() { if (lockCount_ > 0) --lockCount_; }
    bool TryLock() { ++lockCount_; return true; }
    int LockCount() const { return lockCount_; }

    // Around every drawing operation.
    std::function<void(TPersistent* Sender)> OnChanging;
    std::function<void(TPersistent* Sender)> OnChange;

    // For the recorder of metafiles: raised by drawing operations with their replay.
    struct Recording;

protected:
    // The raster surface to draw on (prepared for drawing), or nullptr.
    virtual QImage* Surface() { return nullptr; }
    virtual const QImage* SurfaceForReading() const { return nullptr; }
    // A painter on a vector device (a printer page), or nullptr.
    virtual QPainter* VectorPainter() { return nullptr; }
    // On a vector device, placed text of one face and colour on one line is held back and
    // goes out as one run with the text that follows it: this draws what is held (a page's
    // painter calls it before it ends or changes).
    void FlushHeldText();
    // Called after the surface was drawn on.
    virtual void SurfaceChanged() {}
    // A recording canvas hands each operation to this sink instead of drawing it.
    void SetRecorder(std::function<void(std::shared_ptr<const Recording>)> sink);

    void Changing();
    void Changed();

private:
    // The vector painter, with any held text drawn first (every operation but the text that
    // joins the held run takes it this way, so the page keeps its drawing order).
    QPainter* VectorOutput();
    struct HeldText;
    std::unique_ptr<HeldText> heldText_;

protected:

private:
    friend struct CanvasPrivate;
    friend struct CanvasOps;
    friend class TMetafile;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    TPoint penPos_;
    TPoint origin_;
    int32_t mapMode_ = MM_TEXT;
    TPoint windowOrg_;
    TSize windowExt_{1, 1};
    TSize viewportExt_{1, 1};
    // effective scale of the current mapping (x, y): viewport over window extent
    void MapScale(int64_t& numX, int64_t& denX, int64_t& numY, int64_t& denY) const;
    int32_t DevLenX(int32_t v) const;
    int32_t DevLenY(int32_t v) const;
    int32_t LogLenX(int32_t v) const;
    int32_t LogLenY(int32_t v) const;
    int32_t DevicePenWidth() const;
    int32_t DeviceFontHeight() const;
    void ArcShape(int kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    TCopyMode copyMode_ = cmSrcCopy;
    uint32_t textAlign_ = TA_TOP | TA_LEFT;
    int32_t charExtra_ = 0;
    bool hasClip_ = false;
    TRegion clip_;
    int lockCount_ = 0;
    std::function<void(std::shared_ptr<const Recording>)> recorder_;
    struct MetricsCache;
    mutable std::unique_ptr<MetricsCache> metrics_;
};

// How many leading bytes of text the canvas's TextWidth finds no wider than maxWidth: what a
// caption cut to a width keeps. A longer part is never narrower, so the part is found by
// doubling and halving the length measured: a long text costs about the part that fits, not a
// measure of the whole for every character dropped.
int32_t FittingPrefixLength(const TCanvas& canvas, const std::string& text, int32_t maxWidth);

// Keeps a canvas's pen, brush and font and puts them back when it goes out of scope, so code
// that draws with its own tools leaves the canvas as it found it.
class TCanvasToolsKeeper {
public:
    explicit TCanvasToolsKeeper(TCanvas& c) : c_(c) {
        pen_.Assign(c.Pen());
        brush_.Assign(c.Brush());
        font_.Assign(c.Font());
    }
    ~TCanvasToolsKeeper() {
        c_.SetPen(pen_);
        c_.SetBrush(brush_);
        c_.SetFont(font_);
    }
    TCanvasToolsKeeper(const TCanvasToolsKeeper&) = delete;
    TCanvasToolsKeeper& operator=(const TCanvasToolsKeeper&) = delete;

private:
    TCanvas& c_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
};

}  // namespace fw
