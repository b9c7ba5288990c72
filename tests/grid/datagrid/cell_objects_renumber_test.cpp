// Cells' own fonts, kept font copies and own combos stay with their cells when deleting lines
// renumbers the cells, go with the cells that are deleted, and stay on their data cell when
// the lines are moved on screen.
#include <gtest/gtest.h>

#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"

namespace cell_objects_renumber_test {

using namespace grid;

namespace {

struct Cells : gridtest::GridOnForm {
    fw::TFont big;
    TgdCombo* combo = nullptr;
    Cells() {
        TgdGrid& g = *grid;
        g.SetCols(5);
        g.SetRows(6);
        big.Assign(*g.Font());
        big.SetHeight(-22);
        g.SetCellFont(3, 5, &big);
        g.SetCellKeepParentFontCopy(2, 4, true);
        // The cell's own combo is the one it uses once the cell has a combo button of its own.
        g.SetCellButtonType(4, 6, TgdButtonType::btCombo);
        combo = g.CellCombo(4, 6);
        combo->SetDropDownRows(7);
    }
    const fw::TFont* Effective(int32_t col, int32_t row) const {
        return EffectiveFont(grid->LevelsOf(col, row), grid->GridLevel());
    }
};

}  // namespace

TEST(CellObjectsRenumber, DeletedRowsAboveMoveFontsCopiesAndCombosUp) {
    Cells f;
    TgdGrid& g = *f.grid;
    g.DeleteRows(1, 2);
    ASSERT_EQ(g.Rows(), 4);
    // The own font now belongs to (3, 3), and the painter finds it there.
    ASSERT_NE(g.CellFont(3, 3), nullptr);
    EXPECT_FALSE(g.CellParentFont(3, 3));
    EXPECT_EQ(f.Effective(3, 3)->Height(), -22);
    EXPECT_EQ(g.CellFont(3, 1), nullptr);
    EXPECT_EQ(f.Effective(3, 1), g.Font());
    // A change made to the font from outside reaches the renumbered cell.
    g.CellFont(3, 3)->SetHeight(-30);
    EXPECT_EQ(f.Effective(3, 3)->Height(), -30);
    EXPECT_EQ(f.Effective(3, 4), g.Font());
    // The kept copy moved with its cell and still follows the grid's font.
    EXPECT_EQ(g.FontCopyCells(), (std::vector<std::pair<int32_t, int32_t>>{{2, 2}}));
    g.Font()->SetHeight(-17);
    ASSERT_NE(g.CellFont(2, 2), nullptr);
    EXPECT_EQ(g.CellFont(2, 2)->Height(), -17);
    // The combo is the cell's own at its new place only.
    EXPECT_EQ(g.LineComboOf(4, 4), f.combo);
    EXPECT_FALSE(g.CellParentCombo(4, 4));
    EXPECT_EQ(g.LineComboOf(4, 4)->DropDownRows(), 7);
    EXPECT_EQ(g.LineComboOf(4, 2), nullptr);
    EXPECT_TRUE(g.CellParentCombo(4, 2));
}

TEST(CellObjectsRenumber, DeletedCellsLoseTheirFontsAndCombos) {
    struct Case {
        const char* name;
        bool rows;
        int32_t first, last;
        std::pair<int32_t, int32_t> fontCell, copyCell, comboCell;  // after the deletion
        bool fontKept, copyKept, comboKept;
    };
    const Case cases[] = {
        // Rows 4..5 go: the own font (row 5) and the copy (row 4) with them; row 6 becomes 4.
        {"rows 4-5", true, 4, 5, {3, 3}, {2, 3}, {4, 4}, false, false, true},
        // Column 3 goes with the own font; columns 4 and 5 move left.
        {"col 3", false, 3, 3, {3, 5}, {2, 4}, {3, 6}, false, true, true},
        // Columns 1..2: the copy's column goes, the others move two to the left.
        {"cols 1-2", false, 1, 2, {1, 5}, {1, 4}, {2, 6}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cells f;
        TgdGrid& g = *f.grid;
        if (c.rows)
            g.DeleteRows(c.first, c.last);
        else
            g.DeleteCols(c.first, c.last);
        auto [fc, fr] = c.fontCell;
        EXPECT_EQ(g.CellFont(fc, fr) != nullptr, c.fontKept);
        EXPECT_EQ(f.Effective(fc, fr)->Height() == -22, c.fontKept);
        auto [cc, cr] = c.copyCell;
        EXPECT_EQ(g.FontCopyCells().size(), c.copyKept ? 1u : 0u);
        if (c.copyKept) {
            EXPECT_EQ(g.FontCopyCells().front(), c.copyCell);
        }
        EXPECT_EQ(g.CellFont(cc, cr) != nullptr, c.copyKept);
        auto [kc, kr] = c.comboCell;
        EXPECT_EQ(g.LineComboOf(kc, kr) == f.combo, c.comboKept);
        // No other cell picked up a font or a combo.
        int fonts = 0, combos = 0;
        for (int32_t col = 1; col <= g.Cols(); ++col)
            for (int32_t row = 1; row <= g.Rows(); ++row) {
                if (!g.CellParentFont(col, row)) ++fonts;
                if (g.LineComboOf(col, row)) ++combos;
            }
        EXPECT_EQ(fonts, c.fontKept ? 1 : 0);
        EXPECT_EQ(combos, c.comboKept ? 1 : 0);
    }
}

TEST(CellObjectsRenumber, MovedLinesKeepTheirCellsObjects) {
    Cells f;
    TgdGrid& g = *f.grid;
    g.SetRowDisplayRow(5, 1);
    g.GetCol(4)->SetDisplayCol(1);
    // Data numbers do not change when lines move on screen.
    EXPECT_EQ(g.DataToDisplayRow(5), 1);
    EXPECT_EQ(g.DataToDisplayCol(4), 1);
    EXPECT_EQ(f.Effective(3, 5)->Height(), -22);
    EXPECT_EQ(g.LineComboOf(4, 6), f.combo);
    // A deletion after the move renumbers by data position.
    g.DeleteRows(2, 2);
    EXPECT_EQ(f.Effective(3, 4)->Height(), -22);
    EXPECT_EQ(g.DataToDisplayRow(4), 1);
    EXPECT_EQ(g.LineComboOf(4, 5), f.combo);
    EXPECT_EQ(g.FontCopyCells(), (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
}
}  // namespace cell_objects_renumber_test
