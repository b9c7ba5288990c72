// RTF writer and reader: header bytes, escaping, formatting round trips, parser rules.
#include <dirent.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/rtf_reader.h"
#include "richtext/document/rtf_writer.h"
#include "support/temp_folder.h"

using namespace richtext;

namespace {
std::string Body(const std::string& rtf) {
    auto p = rtf.find("{\\pard");
    return p == std::string::npos ? rtf : rtf.substr(p);
}

std::string ReadFixture(const std::string& name) {
    return testsupport::ReadFile(testsupport::FixturePath("richtext/" + name));
}
}  // namespace

class RtfWriter : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
    std::string Rtf() { return d.SaveToString("RTF"); }
};

TEST_F(RtfWriter, HeaderStartsWithTheFixedPrefix) {
    d.InsertTextRun("x", d.WritingAttr);
    std::string r = Rtf();
    EXPECT_EQ(r.rfind("{\\rtf1\\ansi\\deff0\\deftab254{\\fonttbl", 0), 0u) << r.substr(0, 60);
    EXPECT_NE(r.find("{\\f0\\fnil\\fcharset0 Times New Roman;}"), std::string::npos);
    EXPECT_NE(r.find("\\paperw12240\\paperh15840\\margl1880\\margr1880\\margt1440\\margb1440"), std::string::npos);
}

TEST_F(RtfWriter, EmptyDocumentWritesOneParagraphGroup) {
    std::string r = Rtf();  // AUTO would pick plain text for an empty document
    EXPECT_EQ(Body(r), "{\\pard \\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 }\r\n}");
    EXPECT_EQ(d.SaveToString("AUTO"), std::string(1, '\0'));
    d.InsertTextRun("a", d.WritingAttr);
    EXPECT_EQ(d.SaveToString("AUTO").rfind("{\\rtf1", 0), 0u);
}

TEST_F(RtfWriter, DocumentInformationIsEscaped) {
    d.Header->Title = "A B";
    d.Header->Subject = "x{y}";
    d.Header->Comment = "back\\slash";
    d.Header->Databases = "db 1";
    d.Header->InitCode = "code{x}";
    std::string r = Rtf();
    EXPECT_NE(r.find("{\\title A\\'20B}"), std::string::npos);
    EXPECT_NE(r.find("{\\*\\wpdatabases{db\\'201}}{\\*\\wpinitcode{code\\{x\\}}}"), std::string::npos) << r;
    EXPECT_NE(r.find("{\\subject x\\{y\\}}"), std::string::npos);
    EXPECT_NE(r.find("{\\comment back\\\\slash}"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    EXPECT_EQ(e.Header->Title, "A B");
    EXPECT_EQ(e.Header->Subject, "x{y}");
    EXPECT_EQ(e.Header->Comment, "back\\slash");
    EXPECT_EQ(e.Header->Databases, "db 1");
    EXPECT_EQ(e.Header->InitCode, "code{x}");
}

TEST_F(RtfWriter, NamesThatWouldBreakTheSyntaxAreEscaped) {
    d.Header->FontNames[0] = "Odd{Font};";
    TParProps cells[1];
    cells[0].Text = "c";
    d.AddTableDef("Grades}", 0, 0, 0);
    TParagraph* p = d.Paragraphs;
    d.AddTableRow(p, 1, cells);
    std::string r = Rtf();
    EXPECT_NE(r.find(" Odd\\{Font\\}\\'3b;}"), std::string::npos);
    EXPECT_NE(r.find("{\\*\\wptable Grades\\}}"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    EXPECT_EQ(e.LastIOResult, 0);
    EXPECT_EQ(e.Header->FontNames[0], "Odd{Font};");
    EXPECT_EQ(e.PlainText(), "c");
}

TEST_F(RtfWriter, CharacterFormattingRoundTrips) {
    d.Header->AddFontName("Times New Roman");
    int arial = d.Header->AddFontName("Arial");
    struct Case { TOneWrtStyle style; uint8_t size; uint8_t color; const char* word; };
    const Case cases[] = {
        {afsBold, 14, 0, "\\b"},          {afsItalic, 10, 1, "\\i"},     {afsUnderline, 12, 0x32, "\\ul"},
        {afsStrikeOut, 8, 0, "\\strike"}, {afsSuper, 10, 0, "\\super"},  {afsSub, 10, 0, "\\sub"},
        {afsHidden, 10, 0, "\\v"},        {afsProtected, 10, 0, "\\shad"}, {afsHyperLink, 10, 3, "\\uldb"},
    };
    for (const auto& c : cases) {
        TAttr a = d.WritingAttr;
        a.Font = uint8_t(arial);
        a.Style = {c.style};
        a.Size = c.size;
        a.Color = c.color;
        d.InsertTextRun("w", a);
    }
    std::string r = Rtf();
    for (const auto& c : cases) EXPECT_NE(r.find(c.word), std::string::npos) << c.word;
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    TLine* l = e.Paragraphs->FirstLine;
    ASSERT_EQ(e.PlainText(), std::string(std::size(cases), 'w'));
    int i = 0;
    for (TLine* x = l; x; x = x->Next)
        for (int k = 0; k < x->Len; ++k, ++i) {
            const TAttr& a = x->Attrs[k];
            EXPECT_EQ(a.Style, WrtStyle{cases[i].style}) << i;
            EXPECT_EQ(a.Size, cases[i].size) << i;
            EXPECT_EQ(a.Color, cases[i].color) << i;
            EXPECT_EQ(e.Header->FontNames[a.Font], "Arial") << i;
        }
}

TEST_F(RtfWriter, ColourFifteenSurvivesTheRoundTrip) {
    d.Header->Colors[15] = 0x123456;
    TAttr a = d.WritingAttr;
    a.Color = 0x0F;
    d.InsertTextRun("c", a);
    std::string r = Rtf();
    EXPECT_NE(r.find("\\red86\\green52\\blue18;\\red255\\green255\\blue255;}"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    EXPECT_EQ(e.Paragraphs->FirstLine->Attrs[0].Color & 15, 15);
    EXPECT_EQ(e.Header->Colors[15], 0x123456u);
}

TEST_F(RtfWriter, ParagraphFormattingRoundTrips) {
    TParProps pp;
    pp.Text = "indented";
    pp.IndentFirst = -360;
    pp.IndentLeft = 720;
    pp.IndentRight = 100;
    pp.SpaceBefore = 120;
    pp.SpaceAfter = 240;
    pp.SpaceBetween = 360;
    pp.Alignment = 3;
    TParagraph* p = d.Paragraphs;
    d.AddParagraph(p, pp);
    p->Flags |= parKeepNext | parLineSpacingMultiple;
    TParProps q;
    q.Text = "centred";
    q.Alignment = 1;
    q.PageBreak = true;
    d.AddParagraph(p, q);
    p->Flags |= parKeep | parProtected;
    int tab = d.Header->AddTabStop(2880, 1);
    IncludeTab(p->Tabs, tab);
    std::string r = Rtf();
    EXPECT_NE(r.find("\\keepn"), std::string::npos);
    EXPECT_NE(r.find("\\qj\\li720\\fi-360\\ri100\\sb120\\sl360\\slmult1\\sa240 "), std::string::npos);
    EXPECT_NE(r.find("\\page"), std::string::npos);
    EXPECT_NE(r.find("\\tqr\\tx2880"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    ASSERT_EQ(e.ParagraphCount(), 2);
    TParagraph* a = e.ParagraphAt(0);
    TParagraph* b = e.ParagraphAt(1);
    EXPECT_EQ(a->IndentFirst, -360);
    EXPECT_EQ(a->IndentLeft, 720);
    EXPECT_EQ(a->IndentRight, 100);
    EXPECT_EQ(a->SpaceBefore, 120);
    EXPECT_EQ(a->SpaceAfter, 240);
    EXPECT_EQ(a->SpaceBetween, 360);
    EXPECT_EQ(a->Alignment, 3);
    EXPECT_NE(a->Flags & parKeepNext, 0u);  // keep-with-next stays keep-with-next
    EXPECT_EQ(a->Flags & parKeep, 0u);
    EXPECT_NE(a->Flags & parLineSpacingMultiple, 0u);
    EXPECT_EQ(b->Alignment, 1);
    EXPECT_NE(b->Flags & parPageBreak, 0u);
    EXPECT_NE(b->Flags & parKeep, 0u);
    EXPECT_NE(b->Flags & parProtected, 0u);
    int found = -1;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(b->Tabs, i)) found = i;
    ASSERT_GE(found, 0);
    EXPECT_EQ(e.Header->TabPos[found], 2880);
    EXPECT_EQ(e.Header->TabKind[found], 1);
}

// The library's own paragraph words: each flag or value is written as its word and read back
// from it.
TEST_F(RtfWriter, LibraryParagraphWordsRoundTrip) {
    struct Case { uint32_t flags; uint8_t id, numberStyle; const char* word; } cases[] = {
        {parHidden, 0, 0, "\\wpparhide"},       {parNoLines, 0, 0, "\\wpnoparlines"},
        {parProtected, 0, 0, "\\wpparprot"},     {parBandStart, 0, 0, "\\wpmergestart"},
        {parBandEnd, 0, 0, "\\wpmergeend"},      {parKeep, 0, 0, "\\keep"},
        {0, 5, 0, "\\wpparid5"},                {parOutline, 0, 2, "\\outlinelevel1\\s2"},
    };
    for (const Case& c : cases) {
        TRtRTFTextIo w;
        rttest::AddPar(w, "before");
        TParagraph* p = rttest::AddPar(w, "x");
        p->Flags |= c.flags;
        p->ParId = c.id;
        p->NumberStyle = c.numberStyle;
        rttest::AddPar(w, "after");
        const std::string r = w.SaveToString("RTF");
        EXPECT_NE(r.find(c.word), std::string::npos) << c.word << "\n" << r;
        TRtRTFTextIo e;
        e.LoadFromString(r, "RTF");
        ASSERT_EQ(e.ParagraphText(1), "x") << c.word;
        TParagraph* b = e.ParagraphAt(1);
        const uint32_t mine = parHidden | parNoLines | parProtected | parBandStart | parBandEnd | parKeep | parOutline;
        EXPECT_EQ(b->Flags & mine, c.flags) << c.word;
        EXPECT_EQ(b->ParId, c.id) << c.word;
        EXPECT_EQ(b->NumberStyle & 15, c.numberStyle) << c.word;
        EXPECT_EQ(e.ParagraphAt(0)->Flags & mine, 0u) << c.word;
    }
}

// Each store option leaves out, or writes differently, what it names.
TEST_F(RtfWriter, StoreOptionsShapeTheOutput) {
    struct Case {
        std::vector<TStoreOption> options;
        std::vector<std::string> present, absent;
    } cases[] = {
        {{}, {"{\\colortbl", "\\paperw", "\\sectd\r\n{\\*\\pnseclvl1", "a\\line b", "\\cfpat16"}, {"\\wpformatted"}},
        {{soNoColorTableInRTF}, {"\\paperw", "\\cfpat-1"}, {"{\\colortbl"}},
        {{soWordwrapInformation}, {"\\wpformatted1\\paperw", "\\wplin-"}, {}},
        {{soWordwrapInformation, soNoPageFormatInRTF}, {"\\wplin-"}, {"\\paperw", "\\wpformatted"}},
        {{soNoOutlineStyleTable}, {"{\\colortbl"}, {"\\pnseclvl"}},
        // the line break is dropped; every line chunk (here the paragraph's one) ends with "\\par"
        {{soHardLineBreaks}, {"ab\\par }"}, {"\\line"}},
        {{soNoShadingInformation}, {"{\\colortbl"}, {"\\shading"}},
    };
    for (const Case& c : cases) {
        TRtRTFTextIo w;
        for (uint32_t& colour : w.Header->Colors)
            if (colour == 0xFFFFFF) colour = 0xFEFEFE;  // a palette without white
        TParProps pp;
        pp.Text = "a\nb";
        pp.Pattern = 0x30;
        pp.ParShading = 20;
        TParagraph* p = w.Paragraphs;
        w.AddParagraph(p, pp);
        for (TStoreOption o : c.options) w.Header->StoreOptions.Include(o);
        const std::string r = w.SaveToString("RTF");
        for (const std::string& part : c.present) EXPECT_NE(r.find(part), std::string::npos) << part << "\n" << r;
        for (const std::string& part : c.absent) EXPECT_EQ(r.find(part), std::string::npos) << part << "\n" << r;
    }
    // a line break in a table cell, with its option, is a paragraph end of the cell
    TParProps cell;
    cell.Text = "a\nb";
    TParagraph* p = d.Paragraphs;
    d.AddTableRow(p, 1, &cell);
    d.Header->StoreOptions.Include(soNewParInTableCell);
    EXPECT_NE(Rtf().find("a\\par b\\cell}"), std::string::npos) << Rtf();
}

TEST_F(RtfWriter, IdenticalRowsShareOneRowDefinition) {
    TParProps cells[3];
    for (auto& c : cells) c.Text = "x";
    TParagraph* p = d.Paragraphs;
    d.AddTableRow(p, 3, cells);
    d.AddTableRow(p, 3, cells);
    std::string r = Rtf();
    size_t first = r.find("\\trowd");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(r.find("\\trowd", first + 1), std::string::npos);
    size_t row = r.find("\\row\r\n");
    ASSERT_NE(row, std::string::npos);
    EXPECT_EQ(r.compare(row + 6, 11, "\\pard\\intbl"), 0);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    ASSERT_GE(e.ParagraphCount(), 6);
    for (int i = 0; i < 6; ++i) {
        TParagraph* c = e.ParagraphAt(i);
        EXPECT_NE(c->Flags & parIsCell, 0u) << i;
        TParObjectTable* t = TRtRTFText::FindParObjectTable(c);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->CellWidth, 85) << i;
        EXPECT_EQ(t->CellStart, 85 * (i % 3)) << i;
        EXPECT_EQ((c->Flags & parCellHasRight) != 0, i % 3 != 2) << i;
    }
}

TEST_F(RtfWriter, OneCellRowAndMergeFields) {
    TParProps cell;
    cell.Text = "only";
    TParagraph* p = d.Paragraphs;
    d.AddTableRow(p, 1, &cell);
    std::string r = Rtf();
    EXPECT_NE(r.find("\\cellx"), std::string::npos);
    EXPECT_NE(r.find("only\\cell}\\row"), std::string::npos);

    TRtRTFTextIo m;
    int32_t plain = m.InsertPoints.Add("Name", nullptr);
    int32_t spaced = m.InsertPoints.Add("Last Name", nullptr);
    TAttr a = m.WritingAttr;
    a.Style = {afsIsInsertpoint};
    a.ObjectId = int16_t(plain);
    m.InsertTextRun("N", a);
    a.ObjectId = int16_t(spaced);
    m.InsertTextRun("L", a);
    std::string mr = m.SaveToString("RTF");
    EXPECT_NE(mr.find("{\\field{\\*\\fldinst\t{ MERGEFIELD Name }}N}"), std::string::npos);
    EXPECT_NE(mr.find("{\\field{\\*\\fldinst { MERGEFIELD \"Last Name\" }}L}"), std::string::npos);
}

TEST_F(RtfWriter, RtfCodeRunsAreWrittenUnchanged) {
    TAttr a = d.WritingAttr;
    a.Style = {afsIsRTFCode};
    d.InsertTextRun("{\\b x}", a);
    d.InsertTextRun(" after", d.WritingAttr);
    std::string r = Rtf();
    EXPECT_NE(r.find("\\wprtf1 {\\b x}\\wprtf0"), std::string::npos) << Body(r);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    EXPECT_EQ(e.PlainText(), "{\\b x} after");
    EXPECT_TRUE(e.Paragraphs->FirstLine->Attrs[0].Style.Contains(afsIsRTFCode));
}

TEST_F(RtfWriter, HeaderAndFooterTexts) {
    d.InsertTextRun("body", d.WritingAttr);
    d.SelectTextLayer(1);
    d.InsertTextRun("Head line", d.WritingAttr);
    d.SelectTextLayer(2);
    d.InsertTextRun("Foot line", d.WritingAttr);
    d.SelectTextLayer(0);
    std::string r = Rtf();
    EXPECT_NE(r.find("\\endnhere\\sectdefaultcl{\\header \\pard"), std::string::npos);
    EXPECT_NE(r.find("{\\footer "), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    EXPECT_EQ(e.PlainText(), "body");
    ASSERT_NE(e.FindHeaderFooterExact(0, 1), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(e.FindHeaderFooterExact(0, 1)->Paragraphs), "Head line");
    EXPECT_EQ(TRtRTFText::ParText(e.FindHeaderFooterExact(0, 0)->Paragraphs), "Foot line");
    // a first-page header comes back with its range
    d.SelectTextLayer(0);
    d.CurrentRange = 3;
    d.SelectTextLayer(1);
    d.InsertTextRun("First page", d.WritingAttr);
    d.SelectTextLayer(0);
    d.CurrentRange = 0;
    r = Rtf();
    EXPECT_NE(r.find("\\titlepg"), std::string::npos);
    EXPECT_NE(r.find("{\\headerf "), std::string::npos);
    TRtRTFTextIo f;
    f.LoadFromString(r, "RTF");
    ASSERT_NE(f.FindHeaderFooterExact(3, 1), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(f.FindHeaderFooterExact(3, 1)->Paragraphs), "First page");
    d.Header->StoreOptions.Include(soNoHeaderText);
    r = Rtf();
    EXPECT_EQ(r.find("\\header"), std::string::npos);
    EXPECT_EQ(r.find("\\footer"), std::string::npos);
}

TEST_F(RtfWriter, NestedGroupsInsideAHeaderStayInTheHeader) {
    // Closing the inner group must not hand the text back to the body before the header ends.
    TRtRTFTextIo e;
    e.LoadFromString("{\\rtf1 {\\header {\\b Head} line}body}", "RTF");
    EXPECT_EQ(e.PlainText(), "body");
    ASSERT_NE(e.FindHeaderFooterExact(0, 1), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(e.FindHeaderFooterExact(0, 1)->Paragraphs), "Head line");
    TRtRTFTextIo f;
    f.LoadFromString("{\\rtf1 {\\footer a{\\i b{\\b c}}d}e}", "RTF");
    EXPECT_EQ(f.PlainText(), "e");
    ASSERT_NE(f.FindHeaderFooterExact(0, 0), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(f.FindHeaderFooterExact(0, 0)->Paragraphs), "abcd");
}

TEST_F(RtfWriter, ATableRowLeftOpenInAFooterEndsWithTheFooter) {
    // The row's paragraphs lie in the first footer, which the second footer replaces: the row
    // must end with its footer, not be finished later through the freed paragraphs.
    TRtRTFTextIo e;
    e.LoadFromString("{\\rtf1 {\\footer \\trowd\\cellx1000 a\\cell b\\cell}{\\footer c}body}", "RTF");
    EXPECT_EQ(e.PlainText(), "body");
    ASSERT_NE(e.FindHeaderFooterExact(0, 0), nullptr);
    EXPECT_EQ(TRtRTFText::ParText(e.FindHeaderFooterExact(0, 0)->Paragraphs), "c");
    // The same fault in a damaged file's shortest form.
    TRtRTFTextIo f;
    f.LoadFromString("{{\\footer\\}\\trowd}\\footer", "RTF");
    EXPECT_TRUE(f.PlainText().empty());
    // A row opened in the body before a header starts keeps its cells.
    TRtRTFTextIo g;
    g.LoadFromString("{\\rtf1 \\trowd\\cellx1000\\cellx2000 a\\cell b\\cell{\\header h}\\row}", "RTF");
    int cells = 0;
    for (const TParagraph* p = g.Paragraphs; p; p = p->Next)
        if (p->Flags & parIsCell) ++cells;
    EXPECT_EQ(cells, 2);
}

TEST_F(RtfWriter, FormPropertyDataEndsWithFourZeroBytes) {
    d.InsertTextRun("stored", d.WritingAttr);
    fw::TMemoryStream ms;
    d.WriteRTF(ms);
    std::string s = ms.DataString();
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ(s.substr(s.size() - 5), std::string("}") + std::string(4, '\0'));
    TRtRTFTextIo e;
    ms.SetPosition(0);
    e.LoadRTFFromStream(ms);
    EXPECT_EQ(e.PlainText(), "stored");
    TRtRTFTextIo empty;
    EXPECT_FALSE(empty.HasStoredData());
}

TEST_F(RtfWriter, FileSavesReplaceTheFileWhole) {
    testsupport::TempProgramFolder tmp;
    std::string f = tmp.File("doc.rtf");
    testsupport::WriteFile(f, "old contents");
    d.InsertTextRun("new", d.WritingAttr);
    d.SaveToFile(f);
    EXPECT_EQ(d.LastIOResult, 0);
    std::string saved = testsupport::ReadFile(f);
    EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(saved.back(), '}');  // no trailing NUL in a file
    TRtRTFTextIo e;
    e.LoadFromFile(f);
    EXPECT_EQ(e.PlainText(), "new");
}

namespace {
// Writes the text, then fails at the end, as a full disk would.
class FailingAtTheEndWriter : public TRtTextWriter {
public:
    int WriteFooter(fw::TStream*) override { return 5; }
};
}  // namespace

TEST_F(RtfWriter, FailedFileSaveLeavesTheOldFileWhole) {
    testsupport::TempProgramFolder tmp;
    std::string f = tmp.File("doc.txt");
    testsupport::WriteFile(f, "old contents");
    d.InsertTextRun("new text", d.WritingAttr);
    FailingAtTheEndWriter w;
    d.AssignedWriter = &w;
    d.SaveToFile(f);
    d.AssignedWriter = nullptr;
    EXPECT_EQ(d.LastIOResult, 5);
    EXPECT_EQ(testsupport::ReadFile(f), "old contents");
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(tmp.Path().c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(dir);
    }
    EXPECT_EQ(names, std::vector<std::string>{"doc.txt"});  // no temporary file left behind
}

class RtfReader : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
    std::string Read(const std::string& rtf) {
        d.LoadFromString(rtf, "RTF");
        return d.PlainText();
    }
};

TEST_F(RtfReader, ParserRules) {
    struct Case { std::string rtf; std::string text; };
    const Case cases[] = {
        {"{\\rtf1 a\\par b}", "a\r\nb"},
        {"{\\rtf1 a\\tabx b}", "ab"},
        {"{\\rtf1 a\\tab x}", "a\tx"},
        {"{\\rtf1 \\u8364?}", "\x80"},
        {"{\\rtf1 {\\*\\unknown text}x}", "x"},
        {"{\\rtf1 {\\unknown text}}", "text"},
        {"{\\rtf1 caf\\'e9}", "caf\xe9"},
        {"{\\rtf1 \\ldblquote q\\rdblquote }", "\"q\""},
        {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghi x}", "x"},
        {"{\\rtf1 a\\line b}", "a\nb"},
        // As text editors write RTF: a backslash ending a line ends the paragraph, a tab
        // character is a tab; other line ends are not text.
        {"{\\rtf1 A\\\nB\\\r\nC\\\rD\nE}", "A\r\nB\r\nC\r\nDE"},
        {"{\\rtf1 600g\tdouble cream}", "600g\tdouble cream"},
        {"{\\rtf1 \\plain\ta\\b\t\tb}", "a\tb"},  // a tab that ends a control word belongs to it
        {"{\\rtf1 {\\*\\unknown a\tb\\\n}x}", "x"},
        {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
        {"{\\rtf1 a\\~b\\_c}", "a b\x96" "c"},
        {"{\\rtf1 {\\pntext 1.\\tab}item}", "item"},
        {"{\\rtf1 \\bin3 {}\\x}", "x"},
        {"{\\rtf1 a\\page b}", "a\r\nb"},
        {"{\\rtf1 \\wprtf1 {\\b}\\wprtf0\\plain x}", "{\\b}x"},
        {"{\\rtf1 a\\wpnr bc\\plain d}", "ad"},  // numbering text of the library's own lists
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.rtf), c.text) << c.rtf;
        EXPECT_EQ(d.LastIOResult, 0) << c.rtf;
    }
}

// The reader reads from the first byte: what stands before the first group is text as what
// stands inside it, and a text without any group is all text. The first group is the
// outermost one, whose end ends the read.
TEST_F(RtfReader, BytesBeforeTheFirstGroupAreText) {
    struct Case { std::string rtf, text; };
    const Case cases[] = {
        {"ab{\\rtf1 c}", "abc"},
        {"no rtf at all", "no rtf at all"},
        {"x\\par y{\\rtf1 z}", "x\r\nyz"},      // control words act there too
        {"a\\'e9{\\rtf1 b}", "a\xe9" "b"},
        {"ab}cd", "ab"},                        // a group end before any group ends the read
        {std::string("abc\0def", 7), "abc"},    // a buffer's closing NUL ends the text
        {" \r\n\t{\\rtf1 a}", " a"},           // TAB, CR and LF there are no text
        {"a\tb{\\rtf1 c\td}", "abc\td"},         // inside the group a TAB is a tab
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.rtf), c.text) << c.rtf;
        EXPECT_EQ(d.LastIOResult, 0) << c.rtf;
    }
    TRtRTFTextIo chosen;
    chosen.LoadFromString(" \r\n\t{\\rtf1 a}", "AUTO");
    EXPECT_EQ(chosen.PlainText(), " a");
    fw::TMemoryStream ms(std::string("ab{\\rtf1 c}tail"));
    d.TextLoadFormat = "RTF";
    d.LoadFromStream(ms);
    EXPECT_EQ(d.PlainText(), "abc");
    EXPECT_EQ(ms.Position(), 11);
}

// A tab stop that rounds to the left edge is no tab stop: the paragraph that names it has no tab
// there, and no other paragraph's tab stop ever moves into it, read or written back.
TEST_F(RtfReader, ATabStopRoundingToTheEdgeIsDroppedAndMovesNoOtherTab) {
    struct Case {
        TRtUnit unit;
        std::string body;
        std::vector<std::string> tabs;  // per paragraph, the stops in twips
    } cases[] = {
        {TRtUnit::UnitIn, "\\tx40 a\\par \\pard\\tx2000 b", {"", "1980"}},
        {TRtUnit::UnitIn, "\\tx40\\tx500 a\\par \\pard\\tx2000 b", {"540", "1980"}},
        {TRtUnit::UnitIn, "\\tx2000 a\\par \\pard\\tx40 b\\par \\pard\\tx3000 c", {"1980", "", "2970"}},
        {TRtUnit::UnitIn, "\\tx44 a\\par \\pard\\tx45 b", {"", "90"}},
        {TRtUnit::UnitCm, "\\tx70 a\\par \\pard\\tx100 b", {"", "144"}},
    };
    auto tabsOf = [](TRtRTFTextIo& doc) {
        std::vector<std::string> out;
        for (int i = 0; i < doc.ParagraphCount(); ++i) {
            std::string list;
            for (int k = 0; k < 64; ++k) {
                const int e = doc.Header->TabOrder[k];
                if (doc.Header->TabPos[e] == 0 || !TabInSet(doc.ParagraphAt(i)->Tabs, e)) continue;
                if (!list.empty()) list += ",";
                list += std::to_string(doc.Header->TabPos[e]);
            }
            out.push_back(list);
        }
        return out;
    };
    for (const Case& c : cases) {
        const std::string rtf = "{\\rtf1\\ansi " + c.body + "}";
        d.Header->UsedUnit = c.unit;
        d.LoadFromString(rtf, "RTF");
        EXPECT_EQ(tabsOf(d), c.tabs) << rtf;
        TRtRTFTextIo again;
        again.Header->UsedUnit = c.unit;
        again.LoadFromString(d.SaveToString("RTF"), "RTF");
        EXPECT_EQ(tabsOf(again), c.tabs) << rtf;
    }
}

// A file named .rtf or .doc goes to the RTF reader whatever it holds; one without a group
// comes up as its text.
TEST_F(RtfReader, ATextFileNamedAsRtfOpensAsItsText) {
    testsupport::TempProgramFolder folder;
    for (const char* name : {"notes.rtf", "notes.doc", "NOTES.RTF"}) {
        const std::string path = folder.File(name);
        testsupport::WriteFile(path, "Bring the signed form");
        TRtRTFTextIo e;
        e.LoadFromFile(path);
        EXPECT_EQ(e.PlainText(), "Bring the signed form") << name;
        EXPECT_EQ(e.LastIOResult, 0) << name;
    }
}

TEST_F(RtfReader, BytesAfterTheClosingBraceStayUnread) {
    fw::TMemoryStream ms(std::string("{\\rtf1 a}tail"));
    d.TextLoadFormat = "RTF";
    d.LoadFromStream(ms);
    EXPECT_EQ(d.PlainText(), "a");
    EXPECT_EQ(ms.Position(), 9);
}

// Font numbers go through the file's font table; its font 0 is the text's font until a
// "\f" names another, wherever the table's entries stand and however often a table comes.
TEST_F(RtfReader, FontTablesMapTheFileFontNumbers) {
    struct Case { std::string rtf, fonts; } cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f1 a\\f99 b\\f0 c}", "Courier,Courier,Arial"},
        {"{\\rtf1{\\fonttbl{\\f1 Arial;}{\\f0 Courier;}}a\\f1 b\\plain c}", "Courier,Arial,Courier"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\fonttbl{\\f0 Courier;}}a}", "Courier"},
        {"{\\rtf1{\\fonttbl{\\f3\\fswiss Arial;}{\\f7 Courier;}}\\f7 a\\f3 b}", "Courier,Arial"},
    };
    for (const Case& c : cases) {
        Read(c.rtf);
        std::string fonts;
        const TLine* l = d.Paragraphs->FirstLine;
        for (int i = 0; i < l->Len; ++i) fonts += (i ? "," : "") + d.Header->FontNames[l->Attrs[i].Font];
        EXPECT_EQ(fonts, c.fonts) << c.rtf;
    }
    Read("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}a}");
    EXPECT_EQ(d.Header->FontCharsets[d.Paragraphs->FirstLine->Attrs[0].Font], 2);
}

TEST_F(RtfReader, FontSizesAndColourTable) {
    Read("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\fs a\\fs0 b\\fs31 c\\fs99999 d\\cf1 e}");
    TLine* l = d.Paragraphs->FirstLine;
    ASSERT_EQ(d.PlainText(), "abcde");
    EXPECT_EQ(l->Attrs[0].Size, 50);
    EXPECT_EQ(l->Attrs[1].Size, 10);
    EXPECT_EQ(l->Attrs[2].Size, 15);
    EXPECT_EQ(l->Attrs[3].Size, 255);  // parameters are kept in range
    EXPECT_EQ(l->Attrs[4].Color & 15, 1);
    EXPECT_EQ(d.Header->Colors[1], 0x030201u);
    std::string table = "{\\rtf1{\\colortbl";
    for (int i = 0; i < 20; ++i) table += "\\red" + std::to_string(i) + "\\green0\\blue0;";
    table += "}\\cf15 x\\cf19 y}";
    Read(table);
    EXPECT_EQ(d.Header->Colors[15], 15u);
    EXPECT_EQ(d.Paragraphs->FirstLine->Attrs[0].Color & 15, 15);
    EXPECT_EQ(d.Paragraphs->FirstLine->Attrs[1].Color & 15, 15);  // 19 is out of range: unchanged
}

// A number too long for 32 bits is held at the end of the range, and the word then keeps it in
// its own range as it does any other number; the text after it reads on.
TEST_F(RtfReader, LongNumbersAreClampedAndTheTextReadsOn) {
    // Each long number reads as the shorter number of the same sign beside it: the size of "y"
    // (the blank after the number ends the control word) is the same.
    struct Case {
        std::string rtf, same;
    };
    const Case cases[] = {
        {"{\\rtf1 x\\fs99999999999 y}", "{\\rtf1 x\\fs2147483647 y}"},
        {"{\\rtf1 x\\fs1234567890123456789 y}", "{\\rtf1 x\\fs600 y}"},  // 19 digits
        {"{\\rtf1 x\\fs9999999999999999999 y}", "{\\rtf1 x\\fs600 y}"},
        {"{\\rtf1 x\\fs99999999999999999999999 y}", "{\\rtf1 x\\fs600 y}"},
        {"{\\rtf1 x\\fs-9999999999999999999 y}", "{\\rtf1 x\\fs-5 y}"},
    };
    for (const auto& c : cases) {
        Read(c.same);
        ASSERT_EQ(d.PlainText(), "xy") << c.same;
        const uint8_t size = d.Paragraphs->FirstLine->Attrs[1].Size;
        Read(c.rtf);
        EXPECT_EQ(d.PlainText(), "xy") << c.rtf;
        EXPECT_EQ(d.LastIOResult, 0) << c.rtf;
        const TLine* l = d.Paragraphs->FirstLine;
        ASSERT_EQ(l->Len, 2) << c.rtf;
        EXPECT_EQ(l->Attrs[1].Size, size) << c.rtf;
    }
    Read("{\\rtf1 x\\fs1234567890123456789 y}");
    EXPECT_EQ(d.Paragraphs->FirstLine->Attrs[1].Size, 255);  // held at the largest size
    // Other words keep such numbers in their range too: an indent, a colour and a tab stop.
    Read("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\li99999999999999999999\\tx-99999999999999999999"
         "\\cf99999999999999999999 a\\par b}");
    EXPECT_EQ(d.PlainText(), "a\r\nb");
}

TEST_F(RtfReader, DamagedInputEndsAsAFailure) {
    struct Case { std::string rtf; const char* kept; };
    const Case cases[] = {
        {"{\\rtf1 ab\\'g0cd}", "ab"},
        {std::string("{\\rtf1 ab\0cd}", 13), "ab"},
        {"{\\rtf1 ab\\'4", "ab"},  // cut short inside an escape
        {"{\\rtf1 ab\\'", "ab"},
    };
    for (const auto& c : cases) {
        d.LoadFromString(c.rtf, "RTF");
        EXPECT_NE(d.LastIOResult, 0) << c.rtf;
        EXPECT_EQ(d.PlainText(), c.kept) << c.rtf;  // what was read before the damage stays
    }
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i) deep += "{";
    deep += "x";
    d.LoadFromString(deep, "RTF");
    EXPECT_NE(d.LastIOResult, 0);
}

TEST_F(RtfReader, PageFormatAndStyleSheet) {
    Read("{\\rtf1\\paperw11906\\paperh16838\\margl1134\\margr1000\\margt900\\margb800\\deftab567"
         "{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\qc\\b\\fs32 Heading;}}\\pard\\s1 Title\\par\\pard\\s0 Text}");
    EXPECT_EQ(d.Header->PageWidth(), 11906);
    EXPECT_EQ(d.Header->PageHeight(), 16838);
    EXPECT_EQ(d.Header->LeftMargin(), 1134);
    EXPECT_EQ(d.Header->RightMargin(), 1000);
    EXPECT_EQ(d.Header->TopMargin(), 900);
    EXPECT_EQ(d.Header->BottomMargin(), 800);
    EXPECT_EQ(d.Header->DefaultTabstop(), 567);
    TParagraph* t = d.ParagraphAt(0);
    EXPECT_EQ(t->Alignment, 1);
    EXPECT_EQ(t->FirstLine->Attrs[0].Size, 16);
    EXPECT_TRUE(t->FirstLine->Attrs[0].Style.Contains(afsBold));
    EXPECT_EQ(d.ParagraphAt(1)->FirstLine->Attrs[0].Size, 12);
    Read("{\\rtf1\\landscape\\paperw12240\\paperh15840 x}");
    EXPECT_TRUE(d.Header->Landscape());
    EXPECT_EQ(d.Header->PageWidth(), 12240);
}

// Each load option keeps what it names as the document had it.
TEST_F(RtfReader, LoadOptionsKeepWhatTheyName) {
    const std::string rtf = "{\\rtf1\\deftab500{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\header H}"
                            "{\\*\\pnseclvl2\\pnucrm{\\pntxta ]}}\\f1 x}";
    struct Case {
        const char* name;
        TLoadOption option;
        std::function<bool(TRtRTFTextIo&)> kept;
    } cases[] = {
        {"fonts", loIgnoreFonts,
         [](TRtRTFTextIo& e) {
             for (const std::string& n : e.Header->FontNames)
                 if (n == "Arial" || n == "Courier New") return false;
             return true;
         }},
        {"default tab stop", loIgnoreDefaultTabstop, [](TRtRTFTextIo& e) { return e.Header->DefaultTabstop() != 500; }},
        {"header and footer texts", loIgnoreHeaderFooter,
         [](TRtRTFTextIo& e) { return e.FindHeaderFooterExact(0, 1) == nullptr; }},
        {"outline styles", loIgnoreOutlineStyles, [](TRtRTFTextIo& e) { return e.OutlineStyles[2].After() != "]"; }},
    };
    for (const Case& c : cases) {
        TRtRTFTextIo plain;
        plain.LoadFromString(rtf, "RTF");
        EXPECT_FALSE(c.kept(plain)) << c.name;  // without the option the file's value is taken
        TRtRTFTextIo e;
        e.Header->LoadOptions.Include(c.option);
        e.LoadFromString(rtf, "RTF");
        EXPECT_EQ(e.PlainText(), "x") << c.name;
        EXPECT_TRUE(c.kept(e)) << c.name;
    }
}

TEST_F(RtfReader, ClosingAGroupRestoresTheStateInForceAtItsStart) {
    struct Case {
        std::string rtf;
        int index;  // character whose attribute is checked
        WrtStyle style;
        uint8_t size, color;
    };
    const std::string colours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    const Case cases[] = {
        {"{\\rtf1 \\b A{\\i B}C}", 2, {afsBold}, 10, 0},
        {"{\\rtf1 \\fs28 A{\\b B}C}", 2, {}, 14, 0},
        {"{\\rtf1 " + colours + "\\cf1 A{\\ul B}C}", 2, {}, 10, 1},
        {"{\\rtf1 \\b A{\\*\\unknown x}C}", 1, {afsBold}, 10, 0},
        {"{\\rtf1 \\i A{\\b{\\ul B}C}D}", 3, {afsItalic}, 10, 0},
        {"{\\rtf1 " + colours + "\\cf2\\b A{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt \\cf1 link}}C}", 6, {afsBold}, 10, 2},
        {"{\\rtf1 \\fs28 A{\\plain B}C}", 2, {}, 14, 0},
    };
    for (const auto& c : cases) {
        Read(c.rtf);
        std::vector<TAttr> attrs;
        for (TLine* l = d.Paragraphs->FirstLine; l; l = l->Next)
            for (int i = 0; i < l->Len; ++i) attrs.push_back(l->Attrs[i]);
        ASSERT_GT(attrs.size(), size_t(c.index)) << c.rtf;
        const TAttr& a = attrs[size_t(c.index)];
        EXPECT_EQ(a.Style * WrtStyle({afsBold, afsItalic, afsUnderline}), c.style) << c.rtf;
        EXPECT_EQ(a.Size, c.size) << c.rtf;
        EXPECT_EQ(a.Color & 15, c.color) << c.rtf;
    }
}

TEST_F(RtfReader, CharacterBackgroundFromEitherControlWord) {
    const std::string colours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    for (const char* word : {"\\cb2", "\\chcbpat2", "\\highlight2"}) {
        Read("{\\rtf1 " + colours + word + " x}");
        EXPECT_EQ(d.Paragraphs->FirstLine->Attrs[0].Color >> 4, 2) << word;
    }
    TRtRTFTextIo w;
    TAttr a = w.WritingAttr;
    a.Color = 0x21;
    w.InsertTextRun("x", a);
    EXPECT_NE(w.SaveToString("RTF").find("\\cf1\\cb2\\chcbpat2 x"), std::string::npos);
}

TEST_F(RtfReader, LandscapePagesOfOlderFilesAndOfPeers) {
    // this program's older files: portrait sizes with "\landscape"; peers and this program
    // now: the real width and height
    for (const char* page : {"\\landscape\\paperw12240\\paperh15840", "\\landscape\\paperw15840\\paperh12240"}) {
        Read(std::string("{\\rtf1") + page + "\\margl720 x}");
        EXPECT_TRUE(d.Header->Landscape()) << page;
        EXPECT_EQ(d.Header->LayWidth, 15840) << page;  // the real width of the turned page
        EXPECT_EQ(d.Header->LayHeight, 12240) << page;
        EXPECT_EQ(d.Header->PageWidth(), 12240) << page;  // the stored portrait size
        EXPECT_EQ(d.Header->LeftMargin(), 720) << page;
        EXPECT_NE(d.SaveToString("RTF").find("\\landscape\\paperw15840\\paperh12240\\margl720"), std::string::npos);
    }
    Read("{\\rtf1\\paperw15840\\paperh12240 x}");  // a wide page without "\landscape"
    EXPECT_FALSE(d.Header->Landscape());
    EXPECT_EQ(d.Header->LayWidth, 15840);
}

TEST_F(RtfReader, TableOffsetsCellNamesAndDefinitionsSurvive) {
    // a row of another program with a left offset keeps it, with its cells in place
    Read("{\\rtf1\\paperw12240\\margl1440\\margr1440 \\trowd\\trleft360\\cellx3000\\cellx6000"
         "\\intbl a\\cell b\\cell\\row}");
    std::string once = d.SaveToString("RTF");
    EXPECT_NE(once.find("\\trleft360"), std::string::npos);
    // cell boundaries are kept in 1/255 of the row: within 25 twips here
    size_t at = once.find("\\cellx");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stoi(once.substr(at + 6)), 3000, 25) << once;
    at = once.find("\\cellx", at + 1);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stoi(once.substr(at + 6)), 6000, 25) << once;
    TRtRTFTextIo e;
    e.LoadFromString(once, "RTF");
    EXPECT_EQ(e.SaveToString("RTF"), once);
    // the library's own table definition, cell name, command and format
    Read("{\\rtf1{\\*\\wptable\\tblleft100\\tblright200 Grades}\\trowd\\cellx5000\\intbl a"
         "{\\*\\wpcellname{first\\'20cell}}{\\*\\wpcellcom{=1+2}}\\wpcellfrm3\\cell\\row}");
    ASSERT_EQ(d.TableDefs.Count(), 1);
    std::string name;
    int32_t data[3] = {0, 0, 0};
    ASSERT_TRUE(d.TableDefs.GetItem(name, data, 1));
    EXPECT_EQ(name, "Grades");
    EXPECT_EQ(data[0], 100);
    EXPECT_EQ(data[1], 200);
    TParObjectTable* t = TRtRTFText::FindParObjectTable(d.Paragraphs);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TableId, 1);
    EXPECT_EQ(t->CellName, "first cell");
    EXPECT_EQ(t->CellCommand, "=1+2");
    EXPECT_EQ(t->CellFormat, 3);
}

TEST_F(RtfWriter, EveryParagraphStartsWithPard) {
    // keep-with-next and keep must not reach the paragraphs after them in a peer
    TParagraph* p = rttest::AddPar(d, "heading");
    p->Flags |= parKeepNext | parKeep;
    rttest::AddPar(d, "body")->Flags &= ~(parKeepNext | parKeep);
    TParProps cells[2];
    cells[0].Text = "a";
    cells[1].Text = "b";
    p = d.LastParagraph();
    d.AddTableRow(p, 2, cells);
    rttest::AddPar(d, "after");
    std::string r = Rtf();
    EXPECT_NE(r.find("\\par\r\n\\pard \\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs20\\cf0 body"), std::string::npos) << r;
    EXPECT_NE(r.find("\\cell}\r\n\\pard\\intbl{"), std::string::npos) << r;
    EXPECT_NE(r.find("\\row\r\n}\\pard \\ql"), std::string::npos) << r;
    TRtRTFTextIo e;
    e.LoadFromString(r, "RTF");
    EXPECT_NE(e.ParagraphAt(0)->Flags & parKeepNext, 0u);
    EXPECT_EQ(e.ParagraphAt(1)->Flags & (parKeepNext | parKeep), 0u);
}

TEST_F(RtfReader, UnicodeCharactersAndTheirFallback) {
    struct Case { std::string rtf, text; };
    const Case cases[] = {
        {"{\\rtf1 Ma\\u269\\'63ek}", "Macek"},         // no cp1252 character: the fallback stays
        {"{\\rtf1\\uc0 \\u77\\u97}", "Ma"},            // no fallback at all
        {"{\\rtf1 \\u381\\'8e}", "\x8e"},              // once, not twice
        {"{\\rtf1 \\u8364?x}", "\x80x"},
        {"{\\rtf1 \\u-3913?}", "?"},                   // negative: N + 65536, a symbol cp1252 lacks
        {"{\\rtf1 \\uc2 \\u8364\\'80\\'80x}", "\x80x"},  // escapes count one each
        {"{\\rtf1 \\u8364\\b x}", "\x80x"},            // a control word counts one
        {"{\\rtf1 {\\uc2 \\u8364 ab}\\u8364 cd}", "\x80\x80" "d"},  // "\uc" belongs to its group
        {"{\\rtf1 \\uc3\\u8364{x}y}", "\x80xy"},        // a group ends the fallback
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.rtf), c.text) << c.rtf;
        EXPECT_EQ(d.LastIOResult, 0) << c.rtf;
    }
    EXPECT_EQ(Read("{\\rtf1 Ma\\u269\\'0dek}"), Read("{\\rtf1 Ma\\'0dek}"));
}

// A letter cp1252 lacks comes as the fallback its writer chose. The reader counts the letters
// whose fallback keeps nothing of them, "?" or none at all, so that a paste can refuse them;
// a stand-in letter, a byte of a font in the letter's own script, and letters outside the
// text (a list's number text) are not counted.
TEST_F(RtfReader, LettersWhoseFallbackKeepsNothingAreCounted) {
    struct Case { std::string rtf, text; int32_t lost; };
    const Case cases[] = {
        {"{\\rtf1 \\u928?\\u945?}", "??", 2},
        {"{\\rtf1 \\u928\\'3f}", "?", 1},
        {"{\\rtf1\\uc0 \\u928\\u945 x}", "x", 2},
        {"{\\rtf1 {\\u928}x}", "x", 1},                 // the group closed before its fallback
        {"{\\rtf1 \\u-3913?}", "?", 1},
        {"{\\rtf1 Why?}", "Why?", 0},
        {"{\\rtf1 \\u8364?}", "\x80", 0},               // cp1252 has it
        {"{\\rtf1 Ma\\u269\\'63ek}", "Macek", 0},       // the writer's own stand-in
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset161 Arial Greek;}}\\f0 \\u928\\'d0}", "\xD0", 0},  // a Greek font's byte
        {"{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext \\'01\\u-3913 ?;}}\\listid1}}x}", "x", 0},
    };
    for (const auto& c : cases) {
        TRtRtfReader reader;
        fw::TMemoryStream ms;
        ms.Write(c.rtf.data(), static_cast<int64_t>(c.rtf.size()));
        ms.Write("", 1);
        ms.SetPosition(0);
        d.Clear();
        d.ReadFromStream(ms, &reader);
        EXPECT_EQ(reader.Result, 0) << c.rtf;
        EXPECT_EQ(d.PlainText(), c.text) << c.rtf;
        EXPECT_EQ(reader.LettersLost, c.lost) << c.rtf;
    }
}

TEST_F(RtfReader, FootnoteMarksOfOtherPrograms) {
    // how LibreOffice writes a footnote: the mark is "\chftn", the first group of the note
    // holds a blank
    Read("{\\rtf1 Body text with a note{{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain \\s24{\\f5 }"
         "{\\f5 The note text.}}}} and more words.\\par Next}");
    EXPECT_EQ(d.PlainText(), "Body text with a note1 and more words.\r\nNext");
    ASSERT_EQ(d.Footnotes.size(), 1u);
    EXPECT_EQ(d.Footnotes[0]->Text, "The note text.");
    TLine* l = d.Paragraphs->FirstLine;
    int mark = static_cast<int>(std::string("Body text with a note").size());
    EXPECT_TRUE(l->Attrs[mark].Style.Contains(afsIsFootnote));
    EXPECT_FALSE(l->Attrs[mark - 1].Style.Contains(afsIsFootnote));  // the text keeps its last letter
    // without "\chftn" the program's own rule holds: the last character is the mark
    Read("{\\rtf1 aaa{\\*\\footnote x}\\par}");
    EXPECT_EQ(d.PlainText(), "aaa\r\n");
    ASSERT_EQ(d.Footnotes.size(), 1u);
    EXPECT_TRUE(d.Paragraphs->FirstLine->Attrs[2].Style.Contains(afsIsFootnote));
}

// Word processors write a cell of two paragraphs with "\par" inside it: a line break in the
// same cell, so the row keeps its two cells and the text stays in its column.
TEST_F(RtfReader, AParagraphEndInsideACellIsALineBreakInIt) {
    Read("{\\rtf1\\paperw12240\\margl1440\\margr1440 \\trowd\\cellx1995\\cellx3990\\pard\\intbl one\\par two\\cell"
         "\\pard\\intbl three\\cell\\row\\pard after\\par}");
    EXPECT_EQ(d.PlainText(), "one\ntwo\r\nthree\r\nafter\r\n");
    ASSERT_EQ(d.ParagraphCount(), 4);
    for (int i = 0; i < 2; ++i) {
        TParagraph* c = d.ParagraphAt(i);
        EXPECT_NE(c->Flags & parIsCell, 0u) << i;
        ASSERT_NE(TRtRTFText::FindParObjectTable(c), nullptr) << i;
        EXPECT_GT(TRtRTFText::FindParObjectTable(c)->CellWidth, 0) << i;
    }
    EXPECT_EQ(d.ParagraphAt(2)->Flags & parIsCell, 0u);
    const std::string rtf = d.SaveToString("RTF");
    size_t n = 0;
    for (size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1)) ++n;
    EXPECT_EQ(n, 2u) << rtf;
}

// "\inspnt N" starts an insert point tagged N and ends automatic text, "\inspnt0" ends an
// insert point, "\inaut" starts automatic text and ends an insert point; an insert point
// tagged 0, as the writer writes it after "\plain", comes back as written.
TEST_F(RtfReader, InsertPointsAndAutomaticTextEndEachOther) {
    struct Case {
        std::string rtf;
        bool insertPoint, automatic;
        int16_t tag;
    } cases[] = {
        {"{\\rtf1 \\inspnt3 A\\inspnt0 B}", false, false, 0},
        {"{\\rtf1 \\inspnt3 A\\inaut B}", false, true, 3},
        {"{\\rtf1 \\inaut A\\inspnt2 B}", true, false, 2},
        {"{\\rtf1 \\inspnt3 A\\inaut1 C\\inaut0 B}", false, false, 3},
        {"{\\rtf1 A\\plain\\f0\\fs20\\cf0 \\inspnt0 B}", true, false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read(c.rtf).back(), 'B') << c.rtf;
        TLine* l = d.Paragraphs->FirstLine;
        const TAttr& b = l->Attrs[l->Len - 1];
        EXPECT_EQ(b.Style.Contains(afsIsInsertpoint), c.insertPoint) << c.rtf;
        EXPECT_EQ(b.Style.Contains(afsAutomatic), c.automatic) << c.rtf;
        EXPECT_EQ(b.ObjectId, c.tag) << c.rtf;
    }
    // the writer's own insert points without a name, tagged 0 and 5, read back as written
    TRtRTFTextIo w;
    w.InsertTextRun("a", w.WritingAttr);
    for (int16_t tag : {int16_t(0), int16_t(5)}) {
        TAttr ip = w.WritingAttr;
        ip.Style = {afsIsInsertpoint};
        ip.ObjectId = tag;
        w.InsertTextRun("X", ip);
        w.InsertTextRun("b", w.WritingAttr);
    }
    const std::string rtf = w.SaveToString("RTF");
    EXPECT_NE(rtf.find("\\inspnt0"), std::string::npos) << rtf;
    ASSERT_EQ(Read(rtf), "aXbXb");
    TLine* l = d.Paragraphs->FirstLine;
    for (int i : {0, 2, 4}) EXPECT_FALSE(l->Attrs[i].Style.Contains(afsIsInsertpoint)) << i;
    EXPECT_TRUE(l->Attrs[1].Style.Contains(afsIsInsertpoint));
    EXPECT_EQ(l->Attrs[1].ObjectId, 0);
    EXPECT_TRUE(l->Attrs[3].Style.Contains(afsIsInsertpoint));
    EXPECT_EQ(l->Attrs[3].ObjectId, 5);
}

// "\shading" outside a row definition starts the paragraph's shading afresh: its colour is
// cleared, so a colour named before it does not carry over.
TEST_F(RtfReader, ShadingOutsideARowClearsTheShadingColour) {
    Read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\cbpat2 a\\par\\shading2000 b\\par"
         "\\shading3000\\cbpat1 c\\par}");
    EXPECT_EQ(d.ParagraphAt(0)->ShadingColors >> 4, 2);
    EXPECT_EQ(d.ParagraphAt(1)->ShadingColors >> 4, 0);
    EXPECT_EQ(d.ParagraphAt(1)->ParShading, 80);
    EXPECT_EQ(d.ParagraphAt(2)->ShadingColors >> 4, 1);
    EXPECT_EQ(d.ParagraphAt(2)->ParShading, 70);
}

// A cell shading colour without a shading value fills the cell, as word processors write a
// cell's background.
TEST_F(RtfReader, ACellShadingColourAloneFillsTheCell) {
    Read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\trowd\\clcbpat2\\cellx2000"
         "\\clshdng2500\\clcbpat1\\cellx4000\\intbl a\\cell b\\cell\\row}");
    struct Row { int par, color, shading; } rows[] = {{0, 2, 100}, {1, 1, 75}};
    for (const Row& r : rows) {
        EXPECT_EQ(d.ParagraphAt(r.par)->ParColor(), r.color) << r.par;
        EXPECT_EQ(d.ParagraphAt(r.par)->ParShading, r.shading) << r.par;
    }
}

// The whole group of a footnote is its text, its first inner group too; only leading blanks
// and copies of the mark are dropped. A note before any character of its
// paragraph still counts, with the mark "?" and no character marked.
TEST_F(RtfReader, AFootnoteKeepsItsFirstInnerGroup) {
    struct Case { std::string rtf, note; char mark; int markedAt; } cases[] = {
        {"{\\rtf1 x{\\*\\footnote {\\i important} note}}", "important note", 'x', 0},
        {"{\\rtf1 *{\\*\\footnote {\\super *} * the note}}", "the note", '*', 0},
        {"{\\rtf1\\ansi{\\*\\footnote note}\\par}", "note", '?', -1},
        {"{\\rtf1 ab\\par {\\*\\footnote ? why}cd\\par}", "why", '?', -1},
    };
    for (const Case& c : cases) {
        Read(c.rtf);
        ASSERT_EQ(d.Footnotes.size(), 1u) << c.rtf;
        EXPECT_EQ(d.Footnotes[0]->Text, c.note) << c.rtf;
        EXPECT_EQ(d.Footnotes[0]->Kind, c.mark) << c.rtf;
        int marked = -1, count = 0;
        for (TParagraph* p = d.Paragraphs; p; p = p->Next)
            for (TLine* l = p->FirstLine; l; l = l->Next)
                for (int i = 0; i < l->Len; ++i, ++count)
                    if (l->Attrs[i].Style.Contains(afsIsFootnote)) marked = count;
        EXPECT_EQ(marked, c.markedAt) << c.rtf;
    }
}

// "\brdrnone" takes a paragraph's lines away; "\box" alone draws the four sides and only
// "\brdrbtw\box" the box of a block; a hairline is a table line too.
TEST_F(RtfReader, BorderWordsOfOtherPrograms) {
    // colour 1 red, 2 green; "\brdrcf" colours the side named before it
    const std::string colours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}";
    struct Case { std::string rtf; uint16_t border; uint8_t colour = 0, colourLR = 0; } cases[] = {
        {"{\\rtf1 \\pard\\brdrt\\brdrs\\brdrnone a\\par}", brdOn},
        {"{\\rtf1 \\pard\\box\\brdrs\\brdrnone a\\par}", brdOn},
        {"{\\rtf1 \\pard\\box\\brdrs a\\par}", brdOn | brdTop | brdBottom | brdLeft | brdRight},
        {"{\\rtf1 \\pard\\brdrbtw\\box\\brdrs a\\par}", brdOn | brdBox},
        {"{\\rtf1 \\pard\\brdrt\\brdrhair a\\par}", brdOn | brdTop | brdHairline | brdTableLines},
        {"{\\rtf1 \\pard\\brdrb\\brdrtablin a\\par}", brdOn | brdBottom | brdTableLines},
        {"{\\rtf1" + colours + "\\pard\\brdrt\\brdrs\\brdrcf1\\brdrb\\brdrs\\brdrw10\\brdrcf2\\brdrl\\brdrs\\brdrcf2"
         "\\brdrr\\brdrs\\brdrcf1 a\\par}", brdOn | brdTop | brdBottom | brdLeft | brdRight, 0x21, 0x12},
        {"{\\rtf1" + colours + "\\pard\\brdrl\\brdrs\\brdrcf1 a\\par\\pard\\brdrbtw\\box\\brdrs\\brdrcf2 b\\par}",
         brdOn | brdLeft, 0x00, 0x01},
    };
    for (const Case& c : cases) {
        Read(c.rtf);
        EXPECT_EQ(d.Paragraphs->Border & ~brdBlockEnd, c.border) << c.rtf;
        EXPECT_EQ(d.Paragraphs->BorderColor, c.colour) << c.rtf;
        EXPECT_EQ(d.Paragraphs->BorderColorLR, c.colourLR) << c.rtf;
    }
    // a box after a side of the paragraph before starts its colours at the top again
    EXPECT_EQ(d.ParagraphAt(1)->BorderColor, 0x02);
    EXPECT_EQ(d.ParagraphAt(1)->BorderColorLR, 0x00);
}

// A bordered block ends before the first paragraph without a border, whether a group closes
// there or "\pard" takes the border away; this program's own blocks name the border again
// after every "\pard" and stay one block.
TEST_F(RtfReader, ABorderedBlockEndsBeforeAParagraphWithoutBorder) {
    struct Case { std::string rtf; std::vector<bool> ends; } cases[] = {
        {"{\\rtf1\\box\\brdrs a\\par b\\par\\pard c\\par}", {false, true, false}},
        {"{\\rtf1\\box\\brdrs a\\par b\\par\\pard c}", {false, true, false}},
        {"{\\rtf1{\\box\\brdrs a\\par b\\par}c\\par}", {false, true, false}},
        {"{\\rtf1{\\pard{\\brdrbtw\\box\\brdrs\\brdrw15 a\\par\\pard\\brdrbtw\\box\\brdrs\\brdrw15 b\\par}\\pard c\\par}}",
         {false, true, false}},
        {"{\\rtf1\\pard\\box\\brdrs a\\par\\pard\\brdrt\\brdrs b\\par\\pard c\\par}", {false, true, false}},
        {"{\\rtf1\\box\\brdrs a\\par\\pard\\trowd\\cellx2000\\intbl b\\cell\\row}", {true, false}},
    };
    for (const Case& c : cases) {
        Read(c.rtf);
        for (size_t i = 0; i < c.ends.size(); ++i) {
            ASSERT_NE(d.ParagraphAt(int(i)), nullptr) << c.rtf;
            if (d.ParagraphAt(int(i))->Flags & parIsCell) continue;  // cells end their own blocks
            EXPECT_EQ((d.ParagraphAt(int(i))->Border & brdBlockEnd) != 0, c.ends[i]) << c.rtf << " " << i;
        }
    }
}

// Every cell is at least one unit wide: boundaries at 0, below 0 or repeated, and cells
// without a boundary of their own, as tables pasted from other programs have them. The cells
// keep their widths when written and read again.
TEST_F(RtfReader, EveryCellIsAtLeastOneUnitWide) {
    const std::string page = "{\\rtf1\\paperw12240\\margl1440\\margr1440 ";
    struct Cell { int start, width; };
    struct Case { std::string row; std::vector<Cell> cells; } cases[] = {
        {"\\trowd\\cellx2000\\intbl a\\cell b\\cell\\row", {{0, 254}, {254, 1}}},
        {"\\intbl a\\cell b\\cell\\row", {{0, 127}, {127, 128}}},
        {"\\trowd\\cellx0\\cellx4680\\intbl a\\cell b\\cell\\row", {{0, 1}, {1, 254}}},
        {"\\trowd\\cellx-500\\cellx4680\\intbl a\\cell b\\cell\\row", {{0, 1}, {1, 254}}},
        {"\\trowd\\cellx4680\\cellx4680\\intbl a\\cell b\\cell\\row", {{0, 254}, {254, 1}}},
        {"\\trowd\\cellx9360\\intbl a\\cell b\\cell\\row", {{0, 254}, {254, 1}}},
        {"\\trowd\\cellx4680\\cellx9360\\intbl a\\cell b\\cell\\row", {{0, 128}, {128, 127}}},
        // a row the text ends without "\\row", or without its last "\\cell", is still whole
        {"\\trowd\\cellx4680\\cellx9360\\intbl a\\cell b\\cell", {{0, 128}, {128, 127}}},
        {"\\trowd\\cellx4680\\cellx9360\\intbl a\\cell b", {{0, 128}, {128, 127}}},
    };
    for (const Case& c : cases) {
        Read(page + c.row + "}");
        for (int pass = 0; pass < 2; ++pass) {
            size_t cells = 0;
            for (TParagraph* p = d.Paragraphs; p; p = p->Next) cells += IsCellPar(p) ? 1 : 0;
            EXPECT_EQ(cells, c.cells.size()) << c.row << " pass " << pass;
            for (size_t i = 0; i < c.cells.size(); ++i) {
                TParagraph* p = d.ParagraphAt(int(i));
                ASSERT_NE(p, nullptr) << c.row;
                const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
                ASSERT_NE(t, nullptr) << c.row << " " << i;
                EXPECT_EQ(t->CellStart, c.cells[i].start) << c.row << " cell " << i << " pass " << pass;
                EXPECT_EQ(t->CellWidth, c.cells[i].width) << c.row << " cell " << i << " pass " << pass;
            }
            Read(d.SaveToString("RTF"));
        }
    }
}

// A row wider than the text keeps the proportions of its columns: the cells share the text
// width as the boundaries share the row. A narrower row's cells share the row itself.
TEST_F(RtfReader, ARowWiderThanTheTextKeepsTheProportionsOfItsColumns) {
    const std::string page = "{\\rtf1\\paperw12240\\margl1440\\margr1440 ";  // text 9360 wide
    struct Cell { int start, width; };
    struct Case { std::string row; std::vector<Cell> cells; } cases[] = {
        {"\\trowd\\cellx6000\\cellx12000\\cellx18000\\intbl a\\cell b\\cell c\\cell\\row",
         {{0, 85}, {85, 85}, {170, 85}}},
        {"\\trowd\\trleft500\\cellx6500\\cellx12500\\intbl a\\cell b\\cell\\row", {{0, 128}, {128, 127}}},
        {"\\trowd\\cellx2000\\cellx6000\\intbl a\\cell b\\cell\\row", {{0, 85}, {85, 170}}},
    };
    for (const Case& c : cases) {
        Read(page + c.row + "}");
        for (int pass = 0; pass < 2; ++pass) {
            size_t cells = 0;
            for (TParagraph* p = d.Paragraphs; p; p = p->Next) cells += IsCellPar(p) ? 1 : 0;
            ASSERT_EQ(cells, c.cells.size()) << c.row << " pass " << pass;
            for (size_t i = 0; i < c.cells.size(); ++i) {
                const TParObjectTable* t = TRtRTFText::FindParObjectTable(d.ParagraphAt(int(i)));
                ASSERT_NE(t, nullptr) << c.row << " " << i;
                EXPECT_EQ(t->CellStart, c.cells[i].start) << c.row << " cell " << i << " pass " << pass;
                EXPECT_EQ(t->CellWidth, c.cells[i].width) << c.row << " cell " << i << " pass " << pass;
            }
            Read(d.SaveToString("RTF"));
        }
    }
}

// A row narrower than the text keeps its cells in 1/255 of the row and the rest of the text
// width as the right offset of its table definition: its boundaries are written back as read.
TEST_F(RtfReader, ANarrowRowWritesItsBoundariesBackAsRead) {
    const std::string page = "{\\rtf1\\paperw12240\\margl1440\\margr1440 ";  // text 9360 wide
    struct Cell { int start, width; };
    struct Case {
        std::string row;
        std::vector<Cell> cells;
        int32_t left, right;  // offsets of the table definition
        std::vector<int> written;
    } cases[] = {
        {"\\trowd\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row", {{0, 85}, {85, 170}}, 0, 6360,
         {1000, 3000}},
        {"\\trowd\\trleft500\\cellx1500\\cellx3500\\intbl a\\cell b\\cell\\row", {{0, 85}, {85, 170}}, 500,
         5860, {1500, 3500}},
        {"\\trowd\\cellx2040\\cellx4080\\cellx6120\\intbl a\\cell b\\cell c\\cell\\row",
         {{0, 85}, {85, 85}, {170, 85}}, 0, 3240, {2040, 4080, 6120}},
    };
    auto boundaries = [](const std::string& rtf) {
        std::vector<int> xs;
        for (size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1))
            xs.push_back(std::stoi(rtf.substr(at + 6)));
        return xs;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Read(page + c.row + "}");
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const TParObjectTable* t = TRtRTFText::FindParObjectTable(d.ParagraphAt(int(i)));
            ASSERT_NE(t, nullptr) << i;
            EXPECT_EQ(t->CellStart, c.cells[i].start) << "cell " << i;
            EXPECT_EQ(t->CellWidth, c.cells[i].width) << "cell " << i;
            std::string name;
            int32_t data[3] = {0, 0, 0};
            ASSERT_TRUE(d.TableDefs.GetItem(name, data, t->TableId)) << "cell " << i;
            EXPECT_EQ(data[0], c.left);
            EXPECT_EQ(data[1], c.right);
        }
        const std::string once = d.SaveToString("RTF");
        EXPECT_EQ(boundaries(once), c.written) << once;
        Read(once);
        EXPECT_EQ(d.SaveToString("RTF"), once);
    }
}

// The pattern colour ("\cfpat", "\clcfpat") is the low half of the shading colours, the
// background ("\cbpat", "\clcbpat") the high half, in either order.
TEST_F(RtfReader, PatternColoursAreTheLowHalfOfTheShadingColours) {
    const std::string colours = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}";
    struct Case { std::string body; int shadingColors, parShading; } cases[] = {
        {"\\shading2000\\cfpat1\\cbpat2 a\\par", 0x21, 80},
        {"\\shading2000\\cbpat2\\cfpat1 a\\par", 0x21, 80},
        {"\\shading2000\\cfpat1 a\\par", 0x01, 80},
        {"\\trowd\\clshdng2000\\clcfpat1\\clcbpat2\\cellx2000\\intbl a\\cell\\row", 0x21, 80},
        {"\\trowd\\clshdng2000\\clcbpat2\\clcfpat1\\cellx2000\\intbl a\\cell\\row", 0x21, 80},
        {"\\trowd\\clshdng2000\\clcfpat1\\cellx2000\\intbl a\\cell\\row", 0x01, 80},
    };
    for (const Case& c : cases) {
        Read(colours + c.body + "}");
        EXPECT_EQ(d.Paragraphs->ShadingColors, c.shadingColors) << c.body;
        EXPECT_EQ(d.Paragraphs->ParShading, c.parShading) << c.body;
    }
}

TEST_F(RtfReader, InsertingIntoATextKeepsTheRest) {
    Read("{\\rtf1 Hello world}");
    d.MoveCursorToOffset(6);
    d.TextLoadFormat = "RTF";
    fw::TMemoryStream ms(std::string("{\\rtf1 big }"));
    d.LoadFromStream(ms);
    EXPECT_EQ(d.PlainText(), "Hello big world");
}

class RtfFixtures : public rttest::RtTest {};

TEST_F(RtfFixtures, WriteReadWriteIsAFixedPoint) {
    for (const char* name : {"basic_format.rtf", "table_2x3.rtf", "tabs_pages.rtf", "notes_unicode.rtf"}) {
        TRtRTFTextIo a;
        a.LoadFromString(ReadFixture(name), "AUTO");
        ASSERT_EQ(a.LastIOResult, 0) << name;
        std::string first = a.SaveToString("RTF");
        TRtRTFTextIo b;
        b.LoadFromString(first, "AUTO");
        ASSERT_EQ(b.LastIOResult, 0) << name;
        EXPECT_EQ(b.SaveToString("RTF"), first) << name;
        EXPECT_EQ(b.PlainText(), a.PlainText()) << name;
    }
}

TEST_F(RtfFixtures, FixtureContentsAsRead) {
    TRtRTFTextIo a;
    a.LoadFromString(ReadFixture("basic_format.rtf"), "AUTO");
    // the information group of other programs is passed over as a whole
    EXPECT_TRUE(a.Header->Title.empty());
    EXPECT_TRUE(a.Header->Subject.empty());
    EXPECT_EQ(a.ParagraphAt(0)->Alignment, 1);
    EXPECT_EQ(a.ParagraphAt(1)->IndentFirst, -360);
    EXPECT_EQ(a.ParagraphAt(2)->Alignment, 2);
    std::string special = a.ParagraphText(3);
    EXPECT_EQ(special, "Special characters: caf\xe9, {braces}, back\\slash, tab\there\nand a soft break.");
    TRtRTFTextIo t;
    t.LoadFromString(ReadFixture("tabs_pages.rtf"), "AUTO");
    EXPECT_EQ(t.ParagraphText(0), "Name\tScore\tGrade");
    EXPECT_NE(t.ParagraphAt(3)->Flags & parPageBreak, 0u);
    EXPECT_NE(t.ParagraphAt(2)->Flags & parKeepNext, 0u);
    EXPECT_EQ(t.ParagraphText(4), "kept");
    EXPECT_EQ(t.Header->Comment, "made by hand");
}

// The in-test fuzzing loop over damaged fixtures, labelled as such.
class RtfReaderRobustness : public RtfReader {};

TEST_F(RtfReaderRobustness, DamagedCopiesOfTheFixturesReadSafely) {
    // Deterministic damage: bytes replaced, dropped or cut off. Every read ends with a result,
    // and whatever was read can be written and read again.
    uint32_t seed = 12345;
    auto next = [&] { seed = seed * 134775813u + 1u; return seed >> 8; };
    const char noise[] = "{}\\;'0a-9 \r\n\x00\xff";
    int failures = 0;
    for (const char* name : {"basic_format.rtf", "table_2x3.rtf", "tabs_pages.rtf", "notes_unicode.rtf"}) {
        std::string good = ReadFixture(name);
        for (int round = 0; round < 150; ++round) {
            std::string bad = good;
            int edits = 1 + int(next() % 6);
            for (int e = 0; e < edits && !bad.empty(); ++e) {
                size_t at = next() % bad.size();
                switch (next() % 3) {
                case 0: bad[at] = noise[next() % (sizeof noise - 1)]; break;
                case 1: bad.erase(at, 1 + next() % 8); break;
                default: bad.resize(at); break;
                }
            }
            TRtRTFTextIo doc;
            doc.LoadFromString(bad, "RTF");
            if (doc.LastIOResult != 0) ++failures;
            std::string again = doc.SaveToString("RTF");
            TRtRTFTextIo back;
            back.LoadFromString(again, "RTF");
            ASSERT_EQ(back.LastIOResult, 0) << name << " round " << round;
            EXPECT_EQ(back.PlainText(), doc.PlainText()) << name << " round " << round;
        }
    }
    EXPECT_GT(failures, 0);  // some damage is reported, not silently accepted
}

namespace {
class TRtfTestPicture : public TRtObject {
public:
    using TRtObject::TRtObject;
    std::string ClassName() const override { return "TRtfTestPicture"; }
    std::string GetDataFormat() override { return "BMP"; }
    void SaveData(fw::TStream& s) override { s.WriteString(Pixels); }
    void LoadData(fw::TStream& s) override { Pixels = s.ReadAll(); }
    std::string Pixels;
};
}  // namespace

class RtfObjects : public rttest::RtTest {
protected:
    void SetUp() override {
        RtTest::SetUp();
        RegisterClassOnce<TRtfTestPicture>("TRtfTestPicture");
    }
};

TEST_F(RtfObjects, EmbeddedObjectsFieldsAndMergeFieldsComeBack) {
    TRtRTFTextIo d;
    d.InsertTextRun("Logo ", d.WritingAttr);
    auto* pic = new TRtfTestPicture();
    pic->Pixels = std::string("\x00\x01{}\\\xff", 6);
    pic->SetObjName("logo");
    TTextObj* r = d.AddTextObject(pic);
    r->Width = 2000;
    r->Height = 1000;
    r->SetText("caption");
    TAttr oa = d.WritingAttr;
    oa.Style = {afsIsObject};
    oa.ObjectId = int16_t(r->Id);
    d.InsertTextRun("\x01", oa);
    auto* page = new TRtObjectField();
    page->FieldName = "PAGE";
    TTextObj* pr = d.AddTextObject(page);
    oa.ObjectId = int16_t(pr->Id);
    d.InsertTextRun(" page ", d.WritingAttr);
    d.InsertTextRun("\x01", oa);
    TAttr ip = d.WritingAttr;
    ip.Style = {afsIsInsertpoint};
    ip.ObjectId = int16_t(d.InsertPoints.Add("Last Name", nullptr));
    d.InsertTextRun(" for ", d.WritingAttr);
    d.InsertTextRun("L", ip);
    TTextObj* anchored = d.AddTextObject(new TRtfTestPicture());
    anchored->Anchor = 1;
    anchored->RelX = 144;
    anchored->RelY = 288;
    anchored->Wrap = 2;
    anchored->Paragraph = 0;
    std::string rtf = d.SaveToString("RTF");
    EXPECT_NE(rtf.find("{\\*\\dovrane{110e"), std::string::npos);
    EXPECT_NE(rtf.find("{\\*\\dovrane\\ppar\\relx144\\rely288\\picwrap2{"), std::string::npos);
    EXPECT_NE(rtf.find("{\\field{\\*\\fldinst{PAGE }}}"), std::string::npos);

    TRtRTFTextIo e;
    e.LoadFromString(rtf, "RTF");
    ASSERT_EQ(e.LastIOResult, 0);
    EXPECT_EQ(e.PlainText(), std::string("Logo \x01 page \x01 for L"));
    ASSERT_EQ(e.TextObjects().size(), 3u);
    TTextObj *logo = nullptr, *field = nullptr, *para = nullptr;
    for (const auto& owned : e.TextObjects()) {
        TTextObj* x = owned.get();
        if (x->Anchor == 1) para = x;
        else if (dynamic_cast<TRtObjectField*>(x->Object)) field = x;
        else logo = x;
    }
    ASSERT_TRUE(logo && field && para);
    auto* back = dynamic_cast<TRtfTestPicture*>(logo->Object);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pixels, pic->Pixels);
    EXPECT_EQ(back->ObjName(), "logo");
    EXPECT_EQ(logo->Width, 2000);
    EXPECT_EQ(logo->GetText(), "caption");
    EXPECT_EQ(static_cast<TRtObjectField*>(field->Object)->FieldName, "PAGE");
    EXPECT_EQ(para->RelX, 144);
    EXPECT_EQ(para->RelY, 288);
    EXPECT_EQ(para->Wrap, 2);
    // object characters point at their records; the merge field is an insert point again
    std::string text;
    std::vector<TAttr> attrs;
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) { text += l->Chars[i]; attrs.push_back(l->Attrs[i]); }
    size_t first = text.find('\x01');
    EXPECT_EQ(attrs[first].ObjectId, logo->Id);
    EXPECT_TRUE(attrs[first].Style.Contains(afsIsObject));
    const TAttr& last = attrs.back();
    EXPECT_TRUE(last.Style.Contains(afsIsInsertpoint));
    EXPECT_EQ(e.InsertPoints.NameOfNumber(last.ObjectId), "Last Name");
    EXPECT_EQ(e.SaveToString("RTF"), rtf);
}

TEST_F(RtfObjects, FieldsOfOtherProgramsAndDamagedObjects) {
    TRtRTFTextIo d;
    d.LoadFromString("{\\rtf1 Dear {\\field{\\*\\fldinst { MERGEFIELD FirstName \\\\* MERGEFORMAT }}{\\fldrslt \\'abFirstName\\'bb}}, "
                     "page {\\field{\\*\\fldinst PAGE }{\\fldrslt 7}} {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}"
                     "{\\*\\dovrane{110e0900}}{\\*\\dovrane{zz}}.}", "RTF");
    EXPECT_EQ(d.LastIOResult, 0);
    EXPECT_EQ(d.PlainText(), std::string("Dear \xab" "FirstName\xbb, page \x01 linkx."));
    EXPECT_EQ(d.InsertPoints.NameOfNumber(1), "FirstName");
    ASSERT_EQ(d.TextObjects().size(), 1u);  // the damaged object streams are left out
}

TEST_F(RtfWriter, NumberedListsRoundTrip) {
    TRtNumberStyleRec r;
    r.Style = TRtNumberStyle::rt_lg_a;
    r.SetBefore("(");
    r.SetAfter(")");
    r.Indent = 360;
    int ns = d.NumberStyles.FindOrAddStyle(r);
    TParProps pp;
    pp.Text = "Intro";
    TParagraph* p = d.Paragraphs;
    d.AddParagraph(p, pp);
    for (int i = 0; i < 3; ++i) {
        pp.Text = "Item " + std::to_string(i);
        d.AddParagraph(p, pp);
        p->NumberStyle = uint8_t(ns);
        p->Number = uint32_t(i + 1);
    }
    pp.Text = "Heading";
    d.AddParagraph(p, pp);
    p->NumberStyle = 0;
    p->NumberLevel = 2;
    p->Number = 1;
    pp.Text = "After";
    d.AddParagraph(p, pp);
    p->NumberLevel = 0;
    d.OutlineStyles[2].SetAfter("]");
    std::string rtf = Rtf();
    EXPECT_NE(rtf.find("{\\pntext\\pard\\f0 (B)\\tab}"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(rtf, "RTF");
    ASSERT_EQ(e.PlainText(), "Intro\r\nItem 0\r\nItem 1\r\nItem 2\r\nHeading\r\nAfter");
    EXPECT_EQ(e.GetNumberingText(e.ParagraphAt(0)), "");
    EXPECT_EQ(e.GetNumberingText(e.ParagraphAt(1)), "(A)");
    EXPECT_EQ(e.GetNumberingText(e.ParagraphAt(3)), "(C)");
    EXPECT_EQ(e.ParagraphAt(4)->NumberLevel, 2);
    EXPECT_EQ(e.GetNumberingText(e.ParagraphAt(4)), "A]");
    EXPECT_EQ(e.ParagraphAt(5)->NumberStyle, 0);
    EXPECT_EQ(e.ParagraphAt(5)->NumberLevel, 0);
    EXPECT_EQ(e.SaveToString("RTF"), rtf);
}

TEST_F(RtfWriter, FootnotesAndBookmarksRoundTrip) {
    TParProps pp;
    pp.Text = "Seen";
    pp.IndentLeft = 500;
    pp.Alignment = 2;
    TParagraph* p = d.Paragraphs;
    d.AddParagraph(p, pp);
    d.CurPar = p;
    d.CurLine = TRtRTFText::LastChunk(p);
    d.CurPos = d.CurLine->Len;
    TAttr fa = d.WritingAttr;
    fa.Style = {afsIsFootnote};
    fa.ObjectId = int16_t(d.AddFootnote('1', 4, "See {page} 2.")->Id);
    d.InsertTextRun("1", fa);
    TAttr bm = d.WritingAttr;
    bm.Style = {afsBookmark};
    bm.ObjectId = int16_t(d.Bookmarks.Add("Here", nullptr));
    d.InsertTextRun(" marked", bm);
    d.InsertTextRun(" end", d.WritingAttr);
    std::string rtf = Rtf();
    EXPECT_NE(rtf.find("{\\*\\footnote \\wpfnnr4 "), std::string::npos);
    EXPECT_NE(rtf.find("See\\'20\\{page\\}\\'202.}}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\*\\bkmkstart Here}"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(rtf, "RTF");
    ASSERT_EQ(e.PlainText(), "Seen1 marked end");
    EXPECT_EQ(e.Paragraphs->IndentLeft, 500);  // the footnote's own paragraph values stay in it
    EXPECT_EQ(e.Paragraphs->Alignment, 2);
    ASSERT_EQ(e.Footnotes.size(), 1u);
    EXPECT_EQ(e.Footnotes[0]->Text, "See {page} 2.");
    EXPECT_EQ(e.Footnotes[0]->Number, 4);
    EXPECT_EQ(e.Footnotes[0]->Kind, '1');
    std::vector<TAttr> attrs;
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) attrs.push_back(l->Attrs[i]);
    EXPECT_TRUE(attrs[4].Style.Contains(afsIsFootnote));
    EXPECT_EQ(attrs[4].ObjectId, e.Footnotes[0]->Id);
    EXPECT_TRUE(attrs[6].Style.Contains(afsBookmark));
    EXPECT_EQ(e.Bookmarks.NameOfNumber(attrs[6].ObjectId), "Here");
    EXPECT_FALSE(attrs.back().Style.Contains(afsBookmark));
    EXPECT_EQ(e.SaveToString("RTF"), rtf);
}

TEST_F(RtfWriter, BordersAndShadingRoundTrip) {
    TParProps pp;
    pp.Text = "Boxed";
    pp.Border = brdOn | brdBox | brdDouble;
    pp.BorderWidth = 15;
    pp.BorderColor = 3;
    pp.BorderSpace = 4;
    TParagraph* p = d.Paragraphs;
    d.AddParagraph(p, pp);
    pp.Text = "Boxed too";
    d.AddParagraph(p, pp);
    TParProps shaded;
    shaded.Text = "Shaded";
    shaded.Pattern = 0x40;  // yellow
    shaded.ParShading = 25;
    d.AddParagraph(p, shaded);
    TParProps sides;
    sides.Text = "Sides";
    sides.Border = brdOn | brdTop | brdBottom | brdRight;
    sides.BorderColor = 0x21;  // top red, bottom green
    sides.BorderColorLR = 0x50;
    d.AddParagraph(p, sides);
    TParProps cells[2];
    cells[0].Text = "A";
    cells[0].Border = brdOn | brdTop | brdBottom;
    cells[0].BorderWidth = 10;
    cells[0].BorderColor = 0x21;  // top red, bottom green
    cells[1].Text = "B";
    cells[1].Border = brdOn | brdLeft | brdDotted;
    cells[1].BorderColorLR = 0x03;
    cells[1].Pattern = 0x90;
    cells[1].ParShading = 50;
    d.AddTableRow(p, 2, cells);
    std::string rtf = Rtf();
    EXPECT_NE(rtf.find("\\brdrbtw\\box\\brdrdb\\brdrw15\\brsp80\\brdrcf3"), std::string::npos);
    EXPECT_NE(rtf.find("\\shading7500\\cfpat16\\cbpat4"), std::string::npos);
    EXPECT_NE(rtf.find("\\clbrdrt\\brdrs\\brdrcf1\\clbrdrb\\brdrs\\brdrcf2\\brdrw10"), std::string::npos);
    EXPECT_NE(rtf.find("\\clshdng5000\\clcfpat16\\clcbpat9"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(rtf, "RTF");
    ASSERT_EQ(e.PlainText(), "Boxed\r\nBoxed too\r\nShaded\r\nSides\r\nA\r\nB");
    for (int i = 0; i < 2; ++i) {
        TParagraph* b = e.ParagraphAt(i);
        EXPECT_EQ(b->Border & ~brdBlockEnd, brdOn | brdBox | brdDouble) << i;
        EXPECT_EQ(b->BorderWidth, 15);
        EXPECT_EQ(b->BorderColor, 3);
        EXPECT_EQ(b->BorderSpace, 4);
    }
    EXPECT_EQ(e.ParagraphAt(2)->Border, 0);
    EXPECT_EQ(e.ParagraphAt(2)->ParColor(), 4);
    EXPECT_EQ(e.ParagraphAt(2)->ParShading, 25);
    TParagraph* sidesBack = e.ParagraphAt(3);
    EXPECT_EQ(sidesBack->Border & ~brdBlockEnd, brdOn | brdTop | brdBottom | brdRight);
    EXPECT_EQ(sidesBack->BorderColor, 0x21);
    EXPECT_EQ(sidesBack->BorderColorLR, 0x50);
    TParagraph* a = e.ParagraphAt(4);
    EXPECT_EQ(a->Border, brdOn | brdTop | brdBottom);
    EXPECT_EQ(a->BorderColor, 0x21);
    EXPECT_EQ(a->BorderWidth, 10);
    TParagraph* b = e.ParagraphAt(5);
    EXPECT_EQ(b->Border, brdOn | brdLeft | brdDotted);
    EXPECT_EQ(b->BorderColorLR, 0x03);
    EXPECT_EQ(b->ParColor(), 9);
    EXPECT_EQ(b->ParShading, 50);
    TRtRTFTextIo f;
    std::string again = e.SaveToString("RTF");
    f.LoadFromString(again, "RTF");
    EXPECT_EQ(f.SaveToString("RTF"), again);
}

TEST_F(RtfWriter, BracesInListMergeFieldAndBookmarkNamesAreEscaped) {
    // Each of these texts lands inside a group; a raw brace there would end the group early.
    TRtNumberStyleRec r;
    r.Style = TRtNumberStyle::rt_1;
    r.SetBefore("{");
    r.SetAfter("}\\");
    int ns = d.NumberStyles.FindOrAddStyle(r);
    TParProps pp;
    pp.Text = "Item";
    TParagraph* p = d.Paragraphs;
    d.AddParagraph(p, pp);
    p->NumberStyle = uint8_t(ns);
    p->Number = 1;
    pp.Text = "";
    d.AddParagraph(p, pp);
    d.CurPar = p;
    d.CurLine = TRtRTFText::LastChunk(p);
    d.CurPos = d.CurLine->Len;
    TAttr a = d.WritingAttr;
    a.Style = {afsIsInsertpoint};
    a.ObjectId = int16_t(d.InsertPoints.Add("Mark}s", nullptr));
    d.InsertTextRun("M", a);
    TAttr bm = d.WritingAttr;
    bm.Style = {afsBookmark};
    bm.ObjectId = int16_t(d.Bookmarks.Add("B{k", nullptr));
    d.InsertTextRun("b", bm);
    d.InsertTextRun(" end", d.WritingAttr);
    std::string rtf = Rtf();
    EXPECT_EQ(rtf.find("{1}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("Mark}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("B{k"), std::string::npos) << rtf;
    TRtRTFTextIo e;
    e.LoadFromString(rtf, "RTF");
    EXPECT_EQ(e.LastIOResult, 0);
    ASSERT_EQ(e.PlainText(), "Item\r\nMb end");
    EXPECT_EQ(e.GetNumberingText(e.ParagraphAt(0)), "{1}\\");
    std::vector<TAttr> attrs;
    for (TLine* l = e.ParagraphAt(1)->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) attrs.push_back(l->Attrs[i]);
    ASSERT_GE(attrs.size(), 2u);
    EXPECT_TRUE(attrs[0].Style.Contains(afsIsInsertpoint));
    EXPECT_EQ(e.InsertPoints.NameOfNumber(attrs[0].ObjectId), "Mark}s");
    EXPECT_TRUE(attrs[1].Style.Contains(afsBookmark));
    EXPECT_EQ(e.Bookmarks.NameOfNumber(attrs[1].ObjectId), "B{k");
    EXPECT_EQ(e.SaveToString("RTF"), rtf);
}
