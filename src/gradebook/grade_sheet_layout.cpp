#include "gradebook/grade_sheet_layout.h"

#include "data/common_helpers.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/setup_file.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

const char* const kHeaderFieldNames[kHeaderFieldCount] = {"Category", "Weight",     "Term",        "Max Points",
                                                          "Date",     "Test Style", "Grade Method"};

const char* const kTestStyles[] = {"Normal", "Check Mark", "Fixed", "Attendance", "Extra Credit"};

constexpr int kListRows = 6;

}  // namespace

const char* HeaderFieldName(THeaderField f) { return kHeaderFieldNames[static_cast<int>(f)]; }

void TGradeSheetLayout::LocateHeaderRows() {
    for (int k = 0; k < kHeaderFieldCount; ++k) {
        headerRows_[k] = -1;
        if (!class_) continue;
        const auto& names = class_->HeaderFieldNames;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == kHeaderFieldNames[k]) headerRows_[k] = static_cast<int>(i) + 2;
    }
    fixedRows_ = class_ ? static_cast<int>(class_->HeaderFieldNames.size()) + 1 : 1;
    fixedCols_ = 3 + TermColumnCount();
}

int TGradeSheetLayout::TermColumnCount() const {
    if (!class_ || class_->TI <= 1 || !class_->VOVT) return 0;
    return SelectedTerm == 0 ? class_->TI : 1;
}

int TGradeSheetLayout::VisibleAssignmentCount() {
    columnMap_.clear();
    if (!class_) return 0;
    const data::gradebooktype& c = *class_;
    if (data::HeaderFieldPosition(c, "Term") < 0 || data::HeaderFieldPosition(c, "Category") < 0) return 0;
    if (IsStudentInfoView()) return static_cast<int>(c.StudentFieldNames.size()) - 1;
    if (SelectedTerm == 0) return c.NE;
    if (SelectedTerm > c.TI || SelectedTerm > static_cast<int>(c.TermStartDates.size())) return 0;
    const std::string& start = c.TermStartDates[static_cast<size_t>(SelectedTerm - 1)];
    std::string category;
    if (SelectedCategory > 0 && SelectedCategory <= static_cast<int>(c.CategoryNames.size()))
        category = c.CategoryNames[static_cast<size_t>(SelectedCategory - 1)];
    for (int j = 1; j <= c.NE; ++j) {
        if (data::GetAssignmentField(c, j, "Term") != start) continue;
        if (SelectedCategory > 0 && data::GetAssignmentField(c, j, "Category") != category) continue;
        columnMap_.push_back(j);
    }
    return static_cast<int>(columnMap_.size());
}

void TGradeSheetLayout::Rebuild() {
    LocateHeaderRows();
    const int visible = VisibleAssignmentCount();
    const int students = class_ ? data::StudentCount(*class_) : 0;
    if (IsStudentInfoView()) {
        colCount_ = visible + 1;
        rowCount_ = students + 1;
    } else {
        colCount_ = fixedCols_ + visible;
        rowCount_ = fixedRows_ + students;
    }
}

int TGradeSheetLayout::AssignmentOfColumn(int col) const {
    if (SelectedTerm == 0) return col;
    const int k = col - fixedCols_;
    if (k < 1 || k > static_cast<int>(columnMap_.size())) return col;
    return fixedCols_ + columnMap_[static_cast<size_t>(k - 1)];
}

int TGradeSheetLayout::AssignmentAt(int col) const {
    if (!class_ || IsStudentInfoView() || col <= fixedCols_ || col > colCount_) return 0;
    const int j = AssignmentOfColumn(col) - fixedCols_;
    return j >= 1 && j <= class_->NE ? j : 0;
}

int TGradeSheetLayout::StudentAt(int row) const {
    if (!class_) return 0;
    const int first = IsStudentInfoView() ? 2 : fixedRows_ + 1;
    const int n = row - first + 1;
    return n >= 1 && n <= data::StudentCount(*class_) ? n : 0;
}

std::string TGradeSheetLayout::HeaderFieldOfRow(int row) const {
    if (!class_ || !IsHeaderRow(row)) return "";
    const size_t k = static_cast<size_t>(row - 2);
    return k < class_->HeaderFieldNames.size() ? class_->HeaderFieldNames[k] : std::string();
}

std::string TGradeSheetLayout::AssignmentStyle(int j) const {
    return class_ ? data::GetAssignmentField(*class_, j, "Test Style") : std::string();
}

int TGradeSheetLayout::TermOfStartDate(const std::string& start) const {
    if (!class_) return 0;
    for (size_t t = 0; t < class_->TermStartDates.size(); ++t)
        if (class_->TermStartDates[t] == start) return static_cast<int>(t) + 1;
    return 0;
}

std::string TGradeSheetLayout::ResultText(int n, int t) const {
    const data::studenttype* s = data::StudentAt(*class_, n);
    if (!s) return "";
    std::string text = t >= 0 && static_cast<size_t>(t) < s->TermPercent.size() ? s->TermPercent[static_cast<size_t>(t)] : "";
    const std::string letter = data::StudentTermStatistic(*class_, "Grades", n, t);
    if (!letter.empty()) text += " (" + letter + ")";
    return text;
}

// The term a result column shows: the selected term, or (whole year) term column - 3; the
// final grade column shows term 0 for the whole year.
int TGradeSheetLayout::ResultTermOfColumn(int col) const {
    if (col == 3) return SelectedTerm;
    return SelectedTerm > 0 ? SelectedTerm : col - 3;
}

std::string TGradeSheetLayout::CellText(int col, int row) const {
    if (!class_ || col < 1 || row < 1) return "";
    const data::gradebooktype& c = *class_;
    if (IsStudentInfoView()) {
        if (row == 1) return col == 1 ? "Student Name" : data::GetStudentField(c, col, 0);
        const int n = StudentAt(row);
        return n > 0 ? data::GetStudentField(c, col, n) : std::string();
    }
    const int n = StudentAt(row);
    const auto termName = [&](int t) {
        return t >= 1 && t <= static_cast<int>(c.TermNames.size()) ? c.TermNames[static_cast<size_t>(t - 1)]
                                                                     : std::string();
    };
    const auto termPoints = [&](int t) {
        return t >= 0 && t < static_cast<int>(c.TermPossiblePoints.size()) ? c.TermPossiblePoints[static_cast<size_t>(t)]
                                                                            : std::string();
    };
    if (col == 1) return n > 0 ? fw::IntToStr(n) : std::string();
    if (col == 2) {
        if (n > 0) {
            const data::studenttype* s = data::StudentAt(c, n);
            const std::string name = s && !s->FieldValues.empty() ? s->FieldValues[0] : std::string();
            return name.empty() ? "?" : name;
        }
        if (row == 1) return "Name";
        if (row == HeaderRow(THeaderField::hfWeight)) return "% of Grade";
        if (row == HeaderRow(THeaderField::hfTestStyle) && !c.TeamSetNames.empty()) return "Team/Test Type";
        return HeaderFieldOfRow(row);
    }
    if (col <= fixedCols_) {
        const int t = ResultTermOfColumn(col);
        if (n > 0) return ResultText(n, t);
        if (col == 3) {
            if (row == 1) return "Final Grade";
            if (row == HeaderRow(THeaderField::hfTerm)) return c.TI == 1 ? termName(1) : std::string();
            if (row == HeaderRow(THeaderField::hfMaxPoints)) return termPoints(0);
            return "";
        }
        if (row == 1) return c.TI >= 2 ? "Term Grade" : std::string();
        if (row == HeaderRow(THeaderField::hfTerm)) return termName(t);
        if (row == HeaderRow(THeaderField::hfMaxPoints)) return termPoints(t);
        return "";
    }
    const int j = AssignmentAt(col);
    if (j == 0) return "";
    if (n > 0) {
        const data::studenttype* s = data::StudentAt(c, n);
        return s && static_cast<size_t>(j) <= s->RawScores.size() ? s->RawScores[static_cast<size_t>(j - 1)] : std::string();
    }
    if (row == 1) return c.AssignmentNames[static_cast<size_t>(j - 1)];
    if (row == HeaderRow(THeaderField::hfWeight))
        return static_cast<size_t>(j) <= c.AssignmentWeights.size()
                   ? data::FormatUpTo2Decimals(c.AssignmentWeights[static_cast<size_t>(j - 1)])
                   : std::string();
    if (row == HeaderRow(THeaderField::hfGradeMethod)) {
        int category = 0;
        return data::GetAssignmentGradeMethod(c, j, category);
    }
    if (row == HeaderRow(THeaderField::hfTerm)) return termName(TermOfStartDate(data::GetAssignmentField(c, j, "Term")));
    if (row == HeaderRow(THeaderField::hfDate)) return data::StoredDateToLocal(data::GetAssignmentField(c, j, "Date"));
    const std::string field = HeaderFieldOfRow(row);
    const size_t k = static_cast<size_t>(row - 2);
    if (field.empty() || static_cast<size_t>(j) > c.HeaderValues.size()) return "";
    const data::ExamValues& v = c.HeaderValues[static_cast<size_t>(j - 1)];
    return k < v.size() ? v[k] : std::string();
}

bool TGradeSheetLayout::IsCheckCell(int col, int row) const {
    const int j = AssignmentAt(col);
    return j > 0 && StudentAt(row) > 0 && AssignmentStyle(j) == "Check Mark";
}

bool TGradeSheetLayout::IsChecked(int col, int row) const {
    return IsCheckCell(col, row) && data::SafeStrToFloat(CellText(col, row)) != 0;
}

TCellSetup TGradeSheetLayout::CellSetup(int col, int row) const {
    TCellSetup s;
    if (!class_) return s;
    if (IsStudentInfoView()) {
        if (row == 1) {
            s.ReadOnly = true;
            s.Grey = true;
        } else if (col >= 1 && data::GetStudentField(*class_, col, 0) == "General Notes") {
            s.Button = TCellButton::cbNormal;
        }
        return s;
    }
    const bool student = StudentAt(row) > 0;
    if (col <= fixedCols_) {
        s.Grey = true;
        s.ReadOnly = col >= 2 || !student;
        if (col == 1 && student) s.Button = TCellButton::cbNormal;
        s.NameFont = row == 1 && col >= 2;
        return s;
    }
    const int j = AssignmentAt(col);
    if (j == 0) return s;
    s.NameFont = row == 1;
    if (student) {
        const std::string style = AssignmentStyle(j);
        if (style == "Check Mark") s.Check = true;
        else if (style != "Fixed" && style != "Attendance") s.Button = TCellButton::cbComboTyping;
        return s;
    }
    if (row == 1) {
        s.Button = TCellButton::cbComboTyping;
    } else if (row == HeaderRow(THeaderField::hfCategory) || row == HeaderRow(THeaderField::hfTerm)) {
        s.Button = TCellButton::cbComboList;
    } else if (row == HeaderRow(THeaderField::hfWeight) || row == HeaderRow(THeaderField::hfGradeMethod)) {
        s.ReadOnly = true;
    } else if (HeaderRow(THeaderField::hfDate) > 0 && row == HeaderRow(THeaderField::hfDate)) {
        s.Button = TCellButton::cbDateTime;
    } else if (HeaderRow(THeaderField::hfDate) > 0 && row == HeaderRow(THeaderField::hfTestStyle)) {
        s.Button = TCellButton::cbComboList;
    }
    return s;
}

TComboList TGradeSheetLayout::ComboListOf(int col, int row) const {
    TComboList list;
    if (!class_ || IsStudentInfoView()) return list;
    const data::gradebooktype& c = *class_;
    const int j = AssignmentAt(col);
    if (j == 0) return list;
    if (StudentAt(row) > 0) {
        if (HeaderRow(THeaderField::hfGradeMethod) < 0) return list;
        int category = 0;
        const std::string method = data::GetAssignmentGradeMethod(c, j, category);
        const int scale = data::FindGradeScale(data::GlobalScales, method, c.IDNOC);
        if (scale < 1 || scale > static_cast<int>(data::GlobalScales.Scales.size())) return list;
        for (const data::GradeType& g : data::GlobalScales.Scales[static_cast<size_t>(scale - 1)].Steps)
            list.Items.push_back(g.Symbol);
        list.VisibleRows = kListRows;
        return list;
    }
    if (row == HeaderRow(THeaderField::hfTestStyle)) {
        for (const char* s : kTestStyles) list.Items.push_back(s);
        for (const std::string& t : c.TeamSetNames) list.Items.push_back(t);
        const int n = static_cast<int>(list.Items.size());
        list.VisibleRows = n > kListRows ? kListRows : n < 3 ? 2 : n;
    } else if (row == HeaderRow(THeaderField::hfCategory)) {
        list.Items = c.CategoryNames;
        list.VisibleRows = kListRows;
    } else if (row == HeaderRow(THeaderField::hfTerm)) {
        list.Items = c.TermNames;
        list.VisibleRows = kListRows;
    } else if (row == 1) {
        const int count = data::SetupFile ? data::IndexEntryCount(data::TestIndex) : 0;
        for (int i = 1; i <= count; ++i) {
            std::string file, comment, name;
            data::GetIndexEntry(data::TestIndex, i, file, comment, name);
            list.Items.push_back(name);
        }
        list.VisibleRows = kListRows;
        list.IsTestNames = true;
    }
    return list;
}

}  // namespace gradebook
