// The ".RPT" report file: section RHEAD with the object count, page loop and term, then
// RHEAD0 (the options) and RHEAD1..n (the objects), keys in a fixed order. Strings carry the
// line-break escaping except the few kept plain. Every object and list item present is read,
// whatever the counts say; only a file that holds no report section at all is refused.
#include <algorithm>
#include <memory>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "reports/report_document.h"

namespace reports {
namespace {

using fw::IntToStr;

const char* const kHead = "RHEAD";

std::string SectionName(int i) { return kHead + IntToStr(i); }

struct Reader {
    data::TCustomIniFile& ini;
    std::string section;
    data::TDocumentCheck& check;

    std::string Text(const std::string& key, const std::string& def) {
        return data::ReadEscapedString(ini, section, key, def);
    }
    std::string Plain(const std::string& key, const std::string& def) { return ini.ReadString(section, key, def); }
    int32_t Int(const std::string& key, const std::string& def) { return data::SafeStrToInt(Plain(key, def)); }
    bool Bool(const std::string& key, bool def) { return ini.ReadBool(section, key, def); }
    // A count the file states; false when it lies outside 0..bound, which is damage (said in
    // the check).
    bool Count(const std::string& key, int bound, const char* what, int32_t& n) {
        n = Int(key, "0");
        if (n >= 0 && n <= bound) return true;
        check.Found("section " + section + " states " + IntToStr(n) + " " + what + " (" + key +
                    "), more than a report can hold");
        return false;
    }
    // The highest n of the keys key<n> the section holds, up to bound (0 when none).
    int HighestHeld(const std::string& key, int bound) {
        std::vector<std::string> keys;
        ini.ReadSection(section, keys);
        int64_t highest = 0;
        for (const std::string& k : keys) {
            const int64_t n = data::NumberAfterPrefix(k, key);
            if (n <= bound) highest = std::max(highest, n);
        }
        return static_cast<int>(highest);
    }
    // A list of key<1..n>: as many items as the count states, and every item present beyond
    // it (a damaged count hides none).
    std::vector<std::string> List(const std::string& key, int bound, const char* what, bool plain) {
        int32_t stated = 0;
        if (!Count(key, bound, what, stated)) stated = 0;
        const int n = std::max<int>(stated, HighestHeld(key, bound));
        std::vector<std::string> out;
        out.reserve(static_cast<size_t>(n));
        for (int j = 1; j <= n; ++j) out.push_back(plain ? Plain(key + IntToStr(j), "") : Text(key + IntToStr(j), ""));
        return out;
    }
};

struct Writer {
    data::TCustomIniFile& ini;
    std::string section;

    void Text(const std::string& key, const std::string& value) { data::WriteEscapedString(ini, section, key, value); }
    void Plain(const std::string& key, const std::string& value) { ini.WriteString(section, key, value); }
    void Int(const std::string& key, int64_t value) { ini.WriteString(section, key, IntToStr(value)); }
    void Bool(const std::string& key, bool value) { ini.WriteBool(section, key, value); }
    void List(const std::string& key, const std::vector<std::string>& items, bool plain) {
        Int(key, static_cast<int64_t>(items.size()));
        for (size_t j = 0; j < items.size(); ++j) {
            const std::string k = key + IntToStr(static_cast<int64_t>(j + 1));
            if (plain) Plain(k, items[j]);
            else Text(k, items[j]);
        }
    }
};

ReportObject ReadObject(Reader r) {
    ReportObject o;
    o.Font = InitObjectFont();
    o.Kind = r.Int("ROT", "0");
    o.Content = r.Text("ROC", "");
    o.Centred = r.Bool("CEN", false);
    o.PlannerFile = r.Text("LSN_F", "");
    o.StartDay = r.Text("LSN_DS", data::TodayText());
    o.EndDay = r.Text("LSN_DE", data::TodayText());
    o.NoneCaption = r.Text("RNONC", "");
    o.Box = r.Bool("ROB", false);
    o.BoxCaption = r.Text("ROBC", "");
    const std::string face = r.Text("FN", "");
    if (!face.empty()) o.Font.SetName(face);
    o.Font.SetSize(r.Int("FS", "8"));
    o.Font.SetColor(r.Int("FC", "0"));
    fw::TFontStyles style;
    if (r.Bool("FNBON", false)) style.Include(fw::TFontStyle::fsBold);
    if (r.Bool("FNION", false)) style.Include(fw::TFontStyle::fsItalic);
    if (r.Bool("FNUON", false)) style.Include(fw::TFontStyle::fsUnderline);
    if (r.Bool("FNSON", false)) style.Include(fw::TFontStyle::fsStrikeOut);
    o.Font.SetStyle(style);
    if (o.Kind == rkGrid) {
        o.RowSource = r.Int("GLM", "0");
        o.ColumnHeadings = r.List("GCH", kMaxReportColumns, "column headings", false);
        o.ColumnTemplates = r.List("GCV", kMaxReportColumns, "column templates", false);
        // Widths are not stored: every column is measured again. A count that cannot be
        // taken gives each column one.
        int32_t widths = 0;
        o.ColumnWidths.assign(r.Count("GCW", kMaxReportColumns, "column widths", widths)
                                  ? static_cast<size_t>(widths)
                                  : std::max(o.ColumnHeadings.size(), o.ColumnTemplates.size()),
                              -1);
        o.TermTotals = r.Bool("STT", false);
        o.CategoryTotals = r.Bool("SCTT", false);
        o.AttendanceDays = r.Int("GATTNDM", "0");
        o.AddAttendanceCodes = r.Bool("GATTNDAADC", false);
        o.FinalTotals = r.Bool("SFTT", false);
        o.Lines = r.Int("GLINEM", "0");
    }
    o.GradeBook = r.Bool("ISGRBK", false);
    o.IDMode = r.Int("IDMODEN", "0");
    if (o.Kind == rkAttendance) o.AttendanceCodes = r.List("NUMAC", kMaxReportCodes, "attendance codes", true);
    if (o.Kind == rkGradeScale) {
        o.GradeScale = r.Plain("O5GS", "");
        o.ShowPercent = r.Bool("O5SE", false);
        o.ShowPoints = r.Bool("O5SP", false);
    }
    if (o.Kind == rkChart) {
        o.VerticalData = r.Plain("VERTDATA", "");
        o.HorizontalData = r.Plain("HORZDATA", "");
        o.Marks = r.Bool("SMARKS", true);
        const std::string chartType = r.Plain("R7_G", "0");
        if (!fw::TryStrToInt(chartType, o.ChartType)) {
            o.ChartType = 0;
            r.check.Found("the chart type \"" + chartType + "\" (R7_G) in section " + r.section + " is not a number");
        }
        o.ThreeD = r.Bool("R7_3D", true);
        o.Names = r.Bool("R7_LN", false);
    }
    return o;
}

void WriteObject(Writer w, const ReportObject& o) {
    w.Int("ROT", o.Kind);
    w.Text("ROC", o.Content);
    w.Bool("CEN", o.Centred);
    w.Text("LSN_F", o.PlannerFile);
    w.Text("LSN_DS", o.StartDay);
    w.Text("LSN_DE", o.EndDay);
    w.Text("RNONC", o.NoneCaption);
    w.Bool("ROB", o.Box);
    w.Text("ROBC", o.BoxCaption);
    w.Text("FN", o.Font.Name());
    w.Int("FS", o.Font.Size());
    w.Int("FC", o.Font.Color());
    w.Bool("FNBON", o.Font.Style().Contains(fw::TFontStyle::fsBold));
    w.Bool("FNION", o.Font.Style().Contains(fw::TFontStyle::fsItalic));
    w.Bool("FNUON", o.Font.Style().Contains(fw::TFontStyle::fsUnderline));
    w.Bool("FNSON", o.Font.Style().Contains(fw::TFontStyle::fsStrikeOut));
    if (o.Kind == rkGrid) {
        w.Int("GLM", o.RowSource);
        w.List("GCH", o.ColumnHeadings, false);
        w.List("GCV", o.ColumnTemplates, false);
        w.Int("GCW", static_cast<int64_t>(o.ColumnWidths.size()));
        w.Bool("STT", o.TermTotals);
        w.Bool("SCTT", o.CategoryTotals);
        w.Int("GATTNDM", o.AttendanceDays);
        w.Bool("GATTNDAADC", o.AddAttendanceCodes);
        w.Bool("SFTT", o.FinalTotals);
        w.Int("GLINEM", o.Lines);
    }
    w.Bool("ISGRBK", o.GradeBook);
    w.Int("IDMODEN", o.IDMode);
    if (o.Kind == rkAttendance) w.List("NUMAC", o.AttendanceCodes, true);
    if (o.Kind == rkGradeScale) {
        w.Plain("O5GS", o.GradeScale);
        w.Bool("O5SE", o.ShowPercent);
        w.Bool("O5SP", o.ShowPoints);
    }
    if (o.Kind == rkChart) {
        w.Plain("VERTDATA", o.VerticalData);
        w.Plain("HORZDATA", o.HorizontalData);
        w.Bool("SMARKS", o.Marks);
        w.Int("R7_G", o.ChartType);
        w.Bool("R7_3D", o.ThreeD);
        w.Bool("R7_LN", o.Names);
    }
}

// "RHEAD" alone or followed by decimal digits: the sections a report file consists of.
bool IsReportSection(const std::string& name) {
    if (name.size() < 5 || !fw::SameText(name.substr(0, 5), kHead)) return false;
    for (size_t i = 5; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}  // namespace

bool LoadReportFile(ReportType& report, data::TCustomIniFile& store, data::TDocumentCheck* check) {
    data::TDocumentCheck own;
    data::TDocumentCheck& found = check ? *check : own;
    // Every object present is read, whatever NumO says: a damaged count neither hides objects
    // nor makes up blank ones. A file with no report section at all is refused.
    std::vector<int64_t> numbers = data::SectionNumbers(store, kHead, 1);
    std::vector<std::string> sections;
    store.ReadSections(sections);
    if (std::none_of(sections.begin(), sections.end(), IsReportSection)) {
        fw::ShowMessage("The report file " + store.FileName() + " is damaged and was not opened: " +
                        (found.Damaged() ? found.Why : std::string("it is not a report file")) + ".");
        return false;
    }
    if (numbers.size() > static_cast<size_t>(kMaxReportObjects)) {
        found.Found("it holds more objects than a report can hold");
        numbers.resize(kMaxReportObjects);
    }
    ReportType scratch;
    Reader head{store, kHead, found};
    scratch.LoopMode = head.Int("LMode", "1");
    scratch.Term = head.Int("STerm", "0");
    scratch.Options = ReadObject(Reader{store, SectionName(0), found});
    SnapshotReportObject(scratch, -1);
    for (const int64_t n : numbers) {
        scratch.Objects.push_back(ReadObject(Reader{store, kHead + IntToStr(n), found}));
        scratch.SavedObjects.emplace_back();
        SnapshotReportObject(scratch, static_cast<int>(scratch.Objects.size()) - 1);
    }
    scratch.SavedLoopMode = scratch.LoopMode;
    scratch.SavedTerm = scratch.Term;
    report = std::move(scratch);
    return true;
}

void SaveReportFile(ReportType& report, data::TCustomIniFile& store) {
    std::vector<std::string> sections;
    store.ReadSections(sections);
    for (const std::string& name : sections)
        if (IsReportSection(name)) store.EraseSection(name);
    const int n = ReportObjectCount(report);
    report.SavedObjects.resize(static_cast<size_t>(n));
    Writer head{store, kHead};
    head.Int("NumO", n);
    head.Int("LMode", report.LoopMode);
    head.Int("STerm", report.Term);
    for (int i = 0; i <= n; ++i) {
        WriteObject(Writer{store, SectionName(i)}, i == 0 ? report.Options : report.Objects[static_cast<size_t>(i - 1)]);
        SnapshotReportObject(report, i - 1);
    }
    report.SavedLoopMode = report.LoopMode;
    report.SavedTerm = report.Term;
}

bool LoadReportFromFile(ReportType& report, const std::string& path) {
    std::unique_ptr<data::TMemIniFile2> ini;
    std::string bytes;
    try {
        // Read only: opening never writes, and a missing file opens as an empty report.
        ini = data::TMemIniFile2::OpenForReading(path);
        if (!fw::FileExists(ini->FileName())) {
            CreateReport(report);
            return true;
        }
        if (!fw::ReadFileBytes(ini->FileName(), bytes)) throw fw::EFOpenError("Cannot open file \"" + path + "\"");
    } catch (const fw::Exception& e) {
        fw::ShowMessage("Could not read the report file " + path + ": " + e.Message);
        return false;
    }
    // The bytes held as the original are the bytes read.
    ini->LoadFromText(bytes);
    data::TDocumentCheck check = data::CheckDocument(data::TDocumentKind::dkReport, *ini);
    if (!LoadReportFile(report, *ini, &check)) return false;
    // A report that reads short opens with what was read, says so, and keeps its original
    // beside it at the first save.
    report.Original.HoldWhenDamaged(data::TDocumentKind::dkReport, ini->FileName(), std::move(bytes), check);
    return true;
}

bool SaveReportToFile(ReportType& report, const std::string& path) {
    std::unique_ptr<data::TMemIniFile2> ini;
    try {
        ini = data::TMemIniFile2::Create(path);
    } catch (const fw::Exception& e) {
        fw::ShowMessage("Could not save the report to " + path + ": " + e.Message);
        return false;
    }
    if (!ini) return false;
    // The damaged original the report was read from is kept beside it before it is replaced.
    const std::string file = ini->FileName();
    if (!report.Original.KeepBeforeReplacing(file)) return false;
    // Written into a copy first, so a failed write leaves the saved side as the file holds it.
    ReportType written = report;
    try {
        SaveReportFile(written, *ini);
        data::TMemIniFile2::SaveAndFree(ini);
        written.Original.Written(data::TDocumentKind::dkReport, file);
    } catch (const fw::Exception& e) {
        const std::string why = fw::WriteFailureReason();
        fw::ShowMessage("Could not save the report to " + path + ": " + (why.empty() ? e.Message : why));
        return false;
    }
    report = std::move(written);
    return true;
}

}  // namespace reports
