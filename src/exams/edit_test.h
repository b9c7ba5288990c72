#pragma once
// The test editor window. One instance, EditTest, is created at start-up and lives for the
// whole run; while it is hidden it carries the program's three HTTP components, the two
// start-up timers and the silent start-up request (edit_test_network.cpp). Further instances
// serve as the question picker and the grading view of handed-in exams; they carry no
// network components and never run the start-up request.
//
// The editor itself (page, buttons, commands, saving) is split over its own .cpp files by
// concern; this header holds the names the rest of the program calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/graded_exams.h"
#include "data/server_ports.h"
#include "exams/page_surface.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/timers.h"

namespace fw {
class TButton;
class TComboBox;
class TGroupBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TScrollBox;
}

namespace exams {

class TTestPage;

// The dialogs the editor's commands open. The windows that own them fill these at start-up;
// each answers the modal result, and an unset one opens nothing.
struct TEditTestDialogs {
    std::function<int()> QuestionEditor;    // the selected question, or a new one
    // The question editor readied for a new crossword question (unset: QuestionEditor).
    std::function<int()> NewCrosswordQuestion;
    std::function<int()> SectionEditor;     // the selected section, or a new one
    std::function<int()> TestOptions;
    // Prepared for a new section, question or test; unset: the hooks above.
    std::function<int()> NewSection;
    std::function<int()> NewQuestion;
    std::function<int()> NewTestOptions;
    std::function<int()> Randomize;
    // Prepares the data-bank import and shows it when it lists sections; answers how many.
    std::function<int()> DataBankImport;
    std::function<void()> PrintTest;
    std::function<void()> AddExamToGradebook;
};
TEditTestDialogs& EditTestDialogs();

// The next save question is answered Yes without being shown.
extern bool SaveWithoutAsking;
// The editor's Cancel button was pressed.
extern bool AbortChangesRequested;

inline constexpr const char* kAutoSaveTestName = "ASAVETST.TST";
inline constexpr const char* kNewTestName = "NEWTEST.TST";

class TEditTest : public fw::TForm {
public:
    // The start-up instance (extraInstance false) owns the timers and HTTP components; the
    // picker and grading instances pass true.
    explicit TEditTest(fw::TComponent* owner, bool extraInstance = false);
    ~TEditTest() override;
    std::string ClassName() const override { return "TEditTest"; }

    // ---- modes of the one page ----
    bool GradingView = false;  // shows handed-in exams for grading
    bool PickerMode = false;   // the question picker
    // True for the picker and grading instances created at run time.
    bool ExtraInstance() const { return extraInstance_; }

    // "Edit Test - " (or "Grade Exam - " in the grading view) and the test's name without
    // trailing blanks, "No Name" when it has none; set only when it differs.
    void UpdateCaption();

    // ---- start-up and network (edit_test_network.cpp) ----
    fw::TTimer* Timer1 = nullptr;  // on, 1 s: waits for every start-up window, then runs once
    fw::TTimer* Timer2 = nullptr;  // off, 1 s: sends the start-up request on its first tick
    // The start-up request's client: only its connection-failed event is bound.
    std::unique_ptr<data::IHttpRequest> InitialTalk;
    // The client whose events every request's handlers mirror; Cancel of the status box
    // aborts it when no other client is registered.
    std::unique_ptr<data::IHttpRequest> TalkToWWW_A;
    // Holds the proxy settings only.
    std::unique_ptr<data::IHttpRequest> TalkToWWW2_A;

    void Timer1Timer(fw::TObject* Sender);
    void Timer2Timer(fw::TObject* Sender);
    void InitialTalkConnectionFailed(fw::TObject* Sender);
    // PROXYIP and PROXYPORT (trailing blanks removed) onto the three components, when both
    // are set.
    void ApplyProxySettings();
    // After a connection failure: offers the proxy dialog.
    void OfferProxySetup();
    // Posts prepared message records (SENDEMAILS), with the password records (SAVEPWU) when
    // passwordUpdates is not empty, through a temporary request file behind "Sending to
    // Server"; the reply is shown. True when the server answered with success; posted, when
    // given, is false when the post did not reach the server (the teacher has been told).
    bool PostEmailMessages(const std::string& messages, const std::string& passwordUpdates, bool* posted = nullptr);
    // The header and body files of the two clients' file modes (T1.DAT to T4.DAT).
    std::string InitialTalkHeaderFile, InitialTalkBodyFile;
    std::string TalkHeaderFile, TalkBodyFile;

    // ---- the editor (edit_test_editor.cpp, edit_test_commands.cpp, edit_test_saving.cpp) ----
    fw::TScrollBox* ScrollBox1 = nullptr;
    fw::TPaintBox* PaintBox1 = nullptr;
    fw::TButton* TestOptions = nullptr;
    fw::TButton* RandomizeButton = nullptr;
    fw::TButton* PrintItOut = nullptr;
    fw::TButton* PostToWWW = nullptr;
    fw::TLabel* TotalTestPoints = nullptr;
    fw::TButton* AddSection = nullptr;
    fw::TButton* AddQuestion = nullptr;
    fw::TButton* AddCWord = nullptr;
    fw::TButton* EditQuestionB = nullptr;
    fw::TButton* DeleteQuestion = nullptr;
    fw::TButton* UndoDelete = nullptr;
    fw::TButton* MoveUp = nullptr;
    fw::TButton* MoveDown = nullptr;
    fw::TButton* ImportOKButton = nullptr;
    fw::TButton* ImportCancelButton = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TGroupBox* ExamsViewGB = nullptr;
    fw::TLabel* FirstField = nullptr;
    fw::TComboBox* FirstFieldLB = nullptr;
    fw::TButton* DeleteExam = nullptr;
    fw::TButton* PostGrades = nullptr;
    fw::TButton* PrintOutHardCopiesButton = nullptr;
    fw::TMainMenu* MainMenu1 = nullptr;
    fw::TMenuItem* QuestionsfromDataBank1 = nullptr;
    fw::TMenuItem* PostExamtoWWW1 = nullptr;
    fw::TMenuItem* AddthisexamtoGradebook1 = nullptr;
    bool StatisticsView = false;
    int ButtonColumnOffset = 0;
    // The page drawn in PaintBox1 (and, while printing, on the printer).
    TTestPage& Page() { return *page_; }

    void RedrawTest();
    void InvalidatePage();
    void AddSectionAndQuestion();
    void UpdateAddButtons();
    void UpdateEditButtons();
    bool ConfirmChangePostedExam();
    void AskSaveChanges(bool& cancel);
    // The save dialog until a name is accepted; false when cancelled.
    bool SaveTestAs();
    void AutoSaveTest();
    // For a program ending with nobody to answer: while the editor shows the test, a changed
    // test goes to the auto-save copy as AutoSaveTest writes it; the test's file is left
    // alone. (While the editor hides, the question picker or the grading view holds the
    // current test in its place.)
    void KeepRecoveryCopy();
    void DeleteAutoSave();
    void EnterPickerMode();
    void ScrollToSelected();
    void EditSelectedItem();
    void DeleteSelectedItem();
    void ShowRandomizeDialog();
    void ImportFromDataBank();

    void AddSectionClick(fw::TObject* Sender);
    void AddQuestionClick(fw::TObject* Sender);
    void AddCWordClick(fw::TObject* Sender);
    void EditQuestionBClick(fw::TObject* Sender);
    void DeleteQuestionClick(fw::TObject* Sender);
    void UndoDeleteClick(fw::TObject* Sender);
    void MoveUpClick(fw::TObject* Sender);
    void MoveDownClick(fw::TObject* Sender);
    void TestOptionsClick(fw::TObject* Sender);
    void PrintItOutClick(fw::TObject* Sender);
    void PostToWWWClick(fw::TObject* Sender);
    void ImportOKButtonClick(fw::TObject* Sender);
    void ImportCancelButtonClick(fw::TObject* Sender);
    void FormKeyDown(fw::TObject* Sender, uint16_t& Key, fw::TShiftState Shift);
    void FormResize(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);
    void FormClose(fw::TObject* Sender, fw::TCloseAction& Action);
    void PaintBox1Paint(fw::TObject* Sender);
    void PaintBox1MouseDown(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y);

    // ---- on-line exams (online_exams.cpp) ----
    // "Post Current Exam to WWW": the account check, the save question (unless the caller has
    // just asked it), then the post.
    void PostCurrentExam(bool saveAsked = false);
    void PostExamToServer();
    void RetrieveHandedInExams();

    // ---- the grading view (grading_view.cpp) ----
    // Opens the handed-in exams of the named test in a grading instance (position unused).
    static void ShowGradedExams(int position, const std::string& testName);
    void OpenGradingView(const std::string& testFile, const std::string& testName);
    void FillExamList();
    void FirstFieldLBChange(fw::TObject* Sender);
    // Grades the record on view; with showScore Label1 shows "Score: ...".
    void GradeExamAnswers(bool showScore);
    void GradeSelectedQuestion();
    // True when the teacher may go on; with ask, ungraded essays may open the not-graded list.
    bool CheckEssaysGraded(bool ask);
    void SaveGradedExams();
    void PrintGradedExams();
    void DeleteExamClick(fw::TObject* Sender);
    void PostGradesClick(fw::TObject* Sender);
    void PrintOutHardCopiesButtonClick(fw::TObject* Sender);
    // Puts the k-th exam of the list (1-based; 0 the summary) on view without drawing.
    void ChooseExamEntry(int k);
    std::unique_ptr<data::TestData> GradedExams;  // the handed-in exams of the grading view
    std::string GradingTestName, GradingTestFile;
    double ViewedScore = 0, ViewedTotal = 0;

private:
    void CreateEditorControls();
    std::unique_ptr<TPageSurface> surface_;
    std::unique_ptr<TTestPage> page_;
    void CreateNetworkComponents();
    void SetTransferFileNames();
    bool extraInstance_ = false;
};

// The start-up instance.
extern TEditTest* EditTest;

}  // namespace exams
