// The account form the first start shows stays above the main window on the X display: the
// window system is told the form is the main window's dialog (its transient parent, which a
// window manager keeps it above), and a click on the main window behind it, disabled while the
// form is up, neither takes the click nor hides the form. The roads' display has no window
// manager to raise a clicked window, so the screen's picture is kept for a person to look at.
#include <QWindow>
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/window_stacking.h"
#include "controls/lookout_bar.h"
#include "shell/main_window.h"

namespace dialog_stacking_road_test {

using approad::AppRoad;
using shell::TheMainForm;

TEST_F(AppRoad, TheFirstStartsRegistrationStaysAboveTheMainWindow) {
    if (!approad::OnXDisplay()) GTEST_SKIP() << "needs the X display (Xvfb)";
    Run([&] {
        bool asked = false;
        Modals.Then([&](testsupport::FormDriver& form) {
            asked = true;
            EXPECT_EQ(form.Form().Caption(), "Registration");
            approad::ExpectDialogOf(form.Form(), *TheMainForm);
            // The teacher clicks the look-out bar of the main window behind the form.
            const int folder = TheMainForm->UiLookOutBar1->ActiveFolder();
            testsupport::FormDriver(*TheMainForm).Click(*TheMainForm->UiLookOutBar1);
            form.ProcessMessages();
            EXPECT_TRUE(form.Form().Visible());
            EXPECT_TRUE(form.Form().Modal());
            EXPECT_EQ(TheMainForm->UiLookOutBar1->ActiveFolder(), folder);
            // The whole screen: the form over the main window.
            approad::ScreenSnapshot("DialogStacking-registration-over-main");
            form.Click("CancelButton");
        });
        FinishStartup();
        EXPECT_TRUE(asked);
        CloseMainWindow();
    });
}

}  // namespace dialog_stacking_road_test
