#pragma once
// The student page's lists without a window: the entries of the student drop-down, the
// "Student # n of m students" line, and the rows of the field grid (one per student field,
// then the two web passwords) with the text and kind of every cell.
#include <string>
#include <vector>

#include "data/class_object.h"

namespace gradebook {

// The first field value of every student that has field values, in class order.
std::vector<std::string> StudentListItems(const data::gradebooktype& c);
std::string StudentNumText(int n, int count);

enum class TFieldRowKind { frField, frNotes, frStudentPassword, frParentPassword };

// Rows: the student fields, then "Student Password" and "Parent Password".
int FieldGridRowCount(const data::gradebooktype& c);
TFieldRowKind FieldRowKind(const data::gradebooktype& c, int row);
// Column 1 the row's name; column 2 the value of student n (0: none shown).
std::string FieldGridCell(const data::gradebooktype& c, int n, int col, int row);

}  // namespace gradebook
