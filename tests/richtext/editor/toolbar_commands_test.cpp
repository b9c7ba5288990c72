// The toolbar's commands on a real editing engine: style icons write RTF, the zoom icons step
// the zoom, list choices change one attribute, skipped commands leave no icon pressed, and the
// clipboard icons follow the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"
#include "richtext/editor/toolbar/toolbar_commands.h"

namespace toolbar_commands_test {

using namespace richtext;

namespace {

struct Commands {
    explicit Commands(const std::string& rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello world\\par}") {
        ed.Load(rtf);
        c.Engine = &ed.e;
        c.Controller = &ctl;
        c.Tools = &tools;
        c.CanEdit = [this] { return editable; };
        c.DoChange = [this] { ++changes; };
        ctl.Engine = &ed.e;
        ctl.Tools = &tools;
        ctl.Editor = &editor;
    }
    int Icon(int group, int number, int typ) {
        c.IconSelection(nullptr, typ, "", group, number, 0);
        return typ;
    }
    rtinputtest::Editor ed;
    TRtToolState tools;
    TRtSetModeControl ctl;
    fw::TComponent editor;
    TRtToolCommands c;
    bool editable = true;
    int changes = 0;
};

TEST(RtToolCommands, BoldOnASelectionWritesBold) {
    Commands t;
    t.ed.e.SelectOffsets(0, 5);
    EXPECT_EQ(t.Icon(rtgStyle, 2, 6), 0);
    std::string body = t.ed.Body();
    EXPECT_NE(body.find("\\b Hello\\plain\\f0\\fs20\\cf0  world"), std::string::npos) << body;
    EXPECT_EQ(t.changes, 1);
    EXPECT_TRUE(t.tools.Pressed(rtgStyle, 2));
    // Released again: no bold left.
    t.ed.e.SelectOffsets(0, 5);
    t.Icon(rtgStyle, 2, 7);
    EXPECT_EQ(t.ed.Body().find("\\b "), std::string::npos) << t.ed.Body();
}

TEST(RtToolCommands, StyleIconsAddTheirStyleAndReleasesTakeItAway) {
    struct Row {
        int number;
        TOneWrtStyle bit;
    };
    const Row rows[] = {{3, afsItalic},    {4, afsUnderline}, {5, afsHyperLink},
                        {6, afsStrikeOut}, {10, afsIsRTFCode}, {11, afsProtected}};
    for (const Row& r : rows) {
        Commands t;
        const TLine* line = t.ed.e.Paragraphs->FirstLine;
        t.ed.e.SelectOffsets(0, 5);
        EXPECT_EQ(t.Icon(rtgStyle, r.number, 6), 0) << r.number;
        EXPECT_TRUE(line->Attrs[0].Style.Contains(r.bit)) << r.number;
        EXPECT_FALSE(line->Attrs[6].Style.Contains(r.bit)) << r.number;  // only the selection
        // The release removes it again, protected text included.
        t.ed.e.SelectOffsets(0, 5);
        EXPECT_EQ(t.Icon(rtgStyle, r.number, 7), 0) << r.number;
        EXPECT_FALSE(line->Attrs[0].Style.Contains(r.bit)) << r.number;
    }
    // Hidden presses alternate: the first hides, the second shows again.
    Commands t;
    for (bool hidden : {true, false}) {
        t.ed.e.SelectOffsets(0, 5);
        t.Icon(rtgStyle, 9, 6);
        EXPECT_EQ(t.ed.e.Paragraphs->FirstLine->Attrs[0].Style.Contains(afsHidden), hidden);
    }
}

TEST(RtToolCommands, SuperReleasesSubAndLeavesOnlySuper) {
    Commands t;
    t.ed.e.SelectOffsets(0, 5);
    t.Icon(rtgStyle, 8, 6);  // Sub
    t.tools.SetIconDown(rtgStyle, 8, true);
    t.ed.e.SelectOffsets(0, 5);
    t.Icon(rtgStyle, 7, 6);  // Super
    EXPECT_FALSE(t.tools.Pressed(rtgStyle, 8));
    std::string body = t.ed.Body();
    EXPECT_NE(body.find("\\super"), std::string::npos) << body;
    EXPECT_EQ(body.find("\\sub"), std::string::npos) << body;
}

TEST(RtToolCommands, ReadOnlyEditorSkipsAndLeavesNoIconPressed) {
    Commands t;
    t.editable = false;
    t.ed.e.SelectOffsets(0, 5);
    std::string before = t.ed.Rtf();
    t.Icon(rtgStyle, 2, 6);
    EXPECT_EQ(t.ed.Rtf(), before);
    EXPECT_FALSE(t.tools.Pressed(rtgStyle, 2));
    // Numbering skipped on a read-only text: the next click is a press that numbers the
    // paragraph, not a release that would take numbering away.
    t.Icon(rtgNumbering, 2, 6);
    EXPECT_FALSE(t.tools.Pressed(rtgNumbering, 2));
    EXPECT_EQ(t.ed.e.CurPar->NumberStyle, 0);
    t.editable = true;
    t.Icon(rtgNumbering, 2, 6);
    EXPECT_NE(t.ed.e.CurPar->NumberStyle, 0);
    const TRtNumberStyleRec* rec = t.ed.e.NumberStyles.FindByNumber(t.ed.e.CurPar->NumberStyle);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Style, TRtNumberStyle::rt_1);
    // A real release takes it away again.
    t.Icon(rtgNumbering, 2, 7);
    EXPECT_EQ(t.ed.e.CurPar->NumberStyle, 0);
    EXPECT_EQ(t.changes, 3);  // the press once, the release twice
}

TEST(RtToolCommands, ZoomIconsStepTheZoom) {
    struct Row {
        int from, number, to;
    };
    const Row rows[] = {{979, 5, 999}, {990, 5, 1000}, {1000, 5, 1000}, {25, 6, 10}, {10, 6, 10}, {100, 6, 80}};
    for (const Row& r : rows) {
        Commands t;
        t.ed.e.SetZooming(r.from);
        ASSERT_EQ(t.c.Zooming(), r.from);
        t.tools.SetIconDown(rtgView, r.number, true);
        EXPECT_EQ(t.Icon(rtgView, r.number, 6), 0);
        EXPECT_EQ(t.c.Zooming(), r.to) << r.from;
        EXPECT_FALSE(t.tools.Pressed(rtgView, r.number));  // released after the command
    }
}

TEST(RtToolCommands, FitWidthTogglesAutomaticZoomAndItsReleaseGoesBackTo100) {
    Commands t;
    int autoZoom = 0;
    t.c.GetAutoZoom = [&] { return autoZoom; };
    t.c.SetAutoZoom = [&](int m) { autoZoom = m; };
    t.Icon(rtgView, 3, 6);
    EXPECT_EQ(autoZoom, 1);
    t.ed.e.SetZooming(140);
    t.Icon(rtgView, 3, 7);
    EXPECT_EQ(t.c.Zooming(), 100);
    EXPECT_EQ(autoZoom, 0);
}

TEST(RtToolCommands, SizeListChangesOnlyTheSize) {
    Commands t;
    t.ed.e.SelectOffsets(0, 5);
    int typ = 2;
    t.c.ListSelection(nullptr, typ, " 14", 14);
    EXPECT_EQ(typ, 0);
    std::string body = t.ed.Body();
    EXPECT_NE(body.find("\\f0\\fs28\\cf0 Hello\\plain\\f0\\fs20\\cf0  world"), std::string::npos) << body;
    EXPECT_EQ(t.ed.e.Paragraphs->FirstLine->Attrs[0].Font, t.ed.e.Paragraphs->FirstLine->Attrs[7].Font);
    // A read-only text: nothing, and the load result says it was not allowed.
    t.editable = false;
    typ = 2;
    t.c.ListSelection(nullptr, typ, " 8", 8);
    EXPECT_EQ(t.c.LoadResult, 4);
    EXPECT_EQ(t.ed.Body(), body);
}

TEST(RtToolCommands, EachListChoiceChangesItsOwnAttribute) {
    struct Row {
        int kind;
        const char* text;
        int number;
        const char* font;      // the first character's font afterwards ("" : unchanged)
        int color;             // its colour byte afterwards
        int parColor, shading; // the paragraph's colour index and shading afterwards
        int alignment;
    };
    const Row rows[] = {
        {1, "Courier New", 0, "Courier New", 0x00, 0, 0, 0},
        {3, "19", 19, "", 0x03, 0, 0, 0},  // text colour: the low four bits of the number
        {4, "5", 5, "", 0x50, 0, 0, 0},
        {10, "4", 4, "", 0x00, 4, 100, 0},  // paragraph colour with full shading
        {11, "", 1, "", 0x00, 0, 0, 1},
        {5, "Heading", 2, "", 0x00, 0, 0, 0},  // paragraph style: nothing to change
    };
    for (const Row& r : rows) {
        Commands t;
        t.ed.e.SelectOffsets(0, 5);
        int typ = r.kind;
        t.c.ListSelection(nullptr, typ, r.text, r.number);
        EXPECT_EQ(typ, 0) << r.kind;
        const TAttr& a = t.ed.e.Paragraphs->FirstLine->Attrs[0];
        EXPECT_EQ(t.ed.e.Header->FontNames[a.Font], *r.font ? r.font : "Arial") << r.kind;
        EXPECT_EQ(a.Size, 10) << r.kind;  // \fs20 is 10 points
        EXPECT_EQ(a.Color, r.color) << r.kind;
        EXPECT_EQ(t.ed.e.CurPar->ShadingColors >> 4, r.parColor) << r.kind;
        EXPECT_EQ(t.ed.e.CurPar->ParShading, r.shading) << r.kind;
        EXPECT_EQ(t.ed.e.CurPar->Alignment, r.alignment) << r.kind;
        EXPECT_EQ(t.changes, 1) << r.kind;
    }
}

TEST(RtToolCommands, SelectAllShowsPressedForAWholeSelectionEitherWay) {
    Commands t("{\\rtf1 One\\par Two}");
    ASSERT_EQ(t.ed.e.ParagraphCount(), 2);
    int32_t total = 3 + 1 + 3;
    t.ed.e.SelectOffsets(0, total);
    t.c.DoEditState(true, false);
    EXPECT_TRUE(t.tools.Pressed(rtgEdit, 4));
    EXPECT_FALSE(t.tools.Disabled(rtgEdit, 1));
    EXPECT_TRUE(t.tools.Disabled(rtgEdit, 3));  // nothing on the clipboard
    t.ed.e.SelectOffsets(total, -total);  // from the end back to the start
    t.c.DoEditState(true, true);
    EXPECT_TRUE(t.tools.Pressed(rtgEdit, 4));
    EXPECT_FALSE(t.tools.Disabled(rtgEdit, 3));
    t.ed.e.SelectOffsets(1, 3);
    t.c.DoEditState(true, true);
    EXPECT_FALSE(t.tools.Pressed(rtgEdit, 4));
    t.ed.e.SelectOffsets(0, 0);
    t.c.DoEditState(false, true);
    EXPECT_FALSE(t.tools.Pressed(rtgEdit, 4));
    for (int n : {1, 2, 5}) EXPECT_TRUE(t.tools.Disabled(rtgEdit, n)) << n;
}

TEST(RtToolCommands, CreateTableOpensThePickerUnderItsButton) {
    Commands t;
    std::vector<fw::TComponent*> senders;
    t.c.ShowTablePicker = [&](fw::TComponent* s) {
        senders.push_back(s);
        return true;
    };
    fw::TComponent button;
    int typ = 6;
    t.c.IconSelection(&button, typ, "RTI_CREATETABLE", rtgTable, 1, 0);
    EXPECT_EQ(senders, (std::vector<fw::TComponent*>{&button}));
    EXPECT_EQ(typ, 0);
    EXPECT_FALSE(t.tools.Pressed(rtgTable, 1));
    EXPECT_EQ(t.changes, 1);
    // Not editable: the picker does not open and nothing changes.
    t.editable = false;
    typ = 6;
    t.c.IconSelection(&button, typ, "RTI_CREATETABLE", rtgTable, 1, 0);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(typ, 6);
}

TEST(RtToolCommands, AlignmentIconsAlignTheParagraph) {
    Commands t;
    const int expected[5] = {0, 0, 2, 3, 1};
    for (int n : {4, 2, 3, 1}) {
        t.Icon(rtgAlign, n, 6);
        EXPECT_EQ(t.ed.e.CurPar->Alignment, expected[n]) << n;
    }
    EXPECT_EQ(t.changes, 4);
}

TEST(RtToolCommands, AlignmentOnAReadOnlyTextKeepsTheIconsOfTheParagraph) {
    Commands t;
    t.Icon(rtgAlign, 2, 6);  // right
    t.editable = false;
    t.tools.SetIconDown(rtgAlign, 2, false);
    t.tools.SetIconDown(rtgAlign, 4, true);  // as the toolbar shows after a click on Center
    t.Icon(rtgAlign, 4, 6);
    EXPECT_EQ(t.ed.e.CurPar->Alignment, 2);
    EXPECT_TRUE(t.tools.Pressed(rtgAlign, 2));
    EXPECT_FALSE(t.tools.Pressed(rtgAlign, 4));
}

TEST(RtToolCommands, ControllerChangesEverySelectedParagraphThroughTheEngine) {
    Commands t("{\\rtf1 One\\par Two\\par Three}");
    t.ed.e.SelectOffsets(1, 5);  // from "One" into "Two"
    t.ctl.SetIndentLeft(720);
    TParagraph* p = t.ed.e.Paragraphs;
    EXPECT_EQ(p->IndentLeft, 720);
    EXPECT_EQ(p->Next->IndentLeft, 720);
    EXPECT_EQ(p->Next->Next->IndentLeft, 0);
    // Undone as one formatting change.
    t.ed.UndoAll();
    EXPECT_EQ(p->IndentLeft, 0);
    t.ed.e.SelectOffsets(1, 5);
    t.Icon(rtgAlign, 2, 6);  // right, on both
    EXPECT_EQ(t.ed.e.Paragraphs->Alignment, 2);
    EXPECT_EQ(t.ed.e.Paragraphs->Next->Alignment, 2);
    EXPECT_EQ(t.ed.e.Paragraphs->Next->Next->Alignment, 0);
}

TEST(RtToolCommands, EachIconLeavesItsTypAndReportsItsChanges) {
    struct Row {
        int group, number, typ;
        int typAfter, changes;
    };
    const Row rows[] = {
        {rtgStyle, 2, 6, 0, 1},       {rtgAlign, 1, 6, 6, 1},       {rtgEdit, 4, 6, 0, 0},
        {rtgEdit, 6, 6, 6, 0},        {rtgView, 5, 6, 0, 0},        {rtgParProtect, 1, 6, 6, 1},
        {rtgTable, 3, 6, 0, 1},       {rtgNumbering, 1, 6, 6, 1},   {rtgNumbering, 3, 6, 6, 1},
        {rtgStyle, 2, 7, 0, 1},       {rtgStyle, 1, 7, 7, 0},       {rtgEdit, 4, 7, 0, 0},
        {rtgParProtect, 1, 7, 7, 1},
        // numbering off reports its change, and the cursor's new writing attribute once more
        {rtgNumbering, 1, 7, 7, 2},
    };
    for (const Row& r : rows) {
        Commands t;
        EXPECT_EQ(t.Icon(r.group, r.number, r.typ), r.typAfter) << std::hex << r.group << " " << r.number << " " << r.typ;
        EXPECT_EQ(t.changes, r.changes) << std::hex << r.group << " " << r.number << " " << r.typ;
    }
}

}  // namespace
}  // namespace toolbar_commands_test
