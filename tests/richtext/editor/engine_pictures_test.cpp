// Pictures of an RTF text painted by the engine: PNG and JPEG data decoded, Windows and
// enhanced metafiles played, OLE objects drawn from their result picture, damaged data shown
// as a placeholder while the data stays in the document. Checked by the pixels of the page,
// once with the document library alone and once with the embedded objects registered, as the
// program runs: the picture and OLE objects then read the same data and must draw it the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "framework/core/streams.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/metafile.h"
#include "framework/system/image_files.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "support/temp_folder.h"

namespace engine_pictures_test {

using namespace richtext;

namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string r;
    for (unsigned char b : bytes) {
        r += digits[b >> 4];
        r += digits[b & 15];
    }
    return r;
}

// The bounding box of the pixels near a colour (each channel within tolerance).
struct Box {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1, Count = 0;
    int Width() const { return Count ? Right - Left + 1 : 0; }
    int Height() const { return Count ? Bottom - Top + 1 : 0; }
};
Box Find(const fw::TBitmap& b, fw::TColor rgb, int tolerance = 0) {
    Box box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const fw::TColor c = b.PixelColor(x, y);
            bool near = true;
            for (int s = 0; s < 24; s += 8)
                near = near && std::abs(int((c >> s) & 0xFF) - int((rgb >> s) & 0xFF)) <= tolerance;
            if (!near) continue;
            ++box.Count;
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x);
            box.Bottom = std::max(box.Bottom, y);
        }
    return box;
}

// A picture 8 x 4 pixels: the left half red, the right half blue.
fw::TBitmap TwoColours() {
    fw::TBitmap b(8, 4);
    b.Canvas().Brush().SetColor(0x0000FF);
    b.Canvas().FillRect(fw::TRect{0, 0, 4, 4});
    b.Canvas().Brush().SetColor(0xFF0000);
    b.Canvas().FillRect(fw::TRect{4, 0, 8, 4});
    return b;
}

std::string FileBytes(bool jpeg) {
    testsupport::TempProgramFolder home;
    const std::string file = home.File(jpeg ? "p.jpg" : "p.png");
    std::string error;
    fw::TBitmap b = TwoColours();
    if (jpeg) {
        fw::TBitmap green(16, 16);
        green.Canvas().Brush().SetColor(0x00C000);
        green.Canvas().FillRect(fw::TRect{0, 0, 16, 16});
        EXPECT_TRUE(fw::SaveBitmapAsJpeg(file, 95, 0, false, green, error)) << error;
    } else {
        EXPECT_TRUE(fw::SaveBitmapAsPng(file, b, error)) << error;
    }
    return testsupport::ReadFile(file);
}

// Windows metafile records by hand: a header, then the records (size in words, function, words).
struct Wmf {
    std::vector<uint16_t> words;
    void Record(uint16_t fn, std::vector<uint16_t> params) {
        const uint32_t size = 3 + uint32_t(params.size());
        words.push_back(uint16_t(size & 0xFFFF));
        words.push_back(uint16_t(size >> 16));
        words.push_back(fn);
        words.insert(words.end(), params.begin(), params.end());
    }
    std::string Bytes() const {
        std::vector<uint16_t> all = {1, 9, 0x0300, 0, 0, 2, 0, 0, 0};
        const uint32_t total = uint32_t(all.size() + words.size());
        all[3] = uint16_t(total & 0xFFFF);
        all[4] = uint16_t(total >> 16);
        all[6] = 16;
        all.insert(all.end(), words.begin(), words.end());
        std::string r;
        for (uint16_t w : all) {
            r.push_back(char(w & 0xFF));
            r.push_back(char(w >> 8));
        }
        return r;
    }
};

// A filled rectangle over the whole picture in colour (0x00BBGGRR), without an outline;
// window: whether the records set their own window (0..100) or rely on the picture's box.
std::string RectangleWmf(uint32_t colour, bool window) {
    Wmf m;
    if (window) {
        m.Record(0x020B, {0, 0});      // SetWindowOrg
        m.Record(0x020C, {100, 100});  // SetWindowExt (y, x)
    }
    m.Record(0x02FC, {0, uint16_t(colour & 0xFFFF), uint16_t(colour >> 16), 0});  // solid brush
    m.Record(0x012D, {0});
    m.Record(0x02FA, {5, 0, 0, 0, 0});  // null pen
    m.Record(0x012D, {1});
    const uint16_t extent = window ? 100 : 50;
    m.Record(0x041B, {extent, extent, 0, 0});  // Rectangle(bottom, right, top, left)
    m.Record(0, {});
    return m.Bytes();
}

// A picture group 600 x 600 twips (40 x 40 pixels at 96 per inch).
std::string Pict(const std::string& kind, const std::string& data, int picw = 100, int pich = 100) {
    return "{\\pict\\" + kind + "\\picw" + std::to_string(picw) + "\\pich" + std::to_string(pich) +
           "\\picwgoal600\\pichgoal600 " + Hex(data) + "}";
}

struct Painted {
    rtedtest::Engine en{300, 120};
    // body: the text of a document made around it; whole: a document as it is
    explicit Painted(const std::string& body, bool whole = false) {
        en.Load(whole ? body : "{\\rtf1 " + body + "\\par}");
        en.e.PaintAll();
    }
    const fw::TBitmap& Page() const { return en.bitmap; }
};

// The cases run with the document library's own picture data (registration cannot be undone
// within a process, so a test program run in one process may already have registered the
// objects; the cases hold either way) and with the embedded objects registered.
class EnginePictures : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) InitializeEmbeddedObjects();
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Objects, EnginePictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("EmbeddedObjects") : std::string("DocumentLibrary");
                         });

TEST_P(EnginePictures, PngDataIsDrawnStretchedIntoItsPlaceTheRightWayRound) {
    Painted p(Pict("pngblip", FileBytes(false), 8, 4));
    const Box red = Find(p.Page(), fw::ColorToRGB(0x0000FF)), blue = Find(p.Page(), fw::ColorToRGB(0xFF0000));
    ASSERT_GT(red.Count, 0);
    ASSERT_GT(blue.Count, 0);
    // 600 twips square: two halves of 20 x 40 pixels, red left of blue
    EXPECT_NEAR(red.Width(), 20, 1);
    EXPECT_NEAR(blue.Width(), 20, 1);
    EXPECT_NEAR(red.Height(), 40, 1);
    EXPECT_EQ(red.Top, blue.Top);
    EXPECT_NEAR(blue.Left, red.Right + 1, 1);
}

TEST_P(EnginePictures, JpegDataIsDrawn) {
    Painted p(Pict("jpegblip", FileBytes(true), 16, 16));
    const Box green = Find(p.Page(), fw::ColorToRGB(0x00C000), 24);
    EXPECT_NEAR(green.Width(), 40, 1);
    EXPECT_NEAR(green.Height(), 40, 1);
}

TEST_P(EnginePictures, WindowsMetafilesArePlayedIntoThePictureBox) {
    // with a window of its own, and with only the picture's box ("\picw", "\pich")
    struct Case {
        bool window;
        int picw;
    };
    for (const Case& c : {Case{true, 2646}, Case{false, 50}}) {
        SCOPED_TRACE(c.window);
        Painted p(Pict("wmetafile8", RectangleWmf(0x00FF00, c.window), c.picw, c.picw));
        const Box green = Find(p.Page(), fw::ColorToRGB(0x00FF00));
        EXPECT_NEAR(green.Width(), 40, 1);
        EXPECT_NEAR(green.Height(), 40, 1);
    }
}

TEST_P(EnginePictures, EnhancedMetafilesArePlayed) {
    fw::TMetafile m;
    m.SetWidth(30);
    m.SetHeight(30);
    {
        fw::TMetafileCanvas c(m);
        c.Brush().SetColor(0xFF00FF);
        c.Pen().SetStyle(fw::TPenStyle::psClear);
        c.FillRect(fw::TRect{0, 0, 30, 15});
    }
    fw::TMemoryStream s;
    m.SaveToStream(s);
    std::string emf(static_cast<size_t>(s.Size()), '\0');
    s.SetPosition(0);
    s.Read(emf.data(), s.Size());
    Painted p(Pict("emfblip", emf));
    const Box magenta = Find(p.Page(), fw::ColorToRGB(0xFF00FF));
    // the upper half of the 40 x 40 box
    EXPECT_NEAR(magenta.Width(), 40, 1);
    EXPECT_NEAR(magenta.Height(), 20, 1);
}

TEST_P(EnginePictures, AnOleObjectIsDrawnFromItsResultPicture) {
    Painted p("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw600\\objh600{\\*\\objdata 01050000}"
              "{\\result " + Pict("pngblip", FileBytes(false), 8, 4) + "}}");
    EXPECT_GT(Find(p.Page(), fw::ColorToRGB(0x0000FF)).Count, 300);
    EXPECT_GT(Find(p.Page(), fw::ColorToRGB(0xFF0000)).Count, 300);
    // the object and its result picture go back into the text as they came
    std::string saved = p.en.e.SaveToString("RTF");
    saved.erase(std::remove_if(saved.begin(), saved.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
                saved.end());
    EXPECT_NE(saved.find("Paint.Picture"), std::string::npos);
    EXPECT_NE(saved.find(Hex(FileBytes(false))), std::string::npos);
}

TEST_P(EnginePictures, DamagedDataShowsAPlaceholderAndIsWrittenBackUnchanged) {
    // a PNG signature with nothing after it, metafiles of garbage, JPEG data under the PNG kind
    for (const std::string& pict : {Pict("pngblip", "\x89PNG\r\n\x1a\n"), Pict("emfblip", std::string(60, '\x07')),
                                    Pict("wmetafile8", std::string(60, '\x07')), Pict("pngblip", FileBytes(true))}) {
        SCOPED_TRACE(pict.substr(0, 20));
        Painted p(pict);
        // the crossed frame of the placeholder, where the picture would be
        const Box ink = Find(p.Page(), fw::ColorToRGB(fw::clBlack));
        EXPECT_NEAR(ink.Width(), 40, 2);
        EXPECT_NEAR(ink.Height(), 40, 2);
        const std::string hexData = pict.substr(pict.find(' ') + 1, pict.size() - pict.find(' ') - 2);
        std::string saved = p.en.e.SaveToString("RTF");
        saved.erase(std::remove_if(saved.begin(), saved.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
                    saved.end());
        EXPECT_NE(saved.find(hexData), std::string::npos);
        // and once more from the saved text: a second save loses nothing either
        Painted again(p.en.e.SaveToString("RTF"), true);
        std::string savedAgain = again.en.e.SaveToString("RTF");
        savedAgain.erase(
            std::remove_if(savedAgain.begin(), savedAgain.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
            savedAgain.end());
        EXPECT_NE(savedAgain.find(hexData), std::string::npos);
    }
}
}  // namespace engine_pictures_test
