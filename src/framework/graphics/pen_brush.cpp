// Pens, brushes and clip regions.
#include <QPolygon>
#include <QRegion>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"

namespace fw {

// ---- TPen ----

TPen::TPen(const TPen& o) : TPersistent(), color_(o.color_), width_(o.width_), style_(o.style_), mode_(o.mode_) {}

TPen& TPen::operator=(const TPen& o) {
    if (this != &o) Assign(o);
    return *this;
}

void TPen::Assign(const TPersistent& source) {
    if (auto* p = dynamic_cast<const TPen*>(&source)) {
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        mode_ = p->mode_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TPen::Changed() {
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    Changed();
}

void TPen::SetWidth(int32_t w) {
    if (w < 1) w = 1;
    if (w == width_) return;
    width_ = w;
    Changed();
}

void TPen::SetStyle(TPenStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}

void TPen::SetMode(TPenMode m) {
    if (m == mode_) return;
    mode_ = m;
    Changed();
}

// ---- TBrush ----

TBrush::TBrush(const TBrush& o) : TPersistent(), color_(o.color_), style_(o.style_), bitmap_(o.bitmap_) {}

TBrush& TBrush::operator=(const TBrush& o) {
    if (this != &o) Assign(o);
    return *this;
}

void TBrush::Assign(const TPersistent& source) {
    if (auto* b = dynamic_cast<const TBrush*>(&source)) {
        color_ = b->color_;
        style_ = b->style_;
        bitmap_ = b->bitmap_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBrush::Changed() {
    if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor c) {
    if (c == color_ && style_ != TBrushStyle::bsClear) return;
    color_ = c;
    if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}

void TBrush::SetBitmap(TBitmap* b) {
    if (b == bitmap_) return;
    bitmap_ = b;
    Changed();
}

// ---- TRegion ----

struct RegionAccess {
    static QRegion ToQ(const TRegion& r) {
        QRegion q;
        for (const auto& rc : r.rects_) q += QRect(rc.Left, rc.Top, rc.Width(), rc.Height());
        return q;
    }
    static TRegion FromQ(const QRegion& q) {
        TRegion r;
        for (const QRect& rc : q) r.rects_.push_back({rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()});
        return r;
    }
};

TRegion::TRegion(const TRect& r) {
    if (!r.IsEmpty()) rects_.push_back(r);
}

TRegion TRegion::Ellipse(const TRect& b) {
    if (b.IsEmpty()) return {};
    return RegionAccess::FromQ(QRegion(QRect(b.Left, b.Top, b.Width(), b.Height()), QRegion::Ellipse));
}

TRegion TRegion::RoundRect(const TRect& b, int32_t ew, int32_t eh) {
    if (b.IsEmpty()) return {};
    // Corners from four ellipse quarters, the middle from two crossing rectangles.
    ew = std::min(std::max(ew, 0), b.Width());
    eh = std::min(std::max(eh, 0), b.Height());
    if (ew < 2 || eh < 2) return TRegion(b);
    QRegion q(QRect(b.Left + ew / 2, b.Top, b.Width() - ew / 2 * 2, b.Height()));
    q += QRect(b.Left, b.Top + eh / 2, b.Width(), b.Height() - eh / 2 * 2);
    q += QRegion(QRect(b.Left, b.Top, ew, eh), QRegion::Ellipse);
    q += QRegion(QRect(b.Right - ew, b.Top, ew, eh), QRegion::Ellipse);
    q += QRegion(QRect(b.Left, b.Bottom - eh, ew, eh), QRegion::Ellipse);
    q += QRegion(QRect(b.Right - ew, b.Bottom - eh, ew, eh), QRegion::Ellipse);
    return RegionAccess::FromQ(q);
}

TRegion TRegion::Polygon(const std::vector<TPoint>& points, bool winding) {
    QPolygon poly;
    for (const auto& p : points) poly << QPoint(p.X, p.Y);
    return RegionAccess::FromQ(QRegion(poly, winding ? Qt::WindingFill : Qt::OddEvenFill));
}

TRect TRegion::Bounds() const {
    TRect b;
    for (const auto& r : rects_) UnionRect(b, b, r);
    return b;
}

bool TRegion::Contains(int32_t x, int32_t y) const {
    for (const auto& r : rects_)
        if (r.Contains(x, y)) return true;
    return false;
}

bool TRegion::Intersects(const TRect& rc) const {
    TRect t;
    for (const auto& r : rects_)
        if (IntersectRect(t, r, rc)) return true;
    return false;
}

void TRegion::Offset(int32_t dx, int32_t dy) {
    for (auto& r : rects_) OffsetRect(r, dx, dy);
}

TRegion TRegion::United(const TRegion& o) const { return RegionAccess::FromQ(RegionAccess::ToQ(*this).united(RegionAccess::ToQ(o))); }
TRegion TRegion::Intersected(const TRegion& o) const {
    return RegionAccess::FromQ(RegionAccess::ToQ(*this).intersected(RegionAccess::ToQ(o)));
}
TRegion TRegion::Subtracted(const TRegion& o) const {
    return RegionAccess::FromQ(RegionAccess::ToQ(*this).subtracted(RegionAccess::ToQ(o)));
}
TRegion TRegion::Xored(const TRegion& o) const { return RegionAccess::FromQ(RegionAccess::ToQ(*this).xored(RegionAccess::ToQ(o))); }

}  // namespace fw
