// Report (".RPT") and driver (".IO") files damaged in each of the ways a file gets damaged:
// opening writes nothing; the teacher is told (a file that holds no report at all is refused,
// with its reason); every object and item the damaged bytes still hold readably is read (the
// values that must survive are stated here, found in the bytes as text), and a count that
// cannot bound them takes every one present; the first save keeps the damaged original byte
// for byte beside it, and the file it writes holds everything read and reads sound.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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

// The damages of a document whose numbered sections prefix<n> a count key states. (Records past
// a count are ones the writer left after a deletion: no damage, see the past-count table.)
std::vector<testsupport::DamageForm> Damages(const std::string& countLine, const std::string& key) {
    std::vector<testsupport::DamageForm> all = testsupport::TextDamageForms();
    const std::string value = countLine.substr(countLine.find('=') + 1);
    all.push_back({"CountKeyByteChanged",
                   [=](const std::string& b) { return testsupport::ReplacedOnce(b, countLine, key + "X=" + value); }});
    all.push_back({"NegativeCount", [=](const std::string& b) { return testsupport::ReplacedOnce(b, countLine, key + "=-" + value); }});
    all.push_back({"RecordsMissingBelowTheCount",
                   [=](const std::string& b) { return testsupport::ReplacedOnce(b, countLine, key + "=9"); }});
    return all;
}

// A damage that spoils no record (the count alone, the text form, a stray byte before a
// section line): every record is still there to read.
bool SpoilsNoRecord(const std::string& damage) {
    return damage == "Utf16" || damage == "StrayByteBeforeASection" || damage == "CountKeyByteChanged" ||
           damage == "NegativeCount" || damage == "RecordsMissingBelowTheCount";
}

// The stated values of the damaged bytes still readable that are not among what was read.
std::vector<std::string> Lost(const std::string& damaged, const std::vector<std::string>& stated,
                              const std::vector<std::string>& read) {
    std::vector<std::string> lost;
    for (const std::string& m : testsupport::ReadableMarkers(damaged, stated))
        if (std::find(read.begin(), read.end(), m) == read.end()) lost.push_back(m);
    return lost;
}

int Said(const testsupport::ScriptedDialogs& dialogs, const std::string& start) {
    int n = 0;
    for (const auto& r : dialogs.Records())
        if (r.Text.rfind(start, 0) == 0) ++n;
    return n;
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
    report.Objects.back().Content = "Progress chart";
    fw::ForceDirectories(fw::ExtractFilePath(path));
    EXPECT_TRUE(SaveReportToFile(report, path));
    return ReadFile(path);
}

// The report's values, each on a line of its own in the file: what must survive a damage that
// leaves its line whole.
const std::vector<std::string> kReportValues = {"ROC=Dear <STUDF:Name>,~!~@!a1~your progress:", "GCH1=Student",
                                                "GCH3=Note", "NUMAC1=Absent", "NUMAC2=Tardy", "ROC=Progress chart"};

// The same lines from a report as read.
std::vector<std::string> ReportValues(const ReportType& report) {
    std::vector<std::string> values;
    for (const ReportObject& o : report.Objects) {
        values.push_back("ROC=" + data::EscapeLineBreaks(o.Content));
        for (size_t i = 0; i < o.ColumnHeadings.size(); ++i)
            values.push_back("GCH" + std::to_string(i + 1) + "=" + o.ColumnHeadings[i]);
        for (size_t i = 0; i < o.AttendanceCodes.size(); ++i)
            values.push_back("NUMAC" + std::to_string(i + 1) + "=" + o.AttendanceCodes[i]);
    }
    return values;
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
        EXPECT_EQ(opened, damage.Name != "Garbage") << dialogs.Last().Text;
        if (!opened) {
            // The open report stays, and its file is not the refused one.
            EXPECT_EQ(Said(dialogs, "The report file " + path + " is damaged and was not opened: "), 1);
            EXPECT_EQ(Kinds(report), std::vector<int>{rkText});
            continue;
        }
        EXPECT_EQ(Said(dialogs, "The report file " + path + " is damaged: "), 1);
        EXPECT_EQ(Lost(damaged, kReportValues, ReportValues(report)), std::vector<std::string>{});
        if (SpoilsNoRecord(damage.Name)) {
            EXPECT_EQ(Kinds(report), (std::vector<int>{rkText, rkGrid, rkAttendance, rkChart}));
            EXPECT_EQ(ReportValues(report),
                      (std::vector<std::string>{kReportValues[0], "ROC=", "GCH1=Student", "GCH2=Score", "GCH3=Note", "ROC=",
                                                "NUMAC1=Absent", "NUMAC2=Tardy", "ROC=Progress chart"}));
        }
        const std::vector<int> read = Kinds(report);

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
        std::vector<int> expected = read;
        expected.push_back(rkLine);
        EXPECT_EQ(Kinds(back), expected);
    }
}

// Saving a damaged report under another name keeps nothing (the damaged file is not
// replaced); a later save over the damaged file still keeps it first.
TEST(DamagedReport, TheOriginalIsKeptOnlyWhenItIsReplaced) {
    ReportScope scope;
    const std::string path = scope.Path();
    const std::string damaged = testsupport::ReplacedOnce(SoundReport(path), "NumO=4", "NumO=-4");
    WriteFile(path, damaged);
    ReportType report;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    ASSERT_TRUE(LoadReportFromFile(report, path));
    EXPECT_EQ(dialogs.Last().Text, "The report file " + path +
                                       " is damaged: it states a negative number of report objects.  What could be "
                                       "read was opened: 4 report objects (the file says -4).  When you save, the "
                                       "damaged file is first kept as " + path + ".DAMAGED.");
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

// The driver's item names, each on a line of its own in the file.
const std::vector<std::string> kDriverItems = {"FN=Default Setting",      "FN=Misc:Loop",         "FN=Student Fields:Name",
                                               "FN=Student Fields:ID Number", "FN=Misc:Next Student", "FN=Misc:End Loop"};

std::vector<std::string> ItemLines(const std::vector<FieldR>& fields) {
    std::vector<std::string> lines;
    for (const FieldR& f : fields) lines.push_back("FN=" + f.FN);
    return lines;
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

        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        data::CurrentDriverFile = path;
        scope.form.LoadDriver();
        EXPECT_EQ(ReadFile(path), damaged) << "written by opening";
        EXPECT_EQ(Said(dialogs, "The driver file " + path + " is damaged: "), 1);
        EXPECT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(Lost(damaged, kDriverItems, ItemLines(scope.form.Fields)), std::vector<std::string>{});
        if (SpoilsNoRecord(damage.Name)) {
            EXPECT_EQ(ItemLines(scope.form.Fields), kDriverItems);
        }
        const std::vector<std::string> read = ItemNames(scope.form.Fields);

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
        EXPECT_EQ(ItemNames(back.Fields), read);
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
