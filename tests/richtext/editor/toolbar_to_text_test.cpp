// From a click on the toolbar to the text: a stand-in for the rich-text component hands the
// toolbar's IconSelection and ListSelection to the commands over a real editing engine, and the
// attribute controller's refresh brings the icons back in line with the text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/widgets/forms.h"
#include "input_fixture.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "richtext/editor/toolbar/table_picker.h"
#include "richtext/editor/toolbar/toolbar_commands.h"
#include "support/ui/form_driver.h"

namespace toolbar_to_text_test {

using namespace richtext;

namespace {

class StandInEditor : public TRtCustomRtfEditClass {
public:
    explicit StandInEditor(fw::TComponent* owner) : TRtCustomRtfEditClass(owner) {}
    void InputCharAt(bool, int32_t, TRtCustomRtfEditClass*, char) override {}
    void SaveToStreamThenClear(bool, fw::TStream&) override {}
    void IconSelection(fw::TComponent* sender, int& kind, const std::string& name, int group, int number,
                       int id) override {
        Commands->IconSelection(sender, kind, name, group, number, id);
        UpdateToolControls();
    }
    void ListSelection(fw::TComponent* sender, int& kind, const std::string& text, int number) override {
        Commands->ListSelection(sender, kind, text, number);
        UpdateToolControls();
    }
    void SaveToStream(fw::TStream&) override {}
    void UpdateClientSize() override {}
    void UpdateToolControls() override {
        Controller->UpdateCharAttr();
        Controller->UpdateParAttr();
    }
    TRtToolCommands* Commands = nullptr;
    TRtSetModeControl* Controller = nullptr;
};

struct ToolbarOverText {
    ToolbarOverText() {
        ed.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Marks of the term\\par}");
        form.SetBounds(0, 0, 640, 200);
        bar = new TRtToolBar(&form);
        bar->SetBounds(0, 0, 620, 31);
        bar->SetParent(&form);
        bar->Setsel_ListBoxes({TwpTbListbox::SelFontSize});
        bar->Setsel_EditIcons({});
        bar->Setsel_ActionIcons({TwpTbIcon2::SelZoomIn, TwpTbIcon2::SelZoomOut});
        bar->Setsel_OutlineIcons({TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers});
        bar->SelFontSize()->SetName("SizeList");
        editor = new StandInEditor(&form);
        editor->SetBounds(0, 40, 300, 100);
        editor->SetParent(&form);
        tools.ToolBar = bar;
        ctl.Engine = &ed.e;
        ctl.Tools = &tools;
        ctl.ToolBar = bar;
        ctl.Editor = editor;
        cmd.Engine = &ed.e;
        cmd.Tools = &tools;
        cmd.Controller = &ctl;
        cmd.CanEdit = [this] { return !readOnly; };
        editor->Commands = &cmd;
        editor->Controller = &ctl;
        driver = std::make_unique<testsupport::FormDriver>(form);
        driver->Show();
        bar->DoRTFEditChanged(editor);
        editor->UpdateToolControls();
    }
    void Click(int group, int number) {
        TRtSpeedButton* b = bar->FindIconButton(0, group, number);
        ASSERT_NE(b, nullptr);
        ASSERT_LE(b->Left() + b->Width(), bar->Width());
        driver->Click(*b);
    }
    rtinputtest::Editor ed;
    fw::TForm form;
    TRtToolBar* bar = nullptr;
    StandInEditor* editor = nullptr;
    TRtToolState tools;
    TRtSetModeControl ctl;
    TRtToolCommands cmd;
    bool readOnly = false;
    std::unique_ptr<testsupport::FormDriver> driver;
};

TEST(RtToolbarToText, BoldButtonOnASelectionWritesBold) {
    ToolbarOverText s;
    s.ed.e.SelectOffsets(0, 5);  // "Marks"
    s.Click(rtgStyle, 2);
    std::string body = s.ed.Body();
    EXPECT_NE(body.find("\\b Marks\\plain"), std::string::npos) << body;
    // The cursor stands in the bold word: the button shows pressed.
    EXPECT_TRUE(s.bar->FindIconButton(0, rtgStyle, 2)->Down());
    // The alignment buttons show the paragraph's alignment after Center.
    s.Click(rtgAlign, 4);
    EXPECT_EQ(s.ed.e.CurPar->Alignment, 1);
    EXPECT_TRUE(s.bar->FindIconButton(0, rtgAlign, 4)->Down());
    EXPECT_FALSE(s.bar->FindIconButton(0, rtgAlign, 1)->Down());
}

TEST(RtToolbarToText, SkippedNumbersButtonDoesNotStayDown) {
    ToolbarOverText s;
    s.readOnly = true;
    s.Click(rtgNumbering, 2);
    EXPECT_FALSE(s.bar->FindIconButton(0, rtgNumbering, 2)->Down());
    EXPECT_EQ(s.ed.e.CurPar->NumberStyle, 0);
    s.readOnly = false;
    s.Click(rtgNumbering, 2);
    EXPECT_TRUE(s.bar->FindIconButton(0, rtgNumbering, 2)->Down());
    EXPECT_NE(s.ed.e.CurPar->NumberStyle, 0);
}

TEST(RtToolbarToText, ZoomButtonsAndSizeList) {
    ToolbarOverText s;
    s.ed.e.SetZooming(990);
    s.Click(rtgView, 5);
    EXPECT_EQ(s.ed.e.Zooming(), 1000);
    EXPECT_FALSE(s.bar->FindIconButton(0, rtgView, 5)->Down());
    s.Click(rtgView, 6);
    EXPECT_EQ(s.ed.e.Zooming(), 980);
    s.ed.e.SelectOffsets(0, 5);
    s.driver->ChooseItem("SizeList", 6);  // 14 points
    std::string body = s.ed.Body();
    EXPECT_NE(body.find("\\fs28\\cf0 Marks"), std::string::npos) << body;
}

}  // namespace
}  // namespace toolbar_to_text_test
