// The drawing side of embedded objects: the document background behind an object, the frame
// and resize handles of a selected object, the object's font on the canvas, the placeholder of
// an object that cannot paint itself, the controls that show objects in a window, and the
// picture base. Split from rt_object.cpp, which holds the object stream and the registry.
#include <algorithm>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/controls.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

namespace richtext {

// ---------------- background ----------------

void TRtObjectBase::PaintBackground(fw::TCanvas* canvas) {
    if (!canvas) return;
    if (Engine && Engine->HasBackgroundPicture()) {
        Engine->PaintBackground(canvas, ObjectRect, ScreenRect.Top, ScreenRect.Left);
        return;
    }
    fw::TCanvasToolsKeeper keep(*canvas);
    canvas->Brush().SetStyle(fw::TBrushStyle::bsSolid);
    canvas->Brush().SetColor(Engine ? Engine->DocumentColor() : fw::clWindow);
    canvas->FillRect(ToRect(ObjectRect));
}

bool TRtRTFTextIo::PaintBackground(fw::TCanvas* canvas, const TRtRect& rect, int yOrigin, int xOrigin) {
    if (!canvas || !HasBackgroundPicture()) return false;
    const int32_t tw = Background->Width(), th = Background->Height();
    if (tw <= 0 || th <= 0 || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return false;
    const fw::TCanvas& src = Background->Canvas();
    const fw::TCopyMode mode = canvas->CopyMode();
    canvas->SetCopyMode(fw::SRCCOPY);
    auto phase = [](int32_t v, int32_t size) { return ((v % size) + size) % size; };
    for (int32_t y = rect.Top; y < rect.Bottom;) {
        const int32_t sy = phase(y + yOrigin, th);
        const int32_t h = std::min(th - sy, rect.Bottom - y);
        for (int32_t x = rect.Left; x < rect.Right;) {
            const int32_t sx = phase(x + xOrigin, tw);
            const int32_t w = std::min(tw - sx, rect.Right - x);
            canvas->CopyRect(fw::Rect(x, y, x + w, y + h), src, fw::Rect(sx, sy, sx + w, sy + h));
            x += w;
        }
        y += h;
    }
    canvas->SetCopyMode(mode);
    return true;
}

// ---------------- font, frame, placeholder ----------------

TRtObject::TRtObject(fw::TComponent* owner) : TRtObjectBase(owner) {
    Font.OnChange = [this](fw::TPersistent*) { FontChanged(); };
}

TRtObject::~TRtObject() {
    Font.OnChange = nullptr;
    if (!parentWindow_) delete control_;
    control_ = nullptr;
    TRtObject::SetControl(nullptr);
}

void TRtObject::PrepareFont(fw::TCanvas* canvas) {
    if (!canvas) return;
    canvas->Font().Assign(Font);
    const int32_t size = Font.Size() > 0 ? Font.Size() : 10;
    int32_t res = 96;
    if (Engine) res = Engine->ScreenResMode == TRtScreenResMode::rm1440 ? 1440 : Engine->Header->VertRes;
    canvas->Font().SetHeight(-MulDiv(size, res, 72));
}

void TRtObject::DrawFrame() {
    if (!Canvas || (Engine && Engine->ViewOptions.Contains(rtHideObjectFrame))) return;
    const bool twips = Engine && Engine->ScreenResMode == TRtScreenResMode::rm1440;
    const int32_t pen = twips ? Engine->ScreenToLayout(1) : 1;
    const int32_t hs = twips ? Engine->ScreenToLayout(5) : 5;
    const fw::TRect r = fw::Rect(ObjectRect.Left + pen, ObjectRect.Top + pen, ObjectRect.Right - pen,
                                 ObjectRect.Bottom - pen);
    fw::TCanvas& c = *Canvas;
    fw::TCanvasToolsKeeper keep(c);
    const TRtEditOptions opts = Engine ? Engine->EditOptions : TRtEditOptions{};
    auto handle = [&](int32_t x, int32_t y) { c.PatBlt(x, y, hs, hs, fw::DSTINVERT); };
    const int32_t midX = (r.Left + r.Right - hs) / 2, midY = (r.Top + r.Bottom - hs) / 2;
    if (opts.Contains(rtObjectResizingKeepRatio)) {
        handle(r.Left, r.Top);
        handle(r.Right - hs, r.Top);
        handle(r.Left, r.Bottom - hs);
        handle(r.Right - hs, r.Bottom - hs);
    }
    if (opts.Contains(rtObjectResizingHeight)) {
        handle(midX, r.Top);
        handle(midX, r.Bottom - hs);
    }
    if (opts.Contains(rtObjectResizingWidth)) {
        handle(r.Left, midY);
        handle(r.Right - hs, midY);
    }
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetMode(fw::TPenMode::pmCopy);
    c.Pen().SetWidth(pen);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Rectangle(r);
}

void TRtObject::PaintPlaceholder() {
    if (!Canvas) return;
    fw::TCanvas& c = *Canvas;
    fw::TCanvasToolsKeeper keep(c);
    const fw::TRect r = ToRect(ObjectRect);
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fw::clWindow);
    c.FillRect(r);
    std::string text = TextObj ? TextObj->GetText() : std::string();
    if (text.empty()) text = ObjName();
    if (text.empty()) text = "<Graphic>";
    c.Font().SetColor(fw::clWindowText);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.TextRect(r, r.Left + 1, r.Top + 1, text);
}

void TRtObject::PaintOrPlaceholder() {
    try {
        Paint();
    } catch (...) {
        // the object stays in the text and in the next save; only its picture is missing
        PaintPlaceholder();
    }
}

// ---------------- controls ----------------

void TRtObject::SetParentWindow(fw::TWinControl* window) {
    fw::TControl* c = GetControl();
    if (!c || window == parentWindow_ || window == c->Parent()) return;
    c->Hide();
    parentWindow_ = window;
    c->SetParent(window);
}

void TRtObject::RepaintControl() {
    if (fw::TControl* c = GetControl(); c && c->Visible()) c->Repaint();
}

void TRtObject::SetControlBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    fw::TControl* c = GetControl();
    if (!c) return;
    if (c->Left() != left || c->Top() != top || c->Width() != width || c->Height() != height)
        c->SetBounds(left, top, width, height);
    else
        RepaintControl();
}

// ---------------- pictures ----------------

void TRtOImageObject::Assign(const fw::TPersistent& source) {
    if (dynamic_cast<const fw::TBitmap*>(&source) || dynamic_cast<const fw::TMetafile*>(&source)) {
        if (fw::TPicture* p = GetPicture()) {
            p->Assign(source);
            Changed();
        }
        return;
    }
    TRtObject::Assign(source);
}

int32_t TRtOImageObject::PicturePixelWidth() {
    fw::TPicture* p = GetPicture();
    return p && p->Graphic() ? p->Width() : 0;
}

int32_t TRtOImageObject::PicturePixelHeight() {
    fw::TPicture* p = GetPicture();
    return p && p->Graphic() ? p->Height() : 0;
}

}  // namespace richtext
