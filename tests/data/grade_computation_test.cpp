#include "data/grade_computation.h"

#include <gtest/gtest.h>

#include "class_fixture.h"

namespace grade_computation_test {

using namespace data;
using datatest::Cats;
using datatest::ClassFixture;

TEST(GradeComputation, WorkedExample) {
    ClassFixture f({{"Tests", "60"}, {"Homework", "40"}});
    f.Assignment("Test 1", "Tests", 50);
    f.Assignment("Test 2", "Tests", 50);
    f.Assignment("HW 1", "Homework", 10);
    f.Assignment("HW 2", "Homework", 10);
    studenttype& s = f.Student("Pat", {"45", "", "8", "10"});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(f.cls->AssignmentWeights, (std::vector<double>{30, 30, 20, 20}));
    EXPECT_EQ(s.WorkingScores[1], kSkipScore);
    EXPECT_EQ(s.TermPercent[1], "90");
    EXPECT_EQ(s.TermEarned[1], "63");
    EXPECT_EQ(s.TermPossible[1], "70");
    EXPECT_EQ(s.TermPercent[0], "90");
    std::vector<double> own;
    ComputeStudentWeights(*f.cls, s, own);
    EXPECT_EQ(own, (std::vector<double>{60, 60, 20, 20}));

    // Extra credit in Homework turns the term into a plain ratio of points.
    f.Assignment("Bonus", "Homework", 0, "Extra Credit");
    s.RawScores[4] = "5";
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.TermPercent[1], "97");
    EXPECT_EQ(s.TermEarned[1], "68");
    EXPECT_EQ(s.TermPossible[1], "70");
}

// Extra-credit points add their share of the term's possible points to the weighted term; they
// never turn a weighted term into a plain ratio of points below it.
TEST(GradeComputation, ExtraCreditNeverLowersATerm) {
    ClassFixture f({{"Tests", "60"}, {"Homework", "40"}});
    f.Assignment("Test", "Tests", 50);
    f.Assignment("HW", "Homework", 100);
    f.Assignment("Bonus", "Homework", 0, "Extra Credit");
    studenttype& s = f.Student("Pat", {"45", "10", ""});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.TermPercent[1], "58");  // 90 x 60 % + 10 x 40 %
    s.RawScores[2] = "1";
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.TermPercent[1], "59");  // 58 + 1 x 100 / 150
    EXPECT_EQ(s.TermEarned[1], "56");
    EXPECT_EQ(s.TermPossible[1], "150");
}

TEST(GradeComputation, SingleStudentRecomputeUsesClassWeights) {
    ClassFixture f({{"Tests", "60"}, {"Homework", "40"}});
    f.Assignment("Test 1", "Tests", 50);
    f.Assignment("HW 1", "Homework", 10);
    studenttype& a = f.Student("A", {"50", "10"});
    studenttype& b = f.Student("B", {"25", "5"});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(b.TermPercent[1], "50");
    b.RawScores[0] = "40";
    ComputeStudentGrade(*f.cls, &b);
    EXPECT_EQ(b.TermPercent[1], "68");  // 80 x 0.6 + 50 x 0.4
    EXPECT_EQ(a.TermPercent[1], "100");
    EXPECT_EQ(b.TermRank[1], "2");      // ranks wait for the next whole-class run
}

TEST(GradeComputation, EmptyCategoryWeightIsSpread) {
    ClassFixture f({{"Tests", "50"}, {"Homework", "30"}, {"Quiz", "20"}});
    f.Assignment("T", "Tests", 100);
    f.Assignment("H", "Homework", 100);
    f.Assignment("Q", "Quiz", 100);
    studenttype& s = f.Student("A", {"80", "60", ""});
    ComputeClassGrades(*f.cls);
    // Quiz's 20 goes to Tests and Homework in proportion 50:30: weights 62.5 and 37.5.
    std::vector<double> own;
    ComputeStudentWeights(*f.cls, s, own);
    EXPECT_DOUBLE_EQ(own[0], 62.5);
    EXPECT_DOUBLE_EQ(own[1], 37.5);
    // Weighted by the class sum (100): 80 x 0.625 + 60 x 0.375 = 72.5, rounded half up.
    EXPECT_EQ(s.TermPercent[1], "73");
}

// A category whose assignments have no Max Points (a quiz just added, an extra-credit
// category) keeps its weight in the class's weights, which then reaches no assignment; a
// student whose scores there are blank has it spread over his other categories. The term is
// the weighted mean of the weights the student's scores carry, never above his best score.
TEST(GradeComputation, AWeightThatReachesNoAssignmentDoesNotInflateATerm) {
    ClassFixture f({{"Tests", "50"}, {"Homework", "30"}, {"Quiz", "20"}});
    f.Assignment("T", "Tests", 100);
    f.Assignment("H", "Homework", 10);
    f.Assignment("Q", "Quiz", 0);
    studenttype& s = f.Student("A", {"80", "9", ""});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(f.cls->AssignmentWeights, (std::vector<double>{50, 30, 0}));
    // 80 x 62.5 % + 90 x 37.5 % = 83.75.
    EXPECT_EQ(s.TermPercent[1], "84");

    ClassFixture e({{"Tests", "60"}, {"Homework", "30"}, {"Extra", "10"}});
    e.Assignment("T", "Tests", 100);
    e.Assignment("H", "Homework", 10);
    e.Assignment("Bonus", "Extra", 0, "Extra Credit");
    studenttype& none = e.Student("No bonus", {"90", "9", ""});
    studenttype& some = e.Student("Bonus", {"90", "9", "5"});
    ComputeClassGrades(*e.cls);
    EXPECT_EQ(none.TermPercent[1], "90");
    EXPECT_EQ(some.TermPercent[1], "95");  // 90 + 5 x 100 / 110
}

TEST(GradeComputation, Drops) {
    struct {
        int drops;
        std::vector<std::string> scores;
        std::vector<double> max;
        std::vector<bool> skipped;
    } cases[] = {
        {1, {"5", "9", "3"}, {10, 10, 5}, {true, false, false}},
        {5, {"5", "9", "3"}, {10, 10, 5}, {true, false, true}},
        {1, {"5", "5"}, {10, 10}, {true, false}},
        {1, {"5", "9", ""}, {10, 10, 5}, {true, false, true}},
        // A blank score is a candidate too: dropping it costs nothing, so it wins a tie and the
        // round is spent on it; it loses to a lower real score.
        {1, {"", "10", "10"}, {10, 10, 10}, {true, false, false}},
        {1, {"", "10", "8"}, {10, 10, 10}, {true, false, true}},
        {1, {"7"}, {10}, {false}},
        // Equal ratios worked by hand are a tie however binary arithmetic sums them: every
        // score is 10 %, and the first is dropped.
        {1, {"0.2", "0.1", "0.7"}, {2, 1, 7}, {true, false, false}},
        {1, {"0.6", "0.3", "0.9"}, {6, 3, 9}, {true, false, false}},
        // Max Points 0 is extra credit: never a candidate, so it neither counts towards the
        // rounds nor is dropped itself.
        {5, {"5", "9", "2"}, {10, 10, 0}, {true, false, false}},
        {1, {"5", "2"}, {10, 0}, {false, false}},
    };
    for (const auto& c : cases) {
        ClassFixture f(datatest::Cats{{"HW", "100"}});
        for (size_t i = 0; i < c.scores.size(); ++i) f.Assignment(std::string(1, static_cast<char>('A' + i)), "HW", c.max[i]);
        f.cls->CategoryDrops[0] = c.drops;
        studenttype& s = f.Student("S", c.scores);
        ComputeClassGrades(*f.cls);
        for (size_t i = 0; i < c.scores.size(); ++i)
            EXPECT_EQ(s.WorkingScores[i] == kSkipScore, c.skipped[i]) << "drops " << c.drops << " item " << i;
    }

    // Drops are chosen over the whole year: term 1's only score goes, term 2 keeps both of its.
    ClassFixture f(datatest::Cats{{"HW", "100"}});
    f.cls->TermStartDates = {"08-01-2000", "01-01-2001"};
    f.cls->TermEndDates = {"12-31-2000", "06-30-2001"};
    f.cls->TermNames = {"1", "2"};
    f.cls->TI = 2;
    f.cls->CategoryDrops[0] = 1;
    f.Assignment("T1", "HW", 10, "Normal", "08-01-2000");
    f.Assignment("T2", "HW", 10, "Normal", "01-01-2001");
    f.Assignment("T3", "HW", 10, "Normal", "01-01-2001");
    studenttype& s = f.Student("S", {"4", "8", "10"});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.WorkingScores, (std::vector<std::string>{kSkipScore, "8", "10"}));
    EXPECT_EQ(s.TermPercent[1], "0.0");
    EXPECT_EQ(s.TermPercent[2], "90");
    EXPECT_EQ(s.TermPercent[0], "45");
}

TEST(GradeComputation, ScoreConversions) {
    ClassFixture f(datatest::Cats{{"Tests", "100"}});
    const int a20 = f.Assignment("Twenty", "Tests", 20);
    const int gpa = f.Assignment("Gpa", "Tests", 100);
    const int gpa50 = f.Assignment("Gpa50", "Tests", 50);
    SetAssignmentField(*f.cls, gpa, "Grade Method", "~none");  // unknown curve: falls back
    f.cls->CategoryScales[0] = "Default GradeScale";
    struct {
        int assignment;
        const char* raw;
        const char* working;
    } cases[] = {
        {a20, "A", "19"}, {a20, "a ", "19"}, {a20, "Exempt", kSkipScore}, {a20, "85", "85"},
        {a20, "", kSkipScore}, {a20, "X", "X"}, {a20, "-2", "-2"}, {a20, " 7", " 7"},
        {a20, "P", "12"},  // of two steps with one symbol the later one counts
    };
    AddGradeDescription(GlobalScales, 1, "P", 50, 0, 0, "", 80, 0);
    AddGradeDescription(GlobalScales, 1, "P", 40, 0, 0, "", 60, 0);
    for (const auto& c : cases) {
        studenttype& s = f.Student("S", {});
        s.RawScores[size_t(c.assignment - 1)] = c.raw;
        PrepareWorkingScores(*f.cls, &s);
        EXPECT_EQ(s.WorkingScores[size_t(c.assignment - 1)], c.working) << c.raw;
    }
    // Grade-point scale: exact symbols and interpolation, both as points of Max Points.
    ScaleSetType& set = GlobalScales;
    const int g = FindGradeScale(set, "GPA GradeScale", -1);
    ASSERT_GE(g, 1);
    SetAssignmentField(*f.cls, gpa, "Grade Method", "");
    f.cls->CategoryScales[0] = "GPA GradeScale";
    struct {
        int assignment;
        const char* raw;
        const char* working;
    } gpaCases[] = {{gpa, "3.5", "95"}, {gpa, "3.0", "90"}, {gpa50, "3.0", "45"},
                    {gpa50, "3.5", "47.5"}, {gpa, "5", "5"}, {gpa, "0.005", "30"}};
    for (const auto& c : gpaCases) {
        studenttype& s = f.Student("S", {});
        s.RawScores[size_t(c.assignment - 1)] = c.raw;
        PrepareWorkingScores(*f.cls, &s);
        EXPECT_EQ(s.WorkingScores[size_t(c.assignment - 1)], c.working) << c.raw << " on " << c.assignment;
    }
}

// Every symbol credits a share of the assignment's Max Points; a multiplier symbol's share is
// its multiplier times its credit, so a half-credit symbol is half of a 20-point quiz (10), not
// 50 points on it.
TEST(GradeComputation, SymbolsCreditTheirShareOfMaxPoints) {
    ClassFixture f(datatest::Cats{{"Tests", "100"}});
    AddGradeDescription(GlobalScales, 1, "HALF", 0, 0, kSpecialMultiplier, "0.5", 100, 0);
    AddGradeDescription(GlobalScales, 1, "DBL", 0, 0, kSpecialMultiplier, "2", 50, 0);
    AddGradeDescription(GlobalScales, 1, "GOOD", 0, 0, 0, "", 80, 0);
    struct {
        double max;
        const char* raw;
        const char* working;
    } cases[] = {
        {100, "half", "50"}, {20, "HALF", "10"}, {50, "half ", "25"}, {0, "HALF", "0"},
        {100, "DBL", "100"}, {20, "dbl", "20"},  {50, "DBL", "50"},
        {100, "GOOD", "80"}, {20, "good", "16"}, {50, "GOOD", "40"},
    };
    for (const auto& c : cases) {
        const int j = f.Assignment("Quiz", "Tests", c.max);
        studenttype& s = f.Student("S", {});
        s.RawScores[size_t(j - 1)] = c.raw;
        PrepareWorkingScores(*f.cls, &s);
        EXPECT_EQ(s.WorkingScores[size_t(j - 1)], c.working) << c.raw << " of " << c.max;
    }
}

TEST(GradeComputation, CurvedAssignments) {
    ClassFixture f(datatest::Cats{{"Tests", "100"}});
    CopyGradeScale(GlobalScales, "~Curve:Quiz", 0, f.cls->IDNOC);
    const int curve = GradeScaleCount(GlobalScales);
    GlobalScales.Scales[size_t(curve - 1)].Steps[1].MinPercent = 70;  // B
    GlobalScales.Scales[size_t(curve - 1)].Steps[2].MinPercent = 60;  // C
    const int q = f.Assignment("Quiz", "Tests", 100);
    SetAssignmentField(*f.cls, q, "Grade Method", "~Curve:Quiz");
    struct {
        const char* raw;
        const char* working;
    } cases[] = {{"72", "85"}, {"65", "75"}, {"B", "85"}, {"", kSkipScore}, {"95", "95"},
                 {"X", "0"},  // reads 0 points, which the curve grades "F"
                 {"Exempt", kSkipScore}};
    for (const auto& c : cases) {
        studenttype& s = f.Student("S", {c.raw});
        PrepareWorkingScores(*f.cls, &s);
        EXPECT_EQ(s.WorkingScores[0], c.working) << c.raw;
        EXPECT_EQ(s.RawScores[0], c.raw);
    }
    EXPECT_EQ(GetAssignmentField(*f.cls, q, "Grade Method"), "~Curve:Quiz");
    // Another class does not see the curve: its assignment falls back to the category's scale.
    f.cls->IDNOC += 1000;
    studenttype& s = f.Student("S", {"72"});
    PrepareWorkingScores(*f.cls, &s);
    EXPECT_EQ(s.WorkingScores[0], "72");
}

TEST(GradeComputation, RoundingAndTerms) {
    EXPECT_EQ(RoundHalfUp(89.5), 90);
    EXPECT_EQ(RoundHalfUp(89.49), 89);
    EXPECT_EQ(RoundHalfUp(-2.5), -2);

    ClassFixture f(datatest::Cats{{"Tests", "100"}});
    f.cls->TermStartDates = {"09-01-2026", "01-10-2027", "03-01-2027"};
    f.cls->TermEndDates = {"01-09-2027", "02-28-2027", "06-01-2027"};
    f.cls->TermNames = {"Fall", "Winter", "Spring"};
    f.cls->TI = 3;
    f.Assignment("T1", "Tests", 200, "Normal", "09-01-2026");
    f.Assignment("T2", "Tests", 200, "Normal", "01-10-2027");
    f.Assignment("Lost", "Tests", 100, "Normal", "05-05-2027");  // no term starts then
    studenttype& s = f.Student("S", {"179", "180", "0"});
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.TermPercent[1], "90");  // 89.5 rounds up
    EXPECT_EQ(s.TermPercent[2], "90");
    EXPECT_EQ(s.TermPercent[3], "0.0");  // no assignment: does not count in the final
    EXPECT_EQ(s.TermPercent[0], "90");
    EXPECT_EQ(s.TermEarned[0], "359");
    EXPECT_EQ(s.TermPossible[0], "400");
    EXPECT_EQ(f.cls->TermPossiblePoints[0], "400");
    s.RawScores[0] = "178";  // 89
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.TermPercent[1], "89");
    EXPECT_EQ(s.TermPercent[0], "90");  // (89 + 90) / 2 = 89.5
    s.RawScores[1] = "";
    ComputeClassGrades(*f.cls);
    EXPECT_EQ(s.TermPercent[2], "0.0");  // all blank: 0 and still counted
    EXPECT_EQ(s.TermPercent[0], "45");
}

// Weighted results that are halves when worked by hand round up, although the binary sum of
// the weighted percentages comes out a hair below the half.
TEST(GradeComputation, WeightedHalvesRoundUp) {
    struct {
        Cats categories;
        std::vector<std::pair<std::string, double>> assignments;  // category, Max Points
        std::vector<std::string> scores;
        const char* term;
    } cases[] = {
        // 11/15 x 35 % + 17/30 x 65 % = 25.67 + 36.83 = 62.5
        {{{"Tests", "35"}, {"Homework", "65"}}, {{"Tests", 15}, {"Homework", 30}}, {"11", "17"}, "63"},
        // 9/30 x 80 % + 57/120 x 20 % = 24 + 9.5 = 33.5
        {{{"Tests", "80"}, {"Homework", "20"}},
         {{"Tests", 30}, {"Homework", 30}, {"Homework", 50}, {"Homework", 40}},
         {"9", "28", "22", "7"},
         "34"},
        // 9/12 x 70 % + 21/70 x 30 % = 52.5 + 9 = 61.5
        {{{"Tests", "70"}, {"Homework", "30"}}, {{"Tests", 12}, {"Homework", 20}, {"Homework", 50}}, {"9", "19", "2"}, "62"},
        // what lies below a half still rounds down: 11/15 x 35 % + 16/30 x 65 % = 60.33
        {{{"Tests", "35"}, {"Homework", "65"}}, {{"Tests", 15}, {"Homework", 30}}, {"11", "16"}, "60"},
    };
    for (const auto& c : cases) {
        ClassFixture f(c.categories);
        for (size_t i = 0; i < c.assignments.size(); ++i)
            f.Assignment("A" + std::to_string(i), c.assignments[i].first, c.assignments[i].second);
        studenttype& s = f.Student("S", c.scores);
        ComputeClassGrades(*f.cls);
        EXPECT_EQ(s.TermPercent[1], c.term) << c.scores[0] << " " << c.scores[1];
        EXPECT_EQ(s.TermPercent[0], c.term);
    }
}

TEST(GradeComputation, MissingStandardFieldChangesNothing) {
    ClassFixture f(datatest::Cats{{"Tests", "100"}});
    f.Assignment("T", "Tests", 100);
    studenttype& s = f.Student("S", {"50"});
    f.cls->HeaderFieldNames[1] = "Period";  // "Term" gone
    ComputeClassGrades(*f.cls);
    EXPECT_TRUE(s.TermPercent.empty());
}
}  // namespace grade_computation_test
