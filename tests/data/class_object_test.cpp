#include "data/class_object.h"

#include <gtest/gtest.h>

#include <set>

#include "class_fixture.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/program_paths.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "recording_dialogs.h"

namespace class_object_test {

using namespace data;
using datatest::ClassFixture;

TEST(ClassObject, NewObject) {
    auto c = NewClassObject();
    EXPECT_EQ(StudentCount(*c), 0);
    EXPECT_EQ(StudentAt(*c, 1), nullptr);
    EXPECT_TRUE(c->Modified);
    c->CategoryNames = {"A", "B", "A"};
    EXPECT_EQ(FindCategory(*c, "A"), 3);
    EXPECT_EQ(FindCategory(*c, "a"), -1);
}

TEST(ClassObject, LoginsAndPasswords) {
    ClassFixture f;
    f.cls->IDNOC = 12;
    f.cls->HDNOC = 0;
    f.Student("A", {});
    f.Student("B", {});
    EXPECT_EQ(StudentAt(*f.cls, 1)->LoginId, "12I1");
    EXPECT_EQ(StudentAt(*f.cls, 2)->LoginId, "12I2");
    DeleteStudent(*f.cls, 1);
    f.Student("C", {});
    EXPECT_EQ(StudentAt(*f.cls, 2)->LoginId, "12I3");
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) f.Student("S", {});
    for (const auto& s : f.cls->Students) {
        for (const std::string* p : {&s->StudentPassword, &s->ParentPassword}) {
            ASSERT_EQ(p->rfind(p == &s->StudentPassword ? "S12I" : "P12I", 0), 0u) << *p;
            const std::string tail = p->substr(4);
            EXPECT_TRUE(tail.size() == 6 || tail.size() == 7) << *p;
            EXPECT_EQ(tail.find_first_not_of("ABCDEFGHJKMNPQRSTUVWXYZ123456789*"), std::string::npos) << *p;
            EXPECT_TRUE(seen.insert(*p).second) << "duplicate " << *p;
            EXPECT_TRUE(PasswordOfThisClass(*f.cls, *p));
            std::string lower = *p;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_TRUE(PasswordOfThisClass(*f.cls, lower));
        }
        EXPECT_EQ(s->StudentPasswordState, 2);
    }
    EXPECT_FALSE(PasswordOfThisClass(*f.cls, "12I5"));  // a login id
    EXPECT_FALSE(PasswordOfThisClass(*f.cls, "SABC"));
    EXPECT_FALSE(PasswordOfThisClass(*f.cls, "SXI5"));
    EXPECT_FALSE(StudentPasswordsPending(*f.cls));
    StudentAt(*f.cls, 1)->StudentPasswordState = 0;
    EXPECT_TRUE(StudentPasswordsPending(*f.cls));
    EXPECT_FALSE(PendingStudentsHaveEmail(*f.cls));
    SetStudentField(*f.cls, 2, 1, "kid@school.org");
    EXPECT_TRUE(PendingStudentsHaveEmail(*f.cls));
}

TEST(ClassObject, RandomIds) {
    ClassFixture f;
    f.cls->RANDID = true;
    std::set<std::string> ids;
    for (int i = 0; i < 30; ++i) {
        AddStudent(*f.cls, true);
        const std::string id = GetStudentField(*f.cls, 3, StudentCount(*f.cls));
        EXPECT_GE(id.size(), 6u);
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_TRUE(ids.insert(id).second);
    }
    DeleteStudentField(*f.cls, "Phone Number");
    f.cls->StudentFieldNames[2] = "Student ID";  // no "ID Number" field: no ID, no error
    AddStudent(*f.cls, true);
    EXPECT_EQ(GetStudentField(*f.cls, 3, StudentCount(*f.cls)), "");
}

TEST(ClassObject, DeletingStudentsRenumbersSeats) {
    ClassFixture f;
    for (const char* n : {"A", "B", "C"}) f.Student(n, {});
    SChartType chart;
    chart.StudentsPerSeat = 4;
    chart.ChartSeats = {Seats{{1, 2, 3, 0}, 0, 0, 10, 10}};
    f.cls->SeatingCharts = {chart};
    DeleteStudent(*f.cls, 2);
    EXPECT_EQ(f.cls->SeatingCharts[0].ChartSeats[0].SeatSlots, (std::vector<int32_t>{1, 0, 2, 0}));
    EXPECT_EQ(GetStudentField(*f.cls, 1, 2), "C");
}

TEST(ClassObject, StudentFields) {
    ClassFixture f;
    datatest::RecordingDialogs dialogs;
    f.Student("A", {});
    SetStudentField(*f.cls, 6, 1, "555-1234");
    DeleteStudentField(*f.cls, "Name");
    DeleteStudentField(*f.cls, "Phone Number");
    DeleteStudentField(*f.cls, "Nothing");
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{"Sorry, this is a required field and may not be deleted.",
                                        "Phone Number has been deleted.", "Nothing could not be deleted."}));
    EXPECT_EQ(f.cls->StudentFieldNames.size(), 14u);
    EXPECT_EQ(StudentAt(*f.cls, 1)->FieldValues.size(), 14u);
    EXPECT_EQ(GetStudentField(*f.cls, 6, 1), "");  // "Birthday" moved up
    AddStudentField(*f.cls, "Locker  ");
    EXPECT_EQ(f.cls->StudentFieldNames.back(), "Locker");
    EXPECT_EQ(StudentAt(*f.cls, 1)->FieldCount, 15);
    EXPECT_EQ(GetStudentField(*f.cls, 99, 1), "");
    EXPECT_EQ(GetStudentField(*f.cls, 1, 0), "Name");
    EXPECT_EQ(StudentFieldNumber(*f.cls, "Locker", 1), 0);
    EXPECT_EQ(StudentFieldNumber(*f.cls, "Nothing", 1), -1);
}

TEST(ClassObject, GeneralNotesFieldIsMadeFifth) {
    ClassFixture f;
    f.cls->StudentFieldNames = {"Name", "Student Email Address", "ID Number", "Parent Email Address", "Phone Number"};
    f.Student("A", {});
    StudentAt(*f.cls, 1)->FieldValues = {"A", "a@x", "1", "p@x", "555"};
    EnsureGeneralNotesField(*f.cls);
    EXPECT_EQ(f.cls->StudentFieldNames[4], "General Notes");
    EXPECT_EQ(f.cls->StudentFieldNames[5], "Phone Number");
    EXPECT_EQ(StudentAt(*f.cls, 1)->FieldValues, (std::vector<std::string>{"A", "a@x", "1", "p@x", "", "555"}));
    f.cls->StudentFieldNames = {"Name", "X", "Y"};
    EnsureGeneralNotesField(*f.cls);
    EXPECT_EQ(f.cls->StudentFieldNames.size(), 3u);
}

TEST(ClassObject, GeneralComments) {
    ClassFixture f;
    for (int i = 0; i < 3; ++i) AddGeneralComment(*f.cls, "c");
    EXPECT_EQ(f.cls->NGENN, 5);
    f.cls->Modified = false;
    const char* before[] = {"1,2,3", "2", "2,4", "", "3,,5"};
    const char* after[] = {"1,2", "", "3", "", "2,0,4"};  // an empty item reads as 0
    for (const char* b : before) f.Student("S", {}).FieldValues[4] = b;
    std::vector<int32_t> nums;
    EXPECT_EQ(StudentCommentNumbers(*f.cls, StudentAt(*f.cls, 5), nums), 3);
    EXPECT_EQ(nums, (std::vector<int32_t>{3, 0, 5}));
    DeleteGeneralComment(*f.cls, 2);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(GetStudentField(*f.cls, 5, n + 1), after[n]) << before[n];
    EXPECT_EQ(f.cls->NGENN, 4);
    EXPECT_TRUE(f.cls->Modified);
    std::string many;
    for (int i = 1; i <= 250; ++i) {
        if (i > 1) many += ',';
        many += std::to_string(i);
    }
    StudentAt(*f.cls, 1)->FieldValues[4] = many;
    EXPECT_EQ(StudentCommentNumbers(*f.cls, StudentAt(*f.cls, 1), nums), 200);
    EXPECT_EQ(StudentCommentNumbers(*f.cls, nullptr, nums), 0);
}

TEST(ClassObject, Teams) {
    ClassFixture f;
    AddStudentField(*f.cls, "Team Project 1");
    AddStudentField(*f.cls, "Team Project 2");
    f.cls->TeamSetNames = {"Team Project 1", "Team Project 2"};
    EXPECT_EQ(NewTeamSetName(*f.cls), "Team Project 3");
    f.Assignment("Poster", "Default", 100, "Team Project 1");
    const int t1 = StudentFieldIndex(*f.cls, "Team Project 1");
    const char* teams[] = {"1", "2", "1", "", "3"};
    for (const char* t : teams) f.Student("S", {}).FieldValues[size_t(t1 - 1)] = t;
    StudentAt(*f.cls, 2)->FieldValues[size_t(t1)] = "7";  // Team Project 2
    EXPECT_EQ(TeamScore(*f.cls, 1, "Team Project 1", 4), -1);
    EXPECT_EQ(TeamScore(*f.cls, 1, "Nope", 1), -1);
    // Numbers take the picture "0.##"; a letter or symbol stays as typed.
    const struct {
        const char *typed, *stored;
    } scores[] = {{"87.5", "87.5"}, {"90.0", "90"}, {"87.456", "87.46"}, {"B", "B"}, {"A+", "A+"}, {"", ""},
                  {"-", "-"}, {"90%", "90%"}, {"1e999", "1e999"}};
    for (const auto& row : scores) {
        SetTeamScore(*f.cls, 1, "Team Project 1", row.typed, 2);
        EXPECT_EQ(StudentAt(*f.cls, 2)->RawScores[0], row.stored) << row.typed;
    }
    SetTeamScore(*f.cls, 1, "Team Project 1", "87.5", 1);
    SetTeamScore(*f.cls, 1, "Team Project 1", "B", 2);
    EXPECT_EQ(StudentAt(*f.cls, 1)->RawScores[0], "87.5");
    EXPECT_EQ(StudentAt(*f.cls, 3)->RawScores[0], "87.5");
    EXPECT_EQ(StudentAt(*f.cls, 2)->RawScores[0], "B");
    EXPECT_EQ(StudentAt(*f.cls, 4)->RawScores[0], "");
    EXPECT_EQ(TeamScore(*f.cls, 1, "Team Project 1", 1), 87.5);
    EXPECT_EQ(MaxTeamNumber(*f.cls), 7);
    EXPECT_EQ(LargestTeamSize(*f.cls, "Team Project 1"), 2);
    EXPECT_EQ(MaxFieldNumber(*f.cls, "Team Project 1"), 3);
}

TEST(ClassObject, Notes) {
    ClassFixture f;
    studenttype& s = f.Student("A", {});
    f.cls->Modified = false;
    AddStudentNote(*f.cls, s, "one");
    AddStudentNote(*f.cls, s, "two");
    DeleteStudentNote(*f.cls, s, 1);
    DeleteStudentNote(*f.cls, s, 9);
    EXPECT_EQ(s.Notes, std::vector<std::string>{"two"});
    EXPECT_EQ(s.NoteCount, 1);
    EXPECT_TRUE(f.cls->Modified);
}

TEST(Assignments, AddFindDelete) {
    ClassFixture f(datatest::Cats{{"Tests", "50"}, {"Homework", "50"}});
    f.cls->TermStartDates = {"09-01-2026", "01-10-2027"};
    f.cls->TermEndDates = {"01-09-2027", "06-01-2027"};
    f.cls->TermNames = {"1", "2"};
    f.cls->TI = 2;
    AddAssignment(*f.cls, "Quiz 1", 20, 0, "Tests");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Category"), "Homework");  // the last category
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Term"), "01-10-2027");    // the last term
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Max Points"), "20");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Test Style"), "Normal");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Date"), TodayText());
    AddAssignment(*f.cls, "Test", 100, 2, "");
    EXPECT_EQ(GetAssignmentField(*f.cls, 2, "Category"), "Homework");
    EXPECT_EQ(GetAssignmentField(*f.cls, 2, "Test Style"), "Check Mark");
    AddAssignment(*f.cls, "Test", 100, 9, "Tests");
    EXPECT_EQ(GetAssignmentField(*f.cls, 3, "Category"), "Tests");
    EXPECT_EQ(GetAssignmentField(*f.cls, 3, "Test Style"), "");
    EXPECT_EQ(FindAssignment(*f.cls, "quiz 1"), 1);
    EXPECT_EQ(FindAssignment(*f.cls, "TEST"), 2);
    EXPECT_EQ(FindAssignment(*f.cls, "none"), 0);
    AddAssignment(*f.cls, "Caf\xE9", 10, 0, "");
    EXPECT_EQ(FindAssignment(*f.cls, "CAF\xE9"), 4);
    EXPECT_EQ(FindAssignment(*f.cls, "CAF\xC9"), 0);  // only a to z are upper-cased
    DeleteAssignment(*f.cls, 4);

    for (const char* last : {"90", "c"}) f.Student("S", {"a", "b", last});  // "c" is 75 points
    ComputeClassGrades(*f.cls);
    const double lastWeight = f.cls->AssignmentWeights[2];
    DeleteAssignment(*f.cls, 2);
    EXPECT_EQ(f.cls->NE, 2);
    EXPECT_EQ(GetAssignmentField(*f.cls, 2, "Test Style"), "");
    // The computed per-assignment values move with their assignment until the next computation.
    EXPECT_EQ(f.cls->AssignmentWeights[1], lastWeight);
    EXPECT_EQ(StudentAt(*f.cls, 1)->AssignmentRank[1], "1");
    EXPECT_EQ(StudentAt(*f.cls, 2)->AssignmentRank[1], "2");
    EXPECT_EQ(StudentAt(*f.cls, 1)->AssignmentPercentile[1], "50");
    EXPECT_EQ(StudentAt(*f.cls, 1)->RawScores, (std::vector<std::string>{"a", "90"}));
    EXPECT_EQ(StudentAt(*f.cls, 2)->RawScores, (std::vector<std::string>{"a", "c"}));
    DeleteAssignment(*f.cls, 5);
    EXPECT_EQ(f.cls->NE, 2);
}

TEST(Assignments, ClassNumbers) {
    ClassFixture f;
    GlobalSetup.GBID = 99;
    EXPECT_EQ(NewClassNumber(), 100);
    EXPECT_EQ(GlobalSetup.GBID, 100);
    EXPECT_NE(testsupport::ReadFile(f.home.File("TSETUP.TST")).find("GBID=100\r\n"), std::string::npos);

    auto classFile = [&](const std::string& name, int number, bool indexed) {
        const std::string path = f.home.File("GBOOKS/" + name);
        testsupport::WriteFile(path, "[ClassH]\r\nIDNOC=" + std::to_string(number) + "\r\n");
        if (indexed) AddIndexEntry(GbooksIndex, path, name, "");
    };
    classFile("A.CSF", 10, true);
    classFile("B.CSF", 11, true);
    AddIndexEntry(GbooksIndex, f.home.File("GBOOKS/GONE.CSF"), "gone", "");
    EXPECT_EQ(NewClassNumber(), 12);
    EXPECT_EQ(GlobalSetup.GBID, 101);
    // Leftovers of a deleted class keep their number: its file, and its private curve scale.
    classFile("OLD.CSF", 12, false);
    CopyGradeScale(GlobalScales, "~Curve:Old", 0, 13);
    EXPECT_EQ(NewClassNumber(), 14);
    EXPECT_TRUE(ClassNumberFree(15));
    EXPECT_FALSE(ClassNumberFree(10));
    for (int n = 14; n <= 90; ++n) classFile(std::string(1, 'C').append(std::to_string(n)).append(".CSF"), n, true);
    EXPECT_EQ(NewClassNumber(), 103);
}

TEST(TermsAndCategories, Operations) {
    ClassFixture f(datatest::Cats{{"Tests", "40"}, {"Labs", "35.5"}, {"Other", "lots"}});
    datatest::RecordingDialogs dialogs;
    EXPECT_DOUBLE_EQ(CategoryWeightSum(*f.cls), 75.5);
    f.cls->TermStartDates = {"09-01-2026", "01-10-2027"};
    f.cls->TermEndDates = {"01-09-2027", "06-01-2027"};
    f.cls->TermNames = {"1", "2"};
    f.cls->TI = 2;
    const char* terms[] = {"09-01-2026", "01-10-2027", "01-10-2027", "09-01-2026", "01-10-2027", "09-01-2026"};
    for (int i = 0; i < 6; ++i) f.Assignment(std::string(1, 'A').append(std::to_string(i + 1)), i == 2 ? "tests" : "Tests", 10, "Normal", terms[i]);
    EXPECT_EQ(TermAssignmentCount(*f.cls, 2), 3);
    EXPECT_EQ(TermAssignmentIndex(*f.cls, 1, 2), 4);
    EXPECT_EQ(TermAssignmentIndex(*f.cls, 1, 4), 1);

    RenameCategory(*f.cls, 1, "Exams");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Category"), "Exams");
    EXPECT_EQ(GetAssignmentField(*f.cls, 3, "Category"), "tests");

    EXPECT_FALSE(SetTermStartDate(*f.cls, 2, "09-01-2026"));
    EXPECT_EQ(dialogs.Last().Text, "You already have a term starting on this date.");
    EXPECT_TRUE(SetTermStartDate(*f.cls, 2, "01-11-2027"));
    EXPECT_EQ(GetAssignmentField(*f.cls, 5, "Term"), "01-11-2027");

    DeleteTermAssignments(*f.cls, 2);
    EXPECT_EQ(f.cls->AssignmentNames, (std::vector<std::string>{"A1", "A4", "A6"}));

    const std::string today = TodayText();
    const int32_t n = DateStringToDayNumber(kStoredDatePicture, today, 0);
    f.cls->TermStartDates = {today, DayNumberToDateString(kStoredDatePicture, n + 1, false)};
    EXPECT_EQ(NextFreeTermDate(*f.cls), DayNumberToDateString(kStoredDatePicture, n + 2, false));
    fw::TFakeClock yearEnd(fw::EncodeDateTime(2009, 12, 31, 10, 0, 0, 0));
    fw::SetClock(&yearEnd);
    f.cls->TermStartDates = {"12-31-2009"};
    EXPECT_EQ(NextFreeTermDate(*f.cls), "01-01-2010");
    fw::SetClock(nullptr);
    f.cls->TermStartDates.clear();
    EXPECT_EQ(NextFreeTermDate(*f.cls), "");

    // Without a "Term" header field no assignment belongs to a term.
    f.cls->TermStartDates = {"09-01-2026"};
    for (std::string& name : f.cls->HeaderFieldNames)
        if (name == "Term") name = "Period";
    EXPECT_EQ(TermAssignmentCount(*f.cls, 1), 0);
    EXPECT_EQ(TermAssignmentIndex(*f.cls, 1, 1), 1);
}

TEST(TermsAndCategories, CountStudentsWithGrade) {
    ClassFixture f;
    f.Assignment("T", "Default", 50);
    for (const char* s : {"45", "46", "30", ""}) f.Student("S", {s});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(CountStudentsWithGrade(*f.cls, 0, 0, 1), "2");  // "A"
    EXPECT_EQ(CountStudentsWithGrade(*f.cls, 0, 4, 1), "1");  // "F": the blank counts as 0
    EXPECT_EQ(CountStudentsWithGrade(*f.cls, 0, 3, 1), "1");  // "D": 30 of 50 is 60 %
    EXPECT_EQ(CountStudentsWithGrade(*f.cls, 0, 0, 0), "2");  // by final percentage
    f.cls->Students[1]->WorkingScores[0] = kSkipScore;  // a skipped score counts as 0
    EXPECT_EQ(CountStudentsWithGrade(*f.cls, 0, 0, 1), "1");
    EXPECT_EQ(CountStudentsWithGrade(*f.cls, 0, 4, 1), "2");
}

TEST(SeatingCharts, ExamVersions) {
    ClassFixture f;
    auto chartOf = [](std::vector<std::pair<int, int>> xy, int size) {
        SChartType chart;
        for (auto [x, y] : xy) chart.ChartSeats.push_back(Seats{{0}, x, y, size, size});
        chart.StudentsPerSeat = 1;
        return chart;
    };
    struct {
        std::vector<std::pair<int, int>> seats;
        std::vector<int32_t> versions;
        int highest;
    } cases[] = {
        {{{0, 0}, {50, 0}, {100, 0}, {150, 0}}, {2, 1, 2, 1}, 2},
        {{{0, 0}, {250, 0}}, {1, 1}, 1},
        {{{0, 0}, {50, 0}, {0, 50}, {50, 50}}, {2, 1, 3, 4}, 4},
        // A seat's neighbourhood reaches one seat-size around it; touching its edge is no overlap.
        {{{0, 0}, {100, 0}}, {1, 1}, 1},
        {{{0, 0}, {99, 0}}, {2, 1}, 2},
        {{{0, 0}, {0, 99}}, {2, 1}, 2},
    };
    for (const auto& c : cases) {
        f.cls->SeatingCharts = {chartOf(c.seats, 50)};
        std::vector<int32_t> versions(c.seats.size());
        int highest = 0;
        ComputeSeatExamVersions(*f.cls, 1, versions, highest);
        EXPECT_EQ(versions, c.versions);
        EXPECT_EQ(highest, c.highest);
        for (int32_t v : versions) EXPECT_LE(v, highest);
    }
}

TEST(SeatingCharts, DenseChartsNeverUseUnprintedVersions) {
    ClassFixture f;
    SChartType chart;
    chart.StudentsPerSeat = 1;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) chart.ChartSeats.push_back(Seats{{0}, x * 40 + (y % 2) * 20, y * 35, 40, 40});
    f.cls->SeatingCharts = {chart};
    std::vector<int32_t> versions(chart.ChartSeats.size());
    int highest = 0;
    ComputeSeatExamVersions(*f.cls, 1, versions, highest);
    for (int32_t v : versions) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, highest);
    }
}

TEST(SeatingCharts, PrintOrder) {
    ClassFixture f;
    SChartType chart;
    chart.StudentsPerSeat = 2;
    chart.ChartSeats = {Seats{{1, 0}, 0, 100, 50, 50}, Seats{{2, 3}, 0, 0, 50, 50}, Seats{{4, 0}, 60, 0, 50, 50}};
    f.cls->SeatingCharts = {chart};
    std::vector<int32_t> seatOrder(3), studentOrder(6);
    ComputeSeatPrintOrder(*f.cls, 1, seatOrder, studentOrder);
    EXPECT_EQ(seatOrder, (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(studentOrder, (std::vector<int32_t>{2, 3, 1, 0, 4, 0}));
    std::vector<int32_t> shortOrder(3);
    ComputeSeatPrintOrder(*f.cls, 1, seatOrder, shortOrder);
    EXPECT_EQ(shortOrder, (std::vector<int32_t>{2, 3, 1}));
}

// Columns are as wide as the narrowest seat under 99 pixels, less 3; wider seats do not count.
TEST(SeatingCharts, PrintColumnsFollowTheNarrowSeats) {
    ClassFixture f;
    struct {
        std::vector<Seats> seats;
        std::vector<int32_t> seatOrder;
    } cases[] = {
        // Seats 40 wide make columns of 37: x 37 is in the second column, x 38 in the third.
        {{Seats{{1}, 38, 0, 40, 40}, Seats{{2}, 37, 10, 120, 40}, Seats{{3}, 0, 50, 40, 40}}, {3, 2, 1}},
        // No seat under 99: columns of 96, so x 96 is in the second column and x 97 in the third.
        {{Seats{{1}, 96, 10, 100, 40}, Seats{{2}, 97, 0, 100, 40}, Seats{{3}, 0, 50, 100, 40}}, {2, 3, 1}},
    };
    for (const auto& cs : cases) {
        SChartType chart;
        chart.StudentsPerSeat = 1;
        chart.ChartSeats = cs.seats;
        f.cls->SeatingCharts = {chart};
        std::vector<int32_t> seatOrder(cs.seats.size()), studentOrder(cs.seats.size());
        ComputeSeatPrintOrder(*f.cls, 1, seatOrder, studentOrder);
        EXPECT_EQ(seatOrder, cs.seatOrder);
    }
}

TEST(SeatingCharts, PrintOrderAcrossWideGaps) {
    // Columns are 47 wide here; a seat far to the right, or at a damaged x, still comes last
    // in its own column, and seats of one column stay in y order.
    ClassFixture f;
    struct {
        std::vector<int32_t> xs, ys;
        std::vector<int32_t> seatOrder;
    } cases[] = {
        {{0, 2000000000, 30}, {0, 0, 10}, {1, 3, 2}},
        {{2147483000, 0, 2147483000}, {50, 0, 10}, {3, 1, 2}},
        {{100000, 100010, 100050, -5}, {30, 10, 0, 0}, {3, 2, 4, 1}},
    };
    for (const auto& cs : cases) {
        SChartType chart;
        chart.StudentsPerSeat = 1;
        for (size_t i = 0; i < cs.xs.size(); ++i)
            chart.ChartSeats.push_back(Seats{{int32_t(i) + 1}, cs.xs[i], cs.ys[i], 50, 50});
        f.cls->SeatingCharts = {chart};
        std::vector<int32_t> seatOrder(cs.xs.size()), studentOrder(cs.xs.size());
        ComputeSeatPrintOrder(*f.cls, 1, seatOrder, studentOrder);
        EXPECT_EQ(seatOrder, cs.seatOrder);
        for (size_t i = 0; i < cs.xs.size(); ++i) EXPECT_EQ(seatOrder[size_t(studentOrder[i] - 1)], int32_t(i) + 1);
    }
}

TEST(SeatingCharts, SortStudents) {
    ClassFixture f;
    for (const char* n : {"Zoe Adams", "amy Young", "Bob", "Al Brown"}) f.Student(n, {});
    SChartType chart;
    chart.StudentsPerSeat = 2;
    chart.ChartSeats = {Seats{{3, 1}, 0, 0, 10, 10}};
    f.cls->SeatingCharts = {chart};
    const int F = static_cast<int>(f.cls->StudentFieldNames.size());
    std::vector<int32_t> order(4);
    SortStudents(*f.cls, true, F + 1, order);  // last word
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 4, 2}));
    SortStudents(*f.cls, true, F, order);  // first word
    EXPECT_EQ(order, (std::vector<int32_t>{4, 2, 3, 1}));
    EXPECT_EQ(GetStudentField(*f.cls, 1, 1), "Zoe Adams");  // unchanged

    f.cls->SMETHOD = 0;
    SortStudents(*f.cls, false, 0, order);
    std::vector<std::string> names;
    for (int n = 1; n <= 4; ++n) names.push_back(GetStudentField(*f.cls, 1, n));
    EXPECT_EQ(names, (std::vector<std::string>{"Al Brown", "amy Young", "Bob", "Zoe Adams"}));
    // Slots follow their students: "Bob" (was 3) is now 3, "Zoe Adams" (was 1) is now 4.
    EXPECT_EQ(f.cls->SeatingCharts[0].ChartSeats[0].SeatSlots, (std::vector<int32_t>{3, 4}));

    for (int i = 0; i < 20; ++i) {
        const std::string key = RandomSortKey();
        EXPECT_GE(key.size(), 2u);
        EXPECT_LE(key.size(), 11u);
        EXPECT_EQ(key.find_first_not_of("BCDEFGHIJKLMNOPQRSTUVWXY"), std::string::npos);
    }
    ClassFixture one;
    one.Student("Only", {});
    std::vector<int32_t> untouched{42};
    SortStudents(*one.cls, true, 0, untouched);
    EXPECT_EQ(untouched, std::vector<int32_t>{42});
    EXPECT_EQ(ClampToZero(-3), 0);
}

// The start follows the earliest term, each stored code staying on its calendar day. The days
// a later start leaves before it are kept, out of sight, and the move back to the first start
// brings every code and holiday flag back to its day.
TEST(AttendanceStart, Alignment) {
    std::vector<uint8_t> eightYearsEarlier(2922, 0);  // 8 x 365 days and two leap days
    eightYearsEarlier.insert(eightYearsEarlier.end(), {1, 2, 3, 4});
    const std::vector<uint8_t> all{1, 2, 3, 4};
    struct {
        std::vector<std::string> starts;
        const char* attnds;
        const char* newStart;
        std::vector<uint8_t> codes;  // shown once aligned
        std::vector<uint8_t> kept;   // kept before the new start
        std::vector<uint8_t> back;   // shown once the first term starts on attnds again
    } cases[] = {
        {{"09-01-2024", "01-15-2025"}, "09-01-2024", "09-01-2024", all, {}, all},
        {{"09-03-2024", "01-15-2025"}, "09-01-2024", "09-03-2024", {3, 4}, {1, 2}, all},
        {{"01-15-2025", "09-01-2024"}, "09-03-2024", "09-01-2024", {0, 0, 1, 2, 3, 4}, {}, all},
        {{"", ""}, "09-03-2024", "09-03-2024", all, {}, all},
        {{"", "09-03-2024"}, "09-01-2024", "09-03-2024", {3, 4}, {1, 2}, all},
        // Past every stored day: the days up to the new start are kept as ordinary ones.
        {{"09-10-2024"}, "09-01-2024", "09-10-2024", {}, {1, 2, 3, 4, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 0, 0, 0, 0, 0}},
        // Eleven years earlier would put more days in front than a calendar keeps.
        {{"09-01-2013"}, "09-01-2024", "09-01-2024", all, {}, all},
        {{"09-01-2016"}, "09-01-2024", "09-01-2016", eightYearsEarlier, {}, all},
        // Eleven years later would keep more days than a calendar holds: nothing moves.
        {{"09-01-2035"}, "09-01-2024", "09-01-2024", all, {}, all},
        // Starts not written exactly as "mm-dd-yyyy" are no dates: the attendance stays put.
        {{"9-1-2024", "01-15-2025"}, "09-01-2024", "09-01-2024", all, {}, all},
        {{"09-03-2024", "1-15-2025"}, "09-01-2024", "09-01-2024", all, {}, all},
        {{"09-01-2024 "}, "09-03-2024", "09-03-2024", all, {}, all},
        {{"09/01/2024"}, "09-03-2024", "09-03-2024", all, {}, all},
        // A start in another form is kept as written.
        {{"09-01-2024"}, "9-3-2024", "9-3-2024", all, {}, all},
        {{"09-01-2024"}, "", "", all, {}, all},
    };
    // A start of another length would read as the first of the default month: put that month
    // inside the class's year so such a misreading would move the codes.
    const DateSettings saved = DateSettingsRef();
    DateSettingsRef().DefaultMonth = 10;
    DateSettingsRef().DefaultYear = 2024;
    const std::vector<uint8_t> holidays{1, 0, 0, 1};
    for (const auto& c : cases) {
        ClassFixture f;
        f.cls->TermStartDates = c.starts;
        f.cls->TI = static_cast<int32_t>(c.starts.size());
        f.cls->ATTNDS = c.attnds;
        f.cls->Holidays = holidays;
        studenttype& s = f.Student("S", {});
        s.DayCodes = all;
        AlignAttendanceStart(*f.cls);
        EXPECT_EQ(f.cls->ATTNDS, c.newStart);
        EXPECT_EQ(s.DayCodes, c.codes) << c.newStart;
        EXPECT_EQ(f.cls->Holidays.size(), c.codes.size()) << c.newStart;
        EXPECT_EQ(s.DayCodesBeforeStart, c.kept) << c.newStart;
        EXPECT_EQ(f.cls->HolidaysBeforeStart.size(), c.kept.size()) << c.newStart;

        f.cls->TermStartDates = {c.attnds};
        f.cls->TI = 1;
        AlignAttendanceStart(*f.cls);
        EXPECT_EQ(f.cls->ATTNDS, c.attnds);
        EXPECT_EQ(s.DayCodes, c.back) << c.newStart << " and back";
        std::vector<uint8_t> flags = holidays;
        flags.resize(c.back.size(), 0);
        EXPECT_EQ(f.cls->Holidays, flags) << c.newStart << " and back";
        EXPECT_TRUE(s.DayCodesBeforeStart.empty()) << c.newStart << " and back";
        EXPECT_TRUE(f.cls->HolidaysBeforeStart.empty()) << c.newStart << " and back";
    }
    DateSettingsRef() = saved;
}

}  // namespace class_object_test
