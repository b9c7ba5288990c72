// Column fitting as rows of data, with text widths of 7 pixels a character: the widths of the
// cells fed one at a time are the widths of the whole request, and a column called settled keeps
// its width whatever cells come after.
#include "gradebook/column_fitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace column_fitting_test {

using namespace gradebook;

namespace {

int Width(const std::string& t) { return 7 * static_cast<int>(t.size()); }

TFitCell Text(const std::string& t, bool dropDown = false) { return {t, true, dropDown}; }
TFitCell NotText() { return {"", false, false}; }

}  // namespace

TEST(ColumnFitting, CellByCellGivesTheWholeFitAndSettledColumnsStay) {
    struct Case {
        const char* what;
        int gridWidth, leading;
        std::string cap, minimum;
        std::vector<std::vector<TFitCell>> columns;  // heading first
        std::vector<int> widths;
        std::vector<bool> settledAtEnd;
    };
    const Case cases[] = {
        // Day columns capped at "ZZZZ" (28): one drop-down cell ("A" + "ZZZ" + "ZZ", 42) reaches
        // the cap, as does a heading as wide; plain short texts stay under it.
        {"capped drop-downs", 700, 1, "ZZZZ", "",
         {{Text("Day"), Text("Ann"), Text("Cy")},
          {Text(""), Text("A", true), Text("", true), Text("P", true)},
          {Text(""), Text("x"), NotText()},
          {Text("Tue"), Text("x")}},
         {Width("AnnZZ"), 28, Width("xZZ"), 28},
         {false, true, false, true}},
        // Without a cap nothing settles after the leading columns; a minimum wider than every
        // text gives the minimum.
        {"no cap", 700, 2, "", "ZZZZZZZZZ",
         {{Text("Name")}, {Text("Points"), Text("10.5")}, {Text("Mon"), Text("A", true)}},
         {63, 63, 63},
         {false, false, false}},
        // One leading column is capped at a fifth of the grid (100), the later ones by the cap.
        {"a fifth", 500, 1, "ZZ", "",
         {{Text("Name"), Text(std::string(20, 'W')), Text("Bo")}, {Text(""), Text("abcdef")}},
         {100, 14},
         {true, true}},
        // A minimum past the cap: settled before any cell, at the cap.
        {"minimum past the cap", 0, 0, "ZZ", "ZZZZZ", {{Text("a")}, {NotText()}}, {14, 14}, {true, true}},
        // No text at all: the smallest width.
        {"nothing", 0, 1, "", "", {{NotText()}, {Text("")}}, {5, 14}, {false, false}},
    };
    for (const Case& c : cases) {
        TFitRequest request;
        request.GridWidth = c.gridWidth;
        request.LeadingCols = c.leading;
        request.Cap = c.cap;
        request.Minimum = c.minimum;
        request.Columns = c.columns;
        EXPECT_EQ(FitColumnWidths(request, Width), c.widths) << c.what;

        const int count = static_cast<int>(c.columns.size());
        TColumnFitter fitter(request, count, Width);
        std::vector<int> settledWidths(size_t(count), -1);
        for (int col = 1; col <= count; ++col) {
            for (const TFitCell& cell : c.columns[size_t(col - 1)]) {
                // A settled column's width is final: more cells do not move it.
                if (fitter.Settled(col) && settledWidths[size_t(col - 1)] < 0)
                    settledWidths[size_t(col - 1)] = fitter.Widths()[size_t(col - 1)];
                fitter.Add(col, cell);
            }
            if (fitter.Settled(col) && settledWidths[size_t(col - 1)] < 0)
                settledWidths[size_t(col - 1)] = fitter.Widths()[size_t(col - 1)];
            // Wide texts after the end change nothing in a settled column.
            const int before = fitter.Widths()[size_t(col - 1)];
            if (fitter.Settled(col)) {
                fitter.Add(col, Text(std::string(40, 'W'), true));
                EXPECT_EQ(fitter.Widths()[size_t(col - 1)], before) << c.what << " " << col;
            }
        }
        EXPECT_EQ(fitter.Widths(), c.widths) << c.what;
        for (int col = 1; col <= count; ++col) {
            EXPECT_EQ(fitter.Settled(col), c.settledAtEnd[size_t(col - 1)]) << c.what << " " << col;
            if (settledWidths[size_t(col - 1)] >= 0) {
                EXPECT_EQ(settledWidths[size_t(col - 1)], c.widths[size_t(col - 1)]) << c.what << " " << col;
            }
        }
    }
}

}  // namespace column_fitting_test
