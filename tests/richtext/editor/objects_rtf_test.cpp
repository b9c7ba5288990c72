// Pictures and OLE objects in RTF: the groups they write, literally, and what the RTF reader
// makes of them again (bitmaps with colour tables and bit fields, metafiles, linked pictures,
// OLE objects with their data and result picture).
#include <gtest/gtest.h>

#include "framework/graphics/metafile.h"
#include "objects_fixture.h"
#include "richtext/document/rtf_writer.h"

namespace objects_rtf_test {

using namespace richtext;
using namespace rtobjtest;

namespace {

std::string WriteRtf(TRtObject& o) {
    fw::TMemoryStream ms;
    o.WriteRTFData(ms);
    return ms.DataString();
}

// A document read from RTF text.
struct Read {
    explicit Read(const std::string& rtf) { d.LoadFromString(rtf, "RTF"); }
    TRtRTFTextPaint d;
};

std::string Doc(const std::string& body) { return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard x" + body + " y\\par}"; }

std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string r;
    for (unsigned char c : bytes) {
        r += d[c >> 4];
        r += d[c & 15];
    }
    return r;
}

std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint16_t v) { return {char(v), char(v >> 8)}; }

// A 40-byte information header.
std::string InfoHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t used) {
    return U32(40) + U32(uint32_t(w)) + U32(uint32_t(h)) + U16(1) + U16(bits) + U32(compression) + U32(0) + U32(0) +
           U32(0) + U32(used) + U32(0);
}

}  // namespace

TEST_F(ObjectsTest, BitmapWritesItsPictureGroupWithScalesAndGoals) {
    TRtOImage img;
    img.GetPicture()->Assign(Pattern(100, 50, [](int x, int y) { return fw::TColor((x * 2) | (y * 5) << 8); }));
    img.SetWidthTW(1500);
    img.SetHeightTW(750);
    const std::string rtf = WriteRtf(img);
    const std::string head =
        "{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes300\\picw100\\pich50\\picscalex100"
        "\\picscaley100\\picwgoal1500\\pichgoal750\r\n";
    ASSERT_EQ(rtf.substr(0, head.size()), head);
    ASSERT_EQ(rtf.back(), '}');
    // the hex is the bitmap file without its 14-byte file header
    fw::TMemoryStream file;
    img.GetPicture()->Bitmap().SaveToStream(file);
    EXPECT_EQ(Unhex(rtf.substr(head.size(), rtf.size() - head.size() - 1)), file.DataString().substr(14));

    // shown at twice the width: the scale says so, the goals stay those of the bitmap
    img.SetWidthTW(3000);
    EXPECT_NE(WriteRtf(img).find("\\picscalex200\\picscaley100\\picwgoal1500\\pichgoal750"), std::string::npos);
    // a scale is rounded to the nearest per cent (1125 x 100 / 750)
    img.SetHeightTW(1125);
    EXPECT_NE(WriteRtf(img).find("\\picscalex200\\picscaley150\\picwgoal1500"), std::string::npos);

    // read back with the scales given: the goals are scaled by them
    Read r(Doc(WriteRtf(img)));
    auto* back = Only<TRtOImage>(r.d);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->WidthTW(), 3000);
    EXPECT_EQ(back->HeightTW(), 1125);
}

TEST_F(ObjectsTest, MetafileWritesItsSizeInHundredthsOfAMillimetre) {
    TRtOImage img;
    fw::TMetafile m;
    m.SetWidth(96);
    m.SetHeight(48);
    {
        fw::TMetafileCanvas mc(m);
        mc.Brush().SetColor(fw::clRed);
        mc.FillRect(fw::Rect(0, 0, 96, 48));
    }
    img.GetPicture()->Assign(m);
    img.SetWidthTW(1440);
    img.SetHeightTW(720);
    const std::string head = "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\r\n";
    EXPECT_EQ(WriteRtf(img).substr(0, head.size()), head);
}

TEST_F(ObjectsTest, LinkedPictureWritesAnIncludePictureField) {
    TRtOImage img;
    img.SetFileName("C:\\a\\b.bmp");
    EXPECT_EQ(WriteRtf(img), "\r{\\field{\\*\\fldinst{INCLUDEPICTURE \"C:\\\\\\\\a\\\\\\\\b.bmp\" MERGEFORMAT}}}");
    // no picture data, even when it has a picture
    img.GetPicture()->Assign(Pattern(4, 4, [](int, int) { return fw::clRed; }));
    EXPECT_EQ(WriteRtf(img).find("\\pict"), std::string::npos);
    // a writer that copies objects as RTF gets a bitmap reference
    TRtRTFWriter w;
    w.CopyObjectsAsRTF = true;
    img.Writer = &w;
    EXPECT_EQ(WriteRtf(img), "\\{bmc C:\\\\a\\\\b.bmp\\}");
    img.Writer = nullptr;
    // a very long name is cut inside the name: the field stays whole
    img.SetFileName(std::string(500, 'n') + "\\x.bmp");
    const std::string cut = WriteRtf(img);
    EXPECT_LE(cut.size(), 400u);
    EXPECT_EQ(cut.substr(cut.size() - 16), "\" MERGEFORMAT}}}");
}

TEST_F(ObjectsTest, LinkedPictureReadsBackAsItsName) {
    TRtRTFTextPaint d;
    auto* img = new TRtOImage();
    img->SetFileName("C:\\a\\b.bmp");
    InsertObject(d, img, 1500, 750);
    img->SetWriteRTFMode(TRtObjectWriteRTFMode::wobOnlyRTF);
    const std::string rtf = d.SaveToString("RTF");
    ASSERT_NE(rtf.find("INCLUDEPICTURE \"C:\\\\\\\\a\\\\\\\\b.bmp\""), std::string::npos);
    Read r(rtf);
    auto* back = Only<TRtOImage>(r.d);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->StreamName(), "C:\\a\\b.bmp");
}

TEST_F(ObjectsTest, PicturesRoundTripThroughDocuments) {
    // each picture written as RTF only, and as object stream with the picture beside it
    for (auto mode : {TRtObjectWriteRTFMode::wobOnlyRTF, TRtObjectWriteRTFMode::wobBoth}) {
        TRtRTFTextPaint d;
        auto* img = new TRtOImage();
        img->GetPicture()->Assign(Pattern(7, 3, [](int x, int y) { return fw::TColor(x * 30 + (y * 70 << 16)); }));
        img->SetWriteRTFMode(mode);
        InsertObject(d, img, 105 * 15, 45 * 15);
        Read r(d.SaveToString("RTF"));
        ASSERT_EQ(r.d.TextObjects().size(), 1u) << int(mode);
        auto* back = Only<TRtOImage>(r.d);
        ASSERT_NE(back, nullptr);
        const fw::TBitmap& b = back->GetPicture()->Bitmap();
        ASSERT_EQ(b.Width(), 7);
        ASSERT_EQ(b.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(b.PixelColor(x, y), fw::TColor(x * 30 + (y * 70 << 16)));
        EXPECT_EQ(r.d.TextObjects()[0]->Width, 105 * 15);
        EXPECT_EQ(r.d.TextObjects()[0]->Height, 45 * 15);
    }
}

TEST_F(ObjectsTest, DeviceIndependentBitmapsHonourColourCountAndBitFields) {
    struct Case {
        const char* Name;
        std::string Dib;
        std::vector<fw::TColor> Row;  // the colours of the bottom row, left to right
    };
    // two colours used of 256; the bits follow right after them
    const std::string used2 = InfoHeader(3, 1, 8, 0, 2) + U32(0x0000FF) + U32(0x00FF00) + std::string("\x00\x01\x01\x00", 4);
    // 16 bits 5-6-5 with the masks after the header
    const std::string bitfields = InfoHeader(2, 1, 16, 3, 0) + U32(0xF800) + U32(0x07E0) + U32(0x001F) + U16(0xF800) +
                                  U16(0x001F);
    // a true-colour bitmap that carries a table of one colour before its bits
    const std::string table24 = InfoHeader(1, 1, 24, 0, 1) + U32(0x123456) + "\x10\x20\x30" + std::string(1, '\0');
    // the size in the header is wrong (as some writers leave it); it is computed anew
    std::string badSize = InfoHeader(1, 1, 24, 0, 0) + "\x01\x02\x03" + std::string(1, '\0');
    badSize.replace(20, 4, U32(999999));
    for (const Case& c : {Case{"used2", used2, {0xFF0000, 0x00FF00, 0x00FF00}},
                          Case{"bitfields", bitfields, {0x0000FF, 0xFF0000}},
                          Case{"table24", table24, {0x102030}},
                          Case{"badsize", badSize, {0x010203}}}) {
        Read r(Doc("{\\pict\\dibitmap0\\picw" + std::to_string(c.Row.size()) + "\\pich1 " + Hex(c.Dib) + "}"));
        auto* img = Only<TRtOImage>(r.d);
        ASSERT_NE(img, nullptr) << c.Name;
        const fw::TBitmap& b = img->GetPicture()->Bitmap();
        ASSERT_EQ(b.Width(), int(c.Row.size())) << c.Name;
        for (size_t x = 0; x < c.Row.size(); ++x) EXPECT_EQ(b.PixelColor(int(x), 0), c.Row[x]) << c.Name << " " << x;
        EXPECT_EQ(img->WidthTW(), int32_t(c.Row.size()) * 15) << c.Name;
    }
}

TEST_F(ObjectsTest, DamagedOrEmptyPicturesReadAsEmptyPictures) {
    const std::string zeroWidth = InfoHeader(0, 1, 24, 0, 0);
    // sides near 2^31: the size of the bits the header should state is beyond 64 bits
    const std::string hugeSides = InfoHeader(INT32_MAX, INT32_MIN, 32, 0, 0) + std::string(8, '\x7f');
    for (const std::string& pict :
         {"{\\pict\\dibitmap0\\picw0\\pich0 " + Hex(zeroWidth) + "}", "{\\pict\\dibitmap0\\picw2\\pich2 " + Hex(hugeSides) + "}",
          std::string("{\\pict\\dibitmap0 0102030405}"),
          std::string("{\\pict\\wbitmap0\\picw100000\\pich3\\wbmbitspixel24 00ff}"),
          std::string("{\\pict\\wbmpfile\\picw2\\pich2 424d00}"), std::string("{\\pict\\wmetafile8\\picw0\\pich0 0100}")}) {
        Read r(Doc(pict));
        EXPECT_EQ(r.d.PlainText().substr(0, 1), "x") << pict;
        // whatever was made of it paints and writes without failing
        auto* img = Only<TRtOImage>(r.d);
        if (!img) continue;
        fw::TBitmap screen(50, 50);
        img->PaintPicture(screen.Canvas(), fw::Rect(0, 0, 50, 50), false);
        img->SetWidthTW(0);
        fw::TMemoryStream ms;
        img->WriteRTFData(ms);
        img->WriteHTML(ms, "");
    }
}

TEST_F(ObjectsTest, DeviceDependentBitmapReadsRowsOfItsWidthInBytes) {
    // 2 x 2 at 24 bits: rows of 6 bytes padded to 8, top row first
    const std::string rows = std::string("\x00\x00\xff\x00\xff\x00", 6) + std::string(2, '\0') +
                             std::string("\xff\x00\x00\xff\xff\xff", 6) + std::string(2, '\0');
    Read r(Doc("{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8 " + Hex(rows) + "}"));
    auto* img = Only<TRtOImage>(r.d);
    ASSERT_NE(img, nullptr);
    const fw::TBitmap& b = img->GetPicture()->Bitmap();
    ASSERT_EQ(b.Width(), 2);
    EXPECT_EQ(b.PixelColor(0, 0), fw::TColor(0x0000FF));
    EXPECT_EQ(b.PixelColor(1, 0), fw::TColor(0x00FF00));
    EXPECT_EQ(b.PixelColor(0, 1), fw::TColor(0xFF0000));
    EXPECT_EQ(b.PixelColor(1, 1), fw::TColor(0xFFFFFF));
}

TEST_F(ObjectsTest, MetafileSizeFollowsItsMappingMode) {
    // a Windows metafile: its 18-byte header and the end record
    const std::string wmf = U16(1) + U16(9) + U16(0x300) + U32(12) + U16(0) + U32(3) + U16(0) + U32(3) + U16(0);
    struct Case {
        int Mode, Picw;
        int32_t Width;
    };
    for (const Case& c : {Case{8, 2540, 1440}, Case{6, 2000, 2000}, Case{1, 300, 300}}) {
        Read r(Doc("{\\pict\\wmetafile" + std::to_string(c.Mode) + "\\picw" + std::to_string(c.Picw) + "\\pich1270 " +
                   Hex(wmf) + "}"));
        auto* img = Only<TRtOImage>(r.d);
        ASSERT_NE(img, nullptr) << c.Mode;
        EXPECT_EQ(img->WidthTW(), c.Width) << c.Mode;
        ASSERT_NE(dynamic_cast<fw::TMetafile*>(img->GetPicture()->Graphic()), nullptr) << c.Mode;
        EXPECT_EQ(img->GetDataFormat(), "WMF");
        // written back as a Windows metafile group without the placeable header
        const std::string again = WriteRtf(*img);
        EXPECT_EQ(again.substr(0, 23), "{\\pict\\wmetafile8\\picw" + std::string(1, again[22])) << again;
        EXPECT_NE(again.find(Hex(wmf)), std::string::npos) << c.Mode;
    }
}

TEST_F(ObjectsTest, OleBoxWritesTheObjectGroupAndReadsItBack) {
    TRtRTFTextPaint d;
    auto* box = new TRtOOLEBox();
    box->Container()->OleClassName = "Paint.Picture";
    box->Container()->Storage = std::string("\x01\x02\x00\xff native", 10);
    box->GetPicture()->Assign(Pattern(2, 1, [](int x, int) { return x ? fw::clLime : fw::clBlue; }));
    InsertObject(d, box, 1440, 720);
    const std::string group = WriteRtf(*box);
    const std::string head =
        "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh720\\rsltmerge{\\*\\objdata\r\n";
    ASSERT_EQ(group.substr(0, head.size()), head);
    const size_t end = group.find("}\r\n{\\result{\\pict\\dibitmap0");
    ASSERT_NE(end, std::string::npos) << group;
    EXPECT_EQ(group.substr(group.size() - 3), "}}}");
    // the embedded-object record: version 1281, embedded, the class name, no topic or item
    const std::string record = Unhex(group.substr(head.size(), end - head.size()));
    EXPECT_EQ(record, U32(0x0501) + U32(2) + U32(14) + std::string("Paint.Picture", 14) + U32(0) + U32(0) + U32(10) +
                          box->Container()->Storage);

    Read r(d.SaveToString("RTF"));
    auto* back = Only<TRtOOLEBox>(r.d);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Container()->OleClassName, "Paint.Picture");
    EXPECT_EQ(back->Container()->Storage, box->Container()->Storage);
    EXPECT_EQ(back->WidthTW(), 1440);
    EXPECT_EQ(back->HeightTW(), 720);
    const fw::TBitmap& b = back->GetPicture()->Bitmap();
    ASSERT_EQ(b.Width(), 2);
    EXPECT_EQ(b.PixelColor(0, 0), fw::clBlue);
    EXPECT_EQ(b.PixelColor(1, 0), fw::clLime);
    // and it writes the same group again
    EXPECT_EQ(WriteRtf(*back), group);
}

TEST_F(ObjectsTest, OleBoxConvertedToMetafileWritesAPictureOnly) {
    TRtOOLEBox box;
    box.Container()->OleClassName = "X";
    box.GetPicture()->Assign(Pattern(2, 2, [](int, int) { return fw::clRed; }));
    box.SetConvertToMetafile(true);
    const std::string rtf = WriteRtf(box);
    EXPECT_EQ(rtf.substr(0, 6), "{\\pict");
    EXPECT_EQ(rtf.find("\\object"), std::string::npos);
}

TEST_F(ObjectsTest, OleDataLongerThanItsGroupKeepsWhatIsThere) {
    // the record claims 1000 bytes of native data; 3 are there
    const std::string record = U32(0x0501) + U32(2) + U32(2) + std::string("A", 2) + U32(0) + U32(0) + U32(1000) + "abc";
    Read r(Doc("{\\object\\objemb{\\*\\objclass A}\\objw300\\objh200{\\*\\objdata " + Hex(record) +
               "}{\\result{\\pict\\dibitmap0\\picw1\\pich1 " + Hex(InfoHeader(1, 1, 24, 0, 0) + std::string(4, '\x7f')) +
               "}}}"));
    auto* box = Only<TRtOOLEBox>(r.d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Container()->Storage, "abc");
    EXPECT_EQ(box->Container()->OleClassName, "A");
}

TEST_F(ObjectsTest, EnhancedMetafileIsKeptAndWrittenBackAsSuch) {
    fw::TMetafile m;
    m.SetWidth(40);
    m.SetHeight(20);
    {
        fw::TMetafileCanvas c(m);
        c.Brush().SetColor(fw::clRed);
        c.FillRect(fw::Rect(0, 0, 40, 20));
    }
    fw::TMemoryStream ms;
    m.SaveToStream(ms);
    const std::string emf = ms.DataString();
    ASSERT_EQ(emf.substr(40, 4), " EMF");
    Read r(Doc("{\\pict\\emfblip\\picw1058\\pich529\\picwgoal600\\pichgoal300 " + Hex(emf) + "}"));
    auto* img = Only<TRtOImage>(r.d);
    ASSERT_NE(img, nullptr);
    const std::string again = WriteRtf(*img);
    EXPECT_EQ(again.substr(0, 14), "{\\pict\\emfblip");
    EXPECT_EQ(Unhex(again.substr(again.find("\r\n") + 2)), emf);
    // and it is drawn
    fw::TBitmap screen(40, 20);
    img->PaintPicture(screen.Canvas(), fw::Rect(0, 0, 40, 20), true);
    EXPECT_EQ(screen.PixelColor(20, 10), fw::clRed);
}

TEST_F(ObjectsTest, BitmapFilePictureTakesThePictureSize) {
    fw::TMemoryStream file;
    Pattern(4, 2, [](int, int) { return fw::clNavy; }).SaveToStream(file);
    Read r(Doc("{\\pict\\wbmpfile\\picw4\\pich2 " + Hex(file.DataString()) + "}"));
    auto* img = Only<TRtOImage>(r.d);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetPicture()->Bitmap().Width(), 4);
    EXPECT_EQ(img->GetPicture()->Bitmap().PixelColor(3, 1), fw::clNavy);
    EXPECT_EQ(img->WidthTW(), 60);
    EXPECT_EQ(img->HeightTW(), 30);
}
}  // namespace objects_rtf_test
