#include <gtest/gtest.h>

#include "controls/lookout_bar.h"
#include "framework/core/clock.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "support/ui/form_driver.h"

#include <algorithm>

namespace lookout_bar_test {

using namespace controls;

namespace {
struct BarForm : ::testing::Test {
    BarForm() {
        form.SetBounds(0, 0, 300, 400);
        new TUiController(&form);
        bar = new TUiLookOutBar(&form);
        bar->SetParent(&form);
        bar->SetBounds(0, 0, 120, 300);
        bar->OnFolderChange = [this](fw::TObject*, int i, bool& allow, bool) {
            log.push_back("change " + std::to_string(i));
            allow = allowChange;
        };
        bar->OnFolderChanged = [this](fw::TObject*, int i) { log.push_back("changed " + std::to_string(i)); };
        bar->OnItemClick = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int i) {
            log.push_back("item " + std::to_string(i));
        };
        bar->OnFolderClick = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int i) {
            log.push_back("folder " + std::to_string(i));
        };
    }
    void ThreeFolders() {
        bar->InsertFolder("Internet Options", 0);
        bar->InsertFolder("Import/Export", 1);
        bar->InsertFolder("Help", 2);
        bar->InsertItem("E-mail", 0, 0, 0);
        bar->InsertItem("Passwords", 0, 1, 1);
        bar->InsertItem("Account", 0, 1, 2);  // inserted before "Passwords"
        log.clear();
    }
    fw::TForm form{nullptr};
    TUiLookOutBar* bar;
    std::vector<std::string> log;
    bool allowChange = true;
};
}  // namespace

TEST_F(BarForm, FoldersAndItems) {
    EXPECT_EQ(bar->ActiveFolder(), -1);
    bar->InsertFolder("Internet Options", 0);
    EXPECT_EQ(bar->ActiveFolder(), 0);  // the first folder opens without events
    EXPECT_TRUE(log.empty());
    bar->InsertFolder("Help", 5);        // beyond the end: appended
    bar->InsertFolder("Import/Export", 1);
    ASSERT_EQ(bar->GetFolderCount(), 3);
    EXPECT_EQ(bar->GetFolder(1)->Caption(), "Import/Export");
    EXPECT_EQ(bar->GetFolder(2)->Caption(), "Help");
    bar->InsertItem("E-mail", 0, 0, 0);
    bar->InsertItem("Account", 0, 0, 2);
    bar->InsertItem("Passwords", 0, -1, 1);
    TUiLookOutFolder* f = bar->GetFolder(0);
    ASSERT_EQ(f->GetItemCount(), 3);
    EXPECT_EQ(f->GetItem(0)->Caption(), "Account");
    EXPECT_EQ(f->GetItem(2)->Caption(), "Passwords");
    EXPECT_EQ(f->GetItem(0)->IconIndex(), 2);
    f->GetItem(0)->SetIconIndex(7);
    EXPECT_EQ(f->GetItem(0)->IconIndex(), 7);
    EXPECT_THROW(bar->GetFolder(3), fw::EListError);
    EXPECT_THROW(f->GetItem(3), fw::EListError);
    EXPECT_EQ(f->GetItem(0)->DisplayText(), "Account: TUiLookOutItem");
}

TEST_F(BarForm, FolderChangesAskAndReport) {
    ThreeFolders();
    bar->SetActiveFolder(0);
    EXPECT_TRUE(log.empty());
    bar->SetActiveFolder(2);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "changed 2"}));
    EXPECT_EQ(bar->ActiveFolder(), 2);
    log.clear();
    bar->SetActiveFolder(9);
    EXPECT_EQ(log, (std::vector<std::string>{"changed 2"}));
    log.clear();
    allowChange = false;
    bar->SetActiveFolder(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 1"}));
    EXPECT_EQ(bar->ActiveFolder(), 2);
}

TEST_F(BarForm, SoundsAndAnimation) {
    ThreeFolders();
    std::vector<std::string> played;
    auto old = SetSoundPlayer([&](const std::string& alias) {
        played.push_back(alias);
        return false;  // the alias cannot be played
    });
    bar->SetPlaySounds(true);
    bar->PaintBuffer();
    allowChange = false;
    bar->SetActiveFolder(1);
    EXPECT_TRUE(played.empty());  // a vetoed change plays nothing and does not move
    EXPECT_EQ(bar->LastAnimationSteps(), 0);
    allowChange = true;
    bar->SetActiveFolder(2);
    EXPECT_EQ(played, (std::vector<std::string>{"MenuCommand"}));
    EXPECT_FALSE(bar->PlaySounds());
    EXPECT_GT(bar->LastAnimationSteps(), 0);
    // A step of 0 (negative values become 0) changes the folder without animating.
    bar->SetScrollDelta(-4);
    EXPECT_EQ(bar->ScrollDelta(), 0);
    bar->SetActiveFolder(0);
    EXPECT_EQ(bar->ActiveFolder(), 0);
    EXPECT_EQ(bar->LastAnimationSteps(), 0);
    SetSoundPlayer(old);
}

TEST_F(BarForm, SoundsFollowPlaySounds) {
    ThreeFolders();
    bar->PaintBuffer();
    std::vector<std::string> played;
    auto old = SetSoundPlayer([&](const std::string& alias) {
        played.push_back(alias);
        return true;
    });
    auto clickFolder = [&](int index) {
        const fw::TRect b = bar->GetFolder(index)->ButtonRect;
        bar->MouseDown(fw::mbLeft, {}, b.Left + 10, b.Top + 5);
        bar->MouseUp(fw::mbLeft, {}, b.Left + 10, b.Top + 5);
    };
    // Off: neither a folder change by code nor a click on a folder button sounds.
    bar->SetPlaySounds(false);
    bar->SetActiveFolder(1);
    clickFolder(2);
    ASSERT_EQ(bar->ActiveFolder(), 2);
    EXPECT_TRUE(played.empty());
    // On: each change asks for the alias in effect, in order.
    bar->SetPlaySounds(true);
    bar->SetSoundAlias("SystemAsterisk");
    bar->SetActiveFolder(1);
    bar->SetSoundAlias("MenuCommand");
    clickFolder(0);
    ASSERT_EQ(bar->ActiveFolder(), 0);
    EXPECT_EQ(played, (std::vector<std::string>{"SystemAsterisk", "MenuCommand"}));
    // A vetoed change and a click on the open folder play nothing.
    played.clear();
    allowChange = false;
    clickFolder(2);
    allowChange = true;
    clickFolder(0);
    EXPECT_TRUE(played.empty());
    // The program's own player: without an audio device the sound plays silently and the bar
    // keeps its setting; an alias that names no sound and no file switches it off.
    SetSoundPlayer(old);
    bar->SetActiveFolder(1);
    EXPECT_TRUE(bar->PlaySounds());
    bar->SetSoundAlias("NoSuchSound");
    bar->SetActiveFolder(2);
    EXPECT_FALSE(bar->PlaySounds());
}

TEST_F(BarForm, RemovingFolders) {
    ThreeFolders();
    bar->SetActiveFolder(2);
    log.clear();
    bar->RemoveFolder(2);
    EXPECT_EQ(bar->GetFolderCount(), 2);
    EXPECT_EQ(bar->ActiveFolder(), 0);
    bar->RemoveFolder(1);
    bar->RemoveFolder(0);
    EXPECT_EQ(bar->ActiveFolder(), -1);
    bar->PaintBuffer();
    EXPECT_FALSE(bar->ScrollUpButton().Visible());
    EXPECT_FALSE(bar->ScrollDownButton().Visible());
}

TEST_F(BarForm, RemovingAFolderAboveTheOpenOneOpensTheFirstWithEvents) {
    ThreeFolders();
    bar->SetActiveFolder(1);
    log.clear();
    bar->RemoveFolder(0);
    EXPECT_EQ(bar->ActiveFolder(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"change 0", "changed 0"}));
}

TEST_F(BarForm, ParentColourBecomesTheBackground) {
    bar->SetParentColor(true);
    form.SetColor(fw::clRed);
    EXPECT_EQ(bar->BackgroundColor(), fw::clRed);
    bar->SetParentColor(false);
    form.SetColor(fw::clBlue);
    EXPECT_EQ(bar->BackgroundColor(), fw::clRed);
}

TEST_F(BarForm, ItemClicksAndFolderClicks) {
    ThreeFolders();
    bar->PaintBuffer();
    TUiLookOutFolder* f = bar->GetFolder(0);
    const fw::TRect r0 = f->GetItem(0)->IconRect, r1 = f->GetItem(1)->IconRect;
    ASSERT_FALSE(r0.IsEmpty());
    const fw::TPoint p0{(r0.Left + r0.Right) / 2, r0.Top + 5}, p1{(r1.Left + r1.Right) / 2, r1.Top + 5};
    bar->MouseMove({}, p0.X, p0.Y);
    EXPECT_EQ(bar->HotItem(), 0);
    bar->MouseDown(fw::mbLeft, {}, p0.X, p0.Y);
    bar->MouseUp(fw::mbLeft, {}, p0.X, p0.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"item 0"}));
    // Pressing one item and releasing over another clicks nothing.
    log.clear();
    bar->SetAllowRearrange(false);
    bar->MouseMove({}, p0.X, p0.Y);
    bar->MouseDown(fw::mbLeft, {}, p0.X, p0.Y);
    bar->MouseUp(fw::mbLeft, {}, p1.X, p1.Y);
    EXPECT_EQ(log, std::vector<std::string>{});
    // Releasing over empty space reports folder -1.
    bar->MouseMove({}, p0.X, p0.Y);
    bar->MouseDown(fw::mbLeft, {}, p0.X, p0.Y);
    bar->MouseUp(fw::mbLeft, {}, 5, 250);
    EXPECT_EQ(log, (std::vector<std::string>{"folder -1", "changed 0"}));
    // Clicking a folder button opens it.
    log.clear();
    const fw::TRect b2 = bar->GetFolder(2)->ButtonRect;
    bar->MouseDown(fw::mbLeft, {}, b2.Left + 10, b2.Top + 5);
    bar->MouseUp(fw::mbLeft, {}, b2.Left + 10, b2.Top + 5);
    EXPECT_EQ(log, (std::vector<std::string>{"folder 2", "change 2", "changed 2"}));
    EXPECT_EQ(bar->ActiveFolder(), 2);
}

TEST_F(BarForm, DraggingAnItemMovesIt) {
    ThreeFolders();
    bar->PaintBuffer();
    TUiLookOutFolder* f = bar->GetFolder(0);
    TUiLookOutItem* first = f->GetItem(0);
    const fw::TRect r0 = first->IconRect;
    const fw::TPoint p0{(r0.Left + r0.Right) / 2, r0.Top + 5};
    bar->MouseMove({}, p0.X, p0.Y);
    bar->MouseDown(fw::mbLeft, {}, p0.X, p0.Y);
    // Below the last caption: the mark goes after the last item.
    const int below = f->GetItem(2)->LabelRect.Bottom + 3;
    ASSERT_LT(below, bar->ItemArea().Bottom);
    bar->MouseMove({}, 20, below);
    log.clear();
    bar->MouseUp(fw::mbLeft, {}, 20, below);
    EXPECT_EQ(f->GetItem(2), first);
    EXPECT_EQ(f->GetItemCount(), 3);
    // The release lies off every item: after the move it reports a folder click, and the
    // folder it leaves open is reported as changed.
    EXPECT_EQ(log, (std::vector<std::string>{"folder -1", "changed 0"}));
}

TEST_F(BarForm, ADraggedItemOpensTheFolderItPassesWithoutAsking) {
    ThreeFolders();
    bar->PaintBuffer();
    const fw::TRect r0 = bar->GetFolder(0)->GetItem(0)->IconRect;
    const fw::TPoint p0{(r0.Left + r0.Right) / 2, r0.Top + 5};
    bar->MouseMove({}, p0.X, p0.Y);
    bar->MouseDown(fw::mbLeft, {}, p0.X, p0.Y);
    bar->MouseMove({fw::ssLeft}, 5, bar->GetFolder(0)->GetItem(2)->LabelRect.Bottom + 3);
    const fw::TRect b2 = bar->GetFolder(2)->ButtonRect;
    allowChange = false;  // a veto would not count: the drag is not asked
    bar->MouseMove({fw::ssLeft}, b2.Left + 10, b2.Top + 5);
    EXPECT_EQ(bar->ActiveFolder(), 2);
    EXPECT_EQ(log, std::vector<std::string>{"changed 2"});
}

TEST_F(BarForm, SingleBorderIsASunkenClientEdge) {
    ThreeFolders();
    ASSERT_EQ(bar->BorderStyle(), fw::TBorderStyle::bsSingle);
    EXPECT_EQ(bar->ClientWidth(), 116);
    EXPECT_EQ(bar->ClientHeight(), 296);
    bar->PaintBuffer();
    const fw::TCanvas& c = bar->BackBuffer().Canvas();
    EXPECT_EQ(c.Pixels(0, 0), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(c.Pixels(119, 299), fw::ColorToRGB(fw::clBtnHighlight));
    // Buttons and items stand in client coordinates, inside the edge.
    EXPECT_EQ(bar->GetFolder(0)->ButtonRect, fw::Rect(0, 0, 116, 20));
    const fw::TRect b2 = bar->GetFolder(2)->ButtonRect;
    EXPECT_EQ(b2.Bottom, 296);
    // The window's points are moved into the client area: the window's row 297, just above
    // the edge, is the client's last row, on the lowest button.
    bar->MouseDown(fw::mbLeft, {}, 10, 297);
    bar->MouseUp(fw::mbLeft, {}, 10, 297);
    EXPECT_EQ(log, (std::vector<std::string>{"folder 2", "change 2", "changed 2"}));
    // Without the border the client area is the whole window.
    bar->SetBorderStyle(fw::TBorderStyle::bsNone);
    EXPECT_EQ(bar->ClientWidth(), 120);
    bar->PaintBuffer();
    EXPECT_EQ(bar->GetFolder(0)->ButtonRect, fw::Rect(0, 0, 120, 20));
}

// Where the bar draws: upper buttons from the top, lower ones from the bottom (one pixel
// higher etched), the large icon box centred 8 pixels below the open folder's button, the hot
// item's frame white above and left and black below and right, and the insertion mark of a drag.
TEST_F(BarForm, ButtonsIconsHotFrameAndInsertionMarkWhereTheyBelong) {
    ThreeFolders();
    bar->SetBorderStyle(fw::TBorderStyle::bsNone);
    bar->PaintBuffer();
    EXPECT_EQ(bar->GetFolder(0)->ButtonRect, fw::Rect(0, 0, 120, 20));
    EXPECT_EQ(bar->GetFolder(1)->ButtonRect, fw::Rect(0, 260, 120, 280));
    EXPECT_EQ(bar->GetFolder(2)->ButtonRect, fw::Rect(0, 280, 120, 300));
    const fw::TRect ic = bar->GetFolder(0)->GetItem(0)->IconRect;
    EXPECT_EQ(ic, fw::Rect((120 - 32) / 2, 28, (120 - 32) / 2 + 32, 28 + 32 + 4));
    EXPECT_EQ(bar->BackBuffer().Canvas().Pixels(3, 150), fw::ColorToRGB(fw::clInactiveCaption));
    const int x = (ic.Left + ic.Right) / 2, y = ic.Top + 5;
    bar->Perform(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(x, y));
    bar->PaintBuffer();
    const fw::TCanvas& c = bar->BackBuffer().Canvas();
    EXPECT_EQ(c.Pixels(ic.Left - 1, ic.Top + 10), fw::ColorToRGB(fw::clWhite));
    EXPECT_EQ(c.Pixels(ic.Left + 10, ic.Top - 1), fw::ColorToRGB(fw::clWhite));
    EXPECT_EQ(c.Pixels(ic.Right, ic.Top + 10), fw::ColorToRGB(fw::clBlack));
    EXPECT_EQ(c.Pixels(ic.Left + 10, ic.Top + 32), fw::ColorToRGB(fw::clBlack));
    // A drag below the last caption marks the end of the folder, 4 pixels below that caption.
    bar->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(x, y));
    const int below = bar->GetFolder(0)->GetItem(2)->LabelRect.Bottom + 3;
    bar->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, fw::MakeLParam(20, below));
    int markY = -1, target = -1;
    ASSERT_TRUE(bar->InsertionPoint(20, below, markY, target));
    EXPECT_EQ(target, 3);
    EXPECT_EQ(markY, bar->GetFolder(0)->GetItem(2)->LabelRect.Bottom + 4);
    bar->PaintBuffer();
    for (int mx : {5, 60, 114}) EXPECT_EQ(bar->BackBuffer().Canvas().Pixels(mx, markY), fw::ColorToRGB(fw::clBlack)) << mx;
    bar->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(20, below));
    bar->SetDrawingStyle(TUiFolderDrawingStyle::dsEtched);
    bar->PaintBuffer();
    EXPECT_EQ(bar->GetFolder(2)->ButtonRect.Top, 279);
}

// The scroll buttons: down while the last item is cut off, 20 pixels above the next folder's
// button; up once the items scrolled, 5 pixels below the open folder's button.
TEST_F(BarForm, ScrollButtonsStandBesideTheItemsTheyScroll) {
    ThreeFolders();
    bar->SetBorderStyle(fw::TBorderStyle::bsNone);
    for (int i = 0; i < 12; ++i) bar->InsertItem("Item " + std::to_string(i), 0, 99, -1);
    bar->PaintBuffer();
    TUiSpeedButton& down = bar->ScrollDownButton();
    ASSERT_TRUE(down.Visible());
    EXPECT_EQ(down.BoundsRect(), fw::Bounds(100, bar->GetFolder(1)->ButtonRect.Top - 20, 17, 15));
    EXPECT_TRUE(down.AutoRepeat());
    EXPECT_FALSE(bar->ScrollUpButton().Visible());
    down.Click();
    EXPECT_EQ(bar->TopItem(), 1);
    bar->PaintBuffer();
    ASSERT_TRUE(bar->ScrollUpButton().Visible());
    EXPECT_EQ(bar->ScrollUpButton().BoundsRect(), fw::Bounds(100, 25, 17, 15));
}

TEST_F(BarForm, SingleUntitledFolderShowsNoButton) {
    bar->InsertFolder("", 0);
    bar->InsertItem("Only", 0, 0, -1);
    bar->PaintBuffer();
    EXPECT_EQ(bar->FolderAt(5, 5), -1);
    EXPECT_EQ(bar->ItemArea().Top, 8);
}

TEST_F(BarForm, CaptionFitting) {
    fw::TCanvas& c = bar->Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-11);
    const std::string caption = "Logon to VAZ Uzozidi Account";
    const int w = 70;
    const std::string fitted = bar->FitLargeCaption(c, caption, w);
    fw::TRect r = fw::Rect(0, 0, w, 0);
    c.DrawText(fitted, r, fw::DT_CALCRECT | fw::DT_WORDBREAK | fw::DT_CENTER | fw::DT_NOPREFIX);
    EXPECT_LE(r.Width(), w);
    EXPECT_LE(r.Height(), 2 * c.TextHeight("W W"));
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
    EXPECT_EQ(caption.substr(0, fitted.size() - 3), fitted.substr(0, fitted.size() - 3));
    // Short captions stay; a bar narrower than one character ends at the dots.
    EXPECT_EQ(bar->FitLargeCaption(c, "Help", 100), "Help");
    EXPECT_EQ(bar->FitLargeCaption(c, "Two words", 100), "Two words");
    EXPECT_EQ(bar->FitLargeCaption(c, "Wide Words Here", 1), "...");
    EXPECT_EQ(bar->FitLargeCaption(c, "Wide", 1), "...");
}

// A category's name pasted a megabyte long: the caption keeps what its beginning keeps, the
// same as a caption of only that beginning, and is found without measuring the whole text once
// for each character dropped (which took hours).
TEST_F(BarForm, AMegabyteCaptionKeepsWhatItsBeginningKeeps) {
    fw::TCanvas& c = bar->Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-11);
    struct Row {
        const char* name;
        std::string word;
        int width;
    };
    const Row rows[] = {{"words", "Quiz ", 70}, {"long words", "Homework review ", 120}, {"blanks", "a          ", 60}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string caption;
        while (caption.size() < 1000000) caption += r.word;
        const std::string fitted = bar->FitLargeCaption(c, caption, r.width);
        EXPECT_EQ(fitted, bar->FitLargeCaption(c, caption.substr(0, 400), r.width));
        ASSERT_GE(fitted.size(), 3u);
        EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
    }
}

TEST_F(BarForm, HoverEndsAfterThePointerLeaves) {
    fw::TFakeClock clock(45000.0, 100000);
    fw::SetClock(&clock);
    ThreeFolders();
    bar->PaintBuffer();
    const fw::TRect b1 = bar->GetFolder(1)->ButtonRect;
    bar->MouseMove({}, b1.Left + 5, b1.Top + 5);
    EXPECT_EQ(bar->HotButton(), 1);
    bar->Perform(fw::CM_MOUSELEAVE);
    clock.Advance(200);
    fw::Application->ProcessMessages();
    EXPECT_EQ(bar->HotButton(), -1);
    fw::SetClock(nullptr);
}

namespace {
// A bar on a shown form beside a list box that drags itself, with the bar's drag events logged.
struct DragForm : BarForm {
    DragForm() {
        list = new fw::TListBox(&form);
        list->SetParent(&form);
        list->SetBounds(150, 10, 100, 100);
        list->SetDragMode(fw::TDragMode::dmAutomatic);
        bar->OnDragOver = [this](fw::TObject*, fw::TObject* source, int, int, int state, bool& folder, bool& item) {
            sources.push_back(source);
            log.push_back("over " + std::to_string(state));
            folder = acceptFolder;
            item = false;
        };
        bar->OnDragDrop = [this](fw::TObject*, fw::TObject* source, int, int, int folder, int position) {
            sources.push_back(source);
            if (auto* files = dynamic_cast<fw::TDroppedFiles*>(source)) droppedFiles = files->Files;
            log.push_back("drop " + std::to_string(folder) + " " + std::to_string(position));
        };
        ThreeFolders();
        driver.Show();
        bar->PaintBuffer();
    }
    testsupport::FormDriver driver{form};
    fw::TListBox* list;
    std::vector<fw::TObject*> sources;
    std::vector<std::string> droppedFiles;
    bool acceptFolder = true;
};
}  // namespace

TEST_F(DragForm, AListBoxDraggedOntoTheBarFiresItsDragEvents) {
    driver.Drag(*list, *bar);
    // entered, moved over, dropped into the open folder at the insertion point under the mouse
    int markY = -1, target = -1;
    ASSERT_TRUE(bar->InsertionPoint(bar->Width() / 2, bar->Height() / 2, markY, target));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "over 0");
    EXPECT_EQ(log.back(), "drop 0 " + std::to_string(target));
    for (fw::TObject* s : sources) EXPECT_EQ(s, list);
    EXPECT_EQ(bar->TopItem(), 0);
    // refused: no drop reaches the bar
    log.clear();
    acceptFolder = false;
    driver.Drag(*list, *bar);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("drop", 0) == 0; }), 0);
}

TEST_F(DragForm, ADragRestingOverTheScrollButtonScrollsTheItems) {
    fw::TFakeClock clock(45000.0, 100000);
    fw::SetClock(&clock);
    for (int i = 0; i < 12; ++i) bar->InsertItem("Item " + std::to_string(i), 0, -1, 0);
    bar->PaintBuffer();
    ASSERT_TRUE(bar->ScrollDownButton().Visible());
    TUiSpeedButton& down = bar->ScrollDownButton();
    const fw::TPoint over = bar->ClientToScreen({down.Left() + 5, down.Top() + 5});
    list->BeginDrag(true);
    fw::NoteMousePosition(over);
    fw::DragMouseMove(over);  // entering over the button scrolls one item
    EXPECT_EQ(bar->TopItem(), 1);
    for (int tick = 0; tick < 2; ++tick) {
        clock.Advance(200);
        fw::Application->ProcessMessages();
    }
    EXPECT_EQ(bar->TopItem(), 3);  // and one more on every tick while it rests there
    fw::CancelDrag();
    EXPECT_EQ(bar->TopItem(), 0);  // leaving resets the list
    // the drag came in over the button: the bar saw it move there, and no drop
    EXPECT_EQ(log, std::vector<std::string>(log.size(), "over 2"));
    fw::SetClock(nullptr);
}

TEST_F(DragForm, FilesFromAnotherProgramDropOntoTheBar) {
    const fw::TRect b1 = bar->GetFolder(1)->ButtonRect;
    const fw::TRect area = bar->ItemArea();
    EXPECT_TRUE(driver.DragFiles(*bar, {"/home/teacher/Grades 2024.csv", "/home/teacher/notes.txt"}, 30, area.Bottom - 4, true));
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "over 0");
    EXPECT_EQ(log[1], "over 2");
    EXPECT_EQ(log[2], "drop 0 3");
    EXPECT_EQ(droppedFiles, (std::vector<std::string>{"/home/teacher/Grades 2024.csv", "/home/teacher/notes.txt"}));
    // a refused drag leaves again without a drop and opens no folder
    log.clear();
    acceptFolder = false;
    EXPECT_FALSE(driver.DragFiles(*bar, {"/tmp/a.txt"}, b1.Left + 5, b1.Top + 5, true));
    EXPECT_EQ(log, (std::vector<std::string>{"over 0"}));
    EXPECT_EQ(bar->ActiveFolder(), 0);
    // an accepted one over another folder's button opens that folder
    acceptFolder = true;
    EXPECT_TRUE(driver.DragFiles(*bar, {"/tmp/a.txt"}, b1.Left + 5, b1.Top + 5, false));
    EXPECT_EQ(bar->ActiveFolder(), 1);
}
}  // namespace lookout_bar_test
