// A test far longer than one bitmap may be tall in the test editor: its page opens without a
// message, scrolls to its last question and shows it; and the page shown deep down in the
// editor's scroll box is, pixel for pixel, the same part of the page painted whole.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

#include <algorithm>

#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/buffer_band.h"
#include "framework/widgets/extctrls.h"
#include "page_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace long_test_page_test {

namespace {

using namespace exams;

class LongTestPage : public ::testing::Test {
protected:
    void SetUp() override {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        examstest::ClearCurrentTest();
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        examstest::ClearCurrentTest();
        data::SetupFile.reset();
    }
    // A test of one section of count fill-in questions, each one line, opened in the editor.
    void Open(int count) {
        data::CurrentTest.TestName = "Data Bank";
        examstest::AddSection("Bank", count, data::qtFillIn);
        data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
        form = std::make_unique<TEditTest>(nullptr, true);
        form->SetClientHeight(600);
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
        driver->ProcessMessages();
    }
    fw::TScrollBox& Box() { return *form->ScrollBox1; }
    QWidget* Viewport() { return static_cast<QAbstractScrollArea*>(Box().Widget())->viewport(); }
    // What the scroll box shows now inside its frame and bars.
    QImage Shown() {
        driver->ProcessMessages();
        return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Where the page draws a text (page coordinates).
    const TDrawnText* Drawn(const std::string& text) {
        trace.clear();
        form->Page().Trace = &trace;
        form->RedrawTest();
        form->Page().Trace = nullptr;
        auto it = std::find_if(trace.begin(), trace.end(), [&](const TDrawnText& t) { return t.Text == text; });
        return it == trace.end() ? nullptr : &*it;
    }

    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TEditTest> form;
    std::unique_ptr<testsupport::FormDriver> driver;
    std::vector<TDrawnText> trace;
};

int DarkPixels(const QImage& image, int top, int bottom) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
}

}  // namespace

TEST_F(LongTestPage, AThousandQuestionsOpenAndScrollToTheLastOne) {
    Open(1000);
    EXPECT_EQ(dialogs.Count(), 0u) << dialogs.Last().Text;
    // The page is far taller than a bitmap may be.
    ASSERT_GT(form->PaintBox1->Height(), 32768);
    EXPECT_LE(form->PaintBox1->BackBuffer().Height(), form->PaintBox1->BufferRect().Height());

    const TDrawnText* last = Drawn("Bank question 1000");
    ASSERT_NE(last, nullptr);
    EXPECT_LT(last->X, form->PaintBox1->Width());
    const int32_t lastY = last->Y;
    Box().VertScrollBar().SetPosition(form->PaintBox1->Height());
    const QImage bottom = Shown();
    const int position = Box().VertScrollBar().Position();
    ASSERT_GT(lastY, position);
    ASSERT_LT(lastY + 20, position + bottom.height());
    // The question's line shows ink; the band holds it.
    EXPECT_GT(DarkPixels(bottom, lastY - position, lastY - position + 16), 50);
    EXPECT_LE(form->PaintBox1->BufferRect().Top, position);
    EXPECT_EQ(dialogs.Count(), 0u);
}

// The page of a test long enough for its buffer to hold only the part in view, scrolled deep
// down, shows what the same page painted whole in one bitmap holds there.
TEST_F(LongTestPage, DeepDownThePageShowsWhatThePagePaintedWholeHolds) {
    Open(200);
    fw::TPaintBox& box = *form->PaintBox1;
    ASSERT_GT(box.Height(), 3 * fw::kWholeBufferExtent);
    ASSERT_LT(box.Height(), 32768);
    const int32_t deep = box.Height() - 2000;
    Box().VertScrollBar().SetPosition(deep);
    const QImage shown = Shown();
    ASSERT_EQ(Box().VertScrollBar().Position(), deep);
    ASSERT_GT(box.BufferRect().Top, 0);
    ASSERT_LT(box.BufferRect().Height(), box.Height());

    // The same test's page painted whole, at the editor's size.
    TScreenSurface whole(box.Width(), box.Height());
    TTestPage page;
    page.SetSurface(&whole);
    page.ScrollBoxWidth = form->Page().ScrollBoxWidth;
    page.ScrollBoxHeight = form->Page().ScrollBoxHeight;
    page.SizingPassNeeded = true;
    page.RedrawTest();
    ASSERT_EQ(whole.Width(), box.Width());
    ASSERT_EQ(whole.Height(), box.Height());
    ASSERT_LE(shown.width(), whole.Width());
    const fw::TCanvas& c = whole.Buffer().Canvas();
    int differing = 0, ink = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            const fw::TColor expected = c.Pixels(x, deep + y) & 0xFFFFFF;
            if (fw::TColor(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16) != expected) ++differing;
            if (qGray(p) < 100) ++ink;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 500);  // questions show there, not only the white page
}

}  // namespace long_test_page_test
