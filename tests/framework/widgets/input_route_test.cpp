// The one input route: Qt input and sent or posted messages reach the same handlers; the keys
// a control keeps; typed text in cp1252; modality; timers and threads in nested loops; peeking
// at pending input; scrolling with children; hit tests, cursors and cancel mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <functional>
#include <thread>

#include "framework/core/clock.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/application.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/threads.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "support/ui/form_driver.h"

namespace input_route_test {

using namespace fw;
using testsupport::FormDriver;
using testsupport::ModalScript;

namespace {

// A custom-drawn control that records what reaches its virtual handlers.
class Probe : public TCustomControl {
public:
    explicit Probe(TComponent* owner, TWinControl* parent, const std::string& name, int left, int top)
        : TCustomControl(owner) {
        SetName(name);
        SetParent(parent);
        SetBounds(left, top, 60, 30);
        SetTabStop(true);
    }
    LRESULT DialogCode() const override { return Wants; }
    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        Keys.push_back(Key);
        TCustomControl::KeyDown(Key, Shift);
    }
    void KeyPress(char& Key) override {
        Chars.push_back(Key);
        TCustomControl::KeyPress(Key);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        Downs.push_back({X, Y});
        DownButton = Button;
        DownShift = Shift;
        DownTime = GetMessageTime();
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_NCHITTEST && Transparent) {
            Message.Result = HTTRANSPARENT;
            return;
        }
        if (Message.Msg == WM_CANCELMODE) ++CancelModes;
        if (Message.Msg == WM_SETCURSOR && SplitCursor && LoWord(Message.LParam) == HTCLIENT) {
            fw::SetCursor(Screen->Cursors(crHSplit));
            Message.Result = 1;
            return;
        }
        TCustomControl::WndProc(Message);
    }

    LRESULT Wants = 0;
    bool Transparent = false;
    bool SplitCursor = false;
    int CancelModes = 0;
    std::vector<uint16_t> Keys;
    std::string Chars;
    std::vector<TPoint> Downs;
    TMouseButton DownButton = mbMiddle;
    TShiftState DownShift;
    uint32_t DownTime = 0;
};

class ProbeForm : public TForm {
public:
    explicit ProbeForm(const std::string& name = "ProbeForm") : TForm(nullptr) {
        SetName(name);
        SetBounds(100, 100, 320, 200);
    }
};

}  // namespace

TEST(InputRoute, PostedCharTypesIntoAnEditThroughItsKeyPress) {
    ProbeForm form;
    auto* edit = new TEdit(&form);
    edit->SetName("NameEdit");
    edit->SetParent(&form);
    edit->SetBounds(8, 8, 150, 21);
    std::string seen;
    edit->OnKeyPress = [&](TObject*, char& Key) {
        seen += Key;
        if (Key == 'q') Key = 'Q';  // a handler may change the character it is given
    };
    FormDriver d(form);
    d.Show();
    ASSERT_TRUE(PostMessage(edit->Handle(), WM_CHAR, 'x', 1));
    ASSERT_TRUE(PostMessage(edit->Handle(), WM_CHAR, static_cast<unsigned char>('\xE9'), 1));
    EXPECT_EQ(edit->Text(), "");  // posted: nothing happens before the loop runs
    d.ProcessMessages();
    EXPECT_EQ(edit->Text(), "x\xE9");
    SendMessage(edit->Handle(), WM_CHAR, 'q', 1);
    EXPECT_EQ(edit->Text(), "x\xE9Q");
    EXPECT_EQ(seen, "x\xE9q");
}

// Whatever the driver typed or pressed, the keyboard holds no modifier afterwards: a key
// posted later reaches its control unshifted, and GetKeyState finds every modifier up.
TEST(InputRoute, TheDriverLetsGoOfTheModifiersOfEveryKey) {
    ProbeForm form;
    auto* probe = new Probe(&form, &form, "Probe1", 8, 8);
    TShiftState lastShift;
    probe->OnKeyDown = [&](TObject*, uint16_t&, TShiftState shift) { lastShift = shift; };
    FormDriver d(form);
    d.Show();
    d.Focus(*probe);
    const struct {
        const char* what;
        std::function<void()> keys;
    } cases[] = {
        {"a capital typed", [&] { d.TypeKeys("Ann"); }},
        {"Shift+Ctrl+Left", [&] { d.PressKey(VK_LEFT, {ssShift, ssCtrl}); }},
        {"Alt+Down", [&] { d.PressKey(VK_DOWN, {ssAlt}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.keys();
        EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
        EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
        EXPECT_EQ(GetKeyState(VK_MENU), 0);
        lastShift = TShiftState{ssDouble};
        ASSERT_TRUE(PostMessage(probe->Handle(), WM_KEYDOWN, VK_ESCAPE, 0));
        d.ProcessMessages();
        EXPECT_EQ(lastShift, TShiftState{}) << "the posted Esc reads the keyboard as it is";
    }
}

TEST(InputRoute, SentButtonMessagesCarryTheirTimeAndClick) {
    ProbeForm form;
    auto* probe = new Probe(&form, &form, "Probe", 10, 10);
    int clicks = 0;
    probe->OnClick = [&](TObject*) { ++clicks; };
    FormDriver d(form);
    d.Show();
    TMsg down{probe->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakeLParam(7, 9), 123456, {}};
    DispatchMessage(down);
    ASSERT_EQ(probe->Downs.size(), 1u);
    EXPECT_EQ(probe->Downs[0], (TPoint{7, 9}));
    EXPECT_EQ(probe->DownButton, mbLeft);
    EXPECT_TRUE(probe->DownShift.Contains(ssShift));
    EXPECT_TRUE(probe->DownShift.Contains(ssLeft));
    EXPECT_EQ(probe->DownTime, 123456u);
    EXPECT_EQ(GetMessageTime(), 123456u);
    // One control clicks another: a button-up inside after a button-down is a click.
    SendMessage(probe->Handle(), WM_LBUTTONUP, 0, MakeLParam(7, 9));
    EXPECT_EQ(clicks, 1);
    // A button-up outside the control is no click.
    SendMessage(probe->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(7, 9));
    SendMessage(probe->Handle(), WM_LBUTTONUP, 0, MakeLParam(500, 9));
    EXPECT_EQ(clicks, 1);
    // A real click through the window carries the window system's time.
    d.Click(*probe);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(probe->Downs.size(), 3u);
    EXPECT_EQ(probe->DownTime, GetMessageTime());
    EXPECT_GT(GetDoubleClickTime(), 0u);
}

TEST(InputRoute, AControlThatWantsTabKeepsIt) {
    ProbeForm form;
    auto* keeper = new Probe(&form, &form, "Keeper", 10, 10);
    keeper->Wants = DLGC_WANTTAB;
    auto* plain = new Probe(&form, &form, "Plain", 10, 50);
    auto* edit = new TEdit(&form);
    edit->SetName("NextEdit");
    edit->SetParent(&form);
    edit->SetBounds(10, 90, 100, 21);
    edit->SetTabStop(true);
    FormDriver d(form);
    d.Show();
    d.Focus(*keeper);
    d.PressKey(VK_TAB);
    EXPECT_EQ(keeper->Keys, std::vector<uint16_t>{VK_TAB});
    EXPECT_EQ(keeper->Chars, "\t");
    EXPECT_EQ(form.ActiveControl(), keeper);
    EXPECT_TRUE(keeper->Focused());

    d.Focus(*plain);
    d.PressKey(VK_TAB);
    EXPECT_TRUE(plain->Keys.empty());  // the form took the key before the control saw it
    EXPECT_EQ(form.ActiveControl(), edit);
    d.PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(form.ActiveControl(), plain);
}

// Arrow keys on controls that do not take them (buttons, check boxes) move the focus as Tab
// does: Right and Down forward, Left and Up backward. A memo keeps them for its caret.
TEST(InputRoute, ArrowsMoveTheFocusBetweenControlsThatDoNotTakeThem) {
    ProbeForm form;
    std::vector<TWinControl*> order;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TButton(&form);
        b->SetName("Button" + std::to_string(i + 1));
        b->SetParent(&form);
        b->SetBounds(10, 10 + 30 * i, 80, 25);
        order.push_back(b);
    }
    auto* check = new TCheckBox(&form);
    check->SetName("Check");
    check->SetParent(&form);
    check->SetBounds(10, 100, 80, 20);
    order.push_back(check);
    auto* memo = new TMemo(&form);
    memo->SetName("Memo");
    memo->SetParent(&form);
    memo->SetBounds(100, 10, 150, 80);
    memo->SetText("ab\r\ncd");
    order.push_back(memo);
    FormDriver d(form);
    d.Show();
    struct Step {
        uint16_t key;
        int from, to;
    };
    const Step steps[] = {{VK_DOWN, 0, 1}, {VK_RIGHT, 1, 2}, {VK_UP, 2, 1}, {VK_LEFT, 1, 0},
                          {VK_LEFT, 0, 4}, {VK_DOWN, 2, 3}, {VK_UP, 3, 2}};
    for (const Step& s : steps) {
        d.Focus(*order[size_t(s.from)]);
        ASSERT_EQ(form.ActiveControl(), order[size_t(s.from)]);
        d.PressKey(s.key);
        EXPECT_EQ(form.ActiveControl(), order[size_t(s.to)]) << s.key << " from " << s.from;
    }
    // In the memo the arrows move the caret, and the focus stays.
    d.Focus(*memo);
    memo->SetSelStart(0);
    d.PressKey(VK_DOWN);
    EXPECT_EQ(form.ActiveControl(), memo);
    EXPECT_EQ(memo->CaretPos().Y, 1);
    d.PressKey(VK_RIGHT);
    EXPECT_EQ(form.ActiveControl(), memo);
    EXPECT_EQ(memo->CaretPos(), (TPoint{1, 1}));
}

TEST(InputRoute, TypedTextArrivesAsCp1252CharactersAndRefusesTheRest) {
    ProbeForm form;
    auto* probe = new Probe(&form, &form, "Probe", 10, 10);
    int beeps = 0;
    TBeepHandler old = SetBeepHandler([&](uint32_t) { ++beeps; });
    FormDriver d(form);
    d.Show();
    d.Focus(*probe);
    d.SendInputMethodCommit("\xC3\xA9");  // é
    EXPECT_EQ(probe->Chars, "\xE9");
    // A key event that carries two characters gives two key presses.
    QWindow* win = form.Widget()->window()->windowHandle();
    QTest::sendKeyEvent(QTest::Press, win, Qt::Key_A, QStringLiteral("ab"), Qt::NoModifier);
    d.ProcessMessages();
    EXPECT_EQ(probe->Chars, "\xE9" "ab");
    // The euro sign has a cp1252 byte; a CJK letter and an emoji do not.
    d.SendInputMethodCommit("\xE2\x82\xAC");
    EXPECT_EQ(probe->Chars, "\xE9" "ab\x80");
    EXPECT_EQ(beeps, 0);
    d.SendInputMethodCommit("\xE4\xB8\xAD");
    d.SendInputMethodCommit("\xF0\x9F\x98\x80");
    EXPECT_EQ(probe->Chars, "\xE9" "ab\x80");
    EXPECT_EQ(beeps, 2);
    SetBeepHandler(old);
}

TEST(InputRoute, AModalDialogLeavesItsOwnWindowsUsableAndBlocksTheMainWindow) {
    ProbeForm main("MainForm");
    auto* mainButton = new TButton(&main);
    mainButton->SetName("MainButton");
    mainButton->SetParent(&main);
    mainButton->SetBounds(10, 10, 80, 25);
    int mainClicks = 0, dropClicks = 0, findClicks = 0;
    mainButton->OnClick = [&](TObject*) { ++mainClicks; };
    FormDriver md(main);
    md.Show();
    md.Click("MainButton");
    ASSERT_EQ(mainClicks, 1);

    ProbeForm dialog("Dialog");
    ProbeForm drop("DropDown");
    drop.SetDropDown(true);
    drop.SetBounds(150, 150, 100, 60);
    auto* dropButton = new TButton(&drop);
    dropButton->SetName("DropButton");
    dropButton->SetParent(&drop);
    dropButton->SetBounds(5, 5, 80, 25);
    dropButton->OnClick = [&](TObject*) { ++dropClicks; };
    ProbeForm find("FindForm");
    auto* findButton = new TButton(&find);
    findButton->SetName("FindButton");
    findButton->SetParent(&find);
    findButton->SetBounds(5, 5, 80, 25);
    findButton->OnClick = [&](TObject*) { ++findClicks; };

    bool mainEnabledInside = true;
    ModalScript script;
    script.Then([&](FormDriver& d) {
        drop.Show();
        find.Show();
        FormDriver dd(drop), fd(find);
        dd.ProcessMessages();
        dd.Click("DropButton");
        fd.Click("FindButton");
        md.Click("MainButton");
        mainEnabledInside = IsWindowEnabled(main.Handle());
        drop.Hide();
        find.Hide();
        d.Form().SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dropClicks, 1);
    EXPECT_EQ(findClicks, 1);
    EXPECT_EQ(mainClicks, 1);
    EXPECT_FALSE(mainEnabledInside);
    // After the dialog the main window takes clicks again.
    md.Click("MainButton");
    EXPECT_EQ(mainClicks, 2);
}

TEST(InputRoute, AModalFormOpenedByAButtonsClickTakesMouseAndKeysInItsCustomControls) {
    // The button's press and release are passed on to its Qt widget, whose click opens the
    // form: what the teacher then does inside the form is new input of its own.
    ProbeForm main("MainForm");
    auto* open = new TButton(&main);
    open->SetName("OpenButton");
    open->SetParent(&main);
    open->SetBounds(10, 10, 80, 25);
    ProbeForm dialog("Dialog");
    auto* probe = new Probe(&dialog, &dialog, "Probe", 20, 20);
    open->OnClick = [&](TObject*) { dialog.ShowModal(); };
    ModalScript script;
    script.Then([&](FormDriver& d) {
        d.ClickAt(*probe, 7, 9);
        d.Focus(*probe);
        d.PressKey(VK_F4);
        d.Form().SetModalResult(mrOk);
    });
    FormDriver md(main);
    md.Show();
    md.Click("OpenButton");
    ASSERT_EQ(probe->Downs.size(), 1u);
    EXPECT_EQ(probe->Downs[0].X, 7);
    EXPECT_EQ(probe->Downs[0].Y, 9);
    EXPECT_EQ(probe->Keys, std::vector<uint16_t>{VK_F4});
}

TEST(InputRoute, TimersFireWhileAnotherTimersHandlerShowsADialog) {
    TFakeClock clock(0.0, 1000);
    SetClock(&clock);
    ProbeForm dialog("TimerDialog");
    TTimer opener(nullptr), ticker(nullptr);
    opener.SetInterval(100);
    ticker.SetInterval(50);
    int opened = 0, ticks = 0, ticksInside = 0;
    opener.OnTimer = [&](TObject*) {
        ++opened;
        ModalScript script;
        script.Then([&](FormDriver& d) {
            int before = ticks;
            for (int i = 0; i < 3; ++i) {
                clock.Advance(100);  // the opener is due again too, but its handler runs
                d.ProcessMessages();
            }
            ticksInside = ticks - before;
            d.Form().SetModalResult(mrOk);
        });
        dialog.ShowModal();
    };
    ticker.OnTimer = [&](TObject*) { ++ticks; };
    clock.Advance(100);
    EnsureApplication()->ProcessMessages();
    opener.SetEnabled(false);
    ticker.SetEnabled(false);
    SetClock(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ticksInside, 3);
}

namespace {
class SyncThread : public TThread {
public:
    SyncThread(TCustomForm& form) : TThread(true), form_(form) {}
    std::atomic<bool> RanOnMain{false};

protected:
    void Execute() override {
        Synchronize([this] {
            RanOnMain = IsMainThread() && form_.Modal();
            form_.SetModalResult(mrYes);
        });
        while (!Terminated()) std::this_thread::yield();
        SetReturnValue(5);
    }

private:
    TCustomForm& form_;
};
}  // namespace

TEST(InputRoute, ThreadSynchronizesIntoTheMainThreadsModalLoop) {
    ProbeForm dialog("ThreadDialog");
    SyncThread thread(dialog);
    TApplication* app = EnsureApplication();
    auto previous = app->OnModalFormStart;
    app->OnModalFormStart = [&](TCustomForm&) { thread.Start(); };
    TModalResult r = dialog.ShowModal();
    app->OnModalFormStart = previous;
    EXPECT_EQ(r, mrYes);
    EXPECT_TRUE(thread.RanOnMain);
    thread.Terminate();
    EXPECT_EQ(thread.WaitFor(), 5);
    EXPECT_TRUE(thread.Finished());
}

TEST(InputRoute, ThreadQueueAndExceptionsComeBackToTheCaller) {
    struct Thrower : TThread {
        Thrower() : TThread(true) {}
        bool Caught = false;
        std::atomic<int> Queued{0};
        void Execute() override {
            Queue([this] { Queued = 1; });
            try {
                Synchronize([] { throw Exception("boom"); });
            } catch (const Exception&) {
                Caught = true;
            }
        }
    } t;
    bool terminated = false;
    t.OnTerminate = [&](TObject*) { terminated = true; };
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(t.Caught);
    EXPECT_EQ(t.Queued.load(), 1);
    EXPECT_TRUE(terminated);
}

TEST(InputRoute, PeekMessageSeesPendingInputAndPostedMessages) {
    ProbeForm form;
    auto* probe = new Probe(&form, &form, "Probe", 10, 10);
    FormDriver d(form);
    d.Show();
    d.Focus(*probe);
    QWidget* w = probe->Widget();
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    TMsg msg;
    ASSERT_TRUE(PeekMessage(msg, probe->Handle(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
    EXPECT_TRUE(probe->Keys.empty());
    ASSERT_TRUE(PeekMessage(msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));  // still there
    EXPECT_FALSE(PeekMessage(msg, probe->Handle(), WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    d.ProcessMessages();
    EXPECT_EQ(probe->Keys, std::vector<uint16_t>{'A'});
    EXPECT_EQ(probe->Chars, "a");
    EXPECT_FALSE(PeekMessage(msg, probe->Handle(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));

    // Removed input never arrives; the caller may dispatch it itself.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    ASSERT_TRUE(PeekMessage(msg, probe->Handle(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    d.ProcessMessages();
    EXPECT_EQ(probe->Keys.size(), 1u);
    DispatchMessage(msg);
    EXPECT_EQ(probe->Keys, (std::vector<uint16_t>{'A', 'B'}));

    // Posted messages: seen in place, or taken out.
    int users = 0;
    EnsureApplication()->OnMessage = [&](TMessage& m, bool&) {
        if (m.Msg == WM_USER + 7) ++users;
    };
    PostMessage(probe->Handle(), WM_USER + 7, 1, 2);
    PostMessage(probe->Handle(), WM_USER + 7, 3, 4);
    ASSERT_TRUE(PeekMessage(msg, probe->Handle(), WM_USER + 7, WM_USER + 7, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    d.ProcessMessages();
    EnsureApplication()->OnMessage = nullptr;
    EXPECT_EQ(users, 1);
}

TEST(InputRoute, ScrollWindowExMovesTheChildrenWithThePixels) {
    ProbeForm form;
    auto* host = new Probe(&form, &form, "Host", 0, 0);
    host->SetBounds(0, 0, 200, 150);
    auto* inside = new Probe(&form, host, "Inside", 20, 40);
    auto* below = new Probe(&form, host, "Below", 20, 100);
    FormDriver d(form);
    d.Show();
    TRect part = Rect(0, 0, 200, 80);
    ScrollWindowEx(host->Handle(), 5, -10, &part, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    EXPECT_EQ(inside->BoundsRect(), Rect(25, 30, 85, 60));
    EXPECT_EQ(below->BoundsRect(), Rect(20, 100, 80, 130));  // outside the scrolled area
    ScrollWindowEx(host->Handle(), 0, 10, nullptr, nullptr, SW_SCROLLCHILDREN);
    EXPECT_EQ(below->Top(), 110);
    EXPECT_EQ(inside->Top(), 40);
}

TEST(InputRoute, HitTestCursorAndCancelMode) {
    ProbeForm form;
    auto* parent = new Probe(&form, &form, "ParentProbe", 0, 0);
    parent->SetBounds(0, 0, 200, 150);
    auto* glass = new Probe(&form, parent, "Glass", 20, 20);
    glass->Transparent = true;
    auto* splitter = new Probe(&form, parent, "Splitter", 20, 80);
    splitter->SplitCursor = true;
    FormDriver d(form);
    d.Show();
    // A control transparent to the mouse hands the click to its parent, in its coordinates.
    d.ClickAt(*glass, 5, 6);
    EXPECT_TRUE(glass->Downs.empty());
    ASSERT_EQ(parent->Downs.size(), 1u);
    EXPECT_EQ(parent->Downs[0], (TPoint{25, 26}));
    // The control asked with WM_SETCURSOR picks the shape shown over it.
    QWindow* win = form.Widget()->window()->windowHandle();
    QTest::mouseMove(win, splitter->Widget()->mapTo(form.Widget()->window(), QPoint(10, 10)));
    d.ProcessMessages();
    EXPECT_EQ(splitter->Widget()->cursor().shape(), Qt::SplitHCursor);

    // Taking the capture from a control, or opening a modal form, cancels its mode.
    glass->SetMouseCapture(true);
    splitter->SetMouseCapture(true);
    EXPECT_EQ(glass->CancelModes, 1);
    EXPECT_EQ(splitter->CancelModes, 0);
    ProbeForm dialog("CancelDialog");
    ModalScript script;
    script.Then([](FormDriver& dd) { dd.Form().SetModalResult(mrOk); });
    dialog.ShowModal();
    EXPECT_EQ(splitter->CancelModes, 1);
    EXPECT_FALSE(splitter->MouseCapture());
    // A control holding both the capture and the focus is told once.
    parent->SetFocus();
    d.ProcessMessages();
    ASSERT_EQ(GetFocus(), parent->Handle());
    parent->SetMouseCapture(true);
    const int before = parent->CancelModes;
    ProbeForm second("SecondDialog");
    ModalScript again;
    again.Then([](FormDriver& dd) { dd.Form().SetModalResult(mrOk); });
    second.ShowModal();
    EXPECT_EQ(parent->CancelModes - before, 1);
    EXPECT_FALSE(parent->MouseCapture());
}

TEST(Cursors, ProgramCursorsAreRegisteredByNumberWithTheirHotSpot) {
    // A 16x16 arrow-less block: AND 0 / XOR 0 everywhere is black, rows of 2 bytes.
    std::vector<uint8_t> andMask(32, 0x00), xorMask(32, 0x00);
    andMask[0] = 0xFF;  // the first 8 pixels of row 0 are transparent
    HCURSOR h = CreateCursor(3, 4, 16, 16, andMask.data(), xorMask.data());
    ASSERT_NE(h, 0u);
    EXPECT_EQ(CursorHotSpot(h), (TPoint{3, 4}));
    Screen->SetCursors(1, h);
    EXPECT_EQ(Screen->Cursors(1), h);
    ProbeForm form;
    auto* probe = new Probe(&form, &form, "Probe", 10, 10);
    probe->SetCursor(1);
    QCursor shown = probe->Widget()->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(3, 4));
    QImage img = shown.pixmap().toImage();
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(9, 0)), 255);

    TBitmap bmp(8, 8);
    bmp.Canvas().Brush().SetColor(clFuchsia);
    bmp.Canvas().FillRect(Rect(0, 0, 8, 8));
    bmp.Canvas().Brush().SetColor(clBlack);
    bmp.Canvas().FillRect(Rect(2, 2, 6, 6));
    HCURSOR b = CreateCursorFromBitmap(bmp, clFuchsia, 2, 2);
    Screen->SetCursors(2, b);
    probe->SetCursor(2);
    QImage bi = probe->Widget()->cursor().pixmap().toImage();
    EXPECT_EQ(qAlpha(bi.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bi.pixel(3, 3)), 255);
    EXPECT_EQ(probe->Widget()->cursor().hotSpot(), QPoint(2, 2));
    Screen->SetCursors(1, 0);
    Screen->SetCursors(2, 0);
}
}  // namespace input_route_test
