// Cell sizes of puzzle grids on the screen's grading page and on paper (see puzzle_layout.h).
#include "exams/puzzle_layout.h"

#include <algorithm>
#include <cmath>

namespace exams {

namespace {
constexpr int32_t kScreenPixelsPerInch = 96;
}

int32_t FittingPuzzleCell(int32_t cell, int32_t width, int across, int32_t smallest) {
    if (across < 1) return cell;
    const int32_t fitting = width / across;
    return fitting < cell ? std::max(fitting, smallest) : cell;
}

TPrintedPuzzleGrid PrintedPuzzleGrid(int32_t screenCell, int32_t pixelsPerInch, int32_t usableWidth, int columns,
                                     int32_t smallest) {
    TPrintedPuzzleGrid grid;
    const int32_t scaled =
        static_cast<int32_t>(std::lround(static_cast<double>(screenCell) * pixelsPerInch / kScreenPixelsPerInch));
    // The grid starts one cell in from the text's left edge.
    grid.Cell = std::max(FittingPuzzleCell(scaled, usableWidth, columns + 1, smallest), 1);
    grid.Right = (columns + 1) * grid.Cell;
    return grid;
}

}  // namespace exams
