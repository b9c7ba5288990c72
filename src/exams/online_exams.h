#pragma once
// On-line exams, the teacher's side: posting the open test for chosen classes, fetching the
// exams students handed in, adding the test to gradebooks as an assignment, and the request
// bodies of those posts and of the graded results. The windows these commands reach beyond
// the exams and reports libraries (class selection, the gradebook window) come in through
// TOnlineExamServices, which the shell fills at start-up.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace data {
struct gradebooktype;
}

namespace exams {

struct TOnlineExamServices {
    // The class-selection dialog with the label set for the call: true with the checked
    // GBOOKS entries (numbered from 1) after OK with a class checked.
    std::function<bool(const std::string& label, std::vector<int>& entries)> SelectClasses;
    // The class-selection dialog as "Select Exams": the entries listed and all checked; true
    // with the checked positions (from 1) after OK with one checked.
    std::function<bool(const std::vector<std::string>& entries, std::vector<int>& chosen)> SelectExamsToPrint;
};
TOnlineExamServices& OnlineExamServices();

// The CLASSES value: byte 8, class name, byte 8, on-line class number, for each class.
std::string ExamClassList(const std::vector<std::pair<std::string, int32_t>>& classes);
// The body of the post-exam request for the open test (pictures from the export's list).
std::string PostExamBody(const std::string& classList);
std::string FetchExamsBody();
std::string PostResultsBody(const std::string& results, const std::string& messages);

// Adds the open test to the chosen gradebooks as an assignment. Without a sender (after
// printing) the teacher is asked first.
void AddExamToGradebooks(bool asked);

}  // namespace exams
