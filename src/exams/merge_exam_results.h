#pragma once
// Merging graded on-line exams into one class: every handed-in exam of the graded-exam store
// that belongs to a student of the class is graded against its test, its score goes into the
// student's raw score of the assignment named like the test (created when missing), and the
// texts for the server and for the students' e-mails are collected. The posting dialog calls
// it once per registered class, with that class loaded; it decides itself whether the class
// is written back.
#include <functional>
#include <string>

namespace data {
struct gradebooktype;
}

namespace exams {

// cls: the class the exams are merged into (changed in memory only).
// nameOnly: students are matched by their "Name" alone, ignoring login texts and the test's
//   identification fields.
// postToGradebook: an existing score is overwritten only after the teacher agrees, and every
//   merged record is marked to be posted.
// resultsText, emailText: appended to for every merged record when email is set (the results
//   block for the server and the student's e-mail text).
// email: merged records are marked to be e-mailed and their texts appended.
// testFilter: empty for every test, else only records of this test (letter case ignored).
// writeClass: when given, writes the merged class after the records are stored; when it
//   fails (false), the records merged into this class are stored again unmarked for the
//   gradebook, so that posting again reaches them.
// Returns true when at least one record's test could be opened (the class counts as touched:
// the caller refreshes whatever shows it).
bool MergeExamResults(data::gradebooktype& cls, bool nameOnly, bool postToGradebook, std::string& resultsText,
                      std::string& emailText, bool email, const std::string& testFilter,
                      const std::function<bool()>& writeClass = {});

}  // namespace exams
