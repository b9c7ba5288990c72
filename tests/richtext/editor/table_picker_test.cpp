// The table picker: sweeping over its grid chooses rows and columns, never none; OK hands the
// choice over; the form stays on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/table_picker.h"
#include "support/ui/form_driver.h"

namespace table_picker_test {

using namespace richtext;

namespace {

TEST(RtTablePicker, SweepChoosesTheNearestGridLinesButNeverNone) {
    TRtTableSelect f(nullptr);
    int h = f.CellSize();
    ASSERT_GT(h, 4);
    struct Row {
        int x, y, rows, cols;
    };
    const Row rows[] = {
        {0, 0, 1, 1},                      // the first grid line: still one row and column
        {h / 2 - 1, h / 2 - 1, 1, 1},      // just before the middle of the first cell
        {2 * h, 3 * h, 3, 2},              // on the lines of a 3 x 2 table
        {2 * h + h / 2 - 1, 3 * h - h / 2, 3, 2},  // nearest lines
        {-40, -40, 1, 1},                  // dragged out to the left and top
    };
    for (const Row& r : rows) {
        f.PaintBox1->MouseDown(fw::mbLeft, {}, r.x, r.y);
        f.PaintBox1->MouseUp(fw::mbLeft, {}, r.x, r.y);
        EXPECT_EQ(f.Rows, r.rows) << r.x << "," << r.y;
        EXPECT_EQ(f.Cols, r.cols) << r.x << "," << r.y;
        EXPECT_EQ(f.OKButton->Enabled(), r.cols > 1) << r.x << "," << r.y;
    }
}

TEST(RtTablePicker, SweepBeyondTheEdgeGrowsTheFormCellByCell) {
    // Along the grid lines to the right, then downwards: each time the choice reaches the paint
    // box's edge the form grows by one cell and 2 pixels in that direction only.
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down" : "right");
        TRtTableSelect f(nullptr);
        int h = f.CellSize();
        int width = f.Width(), height = f.Height();
        auto grown = [&] { return down ? f.Height() : f.Width(); };
        const int start = grown();
        f.PaintBox1->MouseDown(fw::mbLeft, {}, h, h);
        int steps = 0;
        for (int c = 2; c < 40 && grown() < start + 3 * (h + 2); ++c) {
            int before = grown();
            f.PaintBox1->MouseMove({}, down ? h : c * h, down ? c * h : h);
            if (grown() != before) {
                EXPECT_EQ(grown() - before, h + 2);
                ++steps;
            }
        }
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(down ? f.Width() : f.Height(), down ? width : height);
        // Without the button held, moving chooses nothing.
        f.PaintBox1->MouseUp(fw::mbLeft, {}, 0, 0);
        int cols = f.Cols, rows = f.Rows;
        f.PaintBox1->MouseMove({}, h, h);
        EXPECT_EQ(f.Cols, cols);
        EXPECT_EQ(f.Rows, rows);
    }
}

TEST(RtTablePicker, ThePaintedGridShowsTheChosenCells) {
    fw::TForm host;
    host.SetBounds(10, 10, 300, 200);
    testsupport::FormDriver hostDriver(host);
    hostDriver.Show();
    testsupport::ModalScript script;
    script.Then([&](testsupport::FormDriver& d) {
        auto& f = static_cast<TRtTableSelect&>(d.Form());
        const int h = f.CellSize();
        f.PaintBox1->MouseDown(fw::mbLeft, {}, 3 * h, 2 * h);
        f.PaintBox1->MouseUp(fw::mbLeft, {}, 3 * h, 2 * h);
        auto pic = testsupport::Snapshot(*f.PaintBox1);
        ASSERT_TRUE(pic);
        auto at = [&](int x, int y) { return fw::ColorToRGB(pic->Canvas().Pixels(x, y)); };
        const fw::TColor highlight = fw::ColorToRGB(fw::clHighlight), line = fw::ColorToRGB(fw::clBtnShadow);
        EXPECT_EQ(at(2 * h + h / 2, h + h / 2), highlight) << "inside the chosen 3 x 2 cells";
        EXPECT_NE(at(3 * h + h / 2, h / 2), highlight) << "right of them";
        EXPECT_NE(at(h / 2, 2 * h + h / 2), highlight) << "below them";
        EXPECT_EQ(at(h, 3 * h + h / 2), line) << "a grid line across the whole box";
        EXPECT_EQ(at(4 * h + h / 2, 3 * h), line);
        d.Click("SpeedButton2");
    });
    EXPECT_FALSE(ShowTablePicker(&host, nullptr, [](int32_t, int32_t, bool) {}));
}

TEST(RtTablePicker, WithoutAnAnchorThePickerOpensAtTheMouse) {
    fw::TForm host;
    host.SetBounds(10, 10, 300, 200);
    testsupport::FormDriver hostDriver(host);
    hostDriver.Show();
    fw::SetCursorPos(50, 60);
    fw::TPoint mouse{};
    fw::GetCursorPos(mouse);
    fw::TPoint placed{-1, -1};
    testsupport::ModalScript script;
    script.Then([&](testsupport::FormDriver& d) {
        placed = {d.Form().Left(), d.Form().Top()};
        d.Click("SpeedButton2");
    });
    ShowTablePicker(&host, nullptr, [](int32_t, int32_t, bool) {});
    EXPECT_EQ(placed.X, mouse.X);
    EXPECT_EQ(placed.Y, mouse.Y);
}

TEST(RtTablePicker, DoubleClickWithOneColumnCancels) {
    TRtTableSelect f(nullptr);
    f.PaintBox1->MouseDown(fw::mbLeft, {}, 0, 0);
    f.PaintBox1DblClick(f.PaintBox1);
    EXPECT_EQ(f.ModalResult(), fw::mrCancel);
    int h = f.CellSize();
    f.PaintBox1->MouseDown(fw::mbLeft, {}, 2 * h, h);
    f.PaintBox1DblClick(f.PaintBox1);
    EXPECT_EQ(f.ModalResult(), fw::mrOk);
}

TEST(RtTablePicker, OkHandsTheSweptTableOver) {
    fw::TForm host;
    host.SetBounds(10, 10, 300, 200);
    auto* anchor = new fw::TPanel(&host);
    anchor->SetParent(&host);
    anchor->SetBounds(20, 30, 25, 25);
    testsupport::FormDriver hostDriver(host);
    hostDriver.Show();
    int got = 0, cols = 0, rows = 0;
    bool borders = false;
    fw::TPoint expected = anchor->ClientToScreen(fw::TPoint{0, 0});
    fw::TPoint placed{};
    {
        testsupport::ModalScript script;
        script.Then([&](testsupport::FormDriver& d) {
            auto& f = static_cast<TRtTableSelect&>(d.Form());
            placed = {f.Left(), f.Top()};
            int h = f.CellSize();
            f.PaintBox1->MouseDown(fw::mbLeft, {}, h, h);
            f.PaintBox1->MouseMove({}, 2 * h, 3 * h);
            f.PaintBox1->MouseUp(fw::mbLeft, {}, 2 * h, 3 * h);
            d.Click("OKButton");
        });
        EXPECT_TRUE(ShowTablePicker(&host, anchor, [&](int32_t c, int32_t r, bool b) {
            ++got, cols = c, rows = r, borders = b;
        }));
    }
    EXPECT_EQ(got, 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 2);
    EXPECT_TRUE(borders);
    EXPECT_EQ(placed.X, expected.X);
    EXPECT_EQ(placed.Y, expected.Y + 25);
}

TEST(RtTablePicker, CancelInsertsNothingAndBordersCanBeSwitchedOff) {
    fw::TForm host;
    host.SetBounds(0, 0, 300, 200);
    auto* anchor = new fw::TPanel(&host);
    anchor->SetParent(&host);
    // Near the right edge of the screen: the picker moves left to stay on it.
    int screenW = fw::Screen->Width();
    host.SetBounds(screenW - 60, 0, 60, 100);
    anchor->SetBounds(30, 0, 25, 25);
    testsupport::FormDriver hostDriver(host);
    hostDriver.Show();
    int right = 0;
    int got = 0;
    bool borders = true;
    {
        testsupport::ModalScript script;
        script.Then([&](testsupport::FormDriver& d) {
            right = d.Form().Left() + d.Form().Width();
            d.Click("SpeedButton2");
        });
        EXPECT_FALSE(ShowTablePicker(&host, anchor, [&](int32_t, int32_t, bool) { ++got; }));
        script.Then([&](testsupport::FormDriver& d) {
            auto& f = static_cast<TRtTableSelect&>(d.Form());
            d.Click("ShowBord");
            int h = f.CellSize();
            f.PaintBox1->MouseDown(fw::mbLeft, {}, 3 * h, h);
            d.Click("OKButton");
        });
        EXPECT_TRUE(ShowTablePicker(&host, anchor, [&](int32_t, int32_t, bool b) { ++got, borders = b; }));
    }
    EXPECT_LE(right, screenW);
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(borders);
}

}  // namespace

namespace {

// The paragraphs of an editor's text: each cell as "#", other paragraphs by their text.
std::vector<std::string> Shape(const TRtRTFTextInput& e) {
    std::vector<std::string> out;
    for (const TParagraph* p = e.Paragraphs; p; p = p->Next)
        out.push_back((p->Flags & parIsCell) ? "#" : TRtRTFText::ParText(p));
    return out;
}

TEST(RtTablePicker, TheTableGetsAParagraphOfItsOwn) {
    const std::vector<std::string> cells(6, "#");
    auto shape = [&](std::vector<std::string> before, std::vector<std::string> after) {
        before.insert(before.end(), cells.begin(), cells.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    struct Row {
        const char* what;
        const char* rtf;
        int cursor;
        std::vector<std::string> paragraphs;
        int changes;  // the break of a line with text is a change of its own
    };
    const Row rows[] = {
        {"end of a line with text: broken first", "{\\rtf1 Grades\\par}", 6, shape({"Grades", ""}, {"", ""}), 1},
        {"middle of a line with text", "{\\rtf1 Grades}", 3, shape({"Gra", ""}, {"des"}), 1},
        {"an empty line: no extra break", "{\\rtf1 Grades\\par\\par}", 7, shape({"Grades", ""}, {"", ""}), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        InitializeRichTextDocument();
        fw::TForm form;
        form.SetBounds(0, 0, 500, 300);
        auto* ed = new TRtRichText(&form);
        ed->SetBounds(0, 0, 480, 280);
        ed->SetParent(&form);
        testsupport::FormDriver driver(form);
        driver.Show();
        ed->SetTextString(r.rtf);
        ed->SetCursorOffset(r.cursor);
        int changes = 0;
        ed->OnChange = [&](fw::TObject*) { ++changes; };
        testsupport::ModalScript script;
        script.Then([](testsupport::FormDriver& d) {
            auto& f = static_cast<TRtTableSelect&>(d.Form());
            int h = f.CellSize();
            f.PaintBox1->MouseDown(fw::mbLeft, {}, 3 * h, 2 * h);
            f.PaintBox1->MouseUp(fw::mbLeft, {}, 3 * h, 2 * h);
            d.Click("OKButton");
        });
        EXPECT_TRUE(ed->ShowTablePicker(nullptr));
        EXPECT_EQ(Shape(ed->Engine()), r.paragraphs);
        EXPECT_EQ(changes, r.changes);
        EXPECT_EQ(ed->UpdateLockCount(), 0);
    }
}

// Without an editor to insert into the picker does not show.
TEST(RtTablePicker, WithoutAnEditorNothingShows) {
    fw::TForm host;
    host.SetBounds(10, 10, 300, 200);
    auto* anchor = new fw::TPanel(&host);
    anchor->SetParent(&host);
    testsupport::FormDriver hostDriver(host);
    hostDriver.Show();
    const int components = host.ComponentCount();
    testsupport::ModalScript script;  // no step: a picker shown would fail the test
    EXPECT_FALSE(ShowTablePicker(&host, nullptr, nullptr));
    EXPECT_FALSE(ShowTablePicker(&host, anchor, nullptr));
    EXPECT_TRUE(script.FormsShown().empty());
    EXPECT_EQ(host.ComponentCount(), components);
}

}  // namespace
}  // namespace table_picker_test
