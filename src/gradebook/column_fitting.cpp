#include "gradebook/column_fitting.h"

#include <algorithm>
#include <utility>

namespace gradebook {

std::vector<int> FitColumnWidths(const TFitRequest& request, const std::function<int(const std::string&)>& textWidth) {
    TColumnFitter fitter(request, static_cast<int>(request.Columns.size()), textWidth);
    for (size_t i = 0; i < request.Columns.size(); ++i)
        for (const TFitCell& cell : request.Columns[i]) fitter.Add(static_cast<int>(i) + 1, cell);
    return fitter.Widths();
}

TColumnFitter::TColumnFitter(const TFitRequest& request, int columnCount,
                             std::function<int(const std::string&)> textWidth)
    : textWidth_(std::move(textWidth)), leadingCols_(request.LeadingCols) {
    const int capWidth = request.Cap.empty() ? 0 : textWidth_(request.Cap);
    const int minWidth = request.Minimum.empty() ? 0 : textWidth_(request.Minimum);
    const int firstCap = std::max(request.GridWidth / 5, capWidth);
    if (!request.Cap.empty()) capWidth_ = capWidth;
    if (request.LeadingCols == 1 && firstCap > 0) firstCapWidth_ = firstCap;
    widths_.assign(size_t(std::max(columnCount, 0)), minWidth);
}

int TColumnFitter::CapOf(int col) const { return col > leadingCols_ ? capWidth_ : firstCapWidth_; }

void TColumnFitter::Add(int col, const TFitCell& cell) {
    if (!cell.IsText || col < 1 || static_cast<size_t>(col) > widths_.size()) return;
    int& w = widths_[size_t(col - 1)];
    w = std::max(w, textWidth_(cell.Text + (cell.DropDown ? "ZZZ" : "") + "ZZ"));
}

bool TColumnFitter::Settled(int col) const {
    if (col < 1 || static_cast<size_t>(col) > widths_.size()) return true;
    const int cap = CapOf(col);
    return cap >= 0 && widths_[size_t(col - 1)] >= cap;
}

std::vector<int> TColumnFitter::Widths() const {
    std::vector<int> widths;
    widths.reserve(widths_.size());
    for (size_t i = 0; i < widths_.size(); ++i) {
        int w = widths_[i];
        const int cap = CapOf(static_cast<int>(i) + 1);
        if (cap >= 0 && w > cap) w = cap;
        if (w < 1) w = 5;
        widths.push_back(w);
    }
    return widths;
}

}  // namespace gradebook
