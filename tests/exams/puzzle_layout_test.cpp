// The cell sizes of puzzle grids as rows of numbers: the cell kept or shrunk to fit a width,
// never below the widest letter, and the printed grid of a word find of 10 to 30 letters on
// Letter paper at 300 dpi with 0.75-inch margins (usable width 1950 pixels), whose screen cell
// of 28 pixels prints at 88.
#include <gtest/gtest.h>

#include "exams/puzzle_layout.h"

namespace puzzle_layout_test {

namespace {

using namespace exams;

TEST(PuzzleLayout, CellsShrinkToFitTheirWidthButKeepTheirLetter) {
    struct Row {
        int32_t cell, width;
        int across;
        int32_t smallest, expected;
    };
    const Row rows[] = {
        {28, 1000, 20, 12, 28},  // fits: kept
        {28, 560, 20, 12, 28},   // exactly fits
        {28, 559, 20, 12, 27},
        {28, 450, 28, 12, 16},   // a 25-letter puzzle with its three spare cells in a narrow pane
        {28, 200, 28, 12, 12},   // never narrower than a letter
        {88, 1950, 26, 40, 75},
        {88, 1950, 0, 40, 88},   // nothing across: kept
    };
    for (const Row& r : rows)
        EXPECT_EQ(FittingPuzzleCell(r.cell, r.width, r.across, r.smallest), r.expected)
            << r.cell << " " << r.width << " " << r.across;
}

TEST(PuzzleLayout, APrintedGridStaysWithinTheUsableWidth) {
    struct Row {
        int letters;
        int32_t cell;
    };
    // 10, 15 and 20 letters print as they always did; 25 and 30 get smaller cells.
    const Row rows[] = {{10, 88}, {15, 88}, {20, 88}, {25, 75}, {30, 62}};
    for (const Row& r : rows) {
        const TPrintedPuzzleGrid grid = PrintedPuzzleGrid(28, 300, 1950, r.letters, 40);
        EXPECT_EQ(grid.Cell, r.cell) << r.letters << " letters";
        EXPECT_EQ(grid.Right, (r.letters + 1) * grid.Cell) << r.letters << " letters";
        EXPECT_LE(grid.Right, 1950) << r.letters << " letters";
    }
    // The cell follows the printer's resolution: 28 screen pixels are 28 printer pixels at 96 dpi.
    EXPECT_EQ(PrintedPuzzleGrid(28, 96, 624, 20, 12).Cell, 28);
    EXPECT_EQ(PrintedPuzzleGrid(28, 96, 624, 25, 12).Cell, 24);
    // A cell that cannot shrink further keeps its letter.
    EXPECT_EQ(PrintedPuzzleGrid(28, 300, 1950, 60, 40).Cell, 40);
}

}  // namespace
}  // namespace puzzle_layout_test
