#include "gradebook/student_fields.h"

#include "framework/core/pascal.h"

namespace gradebook {

namespace {

constexpr int kPasswordCreated = 2;
const char* const kNotYetCreated = "Not Yet Created/Emailed";

}  // namespace

std::vector<std::string> StudentListItems(const data::gradebooktype& c) {
    std::vector<std::string> items;
    for (const auto& s : c.Students)
        if (!s->FieldValues.empty()) items.push_back(s->FieldValues[0]);
    return items;
}

std::string StudentNumText(int n, int count) {
    return "Student # " + fw::IntToStr(n) + " of " + fw::IntToStr(count) + " students";
}

int FieldGridRowCount(const data::gradebooktype& c) { return static_cast<int>(c.StudentFieldNames.size()) + 2; }

TFieldRowKind FieldRowKind(const data::gradebooktype& c, int row) {
    const int fields = static_cast<int>(c.StudentFieldNames.size());
    if (row == fields + 1) return TFieldRowKind::frStudentPassword;
    if (row == fields + 2) return TFieldRowKind::frParentPassword;
    if (row >= 1 && row <= fields && c.StudentFieldNames[size_t(row - 1)] == "General Notes")
        return TFieldRowKind::frNotes;
    return TFieldRowKind::frField;
}

std::string FieldGridCell(const data::gradebooktype& c, int n, int col, int row) {
    const int fields = static_cast<int>(c.StudentFieldNames.size());
    if (row < 1 || row > fields + 2) return "";
    const data::studenttype* s = n >= 1 ? data::StudentAt(c, n) : nullptr;
    switch (FieldRowKind(c, row)) {
        case TFieldRowKind::frStudentPassword:
            if (col == 1) return "Student Password";
            if (!s) return "";
            return s->StudentPasswordState == kPasswordCreated ? s->StudentPassword : kNotYetCreated;
        case TFieldRowKind::frParentPassword:
            if (col == 1) return "Parent Password";
            if (!s) return "";
            return s->ParentPasswordState == kPasswordCreated ? s->ParentPassword : kNotYetCreated;
        default:
            if (col == 1) return c.StudentFieldNames[size_t(row - 1)];
            return s ? data::GetStudentField(c, row, n) : "";
    }
}

}  // namespace gradebook
