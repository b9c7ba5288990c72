// The OLE box (an object of another program kept as its data and the picture of its last
// view) and the GIF object (a GIF picture with all its frames, its first frame shown).
#include <algorithm>

#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"
#include "framework/widgets/extctrls.h"
#include "image/gif_picture.h"
#include "image/media_picture.h"
#include "richtext/document/rt_data_objects.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/objects/objects_dib.h"
#include "richtext/editor/objects/rt_ole_gif_objects.h"

namespace richtext {

using namespace objects;

bool OleAllowInPlace = false;
const char* const kOleInsertNotAvailable =
    "Objects of other programs cannot be inserted here: no program on this system makes them. Pictures "
    "can be inserted from their files.";
const char* const kOleNotAvailable =
    "This object was made by another program, which cannot be started here. The object keeps its "
    "data and its picture unchanged.";

namespace {

constexpr char kPictureMark[4] = {'R', 'T', 'O', 'P'};

std::string RtfText(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        if (c == '\\' || c == '{' || c == '}') { r += '\\'; r += char(c); }
        else if (c >= 32 && c < 128) r += char(c);
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------- container

bool TEmbeddedOleContainer::InsertObjectDialog() {
    fw::ShowMessage(kOleInsertNotAvailable);
    return false;
}

std::string TEmbeddedOleContainer::SaveToString() const {
    std::string s(12, '\0');
    PutU32(s, 0, Signature);
    PutU32(s, 4, DrawAspect);
    PutU32(s, 8, uint32_t(Storage.size()));
    return s + Storage;
}

bool TEmbeddedOleContainer::LoadFromString(const std::string& stream, size_t& used) {
    if (stream.size() < 12) return false;
    const uint32_t size = GetU32(stream, 8);
    if (size > stream.size() - 12) return false;
    Signature = GetU32(stream, 0);
    DrawAspect = GetU32(stream, 4);
    Storage = stream.substr(12, size);
    used = 12 + size;
    return true;
}

// ---------------------------------------------------------------- OLE box

TRtOOLEBox::TRtOOLEBox(fw::TComponent* owner)
    : TRtOImage(owner), container_(std::make_unique<TEmbeddedOleContainer>(this)) {
    SetWriteRTFMode(TRtObjectWriteRTFMode::wobOnlyRTF);
    Transparent = true;
    auto* c = new fw::TPanel(nullptr);
    c->SetVisible(false);
    c->SetEnabled(false);
    containerControl_ = c;
    // the editor window may free the control first: the box then forgets it
    FreeNotification(c);
}

TRtOOLEBox::~TRtOOLEBox() {
    if (container_) container_->Box = nullptr;
    if (fw::TControl* c = containerControl_) {
        c->RemoveFreeNotification(this);
        RemoveFreeNotification(c);
        containerControl_ = nullptr;
        delete c;
    }
}

void TRtOOLEBox::Notification(fw::TComponent* component, fw::TOperation operation) {
    TRtOImage::Notification(component, operation);
    if (operation == fw::TOperation::opRemove && component == containerControl_) containerControl_ = nullptr;
}

std::string TRtOOLEBox::GetDataFormat() { return "OOO"; }

void TRtOOLEBox::Paint() {
    if (convertToMetafile_ || !container_) {
        TRtOImage::Paint();
        return;
    }
    if (container_->Visible) return;
    // no program draws the object's view here: its last view, the picture, stands for it and
    // is drawn whole (the box's transparency is that of its window, no colour of the view is
    // left out)
    const bool transparent = Transparent;
    Transparent = false;
    try {
        TRtOImage::Paint();
    } catch (...) {
        Transparent = transparent;
        throw;
    }
    Transparent = transparent;
}

void TRtOOLEBox::Activate() {
    if (convertToMetafile_ || OleActive || !UpdateScreenRect()) return;
    // the teacher is told once per attempt; the object stays as it is
    const std::string cls = container_ && !container_->OleClassName.empty() ? " (" + container_->OleClassName + ")" : "";
    fw::ShowMessage(std::string(kOleNotAvailable).insert(std::string("This object").size(), cls));
    Active = false;
}

void TRtOOLEBox::OleActivated() {
    OleActive = true;
    Transparent = false;
}

void TRtOOLEBox::OleDeactivated() {
    Deactivate();
    OleActive = false;
    UpdatePicture();
}

void TRtOOLEBox::UpdatePicture() {
    Deactivate();
    OleActive = false;
}

void TRtOOLEBox::WriteRTFData(fw::TStream& out) {
    if (convertToMetafile_) {
        TRtOImage::WriteRTFData(out);
        return;
    }
    const std::string stream = container_->SaveToString();
    TRtRTFOLEHeader h;
    h.Version = 0x0501;
    h.FormatId = 2;
    h.ClassName = container_->OleClassName;
    h.ClassNameLength = uint32_t(h.ClassName.size() + 1);
    h.TopicNameLength = 0;
    h.ItemNameLength = 0;
    h.DataSize = uint32_t(stream.size() - 12);
    fw::TMemoryStream record;
    WriteOLEHeader(h, record);
    std::string bytes = record.DataString() + stream.substr(12);
    Out(out, "{\\object\\objemb{\\*\\objclass " + RtfText(h.ClassName) + "}\\objw" + std::to_string(WidthTW()) +
                 "\\objh" + std::to_string(HeightTW()) + "\\rsltmerge{\\*\\objdata\r\n");
    WriteHex(out, bytes);
    Out(out, "}\r\n{\\result");
    TRtOImage::WriteRTFData(out);
    Out(out, "}}");
}

void TRtOOLEBox::ReadRTFData(fw::TStream& data) {
    if (data.Size() > 0) TRtOImage::ReadRTFData(data);
    const TRtRtfObjectProps* op = ReaderObjectProps(Reader);
    if (!op) return;
    if (!op->Data.empty()) {
        TRtRTFOLEHeader h;
        size_t pos = 0;
        if (ReadOLEHeader(h, op->Data, pos)) {
            // a size beyond the data there is keeps what there is
            const size_t n = std::min<size_t>(h.DataSize, op->Data.size() - pos);
            container_->Storage = op->Data.substr(pos, n);
            container_->Signature = 0x434F4442;
            container_->DrawAspect = 1;
            container_->OleClassName = h.ClassName;
        }
    }
    if (!op->ClassName.empty()) container_->OleClassName = op->ClassName;
    ObjectName = op->ObjectName;
    ObjectTime = op->ObjectTime;
    ObjectWidth = op->Width;
    ObjectHeight = op->Height;
    fw::TGraphic* g = GetPicture()->Graphic();
    if (!g || g->Empty()) {
        if (op->Width > 0) SetWidthTW(op->Width);
        if (op->Height > 0) SetHeightTW(op->Height);
    }
    if (op->Update) UpdatePicture();
    DataLoaded = true;
}

void TRtOOLEBox::SaveData(fw::TStream& s) {
    Out(s, container_->SaveToString());
    // the picture of the last view follows, as nothing here can draw the object anew
    const std::string tag = TRtOImage::GetDataFormat();
    if (tag.empty()) return;
    s.WriteBuffer(kPictureMark, 4);
    char f[4] = {0, 0, 0, 0};
    std::copy_n(tag.begin(), std::min<size_t>(3, tag.size()), f);
    s.WriteBuffer(f, 4);
    const std::string keep = DataFormat;
    DataFormat = tag;
    try { TRtOImage::SaveData(s); } catch (...) { DataFormat = keep; throw; }
    DataFormat = keep;
}

void TRtOOLEBox::LoadData(fw::TStream& s) {
    const int64_t n = s.Size() - s.Position();
    if (n <= 0) return;
    std::string rest(size_t(n), '\0');
    s.ReadBuffer(rest.data(), n);
    size_t used = 0;
    if (!container_->LoadFromString(rest, used)) return;
    if (rest.size() >= used + 8 && rest.compare(used, 4, kPictureMark, 4) == 0) {
        const std::string tag(rest.data() + used + 4, strnlen(rest.data() + used + 4, 3));
        fw::TMemoryStream picture(rest.substr(used + 8));
        const std::string keep = DataFormat;
        DataFormat = tag;
        TRtOImage::LoadData(picture);
        DataFormat = keep;
    }
}

std::string TRtOOLEBox::HTMLPictureExtension() { return "jpg"; }

bool TRtOOLEBox::SaveHTMLPicture(const std::string& fileName) {
    // the last view as a JPEG file of the object's size on screen
    std::unique_ptr<fw::TBitmap> view = Snapshot();
    image::TMediaPicture control(nullptr);
    control.Picture().Assign(*view);
    control.Invalidate();
    // a JPEG that cannot be written has been reported by the control; the page keeps its tag
    control.SaveToJpegFile(fileName);
    return true;
}

// ---------------------------------------------------------------- GIF object

TRtOGifImage::TRtOGifImage(fw::TComponent* owner) : TRtOImage(owner), gif_(std::make_unique<image::TGifPicture>()) {
    DataFormat = "GIF";
    // each frame of an animation on screen repaints the object from the composed picture;
    // printing and previews show the first frame only
    gif_->OnFramePainted = [this](image::TGifPainter*) {
        auto* io = dynamic_cast<TRtRTFTextIo*>(Engine);
        if (!io || io->Printing || (io->PaintMode & rtpmOutput)) return;
        Changed();
    };
}

TRtOGifImage::~TRtOGifImage() {
    gif_->OnFramePainted = nullptr;
    gif_->StopPainters();
}

void TRtOGifImage::TakeFirstFrame() {
    fw::TPicture& pic = *GetPicture();
    if (fw::TBitmap* b = gif_->Empty() ? nullptr : gif_->GetBitmap()) {
        fw::TBitmap copy(*b);
        // the GIF's own cached bitmap goes: an animation composes its frames anew in it
        gif_->DropBitmap();
        pic.Assign(copy);
    } else {
        pic.SetGraphic(nullptr);
    }
    Transparent = gif_->Transparent();
}

void TRtOGifImage::SetGif(const image::TGifPicture& gif) {
    gif_->Assign(gif);
    TakeFirstFrame();
}

void TRtOGifImage::Paint() {
    if (!Canvas || !UpdateLayoutRect()) return;
    if (gif_->Frames().Count() > 1 && IsRasterDisplay(Canvas)) {
        gif_->Draw(*Canvas, fw::Rect(ObjectRect.Left, ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom));
        return;
    }
    TRtOImage::Paint();
}

void TRtOGifImage::LoadData(fw::TStream& s) {
    if (fw::UpperCase(DataFormat) != "GIF") {
        TRtOImage::LoadData(s);
        return;
    }
    try {
        gif_->LoadFromStream(s);
    } catch (const std::exception&) {
        // a damaged GIF keeps the frames read before the damage
    }
    TakeFirstFrame();
}

void TRtOGifImage::SaveData(fw::TStream& s) {
    if (fw::UpperCase(DataFormat) != "GIF") {
        TRtOImage::SaveData(s);
        return;
    }
    if (!gif_->Empty()) gif_->SaveToStream(s);
}

std::string TRtOGifImage::GetDataFormat() { return gif_->Empty() ? TRtOImage::GetDataFormat() : "GIF"; }

std::string TRtOGifImage::HTMLPictureExtension() { return gif_->Empty() ? TRtOImage::HTMLPictureExtension() : "gif"; }

bool TRtOGifImage::SaveHTMLPicture(const std::string& fileName) {
    if (gif_->Empty()) return TRtOImage::SaveHTMLPicture(fileName);
    gif_->SaveToFile(fileName);
    return true;
}

}  // namespace richtext
