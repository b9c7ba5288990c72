// Team sets: random teams, typed team numbers, team projects and deleting a set.
#include "gradebook/team_rules.h"

#include <algorithm>
#include <vector>

#include "data/common_helpers.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"

namespace gradebook {

void AssignTeamsRandomly(data::gradebooktype& c, const std::string& field, int size) {
    const int f = data::StudentFieldIndex(c, field);
    if (f < 1) return;
    size = std::max(size, 1);
    std::vector<int> free;
    for (int n = 1; n <= data::StudentCount(c); ++n)
        if (data::GetStudentField(c, f, n).empty()) free.push_back(n);
    // A shuffle of the students without a team, dealt in turn.
    for (int i = static_cast<int>(free.size()) - 1; i > 0; --i) std::swap(free[size_t(i)], free[size_t(fw::Random(i + 1))]);
    const int count = static_cast<int>(free.size());
    const int teams = count / size + (count % size != 0 ? 1 : 0);
    for (int i = 0; i < count; ++i) data::SetStudentField(c, f, free[size_t(i)], fw::IntToStr(i % teams + 1));
}

std::string CreateTeamSet(data::gradebooktype& c, int size) {
    const std::string name = data::NewTeamSetName(c);
    data::AddStudentField(c, name);
    c.TeamSetNames.push_back(name);
    c.TEM = static_cast<int32_t>(c.TeamSetNames.size());
    AssignTeamsRandomly(c, name, size);
    return name;
}

void DeleteTeamSet(data::gradebooktype& c, const std::string& name) {
    data::DeleteStudentField(c, name);
    auto it = std::find(c.TeamSetNames.begin(), c.TeamSetNames.end(), name);
    if (it != c.TeamSetNames.end()) c.TeamSetNames.erase(it);
    c.TEM = static_cast<int32_t>(c.TeamSetNames.size());
    for (int j = 1; j <= c.NE; ++j)
        if (data::GetAssignmentField(c, j, "Test Style") == name) data::SetAssignmentField(c, j, "Test Style", "Normal");
}

TTeamEntry SetTeamNumber(data::gradebooktype& c, const std::string& teamSet, int n, const std::string& text) {
    const int f = data::StudentFieldIndex(c, teamSet);
    if (f < 1 || !data::StudentAt(c, n)) return TTeamEntry::teIgnored;
    std::string trimmed = text;
    data::TrimLeadingBlanks(trimmed);
    data::TrimTrailingBlanks(trimmed);
    // A text that is no number reads as 0, so an emptied cell leaves the number as it was.
    const int32_t b = data::SafeStrToInt(trimmed);
    if (b > kMaxTeamNumber) return TTeamEntry::teTooLarge;
    if (b < 1) return TTeamEntry::teIgnored;
    data::SetStudentField(c, f, n, fw::IntToStr(b));
    return TTeamEntry::teStored;
}

void SetAssignmentTeamSet(data::gradebooktype& c, int j, const std::string& teamSet) {
    data::SetAssignmentField(c, j, "Test Style", teamSet);
    const int f = data::StudentFieldIndex(c, teamSet);
    if (f < 1) return;
    const int teams = data::MaxFieldNumber(c, teamSet);
    for (int t = 1; t <= teams; ++t) {
        const data::studenttype* first = nullptr;
        for (int n = 1; n <= data::StudentCount(c) && !first; ++n)
            if (data::StudentFieldNumber(c, teamSet, n) == t) first = data::StudentAt(c, n);
        if (!first || static_cast<size_t>(j) > first->RawScores.size() || first->RawScores[size_t(j - 1)].empty()) continue;
        // The first member's score as it stands: a grade symbol stays a symbol.
        data::SetTeamScore(c, j, teamSet, first->RawScores[size_t(j - 1)], t);
    }
}

}  // namespace gradebook
