// The program's end from outside: the desktop session's end closes the shown windows one by
// one, each asking its own question, the topmost first and the main form last, and stops at
// the first that stays open; with no questions allowed, an end signal or the session
// manager's order to end, the unattended save runs with every box answered unseen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include <csignal>
#include <string>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/socket_notifier.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace session_end_test {

using namespace fw;

namespace {

// A form that notes its close question and its close in a shared log, and answers the
// question as told.
class NotingForm : public TForm {
public:
    NotingForm(const std::string& name, std::vector<std::string>& log) : TForm(nullptr) {
        SetName(name);
        OnCloseQuery = [this, &log](TObject*, bool& canClose) {
            log.push_back(Name() + "?");
            canClose = Agrees;
        };
        OnClose = [this, &log](TObject*, TCloseAction&) {
            log.push_back(Name() + " closed");
            if (ShowsOnClose) ShowsOnClose->Show();
        };
    }
    bool Agrees = true;
    // A window this one's close shows (the window it was opened from).
    TCustomForm* ShowsOnClose = nullptr;
};

// The program's windows for one case: the main form, a window shown beside it, one shown
// after it, and a dialog that runs modally over them.
struct Windows {
    std::vector<std::string> log;
    NotingForm main{"Main", log};
    NotingForm beside{"Beside", log};
    NotingForm later{"Later", log};
    NotingForm dialog{"Dialog", log};
    TApplication* app = EnsureApplication();
    TCustomForm* oldMain = app->MainForm();

    Windows() {
        app->SetMainForm(&main);
        main.Show();
        beside.Show();
        later.Show();
    }
    ~Windows() {
        app->SetMainForm(oldMain);
        app->ClearTerminated();
    }
    // The session's end asked while the dialog is modal; what the dialog's ShowModal gave.
    TModalResult EndSessionInDialog(bool& ended) {
        testsupport::ModalScript modals;
        modals.Then([&](testsupport::FormDriver&) { ended = app->EndSession(true); });
        return dialog.ShowModal();
    }
};

}  // namespace

TEST(SessionEnd, WindowsCloseTopmostFirstAndTheMainFormsCloseEndsTheProgram) {
    Windows w;
    bool ended = false;
    EXPECT_EQ(w.EndSessionInDialog(ended), mrCancel);
    EXPECT_TRUE(ended);
    // Each window is asked once: the modal dialog's loop ends without asking it again.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Dialog?", "Dialog closed", "Later?", "Later closed", "Beside?",
                                               "Beside closed", "Main?", "Main closed"}));
    EXPECT_TRUE(w.app->Terminated());
    for (TCustomForm* f : std::vector<TCustomForm*>{&w.main, &w.beside, &w.later, &w.dialog})
        EXPECT_FALSE(f->Visible()) << f->Name();
}

TEST(SessionEnd, TheFirstWindowThatStaysOpenStopsTheEndAndTheOthersStayAsTheyAre) {
    struct Case {
        const char* refuses;
        std::vector<std::string> log;
        std::vector<std::string> stillShown;
    } cases[] = {
        {"Dialog", {"Dialog?"}, {"Main", "Beside", "Later", "Dialog"}},
        {"Beside", {"Dialog?", "Dialog closed", "Later?", "Later closed", "Beside?"}, {"Main", "Beside"}},
        {"Main",
         {"Dialog?", "Dialog closed", "Later?", "Later closed", "Beside?", "Beside closed", "Main?"},
         {"Main"}},
    };
    for (const Case& c : cases) {
        Windows w;
        NotingForm* forms[] = {&w.main, &w.beside, &w.later, &w.dialog};
        for (NotingForm* f : forms) f->Agrees = f->Name() != c.refuses;
        bool ended = true;
        std::vector<std::string> log, shown;
        testsupport::ModalScript modals;
        modals.Then([&](testsupport::FormDriver&) {
            ended = w.app->EndSession(true);
            log = w.log;
            for (NotingForm* f : forms)
                if (f->Visible()) shown.push_back(f->Name());
            // A dialog that stayed is closed afterwards with its own button.
            w.dialog.Agrees = true;
            if (w.dialog.Visible()) w.dialog.SetModalResult(mrOk);
        });
        w.dialog.ShowModal();
        EXPECT_FALSE(ended) << c.refuses;
        EXPECT_EQ(log, c.log) << c.refuses;
        EXPECT_EQ(shown, c.stillShown) << c.refuses;
        EXPECT_FALSE(w.app->Terminated()) << c.refuses;
        for (NotingForm* f : forms) f->Hide();
    }
}

TEST(SessionEnd, AWindowShownByAnothersCloseIsAskedNext) {
    Windows w;
    NotingForm opener("Opener", w.log);
    // The later window was opened from a window that hid meanwhile; its close shows it again.
    w.later.ShowsOnClose = &opener;
    bool ended = false;
    EXPECT_EQ(w.EndSessionInDialog(ended), mrCancel);
    EXPECT_TRUE(ended);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Dialog?", "Dialog closed", "Later?", "Later closed", "Opener?",
                                               "Opener closed", "Beside?", "Beside closed", "Main?", "Main closed"}));
    EXPECT_FALSE(opener.Visible());
}

TEST(SessionEnd, AQuestionWaitingForItsAnswerRefusesTheEndAndClosesNothing) {
    // A box of the dialog service is up when the session's end comes.
    struct EndingInABox : testsupport::ScriptedDialogs {
        int MessageBox(const std::string&, const std::string&, uint32_t) override {
            ended = EnsureApplication()->EndSession(true);
            return IDOK;
        }
        bool ended = true;
    } dialogs;
    Windows w;
    fw::MessageBox("Printing...", "Tallibar", MB_OK);
    EXPECT_FALSE(dialogs.ended);
    EXPECT_TRUE(w.log.empty());
    EXPECT_TRUE(w.main.Visible());
    EXPECT_FALSE(w.app->Terminated());
}

TEST(SessionEnd, WithoutQuestionsTheUnattendedSaveRunsWithEveryBoxAnsweredUnseen) {
    testsupport::ScriptedDialogs dialogs;
    Windows w;
    int saves = 0, answer = 0;
    w.app->OnUnattendedSave = [&](TObject*) {
        ++saves;
        answer = fw::MessageBox("Save changes?", "Tallibar", MB_YESNOCANCEL);
    };
    EXPECT_TRUE(w.app->EndSession(false));
    w.app->OnUnattendedSave = nullptr;
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(dialogs.Count(), 0u) << "no box reached the teacher's dialogs";
    EXPECT_TRUE(w.log.empty()) << "no window was asked or closed";
    EXPECT_FALSE(w.app->Terminated());
    // The teacher's dialogs are back for what follows.
    dialogs.AnswerOk();
    fw::ShowMessage("Back");
    EXPECT_EQ(dialogs.Count(), 1u);
}

TEST(EndSignals, AnEndSignalOrTheOrderToEndSavesUnattendedThenEndsWithoutClosingAWindow) {
    struct Case {
        const char* how;
        int signal;  // the signal sent; 0 for the session manager's order (Qt's quit event)
        int ends;    // what EndProcess is given
    } cases[] = {{"TERM", SIGTERM, SIGTERM}, {"HUP", SIGHUP, SIGHUP}, {"INT", SIGINT, SIGINT}, {"order to end", 0, 0}};
    for (const Case& c : cases) {
        testsupport::ScriptedDialogs dialogs;
        Windows w;
        std::vector<std::string> steps;
        w.app->OnUnattendedSave = [&](TObject*) {
            steps.push_back(fw::MessageBox("Save?", "Tallibar", MB_YESNO) == IDNO ? "saved unseen" : "asked");
        };
        w.app->EndProcess = [&](int signal) { steps.push_back("ended by " + std::to_string(signal)); };
        w.app->CatchEndSignals();
        if (c.signal != 0) {
            ASSERT_EQ(::kill(::getpid(), c.signal), 0);
            for (int i = 0; i < 200 && steps.size() < 2; ++i) WaitAndProcessMessages(10);
        } else {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        }
        w.app->ReleaseEndSignals();
        w.app->OnUnattendedSave = nullptr;
        w.app->EndProcess = nullptr;
        EXPECT_EQ(steps, (std::vector<std::string>{"saved unseen", "ended by " + std::to_string(c.ends)})) << c.how;
        EXPECT_TRUE(w.log.empty()) << c.how << ": no window was asked or closed";
        EXPECT_TRUE(w.main.Visible()) << c.how;
        EXPECT_EQ(dialogs.Count(), 0u) << c.how;
    }
}

TEST(EndSignals, ASignalTheProgramWasStartedToIgnoreStaysIgnored) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &old), 0);
    TApplication* app = EnsureApplication();
    int saves = 0;
    app->OnUnattendedSave = [&](TObject*) { ++saves; };
    app->EndProcess = [](int) {};
    app->CatchEndSignals();
    ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
    for (int i = 0; i < 5; ++i) WaitAndProcessMessages(10);
    app->ReleaseEndSignals();
    app->OnUnattendedSave = nullptr;
    app->EndProcess = nullptr;
    struct sigaction now {};
    ::sigaction(SIGHUP, &old, &now);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "the caught handling gave the old one back";
}

}  // namespace session_end_test
