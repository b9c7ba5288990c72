// The class files commands write behind the gradebook, each over a registered class of thirty
// students: a shared class received (taking a new class number), an exam added to the
// gradebooks, graded results posted to them, and the login numbers of students kept once their
// passwords were e-mailed. A failed write is told in a message box and changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/online_exams.h"
#include "exams/post_exams.h"
#include "framework/widgets/application.h"
#include "framework/widgets/stdctrls.h"
#include "reports/reports_ports.h"
#include "reports/send_email_form.h"
#include "save_cases.h"
#include "shell/file_sharing.h"
#include "support/scripted_dialogs.h"

namespace saves {
namespace {

// A program folder with "Biology" (GBOOKS/BIO.CSF, thirty students with e-mail addresses and
// no passwords yet) registered.
struct ClassCommandRun : DataRun {
    explicit ClassCommandRun(const std::string& home) : DataRun(home) {
        auto cls = data::NewClassObject();
        data::InitNewClass(*cls);
        cls->CLASSNAME = "Biology";
        cls->IDNOC = 57;
        cls->RANDID = false;
        cls->Students.clear();
        const int email = data::StudentFieldIndex(*cls, "Student Email Address");
        for (int i = 1; i <= 30; ++i) {
            data::AddStudent(*cls, true);
            data::SetStudentField(*cls, 1, i, "Student " + std::to_string(i));
            data::SetStudentField(*cls, email, i, "s" + std::to_string(i) + "@school.example");
            data::StudentAt(*cls, i)->StudentPasswordState = 0;
        }
        data::SaveClassFile(*cls, File());
        data::AddIndexEntry(data::GbooksIndex, File(), "Biology", "");
    }
    std::string File() const override { return Home + "GBOOKS/BIO.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    // Runs a command; true when it told the teacher that the class was not saved.
    template <class F>
    static bool ToldNotSaved(F&& command) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        command();
        for (const auto& r : dialogs.Records())
            if (r.Text.find("Could not save the class file") == 0) return true;
        return false;
    }
};

// The received class shares its number with a local class: it takes a new one.
struct ReceivedClassRun : ClassCommandRun {
    explicit ReceivedClassRun(const std::string& home) : ClassCommandRun(home) {
        const std::string local = Home + "GBOOKS/LOCAL.CSF";
        auto cls = data::NewClassObject();
        data::InitNewClass(*cls);
        cls->IDNOC = 57;
        data::SaveClassFile(*cls, local);
        data::AddIndexEntry(data::GbooksIndex, local, "Local", "");
    }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !shell::PrepareReceivedClass(File());
    }
};

// The test "Quiz 9" open in the editor, and the classes chosen for it.
struct ExamRun : ClassCommandRun {
    explicit ExamRun(const std::string& home) : ClassCommandRun(home) {
        data::FreeTest(data::CurrentTest);
        data::CurrentTest.TestName = "Quiz 9";
        data::AppendSection(data::sectionfields{});
        data::questionfields q;
        q.QT = data::qtMatching;
        q.QC = 1;
        q.QP = 4;
        q.TA[1] = 1;
        data::AppendQuestion(q, 1);
        data::CurrentTestFile = Home + "TEST/QUIZ9.TST";
        data::SaveTestFile();
        data::AddIndexEntry(data::TestIndex, data::CurrentTestFile, "Quiz 9", "");
        exams::OnlineExamServices().SelectClasses = [](const std::string&, std::vector<int>& entries) {
            entries = {1};
            return true;
        };
    }
    ~ExamRun() override {
        exams::OnlineExamServices() = exams::TOnlineExamServices{};
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::CurrentTestFile.clear();
        data::ViewedExam = nullptr;
    }
};

struct ExamAddedRun : ExamRun {
    using ExamRun::ExamRun;
    bool Save() override {
        return ToldNotSaved([] { exams::AddExamToGradebooks(true); });
    }
};

// Student 7 handed "Quiz 9" in; the results are posted to the gradebooks by name alone.
struct ResultsPostedRun : ExamRun {
    explicit ResultsPostedRun(const std::string& home) : ExamRun(home) {
        data::TestData handedIn;
        auto e = std::make_unique<data::examresulttype>();
        e->ExamTestName = "Quiz 9";
        e->RecordId = 41;
        e->HandInDate = "12-02-2026";
        e->HandInTime = "14:00:00";
        e->EnteredName = "Student 7";
        e->EnteredFields = {"Student 7"};
        e->EnteredFieldCount = 1;
        e->AddAnswer(1, 1, "1");
        handedIn.AppendUnlessDuplicate(std::move(e));
        handedIn.WriteResultsFile(data::ExamsFilePath());
    }
    bool Save() override {
        return ToldNotSaved([] {
            exams::TPostExams dialog;
            dialog.Prepare("Quiz 9");
            dialog.EmailStudents->SetChecked(false);
            dialog.VerifyNameOnly->SetChecked(true);
            dialog.OKButtonClick(nullptr);
        });
    }
};

// The students of Biology, who have passwords but no login numbers yet, are sent their
// passwords; the class keeps the login numbers the send gave them (new passwords would be
// random, and the harness needs a save that writes the same bytes every time).
struct PasswordsMailedRun : ClassCommandRun {
    explicit PasswordsMailedRun(const std::string& home) : ClassCommandRun(home) {
        auto cls = data::NewClassObject();
        data::TMemIniFile store(File());
        data::LoadClassFile(*cls, store);
        for (auto& s : cls->Students) {
            s->StudentPasswordState = s->ParentPasswordState = 2;
            s->LoginId.clear();
        }
        data::SaveClassFile(*cls, File());
    }
    ~PasswordsMailedRun() override {
        reports::ReportsPorts().PostEmailMessages = nullptr;
        reports::Confirm = nullptr;
    }
    bool Save() override {
        reports::ReportsPorts().PostEmailMessages = [](const std::string&, const std::string&, bool& posted) {
            posted = true;
            return true;
        };
        return ToldNotSaved([] {
            reports::TSendEmailForm form(nullptr);
            reports::TConfirm confirm(nullptr);
            reports::Confirm = &confirm;
            // The teacher presses OK on the form and Yes on the list of recipients, answered as
            // each window starts: the harness runs saves in child processes, where the
            // windows' own event loop is not to be relied on.
            fw::TApplication& app = *fw::EnsureApplication();
            auto previous = app.OnModalFormStart;
            app.OnModalFormStart = [&](fw::TCustomForm& shown) {
                if (&shown == &confirm) {
                    confirm.SetModalResult(fw::mrYes);
                } else if (&shown == &form) {
                    form.SetModalResult(fw::mrOk);
                    form.OkButtonClick(form.OkButton);
                }
            };
            form.ShowPasswordBroadcastForClasses({"Biology"}, false);
            app.OnModalFormStart = previous;
            reports::Confirm = nullptr;
        });
    }
};

template <class Run>
SaveCase CommandCase(const std::string& name) {
    return {name, [](const std::string& home) -> std::unique_ptr<SaveRun> { return std::make_unique<Run>(home); }};
}

}  // namespace

std::vector<SaveCase> ClassCommandSaveCases() {
    return {CommandCase<ReceivedClassRun>("ReceivedClass"), CommandCase<ExamAddedRun>("ExamAddedToClass"),
            CommandCase<ResultsPostedRun>("ResultsPostedToClass"),
            CommandCase<PasswordsMailedRun>("PasswordsKeptInClass")};
}

}  // namespace saves
