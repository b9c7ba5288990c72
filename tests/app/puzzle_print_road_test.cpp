// Printing puzzles end to end: a word find of five words at 25 letters and a crossword of 24
// words opened from the Exams page and printed through "  Print" in two random versions with
// answer keys, two copies, to the PDF printer. Read back from the PDF: every word and letter
// inside the usable width of the page, each exam's word or clue list on one page with its two
// columns side by side, and each exam on two pages: the grid below the header on the first,
// the list, which does not fit below the grid, on the second. The pages are kept as PNGs to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "app/app_road.h"
#include "app/exam_road_helpers.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/print_options.h"
#include "framework/core/dialogs.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "support/commands.h"

namespace puzzle_print_road_test {

using approad::AnswerPrintInVersionsWithKeys;
using approad::AppRoad;
using shell::TheMainForm;

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A word of the PDF (pdftotext -bbox): its page (from 1) and box in points.
struct PdfWord {
    std::string Text;
    int Page = 0;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

std::vector<PdfWord> PdfWords(const std::string& pdf) {
    const std::string html = testsupport::CommandOutput("pdftotext -bbox " + Quoted(pdf) + " - 2>/dev/null");
    std::vector<PdfWord> words;
    int page = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) ++page;
        if (html.compare(at, 6, "<word ") != 0) continue;
        PdfWord w;
        w.Page = page;
        if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.X0, &w.Y0, &w.X1,
                        &w.Y1) != 4)
            continue;
        const size_t open = html.find('>', at) + 1;
        w.Text = html.substr(open, html.find('<', open) - open);
        words.push_back(w);
    }
    return words;
}

// The first page of each exam: the page of its "Exam Code:" line.
std::vector<int> ExamStartPages(const std::vector<PdfWord>& words) {
    std::vector<int> starts;
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].Text == "Exam" && words[i + 1].Text == "Code:") starts.push_back(words[i].Page);
    return starts;
}

// The words of one exam: from its first page to the page before the next exam's.
std::vector<PdfWord> ExamWords(const std::vector<PdfWord>& words, const std::vector<int>& starts, size_t exam) {
    const int from = starts[exam], to = exam + 1 < starts.size() ? starts[exam + 1] : INT32_MAX;
    std::vector<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.Page >= from && w.Page < to) out.push_back(w);
    return out;
}

const PdfWord* FindWord(const std::vector<PdfWord>& words, const std::string& text) {
    const auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.Text == text; });
    return it == words.end() ? nullptr : &*it;
}

// Letter paper: the printable area starts a quarter inch in and the test's 0.75-inch margins
// follow, so the usable width runs from 72 to 540 points.
constexpr double kTextLeft = 72, kTextRight = 540, kPageHeight = 792;

struct PuzzlePrintRoad : AppRoad {
    // The teacher opens the test at line `line` of the Exams page and prints it in two random
    // versions with answer keys, two copies, to pdf; then closes the editor without saving.
    void PrintWithKeys(int line, const std::string& name, const std::string& pdf) {
        fw::Printer().SetFileName(pdf);
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, line);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        e.ProcessMessages();
        editor.RedrawTest();
        ASSERT_EQ(data::CurrentTest.TestName, name);
        Screenshot(editor, "editor");
        // The layout drawn on screen is new: "  Print" asks to save first, No keeps the file.
        Dialogs.Answer(fw::IDNO);
        AnswerPrintInVersionsWithKeys(Dialogs, Modals, 2, 2);
        Dialogs.Answer(fw::IDNO);  // add this exam to the gradebooks? No
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(pdf));
        Dialogs.Answer(fw::IDNO);
        editor.Close();
        Advance(0);
    }

    // Every page of the PDF as a PNG beside the screenshots, for a person to look at.
    static void KeepPages(const std::string& pdf, const std::string& name) {
        testsupport::CommandOutput("pdftoppm -r 60 -png " + Quoted(pdf) + " " +
                                   Quoted(testsupport::SnapshotFolder() + "app/PuzzlePrintRoad-" + name));
    }

    // Two keys and two copies; each exam's words inside the usable width and the page.
    static std::vector<std::vector<PdfWord>> Exams(const std::vector<PdfWord>& words, int& pagesEach) {
        const std::vector<int> starts = ExamStartPages(words);
        EXPECT_EQ(starts.size(), 4u);
        std::vector<std::vector<PdfWord>> exams;
        for (size_t i = 0; i < starts.size(); ++i) exams.push_back(ExamWords(words, starts, i));
        for (const PdfWord& w : words) {
            EXPECT_GE(w.X0, kTextLeft - 0.5) << w.Text << " on page " << w.Page;
            EXPECT_LE(w.X1, kTextRight + 0.5) << w.Text << " on page " << w.Page;
            EXPECT_LE(w.Y1, kPageHeight) << w.Text << " on page " << w.Page;
        }
        // Every exam takes as many pages as the first.
        pagesEach = starts.size() > 1 ? starts[1] - starts[0] : 0;
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], pagesEach) << "exam " << i;
        return exams;
    }
};

}  // namespace

TEST_F(PuzzlePrintRoad, WordFindOfTwentyFiveLettersPrintsWholeWithItsListTogether) {
    Seed("print_puzzles");
    const std::string pdf = Folder.File("wordfind.pdf");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        fw::SetRandSeed(977);
        PrintWithKeys(0, "Word Find Quiz", pdf);
        if (PdfToolsPresent()) {
            KeepPages(pdf, "wordfind");
            const std::vector<PdfWord> words = PdfWords(pdf);
            int pagesEach = 0;
            const std::vector<std::vector<PdfWord>> exams = Exams(words, pagesEach);
            // The grid fills the first page below the header; the list, which no longer fits
            // there, stands whole at the top of the second.
            EXPECT_EQ(pagesEach, 2);
            for (size_t i = 0; i < exams.size(); ++i) {
                // 625 letters: every column of every row is printed (the exam code's letter aside).
                size_t letters = 0;
                for (size_t k = 0; k < exams[i].size(); ++k) {
                    const std::string& t = exams[i][k].Text;
                    letters += t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z' && (k == 0 || exams[i][k - 1].Text != "Code:");
                }
                EXPECT_EQ(letters, 625u) << "exam " << i;
                // The list: PLANET and ORBIT on the left, COMET, GALAXY and NEBULA beside them.
                const PdfWord* first = FindWord(exams[i], "PLANET");
                const PdfWord* second = FindWord(exams[i], "COMET");
                ASSERT_TRUE(first && second) << "exam " << i;
                for (const char* word : {"PLANET", "ORBIT", "COMET", "GALAXY", "NEBULA"}) {
                    const PdfWord* w = FindWord(exams[i], word);
                    ASSERT_NE(w, nullptr) << word << " in exam " << i;
                    EXPECT_EQ(w->Page, first->Page) << word << " in exam " << i;
                }
                EXPECT_NEAR(second->Y0, first->Y0, 1) << "exam " << i;
                EXPECT_GT(second->X0, (kTextLeft + kTextRight) / 2 - 1) << "exam " << i;
                EXPECT_LT(first->X0, (kTextLeft + kTextRight) / 2) << "exam " << i;
            }
        }
        CloseMainWindow();
    });
}

TEST_F(PuzzlePrintRoad, CrosswordCluesPrintSideBySideOnOnePage) {
    Seed("print_puzzles");
    const std::string pdf = Folder.File("crossword.pdf");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        fw::SetRandSeed(977);
        PrintWithKeys(1, "Crossword Quiz", pdf);
        if (PdfToolsPresent()) {
            KeepPages(pdf, "crossword");
            const std::vector<PdfWord> words = PdfWords(pdf);
            int pagesEach = 0;
            const std::vector<std::vector<PdfWord>> exams = Exams(words, pagesEach);
            // The grid on the first page, the whole clue list on the second.
            EXPECT_EQ(pagesEach, 2);
            for (size_t i = 0; i < exams.size(); ++i) {
                const PdfWord* across = FindWord(exams[i], "Across");
                ASSERT_NE(across, nullptr) << "exam " << i;
                // The clue list: everything from "Across" on its page down; the right column
                // starts level with "Across", or one line lower when it starts with the blank
                // line before "Down".
                double rightTop = kPageHeight, firstClue = kPageHeight;
                for (const PdfWord& w : exams[i]) {
                    if (w.Page != across->Page || w.Y0 < across->Y0 - 1) continue;
                    if (w.X0 > (kTextLeft + kTextRight) / 2 - 1) rightTop = std::min(rightTop, w.Y0);
                    else if (w.Y0 > across->Y0 + 1) firstClue = std::min(firstClue, w.Y0);
                }
                // The first clue stands two lines below "Across" (the heading's blank line between).
                const double line = (firstClue - across->Y0) / 2;
                EXPECT_GE(rightTop, across->Y0 - 1) << "exam " << i;
                EXPECT_LE(rightTop, across->Y0 + line + 1) << "exam " << i;
                // Every clue is on that page.
                for (const char* clue : {"circles", "tail", "hottest", "windiest", "dwarf", "whole", "largest", "spins"}) {
                    const PdfWord* w = FindWord(exams[i], clue);
                    ASSERT_NE(w, nullptr) << clue << " in exam " << i;
                    EXPECT_EQ(w->Page, across->Page) << clue << " in exam " << i;
                }
                const PdfWord* down = FindWord(exams[i], "Down");
                ASSERT_NE(down, nullptr) << "exam " << i;
                EXPECT_EQ(down->Page, across->Page) << "exam " << i;
            }
        }
        CloseMainWindow();
    });
}

}  // namespace puzzle_print_road_test
