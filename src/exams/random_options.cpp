// The question dialog's random-number options: the " Math Options " group, its table of
// variables over seven working arrays, the variable list, and inserting placeholders into the
// text field that last had the focus.
#include <algorithm>
#include <cstdio>

#include "data/common_helpers.h"
#include "exams/dialog_parts.h"
#include "exams/edit_question.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/graphics/font.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/edited_cell.h"
#include "grid/datagrid/data_grid.h"
#include "richtext/editor/component/rich_text.h"

namespace exams {

namespace {

constexpr int kVariableColumns = 7;
enum : int32_t { kColVariable = 1, kColMin, kColMax, kColWhole, kColFormat, kColExpression, kColDistinct };
constexpr const char* kVariableHeadings[] = {"Variable", "Minimum Value", "Maximum Value", "Whole Numbers Only",
                                             "Format", "Math Expression", "Distinct Random #"};
constexpr const char* kAppendItems[] = {"A Random Number", "The Answer", "A Random BAD Answer"};
enum : int { kAppendNumber = 0, kAppendAnswer = 1, kAppendBadAnswer = 2 };
constexpr double kNewVariableMaximum = 100;
constexpr int kLastAnswerTag = 16, kFirstAnswerTag = 2;
constexpr const char* kNoFieldMessage = "Please click the entry you want to add information to first, such as the question.";

bool ValueChecked(const grid::TgdVariant& v) {
    if (v.IsEmpty() || v.IsNull()) return false;
    const std::string t = fw::VarToStr(v.Value());
    return !t.empty() && t != "0" && fw::UpperCase(t) != "FALSE";
}

}  // namespace

void TEditQuestion::CreateRandomControls() {
    MathOptions = Place<fw::TGroupBox>(this, this, "MathOptions", 10, 184, 620, 222);
    MathOptions->SetCaption(" Math Options ");
    MathOptions->SetVisible(false);
    MathQuestion = Place<fw::TCheckBox>(this, MathOptions, "MathQuestion", 10, 16, 250, 20);
    MathQuestion->SetCaption("Use Random Numbers In This Question?");
    MathQuestion->OnClick = [this](fw::TObject* s) { MathQuestionClick(s); };
    AddLabel(this, MathOptions, "ColumnsLabel", "Columns:", 266, 19, 0);
    NumberCols = AddList(this, MathOptions, "NumberCols", 320, 15, 76);
    NumberCols->Items().Add("Automate");
    for (int i = 1; i <= 10; ++i) NumberCols->Items().Add(fw::IntToStr(i));
    DisplayPoints = Place<fw::TCheckBox>(this, MathOptions, "DisplayPoints", 404, 16, 210, 20);
    DisplayPoints->SetCaption("Display Points for this question");
    AddLabel(this, MathOptions, "ExpressionLabel",
             "Type the Answer to Question in a Math Expression Format:  (ex: <R1>+<R2>)  May use: + - * / ^ ( )", 10, 38,
             420);
    AnswerExpression = Place<fw::TEdit>(this, MathOptions, "AnswerExpression", 10, 70, 300, 22);
    AnswerExpression->SetTag(99);
    AnswerExpression->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };
    FormatAnswer = AddList(this, MathOptions, "FormatAnswer", 316, 70, 126);
    for (const char* picture : kAnswerPictures) FormatAnswer->Items().Add(picture);
    AddLabel(this, MathOptions, "AlignLabel", "Align:", 450, 40, 0);
    AlignText = AddList(this, MathOptions, "AlignText", 490, 36, 80);
    for (const char* item : {"Left", "Center", "Right"}) AlignText->Items().Add(item);
    AddLabel(this, MathOptions, "CountLabel",
             "How many random questions do you want to create for each test based on this question?  (If you would "
             "like the student to have 5 questions like this with different random numbers for each, then select 5)",
             10, 96, 540);
    NumberRandQuests = AddList(this, MathOptions, "NumberRandQuests", 556, 98, 56);
    for (int i = 1; i <= 50; ++i) NumberRandQuests->Items().Add(fw::IntToStr(i));

    MathAppendLabel = AddLabel(this, MathOptions, "MathAppendLabel", "Click to Append to Current Edit Selection", 10, 126,
                               0);
    MathAppend = Place<fw::TListBox>(this, MathOptions, "MathAppend", 10, 144, 150, 70);
    for (const char* item : kAppendItems) MathAppend->Items().Add(item);
    MathAppend->OnClick = [this](fw::TObject* s) { MathAppendClick(s); };
    MathAppend->OnDblClick = [this](fw::TObject* s) { MathAppendClick(s); };
    // A list reports a click only when its choice changes; a click on the item already chosen
    // inserts once more all the same.
    MathAppend->OnMouseDown = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) {
        appendClickTaken_ = false;
    };
    MathAppend->OnMouseUp = [this](fw::TObject* s, fw::TMouseButton button, fw::TShiftState, int x, int y) {
        const int item = MathAppend->ItemIndex();
        if (!appendClickTaken_ && button == fw::mbLeft && item >= 0 && MathAppend->ItemAtPos({x, y}, true) == item)
            MathAppendClick(s);
        appendClickTaken_ = true;
    };
    AppendVar = Place<fw::TButton>(this, MathOptions, "AppendVar", 166, 144, 114, 22);
    AppendVar->SetCaption("Append Variable:");
    AppendVar->OnClick = [this](fw::TObject* s) { AppendVarClick(s); };
    VarList = Place<fw::TListBox>(this, MathOptions, "VarList", 166, 168, 114, 46);

    RandomBox = Place<fw::TGroupBox>(this, MathOptions, "RandomBox", 286, 122, 326, 96);
    RandomBox->SetCaption(" Edit Values of Random Numbers ");
    EditVars = Place<grid::TgdGrid>(this, RandomBox, "EditVars", 6, 16, 314, 74);
    grid::TgdGrid& g = *EditVars;
    g.SetRowBarOn(false);
    g.SetStoreData(false);
    g.SetCols(kVariableColumns);
    g.SetRows(0);
    for (int c = 1; c <= kVariableColumns; ++c) g.GetCol(c)->SetHeading(kVariableHeadings[c - 1]);
    constexpr int32_t kWidths[kVariableColumns] = {76, 80, 84, 110, 86, 110, 100};
    for (int c = 1; c <= kVariableColumns; ++c) g.GetCol(c)->SetWidth(kWidths[c - 1]);
    g.GetCol(kColVariable)->SetReadOnly(true);
    for (int c : {kColWhole, kColDistinct}) g.GetCol(c)->SetControlType(grid::TgdControlType::ctCheck);
    g.GetCol(kColFormat)->SetButtonType(grid::TgdButtonType::btCombo);
    g.GetCol(kColFormat)->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDownList);
    g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { EditVarsCellLoaded(c, r, v); };
    g.OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { EditVarsCellEdit(c, r); };
    g.OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t, int32_t) { EditVarsComboInit(combo); };
    g.OnComboCellLoaded = [](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t row, grid::TgdVariant& v) {
        if (row >= 1 && row <= static_cast<int32_t>(kAnswerPictures.size()))
            v = grid::TgdVariant(std::string(kAnswerPictures[static_cast<size_t>(row - 1)]));
    };
}

// ---- the variable table ----

void TEditQuestion::AddVariable(int number, bool wholeOnly, double minimum, double maximum, bool distinct,
                                const std::string& format, const std::string& expression) {
    varNumbers_.push_back(number);
    varWhole_.push_back(wholeOnly ? 1 : 0);
    varMin_.push_back(minimum);
    varMax_.push_back(maximum);
    varDistinct_.push_back(distinct ? 1 : 0);
    varFormat_.push_back(format);
    varExpression_.push_back(expression);
    EditVars->SetRows(VariableRowCount());
    EditVars->Invalidate();
}

void TEditQuestion::ClearVariables() {
    varNumbers_.clear();
    varWhole_.clear();
    varMin_.clear();
    varMax_.clear();
    varDistinct_.clear();
    varFormat_.clear();
    varExpression_.clear();
    EditVars->SetRows(0);
}

void TEditQuestion::EditVarsCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    if (row < 1 || row > VariableRowCount()) return;
    const size_t r = static_cast<size_t>(row - 1);
    switch (col) {
        case kColVariable: value = grid::TgdVariant(VariableCaption(varNumbers_[r])); break;
        case kColMin: value = grid::TgdVariant(fw::FloatToStr(varMin_[r])); break;
        case kColMax: value = grid::TgdVariant(fw::FloatToStr(varMax_[r])); break;
        case kColWhole: value = grid::TgdVariant(varWhole_[r] ? 1 : 0); break;
        case kColFormat: value = grid::TgdVariant(varFormat_[r]); break;
        case kColExpression: value = grid::TgdVariant(varExpression_[r]); break;
        case kColDistinct: value = grid::TgdVariant(varDistinct_[r] ? 1 : 0); break;
        default: break;
    }
}

void TEditQuestion::EditVarsCellEdit(int32_t col, int32_t row) {
    if (row < 1 || row > VariableRowCount()) return;
    const size_t r = static_cast<size_t>(row - 1);
    grid::TgdBaseGrid& g = *EditVars;
    const grid::TgdVariant v = grid::EditedCellValue(g);
    const std::string text = v.IsEmpty() || v.IsNull() ? std::string() : fw::VarToStr(v.Value());
    switch (col) {
        case kColMin: varMin_[r] = data::SafeStrToFloat(text); break;
        case kColMax: varMax_[r] = data::SafeStrToFloat(text); break;
        case kColWhole: varWhole_[r] = ValueChecked(v) ? 1 : 0; break;
        case kColFormat: varFormat_[r] = text; break;
        case kColExpression: varExpression_[r] = text; break;
        case kColDistinct: varDistinct_[r] = ValueChecked(v) ? 1 : 0; break;
        default: break;
    }
}

void TEditQuestion::EditVarsComboInit(grid::TgdComboGrid* combo) {
    if (!combo) return;
    combo->SetDropDownRows(5);
    combo->SetRows(static_cast<int32_t>(kAnswerPictures.size()));
}

// ---- the variable list ----

int TEditQuestion::UsedVariableNumbers(std::vector<int>& found) {
    data::questionfields q;
    GatherQuestion(q);
    return exams::UsedVariableNumbers(q, found);
}

void TEditQuestion::RefreshVariableList() {
    if (!MathQuestion->Checked()) {
        VarList->SetVisible(false);
        AppendVar->SetVisible(false);
        return;
    }
    std::vector<int> found;
    const bool any = UsedVariableNumbers(found) > 0;
    VarList->SetVisible(any);
    AppendVar->SetVisible(any);
    const int before = VarList->ItemIndex() >= 0 && VarList->ItemIndex() < static_cast<int>(shownVariables_.size())
                           ? shownVariables_[static_cast<size_t>(VarList->ItemIndex())]
                           : -1;
    std::stable_sort(found.begin(), found.end());
    shownVariables_ = found;
    VarList->Items().Clear();
    for (int n : found) VarList->Items().Add(PlaceholderText(n));
    auto again = std::find(found.begin(), found.end(), before);
    VarList->SetItemIndex(found.empty() ? -1 : again == found.end() ? 0 : static_cast<int>(again - found.begin()));
}

void TEditQuestion::UpdateMathControls() {
    const bool on = MathQuestion->Checked();
    MathAppendLabel->SetVisible(on);
    MathAppend->SetVisible(on);
    RandomBox->SetVisible(on);
    for (fw::TControl* c : {static_cast<fw::TControl*>(AnswerExpression), static_cast<fw::TControl*>(FormatAnswer),
                            static_cast<fw::TControl*>(NumberRandQuests), static_cast<fw::TControl*>(NumberCols),
                            static_cast<fw::TControl*>(EditVars)})
        c->SetEnabled(on);
}

void TEditQuestion::MathQuestionClick(fw::TObject*) {
    UpdateMathControls();
    RefreshVariableList();
}

void TEditQuestion::RandOptButtonClick(fw::TObject*) {
    fw::TFontStyles style;
    if (MathOptions->Visible()) {
        MathOptions->SetVisible(false);
        RandOptButton->SetCaption("Random Options");
        RandOptButton->Font()->SetStyle(style);
        ApplyQuestionType();
        return;
    }
    MathOptions->SetVisible(true);
    RandOptButton->SetCaption("Back to General Options");
    RandOptButton->Font()->SetStyle(style.Include(fw::TFontStyle::fsBold));
    FillInBlankBox->SetVisible(false);
    UpdateMathControls();
}

// ---- preparing, loading and gathering ----

void TEditQuestion::PrepareRandomOptions() {
    NumberCols->SetItemIndex(0);
    DisplayPoints->SetChecked(true);
    AlignText->SetItemIndex(0);
    MathQuestion->SetChecked(false);
    AnswerExpression->SetText("");
    FormatAnswer->SetItemIndex(0);
    NumberRandQuests->SetItemIndex(0);
    MathAppendLabel->SetVisible(false);
    MathAppend->SetVisible(false);
    MathOptions->SetVisible(false);
    RandOptButton->SetCaption("Random Options");
    RandOptButton->Font()->SetStyle(fw::TFontStyles{});
    ClearVariables();
    RefreshVariableList();
}

void TEditQuestion::LoadRandomOptions(const data::questionfields& q) {
    ClearVariables();
    for (int i = 0; i < q.VariableCount(); ++i) {
        const size_t k = static_cast<size_t>(i);
        AddVariable(q.MRO4A_[k], q.MRO4D_[k] != 0, q.MRO4B_[k], q.MRO4C_[k], q.MRO5D_[k] != 0, q.MRO6F_[k], q.MRO6G_[k]);
    }
    NumberCols->SetItemIndex(q.PVIEW1 == -1 ? 0 : std::clamp(q.PVIEW1, 0, 10));
    DisplayPoints->SetChecked(q.PVIEW2);
    AlignText->SetItemIndex(q.PVIEW3 == 1 || q.PVIEW3 == 2 ? q.PVIEW3 : 0);
    MathQuestion->SetChecked(false);
    AnswerExpression->SetText("");
    FormatAnswer->SetItemIndex(-1);
    if (q.MRO1 == 1) {
        // "None" and an empty picture read the same: no picture is chosen for either.
        int chosen = -1;
        for (int i = 1; i < FormatAnswer->Items().Count(); ++i)
            if (FormatAnswer->Items().Strings(i) == q.MRO2a) chosen = i;
        FormatAnswer->SetItemIndex(chosen);
        MathQuestion->SetChecked(true);
        AnswerExpression->SetText(q.MRO2);
        NumberRandQuests->SetItemIndex(q.MRO3 >= 1 && q.MRO3 <= 50 ? q.MRO3 - 1 : 0);
    }
    MathAppendLabel->SetVisible(q.MRO1 == 1);
    MathAppend->SetVisible(q.MRO1 == 1);
    MathOptions->SetVisible(false);
    RandOptButton->SetCaption("Random Options");
    RandOptButton->Font()->SetStyle(fw::TFontStyles{});
    UpdateMathControls();
    MathAppendLabel->SetVisible(q.MRO1 == 1);
    MathAppend->SetVisible(q.MRO1 == 1);
    RefreshVariableList();
}

void TEditQuestion::GatherRandomOptions(data::questionfields& q) {
    q.PVIEW2 = DisplayPoints->Checked();
    q.PVIEW3 = std::max(AlignText->ItemIndex(), 0);
    if (!MathQuestion->Checked()) {
        q.MRO1 = 0;
        q.MRO2.clear();
        q.MRO3 = 1;
        q.PVIEW1 = 1;
        q.SetVariableCount(0);
        data::SetAnswerVersionCount(q, 0);
        return;
    }
    q.MRO1 = 1;
    q.MRO2 = AnswerExpression->Text();
    q.MRO2a = FormatAnswer->ItemIndex() > 0 ? FormatAnswer->Text() : std::string();
    q.MRO3 = NumberRandQuests->ItemIndex() + 1;
    q.PVIEW1 = NumberCols->ItemIndex() <= 0 ? -1 : NumberCols->ItemIndex();
    const int n = VariableRowCount();
    q.SetVariableCount(n);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        q.MRO4A_[k] = varNumbers_[k];
        q.MRO4B_[k] = varMin_[k];
        q.MRO4C_[k] = varMax_[k];
        q.MRO4D_[k] = varWhole_[k];
        q.MRO6F_[k] = varFormat_[k];
        q.MRO6G_[k] = varExpression_[k];
        q.MRO5D_[k] = varDistinct_[k];
    }
    data::SetAnswerVersionCount(q, q.MRO3);
    for (int v = 1; v <= q.MRO3; ++v) data::CopyAnswerVersion(q, 0, v);
}

// ---- inserting placeholders ----

void TEditQuestion::QuestionMemoEnter(fw::TObject* sender) {
    if (sender == QuestionEditor) {
        focusKind_ = TFocusKind::fkRichText;
        focusField_ = QuestionEditor;
        return;
    }
    auto* field = dynamic_cast<fw::TCustomEdit*>(sender);
    if (!field || field->Tag() <= 0) return;
    focusKind_ = dynamic_cast<fw::TMemo*>(sender) ? TFocusKind::fkMemo : TFocusKind::fkLine;
    focusField_ = field;
}

bool TEditQuestion::InsertIntoFocusField(const std::string& text, bool caretAfter) {
    if (focusKind_ == TFocusKind::fkRichText) {
        QuestionEditor->InsertTextRun(text.c_str(), nullptr);
        if (QuestionEditor->CanFocus()) QuestionEditor->SetFocus();
        QuestionEditor->Reformat();
        return true;
    }
    auto* field = dynamic_cast<fw::TCustomEdit*>(focusField_);
    if (focusKind_ == TFocusKind::fkNone || !field || !field->Visible()) {
        fw::ShowMessage(kNoFieldMessage);
        return false;
    }
    const int start = field->SelStart();
    field->SetSelText(text);
    if (caretAfter) {
        field->SetSelStart(start + static_cast<int>(text.size()));
        field->SetSelLength(0);
    }
    if (field->CanFocus()) field->SetFocus();
    return true;
}

void TEditQuestion::MathAppendClick(fw::TObject*) {
    appendClickTaken_ = true;
    std::vector<int> found;
    const int n = UsedVariableNumbers(found) + 1;
    const int item = MathAppend->ItemIndex();
    if (item < 0) return;
    std::string text;
    bool addRow = false, distinct = false;
    if (item == kAppendAnswer) {
        text = "<ANSWER>";
    } else {
        text = PlaceholderText(n);
        addRow = true;
        distinct = item == kAppendBadAnswer;
        const int tag = focusField_ && focusKind_ != TFocusKind::fkRichText ? focusField_->Tag() : 0;
        if (item == kAppendNumber && tag >= kFirstAnswerTag && tag <= kLastAnswerTag)
            distinct = data::AskYesNo("Do you want to create a random bad answer since you are in an answer field?");
    }
    if (!InsertIntoFocusField(text, false)) return;
    // A placeholder whose variable still has a row reuses that row rather than adding a
    // second one with the same number; asked for as a bad answer, the row must then be
    // distinct, or the bad answer could equal the right one.
    const auto row = std::find(varNumbers_.begin(), varNumbers_.end(), n);
    if (addRow && row == varNumbers_.end()) {
        AddVariable(n, true, 0, kNewVariableMaximum, distinct, "", "");
    } else if (addRow && distinct) {
        varDistinct_[static_cast<size_t>(row - varNumbers_.begin())] = 1;
        EditVars->Invalidate();
    }
    RefreshVariableList();
}

void TEditQuestion::AppendVarClick(fw::TObject*) {
    if (VarList->ItemIndex() < 0) {
        fw::ShowMessage("Please select which variable you would like added first.");
        return;
    }
    InsertIntoFocusField(VarList->Items().Strings(VarList->ItemIndex()), true);
}

}  // namespace exams
