// Fonts of columns and rows: own fonts versus the grid's, live copies of the grid's font kept
// on request, a change to an own font made from outside, and copying a column or row with its
// fonts and combo settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/datagrid/combo_grid.h"
#include "grid_on_form.h"

namespace line_fonts_test {

using namespace grid;

TEST(LineFonts, AColumnFollowsTheGridUntilItHasAFontOfItsOwn) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    TgdCol& c = *g.GetCol(2);
    EXPECT_TRUE(c.ParentFont());
    EXPECT_EQ(c.Font(), nullptr);
    fw::TFont bold;
    bold.Assign(*g.Font());
    bold.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    c.SetFont(&bold);
    EXPECT_FALSE(c.ParentFont());
    ASSERT_NE(c.Font(), nullptr);
    EXPECT_NE(c.Font(), &bold);  // a copy
    EXPECT_EQ(EffectiveFont(g.LevelsOf(2, 1), g.GridLevel()), c.Font());
    c.SetParentFont(true);
    EXPECT_EQ(c.Font(), nullptr);
    EXPECT_EQ(EffectiveFont(g.LevelsOf(2, 1), g.GridLevel()), g.Font());
    // ParentFont false starts from a copy of the grid's font; changing it from outside keeps
    // the column on its own font.
    c.SetParentFont(false);
    ASSERT_NE(c.Font(), nullptr);
    EXPECT_EQ(c.Font()->Height(), g.Font()->Height());
    c.Font()->SetHeight(-20);
    EXPECT_FALSE(c.ParentFont());
    EXPECT_EQ(EffectiveFont(g.LevelsOf(2, 1), g.GridLevel())->Height(), -20);
}

TEST(LineFonts, KeptCopiesFollowTheGridsFonts) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    TgdCol& c = *g.GetCol(1);
    c.SetKeepParentFontCopy(true);
    EXPECT_EQ(g.FontCopyCols(), (std::vector<int32_t>{1}));
    fw::TFont* copy = c.Font();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(c.ParentFont());  // a copy of the parent's font is no own font
    g.Font()->SetHeight(-18);
    EXPECT_EQ(copy->Height(), -18);
    EXPECT_TRUE(c.ParentFont());
    // The heading copy follows the grid's heading font.
    fw::TFont* headingCopy = c.HeadingFont();
    ASSERT_NE(headingCopy, nullptr);
    g.HeadingFont().SetHeight(-9);
    EXPECT_EQ(headingCopy->Height(), -9);
    c.SetKeepParentFontCopy(false);
    EXPECT_TRUE(g.FontCopyCols().empty());
    EXPECT_EQ(c.Font(), nullptr);
    // Rows keep copies the same way and stay while they keep one.
    g.SetRowKeepParentFontCopy(2, true);
    ASSERT_NE(g.RowObject(2), nullptr);
    EXPECT_EQ(g.FontCopyRows(), (std::vector<int32_t>{2}));
    g.SetRowKeepParentFontCopy(2, false);
    EXPECT_EQ(g.RowObject(2), nullptr);
}

TEST(LineFonts, TheHeadingFollowsTheFormsFontNotTheGridsOwn) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    // The grid's own font leaves the heading as it is.
    g.Font()->SetHeight(-20);
    EXPECT_FALSE(g.ParentFont());
    EXPECT_EQ(g.HeadingFont().Height(), f.form.Font()->Height());
    // The form's font reaches the heading, also while the grid keeps its own font.
    f.form.Font()->SetHeight(-13);
    EXPECT_EQ(g.HeadingFont().Height(), -13);
    EXPECT_EQ(g.Font()->Height(), -20);
    // Without HeadingParentFont the heading keeps its font until the setting comes back.
    g.SetHeadingParentFont(false);
    f.form.Font()->SetHeight(-15);
    EXPECT_EQ(g.HeadingFont().Height(), -13);
    g.SetHeadingParentFont(true);
    EXPECT_EQ(g.HeadingFont().Height(), -15);
}

TEST(LineFonts, AssigningAColumnCopiesItsSettingsFontsAndCombo) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    TgdCol& src = *g.GetCol(1);
    src.SetHeading("&Name");
    src.SetColor(fw::clYellow);
    src.SetWidth(90);
    src.SetSortPicture(TgdSortPicture::spDown);
    src.SetButtonType(TgdButtonType::btCombo);
    src.SetParentFont(false);
    src.Font()->SetHeight(-15);
    g.ColCombo(1)->SetDropDownRows(9);
    TgdCol& dst = *g.GetCol(3);
    dst.Assign(src);
    EXPECT_EQ(dst.Heading(), "Name");
    EXPECT_EQ(dst.AcceleratorPos(), 1);
    EXPECT_EQ(dst.Color(), fw::clYellow);
    EXPECT_EQ(dst.Width(), 90);
    EXPECT_EQ(dst.DesignWidth(), 90);
    EXPECT_EQ(dst.SortPicture(), TgdSortPicture::spDown);
    EXPECT_EQ(dst.ButtonType(), TgdButtonType::btCombo);
    EXPECT_FALSE(dst.ParentFont());
    ASSERT_NE(dst.Font(), nullptr);
    EXPECT_NE(dst.Font(), src.Font());
    EXPECT_EQ(dst.Font()->Height(), -15);
    EXPECT_EQ(dst.DisplayCol(), 3);  // the place stays
    ASSERT_FALSE(g.ColParentCombo(3));
    EXPECT_EQ(g.ColCombo(3)->DropDownRows(), 9);
    EXPECT_NE(g.ColCombo(3), g.ColCombo(1));
    // A source that takes the grid's combo frees the destination's own.
    TgdCol& plain = *g.GetCol(2);
    dst.Assign(plain);
    EXPECT_TRUE(g.ColParentCombo(3));
    EXPECT_TRUE(dst.ParentFont());
    EXPECT_EQ(dst.Font(), nullptr);
}

TEST(LineFonts, AssigningARowMovesItToTheSourcesPlace) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(2);
    g.SetRows(5);
    g.SetRowColor(2, fw::clAqua);
    g.SetRowHeightOf(2, 30);
    g.SetRowDisplayRow(2, 4);
    g.AssignRow(5, *g.RowObject(2));
    EXPECT_EQ(g.RowColor(5), fw::clAqua);
    EXPECT_EQ(g.RowHeight(5), 30);
    EXPECT_EQ(g.DataToDisplayRow(5), 4);
}

TEST(LineFonts, ACellFontComesBeforeItsColumnsAndKeptCopiesFollowTheGrid) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    EXPECT_EQ(g.CellFont(2, 2), nullptr);
    EXPECT_TRUE(g.CellParentFont(2, 2));
    fw::TFont big;
    big.Assign(*g.Font());
    big.SetHeight(-22);
    g.SetCellFont(2, 2, &big);
    EXPECT_FALSE(g.CellParentFont(2, 2));
    ASSERT_NE(g.CellFont(2, 2), nullptr);
    EXPECT_EQ(EffectiveFont(g.LevelsOf(2, 2), g.GridLevel())->Height(), -22);
    // Changing the cell's font object from outside keeps it the cell's own.
    g.CellFont(2, 2)->SetHeight(-24);
    EXPECT_EQ(EffectiveFont(g.LevelsOf(2, 2), g.GridLevel())->Height(), -24);
    g.SetCellParentFont(2, 2, true);
    EXPECT_EQ(g.CellFont(2, 2), nullptr);
    EXPECT_EQ(EffectiveFont(g.LevelsOf(2, 2), g.GridLevel()), g.Font());
    // A kept copy of the parent font starts as a copy of the grid's font; a font change of
    // the grid or of the cell's column makes it a copy of the font the cell shows.
    g.SetCellKeepParentFontCopy(1, 3, true);
    fw::TFont* copy = g.CellFont(1, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(g.CellParentFont(1, 3));
    g.Font()->SetHeight(-19);
    EXPECT_EQ(copy->Height(), -19);
    fw::TFont small;
    small.Assign(*g.Font());
    small.SetHeight(-9);
    g.GetCol(1)->SetFont(&small);
    EXPECT_EQ(copy->Height(), -9);
    EXPECT_EQ(EffectiveFont(g.LevelsOf(1, 3), g.GridLevel())->Height(), -9);
    // Turned off, the cell takes the font it shows as its own; turned on again, its copy is
    // the grid's font afresh.
    g.SetCellParentFont(1, 3, false);
    ASSERT_NE(g.CellFont(1, 3), nullptr);
    EXPECT_EQ(g.CellFont(1, 3)->Height(), -9);
    EXPECT_FALSE(g.CellParentFont(1, 3));
    g.SetCellParentFont(1, 3, true);
    ASSERT_NE(g.CellFont(1, 3), nullptr);
    EXPECT_EQ(g.CellFont(1, 3)->Height(), -19);
    EXPECT_TRUE(g.CellParentFont(1, 3));
    EXPECT_EQ(EffectiveFont(g.LevelsOf(1, 3), g.GridLevel())->Height(), -9);
    g.SetCellKeepParentFontCopy(1, 3, false);
    EXPECT_EQ(g.CellFont(1, 3), nullptr);
    EXPECT_TRUE(g.FontCopyCells().empty());
}
// A cell's kept copy of its parent font follows every font change of its column, its row or
// the grid, as a copy of the font the cell would show without a font of its own.
TEST(LineFonts, AKeptCellFontCopyFollowsTheFontTheCellWouldShow) {
    auto sized = [](const TgdGrid& g, int32_t height) {
        fw::TFont f;
        f.Assign(*g.Font());
        f.SetHeight(height);
        return f;
    };
    struct Case {
        const char* change;
        std::function<void(TgdGrid&)> apply;
        int32_t copyHeight;
    };
    const Case cases[] = {
        {"its column gets a font", [&](TgdGrid& g) { fw::TFont f = sized(g, -40); g.GetCol(1)->SetFont(&f); }, -40},
        {"its column's font is changed in place",
         [&](TgdGrid& g) {
             fw::TFont f = sized(g, -40);
             g.GetCol(1)->SetFont(&f);
             g.GetCol(1)->Font()->SetHeight(-33);
         },
         -33},
        {"its row gets a font", [&](TgdGrid& g) { fw::TFont f = sized(g, -27); g.SetRowFont(3, &f); }, -27},
        {"its row's font goes back to the grid's",
         [&](TgdGrid& g) {
             fw::TFont f = sized(g, -27);
             g.SetRowFont(3, &f);
             g.SetRowParentFont(3, true);
         },
         -19},
        {"another column gets a font", [&](TgdGrid& g) { fw::TFont f = sized(g, -40); g.GetCol(2)->SetFont(&f); }, -19},
        {"the grid's font changes", [](TgdGrid& g) { g.Font()->SetHeight(-13); }, -13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        gridtest::GridOnForm f;
        TgdGrid& g = *f.grid;
        g.SetCols(3);
        g.SetRows(3);
        g.Font()->SetHeight(-19);
        g.SetCellKeepParentFontCopy(1, 3, true);
        fw::TFont* copy = g.CellFont(1, 3);
        ASSERT_NE(copy, nullptr);
        c.apply(g);
        EXPECT_EQ(copy->Height(), c.copyHeight);
        EXPECT_EQ(EffectiveFont(g.LevelsOf(1, 3), g.GridLevel())->Height(), c.copyHeight);
        EXPECT_TRUE(g.CellParentFont(1, 3));
    }
}

// Cells given fonts of one look show that look through one shared font; a cell's font handed
// out for changing becomes the cell's own, so changing it leaves the other cells as they were.
TEST(LineFonts, CellsOfOneLookShareAFontUntilOneIsHandedOut) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    auto shown = [&g](int c, int r) { return EffectiveFont(g.LevelsOf(c, r), g.GridLevel()); };
    fw::TFont red, blue;
    red.Assign(*g.Font());
    red.SetColor(fw::clRed);
    blue.Assign(red);
    blue.SetColor(fw::clBlue);
    g.SetCellFont(1, 1, &red);
    g.SetCellFont(2, 1, &blue);
    {
        fw::TFont again;  // another font object of the same look
        again.Assign(red);
        g.SetCellFont(3, 2, &again);
    }
    EXPECT_EQ(shown(1, 1), shown(3, 2));
    EXPECT_NE(shown(1, 1), &red);  // the grid holds its own copy
    EXPECT_NE(shown(1, 1), shown(2, 1));
    EXPECT_EQ(shown(3, 2)->Color(), fw::clRed);
    EXPECT_EQ(shown(2, 1)->Color(), fw::clBlue);
    EXPECT_FALSE(g.CellParentFont(3, 2));
    red.SetColor(fw::clGreen);  // the cells keep the look they were given
    EXPECT_EQ(shown(1, 1)->Color(), fw::clRed);

    fw::TFont* own = g.CellFont(3, 2);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Color(), fw::clRed);
    own->SetHeight(-30);
    EXPECT_EQ(shown(3, 2), own);
    EXPECT_EQ(shown(3, 2)->Height(), -30);
    EXPECT_EQ(shown(1, 1)->Height(), g.Font()->Height());
    EXPECT_EQ(shown(1, 1)->Color(), fw::clRed);

    // No font: the cell follows the grid again, shared or own.
    g.SetCellFont(1, 1, nullptr);
    g.SetCellFont(3, 2, nullptr);
    EXPECT_TRUE(g.CellParentFont(1, 1));
    EXPECT_EQ(shown(1, 1), g.Font());
    EXPECT_EQ(shown(3, 2), g.Font());
    EXPECT_EQ(shown(2, 1)->Color(), fw::clBlue);
    g.SetCellParentFont(2, 1, true);
    EXPECT_EQ(shown(2, 1), g.Font());
    EXPECT_EQ(g.CellProps().Count(), 0);
}

// A cell's settings and font given in one change end as the two given one after the other do:
// for a cell without a font object (shared looks), one whose font was handed out, one keeping a
// copy of its parent's font, with no font, and with a change that sets a font itself.
TEST(LineFonts, SettingsAndFontInOneChangeEndAsTheTwoInTurn) {
    struct Case {
        const char* what;
        std::function<void(TgdGrid&)> before;  // done to the cell (2, 2) first
        bool font;                              // the red font, or none
        std::function<void(TgdSettings&)> change;
    };
    auto combo = [](TgdSettings& s) {
        s.ButtonType = TgdButtonType::btCombo;
        s.CellReadOnly = TgdReadOnly::roOn;
    };
    const Case cases[] = {
        {"plain", [](TgdGrid&) {}, true, combo},
        {"no font after a font", [](TgdGrid& g) { g.SetCellFont(2, 2, g.Font()); }, false, combo},
        {"font handed out",
         [](TgdGrid& g) {
             fw::TFont big;
             big.Assign(*g.Font());
             big.SetHeight(-20);
             g.SetCellFont(2, 2, &big);
             g.CellFont(2, 2)->SetHeight(-22);
         },
         true, combo},
        {"keeps a copy", [](TgdGrid& g) { g.SetCellKeepParentFontCopy(2, 2, true); }, true, combo},
        {"the change sets a font", [](TgdGrid&) {}, false,
         [](TgdSettings& s) {
             s.ParentFont = false;
             s.Color = fw::clYellow;
         }},
        {"nothing at all", [](TgdGrid&) {}, false, [](TgdSettings&) {}},
    };
    for (const Case& c : cases) {
        gridtest::GridOnForm inTurn, inOne;
        std::vector<std::string> shown;
        for (gridtest::GridOnForm* f : {&inTurn, &inOne}) {
            TgdGrid& g = *f->grid;
            g.SetCols(3);
            g.SetRows(3);
            c.before(g);
            fw::TFont red;
            red.Assign(*g.Font());
            red.SetColor(fw::clRed);
            const fw::TFont* font = c.font ? &red : nullptr;
            if (f == &inTurn) {
                g.ChangeCell(2, 2, c.change);
                g.SetCellFont(2, 2, font);
            } else {
                g.ChangeCellWithFont(2, 2, font, c.change);
            }
            TgdSettings s = g.CellProps().SettingsOf(2, 2);
            const fw::TFont* own = s.OwnFont;
            s.OwnFont = nullptr;
            const fw::TFont* effective = EffectiveFont(g.LevelsOf(2, 2), g.GridLevel());
            shown.push_back(std::to_string(int(s.ButtonType)) + " " + std::to_string(int(s.CellReadOnly)) + " " +
                            std::to_string(s.Color) + " parent " + std::to_string(s.ParentFont) + " own " +
                            std::to_string(own != nullptr) + " colour " + std::to_string(effective->Color()) +
                            " height " + std::to_string(effective->Height()) + " count " +
                            std::to_string(g.CellProps().Count()) + " same " + std::to_string(s == TgdSettings()));
            // The font handed out for changing is the one the cell shows.
            const fw::TFont* object = g.CellFont(2, 2);
            const fw::TFont* after = EffectiveFont(g.LevelsOf(2, 2), g.GridLevel());
            shown.back() += " object " + (object ? std::to_string(object->Height()) + " " +
                                                       std::to_string(object->Color()) + " shown " +
                                                       std::to_string(object == after)
                                                 : std::string("none"));
        }
        EXPECT_EQ(shown[0], shown[1]) << c.what;
    }
}

// The lists of columns, rows and cells that keep a copy of the grid's font follow the lines
// through deletions: later numbers close up, the deleted ones leave, and a smaller count cuts
// what lies past it.
TEST(LineFonts, KeptCopiesStayWithTheirLinesThroughDeletions) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(5);
    g.SetRows(5);
    g.GetCol(2)->SetKeepParentFontCopy(true);
    g.GetCol(4)->SetKeepParentFontCopy(true);
    g.SetRowKeepParentFontCopy(2, true);
    g.SetRowKeepParentFontCopy(4, true);
    g.SetCellKeepParentFontCopy(4, 4, true);
    g.SetCellKeepParentFontCopy(2, 3, true);
    g.DeleteCols(2, 2);
    EXPECT_EQ(g.FontCopyCols(), (std::vector<int32_t>{3}));
    EXPECT_EQ(g.FontCopyCells(), (std::vector<std::pair<int32_t, int32_t>>{{3, 4}}));
    g.DeleteRows(2, 2);
    EXPECT_EQ(g.FontCopyRows(), (std::vector<int32_t>{3}));
    EXPECT_EQ(g.FontCopyCells(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}}));
    g.SetCols(2);
    EXPECT_TRUE(g.FontCopyCols().empty());
    EXPECT_TRUE(g.FontCopyCells().empty());
    EXPECT_EQ(g.FontCopyRows(), (std::vector<int32_t>{3}));
}

}  // namespace line_fonts_test
