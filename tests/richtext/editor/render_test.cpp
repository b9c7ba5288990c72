// A whole document laid out and painted at 400 pixels, compared with the picture kept in
// tests/fixtures/richtext (TALLIBAR_UPDATE_GOLDEN set freezes the present picture instead):
// a justified paragraph, tab columns, a bordered 2x2 table, a bitmap and three pages with
// their gaps and numbers, formatting marks shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "framework/graphics/colors.h"
#include "framework/system/image_files.h"
#include "richtext/editor/engine/render_document.h"
#include "support/temp_folder.h"

namespace render_test {

using namespace richtext;

namespace {
int Ink(const fw::TBitmap& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(b.Height(), bottom); ++y)
        for (int x = std::max(0, left); x < std::min(b.Width(), right); ++x)
            if (b.PixelColor(x, y) != fw::ColorToRGB(fw::clWhite)) ++n;
    return n;
}
}  // namespace

TEST(EngineRender, TheReportFixtureAt400PixelsMatchesItsKeptPicture) {
    InitializeRichTextDocument();
    std::string rtf;
    ASSERT_TRUE(fw::ReadFileBytes(testsupport::FixturePath("richtext/layout_report.rtf"), rtf));
    TRtRTFTextPaint doc;
    doc.LoadFromString(rtf, "RTF");
    ASSERT_EQ(doc.LastIOResult, 0);
    fw::TBitmap picture;
    RenderDocument(doc, 400, picture, true);
    ASSERT_EQ(picture.Width(), 400);

    // three pages, the last gap numbered " 3"
    int pages = 0;
    TLine* lastGap = nullptr;
    TParagraph* lastGapPar = nullptr;
    for (TParagraph* p = doc.Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) {
            pages = std::max<int>(pages, l->PageNumber + 1);
            if (l->GapBelow) lastGap = l, lastGapPar = p;
        }
    EXPECT_EQ(pages, 3);
    ASSERT_NE(lastGap, nullptr);
    EXPECT_EQ(lastGap->PageNumber, 2);
    EXPECT_EQ(doc.PageGapText(lastGap->PageNumber), " 3");
    const int gapTop = lastGap->Top + lastGap->Height;
    const int right = doc.ParagraphRight(lastGapPar, true);
    EXPECT_GT(Ink(picture, right - 16, gapTop, right, gapTop + lastGap->GapBelow), 5);

    // the justified paragraph's lines but its last end at the right edge; cells show no
    // paragraph mark: nothing right of a cell's text up to its right border
    int cells = 0;
    for (TParagraph* p = doc.Paragraphs; p; p = p->Next) {
        if (p->Alignment == uint8_t(TParAlign::paralBlock)) {
            for (TLine* l = p->FirstLine; l->Next; l = l->Next) EXPECT_GT(l->JustWidth, 0);
        }
        if (!(p->Flags & parIsCell)) continue;
        ++cells;
        TLine* l = p->FirstLine;
        const int textEnd = doc.ParagraphLeft(p, false) + doc.LineTextWidth(l) + 2;
        EXPECT_EQ(Ink(picture, textEnd, l->Top + 2, doc.ParagraphRight(p, true) - 2, l->Top + l->Height - 2), 0);
    }
    EXPECT_EQ(cells, 4);

    const std::string golden = testsupport::FixturePath("richtext/layout_report.png");
    std::string error;
    if (std::getenv("TALLIBAR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(fw::SaveBitmapAsPng(golden, picture, error)) << error;
        return;
    }
    fw::TBitmap expected;
    ASSERT_TRUE(fw::ReadImageFile(golden, 24, expected, error)) << error;
    ASSERT_EQ(expected.Width(), picture.Width());
    ASSERT_EQ(expected.Height(), picture.Height());
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (expected.PixelColor(x, y) != picture.PixelColor(x, y) && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y;
    EXPECT_EQ(differing, 0);
}

TEST(EngineRender, TheTwipsLayoutModeBreaksTheReportLikeThePixelMode) {
    InitializeRichTextDocument();
    std::string rtf;
    ASSERT_TRUE(fw::ReadFileBytes(testsupport::FixturePath("richtext/layout_report.rtf"), rtf));
    std::vector<std::string> lines[2];
    int heights[2] = {0, 0};
    for (int mode = 0; mode < 2; ++mode) {
        TRtRTFTextPaint doc;
        doc.LoadFromString(rtf, "RTF");
        if (mode) doc.ScreenResMode = TRtScreenResMode::rm1440;
        fw::TBitmap picture;
        RenderDocument(doc, 400, picture, false);
        heights[mode] = picture.Height();
        for (TParagraph* p = doc.Paragraphs; p; p = p->Next)
            for (TLine* l = p->FirstLine; l; l = l->Next) lines[mode].emplace_back(l->Chars, l->Len);
        if (mode) {
            EXPECT_EQ(doc.Header->HorzRes, 1440);
        }
    }
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NEAR(heights[0], heights[1], heights[0] / 50 + 2);
}
}  // namespace render_test
