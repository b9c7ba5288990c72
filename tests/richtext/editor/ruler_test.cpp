// The rulers: units and snap intervals as rows, the painted scale checked by pixels, tab clicks,
// the tab-kind square and dragging the indent and cell-border markers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine_fixture.h"
#include "input_fixture.h"
#include "framework/widgets/forms.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/toolbar/rt_ruler.h"

namespace ruler_test {

using namespace richtext;

namespace {

using O = TRtAllRulerOption;

TEST(RtRuler, UnitsAndSnapIntervals) {
    struct Row {
        int ppi;
        TRtRulerUnit units;
        int unit, half, quarter, snap;
    };
    const Row rows[] = {{96, TRtRulerUnit::wrCentimeter, 38, 19, 9, 9},
                        {96, TRtRulerUnit::wrInch, 96, 48, 24, 24},
                        {120, TRtRulerUnit::wrCentimeter, 47, 23, 11, 12},
                        {192, TRtRulerUnit::wrInch, 192, 96, 48, 48}};
    for (const Row& r : rows) {
        int u = RulerUnitPixels(r.ppi, r.units);
        EXPECT_EQ(u, r.unit) << r.ppi;
        EXPECT_EQ(u / 2, r.half) << r.ppi;
        EXPECT_EQ(u / 2 / 2, r.quarter) << r.ppi;
        EXPECT_EQ(RulerSnapInterval(r.ppi, r.units), r.snap) << r.ppi;
    }
    TRtRuler ruler(nullptr);
    EXPECT_EQ(ruler.SnapInterval(), 9);
    ruler.SetUnits(TRtRulerUnit::wrInch);
    EXPECT_EQ(ruler.SnapInterval(), 24);
}

TEST(RtRuler, PropertyLimits) {
    TRtRuler ruler(nullptr);
    ruler.SetInnerBorder(1);
    EXPECT_EQ(ruler.InnerBorder(), 3);
    ruler.SetXOffset(40000);
    EXPECT_EQ(ruler.XOffset(), 30000);
    ruler.SetXOffset(-40000);
    EXPECT_EQ(ruler.XOffset(), -30000);
    ruler.SetColorTextArea(fw::clBlack);
    EXPECT_EQ(ruler.ColorLabel(), fw::clWhite);
    ruler.SetOptions({O::wrShowTabSelector, O::wrHideIndentMarker});
    EXPECT_TRUE(ruler.TabKindSquare->Visible());
    EXPECT_FALSE(ruler.LeftMarker->Visible());
}

TEST(RtRuler, ScaleMarksStandAtQuarterHalfAndThreeQuarterCentimetres) {
    TRtRuler ruler(nullptr);
    ruler.SetBounds(0, 0, 300, 22);
    ruler.SetDrawOptions({TRtAllRulerDrawOption::wrShowLines});  // whole units as marks too
    ruler.Invalidate();
    ruler.PaintBuffer();
    fw::TCanvas& c = ruler.BackBuffer().Canvas();
    const int origin = ruler.PageLeft + ruler.XOffset();  // 4
    const int mid = (22 - 2) / 2;
    const fw::TColor ink = fw::clBlack;
    auto reach = [&](int x) {
        // How far the mark at x reaches above the middle.
        int r = -1;
        for (int d = 0; d <= 4; ++d)
            if (c.Pixels(x, mid - d) == ink) r = d;
        return r;
    };
    for (int unit = 0; unit < 5; ++unit) {
        int base = origin + unit * 38;
        EXPECT_EQ(reach(base + 9), 1) << unit;
        EXPECT_EQ(reach(base + 19), 2) << unit;
        EXPECT_EQ(reach(base + 28), 1) << unit;
        EXPECT_EQ(reach(base + 38), 3) << unit;
        EXPECT_EQ(reach(base + 14), -1) << unit;  // nothing between the marks
    }
    // Inches: the half mark 48 pixels on.
    ruler.SetUnits(TRtRulerUnit::wrInch);
    ruler.PaintBuffer();
    EXPECT_EQ(reach(origin + 48), 2);
    EXPECT_EQ(reach(origin + 24), 1);
    EXPECT_EQ(reach(origin + 96), 3);
}

struct RulerWithText {
    RulerWithText() {
        eng.Load("{\\rtf1 Hello\\par}");
        eng.e.CurPar = eng.e.Paragraphs;
        ruler.SetBounds(0, 0, 700, 22);
        ruler.SetEngine(&eng.e);
        ruler.ApplyTabs = [this](TRtCustomRuler*, bool remove, TTabSet set) {
            calls.push_back({remove, set});
            // As the editor would: the tabs go into or out of the paragraph's set.
            TTabSet& tabs = eng.e.CurPar->Tabs;
            tabs = remove ? (tabs & ~set) : (tabs | set);
            eng.e.Header->CurrentTabSet = tabs;
        };
    }
    struct Call {
        bool remove;
        TTabSet set;
    };
    rtedtest::Engine eng;
    TRtRuler ruler{nullptr};
    std::vector<Call> calls;
};

TEST(RtRuler, ClickAddsATabOfTheShownKindAndAClickOnItRemovesIt) {
    RulerWithText t;
    TTextHeader& h = *t.eng.e.Header;
    // The square cycles left, right, centre, decimal and back.
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i) {
        t.ruler.TabKindSquare->Click();
        kinds.push_back(t.ruler.TabKind());
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 0}));
    t.ruler.TabKindSquare->Click();  // right tab
    t.ruler.MouseDown(fw::mbLeft, {}, 96, 10);  // one inch from the text's left
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_FALSE(t.calls[0].remove);
    int tab = -1;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(t.calls[0].set, i)) tab = i;
    ASSERT_GE(tab, 0);
    EXPECT_EQ(h.TabPos[tab], 1440);
    EXPECT_EQ(h.TabKind[tab], 1);
    t.ruler.MouseDown(fw::mbLeft, {}, 96, 10);
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_TRUE(t.calls[1].remove);
    EXPECT_EQ(t.calls[1].set, t.calls[0].set);
    EXPECT_EQ(t.eng.e.CurPar->Tabs, 0u);
    // Left of the text area: an empty change.
    t.ruler.SetXOffset(50);
    t.ruler.MouseDown(fw::mbLeft, {}, 10, 10);
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[2].set, 0u);
}

TEST(RtRuler, LeftIndentMarkerStandsAndDragsInTwips) {
    RulerWithText t;
    t.ruler.SetOptions({O::wrShowTabStops});  // no snapping
    std::vector<std::vector<int32_t>> applied;
    int changes = 0;
    t.ruler.SetParIndents = [&](int32_t f, int32_t l, int32_t r, int live) { applied.push_back({f, l, r, live}); };
    t.ruler.DoChange = [&] { ++changes; };
    t.ruler.SetIndents(0, 1440, 0, 0);
    TIndentMarker& left = *t.ruler.LeftMarker;
    const int origin = t.ruler.TextLeft + t.ruler.XOffset();
    EXPECT_EQ(left.Left() + left.Width() / 2, origin + 96);
    // Drag the upper part 96 pixels to the right: the indent grows by exactly 1440 twips and the
    // first line keeps its place.
    int x = left.Left() + left.Width() / 2;
    left.MouseDown(fw::mbLeft, {}, x - left.Left(), 1);
    EXPECT_FALSE(left.MoveBoth());
    left.MouseMove({}, x + 96 - left.Left(), 1);
    left.MouseUp(fw::mbLeft, {}, x + 96 - left.Left(), 1);
    EXPECT_EQ(left.Value(), 2880);
    EXPECT_EQ(t.ruler.FirstMarker->Value(), -1440);
    ASSERT_EQ(applied.size(), 1u);  // only the final change without rtUpdateAtOnce
    EXPECT_EQ(applied[0], (std::vector<int32_t>{-1440, 2880, -1000, 0}));
    EXPECT_EQ(changes, 1);
}

TEST(RtRuler, LowerBoxOfTheLeftMarkerMovesTheFirstLineAlong) {
    RulerWithText t;
    t.ruler.SetOptions({O::wrShowTabStops});
    std::vector<std::vector<int32_t>> applied;
    t.ruler.SetParIndents = [&](int32_t f, int32_t l, int32_t r, int live) { applied.push_back({f, l, r, live}); };
    t.ruler.SetIndents(360, 1440, 0, 0);
    TIndentMarker& left = *t.ruler.LeftMarker;
    TIndentMarker& first = *t.ruler.FirstMarker;
    int firstX = first.Left();
    int x = left.Left() + left.Width() / 2;
    int y = left.Height() - 1;  // the lower box
    left.MouseDown(fw::mbLeft, {}, x - left.Left(), y);
    EXPECT_TRUE(left.MoveBoth());
    left.MouseMove({}, x - 48 - left.Left(), y);
    left.MouseUp(fw::mbLeft, {}, x - 48 - left.Left(), y);
    EXPECT_EQ(left.Value(), 720);
    EXPECT_EQ(first.Value(), 360);
    EXPECT_EQ(first.Left(), firstX - 48);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], (std::vector<int32_t>{-1000, 720, -1000, 0}));
    // Dragging both far to the left stops where the first line reaches 0.
    t.ruler.SetIndents(-360, 720, 0, 0);
    x = left.Left() + left.Width() / 2;
    left.MouseDown(fw::mbLeft, {}, x - left.Left(), y);
    left.MouseMove({}, x - 300 - left.Left(), y);
    left.MouseUp(fw::mbLeft, {}, x - 300 - left.Left(), y);
    EXPECT_EQ(left.Value(), 360);
    EXPECT_EQ(first.Value(), -360);
}

TEST(RtRuler, DraggingSnapsToQuarterCentimetresAndAppliesLiveWhenAsked) {
    RulerWithText t;
    t.ruler.SetOptions({O::rtUseIntervalls, O::rtUpdateAtOnce});
    std::vector<int> lives;
    bool editable = true;
    t.ruler.CanEdit = [&] { return editable; };
    t.ruler.SetParIndents = [&](int32_t, int32_t, int32_t, int live) { lives.push_back(live); };
    t.ruler.SetIndents(0, 0, 0, 0);
    TIndentMarker& right = *t.ruler.RightMarker;
    const int origin = t.ruler.TextLeft + t.ruler.XOffset();
    int x = right.Left() + right.Width() / 2;
    right.MouseDown(fw::mbLeft, {}, x - right.Left(), 2);
    right.MouseMove({}, x - 20 - right.Left(), 2);
    int centre = right.Left() + right.Width() / 2;
    EXPECT_EQ((centre - origin) % 9, 0);  // on the quarter-centimetre grid
    size_t calls = lives.size();
    EXPECT_EQ(calls, 1u);
    // Three pixels back to the right stay inside the interval: nothing changes.
    right.MouseMove({}, x - 17 - right.Left(), 2);
    EXPECT_EQ(lives.size(), calls);
    right.MouseUp(fw::mbLeft, {}, x - 17 - right.Left(), 2);
    EXPECT_GT(right.Value(), 0);
    EXPECT_EQ(right.Value(), (x - centre) * 1440 / 96);  // the pixels moved, in twips
    EXPECT_EQ(lives, (std::vector<int>{1, 0}));
    // A read-only editor takes nothing.
    editable = false;
    lives.clear();
    x = right.Left() + right.Width() / 2;
    right.MouseDown(fw::mbLeft, {}, x - right.Left(), 2);
    right.MouseMove({}, x - 40 - right.Left(), 2);
    right.MouseUp(fw::mbLeft, {}, x - 40 - right.Left(), 2);
    EXPECT_TRUE(lives.empty());
}

TEST(RtRuler, MarkersStayVisibleWhenAsked) {
    RulerWithText t;
    t.ruler.SetBounds(0, 0, 200, 22);
    t.ruler.SetIndents(0, 0, -40000, 0);  // the right indent far beyond the ruler
    EXPECT_FALSE(t.ruler.RightMarker->Clamped());
    t.ruler.SetOptions({O::wrShowTabStops, O::rtKeepMarksVisible});
    EXPECT_TRUE(t.ruler.RightMarker->Clamped());
    EXPECT_EQ(t.ruler.RightMarker->Left(), 200 - t.ruler.MarkerWidth());
}

TEST(RtRuler, CellBorderMarkersShowForATableCell) {
    RulerWithText t;
    int32_t id = t.eng.e.AddTableDef("", 720, 1440, 0);
    t.ruler.SetIndents(0, 0, 0, id);
    EXPECT_TRUE(t.ruler.LeftBorderMarker->Visible());
    EXPECT_EQ(t.ruler.LeftBorderMarker->Value(), 720);
    EXPECT_EQ(t.ruler.RightBorderMarker->Value(), 1440);
    EXPECT_EQ(t.ruler.LeftBorderMarker->Left(),
              t.ruler.PageLeft + t.ruler.XOffset() + t.ruler.MarkerPixels(720) - t.ruler.MarkerWidth());
    t.ruler.SetIndents(0, 0, 0, 0);
    EXPECT_FALSE(t.ruler.LeftBorderMarker->Visible());
    EXPECT_FALSE(t.ruler.RightBorderMarker->Visible());
}

TEST(RtRuler, VerticalScaleRunsDownThePage) {
    TRtVertRuler ruler(nullptr);
    ruler.SetBounds(0, 0, 20, 200);
    ruler.SetDrawOptions({TRtAllRulerDrawOption::wrShowLines});
    ruler.SetVisibleRange(0, 190);
    ruler.PaintBuffer();
    fw::TCanvas& c = ruler.BackBuffer().Canvas();
    const int across = (20 - 2) / 2;
    auto reach = [&](int y) {
        int r = -1;
        for (int d = 0; d <= 4; ++d)
            if (c.Pixels(across - d, y) == fw::clBlack) r = d;
        return r;
    };
    const int origin = ruler.TextTop;
    EXPECT_EQ(reach(origin + 9), 1);
    EXPECT_EQ(reach(origin + 19), 2);
    EXPECT_EQ(reach(origin + 38), 3);
    EXPECT_EQ(reach(origin + 38 + 19), 2);
}

TEST(RtRuler, DraggingChangesTheSelectedParagraphsThroughTheEngine) {
    rtinputtest::Editor ed;
    ed.Load("{\\rtf1 One\\par Two\\par Three}");
    TRtRuler ruler(nullptr);
    ruler.SetBounds(0, 0, 700, 22);
    ruler.SetEngine(&ed.e);
    ruler.SetOptions({O::wrShowTabStops});
    ed.e.SelectOffsets(1, 5);
    ruler.SetIndents(0, 0, 0, 0);
    TIndentMarker& left = *ruler.LeftMarker;
    int x = left.Left() + left.Width() / 2;
    int y = left.Height() - 1;  // both indents
    left.MouseDown(fw::mbLeft, {}, x - left.Left(), y);
    left.MouseMove({}, x + 48 - left.Left(), y);
    left.MouseUp(fw::mbLeft, {}, x + 48 - left.Left(), y);
    EXPECT_EQ(ed.e.Paragraphs->IndentLeft, 720);
    EXPECT_EQ(ed.e.Paragraphs->Next->IndentLeft, 720);
    EXPECT_EQ(ed.e.Paragraphs->Next->Next->IndentLeft, 0);
}

TEST(RtRuler, ClicksSetAndRemoveTabsOfTheSelectedParagraphsThroughTheEngine) {
    rtinputtest::Editor ed;
    ed.Load("{\\rtf1 One\\par Two\\par Three}");
    TRtRuler ruler(nullptr);
    ruler.SetBounds(0, 0, 700, 22);
    ruler.SetEngine(&ed.e);
    ed.e.SelectOffsets(1, 5);
    ruler.MouseDown(fw::mbLeft, {}, 96, 10);
    TParagraph* p = ed.e.Paragraphs;
    EXPECT_NE(p->Tabs, 0u);
    EXPECT_EQ(p->Next->Tabs, p->Tabs);
    EXPECT_EQ(p->Next->Next->Tabs, 0u);
    ruler.MouseDown(fw::mbLeft, {}, 96, 10);
    EXPECT_EQ(p->Tabs, 0u);
    EXPECT_EQ(p->Next->Tabs, 0u);
}

TEST(RtRuler, VerticalNumbersStandTurnedBesideTheirMarks) {
    TRtVertRuler ruler(nullptr);
    ruler.SetBounds(0, 0, 20, 200);
    ruler.SetVisibleRange(0, 190);  // numbers on, whole units not marked
    ruler.PaintBuffer();
    fw::TCanvas& c = ruler.BackBuffer().Canvas();
    const fw::TColor paper = fw::ColorToRGB(fw::clWindow);
    auto ink = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 4; x < ruler.BandRight; ++x) n += c.Pixels(x, y) != paper;
        return n;
    };
    const int origin = ruler.TextTop;
    // Around each whole centimetre a turned number; between them only the short marks.
    for (int k = 1; k <= 3; ++k) {
        int at = origin + 38 * k;
        EXPECT_GT(ink(at - 4, at + 4), 12) << k;
        int quiet = ink(at + 11, at + 17);  // between the quarter and the half mark
        EXPECT_EQ(quiet, 0) << k;
    }
}

}  // namespace
}  // namespace ruler_test
