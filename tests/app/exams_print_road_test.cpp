// Printing a test end to end: a test of four question kinds, a 10-word crossword and a word find
// opened from the Exams page (the editor lays the puzzles out as it draws them), then "  Print" with
// three random versions, five copies and answer keys to the PDF printer. The PDF holds keys A,
// B, C followed by copies A, B, C, A, B, student copies without the fill-in answer, and the
// crossword's numbered clues; the test file on disk is the same byte for byte afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/app_road.h"
#include "app/exam_road_helpers.h"
#include "app/road_helpers.h"
#include "data/maths_questions.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "exams/edit_test.h"
#include "exams/print_options.h"
#include "exams/text_output.h"
#include "framework/core/dialogs.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "support/commands.h"

namespace exams_print_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

using ExamsPrintRoad = AppRoad;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The exam pages in print order: "key A", "copy B", ... read from the printed text.
std::vector<std::string> ExamSequence(const std::string& text) {
    std::vector<std::string> out;
    const std::regex mark("(ANSWER KEY)|Exam Code: ([A-Z])");
    bool key = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) {
            key = true;
        } else {
            out.push_back((key ? "key " : "copy ") + (*it)[2].str());
            key = false;
        }
    }
    return out;
}

// The text of each exam: from its "Exam Code" line to the next exam's title.
std::vector<std::string> ExamTexts(const std::string& text) {
    std::vector<std::string> out;
    size_t at = text.find("Exam Code: ");
    while (at != std::string::npos) {
        size_t next = text.find("Exam Code: ", at + 1);
        const size_t key = text.find("ANSWER KEY", at + 1);
        if (key != std::string::npos && key < next) next = key;
        out.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = text.find("Exam Code: ", at + 1);
    }
    return out;
}

// The first line of a header whose last word ends where the blank after it no longer fits
// before the page's wrap width: every word of it fits, the blank after it does not. Widths are
// the bold header font's, character by character, as the page measures a line.
std::string LineWhoseBlankDoesNotFit(exams::TTestPage& page) {
    const int32_t wrap = page.UsableWidth() - exams::kWrapGap;
    page.ResetPageFont();
    page.SetBold(true);
    auto width = [&](const std::string& text) {
        int32_t w = 0;
        for (char c : text) w += page.TextWidthOf(std::string(1, c));
        return w;
    };
    const std::vector<std::string> words = {"a",    "an",   "as",    "at",    "be",    "by",    "do",   "if",   "in",
                                            "is",   "it",   "no",   "of",    "on",    "or",    "so",    "to",   "up",
                                            "we",   "all",  "and",  "any",   "are",   "but",   "can",   "for",  "has",
                                            "may",  "not",  "one",  "our",   "the",   "use",   "was",   "way",  "who",
                                            "you",  "also", "each", "have",  "into",  "more",  "only",  "that", "them",
                                            "then", "this", "time", "what",  "when",  "with",  "word",  "your", "about",
                                            "after", "every", "first", "given", "other", "their", "there", "which"};
    std::vector<int32_t> wordWidth;
    for (const std::string& w : words) wordWidth.push_back(width(" " + w));
    std::string base = "Answer";
    while (width(base + " question") < wrap - 60) base += " question";
    const int32_t start = width(base), blank = width(" ");
    // Three more words: the first line ends with the last of them.
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = 0; j < words.size(); ++j)
            for (size_t k = 0; k < words.size(); ++k) {
                const int32_t end = start + wordWidth[i] + wordWidth[j] + wordWidth[k];
                if (end < wrap && end + blank >= wrap) {
                    page.ResetPageFont();
                    return base + " " + words[i] + " " + words[j] + " " + words[k];
                }
            }
    page.ResetPageFont();
    return std::string();
}

}  // namespace

// The teacher types a header whose first line ends with a word that just fits, the blank after
// it not: the page keeps the word on the first line and starts the second with the next word,
// and the printed exam carries the whole header.
TEST_F(ExamsPrintRoad, AHeaderWordThatFitsStaysOnItsLine) {
    Seed("print_exam");
    const std::string pdf = Folder.File("header.pdf");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        fw::Printer().SetFileName(pdf);
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        editor.RedrawTest();
        const std::string first = LineWhoseBlankDoesNotFit(editor.Page());
        ASSERT_FALSE(first.empty()) << "no line of these words ends where its blank no longer fits";
        const std::string rest = "Show your work. Write your answers in ink, inside the lines given for each "
                                 "question, and hand the paper in when the bell rings.";
        const std::string header = first + " " + rest;
        Modals.Then([&](testsupport::FormDriver& o) {
            ASSERT_EQ(o.Form().ClassName(), "TTestConfig");
            o.Find<fw::TMemo>("TestHeader").SetText("");
            approad::TypeInto(o, "TestHeader", header);
            o.Click("OkButton");
        });
        e.Click("TestOptions");
        ASSERT_EQ(data::CurrentTest.TestHeader, header);
        std::vector<std::string> lines;
        for (const exams::TDrawnText& t : approad::PageTexts(editor))
            if (t.Bold && (lines.empty() ? t.Text.rfind("Answer", 0) == 0 : lines.size() < 2)) lines.push_back(t.Text);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], first);
        EXPECT_EQ(lines[1].rfind("Show your work. ", 0), 0u) << "the second line starts with the next word";
        EXPECT_EQ(lines[1], rest.substr(0, lines[1].size()));
        Screenshot(editor, "print-header-wrapped");

        // Printed: one copy, the header's words all there.
        Dialogs.Answer(fw::IDNO);  // save the changed test first? No
        Dialogs.AnswerPrinterSetup({});
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TPrintOptions");
            f.Click("OkButton");
        });
        Dialogs.Answer(fw::IDNO);  // randomize the matching answers first? No
        Dialogs.AnswerPrint({});
        Dialogs.Answer(fw::IDNO);  // add this exam to the gradebooks? No
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(pdf));
        if (PdfToolsPresent()) {
            std::string text = testsupport::CommandOutput("pdftotext " + Quoted(pdf) + " -");
            std::replace(text.begin(), text.end(), '\n', ' ');
            EXPECT_NE(text.find(first.substr(first.rfind(' ', first.rfind(' ') - 1) + 1)), std::string::npos) << text;
            EXPECT_NE(text.find("hand the paper in when the bell rings."), std::string::npos) << text;
            testsupport::CommandOutput("pdftoppm -r 60 -png -f 1 -l 1 " + Quoted(pdf) + " " +
                                       Quoted(testsupport::SnapshotFolder() + "app/ExamsPrintRoad-header"));
        }
        Dialogs.Answer(fw::IDNO);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

TEST_F(ExamsPrintRoad, ThreeVersionsFiveCopiesWithKeys) {
    Seed("print_exam");
    const std::string testFile = Folder.File("TEST/SPACE.TST");
    const std::string original = testsupport::ReadFile(testFile);
    const std::string pdf = Folder.File("exam.pdf");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        fw::SetRandSeed(631);
        fw::Printer().SetFileName(pdf);
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        e.ProcessMessages();
        editor.RedrawTest();
        Screenshot(editor, "print-editor");
        // The start-up installed the one puzzle generator for the data layer's puzzle step.
        ASSERT_EQ(data::CrossWordObject(), &exams::TheCrossWordObject());
        // Drawing the page laid the crossword out.
        data::questiontype* crossword = data::QuestionAt(2, 1);
        ASSERT_NE(crossword, nullptr);
        ASSERT_TRUE(crossword->CR_CCW);
        ASSERT_EQ(crossword->Placements.size(), 10u);
        const std::vector<data::TWordPlacement> layout = crossword->Placements;

        // The layout is new, so "  Print" first asks to save: No keeps the file as it is.
        Dialogs.Answer(fw::IDNO);
        Dialogs.AnswerPrinterSetup({});
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TPrintOptions");
            auto& options = static_cast<exams::TPrintOptions&>(f.Form());
            f.Click("CheckBox2");
            f.ChooseItem("NumRandExams", 1);
            f.Click(*options.AnswerKeys->Buttons(1));
            EXPECT_EQ(options.NumRandExams->Text(), "3");
            EXPECT_TRUE(options.NumRandExams->Enabled());
            EXPECT_TRUE(options.RandomGroup->Enabled());
            Screenshot(f.Form(), "print-options");
            f.Click("OkButton");
        });
        fw::TPrintDialogRequest print;
        print.Copies = 5;
        print.Collate = true;
        Dialogs.AnswerPrint(print);
        Dialogs.Answer(fw::IDNO);  // add this exam to the gradebooks? No
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_EQ(Modals.FormsShown().back(), "TPrintOptions");
        ASSERT_TRUE(testsupport::FileExists(pdf));

        // The test on screen is as it was: same layout, same order.
        EXPECT_EQ(data::QuestionAt(2, 1)->Placements, layout);
        EXPECT_EQ(data::QuestionAt(1, 1)->QS, "Which planet is closest to the Sun?");
        EXPECT_EQ(data::QuestionAt(1, 1)->ANS[2], "Mercury");
        Screenshot(editor, "print-editor-after");
        // The crossword on screen, scrolled into view.
        editor.ScrollBox1->VertScrollBar().SetPosition(editor.PaintBox1->Height() / 2);
        Screenshot(editor, "print-editor-crossword");

        if (PdfToolsPresent()) {
            const std::string text = testsupport::CommandOutput("pdftotext -layout " + Quoted(pdf) + " -");
            EXPECT_EQ(ExamSequence(text), (std::vector<std::string>{"key A", "key B", "key C", "copy A", "copy B", "copy C",
                                                                    "copy A", "copy B"}));
            const std::vector<std::string> exams = ExamTexts(text);
            ASSERT_EQ(exams.size(), 8u);
            for (size_t i = 0; i < exams.size(); ++i) {
                const bool key = i < 3;
                EXPECT_EQ(exams[i].find("Answer: ") != std::string::npos, key) << "exam " << i << "\n" << exams[i];
                EXPECT_NE(exams[i].find("Space Unit Test"), std::string::npos) << i;
                // The crossword's clues, numbered, under their headings.
                EXPECT_TRUE(std::regex_search(exams[i], std::regex(R"(\b1\. \S)"))) << exams[i];
                EXPECT_NE(exams[i].find("Across"), std::string::npos) << i;
                EXPECT_NE(exams[i].find("Down"), std::string::npos) << i;
                for (const char* clue : {"Icy visitor with a tail", "The planet with bright rings", "Earth's only natural"})
                    EXPECT_NE(exams[i].find(clue), std::string::npos) << clue << " in exam " << i;
            }
            // The keys show the crossword's letters; student copies leave the cells empty.
            auto gridLetters = [](const std::string& exam) {
                const size_t from = exam.find("complete the crossword."), to = exam.find("Across");
                if (from == std::string::npos || to == std::string::npos || to < from) return -1;
                const std::string grid = exam.substr(from + 23, to - from - 23);
                const std::regex letter(R"((^|\s)[A-Z](?=\s))");
                return static_cast<int>(std::distance(std::sregex_iterator(grid.begin(), grid.end(), letter), std::sregex_iterator()));
            };
            for (size_t i = 0; i < exams.size(); ++i) {
                if (i < 3) EXPECT_GE(gridLetters(exams[i]), 40) << exams[i];
                else EXPECT_EQ(gridLetters(exams[i]), 0) << exams[i];
            }

            // Every copy carries the word find: its grid and its words.
            for (size_t i = 0; i < exams.size(); ++i) {
                EXPECT_NE(exams[i].find("Find the space words in the grid."), std::string::npos) << i;
                for (const char* word : {"ASTEROID", "ROCKET", "VENUS"})
                    EXPECT_NE(exams[i].find(word), std::string::npos) << word << " in exam " << i;
            }
            // The pages of the crossword and the word find, for a person to look at.
            const std::string png = testsupport::SnapshotFolder() + "app/ExamsPrintRoad-printed";
            testsupport::CommandOutput("pdftoppm -r 50 -png " + Quoted(pdf) + " " + Quoted(png));
        }

        // The file on disk was never touched.
        EXPECT_EQ(testsupport::ReadFile(testFile), original);
        Dialogs.Answer(fw::IDNO);
        editor.Close();
        Advance(0);
        EXPECT_EQ(testsupport::ReadFile(testFile), original);
        CloseMainWindow();
    });
}
}  // namespace exams_print_road_test
