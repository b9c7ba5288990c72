// Window scroll bars, partial painting, pixel scrolling and the caret of custom controls.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "support/ui/form_driver.h"

namespace window_api_test {

using namespace fw;

namespace {

// Paints horizontal stripes, one colour per 10-pixel row band, numbered by a counter so a
// repaint shows; records the clip of every Paint and every scroll message.
class Striped : public TCustomControl {
public:
    explicit Striped(TComponent* owner) : TCustomControl(owner) {}
    std::vector<TRect> paintClips;
    std::vector<std::pair<UINT, int>> scrolls;
    std::vector<std::pair<int, int>> sizes;
    TColor fill = clBlue;
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_VSCROLL || m.Msg == WM_HSCROLL) scrolls.emplace_back(m.Msg, LoWord(static_cast<LPARAM>(m.WParam)));
        if (m.Msg == WM_SIZE) sizes.emplace_back(LoWord(m.LParam), HiWord(m.LParam));
        TCustomControl::WndProc(m);
    }

protected:
    void Paint() override {
        paintClips.push_back(Canvas().ClipRect());
        Canvas().Brush().SetColor(fill);
        Canvas().FillRect(Rect(0, 0, Width(), Height()));
    }
};

}  // namespace

TEST(ScrollBars, ScrollInfoKeepsThePositionInRangeAndShowsTheBarWhenItScrolls) {
    TForm form;
    auto* s = new Striped(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 100, 80);
    HWND h = s->Handle();
    TScrollInfo si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 200;
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, si), 90) << "the thumb stops at nMax - nPage + 1";
    EXPECT_TRUE(IsScrollBarShown(h, SB_VERT));
    EXPECT_EQ(s->ClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
    ASSERT_FALSE(s->sizes.empty());
    EXPECT_EQ(s->sizes.back().first, 84) << "the window hears of its smaller client area";
    TScrollInfo back;
    back.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, back));
    EXPECT_EQ(back.nMax, 99);
    EXPECT_EQ(back.nPage, 10u);
    EXPECT_EQ(back.nPos, 90);
    // A range that no longer scrolls hides the bar, or disables it on request.
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 5;
    SetScrollInfo(h, SB_VERT, si);
    EXPECT_FALSE(IsScrollBarShown(h, SB_VERT));
    EXPECT_EQ(s->ClientWidth(), 100);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    SetScrollInfo(h, SB_VERT, si);
    EXPECT_TRUE(IsScrollBarShown(h, SB_VERT));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
    EXPECT_FALSE(GetScrollInfo(0x7FFFFFF0, SB_VERT, back)) << "no such window";
}

TEST(ScrollBars, TheTeachersClickIsAMessageAndTheWindowDecidesThePosition) {
    TForm form;
    auto* s = new Striped(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 100, 80);
    HWND h = s->Handle();
    SetScrollRange(h, SB_VERT, 0, 50);
    form.Show();
    auto* bar = s->Widget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_GE(s->scrolls.size(), 2u);
    EXPECT_EQ(s->scrolls[0], (std::pair<UINT, int>{WM_VSCROLL, SB_LINEDOWN}));
    EXPECT_EQ(s->scrolls[1], (std::pair<UINT, int>{WM_VSCROLL, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0) << "the position is the window's to set";
    EXPECT_EQ(bar->value(), 0);
    // A window that follows the message moves the thumb.
    s->scrolls.clear();
    s->OnMouseDown = nullptr;
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(s->scrolls[0].second, SB_PAGEDOWN);
    SetScrollPos(h, SB_VERT, 7);
    EXPECT_EQ(bar->value(), 7);
}

TEST(PartialPaint, AnInvalidatedRectangleIsAllThatIsPainted) {
    TForm form;
    auto* s = new Striped(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 40, 40);
    form.Show();
    testsupport::Snapshot(*s);
    s->paintClips.clear();
    s->fill = clRed;
    TRect r = Rect(10, 10, 20, 15);
    InvalidateRect(s->Handle(), &r);
    auto shot = testsupport::Snapshot(*s);
    ASSERT_EQ(s->paintClips.size(), 1u);
    EXPECT_EQ(s->paintClips[0], r);
    EXPECT_EQ(shot->Canvas().Pixels(10, 10), clRed);
    EXPECT_EQ(shot->Canvas().Pixels(20, 10), clBlue) << "outside the rectangle the old pixels stay";
    EXPECT_EQ(shot->Canvas().Pixels(9, 9), clBlue);
}

TEST(PartialPaint, ScrollWindowMovesPixelsAndRepaintsOnlyTheUncoveredBand) {
    TForm form;
    auto* s = new Striped(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 30, 30);
    form.Show();
    testsupport::Snapshot(*s);
    // A marker drawn outside Paint moves with the pixels.
    s->Canvas().SetPixel(5, 20, clYellow);
    s->paintClips.clear();
    s->fill = clGreen;
    ScrollWindowEx(s->Handle(), 0, -10, nullptr, nullptr, SW_INVALIDATE);
    auto shot = testsupport::Snapshot(*s);
    EXPECT_EQ(shot->Canvas().Pixels(5, 10), clYellow);
    ASSERT_EQ(s->paintClips.size(), 1u);
    EXPECT_EQ(s->paintClips[0], Rect(0, 20, 30, 30));
    EXPECT_EQ(shot->Canvas().Pixels(5, 25), clGreen);
    EXPECT_EQ(shot->Canvas().Pixels(5, 15), clBlue);
}

TEST(Caret, ShowsInvertedWhereItIsAndGoesWhenHidden) {
    TForm form;
    auto* s = new Striped(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 30, 30);
    s->fill = clBlack;
    form.Show();
    ASSERT_TRUE(CreateCaret(s->Handle(), 2, 12));
    SetCaretPos(5, 4);
    TRect r;
    EXPECT_FALSE(CaretShownIn(s->Handle(), r)) << "a new caret is hidden";
    ShowCaret(s->Handle());
    ASSERT_TRUE(CaretShownIn(s->Handle(), r));
    EXPECT_EQ(r, Rect(5, 4, 7, 16));
    auto shot = testsupport::Snapshot(*s);
    EXPECT_EQ(shot->Canvas().Pixels(5, 4), clWhite);
    EXPECT_EQ(shot->Canvas().Pixels(7, 4), clBlack);
    HideCaret(s->Handle());
    HideCaret(s->Handle());
    ShowCaret(s->Handle());
    EXPECT_FALSE(CaretShownIn(s->Handle(), r)) << "hiding counts: two hides need two shows";
    ShowCaret(s->Handle());
    EXPECT_TRUE(CaretShownIn(s->Handle(), r));
    EXPECT_EQ(testsupport::Snapshot(*s)->Canvas().Pixels(5, 4), clWhite);
    DestroyCaret();
    EXPECT_EQ(testsupport::Snapshot(*s)->Canvas().Pixels(5, 4), clBlack);
}

TEST(Hooks, AMouseHookSeesEveryPressUntilRemoved) {
    TForm form;
    auto* s = new Striped(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 30, 30);
    auto* other = new Striped(&form);
    other->SetParent(&form);
    other->SetBounds(40, 0, 30, 30);
    std::vector<std::pair<UINT, HWND>> seen;
    uintptr_t hook = SetMouseHook([&](UINT msg, HWND target, const TPoint&) { seen.emplace_back(msg, target); });
    testsupport::FormDriver d(form);
    d.Show();
    d.Click(*s);
    d.ClickAt(*other, 5, 5, mbRight);
    ASSERT_EQ(seen.size(), 2u) << "one call per press, not one per widget the press passes";
    EXPECT_EQ(seen[0], (std::pair<UINT, HWND>{WM_LBUTTONDOWN, s->Handle()}));
    EXPECT_EQ(seen[1], (std::pair<UINT, HWND>{WM_RBUTTONDOWN, other->Handle()}));
    EXPECT_TRUE(UnhookWindowsHook(hook));
    EXPECT_FALSE(UnhookWindowsHook(hook));
    d.Click(*s);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Hooks, ADropDownFormLeavesTheActiveFormActive) {
    TForm owner;
    TForm drop;
    drop.SetDropDown(true);
    int activations = 0;
    drop.OnActivate = [&](TObject*) { ++activations; };
    owner.Show();
    drop.Show();
    EXPECT_TRUE(drop.Visible());
    EXPECT_EQ(Screen->ActiveForm(), &owner);
    EXPECT_EQ(activations, 0);
}
}  // namespace window_api_test
