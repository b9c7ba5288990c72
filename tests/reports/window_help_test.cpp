// F1 in the reports windows: each opens the on-line help page of its own help context, the
// chooser and the messaging form theirs, the others page 0, with Shift held as without.
#include <gtest/gtest.h>

#include <memory>

#include "data/common_helpers.h"
#include "data/recording_dialogs.h"
#include "data/server_requests.h"
#include "framework/core/pascal.h"
#include "reports/object_editors.h"
#include "reports/send_email_form.h"
#include "support/ui/form_driver.h"
#include "support/ui/help_handler_scope.h"

namespace window_help_test {

namespace {

using fw::TShiftState;

std::string HelpPage(int context) {
    return data::ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=" + fw::IntToStr(context);
}

}  // namespace

TEST(WindowHelp, TheReportsWindowsOpenTheirPagesWithShiftF1AsWithF1) {
    datatest::RecordingOpener opener;
    testsupport::HelpHandlerScope help(data::AnswerHelpRequest);
    struct Window {
        std::unique_ptr<fw::TForm> form;
        int context;
    };
    Window windows[] = {
        {std::make_unique<reports::TSelectReport>(nullptr), 21},
        {std::make_unique<reports::TEditReportTextObject>(nullptr), 0},
        {std::make_unique<reports::TEditReportAttndObject>(nullptr), 0},
        {std::make_unique<reports::TSendEmailForm>(nullptr), 22},
        {std::make_unique<reports::TConfirm>(nullptr), 0},
    };
    for (Window& w : windows) {
        testsupport::FormDriver d(*w.form);
        d.Show();
        for (const TShiftState shift : {TShiftState{}, TShiftState{fw::ssShift}}) {
            opener.Opened.clear();
            d.PressKey(fw::VK_F1, shift);
            EXPECT_EQ(opener.Opened, std::vector<std::string>{HelpPage(w.context)})
                << w.form->ClassName() << (shift.Empty() ? "" : " Shift");
        }
        w.form->Hide();
    }
}

}  // namespace window_help_test
