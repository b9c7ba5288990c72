// The class's queue of parent notices and the process-wide choice of queue.
#include "gradebook/attendance_notices.h"

namespace gradebook {

namespace {

// One student and parent address keep at most this many queued dates.
constexpr int kDatesPerParent = 4;

IAttendanceNotices* installed = nullptr;

}  // namespace

void TClassNoticeQueue::QueueAttendanceMessage(data::gradebooktype& c, const std::string& studentName,
                                               const std::string& parentEmail, const std::string& date) {
    if (parentEmail.empty()) return;
    // The three lists follow the count; a damaged file may have left them short.
    const size_t count = static_cast<size_t>(std::max(c.AAEMPN, 0));
    c.PendingNoticeNames.resize(count);
    c.PendingNoticeDates.resize(count);
    c.PendingNoticeParentEmails.resize(count);
    int otherDates = 0;
    for (size_t i = 0; i < count; ++i) {
        if (c.PendingNoticeNames[i] != studentName || c.PendingNoticeParentEmails[i] != parentEmail) continue;
        if (c.PendingNoticeDates[i] == date) return;
        if (++otherDates == kDatesPerParent) {
            c.PendingNoticeDates[i] = date;
            return;
        }
    }
    c.PendingNoticeNames.push_back(studentName);
    c.PendingNoticeDates.push_back(date);
    c.PendingNoticeParentEmails.push_back(parentEmail);
    c.AAEMPN = static_cast<int32_t>(count) + 1;
}

IAttendanceNotices& AttendanceNotices() {
    static TClassNoticeQueue own;
    return installed ? *installed : own;
}

void SetAttendanceNotices(IAttendanceNotices* notices) { installed = notices; }

}  // namespace gradebook
