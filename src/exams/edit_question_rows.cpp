// The five choice rows of the question dialog over the working arrays: which rows show for
// the chosen count and scroll position, and moving a page of rows to and from the arrays.
#include <algorithm>

#include "exams/edit_question.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

namespace {
size_t At(int i) { return static_cast<size_t>(i); }
}  // namespace

void TEditQuestion::UpdateChoiceRows() {
    const int kind = QuestionTypeCB->ItemIndex();
    const int n = ChosenCount();
    work_.Grow(n);
    // The rows on screen go to the arrays before the page moves back to the first choices;
    // the bar's own change event then finds nothing left to do.
    StoreAnswerPage(pagePosition_);
    pagePosition_ = 0;
    const int top = ChoiceScrollMax(n);
    AnswersSB->SetVisible(top >= 0);
    AnswersSB->SetParams(0, 0, std::max(top, 0));

    const int p = pagePosition_;
    AnswerCB[0]->SetVisible(true);
    AnswerLabel->SetVisible(true);
    for (int row = 2; row <= kChoiceRows; ++row) {
        const bool shown = ChoiceRowVisible(row, n, p);
        AnswerCB[At(row - 1)]->SetVisible(shown);
        AnswerMemos[At(row - 1)]->SetVisible(shown);
    }
    if (kind == data::qtMatching || kind == data::qtCrossword) {
        for (int row = 1; row <= kChoiceRows; ++row) {
            const bool shown = ChoiceRowVisible(row, n, p);
            MatchMemos[At(row - 1)]->SetVisible(kind == data::qtMatching && shown);
            MatchLabels[At(row - 1)]->SetVisible(kind == data::qtMatching && shown);
            WordEdits[At(row - 1)]->SetVisible(kind == data::qtCrossword && shown);
        }
        for (fw::TCheckBox* box : AnswerCB) box->SetVisible(false);
        AnswerLabel->SetVisible(false);
    } else if (kind == data::qtWordFind) {
        for (fw::TCheckBox* box : AnswerCB) box->SetVisible(false);
        AnswerLabel->SetVisible(false);
    }
    if (kind == data::qtTrueFalse) {
        for (fw::TMemo* memo : AnswerMemos) memo->SetVisible(false);
        AnswerTextLabel->SetVisible(false);
    } else {
        AnswerMemos[0]->SetVisible(true);
        AnswerTextLabel->SetVisible(true);
    }
    ShowAnswerPage(p);
}

void TEditQuestion::AnswersSBChange(fw::TObject*) {
    const int position = AnswersSB->Position();
    if (position == pagePosition_) return;
    StoreAnswerPage(pagePosition_);
    pagePosition_ = position;
    ShowAnswerPage(position);
}

void TEditQuestion::StoreAnswerPage(int p) {
    const int kind = QuestionTypeCB->ItemIndex();
    for (int row = 1; row <= kChoiceRows; ++row) {
        const int entry = p + row;  // 1-based
        if (entry < 1 || entry > work_.Count()) continue;
        const size_t e = At(entry - 1);
        fw::TCheckBox* box = AnswerCB[At(row - 1)];
        if (box->Visible()) work_.Marks[e] = box->Checked() ? 1 : 0;
        fw::TMemo* memo = AnswerMemos[At(row - 1)];
        if (memo->Visible()) work_.Texts[e] = kind == data::qtWordFind ? OneLineWord(memo->Text()) : memo->Text();
        if (kind == data::qtCrossword) {
            work_.Matches[e] = WordEdits[At(row - 1)]->Text();
            work_.Marks[e] = entry;
        } else if (kind == data::qtMatching) {
            work_.Matches[e] = MatchMemos[At(row - 1)]->Text();
            work_.Marks[e] = entry;
        }
    }
}

void TEditQuestion::ShowAnswerPage(int p) {
    const int kind = QuestionTypeCB->ItemIndex();
    for (int row = 1; row <= kChoiceRows; ++row) {
        const int entry = p + row;
        const size_t r = At(row - 1);
        AnswerCB[r]->SetChecked(work_.Mark(entry) > 0);
        AnswerMemos[r]->SetText(work_.Text(entry));
        MatchMemos[r]->SetText(work_.Match(entry));
        WordEdits[r]->SetText(work_.Match(entry));
        if (kind != data::qtTrueFalse) AnswerCB[r]->SetCaption(ChoiceCheckCaption(entry));
        MatchLabels[r]->SetCaption(MatchLabelCaption(entry));
    }
    if (kind == data::qtTrueFalse) {
        AnswerCB[0]->SetCaption("True");
        AnswerCB[1]->SetCaption("False");
    }
}

}  // namespace exams
