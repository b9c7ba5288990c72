// Cell buttons: where they lie and take presses, the press and release events of each kind,
// and the repeat of a held spin button on the fake clock.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "framework/core/clock.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/timers.h"
#include "grid/datagrid/data_grid.h"
#include "grid_on_form.h"
#include "support/ui/form_driver.h"

namespace data_grid_buttons_test {

using namespace grid;

namespace {

struct Fixture {
    fw::TFakeClock clock{0.0, 5000};
    fw::TForm form{nullptr};
    testsupport::FormDriver driver{form};
    TgdGrid* grid;
    std::vector<std::string> log;
    Fixture() {
        fw::SetClock(&clock);
        form.SetBounds(0, 0, 500, 300);
        grid = new TgdGrid(&form);
        grid->SetName("Grid1");
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 480, 280);
        grid->SetCols(4);
        grid->SetRows(6);
        driver.Show();
        driver.Focus(*grid);
        TgdGrid& g = *grid;
        auto cell = [](int32_t c, int32_t r) { return " " + std::to_string(c) + "," + std::to_string(r); };
        g.OnButtonDown = [=, this](fw::TObject*, int32_t c, int32_t r) { log.push_back("Down" + cell(c, r)); };
        g.OnButtonClick = [=, this](fw::TObject*, int32_t c, int32_t r) { log.push_back("Click" + cell(c, r)); };
        g.OnButtonUp = [=, this](fw::TObject*, int32_t c, int32_t r) { log.push_back("Up" + cell(c, r)); };
        g.OnSpinButtonClick = [this](fw::TObject*, int32_t, int32_t, TgdSpinButton) { log.push_back("SpinClick"); };
        g.OnSpinButtonUp = [this](fw::TObject*, int32_t, int32_t, TgdSpinButton) { log.push_back("SpinUp"); };
    }
    ~Fixture() { fw::SetClock(nullptr); }
    static fw::LPARAM At(int x, int y) { return static_cast<fw::LPARAM>((y << 16) | (x & 0xFFFF)); }
    fw::TPoint ButtonCentre(int32_t col, int32_t row) {
        fw::TRect r = grid->CellButtonRect(col, row);
        return {(r.Left + r.Right) / 2, r.Top + 2};
    }
    void Down(fw::TPoint p) { grid->Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, At(p.X, p.Y)); }
    void Move(fw::TPoint p) { grid->Perform(fw::WM_MOUSEMOVE, fw::MK_LBUTTON, At(p.X, p.Y)); }
    void Up(fw::TPoint p) { grid->Perform(fw::WM_LBUTTONUP, 0, At(p.X, p.Y)); }
    void Tick(uint64_t ms) {
        clock.Advance(ms);
        fw::CheckDueTimers();
    }
};

}  // namespace

TEST(DataGridButtons, TheButtonLiesInTheTopRightCornerAndTakesPressesUpToTheGridLine) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    g.GetCol(3)->SetButtonType(TgdButtonType::btNormal);
    fw::TRect cell = g.CellBounds(2, 1);
    fw::TRect spin = g.CellButtonRect(2, 1);
    EXPECT_EQ(spin.Height(), std::min(19, cell.Height() - 1));  // 2 x 9 + 1, at most the cell
    EXPECT_EQ(spin.Right, cell.Right - 1);                     // inside the grid line
    EXPECT_EQ(spin.Width(), 11 + 2 * 2 - 1);                   // less the column that parts it from the text
    fw::TRect normal = g.CellButtonRect(3, 1);
    // A point is on the button from its painted left column up to and with the grid line,
    // from its top down to and with its bottom edge.
    struct Case {
        int x, y;
        TgdSpinButton part;
    } cases[] = {
        {normal.Left, normal.Top, TgdSpinButton::sbButton},
        {normal.Right, normal.Bottom, TgdSpinButton::sbButton},
        {normal.Left - 1, normal.Top, TgdSpinButton::sbNone},
        {normal.Left, normal.Top - 1, TgdSpinButton::sbNone},
        {normal.Left, normal.Bottom + 1, TgdSpinButton::sbNone},
    };
    for (const Case& c : cases) EXPECT_EQ(g.ButtonPartAt(c.x, c.y, 3, 1), c.part) << c.x << "," << c.y;
    // A button 11 pixels wide in all: in a 64-pixel cell the zone is the cell's pixels 53 to
    // 63 (the grid line); in a 10-pixel cell it starts after the cell's first 4 pixels.
    g.SetDefaultButtonWidth(11 - 2 * g.ButtonEdgeWidth());
    for (const auto& [width, first] : {std::pair{64, 53}, std::pair{10, 4}}) {
        g.GetCol(3)->SetWidth(width);
        fw::TRect cell3 = g.CellBounds(3, 1);
        for (int x = cell3.Left; x < cell3.Right; ++x)
            EXPECT_EQ(g.ButtonPartAt(x, cell3.Top + 2, 3, 1) != TgdSpinButton::sbNone, x - cell3.Left >= first)
                << width << " wide, pixel " << x - cell3.Left;
    }
    EXPECT_EQ(g.ButtonPartAt(spin.Left + 2, spin.Top, 2, 1), TgdSpinButton::sbUp);
    EXPECT_EQ(g.ButtonPartAt(spin.Left + 2, spin.Bottom - 1, 2, 1), TgdSpinButton::sbDown);
    EXPECT_TRUE(g.CellButtonRect(1, 1).IsEmpty());
    // The editor over a cell with a button leaves the button free.
    g.SetCurrentDataCol(3);
    fw::TRect editor = g.TextControl().Control().BoundsRect();
    EXPECT_LE(editor.Right, normal.Left);
}

// A cell's text is laid out in the part of the cell left of its button: right-aligned and
// centred text shows whole beside the button, as much ink as the same text in a plain cell.
TEST(DataGridButtons, TextKeepsClearOfTheCellsButton) {
    const TgdHorzAlignment alignments[] = {TgdHorzAlignment::htaRight, TgdHorzAlignment::htaCenter,
                                           TgdHorzAlignment::htaLeft};
    const TgdButtonType buttons[] = {TgdButtonType::btCombo, TgdButtonType::btNormal, TgdButtonType::btVertSpin};
    for (TgdHorzAlignment align : alignments)
        for (TgdButtonType button : buttons) {
            SCOPED_TRACE("alignment " + std::to_string(int(align)) + ", button " + std::to_string(int(button)));
            Fixture f;
            TgdGrid& g = *f.grid;
            g.SetCurrentDataCol(1);
            g.GetCol(2)->SetWidth(80);
            g.GetCol(3)->SetWidth(80);
            g.GetCol(2)->SetButtonType(button);
            g.GetCol(2)->SetHorzAlignment(align);
            g.OnCellLoaded = [](fw::TObject*, int32_t c, int32_t, TgdVariant& v) {
                if (c == 2 || c == 3) v = TgdVariant("888888888");
            };
            g.Invalidate();
            g.PaintBuffer();
            auto ink = [&](const fw::TRect& r) {
                int n = 0;
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) {
                        fw::TColor px = g.BackBuffer().Canvas().Pixels(x, y) & 0xFFFFFF;
                        if ((px & 0xFF) + (px >> 8 & 0xFF) + (px >> 16 & 0xFF) < 3 * 0x80) ++n;
                    }
                return n;
            };
            const fw::TRect cell = g.CellBounds(2, 2), plain = g.CellBounds(3, 2);
            const fw::TRect face = g.CellButtonRect(2, 2);
            ASSERT_FALSE(face.IsEmpty());
            const int shown = ink({cell.Left, cell.Top, face.Left - 1, cell.Bottom - 1});
            EXPECT_GT(shown, 10);
            EXPECT_EQ(shown, ink({plain.Left, plain.Top, plain.Right - 1, plain.Bottom - 1}));
        }
}

TEST(DataGridButtons, EachSizeSettingRebuildsOnlyItsOwnButtons) {
    Fixture f;
    TgdGrid& g = *f.grid;
    auto width = [&](TgdButtonType t) { return g.ButtonTotalWidth(t); };
    const int32_t dateTime = width(TgdButtonType::btDateTimeDropDown), spin = width(TgdButtonType::btVertSpin);
    g.SetDefaultButtonWidth(20);
    // The combo and ellipsis buttons take the new width; the calendar and spin buttons keep theirs.
    EXPECT_EQ(width(TgdButtonType::btCombo), 20 + 2 * g.ButtonEdgeWidth());
    EXPECT_EQ(width(TgdButtonType::btNormal), 20 + 2 * g.ButtonEdgeWidth());
    EXPECT_EQ(width(TgdButtonType::btDateTimeDropDown), dateTime);
    EXPECT_EQ(width(TgdButtonType::btVertSpin), spin);
    // The spin width reaches the spin buttons only.
    g.SetSpinButtonWidth(15);
    EXPECT_EQ(width(TgdButtonType::btVertSpin), 15 + 2 * g.ButtonEdgeWidth());
    EXPECT_EQ(width(TgdButtonType::btCombo), 20 + 2 * g.ButtonEdgeWidth());
    EXPECT_EQ(width(TgdButtonType::btDateTimeDropDown), dateTime);
}

TEST(DataGridButtons, InactiveButtonsShowTheirGlyphOrNothingByTheInactiveState) {
    // Column 2 spins, column 3 drops a list; the current cell lies in column 1, so both
    // buttons of row 3 are inactive.
    // comboFace: the combo button shows a face or frame (pixels neither of the cell nor of
    // the glyph's black).
    struct Case {
        TgdInactiveButtonState state;
        bool flat;
        bool spinInk, comboInk, comboFace;
    } cases[] = {
        {TgdInactiveButtonState::ibsBackGround, true, true, true, true},
        {TgdInactiveButtonState::ibsPicture, true, false, true, false},  // a spin button has no glyph of its own
        {TgdInactiveButtonState::ibsNone, true, false, false, false},
        {TgdInactiveButtonState::ibsBackGround, false, true, true, true},
        {TgdInactiveButtonState::ibsPicture, false, false, true, false},  // the glyph alone, raised or not
        {TgdInactiveButtonState::ibsNone, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.flat ? " flat" : " raised"));
        gridtest::ShownGrid s("Grid1", 400, 200, 3, 4);
        TgdGrid& g = *s.grid;
        g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
        g.GetCol(3)->SetButtonType(TgdButtonType::btCombo);
        g.SetCurrentDataCol(1);
        g.SetFlatButtons(c.flat);
        g.SetInactiveButtonState(c.state);
        g.PaintBuffer();
        const fw::TColor cellColour = g.BackBuffer().Canvas().Pixels(g.CellBounds(3, 3).Left + 2, g.CellBounds(3, 3).Top + 2);
        auto count = [&](int32_t col, bool face) {
            fw::TRect r = g.CellButtonRect(col, 3);
            int n = 0;
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x) {
                    fw::TColor p = g.BackBuffer().Canvas().Pixels(x, y);
                    if (face ? p != cellColour && p != fw::TColor(0) : (p & 0xFF) < 0x40) ++n;
                }
            return n;
        };
        EXPECT_EQ(count(2, false) > 0, c.spinInk);
        EXPECT_EQ(count(3, false) > 0, c.comboInk);
        EXPECT_EQ(count(3, true) > 0, c.comboFace);
    }
}

TEST(DataGridButtons, ReleasingBesideAnEllipsisGivesNoClick) {
    struct Case {
        TgdButtonType type;
        bool releaseOn;
        std::vector<std::string> log;
    } cases[] = {
        {TgdButtonType::btNormal, false, {"Down 2,2", "Up 2,2"}},
        {TgdButtonType::btNormal, true, {"Down 2,2", "Click 2,2", "Up 2,2"}},
        {TgdButtonType::btCombo, false, {"Down 2,2", "Click 2,2", "Up 2,2"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.grid->GetCol(2)->SetButtonType(c.type);
        fw::TPoint p = f.ButtonCentre(2, 2);
        f.Down(p);
        EXPECT_TRUE(f.grid->ButtonPressed());
        fw::TPoint release = c.releaseOn ? p : fw::TPoint{p.X - 30, p.Y};
        f.Move(release);
        f.Up(release);
        EXPECT_EQ(f.log, c.log);
        EXPECT_FALSE(f.grid->ButtonPressed());
    }
}

// The press holds the mouse (status 11, the capture) before the events of the button fire.
TEST(DataGridButtons, APressHoldsTheMouseBeforeItsEventsFire) {
    for (TgdButtonType type : {TgdButtonType::btNormal, TgdButtonType::btCombo, TgdButtonType::btDateTimePopup,
                               TgdButtonType::btVertSpin}) {
        SCOPED_TRACE(static_cast<int>(type));
        Fixture f;
        TgdGrid& g = *f.grid;
        g.GetCol(2)->SetButtonType(type);
        std::vector<int> seen;
        auto note = [&] { seen.push_back(g.MouseStatus() * 10 + (g.MouseCapture() ? 1 : 0)); };
        g.OnButtonDown = [&](fw::TObject*, int32_t, int32_t) { note(); };
        g.OnSpinButtonDown = [&](fw::TObject*, int32_t, int32_t, TgdSpinButton) { note(); };
        g.OnSpinRepeat = [&](fw::TObject*, int32_t, int32_t, int32_t, TgdSpinButton) { note(); };
        fw::TPoint p = f.ButtonCentre(2, 1);
        f.Down(p);
        std::vector<int> expected{msCellPressed * 10 + 1};
        if (type == TgdButtonType::btVertSpin) expected.push_back(msCellPressed * 10 + 1);
        EXPECT_EQ(seen, expected);
        f.Up(p);
        EXPECT_EQ(g.MouseStatus(), msNone);
    }
}

TEST(DataGridButtons, PressingANormalPopupOrSpinButtonFirstClosesAnOpenList) {
    for (TgdButtonType type : {TgdButtonType::btNormal, TgdButtonType::btDateTimePopup, TgdButtonType::btVertSpin,
                               TgdButtonType::btHorzSpin}) {
        Fixture f;
        TgdGrid& g = *f.grid;
        g.GetCol(1)->SetButtonType(TgdButtonType::btCombo);
        g.GetCol(2)->SetButtonType(type);
        g.DropDownCombo();
        ASSERT_TRUE(g.ComboDroppedDown());
        std::vector<bool> openAtDown;
        g.OnButtonDown = [&](fw::TObject*, int32_t, int32_t) { openAtDown.push_back(g.ComboDroppedDown()); };
        g.OnSpinButtonDown = [&](fw::TObject*, int32_t, int32_t, TgdSpinButton) {
            openAtDown.push_back(g.ComboDroppedDown());
        };
        fw::TPoint p = f.ButtonCentre(2, 1);
        f.Down(p);
        EXPECT_EQ(openAtDown, std::vector<bool>{false}) << static_cast<int>(type);
        f.Up(p);
        EXPECT_FALSE(g.ComboDroppedDown()) << static_cast<int>(type);
    }
}

TEST(DataGridButtons, AButtonUnderTheFreePointerLooksHotByFlatnessAndInactiveLook) {
    using S = TgdInactiveButtonState;
    struct Case {
        TgdButtonType type;
        bool flat;
        S inactive;
        int32_t row;  // row 1 holds the current cell
        bool hot;
    } cases[] = {
        {TgdButtonType::btNormal, true, S::ibsBackGround, 1, true},
        {TgdButtonType::btNormal, true, S::ibsBackGround, 2, true},
        {TgdButtonType::btVertSpin, true, S::ibsBackGround, 2, false},
        {TgdButtonType::btVertSpin, true, S::ibsPicture, 2, true},
        {TgdButtonType::btVertSpin, true, S::ibsPicture, 1, false},
        {TgdButtonType::btNormal, false, S::ibsBackGround, 2, false},
        {TgdButtonType::btNormal, false, S::ibsPicture, 2, true},
        {TgdButtonType::btNormal, false, S::ibsPicture, 1, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        TgdGrid& g = *f.grid;
        g.GetCol(2)->SetButtonType(c.type);
        g.SetFlatButtons(c.flat);
        g.SetInactiveButtonState(c.inactive);
        g.SetCurrentDataCol(2);
        fw::TPoint p = f.ButtonCentre(2, c.row);
        g.Perform(fw::WM_MOUSEMOVE, 0, Fixture::At(p.X, p.Y));
        EXPECT_EQ(g.HotButton().Col == 2 && g.HotButton().Row == c.row, c.hot)
            << static_cast<int>(c.type) << " flat " << c.flat << " inactive " << static_cast<int>(c.inactive) << " row "
            << c.row;
    }
    // The look follows the grid mode alone: selected rows do not turn it off.
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btNormal);
    g.SetFlatButtons(true);
    g.SetRowSelected(4, true);
    ASSERT_TRUE(g.RowIsSelected(4));
    fw::TPoint p = f.ButtonCentre(2, 2);
    g.Perform(fw::WM_MOUSEMOVE, 0, Fixture::At(p.X, p.Y));
    EXPECT_TRUE(g.HotButton().Col == 2 && g.HotButton().Row == 2) << "with rows selected";
}

TEST(DataGridButtons, AHeldSpinButtonRepeatsAfterTheStartDelayThenFaster) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    std::vector<std::pair<int32_t, uint64_t>> repeats;
    uint64_t start = f.clock.Ticks;
    g.OnSpinRepeat = [&](fw::TObject*, int32_t, int32_t, int32_t count, TgdSpinButton part) {
        EXPECT_EQ(part, TgdSpinButton::sbUp);
        repeats.emplace_back(count, f.clock.Ticks - start);
    };
    fw::TPoint p = f.ButtonCentre(2, 1);
    f.Down(p);
    for (int i = 0; i < 70; ++i) f.Tick(10);
    using R = std::vector<std::pair<int32_t, uint64_t>>;
    EXPECT_EQ(repeats, (R{{1, 0}, {2, 500}, {3, 580}, {4, 660}}));
    // Sliding off stops the repeat; sliding back starts the count again.
    repeats.clear();
    f.Move({p.X - 40, p.Y});
    for (int i = 0; i < 30; ++i) f.Tick(10);
    EXPECT_TRUE(repeats.empty());
    start = f.clock.Ticks;
    f.Move(p);
    for (int i = 0; i < 10; ++i) f.Tick(10);
    EXPECT_EQ(repeats, (R{{1, 80}}));
    f.Up(p);
    EXPECT_EQ(f.log, (std::vector<std::string>{"SpinClick", "SpinUp"}));
    repeats.clear();
    for (int i = 0; i < 30; ++i) f.Tick(10);
    EXPECT_TRUE(repeats.empty());
    EXPECT_FALSE(g.SpinTimerRunning());
}

TEST(DataGridButtons, ComingBackBeforeTheFirstRepeatWaitsTheStartDelayAgain) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    std::vector<std::pair<int32_t, uint64_t>> repeats;
    uint64_t start = 0;
    g.OnSpinRepeat = [&](fw::TObject*, int32_t, int32_t, int32_t count, TgdSpinButton) {
        repeats.emplace_back(count, f.clock.Ticks - start);
    };
    fw::TPoint p = f.ButtonCentre(2, 1);
    f.Down(p);
    f.Tick(100);
    f.Move({p.X - 40, p.Y});
    f.Tick(100);
    repeats.clear();
    start = f.clock.Ticks;
    f.Move(p);
    for (int i = 0; i < 60; ++i) f.Tick(10);
    using R = std::vector<std::pair<int32_t, uint64_t>>;
    EXPECT_EQ(repeats, (R{{1, 500}, {2, 580}}));
    // Moving to the other half ends the press for good: the release reports nothing.
    fw::TRect r = g.CellButtonRect(2, 1);
    f.Move({p.X, r.Bottom - 1});
    f.Up({p.X, r.Bottom - 1});
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(g.SpinTimerRunning());
}

// A repeated spin step that raises (its handler refuses the step) ends the repeat at once: no
// later tick steps again, and the release reports no click of a press that is over.
TEST(DataGridButtons, ASpinStepThatRaisesEndsTheRepeat) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    std::vector<int32_t> counts;
    g.OnSpinRepeat = [&](fw::TObject*, int32_t, int32_t, int32_t count, TgdSpinButton) {
        counts.push_back(count);
        if (count == 2) throw std::runtime_error("no further step");
    };
    fw::TPoint p = f.ButtonCentre(2, 1);
    f.Down(p);
    for (int i = 0; i < 80; ++i) f.Tick(10);  // the window's handler reports the error
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(g.SpinTimerRunning());
    f.Up(p);
    EXPECT_TRUE(f.log.empty());
}

TEST(DataGridButtons, AHeldSpinButtonStopsRepeatingWhenTheGridLosesTheFocus) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    auto* other = new fw::TEdit(&f.form);
    other->SetParent(&f.form);
    other->SetBounds(0, 282, 80, 16);
    int steps = 0;
    g.OnSpinRepeat = [&](fw::TObject*, int32_t, int32_t, int32_t, TgdSpinButton) { ++steps; };
    f.Down(f.ButtonCentre(2, 1));
    f.Tick(500);
    ASSERT_EQ(steps, 2);
    f.driver.Focus(*other);
    for (int i = 0; i < 30; ++i) f.Tick(10);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(g.SpinTimerRunning());
}

TEST(DataGridButtons, WithoutAutoRepeatASpinPressStepsOnce) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    // Spin options come with the level that sets the spin button.
    g.ChangeCell(2, 1, [](TgdSettings& s) {
        s.ButtonType = TgdButtonType::btVertSpin;
        s.SpinOptions = TgdSpinOptions{TgdSpinOption::spoAutoIncrement};
    });
    int steps = 0;
    g.OnSpinRepeat = [&](fw::TObject*, int32_t, int32_t, int32_t, TgdSpinButton) { ++steps; };
    fw::TPoint p = f.ButtonCentre(2, 1);
    f.Down(p);
    for (int i = 0; i < 100; ++i) f.Tick(10);
    f.Up(p);
    EXPECT_EQ(steps, 1);
}

TEST(DataGridButtons, ButtonsAndTheEditorOnScreen) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(1)->SetButtonType(TgdButtonType::btCombo);
    g.GetCol(2)->SetButtonType(TgdButtonType::btNormal);
    g.GetCol(3)->SetButtonType(TgdButtonType::btVertSpin);
    g.GetCol(4)->SetButtonType(TgdButtonType::btHorzSpin);
    g.SetRowHeightOf(2, 22);
    f.driver.TypeKeys("Typed text");
    f.driver.ProcessMessages();
    ASSERT_TRUE(g.TextControl().Visible());
    EXPECT_EQ(g.TextControl().Box().Text(), "Typed text");
    testsupport::SaveSnapshot(f.form, testsupport::SnapshotFolder() + "grid_buttons.png");
    // The combo button of the current cell is painted right of the editor.
    fw::TRect button = g.CellButtonRect(1, 1);
    EXPECT_LE(g.TextControl().Control().BoundsRect().Right, button.Left);
    // A check box cell shows the check box window over it.
    g.GetCol(4)->SetButtonType(TgdButtonType::btDefault);
    g.GetCol(4)->SetControlType(TgdControlType::ctCheck);
    g.SetCurrentDataCol(4);
    f.driver.TypeKeys(" ");
    EXPECT_TRUE(g.CheckControl().Visible());
    EXPECT_EQ(g.CheckControl().Box().State(), csUnchecked);
    testsupport::SaveSnapshot(f.form, testsupport::SnapshotFolder() + "grid_check.png");
}

TEST(DataGridButtons, ASpinStepChangesTheNumberAtTheCaret) {
    Fixture f;
    TgdGrid& g = *f.grid;
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    std::map<int32_t, std::string> data{{1, "12"}, {2, ""}};
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
        if (c == 2 && data.count(r)) v = TgdVariant(data[r]);
    };
    std::vector<std::string> edits;
    g.OnCellEdit = [&](fw::TObject*, int32_t, int32_t r, bool byUser) {
        EXPECT_TRUE(byUser);
        edits.push_back(std::to_string(r) + ":" + fw::VarToStr(g.EditValue().Value()));
    };
    fw::TRect r1 = g.CellButtonRect(2, 1);
    auto press = [&](fw::TRect r, bool up) {
        fw::TPoint p{r.Left + 2, up ? r.Top + 1 : r.Bottom - 2};
        f.Down(p);
        f.Up(p);
    };
    press(r1, true);  // the first press makes the cell current and steps it
    EXPECT_EQ(g.TextControl().Box().Text(), "13");
    EXPECT_EQ(g.TextControl().Box().CaretPos(), 2);  // right after the number
    press(r1, false);
    press(r1, false);
    EXPECT_EQ(g.TextControl().Box().Text(), "11");
    press(g.CellButtonRect(2, 2), true);  // an empty cell counts as 0
    EXPECT_EQ(g.TextControl().Box().Text(), "1");
    EXPECT_EQ(edits, (std::vector<std::string>{"1:13", "1:12", "1:11", "2:1"}));
    // A handler that refuses keeps the value.
    g.OnSpinIncrement = [](fw::TObject*, int32_t, int32_t, TgdSpinButton, TgdVariant&, int32_t&, int32_t&, bool& accept) {
        accept = false;
    };
    press(g.CellButtonRect(2, 2), true);
    EXPECT_EQ(g.TextControl().Box().Text(), "1");
    // Without spoAutoIncrement a press fires the button's events and leaves the value alone.
    g.OnSpinIncrement = nullptr;
    data[3] = "12";
    g.ChangeCell(2, 3, [](TgdSettings& s) {
        s.ButtonType = TgdButtonType::btVertSpin;
        s.SpinOptions = TgdSpinOptions{TgdSpinOption::spoAutoRepeat, TgdSpinOption::spoKeyEdit};
    });
    int downs = 0;
    g.OnSpinButtonDown = [&](fw::TObject*, int32_t, int32_t, TgdSpinButton) { ++downs; };
    press(g.CellButtonRect(2, 3), true);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(g.CurrentDataRow(), 3);
    EXPECT_EQ(g.TextControl().Box().Text(), "12");
    EXPECT_EQ(edits.size(), 4u);
}
}  // namespace data_grid_buttons_test
