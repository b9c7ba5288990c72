#include "richtext/document/rt_data_objects.h"

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/image_decode.h"
#include "framework/graphics/metafile.h"

#include <algorithm>
#include <cstdint>

#include "richtext/document/rt_framework.h"

namespace richtext {

namespace {

void PutU32(fw::TStream& s, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    s.WriteBuffer(b, 4);
}

uint32_t GetU32(fw::TStream& s) {
    uint8_t b[4];
    if (s.Read(b, 4) != 4) throw fw::EReadError("object data too short");
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void PutBytes(fw::TStream& s, const std::string& v) {
    PutU32(s, static_cast<uint32_t>(v.size()));
    if (!v.empty()) s.WriteBuffer(v.data(), static_cast<int64_t>(v.size()));
}

// A length is checked against the bytes left before anything is allocated.
std::string GetBytes(fw::TStream& s) {
    uint32_t n = GetU32(s);
    if (int64_t(n) > s.Size() - s.Position()) throw fw::EReadError("object data too short");
    std::string v(n, '\0');
    if (n && s.Read(v.data(), n) != int64_t(n)) throw fw::EReadError("object data too short");
    return v;
}

std::string Num(int64_t v) { return std::to_string(v); }

// Hex digits in lines of 128, as RTF writers lay out picture data.
std::string HexLines(const char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string r;
    r.reserve(n * 2 + n / 64 * 2 + 2);
    for (size_t i = 0; i < n; ++i) {
        if (i % 64 == 0) r += "\r\n";
        uint8_t b = static_cast<uint8_t>(p[i]);
        r += digits[b >> 4];
        r += digits[b & 15];
    }
    return r;
}

void Write(fw::TStream& out, const std::string& s) {
    if (!s.empty()) out.WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

}  // namespace

TRtPictureData::TRtPictureData(fw::TComponent* owner) : TRtOImageObject(owner) {
    SetWriteRTFMode(TRtObjectWriteRTFMode::wobOnlyRTF);
}

namespace {

// The bitmap file of device-independent bitmap data: the file header put in front of it.
std::string BitmapFileOf(const std::string& dib) {
    if (dib.compare(0, 2, "BM") == 0) return dib;
    if (dib.size() < 40) throw fw::EInvalidGraphic("Bitmap data too short");
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(dib[at + size_t(i)]);
        return v;
    };
    const uint32_t header = u32(0);
    const uint32_t bits = header >= 16 ? (u32(14) & 0xFFFF) : 24;
    uint32_t colours = header >= 36 ? u32(32) : 0;
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    uint32_t offset = 14 + header + std::min<uint32_t>(colours, 256) * 4;
    if (header == 40 && u32(16) == 3) offset += 12;  // bit-field masks
    const uint32_t size = uint32_t(dib.size()) + 14;
    std::string h = "BM";
    for (uint32_t v : {size, 0u, offset})
        for (int i = 0; i < 4; ++i) h.push_back(char((v >> (8 * i)) & 0xFF));
    return h + dib;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

uint16_t U16(const std::string& b, size_t at) {
    return at + 2 <= b.size() ? uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)) : 0;
}
uint32_t U32(const std::string& b, size_t at) { return uint32_t(U16(b, at)) | (uint32_t(U16(b, at + 2)) << 16); }

// Whether the Windows metafile records (from at) set a window extent of their own.
bool SetsWindowExtent(const std::string& b, size_t at) {
    if (at + 18 > b.size()) return false;
    size_t off = at + size_t(U16(b, at + 2)) * 2;
    for (int count = 0; count < 1000000 && off + 6 <= b.size(); ++count) {
        const size_t size = size_t(U32(b, off)) * 2;
        const uint16_t fn = U16(b, off + 4);
        if (fn == 0x020C) return true;  // SetWindowExt
        if (size < 6 || fn == 0) break;
        off += size;
    }
    return false;
}

}  // namespace

std::string TRtPictureData::MetafileFileBytes() const {
    if (Kind != rtpkWindowsMetafile) return Bytes;
    if (U32(Bytes, 0) == kPlaceableKey) return Bytes;
    // The reader leaves 22 bytes of room in front of the records (zero until filled in).
    const bool room = Bytes.size() >= 22 && Bytes.find_first_not_of('\0') >= 22;
    const std::string records = room ? Bytes.substr(22) : Bytes;
    if (SetsWindowExtent(records, 0)) return records;
    // Without a window of its own the picture's box is its "\picw" x "\pich" in the units of
    // its mapping mode: the placeable header says so.
    const int16_t w = static_cast<int16_t>(std::clamp<int32_t>(PicWidth, 1, 32767));
    const int16_t h = static_cast<int16_t>(std::clamp<int32_t>(PicHeight, 1, 32767));
    uint16_t words[11] = {uint16_t(kPlaceableKey & 0xFFFF), uint16_t(kPlaceableKey >> 16), 0, 0, 0,
                          uint16_t(w), uint16_t(h), 1440, 0, 0, 0};
    for (int i = 0; i < 10; ++i) words[10] ^= words[i];
    std::string header;
    for (uint16_t v : words) {
        header.push_back(char(v & 0xFF));
        header.push_back(char(v >> 8));
    }
    return header + records;
}

const fw::TGraphic& TRtPictureData::Graphic() {
    if (decoded_ && decodedFrom_ == Bytes) return *decoded_;
    decoded_.reset();
    std::shared_ptr<fw::TGraphic> g;
    switch (Kind) {
    case rtpkDIBitmap:
    case rtpkBitmap:
    case rtpkBitmapFile: {
        auto bmp = std::make_shared<fw::TBitmap>();
        fw::TMemoryStream ms;
        const std::string file = BitmapFileOf(Bytes);
        ms.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
        ms.SetPosition(0);
        bmp->LoadFromStream(ms);
        g = std::move(bmp);
        break;
    }
    case rtpkPNG:
    case rtpkJPEG: {
        auto bmp = std::make_shared<fw::TBitmap>();
        std::string error;
        if (!fw::DecodeImageData(Bytes, Kind == rtpkPNG ? "PNG" : "JPEG", *bmp, error))
            throw fw::EInvalidGraphic(error);
        g = std::move(bmp);
        break;
    }
    case rtpkWindowsMetafile:
    case rtpkEnhancedMetafile: {
        auto mf = std::make_shared<fw::TMetafile>();
        fw::TMemoryStream ms;
        const std::string file = MetafileFileBytes();
        ms.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
        ms.SetPosition(0);
        mf->LoadFromStream(ms);
        g = std::move(mf);
        break;
    }
    default: throw fw::EInvalidGraphic("Unknown picture kind");
    }
    decoded_ = std::move(g);
    decodedFrom_ = Bytes;
    return *decoded_;
}

void TRtPictureData::Paint() {
    if (!Canvas || Bytes.empty()) return;
    if (!UpdateLayoutRect()) return;
    const fw::TGraphic& g = Graphic();
    const TRtRect& r = ObjectRect;
    Canvas->StretchDraw(fw::TRect{r.Left, r.Top, r.Right, r.Bottom}, g);
}

int32_t TRtPictureData::PicturePixelWidth() { return Kind == rtpkWindowsMetafile || Kind == rtpkEnhancedMetafile ? 0 : PicWidth; }
int32_t TRtPictureData::PicturePixelHeight() { return Kind == rtpkWindowsMetafile || Kind == rtpkEnhancedMetafile ? 0 : PicHeight; }

void TRtPictureData::ReadRTFData(fw::TStream& data) {
    const TRtRtfPictureProps* p = ReaderPictureProps(Reader);
    Bytes.clear();
    int64_t n = data.Size();
    if (n > 0) {
        Bytes.resize(static_cast<size_t>(n));
        data.SetPosition(0);
        data.Read(Bytes.data(), n);
    }
    if (!p) return;
    Kind = p->Kind;
    PicWidth = p->PicWidth;
    PicHeight = p->PicHeight;
    GoalWidth = p->GoalWidth;
    GoalHeight = p->GoalHeight;
    ScaleX = p->ScaleX;
    ScaleY = p->ScaleY;
    BitsPerPixel = p->BitsPerPixel;
    Planes = p->Planes;
    WidthBytes = p->WidthBytes;
    MapMode = p->MapMode;
    // The goal size in twips, else 15 twips a pixel, scaled by percent; sizes from a file can
    // be anything, so the sums are made in 64 bits and kept within the int range.
    auto twips = [](int32_t goal, int32_t pixels, int32_t scale) {
        int64_t v = goal ? int64_t(goal) : int64_t(pixels) * 15;
        v = std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
        if (scale > 0) v = std::clamp<int64_t>(v * scale / 100, INT32_MIN, INT32_MAX);
        return static_cast<int32_t>(v);
    };
    const int32_t w = twips(GoalWidth, PicWidth, ScaleX), h = twips(GoalHeight, PicHeight, ScaleY);
    if (w > 0) SetWidthTW(w);
    if (h > 0) SetHeightTW(h);
    DataLoaded = true;
}

std::string TRtPictureData::PictRtf() const {
    if (Bytes.empty()) return {};
    std::string o = "{\\pict";
    size_t skip = 0;
    switch (Kind) {
    case rtpkWindowsMetafile:
        o += "\\wmetafile" + Num(MapMode ? MapMode : 8);
        skip = Bytes.size() >= 22 ? 22 : 0;  // the room of the placeable header is not RTF data
        break;
    case rtpkEnhancedMetafile: o += "\\emfblip"; break;
    case rtpkDIBitmap:
    case rtpkBitmapFile: o += "\\dibitmap0"; break;
    case rtpkBitmap: o += "\\wbitmap0"; break;
    case rtpkPNG: o += "\\pngblip"; break;
    case rtpkJPEG: o += "\\jpegblip"; break;
    default: return {};
    }
    if (Kind == rtpkDIBitmap || Kind == rtpkBitmap || Kind == rtpkBitmapFile) {
        if (BitsPerPixel) o += "\\wbmbitspixel" + Num(BitsPerPixel);
        o += "\\wbmplanes1";
        if (WidthBytes) o += "\\wbmwidthbytes" + Num(WidthBytes);
    }
    o += "\\picw" + Num(PicWidth) + "\\pich" + Num(PicHeight);
    // the object's size is the goal: scaling is already in it
    o += "\\picwgoal" + Num(WidthTW_) + "\\pichgoal" + Num(HeightTW_);
    o += HexLines(Bytes.data() + skip, Bytes.size() - skip);
    o += "}";
    return o;
}

void TRtPictureData::WriteRTFData(fw::TStream& out) { Write(out, PictRtf()); }

void TRtPictureData::SaveData(fw::TStream& s) {
    uint8_t k = Kind;
    s.WriteBuffer(&k, 1);
    for (int32_t v : {PicWidth, PicHeight, GoalWidth, GoalHeight, ScaleX, ScaleY, BitsPerPixel, Planes, WidthBytes, MapMode})
        PutU32(s, static_cast<uint32_t>(v));
    PutBytes(s, Bytes);
}

void TRtPictureData::LoadData(fw::TStream& s) {
    uint8_t k = 0;
    if (s.Read(&k, 1) != 1) throw fw::EReadError("object data too short");
    Kind = std::min<uint8_t>(k, rtpkJPEG);
    int32_t* fields[] = {&PicWidth, &PicHeight, &GoalWidth, &GoalHeight, &ScaleX, &ScaleY, &BitsPerPixel, &Planes, &WidthBytes, &MapMode};
    for (int32_t* f : fields) *f = static_cast<int32_t>(GetU32(s));
    Bytes = GetBytes(s);
}

void TRtOleData::ReadRTFData(fw::TStream& data) {
    TRtPictureData::ReadRTFData(data);
    if (const TRtRtfObjectProps* o = ReaderObjectProps(Reader)) {
        OleClass = o->ClassName;
        OleName = o->ObjectName;
        OleWidth = o->Width;
        OleHeight = o->Height;
        OleBytes = o->Data;
        if (Bytes.empty()) {
            if (OleWidth > 0) SetWidthTW(OleWidth);
            if (OleHeight > 0) SetHeightTW(OleHeight);
        }
    }
}

void TRtOleData::WriteRTFData(fw::TStream& out) {
    std::string o = "{\\object\\objemb";
    auto text = [](const std::string& s) {
        std::string r;
        for (unsigned char c : s) {
            if (c == '\\' || c == '{' || c == '}') { r += '\\'; r += char(c); }
            else if (c >= 32 && c < 128) r += char(c);
        }
        return r;
    };
    if (!OleClass.empty()) o += "{\\*\\objclass " + text(OleClass) + "}";
    if (!OleName.empty()) o += "{\\*\\objname " + text(OleName) + "}";
    o += "\\objw" + Num(OleWidth ? OleWidth : WidthTW_) + "\\objh" + Num(OleHeight ? OleHeight : HeightTW_);
    if (!OleBytes.empty()) o += "{\\*\\objdata" + HexLines(OleBytes.data(), OleBytes.size()) + "}";
    std::string pict = PictRtf();
    if (!pict.empty()) o += "{\\result " + pict + "}";
    o += "}";
    Write(out, o);
}

void TRtOleData::SaveData(fw::TStream& s) {
    TRtPictureData::SaveData(s);
    PutBytes(s, OleClass);
    PutBytes(s, OleName);
    PutU32(s, static_cast<uint32_t>(OleWidth));
    PutU32(s, static_cast<uint32_t>(OleHeight));
    PutBytes(s, OleBytes);
}

void TRtOleData::LoadData(fw::TStream& s) {
    TRtPictureData::LoadData(s);
    OleClass = GetBytes(s);
    OleName = GetBytes(s);
    OleWidth = static_cast<int32_t>(GetU32(s));
    OleHeight = static_cast<int32_t>(GetU32(s));
    OleBytes = GetBytes(s);
}

void TRtUnknownObject::SaveData(fw::TStream& s) {
    PutBytes(s, OriginalClass);
    PutBytes(s, Rest);
}

void TRtUnknownObject::LoadData(fw::TStream& s) {
    OriginalClass = GetBytes(s);
    Rest = GetBytes(s);
}

std::string TRtUnknownObject::OriginalStream() const {
    fw::TMemoryStream ms;
    WriteObjectHeader(ms, OriginalClass);
    std::string r(reinterpret_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size()));
    return r + Rest;
}

void RegisterDataObjectClasses() {
    RegisterClassOnce<TRtPictureData>("TRtPictureData");
    RegisterClassOnce<TRtOleData>("TRtOleData");
    RegisterClassOnce<TRtUnknownObject>("TRtUnknownObject");
    // pictures of these kinds are kept as data until a class that draws them registers itself
    // (the library's start-up runs this once; finalization empties the registry again)
    for (const char* ext : {".BMP", ".WMF", ".EMF", ".PNG", ".JPG"})
        RegisterObjectClassForExtension("TRtPictureData", ext);
}

}  // namespace richtext
