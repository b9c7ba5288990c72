// The gradebook window's last close step: queued parent notices whose student still holds a
// code that e-mails parents are offered for sending through the messaging form. Whatever the
// teacher answered to saving the class, only the queue is written into the class file here,
// so changes the teacher declined to save stay unsaved and a class never saved stays
// unwritten and unregistered.
#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "gradebook/attendance_queue.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"

namespace gradebook {

namespace {

// A queue this long is dropped at the next close, sent or not.
constexpr int32_t kQueueLimit = 1000;

}  // namespace

void TStudentEditor::SendPendingAttendanceMessages() {
    data::gradebooktype* c = Class();
    if (!c || c->AAEMPN == 0) return;
    try {
        const TNoticeCheck check = MatchPendingNotices(*c);
        if (check == TNoticeCheck::ncNoParentField) return;
        const bool toSend = check == TNoticeCheck::ncToSend;
        if (toSend && data::AskYesNo("Send waiting messages to parents in regards to Attendance now?")) {
            data::TUiPorts& ui = data::UiPorts();
            const bool registered = ui.EnsureRegistered ? ui.EnsureRegistered() : data::GlobalSetup.WR;
            if (registered) {
                TGradebookPorts& ports = GradebookPorts();
                Hide();
                if (ports.SendAttendanceMessages && ports.SendAttendanceMessages(*c)) {
                    c->AAEMPN = 0;
                    WriteNoticeQueue(*c, data::CurrentClassFile);
                }
                Show();
            }
        }
        if (c->AAEMPN >= kQueueLimit || !toSend) {
            c->AAEMPN = 0;
            WriteNoticeQueue(*c, data::CurrentClassFile);
        }
    } catch (const fw::Exception&) {
        // The teacher has been told already.
    }
    c->PendingNoticeStudents.clear();
}

}  // namespace gradebook
