// Names pasted with breaks, as the teacher meets them on screen and on paper: a class whose
// student "Ben Baker Jr" was pasted from a word processor with its manual line break (a
// vertical tab) between "Ben" and "Baker", and "Bo Chan Jr" over two lines (CR LF). The grade
// sheet and the attendance sheet show each such name exactly as the same name typed with a
// blank, the reports window's list of students names them so, and the gradebook's printout
// reads "Ben Baker Jr" and "Bo Chan Jr"; the class file keeps both names as they were pasted.
#include <QComboBox>
#include <gtest/gtest.h>

#include <regex>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "data/class_object.h"
#include "framework/core/files.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/printer.h"
#include "gradebook/attendance_page.h"
#include "gradebook/attendance_sheet.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "reports/shipped_reports.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace pasted_names_road_test {

using approad::AppRoad;
using approad::Replaced;
using shell::TheMainForm;

namespace {

const std::string kBenPasted = std::string("Ben") + '\x0B' + "Baker Jr";
const std::string kBoPasted = "Bo\r\nChan Jr";

class PastedNamesRoad : public AppRoad {
protected:
    // The algebra class on today's calendar with four students after Ann Lee: Ben and Bo with
    // their pasted names, each followed by the same name typed with a blank. The class file
    // marks the CR LF of Bo's name on its one line, as it keeps every such break.
    void PlaceClass(const std::string& file) {
        std::string text = approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); });
        text = Replaced(text, "NUMST=2\r\n", "NUMST=5\r\n");
        text = Replaced(text, "NF1=Bo Chan\r\n", "NF1=" + kBenPasted + "\r\n");
        auto student = [](int n, const std::string& name) {
            return "\r\n[STUD" + std::to_string(n) + "]\r\nNF=5\r\nNF1=" + name + "\r\nNF3=100" + std::to_string(n) +
                   "\r\nES1=40\r\nES2=\r\nES3=0\r\n";
        };
        text += student(3, "Ben Baker Jr") + student(4, "Bo~!~@!a1~Chan Jr") + student(5, "Bo Chan Jr");
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(file, text);
    }
    // The cell of a grid that holds text, as (col, row); (0, 0) when none does.
    static std::pair<int, int> CellHolding(grid::TgdGrid& g, const std::string& text) {
        for (int col = 1; col <= g.Cols(); ++col)
            for (int row = 1; row <= g.Rows(); ++row)
                if (yearroad::CellValue(g, col, row) == text) return {col, row};
        return {0, 0};
    }
    // The text of a grid cell as the grid shows it: its dark pixels, a line of "#" and "." per
    // row of pixels inside the cell's lines.
    static std::string CellInk(grid::TgdGrid& g, std::pair<int, int> cell) {
        const std::unique_ptr<fw::TBitmap> shot = testsupport::Snapshot(g);
        const fw::TRect r = g.CellBounds(g.DataToDisplayCol(cell.first), g.DataToDisplayRow(cell.second));
        std::string ink;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
            for (int x = r.Left + 1; x < r.Right - 1; ++x) {
                const fw::TColor p = fw::ColorToRGB(shot->Canvas().Pixels(x, y));
                ink += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 300 ? '#' : '.';
            }
            ink += '\n';
        }
        return ink;
    }
    // Each pasted name's cell shows as the cell of the same name typed with a blank below it,
    // and shows text at all.
    static void ExpectNamesShowWithABlank(grid::TgdGrid& g) {
        for (const auto& [pasted, typed] : {std::pair{kBenPasted, std::string("Ben Baker Jr")},
                                           std::pair{kBoPasted, std::string("Bo Chan Jr")}}) {
            SCOPED_TRACE(testing::PrintToString(pasted));
            const auto at = CellHolding(g, pasted), reference = CellHolding(g, typed);
            ASSERT_GT(at.first, 0);
            ASSERT_EQ(reference, std::make_pair(at.first, at.second + 1));
            const std::string ink = CellInk(g, at);
            EXPECT_NE(ink.find('#'), std::string::npos);
            EXPECT_EQ(ink, CellInk(g, reference));
        }
    }
};

}  // namespace

TEST_F(PastedNamesRoad, ANamePastedWithABreakShowsAndPrintsAsItsWordsWithABlank) {
    reports::InstallShippedReports();
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    PlaceClass(classFile);
    Setting("LCLL", classFile);  // the class the gradebook's report prints
    const std::string pdf = Folder.File("gradebook.pdf");
    std::string printed;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        testsupport::FormDriver d = Drive(editor);
        ASSERT_EQ(data::GetStudentField(*editor.Class(), 1, 2), kBenPasted);
        ASSERT_EQ(data::GetStudentField(*editor.Class(), 1, 4), kBoPasted);

        // The grade sheet and the attendance sheet.
        Screenshot(editor, "grade-sheet");
        ExpectNamesShowWithABlank(*editor.AllGrid);
        approad::ClickNotebookTab(d, *editor.NBControl, gradebook::kPageAttendance);
        Advance(0);
        ASSERT_EQ(editor.NBControl->PageIndex(), gradebook::kPageAttendance);
        Screenshot(editor, "attendance");
        ExpectNamesShowWithABlank(*editor.AttendancePage().AttndGrid);

        // The gradebook's printout, through its report in the reports window: the window's
        // list of students, a page a student, names each on one line, and the printed table.
        d.Click("PrintHardCopy");
        Advance(0);
        ASSERT_NE(reports::ReportsForm, nullptr);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        testsupport::FormDriver f = Drive(form);
        auto& students = f.Find<fw::TComboBox>("ViewStudent");
        std::vector<std::string> lines;
        if (auto* box = dynamic_cast<QComboBox*>(students.Widget()))
            for (int i = 0; i < box->count(); ++i) lines.push_back(box->itemText(i).toStdString());
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"Ann Lee", "Ben Baker Jr", "Ben Baker Jr", "Bo Chan Jr", "Bo Chan Jr"}));
        f.ChooseItem("ViewStudent", 1);
        EXPECT_EQ(students.Text(), kBenPasted);
        Screenshot(form, "gradebook-report");
        fw::Printer().SetFileName(pdf);
        Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        f.Click("PrintCurrent");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(pdf));
        if (PdfToolsPresent()) {
            PdfSnapshot(pdf, "printed-gradebook");
            printed = PdfText(pdf);
        }
        if (reports::IsReportModified(form.State.Report)) Dialogs.Answer(fw::mrNo);
        form.Close();
        Advance(0);
        ASSERT_TRUE(editor.Visible());
        Dialogs.SetAutoOk(true);
        Drive(editor).Click("CancelButton");
        Advance(0);
        CloseMainWindow();
    });
    if (!printed.empty()) {
        // Each name twice, pasted and typed, with one blank between its words: no word run into
        // the next and no mark between them.
        auto count = [&](const std::string& words) {
            const std::regex word("(^|\\s)" + words + "(?=\\s|$)");
            return std::distance(std::sregex_iterator(printed.begin(), printed.end(), word), std::sregex_iterator());
        };
        EXPECT_EQ(count("Ben Baker Jr"), 2) << printed;
        EXPECT_EQ(count("Bo Chan Jr"), 2) << printed;
    }
    // The class file keeps the names as they were pasted.
    const std::string kept = testsupport::ReadFile(classFile);
    EXPECT_NE(kept.find("\r\nNF1=" + kBenPasted + "\r\n"), std::string::npos);
    EXPECT_NE(kept.find("\r\nNF1=Bo~!~@!a1~Chan Jr\r\n"), std::string::npos);
}

}  // namespace pasted_names_road_test
