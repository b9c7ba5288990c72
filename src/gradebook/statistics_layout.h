#pragma once
// The "Analyze" page's statistics grid without a window: its columns (the names, one block
// of student-statistic columns for the final grade and, with several terms, one per term,
// then one block per assignment), its rows (class statistic rows for the whole class and
// per group, a blank row, the "Students" row, one row per student), its headings and the
// text of every cell, from the class's statistics choices.
#include <algorithm>
#include <string>

#include "data/class_object.h"

namespace gradebook {

class TStatisticsLayout {
public:
    explicit TStatisticsLayout(data::gradebooktype& c) : c_(c) {}

    // S: student statistics chosen; C: class statistics chosen; G: groups shown (the whole
    // class and GROUPNUM groups); B: result blocks (final grade, and each term when there
    // are several).
    int StatisticColumnsPerBlock() const { return static_cast<int>(c_.StudentStatistics.size()); }
    int ClassStatisticCount() const { return static_cast<int>(c_.ClassStatistics.size()); }
    int GroupBlocks() const { return std::max(c_.GROUPNUM + 1, 1); }
    int ResultBlocks() const { return c_.TI > 1 ? c_.TI + 1 : 1; }

    int ColCount() const;
    int RowCount() const;
    std::string Heading(int col) const;
    std::string CellText(int col, int row) const;
    // For a column of the assignment area, the assignment (1-based) and the position within
    // its block (0-based); outside it assignment 1, position 0.
    void StatisticsColumnAssignment(int col, int& assignment, int& position) const;

private:
    // The result block (0 final, t term t) of a column of the result area, -1 outside.
    int ResultBlockOf(int col) const;
    data::gradebooktype& c_;
};

}  // namespace gradebook
