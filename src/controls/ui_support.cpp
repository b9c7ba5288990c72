#include "controls/ui_support.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "framework/core/streams.h"
#include "framework/core/string_table.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/core/pascal.h"

namespace controls {

// --- library strings ---

TUiStringResource::TUiStringResource(fw::HINSTANCE module, const std::string& resourceName)
    : fw::TStringTableReader(module, resourceName, "UISRMGR_STRINGS",
                             [](const std::string& message) { throw EStringResourceError(message); }) {}

TUiStringResource& UiReaderMessages() {
    static TUiStringResource reader(fw::HInstance, "UISRMGR_STRINGS");
    return reader;
}

TUiStringResource& UiLibraryStrings() {
    static TUiStringResource reader(fw::HInstance, "VANTREL3_STRINGS_ENGLISH");
    return reader;
}

std::string GetLibraryString(uint16_t id) {
    std::string s = UiLibraryStrings().GetString(id);
    return s.empty() ? std::string("Unknown") : s;
}

// --- international settings ---

namespace {

class TProfileReader {
public:
    explicit TProfileReader(const TIntlProfile& p) : p_(p) {}
    // The value (or the default when absent), cut to maxLen characters.
    std::string Text(const std::string& key, const std::string& def, size_t maxLen) const {
        std::optional<std::string> v = p_ ? p_(key) : std::nullopt;
        std::string s = v ? *v : def;
        if (s.size() > maxLen) s.resize(maxLen);
        return s;
    }
    char Char(const std::string& key, const std::string& def) const {
        std::string s = Text(key, def, 255);
        if (s.empty()) s = def;
        return s.empty() ? '\0' : s[0];
    }
    int Int(const std::string& key, int def) const {
        std::optional<std::string> v = p_ ? p_(key) : std::nullopt;
        if (!v) return def;
        const std::string& s = *v;
        size_t b = 0, e = s.size();
        while (b < e && s[b] == ' ') ++b;
        while (e > b && s[e - 1] == ' ') --e;
        int out = 0;
        auto r = std::from_chars(s.data() + b, s.data() + e, out);
        if (r.ec != std::errc() || r.ptr != s.data() + e || b == e) return def;
        return out;
    }

private:
    const TIntlProfile& p_;
};

// Moves the quoted texts of the long date picture into the literal fields, leaving marker
// characters in their place.
void ExtractDateLiterals(std::string& pic, std::array<std::string, 3>& literals) {
    const char markers[3] = {'f', 'g', 'h'};
    for (int pass = 0; pass < 3; ++pass) {
        std::string& field = literals[static_cast<size_t>(pass)];
        field.clear();
        size_t open = pic.find('\'');
        if (open == std::string::npos) continue;
        pic.erase(open, 1);
        size_t close = pic.find('\'', open);
        if (close == std::string::npos) continue;
        size_t i = open;
        while (i < pic.size() && pic[i] != '\'') {
            if (field.size() < 6) {
                field += pic[i];
                pic[i] = markers[pass];
                ++i;
            } else {
                pic.erase(i, 1);
            }
        }
        if (i < pic.size()) pic.erase(i, 1);
    }
}

// Replaces every character of the first run of ch that holds at least three of it.
void ReplaceFirstRun(std::string& pic, char ch, char by) {
    size_t p = pic.find(std::string(3, ch));
    if (p == std::string::npos) return;
    while (p < pic.size() && pic[p] == ch) pic[p++] = by;
}

}  // namespace

TIntlProfile FormatSettingsProfile() {
    return [](const std::string& key) -> std::optional<std::string> {
        const fw::TFormatSettings& fs = fw::FormatSettings();
        if (key == "sDecimal") return std::string(1, fs.DecimalSeparator);
        if (key == "sThousand") return std::string(1, fs.ThousandSeparator);
        if (key == "iCurrDigits") return fw::IntToStr(fs.CurrencyDecimals);
        if (key == "iNegCurr") return fw::IntToStr(fs.NegCurrFormat);
        if (key == "sList") return std::string(1, fs.ListSeparator);
        if (key == "sCountry") return std::string("United States");
        if (key == "sCurrency") return fs.CurrencyString;
        if (key == "iCurrency") return fw::IntToStr(fs.CurrencyFormat);
        if (key == "iTLZero") return std::string(fs.LongTimeFormat.rfind("hh", 0) == 0 ? "1" : "0");
        if (key == "sTime") return std::string(1, fs.TimeSeparator);
        if (key == "sDate") return std::string(1, fs.DateSeparator);
        if (key == "s1159") return fs.TimeAMString;
        if (key == "s2359") return fs.TimePMString;
        if (key == "sShortDate") return fs.ShortDateFormat;
        if (key == "sLongDate") return fs.LongDateFormat;
        return std::nullopt;
    };
}

TUiIntlSup::TUiIntlSup(const TIntlProfile& profile) {
    TIntlProfile source = profile ? profile : FormatSettingsProfile();
    TProfileReader r(source);

    DecimalChar = r.Char("sDecimal", ".");
    CommaChar = r.Char("sThousand", ",");
    CurrencyDigits = static_cast<uint8_t>(r.Int("iCurrDigits", 2));
    if (DecimalChar == CommaChar) {
        DecimalChar = '.';
        CommaChar = ',';
    }
    NegCurrencyForm = static_cast<uint8_t>(r.Int("iNegCurr", 0));
    ListChar = r.Char("sList", ",");
    Country = r.Text("sCountry", "", 255);
    CurrencyLtStr = r.Text("sCurrency", "$", 5);
    CurrencyRtStr = CurrencyLtStr;
    CurrencyForm = static_cast<uint8_t>(r.Int("iCurrency", 0));
    if (CurrencyForm == 2) CurrencyLtStr += ' ';
    if (CurrencyForm == 3) CurrencyRtStr = " " + CurrencyRtStr;
    HourLeadingZero = r.Int("iTLZero", 0) != 0;
    const std::string& longTime = fw::FormatSettings().LongTimeFormat;
    TwelveHourClock = !longTime.empty() && longTime.back() == 'M';
    ColonChar = r.Char("sTime", ":");
    SlashChar = r.Char("sDate", "/");
    AMString = r.Text("s1159", "AM", 5);
    PMString = r.Text("s2359", "PM", 5);

    ShortDatePicture = r.Text("sShortDate", "MM/dd/yy", 29);
    for (char& c : ShortDatePicture)
        if (c == SlashChar) c = '/';

    LongDatePicture = r.Text("sLongDate", "dddd, MMMM dd, yyyy", 39);
    ExtractDateLiterals(LongDatePicture, DateLiterals);
    ReplaceFirstRun(LongDatePicture, 'd', 'w');
    ReplaceFirstRun(LongDatePicture, 'M', 'n');
    // Every "," or "." is followed by a space, also one that ends the picture.
    for (size_t i = 0; i < LongDatePicture.size(); ++i)
        if ((LongDatePicture[i] == ',' || LongDatePicture[i] == '.') &&
            (i + 1 == LongDatePicture.size() || LongDatePicture[i + 1] != ' '))
            LongDatePicture.insert(i + 1, 1, ' ');

    auto one = [](uint16_t id, char& target) {
        std::string s = UiLibraryStrings().GetString(id);
        if (s.size() == 1) target = s[0];
    };
    one(uiYesChar, YesChar);
    one(uiNoChar, NoChar);
    one(uiTrueChar, TrueChar);
    one(uiFalseChar, FalseChar);
}

TUiIntlSup& UiIntlSup() {
    static TUiIntlSup settings;
    return settings;
}

// --- character classes ---

const TCharSet256& AlphaCharSet() {
    static const TCharSet256 set = [] {
        TCharSet256 s;
        for (unsigned char c : std::string(" ,-.")) s.set(c);
        for (int c = 'A'; c <= 'Z'; ++c) s.set(static_cast<size_t>(c));
        for (int c = 'a'; c <= 'z'; ++c) s.set(static_cast<size_t>(c));
        // cp1252 letters above 127
        for (int c : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA})
            s.set(static_cast<size_t>(c));
        for (int c = 0xC0; c <= 0xFF; ++c)
            if (c != 0xD7 && c != 0xF7) s.set(static_cast<size_t>(c));
        return s;
    }();
    return set;
}

TUiUserData::TUiUserData() {
    for (size_t i = 0; i < 8; ++i) {
        UserCharSet[i].set();
        UserCharSet[i].reset(0);
        SubstChars[i] = static_cast<char>(241 + i);
    }
}

TUiUserData& UiUserData() {
    static TUiUserData data;
    return data;
}

const TUiDefaultDate& UiDefaultDate() {
    static const TUiDefaultDate date = [] {
        uint16_t y = 0, m = 0, d = 0;
        fw::DecodeDate(fw::Clock().Now(), y, m, d);
        return TUiDefaultDate{y, m};
    }();
    return date;
}

// --- helpers ---

std::unique_ptr<fw::TBitmap> ModuleBitmap(const std::string& name) {
    const fw::TResourceData* res = fw::FindResource(fw::HInstance, name);
    if (!res || !res->Data) return nullptr;
    fw::TMemoryStream ms;
    ms.WriteBuffer(res->Data, static_cast<int64_t>(res->Size));
    ms.SetPosition(0);
    auto bmp = std::make_unique<fw::TBitmap>();
    try {
        bmp->LoadFromStream(ms);
    } catch (const fw::Exception&) {
        return nullptr;
    }
    return bmp;
}

uintptr_t ModuleCursor(const std::string& name) {
    const fw::TResourceData* res = fw::FindResource(fw::HInstance, name);
    if (!res || !res->Data || res->Size < 6 + 16 + 40) return 0;
    const uint8_t* p = res->Data;
    const size_t n = res->Size;
    auto le16 = [&](size_t at) { return uint32_t(p[at] | p[at + 1] << 8); };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    // The cursor directory (type 2) and its first entry: hot spot, size and offset of the image.
    if (le16(0) != 0 || le16(2) != 2 || le16(4) < 1) return 0;
    const int hotX = int(le16(10)), hotY = int(le16(12));
    const size_t size = le32(14), offset = le32(18);
    if (offset >= n || size > n - offset || size < 40) return 0;
    const uint8_t* img = p + offset;
    const auto get16 = [&](size_t at) { return uint32_t(img[at] | img[at + 1] << 8); };
    const auto get32 = [&](size_t at) { return get16(at) | get16(at + 2) << 16; };
    const uint32_t headerSize = get32(0);
    const int w = int(get32(4)), h = int(get32(8)) / 2, bits = int(get16(14));
    if (headerSize < 40 || w <= 0 || h <= 0 || w > 256 || h > 256 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return 0;
    const uint32_t used = get32(32);
    const int colors = bits <= 8 ? int(used ? used : 1u << bits) : 0;
    const size_t xorRow = size_t((w * bits + 31) / 32 * 4), andRow = size_t((w + 31) / 32 * 4);
    const size_t xorAt = headerSize + size_t(colors) * 4, andAt = xorAt + xorRow * size_t(h);
    if (colors > 256 || andAt + andRow * size_t(h) > size) return 0;
    // Rows are stored bottom-up; CreateCursor takes them top-down, padded to 16 bits.
    const size_t row16 = size_t((w + 15) / 16 * 2);
    std::vector<uint8_t> andMask(row16 * size_t(h)), xorMask(row16 * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* a = img + andAt + andRow * size_t(h - 1 - y);
        std::copy_n(a, std::min(row16, andRow), andMask.begin() + long(row16 * size_t(y)));
    }
    if (bits == 1) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* x = img + xorAt + xorRow * size_t(h - 1 - y);
            std::copy_n(x, std::min(row16, xorRow), xorMask.begin() + long(row16 * size_t(y)));
        }
        // The XOR bits are colour indexes: index 1 is white only when the table says so.
        return fw::CreateCursor(hotX, hotY, w, h, andMask.data(), xorMask.data());
    }
    // Coloured: the pixels where the AND mask is clear, on a colour no pixel uses.
    fw::TBitmap image(w, h, fw::TPixelFormat::pf24bit);
    const fw::TColor hole = fw::clFuchsia;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = img + xorAt + xorRow * size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint8_t r, g, b;
            if (bits >= 24) {
                const uint8_t* px = src + size_t(x) * size_t(bits / 8);
                b = px[0], g = px[1], r = px[2];
            } else {
                const int index = bits == 8 ? src[x] : (src[x / 2] >> (x % 2 ? 0 : 4)) & 15;
                if (index >= colors) return 0;
                const uint8_t* q = img + headerSize + size_t(index) * 4;
                b = q[0], g = q[1], r = q[2];
            }
            const bool clear = (andMask[row16 * size_t(y) + size_t(x / 8)] >> (7 - x % 8)) & 1;
            image.Canvas().SetPixel(x, y, clear ? hole : fw::TColor(r | g << 8 | b << 16));
        }
    }
    return fw::CreateCursorFromBitmap(image, hole, hotX, hotY);
}

uint8_t ShiftFlagsNow() {
    uint8_t flags = 0;
    if (fw::GetKeyState(fw::VK_CONTROL) < 0) flags += 4;
    if (fw::GetKeyState(fw::VK_SHIFT) < 0) flags += 2;
    if (fw::GetKeyState(fw::VK_MENU) < 0) flags += 8;
    return flags;
}

std::unique_ptr<fw::TFont> MakeRotatedFont(const fw::TFont& font, int angle) {
    auto f = std::make_unique<fw::TFont>(font);
    f->SetOrientation(angle * 10);
    return f;
}

namespace {

// One frame of a bevel: first colour on the top and left edges, second on the bottom and
// right edges; the rectangle shrinks by one pixel on every side.
void Frame(fw::TCanvas& c, fw::TRect& r, fw::TColor topLeft, fw::TColor bottomRight) {
    const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(topLeft);
    c.Polyline({fw::Point(l, b), fw::Point(l, t), fw::Point(rr, t)});
    c.Pen().SetColor(bottomRight);
    c.Polyline({fw::Point(rr, t), fw::Point(rr, b), fw::Point(l - 1, b)});
    r = fw::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

}  // namespace

fw::TRect PaintButtonBevel(fw::TCanvas& canvas, const fw::TRect& client, bool down, TButtonStyle style,
                           bool flat) {
    using namespace fw;
    TRect r = client;
    const bool newLook = style != TButtonStyle::bsWin31;  // new-style controls are always in effect
    if (!down) {
        if (!flat) {
            if (newLook) {
                Frame(canvas, r, clBtnHighlight, clWindowFrame);
                Frame(canvas, r, clBtnFace, clBtnShadow);
            } else {
                Frame(canvas, r, clWindowFrame, clWindowFrame);
                Frame(canvas, r, clBtnHighlight, clBtnShadow);
            }
        } else {
            Frame(canvas, r, clBtnHighlight, newLook ? clBtnShadow : clWindowFrame);
        }
    } else {
        if (!flat) {
            if (newLook) {
                Frame(canvas, r, clWindowFrame, clBtnHighlight);
                Frame(canvas, r, clBtnShadow, clBtnFace);
            } else {
                Frame(canvas, r, clWindowFrame, clWindowFrame);
                canvas.Pen().SetColor(clBtnShadow);
                canvas.Polyline({Point(r.Left, r.Bottom - 1), Point(r.Left, r.Top), Point(r.Right, r.Top)});
                r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
            }
        } else {
            Frame(canvas, r, clWindowFrame, clBtnHighlight);
        }
    }
    return Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

std::string FitTextWithEllipsis(const fw::TCanvas& canvas, const std::string& text, int minChars, int maxWidth) {
    const int d = canvas.TextWidth("...");
    std::string result = text;
    if (canvas.TextWidth(result) <= maxWidth) return result;
    // At least one character goes (and never more than leave minChars), so that the dots fit
    // beside what stays.
    const int n = static_cast<int>(result.size());
    if (n > minChars)
        result.resize(static_cast<size_t>(std::max(minChars, std::min(n - 1, fw::FittingPrefixLength(canvas, result, maxWidth - d)))));
    result += "...";
    for (int i = 0; i < 3 && !result.empty() && canvas.TextWidth(result) > maxWidth; ++i) result.pop_back();
    return result;
}

bool AppIsForeground() {
    return fw::Screen != nullptr && fw::Screen->ActiveForm() != nullptr;
}

int CenturyEpoch() {
    uint16_t y = 0, m = 0, d = 0;
    fw::DecodeDate(fw::Clock().Now(), y, m, d);
    return (y / 100) * 100;
}

std::string NextFreeComponentName(const fw::TComponent& form, const std::string& base) {
    if (!fw::IsValidIdent(base)) throw fw::EComponentError("''" + base + "'' is not a valid component name");
    for (int n = 1;; ++n) {
        std::string name = base + fw::IntToStr(n);
        if (form.FindComponent(name) == nullptr) return name;
    }
}

std::unique_ptr<fw::TBitmap> MakeEmbossedBitmap(const fw::TBitmap& bitmap, fw::TColor color) {
    using namespace fw;
    const int w = bitmap.Width(), h = bitmap.Height();
    const TColor background = ColorToRGB(color);
    // The mask: true where the source is not the background colour (black in a monochrome
    // conversion).
    std::vector<bool> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColor c = bitmap.PixelColor(x, y);
            if (bitmap.Monochrome()) c = (c == clBlack) ? clBlack : clWhite;
            mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = c != background;
        }
    auto result = std::make_unique<TBitmap>(w, h, TPixelFormat::pf24bit);
    TCanvas& c = result->Canvas();
    c.Brush().SetColor(clBtnFace);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.FillRect(Rect(0, 0, w, h));
    const TColor light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    for (int pass = 0; pass < 2; ++pass) {
        const int off = pass == 0 ? 1 : 0;
        const TColor paint = pass == 0 ? light : shadow;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] &&
                    x + off < w && y + off < h)
                    c.SetPixel(x + off, y + off, paint);
    }
    return result;
}

void PaintBackgroundBehind(fw::TGraphicControl& control, fw::TCanvas& canvas) {
    using namespace fw;
    TWinControl* parent = control.Parent();
    if (!parent) return;
    const TRect own = control.BoundsRect();
    const TRect dest = Rect(0, 0, own.Width(), own.Height());
    if (auto* custom = dynamic_cast<TCustomControl*>(parent)) {
        custom->PaintBuffer();
        canvas.CopyRect(dest, custom->BackBuffer().Canvas(), own);
    } else {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(parent->Color());
        canvas.FillRect(dest);
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* sib = parent->Controls(i);
        if (sib == &control) break;
        auto* g = dynamic_cast<TGraphicControl*>(sib);
        if (!g || !g->Visible()) continue;
        TRect overlap;
        const TRect sr = g->BoundsRect();
        if (!IntersectRect(overlap, sr, own)) continue;
        g->PaintBuffer();
        canvas.CopyRect(Rect(overlap.Left - own.Left, overlap.Top - own.Top, overlap.Right - own.Left,
                             overlap.Bottom - own.Top),
                        g->BackBuffer().Canvas(),
                        Rect(overlap.Left - sr.Left, overlap.Top - sr.Top, overlap.Right - sr.Left,
                             overlap.Bottom - sr.Top));
    }
}

void BlitWithTransparentColor(fw::TCanvas& canvas, const fw::TBitmap& bitmap, int x, int y,
                              fw::TColor transparentColor, const fw::TRect& source, int width, int height) {
    using namespace fw;
    TRect src;
    if (!IntersectRect(src, source, Rect(0, 0, bitmap.Width(), bitmap.Height())))
        src = Rect(0, 0, bitmap.Width(), bitmap.Height());
    const int sw = src.Width(), sh = src.Height();
    if (sw <= 0 || sh <= 0) return;
    if (width == 0 || height == 0) {
        width = sw;
        height = sh;
    }
    const bool keyed = transparentColor != clNone;
    const TColor key = keyed ? ColorToRGB(transparentColor) : clNone;
    for (int dy = 0; dy < height; ++dy) {
        const int sy = src.Top + static_cast<int>(static_cast<int64_t>(dy) * sh / height);
        for (int dx = 0; dx < width; ++dx) {
            const int sx = src.Left + static_cast<int>(static_cast<int64_t>(dx) * sw / width);
            const TColor c = bitmap.PixelColor(sx, sy);
            if (keyed && c == key) continue;
            canvas.SetPixel(x + dx, y + dy, c);
        }
    }
}

void DrawBitmapPart(fw::TCanvas& canvas, int x, int y, int width, int height, const fw::TRect& source,
                    const fw::TBitmap& bitmap, fw::TColor transparentColor) {
    using namespace fw;
    if (bitmap.Empty()) return;
    TRect src = source;
    if (src.Width() <= 0 || src.Height() <= 0) src = Rect(0, 0, bitmap.Width(), bitmap.Height());
    if (transparentColor == clNone) {
        BlitWithTransparentColor(canvas, bitmap, x, y, clNone, src, width, height);
        return;
    }
    TColor key = transparentColor;
    if (key == clDefault) key = bitmap.PixelColor(0, bitmap.Height() - 1);
    key = ColorToRGB(key & ~0x02000000);
    BlitWithTransparentColor(canvas, bitmap, x, y, key, src, width, height);
}

}  // namespace controls
