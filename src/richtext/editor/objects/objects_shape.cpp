// The shape object: a rectangle, square, rounded rectangle or square, ellipse or circle drawn
// with its own pen and brush.
#include "richtext/editor/objects/rt_embedded_objects.h"

namespace richtext {

TRtOShape::TRtOShape(fw::TComponent* owner) : TRtObject(owner) {
    pen_.OnChange = [this](fw::TPersistent*) { Changed(); };
    brush_.OnChange = [this](fw::TPersistent*) { Changed(); };
}

TRtOShape::~TRtOShape() {
    pen_.OnChange = nullptr;
    brush_.OnChange = nullptr;
}

void TRtOShape::PaintShape(fw::TCanvas& c, const fw::TRect& rect) {
    fw::TCanvasToolsKeeper keep(c);
    if (!Transparent) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(rect);
    }
    c.SetPen(pen_);
    c.SetBrush(brush_);
    fw::DrawShape(c, shape_, rect, pen_.Width());
}

void TRtOShape::Paint() {
    if (!Canvas || !UpdateLayoutRect()) return;
    PaintShape(*Canvas, fw::Rect(ObjectRect.Left, ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom));
}

}  // namespace richtext
