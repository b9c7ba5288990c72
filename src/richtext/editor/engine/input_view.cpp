// The engine's view geometry as the editor window and printing set it: window size in pixels
// and layout units, word wrap, zoom, resizing, the screen resolution mode and the paint modes.
#include <algorithm>

#include "framework/graphics/canvas.h"

#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/engine/input_engine_p.h"

namespace richtext {

void TRtRTFTextInput::SetWindowHeight(int32_t pixels) {
    WindowHeight = pixels;
    LayoutHeight = IsRm1440() ? ScreenToLayout(pixels) : pixels;
}

void TRtRTFTextInput::SetWindowHeightLayout(int32_t layout) {
    if (layout == LayoutHeight) return;
    LayoutHeight = layout;
    SetWindowHeight(IsRm1440() ? LayoutToScreen(layout) : layout);
}

void TRtRTFTextInput::SetWindowWidth(int32_t pixels) {
    if (pixels == WindowWidth) return;
    WindowWidth = pixels;
    SetWindowWidthLayout(IsRm1440() ? ScreenToLayout(pixels) : pixels);
    UpdatePageArea(0);
}

void TRtRTFTextInput::SetWindowWidthLayout(int32_t layout) {
    const bool keepHorz = PaintMode & rtpmKeepHorzScroll;
    if (layout == LayoutWidth && (!WordWrap || keepHorz || TextWidthLayout == st_->WrappedTextWidth)) return;
    WindowWidth = IsRm1440() ? LayoutToScreen(layout) : layout;
    LayoutWidth = layout;
    if (!WordWrap || keepHorz) Reformat(static_cast<TParagraph*>(nullptr));
    else UpdatePageArea(0);
    st_->WrappedTextWidth = TextWidthLayout;
    if (layout >= TextWidthLayout && HorzScroll < 0) {
        ScrollLeft(LayoutToScreen(-HorzScroll));
        if (HorzScroll < 0) {
            // a box that may not scroll still shows its left edge again
            HorzScroll = 0;
            RequestUpdate(8);
        }
    }
}

void TRtRTFTextInput::SetWordWrap(bool on) {
    if (on == WordWrap && !(on && TextWidthLayout != LayoutWidth)) return;
    WordWrap = on;
    if (!(PaintMode & rtpmKeepHorzScroll)) HorzScroll = 0;
    UpdatePageArea(1);
}

void TRtRTFTextInput::SetZooming(int32_t percent) {
    if (percent < 1 || percent == ZoomPercent) return;
    {
        struct Busy {
            bool& f;
            ~Busy() { f = false; }
        } busy{ZoomBusy};
        ZoomBusy = true;
        TRtRTFTextPaint::SetZooming(percent);
    }
    Header->Changed();
    ShowCursor();
    Repaint();
}

void TRtRTFTextInput::SetResizing(int32_t percent) {
    if (percent < 1 || percent == Resizing) return;
    Resizing = percent;
    ReformatAll();
    Repaint();
}

void TRtRTFTextInput::SetScreenResMode(TRtScreenResMode mode) {
    if (mode == ScreenResMode) return;
    ScreenResMode = mode;
    // Back in screen pixels the canvas leaves the 1/1440-inch mapping, or every font would
    // still be measured through it.
    if (mode == TRtScreenResMode::rmNormal && Canvas() && !KeepDeviceMapping) Canvas()->SetMapMode(fw::MM_TEXT);
    const int32_t res = mode == TRtScreenResMode::rm1440 ? 1440 : ScreenRes;
    Header->HorzRes = Header->VertRes = res;
    SetWindowHeight(WindowHeight);
    InitCanvasMetrics();
    ReformatAll();
    PaintControlObjects();
    Repaint();
}

void TRtRTFTextInput::SetPaintModes(uint32_t modes) {
    const uint32_t old = PaintMode;
    PaintMode = modes;
    if ((old & rtpmSuspended) && !(modes & rtpmSuspended)) {
        Header->HorzRes = Header->VertRes = 0;
        InitCanvasMetrics();
        UpdatePageArea(1);
    } else if ((modes & rtpmNoZoom) && !(old & rtpmNoZoom) && ZoomPercent != 100) {
        ReformatAll();
    }
    if (!(modes & rtpmSuspended)) Repaint();
}

int32_t TRtRTFTextInput::GetXResolution() const { return Header->HorzRes; }
int32_t TRtRTFTextInput::GetYResolution() const { return Header->VertRes; }

}  // namespace richtext
