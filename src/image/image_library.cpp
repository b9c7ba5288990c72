// The picture-file wrappers of the multimedia picture control, our PCX reader, the program's
// bitmap resources and the readers of the scrolling-text files.
#include "image/image_library.h"

#include <algorithm>

#include "framework/core/dialogs.h"
#include "image/byte_order.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/core/string_table.h"
#include "framework/system/image_files.h"
#include "image/gif_picture.h"

namespace image {

namespace {

bool Fail(const std::string& text) {
    ShowImageLibraryMessage(text.empty() ? "The picture could not be read" : text);
    return false;
}

void Reduce(fw::TBitmap& bitmap, int bits) {
    switch (bits) {
        case 1: bitmap.SetPixelFormat(fw::TPixelFormat::pf1bit); break;
        case 4: bitmap.SetPixelFormat(fw::TPixelFormat::pf4bit); break;
        case 8:
            if (bitmap.PixelFormat() != fw::TPixelFormat::pf8bit) bitmap.SetPixelFormat(fw::TPixelFormat::pf8bit);
            break;
        default: break;
    }
}

bool ReadThroughPlatform(const std::string& fileName, int bits, fw::TBitmap& bitmap) {
    std::string error;
    if (!fw::ReadImageFile(fileName, bits, bitmap, error)) return Fail(error);
    return true;
}

}  // namespace

bool ReadBmpFile(const std::string& fileName, int bits, bool, fw::TBitmap& bitmap) {
    return ReadThroughPlatform(fileName, bits, bitmap);
}
bool ReadPngFile(const std::string& fileName, int bits, bool, fw::TBitmap& bitmap) {
    return ReadThroughPlatform(fileName, bits, bitmap);
}
bool ReadJpegFile(const std::string& fileName, int bits, bool, fw::TBitmap& bitmap) {
    return ReadThroughPlatform(fileName, bits, bitmap);
}
bool ReadTifFile(const std::string& fileName, int bits, bool, fw::TBitmap& bitmap) {
    return ReadThroughPlatform(fileName, bits, bitmap);
}

bool ReadGifFile(const std::string& fileName, int bits, bool, fw::TBitmap& bitmap) {
    // Our own GIF picture: its first frame at the picture's size.
    try {
        TGifPicture gif;
        gif.LoadFromFile(fileName);
        fw::TBitmap* first = gif.GetBitmap();
        if (!first) return Fail(gifmsg::ImageEmpty);
        bitmap.Assign(*first);
        Reduce(bitmap, bits);
        return true;
    } catch (const std::exception& e) {
        bitmap.Assign(fw::TBitmap());
        return Fail(e.what());
    }
}

bool ReadPcxFile(const std::string& fileName, int bits, bool, fw::TBitmap& bitmap) {
    std::string bytes, error;
    if (!fw::ReadFileBytes(fileName, bytes)) return Fail("Cannot open \"" + fileName + "\"");
    fw::TBitmap result;
    if (!DecodePcx(bytes, result, error)) {
        bitmap.Assign(fw::TBitmap());
        return Fail(error);
    }
    Reduce(result, bits);
    bitmap.Assign(result);
    return true;
}

bool DecodePcx(const std::string& bytes, fw::TBitmap& bitmap, std::string& error) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 128 || p[0] != 0x0A || p[2] > 1) {
        error = "Not a PCX file";
        return false;
    }
    const int bpp = p[3], planes = p[65];
    const int w = int(LE16(p + 8)) - int(LE16(p + 4)) + 1, h = int(LE16(p + 10)) - int(LE16(p + 6)) + 1;
    const int lineBytes = LE16(p + 66);
    const bool ok = (bpp == 8 && (planes == 1 || planes == 3 || planes == 4)) ||
                    ((bpp == 1 || bpp == 2 || bpp == 4) && planes >= 1 && planes <= 4 && bpp * planes <= 4);
    if (!ok || w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 26) || lineBytes * 8 < w * bpp) {
        error = "Unsupported PCX file";
        return false;
    }
    // Run-length decoding of the scan lines, every plane of a line one after the other. Two
    // bytes give at most 63 pixels' bytes: data too short for the picture is refused first.
    const size_t total = size_t(lineBytes) * planes * h;
    if (total > (n - 128) * 32 + 64) {
        error = "PCX data ends early";
        return false;
    }
    std::vector<uint8_t> data(total);
    size_t at = 128, out = 0;
    const bool rle = p[2] == 1;
    while (out < total && at < n) {
        uint8_t c = p[at++];
        if (rle && (c & 0xC0) == 0xC0) {
            const size_t count = c & 0x3F;
            if (at >= n) break;
            const uint8_t v = p[at++];
            const size_t k = std::min(count, total - out);
            std::fill_n(data.begin() + long(out), k, v);
            out += k;
        } else {
            data[out++] = c;
        }
    }
    if (out < total) {
        error = "PCX data ends early";
        return false;
    }
    fw::TBitmap result;
    if (bpp == 8 && planes >= 3) {
        result = fw::TBitmap(w, h, fw::TPixelFormat::pf24bit);
        for (int y = 0; y < h; ++y) {
            const uint8_t* line = data.data() + size_t(y) * lineBytes * planes;
            uint8_t* d = result.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                d[x * 3 + 2] = line[x];
                d[x * 3 + 1] = line[lineBytes + x];
                d[x * 3] = line[2 * lineBytes + x];
            }
        }
    } else {
        // Indexed: 256 colours after the pixels (a 12 byte, then 768 bytes), else the 16
        // colours of the header.
        std::vector<fw::TPaletteEntry> entries;
        if (bpp == 8) {
            if (n < 769 || p[n - 769] != 0x0C) {
                error = "PCX palette missing";
                return false;
            }
            for (int i = 0; i < 256; ++i)
                entries.push_back({p[n - 768 + i * 3], p[n - 768 + i * 3 + 1], p[n - 768 + i * 3 + 2], 0});
        } else {
            const int colors = 1 << (bpp * planes);
            for (int i = 0; i < colors; ++i) entries.push_back({p[16 + i * 3], p[17 + i * 3], p[18 + i * 3], 0});
            if (colors == 2 && entries[0] == entries[1]) entries = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        }
        result = fw::TBitmap(w, h, fw::TPixelFormat::pf8bit);
        result.SetPalette(fw::TPalette(entries));
        for (int y = 0; y < h; ++y) {
            const uint8_t* line = data.data() + size_t(y) * lineBytes * planes;
            uint8_t* d = result.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (bpp == 8) {
                    d[x] = line[x];
                    continue;
                }
                int v = 0;
                for (int pl = 0; pl < planes; ++pl) {
                    const int bit = x * bpp;
                    const int part = (line[pl * lineBytes + bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                    v |= part << (pl * bpp);
                }
                d[x] = uint8_t(v);
            }
        }
    }
    bitmap.Assign(result);
    return true;
}

bool WriteJpegFile(const std::string& fileName, int quality, int smooth, int bits, const fw::TBitmap& bitmap) {
    std::string error;
    if (!fw::SaveBitmapAsJpeg(fileName, quality, smooth, bits <= 8, bitmap, error)) return Fail(error);
    return true;
}

bool ReadImageFileInfo(const std::string& fileName, std::string& kind, int16_t& width, int16_t& height,
                       int16_t& info1, int16_t& info2, int16_t& info3, std::string& infoText) {
    kind.clear();
    infoText.clear();
    width = height = info1 = info2 = info3 = 0;
    std::string bytes;
    if (fw::ReadFileBytes(fileName, bytes) && bytes.size() >= 128 && uint8_t(bytes[0]) == 0x0A) {
        fw::TBitmap bmp;
        std::string error;
        if (DecodePcx(bytes, bmp, error)) {
            kind = "PCX";
            width = int16_t(std::min(bmp.Width(), 32767));
            height = int16_t(std::min(bmp.Height(), 32767));
            info1 = int16_t(fw::BitsPerPixel(bmp.PixelFormat()));
            info2 = 1;
            infoText = "PCX image";
            return true;
        }
    }
    fw::TImageFileInfo info;
    std::string error;
    if (!fw::ProbeImageFile(fileName, info, error)) return Fail(error);
    kind = info.Format;
    width = int16_t(std::min(info.Width, 32767));
    height = int16_t(std::min(info.Height, 32767));
    info1 = int16_t(info.BitsPerPixel);
    info2 = int16_t(std::min(info.Frames, 32767));
    infoText = info.Description;
    return true;
}

void ShowImageLibraryMessage(const std::string& text) {
    fw::MessageDlg(text, fw::TMsgDlgType::mtError, fw::mbOKOnly);
}

bool IsMediaExtensionRegistered(const std::string& ext) {
    const std::string e = fw::UpperCase(ext);
    return e == "WAV" || e == "AVI" || e == "MOV" || e == "MID" || e == "RMI";
}

int ScreenColorDepth(int bitsPerPixel) {
    if (bitsPerPixel <= 4) return 4;
    if (bitsPerPixel == 8) return 8;
    if (bitsPerPixel >= 16) return 24;
    return 8;
}

std::string ResourceNameOf(const std::string& fileName) {
    const size_t cut = fileName.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    name = name.substr(0, 64);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool ReadDibResource(const std::string& moduleName, const std::string& resourceName, fw::TBitmap& bitmap) {
    if (!moduleName.empty()) return false;
    const fw::TResourceData* res = fw::FindResource(fw::HInstance, resourceName);
    if (!res || !res->Data) return false;
    try {
        fw::TMemoryStream m(std::string(reinterpret_cast<const char*>(res->Data), res->Size));
        fw::TBitmap b;
        b.LoadFromStream(m);
        bitmap.Assign(b);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- scrolling-text files ---------------------------------------------------------------------

namespace {

// The text between the first Tag and the first NextTag; false when either is missing.
bool TagValue(const std::string& buffer, const std::string& tag, const std::string& nextTag, std::string& value) {
    const size_t a = buffer.find(tag), b = buffer.find(nextTag);
    if (a == std::string::npos || b == std::string::npos) return false;
    const size_t start = a + tag.size();
    value = b > start ? buffer.substr(start, b - start) : std::string();
    return true;
}

fw::TFontStyles StyleOf(const std::string& flags) {
    fw::TFontStyles s;
    const fw::TFontStyle order[4] = {fw::TFontStyle::fsBold, fw::TFontStyle::fsItalic, fw::TFontStyle::fsUnderline,
                                     fw::TFontStyle::fsStrikeOut};
    for (int i = 0; i < 4; ++i)
        if (i < int(flags.size()) && flags[size_t(i)] == '1') s.Include(order[i]);
    return s;
}

}  // namespace

void ApplyScrollMessage(const std::string& text, fw::TFont& font, int& speed, std::string& message,
                        fw::TColor& backColor) {
    static const char* tags[] = {"/fc|", "/fh|", "/fn|", "/fs|", "/ft|", "/bc|", "/sp|", "/sm|", "/eo|"};
    std::string v;
    auto value = [&](int i) { return TagValue(text, tags[i], tags[i + 1], v); };
    if (!value(0)) font.SetColor(255);
    else if (!v.empty()) font.SetColor(fw::StrToInt(v));
    if (!value(1)) font.SetHeight(-13);
    else if (!v.empty()) font.SetHeight(fw::StrToInt(v));
    if (!value(2)) font.SetName("SYSTEM");
    else if (!v.empty()) font.SetName(v);
    if (value(3) && !v.empty()) font.SetSize(fw::StrToInt(v));
    if (value(4) && !v.empty()) font.SetStyle(StyleOf(v));
    if (!value(5)) backColor = 128;
    else if (!v.empty()) backColor = fw::StrToInt(v);
    if (!value(6)) speed = 1;
    else if (!v.empty()) speed = fw::StrToInt(v);
    if (!value(7)) message = " Invallid message format ! ";
    else if (!v.empty()) message = v;
}

bool ReadScrollMessageFile(const std::string& fileName, fw::TFont& font, int& speed, std::string& message,
                           fw::TColor& backColor) {
    std::string text;
    if (!fw::FileExists(fileName) || !fw::ReadFileBytes(fileName, text)) return false;
    ApplyScrollMessage(text, font, speed, message, backColor);
    return true;
}

bool ReadCreditsFile(const std::string& fileName, fw::TFont& font, int& speed, fw::TStrings& lines,
                     fw::TColor& backColor) {
    lines.Clear();
    std::string text;
    if (!fw::FileExists(fileName) || !fw::ReadFileBytes(fileName, text)) return false;
    // The file's length is kept in 16 bits: longer files are read cut short.
    if (text.size() > 65526) text.resize(65526);
    fw::TStringList all;
    all.SetText(text);
    if (all.Count() < 8) throw fw::EStringListError("List index out of bounds (" + fw::IntToStr(all.Count()) + ")");
    font.SetColor(fw::StrToInt(all.Get(1)));
    font.SetHeight(fw::StrToInt(all.Get(2)));
    font.SetName(all.Get(3));
    font.SetSize(fw::StrToInt(all.Get(4)));
    font.SetStyle(StyleOf(all.Get(5)));
    backColor = fw::StrToInt(all.Get(6));
    speed = fw::StrToInt(all.Get(7));
    for (int i = 8; i < all.Count(); ++i) lines.Add(all.Get(i));
    return true;
}

}  // namespace image
