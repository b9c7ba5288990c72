// Headless driving of forms through Qt's test events.
#include "support/ui/form_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWindow>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "framework/graphics/qt_graphics.h"
#include "framework/widgets/application.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/widgets/stdctrls.h"

namespace testsupport {

namespace {
// On an X display a window the program shows is on the screen only when the server says it has
// mapped it, and the program asks the server to give such a window the keyboard focus only
// once it has that news (the server focuses no window that is not on the screen); then the
// server says when it has moved the focus (a FocusIn event). Both answers come in the server's
// own time: a busy server may give them after the next steps of a road. A teacher types into
// and clicks on a window that is on the screen, and the keys and clicks reach the program
// after the news of every focus change before them. So before a key or a click the driver
// first lets the program handle what comes in until the window the input is for is on the
// screen as far as the program knows (until then a key would reach a window that does not
// have the focus and is not told it ever will); then it asks the server, in a round trip on
// the program's own connection (after every request the program made), which window has the
// focus; while that is one of the program's windows that the program does not know as active
// yet, the driver lets the program handle what comes in and asks again (following a focus the
// program has meanwhile handed on). The waits are bounded by time, not by rounds: a program
// with timers running goes through many rounds in a moment, and a loaded machine may take a
// while to deliver the news. The bound only keeps a road from hanging; reaching it is
// reported. Without an X display nothing is pending.
QWindow* ServerFocusWindow(xcb_connection_t* connection) {
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply) return nullptr;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == focus) return w;
    return nullptr;
}

// Lets the program handle what comes in, waking at least every millisecond.
void HandleWhatComesIn() {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void AwaitFocusChange(QWindow* input) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QPointer<QWindow> shown(input);
    while (shown && shown->isVisible() && !shown->isExposed()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            std::fprintf(stderr, "The window %s was shown, but the program was not told within 10 s that it is on the screen\n",
                         qPrintable(shown->title()));
            break;
        }
        HandleWhatComesIn();
    }
    for (;;) {
        QWindow* target = ServerFocusWindow(connection);
        if (!target || QGuiApplication::focusWindow() == target) return;
        if (std::chrono::steady_clock::now() > giveUp) {
            std::fprintf(stderr, "The X server gave the focus to %s, but the program was not told within 10 s\n",
                         qPrintable(target->title()));
            return;
        }
        HandleWhatComesIn();
    }
}

fw::TControl* FindIn(fw::TComponent& owner, const std::string& name) {
    if (auto* c = dynamic_cast<fw::TControl*>(owner.FindComponent(name))) return c;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (fw::TControl* c = FindIn(*owner.Components(i), name)) return c;
    return nullptr;
}
fw::TControl* FindChild(fw::TWinControl& parent, const std::string& name) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        fw::TControl* c = parent.Controls(i);
        if (c->Name() == name) return c;
        if (auto* wc = dynamic_cast<fw::TWinControl*>(c))
            if (fw::TControl* f = FindChild(*wc, name)) return f;
    }
    return nullptr;
}
Qt::MouseButton QtButton(fw::TMouseButton b) {
    return b == fw::mbRight ? Qt::RightButton : b == fw::mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}
// The window a control shows in and the point (x, y) of the control in that window's
// coordinates; nullptr when the window is not on the screen.
QWindow* WindowPoint(fw::TControl& c, int x, int y, QPoint& p) {
    QWidget* w = c.Widget();
    if (!w) return nullptr;
    QWidget* top = w->window();
    p = w->mapTo(top, QPoint(x, y));
    QWindow* win = top->windowHandle();
    return win && top->isVisible() ? win : nullptr;
}
QString KeyText(uint16_t vk, fw::TShiftState shift) {
    if (shift.Contains(fw::ssCtrl) || shift.Contains(fw::ssAlt)) return {};
    switch (vk) {
    case fw::VK_RETURN: return QStringLiteral("\r");
    case fw::VK_ESCAPE: return QStringLiteral("\x1b");
    case fw::VK_BACK: return QStringLiteral("\b");
    case fw::VK_TAB: return QStringLiteral("\t");
    case fw::VK_SPACE: return QStringLiteral(" ");
    default: break;
    }
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift.Contains(fw::ssShift) ? vk : vk + 32));
    if (vk >= '0' && vk <= '9') return QString(QChar(vk));
    return {};
}
}  // namespace

void FormDriver::Show() {
    form_.Show();
    ProcessMessages();
}

void FormDriver::ProcessMessages() { fw::EnsureApplication()->ProcessMessages(); }

bool FormDriver::ResizeWindow(int width, int height) {
    QWidget* w = form_.Widget();
    if (!w || !w->isWindow()) return false;
    w->resize(width, height);
    // On the X display the new size comes back as the server's news of it: a round trip
    // after the request makes sure that news is in before the program handles what came.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    ProcessMessages();
    return form_.Width() == width && form_.Height() == height;
}

fw::TControl& FormDriver::Control(const std::string& name) const {
    fw::TControl* c = FindIn(form_, name);
    if (!c) c = FindChild(form_, name);
    if (!c) {
        ADD_FAILURE() << "no control named " << name << " on the form";
        throw std::runtime_error("no control " + name);
    }
    return *c;
}

void FormDriver::Click(fw::TControl& c) {
    // Check boxes and radio buttons take clicks on their mark (their caption may be empty).
    if (qobject_cast<QCheckBox*>(c.Widget()) || qobject_cast<QRadioButton*>(c.Widget()))
        ClickAt(c, std::min(7, c.Width() / 2), c.Height() / 2);
    else
        ClickAt(c, c.Width() / 2, c.Height() / 2);
}

void FormDriver::ClickAt(fw::TControl& c, int x, int y, fw::TMouseButton button, fw::TShiftState shift) {
    // Through the window system, as the teacher clicks: the window routes the click to the
    // widget under the point, and a disabled window takes none. A real click comes after the
    // server's news of an earlier focus change; so does this one (a grid that does not yet
    // know its window is active takes the click without starting its editor).
    QPoint p;
    AwaitFocusChange(WindowPoint(c, x, y, p));
    QWindow* win = WindowPoint(c, x, y, p);
    if (!win) {
        ADD_FAILURE() << c.Name() << " is not on the screen to be clicked";
        return;
    }
    QTest::mouseClick(win, QtButton(button), fw::QtModifiersFromShift(shift), p);
    ProcessMessages();
}

void FormDriver::DoubleClick(fw::TControl& c) { DoubleClickAt(c, c.Width() / 2, c.Height() / 2); }

void FormDriver::DoubleClickAt(fw::TControl& c, int x, int y) {
    QPoint p;
    AwaitFocusChange(WindowPoint(c, x, y, p));
    QWindow* win = WindowPoint(c, x, y, p);
    if (!win) {
        ADD_FAILURE() << c.Name() << " is not on the screen to be clicked";
        return;
    }
    QTest::mouseDClick(win, Qt::LeftButton, {}, p);
    ProcessMessages();
}

void FormDriver::Drag(fw::TControl& from, fw::TControl& to) {
    QWidget* src = from.Widget();
    QWidget* dst = to.Widget();
    if (!src || !dst) return;
    QPoint start(from.Width() / 2, from.Height() / 2);
    QPoint end = src->mapFromGlobal(dst->mapToGlobal(QPoint(to.Width() / 2, to.Height() / 2)));
    AwaitFocusChange(src->window()->isVisible() ? src->window()->windowHandle() : nullptr);
    QTest::mousePress(src, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(src, start + (end - start) * i / 4);
    QTest::mouseRelease(src, Qt::LeftButton, {}, end);
    ProcessMessages();
}

void FormDriver::DragAt(fw::TControl& c, int x0, int y0, int x1, int y1) {
    QPoint start, end;
    AwaitFocusChange(WindowPoint(c, x0, y0, start));
    QWindow* win = WindowPoint(c, x0, y0, start);
    if (!win || !WindowPoint(c, x1, y1, end)) {
        ADD_FAILURE() << c.Name() << " is not on the screen to be dragged on";
        return;
    }
    QTest::mouseMove(win, start);
    ProcessMessages();
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    ProcessMessages();
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(win, start + (end - start) * i / 4);
        ProcessMessages();
    }
    QTest::mouseRelease(win, Qt::LeftButton, {}, end);
    ProcessMessages();
}

bool FormDriver::DragFiles(fw::TControl& c, const std::vector<std::string>& files, int x, int y, bool drop) {
    QWidget* w = c.Widget();
    if (!w) return false;
    QMimeData mime;
    QList<QUrl> urls;
    for (const auto& f : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
    mime.setUrls(urls);
    const QPoint at(x, y);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(w, &enter);
    bool accepted = enter.isAccepted();
    if (accepted) {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &move);
        accepted = move.isAccepted();
    }
    if (drop && accepted) {
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &dropped);
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(w, &leave);
    }
    ProcessMessages();
    return accepted;
}

fw::TEdit& FormDriver::FocusKeeper(const fw::TRect& bounds) {
    auto* edit = new fw::TEdit(&form_);
    edit->SetParent(&form_);
    edit->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    Focus(*edit);
    edit->OnExit = [edit](fw::TObject*) { edit->SetFocus(); };
    return *edit;
}

void FormDriver::Focus(fw::TControl& c) {
    auto* wc = dynamic_cast<fw::TWinControl*>(&c);
    if (!wc) {
        ADD_FAILURE() << c.Name() << " cannot take the focus";
        return;
    }
    wc->SetFocus();
    ProcessMessages();
}

QWindow* FormDriver::KeyWindow() const {
    QWidget* w = form_.Widget();
    if (fw::TWinControl* a = form_.ActiveControl())
        if (QWidget* aw = a->Widget()) {
            // The focused control gets the keys its window receives.
            if (aw->window()->focusWidget() != aw && !aw->isAncestorOf(aw->window()->focusWidget())) aw->setFocus();
            w = aw;
        }
    if (!w) return nullptr;
    QWidget* top = w->window();
    return top->isVisible() ? top->windowHandle() : nullptr;
}

void FormDriver::SendKey(int key, const QString& text, int modifierBits) {
    const Qt::KeyboardModifiers mods = Qt::KeyboardModifiers::fromInt(modifierBits);
    AwaitFocusChange(KeyWindow());
    QWindow* win = KeyWindow();
    if (!win) {
        ADD_FAILURE() << "the form " << form_.Name() << " is not on the screen to type into";
        return;
    }
    QTest::sendKeyEvent(QTest::Press, win, static_cast<Qt::Key>(key), text, mods);
    if ((win = KeyWindow())) QTest::sendKeyEvent(QTest::Release, win, static_cast<Qt::Key>(key), text, mods);
    // The fingers leave the modifiers too: the window system keeps the last key event's
    // modifiers as the keyboard's state, which a key posted later and GetKeyState read, so a
    // capital typed here would leave Shift held for whatever comes next.
    const std::pair<Qt::KeyboardModifier, Qt::Key> held[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                             {Qt::ControlModifier, Qt::Key_Control},
                                                             {Qt::AltModifier, Qt::Key_Alt},
                                                             {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers still = mods;
    for (const auto& [modifier, modifierKey] : held) {
        if (!still.testFlag(modifier)) continue;
        still &= ~Qt::KeyboardModifiers(modifier);
        if ((win = KeyWindow())) QTest::sendKeyEvent(QTest::Release, win, modifierKey, QString(), still);
    }
}

void FormDriver::TypeKeys(const std::string& text) {
    for (char ch : text) {
        QString t = fw::ToQString(std::string(1, ch));
        QChar q = t.at(0);
        int key = q.toUpper().unicode();
        if (ch == '\r' || ch == '\n') key = Qt::Key_Return;
        else if (ch == '\t') key = Qt::Key_Tab;
        else if (ch == '\b') key = Qt::Key_Backspace;
        SendKey(key, t, q.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    ProcessMessages();
}

void FormDriver::PressKey(uint16_t vk, fw::TShiftState shift) {
    SendKey(fw::QtKeyFromVirtualKey(vk), KeyText(vk, shift), fw::QtModifiersFromShift(shift).toInt());
    ProcessMessages();
}

void FormDriver::TypeText(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (uint u : text.toUcs4()) {
        const QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1);
        const QString upper = t.toUpper();
        const int key = u == ' ' ? int(Qt::Key_Space) : upper.size() == 1 ? int(upper.at(0).unicode()) : int(Qt::Key_unknown);
        SendKey(key, t, t != t.toLower() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    ProcessMessages();
}

void FormDriver::SendInputMethodCommit(const std::string& utf8, const std::string& preeditUtf8) {
    AwaitFocusChange(KeyWindow());
    QWindow* win = KeyWindow();
    QObject* target = win ? win->focusObject() : nullptr;
    if (!target) {
        ADD_FAILURE() << "nothing has the focus to take the text";
        return;
    }
    QInputMethodEvent e(QString::fromStdString(preeditUtf8), {});
    e.setCommitString(QString::fromStdString(utf8));
    QCoreApplication::sendEvent(target, &e);
    ProcessMessages();
}

bool FormDriver::ChooseFromContextMenu(const std::string& caption) {
    AwaitFocusChange(KeyWindow());
    QWindow* win = KeyWindow();
    auto* target = win ? qobject_cast<QWidget*>(win->focusObject()) : nullptr;
    if (!target) {
        ADD_FAILURE() << "nothing has the focus to open a context menu";
        return false;
    }
    // The menu may run a loop of its own or stay open after the event: either way it is found
    // and its entry chosen once the event loop turns.
    auto chosen = std::make_shared<bool>(false);
    const QString name = QString::fromStdString(caption);
    auto choose = [chosen, name] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == name && a->isEnabled()) {
                menu->close();
                a->trigger();
                *chosen = true;
                return;
            }
        menu->close();
    };
    QTimer::singleShot(0, target, choose);
    const QPoint at = target->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &e);
    ProcessMessages();
    return *chosen;
}

void FormDriver::ChooseItem(const std::string& name, int index) {
    fw::TControl& c = Control(name);
    if (auto* combo = qobject_cast<QComboBox*>(c.Widget())) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    } else if (auto* list = qobject_cast<QListWidget*>(c.Widget())) {
        list->setCurrentRow(index);
    } else {
        ADD_FAILURE() << name << " has no items to choose from";
    }
    ProcessMessages();
}

// ---------------------------------------------------------------------------------------

ModalScript::ModalScript() {
    fw::TApplication* app = fw::EnsureApplication();
    previous_ = app->OnModalFormStart;
    app->OnModalFormStart = [this](fw::TCustomForm& f) { Start(f); };
}

ModalScript::~ModalScript() {
    if (fw::Application) fw::Application->OnModalFormStart = previous_;
    if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " modal step(s) left unused";
}

ModalScript& ModalScript::Then(std::function<void(FormDriver&)> step) {
    steps_.push_back(std::move(step));
    return *this;
}

void ModalScript::Start(fw::TCustomForm& form) {
    shown_.push_back(form.ClassName());
    if (Watch) Watch(form);
    std::function<void(FormDriver&)> step;
    if (!steps_.empty()) {
        step = std::move(steps_.front());
        steps_.pop_front();
    }
    fw::HWND handle = form.Handle();
    // The step runs from inside the modal loop, as the teacher would act on the shown form.
    QTimer::singleShot(0, [step, handle] {
        auto* f = dynamic_cast<fw::TCustomForm*>(fw::FindControlByHandle(handle));
        if (!f || !f->Modal()) return;
        if (!step) {
            ADD_FAILURE() << "unexpected modal form " << f->ClassName() << " (" << f->Name() << ")";
            f->SetModalResult(fw::mrCancel);
            return;
        }
        FormDriver d(*f);
        try {
            step(d);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "modal step failed: " << e.what();
        }
        f = dynamic_cast<fw::TCustomForm*>(fw::FindControlByHandle(handle));
        if (f && f->Modal() && f->ModalResult() == fw::mrNone) {
            ADD_FAILURE() << "the modal form " << f->ClassName() << " was left open by its step";
            f->SetModalResult(fw::mrCancel);
        }
    });
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<fw::TBitmap> Snapshot(fw::TControl& control) {
    auto bmp = std::make_unique<fw::TBitmap>();
    QWidget* w = control.Widget();
    if (!w) return bmp;
    if (!w->testAttribute(Qt::WA_WState_Polished)) w->ensurePolished();
    QImage img = w->grab().toImage();
    fw::SetBitmapImage(*bmp, img);
    return bmp;
}

bool SaveSnapshot(fw::TControl& control, const std::string& pngPath) {
    QWidget* w = control.Widget();
    if (!w) return false;
    return w->grab().toImage().save(QString::fromLocal8Bit(pngPath.c_str()), "PNG");
}

fw::TRect RectOnSnapshot(fw::TControl& form, fw::TControl& control) {
    QWidget* top = form.Widget();
    QWidget* w = control.Widget();
    if (!top || !w) return {};
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return fw::Bounds(at.x(), at.y(), w->width(), w->height());
}

int InkPixels(const fw::TBitmap& picture, const fw::TRect& r, int inset) {
    const int left = std::max(0, r.Left + inset), top = std::max(0, r.Top + inset);
    const int right = std::min(picture.Width(), r.Right - inset), bottom = std::min(picture.Height(), r.Bottom - inset);
    std::map<fw::TColor, int> counts;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ++counts[picture.PixelColor(x, y)];
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) {
        total += n;
        most = std::max(most, n);
    }
    return total - most;
}

int ColouredPixels(const fw::TBitmap& picture) {
    constexpr int kStrong = 80;
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const fw::TColor c = picture.PixelColor(x, y);
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            n += std::max({r, g, b}) - std::min({r, g, b}) > kStrong;
        }
    return n;
}

std::string SnapshotFolder() {
    std::string dir = std::string(TALLIBAR_BINARY_DIR) + "/snapshots/";
    QDir().mkpath(QString::fromLocal8Bit(dir.c_str()));
    return dir;
}

}  // namespace testsupport
