// The LZW decoder and the two encoders of GIF image data.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "gif_test_util.h"
#include "image/gif_lzw.h"

namespace gif_lzw_test {

using namespace image;
using namespace giftest;

namespace {

enum class Coder { LZW, RLE };

std::string Encode(Coder c, const std::vector<uint8_t>& px, int w, int h, int codeSize,
                   int colors, bool interlaced = false) {
    fw::TMemoryStream m;
    if (c == Coder::LZW) {
        TLZWEncoder e;
        e.Encode(m, codeSize, colors, px.data(), interlaced, h, w);
    } else {
        TRLEEncoder e;
        e.Encode(m, codeSize, colors, px.data(), interlaced, h, w);
    }
    return m.DataString();
}

struct Decoded {
    std::vector<uint8_t> Pixels;
    int64_t Count = 0;
    std::vector<std::string> Warnings;
    int64_t EndPosition = 0;
};

Decoded Decode(const std::string& data, int w, int h, bool interlaced = false, uint8_t fill = 0) {
    Decoded d;
    d.Pixels.assign(size_t(w) * h, fill);
    fw::TMemoryStream m(data);
    d.Count = DecodeGifData(m, d.Pixels.data(), w, h, interlaced,
                            [&](uint8_t, const std::string& s) { d.Warnings.push_back(s); });
    d.EndPosition = m.Position();
    return d;
}

std::string ErrorOf(const std::string& data, int w, int h) {
    try {
        Decode(data, w, h);
    } catch (const GIFException& e) {
        return e.Message;
    }
    return "";
}

}  // namespace

TEST(GifLzw, RandomImagesSurviveEncodeAndDecode) {
    std::mt19937 rng(12345);
    const int widths[] = {1, 2, 3, 7, 31, 64, 129, 255, 300};
    for (Coder coder : {Coder::LZW, Coder::RLE})
        for (int bits = 2; bits <= 8; ++bits)
            for (int w : widths)
                for (bool interlaced : {false, true}) {
                    const int h = 1 + int(rng() % 40);
                    const int colors = 1 << bits;
                    // Half the images are noise, half long runs of few values, so both the
                    // dictionary and the run codes get exercised.
                    const bool runs = (w + bits) % 2 == 0;
                    std::vector<uint8_t> px(size_t(w) * h);
                    uint8_t v = 0;
                    for (auto& p : px) {
                        if (!runs || rng() % 97 == 0) v = uint8_t(rng() % colors);
                        p = v;
                    }
                    const std::string data = Encode(coder, px, w, h, bits, colors, interlaced);
                    const Decoded d = Decode(data, w, h, interlaced, 0xEE);
                    ASSERT_EQ(d.Pixels, px) << "coder " << int(coder) << " bits " << bits << " w "
                                            << w << " h " << h << " interlaced " << interlaced;
                    EXPECT_TRUE(d.Warnings.empty());
                    EXPECT_EQ(d.EndPosition, int64_t(data.size()));
                }
}

TEST(GifLzw, LongRunsAndLargeImagesRoundTrip) {
    // Runs longer than any table, single-value images and a full 8-bit noise image that makes
    // the LZW table fill up and reset several times.
    std::mt19937 rng(7);
    struct Case {
        int w, h, bits;
        int kind;  // 0 one value, 1 noise, 2 very long runs
    } cases[] = {{1000, 300, 2, 0}, {640, 480, 8, 1}, {999, 201, 4, 2}, {3000, 1, 8, 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> px(size_t(c.w) * c.h);
        uint8_t v = 1;
        for (size_t i = 0; i < px.size(); ++i) {
            if (c.kind == 1) v = uint8_t(rng() % (1 << c.bits));
            if (c.kind == 2 && rng() % 5000 == 0) v = uint8_t(rng() % (1 << c.bits));
            px[i] = v;
        }
        for (Coder coder : {Coder::LZW, Coder::RLE}) {
            const std::string data = Encode(coder, px, c.w, c.h, c.bits, 1 << c.bits);
            EXPECT_EQ(Decode(data, c.w, c.h).Pixels, px)
                << c.w << "x" << c.h << " coder " << int(coder);
        }
    }
}

TEST(GifLzw, LeadingAndRepeatedClearCodesDecodeAlike) {
    // Pixels 1 1 2 in a 3 x 1 frame; the first request always starts a fresh table.
    auto data = [](int clears) {
        CodePacker p(2);
        for (int i = 0; i < clears; ++i) p.Add(4, 3);
        p.Add(1, 3);
        p.Add(1, 3);
        p.Add(2, 3);
        p.Add(5, 3);
        return p.Data();
    };
    for (int clears : {0, 1, 3}) {
        Decoded d = Decode(data(clears), 3, 1);
        EXPECT_EQ(d.Pixels, (std::vector<uint8_t>{1, 1, 2})) << clears;
        EXPECT_TRUE(d.Warnings.empty());
    }
}

TEST(GifLzw, CodeOfTheEntryBeingDefinedRepeatsTheOldString) {
    // clear, 3, 6 (not yet defined: "3" + "3"), 6 again, end.
    CodePacker p(2);
    p.Add(4, 3);
    p.Add(3, 3);
    p.Add(6, 3);
    p.Add(6, 3);
    p.Add(5, 4);
    EXPECT_EQ(Decode(p.Data(), 5, 1).Pixels, (std::vector<uint8_t>{3, 3, 3, 3, 3}));
}

TEST(GifLzw, FullTableIsUsedUpToCode4095WithoutAClear) {
    // After a clear, single pixels only: every code after the first defines the next entry,
    // pixel j-1 followed by pixel j, so code 6 + k stands for pixels k and k + 1. The code
    // width grows once the entry just defined is the last one of the present width.
    std::mt19937 rng(7);
    std::vector<uint8_t> singles(4091);
    for (uint8_t& v : singles) v = static_cast<uint8_t>(rng() % 4);
    CodePacker p(2);
    int width = 3;
    p.Add(4, width);
    for (size_t j = 0; j < singles.size(); ++j) {
        p.Add(singles[j], width);
        const int defined = j == 0 ? 0 : 5 + static_cast<int>(j);
        if (defined + 1 == (1 << width) && width < 12) ++width;
    }
    ASSERT_EQ(width, 12);
    // The table is full (4095 the last entry); its codes are still read, 12 bits wide.
    std::vector<uint8_t> want = singles;
    for (int code : {4095, 4094, 6, 2000}) {
        p.Add(code, 12);
        const size_t k = static_cast<size_t>(code - 6);
        want.push_back(singles[k]);
        want.push_back(singles[k + 1]);
    }
    p.Add(3, 12);
    want.push_back(3);
    p.Add(5, 12);
    const Decoded d = Decode(p.Data(), static_cast<int>(want.size()), 1);
    EXPECT_EQ(d.Pixels, want);
    EXPECT_TRUE(d.Warnings.empty());
}

TEST(GifLzw, DataEndingEarlyKeepsTheFill) {
    // Two pixels of six, then the end code.
    CodePacker p(2);
    p.Add(4, 3);
    p.Add(1, 3);
    p.Add(2, 3);
    p.Add(5, 3);
    Decoded d = Decode(p.Data(), 3, 2, false, 9);
    EXPECT_EQ(d.Pixels, (std::vector<uint8_t>{1, 2, 9, 9, 9, 9}));
    EXPECT_EQ(d.Count, 2);
    EXPECT_TRUE(d.Warnings.empty());

    // No end code, and the data stops at the zero-length block: the decoder asks for one more
    // code with no bits left and says so.
    CodePacker q(2);
    q.Add(4, 3);
    q.Add(1, 3);
    q.Add(1, 3);
    q.Add(2, 3);
    q.Add(1, 4);  // the table reached 8 entries: 4 bits, ending exactly on a byte
    Decoded e = Decode(q.Data(), 3, 2, false, 7);
    EXPECT_EQ(e.Pixels, (std::vector<uint8_t>{1, 1, 2, 1, 7, 7}));
    EXPECT_EQ(e.Warnings, std::vector<std::string>{"Decoder bit buffer under-run"});

    // The same codes in a stream that ends where the next length byte should be: decoding
    // ends without a word.
    Decoded f = Decode(q.Data(255, false), 3, 2, false, 7);
    EXPECT_EQ(f.Pixels, (std::vector<uint8_t>{1, 1, 2, 1, 7, 7}));
    EXPECT_TRUE(f.Warnings.empty());
}

TEST(GifLzw, ShortSubBlockUsesTheBytesThatAreThere) {
    CodePacker p(2);
    p.Add(4, 3);
    p.Add(1, 3);
    p.Add(2, 3);
    p.Add(3, 3);
    std::string data = p.Data(255, false);  // code size, length 2, two bytes
    data[1] = char(40);                     // announces 40 bytes
    Decoded d = Decode(data, 2, 2);
    EXPECT_EQ(d.Pixels, (std::vector<uint8_t>{1, 2, 3, 0}));
    ASSERT_FALSE(d.Warnings.empty());
    EXPECT_EQ(d.Warnings[0], "Premature end of data");
}

TEST(GifLzw, OneByteSubBlocksAreRead) {
    std::vector<uint8_t> px = {0, 1, 2, 3, 3, 3, 2, 1, 0, 1, 2, 3};
    std::string encoded = Encode(Coder::LZW, px, 4, 3, 2, 4);
    // Re-block the same code bytes into sub-blocks of one byte each.
    std::string bytes;
    for (size_t p = 1; uint8_t(encoded[p]) != 0; p += 1 + uint8_t(encoded[p]))
        bytes += encoded.substr(p + 1, uint8_t(encoded[p]));
    std::string reblocked(1, encoded[0]);
    for (char b : bytes) reblocked += std::string(1, '\1') + b;
    reblocked += '\0';
    EXPECT_EQ(Decode(reblocked, 4, 3).Pixels, px);
}

TEST(GifLzw, MalformedDataIsRejectedWithoutOverrunning) {
    EXPECT_EQ(ErrorOf(std::string("\x0C\x01\x00\x00", 4), 2, 2), "Invalid LZW code size");
    // An undefined code after the clear, then that code twice more: the second defines entry 6
    // with itself as prefix, and the third meets it.
    CodePacker circular(2);
    for (int code : {4, 6, 6}) circular.Add(code, 3);
    circular.Add(6, 4);
    circular.Add(5, 4);
    EXPECT_EQ(ErrorOf(circular.Data(), 8, 1), "Circular decoder table entry");
    // Codes chaining into each other: entries defined from undefined codes can point at each
    // other; the decoder must notice instead of looping or overrunning its stack.
    std::mt19937 rng(3);
    int errors = 0;
    for (int round = 0; round < 300; ++round) {
        std::string data(1, char(2 + rng() % 10));
        for (int b = 0; b < 20; ++b) {
            data += char(255);
            for (int i = 0; i < 255; ++i) data += char(rng());
        }
        data += '\0';
        std::string err = ErrorOf(data, 200, 200);
        if (!err.empty()) {
            EXPECT_EQ(err, "Circular decoder table entry");
            ++errors;
        }
    }
    SUCCEED() << errors << " rounds reported a circular entry";
}

TEST(GifLzw, MinimumCodeSizeZeroDecodes) {
    // Clear code 1, end code 2, one-bit codes until the table grows.
    CodePacker p(0);
    p.Add(0, 1);
    p.Add(0, 1);
    p.Add(3, 2);
    p.Add(2, 3);
    const Decoded d = Decode(p.Data(), 4, 1, false, 9);
    EXPECT_EQ(d.Pixels, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(d.Count, 4);
    EXPECT_TRUE(d.Warnings.empty());
}

TEST(GifLzw, EmptyFrameWritesOnlyTheEndCode) {
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}}) {
        std::vector<uint8_t> px(1);
        EXPECT_EQ(Encode(Coder::LZW, px, w, h, 2, 4), Bytes({2, 1, 5, 0}));
        EXPECT_EQ(Encode(Coder::RLE, px, w, h, 2, 4), Bytes({2, 1, 5, 0}));
    }
}

TEST(GifLzw, CodeSizeIsAtLeastTwo) {
    std::vector<uint8_t> px = {0, 1, 1, 0};
    std::string data = Encode(Coder::LZW, px, 2, 2, 1, 2);
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(Decode(data, 2, 2).Pixels, px);
}

TEST(GifLzw, PixelOutsideTheColourCountIsRefused) {
    std::vector<uint8_t> px = {0, 15, 16, 1};
    for (Coder coder : {Coder::LZW, Coder::RLE}) {
        try {
            Encode(coder, px, 4, 1, 4, 16);
            FAIL() << int(coder);
        } catch (const GIFException& e) {
            EXPECT_EQ(e.Message, "Color not in color table");
        }
    }
}

TEST(GifLzw, SavedFramesAreCheckedAgainstTheirOwnTableOrTheWholeGlobalOne) {
    // A frame with local colours is held to their count; one without them to the power of two
    // of the widest table in the picture (1 when there is none).
    struct Row {
        int global, local, pixel;
        const char* message;
    } rows[] = {{3, 0, 3, ""}, {3, 0, 4, "Color not in color table"}, {0, 3, 2, ""},
                {0, 3, 3, "Color not in color table"}, {1, 0, 1, ""}, {0, 0, 0, ""},
                {0, 0, 1, "Color not in color table"}};
    for (const Row& r : rows)
        for (TGifCodeMethod method : {TGifCodeMethod::cmLZW, TGifCodeMethod::cmRunLength}) {
            TGifPicture gif;
            gif.CodeMethod = method;
            for (int i = 0; i < r.global; ++i) gif.GlobalColorMap().Add(uint32_t(i));
            auto* f = new TGifSubImage(&gif);
            gif.AddFrame(f);
            f->PlaceFrame(0, 0, 2, 1);
            for (int i = 0; i < r.local; ++i) f->ColorMap().Add(uint32_t(i));
            f->PixelAt(1, 0) = uint8_t(r.pixel);
            std::string message;
            try {
                SaveBytes(gif);
            } catch (const GIFException& e) {
                message = e.Message;
            }
            EXPECT_EQ(message, r.message) << r.global << " global, " << r.local << " local, pixel " << r.pixel;
        }
}

TEST(GifLzw, LzwEncoderClearsFirstAndNeverDefinesCode4095) {
    std::mt19937 rng(99);
    std::vector<uint8_t> px(200 * 200);
    for (auto& p : px) p = uint8_t(rng());
    std::vector<int> codes = ReadCodes(Encode(Coder::LZW, px, 200, 200, 8, 256));
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 256);
    EXPECT_EQ(codes.back(), 257);
    int clears = 0, maxCode = 0;
    for (int c : codes) {
        clears += c == 256;
        maxCode = std::max(maxCode, c);
    }
    EXPECT_GT(clears, 5);  // 40000 noise pixels fill the table many times
    EXPECT_LT(maxCode, 4095);
}

TEST(GifLzw, RunLengthEncoderUsesOnlyRunCodes) {
    std::vector<uint8_t> px(100, 1);
    std::string data = Encode(Coder::RLE, px, 100, 1, 1, 2);
    std::vector<int> codes = ReadCodes(data);
    // The pixel, then codes naming runs of 2, 3, ... 13 of it (1 + 2 + ... + 13 = 91 pixels),
    // the code of a run of 9 for the rest, a clear since the codes passed the clear point, and
    // the end code. The widths grow where a decoder's do: 4 bits after the third code, 5 after
    // the eleventh, 3 again after the clear.
    const std::vector<int> expected = {4, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 13, 4, 5};
    EXPECT_EQ(codes, expected);
    const int widths[] = {3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 3};
    CodePacker packed(2);
    for (size_t i = 0; i < expected.size(); ++i) packed.Add(expected[i], widths[i]);
    EXPECT_EQ(data, packed.Data());
    EXPECT_EQ(Decode(data, 100, 1).Pixels, px);
}

TEST(GifLzw, InterlacedFramesVisitEveryRowOnceInPassOrder) {
    const std::map<int, std::vector<int>> orders = {
        {1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {5, {0, 4, 2, 1, 3}},
        {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}};
    for (const auto& [h, order] : orders) {
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y) px.insert(px.end(), 3, uint8_t(y));
        for (Coder coder : {Coder::LZW, Coder::RLE}) {
            std::string data = Encode(coder, px, 3, h, 4, 16, true);
            // Read back without the interlace flag: the rows come out in the order written.
            Decoded flat = Decode(data, 3, h);
            std::vector<int> rows;
            for (int y = 0; y < h; ++y) rows.push_back(flat.Pixels[size_t(y) * 3]);
            EXPECT_EQ(rows, order) << h;
            EXPECT_EQ(Decode(data, 3, h, true).Pixels, px) << h;
        }
    }
}

TEST(GifWriter, SubBlocksHoldAtMost255BytesAndNoEmptyOne) {
    fw::TMemoryStream m;
    {
        TGifWriter w(m);
        std::string bytes(510, 'x');
        w.Write(bytes.data(), 510);
        w.PutByte('y');
    }
    std::string out = m.DataString();
    ASSERT_EQ(out.size(), 2u * 256 + 2);
    EXPECT_EQ(uint8_t(out[0]), 255);
    EXPECT_EQ(uint8_t(out[256]), 255);
    EXPECT_EQ(out.substr(512), Bytes({1, 'y'}));

    fw::TMemoryStream n;
    { TGifWriter w(n); }
    EXPECT_EQ(n.Size(), 0);

    TGifWriter w(n);
    char b;
    EXPECT_THROW(w.Read(&b, 1), EGifStreamError);
    EXPECT_THROW(w.Seek(0, fw::TSeekOrigin::soBeginning), EGifStreamError);
}
}  // namespace gif_lzw_test
