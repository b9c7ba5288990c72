#pragma once
// The class's ties to lesson planners, without a window: the list of planners the Options
// page offers to combine with the class's own planner (the LESSONS index), and renaming the
// class's planner file when the class gets a new name.
#include <string>
#include <vector>

namespace gradebook {

// Item 0 "Do not combine with another planner.", then every LESSONS entry's display name.
std::vector<std::string> PlannerCombineItems();
// The item whose entry's file equals the class's LFILEN, else 0.
int PlannerCombineItemOf(const std::string& lfilen);
// The file an item stands for: empty for item 0 and for items beyond the index.
std::string PlannerCombineFile(int item);

// The first LESSONS entry (1-based, -1 when none) whose planner file exists and whose
// [Lesson] CNAME is the class name (both upper-cased), with that entry's file, name and comment.
int FindClassPlanner(const std::string& className, std::string& file, std::string& name, std::string& comment);

// The first LESSONS planner file that exists and whose [Lesson] CNAME is the old name (both
// upper-cased) gets CNAME := the new name and LNAME := "Planner for " + new name. Returns
// the file written, empty when no planner belongs to the old name.
std::string RenamePlannerFile(const std::string& oldName, const std::string& newName);

}  // namespace gradebook
