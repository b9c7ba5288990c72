// The attribute controller over a real engine: property writes change the text, and the mirror
// of the cursor's attribute and paragraph shows in the tool state, the toolbar's lists and the
// ruler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/toolbar/attr_controller.h"

namespace attr_controller_test {

using namespace richtext;

namespace {

// A toolbar that only records what it is told.
class RecordingBar : public TRtCustomToolCtrl {
public:
    RecordingBar() : TRtCustomToolCtrl(nullptr) {}
    void SetColorPalette(const uint32_t*) override {}
    bool SelectIcon(int, int, int) override { return false; }
    bool DeselectIcon(int, int, int) override { return false; }
    bool EnableIcon(int, int, int, bool e) override { return e; }
    void UpdateSelection(int kind, const std::string* text, int32_t value) override {
        Calls.push_back({kind, text ? *text : std::string("-"), value});
    }
    intptr_t ToolMessage(uint32_t, uintptr_t, intptr_t) override { return 0; }
    struct Call {
        int Kind;
        std::string Text;
        int32_t Value;
    };
    std::vector<Call> Calls;
};

class RecordingRuler : public TRtBasicRulerType {
public:
    RecordingRuler() : TRtBasicRulerType(nullptr) {}
    void SetRtfEdit(fw::TComponent*) override {}
    void SetPixelsPerInch(int32_t) override {}
    void SetIndents(int32_t f, int32_t l, int32_t r, int32_t t) override { Indents = {f, l, r, t}; }
    void SetXOffset(int32_t) override {}
    void Recalculate() override {}
    void SetVisibleRange(int32_t, int32_t) override {}
    std::vector<int32_t> Indents;
};

struct Fixture {
    Fixture(const std::string& rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}Hello\\par World\\par}") {
        eng.Load(rtf);
        eng.e.CurPar = eng.e.Paragraphs;
        c.Engine = &eng.e;
        c.Tools = &tools;
        c.ToolBar = &bar;
        c.HorzRuler = &ruler;
        c.Editor = &editor;
    }
    rtedtest::Engine eng;
    TRtToolState tools;
    RecordingBar bar;
    RecordingRuler ruler;
    fw::TComponent editor;
    TRtSetModeControl c;
};

TEST(RtAttrController, IndentsBetweenBeginAndEndUpdateApplyOnce) {
    Fixture f;
    std::vector<uint32_t> masks;
    f.c.ApplyParAttr = [&](const TParagraph& change, uint32_t mask) {
        masks.push_back(mask);
        EXPECT_EQ(change.IndentLeft, 720);
        EXPECT_EQ(change.IndentRight, 360);
        return false;
    };
    f.c.BeginUpdate();
    f.c.SetIndentLeft(720);
    f.c.SetIndentRight(360);
    EXPECT_TRUE(masks.empty());
    EXPECT_EQ(f.c.ParMask(), 0x3u);
    f.c.EndUpdate();
    EXPECT_EQ(masks, (std::vector<uint32_t>{0x3}));
    EXPECT_EQ(f.c.ParMask(), 0u);
}

TEST(RtAttrController, ParagraphChangesReachTheCursorParagraphAndTheTools) {
    Fixture f;
    f.c.SetAlignment(TParAlign::paralCenter);
    EXPECT_EQ(f.eng.e.Paragraphs->Alignment, 1);
    EXPECT_EQ(f.c.Alignment(), TParAlign::paralCenter);
    EXPECT_TRUE(f.tools.Pressed(rtgAlign, 4));
    EXPECT_FALSE(f.tools.Pressed(rtgAlign, 1));
    f.c.SetIndentLeft(1440);
    EXPECT_EQ(f.eng.e.Paragraphs->IndentLeft, 1440);
    EXPECT_EQ(f.ruler.Indents, (std::vector<int32_t>{0, 1440, 0, 0}));
    f.c.SetParKeep(true);
    EXPECT_TRUE(f.eng.e.Paragraphs->Flags & parKeep);
    EXPECT_TRUE(f.tools.Pressed(rtgParProtect, 2));
    // The other paragraph is untouched.
    EXPECT_EQ(f.eng.e.Paragraphs->Next->IndentLeft, 0);
    EXPECT_EQ(f.eng.e.Paragraphs->Next->Alignment, 0);
}

TEST(RtAttrController, OutlineStyleMakesOrReusesANumberingStyle) {
    Fixture f;
    f.c.SetOutlineStyle(TRtNumberStyle::rt_a);
    uint8_t number = f.eng.e.Paragraphs->NumberStyle;
    ASSERT_NE(number, 0);
    const TRtNumberStyleRec* rec = f.eng.e.NumberStyles.FindByNumber(number);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->After(), ")");
    EXPECT_EQ(rec->Style, TRtNumberStyle::rt_a);
    EXPECT_EQ(rec->Indent, 360);
    EXPECT_EQ(f.c.OutlineStyle(), TRtNumberStyle::rt_a);
    int count = f.eng.e.NumberStyles.Count();
    f.c.SetOutlineStyle(TRtNumberStyle::rt_a);
    EXPECT_EQ(f.eng.e.NumberStyles.Count(), count);
    EXPECT_EQ(f.eng.e.Paragraphs->NumberStyle, number);
    EXPECT_TRUE(f.tools.Pressed(rtgNumbering, 2));
    EXPECT_FALSE(f.tools.Pressed(rtgNumbering, 1));
    f.c.SetOutlineStyle(TRtNumberStyle::rt_bullet);
    EXPECT_TRUE(f.tools.Pressed(rtgNumbering, 1));
    EXPECT_FALSE(f.tools.Pressed(rtgNumbering, 2));
    const TRtNumberStyleRec* bullet = f.eng.e.NumberStyles.FindByNumber(f.eng.e.Paragraphs->NumberStyle);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Before(), std::string(1, char(108)));
    EXPECT_EQ(fw::UpperCase(f.eng.e.Header->FontNames[bullet->BulletFont]), "WINGDINGS");
}

TEST(RtAttrController, NumberLevelWithoutStyleShowsNumbers) {
    Fixture f;
    f.eng.e.Paragraphs->NumberLevel = 2;
    f.c.UpdateParAttr();
    EXPECT_TRUE(f.tools.Pressed(rtgNumbering, 2));
    EXPECT_FALSE(f.tools.Pressed(rtgNumbering, 1));
}

TEST(RtAttrController, BorderWordPressesBorderIcons) {
    struct Row {
        uint16_t border;
        bool left, top, right, bottom, inner;
    };
    const Row rows[] = {{0x3D, true, true, true, true, true},
                        {0x15, true, true, false, false, false},
                        {0x00, false, false, false, false, false},
                        {0x29, false, false, true, true, false}};
    for (const Row& r : rows) {
        Fixture f;
        f.eng.e.Paragraphs->Border = r.border;
        f.c.UpdateParAttr();
        EXPECT_EQ(f.tools.Pressed(rtgTable, 3), r.left) << r.border;
        EXPECT_EQ(f.tools.Pressed(rtgTable, 4), r.top) << r.border;
        EXPECT_EQ(f.tools.Pressed(rtgTable, 6), r.right) << r.border;
        EXPECT_EQ(f.tools.Pressed(rtgTable, 5), r.bottom) << r.border;
        EXPECT_EQ(f.tools.Pressed(rtgTable, 14), r.inner) << r.border;
        EXPECT_EQ(f.tools.Pressed(rtgTable, 15), r.inner) << r.border;
    }
}

TEST(RtAttrController, StyleIconsFollowTheWritingAttribute) {
    Fixture f;
    f.eng.e.WritingAttr.Style = WrtStyle{afsBold, afsUnderline};
    f.eng.e.WritingAttr.Size = 14;
    f.eng.e.WritingAttr.Font = 1;
    f.eng.e.WritingAttr.Color = 0x32;
    f.c.UpdateCharAttr();
    EXPECT_TRUE(f.tools.Pressed(rtgStyle, 2));
    EXPECT_TRUE(f.tools.Pressed(rtgStyle, 4));
    EXPECT_FALSE(f.tools.Pressed(rtgStyle, 3));
    EXPECT_TRUE(f.tools.Pressed(rtgStyle, 1));  // Normal: some style off, nothing selected
    ASSERT_EQ(f.bar.Calls.size(), 4u);
    EXPECT_EQ(f.bar.Calls[0].Kind, 1);
    EXPECT_EQ(f.bar.Calls[0].Text, "Courier New");
    EXPECT_EQ(f.bar.Calls[1].Value, 14);
    EXPECT_EQ(f.bar.Calls[2].Value, 2);  // text colour
    EXPECT_EQ(f.bar.Calls[3].Value, 3);  // background colour
    // Nothing changed: no second push.
    f.c.UpdateCharAttr();
    EXPECT_EQ(f.bar.Calls.size(), 4u);
    // With a selection the Normal icon is released whatever the style.
    f.c.SelectionPresent = true;
    f.eng.e.WritingAttr.Style = WrtStyle{};
    f.c.UpdateCharAttr();
    EXPECT_FALSE(f.tools.Pressed(rtgStyle, 1));
    EXPECT_FALSE(f.tools.Pressed(rtgStyle, 2));
}

TEST(RtAttrController, CharacterPropertiesChangeTheWritingAttribute) {
    Fixture f;
    f.eng.e.WritingAttr.Color = 0x50;
    f.c.UpdateCharAttr();
    f.c.SetSize(18);
    EXPECT_EQ(f.eng.e.WritingAttr.Size, 18);
    EXPECT_EQ(f.c.Size(), 18);
    f.c.SetColor(3);
    EXPECT_EQ(f.eng.e.WritingAttr.Color, 0x53);  // background kept
    f.c.SetFontName("Liberation Mono");
    EXPECT_EQ(f.c.FontName(), "Liberation Mono");
    f.c.SetStyle(WrtStyle{afsItalic});
    EXPECT_TRUE(f.eng.e.WritingAttr.Style.Contains(afsItalic));
    EXPECT_TRUE(f.tools.Pressed(rtgStyle, 3));
    EXPECT_EQ(f.c.CharMask(), 0u);
}

TEST(RtAttrController, AChangeRefreshesOnlyTheToolsItMadeDifferent) {
    Fixture f;
    int par = 0, chr = 0;
    f.c.OnParagraphAttrChange = [&](fw::TComponent*, TRtSetModeControl*) { ++par; };
    f.c.OnCharacterAttrChange = [&](fw::TComponent*, TRtSetModeControl*) { ++chr; };
    f.c.UpdateParAttr();
    f.c.UpdateCharAttr();
    par = chr = 0;
    f.c.SetSize(20);
    EXPECT_EQ(par, 0) << "a character change leaves the paragraph's tools alone";
    EXPECT_EQ(chr, 1);
    f.c.SetAlignment(TParAlign::paralCenter);
    EXPECT_EQ(par, 1);
    // after a change the next refresh is a full one
    f.c.UpdateParAttr();
    EXPECT_EQ(par, 2);
    f.c.UpdateParAttr();
    EXPECT_EQ(par, 2);
}

TEST(RtAttrController, EdgesOfTheMirror) {
    Fixture f;
    f.eng.e.WritingAttr.Size = 0;
    EXPECT_EQ(f.c.Size(), 10);
    f.eng.e.WritingAttr.Font = 99;
    EXPECT_EQ(f.c.FontName(), "");
    EXPECT_EQ(f.c.CellName(), "");
    EXPECT_EQ(f.c.CellFormat(), 0);
    // Without an editor the refreshes do nothing.
    f.c.Editor = nullptr;
    f.eng.e.WritingAttr.Style = WrtStyle{afsBold};
    f.c.UpdateCharAttr();
    EXPECT_FALSE(f.tools.Pressed(rtgStyle, 2));
}

TEST(RtAttrController, TableIconsDependOnTheCursor) {
    Fixture f;
    f.c.UpdateCharAttr();
    EXPECT_FALSE(f.tools.Disabled(rtgTable, 1));
    for (int n : {7, 8, 9, 10, 12, 13, 14}) EXPECT_TRUE(f.tools.Disabled(rtgTable, n)) << n;
    f.eng.e.Paragraphs->Flags |= parIsCell;
    f.c.UpdateCharAttr();
    EXPECT_TRUE(f.tools.Disabled(rtgTable, 1));
    for (int n : {7, 8, 9, 10, 12, 13, 14}) EXPECT_FALSE(f.tools.Disabled(rtgTable, n)) << n;
}

TEST(RtAttrController, AssignCopiesTheListedProperties) {
    Fixture a, b;
    a.eng.e.Paragraphs->IndentLeft = 500;
    a.eng.e.Paragraphs->Alignment = 2;
    a.eng.e.Paragraphs->ParId = 7;
    a.c.UpdateParAttr();
    b.c.Assign(a.c);
    EXPECT_EQ(b.eng.e.Paragraphs->IndentLeft, 500);
    EXPECT_EQ(b.eng.e.Paragraphs->Alignment, 2);
    EXPECT_EQ(b.eng.e.Paragraphs->ParId, 7);
    fw::TComponent other;
    EXPECT_THROW(b.c.Assign(other), fw::Exception);
}

}  // namespace
}  // namespace attr_controller_test
