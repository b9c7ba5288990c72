// Rendering a document into a bitmap: lay out at the width, size the bitmap to the text, paint.
#include "richtext/editor/engine/render_document.h"

#include <algorithm>

namespace richtext {

int32_t LayOutForRender(TRtRTFTextPaint& engine, int32_t width, int32_t height, fw::TCanvas& canvas, bool marks) {
    width = std::clamp<int32_t>(width, 16, 20000);
    engine.SetCanvas(nullptr);
    engine.WordWrap = true;
    engine.XOffset = 4;
    engine.LayoutFlags = rtlayPageGap;
    engine.ViewOptions.Include(rtShowPageNRinGap);
    engine.ViewOptions.Set(rtShowCR, marks).Set(rtShowTAB, marks).Set(rtShowSPC, marks);
    engine.WindowWidth = width;
    engine.WindowHeight = height;
    engine.ReadyToPaint = true;
    engine.PaintMode = 0;
    engine.SetCanvas(&canvas);
    engine.ReformatAll();
    return std::clamp<int32_t>(engine.LayoutToScreen(engine.FormattedTextHeight), 1, 30000);
}

void RenderDocument(TRtRTFTextPaint& engine, int32_t width, fw::TBitmap& bitmap, bool marks) {
    width = std::clamp<int32_t>(width, 16, 20000);
    bitmap.SetSize(width, 1);
    const int32_t height = LayOutForRender(engine, width, 1, bitmap.Canvas(), marks);
    bitmap.SetSize(width, height);
    engine.WindowHeight = height;
    engine.Repaint();
}

}  // namespace richtext
