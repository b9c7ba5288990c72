// Message and password records of the messaging form.
#include "reports/email_records.h"

#include "data/class_object.h"
#include "data/grade_computation.h"
#include "data/setup_file.h"
#include "data/common_helpers.h"
#include "framework/core/line_breaks.h"
#include "framework/core/pascal.h"
#include "reports/merge_fields.h"

namespace reports {

namespace {

std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with) {
    return fw::StringReplace(text, what, with, fw::TReplaceFlags{fw::TReplaceFlag::rfReplaceAll});
}

// A part's text prepared for the recipient, without the CR that ends it.
std::string ExpandedPart(const std::string& text, TMergeEngine& engine, int student, const std::string& password) {
    std::string part = ReplaceAll(text, "\r\n", "\r");
    part = ReplaceAll(part, "<MISC:Class Id>", fw::IntToStr(data::GlobalSetup.CLASSID));
    part = ReplaceAll(part, "<STUDF:Password>", fw::LowerCase(password));
    std::string expanded;
    engine.ExpandMergeFields(part, student, expanded, 0, 0);
    return expanded;
}

// A part that is one line of the record (the address, the subject): a line break it holds or
// a merged value brings (a name pasted with one) goes out as a blank, so the parts after it
// keep their places. Its own breaks become blanks first: the preparation's CR LF to CR would
// make a new pair of a CR before a CR LF.
std::string OneLinePart(const std::string& text, TMergeEngine& engine, int student, const std::string& password) {
    return fw::LineBreaksAsBlanks(ExpandedPart(fw::LineBreaksAsBlanks(text), engine, student, password)) + "\r";
}

}  // namespace

std::string AddMessagePart(const std::string& text, TMergeEngine& engine, int student, const std::string& password) {
    return ExpandedPart(text, engine, student, password) + "\r";
}

std::string MessageRecord(const std::string& address, const std::string& subject, const std::string& body,
                          TMergeEngine& engine, int student, const std::string& password) {
    return AddMessagePart(kMessageRecordStart, engine, student, password) +
           OneLinePart(address, engine, student, password) + OneLinePart(subject, engine, student, password) +
           AddMessagePart(body, engine, student, password);
}

std::string PasswordRecords(const data::gradebooktype& cls, const data::studenttype& s) {
    const std::string number = fw::IntToStr(cls.IDNOC);
    // Every value is one line of the records, whatever breaks a pasted name holds.
    const std::string name = fw::LineBreaksAsBlanks(s.FieldValues.empty() ? std::string() : s.FieldValues[0]);
    const std::string login = fw::LineBreaksAsBlanks(s.LoginId);
    return "---\rS" + number + "\r" + name + "\r" + fw::LineBreaksAsBlanks(s.StudentPassword) + "\r" + login +
           "\r\r" + "---\rP" + number + "\r" + name + "\r" + fw::LineBreaksAsBlanks(s.ParentPassword) + "\r" +
           login + "\r";
}

std::string GradesMessageText(const std::string& message, const data::gradebooktype& cls, int student,
                              const std::vector<int>& assignments) {
    std::string text = message + "\r\r";
    const data::studenttype* s = data::StudentAt(cls, student);
    for (int j : assignments) {
        if (j < 1 || j > static_cast<int>(cls.AssignmentNames.size())) continue;
        const std::string raw =
            s && static_cast<size_t>(j) <= s->RawScores.size() ? s->RawScores[static_cast<size_t>(j) - 1] : "";
        // The grade is that of the score the gradebook works with: a typed letter stands for
        // its points and a score not given yet has none.
        text += cls.AssignmentNames[static_cast<size_t>(j) - 1] + "\rScore: " + raw + "(" +
                data::PreparedAssignmentStatistic(cls, "Grades", student, j) + ")\r\r";
    }
    return text;
}

std::string FillAttendanceTags(const std::string& message, const std::string& type, const std::string& date) {
    return ReplaceAll(ReplaceAll(message, "<ATYPE>", type), "<ADATE>", date);
}

}  // namespace reports
