// The GIF picture as one of the framework's graphics.
#include <gtest/gtest.h>

#include "framework/graphics/picture.h"
#include "gif_test_util.h"
#include "image/gif_picture.h"
#include "support/temp_folder.h"

namespace gif_picture_test {

using namespace image;
using namespace giftest;

namespace {

// A 4 x 3 screen, with a 2 x 2 frame at (1, 1): red, green / blue, index 3 (outside the
// 3-colour table).
void MakePicture(TGifPicture& gif) {
    gif.GlobalColorMap().Add(0x0000FF);
    gif.GlobalColorMap().Add(0x00FF00);
    gif.GlobalColorMap().Add(0xFF0000);
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(1, 1, 2, 2);
    gif.SetWidth(4);
    gif.SetHeight(3);
    f->PixelAt(0, 0) = 0;
    f->PixelAt(1, 0) = 1;
    f->PixelAt(0, 1) = 2;
    f->PixelAt(1, 1) = 3;
}

}  // namespace

TEST(GifPicture, PicturesLoadGifFilesAsGifPictures) {
    testsupport::TempProgramFolder dir;
    TGifPicture gif;
    MakePicture(gif);
    gif.SaveToFile(dir.File("four.GIF"));
    fw::TPicture pic;
    pic.LoadFromFile(dir.File("four.GIF"));
    ASSERT_NE(pic.Graphic(), nullptr);
    EXPECT_EQ(pic.Graphic()->ClassName(), "TGifPicture");
    EXPECT_EQ(pic.Width(), 4);
    EXPECT_EQ(pic.Height(), 3);
    ASSERT_NE(fw::TPicture::FindFileFormat("gif"), nullptr);
    EXPECT_EQ(fw::TPicture::FindFileFormat("gif")->Description, "GIF Image");

    testsupport::WriteFile(dir.File("bad.gif"), "GIF89a\x01");
    fw::TPicture bad;
    EXPECT_THROW(bad.LoadFromFile(dir.File("bad.gif")), fw::EInvalidGraphic);
}

TEST(GifPicture, FirstFrameBitmapUsesTheColourTable) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    MakePicture(gif);
    fw::TBitmap* bmp = gif.GetBitmap();
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->Width(), 4);
    ASSERT_EQ(bmp->Height(), 3);
    EXPECT_EQ(bmp->PixelColor(0, 0), 0xFFFFFF);  // outside the frame: white
    EXPECT_EQ(bmp->PixelColor(1, 1), 0x0000FF);
    EXPECT_EQ(bmp->PixelColor(2, 1), 0x00FF00);
    EXPECT_EQ(bmp->PixelColor(1, 2), 0xFF0000);
    EXPECT_EQ(bmp->PixelColor(2, 2), 0x000000);  // index 3 is past the table: black
    EXPECT_TRUE(w.List.empty());
    EXPECT_EQ(gif.GetBitmap(), bmp);  // cached

    TGifPicture empty;
    EXPECT_EQ(empty.GetBitmap(), nullptr);
}

TEST(GifPicture, CloneKeepsFramesAndSettings) {
    TGifPicture gif;
    MakePicture(gif);
    TGifSubImage* f = gif.Frames()[0];
    auto gce = std::make_unique<TGifGraphicControlExtension>(f);
    gce->SetTransparentFlag(true);
    gce->SetTransparentColorIndex(2);
    f->AddExtension(std::move(gce));
    auto com = std::make_unique<TGifCommentExtension>(f);
    com->Text = {"made by hand"};
    f->AddExtension(std::move(com));
    gif.CodeMethod = TGifCodeMethod::cmRunLength;
    auto copy = gif.Clone();
    auto* c = dynamic_cast<TGifPicture*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CodeMethod, TGifCodeMethod::cmRunLength);
    EXPECT_EQ(SaveBytes(*c), SaveBytes(gif));
    gif.Frames()[0]->PixelAt(0, 0) = 2;
    EXPECT_EQ(c->Frames()[0]->PixelAt(0, 0), 0);  // a deep copy
    TGifSubImage* g = c->Frames()[0];
    ASSERT_EQ(g->ExtensionCount(), 2);
    EXPECT_EQ(g->TransparentColorIndex(), 2);
    EXPECT_NE(g->GraphicControlExtension, f->GraphicControlExtension);
    EXPECT_EQ(dynamic_cast<TGifCommentExtension*>(g->Extension(1))->Text,
              std::vector<std::string>{"made by hand"});
}

TEST(GifPicture, LoadingAndSavingReportProgress) {
    TGifPicture gif;
    MakePicture(gif);
    std::vector<std::string> events;
    auto record = [&](fw::TPersistent*, TProgressStage stage, uint8_t percent, bool,
                      const std::string& msg) {
        events.push_back(msg + " " + std::to_string(int(stage)) + " " + std::to_string(percent));
    };
    gif.OnProgress = record;
    const std::string bytes = SaveBytes(gif);
    EXPECT_EQ(events, (std::vector<std::string>{"Saving... 0 0", "Saving... 1 100",
                                                "Saving... 2 100"}));
    TGifPicture back;
    back.OnProgress = record;
    events.clear();
    LoadBytes(back, bytes);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.front(), "Loading... 0 0");
    EXPECT_EQ(events.back(), "Loading... 2 100");
    events.clear();
    EXPECT_THROW(LoadBytes(back, bytes.substr(0, 20)), GIFException);
    EXPECT_EQ(events.back(), "Loading... 2 0");
}
}  // namespace gif_picture_test
