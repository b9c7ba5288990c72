// The base grid's in-place editor driven through the window's keyboard: F2, Enter and a typed
// character open it over the current cell with that cell's text, every change is stored back,
// moving hides it, and a read-only limit keeps the text as it is.
#include "grid/base/inplace_edit.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "grid/base/custom_grid.h"
#include "support/ui/form_driver.h"

namespace inplace_edit_test {

using namespace grid;
using namespace fw;

namespace {

// A grid whose cells hold texts in a map.
class TextGrid : public TCustomGrid_gd {
public:
    using TCustomGrid_gd::TCustomGrid_gd;
    std::map<std::pair<int, int>, std::string> Cells;
    int32_t Limit = 0;

protected:
    std::string GetEditorText(int32_t c, int32_t r) override { return Cells[{c, r}]; }
    void StoreEditorText(int32_t c, int32_t r, const std::string& t) override { Cells[{c, r}] = t; }
    int32_t GetEditorLimit() override { return Limit; }
};

struct Editing {
    fw::TForm form{nullptr};
    TextGrid* grid;
    testsupport::FormDriver driver{form};
    explicit Editing(bool alwaysShow = false) {
        form.SetBounds(0, 0, 400, 300);
        grid = new TextGrid(&form);
        grid->SetName("Texts");
        grid->SetParent(&form);
        TGridOptions_gd o = grid->Options() + TGridOptions_gd{TGridOption_gd::boEditing, TGridOption_gd::boTabs};
        if (alwaysShow) o = o + TGridOptions_gd{TGridOption_gd::boAlwaysShowEditor};
        grid->SetOptions(o);
        grid->Cells[{1, 1}] = "alpha";
        grid->Cells[{2, 1}] = "beta";
        driver.Show();
        driver.Focus(*grid);
        driver.ProcessMessages();
    }
    bool Shown() const { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }
};

}  // namespace

TEST(InplaceEdit, F2OpensTheEditorOverTheCellAndChangesAreStored) {
    Editing e;
    TextGrid& g = *e.grid;
    EXPECT_FALSE(e.Shown());
    e.driver.PressKey(VK_F2);
    ASSERT_TRUE(e.Shown());
    TInplaceEdit& ed = *g.InplaceEditor();
    EXPECT_EQ(ed.Text(), "alpha");
    EXPECT_EQ(ed.BoundsRect(), g.CellBounds(1, 1));
    EXPECT_EQ(ed.SelStart(), 5);  // F2 puts the caret at the end
    e.driver.TypeKeys("s");
    EXPECT_EQ((g.Cells[{1, 1}]), "alphas");
    // Down goes to the grid: the editor hides, the text stays stored.
    e.driver.PressKey(VK_DOWN);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_FALSE(e.Shown());
    EXPECT_EQ((g.Cells[{1, 1}]), "alphas");
    EXPECT_EQ(g.EditorCol(), -1);
}

TEST(InplaceEdit, EnterTogglesAndATypedCharacterStartsWithThatCharacter) {
    Editing e;
    TextGrid& g = *e.grid;
    e.driver.PressKey(VK_RETURN);
    EXPECT_TRUE(g.EditorMode());
    EXPECT_TRUE(e.Shown());
    e.driver.PressKey(VK_RETURN);
    EXPECT_FALSE(g.EditorMode());
    EXPECT_FALSE(e.Shown());
    g.GoToCell(2, 1, true);
    e.driver.TypeKeys("Z");
    ASSERT_TRUE(e.Shown());
    // The editor opens with all selected, so the character replaces the text.
    EXPECT_EQ((g.Cells[{2, 1}]), "Z");
}

TEST(InplaceEdit, AReadOnlyLimitKeepsTheText) {
    Editing e;
    TextGrid& g = *e.grid;
    g.Limit = -1;
    e.driver.PressKey(VK_F2);
    ASSERT_TRUE(e.Shown());
    e.driver.TypeKeys("xy");
    e.driver.PressKey(VK_DELETE);
    EXPECT_EQ((g.Cells[{1, 1}]), "alpha");
    EXPECT_EQ(g.InplaceEditor()->Text(), "alpha");
}

TEST(InplaceEdit, WithAlwaysShowEditorArrowsLeaveOnlyAtTheEndsOfTheText) {
    Editing e(true);
    TextGrid& g = *e.grid;
    e.driver.PressKey(VK_F2);
    ASSERT_TRUE(e.Shown());
    TInplaceEdit& ed = *g.InplaceEditor();
    ed.SetSelStart(2);
    ed.SetSelLength(0);
    e.driver.PressKey(VK_RIGHT);
    EXPECT_EQ(g.Col(), 1);  // the caret moved inside the text
    ed.SetSelStart(5);
    ed.SetSelLength(0);
    e.driver.PressKey(VK_RIGHT);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_TRUE(e.Shown());  // the editor stays and follows
    EXPECT_EQ(ed.Text(), "beta");
    EXPECT_EQ(ed.BoundsRect(), g.CellBounds(2, 1));
}
}  // namespace inplace_edit_test
