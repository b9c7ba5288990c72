// The formatting toolbar driven as a teacher uses it: built on a form offscreen, clicked through
// the window system's mouse events, attached to a small recording editor that stands in for the
// rich-text editor (the toolbar reaches an editor only through the editor base).
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace toolbar_test {

using namespace richtext;

namespace {

struct IconCall {
    int Kind;
    std::string Name;
    int Group, Number;
};
struct ListCall {
    int Kind;
    std::string Text;
    int Number;
};

// Records what the toolbar asks of it; Answer, when set, overrides the state it gives back.
class RecordingEditor : public TRtCustomRtfEditClass {
public:
    explicit RecordingEditor(fw::TComponent* owner) : TRtCustomRtfEditClass(owner) {}
    void InputCharAt(bool, int32_t, TRtCustomRtfEditClass*, char) override {}
    void SaveToStreamThenClear(bool, fw::TStream&) override {}
    void IconSelection(fw::TComponent*, int& kind, const std::string& name, int group, int number, int) override {
        Icons.push_back({kind, name, group, number});
        if (!KeepKind) kind = 0;
    }
    void ListSelection(fw::TComponent*, int& kind, const std::string& text, int number) override {
        Lists.push_back({kind, text, number});
        kind = 0;
    }
    void SaveToStream(fw::TStream&) override {}
    void UpdateClientSize() override {}
    void UpdateToolControls() override { ++Refreshes; }
    std::vector<IconCall> Icons;
    std::vector<ListCall> Lists;
    int Refreshes = 0;
    bool KeepKind = false;
};

struct ToolbarForm {
    ToolbarForm(int width = 600) {
        InitializeRichTextDocument();
        form = std::make_unique<fw::TForm>();
        form->SetBounds(0, 0, width + 40, 200);
        bar = new TRtToolBar(form.get());
        bar->SetBounds(0, 0, width, 31);
        bar->SetParent(form.get());
        editor = new RecordingEditor(form.get());
        editor->SetBounds(0, 60, 200, 100);
        editor->SetParent(form.get());
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
    }
    // The icon buttons in placing order, with their icon names.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < bar->IconCount(); ++i) out.push_back(bar->Icon(i).Name);
        return out;
    }
    TRtSpeedButton& Button(int group, int number) const {
        TRtSpeedButton* b = bar->FindIconButton(0, group, number);
        if (!b) throw std::runtime_error("no button");
        return *b;
    }
    // A click the window system delivers: the button must lie inside the toolbar.
    void Click(int group, int number) {
        TRtSpeedButton& b = Button(group, number);
        ASSERT_LE(b.Top() + b.Height(), bar->Height()) << "button outside the toolbar";
        ASSERT_LE(b.Left() + b.Width(), bar->Width()) << "button outside the toolbar";
        driver->Click(b);
    }
    std::unique_ptr<fw::TForm> form;
    TRtToolBar* bar = nullptr;
    RecordingEditor* editor = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
};

using I = TwpTbIcon;

TEST(RtToolBar, ButtonsFollowTheIconTableWithGroupGaps) {
    ToolbarForm f;
    f.bar->Setsel_ListBoxes({});
    f.bar->Setsel_EditIcons({});
    f.bar->Setsel_ActionIcons({});
    f.bar->Setsel_StatusIcons({I::SelBold, I::SelLeft, I::SelCenter});
    ASSERT_EQ(f.Names(), (std::vector<std::string>{"RTI_BOLD", "RTI_LEFT", "RTI_CENTER"}));
    TRtSpeedButton& bold = f.Button(rtgStyle, 2);
    TRtSpeedButton& left = f.Button(rtgAlign, 1);
    TRtSpeedButton& center = f.Button(rtgAlign, 4);
    // Bevel 1 raised: the row starts at 4, the first button 2 further; the icon is 11 + 9.
    EXPECT_EQ(bold.Left(), 6);
    EXPECT_EQ(bold.Top(), 3);
    EXPECT_EQ(bold.Width(), 20);
    EXPECT_EQ(left.Left() - bold.Left() - bold.Width(), 4);   // between groups
    EXPECT_EQ(center.Left() - left.Left() - left.Width(), 2);  // inside a group
    EXPECT_TRUE(left.Down());
    EXPECT_FALSE(center.Down());
    EXPECT_FALSE(bold.Down());
}

TEST(RtToolBar, FontNamesStartPastTheTrueTypeGlyph) {
    ToolbarForm f;
    TRtTBCombo* list = f.bar->SelFontName();
    ASSERT_NE(list, nullptr);
    // Two names that begin with different letters.
    int other = -1;
    for (int i = 1; i < list->Count() && other < 0; ++i)
        if (list->Items().Strings(i)[0] != list->Items().Strings(0)[0]) other = i;
    ASSERT_GT(other, 0);
    // Whatever the name, the first 16 pixels of an item hold the glyph alone: the closed
    // field (its rectangle at 3 in the classic look), the open list (at 0) and a field whose
    // rectangle begins further right, as the window system's combo box gives it.
    for (int left : {0, 3, 5}) {
        auto leading = [&](int index) {
            QImage image(left + 170, 16, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                list->OwnerDraw().DrawItem(list, *list->Font(), fw::clWhite, index, list->Items().Strings(index),
                                           fw::TRect{left, 0, left + 160, 16}, {}, list->OnDrawItem, painter);
            }
            std::vector<QRgb> px;
            for (int y = 0; y < 16; ++y)
                for (int x = left; x < left + 16; ++x) px.push_back(image.pixel(x, y));
            return px;
        };
        const std::vector<QRgb> first = leading(0);
        EXPECT_EQ(first, leading(other)) << left;
        EXPECT_GT(std::count(first.begin(), first.end(), qRgb(0, 0, 0)), 10) << "the glyph at " << left;
    }
}

TEST(RtToolBar, WordProcessorToolbarPlacesIconsInTableOrder) {
    ToolbarForm f(900);
    f.bar->Setsel_StatusIcons({I::SelBold, I::SelItalic, I::SelUnder, I::SelSuper, I::SelSub, I::SelLeft, I::SelRight,
                               I::SelBlock, I::SelCenter});
    f.bar->Setsel_ActionIcons({TwpTbIcon2::SelZoomIn, TwpTbIcon2::SelZoomOut});
    f.bar->Setsel_TableIcons({TwpTbIcon5::SelCreateTable, TwpTbIcon5::SelSelRow, TwpTbIcon5::SelInsRow,
                              TwpTbIcon5::SelDelRow, TwpTbIcon5::SelSelCol});
    f.bar->Setsel_OutlineIcons({TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers});
    std::vector<std::string> expected = {"RTI_BOLD",        "RTI_ITALIC", "RTI_UNDER",  "RTI_SUPER",  "RTI_SUB",
                                         "RTI_LEFT",        "RTI_CENTER", "RTI_JUSTIFIED", "RTI_RIGHT", "RTI_ZOOMOUT",
                                         "RTI_ZOOMIN",      "RTI_CUT",    "RTI_COPY",   "RTI_PASTE",  "RTI_FIND",
                                         "RTI_REPLACE",     "RTI_CREATETABLE", "RTI_SELROW", "RTI_INSROW",
                                         "RTI_DELROW",      "RTI_SELCOL", "RTI_BULLETS", "RTI_NUMBERS"};
    EXPECT_EQ(f.Names(), expected);
    // Left to right, with a group gap exactly where the group changes.
    for (int i = 1; i < f.bar->IconCount(); ++i) {
        TRtSpeedButton* a = f.bar->Icon(i - 1).Button;
        TRtSpeedButton* b = f.bar->Icon(i).Button;
        if (a->Top() != b->Top()) continue;
        int gap = b->Left() - a->Left() - a->Width();
        EXPECT_EQ(gap, f.bar->Icon(i - 1).Group == f.bar->Icon(i).Group ? 2 : 4) << expected[static_cast<size_t>(i)];
    }
}

TEST(RtToolBar, BorderSetElementsAddOnlyTheirOwnIcon) {
    struct Case {
        TwpTbIcon5 element;
        const char* name;
    };
    for (Case c : {Case{TwpTbIcon5::SelBAllOn, "RTI_BON"}, Case{TwpTbIcon5::SelBAllOff, "RTI_BOFF"},
                   Case{TwpTbIcon5::SelBInner, "RTI_BINNER"}, Case{TwpTbIcon5::SelBTop, "RTI_BTOP"}}) {
        ToolbarForm f;
        f.bar->Setsel_StatusIcons({});
        f.bar->Setsel_EditIcons({});
        f.bar->Setsel_ActionIcons({});
        f.bar->Setsel_TableIcons({c.element});
        EXPECT_EQ(f.Names(), (std::vector<std::string>{c.name}));
    }
}

TEST(RtToolBar, EveryIconHasItsOwnPicture) {
    std::vector<std::string> seen;
    for (const TTbBtnSty& e : RtIconTable()) {
        auto g = RtIconGlyph(e.Name);
        ASSERT_EQ(g->Width(), 16) << e.Name;
        ASSERT_EQ(g->Height(), 16) << e.Name;
        // Something is drawn besides the see-through background.
        fw::TColor back = g->Canvas().Pixels(0, 15);
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ink += g->Canvas().Pixels(x, y) != back;
        EXPECT_GT(ink, 6) << e.Name;
    }
    EXPECT_TRUE(RtIconGlyph("RTI_NOSUCHICON")->Empty());
    EXPECT_EQ(RtIconGlyph("rti_bold")->Width(), 16);  // names ignore letter case
}

TEST(RtToolBar, ClicksReachTheEditorWithGroupAndNumber) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    f.Click(rtgStyle, 2);  // Bold goes down
    f.Click(rtgStyle, 2);  // and up again
    f.Click(rtgAlign, 4);  // Center
    ASSERT_EQ(f.editor->Icons.size(), 3u);
    EXPECT_EQ(f.editor->Icons[0].Kind, rtselIconDown);
    EXPECT_EQ(f.editor->Icons[0].Name, "RTI_BOLD");
    EXPECT_EQ(f.editor->Icons[0].Group, 0x100);
    EXPECT_EQ(f.editor->Icons[0].Number, 2);
    EXPECT_EQ(f.editor->Icons[1].Kind, rtselIconUp);
    EXPECT_EQ(f.editor->Icons[2].Group, 0x200);
    EXPECT_EQ(f.editor->Icons[2].Number, 4);
    EXPECT_TRUE(f.Button(rtgAlign, 4).Down());
    EXPECT_FALSE(f.Button(rtgAlign, 1).Down());
}

TEST(RtToolBar, PressedAlignmentIconStaysPressedWhenClicked) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    ASSERT_TRUE(f.Button(rtgAlign, 1).Down());
    f.Click(rtgAlign, 1);
    EXPECT_TRUE(f.Button(rtgAlign, 1).Down());
    ASSERT_EQ(f.editor->Icons.size(), 1u);
    EXPECT_EQ(f.editor->Icons[0].Kind, rtselIconDown);
}

TEST(RtToolBar, SkippedIconDoesNotStayPressed) {
    // A handler cancels the command: the button shows what it showed before, so the next
    // click is a press again, not a release that would undo a state the text never had.
    ToolbarForm f;
    f.bar->Setsel_ListBoxes({});
    f.bar->Setsel_OutlineIcons({TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers});
    f.bar->DoRTFEditChanged(f.editor);
    std::vector<int> seen;
    bool cancel = true;
    f.bar->OnIconSelection = [&](TRtToolBar*, int& state, const std::string&, int, int, int) {
        seen.push_back(state);
        if (cancel) state = 0;
    };
    f.Click(rtgNumbering, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(f.Button(rtgNumbering, 2).Down());
    EXPECT_TRUE(f.editor->Icons.empty());
    cancel = false;
    f.Click(rtgNumbering, 2);
    ASSERT_EQ(f.editor->Icons.size(), 1u);
    EXPECT_EQ(f.editor->Icons[0].Kind, rtselIconDown);
    EXPECT_EQ(seen, (std::vector<int>{rtselIconDown, rtselIconDown}));
}

TEST(RtToolBar, IconClickWithoutEditorLeavesButtonAsItWas) {
    ToolbarForm f;
    f.bar->AutoEnabling = false;
    f.bar->SetEnabled(true);
    f.bar->UpdateEnabledState();
    f.Click(rtgStyle, 2);
    EXPECT_FALSE(f.Button(rtgStyle, 2).Down());
    f.Click(rtgAlign, 4);
    EXPECT_TRUE(f.Button(rtgAlign, 1).Down());
    EXPECT_FALSE(f.Button(rtgAlign, 4).Down());
}

TEST(RtToolBar, AutoEnablingFollowsTheAttachedEditor) {
    ToolbarForm f;
    EXPECT_FALSE(f.bar->Enabled());
    EXPECT_FALSE(f.Button(rtgStyle, 2).Enabled());
    std::vector<TRtCustomRtfEditClass*> told;
    f.bar->RTFEditChanged = [&](TRtCustomToolCtrl*, TRtCustomRtfEditClass* e) { told.push_back(e); };
    f.bar->DoRTFEditChanged(f.editor);
    EXPECT_TRUE(f.bar->Enabled());
    EXPECT_TRUE(f.Button(rtgStyle, 2).Enabled());
    EXPECT_TRUE(f.bar->SelFontSize()->Enabled());
    // An icon the editor disabled stays disabled across a detach and a new attach.
    f.bar->EnableIcon(0, rtgEdit, 3, false);
    f.bar->DoRTFEditChanged(nullptr);
    EXPECT_FALSE(f.bar->Enabled());
    EXPECT_FALSE(f.Button(rtgStyle, 2).Enabled());
    f.bar->DoRTFEditChanged(f.editor);
    EXPECT_TRUE(f.Button(rtgStyle, 2).Enabled());
    EXPECT_FALSE(f.Button(rtgEdit, 3).Enabled());
    EXPECT_EQ(told, (std::vector<TRtCustomRtfEditClass*>{f.editor, nullptr, f.editor}));
}

TEST(RtToolBar, EnableIconByNumberGroupAndAllButOne) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    auto enabled = [&](int n) { return f.Button(rtgEdit, n).Enabled(); };
    f.bar->EnableIcon(0, rtgEdit, 0, false);  // the whole group
    for (int n : {1, 2, 3, 6, 7}) EXPECT_FALSE(enabled(n)) << n;
    f.bar->EnableIcon(0, rtgEdit, -3, true);  // all but Paste
    for (int n : {1, 2, 6, 7}) EXPECT_TRUE(enabled(n)) << n;
    EXPECT_FALSE(enabled(3));
    f.bar->EnableIcon(0, rtgEdit, 3, true);
    EXPECT_TRUE(enabled(3));
    EXPECT_TRUE(f.Button(rtgStyle, 2).Enabled());  // other groups untouched
}

TEST(RtToolBar, ToolMessagesPressAndEnableIcons) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    EXPECT_NE(f.bar->ToolMessage(rtToolSelectIcon, 1, 0x100 | 3), 0);
    EXPECT_TRUE(f.Button(rtgStyle, 3).Down());
    f.bar->ToolMessage(rtToolSelectIcon, 0, 0x100 | 3);
    EXPECT_FALSE(f.Button(rtgStyle, 3).Down());
    f.bar->ToolMessage(rtToolEnableIcon, 0, 0x300 | 1);
    EXPECT_FALSE(f.Button(rtgEdit, 1).Enabled());
    EXPECT_EQ(f.bar->ToolMessage(0xB8FF, 1, 0x100 | 2), 0);
    EXPECT_FALSE(f.Button(rtgStyle, 2).Down());
    // SelectIcon answers the state before.
    EXPECT_FALSE(f.bar->SelectIcon(0, rtgStyle, 2));
    EXPECT_TRUE(f.bar->SelectIcon(0, rtgStyle, 2));
    EXPECT_TRUE(f.bar->DeselectIcon(0, rtgStyle, 2));
    // The editor's state can move the alignment away from a pressed button.
    f.bar->DeselectIcon(0, rtgAlign, 1);
    EXPECT_FALSE(f.Button(rtgAlign, 1).Down());
}

TEST(RtToolBar, SizeListFollowsTheEditor) {
    ToolbarForm f;
    TRtTBCombo* size = f.bar->SelFontSize();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Items().Strings(0), " 8");
    EXPECT_EQ(size->Items().Strings(size->Count() - 1), " 72");
    f.bar->UpdateSelection(2, nullptr, 12);
    EXPECT_EQ(size->Text(), " 12");
    f.bar->UpdateSelection(2, nullptr, 6);  // too small: unchanged
    EXPECT_EQ(size->Text(), " 12");
    f.bar->UpdateSelection(2, nullptr, 200);  // no such item: unchanged
    EXPECT_EQ(size->Text(), " 12");
    f.bar->UpdateSelection(3, nullptr, 4);
    EXPECT_EQ(f.bar->SelFontColor()->ItemIndex(), 4);
    f.bar->UpdateSelection(3, nullptr, 15);  // beyond the palette: unchanged
    EXPECT_EQ(f.bar->SelFontColor()->ItemIndex(), 4);
}

TEST(RtToolBar, FontListAddsMissingAndLongNamesWhole) {
    ToolbarForm f;
    TRtTBCombo* fonts = f.bar->SelFontName();
    ASSERT_NE(fonts, nullptr);
    for (std::string name : {std::string("Liberation Sans"), std::string("A Font Name Far Longer Than Thirty-One Chars")}) {
        f.bar->UpdateSelection(1, &name, 0);
        EXPECT_EQ(fonts->Text(), name);
    }
    std::string none;
    int before = fonts->Count();
    f.bar->UpdateSelection(1, &none, 0);
    EXPECT_EQ(fonts->Count(), before);
    std::string lower = "liberation sans";
    int count = fonts->Count();
    f.bar->UpdateSelection(1, &lower, 0);  // letter case ignored: no second entry
    EXPECT_EQ(fonts->Count(), count);
    EXPECT_EQ(fw::UpperCase(fonts->Text()), "LIBERATION SANS");
}

TEST(RtToolBar, ListChoicesReachTheEditor) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    std::vector<ListCall> selections;
    f.bar->OnSelection = [&](TRtToolBar*, int& state, const std::string& text, int number) {
        selections.push_back({state, text, number});
    };
    f.bar->SelFontSize()->SetName("SizeList");
    f.bar->SelFontColor()->SetName("ColorList");
    f.driver->ChooseItem("SizeList", 6);   // " 14"
    f.driver->ChooseItem("ColorList", 2);  // green
    ASSERT_EQ(f.editor->Lists.size(), 2u);
    EXPECT_EQ(f.editor->Lists[0].Kind, rtselSize);
    EXPECT_EQ(f.editor->Lists[0].Number, 14);
    EXPECT_EQ(f.editor->Lists[1].Kind, rtselColor);
    EXPECT_EQ(f.editor->Lists[1].Number, 2);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].Kind, rtselSize);
    EXPECT_EQ(selections[0].Number, 14);
}

TEST(RtToolBar, ListChoiceCancelledByHandlerDoesNotReachEditor) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    f.bar->OnSelection = [&](TRtToolBar*, int& state, const std::string&, int) { state = 0; };
    f.bar->SelFontSize()->SetName("SizeList");
    f.driver->ChooseItem("SizeList", 3);
    EXPECT_TRUE(f.editor->Lists.empty());
}

TEST(RtToolBar, UpdateObjectMirrorsChoices) {
    ToolbarForm f;
    f.bar->DoRTFEditChanged(f.editor);
    auto* label = new fw::TLabel(f.form.get());
    label->SetName("Preview");
    label->SetParent(f.form.get());
    f.bar->UpdateObjectName = "Preview";
    f.bar->SelFontSize()->SetName("SizeList");
    f.driver->ChooseItem("SizeList", 4);  // 12 points
    EXPECT_EQ(label->Font()->Size(), 12);
    f.editor->KeepKind = true;  // the editor leaves the state for the update object
    f.Click(rtgStyle, 2);  // Bold pressed
    EXPECT_TRUE(label->Font()->Style().Contains(fw::TFontStyle::fsBold));
    f.bar->UpdateObjectName = "Missing";
    f.Click(rtgStyle, 2);
    EXPECT_EQ(f.bar->UpdateObjectName, "");
}

TEST(RtToolBar, NarrowToolbarKeepsGroupsTogether) {
    // Width for the lists-free row: Bold Italic Under (group 1) fit, the alignment group does
    // not fit whole after them and moves down as one.
    for (bool keep : {true, false}) {
        ToolbarForm f(140);
        f.bar->Setsel_ListBoxes({});
        f.bar->Setsel_EditIcons({});
        f.bar->Setsel_ActionIcons({});
        f.bar->SetKeepGroupsTogether(keep);
        f.bar->Setsel_StatusIcons({I::SelBold, I::SelItalic, I::SelUnder, I::SelLeft, I::SelCenter, I::SelRight});
        TRtSpeedButton& under = f.Button(rtgStyle, 4);
        TRtSpeedButton& left = f.Button(rtgAlign, 1);
        TRtSpeedButton& right = f.Button(rtgAlign, 2);
        EXPECT_EQ(under.Top(), f.Button(rtgStyle, 2).Top());
        EXPECT_GT(right.Top(), under.Top()) << keep;  // the row is full at the last button
        if (keep) {
            EXPECT_EQ(left.Top(), right.Top());
            EXPECT_EQ(left.Left(), 6);
        } else {
            EXPECT_EQ(left.Top(), under.Top());
        }
    }
}

TEST(RtToolBar, ToolbarAlongTheTopGrowsForItsRows) {
    ToolbarForm f(140);
    f.bar->SetAlign(fw::TAlign::alTop);
    f.bar->Setsel_ListBoxes({});
    f.bar->Setsel_EditIcons({});
    f.bar->Setsel_ActionIcons({});
    f.bar->Setsel_StatusIcons({I::SelBold, I::SelItalic, I::SelUnder, I::SelLeft, I::SelCenter, I::SelRight});
    TRtSpeedButton& right = f.Button(rtgAlign, 2);
    EXPECT_GE(f.bar->Height(), right.Top() + right.Height());
}

TEST(RtToolBar, HintsComeFromTheHintList) {
    ToolbarForm f;
    f.bar->Setsel_StatusIcons({I::SelBold, I::SelProtected});
    EXPECT_EQ(f.Button(rtgStyle, 2).Hint(), "Bold");
    EXPECT_TRUE(f.Button(rtgStyle, 2).ShowHint());
    EXPECT_FALSE(f.Button(rtgStyle, 11).ShowHint());  // no default line for Protected
    EXPECT_EQ(f.bar->SelFontSize()->Hint(), "FontSizeSelection");
    fw::TStringList mine;
    mine.Add("RTI_Bold=Fett");
    f.bar->SetHints(mine);
    f.bar->BuildControls();
    EXPECT_EQ(f.Button(rtgStyle, 2).Hint(), "Fett");
    EXPECT_EQ(f.bar->Hints().Count(), 1);
}

TEST(RtToolBar, ChainedToolbarsShareUpdatesAndLoopsAreCut) {
    testsupport::ScriptedDialogs dialogs;
    ToolbarForm f;
    auto* second = new TRtToolBar(f.form.get());
    second->SetBounds(0, 40, 600, 31);
    second->SetParent(f.form.get());
    second->Setsel_StatusIcons({I::SelSuper});
    f.bar->SetNextToolBar(second);
    // An icon only the second toolbar has is pressed there.
    EXPECT_FALSE(f.bar->SelectIcon(0, rtgStyle, 7));
    EXPECT_TRUE(second->FindIconButton(0, rtgStyle, 7)->Down());
    f.bar->DoRTFEditChanged(f.editor);
    EXPECT_EQ(second->RtfEdit, f.editor);
    EXPECT_TRUE(second->Enabled());
    // A loop: the message is shown once and the link that closes it is cut.
    dialogs.AnswerOk();
    second->SetNextToolBar(f.bar);
    f.bar->UpdateSelection(2, nullptr, 12);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].Text, "property NextToolBar was used recursively");
    EXPECT_TRUE(f.bar->NextToolBar == nullptr || second->NextToolBar == nullptr);
    EXPECT_EQ(second->SelFontSize()->Text(), " 12");
}

TEST(RtToolBar, SnapshotShowsButtonsAndGroupGaps) {
    ToolbarForm f;
    f.bar->Setsel_ListBoxes({});
    f.bar->Setsel_EditIcons({});
    f.bar->Setsel_ActionIcons({});
    f.bar->Setsel_StatusIcons({I::SelBold, I::SelItalic, I::SelLeft, I::SelCenter});
    f.driver->ProcessMessages();
    auto shot = testsupport::Snapshot(*f.bar);
    testsupport::SaveSnapshot(*f.bar, testsupport::SnapshotFolder() + "rt_toolbar.png");
    ASSERT_EQ(shot->Width(), f.bar->Width());
    fw::TCanvas& c = shot->Canvas();
    const fw::TColor face = fw::ColorToRGB(fw::clBtnFace), light = fw::ColorToRGB(fw::clBtnHighlight);
    // Panel bevel: white top-left line.
    EXPECT_EQ(c.Pixels(0, 10), light);
    for (int g : {0, 1, 3}) {  // Bold, Italic, Center (Left is down)
        TRtSpeedButton* b = f.bar->Icon(g).Button;
        int mid = b->Top() + b->Height() / 2;
        // A raised button: light left edge, dark right edge, face between it and its neighbour.
        EXPECT_EQ(c.Pixels(b->Left(), mid), light) << g;
        EXPECT_NE(c.Pixels(b->Left() + b->Width() - 1, mid), face) << g;
        EXPECT_EQ(c.Pixels(b->Left() - 1, mid), face) << g;
    }
    // The pressed Left button is sunken: dark left edge.
    TRtSpeedButton& left = f.Button(rtgAlign, 1);
    EXPECT_NE(c.Pixels(left.Left(), left.Top() + 5), light);
    // The gaps: 2 pixels inside a group, 4 between groups, all panel face.
    TRtSpeedButton* italic = f.bar->Icon(1).Button;
    int y = italic->Top() + 5;
    for (int x = italic->Left() + italic->Width(); x < left.Left(); ++x) EXPECT_EQ(c.Pixels(x, y), face) << x;
    EXPECT_EQ(left.Left() - italic->Left() - italic->Width(), 4);
    // Something of the bold glyph is black in the middle of its button.
    TRtSpeedButton* bold = f.bar->Icon(0).Button;
    int dark = 0;
    for (int yy = bold->Top() + 2; yy < bold->Top() + bold->Height() - 2; ++yy)
        for (int xx = bold->Left() + 2; xx < bold->Left() + bold->Width() - 2; ++xx)
            dark += c.Pixels(xx, yy) == fw::clBlack;
    EXPECT_GT(dark, 10);
}

TEST(RtToolBar, EveryIconOfTheTableCanBeBuilt) {
    ToolbarForm f(2000);
    f.bar->Setsel_ListBoxes({});
    f.bar->Setsel_StatusIcons(TwpTbIcons::FromBits(0x7FFF));
    f.bar->Setsel_ActionIcons(TwpTbIcons2::FromBits(0x1FFF));
    f.bar->Setsel_DatabaseIcons(TwpTbIcons3::FromBits(0x1FF));
    f.bar->Setsel_EditIcons(TwpTbIcons4::FromBits(0x1FF));
    f.bar->Setsel_TableIcons(TwpTbIcons5::FromBits(0x7FFF));
    f.bar->Setsel_OutlineIcons(TwpTbIcons6::FromBits(0x3F));
    ASSERT_EQ(f.bar->IconCount(), 67);
    for (int i = 0; i < 67; ++i) EXPECT_EQ(f.bar->Icon(i).Name, RtIconTable()[static_cast<size_t>(i)].Name);
    // Taking icons away frees their buttons.
    f.bar->Setsel_TableIcons({});
    EXPECT_EQ(f.bar->IconCount(), 52);
    int buttons = 0;
    for (int i = 0; i < f.bar->ControlCount(); ++i) buttons += dynamic_cast<TRtSpeedButton*>(f.bar->Controls(i)) != nullptr;
    EXPECT_EQ(buttons, 52);
}

TEST(RtToolBar, DetachingFallsBackToTheFocusedEditorOfTheForm) {
    ToolbarForm f;
    f.driver->Focus(*f.editor);
    ASSERT_TRUE(f.editor->Focused());
    f.bar->DoRTFEditChanged(nullptr);
    EXPECT_EQ(f.bar->RtfEdit, f.editor);
    EXPECT_TRUE(f.bar->Enabled());
}

TEST(RtToolBar, PreviewIconsReplaceTheSets) {
    ToolbarForm f(900);
    f.bar->SetPreviewIcons();
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"RTI_EXIT", "RTI_FITWIDTH", "RTI_FITHEIGHT", "RTI_ZOOMOUT",
                                                   "RTI_ZOOMIN", "RTI_PRIORPAGE", "RTI_NEXTPAGE", "RTI_PRINT",
                                                   "RTI_PRINTSETUP"}));
    EXPECT_EQ(f.bar->SelFontName(), nullptr);
    EXPECT_EQ(f.bar->SelFontSize(), nullptr);
}

}  // namespace
}  // namespace toolbar_test
