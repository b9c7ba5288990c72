// Reading and writing one cell's value from outside the painter: the load events answer every
// read, a handler may answer by writing the cell, reads inside the load are refused, stored
// values are normalised and repainted later, and a grid without stored values paints a written
// value at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/datagrid/combo_grid.h"
#include "grid_on_form.h"

namespace cell_value_test {

using namespace grid;

namespace {

struct Values : gridtest::ShownGrid {
    Values() : ShownGrid("Marks", 380, 280, 3, 40) {}
};

}  // namespace

TEST(CellValue, ReadsAskTheOwnerEveryTime) {
    Values v;
    TgdGrid& g = *v.grid;
    EXPECT_TRUE(g.GetCellValue(2, 3).IsEmpty());  // no handler, no store
    int loads = 0;
    g.OnCellLoaded = [&](fw::TObject* s, int32_t c, int32_t r, TgdVariant& value) {
        ++loads;
        if (c == 2) value = TgdVariant("given");
        // A handler may answer by writing the cell instead.
        if (c == 3) static_cast<TgdGrid*>(s)->SetCellValue(c, r, TgdVariant("written"));
    };
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 3).Value()), "given");
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 3).Value()), "given");
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(3, 5).Value()), "written");
    // A number written into a text cell that way is taken as text, as any write is.
    g.OnCellLoaded = [&](fw::TObject* s, int32_t c, int32_t r, TgdVariant&) {
        static_cast<TgdGrid*>(s)->SetCellValue(c, r, TgdVariant(7));
    };
    TgdVariant read = g.GetCellValue(3, 4);
    EXPECT_TRUE(read.IsText());
    EXPECT_EQ(fw::VarToStr(read.Value()), "7");
    EXPECT_TRUE(g.GetCellValue(4, 1).IsEmpty());  // outside the columns
    EXPECT_TRUE(g.GetCellValue(1, 0).IsEmpty());
    // A cell without a control has no value: the owner is not asked.
    loads = 0;
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant& value) {
        ++loads;
        value = TgdVariant("given");
    };
    g.GetCol(3)->SetControlType(TgdControlType::ctNone);
    EXPECT_TRUE(g.GetCellValue(3, 2).IsEmpty());
    EXPECT_EQ(loads, 0);
}

// An owner that shows other data in its grid (another student picked from a list) repaints it:
// the current cell then answers what its cell shows, in every mode, whether the program read
// it before through the current cell or the editor held it.
TEST(CellValue, TheCurrentCellAnswersWhatARepaintShowsAfterTheOwnersDataChanged) {
    const struct {
        TgdGridMode mode;
        bool readBefore;
    } cases[] = {{TgdGridMode::gmEdit, false}, {TgdGridMode::gmEdit, true}, {TgdGridMode::gmBrowse, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.mode == TgdGridMode::gmEdit ? "gmEdit" : "gmBrowse") +
                     (k.readBefore ? ", read before" : ""));
        Values v;
        TgdGrid& g = *v.grid;
        std::string name = "Ann";
        g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t, TgdVariant& value) {
            if (c == 2) value = TgdVariant(name);
        };
        g.SetGridMode(k.mode);
        v.driver.Focus(g);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(3);
        v.driver.ProcessMessages();
        if (k.readBefore) {
            ASSERT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), "Ann");
        }
        if (k.mode == TgdGridMode::gmEdit) {
            ASSERT_EQ(g.TextControl().Box().Text(), "Ann");
        }
        name = "Ben";
        g.Invalidate();
        v.driver.ProcessMessages();
        EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 3).Value()), "Ben");
        EXPECT_EQ(fw::VarToStr(g.CurrentCell().Value().Value()), "Ben");
        if (k.mode == TgdGridMode::gmEdit) {
            EXPECT_EQ(g.TextControl().Box().Text(), "Ben");
        }
    }
}

TEST(CellValue, ReadingAnotherCellInsideTheLoadIsRefused) {
    Values v;
    TgdGrid& g = *v.grid;
    std::string message;
    g.OnCellLoaded = [&](fw::TObject* s, int32_t c, int32_t r, TgdVariant&) {
        if (c != 1) return;
        try {
            static_cast<TgdGrid*>(s)->GetCellValue(2, r);
        } catch (const EInvalidGridOperation& e) {
            message = e.Message;
        }
    };
    g.GetCellValue(1, 1);
    EXPECT_EQ(message, "Marks: Cannot get Cell property value while in OnCellLoaded event");
    EXPECT_FALSE(g.InCellLoaded());
}

TEST(CellValue, StoredValuesAreNormalisedAndAnOffScreenCellPaintsNothing) {
    Values v;
    TgdGrid& g = *v.grid;
    g.SetStoreData(true);
    g.PaintBuffer();
    g.SetCellValue(2, 39, TgdVariant(5));  // scrolled out of view
    EXPECT_TRUE(g.BufferValid());
    EXPECT_EQ(g.Store()->GetCellType(2, 39), cstText);
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 39).Value()), "5");
    g.SetCellValue(2, 2, TgdVariant("on screen"));
    EXPECT_FALSE(g.BufferValid());  // invalidated for the next paint
}

// Switching the stored values off drops them with the names of the image lists they referred
// to; switching on again starts from an empty store.
TEST(CellValue, SwitchingStoredValuesOffAndOnForgetsThem) {
    Values v;
    TgdGrid& g = *v.grid;
    g.SetStoreData(true);
    g.SetCellValue(2, 3, TgdVariant("kept?"));
    g.ImageListIds().Add("Faces");
    ASSERT_EQ(fw::VarToStr(g.GetCellValue(2, 3).Value()), "kept?");
    g.PaintBuffer();
    g.SetStoreData(false);
    EXPECT_EQ(g.Store(), nullptr);
    EXPECT_EQ(g.ImageListIds().Count(), 0);
    EXPECT_FALSE(g.BufferValid());
    g.SetStoreData(true);
    EXPECT_TRUE(g.GetCellValue(2, 3).IsEmpty());
}

TEST(CellValue, AGridWithoutStoredValuesPaintsAWrittenValueAtOnce) {
    Values v;
    TgdGrid& g = *v.grid;
    g.PaintBuffer();
    fw::TRect cell = g.CellBounds(g.DataToDisplayCol(2), g.DataToDisplayRow(3));
    auto ink = [&] {
        int n = 0;
        for (int y = cell.Top; y < cell.Bottom - 1; ++y)
            for (int x = cell.Left; x < cell.Right - 1; ++x)
                if ((g.BackBuffer().Canvas().Pixels(x, y) & 0xFF) < 0x80) ++n;
        return n;
    };
    EXPECT_EQ(ink(), 0);
    int loads = 0;
    g.OnCellLoaded = [&](fw::TObject*, int32_t, int32_t, TgdVariant&) { ++loads; };
    g.SetCellValue(2, 3, TgdVariant("WWW"));
    EXPECT_GT(ink(), 5);
    EXPECT_EQ(loads, 0);  // painted from the written value, not loaded
}

// The row's load comes before its cells'; a handler that writes some other cell answers
// nothing for the cell being read; the cell being edited answers what was typed, unloaded.
TEST(CellValue, LoadsComeRowFirstAndTheEditedCellAnswersItsEditor) {
    Values v;
    TgdGrid& g = *v.grid;
    std::vector<std::string> order;
    g.OnRowLoaded = [&](fw::TObject*, int32_t r) { order.push_back("row " + std::to_string(r)); };
    g.OnCellLoaded = [&](fw::TObject* s, int32_t c, int32_t r, TgdVariant& value) {
        order.push_back("cell " + std::to_string(c) + "," + std::to_string(r));
        if (c == 1) {
            static_cast<TgdGrid*>(s)->SetCellValue(2, r, TgdVariant("other"));
            value = TgdVariant("mine");
        }
    };
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(1, 30).Value()), "mine");
    g.GetCellValue(3, 30);
    EXPECT_EQ(order, (std::vector<std::string>{"row 30", "cell 1,30", "cell 3,30"}));
    v.driver.Focus(g);
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(2);
    v.driver.ProcessMessages();
    v.driver.TypeKeys("xyz");
    v.driver.ProcessMessages();
    order.clear();
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 2).Value()), "xyz");
    EXPECT_TRUE(order.empty());
}

// A value written into a selected cell of a grid that inverts its selection is painted as a
// full repaint shows it: inverted.
TEST(CellValue, AWrittenValueInASelectedCellShowsSelected) {
    gridtest::ShownGrid s("Marks", 300, 200, 3, 5);
    TgdGrid& g = *s.grid;
    g.SetSelectionType(TgdSelectionType::sltInvert);
    g.SetRowSelectMode(TgdRowSelectMode::rsMulti);
    g.SetRowSelected(3, true);
    ASSERT_TRUE(g.RowIsSelected(3));
    g.PaintBuffer();
    const fw::TRect cell = g.CellBounds(g.DataToDisplayCol(2), g.DataToDisplayRow(3));
    auto pixels = [&] {
        std::vector<fw::TColor> px;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) px.push_back(g.BackBuffer().Canvas().Pixels(x, y));
        return px;
    };
    g.SetCellValue(2, 3, TgdVariant("WWW"));
    const std::vector<fw::TColor> written = pixels();
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& value) {
        if (c == 2 && r == 3) value = TgdVariant("WWW");
    };
    g.Invalidate();
    g.PaintBuffer();
    EXPECT_EQ(pixels(), written);
}

// A list grid's values come from its owner's OnComboCellLoaded; reading another list cell
// from there is refused in the list's name.
TEST(CellValue, AListGridAsksItsOwner) {
    Values v;
    TgdGrid& g = *v.grid;
    g.GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    TgdComboGrid* list = g.ColCombo(1)->ListGrid();
    list->SetRows(3);
    std::string refused;
    g.OnComboCellLoaded = [&](fw::TObject*, TgdComboGrid* l, int32_t c, int32_t r, TgdVariant& value) {
        value = TgdVariant("item" + std::to_string(r));
        if (r != 2) return;
        try {
            l->GetCellValue(c, 3);
        } catch (const EInvalidGridOperation& e) {
            refused = e.Message;
        }
    };
    EXPECT_EQ(fw::VarToStr(list->GetCellValue(1, 3).Value()), "item3");
    EXPECT_EQ(fw::VarToStr(list->GetCellValue(1, 2).Value()), "item2") << "the load goes on after the refusal";
    EXPECT_EQ(refused, "Marks.Combo: Cannot get Cell property value while in OnCellLoaded event");
}
}  // namespace cell_value_test
