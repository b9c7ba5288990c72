// The editor window's view: the two window scroll bars and their messages, the mouse wheel, the
// caret over the text, focus changes, the client size and word wrap, and the zoom settings with
// the auto zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/clipboard.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "richtext/editor/window/rt_edit_p.h"
#include "window_keys_fixture.h"

namespace window_scroll_test {

using namespace richtext;
using rtwindowtest::EditorForm;

namespace {

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }

// A text of many short paragraphs.
std::string Lines(int count) {
    std::string body;
    for (int i = 0; i < count; ++i) body += "line " + std::to_string(i) + "\\par ";
    return Doc(body + "end");
}

fw::TScrollInfo BarInfo(EditorForm& f, int bar) {
    fw::TScrollInfo info;
    info.fMask = fw::SIF_ALL;
    fw::GetScrollInfo(f.ed->Handle(), bar, info);
    return info;
}

void Scroll(EditorForm& f, fw::UINT msg, int code, int pos) {
    f.ed->Perform(msg, static_cast<fw::WPARAM>(code) | (static_cast<fw::WPARAM>(pos) << 16), 0);
}

void Wheel(EditorForm& f, int delta) {
    f.ed->Perform(fw::WM_MOUSEWHEEL, static_cast<fw::WPARAM>(static_cast<uint16_t>(delta)) << 16,
                  fw::MakeLParam(20, 20));
}

// The line whose top lies at or above y and whose bottom below it.
bool IsLineTopNear(TRtEditorEngine& e, int32_t y) {
    for (TParagraph* p = e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next)
            if (l->Top == e.ScrollY) return l->Top <= y && l->Top + l->Height > y;
    return false;
}

class StateEdit : public rtwindowtest::Edit {
public:
    explicit StateEdit(fw::TComponent* owner) : rtwindowtest::Edit(owner) {}
    void DoEditState(fw::TObject*, bool selection, bool clipboard) override {
        States.push_back({selection, clipboard});
    }
    std::vector<std::pair<bool, bool>> States;
};

}  // namespace

// ---- zoom ----

TEST(WindowScroll, AutoZoomFitsThePageIntoTheClientArea) {
    struct Case {
        const char* Name;
        TRtAutoZoom Mode;
        int Expected;
    };
    // 565 pixels of text width and 864 of height at 96 pixels per inch, plus 10 each
    const std::vector<Case> cases = {
        {"full page takes the smaller of 30000/575 and 40000/874", TRtAutoZoom::rtAutoZoomFullPage, 46},
        {"width takes 30000/575", TRtAutoZoom::rtAutoZoomWidth, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorForm f(300, 400, false);
        f.ed->SetClientWidth(300);
        f.ed->SetClientHeight(400);
        ASSERT_EQ(f.ed->ClientWidth(), 300);
        ASSERT_EQ(f.ed->ClientHeight(), 400);
        ASSERT_EQ(f.E().Header->PageWidth(), 12240);
        ASSERT_EQ(f.E().Header->PageHeight(), 15840);
        ASSERT_EQ(f.E().Header->LeftMargin(), 1880);
        ASSERT_EQ(f.E().Header->TopMargin(), 1440);
        int changes = 0;
        f.ed->OnChangeZooming = [&](fw::TObject*) { ++changes; };
        f.ed->SetAutoZoom(c.Mode);
        EXPECT_EQ(f.ed->Zooming(), c.Expected);
        EXPECT_EQ(f.ed->AutoZoom(), c.Mode) << "the auto zoom keeps itself on";
        EXPECT_EQ(changes, 1);
    }
}

TEST(WindowScroll, ZoomingAndResizingKeepTheirLimits) {
    const std::vector<std::pair<int, int>> cases = {{0, 100}, {-5, 100}, {1, 10}, {5, 10}, {10, 10},
                                                    {11, 11}, {250, 250}, {1000, 1000}, {1001, 1000}, {50000, 1000}};
    for (auto [value, expected] : cases) {
        SCOPED_TRACE(value);
        EditorForm f;
        f.Load(Doc("some text"));
        f.ed->SetZooming(150);
        f.ed->SetZooming(value);
        EXPECT_EQ(f.ed->Zooming(), expected);
        f.ed->SetResizing(150);
        f.ed->SetResizing(value);
        EXPECT_EQ(f.ed->Resizing(), expected);
    }
}

TEST(WindowScroll, SettingTheZoomSwitchesTheAutoZoomOffButTheResizeMessageKeepsIt) {
    EditorForm f(300, 400, false);
    f.ed->SetAutoZoom(TRtAutoZoom::rtAutoZoomWidth);
    const int before = f.ed->Zooming();
    // the window grows: three size changes, one posted auto-zoom message
    f.ed->SetClientWidth(600);
    for (int i = 0; i < 3; ++i) f.ed->PostAutoZoom();
    EXPECT_TRUE(f.ed->AutoZoomPending());
    int messages = 0;
    fw::TMsg msg;
    while (fw::PeekMessage(msg, f.ed->Handle(), WM_RT_AUTOZOOM, WM_RT_AUTOZOOM, fw::PM_REMOVE)) {
        ++messages;
        fw::DispatchMessage(msg);
    }
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(f.ed->AutoZoomPending());
    EXPECT_GT(f.ed->Zooming(), before);
    EXPECT_EQ(f.ed->AutoZoom(), TRtAutoZoom::rtAutoZoomWidth);
    f.ed->SetZooming(150);
    EXPECT_EQ(f.ed->Zooming(), 150);
    EXPECT_EQ(f.ed->AutoZoom(), TRtAutoZoom::rtAutoZoomOff);
    f.ed->AutoZoomMessage();
    EXPECT_EQ(f.ed->Zooming(), 150) << "with the auto zoom off the message changes nothing";
}

TEST(WindowScroll, AutoZoomWithoutRoomOrWithoutAPageChangesNothing) {
    struct Case {
        const char* Name;
        int Width, Height;  // client size
        int32_t PageWidth, Left, Right;
        int32_t XOffset;
    };
    const std::vector<Case> cases = {
        {"margins fill the page", 300, 400, 3760, 1880, 1880, 0},
        {"margins wider than the page", 300, 400, 2000, 1880, 1880, 0},
        {"an offset that swallows the page", 300, 400, 12240, 1880, 1880, -400},
        {"a client area of no width", 0, 400, 12240, 1880, 1880, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorForm f(300, 400, false);
        f.E().Header->SetPageWidth(c.PageWidth);
        f.E().Header->SetLeftMargin(c.Left);
        f.E().Header->SetRightMargin(c.Right);
        f.E().XOffset = c.XOffset;
        f.ed->SetClientWidth(c.Width);
        f.ed->SetClientHeight(c.Height);
        f.ed->SetAutoZoom(TRtAutoZoom::rtAutoZoomWidth);
        EXPECT_EQ(f.ed->Zooming(), 100);
        f.ed->ApplyAutoZoom(true);
        EXPECT_EQ(f.ed->Zooming(), 100);
    }
}

// ---- scroll bars ----

TEST(WindowScroll, ALongTextCountsItsScrollBarInHundredsOfUnits) {
    EditorForm f(300, 200);
    f.ed->SetScrollBars(fw::TScrollStyle::ssVertical);
    f.Load(Lines(1500));
    TRtEditorEngine& e = f.E();
    const int32_t visible = e.ScreenToLayout(e.WindowHeight);
    ASSERT_GT(e.FormattedTextHeight - visible, 10000);
    // the text is 20000 units taller than the window
    e.FormattedTextHeight = visible + 20000;
    f.ed->UpdateVertScrollBar();
    fw::TScrollInfo info = BarInfo(f, fw::SB_VERT);
    const int page = visible / 100;
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, 200) << "the thumb runs over 200 positions";
    EXPECT_EQ(static_cast<int>(info.nPage), page + 1);
    EXPECT_EQ(f.ed->St().VertRange, 200);
    EXPECT_EQ(f.ed->St().LineStep, 1);
    EXPECT_TRUE(fw::IsScrollBarShown(f.ed->Handle(), fw::SB_VERT));
    // thumb position 50 is 5000 units down (at the line there)
    int ypos = 0;
    e.OnYPosChanged = [&](TRtRTFTextPaint*) { ++ypos; };
    Scroll(f, fw::WM_VSCROLL, fw::SB_THUMBPOSITION, 50);
    EXPECT_TRUE(IsLineTopNear(e, 5000)) << e.ScrollY;
    EXPECT_EQ(ypos, 1);
    EXPECT_EQ(BarInfo(f, fw::SB_VERT).nPos, e.ScrollY / 100);
}

TEST(WindowScroll, AShortTextCountsItsScrollBarInUnits) {
    EditorForm f(300, 200);
    f.ed->SetScrollBars(fw::TScrollStyle::ssVertical);
    f.Load(Lines(40));
    TRtEditorEngine& e = f.E();
    const int32_t visible = e.ScreenToLayout(e.WindowHeight);
    const int32_t range = e.FormattedTextHeight - visible;
    ASSERT_GT(range, 0);
    ASSERT_LE(range, 10000);
    EXPECT_EQ(f.ed->St().VertRange, range);
    EXPECT_EQ(f.ed->St().LineStep, 16);
    fw::TScrollInfo info = BarInfo(f, fw::SB_VERT);
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, range);
    Scroll(f, fw::WM_VSCROLL, fw::SB_LINEDOWN, 0);
    EXPECT_EQ(e.ScrollY, 16);
    Scroll(f, fw::WM_VSCROLL, fw::SB_LINEUP, 0);
    EXPECT_EQ(e.ScrollY, 0);
    Scroll(f, fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
    EXPECT_GT(e.ScrollY, 0);
    Scroll(f, fw::WM_VSCROLL, 9, 0);  // no scroll code: ignored
    Scroll(f, fw::WM_VSCROLL, fw::SB_TOP, 0);
    EXPECT_EQ(e.ScrollY, 0);
    // a text that fits has no bar
    f.Load(Doc("short"));
    EXPECT_FALSE(fw::IsScrollBarShown(f.ed->Handle(), fw::SB_VERT));
}

TEST(WindowScroll, TheHorizontalBarShowsOnlyWithoutWordWrap) {
    const std::string wide = Doc(std::string(300, 'w') + "\\par short");
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "word wrap" : "no word wrap");
        EditorForm f(300, 200, wrap);
        f.ed->SetScrollBars(fw::TScrollStyle::ssBoth);
        f.Load(wide);
        f.ed->UpdateHorzScrollBar();
        EXPECT_EQ(fw::IsScrollBarShown(f.ed->Handle(), fw::SB_HORZ), !wrap);
        if (!wrap) {
            const TRtEditorEngine& e = f.E();
            EXPECT_EQ(f.ed->St().HorzRange, e.TextWidthScreen + e.LeftOffset + e.RightOffset - e.WindowWidth);
            Scroll(f, fw::WM_HSCROLL, fw::SB_LINERIGHT, 0);
            EXPECT_LT(e.HorzScroll, 0);
            Scroll(f, fw::WM_HSCROLL, fw::SB_LEFT, 0);
            EXPECT_EQ(e.HorzScroll, 0);
        }
    }
}

TEST(WindowScroll, TheHorizontalBarIsHiddenOnlyAfterTheThumbDragEnds) {
    EditorForm f(300, 200, false);
    f.ed->SetScrollBars(fw::TScrollStyle::ssBoth);
    f.Load(Doc([] {
        std::string b = std::string(300, 'w');
        for (int i = 0; i < 60; ++i) b += "\\par line";
        return b;
    }()));
    f.ed->UpdateHorzScrollBar();
    const fw::HWND h = f.ed->Handle();
    ASSERT_TRUE(fw::IsScrollBarShown(h, fw::SB_HORZ));
    ASSERT_TRUE(fw::IsScrollBarShown(h, fw::SB_VERT));
    Scroll(f, fw::WM_VSCROLL, fw::SB_THUMBTRACK, 3);
    EXPECT_TRUE(f.ed->ScrollTracking());
    f.ed->SetWordWrap(true);  // the text no longer needs the horizontal bar
    f.ed->UpdateHorzScrollBar();
    EXPECT_TRUE(fw::IsScrollBarShown(h, fw::SB_HORZ)) << "not while the thumb is dragged";
    f.ed->Perform(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(5, 5));
    EXPECT_FALSE(f.ed->ScrollTracking());
    EXPECT_FALSE(fw::IsScrollBarShown(h, fw::SB_HORZ));
    EXPECT_TRUE(fw::IsScrollBarShown(h, fw::SB_VERT)) << "the vertical bar stays";
}

TEST(WindowScroll, ScrollBarStylesDecideWhichBarsShow) {
    struct Case {
        fw::TScrollStyle Style;
        bool Vert;
    };
    for (const Case& c : {Case{fw::TScrollStyle::ssNone, false}, Case{fw::TScrollStyle::ssVertical, true},
                          Case{fw::TScrollStyle::ssHorizontal, false}, Case{fw::TScrollStyle::ssBoth, true}}) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        EditorForm f(300, 200);
        f.ed->SetScrollBars(fw::TScrollStyle::ssBoth);
        f.Load(Lines(60));
        f.ed->SetScrollBars(c.Style);
        EXPECT_EQ(f.ed->ScrollBars(), c.Style);
        EXPECT_EQ(fw::IsScrollBarShown(f.ed->Handle(), fw::SB_VERT), c.Vert);
        EXPECT_FALSE(fw::IsScrollBarShown(f.ed->Handle(), fw::SB_HORZ)) << "word wrap shows no horizontal bar";
    }
}

TEST(WindowScroll, TheWheelScrollsALinePerNotchAndReportsIt) {
    EditorForm f(300, 200);
    f.Load(Lines(60));
    TRtEditorEngine& e = f.E();
    int ypos = 0;
    e.OnYPosChanged = [&](TRtRTFTextPaint*) { ++ypos; };
    Wheel(f, -120);
    EXPECT_EQ(e.ScrollY, 16);
    Wheel(f, -120);
    EXPECT_EQ(e.ScrollY, 32);
    Wheel(f, 120);
    EXPECT_EQ(e.ScrollY, 16);
    EXPECT_EQ(ypos, 3);
    // a touchpad's small steps make a line once they add up to a notch; two notches at once, two lines
    for (int i = 0; i < 7; ++i) Wheel(f, -15);
    EXPECT_EQ(e.ScrollY, 16);
    Wheel(f, -15);
    EXPECT_EQ(e.ScrollY, 32);
    Wheel(f, 240);
    EXPECT_EQ(e.ScrollY, 0);
    EXPECT_EQ(ypos, 6);
    // at the end of the text the wheel scrolls no further, and still reports
    Scroll(f, fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
    const int32_t bottom = e.ScrollY;
    ASSERT_GT(bottom, 0);
    ypos = 0;
    Wheel(f, -120);
    EXPECT_EQ(e.ScrollY, bottom);
    EXPECT_EQ(ypos, 1);
}

TEST(WindowScroll, CtrlPageDownScrollsTheViewAndLeavesTheCursor) {
    EditorForm f(300, 200);
    f.ed->SetScrollBars(fw::TScrollStyle::ssVertical);
    f.Load(Lines(60));
    TRtEditorEngine& e = f.E();
    f.At(3);
    f.driver->PressKey(fw::VK_NEXT, {fw::ssCtrl});
    EXPECT_GT(e.ScrollY, 0);
    EXPECT_LE(e.ScrollY, e.ScreenToLayout(e.WindowHeight));
    EXPECT_EQ(f.Offset(), 3);
    EXPECT_EQ(BarInfo(f, fw::SB_VERT).nPos, e.ScrollY) << "the bar follows the view";
    f.driver->PressKey(fw::VK_PRIOR, {fw::ssCtrl});
    EXPECT_EQ(e.ScrollY, 0);
    EXPECT_EQ(f.Offset(), 3);
    // without Ctrl the cursor moves a page
    f.driver->PressKey(fw::VK_NEXT);
    EXPECT_GT(f.Offset(), 3);
}

// ---- client size, word wrap ----

TEST(WindowScroll, TheEngineFollowsTheClientSizeAndWordWrap) {
    EditorForm f(300, 200, false);
    f.Load(Doc(std::string(200, 'a') + " " + std::string(10, 'b')));
    f.ed->SetBounds(10, 10, 250, 150);
    f.ed->UpdateClientSize();
    // The text area: the client area inside the single border.
    EXPECT_EQ(f.E().WindowWidth, f.ed->ClientWidth() - 2);
    EXPECT_EQ(f.E().WindowHeight, f.ed->ClientHeight() - 2);
    EXPECT_FALSE(f.ed->EditBoxModes.Contains(rtemLimitTextWidth));
    const int chunksBefore = [&] {
        int n = 0;
        for (TLine* l = f.E().Paragraphs->FirstLine; l; l = l->Next) ++n;
        return n;
    }();
    f.ed->SetWordWrap(true);
    EXPECT_TRUE(f.ed->WordWrap());
    EXPECT_TRUE(f.ed->EditBoxModes.Contains(rtemLimitTextWidth));
    int chunks = 0;
    for (TLine* l = f.E().Paragraphs->FirstLine; l; l = l->Next) ++chunks;
    EXPECT_GT(chunks, chunksBefore) << "the text wraps at the window";
    f.ed->SetWordWrap(false);
    EXPECT_FALSE(f.ed->EditBoxModes.Contains(rtemLimitTextWidth));
}

TEST(WindowScroll, ANewSizeReachesTheEngineAtOnceAndAnAutoZoomFollowsOnce) {
    // word wrap, auto zoom, auto-zoom messages waiting after the resize
    struct Case {
        bool Wrap;
        TRtAutoZoom Zoom;
        int Posted;
    };
    const std::vector<Case> cases = {
        {false, TRtAutoZoom::rtAutoZoomOff, 0},      {true, TRtAutoZoom::rtAutoZoomOff, 0},
        {false, TRtAutoZoom::rtAutoZoomWidth, 1},    {true, TRtAutoZoom::rtAutoZoomWidth, 0},
        {false, TRtAutoZoom::rtAutoZoomFullPage, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Wrap ? "word wrap, " : "no word wrap, ") + "auto zoom " +
                     std::to_string(static_cast<int>(c.Zoom)));
        EditorForm f(300, 200, c.Wrap);
        f.ed->SetScrollBars(fw::TScrollStyle::ssBoth);
        f.Load(Doc(std::string(300, 'w')));
        f.ed->SetAutoZoom(c.Zoom);
        f.ed->SetBounds(10, 10, 420, 260);
        TRtEditorEngine& e = f.E();
        // the text area of the new size, before any posted message is handled
        EXPECT_EQ(e.WindowWidth, f.ed->TextAreaWidth());
        EXPECT_EQ(e.WindowHeight, f.ed->TextAreaHeight());
        EXPECT_EQ(f.ed->TextAreaWidth(), 418);
        int posted = 0;
        fw::TMsg msg;
        while (fw::PeekMessage(msg, f.ed->Handle(), WM_RT_AUTOZOOM, WM_RT_AUTOZOOM, fw::PM_REMOVE)) {
            ++posted;
            fw::DispatchMessage(msg);
        }
        EXPECT_EQ(posted, c.Posted);
        EXPECT_EQ(e.WindowWidth, f.ed->TextAreaWidth());
        EXPECT_EQ(f.ed->AutoZoom(), c.Zoom);
    }
}

// ---- caret and focus ----

TEST(WindowScroll, TheCaretFollowsTheCursorWhileTheControlHasTheFocus) {
    richtext::InitializeRichTextDocument();
    EditorForm f(300, 200);
    auto* ed = new StateEdit(f.form.get());
    ed->SetBounds(10, 10, 300, 200);
    ed->SetParent(f.form.get());
    ed->Engine().SetCanvas(&ed->Canvas());
    ed->Engine().SetPaintModes(0);
    ed->SetWordWrap(true);
    ed->UpdateClientSize();
    ed->Engine().LoadFromString(Doc("caret line"), "RTF");
    ed->Engine().ReformatAll();
    ed->Engine().CurPar = ed->Engine().Paragraphs;
    ed->Engine().CurLine = ed->Engine().CurPar->FirstLine;
    ed->Engine().CurPos = 0;
    f.driver->Focus(*ed);
    const fw::HWND h = ed->Handle();
    fw::TRect r;
    ASSERT_TRUE(fw::CaretShownIn(h, r));
    EXPECT_EQ(r.Width(), 1);
    const int startX = r.Left;
    EXPECT_EQ(startX, ed->Engine().CaretX + ed->Engine().HorzScroll);
    f.driver->PressKey(fw::VK_END);
    ASSERT_TRUE(fw::CaretShownIn(h, r));
    EXPECT_GT(r.Left, startX);
    EXPECT_EQ(r.Left, ed->Engine().CaretX + ed->Engine().HorzScroll);
    // the edit state was reported on focus: no selection
    ASSERT_FALSE(ed->States.empty());
    EXPECT_FALSE(ed->States.back().first);
    // the focus leaves: no caret in the editor
    f.driver->Focus(*f.ed);
    EXPECT_FALSE(fw::CaretShownIn(h, r));
    // back again, with a selection: the state says so
    ed->States.clear();
    f.driver->Focus(*ed);
    f.driver->PressKey(fw::VK_HOME, {fw::ssShift});
    f.driver->Focus(*f.ed);
    f.driver->Focus(*ed);
    ASSERT_FALSE(ed->States.empty());
    EXPECT_TRUE(ed->States.back().first);
    // the clipboard part of the state: empty, then holding text
    for (bool filled : {false, true}) {
        fw::Clipboard().Clear();
        if (filled) fw::Clipboard().SetAsText("x");
        f.driver->Focus(*f.ed);
        f.driver->Focus(*ed);
        ASSERT_FALSE(ed->States.empty());
        EXPECT_EQ(ed->States.back().second, filled);
    }
}

TEST(WindowScroll, AControlWithoutAWindowOnlyStoresItsZoom) {
    richtext::InitializeRichTextDocument();
    rtwindowtest::Edit ed(nullptr);
    int changes = 0;
    ed.OnChangeZooming = [&](fw::TObject*) { ++changes; };
    ed.SetZooming(200);
    EXPECT_EQ(ed.Zooming(), 200);
    ed.SetResizing(120);
    EXPECT_EQ(ed.Resizing(), 120);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ed.UpdateVertScrollBar());
}
}  // namespace window_scroll_test
