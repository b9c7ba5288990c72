#pragma once
// The classes of the year benchmark, made through the data layer in a program folder of the
// benchmark's own: students with names and e-mail fields, assignments over two categories
// and two terms, scores of every kind a teacher types (numbers, letters, blanks), 60 school
// days of attendance codes with two holidays, and one seating chart with a seat per student.
// The files are written by the class-file writer and registered in the GBOOKS index, so the
// windows open them as they open a teacher's classes.
#include <string>

namespace appbench {

struct TClassSize {
    const char* Name;  // class name, also the row label of the table
    int Students;
    int Assignments;
    // The attendance of a school year so far (from mid-February to the benchmark's day, about
    // 215 school days in its first term) instead of the autumn's 60 days.
    bool WholeYear = false;
};

// The first school day of the year and the day the benchmark's clock stands on: the 60
// school days of attendance lie between them.
inline constexpr int kYear = 2026, kStartMonth = 9, kStartDay = 1;
inline constexpr int kSchoolDays = 60;

// Writes the class into GBOOKS/<file> under the open program folder, registers it under its
// name and returns the full path.
std::string MakeClassFile(const TClassSize& size, const std::string& file);

// The report printed for every class: a letter per student with merge fields, the student's
// scores as a table with the final totals, and a chart of those scores. Written into
// REPORTS/<file>; returns the full path.
std::string MakeYearReport(const std::string& file);

// The letter printed for every student of a class: a paragraph with merge fields and the
// student's scores as a table, one row per assignment, without a chart. Written into
// REPORTS/<file> and listed as "Class Letter"; returns the full path.
std::string MakeLetterReport(const std::string& file);

}  // namespace appbench
