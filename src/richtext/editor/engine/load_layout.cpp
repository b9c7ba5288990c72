// Loading a document with one layout. Reading reports a change when it ends, and a change lays
// the text out; the load sites then lay it out again at the window's width. Here the reading
// runs with the layout held, gets the page area and the tab order a change would set up, and
// the text is laid out once afterwards.
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

void TRtRTFTextPaint::ReadWithoutLayout(const std::function<void()>& read) {
    const bool held = LayoutLock;
    LayoutLock = true;
    try {
        read();
    } catch (...) {
        LayoutLock = held;
        throw;
    }
    // Under a lock of the caller's the change after reading set up nothing either.
    if (!held && canvas_) PrepareLayout();
    LayoutLock = held;
}

void TRtRTFTextPaint::LoadLaidOut(const std::string& bytes, const std::string& format) {
    ReadWithoutLayout([&] { LoadFromString(bytes, format); });
    ReformatAll();
    Repaint();
}

}  // namespace richtext
