// Every modal window stays above the window the teacher opened it from: the X server names that
// window as the modal window's WM_TRANSIENT_FOR, which a window manager reads to keep a dialog
// above the window it belongs to (and a click on the disabled window behind then leaves the
// dialog in front). Each road opens the modal windows of one window of the program, as a
// teacher does, and checks each as it opens; the rows it checked are printed at its end as the
// table of windows, the path that opens each and the window each belongs to. Boxes and progress
// windows that come and go on the way (the print dialog, a question, "Processing Post...") do
// not count as the window the teacher came from.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/window_stacking.h"
#include "controls/lookout_bar.h"
#include "exams/edit_test.h"
#include "framework/core/dialogs.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/menus.h"
#include "gradebook/schart_form.h"
#include "gradebook/student_editor.h"
#include "reports/reports_form.h"
#include "shell/main_window.h"

namespace modal_parents_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class ModalParentsRoad : public AppRoad {
protected:
    ~ModalParentsRoad() override {
        if (rows_.empty()) return;
        std::cout << "modal window | opened by | stays above\n";
        for (const std::string& row : rows_) std::cout << row << "\n";
    }

    // Queues the answer to the next modal window: it is a `form`, opened by `path`, and shows
    // as a dialog of `from`; then `answer` runs as the teacher's answer.
    void Expect(const std::string& form, const std::string& path, fw::TCustomForm& from,
                std::function<void(testsupport::FormDriver&)> answer) {
        Modals.Then([this, form, path, &from, answer](testsupport::FormDriver& f) {
            SCOPED_TRACE(path);
            EXPECT_EQ(f.Form().ClassName(), form);
            approad::ExpectDialogOf(f.Form(), from);
            rows_.push_back(f.Form().ClassName() + " \"" + f.Form().Caption() + "\" | " + path + " | " +
                            from.ClassName());
            answer(f);
        });
    }
    static void Cancel(testsupport::FormDriver& f) { f.Click("CancelButton"); }

private:
    std::vector<std::string> rows_;
};

}  // namespace

// The test editor: its options, a new section and question, then "  Print" to the PDF
// printer with Yes to "Would you like to add this exam to your gradebooks?": the class
// selection opens after the print dialog and the question have closed, and still belongs to
// the test editor.
TEST_F(ModalParentsRoad, TheTestEditorsModalWindowsStayAboveIt) {
    if (!approad::OnXDisplay()) GTEST_SKIP() << "needs the X display (Xvfb)";
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        fw::Printer().SetFileName(Folder.File("exam.pdf"));
        testsupport::FormDriver main = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(main, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        EXPECT_FALSE(TheMainForm->Visible());
        testsupport::FormDriver e = Drive(editor);

        Dialogs.AnswerPrinterSetup({});
        Expect("TPrintOptions", "test editor > Print", editor, [](testsupport::FormDriver& f) { f.Click("OkButton"); });
        Dialogs.AnswerPrint({});
        Dialogs.Answer(fw::IDYES);  // "Would you like to add this exam to your gradebooks?"
        Expect("TSelectClasses", "test editor > Print > PDF printer > Yes to adding the exam to the gradebooks", editor,
               [](testsupport::FormDriver& f) {
                   approad::ScreenSnapshot("ModalParentsRoad-select-classes-over-test-editor", &f.Form());
                   f.Click("CancelButton");
               });
        e.Click("PrintItOut");
        Advance(0);
        EXPECT_EQ(Modals.FormsShown().back(), "TSelectClasses");

        Expect("TTestConfig", "test editor > Options", editor, Cancel);
        e.Click("TestOptions");
        Expect("TEditSection", "test editor > Add Section", editor, [](testsupport::FormDriver& f) {
            f.TypeKeys("Extra");
            f.Click("OkButton");
        });
        e.Click("AddSection");
        Expect("TEditQuestion", "test editor > Add Question", editor, Cancel);
        e.Click("AddQuestion");
        Advance(0);
        EXPECT_EQ(Modals.FormsShown().back(), "TEditQuestion");

        Dialogs.Answer(fw::IDNO);  // "Do you want to save the changes you made to Algebra Quiz?"
        editor.Close();
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

// The report window opened from the Reports page: "Print Classes" and "Post Report to WWW" both
// ask for the classes in a window that belongs to the report window, though the post shows and
// hides its "Processing Post..." box first.
TEST_F(ModalParentsRoad, TheReportWindowsClassSelectionStaysAboveIt) {
    if (!approad::OnXDisplay()) GTEST_SKIP() << "needs the X display (Xvfb)";
    Seed("exams_and_reports");
    Setting("WR", "1");
    Setting("WN", "JOHN DOE");
    Setting("WP", "SECRET");
    Setting("CLASSID", "17");
    Setting("LBAKUD", StoredDate(0));
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        // No class was on view in a report yet: the window asks for one before it opens.
        Expect("TSelectReport", "Reports page > Gradebook > Open (no class on view yet)", *TheMainForm,
               [](testsupport::FormDriver& f) {
                   f.ChooseItem("TestLB", 0);
                   if (f.Form().ModalResult() == fw::mrNone) f.Click("OkButton");
               });
        main.ChooseItem("SelectReportLB", 0);
        main.Click("BitBtn12");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        EXPECT_FALSE(TheMainForm->Visible());
        testsupport::FormDriver d = Drive(form);

        Expect("TSelectClasses", "report window > Print Classes", form, Cancel);
        d.Click("PrintHardCopy");
        Advance(0);
        Expect("TSelectClasses", "report window > Post Report to WWW", form, [](testsupport::FormDriver& f) {
            approad::ScreenSnapshot("ModalParentsRoad-select-classes-over-report-window", &f.Form());
            f.Click("CancelButton");
        });
        Dialogs.AnswerOk();  // "Posting of report aborted."
        d.Click("PostReportButton");
        Advance(0);
        EXPECT_EQ(Modals.FormsShown().back(), "TSelectClasses");

        Dialogs.SetAutoOk(true);
        form.Close();
        Advance(0);
        Dialogs.SetAutoOk(false);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

// The gradebook's look-out item "Seating Chart" on a class without a chart: the chart's name is
// asked first, and once that window has closed the seating chart opens over the gradebook. The
// chart's own windows (a new chart, a new layout, reseating) belong to the chart.
TEST_F(ModalParentsRoad, TheSeatingChartStaysAboveTheGradebookAndItsWindowsAboveIt) {
    if (!approad::OnXDisplay()) GTEST_SKIP() << "needs the X display (Xvfb)";
    Seed("seating");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        gradebook::TSChartForm& chart = *gradebook::SChartForm;

        Expect("TSChartOptions", "gradebook > look-out bar > Seating Chart (a class without a chart)", editor,
               [](testsupport::FormDriver& f) {
                   f.TypeKeys("Front Room");
                   f.Click("OkButton");
               });
        Expect("TSChartForm", "gradebook > look-out bar > Seating Chart > a name and OK", editor,
               [&](testsupport::FormDriver& f) {
                   f.ProcessMessages();
                   approad::ScreenSnapshot("ModalParentsRoad-seating-chart-over-gradebook", &f.Form());
                   Expect("TSChartOptions", "seating chart > New Chart", chart, Cancel);
                   chart.NewChart1->Click();
                   Expect("TSChartLayout", "seating chart > New Layout", chart, Cancel);
                   chart.NewLayout1->Click();
                   Expect("TSChartReseat", "seating chart > Reseat All", chart, Cancel);
                   chart.ReseatAll1->Click();
                   f.ProcessMessages();
                   chart.Exit1->Click();
               });
        editor.LBar->SetActiveFolder(0);
        int x = 0, y = 0;
        ASSERT_TRUE(approad::PointOnItem(*editor.LBar, 2, x, y));
        Drive(editor).ClickAt(*editor.LBar, x, y);
        Advance(0);
        EXPECT_EQ(Modals.FormsShown().back(), "TSChartReseat");
        EXPECT_FALSE(chart.Visible());

        Drive(editor).Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace modal_parents_road_test
