// The main window's fetch of on-line enrolments: the students who enrolled since the last
// fetch (the stamp LNRF) are appended to the stored enrolment file, and the enrolment form
// lists everything stored.
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "gradebook/enroll_form.h"
#include "shell/enrolment_fetch.h"
#include "shell/main_window.h"
#include "shell/shell_commands.h"

namespace shell {

bool FetchEnrolments() {
    const std::string body =
        "FORMMODE=GETENR&" + data::ServerAuthFields() + "&DTIME=" + data::EscapeFormValue(data::GlobalSetup.LNRF);
    bool posted = false;
    const std::string reply = data::PostRequest(body, "Sending to Server", true, &posted);
    // A post that failed has been told to the teacher; the stamp stays, so nothing is missed.
    if (!posted) return false;
    bool stored = false;
    const std::string stamp = data::SaveEnrolmentReply(reply, &stored);
    // A refused reply (told to the teacher) changes neither the stored file nor the stamp.
    if (!stored) return false;
    // A reply without a stamp keeps the old one: an empty stamp would fetch every enrolment
    // again and offer students who were already enrolled.
    if (!stamp.empty()) {
        data::GlobalSetup.LNRF = stamp;
        data::FlushGlobalSettings();
    }
    return true;
}

void TTheMainForm::Button2Click() {
    if (!AccountReady() || !FetchEnrolments()) return;
    if (gradebook::Enroll && gradebook::Enroll->LoadEnrollees()) gradebook::Enroll->ShowModal();
}

}  // namespace shell
