// Evaluation of merge tags against the open class: the prefix of a tag picks the evaluator,
// the name inside it the value; a tag the engine does not know comes out as written.
#include "reports/merge_fields.h"

#include <cmath>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/pascal.h"
#include "reports/report_document.h"

namespace reports {

const char* const kClassStatisticNames[5] = {"Mean", "Median", "High Grade", "Low Grade", "Standard Deviation"};
const char* const kStudentStatisticNames[6] = {"Raw Score", "Grades", "Rank", "Percent Correct", "Percentile",
                                               "Group #"};
const char* const kMergeDatePictures[6] = {"wwwwwwwwww, nnnnnnnnnnn DD, yyyy", "nnnnnnnnnnn DD, yyyy",
                                           "wwwwwwwwww, DD nnnnnnnnnnn, yyyy", "DD nnnnnnnnnnn, yyyy",
                                           "mm/dd/yy",                         "nnnnnnnnnnn DD"};

namespace {

using fw::IntToStr;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

template <class T>
const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

std::string TextAt(const std::vector<std::string>& list, int i) {
    const std::string* s = At(list, i);
    return s ? *s : std::string();
}

}  // namespace

bool MergeTagIs(std::string_view tag, std::string_view prefix, std::string_view name) {
    return tag.size() == prefix.size() + name.size() + 3 && tag.front() == '<' && tag.back() == '>' &&
           tag[prefix.size() + 1] == ':' && tag.substr(1, prefix.size()) == prefix &&
           tag.substr(prefix.size() + 2, name.size()) == name;
}

int HeaderCount(const data::gradebooktype* c) { return c ? static_cast<int>(c->HeaderFieldNames.size()) : 0; }

int TMergeEngine::ReportTerm() const { return Report ? Report->Term : 0; }

bool TMergeEngine::HasReportTerm() const {
    const int term = ReportTerm();
    return term > 0 && Class && Class->TI >= term;
}

int TMergeEngine::FirstAssignmentOfTerm(int term) const {
    if (!Class || data::HeaderFieldPosition(*Class, "Term") < 0) return -1;
    const std::string* start = At(Class->TermStartDates, term - 1);
    if (!start) return -1;
    for (int j = 1; j <= Class->NE; ++j)
        if (data::GetAssignmentField(*Class, j, "Term") == *start) return j;
    return -1;
}

int TMergeEngine::LastAssignmentOfTerm(int term) const {
    if (!Class || data::HeaderFieldPosition(*Class, "Term") < 0) return -1;
    const std::string* start = At(Class->TermStartDates, term - 1);
    if (!start) return -1;
    for (int j = Class->NE; j >= 1; --j)
        if (data::GetAssignmentField(*Class, j, "Term") == *start) return j;
    return -1;
}

bool TMergeEngine::DecodeCategoryColumn(int column, int& term, int& category) const {
    const int C = Class ? Class->CN : 0;
    if (column < 1 || C < 1) return false;
    term = (column - 1) / C + 1;
    category = column - (term - 1) * C;
    return term <= Class->TI && category >= 1 && category <= C;
}

void TMergeEngine::EvaluateMergeTag(int kind, const std::string& tagIn, std::string& result, int categoryColumn,
                                    const std::string& value, int term, int teamSet, int assignment, int student) {
    result = tagIn;
    std::string tag = tagIn;
    if (StartsWith(tag, "<TF:")) {
        term = 0;
        tag = "<" + tag.substr(4);
    } else if (tag.size() > 3 && tag[1] == 'T' && tag[2] == 'T') {
        const size_t colon = tag.find(':');
        if (colon != std::string::npos && colon > 3) {
            term = data::SafeStrToInt(tag.substr(3, colon - 3));
            tag = "<" + tag.substr(colon + 1);
        }
    }
    if (StartsWith(tag, "<STUDF:")) StudentField(tag, result, value, student);
    else if (StartsWith(tag, "<EXAMF:")) ExamField(kind, tag, result, categoryColumn, value, term, assignment, student);
    else if (StartsWith(tag, "<STUDTF:"))
        StudentStatistic(tag, result, categoryColumn, value, term, assignment, student);
    else if (StartsWith(tag, "<EXAMSF:")) ClassStatisticTag(tag, result, categoryColumn, term, assignment);
    else if (StartsWith(tag, "<ATND:")) AttendanceTag(tag, result, term, student);
    else if (StartsWith(tag, "<DATE:")) {
        for (int n = 0; n < 6; ++n)
            if (MergeTagIs(tag, "DATE", IntToStr(n)))
                result = data::DayNumberToDateString(kMergeDatePictures[n], data::TodayDayNumber(), true);
    } else if (StartsWith(tag, "<MISC:")) MiscTag(kind, tag, result, teamSet, assignment, student);
    else if (StartsWith(tag, "<GSCALE:")) GradeScaleTag(tag, result, assignment, student);
}

void TMergeEngine::StudentField(const std::string& tag, std::string& result, const std::string& value, int student) {
    if (!Class) return;
    const data::studenttype* s = data::StudentAt(*Class, student);
    if (MergeTagIs(tag, "STUDF", "Student Password")) {
        if (s) result = s->StudentPasswordState == 2 ? s->StudentPassword : "Not Yet Created";
        return;
    }
    if (MergeTagIs(tag, "STUDF", "Parent Password")) {
        if (s) result = s->ParentPasswordState == 2 ? s->ParentPassword : "Not Yet Created";
        return;
    }
    for (size_t f = 0; f < Class->StudentFieldNames.size(); ++f) {
        const std::string& name = Class->StudentFieldNames[f];
        if (!MergeTagIs(tag, "STUDF", name)) continue;
        const int field = static_cast<int>(f) + 1;
        result = student == 0 ? name : data::GetStudentField(*Class, field, student);
        if (!value.empty() && s) {
            data::SetStudentField(*Class, field, student, value);
            ++ClassWrites;
        }
        return;
    }
}

void TMergeEngine::ExamField(int kind, const std::string& tag, std::string& result, int categoryColumn,
                             const std::string& value, int term, int assignment, int student) {
    if (!Class || Class->HeaderFieldNames.empty()) return;
    data::gradebooktype& c = *Class;
    const bool knownAssignment = assignment >= 1 && assignment <= c.NE;
    if (MergeTagIs(tag, "EXAMF", "Name")) {
        result.clear();
        if (categoryColumn > 0) {
            result = "Subtotal";
        } else if (term < 0) {
            if (knownAssignment) {
                if (!value.empty()) {
                    c.AssignmentNames[static_cast<size_t>(assignment - 1)] = value;
                    ++ClassWrites;
                }
                result = TextAt(c.AssignmentNames, assignment - 1);
            }
        } else if (term == 0) {
            result = "Final Avg";
        } else {
            result = "Term " + TextAt(c.TermStartDates, term - 1);
        }
        return;
    }
    for (const std::string& field : c.HeaderFieldNames) {
        if (!MergeTagIs(tag, "EXAMF", field)) continue;
        result.clear();
        if (categoryColumn > 0) {
            int t = 0, k = 0;
            if (!DecodeCategoryColumn(categoryColumn, t, k)) return;
            if (field == "Category") result = TextAt(c.CategoryNames, k - 1);
            else if (field == "Term") result = TextAt(c.TermNames, t - 1);
            else if (field == "Weight") result = TextAt(c.CategoryWeights, k - 1);
            else if (field == "Grade Method") result = TextAt(c.CategoryScales, k - 1);
            else if (field == "Date") result = TextAt(c.TermStartDates, t - 1);
            else if (field == "Max Points") {
                const double* total = At(c.CategoryTermTotals, (t - 1) * c.CN + k - 1);
                result = IntToStr(fw::Round(total ? *total : 0.0));
            }
        } else if (term < 0) {
            if (!knownAssignment) return;
            // The weight tag shows the computed weight, not the field: an exported "12.5 %"
            // read back must not become the assignment's weight.
            if (!value.empty() && field != "Weight") {
                data::SetAssignmentField(c, assignment, field, value);
                ++ClassWrites;
            }
            if (field == "Weight") {
                const double* weight = At(c.AssignmentWeights, assignment - 1);
                result = data::FormatUpTo2Decimals(weight ? *weight : 0.0);
                if (result.find('%') == std::string::npos) result += " %";
            } else {
                result = data::GetAssignmentField(c, assignment, field);
            }
        } else if (field == "Max Points") {
            const data::studenttype* s = data::StudentAt(c, student);
            if (kind == mcAssignments && Report && Report->LoopMode == lmStudents && s)
                result = TextAt(s->TermPossible, term);
            else
                result = TextAt(c.TermPossiblePoints, term);
        } else if (field == "Date" && term > 0) {
            result = TextAt(c.TermStartDates, term - 1);
        }
        return;
    }
}

void TMergeEngine::StudentStatistic(const std::string& tag, std::string& result, int categoryColumn,
                                    const std::string& value, int term, int assignment, int student) {
    if (!Class) return;
    for (const char* name : kStudentStatisticNames) {
        if (!MergeTagIs(tag, "STUDTF", name)) continue;
        if (categoryColumn > 0) {
            int t = 0, k = 0;
            result = DecodeCategoryColumn(categoryColumn, t, k)
                         ? data::StudentCategoryStatistic(*Class, name, student, categoryColumn - 1)
                         : std::string();
        } else if (term < 0) {
            data::studenttype* s = data::StudentAt(*Class, student);
            if (!value.empty() && std::string(name) == "Raw Score" && s && assignment >= 1 && assignment <= Class->NE) {
                if (s->RawScores.size() < static_cast<size_t>(Class->NE)) s->RawScores.resize(static_cast<size_t>(Class->NE));
                s->RawScores[static_cast<size_t>(assignment - 1)] = value;
                ++ClassWrites;
                ForgetPreparedScores();
            }
            result = AssignmentStatistic(name, student, assignment);
        } else {
            result = data::StudentTermStatistic(*Class, name, student, term);
        }
        return;
    }
}

std::string TMergeEngine::AssignmentStatistic(const std::string& name, int student, int assignment) {
    if (!Class) return "";
    data::studenttype* s = data::StudentAt(*Class, student);
    if (!s || assignment < 1 || assignment > Class->NE) return "";
    if (preparedClass_ != Class || preparedStudent_ != s) {
        data::PrepareWorkingScores(*Class, s);
        preparedClass_ = Class;
        preparedStudent_ = s;
    }
    return data::PreparedAssignmentStatistic(*Class, name, student, assignment);
}

void TMergeEngine::ClassStatisticTag(const std::string& tag, std::string& result, int categoryColumn, int term,
                                     int assignment) {
    if (!Class) return;
    for (const char* name : kClassStatisticNames) {
        if (!MergeTagIs(tag, "EXAMSF", name)) continue;
        int t = 0, k = 0;
        if (categoryColumn > 0) {
            result = DecodeCategoryColumn(categoryColumn, t, k) ? data::ClassStatistic(*Class, name, assignment, t, -1, k)
                                                                : std::string();
        } else {
            result = data::ClassStatistic(*Class, name, assignment, term, -1, 0);
        }
        return;
    }
}

void TMergeEngine::AttendanceTag(const std::string& tag, std::string& result, int term, int student) {
    if (!Class) return;
    const data::gradebooktype& c = *Class;
    const int C = static_cast<int>(c.AttendanceCodeNames.size());
    for (int code = 0; code < C; ++code) {
        if (!MergeTagIs(tag, "ATND", c.AttendanceCodeNames[static_cast<size_t>(code)])) continue;
        result.clear();
        const data::studenttype* s = data::StudentAt(c, student);
        if (!s) return;
        std::string count;
        if (AttendancePeriodCount && AttendancePeriodCount(student, code, count)) {
            result = count;
        } else if (term > 0 && c.TI >= term) {
            result = TextAt(s->AttendanceCounts, term * C + code);
        } else {
            result = TextAt(s->AttendanceCounts, code);
        }
        return;
    }
}

void TMergeEngine::MiscTag(int kind, const std::string& tag, std::string& result, int teamSet, int assignment,
                           int student) {
    auto is = [&](const char* name) { return MergeTagIs(tag, "MISC", name); };
    const data::globalsetuptype& g = data::GlobalSetup;
    const std::string* teamName = Class ? At(Class->TeamSetNames, teamSet - 1) : nullptr;
    if (is("Row#")) {
        result = kind == mcStudents ? IntToStr(student) + "." : kind == mcAssignments ? IntToStr(assignment) + "." : "";
    } else if (is("REG_NAME")) result = g.FN;
    else if (is("REG_EMAILADDR")) result = g.EM;
    else if (is("REG_ADDR1")) result = g.A1;
    else if (is("REG_ADDR2")) result = g.A2;
    else if (is("REG_ADDR3")) result = g.A3;
    else if (is("REG_ADDR4")) result = g.A4;
    else if (is("REG_SCHOOLNAME")) result = g.SCHN;
    else if (is("REG_SCHOOLLOC")) result = g.SCHL;
    else if (is("Class Login Number"))
        result = g.WR ? IntToStr(g.CLASSID) : "Class Not Created Yet (Register To Create One)";
    else if (is("MainURL")) result = data::ServerBase;
    else if (!Class) return;
    else if (is("CLASS_NAME") || is("ClassName")) result = Class->CLASSNAME;
    else if (is("CLASS_ID")) result = Class->CLASSIDNAME;
    else if (is("CLASS_DESCR")) result = Class->CLASSDESCR;
    else if (is("TeamName")) result = teamName ? *teamName : std::string();
    else if (is("NumStudents")) result = IntToStr(data::StudentCount(*Class));
    else if (is("NumTeams")) result = IntToStr(teamName ? data::MaxFieldNumber(*Class, *teamName) : 0);
    else if (is("MaxNumStudentsTeam")) result = IntToStr(teamName ? data::LargestTeamSize(*Class, *teamName) : 0);
    else if (is("InstantURL")) {
        const data::studenttype* s = data::StudentAt(*Class, student);
        if (!s) return;
        const std::string& password = MessagesToParents ? s->ParentPassword : s->StudentPassword;
        result = data::ServerUrl + "?FX=A&T=" + IntToStr(g.CLASSID) + "&C=" + s->LoginId + "&P=" +
                 data::EscapeFormValue(password) + " ";
    }
}

void TMergeEngine::GradeScaleTag(const std::string& tag, std::string& result, int assignment, int student) {
    const data::ScaleSetType& set = data::GlobalScales;
    const data::ScaleType* scale = At(set.Scales, assignment - 1);
    const data::GradeType* step = scale ? At(scale->Steps, student - 1) : nullptr;
    if (MergeTagIs(tag, "GSCALE", "Name")) result = step ? step->Symbol : "";
    else if (MergeTagIs(tag, "GSCALE", "Perc")) result = step ? data::FormatUpTo2Decimals(step->CreditPercent) + " %" : "";
    else if (MergeTagIs(tag, "GSCALE", "Pts")) result = step ? data::FormatUpTo2Decimals(step->PointsForMax) : "";
    else result.clear();
}

void TMergeEngine::ExpandMergeFields(const std::string& text, int student, std::string& result, int teamSet,
                                     int assignment) {
    if (text.find('>') == std::string::npos) {
        result = text;
        return;
    }
    result.clear();
    std::string rest = text, token, piece;
    while (!rest.empty()) {
        data::NextMergeToken(rest, token);
        EvaluateMergeTag(mcText, token, piece, -1, std::string(), -1, teamSet, assignment, student);
        result += piece;
    }
}

std::string TMergeEngine::ExpandObjectText(const std::string& text, int student, int teamSet, int assignment) {
    std::string source = text;
    if (HasReportTerm()) {
        const std::string with = "<TT" + IntToStr(ReportTerm()) + ":";
        std::string out;
        size_t pos = 0, hit;
        while ((hit = source.find("<TF:", pos)) != std::string::npos) {
            out.append(source, pos, hit - pos);
            out += with;
            pos = hit + 4;
        }
        out.append(source, pos, std::string::npos);
        source = out;
    }
    std::string result;
    ExpandMergeFields(source, student, result, teamSet, assignment);
    return result;
}

void TMergeEngine::EvaluateTagInReportTerm(int kind, const std::string& tag, std::string& result, int assignment,
                                           int student) {
    EvaluateMergeTag(kind, tag, result, -1, std::string(), HasReportTerm() ? ReportTerm() : -1, -1, assignment,
                     student);
}

void TMergeEngine::EvaluateTagPlain(int kind, const std::string& tag, std::string& result, int assignment,
                                    int student) {
    EvaluateMergeTag(kind, tag, result, -1, std::string(), -1, -1, assignment, student);
}

void TMergeEngine::EvaluateGridCellTag(int kind, const std::string& tag, std::string& result, int firstCategoryRow,
                                       int finalRow, int firstTermRow, int row, int student) {
    const bool withTerm = HasReportTerm();
    const int term = ReportTerm();
    if (firstTermRow > 0 && row >= firstTermRow && row != finalRow) {
        EvaluateMergeTag(kind, tag, result, -1, std::string(), row - firstTermRow + 1, -1, row, student);
    } else if (row != finalRow && (firstCategoryRow <= 0 || row < firstCategoryRow)) {
        int assignment = row;
        if (withTerm) assignment = Class ? data::TermAssignmentIndex(*Class, term, row) : row;
        const int tagTerm = withTerm && StartsWith(tag, "<ATND:") ? term : -1;
        EvaluateMergeTag(kind, tag, result, -1, std::string(), tagTerm, -1, assignment, student);
    } else if (row != finalRow) {
        int column = row - firstCategoryRow + 1;
        if (withTerm && Class) column += (term - 1) * Class->CN;
        EvaluateMergeTag(kind, tag, result, column, std::string(), -1, -1, row, student);
    } else {
        EvaluateMergeTag(kind, tag, result, -1, std::string(), withTerm ? term : 0, -1, row, student);
    }
}

}  // namespace reports
