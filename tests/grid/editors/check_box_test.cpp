// The in-cell check box and the adapters: state cycles by click and space bar, values with
// and without check-box texts, the pressed look following the mouse, undo, and which
// adapter carries which value.
#include <gtest/gtest.h>

#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "grid/editors/grid_adapters.h"

namespace check_box_test {

using namespace grid;

namespace {

class Check : public TgdGridCheckBox {
public:
    using TgdGridCheckBox::TgdGridCheckBox;
    using TgdGridCheckBox::KeyDown;
    using TgdGridCheckBox::KeyPress;
    using TgdGridCheckBox::KeyUp;
    using TgdGridCheckBox::MouseDown;
    using TgdGridCheckBox::MouseMove;
    using TgdGridCheckBox::MouseUp;
};

struct CheckOnForm {
    fw::TForm form{nullptr};
    Check* box;
    CheckOnForm() {
        form.SetBounds(0, 0, 200, 100);
        box = new Check(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, 40, 16);
    }
    void Click(int x = 5, int y = 5) {
        box->MouseDown(fw::mbLeft, {}, x, y);
        box->MouseUp(fw::mbLeft, {}, x, y);
    }
    void Space() {
        char ch = ' ';
        box->KeyPress(ch);
        uint16_t k = fw::VK_SPACE;
        box->KeyUp(k, {});
    }
};

}  // namespace

TEST(CheckBox, ClicksAndSpaceCycleTheStatesWithAndWithoutGrayed) {
    for (int bySpace = 0; bySpace < 2; ++bySpace) {
        for (int grayed = 0; grayed < 2; ++grayed) {
            CheckOnForm f;
            f.box->SetAllowGrayed(grayed == 1);
            f.box->SetValue(TgdVariant(int32_t(0)));
            std::vector<int> seen{f.box->State()};
            for (int i = 0; i < 3; ++i) {
                bySpace ? f.Space() : f.Click();
                seen.push_back(f.box->State());
            }
            std::vector<int> expected = grayed ? std::vector<int>{0, 1, 2, 0} : std::vector<int>{0, 1, 0, 1};
            EXPECT_EQ(seen, expected) << (bySpace ? "space" : "click") << (grayed ? " with grayed" : "");
            EXPECT_EQ(f.box->Value().Value().AsInteger(), expected.back());
        }
    }
}

TEST(CheckBox, ValuesWithCheckBoxTexts) {
    CheckOnForm f;
    f.box->SetCheckBoxValues("Present|Absent");
    struct Case {
        TgdVariant value;
        int state;
    } cases[] = {
        {TgdVariant("Present"), csChecked},
        {TgdVariant("absent"), csUnchecked},
        {TgdVariant("late"), csGrayed},
        {TgdVariant(), csGrayed},
        {TgdVariant(int32_t(1)), csChecked},
    };
    for (const Case& c : cases) {
        f.box->SetValue(c.value);
        EXPECT_EQ(f.box->State(), c.state);
    }
    // A number becomes the state's text.
    EXPECT_EQ(fw::VarToStr(f.box->Value().Value()), "Present");
    f.Click();
    EXPECT_EQ(fw::VarToStr(f.box->Value().Value()), "Absent");
    // Without texts a string always shows grayed.
    CheckOnForm plain;
    plain.box->SetValue(TgdVariant("Present"));
    EXPECT_EQ(plain.box->State(), csGrayed);
    // A state whose text is "Null" holds the null value, and the null value shows that state.
    CheckOnForm nulls;
    nulls.box->SetCheckBoxValues("Null|Off");
    nulls.box->SetValue(TgdVariant(int32_t(1)));
    EXPECT_TRUE(nulls.box->Value().IsNull());
    nulls.box->SetValue(TgdVariant(int32_t(0)));
    nulls.box->SetValue(TgdVariant::Null());
    EXPECT_EQ(nulls.box->State(), csChecked);
}

TEST(CheckBox, ThePressedLookFollowsTheMouseAndOnlyAReleaseInsideToggles) {
    CheckOnForm f;
    f.box->SetValue(TgdVariant(int32_t(0)));
    f.box->MouseDown(fw::mbLeft, {}, 5, 5);
    EXPECT_TRUE(f.box->Pressed());
    f.box->MouseMove({}, 100, 5);
    EXPECT_FALSE(f.box->Pressed());
    f.box->MouseUp(fw::mbLeft, {}, 100, 5);
    EXPECT_EQ(f.box->State(), csUnchecked);
    f.box->MouseDown(fw::mbLeft, {}, 5, 5);
    f.box->MouseMove({}, 100, 5);
    f.box->MouseMove({}, -3, 5);  // the cell's indent left of the window still counts
    EXPECT_TRUE(f.box->Pressed());
    f.box->MouseUp(fw::mbLeft, {}, -3, 5);
    EXPECT_EQ(f.box->State(), csChecked);
}

TEST(CheckBox, AHeldSpaceBlocksOtherKeysAndEscapeRestoresTheFirstState) {
    CheckOnForm f;
    f.box->SetValue(TgdVariant(int32_t(0)));
    std::vector<uint16_t> passed;
    f.box->OnUnhandledKeyDown = [&](fw::TObject*, uint16_t& k, fw::TShiftState) { passed.push_back(k); };
    char ch = ' ';
    f.box->KeyPress(ch);
    EXPECT_TRUE(f.box->Pressed());
    uint16_t tab = fw::VK_TAB;
    f.box->KeyDown(tab, {});
    EXPECT_EQ(tab, 0);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(f.box->State(), csUnchecked);  // the toggle waits for the release
    uint16_t space = fw::VK_SPACE;
    f.box->KeyUp(space, {});
    EXPECT_EQ(f.box->State(), csChecked);
    f.Space();
    EXPECT_EQ(f.box->State(), csUnchecked);
    uint16_t esc = fw::VK_ESCAPE;
    f.box->KeyDown(esc, {});
    EXPECT_EQ(esc, 0);
    EXPECT_EQ(f.box->State(), csUnchecked);  // the state from before the first toggle
    EXPECT_FALSE(f.box->Modified());
    esc = fw::VK_ESCAPE;
    f.box->KeyDown(esc, {});
    EXPECT_EQ(passed, (std::vector<uint16_t>{fw::VK_ESCAPE}));
}

TEST(CheckBox, EveryChangeReportsItselfAndARefusedUndoKeepsTheState) {
    CheckOnForm f;
    std::vector<std::string> log;
    f.box->OnChanged = [&](fw::TObject*, bool v) { log.push_back(v ? "Changed" : "Changed(no value)"); };
    f.box->OnValueEdited = [&](fw::TObject*, bool mark, bool byUser, bool typed) {
        log.push_back("Edited " + std::to_string(mark) + std::to_string(byUser) + std::to_string(typed));
    };
    f.box->OnClick = [&](fw::TObject*) { log.push_back("Click"); };
    using V = std::vector<std::string>;
    f.box->SetValue(TgdVariant(int32_t(0)));
    EXPECT_EQ(log, (V{"Changed", "Edited 000"}));
    log.clear();
    f.box->SetEditValue(TgdVariant(int32_t(1)), true);
    EXPECT_EQ(log, (V{"Changed", "Edited 110"}));
    log.clear();
    f.Space();  // the release toggles, clicks, then reports
    EXPECT_EQ(log, (V{"Click", "Changed", "Edited 110"}));
    EXPECT_EQ(f.box->State(), csUnchecked);

    // A refused undo keeps the toggled state and still reports the change.
    f.box->OnUndo = [](fw::TObject*, bool, bool& cancel) { cancel = true; };
    log.clear();
    uint16_t esc = fw::VK_ESCAPE;
    f.box->KeyDown(esc, {});
    EXPECT_EQ(esc, 0);
    EXPECT_EQ(f.box->State(), csUnchecked);
    EXPECT_EQ(log, (V{"Changed"}));
    // Ctrl+Z undoes as Esc does.
    f.box->OnUndo = nullptr;
    uint16_t z = 'Z';
    f.box->KeyDown(z, fw::TShiftState{fw::ssCtrl});
    EXPECT_EQ(f.box->State(), csChecked);
    EXPECT_FALSE(f.box->Modified());
}

TEST(CheckBox, ARefusedEditShowsNoPressAndChangesNothing) {
    CheckOnForm f;
    f.box->SetValue(TgdVariant(int32_t(1)));
    f.box->OnReadOnly = [](fw::TObject*, bool& ro) { ro = true; };
    f.Click();
    f.Space();
    EXPECT_EQ(f.box->State(), csChecked);
    EXPECT_FALSE(f.box->Pressed());
}

TEST(CheckBox, TheImageStripHasADistinctPictureForEachRow) {
    fw::TBitmap& strip = CheckBoxStrip();
    ASSERT_EQ(strip.Height(), 13 * 18);
    // Each state of a style differs from the others, and pressed differs from plain.
    auto row = [&](int r) {
        std::vector<fw::TColor> px;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) px.push_back(strip.Canvas().Pixels(x, r * 13 + y));
        return px;
    };
    for (TgdCheckBoxStyle s : {TgdCheckBoxStyle::stCross, TgdCheckBoxStyle::stCheck, TgdCheckBoxStyle::stFlat}) {
        EXPECT_NE(row(CheckBoxImageRow(s, csChecked, false)), row(CheckBoxImageRow(s, csUnchecked, false)));
        EXPECT_NE(row(CheckBoxImageRow(s, csGrayed, false)), row(CheckBoxImageRow(s, csUnchecked, false)));
        EXPECT_NE(row(CheckBoxImageRow(s, csChecked, true)), row(CheckBoxImageRow(s, csChecked, false)));
    }
    EXPECT_EQ(CheckBoxImageRow(TgdCheckBoxStyle::stCheck, csGrayed, true), 14);
    EXPECT_EQ(CheckBoxImageRow(TgdCheckBoxStyle::stFlat, csChecked, false), 6);
}

// Pixels that tell each image's drawing: the marks inside the sunken edge, the flat look's
// lines, the grey of the grayed check and the silver of a pressed box's inside.
TEST(CheckBox, TheStripImagesAreDrawnAsTheirStatesLook) {
    const fw::TBitmap& strip = CheckBoxStrip();
    struct Case {
        const char* what;
        int row, x, y;
        fw::TColor colour;
    } cases[] = {
        {"cross: the first stroke", 0, 3, 3, 0x000000},
        {"cross: the corner its strokes leave out", 0, 10, 10, 0xFFFFFF},
        {"check: the mark's first point", 3, 3, 5, 0x000000},
        {"check: its turning point", 3, 5, 7, 0x000000},
        {"check: its long stroke", 3, 9, 3, 0x000000},
        {"check: below the mark", 3, 9, 9, 0xFFFFFF},
        {"unchecked: white inside", 4, 6, 6, 0xFFFFFF},
        {"grayed check: the mark in grey", 5, 4, 6, 0x808080},
        {"flat checked: the diagonal", 6, 6, 6, 0x000000},
        {"flat grayed: the hatch's first line", 8, 1, 0, 0x000000},
        {"pressed unchecked: silver inside", 13, 6, 6, 0xC0C0C0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip.PixelColor(c.x, 13 * c.row + c.y) & 0xFFFFFF, c.colour) << c.what;
    EXPECT_NE(strip.PixelColor(0, 13 * 4) & 0xFFFFFF, 0xFFFFFF) << "the sunken edge";
}

TEST(Adapters, EachKindCarriesItsOwnValue) {
    fw::TForm form{nullptr};
    TgdDefaultGridControl picture(&form), none(&form);
    EXPECT_NE(&picture.Control(), &none.Control());
    picture.SetValue(TgdVariant("x"));
    EXPECT_TRUE(picture.GetValue().IsEmpty());
    EXPECT_EQ(picture.GetColor(), fw::clNone);
    EXPECT_FALSE(picture.IsTextControl());
    TgdEditGridControl text(&form);
    text.SetValue(TgdVariant(fw::Variant(42)));
    EXPECT_EQ(fw::VarToStr(text.GetValue().Value()), "42");
    EXPECT_TRUE(text.IsTextControl());
    TgdCheckGridControl check(&form);
    check.SetValue(TgdVariant(int32_t(1)));
    EXPECT_EQ(check.GetValue().Value().AsInteger(), 1);
    EXPECT_FALSE(check.IsTextControl());
}

TEST(CheckBox, DrawsTheStateImageCentredInItsCell) {
    CheckOnForm f;
    f.box->SetBounds(10, 10, 40, 20);
    f.box->SetValue(TgdVariant(int32_t(1)));
    fw::TBitmap target;
    target.SetSize(40, 20);
    target.Canvas().Brush().SetColor(fw::clWhite);
    target.Canvas().FillRect({0, 0, 40, 20});
    f.box->DrawCheck(target.Canvas(), {0, 0, 40, 20}, false);
    // The image of the checked state lands at ((40 - 13) / 2 - 1, (20 - 13) / 2).
    int32_t row = CheckBoxImageRow(TgdCheckBoxStyle::stCheck, csChecked, false);
    int differing = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            if (target.Canvas().Pixels(12 + x, 3 + y) != CheckBoxStrip().Canvas().Pixels(x, row * 13 + y)) ++differing;
    EXPECT_EQ(differing, 0);
    // With Ctl3D the image sits one pixel lower.
    f.box->SetCtl3D(true);
    target.Canvas().FillRect({0, 0, 40, 20});
    f.box->DrawCheck(target.Canvas(), {0, 0, 40, 20}, false);
    differing = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            if (target.Canvas().Pixels(12 + x, 4 + y) != CheckBoxStrip().Canvas().Pixels(x, row * 13 + y)) ++differing;
    EXPECT_EQ(differing, 0);
}
}  // namespace check_box_test
