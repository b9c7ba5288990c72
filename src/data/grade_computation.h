#pragma once
// Grade computation: working scores (typed symbols and curves turned into points, blanks and
// exempt scores skipped, each category's lowest scores dropped), assignment weights within
// their terms, term and final percentages, and from them ranks, percentiles, groups,
// attendance totals and the grades of attendance assignments; plus the statistic texts the
// windows and reports ask for.
#include <string>
#include <vector>

#include "data/class_object.h"

namespace data {

void ComputeClassGrades(gradebooktype& c);
void ComputeAssignmentWeights(gradebooktype& c, studenttype* student, std::vector<double>* weights);
void ComputeStudentWeights(gradebooktype& c, studenttype& student, std::vector<double>& weights);
void ComputeStudentGrade(gradebooktype& c, studenttype* student);
void PrepareWorkingScores(gradebooktype& c, studenttype* student);
std::string GetAssignmentGradeMethod(const gradebooktype& c, int n, int& category);
std::string ScoreToGradeText(const gradebooktype& c, int n, double score);
double RoundHalfUp(double x);

// ---- statistics, ranks and attendance ----
extern std::vector<std::string> ClassStatisticNames;
extern std::vector<std::string> StudentStatisticNames;
extern bool ApplyingAttendance;
void InitStatisticNames();

void ComputeRanksAndAttendance(gradebooktype& c, bool withAttendance);
void TermEarnedValues(const gradebooktype& c, std::vector<double>& values, int t);
void CategoryTermPercentValues(const gradebooktype& c, std::vector<double>& values, int t, int k);
void ComputeAttendanceTotals(gradebooktype& c, int chosenTerm);
bool IsSchoolWeekday(const gradebooktype& c, int weekday);
bool HasAttendanceAssignment(const gradebooktype& c);
void ApplyAttendanceGrades(gradebooktype& c);

void AssignmentScoreValues(gradebooktype& c, bool rebuild, std::vector<double>& values, int group, int& count,
                           bool withoutSkipped, int a);
std::string ClassStatistic(gradebooktype& c, const std::string& name, int a, int t, int group, int k);
std::string StudentAssignmentStatistic(gradebooktype& c, const std::string& name, int n, int a);
// The same statistic read from the student's working scores as they stand: for a caller that
// asks many of one student and prepared them once with PrepareWorkingScores.
std::string PreparedAssignmentStatistic(const gradebooktype& c, const std::string& name, int n, int a);
std::string StudentTermStatistic(const gradebooktype& c, const std::string& name, int n, int t);
std::string StudentCategoryStatistic(const gradebooktype& c, const std::string& name, int n, int p);
std::string ScoreToPercentText(const gradebooktype& c, int a, double score);

}  // namespace data
