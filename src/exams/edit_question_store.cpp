// The question dialog and the test: preparing a new question, loading one, gathering the
// controls into a question record, the checks of OK, storing, the section points preview,
// moving to the next or previous question and the spell check.
#include <algorithm>

#include "data/common_helpers.h"
#include "data/maths_questions.h"
#include "data/setup_file.h"
#include "exams/dialog_parts.h"
#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "exams/rich_text_services.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/editor/component/rich_text.h"
#include "spell/spell_check.h"
#include "spell/wp_spell_check.h"

namespace exams {

namespace {

constexpr int kMemoReadLimit = 49000;
constexpr int kAutoPointsItem = 0;
constexpr int kCustomPointsItem = 1;
constexpr const char* kDefaultAnswerFont = "Times New Roman";
constexpr int kDefaultAnswerSize = 10;
constexpr const char* kNoChoiceQuestion =
    "Warning, you have not selected one of the check boxes to identify the item as an answer. .  Do you want to "
    "continue? (No=Go back to editing)";
constexpr const char* kManyChoicesQuestion =
    "Warning, you have selected more than one answer (meaning more than one choice is correct). Do you want to "
    "continue? (No=Go back to editing)";
constexpr const char* kOrderQuestion =
    "Warning, you appear to have answers that rely on the order of the questions.  Do you want to turn randomization "
    "off for this question?";
constexpr const char* kPuzzleRandomQuestion =
    "Warning: Random Number Generation Not Allowed in CrossWord or Word Find.  Click YES to continue and delete your "
    "random settings.  Click NO to go back.";

std::string MemoText(const fw::TCustomEdit& memo) { return memo.Text().substr(0, kMemoReadLimit); }

// A word-count item without its thousands comma.
int32_t WordCount(const std::string& item) {
    std::string digits;
    for (char c : item)
        if (c != ',') digits += c;
    return data::SafeStrToInt(digits);
}

int Confirm(const std::string& text, uint32_t buttons) {
    return fw::MessageBox(text, fw::ApplicationTitle(), buttons | fw::MB_ICONQUESTION);
}

}  // namespace

// ---- sections and points ----

void TEditQuestion::RefillSections() {
    SectionSelection->Items().Clear();
    for (data::sectiontype* section : data::SectionList(data::CurrentTest)) SectionSelection->Items().Add(section->N);
    PointsSB->SetPosition(kPointsRest);
}

void TEditQuestion::UpdatePointsOption() {
    const data::sectiontype* section = data::SectionAt(ChosenSection());
    PointsOption->SetVisible(section && section->UP);
    if (!editing_) PointsOption->SetItemIndex(kAutoPointsItem);
    else PointsOption->SetItemIndex(loadedQSP_ == 1 ? kAutoPointsItem : kCustomPointsItem);
    previewComputed_ = false;
    UpdatePointsDisplay();
}

void TEditQuestion::SectionSelectionChange(fw::TObject*) {
    questionNumber_ = -1;
    UpdateNavigation();
    SectionChanged();
}

void TEditQuestion::SectionChanged() {
    const data::sectiontype* section = data::SectionAt(ChosenSection());
    PointsOption->SetVisible(section && section->UP);
    if (PointsOption->ItemIndex() < 0)
        PointsOption->SetItemIndex(editing_ && loadedQSP_ != 1 ? kCustomPointsItem : kAutoPointsItem);
    previewComputed_ = false;
    UpdatePointsDisplay();
}

void TEditQuestion::UpdatePointsDisplay() {
    const bool automatic = PointsOption->Visible() && PointsOption->ItemIndex() == kAutoPointsItem;
    if (!automatic) {
        if (previewShown_) Points->SetText(data::FormatUpTo2Decimals(previewShare_));
        previewShown_ = false;
        for (fw::TControl* c : {static_cast<fw::TControl*>(Points), static_cast<fw::TControl*>(PointsSB),
                                static_cast<fw::TControl*>(PointsLabel)}) {
            c->SetVisible(true);
            c->SetEnabled(true);
        }
        PtsLabel->SetVisible(false);
        return;
    }
    if (!previewComputed_) {
        data::questionfields q;
        GatherQuestion(q);
        const int s = ChosenSection();
        // The stored question the dialog was opened on, while the test still holds it.
        const data::questionfields* stored = &q;
        for (const data::sectiontype* section : data::SectionList(data::CurrentTest))
            for (const data::questiontype* held : data::QuestionList(*section))
                if (held == loadedQuestion_) stored = held;
        data::PreviewSectionPoints(s, editing_, true, q, *stored);
        const data::sectiontype* section = data::SectionAt(s);
        previewShare_ = section ? section->AutoShare : 0;
        // The preview's shares are not kept: the stored test gets its own on the next re-count.
        data::RecomputeTestPoints();
        previewComputed_ = true;
    }
    for (fw::TControl* c : {static_cast<fw::TControl*>(Points), static_cast<fw::TControl*>(PointsSB)}) {
        c->SetVisible(false);
        c->SetEnabled(false);
    }
    PtsLabel->SetCaption("(" + data::FormatUpTo2Decimals(previewShare_) + " pts)");
    PtsLabel->SetVisible(true);
    previewShown_ = true;
}

void TEditQuestion::PointsSBChange(fw::TObject*) {
    if (!Visible() || PointsSB->Position() == kPointsRest) return;
    const double points = data::SafeStrToFloat(Points->Text()) + (kPointsRest - PointsSB->Position());
    PointsSB->SetPosition(kPointsRest);
    Points->SetText(data::FormatUpTo2Decimals(points));
    if (Points->CanFocus()) Points->SetFocus();
}

// ---- prepare and load ----

void TEditQuestion::PrepareNewQuestion(int /*sectionCount*/) {
    closingByButton_ = false;
    keptUOEEE_ = 0;
    ClearVariables();
    work_.Clear();
    pagePosition_ = 0;
    ChooseFont(kDefaultAnswerFont, kDefaultAnswerSize);
    crosswordColor_ = 0;
    editing_ = false;
    loadedQuestion_ = nullptr;
    loadedQSP_ = 0;
    matchOrder_.Reset();
    RefillSections();
    SectionSelection->SetItemIndex(SectionSelection->Items().Count() - 1);
    QuestionTypeCB->SetItemIndex(data::qtMultipleChoice);
    FillCountCombo(data::qtMultipleChoice, 5);
    ApplyQuestionType();
    Points->SetText("5");
    LoadEditorText(*QuestionEditor, "");
    QuestionMemo->SetText("");
    work_.Clear();
    work_.Grow(5);
    work_.Marks[0] = 1;
    ShowAnswerPage(0);
    OneLineOnlyCB->SetChecked(false);
    PrintLines->SetChecked(true);
    EssayUseAnswerExpr->SetChecked(false);
    SuggestWordsCB->SetChecked(false);
    MaxWordsCB->SetChecked(false);
    SuggestWordsLB->SetItemIndex(-1);
    MaxWordsLB->SetItemIndex(-1);
    NumberRows->SetText("6");
    NumberRows->SetItemIndex(NumberRows->Items().IndexOf("6"));
    OneLineOnlyCBClick(OneLineOnlyCB);
    NoRandom->SetChecked(false);
    const data::TQuestionFind selected = data::FindSelected();
    if (selected.Section) SectionSelection->SetItemIndex(selected.SectionNumber - 1);
    questionNumber_ = -1;
    UpdateNavigation();
    UpdatePointsOption();
    AnswerMemo->SetText("");
    PrepareRandomOptions();
    FillInTEdit->SetText("");
    focusKind_ = TFocusKind::fkMemo;
    focusField_ = QuestionMemo;
    WordsAcrossDown->SetItemIndex(WordsAcrossDown->Items().Count() - 1);
    if (RichTextServices().SetAllTextFont)
        RichTextServices().SetAllTextFont(*QuestionEditor, data::GlobalSetup.DFFN, data::GlobalSetup.DFSI);
}

void TEditQuestion::LoadQuestion(const data::questionfields& question, int section, int number, int sectionIndex) {
    closingByButton_ = false;
    (void)section;
    data::questionfields copy = question;
    loadedQuestion_ = &question;
    keptUOEEE_ = question.UOEEE;
    NoRandom->SetChecked(question.NORA);
    FillInTEdit->SetText(question.FILLINA);
    ChooseFont(question.TAFN, question.TAFS);
    matchOrder_.Unshuffle(copy);
    editing_ = true;
    loadedQSP_ = question.QSP;
    sectionIndex_ = sectionIndex;
    RefillSections();
    // The working arrays first, so the count list offers every choice the question holds.
    work_.LoadFrom(copy);
    pagePosition_ = 0;
    QuestionTypeCB->SetItemIndex(std::clamp<int32_t>(copy.QT, 0, data::qtFillIn));
    FillCountCombo(copy.QT, copy.QC);
    SectionSelection->SetItemIndex(sectionIndex - 1);
    {
        // Kind changes store the rows on screen; the loaded question's arrays are put back after.
        const TChoiceWork loaded = work_;
        ApplyQuestionType();
        work_ = loaded;
        work_.Grow(ChosenCount());
    }
    ShowAnswerPage(0);
    Points->SetText(fw::FloatToStr(copy.QP));
    QuestionMemo->SetText(copy.QS);
    LoadEditorText(*QuestionEditor, copy.QS);
    AnswerMemo->SetText(copy.QAM);
    OneLineOnlyCB->SetChecked(copy.EOL);
    PrintLines->SetChecked(copy.EPL);
    EssayUseAnswerExpr->SetChecked(copy.EOL2);
    SuggestWordsCB->SetChecked(copy.ESW > 0);
    SuggestWordsLB->SetItemIndex(SuggestWordsLB->Items().IndexOf(data::InsertThousandsComma(copy.ESW)));
    MaxWordsCB->SetChecked(copy.EMW > 0);
    MaxWordsLB->SetItemIndex(MaxWordsLB->Items().IndexOf(data::InsertThousandsComma(copy.EMW)));
    NumberRows->SetText(fw::IntToStr(copy.ENR));
    NumberRows->SetItemIndex(NumberRows->Items().IndexOf(fw::IntToStr(copy.ENR)));
    OneLineOnlyCBClick(OneLineOnlyCB);
    LoadRandomOptions(copy);
    focusKind_ = TFocusKind::fkMemo;
    focusField_ = QuestionMemo;
    WordsAcrossDown->SetItemIndex(copy.MWAC >= 10 && copy.MWAC <= 25 ? copy.MWAC - 10
                                                                      : WordsAcrossDown->Items().Count() - 1);
    crosswordColor_ = copy.QT == data::qtCrossword ? copy.CR_COLOR : 0;
    questionNumber_ = number;
    questionCount_ = data::TotalQuestionCount();
    UpdateNavigation();
    UpdatePointsOption();
}

// ---- gather ----

void TEditQuestion::GatherQuestion(data::questionfields& q) {
    q = data::questionfields{};
    StoreAnswerPage(pagePosition_);
    const int kind = QuestionTypeCB->ItemIndex();
    q.UOEEE = keptUOEEE_;
    q.QT = kind;
    q.QS = EditorText(*QuestionEditor);
    q.QC = std::clamp(ChosenCount(), 0, data::kMaxAnswers);
    q.QSP = PointsOption->Visible() && PointsOption->ItemIndex() == kAutoPointsItem ? 1 : 0;
    q.QP = data::SafeStrToFloat(Points->Text());
    q.QAM = MemoText(*AnswerMemo);
    const bool fontChosen = FontName->ItemIndex() >= 0 && FontSize->ItemIndex() >= 0;
    q.TAFN = fontChosen ? FontName->Text() : kDefaultAnswerFont;
    q.TAFS = fontChosen ? data::SafeStrToInt(FontSize->Text()) : kDefaultAnswerSize;
    for (int i = 1; i <= q.QC; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (kind == data::qtMultipleChoice || kind == data::qtTrueFalse) q.TA[k] = work_.Mark(i) > 0 ? 1 : 0;
        else if (kind == data::qtMatching || kind == data::qtCrossword) q.TA[k] = i;
        q.ANS[k] = kind == data::qtTrueFalse ? std::string() : work_.Text(i).substr(0, kMemoReadLimit);
        // The texts beside the choices: matching items, or a crossword's words.
        if (kind == data::qtMatching || kind == data::qtCrossword) q.ANM[k] = work_.Match(i).substr(0, kMemoReadLimit);
    }
    q.NORA = NoRandom->Checked();
    q.FILLINA = FillInTEdit->Text();
    q.EOL = OneLineOnlyCB->Checked();
    q.EPL = PrintLines->Checked();
    q.EOL2 = EssayUseAnswerExpr->Checked();
    q.ESW = SuggestWordsCB->Checked() ? WordCount(SuggestWordsLB->Text()) : 0;
    q.EMW = MaxWordsCB->Checked() ? WordCount(MaxWordsLB->Text()) : 0;
    q.ENR = data::SafeStrToInt(NumberRows->Text());
    q.MWAC = WordsAcrossDown->ItemIndex() + 10;
    q.CR_COLOR = crosswordColor_;
    q.Selected = 0;
    GatherRandomOptions(q);
    if (kind == data::qtMultipleChoice) RemoveBlankChoices(q);
    matchOrder_.Reshuffle(q);
}

// ---- OK ----

bool TEditQuestion::ValidateQuestion() {
    data::questionfields q;
    GatherQuestion(q);
    const int s = ChosenSection();

    if (PointsOption->Visible() && PointsOption->ItemIndex() == kCustomPointsItem) {
        data::SnapshotTest();
        if (editing_) {
            data::StoreEditedQuestion(q, s);
        } else {
            data::ResetSelectionFlags(false, true);
            data::questionfields added = q;
            added.Selected = 1;
            data::AppendQuestion(added, s);
        }
        data::RecomputeTestPoints();
        const data::TPointsExceeded exceeded = data::SectionPointsExceeded(s);
        bool goOn = true;
        if (exceeded.Exceeded) {
            goOn = Confirm("By assigning " + data::FormatUpTo2Decimals(q.QP) +
                               " points to this question, you have assigned more than the maximum amount " +
                               " of points to this section (Section is assigned a maximum of " +
                               data::FormatUpTo2Decimals(exceeded.Total) + " points)" +
                               ".  Do you want to continue? (No=Go back to editing)",
                           fw::MB_YESNO) == fw::IDYES;
        }
        data::RestoreTestSnapshot();
        if (!goOn) return false;
    }

    if (q.QT == data::qtMatching) {
        std::string blanks;
        for (int i = 1; i <= q.QC; ++i) {
            std::string match = q.ANM[static_cast<size_t>(i)];
            data::TrimTrailingBlanks(match);
            if (!match.empty()) continue;
            if (!blanks.empty()) blanks += ", ";
            blanks += ChoiceLetter(i);
        }
        if (!blanks.empty() &&
            Confirm("Warning the following matches are blank: " + blanks +
                        ".  Do you want to continue? (No=Go back to editing)",
                    fw::MB_YESNO) != fw::IDYES)
            return false;
    }

    if (q.QT == data::qtMultipleChoice || q.QT == data::qtTrueFalse) {
        int marked = 0;
        for (int i = 1; i <= q.QC; ++i)
            if (q.TA[static_cast<size_t>(i)] == 1) ++marked;
        if (marked == 0 && Confirm(kNoChoiceQuestion, fw::MB_YESNO) != fw::IDYES) return false;
        if (marked > 1 && Confirm(kManyChoicesQuestion, fw::MB_YESNO) != fw::IDYES) return false;
    }

    if ((q.QT == data::qtMultipleChoice || q.QT == data::qtMatching) && !NoRandom->Checked()) {
        bool dependsOnOrder = false;
        for (int i = 1; i <= q.QC; ++i) {
            const std::string text = fw::UpperCase(q.ANS[static_cast<size_t>(i)]);
            if (text.find("NONE OF THE ABOVE") != std::string::npos || text.find("ALL OF THE ABOVE") != std::string::npos)
                dependsOnOrder = true;
        }
        if (dependsOnOrder) {
            const int answer = Confirm(kOrderQuestion, fw::MB_YESNOCANCEL);
            if (answer == fw::IDYES) NoRandom->SetChecked(true);
            else if (answer != fw::IDNO) return false;
        }
    }
    return true;
}

bool TEditQuestion::ApplyQuestion() {
    if (!ValidateQuestion()) return false;
    if (RichTextServices().RememberDefaultFont) RichTextServices().RememberDefaultFont(*QuestionEditor);
    data::questionfields q;
    GatherQuestion(q);
    if (q.MRO1 == 1 && (q.QT == data::qtCrossword || q.QT == data::qtWordFind)) {
        // No goes back to the dialog with nothing stored, as the question says.
        if (!data::AskYesNo(kPuzzleRandomQuestion)) return false;
        q.MRO1 = 0;
    }
    if (q.MRO1 == 1 || (q.QT == data::qtEssay && q.EOL2)) {
        std::string expression = q.MRO2;
        data::TrimTrailingBlanks(expression);
        if (expression.empty()) fw::ShowMessage("Warning: You did not fill in the answer express (Random Options Button)");
    }
    data::GenerateMathValues(q);
    const int s = ChosenSection();
    if (editing_) {
        data::StoreEditedQuestion(q, s);
    } else {
        data::ResetSelectionFlags(true, false);
        q.Selected = 1;
        data::AppendQuestion(q, s);
        if (EditTest) {
            EditTest->Page().SizingPassNeeded = true;
            EditTest->ScrollToSelected();
        }
    }
    data::RecomputeTestPoints();
    data::DiscardUndoCopy();
    return true;
}

// ---- navigation ----

void TEditQuestion::UpdateNavigation() {
    const bool navigating = questionNumber_ > 0;
    NextQuest->SetVisible(navigating && questionNumber_ < questionCount_);
    PrevQuest->SetVisible(navigating && questionNumber_ > 1);
}

void TEditQuestion::NextQuestClick(fw::TObject*) {
    const int current = questionNumber_;
    if (!ApplyQuestion()) return;
    const data::TQuestionFind next = data::FindQuestionByNumber(current + 1);
    if (!next.Question) return;
    data::ResetSelectionFlags(false, false);
    LoadQuestion(*next.Question, next.SectionNumber, current + 1, next.SectionNumber);
    next.Question->Selected = 1;
}

void TEditQuestion::PrevQuestClick(fw::TObject*) {
    const int current = questionNumber_;
    if (!ApplyQuestion()) return;
    const data::TQuestionFind previous = data::FindQuestionByNumber(current - 1);
    if (!previous.Question) return;
    data::ResetSelectionFlags(false, false);
    LoadQuestion(*previous.Question, previous.SectionNumber, current - 1, previous.SectionNumber);
    previous.Question->Selected = 1;
}

// ---- spell check ----

bool TEditQuestion::RunSpellCheck(bool showComplete) {
    SpellDlg1->ShowCompletedDialog = false;
    WPSpellDlg1->ShowCompletedDialog = false;
    bool stopped = WPSpellDlg1->SpellCheck(QuestionEditor) == spell::srStopped;
    const int kind = QuestionTypeCB->ItemIndex();
    if (!stopped && kind != data::qtEssay) {
        std::vector<fw::TWinControl*> fields;
        for (int i = 0; i < kChoiceRows; ++i) {
            const size_t r = static_cast<size_t>(i);
            if (AnswerMemos[r]->Visible()) fields.push_back(AnswerMemos[r]);
            if (kind == data::qtMatching && MatchMemos[r]->Visible()) fields.push_back(MatchMemos[r]);
            if (kind == data::qtCrossword && WordEdits[r]->Visible()) fields.push_back(WordEdits[r]);
        }
        for (fw::TWinControl* field : fields) {
            if (SpellDlg1->SpellCheck(field) == spell::srStopped) {
                stopped = true;
                break;
            }
        }
    }
    if (!stopped && showComplete) fw::ShowMessage("Spell Check Complete");
    return !stopped;
}

void TEditQuestion::SpellButtonClick(fw::TObject*) { RunSpellCheck(true); }

bool TEditQuestion::SpellCheckForTest() {
    Show();
    const bool finished = RunSpellCheck(false);
    Hide();
    return finished;
}

}  // namespace exams
