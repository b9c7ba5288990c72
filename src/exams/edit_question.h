#pragma once
// TEditQuestion: the modal "Question" dialog in which the teacher writes or changes one
// question of the open test, of any of the seven kinds, with its random-number options.
//
// edit_question.cpp builds the form and shows the fields of each kind; edit_question_rows.cpp
// moves the five visible choice rows to and from the working arrays; edit_question_store.cpp
// prepares, loads, gathers, checks and stores the question, and holds the points, navigation
// and spell check; random_options.cpp the random-number group, its variable table and the
// placeholder insertion. The rules without a window are in question_rows.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/test_model.h"
#include "exams/question_rows.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TScrollBar;
class TWinControl;
}  // namespace fw
namespace grid {
class TgdGrid;
class TgdComboGrid;
class TgdVariant;
}  // namespace grid
namespace richtext {
class TRtRichText;
class TRtToolBar;
}  // namespace richtext
namespace spell {
class TSpellDlg;
class TWPSpellDlg;
}  // namespace spell

namespace exams {

class TEditQuestion : public fw::TForm {
public:
    explicit TEditQuestion(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TEditQuestion"; }

    // ---- what the test editor calls ----
    void PrepareNewQuestion(int sectionCount);
    // number: the question's number over the whole test, or -1 to hide the navigation;
    // section: 1-based.
    void LoadQuestion(const data::questionfields& question, int section, int number, int sectionIndex);
    void GatherQuestion(data::questionfields& q);
    // The whole-test spell check of one loaded question; false when the teacher stopped it.
    bool SpellCheckForTest();
    // Checks and stores the question (OK, and the first step of Next/Previous); false keeps
    // the dialog open with nothing stored.
    bool ApplyQuestion();
    bool ValidateQuestion();

    // ---- handlers ----
    void ApplyQuestionType();
    void UpdateChoiceRows();
    void StoreAnswerPage(int position);
    void ShowAnswerPage(int position);
    void AnswersSBChange(fw::TObject* Sender);
    void SectionSelectionChange(fw::TObject* Sender);
    void SectionChanged();
    void PointsSBChange(fw::TObject* Sender);
    void OneLineOnlyCBClick(fw::TObject* Sender);
    void FontNameChange(fw::TObject* Sender);
    void CrosswordColorClick(fw::TObject* Sender);
    void EditTextButtonClick(fw::TObject* Sender);
    void SpellButtonClick(fw::TObject* Sender);
    void NextQuestClick(fw::TObject* Sender);
    void PrevQuestClick(fw::TObject* Sender);
    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void FormShow(fw::TObject* Sender);

    // ---- random-number options (random_options.cpp) ----
    void AddVariable(int number, bool wholeOnly, double minimum, double maximum, bool distinct,
                     const std::string& format, const std::string& expression);
    void ClearVariables();
    int UsedVariableNumbers(std::vector<int>& found);
    void RefreshVariableList();
    void UpdateMathControls();
    void RandOptButtonClick(fw::TObject* Sender);
    void MathQuestionClick(fw::TObject* Sender);
    void QuestionMemoEnter(fw::TObject* Sender);
    void MathAppendClick(fw::TObject* Sender);
    void AppendVarClick(fw::TObject* Sender);
    void EditVarsCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    void EditVarsCellEdit(int32_t col, int32_t row);
    void EditVarsComboInit(grid::TgdComboGrid* combo);
    int VariableRowCount() const { return static_cast<int>(varNumbers_.size()); }

    // ---- controls ----
    fw::TComboBox* QuestionTypeCB = nullptr;
    fw::TComboBox* SectionSelection = nullptr;
    richtext::TRtToolBar* RtToolBar1 = nullptr;
    richtext::TRtRichText* QuestionEditor = nullptr;
    fw::TPopupMenu* PopupMenu1 = nullptr;
    fw::TMenuItem* Cut1 = nullptr;
    fw::TMenuItem* Copy1 = nullptr;
    fw::TMenuItem* Paste1 = nullptr;
    fw::TMemo* QuestionMemo = nullptr;
    fw::TButton* EditTextButton = nullptr;
    fw::TLabel* ChoicesLabel = nullptr;
    fw::TComboBox* ComboBox1 = nullptr;
    fw::TGroupBox* AnswerMultiChoice = nullptr;
    fw::TLabel* AnswerLabel = nullptr;      // "Answer?"
    fw::TLabel* AnswerTextLabel = nullptr;  // "Answer Text" / "Clue"
    fw::TLabel* MatchHeader = nullptr;      // "Matching Item to Answer on Left" / "Word"
    std::array<fw::TCheckBox*, kChoiceRows> AnswerCB{};  // AnswerACB .. AnswerECB
    std::array<fw::TMemo*, kChoiceRows> AnswerMemos{};   // AnswerA .. AnswerE
    std::array<fw::TMemo*, kChoiceRows> MatchMemos{};    // MatchM1 .. MatchM5
    std::array<fw::TLabel*, kChoiceRows> MatchLabels{};  // MatchM1Label .. MatchM5Label
    std::array<fw::TEdit*, kChoiceRows> WordEdits{};     // EditW1 .. EditW5
    fw::TScrollBar* AnswersSB = nullptr;
    fw::TLabel* PointsLabel = nullptr;
    fw::TEdit* Points = nullptr;
    fw::TScrollBar* PointsSB = nullptr;
    fw::TComboBox* PointsOption = nullptr;
    fw::TLabel* PtsLabel = nullptr;
    fw::TLabel* AnswerMemoLabel = nullptr;
    fw::TMemo* AnswerMemo = nullptr;
    fw::TLabel* FontLabel = nullptr;
    fw::TComboBox* FontName = nullptr;
    fw::TComboBox* FontSize = nullptr;
    fw::TCheckBox* NoRandom = nullptr;
    fw::TGroupBox* EssayOptions = nullptr;
    fw::TCheckBox* OneLineOnlyCB = nullptr;
    fw::TCheckBox* SuggestWordsCB = nullptr;
    fw::TComboBox* SuggestWordsLB = nullptr;
    fw::TCheckBox* MaxWordsCB = nullptr;
    fw::TComboBox* MaxWordsLB = nullptr;
    fw::TGroupBox* NumberRowsBox = nullptr;
    fw::TComboBox* NumberRows = nullptr;
    fw::TCheckBox* PrintLines = nullptr;
    fw::TCheckBox* EssayUseAnswerExpr = nullptr;
    fw::TGroupBox* FillInBlankBox = nullptr;
    fw::TEdit* FillInTEdit = nullptr;
    fw::TGroupBox* WordFindOptions = nullptr;
    fw::TComboBox* WordsAcrossDown = nullptr;
    fw::TButton* CrosswordColor = nullptr;
    fw::TColorDialog* ColorDialog1 = nullptr;
    fw::TButton* SpellButton = nullptr;
    spell::TSpellDlg* SpellDlg1 = nullptr;
    spell::TWPSpellDlg* WPSpellDlg1 = nullptr;
    fw::TButton* NextQuest = nullptr;
    fw::TButton* PrevQuest = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    // random-number options
    fw::TButton* RandOptButton = nullptr;
    fw::TGroupBox* MathOptions = nullptr;
    fw::TCheckBox* MathQuestion = nullptr;
    fw::TEdit* AnswerExpression = nullptr;
    fw::TComboBox* FormatAnswer = nullptr;
    fw::TComboBox* NumberRandQuests = nullptr;
    fw::TComboBox* NumberCols = nullptr;
    fw::TCheckBox* DisplayPoints = nullptr;
    fw::TComboBox* AlignText = nullptr;
    fw::TLabel* MathAppendLabel = nullptr;
    fw::TListBox* MathAppend = nullptr;
    fw::TButton* AppendVar = nullptr;  // "Append Variable:"
    fw::TListBox* VarList = nullptr;
    fw::TGroupBox* RandomBox = nullptr;
    grid::TgdGrid* EditVars = nullptr;

    // Read by tests and the test editor.
    bool Editing() const { return editing_; }
    // The chosen section, 1-based (0 when none).
    int ChosenSection() const;
    const TChoiceWork& Work() const { return work_; }
    int CrosswordColour() const { return crosswordColor_; }

private:
    void CreateControls();
    void CreateChoiceRows();
    void CreateOptionControls();
    void CreateRandomControls();
    void FillCountCombo(int kind, int keep);
    int ChosenCount() const;
    void SetChosenCount(int n);
    void RefillSections();
    void UpdatePointsOption();
    void UpdatePointsDisplay();
    void ChooseFont(const std::string& name, int size);
    void PrepareRandomOptions();
    void LoadRandomOptions(const data::questionfields& q);
    void GatherRandomOptions(data::questionfields& q);
    // Inserts text into the remembered field; false (after the message) when there is none.
    bool InsertIntoFocusField(const std::string& text, bool caretAfter);
    void UpdateNavigation();
    bool RunSpellCheck(bool showComplete);

    TChoiceWork work_;
    int pagePosition_ = 0;
    bool editing_ = false;
    int sectionIndex_ = 0;
    int32_t keptUOEEE_ = 0;
    TMatchOrder matchOrder_;
    int32_t crosswordColor_ = 0;
    // Focus memory for placeholder insertion.
    enum class TFocusKind { fkNone, fkLine, fkMemo, fkRichText };
    TFocusKind focusKind_ = TFocusKind::fkNone;
    fw::TWinControl* focusField_ = nullptr;
    // Points preview.
    bool previewComputed_ = false;
    bool previewShown_ = false;
    double previewShare_ = 0;
    // Navigation.
    int questionNumber_ = -1;
    int questionCount_ = 0;
    bool closingByButton_ = false;
    // The press on the insert list has already inserted (through its click or double click).
    bool appendClickTaken_ = false;
    // The stored question the dialog was opened on (none for a new one); only compared with
    // the test's questions, never read, as a trial store may have replaced it.
    const data::questionfields* loadedQuestion_ = nullptr;
    bool loadedEdited_ = false;
    int32_t loadedQSP_ = 0;
    // Random variables: the seven parallel working arrays.
    std::vector<int32_t> varNumbers_;
    std::vector<double> varMin_, varMax_;
    std::vector<uint8_t> varWhole_, varDistinct_;
    std::vector<std::string> varFormat_, varExpression_;
    std::vector<int> shownVariables_;  // the numbers VarList lists, in its order
};

// The start-up instance.
extern TEditQuestion* EditQuestion;

}  // namespace exams
