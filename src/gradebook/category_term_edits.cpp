#include "gradebook/category_term_edits.h"

#include "data/common_helpers.h"
#include "data/data_startup.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

bool InRange(int row, size_t size) { return row >= 1 && static_cast<size_t>(row) <= size; }

template <class T>
void EraseAt(std::vector<T>& v, size_t i) {
    if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

const char* TCategoryTermEdits::CategoryHeading(int col) {
    static const char* const headings[] = {"Description", "% of Grade", "Grading Method", "# of Grades to Drop"};
    return col >= 1 && col <= 4 ? headings[col - 1] : "";
}

const char* TCategoryTermEdits::TermHeading(int col) {
    static const char* const headings[] = {"Starting Date", "Ending Date", "Term Description"};
    return col >= 1 && col <= 3 ? headings[col - 1] : "";
}

std::string TCategoryTermEdits::CategoryCell(int col, int row) const {
    if (!InRange(row, c_.CategoryNames.size())) return "";
    const size_t k = static_cast<size_t>(row - 1);
    switch (col) {
        case kCatName: return c_.CategoryNames[k];
        case kCatWeight: return k < c_.CategoryWeights.size() ? c_.CategoryWeights[k] : "";
        case kCatScale: return k < c_.CategoryScales.size() ? c_.CategoryScales[k] : "";
        case kCatDrops: return k < c_.CategoryDrops.size() ? fw::IntToStr(c_.CategoryDrops[k]) : "0";
        default: return "";
    }
}

TPageList TCategoryTermEdits::CategoryList(int col) const {
    TPageList list;
    switch (col) {
        case kCatName: {
            const std::vector<std::string> defaults =
                data::DefaultCategories.empty() ? data::MakeDefaultCategoryList() : data::DefaultCategories;
            for (int n = 1; n <= data::DefaultCategoryCount(defaults); ++n)
                list.Items.push_back(data::DefaultCategoryName(defaults, n));
            list.VisibleRows = 6;
            break;
        }
        case kCatWeight:
            for (int n = 1; n <= 100; ++n) list.Items.push_back(fw::IntToStr(n) + " %");
            list.VisibleRows = 8;
            break;
        case kCatScale:
            list.Items = data::GlobalScales.ScaleNames;
            list.VisibleRows = 5;
            break;
        case kCatDrops:
            for (int n = 0; n <= 9; ++n) list.Items.push_back(fw::IntToStr(n));
            list.VisibleRows = 4;
            break;
        default:
            break;
    }
    return list;
}

void TCategoryTermEdits::EditCategory(int col, int row, const std::string& text) {
    if (!InRange(row, c_.CategoryNames.size())) return;
    const size_t k = static_cast<size_t>(row - 1);
    switch (col) {
        case kCatName:
            if (text != c_.CategoryNames[k]) data::RenameCategory(c_, row, text);
            break;
        case kCatWeight:
            if (c_.CategoryWeights.size() <= k) c_.CategoryWeights.resize(k + 1);
            c_.CategoryWeights[k] = text;
            break;
        case kCatScale:
            if (c_.CategoryScales.size() <= k) c_.CategoryScales.resize(k + 1);
            c_.CategoryScales[k] = text;
            break;
        case kCatDrops:
            if (c_.CategoryDrops.size() <= k) c_.CategoryDrops.resize(k + 1, 0);
            c_.CategoryDrops[k] = data::SafeStrToInt(text);
            break;
        default:
            break;
    }
}

bool TCategoryTermEdits::EndCategoryEdit(int col) {
    if (col != kCatWeight || data::CategoryWeightSum(c_) <= 100) return false;
    fw::ShowMessage("Warning: The sum of your categories is greater than 100%.");
    return true;
}

void TCategoryTermEdits::AddCategory() {
    c_.CategoryNames.emplace_back();
    c_.CategoryWeights.emplace_back();
    c_.CategoryScales.push_back(data::GradeScaleCount(data::GlobalScales) > 0 ? data::GlobalScales.ScaleNames[0] : "");
    c_.CategoryDrops.push_back(0);
    c_.CN = static_cast<int32_t>(c_.CategoryNames.size());
}

bool TCategoryTermEdits::DeleteCategory(int row) {
    if (!InRange(row, c_.CategoryNames.size())) {
        fw::ShowMessage("No category is selected.");
        return false;
    }
    if (ConfirmDelete && !ConfirmDelete("Category")) return false;
    const size_t k = static_cast<size_t>(row - 1);
    EraseAt(c_.CategoryNames, k);
    EraseAt(c_.CategoryWeights, k);
    EraseAt(c_.CategoryScales, k);
    EraseAt(c_.CategoryDrops, k);
    c_.CN = static_cast<int32_t>(c_.CategoryNames.size());
    data::RehomeAssignments(c_);
    return true;
}

std::string TCategoryTermEdits::TermCell(int col, int row) const {
    if (!InRange(row, c_.TermStartDates.size())) return "";
    const size_t t = static_cast<size_t>(row - 1);
    switch (col) {
        case kTermStart: return data::StoredDateToLocal(c_.TermStartDates[t]);
        case kTermEnd: return t < c_.TermEndDates.size() ? data::StoredDateToLocal(c_.TermEndDates[t]) : "";
        case kTermName: return t < c_.TermNames.size() ? c_.TermNames[t] : "";
        default: return "";
    }
}

bool TCategoryTermEdits::EditTerm(int col, int row, const std::string& text) {
    if (!InRange(row, c_.TermStartDates.size())) return true;
    const size_t t = static_cast<size_t>(row - 1);
    switch (col) {
        case kTermStart: {
            const std::string date = data::LocalDateToStored(text);
            bool accepted = true;
            if (date != c_.TermStartDates[t]) accepted = data::SetTermStartDate(c_, row, date);
            data::AlignAttendanceStart(c_);
            return accepted;
        }
        case kTermEnd:
            if (c_.TermEndDates.size() <= t) c_.TermEndDates.resize(t + 1);
            c_.TermEndDates[t] = data::LocalDateToStored(text);
            break;
        case kTermName:
            if (c_.TermNames.size() <= t) c_.TermNames.resize(t + 1);
            c_.TermNames[t] = text;
            break;
        default:
            break;
    }
    return true;
}

void TCategoryTermEdits::AddTerm() {
    const std::string date = data::NextFreeTermDate(c_);
    c_.TermStartDates.push_back(date);
    c_.TermEndDates.push_back(date);
    c_.TermNames.push_back(date);
    c_.TI = static_cast<int32_t>(c_.TermStartDates.size());
    data::ComputeStudentGrade(c_, nullptr);
    data::AlignAttendanceStart(c_);
}

bool TCategoryTermEdits::DeleteTerm(int row) {
    bool removed = false;
    if (!InRange(row, c_.TermStartDates.size())) {
        fw::ShowMessage("No Term Selected");
    } else if (c_.TermStartDates.size() == 1) {
        fw::ShowMessage("You cannot delete the current term, at least one term is required.");
    } else if (!ConfirmDelete || ConfirmDelete("Term")) {
        if (data::AskYesNo("Would you like to delete all the exams and grades from this deleted term?"))
            data::DeleteTermAssignments(c_, row);
        const size_t t = static_cast<size_t>(row - 1);
        EraseAt(c_.TermStartDates, t);
        EraseAt(c_.TermEndDates, t);
        EraseAt(c_.TermNames, t);
        c_.TI = static_cast<int32_t>(c_.TermStartDates.size());
        data::RehomeAssignments(c_);
        removed = true;
    }
    data::ComputeStudentGrade(c_, nullptr);
    data::AlignAttendanceStart(c_);
    return removed;
}

}  // namespace gradebook
