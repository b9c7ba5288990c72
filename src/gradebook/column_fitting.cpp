#include "gradebook/column_fitting.h"

#include <algorithm>

namespace gradebook {

std::vector<int> FitColumnWidths(const TFitRequest& request, const std::function<int(const std::string&)>& textWidth) {
    const int capWidth = request.Cap.empty() ? 0 : textWidth(request.Cap);
    const int minWidth = request.Minimum.empty() ? 0 : textWidth(request.Minimum);
    const int firstCap = std::max(request.GridWidth / 5, capWidth);
    std::vector<int> widths;
    widths.reserve(request.Columns.size());
    for (size_t i = 0; i < request.Columns.size(); ++i) {
        const int col = static_cast<int>(i) + 1;
        int w = minWidth;
        for (const TFitCell& cell : request.Columns[i]) {
            if (!cell.IsText) continue;
            const std::string sample = cell.Text + (cell.DropDown ? "ZZZ" : "") + "ZZ";
            w = std::max(w, textWidth(sample));
        }
        if (col > request.LeadingCols) {
            if (!request.Cap.empty() && w > capWidth) w = capWidth;
        } else if (request.LeadingCols == 1 && firstCap > 0 && w > firstCap) {
            w = firstCap;
        }
        if (w < 1) w = 5;
        widths.push_back(w);
    }
    return widths;
}

}  // namespace gradebook
