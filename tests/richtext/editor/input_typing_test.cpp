// Key scripts of the editing layer: typing, Backspace, Delete, Enter and the page break, each
// compared as RTF through the document's writer, and undo bringing back the RTF byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "input_fixture.h"

namespace input_typing_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {
const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }
// A written paragraph with the reader's default formatting.
std::string Par(const std::string& text, const std::string& align = "\\ql") {
    return "\\pard " + align + "\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs20\\cf0 " + text + "\\par\r\n";
}
const std::string kEnd = "\\pard \\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs20\\cf0 }\r\n";

struct Script {
    const char* name;
    std::string rtf;
    int at;           // cursor offset before the keys
    std::string keys;  // typed string: 8 Backspace, 127 Delete, 13 Enter, 12 page break
    std::string body;  // expected paragraphs as written
    int cursor;       // expected cursor offset afterwards
};
}  // namespace

TEST(InputTyping, KeyScriptsGiveTheExpectedRtfAndUndoRestoresIt) {
    const std::string two = Doc("Hello world\\par Second\\par");
    const std::vector<Script> scripts = {
        {"typing in the middle", two, 5, "XY", Par("HelloXY world") + Par("Second") + kEnd, 7},
        {"Enter splits the paragraph", two, 5, "\r", Par("Hello") + Par(" world") + Par("Second") + kEnd, 6},
        {"Backspace deletes the character before", two, 5, "\b\b", Par("Hel world") + Par("Second") + kEnd, 3},
        {"Backspace at a paragraph start joins", two, 12, "\b", Par("Hello worldSecond") + kEnd, 11},
        {"Delete at a paragraph end joins", two, 11, "\x7f", Par("Hello worldSecond") + kEnd, 11},
        {"Delete deletes the character after", two, 0, "\x7f\x7f", Par("llo world") + Par("Second") + kEnd, 0},
        {"Enter at the very start adds an empty first paragraph", two, 0, "\r",
         Par("") + Par("Hello world") + Par("Second") + kEnd, 1},
        {"Ctrl+Enter at the start types a blank, then breaks the page", two, 0, "\x0c",
         Par(" ") + "\\page" + Par("Hello world") + Par("Second") + kEnd, 2},
        {"Ctrl+Enter inside a paragraph breaks the page there", two, 6, "\x0c",
         Par("Hello ") + "\\page" + Par("world") + Par("Second") + kEnd, 7},
        {"typing, Enter and Backspace in one string", two, 11, "!\rnew\b\b", Par("Hello world!") + Par("n") + Par("Second") + kEnd, 14},
        {"Enter at the very start gives the new paragraph the old first one's format",
         Doc("\\qc\\li720 Hello\\par\\pard Second\\par"), 0, "\r",
         "\\pard \\qc\\li720\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs20\\cf0 \\par\r\n"
         "\\pard \\qc\\li720\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs20\\cf0 Hello\\par\r\n" +
             Par("Second") + kEnd,
         1},
        {"Delete of a paragraph's only character leaves its mark in that character's format",
         Doc("{\\b\\fs40 x}\\par Second\\par"), 0, "\x7f",
         "\\pard \\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs40\\cf0\\b \\par\r\n" + Par("Second") + kEnd, 0},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        Editor ed;
        ed.Load(s.rtf);
        const std::string before = ed.Rtf();
        ed.At(s.at);
        ed.Type(s.keys);
        EXPECT_EQ(ed.Body(), s.body);
        EXPECT_EQ(ed.Offset(), s.cursor);
        ed.UndoAll();
        EXPECT_EQ(ed.Rtf(), before);
    }
}

TEST(InputTyping, EnterInACellBreaksTheLineInsideTheCell) {
    Editor ed;
    ed.Load(Doc("Before\\par\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl B\\cell\\row"));
    const std::string before = ed.Rtf();
    const int paragraphs = ed.e.ParagraphCount();
    ed.At(8);  // after "A"
    ed.Type("\r");
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs);
    EXPECT_NE(ed.Body().find("\\cf0 A\\line \\cell}"), std::string::npos) << ed.Body();
    EXPECT_EQ(ed.e.CurPar->Flags & parIsCell, parIsCell);
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

// Enter at the very start of a text that begins with a table: the new paragraph above the table
// takes the first cell's indents and space before, but not its space after.
TEST(InputTyping, EnterBeforeATableAtTheTextStartTakesTheCellsSpacingButNotItsSpaceAfter) {
    Editor ed;
    ed.Load(Doc("\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl B\\cell\\row\\pard After\\par"));
    TParagraph* cell = ed.e.Paragraphs;
    ASSERT_EQ(cell->Flags & parIsCell, parIsCell);
    cell->SpaceBefore = 60;
    cell->SpaceAfter = 120;
    cell->SpaceBetween = 240;
    cell->IndentLeft = 100;
    ed.At(0);
    ed.Type("\r");
    TParagraph* np = ed.e.Paragraphs;
    ASSERT_NE(np, cell);
    EXPECT_EQ(ed.e.ParagraphText(0), "");
    EXPECT_EQ(np->Flags & parIsCell, 0u);
    EXPECT_EQ(np->SpaceBefore, 60);
    EXPECT_EQ(np->SpaceAfter, 0);
    EXPECT_EQ(np->SpaceBetween, 240);
    EXPECT_EQ(np->IndentLeft, 100);
    EXPECT_EQ(ed.e.CurPar, cell);
    EXPECT_EQ(ed.e.CurPos, 0);
}

TEST(InputTyping, DeletingFromOneParagraphStartToTheNextKeepsTheSecondParagraphsFormat) {
    Editor ed;
    ed.Load(Doc("\\qc First\\par\\pard\\qr Second\\par"));
    const std::string before = ed.Rtf();
    ed.e.SelectOffsets(0, 6);  // "First" and its paragraph end
    ed.Type("\x7f");
    const std::string second = Par("Second", "\\qr");
    EXPECT_EQ(ed.Body().substr(0, second.size()), second);
    EXPECT_EQ(ed.e.ParagraphText(0), "Second");
    EXPECT_EQ(ed.e.Paragraphs->Alignment, static_cast<uint8_t>(TParAlign::paralRight));
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

// A refused character (protected text) is not inserted, but the cursor steps over its place all
// the same, so the rest of the string goes in after the protected character.
TEST(InputTyping, ARefusedCharacterStillAdvancesTheCursor) {
    struct Case {
        const char* name;
        int at;
        std::string keys;
        std::string text;  // afterwards
        int cursor;
    };
    // "abCDef": C and D are protected
    const Case cases[] = {
        {"one character between the protected ones", 3, "x", "abCDef", 4},
        {"a string goes on after the protected character", 3, "xyz", "abCDyzef", 6},
        {"a string in front of the protected run steps over both", 2, "xyz", "abCDzef", 5},
        {"keys typed one by one", 2, "", "abCDzef", 5},
        {"a refused character ends the string", 3, "x\rw", "abCD\r\nwef", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        ed.Load(Doc("abCDef"));
        for (int i : {2, 3}) ed.e.Paragraphs->FirstLine->Attrs[i].Style.Include(afsProtected);
        ed.e.ProtectedProp = TProtectProp{ppProtected};
        std::string refused;
        ed.e.OnProtectedChange = [&](TRtRTFText*, const std::string& text, int) { refused = text; };
        ed.At(c.at);
        if (c.keys.empty()) {
            for (char k : std::string("xyz")) ed.Type(std::string(1, k));
        } else {
            ed.Type(c.keys);
        }
        EXPECT_EQ(ed.e.PlainText(), c.text);
        EXPECT_EQ(ed.Offset(), c.cursor);
        EXPECT_EQ(refused, "CD");
    }
}

// Characters typed before a refused last one are laid out when the string ends.
TEST(InputTyping, ARefusedLastCharacterLaysOutWhatWasTypedBeforeIt) {
    Editor ed(200, 300);
    ed.Load(Doc("start"));
    ed.e.ProtectionHook = [](TRtRTFText*, TParagraph*, TLine*, int offset) { return offset == 45; };
    ed.At(5);
    ed.Type(std::string(40, 'w') + "x");
    EXPECT_EQ(ed.e.PlainText(), "start" + std::string(40, 'w'));
    EXPECT_EQ(ed.Offset(), 45);
    int lines = 0;
    for (TLine* l = ed.e.Paragraphs->FirstLine; l; l = l->Next) ++lines;
    EXPECT_GT(lines, 1);  // forty w's do not fit on one line 200 pixels wide
}

TEST(InputTyping, DeleteInAnEmptyLastCellKeepsTheTableWhole) {
    Editor ed;
    ed.Load(Doc("Before\\par\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl \\cell\\row"));
    TParagraph* last = ed.e.LastParagraph();
    ASSERT_TRUE(last->Flags & parIsCell);
    ASSERT_EQ(TRtRTFText::ParLength(last), 0);
    const std::string before = ed.Rtf();
    ed.At(9);  // in the empty last cell
    ASSERT_EQ(ed.e.CurPar, last);
    ed.Type("\x7f");
    EXPECT_TRUE(last->Flags & parIsCell);
    EXPECT_TRUE(last->Flags & parCellHasLeft);
    EXPECT_NE(TRtRTFText::FindParObjectTable(last), nullptr);
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, DeleteInAnEmptyLastParagraphClearsItsFormatting) {
    Editor ed;
    ed.Load(Doc("Text\\par"));
    TParagraph* last = ed.e.LastParagraph();
    ASSERT_EQ(TRtRTFText::ParLength(last), 0);
    last->Flags |= parPageBreak | parKeep;
    last->NumberStyle = 1;
    last->Border = brdOn | brdBox;
    last->ShadingColors = 0x20;
    last->ParShading = 50;
    const std::string before = ed.Rtf();
    ed.At(5);
    ASSERT_EQ(ed.e.CurPar, last);
    ed.Type("\x7f");
    EXPECT_EQ(last->Flags & ~parChanged, 0u);
    EXPECT_EQ(last->Border, 0);
    EXPECT_EQ(last->NumberStyle, 0);
    EXPECT_EQ(last->ShadingColors, 0);
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, BackspaceOnAnEmptyNumberedParagraphEndsTheNumberingThenJoins) {
    Editor ed;
    ed.Load(Doc("Item\\par \\par"));
    TParagraph* second = ed.e.Paragraphs->Next;
    ed.e.Paragraphs->NumberStyle = 1;
    second->NumberStyle = 1;
    const int paragraphs = ed.e.ParagraphCount();
    ed.At(5);
    ed.Type("\b");
    EXPECT_EQ(second->NumberStyle, 0);
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs);
    ed.Type("\b");
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs - 1);
    EXPECT_EQ(ed.Offset(), 4);
}

TEST(InputTyping, BackspaceAtTheStartOfACellDeletesNothing) {
    Editor ed;
    ed.Load(Doc("Before\\par\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl B\\cell\\row"));
    const std::string before = ed.Rtf();
    for (int at : {7, 9}) {
        ed.At(at);
        ed.Type("\b");
        EXPECT_EQ(ed.Rtf(), before) << at;
    }
}

TEST(InputTyping, BackspaceAfterATableGoesToTheEndOfItsLastCell) {
    Editor ed;
    // A|B in a row, then "After": offsets 0 A, 2 B, 4 After
    ed.Load(Doc("\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl B\\cell\\row\\pard After\\par"));
    const std::string before = ed.Rtf();
    ed.At(4);
    ed.Type("\b");
    EXPECT_EQ(ed.Rtf(), before);
    EXPECT_EQ(ed.Offset(), 3);
    EXPECT_EQ(ed.e.CurPar->Flags & parIsCell, parIsCell);
}

TEST(InputTyping, EnterInANumberedListPutsTheCaretWhereTheNewItemsTextWillStand) {
    Editor ed;
    ed.Load(Doc("First\\par"));
    TRtNumberStyleRec rec;
    rec.Style = TRtNumberStyle::rt_1;
    rec.SetAfter(".");
    rec.Indent = 360;
    const int32_t number = ed.e.NumberStyles.FindOrAddStyle(rec);
    ASSERT_GT(number, 0);
    TParagraph* first = ed.e.Paragraphs;
    first->NumberStyle = static_cast<uint8_t>(number);
    first->Flags |= parChanged;
    ed.e.ReformatAll();
    ed.At(5);
    ed.Type("\r");
    TParagraph* item = ed.e.CurPar;
    ASSERT_NE(item, first);
    ASSERT_EQ(item->NumberStyle, number);
    ASSERT_EQ(ed.e.CurLine->Len, 0);
    // the number's room is kept on the empty item: the caret stands where "First" begins
    const int32_t textStart = ed.e.XOfOffset(first, first->FirstLine, 0);
    EXPECT_EQ(ed.e.XOfOffset(item, ed.e.CurLine, 0), textStart);
    ed.Type("x");
    EXPECT_EQ(ed.e.XOfOffset(item, item->FirstLine, 0), textStart);
}

TEST(InputTyping, OverwriteModeReplacesTheCharacterAtTheCursor) {
    Editor ed;
    ed.Load(Doc("abcdef\\par"));
    ed.e.InsertMode = false;
    ed.At(2);
    ed.Type("XY");
    EXPECT_EQ(ed.e.ParagraphText(0), "abXYef");
    ed.At(5);
    ed.Type("123");
    EXPECT_EQ(ed.e.ParagraphText(0), "abXYe123");
}

TEST(InputTyping, AHiddenWritingAttributeDropsTypedCharacters) {
    Editor ed;
    ed.Load(Doc("abc\\par"));
    ed.At(1);
    ed.e.WritingAttr.Style.Include(afsHidden);
    ed.Type("x");
    EXPECT_EQ(ed.e.ParagraphText(0), "abc");
    EXPECT_EQ(ed.Offset(), 1);
    // the editor's programmatic typing is taken although the attribute is hidden
    ed.e.ProgrammaticInput = true;
    ed.Type("x");
    EXPECT_EQ(ed.e.ParagraphText(0), "axbc");
}

TEST(InputTyping, TypingReplacesTheSelection) {
    Editor ed;
    ed.Load(Doc("Hello world\\par Second\\par"));
    const std::string before = ed.Rtf();
    ed.e.SelectOffsets(6, 9);  // "world" and the paragraph end and "Sec"
    ed.Type("X");
    EXPECT_EQ(ed.e.ParagraphText(0), "Hello Xond");
    EXPECT_EQ(ed.e.ParagraphCount(), 2);
    EXPECT_FALSE(ed.e.HasSelection());
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, DeleteBeforeHiddenParagraphsDeletesFromTheNextVisibleOne) {
    Editor ed;
    ed.Load(Doc("One\\par Hidden\\par Three\\par"));
    ed.e.Paragraphs->Next->Flags |= parHidden;
    ed.At(3);
    ed.Type("\x7f");
    EXPECT_EQ(ed.e.ParagraphText(0), "One");
    EXPECT_EQ(ed.e.ParagraphText(1), "Hidden");
    EXPECT_EQ(ed.e.ParagraphText(2), "hree");
}

TEST(InputTyping, ATwoCharacterStringIsNotRepaintedASingleCharacterIs) {
    Editor ed;
    ed.Load(Doc("abc\\par"));
    ed.e.Repaint();
    const auto snapshot = [&] {
        std::vector<uint32_t> px;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x) px.push_back(static_cast<uint32_t>(ed.bitmap.Canvas().Pixels(x, y)));
        return px;
    };
    const auto painted = snapshot();
    ed.At(3);
    ed.e.TypeText("WW");
    EXPECT_EQ(snapshot(), painted);
    EXPECT_EQ(ed.e.ParagraphText(0), "abcWW");
    ed.e.TypeText("W");
    EXPECT_NE(snapshot(), painted);
}

TEST(InputTyping, ReadOnlyEnginesAcceptNoTyping) {
    Editor ed;
    ed.Load(Doc("abc\\par"));
    const std::string before = ed.Rtf();
    ed.e.ReadOnly = true;
    ed.At(1);
    ed.Type("x\r\b\x7f");
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, SaveForUndoFiresOncePerParagraphAndForEveryEnter) {
    Editor ed;
    ed.Load(Doc("abc\\par def\\par"));
    int fired = 0;
    ed.e.SaveForUNDO = [&](fw::TObject*) { ++fired; };
    ed.At(1);
    ed.Type("x");
    ed.Type("y");
    EXPECT_EQ(fired, 1);
    ed.At(6);
    ed.Type("z");
    EXPECT_EQ(fired, 2);
    ed.Type("\r");
    EXPECT_EQ(fired, 3);
    ed.Type("\r");
    EXPECT_EQ(fired, 4);
}

TEST(InputTyping, CtrlEnterInATableTogglesThePageBreakBeforeTheRow) {
    Editor ed;
    ed.Load(Doc("Before\\par\\trowd\\cellx2000\\cellx4000\\intbl A\\cell\\intbl B\\cell\\row"));
    const std::string before = ed.Rtf();
    const int paragraphs = ed.e.ParagraphCount();
    TParagraph* firstCell = ed.e.ParagraphAt(1);
    ed.At(10);  // in the second cell
    ed.Type("\x0c");
    EXPECT_TRUE(firstCell->Flags & parPageBreak);
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs);
    EXPECT_EQ(ed.e.ParagraphText(2), "B");
    ed.Type("\x0c");
    EXPECT_FALSE(firstCell->Flags & parPageBreak);
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, DeletingWholeRowsRemovesThemAndUndoBringsTheCellsBack) {
    Editor ed;
    ed.Load(Doc("Before\\par\\trowd\\cellx2000\\cellx4000\\intbl a1\\cell\\intbl b1\\cell\\row"
                "\\trowd\\cellx2000\\cellx4000\\intbl a2\\cell\\intbl b2\\cell\\row\\pard After\\par"));
    const std::string before = ed.Rtf();
    const int paragraphs = ed.e.ParagraphCount();
    ASSERT_EQ(ed.e.ParagraphText(1), "a1");
    // from the start of the first row's first cell to the end of its last cell
    ed.e.SelectOffsets(7, 5);
    ed.Type("\x7f");
    // the row's cells are gone; the first one's record stays as an empty ordinary paragraph
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs - 1);
    EXPECT_EQ(ed.e.ParagraphText(1), "");
    EXPECT_FALSE(ed.e.ParagraphAt(1)->Flags & parIsCell);
    EXPECT_EQ(ed.e.ParagraphText(2), "a2");
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, DeletingFromTextIntoACellKeepsTheTableWhole) {
    Editor ed;
    ed.Load(Doc("Before\\par\\trowd\\cellx2000\\cellx4000\\intbl a1\\cell\\intbl b1\\cell\\row\\pard After\\par"));
    const std::string before = ed.Rtf();
    const int paragraphs = ed.e.ParagraphCount();
    ed.e.SelectOffsets(3, 5);  // "ore", the paragraph end and "a" of the first cell
    ed.Type("\x7f");
    EXPECT_EQ(ed.e.ParagraphCount(), paragraphs);
    EXPECT_EQ(ed.e.ParagraphText(0), "Bef");
    EXPECT_EQ(ed.e.ParagraphText(1), "1");
    EXPECT_TRUE(ed.e.ParagraphAt(1)->Flags & parIsCell);
    EXPECT_TRUE(ed.e.ParagraphAt(2)->Flags & parCellHasLeft);
    EXPECT_NE(ed.Body().find("\\cellx"), std::string::npos);
    ed.UndoAll();
    EXPECT_EQ(ed.Rtf(), before);
}

TEST(InputTyping, DeletingASelectionAtProtectedTextFollowsTheProtectionRules) {
    struct Case {
        const char* name;
        int start, length;
        bool selectedToo;     // ppProtectSelectedTextToo
        std::string text;     // afterwards
        int cursor;
    };
    // "abCDef": C and D are protected
    const Case cases[] = {
        {"starting inside the protected run", 3, 2, false, "abCDef", 3},
        {"ending inside the protected run", 1, 2, false, "abCDef", 2},
        {"wholly around the protected run", 1, 4, false, "af", 1},
        {"wholly around it with the selected text protected too", 1, 4, true, "abCDef", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        ed.Load(Doc("abCDef\\par"));
        for (int i : {2, 3}) ed.e.Paragraphs->FirstLine->Attrs[i].Style.Include(afsProtected);
        ed.e.ProtectedProp = TProtectProp{ppProtected};
        if (c.selectedToo) ed.e.ProtectedProp.Include(ppProtectSelectedTextToo);
        ed.e.SelectOffsets(c.start, c.length);
        ed.Type("\x7f");
        EXPECT_EQ(ed.e.ParagraphText(0), c.text);
        EXPECT_EQ(ed.Offset(), c.cursor);
    }
}
}  // namespace input_typing_test
