// Writing pictures as PNG files: the same pixels come back, failures say so and leave no file.
#include <gtest/gtest.h>

#include "framework/system/image_files.h"
#include "support/temp_folder.h"

namespace image_files_test {

TEST(ImageFiles, PngKeepsEveryPixelAndFailuresAreReported) {
    testsupport::TempProgramFolder folder;
    fw::TBitmap picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.Canvas().SetPixel(x, y, fw::TColor(x * 30 + (y * 40 << 8) + (0x90 << 16)));
    std::string error;
    const std::string file = folder.File("picture.png");
    ASSERT_TRUE(fw::SaveBitmapAsPng(file, picture, error)) << error;
    fw::TBitmap back;
    ASSERT_TRUE(fw::ReadImageFile(file, 24, back, error)) << error;
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(back.PixelColor(x, y), picture.PixelColor(x, y)) << x << "," << y;

    fw::TBitmap empty;
    EXPECT_FALSE(fw::SaveBitmapAsPng(folder.File("empty.png"), empty, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(testsupport::FileExists(folder.File("empty.png")));
    error.clear();
    EXPECT_FALSE(fw::SaveBitmapAsPng(folder.File("no/such/folder/p.png"), picture, error));
    EXPECT_FALSE(error.empty());
}
}  // namespace image_files_test
