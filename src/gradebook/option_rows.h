#pragma once
// The rows of the gradebook's Options page without a window: which option rows the open
// class shows (some only under a condition) and the value each shows. The close check puts
// the cursor into the "Class Name" row's value cell when the class still has no name.
#include <string>
#include <vector>

#include "data/class_object.h"

namespace gradebook {

// The labels of the option rows, in order, for the class.
std::vector<std::string> OptionRowLabels(const data::gradebooktype& c);
// The 1-based row of a label, -1 when the class shows no such row.
int OptionRowOf(const std::vector<std::string>& rows, const std::string& label);
// The value a row shows.
std::string OptionRowValue(const data::gradebooktype& c, const std::string& label);

}  // namespace gradebook
