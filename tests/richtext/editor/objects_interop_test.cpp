// Objects against outside programs: the bitmap data of an RTF picture group is a bitmap file
// once the 14-byte file header is put back (ImageMagick), and a GIF object keeps its frames
// through documents and HTML exports (the GIF tool's listing).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/files.h"
#include "image/gif_picture.h"
#include "objects_fixture.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace objects_interop_test {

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
    SKIP_WITHOUT_PROGRAMS("identify", "convert");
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

TEST_F(ObjectsInterop, LibreOfficeSeesPicturesAndOleObjectsAtTheirSize) {
    if (testsupport::CommandOutput("command -v soffice").empty()) GTEST_SKIP() << "LibreOffice is not installed";
    testsupport::TempProgramFolder dir;
    TRtRTFTextPaint d;
    d.LoadFromString("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Pictures: \\par}", "RTF");
    auto* img = new TRtOImage();
    img->GetPicture()->Assign(Pattern(40, 30, [](int x, int y) { return fw::TColor((x * 6) | ((y * 8) << 8)); }));
    InsertObject(d, img, 1200, 900);  // twice its size at 96 dpi: a scale of 200
    auto* ole = new TRtOOLEBox();
    ole->Container()->OleClassName = "Paint.Picture";
    ole->Container()->Storage = "native";
    ole->GetPicture()->Assign(Pattern(20, 10, [](int, int) { return fw::clRed; }));
    InsertObject(d, ole, 300, 150);
    testsupport::WriteFile(dir.File("pics.rtf"), d.SaveToString("RTF"));
    int status = -1;
    testsupport::CommandOutput("cd '" + dir.Path() + "' && HOME='" + dir.Path() + "' soffice -env:UserInstallation=file://" +
                                   dir.Path() + "profile --headless --convert-to fodt --outdir '" + dir.Path() +
                                   "' pics.rtf >/dev/null 2>&1",
                               &status);
    ASSERT_EQ(status, 0);
    const std::string fodt = testsupport::ReadFile(dir.File("pics.fodt"));
    // the picture (1200 x 900 twips) as an image, the OLE object (300 x 150) as an object:
    // the sizes LibreOffice gives them, in inches to a ten-thousandth
    std::vector<std::pair<double, double>> sizes;
    for (size_t at = fodt.find("svg:width=\""); at != std::string::npos; at = fodt.find("svg:width=\"", at + 1)) {
        const size_t h = fodt.find("svg:height=\"", at);
        if (h == std::string::npos || h - at > 40) continue;
        sizes.emplace_back(std::stod(fodt.substr(at + 11)), std::stod(fodt.substr(h + 12)));
    }
    auto has = [&](double w, double hh) {
        for (auto [sw, sh] : sizes)
            if (std::abs(sw - w) < 0.002 && std::abs(sh - hh) < 0.002) return true;
        return false;
    };
    EXPECT_TRUE(has(1200 / 1440.0, 900 / 1440.0)) << fodt.size();
    EXPECT_TRUE(has(300 / 1440.0, 150 / 1440.0)) << fodt.size();
    EXPECT_NE(fodt.find("<draw:object"), std::string::npos);
    EXPECT_NE(fodt.find("<draw:image draw:mime-type=\"image/x-MS-bmp\""), std::string::npos);
}
}  // namespace objects_interop_test
