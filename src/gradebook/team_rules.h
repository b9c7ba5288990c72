#pragma once
// Team sets without a window. A team set named S is also a student field S whose values are
// the students' team numbers (1 to 999, empty for no team); an assignment whose "Test Style"
// is S is a team project, one score per team.
#include <string>

#include "data/class_object.h"

namespace gradebook {

inline constexpr int kMaxTeamNumber = 999;

// Deals the students who have no value in field F yet to teams of at most size students, in
// a shuffled order (the program's random generator), one per team in turn: team sizes differ
// by at most one and no student already in a team is moved.
void AssignTeamsRandomly(data::gradebooktype& c, const std::string& field, int size);

// Makes a new team set ("Team Project " + n) and deals every student into teams of at most
// size; returns its name.
std::string CreateTeamSet(data::gradebooktype& c, int size);

// Removes the team set: its student field, its name, and the team-project style of the
// assignments that used it (back to "Normal").
void DeleteTeamSet(data::gradebooktype& c, const std::string& name);

// What typing a team number did.
enum class TTeamEntry { teStored, teTooLarge, teIgnored };
// A typed team number for student n in the team set: 1 to 999 is stored as a plain number
// ("07" as "7"), above 999 is refused, zero, negative numbers and other texts (an empty one
// too) are ignored.
TTeamEntry SetTeamNumber(data::gradebooktype& c, const std::string& teamSet, int n, const std::string& text);

// Makes assignment j a project of the team set: every member of a team gets the score of the
// team's first member; a team whose first member has no score is left as it is.
void SetAssignmentTeamSet(data::gradebooktype& c, int j, const std::string& teamSet);

}  // namespace gradebook
