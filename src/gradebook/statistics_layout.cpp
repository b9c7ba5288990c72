#include "gradebook/statistics_layout.h"

#include <algorithm>

#include "data/grade_computation.h"
#include "framework/core/pascal.h"

namespace gradebook {

int TStatisticsLayout::ColCount() const {
    return 1 + (ResultBlocks() + std::max(c_.NE, 0)) * StatisticColumnsPerBlock();
}

int TStatisticsLayout::RowCount() const {
    return ClassStatisticCount() * GroupBlocks() + 2 + data::StudentCount(c_);
}

int TStatisticsLayout::ResultBlockOf(int col) const {
    const int s = StatisticColumnsPerBlock();
    if (s <= 0 || col < 2 || col > 1 + ResultBlocks() * s) return -1;
    return (col - 2) / s;
}

void TStatisticsLayout::StatisticsColumnAssignment(int col, int& assignment, int& position) const {
    const int s = StatisticColumnsPerBlock();
    const int c = col - ResultBlocks() * s;
    if (s <= 0 || c < 2) {
        assignment = 1;
        position = 0;
        return;
    }
    assignment = (c - 2) / s + 1;
    position = (c - 2) % s;
}

std::string TStatisticsLayout::Heading(int col) const {
    const int s = StatisticColumnsPerBlock();
    if (col == 1) return "Name";
    if (s <= 0 || col < 2 || (col - 2) % s != 0) return "";
    const int b = ResultBlockOf(col);
    if (b == 0) return "Final Grade";
    if (b > 0) return "Term Avg";
    int j = 0, position = 0;
    StatisticsColumnAssignment(col, j, position);
    return j >= 1 && j <= static_cast<int>(c_.AssignmentNames.size()) ? c_.AssignmentNames[size_t(j - 1)] : "";
}

std::string TStatisticsLayout::CellText(int col, int row) const {
    const int s = StatisticColumnsPerBlock(), cs = ClassStatisticCount();
    const int statRows = cs * GroupBlocks();
    if (row < 1 || col < 1 || col > ColCount()) return "";
    const int b = ResultBlockOf(col);
    int j = 0, position = 0;
    if (col >= 2 && b < 0) StatisticsColumnAssignment(col, j, position);
    const bool blockStart = s > 0 && col >= 2 && (col - 2) % s == 0;
    if (row <= statRows) {
        const int k = (row - 1) % cs;
        const int group = (row - 1) / cs - 1;
        const std::string& name = c_.ClassStatistics[size_t(k)];
        if (col == 1) return group < 0 ? name : name + "  (" + fw::IntToStr(group) + ")";
        if (!blockStart) return "";
        if (b >= 0) return b <= c_.TI ? data::ClassStatistic(c_, name, 0, b, group, 0) : "";
        return data::ClassStatistic(c_, name, j, -1, group, 0);
    }
    if (row == statRows + 1) return "";
    if (row == statRows + 2) {
        if (col == 1) return "Students";
        return s > 0 ? c_.StudentStatistics[size_t((col - 2) % s)] : "";
    }
    const int n = row - statRows - 2;
    if (n > data::StudentCount(c_)) return "";
    if (col == 1) {
        const std::string name = data::GetStudentField(c_, 1, n);
        return name.empty() ? "?" : name;
    }
    const std::string& stat = c_.StudentStatistics[size_t((col - 2) % s)];
    if (b >= 0) return b <= c_.TI ? data::StudentTermStatistic(c_, stat, n, b) : "";
    return data::StudentAssignmentStatistic(c_, stat, n, j);
}

}  // namespace gradebook
