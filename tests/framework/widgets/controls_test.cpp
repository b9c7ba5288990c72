// Controls: key translation and swallowing, the events the framework fires (and those it
// does not), back buffers drawn outside Paint, posted messages and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <string>

#include "framework/core/clock.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/timers.h"
#include "support/ui/form_driver.h"

namespace controls_test {

using namespace fw;
using testsupport::FormDriver;

namespace {

struct KeyLog {
    std::vector<std::pair<uint16_t, uint8_t>> downs;
    std::string presses;
};

// A form with an edit, a second edit and a button, shown offscreen.
class KeyForm : public TForm {
public:
    KeyForm() : TForm(nullptr) {
        Edit1 = new TEdit(this);
        Edit1->SetName("Edit1");
        Edit1->SetParent(this);
        Edit2 = new TEdit(this);
        Edit2->SetName("Edit2");
        Edit2->SetParent(this);
        Edit2->SetTop(30);
    }
    TEdit* Edit1;
    TEdit* Edit2;
};

}  // namespace

TEST(Keys, KeyDownGetsVirtualKeyCodesAndShiftStates) {
    struct Case {
        uint16_t vk;
        TShiftState shift;
    } cases[] = {
        {'A', {}},        {'A', {ssShift}}, {'7', {}},       {VK_RETURN, {}}, {VK_F2, {}},
        {VK_DELETE, {ssShift}}, {VK_LEFT, {ssCtrl}}, {VK_HOME, {}}, {VK_NEXT, {}}, {VK_BACK, {}},
    };
    KeyForm form;
    FormDriver d(form);
    d.Show();
    d.Focus("Edit1");
    std::vector<std::pair<uint16_t, TShiftState>> seen;
    form.Edit1->OnKeyDown = [&](TObject* sender, uint16_t& key, TShiftState shift) {
        EXPECT_EQ(sender, form.Edit1);
        // The shift keys come as keys of their own first, as on the classic keyboard.
        if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) seen.emplace_back(key, shift);
    };
    for (const Case& c : cases) {
        seen.clear();
        d.PressKey(c.vk, c.shift);
        ASSERT_EQ(seen.size(), 1u) << "key " << c.vk;
        EXPECT_EQ(seen[0].first, c.vk);
        EXPECT_EQ(seen[0].second, c.shift) << "key " << c.vk;
    }
}

TEST(Keys, AHandlerSwallowsAKeyBySettingItToZero) {
    KeyForm form;
    FormDriver d(form);
    d.Show();
    d.Focus("Edit1");
    // Digits never reach the edit; the letter x becomes X on the way.
    form.Edit1->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        if (key >= '0' && key <= '9') key = 0;
    };
    form.Edit1->OnKeyPress = [](TObject*, char& ch) {
        if (ch == 'x') ch = 'X';
    };
    d.TypeKeys("a1x2b");
    EXPECT_EQ(form.Edit1->Text(), "aXb");
}

TEST(Keys, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
    KeyForm form;
    FormDriver d(form);
    d.Show();
    d.Focus("Edit1");
    std::vector<std::string> order;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        order.push_back("form");
        if (key == VK_F5) key = 0;
    };
    form.Edit1->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { order.push_back("edit"); };
    d.PressKey(VK_F4);
    EXPECT_EQ(order, std::vector<std::string>{"edit"}) << "without KeyPreview the form sees nothing";
    order.clear();
    form.SetKeyPreview(true);
    d.PressKey(VK_F4);
    d.PressKey(VK_F5);
    EXPECT_EQ(order, (std::vector<std::string>{"form", "edit", "form"}));
}

TEST(Focus, EnterAndExitFireAsTheFocusMoves) {
    KeyForm form;
    std::vector<std::string> events;
    form.Edit1->OnEnter = [&](TObject*) { events.push_back("enter1"); };
    form.Edit1->OnExit = [&](TObject*) { events.push_back("exit1"); };
    form.Edit2->OnEnter = [&](TObject*) { events.push_back("enter2"); };
    FormDriver d(form);
    d.Show();  // the first control in tab order gets the focus
    d.Focus("Edit2");
    EXPECT_EQ(events, (std::vector<std::string>{"enter1", "exit1", "enter2"}));
    EXPECT_EQ(form.ActiveControl(), form.Edit2);
}

// An exit handler that sends the focus on to a third control (a field that, once left,
// hands the focus to its command button): the focus ends there, whichever way it left.
TEST(Focus, AFocusMoveMadeByAnExitHandlerStands) {
    KeyForm form;
    auto* button = new TButton(&form);
    button->SetName("Button1");
    button->SetParent(&form);
    button->SetBounds(0, 60, 80, 24);
    std::vector<std::string> events;
    form.Edit1->OnExit = [&](TObject*) {
        events.push_back("exit1");
        button->SetFocus();
    };
    form.Edit2->OnEnter = [&](TObject*) { events.push_back("enter2"); };
    form.Edit2->OnExit = [&](TObject*) { events.push_back("exit2"); };
    button->OnEnter = [&](TObject*) { events.push_back("enter button"); };
    FormDriver d(form);
    d.Show();
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"SetFocus", [&] { d.Focus(*form.Edit2); }},
        {"Tab", [&] { d.PressKey(VK_TAB); }},
    };
    for (const auto& w : ways) {
        d.Focus(*form.Edit1);
        events.clear();
        w.leave();
        d.ProcessMessages();
        EXPECT_EQ(form.ActiveControl(), button) << w.way;
        EXPECT_TRUE(button->Focused()) << w.way;
        EXPECT_EQ(events.back(), "enter button") << w.way;
        EXPECT_EQ(std::count(events.begin(), events.end(), "exit2"), std::count(events.begin(), events.end(), "enter2"))
            << w.way;
    }
}

// A helper window that names another control as its focus owner (an in-place editor and its
// grid): the form counts the owner as focused while the helper has the keys, and the focus
// going between the two is no exit or entry of the owner.
TEST(Focus, AHelperWindowCountsItsOwnerAsTheFocusedControl) {
    class Owner : public TCustomControl {
    public:
        using TCustomControl::TCustomControl;
    };
    class Helper : public TCustomControl {
    public:
        using TCustomControl::TCustomControl;
        TWinControl* FocusOwner() override { return Parent(); }
    };
    KeyForm form;
    auto* owner = new Owner(&form);
    owner->SetName("Owner");
    owner->SetParent(&form);
    owner->SetBounds(10, 60, 100, 40);
    owner->SetTabStop(true);
    auto* helper = new Helper(&form);
    helper->SetParent(owner);
    helper->SetBounds(5, 5, 40, 20);
    std::vector<std::string> events;
    owner->OnEnter = [&](TObject*) { events.push_back("owner enter"); };
    owner->OnExit = [&](TObject*) { events.push_back("owner exit"); };
    helper->OnEnter = [&](TObject*) { events.push_back("helper enter"); };
    helper->OnExit = [&](TObject*) { events.push_back("helper exit"); };
    FormDriver d(form);
    d.Show();
    const struct {
        TWinControl* to;
        std::vector<std::string> events;
        TWinControl* active;
    } steps[] = {
        {helper, {"owner enter", "helper enter"}, owner},
        {owner, {"helper exit"}, owner},
        {helper, {"helper enter"}, owner},
        {form.Edit2, {"helper exit", "owner exit"}, form.Edit2},
        {owner, {"owner enter"}, owner},
        {form.Edit1, {"owner exit"}, form.Edit1},
    };
    for (const auto& s : steps) {
        events.clear();
        d.Focus(*s.to);
        EXPECT_EQ(events, s.events) << s.to->Name();
        EXPECT_EQ(form.ActiveControl(), s.active) << s.to->Name();
    }
}

TEST(Events, ComboItemIndexByCodeFiresNoChangeButTheTeachersChoiceDoes) {
    TForm form;
    auto* combo = new TComboBox(&form);
    combo->SetName("Combo");
    combo->SetParent(&form);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items().Add("Algebra");
    combo->Items().Add("Biology");
    combo->Items().Add("Chemistry");
    int changes = 0, clicks = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnClick = [&](TObject*) { ++clicks; };
    FormDriver d(form);
    d.Show();
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "Biology");
    EXPECT_EQ(changes, 0);
    d.ChooseItem("Combo", 2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    combo->Items().Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 1);
}

TEST(Events, EditableComboKeepsTypedTextAndChangesOnTyping) {
    TForm form;
    auto* combo = new TComboBox(&form);
    combo->SetName("Combo");
    combo->SetParent(&form);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->SetText("Mrs. Ray");
    combo->Items().Add("Mr. Lee");
    EXPECT_EQ(combo->Text(), "Mrs. Ray") << "adding items leaves the text";
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    FormDriver d(form);
    d.Show();
    d.Focus("Combo");
    combo->SetText("");
    d.TypeKeys("Mr. Lee");
    EXPECT_EQ(combo->Text(), "Mr. Lee");
    EXPECT_EQ(changes, 7) << "one change per key typed";
}

TEST(Events, CheckBoxFiresOnClickWhenCodeSetsChecked) {
    TForm form;
    auto* box = new TCheckBox(&form);
    box->SetName("Box");
    box->SetParent(&form);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1) << "no change, no click";
    FormDriver d(form);
    d.Show();
    d.Click("Box");
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
    // With grayed allowed the teacher's clicks go unchecked -> grayed -> checked.
    box->SetAllowGrayed(true);
    d.Click("Box");
    EXPECT_EQ(box->State(), TCheckBoxState::cbGrayed);
    d.Click("Box");
    EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
    EXPECT_EQ(clicks, 4);
}

TEST(Events, RadioButtonsUncheckTheirSiblings) {
    TForm form;
    auto* a = new TRadioButton(&form);
    a->SetName("A");
    a->SetParent(&form);
    auto* b = new TRadioButton(&form);
    b->SetName("B");
    b->SetParent(&form);
    b->SetTop(20);
    int clicksB = 0;
    b->OnClick = [&](TObject*) { ++clicksB; };
    a->SetChecked(true);
    FormDriver d(form);
    d.Show();
    d.Click("B");
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    d.Click("B");
    EXPECT_TRUE(b->Checked()) << "clicking a checked radio button leaves it checked";
    EXPECT_EQ(clicksB, 1);
}

TEST(Events, ListBoxItemIndexByCodeFiresNoClick) {
    TForm form;
    auto* list = new TListBox(&form);
    list->SetName("List");
    list->SetParent(&form);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    for (const char* s : {"Cole", "Avery", "Blake"}) list->Items().Add(s);
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
    FormDriver d(form);
    d.Show();
    d.ChooseItem("List", 0);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    list->SetSorted(true);
    EXPECT_EQ(list->Items().Text(), "Avery\r\nBlake\r\nCole\r\n");
    EXPECT_EQ(list->Items().Add("Baker"), 1) << "a sorted list puts a new line in its place";
}

TEST(Events, EditChangeFiresOnEveryChangeOfText) {
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetName("Edit");
    edit->SetParent(&form);
    std::vector<std::string> seen;
    edit->OnChange = [&](TObject*) { seen.push_back(edit->Text()); };
    edit->SetText("42");
    edit->SetText("42");
    EXPECT_EQ(seen, std::vector<std::string>{"42"});
    EXPECT_FALSE(edit->Modified());
    FormDriver d(form);
    d.Show();
    d.Focus("Edit");
    edit->SetSelStart(2);
    d.TypeKeys("5");
    EXPECT_EQ(edit->Text(), "425");
    EXPECT_TRUE(edit->Modified()) << "typing marks the edit modified";
    EXPECT_EQ(seen.back(), "425");
    edit->SetMaxLength(4);
    d.TypeKeys("678");
    EXPECT_EQ(edit->Text(), "4256");
}

// Text set by code shows from its first letter with the caret before it, as OnChange finds it;
// a handler that moves the caret keeps it where it put it.
TEST(Edit, TextSetByCodeShowsFromItsFirstLetter) {
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(0, 0, 40, 21);
    int caretInChange = -1;
    edit->OnChange = [&](TObject*) { caretInChange = edit->SelStart(); };
    edit->SetText("Planner for World History");
    EXPECT_EQ(caretInChange, 0);
    EXPECT_EQ(edit->SelStart(), 0);
    edit->OnChange = [&](TObject*) { edit->SetSelStart(static_cast<int>(edit->Text().size())); };
    edit->SetText("Planner for Biology 7B");
    EXPECT_EQ(edit->SelStart(), 22);
}

TEST(Edit, SelectionPropertiesWorkOnBytes) {
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetText("Caf\xE9 au lait");
    edit->SetSelStart(5);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), "au");
    edit->SetSelText("\x96");
    EXPECT_EQ(edit->Text(), "Caf\xE9 \x96 lait");
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->SelStart(), 6);
}

TEST(Memo, LinesFollowTheTextBothWays) {
    TForm form;
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->SetText("one\r\ntwo\r\n");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo->Lines().Count(), 2) << "the empty line after the final break is no line";
    EXPECT_EQ(memo->Lines().Strings(1), "two");
    memo->Lines().Add("three");
    EXPECT_EQ(changes, 2) << "one change per change of the lines";
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree\r\n") << "the final break stays";
    memo->Lines().BeginUpdate();
    memo->Lines().Delete(0);
    memo->Lines().Insert(0, "zero");
    memo->Lines().SetStrings(2, "3");
    memo->Lines().EndUpdate();
    EXPECT_EQ(memo->Text(), "zero\r\ntwo\r\n3\r\n");
    EXPECT_EQ(changes, 3) << "an update of the lines is one change";
    memo->SetSelStart(6);  // after "zero\r\n"
    memo->SetSelLength(3);
    EXPECT_EQ(memo->SelText(), "two");
    EXPECT_EQ(memo->Perform(EM_LINEFROMCHAR, 6, 0), 1);
    EXPECT_EQ(memo->Perform(EM_LINEINDEX, 2, 0), 11);
}

TEST(Memo, LinesChangeTheTextAsTheClassicEditDoes) {
    struct Case {
        const char* text;
        const char* op;
        const char* expected;
    } cases[] = {
        {"", "add", "x\r\n"},
        {"a\r\nb", "add", "a\r\nb\r\nx"},
        {"a\r\nb\r\n", "add", "a\r\nb\r\nx\r\n"},
        {"a\r\nb", "delete1", "a\r\n"},
        {"a\r\nb\r\nc", "delete0", "b\r\nc"},
        {"a\r\nb\r\nc", "put1", "a\r\nx\r\nc"},
        {"a\r\nb", "insert1", "a\r\nx\r\nb"},
    };
    for (const Case& c : cases) {
        TForm form;
        auto* memo = new TMemo(&form);
        memo->SetParent(&form);
        memo->SetText(c.text);
        std::string op = c.op;
        if (op == "add") memo->Lines().Add("x");
        if (op == "delete0") memo->Lines().Delete(0);
        if (op == "delete1") memo->Lines().Delete(1);
        if (op == "put1") memo->Lines().SetStrings(1, "x");
        if (op == "insert1") memo->Lines().Insert(1, "x");
        EXPECT_EQ(memo->Text(), c.expected) << c.op << " on \"" << c.text << "\"";
    }
}

namespace {
// A custom control that paints a blue background in Paint.
class Swatch : public TCustomControl {
public:
    explicit Swatch(TComponent* owner) : TCustomControl(owner) {}
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(Rect(0, 0, Width(), Height()));
    }
};
}  // namespace

TEST(BackBuffer, DrawingOutsidePaintShowsInTheNextSnapshot) {
    TForm form;
    auto* sw = new Swatch(&form);
    sw->SetParent(&form);
    sw->SetBounds(10, 10, 40, 30);
    FormDriver d(form);
    d.Show();
    auto before = testsupport::Snapshot(*sw);
    EXPECT_EQ(before->Canvas().Pixels(20, 15), clBlue);
    int paints = sw->paints;
    // Drawn outside Paint, as a drag or a hit-test pass does.
    sw->Canvas().Brush().SetColor(clRed);
    sw->Canvas().FillRect(Rect(0, 0, 10, 10));
    auto after = testsupport::Snapshot(*sw);
    EXPECT_EQ(after->Canvas().Pixels(5, 5), clRed);
    EXPECT_EQ(after->Canvas().Pixels(10, 10), clBlue) << "FillRect leaves out the right and bottom edge";
    EXPECT_EQ(after->Canvas().Pixels(20, 15), clBlue);
    EXPECT_EQ(sw->paints, paints) << "the paint event only copies the buffer";
    sw->Invalidate();
    auto repainted = testsupport::Snapshot(*sw);
    EXPECT_EQ(repainted->Canvas().Pixels(5, 5), clBlue);
    EXPECT_EQ(sw->paints, paints + 1);
    EXPECT_TRUE(testsupport::SaveSnapshot(form, testsupport::SnapshotFolder() + "backbuffer_form.png"));
}

namespace {
// A focusable custom control; when asked, it shows the focus in a strip along its top, which
// it marks for painting as it enters and leaves, as a control with a focus look does.
class FocusProbe : public TCustomControl {
public:
    FocusProbe(TComponent* owner, bool strip) : TCustomControl(owner), strip_(strip) { SetTabStop(true); }

protected:
    void DoEnter() override {
        TCustomControl::DoEnter();
        if (strip_) InvalidateRect(Rect(0, 0, Width(), 4));
    }
    void DoExit() override {
        TCustomControl::DoExit();
        if (strip_) InvalidateRect(Rect(0, 0, Width(), 4));
    }
    void Paint() override {
        Canvas().Brush().SetColor(Focused() && strip_ ? clNavy : clWhite);
        Canvas().FillRect(Rect(0, 0, Width(), 4));
    }

private:
    bool strip_;
};
// The area of the paint events a widget gets.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* w) { w->installEventFilter(this); }
    QRegion area;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) area += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // The area as "left,top widthxheight" rectangles.
    std::string Text() const {
        std::string t;
        for (const QRect& r : area)
            t += (t.empty() ? "" : " ") + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                 std::to_string(r.width()) + "x" + std::to_string(r.height());
        return t;
    }
};
}  // namespace

// The focus moving between custom controls paints nothing by itself: a control that leaves
// or enters is shown again only where it marks a change (its whole buffer, scroll bars and
// all, is not copied to the screen again).
TEST(BackBuffer, TheFocusMovingShowsOnlyWhatTheControlsMark) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* plain = new FocusProbe(&form, false);
    plain->SetParent(&form);
    plain->SetBounds(10, 10, 100, 60);
    auto* striped = new FocusProbe(&form, true);
    striped->SetParent(&form);
    striped->SetBounds(150, 10, 100, 60);
    FormDriver d(form);
    d.Show();
    d.Focus(*plain);
    PaintedArea plainArea(plain->Widget()), stripedArea(striped->Widget());
    const std::string strip = "0,0 100x4";
    d.Focus(*striped);
    d.ProcessMessages();
    EXPECT_TRUE(striped->Focused());
    EXPECT_EQ(plainArea.Text(), "") << "the control that lost the focus was shown again";
    EXPECT_EQ(stripedArea.Text(), strip);
    EXPECT_EQ(striped->BackBuffer().Canvas().Pixels(50, 2), clNavy);
    stripedArea.area = QRegion();
    d.Focus(*plain);
    d.ProcessMessages();
    EXPECT_TRUE(plain->Focused());
    EXPECT_EQ(plainArea.Text(), "") << "the control that took the focus was shown again";
    EXPECT_EQ(stripedArea.Text(), strip);
    EXPECT_EQ(striped->BackBuffer().Canvas().Pixels(50, 2), clWhite);
}

namespace {
class MessageTarget : public TCustomControl {
public:
    explicit MessageTarget(TComponent* owner) : TCustomControl(owner) {}
    std::vector<std::pair<UINT, WPARAM>> received;
    void WndProc(TMessage& m) override {
        if ((m.Msg >= WM_USER && m.Msg < WM_USER + 0x100) || m.Msg == WM_TIMER) {
            received.emplace_back(m.Msg, m.WParam);
            m.Result = 99;
            return;
        }
        TCustomControl::WndProc(m);
    }
};
}  // namespace

TEST(Messages, APostedMessageArrivesAfterProcessMessages) {
    TForm form;
    auto* t = new MessageTarget(&form);
    t->SetParent(&form);
    EXPECT_TRUE(PostMessage(t->Handle(), WM_USER + 1, 5, 0));
    EXPECT_TRUE(t->received.empty()) << "posting does not deliver at once";
    EnsureApplication()->ProcessMessages();
    ASSERT_EQ(t->received.size(), 1u);
    EXPECT_EQ(t->received[0], (std::pair<UINT, WPARAM>{WM_USER + 1, 5}));
    EXPECT_EQ(SendMessage(t->Handle(), WM_USER + 2, 6, 0), 99) << "sending delivers at once";
    EXPECT_EQ(t->received.size(), 2u);
}

TEST(Messages, AMessageForAWindowThatIsGoneIsDropped) {
    auto* form = new TForm(nullptr);
    auto* t = new MessageTarget(form);
    t->SetParent(form);
    HWND h = t->Handle();
    EXPECT_TRUE(PostMessage(h, WM_USER + 1));
    delete form;
    EnsureApplication()->ProcessMessages();  // must not reach freed memory
    EXPECT_FALSE(PostMessage(h, WM_USER + 1));
    EXPECT_EQ(SendMessage(h, WM_USER + 1), 0);
}

TEST(Timers, FireByTheTickClock) {
    TFakeClock clock(0.0, 1000);
    SetClock(&clock);
    TForm form;
    auto* t = new MessageTarget(&form);
    t->SetParent(&form);
    TTimer timer(nullptr);
    int fired = 0;
    timer.OnTimer = [&](TObject*) { ++fired; };
    timer.SetInterval(100);
    SetTimer(t->Handle(), 7, 50);
    EnsureApplication()->ProcessMessages();
    EXPECT_EQ(fired, 0);
    clock.Advance(60);
    EnsureApplication()->ProcessMessages();
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(t->received.size(), 1u);
    EXPECT_EQ(t->received[0], (std::pair<UINT, WPARAM>{WM_TIMER, 7}));
    clock.Advance(1000);
    EnsureApplication()->ProcessMessages();
    EXPECT_EQ(fired, 1) << "missed periods coalesce into one firing";
    timer.SetEnabled(false);
    KillTimer(t->Handle(), 7);
    clock.Advance(1000);
    EnsureApplication()->ProcessMessages();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t->received.size(), 2u);
    SetClock(nullptr);
}

TEST(Align, ChildrenFillTheSidesInOrderAndTheClientTakesTheRest) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto make = [&](TAlign a, int w, int h) {
        auto* p = new TEdit(&form);
        p->SetParent(&form);
        p->SetBounds(0, 0, w, h);
        p->SetAlign(a);
        return p;
    };
    TControl* top = make(TAlign::alTop, 10, 20);
    TControl* bottom = make(TAlign::alBottom, 10, 30);
    TControl* left = make(TAlign::alLeft, 40, 10);
    TControl* client = make(TAlign::alClient, 10, 10);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 20));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 170, 300, 200));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 20, 40, 170));
    EXPECT_EQ(client->BoundsRect(), Rect(40, 20, 300, 170));
    form.SetBounds(0, 0, 400, 300);
    EXPECT_EQ(client->BoundsRect(), Rect(40, 20, 400, 270));
    top->SetVisible(false);
    EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 40, 270));
}

TEST(DragAndDrop, AnAutomaticDragReachesTheControlThatAcceptsIt) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* source = new TEdit(&form);
    source->SetName("Source");
    source->SetParent(&form);
    source->SetBounds(10, 10, 80, 21);
    source->SetDragMode(TDragMode::dmAutomatic);
    auto* target = new TListBox(&form);
    target->SetName("Target");
    target->SetParent(&form);
    target->SetBounds(150, 10, 100, 100);
    auto* refuser = new TEdit(&form);
    refuser->SetParent(&form);
    refuser->SetBounds(10, 120, 80, 21);
    std::vector<std::string> events;
    source->OnStartDrag = [&](TObject*) { events.push_back("start"); };
    target->OnDragOver = [&](TObject*, TObject* src, int, int, TDragState state, bool& accept) {
        if (state == TDragState::dsDragEnter) events.push_back("enter");
        accept = src == source;
    };
    target->OnDragDrop = [&](TObject*, TObject* src, int x, int y) {
        events.push_back("drop");
        EXPECT_EQ(src, source);
        EXPECT_TRUE(target->ClientRect().Contains(x, y));
    };
    source->OnEndDrag = [&](TObject*, TObject* t, int, int) {
        events.push_back(t == target ? "end:target" : "end:none");
    };
    FormDriver d(form);
    d.Show();
    d.Drag(*source, *target);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "enter", "drop", "end:target"}));
    EXPECT_FALSE(source->Dragging());
    events.clear();
    d.Drag(*source, *refuser);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end:none"})) << "no control accepted the drop";
}

TEST(DragAndDrop, ADragWaitingForItsThresholdIsDraggingButNotStarted) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* source = new TEdit(&form);
    source->SetParent(&form);
    source->SetBounds(10, 10, 80, 21);
    int started = 0;
    source->OnStartDrag = [&](TObject*) { ++started; };
    FormDriver d(form);
    d.Show();
    struct Case {
        bool immediate;
        bool started;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        started = 0;
        source->BeginDrag(c.immediate, 6);
        EXPECT_TRUE(source->Dragging()) << c.immediate;
        EXPECT_EQ(source->DragStarted(), c.started) << c.immediate;
        EXPECT_EQ(started, c.started ? 1 : 0);
        source->EndDrag(false);
        EXPECT_FALSE(source->Dragging());
        EXPECT_FALSE(source->DragStarted());
    }
}

namespace {
// A container that records the children it is asked to bring into view, and whether each
// was still hidden then.
class ShowRecorder : public TPanel {
public:
    using TPanel::TPanel;
    void ShowControl(TControl* AControl) override {
        asked.push_back(AControl->Name() + (AControl->Visible() ? " shown" : " hidden"));
        TPanel::ShowControl(AControl);
    }
    std::vector<std::string> asked;
};
}  // namespace

// Show asks the control's parent to bring it into view before it shows; setting Visible
// does not ask.
TEST(Visibility, ShowAsksTheParentToBringTheControlIntoViewFirst) {
    TForm form(nullptr);
    auto* panel = new ShowRecorder(&form);
    panel->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetName("Field");
    edit->SetParent(panel);
    edit->SetVisible(false);
    edit->Show();
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(panel->asked, std::vector<std::string>{"Field hidden"});
    edit->SetVisible(false);
    edit->SetVisible(true);
    EXPECT_EQ(panel->asked.size(), 1u);
}

TEST(Anchors, RightAndBottomAnchorsFollowTheParentsEdges) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetBounds(200, 160, 75, 25);
    ok->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(10, 10, 280, 140);
    memo->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight, TAnchorKind::akBottom});
    form.SetBounds(0, 0, 400, 260);
    EXPECT_EQ(ok->BoundsRect(), Rect(300, 220, 375, 245));
    EXPECT_EQ(memo->BoundsRect(), Rect(10, 10, 390, 210));
    memo->SetConstraints({0, 0, 200, 0});
    EXPECT_EQ(memo->Width(), 200) << "the constraints limit the size";
}
}  // namespace controls_test
