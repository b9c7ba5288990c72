// Puzzles and the answer-bubble sheet on the test page: a crossword built when first drawn with
// numbered cells and "Across"/"Down" clues, student copies without letters and keys with them,
// a word find's filler letters kept between repaints, its word list in two columns, rebuilding
// a puzzle too wide for the device, the columns limit measured on the printer itself, and the
// bubbles filled on a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/graded_exams.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "exams/test_page.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/printer.h"
#include "page_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace test_page_puzzles_test {

namespace {

using namespace exams;
using namespace examstest;

data::questionfields Crossword() {
    data::questionfields q = Question(data::qtCrossword, "Solve the puzzle.", 4);
    const char* words[][2] = {{"RIVER", "Flowing water"}, {"DELTA", "Where a river meets the sea"},
                              {"RAIN", "Falls from clouds"}, {"LAKE", "Still water"}};
    q.QC = 4;
    for (int i = 0; i < 4; ++i) {
        q.ANM[size_t(i + 1)] = words[i][0];
        q.ANS[size_t(i + 1)] = words[i][1];
    }
    q.CR_COLOR = 0xC0C0C0;
    return q;
}

data::questionfields WordFind(std::vector<std::string> words) {
    data::questionfields q = Question(data::qtWordFind, "Find the words.", 2);
    q.QC = static_cast<int>(words.size());
    for (size_t i = 0; i < words.size(); ++i) q.ANS[i + 1] = words[i];
    q.MWAC = 10;
    return q;
}

bool IsLetter(const std::string& t) { return t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z'; }
bool IsNumber(const std::string& t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; }

struct PuzzlePage : ::testing::Test {
    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    TScreenSurface screen{700, 1600};
    TTestPage page;
    std::vector<TDrawnText> trace;
    void SetUp() override {
        ClearCurrentTest();
        fw::SetRandSeed(4242);
        data::CurrentTest.TestName = "Puzzle Test";
        AddSection("Puzzles", 0);
        page.SetSurface(&screen);
        page.ResetPageFont();
        page.Trace = &trace;
    }
    void TearDown() override { ClearCurrentTest(); }
    // A drawing pass on a page of settled size (a screen page that grows draws once more).
    void Redraw() {
        page.RedrawTest();
        trace.clear();
        page.RedrawTest();
    }
    data::questiontype& Q(int n = 1) { return *data::QuestionAt(1, n); }
    std::vector<std::string> Texts(bool (*pick)(const std::string&)) const {
        std::vector<std::string> out;
        for (const TDrawnText& t : trace)
            if (pick(t.Text)) out.push_back(t.Text);
        return out;
    }
    const TDrawnText* Find(const std::string& text) const {
        auto it = std::find_if(trace.begin(), trace.end(), [&](const TDrawnText& t) { return t.Text == text; });
        return it == trace.end() ? nullptr : &*it;
    }
};

TEST_F(PuzzlePage, CrosswordIsBuiltOnceAndItsCluesAreNumberedByStartCell) {
    data::AppendQuestion(Crossword(), 1);
    Redraw();
    data::questiontype& q = Q();
    ASSERT_TRUE(q.CR_CCW);
    EXPECT_FALSE(q.CR_CER);
    ASSERT_EQ(q.Placements.size(), 4u);
    EXPECT_EQ(q.CR_CL, TTestPage::ScreenPuzzleCellSize());
    EXPECT_LE(q.CR_NC, 25);
    const std::vector<data::TWordPlacement> built = q.Placements;
    // A second drawing keeps the layout.
    Redraw();
    EXPECT_EQ(q.Placements, built);

    // Start cells in row-then-column order get 1, 2, ...; words sharing a start cell share it.
    std::vector<std::pair<int, int>> starts;
    for (const auto& p : q.Placements) starts.emplace_back(p.WS2, p.WS1);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    bool across = false, down = false;
    for (const auto& p : q.Placements) {
        const int number =
            static_cast<int>(std::find(starts.begin(), starts.end(), std::make_pair(p.WS2, p.WS1)) - starts.begin()) + 1;
        const std::string clue = fw::IntToStr(number) + ". " + q.ANS[size_t(p.WS4)];
        EXPECT_NE(Find(clue), nullptr) << clue;
        (p.WS5 ? across : down) = true;
    }
    EXPECT_EQ(Find("Across") != nullptr, across);
    EXPECT_EQ(Find("Down") != nullptr, down);
    if (across) {
        EXPECT_TRUE(Find("Across")->Bold);
    }
    std::vector<std::string> numbers = Texts(IsNumber);
    EXPECT_EQ(numbers.size(), starts.size());
    // On screen every letter shows.
    size_t letters = 0;
    ASSERT_TRUE(RebuildPuzzleGrid(q));
    for (const CType& row : PuzzleResultGrid)
        for (uint8_t v : row) letters += v > 1;
    EXPECT_EQ(Texts(IsLetter).size(), letters);
}

TEST_F(PuzzlePage, EveryLetterShowsItsWholeGlyphInsideItsCell) {
    data::AppendQuestion(Crossword(), 1);
    Redraw();
    const int cell = TTestPage::ScreenPuzzleCellSize();
    // Clue "1" stands one pixel inside the top-left corner of its cell: the grid's origin.
    const TDrawnText* one = Find("1");
    ASSERT_NE(one, nullptr);
    const int left0 = one->X - 1, top0 = one->Y - 1;
    fw::TCanvas measure;
    measure.Font().Assign(TTextOutput::BaseFont());
    const std::vector<std::string> letters = Texts(IsLetter);
    ASSERT_FALSE(letters.empty());
    for (const TDrawnText& t : trace) {
        if (!IsLetter(t.Text)) continue;
        const int dx = ((t.X - left0) % cell + cell) % cell, dy = ((t.Y - top0) % cell + cell) % cell;
        EXPECT_GE(dx, 1) << t.Text;
        EXPECT_LE(dx + measure.TextWidth(t.Text), cell) << t.Text << " at " << t.X << "," << t.Y;
        EXPECT_GE(dy, 1) << t.Text;
        EXPECT_LE(dy + measure.TextHeight(t.Text), cell) << t.Text << " at " << t.X << "," << t.Y;
    }
}

TEST_F(PuzzlePage, StudentCopiesShowEmptyNumberedCellsAndKeysTheLetters) {
    data::AppendQuestion(Crossword(), 1);
    Redraw();
    ASSERT_TRUE(RebuildPuzzleGrid(Q()));
    size_t letters = 0;
    for (const CType& row : PuzzleResultGrid)
        for (uint8_t v : row) letters += v > 1;
    const size_t numbers = Texts(IsNumber).size();
    FakePrinterSurface paper(2550, 3300);
    page.SetSurface(&paper);
    page.PrinterOutput = page.PrintedCopy = true;
    Redraw();
    EXPECT_TRUE(Texts(IsLetter).empty());
    EXPECT_EQ(Texts(IsNumber).size(), numbers);
    page.AnswerKeyMode = true;
    Redraw();
    EXPECT_EQ(Texts(IsLetter).size(), letters);
    // The cell grows with the printer's resolution.
    EXPECT_EQ(paper.PixelsPerInch(), 96);
}

TEST_F(PuzzlePage, WordFindFillerLettersStayUntilTheNextBuild) {
    data::AppendQuestion(WordFind({"APPLE", "GRAPE", "LEMON", "MANGO"}), 1);
    Redraw();
    data::questiontype& q = Q();
    ASSERT_TRUE(q.CR_CCW);
    EXPECT_EQ(q.CR_NR, 10);
    EXPECT_EQ(q.CR_NC, 10);
    // Every cell shows a letter: the placed ones and a filler letter in every other cell.
    const std::vector<std::string> first = Texts(IsLetter);
    EXPECT_EQ(first.size(), 100u);
    Redraw();
    EXPECT_EQ(Texts(IsLetter), first);
    // The words' letters, upper-cased, are bold on screen.
    size_t bold = 0, letters = 0;
    for (const TDrawnText& t : trace) bold += IsLetter(t.Text) && t.Bold;
    ASSERT_TRUE(RebuildPuzzleGrid(q));
    for (const CType& row : PuzzleResultGrid)
        for (uint8_t v : row) letters += v > 1;
    EXPECT_EQ(bold, letters);
    EXPECT_GE(letters, std::string("APPLEGRAPELEMONMANGO").size() - 4);
    // A rebuild makes new filler letters.
    q.CR_CCW = false;
    Redraw();
    EXPECT_NE(Texts(IsLetter), first);
    // A printed student copy keeps the words in plain letters among the fillers.
    FakePrinterSurface paper(2550, 3300);
    page.SetSurface(&paper);
    page.PrinterOutput = page.PrintedCopy = true;
    Redraw();
    bold = 0;
    for (const TDrawnText& t : trace) bold += IsLetter(t.Text) && t.Bold;
    EXPECT_EQ(bold, 0u);
    EXPECT_EQ(Texts(IsLetter).size(), 100u);
}

TEST_F(PuzzlePage, WordListsSplitIntoTwoColumns) {
    struct Row {
        std::vector<std::string> words;
        size_t left;
    };
    const Row rows[] = {{{"OAK", "ELM", "ASH"}, 1}, {{"OAK", "ELM", "ASH", "FIR"}, 2}, {{"OAK"}, 1}};
    for (const Row& row : rows) {
        ClearCurrentTest();
        AddSection("Puzzles", 0);
        data::AppendQuestion(WordFind(row.words), 1);
        Redraw();
        const TDrawnText* first = Find(row.words[0]);
        ASSERT_NE(first, nullptr);
        size_t left = 0;
        for (const std::string& w : row.words) {
            const TDrawnText* t = Find(w);
            ASSERT_NE(t, nullptr) << w;
            if (t->X == first->X) ++left;
            else EXPECT_EQ(t->X, page.PageX(page.UsableWidth() / 2)) << w;
        }
        EXPECT_EQ(left, row.left) << row.words.size();
        // The right column starts level with the left one.
        if (row.words.size() > 1) {
            EXPECT_EQ(Find(row.words[row.left])->Y, first->Y);
        }
    }
}

// In the grading view the page keeps to its pane: a word find wider than the page is drawn
// with smaller cells, every letter inside the page and inside its cell; the editor's page grows
// for it instead.
TEST_F(PuzzlePage, GradingViewDrawsAWidePuzzleWithinThePage) {
    data::questionfields wide = WordFind({"ASTEROID", "ROCKET", "VENUS"});
    wide.MWAC = 25;
    data::AppendQuestion(wide, 1);
    TScreenSurface pane{450, 1600};
    page.SetSurface(&pane);
    page.ResetPageFont();
    Redraw();
    ASSERT_EQ(Q().CR_NC, 25);
    EXPECT_GT(page.NeededWidth, pane.Width());
    data::examresulttype exam;
    data::ViewedExam = &exam;
    page.GradingView = true;
    Redraw();
    EXPECT_LE(page.NeededWidth, pane.Width());
    fw::TCanvas measure;
    measure.Font().Assign(TTextOutput::BaseFont());
    measure.Font().SetStyle(fw::TFontStyles{}.Set(fw::TFontStyle::fsBold, true));
    const std::vector<std::string> letters = Texts(IsLetter);
    EXPECT_EQ(letters.size(), 625u);
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows;  // y: (left, right) of each letter
    for (const TDrawnText& t : trace)
        if (IsLetter(t.Text)) rows[t.Y].push_back({t.X, t.X + measure.TextWidth(t.Text)});
    EXPECT_EQ(rows.size(), 25u);
    for (auto& [y, row] : rows) {
        std::sort(row.begin(), row.end());
        EXPECT_LE(row.back().second, page.PageX(page.UsableWidth())) << y;
        // Letters of neighbouring columns never run into each other.
        for (size_t i = 1; i < row.size(); ++i) EXPECT_LT(row[i - 1].second, row[i].first) << y << " column " << i;
    }
    data::ViewedExam = nullptr;
    page.GradingView = false;
    page.SetSurface(&screen);
}

TEST_F(PuzzlePage, APuzzleTooWideForTheDeviceIsRebuilt) {
    data::questionfields stored = WordFind({"SUN", "MOON"});
    stored.QT = data::qtCrossword;
    stored.ANM[1] = "SUN";
    stored.ANM[2] = "MOON";
    stored.CR_CCW = true;
    stored.CR_CL = TTestPage::ScreenPuzzleCellSize();
    stored.CR_NR = 5;
    stored.CR_NC = 22;
    stored.Placements = {data::TWordPlacement{1, 1, pdAcross, 0, 1, true}, data::TWordPlacement{19, 3, pdAcross, 0, 2, true}};
    data::AppendQuestion(stored, 1);
    // On screen 22 columns fit the limit of 25: kept as stored.
    Redraw();
    EXPECT_EQ(Q().CR_NC, 22);
    // A narrow printer allows 15 columns: the puzzle is laid out again.
    FakePrinterSurface paper(400, 3300);
    page.SetSurface(&paper);
    page.PrinterOutput = page.PrintedCopy = true;
    EXPECT_EQ(page.PuzzleColumnsLimit(), 15);
    Redraw();
    EXPECT_LE(Q().CR_NC, 15);
    EXPECT_NE(Q().Placements, stored.Placements);
}

TEST_F(PuzzlePage, TheColumnsLimitIsMeasuredOnThePrinterItself) {
    struct Row {
        int32_t dpi, paperHundredths;
    };
    // The same sheet at two resolutions gives the same limit: width and cell scale together.
    const Row rows[] = {{300, 500}, {150, 500}, {300, 850}};
    std::map<int, int> limits;
    for (const Row& row : rows) {
        fw::TPrinter printer;
        printer.SetResolution(row.dpi);
        printer.SetPaperSize(row.paperHundredths, 1100);
        TPrinterSurface paper(printer);
        page.SetSurface(&paper);
        page.PrinterOutput = true;
        fw::TCanvas& c = paper.Canvas();
        c.Font().SetName("Times New Roman");
        c.Font().SetSize(18);
        const int32_t cell = c.TextHeight("ZZHI");
        const int expected = std::clamp(paper.Width() / cell - 2, 15, 25);
        EXPECT_EQ(page.PuzzleColumnsLimit(), expected) << row.dpi << " dpi";
        limits[row.paperHundredths * 1000 + row.dpi] = expected;
        page.PrinterOutput = false;
        page.SetSurface(&screen);
    }
    // A 5-inch sheet holds fewer than 25 columns of printed cells at any resolution.
    EXPECT_LT(limits[500300], 25);
    EXPECT_LE(std::abs(limits[500300] - limits[500150]), 1);
    EXPECT_EQ(limits[850300], 25);
    // On screen the limit is 25.
    EXPECT_EQ(page.PuzzleColumnsLimit(), 25);
}

TEST_F(PuzzlePage, AWordListThatCannotFitIsNotDrawn) {
    dialogs.AnswerOk();
    data::questionfields q = WordFind({"ABCDEFGHIJ"});  // ten letters never fit a 10 x 10 word find
    data::AppendQuestion(q, 1);
    Redraw();
    EXPECT_EQ(dialogs.Last().Text, "Could not create crossword puzzle, could not fit words.");
    EXPECT_TRUE(Q().CR_CER);
    EXPECT_TRUE(Texts(IsLetter).empty());
    // Not built again on the next drawing.
    Redraw();
    EXPECT_EQ(dialogs.Count(), 1u);
}

TEST_F(PuzzlePage, BubbleSheetFillsTheCorrectBubblesOnKeys) {
    for (int kind : {data::qtMultipleChoice, data::qtTrueFalse, data::qtMatching, data::qtFillIn, data::qtEssay})
        data::AppendQuestion(Question(kind, "Kind " + std::to_string(kind), 1), 1);
    FakePrinterSurface paper(1200, 3000);
    page.SetSurface(&paper);
    page.PrinterOutput = page.PrintedCopy = true;
    page.BubblePrinting = true;
    auto blank = [&] {
        paper.Canvas().Brush().SetColor(fw::clWhite);
        paper.Canvas().FillRect({0, 0, paper.Width(), paper.Height()});
    };
    blank();
    auto sheet = [&] {
        std::vector<std::string> texts;
        const TDrawnText* first = Find("1.");
        const int32_t end = Find("Puzzles") ? Find("Puzzles")->Y : 0;
        for (const TDrawnText& t : trace)
            if (first && t.Y >= first->Y && t.Y < end) texts.push_back(t.Text);
        return texts;
    };
    auto blackPixels = [&](int32_t top, int32_t bottom) {
        int n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < paper.Width(); ++x) n += paper.Canvas().Pixels(x, y) == fw::clBlack;
        return n;
    };
    Redraw();
    // The sheet comes after the header and before the first section.
    EXPECT_EQ(sheet(), (std::vector<std::string>{"1.", "A", "B", "C", "2.", "true", "false", "3.", "A", "1", "2", "B",
                                                 "1", "2", "4.", kAnswerBlank, "5."}));
    const int copyInk = blackPixels(Find("1.")->Y, Find("2.")->Y);
    page.AnswerKeyMode = true;
    blank();
    Redraw();
    EXPECT_GT(blackPixels(Find("1.")->Y, Find("2.")->Y), copyInk + 50) << "the key fills bubble B";
    // Not drawn unless asked for.
    page.BubblePrinting = false;
    Redraw();
    EXPECT_TRUE(sheet().empty());
}

}  // namespace
}  // namespace test_page_puzzles_test
