// The F1 key every window binds: the window's on-line help page, with or without Shift, Ctrl
// or Alt held, and the key never reaches the focused control; other keys pass as before.
#include <gtest/gtest.h>

#include <memory>

#include "data/common_helpers.h"
#include "data/recording_dialogs.h"
#include "data/server_requests.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "reports/help_key.h"
#include "reports/object_editors.h"
#include "reports/send_email_form.h"
#include "support/ui/form_driver.h"

namespace help_key_test {

namespace {

using fw::TShiftState;

struct KeyCase {
    uint16_t key;
    TShiftState shift;
    bool help;
};

const KeyCase kKeys[] = {
    {fw::VK_F1, {}, true},
    {fw::VK_F1, TShiftState{fw::ssShift}, true},
    {fw::VK_F1, TShiftState{fw::ssCtrl}, true},
    {fw::VK_F1, TShiftState{fw::ssAlt}, true},
    {fw::VK_F1, TShiftState{fw::ssShift, fw::ssCtrl}, true},
    {fw::VK_F2, {}, false},
    {fw::VK_F2, TShiftState{fw::ssShift}, false},
};

std::string Describe(const KeyCase& c) {
    return std::string(c.key == fw::VK_F1 ? "F1" : "F2") + (c.shift.Contains(fw::ssShift) ? " Shift" : "") +
           (c.shift.Contains(fw::ssCtrl) ? " Ctrl" : "") + (c.shift.Contains(fw::ssAlt) ? " Alt" : "");
}

std::string HelpPage(int context) {
    return data::ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=" + fw::IntToStr(context);
}

}  // namespace

TEST(HelpKey, F1WithAnyShiftOpensTheFormsPageAndStopsThere) {
    datatest::RecordingOpener opener;
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 120);
    auto* edit = new fw::TEdit(&form);
    edit->SetName("Edit1");
    edit->SetParent(&form);
    edit->SetBounds(8, 8, 200, 24);
    std::vector<uint16_t> reached;  // the function keys that reach the edit (not Shift, Ctrl, Alt)
    edit->OnKeyDown = [&](fw::TObject*, uint16_t& key, TShiftState) {
        if (key == fw::VK_F1 || key == fw::VK_F2) reached.push_back(key);
    };
    reports::BindHelpKey(form, 9);
    testsupport::FormDriver d(form);
    d.Show();
    d.Focus("Edit1");
    for (const KeyCase& c : kKeys) {
        opener.Opened.clear();
        reached.clear();
        d.PressKey(c.key, c.shift);
        if (c.help) {
            EXPECT_EQ(opener.Opened, std::vector<std::string>{HelpPage(9)}) << Describe(c);
            EXPECT_TRUE(reached.empty()) << Describe(c) << " reached the edit";
        } else {
            EXPECT_TRUE(opener.Opened.empty()) << Describe(c);
            EXPECT_EQ(reached, std::vector<uint16_t>{c.key}) << Describe(c) << " passes on to the edit";
        }
    }
    form.Hide();
}

TEST(HelpKey, AFormThatAsksForItsContextReadsItWhenTheKeyComes) {
    datatest::RecordingOpener opener;
    fw::TForm form(nullptr);
    int context = 3;
    reports::BindHelpKey(form, [&] { data::ShowOnlineHelp(context); });
    testsupport::FormDriver d(form);
    d.Show();
    context = 5;
    d.PressKey(fw::VK_F1, TShiftState{fw::ssShift});
    EXPECT_EQ(opener.Opened, std::vector<std::string>{HelpPage(5)});
    form.Hide();
}

// The reports windows, each with its own page, all through the one binding.
TEST(HelpKey, TheReportsWindowsOpenTheirPagesWithShiftF1AsWithF1) {
    datatest::RecordingOpener opener;
    struct Window {
        std::unique_ptr<fw::TForm> form;
        int context;
    };
    Window windows[] = {
        {std::make_unique<reports::TSelectReport>(nullptr), 21},
        {std::make_unique<reports::TEditReportTextObject>(nullptr), reports::kReportsHelpContext},
        {std::make_unique<reports::TSendEmailForm>(nullptr), 22},
        {std::make_unique<reports::TConfirm>(nullptr), reports::kReportsHelpContext},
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

}  // namespace help_key_test
