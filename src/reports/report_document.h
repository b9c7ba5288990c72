#pragma once
// The report document: the report-wide options and the list of objects laid out one below
// the other, each with a working copy (being edited) and a saved copy (as the file holds it),
// the operations that add, delete, count and snapshot objects, the change check, and the
// ".RPT" file read and written through the data layer's INI store.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/font.h"

#include "data/damaged_documents.h"

namespace reports {

// Object kinds (ROT).
enum : int32_t {
    rkText = 1,
    rkLine = 2,
    rkGrid = 3,
    rkAttendance = 4,
    rkGradeScale = 5,
    rkScaleTable = 6,  // the temporary table a Grade Scale object is drawn through
    rkChart = 7,
    rkStudentNotes = 8,
    rkLessonPlan = 9,
};

// Page loops (LMode).
enum : int32_t { lmStudents = 1, lmExams = 2, lmNone = 3, lmTeams = 5 };

// Grid row sources (GLM).
enum : int32_t { glmStudents = 1, glmTests = 2, glmNone = 3, glmScaleSteps = 4 };

inline constexpr int kMaxChartObjects = 4;
inline constexpr int kMaxLessonPlanObjects = 1;
// A Lesson Plan object's planner: display name + this separator + planner file.
inline constexpr const char* kPlanMarker = "           |||";

struct ReportObject {
    int32_t State = 0;  // run time: 0 whole, 1 cut at a page bottom, 2 continued
    int32_t Kind = 0;
    bool Box = false;
    std::string BoxCaption;
    std::string Content;
    bool Centred = false;
    fw::TFont Font;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // run time
    bool Selected = false;                             // run time
    int32_t RowSource = 0;
    std::vector<std::string> ColumnHeadings;
    std::vector<std::string> ColumnTemplates;
    std::vector<int32_t> ColumnWidths;  // -1: to be measured
    bool CategoryTotals = false;
    bool TermTotals = false;
    bool FinalTotals = false;
    int32_t Lines = 0;
    bool GradeBook = false;
    bool AddAttendanceCodes = false;
    int32_t AttendanceDays = 0;
    std::string AttendancePeriodStart, AttendancePeriodEnd;  // run time
    std::string GradeScale;
    bool ShowPercent = false;
    bool ShowPoints = false;
    std::vector<std::string> AttendanceCodes;
    int32_t IDMode = 0;
    bool Marks = false;
    std::string HorizontalData;
    std::string VerticalData;
    int32_t ChartType = 0;
    bool ThreeD = false;
    bool Names = false;
    std::string NoneCaption;
    std::string PlannerFile;
    std::string StartDay, EndDay;
};

struct ReportType {
    ReportObject SavedOptions;
    ReportObject Options;
    std::vector<ReportObject> SavedObjects;
    std::vector<ReportObject> Objects;  // page order; numbered from 1 in the operations
    int32_t SavedLoopMode = lmStudents, LoopMode = lmStudents;
    int32_t SavedTerm = 0, Term = 0;
    // The bytes of the file the report was read from when it read damaged, until the first
    // save over that file has kept them beside it.
    data::TDamagedOriginal Original;
};

// The saved and the working report name, kept beside the document by the reports window.
inline constexpr const char* kReportNoName = "REPORTNONAME";
extern std::string SavedReportName;
extern std::string ReportName;

// Face and size of the preview's canvas font, which new objects take.
extern std::string PreviewFontName;
extern int32_t PreviewFontSize;
fw::TFont InitObjectFont();

void CreateReport(ReportType& report);
void AddTextObject(ReportType& report, const std::string& text);
void AddLineObject(ReportType& report);
// These two refuse (with their message, false) past the report's limit.
bool AddChartObject(ReportType& report);
bool AddLessonPlanObject(ReportType& report);
void AddStudentNotesObject(ReportType& report);
// The grade scale named is the first of the process-wide grade-scale set.
void AddGradeScaleObject(ReportType& report);
// index -1 appends a new Attendance object, else updates object number index; the codes
// become the ticked ones, in list order.
void SetAttendanceObject(ReportType& report, int index, const std::vector<std::string>& codes,
                         const std::vector<bool>& ticked);
void SetGridObject(ReportType& report, int index, int32_t rowSource, bool gradeBook, bool finalTotals,
                   bool categoryTotals, bool termTotals, const std::vector<std::string>& templates,
                   const std::vector<std::string>& headings);
void DeleteReportObject(ReportType& report, int i);
int ReportObjectCount(const ReportType& report);
std::string ReportObjectKindName(const ReportType& report, int i);
void ResetGridColumnWidths(ReportType& report);
bool IsReportModified(const ReportType& report);
// i < 0: the options; else working object i (0-based) to saved object i.
void SnapshotReportObject(ReportType& report, int i);
bool StringListsDiffer(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Bounds on what a report file may state, so a damaged count cannot ask for millions of
// objects, columns or codes.
inline constexpr int kMaxReportObjects = 1000;
inline constexpr int kMaxReportColumns = 1000;
inline constexpr int kMaxReportCodes = 1000;

// Reads the report from an open store: every object (RHEAD<n>) and every list item present,
// whatever the counts say. What is wrong on the way (a chart type that is not a number, a
// count past its bound) goes into check, read as its default. Only a store that holds no
// report section at all is refused: the teacher is told why, the report is left as it was and
// the result is false.
bool LoadReportFile(ReportType& report, data::TCustomIniFile& store, data::TDocumentCheck* check = nullptr);
// Writes the report into an open store, erasing the report's sections first so the keys of
// removed objects do not linger, and snapshots every object.
void SaveReportFile(ReportType& report, data::TCustomIniFile& store);

// The same through a file of its own: opened (a bare name in the program folder), read or
// written and, for a save, replaced atomically. False after telling the teacher why. Opening
// writes nothing (a missing file opens as an empty report); a report that reads damaged opens
// with what was read, says so and holds its original, which the first save over the file
// keeps beside it as "<file>.DAMAGED".
bool LoadReportFromFile(ReportType& report, const std::string& path);
bool SaveReportToFile(ReportType& report, const std::string& path);

}  // namespace reports
