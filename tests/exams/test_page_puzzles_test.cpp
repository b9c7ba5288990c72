// Puzzles and the answer-bubble sheet on the test page: a crossword built when first drawn with
// numbered cells and "Across"/"Down" clues, student copies without letters and keys with them,
// a word find's filler letters kept between repaints, its word list in two columns, rebuilding
// a puzzle too wide for the device, the columns limit measured on the printer itself, printed
// grids kept within the page with their lists on one sheet, and the bubbles filled on a key.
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
#include "reports/page_margins.h"
#include "support/commands.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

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

// The same margin on all four sides of the page.
void SetMargins(int32_t margin) {
    reports::PageMargins.Top = reports::PageMargins.Left = reports::PageMargins.Right = reports::PageMargins.Bottom = margin;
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

// Letter paper at 96 dpi as a printer gives it (8 x 10.5 inches printable) with 0.75-inch
// margins: usable width 624.
struct PrintedPuzzlePage : PuzzlePage {
    reports::TPageMargins screenMargins = reports::PageMargins;
    FakePrinterSurface paper{768, 1008};
    void SetUp() override {
        PuzzlePage::SetUp();
        SetMargins(72);
        page.SetSurface(&paper);
        page.PrinterOutput = page.PrintedCopy = page.AnswerKeyMode = true;
    }
    void TearDown() override {
        reports::PageMargins = screenMargins;
        PuzzlePage::TearDown();
    }
    // One printed copy, its sheets counted from 1.
    void Print() {
        page.Sheet = 1;
        trace.clear();
        page.RedrawTest();
    }
    // The grid's letters by row (page y), each with its left and right ends.
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> GridRows() const {
        fw::TCanvas measure;
        measure.Font().Assign(TTextOutput::BaseFont());
        measure.Font().SetStyle(fw::TFontStyles{}.Set(fw::TFontStyle::fsBold, true));
        std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows;
        for (const TDrawnText& t : trace)
            if (IsLetter(t.Text)) rows[t.Y].push_back({t.X, t.X + measure.TextWidth(t.Text)});
        for (auto& [y, row] : rows) std::sort(row.begin(), row.end());
        return rows;
    }
};

// Word finds of 10 to 25 letters printed with their keys: every column of the grid inside the
// usable width (cells shrink only where the grid would pass it, so 10, 15 and 20 letters print
// with the cells they always had) and the word list on one sheet with its two columns side by
// side, beside the grid where it fits below it and at the top of the next sheet otherwise.
TEST_F(PrintedPuzzlePage, WordFindGridAndWordListStayOnThePage) {
    const std::vector<std::string> pool = {"PLANET", "ORBIT",  "COMET", "GALAXY", "NEBULA", "METEOR", "SATURN", "ECLIPSE",
                                           "STAR",   "MOON",   "SUN",   "VENUS",  "MARS",   "PLUTO",  "ROCKET", "ASTEROID",
                                           "CRATER", "LUNAR",  "SOLAR", "COSMOS", "QUASAR", "PULSAR", "ZENITH", "URANUS"};
    struct Row {
        int letters;
        size_t words;
        bool listBesideGrid;
    };
    const Row rows[] = {{10, 5, true}, {15, 5, true}, {20, 5, true}, {25, 5, true}, {25, 24, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.letters) + " letters, " + std::to_string(row.words) + " words");
        ClearCurrentTest();
        AddSection("Puzzles", 0);
        data::questionfields q = WordFind(std::vector<std::string>(pool.begin(), pool.begin() + long(row.words)));
        q.MWAC = row.letters;
        data::AppendQuestion(q, 1);
        Print();
        ASSERT_TRUE(Q().CR_CCW);
        ASSERT_FALSE(Q().CR_CER);
        ASSERT_EQ(Q().CR_NC, row.letters);
        // Every cell printed, row after row one cell apart.
        const auto grid = GridRows();
        ASSERT_EQ(grid.size(), size_t(row.letters));
        const int32_t cell = std::next(grid.begin())->first - grid.begin()->first;
        const int32_t expected =
            row.letters <= 20 ? Q().CR_CL : std::min(Q().CR_CL, page.UsableWidth() / (row.letters + 1));
        EXPECT_EQ(cell, expected);
        int32_t gridSheet = 0;
        for (const TDrawnText& t : trace)
            if (IsLetter(t.Text)) gridSheet = t.Sheet;
        for (const auto& [y, letters] : grid) {
            EXPECT_EQ(letters.size(), size_t(row.letters)) << y;
            EXPECT_LE(letters.back().second, page.PageX(page.UsableWidth())) << y;
            // The first column stands one cell in from the left margin.
            EXPECT_GE(letters.front().first, page.PageX(cell)) << y;
            EXPECT_LT(letters.front().first, page.PageX(2 * cell)) << y;
        }
        // The word list: one sheet, the second column level with the first.
        const size_t split = row.words / 2;
        const TDrawnText* first = Find(pool[0]);
        const TDrawnText* second = Find(pool[split]);
        ASSERT_TRUE(first && second);
        for (size_t i = 0; i < row.words; ++i) {
            const TDrawnText* w = Find(pool[i]);
            ASSERT_NE(w, nullptr) << pool[i];
            EXPECT_EQ(w->Sheet, first->Sheet) << pool[i];
            EXPECT_EQ(w->X, page.PageX(i < split ? 0 : page.UsableWidth() / 2)) << pool[i];
        }
        EXPECT_EQ(second->Y, first->Y);
        EXPECT_EQ(first->Sheet == gridSheet, row.listBesideGrid);
        if (!row.listBesideGrid) {
            EXPECT_EQ(first->Sheet, gridSheet + 1);
            EXPECT_EQ(first->Y, reports::PageMargins.Top);
        }
        const TDrawnText* last = Find(pool[row.words - 1]);
        EXPECT_LE(last->Y + page.LineHeight, paper.Height() - reports::PageMargins.Bottom);
    }
}

// A crossword with a long clue list printed with its key: the grid inside the usable width and
// the "Across" and "Down" lists on one sheet, the second column starting at the list's top.
TEST_F(PrintedPuzzlePage, ClueListsStandSideBySideOnOneSheet) {
    const char* words[][2] = {
        {"PLANET", "A world that circles a star"},      {"ORBIT", "The path around the Sun"},
        {"COMET", "Icy visitor with a tail"},           {"GALAXY", "Billions of stars held together"},
        {"NEBULA", "Cloud of gas and dust"},            {"METEOR", "A shooting star"},
        {"SATURN", "The planet with bright rings"},     {"ECLIPSE", "When the Moon hides the Sun"},
        {"STAR", "Our Sun is one"},                     {"MOON", "Earth's only natural satellite"},
        {"ROCKET", "It carries astronauts into space"}, {"CRATER", "A bowl left by an impact"},
        {"VENUS", "The hottest planet"},                {"MARS", "The red planet"},
        {"ASTEROID", "A small rocky body"},             {"TELESCOPE", "It makes far things look near"},
        {"GRAVITY", "It holds the planets in orbit"},   {"COSMOS", "The universe as a whole"},
        {"JUPITER", "The largest planet"},              {"MERCURY", "The planet closest to the Sun"},
        {"URANUS", "It spins on its side"},             {"NEPTUNE", "The windiest planet"},
        {"PLUTO", "A dwarf planet"},                    {"SOLAR", "Of the Sun"},
    };
    data::questionfields q = Question(data::qtCrossword, "Use the clues to complete the crossword.", 10);
    q.QC = int(std::size(words));
    for (size_t i = 0; i < std::size(words); ++i) {
        q.ANM[i + 1] = words[i][0];
        q.ANS[i + 1] = words[i][1];
    }
    q.CR_COLOR = 0xC0C0C0;
    data::AppendQuestion(q, 1);
    Print();
    ASSERT_TRUE(Q().CR_CCW);
    ASSERT_FALSE(Q().CR_CER);
    for (const auto& [y, letters] : GridRows()) EXPECT_LE(letters.back().second, page.PageX(page.UsableWidth())) << y;
    // The list: the headings and every numbered clue.
    std::vector<const TDrawnText*> list;
    for (const TDrawnText& t : trace) {
        const size_t dot = t.Text.find(". ");
        if (t.Text == "Across" || t.Text == "Down" || (dot != std::string::npos && IsNumber(t.Text.substr(0, dot))))
            list.push_back(&t);
    }
    ASSERT_EQ(list.size(), std::size(words) + 2);
    int32_t leftTop = INT32_MAX, rightTop = INT32_MAX;
    for (const TDrawnText* t : list) {
        EXPECT_EQ(t->Sheet, list.front()->Sheet) << t->Text;
        EXPECT_LE(t->Y + page.LineHeight, paper.Height() - reports::PageMargins.Bottom) << t->Text;
        (t->X == page.PageX(0) ? leftTop : rightTop) = std::min(t->X == page.PageX(0) ? leftTop : rightTop, t->Y);
    }
    ASSERT_NE(rightTop, INT32_MAX) << "the list has a second column";
    EXPECT_EQ(rightTop, leftTop);
}

// A clue list longer than a whole sheet cannot move whole: its first column runs on to the next
// sheet and the second one starts at the top of that sheet, beside it; what follows the list
// comes below both columns.
TEST_F(PrintedPuzzlePage, AClueListLongerThanASheetContinuesBesideItsFirstColumn) {
    std::string longClue;
    for (int i = 0; i < 45; ++i) longClue += "a clue that goes on ";
    const char* words[] = {"PLANET", "ORBIT", "COMET", "NEBULA", "METEOR", "SATURN"};
    data::questionfields q = Question(data::qtCrossword, "Use the clues.", 10);
    q.QC = int(std::size(words));
    for (size_t i = 0; i < std::size(words); ++i) {
        q.ANM[i + 1] = words[i];
        q.ANS[i + 1] = longClue;
    }
    data::AppendQuestion(q, 1);
    data::AppendQuestion(Question(data::qtMultipleChoice, "What comes next?", 1), 1);
    Print();
    ASSERT_FALSE(Q().CR_CER);
    const auto across =
        std::find_if(trace.begin(), trace.end(), [](const TDrawnText& t) { return t.Text == "Across"; });
    const auto next =
        std::find_if(trace.begin(), trace.end(), [](const TDrawnText& t) { return t.Text == "What comes next?"; });
    ASSERT_TRUE(across != trace.end() && next != trace.end() && across < next);
    // The list's lines: its headings and the lines of its clues, by column.
    const int32_t right = page.PageX(page.UsableWidth() / 2);
    std::vector<TDrawnText> first, second;
    for (auto t = across; t != next; ++t)
        if (t->Text == "Across" || t->Text == "Down" || t->Text.find("clue") != std::string::npos)
            (t->X >= right ? second : first).push_back(*t);
    ASSERT_FALSE(second.empty());
    ASSERT_GT(first.back().Sheet, first.front().Sheet) << "the first column alone is longer than the rest of a sheet";
    EXPECT_EQ(second.front().Sheet, first.back().Sheet);
    EXPECT_EQ(second.front().Y, reports::PageMargins.Top);
    for (const std::vector<TDrawnText>* column : {&first, &second})
        for (size_t i = 0; i < column->size(); ++i) {
            const TDrawnText& t = (*column)[i];
            EXPECT_GE(t.Y, reports::PageMargins.Top) << t.Text;
            EXPECT_LE(t.Y + page.LineHeight, paper.Height() - reports::PageMargins.Bottom) << t.Text;
            if (i > 0 && (*column)[i - 1].Sheet == t.Sheet) EXPECT_GT(t.Y, (*column)[i - 1].Y) << t.Text;
        }
    // The next question: on the list's last sheet or later, below both columns there.
    const TDrawnText& last = second.back().Sheet >= first.back().Sheet ? second.back() : first.back();
    EXPECT_GE(next->Sheet, last.Sheet);
    if (next->Sheet == last.Sheet) {
        for (const std::vector<TDrawnText>* column : {&first, &second})
            for (const TDrawnText& t : *column)
                if (t.Sheet == next->Sheet) EXPECT_GT(next->Y, t.Y) << t.Text;
    }
}

// The printed 25-letter word find with its key read back from the PDF: every letter inside the
// page's usable width and the whole test, grid and word list, on one page.
TEST_F(PuzzlePage, PrintedWordFindPdfKeepsEveryLetterInsideThePage) {
    SKIP_WITHOUT_PROGRAMS("pdftotext");
    const std::vector<std::string> words = {"PLANET", "ORBIT", "COMET", "GALAXY", "NEBULA"};
    data::questionfields q = WordFind(words);
    q.MWAC = 25;
    data::AppendQuestion(q, 1);
    const reports::TPageMargins screenMargins = reports::PageMargins;
    fw::TPrinter printer;
    printer.SetResolution(300);
    printer.SetPaperSize(850, 1100);
    const std::string pdf = home.File("wordfind.pdf");
    printer.SetFileName(pdf);
    TPrinterSurface paper(printer);
    page.SetSurface(&paper);
    page.PrinterOutput = page.PrintedCopy = page.AnswerKeyMode = true;
    printer.BeginDoc();
    SetMargins(225);
    page.ResetPageFont();
    page.Sheet = 1;
    page.RedrawTest();
    printer.EndDoc();
    reports::PageMargins = screenMargins;
    page.SetSurface(&screen);
    page.PrinterOutput = page.PrintedCopy = page.AnswerKeyMode = false;
    testsupport::CommandOutput("pdftoppm -png -r 60 '" + pdf + "' '" + testsupport::SnapshotFolder() +
                               "/exams-wordfind-25'");
    // Words with their page (from 1) and box in points.
    struct Word {
        std::string text;
        int page;
        double x0, x1;
    };
    const std::string html = testsupport::CommandOutput("pdftotext -bbox '" + pdf + "' -");
    std::vector<Word> found;
    int pageNumber = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) ++pageNumber;
        if (html.compare(at, 6, "<word ") != 0) continue;
        Word w{"", pageNumber, 0, 0};
        double y0 = 0, y1 = 0;
        ASSERT_EQ(std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.x0, &y0,
                              &w.x1, &y1),
                  4);
        const size_t open = html.find('>', at) + 1;
        w.text = html.substr(open, html.find('<', open) - open);
        found.push_back(w);
    }
    EXPECT_EQ(pageNumber, 1);
    // The printable area starts a quarter inch in, the text 0.75 inch further: 72 to 540 points.
    size_t letters = 0;
    for (const Word& w : found) {
        letters += IsLetter(w.text);
        EXPECT_GE(w.x0, 72 - 0.5) << w.text;
        EXPECT_LE(w.x1, 540 + 0.5) << w.text;
    }
    EXPECT_EQ(letters, 625u);
    for (const std::string& word : words) {
        const auto it = std::find_if(found.begin(), found.end(), [&](const Word& w) { return w.text == word; });
        ASSERT_NE(it, found.end()) << word;
        EXPECT_EQ(it->page, 1) << word;
    }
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
