// The class-selection dialog in both modes, filled from the GBOOKS index.
#include "shell/select_classes.h"

#include <gtest/gtest.h>

#include "data/common_helpers.h"
#include "shell_fixture.h"
#include "support/ui/form_driver.h"
#include "support/ui/help_handler_scope.h"

namespace select_classes_test {

using shelltest::ShellScope;

namespace {

struct ClassesScope : ShellScope {
    explicit ClassesScope(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            data::AddIndexEntry(data::GbooksIndex, home.File("GBOOKS/C" + std::to_string(i) + ".CSF"), names[i], "");
    }
};

std::vector<std::string> Items(const fw::TStrings& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Strings(i));
    return out;
}

}  // namespace

TEST(SelectClasses, SingleChoiceListsAllClassesFirstAndSelected) {
    ClassesScope s({"Algebra 1", "Biology", "Chemistry"});
    shell::TSelectClasses dialog(nullptr);
    EXPECT_FALSE(dialog.RList->Visible());
    EXPECT_FALSE(dialog.ScrollBox1->Visible());
    const int heightBefore = dialog.RList->Height();
    dialog.UseSingleChoice();
    EXPECT_TRUE(dialog.SingleChoice());
    EXPECT_TRUE(dialog.RList->Visible());
    EXPECT_TRUE(dialog.ScrollBox1->Visible());
    EXPECT_EQ(Items(dialog.RList->Items()),
              (std::vector<std::string>{"All Classes", "Algebra 1", "Biology", "Chemistry"}));
    EXPECT_EQ(dialog.RList->ItemIndex(), 0);
    EXPECT_TRUE(dialog.HasSelection());
    // Four items want 60 pixels; the list had more, so it grows by 5.
    EXPECT_EQ(dialog.RList->Height(), std::max(60, heightBefore + 5));

    // Back to several classes: the radio list goes out of sight and nothing is ticked yet.
    dialog.FillClassList();
    dialog.UseMultipleChoice();
    EXPECT_FALSE(dialog.RList->Visible());
    EXPECT_FALSE(dialog.HasSelection());
}

TEST(SelectClasses, RadioListTakesFifteenPixelsAnItem) {
    std::vector<std::string> names;
    for (int i = 0; i < 11; ++i) names.push_back("Class " + std::to_string(i + 1));
    ClassesScope s(names);
    shell::TSelectClasses dialog(nullptr);
    dialog.UseSingleChoice();
    EXPECT_EQ(dialog.RList->Items().Count(), 12);
    EXPECT_EQ(dialog.RList->Height(), 12 * 15);
}

TEST(SelectClasses, SeveralClassesAreTickedAndReadByPosition) {
    ClassesScope s({"Algebra 1", "Biology", "Chemistry"});
    shell::TSelectClasses dialog(nullptr);
    dialog.ListLB->Items().Add("left over");
    dialog.FillClassList();
    dialog.UseMultipleChoice();
    EXPECT_EQ(Items(dialog.ListLB->Items()), (std::vector<std::string>{"Algebra 1", "Biology", "Chemistry"}));
    EXPECT_FALSE(dialog.HasSelection());

    testsupport::ModalScript modal;
    modal.Then([&](testsupport::FormDriver& d) {
        dialog.ListLB->SetChecked(2, true);
        d.Click("OkButton");
    });
    EXPECT_EQ(dialog.ShowModal(), fw::mrOk);
    EXPECT_TRUE(dialog.HasSelection());
    EXPECT_FALSE(dialog.ListLB->Checked(0));
    EXPECT_TRUE(dialog.ListLB->Checked(2));

    modal.Then([](testsupport::FormDriver& d) { d.Click("CancelButton"); });
    EXPECT_EQ(dialog.ShowModal(), fw::mrCancel);
}

TEST(SelectClasses, F1OpensTheOnlineHelpPageWithShiftToo) {
    ShellScope s;
    shelltest::LoggingOpener opener;
    testsupport::HelpHandlerScope help(data::AnswerHelpRequest);
    shell::TSelectClasses dialog(nullptr);
    testsupport::FormDriver d(dialog);
    d.Show();
    d.Focus("OkButton");
    for (const fw::TShiftState shift : {fw::TShiftState{}, fw::TShiftState{fw::ssShift}}) {
        opener.Opened.clear();
        d.PressKey(fw::VK_F1, shift);
        ASSERT_EQ(opener.Opened.size(), 1u) << (shift.Empty() ? "F1" : "Shift+F1");
        EXPECT_TRUE(opener.Opened[0].ends_with("runhelp.cgi?HLPN=0")) << opener.Opened[0];
    }
    dialog.Hide();
}

TEST(SelectClasses, ThePictureShowsTheTickedClassAndThenTheRadioList) {
    ClassesScope s({"Algebra 1", "Biology", "Chemistry"});
    shell::TSelectClasses dialog(nullptr);
    testsupport::FormDriver d(dialog);
    dialog.FillClassList();
    dialog.UseMultipleChoice();
    d.Show();
    const auto unticked = testsupport::Snapshot(dialog);
    dialog.ListLB->SetChecked(1, true);
    d.ProcessMessages();
    EXPECT_TRUE(testsupport::SaveSnapshot(dialog, testsupport::SnapshotFolder() + "shell_select_classes_several.png"));
    const auto ticked = testsupport::Snapshot(dialog);
    // The tick shows on the second line of the list and nowhere else.
    const fw::TRect list = testsupport::RectOnSnapshot(dialog, *dialog.ListLB);
    const int line = dialog.ListLB->ItemHeight();
    ASSERT_GT(line, 0);
    ASSERT_EQ(ticked->Width(), unticked->Width());
    ASSERT_EQ(ticked->Height(), unticked->Height());
    int changed = 0;
    for (int y = 0; y < ticked->Height(); ++y)
        for (int x = 0; x < ticked->Width(); ++x)
            if (ticked->PixelColor(x, y) != unticked->PixelColor(x, y)) {
                ++changed;
                EXPECT_TRUE(x >= list.Left && x < list.Right && y >= list.Top + line && y < list.Top + 2 * line + 4)
                    << "changed at " << x << "," << y;
            }
    EXPECT_GT(changed, 0) << "the tick shows";

    // One class: the radio list covers the check list, with a line for "All Classes" and one
    // per class.
    dialog.UseSingleChoice();
    d.ProcessMessages();
    EXPECT_TRUE(testsupport::SaveSnapshot(dialog, testsupport::SnapshotFolder() + "shell_select_classes_one.png"));
    const auto single = testsupport::Snapshot(dialog);
    const fw::TRect radios = testsupport::RectOnSnapshot(dialog, *dialog.RList);
    int lines = 0;
    bool inLine = false;
    // Rows of ink inside the group's frame.
    for (int y = radios.Top + 8; y < radios.Bottom - 8; ++y) {
        const bool ink = testsupport::InkPixels(*single, fw::Rect(radios.Left + 6, y, radios.Right - 6, y + 1), 0) > 0;
        lines += ink && !inLine;
        inLine = ink;
    }
    EXPECT_EQ(lines, 4);
    dialog.Hide();
}

// A class named with "&" is offered under its name as typed, in both modes, and its radio
// button takes no accelerator from it.
TEST(SelectClasses, AClassNameWithAnAmpersandShowsAsTyped) {
    ClassesScope s({"Art & Music", "R&D", "Biology"});
    shell::TSelectClasses dialog(nullptr);
    dialog.FillClassList();
    EXPECT_EQ(Items(dialog.ListLB->Items()), (std::vector<std::string>{"Art & Music", "R&D", "Biology"}));
    dialog.UseSingleChoice();
    ASSERT_EQ(dialog.RList->Items().Count(), 4);
    struct Row {
        int item;
        char letter;
    } rows[] = {{1, ' '}, {1, 'M'}, {2, 'D'}};
    for (const Row& r : rows) {
        fw::TRadioButton* button = dialog.RList->Buttons(r.item);
        EXPECT_FALSE(button->IsAccel(r.letter)) << button->Caption();
    }
    EXPECT_EQ(dialog.RList->Buttons(1)->Caption(), "Art && Music");
    EXPECT_EQ(dialog.RList->Buttons(2)->Caption(), "R&&D");
}
}  // namespace select_classes_test
