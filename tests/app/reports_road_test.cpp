// The reports end to end: the teacher starts a new report from the main window's Reports
// page, adds a Text object with a merge field and a Grid set up in the grid editor's grid,
// pages through the class, changes the objects' font, box, caption and lines through the
// inspector grid, retypes a column heading through Edit!, names the report in the inspector,
// prints it for two classes (a PDF of one page per student), posts
// it for one class as web pages to the product-server stand-in, and saves it on closing; then
// prints the grade sheet from the gradebook window through the "Gradebook" report. A second
// road starts on an empty folder and finds the shipped reports registered.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_road.h"
#include "data/data_startup.h"
#include "data/program_paths.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/page_margins.h"
#include "reports/posted_report.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace reports_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// A class file of count students named "Student 1".., each with a quiz score but the last,
// who has no results yet.
std::string ClassFileText(const std::string& name, int count, int number) {
    std::string t = "[ClassH]\r\nCLASSNAME=" + name + "\r\nFGRADMETH=Default GradeScale\r\nIDNOC=" +
                    std::to_string(number) +
                    "\r\nHDNOC=0\r\nNE=1\r\nNE1=Quiz\r\nNEF=7\r\nNEF1=Category\r\nNEFV1_1=Quizzes\r\nNEF2=Term\r\n"
                    "NEFV2_1=09-01-2026\r\nNEF3=Weight\r\nNEF4=Max Points\r\nNEFV4_1=10\r\nNEF5=Grade Method\r\n"
                    "NEF6=Date\r\nNEF7=Test Style\r\nNEFV7_1=Normal\r\nATTNDS=09-01-2026\r\nCN=1\r\nCNN1=Quizzes\r\n"
                    "CNW1=100\r\nCGS1=Default GradeScale\r\nCND1=0\r\nTI=1\r\nTIND1=Fall\r\nTISD1=09-01-2026\r\n"
                    "TIED1=12-20-2026\r\n\r\n[ClassHeaderFields]\r\nF1=Name\r\nF2=Student Email Address\r\n"
                    "F3=ID Number\r\nF4=Parent Email Address\r\nF5=General Notes\r\nNF=5\r\nNUMST=" +
                    std::to_string(count) + "\r\n";
    for (int n = 1; n <= count; ++n)
        t += "\r\n[STUD" + std::to_string(n) + "]\r\nNF=5\r\nNF1=Student " + std::to_string(n) + "\r\nES1=" +
             (n < count ? std::to_string(n % 10) : std::string()) + "\r\n";
    return t;
}

class ReportsRoad : public AppRoad {
protected:
    void WriteClassesAndGradebookReport() {
        fw::ForceDirectories(Folder.File("GBOOKS"));
        fw::ForceDirectories(Folder.File("REPORTS"));
        testsupport::WriteFile(Folder.File("GBOOKS/ROOM30.CSF"), ClassFileText("Room 30", 30, 61));
        testsupport::WriteFile(Folder.File("GBOOKS/ROOM20.CSF"), ClassFileText("Room 20", 20, 62));
        reports::ReportType gradebook;
        reports::CreateReport(gradebook);
        reports::SetGridObject(gradebook, -1, reports::glmStudents, true, false, true, false, {"", "", "", ""},
                               {"", "", "", ""});
        ASSERT_TRUE(reports::SaveReportToFile(gradebook, Folder.File("REPORTS/GRADEBK.RPT")));
    }
    int PdfPages(const std::string& pdf) {
        const std::string info = testsupport::CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }
    // F1 opens the window's help page.
    void ExpectHelpOnF1(testsupport::FormDriver& f) {
        const size_t before = Urls.Opened.size();
        f.PressKey(fw::VK_F1);
        ASSERT_EQ(Urls.Opened.size(), before + 1) << f.Form().ClassName();
        EXPECT_EQ(Urls.Opened.back(), data::ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=0") << f.Form().ClassName();
    }
    // The line of the PDF's text that holds the text, blanks at both ends trimmed.
    static std::string LineWith(const std::string& text, const std::string& part) {
        const size_t at = text.find(part);
        if (at == std::string::npos) return {};
        const size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(start, end - start);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    // The teacher puts a grid's current cell on a cell, as a click would.
    static void GoToCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row) {
        d.Focus(g);
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(row);
        d.ProcessMessages();
    }
    // Opens the current cell's list and picks its line (from 1) by keys.
    static void PickLine(testsupport::FormDriver& d, grid::TgdGrid& g, int line) {
        g.DropDownCombo();
        d.ProcessMessages();
        ASSERT_TRUE(g.ComboDroppedDown());
        const int lines = g.ActiveCombo()->ListGrid()->Rows();
        for (int k = 0; k < lines; ++k) d.PressKey(fw::VK_UP);
        for (int k = 1; k < line; ++k) d.PressKey(fw::VK_DOWN);
        d.PressKey(fw::VK_RETURN);
        d.ProcessMessages();
    }
    // Picks the line with that text from an inspector row's list.
    static void Choose(testsupport::FormDriver& d, reports::TReportsForm& form, const std::string& row,
                       const std::string& line) {
        reports::TObjectInspector& g = *form.ObjGrid;
        ASSERT_GT(g.RowOf(row), 0) << row;
        GoToCell(d, g, 2, g.RowOf(row));
        const auto lines = reports::InspectorChoices(form.State.Report, form.SelectedIndex(), form.Class(), row);
        const auto at = std::find(lines.begin(), lines.end(), line);
        ASSERT_NE(at, lines.end()) << line;
        PickLine(d, g, static_cast<int>(at - lines.begin()) + 1);
    }
    // Clicks the push button of an inspector row, scrolled into view first.
    static void ClickRowButton(testsupport::FormDriver& d, reports::TObjectInspector& g, const std::string& row) {
        const int r = g.RowOf(row);
        ASSERT_GT(r, 0) << row;
        GoToCell(d, g, 1, r);
        const fw::TRect b = g.CellButtonRect(g.DataToDisplayCol(2), g.DataToDisplayRow(r));
        ASSERT_LT(b.Left, b.Right) << row << " shows its button";
        d.ClickAt(g, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    }
    // The teacher adds an object of the kind on that line of the kind list.
    void AddKind(testsupport::FormDriver& d, int line) {
        d.ChooseItem("ObjectsCB", line);
        d.Click("AddObject");
        Advance(0);
    }
    // The settings of a registered teacher whose posting the server stand-in accepts.
    void RegisteredForPosting() {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "SECRET");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(0));
        Server.SetModeReply("POSTHTML", testsupport::ReplyStatus("SUCCESS"));
    }
    // The template line of the grid editor's list for a section and item (from 1).
    static int TemplateLine(reports::TReportsForm& form, const std::string& section, const std::string& item) {
        const auto choices = reports::TemplateChoices(form.Class());
        for (size_t k = 0; k < choices.size(); ++k)
            if (choices[k].Section == section && choices[k].Item == item) return static_cast<int>(k) + 1;
        return -1;
    }
};

}  // namespace

TEST_F(ReportsRoad, TeacherDesignsPagesPrintsPostsAndSavesAReport) {
    Seed("reports");
    WriteClassesAndGradebookReport();
    RegisteredForPosting();
    std::string postedPage;
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        std::vector<reports::TReportText> drawn;
        std::vector<reports::TReportBox> boxes;
        reports::TReportsForm& form = *reports::ReportsForm;
        form.Renderer.Trace = &drawn;
        form.Renderer.BoxTrace = &boxes;
        auto drew = [&](const std::string& text) {
            for (const auto& t : drawn)
                if (t.Text == text) return true;
            return false;
        };

        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TReportsForm");
            EXPECT_EQ(d.Form().Caption(), "Report - REPORTNONAME");
            EXPECT_EQ(Items(form.ViewClassLB->Items()), (std::vector<std::string>{"Room 30", "Room 20"}));
            EXPECT_EQ(form.ViewClassLB->ItemIndex(), 0);
            EXPECT_EQ(form.ViewStudent->Items().Count(), 30);

            // A Text object: "Dear " typed, then the Name field from the pick list.
            Modals.Then([&](testsupport::FormDriver& t) {
                EXPECT_EQ(t.Form().Caption(), "Edit Text Object");
                t.Focus("EditText");
                t.TypeKeys("Dear ");
                t.ChooseItem("FieldsLB", 0);
                Screenshot(t.Form(), "text-editor");
                ExpectHelpOnF1(t);
                t.Click("OkButton");
            });
            AddKind(d, 0);
            ASSERT_EQ(form.State.Report.Objects.size(), 1u);
            EXPECT_EQ(form.State.Report.Objects[0].Content, "Dear <STUDF:Name>");
            EXPECT_TRUE(drew("Dear Student 1"));

            // A Grid of two columns, set up in the editor's grid: the student's name and the
            // quiz's raw score.
            Modals.Then([&](testsupport::FormDriver& g) {
                EXPECT_EQ(g.Form().Caption(), "Edit Grid Object");
                g.ChooseItem("NumberOfCols", 1);
                auto& cells = g.Find<grid::TgdGrid>("Grid");
                ASSERT_EQ(cells.Cols(), 3);
                GoToCell(g, cells, 2, 1);
                g.TypeKeys("Student");
                g.PressKey(fw::VK_DOWN);
                PickLine(g, cells, TemplateLine(form, "Student Field", "Name"));
                GoToCell(g, cells, 3, 1);
                g.TypeKeys("Score");
                g.PressKey(fw::VK_DOWN);
                const int rawScore = TemplateLine(form, "Student Test", "Raw Score");
                ASSERT_GT(rawScore, 0);
                PickLine(g, cells, rawScore);
                g.Click("Button1");
                EXPECT_EQ(g.Find<grid::TgdGrid>("GridPreview").Rows(), 31);
                Screenshot(g.Form(), "grid-editor");
                ExpectHelpOnF1(g);
                g.Click("OkButton");
            });
            AddKind(d, 2);
            ASSERT_EQ(form.State.Report.Objects.size(), 2u);
            EXPECT_EQ(form.State.Report.Objects[1].ColumnHeadings, (std::vector<std::string>{"Student", "Score"}));
            EXPECT_EQ(form.State.Report.Objects[1].ColumnTemplates,
                      (std::vector<std::string>{"<STUDF:Name>", "<STUDTF:Raw Score>"}));
            EXPECT_TRUE(drew("Student 30"));

            // The attendance code dialog, looked at and cancelled: nothing is added.
            Modals.Then([&](testsupport::FormDriver& a) {
                EXPECT_EQ(a.Form().Caption(), "Attendance Object");
                ExpectHelpOnF1(a);
                a.Click("CancelButton");
            });
            AddKind(d, 3);
            EXPECT_EQ(form.State.Report.Objects.size(), 2u);
            ExpectHelpOnF1(d);
            // The kind list shows a long kind whole once chosen.
            d.ChooseItem("ObjectsCB", 8);
            EXPECT_EQ(form.ObjectsCB->Text(), "Lesson Plan");
            Screenshot(d.Form(), "object-kind-chosen");

            // Paging: two records on, then back one.
            d.Click("NextPage");
            d.Click("NextPage");
            d.Click("PrevPage");
            Advance(0);
            EXPECT_EQ(form.ViewStudent->ItemIndex(), 1);
            EXPECT_TRUE(drew("Dear Student 2"));
            Screenshot(d.Form(), "reports-preview");

            // The greeting's font, colour included, from the inspector's Font button.
            d.ChooseItem("ObjList", 1);
            Advance(0);
            reports::TObjectInspector& inspector = *form.ObjGrid;
            ASSERT_EQ(inspector.Heading(), "Text");
            fw::TFontDialogRequest font;
            font.Name = "Times New Roman";
            font.Size = 14;
            font.Color = fw::clRed;
            font.Bold = true;
            Dialogs.AnswerFont(font);
            ClickRowButton(d, inspector, "Font");
            Advance(0);
            const fw::TFont& greeting = form.State.Report.Objects[0].Font;
            EXPECT_EQ(greeting.Name(), "Times New Roman");
            EXPECT_EQ(greeting.Size(), 14);
            EXPECT_EQ(greeting.Color(), fw::clRed);
            EXPECT_TRUE(greeting.Style().Contains(fw::TFontStyle::fsBold));
            Screenshot(d.Form(), "text-selected");

            // The table's properties in the inspector: a box with a caption typed into its row,
            // lines both ways.
            d.ChooseItem("ObjList", 2);
            Advance(0);
            ASSERT_EQ(inspector.Heading(), "Grid");
            Choose(d, form, "Box", "True");
            GoToCell(d, inspector, 2, inspector.RowOf("Box Caption"));
            d.TypeKeys("Quiz marks");
            EXPECT_FALSE(drew("Quiz marks")) << "drawn once the teacher moves on";
            Choose(d, form, "Lines", "both");
            Advance(0);
            const reports::ReportObject& table = form.State.Report.Objects[1];
            EXPECT_TRUE(table.Box);
            EXPECT_EQ(table.BoxCaption, "Quiz marks");
            EXPECT_EQ(table.Lines, 1);
            EXPECT_TRUE(drew("Quiz marks"));
            // The caption stands in the line above the box's top edge, right-aligned at the right
            // margin.
            for (const auto& b : boxes)
                if (!b.Frame && b.Caption == "Quiz marks")
                    for (const auto& t : drawn)
                        if (t.Text == "Quiz marks") {
                            EXPECT_EQ(t.Y, table.Top);
                            EXPECT_LT(t.Y, b.Top);
                            EXPECT_GT(t.X, form.PaintBox1->Width() / 2);
                            EXPECT_LT(t.X, form.PaintBox1->Width() - reports::PageMargins.Right);
                        }

            // Its columns through Edit!: the second heading retyped in the editor's grid.
            Modals.Then([&](testsupport::FormDriver& g) {
                EXPECT_EQ(g.Form().Caption(), "Edit Grid Object");
                auto& cells = g.Find<grid::TgdGrid>("Grid");
                EXPECT_EQ(fw::VarToStr(cells.GetCellValue(3, 1).Value()), "Score");
                EXPECT_EQ(fw::VarToStr(cells.GetCellValue(3, 2).Value()), "<STUDTF:Raw Score>");
                GoToCell(g, cells, 3, 1);
                g.TypeKeys("Quiz 1");
                g.PressKey(fw::VK_DOWN);
                Screenshot(g.Form(), "grid-editor-edit");
                g.Click("OkButton");
            });
            ClickRowButton(d, inspector, "Edit!");
            Advance(0);
            EXPECT_EQ(form.State.Report.Objects[1].ColumnHeadings, (std::vector<std::string>{"Student", "Quiz 1"}));
            EXPECT_TRUE(drew("Quiz 1"));
            Screenshot(d.Form(), "grid-selected");

            // A Line object under the table runs from the left margin across the page.
            AddKind(d, 1);
            ASSERT_EQ(form.State.Report.Objects.size(), 3u);
            const reports::ReportObject& line = form.State.Report.Objects[2];
            EXPECT_EQ(line.Kind, reports::rkLine);
            bool ruled = false;
            for (int32_t y = line.Top; y < line.Top + line.Height; ++y)
                ruled = ruled || form.Renderer.Screen->Canvas().Pixels(reports::PageMargins.Left, y) == fw::clBlack;
            EXPECT_TRUE(ruled);
            Screenshot(d.Form(), "line-added");

            // Nothing selected: the inspector shows the report's options; the teacher names it.
            form.SelectObject(-1);
            Advance(0);
            ASSERT_EQ(inspector.Heading(), "Report Options");
            GoToCell(d, inspector, 2, inspector.RowOf("Name"));
            d.TypeKeys("Greeting");
            d.PressKey(fw::VK_DOWN);
            Advance(0);
            EXPECT_EQ(d.Form().Caption(), "Report - Greeting");

            // Print Classes over both classes: 30 and then 20 pages.
            const std::string classesPdf = Folder.File("classes.pdf");
            fw::Printer().SetFileName(classesPdf);
            TickClasses({0, 1});
            Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
            d.Click("PrintHardCopy");
            Advance(0);
            ASSERT_TRUE(fw::FileExists(classesPdf));
            if (PdfToolsPresent()) {
                EXPECT_EQ(PdfPages(classesPdf), 50);
                PdfSnapshot(classesPdf, "printed-classes-page1");
                const std::string text = PdfText(classesPdf);
                for (int n : {1, 17, 30})
                    EXPECT_NE(text.find("Dear Student " + std::to_string(n)), std::string::npos) << n;
                EXPECT_NE(text.find("Quiz marks"), std::string::npos);
                EXPECT_NE(text.find("Quiz 1"), std::string::npos);
                EXPECT_NE(text.find("Dear Student 20\n"), std::string::npos);
            }
            // The preview is back on the class and the student on view.
            auto lastGreeting = [&] {
                for (auto t = drawn.rbegin(); t != drawn.rend(); ++t)
                    if (t->Text.rfind("Dear Student", 0) == 0) return t->Text;
                return std::string();
            };
            EXPECT_EQ(form.Class()->CLASSNAME, "Room 30");
            EXPECT_EQ(form.CurrentPage(), 2);
            EXPECT_EQ(form.ViewStudent->ItemIndex(), 1);
            EXPECT_EQ(lastGreeting(), "Dear Student 2");

            // Posting for Room 20: twenty records through the stand-in.
            const size_t before = Server.RequestCount();
            TickClasses({1});
            Dialogs.SetAutoOk(true);
            d.Click("PostReportButton");
            Advance(0);
            ASSERT_EQ(Server.RequestCount(), before + 1);
            const testsupport::RecordedRequest r = Server.LastRequest();
            EXPECT_EQ(r.Mode, "POSTHTML");
            const auto records = reportstest::SplitPostedReport(reportstest::RestoreServerMarks(r.Field("POSTREPORT")));
            ASSERT_EQ(records.size(), 20u);
            ASSERT_EQ(records[4].Lines.size(), 4u);
            EXPECT_EQ(records[4].Lines[0], "Student 5");
            EXPECT_EQ(records[4].Lines[3], "Greeting");
            EXPECT_NE(records[4].Page.find("Dear Student 5"), std::string::npos);
            postedPage = records[4].Page;
            Dialogs.SetAutoOk(false);
            EXPECT_EQ(form.Class()->CLASSNAME, "Room 30");
            EXPECT_EQ(lastGreeting(), "Dear Student 2");

            // Closing asks to save; Yes writes the report and registers it.
            Dialogs.Answer(fw::mrYes);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        const int entry = data::FindIndexEntryByName(data::ReportsIndex, "Greeting");
        ASSERT_GE(entry, 1);
        std::string file, comment, name;
        data::GetIndexEntry(data::ReportsIndex, entry, file, comment, name);
        EXPECT_TRUE(fw::FileExists(file));
        EXPECT_EQ(IniValues(file, {"RHEAD/NumO"}), "3");
        CloseMainWindow();
    });
    // A posted page parses as a browser reads it. Checked after the road, so that a machine
    // without the checkers still runs the rest of the road and reports this part as skipped.
    ASSERT_FALSE(postedPage.empty()) << "no report was posted";
    SKIP_WITHOUT_PROGRAMS("tidy");
    if (!reportstest::HaveHtml5lib()) GTEST_SKIP() << "python3-html5lib not installed (`scripts/install-deps test`)";
    EXPECT_EQ(reportstest::CheckPostedPage(postedPage, Folder.Path()), "");
}

TEST_F(ReportsRoad, GradebookPrintsItsGradeSheetThroughTheGradebookReport) {
    Seed("reports");
    WriteClassesAndGradebookReport();
    RegisteredForPosting();
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        main.ChooseItem("SelectGBookLB", 1);
        main.Click("BitBtn8");
        Advance(0);
        gradebook::TStudentEditor& editor = *gradebook::StudentEditor;
        ASSERT_TRUE(editor.Visible());
        testsupport::FormDriver book = Drive(editor);
        book.Click("PrintHardCopy");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        EXPECT_FALSE(editor.Visible());
        EXPECT_EQ(form.Caption(), "Report - Gradebook");
        EXPECT_EQ(form.ViewClassLB->ItemIndex(), 1) << "the class being edited is on view";
        testsupport::FormDriver d = Drive(form);
        Screenshot(form, "gradebook-report");
        const std::string pdf = Folder.File("gradebook.pdf");
        fw::Printer().SetFileName(pdf);
        Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        d.Click("PrintCurrent");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(pdf));
        if (PdfToolsPresent()) {
            PdfSnapshot(pdf, "printed-grade-sheet");
            const std::string text = PdfText(pdf);
            EXPECT_NE(text.find("Final Grade"), std::string::npos) << text;
            EXPECT_NE(text.find("Student 20"), std::string::npos);
            EXPECT_NE(text.find("Quiz"), std::string::npos);
            // Student 20 has no results: no final grade, where Student 19 has one.
            EXPECT_EQ(LineWith(text, "Student 20"), "Student 20") << text;
            EXPECT_NE(LineWith(text, "Student 19").find("90"), std::string::npos) << text;
        }

        // Posted, the grade sheet's cell for him is empty too.
        TickClasses({1});
        Dialogs.SetAutoOk(true);
        d.Click("PostReportButton");
        Advance(0);
        Dialogs.SetAutoOk(false);
        const auto records =
            reportstest::SplitPostedReport(reportstest::RestoreServerMarks(Server.LastRequest().Field("POSTREPORT")));
        ASSERT_FALSE(records.empty());
        auto row = [&](const std::string& name) {
            const std::string& page = records[0].Page;
            const size_t at = page.find("<td>" + name + "</td>");
            if (at == std::string::npos) return std::string();
            std::string cells = page.substr(at, page.find("</tr>", at) - at);
            cells.erase(std::remove_if(cells.begin(), cells.end(), [](char c) { return c == '\r' || c == '\n'; }),
                        cells.end());
            return cells;
        };
        EXPECT_EQ(row("Student 20"), "<td>Student 20</td><td>&nbsp;</td><td>&nbsp;</td>");
        EXPECT_NE(row("Student 19").find("<td>9</td><td>90"), std::string::npos) << row("Student 19");
        form.Close();
        Advance(0);
        EXPECT_TRUE(editor.Visible()) << "closing gives the gradebook back";
        book.Click("OkButton");
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

// In "Printer Settings" view the page is wider than the preview; the teacher scrolls it right
// and down, then opens the "Gradebook" report from the chooser: the report shows from its top
// left corner.
TEST_F(ReportsRoad, AReportChosenShowsFromItsTopLeftCorner) {
    Seed("reports");
    WriteClassesAndGradebookReport();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().Caption(), "Report - REPORTNONAME");
            AddKind(d, 5);  // "GradeBook": a table of the thirty students, longer than the box
            // The window made narrower than the page, as a dragged edge would.
            d.Form().SetBounds(d.Form().Left(), d.Form().Top(), 760, 560);
            d.ProcessMessages();
            d.Click(*form.ViewPage->Buttons(1));  // "Printer Settings"
            Advance(0);
            ASSERT_EQ(data::GlobalSetup.REPV, 1);
            fw::TScrollBox& box = *form.ScrollBox1;
            ASSERT_GT(form.PaintBox1->Width(), box.PaneWidth() + 40) << "the page is wider than the preview";
            // Scrolled as the teacher drags the bars' thumbs (the page is taller than the box too).
            box.HorzScrollBar().SetPosition(40);
            box.VertScrollBar().SetPosition(30);
            d.ProcessMessages();
            ASSERT_EQ(box.HorzScrollBar().Position(), 40);
            ASSERT_EQ(box.VertScrollBar().Position(), 30);
            Screenshot(d.Form(), "report-scrolled");
            // The window's Open command: the chooser lists the registered reports; a click on
            // "Gradebook" opens it. The new report's changes are not kept.
            Modals.Then([&](testsupport::FormDriver& c) {
                EXPECT_EQ(c.Form().Caption(), "Select File");
                auto& list = c.Find<fw::TListBox>("TestLB");
                const int line = list.Items().IndexOf("Gradebook");
                ASSERT_GE(line, 0);
                const fw::TRect r = list.ItemRect(line);
                c.ClickAt(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            });
            Dialogs.Answer(fw::mrNo);  // "Do you want to save the changes ...?"
            EXPECT_TRUE(form.ChooseAndOpenReport());
            Advance(0);
            EXPECT_EQ(d.Form().Caption(), "Report - Gradebook");
            EXPECT_EQ(box.HorzScrollBar().Position(), 0);
            EXPECT_EQ(box.VertScrollBar().Position(), 0);
            Screenshot(d.Form(), "report-chosen");
            // Back to "Resize To Window" for the next session.
            d.Click(*form.ViewPage->Buttons(0));
            Advance(0);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

// The preview's clicks: one selects an object, a second on it opens its editor, one beside
// every object clears the selection. A class whose file went missing is refused on view (the
// class on view stays) and skipped by Print Classes, which prints the others.
TEST_F(ReportsRoad, PreviewClicksSelectEditAndClearAndMissingClassesAreSkipped) {
    Seed("reports");
    WriteClassesAndGradebookReport();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Modals.Then([&](testsupport::FormDriver& d) {
            Modals.Then([&](testsupport::FormDriver& t) {
                t.Focus("EditText");
                t.TypeKeys("Hello <STUDF:Name>");
                t.Click("OkButton");
            });
            AddKind(d, 0);
            AddKind(d, 1);
            auto click = [&](int i) {
                const reports::ReportObject& o = form.State.Report.Objects[size_t(i)];
                d.ClickAt(*form.PaintBox1, o.Left + 3, o.Top + o.Height / 2);
                Advance(0);
            };
            ASSERT_EQ(form.SelectedIndex(), 1);
            click(0);
            EXPECT_EQ(form.SelectedIndex(), 0);
            EXPECT_EQ(form.ObjList->ItemIndex(), 1);
            Modals.Then([&](testsupport::FormDriver& t) {
                EXPECT_EQ(t.Form().Caption(), "Edit Text Object");
                EXPECT_EQ(t.TextOf("EditText"), "Hello <STUDF:Name>");
                t.Focus("EditText");
                t.PressKey(fw::VK_END);
                t.TypeKeys("!");
                t.Click("OkButton");
            });
            click(0);
            EXPECT_EQ(form.State.Report.Objects[0].Content, "Hello <STUDF:Name>!");
            d.ClickAt(*form.PaintBox1, 100, form.PaintBox1->Height() - 40);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), -1);
            EXPECT_EQ(form.ObjList->ItemIndex(), 0);
            EXPECT_FALSE(form.DeleteSelObject->Visible());
            Screenshot(d.Form(), "preview-nothing-selected");

            const std::string missing = Folder.File("GBOOKS/ROOM20.CSF");
            fw::DeleteFile(missing);
            Dialogs.AnswerOk();
            d.ChooseItem("ViewClassLB", 1);
            Advance(0);
            EXPECT_EQ(Dialogs.Last().Text, "Error: Could not locate " + missing);
            EXPECT_EQ(form.Class()->CLASSNAME, "Room 30");

            const std::string pdf = Folder.File("classes.pdf");
            fw::Printer().SetFileName(pdf);
            TickClasses({0, 1});
            Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
            Dialogs.AnswerOk();
            d.Click("PrintHardCopy");
            Advance(0);
            EXPECT_EQ(Dialogs.Last().Text, "Could not load class file Room 20");
            ASSERT_TRUE(fw::FileExists(pdf));
            if (PdfToolsPresent()) {
                EXPECT_EQ(PdfPages(pdf), 30);
                PdfSnapshot(pdf, "printed-with-a-class-missing");
            }
            Dialogs.Answer(fw::mrNo);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        CloseMainWindow();
    });
}

// On a machine without a printer the preview always fits the window, and the " View Page "
// choice says so: a new report, which asks for "Printer Settings", and the teacher's click on
// "Printer Settings" both leave "Resize To Window" chosen.
TEST_F(ReportsRoad, WithoutAPrinterTheViewChoiceStaysResizeToWindow) {
    Seed("reports");
    WriteClassesAndGradebookReport();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        const bool printer = data::PrinterInstalled;
        data::PrinterInstalled = false;
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(form.ViewPage->ItemIndex(), 0) << "a new report";
            EXPECT_EQ(data::GlobalSetup.REPV, 0);
            d.Click(*form.ViewPage->Buttons(1));  // "Printer Settings"
            Advance(0);
            EXPECT_EQ(form.ViewPage->ItemIndex(), 0) << "after the click";
            EXPECT_EQ(data::GlobalSetup.REPV, 0);
            EXPECT_EQ(form.PaintBox1->Width(), form.ScrollBox1->PaneWidth());
            Screenshot(d.Form(), "no-printer-view");
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        data::PrinterInstalled = printer;
        CloseMainWindow();
    });
}

// A teacher without any gradebook asks for a new report: told to make a class first, the
// designer never opens and the main window stays.
TEST_F(ReportsRoad, WithoutAClassANewReportIsRefusedWithAWord) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        ASSERT_EQ(data::IndexEntryCount(data::GbooksIndex), 0);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Dialogs.AnswerOk();
        main.Click("NewReport");
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text, "There are currently no classes.  Please select GradeBook to create one first.");
        EXPECT_FALSE(form.Visible());
        EXPECT_FALSE(form.CloseOnShow);
        EXPECT_TRUE(TheMainForm->Visible());
        Screenshot(*TheMainForm, "new-report-without-a-class");
        CloseMainWindow();
    });
}

TEST_F(AppRoad, FreshFolderRegistersTheShippedReports) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        for (const char* name : {"Gradebook", "Lesson Plan"}) {
            const int entry = data::FindIndexEntryByName(data::ReportsIndex, name);
            ASSERT_GE(entry, 1) << name;
            std::string file, comment, shown;
            data::GetIndexEntry(data::ReportsIndex, entry, file, comment, shown);
            EXPECT_TRUE(fw::FileExists(file)) << file;
        }
        EXPECT_FALSE(fw::FileExists(Folder.File("TINSTALL.TST")));
        EXPECT_EQ(IniValues(Folder.File("REPORTS/GRADEBK.RPT"), {"RHEAD/NumO"}), "1");
        CloseMainWindow();
    });
}
}  // namespace reports_road_test
