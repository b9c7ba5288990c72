// A damaged settings file met by the program's start, end to end: a NUL in the middle of the
// file, or the file saved as Unicode (UTF-16) by an editor. The start says so, keeps the
// original byte for byte beside it before it writes the file, and the teacher finds every
// setting that could be read: the account, the grade scales and the lists of tests and
// reports, on screen and in the file the program writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "support/damage_forms.h"

namespace damaged_settings_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

struct Damage {
    const char* Name;
    std::string (*Apply)(const std::string&);
};

std::string NulInTheMiddle(const std::string& bytes) {
    std::string b = bytes;
    b[b.size() / 2] = '\0';
    return b;
}

std::string SavedAsUnicode(const std::string& bytes) { return testsupport::Utf16Text(bytes); }

// What a reader of the damaged bytes finds: the settings the start must not lose.
struct Readable {
    std::vector<std::string> Tests, Reports, Scales;
    std::string Name, Password, School;
};

Readable ReadableIn(const std::string& bytes) {
    data::TMemIniFile store("");
    store.LoadFromText(bytes);
    Readable r;
    auto names = [&](const std::string& prefix, const std::string& key) {
        std::vector<std::string> out;
        for (const int64_t n : data::SectionNumbers(store, prefix, 1)) {
            const std::string v = data::TrimRightBlanks(store.ReadString(prefix + std::to_string(n), key, ""));
            if (!v.empty()) out.push_back(v);
        }
        return out;
    };
    r.Tests = names("TEST", "N");
    r.Reports = names("REPORTS", "N");
    r.Scales = names("GSH", "NAM");
    r.Name = store.ReadString("GLOBALSETUP", "WN", "");
    r.Password = store.ReadString("GLOBALSETUP", "WP", "");
    r.School = store.ReadString("GLOBALSETUP", "SCHN", "");
    return r;
}

std::vector<std::string> IndexNames(data::FileIoObj& index) {
    std::vector<std::string> out;
    for (int i = 1; i <= data::IndexEntryCount(index); ++i) {
        std::string file, comment, name;
        data::GetIndexEntry(index, i, file, comment, name);
        out.push_back(data::TrimRightBlanks(name));
    }
    return out;
}

bool Holds(const std::vector<std::string>& all, const std::vector<std::string>& part) {
    return std::all_of(part.begin(), part.end(),
                       [&](const std::string& p) { return std::find(all.begin(), all.end(), p) != all.end(); });
}

class DamagedSettingsRoad : public AppRoad, public ::testing::WithParamInterface<Damage> {
protected:
    // The exams-and-reports folder of a registered teacher who made a grade scale of her own.
    std::string TeachersSettings() {
        Seed("exams_and_reports");
        data::TMemIniFile ini(Folder.File("TSETUP.TST"));
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"WR", "1"}, {"WN", "JOHN DOE"}, {"WP", "SECRET"}, {"CLASSID", "17"}, {"EM", "john@school.test"},
                 {"SCHN", "Lincoln High"}, {"LBAKUD", StoredDate(0)}})
            ini.WriteString("GLOBALSETUP", key, value);
        data::ScaleSetType scales;
        data::SetBuiltInGradeScales(scales);
        data::AddGradeScale(scales, "Honors Scale");
        data::AddGradeDescription(scales, 3, "H", 95, 0, 0, "", 100, 0);
        data::AddGradeDescription(scales, 3, "P", 60, 0, 0, "", 70, 0);
        data::SaveGradeScales(scales, ini);
        return ini.FileText();
    }
};

}  // namespace

TEST_P(DamagedSettingsRoad, TheStartSaysSoAndKeepsEveryReadableSetting) {
    const std::string sound = TeachersSettings();
    const std::string damaged = GetParam().Apply(sound);
    const std::string path = Folder.File("TSETUP.TST");
    testsupport::WriteFile(path, damaged);
    const Readable readable = ReadableIn(damaged);
    // The account is among what can be read (the teacher is not asked to register again).
    ASSERT_EQ(readable.Name, "JOHN DOE");
    Dialogs.AnswerOk();
    Run([&] {
        // Said once, before anything else, with what was wrong and where the original is.
        ASSERT_GE(Dialogs.Count(), 1u);
        const std::string said = Dialogs.At(0).Text;
        EXPECT_EQ(said.rfind("The settings file " + path + " is damaged: ", 0), 0u) << said;
        EXPECT_NE(said.find("The damaged file was kept as " + path + ".DAMAGED before it was changed."), std::string::npos)
            << said;
        EXPECT_EQ(testsupport::ReadFile(path + ".DAMAGED"), damaged) << "the original was not kept whole";
        FinishStartup();

        // Every setting that could be read is the program's.
        EXPECT_EQ(data::GlobalSetup.WN, "JOHN DOE");
        EXPECT_EQ(data::GlobalSetup.WP, readable.Password);
        EXPECT_EQ(data::GlobalSetup.SCHN, readable.School.empty() ? "School Name" : readable.School);
        EXPECT_TRUE(Holds(data::GlobalScales.ScaleNames, readable.Scales))
            << ::testing::PrintToString(data::GlobalScales.ScaleNames);
        EXPECT_TRUE(Holds(IndexNames(data::TestIndex), readable.Tests)) << ::testing::PrintToString(IndexNames(data::TestIndex));
        EXPECT_TRUE(Holds(IndexNames(data::ReportsIndex), readable.Reports));
        if (std::string(GetParam().Name) == "SavedAsUnicode") {
            EXPECT_EQ(data::GlobalScales.ScaleNames,
                      (std::vector<std::string>{"Default GradeScale", "Pass/Fail GradeScale", "Honors Scale"}));
            EXPECT_EQ(IndexNames(data::TestIndex),
                      (std::vector<std::string>{"Algebra Quiz", "", "Cells", "Lost Exam", "Geometry"}));
            EXPECT_EQ(data::GlobalSetup.EM, "john@school.test");
            EXPECT_EQ(data::GlobalSetup.CLASSID, 17);
        }

        // The lists on the main window's pages show them.
        testsupport::FormDriver d = Drive(*TheMainForm);
        const std::vector<std::string> listed = Items(TheMainForm->SelectExamLB->Items());
        for (const std::string& test : readable.Tests)
            if (test != "Lost Exam") {
                EXPECT_NE(std::find(listed.begin(), listed.end(), test), listed.end()) << test;
            }
        Screenshot(*TheMainForm, "exams");
        ClickTab(d, shell::kPageReports);
        EXPECT_TRUE(Holds(Items(TheMainForm->SelectReportLB->Items()), readable.Reports));
        Screenshot(*TheMainForm, "reports");
        CloseMainWindow();
    });
    // The file the program wrote holds them, in the program's own characters, and reads sound.
    const std::string written = testsupport::ReadFile(path);
    data::TMemIniFile store("");
    store.LoadFromText(written);
    EXPECT_FALSE(data::CheckDocument(data::TDocumentKind::dkSettings, store).Damaged());
    EXPECT_EQ(IniValues(path, {"GLOBALSETUP/WN", "GLOBALSETUP/WP", "GLOBALSETUP/CLASSID"}),
              "JOHN DOE," + readable.Password + ",17");
    const Readable kept = ReadableIn(written);
    EXPECT_TRUE(Holds(kept.Scales, readable.Scales));
    EXPECT_TRUE(Holds(kept.Tests, readable.Tests));
    EXPECT_TRUE(Holds(kept.Reports, readable.Reports));
    EXPECT_EQ(testsupport::ReadFile(path + ".DAMAGED"), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSettingsRoad,
                         ::testing::Values(Damage{"NulInTheMiddle", NulInTheMiddle}, Damage{"SavedAsUnicode", SavedAsUnicode}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.Name); });

}  // namespace damaged_settings_road_test
