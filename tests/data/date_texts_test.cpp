#include "data/date_texts.h"

#include <gtest/gtest.h>

#include "framework/core/format_settings.h"

#include "data/ports.h"
#include "data/setup_file.h"
#include "grid/common/date_pictures.h"
#include "recording_dialogs.h"
#include "support/temp_folder.h"

namespace date_texts_test {

using namespace data;

namespace {

struct LocaleScope {
    fw::TFormatSettings saved = fw::FormatSettings();
    LocaleScope(const std::string& format, char sep) {
        fw::FormatSettings().ShortDateFormat = format;
        fw::FormatSettings().DateSeparator = sep;
    }
    ~LocaleScope() { fw::FormatSettings() = saved; }
};

struct FakeChooser : ISelectReportDialog {
    FakeChooser() { SetSelectReportDialog(this); }
    ~FakeChooser() override { SetSelectReportDialog(nullptr); }
    int ShowModal(const std::string& caption, const std::vector<std::string>& names, bool showNewFile,
                  int& selectedLine) override {
        Caption = caption;
        Names = names;
        NewShown = showNewFile;
        selectedLine = Line;
        return Result;
    }
    std::string Caption;
    std::vector<std::string> Names;
    bool NewShown = false;
    int Line = -1, Result = 2;
};

}  // namespace

TEST(DateTexts, LocaleConversions) {
    struct {
        const char* format;
        char sep;
        const char* local;
        const char* shortPicture;
        const char* longYear;
    } cases[] = {
        {"M/d/yyyy", '/', "12/22/2009", "M/D/YYYY", "M/D/YYYY"},
        {"dd.MM.yy", '.', "22.12.09", "DD.MM.YY", "DD.MM.YYYY"},
        {"yyyy-MM-dd", '-', "2009-12-22", "YYYY-MM-DD", "YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        LocaleScope scope(c.format, c.sep);
        InitLocaleDateFormats();
        EXPECT_EQ(LocaleShortDateFormat, c.shortPicture);
        EXPECT_EQ(LocaleLongYearDateFormat, c.longYear);
        EXPECT_EQ(StoredDateToLocal("12-22-2009"), c.local) << c.format;
        EXPECT_EQ(LocalDateToStored(c.local), "12-22-2009") << c.format;
    }
    EXPECT_EQ(StoredDateToLocal("13-22-2009"), "");
    EXPECT_EQ(LocalDateToStored("2/30/2009"), "");
    EXPECT_EQ(LocalDateToStored("yesterday"), "");
}

TEST(DateTexts, TimesAndLongDates) {
    EXPECT_EQ(StoredTimeTo12Hour("13:05:00"), "01:05 PM");
    EXPECT_EQ(StoredTimeTo12Hour("00:30:00"), "12:30 AM");
    EXPECT_EQ(StoredTimeTo12Hour("25:00:00"), "");
    struct {
        const char* stored;
        const char* text;
    } cases[] = {{"12-22-2009", "Tuesday December 22nd, 2009"}, {"03-01-2004", "Monday March 1st, 2004"},
                 {"03-23-2004", "Tuesday March 23rd, 2004"},    {"03-11-2004", "Thursday March 11th, 2004"},
                 {"03-31-2004", "Wednesday March 31st, 2004"},  {"03-02-2004", "Tuesday March 2nd, 2004"},
                 {"03-03-2004", "Wednesday March 3rd, 2004"},   {"03-12-2004", "Friday March 12th, 2004"},
                 {"03-13-2004", "Saturday March 13th, 2004"},   {"03-21-2004", "Sunday March 21st, 2004"},
                 {"99-99-2004", ""}};
    for (const auto& c : cases) EXPECT_EQ(StoredDateToLongText(c.stored), c.text);
}

TEST(ClassChooser, PicksFromTheClassIndex) {
    testsupport::TempProgramFolder home;
    OpenSetupFile();
    CreateFileIndexes();
    datatest::RecordingDialogs dialogs;
    FakeChooser chooser;
    int entry = 0;
    std::string file, comment, name;
    EXPECT_FALSE(SelectClassFile(true, entry, file, comment, name));
    EXPECT_EQ(dialogs.Last().Text, "There are currently no classes.  Please select GradeBook to create one first.");

    testsupport::WriteFile(home.File("GBOOKS/BIO.CSF"), "");
    AddIndexEntry(GbooksIndex, home.File("GBOOKS/BIO.CSF"), "Biology", "p2");
    AddIndexEntry(GbooksIndex, home.File("GBOOKS/GONE.CSF"), "Gone", "");
    chooser.Result = 1;
    chooser.Line = 0;
    ASSERT_TRUE(SelectClassFile(false, entry, file, comment, name));
    EXPECT_EQ(chooser.Caption, "Select Class");
    EXPECT_EQ(chooser.Names, (std::vector<std::string>{"Biology", "Gone"}));
    EXPECT_FALSE(chooser.NewShown);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(file, home.File("GBOOKS/BIO.CSF"));
    EXPECT_EQ(comment, "p2");
    EXPECT_EQ(name, "Biology");

    chooser.Line = 1;
    EXPECT_FALSE(SelectClassFile(false, entry, file, comment, name));
    EXPECT_EQ(dialogs.Last().Text, "Could not load class file [" + home.File("GBOOKS/GONE.CSF") + "]");
    chooser.Result = 6;
    ASSERT_TRUE(SelectClassFile(true, entry, file, comment, name));
    EXPECT_EQ(entry, -1);
    chooser.Result = 1;
    chooser.Line = -1;
    EXPECT_FALSE(SelectClassFile(true, entry, file, comment, name));
    chooser.Result = 2;
    chooser.Line = 0;
    EXPECT_FALSE(SelectClassFile(true, entry, file, comment, name));
    SetupFile.reset();
}
}  // namespace date_texts_test
