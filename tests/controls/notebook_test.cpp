#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "controls/notebook.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "support/ui/form_driver.h"

namespace notebook_test {

using namespace controls;

namespace {
struct NotebookForm : ::testing::Test {
    NotebookForm() {
        form.SetBounds(0, 0, 500, 300);
        new TUiController(&form);
        nb = new TUiNotebook(&form);
        nb->SetParent(&form);
        nb->SetBounds(0, 0, 400, 200);
        for (const char* c : {"&General", "&Students", "&Grades", "&Attendance"}) nb->AddPage(c);
        nb->OnPageChange = [this](fw::TObject*, int i, bool& allow) {
            log.push_back("change " + std::to_string(i));
            allow = allowChange;
        };
        nb->OnPageChanged = [this](fw::TObject*, int i) { log.push_back("changed " + std::to_string(i)); };
        nb->OnTabClick = [this](fw::TObject*, int i) { log.push_back("tab " + std::to_string(i)); };
    }
    fw::TForm form{nullptr};
    TUiNotebook* nb;
    std::vector<std::string> log;
    bool allowChange = true;
};
}  // namespace

TEST_F(NotebookForm, PageChangesAskFirstAndReportAfter) {
    EXPECT_EQ(nb->PageIndex(), 0);
    EXPECT_TRUE(nb->GetPage(0)->Visible());
    EXPECT_TRUE(log.empty());  // the first page was selected without events
    nb->SetPageIndex(2);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "changed 2"}));
    EXPECT_TRUE(nb->GetPage(2)->Visible());
    EXPECT_FALSE(nb->GetPage(0)->Visible());
    log.clear();
    nb->SetPageIndex(2);  // the current page again: nothing
    EXPECT_TRUE(log.empty());
    allowChange = false;
    nb->SetPageIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 1"}));
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_TRUE(nb->GetPage(2)->Visible());
    EXPECT_FALSE(nb->GetPage(1)->Visible());
    EXPECT_EQ(nb->GetPage(7), nullptr);
    EXPECT_EQ(nb->GetPageCount(), 4);
}

TEST_F(NotebookForm, AHandlerThatDisablesTheNewPageEndsTheChangeWithAnError) {
    nb->OnPageChanged = [this](fw::TObject*, int i) {
        log.push_back("changed " + std::to_string(i));
        nb->GetPage(i)->SetEnabled(false);
    };
    EXPECT_THROW(nb->SetPageIndex(2), EInvalidPageIndex);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "changed 2"}));
    EXPECT_EQ(nb->PageIndex(), 2);
    nb->OnPageChanged = nullptr;
    nb->SetPageIndex(1);  // the change is over: another one runs
    EXPECT_EQ(nb->PageIndex(), 1);
}

TEST_F(NotebookForm, LoadingSelectsTheDefaultPageWithoutEvents) {
    nb->BeginLoading();
    nb->SetPageIndex(3);  // stored, without effect
    nb->SetDefaultPageIndex(1);
    nb->Loaded();
    EXPECT_EQ(nb->PageIndex(), 1);
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nb->GetPage(i)->Visible(), i == 1) << i;
    nb->BeginLoading();
    nb->GetPage(2)->SetEnabled(false);
    nb->SetDefaultPageIndex(2);
    EXPECT_THROW(nb->Loaded(), EInvalidPageIndex);
}

TEST_F(NotebookForm, UnselectablePagesAreRefused) {
    nb->GetPage(1)->SetEnabled(false);
    nb->GetPage(3)->SetPageVisible(false);
    for (int bad : {-1, 4, 1, 3}) {
        try {
            nb->SetPageIndex(bad);
            FAIL() << bad;
        } catch (const EInvalidPageIndex& e) {
            EXPECT_EQ(e.Message, "Invalid page index value");
        }
        EXPECT_EQ(nb->PageIndex(), 0);
    }
}

TEST_F(NotebookForm, HidingTheCurrentPageKeepsItCurrent) {
    nb->SetPageIndex(3);
    log.clear();
    nb->GetPage(3)->SetPageVisible(false);
    EXPECT_EQ(nb->PageIndex(), 3);  // only its tab goes
    EXPECT_TRUE(nb->GetPage(3)->Visible());
    EXPECT_TRUE(log.empty());
    EXPECT_THROW(nb->SetPageIndex(3), EInvalidPageIndex);  // selecting it again is refused
    EXPECT_EQ(nb->PageIndex(), 3);
    nb->SetPageIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 1", "changed 1"}));
    EXPECT_TRUE(nb->GetPage(1)->Visible());
}

TEST_F(NotebookForm, HomeAndEndSkipPagesThatCannotBeShown) {
    nb->GetPage(0)->SetPageVisible(false);
    nb->GetPage(3)->SetEnabled(false);
    nb->SetPageIndex(2);
    nb->DoCommand(ccHome);
    EXPECT_EQ(nb->PageIndex(), 1);
    nb->DoCommand(ccEnd);
    EXPECT_EQ(nb->PageIndex(), 2);
    nb->DoCommand(ccRight);  // wraps round past the unselectable pages
    EXPECT_EQ(nb->PageIndex(), 1);
    nb->DoCommand(ccLeft);
    EXPECT_EQ(nb->PageIndex(), 2);
    // With one selectable page Home and End do nothing.
    nb->GetPage(1)->SetEnabled(false);
    log.clear();
    nb->DoCommand(ccHome);
    nb->DoCommand(ccEnd);
    EXPECT_TRUE(log.empty());
}

// With top tabs in two rows, Up presses the tab of the outer row above the current tab and
// Down does nothing; the rows keep their cyclic order, so Up from the outer row comes back.
TEST_F(NotebookForm, RowMovesSelectTheTabOutwardAtTheSamePlace) {
    nb->SetTabRowCount(2);
    nb->PaintBuffer();
    form.Show();
    nb->SetFocus();
    fw::Application->ProcessMessages();
    ASSERT_EQ(nb->GetPage(2)->TabRow(), 1);
    nb->DoCommand(ccDown);
    EXPECT_EQ(nb->PageIndex(), 0);
    nb->DoCommand(ccUp);
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_EQ(nb->ActiveRow(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "changed 2", "tab 2"}));
    nb->PaintBuffer();
    nb->DoCommand(ccUp);
    EXPECT_EQ(nb->PageIndex(), 0);
}

TEST_F(NotebookForm, KeysGoThroughTheControllersCommands) {
    int user = 0;
    nb->OnUserCommand = [&](fw::TObject*, uint16_t c) { user = c; };
    nb->Controller()->EntryCommands().AddEntryToTable("Default", {0x76, 0, 0, 0, 300});
    uint16_t key = fw::VK_RIGHT;
    nb->KeyDown(key, {});
    EXPECT_EQ(nb->PageIndex(), 1);
    key = fw::VK_END;
    nb->KeyDown(key, {});
    EXPECT_EQ(nb->PageIndex(), 3);
    key = fw::VK_F7;
    nb->KeyDown(key, {});
    EXPECT_EQ(user, 300);
}

TEST_F(NotebookForm, RowsWithAFixedRowCount) {
    for (const char* c : {"E", "F", "G"}) nb->AddPage(c);
    nb->SetTabRowCount(3);
    nb->LayoutTabs();
    const int rows[] = {0, 0, 1, 1, 2, 2, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(nb->GetPage(i)->TabRow(), rows[i]) << i;
    EXPECT_EQ(nb->RowCount(), 3);
    nb->SetTabRowCount(9);  // more rows than pages: ignored
    EXPECT_EQ(nb->TabRowCount(), 3);
}

TEST_F(NotebookForm, RowsFillGreedilyUpToTheEdgeExactly) {
    nb->LayoutTabs();
    int w[4];
    for (int i = 0; i < 4; ++i) w[i] = nb->GetPage(i)->TabWidth();
    // Edge lengths (width - 4) against the widths, and the rows the tabs then take: a tab
    // enters the open row while the row's total with it stays within the edge.
    struct Case {
        int edge;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {w[0] + w[1] + w[2] + w[3], {0, 0, 0, 0}},      // exactly full: still one row
        {w[0] + w[1] + w[2] + w[3] - 1, {0, 0, 0, 1}},  // one pixel short: the last moves on
        {w[0] + w[1], {0, 0, 1, 1 + (w[2] + w[3] > w[0] + w[1])}},
        {w[0] + w[1] + w[2], {0, 0, 0, 1}},
        {16, {0, 1, 2, 3}},  // the narrowest edge: a row's first tab always enters
    };
    for (const Case& c : cases) {
        nb->SetBounds(0, 0, c.edge + 4, 200);
        nb->LayoutTabs();
        std::vector<int> rows;
        for (int i = 0; i < 4; ++i) rows.push_back(nb->GetPage(i)->TabRow());
        EXPECT_EQ(rows, c.rows) << "edge " << c.edge;
        EXPECT_EQ(nb->RowCount(), c.rows.back() + 1) << "edge " << c.edge;
    }
}

TEST_F(NotebookForm, RowsAsNeededAndOldStyle) {
    nb->SetBounds(0, 0, 150, 200);
    nb->LayoutTabs();
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(nb->GetPage(i)->TabWidth(), 20);
        total += nb->GetPage(i)->TabWidth();
    }
    EXPECT_GT(nb->RowCount(), 1);
    // Every row holds what fits in the edge (the first tab of a row always enters).
    for (int r = 0; r < nb->RowCount(); ++r) {
        int sum = 0, count = 0;
        for (int i = 0; i < 4; ++i)
            if (nb->GetPage(i)->TabRow() == r) { sum += nb->GetPage(i)->TabWidth(); ++count; }
        EXPECT_TRUE(count == 1 || sum <= 146) << r;
    }
    nb->SetOldStyle(true);
    nb->LayoutTabs();
    for (int r = 0; r < nb->RowCount(); ++r) {
        int sum = 0;
        for (int i = 0; i < 4; ++i)
            if (nb->GetPage(i)->TabRow() == r) sum += nb->GetPage(i)->TabWidth();
        EXPECT_EQ(sum, 146) << r;  // stretched to the edge exactly
    }
    // Equal widths stretched evenly: the spare pixels go to the first tabs of a row.
    for (int r = 0; r < nb->RowCount(); ++r) {
        std::vector<int> widths;
        for (int i = 0; i < 4; ++i)
            if (nb->GetPage(i)->TabRow() == r) widths.push_back(nb->GetPage(i)->TabWidth());
        for (size_t i = 1; i < widths.size(); ++i) {
            EXPECT_LE(widths[i], widths[i - 1]) << r;
            EXPECT_LE(widths.front() - widths[i], 1) << r;
        }
    }
    (void)total;
}

TEST_F(NotebookForm, PagesFillWhatTheTabsLeave) {
    nb->SetTabAutoHeight(false);
    nb->SetTabHeight(20);
    nb->PlacePages();
    const int N = nb->RowCount();
    EXPECT_EQ(nb->GetPage(0)->BoundsRect(), fw::Bounds(1, 20 * N + 3, 397, 200 - (20 * N + 3) - 2));
    nb->SetTabOrientation(TUiTabOrientation::toBottom);
    nb->PlacePages();
    EXPECT_EQ(nb->GetPage(0)->BoundsRect(), fw::Bounds(1, 1, 397, 200 - 20 * N - 5));
    nb->SetTabHeight(0);
    nb->PlacePages();
    EXPECT_EQ(nb->GetPage(2)->BoundsRect(), fw::Bounds(0, 0, 400, 200));
    EXPECT_TRUE(nb->TabTextArea(0).IsEmpty());
}

TEST_F(NotebookForm, TabRectanglesFollowTheirEdge) {
    nb->Font()->SetName("Arial");
    nb->ActiveTabFont().SetName("Arial");
    nb->SetTabAutoHeight(false);
    nb->SetTabHeight(20);
    struct Case {
        TUiTabOrientation o;
        int height;                 // of the notebook, 400 wide; one row of tabs fits
        fw::TRect (*first)(int w);  // the first tab's rectangle for its width w
    };
    const Case cases[] = {
        {TUiTabOrientation::toTop, 200, [](int w) { return fw::Rect(2, 2, 2 + w, 22); }},
        // the lower edge of bottom tabs at height - 3
        {TUiTabOrientation::toBottom, 200, [](int w) { return fw::Rect(2, 177, 2 + w, 197); }},
        {TUiTabOrientation::toRight, 400, [](int w) { return fw::Rect(378, 2, 398, 2 + w); }},
        {TUiTabOrientation::toLeft, 400, [](int w) { return fw::Rect(2, 398 - w, 22, 398); }},
    };
    for (const Case& c : cases) {
        nb->SetBounds(0, 0, 400, c.height);
        nb->SetTabOrientation(c.o);
        nb->PaintBuffer();
        ASSERT_EQ(nb->RowCount(), 1);
        const TUiTabPage* first = nb->GetPage(0);
        EXPECT_EQ(first->TabRect(), c.first(first->TabWidth())) << static_cast<int>(c.o);
    }
}

// The drawing of a top tab row: the band and the notches in the parent's colour, each tab's
// light, black and shadow sides around its fill, the current tab 2 pixels larger and open into
// the page, and the page frame light on the left, dark on the right and bottom.
TEST_F(NotebookForm, TopTabsAndThePageFrameInTheirColours) {
    form.SetColor(0x123456);
    nb->SetTabAutoHeight(false);
    nb->SetTabHeight(20);
    nb->SetHighlightColor(fw::clLime);
    nb->SetShadowColor(fw::clBlue);
    nb->GetPage(2)->SetTabColor(fw::clYellow);
    nb->PaintBuffer();
    ASSERT_EQ(nb->RowCount(), 1);
    const fw::TCanvas& c = nb->BackBuffer().Canvas();
    const fw::TRect t = nb->GetPage(2)->TabRect(), cur = nb->GetPage(0)->TabRect();
    const int L = t.Left, Tp = t.Top, R = t.Right, Bt = t.Bottom;
    struct Row {
        const char* what;
        int x, y;
        fw::TColor colour;
    };
    const Row rows[] = {
        {"band", 0, 0, 0x123456},
        {"band right", 399, 1, 0x123456},
        {"left side", L, Tp + 5, fw::clLime},
        {"top side", L + 5, Tp, fw::clLime},
        {"right side", R - 1, Tp + 5, fw::clBlack},
        {"right inner side", R - 2, Tp + 5, fw::clBlue},
        {"fill", L + 3, Bt - 2, fw::clYellow},
        {"left notch", L, Tp, 0x123456},
        {"right notch", R - 1, Tp, 0x123456},
        {"frame under a back tab", (L + R) / 2, Bt, fw::clLime},
        {"current tab's left side", cur.Left - 2, cur.Top + 5, fw::clLime},
        {"current tab's top side", cur.Left + 5, cur.Top - 2, fw::clLime},
        {"current tab's right side", cur.Right + 1, cur.Top + 5, fw::clBlack},
        {"open under the current tab", (cur.Left + cur.Right) / 2, cur.Bottom, fw::ColorToRGB(nb->Color())},
        {"frame left", 0, 100, fw::clLime},
        {"frame right", 399, 100, fw::clBlack},
        {"frame bottom", 200, 199, fw::clBlack},
        {"frame right inner", 398, 100, fw::clBlue},
        {"frame bottom inner", 200, 198, fw::clBlue},
    };
    for (const Row& r : rows) EXPECT_EQ(c.Pixels(r.x, r.y) & 0xFFFFFF, r.colour) << r.what;
}

// OnDrawTab gets each tab's caption, text area, and whether it is enabled and current; the
// text area stands in the tab rectangle by fixed margins for each edge.
TEST_F(NotebookForm, DrawTabGetsTheTextAreaOfEachEdge) {
    nb->Font()->SetName("Arial");
    nb->ActiveTabFont().SetName("Arial");
    std::vector<std::tuple<int, std::string, fw::TRect, bool, bool>> calls;
    nb->OnDrawTab = [&](fw::TObject*, int i, const std::string& t, const fw::TRect& r, bool e, bool a) {
        calls.emplace_back(i, t, r, e, a);
    };
    nb->GetPage(1)->SetEnabled(false);
    nb->PaintBuffer();
    ASSERT_EQ(calls.size(), 4u);
    for (auto& [i, t, r, e, a] : calls) {
        EXPECT_EQ(t, nb->GetPage(i)->Caption());
        EXPECT_EQ(r, nb->TabTextArea(i));
        EXPECT_EQ(e, i != 1);
        EXPECT_EQ(a, i == 0);
    }
    struct Case {
        TUiTabOrientation o;
        int dl, dt, dr, db;
    };
    const Case cases[] = {{TUiTabOrientation::toTop, 5, 3, -6, 0},
                          {TUiTabOrientation::toBottom, 5, 0, -6, 3},
                          {TUiTabOrientation::toRight, 0, 5, -3, -6},
                          {TUiTabOrientation::toLeft, -3, 5, 0, -6}};
    nb->SetBounds(0, 0, 400, 400);
    for (const Case& c : cases) {
        nb->SetTabOrientation(c.o);
        nb->PaintBuffer();
        const fw::TRect t = nb->GetPage(2)->TabRect();
        EXPECT_EQ(nb->TabTextArea(2), fw::Rect(t.Left + c.dl, t.Top + c.dt, t.Right + c.dr, t.Bottom + c.db))
            << static_cast<int>(c.o);
    }
}

// The arrow keys move along the edge that carries the tabs (a row move needs a second row).
TEST_F(NotebookForm, ArrowKeysFollowTheTabEdge) {
    nb->Font()->SetName("Arial");
    nb->ActiveTabFont().SetName("Arial");
    struct Case {
        TUiTabOrientation o;
        uint16_t command;
        int expected;  // from page 1
    };
    const Case cases[] = {
        {TUiTabOrientation::toTop, ccLeft, 0},     {TUiTabOrientation::toTop, ccRight, 2},
        {TUiTabOrientation::toTop, ccDown, 1},     {TUiTabOrientation::toBottom, ccUp, 1},
        {TUiTabOrientation::toBottom, ccLeft, 0},  {TUiTabOrientation::toRight, ccUp, 0},
        {TUiTabOrientation::toRight, ccDown, 2},   {TUiTabOrientation::toRight, ccLeft, 1},
        {TUiTabOrientation::toLeft, ccUp, 2},      {TUiTabOrientation::toLeft, ccDown, 0},
        {TUiTabOrientation::toLeft, ccRight, 1},
    };
    nb->SetBounds(0, 0, 400, 400);
    for (const Case& c : cases) {
        nb->SetTabOrientation(c.o);
        nb->SetPageIndex(1);
        nb->PaintBuffer();
        nb->DoCommand(c.command);
        EXPECT_EQ(nb->PageIndex(), c.expected) << static_cast<int>(c.o) << " " << c.command;
    }
}

TEST_F(NotebookForm, PageFrameCornerUnderTheTabs) {
    nb->SetTabAutoHeight(false);
    nb->SetTabHeight(20);
    nb->PaintBuffer();
    ASSERT_EQ(nb->RowCount(), 1);
    const fw::TCanvas& c = nb->BackBuffer().Canvas();
    const int top = 2 + 20;  // the frame line along the tabs' lower edge
    // The light line ends before the right edge's inner dark line, which reaches the tabs.
    EXPECT_EQ(c.Pixels(396, top), fw::ColorToRGB(fw::clBtnHighlight));
    EXPECT_EQ(c.Pixels(398, top), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(c.Pixels(399, top), fw::ColorToRGB(fw::clBlack));
}

TEST_F(NotebookForm, VerticalTabsNeedScalableFonts) {
    nb->Font()->SetName("MS Sans Serif");
    try {
        nb->SetTabOrientation(TUiTabOrientation::toLeft);
        FAIL();
    } catch (const EInvalidTabFont& e) {
        EXPECT_EQ(e.Message, "Invalid font. Non toTop oriented tabs require a True-Type font");
    }
    EXPECT_EQ(nb->TabOrientation(), TUiTabOrientation::toTop);
    nb->Font()->SetName("Arial");
    nb->ActiveTabFont().SetName("Arial");
    nb->SetTabOrientation(TUiTabOrientation::toLeft);
    EXPECT_EQ(nb->TabOrientation(), TUiTabOrientation::toLeft);
    // Later changes to a bitmap face are refused, the face replaced by "Arial" where it was
    // set: in the active-tab font, or in the notebook's font and the pages that follow it.
    nb->SetUseActiveTabFont(true);
    EXPECT_THROW(nb->ActiveTabFont().SetName("Courier"), EInvalidTabFont);
    EXPECT_EQ(nb->ActiveTabFont().Name(), "Arial");
    EXPECT_THROW(nb->Font()->SetName("Courier"), EInvalidTabFont);
    EXPECT_EQ(nb->Font()->Name(), "Arial");
    for (int i = 0; i < nb->GetPageCount(); ++i) EXPECT_EQ(nb->GetPage(i)->Font()->Name(), "Arial") << i;
    nb->GetPage(1)->SetParentFont(false);  // a font of its own
    EXPECT_THROW(nb->GetPage(1)->Font()->SetName("MS Serif"), EInvalidTabFont);
    EXPECT_EQ(nb->GetPage(1)->Font()->Name(), "Arial");
    EXPECT_EQ(nb->Font()->Name(), "Arial");
}

namespace {
// The pixels of a tab, painted whole with the caption given.
std::vector<fw::TColor> TabPixels(TUiNotebook& nb, int page, const std::string& caption) {
    nb.GetPage(page)->SetCaption(caption);
    nb.Invalidate();
    nb.PaintBuffer();
    const fw::TRect r = nb.GetPage(page)->TabRect();
    std::vector<fw::TColor> px;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) px.push_back(nb.BackBuffer().Canvas().Pixels(x, y));
    return px;
}
// What is drawn inside a tab's frame with the caption given.
int TabInk(TUiNotebook& nb, int page, const std::string& caption) {
    nb.GetPage(page)->SetCaption(caption);
    nb.Invalidate();
    nb.PaintBuffer();
    return testsupport::InkPixels(nb.BackBuffer(), nb.GetPage(page)->TabRect(), 3);
}
}  // namespace

// Turned captions lose their first "&" only; it underlines the character after it with a line
// in the text colour, and a doubled "&&" shows one "&" and underlines nothing.
TEST_F(NotebookForm, TurnedCaptionsUnderlineTheCharacterAfterTheFirstAmpersand) {
    nb->Font()->SetName("Arial");
    nb->ActiveTabFont().SetName("Arial");
    nb->SetBounds(0, 0, 300, 400);
    nb->GetPage(2)->SetTextColor(fw::clRed);
    for (TUiTabOrientation o : {TUiTabOrientation::toRight, TUiTabOrientation::toLeft}) {
        SCOPED_TRACE(static_cast<int>(o));
        nb->SetTabOrientation(o);
        // "&Wy" and "Wy&" both show "Wy": they differ by the underline alone, one line
        // across the tab's text in the text colour.
        const std::vector<fw::TColor> marked = TabPixels(*nb, 2, "&Wy");
        const std::vector<fw::TColor> unmarked = TabPixels(*nb, 2, "Wy&");
        ASSERT_EQ(marked.size(), unmarked.size());
        const int width = nb->GetPage(2)->TabRect().Width();
        std::set<int> columns;
        int lit = 0;
        for (size_t i = 0; i < marked.size(); ++i) {
            if (marked[i] == unmarked[i]) continue;
            ++lit;
            columns.insert(static_cast<int>(i) % width);
            EXPECT_EQ(marked[i], fw::ColorToRGB(fw::clRed)) << i;
        }
        EXPECT_GE(lit, 5);
        EXPECT_EQ(columns.size(), 1u);
        EXPECT_NE(TabPixels(*nb, 2, "W&y"), marked) << "the mark does not follow the ampersand";
        // The first caption of each pair draws more: an underline, or an "&" that stays.
        const std::pair<const char*, const char*> more[] = {
            {"&W&y", "&&Wy"},  // "W&y" underlined against "&Wy" not underlined
            {"&&Wy", "Wy&"},   // "&Wy" against "Wy"
            {"&W&y", "&Wy"},   // "W&y" against "Wy", both underlined
        };
        for (auto [a, b] : more) EXPECT_GT(TabInk(*nb, 2, a), TabInk(*nb, 2, b)) << a << " " << b;
    }
}

// Presses on tabs through the window: another page's tab selects it, reports the click and
// gives the focus to the first control of the new page; the current page's tab takes the
// focus; a disabled page's tab only reports the click; a veto ends the press.
TEST_F(NotebookForm, ClicksOnTabs) {
    auto* edit = new fw::TEdit(&form);
    edit->SetName("PageEdit");
    edit->SetParent(nb->GetPage(2));
    edit->SetBounds(10, 10, 80, 22);
    testsupport::FormDriver driver(form);
    driver.Show();
    auto clickTab = [&](int page) {
        nb->PaintBuffer();
        const fw::TRect t = nb->GetPage(page)->TabRect();
        ASSERT_FALSE(t.IsEmpty());
        log.clear();
        driver.ClickAt(*nb, (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
    };
    clickTab(2);
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "changed 2", "tab 2"}));
    EXPECT_EQ(form.ActiveControl(), edit);
    clickTab(2);
    EXPECT_TRUE(nb->Focused());
    EXPECT_EQ(log, (std::vector<std::string>{"tab 2"}));
    nb->GetPage(1)->SetEnabled(false);
    clickTab(1);
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"tab 1"}));
    allowChange = false;
    clickTab(3);
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"change 3"}));
}

// A page's own surface lets the mouse through to the notebook; a control on the page still
// takes its clicks.
TEST_F(NotebookForm, PressesOnEmptyPageAreaReachTheNotebook) {
    int notebookPresses = 0, buttonClicks = 0;
    nb->OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { ++notebookPresses; };
    auto* button = new fw::TButton(&form);
    button->SetName("PageButton");
    button->SetParent(nb->GetPage(0));
    button->SetBounds(10, 10, 80, 24);
    button->OnClick = [&](fw::TObject*) { ++buttonClicks; };
    EXPECT_EQ(nb->GetPage(0)->Perform(fw::WM_NCHITTEST), fw::HTTRANSPARENT);
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.ClickAt(*nb, 300, 150);
    EXPECT_EQ(notebookPresses, 1);
    driver.Click("PageButton");
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(notebookPresses, 1);
}

// A press on another page's tab while the notebook cannot get the focus (the focused control
// keeps it) is cancelled: no page change and no event.
TEST_F(NotebookForm, ATabPressChangesNothingWhileTheFocusIsRefused) {
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.FocusKeeper(fw::Bounds(410, 10, 80, 22));
    nb->PaintBuffer();
    const fw::TRect t = nb->GetPage(2)->TabRect();
    driver.ClickAt(*nb, (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
    EXPECT_EQ(nb->PageIndex(), 0);
    EXPECT_TRUE(nb->GetPage(0)->Visible());
    EXPECT_FALSE(nb->GetPage(2)->Visible());
    EXPECT_TRUE(log.empty());
}

namespace {
// The notebook's picture as it is now, after what was marked has been painted.
std::vector<fw::TColor> Picture(TUiNotebook& nb) {
    nb.PaintBuffer();
    std::vector<fw::TColor> px;
    const fw::TCanvas& c = nb.BackBuffer().Canvas();
    for (int y = 0; y < nb.Height(); ++y)
        for (int x = 0; x < nb.Width(); ++x) px.push_back(c.Pixels(x, y));
    return px;
}
std::vector<fw::TColor> WholePicture(TUiNotebook& nb) {
    nb.Invalidate();
    return Picture(nb);
}
}  // namespace

// Entering and leaving the notebook shows and takes away the focus frame on the current tab,
// and only there: the pictures then are those of the notebook painted whole, on either edge.
TEST_F(NotebookForm, TheFocusFrameComesAndGoesWithTheFocus) {
    auto* other = new fw::TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(410, 10, 80, 24);
    for (TUiTabOrientation o : {TUiTabOrientation::toTop, TUiTabOrientation::toBottom}) {
        SCOPED_TRACE(static_cast<int>(o));
        nb->SetTabOrientation(o);
        form.Show();
        other->SetFocus();
        fw::Application->ProcessMessages();
        const std::vector<fw::TColor> unfocused = WholePicture(*nb);
        nb->SetFocus();
        fw::Application->ProcessMessages();
        ASSERT_TRUE(nb->Focused());
        const std::vector<fw::TColor> focused = Picture(*nb);
        EXPECT_EQ(focused, WholePicture(*nb));
        EXPECT_NE(focused, unfocused) << "no focus frame";
        other->SetFocus();
        fw::Application->ProcessMessages();
        ASSERT_FALSE(nb->Focused());
        EXPECT_EQ(Picture(*nb), unfocused) << "the focus frame stayed";
    }
}

TEST_F(NotebookForm, AcceleratorsSelectPages) {
    form.Show();
    ASSERT_TRUE(nb->CanFocus());
    EXPECT_TRUE(nb->DialogChar('g'));  // "&Grades" comes after the current page
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_EQ(log.back(), "tab 2");
    EXPECT_FALSE(nb->DialogChar('z'));
    nb->GetPage(3)->SetEnabled(false);
    EXPECT_FALSE(nb->DialogChar('a'));
    EXPECT_EQ(nb->PageIndex(), 2);
    // The search starts after the current page and wraps round to it.
    nb->GetPage(3)->SetEnabled(true);
    nb->AddPage("&About");
    for (int expected : {3, 4, 3}) {
        EXPECT_TRUE(nb->DialogChar('a'));
        EXPECT_EQ(nb->PageIndex(), expected);
    }
}

// An accelerator typed on the form reaches the notebook: another page's letter selects it and
// gives the focus to that page's first control; the current page's letter focuses the notebook.
TEST_F(NotebookForm, AcceleratorsTypedOnTheFormReachTheNotebook) {
    auto* button = new fw::TButton(&form);
    button->SetName("OtherButton");
    button->SetParent(&form);
    button->SetBounds(410, 10, 80, 24);
    auto* edit = new fw::TEdit(&form);
    edit->SetName("GradesEdit");
    edit->SetParent(nb->GetPage(2));
    edit->SetBounds(10, 10, 80, 22);
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.Focus("OtherButton");
    driver.PressKey('G', {fw::ssAlt});
    EXPECT_EQ(nb->PageIndex(), 2);
    EXPECT_EQ(form.ActiveControl(), edit);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "changed 2", "tab 2"}));
    // "&Students" has no control: the notebook takes the focus; pressed again on the
    // current page, the letter only focuses the notebook.
    for (int press = 0; press < 2; ++press) {
        log.clear();
        driver.Focus("OtherButton");
        driver.PressKey('S', {fw::ssAlt});
        EXPECT_EQ(nb->PageIndex(), 1);
        EXPECT_TRUE(nb->Focused());
    }
    EXPECT_TRUE(log.empty());
}

// Showing a page selects it first, as a page change does.
TEST_F(NotebookForm, ShowingAPageSelectsIt) {
    nb->GetPage(3)->Show();
    EXPECT_EQ(nb->PageIndex(), 3);
    EXPECT_TRUE(nb->GetPage(3)->Visible());
    EXPECT_FALSE(nb->GetPage(0)->Visible());
    EXPECT_EQ(log, (std::vector<std::string>{"change 3", "changed 3"}));
    nb->GetPage(1)->SetEnabled(false);
    EXPECT_THROW(nb->GetPage(1)->Show(), EInvalidPageIndex);
    EXPECT_EQ(nb->PageIndex(), 3);
}

TEST_F(NotebookForm, ColourChangesRecolourTheTabs) {
    EXPECT_TRUE(nb->PageUsesTabColor());
    nb->SetColor(fw::clWhite);
    EXPECT_FALSE(nb->PageUsesTabColor());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nb->GetPage(i)->TabColor(), fw::clWhite);
    nb->SetTabUseDefaultColor(false);
    nb->SetColor(fw::clYellow);
    EXPECT_EQ(nb->GetPage(0)->TabColor(), fw::clWhite);
}

TEST_F(NotebookForm, AChangeAskedForDuringAChangeIsIgnored) {
    nb->OnPageChange = [this](fw::TObject*, int i, bool&) {
        log.push_back("change " + std::to_string(i));
        nb->SetPageIndex(3);
    };
    nb->SetPageIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 1", "changed 1"}));
    EXPECT_EQ(nb->PageIndex(), 1);
}

TEST_F(NotebookForm, TabHeightRowCountAndDefaultColourSetters) {
    const int h = nb->TabHeight();
    nb->SetTabHeight(-1);  // negative and unchanged values are ignored and keep the automatic height
    nb->SetTabHeight(h);
    EXPECT_EQ(nb->TabHeight(), h);
    EXPECT_TRUE(nb->TabAutoHeight());
    nb->SetTabHeight(30);
    EXPECT_EQ(nb->TabHeight(), 30);
    EXPECT_FALSE(nb->TabAutoHeight());
    for (int rows : {5, -1}) {
        nb->SetTabRowCount(rows);  // beyond the page count or negative: ignored
        EXPECT_EQ(nb->TabRowCount(), 0) << rows;
    }
    nb->SetTabRowCount(4);
    EXPECT_EQ(nb->TabRowCount(), 4);
    nb->SetTabUseDefaultColor(false);
    nb->SetColor(fw::clYellow);
    EXPECT_NE(nb->GetPage(0)->TabColor(), fw::clYellow);
    nb->SetTabUseDefaultColor(true);  // switched on, it recolours every tab at once
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nb->GetPage(i)->TabColor(), fw::clYellow);
}

TEST(NotebookClasses, StoredFormsCreatePagesByEitherName) {
    fw::TForm form(nullptr);
    auto* nb = new TUiNotebook(&form);
    for (const char* name : {"TUiTabPage", "TUiPageContainer"}) {
        const fw::TPersistentClass& cls = fw::FindClass(name);
        fw::TPersistent* made = cls.Create(nb);
        auto* page = dynamic_cast<TUiTabPage*>(made);
        ASSERT_NE(page, nullptr) << name;
        EXPECT_EQ(nb->PageCollection().IndexOf(page), nb->GetPageCount() - 1);
    }
    EXPECT_EQ(nb->GetPageCount(), 2);
    // A page needs a notebook as its owner.
    EXPECT_THROW(fw::FindClass("TUiTabPage").Create(&form), fw::Exception);
}

TEST_F(NotebookForm, RemovingTheCurrentPageShowsAnother) {
    nb->SetPageIndex(1);
    log.clear();
    delete nb->GetPage(1);
    EXPECT_EQ(nb->GetPageCount(), 3);
    ASSERT_NE(nb->GetPage(nb->PageIndex()), nullptr);
    EXPECT_TRUE(nb->GetPage(nb->PageIndex())->Visible());
    int shown = 0;
    for (int i = 0; i < 3; ++i) shown += nb->GetPage(i)->Visible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(log.empty());
}
}  // namespace notebook_test
