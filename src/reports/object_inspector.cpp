// The object inspector's rules: its rows by selection, their values, choices and edits.
#include "reports/object_inspector.h"

#include "data/class_object.h"
#include "data/date_texts.h"
#include "data/grade_scales.h"
#include "data/setup_file.h"
#include "reports/merge_fields.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"

namespace reports {

namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

const char* const kLoopNames[] = {"Students", "Exams", "None", "Teams"};
const int kLoopModes[] = {lmStudents, lmExams, lmNone, lmTeams};
const char* const kLineNames[] = {"none", "both", "horz", "vert"};
const char* const kDaysNames[] = {"All", "Day", "Week", "Month", "Custom"};

std::string TermText(const data::gradebooktype* c, int term) {
    if (term <= 0 || !c || term > static_cast<int>(c->TermNames.size())) return "All";
    return c->TermNames[static_cast<size_t>(term - 1)];
}

}  // namespace

int ChartHorzDataCount() { return 3; }
std::string ChartHorzDataName(int n) {
    static const char* const names[] = {"Class Exam", "Stud Exam", "Stud Categories"};
    return n >= 1 && n <= 3 ? names[n - 1] : "";
}

namespace {
std::vector<std::string> VertChoices(const std::string& horizontal) {
    std::vector<std::string> out;
    const std::vector<std::string> classStats(std::begin(kClassStatisticNames), std::end(kClassStatisticNames));
    if (horizontal == "Class Exam") return classStats;
    out = {"Raw Score", "Rank", "Percent Correct", "Percentile"};
    if (horizontal == "Stud Exam") out.push_back("Group #");
    else out.insert(out.end(), classStats.begin(), classStats.end());
    return out;
}
}  // namespace

int ChartVertDataCount(const std::string& horizontal) { return static_cast<int>(VertChoices(horizontal).size()); }
std::string ChartVertDataName(int n, const std::string& horizontal) {
    const std::vector<std::string> v = VertChoices(horizontal);
    return n >= 1 && n <= static_cast<int>(v.size()) ? v[static_cast<size_t>(n - 1)] : "";
}

std::vector<TInspectorRow> InspectorRows(const ReportType& report, int selected, std::string& heading) {
    using K = TInspectorRowKind;
    heading = "Object";
    if (selected < 0 || selected >= static_cast<int>(report.Objects.size())) {
        heading = "Report Options";
        return {{"Name", K::Text}, {"Box", K::List}, {"Data/Page", K::List}, {"Term", K::List}};
    }
    const ReportObject& o = report.Objects[static_cast<size_t>(selected)];
    switch (o.Kind) {
        case rkLessonPlan: return {{"Select Plan", K::List}, {"Starting Day", K::Date}, {"Ending Day", K::Date}};
        case rkStudentNotes: return {{"None Caption", K::Text}};
        case rkChart:
            return {{"Type", K::List},    {"HorzData", K::List}, {"VertData", K::List}, {"Caption", K::Text},
                    {"Center", K::List},  {"Marks", K::List},    {"3D", K::List},       {"Names", K::List}};
        case rkText:
            heading = "Text";
            return {{"Box", K::List},     {"Box Caption", K::Text}, {"Caption", K::Text},
                    {"Center", K::List},  {"Edit!", K::Button},     {"Font", K::Button}};
        case rkGrid: {
            heading = "Grid";
            std::vector<TInspectorRow> rows = {{"Box", K::List},         {"Box Caption", K::Text}, {"Center", K::List},
                                               {"Edit!", K::Button},     {"Font", K::Button},      {"Lines", K::List},
                                               {"Attnd Days:", K::List}, {"Add Attnd Codes", K::List}};
            if (o.GradeBook) rows.push_back({"ID", K::List});
            return rows;
        }
        case rkAttendance:
            heading = "Attendance";
            return {{"Box", K::List}, {"Box Caption", K::Text}, {"Center", K::List}, {"Edit!", K::Button}};
        case rkGradeScale:
            heading = "Grade Scale";
            return {{"Grade Scale", K::List}, {"Show Percent", K::List}, {"Show Points", K::List},
                    {"Center", K::List},      {"Box", K::List},          {"Box Caption", K::Text},
                    {"Center", K::List},      {"Font", K::Button}};
        default: return {};
    }
}

std::string InspectorValue(const ReportType& report, int selected, const data::gradebooktype* c,
                           const std::string& workingName, const std::string& row) {
    if (selected < 0 || selected >= static_cast<int>(report.Objects.size())) {
        if (row == "Name") return workingName;
        if (row == "Box") return Flag(report.Options.Box);
        if (row == "Data/Page")
            for (int i = 0; i < 4; ++i)
                if (kLoopModes[i] == report.LoopMode) return kLoopNames[i];
        if (row == "Term") return TermText(c, report.Term);
        return "";
    }
    const ReportObject& o = report.Objects[static_cast<size_t>(selected)];
    if (row == "Box") return Flag(o.Box);
    if (row == "Center") return Flag(o.Centred);
    if (row == "Add Attnd Codes") return Flag(o.AddAttendanceCodes);
    if (row == "Show Percent") return Flag(o.ShowPercent);
    if (row == "Show Points") return Flag(o.ShowPoints);
    if (row == "Marks") return Flag(o.Marks);
    if (row == "3D") return Flag(o.ThreeD);
    if (row == "Names") return Flag(o.Names);
    if (row == "Box Caption") return o.BoxCaption;
    if (row == "Caption") return o.Content;
    if (row == "None Caption") return o.NoneCaption;
    if (row == "Lines") return o.Lines >= 0 && o.Lines <= 3 ? kLineNames[o.Lines] : "none";
    if (row == "ID") return o.IDMode == 1 ? "Number" : "Name";
    if (row == "Attnd Days:") return o.AttendanceDays >= 0 && o.AttendanceDays <= 4 ? kDaysNames[o.AttendanceDays] : "All";
    if (row == "Grade Scale") return o.GradeScale;
    if (row == "Type") return o.ChartType == 1 ? "Line" : "Bar";
    if (row == "HorzData") return o.HorizontalData;
    if (row == "VertData") return o.VerticalData;
    if (row == "Select Plan") return o.PlannerFile;
    if (row == "Starting Day") return data::StoredDateToLocal(o.StartDay);
    if (row == "Ending Day") return data::StoredDateToLocal(o.EndDay);
    // The button rows say what their button does: the font it changes, and for an object with
    // an editor that the button opens it.
    if (row == "Font") return o.Font.Name() + " " + std::to_string(o.Font.Size());
    if (row == "Edit!" && (o.Kind == rkText || (o.Kind == rkGrid && !o.GradeBook) || o.Kind == rkAttendance))
        return "Edit...";
    return "";
}

std::vector<std::string> InspectorChoices(const ReportType& report, int selected, const data::gradebooktype* c,
                                          const std::string& row) {
    if (row == "Data/Page") return {"Students", "Exams", "None", "Teams"};
    if (row == "Term") {
        std::vector<std::string> out = {"All"};
        if (c) out.insert(out.end(), c->TermNames.begin(), c->TermNames.end());
        return out;
    }
    if (row == "Lines") return {"none", "both", "horz", "vert"};
    if (row == "ID") return {"Name", "Number"};
    // Custom is shown but not offered.
    if (row == "Attnd Days:") return {"All", "Day", "Week", "Month"};
    if (row == "Grade Scale") return data::GlobalScales.ScaleNames;
    if (row == "Type") return {"Bar", "Line"};
    if (row == "HorzData") return {ChartHorzDataName(1), ChartHorzDataName(2), ChartHorzDataName(3)};
    if (row == "VertData") {
        if (selected < 0 || selected >= static_cast<int>(report.Objects.size())) return {};
        return VertChoices(report.Objects[static_cast<size_t>(selected)].HorizontalData);
    }
    if (row == "Select Plan") {
        std::vector<std::string> out;
        for (int k = 1; k <= data::IndexEntryCount(data::LessonsIndex); ++k) {
            std::string file, comment, name;
            data::GetIndexEntry(data::LessonsIndex, k, file, comment, name);
            out.push_back(name + kPlanMarker + file);
        }
        return out;
    }
    return {"False", "True"};
}

int InspectorDropDownRows(const std::string& row) {
    if (row == "Data/Page" || row == "Lines" || row == "Attnd Days:") return 4;
    if (row == "Term" || row == "Grade Scale") return 3;
    if (row == "HorzData" || row == "VertData") return 5;
    if (row == "Select Plan") return 6;
    return 2;
}

std::string InspectorDropDownWidthText(const std::string& row) {
    if (row == "HorzData" || row == "VertData") return "Standard Deviation";
    return std::string(17, 'Z');
}

TInspectorEffect InspectorEdit(ReportType& report, int selected, const data::gradebooktype* c,
                               std::string& workingName, const std::string& row, const std::string& value) {
    const bool on = value == "True";
    if (selected < 0 || selected >= static_cast<int>(report.Objects.size())) {
        if (row == "Name") {
            workingName = value;
            return TInspectorEffect::Caption;
        }
        if (row == "Box") {
            report.Options.Box = on;
            return TInspectorEffect::Render;
        }
        if (row == "Data/Page") {
            int mode = report.LoopMode;
            for (int i = 0; i < 4; ++i)
                if (value == kLoopNames[i]) mode = kLoopModes[i];
            if (mode == report.LoopMode) return TInspectorEffect::None;
            report.LoopMode = mode;
            return TInspectorEffect::PageList;
        }
        if (row == "Term") {
            report.Term = 0;
            for (int t = 1; c && t <= static_cast<int>(c->TermNames.size()); ++t)
                if (c->TermNames[static_cast<size_t>(t - 1)] == value) {
                    report.Term = t;
                    break;
                }
            return TInspectorEffect::Render;
        }
        return TInspectorEffect::None;
    }
    ReportObject& o = report.Objects[static_cast<size_t>(selected)];
    bool* flag = row == "Box"               ? &o.Box
                 : row == "Center"          ? &o.Centred
                 : row == "Add Attnd Codes" ? &o.AddAttendanceCodes
                 : row == "Show Percent"    ? &o.ShowPercent
                 : row == "Show Points"     ? &o.ShowPoints
                 : row == "Marks"           ? &o.Marks
                 : row == "3D"              ? &o.ThreeD
                 : row == "Names"           ? &o.Names
                                            : nullptr;
    if (flag) {
        *flag = on;
        return TInspectorEffect::Render;
    }
    std::string* text = row == "Box Caption" ? &o.BoxCaption : row == "Caption" ? &o.Content
                        : row == "None Caption"                                  ? &o.NoneCaption
                                                                                 : nullptr;
    if (text) {
        *text = value;
        return TInspectorEffect::PendingRender;
    }
    if (row == "Lines") {
        for (int i = 0; i < 4; ++i)
            if (value == kLineNames[i]) o.Lines = i;
        return TInspectorEffect::Render;
    }
    if (row == "ID") {
        o.IDMode = value == "Number" ? 1 : 0;
        return TInspectorEffect::Render;
    }
    if (row == "Attnd Days:") {
        for (int i = 0; i < 4; ++i)
            if (value == kDaysNames[i]) o.AttendanceDays = i;
        return TInspectorEffect::Render;
    }
    if (row == "Grade Scale") {
        o.GradeScale = value;
        return TInspectorEffect::Render;
    }
    if (row == "Type") {
        o.ChartType = value == "Line" ? 1 : 0;
        return TInspectorEffect::Render;
    }
    if (row == "HorzData") {
        if (value == o.HorizontalData) return TInspectorEffect::Render;
        o.HorizontalData = value;
        o.VerticalData = ChartVertDataName(1, value);
        return TInspectorEffect::InspectorAndRender;
    }
    if (row == "VertData") {
        o.VerticalData = value;
        return TInspectorEffect::Render;
    }
    if (row == "Select Plan") {
        o.PlannerFile = value;
        return TInspectorEffect::None;
    }
    if (row == "Starting Day" || row == "Ending Day") {
        (row == "Starting Day" ? o.StartDay : o.EndDay) = data::LocalDateToStored(value);
        return TInspectorEffect::Render;
    }
    return TInspectorEffect::None;
}

}  // namespace reports
