// Team sets as rows of data: random teams, typed team numbers, team projects, deleting a set;
// and the general comments list (its lines, ticks and stored value).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/class_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/random.h"
#include "gradebook/gen_notes_form.h"
#include "gradebook/team_rules.h"
#include "small_class.h"

namespace team_rules_test {

using namespace gradebook;

namespace {

struct TeamClass : gradebooktest::SmallClass {
    explicit TeamClass(int students) : SmallClass(students) {}
    std::string Team(const std::string& set, int n) { return data::GetStudentField(*c, data::StudentFieldIndex(*c, set), n); }
    // Members per team number.
    std::map<std::string, int> Sizes(const std::string& set) {
        std::map<std::string, int> sizes;
        for (int n = 1; n <= data::StudentCount(*c); ++n) ++sizes[Team(set, n)];
        return sizes;
    }
};

}  // namespace

TEST(TeamRules, RandomTeamsAreDealtEvenly) {
    struct Row {
        int students, size;
        std::map<std::string, int> expected;
    };
    const Row rows[] = {
        {10, 4, {{"1", 4}, {"2", 3}, {"3", 3}}},
        {8, 4, {{"1", 4}, {"2", 4}}},
        {5, 20, {{"1", 5}}},
        {3, 0, {{"1", 1}, {"2", 1}, {"3", 1}}},  // below 1 counts as 1
        {0, 3, {}},
    };
    for (const Row& r : rows) {
        for (uint32_t seed : {1u, 77u, 123456u}) {
            fw::SetRandSeed(seed);
            TeamClass t(r.students);
            const std::string name = CreateTeamSet(*t.c, r.size);
            EXPECT_EQ(name, "Team Project 1");
            EXPECT_EQ(t.c->TeamSetNames, std::vector<std::string>{"Team Project 1"});
            EXPECT_EQ(t.c->TEM, 1);
            EXPECT_EQ(t.Sizes(name), r.expected) << r.students << " in " << r.size << " seed " << seed;
        }
    }
}

TEST(TeamRules, RandomTeamsNeverMoveAssignedStudents) {
    TeamClass t(6);
    data::AddStudentField(*t.c, "Teams");
    const int f = data::StudentFieldIndex(*t.c, "Teams");
    data::SetStudentField(*t.c, f, 2, "7");
    data::SetStudentField(*t.c, f, 5, "7");
    fw::SetRandSeed(42);
    AssignTeamsRandomly(*t.c, "Teams", 2);
    EXPECT_EQ(t.Team("Teams", 2), "7");
    EXPECT_EQ(t.Team("Teams", 5), "7");
    EXPECT_EQ(t.Sizes("Teams"), (std::map<std::string, int>{{"1", 2}, {"2", 2}, {"7", 2}}));
    // The deal follows the program's generator: the same seed gives the same teams.
    std::vector<std::string> first;
    for (int n = 1; n <= 6; ++n) first.push_back(t.Team("Teams", n));
    for (int n : {1, 3, 4, 6}) data::SetStudentField(*t.c, f, n, "");
    fw::SetRandSeed(42);
    AssignTeamsRandomly(*t.c, "Teams", 2);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(t.Team("Teams", n), first[size_t(n - 1)]);
}

TEST(TeamRules, NewTeamSetNamesSkipTakenFields) {
    TeamClass t(2);
    data::AddStudentField(*t.c, "Team Project 1");
    EXPECT_EQ(CreateTeamSet(*t.c, 2), "Team Project 2");
    EXPECT_EQ(CreateTeamSet(*t.c, 2), "Team Project 3");
}

TEST(TeamRules, TypedTeamNumbers) {
    struct Row {
        std::string typed;
        TTeamEntry outcome;
        std::string stored;
    };
    const Row rows[] = {
        {"07", TTeamEntry::teStored, "7"}, {" 12 ", TTeamEntry::teStored, "12"}, {"999", TTeamEntry::teStored, "999"},
        {"1000", TTeamEntry::teTooLarge, "3"}, {"0", TTeamEntry::teIgnored, "3"}, {"-2", TTeamEntry::teIgnored, "3"},
        {"abc", TTeamEntry::teIgnored, "3"}, {"", TTeamEntry::teIgnored, "3"}, {"   ", TTeamEntry::teIgnored, "3"},
    };
    for (const Row& r : rows) {
        TeamClass t(2);
        data::AddStudentField(*t.c, "Lab");
        data::SetStudentField(*t.c, data::StudentFieldIndex(*t.c, "Lab"), 1, "3");
        EXPECT_EQ(SetTeamNumber(*t.c, "Lab", 1, r.typed), r.outcome) << "[" << r.typed << "]";
        EXPECT_EQ(t.Team("Lab", 1), r.stored) << "[" << r.typed << "]";
    }
    TeamClass t(1);
    EXPECT_EQ(SetTeamNumber(*t.c, "No Such Set", 1, "2"), TTeamEntry::teIgnored);
}

TEST(TeamRules, TeamProjectGivesEveryMemberTheFirstMembersScore) {
    TeamClass t(7);
    data::AddAssignment(*t.c, "Poster", 10, 0, "");
    data::AddStudentField(*t.c, "Lab");
    t.c->TeamSetNames = {"Lab"};
    const int f = data::StudentFieldIndex(*t.c, "Lab");
    const int j = t.c->NE;
    // Team 1: students 1, 3; team 2: students 2, 4 (2 has no score); student 5 has no team;
    // team 3: students 6, 7, the first graded with a letter.
    const char* teams[] = {"1", "2", "1", "2", "", "3", "3"};
    const char* scores[] = {"9", "", "4", "6", "3", "B", "7"};
    for (int n = 1; n <= 7; ++n) {
        data::SetStudentField(*t.c, f, n, teams[n - 1]);
        data::StudentAt(*t.c, n)->RawScores[size_t(j - 1)] = scores[n - 1];
    }
    SetAssignmentTeamSet(*t.c, j, "Lab");
    EXPECT_EQ(data::GetAssignmentField(*t.c, j, "Test Style"), "Lab");
    const char* expected[] = {"9", "", "9", "6", "3", "B", "B"};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(data::StudentAt(*t.c, n)->RawScores[size_t(j - 1)], expected[n - 1]) << n;
}

TEST(TeamRules, DeletingATeamSetTurnsItsProjectsBackToNormal) {
    TeamClass t(4);
    data::AddAssignment(*t.c, "Poster", 10, 0, "");
    data::AddAssignment(*t.c, "Essay", 10, 0, "");
    fw::SetRandSeed(3);
    const std::string first = CreateTeamSet(*t.c, 2);
    const std::string second = CreateTeamSet(*t.c, 2);
    SetAssignmentTeamSet(*t.c, t.c->NE - 1, first);
    SetAssignmentTeamSet(*t.c, t.c->NE, second);
    DeleteTeamSet(*t.c, first);
    EXPECT_EQ(t.c->TeamSetNames, std::vector<std::string>{second});
    EXPECT_EQ(t.c->TEM, 1);
    EXPECT_EQ(data::StudentFieldIndex(*t.c, first), -1);
    EXPECT_EQ(data::GetAssignmentField(*t.c, t.c->NE - 1, "Test Style"), "Normal");
    EXPECT_EQ(data::GetAssignmentField(*t.c, t.c->NE, "Test Style"), second);
}

TEST(GeneralComments, ListLinesTicksAndStoredValue) {
    EXPECT_EQ(CommentListLine(3, "Works hard."), "3.  Works hard.");
    const std::string long300(300, 'x');
    EXPECT_EQ(CommentListLine(1, long300), "1.  " + std::string(255, 'x'));
    struct Row {
        std::vector<int32_t> numbers;
        int count;
        std::string stored;
    };
    const Row rows[] = {
        {{3, 1}, 3, "1,3"}, {{}, 2, ""}, {{2, 2}, 2, "2"}, {{0, 4, -1, 2}, 3, "2"}, {{5}, 5, "5"},
    };
    for (const Row& r : rows) {
        const std::vector<bool> ticked = TickedComments(r.numbers, r.count);
        EXPECT_EQ(static_cast<int>(ticked.size()), r.count);
        EXPECT_EQ(CommentNumbersText(ticked), r.stored);
    }
}
}  // namespace team_rules_test
