#include "shell/messaging_services.h"

#include "data/class_object.h"
#include "exams/edit_test.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"
#include "reports/reports_ports.h"
#include "reports/send_email_form.h"
#include "shell/online_options.h"

namespace shell {


void BindMessagingServices() {
    reports::ReportsPorts().PostEmailMessages = [](const std::string& messages, const std::string& passwords,
                                                   bool& posted) {
        return exams::EditTest->PostEmailMessages(messages, passwords, &posted);
    };

    gradebook::TGradebookPorts& gb = gradebook::GradebookPorts();
    gb.MessageStudent = [](data::gradebooktype& cls, int n) {
        reports::SendEmailForm->SetupForStudent(data::StudentAt(cls, n), &cls, n);
        reports::SendEmailForm->ShowModal();
    };
    // "This Student Only": the account letter with the student's new passwords.
    gb.EnrollStudent = [](data::gradebooktype& cls, int n) {
        reports::TSendEmailForm& form = *reports::SendEmailForm;
        form.BeginSendMessage(true);
        form.SetupForStudent(data::StudentAt(cls, n), &cls, n);
        form.AddAccountLetter();
        form.SwitchOnPasswordMode();
        form.ShowModal();
    };
    gb.PasswordBroadcast = [](data::gradebooktype& cls) {
        reports::SendEmailForm->ShowPasswordBroadcastForClasses({cls.CLASSNAME}, false);
    };
    gb.EmailGradesForClass = [](data::gradebooktype& cls) {
        if (!OnlineOptions->EnsureRegistered()) return;
        gradebook::TStudentEditor& editor = *gradebook::StudentEditor;
        editor.SaveClass(false);
        reports::SendEmailForm->SetupGradesMessage(&cls);
        editor.Hide();
        reports::SendEmailForm->ShowModal();
        editor.Show();
    };
    gb.SendAttendanceMessages = [](data::gradebooktype& cls) {
        reports::SendEmailForm->SetupAttendanceMessage(&cls);
        reports::SendEmailForm->ShowModal();
        return reports::SendEmailForm->AttendanceSent;
    };
}

}  // namespace shell
