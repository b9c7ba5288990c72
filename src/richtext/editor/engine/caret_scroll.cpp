// Scrolling the engine's view: by pixels in four directions and by the window scroll-bar
// commands. The amounts arrive in screen pixels and are converted to layout units; every sum
// is taken in 64 bits and clamped, so a large jump never wraps into the other direction.
#include <algorithm>

#include "framework/core/pascal.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {

// Screen pixels to layout units in 64 bits: at a small zoom in 1/1440 mode a scroll amount of
// many pixels is more layout units than 32 bits hold.
int64_t ToLayout64(const TRtRTFTextPaint& e, int32_t pixels) {
    if (!e.IsRm1440()) return pixels;
    const int64_t extent = e.ZoomPercent > 0 ? fw::MulDiv(1440, 100, e.ZoomPercent) : 1440;
    const int64_t res = std::max<int32_t>(1, e.ScreenRes);
    const int64_t p = int64_t(pixels) * extent;
    return p >= 0 ? (p + res / 2) / res : -((-p + res / 2) / res);
}

// Sets a flag for the duration of a scroll.
struct ScrollingFlag {
    bool& flag;
    explicit ScrollingFlag(bool& f) : flag(f) { flag = true; }
    ~ScrollingFlag() { flag = false; }
};
}  // namespace

// Vertical scrolling is off for a box that limits its height or passes text on.
static bool VerticalAllowed(const TRtRTFTextPaint& e) {
    if (e.PaintMode & rtpmNoScroll) return false;
    if (e.Editor && (e.Editor->EditBoxModes.Contains(rtemLimitTextHeight) ||
                     e.Editor->EditBoxModes.Contains(rtemCheckTextFlow)))
        return false;
    return true;
}

static bool HorizontalAllowed(const TRtRTFTextPaint& e) {
    if (e.PaintMode & rtpmNoScroll) return false;
    return !(e.Editor && e.Editor->EditBoxModes.Contains(rtemLimitTextWidth));
}

// Moves the window's pixels by (dx, dy) screen pixels and paints the exposed strip, or repaints
// the window when a move cannot keep anything.
static void ScrollView(TRtRTFTextPaint& e, int32_t dx, int32_t dy) {
    const bool whole = std::abs(int64_t(dy)) >= e.WindowHeight || std::abs(int64_t(dx)) >= e.WindowWidth ||
                       (e.PaintMode & rtpmTransparent) ||
                       (!e.BackgroundScrolling && e.HasBackgroundPicture() && !(e.PaintMode & rtpmNoBackgroundImage));
    fw::TRect exposed{};
    if (!whole && e.OnScrollPixels && e.OnScrollPixels(&e, dx, dy, exposed)) {
        if (dx != 0) {
            e.SetLayoutMapMode(true);
            e.PaintArea(exposed.Left, exposed.Top, exposed.Bottom - exposed.Top, exposed.Right - exposed.Left);
        } else {
            e.PaintArea(0, exposed.Top, exposed.Bottom - exposed.Top, e.WindowWidth);
        }
    } else {
        e.Repaint();
    }
    e.PaintControlObjects();
}

void TRtRTFTextPaint::ScrollDown(int32_t pixels) {
    if (!VerticalAllowed(*this)) return;
    ScrollingFlag flag(Scrolling);
    if (OnBeforePaint) OnBeforePaint();
    const int32_t old = ScrollY;
    int64_t pos = int64_t(ScrollY) + std::max<int64_t>(0, ToLayout64(*this, pixels));
    if (pixels > WindowHeight) {
        // a jump: the view starts at a line, and the end keeps the last line two thirds down
        TParagraph* p = nullptr;
        TLine* l = nullptr;
        FindLineAt(p, l, 0, Clamp32(pos));
        if (l) {
            const bool last = !l->Next && !p->Next;
            if (!last) pos = l->Top;
            else pos = std::max<int64_t>(0, int64_t(l->Top) - l->GapAbove - 2 * (int64_t(ScreenToLayout(WindowHeight)) / 3));
        }
    }
    ScrollY = Clamp32(std::max<int64_t>(0, pos));
    ScrollView(*this, 0, LayoutToScreen(old) - LayoutToScreen(ScrollY));
    if (OnVertScrollBar) OnVertScrollBar();
    if (OnAfterPaint) OnAfterPaint();
    UpdateCaret();
}

void TRtRTFTextPaint::ScrollUp(int32_t pixels) {
    if (!VerticalAllowed(*this)) return;
    ScrollingFlag flag(Scrolling);
    if (OnBeforePaint) OnBeforePaint();
    const int32_t old = ScrollY;
    ScrollY = Clamp32(std::max<int64_t>(0, int64_t(ScrollY) - std::max<int64_t>(0, ToLayout64(*this, pixels))));
    ScrollView(*this, 0, LayoutToScreen(old) - LayoutToScreen(ScrollY));
    if (OnVertScrollBar) OnVertScrollBar();
    if (OnAfterPaint) OnAfterPaint();
    UpdateCaret();
}

void TRtRTFTextPaint::ScrollRight(int32_t pixels) {
    if (!HorizontalAllowed(*this)) return;
    int64_t b = std::max<int64_t>(0, ToLayout64(*this, pixels));
    const int64_t rightEnd = int64_t(ScreenToLayout(LeftOffset + RightOffset)) + HorzScroll + TextWidthLayout;
    b = std::min<int64_t>(b, rightEnd - ScreenToLayout(WindowWidth));
    if (b < 1) return;
    ScrollingFlag flag(Scrolling);
    if (OnBeforePaint) OnBeforePaint();
    const int32_t old = HorzScroll;
    HorzScroll = Clamp32(int64_t(HorzScroll) - b);
    ScrollView(*this, LayoutToScreen(HorzScroll) - LayoutToScreen(old), 0);
    if (OnHorzScrollBar) OnHorzScrollBar();
    if (OnAfterPaint) OnAfterPaint();
    RequestUpdate(8);
    UpdateCaret();
}

void TRtRTFTextPaint::ScrollLeft(int32_t pixels) {
    if (!HorizontalAllowed(*this)) return;
    int64_t b = std::min<int64_t>(std::max<int64_t>(0, ToLayout64(*this, pixels)), -int64_t(HorzScroll));
    if (b < 1) return;
    ScrollingFlag flag(Scrolling);
    if (OnBeforePaint) OnBeforePaint();
    const int32_t old = HorzScroll;
    HorzScroll = Clamp32(int64_t(HorzScroll) + b);
    ScrollView(*this, LayoutToScreen(HorzScroll) - LayoutToScreen(old), 0);
    if (OnHorzScrollBar) OnHorzScrollBar();
    if (OnAfterPaint) OnAfterPaint();
    RequestUpdate(8);
    UpdateCaret();
}

void TRtRTFTextPaint::VScroll(int command, int32_t value) {
    if (PaintMode & rtpmOutput) return;
    const int64_t wh = ScreenToLayout(WindowHeight);
    const bool endVisible = int64_t(ScrollY) + wh >= FormattedTextHeight;
    switch (command) {
    case 0: ScrollUp(16); break;
    case 1:
        if (!endVisible) ScrollDown(16);
        break;
    case 2: ScrollUp(WindowHeight); break;
    case 3:
        if (!endVisible) {
            const int64_t rest = int64_t(LayoutToScreen(FormattedTextHeight)) - LayoutToScreen(ScrollY) - WindowHeight;
            ScrollDown(Clamp32(std::min<int64_t>(WindowHeight, rest)));
        }
        break;
    case 4: {
        const int64_t d = int64_t(value) - ScrollY;
        if (d > 0) ScrollDown(Clamp32(d));
        else if (d < 0) ScrollUp(Clamp32(-d));
        break;
    }
    case 5: {
        const int64_t d = int64_t(value) - ScrollY;
        if (d > 0) ScrollDown(LayoutToScreen(Clamp32(d)));
        else if (d < 0) ScrollUp(LayoutToScreen(Clamp32(-d)));
        break;
    }
    case 6: ScrollUp(LayoutToScreen(ScrollY)); break;
    case 7: ScrollDown(0xFFFFFF); break;
    default: break;
    }
}

void TRtRTFTextPaint::HScroll(int command, int32_t value) {
    if (PaintMode & rtpmOutput) return;
    const int32_t page = WindowWidth - WindowWidth / 4;
    switch (command) {
    case 0: ScrollLeft(16); break;
    case 1: ScrollRight(16); break;
    case 2: ScrollLeft(page); break;
    case 3: ScrollRight(page); break;
    case 4:
    case 5: {
        const int64_t d = int64_t(value) + HorzScroll;  // value − (−offset)
        if (d > 0) ScrollRight(LayoutToScreen(Clamp32(d)));
        else if (d < 0) ScrollLeft(LayoutToScreen(Clamp32(-d)));
        break;
    }
    case 6: ScrollLeft(LayoutToScreen(Clamp32(-int64_t(HorzScroll)))); break;
    case 7: ScrollRight(0xFFFFFF); break;
    default: break;
    }
}

}  // namespace richtext
