// The main window end to end: the document pages with their filters, Delete with its extra
// question for the gradebook report, the hand-off to the test editor, and the exit sequence
// (backup reminder, the setup file written, request files removed).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/program_paths.h"
#include "exams/edit_test.h"
#include "gradebook/student_editor.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/random.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace main_window_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// A seed whose next Random(30) is not 0, so the window remembers the page it shows.
uint32_t SeedKeepingPage() {
    for (uint32_t s = 1;; ++s) {
        const uint32_t next = s * 134775813u + 1u;
        if (((static_cast<uint64_t>(next) * 30u) >> 32) != 0) return s;
    }
}

class MainWindowRoad : public AppRoad {
protected:
    void Registered(int backupDaysAgo) {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "SECRET");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(-backupDaysAgo));
    }
};

}  // namespace

TEST_F(MainWindowRoad, ExamsPageListsEntriesWithOneFilterPerComment) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageExams);
        // "math  " and "MATH" are the filter "Math"; the entry without a file is not listed,
        // but its comment is a filter; the unnamed entry is "No Name".
        EXPECT_EQ(Items(TheMainForm->SelectExamC->Items()),
                  (std::vector<std::string>{"All", "Math", "Science", "History"}));
        EXPECT_EQ(TheMainForm->SelectExamC->Text(), "All");
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Algebra Quiz", "No Name", "Cells", "Geometry"}));
        EXPECT_FALSE(TheMainForm->DeleteExam->Visible());
        Screenshot(*TheMainForm, "exams");

        d.ChooseItem("SelectExamC", 1);
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Algebra Quiz", "No Name", "Geometry"}));
        d.ChooseItem("SelectExamC", 3);
        EXPECT_TRUE(TheMainForm->SelectExamLB->Items().Count() == 0);
        d.ChooseItem("SelectExamC", 0);
        EXPECT_EQ(TheMainForm->SelectExamLB->Items().Count(), 4);
        // A typed filter is no filter: the combo is built again on "All".
        d.ChooseItem("SelectExamC", 2);
        d.Focus("SelectExamC");
        d.TypeKeys("x");
        EXPECT_EQ(TheMainForm->SelectExamC->Text(), "All");
        EXPECT_EQ(TheMainForm->SelectExamLB->Items().Count(), 4);

        Dialogs.AnswerOk();
        d.Click("PostExam");
        EXPECT_EQ(Dialogs.Last().Text, "Please select an exam first and then click post to internet.");

        // Open without a choice, then the second entry: the test editor takes the window's place.
        Dialogs.AnswerOk();
        d.Click("BitBtn2");
        EXPECT_EQ(Dialogs.Last().Text, "Please select from the list first, or click NEW.");
        d.ChooseItem("SelectExamLB", 0);
        EXPECT_TRUE(TheMainForm->DeleteExam->Visible());
        d.Click("BitBtn2");
        EXPECT_FALSE(TheMainForm->Visible());
        ASSERT_TRUE(exams::EditTest->Visible());
        EXPECT_EQ(exams::EditTest->Caption(), "Edit Test - Algebra Quiz");
        Screenshot(*exams::EditTest, "test-editor");
        exams::EditTest->Close();
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_FALSE(exams::EditTest->Visible());
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, DeletingTheGradebookReportAsksFirst) {
    Seed("exams_and_reports");
    testsupport::WriteFile(Folder.File("REPORTS/LPLAN.RPT"), testsupport::ReadFile(Folder.File("REPORTS/PROGRESS.RPT")));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        data::AddIndexEntry(data::ReportsIndex, Folder.File("REPORTS/LPLAN.RPT"), "Lesson Plan", "");
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageReports);
        EXPECT_EQ(Items(TheMainForm->SelectReportLB->Items()),
                  (std::vector<std::string>{"Gradebook", "Progress Report", "Lesson Plan"}));
        // The planner's report asks its own question first; No keeps it.
        d.ChooseItem("SelectReportLB", 2);
        Dialogs.Answer(fw::IDNO);
        d.Click("DeleteReport");
        EXPECT_EQ(Dialogs.Last().Text,
                  "You are trying to delete the default lesson plan report which is used by the Lessons/Calendar to "
                  "print.  Are you sure you want to do this?");
        EXPECT_EQ(data::IndexEntryCount(data::ReportsIndex), 3);
        EXPECT_TRUE(testsupport::FileExists(Folder.File("REPORTS/LPLAN.RPT")));
        EXPECT_EQ(Items(TheMainForm->SelectReportC->Items()), (std::vector<std::string>{"All", "Parents"}));
        d.ChooseItem("SelectReportLB", 0);
        ASSERT_TRUE(TheMainForm->DeleteReport->Visible());
        Screenshot(*TheMainForm, "reports");

        // No to the extra question keeps the report.
        Dialogs.Answer(fw::IDNO);
        d.Click("DeleteReport");
        EXPECT_EQ(Dialogs.Last().Text,
                  "You are trying to delete the gradebook report which is used by the gradebook to print the entire "
                  "grade worksheet.  Are you sure you want to do this?");
        EXPECT_EQ(data::IndexEntryCount(data::ReportsIndex), 3);

        Dialogs.Answer(fw::IDYES).Answer(fw::IDYES);
        d.Click("DeleteReport");
        EXPECT_EQ(Dialogs.Last().Text, "Are you sure you want to delete Gradebook?");
        EXPECT_EQ(data::IndexEntryCount(data::ReportsIndex), 2);
        EXPECT_EQ(Items(TheMainForm->SelectReportLB->Items()),
                  (std::vector<std::string>{"Progress Report", "Lesson Plan"}));
        EXPECT_FALSE(testsupport::FileExists(Folder.File("REPORTS/GRADEBK.RPT")));
        EXPECT_TRUE(testsupport::FileExists(Folder.File("REPORTS/PROGRESS.RPT")));
        // The refilled list has no choice, so Delete is gone again.
        EXPECT_FALSE(TheMainForm->DeleteReport->Visible());
        CloseMainWindow();
    });
}

// The backup reminder of a registered teacher: more than four days since the last backup.
class BackupReminder : public MainWindowRoad, public ::testing::WithParamInterface<int> {};

TEST_P(BackupReminder, AsksAfterMoreThanFourDaysAndWritesTheSetupFile) {
    const int days = GetParam();
    Seed("exams_and_reports");
    Registered(days);
    Run([&] {
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        // A registered teacher has the Logon Info page.
        EXPECT_TRUE(TheMainForm->UiNotebook1->GetPage(shell::kPageLogonInfo)->PageVisible());
        EXPECT_EQ(TheMainForm->Info1->Caption(), "Your class # is 17");
        EXPECT_EQ(TheMainForm->Info2->Caption(), "Your name is JOHN DOE");
        ClickTab(d, shell::kPageReports);
        for (const char* name : {"SDATA", "SDATA1", "SDATA20", "SDATA21", "SDATAX"})
            testsupport::WriteFile(Folder.File(name), "x");
        fw::SetRandSeed(SeedKeepingPage());
        if (days > 4) Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    if (days > 4) {
        ASSERT_EQ(Dialogs.Count(), 1u);
        EXPECT_EQ(Dialogs.At(0).Text, "You have not backed up your data in " + std::to_string(days) +
                                          " days.  Would you like to backup your data?");
    } else {
        EXPECT_EQ(Dialogs.Count(), 0u);
    }
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/LPI", "REPORTSs/NT", "GLOBALSETUP/WN"}), "3,2,JOHN DOE");
    for (const char* name : {"SDATA", "SDATA1", "SDATA20"}) EXPECT_FALSE(testsupport::FileExists(Folder.File(name)));
    // Only the request files go.
    for (const char* name : {"SDATA21", "SDATAX"}) EXPECT_TRUE(testsupport::FileExists(Folder.File(name)));
}

INSTANTIATE_TEST_SUITE_P(DaysSinceBackup, BackupReminder, ::testing::Values(4, 5));

TEST_F(MainWindowRoad, YesToTheBackupReminderKeepsTheProgramOpenOnTheBackupPage) {
    Registered(30);
    Run([&] {
        FinishStartup();
        Dialogs.Answer(fw::IDYES);
        CloseMainWindow();
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageBackup);
        EXPECT_EQ(TheMainForm->BackupMessage->Caption(),
                  "Please click Start Backup to backup to the Internet, or Backup to Disk.");
        Screenshot(*TheMainForm, "backup-page");
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    ASSERT_EQ(Dialogs.Count(), 2u);
    EXPECT_EQ(Dialogs.At(0).Text, "You have not backed up your data in 30 days.  Would you like to backup your data?");
}

TEST_F(MainWindowRoad, NeverBackedUpAsksToo) {
    Registered(0);
    Setting("LBAKUD", "");
    Run([&] {
        FinishStartup();
        Dialogs.Answer(fw::IDNO);
        CloseMainWindow();
    });
    ASSERT_EQ(Dialogs.Count(), 1u);
    EXPECT_EQ(Dialogs.At(0).Text, "You have never created a backup file.  Would you like to backup your data?");
}

TEST_F(MainWindowRoad, NewExamWithoutAClassOffersOneAndOpensTheEditor) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        Dialogs.Answer(fw::IDNO).AnswerOk();
        // The new test's options, then its first section, both cancelled.
        for (const char* form : {"TTestConfig", "TEditSection"}) {
            Modals.Then([this, form](testsupport::FormDriver& f) {
                EXPECT_EQ(f.Form().ClassName(), form);
                EXPECT_FALSE(TheMainForm->Visible());
                EXPECT_TRUE(exams::EditTest->Visible());
                f.Click("CancelButton");
            });
        }
        d.Click("NewExam");
        EXPECT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TOnlineOptions", "TTestConfig", "TEditSection"}));
        ASSERT_EQ(Dialogs.Count(), 2u);
        EXPECT_EQ(Dialogs.At(0).Text,
                  "Before you create an exam, you need to create a class which will have access to the exam.  Would "
                  "you like to create a new class now?");
        EXPECT_EQ(Dialogs.At(1).Text, "Remember to create a class when you are ready to post this exam.");
        EXPECT_TRUE(exams::EditTest->Visible());
        EXPECT_FALSE(TheMainForm->Visible());
        exams::EditTest->Close();
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, OpeningAClassHandsTheScreenToTheGradebook) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageGradebook);
        EXPECT_EQ(Items(TheMainForm->SelectGBookLB->Items()), (std::vector<std::string>{"World History"}));
        EXPECT_EQ(Items(TheMainForm->SelectGBookC->Items()), (std::vector<std::string>{"All", "Period 2"}));
        Screenshot(*TheMainForm, "gradebook-page");
        // A backup name typed and left is put back when the window shows again.
        TheMainForm->BackupName->SetText("Typed Name");
        d.ChooseItem("SelectGBookLB", 0);
        d.Click("BitBtn8");
        EXPECT_FALSE(TheMainForm->Visible());
        ASSERT_TRUE(gradebook::StudentEditor->Visible());
        EXPECT_EQ(data::LastClassFile, Folder.File("GBOOKS/HISTORY.CSF"));
        Screenshot(*gradebook::StudentEditor, "gradebook");
        gradebook::StudentEditor->Close();
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageGradebook);
        EXPECT_EQ(TheMainForm->BackupName->Text(), "Backup " + fw::DateToStr(fw::Date()));
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, LookOutBarOpensHelpAndTheAccountPage) {
    Registered(0);
    Run([&] {
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        // The Support page brings the Help folder forward and names the sender.
        ClickTab(d, shell::kPageSupport);
        EXPECT_EQ(bar.ActiveFolder(), 2);
        Screenshot(*TheMainForm, "support");
        int x = 0, y = 0;
        ASSERT_TRUE(approad::BarPoint(bar, false, 0, x, y));
        d.ClickAt(bar, x, y);
        ASSERT_TRUE(approad::BarPoint(bar, false, 1, x, y));
        d.ClickAt(bar, x, y);
        ASSERT_TRUE(approad::BarPoint(bar, true, 0, x, y));
        d.ClickAt(bar, x, y);
        Advance(2000);  // the folder change may animate
        ASSERT_EQ(bar.ActiveFolder(), 0);
        std::vector<std::string> items;
        for (int i = 0; i < bar.GetFolder(0)->GetItemCount(); ++i) items.push_back(bar.GetFolder(0)->GetItem(i)->Caption());
        EXPECT_EQ(items, (std::vector<std::string>{"Send Email", "Email WWW Passwords", "Logon to VAZ Uzozidi Account",
                                                   "Register and Setup"}));
        EXPECT_EQ(TheMainForm->UiSpeedButton11->Caption(), "Logon to VAZ Uzozidi Account");
        Screenshot(*TheMainForm, "internet-options");
        ASSERT_TRUE(approad::BarPoint(bar, false, 2, x, y));
        d.ClickAt(bar, x, y);
        CloseMainWindow();
    });
    EXPECT_EQ(Urls.Opened, (std::vector<std::string>{data::ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=1",
                                                     data::ServerBase + "/faq.htm",
                                                     data::ServerUrl + "?FORMMODE=TMENU&" + data::ServerAuthFields()}));
}

// The teacher drags "FAQ" to the top of the Help folder: each item keeps its own command.
TEST_F(MainWindowRoad, AMovedLookOutItemKeepsItsCommand) {
    Registered(0);
    Run([&] {
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        ClickTab(d, shell::kPageSupport);
        Advance(2000);
        ASSERT_EQ(bar.ActiveFolder(), 2);
        int x = 0, y = 0;
        ASSERT_TRUE(approad::BarPoint(bar, false, 1, x, y));
        const int top = bar.GetFolder(2)->ButtonRect.Bottom + 3 + bar.BorderWidth();
        d.DragAt(bar, x, y, x, top);
        Advance(0);
        ASSERT_EQ(bar.GetFolder(2)->GetItem(0)->Caption(), "FAQ");
        EXPECT_EQ(bar.ActiveFolder(), 2);
        Screenshot(*TheMainForm, "help-folder-faq-moved");
        ASSERT_TRUE(approad::BarPoint(bar, false, 0, x, y));
        d.ClickAt(bar, x, y);
        ASSERT_TRUE(approad::BarPoint(bar, false, 1, x, y));
        d.ClickAt(bar, x, y);
        CloseMainWindow();
    });
    EXPECT_EQ(Urls.Opened, (std::vector<std::string>{data::ServerBase + "/faq.htm",
                                                     data::ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=1"}));
}

TEST_F(MainWindowRoad, BrowsedTestIsListedAsNewTestAndOpened) {
    Seed("exams_and_reports");
    std::filesystem::create_directories(Folder.File("outside"));
    testsupport::WriteFile(Folder.File("outside/QUIZ.TST"),
                           "[Main]\r\nNumberSections=0\r\nTestName=Pop Quiz\r\nNF=0\r\n");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        // A file that is gone is reported; nothing is listed.
        Dialogs.AnswerFile(Folder.File("outside/GONE.TST")).AnswerOk();
        d.Click("BrowseExam");
        EXPECT_EQ(Dialogs.Last().Text, "Sorry, " + Folder.File("outside/GONE.TST") + " could not be found.");
        EXPECT_EQ(Dialogs.At(0).File.Filter, "Tests (*.tst)|*.tst|All Files (*.*)|*.*");
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 5);

        Dialogs.AnswerFile(Folder.File("outside/QUIZ.TST"));
        d.Click("BrowseExam");
        ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 6);
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, 6, file, comment, name);
        EXPECT_EQ(file, Folder.File("outside/QUIZ.TST"));
        EXPECT_EQ(name, "New Test");
        EXPECT_TRUE(exams::EditTest->Visible());
        EXPECT_EQ(exams::EditTest->Caption(), "Edit Test - Pop Quiz");
        exams::EditTest->Close();
        Advance(0);
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()).back(), "New Test");
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, BrowsedClassIsListedAsNewTestAndAPlannerIsNotListed) {
    Seed("exams_and_reports");
    std::filesystem::create_directories(Folder.File("outside"));
    testsupport::WriteFile(Folder.File("outside/OTHER.CSF"), testsupport::ReadFile(Folder.File("GBOOKS/HISTORY.CSF")));
    testsupport::WriteFile(Folder.File("outside/PLAN.LSN"), "[Lesson]\r\nNumL=0\r\nLNAME=Plan\r\n");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageGradebook);
        Dialogs.AnswerFile(Folder.File("outside/OTHER.CSF"));
        d.Click("BrowseGBook");
        EXPECT_EQ(Dialogs.Last().File.Filter, "Tests (*.csf)|*.csf|All Files (*.*)|*.*");
        ASSERT_EQ(data::IndexEntryCount(data::GbooksIndex), 2);
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, 2, file, comment, name);
        EXPECT_EQ(file, Folder.File("outside/OTHER.CSF"));
        EXPECT_EQ(name, "New Test");
        ASSERT_TRUE(gradebook::StudentEditor->Visible());
        gradebook::StudentEditor->Close();
        Advance(0);
        ClickTab(d, shell::kPageLessons);
        const int planners = data::IndexEntryCount(data::LessonsIndex);
        Modals.Then([this](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TLessons");
            EXPECT_FALSE(TheMainForm->Visible());
            f.Form().Close();
        });
        Dialogs.SetAutoOk(true);
        Dialogs.AnswerFile(Folder.File("outside/PLAN.LSN"));
        d.Click("BrowseLessons");
        Advance(0);
        EXPECT_EQ(data::IndexEntryCount(data::LessonsIndex), planners);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, BrowsedReportIsListedOnceUnderTheNameTheReportsWindowGivesIt) {
    Seed("exams_and_reports");
    std::filesystem::create_directories(Folder.File("outside"));
    {
        reports::ReportType report;
        reports::CreateReport(report);
        reports::AddTextObject(report, "Notes for <STUDF:Name>");
        ASSERT_TRUE(reports::SaveReportToFile(report, Folder.File("outside/NOTES.RPT")));
    }
    // The class last used for reports: the window opens on it without asking.
    Setting("LCLL", Folder.File("GBOOKS/HISTORY.CSF"));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageReports);
        Dialogs.AnswerFile(Folder.File("outside/NOTES.RPT"));
        d.Click("BrowseReport");
        ASSERT_TRUE(reports::ReportsForm->Visible());
        // The reports window lists the report it opens; the main window lists nothing besides.
        ASSERT_EQ(data::IndexEntryCount(data::ReportsIndex), 3);
        std::string file, comment, name;
        data::GetIndexEntry(data::ReportsIndex, 3, file, comment, name);
        EXPECT_EQ(file, Folder.File("outside/NOTES.RPT"));
        EXPECT_EQ(name, "Report");
        reports::ReportsForm->Close();
        Advance(0);
        EXPECT_EQ(Items(TheMainForm->SelectReportLB->Items()),
                  (std::vector<std::string>{"Gradebook", "Progress Report", "Report"}));
        Screenshot(*TheMainForm, "browsed-report");
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, MissingFileOfAnEntryIsReported) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        std::remove(Folder.File("TEST/CELLS.TST").c_str());
        testsupport::FormDriver d = Drive(*TheMainForm);
        d.ChooseItem("SelectExamLB", 2);
        Dialogs.AnswerOk();
        d.Click("BitBtn2");
        EXPECT_EQ(Dialogs.Last().Text, "This file [" + Folder.File("TEST/CELLS.TST") + "] cannot be found.");
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_FALSE(exams::EditTest->Visible());
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, ExamWithGradedExamsCannotBeDeleted) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageGradedExams);
        EXPECT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Algebra Quiz"}));
        EXPECT_FALSE(TheMainForm->SelectGradedExamC->Visible());
        // Open without a choice does nothing here.
        const size_t boxes = Dialogs.Count();
        d.Click("BitBtn4");
        EXPECT_EQ(Dialogs.Count(), boxes);
        EXPECT_TRUE(TheMainForm->Visible());
        Screenshot(*TheMainForm, "graded-exams");
        ClickTab(d, shell::kPageExams);
        d.ChooseItem("SelectExamLB", 0);
        Dialogs.Answer(fw::IDYES).AnswerOk();
        d.Click("DeleteExam");
        EXPECT_EQ(Dialogs.Last().Text,
                  "Sorry, you have graded exams from this exam.  First delete the graded exams, before you delete the "
                  "actual exam.");
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 5);
        EXPECT_TRUE(testsupport::FileExists(Folder.File("TEST/ALGEBRA.TST")));
        // An exam without graded exams goes, file and entry.
        d.ChooseItem("SelectExamLB", 2);
        Dialogs.Answer(fw::IDYES);
        d.Click("DeleteExam");
        EXPECT_EQ(Dialogs.Last().Text, "Are you sure you want to delete Cells?");
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 4);
        EXPECT_FALSE(testsupport::FileExists(Folder.File("TEST/CELLS.TST")));
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Algebra Quiz", "No Name", "Geometry"}));
        CloseMainWindow();
    });
}

// The graded exams are looked at even when their page was never opened.
TEST_F(MainWindowRoad, ExamWithGradedExamsIsKeptBeforeTheirPageWasOpened) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        d.ChooseItem("SelectExamLB", 0);
        Dialogs.Answer(fw::IDYES).AnswerOk();
        d.Click("DeleteExam");
        EXPECT_EQ(Dialogs.Last().Text,
                  "Sorry, you have graded exams from this exam.  First delete the graded exams, before you delete the "
                  "actual exam.");
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 5);
        EXPECT_TRUE(testsupport::FileExists(Folder.File("TEST/ALGEBRA.TST")));
        CloseMainWindow();
    });
}

TEST_F(MainWindowRoad, AtMost999EntriesAreListed) {
    // 1001 lesson planners, each with a file, all under one comment.
    std::string setup = "[LESSONSs]\r\nNT=1001\r\n";
    std::filesystem::create_directories(Folder.File("LESSONS"));
    for (int k = 1; k <= 1001; ++k) {
        const std::string file = Folder.File("LESSONS/P" + std::to_string(k) + ".LSN");
        testsupport::WriteFile(file, "[Lesson]\r\nNumL=0\r\nLNAME=Plan " + std::to_string(k) + "\r\n");
        setup += "[LESSONS" + std::to_string(k) + "]\r\nFN=" + file + "\r\nN=Plan " + std::to_string(k) + "\r\nC=Week\r\n";
    }
    testsupport::WriteFile(Folder.File("TSETUP.TST"), setup);
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageLessons);
        ASSERT_EQ(TheMainForm->SelectLessonsLB->Items().Count(), 999);
        EXPECT_EQ(TheMainForm->SelectLessonsLB->Items()[998], "Plan 999");
        EXPECT_EQ(Items(TheMainForm->SelectLessonsC->Items()), (std::vector<std::string>{"All", "Week"}));
        EXPECT_EQ(TheMainForm->EntryOfListPosition(998), 999);
        CloseMainWindow();
    });
}

// The first show returns to the last page when it can.
class LastPage : public MainWindowRoad, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(LastPage, FirstShowSelectsTheRememberedPage) {
    Setting("LPI", GetParam().first);
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), GetParam().second);
        CloseMainWindow();
    });
}

// "9" is the Logon Info page, hidden without an account.
INSTANTIATE_TEST_SUITE_P(Pages, LastPage,
                         ::testing::Values(std::make_pair("3", 3), std::make_pair("9", 0), std::make_pair("10", 0),
                                           std::make_pair("-1", 0)));
}  // namespace main_window_road_test
