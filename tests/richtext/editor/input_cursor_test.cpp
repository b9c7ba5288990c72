// Cursor movement of the editing layer: by character, word, line, page and to the ends, with
// the desired column, Shift-selection, table cells, the character-position walkers and the view
// settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"

namespace input_cursor_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {
const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }
}  // namespace

TEST(InputCursor, WordMovementTakesCurlyQuotesAndDashesAsWordCharacters) {
    Editor ed;
    // “word” — next   (cp1252 curly quotes 0x93/0x94 and the em dash 0x97)
    ed.Load(Doc("\\'93word\\'94 \\'97 next\\par"));
    ASSERT_EQ(ed.e.ParagraphText(0), "\x93word\x94 \x97 next");
    ed.At(0);
    std::vector<int> right;
    for (int i = 0; i < 3; ++i) {
        ed.e.MoveCursor(mcWordRight, false);
        right.push_back(ed.e.CurPos);
    }
    EXPECT_EQ(right, (std::vector<int>{7, 9, 13}));
    std::vector<int> left;
    ed.At(13);
    for (int i = 0; i < 4; ++i) {
        ed.e.MoveCursor(mcWordLeft, false);
        left.push_back(ed.e.CurPos);
    }
    EXPECT_EQ(left, (std::vector<int>{9, 7, 0, 0}));
}

TEST(InputCursor, WordLeftFromInsideALinesFirstWordGoesToTheLineStart) {
    struct Case {
        const char* body;
        int at;         // the cursor inside the line's first word (text offset)
        int lineStart;  // the text offset of that line's start
    };
    const Case cases[] = {
        {"alpha beta\\par", 3, 0},
        {"alpha beta\\par", 1, 0},
        {"one\\par three four\\par", 6, 4},
        {"x, y\\par", 1, 0},
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(Doc(c.body));
        ed.At(c.at);
        ed.e.MoveCursor(mcWordLeft, false);
        EXPECT_EQ(ed.e.CurPos, 0) << c.body << " at " << c.at;
        EXPECT_EQ(ed.Offset(), c.lineStart) << c.body << " at " << c.at;
    }
}

TEST(InputCursor, WordMovementTakesEveryCodeFromAUpAsPartOfAWord) {
    // Codes 0-47 and 58-64 part words; digits and every code from 65 up (accented letters and
    // the code page's quotes and dashes alike, above) belong to them.
    struct Case {
        const char* text;
        int32_t afterWordRight;
    };
    const Case cases[] = {
        {"alpha beta", 6},                // blank then the next word
        {"caf\\'e9 ok", 5},              // an accented letter is a letter
        {"a@b c", 1},                     // 64 parts words
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(Doc(std::string(c.text) + "\\par"));
        ed.At(0);
        ed.e.MoveCursor(mcWordRight, false);
        EXPECT_EQ(ed.e.CurPos, c.afterWordRight) << c.text;
    }
}

TEST(InputCursor, WordRightStopsAtACommaThenAtTheNextWord) {
    Editor ed;
    ed.Load(Doc("alpha, beta\\par"));
    ed.At(0);
    ed.e.MoveCursor(mcWordRight, false);
    EXPECT_EQ(ed.e.CurPos, 5);
    ed.e.MoveCursor(mcWordRight, false);
    EXPECT_EQ(ed.e.CurPos, 7);
}

TEST(InputCursor, RightAndLeftCrossDisplayLinesAndParagraphs) {
    Editor ed(120, 300);  // narrow: the first paragraph wraps
    ed.Load(Doc("one two three four five six\\par next\\par"));
    TParagraph* first = ed.e.Paragraphs;
    ASSERT_NE(first->FirstLine->Next, nullptr);
    TLine* line0 = first->FirstLine;
    // Right before the last character of a wrapped line goes to offset 0 of the next display line
    ed.e.CurPar = first;
    ed.e.CurLine = line0;
    ed.e.CurPos = line0->Len - 1;
    ed.e.MoveCursor(mcRight, false);
    EXPECT_EQ(ed.e.CurLine, line0->Next);
    EXPECT_EQ(ed.e.CurPos, 0);
    // Left at offset 0 goes back to the end of the previous line
    ed.e.MoveCursor(mcLeft, false);
    EXPECT_EQ(ed.e.CurLine, line0);
    EXPECT_EQ(ed.e.CurPos, line0->Len - 1);
    // Right at the end of a paragraph goes to the start of the next one
    ed.e.MoveCursor(mcTextStart, false);
    ed.e.CurLine = TRtRTFText::LastChunk(first);
    ed.e.CurPos = ed.e.CurLine->Len;
    ed.e.MoveCursor(mcRight, false);
    EXPECT_EQ(ed.e.CurPar, first->Next);
    EXPECT_EQ(ed.e.CurPos, 0);
    // and Left from there back to the paragraph end
    ed.e.MoveCursor(mcLeft, false);
    EXPECT_EQ(ed.e.CurPar, first);
    EXPECT_EQ(ed.e.CurPos, ed.e.CurLine->Len);
}

TEST(InputCursor, MovementsStopQuietlyAtTheEndsOfTheText) {
    Editor ed;
    ed.Load(Doc("ab\\par"));
    ed.At(0);
    for (int kind : {mcLeft, mcUp, mcWordLeft, mcPageUp}) {
        ed.e.MoveCursor(kind, false);
        EXPECT_EQ(ed.Offset(), 0) << kind;
    }
    ed.e.MoveCursor(mcTextEnd, false);
    const int end = ed.Offset();
    for (int kind : {mcRight, mcDown, mcWordRight, mcPageDown}) {
        ed.e.MoveCursor(kind, false);
        EXPECT_EQ(ed.Offset(), end) << kind;
    }
    ed.e.CursorRight(0, false, true);
    ed.e.CursorLeft(-3, false, true);
    EXPECT_EQ(ed.Offset(), end);
}

TEST(InputCursor, LeftAndRightPassOverHiddenCharacters) {
    // Each step lands before a character with a width (or at the line's end), so the cursor
    // rests before the next visible character whichever way it came.
    struct Case {
        const char* what;
        const char* body;
        bool doubleByte;  // characters 1 and 2 form one double-byte character
        int at;
        std::vector<std::pair<int, int>> moves;  // kind, offset afterwards
    } cases[] = {
        {"left before b, right before c, right past c", "ab{\\v HID}cd\\par", false, 5,
         {{mcLeft, 1}, {mcRight, 5}, {mcRight, 6}}},
        {"right from just after a visible character", "a{\\v HH}b\\par", false, 1, {{mcRight, 3}, {mcRight, 4}}},
        {"right from the start", "a{\\v HH}b\\par", false, 0, {{mcRight, 3}, {mcLeft, 0}}},
        {"hidden text ending the line", "ab{\\v HID}\\par x", false, 1, {{mcRight, 5}, {mcRight, 6}}},
        {"a double-byte character is passed whole", "abcd\\par", true, 1, {{mcRight, 3}, {mcLeft, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        ed.Load(Doc(c.body));
        if (c.doubleByte) {
            TLine* l = ed.e.Paragraphs->FirstLine;
            l->Attrs[1].Style.Include(afsDBCSOne);
            l->Attrs[2].Style.Include(afsDBCSTwo);
        }
        ed.At(c.at);
        for (const auto& [kind, offset] : c.moves) {
            ed.e.MoveCursor(kind, false);
            EXPECT_EQ(ed.Offset(), offset) << kind;
        }
    }
}

TEST(InputCursor, ShiftEndThenShiftHomeAndAnUnshiftedMoveDropsTheSelection) {
    Editor ed;
    ed.Load(Doc("Hello world\\par Second\\par"));
    ed.At(6);
    ed.e.MoveCursor(mcLineEnd, true);
    int32_t start = 0, length = 0;
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 6);
    EXPECT_EQ(length, 5);
    ed.e.MoveCursor(mcLineStart, true);  // the anchor stays at 6
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 6);
    ed.e.MoveCursor(mcLineEnd, true);
    ed.e.MoveCursor(mcRight, true);  // over the paragraph end into the next line
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 6);
    EXPECT_EQ(length, 6);
    ed.e.MoveCursor(mcRight, false);
    EXPECT_FALSE(ed.e.GetSelectionRange(start, length));
}

TEST(InputCursor, EndKeepsUpAndDownAtLineEndsOnWidePagesInEveryResolutionMode) {
    // two long lines on a landscape page without wrapping: wider than 9999 layout units in 1/1440
    const std::string line(118, 'a');
    for (TRtScreenResMode mode : {TRtScreenResMode::rmNormal, TRtScreenResMode::rm1440}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Editor ed(600, 300, false);
        ed.e.SetScreenResMode(mode);
        ed.Load("{\\rtf1\\ansi\\paperw15840\\paperh12240\\margl720\\margr720{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + line +
                "\\par " + line + "bb\\par " + line + "\\par}");
        ASSERT_EQ(ed.e.Paragraphs->FirstLine->Next, nullptr);
        if (mode == TRtScreenResMode::rm1440) {
            ASSERT_GT(ed.e.XOfOffset(ed.e.Paragraphs, ed.e.Paragraphs->FirstLine, 118), 9999);
        }
        ed.At(130);  // in the middle paragraph
        ed.e.MoveCursor(mcLineEnd, false);
        EXPECT_EQ(ed.e.CurPos, 120);
        ed.e.MoveCursor(mcUp, false);
        EXPECT_EQ(ed.e.CurPar, ed.e.Paragraphs);
        EXPECT_EQ(ed.e.CurPos, 118);
        ed.e.MoveCursor(mcDown, false);
        EXPECT_EQ(ed.e.CurPos, 120);
        ed.e.MoveCursor(mcDown, false);
        EXPECT_EQ(ed.e.CurPos, 118);
    }
}

TEST(InputCursor, UpAndDownKeepTheColumn) {
    Editor ed;
    ed.Load(Doc("abcdefgh\\par ab\\par abcdefgh\\par"));
    ed.At(4);
    ed.e.MoveCursor(mcRight, false);  // a horizontal move sets the column
    const int32_t x = ed.e.XOfOffset(ed.e.CurPar, ed.e.CurLine, 5);
    ed.e.MoveCursor(mcDown, false);
    EXPECT_EQ(ed.e.CurPos, 2);  // the short line's end
    ed.e.MoveCursor(mcDown, false);
    EXPECT_EQ(ed.e.CurPos, 5);  // back in the column it came from
    EXPECT_EQ(ed.e.XOfOffset(ed.e.CurPar, ed.e.CurLine, ed.e.CurPos), x);
}

TEST(InputCursor, UpAndDownPassOverHiddenParagraphs) {
    Editor ed;
    ed.Load(Doc("abc\\par hidden\\par xyz"));
    ed.e.Paragraphs->Next->Flags |= parHidden;
    ed.e.ReformatAll();
    ed.At(1);
    ed.e.MoveCursor(mcDown, false);
    EXPECT_EQ(ed.e.CurPar, ed.e.LastParagraph());
    ed.e.MoveCursor(mcUp, false);
    EXPECT_EQ(ed.e.CurPar, ed.e.Paragraphs);
}

// Every movement starts a new place for typing; under the no-cursor paint mode nothing moves.
TEST(InputCursor, MovementsLeaveTheTypedPlaceAndNoneRunWithoutACursor) {
    const int kinds[] = {mcLeft, mcRight, mcUp, mcDown, mcWordLeft, mcWordRight, mcLineStart, mcLineEnd, mcTextStart,
                         mcTextEnd, mcPageDown};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        Editor ed;
        ed.Load(Doc("abc def\\par ghi"));
        ed.At(3);
        ed.Type("x");
        ASSERT_TRUE(ed.e.PositionFromTyping);
        ed.e.PaintMode |= rtpmNoCursor;
        ed.e.MoveCursor(kind, false);
        EXPECT_EQ(ed.Offset(), 4);
        ed.e.PaintMode &= ~rtpmNoCursor;
        ed.e.MoveCursor(kind, false);
        EXPECT_FALSE(ed.e.PositionFromTyping);
    }
    Editor ed;
    ed.Load(Doc("abc def"));
    ed.At(0);
    ed.e.PaintMode |= rtpmNoCursor;
    ed.e.MoveCursorToPoint(100, 5, false, true);
    EXPECT_EQ(ed.Offset(), 0) << "pointing at the text does not move it either";
}

TEST(InputCursor, HomeEndAndTheEndsOfTheText) {
    Editor ed;
    ed.Load(Doc("first\\par second\\par third\\par"));
    ed.At(8);
    ed.e.MoveCursor(mcLineStart, false);
    EXPECT_EQ(ed.Offset(), 6);
    ed.e.MoveCursor(mcLineEnd, false);
    EXPECT_EQ(ed.Offset(), 12);
    ed.e.MoveCursor(mcTextEnd, false);
    EXPECT_EQ(ed.e.CurPar, ed.e.LastParagraph());
    ed.e.MoveCursor(mcTextStart, false);
    EXPECT_EQ(ed.Offset(), 0);
    // Ctrl+Shift+End selects everything from the cursor on
    ed.e.MoveCursor(mcTextEnd, true);
    int32_t start = 0, length = 0;
    ASSERT_TRUE(ed.e.GetSelectionRange(start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, ed.Offset());
}

TEST(InputCursor, WindowTopAndBottomGoToTheFirstAndLastLinesInView) {
    Editor ed(300, 100);
    std::string body;
    for (int i = 0; i < 40; ++i) body += "line " + std::to_string(i) + "\\par ";
    ed.Load(Doc(body));
    ed.e.VScroll(4, 150);
    const int32_t top = ed.e.ScrollY;
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    ed.e.FindLineAt(par, line, 10, top + 50);  // a line in the middle of the window
    ed.e.CurPar = par;
    ed.e.CurLine = line;
    ed.e.CurPos = 3;
    ed.e.MoveCursor(mcWindowTop, false);
    EXPECT_EQ(ed.e.ScrollY, top) << "the view stays";
    EXPECT_GE(ed.e.CurLine->Top, top - 1);
    ASSERT_NE(ed.e.CurPar->Prev, nullptr);
    EXPECT_LT(TRtRTFText::LastChunk(ed.e.CurPar->Prev)->Top, top - 1) << "the line above lies above the window";
    EXPECT_EQ(ed.e.CurPos, 3);
    ed.e.MoveCursor(mcWindowBottom, false);
    EXPECT_EQ(ed.e.ScrollY, top);
    EXPECT_LE(ed.e.CurLine->Top + ed.e.CurLine->Height, top + 100);
    ASSERT_NE(ed.e.CurPar->Next, nullptr);
    const TLine* below = ed.e.CurPar->Next->FirstLine;
    EXPECT_GT(below->Top + below->Height, top + 100) << "the line below reaches past the window";
}

TEST(InputCursor, PageKeysScrollOrMoveTheCursorByTheOption) {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "line " + std::to_string(i) + "\\par ";
    {
        Editor ed(300, 100);
        ed.Load(Doc(body));
        ed.e.EditOptions.Exclude(rtMoveCPOnPageUpDown);
        ed.At(0);
        ed.e.MoveCursor(mcPageDown, false);
        EXPECT_GT(ed.e.ScrollY, 0);
        EXPECT_EQ(ed.Offset(), 0);  // the cursor stays
    }
    {
        Editor ed(300, 100);
        ed.Load(Doc(body));
        ed.e.EditOptions.Include(rtMoveCPOnPageUpDown);
        ed.At(0);
        ed.e.MoveCursor(mcPageDown, false);
        const int lines = static_cast<int>(ed.e.CountParagraphsUpTo(ed.e.Paragraphs, ed.e.CurPar));
        EXPECT_GT(lines, 2);
        // every line passed fits into the window
        EXPECT_LT(ed.e.CurLine->Top - ed.e.Paragraphs->FirstLine->Top, ed.e.WindowHeight);
        ed.e.MoveCursor(mcPageUp, false);
        EXPECT_EQ(ed.e.CurPar, ed.e.Paragraphs);
    }
}

TEST(InputCursor, SpreadsheetMovementGoesToTheCellAboveAndBelow) {
    Editor ed;
    ed.Load(Doc("\\trowd\\cellx2000\\cellx4000\\intbl aaaa\\cell\\intbl bbbb\\cell\\row"
                "\\trowd\\cellx2000\\cellx4000\\intbl cccc\\cell\\intbl dddd\\cell\\row"));
    ed.e.EditOptions.Include(rtSpreadsheetCursorMovement);
    TParagraph* b = ed.e.ParagraphAt(1);
    TParagraph* d = ed.e.ParagraphAt(3);
    ASSERT_EQ(ed.e.ParagraphText(3), "dddd");
    ed.e.CurPar = d;
    ed.e.CurLine = d->FirstLine;
    ed.e.CurPos = 2;
    ed.e.DesiredX = ed.e.XOfOffset(d, d->FirstLine, 2);
    ed.e.MoveCursor(mcUp, false);
    EXPECT_EQ(ed.e.CurPar, b);
    EXPECT_EQ(ed.e.CurPos, 2);
    ed.e.MoveCursor(mcDown, false);
    EXPECT_EQ(ed.e.CurPar, d);
}

TEST(InputCursor, CharacterPositionsWalkLinesAndParagraphEnds) {
    Editor ed;
    ed.Load(Doc("ab\\par c\\par"));
    TParagraph* p = ed.e.Paragraphs;
    TLine* l = p->FirstLine;
    int o = 0;
    std::vector<std::pair<int, int>> seen;  // (paragraph, offset)
    do {
        seen.emplace_back(ed.e.CountParagraphsUpTo(ed.e.Paragraphs, p), o);
    } while (TRtRTFTextInput::NextCharPosition(p, l, o));
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(seen, expected);
    std::vector<std::pair<int, int>> back;
    do {
        back.emplace_back(ed.e.CountParagraphsUpTo(ed.e.Paragraphs, p), o);
    } while (TRtRTFTextInput::PriorCharPosition(p, l, o));
    EXPECT_EQ(back, (std::vector<std::pair<int, int>>(expected.rbegin(), expected.rend())));
    EXPECT_EQ(*TRtRTFTextInput::CharAtPosition(ed.e.Paragraphs->FirstLine, 1), 'b');
    EXPECT_EQ(*TRtRTFTextInput::CharAtPosition(ed.e.Paragraphs->FirstLine, 2), 13);
    EXPECT_EQ(*TRtRTFTextInput::CharAtPosition(ed.e.Paragraphs->FirstLine, -1), 13);
    const TAttr* a = TRtRTFTextInput::AttrAtPosition(ed.e.Paragraphs->FirstLine, 0);
    EXPECT_EQ(a, &ed.e.Paragraphs->FirstLine->Attrs[0]);
    // outside the line: the shared record with the last attribute returned
    EXPECT_EQ(TRtRTFTextInput::AttrAtPosition(ed.e.Paragraphs->FirstLine, 9)->Size, a->Size);
}

TEST(InputCursor, ViewSettingsIgnoreValuesThatChangeNothing) {
    Editor ed;
    ed.Load(Doc("text\\par"));
    int repaints = 0;
    ed.e.OnBeforePaint = [&] { ++repaints; };
    for (int zoom : {0, -5, 100}) ed.e.SetZooming(zoom);
    EXPECT_EQ(ed.e.Zooming(), 100);
    EXPECT_EQ(repaints, 0);
    ed.e.SetZooming(200);
    EXPECT_EQ(ed.e.Zooming(), 200);
    EXPECT_GT(repaints, 0);
    ed.e.SetResizing(0);
    EXPECT_EQ(ed.e.Resizing, 100);
    ed.e.SetScreenResMode(TRtScreenResMode::rm1440);
    EXPECT_EQ(ed.e.GetXResolution(), 1440);
    EXPECT_EQ(ed.e.GetYResolution(), 1440);
    ed.e.SetWindowHeight(300);
    EXPECT_EQ(ed.e.LayoutHeight, ed.e.ScreenToLayout(300));
}

TEST(InputCursor, PositioningAtTheEndOfAWrappedLineGoesToTheNextLinesStart) {
    Editor ed(120, 300);
    ed.Load(Doc("one two three four five six\\par"));
    TLine* first = ed.e.Paragraphs->FirstLine;
    ASSERT_NE(first->Next, nullptr);
    int updates = 0;
    ed.e.OnPostUpdate = [&](TRtRTFTextPaint*) {
        ++updates;
        return true;
    };
    ed.e.TakeUpdateBits();
    ed.e.MoveCursorTo(0, 0, 0, first->Len);
    EXPECT_EQ(ed.e.CurLine, first->Next);
    EXPECT_EQ(ed.e.CurPos, 0);
    EXPECT_EQ(updates, 1);
    // the editor's programmatic typing positions quietly
    ed.e.TakeUpdateBits();
    ed.e.ProgrammaticInput = true;
    ed.e.MoveCursorTo(0, 0, 0, 1);
    EXPECT_EQ(ed.e.CurPos, 1);
    EXPECT_EQ(updates, 1);
}
}  // namespace input_cursor_test
