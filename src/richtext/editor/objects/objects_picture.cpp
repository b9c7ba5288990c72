// The picture object: its drawing on screens and printers, its RTF picture groups (written and
// read), its HTML image tag and picture file, and its data in the object stream. The paint box
// that a program event draws is here too, as it paints through the picture.
#include <algorithm>
#include <cstring>

#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/image_decode.h"
#include "framework/graphics/metafile.h"
#include "framework/system/image_files.h"
#include "richtext/document/html_reader.h"
#include "richtext/document/html_writer.h"
#include "richtext/document/rt_data_objects.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rtf_text.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/objects/objects_dib.h"
#include "richtext/editor/objects/rt_embedded_objects.h"

namespace richtext {

std::string HTMLPicturePrefix;
uint32_t HTMLPictureNumber = 1;

namespace objects {

int32_t ScreenPpi(const TRtObject& o) { return o.Engine && o.Engine->ScreenRes > 0 ? o.Engine->ScreenRes : 96; }

std::string HtmlText(const std::string& s) { return HtmlEscape(s); }

std::string TagValue(TRtObject& o, const std::string& name, bool* present) {
    auto* html = dynamic_cast<TRtHTMLReader*>(o.Reader);
    if (present) *present = html && html->HasTagValue(name);
    return o.Reader ? o.Reader->GetTagValue(name) : std::string();
}


void Out(fw::TStream& s, const std::string& text) {
    if (!text.empty()) s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

}  // namespace objects

using namespace objects;

namespace {

std::string StreamBytes(fw::TStream& s) {
    const int64_t n = s.Size() - s.Position();
    std::string b(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) s.ReadBuffer(b.data(), n);
    return b;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

}  // namespace

// ---------------------------------------------------------------- construction and picture

TRtOImage::TRtOImage(fw::TComponent* owner) : TRtOImageObject(owner), image_(std::make_unique<fw::TImage>(nullptr)) {
    image_->Picture().OnChange = [this](fw::TPersistent*) {
        if (!readingPicture_) asRead_.reset();  // a changed picture is written from itself
        FontChanged();
    };
    // other programs see the picture, this one reads the object stream and skips the picture
    SetWriteRTFMode(TRtObjectWriteRTFMode::wobBoth);
}

TRtOImage::~TRtOImage() {
    if (image_) image_->Picture().OnChange = nullptr;
}

fw::TPicture* TRtOImage::GetPicture() { return &image_->Picture(); }

void TRtOImage::SetPicture(const fw::TPicture& picture) { image_->Picture().Assign(picture); }

void TRtOImage::SetControl(fw::TControl* control) { foreignControl_ = control; }

fw::TControl* TRtOImage::GetControl() { return foreignControl_ ? foreignControl_ : image_.get(); }

void TRtOImage::Assign(const fw::TPersistent& source) {
    if (auto* img = dynamic_cast<const fw::TImage*>(&source)) {
        image_->Picture().Assign(const_cast<fw::TImage*>(img)->Picture());
        return;
    }
    if (auto* pic = dynamic_cast<const fw::TPicture*>(&source)) {
        if (dynamic_cast<fw::TBitmap*>(pic->Graphic()) || dynamic_cast<fw::TMetafile*>(pic->Graphic())) {
            image_->Picture().Assign(*pic);
            return;
        }
    }
    if (auto* other = dynamic_cast<const TRtOImage*>(&source)) {
        image_->Picture().Assign(*const_cast<TRtOImage*>(other)->GetPicture());
        return;
    }
    TRtOImageObject::Assign(source);
}

std::string TRtOImage::GetFileFilter() { return RtMessage(kMsgGraphicFilter); }

std::string TRtOImage::GetDataFormat() {
    fw::TGraphic* g = image_->Picture().Graphic();
    if (dynamic_cast<fw::TBitmap*>(g)) return "BMP";
    if (auto* m = dynamic_cast<fw::TMetafile*>(g)) return m->Enhanced() ? "EMF" : "WMF";
    return {};
}

// ---------------------------------------------------------------- painting

bool TRtOImage::IsRasterDisplay(const fw::TCanvas* canvas) const {
    if (!canvas || dynamic_cast<const fw::TMetafileCanvas*>(canvas)) return false;
    if (auto* io = dynamic_cast<const TRtRTFTextIo*>(Engine)) {
        if (io->Printing || (io->PaintMode & rtpmOutput)) return false;
    } else if (Engine && Engine->Printing) {
        return false;
    }
    return true;
}

void TRtOImage::PaintPicture(fw::TCanvas& canvas, const fw::TRect& rect, bool raster) {
    fw::TGraphic* g = image_->Picture().Graphic();
    if (auto* m = dynamic_cast<fw::TMetafile*>(g); m && !m->Empty()) {
        // played into a bitmap, then copied into the rectangle: the same on every device. It
        // is played at the rectangle's size (at most 4096 pixels a side), which shows what
        // playing it at its own size and stretching shows, without the rounding of a drawing
        // whose declared size is a few pixels and without a huge declared size costing memory.
        const int32_t w = std::clamp(rect.Right - rect.Left, 1, 4096);
        const int32_t h = std::clamp(rect.Bottom - rect.Top, 1, 4096);
        fw::TBitmap b(w, h, fw::TPixelFormat::pf24bit);
        b.Canvas().Brush().SetColor(fw::clWhite);
        b.Canvas().FillRect(fw::Rect(0, 0, w, h));
        m->Draw(b.Canvas(), fw::Rect(0, 0, w, h));
        canvas.StretchDraw(rect, b);
        return;
    }
    if (raster && !Transparent) {
        if (g && !g->Empty()) canvas.StretchDraw(rect, *g);
        return;
    }
    if (auto* b = dynamic_cast<fw::TBitmap*>(g); b && !b->Empty()) {
        fw::TBitmap copy(*b);
        if (Transparent && raster) {
            // the colour of the bottom-right pixel is left out
            transparentColor_ = copy.PixelColor(copy.Width() - 1, copy.Height() - 1);
            copy.SetTransparentColor(transparentColor_);
            copy.SetTransparent(true);
        }
        canvas.StretchDraw(rect, copy);
        return;
    }
    fw::TCanvasToolsKeeper keep(canvas);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(fw::clWindow);
    canvas.FillRect(rect);
    std::string text = TextObj ? TextObj->GetText() : std::string();
    if (text.empty()) text = ObjName();
    if (text.empty()) text = "<Graphic>";
    canvas.Font().SetColor(fw::clWindowText);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
    canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, text.substr(0, 60));
}

void TRtOImage::Paint() {
    if (!Canvas || !UpdateLayoutRect()) return;
    if (asRead_ && !asRead_->Bytes.empty()) {
        fw::TGraphic* g = image_->Picture().Graphic();
        // damaged data raises here, and the engine shows its placeholder
        if (!g || g->Empty()) asRead_->Graphic();
    }
    PaintPicture(*Canvas, ToRect(ObjectRect), IsRasterDisplay(Canvas));
}

void TRtOPaintBox::Paint() {
    if (OnPaint && !painted_ && UpdateLayoutRect()) {
        fw::TPicture& pic = image_->Picture();
        if (!dynamic_cast<fw::TBitmap*>(pic.Graphic())) pic.SetGraphic(std::make_unique<fw::TBitmap>());
        fw::TBitmap& b = pic.Bitmap();
        if (!stretch_ || b.Width() == 0 || b.Height() == 0) {
            UpdateScreenRect();
            b.SetSize(std::max(ScreenRect.Right - ScreenRect.Left, 1), std::max(ScreenRect.Bottom - ScreenRect.Top, 1));
        }
        // the handler's drawing is no change of the object
        auto keep = pic.OnChange;
        pic.OnChange = nullptr;
        try {
            OnPaint(this, b.Canvas());
        } catch (...) {
            pic.OnChange = keep;
            throw;
        }
        pic.OnChange = keep;
        painted_ = true;
    }
    TRtOImage::Paint();
}

// ---------------------------------------------------------------- RTF

void TRtOImage::WriteHex(fw::TStream& out, const std::string& bytes) {
    if (auto* w = dynamic_cast<TRtTextWriter*>(Writer); w && w->Stream == &out) {
        if (w->WriteHexBlock(bytes.data(), int(bytes.size())) != 0) throw fw::EWriteError("The picture could not be written");
        return;
    }
    static const char digits[] = "0123456789abcdef";
    std::string r;
    r.reserve(bytes.size() * 2 + bytes.size() / 32);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i && i % 64 == 0) r += "\r\n";
        r += digits[uint8_t(bytes[i]) >> 4];
        r += digits[uint8_t(bytes[i]) & 15];
    }
    Out(out, r);
}

std::string TRtOImage::PictureRtf() {
    fw::TMemoryStream ms;
    WriteRTFData(ms);
    return ms.DataString();
}

void TRtOImage::WriteRTFData(fw::TStream& out) {
    const std::string name = !FileName().empty() ? FileName() : StreamName();
    if (!name.empty()) {
        auto* w = dynamic_cast<TRtTextWriter*>(Writer);
        if (w && w->CopyObjectsAsRTF) {
            std::string n = w->EscapeString(name);
            Out(out, ("\\{bmc " + n).substr(0, 195) + "\\}");
        } else {
            // inside the field's quotes a backslash is written doubled twice; the text is cut in
            // the name, never in the braces that close the field
            std::string n;
            for (unsigned char c : name) {
                if (c == '\\') n += "\\\\\\\\";
                else if (c == '{' || c == '}') { n += '\\'; n += char(c); }
                else if (c >= 32) n += char(c);
            }
            const std::string head = "\r{\\field{\\*\\fldinst{INCLUDEPICTURE \"", tail = "\" MERGEFORMAT}}}";
            size_t room = 400 - head.size() - tail.size();
            if (n.size() > room) {
                n.resize(room);
                while (!n.empty() && n.back() == '\\') n.pop_back();  // no half escape
            }
            Out(out, head + n + tail);
        }
        return;
    }
    if (asRead_) {
        // data this object did not take over as it is goes back as it came
        asRead_->SetWidthTW(WidthTW());
        asRead_->SetHeightTW(HeightTW());
        Out(out, asRead_->PictRtf());
        return;
    }
    fw::TGraphic* g = image_->Picture().Graphic();
    if (!g || g->Empty()) return;
    if (auto* m = dynamic_cast<fw::TMetafile*>(g)) {
        const bool enhanced = m->Enhanced();
        fw::TMemoryStream ms;
        m->SetEnhanced(false);
        try { m->SaveToStream(ms); } catch (...) { m->SetEnhanced(enhanced); throw; }
        m->SetEnhanced(enhanced);
        const std::string data = ms.DataString();
        const std::string goals = "\\picwgoal" + std::to_string(WidthTW()) + "\\pichgoal" + std::to_string(HeightTW());
        const bool placeable = GetU32(data, 0) == kPlaceableKey && data.size() > 22;
        // records that set their own window are kept without a placeable header
        const bool records = data.size() >= 18 && (GetU16(data, 0) == 1 || GetU16(data, 0) == 2) && GetU16(data, 2) == 9;
        if (placeable || records) {
            Out(out, "{\\pict\\wmetafile8\\picw" + std::to_string(MulDiv(WidthTW(), 254, 144)) + "\\pich" +
                         std::to_string(MulDiv(HeightTW(), 254, 144)) + goals + "\r\n");
            WriteHex(out, placeable ? data.substr(22) : data);
        } else if (GetU32(data, 0) == 1 && data.size() > 44 && data.compare(40, 4, " EMF") == 0) {
            // a metafile kept as enhanced-metafile bytes goes as such, never mislabelled
            Out(out, "{\\pict\\emfblip\\picw" + std::to_string(MulDiv(WidthTW(), 254, 144)) + "\\pich" +
                         std::to_string(MulDiv(HeightTW(), 254, 144)) + goals + "\r\n");
            WriteHex(out, data);
        } else {
            return;
        }
        Out(out, "}");
        return;
    }
    if (auto* b = dynamic_cast<fw::TBitmap*>(g)) {
        fw::TMemoryStream ms;
        b->SaveToStream(ms);
        const std::string file = ms.DataString();
        if (file.size() < 14 + 40) return;
        const int32_t width = int32_t(GetU32(file, 18)), height = std::abs(int32_t(GetU32(file, 22)));
        const int32_t planes = GetU16(file, 26), bits = GetU16(file, 28);
        const int32_t w96 = MulDiv(width, 1440, 96), h96 = MulDiv(height, 1440, 96);
        // a picture without width or height keeps the scale 100 (no division by zero)
        const int32_t sx = w96 > 0 ? MulDiv(WidthTW(), 100, w96) : 100;
        const int32_t sy = h96 > 0 ? MulDiv(HeightTW(), 100, h96) : 100;
        Out(out, "{\\pict\\dibitmap0\\wbmbitspixel" + std::to_string(bits) + "\\wbmplanes" + std::to_string(planes) +
                     "\\wbmwidthbytes" + std::to_string((int64_t(width) * bits + 7) / 8) + "\\picw" +
                     std::to_string(width) + "\\pich" + std::to_string(height) + "\\picscalex" + std::to_string(sx) +
                     "\\picscaley" + std::to_string(sy) + "\\picwgoal" + std::to_string(w96) + "\\pichgoal" +
                     std::to_string(h96) + "\r\n");
        WriteHex(out, file.substr(14));
        Out(out, "}");
    }
}

void TRtOImage::ReadRTFData(fw::TStream& data) {
    const TRtRtfPictureProps* p = ReaderPictureProps(Reader);
    if (!p || data.Size() == 0) return;
    int32_t gw = p->GoalWidth, gh = p->GoalHeight;
    if (p->ScaleX > 0) gw = MulDiv(gw, p->ScaleX, 100);
    if (p->ScaleY > 0) gh = MulDiv(gh, p->ScaleY, 100);
    if (!p->FileName.empty()) {
        SetStreamName(p->FileName);
        SetWidthTW(gw);
        SetHeightTW(gh);
        return;
    }
    data.SetPosition(0);
    std::string bytes = StreamBytes(data);
    asRead_ = std::make_unique<TRtPictureData>();
    asRead_->Reader = Reader;
    {
        fw::TMemoryStream copy(bytes);
        asRead_->ReadRTFData(copy);
    }
    asRead_->Reader = nullptr;
    fw::TPicture& pic = image_->Picture();
    readingPicture_ = true;
    try {
        switch (p->Kind) {
        case rtpkBitmap: {
            fw::TBitmap b;
            if (DdbToBitmap(bytes, p->PicWidth, p->PicHeight, p->BitsPerPixel, p->WidthBytes, b)) pic.Assign(b);
            break;
        }
        case rtpkDIBitmap: {
            const std::string file = DibToBitmapFile(bytes);
            if (!file.empty()) {
                fw::TBitmap b;
                fw::TMemoryStream ms(file);
                b.LoadFromStream(ms);
                pic.Assign(b);
                SetWidthTW(MulDiv(b.Width(), 1440, 96));
                SetHeightTW(MulDiv(b.Height(), 1440, 96));
            }
            data.SetPosition(0);
            break;
        }
        case rtpkWindowsMetafile: {
            if (bytes.size() < 22) break;
            // the records as the document library plays them: with their own window, or in
            // the picture's box as a placeable header gives it
            fw::TMetafile m;
            fw::TMemoryStream ms(asRead_->MetafileFileBytes());
            m.LoadFromStream(ms);
            m.SetEnhanced(false);
            pic.Assign(m);
            const int32_t mode = p->MapMode;
            SetWidthTW(mode == 8 ? MulDiv(p->PicWidth, 144, 254) : p->PicWidth);
            SetHeightTW(mode == 8 ? MulDiv(p->PicHeight, 144, 254) : p->PicHeight);
            break;
        }
        case rtpkEnhancedMetafile: {
            // kept as the enhanced metafile it is, so that it is written back whole
            fw::TMetafile m;
            fw::TMemoryStream ms(bytes);
            m.LoadFromStream(ms);
            pic.Assign(m);
            break;
        }
        case rtpkBitmapFile: {
            fw::TBitmap b;
            fw::TMemoryStream ms(bytes);
            b.LoadFromStream(ms);
            if (p->PicWidth > 0 && p->PicHeight > 0 && p->PicWidth <= 32767 && p->PicHeight <= 32767)
                b.SetSize(p->PicWidth, p->PicHeight);
            pic.Assign(b);
            SetWidthTW(MulDiv(p->PicWidth, 1440, 96));
            SetHeightTW(MulDiv(p->PicHeight, 1440, 96));
            break;
        }
        case rtpkPNG:
        case rtpkJPEG: {
            fw::TBitmap b;
            std::string error;
            if (!fw::DecodeImageData(bytes, p->Kind == rtpkPNG ? "PNG" : "JPEG", b, error))
                throw fw::EInvalidGraphic(error);
            pic.Assign(b);
            break;
        }
        default: break;
        }
    } catch (const std::exception&) {
        // picture data that cannot be loaded leaves the picture empty; the text reads on, the
        // data is kept as read and the picture shows as a placeholder
        pic.SetGraphic(nullptr);
    }
    readingPicture_ = false;
    if (!pic.Graphic() || pic.Graphic()->Empty()) {
        // nothing but the data as read can write it back: the object stream would lose it
        SetWriteRTFMode(TRtObjectWriteRTFMode::wobOnlyRTF);
    } else if (p->Kind != rtpkPNG && p->Kind != rtpkJPEG) {
        asRead_.reset();  // the picture writes itself
    }
    DataLoaded = true;
}

// ---------------------------------------------------------------- object stream

void TRtOImage::LoadData(fw::TStream& s) {
    const std::string tag = fw::UpperCase(DataFormat);
    fw::TPicture& pic = image_->Picture();
    try {
        if (tag == "BMP") {
            fw::TBitmap b;
            b.LoadFromStream(s);
            pic.Assign(b);
        } else if (tag == "WMF" || tag == "EMF") {
            fw::TMetafile m;
            m.LoadFromStream(s);
            pic.Assign(m);
        }
    } catch (const std::exception&) {
        // a picture that does not load stays empty; the object keeps its place
    }
}

void TRtOImage::SaveData(fw::TStream& s) {
    const std::string tag = fw::UpperCase(DataFormat);
    fw::TGraphic* g = image_->Picture().Graphic();
    if (tag == "BMP") {
        if (auto* b = dynamic_cast<fw::TBitmap*>(g); b && !b->Empty()) b->SaveToStream(s);
    } else if (tag == "WMF" || tag == "EMF" || tag.empty()) {
        if (auto* m = dynamic_cast<fw::TMetafile*>(g); m && !m->Empty()) m->SaveToStream(s);
    }
}

// ---------------------------------------------------------------- HTML

std::unique_ptr<fw::TBitmap> TRtOImage::Snapshot() {
    const int32_t ppi = ScreenPpi(*this);
    const int32_t w = std::clamp(MulDiv(WidthTW(), ppi, 1440), 1, 4096);
    const int32_t h = std::clamp(MulDiv(HeightTW(), ppi, 1440), 1, 4096);
    auto b = std::make_unique<fw::TBitmap>(w, h, fw::TPixelFormat::pf24bit);
    b->Canvas().Brush().SetColor(fw::clWhite);
    b->Canvas().FillRect(fw::Rect(0, 0, w, h));
    PaintPicture(b->Canvas(), fw::Rect(0, 0, w, h), false);
    return b;
}

std::string TRtOImage::HTMLPictureExtension() {
    fw::TGraphic* g = image_->Picture().Graphic();
    return g && !g->Empty() ? "png" : std::string();
}

bool TRtOImage::SaveHTMLPicture(const std::string& fileName) {
    fw::TGraphic* g = image_->Picture().Graphic();
    std::string error;
    if (auto* b = dynamic_cast<fw::TBitmap*>(g); b && !b->Empty()) return fw::SaveBitmapAsPng(fileName, *b, error);
    // a drawing is shown as the picture of its size on screen
    return fw::SaveBitmapAsPng(fileName, *Snapshot(), error);
}

std::string TRtOImage::WriteHTMLPictureFile() {
    const std::string ext = HTMLPictureExtension();
    if (ext.empty()) return {};
    std::string name;
    // numbers whose file is there already are passed over: an export never overwrites
    for (int tries = 0; tries < 100000; ++tries) {
        name = HTMLPicturePrefix + std::to_string(HTMLPictureNumber) + "." + ext;
        if (!fw::FileExists(name)) break;
        ++HTMLPictureNumber;
    }
    // a page whose picture could not be written is no page the teacher asked for
    if (!SaveHTMLPicture(name)) throw fw::EWriteError("The picture file " + name + " could not be written");
    ++HTMLPictureNumber;
    HTMLFileName = name;
    return name;
}

std::string TRtOImage::ImageTag(const std::string& src) {
    const int32_t ppi = ScreenPpi(*this);
    std::string o = "<IMG SRC=\"" + HtmlText(src) + "\" WIDTH=\"" + std::to_string(MulDiv(WidthTW(), ppi, 1440)) +
                    "\" HEIGHT=\"" + std::to_string(MulDiv(HeightTW(), ppi, 1440)) + "\"";
    if (TextObj && !TextObj->GetText().empty()) o += " ALT=\"" + HtmlText(TextObj->GetText().substr(0, 60)) + "\"";
    if (TextObj && TextObj->Anchor == 1) o += TextObj->RelX < 2880 ? " ALIGN=left" : " ALIGN=right";
    return o + ">";
}

void TRtOImage::WriteHTML(fw::TStream& out, const std::string& pictureFolder) {
    std::string name = WriteHTMLPictureFile();
    if (name.empty()) {
        // nothing to write: a picture linked by name is referred to by that name
        name = !FileName().empty() ? FileName() : StreamName();
        if (name.empty()) return;
        Out(out, ImageTag(name));
        return;
    }
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
    Out(out, ImageTag(absolute ? name : pictureFolder + name));
}

bool TRtOImage::ReadHTMLTag(const std::string& name, const std::string&) {
    if (!fw::SameText(name, "IMG")) return false;
    const std::string src = TagValue(*this, "SRC");
    SetFileName(src);
    SetStreamName(src);
    bool hasAlt = false;
    const std::string alt = TagValue(*this, "ALT", &hasAlt);
    if (hasAlt && TextObj) TextObj->SetText(alt.substr(0, 60));
    SetWidthTW(0);
    SetHeightTW(0);
    const int32_t ppi = ScreenPpi(*this);
    bool has = false;
    std::string v = TagValue(*this, "WIDTH", &has);
    if (has) SetWidthTW(MulDiv(std::clamp(ParseFieldNumber(v), 0, 32767), 1440, ppi));
    v = TagValue(*this, "HEIGHT", &has);
    if (has) SetHeightTW(MulDiv(std::clamp(ParseFieldNumber(v), 0, 32767), 1440, ppi));
    return false;
}

}  // namespace richtext
