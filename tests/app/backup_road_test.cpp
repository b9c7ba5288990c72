// Backup and restore end to end: a backup to a folder on disk with a password and the restore
// of a lost exam from it through the restore window; the list of backups on the server and
// the download of one; and the save-on-server cycle: turning the mode on, the AUTOBACK upload
// at the exit that clears the local documents only after the server took it, and the log-on
// at the next start that brings every document back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/backup_transfer.h"
#include "app/server_road.h"
#include "controls/notebook.h"
#include "data/program_paths.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/restore_form.h"
#include "shell/save_on_server.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace backup_road_test {

using approad::AppRoad;
using shell::TheMainForm;
using testsupport::ReadFile;
using approad::DecodePostedFile;
using approad::Percent;

namespace {

// The documents of the exams_and_reports seed.
const char* const kSeedDocuments[] = {"TEST/ALGEBRA.TST",    "TEST/NONAME.TST",     "TEST/CELLS.TST",
                                      "TEST/GEOMETRY.TST",   "GBOOKS/HISTORY.CSF",  "REPORTS/GRADEBK.RPT",
                                      "REPORTS/PROGRESS.RPT"};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class BackupRoad : public approad::ServerRoad {
protected:
    void AnswerPassword(const std::string& text) {
        Modals.Then([this, text](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TPassForm");
            d.Focus("PasswordEdit");
            d.TypeKeys(text);
            Screenshot(d.Form(), "password");
            d.Click("OkButton");
        });
    }
};

}  // namespace

TEST_F(BackupRoad, DiskBackupWithPasswordRestoresALostExamThroughTheRestoreWindow) {
    SKIP_WITHOUT_PROGRAMS("unzip");
    Seed("exams_and_reports");
    Registered();
    Setting("LBAKUD", StoredDate(-10));
    const std::string usb = Folder.Path() + "usb stick/";
    std::filesystem::create_directories(usb);
    const std::string algebra = ReadFile(Folder.File("TEST/ALGEBRA.TST"));
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageBackup);
        EXPECT_FALSE(TheMainForm->RestoreLB->Visible());
        Screenshot(*TheMainForm, "backup-page");

        main.Focus("BackupName");
        TheMainForm->BackupName->SetText("");
        main.TypeKeys("Before Spring Break");
        Dialogs.AnswerFolder(usb).Answer(fw::IDYES).Answer(fw::IDYES);
        AnswerPassword("secret ");
        AnswerPassword("secret");
        main.Click("BackupToDisk");
        EXPECT_EQ(Messages().back(), "Backup was a success!");
        EXPECT_EQ(Dialogs.At(Dialogs.Count() - 2).Text,
                  "The following operation will create the following file on your computer: " + usb +
                      "BACKUP.CLB.  Are you sure you want this file?");
        EXPECT_EQ(data::GlobalSetup.LBAKUD, StoredDate(0));
        int status = -1;
        testsupport::CommandOutput("unzip -tq -P SECRET " + Quote(usb + "BACKUP.CLB"), &status);
        EXPECT_EQ(status, 0);

        // The next backup's folder dialog opens on the folder chosen last; cancelled, the
        // backup is called off.
        const auto folderDialogs = [this] {
            std::vector<fw::TFolderDialogRequest> shown;
            for (const auto& r : Dialogs.Records())
                if (r.Kind == testsupport::DialogKind::BrowseFolder) shown.push_back(r.Folder);
            return shown;
        };
        ASSERT_EQ(folderDialogs().size(), 1u);
        EXPECT_EQ(folderDialogs()[0].Title, "Please select the location for the backup file.");
        EXPECT_EQ(folderDialogs()[0].InitialFolder, "");
        Dialogs.Cancel();
        main.Click("BackupToDisk");
        EXPECT_EQ(Messages().back(), "Backup Aborted!");
        ASSERT_EQ(folderDialogs().size(), 2u);
        EXPECT_EQ(folderDialogs()[1].InitialFolder, Folder.Path() + "usb stick");

        // The exam is lost; the restore from disk brings it back.
        ASSERT_EQ(data::FindIndexEntryByName(data::TestIndex, "Algebra Quiz"), 1);
        data::DeleteIndexEntry(data::TestIndex, 1);
        fw::DeleteFile(Folder.File("TEST/ALGEBRA.TST"));
        // A report is lost too, but the teacher leaves the reports out of this restore.
        fw::DeleteFile(Folder.File("REPORTS/PROGRESS.RPT"));
        Dialogs.AnswerFile(usb + "BACKUP.CLB");
        AnswerPassword("SECRET");
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_EQ(d.Form().ClassName(), "TRestoreForm");
            shell::TRestoreForm& f = *shell::RestoreForm;
            EXPECT_EQ(f.Caption(), "Transfer Files From Server");
            EXPECT_TRUE(testsupport::FileExists(Folder.File("TRANSFER/BSETUP.BSE")));
            EXPECT_EQ(Items(f.CategoryLB->Items()),
                      (std::vector<std::string>{"Exams", "Gradebooks", "Reports", "Lessons", "Import/Export Drivers",
                                                "Grade Scales"}));
            // Only the lost exam and report are new; their categories and pages are the ones
            // checked.
            for (int c = 0; c < 6; ++c) EXPECT_EQ(f.CategoryLB->Checked(c), c == 0 || c == 2) << c;
            EXPECT_TRUE(f.NoteBook->GetPage(1)->PageVisible());
            EXPECT_FALSE(f.NoteBook->GetPage(2)->PageVisible());
            EXPECT_TRUE(f.NoteBook->GetPage(3)->PageVisible());
            // The teacher unticks the reports with the space bar: their page goes.
            d.Focus("CategoryLB");
            f.CategoryLB->SetItemIndex(2);
            d.PressKey(fw::VK_SPACE);
            EXPECT_FALSE(f.CategoryLB->Checked(2));
            EXPECT_FALSE(f.NoteBook->GetPage(3)->PageVisible());
            EXPECT_EQ(Items(f.LB[1]->Items()),
                      (std::vector<std::string>{"Algebra Quiz", "", "Cells  ", "Geometry"}));
            EXPECT_TRUE(f.LB[1]->Checked(0));
            EXPECT_FALSE(f.LB[1]->Checked(2));
            Screenshot(d.Form(), "restore-window");
            f.NoteBook->SetPageIndex(1);
            Screenshot(d.Form(), "restore-window-exams");
            d.Click("Button1");
        });
        main.Click("RestoreFromDisk");
        EXPECT_EQ(Messages().back(), "Restore complete.  1 file has been restored and 0 gradescales.");
        EXPECT_EQ(ReadFile(Folder.File("TEST/ALGEBRA.TST")), algebra);
        EXPECT_FALSE(testsupport::FileExists(Folder.File("REPORTS/PROGRESS.RPT")));
        EXPECT_NE(data::FindIndexEntryByName(data::TestIndex, "Algebra Quiz"), -1);
        // The copies taken out of the (password-protected) backup are not left behind.
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(Folder.File("TRANSFER"))) left.push_back(e.path().filename().string());
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TPassForm", "TPassForm", "TPassForm", "TRestoreForm"}));
        Screenshot(*TheMainForm, "backup-page-after");
        CloseMainWindow();
    });
}

TEST_F(BackupRoad, ServerListOffersEachBackupAndFetchesTheChosenOne) {
    Seed("exams_and_reports");
    Registered();
    Server.SetModeReply("GETRLIST", "\t\r\n\t");
    Server.SetModeReply("GETRFILE", testsupport::ReplyStatus("NOTGOOD"));
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageBackup);
        // No backups yet: said so, and the button keeps asking for the list.
        main.Click("RestoreButton");
        EXPECT_EQ(Messages().back(), "Sorry, there are currently no files on the server.");
        EXPECT_EQ(TheMainForm->RestoreButton->Caption(), "Receive List Of Files On Server");
        EXPECT_FALSE(TheMainForm->RestoreLB->Visible());
        Server.SetModeReply("GETRLIST",
                            "\t-------------\r\n12\r\nBackup A\r\nx\r\n-------------\r\n13\r\nAUTOBACK\r\n\t");
        main.Click("RestoreButton");
        EXPECT_EQ(RequestsOf("GETRLIST").size(), 2u);
        EXPECT_EQ(Items(TheMainForm->RestoreLB->Items()), (std::vector<std::string>{"Backup A", "AUTOBACK"}));
        EXPECT_TRUE(TheMainForm->RestoreLB->Visible());
        EXPECT_EQ(TheMainForm->RestoreButton->Caption(), "Retrieve File");
        EXPECT_EQ(Messages().back(), "File names have been retrieved.  You may now select a file to retreive and view "
                                     "the contents of.");
        Screenshot(*TheMainForm, "server-backups");
        main.ChooseItem("RestoreLB", 1);
        main.Click("RestoreButton");
        const auto fetches = RequestsOf("GETRFILE");
        ASSERT_EQ(fetches.size(), 1u);
        EXPECT_EQ(fetches[0].Field("FNUM"), "13");
        const auto messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Did not retrieve file."), messages.end());
        // A download that ends in SUCCESS but whose archive is empty or no archive at all
        // restores nothing: it says so and opens no restore window (an unasked window fails
        // the road).
        for (const std::string& archive : {std::string(), std::string("PK\x03\x04 not an archive")}) {
            Server.SetModeReply("GETRFILE", "\t" + Percent("[BACKUP]\r\nCNAME=Backup A\r\n") + "\t\r\n\t" +
                                                Percent(archive) + "\t\r\n\tSUCCESS\r\n\t");
            main.Click("RestoreButton");
            EXPECT_EQ(Messages().back(), "Restore Failed...") << archive.size();
            EXPECT_TRUE(Modals.FormsShown().empty() || Modals.FormsShown().back() != "TRestoreForm");
        }
        CloseMainWindow();
    });
}

TEST_F(BackupRoad, AnEmptyServerArchiveAtLogOnRestoresNothingAndArmsNoUpload) {
    Seed("exams_and_reports");
    Registered();
    Setting("SOTOS", "1");
    std::map<std::string, std::string> originals;
    for (const char* f : kSeedDocuments) originals[f] = ReadFile(Folder.File(f));
    Server.SetHandler([&](const testsupport::RecordedRequest& r) {
        if (r.Mode == "GETRFILE")
            return testsupport::ScriptedReply{"\t" + Percent("[BACKUP]\r\nCNAME=AUTOBACK\r\n") +
                                              "\t\r\n\t\t\r\n\tSUCCESS\r\n\t"};
        return testsupport::ScriptedReply{testsupport::ReplyStatus("SUCCESS")};
    });
    Run([&] {
        Modals.Then([this](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TLogonForm");
            d.Focus("Password");
            d.TypeKeys("secret");
            d.Click("Button1");
        });
        Dialogs.SetAutoOk(true);
        FinishStartup();
        ASSERT_EQ(RequestsOf("GETRFILE").size(), 1u);
        const auto messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Restore Failed..."), messages.end());
        for (const std::string& m : messages) EXPECT_EQ(m.find("Restore complete."), std::string::npos) << m;
        // The server answered the log-on: it counts as retrieved, so nothing asks to try again
        // and the teacher stays registered with the typed password; only the automatic upload
        // is off.
        for (size_t i = 0; i < Dialogs.Count(); ++i)
            EXPECT_EQ(Dialogs.At(i).Text.find("try again"), std::string::npos) << Dialogs.At(i).Text;
        EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/WR", "GLOBALSETUP/WP", "GLOBALSETUP/SOTOS"}),
                  "1,SECRET,1");
        EXPECT_FALSE(shell::AutoMode);
        Screenshot(*TheMainForm, "empty-archive-log-on");
        // At the exit the upload is refused, and the teacher keeps the files on this computer.
        Dialogs.AnswerOk().Answer(fw::IDNO);
        CloseMainWindow();
    });
    // The exit sent no backup, so the server's copy stays; the documents are all still here.
    EXPECT_TRUE(RequestsOf("PBACK").empty());
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/WR", "GLOBALSETUP/WP", "GLOBALSETUP/SOTOS"}),
              "1,SECRET,0");
    for (const auto& [file, bytes] : originals) EXPECT_EQ(ReadFile(Folder.File(file)), bytes) << file;
}

TEST_F(BackupRoad, SaveOnServerUploadsAtExitAndRestoresEverythingAtTheNextStart) {
    Seed("exams_and_reports");
    Registered();
    std::map<std::string, std::string> originals;
    for (const char* f : kSeedDocuments) originals[f] = ReadFile(Folder.File(f));
    // The stand-in takes backups; at the moment each upload arrives, the documents must still
    // be on disk.
    bool documentsWhileUploading = true;
    std::string archive, manifest;
    Server.SetHandler([&](const testsupport::RecordedRequest& r) {
        if (r.Mode == "PBACK") {
            for (const char* f : kSeedDocuments)
                documentsWhileUploading = documentsWhileUploading && testsupport::FileExists(Folder.File(f));
            if (r.Field("FNUM") == "AUTO") {
                archive = DecodePostedFile(r.Field("TDATA"));
                manifest = DecodePostedFile(r.Field("SDATA"));
            }
            return testsupport::ScriptedReply{testsupport::ReplyStatus("SUCCESS")};
        }
        if (r.Mode == "GETRFILE" && r.Field("FNUM") == "AUTO")
            return testsupport::ScriptedReply{"\t" + Percent(manifest) + "\t\r\n\t" + Percent(archive) +
                                              "\t\r\n\tSUCCESS\r\n\t"};
        return testsupport::ScriptedReply{testsupport::ReplyStatus("SUCCESS2")};
    });

    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageBackup);
        // Turning the mode on: the information page, the question, a backup first (no
        // password), then the first automatic backup (no password either).
        Dialogs.Answer(fw::IDYES).AnswerOk().Answer(fw::IDNO).AnswerOk().AnswerOk().Answer(fw::IDNO);
        main.Click("SaveOnlyToServer");
        EXPECT_TRUE(TheMainForm->SaveOnlyToServer->Checked());
        EXPECT_TRUE(data::GlobalSetup.SOTOS);
        ASSERT_EQ(RequestsOf("PBACK").size(), 2u);
        EXPECT_EQ(RequestsOf("PBACK")[0].Field("FNAME"), TheMainForm->BackupName->Text());
        // Start Backup shows the server's list of backups in the browser.
        EXPECT_NE(std::find(Urls.Opened.begin(), Urls.Opened.end(),
                            data::ServerUrl + "?FORMMODE=TBAKMENU&" + data::ServerAuthFields()),
                  Urls.Opened.end());
        Screenshot(*TheMainForm, "save-on-server-on");
        // The automatic backup at the exit asks for its password as every backup does; this
        // one is kept under a password.
        Dialogs.Answer(fw::IDYES);
        AnswerPassword("secret");
        AnswerPassword("secret");
        CloseMainWindow();
    });
    size_t encryptQuestions = 0;
    for (const auto& r : Dialogs.Records())
        if (r.Text == "Do you want to password encrypt this backup file?") ++encryptQuestions;
    EXPECT_EQ(encryptQuestions, 3u);
    const auto uploads = RequestsOf("PBACK");
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[2].Field("FNAME"), "AUTOBACK");
    EXPECT_EQ(uploads[2].Field("FNUM"), "AUTO");
    EXPECT_TRUE(documentsWhileUploading);
    ASSERT_FALSE(archive.empty());
    // After the server took it, the documents and the personal fields are gone.
    for (const char* f : kSeedDocuments) EXPECT_FALSE(testsupport::FileExists(Folder.File(f))) << f;
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/SOTOS", "GLOBALSETUP/WP", "GLOBALSETUP/EM",
                                                     "GLOBALSETUP/WN", "TESTs/NT", "REPORTSs/NT"}),
              "1,,,JOHN DOE,0,0");

    // The next start logs on and restores everything from that backup.
    Dialogs.ClearRecords();
    Run([&] {
        Modals.Then([this](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TLogonForm");
            EXPECT_EQ(d.TextOf("Name"), "JOHN DOE");
            // With the name filled in, the caret waits in the password.
            ASSERT_NE(d.Form().ActiveControl(), nullptr);
            EXPECT_EQ(d.Form().ActiveControl()->Name(), "Password");
            d.Focus("Password");
            d.TypeKeys("secret");
            Screenshot(d.Form(), "logon");
            d.Click("Button1");
        });
        // The backup's password opens it.
        AnswerPassword("secret");
        Dialogs.SetAutoOk(true);
        FinishStartup();
        const std::vector<std::string> shown = Modals.FormsShown();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()),
                  (std::vector<std::string>{"TLogonForm", "TPassForm"}));
        const auto fetch = RequestsOf("GETRFILE");
        ASSERT_EQ(fetch.size(), 1u);
        EXPECT_EQ(fetch[0].Field("WWWPASSWORD"), "SECRET");
        for (const auto& [file, bytes] : originals) EXPECT_EQ(ReadFile(Folder.File(file)), bytes) << file;
        EXPECT_EQ(data::GlobalSetup.EM, "john@school.example");
        // The four exams came back; the entry that named no file went with the exit.
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 4);
        const auto messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            "Restore complete.  7 files have been restored and 2 gradescales."),
                  messages.end());
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageExams);
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Algebra Quiz", "No Name", "Cells", "Geometry"}));
        Screenshot(*TheMainForm, "restored-exams");
        Dialogs.Answer(fw::IDNO);  // the exit's backup without a password
        CloseMainWindow();
    });
}

TEST_F(BackupRoad, TheModeIsRefusedOrLeftOffWhenItsBackupsFail) {
    Seed("exams_and_reports");
    Registered();
    // The backups of the first try fail; later the server takes them until the exit upload,
    // which it refuses.
    int pbacks = 0;
    Server.SetHandler([&](const testsupport::RecordedRequest& r) {
        if (r.Mode != "PBACK") return testsupport::ScriptedReply{testsupport::ReplyStatus("SUCCESS2")};
        ++pbacks;
        const bool ok = pbacks == 2 || pbacks == 3;
        return testsupport::ScriptedReply{testsupport::ReplyStatus(ok ? "SUCCESS" : "NOTGOOD")};
    });
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageBackup);
        // The protect-local-files option excludes the mode.
        data::GlobalSetup.SLOCF = true;
        main.Click("SaveOnlyToServer");
        EXPECT_EQ(Messages().back(), "You cannot use this option while you have the password protect local files option on.");
        EXPECT_FALSE(TheMainForm->SaveOnlyToServer->Checked());
        EXPECT_TRUE(RequestsOf("PBACK").empty());

        // Without it, a failing first backup leaves the mode off and the reminder date as it was.
        data::GlobalSetup.SLOCF = false;
        data::GlobalSetup.LBAKUD = StoredDate(-9);
        Dialogs.Answer(fw::IDYES).AnswerOk().Answer(fw::IDNO);
        main.Click("SaveOnlyToServer");
        EXPECT_EQ(Messages().back(),
                  "The save only to server option has been turned off, since saving a backup file failed.");
        EXPECT_FALSE(TheMainForm->SaveOnlyToServer->Checked());
        EXPECT_FALSE(data::GlobalSetup.SOTOS);
        EXPECT_EQ(data::GlobalSetup.LBAKUD, StoredDate(-9));

        // The second try works (Start Backup, then the first automatic backup, each asking
        // for a password).
        Dialogs.Answer(fw::IDYES).AnswerOk().Answer(fw::IDNO).AnswerOk().AnswerOk().Answer(fw::IDNO);
        main.Click("SaveOnlyToServer");
        EXPECT_TRUE(data::GlobalSetup.SOTOS);
        EXPECT_EQ(pbacks, 3);

        // The exit upload fails: Yes keeps the program open with every document.
        Dialogs.Answer(fw::IDNO).AnswerOk().Answer(fw::IDYES);
        CloseMainWindow();
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_TRUE(testsupport::FileExists(Folder.File("TEST/ALGEBRA.TST")));
        EXPECT_EQ(Dialogs.Last().Text,
                  "There was an error trying to save the file to the server.  Would you like to return to the main "
                  "menu?  Click No to keep your files on the local disk, and turn off the auto-server file mode.");
        // No turns the mode off and lets the program close; the documents stay.
        Dialogs.Answer(fw::IDNO).AnswerOk().Answer(fw::IDNO);
        CloseMainWindow();
    });
    for (const char* f : kSeedDocuments) EXPECT_TRUE(testsupport::FileExists(Folder.File(f))) << f;
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/SOTOS", "GLOBALSETUP/WP", "TESTs/NT"}), "0,SECRET,5");
}
TEST_F(BackupRoad, WithoutAnAccountTheBoxStaysEmptyAndTheModeOff) {
    Seed("exams_and_reports");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageBackup);
        // The teacher ticks the box and then cancels the account form it asks for.
        CancelAccountForm();
        main.Click("SaveOnlyToServer");
        EXPECT_FALSE(TheMainForm->SaveOnlyToServer->Checked());
        EXPECT_FALSE(data::GlobalSetup.SOTOS);
        EXPECT_TRUE(RequestsOf("PBACK").empty());
        Screenshot(*TheMainForm, "save-on-server-without-account");
        CloseMainWindow();
    });
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/SOTOS"}), "0");
}
}  // namespace backup_road_test
