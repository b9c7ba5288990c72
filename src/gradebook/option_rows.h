#pragma once
// The rows of the gradebook's Options page without a window: which option rows the open
// class shows (some only under a condition), the value each shows, its drop-down list, its
// hint line, and what an edit of its value does to the class. The close check puts the
// cursor into the "Class Name" row's value cell when the class still has no name.
#include <string>
#include <vector>

#include "data/class_object.h"

namespace gradebook {

// Build switch: the lesson-planner features of the gradebook window are present.
inline constexpr bool PlannerSwitch = true;

// The labels of the option rows, in order, for the class.
std::vector<std::string> OptionRowLabels(const data::gradebooktype& c);
// The 1-based row of a label, -1 when the class shows no such row.
int OptionRowOf(const std::vector<std::string>& rows, const std::string& label);
// The value a row shows.
std::string OptionRowValue(const data::gradebooktype& c, const std::string& label);

// The drop-down list of a row's value cell (no items: a plain text cell).
struct TOptionDropDown {
    std::vector<std::string> Items;
    int VisibleRows = 0;
};
TOptionDropDown OptionDropDown(const std::string& label);

// The hint line shown for a row ("" hides it).
std::string OptionHint(const std::string& label);

// What the window does after an option edit.
enum class TOptionEffect { oeNone, oeRefresh, oeCaption };
// Stores an edited value of a row in the class.
TOptionEffect ApplyOptionEdit(data::gradebooktype& c, const std::string& label, const std::string& text);

}  // namespace gradebook
