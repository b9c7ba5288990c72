#pragma once
// TSendEmailForm: one message with merge tags, sent personalised to students, their parents
// or both, through the product server (which mails the records it receives): to one student,
// to every student of ticked classes, to parents about pending attendance notices, to
// students with the scores of ticked assignments, or as a broadcast of web passwords with the
// account letter. TConfirm lists the recipients of a class send before it goes out.
//
// Callers prepare the form with one of the set-up operations, then show it modally. The
// records themselves are built by email_records.h; the post goes through the reports ports
// (the test editor's PostEmailMessages).
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/forms.h"

namespace data {
struct gradebooktype;
struct studenttype;
}
namespace fw {
class TBitBtn;
class TButton;
class TCheckBox;
class TCheckListBox;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
}

namespace reports {

class TSendEmailForm : public fw::TForm {
public:
    explicit TSendEmailForm(fw::TComponent* owner = nullptr);
    ~TSendEmailForm() override;
    std::string ClassName() const override { return "TSendEmailForm"; }

    // ---- set-up operations ----
    // "Send a Message": with loadDefaultClass a fresh class object is read from CLASS.DFF
    // (only the default student fields); the class list, recipients, subject, message and
    // field list are filled afresh and every mode is switched off.
    void BeginSendMessage(bool loadDefaultClass);
    // One student of the open gradebook (cls not owned; n counted from 1).
    void SetupForStudent(data::studenttype* student, data::gradebooktype* cls, int n);
    // The pending attendance notices of the class, to the parents.
    void SetupAttendanceMessage(data::gradebooktype* cls);
    // The scores of the assignments the teacher ticks, to the students.
    void SetupGradesMessage(data::gradebooktype* cls);
    // New web passwords with the account letter.
    void SetupPasswordBroadcast();
    // Password mode alone (the field list offers "Password"), as the broadcast switches it on.
    void SwitchOnPasswordMode();
    void AddAccountLetter();
    // Ticks "Students" when the recipient list is not empty.
    void CheckStudents();
    // Ticks every entry of the class list whose text equals one of the names.
    void TickClasses(const std::vector<std::string>& classNames);
    // The password broadcast to the named classes as the enrolment and the gradebook open it:
    // reset with the default class, password mode, the classes and "Students" ticked, with
    // the only-new-students switch set for the call; shows the form modally and returns its
    // modal result.
    int ShowPasswordBroadcastForClasses(const std::vector<std::string>& classNames, bool onlyNewStudents);

    // ---- state ----
    // Set by the enrolment import around its use of the form: a password broadcast then takes
    // only students whose password of a ticked kind was never created.
    bool OnlyNewStudents = false;
    bool PasswordMode = false;
    bool GradesMode = false;
    bool AttendanceMode = false;
    bool SingleStudentMode = false;
    // Attendance mode: the notices were posted (the gradebook then empties its queue).
    bool AttendanceSent = false;
    // The class the form works on (owned by the form after BeginSendMessage with loading).
    data::gradebooktype* WorkingClass() const { return class_; }

    // ---- sending (OkButtonClick picks one by mode) ----
    // Each answers false when the form should stay open.
    bool ComposeForStudent(const std::string& message, std::string& records, std::string& passwordRecords,
                           bool collectOnly);
    bool SendAttendanceMessages(const std::string& message);
    bool SendGradesMessages(const std::string& message);
    bool SendToClasses(const std::string& message);

    // ---- handlers ----
    void FieldsLBClick(fw::TObject* Sender);
    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void FormShow(fw::TObject* Sender);
    void FormClose(fw::TObject* Sender, fw::TCloseAction& Action);
    void FormCreate(fw::TObject* Sender);

    fw::TLabel* Label1 = nullptr;  // "From:"
    fw::TLabel* TeacherEMailLabel = nullptr;
    fw::TLabel* Label2 = nullptr;  // "To:"
    fw::TLabel* Classes = nullptr;
    fw::TCheckListBox* SelectClassLB = nullptr;
    fw::TLabel* Label3 = nullptr;  // "Students/Parents:"
    fw::TCheckListBox* PeopleSelect = nullptr;
    fw::TLabel* Label4 = nullptr;  // "Subject:"
    fw::TEdit* Subject = nullptr;
    fw::TLabel* Label5 = nullptr;  // "Message:"
    fw::TMemo* MsgMemo = nullptr;
    fw::TLabel* Label6 = nullptr;  // "Student Fields:"
    fw::TListBox* FieldsLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    fw::TCheckBox* CreateNewPassAll = nullptr;

private:
    void FillFieldList();
    bool StudentsTicked() const;
    bool ParentsTicked() const;
    data::gradebooktype* class_ = nullptr;
    std::unique_ptr<data::gradebooktype> ownClass_;
    data::studenttype* student_ = nullptr;
    int studentNumber_ = 0;
};

// The recipients of a class send, asked about before the post.
class TConfirm : public fw::TForm {
public:
    explicit TConfirm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TConfirm"; }

    fw::TLabel* Label1 = nullptr;
    fw::TListBox* ListBox1 = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TBitBtn* BitBtn1 = nullptr;
    fw::TBitBtn* BitBtn2 = nullptr;
};

extern TSendEmailForm* SendEmailForm;
extern TConfirm* Confirm;

}  // namespace reports
