#include <gtest/gtest.h>

#include "controls/version_info.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace version_info_test {

using namespace controls;

TEST(VersionInfo, VersionTextsAsNumbers) {
    const std::pair<const char*, double> cases[] = {
        {"4.72.3110.1", 4.72}, {"5.0", 5.0}, {"1.72", 1.72}, {"6", 6.0},
        {"abc", 0.0}, {"", 0.0}, {"1.2", 1.2}, {"12345.678.9", 12345.0}, {"x.y.z", 0.0},
        {"123.4567.8", 123.45}, {"1.2b", 0.0},
    };
    for (auto [text, number] : cases) EXPECT_DOUBLE_EQ(VersionTextToNumber(text), number) << text;
}

TEST(VersionInfo, ReadsTheProgramsOwnRecord) {
    TUtVersionInfo info(nullptr);
    EXPECT_FALSE(info.FileName().empty());  // the program's own file
    EXPECT_FALSE(info.VersionRead());
    EXPECT_DOUBLE_EQ(info.FileVersionNumber(), 1.72);
    EXPECT_TRUE(info.VersionRead());
    EXPECT_EQ(info.FileVersion(), "1.72.0.0");
    EXPECT_EQ(info.ProductVersion(), "1.72");
    EXPECT_EQ(info.ProductName(), "Tallibar");
    EXPECT_EQ(info.FileVersionMS(), (1u << 16) | 72u);
    EXPECT_EQ(info.TranslationCount(), 1);
    EXPECT_EQ(info.ReadVersionInfo("ProductName"), "Tallibar");
    try {
        info.ReadVersionInfo("NoSuchKey");
        FAIL();
    } catch (const EUtVersionInfoError& e) {
        EXPECT_EQ(e.ErrorCode, 134);
        EXPECT_EQ(e.Message, "The specified key cannnot be found in version info");
    }
}

TEST(VersionInfo, MissingFilesAndFilesWithoutRecord) {
    testsupport::TempProgramFolder home;
    TUtVersionInfo info(nullptr);
    const std::string before = info.FileName();
    try {
        info.SetFileName(home.File("nothing.exe"));
        FAIL();
    } catch (const EUtVersionInfoError& e) {
        EXPECT_EQ(e.ErrorCode, 73);
        EXPECT_EQ(e.Message, "Error opening file");
    }
    EXPECT_EQ(info.FileName(), before);
    testsupport::WriteFile(home.File("plain.bin"), "no version here");
    info.SetFileName(home.File("plain.bin"));
    try {
        info.FileVersionNumber();
        FAIL();
    } catch (const EUtVersionInfoError& e) {
        EXPECT_EQ(e.ErrorCode, 100);
        EXPECT_EQ(e.Message, "File does not contain version info");
    }
}

TEST(FolderBrowser, SelectedFolderLosesOneTrailingSeparator) {
    TUtBrowser b(nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Backup\\", "C:\\Backup"}, {"C:\\", "C:\\"}, {"C:", "C:\\"},
        {"/home/teacher/backups/", "/home/teacher/backups"}, {"/", "/"}, {"", ""},
    };
    for (auto [in, out] : cases) {
        b.SetSelectedFolder(in);
        EXPECT_EQ(b.SelectedFolder(), out) << in;
    }
}

TEST(FolderBrowser, DefaultsAndFlags) {
    TUtBrowser b(nullptr);
    EXPECT_EQ(b.Options(), TUtBrowseOptions{TUtBrowseOption::boReturnOnlyDirs});
    EXPECT_EQ(b.Position(), TUtBrowsePosition::bpScreenCenter);
    EXPECT_EQ(b.SpecialRootFolder(), TUtSpecialRootFolder::sfNone);
    EXPECT_EQ(b.BrowseFlags(), 0x0001u);
    b.SetStatusText("Pick one");
    b.SetOptions({TUtBrowseOption::boEditBox, TUtBrowseOption::boDontGoBelowDomain});
    EXPECT_EQ(b.BrowseFlags(), 0x0016u);
    b.SetSpecialRootFolder(TUtSpecialRootFolder::sfPersonal);
    EXPECT_EQ(b.SpecialRootFolderID(), 5);
    b.SetOptions({TUtBrowseOption::boBrowseForComputer, TUtBrowseOption::boBrowseForPrinter,
                  TUtBrowseOption::boReturnOnlyAncestors, TUtBrowseOption::boShowFiles});
    EXPECT_EQ(b.BrowseFlags(), 0x1000u | 0x2000u | 0x8u | 0x4000u | 0x4u);
    const std::pair<TUtSpecialRootFolder, int> ids[] = {
        {TUtSpecialRootFolder::sfAltStartup, 29}, {TUtSpecialRootFolder::sfFonts, 20},
        {TUtSpecialRootFolder::sfTemplates, 21},  {TUtSpecialRootFolder::sfNone, 0},
        {TUtSpecialRootFolder::sfInternet, 1},    {TUtSpecialRootFolder::sfCookies, 33},
        {TUtSpecialRootFolder::sfDrives, 17},     {TUtSpecialRootFolder::sfStartup, 7}};
    for (auto [f, id] : ids) EXPECT_EQ(SpecialFolderID(f), id) << static_cast<int>(f);
}

TEST(FolderBrowser, ScriptedBrowseReturnsTheChosenFolder) {
    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    TUtBrowser b(nullptr);
    b.SetCaption("Please select the location for the backup file.");
    int shown = 0, changed = 0;
    b.OnShow = [&](fw::TObject*) { ++shown; };
    b.OnSelChanged = [&](fw::TObject*) { ++changed; };
    dialogs.AnswerFolder(home.Path());
    ASSERT_TRUE(b.Execute());
    EXPECT_EQ(dialogs.Last().Kind, testsupport::DialogKind::BrowseFolder);
    EXPECT_EQ(dialogs.Last().Caption, "Please select the location for the backup file.");
    EXPECT_EQ(b.SelectedFolder() + "/", home.Path());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(b.DisplayName().empty());

    // Cancelling keeps the last selection; a folder that does not exist is no choice.
    const std::string kept = b.SelectedFolder();
    dialogs.Cancel();
    EXPECT_FALSE(b.Execute());
    EXPECT_EQ(b.SelectedFolder(), kept);
    EXPECT_TRUE(b.DisplayName().empty());
    dialogs.AnswerFolder(home.File("not-there"));
    EXPECT_FALSE(b.Execute());
    EXPECT_EQ(b.SelectedFolder(), kept);
    testsupport::WriteFile(home.File("a-file"), "x");
    dialogs.AnswerFolder(home.File("a-file"));
    EXPECT_FALSE(b.Execute());
}

TEST(FolderBrowser, OlderShellRefusesOptionsBeforeAnyDialog) {
    testsupport::ScriptedDialogs dialogs;
    SetShellLibraryVersion(4.0);
    TUtBrowser b(nullptr);
    SetShellLibraryVersion(6.0);
    EXPECT_DOUBLE_EQ(b.ShellVersion(), 4.0);
    b.SetOptions({TUtBrowseOption::boEditBox});
    try {
        b.Execute();
        FAIL();
    } catch (const EUtShellError& e) {
        EXPECT_EQ(e.ErrorCode, 110);
        EXPECT_EQ(e.Message, "Operation not supported in this version of the shell");
    }
    EXPECT_EQ(dialogs.Count(), 0u);
    EXPECT_THROW(b.SetSpecialRootFolder(TUtSpecialRootFolder::sfInternet), EUtShellError);
    EXPECT_THROW(b.SetSpecialRootFolder(TUtSpecialRootFolder::sfHistory), EUtShellError);
    b.SetSpecialRootFolder(TUtSpecialRootFolder::sfDesktop);
    EXPECT_EQ(b.SpecialRootFolderID(), 0);
}
}  // namespace version_info_test
