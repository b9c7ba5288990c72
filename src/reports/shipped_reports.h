#pragma once
// The reports the program ships: "Gradebook" (one GradeBook table, which the gradebook window
// prints its grade sheet through) and "Lesson Plan" (one Lesson Plan object, which the
// planner prints through). On the first start in a fresh program folder they are written
// into the REPORTS folder and named in the one-time installation file, which the data
// start-up then merges into the REPORTS index.
namespace reports {

inline constexpr const char* kGradebookReportName = "Gradebook";
inline constexpr const char* kLessonPlanReportName = "Lesson Plan";

// Does nothing when the program folder already has a setup file or an installation file.
void InstallShippedReports();

}  // namespace reports
