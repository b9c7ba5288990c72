// What a teacher deletes stays deleted, end to end: a test section deleted in the test editor,
// a grade scale deleted on the gradebook's grading-method page and a report object deleted in
// the report designer are saved, closed and opened again (the grade scales at the next start):
// nothing deleted comes back and nothing is said. Each file keeps the deleted record past its
// count, as the program's writers leave it, where no reader takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "data/ini_store.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace deleted_records_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class DeletedRecordsRoad : public AppRoad {
protected:
    // What the teacher was told, but for the notices every start of an old version gives.
    std::vector<std::string> Told() const {
        std::vector<std::string> told;
        for (const auto& r : Dialogs.Records())
            if (r.Text.rfind("Did you know there is a new version", 0) != 0) told.push_back(r.Text);
        return told;
    }
    // The section names of the test open in the editor.
    static std::vector<std::string> SectionNames() {
        std::vector<std::string> names;
        for (data::sectiontype* s : data::SectionList(data::CurrentTest)) names.push_back(s->N);
        return names;
    }
};

// Where the editor's page draws a text now (page coordinates of the paint box).
exams::TDrawnText PagePlace(exams::TEditTest& editor, const std::string& text) {
    std::vector<exams::TDrawnText> trace;
    editor.Page().Trace = &trace;
    editor.RedrawTest();
    editor.Page().Trace = nullptr;
    auto it = std::find_if(trace.begin(), trace.end(),
                           [&](const exams::TDrawnText& t) { return t.Text.find(text) != std::string::npos; });
    EXPECT_NE(it, trace.end()) << text;
    return it == trace.end() ? exams::TDrawnText{} : *it;
}

}  // namespace

TEST_F(DeletedRecordsRoad, ADeletedTestSectionStaysDeleted) {
    Seed("five_kinds");
    const std::string file = Folder.File("TEST/KINDS.TST");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        main.ChooseItem("SelectExamLB", 0);
        main.Click("BitBtn2");
        exams::TEditTest& editor = *exams::EditTest;
        ASSERT_TRUE(editor.Visible());
        ASSERT_EQ(SectionNames(), (std::vector<std::string>{"Part One", "Part Two"}));
        testsupport::FormDriver e = Drive(editor);

        // The first section selected on the page and deleted, questions and all.
        const exams::TDrawnText heading = PagePlace(editor, "Part One");
        e.ClickAt(*editor.PaintBox1, heading.X + 4, heading.Y + 3);
        ASSERT_EQ(data::SectionList(data::CurrentTest)[0]->Selected, 1);
        Dialogs.Answer(fw::IDYES);
        e.Focus("TestOptions");
        e.PressKey(fw::VK_DELETE);
        Advance(0);
        ASSERT_EQ(SectionNames(), std::vector<std::string>{"Part Two"});
        Screenshot(editor, "test-section-deleted");

        // OK saves and closes.
        const size_t told = Told().size();
        e.Click("ImportOKButton");
        Advance(0);
        ASSERT_FALSE(editor.Visible());
        EXPECT_EQ(Told().size(), told);
        EXPECT_EQ(IniValues(file, {"Main/NumberSections", "Section1/N", "Section1/NQ"}), "1,Part Two,2");
        // The deleted section's place holds what the writer left there, past the count.
        EXPECT_EQ(IniValues(file, {"Section2/N"}), "Part Two");

        // Opened again: only the section left, and nothing said.
        Dialogs.ClearRecords();
        main.ChooseItem("SelectExamLB", 0);
        main.Click("BitBtn2");
        ASSERT_TRUE(editor.Visible());
        EXPECT_EQ(SectionNames(), std::vector<std::string>{"Part Two"});
        EXPECT_EQ(data::TotalQuestionCount(), 2);
        EXPECT_EQ(Told(), std::vector<std::string>{});
        Screenshot(editor, "test-section-reopened");
        editor.Close();
        Advance(0);
        EXPECT_EQ(Told(), std::vector<std::string>{});
        CloseMainWindow();
    });
}

TEST_F(DeletedRecordsRoad, ADeletedGradeScaleStaysDeletedAtTheNextStart) {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    const std::string setup = Folder.File("TSETUP.TST");
    testsupport::WriteFile(setup, testsupport::ReadFile(setup) +
                                      "\r\n[GSH]\r\nNGS=3\r\n"
                                      "[GSH1]\r\nNAM=Default GradeScale\r\nCUSTS=-1\r\nNS=2\r\nNS1GD=A\r\nNS1GM=90\r\nNS1GTA=95\r\n"
                                      "NS2GD=F\r\nNS2GM=0\r\nNS2GTA=0\r\n"
                                      "[GSH2]\r\nNAM=Honors GradeScale\r\nCUSTS=-1\r\nNS=1\r\nNS1GD=H\r\nNS1GM=95\r\nNS1GTA=100\r\n"
                                      "[GSH3]\r\nNAM=Pass/Fail GradeScale\r\nCUSTS=-1\r\nNS=2\r\nNS1GD=PASS\r\nNS1GM=60\r\n"
                                      "NS1GTA=80\r\nNS2GD=FAIL\r\nNS2GM=0\r\nNS2GTA=0\r\n");
    auto gradingMethods = [&](gradebook::TStudentEditor& editor) {
        testsupport::FormDriver d = Drive(editor);
        EXPECT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradingMethod));
        return Items(editor.GSystemLB->Items());
    };
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        ASSERT_NE(editor, nullptr);
        CloseClassPlanner(*editor);
        ASSERT_EQ(gradingMethods(*editor),
                  (std::vector<std::string>{"Default GradeScale", "Honors GradeScale", "Pass/Fail GradeScale"}));

        // "Honors GradeScale" chosen and deleted.
        testsupport::FormDriver d = Drive(*editor);
        d.ChooseItem("GSystemLB", 1);
        Advance(0);
        Dialogs.Answer(fw::IDYES);
        d.Click("DeleteGradingSystem");
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text,
                  "Are you sure you want to delete this Grading System?  This may effect the grades of your current "
                  "grade sheet.");
        ASSERT_EQ(Items(editor->GSystemLB->Items()), (std::vector<std::string>{"Default GradeScale", "Pass/Fail GradeScale"}));
        Screenshot(*editor, "grade-scale-deleted");

        // "Save Changes and Return to Main Menu" writes the scales into the settings file.
        d.Click("OkButton");
        Advance(0);
        ASSERT_FALSE(editor->Visible());
        CloseMainWindow();
    });
    // The third scale's section stays past the count, as the writer leaves it.
    EXPECT_EQ(IniValues(setup, {"GSH/NGS", "GSH1/NAM", "GSH2/NAM", "GSH3/NAM"}),
              "2,Default GradeScale,Pass/Fail GradeScale,Pass/Fail GradeScale");
    EXPECT_FALSE(fw::FileExists(setup + ".DAMAGED"));

    // The next start: the two scales left, and nothing said.
    Dialogs.ClearRecords();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        EXPECT_EQ(Told(), std::vector<std::string>{});
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        ASSERT_NE(editor, nullptr);
        CloseClassPlanner(*editor);
        EXPECT_EQ(gradingMethods(*editor), (std::vector<std::string>{"Default GradeScale", "Pass/Fail GradeScale"}));
        EXPECT_EQ(Told(), std::vector<std::string>{});
        Screenshot(*editor, "grade-scales-next-start");
        editor->Close();
        Advance(0);
        CloseMainWindow();
    });
    EXPECT_FALSE(fw::FileExists(setup + ".DAMAGED"));
}

TEST_F(DeletedRecordsRoad, ADeletedReportObjectStaysDeleted) {
    Seed("exams_and_reports");
    Setting("LCLL", Folder.File("GBOOKS/HISTORY.CSF"));
    // "Progress Report": three texts for the parents.
    const std::string progress = Folder.File("REPORTS/PROGRESS.RPT");
    {
        reports::ReportType report;
        reports::CreateReport(report);
        for (const char* text : {"Dear parents of <STUDF:Name>,", "this line is to go.", "Mr. Doe"})
            reports::AddTextObject(report, text);
        ASSERT_TRUE(reports::SaveReportToFile(report, progress));
    }
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        main.ChooseItem("SelectReportLB", 1);
        main.Click("BitBtn12");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        ASSERT_EQ(reports::ReportObjectCount(form.State.Report), 3);

        // The second text chosen in the object list and deleted.
        testsupport::FormDriver d = Drive(form);
        d.ChooseItem("ObjList", 2);
        Advance(0);
        d.Click("DeleteSelObject");
        Advance(0);
        ASSERT_EQ(reports::ReportObjectCount(form.State.Report), 2);
        EXPECT_EQ(form.State.Report.Objects[1].Content, "Mr. Doe");
        Screenshot(form, "report-object-deleted");

        // Closing asks to save; Yes writes it.
        Dialogs.Answer(fw::mrYes);
        form.Close();
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text, "Do you want to save the changes you made to Progress Report?");
        ASSERT_FALSE(form.Visible());
        EXPECT_EQ(IniValues(progress, {"RHEAD/NumO", "RHEAD1/ROC", "RHEAD2/ROC", "RHEAD3/ROC"}),
                  "2,Dear parents of <STUDF:Name>,,Mr. Doe,Mr. Doe");

        // Opened again: the two objects left, and nothing said.
        Dialogs.ClearRecords();
        main.ChooseItem("SelectReportLB", 1);
        main.Click("BitBtn12");
        Advance(0);
        ASSERT_TRUE(form.Visible());
        ASSERT_EQ(reports::ReportObjectCount(form.State.Report), 2);
        EXPECT_EQ(form.State.Report.Objects[0].Content, "Dear parents of <STUDF:Name>,");
        EXPECT_EQ(form.State.Report.Objects[1].Content, "Mr. Doe");
        EXPECT_EQ(Told(), std::vector<std::string>{});
        Screenshot(form, "report-reopened");
        form.Close();
        Advance(0);
        EXPECT_EQ(Told(), std::vector<std::string>{});
        CloseMainWindow();
    });
}

}  // namespace deleted_records_road_test
