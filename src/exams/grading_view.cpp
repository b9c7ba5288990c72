// The grading view: a run-time test editor that shows the handed-in exams of one test, one
// student at a time or as a grade summary, grades them, opens essays for grading by hand,
// deletes exams and goes on to post the grades. The editor's own test is kept aside while it
// runs and put back afterwards, so grading never changes the open test or its file.
#include <memory>

#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/grading_dialogs.h"
#include "exams/post_exams.h"
#include "exams/test_page.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

namespace {

// The k-th record (from 1) of the named test, or none.
data::examresulttype* TestExam(const data::TestData& exams, const std::string& name, int k) {
    int seen = 0;
    for (data::examresulttype* e = exams.Exams.get(); e; e = e->Next.get())
        if (e->ExamTestName == name && ++seen == k) return e;
    return nullptr;
}

// The test editor's current test, file and saved copy, kept aside while a grading view runs.
struct TKeptTest {
    std::string File = data::CurrentTestFile;
    data::testtype Test, Saved;
    TKeptTest() {
        data::CopyTest(data::CurrentTest, Test, true);
        data::CopyTest(data::SavedTestCopy, Saved, true);
    }
    ~TKeptTest() {
        data::CurrentTestFile = File;
        data::CopyTest(Test, data::CurrentTest, true);
        data::CopyTest(Saved, data::SavedTestCopy, true);
        data::FreeTest(Test);
        data::FreeTest(Saved);
    }
};

}  // namespace

void TEditTest::ShowGradedExams(int, const std::string& testName) {
    auto exams = std::make_unique<data::TestData>();
    exams->MergeHandedInExams(data::TempAnswersPath());
    std::string file, comment, entryName;
    const int n = data::FindIndexEntryByName(data::TestIndex, testName);
    if (n >= 0) data::GetIndexEntry(data::TestIndex, n, file, comment, entryName);
    if (!file.empty()) file = fw::ResolvePathNoCase(file);
    if (n < 0 || file.empty() || !fw::FileExists(file)) {
        fw::ShowMessage("Sorry, could not read the exam name, " + testName + ", to be able to display graded exams for " +
                        testName + ".");
        if (data::AskYesNo("Would you like to delete the grades exams for " + testName + "?")) {
            exams->RemoveTestExams(testName);
            exams->WriteResultsFile(data::ExamsFilePath());
        }
        return;
    }
    const bool editorShown = EditTest && EditTest->Visible();
    if (EditTest) EditTest->Hide();
    {
        TKeptTest kept;
        data::examresulttype* viewedBefore = data::ViewedExam;
        auto view = std::make_unique<TEditTest>(nullptr, true);
        view->Hide();
        view->GradedExams = std::move(exams);
        view->OpenGradingView(file, testName);
        view->FormResize(nullptr);
        if (data::ViewedExam) {
            view->SetBorderStyle(fw::TFormBorderStyle::bsSizeable);
            view->RedrawTest();
            view->ShowModal();
        }
        if (QuestionsNotGraded) QuestionsNotGraded->Detach(view.get());
        data::ViewedExam = viewedBefore;
    }
    if (EditTest && editorShown) EditTest->Show();
}

void TEditTest::OpenGradingView(const std::string& testFile, const std::string& testName) {
    GradingView = true;
    StatisticsView = false;
    ExamsViewGB->SetVisible(true);
    GradingTestFile = testFile;
    GradingTestName = testName;
    data::CurrentTestFile = testFile;
    data::LoadTestFile(false);
    data::SplitRandomQuestions();
    UpdateCaption();
    if (!GradedExams) GradedExams = std::make_unique<data::TestData>();
    GradedExams->ComputeQuestionStats(testName);
    FillExamList();
    for (fw::TControl* c :
         {static_cast<fw::TControl*>(RandomizeButton), static_cast<fw::TControl*>(AddQuestion),
          static_cast<fw::TControl*>(AddCWord), static_cast<fw::TControl*>(MoveUp), static_cast<fw::TControl*>(MoveDown),
          static_cast<fw::TControl*>(TestOptions), static_cast<fw::TControl*>(AddSection),
          static_cast<fw::TControl*>(EditQuestionB), static_cast<fw::TControl*>(DeleteQuestion),
          static_cast<fw::TControl*>(UndoDelete), static_cast<fw::TControl*>(TotalTestPoints),
          static_cast<fw::TControl*>(PrintItOut), static_cast<fw::TControl*>(PostToWWW)})
        c->SetVisible(false);
    // OK and Cancel close the modal window; the exams are written when it closes.
    ImportOKButton->SetVisible(true);
    ImportCancelButton->SetVisible(true);
    ImportOKButton->SetTop(ExamsViewGB->Top() + ExamsViewGB->Height() + 12);
    ImportCancelButton->SetTop(ImportOKButton->Top() + 30);
    TTestPage& page = Page();
    page.GradingExams = GradedExams.get();
    page.GradingTestName = testName;
    page.OnTestOptions = [] {};
    page.OnEditSection = [](int) {};
    page.OnEditQuestion = [this](int, int) { GradeSelectedQuestion(); };
    FirstFieldLB->OnChange = [this](fw::TObject* s) { FirstFieldLBChange(s); };
    DeleteExam->OnClick = [this](fw::TObject* s) { DeleteExamClick(s); };
    PostGrades->OnClick = [this](fw::TObject* s) { PostGradesClick(s); };
    PrintOutHardCopiesButton->OnClick = [this](fw::TObject* s) { PrintOutHardCopiesButtonClick(s); };
    FirstFieldLBChange(nullptr);
}

void TEditTest::FillExamList() {
    FirstFieldLB->Items().Clear();
    FirstFieldLB->Items().Add("grade summary");
    int k = 0;
    for (const data::examresulttype* e = GradedExams->Exams.get(); e; e = e->Next.get()) {
        if (e->ExamTestName != GradingTestName) continue;
        ++k;
        std::string label = e->EnteredFields.empty() ? std::string() : e->EnteredFields.front();
        data::TrimTrailingBlanks(label);
        if (label.empty()) label = "# " + fw::IntToStr(k);
        FirstFieldLB->Items().Add(label);
    }
    FirstField->SetCaption(data::CurrentTest.F.empty() ? std::string() : fw::EscapeAccelerators(data::CurrentTest.F.front()));
    FirstFieldLB->SetItemIndex(0);
}

void TEditTest::ChooseExamEntry(int k) {
    StatisticsView = false;
    data::ViewedExam = nullptr;
    if (k <= 0) {
        if (!Page().NoPaint) GradedExams->GradeTestExams(GradingTestName);
        StatisticsView = true;
        data::ViewedExam = TestExam(*GradedExams, GradingTestName, 1);
    } else {
        data::ViewedExam = TestExam(*GradedExams, GradingTestName, k);
    }
}

void TEditTest::FirstFieldLBChange(fw::TObject*) {
    const int k = FirstFieldLB->ItemIndex();
    ChooseExamEntry(k);
    if (!data::ViewedExam) {
        fw::ShowMessage("Could not get exam.");
        return;
    }
    GradeExamAnswers(!StatisticsView);
    DeleteExam->SetCaption(StatisticsView ? "Delete Entire EXAM" : "Delete This EXAM");
    if (!Page().NoPaint && !Page().PrinterOutput) {
        RedrawTest();
        InvalidatePage();
    }
}

void TEditTest::GradeExamAnswers(bool showScore) {
    data::GradeExamAnswers(showScore);
    if (!data::ViewedExam) return;
    ViewedScore = data::ViewedExam->RawScore;
    ViewedTotal = data::TestTotalPoints();
    Page().ExamTotal = ViewedTotal;
    if (StatisticsView) {
        Label1->SetVisible(false);
    } else if (showScore) {
        Label1->SetCaption(data::GradedScoreLabel);
        Label1->SetVisible(true);
    }
}

void TEditTest::GradeSelectedQuestion() {
    if (StatisticsView || !data::ViewedExam || !EditExam) return;
    const data::TQuestionFind found = data::FindSelected();
    if (!found.Question) return;
    const int item = data::ItemOfQuestion(found.Question);
    GradeExamAnswers(false);
    Page().ItemNumber = item;
    EditExam->Prepare(*data::ViewedExam, *found.Question, item, found.SectionNumber);
    EditExam->ShowModal();
    GradeExamAnswers(true);
    RedrawTest();
    InvalidatePage();
}

bool TEditTest::CheckEssaysGraded(bool ask) {
    TTestPage& page = Page();
    const bool noPaint = page.NoPaint;
    page.NoPaint = true;
    if (ask && QuestionsNotGraded && QuestionsNotGraded->Visible()) QuestionsNotGraded->Hide();
    if (QuestionsNotGraded) QuestionsNotGraded->Clear();
    const int chosen = FirstFieldLB->ItemIndex();
    bool any = false;
    for (int k = 1; k < FirstFieldLB->Items().Count(); ++k) {
        ChooseExamEntry(k);
        const data::examresulttype* exam = data::ViewedExam;
        if (!exam) continue;
        int s = 0, number = 0;
        for (data::sectiontype* section : data::SectionList(data::CurrentTest)) {
            ++s;
            int qn = 0;
            for (data::questiontype* q : data::QuestionList(*section)) {
                ++qn;
                ++number;
                if (q->QT != data::qtEssay) continue;
                const int item = data::ItemOfQuestion(q);
                const int at = data::ExamAnswerIndex(*exam, q, item);
                if (at < 0 || exam->AnswerReviewed[static_cast<size_t>(at)]) continue;
                any = true;
                if (QuestionsNotGraded)
                    QuestionsNotGraded->AddEntry(FirstFieldLB->Items()[k] + " Question # " + fw::IntToStr(number),
                                                 {k, s, qn, item});
            }
        }
    }
    FirstFieldLB->SetItemIndex(chosen);
    ChooseExamEntry(chosen);
    page.NoPaint = noPaint;
    if (!any) return true;
    if (!ask) return false;
    if (fw::MessageBox("There are essay questions that have not been graded yet.  Would you like to go back to edit "
                       "these questions? (YES=Go back to finish grading; NO=Continue Anyway)",
                       fw::ApplicationTitle(), fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return true;
    if (QuestionsNotGraded) QuestionsNotGraded->ShowFor(*this);
    return false;
}

void TEditTest::SaveGradedExams() {
    if (GradedExams) GradedExams->WriteResultsFile(data::ExamsFilePath());
}

void TEditTest::PostGradesClick(fw::TObject*) {
    if (!CheckEssaysGraded(true)) return;
    SaveGradedExams();
    if (!PostExams) return;
    PostExams->Prepare(GradingTestName);
    PostExams->ShowModal();
    // The post wrote its flags into the exams file: take them up, so that closing the view
    // does not write the old ones back.
    GradedExams->ClearExams();
    GradedExams->ReadResultsFile(data::ExamsFilePath());
    const int chosen = FirstFieldLB->ItemIndex();
    FillExamList();
    if (chosen > 0 && chosen < FirstFieldLB->Items().Count()) FirstFieldLB->SetItemIndex(chosen);
    FirstFieldLBChange(nullptr);
}

void TEditTest::DeleteExamClick(fw::TObject*) {
    const int k = FirstFieldLB->ItemIndex();
    if (k <= 0) {
        if (!data::AskYesNo("Are you sure you want to delete ALL THE EXAMS for this test?  All of the exam data for every "
                            "student taking this exam will be deleted if you click Yes."))
            return;
        GradedExams->RemoveTestExams(GradingTestName);
        data::ViewedExam = nullptr;
        SaveGradedExams();
        SetModalResult(fw::mrCancel);
        return;
    }
    if (!data::AskYesNo("Are you sure you want to delete this current students exam " + FirstFieldLB->Items()[k] + "?"))
        return;
    GradedExams->RemoveExam(GradingTestName, k);
    data::ViewedExam = nullptr;
    SaveGradedExams();
    if (!TestExam(*GradedExams, GradingTestName, 1)) {
        SetModalResult(fw::mrCancel);
        return;
    }
    FillExamList();
    FirstFieldLBChange(nullptr);
}

void TEditTest::PrintOutHardCopiesButtonClick(fw::TObject*) {
    if (!CheckEssaysGraded(true)) return;
    PrintGradedExams();
}

}  // namespace exams
