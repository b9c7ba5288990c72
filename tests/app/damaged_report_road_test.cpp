// Damaged report files opened from the main window's Reports page, end to end: one whose
// object count a NUL spoiled opens with every object it holds and says so; the teacher adds
// a line and saves on closing, and the damaged original is kept byte for byte beside the
// file first. One that holds nothing of a report is refused with its reason, and neither it
// nor anything else is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "shell/main_window.h"
#include "support/damage_forms.h"

namespace damaged_report_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class DamagedReportRoad : public AppRoad {
protected:
    void Registered() {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "SECRET");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(0));
        // The class last used for reports: the window opens on it without asking.
        Setting("LCLL", Folder.File("GBOOKS/HISTORY.CSF"));
    }
};

}  // namespace

TEST_F(DamagedReportRoad, ADamagedReportOpensWithWhatWasReadAndKeepsItsOriginalWhenSaved) {
    Seed("exams_and_reports");
    Registered();
    // "Progress Report": three texts for the parents, its object count spoiled by a NUL.
    const std::string progress = Folder.File("REPORTS/PROGRESS.RPT");
    {
        reports::ReportType report;
        reports::CreateReport(report);
        for (const char* text : {"Dear parents of <STUDF:Name>,", "your child is making progress.", "Mr. Doe"})
            reports::AddTextObject(report, text);
        ASSERT_TRUE(reports::SaveReportToFile(report, progress));
    }
    const std::string damaged =
        testsupport::ReplacedOnce(testsupport::ReadFile(progress), "NumO=3", std::string("NumO=\0", 6));
    ASSERT_NE(damaged, testsupport::ReadFile(progress));
    testsupport::WriteFile(progress, damaged);
    // "Broken": garbage where a report was.
    const std::string broken = Folder.File("REPORTS/BROKEN.RPT");
    const std::string garbage = testsupport::TextDamageForms().back().Apply(std::string(400, 'x'));
    testsupport::WriteFile(broken, garbage);
    {
        data::TMemIniFile ini(Folder.File("TSETUP.TST"));
        ini.WriteString("REPORTSs", "NT", "3");
        ini.WriteString("REPORTS3", "FN", broken);
        ini.WriteString("REPORTS3", "N", "Broken");
        ini.WriteString("REPORTS3", "C", "");
        ini.UpdateFile();
    }

    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageReports);
        ASSERT_EQ(Items(TheMainForm->SelectReportLB->Items()),
                  (std::vector<std::string>{"Gradebook", "Progress Report", "Broken"}));

        // The garbage is refused: the window does not open, nothing is written.
        Dialogs.AnswerOk();
        main.ChooseItem("SelectReportLB", 2);
        main.Click("BitBtn12");
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text,
                  "The report file " + broken + " is damaged and was not opened: it holds bytes that are not text.");
        EXPECT_FALSE(reports::ReportsForm->Visible());
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(testsupport::ReadFile(broken), garbage);

        // The damaged report opens with its three objects and says so.
        Dialogs.AnswerOk();
        main.ChooseItem("SelectReportLB", 1);
        main.Click("BitBtn12");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        EXPECT_EQ(Dialogs.Last().Text, "The report file " + progress +
                                           " is damaged: it holds bytes that are not text.  What could be read was "
                                           "opened: 3 report objects (the file does not say how many).  When you "
                                           "save, the damaged file is first kept as " + progress + ".DAMAGED.");
        EXPECT_EQ(reports::ReportObjectCount(form.State.Report), 3);
        EXPECT_EQ(form.State.Report.Objects[2].Content, "Mr. Doe");
        EXPECT_EQ(testsupport::ReadFile(progress), damaged) << "written by opening";
        EXPECT_FALSE(fw::FileExists(progress + ".DAMAGED"));
        Screenshot(form, "damaged-report");

        // A line added; closing asks to save, and Yes keeps the original first.
        testsupport::FormDriver d = Drive(form);
        approad::ChooseText(d, "ObjectsCB", "Line");
        d.Click("AddObject");
        EXPECT_EQ(reports::ReportObjectCount(form.State.Report), 4);
        Dialogs.Answer(fw::mrYes);
        form.Close();
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text, "Do you want to save the changes you made to Progress Report?");
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(testsupport::ReadFile(progress + ".DAMAGED"), damaged) << "the original was not kept whole";
        EXPECT_EQ(IniValues(progress, {"RHEAD/NumO", "RHEAD3/ROC", "RHEAD4/ROT"}), "4,Mr. Doe,2");
        CloseMainWindow();
    });
    EXPECT_EQ(testsupport::ReadFile(broken), garbage);
    EXPECT_FALSE(fw::FileExists(broken + ".DAMAGED"));
}

}  // namespace damaged_report_road_test
