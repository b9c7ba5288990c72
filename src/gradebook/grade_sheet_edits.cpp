#include "gradebook/grade_sheet_edits.h"
#include "gradebook/team_rules.h"

#include "data/common_helpers.h"
#include "data/date_texts.h"
#include "data/grade_computation.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

bool HasLetter(const std::string& text) {
    for (unsigned char ch : text)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
    return false;
}

std::string TrimBlanks(std::string text) {
    data::TrimLeadingBlanks(text);
    data::TrimTrailingBlanks(text);
    return text;
}

}  // namespace

TEditOutcome TGradeSheetEdits::EditScore(int col, int row, const std::string& text) {
    const int j = layout_.AssignmentAt(col);
    const int n = layout_.StudentAt(row);
    data::studenttype* s = data::StudentAt(c_, n);
    if (j == 0 || !s) return TEditOutcome::eoNone;
    if (s->RawScores.size() < static_cast<size_t>(c_.NE)) s->RawScores.resize(static_cast<size_t>(c_.NE));
    std::string& raw = s->RawScores[static_cast<size_t>(j - 1)];
    const bool changed = text != raw;
    const std::string style = layout_.AssignmentStyle(j);
    if (layout_.HeaderRow(THeaderField::hfTestStyle) > 0 && (style == "Fixed" || style == "Attendance")) {
        if (BeforeStyleRefusal) BeforeStyleRefusal();
        fw::ShowMessage("This exam style is of type " + style + " and the grade may not be changed without changing the test style to " +
                        "Normal" + ".");
        return TEditOutcome::eoRefused;
    }
    if (!changed) return TEditOutcome::eoNone;
    state_.LastChangedRow = row;
    raw = TrimBlanks(text);
    state_.EditedStudent = n;
    state_.ScoreChanged = true;
    // A team assignment: the whole team gets the score.
    if (std::find(c_.TeamSetNames.begin(), c_.TeamSetNames.end(), style) != c_.TeamSetNames.end()) {
        const int team = data::StudentFieldNumber(c_, style, n);
        if (team >= 1) {
            data::SetTeamScore(c_, j, style, raw, team);
            state_.TeamScoreChanged = true;
            return TEditOutcome::eoRedraw;
        }
    }
    return TEditOutcome::eoRedrawStudent;
}

TEditOutcome TGradeSheetEdits::EditCheck(int col, int row, bool checked, TCheckPage page) {
    const int j = layout_.AssignmentAt(col);
    const int n = layout_.StudentAt(row);
    data::studenttype* s = data::StudentAt(c_, n);
    if (j == 0 || !s) return TEditOutcome::eoNone;
    if (s->RawScores.size() < static_cast<size_t>(c_.NE)) s->RawScores.resize(static_cast<size_t>(c_.NE));
    std::string value = "0";
    if (checked) {
        value = data::GetAssignmentField(c_, j, "Max Points");
        if (value == "0" && page == TCheckPage::cpGradeSheet)
            fw::ShowMessage("Warning: You may not check this assignment until you set the maximum number of points.");
    }
    std::string& raw = s->RawScores[static_cast<size_t>(j - 1)];
    if (raw != value) state_.LastChangedRow = row;
    raw = value;
    data::ComputeStudentGrade(c_, nullptr);
    return TEditOutcome::eoRedraw;
}

void TGradeSheetEdits::KeepCheckBeforeEdit(int col, int row) {
    state_.CheckStudent = -1;
    state_.CheckAssignment = 0;
    state_.CheckRaw.clear();
    if (!layout_.IsCheckCell(col, row)) return;
    const int j = layout_.AssignmentAt(col);
    const int n = layout_.StudentAt(row);
    const data::studenttype* s = data::StudentAt(c_, n);
    if (j == 0 || !s) return;
    state_.CheckStudent = n;
    state_.CheckAssignment = j;
    state_.CheckRaw = static_cast<size_t>(j) <= s->RawScores.size() ? s->RawScores[static_cast<size_t>(j - 1)] : "";
}

bool TGradeSheetEdits::PutBackCheck(int col, int row) {
    const int j = layout_.AssignmentAt(col);
    const int n = layout_.StudentAt(row);
    data::studenttype* s = data::StudentAt(c_, n);
    if (!layout_.IsCheckCell(col, row) || j == 0 || !s || state_.CheckStudent != n || state_.CheckAssignment != j)
        return false;
    if (s->RawScores.size() < static_cast<size_t>(j)) s->RawScores.resize(static_cast<size_t>(j));
    s->RawScores[static_cast<size_t>(j - 1)] = state_.CheckRaw;
    state_.CheckStudent = -1;
    state_.CheckAssignment = 0;
    data::ComputeStudentGrade(c_, nullptr);
    return true;
}

TEditOutcome TGradeSheetEdits::EditHeader(int col, int row, const std::string& text) {
    const int j = layout_.AssignmentAt(col);
    if (j == 0 || !layout_.IsHeaderRow(row)) return TEditOutcome::eoNone;
    TEditOutcome outcome = TEditOutcome::eoRedraw;
    const std::string style = layout_.AssignmentStyle(j);
    if (row == layout_.HeaderRow(THeaderField::hfMaxPoints)) {
        if (style == "Extra Credit") {
            fw::ShowMessage("This exam is currently set to be an extra credit exam.  The max points for an extra credit exam "
                            "must always be 0.");
            return TEditOutcome::eoRedraw;
        }
        if (style == "Attendance") {
            if (ShowAttendanceMaxOption) ShowAttendanceMaxOption(j);
            return TEditOutcome::eoRedraw;
        }
        data::SetAssignmentField(c_, j, "Max Points", text);
    } else if (row == layout_.HeaderRow(THeaderField::hfTestStyle)) {
        if (text == style) return TEditOutcome::eoNone;
        if (text == "Normal" || text == "Fixed" || text == "Attendance") {
            data::SetAssignmentField(c_, j, "Test Style", text);
        } else if (text == "Check Mark") {
            SwitchToCheckMarks(j);
        } else if (text == "Extra Credit") {
            data::SetAssignmentField(c_, j, "Test Style", text);
            if (data::GetAssignmentField(c_, j, "Max Points") != "0") {
                data::SetAssignmentField(c_, j, "Max Points", "0");
                fw::ShowMessage("The maximum number of points will be changed to 0.  To give extra credit, enter any value "
                                "more than 0.");
            }
        } else if (data::AskYesNo("Student grades will be based on team scores instead of individual scores.  Are you sure "
                                  "you want to switch to " + text + "?")) {
            SetAssignmentTeamSet(c_, j, text);
        }
        outcome = TEditOutcome::eoRelayout;
    } else if (row == layout_.HeaderRow(THeaderField::hfDate)) {
        data::SetAssignmentField(c_, j, "Date", data::LocalDateToStored(text));
    } else if (row == layout_.HeaderRow(THeaderField::hfTerm)) {
        for (size_t t = 0; t < c_.TermNames.size() && t < c_.TermStartDates.size(); ++t)
            if (c_.TermNames[t] == text) data::SetAssignmentField(c_, j, "Term", c_.TermStartDates[t]);
    } else {
        data::SetAssignmentField(c_, j, layout_.HeaderFieldOfRow(row), text);
    }
    data::ComputeClassGrades(c_);
    data::ComputeStudentGrade(c_, nullptr);
    return outcome;
}

TEditOutcome TGradeSheetEdits::EditName(int col, const std::string& text) {
    const int j = layout_.AssignmentAt(col);
    if (j == 0) return TEditOutcome::eoNone;
    TEditOutcome outcome = TEditOutcome::eoNone;
    std::string& name = c_.AssignmentNames[static_cast<size_t>(j - 1)];
    if (text != name) {
        name = text;
        outcome = TEditOutcome::eoRedraw;
    }
    if (state_.NameListOpened) {
        state_.NameListOpened = false;
        if (OfferMaxPointsFromTest(j)) outcome = TEditOutcome::eoRedraw;
    }
    return outcome;
}

TEditOutcome TGradeSheetEdits::EditStudentInfo(int col, int row, const std::string& text) {
    const int n = layout_.StudentAt(row);
    if (n == 0 || col < 1) return TEditOutcome::eoNone;
    data::SetStudentField(c_, col, n, text);
    return TEditOutcome::eoRedraw;
}

TEditOutcome TGradeSheetEdits::EndScoreEdit(int col, int row) {
    if (layout_.IsStudentInfoView()) return TEditOutcome::eoNone;
    const int j = layout_.AssignmentAt(col);
    const int n = layout_.StudentAt(row);
    data::studenttype* s = data::StudentAt(c_, n);
    if (j == 0 || !s || layout_.IsCheckCell(col, row)) return TEditOutcome::eoNone;
    TEditOutcome outcome = TEditOutcome::eoNone;
    const std::string raw = static_cast<size_t>(j) <= s->RawScores.size() ? s->RawScores[static_cast<size_t>(j - 1)] : "";
    const bool letter = HasLetter(raw);
    if (letter) {
        data::PrepareWorkingScores(c_, s);
        const std::string working =
            static_cast<size_t>(j) <= s->WorkingScores.size() ? s->WorkingScores[static_cast<size_t>(j - 1)] : "";
        if (working == raw) fw::ShowMessage("Warning: The grade symbol " + raw + " is not a valid grade.");
    }
    const std::string max = data::GetAssignmentField(c_, j, "Max Points");
    const double score = letter ? 0.0 : data::SafeStrToFloat(raw);
    if (data::SafeStrToFloat(max) < score && layout_.AssignmentStyle(j) != "Extra Credit") {
        if (max != "0") {
            fw::ShowMessage("Warning: The grade you entered " + raw + " is more than the maximum points for this exam " + max + ".");
        } else if (data::AskYesNo("Warning: The grade you entered is more than the current maximum for this exam.  Do you "
                                  "want to change this exam to only be for extra credit points?")) {
            data::SetAssignmentField(c_, j, "Test Style", "Extra Credit");
            // Every student's score of the assignment is extra credit now.
            data::ComputeClassGrades(c_);
            outcome = TEditOutcome::eoRelayout;
        }
    }
    if (state_.ScoreChanged) {
        // A score given to a whole team changed every member's results, not the edited
        // student's alone; a new style above was computed for everyone already.
        if (state_.TeamScoreChanged && outcome != TEditOutcome::eoRelayout)
            data::ComputeStudentGrade(c_, nullptr);
        else if (outcome != TEditOutcome::eoRelayout)
            data::ComputeStudentGrade(c_, data::StudentAt(c_, state_.EditedStudent > 0 ? state_.EditedStudent : n));
        state_.ScoreChanged = false;
        // Only this student's results changed, unless the score went to a whole team.
        if (outcome == TEditOutcome::eoNone)
            outcome = state_.TeamScoreChanged ? TEditOutcome::eoRedraw : TEditOutcome::eoRedrawStudent;
    }
    state_.TeamScoreChanged = false;
    state_.EditedStudent = -1;
    return outcome;
}

bool TGradeSheetEdits::SwitchToCheckMarks(int j) {
    data::PrepareWorkingScores(c_, nullptr);
    const int m = data::SafeStrToInt(data::GetAssignmentField(c_, j, "Max Points"));
    bool mismatch = false;
    for (const auto& s : c_.Students) {
        if (static_cast<size_t>(j) > s->RawScores.size()) continue;
        const int v = data::SafeStrToInt(s->RawScores[static_cast<size_t>(j - 1)]);
        if (v != 0 && v != m) mismatch = true;
    }
    if (mismatch) {
        if (!data::AskYesNo("Are you sure you want to switch to checkmark grades?  Any raw grade which is not of value " +
                            fw::IntToStr(m) + " will be reset to 0 or no check."))
            return false;
        for (auto& s : c_.Students) {
            if (static_cast<size_t>(j) > s->RawScores.size()) continue;
            std::string& raw = s->RawScores[static_cast<size_t>(j - 1)];
            const int v = data::SafeStrToInt(raw);
            if (v != 0 && v != m) raw = "0";
        }
    }
    data::SetAssignmentField(c_, j, "Test Style", "Check Mark");
    return true;
}

bool TGradeSheetEdits::OfferMaxPointsFromTest(int j) {
    if (data::SafeStrToFloat(data::GetAssignmentField(c_, j, "Max Points")) != 0 || !data::SetupFile) return false;
    const std::string name = c_.AssignmentNames[static_cast<size_t>(j - 1)];
    bool changed = false;
    const int count = data::IndexEntryCount(data::TestIndex);
    for (int i = 1; i <= count; ++i) {
        std::string file, comment, display;
        data::GetIndexEntry(data::TestIndex, i, file, comment, display);
        if (display != name || !fw::FileExists(file)) continue;
        if (!data::AskYesNo("Would you like to set Max Points based on " + name + "?")) continue;
        data::CurrentTestFile = file;
        if (!data::LoadTestFile(false)) continue;
        data::SetAssignmentField(c_, j, "Max Points", data::FormatRounded(data::TestTotalPoints()));
        data::ComputeClassGrades(c_);
        data::ComputeStudentGrade(c_, nullptr);
        changed = true;
    }
    return changed;
}

}  // namespace gradebook
