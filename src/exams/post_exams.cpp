// The grade-posting dialog and its results list.
#include "exams/post_exams.h"

#include "data/class_file.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/graded_exams.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "exams/dialog_parts.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/merge_exam_results.h"
#include "exams/online_exams.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "grid/datagrid/data_grid.h"

namespace exams {

TPostExams* PostExams = nullptr;
TPostExamsResults* PostExamsResults = nullptr;

namespace {

constexpr int kPostExamsHelp = 14;

fw::TCheckBox* AddCheck(fw::TForm& form, const std::string& name, const std::string& caption, int top) {
    auto* box = Place<fw::TCheckBox>(&form, &form, name, 16, top, 470, 20);
    box->SetCaption(caption);
    return box;
}

// The handed-in exams with a waiting download merged in.
std::unique_ptr<data::TestData> LoadHandedInExams() {
    auto exams = std::make_unique<data::TestData>();
    exams->MergeHandedInExams(data::TempAnswersPath());
    return exams;
}

}  // namespace

TPostExams::TPostExams(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("PostExams");
    SetCaption("Post Exams");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(500);
    SetClientHeight(170);
    SetVisible(false);
    Label1 = AddLabel(this, this, "Label1", "Please make your selection:", 16, 12);
    PostGBook = AddCheck(*this, "PostGBook", "Post the exam to the GradeBook.", 38);
    EmailStudents =
        AddCheck(*this, "EmailStudents", "Email students their scores and post results to their WWW account!", 62);
    VerifyNameOnly = AddCheck(*this, "VerifyNameOnly",
                              "Only post based on a person's name (ignore password and other id verifications)", 86);
    VerifyNameOnly->OnClick = [this](fw::TObject* s) { VerifyNameOnlyClick(s); };
    OKButton = AddButton(this, this, "OKButton", "&OK", 150, 126, 90, 27, [this](fw::TObject* s) { OKButtonClick(s); });
    OKButton->SetDefault(true);
    CancelButton = AddButton(this, this, "CancelButton", "&Cancel", 260, 126, 90, 27, nullptr);
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    SetHelpContext(kPostExamsHelp);
}

void TPostExams::Prepare(const std::string& testName) {
    TestName = testName;
    PostGBook->SetChecked(true);
    EmailStudents->SetChecked(true);
}

void TPostExams::VerifyNameOnlyClick(fw::TObject*) {
    if (VerifyNameOnly->Checked())
        fw::ShowMessage("Warning!  You should only use this option if you do not have more than one student with the "
                        "SAME NAME.");
}

void TPostExams::OKButtonClick(fw::TObject*) {
    const auto& gradebookHolds = data::UiPorts().GradebookHoldsClass;
    if (gradebookHolds && gradebookHolds()) {
        // The gradebook holds a class in memory that a merge would overwrite on its next save.
        fw::ShowMessage("The gradebook must be closed first.  Please close the gradebook and then post the grades again.");
        SetModalResult(fw::mrCancel);
        return;
    }
    PostResults();
    SetModalResult(fw::mrOk);
}

void TPostExams::PostResults() {
    data::TUiPorts& ui = data::UiPorts();
    {
        std::unique_ptr<data::TestData> exams = LoadHandedInExams();
        for (data::examresulttype* e = exams->Exams.get(); e; e = e->Next.get()) e->ResultsToPost = e->EmailToSend = false;
        exams->WriteResultsFile(data::ExamsFilePath());
    }
    const bool nameOnly = VerifyNameOnly->Checked(), toGradebook = PostGBook->Checked(),
               email = EmailStudents->Checked();
    std::string results, messages;
    if (ui.ShowStatus) ui.ShowStatus("Processing Post...", "");
    // Posting to the gradebooks writes every class: one that is damaged or read-only is left
    // as it is, its results not merged, and named at the end.
    data::TDocumentsLeftAlone leftAlone;
    const int count = data::IndexEntryCount(data::GbooksIndex);
    for (int entry = 1; entry <= count; ++entry) {
        Hide();
        TLoadedClass loaded = LoadClass(entry);
        if (ui.SetStatusMessage) ui.SetStatusMessage("Loading " + fw::EscapeAccelerators(loaded.Name));
        if (!loaded.Class) {
            fw::ShowMessage("Could not load class file " + loaded.Name);
            continue;
        }
        if (toGradebook && leftAlone.LeaveAlone(loaded.Name, loaded.Document)) continue;
        std::function<bool()> writeClass;
        if (toGradebook) writeClass = [&loaded] { return data::WriteClassDocument(*loaded.Class, loaded.Document); };
        MergeExamResults(*loaded.Class, nameOnly, toGradebook, results, messages, email, TestName, writeClass);
    }
    if (ui.HideStatus) ui.HideStatus();
    leftAlone.Tell("The results were not posted to these classes");

    if (email) {
        if (messages.empty()) {
            fw::ShowMessage("No students to email to.");
        } else if (results.empty()) {
            if (EditTest) EditTest->PostEmailMessages(messages, "");
        } else {
            std::string reply;
            try {
                reply = data::PostRequest(PostResultsBody(results, messages), "Sending to Server", true);
            } catch (const std::exception&) {
            }
            data::HandleActionReply(reply);
            if (data::LastCallSucceeded) {
                // Only a send the server took marks the records as posted and mailed.
                std::unique_ptr<data::TestData> exams = LoadHandedInExams();
                for (data::examresulttype* e = exams->Exams.get(); e; e = e->Next.get()) {
                    if (e->ResultsToPost) e->ResultsPosted = true;
                    if (e->EmailToSend) e->EmailSent = true;
                }
                exams->WriteResultsFile(data::ExamsFilePath());
            }
        }
    }
    if (PostExamsResults) {
        PostExamsResults->FillResults(TestName);
        PostExamsResults->ShowModal();
    }
}

TPostExamsResults::TPostExamsResults(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("PostExamsResults");
    SetCaption("Result of Posting Exam");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(330);
    SetVisible(false);
    Label1 = AddLabel(this, this, "Label1", "The following is the result of your post selection:", 12, 10);
    gdGrid1 = Place<grid::TgdGrid>(this, this, "gdGrid1", 12, 34, 496, 250);
    grid::TgdGrid& g = *gdGrid1;
    g.SetRowBarOn(false);
    g.SetStoreData(false);
    g.SetCols(3);
    g.SetRows(0);
    g.GetCol(1)->SetHeading("Student Name");
    g.GetCol(2)->SetHeading("Posted to GradeBook");
    g.GetCol(3)->SetHeading("Posted to WWW");
    for (int c = 1; c <= 3; ++c) g.GetCol(c)->SetReadOnly(true);
    for (int c = 2; c <= 3; ++c) g.GetCol(c)->SetControlType(grid::TgdControlType::ctCheck);
    g.OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { gdGrid1CellLoaded(c, r, v); };
    OKButton = AddButton(this, this, "OKButton", "OK", 215, 294, 90, 27, nullptr);
    OKButton->SetModalResult(fw::mrOk);
    OKButton->SetDefault(true);
}

void TPostExamsResults::FillResults(const std::string& testName) {
    Rows.clear();
    std::unique_ptr<data::TestData> exams = LoadHandedInExams();
    for (const data::examresulttype* e = exams->Exams.get(); e; e = e->Next.get()) {
        if (fw::UpperCase(e->ExamTestName) != fw::UpperCase(testName)) continue;
        std::string name = e->EnteredName;
        if (name.empty() && !e->EnteredFields.empty()) name = e->EnteredFields.front();
        Rows.push_back({name, e->ResultsToPost, e->EmailToSend});
    }
    grid::TgdGrid& g = *gdGrid1;
    const int32_t width = Canvas().TextWidth("Posted to GradeBook??");
    for (int c = 1; c <= 3; ++c) g.GetCol(c)->SetWidth(width);
    g.SetRows(static_cast<int32_t>(Rows.size()));
    g.Invalidate();
}

void TPostExamsResults::gdGrid1CellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    if (row < 1 || row > static_cast<int32_t>(Rows.size())) return;
    const TRow& r = Rows[static_cast<size_t>(row - 1)];
    if (col == 1) value = grid::TgdVariant(r.Name);
    else if (col == 2) value = grid::TgdVariant(r.Gradebook ? 1 : 0);
    else if (col == 3) value = grid::TgdVariant(r.Www ? 1 : 0);
}

}  // namespace exams
