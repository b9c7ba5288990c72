// Icon files as pictures: read through the platform's readers, drawn with their transparency,
// written back as read; and a GIF frame made from an icon.
#include <gtest/gtest.h>

#include "framework/core/streams.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/icon.h"
#include "framework/graphics/picture.h"
#include "graphics_test_util.h"
#include "support/icon_file.h"
#include "support/temp_folder.h"

namespace icon_test {

using namespace fw;

namespace {

const std::vector<std::string> kRows = {"....", ".rr.", ".rg.", "...."};

}  // namespace

TEST(Icon, ReadsDrawsWithItsTransparencyAndWritesBackAsRead) {
    const std::string file = testsupport::IconFile(kRows);
    TMemoryStream in(file);
    TIcon icon;
    icon.LoadFromStream(in);
    ASSERT_EQ(icon.Width(), 4);
    ASSERT_EQ(icon.Height(), 4);
    EXPECT_TRUE(icon.HasTransparency());
    TBitmap screen = gtest_graphics::WhiteBitmap(4, 4);
    screen.Canvas().Brush().SetColor(clGray);
    screen.Canvas().FillRect(Rect(0, 0, 4, 4));
    screen.Canvas().Draw(0, 0, icon);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const char c = kRows[size_t(y)][size_t(x)];
            EXPECT_EQ(screen.PixelColor(x, y), c == 'r' ? clRed : c == 'g' ? clLime : clGray) << x << "," << y;
            EXPECT_EQ(icon.Mask().PixelColor(x, y), c == '.' ? clWhite : clBlack) << x << "," << y;
        }
    TMemoryStream out;
    icon.SaveToStream(out);
    EXPECT_EQ(out.DataString(), file);
    EXPECT_THROW(icon.SetWidth(8), EInvalidGraphicOperation);

    // Bytes that are no icon are refused and leave the icon as it was.
    for (const std::string& bad : {std::string("not an icon"), file.substr(0, 30), std::string()}) {
        TMemoryStream damaged(bad);
        EXPECT_THROW(icon.LoadFromStream(damaged), EInvalidGraphic);
        EXPECT_EQ(icon.Width(), 4);
    }

    // The picture class reads ".ico" files as icons.
    testsupport::TempProgramFolder home;
    testsupport::WriteFile(home.File("smile.ICO"), file);
    TPicture picture;
    picture.LoadFromFile(home.File("smile.ICO"));
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 4);
}
}  // namespace icon_test
