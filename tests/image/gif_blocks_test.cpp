// The GIF block model: header, colour tables, frames, extensions, trailer and the version rule.
#include <gtest/gtest.h>

#include "gif_test_util.h"
#include "image/gif_blocks.h"
#include "image/gif_picture.h"

namespace gif_blocks_test {

using namespace image;
using namespace giftest;

namespace {

// The data of a 1 x 1 frame whose pixel is `pixel` (code size 2).
std::string OnePixelData(int pixel = 0) {
    CodePacker p(2);
    p.Add(4, 3);
    p.Add(pixel, 3);
    p.Add(5, 3);
    return p.Data();
}

std::string OnePixelGif(const std::string& version = "89a") {
    return Header(1, 1, 0, 0, version) + Descriptor(0, 0, 1, 1) + OnePixelData() + ";";
}

std::string ErrorOf(const std::string& bytes) {
    TGifPicture gif;
    try {
        LoadBytes(gif, bytes);
    } catch (const GIFException& e) {
        return e.Message;
    }
    return "";
}

// A picture with one 2 x 2 frame and the given global colours.
void MakeSimple(TGifPicture& gif, std::initializer_list<uint32_t> colors) {
    for (uint32_t c : colors) gif.GlobalColorMap().Add(c);
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(0, 0, 2, 2);
}

}  // namespace

TEST(GifHeader, SignatureAcceptedAtOffsetZeroOrFourInEitherCase) {
    struct Case {
        std::string bytes;
    } cases[] = {
        {OnePixelGif()},
        {"\x01\x02\x03\x04" + OnePixelGif()},
        {"gif" + OnePixelGif().substr(3)},
        {OnePixelGif("12x")},  // the version bytes are not examined
    };
    for (const Case& c : cases) {
        TGifPicture gif;
        EXPECT_NO_THROW(LoadBytes(gif, c.bytes)) << c.bytes.substr(0, 8);
        EXPECT_EQ(gif.Frames().Count(), 1);
    }
}

TEST(GifHeader, GlobalTableSizeCodeDecidesHowManyBytesAreRead) {
    for (int code : {0, 3, 7}) {
        std::string head = Header(1, 1, code);
        fw::TMemoryStream m(head + "XYZ");
        TGifPicture gif;
        gif.Header().LoadFromStream(m);
        EXPECT_EQ(m.Position(), 13 + 3 * (2 << code)) << code;
        EXPECT_EQ(gif.GlobalColorMap().Count(), 2 << code);
    }
}

TEST(GifWriter, FiveColoursWriteEightTripletsWithSizeCodeTwo) {
    TGifPicture gif;
    MakeSimple(gif, {0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF});
    std::string out = SaveBytes(gif);
    ASSERT_GT(out.size(), 13u + 24);
    EXPECT_EQ(uint8_t(out[10]) & 0x87, 0x82);
    EXPECT_EQ(out.substr(13, 15), Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(out.substr(28, 9), std::string(9, '\0'));
    EXPECT_EQ(out[37], ',');
}

TEST(GifWriter, VersionFollowsTheFeaturesUsed) {
    struct Case {
        const char* name;
        int aspect;
        bool gce;
        bool comment;
        const char* version;
    } cases[] = {
        {"plain", 0, false, false, "87a"},
        {"aspect", 49, false, false, "89a"},
        {"graphic control", 0, true, false, "89a"},
        {"comment", 0, false, true, "89a"},
    };
    for (const Case& c : cases) {
        TGifPicture gif;
        MakeSimple(gif, {0, 0xFFFFFF});
        gif.Header().Descriptor().PixelAspectRatio = uint8_t(c.aspect);
        TGifSubImage* f = gif.Frames()[0];
        if (c.gce) f->AddExtension(std::make_unique<TGifGraphicControlExtension>(f));
        if (c.comment) {
            auto com = std::make_unique<TGifCommentExtension>(f);
            com->Text = {"hello"};
            f->AddExtension(std::move(com));
        }
        EXPECT_EQ(SaveBytes(gif).substr(0, 6), std::string("GIF") + c.version) << c.name;
    }
    TGifPicture empty;
    try {
        SaveBytes(empty);
        FAIL() << "an image without frames was written";
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Unsupported GIF version");
    }
}

TEST(GifWriter, GlobalAndLocalTablesKeepTheirOwnSizeCodes) {
    TGifPicture gif;
    for (int i = 0; i < 16; ++i) gif.GlobalColorMap().Add(uint32_t(i * 0x101010));
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(0, 0, 4, 4);
    for (int i = 0; i < 256; ++i) f->ColorMap().Add(uint32_t(i) | uint32_t(255 - i) << 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) f->PixelAt(x, y) = uint8_t(y * 64 + x * 7);
    f->SetInterlaced(true);
    std::string out = SaveBytes(gif);
    EXPECT_EQ(uint8_t(out[10]) & 0x87, 0x83);
    const size_t desc = 13 + 48;
    ASSERT_EQ(out[desc], ',');
    EXPECT_EQ(uint8_t(out[desc + 9]), 0x80 | 0x40 | 7);  // local table of 256, interlace kept

    TGifPicture back;
    LoadBytes(back, out);
    ASSERT_EQ(back.Frames().Count(), 1);
    EXPECT_EQ(back.GlobalColorMap().Count(), 16);
    TGifSubImage* g = back.Frames()[0];
    EXPECT_EQ(g->ColorMap().Count(), 256);
    EXPECT_TRUE(g->IsInterlaced());
    EXPECT_EQ(g->ColorMap().ColorAt(200), uint32_t(200) | uint32_t(55) << 8);
    EXPECT_EQ(g->PixelAt(3, 3), 3 * 64 + 21);
    EXPECT_EQ(back.GlobalColorMap().ColorAt(15), 15u * 0x101010);
}

TEST(GifExtensions, CommentLinesAreSplitIntoSubBlocksOf255) {
    TGifPicture gif;
    MakeSimple(gif, {0, 0xFFFFFF});
    TGifSubImage* f = gif.Frames()[0];
    auto com = std::make_unique<TGifCommentExtension>(f);
    com->Text = {std::string(300, 'a'), "", "b"};
    f->AddExtension(std::move(com));
    std::string out = SaveBytes(gif);
    const size_t at = out.find("\x21\xFE");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(uint8_t(out[at + 2]), 255);
    EXPECT_EQ(uint8_t(out[at + 3 + 255]), 45);
    EXPECT_EQ(out.substr(at + 3 + 255 + 1 + 45, 3), Bytes({1, 'b', 0}));

    TGifPicture back;
    LoadBytes(back, out);
    auto* c = dynamic_cast<TGifCommentExtension*>(back.Frames()[0]->Extension(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Text, (std::vector<std::string>{std::string(255, 'a'), std::string(45, 'a'), "b"}));
}

TEST(GifExtensions, ApplicationBlockOfTenBytesIsKeptAndWrittenWithElevenBytes) {
    std::string bytes = Header(1, 1, 0) + Bytes({0x21, 0xFF, 10}) + "ABCDEFGHIJ" +
                        Bytes({2, 7, 8, 0}) + Descriptor(0, 0, 1, 1) + OnePixelData() + ";";
    TGifPicture gif;
    LoadBytes(gif, bytes);
    auto* app = dynamic_cast<TGifUnknownAppExtension*>(gif.Frames()[0]->Extension(0));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Identifier(), std::string("ABCDEFGHIJ") + '\0');
    EXPECT_EQ(app->Blocks, std::vector<std::string>{Bytes({7, 8})});
    std::string out = SaveBytes(gif);
    EXPECT_NE(out.find(Bytes({0x21, 0xFF, 11}) + "ABCDEFGHIJ" + Bytes({0, 2, 7, 8, 0})),
              std::string::npos);
}

TEST(GifExtensions, LoopExtensionReadsItsSubBlocks) {
    auto withLoop = [](const std::string& blocks) {
        return Header(1, 1, 0) + Bytes({0x21, 0xFF, 11}) + "NETSCAPE2.0" + blocks +
               Descriptor(0, 0, 1, 1) + OnePixelData() + ";";
    };
    TGifPicture gif;
    LoadBytes(gif, withLoop(Bytes({3, 1, 0, 0, 0})));
    auto* loop = dynamic_cast<TGifAppExtNSLoop*>(gif.Frames()[0]->Extension(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->LoopCount, 0);

    LoadBytes(gif, withLoop(Bytes({3, 1, 0x34, 0x12, 5, 2, 1, 2, 3, 4, 2, 8, 9, 0})));
    loop = dynamic_cast<TGifAppExtNSLoop*>(gif.Frames()[0]->Extension(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->LoopCount, 0x1234);
    EXPECT_EQ(loop->BufferBytes, 0x04030201u);
    // Written back: the loop count, the buffer size (it is not 0), the terminator.
    EXPECT_NE(SaveBytes(gif).find("NETSCAPE2.0" + Bytes({3, 1, 0x34, 0x12, 5, 2, 1, 2, 3, 4, 0})),
              std::string::npos);

    // The other identifier of the loop extension reads the same way.
    LoadBytes(gif, Header(1, 1, 0) + Bytes({0x21, 0xFF, 11}) + "ANIMEXTS1.0" +
                       Bytes({3, 1, 7, 0, 0}) + Descriptor(0, 0, 1, 1) + OnePixelData() + ";");
    loop = dynamic_cast<TGifAppExtNSLoop*>(gif.Frames()[0]->Extension(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->LoopCount, 7);
}

TEST(GifExtensions, GraphicControlFieldsAndDisposalKeepingTheOtherBits) {
    struct Row {
        int packed;
        bool transparent, userInput;
        int disposal;
        int setDisposal, packedAfter;
    } rows[] = {
        {0x05, true, false, 1, 9, 0x05},  // only the low three bits of the value count
        {0xE3, true, true, 0, 9, 0xE7},   // the bits around the disposal method stay
        {0x1E, false, true, 7, 2, 0x0A},
    };
    for (const Row& r : rows) {
        std::string gce = Bytes({0x21, 0xF9, 4, r.packed, 10, 0, 3, 0});
        TGifPicture gif;
        LoadBytes(gif, Header(1, 1, 1) + gce + Descriptor(0, 0, 1, 1) + OnePixelData() + ";");
        TGifGraphicControlExtension* g = gif.Frames()[0]->GraphicControlExtension;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->TransparentFlag(), r.transparent) << r.packed;
        EXPECT_EQ(gif.Frames()[0]->HasTransparency, r.transparent) << r.packed;
        EXPECT_EQ(g->UserInputFlag(), r.userInput) << r.packed;
        EXPECT_EQ(g->DisposalMethod(), r.disposal) << r.packed;
        EXPECT_EQ(g->DelayTime(), 10);
        EXPECT_EQ(g->TransparentColorIndex(), 3);
        g->SetDisposalMethod(uint8_t(r.setDisposal));
        EXPECT_EQ(g->Record().PackedFields, r.packedAfter) << r.packed;
    }
}

TEST(GifExtensions, ShortGraphicControlWarnsAndKeepsDefaults) {
    std::string bytes = Header(1, 1, 0) + Bytes({0x21, 0xF9, 4, 1, 0});
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    LoadBytes(gif, bytes);
    EXPECT_TRUE(w.Has("Premature end of data"));
    ASSERT_EQ(gif.Frames().Count(), 1);
    EXPECT_FALSE(gif.Frames()[0]->HasTransparency);
}

TEST(GifFrames, AnotherByteAfterAnExtensionStartsTheImageDescriptor) {
    // 'X' where the ',' should be: a warning, and the byte is taken as the separator.
    std::string image = Descriptor(0, 0, 1, 1) + OnePixelData(1);
    image[0] = 'X';
    const std::string comment = Bytes({0x21, 0xFE, 1, 'c', 0});
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    LoadBytes(gif, Header(1, 1, 1) + comment + image + ";");
    EXPECT_EQ(w.List, std::vector<std::string>{"Invalid extension introducer"});
    ASSERT_EQ(gif.Frames().Count(), 1);
    EXPECT_EQ(gif.Frames()[0]->ExtensionCount(), 1);
    EXPECT_EQ(gif.Frames()[0]->PixelAt(0, 0), 1);
    // Written back with the image separator.
    const std::string out = SaveBytes(gif);
    EXPECT_NE(out.find(comment + ","), std::string::npos);
}

TEST(GifFrames, ZeroByteAfterExtensionEndsTheFrameWithoutImage) {
    std::string bytes = Header(1, 1, 0) + Bytes({0x21, 0xFE, 1, 'c', 0}) + Bytes({0}) +
                        Descriptor(0, 0, 1, 1) + OnePixelData() + ";";
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    LoadBytes(gif, bytes);
    EXPECT_TRUE(w.Has("Invalid extension introducer"));
    ASSERT_EQ(gif.Frames().Count(), 2);
    EXPECT_TRUE(gif.Frames()[0]->IsEmpty());
    EXPECT_EQ(gif.Frames()[0]->ExtensionCount(), 1);
    EXPECT_FALSE(gif.Frames()[1]->IsEmpty());
}

TEST(GifFrames, CommentAfterTheLastImageStaysInPlace) {
    std::string bytes = Header(1, 1, 0, 0, "89a") + Descriptor(0, 0, 1, 1) + OnePixelData() +
                        Bytes({0x21, 0xFE, 3, 'e', 'n', 'd', 0}) + ";";
    TGifPicture gif;
    LoadBytes(gif, bytes);
    ASSERT_EQ(gif.Frames().Count(), 2);
    EXPECT_TRUE(gif.Frames()[1]->IsEmpty());
    std::string out = SaveBytes(gif);
    EXPECT_EQ(out.substr(out.size() - 8), Bytes({0x21, 0xFE, 3, 'e', 'n', 'd', 0, ';'}));
}

TEST(GifFrames, ZeroWidthTakesTheLogicalScreen) {
    CodePacker p(2);
    p.Add(4, 3);
    for (int i = 0; i < 6; ++i) p.Add(1, i < 2 ? 3 : 4);
    p.Add(5, 4);
    std::string bytes = Header(3, 2, 0) + Descriptor(0, 0, 0, 5) + p.Data() + ";";
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    LoadBytes(gif, bytes);
    ASSERT_EQ(gif.Frames().Count(), 1);
    EXPECT_EQ(gif.Frames()[0]->Width(), 3);
    EXPECT_EQ(gif.Frames()[0]->Height(), 2);
    EXPECT_TRUE(w.Has("Image exceeds Logical Screen size"));
}

TEST(GifFrames, StrayBlockAndBadTrailerAreWarnings) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    LoadBytes(gif, Header(1, 1, 0) + Descriptor(0, 0, 1, 1) + OnePixelData() + Bytes({0, 0, 'Z', ';'}));
    EXPECT_TRUE(w.Has("Unknown GIF block type"));
    EXPECT_TRUE(w.Has("Invalid Image trailer"));
    EXPECT_EQ(gif.Frames().Count(), 1);
}

TEST(GifFrames, LargeFrameWithShortDataLoadsAndKeepsTheFill) {
    // A frame that is merely large, with data cut short, loads and keeps the fill.
    TGifPicture gif;
    LoadBytes(gif, Header(1000, 1000, 0) + Descriptor(0, 0, 1000, 1000) + OnePixelData(1) + ";");
    EXPECT_EQ(gif.Frames()[0]->PixelAt(0, 0), 1);
    EXPECT_EQ(gif.Frames()[0]->PixelAt(999, 999), 0);
}

TEST(GifPicture, DamagedBytesGiveTheirMessage) {
    auto withLoop = [](const std::string& blocks) {
        return Header(1, 1, 0) + Bytes({0x21, 0xFF, 11}) + "NETSCAPE2.0" + blocks +
               Descriptor(0, 0, 1, 1) + OnePixelData() + ";";
    };
    auto sized = [](int w, int h) { return Header(w, h, 0) + Descriptor(0, 0, w, h) + OnePixelData() + ";"; };
    // Many frames, each below the bound on its own, add up: 40 frames of 16 M pixels with one
    // pixel of data each are refused long before 640 M pixels are allocated.
    std::string many = Header(4000, 4000, 0);
    for (int i = 0; i < 40; ++i) many += Descriptor(0, 0, 4000, 4000) + OnePixelData();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"signature two bytes in", "\x01\x02" + OnePixelGif(), "Invalid GIF signature"},
        // Six bytes are read at the start and, when they are no signature, six more four bytes on.
        {"three bytes", "GIF", "Premature end of data"},
        {"seven bytes of anything", "xyzxyzx", "Premature end of data"},
        {"ten bytes of anything", "xyzxyzxyzx", "Invalid GIF signature"},
        {"another signature", "PNG89a" + OnePixelGif().substr(6), "Invalid GIF signature"},
        {"table of size code 7 cut short", Header(1, 1, 7).substr(0, 13 + 700), "Premature end of data"},
        {"unknown extension label",
         Header(1, 1, 0) + Bytes({0x21, 0x02, 1, 'x', 0}) + Descriptor(0, 0, 1, 1) + OnePixelData() + ";",
         "Unknown extension type"},
        {"application block below ten bytes",
         Header(1, 1, 0) + Bytes({0x21, 0xFF, 9}) + "ABCDEFGHI" + Bytes({0}) + Descriptor(0, 0, 1, 1) + OnePixelData() + ";",
         "Unsupported Application Extension block size"},
        {"loop sub-block of one byte", withLoop(Bytes({1, 1, 0})), "Invalid GIF data"},
        {"application identifier cut short", Header(1, 1, 0) + Bytes({0x21, 0xFF, 11}) + "NETSC",
         "Premature end of data"},
        {"application sub-block cut short", Header(1, 1, 0) + Bytes({0x21, 0xFF, 11}) + "ABCDEFGH123" + Bytes({5, 1, 2}),
         "Premature end of data"},
        {"comment sub-block cut short", Header(1, 1, 0) + Bytes({0x21, 0xFE, 5, 'a', 'b'}), "Premature end of data"},
        {"plain-text record cut short", Header(1, 1, 0) + Bytes({0x21, 0x01, 12, 1, 2, 3}), "Premature end of data"},
        // The end of the stream where a sub-block's length should be ends the blocks quietly.
        {"comment without its terminator", Header(1, 1, 0) + Bytes({0x21, 0xFE, 2, 'a', 'b'}), ""},
        {"application blocks without their terminator",
         Header(1, 1, 0) + Bytes({0x21, 0xFF, 11}) + "ABCDEFGH123" + Bytes({2, 1, 2}), ""},
        {"loop sub-block of another kind", withLoop(Bytes({3, 2, 0, 0, 0})), "Invalid GIF data"},
        // 65535 x 65535 (4 G pixels) and 20000 x 20000 (400 M) are above any bound; 5000 x 5000
        // is allowed in itself but 25 M pixels cannot come from a dozen bytes of data.
        {"4 G pixels", sized(65535, 65535), "Invalid image dimensions"},
        {"400 M pixels", sized(20000, 20000), "Invalid image dimensions"},
        {"25 M pixels from a dozen bytes", sized(5000, 5000), "Invalid image dimensions"},
        // A width of 0 takes the logical size, which is bounded the same way.
        {"width 0 on a huge screen", Header(60000, 60000, 0) + Descriptor(0, 0, 0, 1) + OnePixelData() + ";",
         "Invalid image dimensions"},
        {"40 large frames", many + ";", "Invalid image dimensions"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.name;
}

TEST(GifPicture, FailedLoadRestoresStreamPositionAndKeepsFramesRead) {
    std::string bytes = Header(1, 1, 0) + Descriptor(0, 0, 1, 1) + OnePixelData() +
                        Bytes({0x21, 0x02, 0}) + ";";
    fw::TMemoryStream m("junk" + bytes);
    m.SetPosition(4);
    TGifPicture gif;
    EXPECT_THROW(gif.LoadFromStream(m), GIFException);
    EXPECT_EQ(m.Position(), 4);
    EXPECT_EQ(gif.Frames().Count(), 1);
}

TEST(GifPicture, LoadSaveRoundTripKeepsTheBytesOfA89aFile) {
    TGifPicture gif;
    MakeSimple(gif, {0x112233, 0x445566, 0x778899});
    TGifSubImage* f = gif.Frames()[0];
    auto gce = std::make_unique<TGifGraphicControlExtension>(f);
    gce->SetDelayTime(25);
    gce->SetDisposalMethod(2);
    gce->SetTransparentFlag(true);
    gce->SetTransparentColorIndex(2);
    f->AddExtension(std::move(gce));
    f->PixelAt(1, 0) = 2;
    f->PixelAt(0, 1) = 1;
    std::string first = SaveBytes(gif);
    TGifPicture back;
    LoadBytes(back, first);
    EXPECT_EQ(SaveBytes(back), first);
    TGifSubImage* g = back.Frames()[0];
    ASSERT_NE(g->GraphicControlExtension, nullptr);
    EXPECT_EQ(g->GraphicControlExtension->DelayTime(), 25);
    EXPECT_EQ(g->GraphicControlExtension->DisposalMethod(), 2);
    EXPECT_EQ(g->TransparentColorIndex(), 2);
}

TEST(GifColorMap, AddDeleteAndLookUp) {
    TGifPicture gif;
    TGifColorMap& map = gif.GlobalColorMap();
    EXPECT_EQ(map.Add(0x0000FF), 0);
    EXPECT_EQ(map.Add(0x00FF00), 1);
    EXPECT_EQ(map.Add(0x0000FF), 2);
    EXPECT_EQ(map.IndexOf(0xFF0000FF), 2);  // the high byte is ignored; last match unsorted
    map.SetSorted(true);
    EXPECT_EQ(map.IndexOf(0x0000FF), 0);  // first match when sorted
    EXPECT_EQ(map.FindOrAdd(0x123456), 3);
    EXPECT_FALSE(map.Sorted());
    EXPECT_EQ(map.Capacity(), 16);
    map.Delete(0);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.ColorAt(0), 0x00FF00u);
    try {
        map.Delete(3);
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Invalid color index");
    }
    while (map.Count() < 256) map.Add(0);
    EXPECT_EQ(map.Capacity(), 256);
    try {
        map.Add(1);
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Color table overflow");
    }
    EXPECT_EQ(map.TableBits(), 8);
}

TEST(GifColorMap, ColoursComeFromQuadsPalettesAndOtherMaps) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    const uint8_t quads[] = {1, 2, 3, 0, 4, 5, 6, 9};  // blue, green, red, reserved
    gif.GlobalColorMap().LoadFromQuads(quads, 2);
    ASSERT_EQ(gif.GlobalColorMap().Count(), 2);
    EXPECT_EQ(gif.GlobalColorMap().Entry(0), (TGifColor{3, 2, 1}));
    gif.Header().Descriptor().BackgroundColorIndex = 1;
    EXPECT_EQ(gif.BackgroundColorValue(), 0x040506u);
    EXPECT_TRUE(w.List.empty());
    // Another map's colours and sort flag are taken whole.
    gif.GlobalColorMap().SetSorted(true);
    TGifPicture other;
    other.GlobalColorMap().Add(0x999999);
    other.Header().Assign(gif.GlobalColorMap());
    ASSERT_EQ(other.GlobalColorMap().Count(), 2);
    EXPECT_EQ(other.GlobalColorMap().ColorAt(1), 0x040506u);
    EXPECT_TRUE(other.GlobalColorMap().Sorted());
    other.GlobalColorMap().LoadFromPalette(TPalette({{7, 8, 9, 0}}));
    ASSERT_EQ(other.GlobalColorMap().Count(), 1);
    EXPECT_EQ(other.GlobalColorMap().ColorAt(0), 0x090807u);
}

TEST(GifColorMap, CapacityGrowsInSteps) {
    TGifPicture gif;
    TGifColorMap& map = gif.GlobalColorMap();
    const std::pair<int, int> steps[] = {{1, 16}, {16, 16}, {17, 32}, {33, 64}, {200, 224}};
    for (auto [n, cap] : steps) {
        while (map.Count() < n) map.Add(0);
        EXPECT_EQ(map.Capacity(), cap) << n;
    }
}

TEST(GifColorMap, OutOfRangeReadWarnsAndAnswersEntryZero) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    TGifColorMap& map = gif.GlobalColorMap();
    try {
        map.ColorAt(0);
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Color table is empty");
    }
    map.Add(0xABCDEF);
    map.Add(0x111111);
    w.List.clear();
    EXPECT_EQ(map.ColorAt(7), 0xABCDEFu);
    EXPECT_EQ(w.List, std::vector<std::string>{"Invalid color index"});
}

TEST(GifColorMap, SortByUsageRearrangesAndCutsButLeavesAnOrderedTableWhole) {
    // Pixels of a 2 x 2 frame over the global colours 1, 2, 3, 4 (as many as listed).
    struct Row {
        const char* name;
        std::vector<uint32_t> colors;
        std::vector<uint8_t> pixels;
        bool answer, sorted;
        std::vector<uint32_t> table;
        std::vector<uint8_t> after;
    } rows[] = {
        // Colour 3 most, colour 1 once: rearranged, and the unused colours go.
        {"rearranged", {1, 2, 3, 4}, {2, 2, 2, 0}, true, true, {3, 1}, {0, 0, 0, 1}},
        // Already in usage order: marked sorted, unused colours stay, pixels untouched.
        {"in order", {1, 2, 3, 4}, {0, 0, 0, 1}, true, true, {1, 2, 3, 4}, {0, 0, 0, 1}},
        {"in order, all used", {1, 2}, {0, 0, 1, 0}, true, true, {1, 2}, {0, 0, 1, 0}},
        // One colour: nothing to sort.
        {"one colour", {1}, {0, 0, 0, 0}, false, false, {1}, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        TGifPicture gif;
        for (uint32_t c : r.colors) gif.GlobalColorMap().Add(c);
        auto* f = new TGifSubImage(&gif);
        gif.AddFrame(f);
        f->PlaceFrame(0, 0, 2, 2);
        for (int i = 0; i < 4; ++i) f->PixelAt(i % 2, i / 2) = r.pixels[size_t(i)];
        EXPECT_EQ(gif.GlobalColorMap().ReorderByUsage(), r.answer) << r.name;
        EXPECT_EQ(gif.GlobalColorMap().Sorted(), r.sorted) << r.name;
        std::vector<uint32_t> table;
        for (int i = 0; i < gif.GlobalColorMap().Count(); ++i) table.push_back(gif.GlobalColorMap().ColorAt(i));
        EXPECT_EQ(table, r.table) << r.name;
        std::vector<uint8_t> after;
        for (int i = 0; i < 4; ++i) after.push_back(f->PixelAt(i % 2, i / 2));
        EXPECT_EQ(after, r.after) << r.name;
        // The sort flag needs 89a.
        EXPECT_EQ(SaveBytes(gif).substr(0, 6), r.sorted ? "GIF89a" : "GIF87a") << r.name;
    }
}

TEST(GifColorMap, TransparentIndexFollowsTheSort) {
    TGifPicture gif;
    MakeSimple(gif, {0x000001, 0x000002, 0x000003});
    TGifSubImage* f = gif.Frames()[0];
    auto gce = std::make_unique<TGifGraphicControlExtension>(f);
    gce->SetTransparentFlag(true);
    gce->SetTransparentColorIndex(1);
    f->AddExtension(std::move(gce));
    f->PixelAt(0, 0) = 1;
    f->PixelAt(1, 0) = 2;
    f->PixelAt(0, 1) = 2;
    f->PixelAt(1, 1) = 2;
    gif.GlobalColorMap().ReorderByUsage();
    EXPECT_EQ(f->TransparentColorIndex(), 1);
    EXPECT_EQ(gif.GlobalColorMap().ColorAt(1), 0x000002u);
    EXPECT_EQ(f->PixelAt(1, 1), 0);
}

TEST(GifFrames, PixelAccessChecksCoordinates) {
    TGifPicture gif;
    MakeSimple(gif, {0, 1});
    TGifSubImage* f = gif.Frames()[0];
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) {
        try {
            f->PixelAt(x, y);
            FAIL() << x << "," << y;
        } catch (const GIFException& e) {
            EXPECT_EQ(e.Message, "Invalid pixel coordinates");
        }
    }
    TGifSubImage empty(nullptr);
    try {
        empty.NeedPixels();
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Image is empty");
    }
}

TEST(GifFrames, PlaceFrameEnlargesTheScreenWithWarnings) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(0, 0, 10, 10);
    EXPECT_TRUE(w.List.empty());  // from an empty screen: no warning
    EXPECT_EQ(gif.GetWidth(), 10);
    f->SetLeft(5);
    EXPECT_EQ(gif.GetWidth(), 15);
    EXPECT_EQ(w.List, (std::vector<std::string>{"Image width too small for contained frames",
                                                "Image exceeds Logical Screen size"}));
    EXPECT_THROW(gif.SetHeight(9), GIFException);
    gif.SetHeight(40);
    EXPECT_EQ(gif.GetHeight(), 40);
}

TEST(GifExtensions, TransparentIndexBeyondTheTableWarnsAndStoresZero) {
    TGifPicture gif;
    Warnings w;
    w.Attach(gif);
    MakeSimple(gif, {0, 1, 2});
    TGifSubImage* f = gif.Frames()[0];
    auto* gce = new TGifGraphicControlExtension(f);
    f->AddExtension(std::unique_ptr<TGifExtension>(gce));
    gce->SetTransparentColorIndex(3);
    EXPECT_EQ(gce->TransparentColorIndex(), 0);
    EXPECT_TRUE(w.Has("Invalid color index"));
    gce->SetTransparentFlag(true);
    EXPECT_TRUE(f->HasTransparency);
    f->DeleteExtension(0);
    EXPECT_FALSE(f->HasTransparency);
    EXPECT_EQ(f->GraphicControlExtension, nullptr);
}
}  // namespace gif_blocks_test
