// The test editor end to end: a test of five question kinds opened from the Exams page, a
// question selected and opened by a second click, Del with the auto-save file and "Undo
// Delete", then a new test given a section and saved with OK into its own file and the TEST
// index.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/import_sections.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/random.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"

namespace exams_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// Where the editor's page draws a text now (page coordinates of the paint box).
exams::TDrawnText PagePlace(exams::TEditTest& editor, const std::string& text) {
    std::vector<exams::TDrawnText> trace;
    editor.Page().Trace = &trace;
    editor.RedrawTest();
    editor.Page().Trace = nullptr;
    auto it = std::find_if(trace.begin(), trace.end(), [&](const exams::TDrawnText& t) { return t.Text == text; });
    EXPECT_NE(it, trace.end()) << text;
    return it == trace.end() ? exams::TDrawnText{} : *it;
}

struct ExamsRoad : AppRoad {
    // After the start-up: the first test of the Exams page opened in the test editor.
    exams::TEditTest& OpenFirstTest() {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        d.ChooseItem("SelectExamLB", 0);
        d.Click("BitBtn2");
        EXPECT_TRUE(exams::EditTest->Visible());
        return *exams::EditTest;
    }
};

}  // namespace

TEST_F(ExamsRoad, EditAFiveKindTestThenSaveANewOne) {
    Seed("five_kinds");
    Run([&] {
        exams::TEditTest& editor = OpenFirstTest();
        ASSERT_TRUE(editor.Visible());
        testsupport::FormDriver d = Drive(*TheMainForm);
        testsupport::FormDriver e = Drive(editor);
        EXPECT_EQ(e.TextOf("TotalTestPoints"), "Test Points: 12.5");
        EXPECT_EQ(editor.Caption(), "Edit Test - Five Kinds Quiz");
        Screenshot(editor, "page");

        // One click selects the question, a second opens the question editor.
        const exams::TDrawnText tf = PagePlace(editor, "Water boils at 100 degrees Celsius at sea level.");
        e.ClickAt(*editor.PaintBox1, tf.X + 4, tf.Y + 3);
        EXPECT_EQ(data::QuestionAt(1, 2)->Selected, 1);
        EXPECT_TRUE(editor.DeleteQuestion->Enabled());
        Screenshot(editor, "selected");
        const size_t modals = Modals.FormsShown().size();
        Modals.Then([](testsupport::FormDriver& q) { q.Click("CancelButton"); });
        e.ClickAt(*editor.PaintBox1, tf.X + 4, tf.Y + 3);
        ASSERT_EQ(Modals.FormsShown().size(), modals + 1);
        EXPECT_EQ(Modals.FormsShown().back(), "TEditQuestion");

        // Del removes it and writes the auto-save copy; Undo Delete puts it back.
        e.Focus("TestOptions");
        e.PressKey(fw::VK_DELETE);
        EXPECT_EQ(data::TotalQuestionCount(), 4);
        EXPECT_TRUE(editor.UndoDelete->Visible());
        ASSERT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
        {
            data::TMemIniFile autoSave(data::AutoSaveTestPath());
            EXPECT_EQ(autoSave.ReadString("Main", "AUTOSAVEOF", ""), Folder.File("TEST/KINDS.TST"));
            EXPECT_EQ(autoSave.ReadString("Section1", "NQ", ""), "2");
        }
        EXPECT_EQ(e.TextOf("TotalTestPoints"), "Test Points: 11.5");
        Screenshot(editor, "deleted");
        e.Click("UndoDelete");
        EXPECT_EQ(data::TotalQuestionCount(), 5);
        EXPECT_FALSE(editor.UndoDelete->Visible());
        EXPECT_EQ(e.TextOf("TotalTestPoints"), "Test Points: 12.5");
        EXPECT_EQ(PagePlace(editor, "Water boils at 100 degrees Celsius at sea level.").Y, tf.Y);

        // The data-bank import's question picker, closed without importing, leaves the
        // editor's auto-save copy where it is: only the editor's own close removes it.
        ASSERT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TImportSections");
            auto& dialog = static_cast<exams::TImportSections&>(f.Form());
            const int line = dialog.SectionLB->Items().IndexOf("     Part Two");
            ASSERT_GE(line, 0);
            dialog.SectionLB->SetChecked(line, true);
            dialog.SectionLBClickCheck(line);
            Modals.Then([&](testsupport::FormDriver& p) {
                ASSERT_EQ(p.Form().ClassName(), "TEditTest");
                EXPECT_TRUE(static_cast<exams::TEditTest&>(p.Form()).PickerMode);
                p.ProcessMessages();
                Screenshot(p.Form(), "picker");
                p.Click("ImportCancelButton");
            });
            f.Click("OkButton");
        });
        editor.QuestionsfromDataBank1->Click();
        Advance(0);
        EXPECT_EQ(Modals.FormsShown().back(), "TEditTest");
        EXPECT_TRUE(editor.Visible());
        EXPECT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
        EXPECT_EQ(data::TotalQuestionCount(), 5);

        // F1 opens the editor's help page (context 11) in the browser.
        e.PressKey(fw::VK_F1);
        ASSERT_FALSE(Urls.Opened.empty());
        EXPECT_NE(Urls.Opened.back().find("runhelp.cgi?HLPN=11"), std::string::npos) << Urls.Opened.back();

        // Unchanged again: closing asks nothing and removes the auto-save copy.
        const size_t boxes = Dialogs.Count();
        editor.Close();
        Advance(0);
        EXPECT_EQ(Dialogs.Count(), boxes);
        EXPECT_FALSE(testsupport::FileExists(data::AutoSaveTestPath()));
        ASSERT_TRUE(TheMainForm->Visible());

        // A new test: its options, then its first section and question.
        Dialogs.Answer(fw::IDNO).AnswerOk();
        Modals.Then([](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TTestConfig");
            f.Focus("TestName");
            f.TypeKeys("Forces Quiz");
            f.Click("OkButton");
        });
        Modals.Then([](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TEditSection");
            f.Focus("SectionName");
            f.TypeKeys("Forces");
            f.Click("OkButton");
        });
        Modals.Then([](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TEditQuestion");
            f.Click("CancelButton");
        });
        d.Click("NewExam");
        Advance(0);
        ASSERT_TRUE(editor.Visible());
        EXPECT_TRUE(editor.AddQuestion->Enabled());
        EXPECT_EQ(PagePlace(editor, "Forces").X, editor.Page().PageX(0));
        Screenshot(editor, "new-test");
        ASSERT_TRUE(testsupport::FileExists(data::AutoSaveTestPath()));
        // A new test already has its own file name in the TEST folder, so OK saves it there
        // without the Save As dialog (which the window tests drive with its reserved names).
        const std::string saved = data::CurrentTestFile;
        EXPECT_EQ(saved.rfind(Folder.File("TEST/"), 0), 0u) << saved;
        const size_t before = Dialogs.Count();
        e.Click("ImportOKButton");
        Advance(0);
        EXPECT_EQ(Dialogs.Count(), before);
        EXPECT_FALSE(editor.Visible());
        ASSERT_TRUE(testsupport::FileExists(saved));
        EXPECT_FALSE(testsupport::FileExists(data::AutoSaveTestPath()));
        {
            data::TMemIniFile file(saved);
            EXPECT_EQ(file.ReadString("Main", "TestName", ""), "Forces Quiz");
            EXPECT_EQ(file.ReadString("Section1", "N", ""), "Forces");
        }
        EXPECT_GE(data::FindIndexEntryByFile(data::TestIndex, saved), 1);
        ASSERT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Five Kinds Quiz", "Forces Quiz"}));
        Screenshot(*TheMainForm, "exams-page");
        CloseMainWindow();
    });
}
// A question written in the question editor keeps its text as rich text; selected on the
// page, that text shows green like the rest of the selected question, and black again once
// the selection moves on.
TEST_F(ExamsRoad, ASelectedRichTextQuestionShowsInTheSelectionsColour) {
    Seed("five_kinds");
    Run([&] {
        exams::TEditTest& editor = OpenFirstTest();
        testsupport::FormDriver e = Drive(editor);
        const exams::TDrawnText tf = PagePlace(editor, "Water boils at 100 degrees Celsius at sea level.");
        e.ClickAt(*editor.PaintBox1, tf.X + 4, tf.Y + 3);
        Modals.Then([](testsupport::FormDriver& q) { q.Click("OkButton"); });
        e.ClickAt(*editor.PaintBox1, tf.X + 4, tf.Y + 3);
        ASSERT_EQ(Modals.FormsShown().back(), "TEditQuestion");
        ASSERT_EQ(data::QuestionAt(1, 2)->QS.rfind("{\\rtf1", 0), 0u);
        ASSERT_EQ(data::QuestionAt(1, 2)->Selected, 1);
        const exams::TDrawnText rich = PagePlace(editor, "{rich text}");
        EXPECT_EQ(rich.Y, tf.Y);
        // The pixels of the question's line that are clearly green.
        auto greenPixels = [&](const std::string& name) {
            e.ProcessMessages();
            const std::string shot = Screenshot(editor, name);
            const auto picture = testsupport::Snapshot(editor);
            const fw::TRect page = testsupport::RectOnSnapshot(editor, *editor.ScrollBox1);
            const int top = page.Top + rich.Y - editor.ScrollBox1->VertScrollBar().Position();
            int green = 0;
            for (int y = top; y < top + editor.Page().LineHeight; ++y)
                for (int x = page.Left + rich.X; x < page.Right; ++x) {
                    const fw::TColor c = picture->PixelColor(x, y);
                    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                    green += g > r + 40 && g > b + 40;
                }
            return green;
        };
        EXPECT_GT(greenPixels("rich-text-selected"), 50);
        // A click on another question moves the selection there.
        const exams::TDrawnText first = PagePlace(editor, "Which city is the capital of France?");
        e.ClickAt(*editor.PaintBox1, first.X + 4, first.Y + 3);
        ASSERT_EQ(data::QuestionAt(1, 2)->Selected, 0);
        EXPECT_EQ(greenPixels("rich-text-unselected"), 0);
        Dialogs.Answer(fw::IDNO);  // save the changes? No
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// A test of a thousand one-line questions, as a data bank grows to, opens in the test editor
// (its page is far taller than one bitmap may be) and the teacher scrolls to its last
// question, which shows there; nothing but the page is shown.
TEST_F(ExamsRoad, AThousandQuestionTestOpensAndScrollsToItsLastQuestion) {
    Seed("five_kinds");
    std::string bank = "[Main]\r\nNumberSections=1\r\nTestName=Question Bank\r\nNF=0\r\n\r\n"
                       "[Section1]\r\nN=Bank\r\nP=1000\r\nUP=0\r\nDB=1\r\nNQ=1000\r\n";
    for (int n = 1; n <= 1000; ++n)
        bank += "\r\n[1Quest" + std::to_string(n) + "]\r\nQT=6\r\nQS=Bank question " + std::to_string(n) +
                "\r\nQC=0\r\nQP=1\r\nPVIEW2=1\r\nFILLINA=answer " + std::to_string(n) +
                "\r\nTAFN=Times New Roman\r\nTAFS=10\r\n";
    testsupport::WriteFile(Folder.File("TEST/BANK.TST"), bank);
    // Listed in the tests' index beside the seed's test.
    const std::string setup = testsupport::ReadFile(Folder.File("TSETUP.TST"));
    testsupport::WriteFile(Folder.File("TSETUP.TST"),
                           approad::Replaced(setup, "[TESTs]\r\nNT=1\r\n", "[TESTs]\r\nNT=2\r\n") +
                               "\r\n[TEST2]\r\nFN=" + Folder.File("TEST/BANK.TST") + "\r\nN=Question Bank\r\nC=Science\r\n");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        const int at = TheMainForm->SelectExamLB->Items().IndexOf("Question Bank");
        ASSERT_GE(at, 0);
        d.ChooseItem("SelectExamLB", at);
        const size_t boxes = Dialogs.Count();
        d.Click("BitBtn2");
        exams::TEditTest& editor = *exams::EditTest;
        ASSERT_TRUE(editor.Visible());
        testsupport::FormDriver e = Drive(editor);
        e.ProcessMessages();
        EXPECT_EQ(Dialogs.Count(), boxes) << Dialogs.Last().Text;
        EXPECT_EQ(data::TotalQuestionCount(), 1000);
        EXPECT_EQ(e.TextOf("TotalTestPoints"), "Test Points: 1000");
        EXPECT_GT(editor.PaintBox1->Height(), 32768);
        Screenshot(editor, "thousand-questions-top");

        // The teacher drags the bar to the end of the page: the last question shows.
        const exams::TDrawnText last = PagePlace(editor, "Bank question 1000");
        EXPECT_EQ(PagePlace(editor, "1000.").Y, last.Y);
        editor.ScrollBox1->VertScrollBar().SetPosition(editor.PaintBox1->Height());
        e.ProcessMessages();
        const int top = editor.ScrollBox1->VertScrollBar().Position();
        EXPECT_GT(last.Y, top);
        EXPECT_LT(last.Y + 40, top + editor.ScrollBox1->Height());
        const std::string shot = Screenshot(editor, "thousand-questions-last");
        const auto picture = testsupport::Snapshot(editor);
        const fw::TRect page = testsupport::RectOnSnapshot(editor, *editor.ScrollBox1);
        // Ink in the last question's line (blank, number and text), where it stands on screen.
        const int y = page.Top + last.Y - top;
        EXPECT_GT(testsupport::InkPixels(*picture, fw::Rect(page.Left, y, page.Right, y + editor.Page().LineHeight), 0),
                  100)
            << shot;
        EXPECT_EQ(Dialogs.Count(), boxes);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}


// A question's "Do Not Randomize (Keep Order)" changed alone in the question editor is a change
// of the test: OK in the editor saves it, ticked and then unticked again.
TEST_F(ExamsRoad, KeepOrderChangedAloneIsSaved) {
    Seed("five_kinds");
    Run([&] {
        exams::TEditTest& editor = OpenFirstTest();
        ASSERT_TRUE(editor.Visible());
        testsupport::FormDriver d = Drive(*TheMainForm);
        testsupport::FormDriver e = Drive(editor);
        const std::string file = data::CurrentTestFile;
        for (const char* stored : {"1", "0"}) {
            // The multiple-choice question, selected and opened with "Edit".
            data::QuestionAt(1, 1)->Selected = 1;
            editor.UpdateEditButtons();
            Modals.Then([&](testsupport::FormDriver& q) {
                EXPECT_EQ(q.Form().ClassName(), "TEditQuestion");
                q.Click("NoRandom");
                Screenshot(q.Form(), std::string("keep-order-") + stored);
                q.Click("OkButton");
            });
            e.Click("EditQuestionB");
            EXPECT_EQ(data::QuestionAt(1, 1)->NORA, *stored == '1');
            e.Click("ImportOKButton");
            Advance(0);
            ASSERT_FALSE(editor.Visible());
            EXPECT_EQ(IniValues(file, {"1Quest1/NORA"}), stored);
            d.ChooseItem("SelectExamLB", 0);
            d.Click("BitBtn2");
            ASSERT_TRUE(editor.Visible());
        }
        e.Click("ImportOKButton");
        Advance(0);
        CloseMainWindow();
    });
}

// A 25-letter word find written through the question editor is wider than the pane of a narrow
// window: made narrower, the window keeps the page as wide as the word find, and the teacher
// scrolls across it without losing the place scrolled to.
TEST_F(ExamsRoad, ANarrowWindowScrollsAcrossAWideWordFind) {
    Seed("five_kinds");
    Run([&] {
        exams::TEditTest& editor = OpenFirstTest();
        ASSERT_TRUE(editor.Visible());
        testsupport::FormDriver e = Drive(editor);
        Modals.Then([&](testsupport::FormDriver& q) {
            approad::ChooseText(q, "QuestionTypeCB", "Word Find");
            approad::TypeInto(q, "QuestionEditor", "Find the planets.");
            approad::ChooseText(q, "ComboBox1", "3");
            approad::TypeInto(q, "AnswerA", "MERCURY");
            approad::TypeInto(q, "AnswerB", "NEPTUNE");
            approad::TypeInto(q, "AnswerC", "SATURN");
            approad::ChooseText(q, "WordsAcrossDown", "25");
            q.Click("OkButton");
        });
        // The word find's letters come from the program's random generator: seeded, the road
        // draws the same grid every day.
        fw::SetRandSeed(7);
        e.Click("AddQuestion");
        e.ProcessMessages();
        editor.RedrawTest();
        const int need = editor.Page().NeededWidth;
        ASSERT_TRUE(e.ResizeWindow(640, 500));
        editor.RedrawTest();
        ASSERT_GT(need, editor.ScrollBox1->PaneWidth());
        EXPECT_EQ(editor.PaintBox1->Width(), need);
        // Scrolled to the word find's right edge, then the window is resized again.
        fw::TControlScrollBar& bar = editor.ScrollBox1->HorzScrollBar();
        editor.ScrollBox1->VertScrollBar().SetPosition(editor.PaintBox1->Height());
        bar.SetPosition(bar.Range());
        e.ProcessMessages();
        const int position = bar.Position();
        ASSERT_GT(position, 0);
        Screenshot(editor, "wide-word-find");
        ASSERT_TRUE(e.ResizeWindow(640, 520));
        EXPECT_EQ(editor.PaintBox1->Width(), need);
        EXPECT_EQ(bar.Position(), position);
        Screenshot(editor, "wide-word-find-resized");
        Dialogs.Answer(fw::IDNO);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace exams_road_test
