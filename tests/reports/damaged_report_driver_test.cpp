// Report (".RPT") and driver (".IO") files damaged in each of the ways a file gets damaged:
// opening writes nothing; the teacher is told (a file that holds no report at all is refused,
// with its reason); every object and item present is read whatever the counts say; the first
// save keeps the damaged original byte for byte beside it, and the file it writes holds
// everything read and reads sound.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/class_fixture.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"
#include "reports/report_document.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_report_driver_test {

using namespace reports;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The damages of a document whose numbered sections prefix<n> a count key states.
std::vector<testsupport::DamageForm> Damages(const std::string& countLine, const std::string& key) {
    std::vector<testsupport::DamageForm> all = testsupport::TextDamageForms();
    const std::string value = countLine.substr(countLine.find('=') + 1);
    all.push_back({"CountKeyByteChanged",
                   [=](const std::string& b) { return testsupport::ReplacedOnce(b, countLine, key + "X=" + value); }});
    all.push_back({"RecordsBeyondTheCount", [=](const std::string& b) { return testsupport::ReplacedOnce(b, countLine, key + "=1"); }});
    all.push_back({"RecordsMissingBelowTheCount",
                   [=](const std::string& b) { return testsupport::ReplacedOnce(b, countLine, key + "=9"); }});
    return all;
}

int Said(const testsupport::ScriptedDialogs& dialogs, const std::string& start) {
    int n = 0;
    for (const auto& r : dialogs.Records())
        if (r.Text.rfind(start, 0) == 0) ++n;
    return n;
}

// The numbered sections of the damaged bytes with one value each (what must not be lost).
std::vector<std::string> ReadableValues(const std::string& bytes, const std::string& prefix, int first,
                                        const std::string& key) {
    data::TMemIniFile store("");
    store.LoadFromText(bytes);
    std::vector<std::string> values;
    for (const int64_t n : data::SectionNumbers(store, prefix, first))
        values.push_back(store.ReadString(prefix + std::to_string(n), key, ""));
    return values;
}

struct ReportScope {
    datatest::ClassFixture fx;
    std::string Path() const { return fx.home.File("REPORTS/PROGRESS.RPT"); }
};

// Four objects: a letter, a grid of three columns, attendance codes and a chart.
std::string SoundReport(const std::string& path) {
    ReportType report;
    CreateReport(report);
    AddTextObject(report, "Dear <STUDF:Name>,\r\nyour progress:");
    SetGridObject(report, -1, glmStudents, false, false, false, false, {"<STUDF:Name>", "<STUDTF:Raw Score>", "x"},
                  {"Student", "Score", "Note"});
    SetAttendanceObject(report, -1, {"Absent", "Tardy"}, {true, true});
    AddChartObject(report);
    fw::ForceDirectories(fw::ExtractFilePath(path));
    EXPECT_TRUE(SaveReportToFile(report, path));
    return ReadFile(path);
}

std::vector<int> Kinds(const ReportType& report) {
    std::vector<int> kinds;
    for (const ReportObject& o : report.Objects) kinds.push_back(o.Kind);
    return kinds;
}

}  // namespace

TEST(DamagedReport, OpensWithWhatWasReadSaysSoAndTheFirstSaveKeepsTheOriginal) {
    ReportScope scope;
    const std::string path = scope.Path();
    const std::string sound = SoundReport(path);
    for (const testsupport::DamageForm& damage : Damages("NumO=4", "NumO")) {
        SCOPED_TRACE(damage.Name);
        std::filesystem::remove(path + ".DAMAGED");
        const std::string damaged = damage.Apply(sound);
        ASSERT_NE(damaged, sound);
        WriteFile(path, damaged);
        std::vector<int> readable;
        for (const std::string& kind : ReadableValues(damaged, "RHEAD", 1, "ROT")) readable.push_back(data::SafeStrToInt(kind));

        ReportType report;
        CreateReport(report);
        AddTextObject(report, "open before");
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        const bool opened = LoadReportFromFile(report, path);
        EXPECT_EQ(ReadFile(path), damaged) << "written by opening";
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));
        EXPECT_EQ(dialogs.Count(), 1u);
        // Only what holds nothing of a report is refused.
        EXPECT_EQ(opened, damage.Name != "Empty" && damage.Name != "Garbage") << dialogs.Last().Text;
        if (!opened) {
            // The open report stays, and its file is not the refused one.
            EXPECT_EQ(Said(dialogs, "The report file " + path + " is damaged and was not opened: "), 1);
            EXPECT_EQ(Kinds(report), std::vector<int>{rkText});
            continue;
        }
        EXPECT_EQ(Said(dialogs, "The report file " + path + " is damaged: "), 1);
        EXPECT_EQ(Kinds(report), readable);
        if (damage.Name == "Utf16" || damage.Name == "CountKeyByteChanged" || damage.Name == "RecordsBeyondTheCount") {
            EXPECT_EQ(Kinds(report), (std::vector<int>{rkText, rkGrid, rkAttendance, rkChart}));
            EXPECT_EQ(report.Objects[1].ColumnHeadings, (std::vector<std::string>{"Student", "Score", "Note"}));
            EXPECT_EQ(report.Objects[2].AttendanceCodes, (std::vector<std::string>{"Absent", "Tardy"}));
        }

        // The teacher adds a line and saves over the file.
        dialogs.ClearRecords();
        AddLineObject(report);
        ASSERT_TRUE(SaveReportToFile(report, path));
        EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged) << "the original was not kept whole";
        ASSERT_TRUE(SaveReportToFile(report, path));
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED2")) << "kept twice";
        EXPECT_EQ(dialogs.Count(), 0u);

        ReportType back;
        testsupport::ScriptedDialogs quiet;
        ASSERT_TRUE(LoadReportFromFile(back, path));
        EXPECT_EQ(quiet.Count(), 0u) << "the file written reads damaged";
        std::vector<int> expected = readable;
        expected.push_back(rkLine);
        EXPECT_EQ(Kinds(back), expected);
    }
}

// Saving a damaged report under another name keeps nothing (the damaged file is not
// replaced); a later save over the damaged file still keeps it first.
TEST(DamagedReport, TheOriginalIsKeptOnlyWhenItIsReplaced) {
    ReportScope scope;
    const std::string path = scope.Path();
    const std::string damaged = testsupport::ReplacedOnce(SoundReport(path), "NumO=4", "NumO=2");
    WriteFile(path, damaged);
    ReportType report;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    ASSERT_TRUE(LoadReportFromFile(report, path));
    EXPECT_EQ(dialogs.Last().Text, "The report file " + path +
                                       " is damaged: it holds more report objects than it says.  What could be read was "
                                       "opened: 4 report objects (the file says 2).  When you save, the damaged file is "
                                       "first kept as " + path + ".DAMAGED.");
    const std::string other = scope.fx.home.File("REPORTS/OTHER.RPT");
    ASSERT_TRUE(SaveReportToFile(report, other));
    EXPECT_FALSE(std::filesystem::exists(other + ".DAMAGED"));
    EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));
    ASSERT_TRUE(SaveReportToFile(report, path));
    EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged);
    // A read-only damaged file is refused, and nothing is kept for it.
    const std::string locked = scope.fx.home.File("REPORTS/LOCKED.RPT");
    WriteFile(locked, damaged);
    ASSERT_TRUE(LoadReportFromFile(report, locked));
    ::chmod(locked.c_str(), 0444);
    EXPECT_FALSE(SaveReportToFile(report, locked));
    ::chmod(locked.c_str(), 0644);
    EXPECT_EQ(ReadFile(locked), damaged);
    EXPECT_FALSE(std::filesystem::exists(locked + ".DAMAGED"));
}

// ---- drivers ----

struct DriverScope {
    datatest::ClassFixture fx;
    TDriverSetup form{nullptr};
    DriverScope() { fw::ForceDirectories(fx.home.File("DRIVERS")); }
    ~DriverScope() { data::CurrentDriverFile = data::kUnnamedDriver; }
    std::string Path() const { return fx.home.File("DRIVERS/NAMES.IO"); }
};

// A registered export driver of six items.
std::string SoundDriver(const std::string& path) {
    TDriverFile d;
    d.DN = "Names";
    d.FTYPE = "EXPORT";
    d.TUSERM = "Pick the class first.";
    d.Fields = {DefaultDriverItem()};
    for (const char* item : {"Misc:Loop", "Student Fields:Name", "Student Fields:ID Number", "Misc:Next Student", "Misc:End Loop"}) {
        FieldR f;
        f.FN = item;
        d.Fields.push_back(f);
    }
    data::TMemIniFile store("");
    WriteDriverFile(store, d);
    WriteFile(path, store.FileText());
    data::AddIndexEntry(data::DriversIndex, path, "Names", "EXPORT");
    return store.FileText();
}

std::vector<std::string> ItemNames(const std::vector<FieldR>& fields) {
    std::vector<std::string> names;
    for (const FieldR& f : fields) names.push_back(f.FN);
    return names;
}

TEST(DamagedDriver, OpensWithEveryItemSaysSoAndTheFirstSaveKeepsTheOriginal) {
    DriverScope scope;
    const std::string path = scope.Path();
    const std::string sound = SoundDriver(path);
    for (const testsupport::DamageForm& damage : Damages("NF=6", "NF")) {
        SCOPED_TRACE(damage.Name);
        std::filesystem::remove(path + ".DAMAGED");
        const std::string damaged = damage.Apply(sound);
        ASSERT_NE(damaged, sound);
        WriteFile(path, damaged);
        const std::vector<std::string> readable = ReadableValues(damaged, "Driver", 1, "FN");

        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        data::CurrentDriverFile = path;
        scope.form.LoadDriver();
        EXPECT_EQ(ReadFile(path), damaged) << "written by opening";
        EXPECT_EQ(Said(dialogs, "The driver file " + path + " is damaged: "), 1);
        EXPECT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(ItemNames(scope.form.Fields), readable);
        if (damage.Name == "Utf16" || damage.Name == "CountKeyByteChanged" || damage.Name == "RecordsBeyondTheCount") {
            EXPECT_EQ(readable.size(), 6u);
        }

        // Saved again from the editor, as the teacher's OK does.
        dialogs.ClearRecords();
        scope.form.NewDriver = false;
        scope.form.IndexEntry = 1;
        scope.form.DriverName = "Names";
        ASSERT_TRUE(scope.form.SaveDriver());
        EXPECT_EQ(ReadFile(path + ".DAMAGED"), damaged) << "the original was not kept whole";
        ASSERT_TRUE(scope.form.SaveDriver());
        EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED2")) << "kept twice";
        EXPECT_EQ(dialogs.Count(), 0u);

        data::TMemIniFile written("");
        written.LoadFromText(ReadFile(path));
        EXPECT_FALSE(data::CheckDocument(data::TDocumentKind::dkDriver, written).Damaged());
        TDriverFile back;
        ReadDriverFile(written, back);
        EXPECT_EQ(ItemNames(back.Fields), readable);
    }
}

// A new driver started after a damaged one was opened keeps nothing of it.
TEST(DamagedDriver, ANewDriverForgetsTheDamagedOne) {
    DriverScope scope;
    const std::string path = scope.Path();
    const std::string damaged = SoundDriver(path).substr(0, 60);
    WriteFile(path, damaged);
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    data::CurrentDriverFile = path;
    scope.form.LoadDriver();
    scope.form.StartNewDriver();
    scope.form.DriverName = "Grades";
    ASSERT_TRUE(scope.form.SaveDriver());
    EXPECT_NE(data::CurrentDriverFile, path);
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_FALSE(std::filesystem::exists(path + ".DAMAGED"));
}

}  // namespace damaged_report_driver_test
