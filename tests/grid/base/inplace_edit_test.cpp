// The base grid's in-place editor driven through the window's keyboard: F2, Enter and a typed
// character open it over the current cell with that cell's text, every change is stored back,
// moving hides it, and a read-only limit keeps the text as it is.
#include "grid/base/inplace_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "framework/core/clock.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/window_api.h"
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
    std::vector<std::pair<int, int>> Painted;
    int32_t Limit = 0;

protected:
    void PaintCell(int32_t c, int32_t r, const fw::TRect&, TGridCellState_gd) override { Painted.emplace_back(c, r); }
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
        // The texts come first: an editor that is always shown loads its cell at once.
        grid->Cells[{1, 1}] = "alpha";
        grid->Cells[{2, 1}] = "beta";
        TGridOptions_gd o = grid->Options() + TGridOptions_gd{TGridOption_gd::boEditing, TGridOption_gd::boTabs};
        if (alwaysShow) o = o + TGridOptions_gd{TGridOption_gd::boAlwaysShowEditor};
        grid->SetOptions(o);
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
    // The form's default button does not take the Enter the grid wants.
    auto* ok = new TButton(&e.form);
    ok->SetParent(&e.form);
    ok->SetBounds(300, 250, 60, 24);
    ok->SetDefault(true);
    int pressed = 0;
    ok->OnClick = [&pressed](TObject*) { ++pressed; };
    e.driver.Focus(g);
    e.driver.PressKey(VK_RETURN);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(g.EditorMode());
    EXPECT_TRUE(e.Shown());
    g.GoToCell(2, 1, true);
    e.driver.TypeKeys("Z");
    ASSERT_TRUE(e.Shown());
    // The editor opens with all selected, so the character replaces the text.
    EXPECT_EQ((g.Cells[{2, 1}]), "Z");
}

// The press on the current cell that creates the editor counts as the first press of a double
// click: a second press on the editor soon after is the double click.
TEST(InplaceEdit, ASecondPressOnTheEditorTheFirstPressCreatedIsADoubleClick) {
    TFakeClock clock(0.0, 10000);
    SetClock(&clock);
    {
        Editing e;
        TextGrid& g = *e.grid;
        ASSERT_EQ(g.InplaceEditor(), nullptr);
        int doubles = 0;
        g.OnDblClick = [&doubles](TObject*) { ++doubles; };
        TRect cell = g.CellBounds(1, 1);
        PostMessage(g.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 5, cell.Top + 5));
        PostMessage(g.Handle(), WM_LBUTTONUP, 0, MakeLParam(cell.Left + 5, cell.Top + 5));
        e.driver.ProcessMessages();
        ASSERT_TRUE(e.Shown());
        clock.Advance(100);
        PostMessage(g.InplaceEditor()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        e.driver.ProcessMessages();
        EXPECT_EQ(doubles, 1);
    }
    SetClock(nullptr);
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
// Which keys in the editor move the current cell: with the editor always shown, Left and Home
// at the start of the text, Right and End at its end, any of them with Ctrl, and Up and Down
// always; otherwise they move the caret. Without the editor always shown only Up and Down leave.
TEST(InplaceEdit, KeysInTheEditorMoveTheCellOnlyAtTheEndsOfTheText) {
    struct Row {
        const char* what;
        bool always;
        int32_t col;
        int selStart, selLength;
        uint16_t key;
        TShiftState shift;
        TCellCoord_gd cell;
        int caret;  // -1: the editor moved to another cell
    } rows[] = {
        {"Left inside the text", true, 2, 2, 0, VK_LEFT, {}, {2, 1}, 1},
        {"Left at the start", true, 2, 0, 0, VK_LEFT, {}, {1, 1}, -1},
        {"Left with all selected", true, 2, 0, 4, VK_LEFT, {}, {1, 1}, -1},
        {"Ctrl+Left inside the text", true, 2, 2, 0, VK_LEFT, {ssCtrl}, {1, 1}, -1},
        {"Home inside the text", true, 2, 2, 0, VK_HOME, {}, {2, 1}, 0},
        {"Home at the start", true, 2, 0, 0, VK_HOME, {}, {1, 1}, -1},
        {"End inside the text", true, 1, 2, 0, VK_END, {}, {1, 1}, 5},
        {"End at the end", true, 1, 5, 0, VK_END, {}, {4, 1}, -1},
        {"Down inside the text", true, 1, 2, 0, VK_DOWN, {}, {1, 2}, -1},
        {"Left at the start, editor not always shown", false, 2, 0, 0, VK_LEFT, {}, {2, 1}, 0},
        {"Right at the end, editor not always shown", false, 1, 5, 0, VK_RIGHT, {}, {1, 1}, 5},
    };
    for (const Row& r : rows) {
        Editing e(r.always);
        TextGrid& g = *e.grid;
        g.GoToCell(r.col, 1, true);
        if (!r.always) e.driver.PressKey(VK_F2);
        ASSERT_TRUE(e.Shown()) << r.what;
        TInplaceEdit& ed = *g.InplaceEditor();
        ASSERT_TRUE(ed.Focused()) << r.what;
        ed.SetSelStart(r.selStart);
        ed.SetSelLength(r.selLength);
        e.driver.PressKey(r.key, r.shift);
        EXPECT_EQ(g.Current(), r.cell) << r.what;
        if (r.caret >= 0) EXPECT_EQ(ed.SelStart(), r.caret) << r.what;
    }
}

// In an editor that is always shown (so Enter does not close it), Enter selects the whole text,
// and with all selected puts the caret at the end; Tab and Esc typed as characters change
// nothing.
TEST(InplaceEdit, EnterSelectsAllThenGoesToTheEnd) {
    Editing e(true);
    TextGrid& g = *e.grid;
    ASSERT_TRUE(e.Shown());
    TInplaceEdit& ed = *g.InplaceEditor();
    ed.SetSelStart(2);
    ed.SetSelLength(0);
    SendMessage(ed.Handle(), WM_CHAR, '\r', 0);
    EXPECT_EQ(ed.SelStart(), 0);
    EXPECT_EQ(ed.SelLength(), 5);
    SendMessage(ed.Handle(), WM_CHAR, '\r', 0);
    EXPECT_EQ(ed.SelStart(), 5);
    EXPECT_EQ(ed.SelLength(), 0);
    SendMessage(ed.Handle(), WM_CHAR, '\t', 0);
    SendMessage(ed.Handle(), WM_CHAR, 27, 0);
    EXPECT_EQ(ed.Text(), "alpha");
    EXPECT_EQ((g.Cells[{1, 1}]), "alpha");
    EXPECT_TRUE(g.EditorMode());
}

TEST(InplaceEdit, AlwaysShowEditorStartsEditorModeAtOnce) {
    Editing e(true);
    EXPECT_TRUE(e.grid->EditorMode());
    EXPECT_TRUE(e.Shown());
}

// With the editor always shown, the grid taking the focus from a button (by code, by Tab or by
// a click on another cell) hands the keys to the editor: Left, End and Home move the caret in
// the text, not the current cell, and the form counts the grid as its focused control.
TEST(InplaceEdit, AGridTakingTheFocusHandsTheKeysToItsEditor) {
    enum class How { Code, Tab, Click };
    struct Row {
        const char* what;
        How how;
        TCellCoord_gd cell;
        const char* text;
    } rows[] = {
        {"by code", How::Code, {1, 1}, "alpha"},
        {"by Tab", How::Tab, {1, 1}, "alpha"},
        {"by a click on another cell", How::Click, {2, 1}, "beta"},
    };
    for (const Row& r : rows) {
        Editing e(true);
        TextGrid& g = *e.grid;
        auto* button = new TButton(&e.form);
        button->SetParent(&e.form);
        button->SetBounds(300, 250, 60, 24);
        e.driver.Focus(*button);
        ASSERT_TRUE(button->Focused()) << r.what;
        if (r.how == How::Code) g.SetFocus();
        if (r.how == How::Tab) e.driver.PressKey(VK_TAB);
        if (r.how == How::Click) {
            TRect cell = g.CellBounds(2, 1);
            e.driver.ClickAt(g, cell.Left + 5, cell.Top + 5);
        }
        e.driver.ProcessMessages();
        ASSERT_TRUE(e.Shown()) << r.what;
        TInplaceEdit& ed = *g.InplaceEditor();
        EXPECT_TRUE(ed.Focused()) << r.what;
        EXPECT_EQ(e.form.ActiveControl(), &g) << r.what;
        EXPECT_EQ(ed.Text(), r.text) << r.what;
        const int length = static_cast<int>(ed.Text().size());
        ed.SetSelStart(3);
        ed.SetSelLength(0);
        e.driver.PressKey(VK_LEFT);
        EXPECT_EQ(ed.SelStart(), 2) << r.what;
        e.driver.PressKey(VK_END);
        EXPECT_EQ(ed.SelStart(), length) << r.what;
        e.driver.PressKey(VK_HOME);
        EXPECT_EQ(ed.SelStart(), 0) << r.what;
        EXPECT_EQ(g.Current(), r.cell) << r.what;
    }
}

// The editor's focus is the grid's: opening it is no exit from the grid, and the focus going
// from the editor to a button is, so the edit ends there with its text stored.
TEST(InplaceEdit, LeavingTheGridFromItsEditorEndsTheEdit) {
    Editing e;
    TextGrid& g = *e.grid;
    auto* button = new TButton(&e.form);
    button->SetParent(&e.form);
    button->SetBounds(300, 250, 60, 24);
    int enters = 0, exits = 0;
    g.OnEnter = [&enters](TObject*) { ++enters; };
    g.OnExit = [&exits](TObject*) { ++exits; };
    e.driver.PressKey(VK_F2);
    ASSERT_TRUE(e.Shown());
    EXPECT_TRUE(g.InplaceEditor()->Focused());
    e.driver.TypeKeys("s");
    EXPECT_EQ(exits, 0);
    e.driver.Click(*button);
    EXPECT_TRUE(button->Focused());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(enters, 0);
    EXPECT_FALSE(g.EditorMode());
    EXPECT_FALSE(e.Shown());
    EXPECT_EQ(g.EditorCol(), -1);
    EXPECT_EQ((g.Cells[{1, 1}]), "alphas");
}

TEST(InplaceEdit, TheCellUnderTheEditorIsLeftToItAndHasNoFocusFrame) {
    Editing e;
    TextGrid& g = *e.grid;
    e.driver.PressKey(VK_F2);
    ASSERT_TRUE(e.Shown());
    g.Painted.clear();
    g.Invalidate();
    ASSERT_TRUE(testsupport::Snapshot(g));
    auto painted = [&](int c, int r) { return std::find(g.Painted.begin(), g.Painted.end(), std::make_pair(c, r)) != g.Painted.end(); };
    EXPECT_FALSE(painted(1, 1));
    EXPECT_TRUE(painted(2, 1));
    // With the editor always shown there is no focus frame, even while the editor is off.
    Editing always(true);
    TextGrid& a = *always.grid;
    a.SetEditorMode(false);
    always.driver.Focus(a);
    auto snap = testsupport::Snapshot(a);
    ASSERT_TRUE(snap);
    fw::TRect cell = a.CellBounds(1, 1);
    int framed = 0;
    for (int x = cell.Left; x < cell.Right; ++x)
        if (fw::ColorToRGB(snap->PixelColor(x, cell.Top)) != fw::ColorToRGB(a.Color())) ++framed;
    EXPECT_EQ(framed, 0);
}
}  // namespace inplace_edit_test
