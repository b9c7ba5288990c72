#pragma once
// The rules of the grade sheet's edits, without a window: what a typed score, a ticked check
// box, a header value or an assignment name does to the open class, the warnings when an edit
// ends (a letter that is no grade, a score above the maximum), switching an assignment to
// check marks and taking Max Points from a registered test. Every change goes straight into
// the class object and the grades are computed again; messages and questions go through the
// dialog service. The window marks the class modified and runs the auto-save check first.
#include <functional>
#include <string>

#include "data/class_object.h"
#include "gradebook/grade_sheet_layout.h"

namespace gradebook {

// Where a check box was ticked: a tick on a check-mark assignment whose Max Points is 0 stores
// "0", with a warning on the grade sheet and silently in the student page's grade row.
enum class TCheckPage { cpGradeSheet, cpStudentPage };

enum class TEditOutcome {
    eoNone,       // nothing changed
    eoRedraw,     // values changed: redraw the sheet
    eoRedrawStudent,  // one student's score and results changed: redraw that student's row
    eoRefused,    // the style forbids the edit: the current row goes to the Test Style row
    eoRelayout,   // the sheet's layout changed (a Test Style): set the grids up again
};

class TGradeSheetEdits {
public:
    TGradeSheetEdits(data::gradebooktype& c, const TGradeSheetLayout& layout, TGradeSheetEditState& state)
        : c_(c), layout_(layout), state_(state) {}

    // The Options page's attendance maximum question for an "Attendance" assignment whose
    // Max Points the teacher tried to change. Unset: nothing.
    std::function<void(int assignment)> ShowAttendanceMaxOption;
    // Runs before a typed score of a "Fixed" or "Attendance" assignment is refused with its
    // message: the grade sheet moves its cursor to the Test Style row, so the teacher reads
    // why with the row to change in view. Unset: nothing.
    std::function<void()> BeforeStyleRefusal;

    // A typed text in a student's cell of an assignment column (not a check box).
    TEditOutcome EditScore(int col, int row, const std::string& text);
    // A check box ticked or cleared, on the grade sheet or in the student page's grade row.
    TEditOutcome EditCheck(int col, int row, bool checked, TCheckPage page = TCheckPage::cpGradeSheet);
    // A header row (row 2 .. fixed rows) of an assignment column.
    TEditOutcome EditHeader(int col, int row, const std::string& text);
    // Row 1 of an assignment column: the assignment's name.
    TEditOutcome EditName(int col, const std::string& text);
    // A cell of the Student Info view.
    TEditOutcome EditStudentInfo(int col, int row, const std::string& text);
    // The end of an edit of a student's score cell: the warnings, then the student's grades.
    TEditOutcome EndScoreEdit(int col, int row);
    // Keeps a check-box cell's raw score when its edit begins; puts it back when that edit is
    // undone (true when it did).
    void KeepCheckBeforeEdit(int col, int row);
    bool PutBackCheck(int col, int row);

    // Makes an assignment a check-mark assignment; false when the teacher declines.
    bool SwitchToCheckMarks(int j);
    // With Max Points 0, offers the points of a registered test of the assignment's name.
    bool OfferMaxPointsFromTest(int j);

private:
    data::gradebooktype& c_;
    const TGradeSheetLayout& layout_;
    TGradeSheetEditState& state_;
};

}  // namespace gradebook
