// Menus and shortcuts, clipboard, the dialog filter conversion, and the remaining controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>

#include <string>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/application.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/qt_dialog_service.h"
#include "framework/widgets/stdctrls.h"
#include "support/ui/form_driver.h"

namespace more_controls_test {

using namespace fw;
using testsupport::FormDriver;

TEST(ShortCuts, TextAndKeysRoundTrip) {
    struct Case {
        TShortCut sc;
        const char* text;
    } cases[] = {
        {ShortCut('S', {ssCtrl}), "Ctrl+S"},
        {ShortCut(VK_DELETE, {ssShift}), "Shift+Del"},
        {ShortCut(VK_F2, {}), "F2"},
        {ShortCut('P', {ssCtrl, ssShift}), "Shift+Ctrl+P"},
        {ShortCut(VK_INSERT, {ssAlt}), "Alt+Ins"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.sc), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.sc) << c.text;
    }
    EXPECT_EQ(TextToShortCut("ctrl+s"), ShortCut('S', {ssCtrl}));
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
}

TEST(Menus, ASeparatorIsALineWithoutText) {
    TPopupMenu popup(nullptr);
    TMenuItem open(nullptr), line(nullptr);
    open.SetCaption("&Open");
    line.SetCaption("-");
    popup.Items()->Add(&open);
    popup.Items()->Add(&line);
    EXPECT_FALSE(open.Action()->isSeparator());
    EXPECT_EQ(open.Action()->text(), QString("&Open"));
    EXPECT_TRUE(line.Action()->isSeparator());
    EXPECT_TRUE(line.Action()->text().isEmpty()) << "a separator with a text is drawn as a titled section";
    popup.Items()->Remove(&line);
    popup.Items()->Remove(&open);
}

TEST(Menus, AShortcutClicksItsItemWhereverTheFocusIs) {
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetName("Edit");
    edit->SetParent(&form);
    auto* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("&File");
    menu->Items()->Add(file);
    auto* save = new TMenuItem(&form);
    save->SetCaption("&Save");
    save->SetShortCut(ShortCut('S', {ssCtrl}));
    file->Add(save);
    auto* off = new TMenuItem(&form);
    off->SetCaption("&Print");
    off->SetShortCut(ShortCut('P', {ssCtrl}));
    off->SetEnabled(false);
    file->Add(off);
    form.SetMenu(menu);
    int saves = 0, prints = 0, keys = 0;
    save->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, save);
        ++saves;
    };
    off->OnClick = [&](TObject*) { ++prints; };
    edit->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
        if (k == 'S' || k == 'P') ++keys;
    };
    FormDriver d(form);
    d.Show();
    d.Focus("Edit");
    d.PressKey('S', {ssCtrl});
    d.PressKey('P', {ssCtrl});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(prints, 0) << "a disabled item takes no shortcut";
    EXPECT_EQ(keys, 1) << "a key that was a shortcut does not reach the control";
    EXPECT_EQ(file->Find("save"), save);
    EXPECT_EQ(save->MenuIndex(), 0);
    delete save;
    EXPECT_EQ(file->Count(), 1);
}

TEST(Menus, RadioItemsOfAGroupUncheckEachOther) {
    TPopupMenu popup(nullptr);
    std::vector<std::unique_ptr<TMenuItem>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<TMenuItem>(nullptr));
        items[i]->SetRadioItem(true);
        items[i]->SetGroupIndex(i < 2 ? 1 : 2);
        popup.Items()->Add(items[i].get());
    }
    items[2]->SetChecked(true);
    items[0]->SetChecked(true);
    items[1]->SetChecked(true);
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[1]->Checked());
    EXPECT_TRUE(items[2]->Checked()) << "another group is left alone";
    items[0]->SetAutoCheck(true);
    items[0]->Click();
    EXPECT_TRUE(items[0]->Checked());
    EXPECT_FALSE(items[1]->Checked());
}

TEST(Clipboard, TextRichTextAndPicturesRoundTrip) {
    TClipboard& cb = Clipboard();
    cb.SetAsText("Grades\r\nAnn\t92\r\n\x80 5");
    EXPECT_EQ(cb.AsText(), "Grades\r\nAnn\t92\r\n\x80 5");
    EXPECT_TRUE(cb.HasFormat(CF_TEXT));
    uint32_t rtfFormat = RegisterClipboardFormat("Rich Text Format");
    EXPECT_EQ(RegisterClipboardFormat("rich text format"), rtfFormat);
    EXPECT_GE(rtfFormat, 0xC000u);
    // Opened, both flavours go onto the clipboard together.
    std::string rtf = std::string("{\\rtf1 \\b Bold\\b0}") + std::string(4, '\0');
    cb.Open();
    cb.SetAsText("Bold");
    cb.SetAsRtf(rtf);
    cb.Close();
    EXPECT_EQ(cb.AsText(), "Bold");
    EXPECT_EQ(cb.AsRtf(), rtf);
    EXPECT_TRUE(cb.HasFormat(rtfFormat));
    // Without Open a new setting replaces everything.
    TBitmap bmp(4, 3);
    bmp.Canvas().Brush().SetColor(clRed);
    bmp.Canvas().FillRect(Rect(0, 0, 4, 3));
    cb.Assign(bmp);
    EXPECT_FALSE(cb.HasFormat(rtfFormat));
    TBitmap back;
    ASSERT_TRUE(cb.GetBitmap(back));
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.Canvas().Pixels(3, 2), clRed);
    uint32_t gif = RegisterClipboardFormat("GIF Image");
    cb.SetFormatData(gif, std::string("GIF89a\0\x01", 8));
    EXPECT_EQ(cb.GetFormatData(gif), std::string("GIF89a\0\x01", 8));
    EXPECT_FALSE(cb.GetBitmap(back));
}

TEST(FileDialogs, ClassicFiltersBecomeQtFiltersMatchingBothCases) {
    EXPECT_EQ(QtNameFilters("Tests (*.tst)|*.tst|All Files (*.*)|*.*"),
              (std::vector<std::string>{"Tests (*.tst) (*.tst *.TST)", "All Files (*.*) (*)"}));
    EXPECT_EQ(QtNameFilters("Pictures|*.bmp;*.Gif"),
              (std::vector<std::string>{"Pictures (*.bmp *.BMP *.gif *.GIF *.Gif)"}));
    EXPECT_TRUE(QtNameFilters("").empty());
}

TEST(RadioGroup, ItemIndexChecksItsButtonAndClicksLikeTheTeacher) {
    TForm form;
    auto* group = new TRadioGroup(&form);
    group->SetName("Group");
    group->SetParent(&form);
    group->SetBounds(0, 0, 200, 120);
    group->SetColumns(2);
    for (const char* s : {"Letter", "Percent", "Points"}) group->Items().Add(s);
    std::vector<int> clicks;
    group->OnClick = [&](TObject*) { clicks.push_back(group->ItemIndex()); };
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons(1)->Checked());
    FormDriver d(form);
    d.Show();
    d.Click(*group->Buttons(2));
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Buttons(1)->Checked());
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    // Two columns: the third item starts the second column.
    EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left());
    EXPECT_EQ(group->Buttons(2)->Top(), group->Buttons(0)->Top());
    group->Items().Delete(2);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(group->ButtonCount(), 2);
}

TEST(CheckListBox, ChecksByCodeAreSilentAndTheTeachersToggleIsReported) {
    TForm form;
    auto* list = new TCheckListBox(&form);
    list->SetName("List");
    list->SetParent(&form);
    list->Items().Add("Quiz 1");
    list->Items().Add("Quiz 2");
    int checks = 0;
    list->OnClickCheck = [&](TObject*) { ++checks; };
    list->SetChecked(1, true);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(checks, 0);
    list->SetItemEnabled(0, false);
    EXPECT_FALSE(list->ItemEnabled(0));
    EXPECT_THROW(list->Checked(5), EListError);
}

TEST(ListBox, TakingTheFocusChoosesNoLineAndTheTeachersChoiceIsAClick) {
    TForm form;
    form.SetBounds(0, 0, 200, 150);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    auto* list = new TListBox(&form);
    list->SetName("List");
    list->SetParent(&form);
    list->SetBounds(0, 30, 120, 100);
    for (const char* s : {"Algebra 1", "Biology", "Chemistry"}) list->Items().Add(s);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    other->SetFocus();
    QApplication::processEvents();
    // The list gets the focus as a window or a tab would give it: no line is chosen.
    list->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(clicks, 0);
    FormDriver d(form);
    d.ChooseItem("List", 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    form.Hide();
}

// A click on a line is a click whether or not that line was chosen already; choosing by code
// stays silent. Rows: the list's selection kind, then the lines clicked (-1 sets ItemIndex to
// 1 by code in between), the clicks heard and the line chosen at the end.
TEST(ListBox, EveryClickOnALineIsAClickEvenOnTheChosenOne) {
    struct Case {
        bool multiSelect;
        std::vector<int> steps;
        int clicks;
        int itemIndex;
    } cases[] = {
        {false, {0, 0}, 2, 0},
        {false, {1, 2, 2, 2}, 4, 2},
        {false, {-1, 1}, 1, 1},
        {false, {2, -1, 1, 1}, 3, 1},
        {true, {1, 1}, 2, 1},
    };
    for (const Case& k : cases) {
        TForm form;
        form.SetBounds(0, 0, 200, 150);
        auto* list = new TListBox(&form);
        list->SetName("List");
        list->SetParent(&form);
        list->SetBounds(0, 0, 120, 100);
        list->SetMultiSelect(k.multiSelect);
        for (const char* s : {"Algebra 1", "Biology", "Chemistry"}) list->Items().Add(s);
        int clicks = 0;
        std::vector<int> seen;
        list->OnClick = [&](TObject*) {
            ++clicks;
            seen.push_back(list->ItemIndex());
        };
        FormDriver d(form);
        d.Show();
        std::vector<int> expectedSeen;
        for (int step : k.steps) {
            if (step < 0) {
                list->SetItemIndex(1);
                continue;
            }
            const TRect r = list->ItemRect(step);
            d.ClickAt(*list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            if (!k.multiSelect) expectedSeen.push_back(step);
        }
        EXPECT_EQ(clicks, k.clicks) << ::testing::PrintToString(k.steps);
        EXPECT_EQ(list->ItemIndex(), k.itemIndex) << ::testing::PrintToString(k.steps);
        // The handler sees the clicked line as the chosen one.
        if (!k.multiSelect) {
            EXPECT_EQ(seen, expectedSeen) << ::testing::PrintToString(k.steps);
        }
        form.Hide();
    }
}

TEST(Label, AutoSizeFollowsTheTextAndTheAcceleratorFocusesItsControl) {
    TForm form;
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetName("Edit");
    edit->SetParent(&form);
    edit->SetTop(40);
    auto* other = new TEdit(&form);
    other->SetName("Other");
    other->SetParent(&form);
    other->SetTop(80);
    label->SetCaption("&Name");
    int w1 = label->Width();
    label->SetCaption("&Name of the student");
    EXPECT_GT(label->Width(), w1);
    EXPECT_EQ(label->DisplayText(), "Name of the student");
    label->SetFocusControl(edit);
    FormDriver d(form);
    d.Show();
    d.Focus("Other");
    d.PressKey('N', {ssAlt});
    EXPECT_EQ(form.ActiveControl(), edit);
}

TEST(GroupBox, AGroupShownOverAnotherHidesWhatLiesBeneath) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* lower = new TGroupBox(&form);
    lower->SetParent(&form);
    lower->SetBounds(10, 10, 260, 150);
    lower->SetCaption("Choices");
    auto* label = new TLabel(&form);
    label->SetParent(lower);
    label->SetBounds(20, 40, 200, 40);
    label->Font()->SetSize(24);
    label->SetCaption("WWWWWWWW");
    auto* upper = new TGroupBox(&form);
    upper->SetParent(&form);
    upper->SetBounds(10, 10, 260, 150);
    upper->SetCaption("Options");
    FormDriver d(form);
    d.Show();
    // Dark pixels where the lower group's label stands, as the form shows now.
    auto darkUnderLabel = [&] {
        d.ProcessMessages();
        const QImage shot = form.Widget()->grab().toImage();
        int dark = 0;
        for (int y = 10 + 40; y < 10 + 80; ++y)
            for (int x = 10 + 20; x < 10 + 220; ++x)
                if (qGray(shot.pixel(x, y)) < 80) ++dark;
        return dark;
    };
    EXPECT_EQ(darkUnderLabel(), 0);
    upper->SetVisible(false);
    EXPECT_GT(darkUnderLabel(), 50);
}

TEST(ScrollBar, PositionStaysInRangeAndEveryChangeIsReported) {
    TForm form;
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    bar->SetParams(10, 0, 50);
    EXPECT_EQ(changes, 1);
    bar->SetPosition(80);
    EXPECT_EQ(bar->Position(), 50);
    bar->SetPosition(50);
    EXPECT_EQ(changes, 2);
    bar->SetLargeChange(20);
    bar->OnScroll = [](TObject*, TScrollCode code, int& pos) {
        if (code == TScrollCode::scPageUp) pos = 5;  // the handler moves the thumb its own way
    };
    bar->UserScroll(TScrollCode::scPageUp, 0);
    EXPECT_EQ(bar->Position(), 5);
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

// A scroll box's client size is its visible pane: inside the frame, less the bars that show,
// never the scrolled area behind it. Each row: a child of that size in a box of 400 x 300; the
// bars expected (a bar's room can make the other bar needed); whether the horizontal bar may
// show. The answer is the same before the box is first shown, on the screen (the area's own
// viewport), and after the box was made smaller and larger again.
TEST(ScrollBox, ItsClientSizeIsTheVisiblePane) {
    struct Row {
        const char* what;
        int childWidth, childHeight;
        bool horz, vert;
        bool horzAllowed = true;
    };
    const Row rows[] = {
        {"a small child: no bar", 100, 100, false, false},
        {"wide: the horizontal bar", 3000, 100, true, false},
        {"tall: the vertical bar", 100, 3000, false, true},
        {"wide and tall: both", 3200, 3200, true, true},
        {"tall and a little narrower than the box: the vertical bar brings the horizontal", 392, 3000, true, true},
        {"wide with its horizontal bar hidden: no bar", 3000, 100, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TForm form;
        form.SetBounds(0, 0, 500, 400);
        auto* box = new TScrollBox(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, 400, 300);
        box->HorzScrollBar().SetVisible(r.horzAllowed);
        auto* child = new TPaintBox(&form);
        child->SetParent(box);
        child->SetBounds(0, 0, r.childWidth, r.childHeight);
        auto* area = static_cast<QAbstractScrollArea*>(box->Widget());
        const int frame = area->frameWidth();
        const int barWidth = area->verticalScrollBar()->sizeHint().width();
        const int barHeight = area->horizontalScrollBar()->sizeHint().height();
        const TRect pane = Rect(0, 0, 400 - 2 * frame - (r.vert ? barWidth : 0), 300 - 2 * frame - (r.horz ? barHeight : 0));
        EXPECT_EQ(box->ClientRect(), pane) << "before it is shown";
        FormDriver driver(form);
        driver.Show();
        driver.ProcessMessages();
        EXPECT_EQ(box->ClientRect(), pane);
        EXPECT_EQ(box->ClientWidth(), area->viewport()->width());
        EXPECT_EQ(box->ClientHeight(), area->viewport()->height());
        EXPECT_EQ(area->horizontalScrollBar()->isVisible(), r.horz);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), r.vert);
        box->SetBounds(10, 10, 150, 120);
        box->SetBounds(10, 10, 400, 300);
        driver.ProcessMessages();
        EXPECT_EQ(box->ClientRect(), pane) << "after a smaller size and back";
        EXPECT_EQ(box->ClientWidth(), area->viewport()->width());
        EXPECT_EQ(box->ClientHeight(), area->viewport()->height());
        // Scrolled as far as it goes, the child's right edge stands at the pane's right edge.
        if (r.horzAllowed) {
            box->HorzScrollBar().SetPosition(r.childWidth);
            EXPECT_EQ(box->HorzScrollBar().Position(), r.horz ? r.childWidth - pane.Width() : 0);
        }
    }
}

// A child aligned to the client fills the scrolled area, which is never smaller than the pane.
TEST(ScrollBox, AnAlignedChildFillsTheScrolledArea) {
    TForm form;
    form.SetBounds(0, 0, 500, 400);
    auto* box = new TScrollBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 400, 300);
    auto* wide = new TPaintBox(&form);
    wide->SetParent(box);
    wide->SetBounds(0, 0, 1000, 50);
    auto* filled = new TPanel(&form);
    filled->SetParent(box);
    filled->SetAlign(TAlign::alClient);
    EXPECT_EQ(filled->BoundsRect(), Rect(0, 0, 1000, box->ClientHeight()));
    EXPECT_LT(box->ClientWidth(), 400);
}

TEST(BitBtn, KindsGiveCaptionResultAndRole) {
    TForm form;
    auto* ok = new TBitBtn(&form);
    ok->SetParent(&form);
    ok->SetKind(TBitBtnKind::bkOK);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_TRUE(ok->Default());
    auto* no = new TBitBtn(&form);
    no->SetParent(&form);
    no->SetKind(TBitBtnKind::bkNo);
    EXPECT_EQ(no->ModalResult(), mrNo);
    EXPECT_TRUE(no->Cancel());
    EXPECT_EQ(form.DefaultButton(), ok);
    EXPECT_EQ(form.CancelButton(), no);
}

TEST(MaskEdit, TextLeavesOutLiteralsWhenTheMaskSaysSo) {
    TForm form;
    auto* e = new TMaskEdit(&form);
    e->SetParent(&form);
    e->SetEditMask("!99/99/0000;1;_");
    e->SetEditText("12/24/2026");
    EXPECT_EQ(e->Text(), "12/24/2026");
    e->SetEditMask("000-0000;0;_");
    e->SetEditText("5551234");
    EXPECT_EQ(e->EditText(), "555-1234");
    EXPECT_EQ(e->Text(), "5551234");
}

TEST(Panel, PaintsItsBevelsAndTheClientAreaInsideThem) {
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 60, 30);
    panel->SetColor(clBtnFace);
    EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 60, 30));
    auto* child = new TEdit(&form);
    child->SetParent(panel);
    child->SetAlign(TAlign::alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(1, 1, 59, 29));
    form.Show();
    auto shot = testsupport::Snapshot(*panel);
    TCanvas& c = shot->Canvas();
    EXPECT_EQ(ColorToRGB(c.Pixels(0, 0)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ColorToRGB(c.Pixels(59, 29)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(c.Pixels(59, 0)), ColorToRGB(clBtnShadow)) << "the top-right corner belongs to the shadow";
}

TEST(Shape, DrawsWithItsPenAndBrush) {
    TForm form;
    form.SetColor(clWhite);
    auto* shape = new TShape(&form);
    shape->SetParent(&form);
    shape->SetBounds(0, 0, 20, 10);
    shape->Brush().SetColor(clLime);
    shape->Pen().SetColor(clNavy);
    form.Show();
    auto shot = testsupport::Snapshot(*shape);
    EXPECT_EQ(shot->Canvas().Pixels(0, 0), clNavy);
    EXPECT_EQ(shot->Canvas().Pixels(19, 9), clNavy);
    EXPECT_EQ(shot->Canvas().Pixels(10, 5), clLime);
    shape->SetShape(TShapeType::stCircle);
    auto circle = testsupport::Snapshot(*shape);
    EXPECT_EQ(circle->Canvas().Pixels(0, 0), clWhite) << "outside the circle shows the parent";
    EXPECT_EQ(circle->Canvas().Pixels(10, 5), clLime);
}

TEST(Hints, TheShortPartIsTheTipAndTheLongPartTheApplicationsHint) {
    EXPECT_EQ(GetShortHint("Save|Saves the class file"), "Save");
    EXPECT_EQ(GetLongHint("Save|Saves the class file"), "Saves the class file");
    EXPECT_EQ(GetLongHint("Open"), "Open");
    TForm form;
    auto* b = new TButton(&form);
    b->SetParent(&form);
    b->SetHint("Save|Saves the class file");
    b->SetShowHint(true);
    EXPECT_EQ(b->Widget()->toolTip().toStdString(), "Save");
    TApplication* app = EnsureApplication();
    std::vector<std::string> hints;
    app->OnHint = [&](TObject*) { hints.push_back(app->Hint()); };
    form.Show();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(b->Widget(), &enter);
    QApplication::sendEvent(b->Widget(), &leave);
    app->OnHint = nullptr;
    EXPECT_EQ(hints, (std::vector<std::string>{"Saves the class file", ""}));
}

TEST(OwnerDraw, ListAndComboItemsAreDrawnByTheirHandler) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 120, 100);
    list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    list->SetItemHeight(20);
    const TColor colors[] = {clRed, clLime, clBlue};
    for (const char* s : {"0", "1", "2"}) list->Items().Add(s);
    std::vector<int> drawn;
    list->OnDrawItem = [&](TObject* control, int index, TRect rect, TOwnerDrawState) {
        EXPECT_EQ(control, list);
        drawn.push_back(index);
        list->Canvas().Brush().SetColor(colors[index]);
        list->Canvas().FillRect(rect);
    };
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(150, 0, 120, 24);
    combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    for (const char* s : {"0", "1", "2"}) combo->Items().Add(s);
    combo->OnDrawItem = [&](TObject*, int index, TRect rect, TOwnerDrawState state) {
        EXPECT_TRUE(state.Contains(TOwnerDrawStateElement::odComboBoxEdit));
        combo->Canvas().Brush().SetColor(colors[index]);
        combo->Canvas().FillRect(rect);
    };
    combo->SetItemIndex(2);
    form.Show();
    auto shot = testsupport::Snapshot(*list);
    ASSERT_FALSE(drawn.empty());
    // Item 1 fills the second 20-pixel row of the list's viewport.
    QWidget* viewport = static_cast<QAbstractScrollArea*>(list->Widget())->viewport();
    QPoint second = viewport->mapTo(list->Widget(), QPoint(30, 30));
    EXPECT_EQ(shot->Canvas().Pixels(second.x(), second.y()), clLime);
    auto box = testsupport::Snapshot(*combo);
    EXPECT_EQ(box->Canvas().Pixels(20, 12), clBlue) << "the chosen item shows in the box";
    EXPECT_GT(list->Canvas().TextWidth("W"), 0) << "outside drawing the canvas measures";
}

// A drop-down list that nobody draws shows its chosen item's text like an editable box does.
TEST(ComboBox, DropDownListShowsTheChosenItem) {
    TForm form;
    form.SetBounds(0, 0, 300, 100);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(4, 4, 160, 24);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items().Add("WWWWWWWW");
    form.Show();
    // Dark pixels in the edit part left of the arrow: the text.
    auto darkPixels = [&] {
        auto shot = testsupport::Snapshot(*combo);
        int dark = 0;
        for (int x = 4; x < 110; ++x)
            for (int y = 4; y < 20; ++y)
                if ((ColorToRGB(shot->Canvas().Pixels(x, y)) & 0xFF) < 0x60) ++dark;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0) << "no item chosen";
    combo->SetItemIndex(0);
    EXPECT_GT(darkPixels(), 20);
}

// A line of a list shows its item on one line, each break in it (a CR LF pair, a lone CR or
// LF, a vertical tab, a form feed, a tab) as one blank; the item stays as it was given, is what
// a list-only box's text reads, and chooses its line. An editable box's line is its edit's text
// when chosen, so it stays as given.
TEST(ListLines, ABreakInAnItemShowsAsOneBlank) {
    TForm form;
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    auto* sorted = new TListBox(&form);
    sorted->SetParent(&form);
    sorted->SetSorted(true);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    auto* edit = new TComboBox(&form);
    edit->SetParent(&form);
    auto lines = [](TWinControl* c) {
        std::vector<std::string> out;
        if (auto* l = dynamic_cast<QListWidget*>(c->Widget()))
            for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        if (auto* b = dynamic_cast<QComboBox*>(c->Widget()))
            for (int i = 0; i < b->count(); ++i) out.push_back(b->itemText(i).toStdString());
        return out;
    };
    for (const char* brk : {"\r\n", "\r", "\n", "\v", "\f", "\t"}) {
        const std::string name = std::string("Ben") + brk + "Baker Jr";
        SCOPED_TRACE(testing::PrintToString(name));
        for (TListBox* l : {list, sorted}) {
            l->Items().Clear();
            l->Items().Add("Ann Lee");
            l->Items().Add(name);
            l->Items().Add("Bo Chan");
            l->Items().Put(2, std::string("Bo") + brk + "Chan");
        }
        EXPECT_EQ(lines(list), (std::vector<std::string>{"Ann Lee", "Ben Baker Jr", "Bo Chan"}));
        EXPECT_EQ(lines(sorted), (std::vector<std::string>{"Ann Lee", "Ben Baker Jr", "Bo Chan"}));
        EXPECT_EQ(list->Items().Get(1), name);
        for (TComboBox* c : {combo, edit}) {
            c->Items().Clear();
            c->Items().Add("Ann Lee");
            c->Items().Add(name);
        }
        EXPECT_EQ(lines(combo), (std::vector<std::string>{"Ann Lee", "Ben Baker Jr"}));
        combo->SetText(name);
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), name);
        combo->SetItemIndex(0);
        EXPECT_EQ(combo->Text(), "Ann Lee");
        EXPECT_EQ(lines(edit), (std::vector<std::string>{"Ann Lee", name}));
        edit->SetItemIndex(1);
        EXPECT_EQ(edit->Text(), name);
        EXPECT_EQ(edit->ItemIndex(), 1);
    }
    // A box made list-only after its items were added shows them so too, and editable again
    // as given.
    edit->SetStyle(TComboBoxStyle::csDropDownList);
    EXPECT_EQ(lines(edit), (std::vector<std::string>{"Ann Lee", "Ben Baker Jr"}));
    edit->SetStyle(TComboBoxStyle::csDropDown);
    EXPECT_EQ(lines(edit), (std::vector<std::string>{"Ann Lee", "Ben\tBaker Jr"}));
}

TEST(ComboBoxPaint, ListOnlyBoxShowsItsChosenText) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 80);
    // A list-only box and an editable one, both with a chosen item: each shows its text.
    auto* list = new TComboBox(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 140, 24);
    list->SetStyle(TComboBoxStyle::csDropDownList);
    auto* edit = new TComboBox(&form);
    edit->SetParent(&form);
    edit->SetBounds(150, 0, 140, 24);
    for (TComboBox* c : {list, edit}) {
        c->Items().Add("WWWWWW");
        c->SetItemIndex(0);
    }
    form.Show();
    for (TComboBox* c : {list, edit}) {
        auto shot = testsupport::Snapshot(*c);
        int dark = 0;
        for (int x = 4; x < 60; ++x)
            for (int y = 4; y < 20; ++y) {
                const TColor p = shot->Canvas().Pixels(x, y);
                if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 200) ++dark;
            }
        EXPECT_GT(dark, 20) << (c == list ? "list-only" : "editable") << " box shows no text";
    }
}
}  // namespace more_controls_test
