// Scratch probes (W1): the start-up, the main window, backup and restore and the account form
// through the windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/backup_transfer.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/url_label.h"
#include "data/program_paths.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "exams/edit_test.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "gradebook/student_editor.h"
#include <map>
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/online_options.h"
#include "shell/restore_form.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace scratch_probes_w1 {

using approad::AppRoad;
using shell::TheMainForm;
using testsupport::ReadFile;

namespace {
uint32_t SeedKeepingPage() {
    for (uint32_t s = 1;; ++s) {
        const uint32_t next = s * 134775813u + 1u;
        if (((static_cast<uint64_t>(next) * 30u) >> 32) != 0) return s;
    }
}
std::string NameOf(fw::TWinControl* c) { return c ? c->Name() : std::string("<none>"); }

class W1 : public approad::ServerRoad {};
}  // namespace

// 10.101 P5 P6; 10.104 P1 P2 P3; 10.102 P1 P2 P4 P27
TEST_F(W1, UnregisteredStart) {
    Setting("FS", "1");
    Run([&] {
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TOnlineOptions");
            EXPECT_EQ(NameOf(f.Form().ActiveControl()), "WWWName");
            EXPECT_EQ(f.Find<fw::TLabel>("RegCaption").Caption(), "You are not yet registered on-line!");
            EXPECT_EQ(f.Find<fw::TButton>("OkButton").Caption(), "OK, Register Now");
            EXPECT_EQ(f.Find<fw::TButton>("Button1").Caption(), "Click here if you are using a PROXY SERVER");
            EXPECT_EQ(f.Find<fw::TButton>("CancelButton").Caption(), "&Cancel");
            EXPECT_EQ(f.Find<fw::TRadioGroup>("ServerGroup").ItemIndex(), 0);
            Screenshot(f.Form(), "account-form-at-start");
            f.Click("CancelButton");
        });
        FinishStartup();
        EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/FS"}), "0");
        EXPECT_EQ(TheMainForm->Caption(), "Tallibar (October 2000)");
        EXPECT_EQ(TheMainForm->ProgramCaption->Caption(), "Tallibar (v1.72 released on 10-09-2000)");
        EXPECT_EQ(TheMainForm->SchoolNameC->Caption(), "Free Public Release");
        std::vector<std::string> caps;
        for (int i = 0; i < TheMainForm->UiNotebook1->GetPageCount(); ++i)
            caps.push_back(TheMainForm->UiNotebook1->GetPage(i)->Caption());
        EXPECT_EQ(caps, (std::vector<std::string>{"Exams", "Graded Exams", "Class/Gradebook", "Reports", "Support",
                                                  "Lessons/Calendar", "Server/Backup", "Custom", "E-Gift",
                                                  "Logon Info"}));
        EXPECT_EQ(TheMainForm->BackupName->Text(), "Backup " + fw::DateToStr(fw::Date()));
        EXPECT_FALSE(TheMainForm->UiNotebook1->GetPage(shell::kPageLogonInfo)->PageVisible());
        const std::map<std::string, std::string> captions = {
            {"TSelectTest", "Open Test"}, {"TEditQuestion", "Question"}, {"TEditSection", "Edit Section Information"},
            {"TTestConfig", "Test Options"}, {"TOnlineOptions", "Registration"}, {"TImportSections", "Import Sections"},
            {"TSelectExam", "Select EXAM To Review Grades"}, {"TEditExam", "Grade Exam Question"},
            {"TRandomizeForm", "Randomize Questions"}, {"TStudentEditor", "Grade Book"}, {"TPostExams", "Post Exams"},
            {"TReportsForm", "Reports"}, {"TSelectReport", "Select File"}, {"TSelectClasses", "Select Classes"},
            {"TPostExamsResults", "Result of Posting Exam"}, {"TEnroll", "Select Students to Enroll"},
            {"TLessons", "Lesson Planner"}, {"TLessonsObj", "Lesson Planner: Edit Event"},
            {"TLessonForms", "Edit Lesson Forms"}, {"TRestoreForm", "Transfer Files From Server"},
            {"TDriverSetup", "Import/Export Class Data Driver Setup"}, {"TPassForm", "Encryption Password"},
            {"TImportRTF", "Import a Word Document"}, {"TTeamMgm", "Team Management"},
            {"TQuestionsNotGraded", "Questions Not Graded Yet"}, {"TGenNotesForm", "General Comments"},
            {"TDupeStudForm", "Add Student?"}, {"TSendFileForm", "Send File to Another Teacher!!!!"},
            {"TShareFilesForm", "Retrieve Sent Files!!"}, {"TSChartForm", "Seating Chart"},
            {"TSChartLayout", "Seating Chart Layout"}, {"TSChartReseat", "Change Seating Positions"},
            {"TSChartOptions", "Chart Options"}, {"TSChartQuery", "Seating Chart"}, {"TWordEdit", "Word Edit"}};
        for (int i = 0; i < fw::Screen->FormCount(); ++i) {
            fw::TCustomForm* f = fw::Screen->Forms(i);
            auto it = captions.find(f->ClassName());
            if (it != captions.end()) EXPECT_EQ(f->Caption(), it->second) << f->ClassName();
        }
        Screenshot(*TheMainForm, "main-unregistered");
        CloseMainWindow();
    });
    EXPECT_EQ(Dialogs.Count(), 0u);
}

// 10.101 P19 (reply command), 10.102 P22 P25 P27 (future backup date), P28
TEST_F(W1, RegisteredLabelsAndExit) {
    Registered();
    Setting("LBAKUD", StoredDate(3));
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("CLASSID", "55"));
    Run([&] {
        FinishStartup();
        EXPECT_EQ(data::GlobalSetup.CLASSID, 55);
        testsupport::FormDriver d = Drive(*TheMainForm);
        EXPECT_EQ(TheMainForm->Info2->Caption(), "Your name is JOHN DOE");
        EXPECT_EQ(TheMainForm->URL1->Caption(), data::ServerBase);
        ClickTab(d, shell::kPageSupport);
        EXPECT_EQ(TheMainForm->FromLabel->Caption(), "john@school.example (John Doe)");
        ClickTab(d, shell::kPageEGift);
        for (const char* name : {"SDATA", "SDATA7", "SDATA21", "SDATAX"}) testsupport::WriteFile(Folder.File(name), "x");
        fw::SetRandSeed(SeedKeepingPage());
        CloseMainWindow();
    });
    EXPECT_EQ(Dialogs.Count(), 0u);
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/LPI"}), "8");
    EXPECT_FALSE(testsupport::FileExists(Folder.File("SDATA")));
    EXPECT_FALSE(testsupport::FileExists(Folder.File("SDATA7")));
    EXPECT_TRUE(testsupport::FileExists(Folder.File("SDATA21")));
    EXPECT_TRUE(testsupport::FileExists(Folder.File("SDATAX")));
}

// 10.102 P16 P17 P19 P21 P34 and double click
TEST_F(W1, DocumentCommands) {
    Seed("exams_and_reports");
    std::filesystem::create_directories(Folder.File("outside"));
    testsupport::WriteFile(Folder.File("REPORTS/LPLAN.RPT"), ReadFile(Folder.File("REPORTS/PROGRESS.RPT")));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        data::AddIndexEntry(data::ReportsIndex, Folder.File("REPORTS/LPLAN.RPT"), "Lesson Plan", "");
        testsupport::FormDriver d = Drive(*TheMainForm);
        // Post with no selection
        Dialogs.AnswerOk();
        d.Click("PostExam");
        EXPECT_EQ(Dialogs.Last().Text, "Please select an exam first and then click post to internet.");
        // Delete answered No keeps
        d.ChooseItem("SelectExamLB", 2);
        Dialogs.Answer(fw::IDNO);
        d.Click("DeleteExam");
        EXPECT_EQ(Dialogs.Last().Text, "Are you sure you want to delete Cells?");
        EXPECT_TRUE(testsupport::FileExists(Folder.File("TEST/CELLS.TST")));
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 5);
        // Typed filter text rebuilds the combo and lists all
        d.ChooseItem("SelectExamC", 2);
        EXPECT_EQ(TheMainForm->SelectExamLB->Items().Count(), 1);
        d.Focus("SelectExamC");
        d.TypeKeys("x");
        EXPECT_EQ(TheMainForm->SelectExamC->Text(), "All");
        EXPECT_EQ(TheMainForm->SelectExamLB->Items().Count(), 4);
        // Lesson Plan report
        ClickTab(d, shell::kPageReports);
        ASSERT_EQ(Items(TheMainForm->SelectReportLB->Items()).back(), "Lesson Plan");
        d.ChooseItem("SelectReportLB", 2);
        Dialogs.Answer(fw::IDNO);
        d.Click("DeleteReport");
        EXPECT_EQ(Dialogs.Last().Text,
                  "You are trying to delete the default lesson plan report which is used by the Lessons/Calendar to "
                  "print.  Are you sure you want to do this?");
        EXPECT_TRUE(testsupport::FileExists(Folder.File("REPORTS/LPLAN.RPT")));
        // Browse on the class page: filter
        ClickTab(d, shell::kPageGradebook);
        Dialogs.Cancel();
        d.Click("BrowseGBook");
        EXPECT_EQ(Dialogs.Last().File.Filter, "Tests (*.csf)|*.csf|All Files (*.*)|*.*");
        EXPECT_EQ(Dialogs.Last().File.DefaultExt, "csf");
        // Every show puts the backup name back
        ClickTab(d, shell::kPageBackup);
        TheMainForm->BackupName->SetText("Typed Name");
        ClickTab(d, shell::kPageGradebook);
        d.ChooseItem("SelectGBookLB", 0);
        d.Click("BitBtn8");
        ASSERT_FALSE(TheMainForm->Visible());
        gradebook::StudentEditor->Close();
        Advance(0);
        ASSERT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(TheMainForm->BackupName->Text(), "Backup " + fw::DateToStr(fw::Date()));
        CloseMainWindow();
    });
}

// 10.103 P1 P3 P5 P6 P9 P11 P12
TEST_F(W1, DiskBackupArchiveAndManifest) {
    SKIP_WITHOUT_PROGRAMS("unzip");
    Seed("exams_and_reports");
    Registered();
    const std::string usb = Folder.Path() + "usb/";
    std::filesystem::create_directories(usb);
    testsupport::WriteFile(usb + "BACKUP.CLB", "taken");
    std::filesystem::create_directories(Folder.File("TRANSFER"));
    testsupport::WriteFile(Folder.File("TRANSFER/STRAY.TXT"), "x");
    // a report that shares the name of a test, and an empty test file
    std::filesystem::create_directories(Folder.File("REPORTS"));
    testsupport::WriteFile(Folder.File("REPORTS/CELLS.TST"), "report named like a test");
    testsupport::WriteFile(Folder.File("TEST/EMPTY.TST"), "");
    Run([&] {
        FinishStartup();
        data::AddIndexEntry(data::ReportsIndex, Folder.File("REPORTS/CELLS.TST"), "Twin", "");
        data::AddIndexEntry(data::TestIndex, Folder.File("TEST/EMPTY.TST"), "Empty", "");
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageBackup);
        TheMainForm->BackupName->SetText("  ");
        // No to the confirmation
        Dialogs.AnswerFolder(usb).Answer(fw::IDNO).Answer(fw::IDNO).AnswerOk();
        main.Click("BackupToDisk");
        EXPECT_EQ(Dialogs.At(Dialogs.Count() - 2).Text,
                  "The following operation will create the following file on your computer: " + usb +
                      "BACKUP1.CLB.  Are you sure you want this file?");
        EXPECT_EQ(Dialogs.Last().Text, "Backup Aborted!");
        EXPECT_FALSE(testsupport::FileExists(usb + "BACKUP1.CLB"));
        EXPECT_FALSE(testsupport::FileExists(Folder.File("TRANSFER/STRAY.TXT")));
        EXPECT_EQ(ReadFile(Folder.File("TRANSFER/BACKUPS.CLB")), ReadFile(Folder.File("TRANSFER/BSETUP.BSE")));
        const std::string manifest = Folder.File("TRANSFER/BSETUP.BSE");
        EXPECT_EQ(IniValues(manifest, {"BACKUP/CNAME"}), "Backup " + fw::DateToStr(fw::Date()));
        uint16_t yy, mm, dd;
        fw::DecodeDate(fw::Date(), yy, mm, dd);
        const int32_t packed = static_cast<int32_t>(((yy - 1980) << 9 | mm << 5 | dd) << 16);
        EXPECT_EQ(IniValues(manifest, {"BACKUP/CTIME"}), std::to_string(packed));
        EXPECT_EQ(IniValues(manifest, {"REPORTS3/FN", "TEST6/FN", "TEST6/N"}), "F1CELLS.TST,EMPTY.TST,Empty");
        const std::string listing =
            testsupport::RunCapture("unzip -Z1 '" + Folder.File("TRANSFER/BACKUP.CLB") + "'");
        EXPECT_EQ(listing.find("EMPTY.TST"), std::string::npos) << listing;
        std::cout << "LISTING\n" << listing << std::endl;
        EXPECT_EQ(listing.substr(0, listing.find('\n')), "BSETUP.BSE");
        CloseMainWindow();
    });
}

// 10.103 P16 P17 P20
TEST_F(W1, ServerBackup) {
    Seed("exams_and_reports");
    Registered();
    Setting("LBAKUD", StoredDate(-2));
    Server.SetModeReply("PBACK", testsupport::ReplyStatus("NOTGOOD"));
    Server.SetModeReply("GETRLIST", "\t\t");
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageBackup);
        TheMainForm->BackupName->SetText("My Name");
        Dialogs.Answer(fw::IDNO).AnswerOk();
        main.Click("StartBackupButton");
        EXPECT_EQ(Dialogs.Last().Text, "Error: Could not process action with server.");
        ASSERT_EQ(RequestsOf("PBACK").size(), 1u);
        const auto r = RequestsOf("PBACK")[0];
        EXPECT_EQ(r.Field("FNAME"), "My Name");
        EXPECT_TRUE(r.Body.rfind("FORMMODE=PBACK&" + data::ServerAuthFields() + "&TDATA=", 0) == 0) << r.Body.substr(0, 200);
        EXPECT_EQ(data::GlobalSetup.LBAKUD, StoredDate(0));
        ASSERT_FALSE(Urls.Opened.empty());
        EXPECT_EQ(Urls.Opened.back(), data::ServerUrl + "?FORMMODE=TBAKMENU&" + data::ServerAuthFields());
        // empty list
        Dialogs.AnswerOk();
        main.Click("RestoreButton");
        EXPECT_EQ(Dialogs.Last().Text, "Sorry, there are currently no files on the server.");
        EXPECT_EQ(TheMainForm->RestoreButton->Caption(), "Receive List Of Files On Server");
        EXPECT_FALSE(TheMainForm->RestoreLB->Visible());
        CloseMainWindow();
    });
}

// 10.103 P23 P24 P30 P32 P34
TEST_F(W1, RestoreFromDiskWindow) {
    SKIP_WITHOUT_PROGRAMS("unzip");
    Seed("exams_and_reports");
    Registered();
    const std::string usb = Folder.Path() + "usb/";
    std::filesystem::create_directories(usb);
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageBackup);
        Dialogs.SetAutoOk(true);
        Dialogs.AnswerFolder(usb).Answer(fw::IDNO).Answer(fw::IDYES);
        main.Click("BackupToDisk");
        ASSERT_TRUE(testsupport::FileExists(usb + "BACKUP.CLB"));
        // missing file
        Dialogs.AnswerFile(usb + "NONE.CLB");
        main.Click("RestoreFromDisk");
        EXPECT_EQ(Messages().back(), "Sorry, " + usb + "NONE.CLB could not be found.");
        for (const auto& r : Dialogs.Records())
            if (r.Kind == testsupport::DialogKind::OpenFile) {
                EXPECT_EQ(r.File.Filter, "Backup Files (*.CLB)|*.CLB");
                EXPECT_EQ(r.File.DefaultExt, "CLB");
            }
        Dialogs.AnswerFile(usb + "BACKUP.CLB");
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_EQ(d.Form().ClassName(), "TRestoreForm");
            shell::TRestoreForm& f = *shell::RestoreForm;
            EXPECT_EQ(f.Caption(), "Transfer Files From Server");
            EXPECT_EQ(f.NoteBook->PageIndex(), 0);
            Screenshot(d.Form(), "restore");
            d.Click("Button2");
        });
        main.Click("RestoreFromDisk");
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(Folder.File("TRANSFER")))
            left.push_back(e.path().filename().string());
        EXPECT_TRUE(left.empty());
        CloseMainWindow();
    });
}

// 10.104 P1 P5 P23 through the look-out bar
TEST_F(W1, AccountFormChecks) {
    Registered();
    Setting("CLASSID", "77");
    Setting("FS", "1");
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Find<fw::TLabel>("RegCaption").Caption(), "Welcome, you are registered as class id # 77");
            EXPECT_EQ(NameOf(f.Form().ActiveControl()), "WWWName");
            EXPECT_EQ(f.Find<fw::TRadioGroup>("ServerGroup").ItemIndex(), 1);
            f.Find<fw::TEdit>("WWWName").SetText("");
            Dialogs.AnswerOk();
            f.Click("OkButton");
            EXPECT_EQ(Dialogs.Last().Text, "Please fill in your name.");
            EXPECT_EQ(NameOf(f.Form().ActiveControl()), "WWWName");
            f.Find<fw::TEdit>("WWWName").SetText("JOHN DOE");
            f.Find<fw::TEdit>("WWWPassword").SetText("");
            f.Find<fw::TEdit>("WWWPassword2").SetText("");
            Dialogs.AnswerOk();
            f.Click("OkButton");
            EXPECT_EQ(Dialogs.Last().Text, "Please fill in your password.");
            EXPECT_EQ(NameOf(f.Form().ActiveControl()), "WWWPassword");
            f.Find<fw::TRadioGroup>("ServerGroup").SetItemIndex(0);
            f.Click("CancelButton");
        });
        TheMainForm->LookOutItemClick(0, 3);
        Advance(0);
        EXPECT_EQ(data::GlobalSetup.FS, 1);
        EXPECT_TRUE(data::GlobalSetup.WR);
        CloseMainWindow();
    });
}

// 10.103 P26 P28 P29: an unchecked category restores nothing
TEST_F(W1, RestoreOnlyCheckedCategories) {
    SKIP_WITHOUT_PROGRAMS("unzip");
    Seed("exams_and_reports");
    Registered();
    const std::string usb = Folder.Path() + "usb/";
    std::filesystem::create_directories(usb);
    testsupport::WriteFile(Folder.File("TEST/EMPTY.TST"), "");
    Run([&] {
        FinishStartup();
        data::AddIndexEntry(data::TestIndex, Folder.File("TEST/EMPTY.TST"), "Empty", "");
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageBackup);
        Dialogs.SetAutoOk(true);
        Dialogs.AnswerFolder(usb).Answer(fw::IDNO).Answer(fw::IDYES);
        main.Click("BackupToDisk");
        fw::DeleteFile(Folder.File("TEST/CELLS.TST"));
        fw::DeleteFile(Folder.File("TEST/EMPTY.TST"));
        fw::DeleteFile(Folder.File("REPORTS/PROGRESS.RPT"));
        Dialogs.AnswerFile(usb + "BACKUP.CLB");
        Modals.Then([&](testsupport::FormDriver& d) {
            shell::TRestoreForm& f = *shell::RestoreForm;
            EXPECT_TRUE(f.CategoryLB->Checked(0));
            EXPECT_TRUE(f.CategoryLB->Checked(2));
            EXPECT_TRUE(f.NoteBook->GetPage(3)->PageVisible());
            d.Focus("CategoryLB");
            f.CategoryLB->SetItemIndex(2);
            d.PressKey(fw::VK_SPACE);
            EXPECT_FALSE(f.CategoryLB->Checked(2));
            EXPECT_FALSE(f.NoteBook->GetPage(3)->PageVisible());
            Screenshot(d.Form(), "reports-unchecked");
            d.Click("Button1");
        });
        main.Click("RestoreFromDisk");
        EXPECT_EQ(Messages().back(), "Restore complete.  1 file has been restored and 0 gradescales.");
        EXPECT_TRUE(testsupport::FileExists(Folder.File("TEST/CELLS.TST")));
        EXPECT_FALSE(testsupport::FileExists(Folder.File("REPORTS/PROGRESS.RPT")));
        EXPECT_FALSE(testsupport::FileExists(Folder.File("TEST/EMPTY.TST")));
        CloseMainWindow();
    });
}

// 10.101 P10 P11 and the reply-shown mark
TEST_F(W1, SaveOnServerStartCancelled) {
    Registered();
    Setting("SOTOS", "1");
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("CLASSID", "55"));
    Run([&] {
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TLogonForm");
            EXPECT_EQ(NameOf(f.Form().ActiveControl()), "Password");
            f.Click("Button2");
        });
        Dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
        Advance(1000);
        fw::SetRandSeed(1);
        for (uint32_t s = 1;; ++s) {
            const uint32_t next = s * 134775813u + 1u;
            if (((static_cast<uint64_t>(next) * 5u) >> 32) == 1) { fw::SetRandSeed(s); break; }
        }
        Advance(1000);
        Advance(1000);
        EXPECT_TRUE(TheMainForm->SaveOnlyToServer->Checked());
        EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/WR", "GLOBALSETUP/WP"}), "0,");
        EXPECT_EQ(Server.RequestCount(), 1u);
        EXPECT_TRUE(Urls.Opened.empty());
        CloseMainWindow();
    });
    ASSERT_GE(Dialogs.Count(), 2u);
    EXPECT_EQ(Dialogs.At(0).Text, "Are you sure you want to cancel?  Your data files will not be loaded.");
    EXPECT_EQ(Dialogs.At(1).Text, "Would you like to try again to retrieve data from server?");
}

// 10.104 LoadAccountFields with an unknown server; the closing mark is cleared by each filling
TEST_F(W1, AccountFormRefilled) {
    Registered();
    Setting("FS", "5");
    Run([&] {
        FinishStartup();
        Modals.Then([&](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Find<fw::TRadioGroup>("ServerGroup").ItemIndex(), 0);
            f.Click("CancelButton");
        });
        Modals.Then([&](testsupport::FormDriver& f) {
            Dialogs.Answer(fw::IDYES);
            f.Form().Close();
        });
        TheMainForm->LookOutItemClick(0, 3);
        Advance(0);
        TheMainForm->LookOutItemClick(0, 3);
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text, "Are you sure you want to cancel?");
        CloseMainWindow();
    });
}

// 10.102 Graded Exams open without a selection says nothing
TEST_F(W1, GradedExamsOpenWithoutSelection) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        ClickTab(d, shell::kPageGradedExams);
        const size_t before = Dialogs.Count();
        d.Click("BitBtn4");
        EXPECT_EQ(Dialogs.Count(), before);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
}

}  // namespace scratch_probes_w1
