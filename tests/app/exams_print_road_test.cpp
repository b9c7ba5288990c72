// Printing a test end to end: a test of four question kinds, a 10-word crossword and a word find
// opened from the Exams page (the editor lays the puzzles out as it draws them), then "  Print" with
// three random versions, five copies and answer keys to the PDF printer. The PDF holds keys A,
// B, C followed by copies A, B, C, A, B, student copies without the fill-in answer, and the
// crossword's numbered clues; the test file on disk is the same byte for byte afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/app_road.h"
#include "data/maths_questions.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "exams/edit_test.h"
#include "exams/print_options.h"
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

}  // namespace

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
