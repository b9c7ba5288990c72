// The messaging form: its controls, the set-up operations callers prepare it with, and the
// four ways of sending (one student, attendance notices, assignment grades, ticked classes).
// The records are built by email_records.cpp; the post goes to the test editor through the
// reports ports.
#include "reports/send_email_form.h"

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "data/graded_exams.h"
#include "data/ini_store.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "reports/email_records.h"
#include "reports/merge_fields.h"
#include "reports/reports_ports.h"

namespace reports {

TSendEmailForm* SendEmailForm = nullptr;
TConfirm* Confirm = nullptr;

namespace {

constexpr int kSendEmailHelpContext = 22;
// The message is read through a buffer of this many characters.
constexpr size_t kMaxMessageLength = 49000;

const char* const kStudentEmailField = "Student Email Address";
const char* const kParentEmailField = "Parent Email Address";

template <class T>
T* Make(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, int l, int t, int w, int h) {
    auto* x = new T(owner);
    if (!name.empty()) x->SetName(name);
    x->SetParent(parent);
    x->SetBounds(l, t, w, h);
    return x;
}

fw::TLabel* MakeLabel(fw::TForm* form, const std::string& name, const std::string& text, int l, int t, int w) {
    auto* x = Make<fw::TLabel>(form, form, name, l, t, w, 16);
    x->SetCaption(text);
    return x;
}

std::string FieldOf(const data::gradebooktype& cls, const data::studenttype& s, const char* name) {
    const int f = data::StudentFieldIndex(cls, name);
    return f >= 1 && static_cast<size_t>(f) <= s.FieldValues.size() ? s.FieldValues[static_cast<size_t>(f) - 1] : "";
}

std::string NameOf(const data::studenttype& s) { return s.FieldValues.empty() ? std::string() : s.FieldValues[0]; }

bool HasAt(const std::string& address) { return address.find('@') != std::string::npos; }

// The post through the test editor; posted tells a post that did not reach the server.
bool Post(const std::string& records, const std::string& passwords, bool& posted) {
    posted = false;
    const auto& post = ReportsPorts().PostEmailMessages;
    return post ? post(records, passwords, posted) : false;
}

// The class of a GBOOKS entry (numbered from 1), read afresh with its file's check into doc;
// when it cannot be read the teacher is told (missing + the class's name) and there is none.
// The file of a GBOOKS entry, and its name.
std::string EntryClassFile(int entry, std::string& name) {
    std::string file, comment;
    data::GetIndexEntry(data::GbooksIndex, entry, file, comment, name);
    return fw::ResolvePathNoCase(file);
}

std::unique_ptr<data::gradebooktype> ReadEntryClass(int entry, data::TDocumentFile& doc, const std::string& missing) {
    std::string name;
    const std::string path = EntryClassFile(entry, name);
    auto cls = data::NewClassObject();
    if (!fw::FileExists(path) || !data::ReadClassDocument(path, doc, *cls)) {
        fw::ShowMessage(missing + name);
        return nullptr;
    }
    // Addresses the damage took cannot be sent to: the teacher learns why.
    data::TellDamaged(doc);
    return cls;
}

}  // namespace

TSendEmailForm::TSendEmailForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SendEmailForm");
    SetCaption("Send a Message");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(600);
    SetClientHeight(452);

    Label1 = MakeLabel(this, "Label1", "From:", 8, 10, 40);
    TeacherEMailLabel = MakeLabel(this, "TeacherEMailLabel", "", 56, 10, 300);
    Label2 = MakeLabel(this, "Label2", "To:", 8, 34, 40);
    Classes = MakeLabel(this, "Classes", "Classes", 56, 34, 200);
    SelectClassLB = Make<fw::TCheckListBox>(this, this, "SelectClassLB", 56, 52, 260, 96);
    Label3 = MakeLabel(this, "Label3", "Students/Parents:", 330, 34, 120);
    PeopleSelect = Make<fw::TCheckListBox>(this, this, "PeopleSelect", 330, 52, 120, 40);
    Label4 = MakeLabel(this, "Label4", "Subject:", 8, 160, 60);
    Subject = Make<fw::TEdit>(this, this, "Subject", 72, 156, 378, 22);
    Label5 = MakeLabel(this, "Label5", "Message:", 8, 186, 60);
    MsgMemo = Make<fw::TMemo>(this, this, "MsgMemo", 8, 204, 442, 206);
    Label6 = MakeLabel(this, "Label6", "Student Fields:", 462, 34, 130);
    FieldsLB = Make<fw::TListBox>(this, this, "FieldsLB", 462, 52, 130, 358);
    OkButton = Make<fw::TButton>(this, this, "OkButton", 188, 420, 80, 25);
    OkButton->SetCaption("&OK");
    OkButton->SetModalResult(fw::mrOk);
    CancelButton = Make<fw::TButton>(this, this, "CancelButton", 280, 420, 80, 25);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    CreateNewPassAll = Make<fw::TCheckBox>(this, this, "CreateNewPassAll", 330, 100, 250, 20);
    CreateNewPassAll->SetCaption("Create New Passwords for all students");
    CreateNewPassAll->SetVisible(false);

    FieldsLB->OnClick = [this](fw::TObject* s) { FieldsLBClick(s); };
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    OnShow = [this](fw::TObject* s) { FormShow(s); };
    OnClose = [this](fw::TObject* s, fw::TCloseAction& a) { FormClose(s, a); };
    SetHelpContext(kSendEmailHelpContext);
    FormCreate(this);
}

TSendEmailForm::~TSendEmailForm() = default;

void TSendEmailForm::FormCreate(fw::TObject*) {
    PasswordMode = false;
    GradesMode = false;
    AttendanceMode = false;
    SingleStudentMode = false;
}

// ---- set-up ----

void TSendEmailForm::BeginSendMessage(bool loadDefaultClass) {
    SetCaption("Send a Message");
    if (loadDefaultClass) {
        // CLASS.DFF holds no class: the object gets only the default student fields. The file
        // is made when missing and written back, as every class reader leaves it.
        const std::string path = data::ClassFilePath();
        auto cls = data::NewClassObject();
        try {
            data::TMemIniFile store(path);
            data::LoadClassFile(*cls, store);
            store.UpdateFile();
        } catch (const fw::Exception&) {
            // An unreadable file leaves the fresh object with its defaults.
        }
        ownClass_ = std::move(cls);
        class_ = ownClass_.get();
    }
    TeacherEMailLabel->SetCaption(fw::EscapeAccelerators(data::GlobalSetup.EM));
    SelectClassLB->Items().Clear();
    const int n = data::IndexEntryCount(data::GbooksIndex);
    for (int k = 1; k <= n; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        SelectClassLB->Items().Add(name);
    }
    PeopleSelect->Items().Clear();
    PeopleSelect->Items().Add("Students");
    PeopleSelect->Items().Add("Parents");
    Subject->SetText("");
    MsgMemo->SetText("");
    PasswordMode = false;
    GradesMode = false;
    AttendanceMode = false;
    FillFieldList();
    CreateNewPassAll->SetVisible(false);
}

void TSendEmailForm::FillFieldList() {
    FieldsLB->Items().Clear();
    if (class_)
        for (const std::string& f : class_->StudentFieldNames) FieldsLB->Items().Add(f);
    if (PasswordMode) FieldsLB->Items().Add("Password");
}

void TSendEmailForm::SetupForStudent(data::studenttype* student, data::gradebooktype* cls, int n) {
    class_ = cls;
    BeginSendMessage(false);
    student_ = student;
    studentNumber_ = n;
    SingleStudentMode = true;
    Classes->SetCaption(student ? fw::EscapeAccelerators(NameOf(*student)) : std::string());
    SelectClassLB->SetVisible(false);
    PeopleSelect->SetChecked(0, true);
}

void TSendEmailForm::SetupAttendanceMessage(data::gradebooktype* cls) {
    class_ = cls;
    BeginSendMessage(false);
    SetCaption("EMail Parents About Student's Attendance");
    AttendanceMode = true;
    PeopleSelect->SetChecked(1, true);
    Subject->SetText("Student Attendance");
    MsgMemo->SetText("To guardian of <STUDF:Name>:\r\n\r\nI just wanted to let you know that your daughter was <ATYPE> "
                     "on <ADATE>.\r\n\r\n");
    AttendanceSent = false;
    Classes->SetCaption("");
    SelectClassLB->Items().Clear();
    SelectClassLB->SetVisible(false);
}

void TSendEmailForm::SetupGradesMessage(data::gradebooktype* cls) {
    class_ = cls;
    BeginSendMessage(false);
    SetCaption("EMail Grades for Assignments");
    GradesMode = true;
    PeopleSelect->SetChecked(0, true);
    Subject->SetText("Graded Assignment");
    MsgMemo->SetText("Your grade for the assignment is enclosed.\r\n\r\nAdditionally, you can use the following URL to "
                     "access your account: \r\n<MISC:InstantURL> ");
    Classes->SetCaption("Select Assignments:");
    SelectClassLB->Items().Clear();
    if (cls)
        for (const std::string& a : cls->AssignmentNames) SelectClassLB->Items().Add(a);
}

void TSendEmailForm::SetupPasswordBroadcast() {
    SetCaption("Broadcast (new) Passwords");
    SwitchOnPasswordMode();
    Subject->SetText("New password for <MISC:ClassName>");
    AddAccountLetter();
}

void TSendEmailForm::SwitchOnPasswordMode() {
    PasswordMode = true;
    FillFieldList();
}

void TSendEmailForm::AddAccountLetter() {
    MsgMemo->SetText(MsgMemo->Text() + "<STUDF:Name>,\r\n\r\n"
                     "Your teacher has created an account for you to take exams and check your grades.\r\n"
                     "You can login at " + data::ProductServerBase() + " \r\n\r\n"
                     "Your access code for on-line access to <MISC:ClassName> is: \r\n"
                     "Class Code #: <MISC:Class Id>\r\n"
                     "Name: <STUDF:Name>\r\n"
                     "Password: <STUDF:Password>\r\n\r\n"
                     "Additionally, you can use the following URL for instant access: \r\n"
                     "<MISC:InstantURL> \r\n\r\n" + data::GlobalSetup.FN);
}

void TSendEmailForm::CheckStudents() {
    if (PeopleSelect->Count() > 0) PeopleSelect->SetChecked(0, true);
}

void TSendEmailForm::TickClasses(const std::vector<std::string>& classNames) {
    for (int i = 0; i < SelectClassLB->Count(); ++i)
        for (const std::string& name : classNames)
            if (SelectClassLB->Items()[i] == name) SelectClassLB->SetChecked(i, true);
}

int TSendEmailForm::ShowPasswordBroadcastForClasses(const std::vector<std::string>& classNames, bool onlyNewStudents) {
    OnlyNewStudents = onlyNewStudents;
    BeginSendMessage(true);
    SetupPasswordBroadcast();
    CheckStudents();
    TickClasses(classNames);
    int result = fw::mrCancel;
    try {
        result = ShowModal();
    } catch (...) {
        OnlyNewStudents = false;
        throw;
    }
    OnlyNewStudents = false;
    return result;
}

// ---- handlers ----

void TSendEmailForm::FieldsLBClick(fw::TObject*) {
    const int i = FieldsLB->ItemIndex();
    if (i < 0) return;
    MsgMemo->SetSelText("<STUDF:" + FieldsLB->Items()[i] + ">");
    // The keys go back to the message, the caret after the inserted tag, so that what the
    // teacher types next follows the field instead of going to the list.
    if (MsgMemo->CanFocus()) MsgMemo->SetFocus();
}

void TSendEmailForm::FormShow(fw::TObject*) {
    // The form is used again and again: each opening puts the caret on what the teacher fills
    // first (the classes or the assignments to tick, or, with no list, the subject) rather
    // than on the button the last use ended with.
    SetActiveControl(SelectClassLB->Visible() ? static_cast<fw::TWinControl*>(SelectClassLB)
                                              : static_cast<fw::TWinControl*>(Subject));
}

void TSendEmailForm::FormClose(fw::TObject*, fw::TCloseAction&) {
    SelectClassLB->SetVisible(true);
    GradesMode = false;
    AttendanceMode = false;
    Classes->SetCaption("Classes");
    SingleStudentMode = false;
}

bool TSendEmailForm::StudentsTicked() const { return PeopleSelect->Count() > 0 && PeopleSelect->Checked(0); }
bool TSendEmailForm::ParentsTicked() const { return PeopleSelect->Count() > 1 && PeopleSelect->Checked(1); }

void TSendEmailForm::OkButtonClick(fw::TObject*) {
    std::string message = MsgMemo->Text();
    if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
    bool close;
    if (AttendanceMode) {
        close = SendAttendanceMessages(message);
    } else if (GradesMode) {
        close = SendGradesMessages(message);
    } else if (SingleStudentMode) {
        std::string records, passwords;
        close = ComposeForStudent(message, records, passwords, false);
    } else {
        close = SendToClasses(message);
    }
    if (!close) SetModalResult(fw::mrNone);
}

// ---- sending ----

bool TSendEmailForm::ComposeForStudent(const std::string& message, std::string& records, std::string& passwordRecords,
                                       bool collectOnly) {
    TMergeEngine engine;
    engine.Class = class_;
    if (!StudentsTicked() && !ParentsTicked()) {
        fw::ShowMessage("You need to select either Students or Parents first.");
        return false;
    }
    if (!class_ || !student_) return false;
    const data::studenttype& s = *student_;
    const std::string studentAddress = FieldOf(*class_, s, kStudentEmailField);
    const std::string parentAddress = FieldOf(*class_, s, kParentEmailField);
    const std::string subject = Subject->Text();
    if (PasswordMode) passwordRecords += PasswordRecords(*class_, s);
    if (StudentsTicked()) {
        if (HasAt(studentAddress))
            records += MessageRecord(studentAddress, subject, message, engine, studentNumber_, s.StudentPassword);
        else
            fw::ShowMessage("Student email address " + studentAddress + " is not valid.");
    }
    if (ParentsTicked()) {
        if (HasAt(parentAddress)) {
            engine.MessagesToParents = true;
            records += MessageRecord(parentAddress, subject, message, engine, studentNumber_, s.ParentPassword);
            engine.MessagesToParents = false;
        } else {
            fw::ShowMessage("Parent email address " + parentAddress + " is not valid.");
        }
    }
    if (collectOnly) return true;
    if (records.empty()) {
        fw::ShowMessage("There is no email address to mail this message to.");
        return false;
    }
    bool posted = false;
    return Post(records, passwordRecords, posted);
}

bool TSendEmailForm::SendAttendanceMessages(const std::string& message) {
    if (!class_) return false;
    data::gradebooktype& c = *class_;
    std::string records, passwords;
    const size_t count = std::min({c.PendingNoticeStudents.size(), c.PendingNoticeNames.size(),
                                   c.PendingNoticeDates.size()});
    for (size_t i = 0; i < count; ++i) {
        const int n = c.PendingNoticeStudents[i];
        data::studenttype* s = n > 0 ? data::StudentAt(c, n) : nullptr;
        if (!s) continue;
        student_ = s;
        studentNumber_ = n;
        const std::string text = FillAttendanceTags(message, c.PendingNoticeNames[i], c.PendingNoticeDates[i]);
        if (!ComposeForStudent(text, records, passwords, true)) return false;
    }
    if (records.empty()) {
        fw::ShowMessage("None of your students in this class have an email address to mail this message to.");
        return false;
    }
    bool posted = false;
    AttendanceSent = Post(records, passwords, posted);
    return AttendanceSent;
}

bool TSendEmailForm::SendGradesMessages(const std::string& message) {
    if (!class_) return false;
    data::gradebooktype& c = *class_;
    data::PrepareWorkingScores(c, nullptr);
    std::vector<int> ticked;
    for (int i = 0; i < SelectClassLB->Count(); ++i)
        if (SelectClassLB->Checked(i)) ticked.push_back(i + 1);
    std::string records, passwords;
    for (int n = 1; n <= data::StudentCount(c); ++n) {
        student_ = data::StudentAt(c, n);
        studentNumber_ = n;
        if (!ComposeForStudent(GradesMessageText(message, c, n, ticked), records, passwords, true)) return false;
    }
    if (records.empty()) {
        fw::ShowMessage("None of your students in this class have an email address to mail this message to.");
        return false;
    }
    bool posted = false;
    return Post(records, passwords, posted);
}

bool TSendEmailForm::SendToClasses(const std::string& message) {
    const bool students = StudentsTicked(), parents = ParentsTicked();
    if (!students && !parents) {
        fw::ShowMessage("You need to select either Students or Parents first.");
        return false;
    }
    std::vector<int> entries;
    for (int i = 0; i < SelectClassLB->Count(); ++i)
        if (SelectClassLB->Checked(i)) entries.push_back(i + 1);
    if (entries.empty()) {
        fw::ShowMessage("No classes selected.");
        return false;
    }
    const std::string subject = Subject->Text();
    std::string records, passwords;
    std::vector<std::string> recipients;
    // The classes as read: written back only once the messages went out, and only when the
    // send gave their students passwords. A send that sends nothing writes no class.
    struct TTickedClass {
        data::TDocumentFile File;
        std::unique_ptr<data::gradebooktype> Class;
    };
    std::vector<TTickedClass> classes;
    bool refused = false;
    for (int entry : entries) {
        // The passwords a send gives are written into the class afterwards: a class the
        // gradebook holds would lose them at its next save, so nothing is sent for it.
        std::string name;
        if (PasswordMode && data::ClassOpenInGradebook(EntryClassFile(entry, name))) {
            fw::ShowMessage(data::OpenInGradebookText("send the passwords", name, "send the passwords again"));
            refused = true;
            continue;
        }
        TTickedClass ticked;
        ticked.Class = ReadEntryClass(entry, ticked.File, "Could not load class file ");
        if (!ticked.Class) continue;
        // Passwords a class could not keep are not sent.
        if (PasswordMode && data::RefusesChange(ticked.File)) continue;
        data::gradebooktype& c = *ticked.Class;
        TMergeEngine engine;
        engine.Class = &c;
        if (PasswordMode && !OnlyNewStudents) data::AssignWebPasswords(c, false, nullptr);
        if (data::StudentFieldIndex(c, kStudentEmailField) >= 1 && data::StudentFieldIndex(c, kParentEmailField) >= 1) {
            for (int n = 1; n <= data::StudentCount(c); ++n) {
                data::studenttype& s = *data::StudentAt(c, n);
                if (OnlyNewStudents) {
                    const bool lacking = (students && s.StudentPasswordState != 2) || (parents && s.ParentPasswordState != 2);
                    if (!lacking) continue;
                    data::AssignWebPasswords(c, true, &s);
                }
                passwords += PasswordRecords(c, s);
                const std::string studentAddress = FieldOf(c, s, kStudentEmailField);
                const std::string parentAddress = FieldOf(c, s, kParentEmailField);
                if (students && HasAt(studentAddress)) {
                    records += MessageRecord(studentAddress, subject, message, engine, n, s.StudentPassword);
                    recipients.push_back(NameOf(s));
                }
                if (parents && HasAt(parentAddress)) {
                    engine.MessagesToParents = true;
                    records += MessageRecord(parentAddress, subject, message, engine, n, s.ParentPassword);
                    engine.MessagesToParents = false;
                    recipients.push_back(NameOf(s) + "'s Parent");
                }
            }
        }
        classes.push_back(std::move(ticked));
    }
    if (recipients.empty()) {
        // Every class refused has been said so already.
        if (!refused || !classes.empty())
            fw::ShowMessage("There were no valid email addresses to send messages to.");
        return false;
    }
    TConfirm* confirm = Confirm;
    std::unique_ptr<TConfirm> own;
    if (!confirm) {
        own = std::make_unique<TConfirm>(nullptr);
        confirm = own.get();
    }
    confirm->ListBox1->Items().Clear();
    for (const std::string& r : recipients) confirm->ListBox1->Items().Add(r);
    if (confirm->ShowModal() != fw::mrYes) {
        fw::ShowMessage("Messages not sent.");
        return false;
    }
    data::LastCallSucceeded = false;
    bool posted = false;
    const bool ok = Post(records, passwords, posted);
    if (!posted) {
        fw::ShowMessage("Error trying to send message.  Message not sent.");
        return false;
    }
    if (ok && PasswordMode) {
        // The passwords have reached the recipients: the classes keep them, counted as
        // created from now on (a damaged class file is kept beside it first).
        for (TTickedClass& ticked : classes) {
            data::gradebooktype& c = *ticked.Class;
            for (auto& s : c.Students) {
                if (students && HasAt(FieldOf(c, *s, kStudentEmailField))) s->StudentPasswordState = 2;
                if (parents && HasAt(FieldOf(c, *s, kParentEmailField))) s->ParentPasswordState = 2;
            }
            data::WriteClassDocument(c, ticked.File);
        }
    }
    return ok;
}

// ---- TConfirm ----

TConfirm::TConfirm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("Confirm");
    SetCaption("Confirm");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(300);
    Label1 = MakeLabel(this, "Label1", "Electronic messages have been created for the following recipients:", 8, 8, 344);
    ListBox1 = Make<fw::TListBox>(this, this, "ListBox1", 8, 28, 344, 200);
    Label2 = MakeLabel(this, "Label2", "Are you sure you want to send the e-mails now?", 8, 236, 344);
    BitBtn1 = Make<fw::TBitBtn>(this, this, "BitBtn1", 92, 262, 80, 27);
    BitBtn1->SetKind(fw::TBitBtnKind::bkYes);
    BitBtn2 = Make<fw::TBitBtn>(this, this, "BitBtn2", 188, 262, 80, 27);
    BitBtn2->SetKind(fw::TBitBtnKind::bkNo);
}

}  // namespace reports
