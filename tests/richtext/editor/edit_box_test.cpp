// Edit-box modes (automatic size, refusing text that does not fit, passing it on to the next
// box) and the spelling marks set while typing, with a fake word list answering the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/print/edit_print.h"

namespace edit_box_test {

using namespace richtext;

namespace {

// An editor box of the given size with its engine on a bitmap.
class BoxEditor : public TRtCustomRtfEditPrint {
public:
    BoxEditor(int width, int height) : bitmap(600, 600) {
        InitializeRichTextDocument();
        SetBounds(0, 0, width, height);
        TRtEditorEngine& e = Engine();
        e.WordWrap = true;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
        e.SetWindowWidth(width);
        e.SetWindowHeight(height);
    }
    void SetWordWrap(bool value) override { Engine().WordWrap = value; }
    void UpdateBackground() override {}
    void InputCharAt(bool atEnd, int32_t offset, TRtCustomRtfEditClass*, char) override {
        arrivals.push_back(atEnd ? -1 : offset);
    }
    void SaveToStreamThenClear(bool clearAfter, fw::TStream& stream) override {
        if (Engine().IsEmpty()) return;
        Engine().SaveToStream(stream);
        if (clearAfter) {
            Engine().Clear();
            Engine().ReformatAll();
        }
    }
    void IconSelection(fw::TComponent*, int&, const std::string&, int, int, int) override {}
    void ListSelection(fw::TComponent*, int&, const std::string&, int) override {}
    void SaveToStream(fw::TStream& stream) override { Engine().SaveToStream(stream); }
    void UpdateClientSize() override {
        Engine().SetWindowWidth(Width());
        Engine().SetWindowHeight(Height());
    }
    void Load(const std::string& text) {
        Engine().KeepCursorAfterLoad = true;  // the layout after the load shows the caret at the start
        Engine().LoadFromString("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + "}", "RTF");
        Engine().ReformatAll();
    }
    void Modes(TRtEditBoxModes m) {
        EditBoxModes = m;
        Engine().UpdateEditBoxMode();
    }
    void TypeAtEnd(const std::string& s) {
        TRtEditorEngine& e = Engine();
        TParagraph* last = e.LastParagraph();
        e.CurPar = last;
        e.CurLine = TRtRTFText::LastChunk(last);
        e.CurPos = e.CurLine->Len;
        e.TypeText(s);
    }
    std::string Text() const { return Engine().PlainText(); }
    int32_t LineHeight() { return Engine().Paragraphs->FirstLine->Height; }
    fw::TBitmap bitmap;
    std::vector<int32_t> arrivals;
};

}  // namespace

TEST(EditBox, AutoSizeWidthOfAnEmptyBoxIsSixteenAndHeightFollowsTheText) {
    BoxEditor ed(200, 100);
    ed.Load("");
    ed.Modes({rtemAutoSizeWidth});
    EXPECT_EQ(ed.Width(), 16);
    BoxEditor tall(200, 300);
    tall.Load("one\\par two\\par three");
    tall.Modes({rtemAutoSizeHeight});
    EXPECT_EQ(tall.Height(), tall.Engine().LayoutToScreen(tall.Engine().FormattedTextHeight) + 4);
    EXPECT_LT(tall.Height(), 300);
}

TEST(EditBox, FormattingThatMakesMarkedCellsTallerGrowsTheBox) {
    BoxEditor ed(300, 300);
    ed.Load("\\trowd\\cellx2000\\cellx4000\\intbl a\\cell\\intbl b\\cell\\row\\pard after\\par");
    ed.Modes({rtemAutoSizeHeight});
    TRtEditorEngine& e = ed.Engine();
    const int before = ed.Height();
    e.MarkTableRows(e.Paragraphs, 1);
    ASSERT_GT(e.MarkedCount, 0);
    TAttr big;
    big.Size = 40;
    e.SetAttr(big, 0x2);
    EXPECT_GT(ed.Height(), before);
    EXPECT_EQ(ed.Height(), e.LayoutToScreen(e.FormattedTextHeight) + 4);
}

TEST(EditBox, AVetoedSizeChangeLeavesTheSize) {
    BoxEditor ed(200, 100);
    ed.Load("a few words");
    int asked = 0;
    ed.OnEditBoxChangeWidth = [&](TRtCustomRtfEditClass*, int32_t& w, int32_t&, bool& change) {
        ++asked;
        EXPECT_GT(w, 16);
        change = false;
    };
    ed.Modes({rtemAutoSizeWidth});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ed.Width(), 200);
}

TEST(EditBox, ALimitedBoxRefusesAKeystrokeThatWouldOverflow) {
    BoxEditor ed(300, 10);
    ed.Load("first");
    // room for one line of the typed text's font, not for two
    ed.SetBounds(0, 0, 300, 2 * ed.LineHeight() - 4);
    ed.UpdateClientSize();
    ed.Modes({rtemLimitTextHeight});
    ed.TypeAtEnd("X");
    EXPECT_EQ(ed.Text(), "firstX");
    ed.TypeAtEnd("\r");
    EXPECT_EQ(ed.Text(), "firstX");  // a second line does not fit: refused whole
    EXPECT_FALSE(ed.Engine().EditBoxOverflow);
}

TEST(EditBox, OverflowingTextMovesIntoTheNextBoxAndTheCursorFollows) {
    BoxEditor ed(300, 10), next(300, 200);
    ed.Load("line one\\par line two\\par line three");
    ed.SetBounds(0, 0, 300, 2 * ed.LineHeight() + 2);
    ed.UpdateClientSize();
    std::string moved;
    ed.OnEditBoxTextFlowsOut = [&](TRtCustomRtfEditClass*, fw::TStream& s) {
        next.Engine().LoadFromStream(s);
        next.Engine().ReformatAll();
        moved = next.Text();
    };
    ed.OnEditBoxCursorLeaves = [&](TRtCustomRtfEditClass*, bool up, fw::TComponent*& box, char) {
        EXPECT_FALSE(up);
        box = &next;
    };
    // the cursor stands after "line th"
    ed.Engine().MoveCursorToOffset(25);
    ed.Modes({rtemCheckTextFlow, rtemCheckCursorMovement});
    EXPECT_EQ(ed.Text(), "line one\r\nline two");
    EXPECT_NE(moved.find("line three"), std::string::npos) << moved;
    ASSERT_EQ(next.arrivals.size(), 1u);
    EXPECT_EQ(next.arrivals[0], 7);
}

TEST(EditBox, ABoxWithRoomPullsTextBackFromTheNextBox) {
    BoxEditor ed(300, 10), next(300, 200);
    ed.Load("alpha");
    next.Load("gamma");
    ed.SetBounds(0, 0, 300, 3 * ed.LineHeight() + 2);
    ed.UpdateClientSize();
    ed.OnEditBoxTextFlowsIn = [&](TRtCustomRtfEditClass*, fw::TComponent*& source) { source = &next; };
    ed.OnEditBoxTextFlowsOut = [&](TRtCustomRtfEditClass*, fw::TStream& s) {
        next.Engine().LoadFromStream(s);
        next.Engine().ReformatAll();
    };
    ed.Modes({rtemCheckTextFlow});
    EXPECT_NE(ed.Text().find("alpha"), std::string::npos) << ed.Text();
    EXPECT_NE(ed.Text().find("gamma"), std::string::npos) << ed.Text();
    EXPECT_TRUE(next.Engine().IsEmpty());
}

TEST(EditBox, OverflowWithNoOneToTakeItIsRefusedNotDeleted) {
    BoxEditor ed(300, 10);
    ed.Load("kept one\\par kept two");
    ed.SetBounds(0, 0, 300, 2 * ed.LineHeight() + 2);
    ed.UpdateClientSize();
    ed.Modes({rtemCheckTextFlow});  // no handler for the text flowing out
    ed.TypeAtEnd("\rtyped three");
    EXPECT_EQ(ed.Text(), "kept one\r\nkept two");
}

// ---------------- spelling marks ----------------

namespace {

// A word list: words it does not know are misspelled; hyphen positions per word.
struct FakeWordList {
    std::set<std::string> known{"the", "cat", "sat", "e", "mail", "R2D2"};
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> hyphens;
    void Attach(TRtEditorEngine& e) {
        e.OnSpellCheckWord = [this](TRtCustomRtfEditClass*, const std::string& w, int& res, uint8_t* hy) {
            asked.push_back(w);
            EXPECT_EQ(res, 1);
            res = known.count(w) ? 0 : 2;
            for (auto& [word, pos] : hyphens)
                if (word == w) {
                    res |= 4;
                    for (size_t i = 0; i < pos.size() && i < 8; ++i) hy[i] = pos[i];
                }
        };
    }
};

std::string Marks(TRtEditorEngine& e, uint32_t bit) {
    std::string m;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next)
            for (int i = 0; i < l->Len; ++i) m += (l->Attrs && (l->Attrs[i].Style.Bits() & (1u << bit))) ? '^' : '.';
    return m;
}

constexpr uint32_t kMisspelled = static_cast<uint32_t>(afsMisSpelled), kHyphen = static_cast<uint32_t>(afsHyphen);

}  // namespace

TEST(SpellMarks, WordsAreSplitAtDelimitersAndMarked) {
    struct Case {
        const char* text;
        std::vector<std::string> asked;
        const char* marks;
    } cases[] = {
        {"the cta sat", {"the", "cta", "sat"}, "....^^^...."},
        {"e-mail", {"e", "mail"}, "......"},
        {"R2D2 x9", {"R2D2", "x9"}, ".....^^"},
        {"cat,dgo.", {"cat", "dgo"}, "....^^^."},
        // codes above 64 belong to words, 58 to 64 and the apostrophe part them
        {"a_b x:y don't", {"a_b", "x", "y", "don", "t"}, "^^^.^.^.^^^.^"},
    };
    for (const Case& c : cases) {
        BoxEditor ed(400, 100);
        FakeWordList list;
        list.Attach(ed.Engine());
        ed.Load(c.text);
        EXPECT_EQ(list.asked, c.asked) << c.text;
        EXPECT_EQ(Marks(ed.Engine(), kMisspelled), c.marks) << c.text;
    }
}

TEST(SpellMarks, ACheckedWordIsNotSentAgain) {
    BoxEditor ed(400, 100);
    FakeWordList list;
    list.Attach(ed.Engine());
    ed.Load("the cat sat");
    ASSERT_EQ(list.asked.size(), 3u);
    list.asked.clear();
    ed.Engine().ReformatAll();
    EXPECT_TRUE(list.asked.empty());
}

TEST(SpellMarks, HyphenPositionThreeMarksTheThirdCharacter) {
    BoxEditor ed(400, 100);
    FakeWordList list;
    list.known.insert("teacher");
    list.hyphens.push_back({"teacher", {3, 5}});
    list.Attach(ed.Engine());
    ed.Load("teacher");
    EXPECT_EQ(Marks(ed.Engine(), kHyphen), "..^.^..");
}

TEST(SpellMarks, TheWordAtTheCursorWaitsUntilTheCursorLeaves) {
    BoxEditor ed(400, 100);
    FakeWordList list;
    list.Attach(ed.Engine());
    ed.Load("the ");
    TRtEditorEngine& e = ed.Engine();
    list.asked.clear();
    e.CurPar = e.Paragraphs;
    e.CurLine = e.CurPar->FirstLine;
    e.CurPos = 4;
    for (char c : std::string("dgo")) e.TypeText(std::string(1, c));
    EXPECT_TRUE(std::find(list.asked.begin(), list.asked.end(), "dgo") == list.asked.end());
    EXPECT_TRUE(std::find(list.asked.begin(), list.asked.end(), "dg") == list.asked.end());
    EXPECT_EQ(Marks(e, kMisspelled), ".......");
    EXPECT_TRUE(e.CheckLater);
    // the cursor leaves the word: the editing layer checks it now
    e.MoveCursor(mcLineStart, false);
    EXPECT_TRUE(std::find(list.asked.begin(), list.asked.end(), "dgo") != list.asked.end());
    EXPECT_EQ(Marks(e, kMisspelled), "....^^^");
    EXPECT_FALSE(e.CheckLater);
}

TEST(SpellMarks, TheEditingLayerMayHoldTheCursorWordBack) {
    BoxEditor ed(400, 100);
    FakeWordList list;
    list.Attach(ed.Engine());
    ed.Load("the dgo");
    TRtEditorEngine& e = ed.Engine();
    for (TLine* l = e.Paragraphs->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) l->Attrs[i].Style.Exclude(afsWasChecked);
    list.asked.clear();
    e.CurPar = e.Paragraphs;
    e.CurLine = e.CurPar->FirstLine;
    e.CurPos = 6;
    e.CursorWordPending = true;
    e.CheckParagraphSpelling(e.Paragraphs, false);
    EXPECT_EQ(list.asked, std::vector<std::string>{"the"});
    EXPECT_TRUE(e.CheckLater);
    e.CurPos = 0;
    e.CheckCursorParagraphSpelling();
    EXPECT_FALSE(e.CursorWordPending);
    EXPECT_EQ(Marks(e, kMisspelled), "....^^^");
}
// What the checker is given of a word: at most 250 characters, hidden characters at its end
// left off, hyperlinks only when they are to be checked; an answer that keeps the marks leaves
// the word unchecked, so it is asked again.
TEST(SpellMarks, WhatTheCheckerIsGivenOfAWord) {
    struct Case {
        std::string text;
        std::vector<std::string> asked;
    } cases[] = {
        {std::string(300, 'q'), {std::string(250, 'q')}},
        {"ab{\\v cd} x", {"ab", "x"}},
    };
    for (const Case& c : cases) {
        BoxEditor ed(400, 100);
        FakeWordList list;
        list.Attach(ed.Engine());
        ed.Load(c.text);
        EXPECT_EQ(list.asked, c.asked) << c.text.substr(0, 20);
    }
    for (bool checkLinks : {false, true}) {
        BoxEditor ed(400, 100);
        FakeWordList list;
        list.Attach(ed.Engine());
        ed.Load("link");
        TRtEditorEngine& e = ed.Engine();
        TLine* l = e.Paragraphs->FirstLine;
        for (int i = 0; i < l->Len; ++i) {
            l->Attrs[i].Style.Include(afsHyperLink);
            l->Attrs[i].Style.Exclude(afsWasChecked);
        }
        list.asked.clear();
        e.CheckHyperlinks = checkLinks;
        e.CheckParagraphSpelling(e.Paragraphs, false);
        EXPECT_EQ(list.asked.size(), checkLinks ? 1u : 0u);
    }
    BoxEditor ed(400, 100);
    std::vector<std::string> asked;
    ed.Engine().OnSpellCheckWord = [&](TRtCustomRtfEditClass*, const std::string& w, int&, uint8_t*) {
        asked.push_back(w);  // res stays 1: keep the marks as they are
    };
    ed.Load("cat");
    EXPECT_EQ(Marks(ed.Engine(), static_cast<uint32_t>(afsWasChecked)), "...");
    asked.clear();
    ed.Engine().Paragraphs->Flags |= parChanged;
    ed.Engine().ReformatAll();
    EXPECT_EQ(asked, std::vector<std::string>{"cat"});
}
}  // namespace edit_box_test
