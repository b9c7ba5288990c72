// Panels, bevels, shapes, images, paint boxes, radio groups and scroll boxes.
#include "framework/widgets/extctrls.h"

#include <QFrame>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/font.h"
#include "framework/widgets/application.h"
#include "framework/widgets/control_bridge.h"
#include "framework/widgets/qt_bridge.h"

namespace fw {

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    TColor oldColor = canvas.Pen().Color();
    int oldWidth = canvas.Pen().Width();
    canvas.Pen().SetWidth(1);
    rect.Bottom -= 1;
    rect.Right -= 1;
    while (width-- > 0) {
        canvas.Pen().SetColor(topColor);
        canvas.Polyline({Point(rect.Left, rect.Bottom), Point(rect.Left, rect.Top), Point(rect.Right, rect.Top)});
        canvas.Pen().SetColor(bottomColor);
        canvas.Polyline({Point(rect.Right, rect.Top), Point(rect.Right, rect.Bottom), Point(rect.Left - 1, rect.Bottom)});
        InflateRect(rect, -1, -1);
    }
    rect.Bottom += 1;
    rect.Right += 1;
    canvas.Pen().SetColor(oldColor);
    canvas.Pen().SetWidth(oldWidth);
}

// ---------------------------------------------------------------------------------------
// TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    SetParentColor(false);
}

void TPanel::SetBevelOuter(TPanelBevel b) { bevelOuter_ = b; Invalidate(); Realign(); }
void TPanel::SetBevelInner(TPanelBevel b) { bevelInner_ = b; Invalidate(); Realign(); }
void TPanel::SetBevelWidth(int w) { bevelWidth_ = std::max(1, w); Invalidate(); Realign(); }
void TPanel::SetBorderWidth(int w) { borderWidth_ = std::max(0, w); Invalidate(); Realign(); }
void TPanel::SetBorderStyle(TBorderStyle s) { borderStyle_ = s; Invalidate(); Realign(); }
void TPanel::SetAlignment(TAlignment a) { alignment_ = a; Invalidate(); }

void TPanel::AdjustClientRect(TRect& r) const {
    int inset = borderWidth_;
    if (bevelOuter_ != TPanelBevel::bvNone) inset += bevelWidth_;
    if (bevelInner_ != TPanelBevel::bvNone) inset += bevelWidth_;
    if (borderStyle_ == TBorderStyle::bsSingle) inset += 1;
    InflateRect(r, -inset, -inset);
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
}

void TPanel::Paint() {
    TCanvas& c = TCustomControl::Canvas();
    TRect r = Rect(0, 0, Width(), Height());
    auto colors = [](TPanelBevel b, TColor& top, TColor& bottom) {
        top = b == TPanelBevel::bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = b == TPanelBevel::bvLowered ? clBtnHighlight : clBtnShadow;
    };
    if (borderStyle_ == TBorderStyle::bsSingle) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    TColor top, bottom;
    if (bevelOuter_ != TPanelBevel::bvNone) {
        colors(bevelOuter_, top, bottom);
        if (bevelOuter_ == TPanelBevel::bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    Frame3D(c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != TPanelBevel::bvNone) {
        colors(bevelInner_, top, bottom);
        if (bevelInner_ == TPanelBevel::bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c.Brush().SetColor(Color());
    c.FillRect(r);
    std::string caption = Caption();
    if (caption.empty()) return;
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.SetFont(*Font());
    int h = c.TextHeight("W");
    TRect t = r;
    t.Top = (r.Bottom + r.Top - h) / 2;
    t.Bottom = t.Top + h;
    uint32_t align = alignment_ == TAlignment::taCenter         ? DT_CENTER
                     : alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                                                                : DT_LEFT;
    c.DrawText(caption, t, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
}

// ---------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetTransparent(true);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape s) { shape_ = s; Invalidate(); }
void TBevel::SetStyle(TBevelStyle s) { style_ = s; Invalidate(); }

void TBevel::Paint() {
    TCanvas& c = TGraphicControl::Canvas();
    TColor color1 = style_ == TBevelStyle::bsLowered ? clBtnShadow : clBtnHighlight;
    TColor color2 = style_ == TBevelStyle::bsLowered ? clBtnHighlight : clBtnShadow;
    auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
        c.Pen().SetColor(col);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    int w = Width(), h = Height();
    c.Pen().SetWidth(1);
    switch (shape_) {
    case TBevelShape::bsBox: {
        TRect r = Rect(0, 0, w, h);
        Frame3D(c, r, color1, color2, 1);
        break;
    }
    case TBevelShape::bsFrame: {
        TRect r = Rect(0, 0, w - 1, h - 1);
        TRect r2 = Rect(1, 1, w, h);
        Frame3D(c, r2, color2, color2, 1);
        Frame3D(c, r, color1, color1, 1);
        break;
    }
    case TBevelShape::bsTopLine:
        line(color1, 0, 0, w, 0);
        line(color2, 0, 1, w, 1);
        break;
    case TBevelShape::bsBottomLine:
        line(color1, 0, h - 2, w, h - 2);
        line(color2, 0, h - 1, w, h - 1);
        break;
    case TBevelShape::bsLeftLine:
        line(color1, 0, 0, 0, h);
        line(color2, 1, 0, 1, h);
        break;
    case TBevelShape::bsRightLine:
        line(color1, w - 2, 0, w - 2, h);
        line(color2, w - 1, 0, w - 1, h);
        break;
    case TBevelShape::bsSpacer: break;
    }
}

// ---------------------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    pen_.OnChange = [this](TPersistent*) { Invalidate(); };
    brush_.OnChange = [this](TPersistent*) { Invalidate(); };
    SetTransparent(true);
    SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType s) { shape_ = s; Invalidate(); }

void DrawShape(TCanvas& c, TShapeType shape, const TRect& r, int penWidth) {
    // The outline's centre runs half a pen inside the box; a pen of width p covers p pixels,
    // so the figure is one pixel larger than the box less the pen, except without a pen.
    int x = r.Left + penWidth / 2, y = r.Top + penWidth / 2;
    int w = r.Width() - penWidth, h = r.Height() - penWidth;
    if (penWidth != 0) {
        ++w;
        ++h;
    }
    int s = std::min(w, h);
    if (shape == TShapeType::stSquare || shape == TShapeType::stRoundSquare || shape == TShapeType::stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (shape) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: c.Rectangle(x, y, x + w, y + h); break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: c.RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: c.Ellipse(x, y, x + w, y + h); break;
    }
}

void TShape::Paint() {
    TCanvas& c = TGraphicControl::Canvas();
    c.SetPen(pen_);
    c.SetBrush(brush_);
    DrawShape(c, shape_, Rect(0, 0, Width(), Height()), pen_.Style() == TPenStyle::psClear ? 0 : pen_.Width());
}

// ---------------------------------------------------------------------------------------
// TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>()) {
    // The click comes from the button's own press-and-release logic below.
    Bridge()->MouseClicks = false;
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGroupIndex(int g) {
    groupIndex_ = g;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool v) {
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    if (down_ && !allowAllUp_) return;
    down_ = v;
    Invalidate();
    if (v) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
    allowAllUp_ = v;
    UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
    if (groupIndex_ == 0 || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (!b || b == this || b->groupIndex_ != groupIndex_) continue;
        if (down_ && b->down_) {
            b->down_ = false;
            b->Invalidate();
        }
        b->allowAllUp_ = allowAllUp_;
    }
}

void TSpeedButton::SetFlat(bool v) { flat_ = v; Invalidate(); }
TBitmap& TSpeedButton::Glyph() { return *glyph_; }
void TSpeedButton::SetGlyph(const TBitmap& b) { glyph_->Assign(b); Invalidate(); }
void TSpeedButton::SetNumGlyphs(int n) { numGlyphs_ = std::clamp(n, 1, 4); Invalidate(); }
void TSpeedButton::SetLayout(TButtonLayout l) { layout_ = l; Invalidate(); }
void TSpeedButton::SetMargin(int m) { margin_ = m; Invalidate(); }
void TSpeedButton::SetSpacing(int s) { spacing_ = s; Invalidate(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    dragging_ = true;
    if (!down_) {
        pressed_ = true;
        Invalidate();
    }
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_) return;
    bool inside = ClientRect().Contains(X, Y);
    if (inside != pressed_ && !down_) {
        pressed_ = inside;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (dragging_ && Button == mbLeft) {
        dragging_ = false;
        pressed_ = false;
        bool doClick = ClientRect().Contains(X, Y);
        if (groupIndex_ != 0 && doClick) SetDown(!down_);
        Invalidate();
        if (doClick) Click();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
        hot_ = Message.Msg == CM_MOUSEENTER;
        if (flat_) Invalidate();
    }
    TGraphicControl::WndProc(Message);
}

void TSpeedButton::Paint() {
    TCanvas& c = TGraphicControl::Canvas();
    TRect r = Rect(0, 0, Width(), Height());
    c.Brush().SetColor(Color());
    c.FillRect(r);
    bool sunken = Pressed();
    if (!flat_ || hot_ || sunken) {
        TRect frame = r;
        if (sunken)
            Frame3D(c, frame, clBtnShadow, clBtnHighlight, 1);
        else {
            Frame3D(c, frame, clBtnHighlight, cl3DDkShadow, 1);
            if (!flat_) Frame3D(c, frame, clBtnFace, clBtnShadow, 1);
        }
    }
    int offset = sunken ? 1 : 0;
    int gw = glyph_->Empty() ? 0 : glyph_->Width() / numGlyphs_;
    int gh = glyph_->Empty() ? 0 : glyph_->Height();
    std::string caption = Caption();
    c.SetFont(*Font());
    if (!Enabled()) c.Font().SetColor(clGrayText);
    int tw = caption.empty() ? 0 : c.TextWidth(caption);
    int th = caption.empty() ? 0 : c.TextHeight(caption);
    int gap = (gw > 0 && tw > 0) ? spacing_ : 0;
    bool horizontal = layout_ == TButtonLayout::blGlyphLeft || layout_ == TButtonLayout::blGlyphRight;
    int totalW = horizontal ? gw + gap + tw : std::max(gw, tw);
    int totalH = horizontal ? std::max(gh, th) : gh + gap + th;
    int x = margin_ >= 0 && horizontal ? margin_ : (Width() - totalW) / 2;
    int y = margin_ >= 0 && !horizontal ? margin_ : (Height() - totalH) / 2;
    int gx = x, gy = y + (totalH - gh) / 2, tx = x + gw + gap, ty = y + (totalH - th) / 2;
    switch (layout_) {
    case TButtonLayout::blGlyphRight: tx = x; gx = x + tw + gap; break;
    case TButtonLayout::blGlyphTop: gx = x + (totalW - gw) / 2; gy = y; tx = x + (totalW - tw) / 2; ty = y + gh + gap; break;
    case TButtonLayout::blGlyphBottom: tx = x + (totalW - tw) / 2; ty = y; gx = x + (totalW - gw) / 2; gy = y + th + gap; break;
    default: break;
    }
    if (gw > 0) {
        // The first picture (the second one when disabled and there is one), its bottom-left
        // colour see-through.
        int index = (!Enabled() && numGlyphs_ > 1) ? 1 : 0;
        TBitmap part(gw, gh, TPixelFormat::pf24bit);
        part.Canvas().CopyRect(Rect(0, 0, gw, gh), glyph_->Canvas(), Bounds(index * gw, 0, gw, gh));
        part.SetTransparent(true);
        c.Draw(gx + offset, gy + offset, part);
    }
    if (tw > 0) {
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextOut(tx + offset, ty + offset, caption);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
    }
}

// ---------------------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetTransparent(true);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = [this](TPersistent*) { PictureChanged(); };
    SetTransparent(true);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { picture_->OnChange = nullptr; }

void TImage::SetPicture(const TPicture& p) { picture_->Assign(p); }

void TImage::PictureChanged() {
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

TCanvas& TImage::Canvas() {
    if (!picture_->Graphic()) {
        TBitmap& b = picture_->Bitmap();
        b.SetSize(Width(), Height());
    }
    TBitmap& b = picture_->Bitmap();
    b.Canvas().OnChange = [this](TPersistent*) { Invalidate(); };
    return b.Canvas();
}

void TImage::SetStretch(bool v) { stretch_ = v; Invalidate(); }
void TImage::SetCenter(bool v) { center_ = v; Invalidate(); }
void TImage::SetProportional(bool v) { proportional_ = v; Invalidate(); }
void TImage::SetAutoSize(bool v) { autoSize_ = v; PictureChanged(); }
void TImage::SetTransparent(bool v) {
    transparentPicture_ = v;
    if (TGraphic* g = picture_->Graphic()) g->SetTransparent(v);
    Invalidate();
}

TRect TImage::DestRect() const {
    int w = picture_->Width(), h = picture_->Height();
    int cw = Width(), ch = Height();
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            double xs = static_cast<double>(cw) / w, ys = static_cast<double>(ch) / h;
            double sc = std::min(xs, ys);
            w = static_cast<int>(w * sc);
            h = static_cast<int>(h * sc);
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    if (center_) {
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return Bounds(x, y, w, h);
}

void TImage::Paint() {
    TGraphic* g = picture_->Graphic();
    if (!g || g->Empty()) return;
    TGraphicControl::Canvas().StretchDraw(DestRect(), *g);
}

// ---------------------------------------------------------------------------------------
// TRadioGroup

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner), items_(std::make_unique<TStringList>()) {
    auto* g = new QGroupBox();
    g->setFocusPolicy(Qt::NoFocus);
    AttachWidget(g);
    items_->OnChange = [this](TPersistent*) { ItemsChanged(); };
    SetBounds(0, 0, 185, 105);
}

TRadioGroup::~TRadioGroup() {
    items_->OnChange = nullptr;
    buttons_.clear();  // the buttons are children: the control destroys them
}

TStrings& TRadioGroup::Items() { return *items_; }
void TRadioGroup::SetItems(const TStrings& items) { items_->Assign(items); }

void TRadioGroup::SetTextValue(const std::string& s) {
    text_ = s;
    if (auto* g = static_cast<QGroupBox*>(Widget())) g->setTitle(ToQString(s));
}

TRadioButton* TRadioGroup::Buttons(int i) const { return buttons_.at(static_cast<size_t>(i)); }

void TRadioGroup::ItemsChanged() {
    updating_ = true;
    while (static_cast<int>(buttons_.size()) > items_->Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < items_->Count()) {
        auto* b = new TRadioButton(nullptr);
        int index = static_cast<int>(buttons_.size());
        b->OnClick = [this, index](TObject*) {
            if (!updating_) ButtonClicked(index);
        };
        b->SetParent(this);
        buttons_.push_back(b);
    }
    for (int i = 0; i < items_->Count(); ++i) {
        buttons_[static_cast<size_t>(i)]->SetCaption(items_->Strings(i));
        buttons_[static_cast<size_t>(i)]->SetChecked(i == itemIndex_);
    }
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    updating_ = false;
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
    int n = static_cast<int>(buttons_.size());
    if (n == 0) return;
    int cols = std::max(1, columns_);
    int rows = (n + cols - 1) / cols;
    QFontMetrics fm(Widget()->font());
    int top = fm.height() + 2;  // below the caption
    int height = Height() - top - 4;
    int colWidth = (Width() - 10) / cols;
    int rowHeight = std::max(1, height / std::max(1, rows));
    for (int i = 0; i < n; ++i) {
        int col = i / rows, row = i % rows;
        buttons_[static_cast<size_t>(i)]->SetBounds(8 + col * colWidth, top + row * rowHeight + (rowHeight - 17) / 2,
                                                    colWidth - 2, 17);
    }
}

void TRadioGroup::Resize() {
    ArrangeButtons();
    TWinControl::Resize();
}

void TRadioGroup::SetColumns(int n) {
    columns_ = std::clamp(n, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int i) {
    if (i < -1 || i >= items_->Count()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    updating_ = true;
    for (size_t k = 0; k < buttons_.size(); ++k) buttons_[k]->SetChecked(static_cast<int>(k) == i);
    updating_ = false;
    Click();
}

void TRadioGroup::ButtonClicked(int i) {
    if (i == itemIndex_) return;
    itemIndex_ = i;
    Click();
}

bool TRadioGroup::DialogChar(char) {
    if (itemIndex_ >= 0) buttons_[static_cast<size_t>(itemIndex_)]->SetFocus();
    else if (!buttons_.empty()) buttons_[0]->SetFocus();
    return !buttons_.empty();
}

// ---------------------------------------------------------------------------------------
// TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* area = new QScrollArea();
    area->setWidgetResizable(false);
    inner_ = new PaintWidget();
    static_cast<PaintWidget*>(inner_)->OnPaint = nullptr;
    area->setWidget(inner_);
    area->setFocusPolicy(Qt::NoFocus);
    AttachWidget(area);
    SetBounds(0, 0, 185, 41);
}

QWidget* TScrollBox::ClientWidget() const { return inner_; }

TPoint TScrollBox::ScrolledExtent() const {
    int w = horz_.range_, h = vert_.range_;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible() || c->Align() != TAlign::alNone) continue;
        if (horz_.range_ == 0) w = std::max(w, c->Left() + c->Width());
        if (vert_.range_ == 0) h = std::max(h, c->Top() + c->Height());
    }
    return {w, h};
}

TScrollBox::TPane TScrollBox::Pane() const {
    TPane pane;
    auto* area = static_cast<QScrollArea*>(Widget());
    const int frame = area ? area->frameWidth() : 0;
    const int across = std::max(0, Width() - 2 * frame), down = std::max(0, Height() - 2 * frame);
    const int barWidth = area ? area->verticalScrollBar()->sizeHint().width() : 0;
    const int barHeight = area ? area->horizontalScrollBar()->sizeHint().height() : 0;
    const TPoint extent = ScrolledExtent();
    // A bar takes room from the other way, which can make the other bar needed: two rounds
    // settle it, as bars are only ever added.
    for (int round = 0; round < 2; ++round) {
        pane.HorzBar = horz_.visible_ && extent.X > across - (pane.VertBar ? barWidth : 0);
        pane.VertBar = vert_.visible_ && extent.Y > down - (pane.HorzBar ? barHeight : 0);
    }
    pane.Width = std::max(0, across - (pane.VertBar ? barWidth : 0));
    pane.Height = std::max(0, down - (pane.HorzBar ? barHeight : 0));
    return pane;
}

TRect TScrollBox::ClientRect() const {
    const TPane pane = Pane();
    return Rect(0, 0, pane.Width, pane.Height);
}

void TScrollBox::AdjustClientRect(TRect& r) const {
    // Aligned children fill the scrolled area, which is at least the pane.
    const TPane pane = Pane();
    const TPoint extent = ScrolledExtent();
    r = Rect(0, 0, std::max(extent.X, pane.Width), std::max(extent.Y, pane.Height));
}

int TScrollBox::PaneWidth() const {
    auto* area = static_cast<QScrollArea*>(Widget());
    if (!area) return Width();
    const int bar = area->verticalScrollBar()->sizeHint().width();
    return std::max(0, Width() - 2 * area->frameWidth() - bar);
}

void TScrollBox::SetBorderStyle(TBorderStyle s) {
    borderStyle_ = s;
    if (auto* area = static_cast<QScrollArea*>(Widget()))
        area->setFrameShape(s == TBorderStyle::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    // The frame's room is the pane's: the bars are decided again.
    UpdateScrollRange();
}

void TScrollBox::UpdateScrollRange() {
    auto* area = static_cast<QScrollArea*>(Widget());
    if (!area) return;
    // The bars are the box's own decision (Pane), not the area's: what shows is then what
    // ClientRect answers, whatever order the sizes changed in and whether or not the box has
    // been shown yet.
    const TPane pane = Pane();
    const TPoint extent = ScrolledExtent();
    area->setHorizontalScrollBarPolicy(pane.HorzBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(pane.VertBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    inner_->resize(std::max(extent.X, pane.Width), std::max(extent.Y, pane.Height));
}

void TScrollBox::Resize() {
    UpdateScrollRange();
    TWinControl::Resize();
}

void TScrollBox::ScrollInView(TControl* c) {
    auto* area = static_cast<QScrollArea*>(Widget());
    if (!area || !c || !c->Widget()) return;
    UpdateScrollRange();
    area->ensureWidgetVisible(c->Widget(), 0, 0);
}

int TControlScrollBar::Position() const {
    auto* area = static_cast<QScrollArea*>(box_->Widget());
    if (!area) return 0;
    return horizontal_ ? area->horizontalScrollBar()->value() : area->verticalScrollBar()->value();
}

void TControlScrollBar::SetPosition(int p) {
    auto* area = static_cast<QScrollArea*>(box_->Widget());
    if (!area) return;
    box_->UpdateScrollRange();
    (horizontal_ ? area->horizontalScrollBar() : area->verticalScrollBar())->setValue(p);
}

void TControlScrollBar::SetRange(int r) {
    range_ = std::max(0, r);
    box_->UpdateScrollRange();
}

void TControlScrollBar::SetVisible(bool v) {
    visible_ = v;
    box_->UpdateScrollRange();
}

void TControlScrollBar::SetIncrement(int i) {
    increment_ = std::max(1, i);
    auto* area = static_cast<QScrollArea*>(box_->Widget());
    if (area) (horizontal_ ? area->horizontalScrollBar() : area->verticalScrollBar())->setSingleStep(increment_);
}

}  // namespace fw
