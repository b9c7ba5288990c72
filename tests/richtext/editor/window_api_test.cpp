// The editor window's programming interface as the program's windows and the spell checker use
// it: a real control on a form, offscreen, changed only through its operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "richtext/document/rt_framework.h"
#include "window_api_fixture.h"

namespace window_api_test {

using namespace richtext;
using rtapitest::EditorForm;

namespace {

// 300 characters, each position distinguishable from its neighbours.
std::string Long300() {
    std::string s;
    for (int i = 0; i < 300; ++i) s.push_back(static_cast<char>('a' + (i * 7) % 26));
    return s;
}

bool IsBoldAt(EditorForm& f, int offset) {
    f.edit->SetCursorOffset(offset);
    return f.edit->CursorAttrPtr()->Style.Contains(afsBold);
}

}  // namespace

// ---------------------------------------------------------------- SetSelText

TEST(RtEditApi, SetSelTextInsertsAtMost255CharactersAndSelectsThem) {
    EditorForm f;
    f.Load("{\\rtf1 Hello {\\b world} end}");
    f.edit->SelectRange(6, 5);  // "world", bold
    const std::string text = Long300();
    f.edit->SetSelText(text);
    EXPECT_EQ(f.Text(), "Hello " + text.substr(0, 255) + " end");
    EXPECT_EQ(f.edit->GetSelStart(), 6);
    EXPECT_EQ(f.edit->GetSelLength(), 255);
    // typed with the attribute of the replaced text's first character
    EXPECT_TRUE(IsBoldAt(f, 6));
    EXPECT_TRUE(IsBoldAt(f, 6 + 254));
    EXPECT_FALSE(IsBoldAt(f, 0));
}

TEST(RtEditApi, SetSelTextWithoutSelectionInsertsNothing) {
    EditorForm f;
    f.Load("{\\rtf1 Hello world}");
    f.edit->SetCursorOffset(3);
    f.edit->SetSelText(std::string("XYZ"));
    EXPECT_EQ(f.Text(), "Hello world");
    EXPECT_EQ(f.edit->GetSelLength(), 0);
    EXPECT_EQ(f.edit->Changes, 0);
}

TEST(RtEditApi, SetSelTextWithNilDeletesTheSelection) {
    EditorForm f;
    f.Load("{\\rtf1 Hello world}");
    f.edit->SelectRange(5, 6);
    f.edit->SetSelText(static_cast<const char*>(nullptr));
    EXPECT_EQ(f.Text(), "Hello");
}

TEST(RtEditApi, SetSelTextOnAReadOnlyEditorChangesNothing) {
    EditorForm f;
    f.Load("{\\rtf1 Hello world}");
    f.edit->SetReadOnly(true);
    f.edit->SelectRange(0, 5);
    f.edit->SetSelText(std::string("Howdy"));
    EXPECT_EQ(f.Text(), "Hello world");
}

// ---------------------------------------------------------------- cursor and selection offsets

TEST(RtEditApi, SetCursorOffsetClampsToTheText) {
    struct Case {
        int32_t offset, expected;
    };
    // "abc" CR "defg": 8 positions, a paragraph end counting one
    const std::vector<Case> cases = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 4}, {6, 6}, {8, 8}, {9, 8}, {16777215, 8}};
    EditorForm f;
    f.Load("{\\rtf1 abc\\par defg}");
    for (const Case& c : cases) {
        f.edit->SetCursorOffset(c.offset);
        EXPECT_EQ(f.edit->GetCursorOffset(), c.expected) << "offset " << c.offset;
    }
}

TEST(RtEditApi, SetSelLengthZeroDropsTheSelection) {
    EditorForm f;
    f.Load("{\\rtf1 Hello world}");
    f.edit->SetSelStart(2);
    f.edit->SetSelLength(3);
    EXPECT_EQ(f.edit->GetSelStart(), 2);
    EXPECT_EQ(f.edit->GetSelLength(), 3);
    f.edit->SetSelLength(0);
    EXPECT_EQ(f.edit->GetSelLength(), 0);
    EXPECT_FALSE(f.E().HasSelection());
    // the text stays
    EXPECT_EQ(f.Text(), "Hello world");
}

// ---------------------------------------------------------------- loading

TEST(RtEditApi, LoadFromBufferWithAnEmptyBufferOnlyClears) {
    EditorForm f;
    f.Load("{\\rtf1 Hello world}");
    const char empty[] = "";
    f.edit->LoadFromBuffer(empty, 10);
    EXPECT_EQ(f.Text(), "");
    EXPECT_TRUE(f.E().IsEmpty());

    // with insert-on-load nothing is cleared and nothing read
    f.Load("{\\rtf1 Hello world}");
    f.E().InsertOnLoad = true;
    f.edit->LoadFromBuffer(empty, 10);
    f.edit->LoadFromBuffer(nullptr, 0);
    EXPECT_EQ(f.Text(), "Hello world");
}

TEST(RtEditApi, LoadFromBufferReadsLengthBytesInTheLoadFormat) {
    struct Case {
        std::string format, buffer;
        int32_t length;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"AUTO", "{\\rtf1 Bold {\\b text}}", 22, "Bold text"},
        {"AUTO", "<html><body><p>One</p><p>Two</p></body></html>", 47, "One\r\nTwo"},
        {"AUTO", "plain words and more", 11, "plain words"},
        {"ANSI", "{\\rtf1 raw}", 11, "{\\rtf1 raw}"},
        {"RTF", "{\\rtf1 a}", 9, "a"},
    };
    for (const Case& c : cases) {
        EditorForm f;
        f.Load("{\\rtf1 old}");
        f.edit->SetTextLoadFormat(c.format);
        f.edit->LoadFromBuffer(c.buffer.c_str(), c.length);
        EXPECT_EQ(f.Text(), c.text) << c.format << " " << c.buffer;
        EXPECT_GT(f.edit->Invalidations, 0);
    }
}

// A text given whole is read as what it is, whatever the load format, which stays as it was.
TEST(RtEditApi, LoadTextDetectingFormatReadsWhatTheTextIs) {
    struct Case {
        std::string format, text, shown;
    };
    const std::vector<Case> cases = {
        {"RTF", "plain words", "plain words"},
        {"RTF", "<html><body><p>One</p><p>Two</p></body></html>", "One\r\nTwo"},
        {"ANSI", "{\\rtf1 Bold {\\b text}}", "Bold text"},
        {"HTML", "a < b", "a < b"},
    };
    for (const Case& c : cases) {
        EditorForm f;
        f.Load("{\\rtf1 old}");
        f.edit->SetTextLoadFormat(c.format);
        f.edit->LoadTextDetectingFormat(c.text);
        EXPECT_EQ(f.Text(), c.shown) << c.format << " " << c.text;
        EXPECT_EQ(f.edit->TextLoadFormat(), c.format);
    }
}

TEST(RtEditApi, SetTextStringEmptyClearsAndKeepsTheLoadFormat) {
    EditorForm f;
    f.edit->SetTextLoadFormat("ANSI");
    f.edit->SetTextString("{\\rtf1 Hi {\\i there}}");
    // read with format detection, not as plain text
    EXPECT_EQ(f.Text(), "Hi there");
    EXPECT_EQ(f.edit->TextLoadFormat(), "ANSI");
    EXPECT_EQ(f.edit->Changes, 1);
    f.ResetCounts();
    f.edit->SetTextString("");
    EXPECT_TRUE(f.E().IsEmpty());
    EXPECT_EQ(f.edit->TextLoadFormat(), "ANSI");
    EXPECT_EQ(f.edit->Changes, 0);
}

TEST(RtEditApi, SetTextStringRestoresTheLoadFormatWhenReadingFails) {
    EditorForm f;
    f.edit->SetTextLoadFormat("HTML");
    TDefaultReaderWriter& rw = DefaultReaderWriter();
    const std::string saved = rw.RTFReader;
    rw.RTFReader = "TNoSuchRtfReader";
    struct Restore {
        TDefaultReaderWriter& rw;
        std::string saved;
        ~Restore() { rw.RTFReader = saved; }
    } restore{rw, saved};
    EXPECT_THROW(f.edit->SetTextString("{\\rtf1 x}"), fw::Exception);
    EXPECT_EQ(f.edit->TextLoadFormat(), "HTML");
    // the clean-up ran: change event and repaint request
    EXPECT_EQ(f.edit->Changes, 1);
    EXPECT_GT(f.edit->Invalidations, 0);
}

// ---------------------------------------------------------------- the update lock

TEST(RtEditApi, TypeStringUnderTheUpdateLockMakesAParagraphQuietlyAndEndUpdateReformats) {
    EditorForm f;
    f.Load("{\\rtf1 first}");
    f.edit->SetCursorOffset(5);
    EXPECT_EQ(f.edit->BeginUpdate(), 1);
    EXPECT_EQ(f.edit->BeginUpdate(), 2);
    f.edit->TypeString("\rsecond");
    EXPECT_EQ(f.E().ParagraphCount(), 2);
    EXPECT_EQ(f.Text(), "first\r\nsecond");
    EXPECT_EQ(f.edit->Changes, 0);
    EXPECT_EQ(f.edit->Invalidations, 0);
    TParagraph* second = f.E().Paragraphs->Next;
    ASSERT_NE(second, nullptr);
    // not laid out while locked
    EXPECT_EQ(second->FirstLine->Top, 0);
    EXPECT_EQ(f.edit->EndUpdate(), 1);
    EXPECT_EQ(second->FirstLine->Top, 0);
    EXPECT_EQ(f.edit->EndUpdate(), 0);
    EXPECT_GT(second->FirstLine->Top, 0);
    EXPECT_EQ(f.E().PaintMode & rtpmSuspended, 0u);
    EXPECT_EQ(f.edit->Changes, 0);
}

TEST(RtEditApi, TypeStringOutsideTheLockReportsTheChange) {
    EditorForm f;
    f.Load("{\\rtf1 ab}");
    f.edit->SetCursorOffset(1);
    f.edit->TypeString("XY");
    EXPECT_EQ(f.Text(), "aXYb");
    EXPECT_EQ(f.edit->Changes, 1);
    EXPECT_EQ(f.edit->GetCursorOffset(), 3);
    EXPECT_FALSE(f.E().ProgrammaticInput);
}

TEST(RtEditApi, TypeTextUnderTheLockInsertsARunWithTheWritingAttribute) {
    EditorForm f;
    f.Load("{\\rtf1 ab}");
    f.edit->SetCursorOffset(2);
    TAttr bold;
    f.edit->GetWritingAttr(bold);
    bold.Style.Include(afsBold);
    f.edit->BeginUpdate();
    f.edit->SetWritingAttr(bold);
    f.edit->TypeText("cd");
    f.edit->EndUpdate();
    EXPECT_EQ(f.Text(), "abcd");
    EXPECT_TRUE(IsBoldAt(f, 2));
    EXPECT_FALSE(IsBoldAt(f, 0));
    EXPECT_EQ(f.edit->Changes, 0);
}

TEST(RtEditApi, AnUnpairedEndUpdateDoesNotDisableTheNextLock) {
    EditorForm f;
    f.Load("{\\rtf1 text}");
    EXPECT_EQ(f.edit->EndUpdate(), 0);
    EXPECT_EQ(f.edit->BeginUpdate(), 1);
    EXPECT_NE(f.E().PaintMode & rtpmSuspended, 0u);
    f.edit->SetCursorOffset(4);
    f.edit->TypeString("!");
    EXPECT_EQ(f.edit->Changes, 0);
    EXPECT_EQ(f.edit->EndUpdate(), 0);
    EXPECT_EQ(f.E().PaintMode & rtpmSuspended, 0u);
}

// ---------------------------------------------------------------- the word iterator

TEST(RtEditApi, WordIteratorContinuesAfterTheSelectedWordAndRestarts) {
    EditorForm f;
    f.Load("{\\rtf1 one two, three\\par four}");
    std::string w;
    f.edit->NextWord(w);
    EXPECT_EQ(w, "one");
    f.edit->SelectFoundWord();
    EXPECT_EQ(f.edit->GetSelStart(), 0);
    EXPECT_EQ(f.edit->GetSelLength(), 3);
    f.edit->NextWord(w);
    EXPECT_EQ(w, "two");
    f.edit->SelectFoundWord();
    // the word is replaced by a longer one: the walk goes on after the replacement
    f.edit->SetSelText(std::string("twenty"));
    EXPECT_EQ(f.Text(), "one twenty, three\r\nfour");
    f.edit->NextWord(w);
    EXPECT_EQ(w, "three");
    f.edit->NextWord(w);
    EXPECT_EQ(w, "four");
    f.edit->NextWord(w);
    EXPECT_EQ(w, "");
    f.edit->ResetWordIterator();
    f.edit->NextWord(w);
    EXPECT_EQ(w, "one");
}

TEST(RtEditApi, WordIteratorStartsAgainAfterTheTextWasReloaded) {
    EditorForm f;
    f.Load("{\\rtf1 alpha beta}");
    std::string w;
    f.edit->NextWord(w);
    EXPECT_EQ(w, "alpha");
    f.edit->SetTextString("{\\rtf1 gamma delta}");
    f.edit->NextWord(w);
    EXPECT_EQ(w, "gamma");
}

// ---------------------------------------------------------------- text at the cursor

TEST(RtEditApi, CursorCharPtrGivesACarriageReturnOnlyAtAParagraphEnd) {
    EditorForm f;
    f.Load("{\\rtf1 ab\\par cd}");
    struct Case {
        int32_t offset;
        char ch;
    };
    for (const Case& c : std::vector<Case>{{0, 'a'}, {1, 'b'}, {2, 13}, {3, 'c'}, {4, 'd'}, {5, 13}}) {
        f.edit->SetCursorOffset(c.offset);
        EXPECT_EQ(*f.edit->CursorCharPtr(), c.ch) << "offset " << c.offset;
    }
    // a run inserted inside a paragraph ends its own chunk: the character after it is the next
    // one of the paragraph, not a paragraph end
    f.edit->SetCursorOffset(1);
    f.edit->InsertTextRun("XY", nullptr);
    EXPECT_EQ(f.Text(), "aXYb\r\ncd");
    EXPECT_EQ(*f.edit->CursorCharPtr(), 'b');
    f.edit->SetCursorOffset(3);
    EXPECT_EQ(*f.edit->CursorCharPtr(), 'b');
}

TEST(RtEditApi, CursorNextAndPrevCharWalkTheTextWithParagraphEnds) {
    EditorForm f;
    f.Load("{\\rtf1 ab\\par c}");
    f.edit->SetCursorOffset(0);
    std::string seen;
    do seen.push_back(*f.edit->CursorCharPtr());
    while (f.edit->CursorNextChar());
    EXPECT_EQ(seen, std::string("ab\rc\r"));
    EXPECT_EQ(f.edit->GetCursorOffset(), 4);
    EXPECT_FALSE(f.edit->CursorNextChar());
    int back = 0;
    while (f.edit->CursorPrevChar()) ++back;
    EXPECT_EQ(back, 4);
    EXPECT_EQ(f.edit->GetCursorOffset(), 0);
}

// ---------------------------------------------------------------- layers, pages, commands

TEST(RtEditApi, SelectTextLayerSwitchesToTheHeaderAndBack) {
    EditorForm f;
    f.Load("{\\rtf1 body text}");
    int fired = 0;
    f.edit->OnWorkOnTextChanged = [&](fw::TObject*) { ++fired; };
    f.edit->SetCursorOffset(4);
    f.edit->SelectTextLayer(1);
    EXPECT_EQ(f.edit->CurrentTextLayer(), 1);
    EXPECT_EQ(fired, 1);
    f.edit->TypeString("Head");
    EXPECT_EQ(f.Text(), "Head");
    f.edit->SelectTextLayer(1);  // already there: nothing
    EXPECT_EQ(fired, 1);
    f.edit->SelectTextLayer(7);  // no such text: nothing
    EXPECT_EQ(f.edit->CurrentTextLayer(), 1);
    EXPECT_EQ(fired, 1);
    f.edit->SelectTextLayer(0);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(f.Text(), "body text");
    EXPECT_EQ(f.edit->GetCursorOffset(), 0);
}

TEST(RtEditApi, CursorCommandsMoveAndSelect) {
    struct Case {
        int32_t start, command, selecting, offset, selLength;
    };
    // "one two" CR "three"
    const std::vector<Case> cases = {
        {2, 0, 0, 0, 0},  {2, 1, 0, 7, 0},  {2, 4, 0, 0, 0}, {2, 5, 0, 13, 0}, {2, 6, 0, 1, 0},
        {2, 7, 0, 3, 0},  {2, 7, 1, 3, 1},  {2, 1, 1, 7, 5}, {2, 11, 0, 4, 0}, {8, 8, 0, 0, 0},
        {0, 9, 0, 8, 0},  {0, 9, 1, 8, 8},  {99, 42, 0, 13, 0},
    };
    for (const Case& c : cases) {
        EditorForm f;
        f.Load("{\\rtf1 one two\\par three}");
        f.edit->SetCursorOffset(c.start);
        f.edit->CursorCommand(c.command, c.selecting);
        EXPECT_EQ(f.edit->GetCursorOffset(), c.offset) << "command " << c.command << " from " << c.start;
        EXPECT_EQ(f.edit->GetSelLength(), c.selLength) << "command " << c.command << " from " << c.start;
    }
}

TEST(RtEditApi, PagesAreFoundAndTheCursorGoesToThem) {
    EditorForm f;
    f.Load("{\\rtf1 one\\par\\page two\\par\\page three}");
    f.edit->SetCursorOffset(0);
    EXPECT_EQ(f.edit->CursorPage(), 0);
    f.edit->GoToPage(2);
    EXPECT_EQ(f.edit->CursorPage(), 2);
    EXPECT_EQ(*f.edit->CursorCharPtr(), 't');
    EXPECT_EQ(f.edit->GetCursorOffset(), 8);
    f.edit->GoToPage(9);  // no such page: the cursor stays
    EXPECT_EQ(f.edit->GetCursorOffset(), 8);

    int32_t top = -1, height = -1;
    f.edit->GetPageStartInView(true, top, height);
    TLine* third = f.E().ParagraphAt(2)->FirstLine;
    EXPECT_EQ(top, third->Top - third->GapAbove - f.E().ScrollY + f.E().PageOffset);
    EXPECT_EQ(height, MulDiv(f.E().Header->PageHeight(), f.E().Header->VertRes, 1440));
    f.edit->SetCursorOffset(1);
    f.edit->GetPageStartInView(false, top, height);
    TLine* first = f.E().Paragraphs->FirstLine;
    EXPECT_EQ(top, first->Top - first->GapAbove - f.E().ScrollY + f.E().PageOffset);
}

TEST(RtEditApi, UndoTakesBackTypedText) {
    EditorForm f;
    f.Load("{\\rtf1 ab}");
    f.E().ClearUndo();
    f.edit->SetCursorOffset(2);
    f.edit->TypeString("cd");
    EXPECT_EQ(f.Text(), "abcd");
    f.edit->Undo();
    EXPECT_EQ(f.Text(), "ab");
}

TEST(RtEditApi, AppendParagraphsAddsAParagraphOrATableRow) {
    EditorForm f;
    f.Load("{\\rtf1 first}");
    f.edit->AppendParagraphs(1, nullptr);
    EXPECT_EQ(f.E().ParagraphCount(), 1);
    TParProps props;
    props.Text = "next";
    f.edit->AppendParagraphs(1, &props);
    EXPECT_EQ(f.Text(), "first\r\nnext");
    TParProps cell;
    cell.Text = "c";
    f.edit->SetCursorOffset(0);
    f.edit->AppendParagraphs(3, &cell);
    ASSERT_EQ(f.E().ParagraphCount(), 5);
    int cells = 0;
    for (TParagraph* p = f.E().Paragraphs; p; p = p->Next)
        if (p->Flags & parIsCell) {
            ++cells;
            EXPECT_EQ(TRtRTFText::ParText(p), "c");
        }
    EXPECT_EQ(cells, 3);
    EXPECT_EQ(TRtRTFText::ParText(f.E().Paragraphs), "first");
}

TEST(RtEditApi, AddTableDefinitionStoresTheIntegersInItsOrder) {
    EditorForm f;
    f.edit->AddTableDefinition(7, 1, 2, 3);
    std::string name;
    int32_t data[3] = {};
    ASSERT_TRUE(f.E().TableDefs.GetItem(name, data, 7));
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(data[1], 3);
    EXPECT_EQ(data[2], 1);
}

TEST(RtEditApi, ClearEmptiesTheTextAndScrollsHome) {
    EditorForm f;
    f.Load("{\\rtf1 a\\par b\\par c}");
    f.E().ScrollY = 40;
    f.edit->SelectRange(0, 3);
    f.edit->Clear();
    EXPECT_TRUE(f.E().IsEmpty());
    EXPECT_FALSE(f.E().HasSelection());
    EXPECT_EQ(f.E().ScrollY, 0);
    EXPECT_EQ(f.edit->GetCursorOffset(), 0);
}

TEST(RtEditApi, SaveToStreamThenClearSavesTheTextFirst) {
    EditorForm f;
    f.Load("{\\rtf1 keep {\\b this}}");
    f.edit->SetTextSaveFormat("RTF");
    fw::TMemoryStream out;
    f.edit->SaveToStreamThenClear(true, out);
    EXPECT_TRUE(f.E().IsEmpty());
    EXPECT_FALSE(f.E().RepaintLock);
    EditorForm g;
    out.SetPosition(0);
    g.edit->LoadFromStream(out);
    EXPECT_EQ(g.Text(), "keep this");
    EXPECT_TRUE(IsBoldAt(g, 5));
}

TEST(RtEditApi, InputCharAtTypesTheKeyAtTheEndOrAtTheOffset) {
    EditorForm f;
    f.Load("{\\rtf1 abc}");
    f.edit->InputCharAt(true, 0, nullptr, 'Z');
    EXPECT_EQ(f.Text(), "abcZ");
    f.edit->InputCharAt(false, 1, nullptr, 'Y');
    EXPECT_EQ(f.Text(), "aYbcZ");
    f.edit->InputCharAt(false, 2, nullptr, 0);
    EXPECT_EQ(f.Text(), "aYbcZ");
    EXPECT_EQ(f.edit->GetCursorOffset(), 2);
    f.edit->Clear();
    f.edit->InputCharAt(true, 0, nullptr, 8);  // Backspace into an empty text: dropped
    EXPECT_TRUE(f.E().IsEmpty());
}

TEST(RtEditApi, DeleteSelectionLeavesAReadOnlyTextAlone) {
    EditorForm f;
    f.Load("{\\rtf1 keep all of it}");
    f.edit->SetReadOnly(true);
    f.edit->SelectRange(0, 5);
    f.edit->DeleteSelection();
    EXPECT_EQ(f.Text(), "keep all of it");
    f.edit->SetReadOnly(false);
    f.edit->DeleteSelection();
    EXPECT_EQ(f.Text(), "all of it");
}

TEST(RtEditApi, SetCursorOffsetShowsTheCursor) {
    EditorForm f(300, 120);
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 30; ++i) rtf += "line " + std::to_string(i) + "\\par ";
    f.Load(rtf + "last}");
    // a loaded document opens at its start
    EXPECT_EQ(f.E().ScrollY, 0);
    EXPECT_EQ(f.edit->GetCursorOffset(), 0);
    f.edit->SetCursorOffset(16777215);
    EXPECT_GT(f.E().ScrollY, 0);
    TLine* last = f.E().LastParagraph()->FirstLine;
    EXPECT_LE(last->Top + last->Height, f.E().ScrollY + f.E().ScreenToLayout(f.E().WindowHeight));
    f.edit->SetCursorOffset(0);
    EXPECT_EQ(f.E().ScrollY, 0);
}

TEST(RtEditApi, PageStartInViewSkipsAPageStartBelowTheVisibleArea) {
    EditorForm f(300, 120);
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 30; ++i) rtf += "line " + std::to_string(i) + "\\par ";
    f.Load(rtf + "\\page next page}");
    f.edit->GoToPage(1);
    ASSERT_EQ(f.edit->CursorPage(), 1);
    TLine* pageStart = f.E().CurLine;
    TLine* first = f.E().Paragraphs->FirstLine;
    f.E().ScrollY = 0;  // the view back at the top, the cursor stays on page 2
    int32_t top = 0, height = 0;
    f.edit->GetPageStartInView(true, top, height);
    EXPECT_EQ(top, pageStart->Top - pageStart->GapAbove + f.E().PageOffset);
    f.edit->GetPageStartInView(false, top, height);
    EXPECT_EQ(top, first->Top - first->GapAbove + f.E().PageOffset);
    EXPECT_GT(height, 0);
}

TEST(RtEditApi, LoadResultReportsTheLastLoad) {
    EditorForm f;
    f.edit->SetLoadResult(5);
    EXPECT_EQ(f.edit->LoadResult(), 5);
    const std::string rtf = "{\\rtf1 fine}";
    f.edit->LoadFromBuffer(rtf.c_str(), static_cast<int32_t>(rtf.size()));
    EXPECT_EQ(f.edit->LoadResult(), 0);
}
}  // namespace window_api_test
