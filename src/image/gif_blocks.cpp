// Reading and writing the blocks of a GIF stream, and the colour maps of header and frames.
#include "image/gif_blocks.h"

#include "framework/graphics/picture.h"

#include <algorithm>
#include <cstring>

#include "image/byte_order.h"
#include "image/gif_lzw.h"
#include "image/gif_picture.h"
#include "framework/core/pascal.h"

namespace image {

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;  // '!'
constexpr uint8_t kImageSeparator = 0x2C;       // ','
constexpr uint8_t kTrailer = 0x3B;              // ';'

void StepBack(fw::TStream& stream) { stream.Seek(-1, fw::TSeekOrigin::soCurrent); }

// Reads the next byte, skipping 0 bytes; false at the end of the stream.
bool GetNonZeroByte(fw::TStream& stream, uint8_t& b) {
    while (GetByte(stream, b)) {
        if (b != 0) return true;
    }
    return false;
}

void WriteLE16(fw::TStream& s, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    s.WriteBuffer(b, 2);
}

}  // namespace

const char* GifVersionText(TGifFormatVersion v) {
    switch (v) {
        case TGifFormatVersion::gv87a: return "87a";
        case TGifFormatVersion::gv89a: return "89a";
        default: return "";
    }
}

// ---- unit routines -------------------------------------------------------------------------

void ReadExact(fw::TStream& stream, void* buffer, int64_t n) {
    if (n <= 0) return;
    if (stream.Read(buffer, n) != n) RaiseGIFError(gifmsg::PrematureEnd);
}

bool GetByte(fw::TStream& stream, uint8_t& b) { return stream.Read(&b, 1) == 1; }

void PutByte(fw::TStream& stream, uint8_t b) { stream.WriteBuffer(&b, 1); }

void WriteSubBlockStrings(fw::TStream& stream, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        size_t pos = 0;
        while (pos < line.size()) {
            size_t n = std::min<size_t>(255, line.size() - pos);
            PutByte(stream, static_cast<uint8_t>(n));
            stream.WriteBuffer(line.data() + pos, static_cast<int64_t>(n));
            pos += n;
        }
    }
    PutByte(stream, 0);
}

void ReadSubBlockStrings(fw::TStream& stream, std::vector<std::string>& lines) {
    lines.clear();
    uint8_t len;
    if (!GetByte(stream, len)) return;
    while (len != 0) {
        std::string line(len, '\0');
        ReadExact(stream, line.data(), len);
        lines.push_back(std::move(line));
        if (!GetByte(stream, len)) return;
    }
}

int BitsForColors(int colors) {
    if (colors <= 0) return 0;
    int b = 1;
    while ((1 << b) < colors) ++b;
    return b;
}

// ---- TGifItem ------------------------------------------------------------------------------

void TGifItem::ReportWarning(uint8_t severity, const std::string& message) {
    if (image_) image_->ReportWarning(this, severity, message);
}

void TGifItem::SaveToFile(const std::string& fileName) {
    // Written atomically, like every file the program writes.
    fw::TMemoryStream m;
    SaveToStream(m);
    m.SaveToFile(fileName);
}

void TGifItem::LoadFromFile(const std::string& fileName) {
    fw::TFileStream s(fileName, fw::fmOpenRead);
    LoadFromStream(s);
}

// ---- colour maps ---------------------------------------------------------------------------

void TGifColorMap::EnsureCapacity(int n) {
    if (n < Capacity()) return;
    int cap = n <= 16 ? 16 : ((n + 31) / 32) * 32;
    cap = std::min(cap, 256);
    if (cap > Capacity()) colors_.resize(cap);
}

int TGifColorMap::IndexOf(uint32_t color) const {
    TGifColor c{uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)};
    if (sorted_) {
        for (int i = 0; i < count_; ++i)
            if (colors_[i] == c) return i;
    } else {
        for (int i = count_ - 1; i >= 0; --i)
            if (colors_[i] == c) return i;
    }
    return -1;
}

int TGifColorMap::Add(uint32_t color) {
    if (count_ >= 256) RaiseGIFError(gifmsg::ColorTableOverflow);
    EnsureCapacity(count_ + 1);
    colors_[count_] = TGifColor{uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)};
    ++count_;
    sorted_ = false;
    TableChanged();
    return count_ - 1;
}

int TGifColorMap::FindOrAdd(uint32_t color) {
    int i = IndexOf(color);
    return i >= 0 ? i : Add(color);
}

void TGifColorMap::Delete(int index) {
    if (index < 0 || index >= count_) RaiseGIFError(gifmsg::InvalidColorIndex);
    colors_.erase(colors_.begin() + index);
    colors_.push_back(TGifColor{});
    --count_;
    sorted_ = false;
    TableChanged();
}

uint32_t TGifColorMap::ColorAt(int index) {
    if (index < 0 || index >= count_) {
        ReportWarning(1, gifmsg::InvalidColorIndex);
        if (count_ == 0) RaiseGIFError(gifmsg::ColorTableEmpty);
        index = 0;
    }
    const TGifColor& c = colors_[index];
    return uint32_t(c.Red) | (uint32_t(c.Green) << 8) | (uint32_t(c.Blue) << 16);
}

void TGifColorMap::LoadFromPalette(const TPalette& palette) {
    Clear();
    int n = std::min(palette.Count(), 256);
    EnsureCapacity(n);
    for (int i = 0; i < n; ++i) {
        const TPaletteEntry& e = palette.Entries()[i];
        colors_[i] = TGifColor{e.peRed, e.peGreen, e.peBlue};
    }
    count_ = n;
    TableChanged();
}

void TGifColorMap::LoadFromQuads(const uint8_t* entries, int n) {
    Clear();
    n = std::clamp(n, 0, 256);
    EnsureCapacity(n);
    for (int i = 0; i < n; ++i)
        colors_[i] = TGifColor{entries[i * 4 + 2], entries[i * 4 + 1], entries[i * 4]};
    count_ = n;
}

TPalette TGifColorMap::MakePalette() const {
    TPalette pal;
    for (int i = 0; i < count_; ++i)
        pal.Entries().push_back(
            TPaletteEntry{colors_[i].Red, colors_[i].Green, colors_[i].Blue, PC_NOCOLLAPSE});
    return pal;
}

void TGifColorMap::Clear() {
    colors_.clear();
    colors_.shrink_to_fit();
    count_ = 0;
    sorted_ = false;
}

void TGifColorMap::Assign(const fw::TPersistent& source) {
    if (auto* src = dynamic_cast<const TGifColorMap*>(&source)) {
        if (src == this) return;
        // The colours themselves come along: an assigned table that kept only its size would
        // paint every pixel black.
        colors_ = src->colors_;
        count_ = src->count_;
        sorted_ = src->sorted_;
        TableChanged();
        return;
    }
    fw::TPersistent::Assign(source);
}

void TGifColorMap::WriteTable(fw::TStream& stream) const {
    if (count_ == 0) return;
    int total = 1 << TableBits();
    std::vector<uint8_t> bytes(size_t(total) * 3, 0);
    for (int i = 0; i < count_; ++i) {
        bytes[i * 3] = colors_[i].Red;
        bytes[i * 3 + 1] = colors_[i].Green;
        bytes[i * 3 + 2] = colors_[i].Blue;
    }
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TGifColorMap::ReadTable(fw::TStream& stream, int n) {
    Clear();
    n = std::clamp(n, 0, 256);
    EnsureCapacity(n);
    uint8_t bytes[768];
    ReadExact(stream, bytes, int64_t(n) * 3);
    for (int i = 0; i < n; ++i) colors_[i] = TGifColor{bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
    count_ = n;
}

bool TGifColorMap::SortByUsage() {
    if (count_ <= 1) return false;
    sorted_ = true;
    std::vector<TGifUsage> usage(count_);
    for (int i = 0; i < count_; ++i) usage[i] = TGifUsage{0, i};
    CountUsage(usage);
    std::stable_sort(usage.begin(), usage.end(),
                     [](const TGifUsage& a, const TGifUsage& b) { return a.Count > b.Count; });
    bool inPlace = true;
    for (int i = 0; i < count_; ++i)
        if (usage[i].Index != i) inPlace = false;
    // A table already in usage order stays as it is, unused colours included: only a table
    // that had to be rearranged is cut after its last used colour.
    if (inPlace) return true;
    // A colour that must stay though no pixel uses it goes first among the unused ones, and the
    // table is cut after it; the used colours keep their order.
    const int kept = KeptIndex();
    if (kept >= 0 && kept < count_) {
        auto at = std::find_if(usage.begin(), usage.end(), [&](const TGifUsage& u) { return u.Index == kept; });
        if (at->Count == 0) {
            auto firstUnused = std::find_if(usage.begin(), usage.end(), [](const TGifUsage& u) { return u.Count == 0; });
            std::rotate(firstUnused, at, at + 1);
            firstUnused->Count = 1;
        }
    }
    uint8_t map[256];
    for (int i = 0; i < 256; ++i) map[i] = uint8_t(i);
    for (int i = 0; i < count_; ++i) map[usage[i].Index] = uint8_t(i);
    RemapPixels(map);
    std::vector<TGifColor> old(colors_.begin(), colors_.begin() + count_);
    int newCount = count_;
    for (int i = 0; i < count_; ++i) colors_[i] = old[usage[i].Index];
    for (int i = 0; i < count_; ++i)
        if (usage[i].Count == 0) {
            newCount = i;
            break;
        }
    count_ = newCount;
    TableChanged();
    return true;
}

namespace {
void CountFramePixels(TGifSubImage& frame, std::vector<TGifUsage>& usage) {
    const uint8_t* p = frame.Data();
    int64_t n = frame.DataSize();
    int64_t counts[256] = {};
    for (int64_t i = 0; i < n; ++i) ++counts[p[i]];
    for (int i = 0; i < static_cast<int>(usage.size()); ++i) usage[i].Count += counts[usage[i].Index];
}

void RemapFramePixels(TGifSubImage& frame, const uint8_t* map) {
    uint8_t* p = frame.Data();
    int64_t n = frame.DataSize();
    for (int64_t i = 0; i < n; ++i) p[i] = map[p[i]];
    if (frame.HasTransparency && frame.GraphicControlExtension)
        frame.GraphicControlExtension->SetTransparentColorIndex(
            map[frame.GraphicControlExtension->TransparentColorIndex()]);
}
}  // namespace

void TGifGlobalColorMap::ReportWarning(uint8_t severity, const std::string& message) {
    header_->ReportWarning(severity, message);
}

void TGifGlobalColorMap::CountUsage(std::vector<TGifUsage>& usage) {
    TGifPicture* img = header_->Image();
    if (!img) return;
    for (int i = 0; i < img->Frames().Count(); ++i) {
        TGifSubImage* f = img->Frames()[i];
        if (&f->EffectiveColorMap() == this) CountFramePixels(*f, usage);
    }
}

void TGifGlobalColorMap::RemapPixels(const uint8_t* map) {
    TGifPicture* img = header_->Image();
    if (!img) return;
    for (int i = 0; i < img->Frames().Count(); ++i) {
        TGifSubImage* f = img->Frames()[i];
        if (&f->EffectiveColorMap() == this) RemapFramePixels(*f, map);
    }
    // the background index follows its colour to its new place
    uint8_t& bg = header_->Descriptor().BackgroundColorIndex;
    if (bg < Count()) bg = map[bg];
}

int TGifGlobalColorMap::KeptIndex() const { return header_->Descriptor().BackgroundColorIndex; }

bool TGifGlobalColorMap::ReorderByUsage() {
    TGifPicture* img = header_->Image();
    if (!img || img->Frames().Count() == 0) return false;
    return SortByUsage();
}

void TGifGlobalColorMap::TableChanged() {
    if (header_->Image()) header_->Image()->SetPalette(TPalette());
}

void TGifLocalColorMap::ReportWarning(uint8_t severity, const std::string& message) {
    frame_->ReportWarning(severity, message);
}

void TGifLocalColorMap::CountUsage(std::vector<TGifUsage>& usage) {
    CountFramePixels(*frame_, usage);
}

void TGifLocalColorMap::RemapPixels(const uint8_t* map) { RemapFramePixels(*frame_, map); }

void TGifLocalColorMap::TableChanged() { frame_->SetPalette(TPalette()); }

// ---- header --------------------------------------------------------------------------------

TGifHeader::TGifHeader(TGifPicture* image) : TGifItem(image), colorMap_(this) {}

TGifFormatVersion TGifHeader::RequiredVersion() const {
    if (colorMap_.Sorted() || lsd_.PixelAspectRatio != 0) return TGifFormatVersion::gv89a;
    return TGifFormatVersion::gv87a;
}

void TGifHeader::Clear() {
    colorMap_.Clear();
    lsd_ = TLogicalScreenDescriptor{};
}

void TGifHeader::Assign(const fw::TPersistent& source) {
    if (auto* h = dynamic_cast<const TGifHeader*>(&source)) {
        if (h == this) return;
        colorMap_.Assign(h->colorMap_);
        lsd_ = h->lsd_;
        return;
    }
    if (auto* m = dynamic_cast<const TGifColorMap*>(&source)) {
        colorMap_.Clear();
        colorMap_.Assign(*m);
        return;
    }
    TGifItem::Assign(source);
}

void TGifHeader::LoadFromStream(fw::TStream& stream) {
    int64_t start = stream.Position();
    uint8_t sig[6];
    ReadExact(stream, sig, 6);
    auto isGif = [&] {
        return fw::SameText(std::string_view(reinterpret_cast<const char*>(sig), 3), "GIF");
    };
    if (!isGif()) {
        stream.SetPosition(start + 4);
        ReadExact(stream, sig, 6);
        if (!isGif()) RaiseGIFError(gifmsg::InvalidSignature);
    }
    uint8_t d[7];
    ReadExact(stream, d, 7);
    lsd_.LogicalScreenWidth = LE16(d);
    lsd_.LogicalScreenHeight = LE16(d + 2);
    lsd_.PackedFields = d[4];
    lsd_.BackgroundColorIndex = d[5];
    lsd_.PixelAspectRatio = d[6];
    if (lsd_.PackedFields & 0x80)
        colorMap_.ReadTable(stream, 2 << (lsd_.PackedFields & 7));
    else
        colorMap_.Clear();
}

void TGifHeader::PreparePackedFields() {
    uint8_t pf = 0;
    const bool hasColors = colorMap_.Count() > 0;
    if (hasColors) pf |= 0x80;
    int res = image_ ? image_->ColorResolutionBits() : colorMap_.TableBits() - 1;
    pf |= uint8_t((res & 7) << 4);
    if (hasColors && colorMap_.Sorted()) pf |= 0x08;
    if (hasColors) {
        pf |= uint8_t((colorMap_.TableBits() - 1) & 7);
    } else {
        int maxBits = image_ ? image_->MaxBitsPerPixel() : 0;
        pf |= uint8_t((maxBits - 1) & 7);
    }
    lsd_.PackedFields = pf;
}

void TGifHeader::SaveToStream(fw::TStream& stream) {
    TGifFormatVersion v = image_ ? image_->RequiredVersion() : RequiredVersion();
    if (v == TGifFormatVersion::gvUnknown) RaiseGIFError(gifmsg::UnsupportedVersion);
    stream.WriteString("GIF");
    stream.WriteString(GifVersionText(v));
    PreparePackedFields();
    WriteLE16(stream, lsd_.LogicalScreenWidth);
    WriteLE16(stream, lsd_.LogicalScreenHeight);
    PutByte(stream, lsd_.PackedFields);
    PutByte(stream, lsd_.BackgroundColorIndex);
    PutByte(stream, lsd_.PixelAspectRatio);
    if (lsd_.PackedFields & 0x80) colorMap_.WriteTable(stream);
}

// ---- extensions ----------------------------------------------------------------------------

namespace {

struct LabelEntry {
    uint8_t Label;
    TGifExtensionFactory Factory;
};
struct AppEntry {
    std::string Identifier;
    TGifExtensionFactory Factory;
};

template <class T>
TGifExtension* MakeExtension(TGifSubImage* frame) {
    return new T(frame);
}

// A marker factory for the application label: the application class is abstract, and which
// concrete class reads the block is resolved from the block's identifier.
TGifExtension* ApplicationMarker(TGifSubImage*) { return nullptr; }

std::vector<LabelEntry>& ExtensionRegistry() {
    static std::vector<LabelEntry> list = {
        {0x01, &MakeExtension<TGifTextExtension>},
        {0xF9, &MakeExtension<TGifGraphicControlExtension>},
        {0xFE, &MakeExtension<TGifCommentExtension>},
        {0xFF, &ApplicationMarker},
    };
    return list;
}

std::vector<AppEntry>& AppExtensionRegistry() {
    static std::vector<AppEntry> list = {
        {"NETSCAPE2.0", &MakeExtension<TGifAppExtNSLoop>},
        {"ANIMEXTS1.0", &MakeExtension<TGifAppExtNSLoop>},
    };
    return list;
}

TGifExtensionFactory FindAppClass(const std::string& id) {
    auto& reg = AppExtensionRegistry();
    for (auto it = reg.rbegin(); it != reg.rend(); ++it)
        if (it->Identifier == id) return it->Factory;
    return nullptr;
}

// The concrete class of an application extension, with the stream just past its label.
TGifExtensionFactory ResolveApplicationClass(fw::TStream& stream) {
    int64_t start = stream.Position();
    uint8_t size;
    if (GetByte(stream, size)) {
        if (size == 10) {
            char buf[10];
            if (stream.Read(buf, 10) == 10) return &MakeExtension<TGifUnknownAppExtension>;
        } else if (size == 11) {
            char buf[11];
            if (stream.Read(buf, 11) == 11) {
                TGifExtensionFactory f = FindAppClass(std::string(buf, 11));
                return f ? f : &MakeExtension<TGifUnknownAppExtension>;
            }
        }
    }
    stream.SetPosition(start);
    // A block size the application class cannot take: the generic application reader
    // raises the matching error when it loads.
    return &MakeExtension<TGifUnknownAppExtension>;
}

}  // namespace

void RegisterExtensionClass(uint8_t label, TGifExtensionFactory factory) {
    ExtensionRegistry().push_back({label, factory});
}

void RegisterAppExtensionClass(const std::string& identifier, TGifExtensionFactory factory) {
    std::string id = identifier;
    id.resize(11, '\0');
    AppExtensionRegistry().push_back({id, factory});
}

TGifExtensionFactory FindExtensionClass(fw::TStream& stream) {
    int64_t start = stream.Position();
    uint8_t label;
    if (!GetByte(stream, label)) return nullptr;
    TGifExtensionFactory found = nullptr;
    auto& reg = ExtensionRegistry();
    for (auto it = reg.rbegin(); it != reg.rend(); ++it)
        if (it->Label == label) {
            found = it->Factory;
            break;
        }
    if (found == &ApplicationMarker) found = ResolveApplicationClass(stream);
    stream.SetPosition(start);
    return found;
}

TGifExtension::TGifExtension(TGifSubImage* frame)
    : TGifItem(frame ? frame->Image() : nullptr), frame_(frame) {}

TGifExtension::~TGifExtension() {
    if (frame_) frame_->RemoveExtension(this);
}

void TGifExtension::SaveToStream(fw::TStream& stream) {
    PutByte(stream, kExtensionIntroducer);
    PutByte(stream, ExtensionLabel());
}

void TGifExtension::LoadFromStream(fw::TStream& stream) {
    uint8_t b[2];
    ReadExact(stream, b, 2);
    if (b[0] != kExtensionIntroducer) RaiseGIFError(gifmsg::InvalidExtensionIntroducer);
    if (b[1] != ExtensionLabel()) RaiseGIFError(gifmsg::ExtensionMismatch);
}

TGifGraphicControlExtension::TGifGraphicControlExtension(TGifSubImage* frame)
    : TGifExtension(frame) {
    if (frame && !frame->GraphicControlExtension) frame->GraphicControlExtension = this;
}

TGifGraphicControlExtension::~TGifGraphicControlExtension() {
    if (frame_) {
        if (TransparentFlag()) frame_->HasTransparency = false;
        if (frame_->GraphicControlExtension == this) frame_->GraphicControlExtension = nullptr;
    }
}

void TGifGraphicControlExtension::SetTransparentFlag(bool v) {
    rec_.PackedFields = uint8_t(v ? rec_.PackedFields | 1 : rec_.PackedFields & ~1);
    if (frame_) frame_->HasTransparency = v;
}

void TGifGraphicControlExtension::SetUserInputFlag(bool v) {
    rec_.PackedFields = uint8_t(v ? rec_.PackedFields | 2 : rec_.PackedFields & ~2);
}

void TGifGraphicControlExtension::SetDisposalMethod(uint8_t v) {
    rec_.PackedFields = uint8_t((rec_.PackedFields & ~0x1C) | ((v & 7) << 2));
}

void TGifGraphicControlExtension::SetTransparentColorIndex(int v) {
    if (frame_) {
        int count = frame_->EffectiveColorMap().Count();
        if (count > 0 && v >= count) {
            ReportWarning(1, gifmsg::InvalidColorIndex);
            v = 0;
        }
    }
    rec_.TransparentColorIndex = uint8_t(v);
}

void TGifGraphicControlExtension::SaveToStream(fw::TStream& stream) {
    TGifExtension::SaveToStream(stream);
    uint8_t b[6] = {rec_.BlockSize, rec_.PackedFields, uint8_t(rec_.DelayTime),
                    uint8_t(rec_.DelayTime >> 8), rec_.TransparentColorIndex, rec_.Terminator};
    stream.WriteBuffer(b, 6);
}

void TGifGraphicControlExtension::LoadFromStream(fw::TStream& stream) {
    TGifExtension::LoadFromStream(stream);
    uint8_t b[6];
    if (stream.Read(b, 6) != 6) {
        ReportWarning(1, gifmsg::PrematureEnd);
        return;
    }
    rec_.BlockSize = b[0];
    rec_.PackedFields = b[1];
    rec_.DelayTime = LE16(b + 2);
    rec_.TransparentColorIndex = b[4];
    rec_.Terminator = b[5];
    if (TransparentFlag() && frame_) frame_->HasTransparency = true;
}

void TGifTextExtension::SaveToStream(fw::TStream& stream) {
    TGifExtension::SaveToStream(stream);
    PutByte(stream, Record.BlockSize);
    WriteLE16(stream, Record.Left);
    WriteLE16(stream, Record.Top);
    WriteLE16(stream, Record.Width);
    WriteLE16(stream, Record.Height);
    uint8_t b[4] = {Record.CellWidth, Record.CellHeight, Record.TextFGColorIndex,
                    Record.TextBGColorIndex};
    stream.WriteBuffer(b, 4);
    WriteSubBlockStrings(stream, Text);
}

void TGifTextExtension::LoadFromStream(fw::TStream& stream) {
    TGifExtension::LoadFromStream(stream);
    uint8_t b[13];
    ReadExact(stream, b, 13);
    Record.BlockSize = b[0];
    Record.Left = LE16(b + 1);
    Record.Top = LE16(b + 3);
    Record.Width = LE16(b + 5);
    Record.Height = LE16(b + 7);
    Record.CellWidth = b[9];
    Record.CellHeight = b[10];
    Record.TextFGColorIndex = b[11];
    Record.TextBGColorIndex = b[12];
    ReadSubBlockStrings(stream, Text);
}

void TGifCommentExtension::SaveToStream(fw::TStream& stream) {
    TGifExtension::SaveToStream(stream);
    WriteSubBlockStrings(stream, Text);
}

void TGifCommentExtension::LoadFromStream(fw::TStream& stream) {
    TGifExtension::LoadFromStream(stream);
    ReadSubBlockStrings(stream, Text);
}

void TGifApplicationExtension::SetIdentifier(const std::string& id) {
    std::memset(ident_, 0, sizeof ident_);
    std::memcpy(ident_, id.data(), std::min<size_t>(id.size(), 11));
}

void TGifApplicationExtension::SaveToStream(fw::TStream& stream) {
    TGifExtension::SaveToStream(stream);
    PutByte(stream, 11);
    stream.WriteBuffer(ident_, 11);
    WriteSubBlocks(stream);
}

void TGifApplicationExtension::LoadFromStream(fw::TStream& stream) {
    TGifExtension::LoadFromStream(stream);
    uint8_t size;
    ReadExact(stream, &size, 1);
    if (size < 10) RaiseGIFError(gifmsg::UnsupportedAppBlockSize);
    std::memset(ident_, 0, sizeof ident_);
    if (size == 10) {
        ReadExact(stream, ident_, 10);
    } else {
        ReadExact(stream, ident_, 11);
        if (size > 11) {
            std::vector<char> skip(size - 11);
            ReadExact(stream, skip.data(), size - 11);
        }
    }
    ReadSubBlocks(stream);
}

void TGifUnknownAppExtension::WriteSubBlocks(fw::TStream& stream) {
    for (const std::string& b : Blocks) {
        if (b.empty()) continue;
        size_t pos = 0;
        while (pos < b.size()) {
            size_t n = std::min<size_t>(255, b.size() - pos);
            PutByte(stream, uint8_t(n));
            stream.WriteBuffer(b.data() + pos, int64_t(n));
            pos += n;
        }
    }
    PutByte(stream, 0);
}

void TGifUnknownAppExtension::ReadSubBlocks(fw::TStream& stream) {
    Blocks.clear();
    uint8_t len;
    while (GetByte(stream, len) && len != 0) {
        std::string block(len, '\0');
        ReadExact(stream, block.data(), len);
        Blocks.push_back(std::move(block));
    }
}

TGifAppExtNSLoop::TGifAppExtNSLoop(TGifSubImage* frame) : TGifApplicationExtension(frame) {
    SetIdentifier("NETSCAPE2.0");
}

void TGifAppExtNSLoop::WriteSubBlocks(fw::TStream& stream) {
    uint8_t a[4] = {3, 1, uint8_t(LoopCount), uint8_t(LoopCount >> 8)};
    stream.WriteBuffer(a, 4);
    if (BufferBytes != 0) {
        uint8_t b[6] = {5, 2, uint8_t(BufferBytes), uint8_t(BufferBytes >> 8),
                        uint8_t(BufferBytes >> 16), uint8_t(BufferBytes >> 24)};
        stream.WriteBuffer(b, 6);
    }
    PutByte(stream, 0);
}

void TGifAppExtNSLoop::ReadSubBlocks(fw::TStream& stream) {
    uint8_t len;
    while (GetByte(stream, len) && len != 0) {
        uint8_t block[255];
        ReadExact(stream, block, len);
        uint8_t id = block[0] & 7;
        if (id == 1) {
            if (len < 3) RaiseGIFError(gifmsg::InvalidData);
            LoopCount = LE16(block + 1);
        } else if (id == 2) {
            if (len < 5) RaiseGIFError(gifmsg::InvalidData);
            BufferBytes = uint32_t(block[1]) | (uint32_t(block[2]) << 8) |
                          (uint32_t(block[3]) << 16) | (uint32_t(block[4]) << 24);
        }
    }
}

// ---- frames --------------------------------------------------------------------------------

TGifSubImage::TGifSubImage(TGifPicture* image) : TGifItem(image), colorMap_(this) {}

TGifSubImage::~TGifSubImage() {
    Clear();
    if (image_) image_->Frames().Remove(this);
}

TGifFormatVersion TGifSubImage::RequiredVersion() const {
    if (colorMap_.Sorted() || !extensions_.empty()) return TGifFormatVersion::gv89a;
    return TGifFormatVersion::gv87a;
}

void TGifSubImage::SetInterlaced(bool v) {
    desc_.PackedFields = uint8_t(v ? desc_.PackedFields | 0x40 : desc_.PackedFields & ~0x40);
}

TGifColorMap& TGifSubImage::EffectiveColorMap() {
    if (colorMap_.Count() > 0) return colorMap_;
    if (image_ && image_->GlobalColorMap().Count() > 0) return image_->GlobalColorMap();
    return colorMap_;
}

int TGifSubImage::TransparentColorIndex() const {
    if (!HasTransparency || !GraphicControlExtension) return -1;
    return GraphicControlExtension->TransparentColorIndex();
}

void TGifSubImage::Clear() {
    FreeBitmap();
    FreeMask();
    palette_ = TPalette();
    FreePixels();
    colorMap_.Clear();
    while (!extensions_.empty()) DeleteExtension(ExtensionCount() - 1);
    HasTransparency = false;
    GraphicControlExtension = nullptr;
    desc_ = TImageDescriptor{};
}

bool TGifSubImage::IsEmpty() const {
    return pixels_.empty() || desc_.Width == 0 || desc_.Height == 0;
}

void TGifSubImage::AllocPixels() {
    FreePixels();
    FreeBitmap();
    FreeMask();
    int64_t n = int64_t(desc_.Width) * desc_.Height;
    pixels_.Zeroed(n > 0 ? size_t(n) : 0);
}

void TGifSubImage::FreePixels() {
    pixels_.clear();
}

void TGifSubImage::NeedPixels() {
    if (pixels_.empty()) AllocPixels();
    if (pixels_.empty()) RaiseGIFError(gifmsg::ImageEmpty);
}

uint8_t* TGifSubImage::RowAddress(int y) {
    if (y < 0 || y >= desc_.Height) RaiseGIFError(gifmsg::InvalidPixelCoordinates);
    NeedPixels();
    return pixels_.data() + int64_t(y) * desc_.Width;
}

uint8_t& TGifSubImage::PixelAt(int x, int y) {
    if (x < 0 || x >= desc_.Width) RaiseGIFError(gifmsg::InvalidPixelCoordinates);
    return RowAddress(y)[x];
}

void TGifSubImage::PlaceFrame(int left, int top, int width, int height) {
    auto fits = [](int v) { return v >= 0 && v <= 0xFFFF; };
    if (!fits(left) || !fits(top) || !fits(width) || !fits(height))
        RaiseGIFError(gifmsg::InvalidDimensions);
    const bool resized = width != desc_.Width || height != desc_.Height;
    desc_.Left = uint16_t(left);
    desc_.Top = uint16_t(top);
    desc_.Width = uint16_t(width);
    desc_.Height = uint16_t(height);
    if (resized) AllocPixels();
    if (!image_) return;
    bool warned = false;
    TLogicalScreenDescriptor& lsd = image_->Header().Descriptor();
    if (left + width > lsd.LogicalScreenWidth) {
        if (lsd.LogicalScreenWidth > 0) {
            ReportWarning(1, gifmsg::WidthTooSmall);
            warned = true;
        }
        lsd.LogicalScreenWidth = uint16_t(std::min(left + width, 0xFFFF));
    }
    if (top + height > lsd.LogicalScreenHeight) {
        if (lsd.LogicalScreenHeight > 0) {
            ReportWarning(1, gifmsg::HeightTooSmall);
            warned = true;
        }
        lsd.LogicalScreenHeight = uint16_t(std::min(top + height, 0xFFFF));
    }
    if (warned) ReportWarning(1, gifmsg::ExceedsScreen);
}

void TGifSubImage::PreparePackedFields() {
    uint8_t pf = desc_.PackedFields & 0x58;  // interlace and the reserved bits stay
    if (colorMap_.Count() > 0) {
        pf |= 0x80;
        if (colorMap_.Sorted()) pf |= 0x20;
        pf |= uint8_t((colorMap_.TableBits() - 1) & 7);
    }
    desc_.PackedFields = pf;
}

void TGifSubImage::Assign(const fw::TPersistent& source) {
    if (&source == this) return;
    if (auto* bmp = dynamic_cast<const fw::TBitmap*>(&source)) {
        AssignBitmap(*bmp);
        return;
    }
    if (auto* pic = dynamic_cast<const fw::TPicture*>(&source)) {
        if (pic->Graphic())
            Assign(*pic->Graphic());
        else
            Clear();
        return;
    }
    auto* src = dynamic_cast<const TGifSubImage*>(&source);
    if (!src) {
        if (auto* g = dynamic_cast<const fw::TGraphic*>(&source)) {
            AssignGraphic(*g);
            return;
        }
        TGifItem::Assign(source);
        return;
    }
    Clear();
    if (src->IsEmpty() && src->extensions_.empty()) return;
    desc_ = src->desc_;
    colorMap_.Assign(src->colorMap_);
    pixels_ = src->pixels_;
    for (const auto& e : src->extensions_) {
        fw::TMemoryStream m;
        e->SaveToStream(m);
        m.SetPosition(1);
        TGifExtensionFactory f = FindExtensionClass(m);
        m.SetPosition(0);
        if (!f) continue;
        std::unique_ptr<TGifExtension> copy(f(this));
        copy->LoadFromStream(m);
        AddExtension(std::move(copy));
    }
    HasTransparency = src->HasTransparency;
    if (src->bitmap_) bitmap_ = std::make_unique<fw::TBitmap>(*src->bitmap_);
}

int TGifSubImage::AddExtension(std::unique_ptr<TGifExtension> ext) {
    extensions_.push_back(std::move(ext));
    return ExtensionCount() - 1;
}

void TGifSubImage::DeleteExtension(int index) {
    std::unique_ptr<TGifExtension> ext = std::move(extensions_.at(index));
    extensions_.erase(extensions_.begin() + index);
    ext.reset();  // its destructor finds itself gone from the list
}

void TGifSubImage::RemoveExtension(TGifExtension* ext) {
    for (size_t i = 0; i < extensions_.size(); ++i)
        if (extensions_[i].get() == ext) {
            extensions_[i].release();
            extensions_.erase(extensions_.begin() + i);
            return;
        }
}

void TGifSubImage::LoadExtensions(fw::TStream& stream) {
    uint8_t b;
    if (!GetByte(stream, b)) return;
    while (b != kImageSeparator && b != kTrailer) {
        if (b != kExtensionIntroducer) {
            ReportWarning(1, gifmsg::InvalidExtensionIntroducer);
            break;
        }
        TGifExtensionFactory f = FindExtensionClass(stream);
        if (!f) RaiseGIFError(gifmsg::UnknownExtensionType);
        StepBack(stream);
        std::unique_ptr<TGifExtension> ext(f(this));
        ext->LoadFromStream(stream);
        AddExtension(std::move(ext));
        if (!GetByte(stream, b)) return;
    }
    StepBack(stream);
}

int64_t MaxPixelsFromData(int64_t bytes) {
    // Every code takes at least 2 bits; the k-th code after a clear stands for at most k
    // pixels, and never for more than the decoder's stack holds.
    const int64_t codes = std::max<int64_t>(bytes, 0) * 4 + 1;
    const int64_t longest = 8192;
    if (codes <= longest) return codes * (codes + 1) / 2;
    return longest * (longest + 1) / 2 + (codes - longest) * longest;
}

void TGifPixelBudget::Charge(int64_t pixels, int64_t bytesLeft) {
    const int64_t unbacked = std::max<int64_t>(0, pixels - MaxPixelsFromData(bytesLeft));
    if (pixels > kMaxPicturePixels - total_ || unbacked > kUnbackedPixels - unbacked_)
        RaiseGIFError(gifmsg::InvalidDimensions);
    total_ += pixels;
    unbacked_ += unbacked;
}

void TGifSubImage::LoadFromStream(fw::TStream& stream) {
    Clear();
    LoadExtensions(stream);
    uint8_t b;
    if (!GetByte(stream, b)) return;
    StepBack(stream);
    if (b == kTrailer || b == 0) return;
    uint8_t d[10];
    ReadExact(stream, d, 10);
    desc_.ImageSeparator = d[0];
    desc_.Left = LE16(d + 1);
    desc_.Top = LE16(d + 3);
    desc_.Width = LE16(d + 5);
    desc_.Height = LE16(d + 7);
    desc_.PackedFields = d[9];
    if (desc_.Width == 0 || desc_.Height == 0) {
        if (image_) {
            desc_.Width = uint16_t(image_->Width());
            desc_.Height = uint16_t(image_->Height());
        }
        ReportWarning(1, gifmsg::ExceedsScreen);
    }
    if (desc_.PackedFields & 0x80) {
        colorMap_.ReadTable(stream, 2 << (desc_.PackedFields & 7));
    }
    // A small file may not make us allocate huge frames.
    const int64_t pixels = int64_t(desc_.Width) * desc_.Height;
    const int64_t left = stream.Size() - stream.Position();
    if (image_) {
        image_->PixelBudget().Charge(pixels, left);
    } else {
        TGifPixelBudget own;
        own.Charge(pixels, left);
    }
    DecompressFrame(*this, stream);
}

void TGifSubImage::SaveToStream(fw::TStream& stream) {
    for (const auto& e : extensions_) e->SaveToStream(stream);
    if (IsEmpty()) return;
    PreparePackedFields();
    PutByte(stream, kImageSeparator);
    WriteLE16(stream, desc_.Left);
    WriteLE16(stream, desc_.Top);
    WriteLE16(stream, desc_.Width);
    WriteLE16(stream, desc_.Height);
    PutByte(stream, desc_.PackedFields);
    colorMap_.WriteTable(stream);
    CompressFrame(*this, stream);
}

// ---- trailer and frame list ----------------------------------------------------------------

void TGifTrailer::SaveToStream(fw::TStream& stream) { PutByte(stream, kTrailer); }

void TGifTrailer::LoadFromStream(fw::TStream& stream) {
    uint8_t b;
    if (GetByte(stream, b) && b != kTrailer) ReportWarning(1, gifmsg::InvalidTrailer);
}

TGifPictureList::~TGifPictureList() { Clear(); }

int TGifPictureList::Add(TGifSubImage* item) {
    items_.push_back(item);
    return Count() - 1;
}

void TGifPictureList::Delete(int index) {
    TGifSubImage* item = items_.at(index);
    items_.erase(items_.begin() + index);
    delete item;  // its destructor's Remove finds nothing left to unlink
}

void TGifPictureList::Clear() {
    while (!items_.empty()) Delete(0);
}

void TGifPictureList::Remove(TGifSubImage* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
}

void TGifPictureList::SaveToStream(fw::TStream& stream) {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        items_[i]->SaveToStream(stream);
        if (image_)
            image_->Progress(TProgressStage::psRunning, uint8_t((i + 1) * 100 / count), false,
                             gifmsg::Saving);
    }
}

void TGifPictureList::LoadFromStream(fw::TStream& stream, TGifPicture* image) {
    uint8_t b;
    if (!GetNonZeroByte(stream, b)) return;
    while (b != kTrailer) {
        StepBack(stream);
        if (b != kExtensionIntroducer && b != kImageSeparator) {
            if (image) image->ReportWarning(nullptr, 1, gifmsg::UnknownBlockType);
            return;
        }
        auto frame = std::make_unique<TGifSubImage>(image);
        frame->LoadFromStream(stream);
        Add(frame.release());
        if (image) {
            int64_t size = stream.Size();
            int percent = size > 0 ? int(stream.Position() * 100 / size) : 100;
            image->Progress(TProgressStage::psRunning, uint8_t(std::clamp(percent, 0, 100)), false,
                            gifmsg::Loading);
        }
        if (!GetNonZeroByte(stream, b)) return;
    }
    StepBack(stream);
}

}  // namespace image
