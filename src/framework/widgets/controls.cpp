// The control model over Qt widgets.
#include "framework/widgets/controls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCursor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/widgets/application.h"
#include "framework/widgets/buffer_band.h"
#include "framework/widgets/control_bridge.h"
#include "framework/widgets/cursors_p.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/widgets/window_api.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {

std::unordered_map<HWND, TControl*>& HandleTable() {
    static std::unordered_map<HWND, TControl*> table;
    return table;
}
HWND NextHandle() {
    static HWND next = 0x10000;
    next += 4;
    return next;
}
TControl* gCapture = nullptr;

// Qt widgets per control, kept beside the control so the header stays free of Qt types.
std::unordered_map<const TControl*, QPointer<QWidget>>& WidgetTable() {
    static std::unordered_map<const TControl*, QPointer<QWidget>> table;
    return table;
}

}  // namespace

QColor ColorToQColor(int32_t color) { return ToQColor(color); }

TControl* FindControlByHandle(HWND wnd) {
    auto it = HandleTable().find(wnd);
    return it == HandleTable().end() ? nullptr : it->second;
}

TControl* FindControl(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("fwHandle");
        if (v.isValid())
            if (TControl* c = FindControlByHandle(static_cast<HWND>(v.toULongLong()))) return c;
    }
    return nullptr;
}

TControl* GetCaptureControl() { return gCapture; }

void SetCaptureControl(TControl* c) {
    if (gCapture == c) return;
    if (gCapture && c) {
        // The holder loses the capture to another control: it ends what it was tracking.
        HWND old = gCapture->Handle();
        gCapture = nullptr;
        SendMessage(old, WM_CANCELMODE, 0, 0);
        if (TControl* o = FindControlByHandle(old); o && gCapture == nullptr) gCapture = o;
        if (gCapture == c) return;
    }
    if (gCapture && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (QWidget* w = gCapture->Widget()) w->releaseMouse();
    }
    gCapture = c;
    if (c) {
        QWidget* w = c->Widget();
        // The offscreen platform (tests) has no grabs; its events go where they are sent.
        if (w && w->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) w->grabMouse();
    }
}

// ---------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {
    EnsureApplication();
    handle_ = NextHandle();
    HandleTable()[handle_] = this;
    font_->OnChange = [this](TPersistent*) { FontChanged(); };
}

TControl::~TControl() {
    if (gCapture == this) SetCaptureControl(nullptr);
    ForgetWindow(handle_);
    if (TCustomForm* f = ParentForm(); f && f != this) f->ControlRemoved(this);
    if (parent_) parent_->RemoveControl(this);
    parent_ = nullptr;
    HandleTable().erase(handle_);
    auto it = WidgetTable().find(this);
    if (it != WidgetTable().end()) {
        QWidget* w = it->second.data();
        WidgetTable().erase(it);
        if (w) {
            if (bridge_) w->removeEventFilter(bridge_.get());
            w->setProperty("fwHandle", QVariant());
            delete w;
        }
    }
    // The bridge may be in the middle of an event of this control: it goes later.
    if (bridge_) bridge_.release()->deleteLater();
}

QWidget* TControl::Widget() const {
    auto it = WidgetTable().find(this);
    return it == WidgetTable().end() ? nullptr : it->second.data();
}

QWidget* TControl::ClientWidget() const { return Widget(); }

void TControl::AttachWidget(QWidget* w) {
    WidgetTable()[this] = w;
    w->setProperty("fwHandle", QVariant::fromValue<qulonglong>(handle_));
    w->setMouseTracking(true);
    bridge_ = std::make_unique<ControlBridge>(this);
    bridge_->Watch(w);
    w->setObjectName(QString::fromLatin1(Name().c_str()));
    w->setEnabled(enabled_);
    if (!hint_.empty()) w->setToolTip(ToQString(hint_));
    ApplyFont();
    ApplyColor();
    PushCursor();
    PushGeometry();
    PushVisible();
    if (acceptFileDrops_) w->setAcceptDrops(true);
}

void TControl::SetAcceptFileDrops(bool v) {
    acceptFileDrops_ = v;
    if (QWidget* w = Widget()) w->setAcceptDrops(v);
}

TCustomForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    TWinControl* old = parent_;
    if (old) {
        if (TCustomForm* f = ParentForm(); f && f != this) f->ControlRemoved(this);
        old->RemoveControl(this);
    }
    parent_ = parent;
    if (parent) parent->InsertControl(this);
    if (QWidget* w = Widget()) {
        bool wasHidden = !visible_;
        w->setParent(parent ? parent->ClientWidget() : nullptr);
        (void)wasHidden;
        PushGeometry();
        PushVisible();
    }
    if (parent) {
        if (parentFont_) ParentFontChanged();
        if (parentColor_) ParentColorChanged();
        parent->ApplyTabOrder();
    }
    if (align_ != TAlign::alNone) {
        if (old) old->Realign();
        if (parent) parent->Realign();
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (constraints_.MinWidth > 0) AWidth = std::max(AWidth, constraints_.MinWidth);
    if (constraints_.MaxWidth > 0) AWidth = std::min(AWidth, constraints_.MaxWidth);
    if (constraints_.MinHeight > 0) AHeight = std::max(AHeight, constraints_.MinHeight);
    if (constraints_.MaxHeight > 0) AHeight = std::min(AHeight, constraints_.MaxHeight);
    bool sized = AWidth != width_ || AHeight != height_;
    bool moved = ALeft != left_ || ATop != top_;
    if (!sized && !moved) return;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    PushGeometry();
    if (parent_ && align_ != TAlign::alNone) parent_->Realign();
    if (parent_) parent_->ChildBoundsChanged(this);
    if (sized) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
    if (moved) Perform(WM_MOVE, 0, MakeLParam(left_, top_));
}

int TFontScale::X(int v) const { return MulDiv(v, MX, DX); }
int TFontScale::Y(int v) const { return MulDiv(v, MY, DY); }

void TControl::ChangeFontScale(const TFontScale& s) {
    TSizeConstraints c = constraints_;
    c.MinWidth = s.X(c.MinWidth);
    c.MaxWidth = s.X(c.MaxWidth);
    c.MinHeight = s.Y(c.MinHeight);
    c.MaxHeight = s.Y(c.MaxHeight);
    constraints_ = c;
    SetBounds(s.X(left_), s.Y(top_), s.X(width_), s.Y(height_));
}

void TControl::WidgetGeometryChanged(int l, int t, int w, int h) {
    bool sized = w != width_ || h != height_;
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    if (sized) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
}

void TControl::PushGeometry() {
    QWidget* w = Widget();
    if (!w) return;
    if (w->isWindow()) {
        w->move(left_, top_);
        w->resize(width_, height_);
    } else {
        w->setGeometry(left_, top_, width_, height_);
    }
}

void TControl::PushVisible() {
    QWidget* w = Widget();
    if (!w || w->isWindow()) return;
    w->setVisible(visible_);
}

TRect TControl::ClientRect() const { return Rect(0, 0, width_, height_); }

TPoint TControl::ClientToScreen(const TPoint& p) const {
    QWidget* w = ClientWidget();
    if (!w) return p;
    QPoint g = w->mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    QWidget* w = ClientWidget();
    if (!w) return p;
    QPoint g = w->mapFromGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    VisibleChanging();
    visible_ = v;
    PushVisible();
    if (parent_ && align_ != TAlign::alNone) parent_->Realign();
    Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
}

bool TControl::Showing() const {
    QWidget* w = Widget();
    return w && w->isVisible();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (QWidget* w = Widget()) w->setEnabled(v);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const std::string& s) {
    if (GetText() == s) return;
    SetTextValue(s);
    Perform(CM_TEXTCHANGED, 0, 0);
    TextChanged();
}

void TControl::SetTextValue(const std::string& s) {
    text_ = s;
    if (QWidget* w = Widget()) w->update();
}

void TControl::SetFont(const TFont& f) { font_->Assign(f); }

void TControl::FontChanged() {
    if (!inFontChange_) parentFont_ = false;
    ApplyFont();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < wc->ControlCount(); ++i) wc->Controls(i)->ParentFontChanged();
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    inFontChange_ = true;
    font_->Assign(*parent_->Font());
    inFontChange_ = false;
}

void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v) ParentFontChanged();
}

void TControl::ApplyFont() {
    QWidget* w = Widget();
    if (!w) return;
    w->setFont(ToQFont(*font_));
    QPalette pal = w->palette();
    QColor c = ToQColor(font_->Color());
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

void TControl::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    parentColor_ = false;
    ApplyColor();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < wc->ControlCount(); ++i) wc->Controls(i)->ParentColorChanged();
    Invalidate();
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    color_ = parent_->Color();
    ApplyColor();
    Invalidate();
    // Controls that derive colours of their own from Color hear of the change.
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
    parentColor_ = v;
    if (v) ParentColorChanged();
}

void TControl::ApplyColor() {
    QWidget* w = Widget();
    if (!w) return;
    QPalette pal = w->palette();
    QColor c = ToQColor(color_);
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
}

void TControl::SetHint(const std::string& h) {
    hint_ = h;
    // "short|long": the tool tip shows the short part, the application's Hint the long one.
    if (QWidget* w = Widget()) w->setToolTip(showHint_ ? ToQString(GetShortHint(h)) : QString());
}

std::string GetShortHint(const std::string& hint) {
    size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint) {
    size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

void TControl::SetShowHint(bool v) {
    showHint_ = v;
    SetHint(hint_);
}

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    PushCursor();
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::PushCursor() {
    QWidget* w = Widget();
    if (!w) return;
    if (cursor_ == crDefault)
        w->unsetCursor();
    else
        w->setCursor(CursorOf(cursor_));
}

void TControl::SetConstraints(const TSizeConstraints& c) {
    constraints_ = c;
    SetBounds(left_, top_, width_, height_);
}

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    align_ = a;
    RequestAlign();
}

void TControl::RequestAlign() {
    if (parent_) parent_->Realign();
}

void TControl::SetPopupMenu(TPopupMenu* m) {
    popupMenu_ = m;
    if (m) m->FreeNotification(this);
}

void TControl::Invalidate() {
    if (QWidget* w = Widget()) w->update();
}

void TControl::Update() {
    QWidget* w = Widget();
    if (w && w->isVisible()) w->repaint();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    QWidget* w = Widget();
    if (!w) return;
    // The offscreen platform (tests) has no stacking of windows.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    if (w->isWindow() && w->isVisible()) w->activateWindow();
}

void TControl::SendToBack() {
    if (QWidget* w = Widget()) w->lower();
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) { DefaultHandler(Message); }

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETTEXT:
        SetText(Message.LParam ? std::string(reinterpret_cast<const char*>(Message.LParam)) : std::string());
        Message.Result = 1;
        break;
    case WM_GETTEXTLENGTH: Message.Result = GetTextLen(); break;
    case WM_GETTEXT: {
        std::string t = GetText();
        auto* buf = reinterpret_cast<char*>(Message.LParam);
        size_t n = Message.WParam;
        if (buf && n > 0) {
            size_t c = std::min(n - 1, t.size());
            std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(c), buf);
            buf[c] = '\0';
            Message.Result = static_cast<LRESULT>(c);
        }
        break;
    }
    case WM_PAINT: Repaint(); break;
    case WM_SIZE: Resize(); break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: MouseMessage(Message); break;
    case WM_MOUSEWHEEL: {
        TShiftState shift = ShiftStateFromKeyFlags(Message.WParam & 0xFFFF);
        int delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
        TPoint pos{LoWord(Message.LParam), HiWord(Message.LParam)};
        bool handled = DoMouseWheel(shift, delta, pos);
        if (!handled)
            if (auto* wc = dynamic_cast<TWinControl*>(this); wc && wc->OnMouseWheel)
                wc->OnMouseWheel(this, shift, delta, pos, handled);
        Message.Result = handled ? 1 : 0;
        break;
    }
    case WM_NCHITTEST: Message.Result = HTCLIENT; break;
    case WM_SETCURSOR: {
        // The window under the mouse shows its own cursor (or the screen's); a window with
        // the default cursor lets its parent decide, and at last gets its default shape.
        if (static_cast<HWND>(Message.WParam) == handle_ && LoWord(Message.LParam) == HTCLIENT) {
            TCursor cur = Screen ? Screen->Cursor() : crDefault;
            if (cur == crDefault) cur = cursor_;
            if (cur != crDefault) {
                fw::SetCursor(Screen->Cursors(cur));
                Message.Result = 1;
                break;
            }
        }
        if (parent_) Message.Result = parent_->Perform(WM_SETCURSOR, Message.WParam, Message.LParam);
        if (Message.Result == 0 && static_cast<HWND>(Message.WParam) == handle_) fw::SetCursor(0);
        break;
    }
    case WM_CANCELMODE: CancelMode(); break;
    case WM_GETDLGCODE:
        if (auto* wc = dynamic_cast<TWinControl*>(this)) Message.Result = wc->DialogCode();
        break;
    case WM_CLOSE:
        if (auto* f = dynamic_cast<TCustomForm*>(this)) f->Close();
        break;
    default: break;
    }
}

bool TControl::MouseCapture() const { return gCapture == this; }
void TControl::SetMouseCapture(bool v) {
    if (v)
        SetCaptureControl(this);
    else if (gCapture == this)
        SetCaptureControl(nullptr);
}

void TControl::Click() { DoClick(); }

void TControl::SetMouseClicks(bool v) {
    if (bridge_) bridge_->MouseClicks = v;
}

void TControl::DoClick() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (WheelDelta < 0) return DoMouseWheelDown(Shift, MousePos);
    if (WheelDelta > 0) return DoMouseWheelUp(Shift, MousePos);
    return false;
}
bool TControl::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TControl::DoMouseWheelUp(TShiftState, TPoint) { return false; }

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Show() {
    if (TWinControl* p = Parent()) p->ShowControl(this);
    SetVisible(true);
}

bool TControl::IsAccel(char ch) const {
    const std::string t = GetText();
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&') continue;
        if (t[i + 1] == '&') {
            ++i;
            continue;
        }
        return UpCase(t[i + 1]) == UpCase(ch);
    }
    return false;
}

bool TControl::DialogChar(char) { return false; }

// ---------------------------------------------------------------------------------------
// Dragging

namespace {
struct DragState {
    HWND source = 0;
    bool pending = false;  // waiting for the threshold
    bool active = false;
    TPoint start;
    int threshold = 5;
    HWND target = 0;       // the control the mouse is over
    bool accepted = false;
};
DragState gDrag;
TPoint gMouseScreen;

TPoint ClientPoint(TControl* c, const TPoint& screen) { return c->ScreenToClient(screen); }

void SendDragOver(TControl* target, TControl* source, const TPoint& screen, TDragState state, bool& accept) {
    TPoint p = ClientPoint(target, screen);
    accept = false;
    Guarded(target, [&] { target->DragOver(source, p.X, p.Y, state, accept); });
}
}  // namespace

TControl* FindDragTarget(const TPoint& screen, bool allowDisabled) {
    QWidget* w = QApplication::widgetAt(QPoint(screen.X, screen.Y));
    TControl* c = w ? FindControl(w) : nullptr;
    while (c && !allowDisabled && !c->Enabled()) c = c->Parent();
    return c;
}

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (gDrag.source) return;
    gDrag = DragState();
    gDrag.source = handle_;
    gDrag.threshold = Threshold < 0 ? 5 : Threshold;
    gDrag.start = gMouseScreen;
    SetCaptureControl(this);
    if (Immediate) {
        gDrag.active = true;
        Guarded(this, [this] { DoStartDrag(); });
    } else {
        gDrag.pending = true;
    }
}

bool TControl::Dragging() const { return gDrag.source == handle_; }

bool TControl::DragStarted() const { return gDrag.source == handle_ && gDrag.active; }

void TControl::EndDrag(bool Drop) {
    if (gDrag.source != handle_) return;
    DragState d = gDrag;
    gDrag = DragState();
    if (gCapture == this) SetCaptureControl(nullptr);
    if (!d.active) return;
    TPoint screen = gMouseScreen;
    TControl* target = Drop && d.accepted ? FindControlByHandle(d.target) : nullptr;
    if (!Drop)
        if (TControl* t = FindControlByHandle(d.target)) {
            bool ignore = false;
            SendDragOver(t, this, screen, TDragState::dsDragLeave, ignore);
        }
    if (target) {
        TPoint p = ClientPoint(target, screen);
        Guarded(target, [&] { target->DragDrop(this, p.X, p.Y); });
    }
    TPoint own = target ? ClientPoint(target, screen) : TPoint{0, 0};
    Guarded(this, [&] { DoEndDrag(target, own.X, own.Y); });
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (OnDragOver) {
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag() {
    if (OnStartDrag) OnStartDrag(this);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void NoteMousePosition(const TPoint& screen) { gMouseScreen = screen; }

void TControl::CancelMode() {
    if (gDrag.source == handle_) CancelDrag();
    if (gCapture == this) SetCaptureControl(nullptr);
    pressedInside_ = false;
}

void TControl::MouseMessage(TMessage& Message) {
    UINT msg = Message.Msg;
    TShiftState shift = ShiftStateFromKeyFlags(Message.WParam);
    int x = LoWord(Message.LParam), y = HiWord(Message.LParam);
    TMouseButton b = mbLeft;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_RBUTTONDBLCLK) b = mbRight;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP || msg == WM_MBUTTONDBLCLK) b = mbMiddle;
    HWND self = handle_;
    bool clicks = bridge_ && bridge_->MouseClicks;
    switch (msg) {
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (b == mbLeft) pressedInside_ = clicks;
        MouseDown(b, shift, x, y);
        if (!FindControlByHandle(self)) return;
        if (b == mbLeft) {
            TPoint screen = ClientToScreen({x, y});
            NoteMousePosition(screen);
            DragMouseDown(this, screen);
        }
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (b == mbLeft) DblClick();
        if (!FindControlByHandle(self)) return;
        MouseDown(b, shift.Include(ssDouble), x, y);
        break;
    default: {  // a button goes up
        bool click = b == mbLeft && pressedInside_ && Enabled() && ClientRect().Contains(x, y);
        if (b == mbLeft) pressedInside_ = false;
        // The click comes before the button-up event, as the classic controls order them.
        if (click) Click();
        if (!FindControlByHandle(self)) return;
        MouseUp(b, shift, x, y);
        break;
    }
    }
    if (FindControlByHandle(self)) NativeInput(this, Message);
}

bool DragMouseDown(TControl* c, const TPoint&) {
    if (gDrag.source || c->DragMode() != TDragMode::dmAutomatic) return false;
    c->BeginDrag(false);
    return false;
}

bool DragMouseMove(const TPoint& screen) {
    TControl* source = FindControlByHandle(gDrag.source);
    if (!source) {
        gDrag = DragState();
        return false;
    }
    if (gDrag.pending) {
        if (std::abs(screen.X - gDrag.start.X) + std::abs(screen.Y - gDrag.start.Y) <= gDrag.threshold) return false;
        gDrag.pending = false;
        gDrag.active = true;
        Guarded(source, [&] { source->DoStartDrag(); });
    }
    if (!gDrag.active) return false;
    TControl* over = FindDragTarget(screen, false);
    TControl* old = FindControlByHandle(gDrag.target);
    if (over != old) {
        bool ignore = false;
        if (old) SendDragOver(old, source, screen, TDragState::dsDragLeave, ignore);
        gDrag.target = over ? over->Handle() : 0;
        gDrag.accepted = false;
        if (over) SendDragOver(over, source, screen, TDragState::dsDragEnter, gDrag.accepted);
    } else if (over) {
        SendDragOver(over, source, screen, TDragState::dsDragMove, gDrag.accepted);
    }
    if (QWidget* w = source->Widget())
        w->setCursor(gDrag.accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return true;
}

bool DragMouseUp(const TPoint& screen) {
    TControl* source = FindControlByHandle(gDrag.source);
    if (!source) return false;
    bool wasActive = gDrag.active;
    if (wasActive) DragMouseMove(screen);
    if (QWidget* w = source->Widget()) w->unsetCursor();
    source->EndDrag(true);
    return wasActive;
}

bool CancelDrag() {
    TControl* source = FindControlByHandle(gDrag.source);
    if (!source) return false;
    if (QWidget* w = source->Widget()) w->unsetCursor();
    source->EndDrag(false);
    return true;
}

// ---------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Children go first, newest first, as they stand on this control.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        delete c;
    }
}

void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) tabList_.push_back(wc);
}

void TWinControl::RemoveControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), c), tabList_.end());
    if (c->Align() != TAlign::alNone) Realign();
}

TControl* TWinControl::ControlAtPos(const TPoint& p, bool allowDisabled) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p)) return c;
    }
    return nullptr;
}

bool TWinControl::ContainsControl(const TControl* c) const {
    for (; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void TWinControl::SetTabStop(bool v) {
    tabStop_ = v;
    QWidget* w = Widget();
    if (!w) return;
    if (v)
        w->setFocusPolicy(Qt::StrongFocus);
    else if (clickFocusOnlyAsTabStop_)
        w->setFocusPolicy(Qt::NoFocus);
    else if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(Qt::ClickFocus);
}

void TWinControl::TakeClickFocusOnlyAsTabStop() {
    clickFocusOnlyAsTabStop_ = true;
    SetTabStop(tabStop_);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& l = Parent()->tabList_;
    auto it = std::find(l.begin(), l.end(), this);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& l = Parent()->tabList_;
    auto it = std::find(l.begin(), l.end(), this);
    if (it == l.end()) return;
    l.erase(it);
    order = std::clamp(order, 0, static_cast<int>(l.size()));
    l.insert(l.begin() + order, this);
    Parent()->ApplyTabOrder();
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

void TWinControl::ShowControl(TControl*) {}

void TWinControl::ApplyTabOrder() {
    QWidget* prev = nullptr;
    for (TWinControl* c : tabList_) {
        QWidget* w = c->Widget();
        if (!w) continue;
        if (prev) QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    QWidget* w = Widget();
    return w && (w->hasFocus() || (QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()) &&
                                   FindControl(QApplication::focusWidget()) == this));
}

void TWinControl::SetFocus() {
    TCustomForm* f = ParentForm();
    if (f && f != this) f->SetActiveControl(this);
    else if (QWidget* w = Widget()) w->setFocus(Qt::OtherFocusReason);
}

void TWinControl::EnableAlign() {
    if (alignLock_ > 0) --alignLock_;
    if (alignLock_ == 0) Realign();
}

void TWinControl::Realign() {
    if (alignLock_ > 0 || aligning_) return;
    aligning_ = true;
    try {
        AlignControls();
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

void TWinControl::AlignControls() {
    TRect r = ClientRect();
    AdjustClientRect(r);
    auto place = [&](TAlign kind) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->Align() == kind && c->Visible()) list.push_back(c);
        // Stable order by position along the side the controls stack from.
        std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
            switch (kind) {
            case TAlign::alTop: return a->Top() < b->Top();
            case TAlign::alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case TAlign::alLeft: return a->Left() < b->Left();
            case TAlign::alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        for (TControl* c : list) {
            int w = c->Width(), h = c->Height();
            switch (kind) {
            case TAlign::alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), h);
                r.Top += h;
                break;
            case TAlign::alBottom:
                c->SetBounds(r.Left, r.Bottom - h, r.Width(), h);
                r.Bottom -= h;
                break;
            case TAlign::alLeft:
                c->SetBounds(r.Left, r.Top, w, r.Height());
                r.Left += w;
                break;
            case TAlign::alRight:
                c->SetBounds(r.Right - w, r.Top, w, r.Height());
                r.Right -= w;
                break;
            case TAlign::alClient: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
            default: break;
            }
        }
    };
    place(TAlign::alTop);
    place(TAlign::alBottom);
    place(TAlign::alLeft);
    place(TAlign::alRight);
    place(TAlign::alClient);
}

void TWinControl::Resize() {
    TRect r = ClientRect();
    if (anchorWidth_ >= 0) AnchorControls(r.Width() - anchorWidth_, r.Height() - anchorHeight_);
    anchorWidth_ = r.Width();
    anchorHeight_ = r.Height();
    Realign();
    TControl::Resize();
}

void TWinControl::ChangeFontScale(const TFontScale& s) {
    DisableAlign();
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children) c->ChangeFontScale(s);
    anchorWidth_ = -1;
    ScaleOwnBounds(s);
    const TRect r = ClientRect();
    anchorWidth_ = r.Width();
    anchorHeight_ = r.Height();
    EnableAlign();
}

void TWinControl::ScaleOwnBounds(const TFontScale& s) { TControl::ChangeFontScale(s); }

void TWinControl::AnchorControls(int dw, int dh) {
    if (dw == 0 && dh == 0) return;
    for (TControl* c : controls_) {
        if (c->Align() != TAlign::alNone) continue;
        TAnchors a = c->Anchors();
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        if (a.Contains(TAnchorKind::akRight)) {
            if (a.Contains(TAnchorKind::akLeft)) w += dw;
            else l += dw;
        } else if (!a.Contains(TAnchorKind::akLeft)) {
            l += dw / 2;
        }
        if (a.Contains(TAnchorKind::akBottom)) {
            if (a.Contains(TAnchorKind::akTop)) h += dh;
            else t += dh;
        } else if (!a.Contains(TAnchorKind::akTop)) {
            t += dh / 2;
        }
        c->SetBounds(l, t, w, h);
    }
}

void TWinControl::ParentFontChanged() { TControl::ParentFontChanged(); }
void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
    for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // The form sees the key first when it previews keys; a handler that sets the key to 0
        // swallows it.
        bool down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
        auto key = static_cast<uint16_t>(Message.WParam);
        TShiftState shift = ShiftStateFromKeyFlags(0);
        if (Message.LParam & KF_ALTDOWN) shift.Include(ssAlt);
        Qt::KeyboardModifiers mods = CurrentInputModifiers();
        if (mods.testFlag(Qt::ShiftModifier)) shift.Include(ssShift);
        if (mods.testFlag(Qt::ControlModifier)) shift.Include(ssCtrl);
        HWND self = Handle();
        TCustomForm* form = ParentForm();
        if (down && key == VK_F1 && form && Application && Application->HelpContext(form->HelpContext())) return;
        if (form && form != this && form->KeyPreview()) {
            if (down) form->KeyDown(key, shift);
            else form->TWinControl::KeyUp(key, shift);
            if (!FindControlByHandle(self)) return;
        }
        if (key) {
            if (down) KeyDown(key, shift);
            else KeyUp(key, shift);
        }
        if (key && FindControlByHandle(self)) {
            TMessage native = Message;
            native.WParam = key;
            NativeInput(this, native);
        }
        return;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        char ch = static_cast<char>(Message.WParam & 0xFF);
        HWND self = Handle();
        TCustomForm* form = ParentForm();
        if (form && form != this && form->KeyPreview()) {
            form->KeyPress(ch);
            if (!FindControlByHandle(self)) return;
        }
        if (ch) KeyPress(ch);
        if (!ch || !FindControlByHandle(self)) return;
        // A letter typed into a control that takes no characters (a button) is an accelerator.
        if (form && static_cast<unsigned char>(ch) > ' ' &&
            !(Perform(WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && form->DialogCharAll(ch))
            return;
        if (!FindControlByHandle(self)) return;
        TMessage native = Message;
        native.Msg = WM_CHAR;
        native.WParam = static_cast<unsigned char>(ch);
        NativeInput(this, native);
        return;
    }
    default: TControl::DefaultHandler(Message); return;
    }
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---------------------------------------------------------------------------------------
// Back buffers

TPaintBuffer::TPaintBuffer() : bitmap_(std::make_unique<TBitmap>()) {
    bitmap_->SetPixelFormat(TPixelFormat::pf32bit);
}
TPaintBuffer::~TPaintBuffer() = default;

TCanvas& TPaintBuffer::Canvas() { return bitmap_->Canvas(); }

bool TPaintBuffer::Ensure(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (bitmap_->Width() == w && bitmap_->Height() == h) return false;
    bitmap_->SetSize(w, h);
    return true;
}

namespace {
// Fills the buffer with the control's colour before Paint, as the erase of the background
// does, without disturbing the canvas's brush.
void EraseBuffer(TCanvas& canvas, TColor color, const TRect& area) {
    TColor oldColor = canvas.Brush().Color();
    TBrushStyle oldStyle = canvas.Brush().Style();
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(area);
    canvas.Brush().SetColor(oldColor);
    canvas.Brush().SetStyle(oldStyle);
}

void EraseBuffer(TCanvas& canvas, TColor color, int w, int h) { EraseBuffer(canvas, color, Rect(0, 0, w, h)); }

// The buffer shows at (x, y) of the widget: the place of the part of the control it holds.
void BlitBuffer(QWidget* w, TBitmap& bmp, int x = 0, int y = 0) {
    QPainter p(w);
    const QImage& img = BitmapImage(bmp);
    p.drawImage(x, y, img);
}

// The part of a widget inside every widget around it up to its window, in its own
// coordinates, whether the window shows or not: what a scroll box lets show of a child.
TRect ViewedPart(QWidget* w) {
    QRect r = w->rect();
    QPoint at(0, 0);
    for (QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        at += c->pos();
        r &= c->parentWidget()->rect().translated(-at);
    }
    return r.isEmpty() ? TRect{} : Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

PaintWidget* MakePaintWidget() {
    auto* w = new PaintWidget();
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    return w;
}
}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    PaintWidget* w = MakePaintWidget();
    w->OnPaint = [this](QWidget* widget, QPaintEvent*) {
        PaintBuffer();
        BlitBuffer(widget, buffer_.Bitmap());
        TRect caret;
        if (CaretShownIn(Handle(), caret)) {
            // The caret shows inverted over the pixels, as the classic caret does.
            QPainter p(widget);
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(caret.Left, caret.Top, caret.Width(), caret.Height(), Qt::white);
        }
    };
    w->setFocusPolicy(Qt::ClickFocus);
    // Custom controls take the platform's input methods; committed text arrives as WM_CHAR.
    w->setAttribute(Qt::WA_InputMethodEnabled);
    w->OnCaretRect = [this]() {
        TRect caret;
        if (!CaretShownIn(Handle(), caret)) return QRect();
        return QRect(caret.Left, caret.Top, caret.Width(), caret.Height());
    };
    AttachWidget(w);
    Bridge()->MouseClicks = true;
    invalid_ = TRegion(Rect(0, 0, std::max(1, Width()), std::max(1, Height())));
    buffer_.Canvas().OnChange = [this](TPersistent*) {
        if (!painting_) TControl::Invalidate();
    };
}

TCustomControl::~TCustomControl() { buffer_.Canvas().OnChange = nullptr; }

TRect TCustomControl::ClientRect() const {
    TSize bars = WindowScrollBarSpace(this);
    return Rect(0, 0, std::max(0, Width() - bars.cx), std::max(0, Height() - bars.cy));
}

void TCustomControl::Resize() {
    LayoutWindowScrollBars(this);
    TWinControl::Resize();
}

TCanvas& TCustomControl::Canvas() {
    if (buffer_.Ensure(Width(), Height())) {
        EraseBuffer(buffer_.Canvas(), color_, Width(), Height());
        invalid_ = TRegion(Rect(0, 0, Width(), Height()));
    }
    return buffer_.Canvas();
}

void TCustomControl::Invalidate() {
    invalid_ = TRegion(Rect(0, 0, std::max(1, Width()), std::max(1, Height())));
    // The window scroll bars stand over the buffer's edges and paint themselves: only the rest
    // is shown again, so the bars are not drawn again with every repaint of the control.
    const TSize bars = WindowScrollBarSpace(this);
    QWidget* w = Widget();
    if (w && (bars.cx > 0 || bars.cy > 0)) {
        const TRect client = ClientRect();
        QRegion shown(0, 0, Width(), Height());
        if (bars.cy > 0) shown -= QRegion(0, client.Bottom, client.Right, Height() - client.Bottom);
        if (bars.cx > 0) shown -= QRegion(client.Right, 0, Width() - client.Right, client.Bottom);
        w->update(shown);
        return;
    }
    TControl::Invalidate();
}

void TCustomControl::InvalidateRect(const TRect& r) {
    TRect part;
    if (!IntersectRect(part, r, Rect(0, 0, Width(), Height()))) return;
    invalid_ = invalid_.United(TRegion(part));
    if (QWidget* w = Widget()) w->update(part.Left, part.Top, part.Width(), part.Height());
}

void TCustomControl::ValidateRect(const TRect& r) { invalid_ = invalid_.Subtracted(TRegion(r)); }

void TCustomControl::PaintBuffer() {
    int w = Width(), h = Height();
    if (buffer_.Ensure(w, h)) invalid_ = TRegion(Rect(0, 0, w, h));
    if (invalid_.IsEmpty() || painting_ || w <= 0 || h <= 0) return;
    TRegion area = invalid_;
    invalid_ = TRegion();
    painting_ = true;
    TCanvas& c = buffer_.Canvas();
    bool whole = area.Rects().size() == 1 && area.Bounds() == Rect(0, 0, w, h);
    if (!whole) c.SelectClipRegion(&area);
    EraseBuffer(c, color_, w, h);
    Guarded(this, [this] { Paint(); });
    c.SelectClipRegion(nullptr);
    painting_ = false;
}

void TCustomControl::ScrollBuffer(int dx, int dy, const TRect& scroll, const TRect& clip, bool invalidate) {
    Canvas();  // the buffer has the control's size
    TRect area;
    if (!IntersectRect(area, scroll, clip)) return;
    TBitmap copy(area.Width(), area.Height(), TPixelFormat::pf32bit);
    copy.Canvas().CopyRect(Rect(0, 0, area.Width(), area.Height()), buffer_.Canvas(), area);
    TRect moved = area;
    OffsetRect(moved, dx, dy);
    TRect target;
    bool painted = IntersectRect(target, moved, area);
    painting_ = true;
    if (painted) {
        TRect src = target;
        OffsetRect(src, -dx - area.Left, -dy - area.Top);
        buffer_.Canvas().CopyRect(target, copy.Canvas(), src);
    }
    painting_ = false;
    if (invalidate) {
        TRegion exposed = TRegion(area).Subtracted(painted ? TRegion(target) : TRegion());
        // Whatever was marked inside the area moves with the pixels.
        TRegion pending = invalid_.Intersected(TRegion(area));
        pending.Offset(dx, dy);
        invalid_ = invalid_.United(exposed).United(pending.Intersected(TRegion(area)));
    }
    TControl::Invalidate();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    PaintWidget* w = MakePaintWidget();
    w->OnPaint = [this](QWidget* widget, QPaintEvent* e) {
        const QRect r = e->rect();
        PaintBuffer(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
        BlitBuffer(widget, buffer_.Bitmap(), band_.Left, band_.Top);
    };
    w->setFocusPolicy(Qt::NoFocus);
    AttachWidget(w);
    Bridge()->MouseClicks = true;
    buffer_.Canvas().OnChange = [this](TPersistent*) {
        if (!painting_) TControl::Invalidate();
    };
}

TGraphicControl::~TGraphicControl() { buffer_.Canvas().OnChange = nullptr; }

bool TGraphicControl::PlaceBuffer(const TRect* needed) {
    // Only a control longer than a buffer is kept for looks at what shows of it.
    const bool whole = Width() <= kWholeBufferExtent && Height() <= kWholeBufferExtent;
    TRect view = whole || !Widget() ? TRect{} : ViewedPart(Widget());
    if (!whole && needed && !needed->IsEmpty()) {
        // A part asked for (a paint event's) is held too, with the view.
        TRect both{std::min(view.Left, needed->Left), std::min(view.Top, needed->Top),
                   std::max(view.Right, needed->Right), std::max(view.Bottom, needed->Bottom)};
        view = view.IsEmpty() ? *needed : both;
    }
    const TRect band = BufferBand(Width(), Height(), band_, view);
    const bool moved = band.Left != band_.Left || band.Top != band_.Top;
    const bool resized = buffer_.Ensure(band.Width(), band.Height());
    band_ = band;
    if (!moved && !resized) return false;
    // Drawing in the control's coordinates lands in the buffer's pixels.
    buffer_.Canvas().SetOrigin(-band.Left, -band.Top);
    return true;
}

TCanvas& TGraphicControl::Canvas() {
    if (PlaceBuffer(nullptr)) {
        EraseBuffer(buffer_.Canvas(), transparent_ && Parent() ? Parent()->Color() : color_, band_);
        needsPaint_ = true;
    }
    return buffer_.Canvas();
}

void TGraphicControl::Invalidate() {
    needsPaint_ = true;
    TControl::Invalidate();
}

void TGraphicControl::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Invalidate();
}

void TGraphicControl::PaintBuffer() { PaintBuffer(TRect{}); }

void TGraphicControl::PaintBuffer(const TRect& needed) {
    if (PlaceBuffer(&needed)) needsPaint_ = true;
    if (!needsPaint_ || painting_) return;
    needsPaint_ = false;
    painting_ = true;
    // A graphic control stands on its parent: what it leaves unpainted shows the parent's
    // colour (or its own colour when it is opaque).
    EraseBuffer(buffer_.Canvas(), transparent_ && Parent() ? Parent()->Color() : color_, band_);
    Guarded(this, [this] { Paint(); });
    painting_ = false;
}

}  // namespace fw
