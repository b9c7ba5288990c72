#pragma once
// The records the messaging form posts: one message record per recipient (a backspace and
// "---", the address, the subject and the body, each part ended by a lone CR) and two
// password records per student (student and parent) for the server's password store. They
// need no window, so the rules live here and are tested as rows of data.
#include <string>
#include <vector>

namespace data {
struct gradebooktype;
struct studenttype;
}

namespace reports {

class TMergeEngine;

// The separator that starts a message record.
inline constexpr const char* kMessageRecordStart = "\x08---";

// One part of a message record: CR LF pairs become CR, "<MISC:Class Id>" the teacher's class
// login number, "<STUDF:Password>" the recipient's password in lower case, then every other
// tag is expanded for the student; a CR ends the part.
std::string AddMessagePart(const std::string& text, TMergeEngine& engine, int student, const std::string& password);

// The whole record for one recipient. The address and the subject are one line each: a line
// break in them, or in a value merged into them, goes out as one blank.
std::string MessageRecord(const std::string& address, const std::string& subject, const std::string& body,
                          TMergeEngine& engine, int student, const std::string& password);

// The student's record ("S" + class number, one more empty line) then the parent's ("P"); a
// break in the name (a line break, a tab) goes out as one blank.
std::string PasswordRecords(const data::gradebooktype& cls, const data::studenttype& s);

// A grades message: the message, an empty line, then per assignment (numbers from 1) its
// name, "Score: " + raw score + "(" + grade + ")" and an empty line; CR line ends. The class's
// working scores must be prepared.
std::string GradesMessageText(const std::string& message, const data::gradebooktype& cls, int student,
                              const std::vector<int>& assignments);

// The attendance type and date put into a message before its tags are expanded.
std::string FillAttendanceTags(const std::string& message, const std::string& type, const std::string& date);

}  // namespace reports
