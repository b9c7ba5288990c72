#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "controls/controller.h"
#include "controls/notebook.h"
#include "controls/splitter.h"
#include "framework/core/clock.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "support/ui/form_driver.h"

namespace controller_test {

using namespace controls;

namespace {
// A component of the family with one collection of sections, for collection tests.
class Holder : public TUiCustomControl {
public:
    explicit Holder(fw::TComponent* owner) : TUiCustomControl(owner) {
        items = std::make_unique<TUiCollection>(this, TUiItemClass::Of<TUiSection>("TUiSection"));
        items->OnChanged = [this](fw::TObject*) { ++changes; };
    }
    ~Holder() override { items.reset(); }
    std::unique_ptr<TUiCollection> items;
    int changes = 0;
};
}  // namespace

TEST(Controller, DefaultsAndEpoch) {
    TUiController c(nullptr);
    EXPECT_EQ(c.EntryCommands().TableCount(), 3);
    EXPECT_TRUE(c.EntryOptions().Contains(TUiBaseEFOption::efoAutoSelect));
    EXPECT_TRUE(c.EntryOptions().Contains(TUiBaseEFOption::efoInsertPushes));
    EXPECT_FALSE(c.EntryOptions().Contains(TUiBaseEFOption::efoAutoAdvanceChar));
    EXPECT_EQ(c.Epoch() % 100, 0);
    for (int bad : {1599, 4000, -5}) {
        c.SetEpoch(bad);
        EXPECT_NE(c.Epoch(), bad);
    }
    c.SetEpoch(1600);
    EXPECT_EQ(c.Epoch(), 1600);
    c.SetEpoch(3999);
    EXPECT_EQ(c.Epoch(), 3999);
    c.OnGetEpoch = [](fw::TObject*, int& e) { e = 1950; };
    EXPECT_EQ(c.Epoch(), 1950);
    c.OnGetEpoch = nullptr;
    EXPECT_EQ(c.Epoch(), 3999);
}

TEST(Controller, SpecialControlsAreDecidedByTheEventWithTheHandlesControl) {
    fw::TForm form(nullptr);
    auto* c = new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetParent(&form);
    EXPECT_FALSE(c->IsSpecialControl(nb->Handle()));
    std::vector<fw::TWinControl*> asked;
    c->OnIsSpecialControl = [&](fw::TObject* sender, fw::TWinControl* control, bool& special) {
        EXPECT_EQ(sender, c);
        asked.push_back(control);
        special = control == nb;
    };
    EXPECT_TRUE(c->IsSpecialControl(nb->Handle()));
    EXPECT_FALSE(c->IsSpecialControl(0x7FFFFFF0));  // no window of the program
    EXPECT_EQ(asked, (std::vector<fw::TWinControl*>{nb, nullptr}));
}

TEST(Controller, RelaysTimerTriggers) {
    TUiController c(nullptr);
    int fired = 0;
    c.OnTimerTrigger = [&](fw::TObject* sender, int32_t, uint32_t, int32_t) {
        EXPECT_EQ(sender, &c.TimerPool());
        ++fired;
    };
    fw::TFakeClock clock(45000.0, 1000);
    fw::SetClock(&clock);
    c.TimerPool().AddTrigger({}, 100);
    clock.Advance(100);
    c.TimerPool().TickTriggers();
    fw::SetClock(nullptr);
    EXPECT_EQ(fired, 1);
}

TEST(Controller, ControlsNeedAControllerOnTheirForm) {
    fw::TForm form(nullptr);
    auto* s = new TUiSplitter(&form);
    try {
        s->SetParent(&form);
        FAIL() << "no exception";
    } catch (const ENoControllerAssigned& e) {
        EXPECT_EQ(e.Message, "No Controller assigned");
    }
    EXPECT_EQ(s->Parent(), nullptr);
    EXPECT_FALSE(s->WindowCreated());
    // A controller added later binds the control; then it can be placed.
    auto* first = new TUiController(&form);
    EXPECT_EQ(s->Controller(), first);
    s->SetParent(&form);
    EXPECT_TRUE(s->WindowCreated());
    // With two controllers a new control binds the first in component order.
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetParent(&form);
    EXPECT_EQ(nb->Controller(), first);
    // A freed controller is forgotten.
    delete first;
    EXPECT_EQ(nb->Controller(), nullptr);
    EXPECT_EQ(s->Controller(), nullptr);
}

TEST(Collections, AddInsertMoveAndErrors) {
    fw::TForm form(nullptr);
    auto* h = new Holder(&form);
    TUiCollection& c = *h->items;
    auto* a = c.Add();
    auto* b = c.Add();
    EXPECT_EQ(c.Count(), 2);
    auto* first = c.InsertNewItem(0);
    auto* last = c.InsertNewItem(-1);
    auto* beyond = c.InsertNewItem(c.Count() + 5);
    ASSERT_EQ(c.Count(), 5);
    EXPECT_EQ(c.Item(0), first);
    EXPECT_EQ(c.Item(1), a);
    EXPECT_EQ(c.Item(2), b);
    EXPECT_EQ(c.Item(3), last);
    EXPECT_EQ(c.Item(4), beyond);

    auto* item = static_cast<TUiSection*>(b);
    const int before = h->changes;
    item->SetIndex(item->Index());  // its own index: nothing happens
    EXPECT_EQ(h->changes, before);
    item->SetIndex(0);
    EXPECT_EQ(c.Item(0), b);
    EXPECT_EQ(h->changes, before + 1);
    delete a;
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.IndexOf(a), -1);

    // Owners of other kinds and items without a collection are refused.
    try {
        TUiCollection bad(&form, TUiItemClass::Of<TUiSection>("TUiSection"));
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Owner must be a TUiComponent or TUiCustomComponent descendant");
    }
    auto* plain = new TUiCustomControl(&form);
    try {
        new TUiSection(plain);
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "No collection exists in the owner component");
    }
    auto* nb = new TUiNotebook(&form);
    try {
        new TUiSection(nb);  // the notebook collects pages only
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "No collection found for this type");
    }
    EXPECT_EQ(nb->GetPageCount(), 0);
    TUiCollection noClass(h, TUiItemClass{"None", [](const fw::TComponent*) { return false; }, nullptr});
    try {
        noClass.Add();
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Item class not set");
    }
    try {
        static_cast<TUiSection*>(c.Item(0))->SetCollection(&nb->PageCollection());
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Item incompatible with collection");
    }
}

// A collection that has no item class refuses new items itself; the owner's other
// collections go on taking theirs, and nothing is ever placed in it.
TEST(Collections, ACollectionWithoutItemClassLeavesTheOwnersOtherItemsAlone) {
    fw::TForm form(nullptr);
    auto* owner = new TUiCustomControl(&form);
    TUiCollection unset(owner, TUiItemClass{});
    TUiCollection named(owner, TUiItemClass{"TUiSection", nullptr, nullptr});
    TUiCollection sections(owner, TUiItemClass::Of<TUiSection>("TUiSection"));
    for (TUiCollection* c : {&unset, &named}) {
        try {
            c->Add();
            ADD_FAILURE() << "an item added to a collection without item class";
        } catch (const fw::Exception& e) {
            EXPECT_EQ(e.Message, "Item class not set");
        }
    }
    auto* first = new TUiSection(owner);
    auto* second = dynamic_cast<TUiSection*>(sections.Add());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sections.Count(), 2);
    EXPECT_EQ(first->Collection(), &sections);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(unset.Count(), 0);
    EXPECT_EQ(named.Count(), 0);
    try {
        first->SetCollection(&unset);
        ADD_FAILURE() << "an item given to a collection without item class";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Item incompatible with collection");
    }
    EXPECT_EQ(first->Collection(), &sections);
    // An owner whose only collection has no class refuses items of every kind.
    auto* bare = new TUiCustomControl(&form);
    TUiCollection only(bare, TUiItemClass{});
    try {
        new TUiSection(bare);
        ADD_FAILURE() << "an item placed in a collection without item class";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "No collection found for this type");
    }
    EXPECT_EQ(only.Count(), 0);
}

TEST(Collections, GeneratedNamesSkipNamesInTheForm) {
    fw::TForm form(nullptr);
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    auto* other = new fw::TComponent(&form);
    other->SetName("PAGE1");
    auto* nested = new fw::TComponent(other);
    nested->SetName("page2");
    auto* p = nb->AddPage("One");
    EXPECT_EQ(p->GenerateName(), "Page3");
    EXPECT_EQ(p->DisplayText(), "One: TUiTabPage");
}

TEST(AttachedLabel, FollowsItsControl) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetName("Pages");
    nb->SetParent(&form);
    nb->SetBounds(20, 50, 200, 150);
    EXPECT_THROW(nb->AttachedLabel(), fw::Exception);
    nb->LabelInfo().SetVisible(true);
    fw::Application->ProcessMessages();
    TUiAttachedLabel& l = nb->AttachedLabel();
    EXPECT_EQ(l.Name(), "PagesLabel1");
    EXPECT_EQ(l.Caption(), "PagesLabel1");
    EXPECT_EQ(l.Left(), 20);
    EXPECT_EQ(l.Top() + l.Height(), 50);
    nb->LabelInfo().SetOffsets(5, -2);
    fw::Application->ProcessMessages();
    EXPECT_EQ(l.Left(), 25);
    EXPECT_EQ(l.Top() + l.Height(), 48);
    nb->SetBounds(40, 80, 200, 150);
    fw::Application->ProcessMessages();
    EXPECT_EQ(l.Left(), 45);
    EXPECT_EQ(l.Top() + l.Height(), 78);
    // Moving the label records new offsets.
    l.SetBounds(50, 60, l.Width(), l.Height());
    fw::Application->ProcessMessages();
    EXPECT_EQ(nb->LabelInfo().OffsetX(), 10);
    EXPECT_EQ(nb->LabelInfo().OffsetY(), 60 + l.Height() - 80);
    nb->LabelInfo().SetVisible(false);
    EXPECT_EQ(form.FindComponent("PagesLabel1"), nullptr);
}

TEST(AttachedLabel, FollowsTheControlsVisibilityAndIsForgottenWhenFreed) {
    fw::TForm form(nullptr);
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetName("Pages");
    nb->SetParent(&form);
    nb->LabelInfo().SetVisible(true);
    TUiAttachedLabel* l = &nb->AttachedLabel();
    nb->SetVisible(false);
    EXPECT_FALSE(l->Visible());
    nb->SetVisible(true);
    EXPECT_TRUE(l->Visible());
    delete l;
    EXPECT_FALSE(nb->LabelInfo().Visible());
    EXPECT_EQ(nb->LabelInfo().Label(), nullptr);
    EXPECT_THROW(nb->AttachedLabel(), fw::Exception);
}

TEST(Collections, TheEndOfLoadingPassRunsChangedOnceMarkedInLoaded) {
    fw::TForm form(nullptr);
    auto* h = new Holder(&form);
    bool inLoaded = false;
    h->items->OnChanged = [&](fw::TObject*) { inLoaded = h->items->InLoaded(); };
    h->Loaded();
    EXPECT_TRUE(inLoaded);
    EXPECT_FALSE(h->items->InLoaded());
    EXPECT_TRUE(h->items->LoadedDone());
    // A failing pass clears the mark and passes the failure on.
    h->items->OnChanged = [](fw::TObject*) { throw fw::Exception("failed"); };
    EXPECT_THROW(h->items->LoadedNotice(), fw::Exception);
    EXPECT_FALSE(h->items->InLoaded());
    h->items->OnChanged = nullptr;
}

TEST(WindowedBase, FocusEventsRunAfterTheFocusChange) {
    fw::TForm form(nullptr);
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetParent(&form);
    std::vector<std::string> log;
    nb->AfterEnter = [&](fw::TObject*) { log.push_back("after enter"); };
    nb->AfterExit = [&](fw::TObject*) { log.push_back("after exit"); };
    nb->DoEnter();
    EXPECT_TRUE(log.empty());  // posted: nothing yet
    fw::Application->ProcessMessages();
    EXPECT_EQ(log, std::vector<std::string>{"after enter"});
    nb->DoExit();
    fw::Application->ProcessMessages();
    fw::Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"after enter", "after exit"}));
    int wheel = 0;
    nb->OnUiMouseWheel = [&](fw::TObject*, fw::TShiftState, int delta, fw::TPoint, bool& handled) {
        wheel = delta;
        handled = true;
    };
    EXPECT_TRUE(nb->DoMouseWheel({}, -120, fw::Point(3, 4)));
    EXPECT_EQ(wheel, -120);
}

// The window's focus messages post the notices; the form's own report of a focus change
// (it follows the messages, or stands alone where the window system sends none) posts nothing
// more for the same change.
TEST(WindowedBase, FocusMessagesPostTheNoticesOncePerChange) {
    enum Step { SetFocusMsg, KillFocusMsg, FormEnter, FormExit };
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{SetFocusMsg}, {"enter"}},
        {{SetFocusMsg, KillFocusMsg}, {"enter", "exit"}},
        {{SetFocusMsg, FormEnter, KillFocusMsg, FormExit}, {"enter", "exit"}},
        {{FormEnter, FormExit}, {"enter", "exit"}},
        {{FormEnter, SetFocusMsg}, {"enter"}},  // the window system confirms the same gain
        {{FormEnter, SetFocusMsg, FormExit, KillFocusMsg}, {"enter", "exit"}},
        {{SetFocusMsg, KillFocusMsg, FormEnter}, {"enter", "exit", "enter"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        fw::TForm form(nullptr);
        new TUiController(&form);
        auto* nb = new TUiNotebook(&form);
        nb->SetParent(&form);
        std::vector<std::string> log;
        nb->AfterEnter = [&](fw::TObject*) { log.push_back("enter"); };
        nb->AfterExit = [&](fw::TObject*) { log.push_back("exit"); };
        for (Step s : cases[i].steps) {
            switch (s) {
                case SetFocusMsg: fw::SendMessage(nb->Handle(), fw::WM_SETFOCUS); break;
                case KillFocusMsg: fw::SendMessage(nb->Handle(), fw::WM_KILLFOCUS); break;
                case FormEnter: nb->DoEnter(); break;
                case FormExit: nb->DoExit(); break;
            }
            EXPECT_TRUE(log.empty());  // posted: nothing yet
        }
        fw::Application->ProcessMessages();
        EXPECT_EQ(log, cases[i].log);
    }
}

// A teacher moving the focus in and out through the window system gets one notice each way,
// the entry one once the control holds the focus.
TEST(WindowedBase, FocusMovedByTheTeacherNoticesOnceEachWay) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetName("Pages");
    nb->SetParent(&form);
    nb->SetBounds(0, 0, 300, 200);
    nb->AddPage("A");
    auto* edit = new fw::TEdit(&form);
    edit->SetName("Other");
    edit->SetParent(&form);
    edit->SetBounds(0, 250, 60, 20);
    std::vector<std::string> log;
    nb->AfterEnter = [&](fw::TObject*) { log.push_back(nb->Focused() ? "enter, focused" : "enter"); };
    nb->AfterExit = [&](fw::TObject*) { log.push_back("exit"); };
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.Focus("Other");
    driver.ProcessMessages();
    log.clear();
    driver.Focus("Pages");
    driver.ProcessMessages();
    driver.Focus("Other");
    driver.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"enter, focused", "exit"}));
}

// A control that takes the focus as its form is shown is told of the gain once, whether the
// form's own account or the window's activation reports it first.
TEST(WindowedBase, AControlFocusedAsItsFormIsShownNoticesOnce) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    new TUiController(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetName("Pages");
    nb->SetParent(&form);
    nb->SetBounds(0, 0, 300, 200);
    nb->AddPage("A");
    std::vector<std::string> log;
    nb->AfterEnter = [&](fw::TObject*) { log.push_back("enter"); };
    nb->AfterExit = [&](fw::TObject*) { log.push_back("exit"); };
    testsupport::FormDriver driver(form);
    driver.Show();
    // The window system activates the shown window, and its focused control gets its focus
    // message then.
    QApplication::setActiveWindow(form.Widget());
    driver.ProcessMessages();
    ASSERT_TRUE(nb->Focused());
    EXPECT_EQ(log, std::vector<std::string>{"enter"});
}

TEST(WindowedBase, ControlsPlacedInsideAContainerBindOnceItReachesTheForm) {
    fw::TForm form(nullptr);
    auto* controller = new TUiController(&form);
    auto* outer = new TUiSplitter(&form);
    auto* inner = new TUiSplitter(&form);
    inner->SetParent(outer->Section(1));  // not on the form yet
    EXPECT_FALSE(inner->WindowCreated());
    outer->SetParent(&form);
    EXPECT_TRUE(outer->WindowCreated());
    EXPECT_TRUE(inner->WindowCreated());
    EXPECT_EQ(inner->Controller(), controller);
    // A control inside a plain container gets its window when it is laid out or painted.
    auto* panel = new fw::TCustomControl(&form);
    auto* nb = new TUiNotebook(&form);
    nb->SetParent(panel);
    panel->SetParent(&form);
    EXPECT_FALSE(nb->WindowCreated());
    nb->HandleNeeded();
    EXPECT_TRUE(nb->WindowCreated());
    EXPECT_EQ(nb->Controller(), controller);
}
}  // namespace controller_test
