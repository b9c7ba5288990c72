#pragma once
// The GIF block model: a GIF file kept in memory as a tree of blocks that mirrors the file.
// A picture owns a header (signature, logical screen descriptor, global colour table) and a
// list of frames; each frame owns the extension blocks in front of its image, its image
// descriptor, an optional local colour table and its pixels (one byte per pixel). The blocks
// read and write themselves block by block; the pixel data goes through the LZW codec.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "image/gif_errors.h"
#include "image/log_palette.h"

namespace image {

class TGifPicture;
class TGifSubImage;
class TGifHeader;

enum class TGifFormatVersion : uint8_t { gvUnknown = 0, gv87a = 1, gv89a = 2 };
// "87a" and "89a", indexed by the version.
const char* GifVersionText(TGifFormatVersion v);

// Frames are bounded in pixels before anything is allocated. No frame, and no picture as a
// whole, may hold more than kMaxPicturePixels pixels; and pixels that the LZW data left in the
// stream could not possibly describe (an upper bound: the k-th code after a clear stands for
// at most k pixels) may add up to at most kUnbackedPixels per picture. So a small file that
// declares huge frames is refused instead of making us allocate gigabytes.
inline constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;
inline constexpr int64_t kUnbackedPixels = int64_t(1) << 24;
// The most pixels LZW data of the given length could describe.
int64_t MaxPixelsFromData(int64_t bytes);

// The pixel budget of one load: frames are charged before their pixels are allocated.
class TGifPixelBudget {
public:
    // Raises "Invalid image dimensions" when the frame does not fit the budget.
    void Charge(int64_t pixels, int64_t bytesLeft);
    void Reset() { total_ = unbacked_ = 0; }

private:
    int64_t total_ = 0;
    int64_t unbacked_ = 0;
};

// ---- unit routines -------------------------------------------------------------------------

// Reads n bytes; raises "Premature end of data" when fewer arrive.
void ReadExact(fw::TStream& stream, void* buffer, int64_t n);
// One byte; false at the end of the stream.
bool GetByte(fw::TStream& stream, uint8_t& b);
void PutByte(fw::TStream& stream, uint8_t b);
// Each line as sub-blocks of at most 255 bytes, then a 0 byte (empty lines write nothing).
void WriteSubBlockStrings(fw::TStream& stream, const std::vector<std::string>& lines);
// One line per sub-block until a 0 length byte or the end of the stream.
void ReadSubBlockStrings(fw::TStream& stream, std::vector<std::string>& lines);
// The smallest b >= 1 with 2^b >= colors (0 for no colours).
int BitsForColors(int colors);

// ---- items and lists ----------------------------------------------------------------------

class TGifItem : public fw::TPersistent {
public:
    explicit TGifItem(TGifPicture* image) : image_(image) {}
    std::string ClassName() const override { return "TGifItem"; }
    virtual TGifFormatVersion RequiredVersion() const { return TGifFormatVersion::gv87a; }
    void ReportWarning(uint8_t severity, const std::string& message);
    virtual void SaveToStream(fw::TStream& stream) = 0;
    virtual void LoadFromStream(fw::TStream& stream) = 0;
    void SaveToFile(const std::string& fileName);
    void LoadFromFile(const std::string& fileName);
    TGifPicture* Image() const { return image_; }

protected:
    TGifPicture* image_;
};

// ---- colour maps --------------------------------------------------------------------------

struct TGifColor {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    bool operator==(const TGifColor&) const = default;
};

// One counted colour index, as the usage sort works on it.
struct TGifUsage {
    int64_t Count = 0;
    int Index = 0;
};

class TGifColorMap : public fw::TPersistent {
public:
    ~TGifColorMap() override = default;
    std::string ClassName() const override { return "TGifColorMap"; }

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(colors_.size()); }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v) { sorted_ = v; }
    const TGifColor* Data() const { return colors_.data(); }
    TGifColor Entry(int index) const { return colors_[index]; }

    void EnsureCapacity(int n);
    int TableBits() const { return BitsForColors(count_); }
    // Colours are exchanged as 0x00BBGGRR; only the low 24 bits count.
    int IndexOf(uint32_t color) const;
    int Add(uint32_t color);
    int FindOrAdd(uint32_t color);
    void Delete(int index);
    // Out of range: warns "Invalid color index" and answers entry 0 (raises on an empty table).
    uint32_t ColorAt(int index);
    void LoadFromPalette(const TPalette& palette);
    // n entries stored blue, green, red, reserved.
    void LoadFromQuads(const uint8_t* entries, int n);
    TPalette MakePalette() const;
    void Clear();
    void Assign(const fw::TPersistent& source) override;
    void WriteTable(fw::TStream& stream) const;
    void ReadTable(fw::TStream& stream, int n);

    virtual void ReportWarning(uint8_t severity, const std::string& message) = 0;
    virtual void CountUsage(std::vector<TGifUsage>& usage) = 0;
    virtual void RemapPixels(const uint8_t* map) = 0;
    virtual bool ReorderByUsage() = 0;
    virtual void TableChanged() = 0;

protected:
    // Sorts the colours by how often the pixels use them, most used first, drops the unused
    // ones and rewrites the pixels; a table already in that order is only marked sorted and
    // keeps its unused colours. False when there was nothing to sort.
    bool SortByUsage();
    // A colour index that stays in the sorted table even when no pixel uses it (-1: none).
    virtual int KeptIndex() const { return -1; }

private:
    std::vector<TGifColor> colors_;
    int count_ = 0;
    bool sorted_ = false;
};

class TGifGlobalColorMap : public TGifColorMap {
public:
    explicit TGifGlobalColorMap(TGifHeader* header) : header_(header) {}
    void ReportWarning(uint8_t severity, const std::string& message) override;
    void CountUsage(std::vector<TGifUsage>& usage) override;
    void RemapPixels(const uint8_t* map) override;
    bool ReorderByUsage() override;
    void TableChanged() override;

protected:
    // The header's background colour: a frame disposed to the background shows it on screen.
    int KeptIndex() const override;

private:
    TGifHeader* header_;
};

class TGifLocalColorMap : public TGifColorMap {
public:
    explicit TGifLocalColorMap(TGifSubImage* frame) : frame_(frame) {}
    void ReportWarning(uint8_t severity, const std::string& message) override;
    void CountUsage(std::vector<TGifUsage>& usage) override;
    void RemapPixels(const uint8_t* map) override;
    bool ReorderByUsage() override { return SortByUsage(); }
    void TableChanged() override;

private:
    TGifSubImage* frame_;
};

// ---- header -------------------------------------------------------------------------------

#pragma pack(push, 1)
struct TLogicalScreenDescriptor {
    uint16_t LogicalScreenWidth = 0;
    uint16_t LogicalScreenHeight = 0;
    uint8_t PackedFields = 0;
    uint8_t BackgroundColorIndex = 0;
    uint8_t PixelAspectRatio = 0;
};
#pragma pack(pop)

class TGifHeader : public TGifItem {
public:
    explicit TGifHeader(TGifPicture* image);
    std::string ClassName() const override { return "TGifHeader"; }
    TGifFormatVersion RequiredVersion() const override;
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
    void Assign(const fw::TPersistent& source) override;
    void Clear();
    void PreparePackedFields();
    uint32_t BackgroundColorValue() { return colorMap_.ColorAt(lsd_.BackgroundColorIndex); }

    TLogicalScreenDescriptor& Descriptor() { return lsd_; }
    const TLogicalScreenDescriptor& Descriptor() const { return lsd_; }
    TGifGlobalColorMap& ColorMap() { return colorMap_; }
    const TGifGlobalColorMap& ColorMap() const { return colorMap_; }

private:
    TLogicalScreenDescriptor lsd_;
    TGifGlobalColorMap colorMap_;
};

// ---- extensions ---------------------------------------------------------------------------

class TGifExtension;
using TGifExtensionFactory = TGifExtension* (*)(TGifSubImage* frame);

class TGifExtension : public TGifItem {
public:
    explicit TGifExtension(TGifSubImage* frame);
    ~TGifExtension() override;
    std::string ClassName() const override { return "TGifExtension"; }
    virtual uint8_t ExtensionLabel() const = 0;
    TGifFormatVersion RequiredVersion() const override { return TGifFormatVersion::gv89a; }
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
    TGifSubImage* Frame() const { return frame_; }
    // Called by the frame's list when it frees the extension, so it does not unlink itself.
    void Detach() { frame_ = nullptr; }

protected:
    TGifSubImage* frame_;
};

#pragma pack(push, 1)
struct TGifGraphicControlRec {
    uint8_t BlockSize = 4;
    uint8_t PackedFields = 0;
    uint16_t DelayTime = 0;
    uint8_t TransparentColorIndex = 0;
    uint8_t Terminator = 0;
};
struct TGifPlainTextRec {
    uint8_t BlockSize = 12;
    uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
    uint8_t CellWidth = 0, CellHeight = 0, TextFGColorIndex = 0, TextBGColorIndex = 0;
};
#pragma pack(pop)

class TGifGraphicControlExtension : public TGifExtension {
public:
    explicit TGifGraphicControlExtension(TGifSubImage* frame);
    ~TGifGraphicControlExtension() override;
    std::string ClassName() const override { return "TGifGraphicControlExtension"; }
    uint8_t ExtensionLabel() const override { return 0xF9; }
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;

    bool TransparentFlag() const { return rec_.PackedFields & 1; }
    void SetTransparentFlag(bool v);
    bool UserInputFlag() const { return rec_.PackedFields & 2; }
    void SetUserInputFlag(bool v);
    uint8_t DisposalMethod() const { return (rec_.PackedFields >> 2) & 7; }
    void SetDisposalMethod(uint8_t v);
    uint16_t DelayTime() const { return rec_.DelayTime; }
    void SetDelayTime(uint16_t v) { rec_.DelayTime = v; }
    uint8_t TransparentColorIndex() const { return rec_.TransparentColorIndex; }
    void SetTransparentColorIndex(int v);
    const TGifGraphicControlRec& Record() const { return rec_; }

private:
    TGifGraphicControlRec rec_;
};

class TGifTextExtension : public TGifExtension {
public:
    explicit TGifTextExtension(TGifSubImage* frame) : TGifExtension(frame) {}
    std::string ClassName() const override { return "TGifTextExtension"; }
    uint8_t ExtensionLabel() const override { return 0x01; }
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
    TGifPlainTextRec Record;
    std::vector<std::string> Text;
};

class TGifCommentExtension : public TGifExtension {
public:
    explicit TGifCommentExtension(TGifSubImage* frame) : TGifExtension(frame) {}
    std::string ClassName() const override { return "TGifCommentExtension"; }
    uint8_t ExtensionLabel() const override { return 0xFE; }
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
    std::vector<std::string> Text;
};

class TGifApplicationExtension : public TGifExtension {
public:
    explicit TGifApplicationExtension(TGifSubImage* frame) : TGifExtension(frame) {}
    std::string ClassName() const override { return "TGifApplicationExtension"; }
    uint8_t ExtensionLabel() const override { return 0xFF; }
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
    // The 8-byte application name and the 3-byte authentication code.
    std::string Identifier() const { return std::string(ident_, ident_ + 11); }
    void SetIdentifier(const std::string& id);

protected:
    virtual void WriteSubBlocks(fw::TStream& stream) = 0;
    virtual void ReadSubBlocks(fw::TStream& stream) = 0;
    char ident_[11] = {};
};

class TGifUnknownAppExtension : public TGifApplicationExtension {
public:
    explicit TGifUnknownAppExtension(TGifSubImage* frame) : TGifApplicationExtension(frame) {}
    std::string ClassName() const override { return "TGifUnknownAppExtension"; }
    // The application's sub-blocks, kept raw (each 1..255 bytes).
    std::vector<std::string> Blocks;

protected:
    void WriteSubBlocks(fw::TStream& stream) override;
    void ReadSubBlocks(fw::TStream& stream) override;
};

class TGifAppExtNSLoop : public TGifApplicationExtension {
public:
    explicit TGifAppExtNSLoop(TGifSubImage* frame);
    std::string ClassName() const override { return "TGifAppExtNSLoop"; }
    uint16_t LoopCount = 0;
    uint32_t BufferBytes = 0;

protected:
    void WriteSubBlocks(fw::TStream& stream) override;
    void ReadSubBlocks(fw::TStream& stream) override;
};

// The process-wide registries: label to class, application identifier to class. A later
// registration wins.
void RegisterExtensionClass(uint8_t label, TGifExtensionFactory factory);
void RegisterAppExtensionClass(const std::string& identifier, TGifExtensionFactory factory);
// The class of the extension whose label byte is at the stream's position (just past its
// '!'), or null for an unknown label. The stream position is left unchanged.
TGifExtensionFactory FindExtensionClass(fw::TStream& stream);

// ---- frames -------------------------------------------------------------------------------

#pragma pack(push, 1)
struct TImageDescriptor {
    uint8_t ImageSeparator = 0x2C;
    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t PackedFields = 0;
};
#pragma pack(pop)

// A frame's pixel indexes. Made zeroed by calloc, which for a large frame takes fresh pages
// from the system without writing them: a frame the file declares large but backs with little
// data costs only the pages its pixels touch.
class TGifPixels {
public:
    TGifPixels() = default;
    TGifPixels(const TGifPixels& other) { *this = other; }
    TGifPixels(TGifPixels&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    TGifPixels& operator=(TGifPixels&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    TGifPixels& operator=(const TGifPixels& other) {
        if (this != &other) {
            Zeroed(other.size_);
            if (size_) std::memcpy(data_.get(), other.data_.get(), size_);
        }
        return *this;
    }
    // n zero pixels; raises std::bad_alloc when the memory is not there.
    void Zeroed(size_t n) {
        data_.reset();
        size_ = 0;
        if (n == 0) return;
        data_.reset(static_cast<uint8_t*>(std::calloc(n, 1)));
        if (!data_) throw std::bad_alloc();
        size_ = n;
    }
    void clear() { Zeroed(0); }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> data_;
    size_t size_ = 0;
};

class TGifSubImage : public TGifItem {
public:
    explicit TGifSubImage(TGifPicture* image);
    ~TGifSubImage() override;
    std::string ClassName() const override { return "TGifSubImage"; }
    TGifFormatVersion RequiredVersion() const override;
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
    void Assign(const fw::TPersistent& source) override;

    bool IsInterlaced() const { return desc_.PackedFields & 0x40; }
    void SetInterlaced(bool v);
    TGifColorMap& EffectiveColorMap();
    void Clear();
    bool IsEmpty() const;
    void AllocPixels();
    void FreePixels();
    void NeedPixels();
    uint8_t* RowAddress(int y);
    uint8_t& PixelAt(int x, int y);
    void PlaceFrame(int left, int top, int width, int height);
    void SetLeft(int v) { PlaceFrame(v, desc_.Top, desc_.Width, desc_.Height); }
    void SetTop(int v) { PlaceFrame(desc_.Left, v, desc_.Width, desc_.Height); }
    void SetWidth(int v) { PlaceFrame(desc_.Left, desc_.Top, v, desc_.Height); }
    void SetHeight(int v) { PlaceFrame(desc_.Left, desc_.Top, desc_.Width, v); }
    void PreparePackedFields();

    // ---- rendering, drawing and conversion (gif_frame_render.cpp) ----
    // The frame rendered into an 8-bit bitmap through its palette, with a one-bit mask of the
    // transparent pixels; made on first use and cached (null for an empty frame).
    fw::TBitmap* GetBitmap();
    // The cached bitmap's palette, the cached local palette, the web cube, the picture's
    // palette (no local colours) or the local map's colours, in that order.
    TPalette GetPalette();
    // A palette other than the cached one replaces it and drops a bitmap rendered with
    // different colours (an empty palette: the colours changed, render again).
    void SetPalette(const TPalette& palette);
    // Whether a transparency mask exists (rendering again when it is still pending).
    bool HasMask();
    // The mask: 1 bit per pixel, palette black and white, white (1) = transparent.
    const fw::TBitmap* Mask() const { return mask_.get(); }
    void NewBitmap();
    void FreeBitmap();
    void FreeMask();
    // The frame's place inside the picture mapped onto r.
    fw::TRect ScaleRect(const fw::TRect& r) const;
    // The frame's rectangle in every tile of the picture's logical size laid from r's top-left
    // corner while the frame rectangle starts before r's right and bottom edges.
    std::vector<fw::TRect> TileRects(const fw::TRect& r) const;
    void Draw(fw::TCanvas& canvas, const fw::TRect& rect, bool tile, bool transparent);
    void StretchDraw(fw::TCanvas& canvas, const fw::TRect& rect, bool tile, bool transparent);
    // Makes the pixels under the mask's non-zero pixels transparent (a black entry appended).
    void ImportMask(const fw::TBitmap& mask);
    bool MaskPending = true;

    // ---- optimisation (gif_optimize.cpp) ----
    // Crops the columns and rows of the border that are all transparent. A frame that is all
    // transparent is cleared, or, with keepOnePixel, kept as one transparent pixel at its corner
    // with its extensions and colours.
    void TrimTransparentBorder(bool keepOnePixel = false);
    // Makes the pixels that show the same colour as the previous visible frame transparent
    // (allocating a transparent index when the frame has none and a colour can be added).
    void MaskUnchangedPixels(TGifSubImage* previous);

    int Left() const { return desc_.Left; }
    int Top() const { return desc_.Top; }
    int Width() const { return desc_.Width; }
    int Height() const { return desc_.Height; }
    TImageDescriptor& Descriptor() { return desc_; }
    const TImageDescriptor& Descriptor() const { return desc_; }
    TGifLocalColorMap& ColorMap() { return colorMap_; }
    const TGifLocalColorMap& ColorMap() const { return colorMap_; }
    uint8_t* Data() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const uint8_t* Data() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    int64_t DataSize() const { return static_cast<int64_t>(pixels_.size()); }
    bool HasTransparency = false;
    TGifGraphicControlExtension* GraphicControlExtension = nullptr;
    // The transparent index when the frame is transparent, else -1.
    int TransparentColorIndex() const;

    // Extensions in file order; the frame owns them.
    int ExtensionCount() const { return static_cast<int>(extensions_.size()); }
    TGifExtension* Extension(int i) const { return extensions_[i].get(); }
    // Takes ownership; answers the index.
    int AddExtension(std::unique_ptr<TGifExtension> ext);
    void DeleteExtension(int index);
    // Unlinks without freeing (an extension's destructor calls it).
    void RemoveExtension(TGifExtension* ext);
    void LoadExtensions(fw::TStream& stream);

protected:
    bool AssignTo(fw::TPersistent& dest) const override;

private:
    void RenderDirect();
    void RenderWebDithered();
    void AssignBitmap(const fw::TBitmap& source);
    void AssignGraphic(const fw::TGraphic& source);
    // reduced: the bitmap is this frame's own colour reduction, whose table is padded.
    void Import8(fw::TBitmap& bitmap, bool reduced);
    void ImportPacked(fw::TBitmap& bitmap, int bits);
    void Import24(fw::TBitmap& bitmap);
    void ConversionProgress(int row);
    // The rows of the mask being built while rendering (16-bit padded), or empty.
    void MakeMask(const std::vector<uint8_t>& rows, int rowBytes);

    std::unique_ptr<fw::TBitmap> bitmap_;
    std::unique_ptr<fw::TBitmap> mask_;
    // The bitmap with black under the mask, the second half of a masked draw; made on demand.
    std::unique_ptr<fw::TBitmap> maskedSource_;
    TPalette palette_;
    TGifPixels pixels_;
    TGifLocalColorMap colorMap_;
    TImageDescriptor desc_;
    std::vector<std::unique_ptr<TGifExtension>> extensions_;
    bool clearing_ = false;
};

class TGifTrailer : public TGifItem {
public:
    explicit TGifTrailer(TGifPicture* image) : TGifItem(image) {}
    std::string ClassName() const override { return "TGifTrailer"; }
    void SaveToStream(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream) override;
};

// The frames of a picture, in file order. The list owns its frames.
class TGifPictureList {
public:
    explicit TGifPictureList(TGifPicture* image) : image_(image) {}
    ~TGifPictureList();
    TGifPictureList(const TGifPictureList&) = delete;
    TGifPictureList& operator=(const TGifPictureList&) = delete;
    int Count() const { return static_cast<int>(items_.size()); }
    TGifSubImage* Items(int index) const { return items_.at(index); }
    TGifSubImage* operator[](int index) const { return items_.at(index); }
    int Add(TGifSubImage* item);
    void Delete(int index);
    void Clear();
    void Remove(TGifSubImage* item);
    void SaveToStream(fw::TStream& stream);
    void LoadFromStream(fw::TStream& stream, TGifPicture* image);

private:
    TGifPicture* image_;
    std::vector<TGifSubImage*> items_;
};

}  // namespace image
