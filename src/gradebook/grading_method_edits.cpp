#include "gradebook/grading_method_edits.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "data/grade_scales.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

data::ScaleSetType& Set() { return data::GlobalScales; }

bool NameTaken(const std::string& name) {
    const auto& names = Set().ScaleNames;
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const char* GradeStepHeading(int col) {
    static const char* const headings[kStepColumns] = {"# Students",      "Description", "Min Score Required",
                                                       "Points For Avg", "Color",       "Special Score",
                                                       "Special Score Multiplier"};
    return col >= 1 && col <= kStepColumns ? headings[col - 1] : "";
}

const char* SpecialScoreText(int kind) {
    switch (kind) {
        case data::kSpecialOrdinary: return "No";
        case data::kSpecialMultiplier: return "Yes, use Multiplier";
        default: return "Yes, Ignore Grade (Exempt)";
    }
}

int SpecialScoreKind(const std::string& text) {
    if (text == "No") return data::kSpecialOrdinary;
    if (text == "Yes, use Multiplier") return data::kSpecialMultiplier;
    return data::kSpecialExempt;
}

bool TGradingMethodEdits::Valid(int scale) const {
    return scale >= 0 && scale < data::GradeScaleCount(Set());
}

std::vector<int> TGradingMethodEdits::ListedScales() const {
    std::vector<int> listed;
    const data::ScaleSetType& set = Set();
    for (int i = 0; i < data::GradeScaleCount(set); ++i) {
        const int32_t owner = static_cast<size_t>(i) < set.ScaleOwners.size() ? set.ScaleOwners[size_t(i)] : -1;
        if (owner == -1 || owner == c_.IDNOC) listed.push_back(i);
    }
    return listed;
}

std::vector<std::string> TGradingMethodEdits::ListedNames() const {
    std::vector<std::string> names;
    for (int i : ListedScales()) names.push_back(Set().ScaleNames[size_t(i)]);
    return names;
}

std::vector<std::string> TGradingMethodEdits::CounterItems() const {
    std::vector<std::string> items = {"Final Grade"};
    items.insert(items.end(), c_.AssignmentNames.begin(), c_.AssignmentNames.end());
    return items;
}

std::string TGradingMethodEdits::Cell(int scale, int counter, int col, int row) const {
    if (!Valid(scale)) return "";
    const auto& steps = Set().Scales[size_t(scale)].Steps;
    if (row < 1 || row > static_cast<int>(steps.size())) return "";
    const data::GradeType& g = steps[size_t(row - 1)];
    switch (col) {
        case kStepCount: return data::CountStudentsWithGrade(c_, scale, row - 1, counter);
        case kStepSymbol: return g.Symbol;
        case kStepMin: return data::FormatUpTo2Decimals(g.MinPercent);
        case kStepPoints: return data::FormatUpTo2Decimals(g.CreditPercent);
        case kStepSpecial: return SpecialScoreText(g.SpecialKind);
        case kStepMultiplier: return g.MultiplierText;
        default: return "";
    }
}

void TGradingMethodEdits::Edit(int scale, int col, int row, const std::string& text) {
    if (!Valid(scale)) return;
    data::ScaleType& s = Set().Scales[size_t(scale)];
    if (row < 1 || row > static_cast<int>(s.Steps.size())) return;
    data::GradeType& g = s.Steps[size_t(row - 1)];
    switch (col) {
        case kStepSymbol: g.Symbol = text; break;
        case kStepMin: g.MinPercent = data::SafeStrToFloat(text); break;
        case kStepPoints: g.CreditPercent = data::SafeStrToFloat(text); break;
        case kStepSpecial: g.SpecialKind = SpecialScoreKind(text); break;
        case kStepMultiplier: g.MultiplierText = text; break;
        default: return;
    }
    s.ChangeStamp = data::DosDateTimeNow();
}

void TGradingMethodEdits::KeepScaleBeforeEdit(int scale, TKeptScale& kept) const {
    kept.Scale = -1;
    if (!Valid(scale)) return;
    kept.Scale = scale;
    kept.Value = Set().Scales[size_t(scale)];
}

bool TGradingMethodEdits::PutBackScale(int scale, TKeptScale& kept) const {
    if (scale != kept.Scale || !Valid(scale)) return false;
    Set().Scales[size_t(scale)] = kept.Value;
    kept.Scale = -1;
    return true;
}

void TGradingMethodEdits::SetColour(int scale, int row, int32_t colour) {
    if (!Valid(scale)) return;
    data::ScaleType& s = Set().Scales[size_t(scale)];
    if (row < 1 || row > static_cast<int>(s.Steps.size())) return;
    s.Steps[size_t(row - 1)].Colour = colour;
    s.ChangeStamp = data::DosDateTimeNow();
    data::RebuildGradeFonts(Set());
}

bool TGradingMethodEdits::NewScale() {
    std::string name;
    if (!fw::InputQuery("New Grading Method", "Please enter the name of the new grading method:", name)) return false;
    data::TrimTrailingBlanks(name);
    if (NameTaken(name)) {
        fw::ShowMessage("A grade scale already exists with the name " + name);
        return false;
    }
    if (!name.empty() && name[0] == '~') {
        fw::ShowMessage("Please do not start a grade scale name with ~");
        return false;
    }
    if (name.empty()) return false;
    data::AddGradeScale(Set(), name);
    return true;
}

bool TGradingMethodEdits::DeleteScale(int scale) {
    if (!Valid(scale)) return false;
    if (ListedScales().size() <= 1) {
        fw::ShowMessage("You may not delete this last grading system, as you need to have at least one.");
        return false;
    }
    if (ConfirmDelete && !ConfirmDelete("Grading System")) return false;
    data::DeleteGradeScale(Set(), scale + 1);
    return true;
}

void TGradingMethodEdits::AddStep(int scale) {
    if (!Valid(scale)) return;
    data::AddGradeDescription(Set(), scale + 1, "", 0, 0, data::kSpecialOrdinary, "", 0, 0);
}

bool TGradingMethodEdits::DeleteStep(int scale, int row) {
    if (!Valid(scale)) return false;
    if (row < 1 || row > static_cast<int>(Set().Scales[size_t(scale)].Steps.size())) {
        fw::ShowMessage("Please select one row to delete first.");
        return false;
    }
    if (ConfirmDelete && !ConfirmDelete("Grade Item")) return false;
    data::DeleteGradeDescription(Set(), scale + 1, row);
    return true;
}

std::string TGradingMethodEdits::CurveName(const std::string& assignment) {
    const std::string base = "~Curve:" + assignment;
    std::string name = base;
    for (int k = 1; NameTaken(name); ++k) name = base + fw::IntToStr(k);
    return name;
}

int TGradingMethodEdits::Curve(int scale, int counter) {
    if (counter < 1) {
        fw::ShowMessage("Sorry, you can only use the curve option to curve an exam.  Curving the final grade will be "
                        "available soon.");
        return -1;
    }
    if (!Valid(scale) || counter > static_cast<int>(c_.AssignmentNames.size())) return -1;
    const std::string name = CurveName(c_.AssignmentNames[size_t(counter - 1)]);
    data::CopyGradeScale(Set(), name, scale, c_.IDNOC);
    if (data::HeaderFieldPosition(c_, "Grade Method") >= 0) data::SetAssignmentField(c_, counter, "Grade Method", name);
    return data::GradeScaleCount(Set()) - 1;
}

void TGradingMethodEdits::SetGpa(int scale, bool on) {
    if (!Valid(scale)) return;
    data::ScaleType& s = Set().Scales[size_t(scale)];
    if (on && !s.GPAScale)
        fw::ShowMessage("Tallibar will now automatically create grade descriptions as needed.  Make sure your grade "
                        "descriptions are numeric (such as 1.0 or 4.0).");
    s.GPAScale = on;
}

}  // namespace gradebook
