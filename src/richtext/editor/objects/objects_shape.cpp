// The shape object: a rectangle, square, rounded rectangle or square, ellipse or circle drawn
// with its own pen and brush.
#include <algorithm>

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
    fw::TPen keepPen;
    fw::TBrush keepBrush;
    keepPen.Assign(c.Pen());
    keepBrush.Assign(c.Brush());
    if (!Transparent) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(rect);
    }
    c.SetPen(pen_);
    c.SetBrush(brush_);
    const int32_t p = pen_.Width();
    int32_t x = rect.Left + p / 2, y = rect.Top + p / 2;
    int32_t w = rect.Right - rect.Left - p, h = rect.Bottom - rect.Top - p;
    if (p != 0) {
        ++w;
        ++h;
    }
    const int32_t s = std::min(w, h);
    const TShapeType t = shape_;
    if (t == TShapeType::stSquare || t == TShapeType::stRoundSquare || t == TShapeType::stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (t) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: c.Rectangle(x, y, x + w, y + h); break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: c.RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: c.Ellipse(x, y, x + w, y + h); break;
    }
    c.SetPen(keepPen);
    c.SetBrush(keepBrush);
}

void TRtOShape::Paint() {
    if (!Canvas || !UpdateLayoutRect()) return;
    PaintShape(*Canvas, fw::Rect(ObjectRect.Left, ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom));
}

}  // namespace richtext
