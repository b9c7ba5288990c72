#pragma once
// The geometry of a puzzle grid on a page, kept apart from the drawing so that it can be
// checked as rows of numbers: the size its cells are drawn with and where the grid ends.
#include <cstdint>

namespace exams {

// The cell size a grid is drawn with when `across` cells must stand side by side within
// `width`: `cell` when they fit, otherwise the largest size that fits, but never below
// `smallest` (the widest letter with room to spare), since a cell that cannot hold its letter
// is worse than a grid that runs wide.
int32_t FittingPuzzleCell(int32_t cell, int32_t width, int across, int32_t smallest);

// A printed grid: the cell kept with the puzzle in screen pixels is scaled to the printer's
// resolution, then shrunk where the grid and the one-cell indent before it would pass the
// page's usable width; the grid itself is never cut or laid out again.
struct TPrintedPuzzleGrid {
    int32_t Cell = 0;
    // The grid's right edge, relative to the left margin.
    int32_t Right = 0;
};
TPrintedPuzzleGrid PrintedPuzzleGrid(int32_t screenCell, int32_t pixelsPerInch, int32_t usableWidth, int columns,
                                     int32_t smallest);

}  // namespace exams
