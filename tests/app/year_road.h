#pragma once
// A teacher's school year through the windows only, on real class sizes: the stages of one
// road, run in order on one program folder by TeacherYear.FirstStartAndThreeClasses,
// TeacherYear.TheTermsAfterTheClasses and TeacherYear.TheExamReportsAndBackupAfterTheTerms.
//
//   1. FirstStart: an empty program folder, the first start, the account registered, the
//      proxy left off.
//   2. ThreeClasses: kTypedClass typed in by hand (12 students), kImportedClass through an
//      import driver from a CSV of 35 students, kEnrolledClass filled by on-line enrolment
//      (28 enrollees); categories, weights, two terms, a grade scale with a curve.
//   3. TheTerms: forty assignments per class across the terms, scores typed, pasted and
//      imported; 60 school days of attendance with two holidays and parent notices queued;
//      teams; a seating chart per class with exam versions by seat.
//   4. TheExam: a test of all seven question kinds with random-number questions and a
//      crossword, printed in three versions per seating chart with keys; posted to two
//      classes, handed in by every student, essays graded, merged and mailed.
//   5. ReportsMessagesAndLessons: a report with merge fields, a grade table and a chart,
//      printed for all three classes and posted; messages to parents; the planner filled for
//      the term with a lesson from the partner site; "Print Month".
//   6. BackupAndRestore: a backup to disk with a password and one to the server; every
//      document folder removed; the restore from the server; close; start again; the folder
//      byte-identical to its copy before the wipe.
//
// Stages 1 and 2 run inside one run of the program (one Run script), in order, and the program
// closes (TeacherYear.FirstStartAndThreeClasses); stage 3 runs in the next run of the program
// on the folder they left (TeacherYear.TheTermsAfterTheClasses); stages 4 and 5 in the run
// after it, and stage 6 closes the program and starts it again
// (TeacherYear.TheExamReportsAndBackupAfterTheTerms). What one stage leaves for the next is
// the program folder and the fields below; the test of later stages starts from the folder the
// test before it kept (KeepStage), or runs the stages before first when none was kept.
#include <map>
#include <string>
#include <vector>

#include "app/server_road.h"

namespace yearroad {

inline constexpr const char* kTypedClass = "Algebra 1";
inline constexpr const char* kImportedClass = "Biology";
inline constexpr const char* kEnrolledClass = "Chemistry";
inline constexpr int kTypedStudents = 12;
inline constexpr int kImportedStudents = 35;
inline constexpr int kEnrolledStudents = 28;
inline constexpr int kAssignmentsPerClass = 40;
inline constexpr int kSchoolDays = 60;
// The names the program folder is kept under after stages 2 and 3.
inline constexpr const char* kAfterClasses = "after-classes";
inline constexpr const char* kAfterTerms = "after-terms";

class TeacherYear : public approad::ServerRoad {
protected:
    // The stages; each drives the windows of the running program (inside Run), starting and
    // ending on the main window, except BackupAndRestore, which runs the program itself.
    void FirstStart();
    void ThreeClasses();
    void TheTerms();
    void TheExam();
    void ReportsMessagesAndLessons();
    void BackupAndRestore();

    // The program folder as the stages run so far left it, kept under the stage's name for the
    // test of the stages after them (year_stage_folder.cpp); ForgetStage drops a kept one.
    void KeepStage(const std::string& stage);
    void ForgetStage(const std::string& stage);
    // This test's program folder made a copy of the one kept under the stage's name, and
    // ClassFiles and Students read back from it; false when this build of the roads kept none
    // today.
    bool StartFromStage(const std::string& stage);
    // Outside Run: this test's folder made the one kept after the latest of stages 2 and 3 up
    // to last; the number of stages it holds (0 when none was kept: the folder stays empty).
    int StartFromKept(int last);
    // Inside Run: the stages after the first done up to last (a program started on a kept
    // folder first finishes its start-up); false when one of them failed fatally.
    bool RunStages(int done, int last);

    // Class name to its students' names as the gradebook shows them, in class order.
    std::map<std::string, std::vector<std::string>> Students;
    // Class name to its class file (under the program folder, e.g. "GBOOKS/ALGEBRA1.CSF").
    std::map<std::string, std::string> ClassFiles;
    // A path under the program folder as ClassFiles keeps it (relative to the folder).
    std::string InFolder(const std::string& path) const;
    // Steps of stages 2 and 3: the imported and the enrolled class made, and a class of the
    // Class/Gradebook page opened in the gradebook by its name (nil when it did not show).
    void ImportedClass(testsupport::FormDriver& main);
    void EnrolledClass(testsupport::FormDriver& main);
    gradebook::TStudentEditor* OpenClass(testsupport::FormDriver& main, const std::string& name);
    // Steps of stage 3 in an open gradebook: the attendance, a team set, the first seating chart.
    void KeepAttendance(gradebook::TStudentEditor& editor);
    void MakeTeams(gradebook::TStudentEditor& editor);
    void MakeSeatingChart(gradebook::TStudentEditor& editor, const std::string& name);
    // Steps of stage 3 on scores: typed or pasted down an assignment's column of the open
    // gradebook, the scores driver defined, and a spreadsheet's list of scores imported into
    // a class through it from the main window.
    void TypeScores(gradebook::TStudentEditor& editor, const std::string& assignment,
                    const std::vector<std::string>& scores, bool paste);
    void MakeScoresDriver(testsupport::FormDriver& main);
    void ImportScores(testsupport::FormDriver& main, const std::string& name,
                      const std::vector<std::pair<std::string, std::vector<std::string>>>& columns);
    // Class name to assignment name to the raw scores the teacher typed, pasted or imported,
    // student by student.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> Scores;
    // The parent notices the attendance queued, in order: the student's name, the day
    // ("mm-dd-yyyy") and the parent's address.
    struct TNotice {
        std::string Name, Date, Parent;
    };
    std::map<std::string, std::vector<TNotice>> Notices;
    // Class name to the attendance the teacher kept: the day numbers ticked as holidays, and
    // the student and day number of each absence.
    std::map<std::string, std::vector<int>> HolidayDays;
    std::map<std::string, std::vector<std::pair<int, int>>> Absences;
    // Class name to the name of the curve its "Test 1" is graded on.
    std::map<std::string, std::string> Curves;
    // The save of a class whose students have e-mail addresses but no passwords offers to
    // broadcast them; the teacher cancels.
    void CancelPasswordBroadcast();
};

}  // namespace yearroad
