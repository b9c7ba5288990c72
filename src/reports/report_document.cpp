// The report document's operations and its change check; the file lives in report_file.cpp.
#include "reports/report_document.h"

#include "data/common_helpers.h"
#include "data/grade_scales.h"
#include "framework/core/dialogs.h"

namespace reports {

std::string SavedReportName = kReportNoName;
std::string ReportName = kReportNoName;
std::string PreviewFontName = "Arial";
int32_t PreviewFontSize = 8;

fw::TFont InitObjectFont() {
    fw::TFont font;
    font.SetName(PreviewFontName);
    font.SetSize(PreviewFontSize);
    font.SetStyle(fw::TFontStyles{});
    font.SetColor(0);
    return font;
}

namespace {

ReportObject NewObject(int32_t kind) {
    ReportObject o;
    o.Font = InitObjectFont();
    o.Kind = kind;
    return o;
}

int CountKind(const ReportType& report, int32_t kind) {
    int n = 0;
    for (const ReportObject& o : report.Objects)
        if (o.Kind == kind) ++n;
    return n;
}

bool ValidIndex(const ReportType& report, int i) { return i >= 1 && i <= ReportObjectCount(report); }

bool FontsDiffer(const fw::TFont& a, const fw::TFont& b) {
    return a.Name() != b.Name() || a.Size() != b.Size() || a.Style() != b.Style() || a.Color() != b.Color();
}

bool ObjectsDiffer(const ReportObject& a, const ReportObject& b) {
    if (a.Kind != b.Kind || a.Box != b.Box || a.BoxCaption != b.BoxCaption || a.Content != b.Content ||
        a.NoneCaption != b.NoneCaption || a.Centred != b.Centred || FontsDiffer(a.Font, b.Font) ||
        a.RowSource != b.RowSource || a.TermTotals != b.TermTotals || a.CategoryTotals != b.CategoryTotals ||
        a.AttendanceDays != b.AttendanceDays || a.AddAttendanceCodes != b.AddAttendanceCodes || a.Lines != b.Lines ||
        a.IDMode != b.IDMode || a.PlannerFile != b.PlannerFile || a.StartDay != b.StartDay || a.EndDay != b.EndDay ||
        a.GradeScale != b.GradeScale || a.ShowPercent != b.ShowPercent || a.ShowPoints != b.ShowPoints ||
        a.HorizontalData != b.HorizontalData || a.VerticalData != b.VerticalData || a.Marks != b.Marks ||
        a.ChartType != b.ChartType || a.ThreeD != b.ThreeD || a.Names != b.Names || a.FinalTotals != b.FinalTotals)
        return true;
    // A GradeBook table's columns come from the class, not from its stored lists.
    if (!a.GradeBook &&
        (StringListsDiffer(a.ColumnHeadings, b.ColumnHeadings) || StringListsDiffer(a.ColumnTemplates, b.ColumnTemplates) ||
         StringListsDiffer(a.AttendanceCodes, b.AttendanceCodes)))
        return true;
    return false;
}

}  // namespace

void CreateReport(ReportType& report) {
    report.Original.Forget();
    report.Objects.clear();
    report.SavedObjects.clear();
    report.LoopMode = report.SavedLoopMode = lmStudents;
    report.Term = report.SavedTerm = 0;
    report.Options = ReportObject{};
    report.Options.Font = fw::TFont{};
    SnapshotReportObject(report, -1);
}

void AddTextObject(ReportType& report, const std::string& text) {
    ReportObject o = NewObject(rkText);
    o.Content = text;
    report.Objects.push_back(std::move(o));
}

void AddLineObject(ReportType& report) { report.Objects.push_back(NewObject(rkLine)); }

bool AddChartObject(ReportType& report) {
    if (CountKind(report, rkChart) >= kMaxChartObjects) {
        fw::ShowMessage("Sorry, you currently have the most number of Bar Charts allowed on one report.");
        return false;
    }
    report.Objects.push_back(NewObject(rkChart));
    return true;
}

bool AddLessonPlanObject(ReportType& report) {
    if (CountKind(report, rkLessonPlan) >= kMaxLessonPlanObjects) {
        fw::ShowMessage(
            "You already have a lesson object.  Currently you can only have one lesson object per report.");
        return false;
    }
    ReportObject o = NewObject(rkLessonPlan);
    o.StartDay = o.EndDay = data::TodayText();
    report.Objects.push_back(std::move(o));
    return true;
}

void AddStudentNotesObject(ReportType& report) {
    ReportObject o = NewObject(rkStudentNotes);
    o.NoneCaption = "No Comments";
    report.Objects.push_back(std::move(o));
}

void AddGradeScaleObject(ReportType& report) {
    ReportObject o = NewObject(rkGradeScale);
    o.GradeScale = data::GradeScaleCount(data::GlobalScales) > 0 ? data::FirstGradeScaleName(data::GlobalScales)
                                                                  : std::string();
    report.Objects.push_back(std::move(o));
}

void SetAttendanceObject(ReportType& report, int index, const std::vector<std::string>& codes,
                         const std::vector<bool>& ticked) {
    std::vector<std::string> chosen;
    for (size_t i = 0; i < codes.size(); ++i)
        if (i < ticked.size() && ticked[i]) chosen.push_back(codes[i]);
    if (index == -1) {
        ReportObject o = NewObject(rkAttendance);
        o.AttendanceCodes = std::move(chosen);
        report.Objects.push_back(std::move(o));
    } else if (ValidIndex(report, index)) {
        report.Objects[static_cast<size_t>(index - 1)].AttendanceCodes = std::move(chosen);
    }
}

void SetGridObject(ReportType& report, int index, int32_t rowSource, bool gradeBook, bool finalTotals,
                   bool categoryTotals, bool termTotals, const std::vector<std::string>& templates,
                   const std::vector<std::string>& headings) {
    ReportObject* o = nullptr;
    if (index == -1) {
        report.Objects.push_back(NewObject(rkGrid));
        o = &report.Objects.back();
        o->Lines = 0;
        o->GradeBook = gradeBook;
        o->AttendanceDays = 0;
        o->AddAttendanceCodes = false;
        o->IDMode = 0;
    } else if (ValidIndex(report, index)) {
        o = &report.Objects[static_cast<size_t>(index - 1)];
    } else {
        return;
    }
    o->RowSource = rowSource;
    o->ColumnHeadings = headings;
    o->ColumnTemplates = templates;
    o->ColumnWidths.assign(headings.size(), -1);
    o->FinalTotals = finalTotals;
    o->CategoryTotals = categoryTotals;
    o->TermTotals = termTotals;
}

void DeleteReportObject(ReportType& report, int i) {
    if (ValidIndex(report, i)) report.Objects.erase(report.Objects.begin() + (i - 1));
}

int ReportObjectCount(const ReportType& report) { return static_cast<int>(report.Objects.size()); }

std::string ReportObjectKindName(const ReportType& report, int i) {
    if (!ValidIndex(report, i)) return std::string();
    switch (report.Objects[static_cast<size_t>(i - 1)].Kind) {
    case rkText: return "Text";
    case rkLine: return "Line";
    case rkGrid: return "Grid";
    case rkAttendance: return "Attendance";
    case rkGradeScale: return "Grade Scale";
    default: return "Object";
    }
}

void ResetGridColumnWidths(ReportType& report) {
    for (ReportObject& o : report.Objects)
        if (o.Kind == rkGrid) std::fill(o.ColumnWidths.begin(), o.ColumnWidths.end(), -1);
}

bool StringListsDiffer(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a != b; }

bool IsReportModified(const ReportType& report) {
    if (ReportName != SavedReportName || report.LoopMode != report.SavedLoopMode ||
        report.Options.Box != report.SavedOptions.Box || report.Term != report.SavedTerm ||
        report.Objects.size() != report.SavedObjects.size())
        return true;
    for (size_t i = 0; i < report.Objects.size(); ++i)
        if (ObjectsDiffer(report.Objects[i], report.SavedObjects[i])) return true;
    return false;
}

void SnapshotReportObject(ReportType& report, int i) {
    if (i < 0) {
        report.SavedOptions = report.Options;
        return;
    }
    const size_t n = static_cast<size_t>(i);
    if (n >= report.Objects.size()) return;
    if (report.SavedObjects.size() <= n) report.SavedObjects.resize(n + 1);
    // TFont's copy is a font of its own with the same face, size, style and colour.
    report.SavedObjects[n] = report.Objects[n];
}

}  // namespace reports
