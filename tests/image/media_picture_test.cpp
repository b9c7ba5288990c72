// The multimedia picture control and its picture files: the scrolling-text files, resource
// names, the proportional stretch, loading by file type with the readers' messages, JPEG
// writing, scrolling steps, credits and the media player.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/core/string_table.h"
#include "framework/system/media_player.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/socket_notifier.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "image/image_library.h"
#include "image/media_picture.h"
#include "support/commands.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace media_picture_test {

using namespace image;

namespace {

std::string Shell(const std::string& cmd) { return testsupport::CommandOutput(cmd); }


fw::TBitmap Colourful(int w, int h) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.ScanLine(y) + x * 3;
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 7), p[2] = uint8_t(255 - x * 3);
        }
    return b;
}

// A mono 8-bit PCM WAV of the given length.
std::string Wave(int milliseconds) {
    const uint32_t rate = 8000, bytes = rate * uint32_t(milliseconds) / 1000;
    std::string s = "RIFF";
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s += char(v >> (8 * i)); };
    auto put16 = [&](uint16_t v) { s += char(v), s += char(v >> 8); };
    put32(36 + bytes);
    s += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(rate), put32(rate), put16(1), put16(8);
    s += "data";
    put32(bytes);
    for (uint32_t i = 0; i < bytes; ++i) s += char(128 + ((i / 10) % 2 ? 40 : -40));
    return s;
}

}  // namespace

TEST(ImageLibrary, ScrollMessageTagsAndDefaults) {
    struct Case {
        std::string Text;
        fw::TColor Color;
        int Height;
        std::string Name;
        fw::TColor Back;
        int Speed;
        std::string Message;
    };
    for (const Case& c : {
             Case{"/sm|Hello/eo|", 255, -13, "SYSTEM", 128, 1, "Hello"},
             Case{"/fc|0xFF0000/fh|-20/fn|Arial/fs|/ft|/bc|$00FF00/sp|3/sm|Run/eo|", 0xFF0000, -20, "Arial",
                  0x00FF00, 3, "Run"},
             Case{"no tags at all", 255, -13, "SYSTEM", 128, 1, " Invallid message format ! "},
             // A value runs to the next tag of the list: without that tag the default stands.
             Case{"/fn|Arial/sm|Hi/eo|", 255, -13, "SYSTEM", 128, 1, "Hi"},
             // The next tag before the tag: an empty value, which changes nothing.
             Case{"/eo|/sm|Hello", 255, -13, "SYSTEM", 128, 1, ""},
         }) {
        fw::TFont font;
        int speed = 9;
        std::string message;
        fw::TColor back = 0;
        ApplyScrollMessage(c.Text, font, speed, message, back);
        EXPECT_EQ(font.Color(), c.Color) << c.Text;
        EXPECT_EQ(font.Height(), c.Height) << c.Text;
        EXPECT_EQ(font.Name(), c.Name) << c.Text;
        EXPECT_EQ(back, c.Back) << c.Text;
        EXPECT_EQ(speed, c.Speed) << c.Text;
        EXPECT_EQ(message, c.Message) << c.Text;
    }
    fw::TFont font;
    int speed = 0;
    std::string message;
    fw::TColor back = 0;
    ApplyScrollMessage("/ft|1010/bc|", font, speed, message, back);
    EXPECT_EQ(font.Style(), (fw::TFontStyles{fw::TFontStyle::fsBold, fw::TFontStyle::fsUnderline}));
    // Missing style characters are off; a size given after a height replaces it.
    ApplyScrollMessage("/fh|-20/fn|Arial/fs|14/ft|1/bc|", font, speed, message, back);
    EXPECT_EQ(font.Style(), (fw::TFontStyles{fw::TFontStyle::fsBold}));
    EXPECT_EQ(font.Size(), 14);
    EXPECT_THROW(ApplyScrollMessage("/fc|red/fh|", font, speed, message, back), fw::EConvertError);
}

TEST(ImageLibrary, CreditsFilesNeedEightLines) {
    testsupport::TempProgramFolder dir;
    const std::string file = dir.File("c.cms");
    testsupport::WriteFile(file, "Title\r\n65280\r\n-16\r\nArial\r\n12\r\n0100\r\n0\r\n2\r\nOne\r\nTwo\r\n");
    fw::TFont font;
    int speed = 0;
    fw::TColor back = 1;
    fw::TStringList lines;
    ASSERT_TRUE(ReadCreditsFile(file, font, speed, lines, back));
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Get(1), "Two");
    EXPECT_EQ(font.Color(), 0x00FF00);
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Style(), (fw::TFontStyles{fw::TFontStyle::fsItalic}));
    EXPECT_EQ(back, 0);
    EXPECT_EQ(speed, 2);
    testsupport::WriteFile(file, "Title\n1\n-16\nArial\n12\n0000\n0\n2\n");
    ASSERT_TRUE(ReadCreditsFile(file, font, speed, lines, back));
    EXPECT_EQ(lines.Count(), 0);
    testsupport::WriteFile(file, "Title\n1\n-16\n");
    EXPECT_THROW(ReadCreditsFile(file, font, speed, lines, back), fw::EStringListError);
    EXPECT_FALSE(ReadCreditsFile(dir.File("none.cms"), font, speed, lines, back));
    // Only the first 65,526 bytes of a longer file are read.
    std::string text = "Title\n1\n-16\nArial\n12\n0000\n0\n2\n";
    const size_t kept = 65526 - text.size();
    while (text.size() < 70000) text += "123456789\n";
    testsupport::WriteFile(file, text);
    ASSERT_TRUE(ReadCreditsFile(file, font, speed, lines, back));
    EXPECT_EQ(lines.Count(), int((kept + 9) / 10));
    EXPECT_EQ(lines.Get(lines.Count() - 1), std::string("123456789").substr(0, kept % 10));
}

TEST(ImageLibrary, ResourceNamesAndScreenDepths) {
    EXPECT_EQ(ResourceNameOf("C:\\PICS\\LOGO.BIG.RES"), "LOGO");
    EXPECT_EQ(ResourceNameOf("D:LOGO"), "LOGO");
    EXPECT_EQ(ResourceNameOf("/pics/Banner.res"), "Banner");
    EXPECT_EQ(ResourceNameOf(std::string(70, 'A') + ".RES"), std::string(64, 'A'));
    for (auto [bits, depth] : {std::pair{1, 4}, {4, 4}, {5, 8}, {8, 8}, {15, 8}, {16, 24}, {32, 24}})
        EXPECT_EQ(ScreenColorDepth(bits), depth) << bits;
}

TEST(MediaPicture, StretchRatioKeepsProportions) {
    EXPECT_EQ(StretchRatioRect(fw::TRect(0, 0, 100, 100), 200, 100), fw::TRect(0, 25, 100, 75));
    EXPECT_EQ(StretchRatioRect(fw::TRect(0, 0, 100, 100), 50, 100), fw::TRect(25, 0, 75, 100));
    EXPECT_EQ(StretchRatioRect(fw::TRect(0, 0, 100, 100), 0, 10), fw::TRect(0, 0, 100, 100));
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 100, 100);
    mp.Picture().Bitmap().Assign(Colourful(200, 100));
    mp.SetStretchRatio(true);
    mp.Repaint();
    mp.PaintBuffer();
    EXPECT_EQ(mp.BackBuffer().PixelColor(50, 10), fw::ColorToRGB(fw::clBtnFace));
    EXPECT_EQ(mp.BackBuffer().PixelColor(50, 90), fw::ColorToRGB(fw::clBtnFace));
    EXPECT_NE(mp.BackBuffer().PixelColor(50, 30), fw::ColorToRGB(fw::clBtnFace));
    // Stretch and StretchRatio exclude each other when turned on.
    mp.SetStretch(true);
    EXPECT_FALSE(mp.StretchRatio());
    mp.SetStretch(false);
    EXPECT_FALSE(mp.StretchRatio());
    mp.SetStretchRatio(true);
    EXPECT_FALSE(mp.Stretch());
}

// Without stretching the bitmap stands at its natural size at (0, 0), even when larger than
// the control, or centred; Stretch fills the client area. Both paint paths place it alike and
// every paint ends with OnPaint from the control.
TEST(MediaPicture, PaintPlacesThePictureByItsMode) {
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 100, 100);
    int paints = 0;
    mp.OnPaint = [&](fw::TObject* sender) {
        EXPECT_EQ(sender, &mp);
        ++paints;
    };
    const fw::TColor face = fw::ColorToRGB(fw::clBtnFace), red = fw::ColorToRGB(fw::clRed),
                     blue = fw::ColorToRGB(fw::clBlue);
    struct Row {
        const char* name;
        int size;
        bool center, stretch;
        std::vector<std::pair<fw::TPoint, bool>> inside;  // points and whether the picture covers them
    };
    const Row rows[] = {
        {"natural size at the corner", 20, false, false, {{{0, 0}, true}, {{19, 19}, true}, {{20, 20}, false}}},
        {"centred", 20, true, false, {{{39, 39}, false}, {{40, 40}, true}, {{59, 59}, true}, {{60, 60}, false}}},
        {"stretched", 20, true, true, {{{0, 0}, true}, {{99, 99}, true}}},
        {"larger than the control", 300, false, false, {{{0, 0}, true}, {{99, 99}, true}}},
    };
    for (const Row& r : rows) {
        fw::TBitmap b(r.size, r.size, fw::TPixelFormat::pf24bit);
        b.Canvas().Brush().SetColor(fw::clRed);
        b.Canvas().FillRect(fw::TRect(0, 0, r.size, r.size));
        b.Canvas().Brush().SetColor(fw::clBlue);
        b.Canvas().FillRect(fw::TRect(0, 0, 5, 5));  // marks the bitmap's own corner
        mp.Picture().Bitmap().Assign(b);
        mp.SetCenter(r.center);
        mp.SetStretch(r.stretch);
        for (bool viaGraphic : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (viaGraphic ? " through the graphic" : ""));
            mp.PicLibPalette = !viaGraphic;
            const int before = paints;
            mp.Repaint();
            mp.PaintBuffer();
            EXPECT_EQ(paints, before + 1);
            for (const auto& [pt, covered] : r.inside) {
                const fw::TColor c = mp.BackBuffer().PixelColor(pt.X, pt.Y);
                if (covered)
                    EXPECT_TRUE(c == red || c == blue) << pt.X << "," << pt.Y;
                else
                    EXPECT_EQ(c, face) << pt.X << "," << pt.Y;
            }
            if (!r.center || r.size > 100) EXPECT_EQ(mp.BackBuffer().PixelColor(2, 2), blue);
        }
    }
}

// The overlay's shadow is the same text drawn first, two pixels right and down.
TEST(MediaPicture, OverlayShadowFallsTwoPixelsBelowAndRight) {
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 100, 60);
    fw::TBitmap b(100, 60, fw::TPixelFormat::pf24bit);
    b.Canvas().Brush().SetColor(fw::clWhite);
    b.Canvas().FillRect(fw::TRect(0, 0, 100, 60));
    mp.Picture().Bitmap().Assign(b);
    mp.Font()->SetColor(fw::clRed);
    mp.Font()->SetHeight(-30);
    mp.SetText("I");
    mp.SetTextLeft(20);
    mp.SetTextTop(10);
    mp.TextShadowColor = fw::clBlue;
    for (bool shadow : {false, true}) {
        mp.SetTextShadow(shadow);
        mp.Repaint();
        mp.PaintBuffer();
        fw::TRect red(100, 60, 0, 0), blue(100, 60, 0, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const fw::TColor c = mp.BackBuffer().PixelColor(x, y);
                fw::TRect* box = c == fw::ColorToRGB(fw::clRed) ? &red : c == fw::ColorToRGB(fw::clBlue) ? &blue : nullptr;
                if (!box) continue;
                box->Left = std::min(box->Left, x), box->Top = std::min(box->Top, y);
                box->Right = std::max(box->Right, x + 1), box->Bottom = std::max(box->Bottom, y + 1);
            }
        ASSERT_LT(red.Left, red.Right) << shadow;
        EXPECT_GE(red.Left, 20);
        EXPECT_GE(red.Top, 10);
        if (!shadow) {
            EXPECT_GT(blue.Left, blue.Right);  // no blue at all
        } else {
            // The text covers the shadow but for its right and bottom edges.
            EXPECT_EQ(blue.Right - red.Right, 2);
            EXPECT_EQ(blue.Bottom - red.Bottom, 2);
        }
    }
}

// The control describes its own kinds itself: a resource by the picture's bitmap, an icon,
// metafile or text file by the file, and a missing one as "ERR".
TEST(MediaPicture, ImageInfoOfTheControlsOwnKinds) {
    testsupport::TempProgramFolder dir;
    TMediaPicture mp(nullptr);
    mp.Picture().Bitmap().Assign(Colourful(6, 4));
    ASSERT_TRUE(mp.ReadImageInfo("C:\\PICS\\LOGO.RES"));
    EXPECT_EQ(mp.ImageInfo().Kind, "RES");
    EXPECT_EQ(mp.ImageInfo().Type, "BMP");
    EXPECT_EQ(mp.ImageInfo().Width, 6);
    EXPECT_EQ(mp.ImageInfo().Height, 4);
    EXPECT_EQ(mp.ImageInfo().Size, 40 + 4 * 20);  // header and 4 rows of 18 bytes padded to 20
    testsupport::WriteFile(dir.File("m.scm"), "/sm|Hi/eo|");
    ASSERT_TRUE(mp.ReadImageInfo(dir.File("m.scm")));
    EXPECT_EQ(mp.ImageInfo().Kind, "SCM");
    EXPECT_EQ(mp.ImageInfo().Type, "SCM");
    EXPECT_EQ(mp.ImageInfo().Size, 10);
    EXPECT_EQ(mp.ImageInfo().Info1, 0);
    EXPECT_FALSE(mp.ReadImageInfo(dir.File("none.ico")));
    const TMediaImageInfo& e = mp.ImageInfo();
    EXPECT_EQ(e.Kind, "ERR");
    EXPECT_EQ(e.Type, "ERR");
    for (int v : {int(e.Width), int(e.Height), int(e.Info1), int(e.Info2), int(e.Info3), int(e.Size)}) EXPECT_EQ(v, -1);
}

// Every read of MediaName loads the file again.
TEST(MediaPicture, EveryReadOfTheNameLoadsAgain) {
    testsupport::TempProgramFolder dir;
    TMediaPicture mp(nullptr);
    Colourful(7, 5).SaveToFile(dir.File("p.bmp"));
    mp.SetMediaName(dir.File("p.bmp"));
    EXPECT_EQ(mp.Picture().Width(), 7);
    Colourful(9, 5).SaveToFile(dir.File("p.bmp"));
    EXPECT_EQ(mp.MediaName(), fw::UpperCase(dir.File("p.bmp")));
    EXPECT_EQ(mp.Picture().Width(), 9);
}

TEST(MediaPicture, SingleBorderFramesThePicture) {
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 20, 16);
    fw::TBitmap red(20, 16, fw::TPixelFormat::pf24bit);
    red.Canvas().Brush().SetColor(fw::clRed);
    red.Canvas().FillRect(fw::TRect(0, 0, 20, 16));
    mp.Picture().Bitmap().Assign(red);
    const fw::TColor frame = fw::ColorToRGB(fw::clWindowFrame), redRgb = fw::ColorToRGB(fw::clRed);
    struct Case {
        fw::TBorderStyle Style;
        fw::TRect Client;
        fw::TColor Corner, Inside, FarCorner;
    };
    for (const Case& c : {Case{fw::TBorderStyle::bsNone, fw::TRect(0, 0, 20, 16), redRgb, redRgb, redRgb},
                          Case{fw::TBorderStyle::bsSingle, fw::TRect(0, 0, 18, 14), frame, redRgb, frame}}) {
        for (bool viaGraphic : {false, true}) {
            mp.PicLibPalette = !viaGraphic;
            mp.SetBorderStyle(c.Style);
            mp.Repaint();
            mp.PaintBuffer();
            const std::string what = std::string(c.Style == fw::TBorderStyle::bsSingle ? "single" : "none") +
                                     (viaGraphic ? " through the graphic" : "");
            EXPECT_EQ(mp.ClientRect(), c.Client) << what;
            EXPECT_EQ(mp.BackBuffer().PixelColor(0, 0), c.Corner) << what;
            EXPECT_EQ(mp.BackBuffer().PixelColor(1, 1), c.Inside) << what;
            EXPECT_EQ(mp.BackBuffer().PixelColor(19, 15), c.FarCorner) << what;
            EXPECT_EQ(mp.BackBuffer().PixelColor(10, 15), c.FarCorner) << what;
        }
    }
}

TEST(MediaPicture, OnlyABitmapShownWithoutTheLibraryGivesItsPalette) {
    TMediaPicture mp(nullptr);
    EXPECT_TRUE(mp.GetPalette().Empty());
    fw::TBitmap indexed(4, 4, fw::TPixelFormat::pf4bit);
    indexed.SetPalette(fw::TPalette::Vga16());
    mp.Picture().Bitmap().Assign(indexed);
    EXPECT_TRUE(mp.GetPalette().Empty());
    mp.PicLibPalette = false;
    EXPECT_EQ(mp.GetPalette(), fw::TPalette::Vga16());
    mp.Picture().SetGraphic(nullptr);
    EXPECT_TRUE(mp.GetPalette().Empty());
}

TEST(MediaPicture, JpegSettingsAreHeldToTheirRanges) {
    TMediaPicture mp(nullptr);
    EXPECT_EQ(mp.JPegSaveQuality(), 25);
    EXPECT_EQ(mp.JPegSaveSmooth(), 0);
    for (auto [in, out] : {std::pair{0, 25}, {101, 25}, {1, 1}, {100, 100}, {-5, 25}}) {
        mp.SetJPegSaveQuality(in);
        EXPECT_EQ(mp.JPegSaveQuality(), out) << in;
    }
    for (auto [in, out] : {std::pair{101, 5}, {100, 100}, {0, 0}, {-1, 5}}) {
        mp.SetJPegSaveSmooth(in);
        EXPECT_EQ(mp.JPegSaveSmooth(), out) << in;
    }
    EXPECT_EQ(mp.Width(), 105);
    EXPECT_EQ(mp.Color(), fw::clBtnFace);
}

TEST(MediaPictureInterop, ParentlessControlsWriteJpegsImageMagickReads) {
    SKIP_WITHOUT_PROGRAMS("convert");
    testsupport::TempProgramFolder dir;
    auto* mp = new TMediaPicture(nullptr);
    mp->Picture().Bitmap().Assign(Colourful(64, 48));
    mp->SaveToJpegFile(dir.File("snap.jpg"));
    EXPECT_EQ(mp->DefSaveFilename, dir.File("snap.jpg"));
    EXPECT_EQ(Shell("/usr/bin/identify -format '%m %[colorspace] %Q %wx%h' '" + dir.File("snap.jpg") + "'"),
              "JPEG sRGB 25 64x48");
    // An empty name writes to the save name; the grey mode writes a grey JPEG.
    mp->ImageWriteRes = TSaveResolution::sJpegGray;
    mp->SetJPegSaveQuality(80);
    mp->DefSaveFilename = dir.File("grey.jpg");
    mp->SaveToJpegFile("");
    EXPECT_EQ(Shell("/usr/bin/identify -format '%m %[colorspace] %Q' '" + dir.File("grey.jpg") + "'"),
              "JPEG Gray 80");
    delete mp;
}

TEST(MediaPicture, AFailedJpegWriteIsShownNotRaised) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    TMediaPicture mp(nullptr);
    mp.Picture().Bitmap().Assign(Colourful(8, 8));
    EXPECT_NO_THROW(mp.SaveToJpegFile("/nonexistent-folder/x.jpg"));
    ASSERT_GE(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.Last().Text, "Writing jpg file failed");
    EXPECT_EQ(dialogs.Last().Type, fw::TMsgDlgType::mtInformation);
}

TEST(MediaPictureInterop, ReadsEveryFormatAsImageMagickSeesIt) {
    SKIP_WITHOUT_PROGRAMS("convert");
    testsupport::TempProgramFolder dir;
    const std::string src = dir.File("src.png");
    Shell("/usr/bin/convert -size 41x29 gradient:orange-navy -fill red -draw 'rectangle 5,5 15,20' -colors 60 -depth 8 '" +
        src + "'");
    for (const char* ext : {"bmp", "pcx", "tif", "png", "gif", "jpg"}) {
        const std::string file = dir.File(std::string("pic.") + ext);
        Shell("/usr/bin/convert '" + src + "' -depth 8 '" + file + "'");
        const std::string theirs = Shell("/usr/bin/convert '" + file + "' -depth 8 rgb:-");
        ASSERT_EQ(theirs.size(), size_t(41 * 29 * 3)) << ext;
        TMediaPicture mp(nullptr);
        EXPECT_EQ(mp.MediaName(), "file not found");
        mp.SetMediaName(file);
        EXPECT_EQ(mp.LastMediaName(), fw::UpperCase(file));
        ASSERT_NE(mp.Picture().Graphic(), nullptr) << ext;
        fw::TBitmap bmp;
        bmp.Assign(*mp.Picture().Graphic());
        ASSERT_EQ(bmp.Width(), 41) << ext;
        bmp.SetPixelFormat(fw::TPixelFormat::pf24bit);
        const int tolerance = std::string(ext) == "jpg" ? 3 : 0;
        int worst = 0;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 41; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(bmp.ScanLine(y)[x * 3 + 2 - c]) -
                                                     int(uint8_t(theirs[size_t(y * 41 + x) * 3 + c]))));
        EXPECT_LE(worst, tolerance) << ext;
        EXPECT_EQ(mp.ImageInfo().Width, 41) << ext;
    }
    // A true-colour PCX (three planes) as well.
    const std::string pcx = dir.File("true.pcx");
    Shell("/usr/bin/convert -size 33x7 gradient:red-blue -depth 8 '" + pcx + "'");
    const std::string theirs = Shell("/usr/bin/convert '" + pcx + "' -depth 8 rgb:-");
    std::string bytes, error;
    ASSERT_TRUE(fw::ReadFileBytes(pcx, bytes));
    fw::TBitmap bmp;
    ASSERT_TRUE(DecodePcx(bytes, bmp, error)) << error;
    ASSERT_EQ(bmp.PixelFormat(), fw::TPixelFormat::pf24bit);
    ASSERT_EQ(theirs.size(), size_t(33 * 7 * 3));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(bmp.PixelColor(x, y), fw::TColor(uint8_t(theirs[size_t(y * 33 + x) * 3]) |
                                                       uint8_t(theirs[size_t(y * 33 + x) * 3 + 1]) << 8 |
                                                       uint8_t(theirs[size_t(y * 33 + x) * 3 + 2]) << 16))
                << x << "," << y;
}

// Half-transparent pictures show on white. Large ones once crashed and took time growing with
// the square of their height: every row was read from a converted copy already freed.
TEST(MediaPictureInterop, HalfTransparentPicturesShowOnWhiteAsImageMagickFlattensThem) {
    SKIP_WITHOUT_PROGRAMS("convert");
    testsupport::TempProgramFolder dir;
    const int side = 1500;
    const std::string png = dir.File("half.png"), tif = dir.File("half.tif");
    Shell("/usr/bin/convert -size " + std::to_string(side) + "x" + std::to_string(side) +
          " 'gradient:rgba(255,40,0,0.1)-rgba(0,90,255,0.8)' -depth 8 '" + png + "'");
    Shell("/usr/bin/convert '" + png + "' -depth 8 '" + tif + "'");
    for (const std::string& file : {png, tif}) {
        const std::string theirs =
            Shell("/usr/bin/convert '" + file + "' -background white -alpha remove -depth 8 rgb:-");
        ASSERT_EQ(theirs.size(), size_t(side) * side * 3) << file;
        TMediaPicture mp(nullptr);
        mp.SetMediaName(file);
        ASSERT_NE(mp.Picture().Graphic(), nullptr) << file;
        fw::TBitmap bmp;
        bmp.Assign(*mp.Picture().Graphic());
        ASSERT_EQ(bmp.Width(), side) << file;
        ASSERT_EQ(bmp.Height(), side) << file;
        bmp.SetPixelFormat(fw::TPixelFormat::pf24bit);
        int worst = 0;
        for (int y = 0; y < side; ++y) {
            const uint8_t* line = bmp.ScanLine(y);
            for (int x = 0; x < side; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(line[x * 3 + 2 - c]) -
                                                     int(uint8_t(theirs[(size_t(y) * side + x) * 3 + c]))));
        }
        // One step for the rounding of the blend.
        EXPECT_LE(worst, 1) << file;
    }
}

TEST(MediaPicture, LoadFailuresShowTheFormatsMessage) {
    testsupport::TempProgramFolder dir;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    TMediaPicture mp(nullptr);
    testsupport::WriteFile(dir.File("bad.bmp"), "not a bitmap");
    mp.SetMediaName(dir.File("bad.bmp"));
    // The reader's reason, the format's message; then the picture is described as after any
    // load, which fails as well and says so.
    ASSERT_EQ(dialogs.Count(), 3u);
    EXPECT_EQ(dialogs.At(0).Type, fw::TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.At(1).Text, "Reading bmp file failed");
    EXPECT_EQ(dialogs.At(2).Type, fw::TMsgDlgType::mtError);
    EXPECT_EQ(mp.ImageInfo().Size, 12);  // the file's length
    dialogs.ClearRecords();
    testsupport::WriteFile(dir.File("bad.pcx"), std::string(200, '\x0A'));
    mp.SetMediaName(dir.File("bad.pcx"));
    ASSERT_GE(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.At(1).Text, "Reading pcx file failed");
    // A resource name loads the program's bitmap whether or not such a file exists.
    fw::TMemoryStream m;
    Colourful(6, 4).SaveToStream(m);
    static std::string logo;
    logo = m.DataString();
    fw::RegisterResource("LOGO", reinterpret_cast<const uint8_t*>(logo.data()), logo.size());
    dialogs.ClearRecords();
    mp.SetMediaName("C:\\PICS\\LOGO.RES");
    EXPECT_EQ(dialogs.Count(), 0u);
    ASSERT_NE(mp.Picture().Graphic(), nullptr);
    EXPECT_EQ(mp.Picture().Width(), 6);
    EXPECT_EQ(mp.ImageInfo().Kind, "RES");
    mp.SetMediaName("C:\\PICS\\NONE.RES");
    EXPECT_EQ(dialogs.Last().Text, "Reading resource file failed");

    // Names of other types load nothing and leave the picture as it was, even when the file
    // is a picture the readers know under another extension.
    dialogs.ClearRecords();
    mp.SetMediaName("C:\\PICS\\LOGO.RES");
    ASSERT_TRUE(WriteJpegFile(dir.File("logo.jpeg"), 90, 0, 24, Colourful(8, 5)));
    for (const char* name : {"logo.jpeg", "logo.tiff"}) {
        if (std::string(name) == "logo.tiff")
            testsupport::WriteFile(dir.File(name), testsupport::ReadFile(dir.File("logo.jpeg")));
        mp.SetMediaName(dir.File(name));
        EXPECT_EQ(mp.LastMediaName(), fw::UpperCase(dir.File(name))) << name;
        ASSERT_NE(mp.Picture().Graphic(), nullptr) << name;
        EXPECT_EQ(mp.Picture().Width(), 6) << name;
    }
    EXPECT_EQ(dialogs.Count(), 0u);
}

// A click on the picture takes the focus only while the picture is a tab stop; otherwise the
// focus stays where it was.
TEST(MediaPicture, AClickTakesTheFocusOnlyAsATabStop) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 240, 160);
    auto* edit = new fw::TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(130, 10, 80, 24);
    auto* mp = new TMediaPicture(&form);
    mp->SetParent(&form);
    mp->SetBounds(10, 10, 100, 100);
    testsupport::FormDriver driver(form);
    driver.Show();
    for (bool tabStop : {false, true, false}) {
        SCOPED_TRACE(tabStop);
        mp->SetTabStop(tabStop);
        edit->SetFocus();
        driver.ProcessMessages();
        ASSERT_TRUE(edit->Focused());
        driver.ClickAt(*mp, 50, 50);
        driver.ProcessMessages();
        EXPECT_EQ(mp->Focused(), tabStop);
        EXPECT_EQ(edit->Focused(), !tabStop);
    }
}

TEST(MediaPicture, OneLineMessageScrollsAndStartsAgain) {
    testsupport::TempProgramFolder dir;
    testsupport::WriteFile(dir.File("m.scm"), "/fc|0/fh|-12/fn|Arial/fs|/ft|/bc|$FFFFFF/sp|1/sm|Hi/eo|");
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 60, 20);
    mp.SetMediaName(dir.File("m.scm"));
    ASSERT_TRUE(mp.Scrolling());
    EXPECT_EQ(mp.Color(), fw::clWhite);
    EXPECT_EQ(mp.ScrollX(), 60);
    mp.Perform(WM_SCROLLSTEP);
    EXPECT_EQ(mp.ScrollX(), 60);  // speed 1: every second step
    mp.Perform(WM_SCROLLSTEP);
    EXPECT_EQ(mp.ScrollX(), 59);
    for (int i = 0; i < 2 * 200; ++i) mp.Perform(WM_SCROLLSTEP);
    EXPECT_GT(mp.ScrollX(), 0);  // wholly past the left edge, it came back at the right
    EXPECT_LT(mp.ScrollX(), 60);
    mp.StopScrolling();
    EXPECT_EQ(mp.Color(), fw::clBtnFace);
}

TEST(MediaPicture, CreditsRiseLineAfterLine) {
    testsupport::TempProgramFolder dir;
    testsupport::WriteFile(dir.File("c.cms"), "T\n0\n-12\nArial\n9\n0000\n16777215\n0\nOne\n   \nThree\n");
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 80, 30);
    mp.SetMediaName(dir.File("c.cms"));
    ASSERT_TRUE(mp.Crediting());
    EXPECT_EQ(mp.ScrollMessage(), "  One ");
    std::vector<int> order{mp.CreditIndex()};
    for (int i = 0; i < 400 && order.size() < 4; ++i) {
        mp.Perform(WM_CREDITSTEP);
        if (mp.CreditIndex() != order.back()) order.push_back(mp.CreditIndex());
    }
    // The line of blanks is shown like any other (and measured without dividing by zero).
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

// What each load does to a running text: a missing file or an unknown type leaves it running,
// credits replace it keeping the colour from before it, a paste ends it keeping its colour.
TEST(MediaPicture, LoadsAndPastesLeaveScrollingAsTheirKindSays) {
    testsupport::TempProgramFolder dir;
    testsupport::WriteFile(dir.File("m.scm"), "/fc|0/fh|-12/fn|Arial/fs|/ft|/bc|$FFFFFF/sp|1/sm|Hi/eo|");
    testsupport::WriteFile(dir.File("c.cms"), "T\n0\n-12\nArial\n0\n0000\n255\n0\nOne\nTwo\n");
    testsupport::WriteFile(dir.File("x.xyz"), "abc");
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 80, 30);
    mp.SetMediaName(dir.File("m.scm"));
    for (const char* name : {"none.bmp", "x.xyz"}) {
        mp.SetMediaName(dir.File(name));
        EXPECT_TRUE(mp.Scrolling()) << name;
        EXPECT_EQ(mp.Color(), fw::clWhite) << name;
    }
    EXPECT_EQ(mp.LastMediaName(), fw::UpperCase(dir.File("x.xyz")));
    mp.SetMediaName(dir.File("c.cms"));
    EXPECT_FALSE(mp.Scrolling());
    ASSERT_TRUE(mp.Crediting());
    for (int i = 0; i < 400 && mp.CreditIndex() == 0; ++i) mp.Perform(WM_CREDITSTEP);
    EXPECT_EQ(mp.CreditIndex(), 1);
    mp.StopScrolling();
    EXPECT_EQ(mp.Color(), fw::clBtnFace);
    mp.SetMediaName(dir.File("m.scm"));
    fw::Clipboard().Assign(Colourful(4, 4));
    mp.PasteFromClipboard();
    EXPECT_FALSE(mp.Scrolling());
    EXPECT_EQ(mp.Color(), fw::clWhite);
    EXPECT_EQ(mp.Picture().Width(), 4);
}

TEST(MediaPlayer, WaveLengthWalksTheChunksOfDamagedHeaders) {
    const std::string wave = Wave(250);
    auto chunk = [](const std::string& id, uint32_t size, const std::string& body) {
        std::string s = id;
        for (int i = 0; i < 4; ++i) s += char(size >> (8 * i));
        return s + body;
    };
    const std::string head = wave.substr(0, 12), fmt = wave.substr(12, 24), data = wave.substr(36);
    struct {
        const char* name;
        std::string bytes;
        int64_t length;
    } cases[] = {
        {"odd chunk padded", head + chunk("LIST", 5, std::string("INFOx") + '\0') + fmt + data, 250},
        {"chunk of nearly 4 GB", head + chunk("JUNK", 0xFFFFFFF8u, "") + fmt + data, -1},
        {"odd chunk of 4 GB - 1", head + chunk("JUNK", 0xFFFFFFFFu, "") + fmt + data, -1},
        {"data before its format", head + data + fmt, -1},
        {"data cut short", wave.substr(0, 36 + 8 + 1000), 125},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::WaveLengthMs(c.bytes), c.length) << c.name;
}

TEST(MediaPlayer, WavesOpenReportTheirLengthAndEndPlaying) {
    testsupport::TempProgramFolder dir;
    testsupport::WriteFile(dir.File("beep.wav"), Wave(250));
    EXPECT_EQ(fw::WaveLengthMs(Wave(250)), 250);
    EXPECT_EQ(fw::WaveLengthMs("RIFF1234AVI "), -1);
    fw::TFakeClock clock;
    fw::SetClock(&clock);
    fw::TMediaPlayer player;
    player.SetFileName(dir.File("beep.wav"));
    player.Open();
    EXPECT_NEAR(double(player.Length()), 250, 30);
    player.Play();
    if (!player.Audible()) {
        EXPECT_EQ(player.Mode(), fw::TMPModes::mpPlaying);
        clock.Advance(100);
        EXPECT_EQ(player.Position(), 100);
        clock.Advance(200);
        EXPECT_EQ(player.Mode(), fw::TMPModes::mpStopped);
        EXPECT_EQ(player.Position(), 250);
    }
    player.Close();
    EXPECT_EQ(player.Mode(), fw::TMPModes::mpNotReady);
    // The program's own sounds are short WAVs made here; unknown names are no sound.
    EXPECT_EQ(fw::WaveLengthMs(fw::SystemSoundWave("MenuCommand")), 40);
    EXPECT_EQ(fw::SystemSoundWave("NoSuchSound"), "");
    EXPECT_TRUE(fw::PlaySound("menucommand"));
    EXPECT_TRUE(fw::PlaySound(dir.File("beep.wav")));
    EXPECT_FALSE(fw::PlaySound(dir.File("missing.wav")));
    player.SetFileName(dir.File("missing.wav"));
    EXPECT_THROW(player.Open(), fw::EMCIDeviceError);
    fw::SetClock(nullptr);
}

TEST(MediaPicture, MediaFilesOpenInTheLinkedPlayer) {
    testsupport::TempProgramFolder dir;
    testsupport::WriteFile(dir.File("song.wav"), Wave(100));
    testsupport::WriteFile(dir.File("empty.wav"), Wave(0));
    fw::TFakeClock clock;
    fw::SetClock(&clock);
    {
        TMIMediaPlayer player;
        TMediaPicture mp(nullptr);
        mp.SetMediaPlayer(&player);
        mp.AutoPlayMultiMedia = true;
        mp.AutoRePlayMultiMedia = true;
        mp.SetMediaName(dir.File("song.wav"));
        EXPECT_EQ(player.FileName(), dir.File("song.wav"));
        EXPECT_EQ(player.Display(), &mp);
        if (!player.Audible()) {
            clock.Advance(100);
            EXPECT_EQ(mp.MediaProgress(), 100);  // and plays again
            EXPECT_EQ(player.Mode(), fw::TMPModes::mpPlaying);
        }
        // A file of no length never divides by zero.
        mp.SetMediaName(dir.File("empty.wav"));
        EXPECT_EQ(mp.MediaProgress(), -1);
    }
    fw::SetClock(nullptr);
    // A linked player that goes leaves no link behind.
    fw::TForm form(nullptr);
    auto* mp = new TMediaPicture(&form);
    auto* player = new TMIMediaPlayer(&form);
    mp->SetMediaPlayer(player);
    delete player;
    EXPECT_EQ(mp->MediaPlayer(), nullptr);
}

// A video file plays in the window it is linked to: a red video made at test time shows red
// frames over the control's blue background.
TEST(MediaPictureInterop, VideoShowsInTheLinkedWindow) {
    if (Shell("command -v ffmpeg").empty()) GTEST_SKIP() << "ffmpeg missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    const std::string video = dir.File("red.avi");
    Shell("ffmpeg -v error -y -f lavfi -i color=c=red:size=64x48:rate=10 -t 1 -c:v mjpeg -q:v 3 '" + video + "'");
    ASSERT_TRUE(fw::FileExists(video));
    TMIMediaPlayer player;
    TMediaPicture mp(nullptr);
    mp.SetBounds(0, 0, 80, 60);
    mp.SetColor(fw::clBlue);
    mp.SetMediaPlayer(&player);
    mp.AutoPlayMultiMedia = true;
    mp.SetMediaName(video);
    ASSERT_EQ(player.Display(), &mp);
    // Decoding runs on its own: wait for the first frame, a turn of the loop at a time.
    auto centre = [&] {
        mp.PaintBuffer();
        return mp.Canvas().Pixels(40, 30);
    };
    for (int turn = 0; turn < 3000 && centre() == fw::clBlue; ++turn) fw::WaitAndProcessMessages(10);
    const fw::TColor shown = centre();
    EXPECT_NE(shown, fw::clBlue);
    EXPECT_GT(shown & 0xFF, 0xC0) << std::hex << shown;  // red
    EXPECT_LT((shown >> 16) & 0xFF, 0x40) << std::hex << shown;
    // Another media name takes the frame away.
    mp.SetMediaName(dir.File("none.avi"));
    EXPECT_EQ(centre(), fw::clBlue);
}

TEST(ImageLibrary, DamagedPcxFilesAreRefusedOrRead) {
    // A 16-colour, a 256-colour and a true-colour file, built by hand, then damaged.
    auto header = [](int bpp, int planes, int w, int h, int lineBytes) {
        std::string s(128, '\0');
        s[0] = 0x0A, s[1] = 5, s[2] = 1, s[3] = char(bpp);
        s[8] = char((w - 1) & 0xFF), s[9] = char((w - 1) >> 8), s[10] = char((h - 1) & 0xFF), s[11] = char((h - 1) >> 8);
        for (int i = 0; i < 48; ++i) s[size_t(16 + i)] = char(i * 5);
        s[65] = char(planes), s[66] = char(lineBytes), s[67] = 0;
        return s;
    };
    std::vector<std::string> files;
    std::string f16 = header(1, 4, 16, 4, 2);
    for (int i = 0; i < 4 * 4 * 2; ++i) f16 += char(i * 37 & 0x3F);
    files.push_back(f16);
    std::string f256 = header(8, 1, 8, 3, 8);
    for (int i = 0; i < 24; ++i) f256 += char(0xC2), f256 += char(i);
    f256 += char(0x0C) + std::string(768, '\x33');
    files.push_back(f256);
    std::string f24 = header(8, 3, 5, 2, 6);
    for (int i = 0; i < 36; ++i) f24 += char(i * 7 & 0x3F);
    files.push_back(f24);
    for (const auto& f : files) {
        fw::TBitmap bmp;
        std::string error;
        ASSERT_TRUE(DecodePcx(f, bmp, error)) << error;
    }
    uint32_t seed = 11;
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = files[rnd() % files.size()];
        for (int k = 1 + int(rnd() % 6); k > 0; --k) bytes[rnd() % bytes.size()] = char(rnd());
        if (round % 3 == 0) bytes.resize(rnd() % bytes.size());
        fw::TBitmap bmp;
        std::string error;
        if (!DecodePcx(bytes, bmp, error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(bmp.Empty());  // left as it was
        }
    }
    EXPECT_GT(refused, 100);
}
}  // namespace media_picture_test
