// The list numbers a teacher sees on every road that changes a numbered list: numbering chosen
// on the toolbar, a web page's list, a new item typed, an item deleted, an outline loaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input_fixture.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/toolbar/toolbar_commands.h"

namespace list_numbers_test {

using namespace richtext;

namespace {

// The list-number texts of all paragraphs, joined by "|" (an unnumbered paragraph gives "").
std::string Numbers(TRtRTFTextInput& e) {
    std::string s;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next) {
        if (p != e.Paragraphs) s += '|';
        s += e.GetNumberingText(p);
    }
    return s;
}

// RTF of one paragraph per text, each on the outline level given (0: not numbered).
std::string Outline(const std::vector<std::pair<std::string, int>>& items) {
    InitializeRichTextDocument();
    TRtRTFTextIo d;
    for (const auto& [text, level] : items) {
        TParProps pp;
        pp.Text = text;
        pp.Attribute = d.WritingAttr;
        TParagraph* p = d.LastParagraph();
        d.AddParagraph(p, pp);
        p->NumberLevel = static_cast<uint8_t>(level);
    }
    return d.SaveToString("RTF");
}

}  // namespace

TEST(RtListNumbers, EveryRoadNumbersTheListAfresh) {
    const std::string outline = Outline({{"one", 1}, {"two", 1}, {"three", 1}});
    struct Row {
        const char* road;
        std::function<void(rtinputtest::Editor&)> act;
        const char* numbers;
    } rows[] = {
        {"the Numbers icon on three paragraphs",
         [](rtinputtest::Editor& ed) {
             ed.Load("{\\rtf1 One\\par Two\\par Three}");
             TRtToolState tools;
             TRtSetModeControl ctl;
             fw::TComponent editor;
             ctl.Engine = &ed.e;
             ctl.Tools = &tools;
             ctl.Editor = &editor;
             TRtToolCommands c;
             c.Engine = &ed.e;
             c.Controller = &ctl;
             c.Tools = &tools;
             c.CanEdit = [] { return true; };
             ed.e.SelectOffsets(0, 13);
             int typ = 6;
             c.IconSelection(nullptr, typ, "", rtgNumbering, 2, 0);
         },
         "1.|2.|3."},
        {"a web page's ordered list",
         [](rtinputtest::Editor& ed) { ed.e.LoadFromString("<ol><li>a<li>b<li>c</ol>", "HTML"); }, "1.|2.|3.|"},
        {"a new item typed at the end of an outline list",
         [&](rtinputtest::Editor& ed) {
             ed.Load(outline);
             ed.At(13);  // the end of "three"
             ed.Type("\rfour");
         },
         "I.|II.|III.|IV."},
        {"item 2 of three deleted",
         [&](rtinputtest::Editor& ed) {
             ed.Load(outline);
             ed.e.SelectOffsets(3, 4);  // the end of "one" and "two"
             ed.e.DeleteSelectedText();
         },
         "I.|II."},
        {"an outline of 1, 2, a sub-item and 3 loaded",
         [](rtinputtest::Editor& ed) {
             ed.Load(Outline({{"one", 1}, {"two", 1}, {"sub", 2}, {"three", 1}, {"after", 0}, {"again", 1}}));
         },
         "I.|II.|A.|III.||IV."},
    };
    for (const Row& r : rows) {
        rtinputtest::Editor ed;
        r.act(ed);
        EXPECT_EQ(Numbers(ed.e), r.numbers) << r.road;
    }
}

}  // namespace list_numbers_test
