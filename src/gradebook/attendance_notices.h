#pragma once
// Parent notices of the attendance page. Storing a code that e-mails parents queues a notice
// (student name, parent address, school day); the queue is kept in the class and offered for
// sending when the gradebook closes. The attendance page queues through this small interface,
// so the sending side can grow without the page knowing; tests record through it as well.
#include <string>

#include "data/class_object.h"

namespace gradebook {

class IAttendanceNotices {
public:
    virtual ~IAttendanceNotices() = default;
    virtual void QueueAttendanceMessage(data::gradebooktype& c, const std::string& studentName,
                                        const std::string& parentEmail, const std::string& date) = 0;
};

// The class's own queue (AAEMPN with the name, date and parent address lists): an empty
// address queues nothing; a notice queued already for that name, address and date is not
// queued twice; one name and address hold at most four dates, a further new date replacing
// the fourth.
class TClassNoticeQueue : public IAttendanceNotices {
public:
    void QueueAttendanceMessage(data::gradebooktype& c, const std::string& studentName, const std::string& parentEmail,
                                const std::string& date) override;
};

// The queue the attendance page uses: the class's own unless a test or a later window put
// another in place (nullptr puts the class's own back).
IAttendanceNotices& AttendanceNotices();
void SetAttendanceNotices(IAttendanceNotices* notices);

}  // namespace gradebook
