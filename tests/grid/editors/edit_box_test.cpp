// The in-cell text editor on its own: the length limit, keys that stay in the editor or go
// on to the grid, line breaks typed and pasted, undo back to the start of the edit, the
// double-click emulation and horizontal scrolling of a single-line editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/clock.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "grid/editors/grid_control.h"

namespace edit_box_test {

using namespace grid;

namespace {

class Box : public TgdGridEditBox {
public:
    using TgdGridEditBox::TgdGridEditBox;
    using TgdGridEditBox::KeyDown;
    using TgdGridEditBox::KeyPress;
    using TgdGridEditBox::KeyUp;
};

struct BoxOnForm {
    fw::TForm form{nullptr};
    Box* box;
    std::vector<uint16_t> passedKeys;
    int valueEdits = 0;
    explicit BoxOnForm(int width = 120, int height = 16) {
        form.SetBounds(0, 0, 300, 200);
        box = new Box(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, width, height);
        box->OnUnhandledKeyDown = [this](fw::TObject*, uint16_t& k, fw::TShiftState) { passedKeys.push_back(k); };
        box->OnValueEdited = [this](fw::TObject*, bool mark, bool, bool) { valueEdits += mark ? 1 : 0; };
    }
    // A key down; true when the editor consumed it.
    bool Key(uint16_t vk, fw::TShiftState s = {}) {
        size_t before = passedKeys.size();
        box->KeyDown(vk, s);
        return passedKeys.size() == before;
    }
    void Release(uint16_t vk) { box->KeyUp(vk, {}); }
    void Type(const std::string& text) {
        for (char c : text) {
            char ch = c;
            box->KeyPress(ch);
        }
    }
};

const fw::TShiftState kCtrl{fw::ssCtrl};
const fw::TShiftState kShift{fw::ssShift};

}  // namespace

TEST(EditBox, MaxLengthCountsTheLineBreakAsTwoCharacters) {
    struct Case {
        std::string text;
        bool ctrlEnter;  // else a typed character
        std::string expected;
    } cases[] = {
        {"abcd", false, "abcdx"},
        {"abcde", false, "abcde"},
        {"abcd", true, "abcd"},
        {"abc", true, "abc\r\n"},
    };
    for (const Case& c : cases) {
        BoxOnForm f;
        f.box->SetMaxLength(5);
        f.box->SetValue(c.text);
        f.box->SetSelStartChars(static_cast<int32_t>(c.text.size()));
        if (c.ctrlEnter)
            EXPECT_TRUE(f.Key(fw::VK_RETURN, kCtrl));
        else
            f.Type("x");
        EXPECT_EQ(f.box->Text(), c.expected) << c.text << (c.ctrlEnter ? " + Ctrl+Enter" : " + x");
    }
    // A refused key leaves the text unmodified: no undo text is kept.
    BoxOnForm f;
    f.box->SetMaxLength(2);
    f.box->SetValue("ab");
    f.box->SetSelStartChars(2);
    f.Type("c");
    EXPECT_FALSE(f.box->Modified());
    EXPECT_EQ(f.valueEdits, 0);
    // A selection that the typing replaces makes room.
    f.box->SelectAll();
    f.Type("z");
    EXPECT_EQ(f.box->Text(), "z");
    EXPECT_TRUE(f.box->Modified());
}

TEST(EditBox, ArrowsAtTheEdgesGoToTheGridUnlessTheKeyRepeats) {
    BoxOnForm f;
    f.box->SetValue("abc");
    f.box->SetSelStartChars(3);
    EXPECT_FALSE(f.Key(fw::VK_RIGHT));  // first press at the end: the grid moves on
    EXPECT_TRUE(f.Key(fw::VK_RIGHT));   // the same key auto-repeating stays here
    f.Release(fw::VK_RIGHT);
    EXPECT_TRUE(f.Key(fw::VK_LEFT));
    EXPECT_EQ(f.box->CaretPos(), 2);
    f.Release(fw::VK_LEFT);
    // With the whole text selected Left and Right belong to the grid, Shift+Left selects.
    f.box->SelectAll();
    EXPECT_FALSE(f.Key(fw::VK_LEFT));
    f.Release(fw::VK_LEFT);
    EXPECT_FALSE(f.Key(fw::VK_RIGHT));
    f.Release(fw::VK_RIGHT);
    f.box->SelectAll();
    f.box->SetSelStartChars(3);
    EXPECT_TRUE(f.Key(fw::VK_LEFT, kShift));
    EXPECT_EQ(f.box->SelStart(), 2);
    EXPECT_EQ(f.box->SelLength(), 1);
    f.Release(fw::VK_LEFT);
    // A selecting step at the ends of the text stays in the editor, first press or not.
    f.box->SetSelStartChars(0);
    EXPECT_TRUE(f.Key(fw::VK_LEFT, kShift));
    f.Release(fw::VK_LEFT);
    f.box->SetSelStartChars(3);
    EXPECT_TRUE(f.Key(fw::VK_RIGHT, kShift));
    f.Release(fw::VK_RIGHT);
    EXPECT_TRUE(f.Key(fw::VK_UP, kShift));
    f.Release(fw::VK_UP);
    // Enter and Tab always go on.
    EXPECT_FALSE(f.Key(fw::VK_RETURN));
    EXPECT_FALSE(f.Key(fw::VK_TAB));
}

// Home and End always stay in the editor; Ctrl+Home and Ctrl+End only when the caret moves
// and the text is not selected whole; keys a single line has no use for go on to the grid.
TEST(EditBox, LineAndTextJumpsStayUnlessTheyCannotMove) {
    BoxOnForm f;
    f.box->SetValue("ab cd");
    f.box->SetSelStartChars(0);
    struct Step {
        uint16_t vk;
        fw::TShiftState shift;
        bool consumed;
        int32_t caret;  // afterwards, -1: not checked
    } steps[] = {
        {fw::VK_HOME, {}, true, 0},        {fw::VK_END, {}, true, 5},          {fw::VK_END, {}, true, 5},
        {fw::VK_END, kCtrl, false, 5},     {fw::VK_HOME, kCtrl, true, 0},      {fw::VK_HOME, kCtrl, false, 0},
        {fw::VK_UP, {}, false, 0},         {fw::VK_NEXT, {}, false, 0},        {fw::VK_LEFT, kCtrl, false, 0},
        {fw::VK_RIGHT, kCtrl, true, 3},    {fw::VK_DELETE, {}, true, 3},      {fw::VK_ESCAPE, {}, true, -1},
        {fw::VK_ESCAPE, {}, false, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.vk) + (s.shift.Contains(fw::ssCtrl) ? " with Ctrl" : ""));
        EXPECT_EQ(f.Key(s.vk, s.shift), s.consumed);
        f.Release(s.vk);
        if (s.caret >= 0) {
            EXPECT_EQ(f.box->CaretPos(), s.caret);
        }
    }
    EXPECT_EQ(f.box->Text(), "ab cd");  // the Delete was undone
    f.box->SelectAll();
    EXPECT_FALSE(f.Key(fw::VK_END, kCtrl));
}

TEST(EditBox, BackspaceAndArrowsTreatALineBreakAsOneCharacter) {
    BoxOnForm f;
    f.box->SetValue("ab\r\ncd");
    f.box->SetSelStartChars(4);
    EXPECT_TRUE(f.Key(fw::VK_LEFT));
    EXPECT_EQ(f.box->CaretPos(), 2);
    f.Release(fw::VK_LEFT);
    f.box->SetSelStartChars(4);
    EXPECT_TRUE(f.Key(fw::VK_BACK));
    EXPECT_EQ(f.box->Text(), "abcd");
    EXPECT_EQ(f.box->CaretPos(), 2);
    EXPECT_TRUE(f.Key(fw::VK_DELETE));
    EXPECT_EQ(f.box->Text(), "abd");
}

TEST(EditBox, EscapeUndoesTheWholeEditOnceThenGoesOn) {
    BoxOnForm f;
    f.box->SetValue("Adams");
    f.box->SetSelStartChars(5);
    f.Type("xyz");
    EXPECT_EQ(f.box->Text(), "Adamsxyz");
    EXPECT_EQ(f.valueEdits, 3);
    EXPECT_TRUE(f.Key(fw::VK_ESCAPE));
    EXPECT_EQ(f.box->Text(), "Adams");
    EXPECT_FALSE(f.box->Modified());
    f.Release(fw::VK_ESCAPE);
    EXPECT_FALSE(f.Key(fw::VK_ESCAPE));  // nothing to undo: the grid gets it
    // A cancelled undo keeps the text and consumes the key.
    f.Type("q");
    f.box->OnUndo = [](fw::TObject*, bool, bool& cancel) { cancel = true; };
    EXPECT_TRUE(f.Key(fw::VK_ESCAPE));
    EXPECT_EQ(f.box->Text(), "qAdams");
}

TEST(EditBox, PastedTextKeepsItsLineBreaksAndCtrlEnterInsertsCrLf) {
    // A lone CR stays as it is; a line feed comes off the clipboard as CR LF.
    struct Case {
        std::string clip, expected;
    } cases[] = {
        {"a\rb", "a\rb"}, {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\r\rb", "a\r\rb"},
    };
    for (const Case& c : cases) {
        BoxOnForm f;
        fw::Clipboard().SetAsText(c.clip);
        EXPECT_TRUE(f.Key('V', kCtrl));
        EXPECT_EQ(f.box->Text(), c.expected);
    }
    BoxOnForm f;
    f.box->SetValue("ab");
    f.box->SetSelStartChars(1);
    f.Key(fw::VK_RETURN, kCtrl);
    EXPECT_EQ(f.box->Text(), "a\r\nb");
    // Cut and copy of the selection.
    f.box->SelectAll();
    EXPECT_TRUE(f.Key('C', kCtrl));
    EXPECT_EQ(fw::Clipboard().AsText(), "a\r\nb");
    f.box->SetSelStartChars(0);
    f.box->SetSelLengthChars(1);
    EXPECT_TRUE(f.Key('X', kCtrl));
    EXPECT_EQ(f.box->Text(), "\r\nb");
    EXPECT_EQ(fw::Clipboard().AsText(), "a");
}

TEST(EditBox, AReadOnlyCellOrARefusedStartChangesNothing) {
    for (int refuse = 0; refuse < 2; ++refuse) {
        BoxOnForm f;
        f.box->SetValue("abc");
        if (refuse)
            f.box->OnStartChange = [](fw::TObject*, bool, bool& cancel) { cancel = true; };
        else
            f.box->OnReadOnly = [](fw::TObject*, bool& ro) { ro = true; };
        f.box->SelectAll();
        f.Type("x");
        f.Key(fw::VK_DELETE);
        fw::Clipboard().SetAsText("zz");
        f.Key('V', kCtrl);
        EXPECT_EQ(f.box->Text(), "abc");
        EXPECT_FALSE(f.box->Modified());
    }
}

TEST(EditBox, SelectionSettersIgnoreAndCutBadValues) {
    BoxOnForm f;
    f.box->SetValue("hello");
    f.box->SetSelStartChars(2);
    f.box->SetSelStartChars(9);
    f.box->SetSelStartChars(-1);
    EXPECT_EQ(f.box->SelStart(), 2);
    f.box->SetSelLengthChars(-3);
    EXPECT_EQ(f.box->SelLength(), 0);
    f.box->SetSelLengthChars(10);
    EXPECT_EQ(f.box->SelLength(), 3);
    EXPECT_EQ(f.box->GetSelText(), "llo");
}

TEST(EditBox, TwoButtonDownsAtOnePixelInTheDoubleClickTimeSelectTheText) {
    fw::TFakeClock clock(0.0, 100000);
    fw::SetClock(&clock);
    for (int samePixel = 0; samePixel < 2; ++samePixel) {
        BoxOnForm f;
        f.box->SetValue("Hello world");
        fw::LPARAM first = (5 << 16) | 8, second = samePixel ? first : ((5 << 16) | 30);
        f.box->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, first);
        f.box->Perform(fw::WM_LBUTTONUP, 0, first);
        clock.Advance(100);
        f.box->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, second);
        f.box->Perform(fw::WM_LBUTTONUP, 0, second);
        EXPECT_EQ(f.box->WholeTextSelected(), samePixel == 1);
    }
    // Too slow for a double click.
    BoxOnForm f;
    f.box->SetValue("Hello world");
    f.box->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, (5 << 16) | 8);
    clock.Advance(fw::GetDoubleClickTime() + 1);
    f.box->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, (5 << 16) | 8);
    EXPECT_FALSE(f.box->WholeTextSelected());
    fw::SetClock(nullptr);
}

// The window system reports a double click only for two presses on the editor itself. It
// counts as one when the press before it was one the editor could pair; otherwise (the first
// press of all, or the third press of a quick triple click) it is a plain press.
TEST(EditBox, ARealDoubleClickPairsOnlyWithAPressThatCouldPair) {
    fw::TFakeClock clock(0.0, 100000);
    fw::SetClock(&clock);
    const fw::LPARAM at = (5 << 16) | 8;
    const struct {
        const char* name;
        int pressesBefore;  // presses (down and up) at the same pixel before the double click
        bool wholeSelected;
        int dblClicks;
    } cases[] = {
        {"after one press", 1, true, 1},
        {"without a press before", 0, false, 0},
        {"after a double click made of two presses", 2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxOnForm f;
        f.box->SetValue("Hello world");
        int dblClicks = 0;
        f.box->OnDblClick = [&](fw::TObject*) { ++dblClicks; };
        for (int i = 0; i < c.pressesBefore; ++i) {
            f.box->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, at);
            f.box->Perform(fw::WM_LBUTTONUP, 0, at);
            clock.Advance(50);
        }
        f.box->Perform(fw::WM_LBUTTONDBLCLK, fw::MK_LBUTTON, at);
        f.box->Perform(fw::WM_LBUTTONUP, 0, at);
        EXPECT_EQ(f.box->WholeTextSelected(), c.wholeSelected);
        EXPECT_EQ(dblClicks, c.dblClicks);
        // A plain press puts the caret at the point.
        if (!c.wholeSelected) {
            EXPECT_EQ(f.box->SelLength(), 0);
        }
    }
    fw::SetClock(nullptr);
}

TEST(EditBox, ASingleLineEditorScrollsTheCaretBackIntoView) {
    BoxOnForm f(60, 16);
    f.box->SetWordWrap(TgdWordWrap::wwOff);
    f.box->SetValue("");
    f.Type(std::string(40, 'm'));
    ASSERT_FALSE(f.box->MultiLine());
    EXPECT_GT(f.box->ScrollPos(), 0);
    int32_t x = f.box->CaretPoint().X;
    EXPECT_GE(x, 0);
    EXPECT_LT(x, f.box->Width());
    // Home shows the start again.
    f.Key(fw::VK_HOME);
    EXPECT_EQ(f.box->ScrollPos(), 0);
    EXPECT_EQ(f.box->CaretPoint().X, 0);
}

TEST(EditBox, TypingOrSteppingPastAnEdgeJumpsAQuarterOfTheWidth) {
    BoxOnForm f(80, 16);
    f.box->SetWordWrap(TgdWordWrap::wwOff);
    f.box->SetValue("");
    const int32_t w = f.box->Width();
    bool scrolled = false;
    for (int i = 0; i < 40; ++i) {
        int32_t before = f.box->ScrollPos();
        f.Type("m");
        ASSERT_FALSE(f.box->MultiLine());
        if (f.box->ScrollPos() != before) {
            scrolled = true;
            EXPECT_LT(f.box->CaretPoint().X, w * 3 / 4) << "after character " << i + 1;
        }
        EXPECT_LT(f.box->CaretPoint().X, w);
    }
    ASSERT_TRUE(scrolled);
    // Stepping left past the left edge brings the caret a quarter of the width in.
    bool back = false;
    for (int i = 0; i < 40 && f.box->ScrollPos() > 0; ++i) {
        int32_t before = f.box->ScrollPos();
        f.Key(fw::VK_LEFT);
        f.Release(fw::VK_LEFT);
        if (f.box->ScrollPos() != before) {
            back = true;
            if (f.box->ScrollPos() > 0) {
                EXPECT_GE(f.box->CaretPoint().X, w / 4) << "after step " << i + 1;
            }
        }
        EXPECT_GE(f.box->CaretPoint().X, 0);
    }
    EXPECT_TRUE(back);
}

TEST(EditBox, AnEditorTooLowForASecondLineNeverWraps) {
    BoxOnForm low(40, 16);
    low.box->SetWordWrap(TgdWordWrap::wwOn);
    low.box->SetValue("one two three four five six");
    EXPECT_FALSE(low.box->MultiLine());
    EXPECT_EQ(low.box->LineCount(), 1);
    BoxOnForm tall(40, 80);
    tall.box->SetWordWrap(TgdWordWrap::wwOn);
    tall.box->SetValue("one two three four five six");
    EXPECT_TRUE(tall.box->MultiLine());
    EXPECT_GT(tall.box->LineCount(), 1);
    // Down moves between the wrapped lines; on the last line it goes on to the grid.
    tall.box->SetSelStartChars(0);
    EXPECT_TRUE(tall.Key(fw::VK_DOWN));
    EXPECT_EQ(tall.box->CaretLine(), 1);
    tall.Release(fw::VK_DOWN);
    tall.box->SetSelStartChars(static_cast<int32_t>(tall.box->Text().size()));
    EXPECT_FALSE(tall.Key(fw::VK_DOWN));
}

// A loaded value keeps no undo text and marks nothing; an edit keeps the text it replaced
// (by the user) and reports itself twice as changed, the size check between.
TEST(EditBox, LoadedAndEditedValuesReportInOrder) {
    const struct {
        const char* name;
        int how;  // 0 SetValue, 1 SetEditValue by the user, 2 by the program
        bool modified;
        std::vector<std::string> events;
    } cases[] = {
        {"loaded", 0, false, {"start 0", "changed", "edited 000"}},
        {"by the user", 1, true, {"readonly", "start 1", "changed", "resized 1", "changed", "edited 110"}},
        {"by the program", 2, false, {"readonly", "start 1", "changed", "resized 0", "changed", "edited 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxOnForm f;
        f.box->SetValue("abc");
        std::vector<std::string> events;
        f.box->OnReadOnly = [&](fw::TObject*, bool&) { events.push_back("readonly"); };
        f.box->OnStartChange = [&](fw::TObject*, bool u, bool&) { events.push_back(std::string("start ") + (u ? "1" : "0")); };
        f.box->OnChanged = [&](fw::TObject*, bool v) { events.push_back(v ? "changed" : "selection"); };
        f.box->OnTextResized = [&](fw::TObject*, bool u) { events.push_back(std::string("resized ") + (u ? "1" : "0")); };
        f.box->OnValueEdited = [&](fw::TObject*, bool m, bool u, bool t) {
            events.push_back("edited " + std::to_string(m) + std::to_string(u) + std::to_string(t));
        };
        if (c.how == 0)
            f.box->SetValue("xyz");
        else
            f.box->SetEditValue("xyz", c.how == 1);
        EXPECT_EQ(f.box->Text(), "xyz");
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(f.box->Modified(), c.modified);
        if (c.modified) {
            EXPECT_EQ(f.box->UndoText(), "abc");
        }
    }
}

namespace {

// The single-line scroll as the rule states it, measuring the text with the editor's own font:
// the caret's x is the width of the text between the first visible byte and the caret, and a
// caret outside the window moves the first visible byte one at a time.
struct SteppedView {
    fw::TCanvas& canvas;
    std::string text;
    int32_t width;
    bool right;
    int32_t overhang;
    int32_t scroll = 0;
    int32_t X(int32_t caret) const {
        int32_t a = std::min(scroll, caret), b = std::max(scroll, caret);
        int32_t d = canvas.TextWidth(text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
        return (right ? width - 1 : 0) + (caret >= scroll ? d : -d);
    }
    void Show(int32_t caret, double step) {
        const int32_t n = static_cast<int32_t>(text.size());
        if (X(caret) + overhang >= width) {
            const int32_t target = static_cast<int32_t>(std::trunc((1 - step) * width));
            while (X(caret) >= target && !(right ? scroll >= n : scroll >= caret)) ++scroll;
        } else if (X(caret) < 0) {
            const int32_t target = static_cast<int32_t>(std::trunc(step * width));
            while (X(caret) < target && scroll > 0) --scroll;
        }
    }
};

}  // namespace

// Caret moves across texts with blanks and line breaks, left and right aligned, upright and
// italic (whose lean counts at the right edge): a quarter of the window after a caret step set
// by code or a typed key, just enough after Ctrl+Home and Ctrl+End; the editor's view is the
// one the rule steps to.
TEST(EditBox, TheSingleLineViewIsTheOneSteppingACharacterAtATimeGives) {
    const std::string texts[] = {"The quick brown fox jumps over the lazy dog again and again",
                                 "ab\r\ncd\r\n\r\nef gh\nij\rkl mnopqrstuvwxyz ABCDEFGHIJ",
                                 "WWWWWWWWWWiiiiiiiiiiiiiiiiiiii....  ...WWWWWWWWWW"};
    for (const std::string& text : texts)
        for (bool right : {false, true})
            for (bool italic : {false, true}) {
                SCOPED_TRACE(testing::Message() << '"' << text << "\" right " << right << " italic " << italic);
                BoxOnForm f(60, 16);
                f.box->SetWordWrap(TgdWordWrap::wwOff);
                if (right) f.box->SetHorzAlignment(TgdHorzAlignment::htaRight);
                if (italic) f.box->Font()->SetStyle(fw::TFontStyles{fw::TFontStyle::fsItalic});
                f.box->SetValue(text);
                ASSERT_FALSE(f.box->MultiLine());
                fw::TCanvas& c = f.box->Canvas();
                c.SetFont(*f.box->Font());
                SteppedView v{c, text, f.box->Width(), right, c.TextMetrics().tmOverhang};
                if (italic) {
                    ASSERT_GT(v.overhang, 0);
                }
                v.scroll = f.box->ScrollPos();
                EXPECT_EQ(v.scroll, right ? static_cast<int32_t>(text.size()) : 0);
                auto check = [&](int32_t caret, double step, const char* how) {
                    v.Show(caret, step);
                    ASSERT_EQ(f.box->CaretPos(), caret) << how;
                    ASSERT_EQ(f.box->ScrollPos(), v.scroll) << how << " to " << caret;
                    ASSERT_EQ(f.box->CaretPoint().X, v.X(caret)) << how << " to " << caret;
                };
                const int32_t n = static_cast<int32_t>(text.size());
                for (int32_t p = 0; p <= n; p += 3) {
                    f.box->SetSelStartChars(p);
                    check(p, 0.25, "set by code");
                }
                for (int32_t p = n; p >= 0; p -= 7) {
                    f.box->SetSelStartChars(p);
                    check(p, 0.25, "set by code");
                }
                f.Key(fw::VK_END, kCtrl);
                f.Release(fw::VK_END);
                check(n, 0.0, "Ctrl+End");
                f.Key(fw::VK_HOME, kCtrl);
                f.Release(fw::VK_HOME);
                check(0, 0.0, "Ctrl+Home");
                f.Key(fw::VK_END, kCtrl);
                f.Release(fw::VK_END);
                check(n, 0.0, "Ctrl+End");
                for (int32_t i = 1; i <= 10; ++i) {
                    f.Type("m");
                    v.text += "m";
                    check(n + i, 0.25, "typed");
                }
            }
}

// A multi-line editor moves its first visible line one line at a time until the caret's line
// shows, whichever way the caret went.
TEST(EditBox, TheFirstVisibleLineFollowsTheCaretLineByLine) {
    BoxOnForm f(60, 48);
    f.box->SetValue("one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    ASSERT_TRUE(f.box->MultiLine());
    fw::TCanvas& c = f.box->Canvas();
    c.SetFont(*f.box->Font());
    const int32_t lines = f.box->LineCount(), shown = f.box->Height() / c.TextHeight("Wg");
    ASSERT_GT(lines, shown + 2);
    int32_t top = f.box->TopLine();
    const int32_t n = static_cast<int32_t>(f.box->Text().size());
    for (int32_t p : {n, 0, n / 2, n, n / 3, 2, n - 1, 0}) {
        f.box->SetSelStartChars(p);
        const int32_t line = f.box->CaretLine();
        while (line - top >= shown && top < lines - 1) ++top;
        while (line < top) --top;
        EXPECT_EQ(f.box->TopLine(), top) << "caret at " << p << " on line " << line;
    }
}

// A megabyte pasted into a one-line cell: the whole text is taken, the view jumps so that the
// caret at its end stands left of three quarters of the window, a typed key joins it, and
// Ctrl+Home and Ctrl+End show its start and its end (just enough).
TEST(EditBox, AMegabytePastedIntoAOneLineCellShowsItsEndAndTakesKeys) {
    BoxOnForm f(150, 16);
    f.box->SetWordWrap(TgdWordWrap::wwOff);
    f.box->SetValue("");
    const int32_t n = 1 << 20;
    fw::Clipboard().SetAsText(std::string(static_cast<size_t>(n), 'm'));
    f.Key('V', kCtrl);
    f.Release('V');
    ASSERT_EQ(f.box->Text().size(), static_cast<size_t>(n));
    fw::TCanvas& c = f.box->Canvas();
    c.SetFont(*f.box->Font());
    const int32_t m = c.TextWidth("m"), w = f.box->Width();
    // After the paste: k letters stand before the caret, the most whose width stays below 112.
    int32_t k = (112 - 1) / m;
    EXPECT_EQ(f.box->CaretPos(), n);
    EXPECT_EQ(f.box->ScrollPos(), n - k);
    EXPECT_EQ(f.box->CaretPoint().X, k * m);
    f.Type("m");
    EXPECT_EQ(f.box->Text().size(), static_cast<size_t>(n + 1));
    if ((k + 1) * m >= w) k = (112 - 1) / m;
    else ++k;
    EXPECT_EQ(f.box->ScrollPos(), n + 1 - k);
    f.Key(fw::VK_HOME, kCtrl);
    f.Release(fw::VK_HOME);
    EXPECT_EQ(f.box->ScrollPos(), 0);
    EXPECT_EQ(f.box->CaretPoint().X, 0);
    f.Key(fw::VK_END, kCtrl);
    f.Release(fw::VK_END);
    EXPECT_EQ(f.box->ScrollPos(), n + 1 - (w - 1) / m);
    // The window paints the letters at its end.
    f.box->Invalidate();
    f.box->PaintBuffer();
    int dark = 0;
    for (int32_t y = 0; y < f.box->Height(); ++y)
        for (int32_t x = 0; x < w; ++x)
            if ((f.box->BackBuffer().PixelColor(x, y) & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, w);
}

// A megabyte pasted into a cell tall enough to wrap, as base64 lines or as one word of letters:
// the caret ends on the last line, the first visible line is the one that shows it at the
// bottom, and Ctrl+Home goes back to the first.
TEST(EditBox, AMegabytePastedIntoAWrappingCellShowsItsLastLine) {
    for (bool lines : {true, false}) {
        SCOPED_TRACE(lines ? "base64 lines" : "one word");
        BoxOnForm f(150, 48);
        f.box->SetValue("");
        std::string text;
        while (text.size() < (1u << 20))
            text += lines ? "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0\r\n"
                          : "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0";
        fw::Clipboard().SetAsText(text);
        f.box->PasteFromClipboard(true);
        ASSERT_EQ(f.box->Text(), text);
        ASSERT_TRUE(f.box->MultiLine());
        fw::TCanvas& c = f.box->Canvas();
        c.SetFont(*f.box->Font());
        const int32_t shown = f.box->Height() / c.TextHeight("Wg");
        const int32_t last = f.box->LineCount() - 1;
        // Every line holds what fits of the 150 pixels, so 76 letters take more than one.
        ASSERT_GT(last, static_cast<int32_t>(text.size() / 76));
        EXPECT_EQ(f.box->CaretLine(), last);
        EXPECT_EQ(f.box->TopLine(), last - shown + 1);
        f.Key(fw::VK_HOME, kCtrl);
        f.Release(fw::VK_HOME);
        EXPECT_EQ(f.box->TopLine(), 0);
        EXPECT_EQ(f.box->CaretLine(), 0);
    }
}

}  // namespace edit_box_test
