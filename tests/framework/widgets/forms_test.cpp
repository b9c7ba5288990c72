// Forms driven headless: modal results, closing, dialog keys, message boxes through the
// dialog service, and the default exception handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QTimer>

#include "framework/core/dialogs.h"
#include "framework/system/screen.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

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
}  // namespace forms_test
