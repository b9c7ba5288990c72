// Copy, cut and paste of the editor window through the program's clipboard, and (under a
// virtual X display) with other programs: xclip lists and fills the X clipboard, unrtf reads
// the RTF we offer.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <cstdlib>
#include <unistd.h>

#include "framework/graphics/bitmap.h"
#include "framework/widgets/clipboard.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/window/rt_edit_p.h"
#include "support/commands.h"
#include "support/temp_folder.h"
#include "support/ui/foreign_letters.h"
#include "support/xvfb_display.h"
#include "window_mouse_fixture.h"

namespace window_clipboard_test {

using namespace richtext;
using rtmousetest::EditForm;
using rtmousetest::Rtf;

namespace {

const uint32_t kRtfFormat = fw::RegisterClipboardFormat("Rich Text Format");

// Puts a known text on the clipboard, so a test sees whether a copy replaced it.
void Fill(const std::string& text) {
    fw::TClipboard& cb = fw::Clipboard();
    cb.Open();
    cb.Clear();
    cb.SetAsText(text);
    cb.Close();
}

bool BoldAt(TRtEditorEngine& e, int offset) {
    e.MoveCursorToOffset(offset);
    const TLine* l = e.CurLine;
    int pos = e.CurPos;
    if (pos >= l->Len && l->Next) {
        l = l->Next;
        pos = 0;
    }
    return l->Attrs && pos < l->Len && l->Attrs[pos].Style.Contains(afsBold);
}

TEST(RtEditClipboard, CopyOffersRtfAndTextWithoutPaddingBytes) {
    EditForm f;
    f.Load(Rtf("keep {\\b these words} out"));
    f.E().SelectOffsets(5, 11);
    f.edit->CopyToClipboard();
    fw::TClipboard& cb = fw::Clipboard();
    ASSERT_TRUE(cb.HasFormat(kRtfFormat));
    ASSERT_TRUE(cb.HasFormat(fw::CF_TEXT));
    const std::string rtf = cb.GetFormatData(kRtfFormat);
    const std::string text = cb.AsText();
    EXPECT_EQ(text, "these words");
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("these words"), std::string::npos);
    EXPECT_EQ(rtf.find("keep"), std::string::npos);
    // mend: nothing after the text, neither the readers' zero bytes nor block padding
    EXPECT_EQ(rtf.find('\0'), std::string::npos);
    EXPECT_EQ(rtf.back(), '}');
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->formats().contains("text/rtf"));
    EXPECT_FALSE(m->data("text/rtf").contains('\0'));
    EXPECT_FALSE(m->text().contains(QChar(0)));
}

TEST(RtEditClipboard, SelectionDraggedBackwardsCopiesAndDropsItsText) {
    // one paragraph and across paragraphs
    struct Case {
        const char* rtf;
        int from, to;
        const char* text;
    };
    const Case cases[] = {
        {"alpha beta gamma", 10, 6, "beta"},
        {"first line\\par second line\\par third", 17, 6, "line\r\nsecond"},
    };
    for (const Case& c : cases) {
        EditForm f;
        f.Load(Rtf(c.rtf));
        const fw::TPoint a = f.At(c.from), b = f.At(c.to);
        f.edit->MouseDown(fw::mbLeft, {}, a.X - 1, a.Y);
        f.edit->MouseMove({}, b.X - 1, b.Y);
        f.edit->MouseUp(fw::mbLeft, {}, b.X - 1, b.Y);
        ASSERT_TRUE(f.E().SelReversed) << c.rtf;
        f.edit->CopyToClipboard();
        EXPECT_EQ(fw::Clipboard().AsText(), c.text) << c.rtf;
    }
    // dropped behind the text, the backwards selection moves there whole
    EditForm f;
    f.Load(Rtf("alpha beta gamma"));
    const fw::TPoint a = f.At(10), b = f.At(6);
    f.edit->MouseDown(fw::mbLeft, {}, a.X - 1, a.Y);
    f.edit->MouseMove({}, b.X - 1, b.Y);
    f.edit->MouseUp(fw::mbLeft, {}, b.X - 1, b.Y);
    const fw::TPoint end{f.At(15).X + 20, f.At(15).Y};
    f.edit->MouseMove({}, end.X, end.Y);
    f.edit->DragDrop(f.edit, end.X, end.Y);
    EXPECT_EQ(f.Text(), "alpha  gammabeta");
}

TEST(RtEditClipboard, CopyWithoutSelectionKeepsClipboardCopyAllTakesWholeText) {
    EditForm f;
    f.Load(Rtf("first\\par second"));
    Fill("left alone");
    f.edit->CopyToClipboard();
    EXPECT_EQ(fw::Clipboard().AsText(), "left alone");
    EXPECT_FALSE(fw::Clipboard().HasFormat(kRtfFormat));
    f.edit->CopyText(true);
    EXPECT_EQ(fw::Clipboard().AsText(), "first\r\nsecond");
    EXPECT_TRUE(fw::Clipboard().HasFormat(kRtfFormat));
}

TEST(RtEditClipboard, RefusedCopyStopsCopyAndCutAndKeepsSelection) {
    EditForm f;
    f.Load(Rtf("secret answer"));
    f.E().SelectOffsets(0, 6);
    int asked = 0;
    f.edit->OnBeforeCopyEvent = [&](fw::TObject*, bool& doIt) {
        ++asked;
        doIt = false;
    };
    Fill("before");
    f.edit->CopyToClipboard();
    f.edit->CutToClipboard();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(fw::Clipboard().AsText(), "before");
    EXPECT_EQ(f.Text(), "secret answer");
    EXPECT_EQ(f.Selected(), "secret");
}

TEST(RtEditClipboard, CutCopiesThenDeletesOnlyWhenEditAllowed) {
    EditForm f;
    f.Load(Rtf("one two three"));
    f.E().SelectOffsets(4, 4);
    f.edit->CutToClipboard();
    EXPECT_EQ(fw::Clipboard().AsText(), "two ");
    EXPECT_EQ(f.Text(), "one three");
    EXPECT_GE(f.edit->Changes, 1);

    // refused edit permission: copied, nothing deleted
    f.E().SelectOffsets(0, 4);
    f.edit->RefuseEdit = true;
    f.edit->CutToClipboard();
    EXPECT_EQ(fw::Clipboard().AsText(), "one ");
    EXPECT_EQ(f.Text(), "one three");
    // read-only: the same
    f.edit->RefuseEdit = false;
    f.edit->SetReadOnly(true);
    f.E().SelectOffsets(4, 5);
    f.edit->CutToClipboard();
    EXPECT_EQ(fw::Clipboard().AsText(), "three");
    EXPECT_EQ(f.Text(), "one three");
}

TEST(RtEditClipboard, CutOfMarkedCellsEmptiesThemAndKeepsCursorInsideItsCell) {
    EditForm f(500, 300);
    f.Load(Rtf("\\trowd\\cellx2000\\cellx4000\\pard\\intbl one\\cell two\\cell\\row\\pard last"));
    const fw::TPoint a = f.At(1), b = f.At(6);
    f.edit->MouseDown(fw::mbLeft, {}, a.X, a.Y);
    f.edit->MouseMove({}, b.X, b.Y);
    f.edit->MouseUp(fw::mbLeft, {}, b.X, b.Y);
    ASSERT_EQ(f.E().MarkedCount, 2);  // dragging across cells marks them
    f.edit->CutToClipboard();
    EXPECT_EQ(f.E().ParagraphText(0), "");
    EXPECT_EQ(f.E().ParagraphText(1), "");
    EXPECT_EQ(f.E().ParagraphText(2), "last");
    ASSERT_NE(f.E().CurLine, nullptr);
    EXPECT_LE(f.E().CurPos, f.E().CurLine->Len);
    // typing after the cut lands in the cell
    f.E().InputText("x", true);
    EXPECT_EQ(f.Text().find('x') < 3, true) << f.Text();
}

TEST(RtEditClipboard, ShiftClickAfterPasteOrCutExtendsFromTheCursor) {
    EditForm f;
    f.Load(Rtf("abcdefghij"));
    f.Click(f.At(2));
    Fill("XYZ");
    f.edit->PasteFromClipboard();
    ASSERT_EQ(f.Text(), "abXYZcdefghij");
    ASSERT_EQ(f.Cursor(), 5);
    f.Click(f.At(8), fw::TShiftState{fw::ssShift});
    EXPECT_EQ(f.Selected(), "cde");
    f.edit->CutToClipboard();
    ASSERT_EQ(f.Text(), "abXYZfghij");
    f.Click(f.At(7), fw::TShiftState{fw::ssShift});
    EXPECT_EQ(f.Selected(), "fg");
}

TEST(RtEditClipboard, PastePrefersRtfOverText) {
    EditForm f;
    f.Load(Rtf("ab"));
    fw::TClipboard& cb = fw::Clipboard();
    cb.Open();
    cb.Clear();
    cb.SetFormatData(kRtfFormat, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b BOLD}}");
    cb.SetAsText("plain");
    cb.Close();
    f.E().MoveCursorToOffset(1);
    f.edit->PasteFromClipboard();
    EXPECT_EQ(f.Text(), "aBOLDb");
    EXPECT_TRUE(BoldAt(f.E(), 2));
    EXPECT_FALSE(BoldAt(f.E(), 0));
    EXPECT_GE(f.edit->Changes, 1);
}

TEST(RtEditClipboard, PasteOfTextReplacesSelectionAsOneUndoStep) {
    EditForm f;
    f.Load(Rtf("Grade: poor\\par next"));
    Fill("excellent\r\nand more");
    f.E().SelectOffsets(7, 4);
    f.edit->PasteFromClipboard();
    EXPECT_EQ(f.Text(), "Grade: excellent\nand more\nnext");
    EXPECT_EQ(f.E().UndoKind(), ukPaste);
    f.E().Undo();
    EXPECT_EQ(f.Text(), "Grade: poor\nnext");
}

TEST(RtEditClipboard, ALongPasteIsTakenWholeAndAKeyAtItsEndReadsAFewLines) {
    // Text from another program, 3,000 short lines or one line of 120,000 characters, pasted
    // into a comment box that wraps at its width (as the program's notes do): the paste numbers
    // each paragraph it adds for undo a step or two from the one before (not a walk from the
    // first), a key typed at its end lays out a few lines and keeps no copy of the whole text
    // (only a box that takes overflowing edits back needs one), and undo takes the paste back
    // whole, finding each paragraph it takes away a step or two from the one before.
    struct Case {
        const char* what;
        std::string text;
        int paragraphs;  // the comment's paragraphs afterwards
    };
    std::string lines, line;
    for (int i = 0; i < 3000; ++i) lines += "homework " + std::to_string(i) + " handed in late\r\n";
    for (int i = 0; line.size() < 120000; ++i) line += "quiz" + std::to_string(i % 97) + " ";
    const Case cases[] = {
        {"3,000 short lines", lines, 3002},
        {"one line of 120,000 characters", line, 2},
    };
    for (const Case& c : cases) {
        EditForm f;
        f.edit->SetEditBoxModes({rtemLimitTextWidth});
        f.Load(Rtf("Comment: \\par"));
        f.E().MoveCursorToOffset(9);
        Fill(c.text);
        const uint64_t steps = f.E().ParagraphStepsCounted;
        f.edit->PasteFromClipboard();
        EXPECT_EQ(f.E().ParagraphCount(), c.paragraphs) << c.what;
        EXPECT_EQ(f.Text().substr(0, 18), "Comment: " + c.text.substr(0, 9)) << c.what;
        EXPECT_LE(f.E().ParagraphStepsCounted - steps, uint64_t(20) * c.paragraphs) << c.what;
        const uint64_t read = f.E().LayoutCharsRead;
        ASSERT_TRUE(f.edit->CanEdit());
        f.E().InputText("x", true);
        EXPECT_LE(f.E().LayoutCharsRead - read, 8000u) << c.what;
        ASSERT_NE(f.E().OverflowEngine, nullptr);
        EXPECT_TRUE(f.E().OverflowEngine->IsEmpty()) << c.what;
        const uint64_t undoSteps = f.E().ParagraphStepsCounted;
        f.E().Undo();
        f.E().Undo();
        EXPECT_EQ(f.Text(), "Comment: \n") << c.what;
        EXPECT_LE(f.E().ParagraphStepsCounted - undoSteps, uint64_t(20) * c.paragraphs) << c.what;
    }
}

TEST(RtEditClipboard, PasteDoesNothingReadOnlyOrWithoutEditPermission) {
    // read-only, edit refused (mend: the refusal counts), no edits outside a table
    for (int mode = 0; mode < 3; ++mode) {
        EditForm f;
        f.Load(Rtf("fixed"));
        Fill("new ");
        if (mode == 0) f.edit->SetReadOnly(true);
        if (mode == 1) f.edit->RefuseEdit = true;
        if (mode == 2) f.E().EditOptions.Include(rtNoEditOutsideTable);
        f.edit->PasteFromClipboard();
        EXPECT_EQ(f.Text(), "fixed") << mode;
        EXPECT_EQ(f.edit->Changes, 0) << mode;
    }
}

TEST(RtEditClipboard, SaveForUndoNamesTheEditorWhenPastingDroppingAndTyping) {
    const std::vector<std::string> ways = {"paste", "drop", "typing"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        EditForm f;
        f.Load(Rtf("abc def ghi"));
        std::vector<fw::TObject*> senders;
        f.E().SaveForUNDO = [&](fw::TObject* sender) {
            senders.push_back(sender);
            // fired before the text changes, so the handler can keep it
            EXPECT_EQ(f.Text(), "abc def ghi");
        };
        if (way == "paste") {
            Fill("new ");
            f.E().MoveCursorToOffset(4);
            f.edit->PasteFromClipboard();
            EXPECT_EQ(f.Text(), "abc new def ghi");
        } else if (way == "drop") {
            f.E().SelectOffsets(0, 4);
            const fw::TPoint drop = f.At(8);
            f.edit->MouseMove({}, drop.X, drop.Y);
            f.edit->DragDrop(f.edit, drop.X, drop.Y);
            EXPECT_EQ(f.Text(), "def abc ghi");
        } else {
            f.E().MoveCursorToOffset(3);
            f.E().InputText("x", true);
            EXPECT_EQ(f.Text(), "abcx def ghi");
        }
        ASSERT_EQ(senders.size(), 1u);
        EXPECT_EQ(senders[0], static_cast<fw::TObject*>(f.edit));
    }
}

TEST(RtEditClipboard, PasteTakesTheTextUpToItsFirstNulWithoutShowingProgress) {
    EditForm f;
    f.Load(Rtf("abcd"));
    fw::TClipboard& cb = fw::Clipboard();
    cb.Open();
    cb.Clear();
    cb.SetFormatData(fw::CF_TEXT, std::string("XY\0ZZ", 5) + std::string(3000, 'x'));
    cb.Close();
    int gauge = 0;
    f.E().OnSetGaugeValue = [&](TRtRTFText*, int) { ++gauge; };
    f.E().MoveCursorToOffset(4);
    f.edit->PasteFromClipboard();
    EXPECT_EQ(f.Text(), "abcdXY");
    EXPECT_EQ(gauge, 0);
    // the progress display is back for the next load
    f.E().LoadFromString(Rtf(std::string(3000, 'y')), "RTF");
    EXPECT_GT(gauge, 0);
}

TEST(RtEditClipboard, CopyKeepsTheProtectionMarkUnlessToldToDropIt) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "kept");
        EditForm f;
        f.Load(Rtf("open {\\shad fixed} open"));
        TProtectProp pp;
        if (drop) pp.Include(ppDontCopyProtectedAttribute);
        f.edit->SetProtectedProp(pp);
        f.edit->CopyText(true);
        const std::string rtf = fw::Clipboard().GetFormatData(kRtfFormat);
        EXPECT_NE(rtf.find("fixed"), std::string::npos);
        EXPECT_EQ(rtf.find("\\shad") == std::string::npos, drop) << rtf;
    }
}

TEST(RtEditClipboard, BeforePasteHandlerCanRefuse) {
    EditForm f;
    f.Load(Rtf("stay"));
    Fill("dropped");
    int calls = 0;
    f.edit->OnBeforePasteEvent = [&](fw::TObject* sender, bool& doIt, TParagraph* par) {
        EXPECT_EQ(sender, f.edit);
        ASSERT_NE(par, nullptr);
        EXPECT_EQ(TRtRTFText::ParText(par), "dropped");
        ++calls;
        doIt = false;
    };
    f.E().MoveCursorToOffset(4);
    f.edit->PasteFromClipboard();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.Text(), "stay");
}

TEST(RtEditClipboard, PastedBitmapBecomesPictureObjectAtCursor) {
    EditForm f;
    f.Load(Rtf("ab"));
    fw::TBitmap bmp(12, 8);
    bmp.Canvas().Brush().SetColor(fw::clRed);
    bmp.Canvas().FillRect(fw::Rect(0, 0, 12, 8));
    fw::Clipboard().Assign(bmp);
    f.E().MoveCursorToOffset(1);
    f.edit->PasteFromClipboard();
    ASSERT_EQ(f.E().TextObjects().size(), 1u);
    const TLine* l = f.E().Paragraphs->FirstLine;
    ASSERT_EQ(l->Len, 3);
    EXPECT_EQ(l->Ch(1), 1);
    EXPECT_TRUE(l->Attrs[1].Style.Contains(afsIsObject));
}

TEST(RtEditClipboard, CopyInsideOneCellGivesOnlyCellText) {
    EditForm f(500, 300);
    f.Load(Rtf("\\trowd\\cellx3000\\cellx6000\\pard\\intbl Alpha beta\\cell Gamma\\cell\\row\\pard after\\par"));
    ASSERT_TRUE(f.E().Paragraphs->Flags & parIsCell);
    f.E().SelectOffsets(0, 5);
    f.edit->CopyToClipboard();
    const std::string rtf = fw::Clipboard().GetFormatData(kRtfFormat);
    EXPECT_NE(rtf.find("Alpha"), std::string::npos);
    EXPECT_EQ(rtf.find("\\cell"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\trowd"), std::string::npos) << rtf;
    EXPECT_EQ(fw::Clipboard().AsText(), "Alpha");
}

// The text is kept in cp1252, as a field keeps it: a paste that would keep a letter cp1252
// lacks as "?" (or not at all) is refused whole, with one beep, and the text and its selection
// stay as they were; accented Latin letters and cp1252's own signs are pasted. RTF is judged by
// what it would keep: a letter given as the writer's own stand-in, or as a byte of a font in
// its own script, is taken as the writer chose. A web page's copy pastes as its plain text.
TEST(RtEditClipboard, APasteThatWouldKeepALetterAsAQuestionMarkIsRefusedWithABeep) {
    using testsupport::BeepCount;
    const std::string greekRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u928?\\u945?\\u960?\\u960?\\u940?}";
    struct Row {
        const char* name;
        const char* text;  // plain text offered (UTF-8), or nullptr
        std::string rtf;   // RTF offered ("" for none)
        std::string kept;  // what replaces "Ann Lee" when the paste is taken
        int beeps;         // 1: the paste is refused
        bool html = false; // the text comes from a web page, as HTML beside it
    };
    const std::vector<Row> rows = {
        {"Greek text", testsupport::kGreekName, "", "", 1},
        {"one Greek letter among Latin ones", "Ann \xCE\x94 Lee", "", "", 1},
        {"accented Latin text", testsupport::kLatinName, "", testsupport::kLatinNameCp1252, 0},
        {"cp1252's own signs", testsupport::kCp1252Extras, "", testsupport::kCp1252ExtrasBytes, 0},
        {"RTF with \"?\" for each Greek letter", testsupport::kGreekName, greekRtf, "", 1},
        {"RTF with no fallback for a Greek letter", nullptr, "{\\rtf1\\uc0 Pa\\u960\\u960 a}", "", 1},
        {"RTF of an accented Latin name", testsupport::kLatinName, Rtf("Zo\\'eb M\\u252?ller-\\'d8ster"),
         testsupport::kLatinNameCp1252, 0},
        {"RTF with a stand-in of its writer's", nullptr, Rtf("Pa\\u960 pp\\u940 a"), "Pappa", 0},
        {"RTF in a Greek font", "\xCE\x94\xCE\xAC",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset161 Arial Greek;}}\\f0 \\u916\\'c4\\u940\\'dc}", "\xC4\xDC", 0},
        {"RTF with a question mark of its own", "Ann?", Rtf("Ann?"), "Ann?", 0},
        {"a web page's Greek text", testsupport::kGreekName, "", "", 1, true},
        {"a web page's accented Latin name", testsupport::kLatinName, "", testsupport::kLatinNameCp1252, 0, true},
    };
    enum class Way { Paste, CtrlV, ShiftInsert, PasteMessage };
    const std::pair<Way, const char*> ways[] = {{Way::Paste, "PasteFromClipboard"},
                                                {Way::CtrlV, "Ctrl+V"},
                                                {Way::ShiftInsert, "Shift+Insert"},
                                                {Way::PasteMessage, "WM_PASTE"}};
    for (const Row& row : rows) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(row.name) + ", " + wayName);
            EditForm f;
            f.Load(Rtf("Name: Ann Lee"));
            f.driver->Focus(*f.edit);
            f.E().SelectOffsets(6, 7);
            ASSERT_EQ(f.Selected(), "Ann Lee");
            // what another program offers: its RTF and its Unicode text
            auto* offer = new QMimeData();
            if (!row.rtf.empty()) offer->setData("text/rtf", QByteArray::fromStdString(row.rtf));
            if (row.text) offer->setText(QString::fromUtf8(row.text));
            if (row.html) offer->setHtml("<p><b>" + QString::fromUtf8(row.text) + "</b></p>");
            QGuiApplication::clipboard()->setMimeData(offer);
            const int changesBefore = f.edit->Changes;
            BeepCount beeps;
            switch (way) {
            case Way::Paste: f.edit->PasteFromClipboard(); break;
            case Way::CtrlV: f.driver->PressKey('V', fw::TShiftState{fw::ssCtrl}); break;
            case Way::ShiftInsert: f.driver->PressKey(fw::VK_INSERT, fw::TShiftState{fw::ssShift}); break;
            case Way::PasteMessage: f.edit->Perform(fw::WM_PASTE); break;
            }
            EXPECT_EQ(beeps.Beeps(), row.beeps);
            if (row.beeps) {
                EXPECT_EQ(f.Text(), "Name: Ann Lee");
                EXPECT_EQ(f.Selected(), "Ann Lee");
                EXPECT_EQ(f.E().TextObjects().size(), 0u);
                // the paste itself reports no change (Ctrl+V reports one, as it does on any text)
                if (way != Way::CtrlV) {
                    EXPECT_EQ(f.edit->Changes, changesBefore);
                }
            } else {
                EXPECT_EQ(f.Text(), "Name: " + row.kept);
            }
        }
    }
}

// ---- with other programs, on a virtual X display ----

// Runs a program while the event loop keeps serving the clipboard (we own the selection it
// asks for); answers its standard output.
QByteArray RunServing(const QString& program, const QStringList& args, const QByteArray& input = {},
                      bool background = false) {
    QProcess p;
    if (background) p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(20000)) return "<not started>";
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    // a safety net only: the loop ends as soon as the program does
    QElapsedTimer guard;
    guard.start();
    while (p.state() != QProcess::NotRunning && guard.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        p.waitForFinished(20);
    }
    return p.readAllStandardOutput();
}

// The parent, on the offscreen platform, starts an X server of its own (on a display number
// the server itself chooses, so parallel test processes never race for one) and runs this
// test again on it with the xcb platform; the child does the checks against the real X
// clipboard.
TEST(RtEditClipboardInterop, X11ClipboardWithXclipAndUnrtf) {
    if (QGuiApplication::platformName() != "xcb") {
        SKIP_WITHOUT_PROGRAMS("Xvfb", "xclip", "unrtf");
        testsupport::XvfbDisplay xvfb;
        ASSERT_TRUE(xvfb.Start()) << "Xvfb did not report a display";
        testsupport::TempProgramFolder tmp;
        const std::string log = tmp.Path() + "child.log";
        // The X keyboard library copies its names with a strndup the address sanitizer's own
        // wrapper misreads, so a sanitized child runs without that one wrapper.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                        "intercept_strndup=0";
        const std::string cmd = "env DISPLAY=" + xvfb.Display() + " QT_QPA_PLATFORM=xcb ASAN_OPTIONS=" + asanOptions + " /proc/" +
                                std::to_string(getpid()) +
                                "/exe --gtest_filter=RtEditClipboardInterop.X11ClipboardWithXclipAndUnrtf >" + log +
                                " 2>&1";
        int status = -1;
        testsupport::CommandOutput(cmd, &status);
        const std::string output = testsupport::ReadFile(log);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    EditForm f;
    f.Load(Rtf("Ignore {\\b copied words} here"));
    f.E().SelectOffsets(7, 12);
    f.edit->CopyToClipboard();
    const QByteArray targets = RunServing("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(targets.split('\n').contains("text/rtf")) << targets.toStdString();
    const QByteArray rtf = RunServing("xclip", {"-selection", "clipboard", "-t", "text/rtf", "-o"});
    EXPECT_FALSE(rtf.contains('\0'));
    testsupport::TempProgramFolder tmp;
    const std::string file = tmp.Path() + "copied.rtf";
    testsupport::WriteFile(file, rtf.toStdString());
    const std::string text = testsupport::CommandOutput("unrtf --text '" + file + "' 2>/dev/null");
    EXPECT_NE(text.find("copied words"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ignore"), std::string::npos) << text;

    // RTF put on the clipboard by another program pastes with its formatting
    const std::string offered = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b strong}}";
    RunServing("xclip", {"-selection", "clipboard", "-t", "text/rtf", "-i"}, QByteArray::fromStdString(offered), true);
    // wait until the clipboard shows the other program's offer: our own copy above offers RTF
    // too, and stays on offer here until the news that xclip took the clipboard has come in
    QElapsedTimer guard;
    guard.start();
    while (fw::Clipboard().GetFormatData(kRtfFormat) != offered && guard.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EditForm g;
    g.Load(Rtf("x"));
    g.E().MoveCursorToOffset(1);
    g.edit->PasteFromClipboard();
    EXPECT_EQ(g.Text(), "xplain strong");
    EXPECT_TRUE(BoldAt(g.E(), 8));
    EXPECT_FALSE(BoldAt(g.E(), 2));

    // a PNG picture another program puts on the clipboard pastes as an embedded picture
    QImage img(6, 5, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 0));
    const std::string png = tmp.Path() + "pasted.png";
    ASSERT_TRUE(img.save(QString::fromStdString(png), "PNG"));
    RunServing("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", QString::fromStdString(png)}, {}, true);
    guard.restart();
    while ((fw::Clipboard().HasFormat(kRtfFormat) || !fw::Clipboard().HasFormat(fw::CF_BITMAP)) &&
           guard.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EditForm h;
    h.Load(Rtf("ab"));
    h.E().MoveCursorToOffset(1);
    h.edit->PasteFromClipboard();
    ASSERT_EQ(h.E().TextObjects().size(), 1u);
    const TLine* l = h.E().Paragraphs->FirstLine;
    ASSERT_EQ(l->Len, 3);
    EXPECT_TRUE(l->Attrs[1].Style.Contains(afsIsObject));
}

}  // namespace
}  // namespace window_clipboard_test
