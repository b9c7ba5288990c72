#pragma once
// The close check of the queued parent notices: each queued notice is matched against the
// students' current attendance codes, so that only notices whose student is still in the
// class with that parent address and still holds a code that e-mails parents are sent; and
// the queue alone is written back into the class file, since the teacher may have declined
// to save the rest of the class.
#include <string>

#include "data/class_object.h"

namespace gradebook {

// The student field that holds the parent's e-mail address; attendance notices go there.
inline constexpr const char* kParentEmailField = "Parent Email Address";

enum class TNoticeCheck { ncNoParentField, ncNothingToSend, ncToSend };

// Fills PendingNoticeStudents (one number per queued notice: the student's number when the
// notice is to be sent, else 0) and replaces the name of each notice to send by its code's
// name (the message's attendance type). A class without a "Parent Email Address" field is
// left untouched.
TNoticeCheck MatchPendingNotices(data::gradebooktype& c);

// Writes the queue (AAEMPN and its entries) into the class file at path and nothing else of
// the class; a damaged class file is kept beside it first (WriteDocumentFile). False when the
// file is not there (a class never saved) or was not written (the teacher told).
bool WriteNoticeQueue(const data::gradebooktype& c, const std::string& path);

}  // namespace gradebook
