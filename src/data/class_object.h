#pragma once
// The class object (one gradebook in memory): options, student fields, students, assignments
// with their header values, categories, terms, attendance, teams, comments and seating
// charts, and the results the grade computation derives from them. Students, fields,
// assignments, header fields, categories, terms, team sets, comments and notes are numbered
// from 1 in every operation; seating charts from 1 in operations and from 0 in file keys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace data {

// One text per header field, in the order of HeaderFieldNames.
using ExamValues = std::vector<std::string>;

struct Seats {
    std::vector<int32_t> SeatSlots;  // student numbers, 0 = empty slot
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct SChartType {
    std::vector<Seats> ChartSeats;
    std::string ChartName;
    int32_t StudentsPerSeat = 0;
    bool TeamChart = false;
};

struct studenttype {
    int32_t FieldCount = 0;
    std::vector<std::string> FieldValues;
    std::vector<std::string> RawScores;
    std::vector<std::string> WorkingScores;
    std::vector<std::string> TermPercent;
    std::vector<double> CategoryTermPercent;
    std::vector<std::string> TermEarned, TermPossible;
    std::vector<double> CategoryTermEarned, CategoryTermPossible;
    std::vector<std::string> TermRank, AssignmentRank, CategoryTermRank;
    std::vector<std::string> TermPercentile, AssignmentPercentile, CategoryTermPercentile;
    std::vector<int32_t> TermGroup, AssignmentGroup;
    std::vector<std::string> AttendanceCounts;
    std::vector<std::string> TermAttendanceCounts;
    std::vector<double> TermAttendancePoints;
    std::vector<uint8_t> DayCodes;
    // The codes of the days before ATTNDS that a later first term left outside every term, as
    // many as the class's HolidaysBeforeStart: kept, never shown or counted, and back in
    // DayCodes once the first term starts on those days again.
    std::vector<uint8_t> DayCodesBeforeStart;
    std::string StudentPassword, ParentPassword;
    int32_t StudentPasswordState = 0, ParentPasswordState = 0;
    std::string LoginId;
    int32_t NoteCount = 0;
    std::vector<std::string> Notes;
};

struct gradebooktype {
    std::string CLASSNAME, LFILEN, CLASSIDNAME, CLASSDESCR, FGRADMETH, AMOVE;
    bool RANDID = false, STEAM = false, POPUPL = false;
    int32_t SMETHOD = 0;
    bool SYNCHRO = false;
    int32_t IDNOC = 0, HDNOC = 0;
    bool Modified = true;
    bool VOVT = false, APOSTI = false;
    std::vector<std::string> StudentFieldNames;
    // The students in list order; their position (from 1) is their number.
    std::vector<std::unique_ptr<studenttype>> Students;
    std::vector<std::string> AttendanceCodeNames;
    std::vector<int32_t> AttendanceCodeColors;
    std::vector<bool> AttendanceCodeVisible;
    std::vector<double> AttendanceCodePoints;
    std::vector<bool> AttendanceCodeEmail;
    int32_t AAEMPN = 0;
    std::vector<std::string> PendingNoticeNames, PendingNoticeDates, PendingNoticeParentEmails;
    std::vector<int32_t> PendingNoticeStudents;
    std::string ATTNDS;
    uint8_t SchoolWeekdays[7] = {0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> Holidays;
    // The holiday flags of those kept days, the last one the day before ATTNDS.
    std::vector<uint8_t> HolidaysBeforeStart;
    bool ATTNDSVD = false, AATOG = false;
    int32_t AATOGM = 0;
    std::vector<int32_t> TermSchoolDays;
    int32_t NE = 0;
    std::vector<std::string> AssignmentNames;
    std::vector<double> AssignmentWeights;
    std::vector<int32_t> AssignmentCategoryIndex;
    int32_t NEF = 0;
    std::vector<std::string> HeaderFieldNames;
    std::vector<ExamValues> HeaderValues;
    std::vector<std::string> ClassStatistics, StudentStatistics;
    int32_t GROUPNUM = 0;
    int32_t CN = 0;
    std::vector<std::string> CategoryNames, CategoryWeights, CategoryScales;
    std::vector<int32_t> CategoryDrops;
    int32_t TI = 0;
    std::vector<std::string> TermStartDates, TermEndDates, TermNames;
    std::vector<std::string> TermPossiblePoints;
    std::vector<double> CategoryTermTotals;
    int32_t TEM = 0;
    std::vector<std::string> TeamSetNames;
    int32_t HighestTeamNumber = 0;
    int32_t NGENN = 0;
    std::vector<std::string> GeneralComments;
    int32_t NUMSCHA = 0;
    std::vector<SChartType> SeatingCharts;
};

// The seven standard header fields, in order.
extern const char* const StandardHeaderFields[7];
inline constexpr const char* kSkipScore = "~SKIPSCORE";

std::unique_ptr<gradebooktype> NewClassObject();
int FindCategory(const gradebooktype& c, const std::string& name);

// ---- flags, students and student fields ----
void MarkClassModified(gradebooktype& c);
bool ClassTextsEqual(const gradebooktype& c, const std::string& a, const std::string& b);
int StudentCount(const gradebooktype& c);
studenttype* StudentAt(const gradebooktype& c, int n);
// A new last student; its number. A student of the same name may stand before it, so code
// that goes on with the new one uses this number rather than looking the name up.
int AddStudent(gradebooktype& c, bool noRecompute);
void DeleteStudent(gradebooktype& c, int n);
void AssignRandomStudentId(gradebooktype& c, int n);
int StudentFieldIndex(const gradebooktype& c, const std::string& name);
std::string GetStudentField(const gradebooktype& c, int f, int n);
void SetStudentField(gradebooktype& c, int f, int n, const std::string& text);
void AddStudentField(gradebooktype& c, const std::string& name);
void DeleteStudentField(gradebooktype& c, const std::string& name);
void EnsureGeneralNotesField(gradebooktype& c);
int StudentFieldNumber(const gradebooktype& c, const std::string& name, int n);
int MaxFieldNumber(const gradebooktype& c, const std::string& name);

// ---- assignment header values ----
// Position (0-based) of the last header field of that name, -1 when none.
int HeaderFieldPosition(const gradebooktype& c, const std::string& name);
std::string GetAssignmentField(const gradebooktype& c, int j, const std::string& fieldName);
void SetAssignmentField(gradebooktype& c, int j, const std::string& fieldName, const std::string& value);

// ---- notes and general comments ----
void AddStudentNote(gradebooktype& c, studenttype& s, const std::string& text);
void DeleteStudentNote(gradebooktype& c, studenttype& s, int k);
void AddGeneralComment(gradebooktype& c, const std::string& text);
void DeleteGeneralComment(gradebooktype& c, int k);
int StudentCommentNumbers(const gradebooktype& c, const studenttype* s, std::vector<int32_t>& numbers);

// ---- teams ----
std::string NewTeamSetName(const gradebooktype& c);
double TeamScore(const gradebooktype& c, int j, const std::string& teamSet, int t);
// Every member of team t gets the score as given: points, or a grade symbol the team's scale
// turns into points, as for any student.
void SetTeamScore(gradebooktype& c, int j, const std::string& teamSet, const std::string& score, int t);
int MaxTeamNumber(const gradebooktype& c);
int LargestTeamSize(const gradebooktype& c, const std::string& teamSet);

// ---- web access ----
void AssignWebPasswords(gradebooktype& c, bool onlyOne, studenttype* student);
bool StudentPasswordsPending(const gradebooktype& c);
bool ParentPasswordsPending(const gradebooktype& c);
bool PendingStudentsHaveEmail(const gradebooktype& c);
bool PasswordOfThisClass(const gradebooktype& c, const std::string& text);
std::string MakeWebPassword(const gradebooktype& c);

// ---- assignments and class numbers ----
// A new last assignment; its number. The class may hold an assignment of the same name
// already, so code that goes on with the new one uses this number, never FindAssignment.
int AddAssignment(gradebooktype& c, const std::string& name, double maximum, int kind, const std::string& category);
void DeleteAssignment(gradebooktype& c, int n);
int FindAssignment(const gradebooktype& c, const std::string& name);
// flush false leaves the counter to the next write of the settings (a class being read
// writes nothing; its number is stored when it is saved).
int32_t NewClassNumber(bool flush = true);
bool ClassNumberFree(int32_t number);

// ---- terms and categories ----
double CategoryWeightSum(const gradebooktype& c);
void RenameCategory(gradebooktype& c, int k, const std::string& newName);
std::string CountStudentsWithGrade(gradebooktype& c, int scale, int step, int assignment);
bool SetTermStartDate(gradebooktype& c, int k, const std::string& date);
std::string NextFreeTermDate(const gradebooktype& c);
void DeleteTermAssignments(gradebooktype& c, int k);
int TermAssignmentCount(const gradebooktype& c, int k);
int TermAssignmentIndex(const gradebooktype& c, int k, int m);
// The start of the first term whose start and end dates hold the stored date; the first
// term's start when none does or the text is no date; "" for a class without terms.
std::string TermStartForDate(const gradebooktype& c, const std::string& date);
// Assignments naming a category or term the class no longer has take the first category
// (the one whose scale their grade already used) and the term their date falls in
// (TermStartForDate), as the repair after loading would; run after a category or term is
// deleted, so what the sheet shows does not change at the next load.
void RehomeAssignments(gradebooktype& c);

// ---- seating charts and student order ----
void ComputeSeatExamVersions(const gradebooktype& c, int chart, std::vector<int32_t>& versions, int& highest);
void ComputeSeatPrintOrder(const gradebooktype& c, int chart, std::vector<int32_t>& seatOrder,
                           std::vector<int32_t>& studentOrder);
void SortStudents(gradebooktype& c, bool givenColumn, int column, std::vector<int32_t>& order);
std::string RandomSortKey();
int ClampToZero(int n);

// ---- attendance start ----
// The longest attendance calendar a shift of the start makes (ten years of days).
inline constexpr int64_t kMaxCalendarDays = 3700;
// The class file keeps at most this many queued attendance notices; the queue stops there.
inline constexpr int64_t kMaxPendingNotices = 9999;
// Moves a start written as "mm-dd-yyyy" to the earliest term start, with the stored days; a
// start in another form stays as written.
void AlignAttendanceStart(gradebooktype& c);
// The day number the attendance calendar starts on: the stored start, or the earliest term
// start when the stored one is in another form; -1 when neither is a date.
int32_t AttendanceStartDay(const gradebooktype& c);
// Sets the start and moves the stored days so that each stays on its calendar day. Days a
// later start leaves before it are kept aside (HolidaysBeforeStart, DayCodesBeforeStart) and
// come back when the start moves back over them. A move that would make the kept and shown
// days together longer than kMaxCalendarDays (a mistyped or damaged year) is not made: the
// start and the stored days stay as they were.
void ShiftAttendanceStart(gradebooktype& c, int month, int day, int year);
// The first day the class file's calendar holds: ATTNDS, or the first kept day before it. The
// file keeps the kept days in front of the shown ones from that day on, so that reading it and
// aligning the start to the first term puts them aside again.
std::string StoredAttendanceStart(const gradebooktype& c);

}  // namespace data
