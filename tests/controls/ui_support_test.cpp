#include <gtest/gtest.h>

#include <map>

#include "controls/ui_support.h"
#include "framework/graphics/bitmap.h"
#include "framework/core/string_table.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/application.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/forms.h"

namespace ui_support_test {

using namespace controls;

TEST(LibraryStrings, TextsAndMissingIds) {
    EXPECT_EQ(GetLibraryString(30172), "No Controller assigned");
    EXPECT_EQ(GetLibraryString(30277), "(Unknown)");
    EXPECT_EQ(GetLibraryString(33768 + 46), "ccLeft");
    EXPECT_EQ(GetLibraryString(33768 + 75), "ccWordRight");
    EXPECT_EQ(GetLibraryString(30167), "Unknown");
}

TEST(LibraryStrings, ReaderMessagesAreTheFamilysOwn) {
    const std::string bad = "STR1" + std::string(4, '\0');
    fw::RegisterResource("TEST_NOT_A_TABLE", reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
    try {
        TUiStringResource reader(fw::HInstance, "TEST_NOT_A_TABLE");
        FAIL() << "no exception";
    } catch (const EStringResourceError& e) {
        EXPECT_EQ(e.Message, "Invalid UIString resource");
    }
    try {
        TUiStringResource reader(fw::HInstance, "TEST_NO_SUCH_TABLE");
        FAIL() << "no exception";
    } catch (const EStringResourceError& e) {
        EXPECT_EQ(e.Message, "String resource not found: TEST_NO_SUCH_TABLE");
    }
    fw::UnregisterResource("TEST_NOT_A_TABLE");
}

TEST(UiExceptions, MessagesComeFromTheLibraryTable) {
    EXPECT_EQ(ENoTimersAvailable().Message, "No Window's timers are available");
    EXPECT_EQ(EInvalidTriggerHandle().Message, "Invalid trigger handle");
    EXPECT_EQ(EInvalidTabFont().Message, "Invalid font. Non toTop oriented tabs require a True-Type font");
    // The family's bases catch their descendants.
    try {
        throw EDuplicateCommand();
    } catch (const ECmdProcessorError& e) {
        EXPECT_EQ(e.Message, "Duplicate command found while adding a new command to the table");
    }
}

namespace {
TIntlProfile MapProfile(std::map<std::string, std::string> values) {
    return [values](const std::string& key) -> std::optional<std::string> {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}
}  // namespace

TEST(IntlSup, DefaultsFromTheFormatSettings) {
    TUiIntlSup s;
    EXPECT_EQ(s.DecimalChar, '.');
    EXPECT_EQ(s.CommaChar, ',');
    EXPECT_EQ(s.SlashChar, '/');
    EXPECT_EQ(s.ColonChar, ':');
    EXPECT_EQ(s.AMString, "AM");
    EXPECT_EQ(s.CurrencyLtStr, "$");
    EXPECT_TRUE(s.TwelveHourClock);
    EXPECT_EQ(s.LongDatePicture, "wwww, nnnn dd, yyyy");
    EXPECT_EQ(s.YesChar, 'Y');
    EXPECT_EQ(s.FalseChar, 'F');
}

TEST(IntlSup, ProfileValuesAreNormalised) {
    struct Case {
        std::map<std::string, std::string> profile;
        std::function<void(const TUiIntlSup&)> check;
    };
    const Case cases[] = {
        {{{"sShortDate", "dd.MM.yy"}, {"sDate", "."}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.ShortDatePicture, "dd/MM/yy");
             EXPECT_EQ(s.SlashChar, '.');
         }},
        {{{"sDecimal", "."}, {"sThousand", "."}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.DecimalChar, '.');
             EXPECT_EQ(s.CommaChar, ',');
         }},
        {{{"sDecimal", ","}, {"sThousand", "."}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.DecimalChar, ',');
             EXPECT_EQ(s.CommaChar, '.');
         }},
        {{{"iCurrency", "3"}, {"sCurrency", "EUR"}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.CurrencyRtStr, " EUR");
             EXPECT_EQ(s.CurrencyLtStr, "EUR");
         }},
        {{{"iCurrency", "2"}, {"sCurrency", "kr"}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.CurrencyLtStr, "kr "); }},
        {{{"sCurrency", "EURO12"}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.CurrencyLtStr, "EURO1"); }},
        {{{"sLongDate", "dddd d 'de' MMMM 'de' yyyy"}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.LongDatePicture, "wwww d ff nnnn gg yyyy");
             EXPECT_EQ(s.DateLiterals[0], "de");
             EXPECT_EQ(s.DateLiterals[1], "de");
             EXPECT_EQ(s.DateLiterals[2], "");
         }},
        {{{"sLongDate", "d.MMMM yyyy"}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.LongDatePicture, "d. nnnn yyyy"); }},
        {{{"sLongDate", "d MMMM yyyy,"}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.LongDatePicture, "d nnnn yyyy, "); }},
        {{{"sLongDate", "MMM.,d"}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.LongDatePicture, "nnn. , d"); }},
        {{{"sLongDate", "dddd dd ddd"}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.LongDatePicture, "wwww dd ddd"); }},
        {{{"sLongDate", "d 'abc"}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.LongDatePicture, "d abc");  // an unclosed quote only loses its mark
             EXPECT_EQ(s.DateLiterals[0], "");
         }},
        {{{"sLongDate", "'a' 'b' 'c' 'd'"}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.LongDatePicture, "f g h 'd'");  // three literals at most
             EXPECT_EQ(s.DateLiterals[2], "c");
         }},
        {{{"sLongDate", "'abcdefghij' d"}},
         [](const TUiIntlSup& s) {
             EXPECT_EQ(s.DateLiterals[0], "abcdef");
             EXPECT_EQ(s.LongDatePicture, "ffffff d");
         }},
        {{{"iTLZero", "1"}, {"s1159", "vormittags"}},
         [](const TUiIntlSup& s) {
             EXPECT_TRUE(s.HourLeadingZero);
             EXPECT_EQ(s.AMString, "vormi");
         }},
        {{{"sDate", ""}}, [](const TUiIntlSup& s) { EXPECT_EQ(s.SlashChar, '/'); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        TUiIntlSup s(MapProfile(cases[i].profile));
        cases[i].check(s);
    }
}

TEST(CharClasses, AlphaSetAndUserData) {
    const TCharSet256& a = AlphaCharSet();
    for (unsigned char c : std::string(" ,-.AZaz\xC0\xE9\xFF\x8A")) EXPECT_TRUE(a.test(c)) << int(c);
    for (unsigned char c : std::string("09!/\xD7\xF7\x80")) EXPECT_FALSE(a.test(c)) << int(c);
    const TUiUserData& u = UiUserData();
    EXPECT_FALSE(u.UserCharSet[0].test(0));
    EXPECT_TRUE(u.UserCharSet[7].test(255));
    EXPECT_EQ(static_cast<unsigned char>(u.SubstChars[0]), 241);
    EXPECT_EQ(static_cast<unsigned char>(u.SubstChars[7]), 248);
}

TEST(FitTextWithEllipsis, FittingTextIsKeptAndLongTextIsCut) {
    fw::TBitmap bmp(10, 10);
    fw::TCanvas& c = bmp.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-12);
    const std::string text = "Attendance and grades";
    const int full = c.TextWidth(text);
    EXPECT_EQ(FitTextWithEllipsis(c, text, 0, full), text);
    for (int width : {full - 1, full / 2, 30, c.TextWidth("...")}) {
        const std::string r = FitTextWithEllipsis(c, text, 0, width);
        EXPECT_LE(c.TextWidth(r), width) << width;
        EXPECT_EQ(r.substr(r.size() - 3), "...") << width;
        EXPECT_EQ(text.substr(0, r.size() - 3), r.substr(0, r.size() - 3));
    }
    // Too narrow for even the dots: what is left of "..." shrinks.
    EXPECT_LE(c.TextWidth(FitTextWithEllipsis(c, text, 0, 2)), 2);
    // The minimum number of characters wins over the width.
    const std::string kept = FitTextWithEllipsis(c, text, 5, 10);
    EXPECT_EQ(kept.substr(0, 5), "Atten");
}

// A megabyte caption is cut as its first few hundred characters are: what is kept depends on
// the width, not on how much is cut away.
TEST(FitTextWithEllipsis, AMegabyteIsCutAsItsBeginningIs) {
    fw::TBitmap bmp(10, 10);
    fw::TCanvas& c = bmp.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-12);
    std::string text;
    while (text.size() < (1u << 20)) text += "Attendance and grades of Ann Lee ";
    const std::string beginning = text.substr(0, 300);
    ASSERT_GT(c.TextWidth(beginning), 400);
    for (int minChars : {0, 1, 5})
        for (int width : {2, 10, 60, 151, 400})
            EXPECT_EQ(FitTextWithEllipsis(c, text, minChars, width), FitTextWithEllipsis(c, beginning, minChars, width))
                << minChars << " characters at least, " << width << " pixels";
}

TEST(ButtonBevel, NewLookUpFrames) {
    fw::TBitmap bmp(10, 8);
    fw::TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(fw::clWhite);
    c.FillRect(fw::Rect(0, 0, 10, 8));
    const fw::TRect inner = PaintButtonBevel(c, fw::Rect(0, 0, 10, 8), false, TButtonStyle::bsNew, false);
    EXPECT_EQ(inner, fw::Rect(3, 3, 7, 5));
    using fw::ColorToRGB;
    EXPECT_EQ(bmp.PixelColor(0, 0), ColorToRGB(fw::clBtnHighlight));
    EXPECT_EQ(bmp.PixelColor(5, 0), ColorToRGB(fw::clBtnHighlight));
    EXPECT_EQ(bmp.PixelColor(9, 0), ColorToRGB(fw::clWindowFrame));  // top-right belongs to the dark edge
    EXPECT_EQ(bmp.PixelColor(0, 7), ColorToRGB(fw::clWindowFrame));  // bottom-left too
    EXPECT_EQ(bmp.PixelColor(9, 7), ColorToRGB(fw::clWindowFrame));
    EXPECT_EQ(bmp.PixelColor(1, 1), ColorToRGB(fw::clBtnFace));
    EXPECT_EQ(bmp.PixelColor(8, 6), ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(bmp.PixelColor(2, 2), ColorToRGB(fw::clWhite));
}

TEST(ButtonBevel, DownFlatAndOldLook) {
    struct Case {
        bool down, flat;
        TButtonStyle style;
        fw::TColor topLeft, bottomRight;
        fw::TRect inner;
    };
    const Case cases[] = {
        {false, true, TButtonStyle::bsNew, fw::clBtnHighlight, fw::clBtnShadow, fw::Rect(2, 2, 8, 6)},
        {false, true, TButtonStyle::bsWin31, fw::clBtnHighlight, fw::clWindowFrame, fw::Rect(2, 2, 8, 6)},
        {true, true, TButtonStyle::bsAutoDetect, fw::clWindowFrame, fw::clBtnHighlight, fw::Rect(2, 2, 8, 6)},
        {true, false, TButtonStyle::bsNew, fw::clWindowFrame, fw::clBtnHighlight, fw::Rect(3, 3, 7, 5)},
        {false, false, TButtonStyle::bsWin31, fw::clWindowFrame, fw::clWindowFrame, fw::Rect(3, 3, 7, 5)},
    };
    for (const Case& k : cases) {
        fw::TBitmap bmp(10, 8);
        const fw::TRect inner = PaintButtonBevel(bmp.Canvas(), fw::Rect(0, 0, 10, 8), k.down, k.style, k.flat);
        EXPECT_EQ(inner, k.inner);
        EXPECT_EQ(bmp.PixelColor(3, 0), fw::ColorToRGB(k.topLeft));
        EXPECT_EQ(bmp.PixelColor(0, 3), fw::ColorToRGB(k.topLeft));
        EXPECT_EQ(bmp.PixelColor(3, 7), fw::ColorToRGB(k.bottomRight));
        EXPECT_EQ(bmp.PixelColor(9, 3), fw::ColorToRGB(k.bottomRight));
    }
}

TEST(NextFreeComponentName, SkipsNamesInUse) {
    fw::TComponent form;
    auto* a = new fw::TComponent(&form);
    a->SetName("Page1");
    auto* b = new fw::TComponent(&form);
    b->SetName("Page2");
    EXPECT_EQ(NextFreeComponentName(form, "Page"), "Page3");
    EXPECT_EQ(NextFreeComponentName(form, "Folder"), "Folder1");
    EXPECT_THROW(NextFreeComponentName(form, "1st page"), fw::EComponentError);
}

TEST(BitmapHelpers, EmbossAndTransparentDrawing) {
    fw::TBitmap src(4, 4);
    src.Canvas().Brush().SetColor(fw::clWhite);
    src.Canvas().FillRect(fw::Rect(0, 0, 4, 4));
    src.Canvas().SetPixel(1, 1, fw::clBlack);
    auto emb = MakeEmbossedBitmap(src, fw::clWhite);
    EXPECT_EQ(emb->PixelColor(1, 1), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(emb->PixelColor(2, 2), fw::ColorToRGB(fw::clBtnHighlight));
    EXPECT_EQ(emb->PixelColor(0, 0), fw::ColorToRGB(fw::clBtnFace));

    fw::TBitmap dest(8, 8);
    dest.Canvas().Brush().SetColor(fw::clRed);
    dest.Canvas().FillRect(fw::Rect(0, 0, 8, 8));
    // clDefault leaves out the bottom-left pixel's colour (white here); stretched twice.
    DrawBitmapPart(dest.Canvas(), 0, 0, 8, 8, fw::Rect(0, 0, 0, 0), src, fw::clDefault);
    EXPECT_EQ(dest.PixelColor(0, 0), fw::clRed);
    EXPECT_EQ(dest.PixelColor(2, 2), fw::clBlack);
    EXPECT_EQ(dest.PixelColor(3, 3), fw::clBlack);
    EXPECT_EQ(dest.PixelColor(4, 4), fw::clRed);
    // clNone draws every pixel.
    DrawBitmapPart(dest.Canvas(), 4, 4, 0, 0, fw::Rect(0, 0, 2, 2), src, fw::clNone);
    EXPECT_EQ(dest.PixelColor(4, 4), fw::clWhite);
    EXPECT_EQ(dest.PixelColor(5, 5), fw::clBlack);
    EXPECT_EQ(dest.PixelColor(6, 6), fw::clRed);
}

TEST(ModuleBitmap, LoadsRegisteredBitmapResources) {
    fw::TBitmap arrow(9, 5, fw::TPixelFormat::pf24bit);
    arrow.Canvas().Brush().SetColor(fw::clFuchsia);
    arrow.Canvas().FillRect(fw::Rect(0, 0, 9, 5));
    arrow.Canvas().SetPixel(4, 0, fw::clBlack);
    fw::TMemoryStream ms;
    arrow.SaveToStream(ms);
    static std::string bytes;
    bytes = ms.DataString();
    fw::RegisterResource("TEST_ARROW_UP", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    static const std::string junk = "not a bitmap";
    fw::RegisterResource("TEST_JUNK", reinterpret_cast<const uint8_t*>(junk.data()), junk.size());
    auto loaded = ModuleBitmap("test_arrow_up");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 9);
    EXPECT_EQ(loaded->PixelColor(4, 0), fw::clBlack);
    EXPECT_EQ(loaded->PixelColor(0, 0), fw::clFuchsia);
    EXPECT_EQ(ModuleBitmap("TEST_JUNK"), nullptr);
    EXPECT_EQ(ModuleBitmap("NO_SUCH_BITMAP"), nullptr);
    fw::UnregisterResource("TEST_ARROW_UP");
    fw::UnregisterResource("TEST_JUNK");
}

TEST(ModuleCursor, CursorResourcesKeepTheirHotSpot) {
    // A 16 x 16 monochrome cursor file: directory, one entry (hot spot 3, 5), a 40-byte header
    // (height doubled for the two masks), two colours, XOR rows, AND rows, bottom-up.
    static std::string cur;
    auto put16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto put32 = [&](std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
    std::string image;
    put32(image, 40), put32(image, 16), put32(image, 32), put16(image, 1), put16(image, 1);
    put32(image, 0), put32(image, 0), put32(image, 0), put32(image, 0), put32(image, 2), put32(image, 0);
    put32(image, 0), put32(image, 0x00FFFFFF);
    for (int y = 0; y < 16; ++y) image += std::string("\x0F\xF0\0\0", 4);   // XOR
    for (int y = 0; y < 16; ++y) image += std::string("\xFF\x00\0\0", 4);   // AND: left half clear
    cur.clear();
    put16(cur, 0), put16(cur, 2), put16(cur, 1);
    cur += char(16), cur += char(16), cur += char(0), cur += char(0);
    put16(cur, 3), put16(cur, 5), put32(cur, uint32_t(image.size())), put32(cur, 22);
    cur += image;
    fw::RegisterResource("TEST_POINTER", reinterpret_cast<const uint8_t*>(cur.data()), cur.size());
    const uintptr_t c = ModuleCursor("test_pointer");
    ASSERT_NE(c, 0u);
    EXPECT_EQ(fw::CursorHotSpot(c), fw::TPoint(3, 5));
    EXPECT_EQ(ModuleCursor("NO_SUCH_CURSOR"), 0u);
    // Installed in the screen's cursor table, a found cursor shows; an unknown name leaves the
    // number showing the default arrow.
    fw::EnsureApplication();
    ASSERT_NE(fw::Screen, nullptr);
    fw::Screen->SetCursors(7, c);
    EXPECT_EQ(fw::Screen->Cursors(7), c);
    fw::Screen->SetCursors(7, ModuleCursor("NO_SUCH_CURSOR"));
    EXPECT_EQ(fw::Screen->Cursors(7), fw::Screen->Cursors(fw::crArrow));
    EXPECT_NE(fw::Screen->Cursors(7), c);
    static const std::string junk = "not a cursor at all, but long enough to be looked at: 0123456789012345678901234567890123456789";
    fw::RegisterResource("TEST_JUNK_CURSOR", reinterpret_cast<const uint8_t*>(junk.data()), junk.size());
    EXPECT_EQ(ModuleCursor("TEST_JUNK_CURSOR"), 0u);
    fw::UnregisterResource("TEST_POINTER");
    fw::UnregisterResource("TEST_JUNK_CURSOR");
}
}  // namespace ui_support_test
