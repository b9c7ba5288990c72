// Crosswords and word finds on the test page: the layout is built with the puzzle generator
// when the question has none that fits the device, a word find's filler letters are made once
// (and kept until the next build), and the grid is drawn cell by cell followed by the word list
// or the numbered "Across" and "Down" clues in two columns.
//
// The cell size is kept with the question in screen pixels; on paper it is scaled by the
// printer's resolution and shrunk where the grid would pass the page's usable width. On paper a
// list in two columns is kept on one sheet, its columns side by side. The columns limit is
// measured on the device drawn on, so a puzzle built for the screen is not rebuilt for paper
// only because two devices were mixed.
#include <algorithm>
#include <functional>
#include <vector>

#include "data/graded_exams.h"
#include "data/server_ports.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "exams/puzzle_layout.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "reports/page_margins.h"

namespace exams {

namespace {

constexpr int kColumnsMin = 15, kColumnsMax = 25;
constexpr const char* kCellMeasureText = "ZZHI";

using fw::U;
using reports::PageMargins;

// The height of "ZZHI" in Times New Roman 18 on the canvas given, its font put back.
int32_t CellSizeOn(fw::TCanvas& canvas) {
    const fw::TFont saved = canvas.Font();
    canvas.Font().SetName("Times New Roman");
    canvas.Font().SetSize(18);
    canvas.Font().SetStyle({});
    const int32_t h = canvas.TextHeight(kCellMeasureText);
    canvas.SetFont(saved);
    return h;
}

bool HasLetter(uint8_t cell) { return cell != kEmptyCell && cell != kBlockMarker; }

std::vector<std::string> PuzzleWords(const data::questionfields& q) {
    std::vector<std::string> words;
    const bool wordFind = q.QT == data::qtWordFind;
    for (int k = 1; k <= std::clamp(q.QC, 0, data::kMaxAnswers); ++k) words.push_back(wordFind ? q.ANS[U(k)] : q.ANM[U(k)]);
    return words;
}

void ShowBuildStatus(bool printing, const data::questionfields& q) {
    if (printing || !data::UiPorts().ShowStatus) return;
    data::UiPorts().ShowStatus(q.QT == data::qtWordFind ? "Creating Word Find" : "Creating Crossword", "Please wait...");
}

void HideBuildStatus(bool printing) {
    if (!printing && data::UiPorts().HideStatus) data::UiPorts().HideStatus();
}

// One numbered start cell of a crossword, in row-then-column order; Clue is its 1-based
// position in that order, the number a handed-in exam answers it by.
struct TNumberedWord {
    data::TWordPlacement Placement;
    int Number = 0;
    int Clue = 0;
};

std::vector<TNumberedWord> NumberedWords(data::questionfields& q) {
    data::SortPuzzleWords(q);
    std::vector<TNumberedWord> list;
    int number = 0;
    for (size_t i = 0; i < q.SortedPlacements.size(); ++i) {
        const data::TWordPlacement& p = q.SortedPlacements[i];
        const bool sameCell = i > 0 && p.WS1 == q.SortedPlacements[i - 1].WS1 && p.WS2 == q.SortedPlacements[i - 1].WS2;
        if (!sameCell) ++number;
        list.push_back({p, number, static_cast<int>(i) + 1});
    }
    q.SortedPlacements.clear();
    return list;
}

}  // namespace

int32_t TTestPage::ScreenPuzzleCellSize() {
    fw::TCanvas screen;
    return CellSizeOn(screen);
}

int TTestPage::PuzzleColumnsLimit() const {
    int limit = kColumnsMax;
    if (PrinterOutput && Surface()->IsPrinter()) {
        const int32_t cell = std::max(1, CellSizeOn(Canvas()));
        limit = Surface()->Width() / cell - 2;
    }
    return std::clamp(limit, kColumnsMin, kColumnsMax);
}

bool TTestPage::BuildPuzzle(data::questiontype& q, int columnsLimit) {
    const bool printing = PrinterOutput;
    const bool wordFind = q.QT == data::qtWordFind;
    q.CR_CCW = true;
    ShowBuildStatus(printing, q);
    q.CR_CER = false;
    try {
        CrossWordObject& gen = TheCrossWordObject();
        gen.Construct();
        if (wordFind) {
            data::RaiseWordFindSize(q);
            gen.SetGridSize(q.MWAC, q.MWAC);
        } else {
            gen.SetGridSize(kPuzzleRowsLimit, columnsLimit);
        }
        const std::vector<std::string> words = PuzzleWords(q);
        gen.BuildPuzzle(wordFind, words, true);
        int columns = gen.Columns(), rows = gen.Rows();
        std::vector<data::TWordPlacement> placed;
        if (gen.Failed()) {
            q.CR_CER = true;
        } else {
            if (!wordFind) gen.TrimToWords(false, words, columns, rows);
            for (const CrossWordObject::PlacementRecord& p : gen.PlacementList()) {
                data::TWordPlacement w;
                w.WS1 = p.Column;
                w.WS2 = p.Row;
                w.WS4 = p.WordNumber;
                w.WS5 = p.Across != 0;
                w.Direction = p.Direction;
                placed.push_back(w);
            }
        }
        gen.CopyGridOut();
        q.CR_CL = ScreenPuzzleCellSize();
        q.CR_NR = rows;
        q.CR_NC = columns;
        q.Placements = std::move(placed);
    } catch (const std::exception&) {
        HideBuildStatus(printing);
        fw::ShowMessage("Could not create crossword...");
        q.CR_CCW = false;
        return false;
    }
    q.PuzzleFlag = 0;
    HideBuildStatus(printing);
    return true;
}

void TTestPage::DrawPuzzle(data::questiontype& q, int32_t& y) {
    const int columnsLimit = PuzzleColumnsLimit();
    TheCrossWordObject().SetConfiguredSize(kPuzzleRowsLimit, columnsLimit);
    if (!q.CR_CCW || q.CR_NR > kPuzzleRowsLimit || q.CR_NC > columnsLimit || q.CR_NR < 1 || q.CR_NC < 1) {
        if (!BuildPuzzle(q, columnsLimit)) return;
    }
    if (q.CR_CER) return;
    const bool wordFind = q.QT == data::qtWordFind;
    if (wordFind) MakeFillerLetters(q);
    if (!(wordFind ? RebuildPuzzleGrid(q) : RebuildCrosswordGrid(q))) return;

    const int rows = q.CR_NR;
    int columns = q.CR_NC;
    int32_t cell = ScreenPuzzleCellSize();
    if (q.CR_CL > 1) cell = q.CR_CL;
    // No cell is made narrower than the widest letter with a pixel on each side.
    const int32_t smallest = Canvas().TextWidth("W") + 2;
    // The grading view's page keeps to its pane: a puzzle wider than the page is drawn with
    // smaller cells.
    if (GradingView && !PrinterOutput) cell = FittingPuzzleCell(cell, UsableWidth(), q.CR_NC + 3, smallest);
    if (q.CR_CL > 1 && !PrinterOutput) columns = std::min(columns, UsableWidth() / cell);
    NeededWidth = std::max(NeededWidth, (q.CR_NC + 3) * cell);
    // On paper the cells shrink where the grid would pass the usable width, so that every
    // column is printed inside the page.
    if (PrinterOutput)
        cell = PrintedPuzzleGrid(cell, Surface()->PixelsPerInch(), UsableWidth(), columns, smallest).Cell;
    cell = std::max(cell, 1);
    const int32_t y0 = y;
    DrawPuzzleCells(q, y0, cell, columns);
    if (!wordFind) DrawCrosswordLines(q, y0, cell, columns);
    y += (rows + 1) * cell;
    if (wordFind) DrawWordList(q, y);
    else DrawClueLists(q, y);
}

bool TTestPage::RebuildCrosswordGrid(data::questiontype& q) {
    if (!ExamOnView()) return RebuildPuzzleGrid(q);
    // The grid of an exam on view holds the student's words: each answer, upper-cased and cut
    // or padded with blanks to its word's length, stands in for the word while the grid is
    // made, so an unanswered word shows its "?" in the first cell.
    const data::answerarray words = q.ANM;
    data::SortPuzzleWords(q);
    for (size_t g = 0; g < q.SortedPlacements.size(); ++g) {
        const int n = q.SortedPlacements[g].WS4;
        if (n < 1 || n > data::kMaxAnswers) continue;
        std::string answer = fw::UpperCase(StudentAnswer(q, static_cast<int>(g) + 1));
        answer.resize(words[U(n)].size(), ' ');
        q.ANM[U(n)] = answer;
    }
    const bool built = RebuildPuzzleGrid(q);
    q.ANM = words;
    q.SortedPlacements.clear();
    return built;
}

void TTestPage::DrawPuzzleCells(data::questiontype& q, int32_t y0, int32_t cell, int columns) {
    const bool wordFind = q.QT == data::qtWordFind;
    const bool key = PrintedCopy && AnswerKeyMode;
    // A graded exam shows the student's letters on paper too.
    const bool showLetters = !PrinterOutput || wordFind || key || ExamOnView();
    fw::TCanvas& c = Canvas();
    const fw::TColor colour = Font().Color();
    size_t filler = 0;
    for (int r = 1; r <= q.CR_NR; ++r) {
        if (U(r - 1) >= PuzzleResultGrid.size()) break;
        const CType& row = PuzzleResultGrid[U(r - 1)];
        for (int col = 1; col <= columns; ++col) {
            if (U(col - 1) >= row.size()) break;
            const uint8_t value = row[U(col - 1)];
            const int32_t left = PageX(0) + col * cell, top = y0 + (r - 1) * cell;
            // The letter stands at the cell's middle plus 2; where that would push part of
            // its glyph past the cell's right or bottom edge, it moves in just so far that
            // the whole glyph shows.
            auto putLetter = [&](const std::string& letter) {
                const int32_t tx = left + std::max(1, std::min(cell / 2 + 2, cell - c.TextWidth(letter) - 1));
                const int32_t ty = top + std::max(1, std::min(cell / 2 + 2, cell - c.TextHeight(letter)));
                PutText(tx, ty, letter);
            };
            if (HasLetter(value)) {
                if (!showLetters) continue;
                SetBold(wordFind && (!PrinterOutput || key));
                Font().SetColor(fw::clBlack);
                putLetter(fw::UpperCase(std::string(1, static_cast<char>(value))));
                SetBold(false);
            } else if (wordFind) {
                const size_t k = filler++;
                if (k < q.PuzzleBytes.size()) {
                    Font().SetColor(fw::clBlack);
                    putLetter(std::string(1, static_cast<char>(q.PuzzleBytes[k])));
                }
            } else if (Drawing()) {
                StartPendingSheet();
                c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
                c.Brush().SetColor(q.CR_COLOR);
                c.FillRect({left, top, left + cell, top + cell});
                c.Brush().SetColor(fw::clWhite);
            }
        }
    }
    Font().SetColor(colour);
}

void TTestPage::DrawCrosswordLines(data::questiontype& q, int32_t y0, int32_t cell, int columns) {
    if (!Drawing()) return;
    StartPendingSheet();
    fw::TCanvas& c = Canvas();
    const fw::TColor pen = c.Pen().Color();
    const int32_t left = PageX(0) + cell, right = left + columns * cell, bottom = y0 + q.CR_NR * cell;
    c.Pen().SetColor(q.CR_COLOR);
    for (int r = 0; r <= q.CR_NR; ++r) {
        c.MoveTo(left, y0 + r * cell);
        c.LineTo(right, y0 + r * cell);
    }
    for (int col = 0; col <= columns; ++col) {
        c.MoveTo(left + col * cell, y0);
        c.LineTo(left + col * cell, bottom);
    }
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fw::clBlack);
    for (int r = 1; r <= q.CR_NR && U(r - 1) < PuzzleResultGrid.size(); ++r) {
        const CType& row = PuzzleResultGrid[U(r - 1)];
        for (int col = 1; col <= columns && U(col - 1) < row.size(); ++col)
            if (HasLetter(row[U(col - 1)]))
                c.FrameRect({PageX(0) + col * cell, y0 + (r - 1) * cell, PageX(0) + (col + 1) * cell + 1, y0 + r * cell + 1});
    }
    c.Brush().SetColor(fw::clWhite);
    c.Pen().SetColor(pen);
    // The clue numbers in the puzzle font, at the top-left corner of each start cell.
    const fw::TFont font = Font();
    Font().SetName("Times New Roman");
    Font().SetSize(8);
    Font().SetStyle({});
    Font().SetColor(fw::clBlack);
    for (const TNumberedWord& w : NumberedWords(q)) {
        const int col = w.Placement.WS1, r = w.Placement.WS2;
        if (col < 1 || col > columns || r < 1 || r > q.CR_NR) continue;
        PutText(PageX(0) + col * cell + 1, y0 + (r - 1) * cell + 1, fw::IntToStr(w.Number));
    }
    c.SetFont(font);
}

void TTestPage::DrawTwoColumnList(int32_t& y, const std::function<void(int32_t&)>& drawList) {
    if (PrinterOutput && Drawing()) {
        // On paper the list is measured first: when the rest of the sheet cannot hold it, it
        // starts on the next sheet whole. A list longer than a whole sheet breaks line by line
        // wherever it starts.
        int32_t end = 0;
        MeasureOnly = true;
        drawList(end);
        MeasureOnly = false;
        const bool fitsASheet = PageMargins.Top + LineHeight + end + PageMargins.Bottom <= PageHeight();
        if (fitsASheet && PageBreakIfNeeded(y, end)) y = PageMargins.Top;
    }
    drawList(y);
}

namespace {

// The two columns of a word or clue list, both starting at the list's top. When the first
// column ran on to a new sheet, the second one starts at the top of the sheet the first one
// ended on, beside it.
class TListColumns {
public:
    TListColumns(TTestPage& page, int32_t top, int32_t firstColumnLimit)
        : page_(page), top_(top), sheet_(page.Sheet), first_(top), second_(top) {
        page_.IndentX = 0;
        page_.WrapLimit = firstColumnLimit;
    }
    int32_t& Current() { return inSecond_ ? second_ : first_; }
    bool InFirst() const { return !inSecond_; }
    void StartSecond() {
        inSecond_ = true;
        firstEndSheet_ = page_.Sheet;
        second_ = firstEndSheet_ == sheet_ ? top_ : PageMargins.Top;
        page_.IndentX = page_.UsableWidth() / 2;
        page_.WrapLimit = -1;
    }
    // Below the longer column, on the sheet the list ends on; the column limits are reset.
    int32_t Finish() {
        page_.IndentX = page_.WrapLimit = -1;
        if (inSecond_ && page_.Sheet > firstEndSheet_) return second_;
        return std::max(first_, second_);
    }

private:
    TTestPage& page_;
    const int32_t top_;
    const int sheet_;
    int firstEndSheet_ = 0;
    int32_t first_, second_;
    bool inSecond_ = false;
};

}  // namespace

void TTestPage::DrawWordList(const data::questiontype& q, int32_t& y) {
    DrawTwoColumnList(y, [&](int32_t& top) {
        TListColumns list(*this, top, UsableWidth() / 2 - TextWidthOf("ZZ"));
        const int count = std::clamp(q.QC, 0, data::kMaxAnswers);
        for (int i = 0; i < count; ++i) {
            DrawWrappedText(q.ANS[U(i + 1)], 0, list.Current());
            if (i + 1 == count / 2 && list.InFirst()) list.StartSecond();
        }
        top = list.Finish();
    });
}

void TTestPage::DrawClueLists(data::questiontype& q, int32_t& y) {
    const std::vector<TNumberedWord> words = NumberedWords(q);
    bool anyAcross = false, anyDown = false;
    for (const TNumberedWord& w : words) (w.Placement.WS5 ? anyAcross : anyDown) = true;
    const int budget = static_cast<int>(words.size()) + (anyAcross ? 3 : 0) + (anyDown ? 3 : 0);
    // The grading view lists every clue in one column, each with the student's response and
    // the real answer under it.
    const bool graded = ExamOnView();
    auto drawLists = [&](int32_t& top) {
        TListColumns list(*this, top, UsableWidth() / 2 - TextWidthOf("ZZZ"));
        int lines = 0;
        auto counted = [&](int n) {
            lines += n;
            if (!graded && list.InFirst() && lines * 2 >= budget) list.StartSecond();
        };
        auto heading = [&](const char* text, bool blankBefore) {
            const int n = blankBefore ? 3 : 2;
            // A heading that would end the first column starts the second one, so it stays
            // with its clues; the blank line before it is not needed at the top of a column.
            if (!graded && list.InFirst() && lines > 0 && (lines + n) * 2 >= budget) {
                list.StartSecond();
                blankBefore = false;
            }
            if (blankBefore) BlankLine(list.Current());
            SetBold(true);
            DrawWrappedText(text, 0, list.Current());
            SetBold(false);
            BlankLine(list.Current());
            counted(n);
        };
        for (bool across : {true, false}) {
            bool first = true;
            for (const TNumberedWord& w : words) {
                if (w.Placement.WS5 != across) continue;
                if (first) heading(across ? "Across" : "Down", !across);
                first = false;
                const int n = w.Placement.WS4;
                const std::string clue = n >= 1 && n <= data::kMaxAnswers ? q.ANS[U(n)] : std::string();
                DrawWrappedText(fw::IntToStr(w.Number) + ". " + clue, 0, list.Current());
                if (graded) DrawClueResponse(q, w.Clue, list.Current());
                counted(1);
            }
        }
        const int32_t current = list.Current();
        const int32_t below = list.Finish();
        top = graded ? current : below;
    };
    // A graded exam's single column breaks line by line, as any text does.
    if (graded) drawLists(y);
    else DrawTwoColumnList(y, drawLists);
}

void TTestPage::DrawClueResponse(data::questiontype& q, int clue, int32_t& y) {
    const data::questionfields* question = CurrentQuestion;
    // The student's word is drawn as typed, without random values.
    CurrentQuestion = nullptr;
    DrawWrappedText("  Response: " + fw::UpperCase(StudentAnswer(q, clue)), 0, y);
    data::SortPuzzleWords(q);
    DrawWrappedText("  Real Answer: " + fw::UpperCase(data::AnswerKeyText(q, clue)), 0, y);
    q.SortedPlacements.clear();
    CurrentQuestion = question;
}

}  // namespace exams
