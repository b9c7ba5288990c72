// Saving the gradebook window's class, the server copy, and the "Save Changes and Return to
// Main Menu" and "Abort Changes" buttons.
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/flag_scope.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"

namespace gradebook {

bool TStudentEditor::SaveClass(bool post) {
    data::gradebooktype* c = Class();
    if (!c) return false;
    const TSaveResult r = session_.Save();
    if (!r.Registered) return false;
    TGradebookPorts& ports = GradebookPorts();
    if (c->SYNCHRO) {
        if (ports.SendGradebookInfo) ports.SendGradebookInfo(data::CurrentClassFile);
    } else if (r.Changed && post && c->APOSTI) {
        // Posted for the students only when the teacher has an on-line account.
        data::TUiPorts& ui = data::UiPorts();
        const bool registered = ui.EnsureRegistered ? ui.EnsureRegistered() : data::GlobalSetup.WR;
        if (registered && ports.SendGradebookInfo) ports.SendGradebookInfo(data::CurrentClassFile);
    }
    if (c->CLASSNAME != session_.NameAtLoad) {
        RenamePlannerClass(session_.NameAtLoad, c->CLASSNAME);
        session_.NameAtLoad = c->CLASSNAME;
    }
    UpdateCaption();
    return true;
}

void TStudentEditor::RetrieveGradebook(const std::string& classFile, const std::string& className) {
    TClassSession::RetrieveGradebook(classFile, className);
}

void TStudentEditor::OkButtonClick(fw::TObject*) {
    SaveClass(true);
    if (Class() && data::PendingStudentsHaveEmail(*Class())) {
        fw::ShowMessage("You have entered student e-mail addresses who have not been assigned passwords.  Tallibar will "
                        "now open up the screen which will automatically create passwords and allow you to e-mail them "
                        "to students.");
        if (GradebookPorts().PasswordBroadcast) {
            Hide();
            HandOverToPasswordBroadcast();
        }
    }
    Close();
}

void TStudentEditor::HandOverToPasswordBroadcast() {
    // The class is saved and the window closes after the mail: the mail may write the class's
    // file. Should the close be refused, the window holds its class again.
    const fw::FlagScope handing(handingOver_, true);
    GradebookPorts().PasswordBroadcast(*Class());
}

namespace {

// The on-line account check; it shows its own dialogs when the teacher has no account.
bool AccountReady() {
    data::TUiPorts& ui = data::UiPorts();
    return ui.EnsureRegistered ? ui.EnsureRegistered() : data::GlobalSetup.WR;
}

}  // namespace

void TStudentEditor::MessageStudentClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c || !AccountReady()) return;
    if (GradebookPorts().MessageStudent) GradebookPorts().MessageStudent(*c, currentStudent_);
}

void TStudentEditor::EmailAllStudentsClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    AutoSaveNow();
    if (!data::AskYesNo("This option will create passwords for your students (if needed).  To run this operation your "
                        "data will be saved and the gradebook will close.  Do you want to continue?"))
        return;
    abortMark_ = false;
    if (!AccountReady()) return;
    SaveClass(false);
    Hide();
    if (GradebookPorts().PasswordBroadcast) HandOverToPasswordBroadcast();
    Close();
}

void TStudentEditor::EnrollThisStudentClick(fw::TObject*) {
    data::gradebooktype* c = Class();
    if (!c) return;
    AutoSaveNow();
    data::studenttype* s = data::StudentAt(*c, currentStudent_);
    if (!s) {
        fw::ShowMessage("Need to add a student first.");
        return;
    }
    if (!AccountReady()) return;
    SaveClass(false);
    data::AssignWebPasswords(*c, true, s);
    SaveClass(false);
    if (GradebookPorts().EnrollStudent) GradebookPorts().EnrollStudent(*c, currentStudent_);
}

void TStudentEditor::CancelButtonClick(fw::TObject*) {
    abortMark_ = true;
    Close();
}

}  // namespace gradebook
