#include <gtest/gtest.h>

#include "controls/speed_button.h"
#include "support/ui/form_driver.h"
#include "framework/core/clock.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"

namespace speed_button_test {

using namespace controls;

namespace {
fw::TBitmap Strip(int w, int h, fw::TColor color = fw::clRed) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf24bit);
    b.Canvas().Brush().SetColor(color);
    b.Canvas().FillRect(fw::Rect(0, 0, w, h));
    return b;
}

struct ButtonForm : ::testing::Test {
    ButtonForm() {
        form.SetBounds(0, 0, 200, 100);
        b = new TUiSpeedButton(&form);
        b->SetParent(&form);
        b->OnClick = [this](fw::TObject*) { ++clicks; };
    }
    fw::TForm form{nullptr};
    TUiSpeedButton* b;
    int clicks = 0;
};
}  // namespace

TEST_F(ButtonForm, Defaults) {
    EXPECT_EQ(b->Width(), 25);
    EXPECT_EQ(b->Height(), 25);
    EXPECT_EQ(b->Layout(), fw::TButtonLayout::blGlyphTop);
    EXPECT_EQ(b->Spacing(), 1);
    EXPECT_EQ(b->Margin(), -1);
    EXPECT_EQ(b->RepeatDelay(), 500);
    EXPECT_EQ(b->RepeatInterval(), 100);
    EXPECT_TRUE(b->GrayedInactive());
    EXPECT_TRUE(b->ShowHint());
}

TEST_F(ButtonForm, GlyphStripsSetTheImageCount) {
    const struct {
        int w, h, before, after;
    } cases[] = {{64, 16, 1, 4}, {80, 16, 2, 1}, {40, 16, 3, 3}, {16, 16, 2, 1}, {48, 16, 1, 3}};
    for (const auto& c : cases) {
        b->SetNumGlyphs(c.before);
        b->SetGlyph(Strip(c.w, c.h));
        EXPECT_EQ(b->NumGlyphs(), c.after) << c.w << "x" << c.h;
    }
    const std::pair<int, int> counts[] = {{7, 5}, {-3, 1}, {0, 2}, {3, 3}, {5, 5}};
    // 0 is passed on to the glyph, which ignores it.
    for (auto [set, got] : counts) {
        b->SetNumGlyphs(2);
        b->SetNumGlyphs(set);
        EXPECT_EQ(b->NumGlyphs(), got) << set;
    }
    b->SetMargin(-2);
    EXPECT_EQ(b->Margin(), -1);
    b->SetMargin(4);
    EXPECT_EQ(b->Margin(), 4);
}

TEST_F(ButtonForm, StateImages) {
    // Two images: red up, green down (the down image needs three).
    fw::TBitmap two(32, 16, fw::TPixelFormat::pf24bit);
    two.Canvas().Brush().SetColor(fw::clRed);
    two.Canvas().FillRect(fw::Rect(0, 0, 16, 16));
    two.Canvas().Brush().SetColor(fw::clLime);
    two.Canvas().FillRect(fw::Rect(16, 0, 32, 16));
    b->SetGlyph(two);
    ASSERT_EQ(b->NumGlyphs(), 2);
    TUiButtonGlyph& g = b->GlyphObject();
    EXPECT_EQ(g.StateImage(TUiButtonState::bsDown)->PixelColor(3, 3), fw::clRed);
    EXPECT_EQ(g.StateImage(TUiButtonState::bsDisabled)->PixelColor(3, 3), fw::clRed);  // first image unchanged
    // One image: disabled is embossed, inactive recoloured.
    fw::TBitmap one(16, 16, fw::TPixelFormat::pf24bit);
    one.Canvas().Brush().SetColor(fw::clWhite);
    one.Canvas().FillRect(fw::Rect(0, 0, 16, 16));
    one.Canvas().SetPixel(4, 4, fw::clNavy);
    one.Canvas().SetPixel(5, 5, 0x404040);
    one.Canvas().SetPixel(6, 6, 0xC0C0C0);
    one.Canvas().SetPixel(0, 15, fw::clFuchsia);
    b->SetGlyph(one);
    ASSERT_EQ(b->NumGlyphs(), 1);
    const fw::TBitmap* inactive = g.StateImage(TUiButtonState::bsInactive);
    EXPECT_EQ(inactive->PixelColor(4, 4), fw::clBlack);
    EXPECT_EQ(inactive->PixelColor(5, 5), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(inactive->PixelColor(6, 6), fw::ColorToRGB(fw::clBtnFace));
    EXPECT_EQ(inactive->PixelColor(1, 1), fw::clWhite);
    const fw::TBitmap* disabled = g.StateImage(TUiButtonState::bsDisabled);
    EXPECT_EQ(disabled->PixelColor(4, 4), fw::ColorToRGB(fw::clBtnShadow));
}

TEST_F(ButtonForm, CaptionAndGlyphLayout) {
    fw::TBitmap c(10, 10);
    c.Canvas().Font().SetName("Arial");
    c.Canvas().Font().SetHeight(-11);
    b->SetGlyph(Strip(16, 16));
    TUiButtonGlyph& g = b->GlyphObject();
    fw::TPoint gp;
    fw::TRect tr;
    // Glyph on top, caption below, the pair centred vertically (margin -1, spacing 1).
    g.CalcLayout(c.Canvas(), fw::Rect(0, 0, 60, 60), "Go", fw::TButtonLayout::blGlyphTop, -1, 1, gp, tr);
    const int th = tr.Height();
    EXPECT_EQ(gp.X, 30 - 8);
    EXPECT_EQ(gp.Y, 30 - (16 + 1 + th) / 2);
    EXPECT_EQ(tr.Top, gp.Y + 16 + 1);
    // Glyph left with margin 4 and spacing -1: the caption centred in what is left.
    g.CalcLayout(c.Canvas(), fw::Rect(10, 0, 110, 30), "Go", fw::TButtonLayout::blGlyphLeft, 4, -1, gp, tr);
    EXPECT_EQ(gp.X, 14);
    const int rest = 100 - (4 + 16);
    EXPECT_EQ(tr.Left, 10 + 4 + 16 + (rest / 2 - tr.Width() / 2));
    // No glyph: the caption alone is centred.
    b->SetGlyph(fw::TBitmap());
    g.CalcLayout(c.Canvas(), fw::Rect(0, 0, 60, 40), "Go", fw::TButtonLayout::blGlyphTop, -1, 1, gp, tr);
    EXPECT_EQ(tr.Left, 30 - tr.Width() / 2);
    EXPECT_EQ(tr.Top, 20 - tr.Height() / 2);
}

namespace {
// A glyph of one colour with the transparent corner (its bottom-left pixel) in fuchsia.
fw::TBitmap Glyph16(fw::TColor colour) {
    fw::TBitmap g = Strip(16, 16, colour);
    g.Canvas().SetPixel(0, 15, fw::clFuchsia);
    return g;
}
fw::TColor SnapshotPixel(TUiSpeedButton& b, int x, int y) { return testsupport::Snapshot(b)->PixelColor(x, y) & 0xFFFFFF; }
}  // namespace

// On a new 25 x 25 button the glyph alone sits inside the 3-pixel bevel, centred: its corner at
// (4, 4); pressed, one pixel right and down.
TEST_F(ButtonForm, TheGlyphSitsCentredInsideTheBevelAndMovesWhenPressed) {
    b->SetGlyph(Glyph16(fw::clRed));
    EXPECT_EQ(SnapshotPixel(*b, 5, 4), 0x0000FFu);
    EXPECT_EQ(SnapshotPixel(*b, 19, 19), 0x0000FFu);
    EXPECT_NE(SnapshotPixel(*b, 3, 3), 0x0000FFu);
    EXPECT_NE(SnapshotPixel(*b, 20, 20), 0x0000FFu);
    b->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(10, 10));
    EXPECT_EQ(SnapshotPixel(*b, 6, 5), 0x0000FFu);
    EXPECT_EQ(SnapshotPixel(*b, 20, 20), 0x0000FFu);
    EXPECT_NE(SnapshotPixel(*b, 5, 4), 0x0000FFu);
    b->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(10, 10));
}

// A flat button without the pointer has no frame and, with GrayedInactive, the recoloured
// image; under the pointer it shows the image and a raised frame; disabled captions are
// embossed in white and grey.
TEST_F(ButtonForm, FlatLooksAndDisabledCaptions) {
    form.Show();
    b->SetBounds(10, 10, 30, 30);
    b->SetGlyph(Glyph16(0x646464));  // r + g + b <= 384: the button shadow when inactive
    b->SetFlat(true);
    const fw::TColor face = fw::ColorToRGB(fw::clBtnFace) & 0xFFFFFF;
    EXPECT_EQ(SnapshotPixel(*b, 0, 0), face);
    EXPECT_EQ(SnapshotPixel(*b, 15, 15), fw::ColorToRGB(fw::clBtnShadow) & 0xFFFFFF);
    b->Perform(fw::CM_MOUSEENTER);
    ASSERT_TRUE(b->MouseInControl());
    EXPECT_EQ(SnapshotPixel(*b, 15, 15), 0x646464u);
    EXPECT_EQ(SnapshotPixel(*b, 0, 0), fw::ColorToRGB(fw::clBtnHighlight) & 0xFFFFFF);
    b->Perform(fw::CM_MOUSELEAVE);
    b->SetGrayedInactive(false);
    EXPECT_EQ(SnapshotPixel(*b, 15, 15), 0x646464u);
    EXPECT_EQ(SnapshotPixel(*b, 0, 0), face);
    // A disabled caption: white moved one pixel right and down, then grey; no black.
    b->SetGlyph(fw::TBitmap());
    b->SetFlat(false);
    b->SetBounds(10, 10, 60, 25);
    b->SetCaption("WWW");
    b->SetEnabled(false);
    auto snap = testsupport::Snapshot(*b);
    int white = 0, grey = 0, black = 0;
    for (int y = 3; y < 22; ++y)
        for (int x = 3; x < 57; ++x) {
            const fw::TColor c = snap->PixelColor(x, y) & 0xFFFFFF;
            white += c == 0xFFFFFF;
            grey += c == 0x808080;
            black += c == 0;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(grey, 0);
    EXPECT_EQ(black, 0);
}

TEST_F(ButtonForm, AReleaseOverTheButtonClicks) {
    b->MouseDown(fw::mbLeft, {}, 5, 5);
    EXPECT_EQ(b->State(), TUiButtonState::bsDown);
    b->MouseUp(fw::mbLeft, {}, 5, 5);
    EXPECT_EQ(clicks, 1);
    // Leaving with the button held and releasing outside: no click.
    b->MouseDown(fw::mbLeft, {}, 5, 5);
    b->MouseMove({}, 60, 5);
    EXPECT_EQ(b->State(), TUiButtonState::bsUp);
    b->MouseUp(fw::mbLeft, {}, 60, 5);
    EXPECT_EQ(clicks, 1);
    // Returning before the release shows it down again and clicks.
    b->MouseDown(fw::mbLeft, {}, 5, 5);
    b->MouseMove({}, 60, 5);
    b->MouseMove({}, 6, 6);
    EXPECT_EQ(b->State(), TUiButtonState::bsDown);
    b->MouseUp(fw::mbLeft, {}, 6, 6);
    EXPECT_EQ(clicks, 2);
    // The right and the middle button click at their release too, the button never going down.
    b->MouseDown(fw::mbRight, {}, 5, 5);
    EXPECT_EQ(b->State(), TUiButtonState::bsUp);
    b->MouseUp(fw::mbRight, {}, 5, 5);
    EXPECT_EQ(clicks, 3);
    b->MouseUp(fw::mbMiddle, {}, 5, 5);
    EXPECT_EQ(clicks, 4);
    b->MouseUp(fw::mbRight, {}, 60, 5);  // released off the button: no click
    EXPECT_EQ(clicks, 4);
    // A disabled button does not go down and does not click.
    b->SetEnabled(false);
    b->MouseDown(fw::mbLeft, {}, 5, 5);
    b->MouseUp(fw::mbLeft, {}, 5, 5);
    b->MouseUp(fw::mbRight, {}, 5, 5);
    EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonForm, AutoRepeatWhileHeld) {
    fw::TFakeClock clock(45000.0, 100000);
    fw::SetClock(&clock);
    b->SetAutoRepeat(true);
    b->MouseDown(fw::mbLeft, {}, 5, 5);
    clock.Advance(499);
    fw::Application->ProcessMessages();
    EXPECT_EQ(clicks, 0);
    clock.Advance(1);
    fw::Application->ProcessMessages();
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 3; ++i) {
        clock.Advance(100);
        fw::Application->ProcessMessages();
    }
    EXPECT_EQ(clicks, 4);
    // Off the button the repetition pauses.
    b->MouseMove({}, 80, 5);
    clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_EQ(clicks, 4);
    b->MouseUp(fw::mbLeft, {}, 80, 5);
    clock.Advance(500);
    fw::Application->ProcessMessages();
    EXPECT_EQ(clicks, 4);
    fw::SetClock(nullptr);
}

// A press and release through the window's mouse events clicks once: the button's own press
// logic clicks, the window's mouse messages do not click it a second time.
TEST(SpeedButtonWindow, OneClickPerPressThroughTheWindow) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* b = new TUiSpeedButton(&form);
    b->SetName("Button");
    b->SetParent(&form);
    b->SetBounds(10, 10, 100, 28);
    int clicks = 0;
    b->OnClick = [&](fw::TObject*) { ++clicks; };
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.Click("Button");
    driver.ProcessMessages();
    EXPECT_EQ(clicks, 1);
    driver.Click("Button");
    EXPECT_EQ(clicks, 2);
}
// A double click through the window presses the button again and then fires OnDblClick; each
// release clicks.
TEST(SpeedButtonWindow, ADoubleClickThroughTheWindowFiresOnDblClickOnce) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* b = new TUiSpeedButton(&form);
    b->SetName("Button");
    b->SetParent(&form);
    b->SetBounds(10, 10, 100, 28);
    std::vector<std::string> log;
    b->OnClick = [&](fw::TObject*) { log.push_back("click"); };
    b->OnDblClick = [&](fw::TObject*) { log.push_back("double " + std::to_string(static_cast<int>(b->State()))); };
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.DoubleClick(*b);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "double 1", "click"}));
    // A disabled button stays up: no double click.
    log.clear();
    b->SetEnabled(false);
    b->Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, fw::MakeLParam(5, 5));
    EXPECT_TRUE(log.empty());
}
// A left press or double click already waiting in the queue when the button goes down is taken
// off the queue when it lies on the button, so a fast second click does not press again.
TEST(SpeedButtonWindow, AWaitingSecondPressOnTheButtonIsDropped) {
    struct Case {
        fw::UINT second;
        int x, y;
        int presses;  // OnMouseDown calls in all
    };
    const Case cases[] = {
        {fw::WM_LBUTTONDOWN, 6, 6, 1},
        {fw::WM_LBUTTONDBLCLK, 99, 28, 1},  // the last row still counts
        {fw::WM_LBUTTONDOWN, 100, 6, 2},    // beside the button
        {fw::WM_RBUTTONDOWN, 6, 6, 2},      // another button
    };
    for (const Case& c : cases) {
        fw::TForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        auto* b = new TUiSpeedButton(&form);
        b->SetParent(&form);
        b->SetBounds(10, 10, 100, 28);
        int presses = 0;
        b->OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { ++presses; };
        form.Show();
        fw::PostMessage(b->Handle(), fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(5, 5));
        fw::PostMessage(b->Handle(), c.second, fw::MK_LBUTTON, fw::MakeLParam(c.x, c.y));
        fw::Application->ProcessMessages();
        EXPECT_EQ(presses, c.presses) << c.second << " at " << c.x << "," << c.y;
    }
}
}  // namespace speed_button_test
