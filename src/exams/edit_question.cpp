// The question dialog's form: its controls and lists, the fields each question kind shows,
// and the small handlers of the essay, font and colour options.
#include "exams/edit_question.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "exams/dialog_parts.h"
#include "exams/rich_text_services.h"
#include "exams/test_chooser.h"
#include "framework/core/pascal.h"
#include "framework/graphics/font.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/data_grid.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "spell/spell_check.h"
#include "spell/wp_spell_check.h"

namespace exams {

TEditQuestion* EditQuestion = nullptr;

namespace {

constexpr int kQuestionClientWidth = 640;
constexpr int kQuestionClientHeight = 468;
constexpr int kClientHeightWithColour = 494;
constexpr int kGroupLeft = 10;
// The choice rows and the groups that take their place.
constexpr int kGroupTop = 184;
constexpr int kGroupHeight = 222;
// Choice rows inside their group.
constexpr int kRowTop = 30;
constexpr int kRowStep = 38;
constexpr int kMemoHeight = 37;
constexpr int kOneLineHeight = 22;
constexpr int kChoiceLeft = 70;
constexpr int kChoiceWidth = 250;
constexpr int kMatchLabelLeft = 326;
constexpr int kMatchLeft = 372;
constexpr int kMatchWidth = 186;
constexpr int kWideScrollLeft = 568;
constexpr const char* kKinds[] = {"Multiple Choice", "True/False", "Matching", "Essay"};
constexpr const char* kMoreKinds[] = {"Crossword", "Word Find", "Fill-In Blank"};
constexpr const char* kAnswerFontSizes[] = {"8", "10", "12", "14", "16"};

}  // namespace

TEditQuestion::TEditQuestion(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditQuestion");
    SetCaption("Question");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(kQuestionClientWidth);
    SetClientHeight(kQuestionClientHeight);
    CreateControls();
    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnShow = [this](fw::TObject* s) { FormShow(s); };
    PrepareRandomOptions();
}

void TEditQuestion::CreateControls() {
    AddLabel(this, this, "TypeLabel", "Question Type:", 10, 12);
    QuestionTypeCB = AddList(this, this, "QuestionTypeCB", 96, 8, 140);
    for (const char* kind : kKinds) QuestionTypeCB->Items().Add(kind);
    // The form holds the first four kinds; the other three are added here.
    if (QuestionTypeCB->Items().Count() == 4)
        for (const char* kind : kMoreKinds) QuestionTypeCB->Items().Add(kind);
    QuestionTypeCB->SetItemIndex(0);
    QuestionTypeCB->OnChange = [this](fw::TObject*) { ApplyQuestionType(); };

    AddLabel(this, this, "SectionLabel", "Section:", 250, 12);
    SectionSelection = AddList(this, this, "SectionSelection", 300, 8, 178);
    SectionSelection->OnChange = [this](fw::TObject* s) { SectionSelectionChange(s); };

    RandOptButton = Place<fw::TButton>(this, this, "RandOptButton", 484, 7, 146, 24);
    RandOptButton->SetCaption("Random Options");
    RandOptButton->OnClick = [this](fw::TObject* s) { RandOptButtonClick(s); };

    RtToolBar1 = PlaceEditorToolBar(this, this, 10, 34, 620);
    QuestionEditor = Place<richtext::TRtRichText>(this, this, "QuestionEditor", 10, 64, 620, 68);
    QuestionEditor->SetRtToolBar(RtToolBar1);
    richtext::ApplyFormValues(*QuestionEditor, {.ScrollBars = fw::TScrollStyle::ssVertical});
    QuestionEditor->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };
    PopupMenu1 = new fw::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Cut1 = AddMenuItem(this, PopupMenu1->Items(), "Cut1", "Cut", [this](fw::TObject*) { QuestionEditor->CutToClipboard(); });
    Copy1 = AddMenuItem(this, PopupMenu1->Items(), "Copy1", "Copy", [this](fw::TObject*) { QuestionEditor->CopyToClipboard(); });
    Paste1 = AddMenuItem(this, PopupMenu1->Items(), "Paste1", "Paste",
                     [this](fw::TObject*) { QuestionEditor->PasteFromClipboard(); });
    QuestionEditor->SetPopupMenu(PopupMenu1);
    QuestionMemo = Place<fw::TMemo>(this, this, "QuestionMemo", 10, 64, 620, 68);
    QuestionMemo->SetTag(1);
    QuestionMemo->SetVisible(false);
    QuestionMemo->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };

    ChoicesLabel = AddLabel(this, this, "ChoicesLabel", "Number of Choices:", 10, 140);
    ComboBox1 = AddList(this, this, "ComboBox1", 112, 136, 52);
    ComboBox1->OnChange = [this](fw::TObject*) { UpdateChoiceRows(); };
    EditTextButton = Place<fw::TButton>(this, this, "EditTextButton", 176, 135, 110, 24);
    EditTextButton->SetCaption("Question Editor");
    EditTextButton->OnClick = [this](fw::TObject* s) { EditTextButtonClick(s); };

    PointsLabel = AddLabel(this, this, "PointsLabel", "Points:", 10, 164);
    Points = Place<fw::TEdit>(this, this, "Points", 56, 160, 52, 22);
    PointsSB = Place<fw::TScrollBar>(this, this, "PointsSB", 108, 160, 16, 22);
    // A change of kind turns the bar; the bounds are set again for the vertical one.
    PointsSB->SetKind(fw::TScrollBarKind::sbVertical);
    PointsSB->SetBounds(108, 160, 16, 22);
    PointsSB->SetParams(kPointsRest, 0, 1000);
    PointsSB->OnChange = [this](fw::TObject* s) { PointsSBChange(s); };
    PointsOption = AddList(this, this, "PointsOption", 176, 160, 230);
    PointsOption->Items().Add("Auto Calculate Using Section Points");
    PointsOption->Items().Add("Customize");
    PointsOption->OnChange = [this](fw::TObject*) { SectionChanged(); };
    PtsLabel = AddLabel(this, this, "PtsLabel", "(x pts)", 56, 164);
    PtsLabel->SetVisible(false);

    CreateChoiceRows();
    CreateOptionControls();
    CreateRandomControls();
}

void TEditQuestion::CreateChoiceRows() {
    AnswerMultiChoice = Place<fw::TGroupBox>(this, this, "AnswerMultiChoice", kGroupLeft, kGroupTop, 620, kGroupHeight);
    AnswerMultiChoice->SetCaption("Choices");
    AnswerLabel = AddLabel(this, AnswerMultiChoice, "AnswerLabel", "Answer?", 8, 14);
    AnswerTextLabel = AddLabel(this, AnswerMultiChoice, "AnswerTextLabel", "Answer Text", kChoiceLeft, 14);
    MatchHeader = AddLabel(this, AnswerMultiChoice, "MatchHeader", "Matching Item to Answer on Left", kMatchLeft, 14);
    for (int i = 0; i < kChoiceRows; ++i) {
        const int row = i + 1, top = kRowTop + i * kRowStep;
        const std::string letter = ChoiceLetter(row);
        AnswerCB[static_cast<size_t>(i)] =
            Place<fw::TCheckBox>(this, AnswerMultiChoice, "Answer" + letter + "CB", 8, top + 8, 60, 20);
        AnswerCB[static_cast<size_t>(i)]->SetCaption(ChoiceCheckCaption(row));
        fw::TMemo* memo = Place<fw::TMemo>(this, AnswerMultiChoice, "Answer" + letter, kChoiceLeft, top, kChoiceWidth,
                                           kMemoHeight);
        memo->SetTag(2 + i);
        memo->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };
        AnswerMemos[static_cast<size_t>(i)] = memo;
        fw::TLabel* label = AddLabel(this, AnswerMultiChoice, "MatchM" + fw::IntToStr(row) + "Label",
                                     MatchLabelCaption(row), kMatchLabelLeft, top + 10);
        MatchLabels[static_cast<size_t>(i)] = label;
        fw::TMemo* match = Place<fw::TMemo>(this, AnswerMultiChoice, "MatchM" + fw::IntToStr(row), kMatchLeft, top,
                                            kMatchWidth, kMemoHeight);
        match->SetTag(8 + 2 * i);
        match->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };
        MatchMemos[static_cast<size_t>(i)] = match;
        fw::TEdit* word = Place<fw::TEdit>(this, AnswerMultiChoice, "EditW" + fw::IntToStr(row), kMatchLeft, top + 6,
                                           kMatchWidth, kOneLineHeight);
        word->SetTag(7 + 2 * i);
        word->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };
        WordEdits[static_cast<size_t>(i)] = word;
    }
    AnswersSB = Place<fw::TScrollBar>(this, AnswerMultiChoice, "AnswersSB", kWideScrollLeft, kRowTop, 17,
                                      kChoiceRows * kRowStep - 2);
    // A change of kind turns the bar; the bounds are set again for the vertical one.
    AnswersSB->SetKind(fw::TScrollBarKind::sbVertical);
    AnswersSB->SetBounds(kWideScrollLeft, kRowTop, 17,
                                      kChoiceRows * kRowStep - 2);
    AnswersSB->SetVisible(false);
    AnswersSB->OnChange = [this](fw::TObject* s) { AnswersSBChange(s); };
}

void TEditQuestion::CreateOptionControls() {
    EssayOptions = Place<fw::TGroupBox>(this, this, "EssayOptions", kGroupLeft, kGroupTop, 620, kGroupHeight);
    EssayOptions->SetCaption("Essay Options");
    OneLineOnlyCB = Place<fw::TCheckBox>(this, EssayOptions, "OneLineOnlyCB", 10, 20, 300, 20);
    OneLineOnlyCB->SetCaption("One-line only response.");
    SuggestWordsCB = Place<fw::TCheckBox>(this, EssayOptions, "SuggestWordsCB", 10, 46, 200, 20);
    SuggestWordsCB->SetCaption("Suggested Number of Words:");
    SuggestWordsLB = AddList(this, EssayOptions, "SuggestWordsLB", 220, 44, 80);
    MaxWordsCB = Place<fw::TCheckBox>(this, EssayOptions, "MaxWordsCB", 10, 72, 200, 20);
    MaxWordsCB->SetCaption("Maximum Number of Words:");
    MaxWordsLB = AddList(this, EssayOptions, "MaxWordsLB", 220, 70, 80);
    for (const std::string& item : WordCountItems()) {
        SuggestWordsLB->Items().Add(item);
        MaxWordsLB->Items().Add(item);
    }
    // The answer space spans the group under the word counts: its check box's caption is long.
    NumberRowsBox = Place<fw::TGroupBox>(this, EssayOptions, "NumberRowsBox", 10, 100, 600, 56);
    NumberRowsBox->SetCaption("Printed Answer Space");
    AddLabel(this, NumberRowsBox, "NumberRowsLabel", "Number of Rows:", 10, 24);
    NumberRows = Place<fw::TComboBox>(this, NumberRowsBox, "NumberRows", 120, 20, 60, 22);
    for (int i = 0; i <= 29; ++i) NumberRows->Items().Add(fw::IntToStr(i));
    PrintLines = Place<fw::TCheckBox>(this, NumberRowsBox, "PrintLines", 200, 22, 390, 20);
    PrintLines->SetCaption("Print lines on hard-copy (uncheck to leave just blank space)");
    EssayUseAnswerExpr = Place<fw::TCheckBox>(this, EssayOptions, "EssayUseAnswerExpr", 10, 166, 500, 20);
    EssayUseAnswerExpr->SetCaption("Use the answer expression of the random options as the answer");
    for (fw::TCheckBox* box : {OneLineOnlyCB, SuggestWordsCB, MaxWordsCB})
        box->OnClick = [this](fw::TObject* s) { OneLineOnlyCBClick(s); };
    EssayOptions->SetVisible(false);

    FillInBlankBox = Place<fw::TGroupBox>(this, this, "FillInBlankBox", kGroupLeft, kGroupTop, 620, 70);
    FillInBlankBox->SetCaption("Fill-In Answer");
    AddLabel(this, FillInBlankBox, "FillInLabel", "Enter the fill-in answer that the student should respond with:", 10,
             18);
    FillInTEdit = Place<fw::TEdit>(this, FillInBlankBox, "FillInTEdit", 10, 38, 600, 22);
    FillInBlankBox->SetVisible(false);

    WordFindOptions = Place<fw::TGroupBox>(this, this, "WordFindOptions", 400, kGroupTop, 230, 60);
    WordFindOptions->SetCaption("Word Find");
    AddLabel(this, WordFindOptions, "WordsAcrossDownLabel", "Letters Across and Down:", 10, 26);
    WordsAcrossDown = AddList(this, WordFindOptions, "WordsAcrossDown", 160, 22, 60);
    for (int i = 10; i <= 25; ++i) WordsAcrossDown->Items().Add(fw::IntToStr(i));
    WordFindOptions->SetVisible(false);

    AnswerMemoLabel = AddLabel(this, this, "AnswerMemoLabel",
                               "Optional Information about the Answer (ie: why is the answer correct?)", 10, 408);
    AnswerMemo = Place<fw::TMemo>(this, this, "AnswerMemo", 10, 423, 400, 20);
    AnswerMemo->SetTag(17);
    AnswerMemo->OnEnter = [this](fw::TObject* s) { QuestionMemoEnter(s); };
    FontLabel = AddLabel(this, this, "FontLabel", "Answer Font:", 420, 408);
    FontName = AddList(this, this, "FontName", 420, 422, 150);
    for (const std::string& name : fw::ScreenFontNames()) FontName->Items().Add(name);
    FontSize = AddList(this, this, "FontSize", 576, 422, 54);
    for (const char* size : kAnswerFontSizes) FontSize->Items().Add(size);
    FontName->OnChange = [this](fw::TObject* s) { FontNameChange(s); };
    FontSize->OnChange = [this](fw::TObject* s) { FontNameChange(s); };
    NoRandom = Place<fw::TCheckBox>(this, this, "NoRandom", 300, 137, 230, 20);
    NoRandom->SetCaption("Do Not Randomize (Keep Order)");
    NoRandom->SetVisible(false);

    SpellButton = AddButton(this, this, "SpellButton", "Spell Check", 10, 446, 90, 22, [this](fw::TObject* s) { SpellButtonClick(s); });
    PrevQuest = AddButton(this, this, "PrevQuest", "Previous Question", 110, 446, 120, 22, [this](fw::TObject* s) { PrevQuestClick(s); });
    NextQuest = AddButton(this, this, "NextQuest", "Next Question", 236, 446, 120, 22, [this](fw::TObject* s) { NextQuestClick(s); });
    OkButton = AddButton(this, this, "OkButton", "&OK", 460, 446, 80, 22, [this](fw::TObject* s) { OkButtonClick(s); });
    CancelButton = Place<fw::TButton>(this, this, "CancelButton", 550, 446, 80, 22);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };
    CrosswordColor = Place<fw::TButton>(this, this, "CrosswordColor", 10, 470, 400, 22);
    CrosswordColor->SetCaption("Select Color of un-used Cells for Hard-Copy Printing");
    CrosswordColor->SetVisible(false);
    CrosswordColor->OnClick = [this](fw::TObject* s) { CrosswordColorClick(s); };
    ColorDialog1 = new fw::TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");

    SpellDlg1 = AddSpellDialog<spell::TSpellDlg>(this, "SpellDlg1");
    WPSpellDlg1 = AddSpellDialog<spell::TWPSpellDlg>(this, "WPSpellDlg1");
}

// ---- the kinds ----

int TEditQuestion::ChosenSection() const { return SectionSelection->ItemIndex() + 1; }

int TEditQuestion::ChosenCount() const {
    return ComboBox1->ItemIndex() < 0 ? 0 : data::SafeStrToInt(ComboBox1->Items().Strings(ComboBox1->ItemIndex()));
}

void TEditQuestion::SetChosenCount(int n) {
    ComboBox1->SetItemIndex(ComboBox1->Items().IndexOf(fw::IntToStr(n)));
}

void TEditQuestion::FillCountCombo(int kind, int keep) {
    ComboBox1->Items().Clear();
    // The list offers 50 choices, and more when the question already holds more, so that a
    // question imported with up to 100 choices is never stored with fewer.
    const int last = std::clamp(std::max(kOfferedChoices, work_.Count()), kOfferedChoices, data::kMaxAnswers);
    for (int i = FirstChoiceCount(kind); i <= last; ++i) ComboBox1->Items().Add(fw::IntToStr(i));
    if (keep > 0) SetChosenCount(keep);
}

void TEditQuestion::ApplyQuestionType() {
    const int kind = QuestionTypeCB->ItemIndex();
    const bool twoColumns = kind == data::qtMatching || kind == data::qtCrossword;
    NoRandom->SetVisible(kind == data::qtMultipleChoice || kind == data::qtMatching);
    AnswerCB[0]->SetCaption(kind == data::qtTrueFalse ? "True" : ChoiceCheckCaption(1));
    AnswerCB[1]->SetCaption(kind == data::qtTrueFalse ? "False" : ChoiceCheckCaption(2));
    EssayOptions->SetVisible(kind == data::qtEssay);
    FillInBlankBox->SetVisible(kind == data::qtFillIn);
    AnswerTextLabel->SetCaption(kind == data::qtCrossword ? "Clue" : "Answer Text");
    MatchHeader->SetCaption(kind == data::qtCrossword ? "Word" : "Matching Item to Answer on Left");

    const int keep = ChosenCount();
    // The rows were placed in the design's pixels and grew with the form's scale: what is
    // placed here goes through the same scale, so the scroll bar stays beside the rows.
    const fw::TFontScale& scale = FontScale();
    if (twoColumns) {
        AnswerMultiChoice->SetWidth(ClientWidth() - 2 * AnswerMultiChoice->Left());
        AnswersSB->SetLeft(scale.X(kWideScrollLeft));
        MatchHeader->SetVisible(true);
    } else {
        AnswerMultiChoice->SetWidth(scale.X(kChoiceLeft + kChoiceWidth + 40));
        AnswersSB->SetLeft(AnswerMultiChoice->Width() - scale.X(30));
        MatchHeader->SetVisible(false);
        for (int i = 0; i < kChoiceRows; ++i) {
            MatchMemos[static_cast<size_t>(i)]->SetVisible(false);
            MatchLabels[static_cast<size_t>(i)]->SetVisible(false);
            WordEdits[static_cast<size_t>(i)]->SetVisible(false);
        }
    }

    AnswerMultiChoice->SetVisible(kind != data::qtEssay && kind != data::qtFillIn);
    ChoicesLabel->SetVisible(kind != data::qtEssay);
    ComboBox1->SetVisible(kind != data::qtEssay);
    ComboBox1->SetEnabled(true);
    FillCountCombo(kind, keep);
    if (ComboBox1->ItemIndex() < 0 && keep > 0) SetChosenCount(std::max(keep, FirstChoiceCount(kind)));
    if (kind == data::qtTrueFalse) {
        SetChosenCount(2);
        ComboBox1->SetEnabled(false);
    }
    UpdateChoiceRows();

    const int memoHeight = scale.Y(kind == data::qtWordFind ? kOneLineHeight : kMemoHeight);
    for (fw::TMemo* memo : AnswerMemos) memo->SetHeight(memoHeight);
    WordFindOptions->SetVisible(kind == data::qtWordFind);

    if (kind == data::qtCrossword) {
        if (!CrosswordColor->Visible()) {
            SetClientHeight(scale.Y(kClientHeightWithColour));
            CrosswordColor->SetVisible(true);
        }
    } else if (CrosswordColor->Visible()) {
        SetClientHeight(scale.Y(kQuestionClientHeight));
        CrosswordColor->SetVisible(false);
    }
}

// ---- small handlers ----

void TEditQuestion::OneLineOnlyCBClick(fw::TObject*) {
    NumberRowsBox->SetVisible(!OneLineOnlyCB->Checked());
    SuggestWordsLB->SetEnabled(SuggestWordsCB->Checked());
    MaxWordsLB->SetEnabled(MaxWordsCB->Checked());
}

void TEditQuestion::FontNameChange(fw::TObject*) {
    if (FontName->ItemIndex() < 0 || FontSize->ItemIndex() < 0) return;
    const std::string name = FontName->Text();
    const int size = data::SafeStrToInt(FontSize->Text());
    for (int i = 0; i < kChoiceRows; ++i) {
        for (fw::TWinControl* c : {static_cast<fw::TWinControl*>(AnswerMemos[static_cast<size_t>(i)]),
                                   static_cast<fw::TWinControl*>(WordEdits[static_cast<size_t>(i)]),
                                   static_cast<fw::TWinControl*>(MatchMemos[static_cast<size_t>(i)])}) {
            c->Font()->SetName(name);
            c->Font()->SetSize(size);
        }
    }
}

void TEditQuestion::ChooseFont(const std::string& name, int size) {
    const std::string want = CategoryKey(name);
    FontName->SetItemIndex(-1);
    for (int i = 0; i < FontName->Items().Count(); ++i)
        if (CategoryKey(FontName->Items().Strings(i)) == want) {
            FontName->SetItemIndex(i);
            break;
        }
    FontSize->SetItemIndex(FontSize->Items().IndexOf(fw::IntToStr(size)));
    FontNameChange(FontName);
}

void TEditQuestion::CrosswordColorClick(fw::TObject*) {
    ColorDialog1->Color = crosswordColor_;
    if (ColorDialog1->Execute()) crosswordColor_ = ColorDialog1->Color;
}

void TEditQuestion::EditTextButtonClick(fw::TObject*) {
    if (RichTextServices().EditInWordEditor) RichTextServices().EditInWordEditor(*QuestionEditor, *this);
}

void TEditQuestion::CancelButtonClick(fw::TObject*) {
    closingByButton_ = true;
    SetModalResult(fw::mrCancel);
}

void TEditQuestion::OkButtonClick(fw::TObject*) {
    if (!ApplyQuestion()) return;
    closingByButton_ = true;
    SetModalResult(fw::mrOk);
}

void TEditQuestion::FormCloseQuery(fw::TObject*, bool& canClose) { AskBeforeClosing(closingByButton_, canClose); }

void TEditQuestion::FormShow(fw::TObject*) {
    closingByButton_ = false;
    // The form is not on screen yet while it shows, so nothing in it can take the keys now:
    // the question's editor is made the form's active control and gets them as the form comes up.
    if (QuestionEditor->Visible()) SetActiveControl(QuestionEditor);
}

}  // namespace exams
