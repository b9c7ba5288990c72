// The editor window's keyboard as a teacher types into it: keys and shortcuts through the
// window system's key events, text from an input method, the typed-ahead characters and the
// writing attribute that follows the cursor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/clipboard.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/messages.h"
#include "window_keys_fixture.h"

namespace window_keys_test {

using namespace richtext;
using rtwindowtest::EditorForm;

namespace {

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }

const fw::TShiftState kNone{};
const fw::TShiftState kShift{fw::ssShift};
const fw::TShiftState kCtrl{fw::ssCtrl};
const fw::TShiftState kAlt{fw::ssAlt};

// The editor with the clipboard commands recorded (the clipboard itself is tested with them).
class RecordingEdit : public rtwindowtest::Edit {
public:
    explicit RecordingEdit(fw::TComponent* owner) : rtwindowtest::Edit(owner) {}
    void CopyToClipboard() override { Calls.push_back("copy"); }
    void CutToClipboard() override { Calls.push_back("cut"); }
    void PasteFromClipboard() override { Calls.push_back("paste"); }
    std::vector<std::string> Calls;
};

// A key message waits in the control's queue (a Shift key going up, which does nothing), so
// characters that arrive now are typed ahead.
void KeyWaiting(EditorForm& f) {
    QCoreApplication::postEvent(f.ed->Widget(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
}
void Char(EditorForm& f, char c) { f.ed->Perform(fw::WM_CHAR, static_cast<unsigned char>(c), 1); }

struct KeyStep {
    uint16_t Key;
    fw::TShiftState Shift;
};

struct KeyCase {
    const char* Name;
    std::string Rtf;
    int At;
    std::vector<KeyStep> Keys;
    std::string Text;  // plain text afterwards
    int Cursor;        // cursor offset afterwards (-1: not checked)
    std::string Selected;  // selected text afterwards
};

std::string SelectedText(EditorForm& f) {
    int32_t start = 0, length = 0;
    if (!f.E().GetSelectionRange(start, length) || length == 0) return {};
    if (length < 0) {
        start += length;
        length = -length;
    }
    std::string all = f.Text();
    // offsets count a paragraph end as one place; the plain text has CR LF there
    std::string flat;
    for (size_t i = 0; i < all.size(); ++i)
        if (!(all[i] == '\n' && i > 0 && all[i - 1] == '\r')) flat.push_back(all[i]);
    return flat.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

}  // namespace

TEST(WindowKeys, TypedTextThenShiftHomeAndDeleteLeavesTheFirstLineAndUndoBringsItBack) {
    EditorForm f;
    f.driver->TypeKeys("Hello");
    f.driver->PressKey(fw::VK_RETURN);
    f.driver->TypeKeys("second line");
    EXPECT_EQ(f.Text(), "Hello\r\nsecond line");
    const std::string typed = f.Rtf();
    f.driver->PressKey(fw::VK_HOME, kShift);
    f.driver->PressKey(fw::VK_DELETE);
    EXPECT_EQ(f.Text(), "Hello\r\n");
    EXPECT_NE(f.Body().find("Hello"), std::string::npos) << f.Body();
    EXPECT_EQ(f.Body().find("second"), std::string::npos) << f.Body();
    f.driver->PressKey('Z', kCtrl);
    EXPECT_EQ(f.Rtf(), typed);
}

TEST(WindowKeys, MovingSelectingAndDeletingKeys) {
    const std::string words = Doc("one two three\\par four five");
    const std::vector<KeyCase> cases = {
        {"Ctrl+Backspace at the start of a word deletes the previous word", words, 8, {{fw::VK_BACK, kCtrl}},
         "one three\r\nfour five", 4, ""},
        {"Ctrl+Delete deletes the next word", words, 4, {{fw::VK_DELETE, kCtrl}}, "one three\r\nfour five", 4, ""},
        {"Backspace deletes the character before", words, 3, {{fw::VK_BACK, kNone}}, "on two three\r\nfour five", 2, ""},
        {"Delete deletes the character after", words, 0, {{fw::VK_DELETE, kNone}}, "ne two three\r\nfour five", 0, ""},
        {"Shift+Up on the first line selects to the start", words, 6, {{fw::VK_UP, kShift}}, "one two three\r\nfour five",
         0, "one tw"},
        {"Shift+Down on the last line selects to the end", words, 17, {{fw::VK_DOWN, kShift}}, "one two three\r\nfour five",
         23, "r five"},
        {"Ctrl+End and Ctrl+Home", words, 5, {{fw::VK_END, kCtrl}, {fw::VK_HOME, kCtrl}}, "one two three\r\nfour five", 0,
         ""},
        {"End and Shift+Home select the line", words, 5, {{fw::VK_END, kNone}, {fw::VK_HOME, kShift}},
         "one two three\r\nfour five", 0, "one two three"},
        {"Ctrl+Right moves a word, Shift+Right selects a character", words, 0,
         {{fw::VK_RIGHT, kCtrl}, {fw::VK_RIGHT, kShift}}, "one two three\r\nfour five", 5, "t"},
        {"Left without Shift drops the selection", words, 4, {{fw::VK_RIGHT, kShift}, {fw::VK_LEFT, kNone}},
         "one two three\r\nfour five", 4, ""},
        {"Down keeps the column", words, 0, {{fw::VK_RIGHT, kNone}, {fw::VK_RIGHT, kNone}, {fw::VK_DOWN, kNone}},
         "one two three\r\nfour five", 16, ""},
        {"Ctrl+Enter breaks the page and types no Enter", words, 4, {{fw::VK_RETURN, kCtrl}}, "", -1, ""},
        {"Ctrl+Shift+Backspace deletes one character", words, 8,
         {{fw::VK_BACK, fw::TShiftState{fw::ssCtrl, fw::ssShift}}}, "one twothree\r\nfour five", 7, ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorForm f;
        f.Load(c.Rtf);
        f.At(c.At);
        fw::Clipboard().SetAsText("kept");
        for (const KeyStep& k : c.Keys) f.driver->PressKey(k.Key, k.Shift);
        if (!c.Text.empty()) {
            EXPECT_EQ(f.Text(), c.Text);
        }
        if (c.Cursor >= 0) {
            EXPECT_EQ(f.Offset(), c.Cursor);
        }
        EXPECT_EQ(SelectedText(f), c.Selected);
        // deleting words leaves the clipboard alone
        EXPECT_EQ(fw::Clipboard().AsText(), "kept");
        EXPECT_FALSE(f.ed->KeyDeleting());
    }
}

TEST(WindowKeys, CtrlEnterTypesAPageBreakAndShiftEnterALineBreak) {
    EditorForm f;
    f.Load(Doc("one two"));
    f.At(4);
    f.driver->PressKey(fw::VK_RETURN, kCtrl);
    EXPECT_NE(f.Body().find("\\page"), std::string::npos) << f.Body();
    EXPECT_EQ(f.Text(), "one \r\ntwo") << "the page break splits the paragraph, no Enter follows it";

    EditorForm g;
    g.Load(Doc("one two"));
    g.At(4);
    g.driver->PressKey(fw::VK_RETURN, kShift);
    EXPECT_EQ(g.E().ParagraphCount(), 1) << g.Body();
    EXPECT_NE(g.Body().find("one \\line two"), std::string::npos) << g.Body();
}

TEST(WindowKeys, AltBackspaceUndoesOnlyWithTheUndoHotkey) {
    for (bool hotkey : {true, false}) {
        SCOPED_TRACE(hotkey ? "hotkey on" : "hotkey off");
        EditorForm f;
        if (!hotkey) f.E().EditOptions.Exclude(rtActivateUndoHotkey);
        f.driver->TypeKeys("abc");
        f.driver->PressKey(fw::VK_BACK, kAlt);
        EXPECT_EQ(f.Text(), hotkey ? "" : "ab");
        f.driver->TypeKeys("d");
        f.driver->PressKey('Z', kCtrl);
        EXPECT_EQ(f.Text(), hotkey ? "" : "abd") << "Ctrl+Z follows the same option";
    }
}

TEST(WindowKeys, InsertTogglesOverwriteUnlessAlwaysInsert) {
    EditorForm f;
    f.Load(Doc("abc"));
    ASSERT_TRUE(f.E().InsertMode);
    f.driver->PressKey(fw::VK_INSERT);
    EXPECT_FALSE(f.E().InsertMode);
    f.driver->PressKey(fw::VK_INSERT);
    EXPECT_TRUE(f.E().InsertMode);
    f.E().EditOptions.Include(rtAlwaysInsert);
    f.driver->PressKey(fw::VK_INSERT);
    EXPECT_TRUE(f.E().InsertMode);
}

// The shortcuts reach the clipboard commands, which decide what a read-only text allows; only
// Shift+Delete asks for the edit permission first.
TEST(WindowKeys, ClipboardShortcutsReachTheClipboardCommands) {
    struct Case {
        const char* Name;
        KeyStep Key;
        std::vector<std::string> Editable, ReadOnly;
    };
    const std::vector<Case> cases = {
        {"Ctrl+C", {'C', kCtrl}, {"copy"}, {"copy"}},
        {"Ctrl+Insert", {fw::VK_INSERT, kCtrl}, {"copy"}, {"copy"}},
        {"Ctrl+V", {'V', kCtrl}, {"paste"}, {"paste"}},
        {"Shift+Insert", {fw::VK_INSERT, kShift}, {"paste"}, {"paste"}},
        {"Ctrl+X", {'X', kCtrl}, {"cut"}, {"cut"}},
        {"Shift+Delete", {fw::VK_DELETE, kShift}, {"cut"}, {}},
        {"Ctrl+Shift+C is no shortcut", {'C', fw::TShiftState{fw::ssCtrl, fw::ssShift}}, {}, {}},
    };
    for (const Case& c : cases) {
        for (bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (readOnly ? " read-only" : " editable"));
            richtext::InitializeRichTextDocument();
            EditorForm f;
            auto* rec = new RecordingEdit(f.form.get());
            rec->SetBounds(10, 10, 300, 200);
            rec->SetParent(f.form.get());
            rec->Engine().SetCanvas(&rec->Canvas());
            rec->Engine().SetPaintModes(0);
            rec->UpdateClientSize();
            rec->Engine().LoadFromString(Doc("some text"), "RTF");
            rec->SetReadOnly(readOnly);
            f.driver->Focus(*rec);
            f.driver->PressKey(c.Key.Key, c.Key.Shift);
            EXPECT_EQ(rec->Calls, readOnly ? c.ReadOnly : c.Editable);
            EXPECT_EQ(rec->Engine().PlainText(), "some text");
        }
    }
}

// On a read-only text the shortcuts change nothing: a cut only copies, a paste is refused;
// Ctrl+X and Ctrl+V report the command as a change, as they do on any text.
TEST(WindowKeys, ClipboardShortcutsOnAReadOnlyTextChangeNothing) {
    struct Case {
        const char* Name;
        KeyStep Key;
        std::string Clipboard;
        int Changes;
    };
    const std::vector<Case> cases = {
        {"Ctrl+X copies the selection", {'X', kCtrl}, "some", 2},
        {"Ctrl+V", {'V', kCtrl}, "kept", 1},
        {"Shift+Insert", {fw::VK_INSERT, kShift}, "kept", 0},
        {"Shift+Delete", {fw::VK_DELETE, kShift}, "kept", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorForm f;
        f.Load(Doc("some text"));
        f.E().SelectOffsets(0, 4);
        f.ed->SetReadOnly(true);
        fw::Clipboard().SetAsText("kept");
        int changes = 0;
        f.ed->OnChange = [&](fw::TObject*) { ++changes; };
        f.driver->PressKey(c.Key.Key, c.Key.Shift);
        EXPECT_EQ(f.Text(), "some text");
        EXPECT_EQ(fw::Clipboard().AsText(), c.Clipboard);
        EXPECT_EQ(changes, c.Changes);
    }
}

TEST(WindowKeys, TabMovesBetweenCellsAndFiresTheTabEventsOutsideTables) {
    const std::string table =
        Doc("\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\\pard after");
    EditorForm f;
    f.Load(table);
    ASSERT_TRUE(f.E().CurPar->Flags & parIsCell);
    const std::string before = f.Text();
    f.driver->PressKey(fw::VK_TAB);
    EXPECT_EQ(f.Text(), before) << "Tab in a cell types nothing";
    EXPECT_EQ(TRtRTFText::ParText(f.E().CurPar), "B");
    EXPECT_EQ(f.E().CurPos, 0);
    f.driver->PressKey(fw::VK_TAB, kShift);
    EXPECT_EQ(TRtRTFText::ParText(f.E().CurPar), "A");
    f.driver->PressKey(fw::VK_TAB, kCtrl);
    EXPECT_EQ(TRtRTFText::ParText(f.E().CurPar), "\tA") << "Ctrl+Tab types a tab in the cell";
    f.driver->PressKey(fw::VK_TAB, fw::TShiftState{fw::ssCtrl, fw::ssShift});
    EXPECT_EQ(TRtRTFText::ParText(f.E().CurPar), "B") << "any other Tab goes on to the next cell";
    f.driver->PressKey(fw::VK_TAB);
    EXPECT_EQ(TRtRTFText::ParText(f.E().CurPar), "after") << "the last cell's Tab leaves the table";
    EXPECT_EQ(f.E().CurPos, 0);

    // outside a table: Shift+Tab and Ctrl+Tab fire their events and type nothing; Tab types
    int shiftTabs = 0, ctrlTabs = 0;
    f.ed->ShiftTabPressed = [&](fw::TObject* s) { shiftTabs += s == f.ed ? 1 : 100; };
    f.ed->CtrlTabPressed = [&](fw::TObject*) { ++ctrlTabs; };
    f.driver->PressKey(fw::VK_END, kCtrl);
    ASSERT_FALSE(f.E().CurPar->Flags & parIsCell);
    const std::string outside = f.Text();
    f.driver->PressKey(fw::VK_TAB, kShift);
    f.driver->PressKey(fw::VK_TAB, kCtrl);
    EXPECT_EQ(shiftTabs, 1);
    EXPECT_EQ(ctrlTabs, 1);
    EXPECT_EQ(f.Text(), outside);
    f.driver->PressKey(fw::VK_TAB);
    EXPECT_EQ(f.Text(), outside + "\t");
}

TEST(WindowKeys, NoEditOutsideTablesIgnoresTypingAndDeleteThere) {
    EditorForm f;
    f.Load(Doc("\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\\pard after"));
    f.E().EditOptions.Include(rtNoEditOutsideTable);
    f.driver->PressKey(fw::VK_END, kCtrl);
    const std::string before = f.Text();
    f.driver->TypeKeys("xy");
    f.driver->PressKey(fw::VK_RETURN, kCtrl);
    f.driver->PressKey(fw::VK_RETURN);
    f.driver->PressKey(fw::VK_HOME);
    f.driver->PressKey(fw::VK_DELETE);
    f.driver->PressKey(fw::VK_END);
    f.driver->PressKey(fw::VK_BACK);
    EXPECT_EQ(f.Text(), before);
    EXPECT_FALSE(f.ed->KeyDeleting());
    EXPECT_FALSE(f.ed->DeletePending());
    // inside the cell typing works
    f.driver->PressKey(fw::VK_HOME, kCtrl);
    f.driver->TypeKeys("z");
    EXPECT_EQ(TRtRTFText::ParText(f.E().Paragraphs), "zA");
}

// Control characters other than Enter, and DEL, type nothing; a read-only text or a control
// without the focus takes no key at all; every typed key reports a change.
TEST(WindowKeys, OnlyPrintableKeysAndEnterTypeAndOnlyWhereAllowed) {
    EditorForm f;
    f.Load(Doc("abc"));
    f.At(3);
    int changes = 0;
    f.ed->OnChange = [&](fw::TObject*) { ++changes; };
    for (char c : {'\x01', '\x7F', '\x1B', '\x0A'}) Char(f, c);
    EXPECT_EQ(f.Text(), "abc");
    EXPECT_EQ(changes, 0);
    f.driver->TypeKeys("de");
    EXPECT_EQ(f.Text(), "abcde");
    EXPECT_EQ(changes, 2);
    f.ed->SetReadOnly(true);
    f.driver->TypeKeys("x");
    f.driver->PressKey(fw::VK_BACK);
    f.driver->PressKey(fw::VK_DELETE);
    f.driver->PressKey(fw::VK_RETURN);
    EXPECT_EQ(f.Text(), "abcde");
    f.ed->SetReadOnly(false);
    auto* other = new rtwindowtest::Edit(f.form.get());
    other->SetBounds(0, 0, 50, 20);
    other->SetParent(f.form.get());
    f.driver->Focus(*other);
    ASSERT_FALSE(f.ed->Focused());
    uint16_t key = fw::VK_BACK;
    f.ed->KeyDown(key, kNone);
    char typed = 'z';
    f.ed->KeyPress(typed);
    EXPECT_EQ(f.Text(), "abcde");
}

TEST(WindowKeys, ComposedCharactersArriveAsCp1252AndOthersAreRefusedWithABeep) {
    int beeps = 0;
    fw::TBeepHandler old = fw::SetBeepHandler([&](uint32_t) { ++beeps; });
    EditorForm f;
    f.driver->TypeKeys("caf");
    f.driver->SendInputMethodCommit("\xC3\xA9");  // é composed
    EXPECT_EQ(f.Text(), "caf\xE9");
    EXPECT_EQ(beeps, 0);
    const std::string rtf = f.Rtf();
    f.driver->SendInputMethodCommit("\xCE\xB1");  // Greek alpha: no cp1252 byte
    f.driver->SendInputMethodCommit("\xE4\xB8\xAD");
    EXPECT_EQ(f.Rtf(), rtf) << "a letter cp1252 cannot hold changes nothing";
    EXPECT_EQ(beeps, 2);
    f.driver->SendInputMethodCommit("\xE2\x82\xAC");  // the euro sign is 0x80
    EXPECT_EQ(f.Text(), "caf\xE9\x80");
    fw::SetBeepHandler(old);
}

TEST(WindowKeys, EscapeForgetsTheSelection) {
    EditorForm f;
    f.Load(Doc("abc def"));
    f.driver->PressKey(fw::VK_END, kShift);
    ASSERT_EQ(SelectedText(f), "abc def");
    f.driver->PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(SelectedText(f), "");
    EXPECT_EQ(f.Offset(), 7);
    EXPECT_EQ(f.Text(), "abc def");
}

TEST(WindowKeys, AfterCompleteWordSeesDelimitersAndMayChangeThem) {
    EditorForm f;
    std::string seen;
    f.ed->AfterCompleteWordEvent = [&](fw::TObject*, char& c) {
        seen.push_back(c);
        if (c == '!') c = '?';
    };
    f.driver->TypeKeys("hi there! 42");
    EXPECT_EQ(seen, " ! ");
    EXPECT_EQ(f.Text(), "hi there? 42");
}

// ---- typed-ahead characters ----

TEST(WindowKeys, CharactersTypedAheadAreTypedTogetherAndABlankIsNeverHeldBack) {
    EditorForm f;
    f.Load(Doc("Hello"));
    f.At(5);
    KeyWaiting(f);
    Char(f, 'a');
    Char(f, 'b');
    EXPECT_EQ(f.ed->TypeAheadCount(), 2);
    EXPECT_EQ(f.Text(), "Hello");
    Char(f, ' ');  // a blank after a held letter goes at once, with the letters
    EXPECT_EQ(f.ed->TypeAheadCount(), 0);
    EXPECT_EQ(f.Text(), "Helloab ");
    // Enter after held letters: the letters, then a new paragraph, nothing else
    Char(f, 'c');
    Char(f, 'd');
    Char(f, '\r');
    EXPECT_EQ(f.Text(), "Helloab cd\r\n");
    EXPECT_EQ(f.ed->TypeAheadCount(), 0);
    // at most ten wait; the eleventh goes with them
    for (char c : std::string("0123456789")) Char(f, c);
    EXPECT_EQ(f.ed->TypeAheadCount(), 10);
    Char(f, 'X');
    EXPECT_EQ(f.ed->TypeAheadCount(), 0);
    EXPECT_EQ(f.Text(), "Helloab cd\r\n0123456789X");
    f.driver->ProcessMessages();
    EXPECT_EQ(f.Text(), "Helloab cd\r\n0123456789X");
}

TEST(WindowKeys, TypedAheadCharactersGoWhereTheyWereTypedBeforeAnythingMovesTheCursor) {
    struct Case {
        const char* Name;
        std::function<void(EditorForm&)> Then;
    };
    const std::vector<Case> cases = {
        {"the keys stop coming", [](EditorForm& f) {
             f.driver->ProcessMessages();
             f.At(0);
         }},
        {"a click", [](EditorForm& f) {
             // the click moves the cursor to the start, as a click there would
             f.ed->OnMouseDown = [&f](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { f.At(0); };
             f.ed->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(2, 2));
             f.ed->Perform(fw::WM_LBUTTONUP, 0, fw::MakeLParam(2, 2));
         }},
        {"the focus leaves", [](EditorForm& f) {
             f.ed->Perform(fw::WM_KILLFOCUS);
             f.At(0);
         }},
        {"Home", [](EditorForm& f) { f.ed->Perform(fw::WM_KEYDOWN, fw::VK_HOME, 1); }},
        {"Ctrl+Home", [](EditorForm& f) {
             fw::TShiftState ctrl{fw::ssCtrl};
             uint16_t key = fw::VK_HOME;
             f.ed->KeyDown(key, ctrl);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorForm f;
        f.Load(Doc("Hello"));
        f.At(5);
        KeyWaiting(f);
        Char(f, 'a');
        Char(f, 'b');
        ASSERT_EQ(f.ed->TypeAheadCount(), 2);
        c.Then(f);
        EXPECT_EQ(f.ed->TypeAheadCount(), 0);
        EXPECT_EQ(f.Text(), "Helloab");
        EXPECT_EQ(f.Offset(), 0);
    }
}

TEST(WindowKeys, KeysWaitingInTheQueueAreTypedInOrder) {
    // keys the window system queued faster than they are handled
    EditorForm f;
    QWidget* w = f.ed->Widget();
    for (QChar c : QString("ab")) {
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
    }
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    for (QChar c : QString("cd")) {
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
    }
    f.driver->ProcessMessages();
    f.driver->ProcessMessages();
    EXPECT_EQ(f.Text(), "ab\r\ncd");
    EXPECT_EQ(f.ed->TypeAheadCount(), 0);
}

// ---- the writing attribute ----

TEST(WindowKeys, TheWritingAttributeFollowsTheCursor) {
    EditorForm f;
    f.Load(Doc("{\\b bold} normal"));
    f.At(4);
    f.driver->TypeKeys("x");
    EXPECT_TRUE(f.E().Paragraphs->FirstLine->Attrs[4].Style.Contains(afsBold)) << "typing behind bold stays bold";
    f.driver->PressKey(fw::VK_RIGHT);
    EXPECT_EQ(f.Offset(), 6);
    EXPECT_FALSE(f.E().WritingAttr.Style.Contains(afsBold)) << "behind a blank the next word's attribute counts";
    f.driver->TypeKeys("y");
    EXPECT_FALSE(f.E().Paragraphs->FirstLine->Attrs[6].Style.Contains(afsBold));
    f.driver->PressKey(fw::VK_HOME);
    EXPECT_TRUE(f.E().WritingAttr.Style.Contains(afsBold)) << "at the start the first character counts";
}

TEST(WindowKeys, TypedTextNeverInheritsASpellingMarkOrAnAutomaticStyle) {
    for (TOneWrtStyle mark : {afsMisSpelled, afsWasChecked, afsHyphen, afsAutomatic, afsIsInsertpoint}) {
        SCOPED_TRACE(static_cast<int>(mark));
        EditorForm f;
        f.Load(Doc("word"));
        TLine* line = f.E().Paragraphs->FirstLine;
        for (int i = 0; i < line->Len; ++i) line->Attrs[i].Style.Include(mark);
        f.At(0);
        f.driver->PressKey(fw::VK_END);
        f.driver->TypeKeys("s");
        EXPECT_FALSE(line->Attrs[4].Style.Contains(mark));
        EXPECT_TRUE(line->Attrs[3].Style.Contains(mark)) << "the marked text keeps its mark";
    }
}

TEST(WindowKeys, AnEmptyParagraphWritesWithItsMarkOrTheTextBefore) {
    for (bool ownMark : {true, false}) {
        SCOPED_TRACE(ownMark ? "its own mark" : "the text before");
        EditorForm f;
        f.Load(Doc("{\\b Bold}\\par\\par"));
        TParagraph* empty = f.E().LastParagraph();
        ASSERT_NE(empty, f.E().Paragraphs.get());
        ASSERT_EQ(empty->FirstLine->Len, 0);
        empty->ParAttr = f.E().Paragraphs->FirstLine->Attrs[0];
        empty->ParAttr.Style.Exclude(afsBold);
        empty->ParAttr.Style.Include(afsItalic);
        if (!ownMark) empty->ParAttr.Size = 0;
        f.driver->PressKey(fw::VK_END, kCtrl);
        ASSERT_EQ(f.E().CurPar, empty);
        EXPECT_EQ(f.E().WritingAttr.Style.Contains(afsItalic), ownMark);
        EXPECT_EQ(f.E().WritingAttr.Style.Contains(afsBold), !ownMark);
    }
}

TEST(WindowKeys, ProtectionOptionsDecideWhetherTheWritingAttributeKeepsProtectedStyles) {
    struct Case {
        const char* Name;
        TOneWrtStyle Style;
        TProtectProp Props;
        bool DisplayHidesHidden;
        bool Kept;
    };
    const std::vector<Case> cases = {
        {"protected text without protection options", afsProtected, {}, false, true},
        {"protected text under ppProtected", afsProtected, {ppProtected}, false, false},
        {"hidden text", afsHidden, {}, false, true},
        {"hidden text the display hides", afsHidden, {}, true, false},
        {"hidden text under ppDontUseAttrOfProtected and ppHidden", afsHidden, {ppDontUseAttrOfProtected, ppHidden},
         false, false},
        {"a bookmark inside the text", afsBookmark, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorForm f;
        f.Load(Doc("abcd efgh"));
        f.E().ProtectedProp = c.Props;
        f.E().HiddenTextAttr.SetHidden(c.DisplayHidesHidden);
        TLine* line = f.E().Paragraphs->FirstLine;
        for (int i = 0; i < line->Len; ++i) line->Attrs[i].Style.Include(c.Style);
        f.At(0);
        f.driver->PressKey(fw::VK_RIGHT);
        f.driver->PressKey(fw::VK_RIGHT);
        EXPECT_EQ(f.E().WritingAttr.Style.Contains(c.Style), c.Kept);
    }
    // at the end of the paragraph a bookmark does not continue
    EditorForm f;
    f.Load(Doc("abcd"));
    TLine* line = f.E().Paragraphs->FirstLine;
    for (int i = 0; i < line->Len; ++i) line->Attrs[i].Style.Include(afsBookmark);
    f.At(0);
    f.driver->PressKey(fw::VK_END);
    EXPECT_FALSE(f.E().WritingAttr.Style.Contains(afsBookmark));
}

TEST(WindowKeys, TheKeyEventsSeeEveryKeyFirstAndMayCancelIt) {
    EditorForm f;
    f.Load(Doc("keep"));
    f.At(0);
    f.ed->OnKeyDown = [](fw::TObject*, uint16_t& key, fw::TShiftState) {
        if (key == fw::VK_DELETE) key = 0;
    };
    f.ed->OnKeyPress = [](fw::TObject*, char& key) {
        if (key == 'x') key = 0;
        if (key == 'a') key = 'b';
    };
    f.driver->PressKey(fw::VK_DELETE);
    f.driver->TypeKeys("xa");
    EXPECT_EQ(f.Text(), "bkeep");
    EXPECT_FALSE(f.ed->DeletePending());
}
// A selection points into the text it was made in: Undo replaces that text's characters and a
// header takes the body's place, so the selection goes, and the next key types where the caret is.
TEST(WindowKeys, UndoAndAnotherTextDropTheSelection) {
    struct Case {
        const char* name;
        std::function<void(EditorForm&)> act;
        std::string body;  // the body afterwards
    };
    const std::vector<Case> cases = {
        {"Ctrl+Z", [](EditorForm& f) { f.driver->PressKey('Z', kCtrl); }, "x"},
        {"the header is edited", [](EditorForm& f) { f.ed->SelectTextLayer(1); }, "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorForm f;
        f.driver->TypeKeys("Hello");
        f.driver->PressKey(fw::VK_LEFT, kShift);
        f.driver->PressKey(fw::VK_LEFT, kShift);
        ASSERT_EQ(SelectedText(f), "lo");
        c.act(f);
        EXPECT_EQ(SelectedText(f), "");
        EXPECT_EQ(f.E().SelStartPar, nullptr);
        f.driver->TypeKeys("x");
        EXPECT_EQ(f.Text(), "x");  // the current text: the body, or the header
        f.ed->SelectTextLayer(0);
        EXPECT_EQ(f.Text(), c.body);
    }
}

}  // namespace window_keys_test

