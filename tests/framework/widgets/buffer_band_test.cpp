// The part of a graphic control its back buffer holds: rows of the placement rule, and a paint
// box far taller than a bitmap may be, in a scroll box, showing deep down exactly what a short
// paint box of the same lines shows.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

#include <string>

#include "framework/graphics/canvas.h"
#include "framework/widgets/buffer_band.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "support/ui/form_driver.h"

namespace buffer_band_test {

using namespace fw;

TEST(BufferBand, ShortAxesWholeLongOnesTheViewWithItsMargins) {
    constexpr int32_t M = kBufferBandMargin;
    struct Row {
        const char* what;
        int32_t width, height;
        TRect current, view, band;
    } rows[] = {
        {"an ordinary control keeps all of itself, shown or not", 600, 4096, {}, {}, {0, 0, 600, 4096}},
        {"whatever shows of it", 600, 900, {0, 0, 600, 900}, {0, 300, 600, 500}, {0, 0, 600, 900}},
        {"a tall one: the view and a view's height above and below", 600, 100000, {}, {0, 50000, 600, 50700},
         {0, 50000 - 700, 600, 50700 + 700}},
        {"a short view takes the least margin", 600, 100000, {}, {0, 50000, 600, 50100},
         {0, 50000 - M, 600, 50100 + M}},
        {"at the top the band reaches further down", 600, 100000, {}, {0, 100, 600, 800}, {0, 0, 600, 2100}},
        {"at the bottom further up", 600, 100000, {}, {0, 99500, 600, 100000}, {0, 100000 - 2 * M - 500, 600, 100000}},
        {"a view inside the band keeps it", 600, 100000, {0, 49000, 600, 52000}, {0, 51000, 600, 51900},
         {0, 49000, 600, 52000}},
        {"a view leaving it moves it", 600, 100000, {0, 49000, 600, 52000}, {0, 51500, 600, 52200},
         {0, 51500 - 700, 600, 52200 + 700}},
        {"nothing in view keeps the band", 600, 100000, {0, 49000, 600, 52000}, {}, {0, 49000, 600, 52000}},
        {"nothing in view and no band: the beginning", 600, 100000, {}, {}, {0, 0, 600, 2 * M}},
        {"a band past a shrunk control is placed again", 600, 20000, {0, 49000, 600, 52000}, {0, 19000, 600, 19600},
         {0, 20000 - 1800, 600, 20000}},
        {"a wide and tall one bands both ways", 50000, 50000, {}, {10000, 20000, 10800, 20600},
         {10000 - 800, 20000 - 600, 10800 + 800, 20600 + 600}},
        {"a view larger than a band holds gives the band's most", 600, 100000, {}, {0, 1000, 600, 41000},
         {0, 1000, 600, 1000 + kMaxBufferBand}},
    };
    for (const Row& r : rows) EXPECT_EQ(BufferBand(r.width, r.height, r.current, r.view), r.band) << r.what;
}

namespace {

constexpr int kLineHeight = 20;

// A form with a scroll box whose paint box shows numbered lines, the first of them numbered
// first, each with a rule under it, over a pale stripe every fifth line.
struct LinesWindow {
    LinesWindow(int lines, int first) {
        form.SetBounds(0, 0, 420, 330);
        box = new TScrollBox(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, 400, 300);
        paint = new TPaintBox(&form);
        paint->SetParent(box);
        paint->SetBounds(0, 0, box->PaneWidth(), lines * kLineHeight);
        paint->OnPaint = [this, lines, first](TObject*) {
            ++paints;
            TCanvas& c = paint->Canvas();
            c.Font().SetName("Liberation Sans");
            c.Font().SetSize(10);
            for (int i = 0; i < lines; ++i) {
                const int y = i * kLineHeight;
                const int n = first + i;
                c.Brush().SetStyle(TBrushStyle::bsSolid);
                c.Brush().SetColor(n % 5 == 0 ? TColor(0xE0F0FF) : clWhite);
                c.FillRect({0, y, paint->Width(), y + kLineHeight});
                c.Brush().SetStyle(TBrushStyle::bsClear);
                c.TextOut(8, y + 2, "Line " + std::to_string(n) + " of the page");
                c.Pen().SetColor(clNavy);
                c.MoveTo(4, y + kLineHeight - 1);
                c.LineTo(paint->Width() - 4, y + kLineHeight - 1);
            }
        };
        driver = std::make_unique<testsupport::FormDriver>(form);
        driver->Show();
        driver->ProcessMessages();
        // The scrolled area follows the pane once its bar shows, as a scroll does.
        box->VertScrollBar().SetPosition(0);
    }
    // What the scroll box shows now inside its frame and bars.
    QImage Shown() {
        driver->ProcessMessages();
        QWidget* viewport = static_cast<QAbstractScrollArea*>(box->Widget())->viewport();
        return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    TForm form;
    TScrollBox* box = nullptr;
    TPaintBox* paint = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
    int paints = 0;
};

}  // namespace

TEST(BufferBand, ATallPaintBoxShowsDeepDownWhatAShortOneOfTheSameLinesShows) {
    // 10,000 lines are 200,000 pixels: far more than one bitmap holds.
    LinesWindow tall(10000, 0);
    const int deep = 9000;
    tall.box->VertScrollBar().SetPosition(deep * kLineHeight);
    ASSERT_EQ(tall.box->VertScrollBar().Position(), deep * kLineHeight);
    const QImage deepDown = tall.Shown();
    const TRect band = tall.paint->BufferRect();
    EXPECT_LE(band.Top, deep * kLineHeight);
    EXPECT_GE(band.Bottom, deep * kLineHeight + tall.box->Height() - 4);
    EXPECT_LE(band.Height(), kMaxBufferBand);
    EXPECT_EQ(tall.paint->BackBuffer().Height(), band.Height());

    // The same lines in a paint box that fits one bitmap whole.
    LinesWindow shortOne(100, deep);
    EXPECT_EQ(shortOne.paint->BufferRect(), Rect(0, 0, shortOne.paint->Width(), 100 * kLineHeight));
    const QImage whole = shortOne.Shown();
    ASSERT_EQ(deepDown.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (deepDown.pixel(x, y) != whole.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    // Both show ink: the comparison is of lines, not of two blank boxes.
    int ink = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (qGray(whole.pixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 500);

    // Scrolling within the band shows what is there without painting again; scrolling out of
    // it paints the band anew where the view now is.
    const int paints = tall.paints;
    tall.box->VertScrollBar().SetPosition(deep * kLineHeight + 100);
    tall.Shown();
    EXPECT_EQ(tall.paints, paints);
    EXPECT_EQ(tall.paint->BufferRect(), band);
    tall.box->VertScrollBar().SetPosition(1000 * kLineHeight);
    const QImage higher = tall.Shown();
    EXPECT_GT(tall.paints, paints);
    EXPECT_LE(tall.paint->BufferRect().Top, 1000 * kLineHeight);
    EXPECT_NE(higher, deepDown);
}

}  // namespace buffer_band_test
