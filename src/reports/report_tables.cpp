// The tables of the report renderer: Grid objects (rows over students, assignments, nothing or
// grade-scale steps), GradeBook tables (the whole grade sheet), Grade Scale tables, the
// attendance columns and periods a Grid may add, and Attendance lists. On screen and paper a
// table is cut into bands of columns that fit the page and breaks across printed pages with
// its rules drawn on each; in HTML it is one table.
#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/text_utils.h"
#include "data/date_routines.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "reports/page_margins.h"
#include "reports/report_renderer.h"
#include "richtext/document/html_writer.h"

namespace reports {

namespace {

const std::string& TextAt(const std::vector<std::string>& v, int i) {
    static const std::string empty;
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : empty;
}

// Today's date in the class's stored form.
std::string StoredDay(int32_t day) { return data::DayNumberToDateString(data::kStoredDatePicture, day, false); }

}  // namespace

bool AttendancePeriod(int32_t days, int32_t today, int32_t& first, int32_t& last, std::string& caption) {
    int d = 0, m = 0, y = 0;
    data::DayNumberToDMY(today, d, m, y);
    auto dayText = [](int32_t n) {
        int dd = 0, mm = 0, yy = 0;
        data::DayNumberToDMY(n, dd, mm, yy);
        return std::to_string(dd) + " " + data::MonthNameOf(mm) + ", " + std::to_string(yy);
    };
    switch (days) {
        case 1:
            first = last = today;
            caption = dayText(today);
            return true;
        case 2: {
            const int w = data::DayOfWeekOfDayNumber(today);
            first = today - w;
            last = first + 6;
            // Each end takes its own month's name: a week may start in the previous month.
            caption = dayText(first) + "  -  " + dayText(last);
            return true;
        }
        case 3:
            first = data::DMYToDayNumber(1, m, y, 0);
            last = data::DMYToDayNumber(data::DaysInMonthOf(m, y, 0), m, y, 0);
            caption = data::MonthNameOf(m) + " " + std::to_string(y);
            return true;
        default: return false;
    }
}

// ---- work values of one table ----

struct TReportRenderer::GridWork {
    bool gradeBook = false;
    bool teamMode = false;
    int rowSource = 0;
    int rows = 0;  // body rows
    int firstCategoryRow = -1, firstTermRow = -1, finalRow = -1;
    int scale = 0;  // grade-scale steps: the scale's number (from 1)
    struct TeamRow {
        int team = 0;
        int student = -1;
        bool header = false;
    };
    std::vector<TeamRow> teamRows;
};

void TReportRenderer::BuildAttendanceColumns(int index) {
    PeriodSwitch = false;
    ReportObject& o = Report().Objects[static_cast<size_t>(index)];
    const data::gradebooktype* c = Class();
    if (!c) return;
    if (o.AddAttendanceCodes) {
        for (const std::string& code : c->AttendanceCodeNames) {
            o.ColumnHeadings.push_back(code);
            o.ColumnTemplates.push_back("<ATND:" + code + ">");
            o.ColumnWidths.push_back(-1);
        }
    }
    int32_t first = 0, last = 0;
    std::string caption;
    if (!AttendancePeriod(o.AttendanceDays, data::TodayDayNumber(), first, last, caption)) return;
    // The caption shows the period while the page is drawn; the saved report keeps its own.
    o.BoxCaption = caption;
    o.AttendancePeriodStart = StoredDay(first);
    o.AttendancePeriodEnd = StoredDay(last);
    PeriodSwitch = true;
    const int codes = static_cast<int>(c->AttendanceCodeNames.size());
    const int32_t start = data::AttendanceStartDay(*c);
    PeriodCounts.assign(static_cast<size_t>(data::StudentCount(*c)), std::vector<std::string>());
    for (int n = 1; n <= data::StudentCount(*c); ++n) {
        std::vector<int> counts(static_cast<size_t>(codes), 0);
        const data::studenttype* s = data::StudentAt(*c, n);
        for (size_t i = 0; s && start >= 0 && i < s->DayCodes.size(); ++i) {
            if (i < c->Holidays.size() && c->Holidays[i] != 0) continue;
            const int code = s->DayCodes[i];
            if (code >= codes) continue;
            const int32_t day = start + static_cast<int32_t>(i);
            if (day < first || day > last) continue;
            if (!data::IsSchoolWeekday(*c, data::DayOfWeekOfDayNumber(day))) continue;
            ++counts[static_cast<size_t>(code)];
        }
        std::vector<std::string>& texts = PeriodCounts[static_cast<size_t>(n - 1)];
        for (int v : counts) texts.push_back(fw::IntToStr(v));
    }
}

namespace {

// Whether a score of the student counts towards the grade: one entered and not excused.
bool StudentHasResults(const data::gradebooktype& c, const data::studenttype& s) {
    for (int j = 0; j < c.NE; ++j) {
        const size_t i = static_cast<size_t>(j);
        if (i >= s.RawScores.size()) break;
        if (fw::Trim(s.RawScores[i]).empty()) continue;
        if (i < s.WorkingScores.size() && s.WorkingScores[i] == data::kSkipScore) continue;
        return true;
    }
    return false;
}

}  // namespace

std::string TReportRenderer::GradeBookCellText(int r, int col) const {
    const data::gradebooktype* c = Class();
    if (!c) return "";
    const int H = static_cast<int>(c->HeaderFieldNames.size());
    const int A = c->NE;
    const int last = A + 2;
    // The table being drawn; asked outside a rendering, the report's first GradeBook table.
    const auto& objects = State.Report.Objects;
    const ReportObject* o = nullptr;
    if (currentObject_ >= 0 && currentObject_ < static_cast<int>(objects.size()) &&
        objects[static_cast<size_t>(currentObject_)].GradeBook)
        o = &objects[static_cast<size_t>(currentObject_)];
    for (size_t i = 0; !o && i < objects.size(); ++i)
        if (objects[i].GradeBook) o = &objects[i];
    const bool idMode = o && o->IDMode == 1;
    if (r == 1) {
        if (col == 1) return idMode ? "ID Number" : "Name";
        if (col == last) return "Final Grade";
        return TextAt(c->AssignmentNames, col - 2);
    }
    if (r <= H + 1) {
        const int h = r - 1;
        const std::string& field = TextAt(c->HeaderFieldNames, h - 1);
        if (col == 1) return field;
        if (col == last) return field == "Max Points" ? TextAt(c->TermPossiblePoints, 0) : std::string();
        const int j = col - 1;
        auto value = [&](int fieldNumber) {
            const size_t a = static_cast<size_t>(j - 1);
            if (a >= c->HeaderValues.size()) return std::string();
            return TextAt(c->HeaderValues[a], fieldNumber - 1);
        };
        switch (r) {
            case 2: return data::GetAssignmentField(*c, j, "Category");
            case 3: {
                const std::string v = value(2);
                for (size_t t = 0; t < c->TermStartDates.size(); ++t)
                    if (c->TermStartDates[t] == v) return TextAt(c->TermNames, static_cast<int>(t));
                return v;
            }
            case 4: {
                // The computed weight, as the weight tag shows it.
                const double w = j - 1 < static_cast<int>(c->AssignmentWeights.size())
                                     ? c->AssignmentWeights[static_cast<size_t>(j - 1)]
                                     : 0;
                return data::FormatUpTo2Decimals(w) + " %";
            }
            case 6: {
                int category = 0;
                return data::GetAssignmentGradeMethod(*c, j, category);
            }
            case 7: {
                const std::string date = value(6);
                return date.empty() ? date : data::StoredDateToLocal(date);
            }
            default: return value(h);
        }
    }
    if (r == H + 2) return "";
    const int s = r - H - 2;
    const data::studenttype* st = data::StudentAt(*c, s);
    if (!st) return "";
    if (col == 1) {
        if (!idMode) return data::GetStudentField(*c, 1, s);
        const int f = data::StudentFieldIndex(*c, "ID Number");
        const std::string id = f > 0 ? data::GetStudentField(*c, f, s) : std::string();
        return id.empty() ? "?" : id;
    }
    if (col == last) {
        // A student with no results has no final grade (not "0 (F)").
        if (!StudentHasResults(*c, *st)) return "";
        std::string text = TextAt(st->TermPercent, 0);
        if (text.empty()) return "";
        const std::string letter = data::StudentTermStatistic(*c, "Grades", s, 0);
        if (!letter.empty()) text += " (" + letter + ")";
        return text;
    }
    return TextAt(st->RawScores, col - 2);
}

std::string TReportRenderer::GridCellText(const GridWork& g, const ReportObject& o, int column, int row) const {
    if (g.gradeBook) return GradeBookCellText(row + 1, column + 1);
    if (row == 0) return TextAt(o.ColumnHeadings, column);
    const std::string& t = TextAt(o.ColumnTemplates, column);
    TMergeEngine& merge = State.Merge;
    std::string result;
    if (g.teamMode) {
        const GridWork::TeamRow& tr = g.teamRows[static_cast<size_t>(row - 1)];
        if (tr.header) {
            if (column == 0) return t == "<STUDF:Name>" ? "Team # " + std::to_string(tr.team) : std::string();
            merge.EvaluateTagInReportTerm(mcStudents, t, result, Page, -1);
        } else {
            merge.EvaluateTagInReportTerm(mcStudents, t, result, Page, tr.student);
        }
        return result;
    }
    switch (g.rowSource) {
        case glmStudents: merge.EvaluateTagInReportTerm(mcStudents, t, result, Page, row); break;
        case glmScaleSteps: merge.EvaluateTagPlain(mcGradeScale, t, result, g.scale, row); break;
        default:
            merge.EvaluateGridCellTag(mcAssignments, t, result, g.firstCategoryRow, g.finalRow, g.firstTermRow, row,
                                      Page);
            break;
    }
    return result;
}

void TReportRenderer::DrawTableText(int32_t x, int32_t y, int32_t width, const std::string& text, bool bold) {
    fw::TCanvas& c = Canvas();
    SetTargetBold(bold);
    c.TextRect({x, y, x + width, y + LineHeight}, x, y, text);
    if (Trace) Trace->push_back({text, x, y, Sheet, bold});
    SetTargetBold(false);
}

void TReportRenderer::RenderGridObject(int index, int32_t& y) {
    BuildAttendanceColumns(index);
    ReportType& report = Report();
    ReportObject& o = report.Objects[static_cast<size_t>(index)];
    const size_t definedColumns = o.ColumnHeadings.size() - (o.AddAttendanceCodes && Class()
                                                                 ? Class()->AttendanceCodeNames.size()
                                                                 : 0);
    MoveObjectToNextSheet(index, y, 6 * LineHeight);
    PageLoopCopy = report.LoopMode;
    const data::gradebooktype* c = Class();
    TMergeEngine& merge = State.Merge;

    GridWork g;
    g.gradeBook = o.GradeBook;
    g.rowSource = o.RowSource;
    int columns = static_cast<int>(o.ColumnHeadings.size());
    if (g.gradeBook) {
        const int ne = c ? c->NE : 0;
        columns = ne + 2;
        g.rows = c ? static_cast<int>(c->HeaderFieldNames.size()) + 1 + data::StudentCount(*c) : 0;
        o.ColumnWidths.assign(static_cast<size_t>(columns), -1);
    } else if (g.rowSource == glmStudents) {
        g.rows = c ? data::StudentCount(*c) : 0;
        const int teamSet = Page;
        if (c && report.LoopMode == lmTeams && teamSet >= 1 && teamSet <= static_cast<int>(c->TeamSetNames.size())) {
            const int field = data::StudentFieldIndex(*c, c->TeamSetNames[static_cast<size_t>(teamSet - 1)]);
            int highest = 0;
            std::vector<GridWork::TeamRow> list;
            for (int n = 1; field > 0 && n <= data::StudentCount(*c); ++n) {
                const int team = static_cast<int>(data::SafeStrToInt(data::GetStudentField(*c, field, n)));
                highest = std::max(highest, team);
                list.push_back({team, n, false});
            }
            if (field > 0 && highest > 0) {
                for (int t = 1; t <= highest; ++t) list.push_back({t, -1, true});
                // Headers come before the students of their team; the order is otherwise kept.
                std::stable_sort(list.begin(), list.end(), [](const GridWork::TeamRow& a, const GridWork::TeamRow& b) {
                    if (a.team != b.team) return a.team < b.team;
                    return a.header && !b.header;
                });
                g.teamMode = true;
                g.teamRows = list;
                g.rows = static_cast<int>(list.size());
            }
        }
    } else if (g.rowSource == glmTests) {
        const bool withTerm = merge.HasReportTerm();
        int assignments = c ? c->NE : 0;
        if (withTerm && c) assignments = data::TermAssignmentCount(*c, report.Term);
        g.rows = assignments;
        if (o.CategoryTotals && c && c->CN > 0) {
            g.firstCategoryRow = g.rows + 1;
            g.rows += withTerm ? c->CN : c->CN * c->TI;
        }
        if (o.TermTotals && !withTerm && c && c->TI > 0) {
            g.firstTermRow = g.rows + 1;
            g.rows += c->TI;
        }
        if (o.FinalTotals) {
            g.finalRow = g.rows + 1;
            g.rows += 1;
        }
    } else if (g.rowSource == glmScaleSteps) {
        g.scale = c ? data::FindGradeScale(data::GlobalScales, o.GradeScale, c->IDNOC) : -1;
        if (g.scale < 1) g.scale = data::GradeScaleCount(data::GlobalScales) > 0 ? 1 : 0;
        g.rows = g.scale > 0 ? static_cast<int>(data::GlobalScales.Scales[static_cast<size_t>(g.scale - 1)].Steps.size())
                             : 0;
    } else {
        g.rows = 1;
    }
    if (HtmlMode) {
        fw::TFont f = Canvas().Font();
        SnapHtmlFontSize(f);
        Canvas().Font().Assign(f);
        UpdateLineHeight();
    }
    // Column widths: measured from the heading (bold) and every cell.
    o.ColumnWidths.resize(static_cast<size_t>(columns), -1);
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(g.rows + 1));
    for (int r = 0; r <= g.rows; ++r) {
        cells[static_cast<size_t>(r)].resize(static_cast<size_t>(columns));
        for (int k = 0; k < columns; ++k) cells[static_cast<size_t>(r)][static_cast<size_t>(k)] = GridCellText(g, o, k, r);
    }
    fw::TCanvas& canvas = Canvas();
    const bool measureAll = Printing || HtmlMode || g.gradeBook;
    for (int k = 0; k < columns; ++k) {
        int32_t& w = o.ColumnWidths[static_cast<size_t>(k)];
        if (w != -1 && !measureAll) continue;
        SetTargetBold(true);
        int32_t widest = canvas.TextWidth(cells[0][static_cast<size_t>(k)]);
        SetTargetBold(false);
        for (int r = 1; r <= g.rows; ++r)
            widest = std::max(widest, canvas.TextWidth(cells[static_cast<size_t>(r)][static_cast<size_t>(k)]));
        w = widest + canvas.TextWidth("ZZZ");
    }

    auto finish = [&] {
        PeriodSwitch = false;
        PageLoopCopy = 0;
        ReportObject& done = report.Objects[static_cast<size_t>(index)];
        done.ColumnHeadings.resize(std::min(done.ColumnHeadings.size(), definedColumns));
        done.ColumnTemplates.resize(std::min(done.ColumnTemplates.size(), definedColumns));
        if (Printing || HtmlMode || g.gradeBook) done.ColumnWidths.assign(definedColumns, -1);
        else done.ColumnWidths.resize(definedColumns);
    };

    if (HtmlMode) {
        int32_t total = 8;
        for (int k = 0; k < columns; ++k) total += o.ColumnWidths[static_cast<size_t>(k)] + 8;
        Html.HtmlWriteLine("<table border=\"1\" width=\"" + std::to_string(total) + "\">");
        for (int r = 0; r <= g.rows; ++r) {
            Html.HtmlWriteLine("<tr>");
            for (int k = 0; k < columns; ++k) {
                const std::string cell = HtmlCellText(cells[static_cast<size_t>(r)][static_cast<size_t>(k)]);
                if (r == 0)
                    Html.HtmlWriteLine("<th width=\"" + std::to_string(o.ColumnWidths[static_cast<size_t>(k)]) +
                                       "\"><b>" + cell + "</b></th>");
                else
                    Html.HtmlWriteLine("<td>" + cell + "</td>");
            }
            Html.HtmlWriteLine("</tr>");
        }
        Html.HtmlWriteLine("</table>");
        y += LineHeight;
        finish();
        return;
    }

    // Bands of columns that fit the usable width; bands after the first repeat column 1.
    const int32_t usable = TargetWidth() - PageMargins.Right - ReportX(0);
    int next = 0;
    bool firstBand = true;
    while (next < columns) {
        std::vector<int> band;
        int32_t width = 0;
        if (!firstBand) {
            band.push_back(0);
            width = o.ColumnWidths[0];
        }
        // A band always takes at least one new column.
        band.push_back(next);
        width += o.ColumnWidths[static_cast<size_t>(next)];
        ++next;
        while (next < columns && width + o.ColumnWidths[static_cast<size_t>(next)] <= usable) {
            band.push_back(next);
            width += o.ColumnWidths[static_cast<size_t>(next)];
            ++next;
        }
        int32_t x0 = ReportX(0);
        if (o.Centred && firstBand) {
            x0 = ReportX((usable - width) / 2);
            if (next >= columns) {
                o.Left = x0 - 2;
                o.Width = width + 4;
            }
        }
        if (!firstBand) y += LineHeight;
        std::vector<int32_t> columnX(static_cast<size_t>(columns) + 1, x0);
        {
            int32_t x = x0;
            for (int k : band) {
                columnX[static_cast<size_t>(k)] = x;
                x += o.ColumnWidths[static_cast<size_t>(k)];
            }
        }
        // For the rules: the band's columns in order with their x positions.
        std::vector<int32_t> bandX;
        for (int k : band) bandX.push_back(columnX[static_cast<size_t>(k)]);
        int32_t bandTop = y - LineHeight / 2;
        std::vector<int32_t> ruleRows;
        // The rules of the rows drawn on this page (at a page break and at the end).
        auto DrawPrintedGridRules = [&](int32_t bottom) {
            fw::TCanvas& cv = Canvas();
            cv.Pen().SetColor(fw::clBlack);
            cv.Pen().SetStyle(fw::TPenStyle::psSolid);
            if (o.Lines == 1 || o.Lines == 3)
                for (size_t b = 1; b < bandX.size(); ++b) {
                    cv.MoveTo(bandX[b] - 5, bandTop);
                    cv.LineTo(bandX[b] - 5, bottom);
                }
            if (o.Lines == 1 || o.Lines == 2)
                for (int32_t ry : ruleRows) {
                    cv.MoveTo(o.Left - PageMargins.Indent, ry);
                    cv.LineTo(o.Left + o.Width + PageMargins.Indent, ry);
                }
        };
        for (int r = 0; r <= g.rows; ++r) {
            if (Printing && WouldNeedPageBreak(y, 3 * LineHeight)) {
                DrawPrintedGridRules(y);
                ruleRows.clear();
                if (NeedPageBreak(y, 3 * LineHeight)) y = TopAfterBreak();
                bandTop = y;
            }
            if (g.rowSource == glmScaleSteps && r > 0 && g.scale > 0) {
                const auto& steps = data::GlobalScales.Scales[static_cast<size_t>(g.scale - 1)].Steps;
                if (static_cast<size_t>(r - 1) < steps.size() &&
                    steps[static_cast<size_t>(r - 1)].SpecialKind == data::kSpecialExempt)
                    continue;
            }
            // The empty line before the category rows is ruled like a row; the one before the
            // term or final rows is not. A team header's empty lines above and below it are
            // ruled too, so a header takes three rules.
            if (r > 0 && (r == g.firstCategoryRow || r == (g.firstTermRow > 0 ? g.firstTermRow : g.finalRow))) {
                y += LineHeight;
                if (r == g.firstCategoryRow) ruleRows.push_back(y);
            }
            const bool header = g.teamMode && r > 0 && g.teamRows[static_cast<size_t>(r - 1)].header;
            if (header) {
                y += LineHeight;
                ruleRows.push_back(y);
            }
            for (int k : band)
                DrawTableText(columnX[static_cast<size_t>(k)], y, o.ColumnWidths[static_cast<size_t>(k)],
                              cells[static_cast<size_t>(r)][static_cast<size_t>(k)], r == 0 || header);
            y += LineHeight;
            if (header) {
                ruleRows.push_back(y);
                y += LineHeight;
            }
            ruleRows.push_back(y);
        }
        DrawPrintedGridRules(y);
        firstBand = false;
    }
    finish();
}

void TReportRenderer::RenderGradeScaleObject(int index, int32_t& y) {
    ReportType& report = Report();
    data::gradebooktype* c = State.Merge.Class;
    if (!c || data::HeaderFieldPosition(*c, "Term") < 0) return;
    const bool hasMax = data::HeaderFieldPosition(*c, "Max Points") >= 0;
    double total = 0;
    TMergeEngine& merge = State.Merge;
    if (hasMax) {
        for (int j = 1; j <= c->NE; ++j) {
            if (merge.HasReportTerm() &&
                data::GetAssignmentField(*c, j, "Term") != TextAt(c->TermStartDates, report.Term - 1))
                continue;
            total += data::SafeStrToFloat(data::GetAssignmentField(*c, j, "Max Points"));
        }
    }
    if (report.LoopMode == lmStudents) {
        const data::studenttype* s = data::StudentAt(*c, Page);
        if (s) total = data::SafeStrToFloat(TextAt(s->TermPossible, merge.HasReportTerm() ? report.Term : 0));
    } else if (report.LoopMode == lmExams && Page >= 1 && Page <= c->NE) {
        total = data::SafeStrToFloat(data::GetAssignmentField(*c, Page, "Max Points"));
    }
    data::ComputeGradePointsForMax(data::GlobalScales, total);
    const ReportObject original = report.Objects[static_cast<size_t>(index)];
    ReportObject table = original;
    table.Kind = rkScaleTable;
    table.RowSource = glmScaleSteps;
    table.CategoryTotals = table.TermTotals = table.FinalTotals = false;
    table.AddAttendanceCodes = false;
    table.AttendanceDays = 0;
    table.GradeBook = false;
    if (data::FindGradeScale(data::GlobalScales, original.GradeScale, c->IDNOC) < 1)
        table.GradeScale = data::FirstGradeScaleName(data::GlobalScales);
    table.ColumnHeadings.clear();
    table.ColumnTemplates.clear();
    table.ColumnWidths.clear();
    auto add = [&](const char* heading, const char* tag) {
        table.ColumnHeadings.push_back(heading);
        table.ColumnTemplates.push_back(tag);
        table.ColumnWidths.push_back(-1);
    };
    add("Descr", "<GSCALE:Name>");
    if (original.ShowPercent) add("Perc", "<GSCALE:Perc>");
    if (original.ShowPoints) add("Pts", "<GSCALE:Pts>");
    report.Objects[static_cast<size_t>(index)] = table;
    RenderGridObject(index, y);
    ReportObject& drawn = report.Objects[static_cast<size_t>(index)];
    ReportObject restored = original;
    restored.Left = drawn.Left;
    restored.Top = drawn.Top;
    restored.Width = drawn.Width;
    restored.Height = drawn.Height;
    restored.State = drawn.State;
    report.Objects[static_cast<size_t>(index)] = restored;
}

void TReportRenderer::RenderAttendanceObject(int index, int32_t& y) {
    ReportType& report = Report();
    ReportObject& o = report.Objects[static_cast<size_t>(index)];
    const data::gradebooktype* c = Class();
    int32_t from = -1, to = -1;
    if (State.Merge.HasReportTerm() && c) {
        from = data::DateStringToDayNumber(data::kStoredDatePicture, TextAt(c->TermStartDates, report.Term - 1), 0);
        to = data::DateStringToDayNumber(data::kStoredDatePicture, TextAt(c->TermEndDates, report.Term - 1), 0);
    }
    MoveObjectToNextSheet(index, y, 6 * LineHeight);
    fw::TCanvas& canvas = Canvas();
    if (HtmlMode) {
        fw::TFont f = canvas.Font();
        SnapHtmlFontSize(f);
        canvas.Font().Assign(f);
        UpdateLineHeight();
    }
    const int32_t columnWidth = std::max(1, canvas.TextWidth("ZZ/ZZ/ZZZZZZZ"));
    const data::studenttype* s = c ? data::StudentAt(*c, Page) : nullptr;
    const int32_t start = c ? data::AttendanceStartDay(*c) : -1;
    // The listed dates of one code for the page's student.
    auto listed = [&](int code) {
        std::vector<std::string> dates;
        if (!s || start < 0) return dates;
        for (size_t i = 0; i < s->DayCodes.size(); ++i) {
            if (s->DayCodes[i] != code) continue;
            const int32_t day = start + static_cast<int32_t>(i);
            if (!data::IsSchoolWeekday(*c, data::DayOfWeekOfDayNumber(day))) continue;
            if (from >= 0 && (day < from || (to >= 0 && day > to))) continue;
            int d = 0, m = 0, yy = 0;
            data::DayNumberToDMY(day, d, m, yy);
            dates.push_back(std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(yy));
        }
        return dates;
    };
    auto classCode = [&](const std::string& name) {
        if (!c) return -1;
        for (size_t k = 0; k < c->AttendanceCodeNames.size(); ++k)
            if (c->AttendanceCodeNames[k] == name) return static_cast<int>(k);
        return -1;
    };
    bool any = false;
    if (HtmlMode) {
        // Every code row holds a label cell and dates, so the rows hold one more cell.
        const int perRow = std::max(1, 550 / columnWidth);
        if (o.Box) Html.HtmlTableOpen(data::TrimRightBlanks(o.BoxCaption), -1);
        Html.HtmlWriteLine("<table border=\"0\" width=\"" + std::to_string(perRow * columnWidth) + "\">");
        for (const std::string& name : o.AttendanceCodes) {
            const int code = classCode(name);
            if (code < 0) continue;
            const std::vector<std::string> dates = listed(code);
            int inRow = 0;
            for (size_t k = 0; k < dates.size(); ++k) {
                if (inRow == 0) Html.HtmlWrite("<tr>");
                if (k == 0) Html.HtmlWrite("<td><b>" + richtext::HtmlEscape(name) + ":" + "</b></td>");
                Html.HtmlWrite("<td>" + dates[k] + "</td>");
                if (++inRow == perRow) {
                    Html.HtmlWriteLine("</tr>");
                    inRow = 0;
                }
                any = true;
            }
            if (inRow > 0) Html.HtmlWriteLine("</tr>");
        }
        if (!any) Html.HtmlWriteLine("<tr><td>Perfect Attendance</td></tr>");
        Html.HtmlWriteLine("</table>");
        if (o.Box) Html.HtmlTableClose();
        y += LineHeight;
        return;
    }
    const int32_t usable = TargetWidth() - PageMargins.Right - ReportX(0);
    const int perLine = std::max(1, usable / columnWidth);
    TextLeft = TextRight = -1;
    for (const std::string& name : o.AttendanceCodes) {
        const int code = classCode(name);
        if (code < 0) continue;
        const std::vector<std::string> dates = listed(code);
        int32_t running = -1;
        if (o.Centred && !dates.empty()) {
            const int count = static_cast<int>(dates.size());
            running = count <= perLine ? usable / 2 - count * columnWidth / 2 : -1;
        }
        for (size_t k = 0; k < dates.size(); ++k) {
            if (k == 0) {
                Centring = o.Centred;
                ReportLine(name + ":", 0, y);
                Centring = false;
            }
            int32_t x = 0;
            if (running < 0) {
                x = static_cast<int32_t>(k % static_cast<size_t>(perLine)) * columnWidth;
                if (x == 0 && k > 0) y += LineHeight;
            } else {
                x = running;
                running += columnWidth;
            }
            int32_t runX = x;
            ReportTextRun(dates[k], runX, y);
            TextRight = std::max(TextRight, ReportX(x) + columnWidth);
            any = true;
        }
        if (!dates.empty()) ReportLine("", 0, y);
    }
    if (!any) {
        Centring = o.Centred;
        ReportLine("Perfect Attendance", 0, y);
        Centring = false;
    }
    // The box caption widens the extent by its centred place, so a box that hugs its dates is
    // at least as wide as its caption.
    const std::string caption = data::TrimRightBlanks(o.BoxCaption);
    if (!caption.empty() && TextLeft >= 0) {
        const int32_t width = canvas.TextWidth(caption);
        const int32_t left = ReportX(usable / 2 - width / 2);
        TextLeft = std::min(TextLeft, left);
        TextRight = std::max(TextRight, left + width);
    }
    if (o.Centred && TextLeft >= 0) {
        const int32_t zzz = canvas.TextWidth("ZZZ");
        TextLeft -= zzz;
        TextRight += zzz;
        if (o.Left > 0) {
            o.Left = TextLeft;
            o.Width = TextRight - TextLeft;
        }
    }
}

}  // namespace reports
