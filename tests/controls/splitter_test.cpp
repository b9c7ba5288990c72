#include <gtest/gtest.h>

#include "controls/splitter.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "support/ui/form_driver.h"

namespace splitter_test {

using namespace controls;

namespace {
struct SplitterForm : ::testing::Test {
    SplitterForm() {
        form.SetBounds(0, 0, 800, 400);
        new TUiController(&form);
        s = new TUiSplitter(&form);
        s->SetParent(&form);
        s->SetBounds(0, 0, 200, 100);
    }
    fw::TForm form{nullptr};
    TUiSplitter* s;
};
}  // namespace

TEST_F(SplitterForm, DefaultsAndSections) {
    EXPECT_EQ(s->Position(), 100);
    EXPECT_EQ(s->SplitterSize(), 3);
    ASSERT_NE(s->Section(0), nullptr);
    EXPECT_EQ(s->Section(0)->Name(), "SPL1");
    EXPECT_EQ(s->Section(1)->Name(), "SPL2");
    EXPECT_EQ(s->Section(2), nullptr);
    EXPECT_EQ(s->Section(-1), nullptr);
    // 3-D panes are inset by 2 pixels.
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(2, 2, 97, 97));
    EXPECT_EQ(s->Section(1)->BoundsRect(), fw::Bounds(105, 2, 94, 97));
    s->SetCtl3D(false);
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(0, 0, 100, 100));
    EXPECT_EQ(s->Section(1)->BoundsRect(), fw::Bounds(103, 0, 97, 100));
    s->SetOrientation(TSplitterOrientation::soHorizontal);
    s->SetPosition(40);
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(0, 0, 200, 40));
    EXPECT_EQ(s->Section(1)->BoundsRect(), fw::Bounds(0, 43, 200, 57));
}

TEST_F(SplitterForm, PositionIsClampedAndNotified) {
    int resized = 0;
    s->OnResize = [&](fw::TObject*) { ++resized; };
    const std::pair<int, int> cases[] = {{0, 1}, {500, 195}, {-7, 1}, {195, 195}, {60, 60}};
    for (auto [set, expected] : cases) {
        s->SetPosition(set);
        EXPECT_EQ(s->Position(), expected) << set;
    }
    EXPECT_EQ(resized, 5);
}

TEST_F(SplitterForm, AutoScaleKeepsTheProportion) {
    s->SetBounds(0, 0, 400, 100);
    s->SetPosition(100);
    s->SetBounds(0, 0, 600, 100);
    EXPECT_EQ(s->Position(), 150);
    // Moved without a change of width, the position still goes through its setter.
    int resized = 0;
    s->OnResize = [&](fw::TObject*) { ++resized; };
    s->SetBounds(10, 5, 600, 100);
    EXPECT_EQ(s->Position(), 150);
    EXPECT_EQ(resized, 1);
    s->SetBounds(0, 0, 0, 150);  // left + top + width 0: ignored
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(s->Width(), 600);
    EXPECT_EQ(s->Height(), 100);
    // From no width at all there is no proportion: the bar starts again at the edge, clamped
    // in the new width, and the panes are laid out around it.
    s->SetBounds(5, 0, 0, 100);
    s->SetBounds(5, 0, 300, 100);
    EXPECT_EQ(s->Position(), 1);
    EXPECT_EQ(s->Section(1)->Left(), 1 + 3 + 2);
    EXPECT_EQ(resized, 3);
    s->SetAutoScale(false);
    s->SetBounds(0, 0, 300, 100);
    EXPECT_EQ(s->Position(), 1);
}

TEST_F(SplitterForm, DraggingTheBar) {
    int resized = 0;
    s->OnResize = [&](fw::TObject*) { ++resized; };
    // At |P - x| = S the pointer shows the sizing cursor but a press does not drag.
    s->MouseMove({}, 103, 50);
    EXPECT_TRUE(s->Sizing());
    EXPECT_EQ(s->Cursor(), fw::crHSplit);
    s->MouseMove({}, 150, 50);
    EXPECT_FALSE(s->Sizing());
    s->MouseMove({}, 101, 50);
    s->MouseDown(fw::mbLeft, {}, 101, 50);
    const fw::TRect before = s->Section(0)->BoundsRect();
    s->MouseMove({}, 140, 50);
    EXPECT_EQ(s->Position(), 140);
    EXPECT_EQ(s->Section(0)->BoundsRect(), before);  // the sections move at the release
    s->MouseUp(fw::mbLeft, {}, 140, 50);
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(2, 2, 137, 97));
    EXPECT_EQ(resized, 1);

    // With AutoUpdate the sections follow the pointer.
    s->SetAutoUpdate(true);
    s->MouseMove({}, 140, 50);
    s->MouseDown(fw::mbLeft, {}, 140, 50);
    s->MouseMove({}, 80, 50);
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(2, 2, 77, 97));
    s->MouseUp(fw::mbLeft, {}, 80, 50);

    // AllowResize off: no sizing and no drag.
    s->SetAllowResize(false);
    s->MouseMove({}, 80, 50);
    EXPECT_FALSE(s->Sizing());
    s->MouseDown(fw::mbLeft, {}, 80, 50);
    s->MouseMove({}, 120, 50);
    s->MouseUp(fw::mbLeft, {}, 120, 50);
    EXPECT_EQ(s->Position(), 80);
}

// The picture: 3-D panes framed light, shadow and black around the bar in the splitter's
// colour; without 3-D the bar alone in SplitterColor; the grip across the middle third, one
// pixel further right with 3-D.
TEST_F(SplitterForm, PanesBarAndGripInTheirColours) {
    s->SetBounds(0, 0, 200, 99);
    s->SetPosition(100);
    s->SetColor(fw::clRed);
    auto pixel = [&](int x, int y) { return s->BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF; };
    const fw::TColor hi = fw::ColorToRGB(fw::clBtnHighlight), sh = fw::ColorToRGB(fw::clBtnShadow);
    struct Row {
        bool ctl3D, handle;
        int x, y;
        fw::TColor colour;
    };
    const Row rows[] = {
        {true, false, 101, 50, 0x0000FF},  // the bar
        {true, false, 99, 50, hi},        {true, false, 0, 50, sh},     {true, false, 1, 50, 0},
        {true, false, 50, 98, hi},        {true, false, 50, 0, sh},     {true, false, 50, 1, 0},
        {true, false, 199, 50, hi},       {true, false, 103, 50, sh},   {true, false, 104, 50, 0},
        {true, true, 101, 50, 0xFFFFFF},  {true, true, 103, 50, 0x808080},
        {false, false, 101, 10, 0x00FF00},  // SplitterColor
        {false, true, 100, 50, 0xFFFFFF}, {false, true, 102, 50, 0x808080}, {false, true, 101, 33, 0xFFFFFF},
    };
    s->SetSplitterColor(fw::clLime);
    for (const Row& r : rows) {
        s->SetCtl3D(r.ctl3D);
        s->SetShowHandle(r.handle);
        s->PaintBuffer();
        EXPECT_EQ(pixel(r.x, r.y), r.colour) << r.ctl3D << r.handle << " " << r.x << "," << r.y;
    }
}

// Dragging without AutoUpdate inverts a bar S - 1 pixels wide under the pointer and takes it
// away at the release.
TEST_F(SplitterForm, TheDragShowsAnInvertedBar) {
    s->SetCtl3D(false);
    s->SetColorLeft(fw::clWhite);
    s->SetColorRight(fw::clWhite);
    s->PaintBuffer();
    auto pixel = [&](int x, int y) { return s->BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF; };
    const fw::TColor at150 = pixel(150, 50), at152 = pixel(152, 50);
    s->Perform(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(101, 50));
    s->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(101, 50));
    s->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, fw::MakeLParam(150, 50));
    s->PaintBuffer();
    EXPECT_EQ(pixel(150, 50), ~at150 & 0xFFFFFF);
    EXPECT_EQ(pixel(151, 50), ~at150 & 0xFFFFFF);
    EXPECT_EQ(pixel(152, 50), at152);
    s->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(150, 50));
    s->PaintBuffer();
    EXPECT_EQ(s->Position(), 150);
    EXPECT_EQ(pixel(149, 50), at150);  // pane 0 up to the bar again
}

TEST_F(SplitterForm, NestedPaneHasNoInset) {
    auto* inner = new TUiSplitter(&form);
    inner->SetParent(s->Section(1));
    inner->SetAlign(fw::TAlign::alClient);
    s->LayoutSections();
    EXPECT_TRUE(s->Section(1)->Nested());
    EXPECT_EQ(s->Section(1)->BoundsRect(), fw::Bounds(103, 0, 97, 100));
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(2, 2, 97, 97));
}

// A pane's own surface lets the mouse through to the splitter: a drag that starts on the pane
// beside the bar moves the bar, while a control on the pane still takes its clicks.
TEST_F(SplitterForm, PanesLetTheMouseThroughToTheSplitter) {
    s->SetName("Split");
    s->SetCtl3D(false);  // pane 0 then reaches the bar: x 0 to 99
    int resized = 0, clicks = 0;
    s->OnResize = [&](fw::TObject*) { ++resized; };
    auto* button = new fw::TButton(&form);
    button->SetName("PaneButton");
    button->SetParent(s->Section(1));
    button->SetBounds(10, 10, 60, 24);
    button->OnClick = [&](fw::TObject*) { ++clicks; };
    EXPECT_EQ(s->Section(0)->Perform(fw::WM_NCHITTEST), fw::HTTRANSPARENT);
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.DragAt(*s, 99, 50, 150, 50);
    EXPECT_EQ(s->Position(), 150);
    EXPECT_EQ(resized, 1);
    driver.Click("PaneButton");
    EXPECT_EQ(clicks, 1);
}

// bsSingle gives the window a one-pixel black border: the client area is two pixels smaller
// and starts inside it, so the panes, the bar and the pointer all move in by one pixel.
TEST_F(SplitterForm, SingleBorderFramesTheWindowAndShrinksTheClientArea) {
    s->SetBorderStyle(fw::TBorderStyle::bsSingle);
    EXPECT_EQ(s->ClientWidth(), 198);
    EXPECT_EQ(s->ClientHeight(), 98);
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(3, 3, 97, 95));
    EXPECT_EQ(s->Section(1)->BoundsRect(), fw::Bounds(106, 3, 92, 95));
    s->SetPosition(500);
    EXPECT_EQ(s->Position(), 193);  // clamped to the client width
    s->SetPosition(100);
    s->SetColor(fw::clRed);
    s->PaintBuffer();
    auto pixel = [&](int x, int y) { return s->BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF; };
    for (fw::TPoint p : {fw::Point(0, 50), fw::Point(199, 50), fw::Point(50, 0), fw::Point(50, 99)})
        EXPECT_EQ(pixel(p.X, p.Y), 0x000000) << p.X << "," << p.Y;
    // The bar: client x 100..102, one pixel further right in the window.
    EXPECT_EQ(pixel(101, 50), 0x0000FF);
    EXPECT_EQ(pixel(103, 50), 0x0000FF);
    // The pointer over the bar, in window coordinates.
    s->MouseMove({}, 104, 50);
    EXPECT_TRUE(s->Sizing());
    s->MouseDown(fw::mbLeft, {}, 102, 50);
    s->MouseMove({}, 141, 50);
    s->MouseUp(fw::mbLeft, {}, 141, 50);
    EXPECT_EQ(s->Position(), 140);
    // Back to no border: the full window is the client area again.
    s->SetBorderStyle(fw::TBorderStyle::bsNone);
    EXPECT_EQ(s->ClientWidth(), 200);
    EXPECT_EQ(s->Section(0)->BoundsRect(), fw::Bounds(2, 2, 137, 97));
}

}  // namespace splitter_test
