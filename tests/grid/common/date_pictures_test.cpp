#include "grid/common/date_pictures.h"

#include <gtest/gtest.h>

#include "framework/core/format_settings.h"

using namespace grid;

namespace {
struct LocaleScope {
    fw::TFormatSettings saved = fw::FormatSettings();
    LocaleScope(const std::string& format, char sep) {
        fw::FormatSettings().ShortDateFormat = format;
        fw::FormatSettings().DateSeparator = sep;
    }
    ~LocaleScope() { fw::FormatSettings() = saved; }
};
}  // namespace

TEST(DatePictures, DisplayPictureFollowsTheLocale) {
    struct {
        const char* format;
        char sep;
        int order;
        const char* two;
        const char* four;
    } cases[] = {
        {"M/d/yyyy", '/', 1, "M/D/YYYY", "M/D/YYYY"},
        {"dd.MM.yy", '.', 2, "DD.MM.YY", "DD.MM.YYYY"},
        {"yyyy-MM-dd", '-', 0, "YYYY-MM-DD", "YYYY-MM-DD"},
        {"gg ee/M/d", '/', 0, "YY/M/D", "YYYY/M/D"},
        {"", '/', 1, "M/D/YY", "M/D/YYYY"},
    };
    for (const auto& c : cases) {
        LocaleScope scope(c.format, c.sep);
        EXPECT_EQ(DateOrder(), c.order) << c.format;
        EXPECT_EQ(DateDisplayPicture(false), c.two) << c.format;
        EXPECT_EQ(DateDisplayPicture(true), c.four) << c.format;
    }
}

TEST(DatePictures, ExpandYearToken) {
    EXPECT_EQ(ExpandYearToken("DD.MM.YY"), "DD.MM.YYyy");
    EXPECT_EQ(ExpandYearToken("MM/DD/YY"), "MM/DD/YYyy");
    EXPECT_EQ(ExpandYearToken("yy/mm/dd"), "yyyy/mm/dd");
    EXPECT_EQ(ExpandYearToken("YYYY-MM-DD"), "YYYY-MM-DD");
    EXPECT_EQ(ExpandYearToken("MM/DD"), "MM/DD");
}

TEST(DatePictures, AmPmTokens) {
    EXPECT_EQ(RemoveAmPmToken("h:nn AM/PM"), "h:nn");
    EXPECT_EQ(RemoveAmPmToken("h:nn a/p"), "h:nn");
    EXPECT_EQ(RemoveAmPmToken("ampm h:nn"), "h:nn");
    EXPECT_EQ(RemoveAmPmToken("hh:nn"), "hh:nn");
    EXPECT_TRUE(LocaleHasAmPm());
    fw::TFormatSettings saved = fw::FormatSettings();
    fw::FormatSettings().TimeAMString = fw::FormatSettings().TimePMString = "";
    EXPECT_FALSE(LocaleHasAmPm());
    fw::FormatSettings() = saved;
}
