// Forms over Qt main windows, and the screen.
#include "framework/widgets/forms.h"
#include "framework/widgets/cursors_p.h"
#include "framework/widgets/forms_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <algorithm>

#include "framework/graphics/bitmap.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/system/screen.h"
#include "framework/widgets/application.h"
#include "framework/widgets/control_bridge.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/window_api.h"

namespace fw {

namespace {
TScreen gScreen;
TCustomForm* gActiveForm = nullptr;
// The forms in the order they were last active, the latest last: a form that hides stays in
// it, so the window the teacher came from is still known once a box it showed has gone.
std::vector<TCustomForm*> gActivated;
// The forms running a modal loop, the innermost last.
std::vector<TCustomForm*> gModalForms;
// The modal forms shown over another window: each is that window's dialog until it hides.
std::vector<const TCustomForm*> gModalOver;
bool ModalOver(const TCustomForm* f) { return std::find(gModalOver.begin(), gModalOver.end(), f) != gModalOver.end(); }

QMainWindow* WindowOf(const TCustomForm* f) { return static_cast<QMainWindow*>(f->Widget()); }

// The form becomes the active one: the one before it is told it lost the activation, and the
// form that it has it.
void Activate(TCustomForm* f) {
    std::erase(gActivated, f);
    gActivated.push_back(f);
    if (gActiveForm == f) return;
    TCustomForm* old = gActiveForm;
    gActiveForm = f;
    if (old && old->OnDeactivate) Guarded(old, [old] { old->OnDeactivate(old); });
    if (f->OnActivate) Guarded(f, [f] { f->OnActivate(f); });
}

bool FixedSize(TFormBorderStyle s) {
    return s == TFormBorderStyle::bsSingle || s == TFormBorderStyle::bsDialog || s == TFormBorderStyle::bsToolWindow;
}

void CollectTabStops(const TWinControl* parent, std::vector<TWinControl*>& out) {
    for (TWinControl* c : parent->TabList()) {
        if (!c->Visible() || !c->Enabled()) continue;
        if (c->TabStop()) out.push_back(c);
        CollectTabStops(c, out);
    }
}
}  // namespace

TScreen* Screen = &gScreen;

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    TControl::SetVisible(false);
    auto* win = new QMainWindow();
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* client = new PaintWidget();
    client->OnPaint = [this](QWidget* w, QPaintEvent*) { PaintClient(w); };
    win->setCentralWidget(client);
    client_ = client;
    color_ = clBtnFace;
    AttachWidget(win);
    SetBounds(0, 0, 400, 300);
    win->setWindowTitle(QString());
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    if (OnDestroy) Guarded(this, [this] { OnDestroy(this); });
    Screen->RemoveForm(this);
    if (gActiveForm == this) gActiveForm = nullptr;
    std::erase(gActivated, this);
    std::erase(gModalForms, this);
    std::erase(gModalOver, this);
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
    if (menu_) {
        // The menu keeps its bar; the window must not take it down with itself.
        if (QMainWindow* w = WindowOf(this); w && w->menuWidget() && w->menuWidget() == menu_->MenuBar()) {
            w->menuWidget()->setParent(nullptr);
            w->setMenuWidget(nullptr);
        }
    }
}

void TCustomForm::AfterConstruction() {
    if (created_) return;
    created_ = true;
    ScaleToScreenFont();
    if (OnCreate) Guarded(this, [this] { OnCreate(this); });
}

QWidget* TCustomForm::ClientWidget() const { return client_; }

TRect TCustomForm::ClientRect() const {
    int menuHeight = 0;
    if (menu_)
        if (QMainWindow* w = WindowOf(this); w && w->menuWidget()) menuHeight = w->menuWidget()->sizeHint().height();
    return Rect(0, 0, Width(), std::max(0, Height() - menuHeight));
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    QMainWindow* w = WindowOf(this);
    if (w && FixedSize(borderStyle_)) w->setFixedSize(std::max(0, AWidth), std::max(0, AHeight));
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomForm::SetTextValue(const std::string& s) {
    text_ = s;
    if (QWidget* w = Widget()) w->setWindowTitle(WindowTitleToQt(s));
}

void TCustomForm::ApplyWindowFlags() {
    QMainWindow* w = WindowOf(this);
    if (!w) return;
    bool wasVisible = w->isVisible();
    Qt::WindowFlags f = Qt::Window;
    if (dropDown_) {
        f = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        if (w->windowFlags() != f) {
            w->setWindowFlags(f);
            if (wasVisible) w->show();
        }
        return;
    }
    switch (borderStyle_) {
    case TFormBorderStyle::bsNone: f |= Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsDialog:
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: f = Qt::Tool; break;
    default: break;
    }
    // The window system keeps a dialog above the window it belongs to (its transient parent)
    // and a plain window nowhere in particular: a modal form over another window is a dialog
    // with the frame and buttons it has anyway.
    if (ModalOver(this) && (f & Qt::WindowType_Mask) == Qt::Window) {
        const Qt::WindowFlags frameless = f & Qt::FramelessWindowHint;
        f = Qt::Dialog | Qt::CustomizeWindowHint | frameless;
        if (!frameless)
            f |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    }
    if (formStyle_ == TFormStyle::fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    if (w->windowFlags() != f) {
        // New flags may give the form a new native window: it keeps the window it stays above.
        QPointer<QWindow> over = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        w->setWindowFlags(f);
        if (over) {
            w->winId();
            w->windowHandle()->setTransientParent(over);
        }
        if (wasVisible) w->show();
    }
    if (FixedSize(borderStyle_))
        w->setFixedSize(Width(), Height());
    else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TCustomForm::SetDropDown(bool v) {
    dropDown_ = v;
    ApplyWindowFlags();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle s) {
    borderStyle_ = s;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle s) {
    formStyle_ = s;
    ApplyWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState s) {
    windowState_ = s;
    QMainWindow* w = WindowOf(this);
    if (!w || !w->isVisible()) return;
    switch (s) {
    case TWindowState::wsMinimized: w->showMinimized(); break;
    case TWindowState::wsMaximized: w->showMaximized(); break;
    default: w->showNormal(); break;
    }
}

void TCustomForm::PlaceOnShow() {
    int left = Left(), top = Top();
    const TRect work = ScreenService().WorkArea();
    // Centred as the desktop shows it: the window with its frame.
    const TRect outer = OuterRect();
    const int width = outer.Width(), height = outer.Height();
    auto centreOn = [&](const TCustomForm* f) {
        if (f && f != this && f->Visible() && f->windowState_ != TWindowState::wsMinimized) {
            const TRect on = f->OuterRect();
            left = on.Left + (on.Width() - width) / 2;
            top = on.Top + (on.Height() - height) / 2;
        } else {
            left = work.Left + (work.Width() - width) / 2;
            top = work.Top + (work.Height() - height) / 2;
        }
    };
    switch (position_) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter: centreOn(nullptr); break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
        const TCustomForm* on = position_ == TPosition::poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
        if (!on && Application) on = Application->MainForm();
        centreOn(on);
        break;
    }
    case TPosition::poDesigned:
        // A form laid out with no place of its own opens over the window it belongs to: its
        // owner form, else the form in front, else the middle of the work area.
        if (left == 0 && top == 0 && !dropDown_) {
            const TCustomForm* on = dynamic_cast<TCustomForm*>(Owner());
            if (!on || !on->Visible()) on = gActiveForm;
            if ((!on || !on->Visible() || on == this) && Application) on = Application->MainForm();
            centreOn(on);
        }
        break;
    default: break;
    }
    if (left != Left() || top != Top()) SetBounds(left, top, Width(), Height());
    KeepInsideWorkArea();
}

TRect TCustomForm::FrameThickness() const {
    if (dropDown_ || borderStyle_ == TFormBorderStyle::bsNone) return {};
    return ScreenService().WindowFrame();
}

TRect TCustomForm::OuterRect() const {
    const TRect f = FrameThickness();
    return Bounds(Left(), Top(), Width() + f.Left + f.Right, Height() + f.Top + f.Bottom);
}

void TCustomForm::KeepInsideWorkArea() {
    const TRect work = ScreenService().WorkArea();
    const TRect frame = FrameThickness();
    const int frameWidth = frame.Left + frame.Right, frameHeight = frame.Top + frame.Bottom;
    int width = Width(), height = Height();
    // One larger than the work area is cut to it when the teacher may size it, and one that
    // would cross an edge moves in; the frame's top-left is the window's place.
    if (!FixedSize(borderStyle_)) {
        width = std::max(0, std::min(width, work.Width() - frameWidth));
        height = std::max(0, std::min(height, work.Height() - frameHeight));
    }
    const int left = std::max(std::min(Left(), work.Right - width - frameWidth), work.Left);
    const int top = std::max(std::min(Top(), work.Bottom - height - frameHeight), work.Top);
    if (left != Left() || top != Top() || width != Width() || height != Height()) SetBounds(left, top, width, height);
}

void TCustomForm::ScaleToScreenFont() {
    if (fontScaleDone_) return;
    fontScaleDone_ = true;
    // A drop-down takes the size of what it shows each time it opens; a plain form that code
    // fills has no design to scale (as the classic run-time scales only the forms it reads
    // from their design): only a window class of its own scales.
    if (!scaled_ || dropDown_ || ClassName() == "TForm" || ClassName() == "TCustomForm") return;
    fontScale_ = ScreenFontScale(*Font());
    if (!fontScale_.Identity()) ChangeFontScale(fontScale_);
}

void TCustomForm::ScaleOwnBounds(const TFontScale& s) {
    TSizeConstraints c = Constraints();
    c.MinWidth = s.X(c.MinWidth);
    c.MaxWidth = s.X(c.MaxWidth);
    c.MinHeight = s.Y(c.MinHeight);
    c.MaxHeight = s.Y(c.MaxHeight);
    SetConstraints(c);
    SetClientWidth(s.X(ClientWidth()));
    SetClientHeight(s.Y(ClientHeight()));
}

TFontScale ScreenFontScale(const TFont& designFont) {
    TFontScale s;
    if (LowerCase(designFont.Name()) != "ms sans serif") return s;
    // The classic face's metrics at 8 points (11 pixels), in proportion for other sizes.
    constexpr int kPixels = 11, kTextHeight = 13, kLettersWidth = 300;
    const int pixels = designFont.Height() < 0 ? -designFont.Height() : MulDiv(designFont.Height(), kPixels, kTextHeight);
    if (pixels <= 0) return s;
    const int designHeight = MulDiv(kTextHeight, pixels, kPixels);
    const int designWidth = MulDiv(kLettersWidth, pixels, kPixels);
    TCanvas measure;
    measure.Font().Assign(designFont);
    const int height = measure.TextHeight("Wy");
    const int width = measure.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    if (width > designWidth) {
        s.MX = width;
        s.DX = designWidth;
    }
    if (height > designHeight) {
        s.MY = height;
        s.DY = designHeight;
    }
    return s;
}

void TCustomForm::SetVisible(bool v) {
    if (v == Visible()) return;
    QMainWindow* w = WindowOf(this);
    if (v) {
        ScaleToScreenFont();
        DoShow();
        TControl::SetVisible(true);
        ApplyWindowFlags();
        PlaceOnShow();
        if (windowState_ == TWindowState::wsMaximized)
            w->showMaximized();
        else if (windowState_ == TWindowState::wsMinimized)
            w->showMinimized();
        else
            w->show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
        shownOnce_ = true;
        if (dropDown_) return;  // it leaves the activation where it is
        w->activateWindow();
        // A window shown again after a hide may still count as the window system's focus
        // window, so its activation request changes nothing and no control of it could take
        // the keys: the application is told directly.
        if (QApplication::activeWindow() != w && QGuiApplication::focusWindow() == w->windowHandle())
            QApplication::setActiveWindow(w);
        FocusFirst();
        Activate(this);
    } else {
        TControl::SetVisible(false);
        w->hide();
        if (gActiveForm == this) gActiveForm = nullptr;
        DoHide();
    }
}

void TCustomForm::DoShow() {
    if (OnShow) Guarded(this, [this] { OnShow(this); });
}

void TCustomForm::DoHide() {
    if (OnHide) Guarded(this, [this] { OnHide(this); });
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

bool TCustomForm::Active() const { return gActiveForm == this; }

void TCustomForm::FocusFirst() {
    if (activeControl_ && activeControl_->CanFocus()) {
        SetActiveControl(activeControl_);
        return;
    }
    std::vector<TWinControl*> stops;
    CollectTabStops(this, stops);
    if (!stops.empty()) SetActiveControl(stops.front());
}

void TCustomForm::SetActiveControl(TWinControl* c) {
    if (c && c->ParentForm() != this)
        throw EInvalidOperation("Invalid parameter");
    activeControl_ = c ? c->FocusOwner() : nullptr;
    if (!c || !Visible()) return;
    if (!c->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    const uint64_t move = ++focusMoves_;
    if (QWidget* w = c->Widget()) w->setFocus(Qt::OtherFocusReason);
    // The window system's focus events may have run the exit and enter handlers already, and
    // one of them may have sent the focus on to another control: that later move stands.
    if (focusMoves_ != move) return;
    // The window system sends no focus events to an inactive window: the form keeps its own
    // account of the control that has the focus.
    ControlFocused(c);
}

void TCustomForm::ControlFocused(TWinControl* c) {
    if (c == enteredControl_) return;
    // A control whose entry is still pending (the exit handler of the control before it sent
    // the focus on) was never entered, so it is not left either.
    TWinControl* old = enteredControl_ == entering_ ? nullptr : enteredControl_;
    TWinControl* oldOwner = old ? old->FocusOwner() : nullptr;
    TWinControl* newOwner = c ? c->FocusOwner() : nullptr;
    enteredControl_ = c;
    entering_ = c;
    activeControl_ = newOwner;
    // The focus going from a control to one working for it (or back) leaves neither the owner
    // nor enters it again; only the helper itself enters or exits.
    if (old && old != newOwner) Guarded(old, [old] { old->DoExit(); });
    if (enteredControl_ == c && oldOwner && oldOwner != old && oldOwner != newOwner)
        Guarded(oldOwner, [oldOwner] { oldOwner->DoExit(); });
    // The exits are over: from here on the control counts as entered.
    if (entering_ == c) entering_ = nullptr;
    if (enteredControl_ == c && newOwner && newOwner != c && newOwner != oldOwner)
        Guarded(newOwner, [newOwner] { newOwner->DoEnter(); });
    if (enteredControl_ == c && c && c != oldOwner) Guarded(c, [c] { c->DoEnter(); });
}

void TCustomForm::ControlRemoved(TControl* c) {
    if (entering_ && (entering_ == c || (dynamic_cast<TWinControl*>(c) &&
                                        static_cast<TWinControl*>(c)->ContainsControl(entering_))))
        entering_ = nullptr;
    if (enteredControl_ && (enteredControl_ == c || (dynamic_cast<TWinControl*>(c) &&
                                                     static_cast<TWinControl*>(c)->ContainsControl(enteredControl_))))
        enteredControl_ = nullptr;
    if (activeControl_ && (activeControl_ == c || (dynamic_cast<TWinControl*>(c) &&
                                                   static_cast<TWinControl*>(c)->ContainsControl(activeControl_))))
        activeControl_ = nullptr;
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && menu_ && component == menu_) menu_ = nullptr;
}

void TCustomForm::SelectNext(TWinControl* current, bool goForward) {
    std::vector<TWinControl*> stops;
    CollectTabStops(this, stops);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), current);
    size_t i;
    if (it == stops.end())
        i = goForward ? 0 : stops.size() - 1;
    else {
        size_t pos = static_cast<size_t>(it - stops.begin());
        i = goForward ? (pos + 1) % stops.size() : (pos + stops.size() - 1) % stops.size();
    }
    SetActiveControl(stops[i]);
}

void TCustomForm::SetMenu(TMainMenu* m) {
    QMainWindow* w = WindowOf(this);
    if (menu_ && w && w->menuWidget() == menu_->MenuBar()) {
        QWidget* old = w->menuWidget();
        old->setParent(nullptr);  // the menu keeps its bar; the window must not delete it
        w->setMenuWidget(nullptr);
    }
    menu_ = m;
    if (m) {
        m->FreeNotification(this);
        if (w) w->setMenuBar(m->MenuBar());
    }
    Realign();
}

TCanvas& TCustomForm::Canvas() {
    if (!paintBuffer_) paintBuffer_ = std::make_unique<TPaintBuffer>();
    paintBuffer_->Ensure(ClientWidth(), ClientHeight());
    return paintBuffer_->Canvas();
}

void TCustomForm::PaintClient(QWidget* w) {
    QPainter p(w);
    if (!OnPaint) {
        p.fillRect(w->rect(), ToQColor(color_));
        return;
    }
    p.end();
    TCanvas& c = Canvas();
    TColor oc = c.Brush().Color();
    c.Brush().SetColor(color_);
    c.FillRect(Rect(0, 0, ClientWidth(), ClientHeight()));
    c.Brush().SetColor(oc);
    Guarded(this, [this] { OnPaint(this); });
    QPainter q(w);
    q.drawImage(0, 0, BitmapImage(paintBuffer_->Bitmap()));
}

void TCustomForm::SetModalResult(TModalResult r) {
    modalResult_ = r;
    if (modal_ && r != mrNone && Application) Application->WakeUp();
}

namespace {
// The top-level windows a modal form disabled, to enable again when it closes.
std::vector<QPointer<QWidget>> DisableTaskWindows(QWidget* except) {
    std::vector<QPointer<QWidget>> disabled;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == except || !top->isVisible() || !top->isEnabled()) continue;
        if (!FindControl(top)) continue;  // Qt's own windows (menus, tool tips) stay as they are
        top->setEnabled(false);
        disabled.emplace_back(top);
    }
    return disabled;
}
void EnableTaskWindows(const std::vector<QPointer<QWidget>>& windows) {
    for (const auto& w : windows)
        if (w) w->setEnabled(true);
}
}  // namespace

TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    TApplication* app = EnsureApplication();
    // Whatever the window with the focus or the capture was tracking ends here. The capture is
    // read once: the first message usually releases it, and a window holding both the capture
    // and the focus is told once.
    const HWND cap = GetCapture();
    if (cap) SendMessage(cap, WM_CANCELMODE, 0, 0);
    if (HWND focus = GetFocus(); focus && focus != cap) SendMessage(focus, WM_CANCELMODE, 0, 0);
    SetCaptureControl(nullptr);
    QMainWindow* w = WindowOf(this);
    // The form stays above the window it came from, as a modal dialog does on every desktop:
    // its transient parent is that window (with none, the window system would keep it above
    // only the program's hidden leader window, and a click on the disabled window behind would
    // bury it).
    TCustomForm* over = ModalParentForm();
    if (over == this) over = nullptr;
    if (over) gModalOver.push_back(this);
    ApplyWindowFlags();
    w->winId();
    w->windowHandle()->setTransientParent(over ? WindowOf(over)->windowHandle() : nullptr);
    gModalForms.push_back(this);
    const auto endModal = [this, w] {
        std::erase(gModalForms, this);
        if (!ModalOver(this)) return;
        std::erase(gModalOver, this);
        if (w->windowHandle()) w->windowHandle()->setTransientParent(nullptr);
        ApplyWindowFlags();
    };
    modal_ = true;
    modalResult_ = mrNone;
    // As the classic framework does it: the program's other windows are disabled while the
    // form is modal, so windows opened from inside it (drop-downs, a modeless find box) still
    // take input.
    std::vector<QPointer<QWidget>> disabled = DisableTaskWindows(w);
    QPointer<QWidget> activeBefore = QApplication::activeWindow();
    auto restore = [&] {
        EnableTaskWindows(disabled);
        if (activeBefore && activeBefore->isVisible()) activeBefore->activateWindow();
    };
    bool freeAfter = false;
    NestedInputLoop input;
    try {
        Show();
        app->ModalStarted(*this);
        closedAtOnce_ = TCloseAction::caNone;
        for (;;) {
            if (app->Terminated() || closedAtOnce_ != TCloseAction::caNone) {
                // Ending the program, or closed at once (asked and closed already).
                if (closedAtOnce_ == TCloseAction::caFree) freeAfter = true;
                modalResult_ = mrCancel;
            } else if (modalResult_ != mrNone) {
                // CloseModal: the form may refuse to close.
                TCloseAction action = TCloseAction::caHide;
                bool canClose = true;
                Guarded(this, [&] { canClose = CloseQuery(); });
                if (canClose)
                    Guarded(this, [&] { DoClose(action); });
                else
                    action = TCloseAction::caNone;
                if (action == TCloseAction::caNone) modalResult_ = mrNone;
                if (action == TCloseAction::caFree) freeAfter = true;
            }
            if (modalResult_ != mrNone) break;
            app->HandleMessage();
        }
    } catch (...) {
        app->ModalEnded();
        modal_ = false;
        closedAtOnce_ = TCloseAction::caNone;
        endModal();
        restore();
        throw;
    }
    app->ModalEnded();
    closedAtOnce_ = TCloseAction::caNone;
    TModalResult result = modalResult_;
    // The other windows come back before this one hides, so the activation returns to them.
    EnableTaskWindows(disabled);
    Hide();
    modal_ = false;
    endModal();
    restore();
    if (freeAfter) Release();
    return result;
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action != TCloseAction::caNone) FinishClose(action);
}

bool TCustomForm::CloseAtOnce() {
    bool canClose = false;
    Guarded(this, [&] { canClose = CloseQuery(); });
    if (!canClose) return false;
    TCloseAction action = TCloseAction::caHide;
    bool closed = false;
    Guarded(this, [&] {
        DoClose(action);
        closed = true;
    });
    if (!closed || action == TCloseAction::caNone) return false;
    if (modal_) {
        // The loop below ends without asking again; the window goes now, as it closed.
        closedAtOnce_ = action;
        modalResult_ = mrCancel;
        Hide();
        EnsureApplication()->WakeUp();
        return true;
    }
    FinishClose(action);
    return true;
}

void TCustomForm::FinishClose(TCloseAction action) {
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
    } else if (action == TCloseAction::caHide)
        Hide();
    else if (action == TCloseAction::caMinimize)
        SetWindowState(TWindowState::wsMinimized);
    else
        Release();
}

void TCustomForm::Release() {
    if (releasing_) return;
    releasing_ = true;
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::WndProc(TMessage& Message) {
    if (Message.Msg == CM_RELEASE) {
        delete this;
        return;
    }
    TWinControl::WndProc(Message);
}

bool TCustomForm::HandleWindowEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::Close:
        // The window's close button: the form decides, as Close does.
        e->ignore();
        Guarded(this, [this] { Close(); });
        return true;
    case QEvent::WindowActivate:
        if (Visible()) Activate(this);
        return false;
    default: return false;
    }
}

void TCustomForm::KeyDown(uint16_t& Key, TShiftState Shift) { TWinControl::KeyDown(Key, Shift); }
void TCustomForm::KeyPress(char& Key) { TWinControl::KeyPress(Key); }

void TCustomForm::CollectButtons(const TWinControl* parent, TControl*& def, TControl*& cancel) const {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        if (auto* b = dynamic_cast<TButton*>(c)) {
            if (b->Default() && !def) def = b;
            if (b->Cancel() && !cancel) cancel = b;
        }
        if (auto* wc = dynamic_cast<TWinControl*>(c)) CollectButtons(wc, def, cancel);
    }
}

TControl* TCustomForm::DefaultButton() const {
    TControl *def = nullptr, *cancel = nullptr;
    CollectButtons(this, def, cancel);
    return def;
}

TControl* TCustomForm::CancelButton() const {
    TControl *def = nullptr, *cancel = nullptr;
    CollectButtons(this, def, cancel);
    return cancel;
}

bool TCustomForm::DialogKey(uint16_t key, TShiftState shift, TWinControl* from) {
    if (key == VK_TAB) {
        // Tab and Shift+Tab move the focus through the tab order; with Ctrl or Alt the key
        // is the control's.
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
        SelectNext(from && from != this ? from : activeControl_, !shift.Contains(ssShift));
        return true;
    }
    if (!shift.Empty()) return false;
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) {
        // A control that does not take the arrows (a button, a check box) hands them on: they
        // move the focus as Tab does, Left and Up backward, Right and Down forward.
        SelectNext(from && from != this ? from : activeControl_, key == VK_RIGHT || key == VK_DOWN);
        return true;
    }
    if (key == VK_RETURN) {
        if (auto* b = dynamic_cast<TButton*>(from)) {
            b->Click();
            return true;
        }
        if (TControl* d = DefaultButton()) {
            d->Click();
            return true;
        }
    } else if (key == VK_ESCAPE) {
        if (TControl* c = CancelButton()) {
            c->Click();
            return true;
        }
    }
    return false;
}

bool TCustomForm::DialogCharAll(char ch) {
    std::vector<TControl*> stack{this};
    while (!stack.empty()) {
        TControl* c = stack.back();
        stack.pop_back();
        if (!c->Visible() || !c->Enabled()) continue;
        if (c != this && c->IsAccel(ch) && c->DialogChar(ch)) return true;
        if (auto* wc = dynamic_cast<TWinControl*>(c))
            for (int i = wc->ControlCount() - 1; i >= 0; --i) stack.push_back(wc->Controls(i));
    }
    return false;
}

bool TCustomForm::IsShortCut(uint16_t key, TShiftState shift) {
    bool handled = false;
    if (OnShortCut) OnShortCut(this, key, shift, handled);
    if (handled) return true;
    return menu_ && menu_->IsShortCut(key, shift);
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TCustomForm* ModalParentForm() {
    const auto shows = [](const TCustomForm* f) {
        return f && f->Visible() && !f->DropDown() && WindowOf(f)->isVisible() && WindowOf(f)->windowHandle();
    };
    // The window the teacher came from: a box it showed may have come and gone since (a
    // progress box, a modal form closed). A form disabled behind a modal one (the teacher may
    // have clicked it) opens nothing while one that takes input shows; with none (a modal
    // chooser hid itself before opening the next form) the one disabled behind it is still
    // the window the teacher came from.
    for (const bool enabledOnly : {true, false})
        for (auto it = gActivated.rbegin(); it != gActivated.rend(); ++it)
            if (shows(*it) && (!enabledOnly || WindowOf(*it)->isEnabled())) return *it;
    for (auto it = gModalForms.rbegin(); it != gModalForms.rend(); ++it)
        if (shows(*it)) return *it;
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    return shows(main) ? main : nullptr;
}

std::vector<TCustomForm*> ShownFormsTopmostFirst() {
    std::vector<TCustomForm*> shown;
    const auto add = [&shown](TCustomForm* f) {
        if (f && f->Visible() && !f->DropDown() && std::find(shown.begin(), shown.end(), f) == shown.end())
            shown.push_back(f);
    };
    for (auto it = gModalForms.rbegin(); it != gModalForms.rend(); ++it) add(*it);
    for (auto it = gActivated.rbegin(); it != gActivated.rend(); ++it) add(*it);
    for (int i = 0; i < Screen->FormCount(); ++i) add(Screen->Forms(i));
    return shown;
}

// ---------------------------------------------------------------------------------------

int TScreen::Width() const { return ScreenService().Bounds().Width(); }
int TScreen::Height() const { return ScreenService().Bounds().Height(); }
int TScreen::PixelsPerInch() const { return ScreenService().PixelsPerInch(); }
TRect TScreen::WorkAreaRect() const { return ScreenService().WorkArea(); }
int TScreen::FormCount() const { return static_cast<int>(forms_.size()); }
TCustomForm* TScreen::Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
TCustomForm* TScreen::ActiveForm() const { return gActiveForm; }
TWinControl* TScreen::ActiveControl() const { return gActiveForm ? gActiveForm->ActiveControl() : nullptr; }

void TScreen::SetCursor(TCursor c) {
    if (c == cursor_) return;
    if (!QCoreApplication::instance()) {
        cursor_ = c;
        return;
    }
    if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
    cursor_ = c;
    if (c != crDefault) QApplication::setOverrideCursor(CursorOf(c));
}

HCURSOR TScreen::Cursors(TCursor index) const {
    auto it = cursors_.find(index);
    return it != cursors_.end() ? it->second : StockCursor(index);
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
    if (cursor == 0) cursors_.erase(index);
    else cursors_[index] = cursor;
}

void TScreen::AddForm(TCustomForm* f) { forms_.push_back(f); }
void TScreen::RemoveForm(TCustomForm* f) { forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end()); }

}  // namespace fw
