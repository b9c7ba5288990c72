// Scores in the year's third stage: typed into a column of the grade sheet, pasted into it
// cell by cell from a spreadsheet's copied values, and imported from the main window through
// a driver that reads a spreadsheet's list of assignment, student and score, one per line.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "app/year_road.h"
#include "data/class_object.h"
#include "data/program_paths.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace year_stage_scores {

using namespace yearroad;

// The grade sheet's column of the assignment of that name, 0 when none shows it.
int ColumnOf(grid::TgdGrid& g, const std::string& assignment) {
    for (int col = 1; col <= g.Cols(); ++col)
        if (CellValue(g, col, 1) == assignment) return col;
    return 0;
}

// One item of the driver editor found by its text in its category, with the separator chosen
// from the "Follow Field" list (none when separator is negative).
void AddDriverLine(testsupport::FormDriver& d, int category, const std::string& text, int separator) {
    d.ChooseItem("DataCategories", category);
    const int line = d.Find<fw::TListBox>("DataLB").Items().IndexOf(text);
    ASSERT_GE(line, 0) << text;
    approad::AddDriverItem(d, category, line, separator, false);
}

constexpr int kCrLf = 1, kTab = 4;  // lines of the "Follow Field" list
constexpr int kStudentFields = 0, kMisc = 1, kStudentStatistics = 2, kTestFields = 3;

}  // namespace year_stage_scores

namespace yearroad {

using namespace year_stage_scores;

// The scores down the assignment's column from the first student: the column scrolled into
// view (the scroll bar), a click on the first student's cell, then for each student the
// old score erased and the score typed (or, with paste, copied from the spreadsheet and pasted with Ctrl+V) and Enter,
// which moves down to the next student.
void TeacherYear::TypeScores(gradebook::TStudentEditor& editor, const std::string& assignment,
                             const std::vector<std::string>& scores, bool paste) {
    testsupport::FormDriver d = Drive(editor);
    ASSERT_TRUE(ClickGradebookPage(d, editor, gradebook::kPageGradeSheet));
    data::gradebooktype& c = *editor.Class();
    grid::TgdGrid& g = *editor.AllGrid;
    const int col = ColumnOf(g, assignment);
    ASSERT_GT(col, 0) << assignment;
    ASSERT_EQ(static_cast<int>(scores.size()), data::StudentCount(c));
    g.SetLeftCol(std::max(g.FixedColCount() + 1, g.DataToDisplayCol(col)));
    Settle();
    const int first = static_cast<int>(c.HeaderFieldNames.size()) + 2;
    ClickCell(d, g, col, first);
    ASSERT_EQ(g.CurrentDataRow(), first);
    ASSERT_EQ(g.CurrentDataCol(), col);
    for (size_t row = 0; row < scores.size(); ++row) {
        const std::string& score = scores[row];
        // A score there already is erased first (End, then Backspace over it).
        const size_t old = CellValue(g, col, first + static_cast<int>(row)).size();
        if (old > 0) d.PressKey(fw::VK_END);
        for (size_t k = 0; k < old; ++k) d.PressKey(fw::VK_BACK);
        if (paste) {
            fw::Clipboard().SetAsText(score);
            d.PressKey('V', {fw::ssCtrl});
        } else {
            d.TypeKeys(score);
        }
        d.PressKey(fw::VK_RETURN);
        Settle();
    }
    const auto named = std::find(c.AssignmentNames.begin(), c.AssignmentNames.end(), assignment);
    ASSERT_NE(named, c.AssignmentNames.end());
    const size_t n = static_cast<size_t>(named - c.AssignmentNames.begin());
    for (size_t s = 0; s < scores.size(); ++s)
        EXPECT_EQ(data::StudentAt(c, static_cast<int>(s) + 1)->RawScores[n], scores[s])
            << assignment << " " << s;
    Scores[c.CLASSNAME][assignment] = scores;
}

// The scores driver, defined in the driver window: a loop over the lines of assignment name,
// student name (each followed by a tab) and raw score up to the line's end. The assignment's
// name finds the assignment, "Next Student" lets the student's name find the student.
void TeacherYear::MakeScoresDriver(testsupport::FormDriver& main) {
    Modals.Then([](testsupport::FormDriver& f) {
        EXPECT_EQ(f.Form().Caption(), "Select File");
        f.Click("NewFile");
    });
    Modals.Then([this](testsupport::FormDriver& d) {
        EXPECT_EQ(d.Form().Caption(), "Import/Export Class Data Driver Setup");
        AddDriverLine(d, kMisc, "Loop", -1);
        AddDriverLine(d, kTestFields, "Name", kTab);
        AddDriverLine(d, kMisc, "Next Student", -1);
        AddDriverLine(d, kStudentFields, "Name", kTab);
        AddDriverLine(d, kStudentStatistics, "Raw Score", kCrLf);
        AddDriverLine(d, kMisc, "End Loop", -1);
        approad::NameDriver(d, "Scores List", 1);
        Screenshot(d.Form(), "scores-driver");
        d.Click("OkButton");
    });
    ClickImportExport(main, 2, [this](uint64_t ms) { Advance(ms); });
    ASSERT_EQ(data::IndexEntryCount(data::DriversIndex), 2);
    EXPECT_EQ(IniValues(data::CurrentDriverFile, {"Driver/DN", "Driver/NF", "Driver3/KEY", "Driver3/FF", "Driver5/KEY",
                                                   "Driver6/KEY", "Driver6/FF"}),
              "Scores List,7,<EXAMF:Name>,#9,<STUDF:Name>,<STUDTF:Raw Score>,#13#10");
}

// A spreadsheet's list of scores (assignment, student, score, tab-separated, CR LF) imported
// into the existing class through the scores driver.
void TeacherYear::ImportScores(testsupport::FormDriver& main, const std::string& name,
                               const std::vector<std::pair<std::string, std::vector<std::string>>>& columns) {
    const std::vector<std::string>& students = Students.at(name);
    std::string list;
    for (const auto& [assignment, scores] : columns) {
        ASSERT_EQ(scores.size(), students.size()) << assignment;
        for (size_t s = 0; s < students.size(); ++s) list += assignment + "\t" + students[s] + "\t" + scores[s] + "\r\n";
    }
    const std::string file = Folder.File("scores-" + ClassFiles.at(name).substr(ClassFiles.at(name).rfind('/') + 1) + ".txt");
    testsupport::WriteFile(file, list);
    Modals.Then([](testsupport::FormDriver& f) {
        EXPECT_EQ(f.Form().Caption(), "Select File");
        const int at = f.Find<fw::TListBox>("TestLB").Items().IndexOf("Scores List");
        ASSERT_GE(at, 0);
        f.ChooseItem("TestLB", at);
    });
    // Not a new class: the class is chosen from the list.
    Dialogs.Answer(fw::IDNO);
    Modals.Then([&](testsupport::FormDriver& f) {
        EXPECT_EQ(f.Form().Caption(), "Select Class");
        const int at = f.Find<fw::TListBox>("TestLB").Items().IndexOf(name);
        ASSERT_GE(at, 0) << name;
        f.ChooseItem("TestLB", at);
    });
    Dialogs.AnswerFile(file);
    ClickImportExport(main, 0, [this](uint64_t ms) { Advance(ms); });
    Advance(0);
    EXPECT_EQ(Dialogs.Last().Text, "Done Importing");
    for (const auto& [assignment, scores] : columns) Scores[name][assignment] = scores;
}

}  // namespace yearroad
