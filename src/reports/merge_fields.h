#pragma once
// The merge-field engine: texts with tags such as "<STUDF:Name>" or "<MISC:InstantURL>" are
// split into literal runs and tags, and each tag is evaluated against the class the reports
// window holds (a student, an assignment, a term, a category column or a team set), or, for
// an import, stores a value into that class. Every tag is a linear search through the class's
// name lists; the one thing kept between tags is the student whose working scores were last
// prepared, for the statistics of one page.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace data {
struct gradebooktype;
struct studenttype;
}

namespace reports {

struct ReportType;

// Kinds of evaluation context.
enum : int { mcStudents = 1, mcAssignments = 2, mcText = 3, mcGradeScale = 4 };

// The tag names the engine knows.
extern const char* const kClassStatisticNames[5];
extern const char* const kStudentStatisticNames[6];
extern const char* const kMergeDatePictures[6];

// The number of the class's assignment header fields (the <EXAMF:..> tags); 0 with no class.
int HeaderCount(const data::gradebooktype* c);

// "<" + prefix + ":" + name + ">", compared exactly (piece by piece: a table's cells ask it
// of every name a tag may have).
bool MergeTagIs(std::string_view tag, std::string_view prefix, std::string_view name);

class TMergeEngine {
public:
    // The open class (not owned; none: only date and account tags evaluate) and the report
    // whose term applies (not owned; none: no term).
    data::gradebooktype* Class = nullptr;
    const ReportType* Report = nullptr;
    // Messages to parents: InstantURL carries the parent's password.
    bool MessagesToParents = false;
    // The renderer's attendance period: when set and it answers true, the count of the code
    // (0-based) for the student within the period it computed.
    std::function<bool(int student, int code, std::string& count)> AttendancePeriodCount;
    // Counts the tags that wrote a value into the class (a driver's import does; rendering
    // passes no values), so a caller that needs the class as its file holds it knows when
    // it must read the file again.
    int64_t ClassWrites = 0;

    void EvaluateMergeTag(int kind, const std::string& tag, std::string& result, int categoryColumn,
                          const std::string& value, int term, int teamSet, int assignment, int student);
    void ExpandMergeFields(const std::string& text, int student, std::string& result, int teamSet, int assignment);
    std::string ExpandObjectText(const std::string& text, int student, int teamSet, int assignment);
    void EvaluateTagInReportTerm(int kind, const std::string& tag, std::string& result, int assignment, int student);
    void EvaluateTagPlain(int kind, const std::string& tag, std::string& result, int assignment, int student);
    void EvaluateGridCellTag(int kind, const std::string& tag, std::string& result, int firstCategoryRow, int finalRow,
                             int firstTermRow, int row, int student);
    bool HasReportTerm() const;
    int FirstAssignmentOfTerm(int term) const;
    int LastAssignmentOfTerm(int term) const;
    // A student's assignment statistic, with the student's working scores prepared once for
    // all the statistics of a page instead of once per statistic (a page asks one per
    // assignment, and each preparation walks every assignment).
    std::string AssignmentStatistic(const std::string& name, int student, int assignment);
    // The prepared scores are taken again: a new page, or scores changed outside the engine.
    void ForgetPreparedScores() { preparedClass_ = nullptr; preparedStudent_ = nullptr; }

private:
    int ReportTerm() const;
    void StudentField(const std::string& tag, std::string& result, const std::string& value, int student);
    void ExamField(int kind, const std::string& tag, std::string& result, int categoryColumn, const std::string& value,
                   int term, int assignment, int student);
    void StudentStatistic(const std::string& tag, std::string& result, int categoryColumn, const std::string& value,
                          int term, int assignment, int student);
    void ClassStatisticTag(const std::string& tag, std::string& result, int categoryColumn, int term, int assignment);
    void AttendanceTag(const std::string& tag, std::string& result, int term, int student);
    void MiscTag(int kind, const std::string& tag, std::string& result, int teamSet, int assignment, int student);
    void GradeScaleTag(const std::string& tag, std::string& result, int assignment, int student);
    // Decodes a category column into term and category; false when either is out of range.
    bool DecodeCategoryColumn(int column, int& term, int& category) const;

    const data::gradebooktype* preparedClass_ = nullptr;
    const data::studenttype* preparedStudent_ = nullptr;
};

}  // namespace reports
