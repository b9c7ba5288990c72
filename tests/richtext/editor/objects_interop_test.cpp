// Objects against outside programs: the bitmap data of an RTF picture group is a bitmap file
// once the 14-byte file header is put back (ImageMagick), and a GIF object keeps its frames
// through documents and HTML exports (the GIF tool's listing).
#include <gtest/gtest.h>

#include "framework/core/files.h"
#include "image/gif_picture.h"
#include "objects_fixture.h"
#include "support/commands.h"
#include "support/temp_folder.h"

using namespace richtext;
using namespace rtobjtest;

namespace {

std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string GifInfo(const std::string& file) {
    int status = -1;
    const std::string out = testsupport::CommandOutput(std::string(GIF_TOOL_PATH) + " info '" + file + "'", &status);
    EXPECT_EQ(status, 0) << file;
    return out;
}

// The suites that drive outside programs carry "Interop" in their name.
class ObjectsInterop : public ObjectsTest {};

}  // namespace

TEST_F(ObjectsInterop, PictureDataIsABitmapFileForImageMagick) {
    testsupport::TempProgramFolder dir;
    TRtOImage img;
    img.GetPicture()->Assign(Pattern(100, 50, [](int x, int y) { return fw::TColor(x * 2 + (y * 4 << 8)); }));
    img.SetWidthTW(1500);
    img.SetHeightTW(750);
    fw::TMemoryStream ms;
    img.WriteRTFData(ms);
    const std::string rtf = ms.DataString();
    const size_t start = rtf.find("\r\n");
    ASSERT_NE(start, std::string::npos);
    const std::string dib = Unhex(rtf.substr(start + 2, rtf.size() - start - 3));
    const std::string file = "BM" + U32(uint32_t(dib.size() + 14)) + U32(0) + U32(54) + dib;
    testsupport::WriteFile(dir.File("pict.bmp"), file);
    int status = -1;
    const std::string out = testsupport::CommandOutput("identify '" + dir.File("pict.bmp") + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    // ImageMagick names the bitmap files of a 40-byte information header "BMP3"
    const size_t at = out.find(" BMP");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string kind = out.substr(at + 1, out.find(' ', at + 1) - at - 1);
    EXPECT_TRUE(kind == "BMP" || kind == "BMP3") << out;
    EXPECT_EQ(out.substr(at + 1 + kind.size(), 8), " 100x50 ") << out;
    // and a pixel reads as written
    const std::string pixel =
        testsupport::CommandOutput("convert '" + dir.File("pict.bmp") + "' -format '%[pixel:p{10,20}]' info:");
    EXPECT_NE(pixel.find("srgb(20,80,0)"), std::string::npos) << pixel;
}

TEST_F(ObjectsInterop, GifObjectKeepsItsFramesThroughDocumentsAndPages) {
    testsupport::TempProgramFolder dir;
    // a GIF of the GIF tool's own making: three frames with delays and a loop
    image::TGifPicture gif;
    for (fw::TColor c : {fw::clRed, fw::clLime, fw::clBlue, fw::clWhite}) gif.GlobalColorMap().Add(c);
    for (int i = 0; i < 3; ++i) {
        auto* f = new image::TGifSubImage(&gif);
        gif.AddFrame(f);
        f->PlaceFrame(i, i, 8 - i, 6 - i);
        for (int y = 0; y < 6 - i; ++y)
            for (int x = 0; x < 8 - i; ++x) f->PixelAt(x, y) = uint8_t((x + y + i) % 4);
        auto g = std::make_unique<image::TGifGraphicControlExtension>(f);
        g->SetDelayTime(uint16_t(5 + i));
        f->AddExtension(std::move(g));
    }
    gif.SaveToFile(dir.File("in.gif"));
    auto* obj = new TRtOGifImage();
    obj->LoadFromFile(dir.File("in.gif"));
    ASSERT_EQ(obj->Gif().Frames().Count(), 3);

    TRtRTFTextPaint d;
    InsertObject(d, obj, 120, 90);
    TRtRTFTextPaint back;
    back.LoadFromString(d.SaveToString("RTF"), "RTF");
    auto* g = Only<TRtOGifImage>(back);
    ASSERT_NE(g, nullptr);
    g->Gif().SaveToFile(dir.File("back.gif"));
    const std::string before = GifInfo(dir.File("in.gif"));
    EXPECT_NE(before.find("frames 3\n"), std::string::npos) << before;
    EXPECT_EQ(GifInfo(dir.File("back.gif")), before);

    // an HTML export writes the GIF itself under a ".gif" name
    HTMLPicturePrefix = dir.File("page");
    HTMLPictureNumber = 1;
    const std::string page = back.SaveToString("HTML");
    HTMLPicturePrefix.clear();
    EXPECT_NE(page.find("page1.gif"), std::string::npos);
    EXPECT_EQ(GifInfo(dir.File("page1.gif")), before);
}
