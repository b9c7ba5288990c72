// Posting the open test for chosen classes, fetching handed-in exams and adding the test to
// gradebooks. The request bodies are built here apart from the posts so that they can be
// checked field by field.
#include "exams/online_exams.h"

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/graded_exams.h"
#include "data/html_export.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_export.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "reports/send_email_form.h"

namespace exams {

namespace {

bool Registered() {
    data::TUiPorts& ui = data::UiPorts();
    return ui.EnsureRegistered ? ui.EnsureRegistered() : data::GlobalSetup.WR;
}

std::string FileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TOnlineExamServices& OnlineExamServices() {
    static TOnlineExamServices services;
    return services;
}

std::string ExamClassList(const std::vector<std::pair<std::string, int32_t>>& classes) {
    std::string list;
    for (const auto& [name, id] : classes) list += "\x08" + name + "\x08" + fw::IntToStr(id);
    return list;
}

std::string PostExamBody(const std::string& classList) {
    using data::EscapeFormValue;
    std::string testData;
    data::ExportTestForPosting(testData);
    std::string body = "FORMMODE=POSTEXAM&" + data::ServerAuthFields() + "&TESTDATA=" + EscapeFormValue(testData) +
                       "&CLASSES=" + EscapeFormValue(classList);
    const std::string testFile = fw::ResolvePathNoCase(data::CurrentTestFile);
    if (data::CurrentTest.SHARE && fw::FileExists(testFile)) {
        // Grade level and subject are typed by the teacher: escaped like every other value.
        body += "&SHARECB=1&SFD=" + data::EncodeFileForPost(testFile) + "&SGL=" +
                EscapeFormValue(data::CurrentTest.SHARE_GL) + "&SSU=" + EscapeFormValue(data::CurrentTest.SHARE_SU);
    }
    const std::vector<std::string>& pictures = data::PostedImagePaths;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string file = fw::ResolvePathNoCase(pictures[i]);
        if (!fw::FileExists(file)) continue;
        const std::string encoded = data::EncodeFileForPost(file);
        if (encoded.empty()) continue;
        const std::string n = fw::IntToStr(static_cast<int64_t>(i + 1));
        body += "&GIFN" + n + "=" + EscapeFormValue(FileNameOnly(file)) + "&GIF" + n + "=" + encoded;
    }
    // Every picture of the list counts, also those skipped.
    body += "&NUMGIFS=" + fw::IntToStr(static_cast<int64_t>(pictures.size()));
    return body;
}

std::string FetchExamsBody() { return "FORMMODE=GETEXAMS&LASTTESTID=-1&" + data::ServerAuthFields(); }

std::string PostResultsBody(const std::string& results, const std::string& messages) {
    return "FORMMODE=SENDEMAILS&" + data::ServerAuthFields() + "&POSTRESULTS=" + data::EscapeFormValue(results) +
           "&SENDEMAILS=" + data::EscapeFormValue(messages);
}

void TEditTest::PostCurrentExam(bool saveAsked) {
    if (!Registered()) return;
    if (!saveAsked && !PickerMode && !GradingView) {
        bool cancel = false;
        AskSaveChanges(cancel);
        if (cancel) return;
    }
    PostExamToServer();
}

void TEditTest::PostExamToServer() {
    OfferRandomizeMatching([this] { ShowRandomizeDialog(); },
                           [this] {
                               SaveWithoutAsking = true;
                               bool cancel = false;
                               AskSaveChanges(cancel);
                           });
    TOnlineExamServices& services = OnlineExamServices();
    std::vector<int> entries;
    if (!services.SelectClasses || !services.SelectClasses("Select Classes to have access to Exam", entries)) return;
    std::vector<std::pair<std::string, int32_t>> classes;
    std::vector<std::string> lacking;
    bool students = false, parents = false;
    for (int entry : entries) {
        TLoadedClass loaded = LoadClass(entry);
        if (!loaded.Class) {
            fw::ShowMessage("Could not load class file " + loaded.Name);
            continue;
        }
        classes.emplace_back(loaded.Class->CLASSNAME, loaded.Class->IDNOC);
        const bool s = data::StudentPasswordsPending(*loaded.Class), p = data::ParentPasswordsPending(*loaded.Class);
        if (s || p) lacking.push_back(loaded.Name);
        students = students || s;
        parents = parents || p;
    }
    const std::string body = PostExamBody(ExamClassList(classes));
    std::string reply;
    try {
        reply = data::PostRequest(body, "Sending to Server", true);
    } catch (const std::exception&) {
        // The client's events have told the teacher.
    }
    // Only a post the server took marks the test as posted.
    if (data::ReplySucceeded(reply)) {
        data::CurrentTest.PTOI = true;
        data::SaveTestFile();
        DeleteAutoSave();
    }
    data::HandlePostExamReply(reply);
    if (lacking.empty()) return;
    fw::ShowMessage("Some of the classes you posted the exam to have students or parents whom do not have passwords. "
                    "Without a password they will not be able to access the exam.");
    reports::TSendEmailForm* form = reports::SendEmailForm;
    if (!form) return;
    form->BeginSendMessage(true);
    form->SetupPasswordBroadcast();
    form->TickClasses(lacking);
    if (form->PeopleSelect->Items().Count() >= 2) {
        form->PeopleSelect->SetChecked(0, students);
        form->PeopleSelect->SetChecked(1, parents);
    }
    form->ShowModal();
}

void TEditTest::RetrieveHandedInExams() {
    if (!Registered()) return;
    std::string reply;
    bool posted = false;
    try {
        reply = data::PostRequest(FetchExamsBody(), "Sending to Server", false, &posted);
    } catch (const std::exception&) {
    }
    data::TestData exams;
    // A download an earlier run left waiting is merged first: one that cannot be read is then
    // kept aside, and the new exams do not join its unreadable record.
    if (posted && fw::FileExists(data::TempAnswersPath())) exams.MergeHandedInExams(data::TempAnswersPath());
    if (posted) data::SaveHandedInExamsReply(reply);
    // Exams an earlier fetch left unmerged are merged either way.
    const bool merged = exams.MergeHandedInExams(data::TempAnswersPath());
    // A fetch that failed (no answer, an error, a cut or unreadable reply) or a download that
    // was not merged has told the teacher so; saying it is done would say the exams arrived.
    if (posted && merged) fw::ShowMessage("Done Retrieving Exams.");
}

void AddExamToGradebooks(bool asked) {
    if (!asked && fw::MessageBox("Would you like to add this exam to your gradebooks?", fw::ApplicationTitle(),
                                 fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    TOnlineExamServices& services = OnlineExamServices();
    std::vector<int> entries;
    if (!services.SelectClasses || !services.SelectClasses("Select Classes to Add Exam to Gradebook...", entries))
        return;
    const double total = data::TestTotalPoints();
    // A class that is damaged or read-only is left as it is and named at the end.
    data::TDocumentsLeftAlone leftAlone;
    for (int entry : entries) {
        TLoadedClass loaded = LoadClass(entry);
        if (!loaded.Class) {
            fw::ShowMessage("Could not load class file " + loaded.Name);
            continue;
        }
        if (data::ClassOpenInGradebook(loaded.File)) {
            fw::ShowMessage(data::OpenInGradebookText("add the exam " + data::CurrentTest.TestName, loaded.Name,
                                                      "add the exam to it again"));
            continue;
        }
        if (leftAlone.LeaveAlone(loaded.Name, loaded.Document)) continue;
        data::gradebooktype& c = *loaded.Class;
        const std::string category =
            data::FindCategory(c, data::CurrentTest.TestCategory) > 0 ? data::CurrentTest.TestCategory : std::string();
        // A new assignment takes the previous one's category unless told otherwise: the test's
        // category only when the class has it, else none. Only the column just added takes it;
        // an older column of the same name (the teacher's own, the exam added after an earlier
        // print) keeps its own.
        const int j = data::AddAssignment(c, data::CurrentTest.TestName, total, 0, category);
        data::SetAssignmentField(c, j, "Category", category);
        data::WriteClassDocument(c, loaded.Document);
    }
    leftAlone.Tell("The exam was not added to these classes");
    fw::ShowMessage("Done adding exam to gradebooks.");
}

}  // namespace exams
