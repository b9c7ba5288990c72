#pragma once
// Column fitting for the gradebook's grids without a window: every column takes the width of
// its widest cell (with "ZZ" of room, and "ZZZ" more for a drop-down list), at least a minimum
// text; columns after the leading ones are capped by a cap text, and with one leading column
// that column is capped at a fifth of the grid (or the cap text, when wider).
#include <functional>
#include <string>
#include <vector>

namespace gradebook {

// One cell as the fitting measures it: its text when it holds text, and whether it shows a
// drop-down list.
struct TFitCell {
    std::string Text;
    bool IsText = true;
    bool DropDown = false;
};

struct TFitRequest {
    int GridWidth = 0;
    int LeadingCols = 0;        // n
    std::string Cap;            // C ("" for no cap)
    std::string Minimum;        // M ("" for no minimum)
    // Cells of columns 1..count, the heading (row 0) first, then every row.
    std::vector<std::vector<TFitCell>> Columns;
};

// Widths of columns 1..count; textWidth measures a text in the grid's font.
std::vector<int> FitColumnWidths(const TFitRequest& request, const std::function<int(const std::string&)>& textWidth);

// The same fitting fed cell by cell (the request's Columns unused): a column capped at a width
// its cells have reached already is settled, as no later cell can change its width, so a grid
// of many capped columns need not read the rest of their cells.
class TColumnFitter {
public:
    TColumnFitter(const TFitRequest& request, int columnCount, std::function<int(const std::string&)> textWidth);
    void Add(int col, const TFitCell& cell);
    bool Settled(int col) const;
    // Widths of columns 1..count, as FitColumnWidths gives for the cells added.
    std::vector<int> Widths() const;

private:
    // The cap of column col, or -1 when it has none.
    int CapOf(int col) const;
    std::function<int(const std::string&)> textWidth_;
    int leadingCols_ = 0;
    int capWidth_ = -1;       // of the columns after the leading ones
    int firstCapWidth_ = -1;  // of the one leading column
    std::vector<int> widths_;
};
// The row height the fitting gives the grid: the height of "ZZZ" + 2.
inline int FittedRowHeight(int textHeightOfZZZ) { return textHeightOfZZZ + 2; }

}  // namespace gradebook
