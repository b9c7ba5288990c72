// The on-line account end to end: a teacher without an account passes the account form at
// start-up, later opens it from the main window's look-out bar ("Register and Setup"), types
// a name with stray blanks, agrees to have them taken out, and registers with the
// product-server stand-in; the main window then shows the Logon Info page.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/online_options.h"

namespace account_road_test {

using approad::AppRoad;
using approad::PointOnItem;
using shell::TheMainForm;

TEST_F(AppRoad, AccountFormFromTheMainWindowRegistersTheTeacher) {
    Server.SetModeReply("REGUSER", testsupport::ReplyStatus("SUCCESS"));
    Setting("EM", "john.doe@school.example");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        const size_t before = Server.RequestCount();
        testsupport::FormDriver main = Drive(*TheMainForm);
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        ASSERT_EQ(bar.ActiveFolder(), 0);
        EXPECT_EQ(bar.GetFolder(0)->GetItem(3)->Caption(), "Register and Setup");
        int x = 0, y = 0;
        ASSERT_TRUE(PointOnItem(bar, 3, x, y));

        Modals.Then([&](testsupport::FormDriver& form) {
            EXPECT_EQ(form.Form().ClassName(), "TOnlineOptions");
            EXPECT_EQ(form.Form().Caption(), "Registration");
            // The form opens on the log-on name.
            ASSERT_NE(form.Form().ActiveControl(), nullptr);
            EXPECT_EQ(form.Form().ActiveControl()->Name(), "WWWName");
            EXPECT_EQ(form.Find<fw::TRadioGroup>("ServerGroup").Caption(),
                      " Select the server to use for on-line access:  (Ketvo is faster) ");
            form.Focus("WWWName");
            form.TypeKeys(" john  doe ");
            form.Focus("WWWPassword");
            form.TypeKeys("p=w");
            form.Focus("WWWPassword2");
            form.TypeKeys("p=w");
            Screenshot(form.Form(), "account-form-filled");
            form.Click("OkButton");
        });
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDYES).Answer(fw::IDYES).Answer(fw::IDYES);
        main.ClickAt(bar, x, y);
        main.ProcessMessages();

        EXPECT_EQ(Modals.FormsShown().back(), "TOnlineOptions");
        ASSERT_EQ(Server.RequestCount(), before + 1);
        const testsupport::RecordedRequest r = Server.LastRequest();
        EXPECT_EQ(r.Mode, "REGUSER");
        EXPECT_NE(r.Body.find("&WWWNAME=JOHN%20DOE&"), std::string::npos) << r.Body;
        EXPECT_NE(r.Body.find("&EMAILADDR=john%2Edoe%40school%2Eexample&"), std::string::npos) << r.Body;
        EXPECT_TRUE(data::GlobalSetup.WR);
        EXPECT_EQ(data::GlobalSetup.WN, "JOHN DOE");
        // Registered now, the teacher sees how to log on.
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageLogonInfo);
        EXPECT_TRUE(TheMainForm->UiNotebook1->GetPage(shell::kPageLogonInfo)->PageVisible());
        Screenshot(*TheMainForm, "main-after-registration");
        // A registered teacher without any backup is asked at the exit; No lets the window go.
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
}
}  // namespace account_road_test
