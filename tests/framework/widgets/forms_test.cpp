// Forms driven headless: modal results, closing, dialog keys, message boxes through the
// dialog service, and the default exception handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QWidget>
#include <QTimer>
#include <QWindow>

#include "framework/core/dialogs.h"
#include "framework/system/screen.h"
#include "framework/widgets/application.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/qt_dialog_service.h"
#include "framework/widgets/stdctrls.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"
#include "support/ui/help_handler_scope.h"

namespace forms_test {

using namespace fw;
using testsupport::FormDriver;
using testsupport::ModalScript;
using testsupport::ScriptedDialogs;

namespace {

// A small dialog: OK and Cancel buttons, a "Later" button with its own result, an edit.
class AskForm : public TForm {
public:
    explicit AskForm(TComponent* owner = nullptr) : TForm(owner) {
        SetName("AskForm");
        SetCaption("Ask");
        NameEdit = new TEdit(this);
        NameEdit->SetName("NameEdit");
        NameEdit->SetParent(this);
        NameEdit->SetBounds(8, 8, 150, 21);
        OkButton = MakeButton("OkButton", "OK", mrOk, 8);
        OkButton->SetDefault(true);
        CancelButton = MakeButton("CancelButton", "Cancel", mrCancel, 90);
        CancelButton->SetCancel(true);
        LaterButton = MakeButton("LaterButton", "&Later", 42, 172);
    }
    TButton* MakeButton(const std::string& name, const std::string& caption, TModalResult r, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetModalResult(r);
        b->SetParent(this);
        b->SetBounds(left, 40, 75, 25);
        return b;
    }
    TEdit* NameEdit;
    TButton* OkButton;
    TButton* CancelButton;
    TButton* LaterButton;
};

}  // namespace

TEST(ModalForm, ReturnsTheModalResultOfTheButtonClicked) {
    struct Case {
        const char* button;
        TModalResult expected;
    } cases[] = {{"OkButton", mrOk}, {"CancelButton", mrCancel}, {"LaterButton", 42}};
    for (const Case& c : cases) {
        AskForm form;
        ModalScript script;
        script.Then([&](FormDriver& d) {
            EXPECT_TRUE(d.Form().Visible());
            d.Click(c.button);
        });
        EXPECT_EQ(form.ShowModal(), c.expected) << c.button;
        EXPECT_FALSE(form.Visible()) << "a modal form hides when its loop ends";
        EXPECT_EQ(form.ModalResult(), c.expected);
    }
}

TEST(ModalForm, ReturnAndEscapePressTheDefaultAndCancelButtons) {
    AskForm form;
    ModalScript script;
    script.Then([](FormDriver& d) {
        d.Focus("NameEdit");
        d.TypeKeys("Ann");
        d.PressKey(VK_RETURN);
    });
    script.Then([](FormDriver& d) { d.PressKey(VK_ESCAPE); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.NameEdit->Text(), "Ann");
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(ModalForm, AcceleratorClicksTheMarkedButton) {
    AskForm form;
    ModalScript script;
    script.Then([](FormDriver& d) { d.PressKey('L', {ssAlt}); });
    EXPECT_EQ(form.ShowModal(), 42);
}

TEST(ModalForm, ModalResultSetByCodeEndsTheLoopAndCloseQueryCanRefuse) {
    AskForm form;
    int queries = 0;
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    form.LaterButton->OnClick = [&](TObject*) { form.SetModalResult(7); };
    ModalScript script;
    bool stayedOpen = false;
    script.Then([&](FormDriver& d) {
        d.Click("CancelButton");  // refused by OnCloseQuery: the loop clears the result
        // The next action comes once the loop has looked at the result. The driver of this
        // step is gone by then, so the timer drives the form with one of its own.
        QTimer::singleShot(0, [&form, &stayedOpen] {
            stayedOpen = form.Visible() && form.ModalResult() == mrNone;
            FormDriver(form).Click("LaterButton");
        });
    });
    EXPECT_EQ(form.ShowModal(), 7);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(queries, 2);
}

TEST(ModalForm, CloseGivesCancelAndRunsOnClose) {
    AskForm form;
    std::vector<std::string> events;
    form.OnShow = [&](TObject*) { events.push_back("show"); };
    form.OnActivate = [&](TObject*) { events.push_back("activate"); };
    form.OnCloseQuery = [&](TObject*, bool&) { events.push_back("closequery"); };
    form.OnClose = [&](TObject*, TCloseAction& a) {
        events.push_back("close");
        EXPECT_EQ(a, TCloseAction::caHide);
    };
    form.OnHide = [&](TObject*) { events.push_back("hide"); };
    ModalScript script;
    script.Then([](FormDriver& d) { d.Form().Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "closequery", "close", "hide"}));
}

TEST(ModalForm, AVisibleFormCannotBeShownModally) {
    AskForm form;
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

// A modal form stays above the window it came from: the window system keeps a dialog above
// its transient parent, which is the program's window that was last active and still shows
// and takes input. Once the form hides it belongs to none again.
TEST(ModalForm, StaysAboveTheFormItCameFrom) {
    enum class Before {
        MainActive,
        OtherActive,
        ActiveHidden,
        Nested,
        NestedAfterMainClicked,
        // The main window hides while another window ("other") works in its place.
        MainHiddenAFormOfTheOtherHid,
        MainHiddenAModalFormOfTheOtherClosed,
        // Both show; a form shown from the other window came and went.
        AFormOfTheOtherHidMainBehind,
        MainClickedAfterTheOtherAFormHid,
        // A modal chooser over the other window hides and opens the next form from its loop.
        AModalChooserOfTheOtherHidAndOpened,
    };
    const struct Case {
        const char* name;
        Before before;
        TFormBorderStyle border;
    } cases[] = {
        {"over the main form", Before::MainActive, TFormBorderStyle::bsDialog},
        {"a sizeable form over the main form", Before::MainActive, TFormBorderStyle::bsSizeable},
        {"over another active form", Before::OtherActive, TFormBorderStyle::bsDialog},
        {"the active form hid itself", Before::ActiveHidden, TFormBorderStyle::bsDialog},
        {"nested over a modal form", Before::Nested, TFormBorderStyle::bsSizeable},
        {"nested after a click on the main window", Before::NestedAfterMainClicked, TFormBorderStyle::bsDialog},
        {"main hidden, a box the other showed hid", Before::MainHiddenAFormOfTheOtherHid, TFormBorderStyle::bsDialog},
        {"main hidden, a modal form of the other closed", Before::MainHiddenAModalFormOfTheOtherClosed,
         TFormBorderStyle::bsSizeable},
        {"a box the other showed hid, main behind", Before::AFormOfTheOtherHidMainBehind, TFormBorderStyle::bsDialog},
        {"main clicked after a box of the other hid", Before::MainClickedAfterTheOtherAFormHid,
         TFormBorderStyle::bsDialog},
        {"a modal chooser of the other hid and opened", Before::AModalChooserOfTheOtherHidAndOpened,
         TFormBorderStyle::bsDialog},
    };
    const auto windowOf = [](TCustomForm& f) { return f.Widget()->windowHandle(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TApplication* app = EnsureApplication();
        TCustomForm* oldMain = app->MainForm();
        TForm main;
        app->SetMainForm(&main);
        main.SetBounds(0, 0, 500, 400);
        FormDriver(main).Show();
        TForm other;
        AskForm first, second;
        second.SetBorderStyle(c.border);
        TForm passing;
        ModalScript script;
        QWindow* expected = windowOf(main);
        switch (c.before) {
        case Before::MainActive:
        case Before::Nested:
        case Before::NestedAfterMainClicked: break;
        case Before::OtherActive:
        case Before::ActiveHidden:
            FormDriver(other).Show();
            ASSERT_EQ(Screen->ActiveForm(), &other);
            if (c.before == Before::ActiveHidden)
                other.Hide();
            else
                expected = windowOf(other);
            break;
        case Before::MainHiddenAFormOfTheOtherHid:
        case Before::AFormOfTheOtherHidMainBehind:
        case Before::MainClickedAfterTheOtherAFormHid:
            FormDriver(other).Show();
            if (c.before == Before::MainHiddenAFormOfTheOtherHid) main.Hide();
            // A box the other window shows (a progress box) takes the activation and hides again.
            FormDriver(passing).Show();
            ASSERT_EQ(Screen->ActiveForm(), &passing);
            if (c.before == Before::MainClickedAfterTheOtherAFormHid) {
                // The teacher clicks the main window: the window system activates it.
                QApplication::setActiveWindow(main.Widget());
                ASSERT_EQ(Screen->ActiveForm(), &main);
            }
            passing.Hide();
            expected = windowOf(c.before == Before::MainClickedAfterTheOtherAFormHid ? main : other);
            break;
        case Before::AModalChooserOfTheOtherHidAndOpened:
            FormDriver(other).Show();
            main.Hide();
            expected = windowOf(other);
            break;
        case Before::MainHiddenAModalFormOfTheOtherClosed:
            FormDriver(other).Show();
            main.Hide();
            script.Then([](FormDriver& d) { d.Click("OkButton"); });
            EXPECT_EQ(first.ShowModal(), mrOk);
            ASSERT_EQ(Screen->ActiveForm(), nullptr);
            expected = windowOf(other);
            break;
        }
        ASSERT_NE(expected, nullptr);
        QWindow* seen = nullptr;
        Qt::WindowType type = Qt::Widget;
        const auto readSecond = [&](FormDriver& d) {
            seen = windowOf(d.Form())->transientParent();
            // Only a dialog is kept above its transient parent.
            type = windowOf(d.Form())->type();
            d.Click("OkButton");
        };
        if (c.before == Before::Nested || c.before == Before::NestedAfterMainClicked) {
            script.Then([&](FormDriver& d) {
                expected = windowOf(d.Form());
                // The teacher clicks the disabled main window: the window system activates it.
                if (c.before == Before::NestedAfterMainClicked) QApplication::setActiveWindow(main.Widget());
                EXPECT_EQ(second.ShowModal(), mrOk);
                d.Click("CancelButton");
            });
            script.Then(readSecond);
            EXPECT_EQ(first.ShowModal(), mrCancel);
        } else if (c.before == Before::AModalChooserOfTheOtherHidAndOpened) {
            script.Then([&](FormDriver& d) {
                d.Form().Hide();
                EXPECT_EQ(second.ShowModal(), mrOk);
                d.Form().SetModalResult(mrOk);
            });
            script.Then(readSecond);
            EXPECT_EQ(first.ShowModal(), mrOk);
        } else {
            script.Then(readSecond);
            EXPECT_EQ(second.ShowModal(), mrOk);
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(type, Qt::Dialog);
        // Hidden again, the form belongs to no window and is the plain window it was.
        ASSERT_NE(windowOf(second), nullptr);
        EXPECT_EQ(windowOf(second)->transientParent(), nullptr);
        FormDriver(second).Show();
        EXPECT_EQ(windowOf(second)->transientParent(), nullptr);
        EXPECT_EQ(windowOf(second)->type(), c.border == TFormBorderStyle::bsDialog ? Qt::Dialog : Qt::Window);
        second.Hide();
        app->SetMainForm(oldMain);
    }
}

TEST(Form, CloseHidesAFormAndEndsTheProgramForTheMainForm) {
    TApplication* app = EnsureApplication();
    auto* main = new TForm(app);
    auto* other = new TForm(app);
    TCustomForm* oldMain = app->MainForm();
    app->SetMainForm(main);
    main->Show();
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(app->Terminated()) << "closing another form does not end the program";
    main->Close();
    EXPECT_TRUE(app->Terminated());
    delete other;
    delete main;
    EXPECT_EQ(app->MainForm(), nullptr);
    app->SetMainForm(oldMain);
    app->ClearTerminated();
}

TEST(Form, AFormShownAgainIsActiveAndItsControlTakesTheFocus) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 100, 22);
    FormDriver d(form);
    for (int round = 1; round <= 2; ++round) {
        d.Show();
        EXPECT_EQ(QApplication::activeWindow(), form.Widget()->window()) << "round " << round;
        d.Focus(*edit);
        EXPECT_TRUE(edit->Focused()) << "round " << round;
        form.Hide();
        d.ProcessMessages();
    }
}

TEST(Form, CloseWithCaFreeDestroysTheFormLater) {
    auto* form = new TForm(nullptr);
    HWND h = form->Handle();
    form->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    form->Show();
    form->Close();
    EXPECT_NE(FindControlByHandle(h), nullptr) << "the form lives until the events in progress are done";
    EnsureApplication()->ProcessMessages();
    EXPECT_EQ(FindControlByHandle(h), nullptr);
}

TEST(Form, ScreenCenterPlacesTheFormInTheMiddleOfTheWorkArea) {
    TFixedScreen screen(1000, 800);
    IScreenService* old = SetScreenService(&screen);
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    form.SetPosition(TPosition::poScreenCenter);
    form.Show();
    EXPECT_EQ(form.Left(), 350);
    EXPECT_EQ(form.Top(), 300);
    EXPECT_EQ(Screen->Width(), 1000);
    SetScreenService(old);
}

TEST(MessageBoxes, ScriptedAnswerReachesTheCallerAndTheTextIsRecorded) {
    ScriptedDialogs dialogs;
    dialogs.Answer(IDNO);
    AskForm form;
    int answer = 0;
    form.LaterButton->SetModalResult(mrNone);
    form.LaterButton->OnClick = [&](TObject*) {
        answer = MessageBox("Save the changes to \xABMath 7\xBB?", "Tallibar", MB_YESNO | MB_ICONQUESTION);
    };
    FormDriver d(form);
    d.Show();
    d.Click("LaterButton");
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Save the changes to \xABMath 7\xBB?");
    EXPECT_EQ(dialogs.Last().Caption, "Tallibar");
    EXPECT_EQ(dialogs.Last().Flags, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
}

// The program's own message box belongs to the form it came from and stays above it, though
// the window system's active window is none (the teacher is in another program) or the main
// window the teacher clicked behind the modal form.
TEST(MessageBoxes, TheBoxStaysAboveTheModalFormItCameFrom) {
    // Reads the transient parent of each message box as it shows, and closes it.
    class BoxWatch : public QObject {
    public:
        std::vector<QWindow*> Parents;
        bool eventFilter(QObject* watched, QEvent* e) override {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (e->type() != QEvent::Show || !box) return false;
            Parents.push_back(box->windowHandle() ? box->windowHandle()->transientParent() : nullptr);
            QTimer::singleShot(0, box, [box] { box->reject(); });
            return false;
        }
    };
    const struct Case {
        const char* name;
        bool mainClicked;  // else no window of the program is active
    } cases[] = {{"no active window", false}, {"the main window clicked", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TApplication* app = EnsureApplication();
        TCustomForm* oldMain = app->MainForm();
        TForm main;
        app->SetMainForm(&main);
        FormDriver(main).Show();
        TQtDialogService qt;
        IDialogService* oldService = SetDialogService(&qt);
        BoxWatch watch;
        qApp->installEventFilter(&watch);
        AskForm form;
        ModalScript script;
        script.Then([&](FormDriver& d) {
            QApplication::setActiveWindow(c.mainClicked ? main.Widget() : nullptr);
            MessageBox("Disk full", "Tallibar", MB_OK);
            d.Click("OkButton");
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        qApp->removeEventFilter(&watch);
        SetDialogService(oldService);
        ASSERT_EQ(watch.Parents.size(), 1u);
        EXPECT_EQ(watch.Parents[0], form.Widget()->windowHandle());
        app->SetMainForm(oldMain);
    }
}

TEST(ExceptionHandler, AnExceptionInOnClickIsShownAndTheProgramGoesOn) {
    ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    AskForm form;
    form.LaterButton->SetModalResult(mrNone);
    int clicks = 0;
    form.LaterButton->OnClick = [&](TObject*) {
        if (++clicks == 1) throw EConvertError("'abc' is not a valid integer value");
    };
    FormDriver d(form);
    d.Show();
    d.Click("LaterButton");
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "'abc' is not a valid integer value.");
    EXPECT_EQ(dialogs.Last().Flags & MB_ICONMASK, static_cast<uint32_t>(MB_ICONSTOP));
    d.Click("LaterButton");
    EXPECT_EQ(clicks, 2) << "the program goes on after the box";
    EXPECT_EQ(dialogs.Count(), 1u);
}

TEST(ExceptionHandler, OnExceptionTakesOverAndEAbortIsSilent) {
    ScriptedDialogs dialogs;  // no answers: any box would fail the test
    TApplication* app = EnsureApplication();
    std::vector<std::string> seen;
    app->OnException = [&](TObject* sender, const std::exception& e) {
        seen.push_back(e.what());
        EXPECT_NE(sender, nullptr);
    };
    AskForm form;
    form.LaterButton->SetModalResult(mrNone);
    form.LaterButton->OnClick = [](TObject*) { throw Exception("Disk full"); };
    form.CancelButton->SetModalResult(mrNone);
    form.CancelButton->OnClick = [](TObject*) { throw EAbort("quiet"); };
    FormDriver d(form);
    d.Show();
    d.Click("LaterButton");
    d.Click("CancelButton");
    app->OnException = nullptr;
    EXPECT_EQ(seen, std::vector<std::string>{"Disk full"});
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST(Application, RunEndsWhenTheMainFormIsClosed) {
    struct Case {
        const char* how;
    } cases[] = {{"message"}, {"window"}};
    for (const Case& c : cases) {
        TApplication* app = EnsureApplication();
        TCustomForm* oldMain = app->MainForm();
        app->SetMainForm(nullptr);
        auto* main = app->CreateForm<TForm>();
        EXPECT_EQ(app->MainForm(), main) << "the first form created becomes the main form";
        auto* other = new TForm(app);
        other->Show();
        if (std::string(c.how) == "message") {
            PostMessage(main->Handle(), WM_CLOSE);
        } else {
            // The close button of the window frame.
            QTimer::singleShot(0, [main] {
                QCloseEvent e;
                QApplication::sendEvent(main->Widget(), &e);
            });
        }
        app->Run();  // returns once the main form closes, though another form is still open
        EXPECT_FALSE(main->Visible()) << c.how;
        EXPECT_TRUE(other->Visible()) << c.how;
        delete other;
        delete main;
        app->SetMainForm(oldMain);
        app->ClearTerminated();
    }
}
// A dialog laid out for the classic dialog font: a label that sizes itself, one of fixed
// width, a panel with a button anchored to its right edge, and OK anchored bottom-right.
class ClassicDialog : public TForm {
public:
    explicit ClassicDialog(TComponent* owner = nullptr) : TForm(owner) {
        SetName("ClassicDialog");
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetClientWidth(300);
        SetClientHeight(200);
        Auto = new TLabel(this);
        Auto->SetParent(this);
        Auto->SetBounds(10, 10, 0, 0);
        Auto->SetCaption("Select Data That Rows Will Loop Through:");
        Fixed = new TLabel(this);
        Fixed->SetParent(this);
        Fixed->SetAutoSize(false);
        Fixed->SetBounds(10, 40, 120, 13);
        Fixed->SetCaption("Default GradeScale");
        Box = new TPanel(this);
        Box->SetParent(this);
        Box->SetBounds(10, 60, 200, 100);
        Inner = new TButton(this);
        Inner->SetParent(Box);
        Inner->SetBounds(120, 10, 75, 25);
        Inner->SetAnchors({TAnchorKind::akTop, TAnchorKind::akRight});
        Ok = new TButton(this);
        Ok->SetParent(this);
        Ok->SetCaption("OK");
        Ok->SetBounds(215, 165, 75, 25);
        Ok->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
    }
    TLabel* Auto;
    TLabel* Fixed;
    TPanel* Box;
    TButton* Inner;
    TButton* Ok;
    std::string ClassName() const override { return "TClassicDialog"; }
};

// F1 anywhere in a form, with or without Shift, Ctrl or Alt, asks the application's help for
// the form's help context as it is when the key comes; an answered request keeps the key
// from the focused control, an unanswered one (no handler, or one that declines) lets it
// through, and other keys pass as before.
TEST(FormHelp, F1AsksForTheFormsHelpContextAndStopsWhenAnswered) {
    struct KeyCase {
        uint16_t key;
        TShiftState shift;
        bool help;
    };
    const KeyCase keys[] = {
        {VK_F1, {}, true},
        {VK_F1, TShiftState{ssShift}, true},
        {VK_F1, TShiftState{ssCtrl}, true},
        {VK_F1, TShiftState{ssAlt}, true},
        {VK_F1, TShiftState{ssShift, ssCtrl}, true},
        {VK_F2, {}, false},
        {VK_F2, TShiftState{ssShift}, false},
    };
    std::vector<int32_t> asked;
    bool answer = true;
    testsupport::HelpHandlerScope help([&](uint16_t command, int32_t context, bool& callHelp) {
        EXPECT_EQ(command, HELP_CONTEXT);
        asked.push_back(context);
        if (answer) callHelp = false;
        return answer;
    });
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 120);
    form.SetHelpContext(9);
    auto* edit = new TEdit(&form);
    edit->SetName("Edit1");
    edit->SetParent(&form);
    edit->SetBounds(8, 8, 200, 24);
    std::vector<uint16_t> reached;  // the function keys that reach the edit
    edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        if (key == VK_F1 || key == VK_F2) reached.push_back(key);
    };
    FormDriver d(form);
    d.Show();
    d.Focus("Edit1");
    for (const KeyCase& c : keys) {
        asked.clear();
        reached.clear();
        d.PressKey(c.key, c.shift);
        const std::string what = std::to_string(c.key) + " shift " + std::to_string(c.shift.Bits());
        EXPECT_EQ(asked, c.help ? std::vector<int32_t>{9} : std::vector<int32_t>{}) << what;
        EXPECT_EQ(reached, c.help ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.key}) << what;
    }
    form.SetHelpContext(0);
    asked.clear();
    d.PressKey(VK_F1);
    EXPECT_EQ(asked, std::vector<int32_t>{0});
    // A request nobody answers leaves F1 to the control.
    answer = false;
    asked.clear();
    reached.clear();
    d.PressKey(VK_F1);
    EXPECT_EQ(asked, std::vector<int32_t>{0});
    EXPECT_EQ(reached, std::vector<uint16_t>{VK_F1});
    fw::EnsureApplication()->OnHelp = nullptr;
    reached.clear();
    d.PressKey(VK_F1);
    EXPECT_EQ(reached, std::vector<uint16_t>{VK_F1});
    form.Hide();
}

TEST(FormScaling, TheClassicDialogFontGrowsTheFormByTheScreenFontsWidthAndHeight) {
    TFont classic;  // MS Sans Serif 8
    const TFontScale s = ScreenFontScale(classic);
    TCanvas measure;
    measure.Font().Assign(classic);
    // The screen draws the classic font wider than its 300 pixels for the 52 letters.
    EXPECT_GT(measure.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 300);
    EXPECT_GT(s.MX, s.DX);
    EXPECT_GE(s.MY, s.DY) << "a form never shrinks";
    TFont twin;
    twin.SetName("Arial");
    twin.SetSize(8);
    EXPECT_TRUE(ScreenFontScale(twin).Identity()) << "a metric twin measures as it did";
}

TEST(FormScaling, ControlsFormAndAnchorsScaleOnceBeforeTheFirstShow) {
    TFixedScreen screen(1280, 1024);
    IScreenService* old = SetScreenService(&screen);
    const TFontScale s = ScreenFontScale(TFont());
    ASSERT_FALSE(s.Identity());
    ClassicDialog form;
    const int autoWidth = form.Auto->Width();
    int shownWidth = 0;
    form.OnShow = [&](TObject*) { shownWidth = form.ClientWidth(); };
    form.Show();
    EXPECT_EQ(shownWidth, s.X(300)) << "OnShow sees the scaled form";
    EXPECT_EQ(form.ClientWidth(), s.X(300));
    EXPECT_EQ(form.ClientHeight(), s.Y(200));
    // Every control at its scaled place: anchored ones are not moved again by the form's or
    // the panel's growth.
    struct Row { TControl* c; int l, t, w, h; } rows[] = {
        {form.Fixed, 10, 40, 120, 13}, {form.Box, 10, 60, 200, 100}, {form.Inner, 120, 10, 75, 25}, {form.Ok, 215, 165, 75, 25}};
    for (const Row& r : rows) {
        EXPECT_EQ(form.Fixed->Parent(), &form);
        EXPECT_EQ(r.c->Left(), s.X(r.l)) << r.c->Caption();
        EXPECT_EQ(r.c->Top(), s.Y(r.t)) << r.c->Caption();
        EXPECT_EQ(r.c->Width(), s.X(r.w)) << r.c->Caption();
        EXPECT_EQ(r.c->Height(), s.Y(r.h)) << r.c->Caption();
    }
    // The self-sizing label keeps the width of its text.
    EXPECT_EQ(form.Auto->Left(), s.X(10));
    EXPECT_EQ(form.Auto->Width(), autoWidth);
    // Shown again, it stays as it is; anchors work from the scaled size on.
    form.Hide();
    form.Show();
    EXPECT_EQ(form.ClientWidth(), s.X(300));
    EXPECT_EQ(form.Ok->Left(), s.X(215));
    form.Box->SetWidth(form.Box->Width() + 10);
    EXPECT_EQ(form.Inner->Left(), s.X(120) + 10);
    SetScreenService(old);
}

TEST(FormScaling, FormsOfOtherFontsDropDownsPlainFormsAndUnscaledFormsKeepTheirDesign) {
    ClassicDialog twin, off, drop;
    twin.Font()->SetName("Arial");
    off.SetScaled(false);
    drop.SetDropDown(true);
    for (ClassicDialog* f : {&twin, &off, &drop}) {
        f->Show();
        EXPECT_EQ(f->ClientWidth(), 300);
        EXPECT_EQ(f->Ok->Left(), 215);
        EXPECT_EQ(f->Fixed->Width(), 120);
        f->Hide();
    }
    TForm plain;
    auto* button = new TButton(&plain);
    button->SetParent(&plain);
    button->SetBounds(10, 10, 75, 25);
    plain.Show();
    EXPECT_EQ(button->BoundsRect(), Bounds(10, 10, 75, 25)) << "a form that code fills has no design to scale";
}

TEST(FormPlacement, EveryWindowOpensInsideTheWorkArea) {
    TFixedScreen screen(1024, 768);
    screen.SetWorkArea(Rect(0, 0, 1024, 738));
    IScreenService* old = SetScreenService(&screen);
    TForm owner;
    owner.SetBounds(100, 50, 600, 400);
    owner.Show();
    struct Case {
        const char* what;
        TPosition position;
        TFormBorderStyle border;
        TRect bounds;
        TRect expected;
    } cases[] = {
        {"no place of its own: centred on its owner", TPosition::poDesigned, TFormBorderStyle::bsDialog, Rect(0, 0, 200, 100),
         Rect(300, 200, 500, 300)},
        {"a pop-up beside its owner moves in from the bottom and right", TPosition::poDesigned, TFormBorderStyle::bsSizeable,
         Bounds(900, 600, 300, 250), Bounds(724, 488, 300, 250)},
        {"a place of its own inside the work area stays", TPosition::poDesigned, TFormBorderStyle::bsSingle,
         Bounds(20, 30, 300, 250), Bounds(20, 30, 300, 250)},
        {"too big to fit: a sizeable window is cut to the work area", TPosition::poScreenCenter, TFormBorderStyle::bsSizeable,
         Bounds(0, 0, 1100, 900), Bounds(0, 0, 1024, 738)},
        {"centred on the screen", TPosition::poScreenCenter, TFormBorderStyle::bsDialog, Bounds(0, 0, 224, 138),
         Bounds(400, 300, 224, 138)},
        {"off the left and top edges", TPosition::poDesigned, TFormBorderStyle::bsDialog, Bounds(-50, -20, 200, 100),
         Bounds(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        TForm form(&owner);
        form.SetBorderStyle(c.border);
        form.SetPosition(c.position);
        form.SetBoundsRect(c.bounds);
        form.Show();
        EXPECT_EQ(form.BoundsRect(), c.expected) << c.what;
        form.Hide();
    }
    SetScreenService(old);
}

// A window manager draws a frame with a title bar round every bordered window, outside its
// bounds: the window opens inside the work area frame and all, is centred frame and all, and
// one that places itself anew while showing is kept inside by the same rule.
TEST(FormPlacement, TheFrameTheWindowManagerDrawsStaysInsideTheWorkAreaToo) {
    TFixedScreen screen(1280, 1024);
    screen.SetWorkArea(Rect(0, 0, 1280, 994));
    screen.SetWindowFrame(Rect(4, 40, 4, 4));
    IScreenService* old = SetScreenService(&screen);
    struct Case {
        const char* what;
        TPosition position;
        TFormBorderStyle border;
        TRect bounds;
        TRect expected;  // the window's bounds: the frame's top-left corner and its inside size
    } cases[] = {
        {"a pop-up in the lower right corner moves up by its frame", TPosition::poDesigned, TFormBorderStyle::bsSizeable,
         Bounds(879, 564, 391, 420), Bounds(879, 530, 391, 420)},
        {"centred frame and all", TPosition::poScreenCenter, TFormBorderStyle::bsDialog, Bounds(0, 0, 200, 100),
         Bounds(536, 425, 200, 100)},
        {"too big: a sizeable window is cut to the work area less its frame", TPosition::poScreenCenter,
         TFormBorderStyle::bsSizeable, Bounds(0, 0, 1400, 1100), Bounds(0, 0, 1272, 950)},
        {"a borderless window has no frame", TPosition::poDesigned, TFormBorderStyle::bsNone, Bounds(1180, 944, 100, 50),
         Bounds(1180, 944, 100, 50)},
    };
    for (const Case& c : cases) {
        TForm form;
        form.SetBorderStyle(c.border);
        form.SetPosition(c.position);
        form.SetBoundsRect(c.bounds);
        form.Show();
        EXPECT_EQ(form.BoundsRect(), c.expected) << c.what;
        const TRect outer = form.OuterRect();
        EXPECT_TRUE(outer.Left >= 0 && outer.Top >= 0 && outer.Right <= 1280 && outer.Bottom <= 994) << c.what;
        form.Hide();
    }
    TForm shown;
    shown.SetBoundsRect(Bounds(100, 100, 300, 200));
    shown.Show();
    shown.SetBounds(1100, 900, 300, 200);
    shown.KeepInsideWorkArea();
    EXPECT_EQ(shown.BoundsRect(), Bounds(972, 750, 300, 200));
    EXPECT_EQ(shown.OuterRect(), Rect(972, 750, 1280, 994));
    SetScreenService(old);
}

// A window's title shows the teacher's text as typed: Qt reads "[*]" in a title as the place of
// its modified mark, and the window system would be told the title without it.
TEST(FormTitle, ShowsEveryBracketedStarAsTyped) {
    struct Row {
        const char* caption;
    };
    const Row rows[] = {{"Unit [*] Review"}, {"[*][*]"}, {"Lesson Planner - Art [*] & Music"}, {"Plain"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        TForm form(nullptr);
        form.SetCaption(r.caption);
        form.Show();
        ASSERT_NE(form.Widget()->windowHandle(), nullptr);
        EXPECT_EQ(form.Widget()->windowHandle()->title().toStdString(), r.caption);
        EXPECT_EQ(form.Caption(), r.caption);
        form.Hide();
    }
}

}  // namespace forms_test
