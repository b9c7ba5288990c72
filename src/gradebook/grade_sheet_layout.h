#pragma once
// The grade sheet's layout without a window: which rows and columns the sheet has for the
// open class and the look-out selection (the header rows of the assignment fields, the fixed
// columns with the term and final results, the assignment columns of the whole year or of one
// term and category, or the Student Info view), the text of every cell, every cell's kind
// (read-only, grey, push button, drop-down list, typing combo, date drop-down, check box) and
// the lines of the drop-down lists. The grid asks the window, the window asks this class.
#include <string>
#include <vector>

#include "data/class_object.h"

namespace gradebook {

// The named header fields the sheet knows, in the order their rows are looked up.
enum class THeaderField { hfCategory, hfWeight, hfTerm, hfMaxPoints, hfDate, hfTestStyle, hfGradeMethod };
inline constexpr int kHeaderFieldCount = 7;
const char* HeaderFieldName(THeaderField f);

enum class TCellButton { cbNone, cbNormal, cbComboList, cbComboTyping, cbDateTime };

// How one cell is set up.
struct TCellSetup {
    bool ReadOnly = false;
    bool Grey = false;
    TCellButton Button = TCellButton::cbNone;
    bool Check = false;
    bool NameFont = false;  // the bold blue grid font of the names row
    bool operator==(const TCellSetup&) const = default;
};

// A drop-down list: its lines and how many show at once.
struct TComboList {
    std::vector<std::string> Items;
    int VisibleRows = 0;
    bool IsTestNames = false;  // the list of registered tests on the names row
};

// Edit state of the sheet that lives as long as the window.
struct TGradeSheetEditState {
    int EditedStudent = -1;     // student whose score this edit changed
    bool ScoreChanged = false;
    bool TeamScoreChanged = false;  // the edit gave the score to the student's whole team
    int LastChangedRow = -1;    // grid row of the last changed score
    bool NameListOpened = false;
    // A check-box score as it was when its edit began (student, assignment, raw score), for
    // the edit's undo: the box shows no tick for an empty score and for 0 alike.
    int CheckStudent = -1;
    int CheckAssignment = 0;
    std::string CheckRaw;
};

class TGradeSheetLayout {
public:
    // The class shown (not owned); nullptr shows nothing.
    void Attach(const data::gradebooktype* c) { class_ = c; }
    const data::gradebooktype* Class() const { return class_; }

    // Look-out selection: term 0 is the whole year; with it, category 1 is the Student Info
    // view; within a term, category 0 is all of the term's assignments.
    int SelectedTerm = 0;
    int SelectedCategory = 0;

    // Finds the header rows and the fixed counts; then fills the column map.
    void LocateHeaderRows();
    // The grid row of a named header field, -1 when the class has no such field.
    int HeaderRow(THeaderField f) const { return headerRows_[static_cast<int>(f)]; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    // Term result columns after the final grade column.
    int TermColumnCount() const;

    bool IsStudentInfoView() const { return SelectedTerm == 0 && SelectedCategory == 1; }
    // Columns shown for assignments (student fields in the Student Info view); with a term
    // selected it fills ColumnMap.
    int VisibleAssignmentCount();
    const std::vector<int>& ColumnMap() const { return columnMap_; }
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // The layout as the grid takes it: header rows, fixed counts, column map and counts.
    void Rebuild();

    // As the grade sheet maps columns: the column itself without a term, else fixed columns +
    // the assignment the map names for (column - fixed columns); columns outside unchanged.
    int AssignmentOfColumn(int col) const;
    // The assignment number (1..NE) shown in an assignment column, 0 for any other column.
    int AssignmentAt(int col) const;
    // The student number (1..) of a student row, 0 for header rows.
    int StudentAt(int row) const;
    int RowOfStudent(int n) const { return n + (IsStudentInfoView() ? 1 : fixedRows_); }
    bool IsAssignmentColumn(int col) const { return AssignmentAt(col) > 0; }
    bool IsHeaderRow(int row) const { return row >= 2 && row <= fixedRows_; }
    // The header field name of a header row ("" outside).
    std::string HeaderFieldOfRow(int row) const;

    std::string CellText(int col, int row) const;
    // A student cell of a "Check Mark" assignment.
    bool IsCheckCell(int col, int row) const;
    bool IsChecked(int col, int row) const;
    TCellSetup CellSetup(int col, int row) const;
    // The drop-down list of a cell (no items: no list).
    TComboList ComboListOf(int col, int row) const;

    // The text of a student's result for term t (0: the whole year), with the letter grade.
    std::string ResultText(int n, int t) const;
    // The term whose start date is the value (0 when none).
    int TermOfStartDate(const std::string& start) const;
    std::string AssignmentStyle(int j) const;

private:
    int ResultTermOfColumn(int col) const;
    const data::gradebooktype* class_ = nullptr;
    int headerRows_[kHeaderFieldCount] = {-1, -1, -1, -1, -1, -1, -1};
    int fixedRows_ = 1;
    int fixedCols_ = 3;
    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<int> columnMap_;
};

}  // namespace gradebook
