// Font, colour, list, numbering-style and named-format tables.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_lists.h"

using namespace richtext;
using rttest::CoreDoc;

class FormatTables : public rttest::RtTest {};

TEST_F(FormatTables, AddFontNameMatchesIgnoringCaseAndMarksSymbolFonts) {
    TTextHeader h;
    for (auto& n : h.FontNames) n.clear();
    EXPECT_EQ(h.AddFontName("Symbol"), 0);
    EXPECT_EQ(h.FontCharsets[0], 2);
    EXPECT_EQ(h.AddFontName("SYMBOL"), 0);
    EXPECT_EQ(h.AddFontName("Arial"), 1);
    EXPECT_EQ(h.FontCharsets[1], -1);
    EXPECT_EQ(h.AddFontName("wingdings"), 2);
    EXPECT_EQ(h.FontCharsets[2], 2);
    for (int i = 3; i <= 98; ++i) ASSERT_EQ(h.AddFontName("F" + std::to_string(i)), i);
    EXPECT_EQ(h.AddFontName("One too many"), 99);
    EXPECT_TRUE(h.FontNames[99].empty());
}

TEST_F(FormatTables, ColorIndexMatchesStoresAndResolvesSystemColours) {
    CoreDoc d;
    TTextHeader& h = *d.Header;
    int idx = -2;
    struct Case { int32_t color; int index; bool ok; };
    const Case cases[] = {
        {0x000000, 0, true},              // black, entry 0 not marked
        {0x0000FF, 1, true},              // red exactly
        {int32_t(0x80000005), 12, true},  // clWindow is white
        {0x808080, 14, true},
        {int32_t(0x80000010), 14, true},  // clBtnShadow is the same grey
        {0x123456, 2, true},              // first entry not in use (green) takes it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.ColorIndex(c.color, idx), c.ok) << std::hex << c.color;
        EXPECT_EQ(idx, c.index) << std::hex << c.color;
    }
    EXPECT_EQ(h.Colors[2], 0x123456u);
    EXPECT_FALSE(h.ColorUsed[0]);
    h.ColorTableOff = true;
    EXPECT_FALSE(h.ColorIndex(0x0000FF, idx));
    EXPECT_EQ(idx, -1);
}

TEST_F(FormatTables, FullColourTableGivesNearestInUseEntry) {
    TTextHeader h;
    for (int i = 1; i < 16; ++i) h.ColorUsed[i] = true;
    int idx = -2;
    // entry 4 is yellow 0x00FFFF
    EXPECT_FALSE(h.ColorIndex(0x00F0F8, idx));
    EXPECT_EQ(idx, 4);
    EXPECT_FALSE(h.ColorIndex(0xF8FFF0, idx));
    EXPECT_EQ(idx, 12);  // white
}

TEST_F(FormatTables, NumberingTexts) {
    struct Case { uint32_t n; TRtNumberStyle style; const char* text; };
    const Case cases[] = {
        {1, TRtNumberStyle::rt_a, "a"},       {26, TRtNumberStyle::rt_a, "z"},
        {27, TRtNumberStyle::rt_a, "aa"},     {52, TRtNumberStyle::rt_a, "az"},
        {53, TRtNumberStyle::rt_a, "ba"},     {702, TRtNumberStyle::rt_a, "zz"},
        {703, TRtNumberStyle::rt_a, "aaa"},   // past "zz" the letters go on
        {28, TRtNumberStyle::rt_lg_a, "AB"},
        {4, TRtNumberStyle::rt_i, "iv"},      {14, TRtNumberStyle::rt_i, "xiv"},
        {49, TRtNumberStyle::rt_i, "xxxxix"}, {99, TRtNumberStyle::rt_i, "lxxxxix"},
        {100, TRtNumberStyle::rt_i, "c"},     // 100 and more stay roman
        {1999, TRtNumberStyle::rt_i, "mdcccclxxxxix"},
        {9, TRtNumberStyle::rt_lg_i, "IX"},
        {12345, TRtNumberStyle::rt_1, "12345"}, {300, TRtNumberStyle::rt_1, "300"},
        {5, TRtNumberStyle::rt_bullet, ""},   {5, TRtNumberStyle::rt_none, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberingText(c.n, c.style), c.text) << c.n << " style " << int(c.style);
}

TEST_F(FormatTables, ListNumbersNamesAndData) {
    TRtList list(4);
    int32_t v1 = 11, v5 = 55;
    list.AddWithNumber(1, "One", &v1);
    list.AddWithNumber(5, "Five", &v5);
    int32_t v6 = 66;
    EXPECT_EQ(list.AddNamed("Six", "second", &v6), 6);
    EXPECT_EQ(list.LastNumber(), 6);
    EXPECT_EQ(list.Items().front().Number, 6);  // new items go to the head
    EXPECT_EQ(list.FindOrAddData("", &v5), 5);
    int32_t v7 = 77;
    EXPECT_EQ(list.FindOrAddData("", &v7), 7);
    EXPECT_EQ(list.NumberOfName("fIVE"), 5);
    EXPECT_EQ(list.NumberOfName("none"), 0);
    std::string name = "six";
    int32_t data = 0, number = 0;
    ASSERT_TRUE(list.FindByName(name, &data, number));
    EXPECT_EQ(name, "Six");
    EXPECT_EQ(data, 66);
    EXPECT_EQ(number, 6);
    EXPECT_FALSE(list.SetItem("x", &v1, 42));
    list.FindItem(6)->Hidden = true;
    EXPECT_EQ(list.NameOfNumber(6), "");
    EXPECT_EQ(list.NameOfNumber(1), "One");
    list.FixedNumber = true;
    EXPECT_EQ(list.AddNamed("Eight", "", &v1), 7);
    EXPECT_EQ(list.Count(), 4);
    int freed = 0;
    list.OnFreeData = [&](void*, void*) { ++freed; };
    list.DeleteItem(1);
    EXPECT_EQ(freed, 1);
    TRtList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.ItemSize(), 4);
    EXPECT_EQ(copy.Count(), 3);
    list.Clear();
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(list.LastNumber(), 0);
}

TEST_F(FormatTables, NumberStylesMatchEveryField) {
    TRtNumberStyleList list;
    TRtNumberStyleRec a;
    a.SetAfter(".");
    a.Style = TRtNumberStyle::rt_1;
    a.Indent = 360;
    int n = list.FindOrAddStyle(a);
    EXPECT_EQ(list.FindOrAddStyle(a), n);
    TRtNumberStyleRec b = a;
    b.Indent = 720;
    EXPECT_NE(list.FindOrAddStyle(b), n);
    ASSERT_NE(list.FindByNumber(n), nullptr);
    EXPECT_EQ(list.FindByNumber(n)->After(), ".");
    EXPECT_EQ(list.FindByNumber(99), nullptr);
}

TEST_F(FormatTables, OutlineLevelsDefaults) {
    CoreDoc d;
    EXPECT_EQ(d.OutlineStyles[1].Style, TRtNumberStyle::rt_lg_i);
    EXPECT_EQ(d.OutlineStyles[1].After(), ".");
    EXPECT_EQ(d.OutlineStyles[5].Before(), "(");
    EXPECT_EQ(d.OutlineStyles[7].Style, TRtNumberStyle::rt_i);
    EXPECT_EQ(d.OutlineStyles[9].Indent, 720);
    EXPECT_EQ(d.OutlineIndents[3], 2160);
}

TEST_F(FormatTables, NamedParagraphFormatsAndFootnotesAndTableDefs) {
    CoreDoc d;
    TParProps p;
    p.IndentLeft = 100;
    EXPECT_EQ(d.FindOrAddParFormat(p, "cellformat"), 1);
    p.IndentLeft = 200;
    EXPECT_EQ(d.FindOrAddParFormat(p, "CellFormatX"), 1);  // same 8-letter name: kept
    EXPECT_EQ(d.FindOrAddParFormat(p, "other"), 2);
    std::string name = "cellform";
    int32_t number = 0;
    const TParProps* got = d.GetParFormat(name, number);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(name, "CELLFORM");
    EXPECT_EQ(number, 1);
    EXPECT_EQ(got->IndentLeft, 100);
    number = 9;
    EXPECT_EQ(d.GetParFormat(name, number), nullptr);
    EXPECT_EQ(number, 0);

    EXPECT_EQ(d.AddFootnote('*', 0, "one")->Id, 1);
    EXPECT_EQ(d.AddFootnote('*', 2, "two")->Id, 2);
    EXPECT_EQ(d.FindFootnote(0), nullptr);
    EXPECT_EQ(d.FindFootnote(2)->Text, "two");

    int t = d.AddTableDef("Grades", 100, 200, 0);
    d.SetTableDef(t, "Grades2", 300, 400, 5);
    std::string tn;
    int32_t data[3];
    ASSERT_TRUE(d.TableDefs.GetItem(tn, data, t));
    EXPECT_EQ(tn, "Grades2");
    EXPECT_EQ(data[0], 300);
    EXPECT_EQ(data[2], 5);
}

TEST_F(FormatTables, FullColourTableWithNothingNearerGivesNoEntry) {
    TTextHeader h;
    for (int i = 1; i < 16; ++i) { h.Colors[i] = 0xFFFFFF; h.ColorUsed[i] = true; }
    h.Colors[0] = 0;
    int idx = 5;
    EXPECT_FALSE(h.ColorIndex(0x000001, idx));
    EXPECT_EQ(idx, -1);
}

TEST_F(FormatTables, ListItemsKeepTheirNamesAndData) {
    TRtList l(4);
    int32_t v = 1, w = 2, out = 0;
    int n = l.Add("Name", &v);
    EXPECT_TRUE(l.SetItem(nullptr, &w, n));
    std::string name;
    ASSERT_TRUE(l.GetItem(name, &out, n));
    EXPECT_EQ(name, "Name");
    EXPECT_EQ(out, 2);
    l.SetItemName(n, "Other");
    l.SetItemText(n, "txt");
    EXPECT_EQ(l.NameOfNumber(n), "Other");
    EXPECT_FALSE(l.GetItem(name, &out, 99));
    TRtList e;
    EXPECT_EQ(e.Add("a", nullptr), 1);
    EXPECT_EQ(e.Add("b", nullptr), 2);
    TRtList c;
    c.Assign(l);
    EXPECT_EQ(c.NameOfNumber(n), "Other");
}

TEST_F(FormatTables, StylesAreFoundByEachOfTheirNumbers) {
    TRtStyleList s;
    TRtStyleRec r{};
    std::strcpy(r.Name, "Heading");
    r.StyleNumbers[0] = 5; r.StyleNumbers[1] = 6; r.StyleNumbers[2] = 7;
    s.Add("Heading", &r);
    ASSERT_NE(s.FindStyle(5, 0), nullptr);
    EXPECT_EQ(s.FindStyle(5, 1), nullptr);
    ASSERT_NE(s.FindStyle(6, 1), nullptr);
    ASSERT_NE(s.FindStyle(7, 2), nullptr);
    EXPECT_EQ(s.FindStyle(8, 0), nullptr);
}

TEST_F(FormatTables, FormatsByNumberFootnoteIdsAndLongTableNames) {
    CoreDoc d;
    TParProps p; p.IndentLeft = 5;
    d.FindOrAddParFormat(p, "a");
    d.FindOrAddParFormat(p, "b");
    std::string name = "zzz";
    int32_t number = 2;
    ASSERT_NE(d.GetParFormat(name, number), nullptr);
    EXPECT_EQ(name, "B");
    number = 9;
    EXPECT_EQ(d.GetParFormat(name, number), nullptr);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(d.FindFootnote(0), nullptr);
    TRtFootnote* f1 = d.AddFootnote('*', 0, "x");
    TRtFootnote* f2 = d.AddFootnote('*', 0, "y");
    EXPECT_EQ(f1->Id, 1); EXPECT_EQ(f2->Id, 2);
    EXPECT_EQ(d.FindFootnote(2), f2);
    int t = d.AddTableDef("T", 10, 20, 30);
    d.SetTableDef(t, std::string(150, 'n'), 1, 2, 3);
    EXPECT_EQ(d.TableDefs.NameOfNumber(t).size(), 100u);
}
