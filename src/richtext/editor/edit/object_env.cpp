// The object environment: inserting pictures and objects, naming text objects, picture
// objects from files, the hit test of objects and their resize handles, and the rubber frame
// of a drag. The handles are found exactly where DrawObjectFrame draws them: corners for
// keep-ratio resizing, the middles of the left and right edges for width resizing and of the
// top and bottom edges for height resizing.
#include "richtext/editor/edit/object_env.h"

#include <cstdlib>
#include <memory>

#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/extctrls.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object.h"

namespace richtext {

namespace {

constexpr int kMsgNotAnObject = 56521, kMsgNoGraphicSupport = 56522;

}  // namespace

void TRtObjectEnv::GraphicToObject(fw::TPersistent*& source, std::unique_ptr<TRtObject>& made) {
    auto* bitmap = dynamic_cast<fw::TBitmap*>(source);
    auto* meta = dynamic_cast<fw::TMetafile*>(source);
    if (bitmap || meta) {
        made.reset(CreateObjectForExtension(&Engine, bitmap ? ".BMP" : ".WMF"));
        if (!made)
            throw fw::Exception(RtMessage(kMsgNoGraphicSupport));
        fw::TGraphic* g = bitmap ? static_cast<fw::TGraphic*>(bitmap) : static_cast<fw::TGraphic*>(meta);
        made->Assign(*g);
        if (meta && meta->Inch() == 0 && (meta->Width() > 1000 || meta->Height() > 1000))
            meta->SetInch(ScreenPixelsPerInch);
        const int32_t w = g->Width(), h = g->Height();
        made->SetWidthTW(w > 0 ? MulDiv(w, 1440, ScreenPixelsPerInch) : 1440);
        made->SetHeightTW(h > 0 ? MulDiv(h, 1440, ScreenPixelsPerInch) : 1440);
        source = made.get();
        return;
    }
    if (!dynamic_cast<TRtObject*>(source))
        throw fw::Exception(RtMessage(kMsgNotAnObject));
}

uint16_t TRtObjectEnv::InsertObject(fw::TPersistent* source) {
    if (CanEdit && !CanEdit()) return 0;
    if (auto* image = dynamic_cast<fw::TImage*>(source)) source = &image->Picture();
    if (auto* picture = dynamic_cast<fw::TPicture*>(source)) {
        fw::TGraphic* g = picture->Graphic();
        if (dynamic_cast<fw::TBitmap*>(g) || dynamic_cast<fw::TMetafile*>(g)) source = g;
        else return 0;
    }
    std::unique_ptr<TRtObject> made;
    GraphicToObject(source, made);
    auto* object = static_cast<TRtObject*>(source);
    if (auto* field = dynamic_cast<TRtObjectField*>(object)) {
        int32_t w = Engine.WritingAttr.Width, h = Engine.WritingAttr.Height;
        if (!Engine.IsRm1440()) {
            w = MulDiv(w, 1440, ScreenPixelsPerInch);
            h = MulDiv(h, 1440, ScreenPixelsPerInch);
        }
        if (w > 0) field->SetWidthTW(w);
        if (h > 0) field->SetHeightTW(h);
    }
    bool callAgain = false;
    if (AttachObject) AttachObject(object, callAgain);
    if (!callAgain) object->Checked = true;
    uint16_t id = 0;
    TTextObj* r = Engine.InsertTextObject(id, object, object->WidthTW(), object->HeightTW());
    if (!r) return 0;
    made.release();  // the text keeps the object it made from the graphic
    r->LayerValue = object->ObjTag();
    r->SetText(object->Extra());
    Engine.Reformat(nullptr);
    Engine.Repaint();
    return id;
}

void TRtObjectEnv::SetObjectText(int id, const std::string& text) {
    if (TTextObj* r = Engine.FindTextObject(id)) r->SetText(text.substr(0, 60));
}

TRtObject* TRtObjectEnv::LoadPictureObject(const std::string& fileName, bool onDemand) {
    // A picture that is not there gives no object, not an empty one.
    if (!onDemand && !fw::FileExists(fileName)) return nullptr;
    TRtObject* o = CreateObjectForFile(&Engine, fileName, onDemand);
    if (o && onDemand) o->SetFileName(fileName);
    return o;
}

TTextObj* TRtObjectEnv::ObjectAtPoint(int32_t x, int32_t y) {
    HandleCode = 0;
    HandleCursor = 0;
    TTextObj* found = nullptr;
    for (const auto& rp : Engine.TextObjects()) {
        TTextObj* r = rp.get();
        if (x < r->X || x >= r->X + r->PixelWidth || y < r->Y || y >= r->Y + r->PixelHeight) continue;
        if (r->Anchor == 1 || r->Anchor == 2) {
            found = r;
            break;
        }
        TParagraph* par = nullptr;
        TLine* line = nullptr;
        if (!Engine.FindLineAt(par, line, x, y) || !line || !line->Attrs) continue;
        bool here = false;
        for (int i = 0; i < line->Len && !here; ++i)
            here = line->Attrs[i].Style.Contains(afsIsObject) && line->Attrs[i].ObjectId == r->Id;
        if (here) {
            found = r;
            break;
        }
    }
    if (!found) return nullptr;
    const bool keep = Engine.EditOptions.Contains(rtObjectResizingKeepRatio);
    const bool width = Engine.EditOptions.Contains(rtObjectResizingWidth);
    const bool height = Engine.EditOptions.Contains(rtObjectResizingHeight);
    if (keep || width || height) {
        const int32_t m = Engine.IsRm1440() ? Engine.ScreenToLayout(5) : 5;
        const int32_t dx = x - found->X, dy = y - found->Y, w = found->PixelWidth, h = found->PixelHeight;
        const bool nearL = dx < m, nearR = dx >= w - m, midX = std::abs(dx - w / 2) <= m;
        const bool nearT = dy < m, nearB = dy >= h - m, midY = std::abs(dy - h / 2) <= m;
        if (keep && (nearL || nearR) && (nearT || nearB))
            HandleCode = static_cast<uint8_t>((nearL ? ohLeft : ohRight) | (nearT ? ohTop : ohBottom));
        else if (width && (nearL || nearR) && midY)
            HandleCode = static_cast<uint8_t>((nearL ? ohLeft : ohRight) | ohVertMiddle);
        else if (height && midX && (nearT || nearB))
            HandleCode = static_cast<uint8_t>(ohHorzMiddle | (nearT ? ohTop : ohBottom));
        if (HandleCode & ohVertMiddle) HandleCursor = crSizeWE;
        else if (HandleCode & ohHorzMiddle) HandleCursor = crSizeNS;
        else if (((HandleCode & ohTop) && (HandleCode & ohLeft)) || ((HandleCode & ohBottom) && !(HandleCode & ohLeft)))
            HandleCursor = crSizeNWSE;
        else if (HandleCode) HandleCursor = crSizeNESW;
    }
    if (auto* o = dynamic_cast<TRtObjectBase*>(found->Object)) o->TextObj = found;
    return found;
}

void TRtObjectEnv::BeginObjectDrag(const fw::TRect& rect, TTextObj* record) {
    if (DragActive && record != DragObject) EndObjectDrag();
    if (!record) {
        DragActive = false;
        return;
    }
    DragObject = record;
    DragActive = true;
    Frame = {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    MovedX = MovedY = ChangedW = ChangedH = 0;
    DrawObjectFrame();
    FrameDrawn = false;
}

void TRtObjectEnv::MoveObjectDrag(int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
    if (!DragActive) return;
    if (FrameDrawn) DrawObjectFrame();
    Frame.Left += dx;
    Frame.Right += dx + dw;
    Frame.Top += dy;
    Frame.Bottom += dy + dh;
    MovedX += dx;
    MovedY += dy;
    ChangedW += dw;
    ChangedH += dh;
    FrameDrawn = true;
    DrawObjectFrame();
}

void TRtObjectEnv::EndObjectDrag() {
    if (!DragActive) return;
    if (FrameDrawn) DrawObjectFrame();
    FrameDrawn = false;
    if (OnObjectMoved && (MovedX || MovedY || ChangedW || ChangedH))
        OnObjectMoved(DragObject, MovedX, MovedY, ChangedW, ChangedH);
    DragActive = false;
}

void TRtObjectEnv::DrawObjectFrame() {
    if ((Engine.PaintMode & rtpmOutput) || Engine.ViewOptions.Contains(rtHideObjectFrame) || !Engine.Canvas()) return;
    fw::TCanvas& c = *Engine.Canvas();
    if (Engine.OnBeforePaint) Engine.OnBeforePaint();
    const fw::TPenMode mode = c.Pen().Mode();
    c.Pen().SetMode(fw::TPenMode::pmNot);
    const fw::TRect f{Frame.Left + 1, Frame.Top + 1, Frame.Right - 1, Frame.Bottom - 1};
    auto handle = [&](int32_t x, int32_t y) { c.InvertRect({x, y, x + 5, y + 5}); };
    if (Engine.EditOptions.Contains(rtObjectResizingKeepRatio)) {
        handle(f.Left, f.Bottom - 5);
        handle(f.Left, f.Top);
        handle(f.Right - 5, f.Bottom - 5);
        handle(f.Right - 5, f.Top);
    }
    if (Engine.EditOptions.Contains(rtObjectResizingHeight)) {
        handle((f.Left + f.Right) / 2 - 2, f.Top);
        handle((f.Left + f.Right) / 2 - 2, f.Bottom - 5);
    }
    if (Engine.EditOptions.Contains(rtObjectResizingWidth)) {
        handle(f.Left, (f.Top + f.Bottom) / 2 - 2);
        handle(f.Right - 5, (f.Top + f.Bottom) / 2 - 2);
    }
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(fw::TPenStyle::psDot);
    c.Pen().SetColor(fw::clBlack);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Rectangle(Frame.Left, Frame.Top, Frame.Right, Frame.Bottom);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetMode(mode);
    if (Engine.OnAfterPaint) Engine.OnAfterPaint();
}

}  // namespace richtext
