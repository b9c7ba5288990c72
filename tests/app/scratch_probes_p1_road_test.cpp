// Scratch roads through the reports window, posting and messaging.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "data/program_paths.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/data_startup.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/chart.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/posted_report.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "reports/send_email_form.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace scratch_p1_road {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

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

class P1Road : public AppRoad {
protected:
    void WriteClasses() {
        fw::ForceDirectories(Folder.File("GBOOKS"));
        fw::ForceDirectories(Folder.File("REPORTS"));
        testsupport::WriteFile(Folder.File("GBOOKS/ROOM30.CSF"), ClassFileText("Room 30", 3, 61));
        testsupport::WriteFile(Folder.File("GBOOKS/ROOM20.CSF"), ClassFileText("Room 20", 2, 62));
        reports::ReportType gradebook;
        reports::CreateReport(gradebook);
        reports::SetGridObject(gradebook, -1, reports::glmStudents, true, false, true, false, {"", "", "", ""},
                               {"", "", "", ""});
        ASSERT_TRUE(reports::SaveReportToFile(gradebook, Folder.File("REPORTS/GRADEBK.RPT")));
    }
    void AddKind(testsupport::FormDriver& d, int line) {
        d.ChooseItem("ObjectsCB", line);
        d.Click("AddObject");
        Advance(0);
    }
    void ClickObject(testsupport::FormDriver& d, reports::TReportsForm& form, int i) {
        const reports::ReportObject& o = form.State.Report.Objects[size_t(i)];
        d.ClickAt(*form.PaintBox1, o.Left + 3, o.Top + o.Height / 2);
        Advance(0);
    }
    static void GoToCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row) {
        d.Focus(g);
        g.SetCurrentDataCol(col);
        g.SetCurrentDataRow(row);
        d.ProcessMessages();
    }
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
    void Registered() {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "SECRET");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(0));
        Server.SetModeReply("POSTHTML", testsupport::ReplyStatus("SUCCESS"));
    }
};

}  // namespace

TEST_F(P1Road, Designer) {
    Seed("reports");
    WriteClasses();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        size_t quiet = 0;
        Modals.Then([&](testsupport::FormDriver& d) {
            // 1, 2
            EXPECT_EQ(Items(form.ObjectsCB->Items()),
                      (std::vector<std::string>{"Text", "Line", "Grid", "Attendance", "Grade Scale", "GradeBook", "Chart",
                                                "Student Notes", "Lesson Plan"}));
            EXPECT_EQ(form.ObjectsCB->ItemIndex(), 0);
            EXPECT_EQ(Items(form.ObjList->Items()), std::vector<std::string>{"REPORTNONAME"});
            EXPECT_EQ(form.ObjList->ItemIndex(), 0);
            EXPECT_FALSE(form.DeleteSelObject->Visible());
            std::cout << "ViewPage " << form.ViewPage->ItemIndex() << " REPV " << data::GlobalSetup.REPV << "\n";
            // 3 Line
            AddKind(d, 1);
            ASSERT_EQ(form.State.Report.Objects.size(), 1u);
            EXPECT_EQ(form.SelectedIndex(), 0);
            EXPECT_EQ(form.ObjList->ItemIndex(), 1);
            EXPECT_TRUE(form.DeleteSelObject->Visible());
            EXPECT_TRUE(form.MoveUp->Visible());
            EXPECT_FALSE(form.MoveUp->Enabled());
            EXPECT_FALSE(form.MoveDown->Enabled());
            // 4 Text, caret in the memo
            Modals.Then([&](testsupport::FormDriver& t) {
                EXPECT_EQ(t.Form().ActiveControl(), &t.Control("EditText")) << "caret in the text when it opens";
                t.Focus("EditText");
                t.TypeKeys("Hello");
                t.Click("OkButton");
            });
            AddKind(d, 0);
            ASSERT_EQ(form.State.Report.Objects.size(), 2u);
            EXPECT_EQ(form.SelectedIndex(), 1);
            EXPECT_EQ(form.ObjList->ItemIndex(), 2);
            EXPECT_TRUE(form.MoveUp->Enabled());
            EXPECT_FALSE(form.MoveDown->Enabled());
            // 11 MoveUp
            d.Click("MoveUp");
            Advance(0);
            EXPECT_EQ(form.State.Report.Objects[0].Kind, reports::rkText);
            EXPECT_EQ(form.SelectedIndex(), 0);
            EXPECT_EQ(form.ObjList->ItemIndex(), 1);
            EXPECT_FALSE(form.MoveUp->Enabled());
            EXPECT_TRUE(form.MoveDown->Enabled());
            EXPECT_EQ(Items(form.ObjList->Items()), (std::vector<std::string>{"REPORTNONAME", "Text", "Line"}));
            // 9 clicks on the preview
            ClickObject(d, form, 1);
            EXPECT_EQ(form.SelectedIndex(), 1);
            EXPECT_EQ(form.ObjList->ItemIndex(), 2);
            ClickObject(d, form, 1);  // a Line has no editor
            EXPECT_EQ(form.SelectedIndex(), 1);
            ClickObject(d, form, 0);
            EXPECT_EQ(form.SelectedIndex(), 0);
            Modals.Then([&](testsupport::FormDriver& t) {
                EXPECT_EQ(t.Form().Caption(), "Edit Text Object");
                EXPECT_EQ(t.TextOf("EditText"), "Hello");
                t.Focus("EditText");
                t.PressKey(fw::VK_END);
                t.TypeKeys(" there");
                t.Click("OkButton");
            });
            ClickObject(d, form, 0);
            EXPECT_EQ(form.State.Report.Objects[0].Content, "Hello there");
            d.ClickAt(*form.PaintBox1, 100, form.PaintBox1->Height() - 40);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), -1);
            EXPECT_EQ(form.ObjList->ItemIndex(), 0);
            EXPECT_FALSE(form.DeleteSelObject->Visible());
            EXPECT_FALSE(form.MoveUp->Visible());
            // 10 ObjList
            d.ChooseItem("ObjList", 2);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), 1);
            d.ChooseItem("ObjList", 0);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), -1);
            // 5 GradeBook
            AddKind(d, 5);
            ASSERT_EQ(form.State.Report.Objects.size(), 3u);
            const reports::ReportObject& gb = form.State.Report.Objects[2];
            EXPECT_TRUE(gb.GradeBook);
            EXPECT_EQ(gb.Kind, reports::rkGrid);
            EXPECT_EQ(gb.ColumnHeadings, std::vector<std::string>(4));
            EXPECT_EQ(gb.ColumnTemplates, std::vector<std::string>(4));
            EXPECT_EQ(gb.RowSource, 1);
            EXPECT_TRUE(gb.CategoryTotals);
            EXPECT_FALSE(gb.TermTotals);
            EXPECT_FALSE(gb.FinalTotals);
            EXPECT_EQ(form.SelectedIndex(), 2);
            ClickObject(d, form, 2);  // selected GradeBook: no editor
            // 6 Attendance
            int codes = 0;
            Modals.Then([&](testsupport::FormDriver& a) {
                auto& list = a.Find<fw::TCheckListBox>("AttndLB");
                codes = list.Items().Count();
                for (int i = 0; i < codes; ++i) EXPECT_FALSE(list.Checked(i));
                if (codes > 0) list.SetChecked(0, true);
                a.Click("OkButton");
            });
            AddKind(d, 3);
            ASSERT_EQ(form.State.Report.Objects.size(), 4u);
            if (codes > 0) EXPECT_EQ(form.State.Report.Objects[3].AttendanceCodes.size(), 1u);
            // 13 delete
            d.Click("DeleteSelObject");
            Advance(0);
            EXPECT_EQ(form.State.Report.Objects.size(), 3u);
            EXPECT_EQ(form.ObjList->Items().Count(), 4);
            // 7, 8 limits
            Dialogs.AnswerOk();
            for (int i = 0; i < 5; ++i) AddKind(d, 6);
            EXPECT_EQ(Dialogs.Last().Text, "Sorry, you currently have the most number of Bar Charts allowed on one report.");
            EXPECT_EQ(form.State.Report.Objects.size(), 7u);
            AddKind(d, 8);
            Dialogs.AnswerOk();
            AddKind(d, 8);
            EXPECT_EQ(Dialogs.Last().Text,
                      "You already have a lesson object.  Currently you can only have one lesson object per report.");
            EXPECT_EQ(form.State.Report.Objects.size(), 8u);
            // delete the charts and plan again to keep the page short
            while (form.State.Report.Objects.size() > 3) {
                form.SelectObject(static_cast<int>(form.State.Report.Objects.size()) - 1);
                Advance(0);
                d.Click("DeleteSelObject");
                Advance(0);
            }
            // 14 None loop
            form.SelectObject(-1);
            Advance(0);
            Choose(d, form, "Data/Page", "None");
            Advance(0);
            EXPECT_EQ(form.State.Report.LoopMode, reports::lmNone);
            EXPECT_FALSE(form.ViewStudent->Visible());
            EXPECT_FALSE(form.PrevPage->Visible());
            EXPECT_FALSE(form.NextPage->Visible());
            EXPECT_EQ(form.PageCount(), 1);
            Choose(d, form, "Data/Page", "Students");
            Advance(0);
            EXPECT_TRUE(form.ViewStudent->Visible());
            EXPECT_EQ(form.PageCount(), 3);
            // 15 paging bounds
            d.Click("PrevPage");
            Advance(0);
            EXPECT_EQ(form.CurrentPage(), 1);
            for (int i = 0; i < 4; ++i) d.Click("NextPage");
            Advance(0);
            EXPECT_EQ(form.CurrentPage(), 3);
            EXPECT_EQ(form.ViewStudent->ItemIndex(), 2);
            Screenshot(d.Form(), "p1-designer");
            // 22 class change to a missing file
            fw::DeleteFile(Folder.File("GBOOKS/ROOM20.CSF"));
            Dialogs.AnswerOk();
            d.ChooseItem("ViewClassLB", 1);
            Advance(0);
            EXPECT_NE(Dialogs.Last().Text.find("Error: Could not locate "), std::string::npos) << Dialogs.Last().Text;
            EXPECT_NE(Dialogs.Last().Text.find("ROOM20.CSF"), std::string::npos) << Dialogs.Last().Text;
            EXPECT_EQ(form.Class()->CLASSNAME, "Room 30");
            // 29 Print This cancelled
            const std::string pdf = Folder.File("cancel.pdf");
            fw::Printer().SetFileName(pdf);
            Dialogs.Cancel();
            d.Click("PrintCurrent");
            Advance(0);
            EXPECT_FALSE(fw::FileExists(pdf));
            // 31 Print Classes with the missing class
            const std::string pdf2 = Folder.File("classes.pdf");
            fw::Printer().SetFileName(pdf2);
            TickClasses({0, 1});
            Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
            Dialogs.AnswerOk();
            d.Click("PrintHardCopy");
            Advance(0);
            bool said = false;
            for (const auto& r : Dialogs.Records()) said = said || r.Text == "Could not load class file Room 20";
            EXPECT_TRUE(said);
            if (PdfToolsPresent() && fw::FileExists(pdf2)) {
                const std::string info = testsupport::CommandOutput("pdfinfo '" + pdf2 + "' 2>/dev/null");
                const size_t at = info.find("Pages:");
                ASSERT_NE(at, std::string::npos);
                EXPECT_EQ(std::stoi(info.substr(at + 6)), 3) << info;
                PdfSnapshot(pdf2, "p1-print-classes");
            }
            // 17 save twice: one entry
            form.Save1Click(nullptr);
            Advance(0);
            EXPECT_EQ(fw::ExtractFileName(data::CurrentReportFile), "REPORTNONAME.RPT");
            form.Save1Click(nullptr);
            Advance(0);
            int entries = 0;
            for (int k = 1; k <= data::IndexEntryCount(data::ReportsIndex); ++k) {
                std::string file, comment, name;
                data::GetIndexEntry(data::ReportsIndex, k, file, comment, name);
                if (file == data::CurrentReportFile) ++entries;
            }
            EXPECT_EQ(entries, 1);
            // 20 reserved name
            Dialogs.AnswerFile(Folder.File("REPORTS/reportnoname.rpt"));
            Dialogs.AnswerOk();
            Dialogs.Cancel();
            EXPECT_FALSE(form.SaveReportAs());
            bool reserved = false;
            for (const auto& r : Dialogs.Records())
                reserved = reserved || r.Text == "Please name your report other than REPORTNONAME.  This name is reserved for temporary storage.";
            EXPECT_TRUE(reserved);
            // 21 overwrite question, No -> dialog again
            Dialogs.AnswerFile(Folder.File("REPORTS/GRADEBK.RPT"));
            Dialogs.Answer(fw::mrNo);
            Dialogs.Cancel();
            EXPECT_FALSE(form.SaveReportAs());
            bool asked = false;
            for (const auto& r : Dialogs.Records())
                asked = asked || r.Text == "Are you sure you want to overwrite an existing file " + Folder.File("REPORTS/GRADEBK.RPT") + "?";
            EXPECT_TRUE(asked);
            // 18 rename, save, close: no question. 19 first a change and Cancel
            form.SelectObject(-1);
            Advance(0);
            GoToCell(d, *form.ObjGrid, 2, form.ObjGrid->RowOf("Name"));
            d.TypeKeys("Progress");
            d.PressKey(fw::VK_DOWN);
            Advance(0);
            AddKind(d, 1);
            const size_t before = Dialogs.Count();
            Dialogs.Answer(fw::mrCancel);
            bool canClose = true;
            form.FormCloseQuery(nullptr, canClose);
            ASSERT_EQ(Dialogs.Count(), before + 1);
            EXPECT_EQ(Dialogs.Last().Text, "Do you want to save the changes you made to Progress?");
            EXPECT_FALSE(canClose);
            form.Save1Click(nullptr);
            Advance(0);
            quiet = Dialogs.Count();
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        EXPECT_EQ(Dialogs.Count(), quiet) << Dialogs.Last().Text;
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

TEST_F(P1Road, DesignerOpeningAndLayout) {
    Seed("reports");
    WriteClasses();
    Setting("LCLL", Folder.File("GBOOKS/NOPE.CSF"));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        // 23 cancelled class choice
        Modals.Then([&](testsupport::FormDriver& c) {
            EXPECT_FALSE(c.Control("NewFile").Visible());
            c.Click("CancelButton");
        });
        main.Click("NewReport");
        Advance(0);
        EXPECT_FALSE(form.Visible());
        EXPECT_TRUE(TheMainForm->Visible());
        // picked
        Modals.Then([&](testsupport::FormDriver& c) {
            auto& list = c.Find<fw::TListBox>("TestLB");
            EXPECT_EQ(Items(list.Items()), (std::vector<std::string>{"Room 30", "Room 20"}));
            const fw::TRect r = list.ItemRect(1);
            c.ClickAt(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        });
        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(form.ViewClassLB->ItemIndex(), 1);
            EXPECT_EQ(form.Class()->CLASSNAME, "Room 20");
            EXPECT_EQ(data::GlobalSetup.LCLL, Folder.File("GBOOKS/ROOM20.CSF"));
            // 28 layout
            d.Form().SetBounds(d.Form().Left(), d.Form().Top(), 300, 300);
            d.ProcessMessages();
            Advance(0);
            EXPECT_GE(d.Form().ClientWidth(), 475);
            EXPECT_GE(d.Form().ClientHeight(), 473);
            EXPECT_EQ(form.ScrollBox1->Height(), d.Form().ClientHeight() - 34);

            Screenshot(d.Form(), "p1-designer-small");
            d.Form().SetBounds(d.Form().Left(), d.Form().Top(), 800, 600);
            d.ProcessMessages();
            Advance(0);
            EXPECT_EQ(form.ScrollBox1->Height(), d.Form().ClientHeight() - 34);
            // ViewStudent change
            d.ChooseItem("ViewStudent", 1);
            Advance(0);
            EXPECT_EQ(form.CurrentPage(), 2);
            // Attendance edited with its codes ticked
            int codes = 0;
            Modals.Then([&](testsupport::FormDriver& a) {
                auto& list = a.Find<fw::TCheckListBox>("AttndLB");
                codes = list.Items().Count();
                if (codes > 1) list.SetChecked(1, true);
                a.Click("OkButton");
            });
            AddKind(d, 3);
            if (codes > 1) {
                Modals.Then([&](testsupport::FormDriver& a) {
                    auto& list = a.Find<fw::TCheckListBox>("AttndLB");
                    EXPECT_FALSE(list.Checked(0));
                    EXPECT_TRUE(list.Checked(1));
                    list.SetChecked(0, true);
                    a.Click("OkButton");
                });
                ClickObject(d, form, 0);
                EXPECT_EQ(form.State.Report.Objects[0].AttendanceCodes.size(), 2u);
            }
            std::cout << "attendance codes " << codes << "\n";
            // 32 New with changes: Cancel keeps, No starts a new report
            Dialogs.Answer(fw::mrCancel);
            form.FileNewClick(nullptr);
            Advance(0);
            EXPECT_EQ(form.State.Report.Objects.size(), 1u);
            EXPECT_NE(Dialogs.Last().Text.find("Do you want to save the changes you made to REPORTNONAME?"), std::string::npos);
            Dialogs.Answer(fw::mrNo);
            form.FileNewClick(nullptr);
            Advance(0);
            EXPECT_EQ(form.State.Report.Objects.size(), 0u);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        // 24 browse a report
        reports::ReportType other;
        reports::CreateReport(other);
        reports::AddTextObject(other, "Browsed");
        ASSERT_TRUE(reports::SaveReportToFile(other, Folder.File("OTHER.RPT")));
        Dialogs.AnswerFile(Folder.File("OTHER.RPT"));
        main.Click("BrowseReport");
        Advance(0);
        {
            ASSERT_TRUE(form.Visible());
            std::cout << "browsed caption " << form.Caption() << "\n";
            std::vector<std::string> names;
            for (int k = 1; k <= data::IndexEntryCount(data::ReportsIndex); ++k) {
                std::string file, comment, name;
                data::GetIndexEntry(data::ReportsIndex, k, file, comment, name);
                if (fw::ExtractFileName(file) == "OTHER.RPT") names.push_back(name);
            }
            for (auto& n : names) std::cout << "entry " << n << "\n";
            ASSERT_EQ(form.State.Report.Objects.size(), 1u);
            EXPECT_EQ(form.State.Report.Objects[0].Content, "Browsed");
            form.Close();
            Advance(0);
        }
        CloseMainWindow();
    });
}

TEST_F(P1Road, DesignerSelectionFilesAndClasses) {
    Seed("reports");
    WriteClasses();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Modals.Then([&](testsupport::FormDriver& d) {
            AddKind(d, 1);
            AddKind(d, 1);
            form.SelectObject(-1);
            Advance(0);
            // right button selects; edges included
            const reports::ReportObject o = form.State.Report.Objects[1];
            d.ClickAt(*form.PaintBox1, o.Left + 5, o.Top + 1, fw::mbRight);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), 1) << "right button";
            form.SelectObject(-1);
            Advance(0);
            const reports::ReportObject o0 = form.State.Report.Objects[0];
            d.ClickAt(*form.PaintBox1, o0.Left + o0.Width, o0.Top);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), 0) << "right/top edge";
            // a chart control selects its object
            AddKind(d, 6);
            form.SelectObject(-1);
            Advance(0);
            ASSERT_TRUE(form.Charts[0]->Visible());
            d.Click(*form.Charts[0]);
            Advance(0);
            EXPECT_EQ(form.SelectedIndex(), 2) << "chart click";
            d.ChooseItem("ObjList", 1);
            Advance(0);
            // Print This keeps the selection
            const std::string pdf = Folder.File("this.pdf");
            fw::Printer().SetFileName(pdf);
            Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
            d.Click("PrintCurrent");
            Advance(0);
            EXPECT_TRUE(fw::FileExists(pdf));
            EXPECT_EQ(form.SelectedIndex(), 0);
            EXPECT_TRUE(form.State.Report.Objects[0].Selected);
            // class change from page 3 goes to page 1 of the new class
            d.Click("NextPage");
            d.Click("NextPage");
            Advance(0);
            EXPECT_EQ(form.CurrentPage(), 3);
            d.ChooseItem("ViewClassLB", 1);
            Advance(0);
            EXPECT_EQ(form.Class()->CLASSNAME, "Room 20");
            EXPECT_EQ(form.CurrentPage(), 1);
            EXPECT_EQ(Items(form.ViewStudent->Items()), (std::vector<std::string>{"Student 1", "Student 2"}));
            EXPECT_EQ(data::GlobalSetup.LCLL, Folder.File("GBOOKS/ROOM20.CSF"));
            // Save As: dialog request
            Dialogs.Cancel();
            EXPECT_FALSE(form.SaveReportAs());
            EXPECT_EQ(Dialogs.Last().File.Filter, "Reports (*.rpt)|*.rpt|All Files (*.*)|*.*");
            EXPECT_EQ(Dialogs.Last().File.DefaultExt, "RPT");
            EXPECT_EQ(Dialogs.Last().File.FileName, "");
            const std::string mine = Folder.File("REPORTS/MINE.RPT");
            Dialogs.AnswerFile(mine);
            EXPECT_TRUE(form.SaveReportAs());
            EXPECT_TRUE(fw::FileExists(mine));
            EXPECT_FALSE(reports::IsReportModified(form.State.Report));
            Dialogs.Cancel();
            form.SaveReportAs();
            EXPECT_EQ(Dialogs.Last().File.FileName, mine);
            // 27 without a printer
            data::PrinterInstalled = false;
            d.Click(*form.ViewPage->Buttons(0));
            Advance(0);
            d.Click(*form.ViewPage->Buttons(1));
            Advance(0);
            std::cout << "no printer: REPV " << data::GlobalSetup.REPV << " radio " << form.ViewPage->ItemIndex()
                      << " paint " << form.PaintBox1->Width() << " pane " << form.ScrollBox1->PaneWidth() << "\n";
            EXPECT_EQ(data::GlobalSetup.REPV, 0);
            EXPECT_EQ(form.PaintBox1->Width(), form.ScrollBox1->PaneWidth());
            Screenshot(d.Form(), "p1-no-printer");
            data::PrinterInstalled = true;
            // choose and open: Cancel, New File, a line with the save question cancelled
            AddKind(d, 1);
            Modals.Then([&](testsupport::FormDriver& c) { c.Click("CancelButton"); });
            EXPECT_FALSE(form.ChooseAndOpenReport());
            Modals.Then([&](testsupport::FormDriver& c) {
                EXPECT_TRUE(c.Control("NewFile").Visible());
                c.Click("NewFile");
            });
            EXPECT_TRUE(form.ChooseAndOpenReport());
            EXPECT_EQ(form.State.Report.Objects.size(), 4u);
            Modals.Then([&](testsupport::FormDriver& c) {
                auto& list = c.Find<fw::TListBox>("TestLB");
                const int line = list.Items().IndexOf("Gradebook");
                ASSERT_GE(line, 0);
                const fw::TRect r = list.ItemRect(line);
                c.ClickAt(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            });
            Dialogs.Answer(fw::mrCancel);
            EXPECT_TRUE(form.ChooseAndOpenReport());
            EXPECT_EQ(Dialogs.Last().Buttons, fw::mbYesNoCancel);
            EXPECT_EQ(form.State.Report.Objects.size(), 4u);
            Dialogs.Answer(fw::mrNo);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        CloseMainWindow();
    });
}

TEST_F(P1Road, OpeningALessonPlanReport) {
    Seed("reports");
    WriteClasses();
    reports::ReportType plan;
    reports::CreateReport(plan);
    reports::AddTextObject(plan, "Plans");
    reports::AddLessonPlanObject(plan);
    plan.Objects[1].PlannerFile = std::string("Gone") + reports::kPlanMarker + Folder.File("LESSONS/GONE.LSN");
    plan.Objects[1].StartDay = plan.Objects[1].EndDay = "01-01-2020";
    ASSERT_TRUE(reports::SaveReportToFile(plan, Folder.File("PLAN.RPT")));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Dialogs.AnswerFile(Folder.File("PLAN.RPT"));
        main.Click("BrowseReport");
        Advance(0);
        ASSERT_TRUE(form.Visible());
        ASSERT_EQ(form.State.Report.Objects.size(), 2u);
        EXPECT_EQ(form.State.Report.Objects[1].PlannerFile, "");
        EXPECT_EQ(form.State.Report.Objects[1].StartDay, StoredDate(0));
        EXPECT_EQ(form.State.Report.Objects[1].EndDay, StoredDate(0));
        EXPECT_EQ(form.SelectedIndex(), 1);
        EXPECT_EQ(form.ObjList->ItemIndex(), 2);
        EXPECT_EQ(form.ObjGrid->Heading(), "Object");
        Screenshot(form, "p1-lesson-plan-opened");
        Dialogs.Answer(fw::mrNo);
        form.Close();
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

TEST_F(P1Road, NoClassRegistered) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Modals.Then([&](testsupport::FormDriver& c) {
            std::cout << "picker lines " << c.Find<fw::TListBox>("TestLB").Items().Count() << "\n";
            c.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_NE(form.Class(), nullptr);
            Screenshot(d.Form(), "p1-no-class");
            d.Form().Close();
        });
        Dialogs.AnswerOk();
        main.Click("NewReport");
        Advance(0);
        for (const auto& r : Dialogs.Records()) std::cout << "said: " << r.Text << "\n";
        std::cout << "LCLL " << data::GlobalSetup.LCLL << "\n";
        CloseMainWindow();
    });
}

TEST_F(P1Road, Posting) {
    Seed("reports");
    WriteClasses();
    Registered();
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        reports::TReportsForm& form = *reports::ReportsForm;
        Modals.Then([&](testsupport::FormDriver& d) {
            Modals.Then([&](testsupport::FormDriver& t) {
                t.Focus("EditText");
                t.TypeKeys("Hi <STUDF:Name>");
                t.Click("OkButton");
            });
            AddKind(d, 0);
            AddKind(d, 6);  // a chart
            form.SelectObject(-1);
            Advance(0);
            Choose(d, form, "Box", "True");
            Advance(0);
            // 12, 13 cancelled choice
            const size_t requests = Server.RequestCount();
            Dialogs.ClearRecords();
            Dialogs.AnswerOk();
            Modals.Then([&](testsupport::FormDriver& f) {
                EXPECT_EQ(f.Form().ClassName(), "TSelectClasses");
                f.Click("CancelButton");
            });
            Dialogs.AnswerOk();
            d.Click("PostReportButton");
            Advance(0);
            ASSERT_EQ(Dialogs.Count(), 2u);
            EXPECT_EQ(Dialogs.At(0).Text, "Please be aware that this version does not yet send CHARTS to the web.");
            EXPECT_EQ(Dialogs.At(1).Text, "Posting of report aborted.");
            EXPECT_EQ(Server.RequestCount(), requests);
            // OK without a tick
            Dialogs.ClearRecords();
            Dialogs.AnswerOk();
            TickClasses({});
            Dialogs.AnswerOk();
            d.Click("PostReportButton");
            Advance(0);
            EXPECT_EQ(Dialogs.Last().Text, "Posting of report aborted.");
            EXPECT_EQ(Server.RequestCount(), requests);
            // 14-16, 19, 22 Students report for Room 20
            Dialogs.ClearRecords();
            Dialogs.SetAutoOk(true);
            TickClasses({1});
            d.Click("PostReportButton");
            Advance(0);
            Dialogs.SetAutoOk(false);
            std::vector<std::string> said;
            for (const auto& r : Dialogs.Records()) said.push_back(r.Text);
            const std::string tail = " have not been assigned a password.  You need to email passwords first before posting a "
                                     "report. They will not be able to access the report.";
            EXPECT_EQ(said, (std::vector<std::string>{"Please be aware that this version does not yet send CHARTS to the web.",
                                                      "Some students in Room 20" + tail, "Some PARENTS in Room 20" + tail,
                                                      "Action with the server was a success."}));
            ASSERT_EQ(Server.RequestCount(), requests + 1);
            testsupport::RecordedRequest r = Server.LastRequest();
            EXPECT_EQ(r.Mode, "POSTHTML");
            const std::string report = reportstest::RestoreServerMarks(r.Field("POSTREPORT"));
            EXPECT_EQ(report.rfind("\x08---\r\nStudent 1\r\n\r\n\r\nREPORTNONAME\r\n<html>\r\n", 0), 0u) << report.substr(0, 200);
            const auto records = reportstest::SplitPostedReport(report);
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[1].Lines, (std::vector<std::string>{"Student 2", "", "", "REPORTNONAME"}));
            EXPECT_NE(records[1].Page.find("<table border=\"1\" width=\"600\">"), std::string::npos) << records[1].Page;
            EXPECT_NE(records[1].Page.find("Hi Student 2"), std::string::npos);
            EXPECT_NE(records[1].Page.find("<title>REPORTNONAME</title>"), std::string::npos);
            EXPECT_TRUE(form.State.Report.Options.Box);
            EXPECT_FALSE(form.Renderer.HtmlMode);
            EXPECT_TRUE(form.Renderer.Html.Buffer.empty());
            // 17 None loop
            Choose(d, form, "Data/Page", "None");
            Advance(0);
            Dialogs.SetAutoOk(true);
            TickClasses({0});
            d.Click("PostReportButton");
            Advance(0);
            Dialogs.SetAutoOk(false);
            const std::string none = reportstest::RestoreServerMarks(Server.LastRequest().Field("POSTREPORT"));
            EXPECT_EQ(none.rfind("\x08---\r\n\x07---\r\n61\r\nREPORTNONAME\r\n<html>", 0), 0u) << none.substr(0, 100);
            // 18 Exams loop
            Choose(d, form, "Data/Page", "Exams");
            Advance(0);
            Dialogs.SetAutoOk(true);
            TickClasses({0});
            d.Click("PostReportButton");
            Advance(0);
            Dialogs.SetAutoOk(false);
            const std::string exams = reportstest::RestoreServerMarks(Server.LastRequest().Field("POSTREPORT"));
            EXPECT_EQ(exams.rfind("\x08---\r\n\x07---\r\n61\r\nREPORTNONAME: Quiz\r\n<html>", 0), 0u) << exams.substr(0, 100);
            EXPECT_NE(exams.find("<title>REPORTNONAME: Quiz</title>"), std::string::npos);
            // 20 missing class file
            fw::DeleteFile(Folder.File("GBOOKS/ROOM20.CSF"));
            Dialogs.ClearRecords();
            Dialogs.SetAutoOk(true);
            TickClasses({1});
            d.Click("PostReportButton");
            Advance(0);
            Dialogs.SetAutoOk(false);
            bool missing = false;
            for (const auto& rec : Dialogs.Records()) missing = missing || rec.Text == "Could not load class file Room 20";
            EXPECT_TRUE(missing);
            Screenshot(d.Form(), "p1-posting");
            Dialogs.Answer(fw::mrNo);
            d.Form().Close();
        });
        main.Click("NewReport");
        Advance(0);
        CloseMainWindow();
    });
}

TEST_F(P1Road, Messaging) {
    Seed("gradebook");
    std::string text = approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); });
    text = approad::Replaced(text, "NF3=1001\r\n",
                    "NF2=ann.lee@school.example\r\nNF3=1001\r\nNF4=mum.lee@home.example\r\nSTWP=S41I1ann\r\n"
                    "STWPB=2\r\nPRWP=P41I1lee\r\nPRWPB=2\r\nSQURL=41I1\r\n");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"), text);
    Setting("WR", "1");
    Setting("WN", "JOHN DOE");
    Setting("WP", "SECRET");
    Setting("CLASSID", "17");
    Setting("EM", "john.doe@school.example");
    Setting("LBAKUD", StoredDate(0));
    Server.SetModeReply("SENDEMAILS", testsupport::ReplyStatus("SUCCESS"));
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        int x = 0, y = 0;
        ASSERT_TRUE(approad::PointOnItem(bar, 0, x, y));
        const size_t requests = Server.RequestCount();
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.TextOf("Classes"), "Classes");
            std::cout << "active at open: " << (f.Form().ActiveControl() ? f.Form().ActiveControl()->Name() : "none") << "\n";
            auto& classes = f.Find<fw::TCheckListBox>("SelectClassLB");
            auto& people = f.Find<fw::TCheckListBox>("PeopleSelect");
            EXPECT_FALSE(f.Find<fw::TCheckBox>("CreateNewPassAll").Visible());
            // 11 no class ticked
            Dialogs.AnswerOk();
            f.Click("OkButton");
            Advance(0);
            EXPECT_EQ(Dialogs.Last().Text, "No classes selected.");
            EXPECT_TRUE(f.Form().Visible());
            people.SetChecked(0, false);
            people.SetChecked(1, false);
            classes.SetChecked(0, true);
            Dialogs.AnswerOk();
            f.Click("OkButton");
            Advance(0);
            EXPECT_EQ(Dialogs.Last().Text, "You need to select either Students or Parents first.");
            people.SetChecked(0, true);
            f.Focus("Subject");
            f.TypeKeys("S");
            f.Focus("MsgMemo");
            f.TypeKeys("M");
            // 15 confirm No
            Modals.Then([&](testsupport::FormDriver& c) {
                EXPECT_EQ(c.Form().Caption(), "Confirm");
                EXPECT_EQ(Items(c.Find<fw::TListBox>("ListBox1").Items()), std::vector<std::string>{"Ann Lee"});
                c.Click("BitBtn2");
            });
            Dialogs.AnswerOk();
            f.Click("OkButton");
            Advance(0);
            EXPECT_EQ(Dialogs.Last().Text, "Messages not sent.");
            EXPECT_EQ(Server.RequestCount(), requests);
            EXPECT_TRUE(f.Form().Visible());
            Screenshot(f.Form(), "p1-messaging");
            f.Click("CancelButton");
        });
        main.ClickAt(bar, x, y);
        Advance(0);
        EXPECT_EQ(Server.RequestCount(), requests);
        EXPECT_EQ(reports::SendEmailForm->Classes->Caption(), "Classes");
        EXPECT_TRUE(reports::SendEmailForm->SelectClassLB->Visible());
        Modals.Then([&](testsupport::FormDriver& f) {
            std::cout << "active at reopening: " << (f.Form().ActiveControl() ? f.Form().ActiveControl()->Name() : "none") << "\n";
            EXPECT_EQ(f.Form().ActiveControl(), &f.Control("SelectClassLB"));
            f.Click("CancelButton");
        });
        main.ClickAt(bar, x, y);
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace scratch_p1_road
